// The profit reports and the business dashboard on PostgreSQL over ten years of a mid-size plant:
// 200,000 job tickets (PROFIT_BENCH_TICKETS sets them; every seventh of three product lines, every
// hundredth of lines without money), each finished from an audited delivery note of ten lines
// (2,000,000 delivery lines), a requisition with its ledger movement, every fourth an outsourcing
// receipt, every tenth a staff payment; ten fee invoices and a requisition
// naming no ticket a month; sales returns, receipts, purchase receipts and payments for the
// balances. Times the statement each window runs before showing its first page (the list reads
// every row): the ticket figure over a month and a year, a year's actual cost, gross profit and
// profit statistics, the per-line statistics, the fee and alteration details, and each of the
// dashboard's functions, and a year's common fees worked from the sources and read stored (five
// runs each: the fastest and the median). Then it checks the
// set-based figures against per-ticket
// lookups, every ticket's stored figures, every stored common fee bill and payable posting against those worked
// from the sources (fails when a row differs). Last, the audits that touch a ticket's stored figures
// (delivery note, return, requisition, outsourcing receipt, staff payment; un-audit then audit,
// each in its own transaction), with the stored figures and fee bills kept and with their triggers
// disabled: the cost they add. Needs a server:
// TAVREL_TEST_PGHOST, TAVREL_TEST_PGPORT, TAVREL_TEST_PGUSER.
#include "bench_postgres.h"
#include "finance/Finan_Enterprise_Rules.h"
#include "finance/Finan_Profit_Rules.h"
#include "platform/data/AuditRoad.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {
const int Runs = bench::scale(5, 1);
// The sources whose statement triggers keep the stored ticket figures.
const char *const FigureSources[] = {"OWarehouseDetail", "OWarehouseMaster", "ReOWarehouseDetail", "ReOWarehouseMaster",
                                     "DrawMatDetail", "Kcgl_CalcKc", "IWarehouseDetail", "IWarehouseMaster",
                                     "StockSettleMaster", "WorkBillControlGx", "WorkBillMaster"};

// The sources whose statement triggers keep the stored common fee bills.
const char *const FeeSources[] = {"Cggl_CgglFareMaster", "DrawMatMaster", "DrawMatDetail", "Kcgl_CalcKc",
                                  "IWarehouseMaster", "IWarehouseDetail", "WorkBillMaster"};

void figureTriggers(db::Connection &con, bool on)
{
    const QString how = on ? QStringLiteral("enable") : QStringLiteral("disable");
    for (const char *t : FigureSources)
        for (const char *e : {"Ins", "Upd", "Del"})
            con.execute(QStringLiteral("alter table %1 %2 trigger %1_TicketFigures%3").arg(QLatin1String(t), how, QLatin1String(e)));
    // The product lines' triggers come with the stored lines, after the schema the fill runs on.
    auto lines = con.exec(QStringLiteral("select count(*) from pg_trigger where tgname = 'workbillproduct_ticketfiguresins'"));
    if (lines.next() && lines.value(0).toInt() > 0)
        for (const char *e : {"Ins", "Upd", "Del"})
            con.execute(QStringLiteral("alter table WorkbillProduct %1 trigger WorkbillProduct_TicketFigures%2").arg(how, QLatin1String(e)));
    for (const char *t : FeeSources)
        for (const char *e : {"Ins", "Upd", "Del"})
            con.execute(QStringLiteral("alter table %1 %2 trigger %1_CommonFees%3").arg(QLatin1String(t), how, QLatin1String(e)));
}

// Ten years written in a few bulk statements: the triggers keeping the stored figures and fee bills
// are off while they run (ten years come through audits one at a time, not in statements of two
// million rows on tables without statistics yet), and both are then filled from the sources.
void fill(db::Connection &con, int tickets)
{
    figureTriggers(con, false);
    // The audits timed last are dated in December 2024: its accounting period must exist.
    schema::ensureAccountPeriods(con, QDate(2024, 12, 20));
    const QString n = QString::number(tickets);
    // A ticket every ~26 minutes over the ten years to the end of 2024.
    const QString when = QStringLiteral("(timestamp '2015-01-01' + g * (interval '3650 days' / %1))").arg(n);
    // Requisitions come with their serial (fstr1), as the requisition window's save gives it.
    const QList<QString> steps = {
        QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerName, fstrCustomerParentID, Fstrobligate2, fstrProperty1) "
                       "select 'K' || g, '客户' || g, '0' || (g % 5), '业务' || (g % 12), '属性' || (g % 3) from generate_series(0, 499) g"),
        QStringLiteral("insert into Supply (fstrSupplyID, fstrSupplyName) select 'S' || g, '供应商' || g from generate_series(0, 99) g"),
        QStringLiteral("insert into WorkBillMaster (GZD, fstrStatus, fbitIsCheck, fdatMakeDate, fdatCheckDate, fstrCustomerid, "
                       "fstrCustomerName, fdbl1) select '4' || lpad(g::text, 12, '0'), '已审核', 1, %2, %2 + interval '5 days', "
                       "'K' || (g % 500), '客户' || (g % 500), 700 from generate_series(1, %1) g").arg(n, when),
        QStringLiteral("insert into WorkbillProduct (GZD, fintOrder, fstrProductID, fstrProductName, fdblProductQuantity, FdblProductMoney) "
                       "select GZD, 1, 'CP' || right(GZD, 3), '彩盒', 1000, 1000 from WorkBillMaster"),
        // Every seventh ticket has three lines (shares 1000 : 333.33 : 166.67, rounding rests), and
        // every hundredth two lines of no money (equal shares).
        QStringLiteral("insert into WorkbillProduct (GZD, fintOrder, fstrProductID, fstrProductName, fdblProductQuantity, FdblProductMoney) "
                       "select GZD, k, 'CP' || right(GZD, 2), '说明书', 300 * k, case k when 2 then 333.33 else 166.67 end "
                       "from WorkBillMaster, generate_series(2, 3) k where right(GZD, 6)::int % 7 = 3"),
        QStringLiteral("update WorkbillProduct set FdblProductMoney = 0 where right(GZD, 2) = '50'"),
        QStringLiteral("insert into WorkbillProduct (GZD, fintOrder, fstrProductID, fstrProductName, fdblProductQuantity, FdblProductMoney) "
                       "select GZD, 2, 'CP' || right(GZD, 2), '手提袋', 10, 0 from WorkBillMaster where right(GZD, 2) = '50' "
                       "and right(GZD, 6)::int % 7 <> 3"),
        QStringLiteral("insert into WorkBillControlGx (GZD, fintOrder, fstrBj, fdbl2, fdbl3) select GZD, 1, '盒身', 10, 2 from WorkBillMaster"),
        QStringLiteral("insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fstrCustomerID, fstrCustomerName, fdatMakeDate, fdatJsdate, "
                       "fdblBillMoney, fdblwq2, fdblwq3, fstrSalePerson) select 'CKD' || lpad(g::text, 12, '0'), '已审核', 1, "
                       "'K' || (g % 500), '客户' || (g % 500), %2 + interval '4 days', %2 + interval '34 days', 1130, "
                       "case when g % 4 = 0 then 0 else 1130 end, 1130, '业务' from generate_series(1, %1) g").arg(n, when),
        QStringLiteral("insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fdblProductQuantity, fdblProductMoney, Fdbl1, fdbl3, "
                       "fstrSrcType, FstrSrcId) select m.CKD, l, 'CP', 100, 113, 113, 13, 'GZD', '4' || substr(m.CKD, 4) "
                       "from OWarehouseMaster m, generate_series(1, 10) l"),
        QStringLiteral("insert into ReOWarehouseMaster (ROW, fstr4, fbitIsCheck, fstrCustomerID, fstrCustomerName, fdatMakeDate, "
                       "fdatJsdate, fdblBillMoney, fdblwq2) select '5' || lpad(g::text, 12, '0'), '已审核', 1, 'K' || (g % 500), '客户', "
                       "%2 + interval '9 days', %2 + interval '9 days', 113, -113 from generate_series(1, %1, 60) g").arg(n, when),
        QStringLiteral("insert into ReOWarehouseDetail (ROW, fintOrder, fdblProductMoney, fdblWBMoney, fdblslRMBMoney, fstrSrcId, "
                       "fstrSrcIdOrder) select ROW, 1, 113, 113, 13, 'CKD' || substr(ROW, 2), 1 from ReOWarehouseMaster"),
        QStringLiteral("insert into DrawMatMaster (LLD, fstrManualID, fbitRedOrBlue, fdatMakedate, fbitIsCheck, fstr1) select 'LLD' || "
                       "lpad(g::text, 12, '0'), '生产领料', 0, %2 + interval '1 day', 1, lpad(g::text, 6, '0') "
                       "from generate_series(1, %1) g").arg(n, when),
        QStringLiteral("insert into DrawMatDetail (LLD, fintOrder, fstrProductID, fdblProductQuantity, fdblProductMoney, fstr1) "
                       "select LLD, 1, 'M' || right(LLD, 2), 10, 300, '4' || substr(LLD, 4) from DrawMatMaster"),
        QStringLiteral("insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, "
                       "fstrDefine, fstrOhID, fdblSl, fdblMoney) select 'LLD', LLD, 1, fdatMakedate, 'M' || right(LLD, 2), '', '', '01', "
                       "-10, -300 from DrawMatMaster"),
        // The common fees: ten fee invoices and a requisition naming no ticket every month.
        QStringLiteral("insert into Cggl_CgglFareMaster (CFD, fstr1, fstrfyname, fdbl9, fdblBillMoney, fdblwqje1, fbitIsCheck, "
                       "fdatMakeDate, fstrSupplyID) select 'CFD' || lpad(g::text, 12, '0'), '费用', '房租', 500, 500, 0, 1, "
                       "timestamp '2015-01-01' + (g / 10) * interval '1 month' + (g % 10) * interval '2 days', 'S' || (g % 100) "
                       "from generate_series(0, 1199) g"),
        QStringLiteral("insert into DrawMatMaster (LLD, fstrManualID, fbitRedOrBlue, fdatMakedate, fbitIsCheck, fstr1) select 'LLX' || "
                       "lpad(g::text, 12, '0'), '车间领料', 0, timestamp '2015-01-15' + g * interval '1 month', 1, "
                       "lpad(g::text, 6, '0') from generate_series(0, 119) g"),
        QStringLiteral("insert into DrawMatDetail (LLD, fintOrder, fstrProductID, fdblProductQuantity, fdblProductMoney, fstr1) "
                       "select LLD, 1, 'M1', 3, 90, '' from DrawMatMaster where LLD like 'LLX%'"),
        QStringLiteral("insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, "
                       "fstrDefine, fstrOhID, fdblSl, fdblMoney) select 'LLD', LLD, 1, fdatMakedate, 'M1', '', '', '01', -3, -90 "
                       "from DrawMatMaster where LLD like 'LLX%'"),
        // Outsourcing for every fourth ticket, purchase receipts of material for the payables and the stock.
        QStringLiteral("insert into IWarehouseMaster (RKD, fstr4, fbitIsCheck, fstrSupplyID, fstrSupplyName, fdatMakeDate, fdatJsdate, "
                       "fdblBillMoney, fdblwqJE1, fdblwqJE2) select 'RKD' || lpad(g::text, 12, '0'), case when g % 4 = 1 then '发外入库' "
                       "else '采购入库' end, 1, 'S' || (g % 100), '供应商', %2 + interval '2 days', %2 + interval '32 days', 117, "
                       "case when g % 8 = 1 then 117 else 0 end, case when g % 8 = 1 then 117 else 0 end "
                       "from generate_series(1, %1, 2) g").arg(n, when),
        QStringLiteral("insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fdblProductMoney, fdblslRMBMoney) select RKD, 1, "
                       "case when fstr4 = '发外入库' then '4' || substr(RKD, 4) else 'M' || right(RKD, 2) end, 117, 17 "
                       "from IWarehouseMaster"),
        QStringLiteral("insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, "
                       "fstrDefine, fstrOhID, fdblSl, fdblMoney) select 'RKD', RKD, 1, fdatMakeDate, 'M' || right(RKD, 2), '', '', '01', "
                       "40, 100 from IWarehouseMaster where fstr4 = '采购入库'"),
        QStringLiteral("insert into Product (fstrProductID, fstrProductName) select 'M' || lpad(g::text, 2, '0'), '材料' || g "
                       "from generate_series(0, 99) g on conflict do nothing"),
        QStringLiteral("insert into Product (fstrProductID, fstrProductName) values ('M1', '油墨') on conflict do nothing"),
        // Staff payments naming every tenth ticket; supplier payments; receipts.
        QStringLiteral("insert into StockSettleMaster (FKD, fstrBillType, fstrSupplyID, fstrSupplyName, fstrFKD, fdblBillMoney, "
                       "fbitIsCheck, fbitFk, fdatMakeDate) select 'FKD' || lpad(g::text, 12, '0'), case when g % 20 = 0 then '员工' "
                       "else '供应商' end, 'S' || (g % 100), '供应商', case when g % 20 = 0 then '4' || lpad(g::text, 12, '0') end, 80, 1, 0, "
                       "%2 + interval '6 days' from generate_series(10, %1, 10) g").arg(n, when),
        QStringLiteral("insert into SaleSettleMaster (SKD, fstrBillType, fstrCustomerID, fstrCustomerName, fstr1, fbitIsCheck, fbitFk, "
                       "fdbl4, fdblBillMoney, fdatMakeDate, fstrBasis) select 'SKD' || substr(CKD, 4), '客户', fstrCustomerID, "
                       "fstrCustomerName, '已审核', 1, 0, 0, 1130, fdatMakeDate + interval '20 days', '送货单' "
                       "from OWarehouseMaster where fdblwq2 = 0"),
        QStringLiteral("insert into Cwgl_AlterWqLog (fstrSide, fstrSourceType, fstrPartyID, fstrBillNo, fdblOld, fdblNew, fdatMakeDate, "
                       "fstrUser) select '应收', '送货单', fstrCustomerID, CKD, 1130, 1100, fdatMakeDate + interval '3 days', 'bench' "
                       "from OWarehouseMaster where right(CKD, 3) = '777'"),
        QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm7', '送货单'), ('YbszCbm10', '采购入库') "
                       "on conflict (ProjName) do update set CodeRuls = excluded.CodeRuls"),
        QStringLiteral("insert into CwBalance (CwName, CwMoney) values ('现金', 1000)"),
        QStringLiteral("analyze"),
    };
    {
        // The bills stand audited as they are written, lines and all: on the audit road.
        db::AuditRoad road(con);
        for (const QString &s : steps)
            con.execute(s);
        road.finish();
    }
    con.execute(QStringLiteral("delete from Cwgl_CommonFeeBills"));
    con.execute(QStringLiteral("insert into Cwgl_CommonFeeBills (DJH, FstrFeeName, FDBLMONEY, fstrMemo, fstrMakePerson, fdatMakeDate) "
                               "select f.* from cwgl_common_fee_bills_worked('-infinity', 'infinity') f"));
    con.execute(QStringLiteral("delete from Cwgl_TicketFigures"));
    // With the finished day and customer each ticket's row carries (as the commit-time work writes them).
    con.execute(QStringLiteral("insert into Cwgl_TicketFigures (GZD, money, cl, fw, staff, a2, a3, fdatFinished, fstrCustomerid, "
                               "fstrCustomerName) select c.GZD, c.money, c.cl, c.fw, c.staff, c.a2, c.a3, "
                               "case when coalesce(w.fbitIsCheck, 0) <> 0 then w.fdatCheckDate end, w.fstrCustomerid, "
                               "w.fstrCustomerName from cwgl_ticket_costs_worked(array(select w.GZD from WorkBillMaster w)) c "
                               "join WorkBillMaster w on w.GZD = c.GZD"));
    con.execute(QStringLiteral("delete from Cwgl_TicketLines"));
    con.execute(QStringLiteral("insert into Cwgl_TicketLines select * from cwgl_ticket_lines_worked(array(select w.GZD from WorkBillMaster w))"));
    figureTriggers(con, true);
}

struct Case
{
    const char *name;
    QString sql;
    QVariantMap params;
};

Case profitCase(const char *name, const char *window, const QString &start, const QString &end, const QString &value = {})
{
    const profitrep::Config *c = profitrep::Find(QLatin1String(window));
    const profitrep::Statement s = profitrep::ReportStatement(*c, start, end, value, QStringLiteral("送货单"));
    return {name, s.sql, s.params};
}

Case dashboardCase(const char *name, const dashboard::Statement &s)
{
    return {name, s.sql, s.params};
}

// The set-based figures against each ticket's sources looked up one by one, as the lookups per
// ticket read them before, for a year's tickets; a month's chart bar against that month's tickets
// alone; the shared fees against the fee bills. Prints each count of differing rows.
bool check(db::Connection &con)
{
    const QList<QPair<const char *, QString>> checks = {
        {"year's tickets differing from their lookups", QStringLiteral(
             "select count(*) from cwgl_ticket_profit('2024-01-01', '2024-12-31') p "
             "cross join lateral (select "
             " round(coalesce((select sum(coalesce(d.Fdbl1, 0) - coalesce(d.fdbl3, 0) "
             "   - coalesce((select sum(coalesce(rd.fdblWBMoney, 0) - coalesce(rd.fdblslRMBMoney, 0)) "
             "      from ReOWarehouseDetail rd join ReOWarehouseMaster rm on rm.ROW = rd.ROW "
             "      where coalesce(rm.fbitIsCheck, 0) <> 0 and rd.fstrSrcId = d.CKD and rd.fstrSrcIdOrder = d.fintOrder), 0)) "
             "  from OWarehouseDetail d join OWarehouseMaster m on m.CKD = d.CKD and coalesce(m.fbitIsCheck, 0) <> 0 "
             "  where d.FstrSrcId = p.GZD and upper(trim(coalesce(d.fstrSrcType, ''))) = 'GZD'), 0), 2) as money, "
             " round(coalesce((select -sum(k.fdblMoney) from DrawMatDetail d join Kcgl_CalcKc k on k.fstrBillType = 'LLD' "
             "  and k.fstrBillNo = d.LLD and k.fintOrder = d.fintOrder where d.fstr1 = p.GZD), 0), 2) as cl, "
             " round(coalesce((select sum(coalesce(d.fdblProductMoney, 0) - coalesce(d.fdblslRMBMoney, 0)) "
             "  from IWarehouseDetail d join IWarehouseMaster i on i.RKD = d.RKD and coalesce(i.fbitIsCheck, 0) <> 0 "
             "  and trim(coalesce(i.fstr4, '')) <> '采购入库' where d.fstrProductID = p.GZD), 0), 2) as fw, "
             " round(coalesce((select sum(coalesce(s.fdblBillMoney, 0)) from StockSettleMaster s "
             "  where s.fstrFKD = p.GZD and coalesce(s.fbitIsCheck, 0) <> 0), 0), 2) as staff, "
             " coalesce((select sum(coalesce(g.fdbl2, 0)) from WorkBillControlGx g where g.GZD = p.GZD), 0) as a2, "
             // The alterations of the notes naming the ticket (the bench's basis is the delivery note).
             " coalesce((select sum(round((coalesce(a.fdblNew, 0) - coalesce(a.fdblOld, 0)) "
             "   * (select sum(coalesce(d.Fdbl1, 0)) from OWarehouseDetail d where d.CKD = a.fstrBillNo and d.FstrSrcId = p.GZD "
             "      and upper(trim(coalesce(d.fstrSrcType, ''))) = 'GZD') "
             "   / nullif((select sum(coalesce(x.Fdbl1, 0)) from OWarehouseDetail x where x.CKD = a.fstrBillNo), 0), 2)) "
             "  from Cwgl_AlterWqLog a where a.fstrSide = '应收' and a.fstrSourceType = '送货单' "
             "  and a.fstrBillNo in (select d.CKD from OWarehouseDetail d where d.FstrSrcId = p.GZD)), 0) as tz) r "
             "where (p.FDBLMONEY, p.FDBLCL, p.FDBLFW, p.FDBLSTAFF, p.fdbl2, p.fdbltz) is distinct from "
             "(r.money, r.cl, r.fw, r.staff, r.a2, r.tz) "
             "or p.FDBLLR is distinct from p.FDBLMONEY - p.FDBLCL - p.FDBLFW - p.FDBLQT")},
        {"chart months differing from the month alone", QStringLiteral(
             "select count(*) from cwgl_enterprise_profit('202412', 0) e "
             "where e.v is distinct from coalesce((select sum(p.FDBLLR) from cwgl_ticket_profit('2024-' || e.ID || '-01', "
             "to_char(date '2024-01-01' + (e.ID::int) * interval '1 month' - interval '1 day', 'YYYY-MM-DD')) p), 0)")},
        {"years whose shares differ from the fee bills", QStringLiteral(
             "select count(*) from (values ('2023'), ('2024')) y(v) "
             "where (select sum(p.FDBLFEE) from cwgl_ticket_profit(y.v || '-01-01', y.v || '-12-31') p) "
             "is distinct from (select sum(f.FDBLMONEY) from cwgl_common_fees(y.v || '-01-01', y.v || '-12-31') f)")},
        {"common fee bills stored differing from the worked ones", QStringLiteral(
             "with w as (select * from cwgl_common_fee_bills_worked('-infinity', 'infinity')), "
             "s as (select DJH, FstrFeeName, FDBLMONEY, fstrMemo, fstrMakePerson, fdatMakeDate from Cwgl_CommonFeeBills) "
             "select count(*) from ((select * from w except all select * from s) "
             "union all (select * from s except all select * from w)) x")},
        {"tickets whose stored figures differ from the sources", QStringLiteral(
             "select count(*) from cwgl_ticket_costs_worked(array(select w.GZD from WorkBillMaster w)) c "
             "full join Cwgl_TicketFigures f on f.GZD = c.GZD "
             "where (c.GZD, c.money, c.cl, c.fw, c.staff, c.a2, c.a3) is distinct from "
             "(f.GZD, f.money, f.cl, f.fw, f.staff, f.a2, f.a3)")},
        {"payable postings stored differing from the worked ones", QStringLiteral(
             "with s as (select fstrBasis::varchar b, fstrSupplyID::varchar, fdatMakeDate, fdblAmount from Cwgl_YfkPosting), "
             "d as (select b.b, r.fstrSupplyID, r.fdatMakeDate, r.fdblAmount from (values ('采购入库'::varchar), "
             "('采购发票'::varchar)) b(b) cross join lateral cwgl_yfk_rows(b.b) r where r.fdblAmount <> 0) "
             "select count(*) from ((select * from s except all select * from d) "
             "union all (select * from d except all select * from s)) x")},
        {"ticket lines stored differing from the worked ones", QStringLiteral(
             "with w as (select * from cwgl_ticket_lines_worked(array(select w.GZD from WorkBillMaster w))), "
             "s as (select * from Cwgl_TicketLines) "
             "select count(*) from ((select * from w except all select * from s) "
             "union all (select * from s except all select * from w)) x")},
        {"tickets whose stored finished day or customer differ from the ticket", QStringLiteral(
             "select count(*) from WorkBillMaster w full join Cwgl_TicketFigures f on f.GZD = w.GZD "
             "where (w.GZD, case when coalesce(w.fbitIsCheck, 0) <> 0 then w.fdatCheckDate end, w.fstrCustomerid, "
             "w.fstrCustomerName) is distinct from (f.GZD, f.fdatFinished, f.fstrCustomerid, f.fstrCustomerName)")},
    };
    bool ok = true;
    for (const auto &c : checks) {
        auto r = con.exec(c.second);
        const int n = r.next() ? r.value(0).toInt() : -1;
        std::printf("postgres  check: %s: %d\n", c.first, n);
        ok = ok && n == 0;
    }
    return ok;
}

// Un-audit then audit of one bill of each kind touching a 2024 ticket, each call its own
// transaction; the best of five pairs, with the figures kept and without. False when a call fails.
bool auditCosts(db::Connection &con, int tickets)
{
    // Bills of the fill's numbering near the end of the ten years (190,000 of 200,000 tickets): a
    // delivery note, a sales return (one in 60), a requisition, an outsourcing receipt (odd
    // numbers) and a staff payment (one in 20) around ticket m.
    const int m = (tickets / 20 * 19 + 20) / 60 * 60 - 20;
    const auto no = [](const char *prefix, int g) { return QLatin1String(prefix) + QStringLiteral("%1").arg(g, 12, 10, QLatin1Char('0')); };
    // The staff payment has its cash line, written as its audit found it: the payment stands
    // audited, so on the audit road.
    {
        db::AuditRoad road(con);
        con.execute(QStringLiteral("insert into WasteBook (BillNo, CwName, CwOutMoney) values (:b, '现金', 80)"),
                    {{QStringLiteral("b"), no("FKD", m)}});
        road.finish();
    }
    const auto call = [](const char *fn, const QString &bill) {
        return QStringLiteral("%1('%2', '202412', '%3', 'bench', '2024-12-20')").arg(QLatin1String(fn), QStringLiteral("%1"), bill);
    };
    // Each was audited in December 2024, the month of the un-audit and audit timed: the period
    // guard lets a bill be un-audited only in the open month its audit fell in.
    const QList<QPair<const char *, QString>> audited = {
        {"OWarehouseMaster set fdatCheckDate = '2024-12-20' where CKD", no("CKD", m + 2)},
        {"ReOWarehouseMaster set fdatCheckDate = '2024-12-20' where ROW", no("5", m + 21)},
        {"DrawMatMaster set fdatCheckDate = '2024-12-20' where LLD", no("LLD", m)},
        {"IWarehouseMaster set fdatCheckDate = '2024-12-20' where RKD", no("RKD", m + 1)},
        {"StockSettleMaster set fdatCheckDate = '2024-12-20' where FKD", no("FKD", m)},
        // The fee invoice still wholly open, as an un-audit needs it.
        {"Cggl_CgglFareMaster set fdatCheckDate = '2024-12-20', fdblwqje1 = fdblBillMoney where CFD",
         QStringLiteral("CFD000000001199")},
        {"DrawMatMaster set fdatCheckDate = '2024-12-20' where LLD", QStringLiteral("LLX000000000119")},
    };
    {
        // Bills standing audited without their audits' effects: the check date is written on the
        // audit road, the only way an audited bill's audit fields change; so is the line of the
        // note's audited ticket that gives it the stock to deliver again.
        db::AuditRoad road(con);
        con.execute(QStringLiteral("update WorkbillProduct set fstrProductID = 'CP', Fdbl1 = 100000 where GZD = :t"),
                    {{QStringLiteral("t"), no("4", m + 2)}});
        for (const auto &[set, bill] : audited)
            con.execute(QStringLiteral("update %1 = :b").arg(QLatin1String(set)), {{QStringLiteral("b"), bill}});
        road.finish();
    }
    const QList<QPair<const char *, QString>> bills = {
        {"delivery note (10 lines)", call("SP_CALC_CKD", no("CKD", m + 2))},
        {"sales return", call("SP_CALC_ROW", no("5", m + 21))},
        {"requisition", call("SP_CALC_LLD", no("LLD", m))},
        {"outsourcing receipt", call("SP_CALC_RKD", no("RKD", m + 1))},
        {"staff payment", call("SP_CALC_FKD", no("FKD", m))},
        {"fee invoice", QStringLiteral("SP_CALC_CFD('%1', '202412', 'CFD000000001199', 'bench', '2024-12-20')")},
        {"common requisition", QStringLiteral("SP_CALC_LLD('%1', '202412', 'LLX000000000119', 'bench', '2024-12-20')")},
    };
    bool ok = true;
    for (const auto &b : bills) {
        double ms[2] = {1e18, 1e18};
        for (int kept = 1; kept >= 0; --kept) {
            figureTriggers(con, kept);
            for (int i = 0; i < 5; ++i) {
                QElapsedTimer t;
                t.start();
                for (const char *flag : {"0", "1"}) {
                    auto r = con.exec(QStringLiteral("select return_value, returnstr from %1").arg(b.second.arg(QLatin1String(flag))));
                    if (!r.next() || r.value(0).toInt() != 0) {
                        std::printf("postgres  audit %s (%s) failed: %s\n", b.first, flag, qPrintable(r.value(1).toString()));
                        ok = false;
                    }
                }
                ms[kept] = std::min(ms[kept], t.nsecsElapsed() / 1e6);
            }
        }
        figureTriggers(con, true);
        std::printf("postgres  un-audit + audit, %-24s %8.2f ms with stored figures, %8.2f ms without\n", b.first, ms[1], ms[0]);
    }
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!bench::haveTestServer()) {
        bench::reportNoServer();
        return 0;
    }
    const int tickets = bench::envCount("PROFIT_BENCH_TICKETS", 200000, 200);
    bench::ScratchDatabase scratch(QStringLiteral("profit_dashboard_bench"));
    if (!scratch.ready())
        return 1;
    db::Connection &con = scratch.connection();
    bench::timedFill(con, [tickets](db::Connection &c) { fill(c, tickets); },
                     QStringLiteral("%1 tickets, %2 delivery lines").arg(tickets).arg(tickets * 10));

    const QString y0 = QStringLiteral("2024-01-01"), y1 = QStringLiteral("2024-12-31");
    const QList<Case> cases = {
        {"ticket figure, a month", QStringLiteral("select * from cwgl_ticket_profit('2024-06-01', '2024-06-30')"), {}},
        {"ticket figure, a year", QStringLiteral("select * from cwgl_ticket_profit('2024-01-01', '2024-12-31')"), {}},
        {"common fees, a year, worked", QStringLiteral("select * from cwgl_common_fee_bills_worked('2024-01-01', '2025-01-01')"), {}},
        {"common fees, a year, stored", QStringLiteral("select * from cwgl_common_fees('2024-01-01', '2024-12-31')"), {}},
        profitCase("actual cost, a year", "TFinan_Cost_Analysis_ListRepFrm", y0, y1),
        profitCase("gross profit, a year", "TFinan_MarketGross_ListRepFrm", y0, y1),
        profitCase("by customer, a year", "TFinan_CusProfitStatistics_ListRepFrm", y0, y1),
        profitCase("by customer category, a year", "TFinan_CusAssortProfitStatistics_ListRepFrm", y0, y1),
        profitCase("by salesman, a year", "TFinan_MarketerProfitStatistics_ListRepFrm", y0, y1),
        profitCase("by customer property, a year", "TFinan_CusPropertyProfitStatistics_ListRepFrm", y0, y1),
        profitCase("by printed item, a year", "TFinan_ProductProfitStatistics_ListRepFrm", y0, y1),
        profitCase("by item category, a year", "TFinan_ProductAssortProfitStatistics_ListRepFrm", y0, y1),
        profitCase("one customer's tickets, a year", "TFinan_CusProfit_ListRepFrm", y0, y1, QStringLiteral("K8")),
        profitCase("one salesman's tickets, a year", "TFinan_Marketer_Analysis_ListRepFrm", y0, y1, QStringLiteral("业务3")),
        profitCase("alterations, a year", "TFinan_CusAdjustMoney_ListRepFrm", y0, y1),
        profitCase("apportioned fees, a year", "TFinan_FeeApportionDetail_ListRepFrm", y0, y1),
        profitCase("theoretical cost, a year", "TFinan_Cost_Analysis_ListRep1Frm", y0, y1),
        // What the window bench opens without its condition dialog: every year at once.
        profitCase("by printed item, ten years", "TFinan_ProductProfitStatistics_ListRepFrm", QString(), QString()),
        profitCase("by item category, ten years", "TFinan_ProductAssortProfitStatistics_ListRepFrm", QString(), QString()),
        profitCase("theoretical cost, ten years", "TFinan_Cost_Analysis_ListRep1Frm", QString(), QString()),
        dashboardCase("dashboard profit chart", dashboard::FillPage(0, QStringLiteral("202412"))),
        dashboardCase("dashboard sales chart", dashboard::FillPage(1, QStringLiteral("202412"))),
        dashboardCase("dashboard receivables chart", dashboard::FillPage(2, QStringLiteral("202412"))),
        dashboardCase("dashboard payables chart", dashboard::FillPage(3, QStringLiteral("202412"))),
        dashboardCase("dashboard today's bills", dashboard::TodayBills()),
        dashboardCase("dashboard today's finance", dashboard::TodayFinance()),
        dashboardCase("dashboard cash and bank", dashboard::CashAndBank()),
    };
    con.execute(QStringLiteral("vacuum analyze"));
    for (const Case &c : cases) {
        int rows = 0;
        const bench::QueryTimes now = bench::queryTimes(con, c.sql, c.params, Runs, &rows);
        std::printf("postgres  %-34s min %8.2f median %8.2f ms  (%d rows)\n", c.name, now.best, now.median, rows);
    }
    const bool audits = auditCosts(con, tickets);
    return check(con) && audits ? 0 : 1;
}
