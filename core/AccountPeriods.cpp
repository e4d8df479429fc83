/*
 * Works out a year's twelve account periods from a start date, picks those a year lacks, and
 * checks periods for shared days. Everything is computed from the arguments, with no stored state.
 * The missing periods are the twelve filtered by id alone, so an existing id counts whatever its
 * dates.
 */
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
    // Counts from the first of the month, and always from the original start, so a shortened day
    // isn't carried on: Jan 31 gives Feb 28, then Mar 31.
    const QDate month = QDate(start.year(), start.month(), 1).addMonths(n);
    return clampedDay(month.year(), month.month(), start.day());
}
} // namespace

QList<AccountPeriodRow> TwelvePeriods(int year, const QDate &start)
{
    QList<AccountPeriodRow> out;
    if (!start.isValid())
        return out;
    // Each end comes from the next start, so the last pass asks for n = 12. Year 2024 from Jan 31
    // begins with 202401, Jan 31 to Feb 28, then 202402 from Feb 29.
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

QString PeriodOverlap(QList<AccountPeriodRow> periods)
{
    periods.erase(std::remove_if(periods.begin(), periods.end(),
                                 [](const AccountPeriodRow &p) { return !p.start.isValid() || !p.end.isValid(); }),
                  periods.end());
    std::sort(periods.begin(), periods.end(), [](const AccountPeriodRow &a, const AccountPeriodRow &b) {
        return a.start != b.start ? a.start < b.start : a.id < b.id;
    });
    // Sorted by start, a period overlaps an earlier one exactly when it starts on or before the
    // latest end so far.
    for (int i = 1, last = 0; i < periods.size(); ++i) {
        if (periods[i].start <= periods[last].end)
            return QStringLiteral("会计期间%1与%2的日期重叠").arg(periods[last].id, periods[i].id);
        // A period that got this far starts after the latest end, so last stays put only if its
        // end lies before its start.
        if (periods[i].end > periods[last].end)
            last = i;
    }
    return {};
}

bool PeriodHolds(const AccountPeriodRow &period, const QDate &day)
{
    return day.isValid() && period.start.isValid() && period.end.isValid() && period.start <= day && day <= period.end;
}
