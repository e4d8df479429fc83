#pragma once
// Statements of the code-table editor. Templates: %1 is the table, the other places the key, name or
// column lists the editor's own table description gives (never typed text); values are parameters.
#include <QString>

namespace db {
class Connection;
}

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

// The next code of a table numbered by the editor: the highest code that reads as a number plus
// one, left-padded with zeros to `width` ("0000" for an empty table; codes that are not numbers
// are passed over).
QString NextCode(db::Connection &con, const QString &table, const QString &keyField, int width);

// Taken first in the transaction that stores a row under a code drawn in it: another workstation
// adding to the same table waits here until that transaction ends and then draws after it, so two
// workstations never draw one code (on SQLite it is the file's write lock, taken before anything
// is read, so the second one waits instead of failing as it writes).
void LockForNewCode(db::Connection &con, const QString &table, const QString &keyField);

} // namespace infoset
