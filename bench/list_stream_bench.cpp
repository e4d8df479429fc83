// The document list's first page over many bills, on SQLite and (when TAVREL_TEST_PGPORT names a
// server) PostgreSQL: the list window (the bill register on the document-list base, newest
// first) made, shown and painted, against a floor that reads the first 60 rows of the same table
// in the same order with the engine's C library (rows reserved, values copied once) and paints
// them in a plain QTableView. Runs interleaved; prints min and median of each and the ratio of
// the mins. TAVREL_BENCH_BILLS lists the bill counts (default "500000,2000000"); the rows are
// added to reach each count in turn. TAVREL_BENCH_RUNS: runs of each (default 9).
// Then title clicks (amount, customer, date, number; going down and going up) and filters (the
// filter text) on the list while its rows still come, to the new first page painted: the server
// reading the list again in that order or filtered against the list reading every row and
// sorting or filtering them itself (its threshold set to 0; TAVREL_BENCH_MEMORY=0 leaves that
// side out; TAVREL_BENCH_STREAMING=0 leaves these clicks out).
// Then the held list (TAVREL_BENCH_HELD=0 leaves it out): the list opened once with every bill
// read, as the user has it after scrolling through, and the same clicks and filters on it, each
// timed until the list is whole again (every row in its place, the count right, nothing still
// coming) and painted, against its floor: the same columns held by a C++ program as plain rows
// (texts in one block), the rows shown put in order by the list's own sort (going down: the order
// going up turned round, as the list does) or picked by the same condition, and painted in a
// plain QTableView. Interleaved, wall and processor time, min / median and their ratios, with the
// load average; the first round of each (the first click of its kind) is timed apart and checked
// row by row against the floor's order and count, and the bench fails when they differ (or when
// the list did not hold every bill). The floor of a sort runs the list's own algorithm
// (platform/data/SortKeys.h) on the plain rows. Last, the bytes a held bill costs after them all.
// TAVREL_BENCH_ONLY=<text> runs only the clicks and filters whose name holds it. The bills
// repeat 100 amounts and 2,000 customers (5,000 and 250 bills of every 500,000 share one): a
// sort index that did not give the order of the bills of one value, either way, would have the
// server sort them all before the first page.
#include "bench_postgres.h"
#include "core/BillListFrm.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/data/SortKeys.h"
#include "platform/system/ProgramFolder.h"
#include "platform/widgets/DataGrid.h"
#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <numeric>
#include <cstdio>
#include <ctime>
#include <functional>
#include <libpq-fe.h>
#include <malloc.h>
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

double cpuMs();
struct Timed
{
    double wall = 0, cpu = 0;
};

template <class Read>
Timed floorRun(Read read)
{
    QElapsedTimer t;
    t.start();
    const double c0 = cpuMs();
    const Page page = read();
    PageModel model(page);
    QTableView view;
    view.resize(900, 580);
    view.setModel(&model);
    view.show();
    view.repaint();
    return {t.nsecsElapsed() / 1e6, cpuMs() - c0};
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

Timed ourRun(int *rowsShown)
{
    QElapsedTimer t;
    t.start();
    const double c0 = cpuMs();
    auto *w = new TBillListFrm(listConfig());
    w->show();
    w->repaint();
    const Timed r{t.nsecsElapsed() / 1e6, cpuMs() - c0};
    *rowsShown = w->AllDbs->recordCount();
    delete w; // closing stops the rows still coming
    return r;
}

double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

size_t heapInUse()
{
    const struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
}

double loadAverage()
{
    double l[1] = {0};
    return getloadavg(l, 1) == 1 ? l[0] : -1;
}

// The list opened and painted, then reshaped (a title clicked, a filter set) while its rows still
// come: the time to the new first page painted. server: as the list does (the server sorts and
// filters while rows still come); else the list reads every row first and sorts or filters them
// itself.
enum class Mode { Server, Memory };

// Set when a held list did not hold every bill, or its rows were not the floor's: the bench fails.
bool heldWrong = false;

template <class Act>
Timed shapeRun(Mode mode, Act act, int *rowsRead)
{
    auto *w = new TBillListFrm(listConfig());
    if (mode == Mode::Memory)
        w->AllDbs->setServerShapeRows(0);
    w->show();
    w->repaint();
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

double minOf(const std::vector<double> &v)
{
    return *std::min_element(v.begin(), v.end());
}

// ---- the held list's floor: the register's columns as plain rows, texts in one block ----
struct PlainText
{
    quint32 at = 0, len = 0;
    bool null = true;
};

struct PlainRow
{
    PlainText number, customer, state, person;
    qint64 made = 0; // wall-clock ms since day 0, as the list keeps a date
    double amount = 0;
    bool madeNull = true, amountNull = true;
};

struct PlainRows
{
    std::vector<PlainRow> rows;
    std::u16string texts;
    PlainText add(const char *p, int n, bool null)
    {
        PlainText t;
        if (null)
            return t;
        const QString s = QString::fromUtf8(p, n);
        t = {quint32(texts.size()), quint32(s.size()), false};
        texts.append(reinterpret_cast<const char16_t *>(s.utf16()), size_t(s.size()));
        return t;
    }
    QStringView view(const PlainText &t) const { return QStringView(texts.data() + t.at, qsizetype(t.len)); }
};

const char *const HeldSql = "select YWD, fstrCustomerName, fstr5, fstrMakePerson, fdatMakeDate, fdblBillMoney "
                            "from OperationMaster order by YWD desc";

qint64 wallOf(const char *p, int n)
{
    auto num = [p](int at, int len) {
        int v = 0;
        std::from_chars(p + at, p + at + len, v);
        return v;
    };
    const qint64 day = QDate(num(0, 4), num(5, 2), num(8, 2)).toJulianDay();
    const qint64 ms = n >= 19 ? ((num(11, 2) * 60LL + num(14, 2)) * 60 + num(17, 2)) * 1000 : 0;
    return day * 86400000LL + ms;
}

// One value of the row read by the engine's library: its bytes, or null.
template <class Cell>
void fillPlain(PlainRows &out, Cell cell)
{
    PlainRow &r = out.rows.emplace_back();
    PlainText *texts[] = {&r.number, &r.customer, &r.state, &r.person};
    for (int k = 0; k < 4; ++k) {
        const auto [p, n] = cell(k);
        *texts[k] = out.add(p, n, p == nullptr);
    }
    if (const auto [p, n] = cell(4); p) {
        r.made = wallOf(p, n);
        r.madeNull = false;
    }
    if (const auto [p, n] = cell(5); p) {
        std::from_chars(p, p + n, r.amount);
        r.amountNull = false;
    }
}

PlainRows plainSqlite(sqlite3 *h)
{
    PlainRows out;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h, HeldSql, -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        fillPlain(out, [st](int k) {
            const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, k));
            return std::pair<const char *, int>(p, sqlite3_column_bytes(st, k));
        });
    sqlite3_finalize(st);
    return out;
}

PlainRows plainPg(PGconn *c)
{
    PlainRows out;
    PGresult *r = PQexec(c, HeldSql);
    const int n = PQntuples(r);
    out.rows.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        fillPlain(out, [r, i](int k) {
            return PQgetisnull(r, i, k) ? std::pair<const char *, int>(nullptr, 0)
                                        : std::pair<const char *, int>(PQgetvalue(r, i, k), PQgetlength(r, i, k));
        });
    PQclear(r);
    return out;
}

// The rows shown, by their places in the plain rows, painted in a plain table view.
class PlainModel : public QAbstractTableModel
{
public:
    explicit PlainModel(const PlainRows &rows) : m_rows(rows) {}
    std::vector<int> shown;
    int rowCount(const QModelIndex & = {}) const override { return int(shown.size()); }
    int columnCount(const QModelIndex & = {}) const override { return 6; }
    QVariant data(const QModelIndex &i, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const PlainRow &r = m_rows.rows[size_t(shown[size_t(i.row())])];
        switch (i.column()) {
        case 0: return m_rows.view(r.number).toString();
        case 1: return m_rows.view(r.customer).toString();
        case 2: return r.madeNull ? QVariant() : QVariant(QDate::fromJulianDay(r.made / 86400000LL));
        case 3: return r.amountNull ? QVariant() : QVariant(r.amount);
        case 4: return m_rows.view(r.state).toString();
        default: return m_rows.view(r.person).toString();
        }
    }
    void reordered()
    {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }
    void reset(std::vector<int> rows)
    {
        beginResetModel();
        shown = std::move(rows);
        endResetModel();
    }

private:
    const PlainRows &m_rows;
};

// What a held click or filter does, on the list and on the floor.
struct HeldShape
{
    const char *what;
    std::function<void(TBillListFrm *)> act;
    // The floor: the rows shown, from every row in the statement's order.
    std::function<std::vector<int>(const PlainRows &)> floor;
    bool filter = false;
};

// The floor of a sort: the same algorithm the list runs (platform/data/SortKeys.h), on plain rows
// in scratch room taken for the sort and given back, as the list takes it: each row's key gathered
// once beside its place, a radix sort of numbers' and dates' keys, the text order for texts (NULLs
// first going up; going down, the order going up turned round, as the list does).
std::vector<int> numbersPlain(const PlainRows &p, bool descending, const std::function<double(const PlainRow &, bool *)> &keyOf)
{
    struct Key
    {
        quint64 key;
        int row;
    };
    const size_t n = p.rows.size();
    db::SortScratch<Key> keys(n), spare(n);
    quint64 differ = 0, first = 0;
    for (size_t i = 0; i < n; ++i) {
        bool null = false;
        const double d = keyOf(p.rows[i], &null);
        const quint64 key = db::numberSortKey(d, null, false);
        if (i == 0)
            first = key;
        differ |= key ^ first;
        keys[i] = {key, int(i)};
    }
    db::radixSort(keys.data(), spare.data(), n, differ);
    std::vector<int> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = keys[i].row;
    if (descending)
        std::reverse(v.begin(), v.end());
    return v;
}

std::vector<int> textsPlain(const PlainRows &p, bool descending, PlainText PlainRow::*m)
{
    const size_t n = p.rows.size();
    db::SortScratch<const char16_t *> texts(n);
    db::SortScratch<quint32> lens(n);
    db::SortScratch<int> rowOf(n), order(n);
    std::vector<int> v;
    v.reserve(n);
    size_t k = 0;
    for (size_t i = 0; i < n; ++i) {
        const PlainText &t = p.rows[i].*m;
        if (t.null) {
            v.push_back(int(i));
            continue;
        }
        const QStringView view = p.view(t);
        texts[k] = view.utf16();
        lens[k] = quint32(view.size());
        rowOf[k] = int(i);
        ++k;
    }
    db::orderTexts(texts.data(), lens.data(), k, false, order.data());
    for (size_t i = 0; i < k; ++i)
        v.push_back(rowOf[size_t(order[i])]);
    if (descending)
        std::reverse(v.begin(), v.end());
    return v;
}

std::vector<HeldShape> heldShapes()
{
    auto amount = [](bool desc) {
        return [desc](const PlainRows &p) {
            return numbersPlain(p, desc, [](const PlainRow &r, bool *null) { *null = r.amountNull; return r.amount; });
        };
    };
    auto made = [](bool desc) {
        return [desc](const PlainRows &p) {
            return numbersPlain(p, desc, [](const PlainRow &r, bool *null) { *null = r.madeNull; return double(r.made); });
        };
    };
    auto text = [](bool desc, PlainText PlainRow::*m) {
        return [desc, m](const PlainRows &p) { return textsPlain(p, desc, m); };
    };
    auto picked = [](auto keep) {
        return [keep](const PlainRows &p) {
            std::vector<int> v;
            for (size_t i = 0; i < p.rows.size(); ++i)
                if (keep(p, p.rows[i]))
                    v.push_back(int(i));
            return v;
        };
    };
    const QString customer7 = QStringLiteral("基准客户7");
    const QString customer1 = QStringLiteral("基准客户1");
    return {
        {"sort amount desc", titleClick(QStringLiteral("fdblBillMoney"), true), amount(true)},
        {"sort amount asc", titleClick(QStringLiteral("fdblBillMoney"), false), amount(false)},
        {"sort customer desc", titleClick(QStringLiteral("fstrCustomerName"), true), text(true, &PlainRow::customer)},
        {"sort customer asc", titleClick(QStringLiteral("fstrCustomerName"), false), text(false, &PlainRow::customer)},
        {"sort made desc", titleClick(QStringLiteral("fdatMakeDate"), true), made(true)},
        {"sort made asc", titleClick(QStringLiteral("fdatMakeDate"), false), made(false)},
        {"sort number desc", titleClick(QStringLiteral("YWD"), true), text(true, &PlainRow::number)},
        {"sort number asc", titleClick(QStringLiteral("YWD"), false), text(false, &PlainRow::number)},
        {"filter customer", filterBy(QStringLiteral("fstrCustomerName = '基准客户7'")),
         picked([customer7](const PlainRows &p, const PlainRow &r) { return !r.customer.null && p.view(r.customer) == customer7; }),
         true},
        {"filter amount+like", filterBy(QStringLiteral("fdblBillMoney >= 1225 and fstrCustomerName like '基准客户1%'")),
         picked([customer1](const PlainRows &p, const PlainRow &r) {
             return !r.amountNull && r.amount >= 1225 && p.view(r.customer).startsWith(customer1, Qt::CaseInsensitive);
         }),
         true},
    };
}

// Whether the list shows the floor's rows in the floor's order (by bill number, unique).
bool sameRows(TBillListFrm *w, const PlainRows &p, const std::vector<int> &shown)
{
    db::Query *q = w->AllDbs;
    if (q->isFetching() || q->recordCount() != int(shown.size()))
        return false;
    const int number = q->fieldIndex(QStringLiteral("YWD"));
    for (size_t i = 0; i < shown.size(); ++i) {
        const db::RowValues::Cell *c = q->cellAt(int(i), number);
        if (!c || c->type != db::RowValues::Text
            || QStringView(c->text, qsizetype(c->len)) != p.view(p.rows[size_t(shown[i])].number))
            return false;
    }
    return true;
}

// The held list: opened once, every bill read; each click or filter timed until the list is
// whole again and painted, interleaved with its floor.
void heldClicks(const char *engine, int bills, const PlainRows &plain, const std::vector<HeldShape> &shapes, int runs)
{
    db::DataSet::waitForReleasedRows();
    const size_t heapBefore = heapInUse();
    auto *w = new TBillListFrm(listConfig());
    w->show();
    w->AllDbs->fetchAll();
    QCoreApplication::processEvents();
    w->repaint();
    std::printf("%-8s %9d bills held: %.0f bytes a bill (the heap's growth from before the window to every row read)\n",
                engine, bills, double(heapInUse() - heapBefore) / bills);
    if (w->AllDbs->isFetching() || w->AllDbs->recordCount() != bills || int(plain.rows.size()) != bills) {
        std::fprintf(stderr, "held list: %d rows held (floor %zu), not the %d bills\n", w->AllDbs->recordCount(),
                     plain.rows.size(), bills);
        heldWrong = true;
        delete w;
        return;
    }
    PlainModel model(plain);
    model.shown.resize(plain.rows.size());
    std::iota(model.shown.begin(), model.shown.end(), 0);
    QTableView view;
    view.resize(900, 580);
    view.setModel(&model);
    view.show();
    view.repaint();
    const QString only = qEnvironmentVariable("TAVREL_BENCH_ONLY");
    for (const HeldShape &shape : shapes) {
        if (!QString::fromLatin1(shape.what).contains(only))
            continue;
        std::vector<double> lw, lc, fw, fc;
        std::vector<double> loads;
        Timed firstList{0, 0}, firstFloor{0, 0};
        int shownRows = 0;
        // The first round is the first click of its kind in the program's life (nothing kept from
        // another kind's either): timed apart, and checked row by row; the others count as warm.
        for (int i = 0; i <= runs; ++i) {
            // Both start from the rows as read, in the statement's order.
            w->AllDbs->setFiltered(false);
            w->AllDbs->setSort(QString());
            model.reset([&] {
                std::vector<int> v(plain.rows.size());
                std::iota(v.begin(), v.end(), 0);
                return v;
            }());
            QCoreApplication::processEvents();
            w->repaint();
            view.repaint();
            loads.push_back(loadAverage());

            QElapsedTimer t;
            t.start();
            double c0 = cpuMs();
            std::vector<int> shown = shape.floor(plain);
            if (shape.filter) {
                model.reset(std::move(shown));
            } else {
                model.shown = std::move(shown);
                model.reordered();
            }
            view.repaint();
            const Timed f{t.nsecsElapsed() / 1e6, cpuMs() - c0};

            t.restart();
            c0 = cpuMs();
            shape.act(w);
            // Whole again: nothing still coming (a list read again comes back in slices).
            while (w->AllDbs->isFetching())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            w->repaint();
            const Timed l{t.nsecsElapsed() / 1e6, cpuMs() - c0};
            if (i == 0) {
                firstList = l;
                firstFloor = f;
                shownRows = w->AllDbs->recordCount();
                if (!sameRows(w, plain, model.shown)) {
                    std::fprintf(stderr, "held list, %s: %d rows not as the floor's %zu\n", shape.what,
                                 w->AllDbs->recordCount(), model.shown.size());
                    heldWrong = true;
                }
                continue;
            }
            lw.push_back(l.wall);
            lc.push_back(l.cpu);
            fw.push_back(f.wall);
            fc.push_back(f.cpu);
        }
        std::printf("%-8s %9d bills held  %-19s first click  list: cpu %7.1f ms, wall %7.1f ms  floor: cpu %7.1f ms, "
                    "wall %7.1f ms  ratio cpu %.2f, wall %.2f\n",
                    engine, bills, shape.what, firstList.cpu, firstList.wall, firstFloor.cpu, firstFloor.wall,
                    firstList.cpu / std::max(firstFloor.cpu, 0.001), firstList.wall / std::max(firstFloor.wall, 0.001));
        std::printf("%-8s %9d bills held  %-19s warm         list: cpu %7.1f / %7.1f ms, wall %7.1f / %7.1f ms  "
                    "floor: cpu %7.1f / %7.1f ms, wall %7.1f / %7.1f ms  ratio cpu %.2f / %.2f, wall %.2f / %.2f  "
                    "(%d rows; min / median of %d; load %.1f-%.1f)\n",
                    engine, bills, shape.what, minOf(lc), median(lc), minOf(lw), median(lw), minOf(fc), median(fc), minOf(fw),
                    median(fw), minOf(lc) / minOf(fc), median(lc) / median(fc), minOf(lw) / minOf(fw), median(lw) / median(fw),
                    shownRows, runs, minOf(loads), *std::max_element(loads.begin(), loads.end()));
        std::fflush(stdout);
    }
    // What a held bill costs once a person has clicked every kind of title: the heap's growth
    // from before the window, the list's sorts having given back their scratch room.
    std::printf("%-8s %9d bills held: %.0f bytes a bill after the clicks and filters\n", engine, bills,
                double(heapInUse() - heapBefore) / bills);
    std::fflush(stdout);
    delete w;
}

template <class Read, class ReadPlain>
void compare(const char *engine, int bills, Read read, ReadPlain readPlain)
{
    const int runs = bench::envCount("TAVREL_BENCH_RUNS", 9, 1);
    std::vector<double> fw, fc, ow, oc, loads;
    int shown = 0;
    ourRun(&shown); // warm: fonts, styles, the second session
    floorRun(read);
    for (int i = 0; i < runs; ++i) {
        const Timed f = floorRun(read);
        const Timed o = ourRun(&shown);
        fw.push_back(f.wall);
        fc.push_back(f.cpu);
        ow.push_back(o.wall);
        oc.push_back(o.cpu);
        loads.push_back(loadAverage());
    }
    std::printf("%-8s %9d bills  first page painted  list: cpu %7.2f / %7.2f ms, wall %7.2f / %7.2f ms  "
                "floor: cpu %7.2f / %7.2f ms, wall %7.2f / %7.2f ms  ratio cpu %.2f / %.2f, wall %.2f / %.2f  "
                "(%d rows read; min / median of %d; load %.1f-%.1f)\n",
                engine, bills, minOf(oc), median(oc), minOf(ow), median(ow), minOf(fc), median(fc), minOf(fw), median(fw),
                minOf(oc) / minOf(fc), median(oc) / median(fc), minOf(ow) / minOf(fw), median(ow) / median(fw), shown, runs,
                minOf(loads), *std::max_element(loads.begin(), loads.end()));
    std::fflush(stdout);
    if (bench::envCount("TAVREL_BENCH_HELD", 1) != 0) {
        const PlainRows plain = readPlain();
        heldClicks(engine, bills, plain, heldShapes(), runs);
    }
    if (bench::envCount("TAVREL_BENCH_STREAMING", 1) == 0)
        return;
    const bool withMemory = bench::envCount("TAVREL_BENCH_MEMORY", 1) != 0;
    const QString only = qEnvironmentVariable("TAVREL_BENCH_ONLY");
    for (const HeldShape &shape : heldShapes()) {
        if (!QString::fromLatin1(shape.what).contains(only))
            continue;
        std::vector<double> sw, sc, mw, mc;
        int serverRows = 0, memoryRows = 0;
        shapeRun(Mode::Server, shape.act, &serverRows);
        for (int i = 0; i < runs; ++i) {
            const Timed a = shapeRun(Mode::Server, shape.act, &serverRows);
            sw.push_back(a.wall);
            sc.push_back(a.cpu);
            if (!withMemory)
                continue;
            const Timed b = shapeRun(Mode::Memory, shape.act, &memoryRows);
            mw.push_back(b.wall);
            mc.push_back(b.cpu);
        }
        std::printf("%-8s %9d bills  %-19s rows still coming, server: wall %8.2f / %8.2f ms, cpu %7.2f / %7.2f ms (%d rows in)",
                    engine, bills, shape.what, minOf(sw), median(sw), minOf(sc), median(sc), serverRows);
        if (withMemory)
            std::printf("  every row read: wall %8.2f / %8.2f ms, cpu %8.2f / %8.2f ms (%d rows)", minOf(mw), median(mw),
                        minOf(mc), median(mc), memoryRows);
        std::printf("  (min / median, load %.1f)\n", loadAverage());
        std::fflush(stdout);
    }
}

std::vector<int> billCounts()
{
    std::vector<int> out;
    const QString text = qEnvironmentVariable(
        "TAVREL_BENCH_BILLS", bench::smoke() ? QStringLiteral("1000") : QStringLiteral("500000,2000000"));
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
            compare("sqlite", n, [raw] { return readSqlite(raw); }, [raw] { return plainSqlite(raw); });
        }
        sqlite3_close(raw);
    }

    if (!bench::haveTestServer()) {
        bench::reportNoServer();
        return heldWrong ? 1 : 0;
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
            compare("postgres", n, [raw] { return readPg(raw); }, [raw] { return plainPg(raw); });
        }
    }
    PQfinish(raw);
    return heldWrong ? 1 : 0;
}
