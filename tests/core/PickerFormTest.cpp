/*
 * Drives an item picker dialog through searching, ticking, confirming, cancelling and sorting, and
 * checks which rows it shows and hands back. Database tests build a scratch database, make it the
 * common connection, fill the item table and only then create the picker on it. Some tests call
 * FormShow directly and look at the query behind the grid; those about focus, keys or visibility
 * show a real window and wait until it is exposed. The expected ids depend on the three rows A01
 * to A03 that CreateItemTable supplies.
 */
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/LoginContext.h"
#include "platform/data/Query.h"
#include "platform/widgets/CaptionBar.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridView.h"
#include "tests/core/BaseFormsFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <algorithm>

using testsupport::ScratchDb;

namespace {
// Makes a connection the common one for the length of a scope. Declare it after the database and
// before the picker: locals are destroyed in reverse order, so the picker goes first, then the
// common pointer is cleared, and only then does the database go.
struct UseConnection
{
    explicit UseConnection(db::Connection &c) { SetCommonConnection(&c); }
    ~UseConnection() { SetCommonConnection(nullptr); }
};

// The fixed order by id lets the tests compare whole id lists, and makes row 0 A01 and row 2 A03
// when nothing is filtered.
const QString ItemSql = QStringLiteral("select * from bdf_item order by fstrID");

// Collects the ids in the order the data set gives them, so a comparison checks sorting as well as
// filtering. It walks the data set's own cursor to the end, so don't rely on the current row
// afterwards.
QStringList shownIds(db::DataSet &ds)
{
    QStringList out;
    for (ds.first(); !ds.eof(); ds.next())
        out << ds.value(QStringLiteral("fstrID")).toString();
    return out;
}
} // namespace

class PickerFormTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function and again after each data row, even when the test
    // failed, so login state doesn't carry over into the next run.
    void cleanup() { ResetLoginContext(); }

    void searchFiltersInTheProgram_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("ids");
        const QStringList all{"A01", "A02", "A03"};
        // The same searches with the same expected ids are listed for both dialects, so a
        // difference between the engines shows up as a failing row.
        for (int d : {int(db::Dialect::SQLite), int(db::Dialect::PostgreSQL)}) {
            const char *e = d == int(db::Dialect::SQLite) ? "sqlite" : "postgres";
            // Puts the engine in front of the row name, giving for example "sqlite quote" and
            // "postgres quote", so a failure tells which engine it belongs to.
            auto row = [&](const char *name, const QString &field, const QString &text, const QStringList &ids) {
                QTest::addRow("%s %s", e, name) << d << field << text << ids;
            };
            row("quote", QStringLiteral("fstrName"), QStringLiteral("'"), {"A02"});
            // Percent and underscore are wildcards in an SQL LIKE and would match all three names
            // there. Finding only A03 here, and nothing for the underscore, shows that they are
            // taken literally.
            row("percent", QStringLiteral("fstrName"), QStringLiteral("%"), {"A03"});
            row("underscore matches itself", QStringLiteral("fstrName"), QStringLiteral("_"), {});
            row("substring any case", QStringLiteral("fstrName"), QStringLiteral("o'b"), {"A02"});
            row("chinese", QStringLiteral("fstrName"), QStringLiteral("纸"), {"A01", "A03"});
            row("blanks show all", QStringLiteral("fstrName"), QStringLiteral("   "), all);
            row("number equal", QStringLiteral("fdblPrice"), QStringLiteral("2.25"), {"A02"});
            // A number is compared as a whole value: 2.25 finds A02, but 2 finds nothing although
            // the digits of 2.25 contain it. Text that is no number finds no row and raises no
            // error.
            row("number not a part", QStringLiteral("fdblPrice"), QStringLiteral("2"), {});
            row("not a number", QStringLiteral("fdblPrice"), QStringLiteral("x'"), {});
        }
    }
    void searchFiltersInTheProgram()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QStringList, ids);
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        UseConnection use(sdb.con());
        CreateItemTable(sdb.con());
        TTestItemSelFrm picker(ItemSql, field);
        picker.FormShow();
        picker.Edit1->setText(text);
        QCOMPARE(shownIds(*picker.SelQry), ids);
        // Clearing the edit must bring back the full list, including after a search that found
        // nothing.
        picker.Edit1->clear();
        QCOMPARE(picker.SelQry->recordCount(), 3);
    }

    // On a list still reading its rows the search goes to the server: the rows it finds are
    // those the program finds in every row (letter case ignored; a number by its value).
    void searchOnAListStillReading_data() { testsupport::addEngineRows(); }
    void searchOnAListStillReading()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        UseConnection use(sdb.con());
        CreateItemTable(sdb.con());
        // One transaction around the 600 inserts spares a commit for each row.
        sdb.con().begin();
        // Makes B000 to B599. Every third name is "白卡 aRT", the others carry their number, and
        // prices cycle through 0.25, 1.25, 2.25 and 3.25. For i = 10 that gives B010, "铜版纸 Art 10"
        // and 2.25.
        for (int i = 0; i < 600; ++i)
            sdb.con().execute(QStringLiteral("insert into bdf_item (fstrID, fstrName, fdblPrice) values (:id, :name, :price)"),
                              {{QStringLiteral("id"), QStringLiteral("B%1").arg(i, 3, 10, QLatin1Char('0'))},
                               {QStringLiteral("name"), i % 3 ? QStringLiteral("铜版纸 Art %1").arg(i) : QStringLiteral("白卡 aRT")},
                               {QStringLiteral("price"), (i % 4) + 0.25}});
        sdb.con().commit();
        const struct { QString field, text; } searches[] = {
            {QStringLiteral("fstrName"), QStringLiteral("art 1")},
            {QStringLiteral("fstrName"), QStringLiteral("aRt")},
            {QStringLiteral("fdblPrice"), QStringLiteral("2.25")},
        };
        for (const auto &search : searches) {
            // Works out the expected ids independently of the picker, by reading the whole table
            // and testing each row here. The id is taken from column 0 of the result.
            db::Query every(&sdb.con(), ItemSql);
            QVERIFY(every.open());
            QStringList expected;
            for (int r = 0; r < every.recordCount(); ++r) {
                const QVariant v = every.valueAt(r, every.fieldIndex(search.field));
                // Comparing doubles with == is sound here because whole numbers plus 0.25 are
                // exact in binary. The price search therefore expects the 150 generated rows with
                // i % 4 == 2, and A02 besides.
                if (search.field == QLatin1String("fdblPrice") ? v.toDouble() == search.text.toDouble()
                                                                : v.toString().contains(search.text, Qt::CaseInsensitive))
                    expected << every.valueAt(r, 0).toString();
            }
            // More than three hits means that generated rows are among them, not just the three
            // basic ones, and that row 1 exists for the tick below.
            QVERIFY(expected.size() > 3);
            TTestItemSelFrm picker(ItemSql, search.field);
            // Shown without a turn of the event loop: the rows after the first page still come.
            picker.FormShow();
            // A precondition of the test: had the rows all arrived by now, the typed search would
            // not meet a list that is still reading.
            QVERIFY(picker.SelQry->isFetching());
            QTest::keyClicks(picker.Edit1, search.text);
            QVERIFY(picker.SelQry->shapedByServer());
            // The rest of the rows arrive while the event loop runs, which this macro does as it
            // waits. Comparing earlier could see only part of the result.
            QTRY_VERIFY(!picker.SelQry->isFetching());
            QCOMPARE(shownIds(*picker.SelQry), expected);
            // A row ticked among the rows found: read again without the search, other rows are
            // at the ticked places, so the tick goes rather than naming another row.
            picker.SelGrd->setTicked(1, true);
            picker.Edit1->clear();
            QTRY_VERIFY(!picker.SelQry->isFetching());
            // The 3 basic rows and the 600 inserted ones.
            QCOMPARE(picker.SelQry->recordCount(), 603);
            QCOMPARE(picker.SelGrd->tickedCount(), 0);
        }
    }

    void singleAndTickedSelection_data() { testsupport::addEngineRows(); }
    void singleAndTickedSelection()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        UseConnection use(sdb.con());
        CreateItemTable(sdb.con());
        TTestItemSelFrm picker(ItemSql, QStringLiteral("fstrName"));
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QCOMPARE(picker.SelQry->recordCount(), 3);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(picker.Edit1));

        // Enter in the empty find edit goes to the grid, and Enter there confirms the current
        // row; a typed text and Enter confirm the row it found at once.
        QTest::keyClick(picker.Edit1, Qt::Key_Return);
        QVERIFY(picker.isVisible());
        // The focus may sit on a widget inside the grid instead of the grid itself, so both are
        // accepted.
        QVERIFY(picker.SelGrd->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == picker.SelGrd);
        picker.Edit1->setFocus();
        QTest::keyClicks(picker.Edit1, QStringLiteral("O'"));
        QTest::keyClick(picker.Edit1, Qt::Key_Return);
        QVERIFY(!picker.isVisible());
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        // The query stays open for the caller.
        QCOMPARE(picker.SelQry->value(QStringLiteral("fstrID")).toString(), QStringLiteral("A02"));

        // Shown again: search and ticks from before are gone; ticked rows come back in order.
        picker.SelGrd->setTicked(0, true);
        // Row 0 was ticked while the dialog was hidden, and "O'" was still in the find edit.
        // Showing the same object again has to drop both.
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QVERIFY(picker.Edit1->text().isEmpty());
        QCOMPARE(picker.SelGrd->tickedCount(), 0);
        QCOMPARE(picker.SelQry->recordCount(), 3);
        // Ticked in the order 2, 0 but expected back as A01, A03: the values follow the rows, not
        // the order of ticking.
        picker.SelGrd->setTicked(2, true);
        picker.SelGrd->setTicked(0, true);
        emit picker.SelGrd->cellDoubleClicked(1, 2);
        QVERIFY(!picker.isVisible());
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        // The parentheses around the list are needed: the preprocessor doesn't treat braces as
        // grouping, so a bare comma inside them would split the macro's arguments.
        QCOMPARE(picker.tickedValues(QStringLiteral("fstrID")), (QVariantList{QStringLiteral("A01"), QStringLiteral("A03")}));

        // Cancel closes without confirming.
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        picker.CancelBtn->click();
        QVERIFY(!picker.isVisible());
        QCOMPARE(picker.result(), int(QDialog::Rejected));
    }

    void escapePressesTheNewButton()
    {
        ScratchDb sdb(db::Dialect::SQLite);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        UseConnection use(sdb.con());
        CreateItemTable(sdb.con());
        TTestItemSelFrm picker(ItemSql, QStringLiteral("fstrName"));
        QCOMPARE(picker.NewBtn->text(), QStringLiteral("新记录"));
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        // A plain QDialog would reject and close on Escape; the picker has to stay open.
        QTest::keyClick(&picker, Qt::Key_Escape);
        QVERIFY(picker.isVisible()); // the base gives the button no action
        int pressed = 0;
        // Connected only after the first Escape, so the count of 1 belongs to the second one
        // alone.
        connect(picker.NewBtn, &QPushButton::clicked, &picker, [&] { ++pressed; });
        QTest::keyClick(&picker, Qt::Key_Escape);
        QCOMPARE(pressed, 1);
        picker.close();
        QVERIFY(!picker.isVisible());
    }

    void titleClickSorts()
    {
        ScratchDb sdb(db::Dialect::SQLite);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        UseConnection use(sdb.con());
        CreateItemTable(sdb.con());
        TTestItemSelFrm picker(ItemSql, QStringLiteral("fstrName"));
        picker.FormShow();
        // Column 3 is the price. The starting direction is left open, but the second click must
        // give the exact reverse of the first.
        picker.SelGrdTitleClick(3);
        const QStringList first = shownIds(*picker.SelQry);
        picker.SelGrdTitleClick(3);
        const QStringList second = shownIds(*picker.SelQry);
        // One click sorts by price one way, the next the other way.
        QVERIFY(first == (QStringList{"A01", "A03", "A02"}) || first == (QStringList{"A02", "A03", "A01"}));
        QCOMPARE(second, QStringList(first.rbegin(), first.rend()));
    }

    void pickerWithoutQuerySaysSoOnce()
    {
        // Has to exist before the picker, because the message already comes while the picker is
        // constructed.
        ScriptedDialogService dialogs;
        TTestItemSelFrm picker(QString(), QStringLiteral("fstrName"));
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), QStringList{QStringLiteral("没有指定SQL语句")});
        QVERIFY(!picker.CaptionBarParts.bar);
        picker.FormShow();
        // Still one dialog in total, so FormShow adds no second message.
        QCOMPARE(dialogs.shown().size(), 1);
    }

    // The grid shows its vertical scroll bar even when the rows fit.
    void gridKeepsItsVerticalScrollBar()
    {
        ScratchDb sdb(db::Dialect::SQLite);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        UseConnection use(sdb.con());
        CreateItemTable(sdb.con());
        TTestItemSelFrm picker(ItemSql, QStringLiteral("fstrName"));
        // isVisible is true only when the parent windows are shown too, so calling FormShow alone
        // would not do here.
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QCOMPARE(picker.SelQry->recordCount(), 3);
        QVERIFY(picker.SelGrd->view()->verticalScrollBar()->isVisible());
        picker.close();
    }

    void styledPickerHasItsCaptionBarAndFormats()
    {
        ScratchDb sdb(db::Dialect::SQLite);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        UseConnection use(sdb.con());
        CreateItemTable(sdb.con());
        // Set before the picker exists, so the format is in place whenever the columns are set up.
        PriceFormat = QStringLiteral("0.000");
        TTestItemSelFrm picker(ItemSql, QStringLiteral("fstrName"));
        picker.FormShow();
        QVERIFY(picker.CaptionBarParts.bar);
        // isHidden reads the button's own hidden state, which works although this test never shows
        // the window; isVisible would be false in any case.
        QVERIFY(picker.CaptionBarParts.maxButton && picker.CaptionBarParts.maxButton->isHidden());
        widgets::GridColumn *price = picker.SelGrd->column(3);
        QCOMPARE(price->displayFormat(), QStringLiteral("0.000"));
        QVERIFY(price->alignment() & Qt::AlignRight);
        QCOMPARE(picker.SelGrd->column(4)->displayFormat(), QStringLiteral("yyyy-MM-dd"));
        // The record numbers keep their width (the indicator width is narrower than two digits).
        QCOMPARE(picker.SelGrd->column(0)->width(), std::max(36, IndicatorColumnWidth));
    }
};

// The moc output is included below because the Q_OBJECT class is defined in a source file, not in
// a header.
TAVREL_TEST(PickerFormTest);
#include "PickerFormTest.moc"
