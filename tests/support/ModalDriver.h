#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QStringList>
#include <QTimer>
#include <functional>

class QWidget;

// Acts on real modal windows while the code under test waits in their modal show. Actions are
// queued with whenShown() and taken in order: the next one runs (from the event loop, so it may
// open further modal windows) as soon as the active modal window's class or object name
// matches. A watchdog closes any modal window that stays unhandled for longer than its limit
// and records a failure, so no test hangs.
class ModalDriver : public QObject
{
    Q_OBJECT
public:
    explicit ModalDriver(int watchdogMs = 10000);
    ~ModalDriver() override;

    // name: a class name ("TSyst_YesOrNoFrm") or an objectName.
    void whenShown(const QString &name, std::function<void(QWidget *)> action);

    // True when every action ran and nothing failed.
    bool finished() const { return m_pending.isEmpty() && m_failures.isEmpty(); }
    QStringList failures() const;
    // A description of the failures and the actions left, for QVERIFY2.
    QByteArray report() const;

    // Convenience actions. click() records a failure and closes the window when it has no
    // such button.
    std::function<void(QWidget *)> click(const QString &buttonName);
    static std::function<void(QWidget *)> closeWindow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void poll();
    void closeStuck(QWidget *window);

    struct Step
    {
        QString name;
        std::function<void(QWidget *)> action;
    };
    QQueue<Step> m_pending;
    QStringList m_failures;
    QTimer m_timer;
    QElapsedTimer m_sinceProgress;
    int m_watchdogMs;
    bool m_actionQueued = false;
    QPointer<QWidget> m_waitingOn; // a modal window seen without a matching action
    // Windows whose action is running and which have not been hidden since it began: should
    // the action process events, the same showing must not be taken for the next step.
    QList<QObject *> m_acting;
};
