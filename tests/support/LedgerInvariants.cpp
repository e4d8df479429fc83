#include "tests/support/LedgerInvariants.h"
#include "platform/data/Connection.h"
#include "platform/data/Dialect.h"
#include <QDate>
#include <QRegularExpression>
#include <cmath>
#include <tuple>

namespace testsupport {

namespace {

const QString kAudited = QStringLiteral("coalesce(m.fbitIsCheck, 0) <> 0");
// The bills whose movements the rules below judge line by line: every kind that books stock.
const QString kMaterialMovementKinds = QStringLiteral("'RKD', 'RIW', 'LLD', 'PDD'");
const QString kProductMovementKinds = QStringLiteral("'PKD', 'CKD', 'ROW', 'BFD', 'CCP'");

// A stored figure against the figure its audited follow-ups give, per key: both sides answer
// rows (k, q, b), the key, the figure and the bill the row comes from; a key on one side only
// counts 0 on the other. The row: key, stored, from the bills, first and last bill behind the
// stored side, first and last follow-up, the number of follow-up rows.
// The tolerance of a quantity in the unit `unit` (an expression): a weight in tonnes agrees to the
// six places the bills and the stock ledger both keep (a gram), anything else to the money's
// tolerance.
QString quantityTolerance(const QString &unit)
{
    return QStringLiteral("(case when trim(coalesce(%1, '')) in ('吨', 't', 'T') then 0.000001 else {tol} end)").arg(unit);
}

// `byUnit`: the stored side also answers u, the unit of its quantity, and the figures agree within
// that unit's tolerance.
QString compare(const QString &stored, const QString &fromBills, bool byUnit = false)
{
    return QStringLiteral("select k, round(sum(s), 4), round(sum(f), 4), min(sb), max(fb), count(fb) from ("
                          "select x.k as k, coalesce(x.q, 0) as s, 0 as f, x.b as sb, cast(null as varchar) as fb, %3 as t from (%1) x "
                          "union all select y.k, 0, coalesce(y.q, 0), cast(null as varchar), y.b, cast(null as numeric) from (%2) y) u "
                          "group by k having abs(sum(s) - sum(f)) > coalesce(min(t), {tol}) order by k")
        .arg(stored, fromBills, byUnit ? quantityTolerance(QStringLiteral("x.u")) : QStringLiteral("{tol}"));
}

// The line of a compare rule.
QString compareLine(const QString &what)
{
    return what + QStringLiteral(" %1: stored %2, audited follow-ups give %3 (follow-ups %5, %6 rows)");
}

// An audited follow-up line naming a source bill that exists and is not audited: rows (follow-up,
// source). `lines` joins the follow-up's master as m and its line as d, `source` is the
// source's master and key, `named` the line's expression naming it.
QString unauditedSource(const QString &lines, const QString &named, const QString &source, const QString &key)
{
    return QStringLiteral("select distinct f, s from (select %1 as f, trim(%2) as s %3 and %4) x "
                          "where exists (select 1 from %5 src where src.%6 = x.s and coalesce(src.fbitIsCheck, 0) = 0) "
                          "order by f, s")
        .arg(QStringLiteral("m.KEYCOL"), named, lines, kAudited, source, key);
}

std::vector<LedgerRule> makeRules()
{
    std::vector<LedgerRule> rules;
    auto add = [&](const QString &name, const QString &pg, const QString &sqlite, const QString &line) {
        rules.push_back({name, pg, sqlite, line});
    };
    auto addBoth = [&](const QString &name, const QString &sql, const QString &line) { add(name, sql, sql, line); };

    // ---- Stock: the stored balances are the sums of their movements, key by key.
    const QString stockKeys = QStringLiteral(
        "with mv as (select fstrProductID as p, coalesce(fstrProductStyle, '') as s, coalesce(fstrDefine, '') as d, "
        "coalesce(fstrOhID, '') as w, sum(coalesce(fdblSl, 0)) as sl, sum(coalesce(fdblJs, 0)) as js, "
        "sum(coalesce(fdblMoney, 0)) as mo, count(*) as n, max(fstrBillType || ' ' || fstrBillNo) as lastbill "
        "from Kcgl_CalcKc where fstrProductID is not null group by 1, 2, 3, 4), "
        "k as (select p, s, d, w from mv union select fstrProductID, fstrProductStyle, fstrDefine, fstrOhID from Kcgl_StockBalance) "
        "select k.p, k.s, k.d, k.w, coalesce(b.fdblSl, 0), coalesce(mv.sl, 0), coalesce(b.fdblJs, 0), coalesce(mv.js, 0), "
        "coalesce(b.fdblMoney, 0), coalesce(mv.mo, 0), coalesce(b.fintRows, 0), coalesce(mv.n, 0), coalesce(mv.lastbill, '') "
        "from k left join mv on mv.p = k.p and mv.s = k.s and mv.d = k.d and mv.w = k.w "
        "left join Kcgl_StockBalance b on b.fstrProductID = k.p and b.fstrProductStyle = k.s and b.fstrDefine = k.d "
        "and b.fstrOhID = k.w "
        "where abs(coalesce(b.fdblSl, 0) - coalesce(mv.sl, 0)) > %1 or abs(coalesce(b.fdblJs, 0) - coalesce(mv.js, 0)) > {tol} "
        "or abs(coalesce(b.fdblMoney, 0) - coalesce(mv.mo, 0)) > {tol} or coalesce(b.fintRows, 0) <> coalesce(mv.n, 0) "
        "order by 1, 2, 3, 4").arg(quantityTolerance(QStringLiteral("(select max(pu.fstrProductUnit) from Product pu where pu.fstrProductID = k.p)")));
    addBoth(QStringLiteral("stock-balance"), stockKeys,
            QStringLiteral("material %1 size '%2' custom '%3' warehouse '%4': balance quantity %5 against movements %6, "
                           "count %7 against %8, value %9 against %10, rows %11 against %12 (last movement %13)"));

    const QString productKeys = QStringLiteral(
        "with mv as (select trim(coalesce(fstrCustomerID, '')) as c, trim(fstrProductID) as p, coalesce(trim(fstrProductStyle), '') as s, "
        "coalesce(trim(fstrDefine), '') as d, sum(coalesce(fdblSl, 0)) as sl, count(*) as n, "
        "max(fstrBillType || ' ' || fstrBillNo) as lastbill from Kcgl_CalcCPKc where trim(coalesce(fstrProductID, '')) <> '' "
        "group by 1, 2, 3, 4), "
        "k as (select c, p, s, d from mv union select fstrCustomerID, fstrProductID, fstrProductStyle, fstrDefine from Kcgl_CPStockBalance) "
        "select k.c, k.p, k.s, k.d, coalesce(b.fdblSl, 0), coalesce(mv.sl, 0), coalesce(b.fintRows, 0), coalesce(mv.n, 0), "
        "coalesce(mv.lastbill, '') from k left join mv on mv.c = k.c and mv.p = k.p and mv.s = k.s and mv.d = k.d "
        "left join Kcgl_CPStockBalance b on b.fstrCustomerID = k.c and b.fstrProductID = k.p and b.fstrProductStyle = k.s "
        "and b.fstrDefine = k.d "
        "where abs(coalesce(b.fdblSl, 0) - coalesce(mv.sl, 0)) > {tol} or coalesce(b.fintRows, 0) <> coalesce(mv.n, 0) "
        "order by 1, 2, 3, 4");
    addBoth(QStringLiteral("product-stock-balance"), productKeys,
            QStringLiteral("customer %1 item %2 size '%3' custom '%4': balance quantity %5 against movements %6, rows %7 against %8 "
                           "(last movement %9)"));

    // With the stock option on, no issue may take a key below 0: openings plus movements.
    addBoth(QStringLiteral("negative-stock"),
            QStringLiteral("select p, s, d, w, round(sum(q), 4), max(bill) from ("
                           "select fstrProductID as p, coalesce(fstrProductStyle, '') as s, coalesce(fstrDefine, '') as d, "
                           "coalesce(fstrOhID, '') as w, coalesce(fdblSl, 0) as q, fstrBillType || ' ' || fstrBillNo as bill "
                           "from Kcgl_CalcKc where fstrProductID is not null "
                           "union all select FSTRPRODUCTID, coalesce(fstrproductstyle, ''), coalesce(fstr1, ''), coalesce(fstrOhID, ''), "
                           "coalesce(fdblQcsl, 0), cast(null as varchar) from StockInit where FSTRPRODUCTID is not null) x "
                           "where exists (select 1 from CodeRuls where ProjName = 'YbszCbm4' and trim(CodeRuls) = '-1') "
                           "group by p, s, d, w having sum(q) < -{tol} order by 1, 2, 3, 4"),
            QStringLiteral("material %1 size '%2' custom '%3' warehouse '%4' stands at %5 with the stock check on (last movement %6)"));

    // A material held is worth something: openings plus movements, over all its sizes and
    // warehouses, never leave a negative value beside a quantity that is not negative (an
    // opening at value 0, or in another unit than its issues, does).
    addBoth(QStringLiteral("stock-value"),
            QStringLiteral("select p, round(sum(q), 4), round(sum(v), 2), max(bill) from ("
                           "select trim(fstrProductID) as p, coalesce(fdblSl, 0) as q, coalesce(fdblMoney, 0) as v, "
                           "fstrBillType || ' ' || fstrBillNo as bill from Kcgl_CalcKc where fstrProductID is not null "
                           "union all select trim(FSTRPRODUCTID), coalesce(fdblQcsl, 0), coalesce(fdblQcje, 0), cast(null as varchar) "
                           "from StockInit where FSTRPRODUCTID is not null) x "
                           "group by p having sum(q) >= -{tol} and sum(v) < -{tol} order by 1"),
            QStringLiteral("material %1: stock quantity %2 is worth %3 (last movement %4)"));

    // An opening is written in its material's own unit: the unit is the material's (or its
    // auxiliary one), and a weighed material with a sheet size holds the weight of the sheets it
    // counts (grammage × sheets × width × length in mm, in tonnes or kilograms), as every bill's
    // line computes it.
    const QString openingUnit = QStringLiteral(
        "select o.p, o.s, o.w, o.unit, o.q, o.js, o.weight, o.munit from (select trim(i.FSTRPRODUCTID) as p, "
        "coalesce(i.fstrproductstyle, '') as s, coalesce(i.fstrohname, '') as w, trim(coalesce(i.fstrproductunit, '')) as unit, "
        "round(coalesce(i.fdblQcsl, 0), 6) as q, round(coalesce(i.Fdbljs, 0), 4) as js, "
        "trim(coalesce(m.fstrProductUnit, '')) as munit, trim(coalesce(m.fstrProductUnit2, '')) as aunit, "
        "case when coalesce(m.fdblXs, 0) > 0 and lower(trim(coalesce(m.fstrProductUnit, ''))) <> 'm2' and {sized} "
        "then round(m.fdblXs * coalesce(i.Fdbljs, 0) * {a} * {b} / case when trim(m.fstrProductUnit) = '吨' "
        "then 1000000000000.0 else 1000000000.0 end, 6) end as weight "
        "from StockInit i join Product m on m.fstrProductID = i.FSTRPRODUCTID) o "
        "where (o.unit <> '' and o.unit <> o.munit and o.unit <> o.aunit) "
        "or (o.weight is not null and abs(o.q - o.weight) > 0.001 * (case when o.weight > 1 then o.weight else 1 end)) "
        "order by 1, 2, 3");
    QString pgOpening = openingUnit;
    pgOpening.replace(QLatin1String("{sized}"), QStringLiteral("i.fstrproductstyle ~ '^ *[0-9]+(\\.[0-9]+)? *\\* *[0-9]+(\\.[0-9]+)? *$'"))
        .replace(QLatin1String("{a}"), QStringLiteral("cast(trim(split_part(i.fstrproductstyle, '*', 1)) as numeric)"))
        .replace(QLatin1String("{b}"), QStringLiteral("cast(trim(split_part(i.fstrproductstyle, '*', 2)) as numeric)"));
    QString liteOpening = openingUnit;
    liteOpening
        .replace(QLatin1String("{sized}"), QStringLiteral("trim(i.fstrproductstyle) glob '[0-9]*[*][0-9]*' "
                                                          "and not trim(i.fstrproductstyle) glob '*[^0-9.*]*' "
                                                          "and trim(i.fstrproductstyle) not glob '*[*]*[*]*'"))
        .replace(QLatin1String("{a}"), QStringLiteral("cast(substr(trim(i.fstrproductstyle), 1, instr(trim(i.fstrproductstyle), '*') - 1) as real)"))
        .replace(QLatin1String("{b}"), QStringLiteral("cast(substr(trim(i.fstrproductstyle), instr(trim(i.fstrproductstyle), '*') + 1) as real)"));
    add(QStringLiteral("opening-unit"), pgOpening, liteOpening,
        QStringLiteral("opening of material %1 size '%2' warehouse '%3': unit '%4', quantity %5 for a count of %6 "
                       "(the sheets weigh %7; the material's unit is '%8')"));

    // ---- An audited follow-up names only audited sources.
    struct Pair
    {
        const char *name;
        const char *followMaster;
        const char *followKey;
        const char *followDetail;
        const char *named;      // the line's column naming the source
        const char *where;      // which lines name this source
        const char *sourceMaster;
        const char *sourceKey;
    };
    const Pair pairs[] = {
        {"invoice-over-delivery-note", "SaleBillMaster", "SSD", "SaleBillDetail", "d.fstrSrcId", "1 = 1", "OWarehouseMaster", "CKD"},
        {"return-over-delivery-note", "ReOWarehouseMaster", "ROW", "ReOWarehouseDetail", "d.fstrSrcId", "1 = 1", "OWarehouseMaster", "CKD"},
        {"purchase-invoice-over-receipt", "Cggl_CgglFareMaster", "CFD", "Cggl_CgglFareDetail", "d.fstrSrcId", "1 = 1",
         "IWarehouseMaster", "RKD"},
        {"purchase-return-over-receipt", "REIWarehouseMaster", "RIW", "REIWarehouseDetail", "d.fstrSrcId", "1 = 1",
         "IWarehouseMaster", "RKD"},
        {"receipt-over-purchase-order", "IWarehouseMaster", "RKD", "IWarehouseDetail", "d.FstrSrcId",
         "trim(coalesce(m.fstr4, '')) = '采购入库'", "StockOrderMaster", "SOD"},
        {"outsourcing-receipt-over-order", "IWarehouseMaster", "RKD", "IWarehouseDetail", "d.FstrSrcId",
         "trim(coalesce(m.fstr4, '')) = '发外入库'", "Scgl_WaixieMaster", "WXD"},
        {"delivery-note-over-sales-order", "OWarehouseMaster", "CKD", "OWarehouseDetail", "d.fstrDdId", "1 = 1", "OperationMaster", "YWD"},
        {"delivery-note-over-product-receipt", "OWarehouseMaster", "CKD", "OWarehouseDetail", "d.fstrSrcKey", "d.fstrSrcType = 'PKD'",
         "ProductIWMaster", "PKD"},
        {"ticket-over-sales-order", "WorkBillMaster", "GZD", "WorkbillProduct", "d.fstrYWD", "1 = 1", "OperationMaster", "YWD"},
        {"money-receipt-over-delivery-note", "SaleSettleMaster", "SKD", "SaleSettleDetail", "d.fstrSrcId",
         "trim(coalesce(d.fstr4, '')) = '送货单' and round(coalesce(d.fdblSkMoney, 0), 4) <> 0", "OWarehouseMaster", "CKD"},
        {"money-receipt-over-invoice", "SaleSettleMaster", "SKD", "SaleSettleDetail", "d.fstrSrcId",
         "trim(coalesce(d.fstr4, '')) = '销售发票' and round(coalesce(d.fdblSkMoney, 0), 4) <> 0", "SaleBillMaster", "SSD"},
        {"payment-over-purchase-invoice", "StockSettleMaster", "FKD", "StockSettleDetail", "d.fstrSrcId",
         "trim(coalesce(d.fstr4, '')) = '采购发票' and round(coalesce(d.fdblFKMoney, 0), 4) <> 0", "Cggl_CgglFareMaster", "CFD"},
        {"payment-over-receipt", "StockSettleMaster", "FKD", "StockSettleDetail", "d.fstrSrcId",
         "trim(coalesce(d.fstr4, '')) in ('采购入库', '发外入库') and round(coalesce(d.fdblFKMoney, 0), 4) <> 0", "IWarehouseMaster", "RKD"},
        {"order-over-quotation", "OperationMaster", "YWD", "OperationDetail", "d.fstr3", "1 = 1", "BGJMaster", "BGJ"},
        {"product-receipt-over-ticket", "ProductIWMaster", "PKD", "ProductIWDetail", "d.fstr1", "1 = 1", "WorkBillMaster", "GZD"},
        {"delivery-note-over-ticket", "OWarehouseMaster", "CKD", "OWarehouseDetail", "d.FstrSrcId", "d.fstrSrcType in ('GZD', 'PKD')",
         "WorkBillMaster", "GZD"},
        {"delivery-note-over-order-source", "OWarehouseMaster", "CKD", "OWarehouseDetail", "d.FstrSrcId", "d.fstrSrcType = 'YWD'",
         "OperationMaster", "YWD"},
        // An advance line uses an advance: received (a receipt's or a payment's "预收款" line) or paid.
        {"receipt-advance-line-over-advance", "SaleSettleMaster", "SKD", "SaleSettleDetail", "d.fstrSrcId",
         "trim(coalesce(d.fstr4, '')) = '预收款'", "SaleSettleMaster", "SKD"},
        {"payment-advance-line-over-advance", "StockSettleMaster", "FKD", "StockSettleDetail", "d.fstrSrcId",
         "trim(coalesce(d.fstr4, '')) = '预付款'", "StockSettleMaster", "FKD"},
        {"payment-line-over-received-advance", "StockSettleMaster", "FKD", "StockSettleDetail", "d.fstrSrcId",
         "trim(coalesce(d.fstr4, '')) = '预收款'", "SaleSettleMaster", "SKD"},
    };
    for (const Pair &p : pairs) {
        const QString lines = QStringLiteral("from %1 d join %2 m on m.%3 = d.%3 where %4")
                                  .arg(QLatin1String(p.followDetail), QLatin1String(p.followMaster), QLatin1String(p.followKey),
                                       QString::fromUtf8(p.where));
        QString sql = unauditedSource(lines, QLatin1String(p.named), QLatin1String(p.sourceMaster), QLatin1String(p.sourceKey));
        sql.replace(QLatin1String("KEYCOL"), QLatin1String(p.followKey));
        addBoth(QLatin1String(p.name), sql, QStringLiteral("audited %1 names %2, which is not audited"));
    }
    // A return's header may name its note too.
    addBoth(QStringLiteral("return-over-delivery-note-header"),
            QStringLiteral("select m.ROW, trim(m.fstrSrcId) from ReOWarehouseMaster m where %1 and exists (select 1 from "
                           "OWarehouseMaster src where src.CKD = trim(m.fstrSrcId) and coalesce(src.fbitIsCheck, 0) = 0) order by 1")
                .arg(kAudited),
            QStringLiteral("audited %1 names %2 in its header, which is not audited"));
    // So may a delivery note's header its order.
    addBoth(QStringLiteral("delivery-note-header-over-order"),
            QStringLiteral("select m.CKD, trim(m.fstr2) from OWarehouseMaster m where %1 and exists (select 1 from "
                           "OperationMaster src where src.YWD = trim(m.fstr2) and coalesce(src.fbitIsCheck, 0) = 0) order by 1")
                .arg(kAudited),
            QStringLiteral("audited %1 names %2 in its header, which is not audited"));
    // A follow-up whose audit refuses a source that does not exist names none that is gone since,
    // of every kind above: its lines (a ticket's line may name an order number typed by hand,
    // which its audit passes; an invoice's opening line names none: a sales invoice's "QCQP", a
    // purchase invoice's "QCCP", the partner's opening), a return's and a note's header.
    QStringList goneParts;
    for (const Pair &p : pairs) {
        if (QLatin1String(p.name) == QLatin1String("ticket-over-sales-order"))
            continue;
        goneParts << QStringLiteral("select m.%1 as f, trim(%2) as s from %3 d join %4 m on m.%1 = d.%1 where %5 and %6 "
                                    "and upper(trim(coalesce(%2, ''))) not in ('', 'QCQP', 'QCCP') "
                                    "and not exists (select 1 from %7 o where o.%8 = trim(%2))")
                         .arg(QLatin1String(p.followKey), QLatin1String(p.named), QLatin1String(p.followDetail),
                              QLatin1String(p.followMaster), kAudited, QString::fromUtf8(p.where), QLatin1String(p.sourceMaster),
                              QLatin1String(p.sourceKey));
    }
    goneParts << QStringLiteral("select m.ROW, trim(m.fstrSrcId) from ReOWarehouseMaster m where %1 and trim(coalesce(m.fstrSrcId, '')) <> '' "
                                "and not exists (select 1 from OWarehouseMaster o where o.CKD = trim(m.fstrSrcId))")
                     .arg(kAudited);
    const QString gone = QStringLiteral("select distinct x.f, x.s from (%1) x order by 1, 2").arg(goneParts.join(QStringLiteral(" union all ")));
    addBoth(QStringLiteral("follow-up-source-gone"), gone, QStringLiteral("audited %1 names %2, which does not exist"));

    // ---- Written-back figures: each equals the sum over the audited follow-ups naming it. A
    // hand close ("调整") never changes them (it only leaves the open-task lists).
    const QString lineKey = QStringLiteral("trim(%1) || '/' || trim(cast(%2 as text))");
    auto key = [&](const char *bill, const char *order) { return lineKey.arg(QLatin1String(bill), QLatin1String(order)); };
    // The simple edition keeps no invoiced quantity on a delivery line. Only the invoice lines
    // naming a delivery line count (the opening line "QCQP" names none; a line naming a note that
    // is gone is the finding of follow-up-source-gone).
    add(QStringLiteral("invoiced-on-delivery-line"),
            compare(QStringLiteral("select %1 as k, fstrobligate1 as q, CKD as b from OWarehouseDetail").arg(key("CKD", "fintOrder")),
                    QStringLiteral("select %1 as k, d.fdblProductQuantity as q, d.SSD as b from SaleBillDetail d "
                                   "join SaleBillMaster m on m.SSD = d.SSD where %2 and trim(coalesce(d.fstrSrcId, '')) <> '' "
                                   "and exists (select 1 from OWarehouseDetail o where o.CKD = trim(d.fstrSrcId) "
                                   "and cast(o.fintOrder as varchar) = trim(d.fstrSrcOrder))")
                        .arg(key("d.fstrSrcId", "d.fstrSrcOrder"), kAudited)),
            QString(), compareLine(QStringLiteral("invoiced quantity of delivery line")));
    // Nor a returned quantity.
    add(QStringLiteral("returned-on-delivery-line"),
            compare(QStringLiteral("select %1 as k, Fdblwidth as q, CKD as b from OWarehouseDetail").arg(key("CKD", "fintOrder")),
                    QStringLiteral("select %1 as k, d.fdblProductQuantity as q, d.ROW as b from ReOWarehouseDetail d "
                                   "join ReOWarehouseMaster m on m.ROW = d.ROW where %2 and trim(coalesce(d.fstrSrcId, '')) <> ''")
                        .arg(key("d.fstrSrcId", "d.fstrSrcIdOrder"), kAudited)),
            QString(), compareLine(QStringLiteral("returned quantity of delivery line")));
    // A note line copied from a job ticket names the ticket's order (fstrDdId) but no order line:
    // it delivers the ticket, and counts on no order line.
    addBoth(QStringLiteral("delivered-on-order-line"),
            compare(QStringLiteral("select %1 as k, fdblsendSl as q, YWD as b from OperationDetail").arg(key("YWD", "fintOrder")),
                    QStringLiteral("select %1 as k, d.fdblProductQuantity as q, d.CKD as b from OWarehouseDetail d "
                                   "join OWarehouseMaster m on m.CKD = d.CKD where %2 and trim(coalesce(d.fstrDdId, '')) <> '' "
                                   "and trim(coalesce(d.FstrDdOrder, '')) <> ''")
                        .arg(key("d.fstrDdId", "d.FstrDdOrder"), kAudited)),
            compareLine(QStringLiteral("delivered quantity of sales order line")));
    // The simple edition keeps no ticketed quantity on an order line. A ticket line naming an
    // order line that does not exist (a typed number) is no follow-up: the ticket's audit passes
    // it and writes nothing.
    add(QStringLiteral("ticketed-on-order-line"),
            compare(QStringLiteral("select %1 as k, fdblxs2 as q, YWD as b from OperationDetail").arg(key("YWD", "fintOrder")),
                    QStringLiteral("select %1 as k, d.fdblProductQuantity as q, d.GZD as b from WorkbillProduct d "
                                   "join WorkBillMaster m on m.GZD = d.GZD where %2 and trim(coalesce(d.fstrYWD, '')) <> '' "
                                   "and exists (select 1 from OperationDetail o where trim(o.YWD) = trim(d.fstrYWD) "
                                   "and trim(cast(o.fintOrder as varchar)) = trim(d.fstrYwdXh))")
                        .arg(key("d.fstrYWD", "d.fstrYwdXh"), kAudited)),
            QString(), compareLine(QStringLiteral("quantity finished tickets took of sales order line")));
    // A ticket's figures sit on its lowest line of an item and size: compared per ticket, item, size.
    const QString ticketItem = QStringLiteral("trim(%1) || ' ' || trim(%2) || ' ' || coalesce(trim(%3), '')");
    auto tkey = [&](const char *t, const char *i, const char *s) {
        return ticketItem.arg(QLatin1String(t), QLatin1String(i), QLatin1String(s));
    };
    // The simple edition's receipt window and audit keep the quantity in fddblProductQuantity.
    auto receivedOnTicket = [&](const char *quantity) {
        return compare(QStringLiteral("select %1 as k, Fdbl1 as q, GZD as b from WorkbillProduct").arg(tkey("GZD", "fstrProductID", "fstrProductStyle")),
                       QStringLiteral("select %1 as k, %3 as q, d.PKD as b from ProductIWDetail d "
                                      "join ProductIWMaster m on m.PKD = d.PKD where %2 and trim(coalesce(d.fstr1, '')) <> '' "
                                      "and trim(coalesce(d.fstrProductID, '')) <> '' "
                                      "and exists (select 1 from WorkbillProduct p where p.GZD = trim(d.fstr1) "
                                      "and trim(p.fstrProductID) = trim(d.fstrProductID) "
                                      "and coalesce(trim(p.fstrProductStyle), '') = coalesce(trim(d.fstrProductStyle), ''))")
                           .arg(tkey("d.fstr1", "d.fstrProductID", "d.fstrProductStyle"), kAudited, QLatin1String(quantity)));
    };
    add(QStringLiteral("received-on-ticket"), receivedOnTicket("d.fdblProductQuantity"),
        receivedOnTicket("coalesce(d.fddblProductQuantity, d.fdblProductQuantity)"),
        compareLine(QStringLiteral("received quantity of ticket, item and size")));
    // A delivery of the order's own push names the order line, and the tickets made from that
    // order line share it (in ticket and line order, each up to its quantity): for such ticket lines
    // the figure is checked over the order line as a whole, the tickets' own deliveries included.
    const QString byOrderLine = QStringLiteral(
        "exists (select 1 from OWarehouseDetail y join OWarehouseMaster ym on ym.CKD = y.CKD "
        "where coalesce(ym.fbitIsCheck, 0) <> 0 and y.fstrSrcType = 'YWD' and trim(y.FstrSrcId) = trim(%1.fstrYWD) "
        "and trim(y.FstrSrcOrder) = trim(%1.fstrYwdXh) and trim(coalesce(%1.fstrYWD, '')) <> '' "
        "and trim(coalesce(%1.fstrYwdXh, '')) <> '')");
    auto ticketLineKey = [&](const char *alias) {
        return QStringLiteral("case when %1 then 'order ' || trim(%2.fstrYWD) || '/' || trim(%2.fstrYwdXh) else %3 end")
            .arg(byOrderLine.arg(QLatin1String(alias)), QLatin1String(alias),
                 ticketItem.arg(QLatin1String(alias) + QStringLiteral(".GZD"), QLatin1String(alias) + QStringLiteral(".fstrProductID"),
                                QLatin1String(alias) + QStringLiteral(".fstrProductStyle")));
    };
    // A simple-edition ticket copied from another carries the source's delivered quantity: only
    // the rest is the line's own deliveries.
    for (const auto &[name, stored, moved, what] :
         {std::tuple{"delivered-on-ticket", "Fdbl3 - coalesce(w.fdblCarriedDelivered, 0)", "fdblProductQuantity",
                     "delivered quantity of ticket, item and size (or order line)"},
          std::tuple{"given-on-ticket", "Fdbl7", "fstrobligate2", "given-away quantity of ticket, item and size (or order line)"}}) {
        addBoth(QLatin1String(name),
                compare(QStringLiteral("select %1 as k, w.%2 as q, w.GZD as b from WorkbillProduct w")
                            .arg(ticketLineKey("w"), QLatin1String(stored)),
                        // the ticket's own deliveries count on the first line of their item and size
                        QStringLiteral("select %1 as k, d.%2 as q, d.CKD as b from OWarehouseDetail d "
                                       "join OWarehouseMaster m on m.CKD = d.CKD "
                                       "join WorkbillProduct w on w.GZD = trim(d.FstrSrcId) and trim(w.fstrProductID) = trim(d.fstrProductID) "
                                       "and coalesce(trim(w.fstrProductStyle), '') = coalesce(trim(d.fstrProductStyle), '') "
                                       "and w.fintOrder = (select min(p.fintOrder) from WorkbillProduct p where p.GZD = w.GZD "
                                       "and trim(p.fstrProductID) = trim(w.fstrProductID) "
                                       "and coalesce(trim(p.fstrProductStyle), '') = coalesce(trim(w.fstrProductStyle), '')) "
                                       "where %3 and d.fstrSrcType in ('GZD', 'PKD') "
                                       "union all "
                                       "select 'order ' || trim(d.FstrSrcId) || '/' || trim(d.FstrSrcOrder), d.%2, d.CKD "
                                       "from OWarehouseDetail d join OWarehouseMaster m on m.CKD = d.CKD "
                                       "where %3 and d.fstrSrcType = 'YWD' and trim(coalesce(d.FstrSrcId, '')) <> '' "
                                       "and trim(coalesce(d.FstrSrcOrder, '')) <> '' "
                                       "and exists (select 1 from WorkbillProduct p where trim(p.fstrYWD) = trim(d.FstrSrcId) "
                                       "and trim(p.fstrYwdXh) = trim(d.FstrSrcOrder))")
                            .arg(ticketLineKey("w"), QLatin1String(moved), kAudited)),
                compareLine(QLatin1String(what)));
    }
    addBoth(QStringLiteral("delivered-on-product-receipt-line"),
            compare(QStringLiteral("select %1 as k, fdbl5 as q, PKD as b from ProductIWDetail").arg(key("PKD", "fintOrder")),
                    QStringLiteral("select %1 as k, d.fdblProductQuantity as q, d.CKD as b from OWarehouseDetail d "
                                   "join OWarehouseMaster m on m.CKD = d.CKD where %2 and d.fstrSrcType = 'PKD' "
                                   "and trim(coalesce(d.fstrSrcKey, '')) <> ''")
                        .arg(key("d.fstrSrcKey", "d.FstrSrcOrder"), kAudited)),
            compareLine(QStringLiteral("delivered quantity of finished-goods receipt line")));
    // The simple edition keeps a receipt line's count in its own column (fddbl5).
    const auto arrived = [&](const char *count) {
        return compare(QStringLiteral("select %1 as k, fdblArriveQuantity as q, SOD as b from StockOrderDetail").arg(key("SOD", "fintOrder")),
                       QStringLiteral("select %1 as k, d.%3 as q, d.RKD as b from IWarehouseDetail d "
                                      "join IWarehouseMaster m on m.RKD = d.RKD where %2 and trim(coalesce(m.fstr4, '')) = '采购入库' "
                                      "and trim(coalesce(d.FstrSrcId, '')) <> ''")
                           .arg(key("d.FstrSrcId", "d.FstrSrcOrder"), kAudited, QLatin1String(count)));
    };
    add(QStringLiteral("arrived-on-purchase-order-line"), arrived("fdbl5"), arrived("fddbl5"),
        compareLine(QStringLiteral("arrived count of purchase order line")));
    for (const auto &[name, stored, moved, what] :
         {std::tuple{"invoiced-on-receipt-line", "fdblKpQuantity", "d.fdblproductquantity", "invoiced quantity of receipt line"},
          std::tuple{"invoiced-count-on-receipt-line", "fdblWkpQuantity", "d.fdbl5", "invoiced count of receipt line"}}) {
        // The simple edition keeps no invoiced figures on receipt lines.
        add(QLatin1String(name),
                compare(QStringLiteral("select %1 as k, %2 as q, RKD as b, fstrProductUnit as u from IWarehouseDetail")
                            .arg(key("RKD", "fintOrder"), QLatin1String(stored)),
                        QStringLiteral("select %1 as k, %2 as q, d.CFD as b from Cggl_CgglFareDetail d "
                                       "join Cggl_CgglFareMaster m on m.CFD = d.CFD where %3 and trim(coalesce(d.fstrSrcId, '')) <> '' "
                                       "and exists (select 1 from IWarehouseMaster r where r.RKD = trim(d.fstrSrcId))")
                            .arg(key("d.fstrSrcId", "d.fstrSrcOrder"), QLatin1String(moved), kAudited),
                        true),
                QString(), compareLine(QLatin1String(what)));
    }
    // The quantity in the line's unit (a weight in tonnes to a tenth of a kilogram), and its twin,
    // the count (sheets).
    for (const auto &[name, stored, moved, unit, what] :
         {std::tuple{"returned-on-receipt-line", "fdblxs2", "fdblProductQuantity", "fstrProductUnit", "returned quantity of receipt line"},
          std::tuple{"returned-count-on-receipt-line", "fdblxs1", "fdbl5", "''", "returned count of receipt line"}}) {
        addBoth(QLatin1String(name),
                compare(QStringLiteral("select %1 as k, %2 as q, RKD as b, %3 as u from IWarehouseDetail")
                            .arg(key("RKD", "fintOrder"), QLatin1String(stored), QLatin1String(unit)),
                        QStringLiteral("select %1 as k, d.%3 as q, d.RIW as b from REIWarehouseDetail d "
                                       "join REIWarehouseMaster m on m.RIW = d.RIW where %2 and trim(coalesce(d.fstrSrcId, '')) <> '' "
                                       "and trim(coalesce(d.fstrProductID, '')) <> ''")
                            .arg(key("d.fstrSrcId", "d.fstrSrcIdOrder"), kAudited, QLatin1String(moved)),
                        true),
                compareLine(QLatin1String(what)));
    }
    // Nor received quantities on outsourcing order lines.
    add(QStringLiteral("received-on-outsourcing-line"),
            compare(QStringLiteral("select %1 as k, fdbl3 as q, WXD as b from Scgl_WaixieDetail").arg(key("WXD", "fintOrder")),
                    QStringLiteral("select %1 as k, d.fdblProductQuantity as q, d.RKD as b from IWarehouseDetail d "
                                   "join IWarehouseMaster m on m.RKD = d.RKD where %2 and trim(coalesce(m.fstr4, '')) = '发外入库' "
                                   "and trim(coalesce(d.FstrSrcId, '')) <> ''")
                        .arg(key("d.FstrSrcId", "d.FstrSrcOrder"), kAudited)),
            QString(), compareLine(QStringLiteral("received quantity of outsourcing order line")));

    // ---- Reported output: per ticket, part (its label up to the first "-") and process, the
    // process rows' reported quantities add up to the output rows'.
    const QString partPg = QStringLiteral("split_part(trim(coalesce(%1, '')), '-', 1)");
    const QString partSqlite = QStringLiteral("(case when instr(trim(coalesce(%1, '')), '-') > 0 then substr(trim(coalesce(%1, '')), 1, "
                                              "instr(trim(coalesce(%1, '')), '-') - 1) else trim(coalesce(%1, '')) end)");
    auto output = [&](const QString &part) {
        const QString rows = QStringLiteral(
            "select r.GZD || ' ' || %1 || ' ' || trim(r.FstrGx) as k, r.fdblSbQty as q, r.GZD as b from WorkBillDMGx r "
            "union all select r.GZD || ' ' || %2 || ' 印刷', r.fdblSbQty, r.GZD from WorkBillPGx r "
            "union all select r.GZD || ' ' || %3 || ' ' || trim(r.fstrGx), r.fdblSbQty, r.GZD from WorkbillGx r")
                                 .arg(part.arg(QStringLiteral("r.fstrBj")), part.arg(QStringLiteral("r.fstrBj")),
                                      part.arg(QStringLiteral("r.fstrBj")));
        const QString made = QStringLiteral("select trim(q.FstrTeamID) || ' ' || trim(coalesce(q.Fstr1, '')) || ' ' || trim(q.Fstrgx) as k, "
                                            "q.Fdblqty as q, q.wwd as b from WorkerQty q");
        return compare(rows, made);
    };
    add(QStringLiteral("reported-output"), output(partPg), output(partSqlite),
        QStringLiteral("reported quantity of ticket, part and process %1: process rows %2, output rows give %3 (output rows %5, %6 rows)"));

    // ---- Header totals equal the sum of the lines.
    struct Total
    {
        const char *name;
        const char *master;
        const char *key;
        const char *header;
        const char *detail;
        const char *line;
    };
    const Total totals[] = {
        {"total-delivery-note", "OWarehouseMaster", "CKD", "fdblBillMoney", "OWarehouseDetail", "fdblProductMoney"},
        {"total-sales-invoice", "SaleBillMaster", "SSD", "fdblBillMoney", "SaleBillDetail", "fdblProductMoney"},
        {"total-sales-return", "ReOWarehouseMaster", "ROW", "fdblBillMoney", "ReOWarehouseDetail", "fdblProductMoney"},
        {"total-sales-order", "OperationMaster", "YWD", "fdblBillMoney", "OperationDetail", "fdblMoney"},
        {"total-quotation", "BGJMaster", "BGJ", "fdblBillMoney", "BGJDetail", "fdblProductMonney"},
        {"total-job-ticket", "WorkBillMaster", "GZD", "fdblBillMoney", "WorkbillProduct", "FdblProductMoney"},
        {"total-purchase-order", "StockOrderMaster", "SOD", "fdblBillMoney", "StockOrderDetail", "fdblProductMoney"},
        {"total-purchase-receipt", "IWarehouseMaster", "RKD", "fdblBillMoney", "IWarehouseDetail", "fdblProductMoney"},
        {"total-purchase-return", "REIWarehouseMaster", "RIW", "fdblBillMoney", "REIWarehouseDetail", "fdblProductMoney"},
        {"total-outsourcing-order", "Scgl_WaixieMaster", "WXD", "fdblBillMoney", "Scgl_WaixieDetail", "fdblProductMoney"},
    };
    for (const Total &t : totals) {
        addBoth(QLatin1String(t.name),
                QStringLiteral("select m.%2, round(coalesce(m.%3, 0), 4), round(coalesce(s.x, 0), 4) from %1 m left join "
                               "(select %2 as k, sum(coalesce(%5, 0)) as x from %4 group by %2) s on s.k = m.%2 "
                               "where abs(coalesce(m.%3, 0) - coalesce(s.x, 0)) > {tol} order by 1")
                    .arg(QLatin1String(t.master), QLatin1String(t.key), QLatin1String(t.header), QLatin1String(t.detail),
                         QLatin1String(t.line)),
                QStringLiteral("%1: header total %2, its lines add up to %3"));
    }
    // The purchase invoice: a fee invoice ("费用") carries no lines.
    addBoth(QStringLiteral("total-purchase-invoice"),
            QStringLiteral("select m.CFD, round(coalesce(m.fdblBillMoney, 0), 4), round(coalesce(s.x, 0), 4) from Cggl_CgglFareMaster m "
                           "left join (select CFD as k, sum(coalesce(fdblProductMoney, 0)) as x from Cggl_CgglFareDetail group by CFD) s "
                           "on s.k = m.CFD where trim(coalesce(m.fstr1, '')) <> '费用' "
                           "and abs(coalesce(m.fdblBillMoney, 0) - coalesce(s.x, 0)) > {tol} order by 1"),
            QStringLiteral("%1: header total %2, its lines add up to %3"));
    // Receipts and payments: the money lines carry the bill's amount (the audit refuses otherwise).
    for (const auto &[name, master, key2, column] :
         {std::tuple{"total-money-receipt", "SaleSettleMaster", "SKD", "CwInMoney"},
          std::tuple{"total-payment", "StockSettleMaster", "FKD", "CwOutMoney"}}) {
        addBoth(QLatin1String(name),
                QStringLiteral("select m.%2, round(coalesce(m.fdblBillMoney, 0), 4), round(coalesce(s.x, 0), 4) from %1 m "
                               "left join (select BillNo as k, sum(coalesce(%3, 0)) as x from WasteBook group by BillNo) s on s.k = m.%2 "
                               "where %4 and abs(coalesce(m.fdblBillMoney, 0) - coalesce(s.x, 0)) > {tol} order by 1")
                    .arg(QLatin1String(master), QLatin1String(key2), QLatin1String(column), kAudited),
                QStringLiteral("%1: bill amount %2, its money lines add up to %3"));
    }
    // The job ticket's cost is the one definition of its process rows and paper.
    add(QStringLiteral("job-ticket-cost"),
        QStringLiteral("select m.GZD, round(coalesce(m.fdbl1, 0), 4), round(scgl_ticket_cost(m.GZD), 4) from WorkBillMaster m "
                       "where abs(coalesce(m.fdbl1, 0) - scgl_ticket_cost(m.GZD)) > {tol} order by 1"),
        QString(), QStringLiteral("%1: stored cost %2, its process rows and paper give %3"));

    // ---- Lines whose own figures agree: a material line's money is its quantity at its price
    // (a requisition, a return of material, a finished-goods receipt, a scrap), a count line's
    // difference is the counted less the book quantity.
    // (A scrap's money is typed, its value; its movement is checked below.)
    struct LineTotal
    {
        const char *name;
        const char *master;
        const char *detail;
        const char *key;
        const char *where;
        const char *quantity;       // the server's
        const char *simpleQuantity; // the simple edition's
    };
    const LineTotal lineTotals[] = {
        {"line-money-requisition", "DrawMatMaster", "DrawMatDetail", "LLD", "coalesce(m.fbitRedOrBlue, 0) = 0", "d.fdblProductQuantity",
         "d.fdblProductQuantity"},
        {"line-money-material-return", "DrawMatMaster", "DrawMatDetail", "LLD", "coalesce(m.fbitRedOrBlue, 0) <> 0",
         "d.fdblProductQuantity", "d.fdblProductQuantity"},
        // The simple edition's receipt window keeps the quantity in fddblProductQuantity.
        {"line-money-product-receipt", "ProductIWMaster", "ProductIWDetail", "PKD", "1 = 1", "d.fdblProductQuantity",
         "coalesce(d.fddblProductQuantity, d.fdblProductQuantity)"},
    };
    for (const LineTotal &t : lineTotals) {
        const QString sql = QStringLiteral("select d.%3 || '/' || cast(d.fintOrder as varchar), round(coalesce(d.fdblProductMoney, 0), 4), "
                                           "round(coalesce(%5, 0) * coalesce(d.fdblProductPrice, 0), 4) from %2 d "
                                           "join %1 m on m.%3 = d.%3 where %4 and trim(coalesce(d.fstrProductID, '')) <> '' "
                                           "and abs(abs(coalesce(d.fdblProductMoney, 0)) - abs(round(coalesce(%5, 0) "
                                           "* coalesce(d.fdblProductPrice, 0), 2))) > 0.01 order by 1")
                                .arg(QLatin1String(t.master), QLatin1String(t.detail), QLatin1String(t.key), QLatin1String(t.where));
        add(QLatin1String(t.name), sql.arg(QLatin1String(t.quantity)), sql.arg(QLatin1String(t.simpleQuantity)),
            QStringLiteral("line %1: money %2, its quantity at its price %3"));
    }
    // The difference a count line shows is on the count side: counted less book in the count
    // unit (sheets of paper kept in tonnes), as the count window writes it.
    addBoth(QStringLiteral("count-difference"),
            QStringLiteral("select d.PDD || '/' || cast(d.fintorder as varchar), round(coalesce(d.fdblYKQuantity, 0), 4), "
                           "round(coalesce(d.fdblCheckJs, 0) - coalesce(d.fdbljs, 0), 4) from CheckBillDetail d "
                           "where trim(coalesce(d.fstrProductID, '')) <> '' and abs(coalesce(d.fdblYKQuantity, 0) - "
                           "(coalesce(d.fdblCheckJs, 0) - coalesce(d.fdbljs, 0))) > %1 order by 1")
                .arg(quantityTolerance(QStringLiteral("d.fstrProductBatch"))),
            QStringLiteral("count line %1: difference %2, counted less book in the count unit %3"));

    // ---- Each audited stock line is one movement of the line's figures, and a bill not audited
    // has none: receipts of material (the outsourcing receipts book none), returns of material to
    // the supplier, requisitions and returns from the floor (a return's sign the other way), and
    // counts (a line whose count differs from the book; valued at the cost price of the moment,
    // its money not compared). A return to the supplier and an issue take out their line's money,
    // or less (the stock's cost of its quantity, when the line's money would leave the stock worth
    // less than nothing), never more. The simple edition books stock for receipts and requisitions only.
    // A receipt or a material return brings in its money, or, where it lifted its material (over
    // all sizes and warehouses) from below nothing to nothing or above, what leaves the pieces
    // held at its price: the stock before it is the openings and the movements booked before its
    // own.
    const auto inbound = [](const QString &type, const QString &key, const QString &q, const QString &money) {
        const QString pos = QStringLiteral("(select min(k.fintID) from Kcgl_CalcKc k where k.fstrBillType = '%1' "
                                           "and k.fstrBillNo = d.%2 and k.fintOrder = d.fintOrder)")
                                .arg(type, key);
        const auto before = [&](const char *opening, const char *moved) {
            return QStringLiteral("(coalesce((select sum(coalesce(i.%1, 0)) from StockInit i where i.FSTRPRODUCTID = trim(d.fstrProductID)), 0) "
                                  "+ coalesce((select sum(coalesce(x.%2, 0)) from Kcgl_CalcKc x where x.fstrProductID = trim(d.fstrProductID) "
                                  "and x.fintID < %3), 0))")
                .arg(QLatin1String(opening), QLatin1String(moved), pos);
        };
        const QString held = before("fdblQcsl", "fdblSl"), worth = before("fdblQcje", "fdblMoney");
        // A movement of the line's money did not lift (the stock before it may since have lost
        // a bill un-audited, which the guards allow only while no later line lifted).
        const QString booked = QStringLiteral("(select sum(k.fdblMoney) from Kcgl_CalcKc k where k.fstrBillType = '%1' "
                                              "and k.fstrBillNo = d.%2 and k.fintOrder = d.fintOrder)")
                                   .arg(type, key);
        return QStringLiteral("case when %6 is null or abs(%6 - (%5)) <= 0.005 then %5 "
                              "when %1 > 0 and %2 is not null and %3 < -0.00005 and %3 + %1 >= -0.00005 "
                              "then round(-%4 + (%3 + %1) * 1.0 * (%5) / %1, 4) else %5 end")
            .arg(q, pos, held, worth, money, booked);
    };
    const QString movementLines = QStringLiteral(
        "select 'RKD ' || d.RKD || '/' || cast(d.fintOrder as varchar) as k, coalesce(d.fdbl4, 0) as sl, coalesce(d.%2, 0) as js, "
        "%3 as mo, d.fstrProductID as p "
        "from IWarehouseDetail d join IWarehouseMaster m on m.RKD = d.RKD where %1 "
        "and coalesce(nullif(trim(m.fstr4), ''), '采购入库') = '采购入库' and trim(coalesce(d.fstrProductID, '')) <> '' "
        "union all select 'LLD ' || d.LLD || '/' || cast(d.fintOrder as varchar), "
        "case when coalesce(m.fbitRedOrBlue, 0) <> 0 then 1 else -1 end * coalesce(d.fdblProductQuantity, 0), "
        "case when coalesce(m.fbitRedOrBlue, 0) <> 0 then 1 else -1 end * coalesce(d.fdbl5, 0), "
        "case when coalesce(m.fbitRedOrBlue, 0) <> 0 then %4 "
        "when (select sum(k.fdblMoney) from Kcgl_CalcKc k where k.fstrBillType = 'LLD' and k.fstrBillNo = d.LLD "
        "and k.fintOrder = d.fintOrder) between -abs(coalesce(d.fdblProductMoney, 0)) and 0 "
        "then (select sum(k.fdblMoney) from Kcgl_CalcKc k where k.fstrBillType = 'LLD' and k.fstrBillNo = d.LLD "
        "and k.fintOrder = d.fintOrder) else -abs(coalesce(d.fdblProductMoney, 0)) end, d.fstrProductID "
        "from DrawMatDetail d join DrawMatMaster m on m.LLD = d.LLD where %1 and trim(coalesce(d.fstrProductID, '')) <> ''")
                                      .arg(kAudited, QStringLiteral("%2"),
                                           inbound(QStringLiteral("RKD"), QStringLiteral("RKD"), QStringLiteral("coalesce(d.fdbl4, 0)"),
                                                   QStringLiteral("coalesce(d.fdblProductMoney, 0) - coalesce(d.fdblslRMBMoney, 0)")),
                                           inbound(QStringLiteral("LLD"), QStringLiteral("LLD"),
                                                   QStringLiteral("coalesce(d.fdblProductQuantity, 0)"),
                                                   QStringLiteral("abs(coalesce(d.fdblProductMoney, 0))")));
    const QString serverMovementLines = movementLines.arg(QStringLiteral("fdbl5")) + QStringLiteral(
        " union all select 'RIW ' || d.RIW || '/' || cast(d.fintOrder as varchar), -coalesce(d.fdbl4, 0), -coalesce(d.fdbl5, 0), "
        "case when (select sum(k.fdblMoney) from Kcgl_CalcKc k where k.fstrBillType = 'RIW' and k.fstrBillNo = d.RIW "
        "and k.fintOrder = d.fintOrder) between -(coalesce(d.fdblProductMoney, 0) - coalesce(d.fdblslRMBMoney, 0)) and 0 "
        "then (select sum(k.fdblMoney) from Kcgl_CalcKc k where k.fstrBillType = 'RIW' and k.fstrBillNo = d.RIW "
        "and k.fintOrder = d.fintOrder) "
        "else -(coalesce(d.fdblProductMoney, 0) - coalesce(d.fdblslRMBMoney, 0)) end, d.fstrProductID "
        "from REIWarehouseDetail d join REIWarehouseMaster m on m.RIW = d.RIW "
        "left join IWarehouseMaster w on w.RKD = coalesce(nullif(trim(coalesce(d.fstrSrcId, '')), ''), m.fstrSrcId) "
        "where %1 and trim(coalesce(d.fstrProductID, '')) <> '' and coalesce(trim(w.fstr4), '') <> '发外入库' "
        "union all select 'PDD ' || d.PDD || '/' || cast(d.fintorder as varchar), "
        "coalesce(d.fdblCheckQuantity, 0) - coalesce(d.fdblStockQuantity, 0), coalesce(d.fdblCheckJs, 0) - coalesce(d.fdbljs, 0), "
        "(select sum(k.fdblMoney) from Kcgl_CalcKc k where k.fstrBillType = 'PDD' and k.fstrBillNo = d.PDD "
        "and k.fintOrder = d.fintorder), d.fstrProductID "
        "from CheckBillDetail d join CheckBillMaster m on m.PDD = d.PDD where %1 and trim(coalesce(d.fstrProductID, '')) <> '' "
        "and (coalesce(d.fdblCheckQuantity, 0) <> coalesce(d.fdblStockQuantity, 0) or coalesce(d.fdblCheckJs, 0) <> coalesce(d.fdbljs, 0))")
                                                                 .arg(kAudited);
    auto movements = [&](const QString &lines) {
        return QStringLiteral(
                   "with mv as (select fstrBillType || ' ' || fstrBillNo || '/' || cast(fintOrder as varchar) as k, count(*) as n, "
                   "sum(coalesce(fdblSl, 0)) as sl, sum(coalesce(fdblJs, 0)) as js, sum(coalesce(fdblMoney, 0)) as mo, "
                   "max(fstrProductID) as p from Kcgl_CalcKc where fstrBillType in (%2) group by 1), "
                   "ln as (select k, count(*) as n, sum(sl) as sl, sum(js) as js, sum(mo) as mo, max(p) as p from (%1) l group by k), "
                   "ks as (select k from mv union select k from ln) "
                   "select ks.k, coalesce(mv.n, 0), coalesce(ln.n, 0), round(coalesce(mv.sl, 0), 6), round(coalesce(ln.sl, 0), 6), "
                   "round(coalesce(mv.js, 0), 4), round(coalesce(ln.js, 0), 4), round(coalesce(mv.mo, 0), 4), round(coalesce(ln.mo, 0), 4) "
                   "from ks left join mv on mv.k = ks.k left join ln on ln.k = ks.k "
                   "where coalesce(mv.n, 0) <> coalesce(ln.n, 0) or abs(coalesce(mv.sl, 0) - coalesce(ln.sl, 0)) > %3 "
                   "or abs(coalesce(mv.js, 0) - coalesce(ln.js, 0)) > {tol} or abs(coalesce(mv.mo, 0) - coalesce(ln.mo, 0)) > {tol} "
                   "order by 1")
            .arg(lines, kMaterialMovementKinds,
                 quantityTolerance(QStringLiteral("(select max(pu.fstrProductUnit) from Product pu "
                                                  "where pu.fstrProductID = trim(coalesce(ln.p, mv.p)))")));
    };
    add(QStringLiteral("stock-movement-of-line"), movements(serverMovementLines), movements(movementLines.arg(QStringLiteral("fddbl5"))),
        QStringLiteral("stock line %1: %2 movements for %3 audited lines, quantity %4 against %5, count %6 against %7, "
                       "value %8 against %9"));

    // Every movement is of a kind the rules above judge: a movement of another bill type would
    // change the stock with no line behind it.
    addBoth(QStringLiteral("stock-movement-kind"),
            QStringLiteral("select 'material', fstrBillType, min(fstrBillNo), count(*) from Kcgl_CalcKc where fstrBillType not in (%1) "
                           "group by fstrBillType union all select 'finished goods', fstrBillType, min(fstrBillNo), count(*) "
                           "from Kcgl_CalcCPKc where fstrBillType not in (%2) group by fstrBillType order by 1, 2")
                .arg(kMaterialMovementKinds, kProductMovementKinds),
            QStringLiteral("%1 movements of bill type %2 (%3, %4 rows), a kind no bill books"));

    // A stock line is written in its material's unit or its auxiliary one (its movement is in the
    // material's unit): a line in kilograms of a material kept in tonnes books a thousand times
    // its weight. Audited material receipts, returns to the supplier, requisitions and their
    // returns, counts.
    addBoth(QStringLiteral("stock-line-unit"),
            QStringLiteral(
                "select x.k, x.p, x.u, trim(coalesce(pr.fstrProductUnit, '')), trim(coalesce(pr.fstrProductUnit2, '')) from ("
                "select 'RKD ' || d.RKD || '/' || cast(d.fintOrder as varchar) as k, trim(d.fstrProductID) as p, "
                "trim(coalesce(d.fstrProductUnit, '')) as u from IWarehouseDetail d join IWarehouseMaster m on m.RKD = d.RKD "
                "where %1 and coalesce(nullif(trim(m.fstr4), ''), '采购入库') = '采购入库' "
                "union all select 'RIW ' || d.RIW || '/' || cast(d.fintOrder as varchar), trim(d.fstrProductID), "
                "trim(coalesce(d.fstrProductUnit, '')) from REIWarehouseDetail d join REIWarehouseMaster m on m.RIW = d.RIW where %1 "
                "union all select 'LLD ' || d.LLD || '/' || cast(d.fintOrder as varchar), trim(d.fstrProductID), "
                "trim(coalesce(d.fstrProductUnit, '')) from DrawMatDetail d join DrawMatMaster m on m.LLD = d.LLD where %1 "
                "union all select 'PDD ' || d.PDD || '/' || cast(d.fintorder as varchar), trim(d.fstrProductID), "
                "trim(coalesce(d.fstrproductUnit, '')) from CheckBillDetail d join CheckBillMaster m on m.PDD = d.PDD where %1) x "
                "join Product pr on pr.fstrProductID = x.p where x.u <> '' and x.u <> trim(coalesce(pr.fstrProductUnit, '')) "
                "and x.u <> trim(coalesce(pr.fstrProductUnit2, '')) order by 1")
                .arg(kAudited),
            QStringLiteral("stock line %1 of material %2 is in '%3'; the material is kept in '%4' (or '%5')"));

    // A count's movement is valued at the cost price it carries: its quantity at that price, or,
    // where the count leaves the key at nothing or lifts it from below nothing, the key's value
    // after it is its quantity after it at that price (the book the count saw: the movements
    // booked before it up to its day, its own).
    add(QStringLiteral("count-money"),
        QStringLiteral(
            "with c as (select k.fintID as id, k.fstrBillNo as pdd, k.fintOrder as line, k.fstrProductID as p, "
            "coalesce(k.fstrProductStyle, '') as s, coalesce(k.fstrDefine, '') as dd, coalesce(k.fstrOhID, '') as w, "
            "coalesce(k.fdblSl, 0) as sl, coalesce(k.fdblPrice, 0) as price, coalesce(k.fdblMoney, 0) as money, "
            "cast(k.fdatDate as date) as day, (select min(x.fintID) from Kcgl_CalcKc x where x.fstrBillType = 'PDD' "
            "and x.fstrBillNo = k.fstrBillNo) as pos from Kcgl_CalcKc k where k.fstrBillType = 'PDD'), "
            "a as (select c.*, coalesce((select sum(coalesce(i.fdblQcsl, 0)) from StockInit i where trim(i.FSTRPRODUCTID) = c.p "
            "and coalesce(trim(i.fstrproductstyle), '') = c.s and coalesce(trim(i.fstr1), '') = c.dd "
            "and coalesce(trim(i.fstrOhID), '') = c.w), 0) + coalesce((select sum(coalesce(k.fdblSl, 0)) from Kcgl_CalcKc k "
            "where k.fstrProductID = c.p and coalesce(k.fstrProductStyle, '') = c.s and coalesce(k.fstrDefine, '') = c.dd "
            "and coalesce(k.fstrOhID, '') = c.w and ((k.fintID < c.pos and cast(k.fdatDate as date) <= c.day) or k.fintID = c.id)), 0) "
            "as after, coalesce((select sum(coalesce(i.fdblQcje, 0)) from StockInit i where trim(i.FSTRPRODUCTID) = c.p "
            "and coalesce(trim(i.fstrproductstyle), '') = c.s and coalesce(trim(i.fstr1), '') = c.dd "
            "and coalesce(trim(i.fstrOhID), '') = c.w), 0) + coalesce((select sum(coalesce(k.fdblMoney, 0)) from Kcgl_CalcKc k "
            "where k.fstrProductID = c.p and coalesce(k.fstrProductStyle, '') = c.s and coalesce(k.fstrDefine, '') = c.dd "
            "and coalesce(k.fstrOhID, '') = c.w and ((k.fintID < c.pos and cast(k.fdatDate as date) <= c.day) or k.fintID = c.id)), 0) "
            "as valueafter from c) "
            "select a.pdd || '/' || cast(a.line as varchar), a.p, round(a.sl, 4), round(a.price, 4), round(a.money, 4), "
            "round(a.valueafter, 4), round(a.after, 4) from a "
            "where abs(a.money - round(a.sl * a.price, 4)) > {tol} and abs(a.valueafter - round(a.after * a.price, 4)) > 0.01 "
            "order by 1"),
        QString(),
        QStringLiteral("count line %1 of material %2: %3 at the cost price %4 booked as %5, leaving %6 for %7"));

    // The finished goods alike: receipts in, deliveries out (the given-away pieces with them, at the
    // sales value), and on the server returns back in, scraps out and the product counts'
    // differences (their money not kept).
    const QString productLines = QStringLiteral(
        "select 'PKD ' || d.PKD || '/' || cast(d.fintOrder as varchar) as k, coalesce(%2, 0) as sl, "
        "coalesce(d.fdblProductMoney, 0) as mo from ProductIWDetail d join ProductIWMaster m on m.PKD = d.PKD "
        "where %1 and trim(coalesce(d.fstrProductID, '')) <> '' "
        "union all select 'CKD ' || d.CKD || '/' || cast(d.fintOrder as varchar), "
        "-(coalesce(d.fdblProductQuantity, 0) + coalesce(d.fstrobligate2, 0)), -(coalesce(d.Fdbl1, 0) - coalesce(d.fdbl3, 0)) "
        "from OWarehouseDetail d join OWarehouseMaster m on m.CKD = d.CKD where %1 and trim(coalesce(d.fstrProductID, '')) <> ''")
                                     .arg(kAudited);
    const QString serverProductLines = productLines.arg(QStringLiteral("d.fdblProductQuantity")) + QStringLiteral(
        " union all select 'ROW ' || d.ROW || '/' || cast(d.fintOrder as varchar), coalesce(d.fdblProductQuantity, 0), "
        "coalesce(d.fdblWBMoney, 0) - coalesce(d.fdblslRMBMoney, 0) from ReOWarehouseDetail d "
        "join ReOWarehouseMaster m on m.ROW = d.ROW where %1 and trim(coalesce(d.fstrProductID, '')) <> '' "
        "union all select 'BFD ' || d.BFD || '/' || cast(d.fintOrder as varchar), -d.fdblProductQuantity, -coalesce(d.fdblProductMoney, 0) "
        "from Kcgl_CpbfDetail d join Kcgl_CpbfMaster m on m.BFD = d.BFD where %1 and trim(coalesce(d.fstrProductID, '')) <> '' "
        "and coalesce(d.fdblProductQuantity, 0) <> 0 "
        "union all select 'CCP ' || d.CCP || '/' || cast(d.fintOrder as varchar), d.fdblProductQuantity - coalesce(d.FDBL1, 0), 0 "
        "from Kcgl_CpPDDetail d join Kcgl_CpPDMaster m on m.CCP = d.CCP where %1 and trim(coalesce(d.fstrProductID, '')) <> '' "
        "and d.fdblProductQuantity is not null and d.fdblProductQuantity - coalesce(d.FDBL1, 0) <> 0")
                                                                   .arg(kAudited);
    auto productMovements = [&](const QString &lines, const QString &types) {
        return QStringLiteral(
                   "with mv as (select fstrBillType || ' ' || fstrBillNo || '/' || cast(fintOrder as varchar) as k, count(*) as n, "
                   "sum(coalesce(fdblSl, 0)) as sl, sum(coalesce(fdblMoney, 0)) as mo from Kcgl_CalcCPKc where fstrBillType in (%2) "
                   "group by 1), "
                   "ln as (select k, count(*) as n, sum(sl) as sl, sum(mo) as mo from (%1) l group by k), "
                   "ks as (select k from mv union select k from ln) "
                   "select ks.k, coalesce(mv.n, 0), coalesce(ln.n, 0), round(coalesce(mv.sl, 0), 4), round(coalesce(ln.sl, 0), 4), "
                   "round(coalesce(mv.mo, 0), 4), round(coalesce(ln.mo, 0), 4) "
                   "from ks left join mv on mv.k = ks.k left join ln on ln.k = ks.k "
                   "where coalesce(mv.n, 0) <> coalesce(ln.n, 0) or abs(coalesce(mv.sl, 0) - coalesce(ln.sl, 0)) > {tol} "
                   "or abs(coalesce(mv.mo, 0) - coalesce(ln.mo, 0)) > {tol} order by 1")
            .arg(lines, types);
    };
    add(QStringLiteral("product-movement-of-line"),
        productMovements(serverProductLines, kProductMovementKinds),
        productMovements(productLines.arg(QStringLiteral("coalesce(d.fddblProductQuantity, d.fdblProductQuantity)")),
                         QStringLiteral("'PKD', 'CKD'")),
        QStringLiteral("finished-goods line %1: %2 movements for %3 audited lines, quantity %4 against %5, value %6 against %7"));

    // A confirmed count leaves the stock at the counted quantity: the opening and every movement
    // of the line's key booked before the count's own and dated up to its day (the book its
    // audit measures, by date: a count dated back leaves out what was booked after its day), with
    // its own, give it. A material count's key is the material,
    // size, custom item and warehouse; a finished-goods count's (a counted line) the customer,
    // product, size and custom item, over all warehouses, as finished goods are kept and counted.
    // A material count is judged where it was confirmed over the book it loaded: it books counted
    // less that book, so a bill audited or un-audited between the loading and the confirmation
    // stays in the stock after it (a finished-goods count refuses to be confirmed then).
    add(QStringLiteral("count-leaves-stock"),
        QStringLiteral(
            "with c as (select d.PDD as pdd, d.fintorder as line, trim(d.fstrProductID) as p, coalesce(trim(d.fstrProductStyle), '') as s, "
            "coalesce(trim(d.fstrReason), '') as dd, coalesce(nullif(trim(d.fstrWarehouseID), ''), trim(m.fstrWarehouseID), '') as w, "
            "coalesce(d.fdblCheckQuantity, 0) as counted, coalesce(d.fdblStockQuantity, 0) as loaded, d.fstrproductUnit as u, "
            "(select min(k.fintID) from Kcgl_CalcKc k where k.fstrBillType = 'PDD' and k.fstrBillNo = d.PDD) as pos, "
            "(select min(cast(k.fdatDate as date)) from Kcgl_CalcKc k where k.fstrBillType = 'PDD' and k.fstrBillNo = d.PDD) as day "
            "from CheckBillDetail d join CheckBillMaster m on m.PDD = d.PDD where %1 and trim(coalesce(d.fstrProductID, '')) <> ''), "
            "b as (select c.*, coalesce((select sum(coalesce(i.fdblQcsl, 0)) from StockInit i where trim(i.FSTRPRODUCTID) = c.p "
            "and coalesce(trim(i.fstrproductstyle), '') = c.s and coalesce(trim(i.fstr1), '') = c.dd "
            "and coalesce(trim(i.fstrOhID), '') = c.w), 0) "
            "+ coalesce((select sum(coalesce(k.fdblSl, 0)) from Kcgl_CalcKc k where k.fstrProductID = c.p "
            "and coalesce(k.fstrProductStyle, '') = c.s and coalesce(k.fstrDefine, '') = c.dd and coalesce(k.fstrOhID, '') = c.w "
            "and ((k.fintID < c.pos and cast(k.fdatDate as date) <= c.day) or (k.fstrBillType = 'PDD' and k.fstrBillNo = c.pdd))), 0) as book, "
            "coalesce((select sum(coalesce(k.fdblSl, 0)) from Kcgl_CalcKc k where k.fstrBillType = 'PDD' and k.fstrBillNo = c.pdd "
            "and k.fstrProductID = c.p and coalesce(k.fstrProductStyle, '') = c.s and coalesce(k.fstrDefine, '') = c.dd "
            "and coalesce(k.fstrOhID, '') = c.w), 0) as own from c where c.pos is not null), "
            "pc as (select d.CCP as ccp, d.fintOrder as line, trim(d.fstrProductID) as p, coalesce(trim(d.fstrProductStyle), '') as s, "
            "coalesce(trim(d.fstr5), '') as dd, trim(coalesce(d.fstr1, '')) as cu, d.fdblProductQuantity as counted, "
            "(select min(k.fintID) from Kcgl_CalcCPKc k where k.fstrBillType = 'CCP' and k.fstrBillNo = d.CCP) as pos, "
            "(select min(cast(k.fdatDate as date)) from Kcgl_CalcCPKc k where k.fstrBillType = 'CCP' and k.fstrBillNo = d.CCP) as day "
            "from Kcgl_CpPDDetail d join Kcgl_CpPDMaster m on m.CCP = d.CCP where %1 and trim(coalesce(d.fstrProductID, '')) <> '' "
            "and d.fdblProductQuantity is not null), "
            "pb as (select pc.*, coalesce((select sum(coalesce(i.Fdblqcsl, 0)) from CpStockInit i where trim(i.fstrProductID) = pc.p "
            "and coalesce(trim(i.fstrproductstyle), '') = pc.s and coalesce(trim(i.fstrdefine), '') = pc.dd "
            "and trim(coalesce(i.fstrCustomerid, '')) = pc.cu), 0) "
            "+ coalesce((select sum(coalesce(k.fdblSl, 0)) from Kcgl_CalcCPKc k where trim(k.fstrProductID) = pc.p "
            "and coalesce(trim(k.fstrProductStyle), '') = pc.s and coalesce(trim(k.fstrDefine), '') = pc.dd "
            "and trim(coalesce(k.fstrCustomerID, '')) = pc.cu "
            "and ((k.fintID < pc.pos and cast(k.fdatDate as date) <= pc.day) or (k.fstrBillType = 'CCP' and k.fstrBillNo = pc.ccp))), 0) "
            "as book from pc where pc.pos is not null) "
            "select b.pdd || '/' || cast(b.line as varchar), 'material ' || b.p, round(b.counted, 4), round(b.book, 4) from b "
            "where abs(b.counted - b.book) > %2 and abs(b.book - b.own - b.loaded) <= %2 "
            "union all select pb.ccp || '/' || cast(pb.line as varchar), 'product ' || pb.p || ' of customer ' || pb.cu, "
            "round(pb.counted, 4), round(pb.book, 4) from pb where abs(pb.counted - pb.book) > {tol} order by 1")
            .arg(kAudited, quantityTolerance(QStringLiteral("b.u"))),
        QString(), QStringLiteral("count line %1 of %2: counted %3, the stock after the count stands at %4"));

    // ---- An advance's remainder is its amount less its audited uses (a receipt's or a payment's
    // advance line naming it); an advance closed by hand (its remainder set to 0, logged) apart.
    // The advance is the part of the bill kept as one (fdbl3; a bill that keeps none there is an
    // advance as a whole).
    const QString advanceAmount = QStringLiteral("coalesce(m.fdbl3, m.fdblBillMoney, 0)");
    for (const auto &[name, master, key2, uses] :
         {std::tuple{"advance-received-remainder", "SaleSettleMaster", "SKD",
                     "select trim(d.fstrSrcId) as a, coalesce(d.fdblSkMoney, 0) as x from SaleSettleDetail d "
                     "join SaleSettleMaster u on u.SKD = d.SKD where coalesce(u.fbitIsCheck, 0) <> 0 "
                     "and trim(coalesce(d.fstr4, '')) = '预收款' "
                     "union all select trim(d.fstrSrcId), coalesce(d.fdblFKMoney, 0) from StockSettleDetail d "
                     "join StockSettleMaster u on u.FKD = d.FKD where coalesce(u.fbitIsCheck, 0) <> 0 "
                     "and trim(coalesce(d.fstr4, '')) = '预收款'"},
          std::tuple{"advance-paid-remainder", "StockSettleMaster", "FKD",
                     "select trim(d.fstrSrcId) as a, coalesce(d.fdblFKMoney, 0) as x from StockSettleDetail d "
                     "join StockSettleMaster u on u.FKD = d.FKD where coalesce(u.fbitIsCheck, 0) <> 0 "
                     "and trim(coalesce(d.fstr4, '')) = '预付款'"}}) {
        addBoth(QLatin1String(name),
                QStringLiteral("select m.%2, round(%5, 4), round(coalesce(s.x, 0), 4), round(coalesce(m.fdbl4, 0), 4) "
                               "from %1 m left join (select a, sum(x) as x from (%3) y group by a) s on s.a = m.%2 "
                               "where %4 and coalesce(m.fbitFk, 0) <> 0 "
                               "and not exists (select 1 from Cwgl_AlterWqLog g where g.fstrBillNo = m.%2) "
                               "and abs(coalesce(m.fdbl4, 0) - (%5 - coalesce(s.x, 0))) > {tol} order by 1")
                    .arg(QLatin1String(master), QLatin1String(key2), QString::fromUtf8(uses), kAudited, advanceAmount),
                QStringLiteral("advance %1: amount %2, audited uses %3, remainder stored %4"));
    }

    // ---- Each job ticket's stored cost figures are those its sources give now.
    add(QStringLiteral("ticket-figures"),
        QStringLiteral(
            "with c as (select * from cwgl_ticket_costs_worked(array(select w.GZD from WorkBillMaster w))), "
            "k as (select GZD from c union select GZD from Cwgl_TicketFigures) "
            "select k.GZD, case when f.GZD is null then 'none' else 'stored' end, case when c.GZD is null then 'none' else 'worked' end, "
            "round(f.money, 2), round(c.money, 2), round(f.cl, 2), round(c.cl, 2), round(f.fw, 2), round(c.fw, 2), "
            "round(f.staff, 2), round(c.staff, 2), round(f.a2, 4), round(c.a2, 4), round(f.a3, 4), round(c.a3, 4) "
            "from k left join Cwgl_TicketFigures f on f.GZD = k.GZD left join c on c.GZD = k.GZD "
            "where f.GZD is null or c.GZD is null "
            "or abs(coalesce(f.money, 0) - coalesce(c.money, 0)) > {tol} or abs(coalesce(f.cl, 0) - coalesce(c.cl, 0)) > {tol} "
            "or abs(coalesce(f.fw, 0) - coalesce(c.fw, 0)) > {tol} or abs(coalesce(f.staff, 0) - coalesce(c.staff, 0)) > {tol} "
            "or abs(coalesce(f.a2, 0) - coalesce(c.a2, 0)) > {tol} or abs(coalesce(f.a3, 0) - coalesce(c.a3, 0)) > {tol} "
            "order by 1"),
        QString(),
        QStringLiteral("ticket %1 (%2, %3): sales %4 against %5, material %6 against %7, outsourcing %8 against %9, "
                       "staff %10 against %11, areas %12/%14 against %13/%15"));

    // ---- A process row is marked ordered exactly while an audited outsourcing order (or, on the
    // server, an audited dispatch) names it.
    add(QStringLiteral("ordered-mark-on-process-row"),
        QStringLiteral(
            "select x.t || ':' || cast(x.id as varchar), x.gzd, x.gx, x.mark, x.ordered from (select r.t, r.id, r.gzd, r.gx, r.mark, "
            "case when exists (select 1 from Scgl_WaixieDetail d join Scgl_WaixieMaster o on o.WXD = d.WXD "
            "where d.fstrSrcKey = r.t || ':' || cast(r.id as varchar) and coalesce(o.fbitIsCheck, 0) <> 0) "
            "or exists (select 1 from Scgl_SendWorkerDetail d join Scgl_SendWorkerMaster s on s.SWK = d.SWK "
            "where d.fstrSrcKey = r.t || ':' || cast(r.id as varchar) and coalesce(s.fbitIsCheck, 0) <> 0) then 1 else 0 end as ordered "
            "from (select 'WorkbillGx' as t, fintID as id, GZD as gzd, fstrGx as gx, "
            "case when coalesce(fbitPg, 0) <> 0 then 1 else 0 end as mark from WorkbillGx "
            "union all select 'WorkBillDMGx', fintID, GZD, FstrGx, case when coalesce(fbitPg, 0) <> 0 then 1 else 0 end from WorkBillDMGx "
            "union all select 'WorkBillPGx', fintID, GZD, '印刷', case when coalesce(fbitPg, 0) <> 0 then 1 else 0 end from WorkBillPGx) r) x "
            "where x.mark <> x.ordered order by 1"),
        QStringLiteral(
            "select r.GZD || ' ' || trim(r.fstrGx) || ' ' || cast(r.fintOrder as varchar), r.GZD, r.fstrGx, "
            "case when coalesce(r.fbitPg, 0) <> 0 then 1 else 0 end, "
            "case when exists (select 1 from Scgl_WaixieDetail d join Scgl_WaixieMaster o on o.WXD = d.WXD "
            "where coalesce(o.fbitIsCheck, 0) <> 0 and d.fstrSrcId = r.GZD and d.fstr2 = r.fstrGx and d.fintOrder1 = r.fintOrder) "
            "then 1 else 0 end as ordered from WorkbillGx r "
            "where (case when coalesce(r.fbitPg, 0) <> 0 then 1 else 0 end) <> (case when exists (select 1 from Scgl_WaixieDetail d "
            "join Scgl_WaixieMaster o on o.WXD = d.WXD where coalesce(o.fbitIsCheck, 0) <> 0 and d.fstrSrcId = r.GZD "
            "and d.fstr2 = r.fstrGx and d.fintOrder1 = r.fintOrder) then 1 else 0 end) order by 1"),
        QStringLiteral("process row %1 of ticket %2 (%3): marked ordered %4, audited orders naming it %5"));

    // ---- A ticket line delivers (and gives away) no more than was received of it, as the server's
    // note audit measures it (the lines an order line's deliveries share are measured on the
    // finished-goods stock instead). The simple edition does not measure it.
    add(QStringLiteral("delivered-within-received"),
        QStringLiteral("select w.GZD || '/' || cast(w.fintOrder as varchar), w.fstrProductID, round(coalesce(w.Fdbl1, 0), 4), "
                       "round(coalesce(w.Fdbl3, 0), 4), round(coalesce(w.Fdbl7, 0), 4) from WorkbillProduct w "
                       "where coalesce(w.Fdbl3, 0) + coalesce(w.Fdbl7, 0) > coalesce(w.Fdbl1, 0) + {tol} and not %1 order by 1")
            .arg(byOrderLine.arg(QStringLiteral("w"))),
        QString(), QStringLiteral("ticket line %1 (item %2): received %3, delivered %4, given away %5"));

    // ---- Open amounts lie between 0 and the bill's amount (a red-letter bill's between its
    // amount and 0), on audited bills.
    struct Open
    {
        const char *name;
        const char *master;
        const char *key;
        const char *open;
        const char *amount;
        const char *where;
    };
    const Open opens[] = {
        {"open-delivery-note", "OWarehouseMaster", "CKD", "coalesce(m.fdblwq2, 0) + coalesce(m.fdblwq3, 0) - coalesce(m.fdblBillMoney, 0)",
         "m.fdblBillMoney", "1 = 1"},
        {"open-sales-invoice", "SaleBillMaster", "SSD", "coalesce(m.fdblBillMoney, 0) - coalesce(m.fdblSkMoney, 0)", "m.fdblBillMoney", "1 = 1"},
        {"open-purchase-receipt", "IWarehouseMaster", "RKD", "coalesce(m.fdblwqJE1, 0)", "m.fdblBillMoney", "1 = 1"},
        {"open-purchase-receipt-2", "IWarehouseMaster", "RKD", "coalesce(m.fdblwqJE2, 0)", "m.fdblBillMoney", "1 = 1"},
        {"open-purchase-invoice", "Cggl_CgglFareMaster", "CFD", "coalesce(m.fdblwqje1, 0)", "m.fdblBillMoney", "1 = 1"},
        {"open-advance-received", "SaleSettleMaster", "SKD", "coalesce(m.fdbl4, 0)", "m.fdblBillMoney", "coalesce(m.fbitFk, 0) <> 0"},
        {"open-advance-paid", "StockSettleMaster", "FKD", "coalesce(m.fdbl4, 0)", "m.fdblBillMoney", "coalesce(m.fbitFk, 0) <> 0"},
    };
    for (const Open &o : opens) {
        const QString open = QLatin1String(o.open);
        const QString amount = QStringLiteral("coalesce(%1, 0)").arg(QLatin1String(o.amount));
        const QString pgRange = QStringLiteral("(%1 < least(0, %2) - {tol} or %1 > greatest(0, %2) + {tol})").arg(open, amount);
        const QString sqliteRange = QStringLiteral("(%1 < min(0, %2) - {tol} or %1 > max(0, %2) + {tol})").arg(open, amount);
        const QString sql = QStringLiteral("select m.%2, round(%3, 4), round(%4, 4) from %1 m where %5 and %6 and %7 order by 1")
                                .arg(QLatin1String(o.master), QLatin1String(o.key), open, amount, kAudited, QLatin1String(o.where));
        // The simple edition keeps no open amounts of delivery notes.
        const bool serverOnly = QLatin1String(o.master) == QLatin1String("OWarehouseMaster");
        add(QLatin1String(o.name), sql.arg(pgRange), serverOnly ? QString() : sql.arg(sqliteRange),
            QStringLiteral("%1: open amount %2 outside 0 .. %3"));
    }

    // ---- Every partner's receivable and payable, one figure in every report, on both bases,
    // as of a day after every bill (the windows' own report functions).
    add(QStringLiteral("receivable-reports"),
        QStringLiteral(
            "with p as (select cast(:asof as varchar) as d, b.basis from (values ('送货单'), ('销售发票')) b(basis)), "
            "c as (select distinct trim(fstrCustomerid) as cid from cwgl_calcysk where coalesce(fbitIscheck, 0) <> 0 "
            "and trim(coalesce(fstrCustomerid, '')) <> '' union select trim(fstrCustomerID) from CustomerINIT "
            "where trim(coalesce(fstrCustomerID, '')) <> ''), "
            "st as (select p.basis, y.FSTRCID as cid, y.FDBLCQMYS as v from p cross join lateral "
            "SP_Cwgl_Rpt_YskList('1900-01-01', p.d, '', '', p.basis, '按客户') y), "
            "ag as (select p.basis, z.fstrcid as cid, z.FDBLQMYS as v from p cross join lateral SP_Cwgl_YskZlfx(p.d, '', p.basis, '按客户') z), "
            "f as (select p.basis, c.cid, "
            "coalesce((select s.QMMONEY from SP_Cwgl_Rpt_CustomerDzbDetail(c.cid, p.basis, '1900-01-02', p.d) s "
            "where s.QMMONEY is not null order by s.IDS desc limit 1), 0) as statement, "
            "coalesce((select sum(st.v) from st where st.basis = p.basis and trim(st.cid) = c.cid), 0) as statistics, "
            "coalesce((select sum(ag.v) from ag where ag.basis = p.basis and trim(ag.cid) = c.cid), 0) as ageing, "
            "coalesce((select sum(u.fdblwq) from SP_Final_Rpt_ARPhaseAnalysiseDetail(p.basis, c.cid, '', p.d) u), 0) as uncleared, "
            "coalesce((select q.QMYS from SP_Cwgl_YskzlfxDetail(c.cid, p.d, p.basis) q), 0) as qmys from p cross join c) "
            "select cid, basis, round(statement, 2), round(statistics, 2), round(ageing, 2), round(uncleared, 2), round(qmys, 2) from f "
            "where greatest(statement, statistics, ageing, uncleared, qmys) - least(statement, statistics, ageing, uncleared, qmys) > {tol} "
            "order by 1, 2"),
        QString(),
        QStringLiteral("customer %1 on the %2 basis: statement %3, statistics %4, ageing %5, uncleared list %6, QMYS %7"));
    add(QStringLiteral("payable-reports"),
        QStringLiteral(
            "with p as (select cast(:asof as varchar) as d, b.basis from (values ('采购入库'), ('采购发票')) b(basis)), "
            "c as (select distinct trim(fstrSupplyid) as sid from cwgl_calcyfk where coalesce(fbitIscheck, 0) <> 0 "
            "and trim(coalesce(fstrSupplyid, '')) <> '' union select trim(fstrSupplyID) from SupplyINIT "
            "where trim(coalesce(fstrSupplyID, '')) <> ''), "
            "st as (select p.basis, y.FSTRCID as sid, y.FDBLSQMYF as v from p cross join lateral "
            "SP_Cwgl_Rpt_YfkList('1900-01-01', p.d, '', '', p.basis, '按供应商') y), "
            "ag as (select p.basis, z.fstrcid as sid, z.FDBLQMYS as v from p cross join lateral SP_Cwgl_YfkZlfx(p.d, p.basis, '按供应商') z), "
            "f as (select p.basis, c.sid, "
            "coalesce((select s.QMMONEY from SP_Cwgl_Rpt_SupplyDzbDetail(c.sid, p.basis, '1900-01-02', p.d) s "
            "where s.QMMONEY is not null order by s.IDS desc limit 1), 0) as statement, "
            "coalesce((select sum(st.v) from st where st.basis = p.basis and trim(st.sid) = c.sid), 0) as statistics, "
            "coalesce((select sum(ag.v) from ag where ag.basis = p.basis and trim(ag.sid) = c.sid), 0) as ageing, "
            "coalesce((select sum(u.fdblwq) from SP_Cggl_Rpt_Whk(c.sid, p.basis, p.d) u), 0) as uncleared, "
            "coalesce((select sum(o.fdblwq) from cwgl_yfk_open_items(p.basis, c.sid) o), 0) as openitems from p cross join c) "
            "select sid, basis, round(statement, 2), round(statistics, 2), round(ageing, 2), round(uncleared, 2), round(openitems, 2) from f "
            "where greatest(statement, statistics, ageing, uncleared, openitems) - least(statement, statistics, ageing, uncleared, openitems) > {tol} "
            "order by 1, 2"),
        QString(),
        QStringLiteral("supplier %1 on the %2 basis: statement %3, summary %4, ageing %5, uncleared due payables %6, open items %7"));
    // Each customer's un-invoiced receivable worked afresh from the audited bills, month by month
    // (notes +, returns -, invoices -, "销售欠票" adjustments ±), against the months the server
    // keeps as the bills change, and its total against its months.
    add(QStringLiteral("receivable-months"),
        QStringLiteral(
            "with b as (select fstrCustomerID as c, date_trunc('month', fdatMakeDate) as mo, coalesce(fdblBillMoney, 0) as v "
            "from OWarehouseMaster where coalesce(fbitIsCheck, 0) <> 0 "
            "union all select fstrCustomerID, date_trunc('month', fdatMakeDate), -coalesce(fdblBillMoney, 0) from ReOWarehouseMaster "
            "where coalesce(fbitIsCheck, 0) <> 0 "
            "union all select fstrCustomerID, date_trunc('month', fdatMakeDate), -coalesce(fdblBillMoney, 0) from SaleBillMaster "
            "where coalesce(fbitIsCheck, 0) <> 0 "
            "union all select fstrID, date_trunc('month', fdatMakeDate), coalesce(fdblBILLMoney, 0) from YsYfAdjust "
            "where coalesce(fbitIsCheck, 0) <> 0 and trim(fstrBillType) = '销售欠票'), "
            "f as (select c, mo, sum(v) as v from b where c is not null and mo is not null group by c, mo), "
            "k as (select fstrCustomerID as c, fdatMonth as mo from Cwgl_YskMonth union select c, mo from f) "
            "select k.c, to_char(k.mo, 'YYYY-MM'), round(coalesce(s.fdblQp, 0), 2), round(coalesce(f.v, 0), 2) from k "
            "left join Cwgl_YskMonth s on s.fstrCustomerID = k.c and s.fdatMonth = k.mo left join f on f.c = k.c and f.mo = k.mo "
            "where abs(coalesce(s.fdblQp, 0) - coalesce(f.v, 0)) > {tol} order by 1, 2"),
        QString(), QStringLiteral("customer %1 month %2: un-invoiced receivable kept %3, the audited bills give %4"));
    add(QStringLiteral("receivable-months-total"),
        QStringLiteral("with k as (select fstrCustomerID as c from Cwgl_YskMonth union select fstrCustomerID from Cwgl_YskQpTotal) "
                       "select k.c, round(coalesce((select t.fdblQp from Cwgl_YskQpTotal t where t.fstrCustomerID = k.c), 0), 2), "
                       "round(coalesce((select sum(m.fdblQp) from Cwgl_YskMonth m where m.fstrCustomerID = k.c), 0), 2) from k "
                       "where abs(coalesce((select t.fdblQp from Cwgl_YskQpTotal t where t.fstrCustomerID = k.c), 0) "
                       "- coalesce((select sum(m.fdblQp) from Cwgl_YskMonth m where m.fstrCustomerID = k.c), 0)) > {tol} order by 1"),
        QString(), QStringLiteral("customer %1: un-invoiced receivable total %2, its months add up to %3"));
    // Each supplier's payable on both bases worked afresh from the audited bills (receipts +,
    // purchase returns -, purchase invoices +, payments -, money paid back +, "应付款"
    // adjustments ±, the logged hand changes and advance closes, the opening as changed by hand),
    // against the statement's closing figure and the postings the server keeps as the bills change.
    add(QStringLiteral("payable-from-bills"),
        QStringLiteral(
            "with b as (select trim(fstrSupplyID) as s, coalesce(fdblBillMoney, 0) as rk, 0 as fp from IWarehouseMaster "
            "where coalesce(fbitIsCheck, 0) <> 0 "
            "union all select trim(fstrSupplyID), -coalesce(fdblBillMoney, 0), 0 from REIWarehouseMaster where coalesce(fbitIsCheck, 0) <> 0 "
            "union all select trim(fstrSupplyID), 0, coalesce(fdblBillMoney, 0) from Cggl_CgglFareMaster where coalesce(fbitIsCheck, 0) <> 0 "
            "union all select trim(fstrSupplyID), -coalesce(fdblBillMoney, 0), -coalesce(fdblBillMoney, 0) from StockSettleMaster "
            "where coalesce(fbitIsCheck, 0) <> 0 and coalesce(trim(fstrBillType), '') in ('', '供应商') "
            "union all select trim(fstrCustomerID), coalesce(fdblBillMoney, 0), coalesce(fdblBillMoney, 0) from SaleSettleMaster "
            "where coalesce(fbitIsCheck, 0) <> 0 and trim(fstrBillType) = '供应商' "
            "union all select trim(fstrID), coalesce(fdblBILLMoney, 0), coalesce(fdblBILLMoney, 0) from YsYfAdjust "
            "where coalesce(fbitIsCheck, 0) <> 0 and trim(fstrBillType) = '应付款' "
            "union all select trim(fstrPartyID), coalesce(fdblOld, 0) - coalesce(fdblNew, 0), coalesce(fdblOld, 0) - coalesce(fdblNew, 0) "
            "from Cwgl_AlterWqLog where fstrSide = '应付' and trim(fstrSourceType) = '预付款' "
            "union all select trim(fstrPartyID), case when trim(fstrSourceType) = '采购发票' then 0 else coalesce(fdblNew, 0) - coalesce(fdblOld, 0) end, "
            "case when trim(fstrSourceType) = '采购发票' then coalesce(fdblNew, 0) - coalesce(fdblOld, 0) else 0 end from Cwgl_AlterWqLog "
            "where fstrSide = '应付' and trim(fstrSourceType) in ('采购入库', '发外入库', '采购发票') "
            "union all select trim(fstrPartyID), case when trim(fstrBasis) = '采购发票' then 0 else coalesce(fdblNew, 0) - coalesce(fdblOld, 0) end, "
            "case when trim(fstrBasis) = '采购发票' then coalesce(fdblNew, 0) - coalesce(fdblOld, 0) else 0 end from Cwgl_AlterWqLog "
            "where fstrSide = '应付' and trim(fstrSourceType) = '期初应付' "
            "union all select trim(fstrSupplyID), coalesce(fdblQmsl, 0) + coalesce(fdblQmykp, 0), coalesce(fdblQmsl, 0) from SupplyINIT), "
            "f as (select s, sum(rk) as rk, sum(fp) as fp from b where coalesce(s, '') <> '' group by s), "
            "k as (select s from f union select trim(fstrSupplyID) from Cwgl_YfkPosting where trim(coalesce(fstrSupplyID, '')) <> ''), "
            "p as (select cast(:asof as varchar) as d, x.basis from (values ('采购入库'), ('采购发票')) x(basis)), "
            "w as (select k.s, p.basis, case when p.basis = '采购发票' then coalesce(f.fp, 0) else coalesce(f.rk, 0) end as bills, "
            "coalesce((select t.QMMONEY from SP_Cwgl_Rpt_SupplyDzbDetail(k.s, p.basis, '1900-01-02', p.d) t "
            "where t.QMMONEY is not null order by t.IDS desc limit 1), 0) as statement, "
            "coalesce((select sum(y.fdblAmount) from Cwgl_YfkPosting y where trim(y.fstrSupplyID) = k.s and y.fstrBasis = p.basis), 0) "
            "as postings from k cross join p left join f on f.s = k.s) "
            "select s, basis, round(bills, 2), round(statement, 2), round(postings, 2) from w "
            "where abs(bills - statement) > {tol} or abs(bills - postings) > {tol} order by 1, 2"),
        QString(), QStringLiteral("supplier %1 on the %2 basis: the audited bills give %3, the statement %4, the stored postings %5"));
    // Each customer's receivable on both bases worked afresh from the audited bills (notes +,
    // returns -, invoices +, receipts -, money paid back +, "应收款" adjustments ±, the logged
    // hand changes and advance closes, the openings with what receipts wrote off them), against
    // the statement's closing figure and the open items the server keeps as the bills change.
    add(QStringLiteral("receivable-from-bills"),
        QStringLiteral(
            "with b as (select trim(fstrCustomerID) as c, coalesce(fdblBillMoney, 0) as dn, 0 as inv from OWarehouseMaster "
            "where coalesce(fbitIsCheck, 0) <> 0 "
            "union all select trim(fstrCustomerID), -coalesce(fdblBillMoney, 0), 0 from ReOWarehouseMaster where coalesce(fbitIsCheck, 0) <> 0 "
            "union all select trim(fstrCustomerID), 0, coalesce(fdblBillMoney, 0) from SaleBillMaster where coalesce(fbitIsCheck, 0) <> 0 "
            "union all select trim(fstrCustomerID), -coalesce(fdblBillMoney, 0), -coalesce(fdblBillMoney, 0) from SaleSettleMaster "
            "where coalesce(fbitIsCheck, 0) <> 0 and coalesce(trim(fstrBillType), '') in ('', '客户') "
            "union all select trim(fstrSupplyID), coalesce(fdblBillMoney, 0), coalesce(fdblBillMoney, 0) from StockSettleMaster "
            "where coalesce(fbitIsCheck, 0) <> 0 and trim(fstrBillType) = '客户' "
            "union all select trim(fstrID), coalesce(fdblBILLMoney, 0), coalesce(fdblBILLMoney, 0) from YsYfAdjust "
            "where coalesce(fbitIsCheck, 0) <> 0 and trim(fstrBillType) = '应收款' "
            "union all select trim(fstrPartyID), case when trim(fstrSourceType) = '送货单' then coalesce(fdblNew, 0) - coalesce(fdblOld, 0) else 0 end, "
            "case when trim(fstrSourceType) = '销售发票' then coalesce(fdblNew, 0) - coalesce(fdblOld, 0) else 0 end from Cwgl_AlterWqLog "
            "where fstrSide = '应收' and trim(fstrSourceType) in ('送货单', '销售发票') "
            "union all select trim(fstrPartyID), coalesce(fdblOld, 0) - coalesce(fdblNew, 0), coalesce(fdblOld, 0) - coalesce(fdblNew, 0) "
            "from Cwgl_AlterWqLog where fstrSide = '应收' and trim(fstrSourceType) = '预收款' "
            "union all select trim(i.fstrCustomerID), coalesce(i.fdblbalancewai, 0), coalesce(i.Fdbl1, 0) from CustomerINIT i "
            "union all select trim(m.fstrCustomerID), "
            "case when coalesce(m.fstrBasis, '') = '送货单' then w.v else 0 end, case when coalesce(m.fstrBasis, '') = '销售发票' then w.v else 0 end "
            "from SaleSettleMaster m join (select d.SKD, sum(case when trim(d.fstr4) = '期初应收' then coalesce(d.fdblSkMoney, 0) "
            "else -coalesce(d.fdblSkMoney, 0) end) as v from SaleSettleDetail d where trim(d.fstr4) in ('期初应收', '期初预付') "
            "group by d.SKD) w on w.SKD = m.SKD where coalesce(m.fbitIsCheck, 0) <> 0 "
            "and exists (select 1 from CustomerINIT i where i.fstrCustomerID = m.fstrCustomerID)), "
            "f as (select c, sum(dn) as dn, sum(inv) as inv from b where coalesce(c, '') <> '' group by c), "
            "k as (select c from f union select trim(fstrCustomerID) from Cwgl_YskOpenItem where trim(coalesce(fstrCustomerID, '')) <> ''), "
            "p as (select cast(:asof as varchar) as d, x.basis from (values ('送货单'), ('销售发票')) x(basis)), "
            "w as (select k.c, p.basis, case when p.basis = '销售发票' then coalesce(f.inv, 0) else coalesce(f.dn, 0) end as bills, "
            "coalesce((select t.QMMONEY from SP_Cwgl_Rpt_CustomerDzbDetail(k.c, p.basis, '1900-01-02', p.d) t "
            "where t.QMMONEY is not null order by t.IDS desc limit 1), 0) as statement, "
            "coalesce((select sum(o.fdblwq) from Cwgl_YskOpenItem o where trim(o.fstrCustomerID) = k.c and o.fstrBasis = p.basis), 0) "
            "as items from k cross join p left join f on f.c = k.c) "
            "select c, basis, round(bills, 2), round(statement, 2), round(items, 2) from w "
            "where abs(bills - statement) > {tol} or abs(bills - items) > {tol} order by 1, 2"),
        QString(), QStringLiteral("customer %1 on the %2 basis: the audited bills give %3, the statement %4, the stored open items %5"));
    // No audited bill lies outside every account period: the audits refuse a day no period holds,
    // and such a bill could never be un-audited.
    {
        const char *const audited[][2] = {
            {"BGJMaster", "BGJ"}, {"OperationMaster", "YWD"}, {"WorkBillMaster", "GZD"}, {"ProductIWMaster", "PKD"},
            {"OWarehouseMaster", "CKD"}, {"ReOWarehouseMaster", "ROW"}, {"SaleBillMaster", "SSD"}, {"SaleSettleMaster", "SKD"},
            {"StockOrderMaster", "SOD"}, {"IWarehouseMaster", "RKD"}, {"REIWarehouseMaster", "RIW"}, {"Cggl_CgglFareMaster", "CFD"},
            {"StockSettleMaster", "FKD"}, {"Scgl_WaixieMaster", "WXD"}, {"Scgl_SendWorkerMaster", "SWK"}, {"Scgl_XzDMaster", "XZD"},
            {"DrawMatMaster", "LLD"}, {"CheckBillMaster", "PDD"}, {"Kcgl_CpPDMaster", "CCP"}, {"Kcgl_CpbfMaster", "BFD"},
            {"CwTran", "CTD"}, {"YsYfAdjust", "TJD"}, {"Logistics_DispatchCarMaster", "LDC"}};
        QStringList parts;
        for (const auto &t : audited)
            parts << QStringLiteral("select '%1' as t, m.%2 as b, m.fdatCheckDate as d from %1 m where %3 and m.fdatCheckDate is not null")
                         .arg(QLatin1String(t[0]), QLatin1String(t[1]), kAudited);
        const QString sql = QStringLiteral("select x.t, x.b, %1 from (%2) x where not exists (select 1 from AccountPeriod a "
                                           "where %1 between %3 and %4) order by 1, 2");
        add(QStringLiteral("audited-within-a-period"),
            sql.arg(QStringLiteral("cast(x.d as date)"), parts.join(QStringLiteral(" union all ")), QStringLiteral("cast(a.fdatStart as date)"),
                    QStringLiteral("cast(a.fdatEnd as date)")),
            sql.arg(QStringLiteral("date(x.d)"), parts.join(QStringLiteral(" union all ")), QStringLiteral("date(a.fdatStart)"),
                    QStringLiteral("date(a.fdatEnd)")),
            QStringLiteral("%1 %2 audited on %3, a day no account period holds"));
    }
    // A bill audited through an approval is the bill approved: an audited sales order whose
    // request was granted still gives the digest the request took at its hand-off (the server's
    // own digest, which covers what a person enters on the bill and leaves out what its tickets,
    // notes and other follow-ups write back on it). The simple edition works its digest outside SQL.
    add(QStringLiteral("audited-as-approved"),
        QStringLiteral("select m.YWD, r.fstrMBName from CheckBillRequest r join OperationMaster m on m.YWD = r.fstrBillNumber "
                       "where r.fstrState = '已批准' and r.fstrMasterTable is not null and %1 "
                       "and r.fstrBillDigest is distinct from approval_bill_digest(r.fstrMasterTable, r.fstrBillNumber, r.fstrStateField) "
                       "order by 1")
            .arg(kAudited),
        QString(), QStringLiteral("sales order %1 is audited through approval %2 but is no longer the order approved"));
    // The dashboard's totals of today against the statistics' of today, on the bases in force.
    add(QStringLiteral("dashboard-balances"),
        QStringLiteral(
            "select x.what, round(x.shown, 2), round(x.reports, 2) from ("
            "select '应收帐款' as what, coalesce((select sMoney from SP_Cwgl_Rpt_Cwfx_CwTjList() where sName = '应收帐款'), 0) as shown, "
            "coalesce((select sum(FDBLCQMYS) from SP_Cwgl_Rpt_YskList('1900-01-01', cast(current_date as varchar), '', '', "
            "cwgl_receipt_basis(), '按客户')), 0) as reports "
            "union all select '应付帐款', coalesce((select sMoney from SP_Cwgl_Rpt_Cwfx_CwTjList() where sName = '应付帐款'), 0), "
            "coalesce((select sum(FDBLSQMYF) from SP_Cwgl_Rpt_YfkList('1900-01-01', cast(current_date as varchar), '', '', "
            "cwgl_payment_basis(), '按供应商')), 0)) x where abs(x.shown - x.reports) > {tol}"),
        QString(), QStringLiteral("dashboard %1 %2, the statistics of today add up to %3"));

    // ---- Figures a save, an audit or a server function works out from others, compared with
    // those others (ledgerFigures() lists every such figure: its rule, or why it needs none). A
    // day on both engines: its date part.
    const auto bothDays = [&](const QString &name, const QString &sql, const QString &line) {
        static const QRegularExpression day(QStringLiteral("\\{day:([^}]*)\\}"));
        QString pg = sql, lite = sql;
        for (int e = 0; e < 2; ++e) {
            QString &s = e == 0 ? pg : lite;
            QRegularExpressionMatch m;
            while ((m = day.match(s)).hasMatch())
                s.replace(m.capturedStart(), m.capturedLength(),
                          (e == 0 ? QStringLiteral("cast(%1 as date)") : QStringLiteral("date(%1)")).arg(m.captured(1)));
        }
        add(name, pg, lite, line);
    };
    // An invoice's header as its save works it from the lines: the lines' totals, the tax (the
    // lines' tax and the other charges' fdblFyS), the total less the discount plus the charges;
    // each line's total in the bill's currency, its tax at its rate after the bill's discount, the
    // tax in the home currency.
    addBoth(QStringLiteral("invoice-header-figures"),
            QStringLiteral("select m.SSD, round(coalesce(m.fdbl1, 0), 2), round(coalesce(s.total, 0), 2), round(coalesce(m.fdbl5, 0), 2), "
                           "round(coalesce(m.fdblFyS, 0) + coalesce(s.tax, 0), 2), round(coalesce(m.fdblWbMoney, 0), 2), "
                           "round(coalesce(m.fdbl2, 0) + coalesce(m.fdbl1, 0) - coalesce(m.fdbl4, 0), 2) from SaleBillMaster m "
                           "left join (select SSD as k, sum(coalesce(fdblWBMoney, 0)) as total, sum(coalesce(fdblslMoney, 0)) as tax "
                           "from SaleBillDetail group by SSD) s on s.k = m.SSD "
                           "where abs(coalesce(m.fdbl1, 0) - coalesce(s.total, 0)) > {tol} "
                           "or abs(coalesce(m.fdbl5, 0) - coalesce(m.fdblFyS, 0) - coalesce(s.tax, 0)) > {tol} "
                           "or abs(coalesce(m.fdblWbMoney, 0) - (coalesce(m.fdbl2, 0) + coalesce(m.fdbl1, 0) - coalesce(m.fdbl4, 0))) > {tol} "
                           "order by 1"),
            QStringLiteral("invoice %1: lines' total %2 against %3, tax %4 against %5, total %6 against %7"));
    const QString lineTax = QStringLiteral("case when coalesce(d.fdblsl, 0) = -100 then 0 else coalesce(d.fdblsl, 0) * coalesce(d.fdblWBMoney, 0) "
                                           "* (1 - coalesce(m.fdbl3, 0) * 0.01) / (coalesce(d.fdblsl, 0) + 100) end");
    addBoth(QStringLiteral("invoice-line-figures"),
            QStringLiteral("select d.SSD || '/' || cast(d.fintOrder as varchar), round(coalesce(d.fdblWBMoney, 0), 2), "
                           "round(coalesce(d.fdblProductMoney, 0) / coalesce(nullif(m.fdblRMBHL, 0), 1), 2), "
                           "round(coalesce(d.fdblslMoney, 0), 2), round(%1, 2), "
                           "round(coalesce(d.fdblslRMBMoney, 0), 2), round(coalesce(m.fdblRMBHL, 1) * coalesce(d.fdblslMoney, 0), 2) "
                           "from SaleBillDetail d join SaleBillMaster m on m.SSD = d.SSD "
                           "where abs(coalesce(d.fdblWBMoney, 0) - coalesce(d.fdblProductMoney, 0) / coalesce(nullif(m.fdblRMBHL, 0), 1)) > 0.01 "
                           "or abs(coalesce(d.fdblslMoney, 0) - %1) > 0.01 "
                           "or abs(coalesce(d.fdblslRMBMoney, 0) - coalesce(m.fdblRMBHL, 1) * coalesce(d.fdblslMoney, 0)) > 0.01 "
                           "order by 1")
                .arg(lineTax),
            QStringLiteral("invoice line %1: total %2 against %3, tax %4 against %5, home-currency tax %6 against %7"));
    // A transfer's audit books two money lines of its amount, out of one account and into the
    // other, on the transfer's day; one not audited has none. The simple edition keeps no transfers.
    add(QStringLiteral("transfer-money-lines"),
        QStringLiteral("select t.CTD, count(w.BillNo), round(coalesce(max(t.CwTranMoney), 0), 4), round(coalesce(sum(w.CwInMoney), 0), 4), "
                       "round(coalesce(sum(w.CwOutMoney), 0), 4), sum(case when cast(w.FdatMakeDate as date) "
                       "is distinct from cast(t.FdatMakeDate as date) then 1 else 0 end) "
                       "from CwTran t left join WasteBook w on w.BillNo = t.CTD group by t.CTD, t.fbitIscheck, t.FdatMakeDate "
                       "having (coalesce(t.fbitIscheck, 0) = 0 and count(w.BillNo) > 0) or (coalesce(t.fbitIscheck, 0) <> 0 "
                       "and (count(w.BillNo) <> 2 or abs(coalesce(sum(w.CwInMoney), 0) - coalesce(max(t.CwTranMoney), 0)) > {tol} "
                       "or abs(coalesce(sum(w.CwOutMoney), 0) - coalesce(max(t.CwTranMoney), 0)) > {tol} "
                       "or sum(case when cast(w.FdatMakeDate as date) is distinct from cast(t.FdatMakeDate as date) then 1 else 0 end) > 0)) "
                       "order by 1"),
        QString(), QStringLiteral("transfer %1: %2 money lines, amount %3, in %4, out %5, %6 lines on another day"));
    // A stock movement is dated on its bill's audit day, of every kind (a movement of a bill not
    // audited is stock-movement-of-line's finding).
    {
        const char *const kinds[][4] = {
            {"Kcgl_CalcKc", "RKD", "IWarehouseMaster", "RKD"},    {"Kcgl_CalcKc", "RIW", "REIWarehouseMaster", "RIW"},
            {"Kcgl_CalcKc", "LLD", "DrawMatMaster", "LLD"},       {"Kcgl_CalcKc", "PDD", "CheckBillMaster", "PDD"},
            {"Kcgl_CalcCPKc", "PKD", "ProductIWMaster", "PKD"},   {"Kcgl_CalcCPKc", "CKD", "OWarehouseMaster", "CKD"},
            {"Kcgl_CalcCPKc", "ROW", "ReOWarehouseMaster", "ROW"}, {"Kcgl_CalcCPKc", "BFD", "Kcgl_CpbfMaster", "BFD"},
            {"Kcgl_CalcCPKc", "CCP", "Kcgl_CpPDMaster", "CCP"}};
        QStringList parts;
        for (const auto &k : kinds)
            parts << QStringLiteral("select '%2 ' || k.fstrBillNo || '/' || cast(k.fintOrder as varchar) as k, {day:k.fdatDate} as moved, "
                                    "{day:m.fdatCheckDate} as audited from %1 k join %3 m on m.%4 = k.fstrBillNo "
                                    "where k.fstrBillType = '%2' and m.fdatCheckDate is not null "
                                    "and (k.fdatDate is null or {day:k.fdatDate} <> {day:m.fdatCheckDate})")
                         .arg(QLatin1String(k[0]), QLatin1String(k[1]), QLatin1String(k[2]), QLatin1String(k[3]));
        bothDays(QStringLiteral("stock-movement-day"), parts.join(QStringLiteral(" union all ")) + QStringLiteral(" order by 1"),
                 QStringLiteral("stock movement %1 dated %2, its bill audited on %3"));
    }
    // A balance's last days in and out are those of its key's movements that brought stock in and
    // took it out.
    bothDays(QStringLiteral("stock-balance-days"),
             QStringLiteral("select 'material ' || b.fstrProductID || ' size ' || b.fstrProductStyle || ' custom ' || b.fstrDefine "
                            "|| ' warehouse ' || b.fstrOhID, {day:b.fdatLastIn}, {day:mv.lastin}, {day:b.fdatLastOut}, {day:mv.lastout} "
                            "from Kcgl_StockBalance b left join (select fstrProductID as p, coalesce(fstrProductStyle, '') as s, "
                            "coalesce(fstrDefine, '') as d, coalesce(fstrOhID, '') as w, max(case when fdblSl > 0 then fdatDate end) as lastin, "
                            "max(case when fdblSl < 0 then fdatDate end) as lastout from Kcgl_CalcKc where fstrProductID is not null "
                            "group by 1, 2, 3, 4) mv on mv.p = b.fstrProductID and mv.s = b.fstrProductStyle and mv.d = b.fstrDefine "
                            "and mv.w = b.fstrOhID "
                            "where coalesce({day:b.fdatLastIn}, {day:'1900-01-01'}) <> coalesce({day:mv.lastin}, {day:'1900-01-01'}) "
                            "or coalesce({day:b.fdatLastOut}, {day:'1900-01-01'}) <> coalesce({day:mv.lastout}, {day:'1900-01-01'}) "
                            "union all select 'product ' || b.fstrProductID || ' size ' || b.fstrProductStyle || ' custom ' "
                            "|| b.fstrDefine || ' customer ' || b.fstrCustomerID, {day:b.fdatLastIn}, {day:mv.lastin}, null, null "
                            "from Kcgl_CPStockBalance b left join (select trim(coalesce(fstrCustomerID, '')) as c, trim(fstrProductID) as p, "
                            "coalesce(trim(fstrProductStyle), '') as s, coalesce(trim(fstrDefine), '') as d, "
                            "max(case when fdblSl > 0 then fdatDate end) as lastin from Kcgl_CalcCPKc "
                            "where trim(coalesce(fstrProductID, '')) <> '' group by 1, 2, 3, 4) mv on mv.c = b.fstrCustomerID "
                            "and mv.p = b.fstrProductID and mv.s = b.fstrProductStyle and mv.d = b.fstrDefine "
                            "where coalesce({day:b.fdatLastIn}, {day:'1900-01-01'}) <> coalesce({day:mv.lastin}, {day:'1900-01-01'}) "
                            "order by 1"),
             QStringLiteral("%1: last in %2 against its movements' %3, last out %4 against %5"));
    // What an audited purchase order line has still to receive: its count less what arrived (the
    // server keeps the count in fdbl5, the simple edition in fddbl5).
    const QString notArrived = QStringLiteral(
        "select d.SOD || '/' || cast(d.fintOrder as varchar), round(coalesce(d.fdblNotArriveQuantity, 0), 4), "
        "round(coalesce(d.%1, 0) - coalesce(d.fdblArriveQuantity, 0), 4) from StockOrderDetail d "
        "join StockOrderMaster m on m.SOD = d.SOD where %2 "
        "and abs(coalesce(d.fdblNotArriveQuantity, 0) - (coalesce(d.%1, 0) - coalesce(d.fdblArriveQuantity, 0))) > {tol} order by 1");
    add(QStringLiteral("not-arrived-on-purchase-order-line"), notArrived.arg(QStringLiteral("fdbl5"), kAudited),
        notArrived.arg(QStringLiteral("fddbl5"), kAudited),
        QStringLiteral("purchase order line %1: still to arrive %2, its count less what arrived %3"));
    // The quantity audited orders took of a quotation line, with what was closed of it by hand.
    add(QStringLiteral("ordered-on-quotation-line"),
        QStringLiteral("select b.BGJ || '/' || cast(b.fintorder as varchar), round(coalesce(b.fdbl1, 0), 4), "
                       "round(coalesce(o.q, 0) + coalesce(b.fdblwqclose, 0), 4) from BGJDetail b "
                       "left join (select d.fstr3 as q3, d.fdbl4 as q4, sum(d.fstrPrintQuantity) as q from OperationDetail d "
                       "join OperationMaster m on m.YWD = d.YWD where %1 group by d.fstr3, d.fdbl4) o "
                       "on o.q3 = b.BGJ and o.q4 = b.fintorder "
                       "where abs(coalesce(b.fdbl1, 0) - (coalesce(o.q, 0) + coalesce(b.fdblwqclose, 0))) > {tol} order by 1")
            .arg(kAudited),
        QString(), QStringLiteral("quotation line %1: ordered %2, audited orders give %3"));
    // The simple ticket's line cost is its paper, plates, printing and varnish, and the cost and
    // money of the ticket's processes of its part, as its save stores them.
    const QString ticketLineCost = QStringLiteral(
        "coalesce(p.fdblflty, 0) + coalesce(p.fdblzzty, 0) + coalesce(p.fdblygty, 0) + coalesce(p.fdblgyty, 0) "
        "+ (select coalesce(sum(coalesce(g.fdblCostMoney, 0) + coalesce(g.fdblMoney, 0)), 0) from WorkbillGx g "
        "where g.GZD = p.GZD and g.fstr3 = p.fstrBj)");
    add(QStringLiteral("simple-ticket-line-cost"), QString(),
        QStringLiteral("select p.GZD || '/' || cast(p.fintOrder as varchar), round(coalesce(p.fdblLSMoney, 0), 4), round(%1, 4) "
                       "from WorkbillProduct p where abs(coalesce(p.fdblLSMoney, 0) - (%1)) > {tol} order by 1")
            .arg(ticketLineCost),
        QStringLiteral("ticket line %1: cost %2, its paper, plates, printing, varnish and processes give %3"));
    // The stores the server keeps for its reports, each as the function that fills it works it
    // now: the money each bill moved on each account, the tickets' theory costs, the notes'
    // receipts and invoices, the sales bills' figures, the output by ticket and day and the days
    // and months those add up to, the common fees.
    add(QStringLiteral("stored-money-moved"),
        QStringLiteral("with s as (select BillNo as b, CwBankName as a, sum(fdblAmount) as v, min(cast(FdatMakeDate as date)) as d "
                       "from Cwgl_CashMoved group by 1, 2), w as (select BillNo as b, CwBankName as a, sum(fdblAmount) as v, "
                       "min(cast(FdatMakeDate as date)) as d from cwgl_money_moved() group by 1, 2) "
                       "select coalesce(s.b, w.b), coalesce(s.a, w.a), round(s.v, 4), round(w.v, 4), s.d, w.d from s "
                       "full join w on w.b = s.b and w.a = s.a where s.b is null or w.b is null or abs(s.v - w.v) > {tol} "
                       "or s.d is distinct from w.d order by 1, 2"),
        QString(), QStringLiteral("bill %1 account %2: money moved stored %3 on %5, its bills give %4 on %6"));
    add(QStringLiteral("stored-ticket-theory-costs"),
        QStringLiteral("with w as (select * from scgl_ticket_theory_costs_worked(array(select GZD from Scgl_TicketTheoryCost "
                       "union select GZD from WorkBillMaster))) "
                       "select coalesce(s.GZD, w.GZD), coalesce(s.fstrProductID, w.fstrProductID), "
                       "coalesce(s.fstrProductStyle, w.fstrProductStyle), round(s.fdblPrice, 4), round(w.fdblPrice, 4), "
                       "round(s.fdblItemPrice, 4), round(w.fdblItemPrice, 4) from Scgl_TicketTheoryCost s full join w on w.GZD = s.GZD "
                       "and w.fstrProductID = s.fstrProductID and w.fstrProductStyle = s.fstrProductStyle "
                       "where s.GZD is null or w.GZD is null or abs(coalesce(s.fdblPrice, 0) - coalesce(w.fdblPrice, 0)) > {tol} "
                       "or abs(coalesce(s.fdblItemPrice, 0) - coalesce(w.fdblItemPrice, 0)) > {tol} order by 1, 2, 3"),
        QString(), QStringLiteral("ticket %1 item %2 size '%3': theory price stored %4 against %5, item price %6 against %7"));
    add(QStringLiteral("stored-note-paid-figures"),
        QStringLiteral("with w as (select * from sale_note_paid_figures_worked(array(select CKD from Sale_NotePaidFigures "
                       "union select CKD from OWarehouseMaster))) "
                       "select coalesce(s.CKD, w.CKD), round(s.fdblReceipts, 4), round(w.fdblReceipts, 4), round(s.fdblInvoices, 4), "
                       "round(w.fdblInvoices, 4) from Sale_NotePaidFigures s full join w on w.CKD = s.CKD "
                       "where s.CKD is null or w.CKD is null or abs(coalesce(s.fdblReceipts, 0) - coalesce(w.fdblReceipts, 0)) > {tol} "
                       "or abs(coalesce(s.fdblInvoices, 0) - coalesce(w.fdblInvoices, 0)) > {tol} order by 1"),
        QString(), QStringLiteral("delivery note %1: receipts stored %2 against %3, invoices %4 against %5"));
    add(QStringLiteral("stored-bill-sales-figures"),
        QStringLiteral("with w as (select k.kind as fstrKind, f.* from (values ('SH'), ('FP')) k(kind) cross join lateral "
                       "sale_bill_sales_figures_worked(k.kind, array(select fstrBillNo from Sale_BillSalesFigures where fstrKind = k.kind "
                       "union select CKD from OWarehouseMaster union select SSD from SaleBillMaster)) f) "
                       "select coalesce(s.fstrKind, w.fstrKind), coalesce(s.fstrBillNo, w.fstrBillNo), round(s.fdblSales, 4), "
                       "round(w.fdblSales, 4), round(s.fdblPaid, 4), round(w.fdblPaid, 4), round(s.fdblInvoicePaid, 4), "
                       "round(w.fdblInvoicePaid, 4), round(s.fdblTheoryCost, 4), round(w.fdblTheoryCost, 4), "
                       "cast(s.fdatMakeDate as date), cast(w.fdatMakeDate as date) "
                       "from Sale_BillSalesFigures s full join w on w.fstrKind = s.fstrKind and w.fstrBillNo = s.fstrBillNo "
                       "where s.fstrBillNo is null or w.fstrBillNo is null or abs(s.fdblSales - w.fdblSales) > {tol} "
                       "or abs(s.fdblPaid - w.fdblPaid) > {tol} or abs(s.fdblInvoicePaid - w.fdblInvoicePaid) > {tol} "
                       "or abs(s.fdblTheoryCost - w.fdblTheoryCost) > {tol} "
                       "or cast(s.fdatMakeDate as date) is distinct from cast(w.fdatMakeDate as date) order by 1, 2"),
        QString(),
        QStringLiteral("sales bill %1 %2: sales stored %3 against %4, paid %5 against %6, invoice paid %7 against %8, "
                       "theory cost %9 against %10, day %11 against %12"));
    add(QStringLiteral("stored-output"),
        QStringLiteral(
            "with k as (select distinct fdatDay as d, GZD as g from Scgl_OutputTicketDay), "
            "w as (select * from scgl_output_ticket_days_worked(array(select d from k), array(select g from k))), "
            "t as (select fdatDay as d, GZD as g, coalesce(fstrWorkerID, '') as i, coalesce(fstrWorkerName, '') as n, "
            "sum(fdblWage) as wage, sum(fdblMerit) as merit from Scgl_OutputTicketDay group by 1, 2, 3, 4), "
            "tw as (select fdatDay as d, GZD as g, coalesce(fstrWorkerID, '') as i, coalesce(fstrWorkerName, '') as n, "
            "sum(fdblWage) as wage, sum(fdblMerit) as merit from w group by 1, 2, 3, 4), "
            "dy as (select fdatDay as d, coalesce(fstrWorkerID, '') as i, coalesce(fstrWorkerName, '') as n, sum(fdblWage) as wage, "
            "sum(fdblMerit) as merit from Scgl_OutputDay group by 1, 2, 3), "
            "dt as (select d, i, n, sum(wage) as wage, sum(merit) as merit from t group by 1, 2, 3), "
            "mo as (select fdatMonth as d, coalesce(fstrWorkerID, '') as i, coalesce(fstrWorkerName, '') as n, sum(fdblWage) as wage, "
            "sum(fdblMerit) as merit from Scgl_OutputMonth group by 1, 2, 3), "
            "md as (select date_trunc('month', d) as d, i, n, sum(wage) as wage, sum(merit) as merit from dy group by 1, 2, 3) "
            "select 'ticket ' || coalesce(t.g, tw.g), cast(coalesce(t.d, tw.d) as date), coalesce(t.i, tw.i) || ' ' || coalesce(t.n, tw.n), "
            "round(t.wage, 4), round(tw.wage, 4), round(t.merit, 4), round(tw.merit, 4) from t full join tw on tw.d = t.d "
            "and tw.g = t.g and tw.i = t.i and tw.n = t.n where t.d is null or tw.d is null or abs(t.wage - tw.wage) > {tol} "
            "or abs(t.merit - tw.merit) > {tol} "
            "union all select 'day', cast(coalesce(dy.d, dt.d) as date), coalesce(dy.i, dt.i) || ' ' || coalesce(dy.n, dt.n), "
            "round(dy.wage, 4), round(dt.wage, 4), round(dy.merit, 4), round(dt.merit, 4) from dy full join dt on dt.d = dy.d "
            "and dt.i = dy.i and dt.n = dy.n where dy.d is null or dt.d is null or abs(dy.wage - dt.wage) > {tol} "
            "or abs(dy.merit - dt.merit) > {tol} "
            "union all select 'month', cast(coalesce(mo.d, md.d) as date), coalesce(mo.i, md.i) || ' ' || coalesce(mo.n, md.n), "
            "round(mo.wage, 4), round(md.wage, 4), round(mo.merit, 4), round(md.merit, 4) from mo full join md on md.d = mo.d "
            "and md.i = mo.i and md.n = mo.n where mo.d is null or md.d is null or abs(mo.wage - md.wage) > {tol} "
            "or abs(mo.merit - md.merit) > {tol} order by 1, 2, 3"),
        QString(), QStringLiteral("output of %1 on %2 worker %3: wage stored %4 against %5, merit %6 against %7"));
    add(QStringLiteral("stored-common-fees"),
        QStringLiteral("with s as (select DJH as b, coalesce(FstrFeeName, '') as f, cast(fdatMakeDate as date) as d, sum(FDBLMONEY) as v "
                       "from Cwgl_CommonFeeBills group by 1, 2, 3), "
                       "w as (select DJH as b, coalesce(FstrFeeName, '') as f, cast(fdatmakedate as date) as d, sum(FDBLMONEY) as v "
                       "from cwgl_common_fee_bills_worked('1900-01-01', cast(:asof as timestamp)) group by 1, 2, 3) "
                       "select coalesce(s.b, w.b), coalesce(s.f, w.f), coalesce(s.d, w.d), round(s.v, 4), round(w.v, 4) from s "
                       "full join w on w.b = s.b and w.f = s.f and w.d = s.d "
                       "where s.b is null or w.b is null or abs(s.v - w.v) > {tol} order by 1, 2, 3"),
        QString(), QStringLiteral("fee bill %1 %2 on %3: stored %4, its bills give %5"));
    // A bill of exchange a receipt or a payment took in is held at its money line's amount and
    // due day.
    add(QStringLiteral("held-bill-of-exchange"),
        QStringLiteral("select c.BillNo, trim(c.CwNo), round(coalesce(c.CwNoMoney, 0), 4), round(coalesce(c.Fdbl1, 0), 4), round(w.money, 4), "
                       "cast(c.fdatDq as date), cast(w.dq as date) from CwBalanceDetail c "
                       "join (select x.BillNo as b, trim(x.CwNo) as no, trim(x.CwBankName) as bank, "
                       "sum(case when exists (select 1 from SaleSettleMaster s where s.SKD = x.BillNo) then coalesce(x.CwInMoney, 0) "
                       "else coalesce(x.CwOutMoney, 0) end) as money, max(x.fdatDq) as dq from WasteBook x group by 1, 2, 3) w "
                       "on w.b = c.BillNo and w.no = trim(c.CwNo) and w.bank = trim(c.CwBankName) "
                       "where abs(coalesce(c.CwNoMoney, 0) - w.money) > {tol} or abs(coalesce(c.Fdbl1, 0) - w.money) > {tol} "
                       "or cast(c.fdatDq as date) is distinct from cast(w.dq as date) order by 1, 2"),
        QString(),
        QStringLiteral("bill of exchange %2 of %1: amount %3, held %4, its money line %5; due %6 against %7"));
    // A ticket's stored figures carry the day it was audited.
    add(QStringLiteral("ticket-figures-day"),
        QStringLiteral("select f.GZD, cast(f.fdatFinished as date), cast(w.fdatCheckDate as date) from Cwgl_TicketFigures f "
                       "join WorkBillMaster w on w.GZD = f.GZD "
                       "where cast(f.fdatFinished as date) is distinct from "
                       "case when coalesce(w.fbitIsCheck, 0) <> 0 then cast(w.fdatCheckDate as date) end order by 1"),
        QString(), QStringLiteral("ticket %1: stored as finished on %2, audited on %3"));
    // A payable posting is dated as the bill it posts (its amount is payable-from-bills' to judge).
    add(QStringLiteral("stored-payable-posting-days"),
        QStringLiteral("select s.fstrKey, s.fstrBasis, cast(s.fdatMakeDate as date), w.d from Cwgl_YfkPosting s "
                       "join (select x.basis as b, r.fstrBillNo as k, min(cast(r.fdatMakeDate as date)) as d, "
                       "max(cast(r.fdatMakeDate as date)) as d2 from (values ('采购入库'), ('采购发票')) x(basis) "
                       "cross join lateral cwgl_yfk_rows(x.basis) r where r.fstrBillNo is not null group by 1, 2) w "
                       "on w.b = s.fstrBasis and w.k = s.fstrKey "
                       "where (s.fdatMakeDate is null and w.d is not null) or (s.fdatMakeDate is not null and w.d is null) "
                       "or cast(s.fdatMakeDate as date) not between w.d and w.d2 order by 1, 2"),
        QString(), QStringLiteral("payable posting of %1 on the %2 basis dated %3, its bill %4"));
    // The open amounts kept twice: a receipt's two (fdblwqJE1, fdblwqJE2) move together from its
    // amount at the audit, and a delivery note keeps its amount at the audit in fdblwq3 (what is
    // open is fdblwq2 + fdblwq3 less the amount). The simple edition keeps no open amounts of notes.
    const QString twins = QStringLiteral(
        "select 'receipt ' || m.RKD, round(coalesce(m.fdblwqJE1, 0), 4), round(coalesce(m.fdblwqJE2, 0), 4) from IWarehouseMaster m "
        "where %1 and abs(coalesce(m.fdblwqJE1, 0) - coalesce(m.fdblwqJE2, 0)) > {tol}").arg(kAudited);
    add(QStringLiteral("open-amount-twins"),
        twins + QStringLiteral(" union all select 'delivery note ' || m.CKD, round(coalesce(m.fdblwq3, 0), 4), "
                               "round(coalesce(m.fdblBillMoney, 0), 4) from OWarehouseMaster m where %1 "
                               "and abs(coalesce(m.fdblwq3, 0) - coalesce(m.fdblBillMoney, 0)) > {tol} order by 1")
                    .arg(kAudited),
        twins + QStringLiteral(" order by 1"), QStringLiteral("%1: open amount kept %2 against %3"));
    // Once the openings are posted, what is still to invoice of a partner's opening is its amount
    // less the opening lines of the audited invoices (a customer's "QCQP", a supplier's "QCCP").
    add(QStringLiteral("opening-still-to-invoice"),
        QStringLiteral("select 'customer ' || trim(c.fstrCustomerID), round(coalesce(c.fdblbalancesys, 0), 4), "
                       "round(coalesce(c.fdblQmykp, 0) - coalesce(s.v, 0), 4) from CustomerINIT c "
                       "left join (select trim(m.fstrCustomerID) as k, sum(coalesce(d.fdblProductMoney, 0)) as v from SaleBillDetail d "
                       "join SaleBillMaster m on m.SSD = d.SSD where %1 and trim(coalesce(d.fstrSrcId, '')) = 'QCQP' group by 1) s "
                       "on s.k = trim(c.fstrCustomerID) where exists (select 1 from AccountPeriod a where coalesce(a.fbitIsYSK, 0) <> 0) "
                       "and abs(coalesce(c.fdblbalancesys, 0) - (coalesce(c.fdblQmykp, 0) - coalesce(s.v, 0))) > {tol} "
                       "union all select 'supplier ' || trim(c.fstrSupplyID), round(coalesce(c.fdblbalancesys, 0), 4), "
                       "round(coalesce(c.fdblQmykp, 0) - coalesce(s.v, 0), 4) from SupplyINIT c "
                       "left join (select trim(m.fstrSupplyID) as k, sum(coalesce(d.fdblProductMoney, 0)) as v from Cggl_CgglFareDetail d "
                       "join Cggl_CgglFareMaster m on m.CFD = d.CFD where %1 and upper(trim(coalesce(d.fstr1, ''))) = 'QCCP' group by 1) s "
                       "on s.k = trim(c.fstrSupplyID) where exists (select 1 from AccountPeriod a where coalesce(a.fbitIsYFK, 0) <> 0) "
                       "and abs(coalesce(c.fdblbalancesys, 0) - (coalesce(c.fdblQmykp, 0) - coalesce(s.v, 0))) > {tol} order by 1")
            .arg(kAudited),
        QString(), QStringLiteral("%1: opening still to invoice %2, its opening less the audited invoices' opening lines %3"));
    // Once the openings are posted, what is left of a customer's opening on each basis is the
    // opening (the delivery-note basis holds what is still to invoice too) less what audited
    // receipts wrote off it (a "期初预付" line gives back), moved by the logged hand changes (a
    // prepayment is held below nothing).
    add(QStringLiteral("opening-receivable-left"),
        QStringLiteral(
            "with w as (select trim(m.fstrCustomerID) as c, trim(m.fstrBasis) as b, sum(case when trim(d.fstr4) = '期初应收' "
            "then coalesce(d.fdblSkMoney, 0) else -coalesce(d.fdblSkMoney, 0) end) as v from SaleSettleDetail d "
            "join SaleSettleMaster m on m.SKD = d.SKD where %1 and trim(d.fstr4) in ('期初应收', '期初预付') group by 1, 2), "
            "g as (select trim(fstrPartyID) as c, trim(fstrBasis) as b, sum(case when trim(fstrSourceType) = '期初预付' "
            "then coalesce(fdblOld, 0) - coalesce(fdblNew, 0) else coalesce(fdblNew, 0) - coalesce(fdblOld, 0) end) as v "
            "from Cwgl_AlterWqLog where fstrSide = '应收' and trim(fstrSourceType) in ('期初应收', '期初预付') group by 1, 2), "
            "p as (select x.b from (values ('送货单'), ('销售发票')) x(b)), "
            "o as (select trim(i.fstrCustomerID) as c, p.b, case when p.b = '送货单' then coalesce(i.fdblbalancewai, 0) "
            "else coalesce(i.Fdbl1, 0) end as kept, coalesce(i.fdblQmsl, 0) + case when p.b = '送货单' then coalesce(i.fdblQmykp, 0) "
            "else 0 end - coalesce(w.v, 0) + coalesce(g.v, 0) as worked from CustomerINIT i cross join p "
            "left join w on w.c = trim(i.fstrCustomerID) and w.b = p.b left join g on g.c = trim(i.fstrCustomerID) and g.b = p.b) "
            "select c, b, round(kept, 2), round(worked, 2) from o "
            "where exists (select 1 from AccountPeriod a where coalesce(a.fbitIsYSK, 0) <> 0) and abs(kept - worked) > {tol} "
            "order by 1, 2")
            .arg(kAudited),
        QString(), QStringLiteral("customer %1 on the %2 basis: opening left %3, its opening, write-offs and hand changes give %4"));
    // A receipt's movement carries its line's price (an issue's and a return's price is that of
    // the money they took, judged through that money by stock-movement-of-line and count-money).
    addBoth(QStringLiteral("stock-movement-price"),
            QStringLiteral("select 'RKD ' || k.fstrBillNo || '/' || cast(k.fintOrder as varchar), round(coalesce(k.fdblPrice, 0), 6), "
                           "round(coalesce(d.fdblProductPrice, 0), 6) from Kcgl_CalcKc k join IWarehouseDetail d on d.RKD = k.fstrBillNo "
                           "and d.fintOrder = k.fintOrder where k.fstrBillType = 'RKD' "
                           "and abs(coalesce(k.fdblPrice, 0) - coalesce(d.fdblProductPrice, 0)) > 0.000001 order by 1"),
            QStringLiteral("stock movement %1 at the price %2, its receipt line's %3"));
    // An issue takes its material out on the basis the stock holds it at: a receipt brings in its
    // line's money without tax, so an issue priced at a receipt's price with tax (where that
    // differs from the receipt's own basis, and no movement brought the material in at that
    // price) takes out more than came in. The issue's movement carries the price it was taken at.
    // Only a receipt that came in before the issue can have priced it: an issue of a material not
    // yet received is priced at its purchase price, which a later receipt may well repeat (one
    // audited after such a receipt takes the stock's cost at its audit, and carries that price).
    addBoth(QStringLiteral("issue-cost-basis"),
            QStringLiteral("select distinct 'LLD ' || k.fstrBillNo || '/' || cast(k.fintOrder as varchar), trim(k.fstrProductID), "
                           "round(k.fdblPrice, 6), r.RKD, round((coalesce(r.fdblProductMoney, 0) - coalesce(r.fdblslRMBMoney, 0)) "
                           "/ r.fdbl4, 6) from Kcgl_CalcKc k join IWarehouseDetail r on trim(r.fstrProductID) = trim(k.fstrProductID) "
                           "where k.fstrBillType = 'LLD' and k.fdblSl < 0 and coalesce(r.fdbl4, 0) > 0 "
                           "and coalesce(r.fdblslRMBMoney, 0) > 0.005 and abs(k.fdblPrice - r.fdblProductPrice) < 0.0000005 "
                           "and abs(k.fdblPrice - (coalesce(r.fdblProductMoney, 0) - coalesce(r.fdblslRMBMoney, 0)) / r.fdbl4) > 0.000001 "
                           "and not exists (select 1 from Kcgl_CalcKc x where x.fstrProductID = k.fstrProductID and x.fdblSl > 0 "
                           "and abs(x.fdblMoney / x.fdblSl - k.fdblPrice) < 0.000001) "
                           "and exists (select 1 from Kcgl_CalcKc rk where rk.fstrBillType = 'RKD' and rk.fstrBillNo = r.RKD "
                           "and rk.fdblSl > 0 and rk.fintID < k.fintID) order by 1, 4"),
            QStringLiteral("issue %1 of material %2 was taken out at %3 a unit, receipt %4's price with tax; it came in at %5"));
    return rules;
}

} // namespace

const std::vector<LedgerRule> &ledgerRules()
{
    static const std::vector<LedgerRule> rules = makeRules();
    return rules;
}

QStringList checkLedgerInvariants(db::Connection &con, const QStringList &only)
{
    QStringList out;
    const bool pg = con.dialect() == db::Dialect::PostgreSQL;
    // A day after every bill: the reports then read the whole books.
    const QString asof = QDate::currentDate().addYears(5).toString(Qt::ISODate);
    for (const LedgerRule &rule : ledgerRules()) {
        if (!only.isEmpty() && !only.contains(rule.name))
            continue;
        QString sql = pg ? rule.postgres : rule.sqlite;
        if (sql.isEmpty())
            continue;
        sql.replace(QLatin1String("{tol}"), QString::number(kLedgerTolerance));
        QVariantMap params;
        if (sql.contains(QLatin1String(":asof")))
            params.insert(QStringLiteral("asof"), asof);
        try {
            auto r = con.exec(sql, params);
            while (r.next()) {
                // %N is column N; the highest first, so %1 never eats the start of %10.
                QString line = rule.line;
                for (int i = r.columnCount(); i >= 1; --i) {
                    const QVariant v = r.value(i - 1);
                    QString text = v.isNull() ? QStringLiteral("-") : v.toString();
                    if (v.typeId() == QMetaType::Double)
                        text = QString::number(v.toDouble(), 'f', 2);
                    line.replace(QLatin1Char('%') + QString::number(i), text);
                }
                out << QStringLiteral("[%1] %2").arg(rule.name, line);
            }
        } catch (const std::exception &e) {
            out << QStringLiteral("[%1] the check could not run: %2").arg(rule.name, QString::fromUtf8(e.what()));
        }
    }
    return out;
}

QStringList LedgerFindings::advance(const QStringList &now, const QStringList &only)
{
    // The figures are printed with two decimals; bill numbers, keys and counts of rows are not
    // figures of the disagreement (the rows a follow-up side counts move with the bills).
    static const QRegularExpression figure(QStringLiteral("-?\\d+\\.\\d+|\\d+ rows"));
    QStringList added;
    QHash<QString, QList<double>> held;
    if (!only.isEmpty())
        for (auto it = m_held.cbegin(); it != m_held.cend(); ++it)
            if (!only.contains(it.key().mid(1, it.key().indexOf(u']') - 1)))
                held.insert(it.key(), it.value());
    for (const QString &f : now) {
        QString subject = f;
        QList<double> gaps;
        double first = 0;
        bool any = false;
        auto it = figure.globalMatch(f);
        while (it.hasNext()) {
            const QString text = it.next().captured(0);
            if (text.endsWith(QLatin1String("rows")))
                continue;
            const double v = text.toDouble();
            if (any)
                gaps << v - first;
            else
                first = v;
            any = true;
        }
        subject.replace(figure, QStringLiteral("#"));
        const auto old = m_held.constFind(subject);
        bool same = old != m_held.constEnd() && old->size() == gaps.size();
        for (qsizetype i = 0; same && i < gaps.size(); ++i)
            same = std::abs(gaps[i] - (*old)[i]) <= kLedgerTolerance * 2;
        if (!same)
            added << f;
        held.insert(subject, gaps);
    }
    m_held = held;
    return added;
}

} // namespace testsupport
