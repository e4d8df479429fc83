/*
 * Looks up suppliers, materials and warehouses over the connection the caller passes in, binding
 * the code or name as :id and keeping nothing between calls. Lookups of a single value go through
 * firstValue, the others read their row themselves. A missing row gives an empty or zero result
 * rather than an error; only SupplierRow and MaterialUnitsOf let the caller tell it from a row
 * with blank fields. The tax code pair runs nothing: it hands out a statement and its values, to
 * be used together.
 */
#include "purchasing/PurchaseDocuRules.h"
#include "core/TextUtils.h"
#include "platform/data/Connection.h"

namespace purchase {

namespace {
QVariant firstValue(db::Connection &con, const QString &sql, const QString &id)
{
    auto r = con.exec(sql, {{QStringLiteral("id"), id}});
    return r.next() ? r.value(0) : QVariant();
}
} // namespace

SupplierTaxInfo SupplierTax(db::Connection &con, const QString &supplierId)
{
    SupplierTaxInfo t;
    auto r = con.exec(QStringLiteral("select fstrCWTaxGroup, fstrCWsl from supply where fstrsupplyid = :id"),
                      {{QStringLiteral("id"), supplierId}});
    if (r.next()) {
        t.code = r.value(0).toString();
        t.rate = RoundQty(r.value(1).toDouble());
    }
    return t;
}

std::optional<QVariantMap> SupplierRow(db::Connection &con, const QString &supplierId)
{
    auto r = con.exec(QStringLiteral("select * from Supply where fstrSupplyID = :id"), {{QStringLiteral("id"), supplierId}});
    if (!r.next())
        return std::nullopt;
    QVariantMap row;
    // Keys are lower-cased whatever case the database reports, so look values up as
    // "fstrsupplyid", not "fstrSupplyID".
    for (int i = 0; i < r.columnCount(); ++i)
        row.insert(r.fieldName(i).toLower(), r.value(i));
    return row;
}

QString SupplierIdOfName(db::Connection &con, const QString &name)
{
    if (name.trimmed().isEmpty())
        return {};
    // Names may repeat: min settles on the lowest code, so S02 wins over S10. With no match it
    // yields one null row, read as empty.
    return firstValue(con, QStringLiteral("select min(fstrSupplyID) from Supply where fstrSupplyName = :id"), name.trimmed())
        .toString()
        .trimmed();
}

QString SupplierGroupName(db::Connection &con, const QString &supplierId)
{
    return firstValue(con, QStringLiteral("select fstrSupplyParentName from Supply where fstrSupplyId = :id"), supplierId)
        .toString()
        .trimmed();
}

QString MaterialGroupName(db::Connection &con, const QString &materialId)
{
    return firstValue(con, QStringLiteral("select fstrparentproductname from product where fstrproductid = :id"), materialId)
        .toString()
        .trimmed();
}

WarehouseRef MaterialDefaultWarehouse(db::Connection &con, const QString &materialId)
{
    // The same row a receipt carried from an order takes (the first by its id).
    auto r = con.exec(QStringLiteral("select fstrOhID, fstrohname from StockInit where FSTRPRODUCTID = :id "
                                     "order by fintID limit 1"),
                      {{QStringLiteral("id"), materialId.trimmed()}});
    if (!r.next())
        return {};
    return {r.value(0).toString().trimmed(), r.value(1).toString().trimmed()};
}

double MaterialPurchaseFactor(db::Connection &con, const QString &materialId)
{
    // An unknown material or a null factor gives 0, which PurchaseLineModel::completeLine counts
    // as 1.
    return firstValue(con, QStringLiteral("select fdblmcgsl from product where fstrproductid = :id"), materialId).toDouble();
}

MaterialUnits MaterialUnitsOf(db::Connection &con, const QString &materialId)
{
    MaterialUnits u;
    auto r = con.exec(QStringLiteral("select fstrProductUnit, fstrProductUnit2, fdblXs from Product where fstrProductID = :id"),
                      {{QStringLiteral("id"), materialId}});
    if (r.next()) {
        u.found = true;
        u.baseUnit = r.value(0).toString().trimmed();
        // Unlike the base unit this keeps any stored blanks, so trim it before comparing.
        u.purchaseUnit = r.value(1).toString();
        u.gramWeight = r.value(2).toDouble();
    }
    return u;
}

QString PurchaseTaxCodesSql()
{
    return QStringLiteral("select fstr1, fstrRevenueName, fdblRevenueRate from RevenueCode "
                          "where fstrRevenueType = :type order by fstrRevenueId");
}

QVariantMap PurchaseTaxCodesParams()
{
    // The key must match the :type placeholder in PurchaseTaxCodesSql.
    return {{QStringLiteral("type"), QStringLiteral("进项税")}};
}

} // namespace purchase
