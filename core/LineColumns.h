#pragma once
// A document's line columns as a table, like its header: each row names the field, the title,
// the width, the column's tag (the per-user column layout's access code), whether it is read-only,
// its figure format, a sum footer and an edit button (a visible drop-down, or a hidden one reached
// by its key). The grid's columns are built from the table in its order.
#include "platform/widgets/GridColumn.h"
#include <QList>

namespace widgets {
class DataGrid;
}

namespace docform {

enum class Button {
    None,
    List,   // a visible drop-down button
    Hidden, // no button to see; its key opens the column's picker
};

struct LineColumn
{
    const char *field;
    const char *title;
    int width;
    int tag;
    bool readOnly;
    widgets::FormatMarker format = widgets::FormatMarker::None;
    bool sum = false;
    Button button = Button::None;
    int key = 0; // the button's key (Qt::Key), e.g. Qt::Key_F2
};

// Adds the columns to the grid in the table's order; the first column's footer reads `firstFooter`
// when one is given.
void AddLineColumns(widgets::DataGrid *grid, const QList<LineColumn> &columns, const char *firstFooter = nullptr);

} // namespace docform
