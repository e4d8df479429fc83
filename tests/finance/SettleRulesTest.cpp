// The settlement rules shared by receipt and payment, without a window: allocation, the amount
// recomputed from the write-offs, the typed write-off text and the save checks' arithmetic.
#include "finance/Finan_Settle_Rules.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using namespace settle;

// addColumn and QFETCH need a metatype for QList<double>, the type of the expected write-offs.
Q_DECLARE_METATYPE(QList<double>)

namespace {

// "kind:balance[:matched]" items separated by ";".
QList<SettleLine> lines(const QString &text)
{
    // Empty text gives no lines. A part left out falls back to 0 or an empty string, so "送货单:600"
    // has no matched bill while "预收款:300:CKD1" is matched to CKD1. The write-off isn't part of the
    // text and is set by the test where needed.
    QList<SettleLine> out;
    for (const QString &item : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList p = item.split(QLatin1Char(':'));
        SettleLine l;
        l.kind = p.value(0);
        l.balance = p.value(1).toDouble();
        l.matched = p.value(2);
        out << l;
    }
    return out;
}

} // namespace

// Each function ending in _data fills a table, and Qt Test runs the function of the same name once
// per row. The rules are called as plain functions on values built here, so no database is needed.
// Receipt and payment share them and differ in the advance predicate and the SaveRules passed in.
class SettleRulesTest : public QObject
{
    Q_OBJECT
private slots:
    // These predicates are handed to the allocation, sum and save rules to tell a side's own
    // advances from the items to settle. 预收款 is an advance for the receipt but not for the
    // payment.
    void advanceKinds()
    {
        QVERIFY(IsReceiptAdvanceKind(QStringLiteral("预收款")));
        QVERIFY(IsReceiptAdvanceKind(QStringLiteral("期初预付")));
        QVERIFY(!IsReceiptAdvanceKind(QStringLiteral("送货单")));
        QVERIFY(!IsReceiptAdvanceKind(QStringLiteral("期初应收")));
        QVERIFY(IsPaymentAdvanceKind(QStringLiteral("预付款")));
        QVERIFY(!IsPaymentAdvanceKind(QStringLiteral("预收款")));
    }

    void allocate_data()
    {
        QTest::addColumn<QString>("items");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QList<double>>("writeOffs");
        QTest::addColumn<double>("advance"); // 0: no advance
        // Items are served in list order: 600 is covered in full and the remaining 400 goes to the
        // second, leaving nothing for an advance.
        QTest::newRow("1000 over 600 and 700") << QStringLiteral("送货单:600;送货单:700") << 1000.0 << QList<double>{600, 400} << 0.0;
        QTest::newRow("1000 over a single 600") << QStringLiteral("送货单:600") << 1000.0 << QList<double>{600} << 400.0;
        QTest::newRow("exactly the balances") << QStringLiteral("送货单:600;送货单:400") << 1000.0 << QList<double>{600, 400} << 0.0;
        QTest::newRow("third item gets nothing") << QStringLiteral("送货单:600;送货单:700;送货单:50") << 1000.0
                                                 << QList<double>{600, 400, 0} << 0.0;
        // The matched 300 is written off in full without using up the amount, so the whole 1000
        // meets the 600 and 400 is left as the advance.
        QTest::newRow("matched advance keeps its balance, takes nothing")
            << QStringLiteral("预收款:300:CKD1;送货单:600") << 1000.0 << QList<double>{300, 600} << 400.0;
        // Without a matched bill both advances get 0, and the 500 goes to the invoice, which is
        // then only partly settled.
        QTest::newRow("unmatched advance stays 0") << QStringLiteral("预收款:300;期初预付:20;销售发票:600") << 500.0
                                                   << QList<double>{0, 0, 500} << 0.0;
        QTest::newRow("opening line first") << QStringLiteral("期初应收:150.5;送货单:600") << 200.0
                                            << QList<double>{150.5, 49.5} << 0.0;
    }
    void allocate()
    {
        QFETCH(QString, items);
        QFETCH(double, amount);
        QFETCH(QList<double>, writeOffs);
        QFETCH(double, advance);
        // The remainder is compared only where an advance is expected; for the other rows the flag
        // alone is checked.
        const Allocation a = Allocate(lines(items), amount, IsReceiptAdvanceKind);
        QCOMPARE(a.writeOffs, writeOffs);
        QCOMPARE(a.advance, advance > 0);
        if (advance > 0)
            QCOMPARE(a.remaining, advance);
    }

    // The payment passes over its own advance lines ("预付款") but counts a customer's "预收款".
    void allocatePayment()
    {
        // 预收款 takes the full 200 because it isn't one of the payment's own kinds. That is within
        // its balance of 300, so no advance arises.
        const Allocation a = Allocate(lines(QStringLiteral("预付款:100;预收款:300")), 200, IsPaymentAdvanceKind);
        QCOMPARE(a.writeOffs, (QList<double>{0, 200}));
        QVERIFY(!a.advance);
    }

    void amountFromWriteOffs()
    {
        // The receipt skips the 300 of 预收款: 100.005 + 50.1 is 150.105, rounded to 150.11, and the
        // 20 passed in makes 170.11. For the payment the 300 counts too, giving 450.11. A double
        // can't hold 100.005 exactly, so the rounding has to carry the half cent up all the same.
        QList<SettleLine> l = lines(QStringLiteral("送货单:600;预收款:300;送货单:700"));
        l[0].writeOff = 100.005;
        l[1].writeOff = 300;
        l[2].writeOff = 50.1;
        QCOMPARE(AmountFromWriteOffs(l, 20, IsReceiptAdvanceKind), 170.11);
        QCOMPARE(SumOwnWriteOffs(l, IsReceiptAdvanceKind), 150.11);
        QCOMPARE(AmountFromWriteOffs(l, 0, IsPaymentAdvanceKind), 450.11);
    }

    void baseMoney_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("money");
        QTest::newRow("rate 0 counts as 1") << 1000.0 << 0.0 << 1000.0;
        QTest::newRow("rate 1") << 1000.0 << 1.0 << 1000.0;
        QTest::newRow("rate 7.1234") << 100.0 << 7.1234 << 712.34;
        // 10.01 * 6.8888 is 68.956888, kept to two decimals.
        QTest::newRow("rounded") << 10.01 << 6.8888 << 68.96;
    }
    void baseMoney()
    {
        QFETCH(double, amount);
        QFETCH(double, rate);
        QTEST(BaseMoney(amount, rate), "money");
    }

    // An empty result means the text isn't applied yet, as while a decimal is still being typed.
    // In rows with applied false the value column is only a filler and isn't compared.
    void typed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("waitOnTrailingZero");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<double>("value");
        QTest::newRow("full-width stop") << QStringLiteral("12。5") << false << true << 12.5;
        QTest::newRow("ending in a stop") << QStringLiteral("12.") << false << false << 0.0;
        QTest::newRow("ending in a full-width stop") << QStringLiteral("12。") << false << false << 0.0;
        QTest::newRow("whole number") << QStringLiteral("600") << false << true << 600.0;
        QTest::newRow("rounded as money") << QStringLiteral("12.3456") << false << true << 12.35;
        QTest::newRow("receipt applies 12.50") << QStringLiteral("12.50") << false << true << 12.5;
        // With the flag set, 12.50 is held back because of its final zero, while 120 below is
        // applied: the zero matters only after a decimal point.
        QTest::newRow("payment waits on 12.50") << QStringLiteral("12.50") << true << false << 0.0;
        QTest::newRow("payment applies 12.5") << QStringLiteral("12.5") << true << true << 12.5;
        QTest::newRow("payment applies 120") << QStringLiteral("120") << true << true << 120.0;
        QTest::newRow("no number") << QStringLiteral("12a") << false << false << 0.0;
        QTest::newRow("empty") << QString() << false << false << 0.0;
    }
    void typed()
    {
        QFETCH(QString, text);
        QFETCH(bool, waitOnTrailingZero);
        QFETCH(bool, applied);
        QFETCH(double, value);
        const std::optional<double> v = ParseTypedWriteOff(text, waitOnTrailingZero);
        QCOMPARE(v.has_value(), applied);
        if (applied)
            QCOMPARE(*v, value);
    }

    void save_data()
    {
        // The columns up to writeOffs are the input, and those from error on are the expected
        // outcome. Rows that expect an error also expect the three amounts to be 0.
        QTest::addColumn<QString>("payer");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<double>("advance");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("items");
        QTest::addColumn<QList<double>>("writeOffs");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("removed");
        QTest::addColumn<double>("outAmount");
        QTest::addColumn<double>("outAdvance");
        QTest::addColumn<double>("billMoney");
        const QString d2 = QStringLiteral("送货单:600;送货单:700");
        // The payer is checked before zero lines are dropped: the second line has no write-off,
        // yet none is reported as removed.
        QTest::newRow("no payer") << QString() << QStringLiteral("客户") << false << 0.0 << 0.0 << 1.0 << d2 << QList<double>{600, 0}
                                  << QStringLiteral("'名称'不能为空") << 0 << 0.0 << 0.0 << 0.0;
        // An amount of 0 is replaced by the sum of the write-offs, here 600.
        QTest::newRow("zero line removed, amount from lines")
            << QStringLiteral("C1") << QStringLiteral("客户") << false << 0.0 << 0.0 << 1.0 << d2 << QList<double>{600, 0}
            << QString() << 1 << 600.0 << 0.0 << 600.0;
        QTest::newRow("amount kept, rate 0 counts as 1")
            << QStringLiteral("C1") << QStringLiteral("客户") << false << 0.0 << 650.0 << 0.0 << d2 << QList<double>{600, 50}
            << QString() << 0 << 650.0 << 0.0 << 650.0;
        // The amount stays in the bill's currency, 600 + 50 = 650, and only billMoney is
        // multiplied by the rate, giving 1300.
        QTest::newRow("rate 2") << QStringLiteral("C1") << QStringLiteral("客户") << false << 0.0 << 0.0 << 2.0 << d2
                                << QList<double>{600, 50} << QString() << 0 << 650.0 << 0.0 << 1300.0;
        QTest::newRow("unticked advance cleared")
            << QStringLiteral("C1") << QStringLiteral("客户") << false << 400.0 << 1000.0 << 1.0 << d2 << QList<double>{600, 0}
            << QString() << 1 << 1000.0 << 0.0 << 1000.0;
        // 1000 less the 600 written off leaves 400; the same input without the tick, in the row
        // above, ends with an advance of 0.
        QTest::newRow("ticked advance is the unused part")
            << QStringLiteral("C1") << QStringLiteral("客户") << true << 400.0 << 1000.0 << 1.0 << d2 << QList<double>{600, 0}
            << QString() << 1 << 1000.0 << 400.0 << 1000.0;
        // Both zero lines are dropped first, so the removed count is 2 even though the save is
        // refused. With the advance ticked, the next row passes without lines.
        QTest::newRow("no lines, no advance")
            << QStringLiteral("C1") << QStringLiteral("客户") << false << 0.0 << 0.0 << 1.0 << d2 << QList<double>{0, 0}
            << QStringLiteral("要严格对应单据付款") << 2 << 0.0 << 0.0 << 0.0;
        QTest::newRow("advance only") << QStringLiteral("C1") << QStringLiteral("客户") << true << 500.0 << 500.0 << 1.0 << d2
                                      << QList<double>{0, 0} << QString() << 2 << 500.0 << 500.0 << 500.0;
        QTest::newRow("supplier without lines") << QStringLiteral("S1") << QStringLiteral("供应商") << false << 0.0 << 300.0
                                                << 1.0 << QString() << QList<double>{} << QString() << 0 << 300.0 << 0.0 << 300.0;
        // The matched advance doesn't count towards the amount, so it stays 0, but the line itself
        // remains and the save is accepted.
        QTest::newRow("only advance lines save with 0")
            << QStringLiteral("C1") << QStringLiteral("客户") << false << 0.0 << 0.0 << 1.0
            << QStringLiteral("预收款:300:CKD1;送货单:600") << QList<double>{300, 0} << QString() << 1 << 0.0 << 0.0 << 0.0;
        // Here the lines are ordinary ones whose sum is 100 - 100 = 0, and that is refused.
        // Neither line is dropped, since each write-off is non-zero.
        QTest::newRow("write-offs cancelling to 0")
            << QStringLiteral("C1") << QStringLiteral("客户") << false << 0.0 << 0.0 << 1.0 << d2 << QList<double>{100, -100}
            << QStringLiteral("'金额'不能为空") << 0 << 0.0 << 0.0 << 0.0;
    }
    void save()
    {
        QFETCH(QString, payer);
        QFETCH(QString, kind);
        QFETCH(bool, ticked);
        QFETCH(double, advance);
        QFETCH(double, amount);
        QFETCH(double, rate);
        QFETCH(QString, items);
        QFETCH(QList<double>, writeOffs);
        SaveInput in;
        in.payerId = payer;
        in.payerName = payer.isEmpty() ? QString() : QStringLiteral("名") + payer;
        in.payerKind = kind;
        in.advanceTicked = ticked;
        in.advance = advance;
        in.amount = amount;
        in.rate = rate;
        in.lines = lines(items);
        // A row may not list more write-offs than items, as the index goes straight into the
        // parsed lines.
        for (int i = 0; i < writeOffs.size(); ++i)
            in.lines[i].writeOff = writeOffs.at(i);
        // Only the predicate is set, so the table above also pins the defaults of SaveRules: an
        // unticked advance is cleared and a 客户 payer needs lines or an advance.
        SaveRules rules;
        rules.isAdvance = IsReceiptAdvanceKind;
        const SaveOutcome out = CheckSave(in, rules);
        QTEST(out.error, "error");
        // QTEST needs the same type as the column, hence the cast of the list size to int.
        QTEST(int(out.removedLines.size()), "removed");
        QTEST(out.amount, "outAmount");
        QTEST(out.advanceLeft, "outAdvance");
        QTEST(out.billMoney, "billMoney");
    }

    // The payment's rules: the fee item is required, the advance stays without the tick and
    // no lines are required.
    void savePayment()
    {
        // No rate is set, and billMoney equal to the amount shows that the default works as 1.
        SaveInput in;
        in.payerId = QStringLiteral("S1");
        in.payerName = QStringLiteral("纸业");
        in.payerKind = QStringLiteral("供应商");
        in.advance = 200;
        in.amount = 200;
        SaveRules rules;
        rules.isAdvance = IsPaymentAdvanceKind;
        rules.clearAdvanceUnlessTicked = false;
        rules.strictKind.clear();
        rules.requireFeeType = true;
        // The same input is checked twice with only the fee item added in between, so the error
        // can come from nothing else.
        QCOMPARE(CheckSave(in, rules).error, QStringLiteral("'费用项目'不能为空"));
        in.feeType = QStringLiteral("货款");
        const SaveOutcome out = CheckSave(in, rules);
        QCOMPARE(out.error, QString());
        QCOMPARE(out.advanceLeft, 200.0);
        QCOMPARE(out.billMoney, 200.0);
    }
};

TAVREL_TEST(SettleRulesTest);
#include "SettleRulesTest.moc"
