#pragma once
// The demo company's dates are written from the day it is made, by the month (the seed tokens of
// schema::mapPortableSeed): a month is named by its distance from this month, and a bill's number
// carries its month. A test names a demo bill or day by the same rule, never by a fixed year.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <algorithm>

namespace testsupport {

// The first day of the month `months` from this one (0 this month, -1 the last).
inline QDate demoMonth(int months)
{
    const QDate today = QDate::currentDate();
    return QDate(today.year(), today.month(), 1).addMonths(months);
}

// That month as a bill number carries it ("yyyyMM").
inline QString demoPeriod(int months)
{
    return demoMonth(months).toString(QStringLiteral("yyyyMM"));
}

// A demo bill's number: its prefix, its month, its serial ("CKD", -13, "000001").
inline QString demoNo(const QString &prefix, int months, const QString &serial)
{
    return prefix + demoPeriod(months) + serial;
}

// A purchase order's number: 2, the month as "yyMM", its serial (-13, "00001").
inline QString demoOrderNo(int months, const QString &serial)
{
    return QStringLiteral("2") + demoMonth(months).toString(QStringLiteral("yyMM")) + serial;
}

// A demo printed item's code: its customer, the day it was made as the code rule writes it
// ("yyMMdd"), its serial ("KH0001", -23, 5, "00001").
inline QString demoItem(const QString &customer, int months, int day, const QString &serial)
{
    const QDate first = demoMonth(months);
    return customer + QLatin1Char('-') + first.addDays(std::min(day, first.daysInMonth()) - 1).toString(QStringLiteral("yyMMdd"))
        + QLatin1Char('-') + serial;
}

// A day of that month (a day past the month's end is its last day), at a time.
inline QDateTime demoDay(int months, int day, const QTime &time = QTime(0, 0))
{
    const QDate first = demoMonth(months);
    return QDateTime(first.addDays(std::min(day, first.daysInMonth()) - 1), time);
}

} // namespace testsupport
