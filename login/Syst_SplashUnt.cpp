/*
 * Builds the splash window: a 435 by 250 picture above a 19-pixel panel with the loading text and
 * the progress bar, together the fixed height of 269. The constructor takes its image from
 * picture(), which prefers the stored file and falls back to drawPicture. The bar is only set up
 * at zero here; moving it is left to the owner of the window.
 */
#include "login/Syst_SplashUnt.h"
#include "login/SplashPicture.h"
#include "platform/system/ProgramFolder.h"
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

TSyst_SplashFrm::TSyst_SplashFrm(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Syst_SplashFrm"));
    setFixedSize(435, 269);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 435, 250);
    // Stretches the pixmap to the label, whatever size it has.
    Image1->setScaledContents(true);
    Image1->setPixmap(picture());

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(0, 250, 435, 19);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Without this the panel would not paint the palette's Window colour set below.
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(0xB9, 0xD1, 0xEA)); // the gradient-caption colour
    panel->setPalette(pal);

    Label1 = new QLabel(QStringLiteral("正在加载程序，请等待.-----"), panel);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(6, 1, 140, 16);
    QFont small = Label1->font();
    small.setPixelSize(11);
    Label1->setFont(small);
    Label1->setStyleSheet(QStringLiteral("color: #000080;"));

    ProgressBar1 = new QProgressBar(panel);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(435 - 285 - 6, 3, 285, 13);
    ProgressBar1->setTextVisible(false);
    // Seven steps fill the bar, so one step is about 41 of its 285 pixels.
    ProgressBar1->setRange(0, 7);
    ProgressBar1->setValue(0);

    // Centres on the part of the screen free of task bars. For a free area of 1920 by 1040 the
    // centre is (959, 519), less the window's own (217, 134), giving (742, 385). With no screen
    // the position is left alone.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

QPixmap TSyst_SplashFrm::drawPicture(const QSize &size)
{
    return QPixmap::fromImage(DrawSplashPicture(size));
}

QPixmap TSyst_SplashFrm::picture()
{
    // The picture the build drew, when it is there and whole; else drawn now.
    const QImage built = ReadSplashPicture(SplashPictureFile(sys::programFolder()), SplashPictureSize);
    if (!built.isNull())
        return QPixmap::fromImage(built);
    return drawPicture(SplashPictureSize);
}
