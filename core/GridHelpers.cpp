#include "core/GridHelpers.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/TextUtils.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridView.h"
#include <QAction>
#include <QHeaderView>
#include <algorithm>
#include <QKeyEvent>
#include <QApplication>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>

namespace {

constexpr int DropDownLineHeight = 16;
constexpr int ColumnPictureWidth = 17;
const char *const TagProperty = "tag";

bool columnShown(const widgets::DataGrid &grid, int colIndex)
{
    const widgets::GridColumn *c = grid.column(colIndex);
    return c && c->isVisible();
}

// Places a drop-down of the given height under the anchor point, or above it when its bottom
// would pass the parent's height; one that would pass the parent's right edge moves left until
// it ends there, so a list opened under the last column shows whole.
void placeDropDown(QWidget *w, const QPoint &point, int width, int height)
{
    int left = point.x();
    int top = point.y() + DropDownLineHeight;
    if (const QWidget *owner = w->parentWidget()) {
        if (top + height > owner->height())
            top = std::max(0, point.y() - height);
        if (left + width > owner->width())
            left = std::max(0, owner->width() - width);
    }
    w->setGeometry(left, top, width, height);
}

// The height of as many whole rows as fit into height (one at least) with around for the border,
// frame and titles: a list of more rows than it shows scrolls by whole rows, its last shown
// never cut.
int wholeRowsHeight(int height, int rowHeight, int around)
{
    rowHeight = std::max(1, rowHeight);
    return std::max(1, (height - around) / rowHeight) * rowHeight + around;
}

bool canTakeFocus(const QWidget *w)
{
    return w->focusPolicy() != Qt::NoFocus && (!w->parentWidget() || w->parentWidget()->isVisible());
}

QPointer<db::Query> s_dropQuery;

// Ends the rows with the new-entry row unless they end with it already. The row lives in the
// dataset's cache only.
void appendMarkerRow(db::DataSet &ds)
{
    if (ds.fieldCount() == 0)
        return;
    if (!ds.isEmpty() && ds.valueAt(ds.recordCount() - 1, 0).toString() == NewRowMarker)
        return;
    ds.append();
    ds.field(0)->setValue(NewRowMarker);
    ds.post();
}

class ListBoxItemDrawer : public QStyledItemDelegate
{
public:
    ListBoxItemDrawer(QListWidget *list, QColor selected, QColor normal, QColor text)
        : QStyledItemDelegate(list), m_list(list), m_selected(selected), m_normal(normal), m_text(text)
    {
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        DrawListBoxItem(*painter, *m_list, index.row(), option.rect, option.state.testFlag(QStyle::State_Selected),
                        m_selected, m_normal, m_text);
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), DropDownLineHeight};
    }

private:
    QListWidget *m_list;
    QColor m_selected, m_normal, m_text;
};


// The keys of a drop-down shown under a cell or an edit, the same in both editions. While it
// shows, Up, Down, Page Up, Page Down, Return and Escape typed anywhere in its window go to the
// list (the cell editor or edit it was opened from keeps the focus and the typing, so a clerk
// walks the rows, takes one with Return as a click does, or closes the list with Escape); with
// the focus in the list itself the list and its window answer them. Whatever moves the
// window on closes it: Tab, a click outside it, the grid behind it moving to another cell.
class DropDownKeys : public QObject
{
public:
    static DropDownKeys *of(QWidget *list)
    {
        for (QObject *child : list->children())
            if (auto *keys = dynamic_cast<DropDownKeys *>(child))
                return keys;
        return new DropDownKeys(list);
    }

    // Called as the list shows, before it takes any focus. One drop-down is open at a time: the
    // keys go to the one opened last.
    void showing()
    {
        if (QWidget *other = s_open; other && other != m_list && other->isVisible())
            other->hide();
        s_open = m_list;
        m_from = nullptr;
        m_behind = nullptr;
        QWidget *focus = QApplication::focusWidget();
        if (focus && !inList(focus) && focus->window() == m_list->window()) {
            m_from = focus;
            m_behind = gridOf(focus);
        }
        for (const QMetaObject::Connection &c : std::as_const(m_watch))
            disconnect(c);
        m_watch.clear();
        if (widgets::DataGrid *behind = m_behind) {
            auto close = [this] { m_list->hide(); };
            m_watch << connect(behind, &widgets::DataGrid::currentColumnChanged, this, close);
            if (db::DataSet *rows = behind->dataSet())
                m_watch << connect(rows, &db::DataSet::currentChanged, this, close);
        }
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *o, QEvent *e) override
    {
        // A key handed on to the list goes there unfiltered.
        if (s_forwarding)
            return false;
        if (o == m_list && e->type() == QEvent::Hide) {
            stopWatching();
            giveFocusBack();
            return false;
        }
        if (!m_list->isVisible() || !o->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(o);
        if (w->window() != m_list->window())
            return false;
        if (e->type() == QEvent::MouseButtonPress && !inList(w)) {
            m_list->hide();
            return false;
        }
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        const int key = k->key();
        // The list's keys reach it before any shortcut of the window (Escape closing it, say).
        if (e->type() == QEvent::ShortcutOverride) {
            if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || !isListKey(key))
                return false;
            e->accept();
            return true;
        }
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            m_list->hide();
            return false;
        }
        if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || !isListKey(key))
            return false;
        if (auto *box = qobject_cast<QListWidget *>(m_list)) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // An empty list has nothing to take: Return closes it as Escape does.
                if (QListWidgetItem *item = box->currentItem())
                    emit box->itemClicked(item);
                else
                    box->hide();
                return true;
            }
            if (key == Qt::Key_Escape) {
                box->hide();
                return true;
            }
            if (inList(w))
                return false;
            forward(box, k);
            return true;
        }
        auto *grid = static_cast<widgets::DataGrid *>(m_list);
        // Escape closes the list and goes no further, with the focus in the list too: left to
        // the window, it would close the window or cancel the record the clerk is editing.
        if (key == Qt::Key_Escape) {
            grid->hide();
            return true;
        }
        // With the focus in the list the list and its window answer the other keys themselves.
        if (inList(w))
            return false;
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Taken as a click on the row takes it.
            db::DataSet *rows = grid->dataSet();
            if (rows && rows->isActive() && !rows->isEmpty() && rows->currentRow() >= 0)
                emit grid->cellPressed(rows->currentRow(), std::max(0, grid->currentColumn()), QPoint());
            else
                grid->hide();
        } else {
            forward(grid->view(), k);
        }
        return true;
    }

private:
    explicit DropDownKeys(QWidget *list) : QObject(list), m_list(list)
    {
        // The mark every list shown as a drop-down carries from its first showing on, found by
        // this name by whoever walks a window's drop-downs.
        setObjectName(QStringLiteral("dropDownKeys"));
        list->installEventFilter(this);
    }

    static void forward(QWidget *to, const QKeyEvent *k)
    {
        QKeyEvent copy(k->type(), k->key(), k->modifiers(), k->text());
        s_forwarding = true;
        QCoreApplication::sendEvent(to, &copy);
        s_forwarding = false;
    }

    static bool isListKey(int key)
    {
        return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown
               || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
    }

    static widgets::DataGrid *gridOf(QWidget *w)
    {
        for (; w; w = w->parentWidget())
            if (auto *grid = qobject_cast<widgets::DataGrid *>(w))
                return grid;
        return nullptr;
    }

    bool inList(const QWidget *w) const { return w == m_list || m_list->isAncestorOf(w); }

    void stopWatching()
    {
        qApp->removeEventFilter(this);
        for (const QMetaObject::Connection &c : std::as_const(m_watch))
            disconnect(c);
        m_watch.clear();
    }

    // A list closing with the focus in it (a row clicked, the simple edition's list taking its
    // keys) gives the focus back to where the clerk typed before it opened: the cell editor or
    // edit, else the grid behind at its cell. Left to Qt, the focus would go on to the next
    // control of the window, the header's first edit after a line's list.
    void giveFocusBack()
    {
        QWidget *focus = QApplication::focusWidget();
        if (focus && !inList(focus))
            return;
        QWidget *back = m_from;
        if (!back || !back->isVisible())
            back = m_behind ? m_behind->view() : nullptr;
        if (back && back->isVisible() && back->isEnabled())
            back->setFocus(Qt::OtherFocusReason);
    }

    static inline bool s_forwarding = false;
    static inline QPointer<QWidget> s_open;
    QWidget *m_list;
    QPointer<QWidget> m_from;
    QPointer<widgets::DataGrid> m_behind;
    QList<QMetaObject::Connection> m_watch;
};

} // namespace

// ---------------------------------------------------------------- click zones

bool IsXInColumn(const widgets::DataGrid &grid, int colIndex, int x)
{
    if (!columnShown(grid, colIndex))
        return false;
    const int left = grid.columnLeft(colIndex);
    return x > left && x < left + grid.column(colIndex)->width();
}

bool IsXInColumnButton(const widgets::DataGrid &grid, int colIndex, int x)
{
    if (!columnShown(grid, colIndex))
        return false;
    const int left = grid.columnLeft(colIndex);
    return x > left && x < left + ColumnPictureWidth;
}

// ---------------------------------------------------------------- lines and sorting

bool GridColumnHasValue(db::DataSet &ds, const widgets::DataGrid &grid)
{
    if (!ds.isActive())
        return false;
    const db::Field *field = grid.columnCount() > 2 ? ds.findField(grid.column(2)->fieldName()) : nullptr;
    bool found = false;
    ds.disableControls();
    struct Enable
    {
        db::DataSet &ds;
        ~Enable() { ds.enableControls(); }
    } enable{ds};
    for (ds.first(); !ds.eof(); ds.next())
        if (field && !field->asString().trimmed().isEmpty())
            found = true;
    return found;
}

void ToggleGridSort(widgets::GridColumn *column, db::DataSet *ds)
{
    if (!column || !ds)
        return;
    try {
        if (SortToggle) {
            ds->setSort(column->fieldName() + QStringLiteral(" ASC"));
            column->setSortMarker(widgets::SortMarker::Ascending);
        } else {
            ds->setSort(column->fieldName() + QStringLiteral(" DESC"));
            column->setSortMarker(widgets::SortMarker::Descending);
        }
        SortToggle = !SortToggle;
    } catch (...) {
        // A dataset that cannot sort by this column keeps its order.
    }
}

// ---------------------------------------------------------------- drop-downs

int DropDownTag(const QWidget *dropDown)
{
    const QVariant v = dropDown ? dropDown->property(TagProperty) : QVariant();
    return v.isValid() ? v.toInt() : -1;
}

void ShowDropDownList(int tag, QListWidget *listBox, const QString &items, const QString &current,
                      const QPoint &point, int width)
{
    if (!listBox)
        return;
    listBox->raise();
    listBox->setProperty(TagProperty, tag);
    QPalette pal = listBox->palette();
    pal.setColor(QPalette::Base, widgets::GridStyle::shared().dropDownColor);
    listBox->setPalette(pal);

    const QStringList lines = SplitToList(items, u',');
    const int n = int(lines.size());
    // A short list is exactly as high as its lines: drawn without a border, which would take
    // room from them and bring scroll bars that hide a line. A long one holds whole lines in its
    // border.
    listBox->setFrameShape(n < 8 ? QFrame::NoFrame : QFrame::StyledPanel);
    const int height = n < 8 ? n * DropDownLineHeight : wholeRowsHeight(105, DropDownLineHeight, 2 * listBox->frameWidth());
    listBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listBox->setVerticalScrollBarPolicy(n < 8 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    listBox->clear();
    const int frame = 2 * listBox->frameWidth();
    for (const QString &line : lines) {
        auto *item = new QListWidgetItem(line, listBox);
        item->setSizeHint(QSize(width - frame, DropDownLineHeight));
    }

    const int at = int(lines.indexOf(current));
    listBox->setCurrentRow(at >= 0 ? at : (n > 0 ? 0 : -1));
    placeDropDown(listBox, point, width, height);
    DropDownKeys::of(listBox)->showing();
    listBox->show();
    if (IsSimpleEdition() && canTakeFocus(listBox))
        listBox->setFocus();
}

void PrepareDropDownGrid(widgets::DataGrid *grid)
{
    if (!grid)
        return;
    grid->setReadOnly(true);
    grid->setRowSelect(true);
    grid->setTitlesVisible(false);
    grid->setIndicatorVisible(false);
    grid->setFooterVisible(false);
    grid->setHorizontalScrollBarVisible(false);
    grid->setEnterMovesToNextCell(false);
    grid->setAllowAppend(false);
    grid->setAllowInsert(false);
    grid->setAllowDelete(false);
    grid->setRowHeight(DropDownLineHeight);
    grid->setColor(widgets::GridStyle::shared().dropDownColor);
}

db::Query *DropDownQuery()
{
    return s_dropQuery;
}

void ShowDropDownGrid(int tag, widgets::DataGrid *grid, const QString &sql, const QString &current,
                      const QPoint &point, int width, bool addNewRow, const QVariantMap &params)
{
    if (!grid)
        return;
    grid->raise();
    delete s_dropQuery.data(); // grids showing it forget it
    auto *query = new db::Query(qApp);
    query->setObjectName(QStringLiteral("DropDownQry"));
    query->setConnection(&CON());
    query->setCachedUpdates(true);
    s_dropQuery = query;
    if (!grid->dataSet())
        grid->setDataSet(query);

    const bool simple = IsSimpleEdition();
    if (simple && width < 80)
        width = 100;
    grid->setProperty(TagProperty, tag);
    grid->setColor(widgets::GridStyle::shared().dropDownColor);

    OpenSQL(*query, sql, params);
    if (addNewRow)
        appendMarkerRow(*query);

    // Columns made here follow the fields of each new statement; designed ones stay.
    const char *autoColumns = "dropDownAutoColumns";
    if (grid->dataSet() == query && (grid->columnCount() == 0 || grid->property(autoColumns).toBool())) {
        grid->clearColumns();
        grid->addFieldColumns();
        grid->setProperty(autoColumns, true);
    }

    const int rows = query->recordCount();
    const int smallLimit = simple ? 7 : 8;
    int height;
    if (rows < smallLimit) {
        height = rows == 0 ? 20 : rows * DropDownLineHeight;
        grid->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        height = 90;
        grid->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }

    const int columns = grid->columnCount();
    if (columns < 3) {
        if (columns > 0)
            grid->column(0)->setWidth(width);
        if (columns > 1)
            grid->column(1)->setVisible(false);
    } else {
        for (int i = 2; i < columns; ++i)
            grid->column(i)->setVisible(false);
        grid->column(0)->setWidth(width * 40 / 100);
        grid->column(1)->setWidth(width * 60 / 100);
    }

    // The row of the current value, else the first: the "新记录" row appended last must not be
    // where the keyboard starts.
    if (query->fieldCount() > 0 && !query->isEmpty() && !query->locate(query->field(0)->name(), current))
        query->first();
    // A list shows every entry it shows whole, its last too: a short one as high as its rows as
    // drawn, a long one as many whole rows as its height holds, each with the grid's border and
    // the view's frame around them (a row cut in half hides the amount the clerk picks by).
    if (rows > 0) {
        const QHeaderView *titles = grid->view()->horizontalHeader();
        const int around = 2 + 2 * grid->view()->frameWidth() + (titles->isHidden() ? 0 : titles->height());
        if (rows < smallLimit)
            height = std::max(height, grid->view()->verticalHeader()->length() + around);
        else
            height = wholeRowsHeight(height, grid->view()->verticalHeader()->sectionSize(0), around);
    }
    placeDropDown(grid, point, width, height);
    grid->syncCurrentRow();
    if (simple && rows == 0) {
        grid->hide();
        return;
    }
    DropDownKeys::of(grid)->showing();
    grid->show();
    if (simple && canTakeFocus(grid))
        grid->view()->setFocus();
}

void RefreshDropDownGrid(widgets::DataGrid *grid, const std::function<void()> &action)
{
    if (action)
        action();
    if (!grid)
        return;
    db::DataSet *ds = grid->dataSet();
    if (!ds)
        return;
    ds->close();
    ds->open();
    appendMarkerRow(*ds);
    const int rows = s_dropQuery ? s_dropQuery->recordCount() : ds->recordCount();
    int height;
    if (rows < 11) {
        height = rows == 0 ? 20 : rows * DropDownLineHeight + DropDownLineHeight;
        grid->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        height = 160;
        grid->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    if (rows >= 11) {
        const QHeaderView *titles = grid->view()->horizontalHeader();
        const int around = 2 + 2 * grid->view()->frameWidth() + (titles->isHidden() ? 0 : titles->height());
        height = wholeRowsHeight(height, grid->view()->verticalHeader()->sectionSize(0), around);
    }
    grid->resize(grid->width(), height);
    // The new entry is the last real row, just before the marker.
    ds->last();
    ds->prior();
    grid->syncCurrentRow();
}

void RefreshDropDownGrid(widgets::DataGrid *grid, QAction *action)
{
    RefreshDropDownGrid(grid, [action] {
        if (action)
            action->trigger();
    });
}

// ---------------------------------------------------------------- drawing

void DrawListBoxItem(QPainter &painter, const QListWidget &listBox, int index, const QRect &rect, bool selected,
                     const QColor &selectedColor, const QColor &normalColor, const QColor &)
{
    painter.save();
    painter.fillRect(rect, selected ? selectedColor : normalColor);
    if (const QListWidgetItem *item = listBox.item(index)) {
        painter.setPen(listBox.palette().color(QPalette::WindowText));
        painter.setFont(listBox.font());
        painter.drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, item->text());
    }
    painter.restore();
}

void InstallListBoxItemDrawing(QListWidget *listBox, const QColor &selectedColor, const QColor &normalColor,
                               const QColor &textColor)
{
    if (!listBox)
        return;
    QAbstractItemDelegate *old = listBox->itemDelegate();
    listBox->setItemDelegate(new ListBoxItemDrawer(listBox, selectedColor, normalColor, textColor));
    if (old && old->parent() == listBox)
        old->deleteLater();
}

namespace {
// The highlight picks the current cell's colours and leaves the drawing to the hook the grid had
// before (a window's own marks), if any. Styling a grid again swaps the colour instead of wrapping
// the highlight in itself.
struct HighlightHook
{
    widgets::DataGrid::CellDrawHook inner;
    QColor selectedColor;

    void operator()(widgets::DataGrid::CellPaint &cell) const
    {
        if (cell.current) {
            cell.foreground = widgets::GridStyle::shared().textColor;
            cell.background = selectedColor;
        }
        if (inner)
            inner(cell);
        else if (cell.drawDefault)
            cell.drawDefault();
    }
};
} // namespace

void DrawGridCellHighlighted(widgets::DataGrid::CellPaint &cell, const QColor &selectedColor, const QColor &,
                             const QColor &)
{
    HighlightHook{{}, selectedColor}(cell);
}

void InstallGridCellHighlight(widgets::DataGrid *grid, const QColor &selectedColor)
{
    if (!grid)
        return;
    widgets::DataGrid::CellDrawHook inner = grid->cellDrawHook();
    if (const auto *installed = inner.target<HighlightHook>())
        inner = installed->inner;
    grid->setCellDrawHook(HighlightHook{std::move(inner), selectedColor});
}

QPoint CurrentCellCorner(const widgets::DataGrid &grid, const QWidget *to, int *width)
{
    *width = 120;
    if (grid.isEditorOpen() && grid.editor()) {
        *width = std::max(grid.editor()->width(), 60);
        return grid.editor()->mapTo(to, QPoint(0, 0));
    }
    const int row = grid.currentRow();
    const int column = grid.currentColumn();
    for (widgets::GridView *v : {grid.frozenView(), grid.view()}) {
        if (!v || !v->isVisible() || row < 0 || column < 0 || v->isColumnHidden(column))
            continue;
        const QRect cell = v->visualRect(grid.model()->index(row, column));
        if (cell.isValid()) {
            *width = std::max(cell.width(), 60);
            return v->viewport()->mapTo(to, cell.topLeft());
        }
    }
    return grid.mapTo(to, QPoint(0, 0));
}

void ShowFirstEditButton(widgets::GridColumn *column, bool shown)
{
    QList<widgets::EditButton> buttons = column->editButtons();
    if (!buttons.isEmpty() && buttons.first().visible != shown) {
        buttons.first().visible = shown;
        column->setEditButtons(buttons);
    }
}
