/*
 * Builds the select texts for users ('U') and roles ('P'), which share one table; %1 is left in
 * place for the caller to fill.
 */
#include "login/UserAdmin_Rules.h"

namespace useradmin {

QString UsersSql()
{
    return QStringLiteral("select UserName, LoginName, Email, UserType, IdUser from %1 where RoleOrUser = 'U' order by LoginName");
}

QString RolesByNameSql()
{
    return QStringLiteral("select IdUser, UserName from %1 where RoleOrUser = 'P' order by UserName");
}

QString RolesByIdSql()
{
    return QStringLiteral("select UserName, IdUser from %1 where RoleOrUser = 'P' order by IdUser");
}

} // namespace useradmin
