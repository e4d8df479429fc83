// The sales statistics on ten years of a mid-size plant: SALE_NOTES audited delivery notes
// (default 500,000, two lines each), SALE_INVOICES audited invoices (default 250,000, four lines
// each, the first pulled from a note: 2,000,000 delivery and invoice lines in all), SALE_RECEIPTS
// audited receipts (default 200,000) each writing off a note, and SALE_ORDERS audited orders (default
// 100,000, three lines each) of 800 customers in 20 categories and 20 salesmen, 2,000 items in 30
// categories, made day by day over 3,650 days as a plant enters them. Each of the 27 statistics
// windows' functions over a month and over a year, as the window opens them (the logged-in user,
// every customer visible). PostgreSQL only (full-edition windows), when TAVREL_TEST_PGPORT names a
// server. Prints the fastest and the median of three runs on the plant filled on the schema before
// migration 0102 and then migrated and on the same plant filled on today's schema, and fails when a
// statement's rows differ.
#include "bench_postgres.h"
#include "sales/Market_SaleAnalysis_Rules.h"
#include <QCoreApplication>
#include <cstdio>

namespace {
const int Runs = bench::scale(3, 1);
// The schema the figures are compared with: before the notes' paid amounts were stored.
constexpr int SchemaBefore = 101;

// Bill g of n made on its day of the ten years, in the order the bills were entered.
QString madeOn(int n)
{
    return QStringLiteral("timestamp '2016-01-01 08:00' + (((g - 1)::bigint * 3650 / %1) || ' days')::interval").arg(n);
}

void fill(db::Connection &con, int notes, int invoices, int orders, int receipts)
{
    con.execute(QStringLiteral("insert into customersort (CustomerSortID, CustomerSortName) "
                               "select 'S' || g, '客户分类' || g from generate_series(0, 19) g"));
    con.execute(QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerName, fstrCustomerParentID) "
                               "select 'C' || g, '客户' || g, 'S' || (g % 20) from generate_series(0, 799) g"));
    con.execute(QStringLiteral("insert into Psort (PsortId, PsortName) select 'K' || g, '品类' || g from generate_series(0, 29) g"));
    con.execute(QStringLiteral("insert into Base_CpName (fstrCpid, fstrCpSortID) select 'P' || g, 'K' || (g % 30) "
                               "from generate_series(0, 1999) g"));
    con.execute(QStringLiteral("insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductName, fdblProductQuantity, "
                               "fdblProductMoney) select 'N' || lpad(g::text, 10, '0'), k, 'P' || ((g * 7 + k) % 2000), "
                               "'产品' || ((g * 7 + k) % 2000), 500, 1000 from generate_series(1, %1) g, generate_series(1, 2) k")
                    .arg(notes));
    con.execute(QStringLiteral("insert into OWarehouseMaster (CKD, fstrCustomerID, fstrCustomerName, fstrSalePerson, fdblBillMoney, "
                               "fdblRMBHL, fbitIsCheck, fdatMakeDate) select 'N' || lpad(g::text, 10, '0'), 'C' || (g % 800), "
                               "'客户' || (g % 800), '业务' || (g % 20), 2000, 1, 1, %1 from generate_series(1, %2) g")
                    .arg(madeOn(notes))
                    .arg(notes));
    con.execute(QStringLiteral("insert into SaleBillDetail (ssd, fintOrder, fstrProductID, fstrProductName, fdblProductQuantity, "
                               "fdblProductMoney, fstrSrcId, fstrSrcOrder) select 'F' || lpad(g::text, 10, '0'), k, "
                               "'P' || ((g * 11 + k) % 2000), '产品' || ((g * 11 + k) % 2000), 500, 1000, "
                               "case when k = 1 then 'N' || lpad(((g * 2) % %2 + 1)::text, 10, '0') end, "
                               "case when k = 1 then '1' end from generate_series(1, %1) g, generate_series(1, 4) k")
                    .arg(invoices)
                    .arg(notes));
    // Each invoice's first line is pulled from a delivery note.
    con.execute(QStringLiteral("insert into SaleBillMaster (SSD, fstrCustomerID, fstrCustomerName, fstr2, fdblBillMoney, fdblSkMoney, "
                               "fdblRMBHL, fbitIsCheck, fdatMakeDate) select 'F' || lpad(g::text, 10, '0'), 'C' || (g % 800), "
                               "'客户' || (g % 800), '业务' || (g % 20), 4000, case when g % 3 = 0 then 4000 else 0 end, 1, 1, %1 "
                               "from generate_series(1, %2) g")
                    .arg(madeOn(invoices))
                    .arg(invoices));
    // Audited receipts, each writing off half of a note.
    con.execute(QStringLiteral("insert into SaleSettleDetail (SKD, fintOrder, fstrSrcId, fstr4, fdblSkMoney) "
                               "select 'R' || lpad(g::text, 10, '0'), 1, 'N' || lpad(((g - 1)::bigint * %2 / %1 + 1)::text, 10, '0'), "
                               "'送货单', 1000 from generate_series(1, %1) g")
                    .arg(receipts)
                    .arg(notes));
    con.execute(QStringLiteral("insert into SaleSettleMaster (SKD, fstrCustomerID, fstrCustomerName, fdblBillMoney, fbitIsCheck, "
                               "fdatMakeDate, fstrBillType) select 'R' || lpad(g::text, 10, '0'), 'C' || (g % 800), "
                               "'客户' || (g % 800), 1000, 1, %1, '客户' from generate_series(1, %2) g")
                    .arg(madeOn(receipts))
                    .arg(receipts));
    con.execute(QStringLiteral("insert into OperationDetail (YWD, fintOrder, FstrproductId, fstrPrintName, fstrPrintQuantity, fdblMoney, "
                               "fdblsendSl) select 'D' || lpad(g::text, 10, '0'), k, 'P' || ((g * 13 + k) % 2000), "
                               "'产品' || ((g * 13 + k) % 2000), 1000, 1000, case when g % 2 = 0 then 1000 else 400 end "
                               "from generate_series(1, %1) g, generate_series(1, 3) k")
                    .arg(orders));
    con.execute(QStringLiteral("insert into OperationMaster (YWD, fstrCustomerID, fstrCustomerName, fstr3, fdblBillMoney, fdblRMBHL, "
                               "fbitIsCheck, fdatMakeDate) select 'D' || lpad(g::text, 10, '0'), 'C' || (g % 800), '客户' || (g % 800), "
                               "'业务' || (g % 20), 3000, 1, 1, %1 from generate_series(1, %2) g")
                    .arg(madeOn(orders))
                    .arg(orders));
    for (const char *t : {"customersort", "Customer", "Psort", "Base_CpName", "OWarehouseMaster", "OWarehouseDetail",
                          "SaleBillMaster", "SaleBillDetail", "OperationMaster", "OperationDetail", "SaleSettleMaster",
                          "SaleSettleDetail"})
        con.execute(QStringLiteral("vacuum analyze %1").arg(QLatin1String(t)));
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!bench::haveTestServer()) {
        bench::reportNoServer();
        return 0;
    }
    const int notes = bench::envCount("SALE_NOTES", 500000, 500);
    const int invoices = bench::envCount("SALE_INVOICES", 250000, 250);
    const int orders = bench::envCount("SALE_ORDERS", 100000, 100);
    const int receipts = bench::envCount("SALE_RECEIPTS", 200000, 200);
    bench::ScratchDatabase sdb(QStringLiteral("sales_statistics_bench"), SchemaBefore);
    if (!sdb.ready())
        return 1;
    db::Connection &con = sdb.connection();
    bench::timedFill(
        con, [&](db::Connection &c) { fill(c, notes, invoices, orders, receipts); },
        QStringLiteral("%1 notes (%2 lines), %3 invoices (%4 lines), %5 orders (%6 lines), %7 receipts")
            .arg(notes)
            .arg(notes * 2)
            .arg(invoices)
            .arg(invoices * 4)
            .arg(orders)
            .arg(orders * 3)
            .arg(receipts));
    const struct
    {
        const char *what;
        QDate start, end;
    } ranges[] = {{"month", QDate(2025, 6, 1), QDate(2025, 6, 30)}, {"year", QDate(2025, 1, 1), QDate(2025, 12, 31)}};
    QList<bench::Reading> cases;
    const auto add = [&](const QString &what, const xsfx::Statement &s) { cases.append({what, s.sql, s.params}); };
    for (const auto &range : ranges)
        for (const xsfx::StatWindow &w : xsfx::StatWindows())
            add(QStringLiteral("%1 %2 %3")
                    .arg(QLatin1String(w.procedure), -28)
                    .arg(QLatin1String(range.what), -6)
                    .arg(QString::fromUtf8(w.caption)),
                xsfx::ListStatement(w, QString(), QLatin1String(w.sType), range.start, range.end));
    add(QStringLiteral("customer detail, year"),
        xsfx::DetailStatement(QStringLiteral("C7"), QDate(2025, 1, 1), QDate(2025, 12, 31)));
    add(QStringLiteral("monthly bars, twelve periods"),
        xsfx::BarsStatement(QStringLiteral("202512"), QStringLiteral("C7"), QStringLiteral("送货单")));
    // Each statement on the migrated plant and on the one filled on today's schema: the same rows.
    return bench::compareMigratedWithFresh(
               sdb, QStringLiteral("sales_statistics_bench_fresh"),
               [&](db::Connection &c) { fill(c, notes, invoices, orders, receipts); }, cases, Runs, 62)
        ? 0
        : 1;
}
