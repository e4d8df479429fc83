// The drop-down lists a clerk opens under a grid cell or an edit, over every window each program
// registers, on the demo company in both editions (a document on the demo's latest bill, with its
// lines). Every grid cell and every edit with an edit button, and every edit with a side button
// beside it, is opened from the keyboard as a clerk opens it (a click into the cell or the edit,
// then Alt+Down, and F2 for the second opening), and F2 is typed into every edit without a button;
// whatever opens a drop-down list is then typed into as a person types, into the focused widget:
// Down and Return take the next entry (the line or the edit shows it, the list closes, the grid
// behind stays on its line and the focus goes back where the clerk typed), and on a second
// opening Down and Escape close the list and change nothing.
#include "core/LoginContext.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "tests/road/DemoProgram.h"
#include "tests/road/RoadFixture.h"
#include "tests/road/WindowSweep.h"
#include "tests/support/GridTyping.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <memory>

using namespace road;

namespace {

// Drop-down lists the sweep cannot open from a button, by window and list, with why. The test
// checks this list is exact: each list here is one the sweep met unopened, and every list it met
// unopened is here.
const QStringList NotReached = {
    // The partner cards open on a partner chosen in their list; swept empty, their lists refuse to open.
    QStringLiteral("full TBaseData_CustomerCard_DocuFrm/sListBox"), QStringLiteral("full TBaseData_CustomerCard_DocuFrm/sListGrd"),
    QStringLiteral("full TBaseData_CustomerCard_ListRepFrm/sListBox"), QStringLiteral("full TBaseData_CustomerCard_ListRepFrm/sListGrd"),
    QStringLiteral("full TBaseData_SupplierCard_DocuFrm/sListBox"), QStringLiteral("full TBaseData_SupplierCard_DocuFrm/sListGrd"),
    QStringLiteral("full TBaseData_SupplierInformation_ListFrm/sListBox"), QStringLiteral("full TBaseData_SupplierInformation_ListFrm/sListGrd"),
    QStringLiteral("simple TBaseData_CustomerCard_DocuFrm/sListBox"), QStringLiteral("simple TBaseData_CustomerCard_DocuFrm/sListGrd"),
    QStringLiteral("simple TBaseData_CustomerCard_ListRepFrm/sListBox"), QStringLiteral("simple TBaseData_CustomerCard_ListRepFrm/sListGrd"),
    QStringLiteral("simple TBaseData_SupplierCard_DocuFrm/sListBox"), QStringLiteral("simple TBaseData_SupplierCard_DocuFrm/sListGrd"),
    QStringLiteral("simple TBaseData_SupplierInformation_ListFrm/sListBox"),
    QStringLiteral("simple TBaseData_SupplierInformation_ListFrm/sListGrd"),
    // The unit list of a material picker's new-size panel, shown only while a new size is typed.
    QStringLiteral("full TChoice_Product1Frm/UnitGrd"), QStringLiteral("full TChoice_ProductFrm/UnitGrd"),
    QStringLiteral("simple TChoice_Product1Frm/UnitGrd"),
    // Pickers whose grids are empty until the caller's search fills them.
    QStringLiteral("full TChoice_ProductStorageFrm/sListGrd"), QStringLiteral("full TChoice_Technics1Frm/sListGrd"),
    QStringLiteral("full TChoice_Technics2Frm/sListGrd"), QStringLiteral("simple TChoice_ProductStorageFrm/sListGrd"),
    QStringLiteral("simple TChoice_Technics1Frm/sListGrd"), QStringLiteral("simple TChoice_Technics2Frm/sListGrd"),
    QStringLiteral("simple TChoice_SelProductFrm/DBGridEh4"),
    // The purchase line's unit list: the demo's latest bills hold square-metre or gram-weight
    // lines, which take no unit (purchasing.PurchaseTypingTest lineDropDowns types into it); the
    // full edition's receipt the sweep meets holds a line that takes one, so its list opens.
    QStringLiteral("full TPurc_Order_DocuFrm/ListBox"),
    QStringLiteral("full TPurc_ReturnGoods_DocuFrm/ListBox"), QStringLiteral("simple TPurc_InStorage_DocuFrm/ListBox"),
    // The purchase invoice is swept on a new bill (the demo keeps none with lines): its blank
    // line names no material to take a unit.
    QStringLiteral("full TPurc_Invoice_EdtFrm/ListBox"),
    QStringLiteral("simple TPurc_Order_DocuFrm/ListBox"),
    // The requisition's and return's unit list: the simple demo's latest bills begin with a sheet
    // paper counted by its gram weight (stores.RequisitionWindowTest unitListAndEmptyLineJump
    // types into it in both editions).
    QStringLiteral("simple TStora_QuitMater_DocuFrm/ListBox"), QStringLiteral("simple TStora_RecMater_DocuFrm/ListBox"),
    // The outsourcing order shows its pick-up modes in one of its two lists, by edition.
    QStringLiteral("full TManu_OutProcess_DocuFrm/ListGrd"), QStringLiteral("simple TManu_OutProcess_DocuFrm/ListBox"),
    // The edit cards a list window keeps as its child window for 新增 and 修改: their lists are
    // found hidden in the list window. The staff card is swept as a window of its own; the
    // transfer and adjustment cards open from their lists only, and their lists belong to edits
    // with list buttons of their own, which Alt+Down and F2 press in every edit.
    QStringLiteral("full TFinan_Adjust_ReceivableAndDue_ListFrm/KindLst"), QStringLiteral("full TFinan_TransferAccounts_ListFrm/BankGrd"),
    QStringLiteral("full TFinan_TransferAccounts_ListFrm/KindLst"), QStringLiteral("simple TBaseData_Staff_ListRepFrm/sListGrd"),
    // The output report's part, process and detail lists open on a ticket chosen first by its
    // picker; swept without one, they ask for the ticket.
    QStringLiteral("full TManu_QualityReport2_DocuFrm/sListBox"), QStringLiteral("full TManu_QualityReport2_DocuFrm/sListGrd"),
    QStringLiteral("simple TManu_QualityReport2_DocuFrm/sListBox"), QStringLiteral("simple TManu_QualityReport2_DocuFrm/sListGrd"),
    // The ticket's list box serves the prepress and post-press pages of its process panel; the
    // ticket opens on the printing page.
    QStringLiteral("full TManu_Printing_DocuFrm/sListBox"),
    // The delivery note's delivery-mode list box sits on the bill's second page; the simple
    // edition shows the modes in its grid list and never shows the box.
    QStringLiteral("full TMarket_DeliverGoods_DocuFrm/sListBox"), QStringLiteral("simple TMarket_DeliverGoods_DocuFrm/sListBox"),
    // (The simple size card's grid list opens from the cutting and press sizes, shown for a
    // production or sales size only: the demo's first size is a purchased one, and the sweep
    // reaches the list once a click has picked the first kind of size from the card's list.)
};

// Faults the sweep finds that are still open, each to be mended and taken out of this list: the
// test checks it is exact, so a mended one fails it until it goes.
const QStringList KnownFaults = {
};

// A list shown by ShowDropDownList or ShowDropDownGrid carries the child that routes its keys.
bool isDropDown(const QWidget *w)
{
    return w->findChild<QObject *>(QStringLiteral("dropDownKeys"), Qt::FindDirectChildrenOnly) != nullptr;
}

QWidget *shownDropDown(QWidget *window)
{
    for (QWidget *w : window->findChildren<QWidget *>())
        if (w->isVisible() && isDropDown(w))
            return w;
    return nullptr;
}

// The lists a window keeps for its drop-downs: list boxes and grids hidden apart from its layout,
// waiting to be shown under a cell or an edit.
QList<QWidget *> listCandidates(QWidget *window)
{
    QList<QWidget *> out;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!qobject_cast<QListWidget *>(w) && !qobject_cast<widgets::DataGrid *>(w))
            continue;
        QWidget *parent = w->parentWidget();
        if (!parent || !w->isHidden() || (parent->layout() && parent->layout()->indexOf(w) >= 0))
            continue;
        bool inGrid = false;
        for (QWidget *p = parent; p && p != window; p = p->parentWidget())
            inGrid = inGrid || qobject_cast<widgets::DataGrid *>(p);
        if (!inGrid)
            out << w;
    }
    return out;
}

QString listName(const QString &window, const QWidget *list)
{
    return window + u'/' + list->objectName();
}

QStringList rowTexts(db::DataSet *ds)
{
    QStringList out;
    if (!ds || !ds->isActive() || ds->isEmpty() || ds->currentRow() < 0)
        return out;
    for (int i = 0; i < ds->fieldCount(); ++i)
        out << ds->field(i)->asString().trimmed();
    return out;
}

// The entry the list stands on: the list box's line, the grid's row (every field). A line shown
// disabled (one saying there is nothing to choose) is no entry.
QStringList entryTexts(QWidget *list)
{
    if (auto *box = qobject_cast<QListWidget *>(list)) {
        const QListWidgetItem *item = box->currentItem();
        return item && (item->flags() & Qt::ItemIsEnabled) ? QStringList{item->text().trimmed()} : QStringList();
    }
    return rowTexts(static_cast<widgets::DataGrid *>(list)->dataSet());
}

bool onNewEntryRow(QWidget *list)
{
    const QStringList e = entryTexts(list);
    return !e.isEmpty() && e.first() == NewRowMarker;
}

// What a choice may have written: the grid behind's line, or the edit, its record and every edit
// of the window.
struct Behind
{
    widgets::DataGrid *grid = nullptr;
    widgets::DbEditBase *edit = nullptr;
    QWidget *window = nullptr;
    QWidget *origin = nullptr; // where the clerk opened the list: the grid, the edit typed into or beside its button

    QStringList texts() const
    {
        if (grid)
            return rowTexts(grid->dataSet());
        QStringList out;
        if (edit)
            out << rowTexts(edit->dataSet());
        for (QLineEdit *e : window->findChildren<QLineEdit *>())
            if (e->isVisible())
                out << e->text().trimmed();
        return out;
    }
    int row() const { return grid && grid->dataSet() ? grid->dataSet()->currentRow() : -1; }
};

struct Sweep
{
    QStringList faults;
    int opened = 0;   // drop-downs opened and typed into
    int refused = 0;  // a choice the window refused with a message (a closed bill, say)
    int clicked = 0;  // lists whose first entry was clicked
    QSet<QString> shown;      // lists seen open, by window/list
    QSet<QString> candidates; // lists the windows keep
    QSet<QString> windows;    // windows a list was opened in
};

// Opens a list by `trigger`, then types into what it opened; `where` names it. The trigger is
// given the key to open with (Alt+Down the first time, F2 the second), or none to click the
// button: a list the button opens and the key does not is a fault.
using Trigger = std::function<bool(const QKeySequence &)>;

QWidget *openList(QWidget *w, const Trigger &trigger, const QKeySequence &key, const QString &at, Sweep &out)
{
    const bool typed = trigger(key);
    if (QWidget *list = shownDropDown(w))
        return list;
    if (QApplication::activeWindow() != w)
        testsupport::activate(w);
    if (!trigger(QKeySequence()))
        return nullptr;
    QWidget *list = shownDropDown(w);
    if (list)
        out.faults << QStringLiteral("%1 (%2): %3 does not open the list its button opens")
                          .arg(at, list->objectName(), typed ? key.toString() : QStringLiteral("the edit takes no focus and"));
    return list;
}

// Clicks the list's first entry (a list box's first enabled line, the grid's first row) where it
// shows; false when the list has none to click.
bool clickFirstEntry(QWidget *list)
{
    if (auto *box = qobject_cast<QListWidget *>(list)) {
        for (int i = 0; i < box->count(); ++i) {
            QListWidgetItem *item = box->item(i);
            if (!(item->flags() & Qt::ItemIsEnabled) || item->text().trimmed() == NewRowMarker)
                continue;
            box->scrollToItem(item);
            const QRect r = box->visualItemRect(item);
            if (!r.isValid())
                return false;
            QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
            return true;
        }
        return false;
    }
    auto *grid = static_cast<widgets::DataGrid *>(list);
    db::DataSet *rows = grid->dataSet();
    if (!rows || !rows->isActive() || rows->isEmpty())
        return false;
    const int first = grid->firstVisibleColumn();
    for (widgets::GridView *v : {grid->frozenView(), grid->view()}) {
        if (first < 0 || !v || !v->isVisible() || v->isColumnHidden(first))
            continue;
        const QModelIndex idx = v->model()->index(0, first);
        const QRect r = v->visualRect(idx);
        if (!r.isValid() || r.width() <= 0)
            continue;
        if (rowTexts(rows).value(0) == NewRowMarker)
            return false;
        QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        return true;
    }
    return false;
}

void tryTrigger(const QString &window, QWidget *w, const Behind &behind, const QString &where, const Trigger &trigger,
                SweepDialogs &dialogs, Sweep &out)
{
    if (QApplication::activeWindow() != w && !testsupport::activate(w))
        return;
    QWidget *list = openList(w, trigger, QKeySequence(Qt::AltModifier | Qt::Key_Down), window + u' ' + where, out);
    if (!list) {
        if (QApplication::activeWindow() != w)
            testsupport::activate(w);
        return;
    }
    const QString name = listName(window, list);
    out.shown << name;
    out.windows << window;
    ++out.opened;
    const QString at = QStringLiteral("%1 %2 (%3)").arg(window, where, list->objectName());
    if (!w->rect().contains(list->geometry()))
        out.faults << QStringLiteral("%1: the list passes the window's edge").arg(at);
    const int row = behind.row();
    // Where the clerk typed as the list opened (the cell editor, the grid, a document's hidden
    // edit of its read-only cells).
    QPointer<QWidget> from = list->isAncestorOf(QApplication::focusWidget()) ? nullptr : QApplication::focusWidget();

    testsupport::pressKey(Qt::Key_Down);
    if (onNewEntryRow(list))
        testsupport::pressKey(Qt::Key_Up);
    const QStringList entry = entryTexts(list);
    const qsizetype messages = dialogs.shown.size();
    if (behind.row() != row)
        out.faults << QStringLiteral("%1: Down moved the grid behind").arg(at);
    testsupport::pressKey(Qt::Key_Return);
    QApplication::processEvents();
    if (list->isVisible())
        out.faults << QStringLiteral("%1: Return leaves the list open").arg(at);
    if (behind.grid && behind.row() != row)
        out.faults << QStringLiteral("%1: Return moved the grid behind from line %2 to %3").arg(at).arg(row + 1).arg(behind.row() + 1);
    const bool refused = dialogs.shown.size() > messages;
    if (refused)
        ++out.refused;
    bool taken = false;
    const QStringList now = behind.texts();
    for (const QString &e : entry)
        taken = taken || (!e.isEmpty() && e != NewRowMarker && now.contains(e));
    if (!refused && !entry.isEmpty() && !onNewEntryRow(list) && !taken)
        out.faults << QStringLiteral("%1: Return on \"%2\" took nothing").arg(at, entry.join(u'|'));
    if (behind.grid && QApplication::activeWindow() == w) {
        QWidget *f = QApplication::focusWidget();
        if (!f || !(f == behind.grid || behind.grid->isAncestorOf(f) || (from && f == from)))
            out.faults << QStringLiteral("%1: after Return the focus is in %2").arg(at, testsupport::focusName());
    }

    // A second opening, closed with Escape, changes nothing.
    if (QApplication::activeWindow() != w && !testsupport::activate(w))
        return;
    if (behind.grid && behind.grid->isEditorOpen())
        testsupport::pressKey(Qt::Key_Escape);
    const QStringList before = behind.texts();
    const int rowBefore = behind.row();
    if (!openList(w, trigger, QKeySequence(Qt::Key_F2), window + u' ' + where, out) || !list->isVisible()) {
        if (!refused)
            out.faults << QStringLiteral("%1: the list does not open a second time").arg(at);
        return;
    }
    testsupport::pressKey(Qt::Key_Down);
    testsupport::pressKey(Qt::Key_Escape);
    QApplication::processEvents();
    if (list->isVisible())
        out.faults << QStringLiteral("%1: Escape leaves the list open").arg(at);
    if (behind.texts() != before || behind.row() != rowBefore)
        out.faults << QStringLiteral("%1: Escape changed the line or the edit").arg(at);
    if (behind.grid && behind.grid->isEditorOpen())
        testsupport::pressKey(Qt::Key_Escape);

    // A third opening, its first entry clicked as a person picks with the mouse: the list
    // closes (or the window says why it takes nothing), and the clerk is back where he typed,
    // the line's cell or the edit, not moved on to the window's next control.
    // (Not from a box of no width, the edit a document keeps for its read-only cells: no clerk
    // clicks into it, and the list it opens is another box's.)
    if (behind.origin && behind.origin->width() <= 1)
        return;
    if (QApplication::activeWindow() != w && !testsupport::activate(w))
        return;
    if (!openList(w, trigger, QKeySequence(Qt::Key_F2), window + u' ' + where, out) || !list->isVisible())
        return;
    QPointer<QWidget> typedIn = list->isAncestorOf(QApplication::focusWidget()) ? nullptr : QApplication::focusWidget();
    const qsizetype saidBefore = dialogs.shown.size();
    if (!clickFirstEntry(list)) {
        list->hide();
        return;
    }
    ++out.clicked;
    QApplication::processEvents();
    const bool saidWhy = dialogs.shown.size() > saidBefore;
    if (list->isVisible() && !saidWhy)
        out.faults << QStringLiteral("%1: a click on an entry leaves the list open").arg(at);
    if (!list->isVisible() && QApplication::activeWindow() == w) {
        QWidget *f = QApplication::focusWidget();
        const auto inside = [f](QWidget *w) { return w && (f == w || w->isAncestorOf(f)); };
        const bool back = f && (inside(behind.grid) || inside(typedIn) || inside(behind.edit) || inside(behind.origin));
        if (!back && !saidWhy)
            out.faults << QStringLiteral("%1: after a click on an entry the focus is in %2").arg(at, testsupport::focusName());
    }
    if (list->isVisible())
        list->hide();
    if (behind.grid && behind.grid->isEditorOpen())
        testsupport::pressKey(Qt::Key_Escape);
}

// The edit a side button belongs to: a tool button outside the tool bars, right beside a line
// edit; null for any other button.
QLineEdit *besideAnEdit(QToolButton *b)
{
    QWidget *parent = b->parentWidget();
    if (!parent)
        return nullptr;
    for (QWidget *p = parent; p; p = p->parentWidget())
        if (qobject_cast<QToolBar *>(p) || qobject_cast<widgets::DataGrid *>(p) || qobject_cast<QLineEdit *>(p))
            return nullptr;
    for (QLineEdit *e : parent->findChildren<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly)) {
        const QRect r = e->geometry();
        if (e->isVisible() && std::abs(b->x() - (r.x() + r.width())) <= 6 && b->y() < r.bottom() && b->geometry().bottom() > r.y())
            return e;
    }
    return nullptr;
}

// Clicks into `edit` as a person does and types `key` there.
bool typeOpenKey(QLineEdit *edit, const QKeySequence &key)
{
    if (!edit || !edit->isVisible() || !edit->isEnabled())
        return false;
    QTest::mouseClick(edit, Qt::LeftButton);
    if (QApplication::focusWidget() != edit)
        return false;
    QTest::keySequence(edit, key);
    QApplication::processEvents();
    return true;
}

void sweepWindow(const QString &name, QWidget *w, SweepDialogs &dialogs, Sweep &out)
{
    const QList<QWidget *> lists = listCandidates(w);
    for (QWidget *l : lists)
        out.candidates << listName(name, l);
    if (lists.isEmpty())
        return;
    // The grid columns with an edit button, on the first line.
    for (widgets::DataGrid *g : w->findChildren<widgets::DataGrid *>()) {
        if (lists.contains(g) || !g->isVisible() || !g->dataSet() || !g->dataSet()->isActive() || g->model()->rowCount() == 0)
            continue;
        for (int c = 0; c < g->columnCount(); ++c) {
            widgets::GridColumn *col = g->column(c);
            if (!col->isVisible() || col->editButtons().isEmpty())
                continue;
            const QString field = col->fieldName();
            auto trigger = [g, field, col](const QKeySequence &key) {
                if (!testsupport::clickCell(g, 0, field))
                    return false;
                if (key.isEmpty() && g->editor())
                    for (QToolButton *b : g->editor()->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly))
                        if (b->isVisible()) {
                            QTest::mouseClick(b, Qt::LeftButton);
                            QApplication::processEvents();
                            return true;
                        }
                // A column whose only buttons are hidden opens by their own shortcut.
                bool shown = false;
                for (const widgets::EditButton &b : col->editButtons())
                    shown = shown || b.visible;
                const QKeySequence typed = shown && !key.isEmpty() ? key : col->editButtons().first().shortcut;
                if (typed.isEmpty())
                    return false;
                QTest::keySequence(QApplication::focusWidget(), typed);
                QApplication::processEvents();
                return true;
            };
            tryTrigger(name, w, Behind{g, nullptr, w, g}, g->objectName() + u' ' + col->lowerTitle(), trigger, dialogs, out);
            if (g->isEditorOpen())
                testsupport::pressKey(Qt::Key_Escape);
        }
    }
    // The edits with an edit button.
    for (widgets::DbEditBase *e : w->findChildren<widgets::DbEditBase *>()) {
        if (!e->isVisible() || !e->isEnabled() || e->editButtons().isEmpty())
            continue;
        bool inGrid = false;
        for (QWidget *p = e->parentWidget(); p && p != w; p = p->parentWidget())
            inGrid = inGrid || qobject_cast<widgets::DataGrid *>(p);
        if (inGrid)
            continue;
        QPointer<widgets::DbEditBase> edit(e);
        auto trigger = [edit](const QKeySequence &key) {
            return key.isEmpty() ? edit && edit->isVisible() && clickEditButton(edit) : typeOpenKey(edit, key);
        };
        tryTrigger(name, w, Behind{nullptr, e, w, e}, e->objectName(), trigger, dialogs, out);
    }
    // F2 in every other edit, the key a clerk opens an edit's list with where it has no button.
    for (QLineEdit *e : w->findChildren<QLineEdit *>()) {
        auto *withButtons = qobject_cast<widgets::DbEditBase *>(e);
        if (!e->isVisible() || !e->isEnabled() || !(e->focusPolicy() & Qt::ClickFocus)
            || (withButtons && !withButtons->editButtons().isEmpty()))
            continue;
        bool inside = false;
        for (QWidget *p = e->parentWidget(); p && p != w; p = p->parentWidget())
            inside = inside || qobject_cast<widgets::DataGrid *>(p) || qobject_cast<QListWidget *>(p);
        if (inside)
            continue;
        QPointer<QLineEdit> edit(e);
        auto trigger = [edit](const QKeySequence &key) {
            if (key.isEmpty() || !edit || !edit->isVisible() || !edit->isEnabled())
                return false;
            QTest::mouseClick(edit, Qt::LeftButton);
            testsupport::pressKey(Qt::Key_F2);
            QApplication::processEvents();
            return true;
        };
        tryTrigger(name, w, Behind{nullptr, withButtons, w, e}, e->objectName() + QStringLiteral(" F2"), trigger, dialogs, out);
    }
    // The edits with a side button beside them.
    for (QToolButton *b : w->findChildren<QToolButton *>()) {
        QLineEdit *beside = b->isVisible() && b->isEnabled() ? besideAnEdit(b) : nullptr;
        if (!beside)
            continue;
        QPointer<QLineEdit> edit(beside);
        QPointer<QToolButton> button(b);
        auto trigger = [edit, button](const QKeySequence &key) {
            if (!key.isEmpty())
                return typeOpenKey(edit, key);
            if (!button || !button->isVisible() || !button->isEnabled())
                return false;
            QTest::mouseClick(button, Qt::LeftButton);
            QApplication::processEvents();
            return true;
        };
        tryTrigger(name, w, Behind{nullptr, nullptr, w, beside}, b->objectName(), trigger, dialogs, out);
    }
}

} // namespace

class DropDownSweepTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<DemoProgram> m_program;

private slots:
    void cleanupTestCase() { m_program.reset(); }

    void everyDropDownTakesItsKeys_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::newRow("full") << int(db::Dialect::PostgreSQL);
        QTest::newRow("simple") << int(db::Dialect::SQLite);
    }
    void everyDropDownTakesItsKeys()
    {
        QFETCH(int, dialect);
        if (db::Dialect(dialect) == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        m_program.reset();
        m_program = std::make_unique<DemoProgram>(db::Dialect(dialect), true);
        QVERIFY2(m_program->error.isEmpty(), qPrintable(m_program->error));
        SweepDialogs dialogs;
        // A picker a side button shows modally by itself is closed as it comes.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        closer.start(50);
        Sweep sweep;
        Reach reach;
        static const QString kPanel = QStringLiteral("a navigation panel of the main window");
        // A dialog of another window (a grid's column settings) that closes itself opened alone.
        static const QString kClosesItself = QStringLiteral("closes itself when opened on its own");
        for (const QString &name : RegisteredWindows()) {
            const WindowKind kind = RegisteredWindowKind(name);
            if (kind == WindowKind::Panel) {
                reach.left(name, kPanel);
                continue;
            }
            QPointer<QWidget> w;
            TVazozodarir_OperationDocuFrm *doc = kind == WindowKind::Document ? RegisteredDocumentWindow(name) : nullptr;
            if (doc) {
                w = doc;
                // A stored bill with lines, else a new bill (made in the window in front).
                if (!openStoredBill(*doc) && !(testsupport::activate(doc) && newBill(*doc))) {
                    reach.left(name, QStringLiteral("opens neither a stored nor a new bill"));
                    doc->close();
                    continue;
                }
            } else {
                w = EnsureRegisteredWindow(name);
            }
            if (!w || !testsupport::activate(w)) {
                QApplication::processEvents();
                reach.left(name, w && !w->isVisible() ? kClosesItself : QStringLiteral("does not come to the front"));
                continue;
            }
            reach.reached(name);
            sweepWindow(name, w, dialogs, sweep);
            if (doc && doc->master()->isEditing())
                doc->master()->cancel();
            if (w)
                w->close();
            QApplication::processEvents();
        }
        const QString edition = QLatin1String(dialect == int(db::Dialect::SQLite) ? "simple" : "full");
        QStringList windows(sweep.windows.cbegin(), sweep.windows.cend());
        windows.sort();
        qInfo("%s: %d drop-downs opened in %d windows (%d choices refused, %d picked with a click): %s", qPrintable(edition), sweep.opened,
              int(windows.size()), sweep.refused, sweep.clicked, qPrintable(windows.join(QStringLiteral(", "))));
        QVERIFY(sweep.opened > 0);
        QStringList unreached;
        qInfo("%s", qPrintable(reach.report(edition + QStringLiteral(" drop-downs"), {kPanel, kClosesItself}, unreached)));
        QVERIFY2(unreached.isEmpty(), qPrintable(unreached.join(u'\n')));
        QStringList faults;
        for (const QString &f : std::as_const(sweep.faults))
            faults << edition + u' ' + f;
        faults.sort();
        QStringList known;
        for (const QString &f : KnownFaults)
            if (f.startsWith(edition + u' '))
                known << f;
        known.sort();
        QStringList unopened;
        for (const QString &c : std::as_const(sweep.candidates))
            if (!sweep.shown.contains(c))
                unopened << edition + u' ' + c;
        unopened.sort();
        QStringList named;
        for (const QString &n : NotReached)
            if (n.startsWith(edition + u' '))
                named << n;
        named.sort();
        if (faults != known)
            qInfo("faults found:\n%s", qPrintable(faults.join(u'\n')));
        if (unopened != named)
            qInfo("lists not opened:\n%s", qPrintable(unopened.join(u'\n')));
        QCOMPARE(faults, known);
        QCOMPARE(unopened, named);
    }
};

TAVREL_TEST(DropDownSweepTest);
#include "DropDownSweepTest.moc"
