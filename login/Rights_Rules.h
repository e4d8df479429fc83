#pragma once
// Statements of the rights windows. %1 is the rights or user table the caller names (a fixed name,
// never typed text); values are parameters.
#include <QString>

namespace rightsrules {

QString ModuleObjectsSql();
QString UserObjectsSql();
QString UserHeadSql();
QString DeleteUserObjectsSql();
QString InsertUserObjectSql();

} // namespace rightsrules
