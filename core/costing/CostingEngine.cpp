/*
 * Turns a charging mode, given as a text in the price item, into quantity, price and money for one
 * row. CalcProcessMoney fetches unit prices for the customer's class and a comparison class, lets
 * Derive compute area and runs, and passes both on to applyMode, which yields a quantity or a
 * whole amount. Sub-process amounts are added next; floor, ceiling and minimum follow in that
 * order. Both classes are computed side by side, and no state is kept between calls.
 */
#include "core/costing/CostingEngine.h"
#include "core/costing/CostingNumbers.h"
#include <cmath>

namespace costing {

namespace {
const QString StartPriceMode = QStringLiteral("按起印价+千印*(色数+专色*2)");
const QString StartPriceGradedMode = QStringLiteral("按起印价+千印*(色数+专色*2)(分级)");
const QString SheetsGradedMode = QStringLiteral("按印张数量(分级)");
const QString CopiesGradedMode = QStringLiteral("按产品数量(分级)");
const QString FixedBand = QStringLiteral("固定值");

QString T(const char *s)
{
    return LiteralText(s);
}
} // namespace

ClassPrice GetClassPrice(const PriceItem &item, const QString &customerClass, const PriceList &list)
{
    ClassPrice r;
    if (customerClass == ClassIndirect) {
        r.price = item.price;
    } else if (customerClass == ClassDirect) {
        r.price = item.price1;
    } else if (customerClass == ClassVipIndirect) {
        r.price = item.price2;
    } else {
        double ratio = list.ratioOf(customerClass);
        if (ratio == 0.0) {
            r.messages << WrongClassText;
            ratio = 100.0;
        }
        // The ratio is a percentage: a price1 of 2.5 at 80 gives 2, and the substituted 100 leaves
        // price1 unchanged.
        r.price = Sig15(item.price1 * ratio / 100.0);
    }
    return r;
}

QString ComparisonClass(const QString &customerClass)
{
    return customerClass == ClassIndirect ? ClassVipIndirect : ClassIndirect;
}

// Has to pick the column that GetClassPrice would pick for the class ComparisonClass returns;
// change one and the others must follow. As that class is always a named one, no ratio and no
// message is involved.
double GetOtherClassPrice(const PriceItem &item, const QString &customerClass)
{
    return customerClass == ClassIndirect ? item.price2 : item.price;
}

// 3200 counts as 4 with wholeThousands and as 3.2 without.
double Thousands(double x, const CostingOptions &o)
{
    return o.wholeThousands ? Ceil6(x / 1000.0) : Sig15(x / 1000.0);
}

// With the floor on, 1 counts as 2, and 2 or 3 count as 4; 0 and values from 4 up pass unchanged.
double FlooredColours(double c, const CostingOptions &o)
{
    if (!o.colourFloor)
        return c;
    if (c == 1.0)
        return 2.0;
    if (c == 2.0 || c == 3.0)
        return 4.0;
    return c;
}

namespace {
// Rb divides by the number-up only when the pages do not fill one sheet side.
double bookletRun(const PartFigures &f)
{
    if (f.P < f.U)
        return Divide(f.N * f.P, f.U, T("单面P数"));
    return f.N;
}
} // namespace

DerivedFigures Derive(const PartFigures &f, const CostingOptions &o)
{
    DerivedFigures d;
    // Any unit text other than mm is taken as centimetres: 1000 x 700 mm and 100 x 70 cm both give
    // 0.7 square metres.
    d.a = Sig15(f.W * f.L / (o.pressSizeUnit == QStringLiteral("mm") ? 1000000.0 : 10000.0));
    d.Rs = f.workAndTurn ? Sig15(2 * f.S) : f.S;
    // Only C passes through the floor, while K counts double: C = 3 and K = 1 give 4 + 2 = 6 with
    // the floor on.
    d.G = FlooredColours(f.C, o) + 2 * f.K;
    d.Rb = f.booklet ? bookletRun(f) : f.N;
    return d;
}

// Walks the bands in list order, charging each on what is left of the run and then taking the
// band's end off it. A fixed band of 200 with end 3000, then a step band of 1000 at 30, prices a
// run of 5000 as 200 + 2 * 30 = 260 before the factor. Without bands the amount is 0.
GradedAmount GradedRule(const QString &item, double run, double factor, bool plateText, double Z,
                        const PriceList &list)
{
    GradedAmount g;
    double remaining = Sig15(run);
    for (const PriceBand &band : list.bandsOf(item)) {
        // Only a negative rest stops the walk, so a run of 0 still pays a fixed first band.
        if (Round6(remaining) < 0.0)
            break;
        double c = 0;
        if (band.kind == FixedBand)
            c = band.amount;
        else
            c = Sig15(Ceil6(Divide(remaining, band.step, T("分级步长"))) * band.amount);
        g.amount = Sig15(g.amount + factor * c);
        if (plateText) {
            if (band.kind == FixedBand)
                g.text += T("[按付数") + NumText(Z) + T("*起印价]*") + NumText(band.amount) + T(" + ");
            else
                g.text += T("[按付数") + NumText(Z) + u'*' + NumText(c) + T(")]") + T(" + ");
        } else {
            if (band.kind == FixedBand)
                g.text += T("[起价]*") + NumText(band.amount) + T(" + ");
            else
                g.text += T("[递增") + NumText(c) + T(")]") + T(" + ");
        }
        remaining = Sig15(remaining - band.end);
    }
    return g;
}

// Takes the quantity from the sub-process's own mode, prices it for the class and then applies its
// limits. M is the parent row's manual figure. Graded and start-price modes are not handled here
// and leave the quantity at 0.
double SubProcessAmount(const QString &cls, const QString &process, const QString &item, double M,
                        const PartFigures &f, const LineContext &line, const PriceList &list,
                        const CostingOptions &o, QStringList *messages)
{
    const PriceItem *sub = list.findSubProcess(process, item);
    if (!sub)
        return 0.0;
    const ClassPrice cp = GetClassPrice(*sub, cls, list);
    if (messages)
        *messages << cp.messages;
    const DerivedFigures d = Derive(f, o);
    const double CK = f.C + f.K;
    const QString &mode = sub->mode;
    double q = 0;
    // Page modes give 0 for a part that is not a booklet, and the page-area modes also when the
    // area is empty.
    if (mode == T("按固定价格"))
        q = 1;
    else if (mode == T("按印版"))
        q = f.Z;
    else if (mode == T("按色数"))
        q = CK;
    else if (mode == T("按色数*付数")) {
        q = CK * f.Z;
        // Each started multiple of runPerPlate counts the plates again: 4 colours on 2 sets, a run
        // of 12000 and 10000 per plate give 4 * 2 * 2 = 16.
        if (sub->runPerPlate > 0) {
            const double run = f.booklet ? d.Rb : (f.workAndTurn ? Ceil6(2 * f.S) : Ceil6(f.S));
            q = CK * f.Z * Ceil6(run / sub->runPerPlate);
        }
    } else if (mode == T("按P数*色数"))
        q = f.booklet ? CK * f.P : 0;
    else if (mode == T("按P面积*P数*产品数"))
        q = f.booklet && !f.areaEmpty ? f.N * f.P * f.A : 0;
    else if (mode == T("按P面积*P/2数*产品数"))
        q = f.booklet && !f.areaEmpty ? f.N * f.P * f.A / 2 : 0;
    else if (mode == T("按P数*产品数"))
        q = f.booklet ? f.N * f.P : 0;
    else if (mode == T("按印张面积*印张数"))
        q = f.S * d.a;
    else if (mode == T("按印张面积*2*印张数"))
        q = 2 * f.S * d.a;
    else if (mode == T("按P数"))
        q = f.booklet ? f.P : 0;
    else if (mode == T("按色数*印张面积"))
        q = f.sides == T("双面") ? 2 * CK * d.a : CK * d.a;
    else if (mode == T("按指定数量") || mode == T("按指定面积"))
        q = M;
    else if (mode == T("按印张数量"))
        q = f.S;
    else if (mode == T("按印张数量*色数"))
        q = CK * f.S;
    else if (mode == T("按指定面积*指定数量"))
        q = M;
    else if (mode == T("按印张面积"))
        q = d.a;
    else if (mode == T("按印张面积*2"))
        q = 2 * d.a;
    else if (mode == T("按产品数量"))
        q = f.N;
    else if (mode == T("按指定数量*印张数"))
        q = M * f.S;
    else if (mode == T("按指定数量*产品数") || mode == T("按指定面积*产品数"))
        q = M * f.N;
    else if (mode == T("按指定面积*印张数"))
        q = M * f.S;
    double amount = Sig15(Sig15(q) * cp.price);
    const double Q = line.lineQuantity;
    // Floor and ceiling are prices per quoted unit: an amount of 50 over 1000 is 0.05, and a floor
    // of 0.08 lifts it to 80. An amount of 0 is lifted too, unlike in CalcProcessMoney.
    if (sub->floorOn && sub->floor > Divide(amount, Q, T("报价数量")))
        amount = Sig15(sub->floor * Q);
    if (sub->ceilingOn && sub->ceiling < Divide(amount, Q, T("报价数量")))
        amount = Sig15(sub->ceiling * Q);
    // The minimum is a whole amount, not a unit price, and comes after the ceiling, so it can lift
    // the result above it.
    if (sub->minimumOn && sub->minimum > amount)
        amount = sub->minimum;
    // Has to stay last: beyond the sheet limit the sub-process costs nothing, even if a floor or
    // minimum had set an amount.
    if (sub->sheetLimitOn && Round6(f.S) > Round6(sub->sheetLimit))
        amount = 0;
    return amount;
}

namespace {
// Carries one of two results: a quantity q that the caller multiplies by the unit prices, or, with
// total set, finished amounts for both classes that the caller divides by per.
struct ModeOutcome
{
    double q = 0;
    QString text;
    bool total = false;   // the mode gave an amount, turned into price and quantity below
    double amount = 0, compareAmount = 0;
    double per = 0;       // the quantity the amount is spread over
    QString perName;      // its name for a zero-divisor message
};

// Maps the mode text to an outcome and its explaining text. An unlisted mode, or a page mode on a
// part that is not a booklet, leaves q at 0, so the row's own amount becomes 0 without an error.
ModeOutcome applyMode(const PriceItem &it, const PartFigures &f, const DerivedFigures &d, double M,
                      double o, double m, const PriceList &list, const CostingOptions &opt)
{
    ModeOutcome r;
    const QString &mode = it.mode;
    const double CK = Sig15(f.C + f.K);
    const QString ck = NumText(CK);
    auto run = [&] { return f.booklet ? d.Rb : Ceil6(d.Rs); };
    if (mode == T("按固定价格")) {
        r.q = 1;
        r.text = T("[按固定价格]");
    } else if (mode == T("按色令")) {
        r.q = Sig15(f.Z * Thousands(f.booklet ? d.Rb : d.Rs, opt) * d.G);
        r.text = T("[按色令(") + NumText(r.q) + T(")]");
    } else if (mode == T("按印版")) {
        r.q = f.Z;
        r.text = T("[按印版(") + NumText(f.Z) + T(")]");
    } else if (mode == StartPriceMode) {
        // In this mode the item's minimum serves as the start price. It covers the first 3000 of
        // the run for each plate set.
        const double G0 = it.minimum;
        bool test = false;
        double k = 0;
        const double R = f.booklet ? d.Rb : d.Rs;
        // Booklets are tested on the exact thousands, sheets on what Thousands returns. A sheet
        // run of 2500 with wholeThousands passes as 3, but k is then -0.5 counted up to 0, which
        // leaves the start price alone.
        if (f.booklet)
            test = Round6(R / 1000.0) >= 3.0;
        else
            test = Round6(Thousands(R, opt)) >= 3.0;
        k = opt.wholeThousands ? Ceil6((R - 3000.0) / 1000.0) : Sig15((R - 3000.0) / 1000.0);
        if (test) {
            // A run of 5200 with wholeThousands gives k = 3; with a load of 4 and a price of 10
            // the increment is 120, and a start price of 200 on 2 plate sets makes (200 + 120) * 2
            // = 640.
            const double increment = Sig15(k * d.G * o);
            r.amount = Sig15((G0 + increment) * f.Z);
            r.compareAmount = Sig15((G0 + Sig15(k * d.G * m)) * f.Z);
            r.text = T("[按付数") + NumText(f.Z) + T("*(起印价") + NumText(G0) + T("+递增价") +
                     NumText(increment) + T(")]");
        } else {
            r.amount = r.compareAmount = Sig15(G0 * f.Z);
            r.text = T("[按付数") + NumText(f.Z) + T("*起印价]*") + NumText(G0);
        }
        r.total = true;
        r.per = f.Z;
        r.perName = T("付数");
    } else if (mode == StartPriceGradedMode) {
        // The bands replace the class prices here, so both classes get the same amount. The factor
        // multiplies by the plate sets, and per divides by them again.
        const GradedAmount g = GradedRule(it.item, run(), f.Z, true, f.Z, list);
        r.amount = r.compareAmount = g.amount;
        r.text = g.text;
        r.total = true;
        r.per = f.Z;
        r.perName = T("付数");
    } else if (mode == T("按色数")) {
        r.q = CK;
        r.text = T("[按色数") + NumText(f.C) + T("]");
    } else if (mode == T("按色数*付数")) {
        double plates = f.Z;
        if (it.runPerPlate > 0)
            plates = Sig15(f.Z * Ceil6(run() / it.runPerPlate));
        r.q = Sig15(CK * plates);
        r.text = T("[按色数") + ck + T("*付数") + NumText(plates) + T("]");
    } else if (mode == T("按P数*色数")) {
        if (f.booklet) {
            r.q = Sig15(CK * f.P);
            r.text = T("[按P数") + NumText(f.P) + T("*色数") + ck + T("]");
        }
    } else if (mode == T("按P面积*P数*产品数")) {
        if (f.booklet && !f.areaEmpty) {
            r.q = Sig15(f.N * f.P * f.A);
            r.text = T("[按P面积") + NumText(f.A) + T("*按P数") + NumText(f.P) + T("*产品数") + NumText(f.N) + T("]");
        }
    } else if (mode == T("按P面积*P/2数*产品数")) {
        if (f.booklet && !f.areaEmpty) {
            r.q = Sig15(f.N * f.P * f.A / 2);
            r.text = T("[按P面积") + NumText(f.A) + T("*按P/2数") + NumText(f.P / 2) + T("*产品数") + NumText(f.N) + T("]");
        }
    } else if (mode == T("按P数*产品数")) {
        if (f.booklet) {
            r.q = Sig15(f.N * f.P);
            r.text = T("[按P数") + NumText(f.P) + T("*产品数") + NumText(f.N) + T("]");
        }
    } else if (mode == T("按印张面积*印张数")) {
        r.q = Sig15(f.S * d.a);
        r.text = T("[按印张面积") + NumText(d.a) + T("*印张数") + NumText(f.S) + T("]");
    } else if (mode == T("按印张面积*2*印张数")) {
        r.q = Sig15(2 * f.S * d.a);
        r.text = T("[按印张面积") + NumText(d.a) + T("*2*印张数") + NumText(f.S) + T("]");
    } else if (mode == T("按印张面积*印张数*指定数量")) {
        r.q = Sig15(M * f.S * d.a);
        r.text = T("[按印张面积") + NumText(d.a) + T("*印张数") + NumText(f.S) + T("*指定数量") + NumText(M) + T("]");
    } else if (mode == T("按印张面积*2*印张数*指定数量")) {
        r.q = Sig15(2 * M * f.S * d.a);
        r.text = T("[按印张面积") + NumText(d.a) + T("*2*印张数") + NumText(f.S) + T("*指定数量") + NumText(M) + T("]");
    } else if (mode == T("按P数")) {
        if (f.booklet) {
            r.q = f.P;
            r.text = T("[按P数") + NumText(f.P) + T("]");
        }
    } else if (mode == T("按色数*印张面积")) {
        r.q = Sig15(CK * d.a);
        r.text = T("[按色数") + ck + T("*印张面积") + NumText(d.a) + T("]");
    } else if (mode == T("按色数*印张面积*2")) {
        r.q = Sig15(2 * CK * d.a);
        r.text = T("[按色数") + ck + T("*印张面积") + NumText(d.a) + T("*2]");
    } else if (mode == T("按指定数量")) {
        r.q = M;
        r.text = T("[按指定数量") + NumText(M) + T("]");
    } else if (mode == T("按指定面积")) {
        r.q = M;
        r.text = T("[按指定面积") + NumText(M) + T("]");
    } else if (mode == T("按印张数量")) {
        r.q = f.S;
        r.text = T("[按印张数量") + NumText(f.S) + T("]");
    } else if (mode == SheetsGradedMode) {
        const GradedAmount g = GradedRule(it.item, Ceil6(f.S), 1, false, f.Z, list);
        r.amount = r.compareAmount = g.amount;
        r.text = g.text;
        r.total = true;
        r.per = f.S;
        r.perName = T("印张数");
    } else if (mode == T("按印张数量*色数")) {
        r.q = Sig15(f.C * (f.S + f.spoilage));
        r.text = T("[按印张数量") + NumText(f.S) + T("*色数") + ck + T("]");
    } else if (mode == T("按指定面积*指定数量")) {
        r.q = M;
        r.text = T("[按指定面积*指定数量") + NumText(M) + T("]");
    } else if (mode == T("按印张面积")) {
        r.q = d.a;
        r.text = T("[按印张面积") + NumText(d.a) + T("]");
    } else if (mode == T("按印张面积*2")) {
        r.q = Sig15(2 * d.a);
        r.text = T("[按印张面积") + NumText(2 * d.a) + T("]");
    } else if (mode == T("按产品数量")) {
        r.q = f.N;
        r.text = T("[按产品数量") + NumText(f.N) + T("]");
    } else if (mode == CopiesGradedMode) {
        const GradedAmount g = GradedRule(it.item, Ceil6(f.N), 1, false, f.Z, list);
        r.amount = r.compareAmount = g.amount;
        r.text = g.text;
        r.total = true;
        r.per = f.N;
        r.perName = T("产品数量");
    } else if (mode == T("按指定数量*印张数")) {
        r.q = Sig15(M * f.S);
        r.text = T("[按指定数量") + NumText(M) + T("*印张数") + NumText(f.S) + T("]");
    } else if (mode == T("按指定数量*产品数")) {
        r.q = Sig15(M * f.N);
        r.text = T("[按指定数量") + NumText(M) + T("*产品数") + NumText(f.N) + T("]");
    } else if (mode == T("按指定面积*产品数")) {
        r.q = Sig15(M * f.N);
        r.text = T("[按指定面积") + NumText(M) + T("*产品数") + NumText(f.N) + T("]");
    } else if (mode == T("按指定面积*印张数")) {
        r.q = Sig15(M * f.S);
        r.text = T("[按指定面积") + NumText(M) + T("*印张数") + NumText(f.S) + T("]");
    }
    return r;
}
} // namespace

// The item's own amount and the sub-process sums stay apart until the limits are judged, because
// floor, ceiling and minimum are compared with the own amount alone. The figures are collected in
// a copy, so an early return leaves row untouched.
PricingResult CalcProcessMoney(ProcessRow &row, const PartFigures &f, const LineContext &line,
                               const PriceList &list, const CostingOptions &opt)
{
    PricingResult result;
    const PriceItem *it = list.findItem(row.process, row.item);
    if (!it) {
        result.status = PricingResult::Status::ItemNotFound;
        return result;
    }
    try {
        const ClassPrice cp = GetClassPrice(*it, line.customerClass, list);
        result.messages << cp.messages;
        double o = cp.price;
        double m = GetOtherClassPrice(*it, line.customerClass);
        const DerivedFigures d = Derive(f, opt);
        const ModeOutcome mo = applyMode(*it, f, d, row.manual, o, m, list, opt);
        double q = mo.q;
        QString text = mo.text;
        // A total is turned back into price and quantity so that the same q * o below serves both
        // kinds: 640 over 2 sets becomes 320 x 2.
        if (mo.total) {
            o = Divide(mo.amount, mo.per, mo.perName);
            m = Divide(mo.compareAmount, mo.per, mo.perName);
            q = mo.per;
        } else {
            text += u'*' + NumText(o);
        }
        // Sub-processes, for the customer's class and the comparison class.
        const QString otherClass = ComparisonClass(line.customerClass);
        double h = 0, g = 0;
        for (const PriceItem *sub : list.subProcessesOf(row.item)) {
            const double x = SubProcessAmount(line.customerClass, sub->process, sub->item, row.manual, f,
                                              line, list, opt, &result.messages);
            h = Sig15(h + x);
            const double y = SubProcessAmount(otherClass, sub->process, sub->item, row.manual, f, line,
                                              list, opt, &result.messages);
            g = Sig15(g + y);
            text += T("+[") + sub->item + NumText(x) + T("]");
            // h is the sum so far, so the row is given up when nothing up to this sub-process has
            // cost anything; a 0 that follows a charged one passes.
            if (h == 0.0) {
                result.status = PricingResult::Status::Aborted;
                result.messages << row.item + T(" 中的 ") + sub->item + T("费用要") + sub->mode + T("计算,请输入");
                return result;
            }
        }
        ProcessRow out = row;
        out.unit = it->unit;
        out.text = text;
        out.qty = Sig15(q);
        out.price = Sig15(o);
        const double own = Sig15(q * o);
        const double ownCompare = Sig15(q * m);
        out.money = Sig15(own + h);
        out.comparePrice = Sig15(m);
        out.compareMoney = Sig15(ownCompare + g);
        const double Q = line.lineQuantity;
        auto perQ = [&](double amount) { return Divide(amount, Q, T("报价数量")); };
        // An own amount of 50 over 1000 is 0.05; a floor of 0.08 then sets quantity 1000, and with
        // sub-processes of 20 the money is 80 + 20 = 100.
        if (it->floorOn) {
            if (own > 0 && it->floor > perQ(own)) {
                out.qty = Q;
                out.price = it->floor;
                out.money = Sig15(it->floor * Q + (h > 0 ? h : 0));
                out.text = T("[按小于设定单价 数量") + NumText(Q) + T("*单价") + NumText(it->floor) +
                           (h > 0 ? T("附加费用") + NumText(h) : QString()) + T("]");
            }
            if (ownCompare > 0 && it->floor > perQ(ownCompare)) {
                out.comparePrice = it->floor;
                out.compareMoney = Sig15(it->floor * Q + (g > 0 ? g : 0));
            }
        }
        // Tests own again and not the money just written; when both limits hit, the ceiling's
        // figures replace the floor's.
        if (it->ceilingOn) {
            if (own > 0 && it->ceiling < perQ(own)) {
                out.qty = Q;
                out.price = it->ceiling;
                out.money = Sig15(it->ceiling * Q + h);
                out.text = T("[按大于设定单价 数量") + NumText(Q) + T("*单价") + NumText(it->ceiling) +
                           (h > 0 ? T(" 附加费用:") + NumText(h) : QString()) + T("]");
            }
            if (ownCompare > 0 && it->ceiling < perQ(ownCompare)) {
                out.comparePrice = it->ceiling;
                out.compareMoney = Sig15(it->ceiling * Q + (g > 0 ? g : 0));
            }
        }
        // Comes last and overwrites what floor or ceiling wrote, again judged on own.
        if (it->minimumOn) {
            if (own > 0 && it->minimum > own) {
                if (h > 0) {
                    out.text = T("[按小于设定价格,价格") + NumText(it->minimum) + T("+附加费用:") + NumText(h) + T("]");
                    out.money = Sig15(it->minimum + h);
                } else {
                    out.text = T("[按小于设定价格,价格") + NumText(it->minimum) + T("]");
                    out.money = it->minimum;
                }
                // Unlike with floor and ceiling, the price here includes the sub-processes: a
                // minimum of 60 plus 20 over 1000 gives 0.08, so that quantity times price equals
                // the money.
                out.qty = Q;
                out.price = perQ(out.money);
            }
            if (ownCompare > 0 && it->minimum > ownCompare) {
                out.compareMoney = Sig15(it->minimum + (g > 0 ? g : 0));
                out.comparePrice = perQ(out.compareMoney);
            }
        }
        // The one write to the caller's row, placed after the last division that could fail.
        row = out;
    } catch (const CostingError &e) {
        result.status = PricingResult::Status::Error;
        result.error = e.message();
    }
    return result;
}

} // namespace costing
