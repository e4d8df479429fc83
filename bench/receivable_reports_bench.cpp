// Receivables reports on PostgreSQL over ten years of a mid-size plant: 500 customers, 200,000
// audited delivery notes of ten lines each (2,000,000 delivery lines, RECEIVABLE_BENCH_NOTES sets
// the notes), an invoice for every second note, a receipt for every fourth, returns and
// adjustments. Times the statement each report window runs before showing its first page (the list
// reads every row first): the uncleared items of one customer, a year's statement of one customer,
// the statistics, ageing and by-month reports by customer and by salesman, on both bases. Prints
// the best of three runs and the rows; then the ageing and by-month report over the open items
// gathered from the bills and over the stored ones, and over the 欠票 summed month by month and
// from each customer's running total, alternately (the shipped ageing with its sources swapped, as
// temporary functions). Then compares, at several dates, the stored open items, the ageing and the
// by-month report with the same over the open items gathered from the bills, and the ageing over
// the running totals with the one over the months, and fails on a difference. Needs a server:
// TAVREL_TEST_PGHOST, TAVREL_TEST_PGPORT, TAVREL_TEST_PGUSER.
#include "bench_postgres.h"
#include "finance/Finan_AR_Rules.h"
#include "platform/data/AuditRoad.h"
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>

namespace {
const int Runs = bench::scale(3, 1);

void fill(db::Connection &con, int notes)
{
    // The bills stand audited as they are written, lines and all: on the audit road.
    db::AuditRoad road(con);
    con.execute(QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerName, fstrCustomerParentID, Fstrobligate2, fstrProperty1) "
                               "select 'K' || g, '客户' || g, '0' || (g % 5), '业务' || (g % 12), '属性' || (g % 3) "
                               "from generate_series(0, 499) g"));
    con.execute(QStringLiteral("insert into CustomerINIT (fstrCustomerID, fstrCustomerName, fdblQmsl, fdblQmykp, Fdbl1, fdblbalancewai) "
                               "select 'K' || g, '客户' || g, 0, 100, 500, 600 from generate_series(0, 499) g"));
    // Notes every ~26 minutes over ten years to the end of 2024.
    con.execute(QStringLiteral("insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fstrCustomerID, fstrCustomerName, fdatMakeDate, "
                               "fdatJsdate, fdblBillMoney, fdblwq2, fdblwq3, fstrSalePerson) "
                               "select 'CKD' || lpad(g::text, 12, '0'), '已审核', 1, 'K' || (g % 500), '客户' || (g % 500), "
                               "timestamp '2015-01-01' + g * (interval '3650 days' / %1), "
                               "timestamp '2015-02-01' + g * (interval '3650 days' / %1), 1000, "
                               "case when g % 4 = 0 then 0 else 1000 end, 1000, '业务' from generate_series(1, %1) g")
                    .arg(notes));
    con.execute(QStringLiteral("insert into OWarehouseDetail (CKD, fintOrder, fstrProductStyle, fdblProductQuantity, fstrproductUnit, "
                               "fdblProductMoney) select m.CKD, l, '规格' || l, 10, '只', 100 from OWarehouseMaster m, "
                               "generate_series(1, 10) l"));
    con.execute(QStringLiteral("insert into SaleBillMaster (SSD, fstr3, fbitIsCheck, fstrCustomerID, fstrCustomerName, fdblBillMoney, "
                               "fdblSkMoney, fdatMakeDate, fdatjsDate) select 'SSD' || substr(CKD, 4), '已审核', 1, fstrCustomerID, "
                               "fstrCustomerName, 1000, case when fdblwq2 = 0 then 1000 else 0 end, fdatMakeDate + interval '3 days', "
                               "fdatJsdate + interval '3 days' from OWarehouseMaster where right(CKD, 1) in ('0', '2', '4', '6', '8')"));
    con.execute(QStringLiteral("insert into SaleSettleMaster (SKD, fstrBillType, fstrCustomerID, fstrCustomerName, fstr1, fbitIsCheck, "
                               "fbitFk, fdbl4, fdblBillMoney, fdatMakeDate, fstrBasis) select 'SKD' || substr(CKD, 4), '客户', "
                               "fstrCustomerID, fstrCustomerName, '已审核', 1, 0, 0, 1000, fdatMakeDate + interval '20 days', '送货单' "
                               "from OWarehouseMaster where fdblwq2 = 0"));
    con.execute(QStringLiteral("insert into ReOWarehouseMaster (ROW, fstr4, fbitIsCheck, fstrCustomerID, fstrCustomerName, fdblBillMoney, "
                               "fdblwq2, fdatMakeDate, fdatJsdate) select 'ROW' || g, '已审核', 1, 'K' || (g % 500), '客户', 50, -50, "
                               "timestamp '2015-03-01' + g * interval '1 day', timestamp '2015-03-01' + g * interval '1 day' "
                               "from generate_series(1, 3000) g"));
    con.execute(QStringLiteral("insert into YsYfAdjust (TJD, fstrBillType, fstrID, fstrName, fdblBILLMoney, fdatMakeDate, fbitIsCheck) "
                               "select 'TJD' || g, case when g % 2 = 0 then '应收款' else '销售欠票' end, 'K' || (g % 500), '客户', 10, "
                               "timestamp '2015-03-01' + g * interval '1 day', 1 from generate_series(1, 3000) g"));
    con.execute(QStringLiteral("insert into AccountPeriod (fstrPeriodID, fdatStart, fdatEnd, fbitIsYSK, fdatYSK) values "
                               "('201501', '2015-01-01', '2015-01-31', 1, '2015-01-01') on conflict (fstrPeriodID) do update "
                               "set fbitIsYSK = 1, fdatYSK = excluded.fdatYSK"));
    con.execute(QStringLiteral("analyze"));
    road.finish();
}

// The statement of a shipped definition file (functions/<name>.sql, a schema resource) that
// creates function `name`, up to its "$$ language ...;" line; empty when not found.
QString shippedFunction(const QString &name)
{
    QFile f(QStringLiteral(":/schema/functions/%1.sql").arg(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(f.readAll());
    const int start = text.indexOf(QStringLiteral("create or replace function ") + name + u'(');
    if (start < 0)
        return {};
    static const QRegularExpression end(QStringLiteral("\\$\\$ language [a-z]+ [a-z]+;"));
    const QRegularExpressionMatch m = end.match(text, start);
    return m.hasMatch() ? text.mid(start, m.capturedEnd() - start) : QString();
}

// The shipped ageing over the open items gathered from the bills (their definition,
// cwgl_ar_open_items_of_bills) instead of the stored ones, as pg_temp.bills_ar_ageing: the time
// before the open items were stored, measured beside the time after, and the rows the stored
// items must give.
bool installGatheringAgeing(db::Connection &con)
{
    QString ageing = shippedFunction(QStringLiteral("cwgl_ar_ageing"));
    if (ageing.isEmpty() || !ageing.contains(QStringLiteral("from cwgl_ar_open_items(")))
        return false;
    ageing.replace(QStringLiteral("create or replace function cwgl_ar_ageing("), QStringLiteral("create function pg_temp.bills_ar_ageing("));
    ageing.replace(QStringLiteral("from cwgl_ar_open_items("), QStringLiteral("from cwgl_ar_open_items_of_bills("));
    con.execute(ageing);
    con.execute(QStringLiteral("alter function pg_temp.bills_ar_ageing set work_mem = '32MB'"));
    con.execute(QStringLiteral("alter function pg_temp.bills_ar_ageing set jit = off"));
    return true;
}

// Rows of the new statement not in the old one and the other way round (as multisets).
int differences(db::Connection &con, const QString &fresh, const QString &old, const QVariantMap &params)
{
    auto r = con.exec(QStringLiteral("select count(*) from ((%1 except all %2) union all (%2 except all %1)) d").arg(fresh, old), params);
    return r.next() ? r.value(0).toInt() : -1;
}

// The 欠票 of every customer at the end of day c summed over every kept month before c's month
// (what each customer's running total stands for), c's month from the bills and the opening
// rows, as pg_temp.months_ysk_qp_at; and the shipped ageing reading it, as
// pg_temp.months_ar_ageing: the time before the totals, measured beside the time after, and the
// rows the totals must give.
bool installMonthsAgeing(db::Connection &con)
{
    QString ageing = shippedFunction(QStringLiteral("cwgl_ar_ageing"));
    if (ageing.isEmpty() || !ageing.contains(QStringLiteral("from cwgl_ysk_qp_at(")))
        return false;
    con.execute(QStringLiteral(
        "create function pg_temp.months_ysk_qp_at(c date) returns table (fstrCustomerID varchar, fdblQp numeric) as $$ "
        "select x.cid::varchar, sum(x.qp) from ("
        "  select m.fstrCustomerID as cid, m.fdblQp as qp from Cwgl_YskMonth m where m.fdatMonth < date_trunc('month', c::timestamp) "
        "  union all "
        "  select v.fstrCustomerid, v.fdblQpSigned from cwgl_calcysk v "
        "   where v.fstrBillType in ('送货单', '退货单', '销售发票', '发票调整') and coalesce(v.fbitIscheck, 0) <> 0 "
        "     and v.fdatMakedate >= date_trunc('month', c::timestamp) and v.fdatMakedate < (c + 1)::timestamp "
        "     and v.fdblQpSigned <> 0 and v.fstrCustomerid is not null "
        "  union all "
        "  select v.fstrCustomerid, v.fdblQpSigned from cwgl_calcysk v "
        "   where v.fstrBillType = '期初应收' and v.fdatMakedate < (c + 1)::timestamp and v.fdblQpSigned <> 0) x "
        "group by x.cid $$ language sql stable"));
    ageing.replace(QStringLiteral("create or replace function cwgl_ar_ageing("), QStringLiteral("create function pg_temp.months_ar_ageing("));
    ageing.replace(QStringLiteral("from cwgl_ysk_qp_at("), QStringLiteral("from pg_temp.months_ysk_qp_at("));
    con.execute(ageing);
    con.execute(QStringLiteral("alter function pg_temp.months_ar_ageing set work_mem = '32MB'"));
    con.execute(QStringLiteral("alter function pg_temp.months_ar_ageing set jit = off"));
    return true;
}

struct Case
{
    const char *name;
    arrep::Statement s;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!bench::haveTestServer()) {
        bench::reportNoServer();
        return 0;
    }
    const int notes = bench::envCount("RECEIVABLE_BENCH_NOTES", 200000, 500);
    bench::ScratchDatabase scratch(QStringLiteral("receivable_bench"));
    if (!scratch.ready())
        return 1;
    db::Connection &con = scratch.connection();
    QElapsedTimer filling;
    filling.start();
    fill(con, notes);
    std::printf("postgres  filled %d notes, %d delivery lines in %.1f s\n", notes, notes * 10, filling.nsecsElapsed() / 1e9);
    using arrep::Proc;
    const QDate login(2024, 12, 20);
    for (const QString basis : {QStringLiteral("送货单"), QStringLiteral("销售发票")}) {
        const QList<Case> cases = {
            {"uncleared items of one customer", arrep::Uncleared(QStringLiteral("K8"), QStringLiteral("2024-12-20"), basis)},
            {"statement of one customer, a year", arrep::CustomerStatement(QStringLiteral("K8"), basis, QStringLiteral("2024-01-01"),
                                                                         QStringLiteral("2024-12-31"))},
            {"statistics by customer, a month", arrep::Report(Proc::YskList, QStringLiteral("2024-12-01"), QStringLiteral("2024-12-31"),
                                                               QString(), QStringLiteral("2024-12-26"), basis, QStringLiteral("按客户"))},
            {"statistics by salesman, a month", arrep::Report(Proc::YskList, QStringLiteral("2024-12-01"), QStringLiteral("2024-12-31"),
                                                               QString(), QStringLiteral("2024-12-26"), basis, QStringLiteral("按销售人员"))},
            {"ageing by customer", arrep::Report(Proc::YskZlfx, {}, {}, QString(), QStringLiteral("2024-12-31"), basis,
                                                 QStringLiteral("按客户"))},
            {"ageing of one salesman's customers", arrep::Report(Proc::PhaseAnalysise, {}, {}, QStringLiteral("业务3"),
                                                                 QStringLiteral("2024-12-26"), basis, QStringLiteral("按销售人员"))},
            {"by month made, by customer", arrep::Report(Proc::ARDetail, {}, {}, QString(), QStringLiteral("2024-12-31"), basis,
                                                          QStringLiteral("按客户"), login)},
        };
        for (const Case &c : cases) {
            int rows = 0;
            const double ms = bench::bestQueryMs(con, c.s.sql, c.s.params, Runs, &rows);
            std::printf("postgres  %-8s %-38s %9.2f ms  (%d rows)\n", qPrintable(basis), c.name, ms, rows);
        }
    }
    // Before and after the stored open items, alternately: the ageing and the by-month report on
    // both bases over the open items gathered from the bills, then over the stored ones.
    if (!installGatheringAgeing(con)) {
        std::printf("postgres  the gathering ageing was not found in the shipped schema\n");
        return 1;
    }
    for (const QString basis : {QStringLiteral("送货单"), QStringLiteral("销售发票")}) {
        const QVariantMap p{{QStringLiteral("d"), QStringLiteral("2024-12-31")}, {QStringLiteral("b"), basis},
                            {QStringLiteral("m"), login}};
        for (int round = 0; round < 2; ++round) {
            for (const char *fn : {"pg_temp.bills_ar_ageing", "cwgl_ar_ageing"}) {
                const QString f = QString::fromLatin1(fn);
                int rows = 0;
                const bench::QueryTimes ageing = bench::queryTimes(con, QStringLiteral("select * from %1(:d, :b, null)").arg(f), p, bench::scale(5, 1), &rows);
                const bench::QueryTimes byMonth =
                    bench::queryTimes(con, QStringLiteral("select * from %1(:d, :b, cast(:m as date))").arg(f), p, bench::scale(5, 1), &rows);
                std::printf("postgres  %-8s %-22s ageing best %7.2f median %7.2f ms, by month best %7.2f median %7.2f ms\n",
                            qPrintable(basis), f.startsWith(QLatin1String("pg_temp")) ? "items from the bills" : "stored items",
                            ageing.best, ageing.median, byMonth.best, byMonth.median);
            }
        }
    }
    // Before and after the customers' running 欠票 totals, alternately, on the delivery-note basis
    // (the one that has them), then the same rows at several closing dates.
    if (!installMonthsAgeing(con)) {
        std::printf("postgres  the ageing over the months was not found in the shipped schema\n");
        return 1;
    }
    int totalsDiffer = 0;
    {
        const QVariantMap p{{QStringLiteral("d"), QStringLiteral("2024-12-20")}, {QStringLiteral("b"), QStringLiteral("送货单")},
                            {QStringLiteral("m"), login}};
        for (int round = 0; round < 2; ++round) {
            for (const char *fn : {"pg_temp.months_ar_ageing", "cwgl_ar_ageing"}) {
                const QString f = QString::fromLatin1(fn);
                int rows = 0;
                const bench::QueryTimes ageing = bench::queryTimes(con, QStringLiteral("select * from %1(:d, :b, null)").arg(f), p, bench::scale(5, 1), &rows);
                std::printf("postgres  送货单 %-24s ageing best %7.2f median %7.2f ms\n",
                            f.startsWith(QLatin1String("pg_temp")) ? "欠票 over every month" : "欠票 from the totals", ageing.best,
                            ageing.median);
            }
        }
        for (const char *day : {"2024-12-20", "2024-12-31", "2024-12-01", "2019-06-15", "2015-02-10"}) {
            QVariantMap at = p;
            at.insert(QStringLiteral("d"), QString::fromLatin1(day));
            const int n = differences(con, QStringLiteral("select * from cwgl_ar_ageing(:d, :b, cast(:m as date))"),
                                      QStringLiteral("select * from pg_temp.months_ar_ageing(:d, :b, cast(:m as date))"), at);
            std::printf("postgres  送货单 %s ageing against the 欠票 over every month: %d rows differ\n", day, n);
            totalsDiffer += n != 0;
        }
    }
    // The stored open items and the ageing over them give the same rows as the open items
    // gathered from the bills, on both bases, at closing dates early and late in a month and
    // years back, with and without a login month.
    int differ = 0;
    for (const QString basis : {QStringLiteral("送货单"), QStringLiteral("销售发票")}) {
        for (const char *day : {"2024-12-31", "2024-12-01", "2024-11-20", "2019-06-15", "2015-02-10"}) {
            const QVariantMap p{{QStringLiteral("d"), QString::fromLatin1(day)}, {QStringLiteral("b"), basis},
                                {QStringLiteral("m"), login}};
            const int ageing = differences(con, QStringLiteral("select * from cwgl_ar_ageing(:d, :b, null)"),
                                           QStringLiteral("select * from pg_temp.bills_ar_ageing(:d, :b, null)"), p);
            const int byMonth = differences(con, QStringLiteral("select * from cwgl_ar_ageing(:d, :b, cast(:m as date))"),
                                            QStringLiteral("select * from pg_temp.bills_ar_ageing(:d, :b, cast(:m as date))"), p);
            const int items = differences(con, QStringLiteral("select * from cwgl_ar_open_items(:b, null, cast(:d as date))"),
                                          QStringLiteral("select * from cwgl_ar_open_items_of_bills(:b, null, cast(:d as date))"), p);
            const int one = differences(con, QStringLiteral("select * from cwgl_ar_open_items(:b, 'K8', cast(:d as date))"),
                                        QStringLiteral("select * from cwgl_ar_open_items_of_bills(:b, 'K8', cast(:d as date))"), p);
            std::printf("postgres  %-8s %s stored against gathered from the bills: ageing %d, by month %d, open items %d, one "
                        "customer's %d rows differ\n",
                        qPrintable(basis), day, ageing, byMonth, items, one);
            differ += (ageing != 0) + (byMonth != 0) + (items != 0) + (one != 0);
        }
    }
    return differ == 0 && totalsDiffer == 0 ? 0 : 1;
}
