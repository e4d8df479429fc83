#pragma once
// Work on a second PostgreSQL connection, run in a thread beside the test's own connection, for
// tests of two workstations changing the same rows at once: the test holds its transaction open,
// starts the other work, waits until that work waits for a lock (or is finished, when nothing
// stops it), then commits and joins.
#include "platform/data/Connection.h"
#include <QString>
#include <atomic>
#include <functional>
#include <thread>

namespace testsupport {

class SecondConnection
{
public:
    // Opens the connection on settings and runs work on it in a thread.
    SecondConnection(const db::ConnectionSettings &settings, std::function<void(db::Connection &)> work);
    ~SecondConnection();

    // Waits (at most about ten seconds) until the work waits for a lock another backend holds, or
    // has finished. watcher: any connection to the same server. False when neither came.
    bool waitBlockedOrDone(db::Connection &watcher);
    // Whether the work had finished before the last waitBlockedOrDone returned.
    bool finishedEarly() const { return m_finishedEarly; }
    // Joins the thread; the work's error text, empty when it succeeded.
    QString join();

private:
    std::thread m_thread;
    std::atomic<int> m_pid{0};
    std::atomic<bool> m_done{false};
    bool m_finishedEarly = false;
    QString m_error;
};

} // namespace testsupport
