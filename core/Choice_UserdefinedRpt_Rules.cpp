/*
 * Holds the statement that lists the stored reports by ID.
 */
#include "core/Choice_UserdefinedRpt_Rules.h"

namespace userdefinedrpt {

QString QueriesSql()
{
    return QStringLiteral("SELECT * FROM Custom_Query WHERE 1=1 order by ID");
}

} // namespace userdefinedrpt
