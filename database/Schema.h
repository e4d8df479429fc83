#pragma once
#include <QDate>
#include <QList>
#include "platform/data/Dialect.h"

namespace db {
class Connection;
struct Migration;
} // namespace db

// The project's schema for the engine of a connection.
namespace schema {

QList<db::Migration> migrations(const db::Connection &con);
// The same for an engine, without a connection (a scratch database, a file check).
QList<db::Migration> migrations(db::Dialect dialect);
// Creates or upgrades the schema; refuses a database newer than this program. Returns the
// number of migrations applied.
int migrate(db::Connection &con);
int newestVersion(const db::Connection &con);
// Inserts the twelve account periods of the date's year (and of the next year in December)
// when they are missing. Returns how many it added.
int ensureAccountPeriods(db::Connection &con, const QDate &date);
// Loads the demo company.
void loadDemo(db::Connection &con);

} // namespace schema
