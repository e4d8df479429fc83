/*
 * These tests drive the grid helpers, the drop-down lists and the widget display settings through
 * real Qt widgets. Most drop-down tests fill a scratch SQLite table, make its connection the
 * common one, open a list over a small window and compare rows, geometry, focus and the picked
 * text. The drop-down grid reads from one shared query that DropDownQuery() returns and that the
 * next ShowDropDownGrid replaces. Edition, row height, marker text and the widget hooks are
 * process-wide, so cleanup() puts them back between tests. Expected sizes are pixel values that
 * assume a row height of 16.
 */
#include "core/AppErrorHandler.h"
#include "core/BaseFormParts.h"
#include "core/ListFormSupport.h"
#include "core/CommonSql.h"
#include "core/DisplayParameters.h"
#include "core/Edition.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/CategoryTree.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridStyle.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/UiErrors.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QKeyEvent>
#include <QTest>
#include <memory>

using testsupport::ScratchDb;
using widgets::DataGrid;
using widgets::GridColumn;
using widgets::SortMarker;

namespace {
// Makes a connection the common one for the lifetime of this object. The common pointer goes back
// to null at the end, so it does not outlive the connection it names. Objects of this kind do not
// nest: the inner one would leave null behind, not the outer connection.
struct UseConnection
{
    explicit UseConnection(db::Connection &c) { SetCommonConnection(&c); }
    ~UseConnection() { SetCommonConnection(nullptr); }
};

// A SQLite database with n paper names; the drop-down grids read it.
struct PaperDb
{
    ScratchDb sdb{db::Dialect::SQLite};
    // Must stay below sdb. Members are built in order and destroyed in reverse, so the connection
    // exists when it becomes the common one and is withdrawn before the database goes away.
    UseConnection use{sdb.con()};
    explicit PaperDb(int n)
    {
        sdb.con().executeScript(QStringLiteral("create table Paper (fstrName varchar(20) primary key, fstrCode varchar(10), "
                                               "fstrMemo varchar(20));\n"));
        // Numbers are padded to two digits so that text order equals number order: 纸02 sorts
        // before 纸10. The tests rely on this when they expect row positions under "order by
        // fstrName".
        for (int i = 1; i <= n; ++i)
            addPaper(QStringLiteral("纸%1").arg(i, 2, 10, QLatin1Char('0')));
    }
    // The code is the last two characters of the name, so 纸07 gets code 07. The name is the
    // primary key, so a test has to pass one that is not in the table yet.
    void addPaper(const QString &name)
    {
        sdb.con().execute(QStringLiteral("insert into Paper values (:n, :c, '')"),
                          {{QStringLiteral("n"), name}, {QStringLiteral("c"), name.right(2)}});
    }
    // Counts in the table itself, not in the drop-down's query, which may hold the extra new-entry
    // row.
    int stored() { return int(QueryFloat(QStringLiteral("select count(*) as n from Paper"), QStringLiteral("n"))); }
};

// The hidden drop-down grid of a window.
struct DropDownWindow
{
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // The window owns the grid as its Qt parent, so the raw pointer is valid exactly as long as
    // the window and must not be deleted separately.
    DataGrid *grid = new DataGrid(window.get());
    DropDownWindow()
    {
        window->resize(500, 300);
        PrepareDropDownGrid(grid);
        // Starts hidden so that a test can tell from the hidden flag whether the helper under test
        // showed the grid.
        grid->hide();
    }
};

// Counts the Escape presses that reach the widgets it watches.
class EscapeCounter : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape)
            ++count;
        // Returning false lets the event travel on, so counting does not change how the watched
        // widgets react to the key.
        return false;
    }
};

// Reads by row number instead of stepping through the records, so the current row stays where the
// helper put it. Tests check currentRow() after calling this.
QStringList firstFieldTexts(db::DataSet &ds)
{
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.valueAt(r, 0).toString();
    return out;
}
} // namespace

// Slots ending in _data fill the table for the slot of the same name, which Qt Test then runs once
// for each row. A new column in the table needs a matching QFETCH with the same name and type.
class GridHelpersTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after every test function and after every data row, also when a check has
    // failed. A test may therefore change the globals listed here without restoring them; one that
    // changes another global has to take care of it itself.
    void cleanup()
    {
        ResetLoginContext();
        NewRowMarker = QStringLiteral("新记录");
        RowHeight = 16;
        SetEdition(Edition::Full);
        delete DropDownQuery(); // it holds the test's connection
        widgets::GridStyle::shared() = widgets::GridStyle();
        widgets::ControlStyle::shared() = widgets::ControlStyle();
        widgets::setErrorReporter({});
        widgets::setConfirmer({});
        widgets::CategoryTree::setDefaultMessageHandler({});
    }

    void clickZones_data()
    {
        QTest::addColumn<int>("offset"); // from the left edge of column 1's title cell
        QTest::addColumn<bool>("inColumn");
        QTest::addColumn<bool>("inButton");
        // Both borders are outside the column: with a width of 90, offsets 1 to 89 count as
        // inside. The button takes offsets 1 to 16 of that range.
        QTest::newRow("on the left edge") << 0 << false << false;
        QTest::newRow("just inside") << 1 << true << true;
        QTest::newRow("end of the picture") << 16 << true << true;
        QTest::newRow("past the picture") << 17 << true << false;
        QTest::newRow("last pixel") << 89 << true << false;
        QTest::newRow("right edge") << 90 << false << false;
        QTest::newRow("left of the column") << -5 << false << false;
    }
    void clickZones()
    {
        QFETCH(int, offset);
        QFETCH(bool, inColumn);
        QFETCH(bool, inButton);
        QWidget window;
        window.resize(400, 200);
        db::DataSet ds;
        ds.addField(QStringLiteral("a"), QMetaType::QString);
        ds.addField(QStringLiteral("b"), QMetaType::QString);
        ds.open();
        auto *grid = new DataGrid(&window);
        grid->setGeometry(0, 0, 400, 200);
        grid->setDataSet(&ds);
        grid->addColumn(QStringLiteral("a"), {}, 60);
        grid->addColumn(QStringLiteral("b"), {}, 90);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int left = grid->columnLeft(1);
        // Column 0 is 60 wide, so a left edge beyond 60 shows that the grid puts something before
        // its first column. The offsets are therefore added to the measured edge, not to 60.
        QVERIFY(left > 60);
        QCOMPARE(IsXInColumn(*grid, 1, left + offset), inColumn);
        QCOMPARE(IsXInColumnButton(*grid, 1, left + offset), inButton);
        // A hidden column has no click zone, although the same point was inside it a moment ago
        // when visible. Index 5 does not exist in this two-column grid and has to answer false as
        // well.
        grid->column(1)->setVisible(false);
        QVERIFY(!IsXInColumn(*grid, 1, left + 1));
        QVERIFY(!IsXInColumn(*grid, 5, left + 1));
    }

    void gridColumnHasValue_data()
    {
        QTest::addColumn<QStringList>("products"); // the field shown in grid column 2
        QTest::addColumn<bool>("expected");
        QTest::newRow("no lines") << QStringList{} << false;
        QTest::newRow("all empty") << QStringList{QString(), QString()} << false;
        // A string of spaces counts as empty, the same as a null field.
        QTest::newRow("blank") << QStringList{QStringLiteral("  ")} << false;
        QTest::newRow("last line filled") << QStringList{QString(), QString(), QStringLiteral("铜版纸")} << true;
        QTest::newRow("first line filled") << QStringList{QStringLiteral("铜版纸"), QString()} << true;
    }
    void gridColumnHasValue()
    {
        QFETCH(QStringList, products);
        QFETCH(bool, expected);
        db::DataSet ds;
        ds.addField(QStringLiteral("fintOrder"), QMetaType::Int);
        ds.addField(QStringLiteral("fstrCode"), QMetaType::QString);
        ds.addField(QStringLiteral("fstrProduct"), QMetaType::QString);
        ds.open();
        for (int i = 0; i < products.size(); ++i)
            ds.appendRecord({i + 1, QStringLiteral("X"), products[i].isNull() ? QVariant() : QVariant(products[i])});
        ds.first();
        DataGrid grid;
        grid.setDataSet(&ds);
        grid.addColumn(QStringLiteral("fintOrder"));
        grid.addColumn(QStringLiteral("fstrCode"));
        grid.addColumn(QStringLiteral("fstrProduct"));
        QCOMPARE(GridColumnHasValue(ds, grid), expected);
        // The helper moves the dataset's cursor and leaves it at the end, even when the first line
        // already holds a value. Callers that need the current record have to go back to it
        // themselves.
        QVERIFY(ds.eof());
    }

    void toggleGridSortAlternatesStartingDescending()
    {
        db::DataSet ds;
        ds.addField(QStringLiteral("qty"), QMetaType::Int);
        ds.open();
        // The starting order 2, 3, 1 is neither ascending nor descending, so both sorts visibly
        // change something.
        for (int v : {2, 3, 1})
            ds.appendRecord({v});
        DataGrid grid;
        grid.setDataSet(&ds);
        GridColumn *qty = grid.addColumn(QStringLiteral("qty"));
        GridColumn *unknown = grid.addColumn(QStringLiteral("nosuchfield"));
        const auto order = [&] { return QList<int>{ds.valueAt(0, 0).toInt(), ds.valueAt(1, 0).toInt(), ds.valueAt(2, 0).toInt()}; };

        // The first toggle of an unsorted column sorts descending and the second ascending: 2, 3,
        // 1 becomes 3, 2, 1 and then 1, 2, 3. The marker in the title has to follow each time.
        ToggleGridSort(qty, &ds);
        QCOMPARE(order(), (QList<int>{3, 2, 1}));
        QCOMPARE(qty->sortMarker(), SortMarker::Descending);
        ToggleGridSort(qty, &ds);
        QCOMPARE(order(), (QList<int>{1, 2, 3}));
        QCOMPARE(qty->sortMarker(), SortMarker::Ascending);

        // A column the dataset cannot sort by changes nothing and raises nothing.
        ToggleGridSort(unknown, &ds);
        QCOMPARE(order(), (QList<int>{1, 2, 3}));
        QCOMPARE(unknown->sortMarker(), SortMarker::None);
        // The refused column in between did not disturb the sort state: qty was ascending, so its
        // next toggle is descending.
        ToggleGridSort(qty, &ds);
        QCOMPARE(order(), (QList<int>{3, 2, 1}));
    }

    void dropDownList_data()
    {
        QTest::addColumn<QString>("items");
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("anchorY");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("currentRow");
        // Up to seven items, the list is 16 px per item: 7 * 16 = 112. It opens 16 px below the
        // anchor, so anchor 20 gives top 36. Current text "c" selects row 2.
        QTest::newRow("7 items") << "a,b,c,d,e,f,g" << "c" << 20 << 112 << 36 << 2;
        // From eight items on the list stops growing and scrolls: 98 is six lines of 16 plus 2.
        QTest::newRow("8 items") << "a,b,c,d,e,f,g,h" << "h" << 20 << 98 << 36 << 7;
        // The trailing comma adds no empty third item, so the height is 2 * 16 = 32. A current
        // text that is not among the items selects row 0.
        QTest::newRow("trailing comma") << "a,b," << "x" << 20 << 32 << 36 << 0;
        // Below the anchor the list would end at 250 + 16 + 98 = 364, past the window's 300. It is
        // placed above instead, with its bottom at the anchor: 250 - 98 = 152.
        QTest::newRow("passes the bottom") << "a,b,c,d,e,f,g,h,i" << "" << 250 << 98 << 152 << 0;
        // The limit is inclusive: 252 + 16 + 32 is exactly 300, so the list still opens below.
        QTest::newRow("just fits") << "a,b" << "b" << 252 << 32 << 268 << 1;
    }
    void dropDownList()
    {
        QFETCH(QString, items);
        QFETCH(QString, current);
        QFETCH(int, anchorY);
        QFETCH(int, height);
        QFETCH(int, top);
        QFETCH(int, currentRow);
        QWidget window;
        window.resize(400, 300);
        auto *list = new QListWidget(&window);
        list->hide();
        ShowDropDownList(4, list, items, current, QPoint(30, anchorY), 150);
        QCOMPARE(list->geometry(), QRect(30, top, 150, height));
        QCOMPARE(list->currentRow(), currentRow);
        QCOMPARE(DropDownTag(list), 4);
        // isHidden() reads the list's own flag. isVisible() would still be false here, because the
        // window has not been shown yet.
        QVERIFY(!list->isHidden());
        // A short list shows every line without scrolling.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (list->count() < 8)
            for (int i = 0; i < list->count(); ++i)
                QVERIFY2(list->viewport()->rect().contains(list->visualItemRect(list->item(i)).center()),
                         qPrintable(list->item(i)->text()));
        // Whatever its length, the list shows whole lines: the one at its bottom edge ends inside it.
        const QRect shown = list->viewport()->rect();
        const QModelIndex bottom = list->indexAt(QPoint(shown.left() + 1, shown.bottom()));
        // An invalid index means no line reaches the bottom edge, so nothing can be cut there.
        if (bottom.isValid())
            QVERIFY2(list->visualRect(bottom).bottom() <= shown.bottom(), qPrintable(bottom.data().toString()));
    }

    void dropDownGrid_data()
    {
        QTest::addColumn<bool>("simple");
        QTest::addColumn<int>("papers");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("addNewRow");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height"); // 16 a row and the 2-px frame: a short list all its rows, a long one the whole rows of 90
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("columnWidths"); // -1: hidden
        QTest::addColumn<bool>("shown");
        const QString two = QStringLiteral("select fstrName, fstrCode from Paper order by fstrName");
        const QString three = QStringLiteral("select fstrName, fstrCode, fstrMemo from Paper order by fstrName");
        // The new-entry row counts as a row like the others: 1 * 16 + 2 = 18. With no row at all,
        // the next case gets a fixed 20 instead of a bare frame. The last column of the SQL is
        // hidden in every case of this table, and a single remaining column takes the full width.
        QTest::newRow("no rows, new-entry row") << false << 0 << two << true << 200 << 18 << 1 << QList<int>{200, -1} << true;
        QTest::newRow("no rows") << false << 0 << two << false << 200 << 20 << 0 << QList<int>{200, -1} << true;
        QTest::newRow("7 rows") << false << 7 << two << false << 200 << 114 << 7 << QList<int>{200, -1} << true;
        // The marker makes this the eighth row, which turns the list into a long one. Of the 90
        // px, 2 go to the frame and 88 / 16 leaves five whole rows, so the height is 5 * 16 + 2 =
        // 82, less than the 114 of seven rows.
        QTest::newRow("7 rows and new") << false << 7 << two << true << 200 << 82 << 8 << QList<int>{200, -1} << true;
        // Two visible columns share the width 2 to 3, each cut to whole pixels: of 201 they get 80
        // and 120.
        QTest::newRow("three columns") << false << 3 << three << false << 201 << 50 << 3 << QList<int>{80, 120, -1} << true;
        // The simple edition turns long one row earlier: six rows still show in full at 98, seven
        // already shrink to 82.
        QTest::newRow("simple: 6 rows") << true << 6 << two << false << 200 << 98 << 6 << QList<int>{200, -1} << true;
        QTest::newRow("simple: 7 rows") << true << 7 << two << false << 200 << 82 << 7 << QList<int>{200, -1} << true;
        // The visible column does not go below 100 even if the drop-down is only 60 wide.
        QTest::newRow("simple: narrow") << true << 2 << two << false << 60 << 34 << 2 << QList<int>{100, -1} << true;
        // With no rows, the simple edition leaves the grid hidden, while the full edition shows it
        // empty. The size is set in both cases.
        QTest::newRow("simple: nothing") << true << 0 << two << false << 200 << 20 << 0 << QList<int>{200, -1} << false;
    }
    void dropDownGrid()
    {
        QFETCH(bool, simple);
        QFETCH(int, papers);
        QFETCH(QString, sql);
        QFETCH(bool, addNewRow);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, rows);
        QFETCH(QList<int>, columnWidths);
        QFETCH(bool, shown);
        // Must come before ShowDropDownGrid, because the edition decides the scroll limit and
        // whether an empty list shows.
        SetEdition(simple ? Edition::Simple : Edition::Full);
        NewRowMarker = simple ? QStringLiteral("新增") : QStringLiteral("新记录");
        PaperDb paper(papers);
        DropDownWindow w;
        ShowDropDownGrid(9, w.grid, sql, QString(), QPoint(10, 40), width, addNewRow);

        db::Query *q = DropDownQuery();
        QVERIFY(q);
        QCOMPARE(w.grid->dataSet(), q);
        // The expected count includes the new-entry row, which sits last in the query itself.
        QCOMPARE(q->recordCount(), rows);
        if (addNewRow)
            QCOMPARE(firstFieldTexts(*q).last(), NewRowMarker);
        QCOMPARE(w.grid->height(), height);
        QCOMPARE(w.grid->pos(), QPoint(10, 56));
        // The policy is set outright, on or off, and not left to Qt: on from eight rows in the
        // full edition and from seven in the simple one.
        QCOMPARE(w.grid->view()->verticalScrollBarPolicy(), rows >= (simple ? 7 : 8) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        QList<int> widths;
        for (int i = 0; i < w.grid->columnCount(); ++i)
            widths << (w.grid->column(i)->isVisible() ? w.grid->column(i)->width() : -1);
        QCOMPARE(widths, columnWidths);
        QCOMPARE(!w.grid->isHidden(), shown);
        // Whatever its length, the list shows whole rows: the one at its bottom edge ends inside it.
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        if (shown && rows > 0) {
            const QRect area = w.grid->view()->viewport()->rect();
            const QModelIndex bottom = w.grid->view()->indexAt(QPoint(area.left() + 1, area.bottom()));
            // Unlike the plain list, a shown grid with rows must have one at its bottom edge,
            // since its height is made of whole rows plus the frame.
            QVERIFY(bottom.isValid());
            QVERIFY2(w.grid->view()->visualRect(bottom).bottom() <= area.bottom(), qPrintable(QString::number(bottom.row())));
        }
        QCOMPARE(DropDownTag(w.grid), 9);
        QCOMPARE(paper.stored(), papers); // the new-entry row never reaches the table
    }

    // A drop-down opened from a cell takes Up, Down, Return and Escape typed where the clerk is
    // (the full edition leaves the focus in the cell editor; the simple one moves it into a list
    // box), never the grid behind it; it closes when the grid behind moves on.
    void dropDownKeys_data()
    {
        QTest::addColumn<bool>("simple");
        QTest::addColumn<bool>("listBox");
        QTest::newRow("full, grid") << false << false;
        QTest::newRow("full, list box") << false << true;
        QTest::newRow("simple, grid") << true << false;
        QTest::newRow("simple, list box") << true << true;
    }
    void dropDownKeys()
    {
        QFETCH(bool, simple);
        QFETCH(bool, listBox);
        SetEdition(simple ? Edition::Simple : Edition::Full);
        PaperDb paper(4);
        DropDownWindow w;
        w.window->resize(500, 300);
        auto *box = new QListWidget(w.window.get());
        box->hide();
        // The grid behind: the lines the list fills a cell of.
        db::Query lines;
        lines.setConnection(&paper.sdb.con());
        lines.setCachedUpdates(true);
        OpenSQL(lines, QStringLiteral("select fstrName, fstrCode, fstrMemo from Paper order by fstrName"));
        auto *behind = new DataGrid(w.window.get());
        behind->setGeometry(0, 0, 500, 150);
        behind->setDataSet(&lines);
        behind->addFieldColumns();
        // The two kinds share the rest of the test through this pointer. Both hold four entries,
        // so the same keys lead to the same row number in each.
        QWidget *list = listBox ? static_cast<QWidget *>(box) : w.grid;
        QString picked;
        // These handlers play the part of a form: they take the value and close the list. The test
        // uses no mouse, so a filled "picked" after Return shows that the key raises the same
        // signal the form listens to.
        QObject::connect(w.grid, &DataGrid::cellPressed, w.window.get(), [&] {
            picked = w.grid->dataSet()->value(QStringLiteral("fstrName")).toString();
            w.grid->hide();
        });
        QObject::connect(box, &QListWidget::itemClicked, w.window.get(), [&](QListWidgetItem *item) {
            picked = item->text();
            box->hide();
        });
        w.window->show();
        // Keyboard focus exists only in an active window; without this wait focusWidget() could be
        // null when a key is typed.
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        auto editCell = [&] {
            behind->view()->setFocus();
            behind->setCurrentColumn(2);
            behind->openEditor();
            QVERIFY(behind->editor());
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(behind->editor()));
        };
        auto open = [&] {
            if (listBox)
                ShowDropDownList(1, box, QStringLiteral("甲,乙,丙,丁"), QString(), QPoint(10, 40), 120);
            else
                ShowDropDownGrid(1, w.grid, QStringLiteral("select fstrName, fstrCode from Paper order by fstrName"), QString(),
                                 QPoint(10, 40), 200, false);
            QVERIFY(list->isVisible());
        };
        auto listRow = [&] { return listBox ? box->currentRow() : w.grid->dataSet()->currentRow(); };
        // Looks up the focus widget at each call, because the edition decides whether the cell
        // editor or a list box has the focus once the drop-down is open.
        auto type = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };

        editCell();
        open();
        // The full edition leaves the focus where the clerk types.
        if (!simple)
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(behind->editor()));
        // Starting on row 0, the keys go 1, 2, 1, 2. The Up in the middle proves that both
        // directions reach the list, and row 2 is the third entry, 丙 or 纸03.
        type(Qt::Key_Down);
        type(Qt::Key_Down);
        type(Qt::Key_Up);
        type(Qt::Key_Down);
        QCOMPARE(listRow(), 2);
        QCOMPARE(lines.currentRow(), 0); // the grid behind stays on its line
        type(Qt::Key_Return);
        QCOMPARE(picked, listBox ? QStringLiteral("丙") : QStringLiteral("纸03"));
        QVERIFY(list->isHidden());
        QCOMPARE(lines.currentRow(), 0);
        if (!simple)
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(behind->editor()));

        // Escape closes the list and nothing is taken; it goes no further than the list (the
        // window behind would close, or cancel the record typed into).
        picked.clear();
        open();
        type(Qt::Key_Down);
        // Installed on the window and on the grid behind, the places an unhandled Escape would
        // come to. A count of 0 shows that neither received it.
        EscapeCounter escapes;
        w.window->installEventFilter(&escapes);
        behind->installEventFilter(&escapes);
        type(Qt::Key_Escape);
        QVERIFY(list->isHidden());
        QVERIFY(picked.isEmpty());
        QCOMPARE(escapes.count, 0);
        w.window->removeEventFilter(&escapes);
        behind->removeEventFilter(&escapes);
        QCOMPARE(lines.currentRow(), 0);

        // The grid behind moving on closes the list: to another line, to another cell by Tab.
        open();
        lines.moveTo(1);
        QVERIFY(list->isHidden());
        // Opens the editor again on the new line, so that the Tab below has an editor to be typed
        // into.
        editCell();
        open();
        // Sent straight to the cell editor and not through type(), because in the simple edition
        // the focus may be in the list box, where Tab would not leave the cell.
        QTest::keyClick(behind->editor(), Qt::Key_Tab);
        QVERIFY(list->isHidden());
        QVERIFY(picked.isEmpty());
        SetEdition(Edition::Full);
    }

    // A second drop-down opened while the first shows takes over: the first closes and the keys
    // go to the one opened last (two lists routing keys to each other never settled).
    void secondDropDownTakesTheKeys()
    {
        PaperDb paper(3);
        DropDownWindow w;
        auto *box = new QListWidget(w.window.get());
        box->hide();
        auto *edit = new QLineEdit(w.window.get());
        edit->setGeometry(0, 0, 100, 20);
        w.window->show();
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        edit->setFocus();
        // The list box starts on row 0, and so does the grid. After one Down, the grid on row 1
        // and the box still on row 0 show that the key went to one of them only.
        ShowDropDownList(1, box, QStringLiteral("甲,乙,丙"), QString(), QPoint(0, 20), 100);
        ShowDropDownGrid(2, w.grid, QStringLiteral("select fstrName from Paper order by fstrName"), QString(), QPoint(0, 20), 100,
                         false);
        QVERIFY(box->isHidden());
        QVERIFY(w.grid->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(w.grid->dataSet()->currentRow(), 1);
        QCOMPARE(box->currentRow(), 0);
    }

    // A list with nothing in it closes on Return, from where the clerk types, in both kinds.
    void emptyDropDownClosesOnReturn()
    {
        PaperDb paper(0);
        DropDownWindow w;
        auto *box = new QListWidget(w.window.get());
        box->hide();
        auto *edit = new QLineEdit(w.window.get());
        edit->setGeometry(0, 0, 100, 20);
        w.window->show();
        QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
        edit->setFocus();
        ShowDropDownList(1, box, QString(), QString(), QPoint(0, 20), 100);
        QVERIFY(box->isVisible());
        // No handler is connected here that could hide the list, so the closing comes from the
        // drop-down's own key handling. A form gets no pick to react to when there is no row.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(box->isHidden());
        ShowDropDownGrid(2, w.grid, QStringLiteral("select fstrName from Paper"), QString(), QPoint(0, 20), 100, false);
        // The edition is Full here, which shows an empty grid; the simple one would leave it
        // hidden and there would be nothing to close.
        QVERIFY(w.grid->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(w.grid->isHidden());
    }

    // A list opened under the right-hand edge of its window moves left to show whole; one opened
    // in the window's bottom opens above its anchor.
    void dropDownStaysInsideItsWindow()
    {
        PaperDb paper(3);
        DropDownWindow w; // 500 x 300
        ShowDropDownGrid(1, w.grid, QStringLiteral("select fstrName from Paper order by fstrName"), QString(), QPoint(450, 40), 120,
                         false);
        // At x 450 a width of 120 would end at 570, so x becomes 500 - 120 = 380. The other values
        // are 40 + 16 = 56 for the top and 3 * 16 + 2 = 50 for the height.
        QCOMPARE(w.grid->geometry(), QRect(380, 56, 120, 50));
        auto *box = new QListWidget(w.window.get());
        ShowDropDownList(1, box, QStringLiteral("甲,乙"), QString(), QPoint(490, 290), 60);
        // Both corrections at once: x becomes 500 - 60 = 440, and since 290 + 16 + 32 passes 300,
        // the top becomes 290 - 32 = 258.
        QCOMPARE(box->geometry(), QRect(440, 258, 60, 32));
    }

    void dropDownGridPositionsAndPlacesAbove()
    {
        PaperDb paper(5);
        DropDownWindow w;
        const QString sql = QStringLiteral("select fstrName, fstrCode from Paper where fstrName <> :skip order by fstrName");
        ShowDropDownGrid(1, w.grid, sql, QStringLiteral("纸04"), QPoint(10, 250), 200, true,
                         {{QStringLiteral("skip"), QStringLiteral("纸01")}});
        db::Query *q = DropDownQuery();
        QCOMPARE(firstFieldTexts(*q), (QStringList{QStringLiteral("纸02"), QStringLiteral("纸03"), QStringLiteral("纸04"),
                                                   QStringLiteral("纸05"), NewRowMarker}));
        // The start text 纸04 is found in row 2 of the result, not row 3, because the :skip
        // parameter has removed 纸01.
        QCOMPARE(q->currentRow(), 2);
        // Four papers and the marker make 5 * 16 + 2 = 82. Below the anchor this would end at 348,
        // past 300, so the grid stands directly above 250.
        QCOMPARE(w.grid->geometry(), QRect(10, 250 - 82, 200, 82));

        // The next drop-down frees the shared query and makes a new one; the grid follows it.
        QPointer<db::Query> previous(q);
        ShowDropDownGrid(2, w.grid, QStringLiteral("select fstrCode from Paper order by fstrCode"), QString(), QPoint(0, 0),
                         100, false);
        QVERIFY(!previous);
        QVERIFY(DropDownQuery());
        QCOMPARE(w.grid->dataSet(), DropDownQuery());
        // The columns are rebuilt for the new SQL: the two of the first drop-down are gone. A sole
        // column stays, although the last one was hidden when there were two.
        QCOMPARE(w.grid->columnCount(), 1);
        QCOMPARE(w.grid->column(0)->fieldName().toLower(), QStringLiteral("fstrcode"));
    }

    void refreshAfterANewEntry()
    {
        PaperDb paper(3);
        DropDownWindow w;
        ShowDropDownGrid(1, w.grid, QStringLiteral("select fstrName, fstrCode from Paper order by fstrName"), QString(),
                         QPoint(10, 20), 200, true);
        // The callback stores the new paper, and the rows are read after it has run, which is why
        // 纸09 is in the result. The marker is added again behind it.
        RefreshDropDownGrid(w.grid, [&] { paper.addPaper(QStringLiteral("纸09")); });
        db::DataSet *ds = w.grid->dataSet();
        QCOMPARE(firstFieldTexts(*ds), (QStringList{QStringLiteral("纸01"), QStringLiteral("纸02"), QStringLiteral("纸03"),
                                                    QStringLiteral("纸09"), NewRowMarker}));
        QCOMPARE(ds->currentRow(), 3); // the new entry, just before the marker
        // After a refresh the short list gets 16 px on top of its rows, not the 2-px frame used on
        // opening: 5 * 16 + 16 = 96.
        QCOMPARE(w.grid->height(), 5 * 16 + 16);
        QCOMPARE(paper.stored(), 4);

        for (int i = 10; i < 16; ++i)
            paper.addPaper(QStringLiteral("纸%1").arg(i));
        // An empty function is allowed and means only "read again". The refresh keeps the same
        // query object, so ds stays usable, whereas a new ShowDropDownGrid would free it. Ten
        // papers and the marker make 11 rows.
        RefreshDropDownGrid(w.grid, std::function<void()>());
        QCOMPARE(ds->recordCount(), 11);
        // A long list: the whole rows of 160 (nine) and the 2-px frame, its last row never cut.
        QCOMPARE(w.grid->height(), 9 * 16 + 2);
        QCOMPARE(w.grid->view()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }

    void drawing_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::newRow("selected") << true;
        QTest::newRow("not selected") << false;
    }
    void drawing()
    {
        QFETCH(bool, selected);
        const QColor selectedColor(0xFF, 0xCF, 0x31), normalColor(Qt::white);
        QListWidget list;
        list.addItem(QStringLiteral("铜版纸"));
        QImage image(120, 16, QImage::Format_RGB32);
        // Black is neither of the two expected backgrounds, so an item that is not painted at all
        // fails the check.
        image.fill(Qt::black);
        {
            QPainter p(&image);
            DrawListBoxItem(p, list, 0, QRect(0, 0, 120, 16), selected, selectedColor, normalColor, Qt::red);
        }
        // A point near the right end and the top, away from the text on the left, so it shows
        // plain background.
        QCOMPARE(image.pixelColor(118, 1), selected ? selectedColor : normalColor);

        DataGrid::CellPaint cell;
        cell.current = selected;
        cell.background = normalColor;
        cell.foreground = Qt::red;
        bool drawn = false;
        cell.drawDefault = [&drawn] { drawn = true; };
        // Only the current cell gets the highlight and the shared style's text colour; others keep
        // the colours they came with. The default drawing has to be called in both cases, or the
        // cell would stay without its text.
        DrawGridCellHighlighted(cell, selectedColor);
        QVERIFY(drawn);
        QCOMPARE(cell.background, selected ? selectedColor : normalColor);
        QCOMPARE(cell.foreground, selected ? widgets::GridStyle::shared().textColor : QColor(Qt::red));
    }

    void firstColumnWidth_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("listStyle");
        QTest::addColumn<int>("width");
        QTest::newRow("record numbers, list") << "ROWNO" << true << 36;
        QTest::newRow("record numbers, base form") << "ROWNO" << false << 36;
        QTest::newRow("data column, list") << "fstrName" << true << 15;
        QTest::newRow("data column, base form") << "fstrName" << false << 15;
    }
    // The first column takes the indicator width, except record numbers, which must stay readable
    // past row 9.
    void firstColumnWidth()
    {
        QFETCH(QString, field);
        QFETCH(bool, listStyle);
        QFETCH(int, width);
        // Set apart from the 36 the column is created with, so the result tells whether the helper
        // changed the width or left it alone.
        IndicatorColumnWidth = 15;
        widgets::DataGrid grid;
        grid.addColumn(field, QStringLiteral("#"), 36);
        grid.addColumn(QStringLiteral("fstrOther"), QStringLiteral("名称"), 80);
        // Two separate functions share this name, one for list forms and one for base forms. Both
        // have to follow the same width rule, so each field is run through both.
        if (listStyle)
            listform::StyleListGrid(grid, false, QString());
        else
            StyleListGrid(&grid, false);
        QCOMPARE(grid.column(0)->width(), width);
        QCOMPARE(grid.column(1)->width(), 80);
    }

    void displayParametersReachTheWidgets()
    {
        // The globals have to be set before ApplyDisplayParametersToWidgets(), which carries their
        // present values over into the shared widget styles.
        ApplyThemeColors(QStringLiteral("粉红色"));
        MoneyFormat = QStringLiteral("0.000");
        RowHeight = 20;
        NewRowMarker = QStringLiteral("新增");
        ApplyDisplayParametersToWidgets();
        const widgets::GridStyle &s = widgets::GridStyle::shared();
        QCOMPARE(s.gridColor, GridColor);
        QCOMPARE(s.fixedColor, GridFixedColor);
        QCOMPARE(s.moneyFormat, QStringLiteral("0.000"));
        QCOMPARE(s.rowHeight, 20);
        QCOMPARE(s.newRecordText, QStringLiteral("新增"));
        QCOMPARE(widgets::ControlStyle::shared().disabledEditColor, DisabledEditColor);
        DataGrid grid;
        // The value in the comment has its bytes in the order blue, green, red: CB, C0, FF. QColor
        // takes red first.
        QCOMPARE(grid.color(), QColor(0xFF, 0xC0, 0xCB)); // $CBC0FF

        // Created after the parameters were applied, and still it receives the messages below, so
        // the widgets' hooks look for the dialog service when a message comes up.
        ScriptedDialogService dialogs;
        dialogs.answerYesNo(true);
        QVERIFY(widgets::confirm(nullptr, QStringLiteral("删除记录吗？")));
        widgets::reportError(QStringLiteral("违反唯一约束"));
        db::DataSet categories;
        categories.addField(QStringLiteral("fstrCode"), QMetaType::QString);
        categories.addField(QStringLiteral("fstrName"), QMetaType::QString);
        categories.open();
        widgets::CategoryTree tree;
        tree.setDataSet(&categories);
        tree.setDataField(QStringLiteral("fstrCode"));
        tree.setFieldCodeName(QStringLiteral("fstrName"));
        tree.setFieldCodeRuls(QStringLiteral("22"));
        // The one-character code does not fit the rule "22", so the node is refused and the tree
        // reports it once, as a plain message.
        QVERIFY(!tree.AddNode(QStringLiteral("1"), QStringLiteral("纸类")));
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::YesNo), QStringList{QStringLiteral("删除记录吗？")});
        // The error text passes through ApplicationErrorText before it is shown, so the raw text
        // is not what the dialog receives.
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message),
                 QStringList{ApplicationErrorText(QStringLiteral("违反唯一约束"))});
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Plain).size(), 1);
        QVERIFY(dialogs.texts(ScriptedDialogService::Kind::Plain).first().startsWith(QStringLiteral("请按照编码规则:")));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the class has no meta-object code to link.
TAVREL_TEST(GridHelpersTest);
#include "GridHelpersTest.moc"
