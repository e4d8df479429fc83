#pragma once
// A document window's line grid as a table: each row names the field, title, width, the column's
// tag (default visibility and access class), whether it is read-only, how its figures read and
// what it carries (a sum footer, a picker or list button, hidden at first). The window keeps
// only what is particular to it.
#include <QList>
#include <functional>

class QObject;

namespace widgets {
class DataGrid;
class GridColumn;
} // namespace widgets

namespace docform {

enum class Figure { Text, Quantity, Price, Money };

enum ColumnFlag {
    Sum = 1,      // a sum footer
    Hidden = 2,   // hidden until the user's settings show it
    PickPlus = 4, // the "+" button (F2) that opens a picker
    PickList = 8, // the list-arrow button
    KeyPick = 16, // no button to see; the column's key (LineColumn::key) opens its picker
};

struct LineColumn
{
    const char *field;
    const char *title;
    int width;
    int tag;
    bool readOnly;
    Figure figure = Figure::Text;
    int flags = 0;
    int key = 0; // with KeyPick: the key (Qt::Key) that opens the picker, e.g. Qt::Key_F3
};

// Adds the columns in order; the first column's footer reads footerText when one is given.
QList<widgets::GridColumn *> AddLineColumns(widgets::DataGrid *grid, const QList<LineColumn> &columns,
                                            const char *footerText = nullptr);


} // namespace docform
