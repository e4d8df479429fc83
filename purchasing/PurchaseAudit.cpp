/*
 * Copies a purchase order under a new number and registers what the approval and copy services
 * need for orders and receipts. The copy runs in a fixed order: header rows, then the reset of its
 * status, then the lines, then their arrival figures. InstallPurchaseRules hands CopyOrder to the
 * copier registry under the SOD key.
 */
#include "purchasing/PurchaseAudit.h"
#include "core/Approvals.h"
#include "core/BillAudit.h"
#include "core/BillCopy.h"
#include "core/BillRules.h"
#include "platform/data/AuditRoad.h"
#include "platform/data/Connection.h"
#include "platform/data/Dialect.h"
#include <QDateTime>

namespace purchase {

QString CopyOrder(db::Connection &con, const QString &billNo, const QString &makePerson)
{
    auto r = con.exec(QStringLiteral("select 1 from StockOrderMaster where SOD = :no"), {{QStringLiteral("no"), billNo}});
    // Tested before a number is drawn, so an unknown order uses up no number; the caller sees an
    // empty string.
    if (!r.next())
        return {};
    const QString newNo = DrawBillNumber(con, QStringLiteral("SOD"));
    CopyBillRows(con, QStringLiteral("StockOrderMaster"), QStringLiteral("SOD"), billNo, newNo);
    // The make date is stored as a plain day, with midnight as its time.
    const QDateTime now(QDateTime::currentDateTime().date(), QTime(0, 0));
    {
        // The copy of an audited bill starts unaudited: its flag, checker and date are cleared
        // on the audit road, the only way they change.
        db::AuditRoad road(con);
        con.execute(QStringLiteral("update StockOrderMaster set fstr4 = :s, fbitIsCheck = 0, fbitPrint = 0, fbitbillzf = 0, "
                                   "fstrMakePerson = :p, fdatMakeDate = :d, fstrCheckPerson = null, fdatCheckDate = null "
                                   "where SOD = :no"),
                    {{QStringLiteral("s"), QStringLiteral("未定")},
                     {QStringLiteral("p"), makePerson},
                     {QStringLiteral("d"), now},
                     {QStringLiteral("no"), newNo}});
        road.finish();
    }
    // The lines follow the header once it stands open.
    CopyBillRows(con, QStringLiteral("StockOrderDetail"), QStringLiteral("SOD"), billNo, newNo);
    // The copied lines bring the source's arrivals along. With fddbl5 at 100 and 40 arrived, the
    // copy starts again at 0 arrived and 100 outstanding.
    con.execute(QStringLiteral("update StockOrderDetail set fdblArriveQuantity = 0, fdblNotArriveQuantity = fddbl5 "
                               "where SOD = :no"),
                {{QStringLiteral("no"), newNo}});
    return newNo;
}

void InstallPurchaseRules()
{
    // Table and key names cannot be bound as values, so they go into the text; they come from the
    // literals below, while the bill number is bound.
    auto figures = [](const char *table, const char *key) {
        const QString sql = QStringLiteral("select coalesce(fdblBillMoney, 0) from %1 where %2 = :no")
                                .arg(QLatin1String(table), QLatin1String(key));
        // The text is captured by value because the returned function is called after this one has
        // ended.
        return [sql](db::Connection &con, const QString &billNo) {
            QVariantMap out;
            auto r = con.exec(sql, {{QStringLiteral("no"), billNo}});
            // A null amount reads as 0, but a bill that is not found gives an empty map and no
            // figure.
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
