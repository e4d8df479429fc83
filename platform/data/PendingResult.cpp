/*
 * Waits on the socket of a session for the answer to a statement already sent, keeps the first
 * row, hands the session back and then emits finished or failed.
 */
#include "platform/data/PendingResult.h"
#include "platform/data/Connection.h"
#include "platform/data/Driver.h"
#include <QSocketNotifier>
#include <QTimer>

namespace db {

PendingResult::PendingResult(std::unique_ptr<Connection> session, detail::Driver *driver, GiveBack giveBack)
    : m_session(std::move(session)), m_driver(driver), m_giveBack(std::move(giveBack))
{
    m_notifier = std::make_unique<QSocketNotifier>(qintptr(m_driver->socket()), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &PendingResult::readable);
    // The answer may be in already (a quick statement): look once on the event loop.
    QTimer::singleShot(0, this, &PendingResult::readable);
}

PendingResult::~PendingResult()
{
    if (m_running && m_session)
        m_driver->cancelSent();
    letGo();
}

void PendingResult::letGo()
{
    // The notifier watches the session's socket, so it goes before the session does. A second call
    // finds no session and returns.
    m_notifier.reset();
    if (!m_session)
        return;
    if (m_giveBack && !m_driver->lost())
        m_giveBack(std::move(m_session));
    m_session.reset();
}

void PendingResult::readable()
{
    if (!m_running || !m_session)
        return;
    std::unique_ptr<detail::ResultImpl> rows;
    QString error;
    // False means the answer is not complete yet; the next activation of the socket looks again.
    if (!m_driver->collect(rows, &error))
        return;
    m_running = false;
    if (rows && rows->next()) {
        m_row.reserve(rows->columnCount());
        for (int c = 0; c < rows->columnCount(); ++c)
            m_row << rows->value(c);
    }
    // The result is freed and the session released before the signal, so a slot finds the session
    // already given back.
    rows.reset();
    letGo();
    if (error.isEmpty())
        emit finished();
    else
        emit failed(error);
}

} // namespace db
