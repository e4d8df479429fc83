#include "platform/widgets/HeavyText.h"
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>

void DrawHeavyText(QPainter &painter, const QRect &rect, int flags, const QString &text)
{
    QFont font = painter.font();
    font.setBold(false);
    const QFontMetricsF fm(font, painter.device());
    QTextLayout layout(text, font, painter.device());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return;
    const qreal width = line.naturalTextWidth();
    qreal x = rect.left();
    if (flags & Qt::AlignRight)
        x = rect.right() + 1 - width;
    else if (flags & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - width) / 2;
    qreal baseline = rect.top() + fm.ascent();
    if (flags & Qt::AlignBottom)
        baseline = rect.bottom() + 1 - fm.descent();
    else if (flags & Qt::AlignVCenter)
        baseline = rect.top() + (rect.height() - fm.height()) / 2 + fm.ascent();
    const QPointF origin(x, baseline - line.ascent());

    // The bold face's stems are about a twentieth of the size wider than the regular face's. The
    // text is laid out once and its glyphs drawn again at whole-pixel steps around their place,
    // each from the painter's glyph cache: tracing and filling the outlines (a path per glyph)
    // cost more than the rest of the splash picture.
    const qreal size = font.pixelSize() > 0 ? font.pixelSize() : fm.height();
    const int reach = qMax(1, qRound(size / 40.0));
    QList<QPoint> steps;
    if (size / 20.0 < 1.5) {
        steps = {{0, 0}, {1, 0}, {0, 1}, {1, 1}}; // a pixel wider and taller
    } else {
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
                if (dx * dx + dy * dy <= reach * reach)
                    steps << QPoint(dx, dy);
    }
    const QList<QGlyphRun> runs = layout.glyphRuns();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const QPoint &step : std::as_const(steps))
        for (const QGlyphRun &run : runs)
            painter.drawGlyphRun(origin + step, run);
    painter.restore();
}
