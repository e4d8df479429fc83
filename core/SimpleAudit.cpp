#include "core/SimpleAudit.h"
#include "core/MoneyLineRules.h"
#include "core/SimpleStockValue.h"
#include "core/StockLines.h"
#include "core/CommonSql.h"
#include "core/TextUtils.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Dialect.h"
#include "platform/data/Field.h"
#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <vector>

namespace simpleaudit {

namespace {

QVariantMap billOnly(const BillAuditRequest &r)
{
    return {{QStringLiteral("no"), r.billNo}};
}

QDateTime checkDay(const BillAuditRequest &r)
{
    return QDateTime(r.checkDate, QTime(0, 0));
}

// The day before the bill's making date: the date of the opening rows its audit adds.
QVariant dayBeforeMaking(db::Connection &con, const QString &masterTable, const QString &key, const QString &billNo)
{
    auto made = con.exec(QStringLiteral("select fdatMakeDate from %1 where %2 = :no").arg(masterTable, key),
                         {{QStringLiteral("no"), billNo}});
    if (made.next() && !made.isNull(0))
        return QDateTime(db::Field::parseDateTime(made.value(0)).date().addDays(-1), QTime(0, 0));
    return QVariant();
}

// The item code a clerk picked on an audited receipt or note line for a printed item its job
// ticket only had typed by name is written back to that ticket line, with the size picked: the
// received and delivered quantities kept by item code then find it. Only a line still without a
// code takes one: the line the bill line names (lineColumn, when it names one), else the ticket's
// first line without a code of the same name. ticketColumn holds the ticket number.
void writeBackItemCodes(db::Connection &con, const BillAuditRequest &request, const QString &detailTable, const QString &key,
                        const QString &ticketColumn, const QString &lineColumn)
{
    const QString names =
        QStringLiteral("from %1 d where d.%2 = :no and trim(coalesce(d.%3, '')) = WorkbillProduct.GZD "
                       "and trim(coalesce(d.fstrProductID, '')) <> '' and (%4(WorkbillProduct.fintOrder = (select min(p.fintOrder) "
                       "from WorkbillProduct p where p.GZD = WorkbillProduct.GZD and trim(coalesce(p.fstrProductID, '')) = '' "
                       "and trim(p.fstrProductName) = trim(d.fstrProductName))))")
            .arg(detailTable, key, ticketColumn,
                 lineColumn.isEmpty()
                     ? QString()
                     : QStringLiteral("cast(WorkbillProduct.fintOrder as text) = trim(coalesce(d.%1, '')) or (trim(coalesce(d.%1, '')) = '' and ")
                           .arg(lineColumn));
    const QString closing = lineColumn.isEmpty() ? QString() : QStringLiteral(")");
    con.execute(QStringLiteral("update WorkbillProduct set fstrProductID = (select trim(d.fstrProductID) %1%2 order by d.fintOrder limit 1), "
                               "fstrProductStyle = (select d.fstrProductStyle %1%2 order by d.fintOrder limit 1) "
                               "where trim(coalesce(fstrProductID, '')) = '' and GZD in (select trim(x.%3) from %4 x where x.%5 = :no) "
                               "and exists (select 1 %1%2)")
                    .arg(names, closing, ticketColumn, detailTable, key),
                billOnly(request));
}

// ---- CKD: delivery note

void deliveryEffects(db::Connection &con, const BillAuditRequest &request, bool audit)
{
    const QVariantMap no = billOnly(request);
    if (audit) {
        // A finished-goods opening row for each item of the customer that has none yet, dated the
        // day before the note, its batch the customer's name.
        con.execute(QStringLiteral(
                        "insert into CpStockInit (fstrproductstyle, fdatPdDate, fstrProductID, fstrProductunit, "
                        "fstrproductname, fstrCustomerid, fstrbatch, Fdblqcsl) "
                        "select coalesce(d.fstrProductStyle, ''), :d, d.fstrProductID, max(d.fstrproductUnit), "
                        "max(d.fstrProductName), m.fstrCustomerID, max(m.fstrCustomerName), 0 "
                        "from OWarehouseDetail d join OWarehouseMaster m on m.CKD = d.CKD "
                        "where d.CKD = :no and trim(coalesce(d.fstrProductID, '')) <> '' "
                        "and trim(coalesce(m.fstrCustomerID, '')) <> '' and not exists (select 1 from CpStockInit s "
                        "where s.fstrProductID = d.fstrProductID and coalesce(s.fstrproductstyle, '') = coalesce(d.fstrProductStyle, '') "
                        "and s.fstrCustomerid = m.fstrCustomerID) "
                        "group by d.fstrProductID, coalesce(d.fstrProductStyle, ''), m.fstrCustomerID"),
                    {{QStringLiteral("no"), request.billNo},
                     {QStringLiteral("d"), dayBeforeMaking(con, QStringLiteral("OWarehouseMaster"), QStringLiteral("CKD"), request.billNo)}});
        // What leaves the store: the delivered and the given-away pieces, out of the customer's stock.
        con.execute(QStringLiteral(
                        "insert into Kcgl_CalcCPKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, "
                        "fstrProductStyle, fstrDefine, fstrCustomerID, fstrOhID, fdblSl, fdblMoney) "
                        "select 'CKD', :no, d.fintOrder, :d, trim(d.fstrProductID), coalesce(trim(d.fstrProductStyle), ''), "
                        "coalesce(trim(d.fstr4), ''), trim(coalesce(m.fstrCustomerID, '')), coalesce(trim(d.fstrWarehouseID), ''), "
                        "-(coalesce(d.fdblProductQuantity, 0) + coalesce(d.fstrobligate2, 0)), "
                        "-(coalesce(d.Fdbl1, 0) - coalesce(d.fdbl3, 0)) "
                        "from OWarehouseDetail d join OWarehouseMaster m on m.CKD = d.CKD "
                        "where d.CKD = :no and trim(coalesce(d.fstrProductID, '')) <> '' order by d.fintOrder"),
                    {{QStringLiteral("no"), request.billNo}, {QStringLiteral("d"), checkDay(request)}});
    } else {
        con.execute(QStringLiteral("delete from Kcgl_CalcCPKc where fstrBillType = 'CKD' and fstrBillNo = :no"), no);
    }
    if (audit)
        writeBackItemCodes(con, request, QStringLiteral("OWarehouseDetail"), QStringLiteral("CKD"), QStringLiteral("FstrSrcId"),
                           QString());
    // The ticket's lowest line of each item and size a note line names takes the quantities.
    const QString sign = audit ? QStringLiteral("+") : QStringLiteral("-");
    const QString named = QStringLiteral(
        "from OWarehouseDetail d where d.CKD = :no and trim(coalesce(d.FstrSrcId, '')) <> '' "
        "and trim(d.FstrSrcId) = WorkbillProduct.GZD and trim(d.fstrProductID) = trim(WorkbillProduct.fstrProductID) "
        "and coalesce(trim(d.fstrProductStyle), '') = coalesce(trim(WorkbillProduct.fstrProductStyle), '')");
    con.execute(QStringLiteral("update WorkbillProduct set "
                               "Fdbl3 = coalesce(Fdbl3, 0) %1 (select coalesce(sum(coalesce(d.fdblProductQuantity, 0)), 0) %2), "
                               "Fdbl7 = coalesce(Fdbl7, 0) %1 (select coalesce(sum(coalesce(d.fstrobligate2, 0)), 0) %2) "
                               "where GZD in (select trim(d.FstrSrcId) from OWarehouseDetail d where d.CKD = :no) "
                               "and exists (select 1 %2) and fintOrder = (select min(p.fintOrder) from WorkbillProduct p "
                               "where p.GZD = WorkbillProduct.GZD and trim(p.fstrProductID) = trim(WorkbillProduct.fstrProductID) "
                               "and coalesce(trim(p.fstrProductStyle), '') = coalesce(trim(WorkbillProduct.fstrProductStyle), ''))")
                    .arg(sign, named),
                no);
}

// ---- SOD: purchase order

void purchaseOrderEffects(db::Connection &con, const BillAuditRequest &request, bool audit)
{
    // The job-ticket materials an audited order takes are marked dealt with, so the needs picker
    // no longer offers them; un-auditing offers them again unless another audited order has them.
    con.execute(QStringLiteral("update WorkBillDetail set fbitShow = :mark where GZD in (select o.FstrsrcID from StockOrderDetail o "
                               "where o.SOD = :no) and exists (select 1 from StockOrderDetail o "
                               "where o.SOD = :no and o.FstrsrcID = WorkBillDetail.GZD and trim(o.fstrProductID) = "
                               "trim(WorkBillDetail.fstrProductID))%1")
                    .arg(audit ? QString()
                               : QStringLiteral(" and not exists (select 1 from StockOrderDetail o2 join StockOrderMaster m2 "
                                                "on m2.SOD = o2.SOD where o2.SOD <> :no and coalesce(m2.fbitIsCheck, 0) <> 0 "
                                                "and o2.FstrsrcID = WorkBillDetail.GZD and trim(o2.fstrProductID) = "
                                                "trim(WorkBillDetail.fstrProductID))")),
                {{QStringLiteral("no"), request.billNo}, {QStringLiteral("mark"), audit ? db::dialect::trueFlag(con.dialect()) : 0}});
    // The simple ticket keeps its material on the ticket line: the ticket-material picker offers
    // a line until an audited order takes its material, by the same rule.
    con.execute(QStringLiteral("update WorkbillProduct set fbitshow = :mark where GZD in (select o.FstrsrcID from StockOrderDetail o "
                               "where o.SOD = :no) and exists (select 1 from StockOrderDetail o "
                               "where o.SOD = :no and o.FstrsrcID = WorkbillProduct.GZD and trim(o.fstrProductID) = "
                               "trim(WorkbillProduct.FstrMatId))%1")
                    .arg(audit ? QString()
                               : QStringLiteral(" and not exists (select 1 from StockOrderDetail o2 join StockOrderMaster m2 "
                                                "on m2.SOD = o2.SOD where o2.SOD <> :no and coalesce(m2.fbitIsCheck, 0) <> 0 "
                                                "and o2.FstrsrcID = WorkbillProduct.GZD and trim(o2.fstrProductID) = "
                                                "trim(WorkbillProduct.FstrMatId))")),
                {{QStringLiteral("no"), request.billNo}, {QStringLiteral("mark"), audit ? db::dialect::trueFlag(con.dialect()) : 0}});
    // A process row that names the material (an outsourced step's film or foil) is dealt with by
    // the same order, as the full edition's needs list marks it.
    con.execute(QStringLiteral("update WorkbillGx set fbitShow = :mark where GZD in (select o.FstrsrcID from StockOrderDetail o "
                               "where o.SOD = :no) and exists (select 1 from StockOrderDetail o "
                               "where o.SOD = :no and o.FstrsrcID = WorkbillGx.GZD and trim(o.fstrProductID) = "
                               "trim(WorkbillGx.fstrProductId))%1")
                    .arg(audit ? QString()
                               : QStringLiteral(" and not exists (select 1 from StockOrderDetail o2 join StockOrderMaster m2 "
                                                "on m2.SOD = o2.SOD where o2.SOD <> :no and coalesce(m2.fbitIsCheck, 0) <> 0 "
                                                "and o2.FstrsrcID = WorkbillGx.GZD and trim(o2.fstrProductID) = "
                                                "trim(WorkbillGx.fstrProductId))")),
                {{QStringLiteral("no"), request.billNo}, {QStringLiteral("mark"), audit ? db::dialect::trueFlag(con.dialect()) : 0}});
    if (!audit)
        return;
    // Only this order's own lines: their arrived count is what the audited receipts naming them hold.
    con.execute(QStringLiteral(
                    "update StockOrderDetail set fdblArriveQuantity = coalesce((select sum(coalesce(d.fddbl5, 0)) "
                    "from IWarehouseDetail d join IWarehouseMaster m on m.RKD = d.RKD where coalesce(m.fbitIsCheck, 0) <> 0 "
                    "and trim(coalesce(d.fstrProductID, '')) <> '' and d.FstrSrcId = StockOrderDetail.SOD "
                    "and trim(d.FstrSrcOrder) = cast(StockOrderDetail.fintOrder as text)), 0) where SOD = :no"),
                billOnly(request));
    con.execute(QStringLiteral("update StockOrderDetail set fdblNotArriveQuantity = coalesce(fddbl5, 0) - "
                               "coalesce(fdblArriveQuantity, 0) where SOD = :no"),
                billOnly(request));
}

// ---- WXD: outsourcing order

void outsourcingEffects(db::Connection &con, const BillAuditRequest &request, bool audit)
{
    // The process row a line names: its ticket, process and carried row number (the line's own
    // number never equals a process row's, and its requirement text may have been edited).
    const QString named = QStringLiteral(
        "GZD in (select d.fstrSrcId from Scgl_WaixieDetail d where d.WXD = :no) "
        "and exists (select 1 from Scgl_WaixieDetail d where d.WXD = :no and trim(coalesce(d.fstrSrcId, '')) <> '' "
        "and d.fstrSrcId = WorkbillGx.GZD and d.fstr2 = WorkbillGx.fstrGx and d.fintOrder1 = WorkbillGx.fintOrder)");
    if (audit) {
        con.execute(QStringLiteral("update WorkbillGx set fbitPg = :t where %1").arg(named),
                    {{QStringLiteral("no"), request.billNo}, {QStringLiteral("t"), db::dialect::trueFlag(con.dialect())}});
        return;
    }
    con.execute(QStringLiteral("update WorkbillGx set fbitPg = 0 where %1 and not exists (select 1 from Scgl_WaixieDetail o "
                               "join Scgl_WaixieMaster m on m.WXD = o.WXD where o.WXD <> :no and coalesce(m.fbitIsCheck, 0) <> 0 "
                               "and o.fstrSrcId = WorkbillGx.GZD and o.fstr2 = WorkbillGx.fstrGx "
                               "and o.fintOrder1 = WorkbillGx.fintOrder)")
                    .arg(named),
                billOnly(request));
}

// ---- GZD: job ticket

void ticketEffects(db::Connection &con, const BillAuditRequest &request, bool audit)
{
    // Finishing a ticket names its printer and finish day; un-finishing keeps them for the record.
    if (audit)
        con.execute(QStringLiteral("update WorkBillMaster set fstrPrintID = :p, fdatFinishDate = :d where GZD = :no"),
                    {{QStringLiteral("p"), request.checkPerson},
                     {QStringLiteral("d"), checkDay(request)},
                     {QStringLiteral("no"), request.billNo}});
}

// ---- RKD: purchase receipt

void purchaseReceiptEffects(db::Connection &con, const BillAuditRequest &request, bool audit)
{
    const QVariantMap no = billOnly(request);
    auto kind = con.exec(QStringLiteral("select fstr4 from IWarehouseMaster where RKD = :no"), no);
    if (!kind.next())
        return;
    const QString k = kind.value(0).toString().trimmed();
    kind.finish();
    if (!k.isEmpty() && k != QStringLiteral("采购入库"))
        return; // the outsourcing receipt keeps its own bookkeeping
    if (audit) {
        // Line by line, so a later line of the same material sees what the earlier brought. A
        // movement keeps six places, as the server's ledger columns do: a weight worked to more
        // (350 g x 7,500 sheets of 787*1092 is 2.2559355 t) would leave the key's balance, summed
        // to six places, apart from the sum of its movements.
        auto r = con.exec(QStringLiteral("select fintOrder, trim(fstrProductID), coalesce(fdbl4, 0), "
                                         "coalesce(fdblProductMoney, 0) - coalesce(fdblslRMBMoney, 0) from IWarehouseDetail "
                                         "where RKD = :no and trim(coalesce(fstrProductID, '')) <> '' order by fintOrder"),
                          no);
        std::vector<QVariantList> lines;
        while (r.next())
            lines.push_back({r.value(0), r.value(1), r.value(2), r.value(3)});
        r.finish();
        for (const QVariantList &l : lines)
            con.execute(QStringLiteral(
                            "insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, "
                            "fstrProductStyle, fstrDefine, fstrOhID, fstrOhName, fdblSl, fdblJs, fdblPrice, fdblMoney) "
                            "select 'RKD', :no, fintOrder, :d, trim(fstrProductID), coalesce(trim(fstrProductStyle), ''), "
                            "coalesce(trim(fstrmlbh), ''), coalesce(trim(fstrckid), ''), fstrckName, round(coalesce(fdbl4, 0), 6), "
                            "round(coalesce(fddbl5, 0), 6), fdblProductPrice, round(:m, 6) from IWarehouseDetail "
                            "where RKD = :no and fintOrder = :o"),
                        {{QStringLiteral("no"), request.billNo}, {QStringLiteral("d"), checkDay(request)}, {QStringLiteral("o"), l[0]},
                         {QStringLiteral("m"), InboundMoney(con, l[1], l[2].toDouble(), l[3].toDouble())}});
        // The opening row of each material, size and warehouse the receipt brings in, when it has
        // none yet: dated the day before the receipt, quantities 0, its batch the auxiliary unit.
        con.execute(QStringLiteral(
                        "insert into StockInit (FSTRPRODUCTID, FSTRPRODUCTNAME, fstrproductstyle, fstrOhID, fstrohname, "
                        "fstrproductunit, fstrBatch, fdatPdDate, fdblQcsl, fdblQcje, Fdbljs) "
                        "select d.fstrProductID, max(d.fstrProductName), d.fstrProductStyle, max(d.fstrckid), d.fstrckName, "
                        "max(d.fstrjcdw), max(d.fdstr5), :d, 0, 0, 0 from IWarehouseDetail d where d.RKD = :no "
                        "and trim(coalesce(d.fstrProductID, '')) <> '' and trim(coalesce(d.fstrckName, '')) <> '' "
                        "and trim(coalesce(d.fstrProductStyle, '')) <> '' and not exists (select 1 from StockInit s "
                        "where s.FSTRPRODUCTID = d.fstrProductID and s.fstrproductstyle = d.fstrProductStyle "
                        "and s.fstrohname = d.fstrckName) group by d.fstrProductID, d.fstrProductStyle, d.fstrckName"),
                    {{QStringLiteral("no"), request.billNo},
                     {QStringLiteral("d"), dayBeforeMaking(con, QStringLiteral("IWarehouseMaster"), QStringLiteral("RKD"), request.billNo)}});
        con.execute(QStringLiteral("update IWarehouseDetail set fdblKpQuantity = 0, fdblWkpQuantity = 0, fdblxs1 = 0, "
                                   "fdblxs2 = 0 where RKD = :no"),
                    no);
        con.execute(QStringLiteral("update IWarehouseMaster set fdblwqJE1 = coalesce(fdblBillMoney, 0), "
                                   "fdblwqJE2 = coalesce(fdblBillMoney, 0) where RKD = :no"),
                    no);
    } else {
        con.execute(QStringLiteral("delete from Kcgl_CalcKc where fstrBillType = 'RKD' and fstrBillNo = :no"), no);
        con.execute(QStringLiteral("update IWarehouseMaster set fdblwqJE1 = 0, fdblwqJE2 = 0 where RKD = :no"), no);
    }
    // The receipt lines that name an order line, summed per order line; a relative update, so
    // another receipt of the same order line audited meanwhile keeps its count.
    const QString countOfOrderLine = QStringLiteral(
        "select sum(coalesce(d.fddbl5, 0)) from IWarehouseDetail d where d.RKD = :no "
        "and trim(coalesce(d.fstrProductID, '')) <> '' and d.FstrSrcId = StockOrderDetail.SOD "
        "and trim(d.FstrSrcOrder) = cast(StockOrderDetail.fintOrder as text)");
    const QString namedByReceipt = QStringLiteral(
        "SOD in (select d.FstrSrcId from IWarehouseDetail d where d.RKD = :no) and exists (select 1 from IWarehouseDetail d "
        "where d.RKD = :no and trim(coalesce(d.fstrProductID, '')) <> '' "
        "and d.FstrSrcId = StockOrderDetail.SOD and trim(d.FstrSrcOrder) = cast(StockOrderDetail.fintOrder as text))");
    con.execute(QStringLiteral("update StockOrderDetail set fdblArriveQuantity = coalesce(fdblArriveQuantity, 0) + "
                               ":sign * (%1) where %2")
                    .arg(countOfOrderLine, namedByReceipt),
                {{QStringLiteral("no"), request.billNo}, {QStringLiteral("sign"), audit ? 1 : -1}});
    con.execute(QStringLiteral("update StockOrderDetail set fdblNotArriveQuantity = coalesce(fddbl5, 0) - "
                               "coalesce(fdblArriveQuantity, 0) where %1")
                    .arg(namedByReceipt),
                no);
}

// ---- LLD: material requisition

void requisitionEffects(db::Connection &con, const BillAuditRequest &request, bool audit)
{
    const QVariantMap no = billOnly(request);
    if (!audit) {
        // What is left where the pieces given back fill another issue's shortfall is valued again.
        RevalueUnissued(con, QStringLiteral("LLD"), request.billNo);
        con.execute(QStringLiteral("delete from Kcgl_CalcKc where fstrBillType = 'LLD' and fstrBillNo = :no"), no);
        return;
    }
    auto m = con.exec(QStringLiteral("select coalesce(fbitRedOrBlue, 0) from DrawMatMaster where LLD = :no"), no);
    if (!m.next())
        return;
    const int sign = m.value(0).toInt() != 0 ? 1 : -1;
    m.finish();
    // The opening row of each material, size and warehouse drawn from, when it has none yet.
    con.execute(QStringLiteral(
                    "insert into StockInit (FSTRPRODUCTID, FSTRPRODUCTNAME, fstrproductstyle, fstrOhID, fstrohname, "
                    "fstrproductunit, fstrBatch, fdatPdDate, fdblQcsl, fdblQcje, Fdbljs) "
                    "select d.fstrProductID, max(d.fstrProductName), d.fstrProductStyle, max(d.fstrWarehouseID), "
                    "d.fstrWarehouseName, max(d.fstrProductUnit), max(d.fstr5), :d, 0, 0, 0 from DrawMatDetail d "
                    "where d.LLD = :no and trim(coalesce(d.fstrProductID, '')) <> '' "
                    "and trim(coalesce(d.fstrWarehouseName, '')) <> '' and trim(coalesce(d.fstrProductStyle, '')) <> '' "
                    "and not exists (select 1 from StockInit s where s.FSTRPRODUCTID = d.fstrProductID "
                    "and s.fstrproductstyle = d.fstrProductStyle and s.fstrohname = d.fstrWarehouseName) "
                    "group by d.fstrProductID, d.fstrProductStyle, d.fstrWarehouseName"),
                {{QStringLiteral("no"), request.billNo},
                 {QStringLiteral("d"), dayBeforeMaking(con, QStringLiteral("DrawMatMaster"), QStringLiteral("LLD"), request.billNo)}});
    // An issue's line was priced when it was saved (at the newest receipt price); the stock may be
    // worth less. A line takes out its money unless that would leave its material's stock (over
    // all sizes and warehouses) worth less than nothing: it then takes the stock's cost of its
    // quantity, all the stock is worth when it takes all there is (and the pieces it issues past
    // the stock at the line's price: a balance below nothing keeps its value). Line by line, so a
    // later line of the same material sees what the earlier took.
    struct Line
    {
        QVariantList fields;
        QString material;
        double quantity = 0;
        double count = 0;
        QVariant price;
        double money = 0;
    };
    std::vector<Line> lines;
    auto r = con.exec(QStringLiteral("select fintOrder, trim(fstrProductID), coalesce(trim(fstrProductStyle), ''), "
                                     "coalesce(trim(fstrmlbh), ''), coalesce(trim(fstrWarehouseID), ''), fstrWarehouseName, "
                                     "coalesce(fdblProductQuantity, 0), coalesce(fdbl5, 0), fdblProductPrice, "
                                     "abs(coalesce(fdblProductMoney, 0)) from DrawMatDetail "
                                     "where LLD = :no and trim(coalesce(fstrProductID, '')) <> '' order by fintOrder"),
                      no);
    while (r.next())
        lines.push_back({{r.value(0), r.value(1), r.value(2), r.value(3), r.value(4), r.value(5)},
                         r.value(1).toString(),
                         r.value(6).toDouble(),
                         r.value(7).toDouble(),
                         r.value(8),
                         r.value(9).toDouble()});
    r.finish();
    for (const Line &l : lines) {
        double taken = l.money;
        QVariant price = l.price;
        if (sign < 0 && taken > 0) {
            auto s = con.exec(QStringLiteral("select coalesce(sum(fdblSl), 0), coalesce(sum(fdblMoney), 0) from Kcgl_StockLedger_View "
                                             "where fstrProductID = :p"),
                              {{QStringLiteral("p"), l.material}});
            const double held = s.next() ? s.value(0).toDouble() : 0, worth = s.value(1).toDouble();
            s.finish();
            // A line priced at its material's purchase price (the cost price of a material not yet
            // received: a price with tax) whose material has come in by a receipt since, at no
            // movement of that price, takes the stock's cost of its quantity where that is lower:
            // the stock holds what came in without tax, and the purchase price would take out
            // more than came in.
            bool cardPriced = false;
            if (held > 0.00005 && l.quantity > 0 && !l.price.isNull()
                && std::round(worth / held * 1000000) / 1000000 < l.price.toDouble()) {
                auto c = con.exec(QStringLiteral(
                                      "select 1 from Product p where trim(p.fstrProductID) = :p and abs(p.fstrProductInPrice - :pr) < 0.0000005 "
                                      "and exists (select 1 from Kcgl_CalcKc r where r.fstrProductID = :p and r.fstrBillType = 'RKD' "
                                      "and r.fdblSl > 0) and not exists (select 1 from Kcgl_CalcKc x where x.fstrProductID = :p "
                                      "and x.fdblSl > 0 and abs(x.fdblMoney / x.fdblSl - :pr) < 0.000001)"),
                                  {{QStringLiteral("p"), l.material}, {QStringLiteral("pr"), l.price}});
                cardPriced = c.next();
            }
            if (worth - taken < -0.005 || cardPriced) {
                // Within a rounding of the stock the line takes all there is.
                taken = held - l.quantity >= -0.005
                            ? std::max(held - l.quantity > 0.005 ? std::round(worth * l.quantity / held * 10000) / 10000 : worth, 0.0)
                            : std::min(std::max(worth, 0.0)
                                           + (l.quantity > 0 ? std::round(l.money * (l.quantity - std::max(held, 0.0))
                                                                          / l.quantity * 10000) / 10000
                                                             : 0.0),
                                       l.money);
                price = held > 0 ? std::round(std::max(worth, 0.0) / held * 1000000) / 1000000 : 0.0;
            }
        } else if (sign > 0) {
            taken = InboundMoney(con, l.material, l.quantity, l.money);
        }
        // At the ledger's six places, as a receipt's movement.
        con.execute(QStringLiteral("insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, "
                                   "fstrProductStyle, fstrDefine, fstrOhID, fstrOhName, fdblSl, fdblJs, fdblPrice, fdblMoney) "
                                   "values ('LLD', :no, :o, :d, :p, :st, :df, :oh, :ohn, round(:q, 6), round(:js, 6), :pr, round(:m, 6))"),
                    {{QStringLiteral("no"), request.billNo}, {QStringLiteral("o"), l.fields[0]}, {QStringLiteral("d"), checkDay(request)},
                     {QStringLiteral("p"), l.fields[1]}, {QStringLiteral("st"), l.fields[2]}, {QStringLiteral("df"), l.fields[3]},
                     {QStringLiteral("oh"), l.fields[4]}, {QStringLiteral("ohn"), l.fields[5]},
                     {QStringLiteral("q"), sign * l.quantity}, {QStringLiteral("js"), sign * l.count},
                     {QStringLiteral("pr"), price}, {QStringLiteral("m"), sign * taken}});
    }
}

// ---- PKD: finished-goods receipt

void productReceiptEffects(db::Connection &con, const BillAuditRequest &request, bool audit)
{
    const QVariantMap no = billOnly(request);
    if (audit) {
        // A finished-goods opening row for each product of the customer that has none yet, dated
        // the day before the receipt, its batch the customer's name.
        con.execute(QStringLiteral(
                        "insert into CpStockInit (fstrproductstyle, fdatPdDate, fstrProductID, fstrProductunit, "
                        "fstrproductname, fstrCustomerid, fstrbatch, Fdblqcsl) "
                        "select coalesce(d.fstrProductStyle, ''), :d, d.fstrProductID, max(d.fstrProductUnit), "
                        "max(d.fstrProductName), coalesce(d.fddstr2, d.fstr2), max(coalesce(d.fdstr3, d.fstr3)), 0 "
                        "from ProductIWDetail d "
                        "where d.PKD = :no and trim(coalesce(d.fstrProductID, '')) <> '' "
                        "and trim(coalesce(d.fdstr3, d.fstr3, '')) <> '' and not exists (select 1 from CpStockInit s "
                        "where s.fstrProductID = d.fstrProductID and coalesce(s.fstrproductstyle, '') = coalesce(d.fstrProductStyle, '') "
                        "and s.fstrCustomerid = coalesce(d.fddstr2, d.fstr2)) "
                        "group by d.fstrProductID, coalesce(d.fstrProductStyle, ''), coalesce(d.fddstr2, d.fstr2)"),
                    {{QStringLiteral("no"), request.billNo},
                     {QStringLiteral("d"), dayBeforeMaking(con, QStringLiteral("ProductIWMaster"), QStringLiteral("PKD"), request.billNo)}});
        con.execute(QStringLiteral(
                        "insert into Kcgl_CalcCPKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, "
                        "fstrProductStyle, fstrDefine, fstrCustomerID, fstrOhID, fdblSl, fdblMoney) "
                        "select 'PKD', :no, fintOrder, :d, trim(fstrProductID), coalesce(trim(fstrProductStyle), ''), "
                        "coalesce(trim(fstr5), ''), trim(coalesce(fddstr2, fstr2)), coalesce(trim(fstrWarehouseID), ''), "
                        "coalesce(fddblProductQuantity, fdblProductQuantity, 0), coalesce(fdblProductMoney, 0) "
                        "from ProductIWDetail where PKD = :no and trim(coalesce(fstrProductID, '')) <> '' order by fintOrder"),
                    {{QStringLiteral("no"), request.billNo}, {QStringLiteral("d"), checkDay(request)}});
        writeBackItemCodes(con, request, QStringLiteral("ProductIWDetail"), QStringLiteral("PKD"), QStringLiteral("fstr1"),
                           QStringLiteral("FstrSrcOrder"));
    } else {
        con.execute(QStringLiteral("delete from Kcgl_CalcCPKc where fstrBillType = 'PKD' and fstrBillNo = :no"), no);
    }
    // The received quantity of each ticket line (its lowest line of the product and size) is the
    // sum of the audited receipts naming it, so audit, un-audit and audit again agree. The ticket
    // number is compared as a plain value (`|| ''`): compared with the column's text affinity,
    // SQLite cannot use the index on the trimmed number and reads every receipt line.
    const QString named = QStringLiteral(
        "from ProductIWDetail d where trim(d.fstr1) = WorkbillProduct.GZD || '' "
        "and trim(d.fstrProductID) = trim(WorkbillProduct.fstrProductID) "
        "and coalesce(trim(d.fstrProductStyle), '') = coalesce(trim(WorkbillProduct.fstrProductStyle), '') "
        "and exists (select 1 from ProductIWMaster m where m.PKD = d.PKD and coalesce(m.fbitIsCheck, 0) <> 0)");
    con.execute(QStringLiteral(
                    "update WorkbillProduct set Fdbl1 = (select coalesce(sum(coalesce(d.fddblProductQuantity, "
                    "d.fdblProductQuantity, 0)), 0) %1) "
                    "where GZD in (select trim(x.fstr1) from ProductIWDetail x where x.PKD = :no) "
                    "and exists (select 1 from ProductIWDetail x where x.PKD = :no and trim(x.fstr1) = WorkbillProduct.GZD "
                    "and trim(x.fstrProductID) = trim(WorkbillProduct.fstrProductID) "
                    "and coalesce(trim(x.fstrProductStyle), '') = coalesce(trim(WorkbillProduct.fstrProductStyle), '')) "
                    "and fintOrder = (select min(p.fintOrder) from WorkbillProduct p "
                    "where p.GZD = WorkbillProduct.GZD and trim(p.fstrProductID) = trim(WorkbillProduct.fstrProductID) "
                    "and coalesce(trim(p.fstrProductStyle), '') = coalesce(trim(WorkbillProduct.fstrProductStyle), ''))")
                    .arg(named),
                no);
}

} // namespace

const std::vector<BillType> &BillTypes()
{
    static const std::vector<BillType> types{
        {"CKD", "OWarehouseMaster", "OWarehouseDetail", "fstr5", "fstrProductID",
         {{"fdblProductQuantity", "数量"}, {"fstrobligate2", "赠送数量"}}, deliveryEffects},
        {"SOD", "StockOrderMaster", "StockOrderDetail", "fstr4", "fstrProductID", {}, purchaseOrderEffects},
        {"WXD", "Scgl_WaixieMaster", "Scgl_WaixieDetail", "fstr4", "fstr2", {}, outsourcingEffects},
        {"GZD", "WorkBillMaster", "WorkbillProduct", "fstrStatus", "fstrProductName", {}, ticketEffects},
        {"RKD", "IWarehouseMaster", "IWarehouseDetail", "fstrFk", "fstrProductID", {{"fddbl5", "辅助数量"}},
         purchaseReceiptEffects},
        {"LLD", "DrawMatMaster", "DrawMatDetail", "fstrWorkPeriod", "fstrProductID", {}, requisitionEffects},
        {"PKD", "ProductIWMaster", "ProductIWDetail", "fstrWorkRatio", "fstrProductID",
         {{"fddblProductQuantity", "入库数量"}}, productReceiptEffects},
    };
    return types;
}

const BillType *FindBillType(const QString &code)
{
    for (const BillType &t : BillTypes())
        if (code.compare(QLatin1String(t.code), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QStringList UnauditedSourceKinds()
{
    return {QStringLiteral("BGJ"), QStringLiteral("YWD"), QStringLiteral("GZD"), QStringLiteral("PKD"), QStringLiteral("CKD")};
}

// As the server's follow_up_unaudited_text: the refusal of a follow-up's audit over source no of
// kind (its audit code) that is not audited. The job ticket is audited by its command 单据完工,
// so a ticket not yet finished is named by that command, not by an 审核 its window never shows.
QString UnauditedSourceText(const QString &kind, const QString &no)
{
    if (kind == QLatin1String("GZD"))
        return QStringLiteral("工单未完工,不能审核,请先单据完工：") + no.trimmed();
    const QString title = kind == QLatin1String("BGJ")   ? QStringLiteral("报价单")
                          : kind == QLatin1String("YWD") ? QStringLiteral("销售订单")
                          : kind == QLatin1String("GZD") ? QStringLiteral("工单")
                          : kind == QLatin1String("PKD") ? QStringLiteral("成品入库单")
                                                         : QStringLiteral("送货单");
    return title + QStringLiteral("未审核,不能审核,请先审核：") + no.trimmed();
}

namespace {

// The first row's first column of a statement naming the bill as :no; empty when none.
QString firstHit(db::Connection &con, const QString &sql, const BillAuditRequest &request)
{
    auto r = con.exec(sql, billOnly(request));
    return r.next() ? r.value(0).toString().trimmed() : QString();
}

// As the server's audit functions: a follow-up is audited only over audited sources (an order
// over its quotations, a ticket over its orders, a note over the orders it names in its header
// or on its lines and the finished-goods receipts its lines name), and a source stays audited
// while an audited follow-up names it (a quotation under orders, an order under tickets and
// notes, an outsourcing order under receipts). Quotations and orders keep no bookkeeping of their
// own here, so they are read by code, not by BillTypes.
QString SourceRefusal(db::Connection &con, const BillAuditRequest &request)
{
    const QString code = request.billType.toUpper();
    if (request.flag == QLatin1String("1")) {
        QString sql;
        if (code == QLatin1String("YWD"))
            sql = QStringLiteral("select s.BGJ, 'BGJ' from OperationDetail d join BGJMaster s on s.BGJ = trim(d.fstr3) "
                                 "where d.YWD = :no and coalesce(s.fbitIsCheck, 0) = 0 limit 1");
        else if (code == QLatin1String("GZD"))
            sql = QStringLiteral("select s.YWD, 'YWD' from WorkbillProduct d join OperationMaster s on s.YWD = trim(d.fstrYWD) "
                                 "where d.GZD = :no and coalesce(s.fbitIsCheck, 0) = 0 limit 1");
        else if (code == QLatin1String("CKD"))
            sql = QStringLiteral("select s.YWD, 'YWD' from OperationMaster s where coalesce(s.fbitIsCheck, 0) = 0 and ("
                                 "s.YWD in (select trim(m.fstr2) from OWarehouseMaster m where m.CKD = :no) "
                                 "or s.YWD in (select trim(d.fstrDdId) from OWarehouseDetail d where d.CKD = :no) "
                                 "or s.YWD in (select trim(d.FstrSrcId) from OWarehouseDetail d where d.CKD = :no "
                                 "and d.fstrSrcType = 'YWD')) "
                                 "union all select s.PKD, 'PKD' from ProductIWMaster s where coalesce(s.fbitIsCheck, 0) = 0 "
                                 "and s.PKD in (select trim(d.fstrSrcKey) from OWarehouseDetail d where d.CKD = :no "
                                 "and d.fstrSrcType = 'PKD') limit 1");
        if (sql.isEmpty())
            return {};
        auto r = con.exec(sql, billOnly(request));
        return r.next() ? UnauditedSourceText(r.value(1).toString(), r.value(0).toString()) : QString();
    }
    if (code == QLatin1String("BGJ")) {
        const QString hit = firstHit(con, QStringLiteral("select o.YWD from OperationMaster o where coalesce(o.fbitIsCheck, 0) <> 0 "
                                                         "and o.YWD in (select d.YWD from OperationDetail d where trim(d.fstr3) = :no) "
                                                         "order by o.YWD limit 1"),
                                     request);
        if (!hit.isEmpty())
            return QStringLiteral("单据已被销售订单调用,不能消审,请先消审订单号：") + hit;
    } else if (code == QLatin1String("YWD")) {
        QString hit = firstHit(con, QStringLiteral("select w.GZD from WorkBillMaster w where coalesce(w.fbitIsCheck, 0) <> 0 "
                                                   "and w.GZD in (select p.GZD from WorkbillProduct p where trim(p.fstrYWD) = :no) "
                                                   "order by w.GZD limit 1"),
                               request);
        if (!hit.isEmpty())
            return QStringLiteral("单据已被工艺单调用,不能消审,请先消审工艺单号：") + hit;
        hit = firstHit(con, QStringLiteral("select o.CKD from OWarehouseMaster o where coalesce(o.fbitIsCheck, 0) <> 0 "
                                           "and (trim(o.fstr2) = :no or o.CKD in (select d.CKD from OWarehouseDetail d "
                                           "where trim(d.fstrDdId) = :no or (d.fstrSrcType = 'YWD' and trim(d.FstrSrcId) = :no))) "
                                           "order by o.CKD limit 1"),
                       request);
        if (!hit.isEmpty())
            return QStringLiteral("单据已被送货单调用,不能消审,请先消审送货单号：") + hit;
    } else if (code == QLatin1String("WXD")) {
        if (!firstHit(con, QStringLiteral("select d.RKD from IWarehouseDetail d join IWarehouseMaster m on m.RKD = d.RKD "
                                          "where trim(d.FstrSrcId) = :no and coalesce(m.fbitIsCheck, 0) <> 0 limit 1"),
                      request)
                 .isEmpty())
            return QStringLiteral("单据已被调用,不能消审");
    }
    return {};
}

} // namespace

QString NumberRefusal(db::Connection &con, const BillAuditRequest &request)
{
    const QString sources = SourceRefusal(con, request);
    if (!sources.isEmpty())
        return sources;
    const BillType *type = FindBillType(request.billType);
    if (!type)
        return {};
    // A finished ticket that an audited delivery note names stays finished: its delivered
    // quantities and the note's lines depend on it.
    if (QLatin1String(type->code) == QLatin1String("GZD") && request.flag == QLatin1String("0")) {
        // Driven by the note lines' trimmed-source index: testing every audited note read years of them.
        auto r = con.exec(QStringLiteral("select m.CKD from OWarehouseDetail d join OWarehouseMaster m on m.CKD = d.CKD "
                                         "where trim(d.FstrSrcId) = :no and coalesce(m.fbitIsCheck, 0) <> 0 limit 1"),
                          billOnly(request));
        if (r.next())
            return QStringLiteral("送货单%1已审核,不能取消完工").arg(r.value(0).toString().trimmed());
        r.finish();
        // So does one an audited finished-goods receipt names: its received quantities do.
        r = con.exec(QStringLiteral("select m.PKD from ProductIWDetail d join ProductIWMaster m on m.PKD = d.PKD "
                                    "where trim(d.fstr1) = :no and coalesce(m.fbitIsCheck, 0) <> 0 limit 1"),
                     billOnly(request));
        if (r.next())
            return QStringLiteral("成品入库单%1已审核,不能取消完工").arg(r.value(0).toString().trimmed());
    }
    // A finished-goods receipt stays audited while audited delivery notes deliver its goods: a note
    // naming the receipt, or one made from its ticket (the receipt's own push names the ticket),
    // which delivered more of a ticket item than the ticket's other audited receipts brought.
    if (QLatin1String(type->code) == QLatin1String("PKD") && request.flag == QLatin1String("0")) {
        auto r = con.exec(
            QStringLiteral(
                "select min(h.ckd) from (select min(x.CKD) as ckd, k.kept as kept "
                "from (select trim(d.fstr1) as gzd, trim(d.fstrProductID) as item, coalesce(trim(d.fstrProductStyle), '') as style, "
                "(select coalesce(sum(coalesce(r.fddblProductQuantity, r.fdblProductQuantity, 0)), 0) from ProductIWDetail r "
                "join ProductIWMaster rm on rm.PKD = r.PKD where rm.PKD <> :no and coalesce(rm.fbitIsCheck, 0) <> 0 "
                "and trim(r.fstr1) = trim(d.fstr1) and trim(r.fstrProductID) = trim(d.fstrProductID) "
                "and coalesce(trim(r.fstrProductStyle), '') = coalesce(trim(d.fstrProductStyle), '')) as kept "
                "from ProductIWDetail d where d.PKD = :no and trim(coalesce(d.fstr1, '')) <> '' "
                "and trim(coalesce(d.fstrProductID, '')) <> '' "
                "group by trim(d.fstr1), trim(d.fstrProductID), coalesce(trim(d.fstrProductStyle), '')) k "
                "join OWarehouseDetail x on x.fstrSrcType in ('GZD', 'PKD') and trim(x.FstrSrcId) = k.gzd "
                "and trim(x.fstrProductID) = k.item and coalesce(trim(x.fstrProductStyle), '') = k.style "
                "join OWarehouseMaster o on o.CKD = x.CKD and coalesce(o.fbitIsCheck, 0) <> 0 "
                "group by k.gzd, k.item, k.style, k.kept "
                "having round(sum(coalesce(x.fdblProductQuantity, 0) + coalesce(x.fstrobligate2, 0)), 6) > round(k.kept, 6) "
                "union all select min(x.CKD), 0 from OWarehouseDetail x join OWarehouseMaster o on o.CKD = x.CKD "
                "where x.fstrSrcType = 'PKD' and trim(x.fstrSrcKey) = :no and coalesce(o.fbitIsCheck, 0) <> 0) h"),
            billOnly(request));
        if (r.next() && !r.value(0).isNull())
            return QStringLiteral("单据已被送货单调用,不能消审,请先消审送货单号：") + r.value(0).toString().trimmed();
    }
    // A delivery note or finished-goods receipt is audited only over finished (audited) tickets:
    // a line naming a stored ticket that is not refuses the audit, as the server does.
    if (request.flag == QLatin1String("1")
        && (QLatin1String(type->code) == QLatin1String("CKD") || QLatin1String(type->code) == QLatin1String("PKD"))) {
        const bool note = QLatin1String(type->code) == QLatin1String("CKD");
        auto r = con.exec(QStringLiteral("select w.GZD from %1 d join WorkBillMaster w on w.GZD = trim(d.%2) "
                                         "where d.%3 = :no and coalesce(w.fbitIsCheck, 0) = 0 limit 1")
                              .arg(QLatin1String(type->detailTable), note ? QStringLiteral("FstrSrcId") : QStringLiteral("fstr1"),
                                   QLatin1String(type->code)),
                          billOnly(request));
        if (r.next())
            return UnauditedSourceText(QStringLiteral("GZD"), r.value(0).toString());
        r.finish();
        // Nor with a filled line that names no item code: stock is kept by code.
        r = con.exec(QStringLiteral("select fintOrder, fstrProductName from %1 where %2 = :no "
                                    "and trim(coalesce(fstrProductID, '')) = '' and (trim(coalesce(fstrProductName, '')) <> '' "
                                    "or coalesce(%3, 0) <> 0) order by fintOrder limit 1")
                         .arg(QLatin1String(type->detailTable), QLatin1String(type->code),
                              note ? QStringLiteral("fdblProductQuantity")
                                   : QStringLiteral("coalesce(fddblProductQuantity, fdblProductQuantity)")),
                     billOnly(request));
        if (r.next())
            return MissingItemCodeMessage(r.value(0).toInt(), r.value(1).toString());
        r.finish();
        // Nor a receipt line without its received quantity (its money would be stock with no
        // goods) or its customer (goods nobody owns).
        if (!note) {
            r = con.exec(QStringLiteral("select fintOrder, fstrProductName, coalesce(fddblProductQuantity, fdblProductQuantity, 0) = 0 "
                                        "from ProductIWDetail where PKD = :no and trim(coalesce(fstrProductName, '')) <> '' "
                                        "and (coalesce(fddblProductQuantity, fdblProductQuantity, 0) = 0 "
                                        "or trim(coalesce(fdstr3, fstr3, '')) = '') order by fintOrder limit 1"),
                         billOnly(request));
            if (r.next())
                return EmptyLineColumnMessage(r.value(0).toInt(), r.value(1).toString(),
                                              r.value(2).toBool() ? QStringLiteral("入库数量") : QStringLiteral("客户名称"));
            r.finish();
            // Nor one taking goods back (a line below zero) that leaves a ticket item with less
            // received than audited notes delivered of it: the goods are gone, as the un-audit holds.
            r = con.exec(
                QStringLiteral(
                    "select k.line, k.name, k.gzd from (select trim(d.fstr1) as gzd, trim(d.fstrProductID) as item, "
                    "coalesce(trim(d.fstrProductStyle), '') as style, min(d.fintOrder) as line, min(trim(d.fstrProductName)) as name, "
                    "sum(coalesce(d.fddblProductQuantity, d.fdblProductQuantity, 0)) as q from ProductIWDetail d "
                    "where d.PKD = :no and trim(coalesce(d.fstr1, '')) <> '' and trim(coalesce(d.fstrProductID, '')) <> '' "
                    "group by 1, 2, 3 having sum(coalesce(d.fddblProductQuantity, d.fdblProductQuantity, 0)) < 0) k "
                    "where round(k.q + (select coalesce(sum(coalesce(r.fddblProductQuantity, r.fdblProductQuantity, 0)), 0) "
                    "from ProductIWDetail r join ProductIWMaster rm on rm.PKD = r.PKD where rm.PKD <> :no "
                    "and coalesce(rm.fbitIsCheck, 0) <> 0 and trim(r.fstr1) = k.gzd and trim(r.fstrProductID) = k.item "
                    "and coalesce(trim(r.fstrProductStyle), '') = k.style), 6) "
                    "< round((select coalesce(sum(coalesce(x.fdblProductQuantity, 0) + coalesce(x.fstrobligate2, 0)), 0) "
                    "from OWarehouseDetail x join OWarehouseMaster o on o.CKD = x.CKD where coalesce(o.fbitIsCheck, 0) <> 0 "
                    "and x.fstrSrcType in ('GZD', 'PKD') and trim(x.FstrSrcId) = k.gzd and trim(x.fstrProductID) = k.item "
                    "and coalesce(trim(x.fstrProductStyle), '') = k.style), 6) order by k.line limit 1"),
                billOnly(request));
            if (r.next())
                return QStringLiteral("第%1行(%2)的入库数量使工单%3的入库数少于已送货数量")
                    .arg(r.value(0).toInt())
                    .arg(r.value(1).toString(), r.value(2).toString());
        }
    }
    // A receipt is audited only over audited purchase orders, and an order stays audited while an
    // audited receipt names it: the arrived counts of the order lines are the receipts' sums.
    // (The file is held by the audit's write transaction: nothing changes between test and write.)
    if (QLatin1String(type->code) == QLatin1String("RKD") && request.flag == QLatin1String("1")) {
        // An outsourcing receipt names its outsourcing order in the same column.
        auto r = con.exec(QStringLiteral("select s.no, w.WXD from (select distinct trim(d.FstrSrcId) as no from IWarehouseDetail d "
                                         "where d.RKD = :no and trim(coalesce(d.FstrSrcId, '')) <> '') s "
                                         "left join StockOrderMaster o on o.SOD = s.no "
                                         "left join Scgl_WaixieMaster w on w.WXD = s.no "
                                         "where coalesce(o.fbitIsCheck, w.fbitIsCheck, 0) = 0 order by s.no limit 1"),
                          billOnly(request));
        if (r.next())
            return (r.value(1).isNull() ? QStringLiteral("采购订单未审核,不能审核,请先审核采购订单号：")
                                        : QStringLiteral("发外加工单未审核,不能审核,请先审核发外加工单号："))
                   + r.value(0).toString();
    }
    // A receipt or material return stays audited once a requisition audited after it issued its
    // material: the issue was valued at the price this bill's stock made.
    if ((QLatin1String(type->code) == QLatin1String("RKD") || QLatin1String(type->code) == QLatin1String("LLD"))
        && request.flag == QLatin1String("0")) {
        auto r = con.exec(QStringLiteral("select x.fstrBillNo from Kcgl_CalcKc x join DrawMatMaster o on o.LLD = x.fstrBillNo "
                                         "and coalesce(o.fbitRedOrBlue, 0) = 0 where x.fstrBillType = 'LLD' "
                                         "and x.fstrBillNo <> :no and x.fstrProductID in (select k.fstrProductID from Kcgl_CalcKc k "
                                         "where k.fstrBillType = :t and k.fstrBillNo = :no and coalesce(k.fdblSl, 0) > 0) "
                                         "and x.fintID > (select min(k.fintID) from Kcgl_CalcKc k where k.fstrBillType = :t "
                                         "and k.fstrBillNo = :no and coalesce(k.fdblSl, 0) > 0) order by x.fintID desc limit 1"),
                          {{QStringLiteral("no"), request.billNo}, {QStringLiteral("t"), QString::fromLatin1(type->code)}});
        if (r.next())
            return QStringLiteral("物料已领用,不能消审,请先消审领料单：") + r.value(0).toString().trimmed();
    }
    // Nor any stock bill once a later receipt or return lifted its material from below nothing.
    if ((QLatin1String(type->code) == QLatin1String("RKD") || QLatin1String(type->code) == QLatin1String("LLD"))
        && request.flag == QLatin1String("0")) {
        if (const QString lifted = LiftRefusal(con, QString::fromLatin1(type->code), request.billNo); !lifted.isEmpty())
            return lifted;
        if (const QString left = LeftWorthRefusal(con, QString::fromLatin1(type->code), request.billNo); !left.isEmpty())
            return left;
        if (QLatin1String(type->code) == QLatin1String("LLD"))
            if (const QString unissued = UnissueRefusal(con, request.billNo); !unissued.isEmpty())
                return unissued;
    }
    if (QLatin1String(type->code) == QLatin1String("SOD") && request.flag == QLatin1String("0")) {
        auto r = con.exec(QStringLiteral("select d.RKD from IWarehouseDetail d join IWarehouseMaster m on m.RKD = d.RKD "
                                         "where d.FstrSrcId = :no and coalesce(m.fbitIsCheck, 0) <> 0 order by d.RKD limit 1"),
                          billOnly(request));
        if (r.next())
            return QStringLiteral("单据已被采购入库调用,不能消审,请先消审入库单号：") + r.value(0).toString().trimmed();
    }
    if (type->numbers.empty())
        return {};
    QStringList columns;
    for (const NumberColumn &n : type->numbers)
        columns << QLatin1String(n.field);
    auto r = con.exec(QStringLiteral("select fintOrder, %1 from %2 where %3 = :no order by fintOrder")
                          .arg(columns.join(QStringLiteral(", ")), QLatin1String(type->detailTable), QLatin1String(type->code)),
                      billOnly(request));
    while (r.next()) {
        for (int i = 0; i < int(type->numbers.size()); ++i) {
            const QVariant v = r.value(i + 1);
            // A numeric column holds a number or nothing; only text kept in a loosely typed file can
            // be something else. An empty text counts as nothing (0).
            if (v.isNull() || v.typeId() != QMetaType::QString)
                continue;
            const QString text = v.toString().trimmed();
            bool ok = text.isEmpty();
            if (!ok)
                text.toDouble(&ok);
            if (!ok)
                return QStringLiteral("第%1行的%2不是数字: %3")
                    .arg(r.value(0).toInt())
                    .arg(QString::fromUtf8(type->numbers[size_t(i)].caption), text);
        }
    }
    return {};
}

// The audit of a bill whose lines move stock refuses a line with a material or item that moves
// nothing, or the wrong way, as the server's stock_line_guard does: a material line whose quantity
// or count is below nothing or both are nothing (a weighed count may come without a quantity); a
// finished-goods receipt or delivery note line of nothing (below nothing it takes goods back). An
// empty quantity is left to the bill's own refusal. The first such line by its number and name.
QString LineQuantityRefusal(db::Connection &con, const BillAuditRequest &request)
{
    if (request.flag != QLatin1String("1"))
        return {};
    static const std::pair<const char *, const char *> lines[] = {
        {"RKD", "select d.fintOrder, d.fstrProductName from IWarehouseDetail d join IWarehouseMaster m on m.RKD = d.RKD "
                "where d.RKD = :no and trim(coalesce(d.fstrProductID, '')) <> '' and (coalesce(d.fdbl4, 0) < 0 "
                "or coalesce(d.fddbl5, 0) < 0 or (coalesce(d.fdbl4, 0) = 0 and coalesce(d.fddbl5, 0) = 0)) "
                "and coalesce(nullif(trim(m.fstr4), ''), '采购入库') = '采购入库' order by d.fintOrder limit 1"},
        {"LLD", "select fintOrder, fstrProductName from DrawMatDetail where LLD = :no and trim(coalesce(fstrProductID, '')) <> '' "
                "and (coalesce(fdblProductQuantity, 0) < 0 or coalesce(fdbl5, 0) < 0 or (coalesce(fdblProductQuantity, 0) = 0 "
                "and coalesce(fdbl5, 0) = 0)) order by fintOrder limit 1"},
        {"PKD", "select fintOrder, fstrProductName from ProductIWDetail where PKD = :no and trim(coalesce(fstrProductID, '')) <> '' "
                "and coalesce(fddblProductQuantity, fdblProductQuantity) = 0 order by fintOrder limit 1"},
        {"CKD", "select fintOrder, fstrProductName from OWarehouseDetail where CKD = :no and trim(coalesce(fstrProductID, '')) <> '' "
                "and fdblProductQuantity + coalesce(fstrobligate2, 0) = 0 order by fintOrder limit 1"},
    };
    for (const auto &[code, sql] : lines) {
        if (request.billType != QLatin1String(code))
            continue;
        auto r = con.exec(QString::fromUtf8(sql), billOnly(request));
        if (r.next())
            return StockLineRefusalText(r.value(0).toInt(), r.value(1).toString());
    }
    return {};
}

QString MoneyLineRefusal(db::Connection &con, const BillAuditRequest &request)
{
    const moneylines::MoneyLine *l = moneylines::Find(request.billType);
    if (request.flag != QLatin1String("1") || !l || !l->simpleMoney)
        return {};
    const BillType *type = FindBillType(request.billType);
    const QString key = !request.lineKeyField.isEmpty() ? request.lineKeyField : type ? QString::fromLatin1(type->lineKey) : QString();
    if (!key.isEmpty() && !IsPlainIdentifier(key))
        throw db::DbError(QStringLiteral("无效的字段名: %1").arg(key));
    // An audited bill's lines were judged by its audit.
    if (type) {
        auto m = con.exec(QStringLiteral("select coalesce(fbitIsCheck, 0) from %1 where %2 = :no").arg(QLatin1String(type->masterTable),
                                                                                                      QLatin1String(type->code)),
                          billOnly(request));
        if (m.next() && m.value(0).toInt() != 0)
            return {};
    }
    // The table's names are the program's own, never a caller's.
    auto r = con.exec(QStringLiteral("select fintOrder, %1, %2, %3 from %4 where %5 = :no %6 order by fintOrder")
                          .arg(QLatin1String(l->name), QLatin1String(l->simpleMoney),
                               l->sign ? QLatin1String(l->sign) : QLatin1String("0"), QLatin1String(l->detail),
                               QLatin1String(l->billType),
                               key.isEmpty() ? QString() : QStringLiteral("and trim(coalesce(cast(%1 as text), '')) <> ''").arg(key)),
                      billOnly(request));
    while (r.next()) {
        const QString refusal = moneylines::LineRefusal(*l, r.value(2).toDouble(), r.value(3).toDouble(), r.value(0).toInt(),
                                                        r.value(1).toString());
        if (!refusal.isEmpty())
            return moneylines::AuditRefusal(*l, request.billNo, refusal);
    }
    return {};
}

// A requisition (not a return) about to be audited may take no key of material, size, custom item
// and warehouse below 0 while option YbszCbm4 ("库存不足限制领料") is on: the first key short is
// named by the bill, its first line, the material, what the key's lines take and what it holds. An
// audited one's own movements are in the stock already.
QString StockRefusal(db::Connection &con, const BillAuditRequest &request)
{
    const BillType *type = FindBillType(request.billType);
    if (request.flag != QLatin1String("1") || !type || QLatin1String(type->code) != QLatin1String("LLD"))
        return {};
    const QVariantMap no = billOnly(request);
    auto m = con.exec(QStringLiteral("select coalesce(fbitRedOrBlue, 0), coalesce(fbitIsCheck, 0) from DrawMatMaster where LLD = :no"),
                      no);
    if (!m.next() || m.value(0).toInt() != 0 || m.value(1).toInt() != 0)
        return {};
    m.finish();
    auto opt = con.exec(QStringLiteral("select trim(CodeRuls) from CodeRuls where ProjName = 'YbszCbm4'"));
    const bool limited = opt.next() && opt.value(0).toString() == QLatin1String("-1");
    opt.finish();
    if (!limited)
        return {};
    // The ledger's two tables are read directly, so the movements' index on material and size
    // serves. The first key short, by its first line, as the server names it.
    auto shortRow = con.exec(
        QStringLiteral(
            "select line, pid, pname, q, held from (select b.line as line, b.pid as pid, b.pname as pname, b.q as q, "
            "coalesce((select sum(s.fdblQcsl) from StockInit s where s.FSTRPRODUCTID = b.pid "
            "and coalesce(s.fstrproductstyle, '') = b.style and coalesce(s.fstr1, '') = b.def "
            "and coalesce(s.fstrOhID, '') = b.ohid), 0) + coalesce((select sum(k.fdblSl) from Kcgl_CalcKc k "
            "where k.fstrProductID = b.pid and k.fstrProductStyle = b.style and coalesce(k.fstrDefine, '') = b.def "
            "and coalesce(k.fstrOhID, '') = b.ohid), 0) as held "
            "from (select min(d.fintOrder) as line, trim(d.fstrProductID) as pid, max(d.fstrProductName) as pname, "
            "coalesce(trim(d.fstrProductStyle), '') as style, coalesce(trim(d.fstrmlbh), '') as def, "
            "coalesce(trim(d.fstrWarehouseID), '') as ohid, sum(coalesce(d.fdblProductQuantity, 0)) as q "
            "from DrawMatDetail d where d.LLD = :no and trim(coalesce(d.fstrProductID, '')) <> '' "
            "group by trim(d.fstrProductID), coalesce(trim(d.fstrProductStyle), ''), coalesce(trim(d.fstrmlbh), ''), "
            "coalesce(trim(d.fstrWarehouseID), '')) b where b.q > 0) x where held - q < -0.000001 order by line limit 1"),
        no);
    if (!shortRow.next())
        return {};
    const auto figure = [](double v) {
        QString t = QString::number(RoundToDecimals(v, 6), 'f', 6);
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
        return t == QStringLiteral("-0") ? QStringLiteral("0") : t;
    };
    return QStringLiteral("库存不足,不能审核:领料单 单号%1 第%2行 物料%3(%4) 数量%5,库存数量%6")
        .arg(request.billNo.trimmed(), shortRow.value(0).toString(), shortRow.value(1).toString(),
             shortRow.value(2).toString().trimmed(), figure(shortRow.value(3).toDouble()), figure(shortRow.value(4).toDouble()));
}

void ApplyAuditEffects(db::Connection &con, const BillAuditRequest &request)
{
    const BillType *type = FindBillType(request.billType);
    if (!type)
        return;
    // Lines without their key are no lines: they go before anything is booked.
    const QString key = request.lineKeyField.isEmpty() ? QString::fromLatin1(type->lineKey) : request.lineKeyField;
    if (!IsPlainIdentifier(key))
        throw db::DbError(QStringLiteral("无效的字段名: %1").arg(key));
    con.execute(QStringLiteral("delete from %1 where %2 = :no and trim(coalesce(cast(%3 as text), '')) = ''")
                    .arg(QLatin1String(type->detailTable), QLatin1String(type->code), key),
                billOnly(request));
    type->effects(con, request, request.flag == QLatin1String("1"));
}

} // namespace simpleaudit
