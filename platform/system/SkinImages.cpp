#include "platform/system/SkinImages.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <functional>

namespace sys {

namespace {

constexpr int BarHeight = 29;  // caption bar
constexpr int ButtonSize = 25; // caption-bar buttons
const QColor GlyphColor(0xEA, 0xF0, 0xF6);
const QColor ArrowColor(0x33, 0x33, 0x33);

// The bar's vertical gradient; a button sits centred on it, so its gradient is the same slice.
QLinearGradient barGradient(int top)
{
    QLinearGradient g(0, -top, 0, BarHeight - top);
    g.setColorAt(0.0, QColor(0x4A, 0x7B, 0xAD));
    g.setColorAt(1.0, QColor(0x29, 0x50, 0x78));
    return g;
}

QImage blank(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

QImage barSegment(int width, int roundedSide) // roundedSide: -1 left, 0 none, 1 right
{
    QImage img = blank(width, BarHeight);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    if (roundedSide == 0) {
        path.addRect(0, 0, width, BarHeight);
    } else {
        // A rounded top corner on the outer side; the inner side joins the top strip.
        const qreal r = 4;
        path.addRoundedRect(QRectF(roundedSide < 0 ? 0 : -r, 0, width + r, BarHeight + r), r, r);
    }
    p.fillPath(path, barGradient(0));
    p.setPen(QColor(0x7F, 0xA6, 0xCC));
    p.drawLine(QPointF(roundedSide < 0 ? 3 : 0, 0.5), QPointF(width - (roundedSide > 0 ? 3 : 0), 0.5));
    return img;
}

QImage captionButton(const std::function<void(QPainter &)> &glyph)
{
    QImage img = blank(ButtonSize, ButtonSize);
    QPainter p(&img);
    p.fillRect(img.rect(), barGradient((BarHeight - ButtonSize) / 2));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(GlyphColor, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    glyph(p);
    return img;
}

QImage closeGlyph()
{
    return captionButton([](QPainter &p) {
        p.drawLine(QPointF(8, 8), QPointF(17, 17));
        p.drawLine(QPointF(17, 8), QPointF(8, 17));
    });
}

QImage maxGlyph()
{
    return captionButton([](QPainter &p) {
        p.drawRect(QRectF(7.5, 7.5, 10, 10));
        p.drawLine(QPointF(7.5, 8.5), QPointF(17.5, 8.5)); // heavier top edge, like a title bar
    });
}

QImage restoreGlyph()
{
    return captionButton([](QPainter &p) {
        p.setPen(QPen(GlyphColor, 1.5));
        p.drawPolyline(QPolygonF({QPointF(10.5, 8), QPointF(10.5, 6.5), QPointF(18.5, 6.5),
                                  QPointF(18.5, 14.5), QPointF(16.5, 14.5)}));
        p.drawRect(QRectF(6.5, 10.5, 8, 8));
    });
}

QImage minGlyph()
{
    return captionButton([](QPainter &p) { p.drawLine(QPointF(8, 16.5), QPointF(17, 16.5)); });
}

QImage triangle(int w, int h, const QPolygonF &points)
{
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ArrowColor);
    p.drawPolygon(points);
    return img;
}

// A paper clip: the message carries attachments.
QImage clipGlyph()
{
    QImage img = blank(14, 14);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ArrowColor, 1.4));
    p.setBrush(Qt::NoBrush);
    QPainterPath clip;
    clip.moveTo(9, 4.5);
    clip.lineTo(9, 10);
    clip.arcTo(QRectF(4, 8, 5, 5), 0, -180);
    clip.lineTo(4, 3);
    clip.arcTo(QRectF(4, 0.8, 7, 4.4), 180, -180);
    clip.lineTo(11, 10.5);
    p.drawPath(clip);
    return img;
}

// A sheet with lines: the message carries bill rows.
QImage billGlyph()
{
    QImage img = blank(14, 14);
    QPainter p(&img);
    p.setPen(QPen(ArrowColor, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 1.5, 9, 11));
    for (int y = 4; y <= 10; y += 2)
        p.drawLine(QPointF(4.5, y + 0.5), QPointF(9.5, y + 0.5));
    return img;
}

struct Part
{
    const char *file;
    QImage SkinImages::*member;
    std::function<QImage()> draw;
};

const std::vector<Part> &parts()
{
    static const std::vector<Part> list{
        {"left.qv", &SkinImages::SkinLeftBitmap, [] { return barSegment(6, -1); }},
        {"right.qv", &SkinImages::SkinRightBitmap, [] { return barSegment(6, 1); }},
        {"close.qv", &SkinImages::SkinCloseBitmap, closeGlyph},
        {"max1.qv", &SkinImages::SkinRestoreBitmap, restoreGlyph},
        {"max.qv", &SkinImages::SkinMaxBitmap, maxGlyph},
        {"min.qv", &SkinImages::SkinMinBitmap, minGlyph},
        {"top.qv", &SkinImages::SkinTopBitmap, [] { return barSegment(16, 0); }},
        {"listArr.qv", &SkinImages::SkinListArrowBitmap,
         [] { return triangle(9, 6, QPolygonF({QPointF(0.5, 1), QPointF(8.5, 1), QPointF(4.5, 5.5)})); }},
        {"arr.bmp", &SkinImages::GridArrowGraphic,
         [] { return triangle(12, 12, QPolygonF({QPointF(3.5, 2), QPointF(9, 6), QPointF(3.5, 10)})); }},
        {"FJ.bmp", &SkinImages::AttachmentBitmap, clipGlyph},
        {"Bill.bmp", &SkinImages::BillBitmap, billGlyph},
    };
    return list;
}

QImage readByContent(const QString &path)
{
    QImageReader reader(path);
    // The skin files are PNG or BMP pictures under their own names. Asked to decide by content
    // alone, the reader first loads every image-format plugin (and the libraries they need) to
    // ask each of them; at start-up that cost more than the pictures. The two built-in formats
    // are known by their first bytes, anything else is left to the plugins as before.
    QByteArray head;
    if (QFile file(path); file.open(QIODevice::ReadOnly))
        head = file.read(8);
    // A named format still has the reader ask every plugin whether it reads that format unless
    // the detection is off as well.
    if (head.startsWith("\x89PNG\r\n\x1a\n")) {
        reader.setFormat("png");
        reader.setAutoDetectImageFormat(false);
    } else if (head.startsWith("BM")) {
        reader.setFormat("bmp");
        reader.setAutoDetectImageFormat(false);
    } else
        reader.setDecideFormatFromContent(true);
    QImage img = reader.read();
    if (img.isNull() && !reader.decideFormatFromContent()) {
        // Named by its first bytes but not readable so: let the plugins try, as before.
        QImageReader any(path);
        any.setDecideFormatFromContent(true);
        img = any.read();
    }
    return img;
}

} // namespace

bool SkinImages::load(const QString &programFolder, QString *failedFile)
{
    const QDir config(QDir(programFolder).filePath(QStringLiteral("ConfigFile")));
    for (const Part &part : parts()) {
        QImage img = readByContent(config.filePath(QLatin1String(part.file)));
        if (img.isNull()) {
            if (failedFile)
                *failedFile = QLatin1String(part.file);
            return false;
        }
        this->*part.member = img;
    }
    // The logo is optional; an unreadable one is treated as absent rather than stopping the start.
    const QString logo = QDir(programFolder).filePath(QStringLiteral("ICON/ICON.bmp"));
    LogoBitmap = QFileInfo::exists(logo) ? readByContent(logo) : QImage();
    HasLogo = !LogoBitmap.isNull();
    return true;
}

bool SkinImages::generateDefaults(const QString &configFolder, QString *failedFile)
{
    const QDir dir(configFolder);
    QDir().mkpath(dir.absolutePath());
    for (const Part &part : parts()) {
        QSaveFile file(dir.filePath(QLatin1String(part.file)));
        const bool ok = file.open(QIODevice::WriteOnly) && part.draw().save(&file, "PNG") && file.commit();
        if (!ok) {
            if (failedFile)
                *failedFile = QLatin1String(part.file);
            return false;
        }
    }
    return true;
}

SkinImages &SkinImages::shared()
{
    static SkinImages images;
    return images;
}

QImage SkinImages::picture(QImage SkinImages::*member)
{
    const QImage &loaded = shared().*member;
    if (!loaded.isNull())
        return loaded;
    for (const Part &part : parts())
        if (part.member == member)
            return part.draw();
    return {};
}

} // namespace sys
