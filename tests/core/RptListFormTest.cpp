/*
 * Opens report list windows on a scratch database and drives them as a user would: showing,
 * filtering, choosing columns, sorting by title, exporting and printing. In every test the
 * database is set up before the session, and the session before the window. showList() returns a
 * window that deletes itself, so the tests hold it in a QPointer, which turns null by itself.
 * Modal dialogs are answered by handlers given to ScriptedDialogService; filterWith() wraps this
 * for the filter dialog. Tests with engine rows run once per row and expect different results
 * where the simple and the full edition differ.
 */
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/Syst_Filter_ListRepUnt.h"
#include "core/Syst_SettingUnt.h"
#include "platform/data/Query.h"
#include "platform/export/GridPrinter.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridColumn.h"
#include "tests/core/DocFixture.h"
#include "tests/core/FilterFixture.h"
#include "tests/core/ListFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QBoxLayout>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QToolButton>

using namespace listfixture;
using testsupport::ScratchDb;

namespace {
// Shows a new list window and returns it (it frees itself when closed).
TTest_Material_RptListFrm *showList()
{
    auto *w = new TTest_Material_RptListFrm;
    w->show();
    return w;
}

// Runs the filter command with handler acting on the dialog; returns what the dialog offered.
QStringList filterWith(TVazozodarir_OperationRptListFrm *w, ScriptedDialogService &dialogs,
                       const std::function<void(TSyst_Filter_ListRepFrm *)> &act)
{
    // The handler below captures offered and act by reference, so it may run only during the
    // actSearchExecute() call. The result stays empty both when the dialog offers no criterion and
    // when no dialog comes up.
    QStringList offered;
    dialogs.onModal([&](QWidget *dw) {
        auto *dlg = qobject_cast<TSyst_Filter_ListRepFrm *>(dw);
        // Read before act() runs, so the list holds what the window put into the dialog, not what
        // the test enters afterwards.
        offered = offeredCriteria(dlg);
        act(dlg);
        // The dialog's own button handler decides the result, which is then read back; returning a
        // fixed code instead would leave that handler untested.
        dlg->BitBtn1Click();
        return dlg->result();
    });
    w->actSearchExecute();
    return offered;
}
} // namespace

// Each slot builds its own database, session and program folder, so it can be run alone. Where a
// slot has a partner ending in _data, Qt Test runs it once for each row the partner adds.
class RptListFormTest : public QObject
{
    Q_OBJECT
private slots:
    void showOpensTheListWithItsFooters_data() { testsupport::addEngineRows(); }
    void showOpensTheListWithItsFooters()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        // Locals are destroyed in reverse order, so the session ends before the database it was
        // opened on goes away. Keep the two declarations in this order.
        docfixture::Session session(sdb.con());
        CreateFilterTable(sdb.con());
        ProgramFolder folder;
        QPointer<TTest_Material_RptListFrm> w = showList();
        QCOMPARE(w->listQuery()->recordCount(), 4);
        QCOMPARE(w->DBGridEh1->currentColumn(), 2); // the first visible one from the third on
        // The sum takes in all four rows, the negative one too: 10 + 2.5 + 0 - 1 = 11.5.
        QCOMPARE(w->DBGridEh1->footerSum(QStringLiteral("fdblQty")), 11.5);
        QCOMPARE(w->DBGridEh1->column(3)->footerFormat(), QStringLiteral("0.00"));
        QCOMPARE(w->DBGridEh1->column(3)->alignment(), Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(w->DBGridEh1->column(4)->displayFormat(), QStringLiteral("yyyy-mm-dd"));
        // The simple edition fills the screen.
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL)
            QCOMPARE(w->size(), QSize(900, 580));
        else
            QCOMPARE(w->geometry(), QRect(QPoint(0, 0), w->screen()->size()));
        w->close();
        // The deletion may come only after close() has returned, so the check keeps the event loop
        // turning until the pointer is null.
        QTRY_VERIFY(w.isNull());
    }

    // A period typed into the filter comes back for the same user on the next list, never for
    // another user; a range of dates takes in the whole last day.
    void periodIsRememberedPerUser_data() { testsupport::addEngineRows(); }
    void periodIsRememberedPerUser()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        docfixture::Session session(sdb.con());
        CreateFilterTable(sdb.con());
        ProgramFolder folder;
        ScriptedDialogService dialogs;
        // The text under which the dialog offers a stored criterion: field, operator, then the two
        // ends of the range, parted by blanks. The user's entries below are given in the same four
        // parts.
        const QString period = QStringLiteral("fdatDate 在范围内 2024-01-01 2024-01-31");

        // The user id is global state, so it is set before each window is made. User 7 stores the
        // period, user 8 must not see it, and user 7 must find it again.
        LoginUserId = QStringLiteral("7");
        QPointer<TTest_Material_RptListFrm> w = showList();
        filterWith(w, dialogs, [](TSyst_Filter_ListRepFrm *dlg) {
            // QVERIFY can stand here because the lambda returns void. On a failure it leaves the
            // lambda only, and filterWith() goes on to accept the dialog.
            QVERIFY(setCriterion(dlg, QStringLiteral("fdatDate"), QStringLiteral("在范围内"), QStringLiteral("2024-01-01"),
                                 QStringLiteral("2024-01-31")));
        });
        QCOMPARE(columnValues(*w->listQuery(), QStringLiteral("fintID")), (QStringList{"1", "2"}));
        w->close();

        LoginUserId = QStringLiteral("8");
        w = showList();
        // The empty handler accepts the dialog as it came up, so the comparison sees just what was
        // remembered for user 8: nothing.
        QCOMPARE(filterWith(w, dialogs, [](TSyst_Filter_ListRepFrm *) {}), QStringList());
        w->close();

        LoginUserId = QStringLiteral("7");
        w = showList();
        QCOMPARE(filterWith(w, dialogs, [](TSyst_Filter_ListRepFrm *) {}), QStringList{period});
        // Nothing was typed this time. The remembered period alone has to cut the list down to
        // rows 1 and 2 again.
        QCOMPARE(columnValues(*w->listQuery(), QStringLiteral("fintID")), (QStringList{"1", "2"}));
        w->close();
    }

    // The full edition leaves the list as it was when no criterion is given; the simple edition
    // reopens it under the window's own condition.
    void filterWithoutCriterion_data() { testsupport::addEngineRows(); }
    void filterWithoutCriterion()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        docfixture::Session session(sdb.con());
        CreateFilterTable(sdb.con());
        ProgramFolder folder;
        ScriptedDialogService dialogs;
        QPointer<TTest_Material_RptListFrm> w = showList();
        filterWith(w, dialogs, [](TSyst_Filter_ListRepFrm *) {});
        const bool simple = db::Dialect(dialect) == db::Dialect::SQLite;
        // The condition under which the simple edition reopens the list leaves out one of the four
        // rows.
        QCOMPARE(w->listQuery()->recordCount(), simple ? 3 : 4);
        // A refresh goes back to the full list: the simple edition climbs from 3 rows to 4, the
        // full edition stays at 4.
        w->actRefreshExecute();
        QCOMPARE(w->listQuery()->recordCount(), 4);
        w->close();
    }

    void columnsHideRetitleAndStay_data() { testsupport::addEngineRows(); }
    void columnsHideRetitleAndStay()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        docfixture::Session session(sdb.con());
        CreateFilterTable(sdb.con());
        ProgramFolder folder;
        ScriptedDialogService dialogs;
        QPointer<TTest_Material_RptListFrm> w = showList();
        dialogs.onModal([](QWidget *dw) {
            auto *dlg = qobject_cast<TSyst_SettingFrm *>(dw);
            // Row n of the check list stands for grid column n: row 1 hides column 1, and row 2
            // gives column 2 its new title.
            dlg->ChkBox->item(1)->setCheckState(Qt::Unchecked);
            dlg->ChkBox->item(2)->setText(QStringLiteral("品名"));
            // No button is pressed here, unlike in filterWith(): the window has to take over the
            // changes on the Accepted result alone.
            return int(QDialog::Accepted);
        });
        w->actSetExecute();
        QVERIFY(!w->DBGridEh1->column(1)->isVisible());
        QCOMPARE(w->DBGridEh1->column(2)->title(), QStringLiteral("品名"));
        w->close();
        // Waiting until the first window is gone makes sure that the second one reads its columns
        // from what was saved, with no older window still alive beside it.
        QTRY_VERIFY(w.isNull());
        // The next opening of the window shows the user's choice of columns.
        w = showList();
        QVERIFY(!w->DBGridEh1->column(1)->isVisible());
        QVERIFY(w->DBGridEh1->column(2)->isVisible());
        QCOMPARE(w->DBGridEh1->currentColumn(), 2);
        w->close();
    }

    void titleClickSortsBothWays_data() { testsupport::addEngineRows(); }
    void titleClickSortsBothWays()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        docfixture::Session session(sdb.con());
        CreateFilterTable(sdb.con());
        ProgramFolder folder;
        QPointer<TTest_Material_RptListFrm> w = showList();
        // The four quantities differ, so there are no ties and each direction has exactly one
        // right order: 3,4,2,1 upwards and 1,2,4,3 downwards.
        const QStringList ascending{"3", "4", "2", "1"}; // by quantity: -1, 0, 2.5, 10
        QStringList reversed = ascending;
        std::reverse(reversed.begin(), reversed.end());
        w->TitleClick(3);
        const QStringList first = columnValues(*w->listQuery(), QStringLiteral("fintID"));
        // Which way the first click sorts is left open. Only the second click is tied to it: after
        // 3,4,2,1 it must give 1,2,4,3, and the other way round.
        QVERIFY2(first == ascending || first == reversed, qPrintable(first.join(',')));
        w->TitleClick(3);
        QCOMPARE(columnValues(*w->listQuery(), QStringLiteral("fintID")), first == ascending ? reversed : ascending);
        // The record-number column has no data field to sort by.
        w->TitleClick(0);
        // The same order as after the second click: a click on column 0 must neither sort nor flip
        // the direction.
        QCOMPARE(columnValues(*w->listQuery(), QStringLiteral("fintID")), first == ascending ? reversed : ascending);
        w->close();
    }

    void printAndExportNeedThePrintRight_data() { testsupport::addEngineRows(); }
    void printAndExportNeedThePrintRight()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        docfixture::Session session(sdb.con());
        CreateFilterTable(sdb.con());
        ProgramFolder folder;
        ScriptedDialogService dialogs;
        LogCapture log;
        // Sends the export to a file in the test's own folder and counts the calls, so that a
        // refused export can be told from one that ran.
        ExportTo exportTo(folder.dir.filePath(QStringLiteral("out.csv")), gridexport::Format::Csv);
        QPointer<TTest_Material_RptListFrm> w = showList();
        // Names the right that both commands ask for. exportAndPrintWithFooters() leaves this
        // field alone and exports without setting up any Rights.
        w->PrintRight = QStringLiteral("Test_Material_PrintAct");
        {
            Rights rights({QStringLiteral("Test_Material_PrintAct")});
            // The refusal hangs on this action: the right is set up just as further down, but with
            // its main-window action disabled both commands must return false.
            MainAction(QStringLiteral("Test_Material_PrintAct"))->setEnabled(false);
            QVERIFY(!w->actOutExecute());
            QVERIFY(!w->actPrintExecute());
        }
        // A refused command stops before any work is done: no export call and no log text, just
        // one message for each of the two commands.
        QCOMPARE(exportTo.calls, 0);
        QVERIFY(log.texts.isEmpty());
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message), (QStringList{NoPrintRightText, NoPrintRightText}));
        // The block above has ended its own Rights, so this one starts afresh with the action left
        // as it is set up, and the export goes through.
        Rights rights({QStringLiteral("Test_Material_PrintAct")});
        QVERIFY(w->actOutExecute());
        QCOMPARE(exportTo.calls, 1);
        QVERIFY(QFile::exists(folder.dir.filePath(QStringLiteral("out.csv"))));
        w->close();
    }

    // The export writes the rows and the footer's sum; the print shows the caption and the
    // subtitle over the list and writes the log text.
    void exportAndPrintWithFooters_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("file");
        // The format travels through the data table as an int and is cast back to the enum in the
        // test.
        QTest::newRow("csv") << int(gridexport::Format::Csv) << QStringLiteral("out.csv");
        QTest::newRow("xlsx") << int(gridexport::Format::Xlsx) << QStringLiteral("out.xlsx");
    }
    void exportAndPrintWithFooters()
    {
        QFETCH(int, format);
        QFETCH(QString, file);
        // These rows choose the file format, not the engine, so the database is made directly as
        // SQLite and its state is checked by hand.
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        docfixture::Session session(sdb.con());
        CreateFilterTable(sdb.con());
        ProgramFolder folder;
        ScriptedDialogService dialogs;
        LogCapture log;
        const QString path = folder.dir.filePath(file);
        ExportTo exportTo(path, gridexport::Format(format));
        QPointer<TTest_Material_RptListFrm> w = showList();
        w->PrintSubtitle = QStringLiteral("2024年1月");
        QVERIFY(w->actOutExecute());
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        // Comparing the whole list, not just its last entry, also proves that one export writes
        // exactly one log text.
        QCOMPARE(log.texts, QStringList{QStringLiteral("导出材料明细日期：") + today});
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        if (gridexport::Format(format) == gridexport::Format::Csv) {
            QVERIFY2(bytes.contains("O'Brien"), bytes.constData());
            QVERIFY2(bytes.contains("\"100% 纸\"") || bytes.contains("100% 纸"), bytes.constData());
            // The footer row is recognised by its label and by the sum of the four quantities,
            // 11.5.
            QVERIFY2(bytes.contains("合计") && bytes.contains("11.5"), bytes.constData());
        } else {
            // An xlsx file is a ZIP archive, and those begin with the letters PK. The cells inside
            // are not read here.
            QVERIFY(bytes.startsWith("PK"));
        }

        QStringList header;
        int pages = 0;
        dialogs.onModal([&](QWidget *dw) {
            auto *preview = qobject_cast<gridexport::GridPreviewDialog *>(dw);
            header = preview->gridPrinter().setup().headerLines;
            // Here pages is a mark of success, not a page count: 1 when the PDF was written,
            // otherwise 0.
            pages = preview->gridPrinter().printToPdf(folder.dir.filePath(QStringLiteral("list.pdf"))) ? 1 : 0;
            // 0 equals QDialog::Rejected. Closing the preview this way must not make the print
            // command report a failure or drop its log text.
            return 0;
        });
        QVERIFY(w->actPrintExecute());
        QCOMPARE(header, (QStringList{QStringLiteral("材料明细"), QStringLiteral("2024年1月")}));
        QCOMPARE(pages, 1);
        // The export has already logged its own text, so only the last entry belongs to the print.
        QCOMPARE(log.texts.last(), QStringLiteral("打印材料明细 打印日期：") + today);
        w->close();
    }

    // An amount marked as money with currency shows the amount, a blank and the row's currency.
    void currencyColumnShowsTheRowsCurrency()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        docfixture::Session session(sdb.con());
        CreateFilterTable(sdb.con());
        // Row 4 loses its amount before the window opens, which gives the case of a currency
        // without an amount.
        sdb.con().execute(QStringLiteral("update flt_list set fdblQty = null where fintID = 4"));
        ProgramFolder folder;
        QPointer<TVazozodarir_OperationRptListFrm> w = new TVazozodarir_OperationRptListFrm;
        // The currency is part of the query but gets no grid column. CurrencyField names it, and
        // the amount's cell picks it up from the same record.
        w->ListSQL = QStringLiteral("select fintID, fdblQty, 'USD' as fstrCurrency from flt_list order by fintID");
        w->OpenOnShow = true;
        w->CurrencyField = QStringLiteral("fstrCurrency");
        w->DBGridEh1->addColumn(QStringLiteral("fintID"), QStringLiteral("编号"), 40);
        w->DBGridEh1->addColumn(QStringLiteral("fdblQty"), QStringLiteral("金额"), 90)->setMaxWidth(1004);
        // The query, the currency field and the columns are all set before FormCreate(), and the
        // window is shown only after that.
        w->FormCreate();
        w->show();
        // Rows count from 0, so row 1 is record 2 with 2.5, shown with two decimals. Row 3 is
        // record 4: its null amount must give an empty cell, not a lone USD.
        QCOMPARE(w->DBGridEh1->model()->displayText(1, 1), QStringLiteral("2.50 USD"));
        QCOMPARE(w->DBGridEh1->model()->displayText(3, 1), QString());
        w->close();
    }

    // A report that puts a second row of conditions into the top strip (the supplier statement:
    // its supplier's name, and check boxes) gets a strip high enough for both: nothing in it is
    // cut.
    void aSecondRowInTheTopStripShowsWhole()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        docfixture::Session session(sdb.con());
        ProgramFolder folder;
        QPointer<TVazozodarir_OperationRptListFrm> w = new TVazozodarir_OperationRptListFrm;
        // insertLayout() below needs a box layout. The cast gives null for any other kind, and the
        // test then stops at once.
        auto *box = qobject_cast<QBoxLayout *>(w->Panel2->layout());
        QVERIFY(box);
        QList<QWidget *> shown;
        for (int r = 0; r < 2; ++r) {
            auto *row = new QHBoxLayout;
            // Index r puts the new rows at places 0 and 1, ahead of what the strip already holds.
            box->insertLayout(r, row);
            auto *edit = new QLineEdit(w->Panel2);
            auto *tick = new QCheckBox(QStringLiteral("不显示明细"), w->Panel2);
            row->addWidget(edit);
            row->addWidget(tick);
            shown << edit << tick;
        }
        // The rows are in the strip before FormCreate() runs, as they would be in a report that
        // adds its own conditions.
        w->FormCreate();
        w->show();
        // The layout has to be applied before heights and positions mean anything, so the test
        // waits until the window is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        for (QWidget *c : shown) {
            QVERIFY2(c->height() >= c->minimumSizeHint().height(), c->metaObject()->className());
            // A child's geometry is given in its parent's coordinates, and Panel2 is that parent,
            // so it can be held against the panel's own rectangle.
            QVERIFY(w->Panel2->rect().contains(c->geometry()));
        }
        w->close();
    }

    void hiddenRefreshButtonMovesTheExitButton()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        docfixture::Session session(sdb.con());
        SetEdition(Edition::Full); // the simple edition has its own row of buttons
        CreateFilterTable(sdb.con());
        ProgramFolder folder;
        QPointer<TTest_Material_RptListFrm> w = showList();
        w->sbtn_print->hide();
        // The code hides sbtn_print, and CanCBtn must then stand at x = 15. The move may need a
        // turn of the event loop, hence the repeated comparison.
        QTRY_COMPARE(w->CanCBtn->x(), 15);
        w->close();
    }
};

TAVREL_TEST(RptListFormTest);
#include "RptListFormTest.moc"
