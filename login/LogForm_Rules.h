#pragma once
// Statements of the log viewer. %1 is the user table (a fixed name).
#include <QString>

namespace logform {

QString UsersSql();

} // namespace logform
