// The quotation's rules without a window: typed figures, alternative quantities, totals and the
// expiry of an offer.
#include "core/LoginContext.h"
#include "core/TextUtils.h"
#include "sales/Market_Quotation_Rules.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using sales::QuoteFigure;
using sales::QuoteLineFigures;

// QTest keeps table columns as QVariant, so the enum has to be known to the meta-type system
// before addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(sales::QuoteFigure)

class QuotationRulesTest : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs this once before the first test. The expected figures below rest on these global
    // formats: money at two decimals and prices at four, so 1.23456 comes back as 1.2346.
    void initTestCase()
    {
        MoneyFormat = QStringLiteral("0.00");
        PriceFormat = QStringLiteral("0.0000");
        QtyFormat = QStringLiteral("0.00");
    }

    void typedFigure_data()
    {
        // line before: quantity, discount, price, standard, money; then the figure typed.
        QTest::addColumn<QList<double>>("before");
        QTest::addColumn<QuoteFigure>("which");
        QTest::addColumn<double>("typed");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QList<double>>("after");
        // The money is the standard less the discount, 1000 - 10 % = 900, and the price is that
        // money over the quantity, 900 / 500 = 1.8.
        QTest::newRow("discount 10 on standard 1000") << QList<double>{500, 0, 0, 1000, 0} << QuoteFigure::Discount << 10.0
                                                      << true << QList<double>{500, 10, 1.8, 1000, 900};
        // 500 * 2 = 1000 equals the standard, so the discount of 10 falls back to 0.
        QTest::newRow("then price 2") << QList<double>{500, 10, 1.8, 1000, 900} << QuoteFigure::Price << 2.0 << true
                                      << QList<double>{500, 0, 2, 1000, 1000};
        // 12.5 * 0.35 = 4.375, rounded to 4.38; the price stays as it was.
        QTest::newRow("quantity follows price") << QList<double>{500, 0, 0.35, 0, 175} << QuoteFigure::Quantity << 12.5
                                                << true << QList<double>{12.5, 0, 0.35, 0, 4.38};
        // With quantity 0 there is nothing to divide by, so the typed amount is taken and price
        // and discount stay.
        QTest::newRow("amount on quantity 0 without standard")
            << QList<double>{0, 5, 0.3, 0, 0} << QuoteFigure::Money << 120.0 << true << QList<double>{0, 5, 0.3, 0, 120};
        // 750 / 400 = 1.875, and 750 is 25 % below the standard of 1000.
        QTest::newRow("amount gives price and discount") << QList<double>{400, 0, 0, 1000, 0} << QuoteFigure::Money
                                                         << 750.0 << true << QList<double>{400, 25, 1.875, 1000, 750};
        QTest::newRow("price without standard keeps discount")
            << QList<double>{100, 7, 0, 0, 0} << QuoteFigure::Price << 1.23456 << true << QList<double>{100, 7, 1.2346, 0, 123.46};
        // The typed value differs from 1.5 only in the seventh decimal, so it counts as unchanged
        // and no figure moves.
        QTest::newRow("same value at six decimals") << QList<double>{100, 0, 1.5, 0, 150} << QuoteFigure::Price
                                                    << 1.5000001 << false << QList<double>{100, 0, 1.5, 0, 150};
    }
    void typedFigure()
    {
        QFETCH(QList<double>, before);
        QFETCH(QuoteFigure, which);
        QFETCH(double, typed);
        QuoteLineFigures l{before[0], before[1], before[2], before[3], before[4]};
        // The call changes l in place, so the return value is checked first and the figures after
        // it.
        QTEST(sales::ApplyTypedQuoteFigure(l, which, typed), "changed");
        QTEST((QList<double>{l.quantity, l.discount, l.price, l.standard, l.money}), "after");
    }

    void alternativeBoxes()
    {
        // An empty result would show up as -1, which matches neither expected figure. 2000 * 0.45
        // = 900, and below 1000 / 2000 = 0.5.
        QCOMPARE(sales::AlternativeAmount(QStringLiteral("2000"), QStringLiteral("0.45")).value_or(-1), 900.0);
        QCOMPARE(sales::AlternativePrice(QStringLiteral("2000"), QStringLiteral("1000")).value_or(-1), 0.5);
        QVERIFY(!sales::AlternativeAmount(QString(), QStringLiteral("0.45")));
        QVERIFY(!sales::AlternativeAmount(QStringLiteral("2000"), QStringLiteral("0")));
        // The quantity is the divisor here, so 0 gives no price.
        QVERIFY(!sales::AlternativePrice(QStringLiteral("0"), QStringLiteral("1000")));
        // Text that is not a number throws; it does not count as an empty box.
        QVERIFY_THROWS_EXCEPTION(NumberTextError, sales::AlternativeAmount(QStringLiteral("2x"), QStringLiteral("1")));
    }

    void saveTotals_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("bill");
        QTest::newRow("rate 1") << 1.0 << 400.0;
        QTest::newRow("rate 7.5") << 7.5 << 3000.0;
    }
    void saveTotals()
    {
        QFETCH(double, rate);
        // The rate multiplies the sum of 400 into fdblBillMoney alone: 400 * 7.5 = 3000. The
        // second argument is just rounded to four decimals.
        const sales::QuoteTotals t = sales::QuoteSaveTotals(150.0 + 250.0, 12.34567, rate);
        QCOMPARE(t.fdblWbMoney, 400.0);
        QCOMPARE(t.fdbl6, 12.3457);
        QTEST(t.fdblBillMoney, "bill");
    }

    void expiry_data()
    {
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<QString>("validity");
        QTest::addColumn<bool>("orderMade");
        QTest::addColumn<bool>("expired");
        QTest::newRow("10 days, valid 7") << 10 << "7" << false << true;
        // The last day of validity still counts: 10 days are not more than 10.
        QTest::newRow("10 days, valid 10") << 10 << "10" << false << false;
        QTest::newRow("10 days, valid 7, order made") << 10 << "7" << true << false;
        QTest::newRow("1 day, empty validity") << 1 << "" << false << true;
        QTest::newRow("same day, empty validity") << 0 << "" << false << false;
        // Were the leading 3 read, 3 days would still be valid; expecting expiry shows that the
        // whole text counts as 0.
        QTest::newRow("validity not a number counts 0") << 3 << "3天" << false << true;
    }
    void expiry()
    {
        QFETCH(int, daysAgo);
        QFETCH(QString, validity);
        QFETCH(bool, orderMade);
        // A fixed login date keeps the rows independent of the clock.
        const QDate login(2026, 12, 13);
        QTEST(sales::QuotationExpired(QDateTime(login.addDays(-daysAgo), QTime(0, 0)), login, validity, orderMade), "expired");
    }
};

TAVREL_TEST(QuotationRulesTest);
#include "QuotationRulesTest.moc"
