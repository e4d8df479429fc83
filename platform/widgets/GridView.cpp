/*
 * Draws a grid's cells, column titles and row indicator, and hands keys, clicks and current-row
 * changes to the owning DataGrid. A GridView creates its own header and indicator, and all three
 * read columns, style and state from the grid when they paint, keeping no copies. Keys are offered
 * to DataGrid::handleKey first and reach Qt's handling only when it declines them. The grid has a
 * single open editor, which a view treats as its own only if it sits in that view's viewport.
 */
#include "platform/widgets/GridView.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridEditors.h"
#include "platform/widgets/GridFooter.h"
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace widgets {

// ---------------------------------------------------------------- GridView

GridView::GridView(DataGrid *grid, bool frozenPane, QWidget *parent)
    : QTableView(parent), m_grid(grid), m_frozenPane(frozenPane)
{
    setHorizontalHeader(new GridHeader(grid, this));
    setVerticalHeader(new GridIndicator(grid, this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed
                    | QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    // Qt's own Tab movement is off because event() offers these keys to the grid.
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The frozen pane shows no scroll bar of its own in either direction.
    if (frozenPane)
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new GridDelegate(grid, this));

    QHeaderView *vh = verticalHeader();
    vh->setSectionResizeMode(QHeaderView::Fixed);
    vh->setMinimumSectionSize(1);
    QHeaderView *hh = horizontalHeader();
    hh->setSectionResizeMode(QHeaderView::Interactive);
    hh->setSectionsMovable(false);
    hh->setHighlightSections(false);
    hh->setSectionsClickable(true);
    hh->setStretchLastSection(false);
    hh->setMinimumSectionSize(4);
}

// Null also when the grid's editor is open in another view, so the commit and close methods below
// never touch an editor that is not in this viewport.
QWidget *GridView::openEditor() const
{
    QWidget *e = m_grid->editor();
    return e && e->parentWidget() == viewport() ? e : nullptr;
}

void GridView::commitOpenEditor()
{
    if (QWidget *e = openEditor())
        commitData(e);
}

// Closes without committing; call commitOpenEditor() first if the typed text is to be kept.
void GridView::closeOpenEditor()
{
    if (QWidget *e = openEditor())
        closeEditor(e, QAbstractItemDelegate::NoHint);
}

// AllEditTriggers makes Qt open the editor whatever the view's edit triggers are; the cell must
// still be editable.
bool GridView::openEditorAt(const QModelIndex &index)
{
    return edit(index, QAbstractItemView::AllEditTriggers, nullptr);
}

// Every way of opening an editor comes through here, so a column hidden in this view gets none,
// even when the current index lies in it.
bool GridView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (index.isValid() && isColumnHidden(index.column()))
        return false;
    return QTableView::edit(index, trigger, event);
}

void GridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Read before the base class runs, because that commits and closes the editor of the previous
    // cell and its focus would be gone. Without it, moving on from an open editor would not open
    // the next one.
    const bool hadEditorFocus = openEditor() && openEditor()->hasFocus();
    QTableView::currentChanged(current, previous);
    if (m_grid->alwaysShowEditor() && !m_grid->m_fromDataSet && current.isValid() && !isColumnHidden(current.column())
        && (hasFocus() || hadEditorFocus))
        edit(current, QAbstractItemView::AllEditTriggers, nullptr);
    // The current-row marker is painted by the indicator, which has to redraw both the old and the
    // new row.
    verticalHeader()->viewport()->update();
}

bool GridView::event(QEvent *e)
{
    // Tab and Shift+Tab go to the grid as every other key does. On a cell without an editor (a
    // read-only column) the view itself holds the focus, and the widget's own handling of these
    // keys would pass the focus on to the window's next control before the grid saw them.
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // With Ctrl or Alt held the keys keep Qt's usual meaning. Returning true ends the event
        // here, so the focus stays in the grid.
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
            && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && m_grid->handleKey(k, false))
            return true;
    }
    return QTableView::event(e);
}

void GridView::keyPressEvent(QKeyEvent *e)
{
    if (m_grid->handleKey(e, false))
        return;
    QTableView::keyPressEvent(e);
}

void GridView::keyReleaseEvent(QKeyEvent *e)
{
    m_grid->handleKeyRelease(e);
    QTableView::keyReleaseEvent(e);
}

void GridView::mousePressEvent(QMouseEvent *e)
{
    // The cell is looked up before the base class handles the press, since that can scroll the
    // view and put another cell under the same point. The grid is told afterwards, when the base
    // class has dealt with the current cell.
    const QModelIndex idx = indexAt(e->position().toPoint());
    QTableView::mousePressEvent(e);
    if (idx.isValid())
        m_grid->pressCell(idx.row(), idx.column(), e->position().toPoint(), this);
}

void GridView::mouseDoubleClickEvent(QMouseEvent *e)
{
    const QModelIndex idx = indexAt(e->position().toPoint());
    QTableView::mouseDoubleClickEvent(e);
    if (idx.isValid())
        emit m_grid->cellDoubleClicked(idx.row(), idx.column());
}

void GridView::focusInEvent(QFocusEvent *e)
{
    QTableView::focusInEvent(e);
    // With a catch-up pending the editor opens when the views reach the dataset's row.
    const QModelIndex cur = currentIndex();
    // Focus can also arrive while a cell is already being edited; the last two tests keep a second
    // editor from being requested then.
    if (m_grid->alwaysShowEditor() && !m_grid->m_syncPending && cur.isValid() && !openEditor()
        && state() != EditingState)
        edit(cur, QAbstractItemView::AllEditTriggers, nullptr);
}

void GridView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // The footer's cells follow the columns, so only sideways scrolling needs a repaint.
    if (dx != 0 && m_grid->footer())
        m_grid->footer()->update();
}

void GridView::updateGeometries()
{
    QTableView::updateGeometries();
    if (m_grid->footer())
        m_grid->footer()->update();
}

// ---------------------------------------------------------------- GridHeader

GridHeader::GridHeader(DataGrid *grid, QWidget *parent) : QHeaderView(Qt::Horizontal, parent), m_grid(grid) {}

// titleHeight counts for one level: 20 gives 20, or 40 with two-level titles. At 0 a font 14
// pixels high gives 14 + 6 = 20 per level. paintSection splits the doubled height in half again.
QSize GridHeader::sizeHint() const
{
    const GridStyle &s = m_grid->gridStyle();
    int h = s.titleHeight > 0 ? s.titleHeight : fontMetrics().height() + 6;
    if (m_grid->hasTwoLevelTitles())
        h *= 2;
    return QSize(100, h);
}

// Qt paints one section at a time, so an upper title shared by several columns is drawn in slices.
// Each section works out the whole span, lays the text out over it and clips to its own part. With
// three columns of 60 pixels the text is centred in 180, and each section shows its third of it.
void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const GridColumn *c = m_grid->column(logicalIndex);
    if (!c || !rect.isValid())
        return;
    const GridStyle &s = m_grid->gridStyle();
    painter->save();
    painter->setFont(font());
    const QString upper = c->upperTitle();
    QRect lowerRect = rect;
    auto drawCell = [&](const QRect &cell, bool rightEdge) {
        painter->fillRect(cell, s.fixedColor);
        painter->setPen(s.lineColor);
        painter->drawLine(cell.bottomLeft(), cell.bottomRight());
        if (rightEdge)
            painter->drawLine(cell.topRight(), cell.bottomRight());
    };
    if (m_grid->hasTwoLevelTitles() && !upper.isEmpty()) {
        const int half = rect.height() / 2;
        const QRect upperRect(rect.left(), rect.top(), rect.width(), half);
        lowerRect.setTop(rect.top() + half);
        // The upper cell spans the neighbours that carry the same upper text.
        int first = logicalIndex, last = logicalIndex;
        // The search runs in visual order and steps over hidden sections, so a hidden column does
        // not split a shared title; the first visible neighbour with another upper title ends it.
        // The calls are written QHeaderView::logicalIndex because the parameter of that name hides
        // the method.
        const int vi = visualIndex(logicalIndex);
        for (int v = vi - 1; v >= 0; --v) {
            const int li = QHeaderView::logicalIndex(v);
            if (isSectionHidden(li))
                continue;
            const GridColumn *o = m_grid->column(li);
            if (!o || o->upperTitle() != upper)
                break;
            first = li;
        }
        for (int v = vi + 1; v < count(); ++v) {
            const int li = QHeaderView::logicalIndex(v);
            if (isSectionHidden(li))
                continue;
            const GridColumn *o = m_grid->column(li);
            if (!o || o->upperTitle() != upper)
                break;
            last = li;
        }
        const int left = sectionViewportPosition(first);
        const int right = sectionViewportPosition(last) + sectionSize(last);
        const QRect span(left, rect.top(), right - left, half);
        painter->setClipRect(upperRect);
        // The right border is drawn only at the last column of the span; elsewhere it would cut
        // through the shared text.
        drawCell(upperRect, last == logicalIndex);
        painter->setPen(s.titleFontColor);
        painter->drawText(span.adjusted(3, 0, -3, 0), Qt::AlignCenter,
                          fontMetrics().elidedText(upper, Qt::ElideRight, span.width() - 6));
        // The lower cell lies outside the clip set for the upper one and would not appear with it
        // still on.
        painter->setClipping(false);
    }
    drawCell(lowerRect, true);
    // Keeps the title clear of the sort triangle: the text ends 13 pixels from the right edge, and
    // the triangle, centred at 7 and 4 wide to each side, begins at 11.
    const int markerRoom = c->sortMarker() == SortMarker::None ? 0 : 10;
    const QRect textRect = lowerRect.adjusted(3, 0, -3 - markerRoom, 0);
    Qt::Alignment a = c->titleAlignment();
    // An alignment with only a horizontal part would put the text at the top, so vertical centring
    // is added.
    if (!(a & Qt::AlignVertical_Mask))
        a |= Qt::AlignVCenter;
    painter->setPen(s.titleFontColor);
    painter->drawText(textRect, int(a), fontMetrics().elidedText(c->lowerTitle(), Qt::ElideRight, textRect.width()));
    if (markerRoom) {
        const QPointF centre(lowerRect.right() - 7, lowerRect.center().y());
        QPainterPath tri;
        if (c->sortMarker() == SortMarker::Ascending) {
            tri.moveTo(centre + QPointF(-4, 2));
            tri.lineTo(centre + QPointF(4, 2));
            tri.lineTo(centre + QPointF(0, -3));
        } else {
            tri.moveTo(centre + QPointF(-4, -2));
            tri.lineTo(centre + QPointF(4, -2));
            tri.lineTo(centre + QPointF(0, 3));
        }
        tri.closeSubpath();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(tri, QColor(0x55, 0x55, 0x55));
    }
    painter->restore();
}

// ---------------------------------------------------------------- GridIndicator

GridIndicator::GridIndicator(DataGrid *grid, QWidget *parent) : QHeaderView(Qt::Vertical, parent), m_grid(grid) {}

// The 14 extra pixels are the strip that paintSection gives the tick box, so both numbers must
// change together. A width of 10 or 15 gives 29 with ticks, 20 gives 34.
int GridIndicator::preferredWidth() const
{
    const int w = m_grid->gridStyle().indicatorWidth;
    return m_grid->indicatorTicks() ? std::max(w, 15) + 14 : w;
}

QSize GridIndicator::sizeHint() const
{
    return QSize(preferredWidth(), defaultSectionSize());
}

QSize GridIndicator::sectionSizeFromContents(int) const
{
    // Height 0 means the indicator's contents ask for no row height.
    return QSize(preferredWidth(), 0);
}

void GridIndicator::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const GridStyle &s = m_grid->gridStyle();
    painter->save();
    painter->fillRect(rect, s.indicatorColor);
    painter->setPen(s.lineColor);
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    int x = rect.left();
    if (m_grid->indicatorTicks()) {
        // A margin of 3 and a box of 11 fill the 14 pixels by which x moves on below. The outline
        // is drawn one pixel smaller because drawRect with a one-pixel pen reaches one pixel past
        // the rectangle.
        const QRect box(x + 3, rect.center().y() - 5, 11, 11);
        painter->fillRect(box, Qt::white);
        painter->setPen(QColor(0x70, 0x70, 0x70));
        painter->drawRect(box.adjusted(0, 0, -1, -1));
        if (m_grid->isTicked(logicalIndex)) {
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(QPen(QColor(0x10, 0x10, 0x10), 1.6));
            painter->drawPolyline(QPolygonF({QPointF(box.left() + 2.5, box.top() + 5.5),
                                             QPointF(box.left() + 4.5, box.top() + 8),
                                             QPointF(box.left() + 8.5, box.top() + 2.5)}));
        }
        x += 14;
    }
    // Only the current row carries a marker, placed in the room right of any tick box: a star
    // while inserting, an I-beam while editing, otherwise a triangle, also when there is no
    // dataset.
    if (logicalIndex == m_grid->currentRow()) {
        const db::DataSet *ds = m_grid->dataSet();
        const QRectF m(x + 1, rect.top(), rect.right() - x - 1, rect.height());
        const QPointF c = m.center();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0x20, 0x20, 0x20));
        const auto state = ds ? ds->state() : db::DataSet::State::Browse;
        if (state == db::DataSet::State::Insert) {
            painter->setPen(QPen(QColor(0x20, 0x20, 0x20), 1.4));
            // Three lines through the centre at 0, 60 and 120 degrees make a star of six arms,
            // each 3.5 long.
            for (int i = 0; i < 3; ++i) {
                const double a = i * 3.14159265 / 3;
                const QPointF d(3.5 * std::cos(a), 3.5 * std::sin(a));
                painter->drawLine(c - d, c + d);
            }
        } else if (state == db::DataSet::State::Edit) {
            painter->setPen(QPen(QColor(0x20, 0x20, 0x20), 1.2));
            painter->drawLine(c + QPointF(0, -4), c + QPointF(0, 4));
            painter->drawLine(c + QPointF(-2, -4), c + QPointF(2, -4));
            painter->drawLine(c + QPointF(-2, 4), c + QPointF(2, 4));
        } else {
            painter->drawPolygon(QPolygonF({c + QPointF(-2.5, -4), c + QPointF(2.5, 0), c + QPointF(-2.5, 4)}));
        }
    }
    painter->restore();
}

// The base class is not called, so its section selection and resizing stay out. A press below the
// last row does nothing. With ticks on, a press anywhere in the strip toggles the row's tick and
// also makes the row current, in the present column or, if there is none, the first visible one.
void GridIndicator::mousePressEvent(QMouseEvent *e)
{
    const int row = logicalIndexAt(e->position().toPoint());
    if (row < 0)
        return;
    if (m_grid->indicatorTicks())
        m_grid->toggleTick(row);
    const int col = m_grid->currentColumn() >= 0 ? m_grid->currentColumn() : m_grid->firstVisibleColumn();
    m_grid->setCurrentCell(row, col);
}

// Left empty to keep out QHeaderView's handling of a drag whose press it never saw. As Qt sends
// the second press of a double click as a double-click event, a quick double click toggles a tick
// once.
void GridIndicator::mouseMoveEvent(QMouseEvent *) {}
void GridIndicator::mouseReleaseEvent(QMouseEvent *) {}
void GridIndicator::mouseDoubleClickEvent(QMouseEvent *) {}

} // namespace widgets
