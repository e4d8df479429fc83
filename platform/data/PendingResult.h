#pragma once
// A statement running on a session of its own while the program goes on.
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace db {

class Connection;
namespace detail {
class Driver;
}

// finished or failed comes once, on the event loop; deleting the object before that stops the
// statement on the server. The session goes back to its connection for the next one.
class PendingResult : public QObject
{
    Q_OBJECT
public:
    using GiveBack = std::function<void(std::unique_ptr<Connection>)>;
    // Follows a statement already sent on session (through driver, the session's own).
    PendingResult(std::unique_ptr<Connection> session, detail::Driver *driver, GiveBack giveBack);
    ~PendingResult() override;
    bool isRunning() const { return m_running; }
    // The first row of the result once finished has come (empty when it had none).
    const QVariantList &firstRow() const { return m_row; }

signals:
    void finished();
    void failed(const QString &message);

private:
    void readable();
    void letGo();

    std::unique_ptr<Connection> m_session;
    detail::Driver *m_driver;
    GiveBack m_giveBack;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QVariantList m_row;
    bool m_running = true;
};

// Starts a select on a second session of con's login and returns at once; its answer comes on
// the event loop, so con stays free for other statements meanwhile (PostgreSQL). Null where that
// cannot be (SQLite; inside a transaction, whose changes the second session would not see; no
// second session; the statement could not be sent): the caller runs it with exec.
std::unique_ptr<PendingResult> startAside(Connection &con, const QString &sql, const QVariantMap &params);

} // namespace db
