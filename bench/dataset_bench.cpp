// The data layer beside plain loops over the same C libraries (sqlite3, libpq), in one run:
// open + scroll of 100,000 rows (rows kept in memory by both, then every held row read once),
// 1,000 single posts against a prepared loop, applyUpdates() of 1,000 rows against a pipelined
// prepared loop in one transaction (as the layer sends them), and 1,000,000 rows opened on SQLite.
// Prints the best and the median of several runs (the two sides taking turns), wall time and the
// process's CPU time, the ratios and the memory the layer holds against the raw size of the data.
// On PostgreSQL the server's work is another process's: the client's CPU is what the layer
// spends, and its ratio is the one that counts; the wall ratio swings with the server's turns.
// The C loops are what a careful C programmer writes: rows reserved, texts kept in one block,
// numbers read with from_chars (and PQgetlength), dates parsed to the number the layer holds
// (milliseconds of the Julian day count, no date-time object per row). PostgreSQL runs when TAVREL_TEST_PGPORT
// names a server (scripts/test.sh's variables, or `bash scripts/pg.sh start DIR`).
// TAVREL_BENCH_READS=1 runs the open + scroll comparisons only; TAVREL_BENCH_RUNS sets the rounds.
#include "bench_scale.h"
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
#include "platform/system/HeapSettings.h"
#include <sqlite3.h>
#include <string>
#include <sys/resource.h>
#include <ctime>
#include <vector>

namespace {
const QString Select = QStringLiteral("select id, code, name, qty, made, flag from bench_rows order by id");

// What the C loops keep of a row: texts as offsets into the rows' one block of text.
struct RawRow
{
    qint64 id;
    quint32 code, codeLen, name, nameLen;
    double qty;
    qint64 made; // ms from the start of the Julian day count; -1: none
    int flag;
};

struct RawRows
{
    std::vector<RawRow> rows;
    std::string texts;
    quint32 add(const char *p, size_t n)
    {
        const auto at = quint32(texts.size());
        texts.append(p, n);
        return at;
    }
};

// "yyyy-MM-dd hh:mm:ss" to the number the layer holds for a date-time: milliseconds from the
// start of the Julian day count (the day's number times a day's milliseconds plus the time of
// day); -1 for none. A date-time object is made only when a cell is shown, on both sides.
qint64 parseMade(const char *p, int n)
{
    auto num = [p](int at, int len) {
        int v = 0;
        std::from_chars(p + at, p + at + len, v);
        return v;
    };
    if (n < 10)
        return -1;
    const qint64 day = QDate(num(0, 4), num(5, 2), num(8, 2)).toJulianDay();
    const qint64 ms = n >= 19 ? ((num(11, 2) * 60LL + num(14, 2)) * 60 + num(17, 2)) * 1000 : 0;
    return day * 86400000LL + ms;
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
size_t rawBytes(const RawRows &rows)
{
    return rows.texts.size() + rows.rows.size() * 8 * 4; // id, qty, made, flag
}

// Reads every held row once, as a grid that scrolls through them does: the numbers, the texts'
// places and the dates.
double rawScroll(const RawRows &rows)
{
    double sum = 0;
    size_t chars = 0;
    qint64 when = 0;
    for (const RawRow &r : rows.rows) {
        sum += r.qty + double(r.id) + r.flag;
        chars += size_t(rows.texts[r.code]) + size_t(rows.texts[r.name]) + r.codeLen + r.nameLen;
        when += r.made >= 0 ? 1 : 0;
    }
    return sum + double(chars) + double(when);
}

// TAVREL_BENCH_READS=1: the open + scroll comparisons only.
bool readsOnly()
{
    return qEnvironmentVariableIntValue("TAVREL_BENCH_READS") == 1;
}

int rounds(int fallback)
{
    const int n = qEnvironmentVariableIntValue("TAVREL_BENCH_RUNS");
    return n > 0 ? n : bench::scale(fallback, 1);
}

qint64 cpuNow()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// One run: wall and CPU nanoseconds.
struct Spent
{
    qint64 wall, cpu;
};

struct Timing
{
    double min, median;       // wall, ms
    double cpuMin, cpuMedian; // the process's CPU, ms
};

Timing summary(const std::vector<Spent> &runs)
{
    std::vector<qint64> w, c;
    for (const Spent &s : runs) {
        w.push_back(s.wall);
        c.push_back(s.cpu);
    }
    std::sort(w.begin(), w.end());
    std::sort(c.begin(), c.end());
    return {double(w.front()) / 1e6, double(w[w.size() / 2]) / 1e6, double(c.front()) / 1e6, double(c[c.size() / 2]) / 1e6};
}

// Runs of two contenders taking turns, so that a busy moment of the machine (other builds, the
// disk's flushes) does not fall on one side only.
std::pair<Timing, Timing> bothOf(int runs, const std::function<Spent()> &a, const std::function<Spent()> &b)
{
    std::vector<Spent> x, y;
    for (int i = 0; i < runs; ++i) {
        x.push_back(a());
        y.push_back(b());
    }
    return {summary(x), summary(y)};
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

RawRows liteRawOpen(sqlite3 *h, int expected)
{
    RawRows out;
    std::vector<RawRow> &rows = out.rows;
    rows.reserve(size_t(expected));
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h, Select.toUtf8().constData(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        RawRow &r = rows.emplace_back();
        r.id = sqlite3_column_int64(st, 0);
        r.codeLen = quint32(sqlite3_column_bytes(st, 1));
        r.code = out.add(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)), r.codeLen);
        r.nameLen = quint32(sqlite3_column_bytes(st, 2));
        r.name = out.add(reinterpret_cast<const char *>(sqlite3_column_text(st, 2)), r.nameLen);
        r.qty = sqlite3_column_double(st, 3);
        r.made = parseMade(reinterpret_cast<const char *>(sqlite3_column_text(st, 4)), sqlite3_column_bytes(st, 4));
        r.flag = sqlite3_column_int(st, 5);
    }
    sqlite3_finalize(st);
    return out;
}

RawRows pgRawOpen(PGconn *c)
{
    RawRows out;
    std::vector<RawRow> &rows = out.rows;
    PGresult *res = PQexec(c, Select.toUtf8().constData());
    const int n = PQntuples(res);
    rows.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        RawRow &r = rows.emplace_back();
        r.id = number<qint64>(PQgetvalue(res, i, 0), PQgetlength(res, i, 0));
        r.codeLen = quint32(PQgetlength(res, i, 1));
        r.code = out.add(PQgetvalue(res, i, 1), r.codeLen);
        r.nameLen = quint32(PQgetlength(res, i, 2));
        r.name = out.add(PQgetvalue(res, i, 2), r.nameLen);
        r.qty = number<double>(PQgetvalue(res, i, 3), PQgetlength(res, i, 3));
        r.made = parseMade(PQgetvalue(res, i, 4), PQgetlength(res, i, 4));
        r.flag = number<int>(PQgetvalue(res, i, 5), PQgetlength(res, i, 5));
    }
    PQclear(res);
    return out;
}

// ---- the layer

double layerOpenScroll(db::Connection &con, size_t *heldBytes)
{
    const size_t before = heldBytes ? heapInUse() : 0;
    db::Query q(&con, Select);
    q.open();
    if (heldBytes)
        *heldBytes = heapInUse() - before;
    // Every held row read once as the grid's paint, footers and sort keys read them: the cell as
    // held, typed, without a QVariant.
    double sum = 0;
    size_t chars = 0;
    qint64 when = 0;
    const int n = q.fieldCount(), rows = q.recordCount();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < n; ++c) {
            const db::RowValues::Cell *v = q.cellAt(r, c);
            switch (v->type) {
            case db::RowValues::Double:
                sum += v->d;
                break;
            case db::RowValues::Text:
                chars += v->len + size_t(v->text[0]);
                break;
            case db::RowValues::Date:
            case db::RowValues::DateTime:
                when += 1;
                break;
            default:
                sum += double(v->i);
                break;
            }
        }
    }
    return sum + double(chars) + double(when);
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
    std::string work;
    double layer, raw, target;
};
std::vector<Line> s_lines;

double loadAverage()
{
    double l[1] = {0};
    return getloadavg(l, 1) == 1 ? l[0] : -1;
}

// Wall and CPU, min and median of each side, and both ratios; `byCpu` names the ratio that
// counts (the target is checked against it).
void reportBoth(const char *engine, const char *work, Timing layer, Timing raw, double target, bool byCpu)
{
    const double wallRatio = layer.min / raw.min, cpuRatio = layer.cpuMin / raw.cpuMin;
    s_lines.push_back({engine, work, byCpu ? layer.cpuMin : layer.min, byCpu ? raw.cpuMin : raw.min, target});
    std::printf("%-8s %-28s wall: layer min %7.1f median %7.1f ms, C loop min %7.1f median %7.1f ms, ratio min %5.2f "
                "median %5.2f\n"
                "%-8s %-28s CPU:  layer min %7.1f median %7.1f ms, C loop min %7.1f median %7.1f ms, ratio min %5.2f "
                "median %5.2f\n"
                "%-8s %-28s ratio that counts (%s) %5.2f (target <= %.1f), load %.2f\n",
                engine, work, layer.min, layer.median, raw.min, raw.median, wallRatio, layer.median / raw.median, engine,
                "", layer.cpuMin, layer.cpuMedian, raw.cpuMin, raw.cpuMedian, cpuRatio, layer.cpuMedian / raw.cpuMedian,
                engine, "", byCpu ? "CPU" : "wall", byCpu ? cpuRatio : wallRatio, target, loadAverage());
    std::fflush(stdout);
}

Spent timed(const std::function<void()> &f)
{
    QElapsedTimer t;
    const qint64 cpu = cpuNow();
    t.start();
    f();
    return {t.nsecsElapsed(), cpuNow() - cpu};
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
    double check = 0;
    const auto [tRaw, tLayer] = bothOf(
        rounds(9),
        [&] {
            return timed([&] {
                const RawRows r = liteRawOpen(h, rows);
                check += rawScroll(r);
                raw = rawBytes(r);
            });
        },
        [&] { return timed([&] { check += layerOpenScroll(con, nullptr); }); });
    layerOpenScroll(con, &held);
    // Both sides work in this process (SQLite is a library): on a quiet machine wall and CPU
    // agree; on a busy one the wall time is mostly waiting for a processor, so CPU counts.
    reportBoth("sqlite", "open + scroll 100k rows", tLayer, tRaw, 1.5, true);
    std::printf("sqlite   memory held by the dataset %.1f MB for %.1f MB of data: %.2fx (target <= 3)\n", held / 1e6,
                raw / 1e6, double(held) / double(raw));

    if (readsOnly()) {
        sqlite3_close(h);
        return;
    }
    int next = 1;
    auto pLayerRun = [&]() -> Spent {
        con.execute(QStringLiteral("delete from bench_posts"));
        return timed([&] { layerPosts(con, next, 1000); });
    };
    auto pRawRun = [&]() -> Spent {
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
    const auto [pLayer, pRaw] = bothOf(rounds(9), pLayerRun, pRawRun);
    reportBoth("sqlite", "1,000 single posts", pLayer, pRaw, 1.3, false);

    double add = 1;
    auto aLayerRun = [&]() -> Spent {
        db::Query q(&con, QStringLiteral("select id, code, qty from bench_posts order by id"));
        q.setCachedUpdates(true);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            q.edit();
            q.field(2)->setValue(q.field(2)->asFloat() + add);
            q.post();
        }
        add += 1;
        return timed([&] { q.applyUpdates(); });
    };
    auto aRawRun = [&]() -> Spent {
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
    const auto [aLayer, aRaw] = bothOf(rounds(9), aLayerRun, aRawRun);
    reportBoth("sqlite", "applyUpdates() of 1,000 rows", aLayer, aRaw, 2.0, false);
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
    for (int n : bench::smoke() ? std::vector<int>{1000} : std::vector<int>{10000, 100000, 1000000}) {
        fill(con, n);
        size_t raw = 0, held = 0;
        const auto [rawT, layerT] = bothOf(
            rounds(9),
            [&] {
                return timed([&] {
                    const RawRows r = liteRawOpen(h, n);
                    rawScroll(r);
                    raw = rawBytes(r);
                });
            },
            [&] { return timed([&] { layerOpenScroll(con, nullptr); }); });
        layerOpenScroll(con, &held);
        const QByteArray work = QStringLiteral("open + scroll %1 rows").arg(n).toLatin1();
        reportBoth("sqlite", work.constData(), layerT, rawT, 1.5, true);
        std::printf("sqlite   growth %7d rows: held %.1f MB for %.1f MB of data (%.2fx)\n", n, held / 1e6, raw / 1e6,
                    double(held) / double(raw));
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
    fill(con, bench::scale(100000, 2000));
    const QByteArray conninfo = QStringLiteral("host=%1 port=%2 user=%3 dbname=%4")
                                    .arg(ps.host).arg(ps.port).arg(ps.user, ps.database).toUtf8();
    PGconn *c = PQconnectdb(conninfo.constData());
    if (PQstatus(c) != CONNECTION_OK) {
        std::fprintf(stderr, "postgres: %s\n", PQerrorMessage(c));
        std::exit(1);
    }
    size_t raw = 0, held = 0;
    double check = 0;
    const auto [tRaw, tLayer] = bothOf(
        rounds(9),
        [&] {
            return timed([&] {
                const RawRows r = pgRawOpen(c);
                check += rawScroll(r);
                raw = rawBytes(r);
            });
        },
        [&] { return timed([&] { check += layerOpenScroll(con, nullptr); }); });
    layerOpenScroll(con, &held);
    reportBoth("postgres", "open + scroll 100k rows", tLayer, tRaw, 1.5, true);
    std::printf("postgres memory held by the dataset %.1f MB for %.1f MB of data: %.2fx (target <= 3)\n", held / 1e6,
                raw / 1e6, double(held) / double(raw));

    if (readsOnly()) {
        PQfinish(c);
        return;
    }
    const int next = 1;
    auto pLayerRun = [&]() -> Spent {
        con.execute(QStringLiteral("delete from bench_posts"));
        return timed([&] { layerPosts(con, next, 1000); });
    };
    auto pRawRun = [&]() -> Spent {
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
    const auto [pLayer, pRaw] = bothOf(rounds(9), pLayerRun, pRawRun);
    reportBoth("postgres", "1,000 single posts", pLayer, pRaw, 1.3, false);

    double add = 1;
    auto aLayerRun = [&]() -> Spent {
        db::Query q(&con, QStringLiteral("select id, code, qty from bench_posts order by id"));
        q.setCachedUpdates(true);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            q.edit();
            q.field(2)->setValue(q.field(2)->asFloat() + add);
            q.post();
        }
        add += 1;
        return timed([&] { q.applyUpdates(); });
    };
    auto aRawRun = [&]() -> Spent {
        return timed([&] {
            // Pipelined as the layer sends a batch: every statement out before the first answer.
            PQclear(PQprepare(c, "upd", "update bench_posts set qty = $1 where id = $2", 2, nullptr));
            PQenterPipelineMode(c);
            PQsendQueryParams(c, "begin", 0, nullptr, nullptr, nullptr, nullptr, 0);
            for (int i = 0; i < 1000; ++i) {
                const QByteArray qty = QByteArray::number(i * 0.25 + add), id = QByteArray::number(next + i);
                const char *vals[2] = {qty.constData(), id.constData()};
                PQsendQueryPrepared(c, "upd", 2, vals, nullptr, nullptr, 0);
            }
            PQsendQueryParams(c, "commit", 0, nullptr, nullptr, nullptr, nullptr, 0);
            PQpipelineSync(c);
            // Each statement's result, then a null that ends it; the sync's mark ends the batch.
            for (;;) {
                PGresult *r = PQgetResult(c);
                if (!r)
                    continue;
                const bool sync = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
                PQclear(r);
                if (sync)
                    break;
            }
            PQexitPipelineMode(c);
            PQclear(PQexec(c, "deallocate upd"));
        });
    };
    const auto [aLayer, aRaw] = bothOf(rounds(9), aLayerRun, aRawRun);
    reportBoth("postgres", "applyUpdates() of 1,000 rows", aLayer, aRaw, 2.0, false);
    PQfinish(c);
    con.execute(QStringLiteral("drop table if exists bench_rows"));
    con.execute(QStringLiteral("drop table if exists bench_posts"));
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    sys::useProgramHeapSettings(); // as the programs run
    QTemporaryDir dir;
    runSqlite(dir.filePath(QStringLiteral("bench.db")), bench::scale(100000, 2000));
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
