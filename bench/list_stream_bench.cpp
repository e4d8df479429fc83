// The document list's first page over many bills, on SQLite and (when TAVREL_TEST_PGPORT names a
// server) PostgreSQL: the list window (the bill register on the document-list base, newest
// first) made, shown and painted, against a floor that reads the first 60 rows of the same table
// in the same order with the engine's C library (rows reserved, values copied once) and paints
// them in a plain QTableView. Runs interleaved; prints min and median of each and the ratio of
// the mins. TAVREL_BENCH_BILLS lists the bill counts (default "100000,2000000"); the rows are
// added to reach each count in turn. TAVREL_BENCH_RUNS: runs of each (default 9).
// Then title clicks (amount, customer, date, number; going down and going up) and filters (the
// filter text) on the list while its rows still come, to the new first page painted: the server
// reading the list again in that order or filtered against the list reading every row and
// sorting or filtering them itself (its threshold set to 0; TAVREL_BENCH_MEMORY=0 leaves that
// side out), and the list holding every row already (a title click on a list the user has
// scrolled through; TAVREL_BENCH_HELD=0 leaves it out): as the list does it (past its threshold
// the server reads the rows again in the new order) and sorted or filtered over the rows held
// (the threshold out of the way), interleaved, wall and processor time; the held runs check
// that the list holds every bill before the click and fail when it does not.
// TAVREL_BENCH_ONLY=<text> runs only the clicks and filters whose name holds it. The bills repeat 100 amounts and 2,000
// customers (5,000 and 250 bills of every 500,000 share one): a sort index that did not give the
// order of the bills of one value, either way, would have the server sort them all before the
// first page.
#include "bench_postgres.h"
#include "core/BillListFrm.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/system/ProgramFolder.h"
#include "platform/widgets/DataGrid.h"
#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {
constexpr int PageRows = 60;
const char *const FirstPageSql = "select * from OperationMaster order by YWD desc limit 60";

// Adds bills numbered from+1 .. to.
void addBills(db::Connection &con, int from, int to)
{
    const QVariantMap p{{QStringLiteral("a"), from + 1}, {QStringLiteral("b"), to}};
    if (con.dialect() == db::Dialect::PostgreSQL) {
        con.execute(QStringLiteral(
                        "insert into OperationMaster (YWD, fstr5, fbitIsCheck, fbitPrint, fbitbillzf, fstrCustomerID, "
                        "  fstrCustomerName, fstr3, fdatMakeDate, fstrMakePerson, fdblBillMoney) "
                        "select 'Y' || lpad(g::text, 9, '0'), '已审核', 1, 0, 0, 'B' || (g % 2000 + 1), "
                        "  '基准客户' || (g % 2000 + 1), '业务' || (g % 20), "
                        "  timestamp '2016-01-01' + g * interval '150 seconds', 'bench', 1130 + g % 100 "
                        "from generate_series(:a::int, :b::int) g"),
                    p);
        con.execute(QStringLiteral("analyze OperationMaster"));
        return;
    }
    con.execute(QStringLiteral(
                    "with recursive s(g) as (select :a union all select g + 1 from s where g < :b) "
                    "insert into OperationMaster (YWD, fstr5, fbitIsCheck, fbitPrint, fbitbillzf, fstrCustomerID, "
                    "  fstrCustomerName, fstr3, fdatMakeDate, fstrMakePerson, fdblBillMoney) "
                    "select 'Y' || substr('000000000' || g, -9), '已审核', -1, 0, 0, 'B' || (g % 2000 + 1), "
                    "  '基准客户' || (g % 2000 + 1), '业务' || (g % 20), "
                    "  datetime('2016-01-01', '+' || (g * 150) || ' seconds'), 'bench', 1130 + g % 100 from s"),
                p);
}

// ---- the floor: the first page read with the C library, painted in a plain table view ----
using Page = std::vector<std::vector<std::string>>;

class PageModel : public QAbstractTableModel
{
public:
    explicit PageModel(const Page &p) : m_p(p) {}
    int rowCount(const QModelIndex & = {}) const override { return int(m_p.size()); }
    int columnCount(const QModelIndex & = {}) const override { return 8; }
    QVariant data(const QModelIndex &i, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const auto &row = m_p[size_t(i.row())];
        return size_t(i.column()) < row.size() ? QString::fromUtf8(row[size_t(i.column())]) : QString();
    }

private:
    const Page &m_p;
};

Page readPg(PGconn *c)
{
    Page page;
    PGresult *r = PQexec(c, FirstPageSql);
    const int n = PQntuples(r), cols = PQnfields(r);
    page.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        std::vector<std::string> row;
        row.reserve(size_t(cols));
        for (int k = 0; k < cols; ++k)
            row.emplace_back(PQgetvalue(r, i, k), size_t(PQgetlength(r, i, k)));
        page.push_back(std::move(row));
    }
    PQclear(r);
    return page;
}

Page readSqlite(sqlite3 *h)
{
    Page page;
    page.reserve(PageRows);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h, FirstPageSql, -1, &st, nullptr);
    const int cols = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<std::string> row;
        row.reserve(size_t(cols));
        for (int k = 0; k < cols; ++k) {
            const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, k));
            row.emplace_back(t ? t : "", size_t(sqlite3_column_bytes(st, k)));
        }
        page.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    return page;
}

template <class Read>
double floorRun(Read read)
{
    QElapsedTimer t;
    t.start();
    const Page page = read();
    PageModel model(page);
    QTableView view;
    view.resize(900, 580);
    view.setModel(&model);
    view.show();
    view.repaint();
    return t.nsecsElapsed() / 1e6;
}

// ---- our path: the list window made, shown, its first page painted ----
BillListConfig listConfig()
{
    return BillListConfig{QStringLiteral("TBench_Bill_ListFrm"),
                          QStringLiteral("销售订单"),
                          QStringLiteral("TMarket_Order_DocuFrm"),
                          QStringLiteral("YWD"),
                          QStringLiteral("OperationMaster"),
                          {{QStringLiteral("fstrCustomerName"), QStringLiteral("客户名称")},
                           {QStringLiteral("fdatMakeDate"), QStringLiteral("制单日期")},
                           {QStringLiteral("fdblBillMoney"), QStringLiteral("金额")},
                           {QStringLiteral("fstr5"), QStringLiteral("状态")},
                           {QStringLiteral("fstrMakePerson"), QStringLiteral("制单人")}}};
}

double ourRun(int *rowsShown)
{
    QElapsedTimer t;
    t.start();
    auto *w = new TBillListFrm(listConfig());
    w->show();
    w->repaint();
    const double ms = t.nsecsElapsed() / 1e6;
    *rowsShown = w->AllDbs->recordCount();
    delete w; // closing stops the rows still coming
    return ms;
}

double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct Timed
{
    double wall = 0, cpu = 0;
};

// The list opened and painted, then reshaped (a title clicked, a filter set): the time to the
// new first page painted. server: as the list does (the server sorts and filters while rows
// still come); else the list reads every row first and sorts or filters them itself.
// held: the list as the user has it once every row came in (as it shapes them by default);
// heldHere: the same list sorting or filtering the rows it holds whatever their count.
enum class Mode { Server, Memory, Held, HeldHere };

// Set when a held run's list did not hold every bill before its click: the bench then fails.
bool heldShort = false;

template <class Act>
Timed shapeRun(Mode mode, Act act, int *rowsRead, int bills = 0)
{
    auto *w = new TBillListFrm(listConfig());
    if (mode == Mode::Memory)
        w->AllDbs->setServerShapeRows(0);
    w->show();
    w->repaint();
    if (mode == Mode::Held || mode == Mode::HeldHere) {
        w->AllDbs->fetchAll();
        QCoreApplication::processEvents();
        w->repaint();
        if (mode == Mode::HeldHere)
            w->AllDbs->setServerShapeRows(0);
        if (w->AllDbs->isFetching() || w->AllDbs->recordCount() != bills) {
            std::fprintf(stderr, "held list: %d rows held before the click, not the %d bills\n",
                         w->AllDbs->recordCount(), bills);
            heldShort = true;
        }
    }
    QElapsedTimer t;
    t.start();
    const double c0 = cpuMs();
    act(w);
    w->repaint();
    Timed r{t.nsecsElapsed() / 1e6, cpuMs() - c0};
    *rowsRead = w->AllDbs->recordCount();
    delete w;
    return r;
}

// A title click on the column of field (descending: a second click).
auto titleClick(const QString &field, bool descending)
{
    return [field, descending](TBillListFrm *w) {
        widgets::DataGrid *grid = w->DBGridEh4;
        int col = -1;
        for (int i = 0; i < grid->columnCount() && col < 0; ++i)
            if (grid->column(i)->fieldName().compare(field, Qt::CaseInsensitive) == 0)
                col = i;
        if (col < 0) // a field the list shows no column for: sorted as the column's click sorts
            w->AllDbs->setSort(field + (descending ? QStringLiteral(" desc") : QString()));
        else
            grid->sortByColumn(col, descending ? widgets::SortMarker::Descending : widgets::SortMarker::Ascending);
    };
}

auto filterBy(const QString &text)
{
    return [text](TBillListFrm *w) {
        w->AllDbs->setFilter(text);
        w->AllDbs->setFiltered(true);
    };
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <class Read>
void compare(const char *engine, int bills, Read read)
{
    const int runs = bench::envCount("TAVREL_BENCH_RUNS", 9, 1);
    std::vector<double> floor, ours;
    int shown = 0;
    ourRun(&shown); // warm: fonts, styles, the second session
    floorRun(read);
    for (int i = 0; i < runs; ++i) {
        floor.push_back(floorRun(read));
        ours.push_back(ourRun(&shown));
    }
    const double fmin = *std::min_element(floor.begin(), floor.end());
    const double omin = *std::min_element(ours.begin(), ours.end());
    std::printf("%-8s %9d bills  first page painted: list %7.2f ms (median %7.2f, %d rows read)  "
                "floor %6.2f ms (median %6.2f)  ratio %.1fx\n",
                engine, bills, omin, median(ours), shown, fmin, median(floor), omin / fmin);
    std::fflush(stdout);
    struct Shape
    {
        const char *what;
        std::function<void(TBillListFrm *)> act;
    };
    const std::vector<Shape> shapes{
        {"sort amount desc", titleClick(QStringLiteral("fdblBillMoney"), true)},
        {"sort amount asc", titleClick(QStringLiteral("fdblBillMoney"), false)},
        {"sort customer desc", titleClick(QStringLiteral("fstrCustomerName"), true)},
        {"sort customer asc", titleClick(QStringLiteral("fstrCustomerName"), false)},
        {"sort made desc", titleClick(QStringLiteral("fdatMakeDate"), true)},
        {"sort made asc", titleClick(QStringLiteral("fdatMakeDate"), false)},
        {"sort number desc", titleClick(QStringLiteral("YWD"), true)},
        {"sort number asc", titleClick(QStringLiteral("YWD"), false)},
        {"filter customer", filterBy(QStringLiteral("fstrCustomerName = '基准客户7'"))},
        {"filter amount+like", filterBy(QStringLiteral("fdblBillMoney >= 1225 and fstr3 like '业务1%'"))},
    };
    const bool withMemory = bench::envCount("TAVREL_BENCH_MEMORY", 1) != 0;
    const bool withHeld = bench::envCount("TAVREL_BENCH_HELD", 1) != 0;
    const QString only = qEnvironmentVariable("TAVREL_BENCH_ONLY");
    for (const Shape &shape : shapes) {
        if (!QString::fromLatin1(shape.what).contains(only))
            continue;
        std::vector<double> sw, sc, mw, mc, hw, hc, tw, tc;
        int serverRows = 0, memoryRows = 0, heldRows = 0, hereRows = 0;
        shapeRun(Mode::Server, shape.act, &serverRows);
        for (int i = 0; i < runs; ++i) {
            const Timed a = shapeRun(Mode::Server, shape.act, &serverRows);
            sw.push_back(a.wall);
            sc.push_back(a.cpu);
            if (withHeld) {
                const Timed h = shapeRun(Mode::Held, shape.act, &heldRows, bills);
                hw.push_back(h.wall);
                hc.push_back(h.cpu);
                const Timed t = shapeRun(Mode::HeldHere, shape.act, &hereRows, bills);
                tw.push_back(t.wall);
                tc.push_back(t.cpu);
            }
            if (!withMemory)
                continue;
            const Timed b = shapeRun(Mode::Memory, shape.act, &memoryRows);
            mw.push_back(b.wall);
            mc.push_back(b.cpu);
        }
        std::printf("%-8s %9d bills  %-19s server: wall %8.2f / %8.2f ms, cpu %7.2f / %7.2f ms (%d rows in)",
                    engine, bills, shape.what, *std::min_element(sw.begin(), sw.end()), median(sw),
                    *std::min_element(sc.begin(), sc.end()), median(sc), serverRows);
        if (withHeld) {
            std::printf("  %d rows held: wall %8.2f / %8.2f ms, cpu %8.2f / %8.2f ms (%d rows in after)", bills,
                        *std::min_element(hw.begin(), hw.end()), median(hw), *std::min_element(hc.begin(), hc.end()),
                        median(hc), heldRows);
            std::printf("  held, shaped here: wall %8.2f / %8.2f ms, cpu %8.2f / %8.2f ms (%d rows)",
                        *std::min_element(tw.begin(), tw.end()), median(tw), *std::min_element(tc.begin(), tc.end()),
                        median(tc), hereRows);
        }
        if (withMemory)
            std::printf("  every row read: wall %8.2f / %8.2f ms, cpu %8.2f / %8.2f ms (%d rows)",
                        *std::min_element(mw.begin(), mw.end()), median(mw), *std::min_element(mc.begin(), mc.end()),
                        median(mc), memoryRows);
        std::printf("  (min / median)\n");
        std::fflush(stdout);
    }
}

std::vector<int> billCounts()
{
    std::vector<int> out;
    const QString text = qEnvironmentVariable(
        "TAVREL_BENCH_BILLS", bench::smoke() ? QStringLiteral("1000") : QStringLiteral("100000,2000000"));
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts))
        out.push_back(part.trimmed().toInt());
    std::sort(out.begin(), out.end());
    return out;
}

struct Setup
{
    explicit Setup(db::Connection &con)
    {
        SetEdition(con.dialect() == db::Dialect::SQLite ? Edition::Simple : Edition::Full);
        SetCommonConnection(&con);
        LoginUserId = QStringLiteral("1");
    }
    ~Setup() { SetCommonConnection(nullptr); }
};
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    sys::setProgramFolder(dir.path()); // the list's layout file goes there
    const std::vector<int> counts = billCounts();

    {
        db::Connection lite;
        db::ConnectionSettings ls;
        ls.dialect = db::Dialect::SQLite;
        ls.database = dir.filePath(QStringLiteral("bench.db"));
        if (!lite.open(ls)) {
            std::fprintf(stderr, "sqlite: %s\n", qPrintable(lite.lastError()));
            return 1;
        }
        schema::migrate(lite);
        sqlite3 *raw = nullptr;
        sqlite3_open_v2(qPrintable(ls.database), &raw, SQLITE_OPEN_READONLY, nullptr);
        Setup setup(lite);
        int have = 0;
        for (int n : counts) {
            QElapsedTimer t;
            t.start();
            addBills(lite, have, n);
            have = n;
            std::printf("sqlite   filled %d bills in %.1f s\n", n, t.nsecsElapsed() / 1e9);
            compare("sqlite", n, [raw] { return readSqlite(raw); });
        }
        sqlite3_close(raw);
    }

    if (!bench::haveTestServer()) {
        bench::reportNoServer();
        return heldShort ? 1 : 0;
    }
    bench::ScratchDatabase pg(QStringLiteral("tavrel_list_stream_bench"));
    if (!pg.ready())
        return 1;
    const db::ConnectionSettings s = pg.connection().settings();
    const QByteArray conninfo = QStringLiteral("host='%1' port=%2 user='%3' dbname='%4'")
                                    .arg(s.host)
                                    .arg(s.port)
                                    .arg(s.user, s.database)
                                    .toUtf8();
    PGconn *raw = PQconnectdb(conninfo.constData());
    if (PQstatus(raw) != CONNECTION_OK) {
        std::fprintf(stderr, "postgres: %s\n", PQerrorMessage(raw));
        return 1;
    }
    {
        Setup setup(pg.connection());
        int have = 0;
        for (int n : counts) {
            QElapsedTimer t;
            t.start();
            addBills(pg.connection(), have, n);
            have = n;
            std::printf("postgres filled %d bills in %.1f s\n", n, t.nsecsElapsed() / 1e9);
            compare("postgres", n, [raw] { return readPg(raw); });
        }
    }
    PQfinish(raw);
    return heldShort ? 1 : 0;
}
