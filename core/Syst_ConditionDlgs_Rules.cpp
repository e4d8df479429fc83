#include "core/Syst_ConditionDlgs_Rules.h"

namespace conditiondlgs {

QString VipSortsSql()
{
    return QStringLiteral("select FSTRVIP from VIPSORT order by fintID");
}

} // namespace conditiondlgs
