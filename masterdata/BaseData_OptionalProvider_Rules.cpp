/*
 * Holds the database function call that the optional-supplier dialog runs on PostgreSQL.
 */
#include "masterdata/BaseData_OptionalProvider_Rules.h"

namespace optionalprovider {

QString SuppliersOfProductSql()
{
    return QStringLiteral("select * from SP_Product_GetSupply(:id)");
}

} // namespace optionalprovider
