/*
 * Works the die list and the die card with simulated mouse clicks and key presses, then checks the
 * rows left in Dminfo. Each test takes a scratch database, makes it the common connection, seeds
 * the same customers and dies, and opens the list. Cards and pickers that open modally are worked
 * by handlers given to a ModalDriver before the click that opens them, while messages and
 * questions go to a ScriptedDialogService whose texts are compared afterwards. Values seen inside
 * a handler are mostly kept in locals and checked once the driver has finished. Windows must be
 * gone before the scratch connection is.
 */
#include "masterdata/BaseData_KnifeModel.h"
#include "masterdata/BaseData_KnifeModel_Rules.h"
#include "masterdata/MasterDataWindows.h"

#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/FormatSelFrm.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridView.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;

namespace {
// Lends the scratch connection to the windows for one scope. Declare it after the scratch
// database: locals are destroyed in reverse order, so the shared pointer is cleared while the
// connection still exists.
struct UseConnection
{
    explicit UseConnection(db::Connection &c) { SetCommonConnection(&c); }
    ~UseConnection() { SetCommonConnection(nullptr); }
};

// The expected lists and the proposed number in the tests follow from exactly these rows, so
// adding a die or changing a size here changes what the tests must expect.
void seed(db::Connection &con)
{
    con.execute(QStringLiteral("insert into customersort (CustomerSortID, CustomerSortName, CustomerSortDh) values "
                               "('0001', '直接客户', 'KH')"));
    con.execute(QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerParentID, fstrCustomerName, fstr7) values "
                               "('KH0012', '0001', '华彩包装', '客户'), ('KH0020', '0001', '绿源茶业', '客户')"));
    // The one die with a stored drawing. Its number has a suffix after the serial 0009, and its
    // bytes are read back later to show that work on another die leaves them alone.
    con.execute(QStringLiteral("insert into Dminfo (Dmid, fstrType, fstrGA, fstr1, fstrlength, fstrMemo, fstrwidth, fImgAttach) "
                               "values ('KH0012-0009-2', '刀版', '华彩包装', 'KH0012', '300*200', '复制', 'a.ai', :b)"),
                {{QStringLiteral("b"), QByteArray("drawing-a")}});
    // X-1 has another type, yet its size 300*300 and its category would match the filters, so it
    // shows whether the type condition is kept. KH0012-0300 holds the highest serial of its
    // customer.
    con.execute(QStringLiteral("insert into Dminfo (Dmid, fstrType, fstrGA, fstr1, fstrlength) values "
                               "('KH0012-0300', '刀版', '华彩包装', 'KH0012', '120*80'), "
                               "('KH0020-0001', '刀版', '绿源茶业', 'KH0020', '250*300'), "
                               "('X-1', '其它', '华彩包装', '', '300*300')"));
}

// Clicks the button inside the edit, as a person clicks the arrow or ellipsis at its right.
void clickEditButton(QLineEdit *edit)
{
    // The last tool button in child order is the one clicked. A failing QVERIFY returns from this
    // helper alone, so the calling test carries on to its own checks.
    const QList<QToolButton *> buttons = edit->findChildren<QToolButton *>();
    QVERIFY(!buttons.isEmpty());
    QTest::mouseClick(buttons.last(), Qt::LeftButton);
}

// Replaces the text key by key, so whatever reacts to typing runs as it would for a user. The old
// text is deleted first, which takes the edit through an empty state before the new characters
// arrive.
void typeInto(QLineEdit *edit, const QString &text)
{
    // Four pixels from the left edge keeps the click away from the buttons at the right, which
    // would open a list or picker.
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(4, edit->height() / 2));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

void click(QWidget *w, const char *name)
{
    auto *b = w->findChild<QPushButton *>(QLatin1String(name));
    QVERIFY2(b, name);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Moves the data set's current row and leaves it on the last record, so a caller that needs a
// certain row must locate it afterwards. Sorting makes the comparison independent of the list's
// order.
QStringList numbers(db::DataSet *d)
{
    QStringList out;
    for (int i = 0; i < d->recordCount(); ++i) {
        d->moveTo(i);
        out << d->value(QStringLiteral("Dmid")).toString();
    }
    out.sort();
    return out;
}

// An empty map means no row has that number, which is how a renamed die is shown to have left its
// old one. Keys are lower-cased because PostgreSQL folds unquoted column names and SQLite keeps
// the declared spelling.
QVariantMap die(db::Connection &con, const QString &dmid)
{
    auto r = con.exec(QStringLiteral("select * from Dminfo where Dmid = :d"), {{QStringLiteral("d"), dmid}});
    QVariantMap m;
    if (r.next())
        for (const QString &name : r.record().names())
            m.insert(name.toLower(), r.value(name));
    return m;
}

// Empty bytes still create a file, of length zero, as the drawings test needs. The file is closed
// when f goes out of scope, so its content is complete before the card reads it.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}
} // namespace

class DieWindowsTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Pickers keep their instance: each engine's row gets its own on its own database.
        ClearWindowRegistry();
        // Must follow the clearing, which would otherwise remove the new entries as well.
        RegisterMasterDataWindows();
        LoginUserId = QStringLiteral("7");
        IsSuperUser = true;
        OptionList.insert(QStringLiteral("YbszCbm28"), QStringLiteral("0"));
    }
    void cleanup() { ResetLoginContext(); }

    // The list holds the dies without their drawings; the size box narrows by size, a category
    // chosen afterwards by category and by the size box's text in the number.
    void listFilters_data() { testsupport::addEngineRows(); }
    void listFilters()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        seed(sdb.con());
        ScriptedDialogService dlg;
        QPointer<TBaseData_KnifeModel_ListFrm> list = new TBaseData_KnifeModel_ListFrm;
        list->show();
        QVERIFY(testsupport::activate(list));
        QCOMPARE(BaseData_KnifeModel_ListFrm, list.data());
        db::DataSet *d = list->DmInfoQry;
        QVERIFY(!d->findField(QStringLiteral("fImgAttach")));
        // Without a filter the list also holds X-1, which is of another type; the filters below
        // drop it.
        QCOMPARE(numbers(d), (QStringList{"KH0012-0009-2", "KH0012-0300", "KH0020-0001", "X-1"}));
        // Refreshing reads no drawings either.
        QTest::mouseClick(list->sbtn_refresh, Qt::LeftButton);
        QCOMPARE(d->recordCount(), 4);
        QVERIFY(!d->findField(QStringLiteral("fImgAttach")));
        // The filters keep the dies.
        typeInto(list->SizeEdt, QStringLiteral("300"));
        // "300" occurs in 300*200 and 250*300 but not in 120*80. X-1 with 300*300 is left out for
        // its type.
        QCOMPARE(numbers(d), (QStringList{"KH0012-0009-2", "KH0020-0001"}));
        clickEditButton(list->ClassEdt);
        QVERIFY(list->ListGrd->isVisible());
        db::DataSet *classes = list->ListGrd->dataSet();
        // Four die rows share two category names, and each name is offered once.
        QCOMPARE(classes->recordCount(), 2);
        QVERIFY(classes->locate(QStringLiteral("fstrGA"), QStringLiteral("华彩包装")));
        QVERIFY(testsupport::clickCell(list->ListGrd, classes->currentRow(), QStringLiteral("fstrGA")));
        QCOMPARE(list->ClassEdt->text(), QStringLiteral("华彩包装"));
        // The size box still holds "300", now looked for in the number: KH0012-0300 contains it,
        // while KH0012-0009-2 does not, although its size is 300*200.
        QCOMPARE(numbers(d), QStringList{"KH0012-0300"});
        // Like characters are taken as typed.
        typeInto(list->SizeEdt, QStringLiteral("_"));
        // As a like pattern "_" matches any one character and would bring rows back. No seeded
        // size or number contains an underscore, so a literal search finds nothing.
        QVERIFY(numbers(d).isEmpty());
        list->close();
        // The window may be deleted only when the event loop runs again, hence the retrying check.
        // The global pointer has to be cleared with it.
        QTRY_VERIFY(list.isNull());
        QVERIFY(!BaseData_KnifeModel_ListFrm);
    }

    // Per-customer numbering: the customer picked on the card names the category and gives the
    // next number after the highest serial, a suffix ignored; the new row is a die in "副".
    void perCustomerNumber_data() { testsupport::addEngineRows(); }
    void perCustomerNumber()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        seed(sdb.con());
        // Replaces the "0" set in init(), so this test runs with numbering per customer.
        OptionList.insert(QStringLiteral("YbszCbm28"), QStringLiteral("-1"));
        ScriptedDialogService dlg;
        dlg.allowRealModalShows(true);
        QPointer<TBaseData_KnifeModel_ListFrm> list = new TBaseData_KnifeModel_ListFrm;
        list->show();
        QVERIFY(testsupport::activate(list));
        QString proposed, productRefusal;
        ModalDriver driver;
        // Both handlers are registered before the click on the new button, since that click opens
        // the card modally and does not return while the card is open.
        driver.whenShown(QStringLiteral("BaseData_knifemodel_DocuFrm"), [&](QWidget *w) {
            auto *card = static_cast<TBaseData_knifemodel_DocuFrm *>(w);
            // The printed item needs the customer first.
            clickEditButton(card->ProductEdt);
            // value(0) yields an empty string when no message came, so a missing refusal fails the
            // comparison below instead of reading past the list.
            productRefusal = dlg.texts(Kind::Message).value(0);
            // Opens the customer picker from within this handler. The second handler answers it,
            // and the number is already proposed when the click returns.
            clickEditButton(card->ClassEdt);
            proposed = card->DmidEdt->text();
            typeInto(card->SizeEdt, QStringLiteral("400*300"));
            click(card, "SaveBtn");
            click(card, "BtnOk");
        });
        driver.whenShown(QStringLiteral("TChoice_CustomerFrm"), [](QWidget *w) {
            auto *picker = static_cast<TVazozodarir_FormatSelFrm *>(w);
            QVERIFY2(picker->dataSet()->locate(QStringLiteral("fstrCustomerID"), QStringLiteral("KH0012")),
                     qPrintable(QString::number(picker->dataSet()->recordCount())));
            click(w, "BtnOk");
        });
        QTest::mouseClick(list->sbtn_new, Qt::LeftButton);
        QTRY_VERIFY2(driver.finished(), driver.report().constData());
        QCOMPARE(productRefusal, QStringLiteral("请选择客户"));
        // The serials under KH0012 are 0009, its suffix -2 ignored, and 0300; 300 + 1 gives 0301.
        QCOMPARE(proposed, QStringLiteral("KH0012-0301"));
        const QVariantMap r = die(sdb.con(), QStringLiteral("KH0012-0301"));
        QCOMPARE(r.value("fstrga").toString(), QStringLiteral("华彩包装"));
        QCOMPARE(r.value("fstr1").toString(), QStringLiteral("KH0012"));
        QCOMPARE(r.value("fstrtype").toString(), QStringLiteral("刀版"));
        QCOMPARE(r.value("fstr2").toString(), QStringLiteral("副"));
        QCOMPARE(r.value("fstrlength").toString(), QStringLiteral("400*300"));
        // QPointer does not own the window, so it is deleted here, while the connection it uses is
        // still set.
        delete list.data();
    }

    // Upload, replace question, empty file, download; a number already used is refused.
    void drawings_data() { testsupport::addEngineRows(); }
    void drawings()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        seed(sdb.con());
        QTemporaryDir dir;
        QString chosen;
        QString saveProposed;
        const QString saved = dir.filePath(QStringLiteral("out.ai"));
        // The choosers take the place of the file dialogs. They capture by reference, so the
        // handler can name another file in chosen before each click.
        TBaseData_knifemodel_DocuFrm::SetOpenFileChooser([&](QWidget *, const QString &) { return chosen; });
        TBaseData_knifemodel_DocuFrm::SetSaveFileChooser([&](QWidget *, const QString &p) {
            saveProposed = p;
            return saved;
        });
        ScriptedDialogService dlg;
        dlg.allowRealModalShows(true);
        QPointer<TBaseData_KnifeModel_ListFrm> list = new TBaseData_KnifeModel_ListFrm;
        list->show();
        QVERIFY(testsupport::activate(list));
        // Starts as true so that the check below fails if the handler did not run.
        bool downloadWithoutFile = true;
        ModalDriver driver;
        driver.whenShown(QStringLiteral("BaseData_knifemodel_DocuFrm"), [&](QWidget *w) {
            auto *card = static_cast<TBaseData_knifemodel_DocuFrm *>(w);
            downloadWithoutFile = card->DownBtn->isEnabled();
            chosen = writeFile(dir, QStringLiteral("新刀模.ai"), QByteArray("drawing-b"));
            // KH0012-0300 has no drawing yet, so this upload asks nothing; the two questions
            // compared below belong to the two later uploads.
            clickEditButton(card->FileEdt);
            QVERIFY(card->DownBtn->isEnabled());
            QTest::mouseClick(card->DownBtn, Qt::LeftButton);
            // A stored drawing is replaced only after the question.
            dlg.answerYesNo(false);
            chosen = writeFile(dir, QStringLiteral("空.ai"), QByteArray());
            // The answer is scripted before the click because the question comes up during it.
            // After "no" the same file is offered again with "yes".
            clickEditButton(card->FileEdt);
            dlg.answerYesNo(true);
            clickEditButton(card->FileEdt);
            // A number another die carries.
            typeInto(card->DmidEdt, QStringLiteral("KH0020-0001"));
            // The refusal must leave the card open, because the next number is typed into the same
            // card.
            click(card, "SaveBtn");
            typeInto(card->DmidEdt, QStringLiteral("KH0012-0301"));
            click(card, "SaveBtn");
            click(card, "BtnOk");
        });
        QVERIFY(list->DmInfoQry->locate(QStringLiteral("Dmid"), QStringLiteral("KH0012-0300")));
        widgets::GridView *v = list->DBGridEh1->view();
        // Makes Dmid the current column, which the index below uses to find the cell to
        // double-click.
        QVERIFY(testsupport::clickCell(list->DBGridEh1, list->DmInfoQry->currentRow(), QStringLiteral("Dmid")));
        const QModelIndex idx = v->model()->index(list->DmInfoQry->currentRow(), list->DBGridEh1->currentColumn());
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, v->visualRect(idx).center());
        QTRY_VERIFY2(driver.finished(), driver.report().constData());
        QVERIFY(!downloadWithoutFile);
        QCOMPARE(saveProposed, QStringLiteral("新刀模.ai"));
        QFile out(saved);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll(), QByteArray("drawing-b"));
        QCOMPARE(dlg.texts(Kind::YesNo),
                 (QStringList{"是否上传新的刀模资料文件，原资料会被覆盖？", "是否上传新的刀模资料文件，原资料会被覆盖？"}));
        QCOMPARE(dlg.texts(Kind::Message), QStringList{GetDuplicateMsg(QStringLiteral("刀模编号"))});
        // Saving under the new number must rename the row, not leave a second copy under the old
        // one.
        QVERIFY(die(sdb.con(), QStringLiteral("KH0012-0300")).isEmpty());
        const QVariantMap r = die(sdb.con(), QStringLiteral("KH0012-0301"));
        QCOMPARE(r.value("fstrwidth").toString(), QStringLiteral("空.ai"));
        // A null and a zero-length value both count as the empty drawing, while the file's name is
        // stored all the same.
        QVERIFY(r.value("fimgattach").isNull() || r.value("fimgattach").toByteArray().isEmpty());
        // The other die's drawing is untouched.
        QCOMPARE(die(sdb.con(), QStringLiteral("KH0012-0009-2")).value("fimgattach").toByteArray(), QByteArray("drawing-a"));
        delete list.data();
    }
};

TAVREL_TEST(DieWindowsTest);
#include "DieWindowsTest.moc"
