/*
 * Two fixed select statements, one for product groups ordered by ID and one for warehouses,
 * unordered.
 */
#include "stores/Choice_StockQuery_Rules.h"

namespace stockquerypick {

QString GroupsSql()
{
    return QStringLiteral("select ProductSortName, ProductSortID from productsort order by ProductSortID");
}

QString WarehousesSql()
{
    return QStringLiteral("select WhName, WhCode from Warehouse");
}

} // namespace stockquerypick
