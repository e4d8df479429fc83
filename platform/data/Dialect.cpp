/*
 * Adapts bound values and small SQL fragments to the engine in use. On SQLite, dates are kept as
 * fixed-width text, so toDb and now must give the same layout for stored values to compare
 * correctly.
 */
#include "platform/data/Dialect.h"
#include "platform/data/Driver.h"
#include <QDate>
#include <QDateTime>

namespace db::dialect {

QVariant toDb(Dialect d, const QVariant &value)
{
    // Must come before the switch, or a null date would turn into empty text and a null flag into
    // 0.
    if (!value.isValid() || value.isNull())
        return value;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? trueFlag(d) : 0;
    case QMetaType::QDate:
        if (d == Dialect::SQLite)
            return value.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
        return detail::localDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QDateTime:
        if (d == Dialect::SQLite)
            return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        return value;
    default:
        return value;
    }
}

QString limit(int n)
{
    return QStringLiteral(" limit %1").arg(n);
}

QString now(Dialect d)
{
    return d == Dialect::PostgreSQL ? QStringLiteral("localtimestamp(0)")
                                    : QStringLiteral("datetime('now','localtime')");
}

int trueFlag(Dialect d)
{
    // Since true differs by engine, a condition meant for both should test for nonzero, not for 1.
    return d == Dialect::SQLite ? -1 : 1;
}

} // namespace db::dialect
