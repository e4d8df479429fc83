#include "core/StockLineRules.h"
#include "platform/data/DataSet.h"
#include <QStringList>
#include <cmath>

namespace stocklines {

namespace {

// How a bill's lines move stock: the columns that add up to the moved quantity (the first one the
// lines hold with a value, per entry), the count beside it for a material, and whether a line
// below nothing is the wrong way.
struct LineKind
{
    const char *billType;
    QStringList quantity;     // the columns of one quantity, the first holding a value counts
    QStringList added;        // further quantities moved with it (a delivery's gift)
    const char *count;        // the full edition's count column, or nullptr
    const char *simpleCount;  // the simple edition's
    bool belowRefused;
    const char *item = "fstrProductID"; // the column that makes a line one (a line without it is blank)
    bool emptyIsNothing = false;        // an empty quantity orders nothing (else the bill's own refusal)
};

const LineKind *kindOf(const QString &billType)
{
    static const LineKind kinds[] = {
        {"RKD", {QStringLiteral("fdblProductQuantity")}, {}, "fdbl5", "fddbl5", true},
        {"RIW", {QStringLiteral("fdblProductQuantity")}, {}, "fdbl5", "fddbl5", true},
        {"LLD", {QStringLiteral("fdblProductQuantity")}, {}, "fdbl5", "fdbl5", true},
        {"PKD", {QStringLiteral("fddblProductQuantity"), QStringLiteral("fdblProductQuantity")}, {}, nullptr, nullptr, false},
        {"CKD", {QStringLiteral("fdblProductQuantity")}, {QStringLiteral("fstrobligate2")}, nullptr, nullptr, false},
        {"ROW", {QStringLiteral("fdblProductQuantity")}, {}, nullptr, nullptr, true},
        {"BFD", {QStringLiteral("fdblProductQuantity")}, {}, nullptr, nullptr, true},
        // Orders move no stock, but a line ordering nothing is one the receipt or the delivery
        // taking it over would refuse: it is refused where it is typed. A sales order's line is
        // made by its printed item's name (an item typed by name carries no code).
        {"SOD", {QStringLiteral("fdblProductQuantity")}, {}, "fdbl5", "fddbl5", false, "fstrProductID", true},
        {"YWD", {QStringLiteral("fstrPrintQuantity")}, {}, nullptr, nullptr, false, "fstrPrintName", true},
    };
    for (const LineKind &k : kinds)
        if (billType == QLatin1String(k.billType))
            return &k;
    return nullptr;
}

// The value of the first of the columns the lines hold with a value on the row; null when none.
QVariant firstValue(const db::DataSet &lines, int row, const QStringList &columns)
{
    for (const QString &c : columns) {
        const int i = lines.fieldIndex(c);
        if (i < 0)
            continue;
        const QVariant v = lines.valueAt(row, i);
        if (!v.isNull() && !(v.userType() == QMetaType::QString && v.toString().trimmed().isEmpty()))
            return v;
    }
    return {};
}

// Figures typed in the grid keep what a person sees: a remainder under the bill's six places is
// nothing.
bool isNothing(double v)
{
    return std::abs(v) < 0.0000005;
}

} // namespace

int FirstLineMovingNothing(const QString &billType, const db::DataSet &master, const db::DataSet &lines, bool simpleEdition)
{
    const LineKind *kind = kindOf(billType.trimmed().toUpper());
    if (!kind)
        return -1;
    if (kind->billType == QLatin1String("RKD") && master.fieldIndex(QStringLiteral("fstr4")) >= 0) {
        const QString use = master.value(QStringLiteral("fstr4")).toString().trimmed();
        if (!use.isEmpty() && use != QStringLiteral("采购入库"))
            return -1;
    }
    const int item = lines.fieldIndex(QLatin1String(kind->item));
    if (item < 0)
        return -1;
    const char *countColumn = simpleEdition ? kind->simpleCount : kind->count;
    const QStringList count = countColumn ? QStringList{QLatin1String(countColumn)} : QStringList{};
    for (int r = 0; r < lines.recordCount(); ++r) {
        if (lines.valueAt(r, item).toString().trimmed().isEmpty())
            continue;
        const QVariant q = firstValue(lines, r, kind->quantity);
        if (q.isNull() && !kind->emptyIsNothing)
            continue;
        double quantity = q.toDouble();
        for (const QString &c : kind->added)
            quantity += firstValue(lines, r, {c}).toDouble();
        const double moved = count.isEmpty() ? 0.0 : firstValue(lines, r, count).toDouble();
        const bool refused = kind->belowRefused ? (quantity < 0 && !isNothing(quantity)) || (moved < 0 && !isNothing(moved))
                                                      || (isNothing(quantity) && isNothing(moved))
                                                : isNothing(quantity) && isNothing(moved);
        if (refused)
            return r;
    }
    return -1;
}

} // namespace stocklines
