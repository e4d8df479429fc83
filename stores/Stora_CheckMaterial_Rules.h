#pragma once
// The material stock count ("材料盘点", bill type PDD) without a window: the statements the
// count window runs, the copy of a book-stock row into a count line, and the line arithmetic
// (the difference shown, the base quantity of a typed count). The audit is the server's
// SP_CALC_PDD.
#include "core/ColumnMap.h"
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace db {
class Connection;
}

namespace materialcount {

// The working table of the count's lines, its columns in the order the lines are kept.
QStringList CountLineTable();

// The book stock of a warehouse at the end of a day (the server's SP_Stor_Rpt_GetMatStorListByPd):
// one row per material, size and custom item with stock, by lower-case column name.
QList<QVariantMap> BookStock(db::Connection &con, const QDate &date, const QString &warehouseId);

// A book-stock row into a count line (stock row -> line): the count starts equal to the book.
// The warehouse comes from the count's header and is not copied.
inline const docform::ColumnMap BookRowToLine{
    {"fstrproductid", "fstrProductID"},
    {"fstrproductname", "fstrProductName"},
    {"fstrproductstyle", "fstrProductStyle"},
    {"fstrdefine", "fstrReason"},
    {"fstrbatch", "fstrProductBatch"},
    {"fstrproductunit", "fstrproductUnit"},
    {"qmjs", "fdbljs"},
    {"qmsl", "fdblStockQuantity"},
    {"qmjs", "fdblCheckJs"},
    {"qmsl", "fdblCheckQuantity"},
    {"fdblkz", "Fdbllength"},
};

// The header's warehouse and checker as their pickers give them (the warehouse list's and the
// staff list's rows, lower-case names).
inline const docform::ColumnMap WarehouseToCount{
    {"whname", "fstrWarehouseName"},
    {"whcode", "fstrWarehouseID"},
};
inline const docform::ColumnMap CheckerToCount{
    {"fstrclerkid", "fstrCheckid"},
    {"fstrclerkname", "fstrCheckName"},
};

// A material chosen in the material picker into a count line (material -> line). The size, the
// count unit and the gram weight follow the choice and the unit, and are worked out.
inline const docform::ColumnMap MaterialToLine{
    {"fstrproductid", "fstrProductID"},
    {"fstrproductname", "fstrProductName"},
    {"fstrproductunit", "fstrproductUnit"},
};

// The difference a line shows: the counted count less the book count (an empty book reads 0).
double Difference(double countedJs, double bookJs);

// What a count typed in the count unit makes of the line.
struct CountedQuantity
{
    bool changed = false; // quantity (and, when set, the count unit) are to be written
    double quantity = 0;
    QString countUnit;    // empty: the count unit stays
};
// The base quantity of a typed count: a weighed material (a size "A*B", gram weight not 0) in
// kilograms (tonnes for "吨") counted in sheets "张", unrounded; an "m2" material with a size in
// square metres, rounded, counted in "张" or "卷" by its length; any other material the count
// itself, unrounded, counted in its base unit. A size whose B is missing or no number changes
// nothing.
CountedQuantity QuantityOfCount(const QString &baseUnit, const QString &size, double gramWeight, double count,
                                const QString &adhesiveUnit);

// The quantity a unit chosen from the material's purchase units gives: the count by the unit's
// factor, at the six places a count line holds.
double QuantityInUnit(double count, double factor);

// True when a size may be typed: digits, "." and "*" only (an empty size too).
bool SizeIsValid(const QString &size);

// True when any line holds a count above 0 in the count unit (values of fdblCheckJs).
bool PartlyCounted(const QList<double> &counts);

} // namespace materialcount
