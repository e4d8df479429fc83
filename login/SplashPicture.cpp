#include "login/SplashPicture.h"
#include "platform/widgets/HeavyText.h"
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cstdint>
#include <cstring>
#include <memory>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>

QString SplashPictureFile(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("ConfigFile/Splash.pix"));
}

namespace {
constexpr char Magic[4] = {'T', 'S', 'P', 'L'};
constexpr qint64 HeaderSize = 12;
} // namespace

bool WriteSplashPicture(const QImage &picture, const QString &file)
{
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    const std::uint32_t size[2] = {std::uint32_t(pixels.width()), std::uint32_t(pixels.height())};
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(Magic, sizeof Magic);
    out.write(reinterpret_cast<const char *>(size), sizeof size);
    for (int y = 0; y < pixels.height(); ++y)
        out.write(reinterpret_cast<const char *>(pixels.constScanLine(y)), qint64(pixels.width()) * 4);
    return out.commit();
}

QImage ReadSplashPicture(const QString &file, const QSize &size)
{
    // The pixels are mapped, not read: the picture shows straight from the file's cached pages,
    // without a copy on the heap (a hundred fresh pages at each start).
    auto in = std::make_unique<QFile>(file);
    const qint64 rowBytes = qint64(size.width()) * 4;
    if (!in->open(QIODevice::ReadOnly) || in->size() != HeaderSize + rowBytes * size.height())
        return {};
    const uchar *mapped = in->map(0, in->size());
    if (!mapped || std::memcmp(mapped, Magic, sizeof Magic) != 0)
        return {};
    std::uint32_t stored[2];
    std::memcpy(stored, mapped + sizeof Magic, sizeof stored);
    if (stored[0] != std::uint32_t(size.width()) || stored[1] != std::uint32_t(size.height()))
        return {};
    // The image owns the mapping: its last copy's end unmaps and closes the file.
    return QImage(
        mapped + HeaderSize, size.width(), size.height(), rowBytes, QImage::Format_RGB32,
        [](void *f) { delete static_cast<QFile *>(f); }, in.release());
}

QImage DrawSplashPicture(const QSize &size)
{
    QImage pm(size, QImage::Format_RGB32);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, size.height());
    bg.setColorAt(0, QColor(0x1F, 0x4E, 0x79));
    bg.setColorAt(1, QColor(0x5B, 0x9B, 0xD5));
    p.fillRect(pm.rect(), bg);
    // Fanned press sheets in the four process colours.
    const QColor inks[] = {QColor(0x00, 0xAE, 0xEF), QColor(0xEC, 0x00, 0x8C), QColor(0xFF, 0xF2, 0x00),
                           QColor(0x23, 0x1F, 0x20)};
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(size.width() * 0.72, size.height() * 0.62);
        p.rotate(-24 + i * 12);
        p.setPen(QPen(QColor(255, 255, 255, 200), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(-60, -80, 120, 150));
        p.setBrush(inks[i]);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(-50, -70, 100, 18));
        p.restore();
    }
    // The program's own font: its Chinese falls back to the face the labels use, which a family
    // named here would look up again (the most costly font step of the start).
    QFont title = QGuiApplication::font();
    title.setPixelSize(34);
    p.setFont(title);
    p.setPen(Qt::white);
    DrawHeavyText(p, QRect(24, 40, 260, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("印刷专业软件"));
    QFont sub = title;
    sub.setPixelSize(14);
    p.setFont(sub);
    p.setPen(QColor(0xDD, 0xEB, 0xF7));
    p.drawText(QRect(26, 92, 260, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("报价 · 订单 · 生产 · 仓库 · 财务"));
    return pm;
}
