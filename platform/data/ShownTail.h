#pragma once
// The running tail of a number as lists show it: the number its last `digits` characters read,
// without leading zeros ("3202611000012" with 6 gives "12"); a tail that is not a number shows
// the whole value as stored.
#include <QString>
#include <QVariant>

namespace db {

inline QString ShownTail(const QVariant &value, int digits)
{
    const QString no = value.toString().trimmed();
    if (no.isEmpty())
        return {};
    const QString tail = no.right(digits);
    for (QChar ch : tail)
        if (!ch.isDigit() || ch.unicode() > 127)
            return no;
    return QString::number(tail.toLongLong());
}

} // namespace db
