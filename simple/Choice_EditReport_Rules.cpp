/*
 * Holds the SQL that lists all REPORT rows in display order.
 */
#include "simple/Choice_EditReport_Rules.h"

namespace editreport {

QString LayoutsSql()
{
    return QStringLiteral("select * from REPORT order by fstr1, fstrRepotrName");
}

} // namespace editreport
