// Cost of the data grid while the current row walks through 100,000 in-memory rows.
//   (a) the dataset alone: open (a second cursor over the rows) and next() to the end;
//   (b) the same with a grid showing the dataset: open, show the grid, next() to the end, the
//       grid following the current row (it catches up at the next turn of the event loop);
//   (c) as (b), but the grid made to follow every single row at once (syncCurrentRow).
// Offscreen; each figure is the best of five runs.
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridView.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cstdio>
#include <functional>

namespace {

constexpr int Rows = 100000;
constexpr int Runs = 5;

void fill(db::DataSet &ds)
{
    ds.addField(QStringLiteral("code"), QMetaType::QString);
    ds.addField(QStringLiteral("name"), QMetaType::QString);
    ds.addField(QStringLiteral("qty"), QMetaType::Double);
    ds.addField(QStringLiteral("price"), QMetaType::Double);
    ds.addField(QStringLiteral("amount"), QMetaType::Double);
    ds.open();
    ds.disableControls();
    for (int i = 0; i < Rows; ++i) {
        const double qty = (i % 50) + 1, price = 1.5 + (i % 7);
        ds.appendRecord({QStringLiteral("C%1").arg(i + 1, 6, 10, QLatin1Char('0')), QStringLiteral("纸张%1").arg(i),
                         qty, price, qty * price});
    }
    ds.enableControls();
}

double bestMs(const std::function<void()> &run)
{
    double best = 1e300;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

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

    const double alone = bestMs([&] {
        db::DataSet cursor;
        cursor.cloneCursor(&rows);
        walk(cursor);
        if (cursor.currentRow() != Rows - 1)
            std::abort();
    });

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
    return 0;
}
