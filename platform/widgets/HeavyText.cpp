#include "platform/widgets/HeavyText.h"
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

void DrawHeavyText(QPainter &painter, const QRect &rect, int flags, const QString &text)
{
    QFont font = painter.font();
    font.setBold(false);
    const QFontMetricsF fm(font, painter.device());
    const qreal width = fm.horizontalAdvance(text);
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

    QPainterPath path;
    path.addText(x, baseline, font, text);
    // The bold face's stems are about a twentieth of the size wider than the regular face's.
    const qreal size = font.pixelSize() > 0 ? font.pixelSize() : fm.height();
    const QColor colour = painter.pen().color();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, size / 20.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(colour);
    painter.drawPath(path);
    painter.restore();
}
