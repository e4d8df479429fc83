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
        int checked = 0;
        for (const QString &name : RegisteredWindows()) {
            if (RegisteredWindowKind(name) == WindowKind::Panel)
                continue;
            QWidget *w = EnsureRegisteredWindow(name);
            if (!w)
                continue;
            for (widgets::DataGrid *g : w->findChildren<widgets::DataGrid *>()) {
                if (!g->multiSelect() || !tickColumn(g))
                    continue;
                ++checked;
                if (g->view()->verticalHeader()->sizeHint().width() > plainIndicator(g))
                    twice << name + u'/' + g->objectName();
            }
        }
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
