#pragma once
// The shipped schema as its catalogue gives it, for tests that run over a whole class of tables or
// columns: the tables and their columns, and a row written into any table with only the values a
// test cares about (every other column it must fill given a value of its type).
#include <QList>
#include <QString>
#include <QVariantMap>

namespace db {
class Connection;
}

namespace testsupport {

struct SchemaColumn
{
    QString table; // as the catalogue spells it (PostgreSQL: lower case)
    QString name;
    QString type;  // the declared type, lower case
    bool required = false; // not null, no default, not generated
    bool key = false;      // part of the primary key
    int width = 0;         // a text column's declared length, 0 when it has none
};

// Every column of every table (views left out) of the connected database, by table and position.
QList<SchemaColumn> schemaColumns(db::Connection &con);

// Writes one row into table: the given values (column names in any letter case), every other
// required or key column a value of its type (a key text a token unique to the call, so rows of
// one test never collide). Throws db::DbError as the insert does.
void insertRow(db::Connection &con, const QString &table, const QVariantMap &values);

} // namespace testsupport
