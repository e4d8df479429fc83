#pragma once
#include <QList>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace widgets {

class DataGrid;
class GridView;

// The in-place editor of a grid cell: a frameless line edit with the column's edit buttons.
class GridCellEditor : public QLineEdit
{
    Q_OBJECT
public:
    explicit GridCellEditor(QWidget *parent);
    // The user typed since the editor was loaded; the cell's value no longer overwrites the text.
    bool typed = false;
    bool loaded = false;
    // The last text the grid wrote into the record while the user typed. Leaving the cell writes
    // the text again only when it differs, so a figure the document worked out from the typing
    // (a rounded quantity, say) is not overwritten by the raw text on the way out.
    QString written;
    bool hasWritten = false;

    // Shows the visible edit buttons of the grid's column at the editor's right edge, in place of
    // those it showed (a column's buttons may change while its cell is edited).
    void showButtons(DataGrid *grid, int column);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QList<QAction *> m_buttonActions;
};

// Draws the cells (colours, formats, record numbers, row arrows, tick boxes, owner drawing)
// and creates the in-place editors of one view of a DataGrid.
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    GridDelegate(DataGrid *grid, GridView *view);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The wrapped text's height when the grid's rows fit their text.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    DataGrid *m_grid;
    GridView *m_view;
};

} // namespace widgets
