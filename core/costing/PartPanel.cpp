/*
 * Recalculates the boxes of a costing part panel after one of them changes. ApplyPanelKey and
 * ApplyFigureTrigger pick the steps for the changed box, and the usual chain runs from press
 * sheets through imposition, which sets the spoilage, to material sheets and then material cost.
 * That order is needed because each step reads the boxes the step before it wrote. Both functions
 * work on a copy of the panel and store it at the end, so a refusal or an exception on the way
 * leaves the caller's panel unchanged.
 */
#include "core/costing/PartPanel.h"
#include "core/TextUtils.h"
#include "core/costing/CostingNumbers.h"
#include <cmath>

namespace costing {

namespace {
QString T(const char *s)
{
    return LiteralText(s);
}
double num(const QString &t, const char *figure)
{
    return ReadFigure(t, T(figure));
}
// The test comes after Round6, so a figure that rounds to zero counts as not entered. The handlers
// use it to guard their divisors and to decide whether a step can run.
bool nz(const QString &t)
{
    return Round6(ReadFigure(t, QString())) != 0.0;
}
// Two pages make one leaf, and an odd page is dropped: 16 gives 8 and 9 gives 4. The sign is
// ignored.
double halfPages(const QString &pCount)
{
    return std::floor(std::fabs(RoundWhole(num(pCount, "P数"))) / 2);
}

// Overwrites the spoilage box on every call, so a spoilage the user typed survives only on paths
// that do not come through here.
void runImposition(PartPanel &p, const SpoilageSettings &s)
{
    QuotationImpositionInput in;
    in.booklet = p.booklet;
    in.P = num(p.pCount, "P数");
    in.U = num(p.ups, "拼版数");
    in.workAndTurn = p.workAndTurn;
    in.sides = p.sides;
    in.web = p.web;
    in.feed = num(p.webFeed, "走纸尺寸");
    in.along = num(p.webAlong, "走纸联数");
    in.across = num(p.webAcross, "门幅联数");
    in.Q = num(p.quantity, "部件数量");
    const QuotationImposition out = CalcBookletImposition(in, s);
    p.spoilage = out.spoilage;
    // Plate sets, their split and the note change together or not at all, so the labels never mix
    // two calculations.
    if (out.labelsSet) {
        p.plateSets = out.plateSets;
        p.sheetwise = out.sheetwise;
        p.workAndTurnSets = out.workAndTurnSets;
        p.note = out.note;
    }
    // The calculation may override the work-and-turn tick; without a value the user's choice
    // stands.
    if (out.workAndTurn)
        p.workAndTurn = *out.workAndTurn;
}

// Needs the current spoilage and a cuts figure that is not zero. Example: 1000 press sheets plus
// 100 spoilage at 4 cuts give 275 material sheets. The cost comes last because it reads the sheet
// boxes set here.
void materialSheetsStep(PartPanel &p, const MaterialCostContext &ctx)
{
    const double sheets = RoundWhole(Divide(num(p.pressSheets, "印张数") + num(p.spoilage, "放张数"),
                                            num(p.cuts, "开数"), T("开数")));
    p.materialSheets = NumText(sheets);
    if (p.corrugatedShown)
        p.corrugatedSheets = p.materialSheets;
    CalcMaterialCost(p, ctx);
}
} // namespace

PartFigures FiguresOf(const PartPanel &p)
{
    PartFigures f;
    f.N = num(p.quantity, "部件数量");
    f.P = num(p.pCount, "P数");
    f.U = num(p.ups, "拼版数");
    f.S = num(p.pressSheets, "印张数");
    f.W = num(p.pressWidth, "印张宽");
    f.L = num(p.pressLength, "印张长");
    f.C = num(p.colours, "色数");
    f.K = num(p.spotColours, "专色数");
    f.Z = num(p.plateSets, "付数");
    f.A = num(p.productArea, "产品面积");
    // Tells an empty area box apart from a typed 0, which the number in A alone need not show.
    f.areaEmpty = p.productArea.trimmed().isEmpty();
    f.spoilage = num(p.spoilage, "放张数");
    f.booklet = p.booklet;
    f.workAndTurn = p.workAndTurn;
    f.sides = p.sides;
    return f;
}

// Paper and corrugated board are priced separately with the same markup, and a material whose
// boxes are not filled adds nothing. With neither filled the cost becomes 0, replacing the earlier
// amount.
void CalcMaterialCost(PartPanel &p, const MaterialCostContext &ctx)
{
    const double markup = ReadFigure(ctx.markupPercent, T("材料加价率"));
    double cost = 0;
    MaterialBoxes paper{p.paperName, p.paperId, p.materialWidth, p.materialLength, p.materialSheets};
    if (paper.filled()) {
        const MaterialData m = ctx.lookup(p.paperId);
        const double q = MaterialQuantity(m, num(p.materialSheets, "材料张数"), num(p.materialWidth, "材料宽"),
                                          num(p.materialLength, "材料长"), p.web, ctx.adhesiveMm);
        // Each material is rounded to money before adding, so the total agrees with the two
        // amounts rounded on their own.
        cost += RoundMoney(Sig15(q * MaterialUnitPrice(m, markup)));
    }
    MaterialBoxes board{p.corrugatedName, p.corrugatedId, p.corrugatedWidth, p.corrugatedLength, p.corrugatedSheets};
    if (board.filled()) {
        const MaterialData m = ctx.lookup(p.corrugatedId);
        // Board is counted as sheets even when the part itself is web printed, hence the fixed
        // false.
        const double q = MaterialQuantity(m, num(p.corrugatedSheets, "瓦楞张数"), num(p.corrugatedWidth, "瓦楞宽"),
                                          num(p.corrugatedLength, "瓦楞长"), false, ctx.adhesiveMm);
        cost += RoundMoney(Sig15(q * MaterialUnitPrice(m, markup)));
    }
    p.materialCost = NumText(RoundMoney(cost));
}

// The sides choice, the part tick and the corrugated display flag are not touched, so they carry
// over from the previous state of the panel.
void ResetPartPanel(PartPanel &p, const QString &businessType)
{
    p.pressSheets.clear();
    p.colours.clear();
    p.spotColours.clear();
    p.pCount.clear();
    p.pressLength.clear();
    p.pressWidth.clear();
    p.materialWidth.clear();
    p.materialLength.clear();
    p.materialSheets.clear();
    p.cuts.clear();
    p.ups.clear();
    p.web = businessType == T("轮转印刷");
    p.workAndTurn = true;
    p.booklet = false;
    p.outsourced = false;
    p.processingCost.clear();
    p.sizeText.clear();
    p.sizeName.clear();
    p.sheetwise = T("0");
    p.workAndTurnSets = T("0");
    p.plateSets = T("1");
    p.productArea = T("0");
    p.quantity.clear();
    p.materialCost.clear();
    // One page per copy makes the pages rule fall back to plain quantity / ups.
    p.pagesPerCopy = T("1");
    p.paperId.clear();
    p.paperName.clear();
    p.corrugatedId.clear();
    p.corrugatedName.clear();
    p.corrugatedLength.clear();
    p.corrugatedWidth.clear();
    p.corrugatedSheets.clear();
    p.note.clear();
    p.spoilage.clear();
    p.webWidth.clear();
    p.webAcross.clear();
    p.webFeed.clear();
    p.webAlong.clear();
}

// Neither ups factor may be zero, which callers check first. Example: spoilage 50, feed 30,
// quantity 1000, 2 along and 3 across give 50 + 3000000 / 6 = 500050.
double WebMaterialLength(double spoilage, double feed, double quantity, double along, double across)
{
    return Sig15(spoilage + Divide(100.0 * feed * quantity, along * across, T("联数")));
}

// Returns square metres: "210*285" in mm and "21*28.5" in cm both give 0.05985. Any unit text
// other than "cm" is taken as mm. A size without exactly two figures has no area.
std::optional<double> ProductArea(const QString &sizeText, const QString &pressSizeUnit)
{
    const QStringList parts = sizeText.split(u'*');
    if (parts.size() != 2)
        return std::nullopt;
    const double length = ReadFigure(parts.at(0), T("产品长"));
    const double width = ReadFigure(parts.at(1), T("产品宽"));
    return Sig15(length * width / (pressSizeUnit == QStringLiteral("cm") ? 10000.0 : 1000000.0));
}

QString ApplyPanelKey(PartPanel &p, PanelKey key, const SpoilageSettings &s, const MaterialCostContext &ctx)
{
    PartPanel w = p; // a refused text leaves the panel as it was
    switch (key) {
    case PanelKey::Cuts:
        // The press sheets are taken as they stand; a new cuts figure changes only what follows
        // from them.
        if (nz(w.pressSheets) && nz(w.cuts)) {
            runImposition(w, s);
            materialSheetsStep(w, ctx);
        }
        break;
    case PanelKey::PCount:
        if (!w.partTicked)
            return T("请选择部件");
        if (nz(w.pCount) && nz(w.quantity) && nz(w.ups)) {
            // Example: quantity 1000, 16 pages and 4 ups give 1000 × (8 / 4) = 2000 press sheets.
            w.pressSheets = NumText(RoundWhole(num(w.quantity, "部件数量") * (halfPages(w.pCount) / num(w.ups, "拼版数"))));
            runImposition(w, s);
            if (nz(w.cuts))
                materialSheetsStep(w, ctx);
        }
        break;
    case PanelKey::Ups:
        if (nz(w.ups) && nz(w.quantity)) {
            const double N = num(w.quantity, "部件数量"), U = num(w.ups, "拼版数");
            if (w.booklet) {
                if (!nz(w.pCount))
                    break;
                w.pressSheets = NumText(RoundWhole(N * (halfPages(w.pCount) / U)));
            } else {
                const double ppc = num(w.pagesPerCopy, "每本页数");
                w.pressSheets = NumText(RoundWhole(ppc > 1 ? N * ppc / U : N / U));
            }
            // Without cuts the new press sheets are still stored, but spoilage, plate sets and
            // cost wait until cuts are entered.
            if (nz(w.cuts)) {
                runImposition(w, s);
                materialSheetsStep(w, ctx);
            }
        }
        break;
    case PanelKey::MaterialSheets:
    case PanelKey::CorrugatedSheets:
        CalcMaterialCost(w, ctx);
        // Works backwards from the typed sheets: 275 × 4 − 1000 = 100 spoilage. Imposition is left
        // out here because it would overwrite this figure.
        if (nz(w.materialSheets) && nz(w.cuts) && nz(w.pressSheets))
            w.spoilage = NumText(Sig15(num(w.materialSheets, "材料张数") * num(w.cuts, "开数") -
                                       num(w.pressSheets, "印张数")));
        break;
    case PanelKey::MaterialLength:
    case PanelKey::MaterialWidth:
    case PanelKey::CorrugatedWidth:
    case PanelKey::CorrugatedLength:
        CalcMaterialCost(w, ctx);
        break;
    // The typed spoilage is the input, so imposition must not run; only the material figures after
    // it are redone.
    case PanelKey::Spoilage: {
        if (w.spoilage.trimmed().isEmpty())
            w.spoilage = T("0");
        const QString cuts = w.cuts.trimmed();
        if (cuts.isEmpty() || cuts == T("0"))
            break;
        // Sheet printing turns spoilage into more material sheets, while web printing turns it
        // into more material length.
        if (!w.web) {
            materialSheetsStep(w, ctx);
        } else if (nz(w.webFeed) && nz(w.webAlong) && nz(w.webAcross)) {
            w.materialLength = NumText(WebMaterialLength(num(w.spoilage, "放张数"), num(w.webFeed, "走纸尺寸"),
                                                         num(w.quantity, "部件数量"), num(w.webAlong, "走纸联数"),
                                                         num(w.webAcross, "门幅联数")));
            if (w.corrugatedShown)
                w.corrugatedSheets = w.materialSheets;
            CalcMaterialCost(w, ctx);
        }
        break;
    }
    }
    // Reached by every case that breaks, including those that stopped early, so changes made
    // before the break are kept.
    p = w;
    return QString();
}

// ---------------------------------------------------------------- part figures

namespace {
// Press sheets by the pages rule: N x pages per copy / U when the copy has more than one page,
// else N / U, rounded.
QString pagesRuleSheets(const PartPanel &p)
{
    // Example: quantity 1000 at 8 ups gives 125 sheets with one page per copy, and 500 with 4
    // pages per copy.
    const double N = num(p.quantity, "部件数量"), U = num(p.ups, "拼版数");
    const double ppc = num(p.pagesPerCopy, "每本页数");
    return NumText(RoundWhole(ppc > 1 ? Divide(N * ppc, U, T("拼版数")) : Divide(N, U, T("拼版数"))));
}

// Steps 2 to 5 of the sheet recalculation: imposition, material and corrugated sheets, cost.
void sheetSteps2to5(PartPanel &p, const SpoilageSettings &s, const MaterialCostContext &ctx)
{
    runImposition(p, s);
    materialSheetsStep(p, ctx);
}

// Callers make sure ups and cuts are not zero. A booklet without a page count is left untouched,
// because its press sheets cannot be worked out.
void sheetRecalculation(PartPanel &p, const SpoilageSettings &s, const MaterialCostContext &ctx)
{
    if (p.booklet) {
        if (!nz(p.pCount))
            return;
        p.pressSheets = NumText(RoundWhole(num(p.quantity, "部件数量") *
                                           Divide(halfPages(p.pCount), num(p.ups, "拼版数"), T("拼版数"))));
    } else {
        p.pressSheets = pagesRuleSheets(p);
    }
    sheetSteps2to5(p, s, ctx);
}

void webLengthRecalculation(PartPanel &p, const SpoilageSettings &s, const MaterialCostContext &ctx)
{
    // A web part counts as one uncut piece whose length carries the quantity. Both boxes are set
    // even when the web sizes are still incomplete.
    p.cuts = T("1");
    p.materialSheets = T("1");
    if (nz(p.webFeed) && nz(p.webAlong) && nz(p.webAcross)) {
        // Must come before the length, which includes the spoilage that imposition sets.
        runImposition(p, s);
        p.materialLength = NumText(WebMaterialLength(num(p.spoilage, "放张数"), num(p.webFeed, "走纸尺寸"),
                                                     num(p.quantity, "部件数量"), num(p.webAlong, "走纸联数"),
                                                     num(p.webAcross, "门幅联数")));
        if (p.corrugatedShown)
            p.corrugatedSheets = p.materialSheets;
        CalcMaterialCost(p, ctx);
    }
}
} // namespace

void ApplyTemplateFigures(PartPanel &p, const SizeTemplate &t, const SpoilageSettings &s, const MaterialCostContext &ctx)
{
    PartPanel w = p;
    w.materialWidth = NumText(t.cutWidth);
    w.materialLength = NumText(t.cutLength);
    w.pressWidth = NumText(t.pressWidth);
    w.pressLength = NumText(t.pressLength);
    w.ups = NumText(t.ups);
    w.cuts = NumText(t.cuts);
    // With no ups in the template the press sheets keep their earlier value, and the division by
    // zero is avoided.
    if (Round6(t.ups) != 0.0)
        w.pressSheets = pagesRuleSheets(w);
    runImposition(w, s);
    // Sheets follow imposition because they need its spoilage; a template without cuts leaves them
    // as they were.
    if (Round6(t.cuts) != 0.0)
        w.materialSheets = NumText(RoundWhole(Divide(num(w.pressSheets, "印张数") + num(w.spoilage, "放张数"), t.cuts,
                                                     T("开数"))));
    if (w.corrugatedShown)
        w.corrugatedSheets = w.materialSheets;
    CalcMaterialCost(w, ctx);
    p = w;
}

void ApplyNewPartDefaults(PartPanel &p, const NewPartLine &line, const std::optional<SizeTemplate> &t,
                          const QString &businessType, const QString &pressSizeUnit, const SpoilageSettings &s,
                          const MaterialCostContext &ctx)
{
    // Has to come first, since it clears the size, name and quantity boxes filled just below.
    ResetPartPanel(p, businessType);
    p.sizeText = line.sizeText;
    p.sizeName = line.templateName;
    p.quantity = line.quantity;
    if (p.sizeText.count(u'*') == 1) {
        // A size text whose figures are not numbers leaves the area as it was.
        try {
            if (const auto area = ProductArea(p.sizeText, pressSizeUnit))
                p.productArea = NumText(*area);
        } catch (const CostingError &) {
        }
    }
    // The template is applied when the line names one and it was found; otherwise the part keeps
    // the defaults with its size and quantity.
    if (!p.sizeName.trimmed().isEmpty() && t)
        ApplyTemplateFigures(p, *t, s, ctx);
}

QString ApplyFigureTrigger(PartPanel &p, FigureTrigger trigger, const QString &partName, bool packaging,
                           const SpoilageSettings &s, const MaterialCostContext &ctx)
{
    PartPanel w = p;
    switch (trigger) {
    case FigureTrigger::Quantity:
        if (!nz(w.quantity))
            break;
        // Web parts recalculate length and need no ups or cuts; sheet parts need both as divisors.
        if (w.web)
            webLengthRecalculation(w, s, ctx);
        else if (nz(w.ups) && nz(w.cuts))
            sheetRecalculation(w, s, ctx);
        break;
    case FigureTrigger::PagesPerCopy:
        if (nz(w.ups) && nz(w.cuts) && nz(w.quantity))
            sheetRecalculation(w, s, ctx);
        break;
    case FigureTrigger::PressSheets:
        // The typed press sheets are kept, so the recalculation starts at imposition.
        if (nz(w.pressSheets) && nz(w.cuts))
            sheetSteps2to5(w, s, ctx);
        break;
    case FigureTrigger::WebWidth:
        w.cuts = T("1");
        w.materialSheets = T("1");
        w.materialWidth = w.webWidth;
        break;
    case FigureTrigger::WebSizes:
        webLengthRecalculation(w, s, ctx);
        break;
    case FigureTrigger::PressWidth:
        // For packaging the material sheet takes the press sheet's size. The cost is not
        // recalculated in this case.
        if (packaging) {
            w.materialWidth = w.pressWidth;
            if (w.corrugatedShown)
                w.corrugatedWidth = w.pressWidth;
        }
        break;
    case FigureTrigger::PressLength:
        if (packaging) {
            w.materialLength = w.pressLength;
            if (w.corrugatedShown)
                w.corrugatedLength = w.pressLength;
        }
        break;
    case FigureTrigger::BookletClicked:
        if (!w.partTicked)
            return T("请选择部件");
        // A cover is set to 4 pages with work-and-turn whichever way the booklet box was clicked,
        // before the other figures are looked at.
        if (partName.contains(T("封面"))) {
            w.workAndTurn = true;
            w.pCount = T("4");
        }
        if (!nz(w.quantity) || !nz(w.ups))
            break;
        // The booklet flag already holds the new state. A booklet is sheet printed, so web is
        // switched off even if the missing page count then ends the case.
        if (w.booklet) {
            w.workAndTurn = true;
            w.web = false;
            if (!nz(w.pCount))
                break;
            w.pressSheets = NumText(RoundWhole(num(w.quantity, "部件数量") * (halfPages(w.pCount) / num(w.ups, "拼版数"))));
            w.pagesPerCopy = T("1");
        } else {
            w.pressSheets = pagesRuleSheets(w);
        }
        runImposition(w, s);
        if (nz(w.cuts))
            materialSheetsStep(w, ctx);
        break;
    case FigureTrigger::WorkAndTurnClicked:
        if (!w.partTicked)
            return T("请选择部件");
        // A booklet also needs its page count, while a part that is not one can be recalculated
        // without it.
        if ((nz(w.pCount) || !w.booklet) && nz(w.pressSheets) && nz(w.cuts))
            sheetSteps2to5(w, s, ctx);
        break;
    }
    p = w;
    return QString();
}

void ApplySidesChoice(PartPanel &p, const QString &sides)
{
    p.sides = sides;
    // Printing one side means a single plate set and no work-and-turn. Other choices store the
    // text and leave the set figures alone; spoilage and cost are not recalculated here.
    if (sides == T("正面") || sides == T("反面")) {
        p.workAndTurn = false;
        p.plateSets = T("1");
        p.sheetwise = T("1");
        p.workAndTurnSets = T("0");
        p.note = T("1付单面");
    }
}

} // namespace costing
