// The data layer beside plain loops over the same C libraries (sqlite3, libpq), in one run:
// open + scroll of 100,000 rows (rows kept in memory by both), 1,000 single posts against a
// prepared loop, applyUpdates() of 1,000 rows against a prepared loop in one transaction, and
// 1,000,000 rows opened on SQLite. Prints the best and the median of several runs (the two sides
// taking turns), the ratios and the memory the layer holds against the raw size of the data.
// The C loops are what a careful C programmer writes: rows reserved, numbers read with
// from_chars (and PQgetlength), dates parsed to the value the layer hands out (a local
// QDateTime, its day's offset looked up once). PostgreSQL runs when TAVREL_TEST_PGPORT
// names a server (scripts/test.sh's variables, or `bash scripts/pg.sh start DIR`).
// TAVREL_BENCH_READS=1 runs the open + scroll comparisons only.
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <libpq-fe.h>
#include <malloc.h>
#include <sqlite3.h>
#include <string>
#include <unordered_map>
#include <sys/resource.h>
#include <vector>

namespace {
const QString Select = QStringLiteral("select id, code, name, qty, made, flag from bench_rows order by id");

// What the C loops keep of a row.
struct RawRow
{
    qint64 id;
    std::string code, name;
    double qty;
    QDateTime made;
    int flag;
};

// "yyyy-MM-dd hh:mm:ss" to a local date-time, each day's offset from UTC asked once.
QDateTime parseMade(const char *p, int n)
{
    static std::unordered_map<qint64, int> offsets;
    auto num = [p](int at, int len) {
        int v = 0;
        std::from_chars(p + at, p + at + len, v);
        return v;
    };
    if (n < 10)
        return {};
    const QDate d(num(0, 4), num(5, 2), num(8, 2));
    const QTime t = n >= 19 ? QTime(num(11, 2), num(14, 2), num(17, 2)) : QTime(0, 0);
    auto it = offsets.find(d.toJulianDay());
    if (it == offsets.end())
        it = offsets.emplace(d.toJulianDay(), QDateTime(d, QTime(12, 0)).offsetFromUtc()).first;
    return QDateTime(d, t, Qt::OffsetFromUTC, it->second);
}

template <typename T>
T number(const char *p, int n)
{
    T v{};
    std::from_chars(p, p + n, v);
    return v;
}

size_t heapInUse()
{
    const struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
}

// Bytes of the data itself: text bytes plus 8 for each number or date.
size_t rawBytes(const std::vector<RawRow> &rows)
{
    size_t n = 0;
    for (const RawRow &r : rows)
        n += r.code.size() + r.name.size() + 8 * 4; // id, qty, made, flag
    return n;
}

// TAVREL_BENCH_READS=1: the open + scroll comparisons only.
bool readsOnly()
{
    return qEnvironmentVariableIntValue("TAVREL_BENCH_READS") == 1;
}

struct Timing
{
    double min, median; // ms
};

Timing summary(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return {double(v.front()) / 1e6, double(v[v.size() / 2]) / 1e6};
}

// Runs of two contenders taking turns, so that a busy moment of the machine (other builds, the
// disk's flushes) does not fall on one side only.
std::pair<Timing, Timing> bothOf(int runs, const std::function<qint64()> &a, const std::function<qint64()> &b)
{
    std::vector<qint64> x, y;
    for (int i = 0; i < runs; ++i) {
        x.push_back(a());
        y.push_back(b());
    }
    return {summary(x), summary(y)};
}

// The best runs only (the write comparisons).
std::pair<double, double> bestOfBoth(int runs, const std::function<qint64()> &a, const std::function<qint64()> &b)
{
    const auto [x, y] = bothOf(runs, a, b);
    return {x.min, y.min};
}

void fill(db::Connection &con, int rows)
{
    const bool pg = con.dialect() == db::Dialect::PostgreSQL;
    con.execute(QStringLiteral("drop table if exists bench_rows"));
    con.execute(pg ? QStringLiteral("create table bench_rows (id integer primary key, code varchar(20), name varchar(60), "
                                    "qty numeric(18,4), made timestamp(0), flag smallint)")
                   : QStringLiteral("create table bench_rows (id integer primary key, code varchar(20), name varchar(60), "
                                    "qty real, made timestamp, flag smallint)"));
    if (pg) {
        con.execute(QStringLiteral("insert into bench_rows select g, 'C' || g, '客户名称 ' || g, g * 1.25, "
                                   "timestamp '2026-01-01' + (g % 365) * interval '1 day' + (g % 7) * interval '1 hour', "
                                   "g % 2 from generate_series(1, %1) g").arg(rows));
        con.execute(QStringLiteral("analyze bench_rows"));
    } else {
        con.execute(QStringLiteral("with recursive s(g) as (select 1 union all select g + 1 from s where g < %1) "
                                   "insert into bench_rows select g, 'C' || g, '客户名称 ' || g, g * 1.25, "
                                   "datetime('2026-01-01', '+' || (g % 365) || ' days', '+' || (g % 7) || ' hours'), "
                                   "g % 2 from s").arg(rows));
    }
    con.execute(QStringLiteral("drop table if exists bench_posts"));
    con.execute(pg ? QStringLiteral("create table bench_posts (id integer primary key, code varchar(20), qty numeric(18,4))")
                   : QStringLiteral("create table bench_posts (id integer primary key, code varchar(20), qty real)"));
}

// ---- the C loops

std::vector<RawRow> liteRawOpen(sqlite3 *h, int expected)
{
    std::vector<RawRow> rows;
    rows.reserve(size_t(expected));
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h, Select.toUtf8().constData(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        RawRow &r = rows.emplace_back();
        r.id = sqlite3_column_int64(st, 0);
        r.code.assign(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)), size_t(sqlite3_column_bytes(st, 1)));
        r.name.assign(reinterpret_cast<const char *>(sqlite3_column_text(st, 2)), size_t(sqlite3_column_bytes(st, 2)));
        r.qty = sqlite3_column_double(st, 3);
        r.made = parseMade(reinterpret_cast<const char *>(sqlite3_column_text(st, 4)), sqlite3_column_bytes(st, 4));
        r.flag = sqlite3_column_int(st, 5);
    }
    sqlite3_finalize(st);
    return rows;
}

std::vector<RawRow> pgRawOpen(PGconn *c)
{
    std::vector<RawRow> rows;
    PGresult *res = PQexec(c, Select.toUtf8().constData());
    const int n = PQntuples(res);
    rows.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        RawRow &r = rows.emplace_back();
        r.id = number<qint64>(PQgetvalue(res, i, 0), PQgetlength(res, i, 0));
        r.code.assign(PQgetvalue(res, i, 1), size_t(PQgetlength(res, i, 1)));
        r.name.assign(PQgetvalue(res, i, 2), size_t(PQgetlength(res, i, 2)));
        r.qty = number<double>(PQgetvalue(res, i, 3), PQgetlength(res, i, 3));
        r.made = parseMade(PQgetvalue(res, i, 4), PQgetlength(res, i, 4));
        r.flag = number<int>(PQgetvalue(res, i, 5), PQgetlength(res, i, 5));
    }
    PQclear(res);
    return rows;
}

// ---- the layer

double layerOpenScroll(db::Connection &con, size_t *heldBytes)
{
    const size_t before = heldBytes ? heapInUse() : 0;
    db::Query q(&con, Select);
    q.open();
    if (heldBytes)
        *heldBytes = heapInUse() - before;
    double sum = 0;
    const int n = q.fieldCount();
    for (q.first(); !q.eof(); q.next()) {
        for (int c = 0; c < n; ++c) {
            const QVariant v = q.field(c)->value();
            if (c == 3)
                sum += v.toDouble();
        }
    }
    return sum;
}

void layerPosts(db::Connection &con, int from, int count)
{
    db::Query q(&con, QStringLiteral("select id, code, qty from bench_posts where id < 0"));
    q.open();
    for (int i = 0; i < count; ++i) {
        q.append();
        q.field(0)->setValue(from + i);
        q.field(1)->setValue(QStringLiteral("P%1").arg(from + i));
        q.field(2)->setValue(i * 0.5);
        q.post();
    }
}

struct Line
{
    const char *engine;
    const char *work;
    double layer, raw, target;
};
std::vector<Line> s_lines;

void reportBoth(const char *engine, const char *work, Timing layer, Timing raw, double target)
{
    s_lines.push_back({engine, work, layer.min, raw.min, target});
    std::printf("%-8s %-28s layer min %7.1f median %7.1f ms   C loop min %7.1f median %7.1f ms   ratio min %5.2f "
                "median %5.2f (target <= %.1f)\n",
                engine, work, layer.min, layer.median, raw.min, raw.median, layer.min / raw.min,
                layer.median / raw.median, target);
    std::fflush(stdout);
}

void report(const char *engine, const char *work, double layer, double raw, double target)
{
    s_lines.push_back({engine, work, layer, raw, target});
    std::printf("%-8s %-34s layer %9.1f ms   C loop %9.1f ms   ratio %5.2f (target <= %.1f)\n", engine, work, layer, raw,
                layer / raw, target);
    std::fflush(stdout);
}

qint64 timed(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed();
}

void runSqlite(const QString &path, int rows)
{
    db::Connection con;
    db::ConnectionSettings s;
    s.dialect = db::Dialect::SQLite;
    s.database = path;
    if (!con.open(s)) {
        std::fprintf(stderr, "sqlite: %s\n", qPrintable(con.lastError()));
        std::exit(1);
    }
    fill(con, rows);
    sqlite3 *h = nullptr;
    sqlite3_open(path.toUtf8().constData(), &h);
    sqlite3_busy_timeout(h, 5000);

    size_t raw = 0, held = 0;
    const auto [tRaw, tLayer] = bothOf(9, [&] { return timed([&] { raw = rawBytes(liteRawOpen(h, rows)); }); },
                                       [&] { return timed([&] { layerOpenScroll(con, nullptr); }); });
    layerOpenScroll(con, &held);
    reportBoth("sqlite", "open + scroll 100k rows", tLayer, tRaw, 1.5);
    std::printf("sqlite   memory held by the dataset %.1f MB for %.1f MB of data: %.2fx (target <= 3)\n", held / 1e6,
                raw / 1e6, double(held) / double(raw));

    if (readsOnly()) {
        sqlite3_close(h);
        return;
    }
    int next = 1;
    auto pLayerRun = [&]() -> qint64 {
        con.execute(QStringLiteral("delete from bench_posts"));
        const qint64 t = timed([&] { layerPosts(con, next, 1000); });
        return t;
    };
    auto pRawRun = [&]() -> qint64 {
        con.execute(QStringLiteral("delete from bench_posts"));
        return timed([&] {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(h, "insert into bench_posts (id, code, qty) values (?, ?, ?)", -1, &st, nullptr);
            for (int i = 0; i < 1000; ++i) {
                const QByteArray code = QStringLiteral("P%1").arg(next + i).toUtf8();
                sqlite3_bind_int(st, 1, next + i);
                sqlite3_bind_text(st, 2, code.constData(), int(code.size()), SQLITE_TRANSIENT);
                sqlite3_bind_double(st, 3, i * 0.5);
                sqlite3_step(st);
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
        });
    };
    const auto [pLayer, pRaw] = bestOfBoth(5, pLayerRun, pRawRun);
    report("sqlite", "1,000 single posts", pLayer, pRaw, 1.3);

    double add = 1;
    auto aLayerRun = [&]() -> qint64 {
        QElapsedTimer t;
        db::Query q(&con, QStringLiteral("select id, code, qty from bench_posts order by id"));
        q.setCachedUpdates(true);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            q.edit();
            q.field(2)->setValue(q.field(2)->asFloat() + add);
            q.post();
        }
        add += 1;
        t.start();
        q.applyUpdates();
        return t.nsecsElapsed();
    };
    auto aRawRun = [&]() -> qint64 {
        return timed([&] {
            sqlite3_exec(h, "begin", nullptr, nullptr, nullptr);
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(h, "update bench_posts set qty = ? where id = ?", -1, &st, nullptr);
            for (int i = 0; i < 1000; ++i) {
                sqlite3_bind_double(st, 1, i * 0.25 + add);
                sqlite3_bind_int(st, 2, next + i);
                sqlite3_step(st);
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
            sqlite3_exec(h, "commit", nullptr, nullptr, nullptr);
        });
    };
    const auto [aLayer, aRaw] = bestOfBoth(5, aLayerRun, aRawRun);
    report("sqlite", "applyUpdates() of 1,000 rows", aLayer, aRaw, 2.0);
    sqlite3_close(h);
}

void runSqliteGrowth(const QString &path)
{
    db::Connection con;
    db::ConnectionSettings s;
    s.dialect = db::Dialect::SQLite;
    s.database = path;
    con.open(s);
    sqlite3 *h = nullptr;
    sqlite3_open(path.toUtf8().constData(), &h);
    for (int n : {10000, 100000, 1000000}) {
        fill(con, n);
        size_t raw = 0, held = 0;
        const int runs = n >= 1000000 ? 2 : 3;
        const auto [tRaw, tLayer] = bestOfBoth(runs, [&] { return timed([&] { raw = rawBytes(liteRawOpen(h, n)); }); },
                                               [&] { return timed([&] { layerOpenScroll(con, nullptr); }); });
        layerOpenScroll(con, &held);
        std::printf("sqlite   growth %7d rows: layer %8.1f ms, C loop %8.1f ms, ratio %.2f; held %.1f MB for %.1f MB of "
                    "data (%.2fx)\n",
                    n, tLayer, tRaw, tLayer / tRaw, held / 1e6, raw / 1e6, double(held) / double(raw));
        std::fflush(stdout);
    }
    sqlite3_close(h);
}

void runPostgres()
{
    db::Connection con;
    db::ConnectionSettings ps;
    ps.dialect = db::Dialect::PostgreSQL;
    ps.host = qEnvironmentVariable("TAVREL_TEST_PGHOST", QStringLiteral("127.0.0.1"));
    ps.port = qEnvironmentVariable("TAVREL_TEST_PGPORT").toInt();
    ps.user = qEnvironmentVariable("TAVREL_TEST_PGUSER", QStringLiteral("postgres"));
    ps.database = qEnvironmentVariable("TAVREL_TEST_PGDATABASE", QStringLiteral("postgres"));
    if (!con.open(ps)) {
        std::fprintf(stderr, "postgres: %s\n", qPrintable(con.lastError()));
        std::exit(1);
    }
    fill(con, 100000);
    const QByteArray conninfo = QStringLiteral("host=%1 port=%2 user=%3 dbname=%4")
                                    .arg(ps.host).arg(ps.port).arg(ps.user, ps.database).toUtf8();
    PGconn *c = PQconnectdb(conninfo.constData());
    if (PQstatus(c) != CONNECTION_OK) {
        std::fprintf(stderr, "postgres: %s\n", PQerrorMessage(c));
        std::exit(1);
    }
    size_t raw = 0, held = 0;
    const auto [tRaw, tLayer] = bothOf(9, [&] { return timed([&] { raw = rawBytes(pgRawOpen(c)); }); },
                                       [&] { return timed([&] { layerOpenScroll(con, nullptr); }); });
    layerOpenScroll(con, &held);
    reportBoth("postgres", "open + scroll 100k rows", tLayer, tRaw, 1.5);
    std::printf("postgres memory held by the dataset %.1f MB for %.1f MB of data: %.2fx (target <= 3)\n", held / 1e6,
                raw / 1e6, double(held) / double(raw));

    if (readsOnly()) {
        PQfinish(c);
        return;
    }
    const int next = 1;
    auto pLayerRun = [&]() -> qint64 {
        con.execute(QStringLiteral("delete from bench_posts"));
        return timed([&] { layerPosts(con, next, 1000); });
    };
    auto pRawRun = [&]() -> qint64 {
        con.execute(QStringLiteral("delete from bench_posts"));
        return timed([&] {
            PQclear(PQprepare(c, "ins", "insert into bench_posts (id, code, qty) values ($1, $2, $3)", 3, nullptr));
            for (int i = 0; i < 1000; ++i) {
                const QByteArray id = QByteArray::number(next + i), code = "P" + id, qty = QByteArray::number(i * 0.5);
                const char *vals[3] = {id.constData(), code.constData(), qty.constData()};
                PQclear(PQexecPrepared(c, "ins", 3, vals, nullptr, nullptr, 0));
            }
            PQclear(PQexec(c, "deallocate ins"));
        });
    };
    const auto [pLayer, pRaw] = bestOfBoth(5, pLayerRun, pRawRun);
    report("postgres", "1,000 single posts", pLayer, pRaw, 1.3);

    double add = 1;
    auto aLayerRun = [&]() -> qint64 {
        QElapsedTimer t;
        db::Query q(&con, QStringLiteral("select id, code, qty from bench_posts order by id"));
        q.setCachedUpdates(true);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            q.edit();
            q.field(2)->setValue(q.field(2)->asFloat() + add);
            q.post();
        }
        add += 1;
        t.start();
        q.applyUpdates();
        return t.nsecsElapsed();
    };
    auto aRawRun = [&]() -> qint64 {
        return timed([&] {
            PQclear(PQexec(c, "begin"));
            PQclear(PQprepare(c, "upd", "update bench_posts set qty = $1 where id = $2", 2, nullptr));
            for (int i = 0; i < 1000; ++i) {
                const QByteArray qty = QByteArray::number(i * 0.25 + add), id = QByteArray::number(next + i);
                const char *vals[2] = {qty.constData(), id.constData()};
                PQclear(PQexecPrepared(c, "upd", 2, vals, nullptr, nullptr, 0));
            }
            PQclear(PQexec(c, "deallocate upd"));
            PQclear(PQexec(c, "commit"));
        });
    };
    const auto [aLayer, aRaw] = bestOfBoth(5, aLayerRun, aRawRun);
    report("postgres", "applyUpdates() of 1,000 rows", aLayer, aRaw, 2.0);
    PQfinish(c);
    con.execute(QStringLiteral("drop table if exists bench_rows"));
    con.execute(QStringLiteral("drop table if exists bench_posts"));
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
    runSqlite(dir.filePath(QStringLiteral("bench.db")), 100000);
    if (!qEnvironmentVariableIsEmpty("TAVREL_TEST_PGPORT"))
        runPostgres();
    else
        std::printf("postgres: skipped (TAVREL_TEST_PGPORT is not set)\n");
    if (!readsOnly())
        runSqliteGrowth(dir.filePath(QStringLiteral("growth.db")));
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    std::printf("peak resident memory of the run: %.1f MB\n", ru.ru_maxrss / 1024.0);
    return 0;
}
