/*
 * Drives a DataGrid with synthetic mouse and key events. clickCell comes first: it brings the
 * grid's window to the front, clicks, and confirms the current cell, and the other cell helpers go
 * on only if it succeeds. Keys go to whichever widget has the application's focus, not to a grid
 * passed in, so focus must be right before typeKeys or pressKey is called. Pending events are
 * processed after clicks and keys so that the next step sees the resulting focus and editor.
 */
#include "tests/support/GridTyping.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include <QAbstractItemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>
#include <QApplication>
#include <QTest>
#include <QWidget>

namespace testsupport {

bool activate(QWidget *window)
{
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    // Activation is asynchronous; false means the window was still not active after 2000 ms.
    return QTest::qWaitForWindowActive(window, 2000);
}

namespace {
QWidget *focusTarget()
{
    QWidget *w = QApplication::focusWidget();
    return w;
}
} // namespace

bool clickCell(widgets::DataGrid *grid, int row, const QString &field)
{
    int col = -1;
    for (int i = 0; i < grid->columnCount(); ++i) {
        widgets::GridColumn *c = grid->column(i);
        // Hidden columns are passed over, so when a field appears twice the visible column is
        // taken. The index found serves as the model column below.
        if (c && c->isVisible() && c->fieldName().compare(field, Qt::CaseInsensitive) == 0) {
            col = i;
            break;
        }
    }
    if (col < 0)
        return false;
    // A person works in the window in front: a picker shown meanwhile took the activation.
    if (QApplication::activeWindow() != grid->window() && !activate(grid->window()))
        return false;
    // The frozen view is tried first, and a view that hides the column is skipped. Once a click is
    // sent the loop ends either way, so the cell is never clicked twice.
    for (widgets::GridView *v : {grid->frozenView(), grid->view()}) {
        if (!v || !v->isVisible() || v->isColumnHidden(col))
            continue;
        const QModelIndex idx = v->model()->index(row, col);
        // Scrolling must come before visualRect: the rectangle is in viewport coordinates, and an
        // off-screen cell's centre would lie outside the viewport.
        v->scrollTo(idx);
        const QRect r = v->visualRect(idx);
        if (!r.isValid() || r.width() <= 0)
            continue;
        QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QApplication::processEvents();
        // Checked so that later keys cannot go into another cell unnoticed.
        if (grid->currentRow() == row && grid->currentColumn() == col)
            return true;
        qWarning("clickCell: %s row %d col %d ended on row %d col %d", qPrintable(field), row, col, grid->currentRow(),
                 grid->currentColumn());
        return false;
    }
    return false;
}

bool doubleClickCell(widgets::DataGrid *grid, int row, const QString &field)
{
    if (!clickCell(grid, row, field))
        return false;
    widgets::GridView *v = grid->view();
    // clickCell has just confirmed the current column, so it serves here without a second search
    // by field.
    const QRect r = v->visualRect(v->model()->index(row, grid->currentColumn()));
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QApplication::processEvents();
    return true;
}

void typeKeys(const QString &text)
{
    for (const QChar ch : text) {
        // Looked up again for each character, because a key can open an editor that takes the
        // focus: of "12", the "1" may go to the view and the "2" to the editor.
        QWidget *w = focusTarget();
        if (!w)
            return;
        if (ch.unicode() < 0x80) {
            QTest::keyClick(w, char(ch.unicode()));
        } else {
            // Characters outside ASCII (a full-width stop, a Chinese digit) arrive as text only,
            // as an input method delivers them.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
            // The press may have moved the focus or destroyed w, so the release goes to the widget
            // focused now.
            if (QWidget *now = focusTarget())
                QApplication::sendEvent(now, &release);
        }
        QApplication::processEvents();
    }
}

void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (QWidget *w = focusTarget())
        QTest::keyClick(w, key, modifiers);
    QApplication::processEvents();
}

// True means the keys were sent, not that the grid accepted the value. Passing Qt::Key_unknown as
// finish sends no closing key.
bool typeIntoCell(widgets::DataGrid *grid, int row, const QString &field, const QString &text, Qt::Key finish)
{
    if (!clickCell(grid, row, field))
        return false;
    if (text.isEmpty()) {
        // An emptied cell: open the editor with F2, clear it with Backspace.
        pressKey(Qt::Key_F2);
        // Selects the whole text, so that one Backspace empties it.
        pressKey(Qt::Key_A, Qt::ControlModifier);
        pressKey(Qt::Key_Backspace);
    } else {
        typeKeys(text);
    }
    if (finish != Qt::Key_unknown)
        pressKey(finish);
    return true;
}

bool clickCellButton(widgets::DataGrid *grid, int row, const QString &field, int button)
{
    if (!clickCell(grid, row, field))
        return false;
    // F2 is pressed only if the click has not already opened the editor.
    if (!grid->isEditorOpen())
        pressKey(Qt::Key_F2);
    QLineEdit *editor = grid->editor();
    if (!editor) {
        qWarning("clickCellButton: no editor open on %s", qPrintable(field));
        return false;
    }
    // The edit buttons are the editor's trailing action buttons, in the order of the column's buttons.
    QList<QToolButton *> buttons = editor->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly);
    // Hidden tool buttons are dropped so that the index counts visible ones: with the first of
    // three hidden, 0 means the second and 2 is out of range.
    buttons.erase(std::remove_if(buttons.begin(), buttons.end(), [](QToolButton *b) { return !b->isVisible(); }), buttons.end());
    if (button < 0 || button >= buttons.size()) {
        qWarning("clickCellButton: %d buttons on %s", int(buttons.size()), qPrintable(field));
        return false;
    }
    QTest::mouseClick(buttons[button], Qt::LeftButton);
    QApplication::processEvents();
    return true;
}

QString focusName()
{
    QWidget *w = QApplication::focusWidget();
    // Gives class and object name, such as "QLineEdit/edit"; a widget without an object name ends
    // in the slash.
    return w ? QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('/') + w->objectName() : QStringLiteral("(none)");
}

} // namespace testsupport
