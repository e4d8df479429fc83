#pragma once
#include "platform/data/Dialect.h"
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
QString mapPortableSeed(const QString &sql, db::Dialect dialect);

// One migration per version: the portable file's statements (mapped) first, then the engine's
// own file of the same number. A version may have only one of the two. The name recorded is the
// portable file's when there is one. Throws db::DbError when a folder holds a number twice.
QList<db::Migration> combineMigrations(const QList<db::Migration> &portable, const QList<db::Migration> &own,
                                       db::Dialect dialect);

} // namespace schema
