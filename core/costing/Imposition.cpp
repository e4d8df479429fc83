/*
 * Works out plate forms, spoilage, press sheets, paper sheets and paper cost from panel figures.
 * The quotation and the ticket share SplitBooklet and offsetSpoilage, reading different spoilage
 * columns. On the ticket, a full recalculation runs in a fixed order: press sheets, then
 * SuggestSignatures, which may write the spoilage, then paper sheets, which add that spoilage. R
 * counts single forms, two to a sheetwise set, while the ticket's boxes hold sets.
 */
#include "core/costing/Imposition.h"
#include "core/costing/CostingNumbers.h"
#include <cmath>

namespace costing {

namespace {
QString T(const char *s)
{
    return LiteralText(s);
}

// A blank text or a value such as 0.0000004 counts as zero; a text that is no number raises
// CostingError.
bool zeroText(const QString &t)
{
    return Round6(ReadFigure(t, QString())) == 0.0;
}

double num(const QString &t, const char *figure)
{
    return ReadFigure(t, T(figure));
}

// The spoilage of the offset and booklet rules from the quotation ("b") or production ("s") columns.
double offsetSpoilage(const SpoilageSettings &s, double R, double S, bool quotation)
{
    double F = 0;
    if (s.yb1)
        F = Sig15((quotation ? s.yb1ab : s.yb1as) * R + (quotation ? s.yb1bb : s.yb1bs) * S);
    // The fixed figure replaces the per-form result instead of adding to it, and the floor applies
    // last. With A 50, B 30, R 2 and S 1 the first rule gives 130; a floor of 200 lifts it to 200.
    if (s.yb2)
        F = quotation ? s.yb2ab : s.yb2as;
    const double floor = quotation ? s.ybXb : s.ybXs;
    if (s.yb && floor > F)
        F = floor;
    return F;
}
} // namespace

// Full sheetwise sets of 2 x U pages are taken first, and the remainder, below 2 x U, goes to
// work-and-turn forms. The flag is looked at only when the pages do not fill one set.
BookletSplit SplitBooklet(double pages, double perSide, bool workAndTurnAllowed)
{
    const long long P = (long long)RoundWhole(pages);
    const long long U = (long long)RoundWhole(perSide);
    if (P == 0)
        throw CostingError(T("P数为0,无法计算"));
    if (U == 0)
        throw CostingError(T("单面P数为0,无法计算"));
    BookletSplit b;
    auto hint = [](long long more, long long suggest) {
        return T(",多") + QString::number(more) + T("P,建议") + QString::number(suggest) + u'P';
    };
    if (P % (2 * U) == 0) {
        b.R = double(2 * (P / (2 * U)));
    } else if (P / (2 * U) >= 1) {
        const long long R = 2 * (P / (2 * U));
        b.R = double(R);
        const long long E = P - R * U;
        // P 20, U 8: R is 2 and E is 4, so one form is left with 4 empty places and the hint
        // suggests 16 pages.
        if (E < U) {
            b.S = 1;
            b.hint = hint(U - E, P - E);
        } else if (E % U == 0) {
            b.S = 1;
        } else {
            // P 28, U 8: E is 12, so two forms are needed; the hint gives 8 - 4 = 4 places over
            // and 28 + 4 - 8 = 24 pages.
            b.S = 2;
            b.hint = hint(U - E % U, P + (U - E % U) - U);
        }
    } else if (workAndTurnAllowed) {
        // Up to U pages fit one form, without a hint. P 12, U 8 takes two forms, with 4 over and 8
        // pages suggested.
        if (P < U || P % U == 0) {
            b.S = 1;
        } else {
            b.S = 2;
            b.hint = hint(U - P % U, P + (U - P % U) - U);
        }
    } else {
        b.R = 2;
    }
    return b;
}

QString PlateNote(double R, double S, const QString &hint)
{
    if (R != 0 && S != 0)
        return NumText(R / 2) + T("付正反版,") + NumText(S) + T("付自翻版") + hint;
    if (R != 0)
        return NumText(R / 2) + T("付正反版") + hint;
    return NumText(S) + T("付自翻版") + hint;
}

// A booklet follows the offset rules even when web is set. When figures it needs are zero it
// returns early with spoilage "0" and labelsSet false.
QuotationImposition CalcBookletImposition(const QuotationImpositionInput &in, const SpoilageSettings &s)
{
    QuotationImposition out;
    auto setLabels = [&](double R, double S, const QString &hint) {
        out.labelsSet = true;
        const QString sets = NumText(R + S);
        out.plateSets = sets == T("0") || sets.isEmpty() ? T("1") : sets;
        out.sheetwise = NumText(R);
        out.workAndTurnSets = NumText(S);
        out.note = PlateNote(R, S, hint);
    };
    double F = 0;
    if (in.booklet) {
        if (RoundWhole(in.P) == 0 || RoundWhole(in.U) == 0)
            return out;
        const BookletSplit b = SplitBooklet(in.P, in.U, in.workAndTurn);
        setLabels(b.R, b.S, b.hint);
        F = offsetSpoilage(s, b.R, b.S, true);
    } else if (!in.web) {
        double R = 0, S = 0;
        if (in.sides == T("正面") || in.sides == T("反面")) {
            out.workAndTurn = false;
            R = 1;
            out.labelsSet = true;
            out.plateSets = T("1");
            out.sheetwise = T("1");
            out.workAndTurnSets = T("0");
            out.note = T("1付单面");
        } else {
            if (in.workAndTurn)
                S = 1;
            else
                R = 2;
            setLabels(R, S, QString());
        }
        F = offsetSpoilage(s, R, S, true);
    } else {
        // The sizes are tested before the web rules, so a zero gives "0" even when a fixed
        // allowance or a floor is on.
        if (Round6(in.feed) == 0 || Round6(in.along) == 0 || Round6(in.across) == 0)
            return out;
        // Coefficient 3, feed 100, Q 10000 and 2 x 2 copies give 0.03 x 100 x 10000 / 4 = 7500.
        if (s.nyb1)
            F = Sig15(s.nyb1ab * 0.01 * in.feed * in.Q / (in.along * in.across));
        if (s.nyb2)
            F = s.nyb2ab;
        if (s.nyb && s.nybXb > F)
            F = s.nybXb;
    }
    out.spoilage = NumText(RoundWhole(F));
    return out;
}

// A false return leaves the panel untouched. For a booklet the split overwrites ticks, sets and
// note; otherwise ticks and sets are input, and only note and spoilage are written.
bool SuggestSignatures(TicketPanel &p, const SpoilageSettings &s)
{
    double R = 0, S = 0;
    auto four = [](QString &colours) {
        if (zeroText(colours))
            colours = T("4");
    };
    if (p.booklet) {
        const double P = num(p.pCount, "P数"), U = num(p.ups, "拼版数");
        if (RoundWhole(P) == 0 || RoundWhole(U) == 0)
            return false;
        const BookletSplit b = SplitBooklet(P, U, p.workAndTurnTicked);
        R = b.R;
        S = b.S;
        p.note = PlateNote(R, S, b.hint);
        if (R != 0 && S != 0) {
            p.workAndTurnSets = NumText(S);
            p.sheetwiseSets = NumText(R / 2);
            p.sheetwiseTicked = p.workAndTurnTicked = true;
            four(p.sheetwiseColours);
            four(p.workAndTurnColours);
        } else if (R != 0) {
            p.workAndTurnTicked = false;
            p.sheetwiseTicked = true;
            p.sheetwiseSets = NumText(R / 2);
            four(p.sheetwiseColours);
        } else {
            p.workAndTurnTicked = true;
            p.workAndTurnSets = NumText(S);
            p.sheetwiseTicked = false;
            four(p.workAndTurnColours);
        }
    } else {
        if (zeroText(p.pressSheets))
            return false;
        // The box holds sets while offsetSpoilage takes forms, hence the doubling. An unticked
        // kind counts 0 whatever its box holds.
        R = p.sheetwiseTicked ? Sig15(2 * num(p.sheetwiseSets, "正反版数")) : 0;
        S = p.workAndTurnTicked ? num(p.workAndTurnSets, "自翻版数") : 0;
        p.note = PlateNote(R, S, QString());
    }
    double F = offsetSpoilage(s, R, S, false);
    if (!p.booklet && p.web)
        F = 0;
    // A zero result keeps the spoilage already in the box, as happens for a web part that is no
    // booklet.
    if (F != 0)
        p.spoilage = NumText(F);
    if (p.spoilage.trimmed().isEmpty())
        p.spoilage = T("0");
    return true;
}

double TicketPressSheets(bool booklet, double Q, double P, double U, double pagesPerCopy, bool roundEvenPerSheet)
{
    if (booklet) {
        // Halves P toward zero, so 17 pages count 8 and -17 count -8.
        const double half = std::floor(std::fabs(RoundWhole(P)) / 2) * (P < 0 ? -1 : 1);
        double perSheet = Divide(half, U, T("拼版数"));
        // P 20, U 4: 10 / 4 = 2.5 sheets per copy goes to the even 2, so Q 1000 gives 2000 sheets
        // instead of 2500.
        if (roundEvenPerSheet)
            perSheet = RoundEven(perSheet);
        return RoundWhole(Q * perSheet);
    }
    if (pagesPerCopy > 1)
        return RoundWhole(Divide(Q * pagesPerCopy, U, T("拼版数")));
    return RoundWhole(Divide(Q, U, T("拼版数")));
}

double TicketPlates(double sheetwiseSets, double spotColours, double workAndTurnSets)
{
    return Sig15(2 * sheetwiseSets + spotColours + workAndTurnSets);
}

// 1000 + 50 sheets at 4 cuts give 262.5, which rounds to 263. Zero cuts raise CostingError.
double PaperSheets(double pressSheets, double spoilage, double cuts)
{
    return RoundWhole(Divide(pressSheets + spoilage, cuts, T("开数")));
}

namespace {
void setPressSheets(TicketPanel &p, bool bookletRule, bool roundEven = false)
{
    const double v = TicketPressSheets(bookletRule, num(p.quantity, "部件数量"), num(p.pCount, "P数"),
                                       num(p.ups, "拼版数"), num(p.pagesPerCopy, "每本页数"), roundEven);
    p.pressSheets = NumText(v);
}

void setPaperSheets(TicketPanel &p)
{
    p.paperSheets = NumText(PaperSheets(num(p.pressSheets, "印张数"), num(p.spoilage, "放张数"), num(p.cuts, "开数")));
}

bool cutsUsable(const QString &t)
{
    const QString c = t.trimmed();
    return !c.isEmpty() && c != T("0");
}
} // namespace

void ApplySizeTemplate(TicketPanel &p, TicketSizes &sizes, const SizeTemplate &t, const SpoilageSettings &s)
{
    sizes.cutWidth = NumText(t.cutWidth);
    sizes.cutLength = NumText(t.cutLength);
    sizes.pressWidth = NumText(t.pressWidth);
    sizes.pressLength = NumText(t.pressLength);
    p.ups = NumText(t.ups);
    p.cuts = NumText(t.cuts);
    // A zero ups or cuts skips the division that would raise on it, and the matching sheets box
    // keeps its text.
    if (Round6(t.ups) != 0)
        setPressSheets(p, false);
    SuggestSignatures(p, s);
    if (Round6(t.cuts) != 0)
        setPaperSheets(p);
}

namespace {
// The nz tests keep zero divisors out of the sheet rules, which would raise on them. They also
// raise on a text that is no number, but each && chain stops at its first false test, so later
// texts may go unread.
QString runTicketTrigger(TicketPanel &p, TicketTrigger trigger, bool autoCalc, const SpoilageSettings &s)
{
    auto nz = [](const QString &t) { return !zeroText(t); };
    const QString needPart = T("请选择部件");
    auto bookletOk = [&] { return !p.booklet || nz(p.pCount); };
    switch (trigger) {
    case TicketTrigger::PressSheets:
    case TicketTrigger::CutSheets:
    case TicketTrigger::CorrugatedQuantity:
        if (autoCalc && nz(p.pressSheets) && nz(p.cuts)) {
            SuggestSignatures(p, s);
            setPaperSheets(p);
        }
        break;
    case TicketTrigger::Cuts:
        if (autoCalc && !p.pressSheets.trimmed().isEmpty() && cutsUsable(p.cuts)) {
            SuggestSignatures(p, s);
            setPaperSheets(p);
        }
        break;
    case TicketTrigger::Spoilage:
        // SuggestSignatures is not run here because it could overwrite the spoilage just typed.
        if (p.spoilage.trimmed().isEmpty())
            p.spoilage = T("0");
        if (cutsUsable(p.cuts))
            setPaperSheets(p);
        break;
    case TicketTrigger::Ups:
        if (autoCalc && nz(p.ups) && nz(p.quantity) && bookletOk()) {
            setPressSheets(p, p.booklet);
            if (nz(p.cuts)) {
                SuggestSignatures(p, s);
                setPaperSheets(p);
            }
        }
        break;
    case TicketTrigger::Quantity:
    case TicketTrigger::PagesPerCopy:
        // Runs without autoCalc, unlike the ups case, and changes nothing when cuts is zero, where
        // the ups case still updates the press sheets.
        if (nz(p.ups) && nz(p.cuts) && nz(p.quantity) && bookletOk()) {
            setPressSheets(p, p.booklet);
            SuggestSignatures(p, s);
            setPaperSheets(p);
        }
        break;
    case TicketTrigger::PCount:
        if (!p.partSelected)
            return needPart;
        if (nz(p.pCount) && nz(p.quantity) && nz(p.ups) && nz(p.cuts)) {
            setPressSheets(p, true);
            SuggestSignatures(p, s);
            setPaperSheets(p);
        }
        break;
    case TicketTrigger::SheetwiseSets:
    case TicketTrigger::WorkAndTurnSets: {
        if (!p.partSelected)
            return needPart;
        const bool sheetwise = trigger == TicketTrigger::SheetwiseSets;
        if (sheetwise && !autoCalc)
            break;
        if (nz(sheetwise ? p.sheetwiseSets : p.workAndTurnSets) && nz(p.ups) && nz(p.quantity) && bookletOk()) {
            setPressSheets(p, p.booklet, true);
            if (nz(p.cuts)) {
                SuggestSignatures(p, s);
                setPaperSheets(p);
            }
        }
        break;
    }
    case TicketTrigger::BookletClicked:
        if (!p.partSelected)
            return needPart;
        // A cover gets its fixed figures before the tests below, so the recalculation reads 4
        // pages.
        if (p.partName.contains(T("封面"))) {
            p.workAndTurnTicked = true;
            p.pCount = T("4");
            p.workAndTurnColours = T("4");
            p.workAndTurnSets = T("1");
        }
        if (nz(p.quantity) && nz(p.ups) && nz(p.cuts) && bookletOk()) {
            setPressSheets(p, p.booklet);
            SuggestSignatures(p, s);
            setPaperSheets(p);
        }
        break;
    }
    return QString();
}
} // namespace

// The cases that return a message do so before changing the working copy, so the panel also stays
// as it was then.
QString ApplyTicketTrigger(TicketPanel &p, TicketTrigger trigger, bool autoCalc, const SpoilageSettings &s)
{
    TicketPanel w = p; // a box text that is no number leaves every box as it was
    const QString message = runTicketTrigger(w, trigger, autoCalc, s);
    p = w;
    return message;
}

// Tests presence, not value: a sheets text of "0" counts as filled. CalcPaperCost skips a material
// that is not filled, without looking it up.
bool MaterialBoxes::filled() const
{
    return !name.trimmed().isEmpty() && !id.isEmpty() && !width.trimmed().isEmpty() &&
           !length.trimmed().isEmpty() && !sheets.trimmed().isEmpty();
}

// The two flags matter only for the exact unit text "m2": 100 sheets of 50 x 40 give 20, or 2000
// as web paper. By weight, factor 157 with 1000 sheets of 787 x 1092 gives 0.134926428.
double MaterialQuantity(const MaterialData &m, double sheets, double width, double length, bool web, bool adhesiveMm)
{
    if (m.unit != T("m2")) {
        if (m.factor != 0)
            return Sig15(m.factor * sheets * width * length / 1e12);
        return sheets;
    }
    double divisor = adhesiveMm ? 1000000.0 : 10000.0;
    if (web)
        divisor = adhesiveMm ? 1000.0 : 100.0;
    return Sig15(sheets * width * length / divisor);
}

// Cost 10 with 15 percent markup gives 11.5; a batch out price of 12 replaces it, while a missing
// one, 0, does not.
double MaterialUnitPrice(const MaterialData &m, double markupPercent)
{
    double price = Sig15(m.costPrice * (1 + markupPercent / 100.0));
    if (m.batchOutPrice > price)
        price = m.batchOutPrice;
    return price;
}

double CalcPaperCost(const MaterialBoxes &paper, const MaterialBoxes &corrugated, bool web,
                     double markupPercent, bool adhesiveMm, const MaterialLookup &lookup)
{
    double total = 0;
    if (paper.filled()) {
        const MaterialData m = lookup(paper.id);
        total += Sig15(MaterialQuantity(m, num(paper.sheets, "开料张数"), num(paper.width, "开料宽"),
                                        num(paper.length, "开料长"), web, adhesiveMm) *
                       MaterialUnitPrice(m, markupPercent));
    }
    if (corrugated.filled()) {
        // The board passes false for web below, so it keeps the sheet divisor even when the paper
        // is counted as web.
        const MaterialData m = lookup(corrugated.id);
        total += Sig15(MaterialQuantity(m, num(corrugated.sheets, "瓦楞数量"), num(corrugated.width, "瓦楞宽"),
                                        num(corrugated.length, "瓦楞长"), false, adhesiveMm) *
                       MaterialUnitPrice(m, markupPercent));
    }
    return Sig15(total);
}

double TicketPaperCost(const MaterialBoxes &paper, const MaterialBoxes &corrugated, double markupPercent,
                       bool adhesiveMm, const MaterialLookup &lookup)
{
    return CalcPaperCost(paper, corrugated, true, markupPercent, adhesiveMm, lookup);
}

} // namespace costing
