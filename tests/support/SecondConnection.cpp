/*
 * Runs the caller's work on its own connection in a thread, while the test's thread polls the
 * server until that work blocks or ends. The backend pid and done flag cross threads as atomics;
 * the error text is read only after joining. The join has no time limit, so locks the work needs
 * must be released first.
 */
#include "tests/support/SecondConnection.h"
#include "platform/data/DbError.h"
#include <QDeadlineTimer>
#include <QThread>

namespace testsupport {

SecondConnection::SecondConnection(const db::ConnectionSettings &settings, std::function<void(db::Connection &)> work)
{
    // Started in the body, once the members the thread writes are initialised; m_thread is
    // declared before them.
    m_thread = std::thread([this, settings, work = std::move(work)] {
        db::Connection con;
        try {
            if (!con.open(settings)) {
                m_error = con.lastError();
            } else {
                auto r = con.exec(QStringLiteral("select pg_backend_pid()"));
                if (r.next())
                    m_pid = r.value(0).toInt();
                r.finish();
                work(con);
            }
        } catch (const db::DbError &e) {
            m_error = e.message();
        } catch (const std::exception &e) {
            m_error = QString::fromUtf8(e.what());
        }
        // Set after a caught failure too, so a refused open, which leaves the pid 0, still ends
        // the wait.
        m_done = true;
    });
}

SecondConnection::~SecondConnection()
{
    join();
}

bool SecondConnection::waitBlockedOrDone(db::Connection &watcher)
{
    // pg_blocking_pids reads the lock table as it is now, also inside the watcher's transaction.
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (m_done) {
            m_finishedEarly = true;
            return true;
        }
        if (m_pid != 0) {
            auto r = watcher.exec(QStringLiteral("select cardinality(pg_blocking_pids(:p)) > 0"),
                                  {{QStringLiteral("p"), m_pid.load()}});
            const bool blocked = r.next() && r.value(0).toBool();
            r.finish();
            if (blocked)
                return true;
        }
        QThread::msleep(10);
    }
    return false;
}

QString SecondConnection::join()
{
    // A second call, such as the destructor's after the test's own, skips the join.
    if (m_thread.joinable())
        m_thread.join();
    return m_error;
}

} // namespace testsupport
