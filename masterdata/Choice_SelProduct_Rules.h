#pragma once
// Statements of the material picker: materials, their stock rows and sizes, categories; values are
// parameters.
#include <QString>

namespace selproduct {

QString MaterialsSql();
QString WarehousesOfMaterialSql();
QString SizeRowSql();
QString InsertSizeRowSql();
QString CategoriesSql();
// The materials of `stockSql` (the stock rows' statement) with a row that holds more than nothing.
QString MaterialsInStockSql(const QString &stockSql);
// The picker's list: every material, or with `ofSupplier` those bought from :sid; cheapest first.
QString PickerListSql(bool ofSupplier);

} // namespace selproduct
