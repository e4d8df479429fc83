/*
 * Drives a list window and its card window, both over one query on bdf_item, by triggering their
 * actions and signals, and checks the table, the dataset's state and the widgets afterwards. A
 * test first makes its scratch database the common connection and creates the item table, and only
 * then builds the windows, which pick that connection up. Modal windows are answered by handlers
 * queued on a scripted dialog service before the action that opens them, and a pending count of 0
 * shows that they were used. Tests with engine rows run once per row, the others on SQLite or with
 * no database.
 */
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/GridOutput.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/Syst_Filter_ListRepUnt.h"
#include "core/Syst_SettingUnt.h"
#include <QListWidget>
#include "platform/data/Query.h"
#include "platform/export/GridPrinter.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbMemo.h"
#include "platform/widgets/DbNumberEdit.h"
#include "tests/core/BaseFormsFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;

namespace {
// Makes a connection the common one for a scope. Declare it after the scratch database and before
// the windows: destruction runs in reverse, so the windows go first, then the common connection is
// cleared while the database still exists. It clears to null and does not restore an earlier
// connection, so it cannot be nested.
struct UseConnection
{
    explicit UseConnection(db::Connection &c) { SetCommonConnection(&c); }
    ~UseConnection() { SetCommonConnection(nullptr); }
};

// The list and its card over one shared query, as a derived list and card use the data
// module's dataset.
struct ItemWindows
{
    // Declared before the card because members are destroyed in reverse order and the card keeps a
    // pointer to this query. The list, which uses both, is deleted in the destructor's body,
    // before either of them.
    db::Query items;
    TTestItemEdtFrm card{&items};
    // Turns null if the list is destroyed elsewhere, so the delete in the destructor cannot hit it
    // twice.
    QPointer<TTestItemListFrm> list;
    explicit ItemWindows(bool withCard = true)
    {
        // Read once at construction, so a UseConnection must already be in scope.
        items.setConnection(CommonConnection());
        items.setSql(QStringLiteral("select * from bdf_item order by fstrID"));
        list = new TTestItemListFrm(&items, withCard ? &card : nullptr);
        // Called directly, without showing the window. The tests count on its effects right after
        // construction: three rows loaded and a column selected.
        list->FormShow();
    }
    ~ItemWindows() { delete list; }
};

// Replaces the whole content of an edit. The widget must be a QLineEdit, as the cast's result is
// used unchecked.
void type(QWidget *edit, const QString &text)
{
    // As typed: the edit writes what the user enters into its field.
    edit->setFocus();
    auto *e = qobject_cast<QLineEdit *>(edit);
    // With everything selected, insert() replaces the old text, and it emits textEdited as real
    // typing does; setText() would not emit that signal.
    e->selectAll();
    e->insert(text);
}
} // namespace

class BaseDataFormsTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { LoginUserId = QStringLiteral("7"); }
    // Runs after each data row, also when a failed check has left the test early. The print test
    // registers a main window that lives on its own stack, so the pointer must not survive into
    // the next test.
    void cleanup()
    {
        ResetLoginContext();
        SetMainWindow(nullptr);
    }

    void newEditAndDeleteThroughTheCard_data() { testsupport::addEngineRows(); }
    void newEditAndDeleteThroughTheCard()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        UseConnection use(sdb.con());
        CreateItemTable(sdb.con());
        ItemWindows w;
        QCOMPARE(w.items.recordCount(), 3);
        // The first visible column from index 2 is selected at show.
        QCOMPARE(w.list->DBGridEh1->currentColumn(), 2);

        ScriptedDialogService dialogs;
        // New: the card opens on an inserted record and saves it.
        dialogs.onModal([&](QWidget *window) {
            TTestItemEdtFrm *card = &w.card;
            // A plain condition instead of QVERIFY, which returns without a value and so cannot
            // stand in a lambda that returns a result. When it fails, nothing is saved and the
            // check for B01 below reports it.
            if (window != card || w.items.state() != db::DataSet::State::Insert || !card->SaveBtn->isVisibleTo(card)
                || card->AddBtn->isVisibleTo(card))
                return 0;
            type(card->IdEdt, QStringLiteral("B01"));
            // The apostrophes test the write itself: pasted unescaped into an SQL literal, the
            // first one would end the string.
            type(card->NameEdt, QStringLiteral("白卡 'A'"));
            card->SaveBtn->click();
            card->BtnOk->click();
            return card->result();
        });
        w.list->actNew->trigger();
        QCOMPARE(dialogs.pending(), 0);
        QCOMPARE(w.items.state(), db::DataSet::State::Browse);
        QCOMPARE(ItemIds(sdb.con()), (QStringList{"A01", "A02", "A03", "B01"}));
        QCOMPARE(QueryString(QStringLiteral("select fstrName from bdf_item where fstrID = 'B01'"), QStringLiteral("fstrName")),
                 QStringLiteral("白卡 'A'"));
        QVERIFY(!w.card.SaveBtn->isVisibleTo(&w.card));

        // Edit from a double click on the current row.
        QVERIFY(w.items.locate(QStringLiteral("fstrID"), QStringLiteral("A02")));
        dialogs.onModal([&](QWidget *) {
            // The card is opened on an existing record here, so its edit action comes before the
            // typing; in the insert above the dataset was already in Insert state.
            w.card.DataSetEdit1->trigger();
            type(w.card.NameEdt, QStringLiteral("胶版纸"));
            w.card.SaveBtn->click();
            // Save came first, so cancel has nothing left to drop and only ends the modal window;
            // A02 must still hold the new name.
            w.card.cancelBtn->click();
            return 0;
        });
        // The signal is emitted by hand, which spares the test from working out where the cell
        // lies on the screen.
        emit w.list->DBGridEh1->cellDoubleClicked(w.items.currentRow(), 3);
        QCOMPARE(dialogs.pending(), 0);
        QCOMPARE(QueryString(QStringLiteral("select fstrName from bdf_item where fstrID = 'A02'"), QStringLiteral("fstrName")),
                 QStringLiteral("胶版纸"));

        // A click into the arrow column opens the card too; delete asks nothing.
        QVERIFY(w.items.locate(QStringLiteral("fstrID"), QStringLiteral("A01")));
        dialogs.onModal([&](QWidget *) {
            w.card.DelBtn->click();
            return 0;
        });
        emit w.list->DBGridEh1->cellPressed(w.items.currentRow(), 1, QPoint(2, 2));
        QCOMPARE(dialogs.pending(), 0);
        QCOMPARE(ItemIds(sdb.con()), (QStringList{"A02", "A03", "B01"}));
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::YesNo), QStringList());
        // A click into another column does not.
        emit w.list->DBGridEh1->cellPressed(w.items.currentRow(), 3, QPoint(2, 2));
    }

    void refusedSaveKeepsTheCardInEditState_data() { testsupport::addEngineRows(); }
    void refusedSaveKeepsTheCardInEditState()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        UseConnection use(sdb.con());
        CreateItemTable(sdb.con());
        ItemWindows w;
        ScriptedDialogService dialogs;
        // Filled through the dataset and not by typing, since the card posts the same query.
        w.items.insert();
        w.items.setValue(QStringLiteral("fstrID"), QStringLiteral("A01")); // a duplicate key
        w.items.setValue(QStringLiteral("fstrName"), QStringLiteral("重复"));
        // The refusal comes back as false plus one message, not as an exception, and the dataset
        // stays in Insert so that the user can correct the key and save again.
        QVERIFY(!w.card.DataSetPost1Execute());
        QCOMPARE(w.items.state(), db::DataSet::State::Insert);
        const QStringList shown = dialogs.texts(ScriptedDialogService::Kind::Message);
        QCOMPARE(shown.size(), 1);
        // Only the fixed opening is compared, so the check does not depend on what follows it on
        // either engine.
        QVERIFY(shown[0].startsWith(QStringLiteral("操作错误，导致软件异常")));
        QCOMPARE(ItemIds(sdb.con()), (QStringList{"A01", "A02", "A03"}));
        // Ends the pending insert before the windows are torn down.
        w.items.cancel();
    }

    void closeAsksWhileEditing_data()
    {
        QTest::addColumn<int>("answer");
        // Whether the card is still visible after the answer. It also decides the expected state:
        // Insert while open, Browse once closed.
        QTest::addColumn<bool>("open");
        QTest::addColumn<QStringList>("ids");
        const QStringList before{"A01", "A02", "A03"};
        QTest::newRow("yes saves") << int(AnswerYes) << false << (before + QStringList{"C01"});
        QTest::newRow("no drops") << int(AnswerNo) << false << before;
        QTest::newRow("cancel keeps the insert") << int(AnswerCancel) << true << before;
    }
    void closeAsksWhileEditing()
    {
        QFETCH(int, answer);
        QFETCH(bool, open);
        QFETCH(QStringList, ids);
        ScratchDb sdb(db::Dialect::SQLite);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        UseConnection use(sdb.con());
        CreateItemTable(sdb.con());
        ItemWindows w;
        w.card.show();
        // The typing below sets the focus, and the visibility check after closing means something
        // only if the card was really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&w.card));
        w.items.insert();
        type(w.card.IdEdt, QStringLiteral("C01"));
        type(w.card.NameEdt, QStringLiteral("新纸"));

        ScriptedDialogService dialogs;
        dialogs.answerYesNoCancel(answer);
        // close() delivers its event before it returns, so the question has been asked and
        // answered by the next line. With the Cancel answer the card stays visible, the state
        // stays Insert and the table still holds A01 to A03.
        w.card.close(); // the window's close box
        QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::YesNoCancel), QStringList{QStringLiteral("当前数据正在编辑，保存吗？")});
        QCOMPARE(w.card.isVisible(), open);
        QCOMPARE(w.items.state(), open ? db::DataSet::State::Insert : db::DataSet::State::Browse);
        QCOMPARE(ItemIds(sdb.con()), ids);
        if (open) {
            // Cancel drops the insert and closes without asking again.
            w.card.cancelBtn->click();
            QVERIFY(!w.card.isVisible());
            QCOMPARE(w.items.state(), db::DataSet::State::Browse);
            // Still 1, the question from the first close: cancelling ends the insert before
            // closing, so there is nothing left to ask about.
            QCOMPARE(dialogs.shown().size(), 1);
        }
    }

    void enterMovesOnExceptInAMemo()
    {
        // Has no connection and no SQL, as only the keyboard handling is tested.
        db::Query items;
        TTestItemEdtFrm card(&items);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        card.NameEdt->setFocus();
        QTest::keyClick(card.NameEdt, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(card.PriceEdt));
        // In the memo Return must stay a line break: a, Return, b gives two lines and the focus
        // does not move.
        card.NoteMemo->setFocus();
        QTest::keyClicks(card.NoteMemo, QStringLiteral("a"));
        QTest::keyClick(card.NoteMemo, Qt::Key_Return);
        QTest::keyClicks(card.NoteMemo, QStringLiteral("b"));
        QCOMPARE(card.NoteMemo->toPlainText(), QStringLiteral("a\nb"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(card.NoteMemo));
        // Hiding sends no close event, so the card's question on closing plays no part here.
        card.hide();
    }

    void listWithoutCardDoesNothing()
    {
        ScratchDb sdb(db::Dialect::SQLite);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        UseConnection use(sdb.con());
        CreateItemTable(sdb.con());
        // The fixture still builds a card, but the list gets a null pointer for it. The action and
        // signals below are those that open the card in the first test; here they must neither
        // insert a row nor show a window.
        ItemWindows w(false);
        ScriptedDialogService dialogs; // any modal show would fail the test
        w.list->actNew->trigger();
        emit w.list->DBGridEh1->cellDoubleClicked(0, 3);
        emit w.list->DBGridEh1->cellPressed(0, 1, QPoint(2, 2));
        QCOMPARE(w.items.state(), db::DataSet::State::Browse);
        QCOMPARE(w.items.recordCount(), 3);
        QVERIFY(dialogs.shown().isEmpty());
    }

    void filterIncludesTheLastDayAndRefreshShowsAll_data() { testsupport::addEngineRows(); }
    void filterIncludesTheLastDayAndRefreshShowsAll()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        CreateItemTable(sdb.con());
        ItemWindows w;
        w.list->FilterCondition = QStringLiteral("fdblPrice > 2");
        ScriptedDialogService dialogs;
        dialogs.onModal([&](QWidget *window) {
            auto *dlg = qobject_cast<TSyst_Filter_ListRepFrm *>(window);
            if (!dlg)
                return 0;
            // The filter dialog is filled through its dataset, one row per field. The operator
            // goes into fstrColumnColor and the two bounds into fstr1 and fstr2.
            db::DataSet *rows = dlg->FilterQry;
            if (!rows->locate(QStringLiteral("fstrfieldName"), QStringLiteral("fdatDate")))
                return 0;
            rows->edit();
            rows->setValue(QStringLiteral("fstrColumnColor"), QStringLiteral("在范围内"));
            rows->setValue(QStringLiteral("fstr1"), QStringLiteral("2024-01-01"));
            // A bare day as the upper bound. Compared as it stands it would mean midnight, and a
            // row of 2024-01-31 15:00 would fall outside; the expected A02 shows that the whole
            // day counts.
            rows->setValue(QStringLiteral("fstr2"), QStringLiteral("2024-01-31"));
            // Posted before the dialog is confirmed, so that the condition is in the row and not
            // in a pending edit.
            rows->post();
            dlg->BitBtn1Click();
            return dlg->result();
        });
        w.list->actSearch->trigger();
        QCOMPARE(dialogs.pending(), 0);
        // The last day is included with its afternoon row; the day after is not.
        QStringList ids;
        for (w.items.first(); !w.items.eof(); w.items.next())
            ids << w.items.value(QStringLiteral("fstrID")).toString();
        QCOMPARE(ids, (QStringList{"A01", "A02"}));

        // Rejects every row, so the three rows counted below can appear only if refresh switches
        // the dataset's filter off.
        w.items.setFilterFunction([](const db::DataSet &) { return false; });
        w.items.setFiltered(true);
        w.list->actRefresh->trigger();
        QVERIFY(!w.items.isFiltered());
        QCOMPARE(w.items.recordCount(), 3);
    }

    void printAndExportObeyThePrintRight_data()
    {
        QTest::addColumn<bool>("right");
        QTest::newRow("with the right") << true;
        QTest::newRow("without") << false;
    }
    void printAndExportObeyThePrintRight()
    {
        QFETCH(bool, right);
        ScratchDb sdb(db::Dialect::SQLite);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        UseConnection use(sdb.con());
        CreateItemTable(sdb.con());
        ItemWindows w;
        QWidget main;
        auto *printAct = new QAction(&main);
        // The print right is the enabled state of this action, found by its object name under the
        // main window. It is the only thing that differs between the two data rows, and export
        // depends on it as well as print.
        printAct->setObjectName(QStringLiteral("TestItemListFrm_PrintAct"));
        printAct->setEnabled(right);
        SetMainWindow(&main);
        QStringList log;
        // This writer and the file chooser below capture locals by reference and are cleared after
        // the two actions. No check stands in between, because a failing one would return early
        // and leave them pointing at dead variables.
        SetOperationLogWriter([&](const QString &t) { log << t; });
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("items.csv"));
        SetExportFileChooser([&](QString *p, gridexport::Format *f) {
            *p = csv;
            *f = gridexport::Format::Csv;
            return true;
        });

        ScriptedDialogService dialogs;
        QStringList header;
        QString footer;
        const QString pdf = dir.filePath(QStringLiteral("items.pdf"));
        bool printed = false;
        // Without the right no handler is queued, since no preview may open.
        if (right) {
            dialogs.onModal([&](QWidget *window) {
                auto *preview = qobject_cast<gridexport::GridPreviewDialog *>(window);
                if (!preview)
                    return 0;
                // Copied out while the preview is open, and the PDF is printed here too, as the
                // dialog is reachable only inside the handler.
                header = preview->gridPrinter().setup().headerLines;
                footer = preview->gridPrinter().setup().footerLeft;
                printed = preview->gridPrinter().printToPdf(pdf);
                return 0;
            });
        }
        w.list->actPrint->trigger();
        w.list->actOut->trigger();
        SetOperationLogWriter({});
        SetExportFileChooser({});

        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        if (!right) {
            // One refusal from print and one from export; neither may write a log entry or a file.
            QCOMPARE(dialogs.texts(ScriptedDialogService::Kind::Message),
                     (QStringList{NoPrintRightText, NoPrintRightText}));
            QVERIFY(log.isEmpty());
            QVERIFY(!QFile::exists(csv));
            return;
        }
        QCOMPARE(log, (QStringList{QStringLiteral("打印材料列表"), QStringLiteral("导出材料列表日期：") + today}));
        QCOMPARE(header, QStringList{QStringLiteral("材料列表")});
        QCOMPARE(footer, QStringLiteral("version.dll        打 印 日 期：") + today);
        QVERIFY(printed);
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY2(text.contains(QStringLiteral("O'Brien 胶版")) && text.contains(QStringLiteral("100% 再生纸")), qPrintable(text));
    }

    void simpleEditionHasAButtonForEachCommand_data()
    {
        QTest::addColumn<bool>("simple");
        QTest::newRow("full") << false;
        QTest::newRow("simple") << true;
    }
    void simpleEditionHasAButtonForEachCommand()
    {
        QFETCH(bool, simple);
        SetEdition(simple ? Edition::Simple : Edition::Full);
        db::Query items;
        TTestItemListFrm list(&items, nullptr);
        // Set back at once, before any check can leave the test early. The list must therefore
        // have settled its buttons and captions in its constructor.
        SetEdition(Edition::Full);
        // isVisibleTo() tells whether a button would show if the list were shown, so the window
        // need not be opened. The single buttons and the function button exclude each other.
        for (QToolButton *b : {list.sbtn_search, list.sbtn_set, list.sbtn_out, list.sbtn_print})
            QCOMPARE(b->isVisibleTo(&list), simple);
        QCOMPARE(list.FunBtn->isVisibleTo(&list), !simple);
        QCOMPARE(list.sbtn_new->text(), simple ? QStringLiteral("增加") : QStringLiteral("新增"));
        QCOMPARE(list.sbtn_out->text(), simple ? QStringLiteral("导出Excel") : QStringLiteral("导出"));
        QCOMPARE(list.sbtn_set->text(), simple ? QStringLiteral("显示设置") : QStringLiteral("设置"));
    }

    void functionMenuAndSettings()
    {
        ScratchDb sdb(db::Dialect::SQLite);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        UseConnection use(sdb.con());
        CreateItemTable(sdb.con());
        ItemWindows w;
        QStringList items;
        for (QAction *a : w.list->FunPop->actions())
            items << a->text();
        QCOMPARE(items, (QStringList{QStringLiteral("筛选"), QStringLiteral("设置"), QStringLiteral("打印")}));
        QCOMPARE(w.list->size(), QSize(740, 470));
        // Settings change visibility and titles of the list's columns.
        ScriptedDialogService dialogs;
        dialogs.onModal([](QWidget *window) {
            auto *dlg = qobject_cast<TSyst_SettingFrm *>(window);
            // One entry per column of the list, in the grid's order: entry 3 unchecked hides
            // column 3, and the new text of entry 4 becomes the title of column 4.
            if (!dlg || dlg->ChkBox->count() != 6)
                return 0;
            dlg->ChkBox->item(3)->setCheckState(Qt::Unchecked);
            dlg->ChkBox->item(4)->setText(QStringLiteral("价格"));
            dlg->OkBtn->click();
            return dlg->result();
        });
        w.list->actSet->trigger();
        QCOMPARE(dialogs.pending(), 0);
        QVERIFY(!w.list->DBGridEh1->column(3)->isVisible());
        QCOMPARE(w.list->DBGridEh1->column(4)->title(), QStringLiteral("价格"));
    }
};

TAVREL_TEST(BaseDataFormsTest);
#include "BaseDataFormsTest.moc"
