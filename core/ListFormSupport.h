#pragma once
// What the document lists and the report lists share: the look of their read-only grid, the
// first selected column, sorting by a title click, the F1/F4 keys, the print setup of a list,
// the print right and the per-window grid layout in the ConfigFile INI files.
#include "platform/export/GridPrinter.h"
#include <QKeySequence>
#include <QString>

class QAction;
class QColor;
class QFrame;
class QKeyEvent;
class QToolButton;
class QWidget;
namespace widgets {
class DataGrid;
}

namespace listform {

// ---- components of the list windows (objectName = the given name) ----
QToolButton *ListButton(QWidget *parent, const char *name, const QString &text, const QString &hint = {});
// An action of the window's action list; its shortcut works anywhere in the window.
QAction *ListAction(QWidget *window, QObject *list, const char *name, const QString &text,
                    const QKeySequence &shortcut = {});
// A strip of a fixed height in a colour; with a one-pixel line at its bottom when line is given.
QFrame *ListPanel(QWidget *parent, const char *name, const QColor &color, int height, QFrame **line = nullptr,
                  const char *lineName = nullptr);
// Raises a strip made by ListPanel to what its layout needs when a window put more than one row of
// controls in it (they would be cut in half in the height made for one); never lowers it.
void FitPanelHeight(QWidget *panel);

// The creation look of a list grid: read-only with one footer row and no dragging of columns;
// column 0 the indicator column; every column's title left-aligned and its colour by its
// read-only state; format markers right-aligned; sum footers "0.00". With alternateRows, odd
// records on the grid colour and even ones on the button face. Amount-with-currency columns take
// their currency text from currencyField.
void StyleListGrid(widgets::DataGrid &grid, bool alternateRows, const QString &currencyField);
// A register shows its flags (columns over fbit... fields without a text of their own) as words
// where the flag has a usual name (printed, copy, audited, cancelled), else as a tick: never the
// stored 0 or -1 (part of StyleListGrid).
void NameFlagColumns(widgets::DataGrid &grid);

// After the list opened: columns bound to date-time fields show "yyyy-mm-dd" (unless the window
// gave them a format).
void ApplyDateFormats(widgets::DataGrid &grid);

// Makes the first visible column from index 2 on the current one; none when there is none.
void SelectFirstDataColumn(widgets::DataGrid &grid);

// A title click: sorts by the column when it has a data field and the dataset is open.
void TitleClickSort(widgets::DataGrid &grid, int column);

// F1 opens the window's help page (its name + ".htm"), F4 the main window's calculator. True
// when the key was one of them.
bool HandleListKey(const QWidget &window, const QKeyEvent &event);

// The user may print and export the list: the action names the main window's right; an empty
// name means everyone may.
bool HasListPrintRight(const QString &printRightAction);

// Header lines (caption, then the second line when not empty) and the company footer of today.
gridexport::PrintSetup ListPrintSetup(const QString &caption, const QString &secondLine);

// The grid's columns (visibility and width, with fonts when asked) kept per window in
// ConfigFile/<file>, one section per window name.
void RestoreListLayout(widgets::DataGrid &grid, const QString &file, const QString &section, bool fonts);
void SaveListLayout(const widgets::DataGrid &grid, const QString &file, const QString &section, bool fonts);

} // namespace listform
