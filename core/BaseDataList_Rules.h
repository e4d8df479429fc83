#pragma once
// Statements of the master-data lists.
#include <QString>

namespace basedatalist {

// Every row of a list's table (a plain identifier the caller has checked).
QString AllRowsSql(const QString &table);

} // namespace basedatalist
