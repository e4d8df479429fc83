#pragma once
// Grid and list helpers of the document windows: click zones of grid titles, a test for filled
// lines, sortable titles, the drop-down list and drop-down grid that a window keeps hidden and
// shows under an edit, and the highlighted drawing of list items and grid cells.
#include "platform/widgets/DataGrid.h"
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVariantMap>
#include <functional>

class QAction;
class QListWidget;
class QPainter;
class QWidget;

namespace db {
class DataSet;
class Query;
} // namespace db

// ---- click zones (x in the grid's coordinates) ----

// x lies strictly between the left edge of the column's title cell and that edge + the column's
// width; false for a hidden column or one out of range.
bool IsXInColumn(const widgets::DataGrid &grid, int colIndex, int x);
// x lies strictly inside the 17 pixels at the column's start where its picture sits.
bool IsXInColumnButton(const widgets::DataGrid &grid, int colIndex, int x);

// Walks the dataset from its first row to its end: true when the field of grid column 2 is
// filled (not blank) in some row. The dataset is left at its end. False for a closed dataset
// and for a grid with fewer than three columns.
bool GridColumnHasValue(db::DataSet &ds, const widgets::DataGrid &grid);

// Where a list opened from the grid's current cell goes, in `to`'s coordinates: under the open
// editor, else (a closed bill's cell, F2 on the grid) under the current cell, else at the grid's
// corner; *width is the cell's width (at least 60, 120 at the corner).
QPoint CurrentCellCorner(const widgets::DataGrid &grid, const QWidget *to, int *width);

// Shows or hides a column's first edit button (a list button that only some lines offer).
void ShowFirstEditButton(widgets::GridColumn *column, bool shown);

// Sorts the dataset by the column's field, alternating over the whole program run through
// SortToggle: the first use sorts descending, the next ascending, and so on. The column's title
// shows the direction. Never raises: a dataset that cannot sort stays as it was.
void ToggleGridSort(widgets::GridColumn *column, db::DataSet *ds);

// ---- drop-down list and drop-down grid ----

// The tag a drop-down was shown with (which field is being picked); -1 when none.
int DropDownTag(const QWidget *dropDown);

// Shows the window's own list box as a drop-down of items (a comma-separated text) at
// (point.x, point.y + 16) in its parent's coordinates, width wide: 16 pixels per item for fewer
// than 8 items, else the whole items of 105 pixels in a frame; above the anchor (top = point.y - height) when it would pass the
// parent's height. current is selected, else the first item. The simple edition also moves the
// focus into the list. The caller handles the click.
void ShowDropDownList(int tag, QListWidget *listBox, const QString &items, const QString &current,
                      const QPoint &point, int width);

// Sets up a window's grid for drop-down use: read-only, whole rows highlighted, no titles,
// indicator, footer or horizontal scroll bar, rows 16 high, the drop-down colour.
void PrepareDropDownGrid(widgets::DataGrid *grid);

// The shared query of the drop-down grids: made anew by every ShowDropDownGrid (the previous
// one is freed, and grids showing it forget it), owned by the application, with cached updates
// so that nothing put into it reaches the database. nullptr before the first drop-down.
db::Query *DropDownQuery();

// Shows the window's own grid as a drop-down over the rows of sql (values bound from params) at
// (point.x, point.y + 16), width wide. A grid without a dataset shows the shared query; a grid
// without columns gets one per field. With addNewRow the rows end with the NewRowMarker row
// (kept in memory only). Height: 16 per row without vertical scroll bar for fewer than 8 rows
// (7 in the simple edition; 20 when there is none), else the whole rows of 90 with the scroll bar
// always shown (never a row cut), each with the grid's border.
// Fewer than 3 columns: column 0 takes the whole width and column 1 is hidden; 3 or more:
// column 0 gets 40 %, column 1 60 % of the width and the rest are hidden. The row whose first
// field equals current becomes current; the grid goes above the anchor when it would pass its
// parent's height. The simple edition widens a grid narrower than 80 pixels to 100, shows it only
// when it has rows, and moves the focus into it.
void ShowDropDownGrid(int tag, widgets::DataGrid *grid, const QString &sql, const QString &current,
                      const QPoint &point, int width, bool addNewRow, const QVariantMap &params = {});

// After a new entry made from the marker row: runs action, reopens the grid's dataset, ends it
// with the NewRowMarker row again, sizes the grid (16 per row of the shared query + 16 for fewer
// than 11 rows, else the whole rows of 160 with the scroll bar) and makes the row before the marker current.
void RefreshDropDownGrid(widgets::DataGrid *grid, const std::function<void()> &action);
void RefreshDropDownGrid(widgets::DataGrid *grid, QAction *action);

// ---- highlighted drawing ----

// Fills rect with selectedColor when the item is selected, else normalColor, and writes item
// index at rect's left + 2, top + 2 in the list's window-text colour (textColor is not used:
// the system's lists always write in the window-text colour). Callers pass SelectedCellColor and
// the window colour.
void DrawListBoxItem(QPainter &painter, const QListWidget &listBox, int index, const QRect &rect, bool selected,
                     const QColor &selectedColor, const QColor &normalColor, const QColor &textColor);
// Makes the list draw its items with DrawListBoxItem, 16 pixels high.
void InstallListBoxItemDrawing(QListWidget *listBox, const QColor &selectedColor, const QColor &normalColor,
                               const QColor &textColor = {});

// A selected cell gets the window-text colour on a selectedColor background; then the grid's
// own drawing. normalColor and textColor are not used (kept for the callers' symmetry).
void DrawGridCellHighlighted(widgets::DataGrid::CellPaint &cell, const QColor &selectedColor,
                             const QColor &normalColor = {}, const QColor &textColor = {});
// Makes the grid draw its current cell in selectedColor. A drawing hook the grid had before (a
// window's own marks) still draws each cell, with the current cell's colours already chosen.
void InstallGridCellHighlight(widgets::DataGrid *grid, const QColor &selectedColor);
