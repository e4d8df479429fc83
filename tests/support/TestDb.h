#pragma once
#include "platform/data/Connection.h"
#include <QTemporaryDir>
#include <memory>

namespace testsupport {

// Whether the test run has a PostgreSQL server (scripts/test.sh starts one and sets
// TAVREL_TEST_PGHOST, TAVREL_TEST_PGPORT and TAVREL_TEST_PGUSER).
bool postgresAvailable();
db::ConnectionSettings postgresAdminSettings(const QString &database = QStringLiteral("postgres"));

// A database of its own for one test: an empty SQLite file in a temporary folder, or a new
// PostgreSQL database that is dropped again when the object goes.
class ScratchDb
{
public:
    // Demo: the migrated schema with the demo company loaded, as schema::loadDemo leaves it.
    enum class Schema { Empty, Migrated, Demo };
    ScratchDb(db::Dialect dialect, Schema schema = Schema::Empty);
    ~ScratchDb();

    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    db::Connection &con() { return *m_con; }
    db::ConnectionSettings settings() const { return m_settings; }
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<db::Connection> m_con;
    db::ConnectionSettings m_settings;
    QString m_pgName;
    bool m_ok = false;
    QString m_error;
};

// One scratch database per engine for every row of a table-driven test, each row's work rolled
// back when the row ends (TAVREL_SHARED_SCRATCH_ROW), so each row starts from the state the
// first one found. A database and its first session cost the server more than most rows' own
// work. Only for rows that work on the one connection, commit nothing on purpose (their commits
// become savepoints), read nothing on a second session and keep no state outside the database.
class SharedScratchDb
{
public:
    explicit SharedScratchDb(ScratchDb::Schema schema) : m_schema(schema) {}
    // The engine's database, made on first use.
    ScratchDb &get(db::Dialect dialect);

private:
    ScratchDb::Schema m_schema;
    std::unique_ptr<ScratchDb> m_dbs[2];
};

// The transaction of a row on a SharedScratchDb, rolled back when it goes. Deferred constraint
// triggers (the work a commit does) fire at the end of each statement, as they do when each
// statement commits on its own.
class RolledBackRow
{
public:
    explicit RolledBackRow(db::Connection &con);

private:
    db::Transaction m_tx;
};

// A test function's database in a class whose functions mostly need no database of their own:
// a rolled-back row on one database per engine and schema for the whole test program (each
// ctest entry runs one class), or a database of its own when the function asked for one with
// ownScratchDbForNextRow() (it commits for a second session to see, streams a list on a second
// session, reads on after a refused statement, or counts on the connection being outside a
// transaction). Inside the row a list reads on the test's own session.
class ClassScratchRow
{
public:
    ClassScratchRow(db::Dialect dialect, ScratchDb::Schema schema);

    bool ok() const { return m_db && m_db->ok(); }
    QString error() const { return m_db ? m_db->error() : QString(); }
    ScratchDb &db() { return *m_db; }

private:
    std::unique_ptr<ScratchDb> m_own;
    ScratchDb *m_db = nullptr;
    std::unique_ptr<RolledBackRow> m_row;
};
// The next ClassScratchRow of this thread makes a database of its own.
void ownScratchDbForNextRow();

// var: the function's ScratchDb (a reference), after skipping the row when the engine is missing.
#define TAVREL_CLASS_SCRATCH_ROW(var, engine, schema)                                                  \
    if ((engine) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())                      \
        QSKIP("no PostgreSQL server in this run");                                                     \
    testsupport::ClassScratchRow var##Row((engine), (schema));                                         \
    QVERIFY2(var##Row.ok(), qPrintable(var##Row.error()));                                             \
    testsupport::ScratchDb &var = var##Row.db()

// The same in a test function with engine rows.
#define TAVREL_CLASS_SCRATCH_DB(var, schema)                                                          \
    QFETCH(int, dialect);                                                                              \
    TAVREL_CLASS_SCRATCH_ROW(var, db::Dialect(dialect), schema)

// Writes a migrated SQLite database file at path, as tavrel-db does before the simple edition
// first starts (the program itself never creates its file). False when it cannot.
bool createSqliteDatabase(const QString &path);

// Adds the two engine rows "sqlite" and "postgres" (a column named "dialect") to a _data() table.
void addEngineRows();
// In a test function with engine rows: opens a scratch database or skips the row when the
// engine is not available.
#define TAVREL_SCRATCH_DB(var, schema)                                                                \
    QFETCH(int, dialect);                                                                              \
    if (db::Dialect(dialect) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())          \
        QSKIP("no PostgreSQL server in this run");                                                     \
    testsupport::ScratchDb var(db::Dialect(dialect), schema);                                          \
    QVERIFY2(var.ok(), qPrintable(var.error()))

// A row on a SharedScratchDb of the given engine: var is the shared ScratchDb; the row's
// transaction is rolled back when the row ends, however it ends.
#define TAVREL_SHARED_SCRATCH_ROW_ON(var, shared, engine)                                            \
    if ((engine) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())                      \
        QSKIP("no PostgreSQL server in this run");                                                     \
    testsupport::ScratchDb &var = (shared).get(engine);                                                \
    QVERIFY2(var.ok(), qPrintable(var.error()));                                                       \
    testsupport::RolledBackRow var##RolledBack(var.con())
// The same in a test function with engine rows.
#define TAVREL_SHARED_SCRATCH_ROW(var, shared)                                                       \
    QFETCH(int, dialect);                                                                              \
    TAVREL_SHARED_SCRATCH_ROW_ON(var, shared, db::Dialect(dialect))

} // namespace testsupport
