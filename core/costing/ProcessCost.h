#pragma once
// The cost side of a job ticket's process rows: which price item a process panel proposes, the
// cost quantity and unit a price item's rule gives from the selected part's figures, the money and
// the outsourcing mark of an added row, and the sheet-work texts (prepress layout and plate count,
// printing remark) derived from the part's plate sets. Plain values in, values out; the two
// readers at the end take their rows from the process price list.
#include <QString>

namespace db {
class Connection;
}

namespace costing {

// The selected part's figures the cost rules count.
struct ProcessPartFigures
{
    double sheets = 0;        // press sheets S
    double spoilage = 0;      // spoilage sheets F
    double cutLength = 0;     // cut length
    double cutSheets = 0;     // cut sheets
    QString cutUnit;          // the cut size's unit caption
    QString sheetwiseSets;    // sheetwise sets, as typed
    QString turnSets;         // work-and-turn sets, as typed
    QString spotSets;         // spot-colour sets, as typed
    bool booklet = false;     // "样本"
    QString sidesCaption;     // "单面" for a one-sided part, "正反版" otherwise
    bool spoilageCounts = false; // the option "计算工单成本时考虑放张"
    QString productUnit;      // the product line's unit
    double productQuantity = 0; // the product line's quantity
};

// What a rule does to the panel: whether it set the unit and the quantity, and to what.
struct CostProposal
{
    bool unitSet = false;
    QString unit;
    bool quantitySet = false;
    QString quantity;
};

// The printing rules ("按印张数", "按千印(<3000)", "按千印", "按印次", "按每付(5000)分摊"); any
// other rule changes nothing.
CostProposal ApplyPrintingCostRule(const QString &rule, const ProcessPartFigures &f);
// The post-press rules ("按印张数", "按产品数", "按千印(<3000)", "按千印", "按长度"); any other
// rule leaves the unit and gives the quantity "0" when the panel opens (opening) and an empty one
// when the item is picked.
CostProposal ApplyPostPressCostRule(const QString &rule, const ProcessPartFigures &f, bool opening);

// A price item row of the process price list as the cost steps read it.
struct ProcessPriceItem
{
    bool found = false;
    QString item;          // fstrGxName2
    QString listUnit;      // fstrunit
    QString rule;          // fstr3
    QString costUnit;      // fstr5
    bool costPriceSet = false;
    double costPrice = 0;  // fdbl3
    bool minimumOn = false; // fbit5
    double minimum = 0;    // fdbl2
    QString outsourcing;   // fstr4
};

// The cost money of an added row: quantity x price, raised to the minimum charge when it applies
// and the money is below it, at 6 decimals, halves away from zero.
double WriteRowCost(double quantity, double price, const ProcessPriceItem &item);
// Whether the row is outsourced after an add: set when the item's mark reads "发外加工", else the
// row's mark as it was.
bool MarkOutsourced(const ProcessPriceItem &item, bool current);

// The plate sets of the selected part, as the part panel's boxes hold them.
struct SheetWork
{
    bool sheetwise = false;
    QString sidesCaption;       // "单面" or "正反版"
    QString sheetwiseColours;
    QString sheetwiseSets;
    bool turn = false;
    QString turnMethod;         // "左右翻" or "天地翻"
    QString turnColours;
    QString turnSets;
    bool spot = false;
    QString spotSets;
    QString spotName;
    bool booklet = false;
};

struct PrepressLayout
{
    QString text;   // "排版"
    double plates = 0; // the row's quantity
};

// The prepress layout text and plate count.
PrepressLayout BuildPrepressLayout(const SheetWork &w);
// The printing row's sheet-work remark. A one-sided part without sheetwise sets reads like the
// other wordings: C + "付专版" when only the spot sets are set, else empty.
QString BuildPrintingRemark(const SheetWork &w);

// The price item a panel proposes for a process: the one active item of the process; empty (not
// found) when the process has none or several.
ProcessPriceItem ProposePriceItem(db::Connection &con, const QString &process);
// The item looked up by process and name, by name alone only when that finds nothing; the first
// in list order. Not found: an empty rule, price 0, no minimum.
ProcessPriceItem LoadProcessPriceItem(db::Connection &con, const QString &process, const QString &item);

} // namespace costing
