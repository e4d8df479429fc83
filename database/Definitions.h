#pragma once
#include "platform/data/Dialect.h"
#include <QList>
#include <QString>

namespace db {
class Connection;
} // namespace db

// Functions, views and triggers are not carried by the numbered migrations: each has one file
// holding its current definition (database/functions/, views/, triggers/), applied after the
// migrations whenever its text differs from what the database holds.
namespace schema {

struct Definition
{
    enum class Kind { Function, View, Trigger };
    Kind kind = Kind::Function;
    QString path;   // "functions/SP_CALC_CKD.sql": the key of its hash row
    QString name;   // the object's name as the file writes it (rpt.x for another schema)
    QString table;  // a trigger's table
    QString sql;    // the text applied (a portable view's types mapped for SQLite)
    QString hash;   // what schema_definition records: the file's SHA-256 (a portable view's with its mapping)
};

// The engine's definition files, in name order within functions, views, triggers.
QList<Definition> definitions(db::Dialect dialect);

// Drops the views the definition files make that the database holds, so a migration may change
// the columns under them; the next applyDefinitions makes them again.
void dropDefinedViews(db::Connection &con);

// Records that migrations are about to run: until applyDefinitions has run after them, a start
// looks for the objects a migration dropped (see applyDefinitions).
void markDefinitionsPending(db::Connection &con);

// Applies, in one transaction, every definition whose text differs from the one recorded in
// schema_definition, or whose object is missing: a function whose arguments or result changed
// is dropped first, a changed view makes all views again, a trigger is replaced. Files that
// fail because another is not made yet are tried again until all are made. Returns how many
// were applied; throws db::DbError naming the file that cannot be made. Objects are looked for
// only where they may be missing: objectsMayBeMissing (migrations ran), a record that differs, or
// the mark of migrations that ran without the definitions after them. A start that finds every
// record as shipped asks the server for nothing more (a catalogue search in a new session is
// most of the check's time).
int applyDefinitions(db::Connection &con, bool objectsMayBeMissing);

} // namespace schema
