// The simple edition's edit actions of the document base ("剪切", "复制", "粘贴"), offered in the
// line popup of every document window.
#include "core/OperationDocuFrm.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbComboBox.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <memory>

namespace {
QAction *editAction(QObject *list, const char *name, const QString &text)
{
    auto *a = new QAction(text, list);
    a->setObjectName(QLatin1String(name));
    return a;
}

// The edit actions work on the focused single-line text: a field or the line cell's editor.
enum class EditCommand { Cut, Copy, Paste };

// Whether the text takes no typing: a field or a grid column filled only from its drop-down or
// its button. Cutting or pasting there would change it past the refusal of typed keys.
bool typingRefused(const QLineEdit *e)
{
    if (auto *field = qobject_cast<const widgets::DbEditBase *>(e))
        return !field->canInput();
    for (QWidget *w = e->parentWidget(); w; w = w->parentWidget()) {
        if (auto *combo = qobject_cast<widgets::DbComboBox *>(w))
            return combo->lineEdit() == e && !combo->canInput();
        if (auto *grid = qobject_cast<widgets::DataGrid *>(w)) {
            const widgets::GridColumn *column = grid->editor() == e ? grid->column(grid->currentColumn()) : nullptr;
            return column && !column->canInput();
        }
    }
    return false;
}

bool editCommandEnabled(const QLineEdit *e, EditCommand c)
{
    if (!e || !e->isEnabled())
        return false;
    const bool hidden = e->echoMode() != QLineEdit::Normal;
    const bool changeable = !e->isReadOnly() && !typingRefused(e);
    switch (c) {
    case EditCommand::Cut:
        return e->hasSelectedText() && changeable && !hidden;
    case EditCommand::Copy:
        return e->hasSelectedText() && !hidden;
    case EditCommand::Paste:
        return changeable && !QGuiApplication::clipboard()->text().isEmpty();
    }
    return false;
}

void runEditCommand(QLineEdit *e, EditCommand c)
{
    if (!editCommandEnabled(e, c))
        return;
    switch (c) {
    case EditCommand::Cut:
        e->cut();
        break;
    case EditCommand::Copy:
        e->copy();
        break;
    case EditCommand::Paste:
        e->paste();
        break;
    }
}
} // namespace

void TVazozodarir_OperationDocuFrm::buildEditActions()
{
    EditCut1 = editAction(ActionList1, "EditCut1", QStringLiteral("剪切"));
    EditCopy1 = editAction(ActionList1, "EditCopy1", QStringLiteral("复制"));
    EditPaste1 = editAction(ActionList1, "EditPaste1", QStringLiteral("粘贴"));
    // The text they act on is the one focused when the menu opened: the menu takes the focus.
    auto target = std::make_shared<QPointer<QLineEdit>>();
    auto focused = [this]() -> QLineEdit * {
        // The window's focus child: the menu that offers the actions is active meanwhile.
        auto *e = qobject_cast<QLineEdit *>(window()->focusWidget());
        return e && isAncestorOf(e) && e != ctralEdt ? e : nullptr;
    };
    const QList<std::pair<QAction *, EditCommand>> commands{
        {EditCut1, EditCommand::Cut}, {EditCopy1, EditCommand::Copy}, {EditPaste1, EditCommand::Paste}};
    PopupMenu1->addSeparator();
    for (const auto &[a, c] : commands) {
        PopupMenu1->addAction(a);
        connect(a, &QAction::triggered, this, [target, focused, c = c] {
            QLineEdit *e = *target ? target->data() : focused();
            runEditCommand(e, c);
            if (e)
                e->setFocus();
        });
    }
    connect(PopupMenu1, &QMenu::aboutToShow, this, [target, focused, commands] {
        *target = focused();
        for (const auto &[a, c] : commands)
            a->setEnabled(editCommandEnabled(*target, c));
    });
    connect(PopupMenu1, &QMenu::aboutToHide, this, [target] {
        // The chosen item runs after the menu is hidden: forget the target once it has.
        QMetaObject::invokeMethod(qApp, [target] { *target = nullptr; }, Qt::QueuedConnection);
    });
}

