// The document base's keys: where the clerk types first as the window opens, and the first key
// typed into a saved, still-open bill, for every document window's line grid.
#include "platform/widgets/UiErrors.h"
#include "core/OperationDocuFrm.h"
#include "core/OpeningFocus.h"
#include "core/DialogService.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/EditButtonKeys.h"
#include "platform/widgets/GridColumn.h"
#include <QCoreApplication>
#include <QKeyEvent>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>

using db::DataSet;

namespace {
// Opens the grid's editor on its current cell and types the key into it, as the clerk's key would
// have gone there; false when the cell opens no editor.
bool typeIntoOpenedEditor(widgets::DataGrid *grid, const QKeyEvent *e)
{
    grid->openEditor();
    QLineEdit *editor = grid->editor();
    if (!editor)
        return false;
    editor->setFocus();
    QKeyEvent again(e->type(), e->key(), e->modifiers(), e->text(), e->isAutoRepeat(), e->count());
    QCoreApplication::sendEvent(editor, &again);
    return true;
}
} // namespace

void TVazozodarir_OperationDocuFrm::installFirstKeyFilter()
{
    // The base filter runs ahead of the window's own (a purchase line's digit check, for one),
    // which then sees the key again in the reopened cell.
    DBGridEh1->setBaseKeyFilter([this](int, QKeyEvent *e) { return firstKeyOpensBill(e); });
}

// A saved open bill browses until it is changed, and putting it into edit state reloads its
// lines from the stored ones: a keystroke the grid had already written into a line would be
// dropped with its editor, and a list the key had opened on the cell would close. So the first
// typing key, or the first key opening the cell's list (Alt+Down, F2), puts the bill into edit
// state, finds the line again, reopens the cell and types the key there.
bool TVazozodarir_OperationDocuFrm::firstKeyOpensBill(QKeyEvent *e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const bool typing = mods == Qt::NoModifier
                        && ((!e->text().isEmpty() && e->text().at(0).isPrint()) || e->key() == Qt::Key_Backspace
                            || e->key() == Qt::Key_Delete);
    DataSet *m = master();
    DataSet *d = detail();
    if (typing && !e->text().isEmpty() && e->text().at(0).isPrint() && firstKeyStartsLine(e))
        return true;
    const int column = DBGridEh1->currentColumn();
    const widgets::GridColumn *c = column < 0 ? nullptr : DBGridEh1->column(column);
    const bool opens = c && !typing
                       && (widgets::keyOpenedButton(c->editButtons(), e->keyCombination()) >= 0
                           || (e->keyCombination() == QKeyCombination(Qt::AltModifier, Qt::Key_Down) && c->hasDropDown()));
    if (!(typing || opens) || DBGridEh1->isReadOnly() || !m || !m->isActive() || m->isEmpty()
        || m->state() != DataSet::State::Browse || !isOpenBill() || !d || !d->isActive() || d->isEmpty()
        || !(typing ? DBGridEh1->model()->isCellEditable(column) : DBGridEh1->model()->opensEditor(column)))
        return false;
    const QVariant order = d->value(QStringLiteral("fintOrder"));
    m->edit();
    d->locate(QStringLiteral("fintOrder"), order);
    DBGridEh1->syncCurrentRow();
    DBGridEh1->setCurrentColumn(column);
    if (typeIntoOpenedEditor(DBGridEh1, e))
        return true;
    // The window opened no editor on the cell as the bill went into edit state (it sets its cells
    // as it reloads the lines): the grid takes the key on its own way now that the bill is open
    // for change, rather than it being lost.
    return false;
}

// The lines of a bill open for change may be empty (a stored bill whose lines were taken out, or
// one saved without any): the grid has no cell for a key, which would be lost. A character typed
// there starts the first line, as the blank line of a new bill takes it, in the line's first cell
// that takes typing (the bill put into edit state first when it browses).
bool TVazozodarir_OperationDocuFrm::firstKeyStartsLine(QKeyEvent *e)
{
    DataSet *m = master();
    DataSet *d = detail();
    if (DBGridEh1->isReadOnly() || !DBGridEh1->isEnabled() || !m || !m->isActive() || !d || !d->isActive() || !d->isEmpty())
        return false;
    if (m->state() != DataSet::State::Insert && !isOpenBill())
        return false;
    if (m->state() == DataSet::State::Browse && !m->edit())
        return false;
    if (!d->isEmpty() || !d->append())
        return false;
    DBGridEh1->syncCurrentRow();
    const widgets::DataGridModel *model = DBGridEh1->model();
    auto cell = [this, model](int c, bool typed) {
        const widgets::GridColumn *col = DBGridEh1->column(c);
        return col && col->isVisible() && col->kind() == widgets::ColumnKind::Data && !col->checkBoxes() && model->isCellEditable(c)
               && (!typed || col->canInput());
    };
    int column = -1;
    for (const bool typed : {true, false}) {
        for (int c = 0; c < DBGridEh1->columnCount() && column < 0; ++c)
            if (cell(c, typed))
                column = c;
    }
    if (column < 0)
        return false;
    DBGridEh1->setCurrentColumn(column);
    if (!DBGridEh1->column(column)->canInput())
        return false; // the grid says how the cell is filled
    return typeIntoOpenedEditor(DBGridEh1, e);
}

namespace {
// A box a clerk types into: shown on the page in front, enabled, not read-only, reached by Tab.
bool typeableBox(QWidget *w, const QWidget *window)
{
    if (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(window) || w->window() != window)
        return false;
    // The line edit inside a combo or a date box is typed through its owner.
    if (qobject_cast<QComboBox *>(w->parentWidget()) || qobject_cast<QAbstractSpinBox *>(w->parentWidget()))
        return false;
    for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<widgets::DataGrid *>(p) || qobject_cast<QAbstractItemView *>(p))
            return false;
    // A box filled only from its list or picker drops what is typed into it.
    if (auto *d = qobject_cast<widgets::DbEditBase *>(w); d && !d->canInput())
        return false;
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return !e->isReadOnly() && e->width() > 0;
    if (auto *b = qobject_cast<QAbstractSpinBox *>(w))
        return !b->isReadOnly();
    // A list that takes no typing is chosen from, not typed into.
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->isEditable();
    return false;
}

// The first box a clerk meets going through the header with Tab: above the lines when the
// header stands there, else the first anywhere on the page in front.
QWidget *FirstHeaderBox(const TVazozodarir_OperationDocuFrm &doc)
{
    const widgets::DataGrid *grid = doc.DBGridEh1;
    const bool gridShown = grid->isVisibleTo(&doc);
    const int gridTop = grid->mapTo(&doc, QPoint(0, 0)).y();
    QWidget *first = nullptr;
    for (QWidget *w = doc.nextInFocusChain(); w && w != &doc; w = w->nextInFocusChain()) {
        if (!typeableBox(w, &doc))
            continue;
        if (!gridShown || w->mapTo(&doc, QPoint(0, w->height())).y() <= gridTop)
            return w;
        if (!first)
            first = w;
    }
    return first;
}
} // namespace

void PlaceOpeningFocus(TVazozodarir_OperationDocuFrm &doc)
{
    widgets::DataGrid *grid = doc.DBGridEh1;
    const DataSet *m = doc.master();
    const bool newBill = m && m->state() == DataSet::State::Insert;
    // A window shown on no bill yet (its bill comes after it shows) has nothing to type into:
    // the window holds the focus until the bill does.
    if (!newBill && (!m || !m->isActive() || m->isEmpty())) {
        doc.setFocus(Qt::OtherFocusReason);
        return;
    }
    // Lines shown to type into: a stored bill without any offers the grid no cell.
    const bool gridTakesKeys = grid->isVisibleTo(&doc) && grid->isEnabled() && grid->model()->rowCount() > 0;
    QWidget *box = newBill || !gridTakesKeys ? FirstHeaderBox(doc) : nullptr;
    if (box) {
        box->setFocus(Qt::OtherFocusReason);
        if (auto *e = qobject_cast<QLineEdit *>(box))
            e->selectAll();
        return;
    }
    if (!gridTakesKeys) {
        // Nothing on the bill takes typing (a bill locked whole): the window answers the keys.
        doc.setFocus(Qt::OtherFocusReason);
        return;
    }
    // On the first cell that takes typing when the lines take any: not the line number's or a
    // tick box.
    auto typedInto = [grid](int c) {
        const widgets::GridColumn *col = grid->column(c);
        return col && col->isVisible() && col->kind() == widgets::ColumnKind::Data && !col->checkBoxes() && col->canInput()
               && grid->model()->isCellEditable(c);
    };
    const int current = grid->currentColumn();
    if (!(current >= 0 && typedInto(current))) {
        for (int c = 0; c < grid->columnCount(); ++c) {
            if (typedInto(c)) {
                grid->setCurrentColumn(c);
                break;
            }
        }
    }
    grid->setFocus(Qt::OtherFocusReason);
}

void TVazozodarir_OperationDocuFrm::wireLinesPutBack()
{
    // Every line grid of the window, its own ones included, has its totals worked out again
    // after an Escape puts a typed line back (a bill not open for change took no figure).
    for (widgets::DataGrid *g : findChildren<widgets::DataGrid *>())
        connect(g, &widgets::DataGrid::linePutBack, this, [this, g](int) {
            if (master()->isActive() && master()->isEditing())
                widgets::guarded([&] { onLinePutBack(*g); });
        });
}
