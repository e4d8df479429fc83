/*
 * Returns the SQL texts for looking up rights and for replacing a user's rights by delete and
 * insert; nothing here runs them.
 */
#include "login/Rights_Rules.h"

namespace rightsrules {

QString ModuleObjectsSql()
{
    return QStringLiteral("select ObjName from %1 where Modulo = :app");
}

QString UserObjectsSql()
{
    return QStringLiteral("select ObjName from %1 where IdUser = :id and Modulo = :app");
}

QString UserHeadSql()
{
    return QStringLiteral("select LoginName, UserName, BelongTo from %1 where IdUser = :id");
}

QString SubjectObjectsSql()
{
    return QStringLiteral("select ObjName from %1 where IdUser = :id");
}

QString DeleteUserObjectsSql()
{
    // Has no Modulo condition, so rights of other applications go too unless they are inserted
    // again.
    return QStringLiteral("delete from %1 where IdUser = :id");
}

QString InsertUserObjectSql()
{
    return QStringLiteral("insert into %1 (IdUser, Modulo, ObjName) values (:id, :app, :obj)");
}

} // namespace rightsrules
