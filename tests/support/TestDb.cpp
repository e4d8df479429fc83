#include "tests/support/TestDb.h"
#include "platform/data/DbError.h"
#include "platform/data/Migrator.h"
#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTest>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#ifdef TAVREL_HAVE_SCHEMA
#include "database/Schema.h"
#include "programs/DemoCompany.h"
#endif

namespace testsupport {

bool postgresAvailable()
{
    return !qEnvironmentVariableIsEmpty("TAVREL_TEST_PGPORT");
}

db::ConnectionSettings postgresAdminSettings(const QString &database)
{
    db::ConnectionSettings s;
    s.dialect = db::Dialect::PostgreSQL;
    s.host = qEnvironmentVariable("TAVREL_TEST_PGHOST", QStringLiteral("127.0.0.1"));
    s.port = qEnvironmentVariable("TAVREL_TEST_PGPORT").toInt();
    s.user = qEnvironmentVariable("TAVREL_TEST_PGUSER", QStringLiteral("postgres"));
    s.database = database;
    s.connectTimeout = 10;
    return s;
}

namespace {
QAtomicInt s_seq;

// The server side of the program's scratch databases. Creates go over one administration
// session kept for the program's life (a new session costs the server a process start per test
// function). Drops go to a thread of their own: a drop waits for a server checkpoint (the
// server must forget the database's files before it removes them), which takes longer than
// many test functions, so the next test goes on meanwhile. The program waits for the last drops
// when its application object goes (or at exit), so a run leaves no database behind.
class ScratchServer
{
public:
    static ScratchServer &instance()
    {
        static ScratchServer s;
        return s;
    }
    ~ScratchServer() { finish(); }

    // Runs work on the administration session, opened on first use.
    template<typename F> auto withAdmin(F &&work)
    {
        std::lock_guard lock(m_adminMutex);
        if (!m_admin || !m_admin->isOpen()) {
            watchApplication();
            m_admin = std::make_unique<db::Connection>();
            if (!m_admin->open(postgresAdminSettings())) {
                const QString error = m_admin->lastError();
                m_admin.reset();
                throw db::DbError(error);
            }
        }
        return work(*m_admin);
    }

    void drop(const QString &name)
    {
        std::lock_guard lock(m_dropMutex);
        if (!m_dropper.joinable()) {
            watchApplication();
            m_dropper = std::thread([this] { dropQueued(); });
        }
        m_names.push_back(name);
        m_wake.notify_one();
    }

    // Waits for the queued drops and closes the sessions.
    void finish()
    {
        {
            std::lock_guard lock(m_dropMutex);
            m_stopping = true;
            m_wake.notify_one();
        }
        if (m_dropper.joinable())
            m_dropper.join();
        m_stopping = false;
        std::lock_guard lock(m_adminMutex);
        m_admin.reset();
    }

private:
    // Finishes while the application's objects still exist.
    void watchApplication()
    {
        bool notYet = false;
        if (QCoreApplication::instance() && m_watching.compare_exchange_strong(notYet, true))
            qAddPostRoutine([] { ScratchServer::instance().finish(); });
    }

    // The drops go over the administration session too: a session of its own would cost the
    // server another process start per test program, more than a create now and then waiting
    // for a drop.
    void dropQueued()
    {
        for (;;) {
            QString name;
            {
                std::unique_lock lock(m_dropMutex);
                m_wake.wait(lock, [this] { return m_stopping || !m_names.empty(); });
                if (m_names.empty())
                    return;
                name = m_names.front();
                m_names.pop_front();
            }
            try {
                withAdmin([&](db::Connection &admin) { admin.execute(QStringLiteral("drop database if exists %1").arg(name)); });
            } catch (const db::DbError &) {
            }
        }
    }

    std::mutex m_adminMutex;
    std::unique_ptr<db::Connection> m_admin;
    std::mutex m_dropMutex;
    std::condition_variable m_wake;
    std::deque<QString> m_names;
    std::thread m_dropper;
    bool m_stopping = false;
    std::atomic<bool> m_watching{false};
};

#ifdef TAVREL_HAVE_SCHEMA
// The templates are built once per server run: the migrated schema, and beside it the same with
// the demo company loaded (most window tests start from it, and loading it costs the server far
// more than a file copy). Test classes run in parallel, so their creation is serialised with an
// advisory lock.
QString ensurePgTemplate(db::Connection &admin, bool demo)
{
    // Once seen, a template stays for the server's life (callers hold the admin session's lock).
    static bool seen[2] = {false, false};
    const QString name = demo ? QStringLiteral("tavrel_template_demo") : QStringLiteral("tavrel_template");
    if (seen[demo])
        return name;
    admin.exec(QStringLiteral("select pg_advisory_lock(73700002)"));
    struct Unlock
    {
        db::Connection &c;
        ~Unlock() { c.exec(QStringLiteral("select pg_advisory_unlock(73700002)")); }
    } unlock{admin};
    auto q = admin.exec(QStringLiteral("select datname from pg_database where datname in ('tavrel_template', :d)"),
                        {{"d", name}});
    bool haveMigrated = false, haveWanted = false;
    while (q.next()) {
        haveMigrated |= q.value(0).toString() == QLatin1String("tavrel_template");
        haveWanted |= q.value(0).toString() == name;
    }
    if (haveWanted) {
        seen[demo] = true;
        return name;
    }
    if (!haveMigrated) {
        admin.execute(QStringLiteral("drop database if exists tavrel_template_build"));
        admin.execute(QStringLiteral("create database tavrel_template_build"));
        {
            db::Connection c;
            if (!c.open(postgresAdminSettings(QStringLiteral("tavrel_template_build"))))
                throw db::DbError(c.lastError());
            schema::migrate(c);
        }
        admin.execute(QStringLiteral("alter database tavrel_template_build rename to tavrel_template"));
    }
    if (demo) {
        admin.execute(QStringLiteral("drop database if exists tavrel_template_build"));
        admin.execute(QStringLiteral("create database tavrel_template_build template tavrel_template strategy file_copy"));
        {
            db::Connection c;
            if (!c.open(postgresAdminSettings(QStringLiteral("tavrel_template_build"))))
                throw db::DbError(c.lastError());
            plant::LoadDemo(c);
        }
        admin.execute(QStringLiteral("alter database tavrel_template_build rename to tavrel_template_demo"));
    }
    seen[demo] = true;
    return name;
}

// Builds the SQLite template at file: the migrated schema, or a copy of it with the demo company.
void buildSqliteTemplate(const QString &file, bool demo, const QString &migrated)
{
    if (demo && !QFile::copy(migrated, file))
        throw db::DbError(QStringLiteral("cannot copy the schema template"));
    db::Connection c;
    db::ConnectionSettings s;
    s.dialect = db::Dialect::SQLite;
    s.database = file;
    if (!c.open(s))
        throw db::DbError(c.lastError());
    if (demo)
        plant::LoadDemo(c);
    else
        schema::migrate(c);
    c.execute(QStringLiteral("pragma wal_checkpoint(truncate)"));
    c.close();
}

// The SQLite templates, like the server's, are built once per test run: migrating and loading the
// demo company cost a program more processor time than most of its tests, and every test program
// would build them again. The run names a folder for them (TAVREL_TEST_TEMPLATE_DIR, which
// scripts/test.sh makes and removes); the programs running at once take turns under a lock file,
// and a template appears under its name only once it is complete. Without the folder each program
// builds its own.
QString sqliteTemplate(bool demo = false)
{
    static QTemporaryDir ownDir;
    static QString paths[2];
    QString &path = paths[demo ? 1 : 0];
    if (!path.isEmpty())
        return path;
    const QString name = demo ? QStringLiteral("template_demo.db") : QStringLiteral("template.db");
    const QString shared = qEnvironmentVariable("TAVREL_TEST_TEMPLATE_DIR");
    if (shared.isEmpty()) {
        const QString file = ownDir.filePath(name);
        buildSqliteTemplate(file, demo, demo ? sqliteTemplate(false) : QString());
        path = file;
        return path;
    }
    const QString migrated = demo ? sqliteTemplate(false) : QString();
    const QDir dir(shared);
    const QString file = dir.filePath(name);
    QLockFile lock(file + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    if (!lock.lock())
        throw db::DbError(QStringLiteral("cannot lock the test templates in %1").arg(shared));
    if (!QFile::exists(file)) {
        const QString building = file + QStringLiteral(".%1").arg(QCoreApplication::applicationPid());
        QFile::remove(building);
        buildSqliteTemplate(building, demo, migrated);
        if (!QFile::rename(building, file))
            throw db::DbError(QStringLiteral("cannot keep the test template %1").arg(file));
    }
    path = file;
    return path;
}
#endif
} // namespace

ScratchDb::ScratchDb(db::Dialect dialect, Schema schema) : m_con(std::make_unique<db::Connection>())
{
    try {
        if (dialect == db::Dialect::SQLite) {
            m_settings.dialect = db::Dialect::SQLite;
            m_settings.database = m_dir.filePath(QStringLiteral("test.db"));
#ifdef TAVREL_HAVE_SCHEMA
            if (schema != Schema::Empty)
                QFile::copy(sqliteTemplate(schema == Schema::Demo), m_settings.database);
#else
            if (schema != Schema::Empty)
                throw db::DbError(QStringLiteral("schema library not linked"));
#endif
        } else {
            m_pgName = QStringLiteral("t_%1_%2").arg(QCoreApplication::applicationPid()).arg(s_seq.fetchAndAddRelaxed(1));
#ifndef TAVREL_HAVE_SCHEMA
            if (schema != Schema::Empty)
                throw db::DbError(QStringLiteral("schema library not linked"));
#endif
            ScratchServer::instance().withAdmin([&](db::Connection &admin) {
                QString source = QStringLiteral("template1");
#ifdef TAVREL_HAVE_SCHEMA
                if (schema != Schema::Empty)
                    source = ensurePgTemplate(admin, schema == Schema::Demo);
#endif
                // A file copy of the template costs the server a third of the default WAL-logged
                // copy (its two checkpoints find little to write), and the suite makes a database
                // per test function.
                admin.execute(QStringLiteral("create database %1 template %2 strategy file_copy").arg(m_pgName, source));
            });
            m_settings = postgresAdminSettings(m_pgName);
        }
        if (!m_con->open(m_settings))
            throw db::DbError(m_con->lastError());
#ifdef TAVREL_HAVE_SCHEMA
        // A template made before midnight of a year's last day (or of November's) lacks the periods
        // today wants. Every copy of a template holds the same periods, so once a copy needed none
        // for the periods today wants, the next copies of that engine need none either (the call
        // is a session's first use of the function, which the server has to compile).
        if (schema == Schema::Demo) {
            const QDate today = QDate::currentDate();
            const int wanted = today.year() * 2 + (today.month() == 12 ? 1 : 0);
            static std::atomic<int> complete[2] = {0, 0};
            std::atomic<int> &seen = complete[dialect == db::Dialect::PostgreSQL ? 1 : 0];
            if (seen.load() != wanted && ::schema::ensureAccountPeriods(*m_con, today) == 0)
                seen.store(wanted);
        }
#endif
        m_ok = true;
    } catch (const db::DbError &e) {
        m_error = e.message();
    }
}

ScratchDb::~ScratchDb()
{
    m_con->close();
    if (!m_pgName.isEmpty())
        ScratchServer::instance().drop(m_pgName);
}

ScratchDb &SharedScratchDb::get(db::Dialect dialect)
{
    auto &slot = m_dbs[dialect == db::Dialect::PostgreSQL ? 1 : 0];
    if (!slot)
        slot = std::make_unique<ScratchDb>(dialect, m_schema);
    return *slot;
}

RolledBackRow::RolledBackRow(db::Connection &con) : m_tx(con)
{
    if (con.dialect() == db::Dialect::PostgreSQL)
        con.execute(QStringLiteral("set constraints all immediate"));
}

namespace {
thread_local bool t_ownNext = false;
}

void ownScratchDbForNextRow()
{
    t_ownNext = true;
}

ClassScratchRow::ClassScratchRow(db::Dialect dialect, ScratchDb::Schema schema)
{
    if (std::exchange(t_ownNext, false)) {
        m_own = std::make_unique<ScratchDb>(dialect, schema);
        m_db = m_own.get();
        return;
    }
    // Made on first use; they go with the application object, before the scratch server waits
    // for its last drops (post routines run newest first, and the server's is added when it
    // makes its first database).
    static SharedScratchDb *shared = nullptr;
    const bool first = !shared;
    if (first)
        shared = new SharedScratchDb[3]{SharedScratchDb(ScratchDb::Schema::Empty), SharedScratchDb(ScratchDb::Schema::Migrated),
                                        SharedScratchDb(ScratchDb::Schema::Demo)};
    m_db = &shared[int(schema)].get(dialect);
    if (first)
        qAddPostRoutine([] { delete[] std::exchange(shared, nullptr); });
    if (m_db->ok())
        m_row = std::make_unique<RolledBackRow>(m_db->con());
}

bool createSqliteDatabase(const QString &path)
{
#ifdef TAVREL_HAVE_SCHEMA
    try {
        if (!QFile::copy(sqliteTemplate(), path))
            return false;
    } catch (const db::DbError &) {
        return false;
    }
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
#else
    Q_UNUSED(path);
    return false;
#endif
}

void addEngineRows()
{
    QTest::addColumn<int>("dialect");
    QTest::newRow("sqlite") << int(db::Dialect::SQLite);
    QTest::newRow("postgres") << int(db::Dialect::PostgreSQL);
}

} // namespace testsupport
