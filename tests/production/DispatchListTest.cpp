// The dispatch list (full edition) opened as a person opens it: the default window, the radio
// buttons (each drops the tree's filter first), today's and the last ten days' plans half-open by
// day, completion once the line's process row is reported in full through output reports, with
// the first and last report days as the actual start and finish; the completion rule of the
// dispatch line view as a case table.
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "production/Manu_Dispatching_ListUnt.h"
#include "production/Manu_QualityReport2_Rules.h"
#include "production/ProduceFilterTree.h"
#include "production/ProductionWindows.h"
#include "tests/production/DispatchFixture.h"
#include "tests/production/ListsFixture.h"
#include "tests/production/OutProcessFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using testsupport::ScratchDb;
using namespace listsfixture;

namespace {
// One line of a note to be written. Leaving out stored means no completion mark, so the view has
// to work the state out itself.
struct DispatchLine
{
    QString key;     // the process row
    QString process; // fstr4
    QString worker;
    QString stored = {}; // fstrIsSel
};

// Writes a finished note directly, without the form or SP_CALC_SWK, so the process rows it names
// do not get their dispatched mark from it. The master's process and machine are fixed whatever
// the lines say, and each line belongs to ticket T1 and part "盒身".
void note(db::Connection &con, const QString &swk, const QDateTime &at, bool audited, const QList<DispatchLine> &lines)
{
    con.execute(QStringLiteral("insert into Scgl_SendWorkerMaster (SWK, fstrGxName, fstrWorkerCenter, fbitIsCheck, fdatMakeDate, "
                               "fstrMakePerson) values (:no, '模切', '模切机一号', :c, :d, 'admin')"),
                {{QStringLiteral("no"), swk}, {QStringLiteral("c"), audited ? 1 : 0}, {QStringLiteral("d"), at}});
    // Lines are numbered from 1, which is the number after the slash in the expected keys. They go
    // in by the audit road since the master above may already be audited. An empty key is stored
    // as null, leaving the line without a process row to measure its completion by.
    for (int i = 0; i < lines.size(); ++i)
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into Scgl_SendWorkerDetail (SWK, fintOrder, fstrBianHao, fstrOperator, fstr2, fstr4, "
                                   "fstrIsSel, fdbl2, fstrSrcKey) values (:no, :l, 'T1', :w, '盒身', :gx, :sel, 30, :key)"),
                    {{QStringLiteral("no"), swk},
                     {QStringLiteral("l"), i + 1},
                     {QStringLiteral("w"), lines[i].worker},
                     {QStringLiteral("gx"), lines[i].process},
                     {QStringLiteral("sel"), lines[i].stored},
                     {QStringLiteral("key"), lines[i].key.isEmpty() ? QVariant() : QVariant(lines[i].key)}});
}

// The year is fixed to that of the login date set in the test; without an hour the moment is
// midnight, which is what puts a note exactly on a day's edge.
QDateTime at(int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(2026, m, d), QTime(h, min));
}

// Ticket, part and process together match the die-cutting row of T1 and not its lamination row, so
// the quantity is counted on the first alone. Only the first worker line is filled.
production::OutputReport report(const QDate &day, const QString &quantity)
{
    production::OutputReport r;
    r.ticket = QStringLiteral("T1");
    r.workDate = day;
    r.part = QStringLiteral("盒身");
    r.process = QStringLiteral("模切");
    r.totalText = QStringLiteral("100");
    r.lines[0] = {QStringLiteral("001"), QStringLiteral("张三"), QStringLiteral("模切机一号"), quantity, QStringLiteral("0.1")};
    return r;
}

// Gives "note/line" texts such as "SWK202603000123/2" in the order the rows stand, so comparing
// them checks the sorting as well as the selection.
QStringList lineKeys(db::DataSet &rows)
{
    return keys(rows, QStringLiteral("SWK"), QStringLiteral("fintOrder"));
}
} // namespace

// Qt Test runs init and cleanup around each test and each data row, and each run builds its own
// scratch database, so nothing written by one case reaches the next.
class DispatchListTest : public QObject
{
    Q_OBJECT
private slots:
    // OptionList outlives a single test, so the entry set here is removed again in cleanup.
    void init() { OptionList.insert(QStringLiteral("YbszCbm14"), QStringLiteral("-1")); }
    void cleanup() { OptionList.remove(QStringLiteral("YbszCbm14")); }

    // One window is carried through all steps, and the steps build on each other: the output
    // reports made halfway change what the later clicks must show.
    void dispatchList()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        outprocessfixture::Session session(con);
        // The notes below are placed around this login day: one on the day itself, one at the
        // following midnight, one exactly ten days back, and one in the month before, still after
        // LastMonthStartDate.
        LoginDate = QDate(2026, 3, 15);
        LastMonthStartDate = QDate(2026, 2, 1);
        PeriodEndDate = QDate(2026, 3, 31);
        dispatchfixture::addTicket(con, QStringLiteral("T1"), true, QStringLiteral("甲印务"));
        // The planned 100 is the amount the two reports further down, 60 and 40, must reach
        // together.
        const QString cut = dispatchfixture::addProcess(con, QStringLiteral("gx"), QStringLiteral("T1"), QStringLiteral("模切"),
                                                        QStringLiteral("盒身"), 100);
        const QString film = dispatchfixture::addProcess(con, QStringLiteral("gx"), QStringLiteral("T1"), QStringLiteral("覆膜"),
                                                         QStringLiteral("盒身"), 50);
        note(con, QStringLiteral("SWK202603000123"), at(3, 15, 10), true,
             {{cut, QStringLiteral("模切"), QStringLiteral("张三")}, {film, QStringLiteral("覆膜"), QStringLiteral("李四"), QStringLiteral("已完工")}});
        note(con, QStringLiteral("SWK202603000002"), at(3, 5), true, {{QString(), QStringLiteral("糊盒"), QStringLiteral("张三")}});
        note(con, QStringLiteral("SWK202603000003"), at(3, 14), false, {{QString(), QStringLiteral("糊盒"), QStringLiteral("王五")}});
        note(con, QStringLiteral("SWK202602000004"), at(2, 3), true, {{QString(), QStringLiteral("糊盒"), QStringLiteral("王五")}});
        note(con, QStringLiteral("SWK202603000005"), at(3, 16), true, {{QString(), QStringLiteral("糊盒"), QStringLiteral("王五")}});
        ClearWindowRegistry();
        RegisterProductionWindows();
        ScriptedDialogService dlg;
        auto *w = qobject_cast<TManu_Dispatching_ListFrm *>(EnsureRegisteredWindow(QStringLiteral("TManu_Dispatching_ListFrm")));
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        db::DataSet &rows = *w->AllDbs;
        // The opening list belongs to none of the radio buttons. It shows audited notes of the
        // whole period, so the unaudited one is missing below.
        for (QRadioButton *r : w->Radios)
            QVERIFY(!r->isChecked());
        // Notes run by number downwards and not by day: 000123 of the login day stands before
        // 000005 of the day after. Lines within a note run upwards.
        QCOMPARE(lineKeys(rows), (QStringList{"SWK202603000123/1", "SWK202603000123/2", "SWK202603000005/1",
                                              "SWK202603000002/1", "SWK202602000004/1"}));
        // The grid shortens the note number and pads the ticket number for display only; the data
        // rows still hold the full number, as lineKeys has just shown.
        QCOMPARE(shownText(w->DBGridEh4, 0, QStringLiteral("SWK")), QStringLiteral("123"));
        QCOMPARE(shownText(w->DBGridEh4, 0, QStringLiteral("fstrBianHao")), QStringLiteral("   T1"));
        QCOMPARE(rootTexts(w->LeftTrew), (QStringList{"按工序过滤", "按工单过滤", "按工人过滤", "按设备过滤"}));
        // Each worker stands once, even with lines on two listed notes.
        QCOMPARE(childTexts(w->LeftTrew, QStringLiteral("按工人过滤")), (QStringList{"王五", "张三", "李四"}));

        QVERIFY(clickChild(w->LeftTrew, QStringLiteral("按工人过滤"), QStringLiteral("李四")));
        QCOMPARE(lineKeys(rows), QStringList{"SWK202603000123/2"});
        clickButton(w->Radios.at(4)); // 今日计划: the filter is dropped; the next midnight is tomorrow's
        QCOMPARE(lineKeys(rows), (QStringList{"SWK202603000123/1", "SWK202603000123/2"}));
        // The lower edge is included: 15 - 10 = 5, and the note made at midnight on the 5th is
        // listed, while the one at midnight after the login day is not.
        clickButton(w->Radios.at(5)); // 最近10天计划
        QCOMPARE(lineKeys(rows), (QStringList{"SWK202603000123/1", "SWK202603000123/2", "SWK202603000002/1"}));
        clickButton(w->Radios.at(0)); // 未审单据
        QCOMPARE(lineKeys(rows), QStringList{"SWK202603000003/1"});
        clickButton(w->Radios.at(3)); // 已完成生产计划: the stored mark
        QCOMPARE(lineKeys(rows), QStringList{"SWK202603000123/2"});

        // Output reported in two days: done once the row is reported in full.
        production::ConfirmOutputReport(con, report(QDate(2026, 3, 14), QStringLiteral("60")));
        // 60 of the row's 100 leaves the line unfinished, although 60 is more than the 30 the line
        // itself holds in fdbl2: the process row's quantity is the measure.
        clickButton(w->Radios.at(2)); // 未完成生产计划
        QVERIFY(lineKeys(rows).contains(QStringLiteral("SWK202603000123/1")));
        production::ConfirmOutputReport(con, report(QDate(2026, 3, 15), QStringLiteral("40")));
        // The button is already checked; clicking it again must still read the list anew, now with
        // 60 + 40 = 100 reported.
        clickButton(w->Radios.at(2));
        QCOMPARE(lineKeys(rows), (QStringList{"SWK202603000005/1", "SWK202603000002/1", "SWK202602000004/1"}));
        clickButton(w->Radios.at(3));
        QCOMPARE(lineKeys(rows), (QStringList{"SWK202603000123/1", "SWK202603000123/2"}));
        // The mark is stored on the line (the list reads only the columns it shows).
        auto mark = con.exec(QStringLiteral("select fDstrIsSel from VIEW_Scgl_Pgd where SWK = :swk and fintOrder = 1"),
                             {{QStringLiteral("swk"), QStringLiteral("SWK202603000123")}});
        QVERIFY(mark.next());
        QCOMPARE(mark.value(0).toString(), QStringLiteral("已完工"));
        // The start is the day of the first report, which here lies before the day the note was
        // made.
        QCOMPARE(rows.valueAt(0, rows.fieldIndex(QStringLiteral("fdatActuallyStart"))).toDateTime().date(), QDate(2026, 3, 14));
        QCOMPARE(rows.valueAt(0, rows.fieldIndex(QStringLiteral("fdatActuallyComplete"))).toDateTime().date(), QDate(2026, 3, 15));
        QVERIFY(rows.valueAt(1, rows.fieldIndex(QStringLiteral("fdatActuallyStart"))).isNull());
        QTest::mouseClick(w->ExitBtn, Qt::LeftButton); // 刷新 keeps the radio button's list
        QCOMPARE(lineKeys(rows), (QStringList{"SWK202603000123/1", "SWK202603000123/2"}));
        w->close();
    }

    // A line is done when the reported quantity reaches the planned one less the allowed
    // percentage, with a small tolerance, or when the mark is stored.
    void completion_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("reported");
        QTest::addColumn<QString>("shortPct"); // option XsCbm12
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("done");
        QTest::newRow("in full") << 100.0 << 100.0 << "0" << "" << true;
        // The tolerance lies between these two rows: a shortfall of 0.005 still counts as full,
        // one of 0.01 does not.
        QTest::newRow("99.995 of 100 at tol 1") << 100.0 << 99.995 << "0" << "" << true;
        QTest::newRow("99.99 of 100") << 100.0 << 99.99 << "0" << "" << false;
        // 5 % of 100 may be missing, so the limit is 95; the next row misses it by 0.01.
        QTest::newRow("95 of 100 at 5 % short") << 100.0 << 95.0 << "5" << "" << true;
        QTest::newRow("94.99 of 100 at 5 % short") << 100.0 << 94.99 << "5" << "" << false;
        // An option text that is no number allows no shortfall, so 95 is not enough.
        QTest::newRow("option not a number") << 100.0 << 95.0 << "x" << "" << false;
        // Zero reported does reach zero planned, yet an unplanned row must not count as done.
        QTest::newRow("nothing planned, nothing reported") << 0.0 << 0.0 << "0" << "" << false;
        // The stored mark wins over the figures; in the next row another stored text neither makes
        // the line done nor hides that 10 is short of 100.
        QTest::newRow("stored as done") << 100.0 << 0.0 << "0" << "已完工" << true;
        QTest::newRow("stored otherwise") << 100.0 << 10.0 << "0" << "进行中" << false;
    }
    // When the dispatch line view calls a line done.
    void completion()
    {
        QFETCH(double, quantity);
        QFETCH(double, reported);
        QFETCH(QString, shortPct);
        QFETCH(QString, stored);
        QFETCH(bool, done);
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        dispatchfixture::addTicket(con, QStringLiteral("T1"), true, QStringLiteral("甲印务"));
        const QString key = dispatchfixture::addProcess(con, QStringLiteral("gx"), QStringLiteral("T1"), QStringLiteral("模切"),
                                                        QStringLiteral("盒身"), quantity);
        // The reported quantity is set on the row directly, which lets the table use figures such
        // as 99.995 without going through a report.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkbillGx set fdblSbQty = :r where fintID = :id"),
                    {{QStringLiteral("r"), reported}, {QStringLiteral("id"), key.section(u':', 1).toInt()}});
        // An update, so the migrated database must already hold the XsCbm12 row; without it the
        // percentage would not take effect.
        con.execute(QStringLiteral("update CodeRuls set CodeRuls = :v where ProjName = 'XsCbm12'"), {{QStringLiteral("v"), shortPct}});
        note(con, QStringLiteral("SWK1"), at(3, 1), true, {{key, QStringLiteral("模切"), QStringLiteral("张三"), stored}});
        // A line that is not done may read null here, which is turned into empty text and so
        // compares as not done.
        auto r = con.exec(QStringLiteral("select coalesce(fDstrIsSel, '') from VIEW_Scgl_Pgd where SWK = 'SWK1'"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toString() == QStringLiteral("已完工"), done);
    }
};

TAVREL_TEST(DispatchListTest);
#include "DispatchListTest.moc"
