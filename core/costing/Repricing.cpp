/*
 * Recalculates a stored quotation's total for another quantity X without running the full costing.
 * RecalcQuotation scales each part's stored figures by X / Q0, prices the rows belonging to that
 * part from the current price list through rowAmount and subAmount, and adds the material.
 * Intermediate amounts pass through Sig15 and only the final total through RoundMoney. A
 * CostingError at any point ends the run with its message in place of a total.
 */
#include "core/costing/Repricing.h"
#include "core/TextUtils.h"
#include "core/costing/CostingEngine.h"
#include "core/costing/CostingNumbers.h"

namespace costing {

namespace {
QString T(const char *s)
{
    return LiteralText(s);
}

// One part's figures at the new quantity, filled by RecalcQuotation before any row is priced: Sx
// press sheets, a sheet area, Rb and Rs the run of a booklet and of any other part, G the weighted
// colours. The part pointer is borrowed from the input.
struct Scaled
{
    const StoredPart *part = nullptr;
    double X = 0, Sx = 0, a = 0, Rb = 0, Rs = 0, G = 0;
};

// Prices one sub-process by its own mode; M is the manual figure of the main row. Page-based modes
// give 0 outside a booklet, and an unmatched mode leaves q at 0, though the limits below still
// apply.
double subAmount(const PriceItem &sub, const QString &cls, double M, const Scaled &s, const PriceList &list,
                 QStringList &messages)
{
    const StoredPart &p = *s.part;
    const ClassPrice cp = GetClassPrice(sub, cls, list);
    messages << cp.messages;
    const double CK = p.C + p.K;
    const QString &m = sub.mode;
    double q = 0;
    if (m == T("按固定价格")) q = 1;
    else if (m == T("按印版")) q = p.Z;
    else if (m == T("按色数")) q = CK;
    else if (m == T("按色数*付数")) q = CK * p.Z;
    else if (m == T("按P数*色数")) q = p.booklet ? CK * p.P : 0;
    else if (m == T("按P面积*P数*产品数")) q = p.booklet && p.A != 0 ? p.A * s.X * p.P : 0;
    else if (m == T("按P面积*P/2数*产品数")) q = p.booklet && p.A != 0 ? p.A * s.X * p.P / 2 : 0;
    else if (m == T("按P数*产品数")) q = p.booklet ? s.X * p.P : 0;
    else if (m == T("按P数")) q = p.booklet ? p.P : 0;
    else if (m == T("按印张面积*印张数")) q = s.Sx * s.a;
    else if (m == T("按印张面积*2*印张数")) q = 2 * s.Sx * s.a;
    else if (m == T("按色数*印张面积")) q = CK * s.a;
    else if (m == T("按色数*印张面积*2")) q = 2 * CK * s.a;
    else if (m == T("按指定数量") || m == T("按指定面积*指定数量") || m == T("按指定面积")) q = M;
    else if (m == T("按印张数量")) q = s.Sx;
    else if (m == T("按印张数量*色数")) q = CK * s.Sx;
    else if (m == T("按印张面积")) q = s.a;
    else if (m == T("按印张面积*2")) q = 2 * s.a;
    else if (m == T("按产品数量")) q = s.X;
    else if (m == T("按指定数量*印张数") || m == T("按指定面积*印张数")) q = M * s.Sx;
    else if (m == T("按指定数量*产品数") || m == T("按指定面积*产品数")) q = M * s.X;
    double amount = Sig15(Sig15(q) * cp.price);
    // Floor and ceiling are prices per copy. With X = 1000, an amount of 300 is 0.3 a copy, so a
    // floor of 0.5 lifts it to 500. The division relies on RecalcQuotation having turned away X =
    // 0.
    if (sub.floorOn && sub.floor > Sig15(amount / s.X))
        amount = Sig15(s.X * sub.floor);
    if (sub.ceilingOn && sub.ceiling < Sig15(amount / s.X))
        amount = Sig15(s.X * sub.ceiling);
    // Comes last, so the minimum charge wins even over the ceiling.
    if (sub.minimumOn && sub.minimum > amount)
        amount = sub.minimum;
    return amount;
}

// The amount of one row: t x q by the stored mode, or the amount of a mode with a total.
double rowAmount(const PriceItem &it, const QString &mode, double t, double M, const Scaled &s,
                 const PriceList &list, const CostingOptions &o)
{
    const StoredPart &p = *s.part;
    const double CK = Sig15(p.C + p.K);
    const double run = p.booklet ? s.Rb : s.Rs;
    // Most modes only set q and end in t x q; an unmatched one gives 0. The starting-price and
    // graded modes return a finished amount, which must not be multiplied by t again. With a run
    // per plate of 50000, a run of 120000 needs 3 rounds of plates, so 4 colours on 2 sets count
    // 24.
    double q = 0;
    if (mode == T("按固定价格")) q = 1;
    else if (mode == T("按色令")) q = p.Z * Thousands(run, o) * s.G;
    else if (mode == T("按印版")) q = p.Z;
    else if (mode == T("按起印价+千印*(色数+专色*2)")) {
        // The item's minimum serves as the starting price, covering the first 3000 of the run.
        // With G0 = 300, G = 4, t = 20, Z = 2 and a run of 5500, k is 2.5 and the amount (300 +
        // 200) x 2 = 1000. Counting whole thousands, k is 3 and the amount 1080.
        const double G0 = it.minimum;
        const bool test = p.booklet ? Round6(s.Rb / 1000.0) >= 3.0 : Round6(Thousands(s.Rs, o)) >= 3.0;
        const double R = p.booklet ? s.Rb : s.Rs;
        const double k = o.wholeThousands ? Ceil6((R - 3000.0) / 1000.0) : Sig15((R - 3000.0) / 1000.0);
        return test ? Sig15((G0 + Sig15(k * s.G * t)) * p.Z) : Sig15(G0 * p.Z);
    } else if (mode == T("按起印价+千印*(色数+专色*2)(分级)"))
        return GradedRule(it.item, run, p.Z, true, p.Z, list).amount;
    else if (mode == T("按色数")) q = CK;
    else if (mode == T("按色数*付数"))
        q = it.runPerPlate > 0 ? CK * p.Z * Ceil6(run / it.runPerPlate) : CK * p.Z;
    else if (mode == T("按P数*色数")) q = CK * p.P;
    else if (mode == T("按P数")) q = p.P;
    else if (mode == T("按色数*印张面积")) q = CK * s.a;
    else if (mode == T("按色数*印张面积*2")) q = 2 * CK * s.a;
    else if (mode == T("按指定数量") || mode == T("按指定面积") || mode == T("按指定面积*指定数量")) q = M;
    else if (mode == T("按印张面积")) q = s.a;
    else if (mode == T("按印张面积*2")) q = 2 * s.a;
    else if (mode == T("按P面积*P数*产品数")) q = s.X * p.A * p.P;
    else if (mode == T("按P面积*P/2数*产品数")) q = s.X * p.A * p.P / 2;
    else if (mode == T("按P数*产品数")) q = s.X * p.P;
    else if (mode == T("按产品数量")) q = s.X;
    else if (mode == T("按产品数量(分级)"))
        return GradedRule(it.item, s.X, 1, false, p.Z, list).amount;
    else if (mode == T("按指定数量*产品数") || mode == T("按指定面积*产品数")) q = s.X * M;
    else if (mode == T("按印张面积*印张数")) q = s.Sx * s.a;
    else if (mode == T("按印张面积*2*印张数")) q = 2 * s.Sx * s.a;
    else if (mode == T("按印张数量")) q = s.Sx;
    else if (mode == T("按印张数量(分级)"))
        return GradedRule(it.item, s.Sx, 1, false, p.Z, list).amount;
    else if (mode == T("按印张数量*色数")) q = CK * s.Sx;
    else if (mode == T("按指定数量*印张数") || mode == T("按指定面积*印张数")) q = M * s.Sx;
    return Sig15(t * Sig15(q));
}
} // namespace

// Cuts at the first dash, so "封面-1" belongs to "封面"; a name without a dash is returned whole.
QString RowPartName(const QString &part)
{
    const qsizetype dash = part.indexOf(u'-');
    return dash < 0 ? part : part.left(dash);
}

RepricingResult RecalcQuotation(const RepricingInput &in, double X, const PriceList &list, const CostingOptions &o)
{
    // Without a customer or a quantity the default result goes back, with repriced left unset.
    RepricingResult r;
    if (!in.hasCustomer || Round6(X) == 0.0)
        return r;
    try {
        const double f = Divide(X, in.Q0, T("报价数量"));
        double total = 0;
        for (const StoredPart &p : in.parts) {
            Scaled s;
            s.part = &p;
            s.X = X;
            s.Sx = Sig15(p.S * f);
            // A booklet's spoilage stays as stored; any other part's grows with the quantity.
            const double spoilage = p.booklet ? p.spoilage : Sig15(p.spoilage * f);
            double material = 0;
            // Scales the stored material cost by new against stored material sheets. At f = 2,
            // 1000 sheets and 100 spoilage become 2200; at 2 cuts that is 1100 material sheets
            // against a stored 550, so the cost doubles. Without cuts the material counts 0.
            if (p.cuts != 0)
                material = Sig15(p.materialCost * Divide(Sig15((s.Sx + spoilage) / p.cuts), p.materialSheets,
                                                         T("材料张数")));
            // Square metres: mm sizes divide by 1,000,000, any other unit is taken as cm.
            s.a = Sig15(p.W * p.L / (o.pressSizeUnit == QStringLiteral("mm") ? 1000000.0 : 10000.0));
            // A part with fewer pages than fit on the form shares it: X = 1000, P = 4 and U = 8
            // give a run of 500.
            s.Rb = p.P < p.U ? Divide(X * p.P, p.U, T("单面P数")) : X;
            // Work-and-turn sheets pass the press twice.
            s.Rs = p.workAndTurn ? Sig15(2 * s.Sx) : s.Sx;
            s.G = FlooredColours(p.C, o) + 2 * p.K;
            double processes = 0;
            for (const StoredRow &row : in.rows) {
                if (RowPartName(row.part) != p.name)
                    continue;
                // An outsourced row has no list price: its stored quantity is scaled and added as
                // money, and the limits below are skipped.
                if (row.mode == OutsourcingMode) {
                    processes = Sig15(processes + Sig15(row.quantity * f));
                    continue;
                }
                const QString item = row.item.isEmpty() ? list.firstItemOf(row.process) : row.item;
                const PriceItem *it = list.findItem(row.process, item);
                if (!it)
                    continue; // an item no longer in the price list counts 0
                const ClassPrice cp = GetClassPrice(*it, in.customerClass, list);
                r.messages << cp.messages;
                double w = rowAmount(*it, row.mode, cp.price, row.manual, s, list, o);
                for (const PriceItem *child : list.subProcessesOf(row.item)) {
                    if (const PriceItem *sub = list.findSubProcess(child->process, child->item))
                        w = Sig15(w + subAmount(*sub, in.customerClass, row.manual, s, list, r.messages));
                }
                // Checked after the sub-processes are added, so the main item's limits govern the
                // whole row, on top of those each sub-process already had.
                if (it->floorOn && it->floor > Sig15(w / X))
                    w = Sig15(X * it->floor);
                if (it->ceilingOn && it->ceiling < Sig15(w / X))
                    w = Sig15(X * it->ceiling);
                if (it->minimumOn && it->minimum > w)
                    w = it->minimum;
                processes = Sig15(processes + w);
            }
            total = Sig15(total + material + processes);
        }
        // Set only once every part has succeeded, so an error never leaves a partial total behind.
        r.total = RoundMoney(total);
        r.repriced = true;
    } catch (const CostingError &e) {
        r.error = e.message();
    }
    return r;
}

} // namespace costing
