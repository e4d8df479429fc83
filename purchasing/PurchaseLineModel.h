#pragma once
// The detail line of the purchase documents (order, receipt, invoice, return) without a window:
// what a key typed into the line grid recomputes, the line's money and the document totals, the
// completion of a line before it is posted, the grid's key filter and the quantity of a line
// carried over from an earlier document. The windows copy the current row into a PurchaseLine,
// run the model and write the row back; nothing here reads the database.
#include <QList>
#include <QString>

namespace purchase {

// The documents differ in a few roundings and in the money routine (see purchasedoc::rules()).
enum class DocKind { Order, Receipt, Invoice, Return };

// The line columns the grid handler reacts to.
enum class LineColumn { Other, AuxQuantity, Size, Price, Quantity, Amount, PriceExTax, AuxUnit, TaxCode };

struct PurchaseLine
{
    int order = 0;            // fintOrder
    QString productId;        // fstrProductID
    QString style;            // fstrProductStyle
    QString baseUnit;         // fstrjcdw
    QString auxUnit;          // fstr5 (simple edition fdstr5)
    double gramWeight = 0;    // fdblkcz
    double auxQuantity = 0;   // fdbl5 (simple edition fddbl5)
    double quantity = 0;      // fdblProductQuantity
    double priceExTax = 0;    // fdblbhsPrice
    double price = 0;         // fdblProductPrice
    double taxRate = 0;       // fdblsl
    double amount = 0;        // fdblWBMoney (simple edition fddblWBMoney)
    double tax = 0;           // fdblslMoney
    double taxBase = 0;       // fdblslRMBMoney
    double baseMoney = 0;     // fdblProductMoney
    double referencePrice = 0; // fdblhsPrice
    double discount = 0;      // fdblZkl
    double stockQuantity = 0; // fdbl4
};

struct DocumentTotals
{
    double rate = 1;          // fdblRMBHL
    double beforeDiscount = 0; // fdbl1
    double furtherAmount = 0; // fdbl2
    double discountRate = 0;  // fdbl3
    double discount = 0;      // fdbl4
    double taxTotal = 0;      // fdbl5
    double furtherTax = 0;    // fdblFyS
    double total = 0;         // fdblWbMoney
};

// What a change of the editor text did.
struct KeyOutcome
{
    bool changed = false;   // line fields were written
    bool moneyRan = false;  // the money routine ran (totals must be written back)
    QString editorText;     // the editor's text afterwards
};

// The size A*B of a line: the text before and after the first "*".
struct SizeParts
{
    bool readable = false; // both parts read as numbers
    bool stop = false;     // empty B or characters other than digits, "." and "*": the handler ends
    double a = 0, b = 0;
    QString aText, bText;
};
SizeParts ParseSize(const QString &text);
// A and B as shortest numbers joined by "*" (100.0*0.50 gives "100*0.5").
QString NormalisedSize(double a, double b);

// "张" (sheet) or "卷" (roll) for the second number of a size in the adhesive unit ("mm" or cm).
QString SheetOrRoll(double b, const QString &adhesiveUnit);
// Square metres of count pieces of A x B in the adhesive unit.
double AreaQuantity(double a, double b, double count, const QString &adhesiveUnit);
// Kilograms (or tonnes when tonnes) of count pieces of A x B millimetres of the gram weight.
double WeightQuantity(double gramWeight, double count, double a, double b, bool tonnes);
// Whether a line's count and its quantity are one figure: its size converts the count neither
// by area (an "m2" material with a size A*B) nor by weight (a size A*B and a gram weight), and
// the count is kept in the base unit (or in no unit of its own). Typing either figure then sets
// the other, in the purchase documents and in the store's bills alike, so the two never differ.
bool CountIsQuantity(const QString &size, const QString &baseUnit, const QString &countUnit, double gramWeight);

// The figure of line that a typed text in column is compared with (nullptr for the size and the
// columns without a change test).
double *TypedFigure(PurchaseLine &line, LineColumn column);

class PurchaseLineModel
{
public:
    explicit PurchaseLineModel(DocKind kind, const QString &adhesiveUnit = QStringLiteral("cm"), bool simpleEdition = false);

    DocKind kind() const { return m_kind; }
    QString adhesiveUnit() const { return m_mm ? QStringLiteral("mm") : QStringLiteral("cm"); }

    // The editor text of column changed. line holds the figures as they were before the change
    // (the typed value counts only when it differs from them; NaN counts as differing). The other
    // lines (for the totals) are those of the document besides the current one. A text that is no
    // number raises NumberTextError.
    KeyOutcome keyUp(PurchaseLine &line, LineColumn column, const QString &editorText, const QList<PurchaseLine> &others,
                     DocumentTotals &totals) const;

    // The line's money from quantity, price, tax rate and the document's rate (0 counts as 1).
    void lineMoney(PurchaseLine &line, double rate) const;
    // lineMoney, then the document totals over the other lines with a material and this one.
    void countMoney(PurchaseLine &line, const QList<PurchaseLine> &others, DocumentTotals &totals) const;
    // The line's tax from its tax-inclusive amount, and that tax in the base currency.
    void lineTax(PurchaseLine &line, double rate) const;
    // The document totals over the other lines with a material and this one.
    static void sumWith(const PurchaseLine &line, const QList<PurchaseLine> &others, DocumentTotals &totals);
    // The totals alone, over all lines with a material.
    static void sumTotals(const QList<PurchaseLine> &lines, DocumentTotals &totals);

    // Completion before a line is posted: stock quantity by the material's purchase factor
    // (ignored for "M2" materials) and the discount against the reference price.
    void completeLine(PurchaseLine &line, double purchaseFactor) const;

    // Whether a typed character is kept in column; textBefore is the editor's text.
    static bool acceptKey(LineColumn column, QChar key, const QString &textBefore);

    // A new price including tax with its price excluding tax (tax code picked).
    static void applyTaxRate(PurchaseLine &line, double taxRate, bool roundExTax);

    // The quantity of a line carried over from an earlier document with count aux of the earlier
    // line's size, unit and gram weight: area for "m2" units, weight for weighed materials, else
    // the count. An unreadable size takes the count.
    double carriedQuantity(const QString &style, const QString &unit, double gramWeight, double aux) const;

private:
    double qtyRule(double v, bool roundInOrder, bool roundInReceipt, bool roundInInvoice, bool roundInReturn) const;
    static double effectiveRate(double rate) { return rate == 0 ? 1.0 : rate; }
    DocKind m_kind;
    bool m_mm = false;
    bool m_simple = false;
};

} // namespace purchase
