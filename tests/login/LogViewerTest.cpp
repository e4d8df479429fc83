/*
 * Runs the log form and the log writer against scratch databases and checks what ends up in the
 * grid, the combo boxes and the UCLog table. Both form tests take a day from today(), load the
 * same five rows with fill(), hand the connection to a TQuvUserControl and build the form on it,
 * so the expected lists all follow from fill(). The last two tests need no form: one reads back
 * what WriteLogEntry() stored, the other checks how a stored moment is turned into display text.
 */
#include "login/LogForm.h"
#include "login/QuvUserControl.h"
#include "login/UserAdmin.h"
#include "platform/data/Connection.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;

namespace {
// The rows of "this year" are written at the first seconds of today, so they lie between the
// first day of the year and the moment the viewer is made on any day the test runs.
QDate today()
{
    // In the first seconds of a day those moments would still be ahead.
    while (QTime::currentTime() < QTime(0, 0, 5))
        QTest::qWait(200);
    // From 00:00:05 on, the newest row that fill() writes, at 00:00:03, is in the past.
    return QDate::currentDate();
}

void addLog(db::Connection &con, int user, const QString &computer, const QString &msg, const QDateTime &at,
            const QVariant &level = {})
{
    con.execute(QStringLiteral("insert into UCLog (IdUser, ComputerName, MSG, Data, Level) values (:u, :c, :m, :d, :l)"),
                {{QStringLiteral("u"), user}, {QStringLiteral("c"), computer}, {QStringLiteral("m"), msg},
                 {QStringLiteral("d"), LogMoment(at)}, {QStringLiteral("l"), level}});
}

// Needs an item in each cell of the column, even for an empty text, because item() returns null
// for a cell that was never set.
QStringList column(const QTableWidget *g, int c)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->item(r, c)->text();
    return out;
}

// Two users (one deleted later), three workstations; rows of this year and one of last year.
void fill(db::Connection &con, const QDate &day)
{
    // The third entry has type 'P' and must stay out of the user list.
    con.execute(QStringLiteral("insert into UserTable (IdUser, UserName, LoginName, RoleOrUser) values (1, '张三', 'zs', 'U'), "
                               "(2, '李四', 'ls', 'U'), (3, '角色', null, 'P')"));
    // One second between rows makes the order by moment unambiguous. On 1 January the first row
    // falls exactly on the start of the default range, so that bound has to be inclusive.
    const QDateTime first(day, QTime(0, 0, 0));
    addLog(con, 1, QStringLiteral("PC-1"), QStringLiteral("删除送货单CKD0001"), first, 1);
    addLog(con, 2, QStringLiteral("PC-2"), QStringLiteral("打印销售订单"), first.addSecs(1));
    addLog(con, 1, QStringLiteral("PC-2"), QStringLiteral("导出客户列表"), first.addSecs(2), 0);
    addLog(con, 9, QStringLiteral("PC-3"), QStringLiteral("删除物料"), first.addSecs(3)); // user deleted
    // The last second before the default range begins, and of user 1, so only the date can keep it
    // out.
    addLog(con, 1, QStringLiteral("PC-1"), QStringLiteral("去年的删除"), QDateTime(QDate(day.year() - 1, 12, 31), QTime(23, 59, 59)));
}
} // namespace

// A slot named with _data supplies the rows for the test of the same name, which runs once per
// row. As the class is declared in a .cpp, its moc output has to be included at the end.
class LogViewerTest : public QObject
{
    Q_OBJECT
private slots:
    void listAndFilter_data() { testsupport::addEngineRows(); }
    void listAndFilter()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        const QDate day = today();
        fill(sdb.con(), day);
        TQuvUserControl uc;
        uc.Connection = &sdb.con();
        auto *f = new TLogForm(uc);
        f->refresh();
        QCOMPARE(f->windowTitle(), QStringLiteral("日志管理"));
        QCOMPARE(f->data1->date(), QDate(day.year(), 1, 1));
        QCOMPARE(f->data2->date(), QDate::currentDate());
        // Users only, by name, behind "所有用户"; the workstations of the log.
        QCOMPARE(f->ComboUsuario->count(), 3);
        QCOMPARE(f->ComboUsuario->itemText(0), QStringLiteral("所有用户"));
        QCOMPARE(f->userIds().first(), 0);
        QCOMPARE(f->ComboBox1->itemText(0), QStringLiteral("所有计算机"));
        // The first entry plus PC-1, PC-2 and PC-3, each once although PC-1 and PC-2 have several
        // rows.
        QCOMPARE(f->ComboBox1->count(), 4);
        // This year's rows, newest first; a deleted user's row with an empty name.
        QCOMPARE(column(f->DBGrid1, 1), (QStringList{"删除物料", "导出客户列表", "打印销售订单", "删除送货单CKD0001"}));
        QCOMPARE(column(f->DBGrid1, 2), (QStringList{"", "张三", "李四", "张三"}));
        QCOMPARE(f->DBGrid1->item(3, 3)->text(), day.toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
        // The level sits in the user role of the first column: 0 for the export row, 1 for the
        // midnight row.
        QCOMPARE(f->DBGrid1->item(1, 0)->data(Qt::UserRole).toInt(), 0);
        QCOMPARE(f->DBGrid1->item(3, 0)->data(Qt::UserRole).toInt(), 1);
        QVERIFY(!f->btfiltro->isEnabled());

        // User, workstation (trimmed) and text anywhere in the message.
        f->ComboUsuario->setCurrentIndex(f->ComboUsuario->findText(QStringLiteral("张三")));
        QVERIFY(f->btfiltro->isEnabled());
        // Applying the filter disables the button until a criterion changes again. click() does
        // nothing on a disabled button, so each later click needs a change before it.
        f->btfiltro->click();
        QVERIFY(!f->btfiltro->isEnabled());
        QCOMPARE(column(f->DBGrid1, 1), (QStringList{"导出客户列表", "删除送货单CKD0001"}));
        // The user stays selected, so the criteria combine: of the two rows of 张三, only one is
        // from PC-1.
        f->ComboBox1->setCurrentIndex(f->ComboBox1->findText(QStringLiteral("PC-1")));
        f->btfiltro->click();
        QCOMPARE(column(f->DBGrid1, 1), (QStringList{"删除送货单CKD0001"}));
        f->ComboUsuario->setCurrentIndex(0);
        f->ComboBox1->setCurrentIndex(0);
        f->DBEditEh1->setText(QStringLiteral(" 删除 "));
        f->btfiltro->click();
        QCOMPARE(column(f->DBGrid1, 1), (QStringList{"删除物料", "删除送货单CKD0001"}));
        // A quote in the text is a plain character.
        f->DBEditEh1->setText(QStringLiteral("x' or '1'='1"));
        f->btfiltro->click();
        QCOMPARE(f->DBGrid1->rowCount(), 0);
        // Last year's row comes with the range.
        f->DBEditEh1->clear();
        // The range now starts before 31 December, which adds the fifth row to the four of this
        // year.
        f->data1->setDate(QDate(day.year() - 1, 12, 1));
        f->btfiltro->click();
        QCOMPARE(f->DBGrid1->rowCount(), 5);
        delete f;
    }

    void deleteRange_data() { testsupport::addEngineRows(); }
    void deleteRange()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        const QDate day = today();
        fill(sdb.con(), day);
        TQuvUserControl uc;
        uc.Connection = &sdb.con();
        auto *f = new TLogForm(uc);
        f->refresh();
        ScriptedDialogService dialogs;
        // The answer is set before the click, which asks the question; after a no, all four rows
        // remain.
        dialogs.answerYesNo(false);
        f->btexclui->click();
        QCOMPARE(f->DBGrid1->rowCount(), 4);
        // The workstation and message do not narrow the delete; the user does.
        f->ComboUsuario->setCurrentIndex(f->ComboUsuario->findText(QStringLiteral("张三")));
        f->ComboBox1->setCurrentIndex(f->ComboBox1->findText(QStringLiteral("PC-1")));
        f->DBEditEh1->setText(QStringLiteral("导出"));
        dialogs.answerYesNo(true);
        f->btexclui->click();
        QCOMPARE(dialogs.texts(Kind::YesNo), (QStringList{"您确认删除日志吗?！", "您确认删除日志吗?！"}));
        auto q = sdb.con().exec(QStringLiteral("select MSG from UCLog order by Data"));
        QStringList left;
        while (q.next())
            left << q.value(0).toString();
        // Both rows of 张三 from this year are gone, though neither matches PC-1 and 导出 together.
        // His row of last year survives because it lies outside the range.
        QCOMPARE(left, (QStringList{"去年的删除", "打印销售订单", "删除物料"}));
        // The two remaining rows belong to others, so the grid is no longer narrowed by the user,
        // workstation and text set above; with them it would be empty.
        QCOMPARE(f->DBGrid1->rowCount(), 2);
        delete f;
    }

    void writeLogEntry()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        TQuvUserControl uc;
        uc.Connection = &sdb.con();
        uc.CurrentUser.IdUser = 4;
        // A moment stored in whole seconds can lie just before the clock reading: 10:00:00.700
        // becomes 10:00:00. The extra second allows for that.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        // The message is cut to 250 characters, counted as characters and not as encoded bytes.
        uc.WriteLogEntry(QString(300, u'删'), QStringLiteral("PC-9"), 2);
        // With LogActive off the next call must store nothing, which the final next() confirms.
        uc.LogActive = false;
        uc.WriteLogEntry(QStringLiteral("not written"), QStringLiteral("PC-9"), 0);
        auto q = sdb.con().exec(QStringLiteral("select IdUser, MSG, Data, Level, ComputerName from UCLog"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 4);
        QCOMPARE(q.value(1).toString(), QString(250, u'删'));
        const QDateTime at = ParseLogMoment(q.value(2).toString());
        QVERIFY(at.isValid() && at >= before && at <= QDateTime::currentDateTime());
        QCOMPARE(q.value(3).toInt(), 2);
        QCOMPARE(q.value(4).toString(), QStringLiteral("PC-9"));
        QVERIFY(!q.next());
    }

    void momentText_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("shown");
        // Fourteen digits, year to second, are reformatted; the texts below must come back
        // unchanged.
        QTest::newRow("moment") << "20260304050607" << "2026-03-04 05:06:07";
        QTest::newRow("too short") << "2026030405" << "2026030405";
        // Exactly 14 characters long, so a check of the length alone would let it through.
        QTest::newRow("not digits") << "2026-03-04 05:" << "2026-03-04 05:";
        // Right length and all digits, but 31 February is no date.
        QTest::newRow("no such day") << "20260231000000" << "20260231000000";
        QTest::newRow("empty") << "" << "";
    }
    void momentText()
    {
        QFETCH(QString, data);
        QFETCH(QString, shown);
        QCOMPARE(TLogForm::momentText(data), shown);
    }
};

TAVREL_TEST(LogViewerTest);
#include "LogViewerTest.moc"
