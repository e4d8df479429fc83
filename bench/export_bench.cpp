// A report list of 100,000 rows opened with a filter, then exported to .xlsx and CSV, on SQLite
// and (when TAVREL_TEST_PGPORT names a server) PostgreSQL, beside floors that start, as the list
// does, from the rows already in memory: a plain C loop writing the same CSV (byte for byte: the
// run checks it and fails on a difference; amounts with a third decimal, so the rounding rule
// shows) and libxlsxwriter alone writing the same workbook. Prints min and median of
// interleaved runs (the CSV export and its floor taking turns at going first after the workbooks), wall and the process's CPU, and each path's ratio to its floor (by CPU: both
// sides work in this process, and on a busy machine the wall time is mostly waiting).
// TAVREL_BENCH_RUNS sets the rounds (9 by default); TAVREL_BENCH_CSV=1 runs the CSV comparison alone;
// TAVREL_BENCH_AFTER=1 the CSV export straight after the workbooks against the same after a CSV.
// TAVREL_BENCH_STREAM=1 runs instead the export of a list of 500,000 rows that does not hold them
// (its first rows read, the rest to come): every row read in first and the file written from
// them (held), against the rows read again on the server a block at a time and written as they
// come (streamed), each in a process of its own, with wall and CPU time and the process's peak
// memory (getrusage's maxrss) before and after the export.
#include "bench_scale.h"
#include "core/FilterBuilder.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/export/GridExport.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <sys/resource.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <xlsxwriter.h>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>
#include <cstdlib>
#include <cstdio>
#include "platform/system/HeapSettings.h"
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {
const int Rows = bench::scale(100000, 2000);
// Set when a CSV floor's file is not the export's byte for byte: the bench then fails.
bool csvDiffers = false;

// The bench's table of rows rows: table is one of the bench's own names.
void fill(db::Connection &con, const QString &table, int rows)
{
    const bool pg = con.dialect() == db::Dialect::PostgreSQL;
    con.execute(QStringLiteral("drop table if exists %1").arg(table));
    con.execute((pg ? QStringLiteral("create table %1 (id integer primary key, code varchar(20), name varchar(60), "
                                     "qty numeric(18,4), amount numeric(18,4), made timestamp(0))")
                    : QStringLiteral("create table %1 (id integer primary key, code varchar(20), name varchar(60), "
                                     "qty real, amount real, made timestamp)"))
                    .arg(table));
    // One row in 20 falls outside the filtered date range, so the filter keeps 95 rows of 100.
    if (pg) {
        con.execute(QStringLiteral("insert into %1 select g, 'C' || g, '客户, \"名称\" ' || g, g % 50, g * 1.25 + (g % 8) * 0.005, "
                                   "timestamp '2026-01-01' + (g % 20) * interval '1 day' from generate_series(1, %2) g")
                        .arg(table)
                        .arg(rows));
    } else {
        con.execute(QStringLiteral("with recursive s(g) as (select 1 union all select g + 1 from s where g < %2) "
                                   "insert into %1 select g, 'C' || g, '客户, \"名称\" ' || g, g % 50, g * 1.25 + (g % 8) * 0.005, "
                                   "datetime('2026-01-01', '+' || (g % 20) || ' days') from s")
                        .arg(table)
                        .arg(rows));
    }
}

// The same database opened through the engine's own API, for the floor.
struct Raw
{
    sqlite3 *lite = nullptr;
    PGconn *pg = nullptr;
};

// The filtered rows straight from the engine's own API, for the floors: put(code, name, qty,
// amount, made) per row.
template <typename Put> void rawRows(const Raw &raw, Put put)
{
    const char *sql = "select code, name, qty, amount, made from bench_list "
                      "where made >= '2026-01-01' and made < '2026-01-20' order by id";
    if (raw.lite) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(raw.lite, sql, -1, &st, nullptr);
        auto text = [st](int i) { return reinterpret_cast<const char *>(sqlite3_column_text(st, i)); };
        while (sqlite3_step(st) == SQLITE_ROW)
            put(text(0), text(1), sqlite3_column_double(st, 2), sqlite3_column_double(st, 3), text(4));
        sqlite3_finalize(st);
    } else {
        PGresult *res = PQexec(raw.pg, sql);
        const int n = PQntuples(res);
        for (int r = 0; r < n; ++r)
            put(PQgetvalue(res, r, 0), PQgetvalue(res, r, 1), std::strtod(PQgetvalue(res, r, 2), nullptr),
                std::strtod(PQgetvalue(res, r, 3), nullptr), PQgetvalue(res, r, 4));
        PQclear(res);
    }
}

// The filtered rows as a list holds them: texts in one block, numbers and days as values.
struct Held
{
    struct Row
    {
        quint32 code, codeLen, name, nameLen;
        double qty, amount;
        int year, month, day;
    };
    std::vector<Row> rows;
    std::string texts;
};

Held holdRows(const Raw &raw)
{
    Held h;
    h.rows.reserve(Rows);
    rawRows(raw, [&h](const char *code, const char *name, double qty, double amount, const char *made) {
        Held::Row r{};
        r.code = quint32(h.texts.size());
        r.codeLen = quint32(std::strlen(code));
        h.texts.append(code, r.codeLen);
        r.name = quint32(h.texts.size());
        r.nameLen = quint32(std::strlen(name));
        h.texts.append(name, r.nameLen);
        r.qty = qty;
        r.amount = amount;
        r.year = std::atoi(made);
        r.month = std::atoi(made + 5);
        r.day = std::atoi(made + 8);
        h.rows.push_back(r);
    });
    return h;
}

// A CSV field: quoted when it holds a comma, quote or line break or starts or ends with a blank,
// its quotes doubled; the text between quotes appended a run at a time.
void csvField(std::string &out, const char *p, size_t n)
{
    bool quote = n > 0 && (p[0] == ' ' || p[n - 1] == ' ');
    for (size_t i = 0; i < n && !quote; ++i)
        quote = p[i] == ',' || p[i] == '"' || p[i] == '\r' || p[i] == '\n';
    if (!quote) {
        out.append(p, n);
        return;
    }
    out += '"';
    const char *end = p + n;
    while (const char *q = static_cast<const char *>(std::memchr(p, '"', size_t(end - p)))) {
        out.append(p, size_t(q - p + 1));
        out += '"';
        p = q + 1;
    }
    out.append(p, size_t(end - p));
    out += '"';
}

// Two decimals rounded half away from zero on the number's shortest decimal form (2.675 gives
// "2.68", 1.005 "1.01"), the export's rule for an amount: the shortest fixed form, rounded in
// place. Amounts below 1e15.
void fixed2(std::string &out, double v)
{
    char buf[48];
    buf[0] = '0'; // room for a carry out of the first digit
    const auto res = std::to_chars(buf + 1, buf + sizeof buf - 3, std::fabs(v), std::chars_format::fixed);
    char *end = res.ptr;
    char *dot = std::find(buf + 1, end, '.');
    if (dot == end)
        *end = '.';
    const int decimals = dot == end ? 0 : int(end - dot - 1);
    const bool up = decimals > 2 && dot[3] >= '5';
    for (int i = decimals; i < 2; ++i)
        dot[1 + i] = '0';
    char *last = dot + 2;
    if (up) {
        char *d = last;
        for (; *d == '9' || *d == '.'; --d)
            if (*d == '9')
                *d = '0';
        ++*d;
    }
    const char *from = buf[0] == '0' ? buf + 1 : buf;
    bool zero = true;
    for (const char *d = from; d <= last && zero; ++d)
        zero = *d == '0' || *d == '.';
    if (v < 0 && !zero)
        out += '-';
    out.append(from, size_t(last + 1 - from));
}

void digits(std::string &out, int v, int width)
{
    char buf[8];
    for (int i = width - 1; i >= 0; --i, v /= 10)
        buf[i] = char('0' + v % 10);
    out.append(buf, size_t(width));
}

qint64 cpuNow()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// Wall and CPU of one run, ms.
struct Spent
{
    double wall, cpu;
};

template <typename F> Spent spent(F f)
{
    QElapsedTimer e;
    const qint64 cpu = cpuNow();
    e.start();
    f();
    return {double(e.nsecsElapsed()) / 1e6, double(cpuNow() - cpu) / 1e6};
}

void run(const char *engine, db::Connection &con, const QString &folder, const Raw &raw)
{
    fill(con, QStringLiteral("bench_list"), Rows);
    QElapsedTimer t;
    t.start();
    const FilterSql where = BuildFilterCriteria(
        {{QStringLiteral("日期"), QStringLiteral("made"), FilterType::DateTime, QStringLiteral("在范围内"),
          QStringLiteral("2026-01-01"), QStringLiteral("2026-01-19")}},
        {QStringLiteral("id"), QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("qty"),
         QStringLiteral("amount"), QStringLiteral("made")});
    db::Query q(&con, BuildFilterStatement(QStringLiteral("bench_list"), where) + QStringLiteral(" order by id"));
    for (auto it = where.params.begin(); it != where.params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    widgets::DataGrid grid;
    grid.setDataSet(&q);
    grid.addColumn(QStringLiteral("code"), QStringLiteral("编号"), 70)->setFooterKind(widgets::FooterKind::Count);
    grid.addColumn(QStringLiteral("name"), QStringLiteral("名称"), 140);
    widgets::GridColumn *qty = grid.addColumn(QStringLiteral("qty"), QStringLiteral("本期|数量"), 70);
    qty->setFormatMarker(widgets::FormatMarker::Quantity);
    qty->setFooterKind(widgets::FooterKind::Sum);
    widgets::GridColumn *amount = grid.addColumn(QStringLiteral("amount"), QStringLiteral("本期|金额"), 90);
    amount->setFormatMarker(widgets::FormatMarker::Money);
    amount->setFooterKind(widgets::FooterKind::Sum);
    grid.addColumn(QStringLiteral("made"), QStringLiteral("日期"), 80);
    grid.setFooterVisible(true);
    const qint64 openMs = t.elapsed();

    auto timed = [&](gridexport::Format f) {
        const QString path = folder + QStringLiteral("/list.") + gridexport::formatExtension(f);
        return spent([&] {
            QString error;
            if (!gridexport::exportGridTo(grid, f, path, &error))
                std::fprintf(stderr, "export failed: %s\n", qPrintable(error));
        });
    };
    // The rows in memory before any floor is timed, as the list holds them.
    const Held held = holdRows(raw);
    // The CSV floor: what a C programmer writes for the same file from those rows, in slices of
    // 64 KB: the same quoting, number forms, days and footer (the count and the two sums), and,
    // as the export, the whole file or nothing: a new file beside it, on disk before it replaces it.
    auto floorCsv = [&] {
        const QByteArray path = QFile::encodeName(folder + QStringLiteral("/floor.csv"));
        const QByteArray temp = path + ".new";
        return spent([&] {
            FILE *out = std::fopen(temp.constData(), "wb");
            std::string buf;
            buf.reserve(1 << 17);
            buf += "\xEF\xBB\xBF编号,名称,本期/数量,本期/金额,日期\r\n";
            double qtySum = 0, amountSum = 0;
            for (const Held::Row &r : held.rows) {
                csvField(buf, held.texts.data() + r.code, r.codeLen);
                buf += ',';
                csvField(buf, held.texts.data() + r.name, r.nameLen);
                buf += ',';
                fixed2(buf, r.qty);
                buf += ',';
                fixed2(buf, r.amount);
                buf += ',';
                digits(buf, r.year, 4);
                buf += '-';
                digits(buf, r.month, 2);
                buf += '-';
                digits(buf, r.day, 2);
                buf += "\r\n";
                qtySum += r.qty;
                amountSum += r.amount;
                if (buf.size() >= (1 << 16)) {
                    std::fwrite(buf.data(), 1, buf.size(), out);
                    buf.clear();
                }
            }
            buf += std::to_string(held.rows.size());
            buf += ",,";
            fixed2(buf, qtySum);
            buf += ',';
            fixed2(buf, amountSum);
            buf += ",\r\n";
            std::fwrite(buf.data(), 1, buf.size(), out);
            std::fflush(out);
            fsync(fileno(out));
            std::fclose(out);
            std::rename(temp.constData(), path.constData());
        });
    };
    // The .xlsx floor: libxlsxwriter alone, straight from the engine's own API, with the formats
    // the export uses (titles, borders, number and date formats, wrapped texts, frozen titles),
    // and as the export a new file beside it, on disk and out of the cache before it replaces it.
    auto floorXlsx = [&] {
        const QByteArray path = QFile::encodeName(folder + QStringLiteral("/floor.xlsx"));
        const QByteArray temp = path + ".new";
        return spent([&] {
        lxw_workbook *wb = workbook_new(temp.constData());
        lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
        lxw_format *title = workbook_add_format(wb);
        format_set_bold(title);
        format_set_align(title, LXW_ALIGN_CENTER);
        format_set_align(title, LXW_ALIGN_VERTICAL_CENTER);
        format_set_border(title, LXW_BORDER_THIN);
        format_set_bg_color(title, 0xF0F0F0);
        lxw_format *text = workbook_add_format(wb);
        format_set_border(text, LXW_BORDER_THIN);
        format_set_text_wrap(text);
        lxw_format *qtyFormat = workbook_add_format(wb);
        format_set_border(qtyFormat, LXW_BORDER_THIN);
        format_set_num_format(qtyFormat, "0.00");
        lxw_format *moneyFormat = workbook_add_format(wb);
        format_set_border(moneyFormat, LXW_BORDER_THIN);
        format_set_num_format(moneyFormat, "#,##0.00");
        lxw_format *day = workbook_add_format(wb);
        format_set_border(day, LXW_BORDER_THIN);
        format_set_num_format(day, "yyyy-mm-dd");
        const double widths[] = {70, 140, 70, 90, 80};
        for (int c = 0; c < 5; ++c)
            worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), widths[c] / 7.0, nullptr);
        worksheet_merge_range(ws, 0, 0, 1, 0, "编号", title);
        worksheet_merge_range(ws, 0, 1, 1, 1, "名称", title);
        worksheet_merge_range(ws, 0, 2, 0, 3, "本期", title);
        worksheet_write_string(ws, 1, 2, "数量", title);
        worksheet_write_string(ws, 1, 3, "金额", title);
        worksheet_merge_range(ws, 0, 4, 1, 4, "日期", title);
        worksheet_freeze_panes(ws, 2, 0);
        lxw_row_t row = 2;
        std::string code, name;
        for (const Held::Row &r : held.rows) {
            code.assign(held.texts.data() + r.code, r.codeLen);
            name.assign(held.texts.data() + r.name, r.nameLen);
            worksheet_write_string(ws, row, 0, code.c_str(), text);
            worksheet_write_string(ws, row, 1, name.c_str(), text);
            worksheet_write_number(ws, row, 2, r.qty, qtyFormat);
            worksheet_write_number(ws, row, 3, r.amount, moneyFormat);
            lxw_datetime when{r.year, r.month, r.day, 0, 0, 0.0};
            worksheet_write_datetime(ws, row, 4, &when, day);
            ++row;
        }
        worksheet_write_number(ws, row, 0, row - 2, text);
        workbook_close(wb);
        const int fd = open(temp.constData(), O_RDONLY | O_CLOEXEC);
        fsync(fd);
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        close(fd);
        std::rename(temp.constData(), path.constData());
        });
    };
    std::printf("%-8s open with filter: %d of %d rows in %lld ms\n", engine, q.recordCount(), Rows, openMs);
    // Interleaved runs; min and median of each.
    const int runs = qEnvironmentVariableIntValue("TAVREL_BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("TAVREL_BENCH_RUNS") : bench::scale(9, 1);
    std::vector<Spent> xlsx, csv, floor, xfloor;
    // TAVREL_BENCH_CSV=1: the CSV comparison alone.
    const bool csvOnly = qEnvironmentVariableIntValue("TAVREL_BENCH_CSV") == 1;
    // TAVREL_BENCH_AFTER=1: the CSV export straight after the two workbooks against the same
    // export straight after a CSV, taking turns: what a workbook leaves behind shows as their ratio.
    const bool after = qEnvironmentVariableIntValue("TAVREL_BENCH_AFTER") == 1;
    for (int i = 0; i < runs && after; ++i) {
        floor.push_back(timed(gridexport::Format::Csv)); // after the last round's CSV
        timed(gridexport::Format::Xlsx);
        floorXlsx();
        csv.push_back(timed(gridexport::Format::Csv));
    }
    for (int i = 0; i < runs && !after; ++i) {
        if (!csvOnly) {
            xlsx.push_back(timed(gridexport::Format::Xlsx));
            xfloor.push_back(floorXlsx());
        }
        // The export and its floor take turns at going first after the workbooks, so that
        // whatever a workbook leaves behind (TAVREL_BENCH_AFTER=1 times it) neither carries alone.
        if (i % 2 == 0 || csvOnly) {
            csv.push_back(timed(gridexport::Format::Csv));
            floor.push_back(floorCsv());
        } else {
            floor.push_back(floorCsv());
            csv.push_back(timed(gridexport::Format::Csv));
        }
    }
    if (!after) {
        QFile a(folder + QStringLiteral("/list.csv")), b(folder + QStringLiteral("/floor.csv"));
        const bool same = a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && a.readAll() == b.readAll();
        std::printf("%-8s csv floor's file %s the export's\n", engine, same ? "is byte for byte" : "DIFFERS from");
        if (!same)
            csvDiffers = true;
    }
    double load[1] = {0};
    getloadavg(load, 1);
    auto report = [&](const char *what, const std::vector<Spent> &v, const std::vector<Spent> &base) {
        auto sorted = [](const std::vector<Spent> &x, double Spent::*m) {
            std::vector<double> out;
            for (const Spent &s : x)
                out.push_back(s.*m);
            std::sort(out.begin(), out.end());
            return out;
        };
        const auto w = sorted(v, &Spent::wall), c = sorted(v, &Spent::cpu);
        const auto bw = sorted(base, &Spent::wall), bc = sorted(base, &Spent::cpu);
        std::printf("%-8s %-14s wall min %8.1f median %8.1f ms, CPU min %8.1f median %8.1f ms; floor's ratio: wall min "
                    "%.2f median %.2f, CPU min %.2f median %.2f (load %.1f)\n",
                    engine, what, w.front(), w[w.size() / 2], c.front(), c[c.size() / 2], w.front() / bw.front(),
                    w[w.size() / 2] / bw[bw.size() / 2], c.front() / bc.front(), c[c.size() / 2] / bc[bc.size() / 2], load[0]);
    };
    if (after) {
        // The ratios here are to the CSV export straight after a CSV.
        report("csv after csv", floor, floor);
        report("csv after xlsx", csv, floor);
        return;
    }
    if (!csvOnly) {
        report("export xlsx", xlsx, xfloor);
        report("xlsx floor", xfloor, xfloor);
    }
    report("export csv", csv, floor);
    report("csv floor", floor, floor);
}
} // namespace

namespace {

const int StreamRows = bench::scale(500000, 2000);

db::ConnectionSettings pgSettings()
{
    db::ConnectionSettings ps;
    ps.dialect = db::Dialect::PostgreSQL;
    ps.host = qEnvironmentVariable("TAVREL_TEST_PGHOST", QStringLiteral("127.0.0.1"));
    ps.port = qEnvironmentVariable("TAVREL_TEST_PGPORT").toInt();
    ps.user = qEnvironmentVariable("TAVREL_TEST_PGUSER", QStringLiteral("postgres"));
    ps.database = qEnvironmentVariable("TAVREL_TEST_PGDATABASE", QStringLiteral("postgres"));
    return ps;
}

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

long maxRssKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// One export in this process: the list opened as a window opens it (first rows, the rest to
// come), then exported held or streamed. Prints one line for the parent.
int streamChild(const QString &way, const QString &format, const QString &database)
{
    db::Connection con;
    db::ConnectionSettings s = database == QLatin1String("postgres") ? pgSettings() : db::ConnectionSettings();
    if (database != QLatin1String("postgres"))
        s.database = database;
    if (!con.open(s)) {
        std::fprintf(stderr, "open: %s\n", qPrintable(con.lastError()));
        return 1;
    }
    db::Query q(&con, QStringLiteral("select * from bench_stream order by id"));
    q.setFirstRows(200);
    q.setServerShapeRows(20000);
    widgets::DataGrid grid;
    grid.setDataSet(&q);
    grid.addColumn(QStringLiteral("code"), QStringLiteral("编号"), 70)->setFooterKind(widgets::FooterKind::Count);
    grid.addColumn(QStringLiteral("name"), QStringLiteral("名称"), 140);
    widgets::GridColumn *qty = grid.addColumn(QStringLiteral("qty"), QStringLiteral("本期|数量"), 70);
    qty->setDisplayFormat(QStringLiteral("0.00"));
    qty->setFooterKind(widgets::FooterKind::Sum);
    widgets::GridColumn *amount = grid.addColumn(QStringLiteral("amount"), QStringLiteral("本期|金额"), 90);
    amount->setDisplayFormat(QStringLiteral("#,##0.00"));
    amount->setFooterKind(widgets::FooterKind::Sum);
    grid.addColumn(QStringLiteral("made"), QStringLiteral("日期"), 80)->setDisplayFormat(QStringLiteral("yyyy-mm-dd"));
    grid.setFooterVisible(true);
    if (!q.open())
        return 1;
    const long rssOpen = maxRssKb();
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = cpuMs();
    if (way == QLatin1String("held")) {
        // What the export did before: every row read in, then the file from the rows held.
        q.fetchAll();
        q.setServerShapeRows(0);
    }
    const QString path = QFileInfo(database == QLatin1String("postgres") ? QDir::tempPath() + QStringLiteral("/x")
                                                                          : database).absolutePath()
                         + QStringLiteral("/stream-") + way + u'.' + format;
    QString error;
    const bool ok = gridexport::exportGridTo(grid, format == QLatin1String("csv") ? gridexport::Format::Csv
                                                                                  : gridexport::Format::Xlsx,
                                             path, &error);
    const double ms = double(wall.nsecsElapsed()) / 1e6, cpu = cpuMs() - cpu0;
    QFile::remove(path);
    if (!ok) {
        std::fprintf(stderr, "export: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%.1f %.1f %ld %ld %d\n", ms, cpu, rssOpen, maxRssKb(), q.recordCount());
    return 0;
}

void streamRun(const char *engine, db::Connection &con, const QString &database, const QString &self)
{
    fill(con, QStringLiteral("bench_stream"), StreamRows);
    const int runs = qEnvironmentVariableIntValue("TAVREL_BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("TAVREL_BENCH_RUNS") : bench::scale(3, 1);
    for (const char *format : {"csv", "xlsx"}) {
        struct Line
        {
            std::vector<double> wall, cpu;
            long rssOpen = 0, rssPeak = 0;
            int held = 0;
        } lines[2];
        const char *ways[] = {"held", "streamed"};
        for (int i = 0; i < runs; ++i)
            for (int w = 0; w < 2; ++w) {
                QProcess child;
                child.start(self, {QStringLiteral("--stream-child"), QString::fromLatin1(ways[w]), QString::fromLatin1(format), database});
                child.waitForFinished(-1);
                const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
                if (child.exitCode() != 0 || f.size() < 5) {
                    std::fprintf(stderr, "%s %s %s failed: %s\n", engine, ways[w], format, child.readAllStandardError().constData());
                    return;
                }
                Line &l = lines[w];
                l.wall.push_back(f[0].toDouble());
                l.cpu.push_back(f[1].toDouble());
                l.rssOpen = std::max(l.rssOpen, f[2].toLong());
                l.rssPeak = std::max(l.rssPeak, f[3].toLong());
                l.held = f[4].toInt();
            }
        double load[1] = {0};
        getloadavg(load, 1);
        for (int w = 0; w < 2; ++w) {
            Line &l = lines[w];
            std::sort(l.wall.begin(), l.wall.end());
            std::sort(l.cpu.begin(), l.cpu.end());
            std::printf("%-8s %-4s %-8s %d rows: wall min %8.1f median %8.1f ms, CPU min %8.1f median %8.1f ms; "
                        "peak memory %6.1f MB after open, %6.1f MB after export; rows the list held after: %d (load %.1f)\n",
                        engine, format, ways[w], StreamRows, l.wall.front(), l.wall[l.wall.size() / 2], l.cpu.front(),
                        l.cpu[l.cpu.size() / 2], l.rssOpen / 1024.0, l.rssPeak / 1024.0, l.held, load[0]);
        }
    }
    con.execute(QStringLiteral("drop table if exists bench_stream"));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 5 && std::strcmp(argv[1], "--stream-child") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return streamChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
    }
    if (qEnvironmentVariableIntValue("TAVREL_BENCH_STREAM") == 1) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        QTemporaryDir dir;
        db::Connection lite;
        db::ConnectionSettings ls;
        ls.dialect = db::Dialect::SQLite;
        ls.database = dir.filePath(QStringLiteral("stream.db"));
        if (!lite.open(ls)) {
            std::fprintf(stderr, "sqlite: %s\n", qPrintable(lite.lastError()));
            return 1;
        }
        const QString self = QCoreApplication::applicationFilePath();
        streamRun("sqlite", lite, ls.database, self);
        if (!qEnvironmentVariableIsEmpty("TAVREL_TEST_PGPORT")) {
            db::Connection pg;
            if (!pg.open(pgSettings())) {
                std::fprintf(stderr, "postgres: %s\n", qPrintable(pg.lastError()));
                return 1;
            }
            streamRun("postgres", pg, QStringLiteral("postgres"), self);
        }
        return 0;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    sys::useProgramHeapSettings(); // as the programs run
    QApplication app(argc, argv);
    QTemporaryDir dir;
    db::Connection lite;
    db::ConnectionSettings ls;
    ls.dialect = db::Dialect::SQLite;
    ls.database = dir.filePath(QStringLiteral("bench.db"));
    if (!lite.open(ls)) {
        std::fprintf(stderr, "sqlite: %s\n", qPrintable(lite.lastError()));
        return 1;
    }
    Raw rawLite;
    sqlite3_open(QFile::encodeName(ls.database).constData(), &rawLite.lite);
    run("sqlite", lite, dir.path(), rawLite);
    sqlite3_close(rawLite.lite);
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
        Raw rawPg;
        const QByteArray info = QStringLiteral("host=%1 port=%2 user=%3 dbname=%4")
                                    .arg(ps.host).arg(ps.port).arg(ps.user, ps.database).toUtf8();
        rawPg.pg = PQconnectdb(info.constData());
        run("postgres", pg, dir.path(), rawPg);
        PQfinish(rawPg.pg);
        pg.execute(QStringLiteral("drop table if exists bench_list"));
    }
    return csvDiffers ? 1 : 0;
}
