#pragma once
// Statements of the login window. %1 is the user table (a fixed name).
#include <QString>

namespace loginrules {

QString LoginNamesSql();

} // namespace loginrules
