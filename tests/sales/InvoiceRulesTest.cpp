// The invoice's rules without a window: the open-quantity rule, lines pulled from one or several
// delivery notes, the save's recomputation with the red-letter sign, the billing units, and the
// commands' effects on the lines (typed figures, the line above, the opening-balance line).
#include "sales/Market_Invoice_Rules.h"
#include "platform/data/DataSet.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using namespace invoice;

namespace {

// Invoice lines in memory: item, source, tax code and the figures, one row per item given ("" an
// empty line).
std::unique_ptr<db::DataSet> lines(const QStringList &items)
{
    auto d = std::make_unique<db::DataSet>();
    for (const char *f : {"fstrProductID", "fstrProductName", "fstrproductUnit", "fstrProductStyle", "fstrSrcId", "fstrgrrz"})
        d->addField(QLatin1String(f), QMetaType::QString);
    for (const char *f : {"fdblProductQuantity", "fdblProductPrice", "fdblbhsPrice", "fdblsl", "fdblProductMoney", "fdblWBMoney",
                          "fdblslMoney", "fdblslRMBMoney", "fdbl5", "fdbl3"})
        d->addField(QLatin1String(f), QMetaType::Double);
    d->open();
    for (const QString &item : items) {
        d->append();
        if (!item.isEmpty()) {
            d->setValue(QStringLiteral("fstrProductID"), item);
            d->setValue(QStringLiteral("fstrProductName"), item + QStringLiteral(" name"));
            d->setValue(QStringLiteral("fstrSrcId"), item);
            d->setValue(QStringLiteral("fdblsl"), 13.0);
        }
        d->post();
    }
    return d;
}

QStringList items(db::DataSet &d)
{
    QStringList out;
    for (int r = 0; r < d.recordCount(); ++r)
        out << d.valueAt(r, d.fieldIndex(QStringLiteral("fstrProductID"))).toString();
    return out;
}

} // namespace

class InvoiceRulesTest : public QObject
{
    Q_OBJECT
private slots:
    void openQuantity_data()
    {
        QTest::addColumn<double>("delivered");
        QTest::addColumn<double>("invoiced");
        QTest::addColumn<double>("returned");
        QTest::addColumn<double>("taxRate");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<bool>("open");
        QTest::newRow("60 invoiced, 40 returned") << 100.0 << 60.0 << 40.0 << 13.0 << 1.0 << false;
        QTest::newRow("60 invoiced, 30 returned") << 100.0 << 60.0 << 30.0 << 13.0 << 1.0 << true;
        QTest::newRow("nothing invoiced") << 100.0 << 0.0 << 0.0 << 13.0 << 1.0 << true;
        QTest::newRow("95 invoiced at 0.95") << 100.0 << 95.0 << 0.0 << 13.0 << 0.95 << false;
        QTest::newRow("94 invoiced at 0.95") << 100.0 << 94.0 << 0.0 << 13.0 << 0.95 << true;
        QTest::newRow("95 invoiced at 1") << 100.0 << 95.0 << 0.0 << 13.0 << 1.0 << true;
        QTest::newRow("tax rate 0") << 100.0 << 0.0 << 0.0 << 0.0 << 1.0 << false;
        QTest::newRow("rounded to cents") << 100.004 << 100.0 << 0.0 << 13.0 << 1.0 << false;
    }
    void openQuantity()
    {
        QFETCH(double, delivered);
        QFETCH(double, invoiced);
        QFETCH(double, returned);
        QFETCH(double, taxRate);
        QFETCH(double, tolerance);
        QTEST(IsOpenDeliveryLine(delivered, invoiced, returned, taxRate, tolerance), "open");
    }

    void toleranceText()
    {
        QCOMPARE(ToleranceText(1), QStringLiteral("1"));
        QCOMPARE(ToleranceText(0.95), QStringLiteral("0.95"));
    }

    // One note: prices as they are, the untouched line keeps its amount. Several notes: a
    // discounted note's discount goes into the price.
    void pulledLine_data()
    {
        QTest::addColumn<double>("invoiced");
        QTest::addColumn<double>("discount");
        QTest::addColumn<bool>("several");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("money");
        QTest::addColumn<bool>("folded");
        // 3 × 3.333 = 9.999 rounds to 10.00, the note says 9.99: the price its amount gives is taken
        // (3.33), and the part left of a partly invoiced line carries its part of the amount (2/3 of
        // 9.99), so the invoices of the line add up to the note's amount.
        QTest::newRow("one note, untouched") << 0.0 << 10.0 << false << 3.0 << 3.33 << 9.99 << false;
        QTest::newRow("one note, partly invoiced") << 1.0 << 10.0 << false << 2.0 << 3.33 << 6.66 << false;
        // A discounted note among several: its amount less the discount (9.99 less 10% is 8.99,
        // not 3 × 2.9997 = 9.00), the price the amount gives (3 × 2.997 is 8.99).
        QTest::newRow("several, discounted") << 0.0 << 10.0 << true << 3.0 << 2.997 << 8.99 << true;
        QTest::newRow("several, discounted, partly invoiced") << 1.0 << 10.0 << true << 2.0 << 2.9950 << 5.99 << true;
        QTest::newRow("several, no discount") << 0.0 << 0.0 << true << 3.0 << 3.33 << 9.99 << false;
    }
    void pulledLine()
    {
        QFETCH(double, invoiced);
        QFETCH(double, discount);
        QFETCH(bool, several);
        QFETCH(double, price);
        DeliveryLine d;
        d.delivered = 3;
        d.invoiced = invoiced;
        d.price = 3.333;
        d.priceNoTax = 2.9496;
        d.localMoney = 9.99;
        d.taxRate = 13;
        bool folded = false;
        const InvoiceLine l = PulledLine(d, discount, several, 1.0, &folded);
        QTEST(l.quantity, "quantity");
        QCOMPARE(qRound64(l.price * 1e6), qRound64(price * 1e6));
        QTEST(l.money, "money");
        QTEST(folded, "folded");
        QCOMPARE(l.total, l.money);
        QCOMPARE(l.tax, std::round(13 * l.total / 113 * 100) / 100);
        // The price without tax from the rate, not the note's (2.9496 is 3.333's).
        QCOMPARE(qRound64(l.priceNoTax * 1e6), qRound64(l.price / 1.13 * 1e6));
    }

    void saveRecompute_data()
    {
        QTest::addColumn<bool>("redLetter");
        QTest::addColumn<double>("typedMoney");
        QTest::addColumn<double>("total");
        QTest::newRow("blue, typed negative") << false << -100.0 << 90.0;
        QTest::newRow("red, typed positive") << true << 100.0 << -90.0;
    }
    void saveRecompute()
    {
        QFETCH(bool, redLetter);
        QFETCH(double, typedMoney);
        QList<InvoiceLine> lines(1);
        lines[0].quantity = 10;
        lines[0].priceNoTax = 8.85;
        lines[0].taxRate = 13;
        lines[0].money = typedMoney;
        InvoiceTotals t;
        t.rate = 1;
        t.fdbl3 = 10;
        t.fdbl4 = redLetter ? -10 : 10; // the discount amount drives the rate at save
        RecomputeForSave(lines, t, redLetter);
        QTEST(t.fdblWbMoney, "total");
        QCOMPARE(t.fdblBillMoney, t.fdblWbMoney);
        QCOMPARE(t.fdbl3, 10.0);
        // The line tax takes the discount rate: 13 × 100 × 0.9 / 113.
        QCOMPARE(std::fabs(lines[0].tax), 10.35);
        QCOMPARE(lines[0].netMoney, 88.5);
    }

    // Between saves the typed rate drives the amount; a typed amount with no lines keeps the rate.
    void headerEdits()
    {
        InvoiceTotals t;
        t.rate = 1;
        QList<InvoiceLine> lines(2);
        lines[0].total = 113;
        lines[0].taxRate = 13;
        ApplyTotals(t, 113, 13);
        QCOMPARE(t.fdblWbMoney, 113.0);
        DiscountRateTyped(t, 10, lines);
        QCOMPARE(t.fdbl4, 11.3);
        QCOMPARE(lines[0].tax, 11.7);
        QCOMPARE(lines[1].tax, 0.0);
        QCOMPARE(t.fdblWbMoney, 101.7);
        TotalTyped(t, 100, 113);
        QCOMPARE(t.fdbl4, 13.0);
        QCOMPARE(t.fdbl3, 11.5);
        InvoiceTotals empty;
        empty.fdbl3 = 5;
        DiscountAmountTyped(empty, 3);
        QCOMPARE(empty.fdbl3, 5.0);
        QCOMPARE(empty.fdblWbMoney, -3.0);
    }

    void zeroRate()
    {
        InvoiceLine l;
        l.quantity = 2;
        l.price = 5;
        l.total = 7;
        RecalcLine(l, 0);
        QCOMPARE(l.money, 10.0);
        QCOMPARE(l.total, 7.0); // nothing divided by the zero rate
    }

    void billingUnits_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QList<double>>("amounts");
        QTest::addColumn<double>("total");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QList<double>>("after");
        QTest::newRow("none") << QStringList{} << QList<double>{} << 100.0 << true << QList<double>{100.0};
        QTest::newRow("one own") << QStringList{"C1"} << QList<double>{5.0} << 100.0 << true << QList<double>{100.0};
        QTest::newRow("one other, differs") << QStringList{"C9"} << QList<double>{5.0} << 100.0 << false << QList<double>{5.0};
        QTest::newRow("one other, equal") << QStringList{"C9"} << QList<double>{100.0} << 100.0 << true << QList<double>{100.0};
        QTest::newRow("60 + 40 against 100") << QStringList{"C1", "C9"} << QList<double>{60.0, 40.0} << 100.0 << true
                                             << QList<double>{60.0, 40.0};
        QTest::newRow("60 + 40 against 100.01") << QStringList{"C1", "C9"} << QList<double>{60.0, 40.0} << 100.01 << false
                                                << QList<double>{60.0, 40.0};
        QTest::newRow("red-letter own") << QStringList{"C1"} << QList<double>{100.0} << -100.0 << true << QList<double>{-100.0};
    }
    void billingUnits()
    {
        QFETCH(QStringList, codes);
        QFETCH(QList<double>, amounts);
        QFETCH(double, total);
        QList<BillingUnit> units;
        for (int i = 0; i < codes.size(); ++i)
            units << BillingUnit{codes[i], codes[i], amounts[i]};
        QTEST(CompleteBillingUnits(units, QStringLiteral("C1"), QStringLiteral("甲"), total), "ok");
        QList<double> after;
        for (const BillingUnit &u : units)
            after << u.money;
        QTEST(after, "after");
        if (codes.isEmpty())
            QCOMPARE(units[0].code, QStringLiteral("C1"));
    }

    // A typed figure is stored rounded and the other price follows by the line's tax rate; any
    // other column is left to the grid.
    void typedLineFigure_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("typed");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("priceNoTax");
        QTest::newRow("price with tax") << "fdblproductprice" << 11.3 << true << 11.3 << 10.0;
        QTest::newRow("price without tax") << "fdblbhsprice" << 10.0 << true << 11.3 << 10.0;
        QTest::newRow("memo") << "fstrmemo" << 5.0 << false << 0.0 << 0.0;
    }
    void typedLineFigure()
    {
        QFETCH(QString, field);
        QFETCH(double, typed);
        auto d = lines({QStringLiteral("P1")});
        d->edit();
        QTEST(TakeTypedLineFigure(*d, field, typed), "taken");
        QTEST(d->value(QStringLiteral("fdblProductPrice")).toDouble(), "price");
        QTEST(d->value(QStringLiteral("fdblbhsPrice")).toDouble(), "priceNoTax");
    }

    void lineAbove()
    {
        auto d = lines({QStringLiteral("P1"), QString(), QStringLiteral("P3")});
        d->moveTo(0);
        QVERIFY(!CopyLineAbove(*d)); // the first line has none above
        d->moveTo(2);
        QVERIFY(!CopyLineAbove(*d)); // a line with an item keeps it
        QCOMPARE(d->value(QStringLiteral("fstrProductID")).toString(), QStringLiteral("P3"));
        d->moveTo(1);
        QVERIFY(CopyLineAbove(*d));
        QCOMPARE(d->value(QStringLiteral("fstrProductName")).toString(), QStringLiteral("P1 name"));
        QCOMPARE(d->value(QStringLiteral("fdblsl")).toDouble(), 13.0);
    }

    // Choosing the customer again replaces the opening-balance line: the old one goes, the new one
    // takes the first empty line, tax included in its one figure.
    void openingLine_data()
    {
        QTest::addColumn<bool>("hasBalance");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("balance") << true << QStringList{"P1", "QCQP"};
        QTest::newRow("none left") << false << QStringList{"P1", ""};
    }
    void openingLine()
    {
        QFETCH(bool, hasBalance);
        auto d = lines({QStringLiteral("P1"), QStringLiteral("QCQP"), QString()});
        PlaceOpeningLine(*d, hasBalance ? std::optional<double>(113.0) : std::nullopt,
                         sales::CustomerTax{QStringLiteral("T13"), 13}, 1.0);
        QTEST(items(*d), "after");
        if (!hasBalance)
            return;
        const InvoiceLine l = ReadLine(*d, 1);
        QCOMPARE(l.price, 113.0);
        QCOMPARE(l.priceNoTax, 100.0);
        QCOMPARE(l.tax, 13.0);
        QCOMPARE(d->valueAt(1, d->fieldIndex(QStringLiteral("fstrgrrz"))).toString(), QStringLiteral("T13"));
    }
};

TAVREL_TEST(InvoiceRulesTest);
#include "InvoiceRulesTest.moc"
