/*
 * Draws the navigation panels and keeps them filling their window. A panel holds a canvas of fixed
 * size; the add methods put entries on it as child widgets and append bands, rings and arrows to a
 * list that the canvas paints beneath them. Each entry looks up a main-window action by name,
 * follows its enabled state and runs it when clicked. On every show the panel finds its
 * sub-window, binds the entries again and places the canvas. Pictures must be placed before they
 * are joined, since arrows are computed from their geometry at that moment.
 */
#include "shell/Xtdh_PanelBase.h"
#include "core/DialogService.h"
#include "core/MainWindowService.h"
#include <QAction>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

// ---- colours of the drawn pictures ----

QColor rgb(unsigned v)
{
    // fromRgb() ignores the alpha byte, so values written as plain 0xRRGGBB come out opaque.
    return QColor::fromRgb(v);
}

// Glyphs of one subject share a tint. The switch has no default label, so a compiler with switch
// warnings on can point out a new glyph without a case; until it gets one, it takes the blue
// returned at the end.
QColor glyphTint(NavGlyph g)
{
    switch (g) {
    case NavGlyph::Quote:
    case NavGlyph::Order:
    case NavGlyph::Invoice:
    case NavGlyph::Return:
    case NavGlyph::Report:
        return rgb(0x2F6DB5);
    case NavGlyph::Delivery:
        return rgb(0x1F7FC0);
    case NavGlyph::Cart:
        return rgb(0x2E8B57);
    case NavGlyph::Ticket:
    case NavGlyph::Plan:
    case NavGlyph::Schedule:
    case NavGlyph::Output:
    case NavGlyph::OutsourceOut:
    case NavGlyph::OutsourceIn:
    case NavGlyph::Process:
    case NavGlyph::Die:
        return rgb(0xD2772A);
    case NavGlyph::Warehouse:
    case NavGlyph::ProductIn:
    case NavGlyph::Count:
    case NavGlyph::Scrap:
    case NavGlyph::Material:
        return rgb(0x178A86);
    case NavGlyph::CashIn:
    case NavGlyph::CashOut:
    case NavGlyph::Receivable:
    case NavGlyph::Payable:
    case NavGlyph::Transfer:
    case NavGlyph::Adjust:
    case NavGlyph::Fee:
    case NavGlyph::Calculator:
        return rgb(0xB8872A);
    case NavGlyph::Analysis:
    case NavGlyph::Profit:
    case NavGlyph::Forecast:
    case NavGlyph::Dashboard:
    case NavGlyph::Clock:
    case NavGlyph::PriceTag:
    case NavGlyph::Control:
        return rgb(0x7A4FB0);
    case NavGlyph::Accident:
        return rgb(0xD0453A);
    case NavGlyph::Customer:
    case NavGlyph::Supplier:
    case NavGlyph::Staff:
    case NavGlyph::Settings:
    case NavGlyph::Size:
        return rgb(0x3F6E96);
    }
    return rgb(0x2F6DB5);
}

// The division truncates: 0x2F6DB5, which is (47, 109, 181), becomes (203, 218, 236).
QColor pale(const QColor &c)
{
    // a quarter of the colour on white
    return QColor((c.red() + 3 * 255) / 4, (c.green() + 3 * 255) / 4, (c.blue() + 3 * 255) / 4);
}

// ---- drawing helpers in the 40 × 40 picture space ----

void arrowHead(QPainter &p, QPointF tip, QPointF from, qreal length, qreal width)
{
    // The line runs backwards from the tip, so setting its length puts back that far behind the
    // tip.
    QLineF l(tip, from);
    // Two points that coincide give no direction, so no head is drawn.
    if (l.length() < 0.01)
        return;
    l.setLength(length);
    const QPointF back = l.p2();
    // n is the backward direction turned by a right angle and scaled to half the width. With tip
    // (20, 21), from (20, 2), length 7 and width 8, back is (20, 14), n is (4, 0) and the corners
    // are (24, 14) and (16, 14).
    const QPointF n(-(back.y() - tip.y()) / length * width / 2, (back.x() - tip.x()) / length * width / 2);
    const QPolygonF head{tip, back + n, back - n};
    p.save();
    // The head is filled with the pen's colour, whatever brush the glyph is using; save and
    // restore give the caller its own brush and pen back.
    p.setBrush(p.pen().color());
    p.setPen(QPen(p.pen().color(), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolygon(head);
    p.restore();
}

void arrowLine(QPainter &p, QPointF a, QPointF b)
{
    // The line stops 4 short so that its round end stays under the head. It has to be longer than
    // 4, or it would shrink to nothing or turn round; the shortest one drawn here is 12.
    QLineF l(a, b);
    l.setLength(l.length() - 4);
    p.drawLine(l);
    arrowHead(p, b, a, 7, 8);
}

void sheet(QPainter &p, const QRectF &r)
{
    const qreal f = 7;
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - f, r.top());
    path.lineTo(r.right(), r.top() + f);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.drawPath(path);
    p.drawPolyline(QPolygonF{{r.right() - f, r.top()}, {r.right() - f, r.top() + f}, {r.right(), r.top() + f}});
}

// Every second line is 70 per cent as wide, like lines of text: a width of 12 with three lines
// gives 12, 8.4 and 12.
void rules(QPainter &p, qreal x, qreal y, qreal w, int n, qreal gap = 5)
{
    for (int i = 0; i < n; ++i)
        p.drawLine(QPointF(x, y + i * gap), QPointF(x + w * (i % 2 ? 0.7 : 1.0), y + i * gap));
}

void box(QPainter &p, const QRectF &r)
{
    p.drawRect(r);
    p.drawLine(QPointF(r.left(), r.top() + r.height() * 0.3), QPointF(r.right(), r.top() + r.height() * 0.3));
    p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.top() + r.height() * 0.3));
}

void coin(QPainter &p, QPointF c, qreal r)
{
    p.drawEllipse(c, r, r);
    p.save();
    QFont f = p.font();
    // The size is in picture units and grows with the painter's scale. For a radius of 8 it is 10,
    // for 12 it is 16.
    f.setPixelSize(qRound(r * 1.3));
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), Qt::AlignCenter, QStringLiteral("¥"));
    p.restore();
}

// Each tooth takes four points, two on the outer radius and two at three quarters of it, so 8
// teeth give 32 points. The body takes the caller's brush; the white hole is drawn over it
// afterwards.
void gear(QPainter &p, QPointF c, qreal r, int teeth)
{
    QPolygonF poly;
    const int steps = teeth * 4;
    for (int i = 0; i < steps; ++i) {
        const qreal a = 2 * M_PI * i / steps;
        const qreal rr = (i % 4 < 2) ? r : r * 0.75;
        poly << QPointF(c.x() + rr * qCos(a), c.y() + rr * qSin(a));
    }
    p.drawPolygon(poly);
    p.save();
    p.setBrush(Qt::white);
    p.drawEllipse(c, r * 0.32, r * 0.32);
    p.restore();
}

void person(QPainter &p, QPointF head, qreal s)
{
    p.drawEllipse(head, 6.5 * s, 6.5 * s);
    QPainterPath body;
    // The curve comes only three quarters of the way up to its control points, so the shoulders
    // peak 11.5 * s below the head's centre, clear of the head's radius of 6.5 * s.
    const qreal top = head.y() + 8 * s;
    body.moveTo(head.x() - 13 * s, top + 14 * s);
    body.cubicTo(head.x() - 13 * s, top, head.x() + 13 * s, top, head.x() + 13 * s, top + 14 * s);
    body.closeSubpath();
    p.drawPath(body);
}

void axes(QPainter &p)
{
    p.drawPolyline(QPolygonF{{5, 4}, {5, 35}, {37, 35}});
}

} // namespace

// Draws in a space of 40 by 40 units that is stretched onto box40. Pen widths scale too: in a
// 16-pixel box the 2.0 pen becomes 0.8 pixels. The caller's painter state is back in place on
// return, so a case may change pen and brush freely.
void PaintNavGlyph(QPainter &p, NavGlyph g, const QRectF &box40, bool enabled)
{
    const QColor main = enabled ? glyphTint(g) : rgb(0xB4B4B4);
    const QColor fill = enabled ? pale(main) : rgb(0xECECEC);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    // Move first, then scale: the other way round the box's own offset would be scaled as well.
    p.translate(box40.topLeft());
    p.scale(box40.width() / 40.0, box40.height() / 40.0);
    QPen pen(main, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(fill);

    switch (g) {
    case NavGlyph::Quote:
        sheet(p, {6, 3, 24, 33});
        rules(p, 10, 11, 12, 3);
        p.setBrush(Qt::white);
        coin(p, {29, 29}, 8);
        break;
    case NavGlyph::Order:
        sheet(p, {7, 3, 26, 34});
        for (int i = 0; i < 3; ++i) {
            const qreal y = 13 + i * 8;
            p.drawPolyline(QPolygonF{{11, y}, {13, y + 2.5}, {17, y - 2.5}});
            p.drawLine(QPointF(20, y), QPointF(28, y));
        }
        break;
    case NavGlyph::Invoice: {
        QPainterPath path;
        path.moveTo(8, 3);
        path.lineTo(32, 3);
        path.lineTo(32, 35);
        // The torn lower edge runs from right to left, with x going 30, 26, 22, 18, 14, 10 and y
        // switching between 32 and 35.
        for (int i = 0; i < 6; ++i)
            path.lineTo(32 - 2 - i * 4, i % 2 ? 35 : 32);
        path.lineTo(8, 35);
        path.closeSubpath();
        p.drawPath(path);
        rules(p, 12, 10, 16, 3);
        p.drawLine(QPointF(20, 26), QPointF(28, 26));
        break;
    }
    case NavGlyph::Ticket:
        sheet(p, {5, 3, 24, 33});
        rules(p, 9, 11, 12, 3);
        p.setBrush(main);
        gear(p, {29, 28}, 9, 8);
        break;
    case NavGlyph::Plan:
        sheet(p, {6, 3, 28, 34});
        p.setBrush(main);
        p.drawRect(QRectF(10, 12, 14, 4));
        p.drawRect(QRectF(15, 20, 14, 4));
        p.drawRect(QRectF(12, 28, 10, 4));
        break;
    case NavGlyph::Count:
        p.drawRoundedRect(QRectF(7, 6, 26, 31), 3, 3);
        p.setBrush(main);
        p.drawRoundedRect(QRectF(14, 3, 12, 6), 2, 2);
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 3; ++i) {
            const qreal y = 16 + i * 7;
            p.drawPolyline(QPolygonF{{11, y}, {13, y + 2}, {16, y - 2}});
            p.drawLine(QPointF(19, y), QPointF(29, y));
        }
        break;
    case NavGlyph::Delivery:
        p.drawRect(QRectF(2, 9, 22, 19));
        p.drawPolygon(QPolygonF{{24, 15}, {32, 15}, {38, 22}, {38, 28}, {24, 28}});
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(10, 31), 4, 4);
        p.drawEllipse(QPointF(31, 31), 4, 4);
        break;
    case NavGlyph::Analysis:
        axes(p);
        p.setBrush(main);
        // The top and height of each bar add up to 35, the height of the axis, so all three stand
        // on it.
        p.drawRect(QRectF(10, 23, 6, 12));
        p.drawRect(QRectF(19, 15, 6, 20));
        p.drawRect(QRectF(28, 8, 6, 27));
        break;
    case NavGlyph::Profit:
        axes(p);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF{{9, 29}, {16, 21}, {23, 25}, {33, 10}});
        // The tip lies on the extension of the last segment: from (23, 25), both (33, 10) and (35,
        // 7) have the same slope.
        arrowHead(p, {35, 7}, {23, 25}, 7, 8);
        break;
    case NavGlyph::Forecast: {
        axes(p);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF{{9, 30}, {15, 24}, {20, 26}});
        QPen dash = pen;
        dash.setStyle(Qt::DashLine);
        dash.setWidthF(1.6);
        p.setPen(dash);
        // The dashes start at (20, 26), where the solid line ends, so the two read as one curve.
        p.drawLine(QPointF(20, 26), QPointF(34, 9));
        break;
    }
    case NavGlyph::Return: {
        box(p, {8, 18, 24, 19});
        QPainterPath arc;
        arc.moveTo(31, 15);
        // The last control point is right above the end point, so the curve arrives heading
        // straight down, the direction of the arrow head below it.
        arc.cubicTo(31, 2, 11, 2, 11, 11);
        p.setBrush(Qt::NoBrush);
        p.drawPath(arc);
        arrowHead(p, {11, 14}, {11, 6}, 6, 7);
        break;
    }
    case NavGlyph::Schedule:
        p.drawRect(QRectF(5, 8, 30, 28));
        p.setBrush(main);
        p.drawRect(QRectF(5, 8, 30, 7));
        p.drawLine(QPointF(13, 4), QPointF(13, 11));
        p.drawLine(QPointF(27, 4), QPointF(27, 11));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                p.drawRect(QRectF(9 + c * 6.5, 19 + r * 5.5, 2.5, 2));
        break;
    case NavGlyph::Cart:
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF{{2, 7}, {8, 7}, {13, 27}, {33, 27}});
        p.setBrush(fill);
        p.drawPolygon(QPolygonF{{10, 12}, {37, 12}, {33, 23}, {12, 23}});
        p.setBrush(main);
        p.drawEllipse(QPointF(15, 33), 3, 3);
        p.drawEllipse(QPointF(31, 33), 3, 3);
        break;
    case NavGlyph::Output:
        p.drawPolygon(QPolygonF{{4, 36}, {4, 19}, {13, 24}, {13, 19}, {22, 24}, {22, 19}, {30, 24}, {30, 5},
                                {36, 5}, {36, 36}});
        p.setBrush(main);
        p.drawRect(QRectF(9, 28, 4, 4));
        p.drawRect(QRectF(18, 28, 4, 4));
        p.drawRect(QRectF(27, 28, 4, 4));
        break;
    case NavGlyph::OutsourceOut:
        // Here the arrow starts inside the box and ends outside it; OutsourceIn mirrors this, with
        // the arrow starting outside and ending inside.
        box(p, {3, 15, 20, 20});
        arrowLine(p, {17, 25}, {38, 25});
        break;
    case NavGlyph::OutsourceIn:
        box(p, {17, 15, 20, 20});
        arrowLine(p, {2, 25}, {24, 25});
        break;
    case NavGlyph::Accident:
        p.drawPolygon(QPolygonF{{20, 4}, {37, 35}, {3, 35}});
        p.drawLine(QPointF(20, 14), QPointF(20, 25));
        p.setBrush(main);
        p.drawEllipse(QPointF(20, 30), 1.3, 1.3);
        break;
    case NavGlyph::Warehouse:
        p.drawPolygon(QPolygonF{{3, 17}, {20, 5}, {37, 17}, {33, 17}, {33, 36}, {7, 36}, {7, 17}});
        p.setBrush(main);
        p.drawRect(QRectF(11, 27, 8, 8));
        p.drawRect(QRectF(21, 27, 8, 8));
        p.drawRect(QRectF(16, 19, 8, 7));
        break;
    case NavGlyph::ProductIn:
        box(p, {8, 19, 24, 18});
        arrowLine(p, {20, 2}, {20, 21});
        break;
    case NavGlyph::Scrap:
        p.drawLine(QPointF(7, 9), QPointF(33, 9));
        p.drawRect(QRectF(16, 4, 8, 5));
        p.drawPolygon(QPolygonF{{10, 12}, {30, 12}, {28, 36}, {12, 36}});
        p.drawLine(QPointF(16, 16), QPointF(16.5, 32));
        p.drawLine(QPointF(24, 16), QPointF(23.5, 32));
        break;
    case NavGlyph::CashIn:
        arrowLine(p, {1, 21}, {13, 21});
        coin(p, {25, 21}, 12);
        break;
    case NavGlyph::CashOut:
        coin(p, {15, 21}, 12);
        arrowLine(p, {27, 21}, {39, 21});
        break;
    case NavGlyph::Receivable:
    case NavGlyph::Payable:
        p.drawRoundedRect(QRectF(7, 4, 26, 32), 3, 3);
        p.drawLine(QPointF(12, 4), QPointF(12, 36));
        p.setPen(QPen(main, 3.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(17, 20), QPointF(29, 20));
        // Both glyphs have the horizontal stroke; this second stroke turns the minus of the
        // payables into a plus.
        if (g == NavGlyph::Receivable)
            p.drawLine(QPointF(23, 14), QPointF(23, 26));
        break;
    case NavGlyph::Transfer:
        arrowLine(p, {4, 13}, {36, 13});
        arrowLine(p, {36, 27}, {4, 27});
        break;
    case NavGlyph::Adjust:
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(10 + i * 10, 5), QPointF(10 + i * 10, 35));
        p.setBrush(main);
        p.drawEllipse(QPointF(10, 14), 3.8, 3.8);
        p.drawEllipse(QPointF(20, 27), 3.8, 3.8);
        p.drawEllipse(QPointF(30, 18), 3.8, 3.8);
        break;
    case NavGlyph::PriceTag:
        p.drawPolygon(QPolygonF{{5, 21}, {20, 6}, {35, 6}, {35, 21}, {20, 36}});
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(28, 13), 2.6, 2.6);
        break;
    case NavGlyph::Dashboard: {
        QPainterPath arc;
        arc.moveTo(3, 30);
        // Angles count anticlockwise from the right, so 180 with a sweep of -180 goes from the
        // left over the top to the right. The rectangle's centre is (20, 30), which makes (3, 30)
        // the arc's start and avoids a stray joining line.
        arc.arcTo(QRectF(3, 12, 34, 36), 180, -180);
        p.drawPath(arc);
        for (int i = 0; i <= 4; ++i) {
            // The ticks go from pi on the left to 0 on the right in quarters; the sine is
            // subtracted because y grows downwards.
            const qreal a = M_PI * (1.0 - i / 4.0);
            p.drawLine(QPointF(20 + 13 * qCos(a), 30 - 14 * qSin(a)), QPointF(20 + 16 * qCos(a), 30 - 17 * qSin(a)));
        }
        // The needle has a colour of its own outside the tint, so it needs its own grey for the
        // disabled state.
        p.setPen(QPen(rgb(enabled ? 0xD0453A : 0xA0A0A0), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(20, 30), QPointF(29, 18));
        p.setBrush(main);
        p.setPen(pen);
        p.drawEllipse(QPointF(20, 30), 2.5, 2.5);
        break;
    }
    case NavGlyph::Fee:
        // From the bottom up, at y 30, 22 and 14, so that each piece overlaps the top of the one
        // below it.
        for (int i = 2; i >= 0; --i) {
            const qreal y = 14 + i * 8;
            p.drawRect(QRectF(8, y, 24, 6));
            p.drawEllipse(QRectF(8, y - 3.5, 24, 7));
        }
        break;
    case NavGlyph::Clock:
        p.drawEllipse(QPointF(20, 20), 16, 16);
        p.drawLine(QPointF(20, 20), QPointF(20, 9));
        p.drawLine(QPointF(20, 20), QPointF(28, 24));
        break;
    case NavGlyph::Customer:
        person(p, {20, 11}, 1.05);
        break;
    case NavGlyph::Supplier:
        p.drawRect(QRectF(8, 5, 24, 31));
        p.setBrush(main);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c)
                p.drawRect(QRectF(12 + c * 10, 9 + r * 7, 5, 4));
        p.drawRect(QRectF(17, 30, 6, 6));
        break;
    case NavGlyph::Material:
        p.drawPolygon(QPolygonF{{5, 14}, {24, 14}, {24, 35}, {5, 35}});
        p.setBrush(main.lighter(150));
        p.drawPolygon(QPolygonF{{5, 14}, {14, 5}, {34, 5}, {24, 14}});
        p.setBrush(main);
        p.drawPolygon(QPolygonF{{24, 14}, {34, 5}, {34, 26}, {24, 35}});
        break;
    case NavGlyph::Settings:
        p.setBrush(main);
        gear(p, {20, 20}, 16, 8);
        break;
    case NavGlyph::Staff:
        // The person at the back goes first and lighter; the front one is then drawn over it.
        p.setBrush(main.lighter(140));
        person(p, {27, 9}, 0.85);
        p.setBrush(fill);
        person(p, {15, 13}, 1.0);
        break;
    case NavGlyph::Die:
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(13, 26), QPointF(31, 3));
        p.drawLine(QPointF(27, 26), QPointF(9, 3));
        p.setBrush(fill);
        p.drawEllipse(QPointF(11, 31), 5, 5);
        p.drawEllipse(QPointF(29, 31), 5, 5);
        break;
    case NavGlyph::Size:
        p.drawRect(QRectF(3, 13, 34, 14));
        // Even ticks are 7 long and odd ones 4, as on a ruler.
        for (int i = 0; i < 8; ++i)
            p.drawLine(QPointF(7 + i * 4, 13), QPointF(7 + i * 4, i % 2 ? 17 : 20));
        break;
    case NavGlyph::Process:
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(8, 29), QPointF(20, 11));
        p.drawLine(QPointF(20, 11), QPointF(32, 29));
        p.drawLine(QPointF(8, 29), QPointF(32, 29));
        // The discs come after the lines so that they cover the line ends.
        p.setBrush(main);
        p.drawEllipse(QPointF(8, 29), 5.5, 5.5);
        p.drawEllipse(QPointF(20, 11), 5.5, 5.5);
        p.drawEllipse(QPointF(32, 29), 5.5, 5.5);
        break;
    case NavGlyph::Calculator:
        p.drawRoundedRect(QRectF(9, 3, 22, 34), 3, 3);
        p.setBrush(main);
        p.drawRect(QRectF(13, 7, 14, 7));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                p.drawRect(QRectF(13 + c * 5.5, 18 + r * 5.5, 2.6, 2.6));
        break;
    case NavGlyph::Control:
        // The largest disc goes first, since each one is filled and would hide a smaller one drawn
        // before it.
        p.drawEllipse(QPointF(20, 20), 16, 16);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(20, 20), 10, 10);
        p.setBrush(main);
        p.drawEllipse(QPointF(20, 20), 4, 4);
        break;
    case NavGlyph::Report:
        p.setBrush(Qt::white);
        sheet(p, {8, 3, 24, 34});
        // This glyph marks the links, where 3.0 units in a 16-pixel box still give a rule of 1.2
        // pixels.
        p.setPen(QPen(main, 3.0, Qt::SolidLine, Qt::RoundCap));
        rules(p, 13, 14, 13, 3, 7);
        break;
    }
    p.restore();
}

// ---- entries ----

TXtdh_NavEntry::TXtdh_NavEntry(Kind kind, const QString &name, const QString &caption, const QString &actionName,
                               NavGlyph glyph, QWidget *parent)
    : QAbstractButton(parent)
    , m_kind(kind)
    , m_actionName(actionName)
    , m_glyph(glyph)
{
    setObjectName(name);
    setText(caption);
    setAccessibleName(caption);
    setAttribute(Qt::WA_Hover, true);
    QFont f = font();
    f.setPixelSize(kind == Kind::Link ? 12 : 13);
    f.setBold(kind != Kind::Link);
    setFont(f);
    // Has to follow setText() and setFont(): for links and tabs sizeHint() measures the caption in
    // the current font.
    resize(sizeHint());
    // The name is copied: the click may close this panel (a panel action opens another one).
    connect(this, &QAbstractButton::clicked, this, [action = m_actionName] { ExecuteMainAction(action); });
    bindAction();
}

// Looks the action up by name again and may be called repeatedly. The two old connections are
// dropped first, otherwise each call would add another pair and followAction() would run several
// times for one change.
void TXtdh_NavEntry::bindAction()
{
    disconnect(m_changed);
    disconnect(m_destroyed);
    m_action = MainAction(m_actionName);
    if (m_action) {
        m_changed = connect(m_action, &QAction::changed, this, &TXtdh_NavEntry::followAction);
        // Queued, because destroyed is emitted in the middle of the action's destructor;
        // followAction() then runs from the event loop.
        m_destroyed = connect(m_action, &QObject::destroyed, this, &TXtdh_NavEntry::followAction,
                              Qt::QueuedConnection);
    }
    followAction();
}

// The entry has no enabled state of its own: it copies the action's, and without an action it is
// disabled.
void TXtdh_NavEntry::followAction()
{
    const bool on = m_action && m_action->isEnabled();
    setEnabled(on);
    setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // A disabled action may say why (a window that is not there yet); show that on the entry.
    QString tip;
    if (m_action && !on) {
        const QString actionTip = m_action->toolTip();
        QString plain = m_action->text();
        plain.remove(u'&');
        // An action without a tooltip of its own reports its text minus the mnemonic mark, which
        // would merely repeat the caption. So "&Stock" with the tooltip "Stock" gives no tip.
        if (actionTip != plain)
            tip = actionTip;
    }
    // For an enabled entry tip is still empty here, which clears a reason shown earlier.
    setToolTip(tip);
    update();
}

QSize TXtdh_NavEntry::sizeHint() const
{
    switch (m_kind) {
    case Kind::Picture:
        return {PictureWidth, PictureHeight};
    case Kind::Link: {
        const QFontMetrics fm(font());
        // The 22 is the x at which paintLink() starts the caption, after the 16-pixel glyph;
        // change both together.
        return {22 + fm.horizontalAdvance(text()) + 2, qMax(20, fm.height() + 4)};
    }
    case Kind::Tab: {
        const QFontMetrics fm(font());
        // Just a starting size for tabs, as addTab() sets its own rectangle afterwards.
        return {fm.horizontalAdvance(text()) + 24, 30};
    }
    }
    return {};
}

// Painting reads the hover state from underMouse(), so entering and leaving need no more than a
// repaint.
void TXtdh_NavEntry::enterEvent(QEnterEvent *event)
{
    update();
    QAbstractButton::enterEvent(event);
}

void TXtdh_NavEntry::leaveEvent(QEvent *event)
{
    update();
    QAbstractButton::leaveEvent(event);
}

void TXtdh_NavEntry::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    switch (m_kind) {
    case Kind::Picture:
        paintPicture(p);
        break;
    case Kind::Link:
        paintLink(p);
        break;
    case Kind::Tab:
        paintTab(p);
        break;
    }
    // Qt sets this window attribute when focus moves by keyboard, so a mouse click leaves no
    // dotted frame behind.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        QPen dots(rgb(0x5E8FC4), 1, Qt::DotLine);
        p.setPen(dots);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(rect()).adjusted(3.5, 3.5, -4.5, -4.5));
    }
}

void TXtdh_NavEntry::paintPicture(QPainter &p)
{
    const bool on = isEnabled();
    const bool hot = on && underMouse();
    const bool down = on && isDown();
    // The wider margin at the right and bottom leaves room for the shadow, which is this rectangle
    // moved by 2. tileRect() describes nearly the same tile for the arrows, so a change here
    // belongs there as well.
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -3.5, -3.5);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 60, 100, on ? 28 : 14));
    p.drawRoundedRect(r.translated(2, 2), 9, 9);

    QLinearGradient bg(r.topLeft(), r.bottomLeft());
    if (!on) {
        bg.setColorAt(0, rgb(0xFAFAFA));
        bg.setColorAt(1, rgb(0xEDEDED));
    } else if (hot) {
        bg.setColorAt(0, rgb(0xFFFDF6));
        bg.setColorAt(1, down ? rgb(0xFAD9A0) : rgb(0xFFE8BE));
    } else {
        bg.setColorAt(0, rgb(0xFFFFFF));
        bg.setColorAt(1, rgb(0xE2EDF9));
    }
    p.setBrush(bg);
    p.setPen(QPen(!on ? rgb(0xD2D2D2) : hot ? rgb(0xE59A2F) : rgb(0x97B7DC), 1.2));
    p.drawRoundedRect(r, 9, 9);

    // While pressed, the glyph moves one pixel right and down and the caption one pixel down.
    const qreal shift = down ? 1 : 0;
    // The glyph takes 44 by 40 pixels from 7 below the tile's top and so ends at 47; the caption
    // gets the space from 50 on, wrapped to the tile's width.
    PaintNavGlyph(p, m_glyph, QRectF(r.center().x() - 22 + shift, r.top() + 7 + shift, 44, 40), on);

    p.setPen(on ? rgb(0x1D3D66) : rgb(0xA6A6A6));
    p.drawText(QRectF(r.left() + 2, r.top() + 50 + shift, r.width() - 4, r.bottom() - r.top() - 52),
               Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, text());
}

void TXtdh_NavEntry::paintLink(QPainter &p)
{
    const bool on = isEnabled();
    const bool hot = on && underMouse();
    const int h = height();
    PaintNavGlyph(p, NavGlyph::Report, QRectF(0, (h - 16) / 2.0, 16, 16), on);
    // The underline goes on a copy for the painter; the widget's font, which sizeHint() measures,
    // stays as it is.
    QFont f = font();
    f.setUnderline(hot);
    p.setFont(f);
    p.setPen(!on ? rgb(0xA8A8A8) : hot ? rgb(0xD86A00) : rgb(0x1B4F9C));
    p.drawText(QRectF(22, 0, width() - 22, h), Qt::AlignLeft | Qt::AlignVCenter, text());
}

// Paints no background of its own beyond a faint white veil under the mouse. The light text relies
// on the dark banner that the canvas draws beneath it.
void TXtdh_NavEntry::paintTab(QPainter &p)
{
    const bool on = isEnabled();
    const bool hot = on && underMouse();
    if (hot) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 40));
        p.drawRoundedRect(QRectF(rect()).adjusted(2, 3, -2, -3), 4, 4);
    }
    QFont f = font();
    f.setUnderline(hot);
    p.setFont(f);
    p.setPen(!on ? rgb(0x8EA6C4) : hot ? rgb(0xFFE08A) : rgb(0xFFFFFF));
    p.drawText(rect(), Qt::AlignCenter, text());
}

// ---- canvas with the decorations ----

class TXtdh_PanelBase::Canvas : public QWidget
{
public:
    // The type decides which fields of Deco count: an arrow uses path and heads, the other types
    // use rect, and a ring also its radius.
    enum class Type { FlowBand, LinkBand, Banner, GroupFrame, Ring, Arrow };
    // The add methods fill this by position, so the order of the members matters.
    struct Deco
    {
        Type type;
        QRectF rect;
        // Corner radius of a ring; a negative value draws an ellipse in rect instead.
        qreal radius = 0;
        QPolygonF path = {};
        // Bit flags: HeadAtStart belongs to the first point of path, HeadAtEnd to the last.
        int heads = 0;
    };

    explicit Canvas(QWidget *parent)
        : QWidget(parent)
    {
        // The canvas does not scale with the panel, so entries and decorations can share fixed
        // coordinates.
        setFixedSize(CanvasWidth, CanvasHeight);
    }

    // Painted in list order, later ones over earlier ones, so a filled band has to come before the
    // rings and arrows on it. Entries are child widgets and lie above them all. Appending does not
    // itself request a repaint.
    QList<Deco> decos;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        for (const Deco &d : decos)
            paint(p, d);
    }

private:
    static void paint(QPainter &p, const Deco &d)
    {
        switch (d.type) {
        case Type::FlowBand:
        case Type::LinkBand: {
            QLinearGradient g(d.rect.topLeft(), d.rect.bottomLeft());
            g.setColorAt(0, d.type == Type::FlowBand ? rgb(0xF7FAFE) : rgb(0xFBFCFE));
            g.setColorAt(1, d.type == Type::FlowBand ? rgb(0xEEF4FB) : rgb(0xF3F6FA));
            p.setBrush(g);
            p.setPen(QPen(rgb(0xD9E4F1), 1));
            // Half a pixel inwards puts the one-pixel border onto whole pixels inside the
            // rectangle.
            p.drawRoundedRect(d.rect.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
            if (d.type == Type::LinkBand) {
                p.setPen(Qt::NoPen);
                p.setBrush(rgb(0x6E9BCB));
                // The accent bar is 12 shorter at each end, the same margin addLinkBlock() leaves,
                // so it is as high as the rows of links.
                p.drawRoundedRect(QRectF(d.rect.left(), d.rect.top() + 12, 4, d.rect.height() - 24), 2, 2);
            }
            break;
        }
        case Type::Banner: {
            QLinearGradient g(d.rect.topLeft(), d.rect.bottomLeft());
            g.setColorAt(0, rgb(0x3A6EA8));
            g.setColorAt(1, rgb(0x1F4470));
            p.setBrush(g);
            p.setPen(Qt::NoPen);
            p.drawRoundedRect(d.rect, 6, 6);
            break;
        }
        case Type::GroupFrame:
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(rgb(0xB3C6DC), 1.2, Qt::DashLine));
            p.drawRoundedRect(d.rect, 10, 10);
            break;
        case Type::Ring:
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(rgb(0xCFDDEE), 7, Qt::SolidLine, Qt::RoundCap));
            if (d.radius < 0)
                p.drawEllipse(d.rect);
            else
                p.drawRoundedRect(d.rect, d.radius, d.radius);
            break;
        case Type::Arrow: {
            // The heads need a neighbouring point for their direction, and the index size() - 2
            // needs at least two points.
            if (d.path.size() < 2)
                break;
            const QColor c = rgb(0x5B8CC2);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(c, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            // A copy is shortened; the heads further down still take their tips from the full
            // path.
            QPolygonF line = d.path;
            // stop the line short of a head so the tip stays sharp
            if (d.heads & HeadAtEnd) {
                QLineF last(line[line.size() - 2], line.last());
                // A last segment shorter than 6 shrinks to a point instead of turning round.
                last.setLength(qMax(0.0, last.length() - 6));
                line.last() = last.p2();
            }
            if (d.heads & HeadAtStart) {
                // Measured from the next point of the already shortened line: with two points 40
                // apart and both heads, the line becomes 34 and then 28 long.
                QLineF first(line[1], line[0]);
                first.setLength(qMax(0.0, first.length() - 6));
                line[0] = first.p2();
            }
            p.drawPolyline(line);
            p.setPen(QPen(c, 2.2));
            if (d.heads & HeadAtEnd)
                arrowHead(p, d.path.last(), d.path[d.path.size() - 2], 11, 10);
            if (d.heads & HeadAtStart)
                arrowHead(p, d.path[0], d.path[1], 11, 10);
            break;
        }
        }
    }
};

// ---- panel ----

TXtdh_PanelBase::TXtdh_PanelBase(const QString &name, const QString &caption, Keys keys)
    : m_keys(keys)
    , m_canvas(new Canvas(this))
{
    // The object name does double duty, since helpTopic() builds the help page's name from it.
    setObjectName(name);
    setWindowTitle(caption);
    // Closing frees the panel; the registry then makes a new one at the next opening.
    setAttribute(Qt::WA_DeleteOnClose, true);
    // Lets the panel take the focus itself, so keyPressEvent() works even when no entry has it.
    setFocusPolicy(Qt::StrongFocus);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    setMinimumSize(200, 150);
    resize(CanvasWidth + 40, CanvasHeight + 20);
}

QList<TXtdh_NavEntry *> TXtdh_PanelBase::entries() const
{
    // The canvas is the parent of the entries and so owns them; no separate list has to be kept in
    // step.
    return m_canvas->findChildren<TXtdh_NavEntry *>(QString(), Qt::FindDirectChildrenOnly);
}

TXtdh_NavEntry *TXtdh_PanelBase::entry(const QString &name) const
{
    // Null when no entry has that name; with a name used twice, the first match is returned.
    return m_canvas->findChild<TXtdh_NavEntry *>(name, Qt::FindDirectChildrenOnly);
}

QString TXtdh_PanelBase::helpTopic() const
{
    // A panel named "LdcxFrm" asks for "LdcxFrm.htm".
    return objectName() + QStringLiteral(".htm");
}

// Picks up actions that were added, replaced or removed since the entries were made.
void TXtdh_PanelBase::refreshEntries()
{
    for (TXtdh_NavEntry *e : entries())
        e->bindAction();
}

// topLeft is in canvas coordinates. The returned entry belongs to the canvas; callers keep the
// pointer just to draw arrows to it. The name and the action are read as Latin-1, so they cannot
// hold Chinese text as the caption does.
TXtdh_NavEntry *TXtdh_PanelBase::addPicture(const char *name, const QString &caption, NavGlyph glyph, QPoint topLeft,
                                            const char *action)
{
    auto *e = new TXtdh_NavEntry(TXtdh_NavEntry::Kind::Picture, QString::fromLatin1(name), caption,
                                 QString::fromLatin1(action), glyph, m_canvas);
    e->move(topLeft);
    return e;
}

TXtdh_NavEntry *TXtdh_PanelBase::addLink(const char *name, const QString &caption, QPoint topLeft, const char *action)
{
    auto *e = new TXtdh_NavEntry(TXtdh_NavEntry::Kind::Link, QString::fromLatin1(name), caption,
                                 QString::fromLatin1(action), NavGlyph::Report, m_canvas);
    e->move(topLeft);
    return e;
}

// The glyph passed here is a filler, as paintTab() draws none.
TXtdh_NavEntry *TXtdh_PanelBase::addTab(const char *name, const QString &caption, const QRect &rect, const char *action)
{
    auto *e = new TXtdh_NavEntry(TXtdh_NavEntry::Kind::Tab, QString::fromLatin1(name), caption,
                                 QString::fromLatin1(action), NavGlyph::Report, m_canvas);
    e->setGeometry(rect);
    return e;
}

void TXtdh_PanelBase::addLinkBlock(const QList<LinkSpec> &links)
{
    constexpr int columns = 4, colWidth = 172, rowHeight = 26;
    // Rounds up: 5 links give 8 / 4 = 2 rows, and 8 links 11 / 4 = 2 as well. Two rows make a band
    // 76 high, and since its lower edge is fixed, more rows make it grow upwards.
    const int rows = int((links.size() + columns - 1) / columns);
    const int height = rows * rowHeight + 24;
    const int top = CanvasHeight - 6 - height;
    m_canvas->decos.append({Canvas::Type::LinkBand, QRectF(20, top, CanvasWidth - 40, height)});
    for (int i = 0; i < links.size(); ++i) {
        const LinkSpec &l = links[i];
        // Filled row by row: link 5 lands in column 1, row 1, at x 224 and y top + 38. A caption
        // wider than its 172-pixel column would reach into the next one.
        addLink(l.name, l.caption, QPoint(52 + (i % columns) * colWidth, top + 12 + (i / columns) * rowHeight),
                l.action);
    }
}

void TXtdh_PanelBase::addFlowBand(const QRect &rect)
{
    m_canvas->decos.append({Canvas::Type::FlowBand, rect});
}

void TXtdh_PanelBase::addBanner(const QRect &rect)
{
    m_canvas->decos.append({Canvas::Type::Banner, rect});
}

void TXtdh_PanelBase::addGroupFrame(const QRect &rect)
{
    m_canvas->decos.append({Canvas::Type::GroupFrame, rect});
}

void TXtdh_PanelBase::addRing(const QRectF &rect, qreal radius)
{
    m_canvas->decos.append({Canvas::Type::Ring, rect, radius});
}

void TXtdh_PanelBase::addArrow(const QList<QPointF> &path, int heads)
{
    // The rectangle stays empty, because an arrow is painted from its path alone.
    Canvas::Deco d{Canvas::Type::Arrow, {}};
    d.path = QPolygonF(path);
    d.heads = heads;
    m_canvas->decos.append(d);
}

namespace {
// Where the line from the rectangle's centre towards target leaves the rectangle (plus a gap).
QPointF borderPoint(const QRectF &r, QPointF target, qreal gap)
{
    const QPointF c = r.center();
    const qreal dx = target.x() - c.x(), dy = target.y() - c.y();
    const qreal hw = r.width() / 2 + gap, hh = r.height() / 2 + gap;
    // t is the share of the way to the target at which the enlarged rectangle is left; the side
    // reached first wins, and the limit of 1 keeps the point from passing the target. A 100 by 80
    // tile centred on (0, 0) with gap 3 and target (200, 100) gives min(53 / 200, 43 / 100) =
    // 0.265, so the point is (53, 26.5).
    qreal t = 1.0;
    // A zero distance along an axis never meets that pair of sides, and skipping it avoids a
    // division by zero.
    if (dx != 0)
        t = qMin(t, hw / qAbs(dx));
    if (dy != 0)
        t = qMin(t, hh / qAbs(dy));
    return {c.x() + dx * t, c.y() + dy * t};
}

// The drawn tile of a picture, without its shadow margin.
QRectF tileRect(const TXtdh_NavEntry *e)
{
    // geometry() is relative to the canvas, the same coordinates the decorations use.
    return QRectF(e->geometry()).adjusted(1, 1, -3, -3);
}
} // namespace

// Each end aims at the other tile's centre, so the arrow lies on the line between both centres and
// fits pictures in any direction.
void TXtdh_PanelBase::join(TXtdh_NavEntry *from, TXtdh_NavEntry *to, int heads)
{
    const QRectF a = tileRect(from), b = tileRect(to);
    addArrow({borderPoint(a, b.center(), 3), borderPoint(b, a.center(), 3)}, heads);
}

// Expects to on the right of from. The arrow is level if both stand in one row and slants
// otherwise.
void TXtdh_PanelBase::joinRight(TXtdh_NavEntry *from, TXtdh_NavEntry *to, int heads)
{
    addArrow({rightMid(from), leftMid(to)}, heads);
}

void TXtdh_PanelBase::joinDown(TXtdh_NavEntry *from, TXtdh_NavEntry *to, int heads)
{
    addArrow({bottomMid(from), topMid(to)}, heads);
}

// This point and the three like it lie 4 outside the tile. An end inside the tile would be hidden,
// because entries are painted over the decorations.
QPointF TXtdh_PanelBase::leftMid(const TXtdh_NavEntry *e)
{
    const QRectF r = tileRect(e);
    return {r.left() - 4, r.center().y()};
}

QPointF TXtdh_PanelBase::rightMid(const TXtdh_NavEntry *e)
{
    const QRectF r = tileRect(e);
    return {r.right() + 4, r.center().y()};
}

QPointF TXtdh_PanelBase::topMid(const TXtdh_NavEntry *e)
{
    const QRectF r = tileRect(e);
    return {r.center().x(), r.top() - 4};
}

QPointF TXtdh_PanelBase::bottomMid(const TXtdh_NavEntry *e)
{
    const QRectF r = tileRect(e);
    return {r.center().x(), r.bottom() + 4};
}

void TXtdh_PanelBase::keyPressEvent(QKeyEvent *event)
{
    // Asking for no modifier leaves combinations such as Alt+F4 to the base class. A key that a
    // focused entry does not use travels up through the canvas and arrives here too.
    if (m_keys == Keys::HelpAndCalculator && event->modifiers() == Qt::NoModifier) {
        if (event->key() == Qt::Key_F1) {
            ShowHelp(helpTopic());
            return;
        }
        if (event->key() == Qt::Key_F4) {
            ExecuteMainAction(QStringLiteral("Base_CalculatorAct"));
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void TXtdh_PanelBase::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The constructor runs before the panel has a parent, so the sub-window can be found no
    // earlier than this.
    attachToContainer();
    refreshEntries();
    placeCanvas();
    // Without a focused child the panel takes the focus, so its keys work at once.
    if (!focusWidget())
        setFocus(Qt::OtherFocusReason);
}

void TXtdh_PanelBase::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeCanvas();
}

void TXtdh_PanelBase::placeCanvas()
{
    // Centred across, near the top: on a tall screen the chart stays where the eye starts.
    constexpr int topMargin = 24;
    // The starting size leaves 40 and 20 to spare, which puts the canvas at (20, 10). In a smaller
    // panel it stays at 0 and is cut off at the right and bottom; in a tall one y stops at 24.
    m_canvas->move(qMax(0, (width() - CanvasWidth) / 2), qBound(0, (height() - CanvasHeight) / 2, topMargin));
}

// Inside a multi-document area the panel's frame is its sub-window: keep that maximised and
// frameless, whatever resizes it, so the panel always fills the client area.
void TXtdh_PanelBase::attachToContainer()
{
    // Null when the panel is a window of its own or sits in another kind of parent; then nothing
    // is watched or maximised.
    QWidget *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (sub == m_container)
        return;
    // A panel moved to another sub-window must stop reacting to the old one.
    if (m_container)
        m_container->removeEventFilter(this);
    m_container = sub;
    if (sub) {
        sub->installEventFilter(this);
        keepMaximised();
    }
}

// Merely observes: the event still goes on to the sub-window.
bool TXtdh_PanelBase::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_container && (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange))
        keepMaximised();
    return QWidget::eventFilter(watched, event);
}

void TXtdh_PanelBase::keepMaximised()
{
    // Queued: the sub-window is in the middle of its own resize or show.
    if (m_maximisePending)
        return;
    // Several events may arrive before the queued call runs; the flag folds them into one call.
    m_maximisePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before anything is changed, so events raised by the calls below can queue a
            // new check. That check changes nothing once flags and state are right.
            m_maximisePending = false;
            auto *sub = qobject_cast<QMdiSubWindow *>(m_container.data());
            // By the time the queued call runs, the sub-window may be gone or hidden, and
            // showMaximized() would bring a hidden one back.
            if (!sub || !sub->isVisible())
                return;
            const Qt::WindowFlags frameless = Qt::SubWindow | Qt::FramelessWindowHint;
            if (sub->windowFlags() != frameless) {
                // Changing the window flags hides a widget, so it has to be shown again, and
                // showMaximized() does both at once.
                sub->setWindowFlags(frameless);
                sub->showMaximized();
            } else if (!sub->isMaximized()) {
                sub->showMaximized();
            }
        },
        Qt::QueuedConnection);
}
