#pragma once
#include <QHash>
#include <QVariant>
#include <QWidget>
#include <vector>

namespace widgets {

class DataGrid;
class GridColumn;

// The footer row under a grid: per column a sum, a count or a text. Values are computed from
// the dataset's rows (never from painted text). A full pass runs only after the rows or the
// columns were replaced (open, refresh, sort, filter, a column change); an edited, added or
// removed row moves the sums by that row's old and new value alone, so a post in a long list
// costs the same as in a short one. Scrolling recomputes nothing. The per-row parts this needs
// are kept from the first such change on (one more pass then), not for lists only shown.
class GridFooter : public QWidget
{
    Q_OBJECT
public:
    explicit GridFooter(DataGrid *grid);

    QVariant value(int column) const;
    QString displayText(int column) const;
    // The text a footer cell shows for value v of column col (a sum in the column's format).
    static QString textOf(const GridColumn &col, const QVariant &v);
    // Marks the values stale; they are computed again when next read or painted.
    void invalidate();
    // One row's values changed / a row was added / a row was removed (row numbers of the grid).
    void rowChanged(int row);
    void rowInserted(int row);
    void rowRemoved(int row);
    // The same rows came in another order: the values stay, but the per-row parts no longer
    // match the row numbers, so the next single-row change computes the values anew.
    void rowsReordered();
    // The server's totals of a dataset still reading its rows (DataGrid::setFooterTotals).
    void setTotals(int rows, const QHash<QString, double> &sumsByField);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    // Marks the values stale after a single-row change they could not follow.
    void recount();
    void recalc() const;
    // The value a sum column adds for a row (0 for a null).
    double summand(int row, int column) const;
    // Whether the kept values can be moved by one row: fresh, and matching the row count.
    bool canFollow(int rowsBefore) const;

    // The value shown while the dataset still reads its rows.
    QVariant valueWhileFetching(int column) const;
    // A sum column naming a unit field whose rows name more than one unit.
    bool mixedUnits(int column) const;

    DataGrid *m_grid;
    int m_totalRows = -1; // -1: no totals given for the rows now coming
    QHash<QString, double> m_totalSums; // lower-case field names
    mutable std::vector<QVariant> m_values;
    // Per column: for a sum, each row's summand as last added, so a change subtracts exactly what
    // was added; empty for other kinds.
    mutable std::vector<std::vector<double>> m_summands;
    mutable int m_rows = 0;
    mutable bool m_dirty = true;
    mutable bool m_reordered = false; // values right, per-row parts out of row order
    bool m_wantParts = false; // the next pass keeps the per-row parts
    mutable bool m_partsHeld = false; // the last pass kept them
};

} // namespace widgets
