/*
 * Checks the files that grid lists are exported to: what goes into them, how a file name gets its
 * extension, and what the save dialog shows. Most tests fill a small data set, show it in a grid,
 * write it with exportGridTo into a temporary folder or turn a snapshot into bytes, and read the
 * result back. The helpers at the top parse the workbook's XML parts, so that a sheet is checked
 * by cell reference, value and number format. Two tests drive a modal file dialog from a timer.
 * The expected texts for the shared fixture stand in the constants Titles, Shown and Footer.
 */
#include "platform/export/GridExport.h"
#include "platform/export/GridSnapshot.h"
#include "platform/export/GridWriters.h"
#include "tests/export/ExportFixture.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridColumn.h"
#include "tests/support/TestRegistry.h"
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QScopeGuard>
#include "platform/system/ProgramFolder.h"
#include <QTimer>
#include <QTreeView>
#include <cmath>
#include <algorithm>
#include <sys/mman.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QXmlStreamReader>

using namespace gridexport;

namespace {

// A slash parts the upper title from the lower one. Columns 3 and 4 share the upper title 本期, so
// formats with two title rows merge it over both, while CSV and text files keep the joined form in
// one row.
const QStringList Titles{QStringLiteral("#"), QStringLiteral("编号"), QStringLiteral("名称"),
                         QStringLiteral("本期/数量"), QStringLiteral("本期/金额"), QStringLiteral("日期")};
// What the grid shows, row by row, and its footer.
const QList<QStringList> Shown{
    {QStringLiteral("1"), QStringLiteral("A001"), QStringLiteral("普通纸"), QStringLiteral("10.00"), QStringLiteral("1,234.50"), QStringLiteral("2024-01-05")},
    {QStringLiteral("2"), QStringLiteral("A,002"), QStringLiteral("说\"引号\"的纸"), QStringLiteral("2.50"), QStringLiteral("100.25"), QStringLiteral("2024-01-31")},
    {QStringLiteral("3"), QStringLiteral("A003"), QStringLiteral("两行\n文字"), QStringLiteral("0.00"), QStringLiteral("-50.00"), QString()},
    {QStringLiteral("4"), QStringLiteral("A004"), QStringLiteral("  空格  "), QStringLiteral("3.00"), QStringLiteral("0.33"), QStringLiteral("2024-02-01")},
    {QStringLiteral("5"), QStringLiteral("<b>&"), QStringLiteral("x{y}\\z"), QStringLiteral("1.00"), QStringLiteral("1.00"), QStringLiteral("2024-02-02")},
};
// Worked out from Shown: five rows; 10 + 2.5 + 0 + 3 + 1 = 16.50; 1234.50 + 100.25 - 50 + 0.33 + 1
// = 1,286.08. A change to a fixture row has to be followed here and in the tests that spell these
// figures out.
const QStringList Footer{QString(), QStringLiteral("合计"), QStringLiteral("5"), QStringLiteral("16.50"), QStringLiteral("1,286.08"), QString()};

// A cell as the sheet's XML spells it, not yet resolved. For type "s" the value is an index into
// the list that readSharedStrings returns, not the text itself.
struct SheetCell
{
    QString type; // "s" shared string, "n" or empty number
    QString value;
};

// Cells of a worksheet by reference ("D3") and its merged ranges.
QHash<QString, SheetCell> readSheet(const QByteArray &xml, QStringList *merges)
{
    // A cell that has an element but no value gets an entry with an empty value, so contains()
    // tells whether the cell is written and value.isEmpty() whether it holds anything.
    QHash<QString, SheetCell> cells;
    QXmlStreamReader r(xml);
    // Outlives the loop step because the value element comes nested inside the cell element, as a
    // later start element without a reference of its own.
    QString ref;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        if (r.name() == QLatin1String("c")) {
            ref = r.attributes().value(QLatin1String("r")).toString();
            // The lookup with [] creates the entry here, before it is known whether a value
            // follows.
            cells[ref].type = r.attributes().value(QLatin1String("t")).toString();
        } else if (r.name() == QLatin1String("v")) {
            // Reads on to the end of the value element, so the loop goes on behind it.
            cells[ref].value = r.readElementText();
        } else if (r.name() == QLatin1String("mergeCell")) {
            *merges << r.attributes().value(QLatin1String("ref")).toString();
        }
    }
    return cells;
}

// Collects the text elements in file order. Their position serves as the shared string index,
// which holds as long as each string is written as one text element; a string split into formatted
// runs would shift the ones after it.
QStringList readSharedStrings(const QByteArray &xml)
{
    QStringList out;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("t"))
            out << r.readElementText();
    }
    return out;
}

// Gives empty bytes both for a file that cannot be opened and for an empty one, so a test that
// only looks for the absence of something has to check for content first.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}


// A register as the stock and bill lists show it: the row arrow picture, quantities with the
// row's unit after them (137.50 kg), amounts with their currency, and a column without a title
// whose field the window's data names.
struct UnitGrid
{
    // Declared before the grid, which is given a pointer to it: members are destroyed in reverse
    // order, so the data outlives the grid.
    db::DataSet ds;
    widgets::DataGrid grid;
    // The first row is always in kg. Passing "kg" makes a column of one unit, anything else a
    // column of mixed units.
    explicit UnitGrid(const QString &secondUnit)
    {
        ds.addField(QStringLiteral("fstrName"), QMetaType::QString);
        ds.addField(QStringLiteral("fdblQty"), QMetaType::Double);
        ds.addField(QStringLiteral("fstrUnit"), QMetaType::QString);
        ds.addField(QStringLiteral("fdblMoney"), QMetaType::Double);
        ds.addField(QStringLiteral("fstrCurrency"), QMetaType::QString);
        // The label is what the export is expected to use as the title of the column added below
        // without one.
        ds.addField(QStringLiteral("fstrNote"), QMetaType::QString)->setLabel(QStringLiteral("备注"));
        ds.open();
        ds.appendRecord({QStringLiteral("铜版纸"), 137.5, QStringLiteral("kg"), 1000.5, QStringLiteral("RMB"), QStringLiteral("急")});
        ds.appendRecord({QStringLiteral("白板纸"), 20.0, secondUnit, 30.0, QStringLiteral("RMB"), QString()});
        ds.first();
        grid.setDataSet(&ds);
        // No field has this name; the column stands for the picture only, and the tests expect
        // neither a title nor cells from it.
        grid.addColumn(QStringLiteral("PicArr"), QString(), 20);
        grid.addColumn(QStringLiteral("fstrName"), QStringLiteral("名称"), 90);
        widgets::GridColumn *qty = grid.addColumn(QStringLiteral("fdblQty"), QStringLiteral("数量"), 90);
        // Looks the unit up in the same row each time a text is asked for: 137.5 with kg becomes
        // "137.50 kg". It captures this, so the grid must not be used after the fixture is gone.
        qty->setTextHook([this](int row, const QVariant &v) {
            return QString::number(v.toDouble(), 'f', 2) + u' ' + ds.valueAt(row, ds.fieldIndex(QStringLiteral("fstrUnit"))).toString();
        });
        // Names the field the text hook takes its unit from. The hook returns finished text, from
        // which the unit field could not be told.
        qty->setQuantityHook(QStringLiteral("fstrUnit"));
        // 137.5 + 20 = 157.5 is expected in the footer when both rows are in kg, and nothing when
        // the units differ.
        qty->setFooterKind(widgets::FooterKind::Sum);
        widgets::GridColumn *money = grid.addColumn(QStringLiteral("fdblMoney"), QStringLiteral("金额"), 90);
        money->setFormatMarker(widgets::FormatMarker::MoneyWithCurrency);
        money->setCurrencyField(QStringLiteral("fstrCurrency"));
        grid.addColumn(QStringLiteral("fstrNote"), QString(), 60);
        grid.setFooterVisible(true);
    }
};

// The number format of each cell of a worksheet ("B2" -> "yyyy-mm-dd"), from the cells' style
// index, the workbook's cell styles and its number formats (the built-in ones by their number).
QHash<QString, QString> readCellFormats(const QByteArray &sheet, const QByteArray &styles)
{
    // Built-in formats are referred to by number without a definition in the styles part, so those
    // the tests may meet are filled in beforehand. Definitions found in the file are added to
    // them.
    QHash<int, QString> formats{{0, QStringLiteral("General")}, {14, QStringLiteral("m/d/yyyy")}, {22, QStringLiteral("m/d/yyyy h:mm")}};
    // Number format ids in the order of the cell formats; a cell's style attribute is the position
    // in this list.
    QList<int> xfs;
    QXmlStreamReader st(styles);
    // The same xf element also appears in the list of named cell styles. Counting those too would
    // shift every index, so only the ones inside cellXfs are taken.
    bool inXfs = false;
    while (!st.atEnd()) {
        st.readNext();
        if (st.isStartElement() && st.name() == QLatin1String("numFmt"))
            formats[st.attributes().value(QLatin1String("numFmtId")).toInt()] = st.attributes().value(QLatin1String("formatCode")).toString();
        else if (st.isStartElement() && st.name() == QLatin1String("cellXfs"))
            inXfs = true;
        else if (st.isEndElement() && st.name() == QLatin1String("cellXfs"))
            inXfs = false;
        else if (inXfs && st.isStartElement() && st.name() == QLatin1String("xf"))
            xfs << st.attributes().value(QLatin1String("numFmtId")).toInt();
    }
    QHash<QString, QString> out;
    QXmlStreamReader r(sheet);
    // Goes from cell to style to format: a cell with s="2" takes the third id in xfs, and formats
    // gives the code for that id. A cell without the attribute reads as 0, the first style, which
    // is also the default in the file format. An id without a known code gives an empty string.
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("c"))
            out[r.attributes().value(QLatin1String("r")).toString()] = formats.value(xfs.value(r.attributes().value(QLatin1String("s")).toInt()));
    }
    return out;
}

} // namespace

// Qt Test runs each private slot as a test of its own; a slot ending in _data fills the table of
// rows for the slot of the same name and is not a test itself. Each test builds its own data and
// temporary folder, so their order does not matter.
class GridExportTest : public QObject
{
    Q_OBJECT
private slots:
    void snapshotTakesVisibleColumnsRowsAndFooter()
    {
        // The fixture's hidden column is not in Titles, so comparing the whole list also proves
        // that the snapshot leaves it out.
        ExportFixture f;
        const GridSnapshot s = TakeSnapshot(f.grid);
        QStringList titles;
        for (const Column &c : s.columns)
            titles << c.title();
        QCOMPARE(titles, Titles);
        QVERIFY(s.twoLevel());
        // Each pair is a first column and a number of columns: {3, 2} says that columns 3 and 4
        // stand under one upper title. Columns without an upper title make runs of one.
        QCOMPARE(s.upperRuns(), (QList<QPair<int, int>>{{0, 1}, {1, 1}, {2, 1}, {3, 2}, {5, 1}}));
        QCOMPARE(s.rowCount, Shown.size());
        for (int r = 0; r < Shown.size(); ++r)
            for (int c = 0; c < Titles.size(); ++c)
                QCOMPARE(s.text(r, c), Shown[r][c]);
        QVERIFY(s.hasFooter);
        // Footer cells are counted by column, as in the rows. The sum has to be a number in the
        // snapshot, not just its text, or a sheet could not hold it as a value.
        QCOMPARE(s.footer()[3].kind, Cell::Number);
        QCOMPARE(s.footer()[3].number, 16.5);
        // The sum as the footer shows it (1,286.08), as every figure goes out as shown.
        QCOMPARE(s.footer()[4].number, 1286.08);
    }

    void csvRoundTripsCommasQuotesAndLineBreaks()
    {
        ExportFixture f;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.csv"));
        QString error;
        // The message from the export is printed when the call fails; without it the test log
        // would only say that the result was false.
        QVERIFY2(exportGridTo(f.grid, Format::Csv, path, &error), qPrintable(error));
        const QList<QStringList> rows = parseCsv(readAll(path));
        // One title row, five data rows and the footer make 7. A line break inside a quoted text
        // must not add a row, which is why the file is parsed and not split at line ends.
        QCOMPARE(rows.size(), 1 + Shown.size() + 1);
        QCOMPARE(rows.first(), Titles);
        for (int r = 0; r < Shown.size(); ++r)
            QCOMPARE(rows[r + 1], Shown[r]);
        QCOMPARE(rows.last(), Footer);
        QVERIFY(!readAll(path).contains("h1")); // the hidden column stays out
    }

    void textFileHasOneLinePerRow()
    {
        ExportFixture f;
        // The byte order mark goes first; left in place it would become part of the first title
        // and the comparison below would fail.
        const QStringList lines = QString::fromUtf8(toText(TakeSnapshot(f.grid))).remove(QChar(0xFEFF)).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 1 + Shown.size() + 1 + 1); // the last line break ends an empty last piece
        QCOMPARE(lines[0].split(u'\t'), Titles);
        QCOMPARE(lines[3].split(u'\t')[2], QStringLiteral("两行 文字"));
        QCOMPARE(lines[6].split(u'\t'), Footer);
    }

    // The save dialog opens in the user's documents folder, not in whatever folder the program
    // was started from; once the clerk has exported somewhere it opens there again.
    void saveDialogOpensInDocumentsThenTheLastFolder()
    {
        // Three separate folders, so that the path shown tells which one the dialog chose: the
        // home folder's documents, the program's folder or the last target.
        QTemporaryDir home, program, target;
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Documents")));
        const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        // Whatever finds its settings through this variable then neither reads nor changes those
        // of the user who runs the tests.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
        const QString oldFolder = sys::programFolder();
        sys::setProgramFolder(program.path());
        // A failed QVERIFY or QCOMPARE returns from the slot at once. The guard puts the
        // environment and the program folder back on that way out too, so later tests in the same
        // process do not run with this test's folders.
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", oldHome);
            // An unset variable reads as empty, and it is unset again rather than set to an empty
            // value.
            if (oldConfig.isEmpty())
                qunsetenv("XDG_CONFIG_HOME");
            else
                qputenv("XDG_CONFIG_HOME", oldConfig);
            sys::setProgramFolder(oldFolder);
        });
        QString shown;
        QString typed; // a file name the clerk types and takes with Enter; empty: he cancels
        // The dialog is modal, so chooseExportFile does not return until it is closed. The timer
        // fires in the dialog's own event loop and is the only thing here that can close it.
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            // Ticks that come before the dialog is up, or between two calls, do nothing.
            if (!dialog || !dialog->isVisible())
                return;
            // Taken before anything is typed or closed, and again on each tick; the value left at
            // the end is the folder at the last tick.
            shown = dialog->directory().absolutePath();
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            // Also leaves by Escape when the name box is not found: the call then returns false
            // and the test fails instead of hanging.
            if (typed.isEmpty() || !name) {
                QTest::keyClick(dialog, Qt::Key_Escape);
                return;
            }
            // The text in the box serves as the state: on the first tick it differs and is typed,
            // on a later one it matches and the file is saved.
            if (name->text() != typed) {
                name->setFocus();
                name->selectAll();
                QTest::keyClicks(name, typed);
                return; // taken on the next tick, once a completer the typing opened has shown
            }
            // The clerk clicks the dialog's save button: Enter in the name box may go to the
            // completer's list when it pops up.
            if (auto *box = dialog->findChild<QDialogButtonBox *>()) {
                // The button that accepts the dialog may be registered as Save or as Open, so
                // either is taken.
                if (QPushButton *save = box->button(QDialogButtonBox::Save) ? box->button(QDialogButtonBox::Save)
                                                                             : box->button(QDialogButtonBox::Open)) {
                    QTest::mouseClick(save, Qt::LeftButton);
                    return;
                }
            }
            // Reached only when the dialog has neither button.
            QTest::keyClick(name, Qt::Key_Return);
        });
        poll.start();
        QString path;
        Format format;
        // Nothing is typed yet, so the timer cancels and the call has to report that no file was
        // chosen.
        QVERIFY(!chooseExportFile(nullptr, &path, &format));
        // Both sides go through absolutePath(), so that the paths are compared in the same
        // spelling.
        QCOMPARE(shown, QDir(home.filePath(QStringLiteral("Documents"))).absolutePath());

        // A full path, so accepting it moves the choice to the target folder without walking there
        // in the dialog. Only the folder is compared below; the extension has tests of its own.
        typed = QDir(target.path()).filePath(QStringLiteral("list"));
        QVERIFY(chooseExportFile(nullptr, &path, &format));
        QCOMPARE(QFileInfo(path).absolutePath(), QDir(target.path()).absolutePath());

        // An empty name makes the timer cancel again. The shown folder is cleared as well, so that
        // the value checked last can only come from this third call.
        typed.clear();
        shown.clear();
        QVERIFY(!chooseExportFile(nullptr, &path, &format));
        QCOMPARE(shown, QDir(target.path()).absolutePath());
    }

    // The save dialog's list writes a file's date as the program writes dates, whatever the
    // system's locale.
    void saveDialogListsDatesAsTheProgramDoes()
    {
        QTemporaryDir dir;
        // The only entry in the folder, so it is sure to be row 0 of the list.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("子目录")));
        // Read before the dialog opens, from the folder's own time, so the test does not depend on
        // the clock. Nothing is written into the subfolder afterwards that would change it.
        const QString expected = QFileInfo(dir.filePath(QStringLiteral("子目录"))).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        QString shown;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // The dialog opens wherever it was used last, so it is sent to the test's folder
            // first.
            if (dialog->directory().absolutePath() != QDir(dir.path()).absolutePath())
                dialog->setDirectory(dir.path());
            auto *list = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
            const QModelIndex root = list ? list->rootIndex() : QModelIndex();
            // The file model reads a folder in the background, so the list is empty at first.
            // Returning leaves the dialog open and the next tick looks again.
            if (!list || list->model()->rowCount(root) == 0)
                return;
            // Column 3 of Qt's file system model is the date of the last change, after name, size
            // and type.
            shown = list->model()->index(0, 3, root).data().toString();
            // Ends the modal dialog, which lets chooseExportFile below return false.
            dialog->reject();
        });
        poll.start();
        QString path;
        Format format;
        QVERIFY(!chooseExportFile(nullptr, &path, &format));
        QCOMPARE(shown, expected);
    }

    void xlsxSheetHoldsNumbersAndSums()
    {
        ExportFixture f;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.xlsx"));
        QString error;
        QVERIFY2(exportGridTo(f.grid, Format::Xlsx, path, &error), qPrintable(error));
        // A workbook is a zip archive, and these two letters open one.
        QCOMPARE(readAll(path).left(2), QByteArray("PK"));
        QProcess test;
        // The tool's test mode reads every member and checks its checksum; exit code 0 means the
        // archive is sound.
        test.start(QStringLiteral("unzip"), {QStringLiteral("-tq"), path});
        QVERIFY(testsupport::waitForFinished(test, 30000));
        QCOMPARE(test.exitCode(), 0);

        QStringList merges;
        const QHash<QString, SheetCell> cells = readSheet(unzip(path, QStringLiteral("xl/worksheets/sheet1.xml")), &merges);
        const QStringList strings = readSharedStrings(unzip(path, QStringLiteral("xl/sharedStrings.xml")));
        QVERIFY(!strings.isEmpty());
        // Resolves a shared string index to its text. A cell of another type gives an empty
        // string, so a text written as a number fails the comparison.
        auto text = [&](const QString &ref) {
            const SheetCell c = cells.value(ref);
            return c.type == QLatin1String("s") ? strings.value(c.value.toInt()) : QString();
        };
        // A missing type attribute means a number in the sheet format. A text cell gives NaN and
        // matches no figure, but a cell that is not there reads as 0, so the checks below compare
        // with figures other than 0.
        auto number = [&](const QString &ref) {
            const SheetCell c = cells.value(ref);
            return c.type.isEmpty() || c.type == QLatin1String("n") ? c.value.toDouble() : qQNaN();
        };
        // Two title rows: the shared upper title spans its columns, the others span both rows.
        QVERIFY(merges.contains(QStringLiteral("D1:E1")));
        // A column without an upper title has one title cell over both title rows.
        QVERIFY(merges.contains(QStringLiteral("B1:B2")));
        // A merged range keeps its text in its top left cell, so the upper title is looked for in
        // D1 and the lower ones in row 2.
        QCOMPARE(text(QStringLiteral("D1")), QStringLiteral("本期"));
        QCOMPARE(text(QStringLiteral("E2")), QStringLiteral("金额"));
        // Data from row 3; numbers are numbers, texts keep quotes, commas and line breaks.
        QCOMPARE(number(QStringLiteral("A3")), 1.0);
        // The grid shows 1,234.50; the cell has to hold the plain figure without the thousands
        // separator.
        QCOMPARE(number(QStringLiteral("E3")), 1234.5);
        QCOMPARE(number(QStringLiteral("D4")), 2.5);
        QCOMPARE(number(QStringLiteral("E6")), 0.33); // 0.333 shown as 0.33: the sheet holds 0.33
        QCOMPARE(text(QStringLiteral("B4")), QStringLiteral("A,002"));
        QCOMPARE(text(QStringLiteral("C4")), QStringLiteral("说\"引号\"的纸"));
        QCOMPARE(text(QStringLiteral("C5")), QStringLiteral("两行\n文字"));
        QCOMPARE(number(QStringLiteral("F3")), 45296.0); // 2024-01-05 as a spreadsheet date
        QVERIFY(!cells.contains(QStringLiteral("F5")) || cells.value(QStringLiteral("F5")).value.isEmpty()); // no date
        // The footer row holds the sums as values.
        QCOMPARE(text(QStringLiteral("B8")), QStringLiteral("合计"));
        // Two title rows and five data rows put the footer in row 8.
        QCOMPARE(number(QStringLiteral("C8")), 5.0);
        QCOMPARE(number(QStringLiteral("D8")), 16.5);
        QCOMPARE(number(QStringLiteral("E8")), 1286.08);
        // The six shown columns take A to F; a seventh would be the hidden one.
        QVERIFY(!cells.contains(QStringLiteral("G3"))); // nothing of the hidden column
    }

    void workbookIsOnDiskAndOutOfTheCache()
    {
        ExportFixture f;
        QTemporaryDir dir;
        // On a file system in memory a file's pages are always resident, so the check could not
        // pass there. If the type cannot be read, the test runs.
        struct statfs fs{};
        if (statfs(QFile::encodeName(dir.path()).constData(), &fs) == 0 && fs.f_type == 0x01021994 /* tmpfs */)
            QSKIP("a file in memory has no cache to leave");
        const QString path = dir.filePath(QStringLiteral("list.xlsx"));
        QString error;
        QVERIFY2(exportGridTo(f.grid, Format::Xlsx, path, &error), qPrintable(error));
        // Held in the cache, its pages made the next file written cost more.
        QFile file(path);
        // The file is opened but must not be read before mincore is asked: reading would bring its
        // pages into the cache and spoil the result.
        QVERIFY(file.open(QIODevice::ReadOnly));
        const long page = sysconf(_SC_PAGESIZE);
        const size_t size = size_t(file.size());
        // Mapping reserves addresses only; a page is loaded when it is first touched, and nothing
        // here touches one.
        void *map = mmap(nullptr, size, PROT_READ, MAP_SHARED, file.handle(), 0);
        QVERIFY(map != MAP_FAILED);
        // One byte for each page, rounded up for a partly filled last page: with pages of 4096
        // bytes, a file of 10000 takes (10000 + 4095) / 4096 = 3.
        std::vector<unsigned char> held((size + size_t(page) - 1) / size_t(page));
        QCOMPARE(mincore(map, size, held.data()), 0);
        munmap(map, size);
        // Only the lowest bit says whether a page is in memory; the others are reserved and masked
        // off.
        QCOMPARE(std::count_if(held.begin(), held.end(), [](unsigned char c) { return c & 1; }), 0);
    }

    void htmlRendersAsOneTable()
    {
        ExportFixture f;
        const QByteArray bytes = toHtml(TakeSnapshot(f.grid));
        const QString html = QString::fromUtf8(bytes);
        QVERIFY(html.contains(QStringLiteral("<th colspan=\"2\">本期</th>")));
        QVERIFY(html.contains(QStringLiteral("<th rowspan=\"2\">编号</th>")));
        // The code A005 stands in for is markup itself; it must arrive escaped, or a browser would
        // take it for a bold tag.
        QVERIFY(html.contains(QStringLiteral("&lt;b&gt;&amp;")));
        QVERIFY(!html.contains(QStringLiteral("<b>&")));
        // The page is also loaded into Qt's rich text engine, so that spans and cells are checked
        // as laid out and not only as tags.
        QTextDocument doc;
        doc.setHtml(html);
        QTextTable *table = nullptr;
        // The assignment is meant: the loop stops at the first child frame that is a table and
        // leaves it in the pointer. Without one the pointer ends up null, which the check below
        // catches.
        for (QTextFrame *frame : doc.rootFrame()->childFrames())
            if ((table = qobject_cast<QTextTable *>(frame)))
                break;
        QVERIFY(table);
        // Two title rows, five data rows and the footer make 8.
        QCOMPARE(table->rows(), 2 + Shown.size() + 1);
        QCOMPARE(table->columns(), Titles.size());
        // Selects the cell's content from its first to its last position. Qt reports a line break
        // within a paragraph as U+2028, which is turned back into the newline the data holds.
        auto cellText = [&](int r, int c) {
            QTextTableCell cell = table->cellAt(r, c);
            QTextCursor cur = cell.firstCursorPosition();
            cur.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            return cur.selectedText().replace(QChar(0x2028), u'\n');
        };
        QCOMPARE(cellText(0, 3), QStringLiteral("本期"));
        QCOMPARE(cellText(1, 4), QStringLiteral("金额"));
        // Data starts at row 2 below the two title rows, so row 3 is the second record and row 7
        // the footer.
        QCOMPARE(cellText(3, 2), QStringLiteral("说\"引号\"的纸"));
        QCOMPARE(cellText(4, 2), QStringLiteral("两行\n文字"));
        QCOMPARE(cellText(7, 4), QStringLiteral("1,286.08"));
    }

    void rtfIsWellFormed()
    {
        ExportFixture f;
        const QByteArray rtf = toRtf(TakeSnapshot(f.grid));
        QVERIFY(rtf.startsWith("{\\rtf1"));
        // Groups have to balance: the depth may never fall below zero on the way and must end at
        // zero.
        int depth = 0;
        for (int i = 0; i < rtf.size(); ++i) {
            // Skipping the character after a backslash keeps escaped braces out of the count: the
            // text x{y}, written with a backslash before each brace, leaves the depth unchanged.
            if (rtf[i] == '\\') {
                ++i; // an escaped character or the first letter of a control word
                continue;
            }
            depth += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
            QVERIFY(depth >= 0);
        }
        QCOMPARE(depth, 0);
        // The output must be plain 7-bit ASCII; other characters are written as numbered escapes.
        for (char ch : rtf)
            QVERIFY(uchar(ch) < 0x80);
        // Eight rows of six cells make 48 cell ends. Cells swallowed by a merge are still written,
        // so each row has the full count.
        QCOMPARE(rtf.count("\\row\n"), qsizetype(2 + Shown.size() + 1));
        QCOMPARE(rtf.count("\\cell\n"), qsizetype((2 + Shown.size() + 1) * Titles.size()));
        // Marks the first cell of a merge across columns; the control word in the next check does
        // the same for a merge down rows.
        QVERIFY(rtf.contains("\\clmgf")); // the shared upper title
        QVERIFY(rtf.contains("\\clvmgf"));
        // The characters' code points in decimal, U+672C and U+671F, each followed by a question
        // mark for readers that cannot show them.
        QVERIFY(rtf.contains("\\u26412?\\u26399?")); // 本期
        QVERIFY(rtf.contains("x\\{y\\}\\\\z"));
        // The line break inside the third record's name, kept within its cell.
        QVERIFY(rtf.contains("\\line "));
    }

    void tickedRowsOnly()
    {
        ExportFixture f;
        f.grid.setMultiSelect(true);
        // Rows are counted from 0, so these are the second and fourth records, A,002 and A004.
        f.grid.setTicked(1, true);
        f.grid.setTicked(3, true);
        // The CSV file is written as the rows are read; the other formats from the snapshot.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ticked.csv"));
        QString error;
        QVERIFY2(exportGridTo(f.grid, Format::Csv, path, &error), qPrintable(error));
        // The two ways of making a CSV run through the same checks, so they cannot drift apart in
        // which rows they take.
        for (const QList<QStringList> &rows : {parseCsv(readAll(path)), parseCsv(toCsv(TakeSnapshot(f.grid)))}) {
            // Titles, two ticked rows and the footer.
            QCOMPARE(rows.size(), 1 + 2 + 1);
            QCOMPARE(rows[1][1], QStringLiteral("A,002"));
            QCOMPARE(rows[2][1], QStringLiteral("A004"));
            QCOMPARE(rows[3][1], QStringLiteral("合计"));
        }
        // Asking for all rows overrides the ticks, which the default choice follows.
        QCOMPARE(TakeSnapshot(f.grid, RowChoice::All).rowCount, Shown.size());
    }

    void extensionRule_data()
    {
        // The format travels as an int, a type Qt Test can store in a column without further
        // declaration, and is cast back in the test.
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no extension") << "/tmp/a" << int(Format::Xlsx) << "/tmp/a.xlsx";
        QTest::newRow("extension in capitals") << "/tmp/a.XLSX" << int(Format::Xlsx) << "/tmp/a.XLSX";
        // An extension that belongs to another format is kept as part of the name, and the right
        // one is added behind it.
        QTest::newRow("other extension") << "/tmp/a.txt" << int(Format::Csv) << "/tmp/a.txt.csv";
        // The name ends in the format's letters without a dot and is still left as it is: the
        // ending is matched by its letters alone.
        QTest::newRow("ends in the letters") << "/tmp/reporttxt" << int(Format::Txt) << "/tmp/reporttxt";
        // The short form is accepted for web pages too, in any mix of capitals.
        QTest::newRow("web page") << "/tmp/a.Htm" << int(Format::Html) << "/tmp/a.Htm";
        QTest::newRow("rich text") << "/tmp/未命名" << int(Format::Rtf) << "/tmp/未命名.rtf";
    }
    void extensionRule()
    {
        QFETCH(QString, chosen);
        QFETCH(int, format);
        QFETCH(QString, expected);
        QCOMPARE(exportFileName(chosen, Format(format)), expected);
    }

    void filterNamesSayXlsx()
    {
        // The place of a name in this list is what formatOfFilter takes, so the two must keep the
        // same order; the first and last entries are checked.
        const QStringList names = exportFilterNames();
        QCOMPARE(names.size(), 5);
        QCOMPARE(names[0], QStringLiteral("Excel表格(*.xlsx)"));
        QCOMPARE(formatOfFilter(0), Format::Xlsx);
        QCOMPARE(formatOfFilter(4), Format::Csv);
    }

    // Quantities shown with their unit go out as numbers a spreadsheet can add, the unit in the
    // title (one unit) or in a column of its own (several); amounts lose their currency text the
    // same way. The row arrow picture stays out; a column without a title takes its field's caption.
    // The quantity's footer sums one unit only.
    void unitsGoApartFromTheNumbers_data()
    {
        QTest::addColumn<QString>("secondUnit");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("firstRow");
        // The common unit moves into the title. The amounts come out without a thousands separator
        // here.
        QTest::newRow("one unit") << QStringLiteral("kg")
                                  << QStringList{QStringLiteral("名称"), QStringLiteral("数量(kg)"), QStringLiteral("金额(RMB)"), QStringLiteral("备注")}
                                  << QStringList{QStringLiteral("铜版纸"), QStringLiteral("137.50"), QStringLiteral("1000.50"), QStringLiteral("急")};
        // With two units, a column for them is added right after the quantities, which pushes the
        // amounts from the third column to the fourth.
        QTest::newRow("units differ") << QStringLiteral("张")
                                      << QStringList{QStringLiteral("名称"), QStringLiteral("数量"), QStringLiteral("数量单位"),
                                                     QStringLiteral("金额(RMB)"), QStringLiteral("备注")}
                                      << QStringList{QStringLiteral("铜版纸"), QStringLiteral("137.50"), QStringLiteral("kg"),
                                                     QStringLiteral("1000.50"), QStringLiteral("急")};
    }
    void unitsGoApartFromTheNumbers()
    {
        QFETCH(QString, secondUnit);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, firstRow);
        UnitGrid g(secondUnit);
        QTemporaryDir dir;
        QString error;

        const QString csvPath = dir.filePath(QStringLiteral("units.csv"));
        QVERIFY2(exportGridTo(g.grid, Format::Csv, csvPath, &error), qPrintable(error));
        const QList<QStringList> csv = parseCsv(readAll(csvPath));
        // value() gives an empty list for a missing row, so a short file fails the comparison
        // instead of reading past the end.
        QCOMPARE(csv.value(0), titles);
        QCOMPARE(csv.value(1), firstRow);

        const QString path = dir.filePath(QStringLiteral("units.xlsx"));
        QVERIFY2(exportGridTo(g.grid, Format::Xlsx, path, &error), qPrintable(error));
        QStringList merges;
        const QHash<QString, SheetCell> cells = readSheet(unzip(path, QStringLiteral("xl/worksheets/sheet1.xml")), &merges);
        const QStringList strings = readSharedStrings(unzip(path, QStringLiteral("xl/sharedStrings.xml")));
        // Counts columns from 0 and rows from 1, as the sheet does: ref(1, 2) is "B2". It reaches
        // only as far as column Z.
        auto ref = [](int col, int row) { return QString(QChar(u'A' + col)) + QString::number(row); };
        // Asks for a cell that is there and filled, since a missing or empty one would otherwise
        // pass as a number without a type.
        auto isNumber = [&](const QString &r) {
            const SheetCell c = cells.value(r);
            return cells.contains(r) && (c.type.isEmpty() || c.type == QLatin1String("n")) && !c.value.isEmpty();
        };
        auto text = [&](const QString &r) {
            const SheetCell c = cells.value(r);
            return c.type == QLatin1String("s") ? strings.value(c.value.toInt()) : QString();
        };
        QStringList sheetTitles;
        // Reads the titles until a column has no cell in row 1, so an extra column at the end
        // would show in the comparison. These titles have no upper part and take a single row, so
        // data starts in row 2.
        for (int c = 0; cells.contains(ref(c, 1)); ++c)
            sheetTitles << text(ref(c, 1));
        QCOMPARE(sheetTitles, titles);
        // The amounts' place depends on whether a unit column stands before them: 2 with one unit,
        // 3 with several.
        const int qty = 1, money = int(titles.indexOf(QStringLiteral("金额(RMB)")));
        for (int row : {2, 3}) {
            QVERIFY2(isNumber(ref(qty, row)), qPrintable(ref(qty, row)));
            QVERIFY2(isNumber(ref(money, row)), qPrintable(ref(money, row)));
        }
        QCOMPARE(cells.value(ref(qty, 2)).value.toDouble(), 137.5);
        QCOMPARE(cells.value(ref(qty, 3)).value.toDouble(), 20.0);
        QCOMPARE(cells.value(ref(money, 2)).value.toDouble(), 1000.5);
        // The footer adds the quantities only while they share one unit: kilograms and sheets
        // make no sum.
        if (secondUnit == QLatin1String("kg"))
            QCOMPARE(cells.value(ref(qty, 4)).value.toDouble(), 157.5);
        else
            QVERIFY2(cells.value(ref(qty, 4)).value.isEmpty(), qPrintable(cells.value(ref(qty, 4)).value));
        if (titles.contains(QStringLiteral("数量单位"))) {
            // The unit column is the third, C, with each row's own unit.
            QCOMPARE(text(ref(2, 2)), QStringLiteral("kg"));
            QCOMPARE(text(ref(2, 3)), QStringLiteral("张"));
        }
        // Neither the picture column's name nor a title made from it may reach the workbook.
        QVERIFY(!strings.contains(QStringLiteral("PicArr")));
    }

    // A date the grid shows through a hook of its own form (also over a date the data holds as
    // text, as SQLite gives it) goes into the sheet as a date cell in that form; the CSV keeps
    // the text the grid shows; a value that is no date stays text.
    void hookedDatesGoOutAsDates_data()
    {
        QTest::addColumn<int>("type"); // how the data holds the dates
        QTest::newRow("date values") << int(QMetaType::QDateTime);
        QTest::newRow("date texts") << int(QMetaType::QString);
    }
    void hookedDatesGoOutAsDates()
    {
        QFETCH(int, type);
        // Makes the same moment in the form the run asks for: a date value, or ISO text such as
        // 2024-01-05T10:30:00.
        const auto value = [type](const QDateTime &dt) { return type == QMetaType::QString ? QVariant(dt.toString(Qt::ISODate)) : QVariant(dt); };
        db::DataSet ds;
        for (const char *f : {"fdatDay", "fdatSend", "fdatChinese"})
            ds.addField(QLatin1String(f), QMetaType::Type(type));
        ds.open();
        const QDateTime when(QDate(2024, 1, 5), QTime(10, 30));
        ds.appendRecord({value(when), value(when), value(when)});
        const bool texts = type == QMetaType::QString;
        // The second record holds the odd cases: a text that is no date (only possible where the
        // field holds texts), an empty value, and the next day, to show that dates are converted
        // row by row.
        ds.appendRecord({texts ? QVariant(QStringLiteral("长期")) : QVariant(), QVariant(), value(when.addDays(1))});
        ds.first();
        widgets::DataGrid grid;
        grid.setDataSet(&ds);
        grid.addColumn(QStringLiteral("fdatDay"), QStringLiteral("日期"), 80)->showDateAs(QStringLiteral("yyyy-MM-dd"));
        grid.addColumn(QStringLiteral("fdatSend"), QStringLiteral("发送"), 120)->showDateAs(QStringLiteral("yyyy-MM-dd hh:mm"));
        grid.addColumn(QStringLiteral("fdatChinese"), QStringLiteral("交期"), 120)->showDateAs(QStringLiteral("yyyy年M月d日"));
        QTemporaryDir dir;
        QString error;

        const QString csvPath = dir.filePath(QStringLiteral("dates.csv"));
        QVERIFY2(exportGridTo(grid, Format::Csv, csvPath, &error), qPrintable(error));
        const QList<QStringList> csv = parseCsv(readAll(csvPath));
        // One moment in three forms; each column shows only as much of it as its format asks for.
        QCOMPARE(csv.value(1), (QStringList{"2024-01-05", "2024-01-05 10:30", "2024年1月5日"}));
        QCOMPARE(csv.value(2), (QStringList{texts ? "长期" : "", "", "2024年1月6日"}));

        const QString path = dir.filePath(QStringLiteral("dates.xlsx"));
        QVERIFY2(exportGridTo(grid, Format::Xlsx, path, &error), qPrintable(error));
        const QByteArray sheet = unzip(path, QStringLiteral("xl/worksheets/sheet1.xml"));
        QStringList merges;
        const QHash<QString, SheetCell> cells = readSheet(sheet, &merges);
        const QStringList strings = readSharedStrings(unzip(path, QStringLiteral("xl/sharedStrings.xml")));
        const QHash<QString, QString> formats = readCellFormats(sheet, unzip(path, QStringLiteral("xl/styles.xml")));
        // Gives NaN for a cell that is missing, empty or text, so that only a real number can
        // match.
        auto number = [&](const QString &ref) {
            const SheetCell c = cells.value(ref);
            return cells.contains(ref) && (c.type.isEmpty() || c.type == QLatin1String("n")) && !c.value.isEmpty() ? c.value.toDouble() : qQNaN();
        };
        // 2024-01-05 is day 45296 of a spreadsheet; 10:30 is 0.4375 of a day.
        QCOMPARE(number(QStringLiteral("A2")), 45296.0);
        QCOMPARE(formats.value(QStringLiteral("A2")), QStringLiteral("yyyy-mm-dd"));
        QCOMPARE(number(QStringLiteral("B2")), 45296.4375);
        QCOMPARE(formats.value(QStringLiteral("B2")), QStringLiteral("yyyy-mm-dd hh:mm"));
        // The form shows no time, so only the day is checked: the cell may hold 45296 or
        // 45296.4375.
        QCOMPARE(std::floor(number(QStringLiteral("C2"))), 45296.0);
        // The Chinese characters stand in quotes in the sheet's format code, which marks them as
        // literal text.
        QCOMPARE(formats.value(QStringLiteral("C2")), QStringLiteral("yyyy\"年\"m\"月\"d\"日\""));
        QCOMPARE(std::floor(number(QStringLiteral("C3"))), 45297.0);
        if (texts) {
            const SheetCell noDate = cells.value(QStringLiteral("A3"));
            // A shared string, not a number: a word in a date column must not be forced into a
            // date.
            QCOMPARE(noDate.type, QStringLiteral("s"));
            QCOMPARE(strings.value(noDate.value.toInt()), QStringLiteral("长期"));
        }
        // An empty date may be written as an empty cell or left out; both pass, a day 0 would not.
        QVERIFY(cells.value(QStringLiteral("B3")).value.isEmpty());
    }

    // A bill number the list shows by its running tail goes out whole in every format: the file
    // is read apart from the list, and the tails alone ("1", "2") do not tell the bills apart.
    void shortenedColumnsGoOutWhole_data()
    {
        QTest::addColumn<int>("format");
        // Walks the enum from the first format to the last by number, so it relies on the values
        // running on without gaps between these two.
        for (int f = int(Format::Xlsx); f <= int(Format::Csv); ++f)
            QTest::addRow("%s", qPrintable(formatExtension(Format(f)))) << f;
    }
    void shortenedColumnsGoOutWhole()
    {
        QFETCH(int, format);
        const Format f = Format(format);
        db::DataSet ds;
        ds.addField(QStringLiteral("YWD"), QMetaType::QString);
        ds.addField(QStringLiteral("fstrName"), QMetaType::QString);
        ds.open();
        const QStringList bills{QStringLiteral("XS2612000001"), QStringLiteral("XS2612000002")};
        // The blanks at the end mimic a padded field; the CSV check at the end expects them gone.
        for (const QString &b : bills)
            ds.appendRecord({b + QStringLiteral("  "), QStringLiteral("paper")});
        ds.first();
        widgets::DataGrid grid;
        grid.setDataSet(&ds);
        // The last six characters are 000001 and 000002, which the list shows without their
        // leading zeros, as the check below confirms for the second row.
        grid.addColumn(QStringLiteral("YWD"), QStringLiteral("单号"), 80)->setShownTail(6);
        grid.addColumn(QStringLiteral("fstrName"), QStringLiteral("名称"), 80);
        // The list itself keeps showing the tail.
        QCOMPARE(grid.model()->displayText(1, 0), QStringLiteral("2"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bills.") + formatExtension(f));
        QString error;
        QVERIFY2(exportGridTo(grid, f, path, &error), qPrintable(error));
        // The workbook is compressed, so its text has to be looked for in the unpacked string
        // part; the other formats are searched as written.
        QByteArray content = f == Format::Xlsx ? unzip(path, QStringLiteral("xl/sharedStrings.xml")) : readAll(path);
        QVERIFY(!content.isEmpty());
        for (const QString &b : bills)
            QVERIFY2(content.contains(b.toUtf8()), qPrintable(b + QStringLiteral(" missing from ") + QString::fromUtf8(content.left(600))));
        // Finding the number somewhere would also pass with blanks behind it or other text around
        // it; here the whole field has to match.
        if (f == Format::Csv)
            QCOMPARE(parseCsv(content).value(2).value(0), bills[1]);
    }

    // Figures stored at six places go out as stored, in every format, also where the list worked
    // them out a hair off (the nearest figures to -0.072512 on either side, as a difference of two
    // stored figures gives): a list exported -0.07251199999999999. A sheet holds the stored figure
    // (its cell reads back as the stored -0.072512; the writer spells every number to sixteen
    // digits), a text file its digits.
    void sixPlaceFiguresGoOutAsStored_data()
    {
        QTest::addColumn<int>("format");
        for (int f = int(Format::Xlsx); f <= int(Format::Csv); ++f)
            QTest::addRow("%s", qPrintable(formatExtension(Format(f)))) << f;
    }
    void sixPlaceFiguresGoOutAsStored()
    {
        QFETCH(int, format);
        const Format f = Format(format);
        const QStringList stored{QStringLiteral("-0.072512"), QStringLiteral("0.072512"), QStringLiteral("1234.567891"),
                                 QStringLiteral("-0.000512")};
        db::DataSet ds;
        ds.addField(QStringLiteral("fstrName"), QMetaType::QString);
        ds.addField(QStringLiteral("fdblRate"), QMetaType::Double);
        ds.addField(QStringLiteral("fdblShown"), QMetaType::Double);
        ds.open();
        for (const QString &v : stored) {
            const double exact = v.toDouble();
            // Two representable steps towards zero, the smallest kind of error that calculating
            // with doubles leaves behind.
            const double off = std::nextafter(std::nextafter(exact, 0.0), 0.0);
            // The third value is one step towards minus infinity, away from zero for negative
            // figures and towards it for positive ones, so both sides are covered. The name
            // carries the figure as text, which counts in the search further down.
            ds.appendRecord({QStringLiteral("纸") + v, off, std::nextafter(exact, -1e9)});
        }
        ds.first();
        widgets::DataGrid grid;
        grid.setDataSet(&ds);
        grid.addColumn(QStringLiteral("fstrName"), QStringLiteral("名称"), 80);
        grid.addColumn(QStringLiteral("fdblRate"), QStringLiteral("比率"), 80);
        // Up to six decimals through a display format, next to the rate column that has none: both
        // ways must give the stored figure.
        grid.addColumn(QStringLiteral("fdblShown"), QStringLiteral("单价"), 80)->setDisplayFormat(QStringLiteral("0.######"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rates.") + formatExtension(f));
        QString error;
        QVERIFY2(exportGridTo(grid, f, path, &error), qPrintable(error));
        if (f == Format::Xlsx) {
            QStringList merges;
            const QHash<QString, SheetCell> cells = readSheet(unzip(path, QStringLiteral("xl/worksheets/sheet1.xml")), &merges);
            for (int r = 0; r < stored.size(); ++r)
                for (const char *col : {"B", "C"}) {
                    const QString ref = QLatin1String(col) + QString::number(r + 2);
                    // Compared with == on purpose: QCOMPARE allows doubles a small difference,
                    // which is just what this test must not let through.
                    QVERIFY2(cells.value(ref).value.toDouble() == stored[r].toDouble(),
                             qPrintable(ref + u' ' + cells.value(ref).value + QStringLiteral(" for ") + stored[r]));
                }
            return;
        }
        const QByteArray content = readAll(path);
        QVERIFY(!content.isEmpty());
        // Once in the name and once in each of the two figure columns makes three.
        for (const QString &v : stored)
            QVERIFY2(content.count(v.toUtf8()) >= 3, qPrintable(v + QStringLiteral(" not written as stored: ") + QString::fromUtf8(content.left(3000))));
        // Beginnings of the digits that come out when a figure is written with its error, below or
        // above the stored one.
        for (const char *noise : {"0.0725119", "1234.5678909", "0.00051199", "0.07251200000"})
            QVERIFY2(!content.contains(noise), qPrintable(QString::fromUtf8(content.left(3000))));
    }

    // A column shown in a format of its own with the time of day (the stock journal's 日期) holds
    // days and times: a day goes to the sheet as the grid shows it, the day alone, and a time
    // with its time.
    void aDayInATimeFormatGoesOutAsTheDay()
    {
        db::DataSet ds;
        ds.addField(QStringLiteral("fdatMakedate"), QMetaType::QDateTime);
        ds.open();
        // Midnight stands for a day without a time; the next record has one.
        ds.appendRecord({QDateTime(QDate(2024, 1, 5), QTime(0, 0))});
        ds.appendRecord({QDateTime(QDate(2024, 1, 6), QTime(10, 30))});
        ds.first();
        widgets::DataGrid grid;
        grid.setDataSet(&ds);
        grid.addColumn(QStringLiteral("fdatMakedate"), QStringLiteral("日期"), 130)->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QTemporaryDir dir;
        QString error;
        const QString path = dir.filePath(QStringLiteral("journal.xlsx"));
        QVERIFY2(exportGridTo(grid, Format::Xlsx, path, &error), qPrintable(error));
        const QByteArray sheet = unzip(path, QStringLiteral("xl/worksheets/sheet1.xml"));
        // No list for merged ranges is needed: readSheet touches the pointer only at a merged
        // range, and a single title row gives none.
        const QHash<QString, SheetCell> cells = readSheet(sheet, nullptr);
        const QHash<QString, QString> formats = readCellFormats(sheet, unzip(path, QStringLiteral("xl/styles.xml")));
        QCOMPARE(cells.value(QStringLiteral("A2")).value.toDouble(), 45296.0);
        // The format is chosen cell by cell: the column's format asks for a time, but the midnight
        // cell gets the day alone.
        QCOMPARE(formats.value(QStringLiteral("A2")), QStringLiteral("yyyy-mm-dd"));
        // 2024-01-06 is day 45297, and 10:30 is 10.5 / 24 = 0.4375 of a day.
        QCOMPARE(cells.value(QStringLiteral("A3")).value.toDouble(), 45297.4375);
        QCOMPARE(formats.value(QStringLiteral("A3")), QStringLiteral("yyyy-mm-dd hh:mm:ss"));
    }

    void failedWriteLeavesNothing_data()
    {
        QTest::addColumn<int>("format");
        // These two formats are written in different ways, the workbook from a snapshot and the
        // CSV row by row, so each has its own way to fail.
        QTest::newRow("xlsx") << int(Format::Xlsx);
        QTest::newRow("csv") << int(Format::Csv);
    }
    void failedWriteLeavesNothing()
    {
        QFETCH(int, format);
        ExportFixture f;
        QTemporaryDir dir;
        QString error;
        // A folder that does not exist, and a name that is a folder.
        QVERIFY(!exportGridTo(f.grid, Format(format), dir.filePath(QStringLiteral("none/list.x")), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken")));
        // The folder is there but its name is taken by a folder, so the failure comes at another
        // point than with the missing folder above.
        QVERIFY(!exportGridTo(f.grid, Format(format), dir.filePath(QStringLiteral("taken")), &error));
        // Lists files only, so the folder made above does not count, while a half-written or
        // temporary file left beside it would.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
    }
};

// The include below brings in the code moc generates for this class. It is needed because a class
// with Q_OBJECT is defined in a source file and not in a header.
TAVREL_TEST(GridExportTest);
#include "GridExportTest.moc"
