#include "core/AccountPeriods.h"
#include <algorithm>

namespace {
QDate clampedDay(int year, int month, int day)
{
    const QDate first(year, month, 1);
    return QDate(year, month, std::min(day, first.daysInMonth()));
}

QDate periodStart(const QDate &start, int n) // n = 0 … 12
{
    const QDate month = QDate(start.year(), start.month(), 1).addMonths(n);
    return clampedDay(month.year(), month.month(), start.day());
}
} // namespace

QList<AccountPeriodRow> TwelvePeriods(int year, const QDate &start)
{
    QList<AccountPeriodRow> out;
    if (!start.isValid())
        return out;
    for (int n = 0; n < 12; ++n)
        out << AccountPeriodRow{QStringLiteral("%1%2").arg(year, 4, 10, QLatin1Char('0')).arg(n + 1, 2, 10, QLatin1Char('0')),
                                periodStart(start, n), periodStart(start, n + 1).addDays(-1)};
    return out;
}

QList<AccountPeriodRow> MissingPeriods(int year, const QDate &start, const QSet<QString> &existing)
{
    QList<AccountPeriodRow> out;
    for (const AccountPeriodRow &p : TwelvePeriods(year, start))
        if (!existing.contains(p.id))
            out << p;
    return out;
}
