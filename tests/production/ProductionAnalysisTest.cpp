// The material usage analysis and the employee performance report: which report the usage
// dialog opens, the server's figures over a small fixture (audited bills only, day edges, the
// returns and supplements, the performance sums and kinds), and the windows as a person works
// them (dialog toggles and dispatch, the pie, the ticket arrow, the performance kinds).
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/ChartPanel.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "production/Manu_EmployeePerformanceCheck_ListRepUnt.h"
#include "production/Manu_ProductionAnalysis_Rules.h"
#include "production/Manu_UsingAnalysis_DocuUnt.h"
#include "tests/core/DocFixture.h"
#include "tests/production/ListsFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using testsupport::ScratchDb;
using namespace prodanalysis;

// Written as a macro and not a function because QSKIP and QVERIFY2 leave the function they stand
// in, and because sdbRow, session and dlg must live until the test body ends. It leaves the names
// sdb, con, session and dlg in the test's scope, so it can stand once per test. The scratch row is
// checked before its connection is bound, and the account periods are added before any fixture
// audits a bill. The last declaration has no semicolon; the line that uses the macro supplies it.
#define PG_ENV                                                                                                         \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                      \
    QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));                                                              \
    testsupport::ScratchDb &sdb = sdbRow.db();                                                                      \
    db::Connection &con = sdb.con();                                                                                   \
    docfixture::Session session(con);                                                                                  \
    schema::ensureAccountPeriods(con, kStart);                                                                         \
    ScriptedDialogService dlg

namespace {
// Turns the UTF-8 bytes of a source literal into a QString. The Chinese texts of the fixtures and
// of the expected rows both pass through here, so they compare as the same characters.
QString u8(const char *s) { return QString::fromUtf8(s); }
// The fixtures' bills are of March and April 2026: the environment adds that year's periods,
// whatever day the test runs.
const QDate kStart(2026, 3, 1), kEnd(2026, 3, 31);

void sql(db::Connection &con, const QString &text, const QVariantMap &params = {})
{
    // The fixtures' rows and the edits made by storedFigures both go through this one call, so a
    // test's later update takes the same way into the database as the rows it changes.
    testsupport::executeOnAuditRoad(con, text, params);
}

// A requisition (kind, return flag) of one line, audited at `at` through its audit function
// unless `audit` is false.
void requisition(db::Connection &con, const QString &no, const char *kind, bool ret, const QDateTime &at, const char *ticket,
                 const char *material, double count, double money, const char *machine, const char *reason, bool audit = true)
{
    // The bill is saved open, with fbitIsCheck 0. When it is to be audited, the call further down
    // does it, so the audit's own effects take place as well and not just a changed flag.
    sql(con, QStringLiteral("insert into DrawMatMaster (LLD, fstrManualID, fbitRedOrBlue, fdatMakedate, fstrWorkPeriod, fbitIsCheck) "
                            "values (:n, :k, :r, :at, '未定', 0)"),
        {{QStringLiteral("n"), no}, {QStringLiteral("k"), u8(kind)}, {QStringLiteral("r"), ret ? 1 : 0}, {QStringLiteral("at"), at}});
    // The line's quantity goes into both fdbl5 and fdblProductQuantity, and the material's code
    // serves as its name too. A return keeps a positive quantity but takes negative money: L3
    // stores 30 sheets and -15. That sign is what lets a plain sum over the lines net the returns
    // off.
    sql(con, QStringLiteral("insert into DrawMatDetail (LLD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fdbl5, fstr5, "
                            "fdblProductQuantity, fdblProductMoney, fstr1, fstrjch, fstrXh, fstrMemo) "
                            "values (:n, 1, :m, :m, 'A4', :c, :u, :c, :money, :t, :part, :x, :why)"),
        {{QStringLiteral("n"), no}, {QStringLiteral("m"), QLatin1String(material)}, {QStringLiteral("c"), count},
         {QStringLiteral("u"), u8("张")}, {QStringLiteral("money"), ret ? -money : money}, {QStringLiteral("t"), QLatin1String(ticket)},
         {QStringLiteral("part"), u8("盒面")}, {QStringLiteral("x"), u8(machine)}, {QStringLiteral("why"), u8(reason)}});
    // An open bill stops here. Its rows are in the tables, so a report that forgot to filter on
    // the audit would show them.
    if (!audit)
        return;
    // The period is taken from the bill's own moment, so a bill of March passes 202603 and the one
    // of April 1st passes 202604. Passing a fixed month would no longer fit a bill added in
    // another month.
    db::Result r = con.exec(QStringLiteral("select return_value from SP_CALC_LLD('1', :p, :n, 'admin', :at)"),
                            {{QStringLiteral("p"), at.date().toString(QStringLiteral("yyyyMM"))},
                             {QStringLiteral("n"), no},
                             {QStringLiteral("at"), at}});
    // These checks stand in a helper: a failure marks the running test as failed but returns from
    // this function only, so the calling test goes on to its own steps.
    QVERIFY(r.next());
    QCOMPARE(r.value(0).toInt(), 0);
}

// Ticket G1 made in March needs 1000 sheets of M1 and 10 of M2; G0 was made in February.
// Requisitions: G1 issue 1000 M1 (press 1), supplement 50 M1 (press 1, "版材问题"), return 30 M1,
// an issue of M3 on the last day at 23:59 (press 2), an unaudited issue (not counted); G0 an
// issue of M1 in March (press 2) and one on April 1st (outside).
void addUsage(db::Connection &con)
{
    // M1 and M2 share the parent 01 and M3 has 02. This gives the category grouping two groups:
    // paper 500 + 25 - 15 + 100 = 610 and ink 90.
    sql(con, QStringLiteral("insert into Product (fstrProductID, fstrProductName, fstrParentProduct, fstrparentproductname) values "
                            "('M1', 'M1', '01', :paper), ('M2', 'M2', '01', :paper), ('M3', 'M3', '02', :ink)"),
        {{QStringLiteral("paper"), u8("纸张")}, {QStringLiteral("ink"), u8("油墨")}});
    // The two tickets sit on either side of the range's lower edge: G1 at the first moment of
    // March 1st, G0 one minute before midnight on the day before. A report that picks tickets by
    // their date must take the first and leave the second.
    sql(con, QStringLiteral("insert into WorkBillMaster (GZD, fdatMakeDate) values ('G1', '2026-03-01 00:00:00'), "
                            "('G0', '2026-02-28 23:59:00')"));
    // M3 is left out of the ticket's needs on purpose of the check in usageByTicket: material that
    // was issued without being planned must still appear, with a need of 0. M2 is the opposite
    // case, planned but with no audited issue.
    sql(con, QStringLiteral("insert into WorkBillDetail (GZD, fintOrder, Fstr2, fstrProductID, fstrProductName, fstrProductStyle, "
                            "fdblProductQuantity, fstrproductUnit) values ('G1', 1, :part, 'M1', 'M1', 'A4', 1000, :u), "
                            "('G1', 2, :part, 'M2', 'M2', 'A4', 10, :u)"),
        {{QStringLiteral("part"), u8("盒面")}, {QStringLiteral("u"), u8("张")}});
    // An hour in the middle of the day keeps the ordinary bills clear of the day edges, which L4
    // and L7 test by themselves.
    const QTime nine(9, 0);
    // The audited March lines L1, L2, L3, L4 and L6 come to 500 + 25 - 15 + 90 + 100 = 700, and
    // the expected figures of usageLines are splits of this sum. A changed amount here has to be
    // followed there and in the pie's slices.
    requisition(con, QStringLiteral("L1"), "生产领料", false, QDateTime(QDate(2026, 3, 2), nine), "G1", "M1", 1000, 500, "一号机", "");
    requisition(con, QStringLiteral("L2"), "生产补料", false, QDateTime(QDate(2026, 3, 3), nine), "G1", "M1", 50, 25, "一号机", "版材问题");
    requisition(con, QStringLiteral("L3"), "生产退料", true, QDateTime(QDate(2026, 3, 4), nine), "G1", "M1", 30, 15, "一号机", "");
    // One minute before the end of the last day: a range compared against midnight of March 31st
    // would lose this line and its 90.
    requisition(con, QStringLiteral("L4"), "生产领料", false, QDateTime(kEnd, QTime(23, 59)), "G1", "M3", 2, 90, "二号机", "");
    // Left open, so its 40 and its 10 sheets of M2 must show up nowhere, although its date lies
    // well inside March.
    requisition(con, QStringLiteral("L5"), "生产领料", false, QDateTime(QDate(2026, 3, 5), nine), "G1", "M2", 10, 40, "二号机", "", false);
    requisition(con, QStringLiteral("L6"), "生产领料", false, QDateTime(QDate(2026, 3, 6), nine), "G0", "M1", 200, 100, "二号机", "");
    // Audited like the others, so the date alone keeps it out. Midnight of the day after the range
    // is the first moment that no longer counts.
    requisition(con, QStringLiteral("L7"), "生产领料", false, QDateTime(kEnd.addDays(1), QTime(0, 0)), "G0", "M1", 300, 150, "二号机", "");
}

// Returns an opened query that the caller owns; the tests put it straight into a unique_ptr. The
// connection must outlive it.
db::Query *openStatement(db::Connection &con, const Statement &s)
{
    auto *q = new db::Query(&con, s.sql);
    // The parameters are set one by one before the query is opened, since the statement is run
    // with the values it holds at that moment.
    for (auto it = s.params.cbegin(); it != s.params.cend(); ++it)
        q->setParam(it.key(), it.value());
    q->open();
    return q;
}

db::Query *openUsage(db::Connection &con, const UsageReport &r, const QString &sType, const QDate &start = kStart,
                     const QDate &end = kEnd)
{
    // The default dates cover March 2026, the month the fixtures are built around; usageEmpty
    // passes its own dates to get a period without bills.
    return openStatement(con, UsageStatement(r, start, end, sType));
}

// The given fields of every row, "a/b/c".
QStringList rows(db::DataSet &ds, const QStringList &fields)
{
    QStringList out;
    // The extra test for an empty set keeps a query without records from giving a row of blanks,
    // whatever first() answers.
    for (bool more = ds.first(); more && !ds.isEmpty(); more = ds.next()) {
        QStringList cells;
        // Texts are taken as they are and everything else goes through a double, so a numeric
        // 3000.00 reads "3000" and a number that is null reads "0", while a null text leaves an
        // empty cell. QString::number keeps six significant digits here: a figure such as 1234567
        // would come out rounded and in exponent form, so fixture amounts should stay short.
        for (const QString &f : fields) {
            const QVariant v = ds.value(f);
            cells << (v.typeId() == QMetaType::QString ? v.toString() : QString::number(v.toDouble()));
        }
        out << cells.join(u'/');
    }
    return out;
}

// Staff 张三 (生产部, 机长, pay 3000) reports 100 of ticket P1's printing at a cost price of
// 2 (wage 10) in March, and 999 on April 1st; 李四 (业务部, pay 2000) sells an audited delivery
// note of 1000 in March on the note basis, 50 of the 100 pieces of P1's line whose theoretical
// cost is 300; an unaudited note of 5000 does not count. Ticket P2's printing of the same part
// costs 10 a sheet and is no part of 张三's price.
void addPerformance(db::Connection &con)
{
    // The rule is removed first so that exactly one row names the basis afterwards. The invoice
    // cases of storedFigures later update this same row to switch the basis.
    sql(con, QStringLiteral("delete from CodeRuls where ProjName = 'YbszCbm7'"));
    sql(con, QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm7', :b)"), {{QStringLiteral("b"), u8("送货单")}});
    // Each person gets figures of one kind: 张三 has output and no sales, 李四 sales and no output. A
    // sum that lands on the wrong person shows at once. The two also differ in department and
    // position, so each grouping keeps two rows.
    sql(con, QStringLiteral("insert into clerkinfo (fstrClerkID, fstrClerkName, fstrDepart, FstrZw, Fdbljbgz) values "
                            "('01', :a, :pd, :jz, 3000), ('02', :b, :sd, :yw, 2000)"),
        {{QStringLiteral("a"), u8("张三")}, {QStringLiteral("b"), u8("李四")}, {QStringLiteral("pd"), u8("生产部")},
         {QStringLiteral("sd"), u8("业务部")}, {QStringLiteral("jz"), u8("机长")}, {QStringLiteral("yw"), u8("业务员")}});
    // The ticket is dated in February although the report is run for March: the dates of the
    // output and of the note decide what counts, not the date of the ticket they belong to.
    sql(con, QStringLiteral("insert into WorkBillMaster (GZD, fdatMakeDate, fdbl1) values ('P1', '2026-02-01', 300)"));
    // With the 300 above, 100 pieces give a theoretical cost of 3 a piece, so the 50 delivered
    // pieces cost 150.
    sql(con, QStringLiteral("insert into WorkbillProduct (GZD, fintOrder, fstrProductID, fstrProductStyle, fdblProductQuantity, "
                            "FdblProductMoney) values ('P1', 1, 'X1', '', 100, 800)"));
    // The cost price is money over quantity: 1000 / 500 = 2 for P1 and 5000 / 500 = 10 for P2.
    // Both rows name the same part, so a price looked up by part without the ticket would mix
    // them. P2 has cost rows only, with no ticket master or product line, which later cases use as
    // a ticket without theoretical cost.
    sql(con, QStringLiteral("insert into WorkBillPGx (GZD, fintOrder, fstrBj, fdblCostQty, fdblCostMoney) values "
                            "('P1', 1, :part, 500, 1000), ('P2', 1, :part, 500, 5000)"),
        {{QStringLiteral("part"), u8("盒面")}});
    // The two output rows lie one minute apart across the end of March. W1 is worth 100 x 2 = 200
    // with a wage of 10, W2 999 x 2 = 1998 with a wage of 99, and the two pairs are different
    // enough to tell from a sum which row was counted.
    sql(con, QStringLiteral("insert into WorkerQty (wwd, FstrTeamID, fstrWorkerID, fstrWorkerName, fdatWorkdate, Fstrgx, Fdblqty, "
                            "Fdblwage, Fstr1) values ('W1', 'P1', '01', :a, '2026-03-31 23:59:00', :gx, 100, 10, :part), "
                            "('W2', 'P1', '01', :a, '2026-04-01 00:00:00', :gx, 999, 99, :part)"),
        {{QStringLiteral("a"), u8("张三")}, {QStringLiteral("gx"), u8("印刷")}, {QStringLiteral("part"), u8("盒面")}});
    // N1 stands at the very first moment of the month, the lower edge. N2 lies inside the month
    // and differs by its open audit flag, and it has no lines, so auditing it later adds sales
    // without adding cost.
    sql(con, QStringLiteral("insert into OWarehouseMaster (CKD, fstrCustomerID, fstrSalePerson, fdblBillMoney, fbitIsCheck, fdatMakeDate) "
                            "values ('N1', 'C1', :b, 1000, 1, '2026-03-01 00:00:00'), ('N2', 'C1', :b, 5000, 0, '2026-03-02')"),
        {{QStringLiteral("b"), u8("李四")}});
    sql(con, QStringLiteral("insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductStyle, fdblProductQuantity, "
                            "fstrSrcType, FstrSrcId) values ('N1', 1, 'X1', '', 50, 'GZD', 'P1')"));
}

// How many stored rows of the output per day and ticket, per day, per month, of the tickets'
// theoretical unit costs, of the notes' paid figures and of the bills' sales figures differ from the
// same figures worked from the sources (each side's rows the other lacks, counted), plus any key
// left marked.
int storedDifferences(db::Connection &con)
{
    // Each pair compares the worked and the stored rows in both directions, because except all in
    // one direction would miss rows that only the other side has. Duplicates count, and nulls
    // match nulls. One changed figure counts twice, once from each side. The months are summed
    // from the freshly worked days and not from the stored days, so a wrong stored day cannot hide
    // a wrong month. The last term counts keys still waiting to be worked again.
    auto r = con.exec(QStringLiteral(
        "with days as (select array(select distinct date_trunc('day', w.fdatWorkdate) from WorkerQty w "
        "                            where w.fdatWorkdate is not null) as a), "
        "f as (select o.* from days, scgl_output_ticket_days_worked(days.a, null) o), "
        "g as (select fdatDay, GZD, fstrWorkerID, fstrWorkerName, fdblWage, fdblMerit from Scgl_OutputTicketDay), "
        "d as (select o.* from days, scgl_output_days_worked(days.a) o), "
        "s as (select fdatDay, fstrWorkerID, fstrWorkerName, fdblWage, fdblMerit from Scgl_OutputDay), "
        "m as (select date_trunc('month', fdatDay), fstrWorkerID, fstrWorkerName, sum(fdblWage), sum(fdblMerit) from d "
        "       group by 1, 2, 3), "
        "n as (select fdatMonth, fstrWorkerID, fstrWorkerName, fdblWage, fdblMerit from Scgl_OutputMonth), "
        "t as (select * from scgl_ticket_theory_costs_worked(array(select GZD from WorkBillMaster))), "
        "u as (select GZD, fstrProductID, fstrProductStyle, fdblPrice, fdblItemPrice from Scgl_TicketTheoryCost), "
        "p as (select * from sale_note_paid_figures_worked(array(select trim(fstrSrcId) from SaleSettleDetail "
        "                                                       union select trim(fstrMemo) from SaleSettleDetail "
        "                                                       union select trim(fstrSrcId) from SaleBillDetail))), "
        "q as (select CKD, fdblReceipts, fdblInvoices from Sale_NotePaidFigures), "
        "b as (select 'SH'::varchar, f.* from sale_bill_sales_figures_worked('SH', array(select CKD from OWarehouseMaster)) f "
        "      union all select 'FP', f.* from sale_bill_sales_figures_worked('FP', array(select SSD from SaleBillMaster)) f), "
        "c as (select fstrKind, fstrBillNo, fdatMakeDate, fstrSalePerson, fdblSales, fdblPaid, fdblInvoicePaid, fdblTheoryCost "
        "      from Sale_BillSalesFigures) "
        "select (select count(*) from (select * from f except all select * from g) x) "
        "     + (select count(*) from (select * from g except all select * from f) x) "
        "     + (select count(*) from (select * from d except all select * from s) x) "
        "     + (select count(*) from (select * from s except all select * from d) x) "
        "     + (select count(*) from (select * from m except all select * from n) x) "
        "     + (select count(*) from (select * from n except all select * from m) x) "
        "     + (select count(*) from (select * from t except all select * from u) x) "
        "     + (select count(*) from (select * from u except all select * from t) x) "
        "     + (select count(*) from (select * from p except all select * from q) x) "
        "     + (select count(*) from (select * from q except all select * from p) x) "
        "     + (select count(*) from (select * from b except all select * from c) x) "
        "     + (select count(*) from (select * from c except all select * from b) x) "
        "     + (select count(*) from Scgl_StoredFiguresStale)"));
    // No row gives -1, which fails the callers' comparison with 0 instead of passing as "no
    // differences".
    return r.next() ? r.value(0).toInt() : -1;
}

// The order of these fields is the order of the cells in the expected rows. For 李四,
// "2000/0/0/150/1000/0/850/-1150" reads: pay 2000, wage 0, created value 0, theoretical cost 150,
// sales 1000, received 0, sales less cost 850, contribution. The last is created value plus fdbl7
// less pay less wage: 0 + 850 - 2000 - 0 = -1150. Adding a field means changing every expected
// row.
const QStringList kPerfFields{QStringLiteral("fstrClerkName"), QStringLiteral("fstrDepName"), QStringLiteral("fstrZwName"),
                              QStringLiteral("fdblBasePay"),   QStringLiteral("fdblPieceRate"), QStringLiteral("fdblMerit"),
                              QStringLiteral("fdbl1"),         QStringLiteral("fdbl2"),       QStringLiteral("fdbl6"),
                              QStringLiteral("fdbl7"),         QStringLiteral("fdblContributionRate")};
} // namespace

// Qt Test runs each private slot and feeds a slot from the one of the same name ending in _data.
// Except for dispatch, each test sets up the database through PG_ENV and then its own fixture, so
// the expected figures hold only if a data row starts without the bills of the row before it.
class ProductionAnalysisTest : public QObject
{
    Q_OBJECT
private slots:
    // In these rows the code passed to the statement is the grouping's index plus one. The window
    // is named by its class.
    void dispatch_data()
    {
        QTest::addColumn<bool>("detail");
        QTest::addColumn<int>("grouping");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("sType");
        QTest::newRow("ticket") << true << 0 << "TManu_UsingAnalysise_ByWorkingBillDate_ListRepFrm" << "1";
        QTest::newRow("machine") << true << 1 << "TManu_UsingAnalysise_ByMachine_ListRepFrm" << "2";
        QTest::newRow("material") << true << 2 << "TManu_UsingAnalysise_ByMaterials1_ListRepFrm" << "3";
        QTest::newRow("category") << true << 3 << "TManu_UsingAnalysise_ByMaterials2_ListRepFrm" << "4";
        // The summaries share one window for different groupings, so there the code alone tells
        // the statement how to group. The detail choices each have a window of their own.
        QTest::newRow("summary by machine") << false << 1 << "TManu_SellOrderAnalysise_ByCustomerStatistics_ListRepFrm" << "2";
        QTest::newRow("summary by category") << false << 3 << "TManu_SellOrderAnalysise_ByCustomerStatistics_ListRepFrm" << "4";
    }
    // Needs no database, so it still runs where the other tests are skipped for want of a server.
    void dispatch()
    {
        QFETCH(bool, detail);
        QFETCH(int, grouping);
        QTEST(QString::fromLatin1(ChooseUsageReport(detail, grouping).className), "window");
        QTEST(UsageSType(grouping), "sType");
    }

    // By ticket: the tickets made in the range, their need against what audited bills issued,
    // returned and supplemented (any day), the supplement's money and reason.
    void usageByTicket()
    {
        PG_ENV;
        addUsage(con);
        std::unique_ptr<db::Query> q(openUsage(con, UsageReports()[0], QStringLiteral("1")));
        // M1 shows each figure in its own column: need 1000, issued 1000, returned 30,
        // supplemented 50 for 25. M2 has a need of 10 and no issue, because L5 is open. M3 has no
        // need and 2 issued, and its money stays 0 although the issue cost 90, because that column
        // holds the supplement's money. G0 is missing altogether: it was made in February, even
        // though L6 was issued for it in March.
        QCOMPARE(rows(*q, {QStringLiteral("GZD"), QStringLiteral("fstrMatID"), QStringLiteral("fdblMatQty5"), QStringLiteral("fdblLl"),
                           QStringLiteral("fdblTl"), QStringLiteral("fdblBl"), QStringLiteral("fdblProductMoney"),
                           QStringLiteral("fstrmemo")}),
                 (QStringList{u8("G1/M1/1000/1000/30/50/25/版材问题"), u8("G1/M2/10/0/0/0/0/"), u8("G1/M3/0/2/0/0/0/")}));
    }

    void usageLines_data()
    {
        QTest::addColumn<QString>("sType");
        QTest::addColumn<QStringList>("summary");
        // Lines dated in March: L1, L2, L3 (negative), L4 (last day 23:59), L6; not L5 (open) nor L7.
        QTest::newRow("machine") << "2" << QStringList{u8("一号机:510"), u8("二号机:190")};
        // The issues are L1, L4 and L6: 500 + 90 + 100 = 690. The return keeps a group of its own
        // with a negative sum.
        QTest::newRow("type") << "3" << QStringList{u8("生产领料:690"), u8("生产补料:25"), u8("生产退料:-15")};
        QTest::newRow("category") << "4" << QStringList{u8("纸张:610"), u8("油墨:90")};
        // Grouped by ticket the range applies to the day the ticket was made, so G0 and the 100 of
        // L6 drop out: 500 + 25 - 15 + 90 = 600, against 700 in the other groupings.
        QTest::newRow("ticket") << "1" << QStringList{QStringLiteral("G1:600")};
    }
    // The detail lines of the range add up to the summary of the same grouping, largest first.
    void usageLines()
    {
        QFETCH(QString, sType);
        PG_ENV;
        addUsage(con);
        // The fifth entry of the report list is the summary. It is used for every grouping here,
        // with sType choosing which one.
        std::unique_ptr<db::Query> sum(openUsage(con, UsageReports()[4], sType));
        QStringList got;
        // The shared helper joins cells with a slash; the expected lists are written with a colon,
        // like the pie's slices in dialogSummaryPie.
        for (const QString &r : rows(*sum, {QStringLiteral("sName"), QStringLiteral("Je")}))
            got << QString(r).replace(u'/', u':');
        QTEST(got, "summary");
        // The ticket grouping ends with its summary; its detail report has one row per ticket and
        // material and is checked in usageByTicket.
        if (sType == QLatin1String("1"))
            return;
        // The same report is opened for the three remaining groupings: however the lines are
        // grouped, the set of lines must stay the same.
        std::unique_ptr<db::Query> lines(openUsage(con, *FindUsageReport(QStringLiteral("TManu_UsingAnalysise_ByMachine_ListRepFrm")), sType));
        double total = 0;
        int n = 0;
        for (bool more = lines->first(); more && !lines->isEmpty(); more = lines->next(), ++n)
            total += lines->value(QStringLiteral("fdblProductMoney")).toDouble();
        // The lines L1, L2, L3, L4 and L6. Count and sum are both needed: a line lost and another
        // doubled could leave the count right.
        QCOMPARE(n, 5);
        QCOMPARE(total, 700.0);
    }

    // A period without usage: empty rows.
    void usageEmpty()
    {
        PG_ENV;
        addUsage(con);
        for (const UsageReport &r : UsageReports()) {
            // A report that brings its own sType is opened with it; one whose sType is blank,
            // because it serves several groupings, is given the machine grouping. January 2025
            // lies before every bill of the fixture.
            std::unique_ptr<db::Query> q(openUsage(con, r, r.sType[0] ? QLatin1String(r.sType) : QStringLiteral("2"),
                                                   QDate(2025, 1, 1), QDate(2025, 1, 31)));
            QVERIFY2(q->isEmpty(), r.className);
        }
    }

    // One row for each way of grouping the same two people. Each department and position holds one
    // person, so the figures repeat and the label cells alone change.
    void performance_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("expected");
        // 张三: wage 10, created 100 × 2 = 200, contribution 200 − 3000 − 10 = −2810.
        // 李四: sales 1000, theoretical cost 50 × 300/100 = 150, fdbl7 850, contribution 850 − 2000.
        QTest::newRow("employee") << 0
                                  << QStringList{u8("李四/业务部/业务员/2000/0/0/150/1000/0/850/-1150"),
                                                 u8("张三/生产部/机长/3000/10/200/0/0/0/0/-2810")};
        // Grouped by department the name and the position come back empty, which leaves the slash
        // at the front and the two in a row after the department.
        QTest::newRow("department") << 1
                                    << QStringList{u8("/业务部//2000/0/0/150/1000/0/850/-1150"),
                                                   u8("/生产部//3000/10/200/0/0/0/0/-2810")};
        QTest::newRow("position") << 2
                                  << QStringList{u8("//业务员/2000/0/0/150/1000/0/850/-1150"),
                                                 u8("//机长/3000/10/200/0/0/0/0/-2810")};
    }
    void performance()
    {
        QFETCH(int, kind);
        PG_ENV;
        addPerformance(con);
        std::unique_ptr<db::Query> q(openStatement(con, PerformanceStatement(kStart, kEnd, kind)));
        // Both lists are sorted before they are compared, so the test fixes which rows come back
        // and leaves their order open.
        QStringList got = rows(*q, kPerfFields);
        got.sort();
        QFETCH(QStringList, expected);
        expected.sort();
        QCOMPARE(got, expected);
    }

    void performanceRanges_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("made");
        // 张三's piece wage and created value: 10 and 200 on March 31st at 23:59, 99 and 1998 on
        // April 1st at midnight; whole months, edge days and both.
        QTest::newRow("a whole month") << QDate(2026, 3, 1) << QDate(2026, 3, 31) << "10/200";
        // February has no output, so a second whole month must add nothing to March's 10 and 200.
        QTest::newRow("two whole months") << QDate(2026, 2, 1) << QDate(2026, 3, 31) << "10/200";
        // March comes from the stored month and April 1st from the stored day: 10 + 99 = 109 and
        // 200 + 1998 = 2198. The rows that follow reach the same sum by other splits of the range.
        QTest::newRow("a month and a day") << QDate(2026, 3, 1) << QDate(2026, 4, 1) << "109/2198";
        // No month is covered whole, so both days have to be found among the single days.
        QTest::newRow("edge days only") << QDate(2026, 3, 15) << QDate(2026, 4, 1) << "109/2198";
        // March lies whole between two partial months. Counting it as a month and again as days
        // would double the 10 and 200.
        QTest::newRow("edges round a whole month") << QDate(2026, 2, 15) << QDate(2026, 4, 1) << "109/2198";
        // The reverse split: the last day of March as an edge, followed by April as a whole month.
        QTest::newRow("a day and a whole month") << QDate(2026, 3, 31) << QDate(2026, 4, 30) << "109/2198";
        QTest::newRow("the month's last day") << QDate(2026, 3, 31) << QDate(2026, 3, 31) << "10/200";
        QTest::newRow("the next month's first day") << QDate(2026, 4, 1) << QDate(2026, 4, 1) << "99/1998";
        // Both output rows fall outside, but the worker's card still gives him a row with zeros.
        // If the row were missing, the made text would stay empty and the comparison would fail.
        QTest::newRow("within a month, before the output") << QDate(2026, 3, 2) << QDate(2026, 3, 30) << "0/0";
        // A range turned round must count nothing, not the days between its ends, and the person's
        // row must still be there.
        QTest::newRow("end before start") << QDate(2026, 4, 1) << QDate(2026, 3, 1) << "0/0";
    }
    // The output of a range as whole stored months and stored edge days.
    void performanceRanges()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        PG_ENV;
        addPerformance(con);
        std::unique_ptr<db::Query> q(openStatement(con, PerformanceStatement(start, end, 0)));
        QString made;
        // Cuts 张三's row down to "wage/created value". The name and its slash are three characters,
        // which is what mid(3) drops.
        for (const QString &r : rows(*q, {QStringLiteral("fstrClerkName"), QStringLiteral("fdblPieceRate"), QStringLiteral("fdblMerit")})) {
            if (r.startsWith(u8("张三/")))
                made = r.mid(3);
        }
        QTEST(made, "made");
    }

    // The stored output days, theoretical unit costs and bills' sales figures follow every edit,
    // delete, audit and un-audit of their sources as the transaction commits (a rolled back one changes nothing),
    // equal to the figures worked from the sources, and the report reads them.
    void storedFigures_data()
    {
        // Each row lists the statements to run on the performance fixture and the report's rows
        // after them. Besides SQL, the words begin, commit and rollback may stand in the list; the
        // test turns them into calls on the connection.
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QStringList>("expected");
        // The two rows of the untouched fixture. A case that changes one person names the other's
        // row through these, which also checks that the edit did not spill over.
        const QString li = u8("李四/业务部/业务员/2000/0/0/150/1000/0/850/-1150");
        const QString zhang = u8("张三/生产部/机长/3000/10/200/0/0/0/0/-2810");
        // Half the quantity at the same price of 2: 100 created, and 100 - 3000 - 10 = -2910. The
        // wage is stored with the output row and stays.
        QTest::newRow("output edited") << QStringList{QStringLiteral("update WorkerQty set Fdblqty = 50 where wwd = 'W1'")}
                                       << QStringList{li, u8("张三/生产部/机长/3000/10/100/0/0/0/0/-2910")};
        // The new day lies in April, so the old day and the old month both have to lose the
        // figures, while the worker keeps a row of zeros.
        QTest::newRow("output moved out of the month")
            << QStringList{QStringLiteral("update WorkerQty set fdatWorkdate = '2026-04-02 08:00' where wwd = 'W1'")}
            << QStringList{li, u8("张三/生产部/机长/3000/0/0/0/0/0/0/-3000")};
        // W2 joins W1 in March: wage 109, created 2198, contribution 2198 - 3000 - 109 = -911.
        QTest::newRow("output moved into the month")
            << QStringList{QStringLiteral("update WorkerQty set fdatWorkdate = '2026-03-01 00:00' where wwd = 'W2'")}
            << QStringList{li, u8("张三/生产部/机长/3000/109/2198/0/0/0/0/-911")};
        QTest::newRow("output deleted") << QStringList{QStringLiteral("delete from WorkerQty where wwd = 'W1'")}
                                        << QStringList{li, u8("张三/生产部/机长/3000/0/0/0/0/0/0/-3000")};
        // The number 09 has no staff card, so the row has no department, position or pay: 200 - 0
        // - 10 = 190. The blanks around the name must be gone in the report.
        QTest::newRow("output of a worker without a card")
            << QStringList{QStringLiteral("update WorkerQty set fstrWorkerID = '09', fstrWorkerName = ' 王五 ' where wwd = 'W1'")}
            << QStringList{li, u8("王五///0/10/200/0/0/0/0/190"), u8("张三/生产部/机长/3000/0/0/0/0/0/0/-3000")};
        // 1500 / 500 makes the price 3, so the same 100 pieces are worth 300. The output row
        // itself is not edited: the change has to travel from the ticket's cost rows to the stored
        // days.
        QTest::newRow("cost rows repriced") << QStringList{QStringLiteral("update WorkBillPGx set fdblCostMoney = 1500 where GZD = 'P1'")}
                                            << QStringList{li, u8("张三/生产部/机长/3000/10/300/0/0/0/0/-2710")};
        // Without cost rows there is no price: the created value falls to 0 and the wage still
        // counts, 0 - 3000 - 10.
        QTest::newRow("cost rows deleted") << QStringList{QStringLiteral("delete from WorkBillPGx where GZD = 'P1'")}
                                           << QStringList{li, u8("张三/生产部/机长/3000/10/0/0/0/0/0/-3010")};
        // 600 over 100 pieces is 6 a piece, so the 50 delivered cost 300 and leave 700.
        QTest::newRow("theoretical cost changed") << QStringList{QStringLiteral("update WorkBillMaster set fdbl1 = 600 where GZD = 'P1'")}
                                                  << QStringList{u8("李四/业务部/业务员/2000/0/0/300/1000/0/700/-1300"), zhang};
        // 300 spread over 200 pieces is 1.5 each, and 50 of them cost 75. The update needs no
        // condition because the fixture has a single product line.
        QTest::newRow("product line's quantity") << QStringList{QStringLiteral("update WorkbillProduct set fdblProductQuantity = 200")}
                                                 << QStringList{u8("李四/业务部/业务员/2000/0/0/75/1000/0/925/-1075"), zhang};
        // The note's size has no line of its own: the item's average prices it.
        QTest::newRow("product line's size") << QStringList{QStringLiteral("update WorkbillProduct set fstrProductStyle = 'A'")}
                                             << QStringList{li, zhang};
        // A ticket goes once nothing names it: its output rows and the delivery line first.
        QTest::newRow("ticket deleted") << QStringList{QStringLiteral("delete from WorkerQty where FstrTeamID = 'P1'"),
                                                       QStringLiteral("delete from OWarehouseDetail where FstrSrcId = 'P1'"),
                                                       QStringLiteral("delete from WorkbillProduct where GZD = 'P1'"),
                                                       QStringLiteral("delete from WorkBillMaster where GZD = 'P1'")}
                                        << QStringList{u8("李四/业务部/业务员/2000/0/0/0/1000/0/1000/-1000"),
                                                       u8("张三/生产部/机长/3000/0/0/0/0/0/0/-3000")};
        // A second ticket's output on the same day: the day keeps both tickets' rows whichever changes.
        const QString second = u8("insert into WorkerQty (wwd, FstrTeamID, fstrWorkerID, fstrWorkerName, fdatWorkdate, Fstrgx, Fdblqty, "
                                  "Fdblwage, Fstr1) values ('W3', 'P2', '01', '张三', '2026-03-31 10:00:00', '印刷', 10, 5, '盒面')");
        // W1 now gives 50 x 2 = 100 and the second ticket 10 x 10 = 100, with wages 10 + 5: 200 -
        // 3000 - 15 = -2815.
        QTest::newRow("two tickets on one day, one changed")
            << QStringList{second, QStringLiteral("update WorkerQty set Fdblqty = 50 where wwd = 'W1'")}
            << QStringList{li, u8("张三/生产部/机长/3000/15/200/0/0/0/0/-2815")};
        // P2's price falls from 10 to 2, so its 10 pieces are worth 20 beside the 200 of P1. Just
        // one of the day's tickets is worked anew, and the other's share must survive.
        QTest::newRow("two tickets on one day, the other repriced")
            << QStringList{second, QStringLiteral("update WorkBillPGx set fdblCostMoney = 1000 where GZD = 'P2'")}
            << QStringList{li, u8("张三/生产部/机长/3000/15/220/0/0/0/0/-2795")};
        // What remains is the second ticket's output alone: 100 created and a wage of 5.
        QTest::newRow("two tickets on one day, one deleted")
            << QStringList{second, QStringLiteral("delete from WorkerQty where wwd = 'W1'")}
            << QStringList{li, u8("张三/生产部/机长/3000/5/100/0/0/0/0/-2905")};
        // The ticket number is written with blanks around it and must still find P2's price: 100 x
        // 10 = 1000.
        QTest::newRow("output moved to another ticket")
            << QStringList{QStringLiteral("update WorkerQty set FstrTeamID = ' P2 ' where wwd = 'W1'")}
            << QStringList{li, u8("张三/生产部/机长/3000/10/1000/0/0/0/0/-2010")};
        // Output that names no ticket has no price to use, but its wage of 10 is still paid out.
        QTest::newRow("output without a ticket") << QStringList{QStringLiteral("update WorkerQty set FstrTeamID = null where wwd = 'W1'")}
                                                 << QStringList{li, u8("张三/生产部/机长/3000/10/0/0/0/0/0/-3010")};
        // The updates carry no condition, so they would change all output and every ticket's cost
        // if they took hold. The expected rows are those of the untouched fixture.
        QTest::newRow("rolled back") << QStringList{QStringLiteral("begin"), QStringLiteral("update WorkerQty set Fdblqty = 50"),
                                                    QStringLiteral("update WorkBillMaster set fdbl1 = 600"), QStringLiteral("rollback")}
                                     << QStringList{li, zhang};
        // Price and quantity change in the same transaction, and the stored day must reflect both:
        // 1500 / 500 x 50 = 150. A figure worked between the two statements would give 300.
        QTest::newRow("several in one transaction")
            << QStringList{QStringLiteral("begin"), QStringLiteral("update WorkBillPGx set fdblCostMoney = 1500 where GZD = 'P1'"),
                           QStringLiteral("update WorkerQty set Fdblqty = 50 where wwd = 'W1'"),
                           QStringLiteral("update WorkBillMaster set fdbl1 = 600 where GZD = 'P1'"), QStringLiteral("commit")}
            << QStringList{u8("李四/业务部/业务员/2000/0/0/300/1000/0/700/-1300"), u8("张三/生产部/机长/3000/10/150/0/0/0/0/-2860")};
        // With the note open again both its sales and its cost go, and the salesman keeps a row
        // with his pay alone.
        QTest::newRow("note un-audited") << QStringList{QStringLiteral("update OWarehouseMaster set fbitIsCheck = 0 where CKD = 'N1'")}
                                         << QStringList{u8("李四/业务部/业务员/2000/0/0/0/0/0/0/-2000"), zhang};
        // N2 has no lines, so sales rise to 6000 while the cost stays at 150: 5850, less 2000 pay,
        // is 3850.
        QTest::newRow("note audited") << QStringList{QStringLiteral("update OWarehouseMaster set fbitIsCheck = 1 where CKD = 'N2'")}
                                      << QStringList{u8("李四/业务部/业务员/2000/0/0/150/6000/0/5850/3850"), zhang};
        QTest::newRow("note's amount changed")
            << QStringList{QStringLiteral("update OWarehouseMaster set fdblBillMoney = 1200 where CKD = 'N1'")}
            << QStringList{u8("李四/业务部/业务员/2000/0/0/150/1200/0/1050/-950"), zhang};
        // The sales come from the note's head and the cost from its lines, so more pieces raise
        // the cost to 300 and leave the 1000 as it was.
        QTest::newRow("note line's quantity changed")
            << QStringList{QStringLiteral("update OWarehouseDetail set fdblProductQuantity = 100 where CKD = 'N1'")}
            << QStringList{u8("李四/业务部/业务员/2000/0/0/300/1000/0/700/-1300"), zhang};
        // P2 has no theoretical cost to spread, so the line costs nothing. The case below, where
        // the line is deleted, ends in the same figures by another way.
        QTest::newRow("note line from another ticket")
            << QStringList{QStringLiteral("update OWarehouseDetail set FstrSrcId = 'P2' where CKD = 'N1'")}
            << QStringList{u8("李四/业务部/业务员/2000/0/0/0/1000/0/1000/-1000"), zhang};
        QTest::newRow("note line deleted") << QStringList{QStringLiteral("delete from OWarehouseDetail where CKD = 'N1'")}
                                           << QStringList{u8("李四/业务部/业务员/2000/0/0/0/1000/0/1000/-1000"), zhang};
        // The name is padded with blanks and must still match the card. 张三 then has both kinds of
        // figures in one row: 200 + 850 - 3000 - 10 = -1960.
        QTest::newRow("note's salesman changed")
            << QStringList{u8("update OWarehouseMaster set fstrSalePerson = ' 张三 ' where CKD = 'N1'")}
            << QStringList{u8("李四/业务部/业务员/2000/0/0/0/0/0/0/-2000"), u8("张三/生产部/机长/3000/10/200/150/1000/0/850/-1960")};
        // The staff card is read as the report runs: a salesman's new department shows at once.
        QTest::newRow("salesman's card changed")
            << QStringList{u8("update clerkinfo set fstrDepart = '销售部' where fstrClerkID = '02'")}
            << QStringList{u8("李四/销售部/业务员/2000/0/0/150/1000/0/850/-1150"), zhang};
        // One minute before the range opens, so the note's month loses the bill to the month
        // before.
        QTest::newRow("note moved out of the month")
            << QStringList{QStringLiteral("update OWarehouseMaster set fdatMakeDate = '2026-02-28 23:59' where CKD = 'N1'")}
            << QStringList{u8("李四/业务部/业务员/2000/0/0/0/0/0/0/-2000"), zhang};
        // A return of the note's line: the report counts the notes, not the returns.
        QTest::newRow("return of the note audited")
            << QStringList{u8("insert into ReOWarehouseMaster (ROW, fstr4, fbitIsCheck, fstrCustomerID, fdatMakeDate, fdatJsdate, "
                              "fstrSrcId, fdblBillMoney) values ('R1', '未定', 0, 'C1', '2026-03-05', '2026-04-05', 'N1', 200)"),
                           QStringLiteral("insert into ReOWarehouseDetail (ROW, fintOrder, fstrProductID, fstrProductStyle, fstr5, "
                                          "fdblProductQuantity, fdblWBMoney, fdblslRMBMoney, fstrSrcId, fstrSrcIdOrder, fstrckid) "
                                          "values ('R1', 1, 'X1', '', '', 10, 200, 0, 'N1', 1, '')"),
                           QStringLiteral("select * from SP_CALC_ROW('1', '202603', 'R1', 'admin', '2026-03-10')")}
            << QStringList{li, zhang};
        // On the invoice basis an audited invoice of 800 (300 received) with 20 of the note's line.
        const QStringList invoice{u8("update CodeRuls set CodeRuls = '销售发票' where ProjName = 'YbszCbm7'"),
                                  u8("insert into SaleBillMaster (SSD, fstrCustomerID, fstr2, fdblBillMoney, fdblSkMoney, fbitIsCheck, "
                                     "fdatMakeDate) values ('S1', 'C1', '李四', 800, 300, 1, '2026-03-05')"),
                                  QStringLiteral("insert into SaleBillDetail (ssd, fintOrder, fstrSrcId, fstrSrcOrder, "
                                                 "fdblProductQuantity, fdblProductMoney) values ('S1', 1, 'N1', '1', 20, 800)")};
        // The invoice's 20 pieces are priced through the note line they name: 20 x 3 = 60, leaving
        // 740. The 300 received shows in fdbl6 and does not enter the contribution, 740 - 2000 =
        // -1260. N1's own 1000 no longer counts on this basis.
        QTest::newRow("invoice") << invoice << QStringList{u8("李四/业务部/业务员/2000/0/0/60/800/300/740/-1260"), zhang};
        // The change sits three steps from the invoice: ticket, note line, invoice line. At 6 a
        // piece the 20 pieces cost 120. The list is added after the invoice's statements, so the
        // invoice is already stored when the edit arrives.
        QTest::newRow("invoice, the ticket's theoretical cost changed")
            << invoice + QStringList{QStringLiteral("update WorkBillMaster set fdbl1 = 600 where GZD = 'P1'")}
            << QStringList{u8("李四/业务部/业务员/2000/0/0/120/800/300/680/-1320"), zhang};
        // Neither the invoice nor its line is touched, yet its cost must fall to 0 once the note
        // line names a ticket without theoretical cost.
        QTest::newRow("invoice, the note line from another ticket")
            << invoice + QStringList{QStringLiteral("update OWarehouseDetail set FstrSrcId = 'P2' where CKD = 'N1'")}
            << QStringList{u8("李四/业务部/业务员/2000/0/0/0/800/300/800/-1200"), zhang};
        QTest::newRow("invoice's line changed")
            << invoice + QStringList{QStringLiteral("update SaleBillDetail set fdblProductQuantity = 40 where ssd = 'S1'")}
            << QStringList{u8("李四/业务部/业务员/2000/0/0/120/800/300/680/-1320"), zhang};
        // Nothing falls back to the note: with no audited invoice the salesman has no sales on the
        // invoice basis.
        QTest::newRow("invoice un-audited")
            << invoice + QStringList{QStringLiteral("update SaleBillMaster set fbitIsCheck = 0 where SSD = 'S1'")}
            << QStringList{u8("李四/业务部/业务员/2000/0/0/0/0/0/0/-2000"), zhang};
        // The receipt is saved open with its line and audited last, so the paid figure has to
        // change on the audit. Its 600 appears in fdbl6; sales, cost and contribution stay as they
        // were.
        QTest::newRow("receipt on the note audited")
            << QStringList{QStringLiteral("insert into SaleSettleMaster (SKD, fstrCustomerID, fdatMakeDate, fbitIsCheck, fdblBillMoney) "
                                          "values ('K1', 'C1', '2026-03-10', 0, 600)"),
                           u8("insert into SaleSettleDetail (SKD, fintOrder, fstr4, fstrSrcId, fdblSkMoney) values ('K1', 1, '送货单', 'N1', 600)"),
                           QStringLiteral("update SaleSettleMaster set fbitIsCheck = 1 where SKD = 'K1'")}
            << QStringList{u8("李四/业务部/业务员/2000/0/0/150/1000/600/850/-1150"), zhang};
    }
    void storedFigures()
    {
        QFETCH(QStringList, statements);
        PG_ENV;
        addPerformance(con);
        // Checked before the edits as well, so that a difference found afterwards comes from the
        // statements and not from the fixture.
        QCOMPARE(storedDifferences(con), 0);
        // The three transaction words go to the connection's own calls. Anything else is run as
        // SQL in the order given, which matters where later statements refer to rows added by
        // earlier ones.
        for (const QString &s : statements) {
            if (s == QLatin1String("begin"))
                con.begin();
            else if (s == QLatin1String("commit"))
                con.commit();
            else if (s == QLatin1String("rollback"))
                con.rollback();
            else
                sql(con, s);
        }
        // Two separate checks follow the edits. This one finds stored figures that lag behind
        // their sources; the report's rows below are compared with figures worked by hand, which
        // would also show a mistake shared by the stored and the worked side.
        QCOMPARE(storedDifferences(con), 0);
        std::unique_ptr<db::Query> q(openStatement(con, PerformanceStatement(kStart, kEnd, 0)));
        QStringList got = rows(*q, kPerfFields);
        got.sort();
        QFETCH(QStringList, expected);
        expected.sort();
        QCOMPARE(got, expected);
    }

    // The dialog: a click on "汇总" clears "明细" and the confirm opens the summary with the
    // grouping's code; its pie shows the sums in place of the grid. A click on the ticked "明细"
    // ticks "汇总" again.
    void dialogSummaryPie()
    {
        PG_ENV;
        addUsage(con);
        // The shared period is set before the dialog is created, because the dialog takes its
        // dates from there; the start date is checked below.
        PeriodStartDate = kStart;
        PeriodEndDate = kEnd;
        auto *dialog = new TManu_UsingAnalysis_ChoiceFrm;
        dialog->show();
        QVERIFY(testsupport::activate(dialog));
        // The dialog opens on the ticket grouping with the detail box ticked. The clicks that
        // follow start from this state.
        QVERIFY(dialog->db1->isChecked());
        QVERIFY(dialog->CheckBox2->isChecked());
        QCOMPARE(dialog->StartDtp->date(), kStart);
        // Clicking the ticked box clears it, and the other box must be ticked in its place: after
        // each click exactly one of the two is on.
        listsfixture::clickButton(dialog->CheckBox2);
        QVERIFY(!dialog->CheckBox2->isChecked());
        QVERIFY(dialog->CheckBox1->isChecked());
        listsfixture::clickButton(dialog->CheckBox2);
        QVERIFY(dialog->CheckBox2->isChecked());
        QVERIFY(!dialog->CheckBox1->isChecked());
        listsfixture::clickButton(dialog->CheckBox1);
        QVERIFY(!dialog->CheckBox2->isChecked());
        // The second grouping is the machine, hence the code "2" and the two machine slices
        // expected further down.
        listsfixture::clickButton(dialog->db2);

        QString caption, sType;
        QStringList slices;
        bool gridHidden = false;
        // The handler must be in place before the confirm is clicked, because the report runs as a
        // modal window inside that click. It notes what it sees and leaves the checks for later:
        // QVERIFY returns without a value, which a function returning int does not allow.
        dlg.onModal([&](QWidget *w) {
            auto *r = qobject_cast<TManu_UsingAnalysise_ListRepFrm *>(w);
            if (!r)
                return 0;
            // Shown and activated first, since isVisible is false for any child of a window that
            // is not on the screen and the click needs a live window.
            r->show();
            testsupport::activate(r);
            caption = r->windowTitle();
            sType = r->CondSType;
            listsfixture::clickButton(r->CheckBox1);
            // Both halves are needed: the grid must go and the chart must take its place.
            gridHidden = !r->DBGridEh1->isVisible() && r->sDbt->isVisible();
            for (const widgets::ChartItem &i : r->sDbt->slices())
                slices << i.label + u':' + QString::number(i.value);
            r->close();
            return 0;
        });
        // The click returns once the handler has closed the report, so the noted values can be
        // compared straight after it.
        QTest::mouseClick(dialog->ConfirmBtn, Qt::LeftButton);
        QCOMPARE(caption, u8("用料分析(汇总)"));
        QCOMPARE(sType, QStringLiteral("2"));
        QVERIFY(gridHidden);
        QCOMPARE(slices, (QStringList{u8("一号机:510"), u8("二号机:190")}));
        // The choice dialog stays open behind the report, ready for another choice.
        QVERIFY(dialog->isVisible());
        dialog->close();
    }

    // The job-ticket report: a press on the arrow at the left of the ticket number opens the
    // ticket's preview, a press further right in the same cell does not.
    void ticketArrow()
    {
        PG_ENV;
        addUsage(con);
        // A plain dialog is registered under the preview's name, so the test can see the preview
        // being opened without building the real window.
        RegisterWindow(QStringLiteral("TManu_WorkBillsViewFrm"), WindowKind::Edit, [] {
            auto *d = new QDialog;
            d->setObjectName(QStringLiteral("Manu_WorkBillsViewFrm"));
            return d;
        });
        auto *r = new TManu_UsingAnalysise_ListRepFrm(UsageReports()[0]);
        // The conditions are set before the window is shown, because its caption line and its
        // first rows already depend on them.
        r->CondStart = kStart;
        r->CondEnd = kEnd;
        r->CondSType = QStringLiteral("1");
        r->show();
        QVERIFY(testsupport::activate(r));
        QCOMPARE(r->Label12->text(), u8(" 日期从 2026-03-01 到2026-03-31"));
        QVERIFY(r->DBGridEh1->hasTwoLevelTitles());
        QStringList previewed;
        // Notes the ticket number the preview was given. The list stays empty as long as no
        // preview opens, which is what the first click relies on.
        dlg.onModal([&](QWidget *p) {
            previewed << p->property("JobTicketNo").toString();
            return 0;
        });
        widgets::DataGrid *g = r->DBGridEh1;
        // The column is found by its field, so the test does not depend on the order of the
        // columns.
        const int column = g->columnIndex(g->columnByField(QStringLiteral("GZD")));
        widgets::GridView *v = g->view();
        // The rectangle is in the viewport's coordinates, so the clicks are sent to the viewport
        // and not to the view. Row 0 is G1 with M1, the first row of the ticket report.
        const QRect cell = v->visualRect(v->model()->index(0, column));
        // The click that must do nothing comes first, 40 pixels in. The second, 6 pixels in, hits
        // the arrow in the same cell, so the distance from the left edge is all that differs.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 40, cell.center().y()));
        QCOMPARE(previewed, QStringList{});
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 6, cell.center().y()));
        QCOMPARE(previewed, QStringList{QStringLiteral("G1")});
        r->close();
    }

    // The performance report: per employee on show; "按部门" hides the employee and position
    // columns at once, and the confirm sums per department.
    void performanceWindow()
    {
        PG_ENV;
        addPerformance(con);
        // Set before the window is created, which starts from the shared period.
        PeriodStartDate = kStart;
        PeriodEndDate = kEnd;
        auto *w = new TManu_EmployeePerformanceCheck_ListRepFrm;
        w->show();
        QVERIFY(testsupport::activate(w));
        QVERIFY(w->RadioButton1->isChecked());
        QCOMPARE(w->StartDtp->date(), kStart);
        // Two rows without a press on the confirm button: showing the window already runs the
        // report for the employees.
        QCOMPARE(w->listQuery()->recordCount(), 2);
        QVERIFY(w->DBGridEh1->hasTwoLevelTitles());
        listsfixture::clickButton(w->RadioButton2);
        // Checked before the confirm, so it is the radio button that hides the columns and not the
        // new query.
        QVERIFY(!w->DBGridEh1->columnByField(QStringLiteral("fstrClerkName"))->isVisible());
        QVERIFY(!w->DBGridEh1->columnByField(QStringLiteral("fstrZwName"))->isVisible());
        QVERIFY(w->DBGridEh1->columnByField(QStringLiteral("fstrDepName"))->isVisible());
        // Until this click the query still holds the rows per employee; the sums per department
        // come with it.
        QTest::mouseClick(w->ConfirmBtn, Qt::LeftButton);
        QStringList got = rows(*w->listQuery(), {QStringLiteral("fstrDepName"), QStringLiteral("fdblContributionRate")});
        got.sort();
        QCOMPARE(got, (QStringList{u8("业务部/-1150"), u8("生产部/-2810")}));
        // Looks at the text the grid displays and not at the query's field, so a department column
        // that is visible but blank would be caught.
        QCOMPARE(listsfixture::shownText(w->DBGridEh1, 0, QStringLiteral("fstrDepName")).isEmpty(), false);
        w->close();
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the generated moc
// code has to be included after it, on the line below.
TAVREL_TEST(ProductionAnalysisTest);
#include "ProductionAnalysisTest.moc"
