#include "platform/widgets/DropDowns.h"
#include "platform/widgets/PopupPlacement.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/SelectOption.h"
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOption>
#include <QVBoxLayout>

namespace widgets {

QPoint dropDownPosition(const QRect &anchor, const QSize &size)
{
    // Under the anchor, above it when there is no room below, and wholly on the anchor's screen
    // whatever the room (an anchor near a corner, a window standing partly off the screen).
    QScreen *screen = QGuiApplication::screenAt(anchor.center());
    const QRect area = screen ? screen->availableGeometry() : PopupScreenArea(QRect(anchor.bottomLeft(), size));
    return PopupPositionFor(anchor, size, area);
}

// ---------------------------------------------------------------- DropDownList

namespace {
// The size grip of a drop-down: a drag sizes the popup window it sits in. Drawn and worked here
// rather than left to the window system, which does not size popup windows.
class DropDownGrip : public QWidget
{
public:
    explicit DropDownGrip(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("sizeGrip"));
        setCursor(Qt::SizeFDiagCursor);
        setFixedSize(13, 13);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QStyleOptionSizeGrip opt;
        opt.initFrom(this);
        opt.corner = Qt::BottomRightCorner;
        style()->drawControl(QStyle::CE_SizeGrip, &opt, &p, this);
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        m_from = e->globalPosition().toPoint();
        m_size = window()->size();
        m_dragging = true;
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (!m_dragging || !(e->buttons() & Qt::LeftButton))
            return;
        const QPoint d = e->globalPosition().toPoint() - m_from;
        window()->resize(std::max(40, m_size.width() + d.x()), std::max(24, m_size.height() + d.y()));
    }
    void mouseReleaseEvent(QMouseEvent *) override { m_dragging = false; }

private:
    QPoint m_from;
    QSize m_size;
    bool m_dragging = false;
};
} // namespace

DropDownList::DropDownList(QWidget *parent) : QFrame(parent, Qt::Popup)
{
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    m_list = new QListWidget(this);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setUniformItemSizes(true);
    // A text wider than the list is cut short, never scrolled sideways under a bar.
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list is as high as its lines, however few: the view's own least height does not count.
    m_list->setMinimumSize(1, 1);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    lay->addWidget(m_list);
    const GridStyle &s = GridStyle::shared();
    QPalette pal = m_list->palette();
    pal.setColor(QPalette::Base, s.dropDownColor);
    pal.setColor(QPalette::Highlight, s.dropDownSelectColor);
    pal.setColor(QPalette::HighlightedText, s.textColor);
    pal.setColor(QPalette::Text, s.textColor);
    m_list->setPalette(pal);
    connect(m_list, &QListWidget::itemClicked, this, [this] { accept(); });
    m_grip = new DropDownGrip(this);
    m_grip->raise();
}

int DropDownList::lineHeight() const
{
    // Every line is given the height of the tallest (setItems); before any, the font's.
    if (m_list->count() > 0 && m_list->item(0)->sizeHint().height() > 0)
        return m_list->item(0)->sizeHint().height();
    // The list's font as shown: the same before the first showing as after it.
    m_list->ensurePolished();
    return std::max(16, m_list->fontMetrics().height() + 2);
}

void DropDownList::setItems(const QStringList &items, const QString &current)
{
    m_items = items;
    m_list->clear();
    m_list->addItems(items);
    // The lines as they are laid out: Chinese texts come from a fallback face taller than the
    // list's font, so the font's height alone would cut them. All lines get the tallest one's.
    m_list->ensurePolished();
    int h = std::max(16, m_list->fontMetrics().height() + 2);
    int w = 0;
    for (int r = 0; r < m_list->count(); ++r) {
        const QSize natural = m_list->sizeHintForIndex(m_list->model()->index(r, 0));
        h = std::max(h, natural.height());
        w = std::max(w, natural.width());
    }
    for (int r = 0; r < m_list->count(); ++r)
        m_list->item(r)->setSizeHint(QSize(w, h));
    const int at = int(items.indexOf(current));
    m_list->setCurrentRow(at >= 0 ? at : (items.isEmpty() ? -1 : 0));
}

void DropDownList::popup(const QRect &anchor, int width, int rows)
{
    const int n = std::max(1, std::min(rows > 0 ? rows : 7, int(m_items.size())));
    const QSize size(std::max(width, 40), n * lineHeight() + 4);
    // All lines shown: nothing to scroll, and no bar takes the texts' width.
    m_list->setVerticalScrollBarPolicy(n >= m_items.size() ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    m_placing = true;
    resize(size);
    move(dropDownPosition(anchor, size));
    show();
    m_placing = false;
    m_userSized = false;
    m_list->setFocus();
    if (m_list->currentItem())
        m_list->scrollToItem(m_list->currentItem());
}

void DropDownList::accept()
{
    const int row = m_list->currentRow();
    hide();
    if (row >= 0 && row < m_items.size())
        emit accepted(row, m_items.at(row));
}

void DropDownList::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        return;
    case Qt::Key_Escape:
        hide();
        return;
    default:
        QFrame::keyPressEvent(e);
    }
}

void DropDownList::hideEvent(QHideEvent *e)
{
    QFrame::hideEvent(e);
    if (m_userSized) {
        m_userSized = false;
        // The lines the sized list showed, a part line counted when it is at least half shown.
        const int lineH = lineHeight();
        emit resized(std::max(1, (height() - 4 + lineH / 2) / lineH), width());
    }
    emit closed();
}

void DropDownList::resizeEvent(QResizeEvent *e)
{
    QFrame::resizeEvent(e);
    m_grip->move(width() - m_grip->width() - 1, height() - m_grip->height() - 1);
    if (isVisible() && !m_placing) {
        m_userSized = true;
        // Sized smaller than its lines by the grip, the list scrolls.
        m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
}

// ---------------------------------------------------------------- DropDownGrid

DropDownGrid::DropDownGrid(QWidget *parent) : QFrame(parent, Qt::Popup)
{
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("dropDownGrid"));
    m_grid->setReadOnly(true);
    m_grid->setRowSelect(true);
    m_grid->setTitlesVisible(false);
    m_grid->setIndicatorVisible(false);
    m_grid->setFooterVisible(false);
    m_grid->setHorizontalScrollBarVisible(false);
    m_grid->setEnterMovesToNextCell(false);
    m_grid->setColor(GridStyle::shared().dropDownColor);
    m_grid->setSelectedCellColor(GridStyle::shared().dropDownSelectColor);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(1, 1, 1, 1);
    lay->addWidget(m_grid);
    connect(m_grid, &DataGrid::cellPressed, this, [this] { accept(); });
    // A new-entry row shows "新记录" in its first column instead of its marker.
    m_grid->setCellDrawHook([this](DataGrid::CellPaint &p) {
        const db::DataSet *ds = m_grid->dataSet();
        if (p.column == 0 && ds && p.row >= 0 && ds->fieldCount() > 0
            && IsNewRecordMarker(ds->valueAt(p.row, 0), GridStyle::shared().newRecordKey))
            p.text = GridStyle::shared().newRecordText;
        p.drawDefault();
    });
    connect(m_grid, &DataGrid::keyPressed, this, [this](QKeyEvent *e) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            accept();
        else if (e->key() == Qt::Key_Escape)
            hide();
    });
}

void DropDownGrid::setDataSet(db::DataSet *ds, int visibleColumns, int width)
{
    m_visible = visibleColumns;
    m_grid->clearColumns();
    m_grid->setDataSet(ds);
    if (!ds)
        return;
    const int n = ds->fieldCount();
    const int shown = visibleColumns > 0 ? std::min(visibleColumns, n) : n;
    for (int i = 0; i < n; ++i) {
        db::Field *f = ds->field(i);
        GridColumn *c = m_grid->addColumn(f->name(), f->label(), f->displayWidth() > 0 ? f->displayWidth() : 80);
        c->setVisible(i < shown && (visibleColumns > 0 || f->visible()));
    }
    if (visibleColumns > 0 && shown > 0) {
        // The shown columns share the width less the scroll bar.
        const int w = VisColumnWidth(width, m_grid->view()->verticalScrollBar()->sizeHint().width(), shown);
        for (int i = 0; i < shown; ++i)
            m_grid->column(i)->setWidth(w);
    }
}

void DropDownGrid::showAt(const QRect &anchor, const QSize &size)
{
    resize(size);
    move(dropDownPosition(anchor, size));
    // The view's current row is set before it shows and takes the focus, so the focus does
    // not move the rows to the first one.
    const int row = m_grid->dataSet() ? m_grid->dataSet()->currentRow() : -1;
    m_grid->syncCurrentRow();
    show();
    m_grid->view()->setFocus();
    if (db::DataSet *ds = m_grid->dataSet(); ds && row >= 0 && ds->currentRow() != row) {
        ds->moveTo(row);
        m_grid->syncCurrentRow();
    }
}

void DropDownGrid::popup(const QRect &anchor, int width, int rows)
{
    const db::DataSet *ds = m_grid->dataSet();
    const int count = ds && ds->isActive() ? ds->recordCount() : 0;
    const int n = std::max(1, std::min(rows > 0 ? rows : 7, count));
    const QSize size(std::max(width, 60), n * m_grid->rowHeight() + 4);
    showAt(anchor, size);
}

void DropDownGrid::popupFitted(const QRect &anchor, int width, int rows)
{
    const db::DataSet *ds = m_grid->dataSet();
    const int count = ds && ds->isActive() ? ds->recordCount() : 0;
    const int maxRows = rows > 0 ? rows : 7;
    // The grid's height follows the rows; the frame adds its border and margins.
    const int edge = 2 * (frameWidth() + 1);
    m_grid->setMinimumSize(1, 1);
    if (!m_fittedOnce)
        resize(std::max(width, 60), maxRows * m_grid->rowHeight() + maxRows + 1 + edge);
    m_fittedOnce = true;
    const int h = QueryDropDownHeight(count, m_grid->rowHeight(), maxRows, height() - edge) + edge;
    const QSize size(std::max(width, 60), h);
    showAt(anchor, size);
}

void DropDownGrid::setSelectColor(const QColor &c)
{
    m_grid->setSelectedCellColor(c);
}

void DropDownGrid::accept()
{
    const db::DataSet *ds = m_grid->dataSet();
    const int row = ds ? ds->currentRow() : -1;
    m_accepting = row >= 0;
    hide();
    m_accepting = false;
    if (row >= 0)
        emit accepted(row);
}

void DropDownGrid::hideEvent(QHideEvent *e)
{
    QFrame::hideEvent(e);
    if (!m_accepting)
        emit closed();
}

} // namespace widgets
