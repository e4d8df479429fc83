#pragma once
// What a grid shows, taken once for writing to a file or a printer: the visible columns with
// their one- or two-level titles, every exported row as values and display texts, and the footer.
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <functional>
#include <vector>

namespace db {
class DataSet;
}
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
    QString dateFormat;   // the Qt format the grid shows the dates in; empty: the day, or the day and time
    QString numberFormat; // "0.00", "#,##0.00", "0.00%" or empty
    Qt::Alignment alignment = Qt::AlignLeft;
    int width = 64;       // pixels, as the grid shows it
    int gridColumn = -1;  // the grid's column the cells come from
    // A column the grid does not show: the units of the quantity column before it, read from
    // this field of the rows (the grid shows them after each quantity).
    QString unitField;
    // The grid shows the value with its unit or currency after it: the cell is the number alone.
    bool plainNumber = false;

    QString title() const { return upper.isEmpty() ? lower : upper + u'/' + lower; }
};

// One cell as taken: its value typed in place (no QString or QVariant of its own) and the text the
// grid shows, kept in the snapshot's one block of texts.
struct Cell
{
    enum Kind : quint8 {
        Blank,    // no value: the text alone (empty for a NULL)
        Number,   // number: a numeric column's value, a footer's sum or count
        Date,     // wall: a date column's day
        DateTime, // wall: a date column's day and time (the grid shows the time)
        Text      // the text is the value
    };
    Kind kind = Blank;
    quint32 textAt = 0; // the shown text: textLen UTF-16 units from textAt in GridSnapshot::texts
    quint32 textLen = 0;
    union {
        double number = 0;
        qint64 wall; // wall-clock milliseconds since Julian day 0, as the data layer keeps dates
    };
    QDate date() const { return QDate::fromJulianDay(wall / 86400000); }
    QTime time() const { return QTime::fromMSecsSinceStartOfDay(int(wall % 86400000)); }
};

struct GridSnapshot
{
    QList<Column> columns;
    int rowCount = 0;
    bool hasFooter = false;
    std::vector<Cell> cells; // rowCount rows of columns.size() cells, then the footer's row when hasFooter
    QString texts;           // the shown texts of every cell, one after another

    // The cells of row r (r == rowCount: the footer's).
    const Cell *row(int r) const { return cells.data() + size_t(r) * size_t(columns.size()); }
    const Cell *footer() const { return row(rowCount); } // the sum or count as a number, a text footer's text
    QStringView text(const Cell &c) const { return QStringView(texts).mid(c.textAt, c.textLen); }
    QString text(int r, int c) const { return text(row(r)[c]).toString(); }

    bool twoLevel() const;
    // Runs of neighbouring columns sharing one upper title: (first column, count) per run; a
    // column without upper title is a run of its own.
    QList<QPair<int, int>> upperRuns() const;
};

enum class RowChoice { All, TickedWhenAny };
// Left out, the rows are for a writer that reads them from the grid as it writes.
enum class SnapshotRows { Included, LeftOut };
// Whether a row's cells of numbers and dates carry the grid's text beside their value (the text
// formats and the printer write the text), or their value alone (a writer of values, as the
// .xlsx writer is, which takes the text only of the other cells). The footer keeps its texts.
enum class SnapshotTexts { Every, NotOfValues };

// The visible columns of the grid, in order; the rows of the grid's dataset in the grid's order
// (only the ticked ones when some are ticked and the choice says so); the footer when shown.
GridSnapshot TakeSnapshot(const widgets::DataGrid &grid, RowChoice rows = RowChoice::TickedWhenAny,
                          SnapshotRows withRows = SnapshotRows::Included, SnapshotTexts texts = SnapshotTexts::Every);
// The visible grid columns a snapshot takes, in order; the row arrow pictures are left out.
QList<int> ExportedColumns(const widgets::DataGrid &grid);
QList<int> ExportedRows(const widgets::DataGrid &grid, RowChoice rows);
// The columns of an export of these rows: the exported grid columns with their titles (a column
// without a title takes its field's caption) and, where the grid shows quantities with the row's
// unit after them, the unit in the title when every row has the same one, else in a column of
// units after the first such quantity (none when the grid shows the unit column itself).
QList<Column> ExportColumns(const widgets::DataGrid &grid, const QList<int> &rows);
// ExportColumns for rows not held: unitsOf(unitField, &unit) says whether every row has the one
// unit (trimmed; none for no row) and which.
using UnitsOfRows = std::function<bool(const QString &unitField, QString *unit)>;
QList<Column> ExportColumns(const widgets::DataGrid &grid, const UnitsOfRows &unitsOf);
// The text a file gets for row r of a column: the grid's text, the number alone of a quantity
// with its unit, or the unit of a unit column.
QString ExportText(const widgets::DataGrid &grid, const Column &column, int row);
// The cells of a block of the list's rows read apart from the grid (their place in the list from
// firstListRow on) as TakeSnapshot takes the grid's rows: s keeps its columns, its rows become the
// block's and it has no footer. blockField: by grid column, the block's field its cells come from.
void TakeBlock(GridSnapshot &s, const widgets::DataGrid &grid, const db::DataSet &block,
               const std::vector<int> &blockField, qint64 firstListRow);
// Puts the footer after the snapshot's rows when the grid shows one: footerOf(gridColumn, &value)
// gives a column's footer as the grid shows it and its number.
using FooterOf = std::function<QString(int gridColumn, double *value)>;
void AppendFooter(GridSnapshot &s, const widgets::DataGrid &grid, const FooterOf &footerOf);
// AppendFooter with the footer the grid shows for the rows it holds.
void AppendGridFooter(GridSnapshot &s, const widgets::DataGrid &grid);

} // namespace gridexport
