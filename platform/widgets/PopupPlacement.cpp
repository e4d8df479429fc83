#include "platform/widgets/PopupPlacement.h"
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace widgets {

QRect PopupScreenArea(const QRect &popup)
{
    if (QScreen *s = QGuiApplication::screenAt(popup.topLeft()))
        return s->availableGeometry();
    QScreen *best = nullptr;
    qint64 most = 0;
    for (QScreen *s : QGuiApplication::screens()) {
        const QRect common = s->geometry().intersected(popup);
        const qint64 area = qint64(common.width()) * common.height();
        if (area > most) {
            most = area;
            best = s;
        }
    }
    if (!best) {
        // Wholly off every screen: the one nearest to its corner.
        qint64 nearest = -1;
        const QPoint at = popup.topLeft();
        for (QScreen *s : QGuiApplication::screens()) {
            const QRect g = s->geometry();
            const int dx = std::max({g.left() - at.x(), 0, at.x() - g.right()});
            const int dy = std::max({g.top() - at.y(), 0, at.y() - g.bottom()});
            const qint64 dist = qint64(dx) * dx + qint64(dy) * dy;
            if (nearest < 0 || dist < nearest) {
                nearest = dist;
                best = s;
            }
        }
    }
    if (!best)
        best = QGuiApplication::primaryScreen();
    return best ? best->availableGeometry() : QRect(popup.topLeft(), popup.size());
}

QPoint PopupPositionFor(const QRect &anchor, const QSize &size, const QRect &area)
{
    QPoint p(anchor.left(), anchor.bottom() + 1);
    // Above the anchor when there is no room below and there is room above.
    if (p.y() + size.height() - 1 > area.bottom() && anchor.top() - size.height() >= area.top())
        p.setY(anchor.top() - size.height());
    p.setX(std::max(area.left(), std::min(p.x(), area.right() - size.width() + 1)));
    p.setY(std::max(area.top(), std::min(p.y(), area.bottom() - size.height() + 1)));
    return p;
}

namespace {

bool isPopup(const QWidget *w)
{
    return w->isWindow() && (w->windowType() == Qt::Popup || qobject_cast<const QMenu *>(w));
}

class PopupKeeper : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type t = event->type();
        if ((t == QEvent::Show || t == QEvent::Resize || t == QEvent::Move) && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (!m_placing && w->isVisible() && isPopup(w)) {
                const QRect frame = w->frameGeometry();
                const QRect area = PopupScreenArea(frame);
                if (!area.contains(frame)) {
                    m_placing = true;
                    const QPoint at(std::max(area.left(), std::min(frame.left(), area.right() - frame.width() + 1)),
                                    std::max(area.top(), std::min(frame.top(), area.bottom() - frame.height() + 1)));
                    w->move(w->pos() + (at - frame.topLeft()));
                    m_placing = false;
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_placing = false;
};

} // namespace

void KeepPopupsOnScreen(QObject *application)
{
    if (!application || application->findChild<PopupKeeper *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    application->installEventFilter(new PopupKeeper(application));
}

void PopupOnScreen(QMenu *menu, QWidget *anchor)
{
    if (!menu || !anchor)
        return;
    // The size of the items as they are now: a menu changed after it is shown would grow past
    // the place chosen for it.
    menu->ensurePolished();
    menu->adjustSize();
    const QRect at(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    const QSize size = menu->sizeHint();
    // The screen of the anchor, or the one nearest to it when it stands off every screen (a window
    // larger than its screen): the menu opens beside its button, not on another screen.
    menu->popup(PopupPositionFor(at, size, PopupScreenArea(at)));
}

} // namespace widgets
