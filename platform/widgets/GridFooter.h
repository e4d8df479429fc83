#pragma once
#include <QVariant>
#include <QWidget>
#include <vector>

namespace widgets {

class DataGrid;

// The footer row under a grid: per column a sum, a count or a text. Values are computed from
// the dataset's rows (never from painted text), after any change of the data and at most once
// between changes; scrolling does not recompute them.
class GridFooter : public QWidget
{
    Q_OBJECT
public:
    explicit GridFooter(DataGrid *grid);

    QVariant value(int column) const;
    QString displayText(int column) const;
    // Marks the values stale; they are computed again when next read or painted.
    void invalidate();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    void recalc() const;

    DataGrid *m_grid;
    mutable std::vector<QVariant> m_values;
    mutable bool m_dirty = true;
};

} // namespace widgets
