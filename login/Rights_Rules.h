#pragma once
// Statements of the rights windows. %1 is the rights or user table the caller names (a fixed name,
// never typed text); values are parameters.
#include <QString>

namespace rightsrules {

QString ModuleObjectsSql();
// The rights a user or role holds under this program's application id (what the program applies).
QString UserObjectsSql();
// Every right row of a user or role, under any application id (what the rights dialog shows and
// its save replaces).
QString SubjectObjectsSql();
QString UserHeadSql();
QString DeleteUserObjectsSql();
QString InsertUserObjectSql();

} // namespace rightsrules
