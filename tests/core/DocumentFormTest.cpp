/*
 * Drives a bill window through its own actions and checks the outcome in three places: the
 * window's datasets and controls, the two bill tables, and the dialogs shown. Tests that use a
 * database build a scratch one with the fixture's tables, open a session, install scripted dialogs
 * and create the window last. An answer has to be scripted before the action that asks for it, and
 * the texts shown pile up in the dialog service for later comparison. Other workstations, closed
 * periods and faults are imitated by direct SQL on the same connection or by a hook inside the
 * save.
 */
#include "core/BillAudit.h"
#include "core/BillRules.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "tests/core/DocFixture.h"
#include "core/CaptionBarSkin.h"
#include "core/Dialogs.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "platform/widgets/CaptionBar.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QDateTime>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>

using testsupport::ScratchDb;
using namespace docfixture;
using Kind = ScriptedDialogService::Kind;
using State = db::DataSet::State;

namespace {
// A fixed date for lines that should pass the check on the delivery date. requiredColumns passes a
// null QDate() instead when a line has to fail that check.
const QDate Need(2030, 1, 15);

// The material card as the document sees it through the registry.
class FakeGoodsCard : public QDialog
{
    Q_OBJECT
public:
    // Holds the id of the last call and stays empty as long as the card was not asked to locate
    // anything.
    QString located;
    // Q_INVOKABLE lets a caller that holds the card as a plain window call this by name through
    // the meta-object, which also needs Q_OBJECT on the class. The id is only recorded, so that
    // the test can compare it with the product of the clicked line.
    Q_INVOKABLE void locateMaterial(const QString &id) { located = id; }
};

// A new bill in the window with the given products (empty: a blank line), each of quantity 2.
void newBill(TTest_Bill_DocuFrm &w, const QStringList &products)
{
    // A failing QVERIFY returns from this helper only. The calling test then goes on with a window
    // that holds no new bill, so one cause can show up as several failures.
    QVERIFY(w.master()->append());
    for (const QString &p : products) {
        // The line is added first because setLine() writes to the current line of the detail.
        // Called the other way round, each product would go into the line before it.
        w.AddItmClick();
        setLine(*w.detail(), p, 2, Need);
    }
}

// Saves a new bill of two lines (audited by the save) and returns its number.
QString savedBill(TTest_Bill_DocuFrm &w, ScriptedDialogService &dlg, const QString &memo = {})
{
    // Two lines are enough for the tests that delete or change one line and then compare the
    // other, which keeps its stored form "2:P2:2".
    newBill(w, {QStringLiteral("P1"), QStringLiteral("P2")});
    // The memo is set before the save because the audit run by the save reacts to its text: with
    // "approval" the bill is handed over for approval and stays unaudited, as auditAnswers and
    // savedUnauditedBillBrowses expect.
    if (!memo.isEmpty())
        w.master()->setValue(QStringLiteral("fstrMemo"), memo);
    // The answer is queued ahead of the save, which asks its question from inside
    // DataSetPost1Execute() and returns only when it is done.
    dlg.answerYesNo(true);
    w.DataSetPost1Execute();
    // Read after the save, since the number shown before it is provisional. It is trimmed so that
    // callers can use it in SQL parameters and inside expected message texts.
    return w.master()->value(QStringLiteral("TSD")).toString().trimmed();
}

// Reads the flag from the table and not from the window, so a test sees what was really stored
// even when the window still shows older values.
bool audited(db::Connection &con, const QString &no)
{
    // coalesce() turns a flag that was never written into 0, so a null counts as not audited. Any
    // value other than 0 counts as audited.
    return count(con, QStringLiteral("select coalesce(fbitIsCheck, 0) from TestBillMaster where TSD = :n"),
                 {{QStringLiteral("n"), no}})
           != 0;
}
} // namespace

// The order of the declarations matters, because locals are destroyed in reverse: the window goes
// first, while the dialogs, the session and the connection it uses still exist. The names sdb,
// con, session, dlg and w become locals of the test, so a test can use this once and must not
// declare them again. The last line has no semicolon; the use supplies it.
#define DOC_ENV                                                                                                        \
    TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);                                                               \
    db::Connection &con = sdb.con();                                                                                   \
    createTables(con);                                                                                                 \
    Session session(con);                                                                                              \
    ScriptedDialogService dlg;                                                                                         \
    TTest_Bill_DocuFrm w

class DocumentFormTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs each private slot as a test, and a slot named like a test with _data added
    // supplies its rows. A test with rows runs once per row and so starts each time with a new
    // database and window.
    void components()
    {
        // The window is made with new and deleted by hand inside the inner block, so its
        // destructor runs while the session and the database are still there.
        TTest_Bill_DocuFrm *w = nullptr;
        {
            ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
            QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
            createTables(sdb.con());
            Session session(sdb.con());
            w = new TTest_Bill_DocuFrm;
            // findChild() searches by object name through all levels, so a control may move to
            // another parent without failing here, but a renamed one is reported by its name.
            for (const char *name : {"titleLab", "HidePageC", "TabSheet1", "TabSheet2", "TabSheet3", "DBGridEh1", "ctralEdt",
                                     "ToolPnl", "addBtn", "SpeedButton3", "sbtn_close", "CopyToBtn", "CopyFromBtn", "FunBtn",
                                     "BottomShp", "CheckAct", "PrintAct", "DelBillAct", "MasterSrc", "DetailSrc",
                                     "MasterDetailDataSet1", "PopupMenu1", "AddItm", "DelItm", "CalcQry"})
                QVERIFY2(w->findChild<QObject *>(QLatin1String(name)), name);
            QCOMPARE(w->size(), QSize(842, 546));
            QCOMPARE(w->ReportFileName, QStringLiteral("TSD.rmf"));
            QCOMPARE(w->MasterDetailDataSet1->DTTableName, QStringLiteral("TestBillDetail"));
            delete w;
        }
    }

    void newBillDefaults_data() { testsupport::addEngineRows(); }
    void newBillDefaults()
    {
        DOC_ENV;
        QVERIFY(w.master()->append());
        db::DataSet &m = *w.master();
        const QString no = m.value(QStringLiteral("TSD")).toString();
        // The number is the prefix, year and month of the login date, and a six-digit counter.
        // With a login date in January 2030 the first bill would be TSD203001000001.
        QCOMPARE(no, QStringLiteral("TSD") + LoginDate.toString(QStringLiteral("yyyyMM")) + QStringLiteral("000001"));
        QCOMPARE(m.value(QStringLiteral("fstrState")).toString(), QStringLiteral("未定"));
        QCOMPARE(m.value(QStringLiteral("fstrMakePerson")).toString(), LoginUserName);
        QCOMPARE(m.value(QStringLiteral("fstrMakePersonID")).toString(), LoginUserId); // the maker by id
        // The check person and check date are already filled in on a new bill, so they do not tell
        // whether it is audited. Only fbitIsCheck does, and it is still false here.
        QCOMPARE(m.value(QStringLiteral("fstrCheckPerson")).toString(), LoginUserName);
        QCOMPARE(m.fieldByName(QStringLiteral("fdatMakeDate"))->asDate(), LoginDate);
        QCOMPARE(m.fieldByName(QStringLiteral("fdatCheckDate"))->asDate(), LoginDate);
        QVERIFY(!m.fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean());
        // The detail has to be open although it has no rows; otherwise the first line could not be
        // added.
        QVERIFY(w.detail()->isActive() && w.detail()->isEmpty());
        QCOMPARE(w.DBGridEh1->isReadOnly(), false);
        // The three edits stand for three rules: NeverEdt stays disabled, AlwaysEdt stays enabled,
        // and MemoEdt follows the bill. saveLinesNumberAndAudit checks the same three again on an
        // audited bill, where MemoEdt is disabled.
        QVERIFY(!w.NeverEdt->isEnabled());
        QVERIFY(w.AlwaysEdt->isEnabled() && w.MemoEdt->isEnabled());
    }

    void saveLinesNumberAndAudit_data() { testsupport::addEngineRows(); }
    void saveLinesNumberAndAudit()
    {
        DOC_ENV;
        // The lines get the orders 1 to 4: A, B, a blank one and C. The blank line has a quantity
        // and a date but no product.
        newBill(w, {QStringLiteral("A"), QStringLiteral("B"), QString(), QStringLiteral("C")});
        const QString provisional = w.master()->value(QStringLiteral("TSD")).toString();
        // Deleting the second line leaves a gap that the save closes.
        QVERIFY(w.detail()->locate(QStringLiteral("fintOrder"), 2));
        // This first answer is for the question asked by the deletion of the line. The save needs
        // an answer of its own, queued further down.
        dlg.answerYesNo(true);
        w.DelItmClick();
        // The window remembers that lines were deleted through its own command.
        // cancelRestoresStoredLines deletes through the dataset instead, and there the remaining
        // line keeps its number.
        QVERIFY(w.DetailRowsDeleted);
        dlg.answerYesNo(true);
        w.DataSetPost1Execute();

        QCOMPARE(w.master()->state(), State::Browse);
        const QString no = w.master()->value(QStringLiteral("TSD")).toString().trimmed();
        QCOMPARE(no, provisional); // nobody drew meanwhile: the shown number is the one kept
        QCOMPARE(count(con, QStringLiteral("select count(*) from TestBillMaster")), 1);
        // Every line is renumbered in its order; the blank one is stored by the simple edition only.
        QStringList expected{QStringLiteral("1:A:2"), QStringLiteral("2::2"), QStringLiteral("3:C:2")};
        // Each entry reads order:product:quantity. Without B the lines are A, blank and C,
        // numbered 1, 2 and 3. The full edition drops the blank line but C still keeps 3, so the
        // stored orders are 1 and 3: the blank line takes a number even where it is not stored.
        if (!IsSimpleEdition())
            expected.removeAt(1);
        QCOMPARE(storedLines(con, no), expected);
        // The window must show the same lines as the table, so a blank line that was not stored
        // has to be gone from the detail too.
        QCOMPARE(w.detail()->recordCount(), expected.size());
        // Saved and audited at once.
        QVERIFY(audited(con, no));
        QCOMPARE(w.master()->value(QStringLiteral("fstrState")).toString().trimmed(), AuditedStateText);
        QCOMPARE(w.master()->value(QStringLiteral("fstrCheckPerson")).toString(), LoginUserName);
        QVERIFY(w.DBGridEh1->isReadOnly());
        QVERIFY(!w.NeverEdt->isEnabled() && !w.MemoEdt->isEnabled());
        QVERIFY(w.AlwaysEdt->isEnabled());
        // No scripted answer may be left over. A remaining one would mean that the deletion or the
        // save did not ask its question.
        QCOMPARE(dlg.pending(), 0);
    }

    // A new bill shows the number its save will draw, without using it up: the first bill of a
    // month in a new window is saved as …000001; two windows showing the same number save two
    // numbers; a save undone after its draw gives the number back.
    // Document windows wear the skinned caption bar of the other windows: frameless, the bar
    // above the pages showing the title with the bill's state, no maximise button (the window has
    // no maximise icon), and its close button closes the window.
    void captionBar()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        createTables(sdb.con());
        Session session(sdb.con());
        ScriptedDialogService dlg;
        TTest_Bill_DocuFrm w;
        const CaptionBarParts &bar = w.CaptionBarParts;
        QVERIFY(bar.bar && bar.captionGlyph && bar.closeButton && bar.minButton && bar.maxButton);
        QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
        // The window has to be shown and active before the visibility checks, because isVisible()
        // is false for the children of a window that is not shown.
        QVERIFY(testsupport::activate(&w));
        QVERIFY(bar.bar->isVisible() && bar.closeButton->isVisible() && bar.minButton->isVisible());
        QVERIFY(!bar.maxButton->isVisible());
        QCOMPARE(bar.bar->geometry().top(), 0);
        QCOMPARE(bar.bar->height(), 29);
        // The position is mapped to the window because the pages may sit inside other widgets;
        // their own y would be relative to the parent and could not be compared with the height of
        // the bar.
        QVERIFY(w.HidePageC->mapTo(&w, QPoint(0, 0)).y() >= bar.bar->height());
        QCOMPARE(bar.captionGlyph->fontColor(), QColor(0xDE, 0xDF, 0xCE));
        // The bill is appended straight on the master of a window already on screen. That differs
        // from the two ways in closingANewBill, before the show and by the button, and here
        // closing does ask although nothing was typed.
        QVERIFY(w.master()->append());
        QCOMPARE(bar.captionGlyph->caption(), w.windowTitle());
        QVERIFY(bar.captionGlyph->caption().startsWith(QStringLiteral("测试单")));
        // The selected cell of the lines is drawn on light yellow.
        QCOMPARE(w.DBGridEh1->gridStyle().selectedCellColor, QColor(0xFF, 0xFF, 0x80));
        // No means close without saving, so the window goes away and the master returns to Browse.
        // Had the answer been missing, the question would have had nothing to answer it.
        dlg.answerYesNoCancel(AnswerNo);
        QTest::mouseClick(bar.closeButton, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(dlg.texts(Kind::YesNoCancel), QStringList{QStringLiteral("当前数据正在编辑，保存吗？")});
        QCOMPARE(w.master()->state(), State::Browse);
    }

    // A new bill closed before anything was typed into it goes without a question: what the window
    // filled in (number, dates, maker, the blank line) is not the clerk's input. Typed input asks.
    void closingANewBill_data()
    {
        // The two ways of opening are separate rows because the window fills in its defaults at
        // different moments: before it is on screen or after. Neither may count as typed input.
        QTest::addColumn<QString>("opened"); // "list": made before the show, as the list's 新增; "add": the window's 新增
        QTest::addColumn<QString>("typed");  // what is typed into the memo before closing
        QTest::newRow("from the list, untouched") << "list" << "";
        QTest::newRow("by 新增 in the window, untouched") << "add" << "";
        QTest::newRow("from the list, typed into") << "list" << "ab";
        QTest::newRow("by 新增 in the window, typed into") << "add" << "ab";
    }
    void closingANewBill()
    {
        QFETCH(QString, opened);
        QFETCH(QString, typed);
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        createTables(con);
        Session session(con);
        ScriptedDialogService dlg;
        // The main window's right to add bills of the window, so its 新增 button shows.
        QWidget main;
        auto *addRight = new QAction(&main);
        // The right is found by the object name of an action in the main window, made of the
        // window's class name without its T and the name of the right.
        addRight->setObjectName(QStringLiteral("Test_Bill_DocuFrm_AddAct"));
        SetMainWindow(&main);
        // The guard is declared after main and before the bill window. On leaving, the bill window
        // is destroyed first, then the pointer to the main window is cleared, and only then does
        // main itself go, so the pointer never refers to a dead widget.
        const auto noMain = qScopeGuard([] { SetMainWindow(nullptr); });
        TTest_Bill_DocuFrm w;
        auto *memo = static_cast<widgets::DbEdit *>(w.MemoEdt);
        // The memo edit is bound to fstrMemo here so that typed keys reach the master record and
        // count as input to the bill.
        memo->setDataSet(w.master());
        memo->setDataField(QStringLiteral("fstrMemo"));
        if (opened == QLatin1String("list"))
            QVERIFY(w.master()->append());
        else
            w.OpenBill(QString());
        QVERIFY(testsupport::activate(&w));
        if (opened == QLatin1String("add")) {
            QTest::mouseClick(w.addBtn, Qt::LeftButton);
            QCOMPARE(w.master()->state(), State::Insert);
        }
        if (!typed.isEmpty()) {
            // The memo is on the second page, so that page is brought forward first; a click on a
            // hidden edit would not give it the focus.
            QTest::mouseClick(w.SecondTabImg, Qt::LeftButton);
            QTest::mouseClick(memo, Qt::LeftButton);
            // Keys sent to an edit without the focus would not prove that a clerk could type
            // there, so the focus is checked before typing.
            QCOMPARE(QApplication::focusWidget(), memo);
            QTest::keyClicks(memo, typed);
            // The answer is queued for the typed rows alone. In the untouched rows the empty list
            // of questions below shows that nothing was asked.
            dlg.answerYesNoCancel(AnswerNo);
        }
        QTest::mouseClick(w.sbtn_close, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(dlg.texts(Kind::YesNoCancel),
                 typed.isEmpty() ? QStringList() : QStringList{QStringLiteral("当前数据正在编辑，保存吗？")});
        QCOMPARE(w.master()->state(), State::Browse);
        // Both kinds of row end with an empty table: an untouched bill is dropped silently, a
        // typed one is dropped by the answer No.
        QCOMPARE(count(con, QStringLiteral("select count(*) from TestBillMaster")), 0);
    }

    void editActions_data() { testsupport::addEngineRows(); }
    // The simple edition's line popup cuts, copies and pastes the text being edited in a line
    // cell; each item is offered only when it can act. The full edition has no such items.
    void editActions()
    {
        DOC_ENV;
        const bool simple = con.dialect() == db::Dialect::SQLite;
        auto *cut = w.findChild<QAction *>(QStringLiteral("EditCut1"));
        auto *copy = w.findChild<QAction *>(QStringLiteral("EditCopy1"));
        auto *paste = w.findChild<QAction *>(QStringLiteral("EditPaste1"));
        // The menu is checked in both directions: the simple edition must have the item and the
        // full one must not. The count of more than two actions does the same for the menu as a
        // whole.
        QCOMPARE(cut != nullptr, simple);
        QCOMPARE(w.PopupMenu1->actions().size() > 2, simple);
        if (!simple)
            return;
        QVERIFY(testsupport::activate(&w));
        newBill(w, {QStringLiteral("P1")});
        // The key given as unknown ends the typing without Enter or Tab, so the editor stays open
        // with the text in it. The menu items act on that open editor, as the check after this
        // confirms.
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 0, QStringLiteral("fstrMemo"), QStringLiteral("红色"),
                                          Qt::Key_unknown));
        QLineEdit *editor = w.DBGridEh1->editor();
        QVERIFY(editor && editor->hasFocus());
        // The clipboard belongs to the whole desktop session, so text left there by an earlier
        // test or program would enable paste and spoil the first check.
        QGuiApplication::clipboard()->clear();
        auto popup = [&w] {
            // A right click on the grid of the open bill.
            const QPoint at = w.DBGridEh1->rect().center();
            QContextMenuEvent e(QContextMenuEvent::Mouse, at, w.DBGridEh1->mapToGlobal(at));
            QApplication::sendEvent(w.DBGridEh1, &e);
            // QTRY_VERIFY runs the event loop until the condition holds, since the menu may become
            // visible only after some events. On a timeout it leaves the lambda, not the test.
            QTRY_VERIFY(w.PopupMenu1->isVisible());
        };
        QVERIFY(cut && copy && paste);
        auto choose = [&w](QAction *a) {
            QMenu *m = w.PopupMenu1;
            // The item is chosen by a click at its place in the menu and not by trigger(), so the
            // menu closes as it does for a user and the focus returns to the editor before the
            // action's effect is checked.
            QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center());
            QTRY_VERIFY(!m->isVisible());
        };
        // Nothing selected, nothing on the clipboard: none of the three can act.
        editor->deselect();
        popup();
        QVERIFY(!cut->isEnabled() && !copy->isEnabled() && !paste->isEnabled());
        w.PopupMenu1->hide();
        // Hiding the menu does not by itself give the window back the keyboard, so the window is
        // activated and the editor focused before Ctrl+A is sent.
        QVERIFY(testsupport::activate(&w));
        editor->setFocus();
        testsupport::pressKey(Qt::Key_A, Qt::ControlModifier);
        QVERIFY(editor->hasSelectedText());
        popup();
        QVERIFY(cut->isEnabled() && copy->isEnabled());
        choose(copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("红色"));
        QCOMPARE(editor->text(), QStringLiteral("红色"));
        // The text is selected again so that cut has something to act on, whatever the menu and
        // the copy did to the selection.
        editor->selectAll();
        popup();
        choose(cut);
        QCOMPARE(editor->text(), QString());
        popup();
        // After the cut the editor is empty and the clipboard holds the text: paste can act, while
        // copy has no selection. The two items are thus shown to be enabled independently of each
        // other.
        QVERIFY(paste->isEnabled() && !copy->isEnabled());
        choose(paste);
        QCOMPARE(editor->text(), QStringLiteral("红色"));
        // Tab leaves the cell and writes the editor's text into the detail. Before it the pasted
        // text is only in the editor, so the check of the dataset has to come after.
        testsupport::pressKey(Qt::Key_Tab);
        const db::DataSet &d = *w.detail();
        QCOMPARE(d.valueAt(0, d.fieldIndex(QStringLiteral("fstrMemo"))).toString(), QStringLiteral("红色"));
    }

    void deleteLineNeedsALine_data() { testsupport::addEngineRows(); }
    // 删 除 on an open bill without lines: the full edition puts it into editing, the simple
    // edition leaves it as it is (its 删 除 acts on a line).
    void deleteLineNeedsALine()
    {
        DOC_ENV;
        const QString no = savedBill(w, dlg);
        // The lines are removed behind the window's back, and the audit flag is cleared the same
        // way below. The window still holds the old bill until ReloadBill() reads it again.
        con.execute(QStringLiteral("delete from TestBillDetail where TSD = :n"), {{QStringLiteral("n"), no}});
        testsupport::executeOnAuditRoad(con, QStringLiteral("update TestBillMaster set fbitIsCheck = 0, fstrState = '未定' where TSD = :n"),
                    {{QStringLiteral("n"), no}});
        w.ReloadBill(no);
        QVERIFY(testsupport::activate(&w));
        QCOMPARE(w.master()->state(), State::Browse);
        QVERIFY(w.detail()->isEmpty());
        const QPoint at = w.DBGridEh1->rect().center();
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, w.DBGridEh1->mapToGlobal(at));
        QApplication::sendEvent(w.DBGridEh1, &e);
        QTRY_VERIFY(w.PopupMenu1->isVisible());
        auto *del = w.findChild<QAction *>(QStringLiteral("DelItm"));
        QVERIFY(del);
        QTest::mouseClick(w.PopupMenu1, Qt::LeftButton, {}, w.PopupMenu1->actionGeometry(del).center());
        QTRY_VERIFY(!w.PopupMenu1->isVisible());
        // The state after the command is the whole difference between the editions here; neither
        // shows a message, which the next check makes sure of.
        QCOMPARE(w.master()->state(), IsSimpleEdition() ? State::Browse : State::Edit);
        QCOMPARE(dlg.texts(Kind::Message), QStringList());
        // Takes the full edition out of Edit, so that the window is not destroyed with an
        // unfinished change.
        w.master()->cancel();
    }

    // A press on a line's row arrow opens the material card on the line's material, then the
    // grid's fourth column is selected; a line without a material opens nothing.
    void arrowOpensMaterialCard()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        createTables(sdb.con());
        Session session(sdb.con());
        ScriptedDialogService dlg;
        FakeGoodsCard *card = nullptr;
        // The factory stores the card it makes in the local pointer, so the pointer also tells
        // whether a card was created at all. It refers to that local, which is why the registry is
        // cleared by the guard before the test ends.
        RegisterWindow(QStringLiteral("TBaseData_Goods_DocuFrm"), WindowKind::Edit, [&card] { return card = new FakeGoodsCard; });
        const auto forget = qScopeGuard([] { ClearWindowRegistry(); });
        TTest_Bill_DocuFrm w;
        w.DBGridEh1->addColumn(QStringLiteral("PICARR"), QString(), 18);
        QVERIFY(testsupport::activate(&w));
        newBill(w, {QStringLiteral("P1"), QString()});
        int shown = 0;
        // Takes the place of running a modal window, which would otherwise block the test. The
        // comparison with card counts only the material card, so another dialog would leave shown
        // unchanged.
        dlg.onModal([&](QWidget *win) {
            shown += win == card;
            return 0;
        });
        // The line without a product is clicked first, while no card exists yet. After the other
        // click a null pointer could no longer prove that this one opened nothing.
        testsupport::clickCell(w.DBGridEh1, 1, QStringLiteral("PICARR"));
        QCOMPARE(shown, 0);
        QVERIFY(!card);
        testsupport::clickCell(w.DBGridEh1, 0, QStringLiteral("PICARR"));
        QCOMPARE(shown, 1);
        QVERIFY(card);
        QCOMPARE(card->located, QStringLiteral("P1"));
        // Columns are counted from 0, so 3 is the fourth.
        QCOMPARE(w.DBGridEh1->currentColumn(), 3);
        delete card;
    }

    void numberDrawnOnceInSave_data() { testsupport::addEngineRows(); }
    void numberDrawnOnceInSave()
    {
        DOC_ENV;
        TTest_Bill_DocuFrm other;
        // The second number is the first with its last digit replaced, so ...000001 becomes
        // ...000002. This works because the counter starts at 1 in a new database.
        const QString first = QStringLiteral("TSD") + QDate::currentDate().toString(QStringLiteral("yyyyMM")) + QStringLiteral("000001");
        const QString second = first.left(first.size() - 1) + u'2';
        auto save = [&dlg](TTest_Bill_DocuFrm &win) {
            // The save button is clicked as a user would, so it has to be visible. The answer is
            // queued inside the lambda, one for each save.
            QVERIFY(win.SpeedButton3->isVisible());
            dlg.answerYesNo(true);
            QTest::mouseClick(win.SpeedButton3, Qt::LeftButton);
        };
        w.show();
        other.show();
        newBill(w, {QStringLiteral("A")});
        newBill(other, {QStringLiteral("B")});
        // Both windows show the same number because showing it reserves nothing. Which bill gets
        // it is decided by the order of the saves below.
        QCOMPARE(w.master()->value(QStringLiteral("TSD")).toString(), first);
        QCOMPARE(other.master()->value(QStringLiteral("TSD")).toString(), first);

        // Undone after the number was drawn: nothing stays used.
        w.MasterDetailDataSet1->setBetweenLinesAndMasterHook([] { db::abort(); });
        save(w);
        QCOMPARE(w.master()->state(), State::Insert);
        QCOMPARE(count(con, QStringLiteral("select count(*) from TestBillMaster")), 0);
        w.MasterDetailDataSet1->setBetweenLinesAndMasterHook({});

        save(w);
        QCOMPARE(w.master()->state(), State::Browse);
        QCOMPARE(w.master()->value(QStringLiteral("TSD")).toString().trimmed(), first);
        // This window still shows the first number, which has been stored meanwhile. Its save
        // draws afresh and gets the second, and its line must be stored under that one and not
        // under the number shown.
        save(other);
        QCOMPARE(other.master()->state(), State::Browse);
        QCOMPARE(other.master()->value(QStringLiteral("TSD")).toString().trimmed(), second);
        QCOMPARE(storedLines(con, first), QStringList{QStringLiteral("1:A:2")});
        QCOMPARE(storedLines(con, second), QStringList{QStringLiteral("1:B:2")});
        // The next new bill shows the number after them.
        QVERIFY(w.master()->append());
        QCOMPARE(w.master()->value(QStringLiteral("TSD")).toString(), first.left(first.size() - 1) + u'3');
        // Three saves queued three answers. None is left, so the aborted save had asked its
        // question too before it reached the hook.
        QCOMPARE(dlg.pending(), 0);
    }

    void requiredColumns_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("product");
        QTest::addColumn<double>("qty");
        QTest::addColumn<bool>("withDate");
        QTest::addColumn<QString>("message"); // empty: saved
        // Two engines with four cases give eight rows. The dialect is stored as an int because
        // that is the type of the column.
        for (auto [name, d] : {std::pair{"sqlite", db::Dialect::SQLite}, std::pair{"postgres", db::Dialect::PostgreSQL}}) {
            const QString n = QLatin1String(name);
            // In this row neither line of the bill has a product. In saveLinesNumberAndAudit a
            // blank line with the same quantity and date stands among filled ones and does not
            // stop the save.
            QTest::newRow(qPrintable(n + QStringLiteral(" no line key"))) << int(d) << QString() << 2.0 << true
                                                                         << QStringLiteral("'主体内容'不能为空");
            // Here the product is given and only the quantity is 0, so the line is tested and
            // refused, unlike the blank line with quantity 0 that the test adds to every row.
            QTest::newRow(qPrintable(n + QStringLiteral(" zero quantity"))) << int(d) << QStringLiteral("P") << 0.0 << true
                                                                            << QStringLiteral("'数量'不能为空");
            QTest::newRow(qPrintable(n + QStringLiteral(" no date"))) << int(d) << QStringLiteral("P") << 3.0 << false
                                                                      << QStringLiteral("'交期'不能为空");
            QTest::newRow(qPrintable(n + QStringLiteral(" complete"))) << int(d) << QStringLiteral("P") << 3.0 << true << QString();
        }
    }
    void requiredColumns()
    {
        // Four columns are fetched here. The dialect column is left to DOC_ENV, which makes the
        // database.
        QFETCH(QString, product);
        QFETCH(double, qty);
        QFETCH(bool, withDate);
        QFETCH(QString, message);
        DOC_ENV;
        QVERIFY(w.master()->append());
        w.AddItmClick();
        setLine(*w.detail(), product, qty, withDate ? Need : QDate());
        // A blank line with a zero quantity is never tested.
        w.AddItmClick();
        setLine(*w.detail(), QString(), 0, QDate());
        dlg.answerYesNo(true);
        w.DataSetPost1Execute();
        if (message.isEmpty()) {
            QCOMPARE(w.master()->state(), State::Browse);
            QCOMPARE(count(con, QStringLiteral("select count(*) from TestBillMaster")), 1);
            QVERIFY(dlg.texts(Kind::Message).isEmpty());
        } else {
            QCOMPARE(dlg.texts(Kind::Message), QStringList{message});
            // A refused bill stays in Insert so that the clerk can complete it, and neither table
            // may hold a part of it.
            QCOMPARE(w.master()->state(), State::Insert);
            QCOMPARE(count(con, QStringLiteral("select count(*) from TestBillMaster")), 0);
            QCOMPARE(count(con, QStringLiteral("select count(*) from TestBillDetail")), 0);
        }
    }

    void unauditAndRefusals_data() { testsupport::addEngineRows(); }
    void unauditAndRefusals()
    {
        DOC_ENV;
        const QString no = savedBill(w, dlg);
        QVERIFY(audited(con, no));

        // A closed bill cannot be changed.
        w.AddItmClick();
        // Messages pile up over the whole test, so each step looks at the next index: 0, 1, then
        // 2. value() gives an empty string when the message is missing, so the comparison fails
        // instead of reading past the end.
        QCOMPARE(dlg.texts(Kind::Message).value(0), QStringLiteral("不能修改，请先消审单据"));

        // A closed login period refuses audit and un-audit. A closed period is never re-opened: the
        // close is made inside a transaction and taken back.
        con.begin();
        con.execute(QStringLiteral("update AccountPeriod set fstrIsUsed = 1 where fstrPeriodID = :p"),
                    {{QStringLiteral("p"), CurrentPeriodId}});
        w.CheckActExecute();
        QCOMPARE(dlg.texts(Kind::Message).value(1), QStringLiteral("本月已经结帐,请重新选择登录日期"));
        QVERIFY(audited(con, no));
        con.rollback();

        // Audited in an earlier (open) period: refused unless option YbszCbm29 is on, as the
        // options window stores it (the audit reads the stored option too).
        const QDate earlier = LoginDate.addYears(-1);
        // The period of a year ago has to exist and be open, so that the refusal comes from the
        // date of the audit and not from a missing or closed period.
        schema::ensureAccountPeriods(con, earlier);
        testsupport::executeOnAuditRoad(con, QStringLiteral("update TestBillMaster set fdatCheckDate = :d"),
                    {{QStringLiteral("d"), QDateTime(earlier, QTime(0, 0))}});
        // The changed check date is only in the table so far; without the reload the window would
        // still judge by the date of the login.
        w.ReloadBill(no);
        w.CheckActExecute();
        QCOMPARE(dlg.texts(Kind::Message).value(2), QStringLiteral("已经结帐,不能消审单据"));
        QVERIFY(audited(con, no));
        // The option is set in both places, in the loaded list and in the table, since the window
        // and the audit read it separately. Setting one alone would not cover the whole way.
        OptionList.insert(QStringLiteral("YbszCbm29"), QStringLiteral("-1"));
        con.execute(QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm29', '-1')"));
        w.CheckActExecute();
        // The list is shared by the whole program and outlives this test's database, so the option
        // is taken out at once or it would be on in later tests.
        OptionList.remove(QStringLiteral("YbszCbm29"));
        con.execute(QStringLiteral("delete from CodeRuls where ProjName = 'YbszCbm29'"));
        QVERIFY(!audited(con, no));
        // Un-audited: open again, straight into edit, and closing without typing cancels silently.
        QCOMPARE(w.master()->value(QStringLiteral("fstrState")).toString().trimmed(), QStringLiteral("未定"));
        QCOMPARE(w.master()->state(), State::Edit);
        QVERIFY(!w.EditedByUser);
        // The result is true with no answer queued, so the close was allowed without a question.
        // The edit was cancelled on the way, which the Browse state shows.
        QVERIFY(w.FormCloseQuery());
        QCOMPARE(w.master()->state(), State::Browse);
        // Three refusals, three messages: the successful un-audit and the silent close added none.
        QCOMPARE(dlg.texts(Kind::Message).size(), 3);
    }

    void blockerRefusesUnaudit()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        createTables(con);
        Session session(con);
        ScriptedDialogService dlg;
        TTest_Bill_DocuFrm w;
        con.executeScript(QStringLiteral("create table TestFollowBill (TFB varchar(15) primary key, fstrSrcId varchar(15), "
                                         "fbitIsCheck smallint);\n"));
        // Registers a follow-up table that can hold back an un-audit: its name, its key, the
        // column pointing to this bill, and the text to which the key of the blocking bill is
        // appended.
        AddUncheckBlocker(QStringLiteral("TSD"), QStringLiteral("TestFollowBill"), QStringLiteral("TFB"),
                          QStringLiteral("fstrSrcId"), QStringLiteral("单据已被测试单调用,不能消审,请先消审测试单号："));
        const QString no = savedBill(w, dlg);
        // Both follow-up bills point to this one, but only F2 is audited. The message names F2
        // alone, so an open follow-up bill does not block.
        con.execute(QStringLiteral("insert into TestFollowBill values ('F1', :no, 0), ('F2', :no, 1)"), {{QStringLiteral("no"), no}});
        w.CheckActExecute();
        QCOMPARE(dlg.texts(Kind::Message), QStringList{QStringLiteral("单据已被测试单调用,不能消审,请先消审测试单号：F2")});
        QVERIFY(audited(con, no));
    }

    void auditAnswers()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        createTables(con);
        Session session(con);
        ScriptedDialogService dlg;
        TTest_Bill_DocuFrm w;

        // Approval models: written for this bill only and passed on; declining leaves it open in edit.
        con.execute(QStringLiteral("insert into Base_CheckTemp (fstrBillNumber, fstrCheckMbid) values ('OTHER', '9')"));
        QStringList handedOver;
        // The step reads the table at the moment it is called, so the list also proves that the
        // models were written before the hand-over. Returning 0 declines and leaves the bill in
        // Edit; savedUnauditedBillBrowses returns 1 and gets Browse.
        SetApprovalHandOffStep([&](const QString &bill) {
            handedOver << bill;
            db::Query q(&con, QStringLiteral("select fstrCheckMbid, fstrCheckMbName from Base_CheckTemp "
                                             "where fstrBillNumber = :b order by fintID"));
            q.setParam(QStringLiteral("b"), bill);
            q.open();
            for (int r = 0; r < q.recordCount() && q.moveTo(r); ++r)
                handedOver << q.field(0)->asString() + u'=' + q.field(1)->asString();
            return 0;
        });
        const QString no = savedBill(w, dlg, QStringLiteral("approval"));
        // The first entry is the number of the bill, then one entry for each model as id=name in
        // the order of fintID. A second call of the step would add entries and fail the
        // comparison.
        QCOMPARE(handedOver, (QStringList{no, QStringLiteral("12=主管审批"), QStringLiteral("15=财务审批")}));
        QCOMPARE(count(con, QStringLiteral("select count(*) from Base_CheckTemp where fstrBillNumber = 'OTHER'")), 1);
        QVERIFY(!audited(con, no));
        QCOMPARE(w.master()->state(), State::Edit);

        // A completion refusal is shown and nothing else happens.
        w.master()->setValue(QStringLiteral("fstrMemo"), QStringLiteral("nomaterial"));
        dlg.answerYesNo(true);
        w.DataSetPost1Execute();
        QCOMPARE(dlg.texts(Kind::Message), QStringList{QStringLiteral("此工单没有领料，不能完工")});

        // A failing audit function.
        con.execute(QStringLiteral("update TestBillMaster set fstrMemo = 'fail'"));
        w.ReloadBill(no);
        w.CheckActExecute();
        // Index 1, because the completion refusal above already left its message at 0.
        QCOMPARE(dlg.texts(Kind::Message).value(1), QStringLiteral("=====操作失败,请检查数据输入是否正确====="));
        QVERIFY(!audited(con, no));
    }

    // A save whose audit leaves the bill unaudited (its approval sent) leaves it as stored,
    // browsing: the function menu offers 审核单据 and 删除单据, and closing asks nothing.
    void savedUnauditedBillBrowses()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        createTables(con);
        Session session(con);
        ScriptedDialogService dlg;
        // The main window holds the bill kind's audit and delete rights.
        QWidget main;
        for (const char *right : {"Test_Bill_DocuFrm_CheckAct", "Test_Bill_DocuFrm_DelAct"})
            (new QAction(QLatin1String(right), &main))->setObjectName(QLatin1String(right));
        // The main window is set before the bill window is made, so the rights are there when the
        // window and its function menu look for them.
        SetMainWindow(&main);
        auto noMain = qScopeGuard([] { SetMainWindow(nullptr); });
        TTest_Bill_DocuFrm w;
        SetApprovalHandOffStep([](const QString &) { return 1; });
        QVERIFY(testsupport::activate(&w));
        const QString no = savedBill(w, dlg, QStringLiteral("approval"));
        // The step is global, so it is taken out again right after the one save that needs it.
        SetApprovalHandOffStep({});
        QVERIFY(!audited(con, no));
        QCOMPARE(w.master()->state(), State::Browse);
        QTest::mouseClick(w.FunBtn, Qt::LeftButton);
        QVERIFY(w.FunPop->isVisible());
        // Both checks are needed: an item may be visible but greyed out, and here the clerk must
        // be able to use it.
        QVERIFY(w.CheckItm->isVisible() && w.CheckItm->isEnabled());
        QCOMPARE(w.CheckItm->text(), QStringLiteral("审核单据"));
        QVERIFY(w.SendItm->isVisible() && w.SendItm->isEnabled());
        w.FunPop->close();
        // No answer is queued. Since the stored bill is in Browse, there is nothing to save and
        // the close goes through without a question.
        w.close();
        QVERIFY(!w.isVisible());
        QCOMPARE(dlg.texts(Kind::YesNoCancel), QStringList());
    }

    void cancelRestoresStoredLines_data() { testsupport::addEngineRows(); }
    void cancelRestoresStoredLines()
    {
        DOC_ENV;
        const QString no = savedBill(w, dlg);
        // Un-audit (the bill goes into edit), change lines, cancel.
        w.CheckActExecute();
        QCOMPARE(w.master()->state(), State::Edit);
        // Read after the un-audit and before the changes, so it is the state that cancel has to
        // bring back.
        const QStringList before = storedLines(con, no);
        QCOMPARE(before.size(), 2);
        w.detail()->first();
        // The three kinds of change are made together: the first line is altered, the last deleted
        // and a new one added. Cancel must undo all of them, in the window as well as in the
        // table.
        setLine(*w.detail(), QStringLiteral("CHANGED"), 9, Need);
        w.detail()->last();
        w.detail()->deleteRecord();
        w.AddItmClick();
        setLine(*w.detail(), QStringLiteral("NEW"), 1, Need);
        w.master()->cancel();
        QCOMPARE(storedLines(con, no), before);
        QStringList shown;
        // Read from the window's own rows, because the table could be unchanged while the grid
        // still showed CHANGED and NEW.
        for (int r = 0; r < w.detail()->recordCount(); ++r)
            shown << w.detail()->valueAt(r, w.detail()->fieldIndex(QStringLiteral("fstrProductID"))).toString();
        QCOMPARE(shown, (QStringList{QStringLiteral("P1"), QStringLiteral("P2")}));

        // Saving an edit stores exactly the remaining lines.
        w.master()->edit();
        w.detail()->first();
        w.detail()->deleteRecord();
        dlg.answerYesNo(true);
        w.DataSetPost1Execute();
        // The line keeps its order 2 although it is now the only one. It was deleted through the
        // dataset and not by DelItmClick(), so the gap stays, unlike in saveLinesNumberAndAudit.
        QCOMPARE(storedLines(con, no), QStringList{QStringLiteral("2:P2:2")});
    }

    void deleteAuditedRefused_data() { testsupport::addEngineRows(); }
    void deleteAuditedRefused()
    {
        DOC_ENV;
        const QString no = savedBill(w, dlg);
        // deleteRecord() reports the refusal by returning false and does not throw, and it shows
        // the number of the bill in a plain message.
        QVERIFY(!w.master()->deleteRecord());
        QCOMPARE(dlg.texts(Kind::Plain), QStringList{QStringLiteral("单据:") + no + QStringLiteral("\n\r审核后不能删除")});
        QCOMPARE(count(con, QStringLiteral("select count(*) from TestBillMaster")), 1);
        QCOMPARE(count(con, QStringLiteral("select count(*) from TestBillDetail")), 2);

        // Un-audited here, audited meanwhile elsewhere: the delete inside the transaction refuses.
        w.CheckActExecute();
        // The un-audit leaves the bill in Edit, so that is cancelled first. The window then
        // believes the bill to be open, which is what the next step needs.
        w.master()->cancel();
        QVERIFY(!w.master()->fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean());
        // Changes the table only. The window still shows the bill as open, so the refusal can come
        // only from looking at the stored flag again during the delete.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update TestBillMaster set fbitIsCheck = 1"));
        QVERIFY(!w.master()->deleteRecord());
        QCOMPARE(dlg.texts(Kind::Plain).size(), 2);
        QCOMPARE(count(con, QStringLiteral("select count(*) from TestBillDetail")), 2);

        // An open bill goes, lines and all.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update TestBillMaster set fbitIsCheck = 0"));
        // The reload brings window and table back into agreement, so that the delete is allowed by
        // both.
        w.ReloadBill(no);
        QVERIFY(w.master()->deleteRecord());
        QCOMPARE(count(con, QStringLiteral("select count(*) from TestBillMaster")), 0);
        QCOMPARE(count(con, QStringLiteral("select count(*) from TestBillDetail")), 0);
    }

    // Open here, audited meanwhile on another workstation: the save changes nothing.
    void editOfBillAuditedElsewhereRefused_data() { testsupport::addEngineRows(); }
    void editOfBillAuditedElsewhereRefused()
    {
        DOC_ENV;
        const QString no = savedBill(w, dlg);
        w.CheckActExecute(); // un-audit: the bill is in edit
        const QStringList before = storedLines(con, no);
        w.detail()->first();
        w.detail()->deleteRecord();
        // The change comes after the line was deleted in the window, so the save starts from a
        // bill it takes for open and has to find the stored flag itself.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update TestBillMaster set fbitIsCheck = 1"));
        dlg.answerYesNo(true);
        w.DataSetPost1Execute();
        QCOMPARE(dlg.texts(Kind::Plain), QStringList{QStringLiteral("单据:") + no + QStringLiteral("\n\r审核后不能修改")});
        QCOMPARE(storedLines(con, no), before);
        // The bill stays in Edit with what was typed, while the stored lines are as before. The
        // transaction has to be closed as well, or later statements would run inside it.
        QCOMPARE(w.master()->state(), State::Edit);
        QVERIFY(!con.inTransaction());
    }

    void failureBetweenLinesAndMaster_data() { testsupport::addEngineRows(); }
    void failureBetweenLinesAndMaster()
    {
        DOC_ENV;
        const QString no = savedBill(w, dlg);
        w.CheckActExecute(); // un-audit: the bill is in edit
        const QStringList before = storedLines(con, no);
        // Throws after the lines are written and before the master is. Without a common
        // transaction the deleted line would be gone from the table while the master was still the
        // old one. Unlike the abort in numberDrawnOnceInSave, this error reaches the caller.
        w.MasterDetailDataSet1->setBetweenLinesAndMasterHook([] { throw db::DbError(QStringLiteral("injected")); });

        // Edited bill: lines replaced, then the master fails.
        w.master()->setValue(QStringLiteral("fstrCustomerName"), QStringLiteral("X"));
        w.detail()->first();
        w.detail()->deleteRecord();
        dlg.answerYesNo(true);
        QVERIFY_THROWS_EXCEPTION(db::DbError, w.DataSetPost1Execute());
        QCOMPARE(storedLines(con, no), before);
        // The name was never stored, so it is still null in the table although the window holds X.
        QCOMPARE(count(con, QStringLiteral("select count(*) from TestBillMaster where fstrCustomerName is null")), 1);
        QCOMPARE(w.master()->state(), State::Edit);
        QCOMPARE(w.detail()->recordCount(), 1); // the lines as typed
        QVERIFY(!con.inTransaction());
        // The hook is still set, so the edit is cancelled instead of saved, and the new bill below
        // meets the same fault.
        w.master()->cancel();

        // New bill: nothing at all is left behind.
        newBill(w, {QStringLiteral("Z")});
        dlg.answerYesNo(true);
        QVERIFY_THROWS_EXCEPTION(db::DbError, w.DataSetPost1Execute());
        QCOMPARE(count(con, QStringLiteral("select count(*) from TestBillMaster")), 1);
        // The lines in the table are still the two of the first bill; line Z was written before
        // the fault and must have been taken back.
        QCOMPARE(count(con, QStringLiteral("select count(*) from TestBillDetail")), before.size());
        QCOMPARE(w.master()->state(), State::Insert);

        // And the save goes through once the fault is gone.
        w.MasterDetailDataSet1->setBetweenLinesAndMasterHook({});
        // The failed save left the bill in Insert with its line, so it can be saved as it is,
        // without typing it again. It does need a new answer.
        dlg.answerYesNo(true);
        w.DataSetPost1Execute();
        QCOMPARE(count(con, QStringLiteral("select count(*) from TestBillMaster")), 2);
    }

    // A failing write of the lines: the simple edition says "更新失败" and stops the save, the
    // full edition raises the error; either way nothing is stored and the bill stays as typed.
    void failedLinesStopTheSave_data() { testsupport::addEngineRows(); }
    void failedLinesStopTheSave()
    {
        DOC_ENV;
        newBill(w, {QStringLiteral("A"), QStringLiteral("B")});
        w.detail()->last();
        w.detail()->edit();
        // No line was deleted by command, so the save does not renumber and both lines reach the
        // table with order 1. Renumbering would hide the conflict this test depends on.
        w.detail()->setValue(QStringLiteral("fintOrder"), 1); // two lines 1: the line key refuses them
        w.detail()->post();
        dlg.answerYesNo(true);
        if (IsSimpleEdition()) {
            w.DataSetPost1Execute();
            QCOMPARE(dlg.texts(Kind::Plain), QStringList{QStringLiteral("更新失败")});
        } else {
            QVERIFY_THROWS_EXCEPTION(db::DbError, w.DataSetPost1Execute());
        }
        QCOMPARE(w.master()->state(), State::Insert);
        // Both lines are still in the window, including the one with the wrong order, so the clerk
        // can correct it and save again.
        QCOMPARE(w.detail()->recordCount(), 2);
        QCOMPARE(count(con, QStringLiteral("select count(*) from TestBillMaster")), 0);
        QCOMPARE(count(con, QStringLiteral("select count(*) from TestBillDetail")), 0);
        QVERIFY(!con.inTransaction());
    }

    // One save sends the same statements whatever the number of lines.
    void saveStatementsDoNotGrowWithLines_data() { testsupport::addEngineRows(); }
    void saveStatementsDoNotGrowWithLines()
    {
        DOC_ENV;
        QList<int> statements;
        // The products run from P0 to P2 and then from P0 to P119. Both bills are made in one
        // window, so the second save follows a normal first one.
        for (int lines : {3, 120}) {
            QStringList products;
            for (int i = 0; i < lines; ++i)
                products << QStringLiteral("P%1").arg(i);
            newBill(w, products);
            dlg.answerYesNo(true);
            w.DataSetPost1Execute();
            // The counter is about the last save, so it is read before anything else is saved.
            statements << w.MasterDetailDataSet1->lastSaveStatements();
            QCOMPARE(storedLines(con, w.master()->value(QStringLiteral("TSD")).toString()).size(), lines);
        }
        QCOMPARE(statements[0], statements[1]);
        // Equal counts alone would also be met by a save that is wasteful for both sizes, so the
        // number itself has an upper limit.
        QVERIFY(statements[0] <= 3);
    }

    void loadChecks_data()
    {
        // Tells which one setting the test leaves out or spoils: 0 check field, 1 master source, 2
        // detail source, 3 grid, 4 table structure and detail table, 5 connection. The texts are
        // compared exactly, including their differences in upper and lower case.
        QTest::addColumn<int>("missing");
        QTest::addColumn<bool>("simple");
        QTest::addColumn<QString>("message");
        QTest::newRow("check field") << 0 << false << QStringLiteral("MasterDetalDataSet的请输入审核字段名称");
        QTest::newRow("master source") << 1 << false << QStringLiteral("MasterDetalDataSet的没有连接主数据源");
        QTest::newRow("detail source") << 2 << false << QStringLiteral("MasterDetalDataSet的没有连接从数据源");
        QTest::newRow("grid") << 3 << false << QStringLiteral("MasterDetalDataSet的没有连接DBGRidEH");
        QTest::newRow("structure") << 4 << false << QStringLiteral("MasterDetalDataSet的主表名，主键名，表结构均不为空");
        // The same gap gives another text in the simple edition's class: it asks for the name of
        // the detail table where the full one asks for the table structure.
        QTest::newRow("detail table v1") << 4 << true << QStringLiteral("MasterDetalDataSet的主表名，主键名，从表名均不为空");
        QTest::newRow("connection") << 5 << false << QStringLiteral("MasterDetalDataSet的没有Connection");
        QTest::newRow("connection v1") << 5 << true << QStringLiteral("masterDetalDataSet的没有Connection");
    }
    void loadChecks()
    {
        QFETCH(int, missing);
        QFETCH(bool, simple);
        QFETCH(QString, message);
        db::Connection con;
        TDataSource m, d;
        widgets::DataGrid *grid = nullptr;
        // Declared before the dataset component, so the grid it owns outlives the component that
        // points to it.
        TVazozodarir_OperationDocuFrm host; // owns a grid to point at
        grid = host.DBGridEh1;
        std::unique_ptr<TMasterDetailDataSet> md(simple ? new TMasterDetailDataSetV1 : new TMasterDetailDataSet);
        md->MDataSource = missing == 1 ? nullptr : &m;
        md->DDataSource = missing == 2 ? nullptr : &d;
        md->DBGridEh = missing == 3 ? nullptr : grid;
        md->KeyField = QStringLiteral("TSD");
        md->MasterTableName = QStringLiteral("TestBillMaster");
        // Both properties are left out together, because each class complains about a different
        // one of them and a single case number serves both.
        if (missing != 4) {
            md->TableStructor = {QStringLiteral("CREATE TABLE #TestBillDetail (TSD varchar(15))")};
            md->DTTableName = QStringLiteral("TestBillDetail");
        }
        md->Connection = missing == 5 ? nullptr : &con;
        // Case 0 works the other way round: nothing is removed, but the check is switched on
        // without a field name, which makes the name required.
        md->CheckField.CheckFieldActive = missing == 0;
        try {
            md->Loaded();
            // Reached only when Loaded() accepted the incomplete setup. QFAIL records the failure
            // and returns; it does not throw, so the handler below is not entered.
            QFAIL("expected a load error");
        } catch (const db::DbError &e) {
            QCOMPARE(e.message(), message);
        }
    }
};

// The moc file is included after this because classes with Q_OBJECT are defined in this .cpp and
// not in a header, and their meta-object code needs the full definitions.
TAVREL_TEST(DocumentFormTest);
#include "DocumentFormTest.moc"
