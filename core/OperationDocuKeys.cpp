// The document base's handling of the first key typed into a saved, still-open bill, for every
// document window's line grid.
#include "core/OperationDocuFrm.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/EditButtonKeys.h"
#include "platform/widgets/GridColumn.h"
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

using db::DataSet;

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
    DBGridEh1->openEditor();
    if (QLineEdit *editor = DBGridEh1->editor()) {
        editor->setFocus();
        QKeyEvent again(e->type(), e->key(), e->modifiers(), e->text(), e->isAutoRepeat(), e->count());
        QCoreApplication::sendEvent(editor, &again);
    }
    return true;
}

