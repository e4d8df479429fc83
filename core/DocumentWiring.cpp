/*
 * Connects document windows to their pickers, lists and typed party codes through signals, an
 * event filter and data set events. The largest part handles codes typed by hand: a helper object
 * for the box or cell keeps the code held before and a typed mark, and the new code is judged when
 * the clerk leaves or the line is posted. The helper belongs to the box or grid it serves, and a
 * TypedCode supplies the check and the action.
 */
#include "core/DocumentWiring.h"
#include "core/CommonSql.h"
#include "core/CustomerFilter.h"
#include "core/DialogService.h"
#include "core/GridHelpers.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "platform/data/Field.h"
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <memory>

namespace docform {

// The list number is read from the grid's listNo property at the click, so whoever shows a list
// sets it first; without it apply gets 0.
widgets::DataGrid *MakeDropDownGrid(QWidget *window, const char *name, std::function<void(int listNo)> apply)
{
    auto *grid = new widgets::DataGrid(window);
    grid->setObjectName(QLatin1String(name));
    PrepareDropDownGrid(grid);
    grid->hide();
    QObject::connect(grid, &widgets::DataGrid::cellPressed, window,
                     [grid, apply](int, int, const QPoint &) { apply(grid->property("listNo").toInt()); });
    return grid;
}

// Watches the whole application's focus. A move between two children of area is not an entry, but
// focus coming from no widget at all (old is null) is one. The connection ends with context, so
// area must live at least as long.
void OnFocusEntering(QWidget *area, QObject *context, std::function<void()> entered)
{
    QObject::connect(qApp, &QApplication::focusChanged, context, [area, entered](QWidget *old, QWidget *now) {
        auto inside = [area](QWidget *w) { return w && (w == area || area->isAncestorOf(w)); };
        if (inside(now) && !inside(old))
            entered();
    });
}

db::DataSet &EditableCurrentLine(db::DataSet &d)
{
    if (d.isEmpty())
        d.append();
    // Tested after the append, so edit() is called only when the line is not already being edited.
    if (!d.isEditing())
        d.edit();
    return d;
}

QString AcceptedPick(QWidget *picker, const std::function<const db::DataSet *()> &selection, const char *field)
{
    if (DialogService::current().execModal(picker) != QDialog::Accepted)
        return {};
    // Asked for only after the modal run, when the choice is final. No set, a closed one and an
    // empty one give the same empty text as a cancel.
    const db::DataSet *rows = selection();
    if (!rows || !rows->isActive() || rows->isEmpty())
        return {};
    return rows->value(QLatin1String(field)).toString().trimmed();
}

void InsertIfAsked(QObject *window, db::DataSet *master)
{
    if (!window->property("openInInsertState").toBool())
        return;
    // Cleared before the append, so handlers that run during it find no request left; the request
    // is used up even when the master is closed.
    window->setProperty("openInInsertState", false);
    if (master && master->isActive())
        master->append();
}

// A fill that leaves the box empty runs again the next time the page is shown.
void FillWhenPageShown(QTabWidget *tabs, int page, QLineEdit *box, std::function<void()> fill)
{
    QObject::connect(tabs, &QTabWidget::currentChanged, box, [page, box, fill](int shown) {
        if (shown == page && box->text().isEmpty())
            fill();
    });
}

namespace {
constexpr char kCustomerWho[] = "客户";

// The code a box showed as it took the focus: the party the bill names while the clerk types.
class HeldCodeFilter : public QObject
{
public:
    HeldCodeFilter(widgets::DbEdit *box) : QObject(box), m_box(box) {}
    QString held;
    bool typed = false;

    QString current() const
    {
        const db::DataSet *ds = m_box->dataSet();
        return ds && ds->isActive() && !ds->isEmpty() ? ds->value(m_box->dataField()).toString().trimmed() : QString();
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        // While a typed code is still waiting, focus coming back must not renew held, since the
        // field may already contain the typed text.
        if (e->type() == QEvent::FocusIn && !typed)
            held = current();
        return false;
    }

private:
    widgets::DbEdit *m_box;
};

bool codeIn(const char *table, const char *keyField, const QString &code)
{
    return RecordExists(QLatin1String(table), QLatin1String(keyField), code);
}
} // namespace

void TakeTypedCode(widgets::DbEdit *box, TypedCode how)
{
    box->setCanInput(true);
    // Marks the box as a road that chooses a party, so a sweep finds every one of them.
    box->setProperty("typedCodeRoad", true);
    // ... and the kind of party it takes, where the kind is fixed.
    if (!how.kind.isEmpty())
        box->setProperty("typedCodeWho", how.kind);
    auto *filter = new HeldCodeFilter(box);
    box->installEventFilter(filter);
    QObject::connect(box, &QLineEdit::textEdited, filter, [filter] { filter->typed = true; });
    QObject::connect(box, &QLineEdit::editingFinished, filter, [box, filter, how] {
        if (!filter->typed)
            return;
        // Cleared first: the signal can come again, for Return and then for the loss of focus, and
        // the second run must do nothing.
        filter->typed = false;
        const QString code = box->text().trimmed();
        db::DataSet *ds = box->dataSet();
        if (!ds || !ds->isActive() || ds->isEmpty() || !ds->isEditing()) {
            box->reload();
            return;
        }
        const QString held = filter->held;
        // The old party goes back before the check. With A1 held and B2 typed, the field returns
        // to A1 and take("B2") starts from a bill that still names A1; an emptied box or an
        // unknown code also ends at A1.
        ds->setValue(box->dataField(), held.isEmpty() ? QVariant() : QVariant(held));
        bool again = false;
        if (!code.isEmpty() && code != held) {
            const QString who = how.who();
            // A customer the user may not see is not offered by the picker: typed, it is as
            // unknown as one that does not exist.
            const bool hidden = who == QString::fromUtf8(kCustomerWho) && !CustomerVisible(code);
            if (hidden || !how.known(code)) {
                ShowMsg(who + QStringLiteral("不存在,请重新选择") + who);
                again = true;
            } else {
                again = !how.take(code);
            }
        }
        // Read back from the field, because take may have stored a new party; the next typed code
        // falls back to that one.
        filter->held = filter->current();
        box->reload();
        // Back in the box for the correction, once the move the key asked for is done.
        if (again)
            QTimer::singleShot(0, box, [box = QPointer<widgets::DbEdit>(box)] {
                if (box && box->isVisible() && box->isEnabled()) {
                    box->setFocus(Qt::OtherFocusReason);
                    box->selectAll();
                }
            });
    });
}

namespace {
// What a code cell held before the clerk typed over it, and whether he did.
class HeldCellCode : public QObject
{
public:
    HeldCellCode(widgets::DataGrid *grid, db::DataSet *lines, const QString &field, TypedCode how)
        : QObject(grid), m_grid(grid), m_lines(lines), m_field(field), m_how(std::move(how))
    {
    }

    bool inCell(int column) const
    {
        const widgets::GridColumn *c = m_grid->column(column);
        return c && c->fieldName().compare(m_field, Qt::CaseInsensitive) == 0;
    }

    void remember()
    {
        m_held = m_lines->isActive() && !m_lines->isEmpty() ? m_lines->value(m_field).toString().trimmed() : QString();
    }

    // Runs on a change of column and again before the post; the typed mark lets only the first of
    // them act.
    void left()
    {
        if (!typed)
            return;
        typed = false;
        db::DataSet &d = *m_lines;
        if (!d.isActive() || d.isEmpty() || !d.isEditing())
            return;
        const QString code = d.value(m_field).toString().trimmed();
        if (code == m_held)
            return;
        // Emptied: the line has no code.
        if (code.isEmpty()) {
            // The empty code becomes the one to fall back to, so a later unknown code leaves the
            // cell empty again.
            remember();
            return;
        }
        if (!m_how.known(code)) {
            d.setValue(m_field, m_held);
            const QString who = m_how.who();
            ShowMsg(who + QStringLiteral("不存在,请重新选择") + who);
            QApplication::beep();
            return;
        }
        // Unlike the box above, the cell keeps the new code while take runs, and take's answer is
        // not used here.
        remember();
        m_how.take(code);
    }

    bool typed = false;

private:
    widgets::DataGrid *m_grid;
    db::DataSet *m_lines;
    QString m_field;
    TypedCode m_how;
    QString m_held;
};
} // namespace

void TakeTypedCellCode(widgets::DataGrid *grid, db::DataSet *lines, const QString &field, TypedCode how)
{
    auto *cell = new HeldCellCode(grid, lines, field, std::move(how));
    // A key typed into the cell marks it typed before the grid writes it into the line.
    QObject::connect(grid, &widgets::DataGrid::keyPressed, cell, [grid, cell](QKeyEvent *e) {
        // Tab, Return and the arrow keys carry no printable text, so moving through the cell does
        // not count as typing.
        const bool typing = (!e->text().isEmpty() && e->text().at(0).isPrint()) || e->key() == Qt::Key_Backspace
                            || e->key() == Qt::Key_Delete;
        if (typing && cell->inCell(grid->currentColumn()))
            cell->typed = true;
    });
    QObject::connect(grid, &widgets::DataGrid::editTextChanged, cell, [cell](int column, const QString &) {
        if (cell->inCell(column))
            cell->typed = true;
    });
    QObject::connect(grid, &widgets::DataGrid::currentColumnChanged, cell, [cell] { cell->left(); });
    // The lines may outlive the grid: their handlers ask whether the cell's record is still there.
    const QPointer<HeldCellCode> held(cell);
    lines->on(db::DataSet::Event::BeforePost, [held](db::DataSet &) {
        if (held)
            held->left();
    });
    // Remembered even when typed is already set: with T1 in the line, the key that starts the edit
    // marks the cell, and T1 is stored here before the new text is written.
    for (auto e : {db::DataSet::Event::AfterEdit, db::DataSet::Event::AfterInsert})
        lines->on(e, [held](db::DataSet &) {
            if (held)
                held->remember();
        });
    QObject::connect(lines, &db::DataSet::fieldChanged, cell, [cell, field](db::Field *f) {
        // While typed is set, the writes may be the clerk's half-finished code, which must not
        // replace the held one.
        if (!cell->typed && f->name().compare(field, Qt::CaseInsensitive) == 0)
            cell->remember();
    });
}

// TakeTypedCode compares who() with this same constant to decide on the CustomerVisible check; a
// different wording here would skip it.
TypedCode CustomerCode(std::function<bool(const QString &)> take)
{
    return {[] { return QString::fromUtf8(kCustomerWho); },
            [](const QString &code) { return codeIn("Customer", "fstrCustomerID", code); }, std::move(take),
            QString::fromUtf8(kCustomerWho)};
}

TypedCode SupplierCode(std::function<bool(const QString &)> take)
{
    return {[] { return QStringLiteral("供应商"); },
            [](const QString &code) { return codeIn("Supply", "fstrSupplyID", code); }, std::move(take),
            QStringLiteral("供应商")};
}

// Like the supplier's, this code is checked only for an existing record; the visibility test
// applies to customers alone.
TypedCode StaffCode(std::function<bool(const QString &)> take)
{
    return {[] { return QStringLiteral("员工"); },
            [](const QString &code) { return codeIn("ClerkInfo", "fstrClerkID", code); }, std::move(take),
            QStringLiteral("员工")};
}

} // namespace docform
