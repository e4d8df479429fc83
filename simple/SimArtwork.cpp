/*
 * Draws the simple edition's pictures with QPainter at run time and provides two clickable widgets
 * that mirror a QAction. tile() paints a coloured background in pixels, then scales the painter so
 * that drawGlyph() can work in a unit square; banner() reuses it for the logo. PictureButton shows
 * such an image with an optional caption, and LinkLabel is its text counterpart. In both, follow()
 * connects to the action's change signal and syncWithAction() copies its enabled state and
 * tooltip. They do not trigger the action themselves: a click on an enabled widget emits clicked
 * and leaves the rest to the receiver.
 */
#include "simple/SimArtwork.h"
#include <QAction>
#include <QEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace simart {

namespace {

// Draws the pictogram in a unit square (0..1 in both directions), white on the tile.
void drawGlyph(QPainter &p, Glyph g)
{
    const QColor ink(255, 255, 255);
    // The width is in unit coordinates and grows with the painter's scale: 0.06 on a 60-pixel tile
    // is a stroke of 3.6 pixels.
    QPen pen(ink, 0.06, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    auto document = [&p](const QRectF &r) {
        QPainterPath path;
        // The cut corner takes 30 percent of the width in both directions; the two lines after the
        // outline draw the folded flap.
        const double fold = r.width() * 0.3;
        path.moveTo(r.left(), r.top());
        path.lineTo(r.right() - fold, r.top());
        path.lineTo(r.right(), r.top() + fold);
        path.lineTo(r.right(), r.bottom());
        path.lineTo(r.left(), r.bottom());
        path.closeSubpath();
        p.drawPath(path);
        p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
        p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
    };
    auto box = [&p](const QRectF &r) {
        p.drawRect(r);
        // The upper 30 percent is the lid, split by a short seam in the middle.
        p.drawLine(QPointF(r.left(), r.top() + r.height() * 0.3), QPointF(r.right(), r.top() + r.height() * 0.3));
        p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.top() + r.height() * 0.3));
    };
    auto arrow = [&p](QPointF from, QPointF to) {
        p.drawLine(from, to);
        const QPointF d = to - from;
        const double len = std::hypot(d.x(), d.y());
        // The two points must differ, since the direction is divided by their distance. The head
        // is two open strokes, 0.12 back from the tip and 0.09 to either side.
        const QPointF u = d / len;
        const QPointF n(-u.y(), u.x());
        p.drawLine(to, to - u * 0.12 + n * 0.09);
        p.drawLine(to, to - u * 0.12 - n * 0.09);
    };
    auto gear = [&p](QPointF c, double r) {
        QPainterPath path;
        const int teeth = 8;
        // Sixteen steps of 22.5 degrees alternate between the full radius and 78 percent of it.
        // Step 0 spans 0 to 22.5 degrees on the outer radius and step 1 continues to 45 on the
        // inner one; the line joining them forms the tooth's flank.
        for (int i = 0; i < teeth * 2; ++i) {
            const double a0 = M_PI * 2 * i / (teeth * 2);
            const double a1 = M_PI * 2 * (i + 1) / (teeth * 2);
            const double rr = (i % 2 == 0) ? r : r * 0.78;
            const QPointF p0 = c + QPointF(std::cos(a0), std::sin(a0)) * rr;
            const QPointF p1 = c + QPointF(std::cos(a1), std::sin(a1)) * rr;
            if (i == 0)
                path.moveTo(p0);
            else
                path.lineTo(p0);
            path.lineTo(p1);
        }
        path.closeSubpath();
        p.drawPath(path);
        p.drawEllipse(c, r * 0.3, r * 0.3);
    };
    switch (g) {
    case Glyph::Customer:
        p.drawEllipse(QPointF(0.5, 0.36), 0.14, 0.14);
        // QPainter counts arc angles in sixteenths of a degree, hence the factor 16. The upper
        // half of this ellipse ends at its centre height, 0.56 + 0.22 = 0.78, where the next line
        // closes the shape.
        p.drawArc(QRectF(0.24, 0.56, 0.52, 0.44), 0, 180 * 16);
        p.drawLine(QPointF(0.24, 0.78), QPointF(0.76, 0.78));
        break;
    case Glyph::Ticket:
        document(QRectF(0.26, 0.18, 0.48, 0.64));
        for (double y : {0.42, 0.54, 0.66})
            p.drawLine(QPointF(0.35, y), QPointF(0.65, y));
        break;
    case Glyph::Plan:
        p.drawRoundedRect(QRectF(0.22, 0.26, 0.56, 0.52), 0.05, 0.05);
        p.drawLine(QPointF(0.22, 0.4), QPointF(0.78, 0.4));
        p.drawLine(QPointF(0.36, 0.18), QPointF(0.36, 0.3));
        p.drawLine(QPointF(0.64, 0.18), QPointF(0.64, 0.3));
        // The small circles are drawn filled; the shapes above needed the empty brush.
        p.setBrush(ink);
        for (double y : {0.52, 0.66})
            for (double x : {0.34, 0.5, 0.66})
                p.drawEllipse(QPointF(x, y), 0.025, 0.025);
        break;
    case Glyph::Truck:
        p.drawRect(QRectF(0.16, 0.34, 0.42, 0.3));
        p.drawPolyline(QPolygonF({QPointF(0.58, 0.42), QPointF(0.74, 0.42), QPointF(0.84, 0.54), QPointF(0.84, 0.64),
                                  QPointF(0.58, 0.64)}));
        p.drawEllipse(QPointF(0.3, 0.7), 0.07, 0.07);
        p.drawEllipse(QPointF(0.72, 0.7), 0.07, 0.07);
        break;
    case Glyph::List:
        document(QRectF(0.24, 0.18, 0.52, 0.64));
        p.setBrush(ink);
        for (double y : {0.4, 0.53, 0.66}) {
            p.drawEllipse(QPointF(0.34, y), 0.025, 0.025);
            p.drawLine(QPointF(0.42, y), QPointF(0.66, y));
        }
        break;
    case Glyph::Outsource:
        gear(QPointF(0.42, 0.56), 0.2);
        arrow(QPointF(0.56, 0.36), QPointF(0.82, 0.18));
        break;
    case Glyph::Issue:
        box(QRectF(0.24, 0.46, 0.52, 0.34));
        arrow(QPointF(0.5, 0.42), QPointF(0.5, 0.14));
        break;
    case Glyph::ReceiveGoods:
        box(QRectF(0.24, 0.46, 0.52, 0.34));
        // Same box as for Issue, with the arrow pointing down into it instead of up and out.
        arrow(QPointF(0.5, 0.12), QPointF(0.5, 0.4));
        break;
    case Glyph::ProductIn:
        box(QRectF(0.2, 0.4, 0.46, 0.4));
        p.drawPolyline(QPolygonF({QPointF(0.58, 0.26), QPointF(0.68, 0.36), QPointF(0.86, 0.16)}));
        break;
    case Glyph::Stock:
        p.drawLine(QPointF(0.2, 0.8), QPointF(0.8, 0.8));
        p.setBrush(ink);
        // The three bars differ in height but share a lower edge at 0.76, just above the base line
        // at 0.8.
        p.drawRect(QRectF(0.26, 0.52, 0.1, 0.24));
        p.drawRect(QRectF(0.45, 0.34, 0.1, 0.42));
        p.drawRect(QRectF(0.64, 0.44, 0.1, 0.32));
        break;
    case Glyph::Order:
        p.drawPolyline(QPolygonF({QPointF(0.14, 0.24), QPointF(0.26, 0.24), QPointF(0.34, 0.62), QPointF(0.76, 0.62),
                                  QPointF(0.84, 0.36), QPointF(0.3, 0.36)}));
        p.drawEllipse(QPointF(0.38, 0.74), 0.05, 0.05);
        p.drawEllipse(QPointF(0.7, 0.74), 0.05, 0.05);
        break;
    case Glyph::Settings:
        gear(QPointF(0.5, 0.5), 0.3);
        break;
    case Glyph::Keyboard:
        p.drawRoundedRect(QRectF(0.14, 0.3, 0.72, 0.42), 0.06, 0.06);
        p.setBrush(ink);
        for (double y : {0.42, 0.52})
            for (double x = 0.24; x < 0.8; x += 0.11)
                p.drawRect(QRectF(x, y - 0.025, 0.06, 0.05));
        p.drawRect(QRectF(0.32, 0.6, 0.36, 0.05));
        break;
    case Glyph::Help: {
        p.drawEllipse(QPointF(0.5, 0.5), 0.32, 0.32);
        QPainterPath q;
        q.moveTo(0.4, 0.4);
        // Two joined curves form the hook of the question mark and end at 0.6, leaving a gap above
        // the dot at 0.7.
        q.cubicTo(0.4, 0.26, 0.62, 0.26, 0.62, 0.4);
        q.cubicTo(0.62, 0.5, 0.5, 0.5, 0.5, 0.6);
        p.drawPath(q);
        p.setBrush(ink);
        p.drawEllipse(QPointF(0.5, 0.7), 0.03, 0.03);
        break;
    }
    case Glyph::Exit:
        // Starts at 120 degrees and sweeps 300 counter-clockwise to 60, which leaves a 60-degree
        // gap at the top for the vertical stroke.
        p.drawArc(QRectF(0.22, 0.24, 0.56, 0.56), 120 * 16, 300 * 16);
        p.drawLine(QPointF(0.5, 0.16), QPointF(0.5, 0.48));
        break;
    case Glyph::Logo:
        // A press: two rollers and the sheet between them.
        p.drawEllipse(QPointF(0.38, 0.36), 0.16, 0.16);
        p.drawEllipse(QPointF(0.62, 0.64), 0.16, 0.16);
        p.drawLine(QPointF(0.12, 0.5), QPointF(0.88, 0.5));
        break;
    }
}

} // namespace

QImage tile(Glyph glyph, const QColor &colour, int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and the area outside the rounded corners is not painted
    // later, so it must be cleared first.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(1, 1, size - 2, size - 2);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, colour.lighter(125));
    g.setColorAt(1, colour.darker(110));
    p.setPen(QPen(colour.darker(140), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, size * 0.18, size * 0.18);
    // The background above is measured in pixels, so the scaling has to come after it. From here
    // on 1.0 equals the whole tile.
    p.scale(size, size);
    drawGlyph(p, glyph);
    return img;
}

QImage banner(const QSize &size)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), 0);
    g.setColorAt(0, QColor(0x16, 0x3d, 0x73));
    g.setColorAt(0.6, QColor(0x2c, 0x68, 0xb0));
    g.setColorAt(1, QColor(0x5b, 0x95, 0xd6));
    // The gradient covers the whole image, so no clearing is needed beforehand.
    p.fillRect(img.rect(), g);
    // Sheets flying through the press, as a light pattern on the right.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
        p.setBrush(QColor(255, 255, 255, 18 + i * 4));
        // Sheets are spaced 0.9 heights apart from 55 percent of the width. In a banner 100 high,
        // one is 40 wide, leans 50 to the right and the next starts 90 further on; those past the
        // right edge are clipped.
        const double x = size.width() * 0.55 + i * size.height() * 0.9;
        QPolygonF sheet({QPointF(x, size.height()), QPointF(x + size.height() * 0.5, 0),
                         QPointF(x + size.height() * 0.9, 0), QPointF(x + size.height() * 0.4, size.height())});
        p.drawPolygon(sheet);
    }
    // Leaves 8 pixels above and below the logo, so the banner must be more than 16 pixels high to
    // show one.
    const QImage logo = tile(Glyph::Logo, QColor(0xe0, 0x7a, 0x1f), size.height() - 16);
    p.drawImage(12, 8, logo);
    QFont title = p.font();
    // A banner 60 high gives a 24-pixel title and a 12-pixel subtitle; the lower limits keep the
    // text readable in low banners.
    title.setPixelSize(qMax(12, size.height() * 2 / 5));
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    const int textLeft = 24 + logo.width();
    // The title sits at the bottom of the upper two thirds and the subtitle at the top of the
    // lower third, so the two lines meet at the same height whatever the banner's size.
    p.drawText(QRect(textLeft, 0, size.width(), size.height() * 2 / 3), Qt::AlignLeft | Qt::AlignBottom,
               QStringLiteral("印刷专业软件"));
    QFont sub = p.font();
    sub.setPixelSize(qMax(10, size.height() / 5));
    sub.setBold(false);
    p.setFont(sub);
    p.setPen(QColor(0xd8, 0xe6, 0xf7));
    p.drawText(QRect(textLeft + 2, size.height() * 2 / 3, size.width(), size.height() / 3), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("简洁版"));
    return img;
}

QImage strip(const QSize &size, const QColor &base)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, base.lighter(108));
    g.setColorAt(1, base.darker(106));
    p.fillRect(img.rect(), g);
    p.setPen(base.darker(125));
    // The last pixel row becomes a darker separating edge.
    p.drawLine(0, size.height() - 1, size.width(), size.height() - 1);
    return img;
}

// ---- PictureButton ----

PictureButton::PictureButton(const QString &name, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setToolTipDuration(60000);
}

void PictureButton::setPicture(const QImage &picture)
{
    m_picture = picture;
    // The size hint depends on the picture, so the layout has to be told in addition to the
    // repaint.
    updateGeometry();
    update();
}

void PictureButton::setCaption(const QString &caption)
{
    m_caption = caption;
    updateGeometry();
    update();
}

void PictureButton::setCaptionColor(const QColor &c)
{
    m_captionColor = c;
    // A colour does not affect the size hint, so a repaint is enough.
    update();
}

void PictureButton::follow(QAction *action)
{
    // Without this, following the same action twice would run syncWithAction() twice per change. A
    // null action just ends the following; the last enabled state and tooltip then remain.
    if (m_action)
        disconnect(m_action, nullptr, this, nullptr);
    m_action = action;
    if (action)
        connect(action, &QAction::changed, this, &PictureButton::syncWithAction);
    syncWithAction();
}

void PictureButton::syncWithAction()
{
    if (!m_action)
        return;
    setEnabled(m_action->isEnabled());
    // QAction derives a tooltip from its text when none was set. Such a tooltip would merely
    // repeat the text, so it is suppressed: for "&Open" the derived "Open" equals the text without
    // its ampersand.
    setToolTip(m_action->toolTip() == m_action->text().remove(QLatin1Char('&')) ? QString() : m_action->toolTip());
}

QSize PictureButton::sizeHint() const
{
    QSize s = m_picture.size();
    if (!m_caption.isEmpty()) {
        const QFontMetrics fm(font());
        s.setWidth(qMax(s.width(), fm.horizontalAdvance(m_caption) + 8));
        // The caption's height plus 4 must match captionHeight in paintEvent(), or a button at its
        // hinted size would clip or overlap.
        s.setHeight(s.height() + fm.height() + 4);
    }
    // Without picture and caption the size would be empty, so a small visible default is returned.
    return s.isEmpty() ? QSize(16, 16) : s;
}

void PictureButton::click()
{
    // The check also covers calls from code, which no mouse event filtering would stop on a
    // disabled button.
    if (isEnabled())
        emit clicked();
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QFontMetrics fm(font());
    const int captionHeight = m_caption.isEmpty() ? 0 : fm.height() + 4;
    QRect picRect(QPoint(0, 0), m_picture.size());
    // Centres the picture in the space above the caption, not in the whole button.
    picRect.moveCenter(QPoint(width() / 2, (height() - captionHeight) / 2));
    if (m_down)
        picRect.translate(1, 1);
    // The opacity stays set for the rest of the painting, so picture and caption fade together.
    if (!isEnabled())
        p.setOpacity(0.38);
    p.drawImage(picRect, m_picture);
    if (m_hover && isEnabled()) {
        p.setPen(Qt::NoPen);
        // The white veil is weaker while pressed, 30 against 60, so a press looks darker than a
        // hover.
        p.setBrush(QColor(255, 255, 255, m_down ? 30 : 60));
        p.drawRoundedRect(picRect, 6, 6);
    }
    if (captionHeight) {
        p.setPen(m_captionColor);
        QFont f = font();
        f.setUnderline(m_hover && isEnabled());
        p.setFont(f);
        p.drawText(QRect(0, height() - captionHeight, width(), captionHeight), Qt::AlignCenter, m_caption);
    }
}

void PictureButton::enterEvent(QEnterEvent *)
{
    m_hover = true;
    update();
}

void PictureButton::leaveEvent(QEvent *)
{
    m_hover = false;
    // A release that arrives after the pointer has left then no longer counts as a click.
    m_down = false;
    update();
}

void PictureButton::mousePressEvent(QMouseEvent *event)
{
    // The event is not passed on to QWidget, whose handler would ignore it and hand it to the
    // parent.
    if (event->button() == Qt::LeftButton) {
        m_down = true;
        update();
    }
}

void PictureButton::mouseReleaseEvent(QMouseEvent *event)
{
    // The pressed state is saved and cleared before click() emits, so code run by the signal does
    // not find the button still down. A click needs a left press that began here and a release
    // inside; letting go outside cancels it.
    const bool wasDown = m_down;
    m_down = false;
    update();
    if (wasDown && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        click();
}

// ---- LinkLabel ----

LinkLabel::LinkLabel(const QString &name, const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
    setToolTipDuration(60000);
    // Sets the initial look, since an enabled-change event arrives only when the state changes
    // later.
    restyle();
}

void LinkLabel::follow(QAction *action)
{
    if (m_action)
        disconnect(m_action, nullptr, this, nullptr);
    m_action = action;
    if (action)
        connect(action, &QAction::changed, this, &LinkLabel::syncWithAction);
    syncWithAction();
}

void LinkLabel::syncWithAction()
{
    if (!m_action)
        return;
    // A change of state here reaches changeEvent(), which restyles the link; no explicit call is
    // needed.
    setEnabled(m_action->isEnabled());
    setToolTip(m_action->toolTip() == m_action->text().remove(QLatin1Char('&')) ? QString() : m_action->toolTip());
}

void LinkLabel::click()
{
    if (isEnabled())
        emit clicked();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // No press state is kept here, unlike in PictureButton: a left release inside the label is
    // what counts.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        click();
}

void LinkLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    // restyle() sets font and palette, which raise change events of their own. Reacting to the
    // enabled change alone keeps it from calling itself again.
    if (event->type() == QEvent::EnabledChange)
        restyle();
}

void LinkLabel::restyle()
{
    // Starts from the current font, so a pixel size set by the owner survives and just the
    // underline changes.
    QFont f = font();
    f.setUnderline(isEnabled());
    setFont(f);
    QPalette pal = palette();
    // setColor without a group writes the colour for the disabled group as well, so the grey has
    // to be chosen here.
    pal.setColor(QPalette::WindowText, isEnabled() ? QColor(0x1a, 0x4f, 0x9c) : QColor(0x90, 0x90, 0x90));
    setPalette(pal);
}

} // namespace simart
