#pragma once
#include <QWidget>

class QLabel;
class QProgressBar;

// The start-up splash: a picture with a loading label and a progress bar beneath it.
class TSyst_SplashFrm : public QWidget
{
    Q_OBJECT
public:
    explicit TSyst_SplashFrm(QWidget *parent = nullptr);

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

    // Draws the splash picture (the company's product look: press sheets and the title).
    static QPixmap drawPicture(const QSize &size);
    // The picture the splash shows: the one drawn when the program was built, read from
    // ConfigFile beside the program, or drawn now when that file is missing or unreadable.
    static QPixmap picture();
};
