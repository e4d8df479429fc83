#include "login/Syst_SplashUnt.h"
#include "platform/widgets/HeavyText.h"
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScreen>

TSyst_SplashFrm::TSyst_SplashFrm(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Syst_SplashFrm"));
    setFixedSize(435, 269);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 435, 250);
    Image1->setScaledContents(true);
    Image1->setPixmap(drawPicture(QSize(435, 250)));

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(0, 250, 435, 19);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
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
    ProgressBar1->setRange(0, 7);
    ProgressBar1->setValue(0);

    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

QPixmap TSyst_SplashFrm::drawPicture(const QSize &size)
{
    QPixmap pm(size);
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
