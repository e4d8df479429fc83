#pragma once
// The quotation editor's part panel as texts: the figures kept in step while the user types
// (key-up rules), the material cost and the reset for a new part. The editor copies its boxes
// into a PartPanel, runs a rule and copies the texts back.
#include "core/costing/Imposition.h"

namespace costing {

struct PartPanel
{
    bool partTicked = true;      // a part is ticked in the part list
    QString quantity;            // N  ProductEdt
    QString pagesPerCopy = QStringLiteral("1"); // DBNumberEditEh5
    QString pCount;              // P  PsEdt
    QString ups;                 // U  Pedt
    QString pressSheets;         // S  PqtyEdt
    QString pressWidth, pressLength; // PwidEdt, PlenEdt
    QString colours, spotColours; // YsColorEdt, YsZsEdt
    QString plateSets = QStringLiteral("1"); // PsLbl
    QString productArea = QStringLiteral("0"); // PMjLbl
    QString sheetwise = QStringLiteral("0"), workAndTurnSets = QStringLiteral("0"); // Zf1Lbl, Zf2Lbl
    QString note;                // MemoLbl
    QString spoilage;            // FzEdt
    QString cuts;                // KsEdt
    QString materialWidth, materialLength, materialSheets; // KlWidEdt, KlLenEdt, KlQtyEdt
    QString materialCost;
    bool booklet = false;        // CheckBox1 "样本"
    bool workAndTurn = true;     // CheckBox3 "自翻"
    bool outsourced = false;     // CheckBox4
    bool web = false;            // RadioButton5 "轮转" (else RadioButton4 "胶印")
    QString sides;               // BmEdt
    QString processingCost, sizeText, sizeName;
    QString paperId, paperName;
    bool corrugatedShown = false; // WlQtyEdt visible
    QString corrugatedId, corrugatedName, corrugatedWidth, corrugatedLength, corrugatedSheets;
    QString webWidth, webAcross, webFeed, webAlong; // PpwidEdt, Ppwid1Edt, PplenEdt, Pplen1Edt

    bool operator==(const PartPanel &) const = default;
};

// What the material cost reads besides the panel: options YbszCbm5, XsCbm14 and the material look-up.
struct MaterialCostContext
{
    QString markupPercent;  // YbszCbm5 as stored
    bool adhesiveMm = false; // AdhesiveMaterialUnit is "mm"
    MaterialLookup lookup;
};

// The part figures the costing engine reads from the panel.
PartFigures FiguresOf(const PartPanel &p);

// CalcMaterialCost: paper cost + corrugated cost, each RoundMoney(quantity x price), into materialCost.
void CalcMaterialCost(PartPanel &p, const MaterialCostContext &ctx);
// ResetPartPanel: the panel of a new part. businessType: option YbszCbm17.
void ResetPartPanel(PartPanel &p, const QString &businessType);

// The web material length in metres: the spoilage (metres) + 100 x feed size x quantity /
// (copies along x copies across). Both web handlers use it, so the same figures give the same
// length whichever box was typed in last.
double WebMaterialLength(double spoilage, double feed, double quantity, double along, double across);

// The product area in m2 from a size text "length*width" in the press-size unit ("cm" divides by
// 10,000, any other unit by 1,000,000); none when the text does not hold exactly one "*".
std::optional<double> ProductArea(const QString &sizeText, const QString &pressSizeUnit);

enum class PanelKey { Cuts, PCount, Ups, MaterialSheets, CorrugatedSheets, MaterialLength, MaterialWidth,
                      CorrugatedWidth, CorrugatedLength, Spoilage };
// Runs the key-up rule of a box. Returns the message to show ("请选择部件") or an empty text.
// Raises CostingError for a text that is not a number (nothing is changed then).
QString ApplyPanelKey(PartPanel &p, PanelKey key, const SpoilageSettings &s, const MaterialCostContext &ctx);

// ---- the part figures of the quotation editor's panel ----

// The quotation line a new part starts from.
struct NewPartLine
{
    QString sizeText;     // the line's product size
    QString templateName; // the line's size-template name
    QString quantity;     // the line quantity as text
};

// The figures of a size template: material and press sizes, number-up and cuts; then the press
// sheets (when the number-up is not 0), the imposition, the material sheets (when the cuts are
// not 0), the corrugated sheets and the material cost.
void ApplyTemplateFigures(PartPanel &p, const SizeTemplate &t, const SpoilageSettings &s, const MaterialCostContext &ctx);
// A part added, or selected without a stored record: the reset panel, the line's size text,
// template name and quantity, the product area from a "length*width" size text, and the
// template's figures when the line names a known template.
void ApplyNewPartDefaults(PartPanel &p, const NewPartLine &line, const std::optional<SizeTemplate> &t,
                          const QString &businessType, const QString &pressSizeUnit, const SpoilageSettings &s,
                          const MaterialCostContext &ctx);

enum class FigureTrigger { Quantity, PagesPerCopy, PressSheets, WebWidth, WebSizes, PressWidth, PressLength,
                           BookletClicked, WorkAndTurnClicked };
// Runs a key-up or click of the panel's figures (the booklet box already shows its new state).
// partName: the ticked part ("封面" parts get work-and-turn and 4 pages from the booklet box);
// packaging: the business type is "包装印刷". Returns the message to show ("请选择部件") or an
// empty text; raises CostingError for a text that is not a number (nothing changed then).
QString ApplyFigureTrigger(PartPanel &p, FigureTrigger trigger, const QString &partName, bool packaging,
                           const SpoilageSettings &s, const MaterialCostContext &ctx);
// The sides chosen from the sides list: one side ("正面", "反面") prints one plate set, no
// work-and-turn, the note "1付单面"; "双面" only sets the text.
void ApplySidesChoice(PartPanel &p, const QString &sides);

} // namespace costing
