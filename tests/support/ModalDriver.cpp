/*
 * Polls every 10 ms for the active modal window and pairs it with the head of a queue of named
 * steps. A match is taken off the queue and its action run from a zero timer, while an unmatched
 * window is timed and closed once it passes the limit. Both paths share one progress clock and the
 * failure list that report() reads. The polling needs a running event loop, which a modal exec
 * provides.
 */
#include "tests/support/ModalDriver.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QWidget>

namespace {
// The class name must be the window's own most derived one, as a base class name does not match.
bool matches(QWidget *w, const QString &name)
{
    return name == QLatin1String(w->metaObject()->className()) || name == w->objectName();
}
} // namespace

ModalDriver::ModalDriver(int watchdogMs)
    : m_watchdogMs(watchdogMs)
{
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &ModalDriver::poll);
    m_timer.start();
    m_sinceProgress.start();
}

ModalDriver::~ModalDriver() = default;

void ModalDriver::whenShown(const QString &name, std::function<void(QWidget *)> action)
{
    // Queuing a step also restarts the clock, so a window already waiting gets the full limit
    // again.
    m_pending.enqueue({name, std::move(action)});
    m_sinceProgress.restart();
}

QStringList ModalDriver::failures() const
{
    return m_failures;
}

QByteArray ModalDriver::report() const
{
    QStringList lines = m_failures;
    for (const Step &s : m_pending)
        lines.append(QStringLiteral("never shown: ") + s.name);
    return lines.join(QStringLiteral("; ")).toUtf8();
}

void ModalDriver::poll()
{
    // A step taken off the queue but not yet run blocks polling, or the same window could take the
    // next step too.
    if (m_actionQueued)
        return;
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) {
        // Forgetting the window makes the next one seen start its own limit.
        m_waitingOn = nullptr;
        return;
    }
    // A window whose action is still running is neither matched again nor timed by the watchdog.
    if (m_acting.contains(modal))
        return;
    if (!m_pending.isEmpty() && matches(modal, m_pending.head().name)) {
        Step step = m_pending.dequeue();
        m_actionQueued = true;
        m_waitingOn = nullptr;
        QPointer<QWidget> target(modal);
        // Run outside this timer's slot: a timer does not fire again while its slot runs, and
        // the action may open a modal window that needs the next poll.
        QTimer::singleShot(0, this, [this, step, target] {
            m_actionQueued = false;
            m_sinceProgress.restart();
            if (target) {
                QObject *const window = target.data();
                m_acting.append(window);
                window->installEventFilter(this);
                step.action(target);
                // Only the address is compared here, so a freed window is never dereferenced.
                m_acting.removeOne(window); // also when the action freed the window
                if (target && !m_acting.contains(window))
                    target->removeEventFilter(this);
            } else
                m_failures.append(QStringLiteral("window closed before its action: ") + step.name);
        });
        return;
    }
    // The limit counts from the first poll that sees the window unmatched, not from the last step.
    if (m_waitingOn != modal) {
        m_waitingOn = modal;
        m_sinceProgress.restart();
        return;
    }
    if (m_sinceProgress.elapsed() > m_watchdogMs)
        closeStuck(modal);
}

bool ModalDriver::eventFilter(QObject *watched, QEvent *event)
{
    // Hidden: a later showing of the same window is a new one, free for the next step.
    if (event->type() == QEvent::Hide)
        m_acting.removeAll(watched);
    return false;
}

void ModalDriver::closeStuck(QWidget *window)
{
    // The expected step stays queued, so report() lists it as never shown besides this failure.
    const QString expected = m_pending.isEmpty() ? QStringLiteral("nothing") : m_pending.head().name;
    m_failures.append(QStringLiteral("watchdog closed %1 (\"%2\") while expecting %3")
                          .arg(QLatin1String(window->metaObject()->className()), window->objectName(), expected));
    m_waitingOn = nullptr;
    m_sinceProgress.restart();
    // A plain window may refuse close(), and hiding it then ends its showing.
    if (auto *dialog = qobject_cast<QDialog *>(window))
        dialog->reject();
    else if (!window->close())
        window->hide();
}

std::function<void(QWidget *)> ModalDriver::click(const QString &buttonName)
{
    // The action holds this driver, which must outlive it. A disabled button ignores click(),
    // which leaves the window to the watchdog.
    return [this, buttonName](QWidget *w) {
        if (auto *button = w->findChild<QAbstractButton *>(buttonName)) {
            button->click();
            return;
        }
        m_failures.append(QStringLiteral("no button %1 on %2").arg(buttonName, QLatin1String(w->metaObject()->className())));
        if (auto *dialog = qobject_cast<QDialog *>(w))
            dialog->reject();
        else
            w->close();
    };
}

std::function<void(QWidget *)> ModalDriver::closeWindow()
{
    return [](QWidget *w) { w->close(); };
}
