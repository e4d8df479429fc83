// The edit-button option of combo boxes and grid columns: text lists storing texts or positions,
// the query drop-down reading its statement at every opening and writing several fields, the
// plain button, and positions assigned through the combo box's value.
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbComboBox.h"
#include "platform/widgets/DropDowns.h"
#include "platform/widgets/GridLayoutStore.h"
#include "platform/widgets/GridStyle.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/SelectOption.h"
#include "platform/widgets/UiErrors.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAbstractItemView>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

using namespace widgets;

namespace {

// The order matters: a stored position counts from 0 in this list, so 张 is 0, 卷 is 1, 令 is 2 and 吨
// is 3, and the expected values of the tests below are written from it.
const QStringList kUnits{QStringLiteral("张"), QStringLiteral("卷"), QStringLiteral("令"), QStringLiteral("吨")};

// The job ticket's size column: the name stays, width and length come from the chosen size.
WexSelectOption sizeOption()
{
    // No connection is set here; a control bound to m_rows reads the statement over that data
    // set's connection, and an unbound one has to be given its own.
    WexSelectOption o;
    o.wexType = WexType::ytSql;
    // The lines form one statement, with the sorting on a line of its own. The sorting fixes the
    // rows the key presses count on: 大度全开 comes before 正度全开, although init() inserts them the
    // other way round.
    o.sqlytText = {QStringLiteral("select fstrStyleName, fdblwidth, fdbllength from Base_Style"),
                   QStringLiteral("order by fstrStyleName")};
    // Entries pair with the statement's columns by place: the empty one leaves the first column
    // unwritten, the second column goes to fdblWidth and the third to fdblLength. The blanks
    // around the last name are deliberate, as the field must be found in spite of them.
    o.writeFields = {QString(), QStringLiteral("fdblWidth"), QStringLiteral(" fdblLength ")};
    return o;
}

} // namespace

// Drives real combo boxes and grids with keys and mouse against a scratch SQLite database, then
// reads the outcome back from the one edited record. The database is made once for the class,
// while init() resets the size table, the record and the collected errors before each data row.
// Members are destroyed in reverse order, so the window with its controls goes before the data set
// they are bound to, and the data set before the database it uses.
class SelectOptionTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<testsupport::ScratchDb> m_db;
    // The data set the controls edit, made anew by init(). Controls get it as a plain pointer, so
    // it has to outlive their use of it.
    std::unique_ptr<db::DataSet> m_rows;
    // Owns the controls of the current test through Qt's parent and child tree; assigning a new
    // window deletes the previous one with its grid or combo box.
    std::unique_ptr<QWidget> m_win;
    // Messages caught by the error reporter since the last init(), so a test can count the errors
    // it caused.
    QStringList m_errors;

    // The edited rows: a size name, its width and length, a unit and a GUID, on the database.
    void makeRows()
    {
        m_rows = std::make_unique<db::DataSet>();
        // The query drop-downs of bound controls have no other connection to read from, because
        // sizeOption() leaves its own unset.
        m_rows->setConnection(&m_db->con());
        m_rows->addField(QStringLiteral("fstrSize"), QMetaType::QString);
        m_rows->addField(QStringLiteral("fdblWidth"), QMetaType::Double);
        m_rows->addField(QStringLiteral("fdblLength"), QMetaType::Double);
        m_rows->addField(QStringLiteral("fstrUnit"), QMetaType::QString);
        m_rows->addField(QStringLiteral("fguid"), QMetaType::QUuid);
        m_rows->open();
        // 10 and 20 match no size in Base_Style, so a field that was not written is told apart
        // from one that was. The unit "1" reads two ways: as a plain text, or as the position of
        // 卷. The GUID starts null.
        m_rows->appendRecord({QStringLiteral("自定"), 10.0, 20.0, QStringLiteral("1"), QVariant()});
        m_rows->first();
    }

    // Shows a grid on m_rows with the option on its first column and leaves that cell's editor
    // open. The grid belongs to m_win; the result is null when the window does not come up in
    // time, so callers check it before use.
    DataGrid *makeGrid(const WexSelectOption &option, int dropDownRows = 7)
    {
        m_win = std::make_unique<QWidget>();
        auto *lay = new QVBoxLayout(m_win.get());
        auto *grid = new DataGrid(m_win.get());
        lay->addWidget(grid);
        grid->setDataSet(m_rows.get());
        grid->addColumn(QStringLiteral("fstrSize"), QStringLiteral("尺寸"), 120);
        grid->addColumn(QStringLiteral("fdblWidth"), QStringLiteral("宽"), 60);
        grid->addColumn(QStringLiteral("fdblLength"), QStringLiteral("长"), 60);
        grid->column(0)->setSelectOption(option);
        grid->column(0)->setDropDownRows(dropDownRows);
        m_win->resize(500, 300);
        m_win->show();
        // Keys are sent to the widget that has the focus, and a window that is not up yet cannot
        // give its children the focus.
        if (!QTest::qWaitForWindowExposed(m_win.get()))
            return nullptr;
        // The order counts: the grid takes the focus, the column with the option becomes the
        // current one, and the editor then opens in that cell. Callers send Alt+Down straight to
        // the focused editor.
        grid->setFocus();
        grid->setCurrentColumn(0);
        grid->openEditor();
        return grid;
    }

    // Alt+Down into the widget that has the focus (the cell's editor).
    DropDownGrid *openGridDropDown(DataGrid *grid)
    {
        // With the focus outside the grid the key would go to some other widget, so the helper
        // gives null and the caller's check fails there.
        QWidget *focus = QApplication::focusWidget();
        if (!focus || !grid->isAncestorOf(focus))
            return nullptr;
        QTest::keyClick(focus, Qt::Key_Down, Qt::AltModifier);
        // The search by name also finds a drop-down that is hidden, whether closed earlier or
        // never shown, so a result alone does not mean it opened; callers test isVisible() as
        // well.
        return grid->findChild<DropDownGrid *>(QStringLiteral("dropDownGrid"));
    }

    // Adds n sizes to the two that init() inserts. The number is padded to three digits so that
    // sorting by text keeps the numeric order: i = 7 gives S007 with width 107 and length 207.
    void insertSizes(int n)
    {
        for (int i = 0; i < n; ++i)
            m_db->con().execute(QStringLiteral("insert into Base_Style (fstrStyleName, fdblwidth, fdbllength) values (:n, :w, :l)"),
                                {{QStringLiteral("n"), QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0'))},
                                 {QStringLiteral("w"), 100 + i},
                                 {QStringLiteral("l"), 200 + i}});
    }

private slots:
    void initTestCase()
    {
        // One database serves the whole class, as making the schema for each data row would repeat
        // the same work; the rows the tests change are put back by init().
        m_db = std::make_unique<testsupport::ScratchDb>(db::Dialect::SQLite, testsupport::ScratchDb::Schema::Migrated);
        QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
        // The reporter is global and holds this object, so cleanupTestCase() has to take it back
        // before the object goes.
        setErrorReporter([this](const QString &m) { m_errors << m; });
    }

    // Runs before each data row, not just before each test function, so a row never sees the
    // sizes, the edited values or the errors of the one before.
    void init()
    {
        m_errors.clear();
        m_db->con().execute(QStringLiteral("delete from Base_Style"));
        m_db->con().execute(QStringLiteral("insert into Base_Style (fstrStyleName, fdblwidth, fdbllength) values ('正度全开', 787, 1092)"));
        m_db->con().execute(QStringLiteral("insert into Base_Style (fstrStyleName, fdblwidth, fdbllength) values ('大度全开', 889, 1194)"));
        makeRows();
    }

    // What an option works as, given its type and its lines. Text and query types need at least
    // one line that is not blank, or they fall back to ytNull; ytPop needs none.
    void modes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("effective");
        QTest::newRow("null") << int(WexType::ytNull) << kUnits << int(WexType::ytNull);
        QTest::newRow("text") << int(WexType::ytText) << kUnits << int(WexType::ytText);
        QTest::newRow("text without lines") << int(WexType::ytText) << QStringList{QStringLiteral("  ")} << int(WexType::ytNull);
        QTest::newRow("sql without lines") << int(WexType::ytSql) << QStringList() << int(WexType::ytNull);
        QTest::newRow("pop") << int(WexType::ytPop) << QStringList() << int(WexType::ytPop);
        // ytArr behaves as a plain button, and ytProc as no option at all, even though it is given
        // usable lines here.
        QTest::newRow("arr as pop") << int(WexType::ytArr) << QStringList() << int(WexType::ytPop);
        QTest::newRow("proc as null") << int(WexType::ytProc) << kUnits << int(WexType::ytNull);
    }
    void modes()
    {
        QFETCH(int, type);
        QFETCH(QStringList, lines);
        QFETCH(int, effective);
        WexSelectOption o;
        o.wexType = WexType(type);
        o.sqlytText = lines;
        QCOMPARE(int(o.effectiveType()), effective);
    }

    // A stored position may be a number or a text holding one. Whatever names no line gives an
    // empty text instead of an error: 4 is just past the last index 3, -1 lies before the first,
    // and 卷 is a line's text but not a number.
    void positions_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("first") << QVariant(0) << QStringLiteral("张");
        QTest::newRow("last") << QVariant(QStringLiteral("3")) << QStringLiteral("吨");
        QTest::newRow("past the end") << QVariant(4) << QString();
        QTest::newRow("negative") << QVariant(-1) << QString();
        QTest::newRow("no number") << QVariant(QStringLiteral("卷")) << QString();
        QTest::newRow("null") << QVariant() << QString();
    }
    void positions()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        QCOMPARE(TextAtPosition(kUnits, stored), shown);
    }

    void visibleColumnWidths()
    {
        // The second argument is taken off the width, the rest is divided by the column count in
        // whole numbers, and a small allowance is subtracted. For 200 and 16: one column gets 184
        // - 6 = 178, two get 92 - 4 = 88, and three get 61 - 5 = 56, the third of 184 being cut
        // down to 61.
        QCOMPARE(VisColumnWidth(200, 16, 1), 184 - 1 - 5);
        QCOMPARE(VisColumnWidth(200, 16, 2), 92 - 2 - 2);
        QCOMPARE(VisColumnWidth(200, 16, 3), 61 - 3 - 2);
        // Three rows of 18, a line for each and one more make 54 + 3 + 1 = 58. Eight rows exceed
        // the limit of 7, so the height passed in, 500, comes back unchanged.
        QCOMPARE(QueryDropDownHeight(3, 18, 7, 500), 3 * 18 + 3 + 1);
        QCOMPARE(QueryDropDownHeight(8, 18, 7, 500), 500);
    }

    // Choosing in a text-list combo box: the text, or with isInteger its position (-1 for the
    // empty first line, k - 1 for the k-th text).
    void comboTextList_data()
    {
        // downs counts the presses of Down from the first line. The stored position is the line
        // reached, less one when an empty line leads the list: one press there reaches 张 and
        // stores 1 - 1 = 0, and no press stores 0 - 1 = -1.
        QTest::addColumn<bool>("isInteger");
        QTest::addColumn<bool>("firstEmpty");
        QTest::addColumn<int>("downs");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("text") << false << false << 2 << QStringLiteral("令") << QStringLiteral("令");
        QTest::newRow("position") << true << false << 2 << QStringLiteral("2") << QStringLiteral("令");
        QTest::newRow("position after empty line") << true << true << 1 << QStringLiteral("0") << QStringLiteral("张");
        QTest::newRow("empty first line") << true << true << 0 << QStringLiteral("-1") << QString();
    }
    void comboTextList()
    {
        QFETCH(bool, isInteger);
        QFETCH(bool, firstEmpty);
        QFETCH(int, downs);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        // The unit is replaced by a text no line has, which makes the list open on its first line.
        // With the initial "1" an integer option would have a matching line, 卷, and the presses
        // would be counted from there.
        m_rows->edit();
        m_rows->setValue(QStringLiteral("fstrUnit"), QStringLiteral("不在表中"));
        m_rows->post();
        m_win = std::make_unique<QWidget>();
        auto *combo = new DbComboBox(m_win.get());
        combo->setDataSet(m_rows.get());
        combo->setDataField(QStringLiteral("fstrUnit"));
        WexSelectOption o;
        o.wexType = WexType::ytText;
        o.sqlytText = kUnits;
        o.isInteger = isInteger;
        o.isFistEmpty = firstEmpty;
        combo->setSelectOption(o);
        combo->setSelectOption(o); // set twice: still one empty first line
        // Four units, or five lines with the empty one; a second empty line from the repeated call
        // would make it six.
        QCOMPARE(combo->count(), kUnits.size() + (firstEmpty ? 1 : 0));
        m_win->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_win.get()));
        combo->lineEdit()->setFocus();
        QTest::keyClick(combo->lineEdit(), Qt::Key_Down, Qt::AltModifier);
        DropDownList *list = combo->textDropDown();
        QTRY_VERIFY(list && list->isVisible());
        QCOMPARE(list->list()->currentRow(), 0); // a text not in the list: the first line
        // Once the list is open the keys belong to whichever widget it gave the focus to, so the
        // focus widget is asked for again at each press.
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(m_rows->value(QStringLiteral("fstrUnit")).toString(), stored);
        QCOMPARE(combo->currentText(), shown);
    }

    // A text list whose lines all fit shows them all: each line as tall as its Chinese text is
    // laid out (taller than the list's Latin font), no scroll bar, the last line inside the list,
    // Down moving the highlight and scrolling nothing.
    void chineseTextListShowsEveryLine_data()
    {
        // The same list is reached by two routes, from a combo box and from a grid cell's editor,
        // and must be laid out alike in both.
        QTest::addColumn<bool>("inGrid");
        QTest::newRow("combo box") << false;
        QTest::newRow("grid column") << true;
    }
    void chineseTextListShowsEveryLine()
    {
        QFETCH(bool, inGrid);
        WexSelectOption o;
        o.wexType = WexType::ytText;
        o.sqlytText = QStringList{QStringLiteral("发外加工"), QStringLiteral("内部加工"), QStringLiteral("本厂纸")};
        o.isFistEmpty = true;
        DropDownList *list = nullptr;
        if (inGrid) {
            // Seven lines are allowed and four are needed, so nothing calls for scrolling.
            DataGrid *grid = makeGrid(o, 7);
            QVERIFY(grid);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
            list = grid->findChild<DropDownList *>(QStringLiteral("dropDownList"));
        } else {
            m_win = std::make_unique<QWidget>();
            auto *combo = new DbComboBox(m_win.get());
            combo->setDataSet(m_rows.get());
            combo->setDataField(QStringLiteral("fstrUnit"));
            combo->setSelectOption(o);
            m_win->show();
            QVERIFY(QTest::qWaitForWindowExposed(m_win.get()));
            combo->lineEdit()->setFocus();
            QTest::keyClick(combo->lineEdit(), Qt::Key_Down, Qt::AltModifier);
            list = combo->textDropDown();
        }
        QTRY_VERIFY(list && list->isVisible());
        QListWidget *lines = list->list();
        // Three texts and the empty line in front of them.
        QCOMPARE(lines->count(), 4);
        // The height a Chinese line takes as laid out, measured on a list of its own.
        QListWidget probe;
        // The probe takes the list's font, so a difference in height can come only from how the
        // list sizes its lines, not from the letters measured.
        probe.setFont(lines->font());
        probe.addItem(o.sqlytText.first());
        probe.ensurePolished();
        const int textHeight = probe.sizeHintForRow(0);
        for (int r = 0; r < lines->count(); ++r)
            QVERIFY2(lines->visualItemRect(lines->item(r)).height() >= textHeight,
                     qPrintable(QStringLiteral("line %1 is lower than its text").arg(r)));
        QVERIFY(!lines->verticalScrollBar()->isVisible());
        QVERIFY(!lines->horizontalScrollBar()->isVisible());
        const QRect last = lines->visualItemRect(lines->item(lines->count() - 1));
        QVERIFY2(lines->viewport()->rect().contains(last),
                 qPrintable(QStringLiteral("last line %1,%2 %3x%4 outside %5x%6")
                                .arg(last.x()).arg(last.y()).arg(last.width()).arg(last.height())
                                .arg(lines->viewport()->width()).arg(lines->viewport()->height())));
        // Two steps stay within the four lines. A list even slightly too low for its content would
        // scroll here, which the next check would show as a value other than 0.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(lines->verticalScrollBar()->value(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!list->isVisible());
    }

    // The combo box's text list has the size grip too: dragged, it grows by whole lines and the
    // width dragged, Escape closes it without a choice, and it opens again at that size.
    void comboTextListKeepsItsSize()
    {
        m_win = std::make_unique<QWidget>();
        auto *combo = new DbComboBox(m_win.get());
        combo->setDataSet(m_rows.get());
        combo->setDataField(QStringLiteral("fstrUnit"));
        WexSelectOption o;
        o.wexType = WexType::ytText;
        // Twelve lines against four shown leave room for the list to grow by dragging; with fewer
        // lines the content could limit the height before the grip does.
        for (int i = 1; i <= 12; ++i)
            o.sqlytText << QStringLiteral("%1开").arg(i);
        combo->setSelectOption(o);
        combo->setDropDownRows(4);
        const QString before = m_rows->value(QStringLiteral("fstrUnit")).toString();
        QSignalSpy closeUps(combo, &DbComboBox::closeUp);
        m_win->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_win.get()));
        combo->lineEdit()->setFocus();
        QTest::keyClick(combo->lineEdit(), Qt::Key_Down, Qt::AltModifier);
        DropDownList *list = combo->textDropDown();
        QTRY_VERIFY(list && list->isVisible());
        // The 4 subtracted is what the list's height has beyond its lines, the 4 divided by is the
        // row count set above. The division drops a remainder, so the next check confirms that the
        // height really is whole lines: at 20 a line, 84 in all.
        const int lineH = (list->height() - 4) / 4;
        QCOMPARE(list->height(), 4 * lineH + 4);
        const int startWidth = list->width();
        QWidget *grip = list->findChild<QWidget *>(QStringLiteral("sizeGrip"));
        QVERIFY(grip && grip->isVisible());
        const QPoint from = grip->rect().center();
        // Three line heights down and 60 to the right: 4 + 3 = 7 lines, and a width of startWidth
        // + 60. At 20 a line the height goes from 84 to 144.
        const QPoint to = from + QPoint(60, 3 * lineH);
        QTest::mousePress(grip, Qt::LeftButton, {}, from);
        QTest::mouseMove(grip, to);
        QTest::mouseRelease(grip, Qt::LeftButton, {}, to);
        QCOMPARE(list->height(), 7 * lineH + 4);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!list->isVisible());
        // The signal may arrive after the list is hidden, so it is waited for. Its argument is
        // false because Escape chose nothing, and the field still holds its earlier value.
        QTRY_COMPARE(closeUps.size(), 1);
        QCOMPARE(closeUps.at(0).at(0).toBool(), false);
        QCOMPARE(m_rows->value(QStringLiteral("fstrUnit")).toString(), before);
        // The dragged size is handed back to the combo box as a row count and a width, which is
        // what the next opening is built from.
        QCOMPARE(combo->dropDownRows(), 7);
        QCOMPARE(combo->dropDownWidth(), startWidth + 60);
        combo->lineEdit()->setFocus();
        QTest::keyClick(combo->lineEdit(), Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(list->height(), 7 * lineH + 4);
        QCOMPARE(list->width(), startWidth + 60);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!list->isVisible());
    }

    // Windows assign values by text; an integer option stores the position, "-1" for a text
    // that is not in the list.
    void comboValueAssignment_data()
    {
        QTest::addColumn<bool>("isInteger");
        QTest::addColumn<QString>("assigned");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("value");
        // What is assigned is a text, what is stored and read back is its position: 吨 is the
        // fourth unit, so the field and value() both give "3". Without isInteger a text outside
        // the list is kept as it is.
        QTest::newRow("position of a text") << true << QStringLiteral("吨") << QStringLiteral("3") << QStringLiteral("3");
        QTest::newRow("text not in the list") << true << QStringLiteral("箱") << QStringLiteral("-1") << QStringLiteral("-1");
        QTest::newRow("plain option keeps the text") << false << QStringLiteral("箱") << QStringLiteral("箱") << QStringLiteral("箱");
    }
    void comboValueAssignment()
    {
        QFETCH(bool, isInteger);
        QFETCH(QString, assigned);
        QFETCH(QString, stored);
        QFETCH(QString, value);
        DbComboBox combo;
        combo.setDataSet(m_rows.get());
        combo.setDataField(QStringLiteral("fstrUnit"));
        WexSelectOption o;
        o.wexType = WexType::ytText;
        o.sqlytText = kUnits;
        o.isInteger = isInteger;
        combo.setSelectOption(o);
        // The record's "1" is shown as the unit at position 1, or as itself when the option stores
        // texts.
        QCOMPARE(combo.currentText(), isInteger ? QStringLiteral("卷") : QStringLiteral("1")); // stored "1"
        combo.setValue(assigned);
        QCOMPARE(m_rows->value(QStringLiteral("fstrUnit")).toString(), stored);
        QCOMPARE(combo.value().toString(), value);
    }

    // The query drop-down of a grid column, chosen with the keys: width and length written,
    // the first column skipped by its empty line; the marker and the empty row write nothing.
    void gridQueryDropDown_data()
    {
        // downs counts from the top row. Sorted, the sizes are 大度全开 (889 x 1194) and 正度全开 (787 x
        // 1092); an empty row, when asked for, comes before them and the new-record marker after
        // them. So one press gives 787 without the empty row but 889 with it, and two presses with
        // the marker pass both sizes and land on it.
        QTest::addColumn<bool>("newRecord");
        QTest::addColumn<bool>("firstEmpty");
        QTest::addColumn<int>("downs");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("length");
        QTest::addColumn<int>("newEntries");
        QTest::newRow("second size") << false << false << 1 << 787.0 << 1092.0 << 0;
        QTest::newRow("first size after the empty row") << false << true << 1 << 889.0 << 1194.0 << 0;
        QTest::newRow("empty row") << false << true << 0 << 10.0 << 20.0 << 0;
        QTest::newRow("marker with Enter") << true << false << 2 << 10.0 << 20.0 << 1;
    }
    void gridQueryDropDown()
    {
        QFETCH(bool, newRecord);
        QFETCH(bool, firstEmpty);
        QFETCH(int, downs);
        QFETCH(double, width);
        QFETCH(double, length);
        QFETCH(int, newEntries);
        WexSelectOption o = sizeOption();
        o.isNewRecord = newRecord;
        o.isFistEmpty = firstEmpty;
        // Limits what is shown, not what is written: width and length come from the two hidden
        // columns.
        o.visCount = 1;
        DataGrid *grid = makeGrid(o);
        QVERIFY(grid);
        QSignalSpy entries(grid, &DataGrid::newEntryRequested);
        DropDownGrid *popup = openGridDropDown(grid);
        QVERIFY(popup && popup->isVisible());
        const db::DataSet *shown = popup->grid()->dataSet();
        QCOMPARE(shown->recordCount(), 2 + (newRecord ? 1 : 0) + (firstEmpty ? 1 : 0));
        QVERIFY(!popup->grid()->column(1)->isVisible()); // one column shown
        // Three rows or fewer: the grid is fitted to them.
        QCOMPARE(popup->grid()->height(), shown->recordCount() * popup->grid()->rowHeight() + shown->recordCount() + 1);
        if (newRecord)
            QVERIFY(IsNewRecordMarker(shown->valueAt(shown->recordCount() - 1, 0), GridStyle::shared().newRecordKey));
        // The popup must have taken the focus, or the keys below would move the edited grid
        // instead of the list of sizes.
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus && popup->isAncestorOf(focus));
        // Starts from the top row wherever the drop-down placed itself, so that downs means the
        // same in each data row.
        QTest::keyClick(focus, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!popup->isVisible());
        // The name keeps its old text although a size was chosen, because the first entry of
        // writeFields is empty.
        QCOMPARE(m_rows->value(QStringLiteral("fstrSize")).toString(), QStringLiteral("自定"));
        QCOMPARE(m_rows->value(QStringLiteral("fdblWidth")).toDouble(), width);
        QCOMPARE(m_rows->value(QStringLiteral("fdblLength")).toDouble(), length);
        QCOMPARE(entries.count(), newEntries);
        // The statement is read at every opening: a size added meanwhile is offered.
        m_db->con().execute(QStringLiteral("insert into Base_Style (fstrStyleName, fdblwidth, fdbllength) values ('A4', 210, 297)"));
        // The same editor is used again: the helper finds a focused widget inside the grid only if
        // closing the popup gave the focus back.
        popup = openGridDropDown(grid);
        QVERIFY(popup && popup->isVisible());
        QCOMPARE(popup->grid()->dataSet()->recordCount(), 3 + (newRecord ? 1 : 0) + (firstEmpty ? 1 : 0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!popup->isVisible());
    }

    void moreRowsThanTheDropDownScroll()
    {
        // With the two sizes from init() this makes 22; the empty row and the marker bring the
        // drop-down to 24 rows.
        insertSizes(20);
        m_rows->edit();
        m_rows->setValue(QStringLiteral("fstrSize"), QStringLiteral("S010"));
        m_rows->post();
        WexSelectOption o = sizeOption();
        o.isNewRecord = true;
        o.isFistEmpty = true;
        DataGrid *grid = makeGrid(o, 5);
        QVERIFY(grid);
        DropDownGrid *popup = openGridDropDown(grid);
        QVERIFY(popup && popup->isVisible());
        QCOMPARE(popup->grid()->dataSet()->recordCount(), 24);
        QCoreApplication::processEvents();
        // Row 0 is the empty row and S000 is row 1, so S010 is row 11. The data set and the view
        // are both checked, as the record could be right while the highlight stands elsewhere.
        QCOMPARE(popup->grid()->dataSet()->currentRow(), 11); // on the cell's text, after the empty row
        QCOMPARE(popup->grid()->view()->currentIndex().row(), 11);
        // Five rows high as first made, not fitted to the 22 rows.
        QCOMPARE(popup->grid()->height(), 5 * popup->grid()->rowHeight() + 5 + 1);
        // Ctrl+End goes to the marker in row 23, and Up to row 22, the last real size.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(m_rows->value(QStringLiteral("fdblWidth")).toDouble(), 787.0); // 正度全开 sorts last, before "新记录"
    }

    void failingStatementKeepsTheDropDownShut()
    {
        WexSelectOption o = sizeOption();
        // The unknown column makes the database refuse the statement, so the failure comes while
        // the drop-down is being filled.
        o.sqlytText = {QStringLiteral("select fstrStyleName, nosuchcolumn from Base_Style")};
        DataGrid *grid = makeGrid(o);
        QVERIFY(grid);
        DropDownGrid *popup = openGridDropDown(grid);
        // Both outcomes are accepted, no popup made or one left hidden; what counts is that none
        // is on screen, that one error was reported and that the record is unchanged.
        QVERIFY(!popup || !popup->isVisible());
        QCOMPARE(m_errors.size(), 1);
        QCOMPARE(m_rows->value(QStringLiteral("fdblWidth")).toDouble(), 10.0);
    }

    // A query combo box: the chosen row's columns go into the named fields; a GUID field is
    // never given an empty text; an unbound box takes the first column as its text.
    void comboQueryDropDown_data()
    {
        QTest::addColumn<bool>("bound");
        QTest::newRow("bound") << true;
        QTest::newRow("unbound") << false;
    }
    void comboQueryDropDown()
    {
        QFETCH(bool, bound);
        // A known GUID is stored first, since with a null field there would be no telling a value
        // that was kept from one that was cleared.
        const QUuid kept = QUuid::createUuid();
        m_rows->edit();
        m_rows->setValue(QStringLiteral("fguid"), kept);
        m_rows->post();
        m_win = std::make_unique<QWidget>();
        auto *combo = new DbComboBox(m_win.get());
        WexSelectOption o = sizeOption();
        // The columns are crossed on purpose: the size's width goes into fdblLength, so 889 there
        // proves that the pairing goes by place and not by name. fstr1 is not filled by init(),
        // which gives the GUID field an empty text to turn down.
        o.sqlytText = {QStringLiteral("select fstrStyleName, fdblwidth, fstr1 from Base_Style order by fstrStyleName")};
        o.writeFields = {QStringLiteral("fstrSize"), QStringLiteral("fdblLength"), QStringLiteral("fguid")};
        if (bound) {
            combo->setDataSet(m_rows.get());
            combo->setDataField(QStringLiteral("fstrSize"));
        } else {
            // Without a data set there is no connection to borrow, so the option brings its own.
            o.connection = &m_db->con();
        }
        combo->setSelectOption(o);
        QSignalSpy closeUps(combo, &DbComboBox::closeUp);
        m_win->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_win.get()));
        combo->lineEdit()->setFocus();
        QTest::keyClick(combo->lineEdit(), Qt::Key_Down, Qt::AltModifier);
        DropDownGrid *popup = combo->queryDropDown();
        QVERIFY(popup && popup->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!popup->isVisible());
        QCOMPARE(closeUps.count(), 1);
        // True marks a choice; closing with Escape gives false.
        QCOMPARE(closeUps.at(0).at(0).toBool(), true);
        QCOMPARE(combo->currentText(), QStringLiteral("大度全开"));
        if (bound) {
            QCOMPARE(m_rows->value(QStringLiteral("fstrSize")).toString(), QStringLiteral("大度全开"));
            QCOMPARE(m_rows->value(QStringLiteral("fdblLength")).toDouble(), 889.0);
            QCOMPARE(m_rows->value(QStringLiteral("fguid")).toUuid(), kept); // fstr1 is empty
        } else {
            // writeFields names fields of this record too, but a box that is not bound to it must
            // leave it alone.
            QCOMPARE(m_rows->value(QStringLiteral("fstrSize")).toString(), QStringLiteral("自定"));
        }
    }

    // The text list's grip, dragged as a person drags it: the list grows by whole lines and the
    // width dragged; closed and opened again it keeps that size, and the layout store keeps it
    // for the column (a grid built anew from the stored layout opens its list so).
    void textListKeepsItsSize()
    {
        WexSelectOption o;
        o.wexType = WexType::ytText;
        for (int i = 1; i <= 12; ++i)
            o.sqlytText << QStringLiteral("%1开").arg(i);
        DataGrid *grid = makeGrid(o, 4);
        QVERIFY(grid);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
        auto *list = grid->findChild<DropDownList *>(QStringLiteral("dropDownList"));
        QVERIFY(list && list->isVisible());
        // Four lines of the list's own height, within its frame.
        const int lineH = (list->height() - 4) / 4;
        // Confirms that the line height just worked out has no remainder, as the expected height
        // after the drag is a multiple of it.
        QCOMPARE(list->height(), 4 * lineH + 4);
        const int startWidth = list->width();
        QWidget *grip = list->findChild<QWidget *>(QStringLiteral("sizeGrip"));
        QVERIFY(grip && grip->isVisible());
        const QPoint from = grip->rect().center();
        const QPoint to = from + QPoint(60, 3 * lineH);
        QTest::mousePress(grip, Qt::LeftButton, {}, from);
        QTest::mouseMove(grip, to);
        QTest::mouseRelease(grip, Qt::LeftButton, {}, to);
        QCOMPARE(list->height(), 7 * lineH + 4);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!list->isVisible());
        // The column, not the popup, keeps the size, which is where the layout store can read it.
        QCOMPARE(grid->column(0)->dropDownRows(), 7);
        QCOMPARE(grid->column(0)->dropDownWidth(), startWidth + 60);
        // Opened again: the size the user gave it.
        grid->setFocus();
        // Alt+Down acts on a cell's editor, so the editor is opened again before the key is sent.
        // The list checked next is the same object as before, shown a second time.
        grid->openEditor();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
        QVERIFY(list->isVisible());
        QCOMPARE(list->height(), 7 * lineH + 4);
        QCOMPARE(list->width(), startWidth + 60);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // Kept with the grid's layout.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString ini = dir.filePath(QStringLiteral("layout.ini"));
        GridLayoutStore store(ini, QStringLiteral("Window"));
        store.saveGrid(grid);
        QVERIFY(store.save());
        // Stands for the window's next start: a grid that shares nothing with the first but its
        // field names and the stored file.
        DataGrid again;
        again.addColumn(QStringLiteral("fstrSize"), QStringLiteral("尺寸"), 120);
        again.addColumn(QStringLiteral("fdblWidth"), QStringLiteral("宽"), 60);
        again.column(0)->setSelectOption(o);
        // The row count starts at 4 again, so a 7 after restoring can only come from the file.
        again.column(0)->setDropDownRows(4);
        // A second store object reads the same file and section, so nothing still held in memory
        // by the first one can make the test pass.
        QVERIFY(GridLayoutStore(ini, QStringLiteral("Window")).restoreGrid(&again));
        QCOMPARE(again.column(0)->dropDownRows(), 7);
        QCOMPARE(again.column(0)->dropDownWidth(), startWidth + 60);
        // 0 is the width of a column whose drop-down was never sized; the first column's stored
        // width must not spill over to it.
        QCOMPARE(again.column(1)->dropDownWidth(), 0);
    }

    // A plain button: no drop-down, the window is told.
    void popButtonsTellTheWindow()
    {
        WexSelectOption o;
        o.wexType = WexType::ytPop;
        DataGrid *grid = makeGrid(o);
        QVERIFY(grid);
        // The option itself puts the button on the column; the test adds none.
        QCOMPARE(grid->column(0)->editButtons().size(), 1);
        QSignalSpy clicks(grid, &DataGrid::editButtonClicked);
        QVERIFY(grid->editor());
        const QList<QToolButton *> buttons = grid->editor()->findChildren<QToolButton *>();
        QCOMPARE(buttons.size(), 1);
        QTest::mouseClick(buttons.first(), Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
        // Alt+Down presses the button as a click does, so a clerk reaches the window's own
        // picker from the keyboard; there is no list of the grid's own to open.
        QTest::keyClick(grid->editor(), Qt::Key_Down, Qt::AltModifier);
        // The count runs on from the mouse click above: one click and one key press make two
        // signals.
        QCOMPARE(clicks.count(), 2);
        QVERIFY(!grid->findChild<DropDownGrid *>(QStringLiteral("dropDownGrid")));
        QVERIFY(!grid->findChild<DropDownList *>(QStringLiteral("dropDownList")));

        // The combo box follows the same rule without a data set: Alt+Down emits buttonClicked
        // once, and the list a combo box would normally drop down stays closed.
        DbComboBox combo;
        combo.setSelectOption(o);
        QSignalSpy pressed(&combo, &DbComboBox::buttonClicked);
        combo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&combo));
        combo.lineEdit()->setFocus();
        QTest::keyClick(combo.lineEdit(), Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(pressed.count(), 1);
        QVERIFY(!combo.view()->isVisible());
    }

    // The reporter set in initTestCase() holds a pointer to this object; left in place, an error
    // reported later would write into a destroyed list.
    void cleanupTestCase() { setErrorReporter({}); }
};

TAVREL_TEST(SelectOptionTest);
#include "SelectOptionTest.moc"
