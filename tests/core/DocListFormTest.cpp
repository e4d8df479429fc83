/*
 * Drives two list windows over a scratch database seeded with three bills: the list belonging to
 * the test document, and a register built from a configuration. A test builds a Fixture on its
 * connection before it shows a window, because the tables, the bills and the registered document
 * have to exist by then. Modal windows are answered by handlers queued on a ScriptedDialogService
 * ahead of the action that opens them; the handlers copy what they see into locals that the test
 * compares afterwards. Slots with a matching _data slot run on the rows of addEngineRows, the
 * others on SQLite alone.
 */
#include "core/BillListFrm.h"
#include "core/LoginContext.h"
#include "platform/data/DbError.h"
#include "core/MainWindowService.h"
#include "core/OperationDocuFrm.h"
#include "core/Syst_Filter_ListRepUnt.h"
#include "core/Syst_SettingUnt.h"
#include "core/WindowRegistry.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "tests/core/DocFixture.h"
#include "tests/core/ListFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QDateTime>
#include <QFontMetrics>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QToolButton>

using namespace listfixture;
using testsupport::ScratchDb;
using docfixture::TTest_Bill_DocuFrm;

namespace {
// Full names of the document's rights, made of the window name and the action. A Rights object
// built with a list of them grants those rights while it lives.
const QString AddRight = QStringLiteral("Test_Bill_DocuFrm_AddAct");
const QString PrintRight = QStringLiteral("Test_Bill_DocuFrm_PrintAct");

// The three bills differ in number, state and date so that filters, sorting and date spans can
// tell them apart. T001 and T002 belong to January 2024 and T003 to 2 February; several tests
// count on exactly three rows in this arrangement.
void addBills(db::Connection &con)
{
    struct Bill
    {
        const char *no, *customer, *state;
        QDate made;
    };
    // The apostrophe in the first customer name is deliberate: the filter test types the same name
    // as a criterion. Here it travels as a bound parameter and needs no quoting.
    const Bill bills[] = {{"T001", "O'Neil纸业", "未定", QDate(2024, 1, 5)},
                          {"T002", "华光印刷", "已审核", QDate(2024, 1, 31)},
                          {"T003", "华光印刷", "作废", QDate(2024, 2, 2)}};
    for (const Bill &b : bills)
        con.execute(QStringLiteral("insert into TestBillMaster (TSD, fstrCustomerName, fstrState, fdatMakeDate) "
                                   "values (:no, :c, :s, :d)"),
                    {{QStringLiteral("no"), QString::fromLatin1(b.no)},
                     {QStringLiteral("c"), QString::fromUtf8(b.customer)},
                     {QStringLiteral("s"), QString::fromUtf8(b.state)},
                     {QStringLiteral("d"), QDateTime(b.made, QTime(9, 30))}});
}

// The database, the login and the document window registered for one test.
struct Fixture
{
    // Members are built in this order and destroyed in reverse after the destructor body has run,
    // so the session is in place before the tables are made and still stands while the registry is
    // emptied.
    docfixture::Session session;
    ProgramFolder folder;
    explicit Fixture(db::Connection &con) : session(con)
    {
        docfixture::createTables(con);
        addBills(con);
        // What is registered is a factory under the class name, so a document window comes into
        // being when a list asks for one and not when the Fixture is built.
        RegisterWindow(QStringLiteral("TTest_Bill_DocuFrm"), WindowKind::Document, [] { return new TTest_Bill_DocuFrm; });
    }
    // The registry is not a member and would outlive the Fixture, so its entries are cleared here
    // before the next test registers its own.
    ~Fixture() { ClearWindowRegistry(); }
};

// Returns a window without a parent. Callers keep it in a QPointer and close it, since a closed
// window is expected to delete itself; columnsHideAndRetitle waits for exactly that.
TTest_Bill_DocuListFrm *showList()
{
    auto *w = new TTest_Bill_DocuListFrm;
    w->show();
    return w;
}
} // namespace

class DocListFormTest : public QObject
{
    Q_OBJECT
private slots:
    void clickOpensTheBillInItsDocument_data() { testsupport::addEngineRows(); }
    // Emits the grid's signals directly, so the list's handlers are tested and not the mouse
    // handling of the grid. The press on row 1 should open T002 and the double click on row 2
    // should open T003, with nothing opened by the press in column 2.
    void clickOpensTheBillInItsDocument()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        Fixture fx(sdb.con());
        ScriptedDialogService dialogs;
        QPointer<TTest_Bill_DocuListFrm> w = showList();
        QCOMPARE(w->AllDbs->recordCount(), 3);
        QStringList opened;
        // A window of another class is noted as "?", which makes the comparison at the end fail
        // readably instead of dereferencing a null pointer.
        auto record = [&](QWidget *dw) {
            auto *doc = qobject_cast<TTest_Bill_DocuFrm *>(dw);
            opened << (doc ? doc->master()->value(QStringLiteral("TSD")).toString() : QStringLiteral("?"));
            return 0;
        };
        // A press in the number column opens the bill; a press elsewhere does not.
        w->AllDbs->moveTo(1);
        // Two row heights down plus 4 pixels is a point inside row 1, taking the title as one row
        // high. The point agrees with the row and column numbers passed along with it.
        const int y = w->DBGridEh4->rowHeight() * 2 + 4;
        dialogs.onModal(record);
        emit w->DBGridEh4->cellPressed(1, 1, QPoint(w->DBGridEh4->columnLeft(1) + 5, y));
        emit w->DBGridEh4->cellPressed(1, 2, QPoint(w->DBGridEh4->columnLeft(2) + 5, y));
        // A double click anywhere opens it too.
        dialogs.onModal(record);
        w->AllDbs->moveTo(2);
        emit w->DBGridEh4->cellDoubleClicked(2, 3);
        QCOMPARE(opened, (QStringList{QStringLiteral("T002"), QStringLiteral("T003")}));
        // Zero pending handlers means both queued openings took place. The second handler is
        // queued after the press in column 2, so that press could not have used it up unnoticed.
        QCOMPARE(dialogs.pending(), 0);
        w->close();
    }

    // What was done in a bill's window opened from the list (here: audited and changed) shows in
    // the list when the user comes back, on the same bill, without reopening the list.
    void listShowsWhatTheBillWindowDid_data() { testsupport::addEngineRows(); }
    // The modal handler plays the user's part: it changes the stored bill while the document is
    // open. The values compared afterwards can therefore come from nothing but a new read of the
    // table, with the cursor back on T001.
    void listShowsWhatTheBillWindowDid()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        Fixture fx(sdb.con());
        ScriptedDialogService dialogs;
        QPointer<TTest_Bill_DocuListFrm> w = showList();
        QVERIFY(w->AllDbs->locate(QStringLiteral("TSD"), QStringLiteral("T001")));
        // The row is taken from the cursor after locate(), so the test does not depend on the
        // order in which the list shows its bills.
        const int row = w->AllDbs->currentRow();
        dialogs.onModal([&](QWidget *) {
            sdb.con().execute(QStringLiteral("update TestBillMaster set fstrState = '已审核', fstrCustomerName = '华光印刷'"
                                             " where TSD = 'T001'"));
            return 0;
        });
        QVERIFY(testsupport::doubleClickCell(w->DBGridEh4, row, QStringLiteral("fstrCustomerName")));
        QCOMPARE(dialogs.pending(), 0);
        // Trimmed so that trailing blanks, which a fixed-width column may add, do not count as a
        // difference.
        QCOMPARE(w->AllDbs->value(QStringLiteral("TSD")).toString().trimmed(), QStringLiteral("T001"));
        QCOMPARE(w->AllDbs->value(QStringLiteral("fstrCustomerName")).toString(), QStringLiteral("华光印刷"));
        QCOMPARE(w->AllDbs->value(QStringLiteral("fstrState")).toString(), QStringLiteral("已审核"));
        w->close();
    }

    // The configured register of a bill kind: newest first, number column, opens its document.
    void billRegisterListsNewestFirst_data() { testsupport::addEngineRows(); }
    // The configuration gives the window name, the title, the document to open, the number field,
    // the table and the further columns. The test goes the whole way from registering it, through
    // finding the window by name, to opening a bill in the configured document.
    void billRegisterListsNewestFirst()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        Fixture fx(sdb.con());
        ScriptedDialogService dialogs;
        const BillListConfig config{QStringLiteral("TTest_Bill_ListFrm"), QStringLiteral("测试单"),
                                QStringLiteral("TTest_Bill_DocuFrm"), QStringLiteral("TSD"), QStringLiteral("TestBillMaster"),
                                {{QStringLiteral("fstrCustomerName"), QStringLiteral("客户名称")}}};
        // Has to come before EnsureRegisteredWindow, which finds the register by the name given in
        // the configuration.
        RegisterBillList(config);
        auto *w = qobject_cast<TBillListFrm *>(EnsureRegisteredWindow(QStringLiteral("TTest_Bill_ListFrm")));
        QVERIFY(w);
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("测试单"));
        QCOMPARE(w->AllDbs->recordCount(), 3);
        // The cursor starts on the first row, so newest first puts T003 here. T001 is then at
        // index 2, which is the row opened further down.
        QCOMPARE(w->AllDbs->value(QStringLiteral("TSD")).toString(), QStringLiteral("T003"));
        QCOMPARE(w->DBGridEh4->column(1)->fieldName(), QStringLiteral("TSD"));
        // The register reads the number it opens a bill by and the columns it shows, not the whole bill.
        QCOMPARE(w->AllDbs->fieldNames().join(u',').toLower(), QStringLiteral("tsd,fstrcustomername"));
        QString shown;
        dialogs.onModal([&](QWidget *dw) {
            auto *doc = qobject_cast<TTest_Bill_DocuFrm *>(dw);
            shown = doc ? doc->master()->value(QStringLiteral("TSD")).toString() : QStringLiteral("?");
            return 0;
        });
        w->AllDbs->moveTo(2);
        QVERIFY(w->OpenCurrentBill());
        QCOMPARE(shown, QStringLiteral("T001"));
        w->close();
        // A table name is the program's own: anything else is refused before any statement.
        BillListConfig bad = config;
        bad.table = QStringLiteral("TestBillMaster; drop table TestBillMaster");
        // The refusal comes out of the constructor, so no window object is left to close or
        // delete.
        QVERIFY_THROWS_EXCEPTION(db::DbError, TBillListFrm{bad});
    }

    // The number column is wide enough for the longest number the list holds, in the register of
    // every bill kind and after a refresh brings a longer one; a wider column stays as it is.
    void numberColumnShowsWholeNumbers()
    {
        // Covers two ways to a long number: the register finds it stored when it opens, while the
        // document list meets it later, at a refresh.
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        Fixture fx(sdb.con());
        const BillListConfig config{QStringLiteral("TTest_Bill_ListFrm"), QStringLiteral("测试单"),
                                    QStringLiteral("TTest_Bill_DocuFrm"), QStringLiteral("TSD"), QStringLiteral("TestBillMaster"),
                                    {{QStringLiteral("fstrCustomerName"), QStringLiteral("客户名称")}}};
        const QString longest = QStringLiteral("TSD202612000001");
        // elidedText returns the text unchanged if it fits and a shortened one with an ellipsis if
        // it does not, so equality means the whole number is visible. A column 100 pixels wide
        // leaves 95 for the text.
        auto wholeIn = [](widgets::DataGrid *g, int column, const QString &text) {
            const QFontMetrics fm(g->view()->font());
            // The cell writes its text 2 pixels in from the left and 3 from the right.
            return fm.elidedText(text, Qt::ElideRight, g->column(column)->width() - 5) == text;
        };
        sdb.con().execute(QStringLiteral("insert into TestBillMaster (TSD, fstrState) values (:n, '未定')"),
                          {{QStringLiteral("n"), longest}});
        QPointer<TBillListFrm> bills = new TBillListFrm(config);
        bills->show();
        QCOMPARE(bills->DBGridEh4->column(1)->fieldName(), QStringLiteral("TSD"));
        QVERIFY(wholeIn(bills->DBGridEh4, 1, longest));
        bills->close();

        // The long number has to go before the next list opens, or its number column would be
        // widened at once and the designed width of 100 could not be seen.
        sdb.con().execute(QStringLiteral("delete from TestBillMaster where TSD = :n"), {{QStringLiteral("n"), longest}});
        QPointer<TTest_Bill_DocuListFrm> w = showList();
        const int designed = w->DBGridEh4->column(1)->width();
        QCOMPARE(designed, 100); // short numbers: the designed width stays
        const QString wider = QStringLiteral("WWWWWWWWWWWWWWW");
        sdb.con().execute(QStringLiteral("insert into TestBillMaster (TSD, fstrState) values (:n, '未定')"),
                          {{QStringLiteral("n"), wider}});
        // Checked before the refresh as well: the new number does not fit into the designed width,
        // so the success below must come from widening the column.
        QVERIFY(!wholeIn(w->DBGridEh4, 1, wider));
        // Despite its name this button reloads the list and leaves the window open; the count goes
        // from three to four.
        w->ExitBtn->click(); // 刷新
        QCOMPARE(w->AllDbs->recordCount(), 4);
        QVERIFY(wholeIn(w->DBGridEh4, 1, wider));
        w->close();
    }

    // The simple edition's document holds the bills made since the start of last month, on the
    // clicked one, so that it can step through them; a bill outside that span comes alone.
    void simpleEditionOpensTheSpanOfBills()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        Fixture fx(sdb.con());
        // With a span of 1 to 31 January 2024, T001 and T002 lie inside and T003 lies outside.
        // T002 was made at 9:30 on the last day and must still count, so the end date includes its
        // whole day.
        LastMonthStartDate = QDate(2024, 1, 1);
        PeriodEndDate = QDate(2024, 1, 31);
        ScriptedDialogService dialogs;
        QPointer<TTest_Bill_DocuListFrm> w = showList();
        QStringList seen;
        // Notes the bill the document stands on and how many it holds: "T002/2" is T002 out of two
        // bills, "T003/1" is T003 alone.
        auto record = [&](QWidget *dw) {
            auto *doc = qobject_cast<TTest_Bill_DocuFrm *>(dw);
            seen << QStringLiteral("%1/%2").arg(doc->master()->value(QStringLiteral("TSD")).toString().trimmed())
                        .arg(doc->master()->recordCount());
            return 0;
        };
        dialogs.onModal(record);
        w->AllDbs->moveTo(1);
        QVERIFY(w->OpenCurrentBill());
        dialogs.onModal(record);
        w->AllDbs->moveTo(2);
        QVERIFY(w->OpenCurrentBill());
        QCOMPARE(seen, (QStringList{QStringLiteral("T002/2"), QStringLiteral("T003/1")}));
        w->close();
    }

    // Without a current row OpenCurrentBill has to return false and show no window.
    void emptyListOpensNothing()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        Fixture fx(sdb.con());
        // Runs after the Fixture is built, because its constructor has just added the three bills.
        sdb.con().execute(QStringLiteral("delete from TestBillMaster"));
        ScriptedDialogService dialogs; // an unexpected modal show fails the test
        QPointer<TTest_Bill_DocuListFrm> w = showList();
        QVERIFY(!w->OpenCurrentBill());
        QVERIFY(dialogs.shown().isEmpty());
        w->close();
    }

    // Adding needs the document's add right; the new bill waits in the document in insert state
    // and the list shows the saved bills again afterwards.
    void addFollowsTheAddRight_data() { testsupport::addEngineRows(); }
    void addFollowsTheAddRight()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        Fixture fx(sdb.con());
        ScriptedDialogService dialogs;
        {
            // No Rights object exists in this block, so the window opens without the add right.
            // The block ends before the right is granted, which keeps the two windows apart.
            QPointer<TTest_Bill_DocuListFrm> w = showList();
            QVERIFY(!w->actNew->isEnabled());
            QVERIFY(!w->AddBtn->isEnabled());
            // Called directly and not through the disabled action, so the method's own answer to a
            // missing right is tested.
            w->actNewExecute(); // no modal show
            QVERIFY(dialogs.shown().isEmpty());
            w->close();
        }
        Rights rights({AddRight});
        QPointer<TTest_Bill_DocuListFrm> w = showList();
        QVERIFY(w->actNew->isEnabled());
        // Starts as Inactive so that a handler that did not run cannot be mistaken for one that
        // saw Insert.
        db::DataSet::State state = db::DataSet::State::Inactive;
        dialogs.onModal([&](QWidget *dw) {
            auto *doc = qobject_cast<TTest_Bill_DocuFrm *>(dw);
            state = doc->master()->state();
            // The waiting bill is dropped, so the fourth row in the list can come from nothing but
            // the insert below: 3 + 1 = 4.
            doc->master()->cancel();
            sdb.con().execute(QStringLiteral("insert into TestBillMaster (TSD, fstrState) values ('T004', '未定')"));
            return 0;
        });
        w->actNew->trigger();
        QCOMPARE(state, db::DataSet::State::Insert);
        QCOMPARE(w->AllDbs->recordCount(), 4);
        w->close();
    }

    // The document list reopens on every filter, also without a criterion, under its own
    // condition; the criteria come back for the same user.
    void filterAlwaysReopensAndRemembers_data() { testsupport::addEngineRows(); }
    // Three filter runs on one window: without a criterion, by state, then by customer with the
    // state criterion blanked. What a run finds already filled in is the memory of the run before
    // it.
    void filterAlwaysReopensAndRemembers()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        Fixture fx(sdb.con());
        ScriptedDialogService dialogs;
        QPointer<TTest_Bill_DocuListFrm> w = showList();
        QStringList offered;
        // Gathers the results of setCriterion for one check at the end. QVERIFY returns without a
        // value when it fails, so it does not fit into a handler that returns an int.
        bool allSet = true;
        using Criteria = QList<QStringList>; // field, operator, from, to
        auto filter = [&](const Criteria &criteria) {
            // The handler is queued first because actSearchExecute shows the dialog modally. It
            // reads the remembered criteria before it changes them; the other way round, offered
            // would hold the new ones.
            dialogs.onModal([&, criteria](QWidget *dw) {
                auto *dlg = qobject_cast<TSyst_Filter_ListRepFrm *>(dw);
                offered = offeredCriteria(dlg);
                // setCriterion stands to the left of && so that the remaining criteria are still
                // entered after one has failed.
                for (const QStringList &c : criteria)
                    allSet = setCriterion(dlg, c[0], c[1], c[2], c[3]) && allSet;
                dlg->BitBtn1Click();
                return dlg->result();
            });
            w->actSearchExecute();
        };
        filter({});
        // The window showed three bills when it opened. A filter without criteria leaves two,
        // because the list's own condition drops T003.
        QCOMPARE(columnValues(*w->AllDbs, QStringLiteral("TSD")), (QStringList{"T001", "T002"}));
        filter({{QStringLiteral("fstrState"), QStringLiteral("等于"), QStringLiteral("已审核"), QString()}});
        QCOMPARE(columnValues(*w->AllDbs, QStringLiteral("TSD")), QStringList{"T002"});
        // The criterion comes back; a quote in a typed value is just a character.
        filter({{QStringLiteral("fstrState"), QString(), QString(), QString()},
                {QStringLiteral("fstrCustomerName"), QStringLiteral("等于"), QStringLiteral("O'Neil纸业"), QString()}});
        // Holds what the third dialog showed before it was changed, which is the criterion of the
        // second run. The text ends in a blank because the upper value is empty.
        QCOMPARE(offered, QStringList{QStringLiteral("fstrState 等于 已审核 ")});
        // T001 is in state 未定, so it can appear here only if blanking the remembered 已审核 criterion
        // took effect.
        QCOMPARE(columnValues(*w->AllDbs, QStringLiteral("TSD")), QStringList{"T001"});
        QVERIFY(allSet);
        w->close();
    }

    void columnsHideAndRetitle_data() { testsupport::addEngineRows(); }
    // In the settings dialog the check mark of an item decides whether the column shows and its
    // text becomes the title. Item numbers match column numbers: item 4 hides column 4 and item 2
    // renames column 2.
    void columnsHideAndRetitle()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        Fixture fx(sdb.con());
        ScriptedDialogService dialogs;
        QPointer<TTest_Bill_DocuListFrm> w = showList();
        // Kept for comparison, since accepting the dialog for a change of columns must leave the
        // grid's font alone.
        const QFont before = w->DBGridEh4->font();
        dialogs.onModal([](QWidget *dw) {
            auto *dlg = qobject_cast<TSyst_SettingFrm *>(dw);
            dlg->ChkBox->item(4)->setCheckState(Qt::Unchecked);
            dlg->ChkBox->item(2)->setText(QStringLiteral("客户"));
            return int(QDialog::Accepted);
        });
        w->actSetExecute();
        QVERIFY(!w->DBGridEh4->column(4)->isVisible());
        QCOMPARE(w->DBGridEh4->column(2)->title(), QStringLiteral("客户"));
        QCOMPARE(w->DBGridEh4->font(), before);
        w->close();
        // Waits until the first window is really gone. A new window that still hides column 4 must
        // then have read the setting from where it was stored.
        QTRY_VERIFY(w.isNull());
        w = showList();
        QVERIFY(!w->DBGridEh4->column(4)->isVisible());
        w->close();
    }

    // A second click on the same title turns the order round, so the second result reversed must
    // equal the first. Which direction comes first is left open.
    void sortByTitle()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        Fixture fx(sdb.con());
        QPointer<TTest_Bill_DocuListFrm> w = showList();
        w->TitleClick(3);
        const QStringList first = columnValues(*w->AllDbs, QStringLiteral("TSD"));
        w->TitleClick(3);
        QStringList second = columnValues(*w->AllDbs, QStringLiteral("TSD"));
        std::reverse(second.begin(), second.end());
        QCOMPARE(first, second);
        // An unsorted list turned round would pass the comparison above too; this check ties the
        // first result to one of the two sorted orders.
        QVERIFY(first == (QStringList{"T001", "T002", "T003"}) || first == (QStringList{"T003", "T002", "T001"}));
        w->close();
    }

    // Printing and exporting a document list follow the document's print right.
    void printAndExportFollowTheDocumentsPrintRight()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        Fixture fx(sdb.con());
        ScriptedDialogService dialogs;
        LogCapture log;
        // Sends the export to a CSV file in the Fixture's folder and counts the calls, so that a
        // refused export can be told from one that ran.
        ExportTo exportTo(fx.folder.dir.filePath(QStringLiteral("bills.csv")), gridexport::Format::Csv);
        QPointer<TTest_Bill_DocuListFrm> w = showList();
        QVERIFY(!w->actOutExecute());
        QVERIFY(!w->actPrintExecute());
        // A refusal must leave no trace: neither export call nor log entry. Both are checked
        // before the right is granted, while zero still means something.
        QCOMPARE(exportTo.calls, 0);
        QVERIFY(log.texts.isEmpty());
        Rights rights({PrintRight});
        QVERIFY(w->actOutExecute());
        QCOMPARE(log.texts, QStringList{QStringLiteral("导出测试单列表")});
        QStringList header;
        // The header lines are copied while the preview is open, as the dialog is at hand only
        // inside the handler.
        dialogs.onModal([&](QWidget *dw) {
            header = qobject_cast<gridexport::GridPreviewDialog *>(dw)->gridPrinter().setup().headerLines;
            return 0;
        });
        QVERIFY(w->actPrintExecute());
        QCOMPARE(header, QStringList{QStringLiteral("测试单列表")});
        QCOMPARE(log.texts.last(), QStringLiteral("打印测试单列表"));
        w->close();
    }
};

// The .moc include that follows is needed because the class with Q_OBJECT is defined in this
// source file and not in a header.
TAVREL_TEST(DocListFormTest);
#include "DocListFormTest.moc"
