#pragma once
// Statements of the list filter: a user's saved filter rows (:uid).
#include <QString>

namespace filterrules {

QString SavedRowsSql();
QString DeleteSavedRowsSql();
QString InsertSavedRowSql();

} // namespace filterrules
