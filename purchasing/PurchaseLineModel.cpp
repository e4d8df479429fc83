#include "purchasing/PurchaseLineModel.h"
#include "core/TextUtils.h"
#include "platform/data/Decimal.h"
#include <cmath>

namespace purchase {

namespace {
const QString FullStop = QStringLiteral("。");
const QString Sheet = QStringLiteral("张");
const QString Roll = QStringLiteral("卷");
const QString Tonne = QStringLiteral("吨");
constexpr double RollLengthThreshold = 4000.0; // millimetres

// A current value that is not known (NaN: the window could not tell what the field held before
// the text changed) counts as changed.
bool changed(double current, double typed)
{
    return std::isnan(current) || CompareFloat6(current, typed) != 0;
}

// A number part of a size; false when it does not read.
bool readPart(const QString &text, double &out)
{
    bool ok = false;
    out = text.trimmed().toDouble(&ok);
    return ok;
}
} // namespace

SizeParts ParseSize(const QString &text)
{
    SizeParts p;
    const QString s = text.trimmed();
    const int star = s.indexOf(u'*');
    if (star < 0) {
        p.stop = true;
        return p;
    }
    p.aText = s.left(star);
    p.bText = s.mid(star + 1);
    if (p.bText.isEmpty() || !IsNumberText(p.aText + QStringLiteral("*") + p.bText, false)) {
        p.stop = true;
        return p;
    }
    p.readable = readPart(p.aText, p.a) && readPart(p.bText, p.b);
    return p;
}

QString NormalisedSize(double a, double b)
{
    return QString::number(a, 'g', 15) + QStringLiteral("*") + QString::number(b, 'g', 15);
}

QString SheetOrRoll(double b, const QString &adhesiveUnit)
{
    if (adhesiveUnit == QLatin1String("mm"))
        return b >= RollLengthThreshold ? Roll : Sheet;
    return b < RollLengthThreshold / 10 ? Sheet : Roll;
}

double AreaQuantity(double a, double b, double count, const QString &adhesiveUnit)
{
    return a * count * b / (adhesiveUnit == QLatin1String("mm") ? 1000000.0 : 10000.0);
}

double WeightQuantity(double gramWeight, double count, double a, double b, bool tonnes)
{
    return gramWeight * count * a * b / (tonnes ? 1000000000000.0 : 1000000000.0);
}

bool CountIsQuantity(const QString &size, const QString &baseUnit, const QString &countUnit, double gramWeight)
{
    const QString bu = baseUnit.trimmed();
    const QString cu = countUnit.trimmed();
    // Counted in the unit it is measured in, the two are one figure whatever the size says (a line
    // whose material was picked again keeps the old size but now counts in the new one's unit).
    if (!cu.isEmpty())
        return cu == bu;
    if (!size.contains(u'*'))
        return true;
    return bu.compare(QLatin1String("m2"), Qt::CaseInsensitive) != 0 && gramWeight == 0;
}

PurchaseLineModel::PurchaseLineModel(DocKind kind, const QString &adhesiveUnit, bool simpleEdition)
    : m_kind(kind), m_mm(adhesiveUnit.trimmed() == QLatin1String("mm")), m_simple(simpleEdition)
{
}

namespace {
constexpr int BillQuantityPlaces = 6;
}

double PurchaseLineModel::qtyRule(double v, bool order, bool receipt, bool invoice, bool ret) const
{
    bool round = false;
    switch (m_kind) {
    case DocKind::Order: round = order; break;
    case DocKind::Receipt: round = receipt; break;
    case DocKind::Invoice: round = invoice; break;
    case DocKind::Return: round = ret; break;
    }
    // A quantity is kept at the six places every bill line and the stock ledger hold: the order's
    // weight worked from its sheets is the weight its receipt brings in, and quantity x price
    // gives the line's amount. QtyFormat's places are those it is shown with, not kept at.
    return round ? RoundToDecimals(v, BillQuantityPlaces) : v;
}

KeyOutcome PurchaseLineModel::keyUp(PurchaseLine &line, LineColumn column, const QString &editorText,
                                    const QList<PurchaseLine> &others, DocumentTotals &totals) const
{
    KeyOutcome out;
    QString text = editorText;
    out.editorText = text;
    if (text.isEmpty())
        return out;
    // A sign or point typed before the digits is no figure yet: nothing is worked out from it.
    if (db::IsUnfinishedNumber(text))
        return out;
    text.replace(FullStop, QStringLiteral("."));
    out.editorText = text;
    if (text.endsWith(u'.'))
        return out;
    if (line.productId.trimmed().isEmpty())
        return out;
    const QString bu = line.baseUnit.trimmed();
    const QString au = line.auxUnit.trimmed().isEmpty() ? bu : line.auxUnit.trimmed();
    const QString unit = adhesiveUnit();
    auto money = [&] {
        countMoney(line, others, totals);
        out.moneyRan = true;
        out.changed = true;
    };

    switch (column) {
    case LineColumn::AuxQuantity: {
        const double v = TextToFloat(text);
        if (!changed(line.auxQuantity, v))
            return out;
        line.auxQuantity = m_kind == DocKind::Order ? RoundToDecimals(v, BillQuantityPlaces) : v;
        out.changed = true;
        QString style = line.style.trimmed();
        if (style.contains(u'*') && bu == QLatin1String("m2")) {
            line.style.replace(FullStop, QStringLiteral("."));
            const SizeParts p = ParseSize(line.style);
            if (p.stop)
                return out;
            if (p.readable) {
                line.auxUnit = SheetOrRoll(p.b, unit);
                line.quantity = RoundQty(AreaQuantity(p.a, p.b, v, unit));
            }
        } else if (style.contains(u'*') && line.gramWeight != 0) {
            line.style.replace(FullStop, QStringLiteral("."));
            const SizeParts p = ParseSize(line.style);
            if (p.stop)
                return out;
            if (p.readable) {
                line.auxUnit = Sheet;
                line.quantity = qtyRule(WeightQuantity(line.gramWeight, v, p.a, p.b, bu == Tonne), true, false, false, false);
            }
        } else {
            line.auxUnit = bu;
            line.quantity = qtyRule(v, true, false, false, false);
        }
        money();
        return out;
    }
    case LineColumn::Size: {
        line.style = text.trimmed();
        out.changed = true;
        const bool area = text.contains(u'*') && bu.toUpper() == QLatin1String("M2");
        const bool weight = !area && text.contains(u'*') && line.gramWeight != 0;
        if (area || weight) {
            SizeParts p = ParseSize(text);
            if (p.stop)
                return out;
            if (p.bText.startsWith(u'.')) {
                text = p.aText + QStringLiteral("*0") + p.bText;
                out.editorText = text;
                p = ParseSize(text);
                if (p.stop)
                    return out;
            }
            if (!p.readable)
                throw NumberTextError(QStringLiteral("'%1' 不是有效的规格").arg(text));
            line.style = NormalisedSize(p.a, p.b);
            if (area) {
                line.auxUnit = SheetOrRoll(p.b, unit);
                line.quantity = RoundQty(AreaQuantity(p.a, p.b, line.auxQuantity, unit));
            } else {
                line.auxUnit = Sheet;
                line.quantity = WeightQuantity(line.gramWeight, line.auxQuantity, p.a, p.b, bu == Tonne);
            }
        } else {
            line.auxUnit = au;
        }
        money();
        return out;
    }
    case LineColumn::Price: {
        const double v = TextToFloat(text);
        if (!changed(line.price, v))
            return out;
        line.price = RoundPrice(v);
        line.priceExTax = line.price / (line.taxRate / 100 + 1);
        money();
        return out;
    }
    case LineColumn::Quantity: {
        const double v = TextToFloat(text);
        if (!changed(line.quantity, v))
            return out;
        line.quantity = qtyRule(v, true, false, true, false);
        // Counted in the unit it is measured in: the count is the same figure.
        if (CountIsQuantity(line.style, bu, line.auxUnit, line.gramWeight)) {
            line.auxQuantity = line.quantity;
            line.auxUnit = bu;
        }
        money();
        return out;
    }
    case LineColumn::Amount: {
        if (m_kind == DocKind::Invoice)
            return out;
        const double v = TextToFloat(text);
        if (!changed(line.amount, v))
            return out;
        line.amount = RoundPrice(v);
        line.baseMoney = RoundMoney(effectiveRate(totals.rate) * line.amount);
        // A typed amount is what the line costs: its price and tax are worked back from it in
        // every document, or the bill would print, book and total quantity x price instead.
        if (line.quantity > 0) {
            line.price = RoundPrice(line.amount / line.quantity);
            line.priceExTax = RoundPrice(line.price / (line.taxRate / 100 + 1));
        }
        lineTax(line, totals.rate);
        sumWith(line, others, totals);
        out.changed = true;
        out.moneyRan = true;
        return out;
    }
    case LineColumn::PriceExTax: {
        const double v = TextToFloat(text);
        if (!changed(line.priceExTax, v))
            return out;
        line.priceExTax = RoundPrice(v);
        line.price = RoundPrice((line.taxRate / 100 + 1) * v);
        money();
        return out;
    }
    default:
        return out;
    }
}

void PurchaseLineModel::lineMoney(PurchaseLine &line, double rate) const
{
    const double r = effectiveRate(rate);
    if (m_kind == DocKind::Receipt || m_kind == DocKind::Invoice)
        line.quantity = RoundToDecimals(line.quantity, 6);
    line.baseMoney = RoundMoney(line.quantity * line.price);
    line.amount = RoundMoney(line.baseMoney / r);
    lineTax(line, rate);
}

void PurchaseLineModel::lineTax(PurchaseLine &line, double rate) const
{
    line.tax = line.taxRate + 100 == 0 ? 0 : RoundMoney(line.taxRate * line.amount / (line.taxRate + 100));
    line.taxBase = RoundMoney(effectiveRate(rate) * line.tax);
}

void PurchaseLineModel::countMoney(PurchaseLine &line, const QList<PurchaseLine> &others, DocumentTotals &totals) const
{
    lineMoney(line, totals.rate);
    sumWith(line, others, totals);
}

void PurchaseLineModel::sumWith(const PurchaseLine &line, const QList<PurchaseLine> &others, DocumentTotals &totals)
{
    double amount = 0, tax = 0;
    for (const PurchaseLine &o : others) {
        if (o.productId.trimmed().isEmpty() || o.order == line.order)
            continue;
        amount += o.amount;
        tax += o.tax;
    }
    amount += line.amount;
    tax += line.tax;
    totals.beforeDiscount = RoundMoney(amount);
    totals.taxTotal = RoundMoney(totals.furtherTax + tax);
    totals.discount = RoundMoney(totals.discountRate * totals.beforeDiscount / 100);
    totals.total = RoundMoney(totals.furtherAmount + totals.beforeDiscount - totals.discount);
}

void PurchaseLineModel::sumTotals(const QList<PurchaseLine> &lines, DocumentTotals &totals)
{
    double amount = 0, tax = 0;
    for (const PurchaseLine &o : lines) {
        if (o.productId.trimmed().isEmpty())
            continue;
        amount += o.amount;
        tax += o.tax;
    }
    totals.beforeDiscount = RoundMoney(amount);
    totals.taxTotal = RoundMoney(totals.furtherTax + tax);
    if (totals.beforeDiscount != 0)
        totals.discountRate = RoundMoney(totals.discount / totals.beforeDiscount * 100);
    totals.total = RoundMoney(totals.furtherAmount + totals.beforeDiscount - totals.discount);
}

void PurchaseLineModel::completeLine(PurchaseLine &line, double purchaseFactor) const
{
    if (line.productId.trimmed().isEmpty() || m_kind == DocKind::Invoice)
        return;
    // A material without a conversion factor is bought in the unit it is stocked in: its quantity
    // comes into stock as it is (a factor of nothing would bring nothing in for what was received).
    const double factor = line.baseUnit.trimmed().toUpper() == QLatin1String("M2") || purchaseFactor <= 0 ? 1.0 : purchaseFactor;
    // The stock takes the line's quantity at the six places the bill and the ledger hold: the
    // display format's places would book another figure than the line shows.
    line.stockQuantity = RoundToDecimals(line.quantity * factor, 6);
    if (line.referencePrice != 0)
        line.discount = RoundQty((line.referencePrice - line.price) * 100 / line.referencePrice);
}

bool PurchaseLineModel::acceptKey(LineColumn column, QChar key, const QString &textBefore)
{
    if (column == LineColumn::AuxUnit || column == LineColumn::TaxCode)
        return false;
    if (column == LineColumn::AuxQuantity) {
        if (key.isDigit() || key == QChar(8))
            return true;
        return key == u'.' && !textBefore.contains(u'.');
    }
    return true;
}

void PurchaseLineModel::applyTaxRate(PurchaseLine &line, double taxRate, bool roundExTax)
{
    line.taxRate = taxRate;
    const double ex = line.price / (taxRate / 100 + 1);
    line.priceExTax = roundExTax ? RoundPrice(ex) : ex;
}

double *TypedFigure(PurchaseLine &line, LineColumn column)
{
    switch (column) {
    case LineColumn::AuxQuantity: return &line.auxQuantity;
    case LineColumn::Price: return &line.price;
    case LineColumn::Quantity: return &line.quantity;
    case LineColumn::Amount: return &line.amount;
    case LineColumn::PriceExTax: return &line.priceExTax;
    default: return nullptr;
    }
}

double PurchaseLineModel::carriedQuantity(const QString &style, const QString &unit, double gramWeight, double aux) const
{
    QString s = style.trimmed();
    s.replace(FullStop, QStringLiteral("."));
    if (s.contains(u'*') && (unit.trimmed() == QLatin1String("m2") || gramWeight != 0)) {
        const SizeParts p = ParseSize(s);
        if (!p.readable)
            return aux;
        if (unit.trimmed() == QLatin1String("m2"))
            return RoundQty(AreaQuantity(p.a, p.b, aux, adhesiveUnit()));
        return WeightQuantity(gramWeight, aux, p.a, p.b, unit.trimmed() == Tonne);
    }
    return aux;
}

} // namespace purchase
