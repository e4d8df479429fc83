#include "platform/data/DbError.h"
#include <QRegularExpression>
#include <QSqlError>

namespace db {

DbError::DbError(const QString &message, const QString &sql, const QString &nativeCode)
    : std::runtime_error(message.toStdString()), m_message(message), m_sql(sql), m_nativeCode(nativeCode)
{
}

DbError DbError::fromSql(const QSqlError &error, const QString &sql)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    // libpq prefixes the server's message with "ERROR:  "; the rest is what the server said.
    static const QRegularExpression prefix(QStringLiteral("^(ERROR|FATAL):\\s+"));
    text.remove(prefix);
    return DbError(text, sql, error.nativeErrorCode());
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
