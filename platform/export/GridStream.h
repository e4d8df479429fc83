#pragma once
// The export and print of a list whose rows are not all held (still reading them, or holding
// more than it sorts and filters itself): the rows are read again from the server in the list's
// order and filter a block at a time and go out as they come, the footer added up on the way, so
// that the memory does not grow with the rows.
#include "platform/export/GridSnapshot.h"
#include <memory>

namespace db {
class ListRowStream;
class Query;
} // namespace db

namespace gridexport {

// Whether the grid's rows go out streamed: its dataset is a list statement still reading its
// rows or holding more than it sorts and filters itself, shows them as the statement gives them,
// has none ticked (when only the ticked go out), and every exported column shows what the
// statement's columns hold.
bool StreamsRows(const widgets::DataGrid &grid, RowChoice choice = RowChoice::TickedWhenAny);

class StreamedRows
{
public:
    // The rows of the grid's list to be read again (the statement starts with the first block);
    // throws db::DbError when the server cannot tell the units of its rows.
    explicit StreamedRows(const widgets::DataGrid &grid);
    ~StreamedRows();
    StreamedRows(const StreamedRows &) = delete;
    StreamedRows &operator=(const StreamedRows &) = delete;

    // The export's columns, the units decided over every row on the server.
    const QList<Column> &columns() const { return m_columns; }
    // Reads the next at most maxRows rows into *block (the columns set, no footer); false when
    // none were left. Throws db::DbError when the server refuses the statement.
    bool next(int maxRows, GridSnapshot *block);
    qint64 rowsRead() const;
    // After the last block: the footer after *s's rows as the grid shows it over every row.
    void appendFooter(GridSnapshot *s) const;

private:
    struct Sum
    {
        int gridColumn = -1;
        int listField = -1;    // the list's field summed, -1 none
        QString unitField;     // the sum shows only when the rows share one unit
        double sum = 0;
        bool seenUnit = false; // a row with a quantity was seen, its unit in unit
        bool mixed = false;
        QString unit;
    };
    void addToFooter(const db::DataSet &block);

    const widgets::DataGrid &m_grid;
    const db::Query &m_list;
    std::unique_ptr<db::ListRowStream> m_stream;
    QList<Column> m_columns;
    std::vector<int> m_blockField; // by grid column
    std::vector<Sum> m_sums;
};

} // namespace gridexport
