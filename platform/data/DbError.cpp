/*
 * Carries a database failure's message, SQL and native code in one exception, and splits messages
 * of the form "[KEY] text" with a single shared pattern, so RefusalKey and RefusalText agree on
 * what counts as a key.
 */
#include "platform/data/DbError.h"
#include "platform/data/Refusal.h"
#include <QRegularExpression>

namespace db {

DbError::DbError(const QString &message, const QString &sql, const QString &nativeCode)
    : std::runtime_error(message.toStdString()), m_message(message), m_sql(sql), m_nativeCode(nativeCode)
{
}

namespace {
const QRegularExpression &refusalLead()
{
    static const QRegularExpression re(QStringLiteral("^\\[([A-Za-z0-9_.]+)\\]\\s*"));
    return re;
}
} // namespace

QString RefusalKey(const QString &message)
{
    const auto m = refusalLead().match(message);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString RefusalText(const QString &message)
{
    const auto m = refusalLead().match(message);
    // Without a leading key the message comes back whole and untrimmed.
    return m.hasMatch() ? message.mid(m.capturedEnd()).trimmed() : message;
}

QString DbError::key() const
{
    return RefusalKey(m_message);
}


void abort()
{
    throw Abort{};
}

} // namespace db
