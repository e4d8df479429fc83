#pragma once
// Data helpers of the simple edition: the Jet dialect conversion, bill numbering by SQL, the
// operation-log writer and the factor reader. The full edition numbers bills on the server and
// writes no log rows; these helpers are only used where the simple edition runs.
#include <QDate>
#include <QString>
#include <QVariant>

// Rewrites a statement into the Jet dialect: each quoted literal (single or double quotes, a
// doubled quote inside it standing for one) becomes a double-quoted text, or a "#" date literal
// when it reads as a date in the "yyyy-MM-dd" short date format ("2026-1-5", or "12-01" as month
// and day of the current year; blanks around the numbers allowed). A statement with fewer than
// two quote characters comes back unchanged; a converted one with one blank appended. Text
// outside the literals, line breaks included, is kept as it is.
QString ConvertToAccessSQL(const QString &sql);

// The point where the simple edition would put its statements into its database's dialect. The
// simple edition's database is an SQLite file reached with bound parameters, whose SQL is the
// common subset the full edition writes, so the statement is returned unchanged; a Jet file
// would need ConvertToAccessSQL here.
QString SimpleDialectStep(const QString &sql);

// The next bill number of the simple edition for a bill-type code (the name of the bill-number
// column): "CKD", "WXD", "RKD", "LLD", "PKD" give the code + yyyyMM + a six-digit serial, "SOD"
// gives "2" and "GZD" gives "4" + yyyyMMdd + a three-digit serial; the serial continues the
// highest number of the period that has the full length and a numeric serial (hand-typed
// numbers are passed over) and restarts at 1 with each period; after 999999 (or 999) it wraps
// to 0. Any other code gives an empty text. The period is that of today, the computer's current
// date when not given (not the login date).
// Throws db::DbError when the bill type's master table or its number column is missing, and
// when the number to give is already stored (a wrapped serial), so that no bill is overwritten.
QString GetNextBillNo(const QString &code, const QDate &today = QDate());

// Writes one operation-log row to UCLog: IdUser = LoginUserId as a number (0 when it is not
// one), MSG = text cut to the column's 250 characters, Data = the current time
// "yyyyMMddhhmmss", ComputerName = WorkstationName (cut to 50), Level NULL. Values are bound.
// Inside a transaction the row is written when the transaction commits, and not at all when it
// rolls back. Database errors propagate (after a commit they are only logged: the change stands).
void WriteSimpleOperationLog(const QString &text);
// Makes WriteSimpleOperationLog the writer behind core's WriteOperationLog; the simple program
// calls it at start.
void InstallSimpleOperationLog();

// A value read as a factor that defaults to one: 1.0 for NULL; a text read as a number, 1.0
// when it is none or 0; a number, 1.0 when it is 0; anything else converted to a number, and
// when that fails "请检查输入是否正确" is shown and the result is 1.0.
double GetFloatOrOne(const QVariant &value);
