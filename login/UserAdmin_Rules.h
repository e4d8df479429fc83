#pragma once
// Statements of the user administration windows. %1 is the user table (a fixed name).
#include <QString>

namespace useradmin {

QString UsersSql();
QString RolesByNameSql();
QString RolesByIdSql();

} // namespace useradmin
