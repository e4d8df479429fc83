#pragma once
// Statements of the document window's own commands: %1 is the document's master table, %2 its key
// (fixed names the window checks); the bill and the flags are parameters.
#include <QString>

namespace operationdocu {

// Marks bill :bill printed (:v the engine's true).
QString MarkPrintedSql();
// Closes (:v true) or opens bill :bill for copying into other bills.
QString CopyClosedSql();
// The key of bill :bill when it still exists (%1 the key, %2 the table).
QString BillExistsSql();

} // namespace operationdocu
