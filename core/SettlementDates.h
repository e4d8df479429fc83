#pragma once
// Settlement dates of purchase and sales documents, from a bill's payment terms, and the closing
// date of a statement from the reconciliation day. Every document window uses these, so a payment
// term gives the same date everywhere.
#include <QDate>
#include <QString>

// Payment mode that counts the term in days from the bill.
inline const QString PayByBillMode = QStringLiteral("按单据付款");

// The day `day` of the month `year`/`month`; a day that month does not have (0, negative, 31 in a
// 30-day month, 29 to 31 in a short February) gives the 28th, which every month has.
QDate DayOfMonthOr28(int year, int month, int day);

// The settlement date of a payment term on loginDate:
// - mode "按单据付款": loginDate plus `day` days;
// - otherwise the day `day` of the month `months` months after loginDate's month, one month later
//   still when withReconcileDay and loginDate's day is past reconcileDay (a reconcileDay of 0 or
//   less never moves it).
QDate SettlementDate(const QString &payMode, double months, double day, const QDate &loginDate, bool withReconcileDay,
                     int reconcileDay);
// The same on LoginDate and the ReconcileDay option of the login context.
QDate SettlementDate(const QString &payMode, double months, double day, bool withReconcileDay);
// As SettlementDate, but a day past the end of the target month gives that month's last day (and
// a day below 1 its first), as the outsourcing receipt counts its terms.
QDate SettlementDateOrLastDay(const QString &payMode, double months, double day, const QDate &loginDate,
                              bool withReconcileDay, int reconcileDay);

// The day of month of the ReconcileDay option (0 when it does not read as a whole number).
int ReconcileDayNumber(const QString &reconcileDay);

// The closing date of a statement: day R of loginDate's month, moved one month on when loginDate's
// day is past R (a day the month lacks gives the 28th).
QDate ClosingDateFromReconcileDay(const QDate &loginDate, int reconcileDay);

// The reconciliation date of a credit check: day R of loginDate's month when loginDate's day is
// past R, otherwise day R of the month before (a day the month lacks gives the 28th).
QDate ReconciliationDate(const QDate &loginDate, int reconcileDay);

// The closing date of the receivables reports as the text "yyyy-MM-dd": ClosingDateFromReconcileDay
// of the ReconcileDay text, which is 26 when empty or not a whole number.
QString ReportClosingDate(const QDate &loginDate, const QString &reconcileDay);
// The same closing date as a date (the payables reports bind it as one).
QDate ReportClosingDay(const QDate &loginDate, const QString &reconcileDay);
