/*
 * Supplies the count window with its line table, the book stock and the arithmetic of a line. Rows
 * from BookStock() become lines through the column maps, and each typed count goes through
 * QuantityOfCount(), which leaves the conversion to requisition::TypedQuantity(). Only BookStock()
 * touches the database.
 */
#include "stores/Stora_CheckMaterial_Rules.h"
#include "core/TextUtils.h"
#include "platform/data/Connection.h"
#include "stores/Stora_RecMater_Rules.h"
#include <QDateTime>

namespace materialcount {

// The names must match the fields that the window and the column maps write.
QStringList CountLineTable()
{
    return {QStringLiteral("CREATE TABLE [#CheckBillDetail] (PDD char(15), fintorder int, fstrProductID varchar(50), "
                           "fstrProductName varchar(100), fstrProductStyle varchar(50), fstrproductUnit varchar(10), "
                           "fstrWarehouseID varchar(10), fstrWarehouseName varchar(50), fstrProductBatch varchar(50), "
                           "fdblStockQuantity numeric(18,6), fdblCheckQuantity numeric(18,6), fstrProductMoney numeric(18,6), "
                           "fdblYKQuantity numeric(18,6), fstrReason varchar(200), Fdbllength numeric(18,6), "
                           "fdblwidth numeric(18,6), fdbljs numeric(18,6), fdblCheckJs numeric(18,6))")};
}

QList<QVariantMap> BookStock(db::Connection &con, const QDate &date, const QString &warehouseId)
{
    // The day is passed as its midnight, and the code is cut to 10 characters, the width of
    // fstrWarehouseID in the line table.
    QList<QVariantMap> rows = docform::ReadRows(
        con,
        QStringLiteral("select fstrproductid, fstrproductname, fstrProductstyle, fstrdefine, fstrBatch, fstrProductUnit, "
                       "qmjs, qmsl, fdblkz from SP_Stor_Rpt_GetMatStorListByPd(:d, :ck)"),
        {{QStringLiteral("d"), QDateTime(date, QTime(0, 0))}, {QStringLiteral("ck"), warehouseId.trimmed().left(10)}});
    for (QVariantMap &r : rows)
        r = docform::TrimmedTexts(r);
    return rows;
}

double Difference(double countedJs, double bookJs)
{
    return countedJs - bookJs;
}

CountedQuantity QuantityOfCount(const QString &baseUnit, const QString &size, double gramWeight, double count,
                                const QString &adhesiveUnit)
{
    requisition::LineMaterial m;
    m.baseUnit = baseUnit;
    m.size = size;
    m.gramWeight = gramWeight;
    const requisition::LineQuantity q = requisition::TypedQuantity(m, count, adhesiveUnit);
    CountedQuantity out;
    out.changed = q.changed;
    out.quantity = q.quantity;
    out.countUnit = q.countUnit;
    // A weighed material is counted in sheets.
    const bool weighed = baseUnit.trimmed().compare(QLatin1String("m2"), Qt::CaseInsensitive) != 0
                         && size.contains(u'*') && gramWeight != 0;
    // With unit "kg", size "787*1092" and gram weight 80 the count unit becomes "张". With gram
    // weight 0, or no "*" in the size, the unit from TypedQuantity() stays.
    if (weighed && q.changed)
        out.countUnit = QStringLiteral("张");
    return out;
}

double QuantityInUnit(double count, double factor)
{
    return RoundToDecimals(count * factor, 6);
}

bool SizeIsValid(const QString &size)
{
    return IsNumberText(size.trimmed(), false);
}

bool PartlyCounted(const QList<double> &counts)
{
    // Zero and negative counts do not make a line counted, and an empty list gives false.
    for (double c : counts)
        if (c > 0)
            return true;
    return false;
}

} // namespace materialcount
