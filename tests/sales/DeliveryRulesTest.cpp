// The delivery note's line and header arithmetic and the typed numbers, without a database.
#include "sales/Market_DeliverGoods_Rules.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using namespace delivery;

// Checks the delivery note's money arithmetic as plain functions on two structs, one for a line's
// figures and one for the header's totals. A table-driven slot runs once for each row its _data
// partner adds, fills the struct, applies one rule and compares the derived fields with the row's
// columns. discounts() instead carries one header through a chain of edits, so the figures
// expected there build on the step before. The last slot covers text still being typed.
class DeliveryRulesTest : public QObject
{
    Q_OBJECT
private slots:
    // At rate 1.25 the base amount is 10 × 11.7 = 117 and the bill's amount 117 / 1.25 = 93.6. The
    // tax contained in 117 at 17 % is 117 - 117 / 1.17 = 17, which is 17 / 1.25 = 13.6 in the
    // bill's currency.
    void priceRule_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("taxRate");
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("money");
        QTest::addColumn<double>("tax");
        QTest::addColumn<double>("baseTax");
        // Rate 1: quantity 10 at 11.7 with 17 % tax.
        QTest::newRow("rate 1") << 1.0 << 10.0 << 11.7 << 17.0 << 117.0 << 117.0 << 17.0 << 17.0;
        // Rate 1.25: price and base amount in the base currency, amount and tax in the bill's.
        QTest::newRow("rate 1.25") << 1.25 << 10.0 << 11.7 << 17.0 << 117.0 << 93.6 << 13.6 << 17.0;
        // 3 × 0.3333 = 0.9999 is expected as 1.0, so this row also checks that the amounts are
        // rounded.
        QTest::newRow("no tax") << 1.0 << 3.0 << 0.3333 << 0.0 << 1.0 << 1.0 << 0.0 << 0.0;
    }
    void priceRule()
    {
        QFETCH(double, rate);
        LineFigures f;
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(double, taxRate);
        f.quantity = quantity;
        f.price = price;
        f.taxRate = taxRate;
        QVERIFY(ApplyPriceRule(f, rate));
        QTEST(f.baseMoney, "base");
        QTEST(f.money, "money");
        QTEST(f.tax, "tax");
        QTEST(f.baseTax, "baseTax");
        // The price without tax of 11.7 at 17 % is 10 (kept unrounded).
        if (price == 11.7)
            QCOMPARE(PriceWithoutTax(price, taxRate), 10.0);
    }

    void amountRule_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("money");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("tax");
        QTest::addColumn<double>("baseTax");
        QTest::newRow("rate 1") << 1.0 << 10.0 << 117.0 << 11.7 << 117.0 << 17.0 << 17.0;
        // The price rule run backwards: 93.6 × 1.25 = 117 in the base currency, and 117 / 10 =
        // 11.7 is the price.
        QTest::newRow("rate 1.25") << 1.25 << 10.0 << 93.6 << 11.7 << 117.0 << 13.6 << 17.0;
        // A zero quantity leaves the price as it was.
        QTest::newRow("no quantity") << 1.0 << 0.0 << 117.0 << 5.0 << 117.0 << 17.0 << 17.0;
    }
    void amountRule()
    {
        QFETCH(double, rate);
        LineFigures f;
        QFETCH(double, quantity);
        QFETCH(double, money);
        f.quantity = quantity;
        f.money = money;
        // A price of 5 fits none of the amounts, so a row expecting 11.7 proves the price was
        // derived and the zero-quantity row proves it was left alone.
        f.price = 5;
        f.taxRate = 17;
        QVERIFY(ApplyAmountRule(f, rate));
        QTEST(f.price, "price");
        QTEST(f.baseMoney, "base");
        QTEST(f.tax, "tax");
        QTEST(f.baseTax, "baseTax");
    }

    // A rate of 0 is no division: the derived values keep their content.
    void zeroRateChangesNothing()
    {
        LineFigures f;
        f.quantity = 2;
        f.price = 3;
        f.money = 99;
        QVERIFY(!ApplyPriceRule(f, 0));
        QVERIFY(!ApplyAmountRule(f, 0));
        QCOMPARE(f.money, 99.0);
        QCOMPARE(f.price, 3.0);
    }

    // Header figures while typing: the discount follows its rate; the discount edits.
    void discounts()
    {
        Totals t;
        // fdbl2 holds the other charges and fdbl3 the discount rate in percent: 200 × 10 % = 20
        // off, then 200 - 20 + 5 = 185.
        t.fdbl2 = 5;
        t.fdbl3 = 10;
        ApplyLineSums(t, 200, 20);
        QCOMPARE(t.fdbl1, 200.0);
        QCOMPARE(t.fdbl4, 20.0);
        QCOMPARE(t.fdblWbMoney, 185.0); // 180 + the other charges
        // Each line's tax on 90 % of its amount.
        QCOMPARE(TaxOf(113, 13, 10), 11.7);

        // 50 of 200 is 25 %, and the total becomes 200 - 50 + 5 = 155. The rate edit after it goes
        // the other way: 5 % gives a discount of 10 and a total of 195.
        ApplyDiscountAmount(t, 50);
        QCOMPARE(t.fdbl3, 25.0);
        QCOMPARE(t.fdblWbMoney, 155.0);
        ApplyDiscountRate(t, 5);
        QCOMPARE(t.fdbl4, 10.0);
        QCOMPARE(t.fdblWbMoney, 195.0);
        // Solved for the discount: 200 + 5 - 165 = 40, which is 20 % of 200.
        ApplyTotalAfterDiscount(t, 200, 165);
        QCOMPARE(t.fdbl4, 40.0);
        QCOMPARE(t.fdbl3, 20.0);
        ApplyDiscountTaxes(t, 20.004, true);
        QCOMPARE(t.fdbl5, 20.0);

        // A zero total before discount keeps the rate.
        Totals z;
        z.fdbl3 = 7;
        ApplyDiscountAmount(z, 3);
        QCOMPARE(z.fdbl3, 7.0);
    }

    void saveTotals_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("billMoney");
        QTest::newRow("rate 1") << 1.0 << 190.0;
        QTest::newRow("rate 1.25") << 1.25 << 237.5;
    }
    void saveTotals()
    {
        QFETCH(double, rate);
        Totals t;
        t.fdbl4 = 10;
        t.fdblFyS = 1;
        // The discount of 10 is 5 % of 200 and leaves 190, which the rate multiplies to 190 × 1.25
        // = 237.5. The tax of 23 grows by fdblFyS to 24.
        delivery::ApplySaveTotals(t, 200, 23, rate);
        QCOMPARE(t.fdbl1, 200.0);
        QCOMPARE(t.fdbl5, 24.0);
        QCOMPARE(t.fdbl3, 5.0);
        QCOMPARE(t.fdblWbMoney, 190.0);
        QTEST(t.fdblBillMoney, "billMoney");
    }

    void typedNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("waits");
        QTest::addColumn<double>("value");
        QTest::newRow("12 and a point waits") << "12." << true << 0.0;
        QTest::newRow("full-width point waits") << "12。" << true << 0.0;
        QTest::newRow("12.5") << "12.5" << false << 12.5;
        QTest::newRow("full-width decimal") << "12。5" << false << 12.5;
        QTest::newRow("lone minus waits") << "-" << true << 0.0;
        QTest::newRow("text reads 0") << "abc" << false << 0.0;
        QTest::newRow("nan reads 0") << "nan" << false << 0.0;
        QTest::newRow("inf reads 0") << "inf" << false << 0.0;
        QTest::newRow("-inf reads 0") << "-inf" << false << 0.0;
        QTest::newRow("infinity reads 0") << " Infinity " << false << 0.0;
    }
    void typedNumbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, waits);
        const std::optional<double> v = ParseTypedNumber(text);
        // No value means the text is unfinished; the value column of a waiting row is not
        // compared.
        QCOMPARE(!v.has_value(), waits);
        if (v)
            QTEST(*v, "value");
    }
};

TAVREL_TEST(DeliveryRulesTest);
#include "DeliveryRulesTest.moc"
