// Cost of the data grid while the current row walks through 100,000 in-memory rows.
//   (a) the dataset alone: open (a second cursor over the rows) and next() to the end;
//   (b) the same with a grid showing the dataset: open, show the grid, next() to the end, the
//       grid following the current row (it catches up at the next turn of the event loop);
//   (c) as (b), but the grid made to follow every single row at once (syncCurrentRow);
//   (d) building: the rows set on the shown grid and painted with its footer sum, against the rows
//       set on a shown plain QTableView over a minimal model (cells read from the same dataset),
//       over 100,000 and over 1,000,000 rows, the two taking turns;
//   (e) one cell written through the grid's model, posted, the footer sum read and the grid
//       painted again, against the same edit and post on the dataset with no grid;
//   (f) a title click that sorts the rows, painted, against a plain QTableView whose model sorts
//       the column's typed keys (doubles or QStrings, stable, as row numbers) and repaints, the two
//       taking turns; by a column of numbers and by one of texts.
// Offscreen; (d) and (f) print the best and the median of their runs, the others the best of five
// (the edit: best of 200 edits). TAVREL_BENCH_GRID names the parts to run ("df": (d) and (f); "a"
// stands for (a) to (c)); TAVREL_BENCH_RUNS sets the number of runs of (d) and (f), for a profile;
// TAVREL_BENCH_SORT picks the sorts of (f) ("n" numbers, "t" texts); TAVREL_BENCH_PAINTS counts
// the paints of each widget during (f). (f) also times each side until its first paint after the
// sort and until the last paint the sort brought (every turn of the event loop that painted), and
// splits the quickest click into the sort, the event loop's turn and the forced paint.
#include "bench_scale.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridFooter.h"
#include "platform/widgets/GridView.h"
#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <type_traits>
#include <vector>
#include <functional>
#include <map>
#include <numeric>

namespace {

const int Rows = bench::scale(100000, 2000);
const int Runs = bench::scale(5, 1);

void fill(db::DataSet &ds, int rows = Rows)
{
    ds.addField(QStringLiteral("code"), QMetaType::QString);
    ds.addField(QStringLiteral("name"), QMetaType::QString);
    ds.addField(QStringLiteral("qty"), QMetaType::Double);
    ds.addField(QStringLiteral("price"), QMetaType::Double);
    ds.addField(QStringLiteral("amount"), QMetaType::Double);
    ds.open();
    ds.disableControls();
    for (int i = 0; i < rows; ++i) {
        const double qty = (i % 50) + 1, price = 1.5 + (i % 7);
        ds.appendRecord({QStringLiteral("C%1").arg(i + 1, 6, 10, QLatin1Char('0')), QStringLiteral("纸张%1").arg(i),
                         qty, price, qty * price});
    }
    ds.enableControls();
}

double bestMs(const std::function<void()> &run, int runs = Runs)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

struct Timing
{
    double min, median;
};

// Runs of two contenders taking turns, best and median of each (ms). settle runs untimed after
// each run: what one contender left for the event loop is not timed as the other's.
std::pair<Timing, Timing> bothOf(int runs, const std::function<void()> &a, const std::function<void()> &b,
                                 const std::function<void()> &settle = {})
{
    std::vector<double> x, y;
    for (int i = 0; i < runs; ++i) {
        for (auto [f, out] : {std::pair{&a, &x}, std::pair{&b, &y}}) {
            QElapsedTimer t;
            t.start();
            (*f)();
            out->push_back(t.nsecsElapsed() / 1e6);
            if (settle)
                settle();
        }
    }
    auto summary = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return Timing{v.front(), v[v.size() / 2]};
    };
    return {summary(x), summary(y)};
}

// A plain model over typed keys that sorts them itself, as a hand-written view would.
template <class K>
class SortingModel : public QAbstractTableModel
{
public:
    explicit SortingModel(std::vector<K> keys) : m_keys(std::move(keys)), m_order(m_keys.size())
    {
        std::iota(m_order.begin(), m_order.end(), 0);
    }
    int rowCount(const QModelIndex & = {}) const override { return int(m_order.size()); }
    int columnCount(const QModelIndex & = {}) const override { return 5; }
    QVariant data(const QModelIndex &i, int role) const override
    {
        if (role != Qt::DisplayRole)
            return QVariant();
        const K &k = m_keys[size_t(m_order[size_t(i.row())])];
        if constexpr (std::is_same_v<K, double>)
            return QString::number(k, 'g', 15);
        else
            return k;
    }
    void sort(int, Qt::SortOrder order) override
    {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
            return order == Qt::DescendingOrder ? m_keys[size_t(b)] < m_keys[size_t(a)] : m_keys[size_t(a)] < m_keys[size_t(b)];
        });
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

private:
    std::vector<K> m_keys;
    std::vector<int> m_order;
};

// The least a table view needs: a row count, a column count and display texts.
class PlainModel : public QAbstractTableModel
{
public:
    explicit PlainModel(const db::DataSet &ds) : m_ds(ds) {}
    int rowCount(const QModelIndex & = {}) const override { return m_ds.recordCount(); }
    int columnCount(const QModelIndex & = {}) const override { return m_ds.fieldCount(); }
    QVariant data(const QModelIndex &i, int role) const override
    {
        return role == Qt::DisplayRole ? m_ds.valueAt(i.row(), i.column()).toString() : QVariant();
    }

private:
    const db::DataSet &m_ds;
};

void walk(db::DataSet &ds, const std::function<void()> &perRow = {})
{
    ds.first();
    while (ds.next())
        if (perRow)
            perRow();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    db::DataSet rows;
    QElapsedTimer fillTimer;
    fillTimer.start();
    fill(rows);
    std::printf("fill %d rows: %.1f ms\n", Rows, fillTimer.nsecsElapsed() / 1e6);

    QWidget window;
    window.resize(900, 600);
    auto *lay = new QVBoxLayout(&window);
    auto *grid = new widgets::DataGrid(&window);
    lay->addWidget(grid);
    for (const char *f : {"code", "name", "qty", "price", "amount"})
        grid->addColumn(QLatin1String(f), QLatin1String(f), 90);
    grid->column(4)->setFooterKind(widgets::FooterKind::Sum);
    grid->setFooterVisible(true);
    window.show();
    QCoreApplication::processEvents();

    const QString only = qEnvironmentVariable("TAVREL_BENCH_GRID");
    auto runs = [&only](char part) { return only.isEmpty() || only.contains(QLatin1Char(part)); };
    if (runs('a')) {
        const double alone = bestMs([&] {
            db::DataSet cursor;
            cursor.cloneCursor(&rows);
            walk(cursor);
            if (cursor.currentRow() != Rows - 1)
                std::abort();
        });

        double openMs = 0, scrollMs = 0, walkMs = 0;
        const double withGrid = bestMs([&] {
            db::DataSet cursor;
            QElapsedTimer t;
            t.start();
            cursor.cloneCursor(&rows);
            grid->setDataSet(&cursor);
            QCoreApplication::processEvents(); // first paint, footer sum
            const double open = t.nsecsElapsed() / 1e6;
            t.restart();
            walk(cursor);
            const double walked = t.nsecsElapsed() / 1e6;
            QCoreApplication::processEvents(); // the grid catches up and paints the last rows
            const double scroll = t.nsecsElapsed() / 1e6;
            if (grid->view()->currentIndex().row() != Rows - 1)
                std::abort();
            if (openMs == 0 || open + scroll < openMs + scrollMs) {
                openMs = open;
                scrollMs = scroll;
                walkMs = walked;
            }
            grid->setDataSet(nullptr);
        });

        const double everyRow = bestMs([&] {
            db::DataSet cursor;
            cursor.cloneCursor(&rows);
            grid->setDataSet(&cursor);
            QCoreApplication::processEvents();
            walk(cursor, [&] { grid->syncCurrentRow(); });
            QCoreApplication::processEvents();
            if (grid->view()->verticalScrollBar()->value() != grid->view()->verticalScrollBar()->maximum())
                std::abort();
            grid->setDataSet(nullptr);
        });

        std::printf("(a) dataset alone, open + next() through %d rows: %.2f ms\n", Rows, alone);
        std::printf("(b) with the grid: %.2f ms (open and first paint %.2f ms, scrolling %.2f ms: the walk %.2f ms,\n"
                    "    the grid catching up and painting the last rows %.2f ms)\n",
                    withGrid, openMs, scrollMs, walkMs, scrollMs - walkMs);
        std::printf("    scrolling alone, ratio to (a): %.2f\n", scrollMs / alone);
        std::printf("    ratio (b)/(a): %.2f\n", withGrid / alone);
        std::printf("(c) grid following every row at once: %.2f ms, %.2f us per row, ratio %.2f\n", everyRow,
                    everyRow * 1000.0 / Rows, everyRow / alone);

    }

    // (d) building, over 100,000 rows and over 1,000,000 (the plain view serves (f) too).
    // The plain view, like the grid, is shown once; each run sets the rows on it and paints.
    QWidget plainWindow;
    plainWindow.resize(900, 600);
    auto *plainLay = new QVBoxLayout(&plainWindow);
    auto *plain = new QTableView(&plainWindow);
    plain->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    plain->verticalHeader()->setDefaultSectionSize(grid->rowHeight());
    plainLay->addWidget(plain);
    db::DataSet million;
    if (runs('d'))
        fill(million, bench::scale(1000000, 5000));
    for (db::DataSet *source : {&rows, &million}) {
        if (!runs('d'))
            break;
        plainWindow.show();
        QCoreApplication::processEvents();
        const int runsWanted = qEnvironmentVariableIntValue("TAVREL_BENCH_RUNS");
        const auto [gridBuild, plainBuild] = bothOf(
            runsWanted > 0 ? runsWanted : bench::scale(source == &million ? 5 : 9, 1),
            [&] {
                db::DataSet cursor;
                cursor.cloneCursor(source);
                grid->setDataSet(&cursor);
                QCoreApplication::processEvents();
                grid->view()->viewport()->repaint();
                grid->footer()->repaint();
                if (grid->footerValue(4).toDouble() <= 0)
                    std::abort();
                grid->setDataSet(nullptr);
            },
            [&] {
                db::DataSet cursor;
                cursor.cloneCursor(source);
                PlainModel model(cursor);
                plain->setModel(&model);
                QCoreApplication::processEvents();
                plain->viewport()->repaint();
                plain->setModel(nullptr);
            });
        plainWindow.hide();
        // Of which the footer's pass over every row (the plain view sums nothing).
        db::DataSet summed;
        summed.cloneCursor(source);
        grid->setDataSet(&summed);
        const double footerPass = bestMs([&] {
            grid->invalidateFooters();
            if (grid->footerValue(4).toDouble() <= 0)
                std::abort();
        });
        grid->setDataSet(nullptr);
        std::printf("    the footer sum's pass over the %d rows alone: %.2f ms\n", source->recordCount(), footerPass);
        std::printf("(d) building over %d rows (set the rows, paint, footer sum): grid min %.2f median %.2f ms, plain "
                    "QTableView min %.2f median %.2f ms: ratio min %.2f median %.2f\n",
                    source->recordCount(), gridBuild.min, gridBuild.median, plainBuild.min, plainBuild.median,
                    gridBuild.min / plainBuild.min, gridBuild.median / plainBuild.median);
        std::fflush(stdout);
    }

    // (e) one cell edited and posted, footer read, grid painted.
    if (runs('e')) {
        db::DataSet cursor;
        cursor.cloneCursor(&rows);
        grid->setDataSet(&cursor);
        QCoreApplication::processEvents();
        double bestEdit = 1e300, bestPaint = 1e300, bestBare = 1e300;
        widgets::DataGridModel *model = grid->model();
        for (int i = 0; i < bench::scale(200, 5); ++i) {
            const int row = (i * 7919) % Rows;
            const double before = grid->footerValue(4).toDouble();
            const double old = cursor.valueAt(row, 4).toDouble();
            QElapsedTimer t;
            t.start();
            if (!model->setData(model->index(row, 4), QString::number(old + 1), Qt::EditRole) || !cursor.post())
                std::abort();
            const double sum = grid->footerValue(4).toDouble();
            const double edit = t.nsecsElapsed() / 1e6;
            grid->view()->viewport()->repaint();
            grid->footer()->repaint();
            const double painted = t.nsecsElapsed() / 1e6;
            if (std::abs(sum - (before + 1)) > 1e-6)
                std::abort();
            bestEdit = std::min(bestEdit, edit);
            bestPaint = std::min(bestPaint, painted);
            t.restart();
            cursor.moveTo(row);
            cursor.edit();
            cursor.setValue(QStringLiteral("amount"), old);
            cursor.post();
            bestBare = std::min(bestBare, t.nsecsElapsed() / 1e6);
        }
        // What a footer pass over every row costs, which the edit above no longer pays.
        const double fullPass = bestMs([&] {
            grid->invalidateFooters();
            if (grid->footerValue(4).toDouble() <= 0)
                std::abort();
        });
        grid->setDataSet(nullptr);
        std::printf("(e) one cell edited and posted over %d rows, footer sum read: %.3f ms; painted as well: %.3f ms\n"
                    "    (the dataset alone, move + edit + set + post: %.3f ms; a footer pass over every row: %.2f ms)\n",
                    Rows, bestEdit, bestPaint, bestBare, fullPass);
    }

    // (f) a title click that sorts, painted, against a plain view sorting typed keys and painting.
    if (runs('f')) {
        db::DataSet cursor;
        cursor.cloneCursor(&rows);
        grid->setDataSet(&cursor);
        grid->setTitleSort(true);
        QCoreApplication::processEvents();
        QHeaderView *header = grid->view()->horizontalHeader();
        const QString sortsWanted = qEnvironmentVariable("TAVREL_BENCH_SORT"); // "n", "t": numbers, texts
        // price: numbers with many equal keys, as in real lists; name: texts.
        for (const int column : {3, 1}) {
            if (!sortsWanted.isEmpty() && !sortsWanted.contains(QLatin1Char(column == 3 ? 'n' : 't')))
                continue;
            std::vector<double> numbers;
            std::vector<QString> texts;
            for (int r = 0; r < Rows; ++r) {
                if (column == 3)
                    numbers.push_back(rows.valueAt(r, column).toDouble());
                else
                    texts.push_back(rows.valueAt(r, column).toString());
            }
            SortingModel<double> sortingNumbers(std::move(numbers));
            SortingModel<QString> sortingTexts(std::move(texts));
            QAbstractTableModel *sorting = column == 3 ? static_cast<QAbstractTableModel *>(&sortingNumbers) : &sortingTexts;
            plain->setModel(sorting);
            plainWindow.show();
            QCoreApplication::processEvents();
            bool desc = false;
            double clickParts[4] = {0, 0, 0, 1e300}; // of the quickest click: sort, catching up, painting, all
            double plainParts[4] = {0, 0, 0, 1e300}; // the same of the plain view's quickest
            struct PaintCounter : QObject
            {
                std::map<QObject *, int> n;
                bool eventFilter(QObject *o, QEvent *e) override
                {
                    if (e->type() == QEvent::Paint)
                        ++n[o];
                    return false;
                }
            } counter;
            if (qEnvironmentVariableIsSet("TAVREL_BENCH_PAINTS"))
                qApp->installEventFilter(&counter);
            const int sortRuns = qEnvironmentVariableIsSet("TAVREL_BENCH_RUNS") ? qEnvironmentVariableIntValue("TAVREL_BENCH_RUNS") : bench::scale(0, 1);
            // Paints a side posted but left to the event loop (a scroll bar, the indicator) are
            // done untimed before the other side's turn.
            const std::function<void()> settle = [] {
                for (int turn = 0; turn < 4; ++turn)
                    QCoreApplication::processEvents();
            };
            // The sort, the event loop's turn and the forced paint, timed apart; parts keeps those
            // of the quickest run (the last place: the whole).
            auto timedInParts = [](double (&parts)[4], const std::function<void()> &sort, QWidget *viewport) {
                QElapsedTimer t;
                t.start();
                sort();
                const double sorted = t.nsecsElapsed() / 1e6;
                QCoreApplication::processEvents();
                const double caught = t.nsecsElapsed() / 1e6;
                viewport->repaint();
                const double painted = t.nsecsElapsed() / 1e6;
                if (painted < parts[3]) {
                    parts[0] = sorted;
                    parts[1] = caught - sorted;
                    parts[2] = painted - caught;
                    parts[3] = painted;
                }
            };
            const auto [click, typed] = bothOf(
                sortRuns > 0 ? sortRuns : 9,
                [&] { timedInParts(clickParts, [&] { emit header->sectionClicked(column); }, grid->view()->viewport()); },
                [&] {
                    timedInParts(plainParts, [&] {
                        desc = !desc;
                        sorting->sort(column, desc ? Qt::DescendingOrder : Qt::AscendingOrder);
                    }, plain->viewport());
                },
                settle);
            qApp->removeEventFilter(&counter);
            for (auto [o, n] : counter.n)
                std::printf("    paints of %s (%s): %d\n", o->metaObject()->className(), qPrintable(o->objectName()), n);
            plain->setModel(nullptr);
            std::printf("(f) title-click sort of %d rows by %s, painted: min %.2f median %.2f ms; a plain QTableView "
                        "sorting typed keys and painting: min %.2f median %.2f ms\n    ratio min %.2f median %.2f\n",
                        Rows, column == 3 ? "numbers" : "texts", click.min, click.median, typed.min, typed.median,
                        click.min / typed.min, click.median / typed.median);
            // The same, each side ending at its first paint of the rows after the sort: the forced
            // repaint above is a second paint for the grid, which follows the current record to its
            // new place (and so paints at the next turn of the event loop), while the plain view
            // leaves its layout, and so its one paint, to the forced repaint.
            struct FirstPaint : QObject
            {
                int paints = 0;
                bool eventFilter(QObject *, QEvent *e) override
                {
                    paints += e->type() == QEvent::Paint;
                    return false;
                }
            };
            auto untilPainted = [](QWidget *viewport, const std::function<void()> &act) {
                FirstPaint seen;
                viewport->installEventFilter(&seen);
                act();
                for (int turn = 0; turn < 100 && seen.paints == 0; ++turn)
                    QCoreApplication::processEvents();
                if (seen.paints == 0)
                    viewport->repaint();
                viewport->removeEventFilter(&seen);
            };
            plain->setModel(sorting);
            QCoreApplication::processEvents();
            const auto [clickShown, typedShown] = bothOf(
                sortRuns > 0 ? sortRuns : 9,
                [&] { untilPainted(grid->view()->viewport(), [&] { emit header->sectionClicked(column); }); },
                [&] {
                    untilPainted(plain->viewport(), [&] {
                        desc = !desc;
                        sorting->sort(column, desc ? Qt::DescendingOrder : Qt::AscendingOrder);
                    });
                },
                settle);
            // And each side until its window has painted all it had to after the sort: the turns
            // of the event loop up to the last one that painted anything.
            struct AnyPaint : QObject
            {
                int paints = 0;
                bool eventFilter(QObject *, QEvent *e) override
                {
                    paints += e->type() == QEvent::Paint;
                    return false;
                }
            };
            auto untilAllPainted = [](const std::function<void()> &act) {
                AnyPaint seen;
                qApp->installEventFilter(&seen);
                QElapsedTimer t;
                t.start();
                act();
                qint64 last = t.nsecsElapsed();
                for (int turn = 0; turn < 6; ++turn) {
                    const int before = seen.paints;
                    QCoreApplication::processEvents();
                    if (seen.paints != before)
                        last = t.nsecsElapsed();
                }
                qApp->removeEventFilter(&seen);
                return last / 1e6;
            };
            std::vector<double> allGrid, allPlain;
            for (int i = 0; i < (sortRuns > 0 ? sortRuns : 9); ++i) {
                allGrid.push_back(untilAllPainted([&] { emit header->sectionClicked(column); }));
                allPlain.push_back(untilAllPainted([&] {
                    desc = !desc;
                    sorting->sort(column, desc ? Qt::DescendingOrder : Qt::AscendingOrder);
                }));
            }
            std::sort(allGrid.begin(), allGrid.end());
            std::sort(allPlain.begin(), allPlain.end());
            plain->setModel(nullptr);
            std::printf("    until the first paint after the sort: click min %.2f median %.2f ms; plain min %.2f median %.2f ms: "
                        "ratio min %.2f median %.2f\n",
                        clickShown.min, clickShown.median, typedShown.min, typedShown.median,
                        clickShown.min / typedShown.min, clickShown.median / typedShown.median);
            std::printf("    until the last paint after the sort: click min %.2f median %.2f ms; plain min %.2f median %.2f ms: "
                        "ratio min %.2f median %.2f\n",
                        allGrid.front(), allGrid[allGrid.size() / 2], allPlain.front(), allPlain[allPlain.size() / 2],
                        allGrid.front() / allPlain.front(), allGrid[allGrid.size() / 2] / allPlain[allPlain.size() / 2]);
            std::printf("    the quickest click: the sort and its signals %.2f ms, the grid catching up %.2f ms, painting %.2f ms;\n"
                        "    the plain view's quickest: %.2f, %.2f, %.2f ms\n",
                        clickParts[0], clickParts[1], clickParts[2], plainParts[0], plainParts[1], plainParts[2]);
        }
        const double dsSort = bestMs([&] {
            static bool down = false;
            down = !down;
            cursor.setSort(down ? QStringLiteral("price DESC") : QStringLiteral("price ASC"));
        }, std::max(Runs, qEnvironmentVariableIntValue("TAVREL_BENCH_RUNS")));
        grid->setDataSet(nullptr);
        std::printf("    the dataset's sort by numbers alone %.2f ms\n", dsSort);
    }
    return 0;
}
