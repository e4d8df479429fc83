#pragma once
#include <QString>
#include <QVariant>

namespace db {

enum class Dialect { PostgreSQL, SQLite };

// The few places where the two engines differ. Statements are otherwise written in the common
// subset (coalesce, limit, ||, substr) with unquoted identifiers.
namespace dialect {
// Converts a value for binding: dates and times become ISO text on SQLite, flags become
// smallint values (-1 for true on SQLite, 1 on PostgreSQL).
QVariant toDb(Dialect d, const QVariant &value);
// "limit n" clause; both engines understand it.
QString limit(int n);
// The expression for the current date-time.
QString now(Dialect d);
// Flag value written for true.
int trueFlag(Dialect d);
} // namespace dialect

} // namespace db
