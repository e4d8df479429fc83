// Opening and scrolling 100,000 rows through a dataset, beside the raw driver loop over the same
// rows, on SQLite and (when TAVREL_TEST_PGPORT names a server) PostgreSQL. Prints the best of
// five runs of each and their ratio.
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <malloc.h>

namespace {
constexpr int Rows = 100000;
qint64 s_openNs = INT64_MAX;
const QString Select = QStringLiteral("select id, code, name, qty, made, flag from bench_rows order by id");

void fill(db::Connection &con)
{
    const bool pg = con.dialect() == db::Dialect::PostgreSQL;
    con.execute(QStringLiteral("drop table if exists bench_rows"));
    con.execute(pg ? QStringLiteral("create table bench_rows (id integer primary key, code varchar(20), name varchar(60), "
                                    "qty numeric(18,4), made timestamp(0), flag smallint)")
                   : QStringLiteral("create table bench_rows (id integer primary key, code varchar(20), name varchar(60), "
                                    "qty real, made timestamp, flag smallint)"));
    if (pg) {
        con.execute(QStringLiteral("insert into bench_rows select g, 'C' || g, '客户名称 ' || g, g * 1.25, "
                                   "timestamp '2026-01-01' + (g % 365) * interval '1 day', g % 2 "
                                   "from generate_series(1, %1) g").arg(Rows));
    } else {
        con.execute(QStringLiteral("with recursive s(g) as (select 1 union all select g + 1 from s where g < %1) "
                                   "insert into bench_rows select g, 'C' || g, '客户名称 ' || g, g * 1.25, "
                                   "datetime('2026-01-01', '+' || (g % 365) || ' days'), g % 2 from s").arg(Rows));
    }
}

qint64 rawLoop(db::Connection &con, double *checksum)
{
    QElapsedTimer t;
    t.start();
    QSqlQuery q(con.database());
    q.setForwardOnly(true);
    q.exec(Select);
    double sum = 0;
    while (q.next()) {
        for (int c = 0; c < 6; ++c) {
            const QVariant v = q.value(c);
            if (c == 3)
                sum += v.toDouble();
        }
    }
    *checksum = sum;
    return t.nsecsElapsed();
}

qint64 dataSetLoop(db::Connection &con, double *checksum)
{
    QElapsedTimer t;
    t.start();
    db::Query q(&con, Select);
    q.open();
    s_openNs = std::min(s_openNs, t.nsecsElapsed());
    double sum = 0;
    const int n = q.fieldCount();
    for (q.first(); !q.eof(); q.next()) {
        for (int c = 0; c < n; ++c) {
            const QVariant v = q.field(c)->value();
            if (c == 3)
                sum += v.toDouble();
        }
    }
    *checksum = sum;
    return t.nsecsElapsed();
}

void run(const char *engine, db::Connection &con)
{
    fill(con);
    qint64 bestRaw = INT64_MAX, bestDs = INT64_MAX;
    double a = 0, b = 0;
    for (int i = 0; i < 5; ++i) {
        bestRaw = std::min(bestRaw, rawLoop(con, &a));
        bestDs = std::min(bestDs, dataSetLoop(con, &b));
    }
    std::printf("%-10s rows=%d raw=%.1f ms dataset=%.1f ms (open %.1f ms) ratio=%.2f checksum %s\n", engine, Rows,
                bestRaw / 1e6, bestDs / 1e6, s_openNs / 1e6, double(bestDs) / double(bestRaw), a == b ? "ok" : "MISMATCH");
    s_openNs = INT64_MAX;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // As the programs do: keep freed heap pages for the next dataset instead of giving them
    // back to the system after every close.
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    QTemporaryDir dir;
    db::Connection lite;
    db::ConnectionSettings ls;
    ls.dialect = db::Dialect::SQLite;
    ls.database = dir.filePath(QStringLiteral("bench.db"));
    if (!lite.open(ls)) {
        std::fprintf(stderr, "sqlite: %s\n", qPrintable(lite.lastError()));
        return 1;
    }
    run("sqlite", lite);
    if (!qEnvironmentVariableIsEmpty("TAVREL_TEST_PGPORT")) {
        db::Connection pg;
        db::ConnectionSettings ps;
        ps.dialect = db::Dialect::PostgreSQL;
        ps.host = qEnvironmentVariable("TAVREL_TEST_PGHOST", QStringLiteral("127.0.0.1"));
        ps.port = qEnvironmentVariable("TAVREL_TEST_PGPORT").toInt();
        ps.user = qEnvironmentVariable("TAVREL_TEST_PGUSER", QStringLiteral("postgres"));
        ps.database = qEnvironmentVariable("TAVREL_TEST_PGDATABASE", QStringLiteral("postgres"));
        if (!pg.open(ps)) {
            std::fprintf(stderr, "postgres: %s\n", qPrintable(pg.lastError()));
            return 1;
        }
        run("postgres", pg);
        pg.execute(QStringLiteral("drop table if exists bench_rows"));
    }
    return 0;
}
