// The sales return's rules without a window: the memo of a copy, the copied line's open quantity
// and amounts at rates 1 and 1.25, and the header's discount edits.
#include "core/TextUtils.h"
#include "sales/Market_ReturnGoods_Rules.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using salesreturn::Line;
using salesreturn::Totals;

// Drives the return's rule functions with plain structures filled in memory, so no database is
// needed. Qt Test runs a slot once for each row of the _data slot that shares its name, and QTEST
// compares a result with the row's column of the given name.
class ReturnRulesTest : public QObject
{
    Q_OBJECT
private slots:
    // The expected memos keep the last six characters of the note number: 000123 becomes 123 and
    // 100000 stays whole, while X00A12 and 0-0012 are not pure digits and stay as they are. In the
    // last row the suffix takes 10 characters, so 190 of the remark's 300 remain.
    void memo_data()
    {
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("memo");
        QTest::newRow("digits") << "A" << "CKD202604000123" << QStringLiteral("A 基于送货单 123");
        QTest::newRow("no remark") << "" << "CKD202604100000" << QStringLiteral(" 基于送货单 100000");
        QTest::newRow("not all digits") << "B" << "CKD2026X00A12" << QStringLiteral("B 基于送货单 X00A12");
        QTest::newRow("a sign is no digit") << "C" << "CKD20260-0012" << QStringLiteral("C 基于送货单 0-0012");
        // A long remark of the note is cut: the memo fits the return's 200 characters.
        QTest::newRow("a long remark") << QString(300, u'长') << "CKD202604000123"
                                       << QString(190, u'长') + QStringLiteral(" 基于送货单 123");
    }
    void memo()
    {
        QFETCH(QString, remark);
        QFETCH(QString, note);
        QTEST(salesreturn::MemoFromNote(remark, note), "memo");
    }

    // The price is 2 and the tax rate 17 in all rows. With 30 of 100 returned, 70 × 2 = 140, and
    // the tax contained in it is 140 × 17 / 117 = 20.34.
    void copiedLine_data()
    {
        QTest::addColumn<double>("delivered");
        QTest::addColumn<double>("returned");
        QTest::addColumn<double>("noteAmount");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("baseMoney");
        QTest::addColumn<double>("money");
        QTest::addColumn<double>("tax");
        QTest::addColumn<double>("baseTax");
        QTest::newRow("30 of 100 returned") << 100.0 << 30.0 << 200.0 << 1.0 << 70.0 << 140.0 << 140.0 << 20.34 << 20.34;
        // With nothing returned the line keeps the note's own 21, where quantity times price would
        // give 20.
        QTest::newRow("nothing returned: the note's amount") << 10.0 << 0.0 << 21.0 << 1.0 << 10.0 << 21.0 << 21.0 << 3.05 << 3.05;
        QTest::newRow("fully returned") << 50.0 << 50.0 << 100.0 << 1.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("returned beyond delivery") << 50.0 << 60.0 << 100.0 << 1.0 << -10.0 << -20.0 << -20.0 << -2.91 << -2.91;
        // Base money 140 divided by 1.25 gives 112, whose tax is 16.27; the base tax comes back to
        // 20.34.
        QTest::newRow("rate 1.25") << 100.0 << 30.0 << 200.0 << 1.25 << 70.0 << 140.0 << 112.0 << 16.27 << 20.34;
        // A rate of 0 must not reach a division: money and both taxes are 0, while the base money
        // keeps the note's 200.
        QTest::newRow("no rate divides nothing") << 100.0 << 0.0 << 200.0 << 0.0 << 100.0 << 200.0 << 0.0 << 0.0 << 0.0;
    }
    void copiedLine()
    {
        QFETCH(double, delivered);
        QFETCH(double, returned);
        QFETCH(double, noteAmount);
        QFETCH(double, rate);
        salesreturn::DeliveryLine d;
        d.delivered = delivered;
        d.returned = returned;
        d.price = 2;
        d.baseMoney = noteAmount;
        d.taxRate = 17;
        const Line l = salesreturn::CopiedLine(d, rate);
        QTEST(l.quantity, "quantity");
        QTEST(l.baseMoney, "baseMoney");
        QTEST(l.money, "money");
        QTEST(l.tax, "tax");
        QTEST(l.baseTax, "baseTax");
    }

    void headerEdits_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("typed");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("tax");
        QTest::newRow("discount amount 10 on 200") << "fdbl4" << 10.0 << 5.0 << 10.0 << 190.0 << 27.61;
        // The tax of -1 is a mark, not an amount: headerEdits then works out the expected value
        // itself, since this path rounds with RoundQty.
        QTest::newRow("total 180 of 200") << "fdblwbmoney" << 180.0 << 10.0 << 20.0 << 180.0 << -1.0;
        // 20 off 200 plus the charge of 5 gives 185; the tax is 180 × 17 / 117 = 26.15 plus the 1
        // set in fdblFyS.
        QTest::newRow("discount rate 10 with a charge") << "fdbl3" << 10.0 << 10.0 << 20.0 << 185.0 << 27.15;
    }
    void headerEdits()
    {
        QFETCH(QString, field);
        QFETCH(double, typed);
        Totals t;
        t.fdbl1 = 200;
        t.rate = 1;
        if (field == QLatin1String("fdbl3")) {
            t.fdbl2 = 5;
            t.fdblFyS = 1;
        }
        Line l;
        l.money = 200;
        l.taxRate = 17;
        QList<Line> lines{l, Line{}};
        if (field == QLatin1String("fdbl3"))
            salesreturn::DiscountRateTyped(t, typed, lines);
        else if (field == QLatin1String("fdbl4"))
            salesreturn::DiscountAmountTyped(t, typed, lines);
        else
            salesreturn::TotalTyped(t, typed, lines);
        QTEST(t.fdbl3, "rate");
        QTEST(t.fdbl4, "discount");
        QTEST(t.fdblWbMoney, "total");
        QFETCH(double, tax);
        // The total's tax is rounded as a quantity, after the discount on the line's rounded tax.
        QCOMPARE(t.fdbl5, tax < 0 ? RoundQty(0.9 * RoundMoney(17 * 200.0) / 117) : tax);
        QCOMPARE(lines[1].tax, 0.0); // a line without an amount is left
    }

    // The save: totals from the line sums, the base total at the rate.
    void saveTotals()
    {
        Totals t;
        t.fdbl2 = 5;
        t.fdbl4 = 10;
        t.fdblFyS = 1;
        t.rate = 1.25;
        // 200.004 is rounded to 200; then 200 + 5 − 10 = 195, times 1.25 = 243.75, and the tax is
        // 29.06 + 1 = 30.06.
        salesreturn::ApplySaveTotals(t, 200.004, 29.06);
        QCOMPARE(t.fdbl1, 200.0);
        QCOMPARE(t.fdbl5, 30.06);
        QCOMPARE(t.fdblWbMoney, 195.0);
        QCOMPARE(t.fdblBillMoney, 243.75);
    }
};

TAVREL_TEST(ReturnRulesTest);
#include "ReturnRulesTest.moc"
