/*
 * Replaces a window's native title bar with a drawn one. The bar installs itself as an event
 * filter on its window, and from there follows its width, its title and newly added children.
 * Parts are child widgets that report changes through relayout(), and layoutParts() then places
 * all of them from their size hints. Space for the bar is taken from the window's top margin, and
 * m_reservedTop remembers how much of that margin belongs to the bar. Stacking order matters: the
 * bar lies above the other children, and the border above the bar.
 */
#include "platform/widgets/CaptionBar.h"
#include <QChildEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

namespace widgets {

namespace {

// A one-pixel border over the edges of a frameless window; the mouse passes through it.
class WindowFrame : public QWidget
{
public:
    WindowFrame(QWidget *window, const QColor &color)
        : QWidget(window), m_color(color)
    {
        setObjectName(QStringLiteral("CaptionBarFrame"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Nothing is filled behind the border line, so the window's contents stay visible inside
        // it.
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(window->rect());
    }
    void setColor(const QColor &color)
    {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(m_color);
        // A one-pixel outline is drawn one pixel wider and taller than its rectangle. In a 200
        // pixel wide window the rectangle is cut to 199, so the right edge falls on the last
        // column, 199, and not outside.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    QColor m_color;
};

} // namespace

// ---- CaptionPart ----

CaptionPart::CaptionPart(CaptionBar *bar)
    : QWidget(bar)
{
    // Shown with the bar; a part added to a bar already on screen shows at once.
    if (bar && bar->isVisible())
        QWidget::setVisible(true);
}

// Null when the part has no parent or its parent is not a bar; relayout() then does nothing.
CaptionBar *CaptionPart::bar() const
{
    return qobject_cast<CaptionBar *>(parentWidget());
}

void CaptionPart::setSide(Side side)
{
    m_side = side;
    relayout();
}

void CaptionPart::setMargin(int margin)
{
    m_margin = margin;
    relayout();
}

void CaptionPart::setHorizontalGap(int gap)
{
    m_gap = gap;
    relayout();
}

void CaptionPart::setPicture(const QImage &picture)
{
    m_picture = picture;
    // The size hint depends on the picture, so the bar has to place its parts again as well as
    // repaint.
    updateGeometry();
    relayout();
    update();
}

void CaptionPart::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    // Hidden parts take no room, so their neighbours move up or make way.
    relayout();
}

void CaptionPart::relayout()
{
    if (CaptionBar *b = bar())
        b->layoutParts();
}

// ---- CaptionGlyph ----

CaptionGlyph::CaptionGlyph(CaptionBar *bar)
    : CaptionPart(bar)
{
    setAttribute(Qt::WA_TransparentForMouseEvents); // the bar is dragged by its glyphs too
}

void CaptionGlyph::setCaption(const QString &caption)
{
    // Saves a new layout when the title is reported again unchanged.
    if (caption == m_caption)
        return;
    m_caption = caption;
    updateGeometry();
    relayout();
    update();
}

void CaptionGlyph::setFollowWindowTitle(bool follow)
{
    m_follow = follow;
    // Takes over the present title at once; later changes come through the bar's updateTitles().
    // Switching off keeps the last caption.
    if (follow && bar() && bar()->targetWindow())
        setCaption(bar()->targetWindow()->windowTitle());
}

void CaptionGlyph::setFontColor(const QColor &color)
{
    m_fontColor = color;
    update();
}

void CaptionGlyph::setSpacing(int spacing)
{
    m_spacing = spacing;
    updateGeometry();
    relayout();
}

void CaptionGlyph::setGlyphHeight(int height)
{
    m_height = height;
    updateGeometry();
    relayout();
}

// The spacing counts only between a picture and a text. A 16 pixel picture, spacing 4 and a text
// 50 wide give 16 + 4 + 50 + 4 = 74; the last 4 are the 2 pixels that paintEvent() leaves before
// the text and as many after it.
QSize CaptionGlyph::sizeHint() const
{
    int w = m_picture.width();
    int h = m_picture.height();
    if (!m_caption.isEmpty()) {
        const QFontMetrics fm = fontMetrics();
        w += (m_picture.isNull() ? 0 : m_spacing) + fm.horizontalAdvance(m_caption) + 4;
        h = std::max(h, fm.height());
    }
    return {w, m_height > 0 ? m_height : h};
}

// The caption may shrink to nothing, the picture may not.
QSize CaptionGlyph::minimumSizeHint() const
{
    return {m_picture.width(), sizeHint().height()};
}

void CaptionGlyph::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    int x = 0;
    if (!m_picture.isNull()) {
        p.drawImage(QPoint(0, (height() - m_picture.height()) / 2), m_picture);
        x = m_picture.width() + m_spacing;
    }
    if (!m_caption.isEmpty()) {
        const QRect textRect(x + 2, 0, width() - x - 2, height());
        p.setPen(m_fontColor);
        // The bar may have made the glyph narrower than its hint, so the text is shortened with an
        // ellipsis to the room left.
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(m_caption, Qt::ElideRight, textRect.width()));
    }
}

// ---- CaptionButton ----

CaptionButton::CaptionButton(CaptionBar *bar, Role role)
    : CaptionPart(bar), m_role(role)
{
    setSide(Side::Right);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void CaptionButton::setTransparent(bool transparent)
{
    m_transparent = transparent;
    update();
}

void CaptionButton::setButtonSize(int width, int height)
{
    m_size = QSize(width, height);
    updateGeometry();
    relayout();
}

// Shared by the mouse release and the bar's double-click, so a disabled button stays silent for
// both.
void CaptionButton::click()
{
    if (isEnabled())
        emit clicked();
}

// Paints in layers: the background if opaque, then the picture or a drawn sign, and last the
// pressed or hover tint. Pressed wins over hover, and the close button's hover tint is red.
void CaptionButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_transparent)
        p.fillRect(rect(), palette().color(QPalette::Dark));
    if (!m_picture.isNull()) {
        p.drawImage(rect(), m_picture);
    } else {
        // Without a skin picture the button still shows what it does.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 1.6));
        const QRectF r = QRectF(rect()).adjusted(8, 8, -8, -8);
        switch (m_role) {
        case Role::Close:
            p.drawLine(r.topLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomLeft());
            break;
        case Role::Maximize:
            p.drawRect(r);
            break;
        case Role::Minimize:
            p.drawLine(r.bottomLeft(), r.bottomRight());
            break;
        case Role::Other:
            break;
        }
    }
    if (m_down)
        p.fillRect(rect(), QColor(0, 0, 0, 60));
    else if (m_hover && isEnabled())
        p.fillRect(rect(), m_role == Role::Close ? QColor(232, 17, 35, 150) : QColor(255, 255, 255, 45));
}

void CaptionButton::enterEvent(QEnterEvent *event)
{
    m_hover = true;
    update();
    CaptionPart::enterEvent(event);
}

void CaptionButton::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    CaptionPart::leaveEvent(event);
}

void CaptionButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        // Passes other mouse buttons on to the parent; a left press is kept, so it does not start
        // dragging the window.
        event->ignore();
        return;
    }
    m_down = true;
    update();
}

void CaptionButton::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const bool inside = rect().contains(event->position().toPoint());
    // Sliding off the button with the mouse held lets it up, sliding back presses it again.
    // Repaints happen only at these changes.
    if (inside != m_down) {
        m_down = inside;
        update();
    }
}

void CaptionButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool fire = m_down && rect().contains(event->position().toPoint());
    // The button is up before clicked() is emitted, and nothing is touched after it, since a
    // receiver may close the window.
    m_down = false;
    update();
    if (fire)
        click();
}

void CaptionButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second click of a quick pair is a click of its own, never a double-click of the bar.
    mousePressEvent(event);
}

// ---- CaptionBar ----

CaptionBar::CaptionBar(QWidget *window)
    : QWidget(window), m_window(window)
{
    // Qt does not clear the bar before painting, so paintEvent() has to cover the full rectangle
    // in both of its branches.
    setAttribute(Qt::WA_OpaquePaintEvent);
    dock();
}

CaptionBar::~CaptionBar() = default;

// Runs once from the constructor. It makes a top-level window frameless, starts watching it, and
// reserves the bar's height on top of any margin the window already has: a top margin of 5 becomes
// 34 with the default height of 29.
void CaptionBar::dock()
{
    if (!m_window)
        return;
    if (m_window->isWindow() && !(m_window->windowFlags() & Qt::FramelessWindowHint)) {
        // Changing window flags hides a window, so one that was on screen has to be shown again.
        const bool shown = m_window->isVisible();
        m_window->setWindowFlag(Qt::FramelessWindowHint, true);
        if (shown)
            m_window->show();
    }
    m_window->installEventFilter(this);
    QMargins m = m_window->contentsMargins();
    m.setTop(m.top() + m_height);
    m_reservedTop = m_height;
    m_window->setContentsMargins(m);
    setGeometry(0, 0, m_window->width(), m_height);
    if (m_window->isWindow() && m_frameColor.isValid())
        m_frame = new WindowFrame(m_window, m_frameColor);
    keepOnTop();
}

// The order counts: the border is raised last so that it also runs over the edges of the bar.
void CaptionBar::keepOnTop()
{
    raise();
    if (m_frame)
        m_frame->raise();
}

// Creates, removes or recolours the border as needed. For a widget inside another window the
// colour is only stored.
void CaptionBar::setFrameColor(const QColor &color)
{
    m_frameColor = color;
    if (!m_frame && color.isValid() && m_window && m_window->isWindow()) {
        m_frame = new WindowFrame(m_window, color);
        // A child created in a window already on screen stays hidden until it is shown.
        m_frame->setVisible(m_window->isVisible());
        keepOnTop();
    } else if (m_frame && !color.isValid()) {
        delete m_frame;
        m_frame = nullptr;
    } else if (m_frame) {
        static_cast<WindowFrame *>(m_frame)->setColor(color);
    }
}

void CaptionBar::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

void CaptionBar::setBarHeight(int height)
{
    if (height == m_height)
        return;
    m_height = height;
    if (m_window) {
        QMargins m = m_window->contentsMargins();
        // Swaps only the bar's own share of the margin. With a top margin of 34, of which 29 are
        // reserved, a height of 40 gives 34 - 29 + 40 = 45, and the window's own 5 are kept.
        m.setTop(m.top() - m_reservedTop + height);
        m_reservedTop = height;
        m_window->setContentsMargins(m);
        setGeometry(0, 0, m_window->width(), m_height);
    }
    updateGeometry();
}

QSize CaptionBar::sizeHint() const
{
    return {m_window ? m_window->width() : 200, m_height};
}

// Walks the children once, moving two edges towards each other: left grows with each left part,
// right shrinks with each right part. In a bar 200 wide, two 25 pixel buttons without margins land
// at 175 and 150.
void CaptionBar::layoutParts()
{
    const int h = height();
    int left = 0;
    int right = width();
    QList<CaptionPart *> leftParts;
    for (QObject *child : children()) {
        auto *part = qobject_cast<CaptionPart *>(child);
        // Tests isHidden() rather than isVisible(), because the parts of a bar not yet on screen
        // are not visible but still need their places.
        if (!part || part->isHidden())
            continue;
        const QSize hint = part->sizeHint();
        const int ph = std::min(hint.height(), h);
        const int y = (h - ph) / 2;
        const int room = part->margin() + part->horizontalGap();
        if (part->side() == CaptionPart::Side::Left) {
            left += room;
            part->setGeometry(left, y, hint.width(), ph);
            left += hint.width();
            leftParts << part;
        } else {
            right -= room + hint.width();
            part->setGeometry(right, y, hint.width(), ph);
        }
    }
    // A long caption gives way to the buttons instead of running under them.
    for (CaptionPart *part : leftParts) {
        QRect g = part->geometry();
        // Must wait until every right part is placed, for only then is the limit known. With right
        // at 150, a caption starting at 6 is cut to a width of 144 and ends at pixel 149; if no
        // room is left its width is 0.
        if (g.right() >= right) {
            g.setWidth(std::max(0, right - g.left()));
            part->setGeometry(g);
        }
    }
}

void CaptionBar::updateTitles()
{
    for (QObject *child : children())
        if (auto *glyph = qobject_cast<CaptionGlyph *>(child); glyph && glyph->followsWindowTitle())
            glyph->setCaption(m_window->windowTitle());
}

// Only watches: the event is handed to the base class and still reaches the window.
bool CaptionBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Resize:
            // The resize this causes leads to resizeEvent(), which places the parts for the new
            // width.
            setGeometry(0, 0, m_window->width(), m_height);
            if (m_frame)
                m_frame->setGeometry(m_window->rect());
            break;
        case QEvent::WindowTitleChange:
            updateTitles();
            break;
        case QEvent::ChildAdded: {
            // Widgets added later would stack above the bar and the border; lift those again
            // once the new child is complete.
            QObject *child = static_cast<QChildEvent *>(event)->child();
            if (child->isWidgetType() && child != this && child != m_frame && !m_raisePending) {
                // Several widgets added in one go share a single lift. The timer is bound to the
                // bar and is dropped if the bar is destroyed first.
                m_raisePending = true;
                QTimer::singleShot(0, this, [this] {
                    m_raisePending = false;
                    keepOnTop();
                });
            }
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CaptionBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_picture.isNull()) {
        p.drawImage(rect(), m_picture);
    } else {
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(0x4A, 0x7B, 0xAD));
        g.setColorAt(1, QColor(0x29, 0x50, 0x78));
        p.fillRect(rect(), g);
    }
}

void CaptionBar::resizeEvent(QResizeEvent *)
{
    layoutParts();
}

void CaptionBar::childEvent(QChildEvent *event)
{
    QWidget::childEvent(event);
    // Closes the gap a removed part leaves. An added part is not laid out here because it is still
    // being constructed at that moment.
    if (event->removed())
        layoutParts();
}

void CaptionBar::mousePressEvent(QMouseEvent *event)
{
    // A maximised window is not dragged, nor is a bar whose window is a widget inside another one.
    if (event->button() != Qt::LeftButton || !m_window || !m_window->isWindow() || m_window->isMaximized())
        return;
    // Let the window system move the window where it can (it then also snaps and docks);
    // otherwise follow the mouse ourselves.
    if (QWindow *handle = m_window->windowHandle(); handle && handle->startSystemMove())
        return;
    m_dragging = true;
    // Keeps the grabbed point under the mouse: for a window at (100, 50) pressed at (130, 60) the
    // offset is (30, 10), so moving the mouse to (230, 160) puts the window at (200, 150).
    m_dragOffset = event->globalPosition().toPoint() - m_window->frameGeometry().topLeft();
}

void CaptionBar::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        m_window->move(event->globalPosition().toPoint() - m_dragOffset);
}

void CaptionBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

void CaptionBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The first press of the pair may have started a drag, which must not go on while the window
    // changes size.
    m_dragging = false;
    emit doubleClicked();
    // Going through the button's click() gives the double-click the same effect as pressing it.
    // Only the first maximise button that is not hidden is used, and a disabled one does nothing.
    for (QObject *child : children())
        if (auto *button = qobject_cast<CaptionButton *>(child);
            button && button->role() == CaptionButton::Role::Maximize && !button->isHidden()) {
            button->click();
            break;
        }
}

} // namespace widgets
