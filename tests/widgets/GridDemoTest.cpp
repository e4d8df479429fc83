#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridView.h"
#include "tests/support/TestRegistry.h"
#include "tests/widgets/GridDemo.h"
#include "tests/widgets/GridFixtures.h"
#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using widgets::DataGrid;

// The demonstration window on 100,000 rows, driven as a user would.
class GridDemoTest : public QObject
{
    Q_OBJECT

    static qint64 cents(double v) { return std::llround(v * 100.0); }

private slots:
    // A cell that takes no typing (its value comes from the drop-down) still hands Tab and Enter
    // on to the next cell, and Shift+Tab back, as a typed cell does.
    void keysMoveOnFromACellThatTakesNoTyping_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(GridDemo::Cur);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(GridDemo::Cur);
        QTest::newRow("Tab") << int(Qt::Key_Tab) << int(GridDemo::Cur);
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(GridDemo::Flag);
    }
    void keysMoveOnFromACellThatTakesNoTyping()
    {
        QFETCH(int, key);
        QFETCH(int, expected);
        GridDemo demo(20);
        demo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&demo));
        demo.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&demo));
        DataGrid *g = demo.grid();
        QVERIFY(!g->column(GridDemo::Unit)->canInput());
        g->view()->setFocus();
        g->setCurrentColumn(GridDemo::Unit);
        QCOMPARE(g->currentColumn(), int(GridDemo::Unit));
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        QTest::keyClick(focused, Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(g->currentColumn(), expected);
    }

    void hundredThousandRows()
    {
        const int n = 100000;
        GridDemo demo(n);
        demo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&demo));
        demo.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&demo));
        DataGrid *g = demo.grid();
        db::DataSet *ds = demo.items();
        QCOMPARE(g->model()->rowCount(), n);

        // The footer sum is the data's.
        qint64 expected = 0;
        for (int i = 0; i < n; ++i)
            expected += cents(gridtest::itemAmount(i));
        QCOMPARE(cents(g->footerValue(GridDemo::Amount).toDouble()), expected);
        QCOMPARE(g->footerValue(GridDemo::Name).toInt(), n);

        // Scroll to the end.
        g->view()->setFocus();
        QTest::keyClick(g->view(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(ds->currentRow(), n - 1);
        QCoreApplication::processEvents();
        QCOMPARE(g->view()->verticalScrollBar()->value(), g->view()->verticalScrollBar()->maximum());
        QCOMPARE(g->frozenView()->verticalScrollBar()->value(), g->view()->verticalScrollBar()->value());

        // Sort by a title click: cheapest first.
        QHeaderView *hh = g->view()->horizontalHeader();
        QTest::mouseClick(hh->viewport(), Qt::LeftButton, {},
                          QPoint(hh->sectionViewportPosition(GridDemo::Price) + 8, hh->height() * 3 / 4));
        QCOMPARE(ds->sort(), QStringLiteral("price ASC"));
        QCOMPARE(ds->valueAt(0, ds->fieldIndex(QStringLiteral("price"))).toDouble(), 1.5);

        // Edit the first row's price through the editor: the amount follows as typed.
        ds->first();
        g->syncCurrentRow();
        g->setCurrentColumn(GridDemo::Price);
        QVERIFY(g->editor());
        const double qty = ds->value(QStringLiteral("qty")).toDouble();
        const double oldAmount = ds->value(QStringLiteral("amount")).toDouble();
        QTest::keyClicks(g->editor(), QStringLiteral("10"));
        QCOMPARE(ds->value(QStringLiteral("amount")).toDouble(), qty * 10);
        QTest::keyClick(g->editor(), Qt::Key_Return);
        // On past the computed (read-only) amount to the next cell that takes typing.
        QCOMPARE(g->currentColumn(), int(GridDemo::Flag));
        expected += cents(qty * 10) - cents(oldAmount);
        QCOMPARE(cents(g->footerValue(GridDemo::Amount).toDouble()), expected);
        QTest::keyClick(g->view()->focusWidget(), Qt::Key_Down); // leaving the row posts it
        QVERIFY(ds->state() == db::DataSet::State::Browse);
        QCOMPARE(cents(g->footerValue(GridDemo::Amount).toDouble()), expected);
        QVERIFY(demo.totalLabel()->text().contains(g->footerDisplayText(GridDemo::Amount)));

        // Tick three rows in the indicator (on the frozen pane).
        QHeaderView *ind = g->frozenView()->verticalHeader();
        QVERIFY(ind->isVisible());
        for (int row : {0, 1, 2}) {
            const int y = ind->sectionViewportPosition(row) + ind->sectionSize(row) / 2;
            QTest::mouseClick(ind->viewport(), Qt::LeftButton, {}, QPoint(8, y));
        }
        QCOMPARE(g->tickedBookmarks().size(), 3);
        QVERIFY(demo.totalLabel()->text().contains(QStringLiteral("勾选：3")));

        // Store the layout and bring it back in a fresh window.
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("ConfigFile/SelSet.ini"));
        g->column(GridDemo::Memo)->setVisible(false);
        g->column(GridDemo::Name)->setUserWidth(180); // dragged
        g->moveColumn(GridDemo::Made, GridDemo::Name);
        demo.setGeometry(30, 40, 980, 660);
        demo.saveLayout(ini);
        GridDemo again(10);
        QVERIFY(again.restoreLayout(ini));
        QCOMPARE(again.geometry(), QRect(30, 40, 980, 660));
        for (int c = 0; c < g->columnCount(); ++c) {
            QCOMPARE(again.grid()->column(c)->fieldName(), g->column(c)->fieldName());
            // The width the user chose; the others are fitted to the rows each window holds.
            if (g->column(c)->hasUserWidth())
                QCOMPARE(again.grid()->column(c)->width(), g->column(c)->width());
            QCOMPARE(again.grid()->column(c)->isVisible(), g->column(c)->isVisible());
        }
    }
};

TAVREL_TEST(GridDemoTest);
#include "GridDemoTest.moc"
