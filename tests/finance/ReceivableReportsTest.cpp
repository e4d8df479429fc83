// The receivables reports: the figures the server gives (uncleared items, statement, statistics,
// ageing, by month made) agree with each other and with QMYS/DQYS on both bases through audits and
// un-audits; the ageing buckets and month columns fall at their boundaries; the windows show the
// headings, ranges and rows their inputs ask for, driven by clicks and typing.
#include "core/LoginContext.h"
#include "core/SettlementDates.h"
#include "core/WindowRegistry.h"
#include "finance/Finan_AR_ListRepUnt.h"
#include "finance/Finan_AR_Rules.h"
#include "finance/Finan_AR_StatementUnt.h"
#include "finance/FinanceWindows.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "platform/system/ProgramFolder.h"
#include "sales/Market_DeliverGoods_DocuUnt.h"
#include "tests/core/DocFixture.h"
#include "tests/finance/FinanceServerFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QToolButton>
#include <QTest>

namespace {

// Reads the first column of the first row as a number. An empty result gives NaN instead of 0, and
// since a comparison with NaN is false, a report that returns no row fails the `< 0.005` checks in
// checkAgree and does not pass as a zero balance.
double num(db::Connection &con, const QString &sql, const QVariantMap &p = {})
{
    auto r = con.exec(sql, p);
    return r.next() ? r.value(0).toDouble() : qQNaN();
}

// The figures of one customer from one call of figures(). qmys and dqys are the references:
// uncleared, ageing, statistics, statement and byMonth have to equal qmys, while ageingDue has to
// equal dqys.
struct Figures
{
    double qmys, dqys, uncleared, ageing, ageingDue, statistics, statement, byMonth;
};

// Every figure of one customer at the end of `asof` on the basis.
Figures figures(db::Connection &con, const QString &cid, const QString &basis, const QString &asof)
{
    // One parameter map serves all eight queries, so each of them has to go on naming :c, :d and
    // :b and nothing else.
    const QVariantMap p{{QStringLiteral("c"), cid}, {QStringLiteral("d"), asof}, {QStringLiteral("b"), basis}};
    Figures f{};
    // These two reads and the statement have no aggregate, so no row means NaN. The sums below are
    // wrapped in coalesce and give 0 for a customer the report leaves out, which only agrees when
    // QMYS is 0 as well.
    f.qmys = num(con, QStringLiteral("select QMYS from SP_Cwgl_YskzlfxDetail(:c, :d, :b)"), p);
    f.dqys = num(con, QStringLiteral("select DQYS from SP_Cwgl_YskzlfxDetail(:c, :d, :b)"), p);
    f.uncleared = num(con, QStringLiteral("select coalesce(sum(fdblwq), 0) from SP_Final_Rpt_ARPhaseAnalysiseDetail(:b, :c, null, :d)"), p);
    f.ageing = num(con, QStringLiteral("select coalesce(sum(FDBLQMYS), 0) from SP_Cwgl_YskZlfx(:d, '', :b, '按客户') where fstrcid = :c"), p);
    // The due part is the total less the two buckets that are not yet due, FDBLCur and FDBLCur30.
    // For example, a customer whose whole 100 settles later in the closing month has 100 in
    // FDBLQMYS and 100 in FDBLCur, so 0 is due. ageingBuckets checks the same split bucket by
    // bucket.
    f.ageingDue = num(con, QStringLiteral("select coalesce(sum(FDBLQMYS - FDBLCur - FDBLCur30), 0) from SP_Cwgl_YskZlfx(:d, '', :b, '按客户') "
                                          "where fstrcid = :c"),
                      p);
    f.statistics = num(con, QStringLiteral("select coalesce(sum(FDBLCQMYS), 0) from SP_Cwgl_Rpt_YskList('2020-01-01', :d, '', '', :b, "
                                           "'按客户') where FSTRCID = :c"),
                       p);
    // QMMONEY is a running balance, so the closing figure is the one on the last row by IDS that
    // has it. Rows without a balance, such as a note's printed-item lines, are filtered out;
    // otherwise the last row could be one of them and hold null.
    f.statement = num(con, QStringLiteral("select QMMONEY from SP_Cwgl_Rpt_CustomerDzbDetail(:c, :b, '2020-01-01', :d) "
                                          "where QMMONEY is not null order by IDS desc limit 1"),
                      p);
    f.byMonth = num(con, QStringLiteral("select coalesce(sum(FDBLQMYS), 0) from SP_Final_Rpt_ARDetail(:d, '', :b, '按客户') where fstrcid = :c"),
                    p);
    return f;
}

// Checks customer C1 only, at a closing date in 2030 that lies after every date the callers use,
// so nothing is cut off. QVERIFY2 returns from this helper at the first mismatch; the failure is
// recorded under the basis and step, but the calling test still goes on to its next step.
void checkAgree(db::Connection &con, const QString &basis, const char *step)
{
    const Figures f = figures(con, QStringLiteral("C1"), basis, QStringLiteral("2030-12-31"));
    const QString what = basis + QLatin1Char(' ') + QLatin1String(step);
    // The figures arrive as doubles, so they are compared within half a cent instead of exactly.
    QVERIFY2(qAbs(f.uncleared - f.qmys) < 0.005, qPrintable(what + QStringLiteral(": uncleared %1 vs QMYS %2").arg(f.uncleared).arg(f.qmys)));
    QVERIFY2(qAbs(f.ageing - f.qmys) < 0.005, qPrintable(what + QStringLiteral(": ageing %1 vs %2").arg(f.ageing).arg(f.qmys)));
    QVERIFY2(qAbs(f.ageingDue - f.dqys) < 0.005, qPrintable(what + QStringLiteral(": due %1 vs DQYS %2").arg(f.ageingDue).arg(f.dqys)));
    QVERIFY2(qAbs(f.statistics - f.qmys) < 0.005, qPrintable(what + QStringLiteral(": statistics %1 vs %2").arg(f.statistics).arg(f.qmys)));
    QVERIFY2(qAbs(f.statement - f.qmys) < 0.005, qPrintable(what + QStringLiteral(": statement %1 vs %2").arg(f.statement).arg(f.qmys)));
    QVERIFY2(qAbs(f.byMonth - f.qmys) < 0.005, qPrintable(what + QStringLiteral(": by month %1 vs %2").arg(f.byMonth).arg(f.qmys)));
}

// One audited invoice of customer K1 (invoice basis) settling on js, made on made.
void oneInvoice(db::Connection &con, const QString &made, const QString &js)
{
    // The customer row goes in before the invoice that names it. Both keys are fixed, so a test
    // uses this helper once per database.
    con.execute(QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerName) values ('K1', '客户K')"));
    // Nothing has been received on the invoice (fdblSkMoney is 0), so its full 100 is open. That
    // is why the callers expect exactly 100 in one column and 0 in the others.
    con.execute(QStringLiteral("insert into SaleBillMaster (SSD, fstr3, fbitIsCheck, fstrCustomerID, fstrCustomerName, fdblBillMoney, "
                               "fdblSkMoney, fdatMakeDate, fdatjsDate) values ('SSDK', '已审核', 1, 'K1', '客户K', 100, 0, :m, :j)"),
                {{QStringLiteral("m"), made}, {QStringLiteral("j"), js}});
}


// Where the un-invoiced figure the server keeps by month disagrees with the postings: each month
// of Cwgl_YskMonth against the audited rows of cwgl_calcysk made that month, each customer's total
// of Cwgl_YskQpTotal against its months, and the ageing's 欠票
// of each customer at several closing dates against the sum of the rows made up to that day.
QStringList qpDisagreements(db::Connection &con)
{
    // Collects one readable line per disagreement from three comparisons; an empty list means that
    // all of them agree. The lines name the customer and both amounts, so the caller can put them
    // straight into its failure message.
    QStringList out;
    // The full join also catches a month that exists on one side only: a posted month the server
    // did not keep comes out with "kept 0". Zero amounts are dropped on both sides first, so a
    // kept month that has come back to 0 is no disagreement. Opening rows ('期初应收') are left out of
    // the posted side here.
    auto r = con.exec(QStringLiteral(
        "select coalesce(s.cid, v.cid) || ' ' || to_char(coalesce(s.m, v.m), 'YYYY-MM') || ' kept ' || coalesce(s.qp, 0) || ' posted ' "
        "|| coalesce(v.qp, 0) from (select fstrCustomerID as cid, fdatMonth as m, fdblQp as qp from Cwgl_YskMonth where fdblQp <> 0) s "
        "full join (select fstrCustomerid as cid, date_trunc('month', fdatMakedate) as m, sum(fdblQpSigned) as qp from cwgl_calcysk "
        "where coalesce(fbitIscheck, 0) <> 0 and fstrBillType <> '期初应收' group by 1, 2 having sum(fdblQpSigned) <> 0) v "
        "on v.cid = s.cid and v.m = s.m where coalesce(s.qp, 0) <> coalesce(v.qp, 0)"));
    while (r.next())
        out << r.value(0).toString();
    // Each customer's running total against its months.
    auto t = con.exec(QStringLiteral(
        "select coalesce(t.cid, m.cid) || ' total ' || coalesce(t.qp, 0) || ' months ' || coalesce(m.qp, 0) "
        "from (select fstrCustomerID as cid, fdblQp as qp from Cwgl_YskQpTotal where fdblQp <> 0) t "
        "full join (select fstrCustomerID as cid, sum(fdblQp) as qp from Cwgl_YskMonth group by 1 having sum(fdblQp) <> 0) m "
        "on m.cid = t.cid where coalesce(t.qp, 0) <> coalesce(m.qp, 0)"));
    while (t.next())
        out << t.value(0).toString();
    // Two of these days are month ends and two lie inside a month. On 2025-05-15 and 2025-06-10
    // whole-month sums cannot give the answer alone: the ageing has to count just the bills made
    // up to that day.
    for (const char *day : {"2025-04-30", "2025-05-15", "2025-06-10", "2025-06-30"}) {
        // The two customers are listed as fixed values and left-joined, so one with no ageing row
        // or no postings is still compared, as 0. The posted side takes makedate < day + 1 to
        // include bills with a time of day on the closing day, and unlike the monthly comparison
        // it does not leave out opening rows.
        auto a = con.exec(QStringLiteral(
                              "select k.id || ' at ' || :d || ' ageing ' || coalesce(a.fdblqp, 0) || ' posted ' || coalesce(v.qp, 0) "
                              "from (values ('C1'), ('C2')) k(id) "
                              "left join cwgl_ar_ageing(:d, '送货单', null) a on a.fstrcid = k.id "
                              "left join (select fstrCustomerid as cid, round(sum(fdblQpSigned), 2) as qp from cwgl_calcysk "
                              "where coalesce(fbitIscheck, 0) <> 0 and fdatMakedate < cast(:d as date) + 1 group by 1) v on v.cid = k.id "
                              "where coalesce(a.fdblqp, 0) <> coalesce(v.qp, 0)"),
                          {{QStringLiteral("d"), QString::fromLatin1(day)}});
        while (a.next())
            out << a.value(0).toString();
    }
    return out;
}

// Rows where the customers' open items the server stores differ from the definition: every
// stored row against the definition's rows on both bases at any date, and what the reports read
// at a few closing dates against the definition at those dates.
int storedReceivablesDiffer(db::Connection &con)
{
    // Both the stored table and the definition are read with this one list, because EXCEPT
    // compares columns by position. A column added to the stored items is only checked once it is
    // named here.
    const QString cols = QStringLiteral("DJH, fstrsType, fdatMakeDate, fstrCustomerID, fstrCustomerName, fdblBillMoney, fdblwq, "
                                        "fstrSalePerson, fstrFkModeID, fdatjsDate, fstrMakePerson, fstrCheckPerson, fdatCheckDate, "
                                        "fstr1, fstr2, fdbl1, fdbl2");
    // The basis becomes the first column, cast to varchar like the one in the defined rows.
    // Without it, a row stored under the wrong basis could match the same bill's row of the other
    // basis.
    const QString stored = QStringLiteral("select fstrBasis::varchar b, %1 from Cwgl_YskOpenItem").arg(cols);
    // The date 'infinity' sets no closing limit, so each bill counts whatever its date. This side
    // must not be cut at a day, as the stored table is compared whole.
    const QString defined = QStringLiteral("select b.b, %1 from (values ('送货单'::varchar), ('销售发票'::varchar)) b(b) "
                                           "cross join lateral cwgl_ar_open_items_of_bills(b.b, null, 'infinity'::date) o")
                                .arg(cols);
    // Reads six combinations, two bases at three closing dates. The date stays in the output as
    // d.d, so a row that appears at one closing date cannot make up for its absence at another.
    const QString read = QStringLiteral("select b.b, d.d, o.* from (values ('送货单'::varchar), ('销售发票'::varchar)) b(b) "
                                        "cross join (values (date '2025-04-30'), (date '2025-05-02'), (date '2025-06-30')) d(d) "
                                        "cross join lateral cwgl_ar_open_items(b.b, null, d.d) o");
    // Only the function name differs between the two queries. The replaced text includes the
    // opening bracket, so the match depends on the call being written without a space before it.
    QString asDefined = read;
    asDefined.replace(QStringLiteral("cwgl_ar_open_items("), QStringLiteral("cwgl_ar_open_items_of_bills("));
    // Counts rows on either side that the other lacks. EXCEPT ALL keeps duplicates: a bill stored
    // twice but defined once counts 1, where plain EXCEPT would report nothing. A row whose amount
    // differs counts 2, once for each side. The two-argument arg() fills both places at once, so
    // text inside the first query is not taken for a placeholder.
    const auto differ = [&con](const QString &a, const QString &b) {
        return financefixture::scalar(con, QStringLiteral("select count(*) from ((%1 except all %2) union all (%2 except all %1)) x")
                                               .arg(a, b))
            .toInt();
    };
    // Both counts are non-negative, so the sum is 0 exactly when the stored rows and the rows read
    // at the closing dates both match.
    return differ(stored, defined) + differ(read, asDefined);
}
} // namespace

// The date and bill-number tests need no database; the others skip when no PostgreSQL server is
// available. Each of those takes a scratch database and holds con as a reference into it, so
// sdbRow has to outlive every use of con. The window tests also set process-wide values such as
// LoginDate, ReconcileDay and ReceiptSourceType, and each sets the ones it depends on before
// opening its windows.
class ReceivableReportsTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the tests. It has to come first because unclearedFromADocument asks the
    // registry for its window by class name, and the condition dialog also names its target window
    // by class.
    void initTestCase() { RegisterFinanceWindows(); }

    void closingDates_data()
    {
        // The closing date is the reconciliation day in the login month, or in the next month once
        // the login date has passed that day: the 28th with day 26 gives 2024-06-26, while the
        // 26th itself still gives 2024-05-26.
        QTest::addColumn<QDate>("login");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("closing");
        QTest::newRow("past the day: next month") << QDate(2024, 5, 28) << "26" << "2024-06-26";
        QTest::newRow("on the day") << QDate(2024, 5, 26) << "26" << "2024-05-26";
        QTest::newRow("before the day") << QDate(2024, 5, 20) << "26" << "2024-05-26";
        QTest::newRow("one digit day written in two") << QDate(2024, 5, 1) << "5" << "2024-05-05";
        // April has no 31st. The expected answer is the 28th, not the month's last day, the 30th.
        QTest::newRow("31 in April: the 28th") << QDate(2024, 4, 10) << "31" << "2024-04-28";
        // Text that gives no day falls back to 26. The row after this one logs in on the 27th, so
        // it also shows that the fallback day rolls over to the next month as a typed 26 would.
        QTest::newRow("empty: 26") << QDate(2024, 5, 20) << "" << "2024-05-26";
        QTest::newRow("not a number: 26") << QDate(2024, 5, 27) << "x" << "2024-06-26";
    }
    void closingDates()
    {
        QFETCH(QDate, login);
        QFETCH(QString, day);
        QFETCH(QString, closing);
        // The result is compared as text, so the yyyy-MM-dd form with two-digit month and day is
        // part of what is checked.
        QCOMPARE(ReportClosingDate(login, day), closing);
    }

    void monthTitlesAndShortNumbers()
    {
        // The titles run from the login month backwards. January is chosen so that the second one
        // has to cross into the previous year, from 202401 to 202312.
        QCOMPARE(arrep::MonthTitles(QDate(2024, 1, 15)),
                 (QStringList{"202401", "202312", "202311", "202310", "202309"}));
        // The short number drops the year digits as well as the letters and the leading zeros. The
        // lines below fix the edge cases: a number of zeros keeps one 0 instead of becoming empty,
        // a number as short as ABC12 comes back unchanged, and an empty one stays empty.
        QCOMPARE(arrep::ShortBillNo(QStringLiteral("CKD2024000123")), QStringLiteral("123"));
        QCOMPARE(arrep::ShortBillNo(QStringLiteral("TJD000000")), QStringLiteral("0"));
        QCOMPARE(arrep::ShortBillNo(QStringLiteral("ABC12")), QStringLiteral("ABC12"));
        QCOMPARE(arrep::ShortBillNo(QString()), QString());
    }

    // Through an audit, un-audit and re-audit of a receipt, an adjustment, a return and a hand
    // change of an open figure, every report gives the customer's QMYS (and the ageing's due part
    // DQYS) on both bases.
    void figuresAgree_data()
    {
        // The basis text is passed to the server's functions as it stands, so these two values
        // have to be spelled exactly as the SQL expects them.
        QTest::addColumn<QString>("basis");
        QTest::newRow("invoices") << "销售发票";
        QTest::newRow("delivery notes") << "送货单";
    }
    void figuresAgree()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        QFETCH(QString, basis);
        testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, testsupport::ScratchDb::Schema::Migrated);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        db::Connection &con = sdb.con();
        financefixture::seed(con);
        con.execute(QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerName) values ('C1', '客户一')"));
        // The stored option and the basis handed to each report have to be the same, since the
        // postings run on the server and the reports are then asked for this basis by parameter.
        financefixture::setOption(con, QStringLiteral("YbszCbm7"), basis);
        // Agreement is checked on the seeded data first, so that a later failure can be put down
        // to the step before it.
        checkAgree(con, basis, "seeded");
        financefixture::insertReceipt(con, basis);
        // The last argument of calc chooses between audit (true) and un-audit (false), and "0|" is
        // the answer expected when the posting goes through. Checking it separately keeps a
        // refused audit from passing as agreement on unchanged figures.
        QCOMPARE(financefixture::calc(con, QStringLiteral("SKD"), QStringLiteral("SKD1"), true), QStringLiteral("0|"));
        checkAgree(con, basis, "receipt audited");
        QCOMPARE(financefixture::calc(con, QStringLiteral("SKD"), QStringLiteral("SKD1"), false), QStringLiteral("0|"));
        checkAgree(con, basis, "receipt un-audited");
        // The second audit would show anything the un-audit left behind: a remainder would be
        // counted twice in some figures and not in others.
        QCOMPARE(financefixture::calc(con, QStringLiteral("SKD"), QStringLiteral("SKD1"), true), QStringLiteral("0|"));
        checkAgree(con, basis, "receipt re-audited");
        // The adjustment and the return below go in already audited, with fbitIsCheck = 1, so
        // there is no calc call for them; the reports have to take them up from the insert alone.
        con.execute(QStringLiteral("insert into YsYfAdjust (TJD, fstrBillType, fstrID, fstrName, fdblBILLMoney, fdatMakeDate, fbitIsCheck) "
                                   "values ('TJD1', '应收款', 'C1', '客户一', -35, '2025-06-10', 1)"));
        checkAgree(con, basis, "adjustment");
        // The open amount of a return is negative: a bill of 120 carries fdblwq2 = -120. Reports
        // that took its sign differently would disagree here by 240.
        con.execute(QStringLiteral("insert into ReOWarehouseMaster (ROW, fstr4, fbitIsCheck, fstrCustomerID, fstrCustomerName, fdblBillMoney, "
                                   "fdblwq2, fdatMakeDate, fdatJsdate) values ('ROW1', '已审核', 1, 'C1', '客户一', 120, -120, "
                                   "'2025-06-11', '2025-06-11')"));
        checkAgree(con, basis, "return");
        // The hand change goes to the bill that belongs to the basis under test, CKD1 for delivery
        // notes and SSD1 for invoices. Changing the other one would leave the figures of this
        // basis untested.
        const QString kind = basis == QStringLiteral("送货单") ? QStringLiteral("送货单") : QStringLiteral("销售发票");
        const QString doc = basis == QStringLiteral("送货单") ? QStringLiteral("CKD1") : QStringLiteral("SSD1");
        con.execute(QStringLiteral("select SP_Sale_Opr_AlterWq(:k, 'C1', '10', :d, '2025-06-12', 'tester')"),
                    {{QStringLiteral("k"), kind}, {QStringLiteral("d"), doc}});
        checkAgree(con, basis, "hand change");
    }

    // The customers' open items the server stores (which the ageing, the by-month report and the
    // uncleared receivables read) stay the definition's rows through audits, un-audits, hand
    // changes, a changed customer, amount, date or number, the openings and deletions.
    void storedOpenItemsFollowTheBills()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, testsupport::ScratchDb::Schema::Migrated);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        db::Connection &con = sdb.con();
        financefixture::seed(con);
        // C2 starts without bills of its own from this test; the steps below move an adjustment
        // and an invoice to it, which checks that the stored rows leave one customer and arrive at
        // the other.
        con.execute(QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerName) values ('C1', '客户一'), ('C2', '客户二')"));
        financefixture::setOption(con, QStringLiteral("YbszCbm7"), QStringLiteral("送货单"));
        financefixture::insertReceipt(con, QStringLiteral("送货单"));
        QCOMPARE(storedReceivablesDiffer(con), 0);
        // Guards against an empty success: with nothing stored and nothing defined, the difference
        // above would be 0 too.
        QVERIFY(financefixture::scalar(con, QStringLiteral("select count(*) from Cwgl_YskOpenItem")).toInt() >= 5);
        // Checks the stored rows again after one change and reports that change's name on failure.
        // QVERIFY2 returns from the lambda only, so later steps still run after a mismatch.
        const auto step = [&con](const char *what) { QVERIFY2(storedReceivablesDiffer(con) == 0, what); };
        QCOMPARE(financefixture::calc(con, QStringLiteral("SKD"), QStringLiteral("SKD1"), true), QStringLiteral("0|"));
        step("receipt audited");
        QCOMPARE(financefixture::calc(con, QStringLiteral("SKD"), QStringLiteral("SKD1"), false), QStringLiteral("0|"));
        step("receipt un-audited");
        QCOMPARE(financefixture::calc(con, QStringLiteral("SKD"), QStringLiteral("SKD1"), true), QStringLiteral("0|"));
        step("receipt re-audited");
        // Pairs of a step's name for the failure message and its SQL. The order matters, because
        // each statement works on what the earlier ones left: TJD1 has to exist before it moves to
        // C2 and has to be un-audited before it becomes TJD9, and the receipt's lines go before
        // the receipt itself.
        const char *steps[][2] = {
            {"hand change of the note", "select SP_Sale_Opr_AlterWq('送货单', 'C1', '10', 'CKD1', '2025-06-12', 'tester')"},
            {"hand change of the invoice", "select SP_Sale_Opr_AlterWq('销售发票', 'C1', '30', 'SSD1', '2025-06-12', 'tester')"},
            {"an audited return", "insert into ReOWarehouseMaster (ROW, fstr4, fbitIsCheck, fstrCustomerID, fstrCustomerName, "
                                  "fdblBillMoney, fdblwq2, fdatMakeDate, fdatJsdate) values ('ROW1', '已审核', 1, 'C1', '客户一', "
                                  "120, -120, '2025-06-11', '2025-06-11')"},
            {"an adjustment", "insert into YsYfAdjust (TJD, fstrBillType, fstrID, fstrName, fdblBILLMoney, fdatMakeDate, fbitIsCheck) "
                              "values ('TJD1', '应收款', 'C1', '客户一', -35, '2025-06-10', 1)"},
            {"the adjustment moves to another customer", "update YsYfAdjust set fstrID = 'C2', fstrName = '客户二' where TJD = 'TJD1'"},
            {"the adjustment's amount changes", "update YsYfAdjust set fdblBILLMoney = -70 where TJD = 'TJD1'"},
            // An audited bill keeps its number: un-audited first.
            {"the adjustment is un-audited", "update YsYfAdjust set fbitIsCheck = 0 where TJD = 'TJD1'"},
            {"the adjustment is renumbered", "update YsYfAdjust set TJD = 'TJD9' where TJD = 'TJD1'"},
            {"the note's date changes", "update OWarehouseMaster set fdatMakeDate = '2025-04-30 10:00', fdatJsdate = '2025-07-01' "
                                        "where CKD = 'CKD1'"},
            {"the invoice moves to another customer", "update SaleBillMaster set fstrCustomerID = 'C2', fstrCustomerName = '客户二' "
                                                      "where SSD = 'SSD1'"},
            {"the note is un-audited", "update OWarehouseMaster set fbitIsCheck = 0 where CKD = 'CKD1'"},
            {"the note is audited again", "update OWarehouseMaster set fbitIsCheck = 1 where CKD = 'CKD1'"},
            {"a second opening", "insert into CustomerINIT (fstrCustomerID, fstrCustomerName, fdblQmsl, fdblQmykp, Fdbl1, fdblbalancewai) "
                                 "values ('C2', '客户二', 40, 0, 40, 60)"},
            {"the receivables' opening date", "insert into AccountPeriod (fstrPeriodID, fdatStart, fdatEnd, fbitIsYSK, fdatYSK) values "
                                              "('202501', '2025-01-01', '2025-01-31', 1, '2025-01-01') on conflict (fstrPeriodID) "
                                              "do update set fbitIsYSK = 1, fdatYSK = excluded.fdatYSK"},
            // An audited bill goes only un-audited (its delete guard refuses it).
            {"un-audit the return", "update ReOWarehouseMaster set fbitIsCheck = 0 where ROW = 'ROW1'"},
            {"delete the return", "delete from ReOWarehouseMaster where ROW = 'ROW1'"},
            // The note goes only after the receipt naming it.
            {"un-audit the receipt", "update SaleSettleMaster set fbitIsCheck = 0 where SKD = 'SKD1'"},
            {"delete the receipt's lines", "delete from SaleSettleDetail where SKD = 'SKD1'"},
            {"delete the receipt", "delete from SaleSettleMaster where SKD = 'SKD1'"},
            {"un-audit the note", "update OWarehouseMaster set fbitIsCheck = 0 where CKD = 'CKD1'"},
            {"delete the note", "delete from OWarehouseMaster where CKD = 'CKD1'"},
            {"delete the opening", "delete from CustomerINIT where fstrCustomerID = 'C1'"},
        };
        // The comparison follows every single statement, so an error cannot be hidden by a later
        // change that happens to put the stored rows right again.
        for (const auto &st : steps) {
            // The statements are plain char literals with Chinese values in them, so they have to
            // be read as UTF-8; a Latin-1 conversion would change the values that the SQL
            // compares.
            testsupport::executeOnAuditRoad(con, QString::fromUtf8(st[1]));
            step(st[0]);
        }
        // What was left is still stored: C2's invoice and opening on the invoice basis.
        QCOMPARE(financefixture::scalar(con, QStringLiteral("select count(*) from Cwgl_YskOpenItem where fstrBasis = '销售发票' "
                                                            "and fstrCustomerID = 'C2' and fstrsType in ('销售发票', '期初应收')"))
                     .toInt(),
                 2);
    }

    // The un-invoiced figure the ageing reads from the months the server keeps stays the one the
    // postings give through audits, un-audits, changes of amount, date, customer and kind, and
    // deletions of notes, returns, invoices and invoice adjustments.
    void notInvoicedKeptByTheBills()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, testsupport::ScratchDb::Schema::Migrated);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        db::Connection &con = sdb.con();
        financefixture::seed(con);
        con.execute(QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerName) values ('C1', '客户一'), ('C2', '客户二')"));
        // The opening amount is set before the first check, so the ageing figures are compared
        // with a non-zero opening in place from the start.
        con.execute(QStringLiteral("update CustomerINIT set fdblQmykp = 70 where fstrCustomerID = 'C1'"));
        QCOMPARE(qpDisagreements(con), QStringList());
        // The statements run in this order on the same four bills. CKD7, made in May, is audited,
        // raised from 400 to 420 while audited, then moved to C2 and to 2025-06-09 in one update:
        // its amount has to leave C1's May and arrive in C2's June. SSD7 is un-audited before its
        // amount and month change. TJD7 changes kind and back, which has to take it out of the
        // un-invoiced figure and then, un-audited, keep it out.
        const QStringList steps{
            "insert into OWarehouseMaster (CKD, fbitIsCheck, fstrCustomerID, fstrCustomerName, fdblBillMoney, fdblwq2, fdblwq3, "
            "fdatMakeDate, fdatJsdate) values ('CKD7', 0, 'C1', '客户一', 400, 400, 400, '2025-05-20', '2025-06-20')",
            "insert into SaleBillMaster (SSD, fbitIsCheck, fstrCustomerID, fstrCustomerName, fdblBillMoney, fdblSkMoney, fdatMakeDate, "
            "fdatjsDate) values ('SSD7', 0, 'C1', '客户一', 150, 0, '2025-06-05', '2025-06-25')",
            "insert into ReOWarehouseMaster (ROW, fbitIsCheck, fstrCustomerID, fstrCustomerName, fdblBillMoney, fdblwq2, fdatMakeDate, "
            "fdatJsdate) values ('ROW7', 1, 'C1', '客户一', 30, -30, '2025-06-08', '2025-06-08')",
            "insert into YsYfAdjust (TJD, fstrBillType, fstrID, fstrName, fdblBILLMoney, fdatMakeDate, fbitIsCheck) "
            "values ('TJD7', '销售欠票', 'C1', '客户一', -12, '2025-05-02', 1)",
            "update OWarehouseMaster set fbitIsCheck = 1 where CKD = 'CKD7'",
            "update SaleBillMaster set fbitIsCheck = 1 where SSD = 'SSD7'",
            "update SaleBillMaster set fbitIsCheck = 0 where SSD = 'SSD7'",
            "update SaleBillMaster set fdblBillMoney = 175, fdatMakeDate = '2025-05-06' where SSD = 'SSD7'",
            "update SaleBillMaster set fbitIsCheck = 1 where SSD = 'SSD7'",
            "update OWarehouseMaster set fdblBillMoney = 420 where CKD = 'CKD7'",
            "update OWarehouseMaster set fstrCustomerID = 'C2', fdatMakeDate = '2025-06-09' where CKD = 'CKD7'",
            "update YsYfAdjust set fstrBillType = '应收款' where TJD = 'TJD7'",
            "update YsYfAdjust set fstrBillType = '销售欠票', fbitIsCheck = 0 where TJD = 'TJD7'",
            "update OWarehouseMaster set fdblwq2 = 100 where CKD = 'CKD7'",
            // An audited bill goes only un-audited (its delete guard refuses it).
            "update ReOWarehouseMaster set fbitIsCheck = 0 where ROW = 'ROW7'",
            "delete from ReOWarehouseMaster where ROW = 'ROW7'",
            "update OWarehouseMaster set fbitIsCheck = 0 where CKD = 'CKD7'",
            "delete from OWarehouseMaster where CKD = 'CKD7'",
        };
        for (const QString &step : steps) {
            // The check follows each statement and the message carries the SQL itself with the
            // disagreeing lines, because these steps have no names of their own.
            testsupport::executeOnAuditRoad(con, step);
            QVERIFY2(qpDisagreements(con).isEmpty(), qPrintable(step + QStringLiteral(": ") + qpDisagreements(con).join(QStringLiteral("; "))));
        }
        // Something was kept all along: C1's months still hold the seeded note and invoice and SSD7.
        QVERIFY(financefixture::scalar(con, QStringLiteral("select count(*) from Cwgl_YskMonth where fstrCustomerID = 'C1' and fdblQp <> 0"))
                    .toInt() > 0);
    }

    // d = closing date - settlement date; a settlement later in the closing month is this month's,
    // one in a later month is future.
    void ageingBuckets_data()
    {
        // js is the settlement date, bucket the column that should hold the 100, and due whether
        // the amount counts in DQYS. The rows sit in pairs on both sides of each limit.
        QTest::addColumn<QString>("js");
        QTest::addColumn<QString>("bucket");
        QTest::addColumn<bool>("due");
        // The upper limit belongs to the lower bucket: 30 days is still FDBL0_30 and 31 is
        // FDBL30_60. The dates are counted back from 2024-05-20 in a leap year, so 2024-02-20 is
        // 90 days back: 29 days to 20 March and 61 more to 20 May.
        QTest::newRow("d 0") << "2024-05-20" << "FDBL0_30" << true;
        QTest::newRow("d 30") << "2024-04-20" << "FDBL0_30" << true;
        QTest::newRow("d 31") << "2024-04-19" << "FDBL30_60" << true;
        QTest::newRow("d 60") << "2024-03-21" << "FDBL30_60" << true;
        QTest::newRow("d 61") << "2024-03-20" << "FDBL60_90" << true;
        QTest::newRow("d 90") << "2024-02-20" << "FDBL60_90" << true;
        QTest::newRow("d 91") << "2024-02-19" << "FDBL90_120" << true;
        QTest::newRow("d 120") << "2024-01-21" << "FDBL90_120" << true;
        QTest::newRow("d 121") << "2024-01-20" << "fdbl120" << true;
        // From here the settlement date is after the closing date, so nothing is due. Only the
        // month separates the two buckets: 31 May is 11 days ahead and stays in FDBLCur, while 1
        // June, one day further, is already FDBLCur30.
        QTest::newRow("tomorrow") << "2024-05-21" << "FDBLCur" << false;
        QTest::newRow("month end") << "2024-05-31" << "FDBLCur" << false;
        QTest::newRow("next month") << "2024-06-01" << "FDBLCur30" << false;
    }
    void ageingBuckets()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        QFETCH(QString, js);
        QFETCH(QString, bucket);
        QFETCH(bool, due);
        testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, testsupport::ScratchDb::Schema::Migrated);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        db::Connection &con = sdb.con();
        // The make date is the same for every row and lies before all the settlement dates, so
        // only the settlement date can decide the bucket.
        oneInvoice(con, QStringLiteral("2023-12-01"), js);
        auto r = con.exec(QStringLiteral("select * from SP_Cwgl_YskZlfx('2024-05-20', '', '销售发票', '按客户')"));
        QVERIFY(r.next());
        // All seven buckets are read, not just the expected one, so an amount counted in two of
        // them fails. The field name is compared with the bucket case-sensitively, which is why
        // the data rows write fdbl120 in small letters.
        for (const char *f : {"FDBLCur", "FDBLCur30", "FDBL0_30", "FDBL30_60", "FDBL60_90", "FDBL90_120", "fdbl120"})
            QCOMPARE(r.value(QLatin1String(f)).toDouble(), QLatin1String(f) == bucket ? 100.0 : 0.0);
        QCOMPARE(r.value(QStringLiteral("FDBLQMYS")).toDouble(), 100.0);
        // The database holds a single open invoice, so a second row would mean that the report had
        // split or repeated the customer.
        QVERIFY(!r.next());
        // The detail function has to draw the line between due and not due at the same day as the
        // buckets: 100 for the settlement dates up to the closing day, 0 for the later ones.
        QCOMPARE(num(con, QStringLiteral("select DQYS from SP_Cwgl_YskzlfxDetail('K1', '2024-05-20', '销售发票')")), due ? 100.0 : 0.0);
    }

    // The month an item was made picks its column, counted back from the login month.
    void monthColumns_data()
    {
        // The test logs in on 2024-01-15, so the columns count calendar months back from January
        // and not days. An item made on 2023-12-31 is only 15 days old but belongs in FDBL30_60,
        // because December is one month back. From the fourth month back, everything falls in
        // fdbl120.
        QTest::addColumn<QString>("made");
        QTest::addColumn<QString>("column");
        QTest::newRow("login month") << "2024-01-03" << "FDBL0_30";
        QTest::newRow("one back, last day") << "2023-12-31" << "FDBL30_60";
        QTest::newRow("two back") << "2023-11-01" << "FDBL60_90";
        QTest::newRow("three back") << "2023-10-15" << "FDBL90_120";
        QTest::newRow("four back") << "2023-09-30" << "fdbl120";
        QTest::newRow("long before") << "2021-02-01" << "fdbl120";
    }
    void monthColumns()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        QFETCH(QString, made);
        QFETCH(QString, column);
        testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, testsupport::ScratchDb::Schema::Migrated);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        db::Connection &con = sdb.con();
        oneInvoice(con, made, made);
        // The opening has no month of its own to be sorted by, so this 40 shows where the report
        // puts it.
        con.execute(QStringLiteral("insert into CustomerINIT (fstrCustomerID, fstrCustomerName, Fdbl1) values ('K1', '客户K', 40)"));
        // The last argument is the login date from which the columns are counted; it differs from
        // the closing date in the first one. The call in figures() leaves it out, as it only needs
        // the total.
        auto r = con.exec(QStringLiteral("select * from SP_Final_Rpt_ARDetail('2024-01-31', '', '销售发票', '按客户', '2024-01-15')"));
        QVERIFY(r.next());
        for (const char *f : {"FDBL0_30", "FDBL30_60", "FDBL60_90", "FDBL90_120", "fdbl120"})
            QCOMPARE(r.value(QLatin1String(f)).toDouble(), QLatin1String(f) == column ? 100.0 : 0.0);
        // In this report FDBLCur holds the opening balance, unlike the ageing, where it holds what
        // settles later in the closing month. The total is then 100 from the invoice and 40 from
        // the opening, 140.
        QCOMPARE(r.value(QStringLiteral("FDBLCur")).toDouble(), 40.0);
        QCOMPARE(r.value(QStringLiteral("FDBLQMYS")).toDouble(), 140.0);
    }

    // Ticking "默认显示前" with N typed moves the range to N months before the login month up to
    // the day after login; "不显示明细" keeps the bills' own rows and unticking brings the lines
    // back without a new query.
    void statementRangeAndDetail_data()
    {
        // The range begins on the first day of the month reached: from a login on 2024-05-20, two
        // months back gives 2024-03-01 and three give 2024-02-01. The end is 2024-05-21 for both.
        QTest::addColumn<QString>("months");
        QTest::addColumn<QString>("heading");
        QTest::newRow("N = 2") << "2" << "日期从 2024-03-01 到 2024-05-21";
        QTest::newRow("N = 3") << "3" << "日期从 2024-02-01 到 2024-05-21";
    }
    void statementRangeAndDetail()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        QFETCH(QString, months);
        QFETCH(QString, heading);
        testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, testsupport::ScratchDb::Schema::Migrated);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        db::Connection &con = sdb.con();
        docfixture::Session session(con);
        // The login date and the basis are global values, not arguments of the window, so they
        // have to be set before it is opened.
        LoginDate = QDate(2024, 5, 20);
        ReceiptSourceType = QStringLiteral("送货单");
        con.execute(QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerName) values ('K2', '客户二')"));
        // The April note of 300 lies inside both ranges and the January note of 50 before both.
        // The statement should therefore open with 50 and end at 350 for either number of months.
        con.execute(QStringLiteral("insert into OWarehouseMaster (CKD, fbitIsCheck, fstrCustomerID, fstrCustomerName, fdblBillMoney, "
                                   "fdblwq2, fdblwq3, fdatMakeDate, fdatJsdate) values ('CKD2024000007', 1, 'K2', '客户二', 300, 300, 300, "
                                   "'2024-04-10', '2024-05-10'), ('CKD2024000008', 1, 'K2', '客户二', 50, 50, 50, '2024-01-10', '2024-01-10')"));
        // The two lines add up to the note's 300 and give the statement two printed-item rows
        // under the note, which is what the detail tick hides.
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into OWarehouseDetail (CKD, fintOrder, fstrProductStyle, fdblProductQuantity, fstrproductUnit, "
                                   "fdblProductMoney) values ('CKD2024000007', 1, '彩盒', 100, '只', 200), "
                                   "('CKD2024000007', 2, '说明书', 100, '张', 100)"));
        // A workstation that has kept no statement settings yet.
        QTemporaryDir folder;
        sys::setProgramFolder(folder.path());
        // The program folder is shared by the whole process. The guard sets it back even when a
        // failed check returns early, and as it is declared after the temporary folder, it runs
        // before that folder is deleted.
        const auto restore = qScopeGuard([] { sys::setProgramFolder(QString()); });
        auto *w = new TFinan_CheckCusAccounts_ListRepFrm;
        w->ReportCustomerId = QStringLiteral("K2");
        // The click lands near the left edge, on the box itself. The widget can be wider than its
        // box and text, and a click in its middle might then miss the part that reacts.
        QTest::mouseClick(w->MonthsChk, Qt::LeftButton, {}, QPoint(4, w->MonthsChk->height() / 2));
        QVERIFY(w->MonthsChk->isChecked());
        w->MonthsEdt->setFocus();
        QTest::keyClicks(w->MonthsEdt, months);
        // Customer, tick and number of months are all in place before the window is shown, so the
        // heading and the rows checked below are those of its opening.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->Label1->text(), heading);
        // The pointer is kept across the clicks on the detail tick below: the same query object
        // shows fewer or more rows.
        db::Query *q = w->listQuery();
        QVERIFY(q->isActive());
        // Opening row, the note of April and its two lines (the January note is before the range
        // for N = 2 and 3, so it is in the opening balance).
        QCOMPARE(q->recordCount(), 4);
        // The opening row carries only what lies before the range, the 50 of the January note.
        q->first();
        QCOMPARE(q->value(QStringLiteral("billtype")).toString(), QStringLiteral("期初余额"));
        QCOMPARE(q->value(QStringLiteral("QMMONEY")).toDouble(), 50.0);
        // The last row is the note's second printed-item line. It has no date of its own, which
        // sets it apart from the row of the bill.
        q->last();
        QVERIFY(q->value(QStringLiteral("tallyDATE")).isNull());
        // The note's number shows the arrow a click there follows; the opening row and the
        // printed-item lines, without a number, show none.
        {
            widgets::GridView *v = w->DBGridEh1->view();
            const int c = w->DBGridEh1->columnIndex(w->DBGridEh1->columnByField(QStringLiteral("BILLNO")));
            // Only what the viewport shows is in the grabbed picture, so the column has to be
            // scrolled into view before its cells are measured.
            v->scrollTo(v->model()->index(0, c));
            // The arrow and the picture are brought to one pixel format, as the comparison below
            // is for exact equality of colour values.
            const QImage arrow = widgets::RowArrowImage().convertToFormat(QImage::Format_ARGB32);
            const QImage shot = v->viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
            auto arrowAt = [&](int row) {
                const QRect cell = v->visualRect(v->model()->index(row, c));
                // This has to be the place where the grid paints the arrow, one pixel in from the
                // cell's left edge and centred in its height. Cell coordinates are used directly
                // as picture pixels.
                const QPoint at(cell.left() + 1, cell.center().y() - arrow.height() / 2);
                int opaque = 0, same = 0;
                // Only fully opaque arrow pixels are compared; half-transparent ones at the edges
                // are mixed with the cell's background and would never be equal.
                for (int y = 0; y < arrow.height(); ++y)
                    for (int x = 0; x < arrow.width(); ++x)
                        if (qAlpha(arrow.pixel(x, y)) == 255) {
                            ++opaque;
                            same += shot.pixel(at + QPoint(x, y)) == arrow.pixel(x, y) ? 1 : 0;
                        }
                // Requiring at least one opaque pixel keeps an empty arrow image from matching
                // every cell.
                return opaque > 0 && same == opaque;
            };
            // Row 0 is the opening, row 1 the note and row 2 its first printed-item line.
            QVERIFY(!arrowAt(0));
            QVERIFY(arrowAt(1));
            QVERIFY(!arrowAt(2));
        }
        // Ticking leaves the opening and the note, 2 rows of 4. The note's balance stays 50 + 300
        // = 350, so hiding the lines takes no money out of the statement.
        QTest::mouseClick(w->DetailChk, Qt::LeftButton, {}, QPoint(4, w->DetailChk->height() / 2));
        QCOMPARE(q->recordCount(), 2);
        q->last();
        QCOMPARE(q->value(QStringLiteral("QMMONEY")).toDouble(), 350.0);
        QTest::mouseClick(w->DetailChk, Qt::LeftButton, {}, QPoint(4, w->DetailChk->height() / 2));
        QCOMPARE(q->recordCount(), 4);
        w->close();
    }

    // The tick and the number of months of "默认显示前" are the workstation's: a statement closed
    // with them set gives the next statement, a new window, the same range at its opening.
    void statementKeepsMonthsOnWorkstation()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, testsupport::ScratchDb::Schema::Migrated);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        docfixture::Session session(sdbRow.db().con());
        QTemporaryDir folder;
        // The settings go into an empty folder of this test, so the workstation's own are neither
        // read nor changed, and both windows below share it.
        sys::setProgramFolder(folder.path());
        const auto restore = qScopeGuard([] { sys::setProgramFolder(QString()); });
        LoginDate = QDate(2024, 5, 20);
        ReceiptSourceType = QStringLiteral("送货单");
        auto *first = new TFinan_CheckCusAccounts_ListRepFrm;
        first->show();
        QVERIFY(QTest::qWaitForWindowExposed(first));
        QTest::mouseClick(first->MonthsChk, Qt::LeftButton, {}, QPoint(4, first->MonthsChk->height() / 2));
        QTest::mouseClick(first->MonthsEdt, Qt::LeftButton);
        QTest::keyClicks(first->MonthsEdt, QStringLiteral("2"));
        // The second window is created only after this close, because closing is what keeps the
        // tick and the number.
        first->close();
        auto *next = new TFinan_CheckCusAccounts_ListRepFrm;
        // Checked before show(), so the kept values have to be there once the window is
        // constructed; the range it opens with depends on them.
        QVERIFY(next->MonthsChk->isChecked());
        QCOMPARE(next->MonthsEdt->text(), QStringLiteral("2"));
        next->ReportCustomerId = QStringLiteral("K2");
        next->show();
        QVERIFY(QTest::qWaitForWindowExposed(next));
        // The login date is that of the "N = 2" row in statementRangeAndDetail, and so is the
        // heading.
        QCOMPARE(next->Label1->text(), QStringLiteral("日期从 2024-03-01 到 2024-05-21"));
        next->close();
    }

    // Opened as a sales document opens it (customer and login date), the uncleared window heads
    // itself with the closing date, lists every open item however old, and its footer is QMYS.
    // The delivery note opens it from its second page for the note's customer.
    void unclearedFromADocument()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, testsupport::ScratchDb::Schema::Migrated);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        db::Connection &con = sdb.con();
        docfixture::Session session(con);
        LoginDate = QDate(2024, 5, 20);
        ReceiptSourceType = QStringLiteral("销售发票");
        // The invoice is 19 years older than the closing date. A window with any usual lower date
        // limit would list nothing.
        oneInvoice(con, QStringLiteral("2005-03-01"), QStringLiteral("2005-04-01"));
        // The window is created through the registry by its class name, and the cast then confirms
        // that the name leads to the expected type.
        QWidget *made = EnsureRegisteredWindow(QStringLiteral("TFinan_NotGatheringDocu_ListRepFrm"));
        auto *w = qobject_cast<TFinan_NotGatheringDocu_ListRepFrm *>(made);
        QVERIFY(w);
        // The customer and the closing date are handed over as properties by name. They have to be
        // set before show(), as the heading and the list are checked right after it.
        w->setProperty("CustomerId", QStringLiteral("K1"));
        w->setProperty("JzDate", QStringLiteral("2024-05-20"));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->Label12->text(), QStringLiteral("结帐日期为 2024-05-20"));
        QCOMPARE(w->listQuery()->recordCount(), 1);
        const int col = w->DBGridEh1->columnIndex(w->DBGridEh1->columnByField(QStringLiteral("fdblwq")));
        // The footer is compared with the server's own QMYS, so the sum in the window and the
        // figure of the customer are tied together and not just both to a literal.
        QCOMPARE(w->DBGridEh1->footerValue(col).toDouble(),
                 num(con, QStringLiteral("select QMYS from SP_Cwgl_YskzlfxDetail('K1', '2024-05-20', '销售发票')")));
        w->close();

        // The delivery note's "未清" beside "到期应收", on its second page, opens it so.
        con.execute(QStringLiteral("insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fstrCustomerID, fstrCustomerName, fdatMakeDate) "
                                   "values ('CKDK', '未定', 0, 'K1', '客户K', '2024-05-18')"));
        TMarket_DeliverGoods_DocuFrm note;
        note.OpenBill(QStringLiteral("CKDK"));
        QVERIFY(testsupport::activate(&note));
        QTabBar *tabs = note.HidePageC->tabBar();
        // Image4 sits on the second page and is not visible until that page is chosen, so the tab
        // has to be clicked first.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QCOMPARE(note.HidePageC->currentWidget(), note.TabSheet2);
        QVERIFY(note.Image4->isVisible());
        QCOMPARE(note.Image4->text(), QStringLiteral("未清"));
        ScriptedDialogService dialogs;
        QString customer, day;
        // Starts at -1, which no list can have, so a handler that never ran is told apart from an
        // empty list.
        int rows = -1;
        // Runs inside the click on Image4, when the note opens the window modally. The values are
        // copied out here because the window is closed before the handler returns. For any other
        // window the handler just returns 0, and the checks below then fail.
        dialogs.onModal([&](QWidget *win) {
            auto *list = qobject_cast<TFinan_NotGatheringDocu_ListRepFrm *>(win);
            if (!list)
                return 0;
            list->show();
            customer = list->property("CustomerId").toString();
            day = list->property("JzDate").toString();
            rows = list->listQuery()->recordCount();
            list->close();
            return 0;
        });
        QTest::mouseClick(note.Image4, Qt::LeftButton);
        // The customer comes from the note. The day is the login date, 2024-05-20, not the note's
        // own make date. The one row is the invoice of 2005.
        QCOMPARE(customer, QStringLiteral("K1"));
        QCOMPARE(day, QStringLiteral("2024-05-20"));
        QCOMPARE(rows, 1);
    }

    // The condition dialog: another grouping hides and empties the customer boxes, which take no
    // typing; OK opens the window of the ticked grouping with the dialog's range.
    void conditionDialogOpensItsGrouping()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, testsupport::ScratchDb::Schema::Migrated);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        db::Connection &con = sdb.con();
        docfixture::Session session(con);
        // Login on the 28th with day 26 is the case of closingDates that rolls into the next
        // month, so the report should close on 2024-06-26 even though the period ends on
        // 2024-05-31.
        LoginDate = QDate(2024, 5, 28);
        ReconcileDay = QStringLiteral("26");
        PeriodStartDate = QDate(2024, 5, 1);
        PeriodEndDate = QDate(2024, 5, 31);
        ScriptedDialogService dialogs;
        auto *dlg = new TFinan_ARCondition_Frm(arrep::Family::Statistics);
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg));
        // The customer grouping is the one ticked at opening; the rest of the test leaves it for
        // db6 and comes back.
        QVERIFY(dlg->db4->isChecked());
        dlg->DBEditEh1->setFocus();
        // The name box is filled from the customer code only, so typed letters must leave it
        // empty.
        QTest::keyClicks(dlg->DBEditEh1, QStringLiteral("abc"));
        QCOMPARE(dlg->DBEditEh1->text(), QString());
        QTest::mouseClick(dlg->db6, Qt::LeftButton, {}, QPoint(4, dlg->db6->height() / 2));
        // isHidden() tells whether the box itself was hidden, whatever the state of the dialog
        // around it.
        QVERIFY(dlg->CidEdt->isHidden());
        QCOMPARE(dlg->TargetClass(), QStringLiteral("TFinan_ARByMarketerStatistics_ListRepFrm"));
        // A salesman with one customer's invoice of the period: one summary row of his.
        con.execute(QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerName, Fstrobligate2) values ('K3', '客户三', '张三')"));
        con.execute(QStringLiteral("insert into SaleBillMaster (SSD, fbitIsCheck, fstrCustomerID, fstrCustomerName, fdblBillMoney, "
                                   "fdblSkMoney, fdatMakeDate, fdatjsDate) values ('SSDS', 1, 'K3', '客户三', 70, 0, '2024-05-10', '2024-05-10')"));
        ReceiptSourceType = QStringLiteral("销售发票");
        QString heading, closing, salesman;
        double kp = 0;
        // The report is shown, read and closed inside the click on OK. The results start empty or
        // 0 and are filled only if the window has the expected label, type and single row, so a
        // wrong window shows up in the comparisons after the click.
        dialogs.onModal([&](QWidget *report) {
            report->show();
            if (auto *label = report->findChild<QLabel *>(QStringLiteral("Label1")))
                heading = label->text();
            closing = report->property("ClosingDate").toString();
            if (auto *list = qobject_cast<TFinan_ARReport_ListRepFrm *>(report)) {
                db::Query *q = list->listQuery();
                // The values are taken only when there is exactly one row; a report listing
                // further groups would leave the salesman empty and fail.
                if (q->isActive() && q->recordCount() == 1) {
                    salesman = q->value(QStringLiteral("FSTRYWY")).toString();
                    kp = q->value(QStringLiteral("FDBLCBQKP")).toDouble();
                }
            }
            report->close();
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(dlg->ConfirmBtn, Qt::LeftButton);
        QCOMPARE(heading, QStringLiteral("日期从 2024-05-01 到 2024-05-31 应收帐款"));
        QCOMPARE(closing, QStringLiteral("2024-06-26"));
        QCOMPARE(salesman, QStringLiteral("张三"));
        QCOMPARE(kp, 70.0);
        // Going back to the customer grouping shows the code box again, and it is empty: the
        // change of grouping cleared it.
        QTest::mouseClick(dlg->db4, Qt::LeftButton, {}, QPoint(4, dlg->db4->height() / 2));
        QVERIFY(!dlg->CidEdt->isHidden());
        QCOMPARE(dlg->CidEdt->text(), QString());
        // The dialog is still there after OK and was created with new, so the test deletes it
        // itself.
        delete dlg;
    }

    // A customer code typed into the statistics dialog's 客户 and left: the name comes, OK lists
    // that customer alone, and the dialog holds the customer again when the report closes. An
    // unknown code says so and empties the box.
    void typedCustomerListsThatCustomer()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, testsupport::ScratchDb::Schema::Migrated);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        db::Connection &con = sdbRow.db().con();
        docfixture::Session session(con);
        LoginDate = QDate(2024, 5, 28);
        ReconcileDay = QStringLiteral("26");
        PeriodStartDate = QDate(2024, 5, 1);
        PeriodEndDate = QDate(2024, 5, 31);
        ReceiptSourceType = QStringLiteral("销售发票");
        con.execute(QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerName) values ('K3', '客户三'), ('K4', '客户四')"));
        // Both customers have an invoice in the period, so a report that ignored the typed code
        // would list K3 as well.
        con.execute(QStringLiteral("insert into SaleBillMaster (SSD, fbitIsCheck, fstrCustomerID, fstrCustomerName, fdblBillMoney, "
                                   "fdblSkMoney, fdatMakeDate, fdatjsDate) values "
                                   "('SSD3', 1, 'K3', '客户三', 70, 0, '2024-05-10', '2024-05-10'), "
                                   "('SSD4', 1, 'K4', '客户四', 40, 0, '2024-05-11', '2024-05-11')"));
        ScriptedDialogService dialogs;
        auto *dlg = new TFinan_ARCondition_Frm(arrep::Family::Statistics);
        // The dialog has to be the active window, because typeKeys and pressKey are given no
        // widget and depend on where the focus is.
        QVERIFY(testsupport::activate(dlg));
        QTest::mouseClick(dlg->CidEdt, Qt::LeftButton);
        testsupport::typeKeys(QStringLiteral("K9"));
        // Leaving the box with Tab is what starts the lookup. K9 is not among the inserted
        // customers, so exactly one message is expected and the box is emptied.
        testsupport::pressKey(Qt::Key_Tab);
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), QStringList{QStringLiteral("客户不存在,请重新选择客户")});
        QCOMPARE(dlg->CidEdt->text(), QString());
        // The Tab moved the focus on, so the box is clicked again before the second code is typed.
        QTest::mouseClick(dlg->CidEdt, Qt::LeftButton);
        testsupport::typeKeys(QStringLiteral("K4"));
        testsupport::pressKey(Qt::Key_Tab);
        QCOMPARE(dlg->DBEditEh1->text(), QStringLiteral("客户四"));
        QStringList listed;
        dialogs.onModal([&](QWidget *report) {
            report->show();
            if (auto *list = qobject_cast<TFinan_ARReport_ListRepFrm *>(report)) {
                db::Query *q = list->listQuery();
                // The conditions stand in this order so that an inactive query is never asked for
                // its rows, and moveTo() puts the query on the row before its value is read. The
                // code is trimmed, so padding from the database does not matter.
                for (int r = 0; q->isActive() && r < q->recordCount() && q->moveTo(r); ++r)
                    listed << q->value(QStringLiteral("FSTRCID")).toString().trimmed();
            }
            report->close();
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(dlg->ConfirmBtn, Qt::LeftButton);
        QCOMPARE(listed, QStringList{QStringLiteral("K4")});
        // OK must not use the dialog up: after the report closes it is still visible with code and
        // name in place, ready for another run.
        QVERIFY(dlg->isVisible());
        QCOMPARE(dlg->CidEdt->text(), QStringLiteral("K4"));
        QCOMPARE(dlg->DBEditEh1->text(), QStringLiteral("客户四"));
        delete dlg;
    }
};

// Registers the class with the test runner. The .moc file has to be included after the class
// because a Q_OBJECT class declared in a .cpp file gets its generated code only that way.
TAVREL_TEST(ReceivableReportsTest);
#include "ReceivableReportsTest.moc"
