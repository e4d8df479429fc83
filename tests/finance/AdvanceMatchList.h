#pragma once
// The drop-down of documents an advance line of a receipt or payment is matched to, as a clerk
// meets it: the button in the line's cell, the list under that cell, each bill number and amount
// readable whole.
#include <QString>

class QWidget;
namespace widgets {
class DataGrid;
}

namespace financetest {

// Clicks the cell of `row` and `field` in the lines grid, presses the button its editor shows and
// judges the list grid that opens: shown, against the cell's bottom edge and spanning its left
// edge, and every text of its visible columns whole within its column and the list. Empty when
// all holds, else the faults, one a line.
QString matchListFaults(QWidget *window, widgets::DataGrid *lines, int row, const QString &field, widgets::DataGrid *list);

} // namespace financetest
