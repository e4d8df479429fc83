/*
 * Works out settlement, closing and reconciliation dates from a login date and a day of the month.
 * Each month-based function first settles the target month, working from its first day, and only
 * then places the day in it. An invalid login date gives an invalid date.
 */
#include "core/SettlementDates.h"
#include "core/LoginContext.h"
#include <algorithm>
#include <cmath>

QDate DayOfMonthOr28(int year, int month, int day)
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        return {};
    if (day < 1 || day > first.daysInMonth())
        day = 28;
    return QDate(year, month, day);
}

namespace {
int wholeNumber(double v)
{
    // Rounds halves away from zero: 2.5 becomes 3.
    return static_cast<int>(std::lround(v));
}
} // namespace

QDate SettlementDate(const QString &payMode, double months, double day, const QDate &loginDate, bool withReconcileDay,
                     int reconcileDay)
{
    if (!loginDate.isValid())
        return {};
    if (payMode.trimmed() == PayByBillMode)
        return loginDate.addDays(wholeNumber(day));
    int shift = wholeNumber(months);
    // With reconcile day 25 and a term of 1 month, 25 March settles in April but 26 March in May.
    if (withReconcileDay && reconcileDay > 0 && loginDate.day() > reconcileDay)
        ++shift;
    const QDate month = QDate(loginDate.year(), loginDate.month(), 1).addMonths(shift);
    return DayOfMonthOr28(month.year(), month.month(), wholeNumber(day));
}

QDate SettlementDateOrLastDay(const QString &payMode, double months, double day, const QDate &loginDate,
                              bool withReconcileDay, int reconcileDay)
{
    if (!loginDate.isValid())
        return {};
    if (payMode.trimmed() == PayByBillMode)
        return loginDate.addDays(wholeNumber(day));
    int shift = wholeNumber(months);
    if (withReconcileDay && reconcileDay > 0 && loginDate.day() > reconcileDay)
        ++shift;
    const QDate month = QDate(loginDate.year(), loginDate.month(), 1).addMonths(shift);
    // Day 31 in April gives the 30th here, where SettlementDate gives the 28th.
    return QDate(month.year(), month.month(), std::clamp(wholeNumber(day), 1, month.daysInMonth()));
}

QDate SettlementDate(const QString &payMode, double months, double day, bool withReconcileDay)
{
    return SettlementDate(payMode, months, day, LoginDate, withReconcileDay, ReconcileDayNumber(ReconcileDay));
}

int ReconcileDayNumber(const QString &reconcileDay)
{
    bool ok = false;
    const int d = reconcileDay.trimmed().toInt(&ok);
    return ok ? d : 0;
}

QDate ClosingDateFromReconcileDay(const QDate &loginDate, int reconcileDay)
{
    if (!loginDate.isValid())
        return {};
    QDate month(loginDate.year(), loginDate.month(), 1);
    // With day 26, 26 May closes on 26 May and 27 May on 26 June. Day 0 is always past, giving the
    // 28th of the next month.
    if (loginDate.day() > reconcileDay)
        month = month.addMonths(1);
    return DayOfMonthOr28(month.year(), month.month(), reconcileDay);
}

QDate ReconciliationDate(const QDate &loginDate, int reconcileDay)
{
    if (!loginDate.isValid())
        return {};
    QDate month(loginDate.year(), loginDate.month(), 1);
    // The login day itself counts as not yet past: with day 26, 26 May gives 26 April and 27 May
    // gives 26 May.
    if (reconcileDay >= loginDate.day())
        month = month.addMonths(-1);
    return DayOfMonthOr28(month.year(), month.month(), reconcileDay);
}

QDate ReportClosingDay(const QDate &loginDate, const QString &reconcileDay)
{
    bool ok = false;
    int day = reconcileDay.trimmed().toInt(&ok);
    // Only unreadable text becomes 26; a readable 0 or 31 goes on unchanged.
    if (!ok)
        day = 26;
    return ClosingDateFromReconcileDay(loginDate, day);
}

QString ReportClosingDate(const QDate &loginDate, const QString &reconcileDay)
{
    return ReportClosingDay(loginDate, reconcileDay).toString(QStringLiteral("yyyy-MM-dd"));
}
