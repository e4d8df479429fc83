#include "core/GridHelpers.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/TextUtils.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/GridView.h"
#include <QAction>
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
// would pass the parent's height.
void placeDropDown(QWidget *w, const QPoint &point, int width, int height)
{
    int top = point.y() + DropDownLineHeight;
    if (const QWidget *owner = w->parentWidget(); owner && top + height > owner->height())
        top = point.y() - height;
    w->setGeometry(point.x(), top, width, height);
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
    const int height = n < 8 ? n * DropDownLineHeight : 105;
    // A short list is exactly as high as its lines: drawn without a border, which would take
    // room from them and bring scroll bars that hide a line.
    listBox->setFrameShape(n < 8 ? QFrame::NoFrame : QFrame::StyledPanel);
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
    placeDropDown(grid, point, width, height);
    grid->syncCurrentRow();
    if (simple && rows == 0) {
        grid->hide();
        return;
    }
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
