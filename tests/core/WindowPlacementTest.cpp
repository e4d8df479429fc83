// Each user finds a window where he left it: its size, position and maximised state come back
// at the next opening for him, and the first size stays for another user.
#include "core/FormOpener.h"
#include "core/LoginContext.h"
#include "platform/system/ProgramFolder.h"
#include "platform/widgets/WindowPlacement.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestRegistry.h"
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A register: made anew at each opening, freed when closed, first size 900 × 580.
class Register : public QWidget
{
public:
    Register()
    {
        setObjectName(QStringLiteral("PlacedRegister"));
        setAttribute(Qt::WA_DeleteOnClose);
        resize(900, 580);
    }
};

QWidget *makeRegister()
{
    return new Register;
}

} // namespace

class WindowPlacementTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_folder;

    // Opens the register as the user; the action runs on it while it shows. Returns the bounds it
    // showed with and whether it was maximised.
    QRect open(const QString &user, const std::function<void(QWidget *)> &action, bool *maximised = nullptr)
    {
        LoginUserId = user;
        QRect shown;
        bool max = false;
        ModalDriver driver;
        driver.whenShown(QStringLiteral("PlacedRegister"), [&](QWidget *w) {
            shown = w->isMaximized() ? w->normalGeometry() : w->geometry();
            max = w->isMaximized();
            action(w);
            w->close();
        });
        QPointer<QWidget> form;
        ShowFormModal(makeRegister, form);
        if (!driver.finished())
            qWarning("%s", driver.report().constData());
        if (maximised)
            *maximised = max;
        return shown;
    }

private slots:
    void init()
    {
        QVERIFY(m_folder.isValid());
        QDir(m_folder.path()).mkpath(QStringLiteral("ConfigFile"));
        sys::setProgramFolder(m_folder.path());
        QFile::remove(WindowPlacementFile());
    }
    void cleanup()
    {
        LoginUserId.clear();
        sys::setProgramFolder({});
    }

    // (The offscreen screen the tests run on is 800 × 800.)
    void sizeAndPlaceComeBackForTheSameUserOnly()
    {
        const QRect first = open(QStringLiteral("1"), [](QWidget *w) { w->setGeometry(40, 30, 700, 520); });
        QCOMPARE(first.size(), QSize(900, 580));
        // The first opening is centred on the screen's free area (wholly on it where it fits),
        // to the few pixels of the window's frame.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QPoint centred(area.left() + std::max(0, (area.width() - 900) / 2), area.top() + std::max(0, (area.height() - 580) / 2));
        QVERIFY2((first.topLeft() - centred).manhattanLength() <= 8,
                 qPrintable(QStringLiteral("%1,%2").arg(first.left()).arg(first.top())));
        // The same user: where he left it.
        QCOMPARE(open(QStringLiteral("1"), [](QWidget *) {}), QRect(40, 30, 700, 520));
        // Another user: the first size.
        QCOMPARE(open(QStringLiteral("2"), [](QWidget *w) { w->setGeometry(100, 80, 500, 400); }).size(), QSize(900, 580));
        // Each keeps his own.
        QCOMPARE(open(QStringLiteral("1"), [](QWidget *) {}), QRect(40, 30, 700, 520));
        QCOMPARE(open(QStringLiteral("2"), [](QWidget *) {}), QRect(100, 80, 500, 400));
    }

    void maximisedComesBackWithItsNormalBounds()
    {
        open(QStringLiteral("1"), [](QWidget *w) {
            w->setGeometry(50, 60, 600, 440);
            w->showMaximized();
        });
        bool maximised = false;
        open(QStringLiteral("1"), [](QWidget *) {}, &maximised);
        QVERIFY(maximised);
        // Closed maximised again: the bounds it returns to when made normal are still the ones it
        // had before it was maximised.
        Register again;
        QVERIFY(widgets::RestorePlacement(&again, WindowPlacementFile(), QStringLiteral("1")));
        QVERIFY(again.windowState() & Qt::WindowMaximized);
        again.setWindowState(Qt::WindowNoState);
        QCOMPARE(again.geometry(), QRect(50, 60, 600, 440));
    }

    void boundsOffTheScreenAreBroughtBack()
    {
        QScreen *screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        const QRect area = screen->availableGeometry();
        // Left where a screen that is gone now showed it.
        open(QStringLiteral("1"), [&](QWidget *w) { w->setGeometry(area.right() + 300, area.bottom() - 50, 400, 300); });
        QRect back = open(QStringLiteral("1"), [](QWidget *) {});
        QVERIFY2(area.contains(back), qPrintable(QStringLiteral("%1,%2").arg(back.left()).arg(back.top())));
        QCOMPARE(back.size(), QSize(400, 300));
        // Left larger than this screen: as large as the screen.
        open(QStringLiteral("1"), [&](QWidget *w) { w->setGeometry(10, 10, area.width() + 400, area.height() + 300); });
        back = open(QStringLiteral("1"), [](QWidget *) {});
        QVERIFY(back.width() <= area.width() && back.height() <= area.height());
    }
};

TAVREL_TEST(WindowPlacementTest);
#include "WindowPlacementTest.moc"
