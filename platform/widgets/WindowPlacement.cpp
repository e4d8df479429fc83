#include "platform/widgets/WindowPlacement.h"
#include "platform/widgets/GridLayoutStore.h"
#include <QEvent>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace widgets {

namespace {

QString placementKey(const QString &user)
{
    return QStringLiteral("Placement.") + (user.isEmpty() ? QStringLiteral("0") : user);
}

void savePlacement(const QWidget *window, const QString &iniPath, const QString &user, const QRect &normal)
{
    if (!window || window->objectName().isEmpty())
        return;
    const bool maximised = window->isMaximized();
    // A maximised window keeps the bounds it returns to.
    QRect r = window->geometry();
    if (maximised)
        r = normal.isValid() ? normal : window->normalGeometry().isValid() ? window->normalGeometry() : r;
    GridLayoutStore store(iniPath, window->objectName());
    store.setValue(placementKey(user), QStringLiteral("%1,%2,%3,%4,%5")
                                           .arg(r.left())
                                           .arg(r.top())
                                           .arg(r.width())
                                           .arg(r.height())
                                           .arg(maximised ? 1 : 0));
    store.save();
}

// Stores the placement whenever the window is hidden (closed, or hidden by its modal end).
class PlacementWatcher : public QObject
{
public:
    PlacementWatcher(QWidget *window, const QString &iniPath, const QString &user)
        : QObject(window), m_iniPath(iniPath), m_user(user)
    {
        setObjectName(QStringLiteral("PlacementWatcher"));
        window->installEventFilter(this);
    }
    void setUser(const QString &iniPath, const QString &user)
    {
        m_iniPath = iniPath;
        m_user = user;
    }
    void noteNormal(const QWidget *w)
    {
        if (!(w->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
            m_normal = w->geometry();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != parent())
            return false;
        const auto *w = static_cast<const QWidget *>(watched);
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            // The bounds a maximised window returns to: the last it had while normal (not every
            // platform keeps them).
            noteNormal(w);
            break;
        case QEvent::Hide:
            if (w->isWindow() && !w->isMinimized())
                savePlacement(w, m_iniPath, m_user, m_normal);
            break;
        default:
            break;
        }
        return false;
    }

private:
    QString m_iniPath;
    QString m_user;
    QRect m_normal;
};

} // namespace

void SavePlacement(const QWidget *window, const QString &iniPath, const QString &user)
{
    savePlacement(window, iniPath, user, {});
}

bool RestorePlacement(QWidget *window, const QString &iniPath, const QString &user)
{
    if (!window || window->objectName().isEmpty())
        return false;
    const GridLayoutStore store(iniPath, window->objectName());
    const QStringList parts = store.value(placementKey(user)).split(u',');
    if (parts.size() != 5)
        return false;
    int v[5];
    for (int i = 0; i < 5; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return false;
    }
    if (v[2] <= 0 || v[3] <= 0)
        return false;
    QRect r(v[0], v[1], v[2], v[3]);
    // Clamped to the screen it falls on (another screen may be gone, or smaller now): never
    // larger than the screen's free area, and wholly inside it.
    QScreen *screen = QGuiApplication::screenAt(r.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        r.setWidth(std::min(r.width(), area.width()));
        r.setHeight(std::min(r.height(), area.height()));
        r.moveLeft(std::clamp(r.left(), area.left(), area.right() + 1 - r.width()));
        r.moveTop(std::clamp(r.top(), area.top(), area.bottom() + 1 - r.height()));
    }
    r.setWidth(std::max(r.width(), window->minimumWidth()));
    r.setHeight(std::max(r.height(), window->minimumHeight()));
    const bool maximised = v[4] != 0;
    if (window->isMaximized() && !maximised)
        window->setWindowState(window->windowState() & ~Qt::WindowMaximized);
    window->setGeometry(r);
    if (auto *w = window->findChild<PlacementWatcher *>(QStringLiteral("PlacementWatcher"), Qt::FindDirectChildrenOnly))
        w->noteNormal(window);
    if (maximised)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    return true;
}

void RememberPlacement(QWidget *window, const QString &iniPath, const QString &user)
{
    if (!window)
        return;
    if (auto *w = window->findChild<PlacementWatcher *>(QStringLiteral("PlacementWatcher"), Qt::FindDirectChildrenOnly))
        w->setUser(iniPath, user);
    else
        new PlacementWatcher(window, iniPath, user);
    if (RestorePlacement(window, iniPath, user) || !window->isWindow() || window->testAttribute(Qt::WA_Moved))
        return;
    // A first opening of a window that chose no place: centred on the free area of the screen
    // the user works on (not where the window system puts a new window, over the status bar).
    QScreen *screen = nullptr;
    if (QWidget *active = QApplication::activeWindow(); active && active != window)
        screen = active->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize size = window->size();
    window->move(std::max(area.left(), area.left() + (area.width() - size.width()) / 2),
                 std::max(area.top(), area.top() + (area.height() - size.height()) / 2));
}

} // namespace widgets
