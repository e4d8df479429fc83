#pragma once
#include <QString>
#include <stdexcept>

namespace db {

// Raised by the data layer for every database failure. A server function that refuses a rule
// raises its message as "[KEY] text"; key() returns KEY so the client can map it to its own message.
class DbError : public std::runtime_error
{
public:
    DbError(const QString &message, const QString &sql = {}, const QString &nativeCode = {});

    QString message() const { return m_message; }
    QString sql() const { return m_sql; }
    QString nativeCode() const { return m_nativeCode; }
    QString key() const;

private:
    QString m_message;
    QString m_sql;
    QString m_nativeCode;
};

// Thrown by an event handler to cancel the operation that raised the event without any message.
struct Abort
{
};

[[noreturn]] void abort();

} // namespace db
