// Output statistics: which summary the conditions open, the server's sums over a small fixture
// (conditions filtering, both days of the range whole), and the dialog, summary and drill as a
// person works them.
#include "core/LoginContext.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbDateEdit.h"
#include "production/Manu_OutputLists_ListUnt.h"
#include "production/Manu_OutputStatistics_DocuUnt.h"
#include "production/Manu_OutputStatistics_Rules.h"
#include "tests/core/DocFixture.h"
#include "tests/production/ListsFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;
using outstat::Grouping;

// Opens a migrated scratch database and declares con, session and dlg in the calling slot, where
// they live until it ends. QSKIP and QVERIFY2 return from the enclosing function, so use this
// directly in a void slot. sdb is declared first and so destroyed last, after the session that
// uses its connection.
#define PG_ENV                                                                                                         \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                                               \
    QVERIFY2(sdb.ok(), qPrintable(sdb.error()));                                                                       \
    db::Connection &con = sdb.con();                                                                                   \
    docfixture::Session session(con);                                                                                  \
    ScriptedDialogService dlg

namespace {
QString u8(const char *s) { return QString::fromUtf8(s); }
const QDate kStart(2026, 3, 1), kEnd(2026, 3, 31);

// Output rows: worker, machine, process, when, quantity (total = 2 × quantity, wage = quantity / 10).
void addOutput(db::Connection &con)
{
    // The first two rows sit on the edges of the range, 1 March 00:00 and 31 March 23:59, and must
    // count. The last two lie just outside, one minute before it and at the midnight after it.
    // Their quantity of 1000 makes a wrongly included row obvious in any sum.
    const struct
    {
        const char *worker, *machine, *process;
        QDateTime at;
        double qty;
    } rows[] = {{"张三", "海德堡1", "印刷", QDateTime(kStart, QTime(0, 0)), 100},
                {"张三", "海德堡2", "覆膜", QDateTime(kEnd, QTime(23, 59)), 200},
                {"李四", "海德堡1", "印刷", QDateTime(QDate(2026, 3, 15), QTime(8, 0)), 300},
                {"李四", "海德堡1", "覆膜", QDateTime(kStart.addDays(-1), QTime(23, 59)), 1000},
                {"张三", "海德堡1", "印刷", QDateTime(kEnd.addDays(1), QTime(0, 0)), 1000}};
    // Numbers follow the table order from W1, so the drill's expected W1 and W2 are the first two
    // rows. Inserting a row above them would shift those keys.
    int n = 0;
    for (const auto &r : rows)
        con.execute(QStringLiteral("insert into WorkerQty (wwd, FstrTeamID, fstrWorkerName, Fstr4, Fstrgx, fdatWorkdate, "
                                   "Fdblproductqty, Fdblqty, Fdblwage) values (:w, 'G1', :n, :m, :p, :at, :t, :q, :wage)"),
                    {{QStringLiteral("w"), QStringLiteral("W%1").arg(++n)}, {QStringLiteral("n"), u8(r.worker)},
                     {QStringLiteral("m"), u8(r.machine)}, {QStringLiteral("p"), u8(r.process)}, {QStringLiteral("at"), r.at},
                     {QStringLiteral("t"), r.qty * 2}, {QStringLiteral("q"), r.qty}, {QStringLiteral("wage"), r.qty / 10}});
}

// "group:total/reported/wage" per summary line.
QStringList lines(db::DataSet &ds, const QString &field)
{
    QStringList out;
    // Walks the data set itself, so its current row has moved when this returns. isEmpty() is
    // tested before the body, so an empty set gives an empty list whatever first() returns.
    for (bool more = ds.first(); more && !ds.isEmpty(); more = ds.next())
        out << QStringLiteral("%1:%2/%3/%4")
                   .arg(ds.value(field).toString())
                   .arg(ds.value(QStringLiteral("Fdblproductqty")).toDouble())
                   .arg(ds.value(QStringLiteral("Fdblqty")).toDouble())
                   .arg(ds.value(QStringLiteral("Fdblwage")).toDouble());
    return out;
}
} // namespace

// The grouping cases are plain function calls and run anywhere; the summary and dialog slots need
// PostgreSQL and are skipped without it.
class OutputStatisticsTest : public QObject
{
    Q_OBJECT
private slots:
    void grouping_data()
    {
        QTest::addColumn<QString>("worker");
        QTest::addColumn<QString>("machine");
        QTest::addColumn<QString>("process");
        QTest::addColumn<int>("grouping");
        // With no condition the summary falls back to employees. Otherwise the first one filled
        // decides, in the order employee, machine, process.
        QTest::newRow("none") << "" << "" << "" << int(Grouping::Employee);
        QTest::newRow("process only") << "" << "" << "印刷" << int(Grouping::Process);
        QTest::newRow("machine and process") << "" << "海德堡1" << "印刷" << int(Grouping::Machine);
        QTest::newRow("employee and machine") << "张三" << "海德堡1" << "" << int(Grouping::Employee);
        // An employee of blanks only counts as not given, so the process decides.
        QTest::newRow("blank employee") << "  " << "" << "覆膜" << int(Grouping::Process);
    }
    void grouping()
    {
        QFETCH(QString, worker);
        QFETCH(QString, machine);
        QFETCH(QString, process);
        QTEST(int(outstat::ChooseGrouping(worker, machine, process)), "grouping");
    }

    void summary_data()
    {
        QTest::addColumn<QString>("worker");
        QTest::addColumn<QString>("machine");
        QTest::addColumn<QString>("process");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("expected");
        // 张三 has 100 + 200 = 300 reported, so total 600 and wage 30. 李四 reaches the same figures
        // with the single row of 300.
        QTest::newRow("all by employee") << "" << "" << "" << "fstrWorkerName"
                                         << QStringList{u8("张三:600/300/30"), u8("李四:600/300/30")};
        // The machine does not choose the grouping here but still filters: 张三's 200 on 海德堡2 drops
        // out and 100 remains.
        QTest::newRow("employee and machine") << "张三" << "海德堡1" << "" << "fstrWorkerName" << QStringList{u8("张三:200/100/10")};
        // 100 of 张三 and 300 of 李四 make 400 reported, 800 total and 40 wage.
        QTest::newRow("by machine") << "" << "海德堡1" << "" << "fstr4" << QStringList{u8("海德堡1:800/400/40")};
        // Only the row of 200 is left; 李四's 覆膜 row falls on the day before the range.
        QTest::newRow("by process") << "" << "" << "覆膜" << "Fstrgx" << QStringList{u8("覆膜:400/200/20")};
        QTest::newRow("nothing matches") << "王五" << "" << "" << "fstrWorkerName" << QStringList{};
    }
    // One line per value of the grouping column; rows on the first and the last day count.
    void summary()
    {
        QFETCH(QString, worker);
        QFETCH(QString, machine);
        QFETCH(QString, process);
        QFETCH(QString, field);
        PG_ENV;
        addOutput(con);
        const outstat::Statement s = outstat::SummaryStatement(worker, machine, process, kStart, kEnd);
        db::Query q(&con, s.sql);
        for (auto it = s.params.cbegin(); it != s.params.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.open();
        QStringList got = lines(q, field);
        // Both lists are sorted because the order of the summary lines is not part of this check.
        got.sort();
        QFETCH(QStringList, expected);
        expected.sort();
        QCOMPARE(got, expected);
    }

    // The dialog: the employee from its drop-down (typing is dropped), confirm opens the summary by
    // employee; a double click lists that employee's rows of the range, of every machine.
    void dialogSummaryAndDrill()
    {
        PG_ENV;
        addOutput(con);
        // Set the session's period before the dialog is created: its start date is expected to
        // come from here.
        PeriodStartDate = kStart;
        PeriodEndDate = kEnd;
        auto *dialog = new TManu_OutputStatistics_DocuFrm;
        dialog->show();
        QVERIFY(testsupport::activate(dialog));
        QCOMPARE(dialog->StartDtp->date(), kStart);
        dialog->CidEdt->setFocus();
        testsupport::typeKeys(u8("王"));
        QCOMPARE(dialog->CidEdt->text(), QString());
        QTest::mouseClick(dialog->CidBtn, Qt::LeftButton);
        QVERIFY(dialog->ListGrd->isVisible());
        QVERIFY(testsupport::clickCell(dialog->ListGrd, 0, QStringLiteral("fstrWorkerName")));
        QCOMPARE(dialog->CidEdt->text(), u8("张三"));
        QVERIFY(!dialog->ListGrd->isVisible());
        // The same ListGrd now offers machines instead of employees; row 1 is 海德堡2.
        QTest::mouseClick(dialog->MachineBtn, Qt::LeftButton);
        QVERIFY(testsupport::clickCell(dialog->ListGrd, 1, QStringLiteral("fstr4")));
        QCOMPARE(dialog->DBEditEh2->text(), u8("海德堡2"));

        // The modal handlers only collect values here, and the comparisons follow once the click
        // has returned. QCOMPARE returns without a value on failure, which a lambda returning int
        // does not allow.
        QString caption;
        QSize summarySize;
        QStringList summaryLines, drillRows;
        ScriptedDialogService &d = dlg;
        // Register the handler before the click on confirm, since the summary runs as a modal
        // window inside that click. If another window turns up, the handler leaves the variables
        // empty and the comparisons below fail.
        dlg.onModal([&](QWidget *w) {
            auto *s = qobject_cast<TManu_OutputStatistics_collectFrm *>(w);
            if (!s)
                return 0;
            s->show();
            testsupport::activate(s);
            caption = s->windowTitle();
            summarySize = s->size();
            summaryLines = lines(*s->listQuery(), QStringLiteral("fstrWorkerName"));
            // The drill's handler is registered while the summary is still open, before the double
            // click that needs it.
            d.onModal([&](QWidget *r) {
                auto *rows = qobject_cast<TManu_OutputStatistics_ListRepFrm *>(r);
                if (!rows)
                    return 0;
                rows->show();
                drillRows = listsfixture::keys(*rows->listQuery(), QStringLiteral("wwd"));
                rows->close();
                return 0;
            });
            listsfixture::doubleClickCell(s->DBGridEh1, 0, QStringLiteral("fstrWorkerName"));
            s->close();
            return 0;
        });
        QTest::mouseClick(dialog->ConfirmBtn, Qt::LeftButton);
        QCOMPARE(caption, u8("按职员统计的产量统计"));
        QCOMPARE(summarySize, QSize(480, 310));
        // Both conditions apply to the summary: 张三 on 海德堡2 has only the row of 200, hence
        // 400/200/20.
        QCOMPARE(summaryLines, QStringList{u8("张三:400/200/20")});
        drillRows.sort();
        // W1 was made on 海德堡1, so its presence shows that the drill keeps the employee and the
        // range but drops the machine chosen in the dialog.
        QCOMPARE(drillRows, (QStringList{QStringLiteral("W1"), QStringLiteral("W2")}));
        dialog->close();
    }
};

TAVREL_TEST(OutputStatisticsTest);
#include "OutputStatisticsTest.moc"
