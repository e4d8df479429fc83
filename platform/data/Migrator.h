#pragma once
#include <functional>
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
    // The numbers of those files alone, without reading them.
    static QList<int> versions(const QString &dir);

    int currentVersion();
    // Applies what is missing; returns the number applied. Throws DbError on failure or when
    // the database is newer than the newest migration given.
    int migrate(const QList<Migration> &migrations);
    // The same, where the migrations are read (by load) only when the database is older than
    // newest: a program starting on a current database reads no script.
    int migrate(int newest, const std::function<QList<Migration>()> &load);

private:
    void ensureVersionTable();
    Connection &m_con;
};

} // namespace db
