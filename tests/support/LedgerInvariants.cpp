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

// A stored figure against the figure its audited follow-ups give, per key: both sides answer
// rows (k, q, b), the key, the figure and the bill the row comes from; a key on one side only
// counts 0 on the other. The row: key, stored, from the bills, first and last bill behind the
// stored side, first and last follow-up, the number of follow-up rows.
QString compare(const QString &stored, const QString &fromBills)
{
    return QStringLiteral("select k, round(sum(s), 4), round(sum(f), 4), min(sb), max(fb), count(fb) from ("
                          "select x.k as k, coalesce(x.q, 0) as s, 0 as f, x.b as sb, cast(null as varchar) as fb from (%1) x "
                          "union all select y.k, 0, coalesce(y.q, 0), cast(null as varchar), y.b from (%2) y) u "
                          "group by k having abs(sum(s) - sum(f)) > {tol} order by k")
        .arg(stored, fromBills);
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
        "where abs(coalesce(b.fdblSl, 0) - coalesce(mv.sl, 0)) > {tol} or abs(coalesce(b.fdblJs, 0) - coalesce(mv.js, 0)) > {tol} "
        "or abs(coalesce(b.fdblMoney, 0) - coalesce(mv.mo, 0)) > {tol} or coalesce(b.fintRows, 0) <> coalesce(mv.n, 0) "
        "order by 1, 2, 3, 4");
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
         "trim(coalesce(d.fstr4, '')) = '送货单'", "OWarehouseMaster", "CKD"},
        {"money-receipt-over-invoice", "SaleSettleMaster", "SKD", "SaleSettleDetail", "d.fstrSrcId",
         "trim(coalesce(d.fstr4, '')) = '销售发票'", "SaleBillMaster", "SSD"},
        {"payment-over-purchase-invoice", "StockSettleMaster", "FKD", "StockSettleDetail", "d.fstrSrcId",
         "trim(coalesce(d.fstr4, '')) = '采购发票'", "Cggl_CgglFareMaster", "CFD"},
        {"payment-over-receipt", "StockSettleMaster", "FKD", "StockSettleDetail", "d.fstrSrcId",
         "trim(coalesce(d.fstr4, '')) in ('采购入库', '发外入库')", "IWarehouseMaster", "RKD"},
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

    // ---- Written-back figures: each equals the sum over the audited follow-ups naming it. A
    // hand close ("调整") never changes them (it only leaves the open-task lists).
    const QString lineKey = QStringLiteral("trim(%1) || '/' || trim(cast(%2 as text))");
    auto key = [&](const char *bill, const char *order) { return lineKey.arg(QLatin1String(bill), QLatin1String(order)); };
    // The simple edition keeps no invoiced quantity on a delivery line.
    add(QStringLiteral("invoiced-on-delivery-line"),
            compare(QStringLiteral("select %1 as k, fstrobligate1 as q, CKD as b from OWarehouseDetail").arg(key("CKD", "fintOrder")),
                    QStringLiteral("select %1 as k, d.fdblProductQuantity as q, d.SSD as b from SaleBillDetail d "
                                   "join SaleBillMaster m on m.SSD = d.SSD where %2 and trim(coalesce(d.fstrSrcId, '')) <> ''")
                        .arg(key("d.fstrSrcId", "d.fstrSrcOrder"), kAudited)),
            QString(), compareLine(QStringLiteral("invoiced quantity of delivery line")));
    // Nor a returned quantity.
    add(QStringLiteral("returned-on-delivery-line"),
            compare(QStringLiteral("select %1 as k, Fdblwidth as q, CKD as b from OWarehouseDetail").arg(key("CKD", "fintOrder")),
                    QStringLiteral("select %1 as k, d.fdblProductQuantity as q, d.ROW as b from ReOWarehouseDetail d "
                                   "join ReOWarehouseMaster m on m.ROW = d.ROW where %2 and trim(coalesce(d.fstrSrcId, '')) <> ''")
                        .arg(key("d.fstrSrcId", "d.fstrSrcIdOrder"), kAudited)),
            QString(), compareLine(QStringLiteral("returned quantity of delivery line")));
    addBoth(QStringLiteral("delivered-on-order-line"),
            compare(QStringLiteral("select %1 as k, fdblsendSl as q, YWD as b from OperationDetail").arg(key("YWD", "fintOrder")),
                    QStringLiteral("select %1 as k, d.fdblProductQuantity as q, d.CKD as b from OWarehouseDetail d "
                                   "join OWarehouseMaster m on m.CKD = d.CKD where %2 and trim(coalesce(d.fstrDdId, '')) <> ''")
                        .arg(key("d.fstrDdId", "d.FstrDdOrder"), kAudited)),
            compareLine(QStringLiteral("delivered quantity of sales order line")));
    // The simple edition keeps no ticketed quantity on an order line.
    add(QStringLiteral("ticketed-on-order-line"),
            compare(QStringLiteral("select %1 as k, fdblxs2 as q, YWD as b from OperationDetail").arg(key("YWD", "fintOrder")),
                    QStringLiteral("select %1 as k, d.fdblProductQuantity as q, d.GZD as b from WorkbillProduct d "
                                   "join WorkBillMaster m on m.GZD = d.GZD where %2 and trim(coalesce(d.fstrYWD, '')) <> ''")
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
    for (const auto &[name, stored, moved, what] :
         {std::tuple{"delivered-on-ticket", "Fdbl3", "fdblProductQuantity", "delivered quantity of ticket, item and size (or order line)"},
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
                compare(QStringLiteral("select %1 as k, %2 as q, RKD as b from IWarehouseDetail").arg(key("RKD", "fintOrder"), QLatin1String(stored)),
                        QStringLiteral("select %1 as k, %2 as q, d.CFD as b from Cggl_CgglFareDetail d "
                                       "join Cggl_CgglFareMaster m on m.CFD = d.CFD where %3 and trim(coalesce(d.fstrSrcId, '')) <> '' "
                                       "and exists (select 1 from IWarehouseMaster r where r.RKD = trim(d.fstrSrcId))")
                            .arg(key("d.fstrSrcId", "d.fstrSrcOrder"), QLatin1String(moved), kAudited)),
                QString(), compareLine(QLatin1String(what)));
    }
    addBoth(QStringLiteral("returned-on-receipt-line"),
            compare(QStringLiteral("select %1 as k, fdblxs2 as q, RKD as b from IWarehouseDetail").arg(key("RKD", "fintOrder")),
                    QStringLiteral("select %1 as k, d.fdblProductQuantity as q, d.RIW as b from REIWarehouseDetail d "
                                   "join REIWarehouseMaster m on m.RIW = d.RIW where %2 and trim(coalesce(d.fstrSrcId, '')) <> ''")
                        .arg(key("d.fstrSrcId", "d.fstrSrcIdOrder"), kAudited)),
            compareLine(QStringLiteral("returned quantity of receipt line")));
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
                                            "q.Fdblqty as q, q.wwd as b from WorkerQty q "
                                            "where exists (select 1 from WorkBillMaster w where w.GZD = trim(q.FstrTeamID))");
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
