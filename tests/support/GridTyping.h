#pragma once
#include <QString>
#include <Qt>

class QWidget;
namespace widgets {
class DataGrid;
}

// Drives a data grid as a person does: a mouse click on the cell, then key events into whichever
// widget holds the focus (the cell editor once the first key opened it). Nothing here calls a
// window's handler: a document that does not react to real keys fails its test.
namespace testsupport {

// Shows the window, makes it the active one and waits until it is (key events need a focus).
bool activate(QWidget *window);

// Clicks the cell of `row` and the first visible column bound to `field`. False when the grid
// has no such column or the click did not make it the current cell.
bool clickCell(widgets::DataGrid *grid, int row, const QString &field);

// Clicks the cell, then double-clicks it where it lies. False when the click did not reach it.
bool doubleClickCell(widgets::DataGrid *grid, int row, const QString &field);

// Key events into the focused widget: each character of `text` as a key click (Backspace and
// other keys through pressKey).
void typeKeys(const QString &text);
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Clicks the cell, types `text` (replacing what the cell held: the editor opens with its text
// selected) and, unless `finish` is Qt::Key_unknown, presses `finish` (Enter or Tab) to leave it.
bool typeIntoCell(widgets::DataGrid *grid, int row, const QString &field, const QString &text,
                  Qt::Key finish = Qt::Key_Tab);

// Clicks the cell, opens its editor when the click did not (F2), and clicks the editor's
// `button`-th edit button (the "+" or "..." at the cell's right edge). False when there is none.
bool clickCellButton(widgets::DataGrid *grid, int row, const QString &field, int button = 0);

// The widget that holds the focus now (for a QVERIFY message).
QString focusName();

} // namespace testsupport
