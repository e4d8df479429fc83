#pragma once
// Statements of the common standards list.
#include <QString>

namespace commonstandards {

QString StylesSql();

} // namespace commonstandards
