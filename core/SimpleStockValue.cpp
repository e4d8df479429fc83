#include "core/SimpleStockValue.h"
#include "platform/data/Connection.h"
#include <cmath>
#include <vector>

namespace simpleaudit {

double InboundMoney(db::Connection &con, const QVariant &material, double q, double money)
{
    if (q <= 0)
        return money;
    auto s = con.exec(QStringLiteral("select coalesce(sum(fdblSl), 0), coalesce(sum(fdblMoney), 0) from Kcgl_StockLedger_View "
                                     "where fstrProductID = :p"),
                      {{QStringLiteral("p"), material}});
    const double held = s.next() ? s.value(0).toDouble() : 0, worth = s.value(1).toDouble();
    if (held < -0.00005 && held + q >= -0.00005)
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

QString UnissueRefusal(db::Connection &con, const QString &no)
{
    struct Moved
    {
        QVariant material;
        double q, v;
        QVariant pos;
    };
    std::vector<Moved> moved;
    auto r = con.exec(QStringLiteral("select fstrProductID, sum(coalesce(fdblSl, 0)), sum(coalesce(fdblMoney, 0)), min(fintID) "
                                     "from Kcgl_CalcKc where fstrBillType = 'LLD' and fstrBillNo = :no group by fstrProductID order by 1"),
                      {{QStringLiteral("no"), no}});
    while (r.next())
        moved.push_back({r.value(0), r.value(1).toDouble(), r.value(2).toDouble(), r.value(3)});
    r.finish();
    for (const Moved &m : moved) {
        auto s = con.exec(QStringLiteral("select coalesce(sum(fdblSl), 0), coalesce(sum(fdblMoney), 0) from Kcgl_StockLedger_View "
                                         "where fstrProductID = :p"),
                          {{QStringLiteral("p"), m.material}});
        const double held = s.next() ? s.value(0).toDouble() : 0, worth = s.value(1).toDouble();
        s.finish();
        if (held - m.q < -0.00005 || worth - m.v >= -0.005)
            continue;
        auto later = con.exec(QStringLiteral("select x.fstrBillNo from Kcgl_CalcKc x join DrawMatMaster o on o.LLD = x.fstrBillNo "
                                             "and coalesce(o.fbitRedOrBlue, 0) = 0 where x.fstrBillType = 'LLD' and x.fstrProductID = :p "
                                             "and x.fintID > :pos and x.fstrBillNo <> :no order by x.fintID desc limit 1"),
                              {{QStringLiteral("p"), m.material}, {QStringLiteral("pos"), m.pos}, {QStringLiteral("no"), no}});
        if (later.next())
            return QStringLiteral("物料已领用,不能消审,请先消审领料单：") + later.value(0).toString().trimmed();
    }
    return {};
}

QString LeftWorthRefusal(db::Connection &con, const QString &type, const QString &no)
{
    struct Brought
    {
        QVariant material;
        double q, v;
        QVariant pos;
    };
    std::vector<Brought> brought;
    auto r = con.exec(QStringLiteral("select fstrProductID, sum(coalesce(fdblSl, 0)), sum(coalesce(fdblMoney, 0)), min(fintID) "
                                     "from Kcgl_CalcKc where fstrBillType = :t and fstrBillNo = :no group by fstrProductID "
                                     "having sum(coalesce(fdblSl, 0)) > 0 order by 1"),
                      {{QStringLiteral("t"), type}, {QStringLiteral("no"), no}});
    while (r.next())
        brought.push_back({r.value(0), r.value(1).toDouble(), r.value(2).toDouble(), r.value(3)});
    r.finish();
    const auto worthless = [](double q, double v) { return q >= -0.00005 && v < -0.005; };
    for (const Brought &b : brought) {
        auto s = con.exec(QStringLiteral("select coalesce(sum(fdblSl), 0), coalesce(sum(fdblMoney), 0) from Kcgl_StockLedger_View "
                                         "where fstrProductID = :p"),
                          {{QStringLiteral("p"), b.material}});
        const double held = s.next() ? s.value(0).toDouble() : 0, worth = s.value(1).toDouble();
        s.finish();
        if (worthless(held, worth) || !worthless(held - b.q, worth - b.v))
            continue;
        auto later = con.exec(QStringLiteral("select fstrBillNo from Kcgl_CalcKc where fstrProductID = :p and fintID > :pos "
                                             "and not (fstrBillType = :t and fstrBillNo = :no) order by fintID desc limit 1"),
                              {{QStringLiteral("p"), b.material}, {QStringLiteral("pos"), b.pos}, {QStringLiteral("t"), type},
                               {QStringLiteral("no"), no}});
        if (later.next())
            return QStringLiteral("物料库存已被后续单据使用,不能消审,请先消审单据：") + later.value(0).toString().trimmed();
    }
    return {};
}

} // namespace simpleaudit
