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
QString MaterialsInStockSql();

} // namespace selproduct
