// The payables reports and money journals on PostgreSQL over ten years of a mid-size plant: 500
// suppliers, PAYABLES_BENCH_RECEIPTS purchase receipts (default 200,000, one line each, half of
// them invoiced, half of each half with a stock count, a return for one in forty), an invoice for every other receipt, a payment for
// every third, an adjustment for one in a hundred, the receipts' stock movements and a money line
// per payment and per transfer. Times what each window runs to show its first page (the whole
// statement: the report lists read every row before their first page): the summary and the ageing
// by supplier, the uncleared due payables of every supplier, one supplier's statement over a
// year, the receipt lines not invoiced, the inventory valuation, a month of the cash and bank
// journals and the bills held. Prints the best of three runs. Then the lists that stream (the
// uncleared payables on both bases, the receipt lines not invoiced, the inventory valuation): the
// time to their first page through the cursor and of the footer's totals statement, min and
// median, on the plant filled on the schema before the stored open items and then migrated (the
// migrations build the stored items from the bills there), and on the same plant filled on
// today's schema (the triggers keep the items as the bills come in); every row of each list, in
// order, and its totals must be the same on both, else the bench fails. Needs a server:
// TAVREL_TEST_PGHOST, TAVREL_TEST_PGPORT, TAVREL_TEST_PGUSER.
#include "bench_postgres.h"
#include "core/ListStreaming.h"
#include "finance/Finan_AP_Rules.h"
#include "platform/data/AuditRoad.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <optional>

namespace {
const int Runs = bench::scale(3, 1);
// The schema the plant is filled on and the streamed lists are first read on.
constexpr int OldSchema = 100;

// The bills stand audited as they are written, lines and all: on today's schema on the audit road.
// The older schema the first fill runs on has neither the road nor the guard of audited lines.
void fill(db::Connection &con, int receipts, bool onRoad)
{
    std::optional<db::AuditRoad> road;
    if (onRoad)
        road.emplace(con);
    const QString n = QString::number(receipts);
    auto run = [&con](const QString &sql) { con.execute(sql); };
    run(QStringLiteral("insert into Supply (fstrSupplyID, fstrSupplyName, fstrCgName) select 'S' || g, '供应商' || g, "
                       "'采购' || (g % 7) from generate_series(1, 500) g"));
    run(QStringLiteral("insert into SupplyINIT (fstrSupplyID, fstrSupplyName, fdblQmsl, fdblQmykp, Fdbl1, fdblbalancewai) "
                       "select 'S' || g, '供应商' || g, 1000, 200, 1000, 1200 from generate_series(1, 500) g"));
    run(QStringLiteral("insert into Product (fstrProductID, fstrProductName, fstrProductUnit) select 'M' || g, '材料' || g, '张' "
                       "from generate_series(1, 2000) g on conflict do nothing"));
    // Receipts spread over 2015-01-01 .. 2024-12-31.
    run(QStringLiteral("insert into IWarehouseMaster (RKD, fstr4, fbitIsCheck, fstrSupplyID, fstrSupplyName, fdatMakeDate, fdatJsdate, "
                       "fdblBillMoney, fdblwqJE1, fdblwqJE2, fstrMakePerson) "
                       "select 'RKD' || lpad(g::text, 12, '0'), '采购入库', 1, 'S' || (g % 500 + 1), '供应商' || (g % 500 + 1), "
                       "timestamp '2015-01-01' + (g::float8 / %1) * interval '3650 days', "
                       "timestamp '2015-02-01' + (g::float8 / %1) * interval '3650 days', 900, "
                       "case when g % 3 = 0 then 0 else 900 end, case when g % 3 = 0 then 0 else 900 end, '测试员' "
                       "from generate_series(1, %1) g").arg(n));
    run(QStringLiteral("insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fstrProductName, fstrProductUnit, "
                       "fdblProductQuantity, fdblProductPrice, fdblProductMoney, fdblsl, fdbl4, fdblKpQuantity, fdblxs2) "
                       "select 'RKD' || lpad(g::text, 12, '0'), 1, 'M' || (g % 2000 + 1), '材料', '张', 100, 9, 900, "
                       "case when g % 4 = 0 or g % 4 = 1 then 13 else 0 end, 100, "
                       "case when g % 2 = 0 then 100 else 0 end, 0 from generate_series(1, %1) g").arg(n));
    run(QStringLiteral("insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, "
                       "fstrDefine, fstrOhID, fstrOhName, fdblSl, fdblJs, fdblPrice, fdblMoney) "
                       "select 'RKD', RKD, 1, fdatMakeDate, 'M' || (substr(RKD, 4)::bigint % 2000 + 1), '', '', '01', '主仓', 100, 100, "
                       "9, 900 from IWarehouseMaster"));
    run(QStringLiteral("insert into Cggl_CgglFareMaster (CFD, fbitIsCheck, fstrSupplyID, fstrSupplyName, fdatMakeDate, fdatjsDate, "
                       "fdblBillMoney, fdblwqje1, fstrMakePerson) "
                       "select 'CFD' || substr(RKD, 4), 1, fstrSupplyID, fstrSupplyName, fdatMakeDate + interval '5 days', "
                       "fdatJsdate + interval '5 days', 900, case when substr(RKD, 4)::bigint % 3 = 0 then 0 else 900 end, '测试员' "
                       "from IWarehouseMaster where substr(RKD, 4)::bigint % 2 = 0"));
    run(QStringLiteral("insert into REIWarehouseMaster (RIW, fbitIsCheck, fstrSupplyID, fstrSupplyName, fdatMakeDate, fdblBillMoney, "
                       "fstrSrcId, fstrMakePerson) select 'RIW' || substr(RKD, 4), 1, fstrSupplyID, fstrSupplyName, "
                       "fdatMakeDate + interval '2 days', 90, RKD, '测试员' from IWarehouseMaster where substr(RKD, 4)::bigint % 40 = 0"));
    run(QStringLiteral("insert into StockSettleMaster (FKD, fstrBillType, fbitIsCheck, fstrSupplyID, fstrSupplyName, fdatMakeDate, "
                       "fdblBillMoney, fstrMakePerson) select 'FKD' || substr(RKD, 4), '供应商', 1, fstrSupplyID, fstrSupplyName, "
                       "fdatMakeDate + interval '20 days', 900, '测试员' from IWarehouseMaster where substr(RKD, 4)::bigint % 3 = 0"));
    run(QStringLiteral("insert into WasteBook (BillNo, FdatMakeDate, fstrMemo, CwName, CwBankName, CwInMoney, CwOutMoney, fstrMakePerson) "
                       "select FKD, fdatMakeDate, '付货款', '转帐', case when substr(FKD, 4)::bigint % 2 = 0 then '工商银行' "
                       "else '现金' end, 0, 900, '测试员' from StockSettleMaster"));
    run(QStringLiteral("insert into YsYfAdjust (TJD, fstrBillType, fbitIsCheck, fstrID, fstrName, fdblBILLMoney, fdatMakeDate, "
                       "fstrMakePerSon) select 'TJD' || substr(RKD, 4), '应付款', 1, fstrSupplyID, fstrSupplyName, -10, "
                       "fdatMakeDate, '测试员' from IWarehouseMaster where substr(RKD, 4)::bigint % 100 = 0"));
    run(QStringLiteral("insert into Bank (Banks, BankName) values ('01', '工商银行')"));
    run(QStringLiteral("insert into CwBalance (CwName, CwMoney) values ('现金', 100000), ('工商银行', 1000000)"));
    run(QStringLiteral("insert into CwBalanceDetail (CwNo, CwName, CwBankName, CwNoMoney, fdatDq) select 'P' || g, '银行承兑', "
                       "case when g % 2 = 0 then '应收票据' else '应付票据' end, 1000, timestamp '2025-01-01' + g * interval '1 day' "
                       "from generate_series(1, 2000) g"));
    run(QStringLiteral("analyze"));
    if (road)
        road->finish();
}

struct Case
{
    const char *name;
    apreport::Statement statement;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!bench::haveTestServer()) {
        bench::reportNoServer();
        return 0;
    }
    const int receipts = bench::envCount("PAYABLES_BENCH_RECEIPTS", 200000, 500);
    bench::ScratchDatabase sdb(QStringLiteral("payables_bench"), OldSchema);
    if (!sdb.ready())
        return 1;
    db::Connection &con = sdb.connection();
    QElapsedTimer fillTimer;
    fillTimer.start();
    fill(con, receipts, false);
    std::printf("filled %d receipts in %.1f s\n", receipts, fillTimer.nsecsElapsed() / 1e9);
    std::printf("newer migrations applied in %.1f s\n", sdb.migrateRest() / 1000);
    con.execute(QStringLiteral("vacuum analyze"));
    bench::ScratchDatabase fresh(QStringLiteral("payables_bench_fresh"));
    if (!fresh.ready())
        return 1;
    fillTimer.restart();
    fill(fresh.connection(), receipts, true);
    std::printf("filled the same on today's schema in %.1f s\n", fillTimer.nsecsElapsed() / 1e9);
    const QDate c(2024, 12, 26);
    const QList<Case> cases{
        {"summary by supplier, 2024", apreport::PayablesSummary(QDate(2024, 1, 1), QDate(2024, 12, 31), c, QString(),
                                                                QStringLiteral("采购入库"), apreport::BySupplier())},
        {"ageing by supplier", apreport::PayablesAgeing(c, QStringLiteral("采购入库"), apreport::BySupplier())},
        {"ageing by buyer, invoice basis", apreport::PayablesAgeing(c, QStringLiteral("采购发票"), apreport::ByBuyer())},
        {"uncleared, every supplier", apreport::UnclearedPayables(QString(), QStringLiteral("采购入库"), c)},
        {"statement of one supplier, 2024", apreport::SupplierStatement(QStringLiteral("S7"), QStringLiteral("采购入库"),
                                                                        QDate(2024, 1, 1), QDate(2024, 12, 31))},
        {"receipt lines not invoiced", apreport::ReceiptsNotInvoiced(1)},
        {"inventory valuation", apreport::InventoryValuation(QDate(2024, 12, 31))},
        {"cash journal, a month", apreport::CashJournal(QDate(2024, 12, 1), QDate(2024, 12, 31))},
        {"bank journal, every bank, a month", apreport::BankJournal(QDate(2024, 12, 1), QDate(2024, 12, 31), QString())},
        {"bills held", apreport::BillsHeld(QStringLiteral("应收票据"))},
    };
    for (const Case &k : cases) {
        int rows = 0;
        const double best = bench::bestQueryMs(con, k.statement.sql, k.statement.params, Runs, &rows);
        std::printf("%-36s %8.1f ms  %7d rows\n", k.name, best, rows);
    }
    // The long lists stream: their first page through the cursor and the footer's count and sum
    // the server works out beside it, on the migrated plant and on the one filled on today's
    // schema, with every row.
    struct Streamed
    {
        const char *name;
        apreport::Statement statement;
        const char *sumField;
    };
    const QList<Streamed> lists{
        {"uncleared, every supplier", apreport::UnclearedPayables(QString(), QStringLiteral("采购入库"), c), "fdblwq"},
        {"uncleared, every supplier, invoices", apreport::UnclearedPayables(QString(), QStringLiteral("采购发票"), c), "fdblwq"},
        {"uncleared, every supplier, 2019", apreport::UnclearedPayables(QString(), QStringLiteral("采购入库"), QDate(2019, 6, 30)),
         "fdblwq"},
        {"uncleared, one supplier", apreport::UnclearedPayables(QStringLiteral("S7"), QStringLiteral("采购入库"), c), "fdblwq"},
        {"receipt lines not invoiced", apreport::ReceiptsNotInvoiced(1), "fdblProductMoney"},
        {"receipt lines not invoiced, 0.95", apreport::ReceiptsNotInvoiced(0.95), "fdblProductMoney"},
        {"inventory valuation", apreport::InventoryValuation(QDate(2024, 12, 31)), "qmje"},
    };
    const int StreamRuns = bench::scale(5, 1);
    struct Read
    {
        QStringList rows, totals;
    };
    auto measure = [&lists, StreamRuns](db::Connection &con, const char *when, QList<Read> &read) {
        for (const Streamed &k : lists) {
            QList<double> page, totals;
            const QString totalsSql = liststream::TotalsStatement(k.statement.sql, {QLatin1String(k.sumField)});
            int rows = 0;
            for (int i = 0; i < StreamRuns; ++i) {
                page << bench::bestFirstPageMs(con, k.statement.sql, k.statement.params, 1, liststream::FirstRows);
                totals << bench::bestQueryMs(con, totalsSql, k.statement.params, 1, &rows);
            }
            std::sort(page.begin(), page.end());
            std::sort(totals.begin(), totals.end());
            std::printf("%-8s %-36s first page min %7.1f median %7.1f ms, footer totals min %7.1f median %7.1f ms\n", when,
                        k.name, page.first(), page[StreamRuns / 2], totals.first(), totals[StreamRuns / 2]);
            read << Read{bench::queryRows(con, k.statement.sql, k.statement.params),
                            bench::queryRows(con, totalsSql, k.statement.params)};
        }
    };
    QList<Read> before, after;
    measure(con, "migrated", before);
    measure(fresh.connection(), "fresh", after);
    bool same = true;
    for (int i = 0; i < lists.size(); ++i) {
        const bool rows = bench::sameRows(QLatin1String(lists[i].name), before[i].rows, after[i].rows);
        const bool totals = bench::sameRows(QLatin1String(lists[i].name) + QStringLiteral(" totals"), before[i].totals,
                                            after[i].totals);
        std::printf("%-36s %d rows, %s\n", lists[i].name, int(after[i].rows.size()),
                    rows && totals ? "the same rows in the same order, the same totals" : "DIFFERENT");
        same = same && rows && totals;
    }
    return same ? 0 : 1;
}
