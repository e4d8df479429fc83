// The stock query windows (full edition) driven as a person does: the condition dialogs filled
// from their pickers and drop-downs and confirmed (staying open behind the report), the material
// stock leading on to the journal from the arrow of a quantity, the journal's refusals, its stock
// row from the picker and its source bill, the in/out/balance report's period, blank cells and
// sums, the stock warning pages, the system warnings' overdue orders and the bills-held search.
#include "core/Clock.h"
#include "core/CommonSql.h"
#include "core/DisplayParameters.h"
#include "core/FormatSelFrm.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "masterdata/Choice_Product.h"
#include "masterdata/Choice_SelProductFrm.h"
#include "masterdata/MasterDataWindows.h"
#include "platform/data/Field.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/PickOnlyBox.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "purchasing/PurchasingWindows.h"
#include "sales/Market_CustomerPrice.h"
#include "sales/SalesWindows.h"
#include "core/Syst_SelCusUnt.h"
#include "production/ProduceFilterTree.h"
#include "stores/Choice_StockQueryFrm.h"
#include "stores/Stora_StockQuery_ListUnt.h"
#include "stores/Stora_StorageWarning_ListUnt.h"
#include "stores/StoresWindows.h"
#include "tests/stores/StockQueryFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QMenu>
#include <QStackedWidget>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QCalendarWidget>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;

namespace {
// Holds the program-wide state a test needs: connection, edition, login, clock and window
// registry. The constructor sets it and the destructor takes the registry, login and connection
// down again, so it must live in the test's own scope. A test that needs another date sets it
// after this object exists, because the constructor would overwrite an earlier value.
struct Session
{
    explicit Session(db::Connection &con)
    {
        SetCommonConnection(&con);
        SetEdition(Edition::Full);
        LoginUserName = QStringLiteral("测试员");
        // The fixture's bills are of March 2026: the computer's clock is on its last day too, so
        // a window's default window of this month is March, whatever day the test runs.
        SetClockDate(QDate(2026, 3, 31));
        LoginDate = QDate(2026, 3, 31);
        LastMonthStartDate = QDate(2026, 3, 1);
        PeriodEndDate = QDate(2026, 3, 31);
        // Emptied before registering, so the registry starts from these four groups of windows and
        // not from what an earlier test left in it.
        ClearWindowRegistry();
        RegisterMasterDataWindows();
        RegisterPurchasingWindows();
        RegisterSalesWindows();
        RegisterStoresWindows();
    }
    // The windows go first, while the common connection is still set, then the login, and the
    // connection pointer last. PG_ENV declares the session after the scratch database, so this
    // runs before the database itself is destroyed and no global pointer to it is left over.
    ~Session()
    {
        ClearWindowRegistry();
        ResetLoginContext();
        SetCommonConnection(nullptr);
    }
};

// A macro rather than a function because QSKIP and QVERIFY2 must return from the test itself, and
// because con and session have to stay alive to the end of the test body. The order matters: the
// database is checked before it is seeded, and the session comes last so that it is destroyed
// first. The last statement has no semicolon; the line that uses the macro supplies it. A
// data-driven test gets a fresh database for each of its rows.
#define PG_ENV                                                                                                         \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                                               \
    QVERIFY2(sdb.ok(), qPrintable(sdb.error()));                                                                       \
    db::Connection &con = sdb.con();                                                                                   \
    stockfixture::seed(con);                                                                                           \
    Session session(con)

// Goes through the grid's columns, hidden ones included, and compares field names without regard
// to case, since the tests write qmsl or fstrOhid as the window happens to spell them. The first
// match wins.
int columnOf(widgets::DataGrid *grid, const QString &field)
{
    for (int i = 0; i < grid->columnCount(); ++i)
        if (grid->column(i)->fieldName().compare(field, Qt::CaseInsensitive) == 0)
            return i;
    // pressCell relies on this -1 to report that nothing was clicked.
    return -1;
}

// A mouse press dx pixels into the cell of the row and the field's column.
bool pressCell(widgets::DataGrid *grid, int row, const QString &field, int dx)
{
    const int col = columnOf(grid, field);
    // The grid shows its columns in two views, a frozen one and a scrolling one. The first view
    // that is visible and does not hide the column takes the click.
    for (widgets::GridView *v : {grid->frozenView(), grid->view()}) {
        if (col < 0 || !v || !v->isVisible() || v->isColumnHidden(col))
            continue;
        const QModelIndex idx = v->model()->index(row, col);
        // Scrolled into view before its rectangle is read, because the rectangle is in viewport
        // coordinates and a cell outside the viewport could not be hit.
        v->scrollTo(idx);
        const QRect r = v->visualRect(idx);
        if (!r.isValid() || r.width() <= 0)
            continue;
        // dx counts from the left edge of the cell, where the arrow is drawn: 6 lands on the arrow
        // and 30 beside it. Vertically the click goes to the middle of the row.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(r.left() + dx, r.center().y()));
        return true;
    }
    return false;
}

// The text as the grid displays it, units and decimals included, such as "580.00 kg". Use column()
// or valueAt() when the stored value is wanted: a shortened order number shows here as 899 while
// the query still holds YWD202603000899.
QString cellText(widgets::DataGrid *grid, int row, const QString &field)
{
    return grid->model()->displayText(row, columnOf(grid, field)).trimmed();
}

// The row whose field holds value, -1 when none.
int rowOf(db::DataSet &rows, const QString &field, const QString &value)
{
    // Compares trimmed text, so padding in the stored value does not matter, and gives the first
    // match. Callers look a row up by its content instead of assuming a position in the report.
    for (int r = 0; r < rows.recordCount(); ++r)
        if (rows.valueAt(r, rows.fieldIndex(field)).toString().trimmed() == value)
            return r;
    return -1;
}

// The stored values of one field from top to bottom, trimmed. The row order is kept, so a
// comparison with the result also checks the sorting; a caller that does not care about the order
// sorts the list first.
QStringList column(db::DataSet &rows, const QString &field)
{
    QStringList out;
    for (int r = 0; r < rows.recordCount(); ++r)
        out << rows.valueAt(r, rows.fieldIndex(field)).toString().trimmed();
    return out;
}

// Opens the menu (a right click on the grid, or the button that pops it) and clicks the item.
void chooseFromMenu(QMenu *menu, QAction *item)
{
    // The caller has already triggered the menu; this waits for it to appear, because its item has
    // no place to click before that. The macro returns from this helper alone, so after a failure
    // the calling handler goes on.
    QTRY_VERIFY(menu->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    // Waits until the menu has closed, so that the next click of the caller reaches the window and
    // not the popup.
    QTRY_VERIFY(!menu->isVisible());
}

// Sends the context menu event itself, since a right click made by QTest delivers mouse events but
// no context menu event. The same point is given in local and in global coordinates, the latter
// being where a menu would usually pop up.
void rightClick(QWidget *grid)
{
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(60, 40), grid->mapToGlobal(QPoint(60, 40)));
    QApplication::sendEvent(grid, &e);
}

void clickChild(QTreeWidget *tree, int root, const QString &text)
{
    QTreeWidgetItem *r = tree->topLevelItem(root);
    // A child of a collapsed node has no rectangle in the tree, so the root is opened before its
    // children are looked up and clicked.
    r->setExpanded(true);
    for (int i = 0; i < r->childCount(); ++i)
        if (r->child(i)->text(0) == text) {
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(r->child(i)).center());
            return;
        }
    // Names the missing node in the failure. As with other QtTest macros, the return leaves this
    // helper and not the test.
    QFAIL(qPrintable(text));
}

// Shows a list picker, clicks the row whose field holds value and confirms.
int pickRow(QWidget *w, const QString &field, const QString &value)
{
    // A window of another class gives 0, the value of a rejected dialog, so the caller sees a
    // cancelled pick and its comparison of the boxes fails.
    auto *p = qobject_cast<TVazozodarir_FormatSelFrm *>(w);
    if (!p)
        return 0;
    p->show();
    // -1 stands for every way of not finding the row: the window does not activate, it has no
    // rows, or the value is missing. In each case nothing is clicked and OK is not pressed.
    const int r = testsupport::activate(p) && p->dataSet() ? rowOf(*p->dataSet(), field, value) : -1;
    const bool clicked = r >= 0 && testsupport::clickCell(p->SelGrd, r, field);
    if (clicked)
        QTest::mouseClick(p->BtnOk, Qt::LeftButton);
    p->hide();
    // The dialog's own result is handed back rather than a fixed 1, so an OK that does not accept
    // is not passed off as a pick.
    return clicked ? p->result() : 0;
}

// Shows the material picker, clicks the material (its stock rows show) and, when warehouse is
// given, its stock row in that warehouse, then OK.
int pickMaterial(QWidget *w, const QString &id, const QString &warehouse = {})
{
    auto *p = qobject_cast<TChoice_SelProductFrm *>(w);
    if (!p)
        return 0;
    p->show();
    // The material is clicked first because the stock rows in GgQry follow it. The row of the
    // warehouse is therefore looked up in a later statement, when those rows belong to this
    // material.
    bool clicked = testsupport::activate(p)
        && testsupport::clickCell(p->SelGrd, rowOf(*p->SelProductQry, QStringLiteral("fstrProductID"), id),
                                  QStringLiteral("fstrProductName"));
    // Without a warehouse the material alone is picked and this step is skipped. With one, a
    // missing stock row turns clicked to false, so OK is not pressed and the pick counts as
    // cancelled.
    if (clicked && !warehouse.isEmpty())
        clicked = testsupport::clickCell(p->DBGridEh4, rowOf(*p->GgQry, QStringLiteral("fstrohname"), warehouse),
                                         QStringLiteral("fstrohname"));
    if (clicked)
        QTest::mouseClick(p->BtnOk, Qt::LeftButton);
    p->hide();
    return clicked ? p->result() : 0;
}

// F2 in a code box drops its list down; a click on the row of that name picks it.
bool dropDownPick(TStockChoiceFrm *f, QLineEdit *code, const QString &name)
{
    code->setFocus();
    QTest::keyClick(code, Qt::Key_F2);
    // The dialog has one drop-down grid that its code boxes share, so the rows are fetched after
    // F2 and only when the list really shows. A list that did not open gives false.
    db::DataSet *rows = f->sListGrd->isVisible() ? f->sListGrd->dataSet() : nullptr;
    if (!rows)
        return false;
    // The first field of the list is the one that carries the name, whichever code box it was
    // opened from, so callers pass a name such as 原料仓 and not a code.
    const QString field = rows->field(0)->name();
    // The pick counts only when the list has closed again after the click. Callers mostly ignore
    // the answer and compare the boxes or the report afterwards.
    return testsupport::clickCell(f->sListGrd, rowOf(*rows, field, name), field) && !f->sListGrd->isVisible();
}

void typeDate(QDateEdit *edit, const QString &digits)
{
    edit->setFocus();
    // Home puts the cursor into the first section, the year. The digits typed afterwards, dots
    // included, then run through year, month and day as in 2026.03.01.
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClicks(edit, digits);
}
} // namespace

// Most tests here follow one pattern. Handlers are queued with dlg.onModal in the order the modal
// windows will open, then the first window is opened by its registered name. A click inside a
// handler opens the next window, whose handler runs within that click, so the calls nest and the
// first handler ends last. Handlers copy what they see into local variables, and the comparisons
// follow once the windows are closed. A pending count of 0 shows that every queued window did
// open.
class StockQueryWindowsTest : public QObject
{
    Q_OBJECT
private slots:
    void materialStockToJournal_data()
    {
        QTest::addColumn<int>("dx");
        QTest::addColumn<bool>("opens");
        QTest::newRow("on the arrow") << 6 << true;
        QTest::newRow("beside the arrow") << 30 << false;
    }
    // M1 picked in the dialog lists the material's stock rows; the arrow of a row's quantity
    // opens its journal, whose closing balance is that quantity.
    void materialStockToJournal()
    {
        QFETCH(int, dx);
        QFETCH(bool, opens);
        PG_ENV;
        ScriptedDialogService dlg;
        QStringList listed;
        QString quantity, heading, closing;
        // The first click opens the material picker and the second the stock list, so the next
        // handlers run inside these two calls. The dialog is closed after the report has come
        // back.
        dlg.onModal([](QWidget *w) {
            auto *f = qobject_cast<TChoice_MaterialStorageFrm *>(w);
            testsupport::activate(f);
            QTest::mouseClick(f->SpeedButton2, Qt::LeftButton);
            QTest::mouseClick(f->ConfirmBtn, Qt::LeftButton);
            f->close();
            return 1;
        });
        dlg.onModal([](QWidget *w) { return pickMaterial(w, QStringLiteral("M1")); });
        dlg.onModal([&](QWidget *w) {
            auto *list = qobject_cast<TStora_MaterialStorage_ListRepFrm *>(w);
            testsupport::activate(list);
            db::Query &rows = *list->listQuery();
            listed = column(rows, QStringLiteral("fstrOhid"));
            // Warehouse 01 is the one with movements, so its journal has something to add up;
            // warehouse 02 holds nothing but its count.
            const int r = rowOf(rows, QStringLiteral("fstrOhid"), QStringLiteral("01"));
            // Read before the click, as the journal opens inside pressCell and the list is closed
            // right after it.
            quantity = rows.valueAt(r, rows.fieldIndex(QStringLiteral("qmsl"))).toString();
            pressCell(list->DBGridEh1, r, QStringLiteral("qmsl"), dx);
            list->close();
            return 0;
        });
        // Queued only for the press on the arrow. For the press beside it a waiting handler would
        // make the pending count below fail, although opening nothing is the right outcome there.
        if (opens)
            dlg.onModal([&](QWidget *w) {
                auto *journal = qobject_cast<TStora_InOutStorage_ListRepFrm *>(w);
                testsupport::activate(journal);
                heading = journal->Label1->text();
                db::Query &rows = *journal->listQuery();
                // The last journal row carries the balance after all movements of the period. For
                // M1 in 01 the seeded figures give 500 - 20 + 100 - 30 + 5 - 10 - 2 = 543.
                closing = rows.valueAt(rows.recordCount() - 1, rows.fieldIndex(QStringLiteral("fdblqmsl"))).toString();
                journal->close();
                return 0;
            });
        OpenRegisteredWindow(QStringLiteral("TChoice_MaterialStorageFrm"));
        QCOMPARE(dlg.pending(), 0);
        QCOMPARE(listed, QStringList({QStringLiteral("01"), QStringLiteral("02")}));
        // Compared with opens and not just verified, so the row beside the arrow proves that no
        // journal was shown.
        QCOMPARE(dlg.texts(Kind::Modal).contains(QStringLiteral("TStora_InOutStorage_ListRepFrm")), opens);
        if (opens) {
            // Compared as numbers, because the two queries may write the same quantity with a
            // different number of decimals.
            QCOMPARE(closing.toDouble(), quantity.toDouble());
            // The journal reached from the stock list has its own heading, with dashes in the
            // dates and 进出明细帐 at the end. The one opened from its dialog writes dots and 出入流水帐, as
            // journalFromPickedStockRow checks.
            QCOMPARE(heading, QStringLiteral("日期从2026-03-01到2026-03-31 黑墨   原料仓 进出明细帐"));
        }
    }

    // The name boxes of every stock condition dialog the registry holds (shown in the colour of
    // a box that takes typing, filled only with their code's pick): a character typed there is
    // answered as in the code box, naming the box, never dropped without a word; the dialog's
    // conditions stay as they were.
    void nameBoxesAnswerATypedCharacter()
    {
        PG_ENV;
        ScriptedDialogService dlg;
        ApplyDisplayParametersToWidgets(); // the word a box says goes to the program's message box
        int dialogs = 0, boxes = 0;
        QStringList faults;
        // Walks the registry instead of a fixed list, so a stock condition dialog registered later
        // is tried as well. Windows of other classes come out of the cast as null and are passed
        // over.
        for (const QString &name : RegisteredWindows()) {
            auto *f = qobject_cast<TStockChoiceFrm *>(EnsureRegisteredWindow(name));
            if (!f)
                continue;
            ++dialogs;
            QVERIFY(testsupport::activate(f));
            for (QLineEdit *e : f->findChildren<QLineEdit *>()) {
                // A name box is recognised by being read-only, visible within its dialog and
                // enabled. The code boxes are left to materialStockDialog.
                if (!e->isReadOnly() || !e->isVisibleTo(f) || !e->isEnabled())
                    continue;
                ++boxes;
                const QString where = name + u'.' + e->objectName();
                QTest::mouseClick(e, Qt::LeftButton);
                // Without the focus the key press would say nothing about how a person's typing is
                // answered, so the box is noted as a fault and not typed into.
                if (QApplication::focusWidget() != e) {
                    faults << where + QStringLiteral(": a click does not reach the box");
                    continue;
                }
                const QString before = e->text();
                // The messages pile up over all dialogs. Remembering their count before the key
                // lets mid() cut out just the ones this key caused.
                const qsizetype said = dlg.texts(Kind::Message).size();
                QTest::keyClick(e, Qt::Key_2);
                const QStringList answers = dlg.texts(Kind::Message).mid(said);
                const QString caption = widgets::boxCaption(e);
                // A changed text is checked first, since it is a fault whether or not a message
                // came with it. After that come silence and then a message that does not name the
                // box by its caption.
                if (e->text() != before)
                    faults << where + QStringLiteral(": the box took the character");
                else if (answers.isEmpty())
                    faults << where + QStringLiteral(": a character typed is dropped without a word");
                else if (!answers.first().contains(QStringLiteral("“%1”只能选择").arg(caption)))
                    faults << where + QStringLiteral(": answered \"%1\"").arg(answers.first());
            }
            f->close();
        }
        qInfo("%d stock condition dialogs, %d name boxes typed into", dialogs, boxes);
        QVERIFY(dialogs > 0);
        // Guards the filter above: if it stopped matching, the fault list would be empty and the
        // test would pass without having typed anything.
        QVERIFY(boxes >= dialogs);
        // Faults are collected and reported together, so one run names all boxes that answer
        // wrongly and not just the first.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // The material stock dialog as the captions name its boxes: the material from its picker,
    // the group and the warehouse from their drop-downs (F2), codes never typed; the report opens
    // over the dialog, which stays for the next choice; Backspace takes a character off a code and
    // empties its name.
    void materialStockDialog()
    {
        PG_ENV;
        ScriptedDialogService dlg;
        QStringList captions, typed, picked, listed, afterBackspace;
        bool stayed = false;
        dlg.onModal([&](QWidget *w) {
            auto *f = qobject_cast<TChoice_MaterialStorageFrm *>(w);
            testsupport::activate(f);
            // Taken from the labels on the screen, because the object names say nothing about a
            // box: DBEditEh21 is the group's code here but holds the size in the journal dialog.
            for (QLabel *l : f->findChildren<QLabel *>())
                captions << l->text();
            // Tries 01, a code that exists both as a group and as a warehouse, so the boxes stay
            // empty because typing is refused and not because the code is unknown.
            for (QLineEdit *code : std::initializer_list<QLineEdit *>{f->CidEdt, f->DBEditEh21, f->DBEditEh2}) {
                code->setFocus();
                QTest::keyClicks(code, QStringLiteral("01"));
                typed << code->text();
            }
            QTest::mouseClick(f->SpeedButton2, Qt::LeftButton);
            dropDownPick(f, f->DBEditEh21, QStringLiteral("油墨"));
            dropDownPick(f, f->DBEditEh2, QStringLiteral("成品仓"));
            // Read as code and name pairs: material, group, warehouse. The same order is used for
            // the second reading after Backspace.
            for (QLineEdit *e : std::initializer_list<QLineEdit *>{f->CidEdt, f->DBEditEh1, f->DBEditEh21, f->DBEditEh3,
                                                                   f->DBEditEh2, f->DBEditEh4})
                picked << e->text();
            QTest::mouseClick(f->ConfirmBtn, Qt::LeftButton);
            // The click on confirm returns once the report has been closed, so this tells whether
            // the dialog outlived its report.
            stayed = f->isVisible();
            // End puts the cursor behind the code so that Backspace takes the last character: M1
            // becomes M. The X typed next must be refused, which leaves M and not MX.
            f->CidEdt->setFocus();
            QTest::keyClick(f->CidEdt, Qt::Key_End);
            QTest::keyClick(f->CidEdt, Qt::Key_Backspace);
            QTest::keyClick(f->CidEdt, Qt::Key_X);
            f->DBEditEh2->setFocus();
            QTest::keyClick(f->DBEditEh2, Qt::Key_End);
            QTest::keyClick(f->DBEditEh2, Qt::Key_Backspace);
            for (QLineEdit *e : std::initializer_list<QLineEdit *>{f->CidEdt, f->DBEditEh1, f->DBEditEh21, f->DBEditEh3,
                                                                   f->DBEditEh2, f->DBEditEh4})
                afterBackspace << e->text();
            f->close();
            return 1;
        });
        dlg.onModal([](QWidget *w) { return pickMaterial(w, QStringLiteral("M1")); });
        dlg.onModal([&](QWidget *w) {
            auto *list = qobject_cast<TStora_MaterialStorage_ListRepFrm *>(w);
            testsupport::activate(list);
            listed = column(*list->listQuery(), QStringLiteral("fstrOhid"));
            list->close();
            return 0;
        });
        OpenRegisteredWindow(QStringLiteral("TChoice_MaterialStorageFrm"));
        QCOMPARE(dlg.pending(), 0);
        for (const char *c : {"物料编号", "物料名称", "物料组", "物料组名称", "仓库编号", "仓库名称"})
            QVERIFY2(captions.contains(QString::fromUtf8(c)), c);
        QCOMPARE(typed, (QStringList{"", "", ""}));
        QCOMPARE(picked, (QStringList{"M1", "黑墨", "01", "油墨", "02", "成品仓"}));
        // M1 lies in 01 and 02, so a single row for 02 shows that the warehouse condition reached
        // the query.
        QCOMPARE(listed, QStringList{"02"});
        QVERIFY(stayed);
        // The material name goes with its shortened code and so does the warehouse name, where 02
        // becomes 0. The group pair was not touched and must keep both its boxes.
        QCOMPARE(afterBackspace, (QStringList{"M", "", "01", "油墨", "0", ""}));
    }

    // The third case fills the warehouse without a drop-down: the stock row clicked in the picker
    // names it. The second case picks the same row and then empties the warehouse again, so that
    // the material check passes and the warehouse check is the one that answers.
    void journalDialog_data()
    {
        QTest::addColumn<bool>("pick");
        QTest::addColumn<bool>("clearWarehouse");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no material") << false << false << "物料不为空";
        QTest::newRow("no warehouse") << true << true << "仓库不为空";
        QTest::newRow("material and warehouse") << true << false << "";
    }
    // The dialog refuses an empty material or warehouse; a journal opens its purchase receipt from
    // the bill number, a count row opens nothing.
    void journalDialog()
    {
        QFETCH(bool, pick);
        QFETCH(bool, clearWarehouse);
        QFETCH(QString, refusal);
        PG_ENV;
        // The fixture writes only the stock movement of R1. The receipt itself has to exist too,
        // or the journal's bill number would have no document to open.
        con.execute(QStringLiteral("insert into IWarehouseMaster (RKD, fbitIsCheck, fdatMakeDate) values ('R1', 1, '2026-03-02 09:00:00')"));
        ScriptedDialogService dlg;
        QStringList types, opened;
        dlg.onModal([&](QWidget *w) {
            auto *f = qobject_cast<TChoice_InOutStorageFrm *>(w);
            testsupport::activate(f);
            if (pick)
                QTest::mouseClick(f->SpeedButton2, Qt::LeftButton);
            // The picked warehouse code is 01, so two Backspaces are needed to empty the box. One
            // would leave 0, which is not an empty warehouse.
            if (clearWarehouse) {
                f->DBEditEh2->setFocus();
                QTest::keyClick(f->DBEditEh2, Qt::Key_End);
                QTest::keyClick(f->DBEditEh2, Qt::Key_Backspace);
                QTest::keyClick(f->DBEditEh2, Qt::Key_Backspace);
            }
            QTest::mouseClick(f->ConfirmBtn, Qt::LeftButton);
            f->close();
            return 1;
        });
        if (pick)
            dlg.onModal([](QWidget *w) { return pickMaterial(w, QStringLiteral("M1"), QStringLiteral("原料仓")); });
        // A refused dialog opens no report, so the report's handlers are queued only for the
        // accepted case and the pending count of 0 holds for both.
        if (refusal.isEmpty()) {
            dlg.onModal([&](QWidget *w) {
                auto *journal = qobject_cast<TStora_InOutStorage_ListRepFrm *>(w);
                testsupport::activate(journal);
                db::Query &rows = *journal->listQuery();
                // The journal's own names for the movements, which are finer than the stored type:
                // L1 and L2 are both LLD, yet one reads 生产领料 and the other 生产退料.
                types = column(rows, QStringLiteral("BillType"));
                // The count row is pressed before the receipt. With one document handler queued, a
                // document opened from the count would take it, and opened would not end up as R1
                // alone.
                pressCell(journal->DBGridEh1, rowOf(rows, QStringLiteral("BillType"), QStringLiteral("材料盘点")),
                          QStringLiteral("djh"), 6);
                pressCell(journal->DBGridEh1, rowOf(rows, QStringLiteral("BillType"), QStringLiteral("采购入库")),
                          QStringLiteral("djh"), 6);
                journal->close();
                return 0;
            });
            dlg.onModal([&](QWidget *w) {
                if (auto *doc = qobject_cast<TVazozodarir_OperationDocuFrm *>(w))
                    opened << doc->master()->value(QStringLiteral("RKD")).toString().trimmed();
                return 0;
            });
        }
        OpenRegisteredWindow(QStringLiteral("TChoice_InOutStorageFrm"));
        QCOMPARE(dlg.pending(), 0);
        QCOMPARE(dlg.texts(Kind::Message), refusal.isEmpty() ? QStringList() : QStringList{refusal});
        if (refusal.isEmpty()) {
            // The first row is the opening, which takes in the February issue L0. The five March
            // movements follow by date, and the April receipt R2 is left out.
            QCOMPARE(types.join(u','), QStringLiteral("上期结存,采购入库,生产领料,生产退料,采购退货,材料盘点"));
            QCOMPARE(opened, QStringList{QStringLiteral("R1")});
        }
    }

    // A day's movements in the order their bills were audited, whatever their types and numbers:
    // the receipt of 100 audited before the issue of 30 comes first, and the balance never goes
    // below zero on the way.
    void journalDayInAuditOrder()
    {
        PG_ENV;
        // The audits write their movements as they run: the receipt first, then the requisition.
        con.execute(QStringLiteral(
            "insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, "
            "fstrOhID, fstrOhName, fdblSl, fdblJs, fdblPrice, fdblMoney) values "
            "('RKD', 'R9', 1, '2026-03-12 00:00:00', 'M3', '', '', '01', '原料仓', 100, 100, 12, 1200)"));
        // A statement of its own after the receipt, so the order of insertion is the order of
        // audit. Both movements have the same date and time, while L9 sorts before R9 and LLD
        // before RKD. A journal sorted by number or type would therefore start with the issue and
        // show -30 on the way.
        con.execute(QStringLiteral(
            "insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, "
            "fstrOhID, fstrOhName, fdblSl, fdblJs, fdblPrice, fdblMoney) values "
            "('LLD', 'L9', 1, '2026-03-12 00:00:00', 'M3', '', '', '01', '原料仓', -30, -30, 12, -360)"));
        // The requisition's master row, with fbitRedOrBlue 0 as for the issues in the fixture; the
        // journal then shows it as 生产领料.
        con.execute(QStringLiteral("insert into DrawMatMaster (LLD, fbitRedOrBlue, fbitIsCheck) values ('L9', 0, 1)"));
        ScriptedDialogService dlg;
        QStringList types, balances;
        dlg.onModal([&](QWidget *w) {
            auto *f = qobject_cast<TChoice_InOutStorageFrm *>(w);
            testsupport::activate(f);
            // M3 is picked below without a stock row, so the warehouse has to come from the
            // drop-down here.
            dropDownPick(f, f->DBEditEh2, QStringLiteral("原料仓"));
            QTest::mouseClick(f->SpeedButton2, Qt::LeftButton);
            QTest::mouseClick(f->ConfirmBtn, Qt::LeftButton);
            f->close();
            return 1;
        });
        dlg.onModal([](QWidget *w) { return pickMaterial(w, QStringLiteral("M3")); });
        dlg.onModal([&](QWidget *w) {
            auto *journal = qobject_cast<TStora_InOutStorage_ListRepFrm *>(w);
            testsupport::activate(journal);
            for (int r = 0; r < journal->listQuery()->recordCount(); ++r) {
                types << cellText(journal->DBGridEh1, r, QStringLiteral("BillType"));
                // Turned into a number and back, so a stored value such as 100.0000 would read 100
                // and the comparison does not depend on the decimals.
                balances << QString::number(journal->listQuery()->valueAt(r, journal->listQuery()->fieldIndex(
                                                                                  QStringLiteral("fdblqmsl"))).toDouble());
            }
            journal->close();
            return 0;
        });
        OpenRegisteredWindow(QStringLiteral("TChoice_InOutStorageFrm"));
        QCOMPARE(dlg.pending(), 0);
        QCOMPARE(types, (QStringList{QStringLiteral("上期结存"), QStringLiteral("采购入库"), QStringLiteral("生产领料")}));
        // M3 was counted at 0, so the balance runs 0, then 0 + 100 = 100, then 100 - 30 = 70.
        QCOMPARE(balances, (QStringList{QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("70")}));
    }

    // The material's stock row chosen in the picker names the journal's size, custom item and
    // warehouse (over a warehouse chosen before): the journal of that row, with the heading of
    // what was picked.
    void journalFromPickedStockRow()
    {
        PG_ENV;
        ScriptedDialogService dlg;
        QStringList boxes, types;
        QString heading;
        bool calendarOnF2 = false;
        dlg.onModal([&](QWidget *w) {
            auto *f = qobject_cast<TChoice_InOutStorageFrm *>(w);
            testsupport::activate(f);
            // F2 in a date box opens its calendar; Escape closes it again.
            f->StartDtp->setFocus();
            QTest::keyClick(f->StartDtp, Qt::Key_F2);
            QCalendarWidget *calendar = f->StartDtp->calendarWidget();
            calendarOnF2 = calendar && calendar->isVisible();
            // The key goes to the calendar and only if it opened. A calendar left open would lie
            // over the dialog and take the clicks that follow.
            if (calendarOnF2)
                QTest::keyClick(calendar, Qt::Key_Escape);
            // Warehouse 02 is chosen on purpose before the picker, so that 01 in the boxes
            // afterwards can come only from the picked stock row.
            dropDownPick(f, f->DBEditEh2, QStringLiteral("成品仓"));
            QTest::mouseClick(f->SpeedButton2, Qt::LeftButton);
            for (QLineEdit *e : std::initializer_list<QLineEdit *>{f->CidEdt, f->DBEditEh1, f->DBEditEh21, f->DBEditEh3,
                                                                   f->DBEditEh2, f->DBEditEh4})
                boxes << e->text();
            QTest::mouseClick(f->ConfirmBtn, Qt::LeftButton);
            f->close();
            return 1;
        });
        dlg.onModal([](QWidget *w) { return pickMaterial(w, QStringLiteral("M2"), QStringLiteral("原料仓")); });
        dlg.onModal([&](QWidget *w) {
            auto *journal = qobject_cast<TStora_InOutStorage_ListRepFrm *>(w);
            testsupport::activate(journal);
            heading = journal->Label1->text();
            types = column(*journal->listQuery(), QStringLiteral("BillType"));
            journal->close();
            return 0;
        });
        OpenRegisteredWindow(QStringLiteral("TChoice_InOutStorageFrm"));
        QCOMPARE(dlg.pending(), 0);
        // In this dialog the third box is the size and the fourth the custom item, which is blank
        // for this stock row. The warehouse pair has changed from 02 to 01.
        QCOMPARE(boxes, (QStringList{"M2", "白卡纸", "1000*1000", "", "01", "原料仓"}));
        QVERIFY(calendarOnF2);
        QCOMPARE(heading, QStringLiteral("日期从2026.03.01到2026.03.31 白卡纸 1000*1000  原料仓 出入流水帐"));
        // M2 has one March movement in 01, the receipt R3, so a single row follows the opening.
        QCOMPARE(types.join(u','), QStringLiteral("上期结存,采购入库"));
    }

    // Opened on the fifteenth of a month the report proposes that month: from its first day (the
    // computer's date, not the login day) to the end of the period.
    void inOutBalanceDefaultPeriod()
    {
        PG_ENV;
        // Set after PG_ENV, whose session has put March 2026 into these globals. The three dates
        // differ, so each box shows which one it was filled from: taking the login day would give
        // a start in April.
        SetClockDate(QDate(2008, 3, 15));
        LoginDate = QDate(2008, 4, 2);
        PeriodEndDate = QDate(2008, 3, 31);
        ScriptedDialogService dlg;
        QDate start, end;
        QString shown;
        dlg.onModal([&](QWidget *w) {
            auto *f = qobject_cast<TChoice_InOutSaveStorageFrm *>(w);
            testsupport::activate(f);
            start = f->StartDtp->date();
            end = f->EndDtp->date();
            // The text is read as well as the date, to check that the box shows year, month and
            // day with dots.
            shown = f->StartDtp->text();
            f->close();
            return 0;
        });
        OpenRegisteredWindow(QStringLiteral("TChoice_InOutSaveStorageFrm"));
        QCOMPARE(start, QDate(2008, 3, 1));
        QCOMPARE(end, QDate(2008, 3, 31));
        QCOMPARE(shown, QStringLiteral("2008.03.01"));
    }

    // The report of the typed period: a material's row with its columns, blank where nothing
    // moved, and the sums over every row; the group from its drop-down narrows it.
    void inOutBalance()
    {
        PG_ENV;
        ScriptedDialogService dlg;
        QStringList cells, ofGroup;
        double openingSum = 0, closingSum = 0;
        dlg.onModal([&](QWidget *w) {
            auto *f = qobject_cast<TChoice_InOutSaveStorageFrm *>(w);
            testsupport::activate(f);
            // The period is typed and not left to the default, so the report follows what stands
            // in the boxes.
            typeDate(f->StartDtp, QStringLiteral("2026.03.01"));
            typeDate(f->EndDtp, QStringLiteral("2026.03.31"));
            // The dialog stays open, so it is confirmed twice: first for all materials, then with
            // the group 纸张. The two report handlers below belong to these clicks in that order.
            QTest::mouseClick(f->ConfirmBtn, Qt::LeftButton);
            dropDownPick(f, f->DBEditEh21, QStringLiteral("纸张"));
            QTest::mouseClick(f->ConfirmBtn, Qt::LeftButton);
            f->close();
            return 1;
        });
        dlg.onModal([&](QWidget *w) {
            auto *list = qobject_cast<TStora_InOutSaveStorage_ListRepFrm *>(w);
            testsupport::activate(list);
            db::Query &rows = *list->listQuery();
            // Field by field and within each field row by row, which is the order of the expected
            // string. Movements are shown without a sign: the issue of -30 reads 30.00 and the
            // purchase return of -10 reads 10.00. M2's receipt counts 1 sheet here although it
            // adds just 0.2 kg to the closing quantity.
            for (const char *f : {"qcsl", "rkdjs", "riwjs", "lldjs", "tldjs", "qmsl"})
                for (int r = 0; r < rows.recordCount(); ++r)
                    cells << cellText(list->DBGridEh1, r, QLatin1String(f));
            openingSum = list->DBGridEh1->footerSum(QStringLiteral("qcsl"));
            closingSum = list->DBGridEh1->footerSum(QStringLiteral("qmsl"));
            list->close();
            return 0;
        });
        dlg.onModal([&](QWidget *w) {
            auto *list = qobject_cast<TStora_InOutSaveStorage_ListRepFrm *>(w);
            testsupport::activate(list);
            ofGroup = column(*list->listQuery(), QStringLiteral("fstrproductid"));
            list->close();
            return 0;
        });
        OpenRegisteredWindow(QStringLiteral("TChoice_InOutSaveStorageFrm"));
        QCOMPARE(dlg.pending(), 0);
        // Per column, M1's cell then M2's.
        QCOMPARE(cells.join(u'|'), QStringLiteral("580.00 kg|2.40 kg|100.00|1.00|10.00||30.00||5.00||643.00 kg|2.60 kg"));
        // M1 opens with 500 + 100 - 20 = 580 over both warehouses, and M2 with 2.4. QCOMPARE
        // allows doubles a small relative difference, so the sum need not match bit for bit.
        QCOMPARE(openingSum, 582.4);
        // M1 closes at 580 + 100 - 10 - 30 + 5 - 2 = 643 and M2 at 2.4 + 0.2 = 2.6. The count's -2
        // is part of the closing quantity although none of the columns read above shows it.
        QCOMPARE(closingSum, 645.6);
        // The fixture puts M1 into group 01 and the other products into 02. M3 is in 02 as well
        // but has neither stock nor movements, and it does not appear.
        QCOMPARE(ofGroup, QStringList{"M2"});
    }

    // The login date decides which movements count. On the 19th M2 stands at its maximum of 12
    // sheets, which is no excess. On the 20th the receipt R3 makes it 13 and it is listed.
    void stockWarnings_data()
    {
        QTest::addColumn<QDate>("login");
        QTest::addColumn<QString>("below");
        QTest::addColumn<QString>("above");
        QTest::newRow("at the maximum") << QDate(2026, 3, 19) << "M1" << "";
        QTest::newRow("over the maximum") << QDate(2026, 3, 20) << "M1" << "M2";
    }
    // The window opens on the shortage page; its second tab lists the excess; the arrow of a code
    // opens the material card on it.
    void stockWarnings()
    {
        QFETCH(QDate, login);
        QFETCH(QString, below);
        QFETCH(QString, above);
        PG_ENV;
        // Replaces the login day the session has just set, before the window is opened and its
        // queries run.
        LoginDate = login;
        ScriptedDialogService dlg;
        QString shortPage, overPage, card;
        int overIndex = -1;
        dlg.onModal([&](QWidget *w) {
            auto *f = qobject_cast<TStora_StorageWarning_ListFrm *>(w);
            testsupport::activate(f);
            // M1 has 543 kg in 01 against a minimum of 600. Its stock in 02 equals the minimum of
            // 100, and M3 has a minimum of 0 with nothing in stock.
            shortPage = column(*f->ShortQry, QStringLiteral("fstrproductid")).join(u',');
            QTest::mouseClick(f->clickImg2, Qt::LeftButton);
            overPage = column(*f->OverQry, QStringLiteral("fstrproductid")).join(u',');
            overIndex = f->PageControl1->currentIndex();
            // Back to the shortage page before its grid is pressed: pressCell clicks only in a
            // view that is visible, and the second page hides this one.
            QTest::mouseClick(f->clickImg1, Qt::LeftButton);
            pressCell(f->DBGridEh2, 0, QStringLiteral("fstrproductid"), 6);
            f->close();
            return 0;
        });
        // The object name is all that is needed to tell which window the arrow opened, so the card
        // is neither cast nor shown.
        dlg.onModal([&](QWidget *w) {
            card = w->objectName();
            return 0;
        });
        OpenRegisteredWindow(QStringLiteral("TStora_StorageWarning_ListFrm"));
        QCOMPARE(shortPage, below);
        QCOMPARE(overPage, above);
        QCOMPARE(overIndex, 1);
        QCOMPARE(card, QStringLiteral("TBaseData_Goods_DocuFrm"));
    }

    // Orders overdue: 899 of 1000 delivered a day ago is, 900 is not, a line closed by hand is not,
    // one due today is not; purchases due today with a line short are, closed or arrived ones not.
    void systemWarnings()
    {
        PG_ENV;
        // These days come from the computer's real date, not from the March 2026 date the session
        // gives the program's clock. The due dates are therefore always one day before, on and one
        // day after the day the test runs.
        const QDateTime yesterday(QDate::currentDate().addDays(-1), QTime(0, 0));
        const QDateTime today(QDate::currentDate(), QTime(0, 0));
        const QDateTime tomorrow(QDate::currentDate().addDays(1), QTime(0, 0));
        struct Order
        {
            const char *no;
            QDateTime due;
            double sent;
        };
        // Every order is for 1000 pieces. Each of the last three misses the list for a different
        // reason: enough delivered, not yet overdue, closed by hand. A single listed order thus
        // checks all these conditions together.
        for (const Order &o : {Order{"YWD202603000899", yesterday, 899}, Order{"YWD202603000900", yesterday, 900},
                               Order{"YWD202603000001", today, 0}, Order{"YWD202603000002", yesterday, 0}}) {
            con.execute(QStringLiteral("insert into OperationMaster (YWD, fbitIsCheck, fdatJhDate, fstrCustomerName, fdblBillMoney) "
                                       "values (:no, 1, :d, '甲印务', 1234.5)"),
                        {{QStringLiteral("no"), QLatin1String(o.no)}, {QStringLiteral("d"), o.due}});
            testsupport::executeOnAuditRoad(con, QStringLiteral("insert into OperationDetail (YWD, fintOrder, fstrPrintQuantity, fdblsendSl) values (:no, 1, 1000, :s)"),
                        {{QStringLiteral("no"), QLatin1String(o.no)}, {QStringLiteral("s"), o.sent}});
        }
        struct Purchase
        {
            const char *no;
            QDateTime due;
            double arrived;
        };
        // Each order is for 10. S1 must be listed; S2 is due later, S3 is closed by hand and S4
        // has arrived in full.
        for (const Purchase &p : {Purchase{"S1", today, 0}, Purchase{"S2", tomorrow, 0}, Purchase{"S3", yesterday, 0},
                                  Purchase{"S4", yesterday, 10}}) {
            con.execute(QStringLiteral("insert into StockOrderMaster (SOD, fbitIsCheck, fdatJHDate) values (:no, 1, :d)"),
                        {{QStringLiteral("no"), QLatin1String(p.no)}, {QStringLiteral("d"), p.due}});
            testsupport::executeOnAuditRoad(con, QStringLiteral("insert into StockOrderDetail (SOD, fintOrder, fdblProductQuantity, fdblArriveQuantity) values (:no, 1, 10, :a)"),
                        {{QStringLiteral("no"), QLatin1String(p.no)}, {QStringLiteral("a"), p.arrived}});
        }
        // A closing names the kind of bill, its number and the line. Without these two rows
        // YWD202603000002 and S3 would be open and past their date, and both would be listed.
        con.execute(QStringLiteral("insert into Base_WqClose (fstrKind, fstrBill, fintLine) values ('YWD', 'YWD202603000002', 1), ('SOD', 'S3', 1)"));
        ScriptedDialogService dlg;
        QString first, orders, orderShown, orderSum, purchases, opened;
        QStringList shortTitles, overTitles;
        dlg.onModal([&](QWidget *w) {
            auto *f = qobject_cast<TSyst_SystemWarning_ListFrm *>(w);
            testsupport::activate(f);
            // Read before any tab is clicked, as it tells which page the window chooses by itself:
            // index 2, the first of the two stock pages.
            first = QString::number(f->PageControl1->currentIndex());
            auto titles = [](const widgets::DataGrid *g) {
                QStringList out;
                for (int c = 0; c < g->columnCount(); ++c)
                    if (g->column(c)->isVisible())
                        out << g->column(c)->title();
                return out;
            };
            shortTitles = titles(f->Grids[2]);
            overTitles = titles(f->Grids[3]);
            QTest::mouseClick(f->Tabs[0], Qt::LeftButton);
            orders = column(*f->Queries[0], QStringLiteral("YWD")).join(u',');
            // The query keeps the full number while the cell shows a shortened one:
            // YWD202603000899 appears as 899.
            orderShown = cellText(f->Grids[0], 0, QStringLiteral("YWD"));
            // The orders' amount is summed in the footer under the grid.
            orderSum = f->Grids[0]->footerVisible()
                           ? f->Grids[0]->footerDisplayText(f->Grids[0]->columnIndex(f->Grids[0]->columnByField(QStringLiteral("fdblBillMoney"))))
                           : QStringLiteral("no footer");
            QTest::mouseClick(f->Tabs[1], Qt::LeftButton);
            purchases = column(*f->Queries[1], QStringLiteral("SOD")).join(u',');
            // PicArr is a column of its own for the arrow, unlike the other windows, where the
            // arrow shares the cell with a value. S1 is the only purchase listed, so it is in row
            // 0.
            pressCell(f->Grids[1], 0, QStringLiteral("PicArr"), 8);
            f->close();
            return 0;
        });
        dlg.onModal([&](QWidget *w) {
            if (auto *doc = qobject_cast<TVazozodarir_OperationDocuFrm *>(w))
                opened = doc->master()->value(QStringLiteral("SOD")).toString();
            return 0;
        });
        OpenRegisteredWindow(QStringLiteral("TSyst_SystemWarning_ListFrm"));
        QCOMPARE(first, QStringLiteral("2"));
        // The stock pages show the material, its size, the stock and the limit: no custom item.
        const QStringList stockTitles{"#", "物料代码", "物料名称", "规格", "库存", "预警数量"};
        QCOMPARE(shortTitles, stockTitles);
        QCOMPARE(overTitles, stockTitles);
        QCOMPARE(orders, QStringLiteral("YWD202603000899"));
        QCOMPARE(orderShown, QStringLiteral("899"));
        // One order is listed, so the sum is its 1234.5, shown with two decimals. The same amount
        // stands on all four orders, and a second one in the list would double it.
        QCOMPARE(orderSum, QStringLiteral("1234.50"));
        QCOMPARE(purchases, QStringLiteral("S1"));
        QCOMPARE(opened.trimmed(), QStringLiteral("S1"));
    }

    // The finished-goods stock: the tree's customer node and the name search narrow the rows,
    // refresh shows them all again; the popup's scrap takes the row into a new scrap line; the
    // arrow of an item code shows the customer's delivery prices of it.
    void productStock()
    {
        PG_ENV;
        OptionList.insert(QStringLiteral("YbszCbm14"), QStringLiteral("-1"));
        OptionList.insert(QStringLiteral("YbszCbm43"), QStringLiteral("手工单号"));
        // OptionList is shared by the whole program. The guard takes both entries out on every way
        // out of the test, including the return a failed comparison makes, so later tests do not
        // see them.
        const auto options = qScopeGuard([] {
            OptionList.remove(QStringLiteral("YbszCbm14"));
            OptionList.remove(QStringLiteral("YbszCbm43"));
        });
        con.execute(QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerName) values ('C1', '甲印务'), ('C2', '乙包装')"));
        // One item for each customer. CP1 has a size and a custom item, so the scrap line can be
        // checked for both; CP2 leaves them empty.
        con.execute(QStringLiteral("insert into CpStockInit (fstrProductID, fstrproductname, fstrproductstyle, fstrProductunit, fstrCustomerid, "
                                   "fstrdefine, Fdblqcsl) values ('CP1', '彩盒', '100*80', '个', 'C1', 'M-7', 100), "
                                   "('CP2', '手提袋', '', '个', 'C2', '', 50)"));
        ScriptedDialogService dlg;
        QString byCustomer, afterRefresh, byName, scrap, prices;
        dlg.onModal([](QWidget *w) {
            auto *f = qobject_cast<TChoice_ProductStorageFrm *>(w);
            testsupport::activate(f);
            QTest::mouseClick(f->ConfirmBtn, Qt::LeftButton);
            f->close();
            return 1;
        });
        dlg.onModal([&](QWidget *w) {
            auto *list = qobject_cast<TStora_ProductStorage_ListRepFrm *>(w);
            testsupport::activate(list);
            // A reference to the list's live query, so each column() call below shows the rows as
            // they stand after the click just made.
            db::Query &rows = *list->listQuery();
            clickChild(list->LeftTrew, 0, QStringLiteral("乙包装"));
            byCustomer = column(rows, QStringLiteral("fstrproductid")).join(u',');
            QTest::mouseClick(list->sbtn_print, Qt::LeftButton);
            afterRefresh = column(rows, QStringLiteral("fstrproductid")).join(u',');
            // The button pops up a menu, and its search item opens the name dialog handled below.
            // The rows are narrowed by the time chooseFromMenu returns.
            QTest::mouseClick(list->SeachBtn, Qt::LeftButton);
            chooseFromMenu(list->fontPop, list->actSearch);
            byName = column(rows, QStringLiteral("fstrproductid")).join(u',');
            // Takes the name search off again and goes to the first record, CP1. The scrap item
            // works on a row of this list, and row 0 is pressed for the prices, so both are
            // expected to find CP1.
            rows.setFiltered(false);
            rows.first();
            rightClick(list->DBGridEh1);
            chooseFromMenu(list->PopupMenu1, list->N1);
            pressCell(list->DBGridEh1, 0, QStringLiteral("fstrproductid"), 6);
            list->close();
            return 0;
        });
        // Nothing is clicked here; the returned value stands for the dialog's answer. What was
        // typed, 手提, is only part of the name 手提袋, so the search has to match within names.
        dlg.onModal([](QWidget *w) {
            auto *f = qobject_cast<TSyst_SelCusFrm *>(w);
            testsupport::activate(f);
            f->NamesEdt->setFocus();
            testsupport::typeKeys(QStringLiteral("手提"));
            return int(QDialog::Accepted);
        });
        dlg.onModal([&](QWidget *w) {
            auto *doc = qobject_cast<TVazozodarir_OperationDocuFrm *>(w);
            // Read from the new bill's current detail line, the one the stock row was copied into.
            db::DataSet &l = *doc->detail();
            QStringList cells;
            for (const char *f : {"fstr1", "fstr2", "fstrProductID", "fstrProductName", "fstrProductStyle", "fstrProductUnit",
                                  "fdblProductQuantity", "fstrMemo", "fstr5"})
                cells << l.value(QLatin1String(f)).toString().trimmed();
            scrap = cells.join(u'/');
            return 0;
        });
        dlg.onModal([&](QWidget *w) {
            auto *f = qobject_cast<TMarket_CustomerPrice_ListRepFrm *>(w);
            prices = f->DBEditEh1->text() + u'/' + f->DBEditEh3->text() + u'/' + (f->CheckBox4->isChecked() ? u'1' : u'0');
            return 0;
        });
        OpenRegisteredWindow(QStringLiteral("TChoice_ProductStorageFrm"));
        QCOMPARE(dlg.pending(), 0);
        QCOMPARE(byCustomer, QStringLiteral("CP2"));
        QCOMPARE(afterRefresh, QStringLiteral("CP1,CP2"));
        QCOMPARE(byName, QStringLiteral("CP2"));
        // The whole stock of 100 becomes the scrap quantity, with 库存调整 as the memo, and the custom
        // item M-7 lands in fstr5.
        QCOMPARE(scrap, QStringLiteral("C1/甲印务/CP1/彩盒/100*80/个/100/库存调整/M-7"));
        // The price window receives the customer and the item of the row and opens with CheckBox4
        // ticked.
        QCOMPARE(prices, QStringLiteral("C1/CP1/1"));
    }

    // The finished-goods stock of one item: "请选择客户" before a customer is picked; the item
    // picker offers the picked customer's items; Backspace in the item code empties its name.
    void productStockPicks()
    {
        PG_ENV;
        // Customers the customer picker offers: of a category, with the customer status.
        con.execute(QStringLiteral("insert into customersort (CustomerSortID, CustomerSortName) values ('01', '包装')"));
        con.execute(QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerName, fstrCustomerParentID, fstr7) values "
                                   "('C1', '甲印务', '01', '客户'), ('C2', '乙包装', '01', '客户')"));
        // CP2 belongs to the other customer and must not be offered once C1 is picked. C1 has two
        // items, so the stock list also shows whether the item condition narrows it further.
        con.execute(QStringLiteral("insert into Base_CpName (fstrCpid, fstrCpName, fstrCustomerid, fstrCpStyle, fstrCpUnit) values "
                                   "('CP1', '彩盒', 'C1', '100*80', '个'), ('CP3', '吊牌', 'C1', '', '个'), "
                                   "('CP2', '手提袋', 'C2', '', '个')"));
        con.execute(QStringLiteral("insert into CpStockInit (fstrProductID, fstrproductname, fstrproductstyle, fstrProductunit, "
                                   "fstrCustomerid, fstrdefine, Fdblqcsl) values ('CP1', '彩盒', '100*80', '个', 'C1', '', 100), "
                                   "('CP3', '吊牌', '', '个', 'C1', '', 20), ('CP2', '手提袋', '', '个', 'C2', '', 50)"));
        ScriptedDialogService dlg;
        QStringList boxes, offered, listed, afterBackspace;
        QString pickerCustomer;
        dlg.onModal([&](QWidget *w) {
            auto *f = qobject_cast<TChoice_ProductStorageFrm *>(w);
            testsupport::activate(f);
            // Pressed once before a customer is chosen. That brings the message and no picker, so
            // the first queued handler is still there for the customer picker of the next click.
            QTest::mouseClick(f->SpeedButton3, Qt::LeftButton);
            QTest::mouseClick(f->SpeedButton2, Qt::LeftButton);
            QTest::mouseClick(f->SpeedButton3, Qt::LeftButton);
            for (QLineEdit *e : std::initializer_list<QLineEdit *>{f->CidEdt, f->DBEditEh1, f->DBEditEh3, f->DBEditEh4})
                boxes << e->text();
            QTest::mouseClick(f->ConfirmBtn, Qt::LeftButton);
            f->DBEditEh3->setFocus();
            // The item code loses its last character, CP1 to CP, and its name must be emptied with
            // it. The customer's pair of boxes has to stay.
            QTest::keyClick(f->DBEditEh3, Qt::Key_End);
            QTest::keyClick(f->DBEditEh3, Qt::Key_Backspace);
            for (QLineEdit *e : std::initializer_list<QLineEdit *>{f->CidEdt, f->DBEditEh1, f->DBEditEh3, f->DBEditEh4})
                afterBackspace << e->text();
            f->close();
            return 1;
        });
        dlg.onModal([](QWidget *w) { return pickRow(w, QStringLiteral("fstrCustomerID"), QStringLiteral("C1")); });
        dlg.onModal([&](QWidget *w) {
            auto *p = qobject_cast<TChoice_Product1Frm *>(w);
            p->show();
            testsupport::activate(p);
            // The customer the dialog handed over is checked besides the rows, so a wrong list can
            // be told from a wrong hand-over.
            pickerCustomer = p->CustomerId;
            offered = column(*p->dataSet(), QStringLiteral("fstrCpid"));
            testsupport::clickCell(p->ItemGrd, rowOf(*p->dataSet(), QStringLiteral("fstrCpid"), QStringLiteral("CP1")),
                                   QStringLiteral("fstrCpname"));
            QTest::mouseClick(p->BtnOk, Qt::LeftButton);
            p->hide();
            return p->result();
        });
        dlg.onModal([&](QWidget *w) {
            auto *list = qobject_cast<TStora_ProductStorage_ListRepFrm *>(w);
            testsupport::activate(list);
            listed = column(*list->listQuery(), QStringLiteral("fstrproductid"));
            list->close();
            return 0;
        });
        OpenRegisteredWindow(QStringLiteral("TChoice_ProductStorageFrm"));
        QCOMPARE(dlg.pending(), 0);
        QCOMPARE(dlg.texts(Kind::Message), QStringList{"请选择客户"});
        QCOMPARE(pickerCustomer, QStringLiteral("C1"));
        // The picker's order is not what is tested here, so the codes are sorted before the
        // comparison.
        offered.sort();
        QCOMPARE(offered, (QStringList{"CP1", "CP3"}));
        QCOMPARE(boxes, (QStringList{"C1", "甲印务", "CP1", "彩盒"}));
        QCOMPARE(listed, QStringList{"CP1"});
        QCOMPARE(afterBackspace, (QStringList{"C1", "甲印务", "CP", ""}));
    }

    // Taken as wildcards, % and _ would both match the memos of all three notes, so one note for
    // each shows that they are searched as plain characters. The empty text lists every note that
    // has a number, without the cash line. Its first row is P1, with the two movements SKD1 and
    // C0001.
    void billsHeld_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<int>("movements");
        QTest::newRow("percent") << "%" << "P1" << 2;
        QTest::newRow("underscore") << "_" << "P2" << 1;
        QTest::newRow("empty") << "" << "P1,P2,P3" << 2;
    }
    // The search lists the notes whose memo holds the typed text; a click on a note lists its
    // movements; refresh runs the search again.
    void billsHeld()
    {
        QFETCH(QString, text);
        QFETCH(QString, notes);
        QFETCH(int, movements);
        PG_ENV;
        // Taken from the registry and driven directly, without a modal handler, so the checks can
        // stand between the steps. A failed one returns from the test at once.
        auto *f = qobject_cast<TStora_Bill_InOut_ListRepFrm *>(EnsureRegisteredWindow(QStringLiteral("TStora_Bill_InOut_ListRepFrm")));
        QVERIFY(f);
        QVERIFY(testsupport::activate(f));
        // The movements are not queried when the window opens; they wait for a note to be clicked.
        QVERIFY(!f->listQuery()->isActive());
        f->SearchEdt->setFocus();
        QTest::keyClicks(f->SearchEdt, text);
        QTest::mouseClick(f->FindBtn, Qt::LeftButton);
        QCOMPARE(column(*f->NoteQry, QStringLiteral("CwNo")).join(u','), notes);
        // The press is verified here because the record count after it would mean nothing without
        // a click. Row 0 is the first note the search found.
        QVERIFY(pressCell(f->DBGridEh2, 0, QStringLiteral("CwNo"), 10));
        QCOMPARE(f->listQuery()->recordCount(), movements);
        // The memo holds both % and _, so the new note matches the search text of all three data
        // rows and must appear whichever of them is running.
        con.execute(QStringLiteral("insert into WasteBook (BillNo, FdatMakeDate, fstrMemo, CwNo) values ('SKD9', '2026-03-09 10:00:00', '新票%_', 'P9')"));
        // No text is typed again: refresh has to reuse what is in the search box and read the
        // table anew to find P9.
        QTest::mouseClick(f->sbtn_print, Qt::LeftButton);
        QVERIFY(column(*f->NoteQry, QStringLiteral("CwNo")).contains(QStringLiteral("P9")));
        f->close();
    }
};

TAVREL_TEST(StockQueryWindowsTest);
#include "StockQueryWindowsTest.moc"
