// A grid where the clerk ticks several rows shows one tick box a row: where the window draws its
// ticks in a column of their own, the row indicator draws none beside them. Checked over every
// grid of every window each program registers; in the simple edition's 选择物料 the clerk ticks a
// material with a click into its box and takes it off again.
#include "core/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridStyle.h"
#include "platform/widgets/GridView.h"
#include "tests/road/DemoProgram.h"
#include "tests/support/GridTyping.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QApplication>
#include <QHeaderView>
#include <QTest>

using namespace road;

namespace {

widgets::GridColumn *tickColumn(widgets::DataGrid *g)
{
    for (int c = 0; c < g->columnCount(); ++c)
        if (g->column(c)->name() == QLatin1String("TickColumn") && g->column(c)->isVisible())
            return g->column(c);
    return nullptr;
}

// The width the indicator takes with nothing but its row marker.
int plainIndicator(widgets::DataGrid *g)
{
    return g->gridStyle().indicatorWidth;
}

} // namespace

class TickBoxesTest : public QObject
{
    Q_OBJECT

private slots:
    void oneTickBoxARow_data() { testsupport::addEngineRows(); }
    void oneTickBoxARow()
    {
        QFETCH(int, dialect);
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        DemoProgram program{db::Dialect(dialect)};
        QVERIFY2(program.error.isEmpty(), qPrintable(program.error));
        QStringList twice;
        int checked = 0, grids = 0, oneRow = 0, noTickColumn = 0, windows = 0, panels = 0;
        const QStringList names = RegisteredWindows();
        for (const QString &name : names) {
            if (RegisteredWindowKind(name) == WindowKind::Panel) {
                ++panels; // a navigation panel shows links, no grid
                continue;
            }
            QWidget *w = EnsureRegisteredWindow(name);
            QVERIFY2(w, qPrintable(name + QStringLiteral(" was not made")));
            ++windows;
            for (widgets::DataGrid *g : w->findChildren<widgets::DataGrid *>()) {
                ++grids;
                if (!g->multiSelect()) {
                    ++oneRow;
                    continue;
                }
                if (!tickColumn(g)) {
                    ++noTickColumn; // the indicator draws the ticks: the only boxes of the row
                    continue;
                }
                ++checked;
                if (g->view()->verticalHeader()->sizeHint().width() > plainIndicator(g))
                    twice << name + u'/' + g->objectName();
            }
        }
        qInfo("TickBoxesTest: %d of %d registered windows reached (%d skipped: navigation panel); %d of %d grids with a tick "
              "column reached (%d skipped: %d select one row, %d tick in the indicator)",
              windows, int(names.size()), panels, checked, grids, oneRow + noTickColumn, oneRow, noTickColumn);
        QCOMPARE(windows + panels, names.size());
        QCOMPARE(checked + oneRow + noTickColumn, grids);
        QVERIFY2(twice.isEmpty(), qPrintable(QStringLiteral("two tick boxes a row: ") + twice.join(QStringLiteral(", "))));
        QVERIFY(checked > 0);

        if (db::Dialect(dialect) != db::Dialect::SQLite)
            return;
        QWidget *picker = EnsureRegisteredWindow(QStringLiteral("TChoice_SelProductMultFrm"));
        QVERIFY(picker);
        picker->show();
        QVERIFY(QTest::qWaitForWindowExposed(picker));
        auto *g = picker->findChild<widgets::DataGrid *>(QStringLiteral("SelGrd"));
        QVERIFY(g && g->model()->rowCount() > 0);
        widgets::GridView *v = g->view();
        const QPoint box = v->visualRect(g->model()->index(0, g->columnIndex(tickColumn(g)))).center();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, box);
        QVERIFY(g->isTicked(0));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, box);
        QVERIFY(!g->isTicked(0));
        picker->hide();
    }
};

TAVREL_TEST(TickBoxesTest);
#include "TickBoxesTest.moc"
