#pragma once
// What a grid shows, taken once for writing to a file or a printer: the visible columns with
// their one- or two-level titles, every exported row as values and display texts, and the footer.
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

namespace widgets {
class DataGrid;
}

namespace gridexport {

struct Column
{
    QString upper;        // empty: the column's title fills both title rows
    QString lower;        // the title of a one-level column
    bool numeric = false; // values are numbers (written as numbers where the format allows)
    bool date = false;    // values are dates or date-times (written as dates where the format allows)
    QString numberFormat; // "0.00", "#,##0.00", "0.00%" or empty
    Qt::Alignment alignment = Qt::AlignLeft;
    int width = 64;       // pixels, as the grid shows it

    QString title() const { return upper.isEmpty() ? lower : upper + u'/' + lower; }
};

struct Cell
{
    QVariant value; // a double for numeric columns, a QDateTime for date columns (null when empty), else the text
    QString text;   // the text the grid shows
};

struct GridSnapshot
{
    QList<Column> columns;
    QList<QVector<Cell>> rows;
    bool hasFooter = false;
    QVector<Cell> footer; // value: the sum or count as a number, a text footer's text

    bool twoLevel() const;
    // Runs of neighbouring columns sharing one upper title: (first column, count) per run; a
    // column without upper title is a run of its own.
    QList<QPair<int, int>> upperRuns() const;
};

enum class RowChoice { All, TickedWhenAny };
// Left out, the rows are for a writer that reads them from the grid as it writes.
enum class SnapshotRows { Included, LeftOut };

// The visible columns of the grid, in order; the rows of the grid's dataset in the grid's order
// (only the ticked ones when some are ticked and the choice says so); the footer when shown.
GridSnapshot TakeSnapshot(const widgets::DataGrid &grid, RowChoice rows = RowChoice::TickedWhenAny,
                          SnapshotRows withRows = SnapshotRows::Included);
// The grid columns and the model rows a snapshot takes, in order.
QList<int> ExportedColumns(const widgets::DataGrid &grid);
QList<int> ExportedRows(const widgets::DataGrid &grid, RowChoice rows);

} // namespace gridexport
