#pragma once
// Pieces the production registers share: their columns from a table, the bill number shown as
// its six-digit tail, a column of job-ticket numbers with the row arrow before them, quantities
// shown with their unit, and the click zones found by field name.
#include <QString>
#include <QStringList>
#include <initializer_list>

class QDialog;
class QHBoxLayout;
class QPushButton;
namespace widgets {
class DataGrid;
}
namespace db {
class DataSet;
}

namespace prodlists {

struct Col
{
    const char *field;
    const char *title;
    int width;
    bool hidden = false;
    bool summed = false;
};
void AddColumns(widgets::DataGrid *grid, std::initializer_list<Col> cols);
// The bill number column shows the number formed by the number's last six characters.
void ShowBillTail(widgets::DataGrid *grid, const QString &field);
// Columns whose cells carry the row arrow at their top left; the listed text columns show three
// blanks before their text, room for the arrow.
void DrawArrowIn(widgets::DataGrid *grid, const QStringList &textFields);
// The quantity column shows its quantity with the unit of the row (unitField).
void ShowQtyWithUnit(widgets::DataGrid *grid, const QString &quantityField, const QString &unitField);
// The grid's column index of a field; -1 when the grid has none.
int ColumnOf(const widgets::DataGrid &grid, const QString &field);
// A press at x lies in the picture zone of the field's column.
bool InPictureOf(const widgets::DataGrid &grid, const QString &field, int x);
// The trimmed text of a column of the current row; empty for an empty or closed dataset.
QString CurrentText(const db::DataSet *rows, const QString &field);
// A condition dialog's row of "确定" (ConfirmBtn) and "取消" (cancelBtn, which closes it) at its
// right; the caller connects the confirm and places the row.
QHBoxLayout *ConfirmCancelRow(QDialog *dialog, QPushButton *&confirm, QPushButton *&cancel);

} // namespace prodlists
