/*
 * Holds the select that reloadRows runs, sorted by material code.
 */
#include "masterdata/BaseData_GoodsInfo_Rules.h"

namespace goodsinfo {

QString ProductsSql()
{
    return QStringLiteral("select * from Product order by fstrProductID");
}

} // namespace goodsinfo
