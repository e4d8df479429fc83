#pragma once
// Pieces shared by the master-data, picker and edit-dialog base windows: the look of their list
// grids, the styling of the data-aware edits a derived window adds, the skinned caption bar and
// the keys every such window answers.
#include "core/CaptionBarSkin.h"
#include <QString>

class QKeyEvent;
class QWidget;
namespace widgets {
class DataGrid;
}

// The background of the data-aware edits of cards and edit dialogs ($F3FDFD).
QColor DataEditColor();

// Every data-aware edit, memo, combo box and number edit among window's children takes the
// configured input method and DataEditColor(); the simple edition adds plain edits, plain memos,
// date edits and grids. With listArrowButtons the first edit button of an edit shows the shared
// list arrow, 12 pixels wide.
void StyleDataEdits(QWidget *window, bool listArrowButtons);

// The list look of a read-only grid: titles left-aligned, column colours by their read-only
// state, sums formatted "0.00", the theme's colours and sizes, the first column as indicator,
// the selected cell highlighted. With tagFormats a column tagged 1000..1003 shows money, price,
// quantity or percent and is right-aligned.
void StyleListGrid(widgets::DataGrid *grid, bool tagFormats);
// Date-time fields of the grid's dataset show "yyyy-MM-dd" (their types are known once open).
void ApplyListDateFormats(widgets::DataGrid *grid);

// The skinned caption bar with the standard callbacks; the maximise button is hidden unless the
// window offers maximising.
void BuildBaseCaptionBar(QWidget *window, CaptionBarParts &parts, SavedBounds &saved);

// F1 opens the window's help topic (its name + ".htm"); F4 runs the calculator when asked.
// True when the key was handled.
bool HandleFormHelpKeys(QWidget *window, QKeyEvent *event, bool calculator);
// Enter in a single-line edit, combo box or lookup moves the focus on (memos keep their Enter).
// With a grid (a document's lines), Enter goes to the next control a clerk can type into, passing
// over buttons and read-only boxes of shown figures, and from the last one above the grid into
// the grid, where the lines are typed. True when the key was handled.
bool HandleEnterMovesOn(QWidget *window, QKeyEvent *event, QWidget *grid = nullptr);

// The first visible column from index 2 becomes the grid's current column.
void SelectFirstDataColumn(widgets::DataGrid *grid);
