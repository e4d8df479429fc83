#pragma once
// Account periods of a year without a window: the twelve periods that follow a start date, and
// which of them a year still lacks. A period runs from its start to the day before the next
// period's start; period n starts in the n-th month from the start date on the start date's day,
// or on the month's last day when the month is shorter (a start on the 31st gives Feb 28/29,
// Mar 31, Apr 30, ...), so the periods always join without gap or overlap.
#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

struct AccountPeriodRow
{
    QString id; // year of the window + two-digit number: "yyyymm"
    QDate start;
    QDate end;
};

// The twelve periods of year from start (ids follow year, not the dates).
QList<AccountPeriodRow> TwelvePeriods(int year, const QDate &start);
// Those of the twelve whose id is not in existing.
QList<AccountPeriodRow> MissingPeriods(int year, const QDate &start, const QSet<QString> &existing);

// A day lies in one period at most: the first two periods (by start) that share a day, as
// "会计期间<a>与<b>的日期重叠"; empty when none do. Periods without both dates hold no day.
QString PeriodOverlap(QList<AccountPeriodRow> periods);

// Whether the period holds the day (a period without both dates holds none).
bool PeriodHolds(const AccountPeriodRow &period, const QDate &day);
