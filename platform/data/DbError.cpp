#include "platform/data/DbError.h"
#include <QRegularExpression>

namespace db {

DbError::DbError(const QString &message, const QString &sql, const QString &nativeCode)
    : std::runtime_error(message.toStdString()), m_message(message), m_sql(sql), m_nativeCode(nativeCode)
{
}

QString DbError::key() const
{
    static const QRegularExpression re(QStringLiteral("^\\[([A-Za-z0-9_.]+)\\]"));
    const auto m = re.match(m_message);
    return m.hasMatch() ? m.captured(1) : QString();
}

void abort()
{
    throw Abort{};
}

} // namespace db
