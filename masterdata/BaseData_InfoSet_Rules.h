#pragma once
// Statements of the code-table editor. Templates: %1 is the table, the other places the key, name or
// column lists the editor's own table description gives (never typed text); values are parameters.
#include <QString>

namespace infoset {

QString ListSql();
QString KeyOfNameSql();
QString KeysSql();
QString InsertSql();
QString UpdateSql();
QString DeleteSql();

// UpdateSql()'s set list: the name column (a fixed name) to :name and, when the table has one,
// the second column to :second.
QString UpdateSets(const QString &nameField, const QString &secondField);

} // namespace infoset
