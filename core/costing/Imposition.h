#pragma once
// Imposition, sheets and spoilage of a part, for the job ticket's part panel and the quotation
// editor's part panel: the booklet split into sheetwise and work-and-turn forms, the plate note,
// the spoilage rules of the spoilage settings, press and paper sheets, the size-template
// figures, the ticket's recalculation triggers and the paper cost. Panels are plain texts in,
// texts out; the windows copy them to and from their boxes.
#include "core/costing/CostingTypes.h"
#include <functional>
#include <optional>

namespace costing {

// The one row of Base_FzSet: "b" columns serve the quotation, "s" columns production.
struct SpoilageSettings
{
    bool yb1 = false;   // fbitYb1: A x sheetwise forms + B x work-and-turn forms
    double yb1ab = 0, yb1as = 0, yb1bb = 0, yb1bs = 0;
    bool yb2 = false;   // fbitYb2: a fixed spoilage
    double yb2ab = 0, yb2as = 0;
    bool yb = false;    // fbitYb: a floor
    double ybXb = 0, ybXs = 0;
    bool nyb1 = false;  // fbitnYb1: web, total length x coefficient (percent)
    double nyb1ab = 0, nyb1as = 0;
    bool nyb2 = false;  // fbitnYb2: web, a fixed allowance
    double nyb2ab = 0, nyb2as = 0;
    bool nyb = false;   // fbitnYb: web floor
    double nybXb = 0, nybXs = 0;
};

// The booklet split: R sheetwise forms (R / 2 sets), S work-and-turn forms, H the pages hint.
struct BookletSplit
{
    double R = 0;
    double S = 0;
    QString hint;
};
// P and U are taken as whole numbers and must both be non-zero (CostingError otherwise).
BookletSplit SplitBooklet(double P, double U, bool workAndTurnAllowed);
// "2付正反版,1付自翻版,多2P,建议16P" and its shorter forms.
QString PlateNote(double R, double S, const QString &hint);

// ---- quotation editor ----

struct QuotationImpositionInput
{
    bool booklet = false;
    double P = 0, U = 0;
    bool workAndTurn = false;  // "自翻"
    QString sides;             // "正面", "反面", "双面"
    bool web = false;          // "轮转"
    double feed = 0, along = 0, across = 0; // web feed size, copies along and across
    double Q = 0;              // part quantity
};
struct QuotationImposition
{
    QString spoilage = QStringLiteral("0");
    bool labelsSet = false;    // plateSets, sheetwise, workAndTurnSets and note were written
    QString plateSets;         // PsLbl
    QString sheetwise;         // Zf1Lbl
    QString workAndTurnSets;   // Zf2Lbl
    QString note;              // MemoLbl
    std::optional<bool> workAndTurn; // the "自翻" box, when the rule sets it
};
QuotationImposition CalcBookletImposition(const QuotationImpositionInput &in, const SpoilageSettings &s);

// ---- job ticket ----

// The boxes of the job ticket's part panel the rules read and write, as texts.
struct TicketPanel
{
    QString partName;
    bool partSelected = true;   // a part is ticked in the part list
    QString quantity, pagesPerCopy = QStringLiteral("1"), pCount, ups, pressSheets, spoilage,
        cuts, paperSheets;
    bool booklet = false;
    bool web = false;
    bool sheetwiseTicked = false, workAndTurnTicked = false; // "正反版", "自翻版"
    QString sheetwiseSets, workAndTurnSets, sheetwiseColours, workAndTurnColours;
    QString note;
};

// SuggestSignatures: the imposition step of the job ticket. False when nothing changed.
bool SuggestSignatures(TicketPanel &p, const SpoilageSettings &s);
// Press sheets: booklet Q x ((P div 2) / U), else Q x pages per copy / U (pages above 1) or Q / U,
// rounded. roundEvenPerSheet: the sets key-ups round (P div 2) / U to the even whole first.
double TicketPressSheets(bool booklet, double Q, double P, double U, double pagesPerCopy,
                         bool roundEvenPerSheet = false);
// Plates of a job ticket part (stored with the part): 2 x sheetwise sets + spot colours +
// work-and-turn sets.
double TicketPlates(double sheetwiseSets, double spotColours, double workAndTurnSets);
// Paper sheets: (press sheets + spoilage) / cuts, rounded.
double PaperSheets(double pressSheets, double spoilage, double cuts);

// A Base_Style row's figures.
struct SizeTemplate
{
    double cutWidth = 0, cutLength = 0, pressWidth = 0, pressLength = 0, ups = 0, cuts = 0;
};
struct TicketSizes
{
    QString cutWidth, cutLength, pressWidth, pressLength;
};
// A part added or selected without a record takes the template's figures, its press sheets,
// the imposition step and the paper sheets.
void ApplySizeTemplate(TicketPanel &p, TicketSizes &sizes, const SizeTemplate &t, const SpoilageSettings &s);

enum class TicketTrigger {
    PressSheets, Cuts, Spoilage, CutSheets, CorrugatedQuantity, Ups, Quantity, PagesPerCopy,
    PCount, SheetwiseSets, WorkAndTurnSets, BookletClicked
};
// Runs a key-up (or click) of the job ticket's part panel. autoCalc: option YbszCbm6 is not
// "-1". Returns the message to show ("请选择部件") or an empty text.
QString ApplyTicketTrigger(TicketPanel &p, TicketTrigger trigger, bool autoCalc, const SpoilageSettings &s);

// ---- material cost ----

// What the rules read of a material: GetMaterialPrice and the product row.
struct MaterialData
{
    double costPrice = 0;      // GetMaterialPrice (0 without a price)
    double batchOutPrice = 0;  // fstrProductBatchOutPrice (0 when missing)
    QString unit;              // fstrproductunit
    double factor = 0;         // FDBLXS
};
using MaterialLookup = std::function<MaterialData(const QString &productId)>;

struct MaterialBoxes
{
    QString name, id, width, length, sheets;
    bool filled() const;
};

// The quantity of a material: by weight (factor x sheets x width x length / 10^12) or sheets
// when the unit is not "m2"; by area for "m2": offset paper and corrugated board / 10,000 or
// 1,000,000 ("mm"), web paper / 100 or 1000 ("mm").
double MaterialQuantity(const MaterialData &m, double sheets, double width, double length, bool web,
                        bool adhesiveMm);
// The unit price: cost price x (1 + markup / 100), the batch out price when that is higher.
double MaterialUnitPrice(const MaterialData &m, double markupPercent);

// CalcPaperCost: the job ticket's paper plus corrugated cost (not rounded).
double CalcPaperCost(const MaterialBoxes &paper, const MaterialBoxes &corrugated, bool web,
                     double markupPercent, bool adhesiveMm, const MaterialLookup &lookup);

// The job ticket's paper cost: CalcPaperCost with paper sold by area counted per 100 (or 1000
// for "mm") whatever the press kind, as the ticket prices its paper; the board as always.
double TicketPaperCost(const MaterialBoxes &paper, const MaterialBoxes &corrugated, double markupPercent,
                       bool adhesiveMm, const MaterialLookup &lookup);

} // namespace costing
