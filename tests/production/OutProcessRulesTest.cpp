/*
 * Checks the calculating functions of the outsourcing order on plain values, with no database and
 * no window. A table of typed texts goes through KeyUp(), which changes a Line in place and
 * reports whether the caller still has to recalculate. The other slots take the steps after that,
 * RecalcLine() for one line and the two totals functions for the bill, and then the mapping of
 * process rows to order lines. The expected roundings rest on shared number formats, which
 * initTestCase() sets before the other slots run.
 */
#include "core/LoginContext.h"
#include "production/Manu_OutProcess_Rules.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using namespace outprocess;

// Lets the enum be held in a QVariant, which the data table's column and QFETCH need. The macro
// has to stand outside the namespace, hence the qualified name.
Q_DECLARE_METATYPE(outprocess::Column)

class OutProcessRulesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Quantities with four decimals, amounts with two, prices with four.
        QtyFormat = QStringLiteral("0.####");
        // With two decimals the lines' sum 150.005 becomes 150.01 in moneyAndRecalc().
        MoneyFormat = QStringLiteral("0.00");
        // With four decimals a typed amount of 10 over a quantity of 3 gives the price 3.3333.
        PriceFormat = QStringLiteral("0.####");
    }

    // The rows stream their cells in the order of these columns and with the same types. A figure
    // is therefore written 0.0 and not 0, which would be an int and stop the run.
    void keyUp_data()
    {
        QTest::addColumn<Column>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("style");
        // The ticket quantity, which counts when a size is typed; 0.0 stands for none.
        QTest::addColumn<double>("delivery");
        QTest::addColumn<bool>("simple");
        QTest::addColumn<QString>("expectStyle");
        QTest::addColumn<double>("expectSheets");
        QTest::addColumn<double>("expectQty");
        QTest::addColumn<QString>("expectUnit");
        QTest::addColumn<double>("expectPrice");
        QTest::addColumn<bool>("recalc");
        // Line before every row: quantity 100, price 3, amount 300, sheets 0, unit "个".
        QTest::newRow("60*90 and 1000 sheets: 540 m2, price = amount / 540")
            << Column::Sheets << "1000" << "60*90" << 0.0 << false << "60*90" << 1000.0 << 540.0 << "m2" << 300.0 / 540 << true;
        // The length after the star is still missing, so there is no area yet: the sheets are
        // stored, while quantity, unit and price wait for the rest of the size.
        QTest::newRow("60* and a sheets change: only the sheets")
            << Column::Sheets << "1000" << "60*" << 0.0 << false << "60*" << 1000.0 << 100.0 << "个" << 3.0 << false;
        // A size without a star has no area, so the sheets themselves are the quantity: the amount
        // 300 stays and the price becomes 300 / 250 = 1.2.
        QTest::newRow("no star, 250 sheets: 250 张")
            << Column::Sheets << "250" << "A4" << 0.0 << false << "A4" << 250.0 << 250.0 << "张" << 300.0 / 250 << true;
        QTest::newRow("width not a number stops like an empty length")
            << Column::Sheets << "1000" << "x*90" << 0.0 << false << "x*90" << 1000.0 << 100.0 << "个" << 3.0 << false;
        // The stop has to be replaced before the size is split, or the width would not be a
        // number: 60.5 * 90 / 10000 * 1000 = 544.5.
        QTest::newRow("full stop in the size is stored as a point")
            << Column::Sheets << "1000" << QStringLiteral("60。5*90") << 0.0 << false << "60.5*90" << 1000.0 << 544.5 << "m2"
            << 300.0 / 544.5 << true;
        // 600 * 900 * 1000 / 1000000 = 540, the same area as 60*90 in centimetres.
        QTest::newRow("simple edition, mm: area over 1000000")
            << Column::Sheets << "1000" << "600*900" << 0.0 << true << "600*900" << 1000.0 << 540.0 << "m2" << 300.0 / 540 << true;
        // No sheets are typed here, so the ticket quantity takes their place: 60 * 90 / 10000 *
        // 1000 = 540, and the sheets stay 0.
        QTest::newRow("size with the ticket quantity")
            << Column::Style << "60*90" << "" << 1000.0 << false << "60*90" << 0.0 << 540.0 << "m2" << 300.0 / 540 << true;
        // An area over 0 pieces would wipe the quantity, so 100 stays and only the unit changes.
        // The price 3 equals 300 / 100, and a recalculation is still asked for.
        QTest::newRow("size without a ticket quantity keeps the quantity")
            << Column::Style << "60*90" << "" << 0.0 << false << "60*90" << 0.0 << 100.0 << "m2" << 3.0 << true;
        QTest::newRow("simple edition: a size only sets m2")
            << Column::Style << "60*90" << "" << 1000.0 << true << "60*90" << 0.0 << 100.0 << "m2" << 3.0 << false;
        // A number that ends in a stop is unfinished, so the price keeps its 3 until the next
        // digit.
        QTest::newRow("12 then full stop waits") << Column::Price << QStringLiteral("12。") << "" << 0.0 << false << ""
                                                 << 0.0 << 100.0 << "个" << 3.0 << false;
        QTest::newRow("12。5 is 12.5") << Column::Price << QStringLiteral("12。5") << "" << 0.0 << false << "" << 0.0 << 100.0
                                       << "个" << 12.5 << true;
        // 300 / 120 = 2.5.
        QTest::newRow("quantity keeps the amount, derives the price")
            << Column::Quantity << "120" << "" << 0.0 << false << "" << 0.0 << 120.0 << "个" << 2.5 << true;
        QTest::newRow("full edition waits for a number") << Column::Quantity << "1x" << "" << 0.0 << false << "" << 0.0
                                                         << 100.0 << "个" << 3.0 << false;
        // The quantity becomes 0, and the price keeps its 3 because an amount cannot be divided by
        // 0.
        QTest::newRow("simple edition reads no number as 0")
            << Column::Quantity << "1x" << "" << 0.0 << true << "" << 0.0 << 0.0 << "个" << 3.0 << true;
        // A minus alone may be the start of a negative number, so it is not read as 0 like "1x".
        QTest::newRow("simple edition leaves a lone minus") << Column::Quantity << "-" << "" << 0.0 << true << "" << 0.0
                                                            << 100.0 << "个" << 3.0 << false;
    }

    // The typed-cell rules: what a typed value does to sheets, quantity, unit and price.
    void keyUp()
    {
        QFETCH(Column, column);
        QFETCH(QString, text);
        QFETCH(QString, style);
        QFETCH(double, delivery);
        QFETCH(bool, simple);
        Line line;
        line.quantity = 100;
        line.price = 3;
        line.amount = 300;
        line.unit = QStringLiteral("个");
        line.style = style;
        line.delivery = delivery;
        // "mm" is passed in both editions, yet the full one reckons 60*90 as centimetres: the size
        // unit counts in the simple edition alone.
        const KeyOutcome o = KeyUp(line, column, text, {simple, QStringLiteral("mm")});
        QFETCH(QString, expectStyle);
        QFETCH(double, expectSheets);
        QFETCH(double, expectQty);
        QFETCH(QString, expectUnit);
        QFETCH(double, expectPrice);
        QFETCH(bool, recalc);
        QCOMPARE(line.style, expectStyle);
        QCOMPARE(line.sheets, expectSheets);
        QCOMPARE(line.quantity, expectQty);
        QCOMPARE(line.unit, expectUnit);
        QCOMPARE(line.price, expectPrice);
        QCOMPARE(o.recalculate, recalc);
        // The text handed back to the editor has the ideographic stop (U+3002) replaced, even in
        // the row that still waits for digits.
        QVERIFY(!o.editorText.contains(QChar(0x3002)));
    }

    // The amount rule derives a rounded price and no recalculation; the line recalculation
    // converts by the rate and a zero rate keeps the amount.
    void moneyAndRecalc()
    {
        Line line;
        line.quantity = 3;
        line.price = 1;
        line.amount = 3;
        // 10 / 3 is rounded to 3.3333. No recalculation may follow, since it would derive the
        // amount back from the rounded price instead of keeping the typed 10.
        KeyOutcome o = KeyUp(line, Column::Money, QStringLiteral("10"), {});
        QVERIFY(o.changed);
        QVERIFY(!o.recalculate);
        QCOMPARE(line.price, 3.3333);
        line.price = 2.5;
        line.quantity = 3;
        // The base money is 3 * 2.5 = 7.5, and the amount is that over the rate: 7.5 / 2 = 3.75.
        RecalcLine(line, 2);
        QCOMPARE(line.baseMoney, 7.5);
        QCOMPARE(line.amount, 3.75);
        line.amount = 9;
        // Nothing can be divided by a rate of 0, so the 9 set just before must survive.
        RecalcLine(line, 0);
        QCOMPARE(line.amount, 9.0);

        Totals t;
        t.other = 10;
        t.discountRate = 10;
        // The lines give 100 + 50.005 = 150.01 before discount, 10 percent of it is 15.00 after
        // rounding, and the other costs join after the discount: 150.01 - 15 + 10 = 145.01.
        RecalcTotals(t, 100, 50.005);
        QCOMPARE(t.beforeDiscount, 150.01);
        QCOMPARE(t.discount, 15.0);
        QCOMPARE(t.total, 145.01);
        Totals s;
        s.other = 5;
        s.discount = 2;
        // Here the discount is a given sum and not a rate: 1.005 + 2 + 0 gives 3.01, then 3.01 - 2
        // + 5 = 6.01. 1.005 lies slightly below its decimal value in binary, and the half must
        // still round up.
        SaveTotals(s, {1.005, 2, 0});
        QCOMPARE(s.beforeDiscount, 3.01);
        QCOMPARE(s.total, 6.01);
    }

    // A process row of the pending list becomes a line with the ticket, process, quantity, amount
    // and the row's key; price, sheets and size stay empty.
    void lineFromProcessRow()
    {
        // The keys are partly in lower case and partly reused: fstr1, fstr2 and fstr3 mean
        // something else here than in the line built from them.
        const QVariantMap row{{QStringLiteral("gzd"), QStringLiteral("4202503000024")},
                              {QStringLiteral("fstrgxname"), QStringLiteral("覆膜")},
                              {QStringLiteral("fdblqty"), 1500},
                              {QStringLiteral("fstr2"), QStringLiteral("单面")},
                              {QStringLiteral("fstrproductnames"), QStringLiteral("礼品手提袋")},
                              {QStringLiteral("fstrbjname"), QStringLiteral("袋身")},
                              {QStringLiteral("fstr1"), QStringLiteral("60*90")},
                              {QStringLiteral("fdbl2"), 450},
                              {QStringLiteral("fstrunit"), QStringLiteral("张")},
                              {QStringLiteral("fstr3"), QStringLiteral("MW-2503")},
                              {QStringLiteral("fstrcustomername"), QStringLiteral("美味")},
                              {QStringLiteral("fstrsrckey"), QStringLiteral("WorkbillGx:7")}};
        const QVariantMap line = LineFromProcessRow(row);
        QCOMPARE(line.value(QStringLiteral("fstrSrcId")).toString(), QStringLiteral("4202503000024"));
        QCOMPARE(line.value(QStringLiteral("fstrProductId")).toString(), QStringLiteral("4202503000024"));
        QCOMPARE(line.value(QStringLiteral("fstr2")).toString(), QStringLiteral("覆膜"));
        QCOMPARE(line.value(QStringLiteral("fdblProductQuantity")).toDouble(), 1500.0);
        QCOMPARE(line.value(QStringLiteral("fdblJiaoHuoQuantity")).toDouble(), 1500.0);
        QCOMPARE(line.value(QStringLiteral("fdblProductMoney")).toDouble(), 450.0);
        QCOMPARE(line.value(QStringLiteral("fstrmemo")).toString(), QStringLiteral("单面"));
        // The row's size goes to the reference field fstr3 and not to fstrProductStyle, the field
        // that the sheets are reckoned with.
        QCOMPARE(line.value(QStringLiteral("fstr3")).toString(), QStringLiteral("60*90"));
        QCOMPARE(line.value(QStringLiteral("fstr5")).toString(), QStringLiteral("MW-2503"));
        QCOMPARE(line.value(QStringLiteral("fstrSrcKey")).toString(), QStringLiteral("WorkbillGx:7"));
        // Price and size must be missing as keys, not present with 0 or an empty text.
        QVERIFY(!line.contains(QStringLiteral("fdblProductPrice")));
        QVERIFY(!line.contains(QStringLiteral("fstrProductStyle")));

        // The number after the dash is cut off; a name without a dash comes back whole.
        QCOMPARE(PartBase(QStringLiteral("封面-2")), QStringLiteral("封面"));
        QCOMPARE(PartBase(QStringLiteral("内页")), QStringLiteral("内页"));
        // The ticket's own process rows use other keys, such as fstrgxmemo for the remark. The
        // part ends up twice in the line, whole as 袋身-1 in fstr1 and without its number in
        // fstrIsSel.
        const QVariantMap simple = LineFromTicketProcessRow({{QStringLiteral("fstr1"), QStringLiteral("G1")},
                                                             {QStringLiteral("fintorder1"), 3},
                                                             {QStringLiteral("fstrgxname"), QStringLiteral("UV")},
                                                             {QStringLiteral("fstrgxmemo"), QStringLiteral("局部")},
                                                             {QStringLiteral("fstr2"), QStringLiteral("手提袋")},
                                                             {QStringLiteral("fstrbjname"), QStringLiteral("袋身-1")}});
        QCOMPARE(simple.value(QStringLiteral("fintOrder1")).toInt(), 3);
        QCOMPARE(simple.value(QStringLiteral("fstrIsSel")).toString(), QStringLiteral("袋身"));
        QCOMPARE(simple.value(QStringLiteral("fstr1")).toString(), QStringLiteral("袋身-1"));
        QCOMPARE(simple.value(QStringLiteral("fstrmemo")).toString(), QStringLiteral("局部"));
    }
};

TAVREL_TEST(OutProcessRulesTest);
#include "OutProcessRulesTest.moc"
