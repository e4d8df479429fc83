#pragma once
// What the purchase order and receipt windows read while a line or the supplier is filled in:
// the supplier's tax, a material's units, purchase factor and group, without a window.
#include <QString>
#include <QVariantMap>
#include <optional>

namespace db {
class Connection;
}

namespace purchase {

// The supplier's tax code and rate (the rate rounded as a quantity); empty and 0 for an unknown
// supplier.
struct SupplierTaxInfo
{
    QString code;
    double rate = 0;
};
SupplierTaxInfo SupplierTax(db::Connection &con, const QString &supplierId);

// The supplier's row as the supplier picker gives it (every column, by its lower-case name);
// none for an unknown code.
std::optional<QVariantMap> SupplierRow(db::Connection &con, const QString &supplierId);

// The code of the supplier of that name; empty for an empty or unknown name.
QString SupplierIdOfName(db::Connection &con, const QString &name);

// The simple edition's supplier group name of a supplier.
QString SupplierGroupName(db::Connection &con, const QString &supplierId);

// A material's default warehouse: the one of its first opening-stock row (code, name); empty
// when it has none.
struct WarehouseRef
{
    QString id;
    QString name;
};
WarehouseRef MaterialDefaultWarehouse(db::Connection &con, const QString &materialId);

// The material's group name (the simple edition's order line keeps it).
QString MaterialGroupName(db::Connection &con, const QString &materialId);
// The factor from the purchase unit to the stock unit.
double MaterialPurchaseFactor(db::Connection &con, const QString &materialId);

// A material's base unit (trimmed), purchase unit and gram weight; found is false for an unknown
// material.
struct MaterialUnits
{
    bool found = false;
    QString baseUnit;
    QString purchaseUnit;
    double gramWeight = 0;
};
MaterialUnits MaterialUnitsOf(db::Connection &con, const QString &materialId);

// The purchase tax codes a line chooses from (code, name, rate, in the codes' order); the
// statement's values.
QString PurchaseTaxCodesSql();
QVariantMap PurchaseTaxCodesParams();

} // namespace purchase
