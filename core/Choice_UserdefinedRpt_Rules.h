#pragma once
// Statements of the user-report chooser.
#include <QString>

namespace userdefinedrpt {

QString QueriesSql();

} // namespace userdefinedrpt
