#pragma once
#include <QList>
#include <QString>

namespace db {

class Connection;

struct Migration
{
    int version = 0;
    QString name;
    QString sql;
};

// Applies numbered migrations in order, each in one transaction, and records the schema
// version in table schema_version. Refuses a database whose version is newer than it knows.
class Migrator
{
public:
    explicit Migrator(Connection &con) : m_con(con) {}

    // Loads "NNNN_name.sql" files from a folder or a Qt resource path, ordered by number.
    static QList<Migration> load(const QString &dir);

    int currentVersion();
    // Applies what is missing; returns the number applied. Throws DbError on failure or when
    // the database is newer than the newest migration given.
    int migrate(const QList<Migration> &migrations);

private:
    void ensureVersionTable();
    Connection &m_con;
};

} // namespace db
