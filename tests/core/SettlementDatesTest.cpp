/*
 * Checks the payment and closing dates worked out from a login date, the agreed months and day,
 * and the monthly reconcile day. Tables of cases feed the functions that take everything as
 * arguments; one further test goes through the overload that reads the global login context, and
 * resets that context at the end.
 */
#include "core/LoginContext.h"
#include "core/SettlementDates.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

class SettlementDatesTest : public QObject
{
    Q_OBJECT
private slots:
    void settlement_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<double>("months");
        QTest::addColumn<double>("day");
        QTest::addColumn<QDate>("login");
        QTest::addColumn<bool>("withReconcile");
        QTest::addColumn<int>("reconcileDay");
        QTest::addColumn<QDate>("expected");
        const QString byBill = QStringLiteral("按单据付款");
        const QString monthly = QStringLiteral("月结");
        // By bill, only the days count and the 2 months are ignored: 45 days from January 20 are
        // 11 to January 31, 28 through February and 6 more, giving March 6.
        QTest::newRow("by bill: days") << byBill << 2.0 << 45.0 << QDate(2026, 1, 20) << true << 25 << QDate(2026, 3, 6);
        QTest::newRow("by bill: 0 days") << byBill << 0.0 << 0.0 << QDate(2026, 1, 20) << true << 25 << QDate(2026, 1, 20);
        QTest::newRow("month: next month day 10") << monthly << 1.0 << 10.0 << QDate(2026, 1, 20) << true << 25
                                                  << QDate(2026, 2, 10);
        // January 26 lies past day 25, so one more month is added: January + 1 + 1 is March. On
        // the 25th itself nothing is added, as the next row shows.
        QTest::newRow("month: past reconcile day") << monthly << 1.0 << 10.0 << QDate(2026, 1, 26) << true << 25
                                                   << QDate(2026, 3, 10);
        QTest::newRow("month: on reconcile day") << monthly << 1.0 << 10.0 << QDate(2026, 1, 25) << true << 25
                                                 << QDate(2026, 2, 10);
        QTest::newRow("month: reconcile step off") << monthly << 1.0 << 10.0 << QDate(2026, 1, 26) << false << 25
                                                   << QDate(2026, 2, 10);
        // November 30 is past day 25, so 2 + 1 months lead to February of the next year.
        QTest::newRow("month: year wraps") << monthly << 2.0 << 5.0 << QDate(2026, 11, 30) << true << 25
                                           << QDate(2027, 2, 5);
        // A day the target month lacks becomes the 28th, not the month's last day: April has 30
        // days, yet 31 gives April 28.
        QTest::newRow("day 31 in a 30-day month") << monthly << 1.0 << 31.0 << QDate(2026, 3, 2) << true << 25
                                                  << QDate(2026, 4, 28);
        QTest::newRow("day 31 in a 31-day month") << monthly << 1.0 << 31.0 << QDate(2026, 4, 2) << true << 25
                                                  << QDate(2026, 5, 31);
        // Day 0 is treated like a missing day and also gives the 28th.
        QTest::newRow("day 0") << monthly << 0.0 << 0.0 << QDate(2026, 3, 2) << true << 25 << QDate(2026, 3, 28);
        // February 2028 has 29 days, but day 30 still falls back to 28, while day 29 in the next
        // row is kept.
        QTest::newRow("day 30 in February") << monthly << 1.0 << 30.0 << QDate(2028, 1, 2) << true << 25
                                            << QDate(2028, 2, 28);
        QTest::newRow("day 29 in a leap February") << monthly << 1.0 << 29.0 << QDate(2028, 1, 2) << true << 25
                                                   << QDate(2028, 2, 29);
        // A reconcile day of 0 switches the extra month off, even with the flag set.
        QTest::newRow("no reconcile day") << monthly << 1.0 << 10.0 << QDate(2026, 1, 30) << true << 0
                                          << QDate(2026, 2, 10);
    }
    void settlement()
    {
        QFETCH(QString, mode);
        QFETCH(double, months);
        QFETCH(double, day);
        QFETCH(QDate, login);
        QFETCH(bool, withReconcile);
        QFETCH(int, reconcileDay);
        QFETCH(QDate, expected);
        QCOMPARE(SettlementDate(mode, months, day, login, withReconcile, reconcileDay), expected);
    }

    // The login context's overload reads LoginDate and the ReconcileDay option.
    void fromLoginContext()
    {
        LoginDate = QDate(2026, 6, 27);
        ReconcileDay = QStringLiteral("26");
        // June 27 is past day 26, so 0 months become 1 and the date falls in July.
        QCOMPARE(SettlementDate(QStringLiteral("月结"), 0, 15, true), QDate(2026, 7, 15));
        ReconcileDay = QStringLiteral("x");
        // An option that is no number works like no reconcile day: the date stays in June.
        QCOMPARE(SettlementDate(QStringLiteral("月结"), 0, 15, true), QDate(2026, 6, 15));
        ResetLoginContext();
    }

    void closingDate_data()
    {
        QTest::addColumn<QDate>("login");
        QTest::addColumn<int>("reconcileDay");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("before the day") << QDate(2026, 5, 10) << 25 << QDate(2026, 5, 25);
        QTest::newRow("on the day") << QDate(2026, 5, 25) << 25 << QDate(2026, 5, 25);
        QTest::newRow("past the day") << QDate(2026, 5, 26) << 25 << QDate(2026, 6, 25);
        // The closing day moves on only when the login day is past it: December 31 is after 30, so
        // the date goes to January 30 of the next year.
        QTest::newRow("past, December") << QDate(2026, 12, 31) << 30 << QDate(2027, 1, 30);
        // January 31 is past 30 and leads to February, which has no day 30, so the 28th is taken.
        QTest::newRow("day the month lacks") << QDate(2026, 1, 31) << 30 << QDate(2026, 2, 28);
    }
    void closingDate()
    {
        QFETCH(QDate, login);
        QFETCH(int, reconcileDay);
        QFETCH(QDate, expected);
        QCOMPARE(ClosingDateFromReconcileDay(login, reconcileDay), expected);
    }
};

TAVREL_TEST(SettlementDatesTest);
#include "SettlementDatesTest.moc"
