// The query drop-down of a grid column over 10,000 rows: Alt+Down typed into the cell's editor
// until the drop-down shows, positioned on the cell's text, against opening the same statement
// as a plain query. SQLite file; offscreen; best of five.
#include "bench_scale.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DropDowns.h"
#include "platform/widgets/SelectOption.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {
// Compares opening a grid column's query drop-down with running the same statement as a plain
// query. A one-row data set feeds the grid, whose first column carries the statement as its select
// option; both measured bodies go through bestMs and aim at the name S05000. The lambdas leave
// their last row counts and position in outer variables, which the closing line prints beside the
// ratio of the two times.
const int Rows = bench::scale(10000, 500);

double bestMs(const std::function<void()> &run)
{
    // Starts far above real times, so the first run replaces it.
    double best = 1e300;
    for (int i = 0; i < bench::scale(5, 1); ++i) {
        QElapsedTimer t;
        t.start();
        run();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    db::Connection con;
    db::ConnectionSettings ls;
    ls.dialect = db::Dialect::SQLite;
    ls.database = dir.filePath(QStringLiteral("bench.db"));
    if (!con.open(ls)) {
        std::fprintf(stderr, "sqlite: %s\n", qPrintable(con.lastError()));
        return 1;
    }
    con.execute(QStringLiteral("create table sizes (name varchar(50), width real, length real)"));
    // The last five characters of the padded number give 5000 the name S05000, width 200 (5000 %
    // 700 = 100) and length 700 (5000 % 900 = 500). Equal name lengths make text order follow
    // number order.
    con.execute(QStringLiteral("with recursive s(g) as (select 1 union all select g + 1 from s where g < %1) "
                               "insert into sizes select 'S' || substr('0000' || g, -5), 100 + g % 700, 200 + g % 900 from s")
                    .arg(Rows));
    const QString sql = QStringLiteral("select name, width, length from sizes order by name");

    db::DataSet rows;
    rows.setConnection(&con);
    rows.addField(QStringLiteral("size"), QMetaType::QString);
    rows.addField(QStringLiteral("width"), QMetaType::Double);
    rows.addField(QStringLiteral("length"), QMetaType::Double);
    rows.open();
    rows.appendRecord({QStringLiteral("S05000"), 0.0, 0.0});
    widgets::DataGrid grid;
    grid.setDataSet(&rows);
    grid.addColumn(QStringLiteral("size"), QStringLiteral("尺寸"), 120);
    grid.addColumn(QStringLiteral("width"), QStringLiteral("宽"), 60);
    widgets::WexSelectOption o;
    o.wexType = widgets::WexType::ytSql;
    o.sqlytText = {sql};
    // One entry for each column of the statement, in its order; the first is left empty.
    o.writeFields = {QString(), QStringLiteral("width"), QStringLiteral("length")};
    o.isNewRecord = true;
    o.isFistEmpty = true;
    o.visCount = 2;
    grid.column(0)->setSelectOption(o);
    grid.resize(400, 300);
    grid.show();
    QApplication::processEvents();

    int plainRows = 0;
    const double plain = bestMs([&] {
        // A new query in each run, so the rows are read again instead of reused.
        db::Query q(&con, sql);
        q.open();
        q.locate(QStringLiteral("name"), QStringLiteral("S05000"));
        plainRows = q.recordCount();
    });
    widgets::DropDownGrid *popup = nullptr;
    int at = -1;
    const double drop = bestMs([&] {
        grid.setFocus();
        grid.setCurrentColumn(0);
        grid.openEditor();
        // keyClick delivers the key before returning, so the drop-down can be looked up straight
        // away by its object name.
        QTest::keyClick(grid.editor(), Qt::Key_Down, Qt::AltModifier);
        popup = grid.findChild<widgets::DropDownGrid *>(QStringLiteral("dropDownGrid"));
        QApplication::processEvents();
        at = popup ? popup->grid()->dataSet()->currentRow() : -1;
        // Closes the drop-down so the next run has to open it again; this is within the measured
        // time.
        if (popup)
            popup->hide();
    });
    const int shown = popup ? popup->grid()->dataSet()->recordCount() : 0;
    std::printf("query drop-down over %d rows (%d with the empty and new rows, on row %d): %.1f ms; plain query of %d "
                "rows opened and positioned: %.1f ms (%.1fx)\n",
                Rows, shown, at, drop, plainRows, plain, drop / plain);
    return 0;
}
