/*
 * Turns a part's figures and a price item's rule into a cost quantity, unit and money, and words
 * the plate sets as layout and remark texts. A ProcessPriceItem read at the end of the file
 * carries the rule text, minimum charge and outsourcing mark that the functions above work from.
 * Texts typed into boxes pass through setText and num, so a blank set count behaves as 0. The
 * rules hold no state: each call depends on its arguments alone.
 */
#include "core/costing/ProcessCost.h"
#include "core/costing/CostingNumbers.h"
#include "platform/data/Connection.h"
#include <cmath>

namespace costing {

namespace {
const QString OneSided = QStringLiteral("单面");
const QString Sheetwise = QStringLiteral("正反版");

// A box's figure; empty or not a number counts 0.
double num(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

// An empty set box reads "0", as the panel writes it back before these rules.
QString setText(const QString &text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? QStringLiteral("0") : t;
}

// Compares the text and not the number: blank and "0" are unset, anything else is set.
bool isSet(const QString &text)
{
    return setText(text) != QStringLiteral("0");
}

// A figure "formatted with 0.0": one decimal, halves away from zero.
QString oneDecimal(double x)
{
    // Works in tenths: 1.25 becomes 12.5, rounds to 13 and gives 1.3. The rounding helpers run
    // first so that binary noise just under a half does not pull it down.
    const double v = Sig15(x) * 10.0;
    return NumText(std::round(Round6(v)) / 10.0);
}

// The one place where the spoilage option is applied, shared by the sheet, thousand and impression
// rules.
double countedSheets(const ProcessPartFigures &f)
{
    return f.spoilageCounts ? f.sheets + f.spoilage : f.sheets;
}

// With floorBelow3000, 2900 sheets plus 200 spoilage still give "3", because 2900 is below the
// threshold. 3000 sheets with 250 counted spoilage give 3.25, written as 3.3.
CostProposal thousands(const ProcessPartFigures &f, bool floorBelow3000)
{
    CostProposal p;
    p.unitSet = true;
    p.unit = QStringLiteral("千印");
    p.quantitySet = true;
    // The threshold compares the press sheets alone, whatever the spoilage option says.
    if (floorBelow3000 && f.sheets < 3000)
        p.quantity = QStringLiteral("3");
    else
        p.quantity = oneDecimal(countedSheets(f) / 1000.0);
    return p;
}

CostProposal sheetsRule(const ProcessPartFigures &f)
{
    CostProposal p;
    p.unitSet = true;
    p.unit = QStringLiteral("张");
    p.quantitySet = true;
    p.quantity = NumText(countedSheets(f));
    return p;
}
} // namespace

// Rule names must match exactly. Each branch raises the Set flags for what it writes, so an
// unmatched rule returns a proposal with both flags false.
CostProposal ApplyPrintingCostRule(const QString &rule, const ProcessPartFigures &f)
{
    if (rule == QStringLiteral("按印张数"))
        return sheetsRule(f);
    if (rule == QStringLiteral("按千印(<3000)"))
        return thousands(f, true);
    if (rule == QStringLiteral("按千印"))
        return thousands(f, false);
    CostProposal p;
    if (rule == QStringLiteral("按印次")) {
        p.unitSet = true;
        p.unit = QStringLiteral("印次");
        p.quantitySet = true;
        const double s = countedSheets(f);
        // A booklet counts two impressions per sheet even when its caption is one-sided: 1000
        // counted sheets give 2000.
        const bool twoSided = f.booklet || f.sidesCaption != OneSided;
        p.quantity = NumText(twoSided ? 2 * s : s);
        return p;
    }
    if (rule == QStringLiteral("按每付(5000)分摊")) {
        p.unitSet = true;
        p.unit = QStringLiteral("付");
        p.quantitySet = true;
        double sheetwise = num(setText(f.sheetwiseSets));
        // A front-and-back set counts as two here, while work-and-turn and spot sets count once.
        if (f.sidesCaption == Sheetwise)
            sheetwise *= 2;
        const double n = std::trunc(Round6(sheetwise + num(setText(f.turnSets)) + num(setText(f.spotSets))));
        // Each set carries 5000 sheets; spoilage always counts here.
        const double t = std::trunc(Round6(f.sheets + f.spoilage));
        // Every set covers 5000 sheets and each further 5000 begun adds one. Two front-and-back
        // sets and one work-and-turn set give n = 5, covering 25000; 27000 sheets leave 2000 over,
        // so q = 6. With no sets at all, 12000 sheets give 3.
        double q = n;
        if (t > 5000 * n)
            q = n + Ceil6((t - 5000 * n) / 5000.0);
        p.quantity = NumText(q);
        return p;
    }
    return p;
}

CostProposal ApplyPostPressCostRule(const QString &rule, const ProcessPartFigures &f, bool opening)
{
    if (rule == QStringLiteral("按印张数"))
        return sheetsRule(f);
    if (rule == QStringLiteral("按千印(<3000)"))
        return thousands(f, true);
    if (rule == QStringLiteral("按千印"))
        return thousands(f, false);
    CostProposal p;
    // Unlike the printing rules, the quantity is written whatever the rule, so an unmatched rule
    // replaces the old figure while the unit stays.
    p.quantitySet = true;
    if (rule == QStringLiteral("按产品数")) {
        p.unitSet = true;
        p.unit = f.productUnit;
        p.quantity = NumText(f.productQuantity);
    } else if (rule == QStringLiteral("按长度")) {
        p.unitSet = true;
        p.unit = f.cutUnit;
        // The total length cut over all cut sheets; the spoilage option plays no part.
        p.quantity = oneDecimal(f.cutLength * f.cutSheets);
    } else {
        p.quantity = opening ? QStringLiteral("0") : QString();
    }
    return p;
}

double WriteRowCost(double quantity, double price, const ProcessPriceItem &item)
{
    // The minimum is applied before the rounding: 100 x 0.35 = 35 becomes 50 under a minimum of
    // 50.
    double money = Sig15(quantity * price);
    if (item.minimumOn && money < item.minimum)
        money = item.minimum;
    // Sig15 clears the noise of the multiplication, so a true half in the seventh decimal still
    // rounds up.
    const double scaled = Sig15(money * 1e6);
    return std::round(scaled) / 1e6; // std::round takes halves away from zero
}

// Only ever sets the mark: an item without it leaves an already outsourced row as it was.
bool MarkOutsourced(const ProcessPriceItem &item, bool current)
{
    return item.outsourcing.trimmed() == QStringLiteral("发外加工") ? true : current;
}

// Pieces come in a fixed order: work-and-turn, sheetwise, spot. One work-and-turn set of 4
// colours, two front-and-back sets of 4 colours and one spot set need 4 + 16 + 1 = 21 plates.
PrepressLayout BuildPrepressLayout(const SheetWork &w)
{
    PrepressLayout out;
    auto append = [&out](const QString &piece) {
        out.text = out.text.isEmpty() ? piece : out.text + QStringLiteral("+") + piece;
    };
    const QString swColours = setText(w.sheetwiseColours);
    const QString swSets = setText(w.sheetwiseSets);
    const QString tColours = setText(w.turnColours);
    const QString tSets = setText(w.turnSets);
    const QString sSets = setText(w.spotSets);
    if (w.turn) {
        append(tSets + QStringLiteral("付自翻版(") + tColours + QStringLiteral("色)") + w.turnMethod);
        // Assigned, not added, because this is the first piece; moved below the others it would
        // discard their plates.
        out.plates = num(tColours) * num(tSets);
    }
    if (w.sheetwise) {
        append(swSets + QStringLiteral("付") + w.sidesCaption + QStringLiteral("(") + swColours + QStringLiteral("色)"));
        double plates = num(swColours) * num(swSets);
        // Front and back each need their own plates, so the count doubles.
        if (w.sidesCaption == Sheetwise)
            plates *= 2;
        out.plates += plates;
    }
    if (w.spot) {
        append(sSets + QStringLiteral("付专色:") + w.spotName);
        // A spot set is one plate, with no colour count to multiply by.
        out.plates += num(sSets);
    }
    out.plates = Sig15(out.plates);
    return out;
}

// Decides by the set counts alone and does not look at the sheetwise, turn and spot flags that
// BuildPrepressLayout follows.
QString BuildPrintingRemark(const SheetWork &w)
{
    const QString a = setText(w.sheetwiseSets);
    const QString b = setText(w.turnSets);
    const QString c = setText(w.spotSets);
    const bool aSet = isSet(a), bSet = isSet(b), cSet = isSet(c);
    const QString sw = QStringLiteral("付正反版");
    const QString turn = QStringLiteral("付自翻版");
    const QString spot = QStringLiteral("付专版");
    // For a one-sided part outside a booklet, work-and-turn sets do not appear in the remark.
    if (!w.booklet && w.sidesCaption == OneSided) {
        if (aSet)
            return cSet ? a + QStringLiteral("付单面+") + c + spot : a + QStringLiteral("付单面");
        return cSet ? c + spot : QString();
    }
    // The booklet wording marks the work-and-turn piece after a sheetwise one with "*".
    const QString star = w.booklet ? QStringLiteral("*") : QString();
    // Sets 2, 1 and 1 read "2付正反版+1付自翻版+1付专版", and in a booklet "2付正反版+*1付自翻版+*1付专版".
    QString text;
    if (aSet)
        text = a + sw;
    if (bSet)
        text = text.isEmpty() ? b + turn : text + QStringLiteral("+") + star + b + turn;
    if (cSet) {
        // After a work-and-turn piece the booklet's spot piece is starred as well.
        const QString mark = (aSet && bSet) ? star : QString();
        text = text.isEmpty() ? c + spot : text + QStringLiteral("+") + mark + c + spot;
    }
    return text;
}

namespace {
// The result must already stand on a row. Rule and mark are trimmed because they are compared with
// exact texts.
ProcessPriceItem readItem(db::Result &r)
{
    ProcessPriceItem it;
    it.found = true;
    it.item = r.value(QStringLiteral("fstrGxName2")).toString();
    it.listUnit = r.value(QStringLiteral("fstrunit")).toString();
    it.rule = r.value(QStringLiteral("fstr3")).toString().trimmed();
    it.costUnit = r.value(QStringLiteral("fstr5")).toString();
    // Keeps a price that was never entered apart from a price of 0, as both read 0 in costPrice.
    it.costPriceSet = !r.isNull(QStringLiteral("fdbl3"));
    it.costPrice = it.costPriceSet ? r.value(QStringLiteral("fdbl3")).toDouble() : 0.0;
    it.minimumOn = !r.isNull(QStringLiteral("fbit5")) && r.value(QStringLiteral("fbit5")).toInt() != 0;
    it.minimum = r.isNull(QStringLiteral("fdbl2")) ? 0.0 : r.value(QStringLiteral("fdbl2")).toDouble();
    it.outsourcing = r.value(QStringLiteral("fstr4")).toString().trimmed();
    return it;
}

// Both readers append their where clause directly, so the trailing space is needed. The columns
// must cover all those readItem asks for.
const char *ItemColumns = "select fstrGxName2, fstrunit, fstr3, fstr5, fdbl3, fbit5, fdbl2, fstr4 from gxprice ";
} // namespace

ProcessPriceItem ProposePriceItem(db::Connection &con, const QString &process)
{
    auto r = con.exec(QString::fromLatin1(ItemColumns) +
                          QStringLiteral("where fbitSc = 1 and fstrGxName = :p order by fintorder"),
                      {{QStringLiteral("p"), process}});
    ProcessPriceItem first;
    int count = 0;
    while (r.next()) {
        // A second row makes the choice ambiguous, so reading stops there and nothing is proposed.
        if (++count == 1)
            first = readItem(r);
        else
            return {};
    }
    return count == 1 ? first : ProcessPriceItem{};
}

ProcessPriceItem LoadProcessPriceItem(db::Connection &con, const QString &process, const QString &item)
{
    // A blank name returns not found without a query.
    const QString name = item.trimmed();
    if (name.isEmpty())
        return {};
    {
        // The inner block ends this result before the wider query runs on the same connection.
        auto r = con.exec(QString::fromLatin1(ItemColumns) +
                              QStringLiteral("where fstrGxName = :p and fstrGxName2 = :i order by fintorder limit 1"),
                          {{QStringLiteral("p"), process}, {QStringLiteral("i"), name}});
        if (r.next())
            return readItem(r);
    }
    auto r = con.exec(QString::fromLatin1(ItemColumns) +
                          QStringLiteral("where fstrGxName2 = :i order by fintorder limit 1"),
                      {{QStringLiteral("i"), name}});
    if (r.next())
        return readItem(r);
    return {};
}

} // namespace costing
