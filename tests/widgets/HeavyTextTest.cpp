/*
 * Compares DrawHeavyText with the painter's own drawText by the pixels they leave. Each case draws
 * the same words twice, in the same box with the same flags, then counts the bright pixels and
 * takes the rectangle around them. The heavy text must have more ink without moving or growing
 * noticeably.
 */
#include "platform/widgets/HeavyText.h"
#include "tests/support/TestRegistry.h"
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {
// The text drawn white on black into a picture; heavy or as the painter draws it.
QImage drawn(bool heavy, int flags)
{
    QImage img(320, 60, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPixelSize(26);
    p.setFont(f);
    p.setPen(Qt::white);
    // The box leaves 10 pixels free on each side of the picture, so strokes that spill over it are
    // still measured.
    const QRect box(10, 10, 300, 40);
    if (heavy)
        DrawHeavyText(p, box, flags, QStringLiteral("印刷专业软件"));
    else
        p.drawText(box, flags, QStringLiteral("印刷专业软件"));
    return img;
}

struct Ink
{
    int pixels = 0;
    QRect bounds;
};

Ink inkOf(const QImage &img)
{
    Ink ink;
    // Pixels at or below middle grey, such as the faint edges of smoothed strokes, do not count as
    // ink.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) > 128) {
                ++ink.pixels;
                // The bounds start as a null rectangle, and uniting with that gives just the first
                // bright pixel.
                ink.bounds |= QRect(x, y, 1, 1);
            }
    return ink;
}
} // namespace

class HeavyTextTest : public QObject
{
    Q_OBJECT
private slots:
    // The heavy text stands where the painter would put the same text, aligned the same way,
    // and carries clearly more ink.
    void heavierInThePlaceOfTheText_data()
    {
        QTest::addColumn<int>("flags");
        QTest::newRow("left, centred down") << int(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("centred") << int(Qt::AlignCenter);
        QTest::newRow("right, top") << int(Qt::AlignRight | Qt::AlignTop);
    }
    void heavierInThePlaceOfTheText()
    {
        QFETCH(int, flags);
        const Ink regular = inkOf(drawn(false, flags));
        const Ink heavy = inkOf(drawn(true, flags));
        QVERIFY(regular.pixels > 0);
        // With 1000 regular pixels the heavy text needs at least 1101.
        QVERIFY2(heavy.pixels > regular.pixels * 11 / 10,
                 qPrintable(QStringLiteral("%1 against %2").arg(heavy.pixels).arg(regular.pixels)));
        // Thicker strokes may push each edge out by up to 3 pixels.
        for (auto [a, b] : {std::pair{heavy.bounds.left(), regular.bounds.left()},
                            std::pair{heavy.bounds.right(), regular.bounds.right()},
                            std::pair{heavy.bounds.top(), regular.bounds.top()},
                            std::pair{heavy.bounds.bottom(), regular.bounds.bottom()}})
            QVERIFY2(qAbs(a - b) <= 3, qPrintable(QStringLiteral("%1 against %2").arg(a).arg(b)));
    }
};

TAVREL_TEST(HeavyTextTest);
#include "HeavyTextTest.moc"
