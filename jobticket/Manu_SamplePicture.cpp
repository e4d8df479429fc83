/*
 * Picks, reads, checks and shows a sample picture. The file functions hand on plain bytes, and an
 * empty array stands for no usable file, which the acceptance test refuses as well. The viewer
 * only displays, and takes any format Qt can decode.
 */
#include "jobticket/Manu_SamplePicture.h"
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {
constexpr qint64 kMaxPictureBytes = 1024 * 1024;

// Holds the installed chooser for the setter and ChooseSamplePictureFile; while it is empty, the
// file dialog opens.
std::function<QString()> &chooser()
{
    static std::function<QString()> c;
    return c;
}
} // namespace

bool IsAcceptableSamplePicture(const QByteArray &bytes)
{
    // Exactly 1048576 bytes still pass; one more is refused before any decoding.
    if (bytes.isEmpty() || bytes.size() > kMaxPictureBytes)
        return false;
    // JPEG: the start-of-image marker and a picture Qt can read as JPEG.
    if (!bytes.startsWith(QByteArray::fromHex("ffd8ff")))
        return false;
    QImage img;
    return img.loadFromData(bytes, "JPEG") && !img.isNull();
}

TManu_SamplePicture2Frm::TManu_SamplePicture2Frm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Manu_SamplePicture2Frm"));
    setWindowTitle(QStringLiteral("样图"));
    resize(640, 480);
    auto *lay = new QVBoxLayout(this);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setScaledContents(false);
    lay->addWidget(Image1);
}

bool TManu_SamplePicture2Frm::loadPicture(const QByteArray &bytes)
{
    // A failed load clears the label so that no earlier picture stays. In the 640 x 480 window a
    // 1240 x 920 picture becomes 620 x 460.
    QPixmap pix;
    if (bytes.isEmpty() || !pix.loadFromData(bytes)) {
        Image1->clear();
        return false;
    }
    Image1->setPixmap(pix.scaled(width() - 20, height() - 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return true;
}

bool TManu_SamplePicture2Frm::hasPicture() const
{
    return !Image1->pixmap().isNull();
}


QByteArray ReadSamplePictureFile(const QString &file)
{
    QFile f(file);
    // A file too large is not read at all: it is refused as it stands.
    if (f.size() > kMaxPictureBytes || !f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString ChooseSamplePictureFile(QWidget *parent)
{
    if (chooser())
        return chooser()();
    return QFileDialog::getOpenFileName(parent, QStringLiteral("样图"), QString(), QStringLiteral("jpg (*.jpg)"));
}

void SetSamplePictureChooser(std::function<QString()> c)
{
    chooser() = std::move(c);
}
