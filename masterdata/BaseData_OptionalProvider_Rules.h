#pragma once
// Statements of the optional-supplier window: a material's suppliers (:id).
#include <QString>

namespace optionalprovider {

QString SuppliersOfProductSql();

} // namespace optionalprovider
