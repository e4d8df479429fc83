#pragma once
// Statements of the configured bill lists: %1 is the list's table, the other places its key column and
// a condition built from its configuration (fixed names, bound values).
#include <QString>

namespace billlist {

QString AllBillsSql();
QString BillsOfKindSql();
QString BillsSql();

} // namespace billlist
