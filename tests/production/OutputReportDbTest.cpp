/*
 * Checks the output report's rules against a PostgreSQL database: which numbers the output rows
 * get, what they store, and which process row of the ticket is credited with the quantity. Most
 * tests build an OutputReport with report(), pass it to ConfirmOutputReport or remove a row with
 * DeleteOutputRow, then read fdblSbQty back through the fixture. That figure is expected to be the
 * sum of the stored rows after each step. Tests with a second session, or with a check on the
 * transaction state, ask for a database of their own; the others work in one that is rolled back.
 * The remaining tests cover the lists, choices and rates offered for a ticket.
 */
#include "production/Manu_QualityReport2_Rules.h"
#include "platform/data/Connection.h"
#include "tests/production/OutputFixture.h"
#include "tests/support/SecondConnection.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QTest>

using namespace production;
using testsupport::ScratchDb;
using outputfixture::count;
using outputfixture::reported;

namespace {
QString u8(const char *s) { return QString::fromUtf8(s); }

// Builds a report on the fixture's ticket with the detail "光膜"; a test about another detail
// replaces it afterwards. The position in quantities decides the operator, and the rate is the
// same on each line filled.
OutputReport report(const QString &part, const QString &process, const QStringList &quantities,
                    const QString &rate = QStringLiteral("0.05"))
{
    OutputReport r;
    r.ticket = QStringLiteral("T0001");
    r.manualId = QStringLiteral("M-1");
    r.productName = u8("彩盒");
    r.workDate = QDate(2026, 3, 2);
    r.part = part;
    r.process = process;
    r.detail = u8("光膜");
    r.totalText = QStringLiteral("1000");
    r.unit = u8("张");
    const char *ids[] = {"001", "002", "003", "004"};
    for (int i = 0; i < quantities.size() && i < 4; ++i)
        if (!quantities[i].isEmpty())
            r.lines[size_t(i)] = {QLatin1String(ids[i]), QStringLiteral("W%1").arg(i + 1), QStringLiteral("M%1").arg(i + 1),
                                  quantities[i], rate};
    return r;
}

// The function's work on the program's database, rolled back when it ends.
#define NEED_PG()                                                                                  \
    TAVREL_CLASS_SCRATCH_ROW(db, db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);             \
    db::Connection &con = db.con();                                                                \
    outputfixture::createTicket(con)
// A database of its own, for a function that checks the connection is outside a transaction, or
// whose second session sees only what the first committed.
#define NEED_OWN_PG()                                                                              \
    testsupport::ownScratchDbForNextRow();                                                         \
    NEED_PG()
} // namespace

// The output rows, their numbers and the ticket's reported quantity on the server.
class OutputReportDbTest : public QObject
{
    Q_OBJECT
private slots:
    // The quantities 800 and 300.5 at a rate of 0.05 give wages of 40 and 15.025, and together
    // they credit the process row with 1100.5. The total of 1000 is stored on the row but sets no
    // limit.
    void confirmWritesRowsAndReportedQuantity()
    {
        NEED_PG();
        // Operators 1 and 3; their quantities add up to more than the total, which is accepted.
        const QStringList wwd = ConfirmOutputReport(con, report(u8("盒身"), u8("覆膜"), {"800", "", "300.5"}));
        QCOMPARE(wwd, (QStringList{"0000000001", "0000000002"}));
        auto r = con.exec(QStringLiteral("select wwd, fstrWorkerID, Fdblqty, Fdblwageprice, Fdblwage, Fdblproductqty, "
                                         "Fdblproductmoney, Fstr1, Fstr3, Fstr4, Fstr5, FstrTeamID from WorkerQty order by wwd"));
        QVERIFY(r.next());
        QCOMPARE(r.value(1).toString(), QStringLiteral("001"));
        QCOMPARE(r.value(4).toDouble(), 40.0);
        QCOMPARE(r.value(5).toDouble(), 1000.0);
        QVERIFY(r.isNull(6)); // no amount typed
        QCOMPARE(r.value(9).toString(), QStringLiteral("M1"));
        QCOMPARE(r.value(10).toString(), QStringLiteral("M-1"));
        QVERIFY(r.next());
        QCOMPARE(r.value(1).toString(), QStringLiteral("003"));
        QCOMPARE(r.value(2).toDouble(), 300.5);
        QCOMPARE(r.value(4).toDouble(), 15.025);
        QVERIFY(!r.next());
        // The result is closed before further statements run on the same connection.
        r.finish();
        // The post-press row of "盒身-2" belongs to part "盒身"; the other rows stay untouched.
        QCOMPARE(reported(con, QStringLiteral("WorkbillGx"), 1), 1100.5);
        // Row 2 is the outsourced "烫金" of the same part and the next line reads its printing row;
        // a credit by part alone would show on them.
        QCOMPARE(reported(con, QStringLiteral("WorkbillGx"), 2), 0.0);
        QCOMPARE(reported(con, QStringLiteral("WorkBillPGx"), 1), 0.0);

        // A second report of the same part and process: recomputed from all rows, not added twice.
        ConfirmOutputReport(con, report(u8("盒身 "), u8("覆膜"), {"99.5"}));
        // The part was sent with a trailing blank and still falls on the same row: 1100.5 + 99.5 =
        // 1200.
        QCOMPARE(reported(con, QStringLiteral("WorkbillGx"), 1), 1200.0);
        // Calling the server function by itself, with no new output, must leave 1200 as it is. A
        // function that added to the old figure instead of summing the stored rows would raise it
        // here.
        auto again = con.exec(QStringLiteral("select SP_SCGL_Opr_ClsbUpdateGzd('T0001', :b, :p)"),
                              {{QStringLiteral("b"), u8("盒身")}, {QStringLiteral("p"), u8("覆膜")}});
        again.next();
        again.finish();
        QCOMPARE(reported(con, QStringLiteral("WorkbillGx"), 1), 1200.0);
    }

    // An output counts on the one process row it names by part, process and detail: a second
    // printing row of the part (the quotation's "印刷" beside the real one) or a sub-part's row of
    // the same process is not credited with it; a detail that names no row counts on the first.
    void outputCountsOnTheRowItNames_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("process");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("table");
        // Three figures per case, so that a quantity credited to a wrong row, or to two rows,
        // fails as well as a missing one.
        QTest::addColumn<QList<double>>("rows"); // fdblSbQty of the table's rows 1, 2, 3
        QTest::newRow("printing row named") << u8("盒身") << u8("印刷") << u8("四色") << "WorkBillPGx" << QList<double>{480, 0, 0};
        QTest::newRow("the quotation's row") << u8("盒身") << u8("印刷") << u8("印刷") << "WorkBillPGx" << QList<double>{0, 0, 480};
        QTest::newRow("other part") << u8("内托") << u8("印刷") << u8("单色") << "WorkBillPGx" << QList<double>{0, 480, 0};
        // Row 2 is stored under "盒身-1", yet a report on "盒身" reaches it, because the detail "专色片"
        // names that row and the part is read up to its dash.
        QTest::newRow("sub-part's prepress row") << u8("盒身") << u8("菲林") << u8("专色片") << "WorkBillDMGx" << QList<double>{0, 480, 0};
        // No prepress row has the detail "其他", so the 480 falls on row 1 of the part and isn't
        // lost.
        QTest::newRow("detail of no row") << u8("盒身") << u8("菲林") << u8("其他") << "WorkBillDMGx" << QList<double>{480, 0, 0};
    }
    void outputCountsOnTheRowItNames()
    {
        QFETCH(QString, part);
        QFETCH(QString, process);
        QFETCH(QString, detail);
        QFETCH(QString, table);
        QFETCH(QList<double>, rows);
        NEED_PG();
        // Gives the part "盒身" a second printing row, whose detail is the process name itself. It
        // has to exist before the confirm, and without it reported would answer -1 for row 3 of
        // this table.
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into WorkBillPGx (GZD, fintOrder, fbitFw, fstrBj, Fstrgy, fdblCostQty) "
                                   "values ('T0001', 3, 0, :b, :g, 1000)"),
                    {{QStringLiteral("b"), u8("盒身")}, {QStringLiteral("g"), u8("印刷")}});
        OutputReport r = report(part, process, {"480"});
        r.detail = detail;
        ConfirmOutputReport(con, r);
        // The fixture has three prepress rows, and the insert above makes three printing rows, so
        // orders 1 to 3 exist in both tables.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(reported(con, table, i + 1), rows.at(i));
    }

    // Two printing rows of a part share their detail (front and back, both "四色"): each output
    // counts on the row its reporter picked.
    void outputCountsOnTheRowPicked()
    {
        NEED_PG();
        // Row 3 repeats the part and the detail of row 1, so part, process and detail no longer
        // tell the two apart; only the row's fintID does.
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into WorkBillPGx (GZD, fintOrder, fbitFw, fstrBj, Fstrgy, fdblCostQty) "
                                   "values ('T0001', 3, 0, :b, :g, 1000)"),
                    {{QStringLiteral("b"), u8("盒身")}, {QStringLiteral("g"), u8("四色")}});
        // Looks up the key of a printing row by its order, as the database gives it out on insert.
        // The answer is 0 when there is no such row.
        auto id = [&](int order) {
            auto r = con.exec(QStringLiteral("select fintID from WorkBillPGx where GZD = 'T0001' and fintOrder = :o"),
                              {{QStringLiteral("o"), order}});
            return r.next() ? r.value(0).toLongLong() : 0;
        };
        for (const int order : {1, 3}) {
            OutputReport r = report(u8("盒身"), u8("印刷"), {"1000"});
            r.detail = u8("四色");
            // With processRow set, each report lands on its own row. Matching by detail would put
            // both on one row, giving 2000 and 0 instead of 1000 each.
            r.processRow = id(order);
            ConfirmOutputReport(con, r);
        }
        QCOMPARE(reported(con, QStringLiteral("WorkBillPGx"), 1), 1000.0);
        QCOMPARE(reported(con, QStringLiteral("WorkBillPGx"), 3), 1000.0);
    }

    // Removes three outputs of 500, 300 and 200 one after another. The figure goes from 1000 to
    // 700 when the 300 is deleted.
    void deleteRecomputes()
    {
        NEED_PG();
        const QStringList wwd = ConfirmOutputReport(con, report(u8("盒身"), u8("覆膜"), {"500", "300", "200"}));
        QCOMPARE(reported(con, QStringLiteral("WorkbillGx"), 1), 1000.0);
        QVERIFY(DeleteOutputRow(con, wwd.at(1)));
        QCOMPARE(reported(con, QStringLiteral("WorkbillGx"), 1), 700.0);
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkerQty")), 2);
        // Deleting a number that is already gone answers false and throws nothing.
        QVERIFY(!DeleteOutputRow(con, wwd.at(1)));
        QVERIFY(DeleteOutputRow(con, wwd.at(0)));
        QVERIFY(DeleteOutputRow(con, wwd.at(2)));
        // With no output left the sum has no rows to add, and the figure must still return to 0
        // and not stay at the last value.
        QCOMPARE(reported(con, QStringLiteral("WorkbillGx"), 1), 0.0);
    }

    // A confirm stores all its lines or none. The database is its own because the test checks that
    // the failed confirm left no transaction open, which an outer one would hide.
    void failureAtTheThirdRowStoresNothing()
    {
        NEED_OWN_PG();
        ConfirmOutputReport(con, report(u8("盒身"), u8("覆膜"), {"100"}));
        // The trigger raises an error for operator 003 only, so the lines of 001 and 002 are
        // already inserted when the third one fails.
        con.executeScript(QStringLiteral(
            "create function fail_third() returns trigger as $$ begin "
            "if new.fstrWorkerID = '003' then raise exception 'injected'; end if; return new; end $$ language plpgsql;\n"
            "create trigger fail_third before insert on WorkerQty for each row execute function fail_third();\n"));
        bool failed = false;
        try {
            ConfirmOutputReport(con, report(u8("盒身"), u8("覆膜"), {"500", "300", "200", "50"}));
        } catch (const std::exception &) {
            failed = true;
        }
        QVERIFY(failed);
        QVERIFY(!con.inTransaction());
        // What remains is the single row of 100 from the first confirm, and the ticket's figure
        // still matches it.
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkerQty")), 1);
        QCOMPARE(reported(con, QStringLiteral("WorkbillGx"), 1), 100.0);
        // The numbers drawn by the failed confirm went back with it.
        con.execute(QStringLiteral("drop trigger fail_third on WorkerQty"));
        // The first confirm took number 1, so the next one stored is 2, with no gap for the rows
        // rolled back.
        QCOMPARE(ConfirmOutputReport(con, report(u8("盒身"), u8("覆膜"), {"1"})), QStringList{"0000000002"});
    }

    // The counter must step over numbers already stored: after 0000000099 the two new rows get 100
    // and 101, padded to ten digits like the others.
    void numbersFollowStoredRows()
    {
        NEED_PG();
        // Rows written elsewhere (an older workstation, the demo rows) are never numbered again.
        con.execute(QStringLiteral("insert into WorkerQty (wwd, FstrTeamID, Fdblqty) values ('0000000099', 'X', 1)"));
        QCOMPARE(ConfirmOutputReport(con, report(u8("盒身"), u8("覆膜"), {"1", "2"})),
                 (QStringList{"0000000100", "0000000101"}));
    }

    // Two sessions draw numbers at the same time. This one takes its number by hand inside an open
    // transaction, so that the other's confirm is caught waiting.
    void twoConnectionsGetDistinctNumbers()
    {
        NEED_OWN_PG();
        QStringList theirs;
        // The first confirm holds the counter until it commits; the second waits for it.
        con.begin();
        auto first = con.exec(QStringLiteral("select SP_SCGL_Opr_NextWwd()"));
        QVERIFY(first.next());
        const qint64 held = first.value(0).toLongLong();
        first.finish();
        testsupport::SecondConnection other(db.settings(), [&](db::Connection &c) {
            theirs = ConfirmOutputReport(c, report(u8("盒身"), u8("覆膜"), {"5", "6"}));
        });
        QVERIFY(other.waitBlockedOrDone(con));
        // Had the second confirm finished already, the two would have run one after the other and
        // the test would show nothing about waiting.
        QVERIFY(!other.finishedEarly()); // blocked on the counter row
        // Stores a row under the number held, before the commit that lets the other session go on.
        // Inserted after the commit, its 7 could be missing from the sum the other session
        // computes.
        con.execute(QStringLiteral("insert into WorkerQty (wwd, FstrTeamID, Fstrgx, Fstr1, Fdblqty) values (:w, 'T0001', :p, :b, 7)"),
                    {{QStringLiteral("w"), FormatWwd(held)}, {QStringLiteral("p"), u8("覆膜")}, {QStringLiteral("b"), u8("盒身")}});
        con.commit();
        QCOMPARE(other.join(), QString());
        QCOMPARE(held, qint64(1));
        QCOMPARE(theirs, (QStringList{"0000000002", "0000000003"}));
        QCOMPARE(count(con, QStringLiteral("select count(distinct wwd) from WorkerQty")), 3);
        // 7 from this session plus 5 and 6 from the other. The second confirm therefore summed
        // after the first had committed.
        QCOMPARE(reported(con, QStringLiteral("WorkbillGx"), 1), 18.0);
    }

    // Two workstations delete output rows of the same ticket, part and process at once: the
    // second recomputes after the first committed, so the reported quantity is the true sum.
    void twoDeletesAtOnceKeepTheSum()
    {
        NEED_OWN_PG();
        const QStringList wwd = ConfirmOutputReport(con, report(u8("盒身"), u8("覆膜"), {"500", "300", "200"}));
        con.begin();
        // Inside the transaction opened above, this delete stays uncommitted and holds back the
        // second one.
        QVERIFY(DeleteOutputRow(con, wwd.at(0)));
        bool deleted = false;
        testsupport::SecondConnection other(db.settings(), [&](db::Connection &c) { deleted = DeleteOutputRow(c, wwd.at(1)); });
        QVERIFY(other.waitBlockedOrDone(con));
        con.commit();
        QCOMPARE(other.join(), QString());
        QVERIFY(deleted);
        // Of 1000, both 500 and 300 are gone. A second delete that summed without seeing the first
        // would have left 700.
        QCOMPARE(reported(con, QStringLiteral("WorkbillGx"), 1), 200.0);
    }

    // A delete beside a confirm of the same key: the figure counts the confirmed row and not the
    // deleted one.
    void deleteBesideConfirmKeepsTheSum()
    {
        NEED_OWN_PG();
        const QStringList wwd = ConfirmOutputReport(con, report(u8("盒身"), u8("覆膜"), {"500", "300"}));
        con.begin();
        // The confirm is part of the open transaction, so its row of 100 is invisible to the other
        // session until the commit below.
        ConfirmOutputReport(con, report(u8("盒身"), u8("覆膜"), {"100"}));
        bool deleted = false;
        testsupport::SecondConnection other(db.settings(), [&](db::Connection &c) { deleted = DeleteOutputRow(c, wwd.at(0)); });
        QVERIFY(other.waitBlockedOrDone(con));
        con.commit();
        QCOMPARE(other.join(), QString());
        QVERIFY(deleted);
        // 500 + 300 + 100 - 500 = 400. Missing the confirmed row would give 300, and still
        // counting the deleted one would give 900.
        QCOMPARE(reported(con, QStringLiteral("WorkbillGx"), 1), 400.0);
    }

    // Five of the fixture's seven process rows are expected, as "版材" and "烫金" are outsourced. The
    // order is compared too: by part, then prepress, printing and post-press within a part. For
    // the amount only its presence is checked, shown as "m".
    void processRows()
    {
        NEED_PG();
        auto r = con.exec(QStringLiteral("select fstrBjName, fstrGxName, Fstr1, fdblQty, fdbl1, fstrUnit, Fstr2, fdblMoney "
                                         "from SP_SCGL_Rpt_GetGzdSBInfo(GZD => 'T0001')"));
        QStringList rows;
        while (r.next())
            rows << QStringLiteral("%1/%2/%3/%4/%5").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                                                      QString::number(r.value(3).toDouble()), r.value(7).toString().isEmpty() ? "-" : "m");
        // Outsourced rows are left out; parts are read up to their first "-".
        QCOMPARE(rows, (QStringList{u8("内托/印刷/单色/500/m"), u8("盒身/菲林/四色片/4/m"), u8("盒身/菲林/专色片/1/m"),
                                    u8("盒身/印刷/四色/1000/m"), u8("盒身/覆膜/光膜/1000/m")}));
    }

    void processChoices_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QStringList>("choices");
        QTest::newRow("in-house rows, suffixes read up to the dash") << u8("盒身") << QStringList{u8("菲林"), u8("印刷"), u8("覆膜")};
        QTest::newRow("only printing") << u8("内托") << QStringList{u8("印刷")};
        // Rows are cut at the dash but the part asked for is not, so "盒身-1" meets only rows read
        // as "盒身". Printing is offered even then.
        QTest::newRow("a part named with a dash matches no row") << u8("盒身-1") << QStringList{u8("印刷")};
    }
    void processChoices()
    {
        NEED_PG();
        QFETCH(QString, part);
        QTEST(ProcessChoices(con, QStringLiteral("T0001"), part), "choices");
        // All rows outsourced: only printing is offered.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkBillDMGx set fbitFw = 1"));
        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkbillGx set fbitFw = 1"));
        QCOMPARE(ProcessChoices(con, QStringLiteral("T0001"), u8("盒身")), QStringList{u8("印刷")});
    }

    // Two prices share the detail "光膜", and the process decides between 0.05 and 0.09. "UV" has no
    // price with "骑马钉", so the detail alone finds the one under "装订". When nothing fits, found is
    // false, the rate zero and the unit empty.
    void rateLookUp_data()
    {
        QTest::addColumn<QString>("process");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("unit");
        QTest::newRow("process and detail") << u8("覆膜") << u8("光膜") << true << "0.0500" << u8("张");
        QTest::newRow("another process, same detail") << u8("模切") << u8("光膜") << true << "0.0900" << u8("个");
        QTest::newRow("detail alone") << u8("UV") << u8("骑马钉") << true << "0.3000" << u8("本");
        QTest::newRow("nothing") << u8("覆膜") << u8("哑膜") << false << "0.0000" << "";
    }
    void rateLookUp()
    {
        NEED_PG();
        QFETCH(QString, process);
        QFETCH(QString, detail);
        const Rate rate = LookUpRate(con, process, detail);
        QTEST(rate.found, "found");
        QTEST(FormatDec4(rate.rate), "rate");
        QTEST(rate.unit, "unit");
    }

    // The quantities 1, 2 and 3 serve as names for the three outputs, so each expected list shows
    // which rows passed the filter.
    void outputListFilter()
    {
        NEED_PG();
        ConfirmOutputReport(con, report(u8("盒身"), u8("覆膜"), {"1"}));
        ConfirmOutputReport(con, report(u8("内托"), u8("覆膜"), {"2"}));
        // A process name with both LIKE wildcards in it, which no process row of the ticket has;
        // the output is stored all the same.
        ConfirmOutputReport(con, report(u8("盒身"), QStringLiteral("50%_gx"), {"3"}));
        auto rows = [&](const QString &process, const QString &part) {
            auto r = con.exec(OutputListSql(true), OutputListParams(QStringLiteral("T0001"), process, part));
            QStringList out;
            while (r.next())
                out << QString::number(r.value(QStringLiteral("Fdblqty")).toDouble());
            return out;
        };
        // The process filter takes a piece of the name, and an empty one lets all processes
        // through, as the next check shows. The part has to match.
        QCOMPARE(rows(u8("覆"), u8("盒身")), QStringList{"1"});
        QCOMPARE(rows(QString(), u8("内托")), QStringList{"2"});
        // A wildcard typed by the user stands for itself: "%" finds only the name that contains
        // one. Taken as a pattern, it would also return the row with quantity 1.
        QCOMPARE(rows(QStringLiteral("%"), u8("盒身")), QStringList{"3"});
        QCOMPARE(rows(QStringLiteral("0%_"), u8("盒身")), QStringList{"3"});
        QCOMPARE(rows(QStringLiteral("_"), u8("盒身")), QStringList{"3"});
        // The part is compared as a whole, so "盒%" doesn't find "盒身".
        QCOMPARE(rows(u8("覆膜"), u8("盒%")), QStringList());
    }
};

TAVREL_TEST(OutputReportDbTest);
#include "OutputReportDbTest.moc"
