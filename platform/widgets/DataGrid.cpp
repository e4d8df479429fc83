/*
 * Builds a grid over a dataset from two panes that share one model and, while columns are frozen,
 * one selection, with a footer and a separate scroll bar, and keeps the current cell and the
 * dataset's current record in step. A row chosen in a pane moves the dataset at once through
 * moveDataSetTo; a move of the dataset only marks a sync as pending, which syncCurrentRow carries
 * out later. The flags m_movingDataSet and m_fromDataSet stop each direction from answering the
 * other. Columns belong to the model, and applyColumnLayout copies their widths and visibility to
 * the panes. Ticks are kept as dataset bookmarks.
 */
#include "platform/widgets/DataGrid.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/DropDowns.h"
#include "platform/widgets/GridEditors.h"
#include "platform/widgets/GridFooter.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/UiErrors.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPainter>
#include <QScopedValueRollback>
#include <QTimerEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace widgets {

namespace {
// Ticks name rows by their place in the dataset's store. While a grid holds ticks its dataset
// keeps its rows: the server reading them again in another order or filter (DataSet) would put
// other rows at those places.
void noteTicks(db::DataSet *ds, bool any)
{
    // May be null: setDataSet calls this for the old and the new dataset, and either can be
    // missing.
    if (ds)
        ds->setRowsHeldByPlace(any);
}
} // namespace

DataGrid::DataGrid(QWidget *parent) : QWidget(parent), m_style(GridStyle::shared())
{
    m_model = new DataGridModel(this);
    // Covers each change of the ticks that is announced by ticksChanged. Code that clears them
    // without the signal calls noteTicks itself.
    connect(this, &DataGrid::ticksChanged, this, [this] { noteTicks(dataSet(), !m_ticks.isEmpty()); });
    m_frozenView = new GridView(this, true, this);
    m_frozenView->setObjectName(QStringLiteral("frozenView"));
    m_view = new GridView(this, false, this);
    m_view->setObjectName(QStringLiteral("view"));
    m_view->setModel(m_model);
    // The main view's selection model is the one the whole grid works with; attachFrozenPane gives
    // it to the frozen pane too, so both show the same current cell.
    m_selection = m_view->selectionModel();
    // The frozen pane takes the model when the grid has frozen columns (attachFrozenPane): a
    // view holding the model lays out a header section per row at every reset, hidden or not.
    m_footer = new GridFooter(this);
    m_footer->setObjectName(QStringLiteral("footer"));
    m_hbar = new QScrollBar(Qt::Horizontal, this);
    m_hbar->setObjectName(QStringLiteral("horizontalScrollBar"));

    auto *panes = new QHBoxLayout;
    panes->setContentsMargins(0, 0, 0, 0);
    panes->setSpacing(0);
    panes->addWidget(m_frozenView);
    panes->addWidget(m_view, 1);
    auto *lay = new QVBoxLayout(this);
    // The margin of one pixel leaves room for the frame drawn in paintEvent.
    lay->setContentsMargins(1, 1, 1, 1);
    lay->setSpacing(0);
    lay->addLayout(panes, 1);
    lay->addWidget(m_footer);
    lay->addWidget(m_hbar);
    m_frozenView->hide();
    m_frozenView->verticalHeader()->hide();
    m_footer->hide();

    connect(m_selection, &QItemSelectionModel::currentRowChanged, this, &DataGrid::onViewCurrentRowChanged);
    connect(m_selection, &QItemSelectionModel::currentColumnChanged, this, &DataGrid::onViewCurrentColumnChanged);
    // Another cell: a character typed into a cell that takes only a pick is told again there.
    connect(m_selection, &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        // The point holds the column as x and the row as y.
        if (m_pickOnlySaid && *m_pickOnlySaid != QPoint(current.column(), current.row()))
            m_pickOnlySaid.reset();
    });
    // Rows read anew (another bill, a new one): a cell of theirs was told nothing yet, though it
    // stands where the one told did.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { m_pickOnlySaid.reset(); });
    connect(m_model, &DataGridModel::contentChanged, m_footer, &GridFooter::invalidate);
    connect(m_model, &DataGridModel::rowValuesChanged, m_footer, &GridFooter::rowChanged);
    connect(m_model, &DataGridModel::rowAdded, m_footer, &GridFooter::rowInserted);
    connect(m_model, &DataGridModel::rowDropped, m_footer, &GridFooter::rowRemoved);
    // Rows read, or changed all at once (their controls enabled again): measured again.
    connect(m_model, &DataGridModel::contentChanged, this, &DataGrid::fitColumnsToContent);
    connect(m_model, &DataGridModel::rowValuesChanged, this, &DataGrid::fitRow);
    connect(m_model, &DataGridModel::rowAdded, this, &DataGrid::fitRow);
    for (GridView *v : {m_view, m_frozenView}) {
        connect(v->horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::onTitleClicked);
        connect(v->horizontalHeader(), &QHeaderView::sectionResized, this,
                [this](int logical, int, int size) { onSectionResized(logical, size); });
    }
    // The frozen pane scrolls vertically with the main one.
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, m_frozenView->verticalScrollBar(), &QScrollBar::setValue);
    // The two connections form a loop that ends by itself: a scroll bar set to the value it
    // already has emits nothing. The same holds for the pair of horizontal bars below.
    connect(m_frozenView->verticalScrollBar(), &QScrollBar::valueChanged, m_view->verticalScrollBar(), &QScrollBar::setValue);
    // A pane given the rows later (frozen columns set while scrolled) starts where the main one is.
    connect(m_frozenView->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { m_frozenView->verticalScrollBar()->setValue(m_view->verticalScrollBar()->value()); });
    // The separate horizontal scroll bar drives the main view.
    QScrollBar *inner = m_view->horizontalScrollBar();
    // The inner bar knows the width of the columns, so its range and steps are copied out each
    // time the range changes. With nothing to scroll the outer bar stays in place but is disabled.
    connect(inner, &QScrollBar::rangeChanged, this, [this](int min, int max) {
        m_hbar->setRange(min, max);
        m_hbar->setPageStep(m_view->horizontalScrollBar()->pageStep());
        m_hbar->setSingleStep(m_view->horizontalScrollBar()->singleStep());
        m_hbar->setEnabled(max > min);
    });
    connect(inner, &QScrollBar::valueChanged, m_hbar, &QScrollBar::setValue);
    connect(m_hbar, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    m_hbar->setEnabled(false);
    connect(qApp, &QApplication::focusChanged, this, &DataGrid::onFocusChanged);
    setFocusProxy(m_view);
    setColor(m_style.gridColor);
    updateRowHeights();
    updateTitleHeight();
}

DataGrid::~DataGrid()
{
    m_destroying = true;
    // Deleting a child that has the focus makes the application announce a focus change; cut off
    // here, onFocusChanged does not run in the middle of the destruction.
    disconnect(qApp, nullptr, this, nullptr);
    for (auto &c : m_dsConns)
        disconnect(c);
    disconnect(m_currentConn);
    // Views, editors and drop-downs go while the grid they call back is still whole.
    delete m_dropList;
    delete m_dropGrid;
    delete m_frozenView;
    delete m_view;
    m_frozenView = m_view = nullptr;
}

void DataGrid::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(m_style.lineColor.darker(130));
    // A rectangle drawn with a one pixel pen reaches one pixel past its width and height, so it is
    // made smaller to keep the right and bottom lines inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void DataGrid::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        // The panes get the font before the heights are computed, because updateRowHeights
        // measures the main view's font.
        for (GridView *v : {m_view, m_frozenView})
            v->setFont(font());
        updateRowHeights();
        fitColumnsToContent();
    }
}

// ---------------------------------------------------------------- data

db::DataSet *DataGrid::dataSet() const
{
    return m_model->dataSet();
}

void DataGrid::setDataSet(db::DataSet *ds)
{
    if (ds == dataSet())
        return;
    for (auto &c : m_dsConns)
        disconnect(c);
    m_dsConns.clear();
    disconnect(m_currentConn);
    // The old dataset is released while it can still be reached through the model. Its ticks go
    // too, as their bookmarks name places in that dataset only.
    noteTicks(dataSet(), false);
    m_ticks.clear();
    noteTicks(ds, false);
    m_model->setDataSet(ds);
    if (ds) {
        m_dsConns.push_back(connect(ds, &db::DataSet::rowsReset, this, &DataGrid::onDataSetRowsReset));
        // Totals given for rows that came in the background belong to that reading alone.
        m_dsConns.push_back(connect(ds, &db::DataSet::fetchFinished, m_footer, [this] {
            m_footer->setTotals(-1, {});
        }));
        m_dsConns.push_back(connect(ds, &db::DataSet::stateChanged, this, &DataGrid::onDataSetStateChanged));
    }
    // watchCurrentRow connects only while this handle is empty.
    m_currentConn = {};
    watchCurrentRow();
    requestSync();
}

// ---------------------------------------------------------------- columns

GridColumn *DataGrid::addColumn(const QString &fieldName, const QString &title, int width)
{
    return insertColumn(columnCount(), fieldName, title, width);
}

GridColumn *DataGrid::insertColumn(int pos, const QString &fieldName, const QString &title, int width)
{
    auto col = std::make_unique<GridColumn>(nullptr, fieldName);
    // A row-arrow column holds pictures, not values: given no title it shows none.
    const bool picture = col->kind() == ColumnKind::RowArrow;
    // The title given wins, then the label of the dataset's field, then the field name. Without a
    // dataset, or a field of that name in it, the field name stays.
    col->m_title = title.isEmpty() && !picture ? fieldName : title;
    col->m_width = width;
    if (const db::DataSet *ds = dataSet())
        if (const db::Field *f = ds->findField(fieldName))
            if (title.isEmpty() && !picture)
                col->m_title = f->label();
    GridColumn *c = m_model->insertColumn(pos, std::move(col));
    // Linked only once the model holds the column, because columnChanged looks it up there and
    // ignores one it does not find.
    c->m_grid = this;
    applyColumnLayout();
    updateTitleHeight();
    // At most the first FitRows rows are handed over for measuring, however long the table is.
    fitColumn(columnIndex(c), 0, std::min(m_model->rowCount(), FitRows));
    return c;
}

void DataGrid::addFieldColumns()
{
    const db::DataSet *ds = dataSet();
    if (!ds)
        return;
    for (int i = 0; i < ds->fieldCount(); ++i) {
        const db::Field *f = ds->field(i);
        if (!f->visible())
            continue;
        // A field without a display width of its own gets 80.
        addColumn(f->name(), f->label(), f->displayWidth() > 0 ? f->displayWidth() : 80);
    }
}

void DataGrid::removeColumn(int index)
{
    // Closed while the indexes still hold: m_editorColumn is a plain index and would name another
    // column after the removal.
    closeEditor();
    m_model->removeColumn(index);
    applyColumnLayout();
    updateTitleHeight();
}

void DataGrid::clearColumns()
{
    closeEditor();
    m_model->clearColumns();
    applyColumnLayout();
    updateTitleHeight();
}

void DataGrid::moveColumn(int from, int to)
{
    closeEditor();
    m_model->moveColumn(from, to);
    // The same titles are still there, only in another order, so their height needs no update.
    applyColumnLayout();
}

int DataGrid::columnCount() const
{
    return m_model->gridColumnCount();
}

GridColumn *DataGrid::column(int index) const
{
    return m_model->column(index);
}

GridColumn *DataGrid::columnByField(const QString &fieldName) const
{
    // Field names are compared without regard to case, and the first match wins when several
    // columns show the same field.
    for (int i = 0; i < columnCount(); ++i)
        if (column(i)->fieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return column(i);
    return nullptr;
}

GridColumn *DataGrid::columnByName(const QString &name) const
{
    for (int i = 0; i < columnCount(); ++i)
        if (column(i)->name().compare(name, Qt::CaseInsensitive) == 0)
            return column(i);
    return nullptr;
}

int DataGrid::columnIndex(const GridColumn *c) const
{
    return m_model->indexOf(c);
}

int DataGrid::firstVisibleColumn(int from) const
{
    // A negative start counts as 0. The result is -1 when no column from there on is visible,
    // which callers have to expect.
    for (int i = std::max(0, from); i < columnCount(); ++i)
        if (column(i)->isVisible())
            return i;
    return -1;
}

int DataGrid::columnLeft(int index) const
{
    GridView *v = viewFor(index);
    if (!v || v->isColumnHidden(index) || !column(index))
        return -1;
    const int vx = v->viewport()->mapTo(this, QPoint(0, 0)).x();
    // The section position already includes the scroll offset, so adding the viewport's left edge
    // gives the grid's own coordinates: an edge at 200 and a section at 50 give 250.
    return vx + v->horizontalHeader()->sectionViewportPosition(index);
}

int DataGrid::columnAt(int x) const
{
    for (GridView *v : {m_frozenView, m_view}) {
        if (!v->isVisible())
            continue;
        const int vx = v->viewport()->mapTo(this, QPoint(0, 0)).x();
        // The viewport's bounds decide the pane, since both panes have a section for each column.
        // With a viewport starting at 200, an x of 250 is looked up in its header at 50.
        if (x < vx || x >= vx + v->viewport()->width())
            continue;
        const int c = v->horizontalHeader()->logicalIndexAt(x - vx);
        if (c >= 0 && !v->isColumnHidden(c))
            return c;
    }
    return -1;
}

void DataGrid::columnChanged(GridColumn *c, GridColumn::Change what)
{
    // A column that is not in the model, such as one still being set up, changes nothing on
    // screen.
    const int index = columnIndex(c);
    if (index < 0)
        return;
    switch (what) {
    case GridColumn::Change::Layout:
        m_model->resolveFields();
        applyColumnLayout(index);
        updateFrozenGeometry();
        m_footer->invalidate();
        break;
    case GridColumn::Change::Title:
        // The empty row range measures the title alone, as the values have not changed.
        fitColumn(index, 0, 0);
        updateTitleHeight();
        m_view->horizontalHeader()->viewport()->update();
        m_frozenView->horizontalHeader()->viewport()->update();
        break;
    case GridColumn::Change::Look:
    case GridColumn::Change::Editing:
        // A new text hook or currency shows the values in other texts.
        if (what == GridColumn::Change::Look)
            fitColumn(index, 0, std::min(m_model->rowCount(), FitRows));
        // The open editor of the column shows its buttons as they are now.
        if (auto *e = qobject_cast<GridCellEditor *>(m_editor.data()); e && what == GridColumn::Change::Editing
                                                                          && m_editorColumn == index)
            e->showButtons(this, index);
        m_view->viewport()->update();
        m_frozenView->viewport()->update();
        break;
    case GridColumn::Change::Footer:
        // A new number format too.
        fitColumn(index, 0, std::min(m_model->rowCount(), FitRows));
        m_footer->invalidate();
        m_view->viewport()->update();
        m_frozenView->viewport()->update();
        break;
    }
}

void DataGrid::applyColumnLayout(int col)
{
    GridColumn *c = column(col);
    if (!c)
        return;
    // setColumnWidth makes the headers report a resize. The guard keeps onSectionResized from
    // taking that for a drag by the user and marking the width as the user's own.
    QScopedValueRollback guard(m_applyingLayout, true);
    // A visible column shows in exactly one pane: with m_frozen at 2, columns 0 and 1 are in the
    // frozen pane and the rest in the main one. An invisible column is hidden in both.
    const bool frozen = col < m_frozen;
    m_view->setColumnHidden(col, !c->isVisible() || frozen);
    m_frozenView->setColumnHidden(col, !c->isVisible() || !frozen);
    m_view->setColumnWidth(col, c->width());
    m_frozenView->setColumnWidth(col, c->width());
}

void DataGrid::applyColumnLayout()
{
    for (int i = 0; i < columnCount(); ++i)
        applyColumnLayout(i);
    updateFrozenGeometry();
    m_footer->invalidate();
}

void DataGrid::onSectionResized(int column, int newSize)
{
    if (m_applyingLayout)
        return;
    GridColumn *c = this->column(column);
    // A section being hidden reports size 0, which must not become the column's width.
    if (!c || newSize <= 0 || newSize == c->width())
        return;
    c->m_width = newSize;
    c->m_userWidth = true; // dragged by the user
    // Both panes keep the same width for the column, so it is right when the column later changes
    // panes. The guard stops the resize this causes from coming back here.
    QScopedValueRollback guard(m_applyingLayout, true);
    m_view->setColumnWidth(column, newSize);
    m_frozenView->setColumnWidth(column, newSize);
    updateFrozenGeometry();
    m_footer->update();
}

void DataGrid::updateFrozenGeometry()
{
    const bool frozen = m_frozen > 0;
    m_frozenView->setVisible(frozen);
    // The row indicator belongs at the far left, so only the leftmost pane in use shows its
    // vertical header.
    m_frozenView->verticalHeader()->setVisible(frozen && m_indicator);
    m_view->verticalHeader()->setVisible(!frozen && m_indicator);
    for (GridView *v : {m_view, m_frozenView}) {
        auto *ind = static_cast<GridIndicator *>(v->verticalHeader());
        ind->setFixedWidth(ind->preferredWidth());
    }
    if (frozen) {
        int w = m_indicator ? m_frozenView->verticalHeader()->width() : 0;
        // The frozen pane is exactly as wide as what it shows: an indicator of 20 and visible
        // columns of 80 and 100 give 200, and a hidden column adds nothing. The minimum is needed
        // because m_frozen may exceed the number of columns.
        for (int i = 0; i < std::min(m_frozen, columnCount()); ++i)
            if (column(i)->isVisible())
                w += column(i)->width();
        m_frozenView->setFixedWidth(w);
    }
    m_footer->update();
}

void DataGrid::updateRowHeights()
{
    const int fontH = QFontMetrics(m_view->font()).height() + 3;
    // A height set by the caller wins. Otherwise the larger of the style's height and the font's
    // is used: a font 19 high needs 22 and overrides a style height of 20.
    const int h = m_rowHeight > 0 ? m_rowHeight : std::max(m_style.rowHeight, fontH);
    for (GridView *v : {m_view, m_frozenView}) {
        v->verticalHeader()->setDefaultSectionSize(h);
        v->verticalHeader()->setMinimumSectionSize(1);
    }
    m_footer->updateGeometry();
    m_footer->setFixedHeight(h + 2);
}

int DataGrid::rowHeight() const
{
    return m_view->verticalHeader()->defaultSectionSize();
}

void DataGrid::setRowsFitText(bool on)
{
    m_rowsFitText = on;
    for (GridView *v : {m_view, m_frozenView})
        v->verticalHeader()->setSectionResizeMode(on ? QHeaderView::ResizeToContents : QHeaderView::Interactive);
    m_view->viewport()->update();
}

void DataGrid::setRowHeight(int h)
{
    // Zero or less returns to the height computed from style and font.
    m_rowHeight = h;
    updateRowHeights();
}

void DataGrid::updateTitleHeight()
{
    for (GridView *v : {m_view, m_frozenView}) {
        QHeaderView *hh = v->horizontalHeader();
        hh->setFixedHeight(hh->sizeHint().height());
        hh->setVisible(m_titles);
    }
}

bool DataGrid::hasTwoLevelTitles() const
{
    // A bar in a title separates its two levels, as in "A|B". Hidden columns do not count, so
    // hiding the last such column changes the answer.
    for (int i = 0; i < columnCount(); ++i)
        if (column(i)->isVisible() && column(i)->title().contains(u'|'))
            return true;
    return false;
}

void DataGrid::setTitleFont(const QFont &f)
{
    for (GridView *v : {m_view, m_frozenView})
        v->horizontalHeader()->setFont(f);
    updateTitleHeight();
    // Rows are left out of the measuring, as the title font does not touch their texts.
    for (int i = 0; i < columnCount(); ++i)
        fitColumn(i, 0, 0);
}

QFont DataGrid::titleFont() const
{
    return m_view->horizontalHeader()->font();
}

void DataGrid::setTitleHeight(int h)
{
    m_style.titleHeight = h;
    updateTitleHeight();
}

// ---------------------------------------------------------------- options

void DataGrid::setReadOnly(bool r)
{
    m_readOnly = r;
    m_model->setReadOnly(r);
    if (r)
        closeEditor();
    m_view->viewport()->update();
}

void DataGrid::setRowSelect(bool on)
{
    m_rowSelect = on;
    for (GridView *v : {m_view, m_frozenView})
        v->setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void DataGrid::setAlwaysShowEditor(bool on)
{
    m_alwaysShowEditor = on;
}

void DataGrid::setEnterMovesToNextCell(bool on)
{
    m_enterMoves = on;
}

void DataGrid::setFrozenColumns(int count)
{
    m_frozen = std::max(0, count);
    // Attached before the layout is applied: without the model the pane has no sections to hide or
    // size.
    attachFrozenPane(m_frozen > 0);
    applyColumnLayout();
}

void DataGrid::attachFrozenPane(bool on)
{
    const bool attached = m_frozenView->model() == m_model;
    if (on == attached)
        return;
    if (!on) {
        closeEditor();
        // The view makes a selection model of its own over an empty model; the shared one stays
        // with the main view.
        m_frozenView->setModel(nullptr);
        return;
    }
    QItemSelectionModel *own = m_frozenView->selectionModel();
    m_frozenView->setModel(m_model);
    // setModel makes a new selection model and does not delete the one before it. Both leftovers
    // are deleted below, once the shared one is in place; the comparisons keep the shared one
    // alive and prevent a double delete.
    QItemSelectionModel *unused = m_frozenView->selectionModel();
    m_frozenView->setSelectionModel(m_selection);
    if (unused != m_selection)
        delete unused;
    if (own && own != m_selection && own != unused)
        delete own;
    m_frozenView->setFont(m_view->font());
}

void DataGrid::setIndicatorVisible(bool on)
{
    m_indicator = on;
    updateFrozenGeometry();
}

void DataGrid::setTitlesVisible(bool on)
{
    m_titles = on;
    updateTitleHeight();
}

void DataGrid::setFooterVisible(bool on)
{
    m_footer->setVisible(on);
}

bool DataGrid::footerVisible() const
{
    // Asks whether the footer was hidden, not whether it is on screen, so the answer is also right
    // before the grid is shown.
    return !m_footer->isHidden();
}

void DataGrid::setHorizontalScrollBarVisible(bool on)
{
    m_hbarWanted = on;
    m_hbar->setVisible(on);
}

void DataGrid::setGridLinesVisible(bool on)
{
    m_gridLines = on;
    m_view->viewport()->update();
    m_frozenView->viewport()->update();
}

void DataGrid::setGridStyle(const GridStyle &style)
{
    m_style = style;
    setColor(style.gridColor);
    updateRowHeights();
    updateTitleHeight();
    updateFrozenGeometry();
    // The style holds the figures' formats: their texts may be longer now.
    fitColumnsToContent();
    update();
    m_view->viewport()->update();
    m_frozenView->viewport()->update();
}

void DataGrid::setColor(const QColor &c)
{
    m_style.gridColor = c;
    for (GridView *v : {m_view, m_frozenView}) {
        QPalette pal = v->palette();
        // Base is the background of an item view, so the area below the last row takes the colour
        // too.
        pal.setColor(QPalette::Base, c);
        v->setPalette(pal);
        v->viewport()->update();
    }
}

void DataGrid::setAlternateRowColor(const QColor &c)
{
    m_alternateColor = c;
    m_view->viewport()->update();
    m_frozenView->viewport()->update();
}

void DataGrid::setSelectedCellColor(const QColor &c)
{
    m_style.selectedCellColor = c;
    m_view->viewport()->update();
}

// ---------------------------------------------------------------- current position

int DataGrid::currentRow() const
{
    const db::DataSet *ds = dataSet();
    return ds && ds->isActive() ? ds->currentRow() : -1;
}

int DataGrid::currentColumn() const
{
    const QModelIndex cur = m_selection->currentIndex();
    // Without a current cell the last column known is given, which may have been set before there
    // were any rows.
    return cur.isValid() ? cur.column() : m_lastColumn;
}

void DataGrid::setCurrentColumn(int column)
{
    const int row = currentRow();
    // With no current record there is no cell to go to. The column is remembered, and
    // syncCurrentRow uses it when a record comes.
    if (row < 0) {
        m_lastColumn = column;
        return;
    }
    setCurrentCell(row, column);
}

GridView *DataGrid::viewFor(int column) const
{
    return column >= 0 && column < m_frozen ? m_frozenView : m_view;
}

void DataGrid::setCurrentCell(int row, int column)
{
    // The views may lag behind the dataset. With the views still on row 3 and the dataset on 7, a
    // request for row 3 would change nothing in the selection and the dataset would never move.
    syncIfPending();
    if (column < 0 || column >= columnCount())
        column = firstVisibleColumn();
    m_lastColumn = column;
    if (column < 0 || row < 0 || row >= m_model->rowCount())
        return;
    GridView *v = viewFor(column);
    // Focus moves to the column's pane only if the grid already has it, so a call from the program
    // takes it from no other widget. An editor open in that same pane keeps it.
    if (ownsWidget(QApplication::focusWidget()) && !v->hasFocus() && !(editor() && editor()->hasFocus() && editor()->parentWidget() == v->viewport()))
        v->setFocus();
    const auto flags = m_rowSelect ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                   : QItemSelectionModel::ClearAndSelect;
    // For a new row the selection's signal brings onViewCurrentRowChanged, which moves the
    // dataset.
    m_selection->setCurrentIndex(m_model->index(row, column), flags);
}

bool DataGrid::moveDataSetTo(int row)
{
    db::DataSet *ds = dataSet();
    // Callers have checked that there is a dataset. The flag makes onDataSetCurrentChanged ignore
    // the moves made here, as the views are already where they lead.
    QScopedValueRollback guard(m_movingDataSet, true);
    // Leaving a new row that nobody touched drops it, as the classic grids did.
    if (ds->state() == db::DataSet::State::Insert && !ds->isModified() && ds->currentRow() != row) {
        guarded([&] { ds->cancel(); });
        // Dropping the new row moves the rows below it up, so the target is read again from the
        // selection: with the new row at 2, a click on row 5 means row 4 afterwards.
        row = m_selection->currentIndex().row();
    }
    if (row < 0)
        return false;
    return guarded([&] {
        // A refusal that is only returned is turned into an exception, so it ends the guarded call
        // in the same way as one that was thrown.
        if (!ds->moveTo(row))
            throw db::Abort();
    });
}

void DataGrid::onViewCurrentRowChanged(const QModelIndex &current, const QModelIndex &)
{
    db::DataSet *ds = dataSet();
    // While m_fromDataSet is set the views are following the dataset, and moving it again from
    // here would go in a circle.
    if (m_fromDataSet || !ds || !ds->isActive() || !current.isValid())
        return;
    if (current.row() != ds->currentRow()) {
        moveDataSetTo(current.row());
        if (ds->currentRow() != m_selection->currentIndex().row())
            requestSync(); // refused: the views go back to the dataset's row
    }
    m_view->verticalHeader()->viewport()->update();
    m_frozenView->verticalHeader()->viewport()->update();
}

void DataGrid::onViewCurrentColumnChanged(const QModelIndex &current, const QModelIndex &)
{
    if (current.isValid()) {
        // Remembered so that syncCurrentRow can return to this column when there is no current
        // cell, for instance after the rows were read again.
        m_lastColumn = current.column();
        emit currentColumnChanged(current.column());
    }
}

void DataGrid::watchCurrentRow()
{
    // The test keeps it to one connection, however often it is called.
    if (!m_currentConn)
        if (db::DataSet *ds = dataSet())
            m_currentConn = connect(ds, &db::DataSet::currentChanged, this, &DataGrid::onDataSetCurrentChanged);
}

void DataGrid::onDataSetCurrentChanged()
{
    if (m_movingDataSet)
        return;
    // The first move arms the catch-up; until it has run, further moves need not tell the grid,
    // so a walk through many rows sends its signals to nobody.
    disconnect(m_currentConn);
    m_currentConn = {};
    requestSync();
}

void DataGrid::onDataSetRowsReset()
{
    const db::DataSet *ds = dataSet();
    // Rows read again in another shape by the server: the ticked places hold other rows now.
    if (ds && ds->resetIsReread() && !m_ticks.isEmpty()) {
        m_ticks.clear();
        emit ticksChanged();
    }
    // The same rows in a new order keep their sums and counts.
    if (ds && ds->resetIsReorder() && m_model->rowCount() == ds->recordCount()) {
        m_footer->rowsReordered();
        requestSync(true);
        return;
    }
    m_footer->invalidate();
    fitColumnsToContent();
    requestSync();
}

void DataGrid::onDataSetStateChanged()
{
    const db::DataSet *ds = dataSet();
    if (ds && !ds->isActive()) {
        // The bookmarks mean nothing once the dataset is closed. No ticksChanged goes out here, so
        // the hold on the rows is released directly.
        m_ticks.clear();
        noteTicks(m_model->dataSet(), false);
    }
    m_view->verticalHeader()->viewport()->update();
    m_frozenView->verticalHeader()->viewport()->update();
}

void DataGrid::requestSync(bool afterLayout)
{
    // Two flags are needed: m_syncPending says that the views are behind, m_syncPosted that a
    // queued call is on its way. setCurrentCell may catch up before that call arrives, which then
    // finds nothing left to do.
    m_syncPending = true;
    // The dataset moved under an open editor: its keystrokes are already in the field of the
    // row it was on, so it closes without writing; it opens again on the new row when the views
    // catch up. Walking many rows therefore costs one close, not an editor per row.
    if (m_editor) {
        for (GridView *v : {m_view, m_frozenView})
            v->closeOpenEditor();
    }
    if (afterLayout) {
        // The views lay out rows put in a new order on a timer of their own, at the next turn of
        // the event loop; the catch-up follows right after on one too, so the rows are painted
        // once, where the current record has taken them (caught up earlier, they would be painted
        // first where they stood and then again).
        if (!m_layoutSync.isActive())
            m_layoutSync.start(0, this);
        return;
    }
    if (m_layoutSync.isActive())
        return; // the catch-up after the layout is as soon
    if (!m_syncPosted) {
        m_syncPosted = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before the work, so a move of the dataset during the catch-up can post
                // another call.
                m_syncPosted = false;
                syncIfPending();
            },
            Qt::QueuedConnection);
    }
}

void DataGrid::timerEvent(QTimerEvent *e)
{
    if (e->timerId() != m_layoutSync.timerId()) {
        QWidget::timerEvent(e);
        return;
    }
    // The timer would fire again and again until stopped. Stopping it first also lets a request
    // made during the sync start it anew.
    m_layoutSync.stop();
    syncIfPending();
}

void DataGrid::syncIfPending()
{
    if (m_syncPending)
        syncCurrentRow();
}

void DataGrid::syncCurrentRow()
{
    m_syncPending = false;
    // Listening starts again before the early returns below, so a closed or empty dataset is still
    // heard when it next moves.
    watchCurrentRow();
    const db::DataSet *ds = dataSet();
    m_view->verticalHeader()->viewport()->update();
    m_frozenView->verticalHeader()->viewport()->update();
    if (!ds || !ds->isActive() || columnCount() == 0)
        return;
    const int row = ds->currentRow();
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QModelIndex cur = m_selection->currentIndex();
    if (cur.isValid() && cur.row() == row) {
        // Already there (a new order that left the record in its place): the editor the move
        // closed opens again.
        if (m_alwaysShowEditor && !m_editor)
            postOpenEditor();
        return;
    }
    int col = cur.isValid() ? cur.column() : m_lastColumn;
    // The column is kept while it exists and is visible; otherwise the first visible one is taken.
    // With all columns hidden it falls to 0, so the row still follows the dataset.
    if (col < 0 || col >= columnCount() || !column(col)->isVisible())
        col = firstVisibleColumn();
    if (col < 0)
        col = 0;
    {
        // Without the flag, setting the cell would count as a choice by the user and be sent back
        // to the dataset.
        QScopedValueRollback guard(m_fromDataSet, true);
        const auto flags = m_rowSelect ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                       : QItemSelectionModel::ClearAndSelect;
        m_selection->setCurrentIndex(m_model->index(row, col), flags);
    }
    if (m_alwaysShowEditor)
        postOpenEditor();
}

void DataGrid::postOpenEditor()
{
    // Following the dataset opens no editor per row passed; one opens where the walk stops.
    if (m_editorPosted)
        return;
    m_editorPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the sync, which may post a further call; if an editor has opened by
            // then, that call returns at once.
            m_editorPosted = false;
            syncIfPending();
            const QModelIndex cur = m_selection->currentIndex();
            if (m_editor || !m_alwaysShowEditor || !cur.isValid())
                return;
            GridView *v = viewFor(cur.column());
            // An editor opens only in the pane that has the focus, so a dataset moved by the
            // program does not pull the user out of another widget.
            if (v->hasFocus())
                v->openEditorAt(cur);
        },
        Qt::QueuedConnection);
}

bool DataGrid::ownsPopup(QWidget *w) const
{
    for (QWidget *p : {static_cast<QWidget *>(m_dropList.data()), static_cast<QWidget *>(m_dropGrid.data())})
        if (p && w && (w == p || p->isAncestorOf(w)))
            return true;
    return false;
}

bool DataGrid::ownsWidget(QWidget *w) const
{
    // isAncestorOf answers only within one window, so the drop-downs are asked separately.
    return w && (w == this || isAncestorOf(w) || ownsPopup(w));
}

void DataGrid::onFocusChanged(QWidget *old, QWidget *now)
{
    // A null widget means that the whole application lost the focus. That does not count as
    // leaving the grid, so switching to another program keeps an untouched new row.
    if (!now || !ownsWidget(old) || ownsWidget(now))
        return;
    db::DataSet *ds = dataSet();
    if (m_cancelOnExit && ds && ds->state() == db::DataSet::State::Insert && !ds->isModified())
        guarded([&] { ds->cancel(); });
}

// ---------------------------------------------------------------- ticks

void DataGrid::setMultiSelect(bool on)
{
    m_multiSelect = on;
    if (!on) {
        m_ticks.clear();
        // The ticks are dropped without ticksChanged, so the dataset is told here.
        noteTicks(dataSet(), false);
    }
    updateFrozenGeometry();
    m_view->verticalHeader()->viewport()->update();
}

void DataGrid::setIndicatorTicks(bool on)
{
    m_indicatorTicks = on;
    updateFrozenGeometry();
    m_view->verticalHeader()->viewport()->update();
}

bool DataGrid::isTicked(int row) const
{
    const db::DataSet *ds = dataSet();
    // Ticks are looked up by bookmark rather than row number, so they stay with their records when
    // the rows are sorted. The test for no ticks comes first and saves the lookup in the common
    // case.
    return !m_ticks.isEmpty() && ds && m_ticks.contains(ds->bookmarkAt(row));
}

void DataGrid::setTicked(int row, bool on)
{
    const db::DataSet *ds = dataSet();
    if (!ds || !m_multiSelect)
        return;
    const qint64 bm = ds->bookmarkAt(row);
    // A negative bookmark means there is no such row. A tick already in the wanted state sends no
    // signal.
    if (bm < 0 || m_ticks.contains(bm) == on)
        return;
    if (on)
        m_ticks.insert(bm);
    else
        m_ticks.remove(bm);
    m_view->verticalHeader()->viewport()->update();
    m_frozenView->verticalHeader()->viewport()->update();
    emit ticksChanged();
}

void DataGrid::toggleTick(int row)
{
    setTicked(row, !isTicked(row));
}

void DataGrid::tickAll()
{
    db::DataSet *ds = dataSet();
    if (!ds || !m_multiSelect || !ds->isActive())
        return;
    ds->fetchAll(); // every row, also those still to come
    for (int r = 0; r < ds->recordCount(); ++r)
        m_ticks.insert(ds->bookmarkAt(r));
    m_view->verticalHeader()->viewport()->update();
    emit ticksChanged();
}

void DataGrid::clearTicks()
{
    if (m_ticks.isEmpty())
        return;
    m_ticks.clear();
    m_view->verticalHeader()->viewport()->update();
    m_frozenView->verticalHeader()->viewport()->update();
    emit ticksChanged();
}

QList<qint64> DataGrid::tickedBookmarks() const
{
    QList<qint64> out;
    const db::DataSet *ds = dataSet();
    if (m_ticks.isEmpty() || !ds || !ds->isActive())
        return out;
    // Walking the rows gives the bookmarks in the order shown, not the order of ticking, and
    // leaves out those whose rows are not among the records. The walk stops once all are found:
    // three ticks within the first ten rows cost ten steps, however many rows follow.
    for (int r = 0, n = ds->recordCount(); r < n && out.size() < m_ticks.size(); ++r) {
        const qint64 bm = ds->bookmarkAt(r);
        if (m_ticks.contains(bm))
            out.append(bm);
    }
    return out;
}

// ---------------------------------------------------------------- footer

QVariant DataGrid::footerValue(int column) const
{
    return m_footer->value(column);
}

QString DataGrid::footerDisplayText(int column) const
{
    return m_footer->displayText(column);
}

void DataGrid::setFooterTotals(int rows, const QHash<QString, double> &sumsByField)
{
    m_footer->setTotals(rows, sumsByField);
}

double DataGrid::footerSum(const QString &fieldName) const
{
    // The figure comes from the footer, so only a column whose footer is a sum can answer. A field
    // without one gives 0, the same as a sum of zero.
    for (int i = 0; i < columnCount(); ++i)
        if (column(i)->footerKind() == FooterKind::Sum && column(i)->fieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return footerValue(i).toDouble();
    return 0.0;
}

void DataGrid::invalidateFooters()
{
    m_footer->invalidate();
}

// ---------------------------------------------------------------- sorting

void DataGrid::onTitleClicked(int col)
{
    emit titleClicked(col);
    if (!m_titleSort)
        return;
    const GridColumn *c = column(col);
    if (!c)
        return;
    // The first click on a title sorts ascending and further clicks alternate. The click itself is
    // announced even when sorting by title is off.
    sortByColumn(col, c->sortMarker() == SortMarker::Ascending ? SortMarker::Descending : SortMarker::Ascending);
}

void DataGrid::sortByColumn(int col, SortMarker order)
{
    db::DataSet *ds = dataSet();
    GridColumn *c = column(col);
    if (!ds || !c || !ds->isActive())
        return;
    const db::Field *f = ds->findField(c->fieldName());
    // A column without a field in the dataset cannot be sorted, and neither can one whose field is
    // calculated.
    if (!f || f->kind() == db::Field::Kind::Calculated)
        return;
    // A field named PRICE in descending order gives "PRICE DESC"; None gives an empty text.
    const QString sort = order == SortMarker::None ? QString()
                         : f->name() + (order == SortMarker::Descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    closeEditor();
    // The markers change only after the dataset has taken the order, so a refused or failed sort
    // leaves the titles as they were.
    if (!guarded([&] { ds->setSort(sort); }))
        return;
    for (int i = 0; i < columnCount(); ++i)
        column(i)->m_sortMarker = SortMarker::None;
    // Set after all the others are cleared, so at most one title carries a marker.
    c->m_sortMarker = order;
    m_view->horizontalHeader()->viewport()->update();
    m_frozenView->horizontalHeader()->viewport()->update();
}

// ---------------------------------------------------------------- owner drawing

void DataGrid::setCellDrawHook(CellDrawHook hook)
{
    m_cellHook = std::move(hook);
    m_view->viewport()->update();
    m_frozenView->viewport()->update();
}

void DataGrid::setFooterDrawHook(FooterDrawHook hook)
{
    m_footerHook = std::move(hook);
    m_footer->update();
}

} // namespace widgets
