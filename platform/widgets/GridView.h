#pragma once
#include <QHeaderView>
#include <QTableView>

namespace widgets {

class DataGrid;

// A table view of a DataGrid. A grid has two: the main one and, on its left, the one that
// shows the frozen columns (hidden while there are none). Both share the grid's model and
// selection model; each shows only its own columns and opens editors only in them.
class GridView : public QTableView
{
    Q_OBJECT
public:
    GridView(DataGrid *grid, bool frozenPane, QWidget *parent);

    DataGrid *grid() const { return m_grid; }
    bool isFrozenPane() const { return m_frozenPane; }
    // The in-place editor open in this view, if any.
    QWidget *openEditor() const;
    void commitOpenEditor();
    void closeOpenEditor();
    bool openEditorAt(const QModelIndex &index);

protected:
    bool event(QEvent *e) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    // Typing in a cell that takes no text does not jump to a row starting with it.
    void keyboardSearch(const QString &) override {}
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;

private:
    DataGrid *m_grid;
    bool m_frozenPane;
};

// Column titles: two-level titles ("upper|lower") share an upper cell with their neighbours of
// the same upper text; the sort marker sits at the right of the title.
class GridHeader : public QHeaderView
{
    Q_OBJECT
public:
    GridHeader(DataGrid *grid, QWidget *parent);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    DataGrid *m_grid;
};

// The row indicator at the left: the current row's marker (arrow in browse, pencil in edit,
// star in insert) and, for multi-select grids, the tick boxes.
class GridIndicator : public QHeaderView
{
    Q_OBJECT
public:
    GridIndicator(DataGrid *grid, QWidget *parent);
    QSize sizeHint() const override;
    int preferredWidth() const;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    // The indicator asks for no height of its own: rows that fit their text are as high as the
    // cells' text needs, and the arrow or record number fits any row.
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    DataGrid *m_grid;
};

} // namespace widgets
