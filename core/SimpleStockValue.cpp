/*
 * Works out what a material's stock movements are worth when stock has gone below nothing, and
 * whether a booked bill can be taken back without leaving pieces at negative worth. Most of it
 * compares the stock held now with what one bill moved of each material, and subtracts the second
 * from the first to foresee the un-audit, so those functions need the bill's movements still
 * booked. The refusals only read and return a text, empty when nothing stands in the way; the
 * revaluation alone writes. Quantities within 0.00005 and money within 0.005 of zero count as
 * zero.
 */
#include "core/SimpleStockValue.h"
#include "platform/data/Connection.h"
#include <cmath>
#include <utility>
#include <vector>

namespace simpleaudit {

namespace {
// The pieces of a material held (over all its sizes and warehouses) and what they are worth.
std::pair<double, double> StockHeld(db::Connection &con, const QVariant &material)
{
    auto s = con.exec(QStringLiteral("select coalesce(sum(fdblSl), 0), coalesce(sum(fdblMoney), 0) from Kcgl_StockLedger_View "
                                     "where fstrProductID = :p"),
                      {{QStringLiteral("p"), material}});
    if (!s.next())
        return {0, 0};
    return {s.value(0).toDouble(), s.value(1).toDouble()};
}

// What a bill moved of each material: the quantity, the money and its first movement's place.
struct Moved
{
    // In q and v, what came in is positive and what went out negative, so subtracting them from
    // the stock held undoes the bill.
    QVariant material;
    double q, v;
    // The lowest fintID of the bill's movements of this material; a movement with a higher one
    // counts as later.
    QVariant pos;
};
// Only the materials the bill brought in, when inOnly.
std::vector<Moved> MaterialsMoved(db::Connection &con, const QString &type, const QString &no, bool inOnly)
{
    std::vector<Moved> moved;
    // Grouping nets several lines of one material, so inOnly judges the bill's net quantity and
    // not its single lines.
    auto r = con.exec(QStringLiteral("select fstrProductID, sum(coalesce(fdblSl, 0)), sum(coalesce(fdblMoney, 0)), min(fintID) "
                                     "from Kcgl_CalcKc where fstrBillType = :t and fstrBillNo = :no group by fstrProductID %1order by 1")
                          .arg(inOnly ? QStringLiteral("having sum(coalesce(fdblSl, 0)) > 0 ") : QString()),
                      {{QStringLiteral("t"), type}, {QStringLiteral("no"), no}});
    while (r.next())
        moved.push_back({r.value(0), r.value(1).toDouble(), r.value(2).toDouble(), r.value(3)});
    return moved;
}
} // namespace

double InboundMoney(db::Connection &con, const QVariant &material, double q, double money)
{
    // Also keeps the division by q below away from zero.
    if (q <= 0)
        return money;
    const auto [held, worth] = StockHeld(con, material);
    // With -10 pieces worth -50, a line of 30 for 180 books 50 + 20 * 180 / 30 = 170, which leaves
    // 20 pieces worth 120, the line's own price of 6. A line that leaves the stock still below
    // nothing keeps its full money.
    if (held < -0.00005 && held + q >= -0.00005)
        return std::round((-worth + (held + q) * money / q) * 10000) / 10000;
    return money;
}

QString LiftRefusal(db::Connection &con, const QString &type, const QString &no)
{
    // A lift shows only as a gap between the movement's money and its line's money, such as 170
    // booked for a line of 180. Both sides must therefore be worked out as the booking did: for
    // RKD the product money less fdblslRMBMoney, for LLD the line's money without its sign.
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
    const std::vector<Moved> moved = MaterialsMoved(con, QStringLiteral("LLD"), no, false);
    for (const Moved &m : moved) {
        const auto [held, worth] = StockHeld(con, m.material);
        // If the bill issued 10 pieces worth 50 and left none, and a later issue took 5 at 12, the
        // stock is -5 worth -60. Giving the 10 back would leave 5 pieces worth -10, which is
        // refused.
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
    const std::vector<Moved> brought = MaterialsMoved(con, type, no, true);
    const auto worthless = [](double q, double v) { return q >= -0.00005 && v < -0.005; };
    for (const Moved &b : brought) {
        const auto [held, worth] = StockHeld(con, b.material);
        // A material already in that state is passed over, since this un-audit would not be what
        // causes it.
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

void RevalueUnissued(db::Connection &con, const QString &type, const QString &no)
{
    for (const Moved &m : MaterialsMoved(con, type, no, false)) {
        if (m.q >= 0)
            continue;
        const auto [heldNow, worthNow] = StockHeld(con, m.material);
        // The stock as it will stand once this bill's movements are gone.
        const double held = heldNow - m.q, worth = worthNow - m.v;
        if (held < -0.00005 || worth >= -0.005)
            continue;
        // The worth the remaining pieces should have, at this bill's price, less the worth they
        // would have. With 5 pieces left worth -10 and a bill of 10 pieces for 50, that is 25 + 10
        // = 35.
        double shortfall = (held > 0.00005 ? std::round(held * std::max(-m.v, 0.0) / -m.q * 10000) / 10000 : 0.0) - worth;
        // The coalesce to 0 lets every issue of the material qualify when it has no movement in.
        auto later = con.exec(QStringLiteral("select fintID, fdblMoney from Kcgl_CalcKc where fstrProductID = :p "
                                             "and fstrBillType = 'LLD' and coalesce(fdblSl, 0) < 0 and coalesce(fdblMoney, 0) < 0 "
                                             "and not (fstrBillType = :t and fstrBillNo = :no) and fintID > coalesce((select max(x.fintID) "
                                             "from Kcgl_CalcKc x where x.fstrProductID = :p and coalesce(x.fdblSl, 0) > 0), 0) "
                                             "order by fintID desc"),
                              {{QStringLiteral("p"), m.material}, {QStringLiteral("t"), type}, {QStringLiteral("no"), no}});
        std::vector<std::pair<QVariant, double>> taken;
        while (later.next())
            taken.emplace_back(later.value(0), later.value(1).toDouble());
        // The rows are read out and the query closed before the updates below change the same
        // table.
        later.finish();
        for (const auto &[id, money] : taken) {
            if (shortfall <= 0.00005)
                break;
            // Capped at what the issue took out, so its money rises to zero at most. A shortfall
            // of 35 turns an issue of -60 into -25; against one of -20 it takes 20 and carries 15
            // to the next older issue.
            const double eased = std::min(shortfall, -money);
            con.execute(QStringLiteral("update Kcgl_CalcKc set fdblMoney = :m where fintID = :id"),
                        {{QStringLiteral("m"), std::round((money + eased) * 10000) / 10000}, {QStringLiteral("id"), id}});
            shortfall -= eased;
        }
    }
}

} // namespace simpleaudit
