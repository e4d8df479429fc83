#pragma once
#include "platform/data/Dialect.h"
#include <QDate>
#include <QList>
#include <QString>

namespace db {
struct Migration;
} // namespace db

// Tables are written once, in PostgreSQL's spelling, in database/tables/. The few types that
// SQLite spells differently are mapped when the file is migrated; everything else (names,
// order, widths, keys, seed rows) is the same text on both engines.
namespace schema {

// Rewrites a portable statement text for the dialect. PostgreSQL gets the text unchanged;
// SQLite gets numeric/decimal/double precision as real, timestamp as "timestamp text" (text affinity, read back as a date), bytea as blob and
// an identity (or serial) primary key as "integer primary key autoincrement". Only a type that
// follows a name is mapped; string literals, quoted names, comments and dollar-quoted bodies are
// left alone. Throws db::DbError for an identity column that is not its table's primary key,
// which SQLite cannot number.
QString mapPortableDdl(const QString &sql, db::Dialect dialect);

// Rewrites the engine tokens of a seed script, whose rows are written once for both engines,
// for the dialect: {true} is a flag's true (1 on PostgreSQL, -1 on SQLite, as each edition
// writes it) and {bytes:hex} a binary value written in hex digits ('\x...'::bytea on
// PostgreSQL, X'...' on SQLite). As with the types above, a token inside a string literal, a
// quoted name or a comment is left alone. Throws db::DbError naming the line for an unknown
// token or hex digits that do not make whole bytes, so a mistyped token fails on both engines.
//
// The demo's dates are written relative to the day it is made (madeOn), by the month: a month is
// named by its distance from madeOn's month (0 this month, -1 the last), a day by its number in
// that month (a day past the month's end is its last day), so the demo reads the same in any year
// and a bill numbered from its date keeps its number's month. Each token becomes a string
// literal: {at:-1/15} is '2026-11-15 00:00:00' when made in December 2026, {at:-1/15/09:30} the
// same day at 09:30:00 (seconds may be given), {day:-1/15} the date alone ('2026-11-15'), and
// {ym:-1} the month as a bill number carries it ('202611'), joined with || to the number's
// prefix and serial; {mon:-1} the month's name as a memo writes it ('十一月'), joined with || to
// the memo's text; {yymmdd:-1/15} the day as a printed item's code carries it ('261115'), joined
// with || to the customer's code and the serial.
QString mapPortableSeed(const QString &sql, db::Dialect dialect, const QDate &madeOn = QDate::currentDate());

// One migration per version: the portable file's statements (mapped) first, then the engine's
// own file of the same number. A version may have only one of the two. The name recorded is the
// portable file's when there is one. Throws db::DbError when a folder holds a number twice.
QList<db::Migration> combineMigrations(const QList<db::Migration> &portable, const QList<db::Migration> &own,
                                       db::Dialect dialect);

} // namespace schema
