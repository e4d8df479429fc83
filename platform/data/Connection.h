#pragma once
#include "platform/data/Dialect.h"
#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantMap>

class QSqlQuery;

namespace db {

struct ConnectionSettings
{
    Dialect dialect = Dialect::SQLite;
    QString host;           // PostgreSQL
    int port = 5432;        // PostgreSQL
    QString database;       // PostgreSQL database name, or the SQLite file path
    QString user;           // PostgreSQL login name
    QString password;       // never logged; empty means libpq's password file / PGPASSWORD
    int connectTimeout = 60; // seconds
    int statementTimeout = 600; // seconds, PostgreSQL
};

// The program's one database connection. Every dataset and every helper query runs on it.
class Connection : public QObject
{
    Q_OBJECT
public:
    explicit Connection(QObject *parent = nullptr);
    ~Connection() override;

    // Opens the connection; on failure returns false and leaves the reason in lastError().
    bool open(const ConnectionSettings &settings);
    void close();
    bool isOpen() const;
    QString lastError() const { return m_lastError; }

    Dialect dialect() const { return m_settings.dialect; }
    const ConnectionSettings &settings() const { return m_settings; }
    QSqlDatabase database() const;
    QString connectionName() const { return m_name; }

    // Prepares sql and binds every ":name" placeholder from params (case-insensitive; a
    // missing parameter binds NULL). Throws DbError when the statement fails.
    QSqlQuery exec(const QString &sql, const QVariantMap &params = {});
    // As exec, for statements without a result; returns the number of affected rows.
    int execute(const QString &sql, const QVariantMap &params = {});
    // Runs a script of statements separated by ';' at line ends (migrations, test fixtures).
    void executeScript(const QString &script);

    // Nested transactions: the outermost begin/commit is a real transaction, inner ones savepoints.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return m_txDepth > 0; }

    // Column names of a table as the engine reports them, and its primary-key columns.
    QStringList tableColumns(const QString &table);
    QStringList primaryKey(const QString &table);
    void clearSchemaCache();
    // The name under which the engine's catalogue keeps an unquoted table name.
    QString engineName(const QString &table) const;

    // Counts statements sent; tests use it to prove that one post is one statement.
    quint64 statementCount() const { return m_statements; }

    static QStringList placeholders(const QString &sql);

private:
    void bindAll(QSqlQuery &q, const QString &sql, const QVariantMap &params);

    QString m_name;
    ConnectionSettings m_settings;
    QString m_lastError;
    int m_txDepth = 0;
    quint64 m_statements = 0;
    QHash<QString, QStringList> m_columns;
    QHash<QString, QStringList> m_keys;
};

// Commits on commit(); rolls back when it goes out of scope uncommitted (also on exceptions).
class Transaction
{
public:
    explicit Transaction(Connection &con);
    ~Transaction();
    void commit();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    Connection &m_con;
    bool m_done = false;
};

} // namespace db
