/*
 * Holds the select behind StyleQry; it sets no order, so the database decides it.
 */
#include "masterdata/BaseData_CommonUseStandards_Rules.h"

namespace commonstandards {

QString StylesSql()
{
    return QStringLiteral("select * from Base_Style");
}

} // namespace commonstandards
