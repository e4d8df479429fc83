// The PostgreSQL set-up the benches share: the test server named by TAVREL_TEST_PGHOST,
// TAVREL_TEST_PGPORT and TAVREL_TEST_PGUSER, and a throwaway database on it, created fresh with
// the schema for one bench and dropped again when the bench is done.
#pragma once

#include "bench_scale.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/Migrator.h"
#include <QElapsedTimer>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>

namespace bench {

// The test server's settings, on its "postgres" database; port 0 when no server is named.
inline db::ConnectionSettings testServer()
{
    db::ConnectionSettings s;
    s.dialect = db::Dialect::PostgreSQL;
    s.host = qEnvironmentVariable("TAVREL_TEST_PGHOST", QStringLiteral("127.0.0.1"));
    s.port = qEnvironmentVariableIntValue("TAVREL_TEST_PGPORT");
    s.user = qEnvironmentVariable("TAVREL_TEST_PGUSER", QStringLiteral("postgres"));
    s.database = QStringLiteral("postgres");
    return s;
}

inline bool haveTestServer()
{
    return testServer().port > 0;
}

inline void reportNoServer()
{
    std::printf("postgres  skipped: set TAVREL_TEST_PGHOST, TAVREL_TEST_PGPORT, TAVREL_TEST_PGUSER\n");
}

// A count a bench takes from the environment variable `name`, else `fallback`.
inline int envCount(const char *name, int fallback)
{
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariableIntValue(name) : fallback;
}

// The same with the count a smoke run takes (see bench_scale.h) when the variable is not set.
inline int envCount(const char *name, int fallback, int tiny)
{
    return envCount(name, scale(fallback, tiny));
}

// The best of `runs` runs of a statement that reads every row, in ms; *rows: the rows of the last.
inline double bestQueryMs(db::Connection &con, const QString &sql, const QVariantMap &params, int runs, int *rows)
{
    double best = 1e18;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        auto r = con.exec(sql, params);
        int n = 0;
        while (r.next())
            ++n;
        best = std::min(best, t.nsecsElapsed() / 1e6);
        *rows = n;
    }
    return best;
}

// The best of `runs` times, in ms, that a list streaming its statement takes to its first page:
// the cursor opened on a second session and its first `pageRows` rows read, as the list bases do.
inline double bestFirstPageMs(db::Connection &con, const QString &sql, const QVariantMap &params, int runs, int pageRows)
{
    double best = 1e18;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        {
            auto r = con.stream(sql, params, pageRows);
            for (int n = 0; n < pageRows && r.next(); ++n) {
            }
            best = std::min(best, t.nsecsElapsed() / 1e6);
        }
    }
    return best;
}

// The fastest and the median of `runs` runs of a statement that reads every row, in ms (a loaded
// machine shows both); *rows: the rows of the last.
struct QueryTimes
{
    double best = 0, median = 0;
};
inline QueryTimes queryTimes(db::Connection &con, const QString &sql, const QVariantMap &params, int runs, int *rows)
{
    QList<double> ms;
    for (int i = 0; i < runs; ++i)
        ms << bestQueryMs(con, sql, params, 1, rows);
    std::sort(ms.begin(), ms.end());
    return {ms.first(), ms.size() % 2 ? ms[ms.size() / 2] : (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]) / 2};
}

// Every row of a statement, each as its values' texts joined by tabs, in the order read.
inline QStringList queryRows(db::Connection &con, const QString &sql, const QVariantMap &params)
{
    QStringList rows;
    auto r = con.exec(sql, params);
    while (r.next()) {
        QStringList values;
        for (int i = 0; i < r.columnCount(); ++i)
            values << r.value(i).toString();
        rows << values.join(QLatin1Char('\t'));
    }
    return rows;
}

// Whether two readings of a statement agree row for row; else prints the first difference.
inline bool sameRows(const QString &what, const QStringList &before, const QStringList &after)
{
    for (int i = 0; i < std::max(before.size(), after.size()); ++i) {
        const QString b = before.value(i, QStringLiteral("(none)")), a = after.value(i, QStringLiteral("(none)"));
        if (a != b) {
            std::printf("DIFFERENT %s, row %d:\n  before: %s\n  now:    %s\n", qPrintable(what), i + 1, qPrintable(b),
                        qPrintable(a));
            return false;
        }
    }
    return true;
}

// Runs a bench's fill on its database and says what it put there and how long it took.
template <class Fill>
inline void timedFill(db::Connection &con, Fill fill, const QString &what)
{
    QElapsedTimer t;
    t.start();
    fill(con);
    std::printf("postgres  filled %s in %.1f s\n", qPrintable(what), t.nsecsElapsed() / 1e9);
}

// Database `name` (lower-case letters and "_") on the test server, dropped and created again,
// migrated; dropped when this goes, unless TAVREL_BENCH_KEEP_DB is set (to look at its plans
// afterwards). With `upTo` > 0 the migrations after that version wait for migrateRest(), so a
// bench can read a table as an earlier schema held it and compare (the functions, views and
// triggers come with the definition files, made only once every migration has run). ready() is false when the server could not be reached (the
// reason is printed) or the new database could not be opened.
class ScratchDatabase
{
public:
    explicit ScratchDatabase(const QString &name, int upTo = 0) : m_name(name)
    {
        static const QRegularExpression plain(QStringLiteral("^[a-z_]+$"));
        if (!plain.match(name).hasMatch()) {
            std::fprintf(stderr, "bench database name not plain: %s\n", qPrintable(name));
            return;
        }
        db::ConnectionSettings s = testServer();
        if (!m_admin.open(s)) {
            std::fprintf(stderr, "%s\n", qPrintable(m_admin.lastError()));
            return;
        }
        m_admin.execute(QStringLiteral("drop database if exists %1").arg(name));
        m_admin.execute(QStringLiteral("create database %1").arg(name));
        m_created = true;
        s.database = name;
        if (!m_con.open(s))
            return;
        if (upTo > 0) {
            QList<db::Migration> ms = schema::migrations(m_con);
            ms.removeIf([upTo](const db::Migration &m) { return m.version > upTo; });
            db::Migrator(m_con).migrate(ms);
        } else {
            // Every migration and then the definition files: the functions, views and triggers
            // live only there.
            schema::migrate(m_con);
        }
        m_ready = true;
    }
    ~ScratchDatabase()
    {
        if (!m_created)
            return;
        m_con.close();
        if (qEnvironmentVariableIsSet("TAVREL_BENCH_KEEP_DB"))
            return;
        m_admin.execute(QStringLiteral("drop database if exists %1").arg(m_name));
    }
    ScratchDatabase(const ScratchDatabase &) = delete;
    ScratchDatabase &operator=(const ScratchDatabase &) = delete;

    bool ready() const { return m_ready; }
    // Applies the migrations held back by `upTo` (those up to `version` when it is > 0); returns
    // the time it took in ms.
    double migrateRest(int version = 0)
    {
        QElapsedTimer t;
        t.start();
        if (version > 0) {
            QList<db::Migration> ms = schema::migrations(m_con);
            ms.removeIf([version](const db::Migration &m) { return m.version > version; });
            db::Migrator(m_con).migrate(ms);
        } else {
            schema::migrate(m_con);
        }
        return t.nsecsElapsed() / 1e6;
    }
    db::Connection &connection() { return m_con; }

private:
    QString m_name;
    db::Connection m_admin;
    db::Connection m_con;
    bool m_created = false;
    bool m_ready = false;
};

// A statement a bench times: what it is, its text and its values.
struct Reading
{
    QString what;
    QString sql;
    QVariantMap params;
};

// Times each reading `runs` times on the schema the database has (the fastest and the median,
// printed with `phase`) and returns the rows of each.
inline QList<QStringList> timeReadings(db::Connection &con, const char *phase, const QList<Reading> &readings, int runs,
                                       int width)
{
    QList<QStringList> rows;
    for (const Reading &r : readings) {
        int n = 0;
        const QueryTimes t = queryTimes(con, r.sql, r.params, runs, &n);
        std::printf("postgres  %-6s %-*s min %8.2f ms, median %8.2f ms  (%d rows)\n", phase, width, qPrintable(r.what), t.best,
                    t.median, n);
        rows << queryRows(con, r.sql, r.params);
    }
    return rows;
}

// Whether every reading gave the same rows both times; a difference is printed.
inline bool sameReadings(const QList<Reading> &readings, const QList<QStringList> &before, const QList<QStringList> &after)
{
    bool same = true;
    for (int i = 0; i < readings.size(); ++i)
        same = sameRows(readings[i].what, before[i], after[i]) && same;
    return same;
}

// A plant filled on an earlier schema and then migrated (the migrations build what they store
// from the rows there) against the same plant filled on today's schema (the triggers keep what is
// stored as the rows come in): migrates the rest of `sdb`, fills database `freshName` with `fill`,
// times each reading on both (the fastest and the median) and compares their rows. True when
// every reading gives the same rows on both; a difference is printed.
template <class Fill>
inline bool compareMigratedWithFresh(ScratchDatabase &sdb, const QString &freshName, Fill fill, const QList<Reading> &readings,
                                     int runs, int width)
{
    db::Connection &con = sdb.connection();
    std::printf("postgres  later migrations in %.0f ms\n", sdb.migrateRest());
    con.execute(QStringLiteral("vacuum analyze"));
    const QList<QStringList> migrated = timeReadings(con, "migrated", readings, runs, width);
    ScratchDatabase fresh(freshName);
    if (!fresh.ready())
        return false;
    timedFill(fresh.connection(), fill, QStringLiteral("the same on today's schema"));
    return sameReadings(readings, migrated, timeReadings(fresh.connection(), "fresh", readings, runs, width));
}

} // namespace bench
