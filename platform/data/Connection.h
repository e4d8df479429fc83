#pragma once
#include "platform/data/Dialect.h"
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace db {

namespace detail {
class CursorRows;
class ResultImpl;
class Driver;
struct Statement;
} // namespace detail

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

// The column names of a result.
class Record
{
public:
    Record() = default;
    explicit Record(QStringList names) : m_names(std::move(names)) {}
    int count() const { return int(m_names.size()); }
    QString fieldName(int i) const { return m_names.value(i); }
    // Case-insensitive, as the engines treat unquoted names; -1 when absent.
    int indexOf(const QString &name) const;
    bool contains(const QString &name) const { return indexOf(name) >= 0; }
    QStringList names() const { return m_names; }

private:
    QStringList m_names;
};

// The rows of one statement, read forward: while (r.next()) r.value(0) ...
class Result
{
public:
    Result();
    ~Result();
    Result(Result &&) noexcept;
    Result &operator=(Result &&) noexcept;
    Result(const Result &) = delete;
    Result &operator=(const Result &) = delete;

    bool next();
    // Whether the cursor stands on a row.
    bool isValid() const { return m_onRow; }
    QVariant value(int i) const;
    QVariant value(const QString &name) const; // case-insensitive; throws DbError when absent
    bool isNull(int i) const;
    bool isNull(const QString &name) const;

    int columnCount() const;
    QString fieldName(int i) const;
    QStringList fieldNames() const;
    int indexOf(const QString &name) const; // case-insensitive, -1 when absent
    Record record() const { return Record(fieldNames()); }
    // The column's value type as the engine declares it (SQLite: the declared type).
    QMetaType::Type columnType(int i) const;
    // Rows in the result, -1 when the engine does not know before reading them (SQLite).
    int size() const;
    int numRowsAffected() const;
    // Lets go of the statement before the result goes out of scope.
    void finish();

private:
    friend class Connection;
    friend class DataSet;
    friend class detail::CursorRows;
    explicit Result(std::unique_ptr<detail::ResultImpl> impl);
    int columnOf(const QString &name) const;
    std::unique_ptr<detail::ResultImpl> d;
    bool m_onRow = false;
    // Without d: the rows a statement without a result changed; -1 for no statement.
    int m_affected = -1;
};

// What a column's declared type lets it hold, as far as the program checks it before writing:
// a character limit (varchar(n), char(n)), a numeric precision and scale (numeric(p,s)), or the
// range of a 16- or 32-bit integer. Zero means no such limit.
struct ColumnLimit
{
    int chars = 0;
    int precision = 0;
    int scale = 0;
    qint64 intMax = 0; // smallint 32767, integer 2147483647
    bool any() const { return chars > 0 || precision > 0 || intMax > 0; }
    // Reads a declared type as PostgreSQL's format_type or SQLite's table_info spell it.
    static ColumnLimit fromDeclaredType(const QString &type);
};

// One statement of a batch (Connection::executeBatch).
struct BatchStatement
{
    QString sql;
    QVariantMap params;
    // byPosition: the values are in `values` instead, one for each placeholder in the order the
    // placeholders first appear in sql (a missing one binds NULL), so that a statement sent for
    // every row is bound without a look-up by name (a dataset's save). They stay the caller's,
    // read while executeBatch runs.
    std::span<const QVariant> values = {};
    bool byPosition = false;
    // The values were checked against the columns they are written to before (a dataset's save
    // checks each against its column, naming the field): the connection does not check them again.
    bool checked = false;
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
    // Takes over other's session, opened elsewhere (e.g. on a worker thread while the windows
    // were made), with what it has learnt of the schema; other is left closed. Neither may be
    // in a transaction.
    void adopt(Connection &other);

    Dialect dialect() const { return m_settings.dialect; }
    const ConnectionSettings &settings() const { return m_settings; }
    QString connectionName() const { return m_name; }
    // The engine's own handle (sqlite3* or PGconn*), for the few file operations of the simple edition.
    void *nativeHandle() const;

    // Runs sql with every ":name" placeholder bound from params (case-insensitive; a missing
    // parameter binds NULL). Values travel apart from the text. Throws DbError when the
    // statement fails.
    Result exec(const QString &sql, const QVariantMap &params = {});
    // As exec for a select whose rows are read as the caller asks for them, so the first rows
    // are there before the server has made the rest. PostgreSQL: a cursor on a second session
    // of the same login, read in chunks (the first of firstRows rows), so this connection stays
    // free meanwhile and the server plans for the first rows; inside a transaction (whose
    // changes the second session would not see), for anything but one select, or when the
    // cursor cannot be declared, it is exec. SQLite: the statement steps as rows are read.
    Result stream(const QString &sql, const QVariantMap &params, int firstRows);
    // As exec, for statements without a result; returns the number of affected rows.
    int execute(const QString &sql, const QVariantMap &params = {});
    // Runs statements one after the other and returns their results in order; on PostgreSQL they
    // travel together in one round trip. The first failure throws (the caller's transaction
    // decides what stays).
    std::vector<Result> executeBatch(const std::vector<BatchStatement> &statements);
    // Runs a script of statements separated by ';' at line ends (migrations, test fixtures).
    void executeScript(const QString &script);

    // Nested transactions: the outermost begin/commit is a real transaction, inner ones savepoints.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return m_txDepth > 0; }
    int transactionDepth() const { return m_txDepth; }
    // Called once when the outermost transaction open now ends: with true when it commits,
    // false when it rolls back (or the connection is lost). Called at once with true outside a
    // transaction.
    void whenSettled(std::function<void(bool committed)> fn);

    // Tables and views of the database, column names of a table as the engine reports them,
    // and its primary-key columns.
    QStringList tables();
    QStringList tableColumns(const QString &table);
    QStringList primaryKey(const QString &table);
    // The limits of a table's columns by lower-case column name, read from the catalogue once
    // per table (PostgreSQL: the attribute types; SQLite: the declared types of table_info).
    QHash<QString, ColumnLimit> columnLimits(const QString &table);
    void clearSchemaCache();
    // The name under which the engine's catalogue keeps an unquoted table name.
    QString engineName(const QString &table) const;

    // Counts statements sent, leaving out transaction control (begin, commit, savepoints);
    // tests use it to prove that one post is one statement.
    quint64 statementCount() const { return m_statements; }
    // Statements prepared by the engine so far (a prepared statement is reused by its text).
    quint64 prepareCount() const;

    static QStringList placeholders(const QString &sql);

private:
    // Transaction control, sent like any statement but not counted.
    void executeControl(const QString &sql);
    void settle(bool committed, int depth);
    void connectionLost();

    QString m_name;
    ConnectionSettings m_settings;
    QString m_lastError;
    std::unique_ptr<detail::Driver> m_driver;
    // Statement texts rewritten to the engine's positional markers.
    QHash<QString, std::shared_ptr<detail::Statement>> m_texts;
    friend struct ConnectionAccess;
    friend class detail::CursorRows;
    // Idle second sessions kept for the next streams, the one given back last at the end: a list
    // reads on one while its footer's totals run on another, so both are kept. None are tried
    // once one could not be opened.
    static constexpr size_t MaxSpares = 2;
    std::vector<std::unique_ptr<Connection>> m_spares;
    bool m_noSpare = false;
    // An idle session of this login, clean (no transaction, no cursor): one kept, else a new one;
    // null when the server takes none.
    std::unique_ptr<Connection> takeSpare();
    // Keeps a session given back by a stream for the next one when it is alive and fewer are
    // kept; else closes it.
    void keepSpare(std::unique_ptr<Connection> session);
    int m_txDepth = 0;
    quint64 m_statements = 0;
    QHash<QString, QStringList> m_columns;
    QHash<QString, QStringList> m_keys;
    QHash<QString, QHash<QString, ColumnLimit>> m_limits;
    // Settlement callbacks by the transaction depth at which they were registered.
    std::vector<std::pair<int, std::function<void(bool)>>> m_settle;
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
