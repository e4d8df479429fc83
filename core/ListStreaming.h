#pragma once
// Lists over years of bills open at once: their query reads its first rows and brings the rest
// in the background. While rows come, the footer shows the row count and the sums the server
// worked out beside the list's statement, and the main window's status bar shows how many rows
// are in; whatever needs every row (print, export) waits for the rest with that mark showing.
#include "core/ListTotals_Rules.h"
#include <QString>

namespace db {
class DataSet;
class Query;
} // namespace db
namespace widgets {
class DataGrid;
}

namespace liststream {

// Rows read before the first page shows: a screenful and more.
constexpr int FirstRows = 200;

// A title click or a search on a list still reading its rows has the server read them again in
// that order or filtered: the first page shows as at opening, the rest comes after. A list
// holding every row sorts and filters them where they are, however many: quicker than reading
// them again. Past this many rows held, an export or print of the rows as read is read again
// from the server a block at a time rather than copied from the rows held.
constexpr int ServerShapeRows = 1000000;

// Makes the query read in the background (sorted and filtered by the server, see above) and follows it for the grid: the footer's totals from
// the server once the first page is shown, the progress mark, a failure told to the user. Call
// before the list opens; calling it again for the same query changes nothing.
void Follow(widgets::DataGrid &grid, db::Query &query);

// Reads every row still to come now, with the busy cursor and the progress mark.
void WaitForAllRows(db::DataSet &ds);

// The status-bar text while rows come: rows read, and of how many when the count is known.
QString ProgressText(int rowsRead, int rowsInAll);

} // namespace liststream
