/*
 * Supplies the query that fills the viewer's user box by name.
 */
#include "login/LogForm_Rules.h"

namespace logform {

QString UsersSql()
{
    return QStringLiteral("select IdUser, UserName from %1 where RoleOrUser = 'U' order by UserName");
}

} // namespace logform
