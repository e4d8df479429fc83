// The sales order's line arithmetic, totals and typed numbers, without a window.
#include "core/LoginContext.h"
#include "sales/Market_Order_Rules.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using namespace sales;

// The rules are plain functions on small structs, so each row fills a struct, calls one function
// and compares the fields. Amounts are expected rounded to two places.
class OrderRulesTest : public QObject
{
    Q_OBJECT
private slots:
    // The login context is global, so each row starts from its reset state and not from what an
    // earlier test left.
    void init() { ResetLoginContext(); }

    // The price is in base currency and includes tax. Foreign row: 100 x 7 = 700 base, / 7 = 100;
    // tax 100 / 1.13 x 0.13 = 11.50. The base tax is that rounded tax times the rate, 11.5 x 7 =
    // 80.5, and not 80.53 worked out from 700.
    void fromPrice_data()
    {
        QTest::addColumn<double>("qty");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("taxRate");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("money");
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("tax");
        QTest::addColumn<double>("baseTax");
        QTest::newRow("1000 x 0.35 at 17%") << 1000.0 << 0.35 << 17.0 << 1.0 << 350.0 << 350.0 << 50.85 << 50.85;
        QTest::newRow("foreign currency") << 100.0 << 7.0 << 13.0 << 7.0 << 100.0 << 700.0 << 11.5 << 80.5;
        QTest::newRow("no tax") << 2.0 << 1.125 << 0.0 << 1.0 << 2.25 << 2.25 << 0.0 << 0.0;
    }
    void fromPrice()
    {
        QFETCH(double, qty);
        QFETCH(double, price);
        QFETCH(double, taxRate);
        QFETCH(double, rate);
        OrderLineFigures f;
        f.quantity = qty;
        f.price = price;
        f.taxRate = taxRate;
        RecalcLineFromPrice(f, rate);
        QTEST(f.money, "money");
        QTEST(f.baseMoney, "base");
        QTEST(f.tax, "tax");
        QTEST(f.baseTax, "baseTax");
        // The price is input here and must come back unchanged.
        QCOMPARE(f.price, price);
    }

    void priceWithoutTax() { QCOMPARE(PriceWithoutTax(0.35, 17), 0.35 / 1.17); }

    // The amount 5 does not match 10 x 2 on purpose: if anything were recalculated before the rate
    // is checked, it would change.
    void zeroRateRefusedBeforeAnyChange()
    {
        OrderLineFigures f;
        f.quantity = 10;
        f.price = 2;
        f.money = 5;
        try {
            RecalcLineFromPrice(f, 0);
            QFAIL("a zero rate must be refused");
        } catch (const OrderFigureError &e) {
            QCOMPARE(e.message(), QStringLiteral("币别不为空"));
        }
        QCOMPARE(f.money, 5.0);
    }

    // The way back from a typed amount to the price. 1511 / 4000 needs five places, since 0.3778
    // would give 1511.2. With quantity 0 there is no division: the price stays, and the tax still
    // follows the amount.
    void fromMoney_data()
    {
        QTest::addColumn<double>("qty");
        QTest::addColumn<double>("oldPrice");
        QTest::addColumn<double>("money");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("tax");
        QTest::newRow("amount 300 on 1000") << 1000.0 << 0.35 << 300.0 << 0.3 << 43.59;
        // The fewest places at which the quantity gives the amount again: 3 × 3.333 is 10.00.
        QTest::newRow("price to the places the amount needs") << 3.0 << 0.0 << 10.0 << 3.333 << 1.45;
        QTest::newRow("4000 pieces for 1511") << 4000.0 << 0.0 << 1511.0 << 0.37775 << 219.55;
        QTest::newRow("quantity 0 keeps the price") << 0.0 << 0.35 << 300.0 << 0.35 << 43.59;
    }
    void fromMoney()
    {
        QFETCH(double, qty);
        QFETCH(double, oldPrice);
        QFETCH(double, money);
        OrderLineFigures f;
        f.quantity = qty;
        f.price = oldPrice;
        f.taxRate = 17;
        f.money = money;
        RecalcLineFromMoney(f, 1);
        QTEST(f.price, "price");
        QTEST(f.tax, "tax");
        QCOMPARE(f.baseMoney, money);
    }

    // While typing, the rate leads: 10 % of 200 is a discount of 20, leaving 180. At save the
    // discount leads: 30 of 200 is 15 %, and 200 - 30 + 5 = 175, which at rate 2 is 350.
    void totals()
    {
        OrderTotals t;
        t.fdbl3 = 10; // rate while typing
        ApplyLineSums(t, 200, 29.06);
        QCOMPARE(t.fdbl1, 200.0);
        QCOMPARE(t.fdbl4, 20.0);
        QCOMPARE(t.fdblWbMoney, 180.0);
        QCOMPARE(t.fdbl5, 29.06);

        OrderTotals s;
        s.fdbl4 = 30; // at save the rate follows the discount
        s.fdbl2 = 5;
        ApplySaveTotals(s, 200, 29.06, 2);
        QCOMPARE(s.fdbl3, 15.0);
        QCOMPARE(s.fdblWbMoney, 175.0);
        QCOMPARE(s.fdblBillMoney, 350.0);
    }

    // A full-width stop counts as the decimal point. "inf" and "nan" need refusing by name of
    // value, because QString's own number parsing accepts them.
    void typedNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("full-width stop") << QStringLiteral("12。5") << true << 12.5;
        QTest::newRow("plain") << QStringLiteral("300") << true << 300.0;
        QTest::newRow("letters") << QStringLiteral("12a") << false << 0.0;
        QTest::newRow("two stops") << QStringLiteral("1.2.3") << false << 0.0;
        QTest::newRow("infinity") << QStringLiteral("inf") << false << 0.0;
        QTest::newRow("nan") << QStringLiteral("nan") << false << 0.0;
        QTest::newRow("minus infinity") << QStringLiteral("-infinity") << false << 0.0;
    }
    void typedNumbers()
    {
        QFETCH(QString, text);
        // Starts as true, so a refusal must be written by the function to be seen.
        bool ok = true;
        const double v = ParseTypedNumber(text, &ok);
        QTEST(ok, "ok");
        QTEST(v, "value");
    }
};

TAVREL_TEST(OrderRulesTest);
#include "OrderRulesTest.moc"
