#include "purchasing/PurchaseAudit.h"
#include "core/Approvals.h"
#include "core/BillAudit.h"
#include "core/BillCopy.h"
#include "core/BillRules.h"
#include "platform/data/Connection.h"
#include "platform/data/Dialect.h"
#include <QDateTime>

namespace purchase {

namespace {
const QString PurchaseReceiptKind = QStringLiteral("采购入库");

// The receipt lines that name an order line, summed per order line (simple edition's count).
const QString ReceiptCountOfOrderLine = QStringLiteral(
    "select sum(coalesce(d.fddbl5, 0)) from IWarehouseDetail d where d.RKD = :no "
    "and trim(coalesce(d.fstrProductID, '')) <> '' and d.FstrSrcId = StockOrderDetail.SOD "
    "and trim(d.FstrSrcOrder) = cast(StockOrderDetail.fintOrder as text)");
// The order lines that a receipt line names (an aggregate would give a row for every line).
const QString NamedByReceipt = QStringLiteral(
    "SOD in (select d.FstrSrcId from IWarehouseDetail d where d.RKD = :no) and exists (select 1 from IWarehouseDetail d where d.RKD = :no and trim(coalesce(d.fstrProductID, '')) <> '' "
    "and d.FstrSrcId = StockOrderDetail.SOD and trim(d.FstrSrcOrder) = cast(StockOrderDetail.fintOrder as text))");
} // namespace

void ApplyOrderAuditEffects(db::Connection &con, const BillAuditRequest &request)
{
    // The job-ticket materials an audited order takes are marked dealt with, so the needs picker
    // no longer offers them; un-auditing offers them again unless another audited order has them.
    const bool audit = request.flag == QLatin1String("1");
    con.execute(QStringLiteral("update WorkBillDetail set fbitShow = :mark where exists (select 1 from StockOrderDetail o "
                               "where o.SOD = :no and o.FstrsrcID = WorkBillDetail.GZD and trim(o.fstrProductID) = "
                               "trim(WorkBillDetail.fstrProductID))%1")
                    .arg(audit ? QString()
                               : QStringLiteral(" and not exists (select 1 from StockOrderDetail o2 join StockOrderMaster m2 "
                                                "on m2.SOD = o2.SOD where o2.SOD <> :no and coalesce(m2.fbitIsCheck, 0) <> 0 "
                                                "and o2.FstrsrcID = WorkBillDetail.GZD and trim(o2.fstrProductID) = "
                                                "trim(WorkBillDetail.fstrProductID))")),
                {{QStringLiteral("no"), request.billNo}, {QStringLiteral("mark"), audit ? db::dialect::trueFlag(con.dialect()) : 0}});
    if (!audit)
        return;
    con.execute(QStringLiteral(
                    "update StockOrderDetail set fdblArriveQuantity = coalesce((select sum(coalesce(d.fddbl5, 0)) "
                    "from IWarehouseDetail d join IWarehouseMaster m on m.RKD = d.RKD where coalesce(m.fbitIsCheck, 0) <> 0 "
                    "and trim(coalesce(d.fstrProductID, '')) <> '' and d.FstrSrcId = StockOrderDetail.SOD "
                    "and trim(d.FstrSrcOrder) = cast(StockOrderDetail.fintOrder as text)), 0) where SOD = :no"),
                {{QStringLiteral("no"), request.billNo}});
    con.execute(QStringLiteral("update StockOrderDetail set fdblNotArriveQuantity = coalesce(fddbl5, 0) - "
                               "coalesce(fdblArriveQuantity, 0) where SOD = :no"),
                {{QStringLiteral("no"), request.billNo}});
}

void ApplyReceiptAuditEffects(db::Connection &con, const BillAuditRequest &request)
{
    const QVariantMap no{{QStringLiteral("no"), request.billNo}};
    auto kind = con.exec(QStringLiteral("select fstr4 from IWarehouseMaster where RKD = :no"), no);
    if (!kind.next())
        return;
    const QString k = kind.value(0).toString().trimmed();
    if (!k.isEmpty() && k != PurchaseReceiptKind)
        return; // the outsourcing receipt keeps its own bookkeeping
    const bool audit = request.flag == QLatin1String("1");
    if (audit) {
        con.execute(QStringLiteral(
                        "insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, "
                        "fstrProductStyle, fstrDefine, fstrOhID, fstrOhName, fdblSl, fdblJs, fdblPrice, fdblMoney) "
                        "select 'RKD', :no, fintOrder, :d, trim(fstrProductID), coalesce(trim(fstrProductStyle), ''), "
                        "coalesce(trim(fstrmlbh), ''), coalesce(trim(fstrckid), ''), fstrckName, coalesce(fdbl4, 0), "
                        "coalesce(fddbl5, 0), fdblProductPrice, coalesce(fdblProductMoney, 0) - coalesce(fdblslRMBMoney, 0) "
                        "from IWarehouseDetail where RKD = :no and trim(coalesce(fstrProductID, '')) <> '' order by fintOrder"),
                    {{QStringLiteral("no"), request.billNo}, {QStringLiteral("d"), QDateTime(request.checkDate, QTime(0, 0))}});
        // The stock row of each material, size and warehouse the receipt brings in.
        con.execute(QStringLiteral(
                        "insert into StockInit (FSTRPRODUCTID, FSTRPRODUCTNAME, fstrproductstyle, fstrOhID, fstrohname, "
                        "fstrproductunit, fdblQcsl, fdblQcje, Fdbljs) "
                        "select d.fstrProductID, max(d.fstrProductName), d.fstrProductStyle, max(d.fstrckid), d.fstrckName, "
                        "max(d.fstrjcdw), 0, 0, 0 from IWarehouseDetail d where d.RKD = :no "
                        "and trim(coalesce(d.fstrProductID, '')) <> '' and trim(coalesce(d.fstrckName, '')) <> '' "
                        "and trim(coalesce(d.fstrProductStyle, '')) <> '' and not exists (select 1 from StockInit s "
                        "where s.FSTRPRODUCTID = d.fstrProductID and s.fstrproductstyle = d.fstrProductStyle "
                        "and s.fstrohname = d.fstrckName) group by d.fstrProductID, d.fstrProductStyle, d.fstrckName"),
                    no);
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
    // A relative update: another receipt of the same order line audited meanwhile keeps its count.
    con.execute(QStringLiteral("update StockOrderDetail set fdblArriveQuantity = coalesce(fdblArriveQuantity, 0) + "
                               ":sign * (%1) where %2")
                    .arg(ReceiptCountOfOrderLine, NamedByReceipt),
                {{QStringLiteral("no"), request.billNo}, {QStringLiteral("sign"), audit ? 1 : -1}});
    con.execute(QStringLiteral("update StockOrderDetail set fdblNotArriveQuantity = coalesce(fddbl5, 0) - "
                               "coalesce(fdblArriveQuantity, 0) where %1")
                    .arg(NamedByReceipt),
                no);
}

QString CopyOrder(db::Connection &con, const QString &billNo, const QString &makePerson)
{
    auto r = con.exec(QStringLiteral("select 1 from StockOrderMaster where SOD = :no"), {{QStringLiteral("no"), billNo}});
    if (!r.next())
        return {};
    const QString newNo = DrawBillNumber(con, QStringLiteral("SOD"));
    CopyBillRows(con, QStringLiteral("StockOrderMaster"), QStringLiteral("SOD"), billNo, newNo);
    CopyBillRows(con, QStringLiteral("StockOrderDetail"), QStringLiteral("SOD"), billNo, newNo);
    const QDateTime now(QDateTime::currentDateTime().date(), QTime(0, 0));
    con.execute(QStringLiteral("update StockOrderMaster set fstr4 = :s, fbitIsCheck = 0, fbitPrint = 0, fbitbillzf = 0, "
                               "fstrMakePerson = :p, fdatMakeDate = :d, fstrCheckPerson = :p, fdatCheckDate = :d "
                               "where SOD = :no"),
                {{QStringLiteral("s"), QStringLiteral("未定")},
                 {QStringLiteral("p"), makePerson},
                 {QStringLiteral("d"), now},
                 {QStringLiteral("no"), newNo}});
    con.execute(QStringLiteral("update StockOrderDetail set fdblArriveQuantity = 0, fdblNotArriveQuantity = fddbl5 "
                               "where SOD = :no"),
                {{QStringLiteral("no"), newNo}});
    return newNo;
}

void InstallPurchaseRules()
{
    SetLocalAuditEffects(QStringLiteral("SOD"), ApplyOrderAuditEffects);
    SetLocalAuditEffects(QStringLiteral("RKD"), ApplyReceiptAuditEffects);
    auto figures = [](const char *table, const char *key) {
        const QString sql = QStringLiteral("select coalesce(fdblBillMoney, 0) from %1 where %2 = :no")
                                .arg(QLatin1String(table), QLatin1String(key));
        return [sql](db::Connection &con, const QString &billNo) {
            QVariantMap out;
            auto r = con.exec(sql, {{QStringLiteral("no"), billNo}});
            if (r.next())
                out.insert(QStringLiteral("单据总额(元)"), r.value(0).toDouble());
            return out;
        };
    };
    approval::SetApprovalFigures(QStringLiteral("SOD"), figures("StockOrderMaster", "SOD"));
    approval::SetApprovalFigures(QStringLiteral("RKD"), figures("IWarehouseMaster", "RKD"));
    RegisterBillCopier(QStringLiteral("SOD"), QStringLiteral("StockOrderMaster"), QStringLiteral("StockOrderDetail"), CopyOrder);
}

} // namespace purchase
