/*
 * Tests the internal messages from draft to deletion, against the message functions, the windows
 * and the tables behind them. Most database tests take the same path: open a scratch database,
 * build an Env on it, send with msg::SendMessage or through the compose window, then log in as a
 * user and compare what the windows show with what is stored. Logging in means setting the globals
 * LoginUserName and LoginUserId, which has to happen before a window loads. These globals, the
 * common connection, the window registry and the desktop opener are shared by the whole process,
 * so Env puts them back when a test ends.
 */
#include "core/BaseDataEdtFrm.h"
#include "core/ColumnControl.h"
#include "core/MainWindowService.h"
#include "core/MessageNotices.h"
#include "masterdata/MasterDataWindows.h"
#include "core/CommonSql.h"
#include "core/InternalMessages.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/system/Shell.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "tests/support/GridTyping.h"
#include "shell/UserDefine_SendMsgUnt.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using testsupport::ScratchDb;

namespace {
// Fixture on the stack of a database test. It is declared after the scratch database, so its
// destructor runs while the connection still exists. A failed QCOMPARE returns from the slot, and
// the destructor runs then too, which keeps one test's login or windows out of the next.
struct Env
{
    // Makes the given connection the common one and replaces the users by four known rows. The
    // tests name these ids and names directly, so a change here changes expected counts further
    // down.
    explicit Env(db::Connection &c)
    {
        SetCommonConnection(&c);
        c.execute(QStringLiteral("delete from UserTable"));
        // 104 is the one row of kind P, a role and not a person. The picker test expects 3 rows
        // out of these 4 for that reason, and the customer notice test puts Alice under 104 to
        // give her a right through it.
        const char *rows[][3] = {{"101", "Alice", "U"}, {"102", "Bob", "U"}, {"103", "Carol", "U"}, {"104", "经理", "P"}};
        // The value :n is bound once and fills both UserName and LoginName. It is read as UTF-8
        // because of 经理; the id and the kind are plain ASCII.
        for (auto &r : rows)
            c.execute(QStringLiteral("insert into UserTable (IdUser, UserName, LoginName, UserPass, RoleOrUser) "
                                     "values (:id, :n, :n, 'secret-hash', :k)"),
                      {{QStringLiteral("id"), QString::fromLatin1(r[0]).toInt()},
                       {QStringLiteral("n"), QString::fromUtf8(r[1])},
                       {QStringLiteral("k"), QString::fromLatin1(r[2])}});
    }
    ~Env()
    {
        SetCommonConnection(nullptr);
        ResetLoginContext();
        ClearWindowRegistry();
        // The opener set in windows() holds a reference to a local list, so it must not stay
        // installed after the test.
        sys::setDesktopOpener({});
    }
};

// Counts a table's rows, or those of one message when smd is given; -1 means the count returned no
// row. The table text goes into the statement as it is, so a caller may add its own where clause
// to it, as checks() does, but then smd must stay empty, because a second where would follow.
int rows(db::Connection &con, const QString &table, const QString &smd = {})
{
    auto r = smd.isEmpty() ? con.exec(QStringLiteral("select count(*) from ") + table)
                           : con.exec(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where SMD = :s"),
                                      {{QStringLiteral("s"), smd}});
    return r.next() ? r.value(0).toInt() : -1;
}

// Finds the id of one user's copy of a message by the owner's display name in fstr3. sent = 0 asks
// for a received copy, 1 for the sender's own. The answer 0 means there is no such copy. Where two
// users share a name the result is unambiguous only while one of them holds a copy.
int copyOf(db::Connection &con, const QString &smd, const QString &owner, int sent = 0)
{
    auto r = con.exec(QStringLiteral("select fintID from Base_SendMsgMaster where SMD = :s and fstr3 = :o and fbitSentCopy = :c"),
                      {{QStringLiteral("s"), smd}, {QStringLiteral("o"), owner}, {QStringLiteral("c"), sent}});
    return r.next() ? r.value(0).toInt() : 0;
}

// The message most tests send: high priority, two distinct receivers, one bill row and, if a path
// is given, one attachment. The answer of attachFile is not looked at here; the tests that pass a
// file notice a missing attachment by their own checks.
msg::MessageDraft sampleDraft(const QString &file)
{
    msg::MessageDraft d;
    d.title = QStringLiteral("交货提醒");
    d.content = QStringLiteral("请确认订单交期");
    d.priority = QStringLiteral("高级");
    d.addReceiver({102, QStringLiteral("Bob")});
    d.addReceiver({103, QStringLiteral("Carol")});
    d.addReceiver({102, QStringLiteral("Bob")}); // listed once
    if (!file.isEmpty())
        d.attachFile(file);
    // The number ends in 0017, which the detail window is expected to show as 17. The last date is
    // left null on purpose of the row: a bill row may lack it and is still stored.
    d.dataRows << msg::DataRow{QStringLiteral("3202601000017"), QDate(2026, 1, 4), QStringLiteral("示范客户"),
                               QStringLiteral("交期"), QDate()};
    return d;
}

// Only the full edition's server writes these messages.
void postgresOnly()
{
    QTest::addColumn<int>("dialect");
    QTest::newRow("postgresql") << int(db::Dialect::PostgreSQL);
}

// The titles of the grid's shown columns, in order.
QStringList shownColumns(widgets::DataGrid *g)
{
    QStringList out;
    for (int i = 0; i < g->columnCount(); ++i)
        if (g->column(i)->isVisible())
            out << g->column(i)->title();
    return out;
}

// Reads the text through the view's model, so it is the text as displayed, not as stored: for the
// bill number 3202601000017 it returns 17.
QString cellText(widgets::DataGrid *g, int row, const char *field)
{
    const int col = g->columnIndex(g->columnByField(QLatin1String(field)));
    return g->view()->model()->index(row, col).data().toString();
}

// A click x pixels into the cell (the arrow sits in its first 17).
void clickInCell(widgets::DataGrid *g, int row, const char *field, int x)
{
    // visualRect gives viewport coordinates, so the click has to go to the viewport and not to the
    // grid. The window must be laid out first, or the cell has no real position. With x = 6 the
    // click lands on the arrow, with x = 60 beside it.
    widgets::GridView *v = g->view();
    const QRect cell = v->visualRect(v->model()->index(row, g->columnIndex(g->columnByField(QLatin1String(field)))));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + x, cell.center().y()));
}

// Returns the stored text of one copy, or an empty string if the copy is gone. Callers compare
// with a text that is not empty, so a missing row fails the test as well.
QString ownText(db::Connection &con, int copyId)
{
    auto r = con.exec(QStringLiteral("select fstrContent from Base_SendMsgMaster where fintID = :id"), {{QStringLiteral("id"), copyId}});
    return r.next() ? r.value(0).toString() : QString();
}

// Writes the bytes to a file in the test's temporary folder and returns its path. The file object
// closes on return, so the content is on disk before the caller attaches it.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &data)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
    return path;
}
} // namespace

// Qt Test runs a slot once per row of the slot with the same name and _data. There is no common
// init or cleanup slot: a test that needs a database, an Env or scripted dialogs makes its own, so
// the tests do not depend on their order.
class MessagesTest : public QObject
{
    Q_OBJECT
private slots:
    // The rows separate the two grounds for refusal. A bad ending is paired with harmless or empty
    // first bytes, and bad first bytes with a harmless name or none, so a row fails if its own
    // ground is no longer checked.
    void executables_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("refused");
        QTest::newRow("text") << "报价.txt" << QByteArray("abcd") << false;
        QTest::newRow("pdf") << "a.pdf" << QByteArray("%PDF") << false;
        QTest::newRow("exe") << "setup.EXE" << QByteArray("abcd") << true;
        // Windows drops a trailing dot when it creates a file, so this name would end up as
        // setup.exe on disk. The ending has to be judged without the dot.
        QTest::newRow("exe with trailing dot") << "setup.exe." << QByteArray() << true;
        QTest::newRow("script") << "run.sh" << QByteArray() << true;
        QTest::newRow("batch") << "x.bat" << QByteArray() << true;
        // The length is given because the bytes end in a zero; without it QByteArray would stop
        // there and hold 3 bytes instead of 4.
        QTest::newRow("program renamed") << "photo.jpg" << QByteArray("MZ\x90\x00", 4) << true;
        // The literal is split because a hex escape takes all hex digits that follow: written in
        // one piece, the E of ELF would become part of the escape.
        QTest::newRow("elf renamed") << "notes.doc" << QByteArray("\x7f" "ELF") << true;
        QTest::newRow("shebang") << "readme" << QByteArray("#!/b") << true;
        // The endings are turned to upper case, so the loop also checks for each kind that the
        // case of the name does not matter. Macro documents such as docm are refused, while docx
        // and xlsx below pass.
        for (const char *kind : {"msc", "chm", "url", "scf", "jnlp", "docm", "xlsm", "vb", "ws", "inf", "hta", "lnk",
                                 "pif", "cpl", "reg", "wsf", "wsh", "vbe", "jse", "ps1", "psm1", "msi", "msp", "com",
                                 "scr", "bat", "cmd", "js", "vbs", "exe", "pptm", "settingcontent-ms"})
            QTest::newRow(qPrintable(QStringLiteral("kind %1").arg(QLatin1String(kind))))
                << QStringLiteral("file.") + QString::fromLatin1(kind).toUpper() << QByteArray("abcd") << true;
        // These two begin with the zip signature, which must not be a reason for refusal by
        // itself.
        QTest::newRow("docx") << "报价.docx" << QByteArray("PK\x03\x04") << false;
        QTest::newRow("xlsx") << "报价.xlsx" << QByteArray("PK\x03\x04") << false;
    }
    void executables()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, head);
        QFETCH(bool, refused);
        QCOMPARE(msg::IsExecutableAttachment(name, head), refused);
        msg::MessageDraft d;
        // attach returns an empty string when it takes the file and the reason when it does not. A
        // refused file must also leave the draft unchanged, which the count after it checks.
        QCOMPARE(d.attach({name, head}).isEmpty(), !refused);
        QCOMPARE(d.attachments.size(), refused ? 0 : 1);
    }

    // An attachment over the limit is refused with its size and the limit, before it is read
    // whole; the limit is the setting [Messages] AttachmentMaxMB, 20 by default.
    void attachmentSizeLimit()
    {
        QTemporaryDir dir;
        // The folder holds no settings file yet, so this is the default.
        QCOMPARE(msg::AttachmentMaxMB(dir.path()), 20);
        // Only a positive number is taken: 5 gives 5, while 0, a word and -3 all fall back to 20
        // and do not switch the limit off or block all files.
        for (const auto &[text, mb] : {std::pair{"5", 5}, std::pair{"0", 20}, std::pair{"many", 20}, std::pair{"-3", 20}}) {
            // In spite of its ending this file is plain ini text; the limit is read from it in the
            // given folder.
            QFile ini(dir.filePath(QStringLiteral("Morvane.dll")));
            QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ini.write(QByteArray("[Messages]\r\nAttachmentMaxMB=") + text + "\r\n");
            // Closing writes the buffered text out; AttachmentMaxMB opens the file by itself and
            // would otherwise find it empty or incomplete.
            ini.close();
            QCOMPARE(msg::AttachmentMaxMB(dir.path()), mb);
        }
        msg::MessageDraft d;
        d.maxAttachmentMB = 1;
        // Exactly the limit, 1048576 bytes, is accepted, and one byte more is refused. The message
        // then says 1.0MB, because 1048577 bytes rounded to one decimal still give 1.0.
        const QByteArray oneMB(1024 * 1024, 'a');
        QVERIFY(d.attach({QStringLiteral("a.txt"), oneMB}).isEmpty());
        QCOMPARE(d.attach({QStringLiteral("b.txt"), oneMB + "b"}), QStringLiteral("附件“b.txt”太大（1.0MB），附件不能超过1MB"));
        // 3 * 1024 * 1024 / 2 is 1572864 bytes, which the message shows as 1.5MB. This file goes
        // through attachFile, so both ways of attaching are held to the same limit and wording.
        const QString big = writeFile(dir, "图纸.pdf", QByteArray(3 * 1024 * 1024 / 2, 'c'));
        QCOMPARE(d.attachFile(big), QStringLiteral("附件“图纸.pdf”太大（1.5MB），附件不能超过1MB"));
        QCOMPARE(d.attachments.size(), 1);
        // Without a limit of its own the draft takes the setting (20 MB by default).
        msg::MessageDraft plain;
        QVERIFY(plain.attachFile(big).isEmpty());
    }

    // The opened copies' folders go when the program ends (the same removal runs then).
    void openedCopiesAreRemoved()
    {
        const QString a = msg::WriteAttachmentToTemp(msg::Attachment{QStringLiteral("a.txt"), "x"});
        const QString b = msg::WriteAttachmentToTemp(msg::Attachment{QStringLiteral("b.txt"), "y"});
        QVERIFY(QFile::exists(a));
        // With a folder for each copy the file can keep its own name, and two attachments with the
        // same name do not overwrite each other.
        QVERIFY(QFileInfo(a).absolutePath() != QFileInfo(b).absolutePath());
        msg::RemoveOpenedAttachmentCopies();
        QVERIFY(!QFile::exists(a));
        // The folders have to go as well as the files, or empty ones would pile up in the
        // temporary directory.
        QVERIFY(!QFileInfo::exists(QFileInfo(a).absolutePath()));
        QVERIFY(!QFileInfo::exists(QFileInfo(b).absolutePath()));
    }

    // Every row breaks one rule and keeps the other two, so the expected message can come only
    // from that rule. The title is a blank and not empty, which shows that blanks do not count as
    // a title.
    void checks_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("receiver");
        QTest::addColumn<QString>("message");
        QTest::newRow("no title") << " " << "x" << true << "'主题'不能为空";
        QTest::newRow("no text") << "t" << "" << true << "'内容'不能为空";
        QTest::newRow("no receiver") << "t" << "x" << false << "'收件人'不能为空";
    }
    // A refused send writes nothing and draws no number.
    void checks()
    {
        QFETCH(QString, title);
        QFETCH(QString, content);
        QFETCH(bool, receiver);
        QFETCH(QString, message);
        // The rows of this test describe drafts and have no dialect column, so the database is
        // opened directly, on SQLite only.
        testsupport::ClassScratchRow sdbRow(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        Env env(sdb.con());
        msg::MessageDraft d;
        d.title = title;
        d.content = content;
        if (receiver)
            d.addReceiver({102, QStringLiteral("Bob")});
        // The same draft goes through both ways: ValidateDraft returns the text for the user,
        // while SendMessage checks again and throws, so a caller that skips the first step still
        // stores nothing.
        QCOMPARE(msg::ValidateDraft(d), message);
        QVERIFY_THROWS_EXCEPTION(db::DbError, msg::SendMessage(sdb.con(), d, {101, QStringLiteral("Alice")}, QStringLiteral("PC")));
        QCOMPARE(rows(sdb.con(), "Base_SendMsgMaster"), 0);
        // A drawn number would leave an SMD row in the counter table even if the message itself
        // were rolled back, so the counter is checked apart from the messages.
        QCOMPARE(rows(sdb.con(), "Base_BillCounter where fstrBillType = 'SMD'"), 0);
    }

    void sendReceiveDelete_data() { testsupport::addEngineRows(); }
    // Each receiver gets its copy with access to the attachment and bill row; deleting one copy
    // leaves the others; the last copy takes the attachments with it.
    void sendReceiveDelete()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Env env(con);
        QTemporaryDir dir;
        // The explicit length 20 is the number of UTF-8 bytes: 4 Chinese characters of 3 bytes
        // each and 8 single bytes. The two control bytes at the end show that the content is kept
        // byte for byte and not handled as text.
        const QByteArray bytes("交期: 1月20日\n\x01\x02", 20);
        const QString smd = msg::SendMessage(con, sampleDraft(writeFile(dir, "交期.txt", bytes)), {101, QStringLiteral("Alice")},
                                             QStringLiteral("PC-1"), QDateTime(QDate(2026, 1, 10), QTime(9, 5)));
        QVERIFY(smd.startsWith(QLatin1String("SMD")));
        // The inbox counts received copies only. Alice has a copy too, but as the sender, so her
        // count is 0, and 104 was not addressed.
        QCOMPARE(msg::CountInbox(con, "102"), 1);
        QCOMPARE(msg::CountInbox(con, "103"), 1);
        QCOMPARE(msg::CountInbox(con, "101"), 0);
        QCOMPARE(msg::CountInbox(con, "104"), 0);
        QVERIFY(copyOf(con, smd, "Alice", 1) > 0);
        // Two receiver rows although sampleDraft adds three: the second Bob was dropped. The
        // receiver, bill and attachment rows belong to the message and are stored once, not once
        // per copy.
        QCOMPARE(rows(con, "Base_SendUserDetail", smd), 2);
        QCOMPARE(rows(con, "Base_SendDataDetail", smd), 1);
        // Delivering again gives nobody a second copy.
        msg::DeliverMessage(con, smd);
        // Three copies: Bob's, Carol's and the one Alice keeps as the sender.
        QCOMPARE(rows(con, "Base_SendMsgMaster", smd), 3);

        // The list is bound to the user's id as well as to the message number. Column 0 is the
        // attachment's id, needed to open it, and column 2 its file name.
        auto fj = con.exec(msg::AttachmentListSql(), {{QStringLiteral("smd"), smd}, {QStringLiteral("owner"), QStringLiteral("102")}});
        QVERIFY(fj.next());
        const int fjId = fj.value(0).toInt();
        QCOMPARE(fj.value(2).toString(), QStringLiteral("交期.txt"));
        // Only a user who holds a copy of the message reads its attachments.
        QVERIFY_THROWS_EXCEPTION(db::DbError, msg::WriteAttachmentToTemp(con, fjId, QStringLiteral("104")));
        QVERIFY(!con.exec(msg::AttachmentListSql(), {{QStringLiteral("smd"), smd}, {QStringLiteral("owner"), QStringLiteral("104")}})
                     .next());
        QFile out(msg::WriteAttachmentToTemp(con, fjId, QStringLiteral("102")));
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll(), bytes);
        QCOMPARE(QFileInfo(out.fileName()).fileName(), QStringLiteral("交期.txt"));

        // DeleteOwnCopy reports a copy that belongs to somebody else by returning false; it does
        // not throw, unlike the attachment and forward functions.
        QVERIFY(!msg::DeleteOwnCopy(con, copyOf(con, smd, "Carol"), QStringLiteral("102"))); // not his
        QVERIFY(msg::DeleteOwnCopy(con, copyOf(con, smd, "Bob"), QStringLiteral("102")));
        QCOMPARE(msg::CountInbox(con, "102"), 0);
        QCOMPARE(msg::CountInbox(con, "103"), 1);
        // Two copies still refer to these rows, so they must outlast Bob's deletion.
        QCOMPARE(rows(con, "Base_SendFJDetail", smd), 1);
        QCOMPARE(rows(con, "Base_SendDataDetail", smd), 1);
        QVERIFY(msg::DeleteOwnCopy(con, copyOf(con, smd, "Carol"), QStringLiteral("103")));
        // The sender's copy counts like the others. It is the third and last one here, so after it
        // the message must have left no row in any of the four tables.
        QVERIFY(msg::DeleteOwnCopy(con, copyOf(con, smd, "Alice", 1), QStringLiteral("101")));
        for (const char *t : {"Base_SendMsgMaster", "Base_SendUserDetail", "Base_SendFJDetail", "Base_SendDataDetail"})
            QCOMPARE(rows(con, QString::fromLatin1(t), smd), 0);
    }

    // The detail window stores a changed text in the user's own copy only; an emptied text is refused.
    void detailTextSaved_data() { testsupport::addEngineRows(); }
    void detailTextSaved()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Env env(con);
        // Takes the place of the message boxes: it records their texts and gives prepared answers.
        // Without it a click that raises a message would wait for a person.
        ScriptedDialogService dlg;
        const QString smd = msg::SendMessage(con, sampleDraft({}), {101, QStringLiteral("Alice")}, QStringLiteral("PC-1"));
        // showCopy is given only the id of the copy and takes the user from these globals, so they
        // have to be set before it is called.
        LoginUserName = QStringLiteral("Bob");
        LoginUserId = QStringLiteral("102");
        TUserDefine_MsgDetailFrm detail;
        detail.showCopy(copyOf(con, smd, "Bob"));
        // Blanks alone count as no text. The click must give the message and leave the stored text
        // as it was.
        detail.fstrContent->setPlainText(QStringLiteral("   "));
        detail.AddBtn->click();
        QCOMPARE(dlg.texts(ScriptedDialogService::Kind::Message), QStringList{GetRequiredMsg(QStringLiteral("内容"))});
        detail.fstrContent->setPlainText(QStringLiteral("已确认交期"));
        detail.AddBtn->click();
        // Looks up the copy again at each call and reads its text from the database, so the
        // comparison does not rest on what the window shows.
        auto text = [&](const char *owner, int sent) {
            auto r = con.exec(QStringLiteral("select fstrContent from Base_SendMsgMaster where fintID = :id"),
                              {{QStringLiteral("id"), copyOf(con, smd, QString::fromUtf8(owner), sent)}});
            return r.next() ? r.value(0).toString() : QString();
        };
        QCOMPARE(text("Bob", 0), QStringLiteral("已确认交期"));
        QCOMPARE(text("Carol", 0), QStringLiteral("请确认订单交期"));
        QCOMPARE(text("Alice", 1), QStringLiteral("请确认订单交期"));
    }

    void forward_data() { testsupport::addEngineRows(); }
    void forward()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Env env(con);
        QTemporaryDir dir;
        const QString first = msg::SendMessage(con, sampleDraft(writeFile(dir, "a.txt", "abc")), {101, "Alice"}, "PC");
        // Another user's copy cannot be forwarded (nor its attachments read so).
        QVERIFY_THROWS_EXCEPTION(db::DbError, msg::ForwardDraft(con, copyOf(con, first, "Bob"), QStringLiteral("103")));
        // The draft takes over title, text and the attachment's bytes. The priority goes back to
        // 普通级, although the first message was sent as 高级, and the receivers start empty, so the
        // user has to choose them anew.
        msg::MessageDraft fwd = msg::ForwardDraft(con, copyOf(con, first, "Bob"), QStringLiteral("102"));
        QCOMPARE(fwd.title, QStringLiteral("交货提醒"));
        QCOMPARE(fwd.content, QStringLiteral("请确认订单交期"));
        QCOMPARE(fwd.priority, QStringLiteral("普通级"));
        QCOMPARE(fwd.attachments.size(), 1);
        QCOMPARE(fwd.attachments.first().data, QByteArray("abc"));
        QVERIFY(fwd.receivers.isEmpty());
        fwd.addReceiver({103, QStringLiteral("Carol")});
        const QString second = msg::SendMessage(con, fwd, {102, "Bob"}, "PC");
        QVERIFY(second != first);
        // Carol was a receiver of the first message and is the only one of the second, which makes
        // 2.
        QCOMPARE(msg::CountInbox(con, "103"), 2);
        // The forwarded message has its own attachment row under its own number. Deleting the last
        // copy of one message therefore does not take the file from the other.
        QCOMPARE(rows(con, "Base_SendFJDetail", second), 1);
        QCOMPARE(rows(con, "Base_SendFJDetail", first), 1);
    }

    // Two users who share a display name hold their own copies only: the inbox, the sent
    // list, the unread count, the copy shown, attachments and deletion go by user id.
    void sameDisplayName_data() { testsupport::addEngineRows(); }
    void sameDisplayName()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Env env(con);
        RegisterMessageWindows();
        ScriptedDialogService dialogs;
        // The two users have the same UserName and differ only in id and login name, wangwei201
        // and wangwei202.
        for (int id : {201, 202})
            con.execute(QStringLiteral("insert into UserTable (IdUser, UserName, LoginName, UserPass, RoleOrUser) "
                                       "values (:id, '王伟', :l, 'secret-hash', 'U')"),
                        {{QStringLiteral("id"), id}, {QStringLiteral("l"), QStringLiteral("wangwei%1").arg(id)}});
        QTemporaryDir dir;
        msg::MessageDraft d = sampleDraft(writeFile(dir, "价格.txt", "price"));
        // Drops Bob and Carol, so that 201 is the only receiver.
        d.receivers.clear();
        d.addReceiver({201, QStringLiteral("王伟")});
        const QString smd = msg::SendMessage(con, d, {101, QStringLiteral("Alice")}, QStringLiteral("PC"));
        QCOMPARE(msg::CountInbox(con, QStringLiteral("201")), 1);
        QCOMPARE(msg::CountInbox(con, QStringLiteral("202")), 0);
        // The name alone finds the right copy here, because 202 has not received anything.
        const int copy = copyOf(con, smd, QStringLiteral("王伟"));
        QVERIFY(copy > 0);

        // The namesake sees nothing of it in the windows.
        LoginUserName = QStringLiteral("王伟");
        // The name stays the same for both logins and only the id changes, so any difference in
        // the windows comes from the id.
        LoginUserId = QStringLiteral("202");
        TUserDefine_SendMsgFrm list;
        list.showInbox();
        QCOMPARE(list.MasterQry->recordCount(), 0);
        TBaseData_ShowConnectFile_DocuFrm viewer;
        viewer.showMessageFiles(smd);
        QCOMPARE(viewer.FJQry->recordCount(), 0);
        TUserDefine_MsgDetailFrm detail;
        // The copy's id is valid but belongs to 201. The window stays empty without an error,
        // ForwardDraft throws and DeleteOwnCopy returns false: three different answers that
        // callers have to handle.
        detail.showCopy(copy);
        QVERIFY(detail.fstrTitle->text().isEmpty());
        QVERIFY_THROWS_EXCEPTION(db::DbError, msg::ForwardDraft(con, copy, LoginUserId));
        QVERIFY(!msg::DeleteOwnCopy(con, copy, LoginUserId));
        // A message to the namesake goes to him alone, and he sends as himself.
        msg::MessageDraft back = sampleDraft({});
        back.receivers.clear();
        back.addReceiver({101, QStringLiteral("Alice")});
        const QString reply = msg::SendMessage(con, back, {202, LoginUserName}, QStringLiteral("PC"));
        list.showSent();
        QCOMPARE(list.SentQry->recordCount(), 1);
        QCOMPARE(list.SentQry->value("SMD").toString(), reply);

        // The receiver himself reads it.
        LoginUserId = QStringLiteral("201");
        // The window is the same one that 202 used. Its queries take the login id at the time of
        // the call, so calling showInbox or showSent again is enough after a change of user.
        list.showInbox();
        QCOMPARE(list.MasterQry->recordCount(), 1);
        QCOMPARE(list.MasterQry->value("SMD").toString(), smd);
        list.showSent();
        // The reply was sent by 202 under the same name and must not appear here.
        QCOMPARE(list.SentQry->recordCount(), 0);
        viewer.showMessageFiles(smd);
        QCOMPARE(viewer.FJQry->recordCount(), 1);
        detail.showCopy(copy);
        QCOMPARE(detail.fstrTitle->text(), QStringLiteral("交货提醒"));
        QVERIFY(msg::DeleteOwnCopy(con, copy, LoginUserId));
        QCOMPARE(msg::CountInbox(con, QStringLiteral("201")), 0);
    }

    void windows_data() { testsupport::addEngineRows(); }
    // Compose with the picker, cancel (nothing stored), send (one number), read the inbox, open
    // an attachment only after the question, delete one's own copy.
    void windows()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Env env(con);
        // EnsureRegisteredWindow finds a window by its class name, so the windows must be
        // registered first. Env clears the registry at the end of the test.
        RegisterMessageWindows();
        ScriptedDialogService dialogs;
        QList<QUrl> opened;
        // Replaces the desktop, so that no real program starts. It notes the address and returns
        // true, which the viewer takes as opened.
        sys::setDesktopOpener([&](const QUrl &u) {
            opened << u;
            return true;
        });
        QTemporaryDir dir;
        LoginUserName = QStringLiteral("Alice");
        LoginUserId = QStringLiteral("101");

        TUserDefine_AddReceiverFrm picker;
        picker.loadUsers();
        QCOMPARE(picker.UserGrd->rowCount(), 3); // users only, no role, no password read
        // 103 is ticked before 102 and comes first in the result: the receivers keep the order in
        // which they were ticked.
        picker.tickUser(103, true);
        picker.tickUser(102, true);
        const auto chosen = picker.selectedReceivers();
        QCOMPARE(chosen.size(), 2);
        QCOMPARE(chosen.at(0).userId, 103);
        QCOMPARE(chosen.at(1).userName, QStringLiteral("Bob"));

        auto *edit = qobject_cast<TUserDefine_SendMsgEdtFrm *>(EnsureRegisteredWindow("TUserDefine_SendMsgEdtFrm"));
        edit->startNewMessage();
        edit->fstrTitle->setText(QStringLiteral("草稿"));
        edit->fstrContent->setPlainText(QStringLiteral("不发送"));
        edit->addReceivers(chosen);
        QVERIFY(edit->attachFile(writeFile(dir, "b.txt", "hello")).isEmpty());
        // The refusal leaves b.txt in the draft, hence one attachment below.
        QVERIFY(!edit->attachFile(writeFile(dir, "tool.exe", "MZ..")).isEmpty());
        QCOMPARE(edit->currentDraft().attachments.size(), 1);
        edit->SpeedButton3->click(); // cancel
        edit->startNewMessage();
        // The counter table is in the list because a number is drawn when the message is sent, not
        // when it is begun; a cancelled draft must not leave a gap in the numbers.
        for (const char *t : {"Base_SendMsgMaster", "Base_SendUserDetail", "Base_SendFJDetail", "Base_SendDataDetail",
                              "Base_BillCounter"})
            QCOMPARE(rows(con, QString::fromLatin1(t)), 0);

        // The complaint about the title also shows that the cancelled draft is gone, since that
        // one had a title.
        edit->AddBtn->click(); // nothing typed
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message).last(), QStringLiteral("'主题'不能为空"));
        edit->fstrTitle->setText(QStringLiteral("样品"));
        edit->fstrContent->setPlainText(QStringLiteral("样品已寄出"));
        edit->addReceivers({{102, QStringLiteral("Bob")}});
        QVERIFY(edit->attachFile(writeFile(dir, "样品.txt", "sample")).isEmpty());
        const QString smd = edit->send();
        QVERIFY(!smd.isEmpty());
        QVERIFY(edit->fstrTitle->text().isEmpty()); // ready for the next one
        // Serial 1 means that neither the cancelled draft nor the refused click used up a number.
        auto counter = con.exec(QStringLiteral("select fintSerial from Base_BillCounter where fstrBillType = 'SMD'"));
        QVERIFY(counter.next());
        QCOMPARE(counter.value(0).toInt(), 1); // drawn once
        QCOMPARE(msg::CountInbox(con, "102"), 1);

        LoginUserName = QStringLiteral("Bob");
        LoginUserId = QStringLiteral("102");
        TUserDefine_SendMsgFrm list;
        list.showInbox();
        QCOMPARE(list.MasterQry->recordCount(), 1);
        QCOMPARE(list.MasterQry->value("fstrCal1").toString(), QStringLiteral("样品"));
        // The message has one attachment and no bill row. The list draws this field as a picture
        // and not as a number.
        QCOMPARE(list.MasterQry->value("fdbl1").toDouble(), 1.0);

        TBaseData_ShowConnectFile_DocuFrm viewer;
        LoginUserName = QStringLiteral("Carol");
        LoginUserId = QStringLiteral("103"); // holds no copy of it
        viewer.showMessageFiles(smd);
        QCOMPARE(viewer.FJQry->recordCount(), 0);
        LoginUserName = QStringLiteral("Bob");
        LoginUserId = QStringLiteral("102");
        viewer.showMessageFiles(smd);
        QCOMPARE(viewer.FJQry->recordCount(), 1);
        // The answer has to be set before the call, because the question is asked inside
        // openCurrent. On no it returns an empty path and the desktop is not called.
        dialogs.answerYesNo(false);
        QVERIFY(viewer.openCurrent().isEmpty());
        QVERIFY(opened.isEmpty());
        dialogs.answerYesNo(true);
        // On yes the returned path is that of the temporary copy, the same one that is handed to
        // the desktop.
        const QString path = viewer.openCurrent();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().toLocalFile(), path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("sample"));
        // A file the desktop has no program for: the user is told so, and where the copy is.
        sys::setDesktopOpener([&](const QUrl &u) {
            opened << u;
            return false;
        });
        // Earlier steps have already left messages in the record, so only the increase by one is
        // compared.
        const int shownBefore = dialogs.texts(ScriptedDialogService::Kind::Message).size();
        dialogs.answerYesNo(true);
        QTest::mouseClick(viewer.OpenBtn, Qt::LeftButton);
        QCOMPARE(opened.size(), 2);
        // The copy stays on disk after the failed opening, since the message tells the user where
        // to find it. The path is shown with the separators of the platform, so the test converts
        // it before searching.
        const QString kept = opened.last().toLocalFile();
        QVERIFY(QFileInfo(kept).isFile());
        const QStringList shown = dialogs.texts(ScriptedDialogService::Kind::Message);
        QCOMPARE(shown.size(), shownBefore + 1);
        QVERIFY2(shown.last().contains(QDir::toNativeSeparators(kept)), qPrintable(shown.last()));

        // Only Bob's copy goes. Alice still holds hers as the sender, which is why the attachment
        // row is still there at the end.
        list.deleteCurrent();
        QCOMPARE(list.MasterQry->recordCount(), 0);
        QCOMPARE(msg::CountInbox(con, "102"), 0);
        LoginUserName = QStringLiteral("Alice");
        LoginUserId = QStringLiteral("101");
        list.showSent();
        QCOMPARE(list.SentQry->recordCount(), 1); // the sender's copy stays
        QCOMPARE(rows(con, "Base_SendFJDetail", smd), 1);
    }

    // The rule behind the rows: blanks around the number are ignored, and if the last four
    // characters are digits, they are read as a number, which drops leading zeros. GZD2026010305
    // ends in 0305 and gives 305; 0000 gives 0. Without four digits at the end the text stays as
    // it is, so 017 keeps its zero.
    void dataRowBillNumber_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ends in 0017") << "3202601000017" << "17";
        QTest::newRow("ends in 0000") << "SMD202601000000" << "0";
        QTest::newRow("four digits only") << "1234" << "1234";
        QTest::newRow("blanks around") << " GZD2026010305 " << "305";
        QTest::newRow("no four digits at the end") << "AB-12X" << "AB-12X";
        QTest::newRow("shorter") << "017" << "017";
        QTest::newRow("empty") << "" << "";
    }
    void dataRowBillNumber()
    {
        QFETCH(QString, stored);
        // QTEST fetches the expected value from the column shown by itself, so only the input is
        // fetched above.
        QTEST(msg::DataRowBillNumber(stored), "shown");
    }

    // A new customer waiting for review is announced to the users who review customers (themselves
    // or through their role) as a customer notice: its subject is title and text, its data row the
    // customer, and the arrow of the row's 备注 opens the customer's card at the customer.
    void customerNotice_data() { postgresOnly(); }
    void customerNotice()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Env env(con);
        RegisterMessageWindows();
        RegisterMasterDataWindows();
        ScriptedDialogService dialogs;
        // As a super user Bob can open the customer's card in the first half; the second half
        // takes this away.
        IsSuperUser = true;
        con.execute(QStringLiteral("update UserTable set BelongTo = 104 where IdUser = 101"));
        // Bob holds the right N210 himself and Alice gets it from role 104, set as her BelongTo
        // just above. Carol has only N1. The expected inbox counts 1, 1 and 0 follow from this.
        con.execute(QStringLiteral("insert into UserPowerTable (IdUser, Modulo, ObjName) values (102, 'Tavrel', 'N210'), "
                                   "(104, 'Tavrel', 'N210'), (103, 'Tavrel', 'N1')"));
        con.execute(QStringLiteral("insert into customersort (CustomerSortID, CustomerSortName, CustomerSortDh) values ('0001', '直接客户', 'KH')"));
        con.execute(QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerParentID, fstrCustomerName) values "
                                   "('KH0001', '0001', '老客户'), ('KH0002', '0001', '华印包装')"));
        // The customer is described by the arguments alone. CID, CONTACT and PHONE come back in
        // the fields fstrSendUserID, fstr1 and fstrFaxNumber of the data row, which the grid shows
        // under titles that fit a customer.
        con.exec(QStringLiteral("select * from SP_SYSTEM_ManualAddCusMsg(UserName => '录入员', Machine => 'PC-7', CNAME => '华印包装', "
                                "CID => 'KH0002', CONTACT => '王经理', PHONE => '0571-1234')"));
        QCOMPARE(msg::CountInbox(con, QStringLiteral("102")), 1);
        QCOMPARE(msg::CountInbox(con, QStringLiteral("101")), 1); // through the role
        QCOMPARE(msg::CountInbox(con, QStringLiteral("103")), 0);

        LoginUserName = QStringLiteral("Bob");
        LoginUserId = QStringLiteral("102");
        TUserDefine_SendMsgFrm list;
        list.show();
        // Showing the window loads the inbox without a call of showInbox. It must also be exposed,
        // so that the cells have positions that can be clicked.
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCOMPARE(list.MasterQry->recordCount(), 1);
        QCOMPARE(list.MasterQry->value(QStringLiteral("fstrCal1")).toString(), QStringLiteral("新客户待审核:华印包装(录入员)"));
        QVERIFY(testsupport::clickCell(list.TopGrd, 0, QStringLiteral("fstrCal1")));
        QVERIFY(list.BottomGrd->isVisible());
        // The columns depend on the kind of message: the customer notice has these, while an
        // ordinary message and a stock warning show others.
        QCOMPARE(shownColumns(list.BottomGrd), (QStringList{"#", "编号", "名称", "联系人名称", "电话", "备注"}));
        QCOMPARE(cellText(list.BottomGrd, 0, "fstrSendUserID"), QStringLiteral("KH0002"));
        QCOMPARE(cellText(list.BottomGrd, 0, "fstr1"), QStringLiteral("王经理"));
        QCOMPARE(cellText(list.BottomGrd, 0, "fstrFaxNumber"), QStringLiteral("0571-1234"));

        QString shownCustomer;
        // The card opens as a modal window, so the click returns only after this handler has
        // looked at it. It notes the customer's number, trimmed because the stored key may have
        // blanks at the end, and returns 0 to close the card without accepting it.
        dialogs.onModal([&shownCustomer](QWidget *w) {
            if (auto *card = qobject_cast<TVazozodarir_BaseDataEdtFrm *>(w); card && card->dataSet())
                shownCustomer = card->dataSet()->value(QStringLiteral("fstrCustomerID")).toString().trimmed();
            return 0;
        });
        // Elsewhere in the cell nothing opens; on the arrow the card does.
        clickInCell(list.BottomGrd, 0, "fstrMingXi", 60);
        QCOMPARE(shownCustomer, QString());
        clickInCell(list.BottomGrd, 0, "fstrMingXi", 6);
        QCOMPARE(shownCustomer, QStringLiteral("KH0002"));

        // A reviewer who may see only another salesman's customers: the arrow opens no card of a
        // customer he may not see, and says why.
        const bool super = IsSuperUser;
        // A failed check leaves the slot early, so the restoring is tied to the scope. Otherwise a
        // customer filter could stay on for the tests that follow.
        auto restore = qScopeGuard([super] {
            IsSuperUser = super;
            CustomerFilterOn = false;
            CustomerFilterIds.clear();
        });
        IsSuperUser = false;
        CustomerFilterOn = true;
        // KH0002, the customer of the notice, is missing from this list, so he is out of Bob's
        // reach although the notice is still in the inbox.
        CustomerFilterIds = QStringList{QStringLiteral("0"), QStringLiteral("KH0001")};
        // The first click left KH0002 here; without clearing it the check below could not tell
        // that no card opened.
        shownCustomer.clear();
        dialogs.onModal([&shownCustomer](QWidget *w) {
            if (auto *card = qobject_cast<TVazozodarir_BaseDataEdtFrm *>(w); card && card->dataSet())
                shownCustomer = card->dataSet()->value(QStringLiteral("fstrCustomerID")).toString().trimmed();
            return 0;
        });
        // The same click as the one that opened the card above, so only the changed rights can
        // make the difference.
        clickInCell(list.BottomGrd, 0, "fstrMingXi", 6);
        QCOMPARE(shownCustomer, QString());
        QVERIFY(dialogs.texts(ScriptedDialogService::Kind::Message).contains(QStringLiteral("您没有查看该客户信息的权限")));
    }

    // At login a user who may see the stock warnings finds the day's warning in his inbox, once a
    // day and only when a material is out of its limits; its row's arrow opens the warning list.
    void stockWarning_data() { postgresOnly(); }
    void stockWarning()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Env env(con);
        ScriptedDialogService dialogs;
        con.execute(QStringLiteral("insert into UserPowerTable (IdUser, Modulo, ObjName) values (102, 'Tavrel', 'N5')"));
        // The day is passed in, so the once-a-day rule is tested without waiting for the clock.
        const QDate day(2026, 3, 2);
        QCOMPARE(msg::PostStockWarning(con, QStringLiteral("102"), day, QStringLiteral("PC")), QString()); // nothing out
        con.execute(QStringLiteral("insert into Product (fstrProductID, fstrProductName, fstrProductUnit) values ('M001', '白卡纸', '张')"));
        // A minimum of 500 with no stock entered puts M001 below its limit.
        con.execute(QStringLiteral("insert into StockInit (FSTRPRODUCTID, fstrproductstyle, fstrOhID, fstrOHNAME, fdblmin) "
                                   "values ('M001', '787*1092', '01', '原料仓', 500)"));
        QCOMPARE(msg::PostStockWarning(con, QStringLiteral("103"), day, QStringLiteral("PC")), QString()); // no right
        // Bob's call for the same day above found nothing to report and returned empty. It did not
        // use up the day; only a warning that was really posted does, as the next call for him
        // shows.
        const QString smd = msg::PostStockWarning(con, QStringLiteral("102"), day, QStringLiteral("PC"));
        QVERIFY(!smd.isEmpty());
        QCOMPARE(msg::PostStockWarning(con, QStringLiteral("102"), day, QStringLiteral("PC")), QString()); // once a day
        QVERIFY(!msg::PostStockWarning(con, QStringLiteral("102"), day.addDays(1), QStringLiteral("PC")).isEmpty());
        QCOMPARE(msg::CountInbox(con, QStringLiteral("102")), 2);
        QCOMPARE(msg::CountInbox(con, QStringLiteral("103")), 0);

        QWidget main;
        // Stands for the main window's menu action. The arrow reaches it by its object name, so
        // the name must match exactly, and the counter shows that it was triggered once.
        auto *warnings = new QAction(&main);
        warnings->setObjectName(QStringLiteral("Stora_StorageWarning_ListAct"));
        int opened = 0;
        connect(warnings, &QAction::triggered, &main, [&opened] { ++opened; });
        SetMainWindow(&main);
        LoginUserName = QStringLiteral("Bob");
        LoginUserId = QStringLiteral("102");
        TUserDefine_SendMsgFrm list;
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // The inbox holds the warnings of two days, so the row is found by its message number and
        // then clicked by its current position, not by a fixed row.
        QVERIFY(list.MasterQry->locate(QStringLiteral("SMD"), smd));
        QVERIFY(testsupport::clickCell(list.TopGrd, list.MasterQry->currentRow(), QStringLiteral("fstrCal1")));
        QCOMPARE(shownColumns(list.BottomGrd), QStringList{"备注"});
        QVERIFY(cellText(list.BottomGrd, 0, "fstrMingXi").contains(QStringLiteral("库存不足")));
        clickInCell(list.BottomGrd, 0, "fstrMingXi", 6);
        QCOMPARE(opened, 1);
        SetMainWindow(nullptr);
    }

    // The detail window: a changed text left unsaved is asked about; 确定 keeps it and leaves an
    // empty new message, which is stored in the user's own inbox once it has a title and a text.
    // A user's bill rows show their numbers by the last four digits.
    void detailNewMessage_data() { testsupport::addEngineRows(); }
    void detailNewMessage()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Env env(con);
        ScriptedDialogService dlg;
        const QString smd = msg::SendMessage(con, sampleDraft({}), {101, QStringLiteral("Alice")}, QStringLiteral("PC-1"));
        LoginUserName = QStringLiteral("Bob");
        LoginUserId = QStringLiteral("102");
        // The date of a new message comes from here and not from the clock; it is compared below
        // as 2026-03-02.
        LoginDate = QDate(2026, 3, 2);
        TUserDefine_MsgDetailFrm detail;
        detail.showCopy(copyOf(con, smd, "Bob"));
        // Typed keys go to the widget that has the focus, which needs an active window.
        QVERIFY(testsupport::activate(&detail));
        QCOMPARE(shownColumns(detail.DataGrd), (QStringList{"#", "备注", "重联系时间", "单据号", "日期", "客户", "起息日"}));
        QCOMPARE(cellText(detail.DataGrd, 0, "fstrBillNumber"), QStringLiteral("17"));
        QVERIFY(detail.fstrTitle->isReadOnly());

        // A changed text, closed without 确定: asked; no keeps the stored text.
        detail.fstrContent->setFocus();
        testsupport::typeKeys(QStringLiteral("已阅"));
        // Set before the click, because the question is asked and answered while the click is
        // being handled.
        dlg.answerYesNo(false);
        QTest::mouseClick(detail.CancelBtn, Qt::LeftButton);
        QCOMPARE(dlg.texts(ScriptedDialogService::Kind::YesNo), QStringList{QStringLiteral("当前数据正在编辑，保存吗？")});
        QVERIFY(!detail.isVisible());
        QCOMPARE(ownText(con, copyOf(con, smd, "Bob")), QStringLiteral("请确认订单交期"));

        // Loads the copy again from the database, so the text refused above is gone and typing
        // starts from the stored one.
        detail.showCopy(copyOf(con, smd, "Bob"));
        QVERIFY(testsupport::activate(&detail));
        detail.fstrContent->setFocus();
        // Ctrl+End puts the cursor behind the last character, so the typed text is appended and
        // the stored result can be compared as a whole.
        testsupport::pressKey(Qt::Key_End, Qt::ControlModifier);
        testsupport::typeKeys(QStringLiteral("已阅"));
        QTest::mouseClick(detail.AddBtn, Qt::LeftButton);
        QCOMPARE(ownText(con, copyOf(con, smd, "Bob")), QStringLiteral("请确认订单交期已阅"));
        // Now a new message: its title is typed too.
        QVERIFY(detail.isVisible());
        // The title of a received message is read-only, as checked above; after storing, the same
        // window takes a new message and the title must open for typing.
        QVERIFY(!detail.fstrTitle->isReadOnly());
        QVERIFY(detail.fstrTitle->text().isEmpty() && detail.fstrContent->toPlainText().isEmpty());
        QCOMPARE(detail.fdatSend->text().left(10), QStringLiteral("2026-03-02"));
        // Counted before the note is stored, so the later checks test an increase of one and do
        // not depend on how many messages Bob has.
        const int before = msg::CountInbox(con, QStringLiteral("102"));
        detail.fstrTitle->setFocus();
        testsupport::typeKeys(QStringLiteral("备忘"));
        QTest::mouseClick(detail.AddBtn, Qt::LeftButton);
        // The list has exactly one entry, so storing the changed text before gave no message of
        // its own.
        QCOMPARE(dlg.texts(ScriptedDialogService::Kind::Message), QStringList{GetRequiredMsg(QStringLiteral("内容"))});
        QCOMPARE(msg::CountInbox(con, QStringLiteral("102")), before);
        detail.fstrContent->setFocus();
        testsupport::typeKeys(QStringLiteral("明天对账"));
        QTest::mouseClick(detail.AddBtn, Qt::LeftButton);
        QCOMPARE(msg::CountInbox(con, QStringLiteral("102")), before + 1);
        // The note is a received copy, with fbitSentCopy 0, that Bob owns and has also sent; that
        // is what puts it in his own inbox.
        auto r = con.exec(QStringLiteral("select fstrTitle, fstrContent, fstr5, fstrSendName from Base_SendMsgMaster "
                                         "where fstrOwnerID = '102' and fbitSentCopy = 0 and fstrTitle = '备忘'"));
        QVERIFY(r.next());
        QCOMPARE(r.value(1).toString(), QStringLiteral("明天对账"));
        QCOMPARE(r.value(2).toString(), QStringLiteral("1"));
        QCOMPARE(r.value(3).toString(), QStringLiteral("Bob"));

        // A new message with a title only, closed: yes tries to keep it and the check keeps the
        // window open; no then drops it.
        testsupport::typeKeys(QStringLiteral("草稿"));
        dlg.answerYesNo(true);
        QTest::keyClick(&detail, Qt::Key_Escape);
        QVERIFY(detail.isVisible());
        // Only the text is missing, so the keys typed without setting the focus went into the
        // title: after storing, the window leaves the focus there.
        QCOMPARE(dlg.texts(ScriptedDialogService::Kind::Message).last(), GetRequiredMsg(QStringLiteral("内容")));
        dlg.answerYesNo(false);
        QTest::mouseClick(detail.CancelBtn, Qt::LeftButton);
        QVERIFY(!detail.isVisible());
        QCOMPARE(msg::CountInbox(con, QStringLiteral("102")), before + 1);
    }

    void receiverGrid_data() { testsupport::addEngineRows(); }
    // The receivers grid shows #, 到, 内部, 电子邮件地址 and 手机; the address is the user's own
    // until typed over, the two ticks are set by the keyboard, and all three are stored.
    void receiverGrid()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Env env(con);
        // Gives Bob an address of his own, which the new row must take over from the user table.
        con.execute(QStringLiteral("update UserTable set Email = 'bob@plant.example' where IdUser = 102"));
        RegisterMessageWindows();
        ScriptedDialogService dialogs;
        LoginUserName = QStringLiteral("Alice");
        LoginUserId = QStringLiteral("101");
        auto *edit = qobject_cast<TUserDefine_SendMsgEdtFrm *>(EnsureRegisteredWindow("TUserDefine_SendMsgEdtFrm"));
        QVERIFY(edit);
        edit->startNewMessage();
        QVERIFY(testsupport::activate(edit));
        QStringList titles;
        for (int c = 0; c < edit->DBGridEh1->columnCount(); ++c)
            titles << edit->DBGridEh1->horizontalHeaderItem(c)->text();
        QCOMPARE(titles, (QStringList{"#", "到", "内部", "电子邮件地址", "手机"}));

        // Must be set before the button is clicked, since the picker is modal and the click
        // returns only when it has closed. The handler finds Bob by the name in column 1, ticks
        // him with a real click in the viewport and accepts. Any other modal window gets 0.
        dialogs.onModal([](QWidget *w) {
            auto *picker = qobject_cast<TUserDefine_AddReceiverFrm *>(w);
            if (!picker)
                return 0;
            for (int row = 0; row < picker->UserGrd->rowCount(); ++row)
                if (picker->UserGrd->item(row, 1)->text() == QLatin1String("Bob")) {
                    const QRect r = picker->UserGrd->visualItemRect(picker->UserGrd->item(row, 1));
                    QTest::mouseClick(picker->UserGrd->viewport(), Qt::LeftButton, {}, r.center());
                }
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(edit->SpeedButton2, Qt::LeftButton);
        QTableWidget *g = edit->DBGridEh1;
        QCOMPARE(g->rowCount(), 1);
        QCOMPARE(g->item(0, 0)->text(), QStringLiteral("1"));
        QCOMPARE(g->item(0, 1)->text(), QStringLiteral("Bob"));
        QCOMPARE(g->item(0, 2)->checkState(), Qt::Unchecked);
        QCOMPARE(g->item(0, 3)->text(), QStringLiteral("bob@plant.example"));
        QCOMPARE(g->item(0, 4)->checkState(), Qt::Unchecked);

        g->setFocus();
        // Space sets the tick 内部, while 手机 is left alone, so the stored values 1 and 0 show that
        // the two columns are not mixed up.
        g->setCurrentCell(0, 2);
        testsupport::pressKey(Qt::Key_Space);
        g->setCurrentCell(0, 3);
        testsupport::typeKeys(QStringLiteral("b@x.example"));
        // Return closes the cell's editor and takes the typed address over into the grid.
        testsupport::pressKey(Qt::Key_Return);
        // The name is not typed over.
        g->setCurrentCell(0, 1);
        testsupport::typeKeys(QStringLiteral("zz"));
        QCOMPARE(g->item(0, 1)->text(), QStringLiteral("Bob"));

        edit->fstrTitle->setText(QStringLiteral("送样"));
        edit->fstrContent->setPlainText(QStringLiteral("明天送样"));
        QTest::mouseClick(edit->AddBtn, Qt::LeftButton);
        // No condition is needed: the one message has one receiver, and the last check makes sure
        // that no second row was written.
        auto r = con.exec(QStringLiteral("select fintOrder, fstrSendUser, fbitInside, fstrEmailAddress, fbitSms "
                                         "from Base_SendUserDetail"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toInt(), 1);
        QCOMPARE(r.value(1).toString(), QStringLiteral("Bob"));
        QCOMPARE(r.value(2).toInt(), 1);
        QCOMPARE(r.value(3).toString(), QStringLiteral("b@x.example"));
        QCOMPARE(r.value(4).toInt(), 0);
        QVERIFY(!r.next());
    }

    void listPicturesAndReload_data() { testsupport::addEngineRows(); }
    // The attachment and bill columns show pictures, not words; a message stored in the detail
    // window opened from the inbox is listed when the window closes.
    void listPicturesAndReload()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Env env(con);
        RegisterMessageWindows();
        ScriptedDialogService dialogs;
        QTemporaryDir dir;
        msg::SendMessage(con, sampleDraft(writeFile(dir, "a.txt", "x")), {101, QStringLiteral("Alice")}, QStringLiteral("PC-1"));
        msg::MessageDraft plain;
        plain.title = QStringLiteral("无附件");
        plain.content = QStringLiteral("正文");
        plain.addReceiver({102, QStringLiteral("Bob")});
        // Sent a day earlier, so that the list, newest first, has the message with attachment and
        // bill in row 0 and this plain one in row 1. The picture checks rely on that order.
        msg::SendMessage(con, plain, {101, QStringLiteral("Alice")}, QStringLiteral("PC-1"),
                         QDateTime::currentDateTime().addDays(-1));
        LoginUserName = QStringLiteral("Bob");
        LoginUserId = QStringLiteral("102");
        LoginDate = QDate::currentDate();
        TUserDefine_SendMsgFrm list;
        list.resize(900, 600);
        QVERIFY(testsupport::activate(&list));
        list.showInbox();
        QCOMPARE(list.MasterQry->recordCount(), 2);
        widgets::GridView *v = list.TopGrd->view();
        // Dark pixels in a cell: a picture drawn there (the cells are otherwise blank).
        auto drawn = [&](int row, const char *field) {
            const QRect cell = v->visualRect(v->model()->index(row, list.TopGrd->columnIndex(list.TopGrd->columnByField(QLatin1String(field)))));
            // The picture is taken one pixel inside the cell, so that a grid line at the edge is
            // not mistaken for a drawing. One pixel darker than gray 100 is enough.
            const QImage img = v->viewport()->grab(cell.adjusted(1, 1, -1, -1)).toImage();
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (qGray(img.pixel(x, y)) < 100)
                        return true;
            return false;
        };
        // Both fields must be blank as text in both rows; the difference between having something
        // and having nothing shows only in the drawn pixels.
        for (const char *field : {"fdbl1", "fdbl2"}) {
            QCOMPARE(cellText(list.TopGrd, 0, field), QString());
            QCOMPARE(cellText(list.TopGrd, 1, field), QString());
            QVERIFY2(drawn(0, field), field);
            QVERIFY2(!drawn(1, field), field);
        }

        // The first click on AddBtn accepts the shown message and leaves the window empty for a
        // new one; the second stores the note typed in between. Hiding the window ends the modal
        // call, and only then can the list load again.
        dialogs.onModal([](QWidget *w) {
            auto *detail = qobject_cast<TUserDefine_MsgDetailFrm *>(w);
            if (!detail || !testsupport::activate(detail))
                return 0;
            QTest::mouseClick(detail->AddBtn, Qt::LeftButton); // the shown message, unchanged
            detail->fstrTitle->setFocus();
            testsupport::typeKeys(QStringLiteral("备忘"));
            detail->fstrContent->setFocus();
            testsupport::typeKeys(QStringLiteral("明天对账"));
            QTest::mouseClick(detail->AddBtn, Qt::LeftButton);
            detail->hide();
            return 0;
        });
        const QRect first = v->visualRect(v->model()->index(0, 0));
        // The double click returns after the detail window has closed. The list must then show 3
        // rows without another showInbox: the two messages received and the note.
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, first.center());
        QCOMPARE(list.MasterQry->recordCount(), 3);
        QStringList titles;
        // All rows are searched by title, so the test does not depend on where the new note is
        // sorted in.
        for (int r = 0; r < list.MasterQry->recordCount(); ++r)
            titles << list.MasterQry->valueAt(r, list.MasterQry->fieldIndex(QStringLiteral("fstrTitle"))).toString();
        QVERIFY(titles.contains(QStringLiteral("备忘")));
    }
};

// The class with its Q_OBJECT is declared in a .cpp, so its meta-object code has to be included
// after it; without that the test slots would not be found.
TAVREL_TEST(MessagesTest);
#include "MessagesTest.moc"
