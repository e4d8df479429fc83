#pragma once
#include <QFrame>
#include <QStringList>

class QListWidget;
class QSizeGrip;

namespace db {
class DataSet;
}

namespace widgets {

class DataGrid;

// A drop-down list of fixed texts under an edit or a grid cell (a popup window: a click
// outside closes it). Enter or a click chooses the highlighted line, Escape closes.
class DropDownList : public QFrame
{
    Q_OBJECT
public:
    explicit DropDownList(QWidget *parent);

    // The highlighted line is the one equal to current, else the first.
    void setItems(const QStringList &items, const QString &current);
    QStringList items() const { return m_items; }
    QListWidget *list() const { return m_list; }
    // Shows the list under anchor (global coordinates), or above it when there is no room below;
    // at most rows lines high, at least width wide.
    void popup(const QRect &anchor, int width, int rows);
    void accept();
    // The grip in the lower right corner: dragging it sizes the list.
    QWidget *sizeGrip() const { return m_grip; }
    int lineHeight() const;

signals:
    void accepted(int index, const QString &text);
    void closed();
    // Sent as the list closes when the user sized it with the grip: the lines it showed and its
    // width, for the next opening.
    void resized(int rows, int width);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    QListWidget *m_list;
    QWidget *m_grip;
    QStringList m_items;
    bool m_placing = false;
    bool m_userSized = false;
};

// A drop-down grid over the rows of a dataset; moving in it moves the dataset. Enter, a click
// or a double click chooses the current row.
class DropDownGrid : public QFrame
{
    Q_OBJECT
public:
    explicit DropDownGrid(QWidget *parent);

    DataGrid *grid() const { return m_grid; }
    // visibleColumns > 0 shows only the first n fields, sharing the width.
    void setDataSet(db::DataSet *ds, int visibleColumns, int width);
    void popup(const QRect &anchor, int width, int rows);
    // As popup, with the height of a query drop-down: fitted to the rows when they are no more
    // than rows, else as it was.
    void popupFitted(const QRect &anchor, int width, int rows);
    void setSelectColor(const QColor &c);
    void accept();

signals:
    void accepted(int row);
    void closed(); // closed without a choice

protected:
    void hideEvent(QHideEvent *e) override;

private:
    // Places the drop-down of that size at the anchor and shows it on the rows' current row.
    void showAt(const QRect &anchor, const QSize &size);

    DataGrid *m_grid;
    bool m_accepting = false;
    int m_visible = 0;
    bool m_fittedOnce = false;
};

// Places a popup of the given size under anchor, or above when it would leave the screen.
QPoint dropDownPosition(const QRect &anchor, const QSize &size);

} // namespace widgets
