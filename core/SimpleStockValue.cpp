#include "core/SimpleStockValue.h"
#include "platform/data/Connection.h"
#include <cmath>

namespace simpleaudit {

double InboundMoney(db::Connection &con, const QVariant &material, double q, double money)
{
    if (q <= 0)
        return money;
    auto s = con.exec(QStringLiteral("select coalesce(sum(fdblSl), 0), coalesce(sum(fdblMoney), 0) from Kcgl_StockLedger_View "
                                     "where fstrProductID = :p"),
                      {{QStringLiteral("p"), material}});
    const double held = s.next() ? s.value(0).toDouble() : 0, worth = s.value(1).toDouble();
    if (held < -0.00005 && held + q > 0.00005)
        return std::round((-worth + (held + q) * money / q) * 10000) / 10000;
    return money;
}

QString LiftRefusal(db::Connection &con, const QString &type, const QString &no)
{
    auto r = con.exec(
        QStringLiteral("select x.fstrBillNo from Kcgl_CalcKc x left join IWarehouseDetail r on x.fstrBillType = 'RKD' "
                       "and r.RKD = x.fstrBillNo and r.fintOrder = x.fintOrder left join DrawMatDetail l on x.fstrBillType = 'LLD' "
                       "and l.LLD = x.fstrBillNo and l.fintOrder = x.fintOrder where x.fstrBillType in ('RKD', 'LLD') "
                       "and coalesce(x.fdblSl, 0) > 0 and x.fstrBillNo <> :no and x.fstrProductID in (select k.fstrProductID "
                       "from Kcgl_CalcKc k where k.fstrBillType = :t and k.fstrBillNo = :no) and x.fintID > (select min(k.fintID) "
                       "from Kcgl_CalcKc k where k.fstrBillType = :t and k.fstrBillNo = :no) and abs(coalesce(x.fdblMoney, 0) - "
                       "case when x.fstrBillType = 'RKD' then coalesce(r.fdblProductMoney, 0) - coalesce(r.fdblslRMBMoney, 0) "
                       "else abs(coalesce(l.fdblProductMoney, 0)) end) > 0.005 order by x.fintID desc limit 1"),
        {{QStringLiteral("no"), no}, {QStringLiteral("t"), type}});
    if (!r.next())
        return {};
    return QStringLiteral("物料已入库补足负库存,不能消审,请先消审单据：") + r.value(0).toString().trimmed();
}

} // namespace simpleaudit
