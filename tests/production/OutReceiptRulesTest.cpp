// The outsourcing receipt's rules without a window: settlement dates, memo tails, the receipt line
// taken from an order line (open quantity, amount, tax, currency), the typed-cell rules, the
// discount and the save totals.
#include "production/Manu_OutProcessInStorage_Rules.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using namespace outrec;

namespace {
// Builds an order line with the four figures the tests vary; the other fields are fixed and are
// read back in transferLines under their receipt names. The amount is passed in and not worked out
// from quantity and price, so a caller has to keep them in step, as 100 x 0.3333 = 33.33 does.
QVariantMap orderLine(double quantity, double received, double price, double amount)
{
    // The keys are lower case, while the line made from them is read with mixed-case names.
    // QVariantMap compares keys by exact case, so a misspelt case gives an empty value and not an
    // error.
    return {{QStringLiteral("wxd"), QStringLiteral("WXD202503000105")},
            {QStringLiteral("fintorder"), 2},
            {QStringLiteral("fstrproductid"), QStringLiteral("4202503000024")},
            {QStringLiteral("fstrproductname"), QStringLiteral("礼品手提袋")},
            {QStringLiteral("fstr5"), QStringLiteral("MW-2503")},
            {QStringLiteral("fstrsrctype"), QStringLiteral("美味食品")},
            {QStringLiteral("fstr2"), QStringLiteral("烫金")},
            {QStringLiteral("fdblfaliaoquantity"), 200},
            {QStringLiteral("fdbl4"), 300},
            {QStringLiteral("fdblproductquantity"), quantity},
            {QStringLiteral("fdbl3"), received},
            {QStringLiteral("fdblproductprice"), price},
            {QStringLiteral("fdblproductmoney"), amount}};
}
} // namespace

// Checks the rules as plain functions over maps, Line and Totals values. Where a slot has a twin
// ending in _data, Qt Test runs the twin first to fill a table and then runs the slot once for
// each row; the names in QFETCH have to match the column names and types. The other slots run once
// with their numbers written in place. QCOMPARE on doubles allows a tiny relative difference, so
// an expected 0 is met by an exact 0 alone.
class OutReceiptRulesTest : public QObject
{
    Q_OBJECT
private slots:
    // In the monthly mode the months are added to the login month, one more is added if the login
    // day is past the reconciliation day, and the day is then cut to the length of the month
    // reached. In the per-bill mode the days are added to the login date.
    void settlementDates_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<double>("months");
        QTest::addColumn<double>("days");
        QTest::addColumn<QDate>("login");
        QTest::addColumn<bool>("withReconcile");
        QTest::addColumn<QString>("reconcileDay");
        QTest::addColumn<QDate>("expected");
        const QString monthly = QStringLiteral("月结");
        const QString perBill = QStringLiteral("按单据付款");
        // The 27th is past the 26th, so March moves on by 1 + 1 months to May, which has a 31st.
        QTest::newRow("past the reconciliation day, 31 in May") << monthly << 1.0 << 31.0 << QDate(2026, 3, 27) << true
                                                                << QStringLiteral("26") << QDate(2026, 5, 31);
        QTest::newRow("on or before it, 30 in February") << monthly << 1.0 << 30.0 << QDate(2026, 1, 10) << true
                                                         << QStringLiteral("26") << QDate(2026, 2, 28);
        QTest::newRow("leap year") << monthly << 1.0 << 30.0 << QDate(2028, 1, 10) << true << QStringLiteral("26")
                                   << QDate(2028, 2, 29);
        // February plus 2 months is April; day 31 is cut to 30 and does not run over into May.
        QTest::newRow("31 in a 30-day month") << monthly << 2.0 << 31.0 << QDate(2026, 2, 10) << true << QStringLiteral("26")
                                              << QDate(2026, 4, 30);
        // Same login and terms as the first row, but with the flag off the extra month is not
        // added: April, cut to its 30th.
        QTest::newRow("the list ignores the reconciliation day") << monthly << 1.0 << 31.0 << QDate(2026, 3, 27) << false
                                                                 << QStringLiteral("26") << QDate(2026, 4, 30);
        QTest::newRow("empty reconciliation day shifts nothing") << monthly << 1.0 << 15.0 << QDate(2026, 3, 27) << true
                                                                 << QString() << QDate(2026, 4, 15);
        // The numeral is written in characters and does not parse as a number, so no month is
        // added. With 0 months the result, 15 March, lies before the login date and is left there.
        QTest::newRow("non-numeric reconciliation day shifts nothing") << monthly << 0.0 << 15.0 << QDate(2026, 3, 27) << true
                                                                       << QStringLiteral("二十") << QDate(2026, 3, 15);
        // The 3 months have no effect in this mode, nor has the 27th being past the 26th.
        QTest::newRow("per bill, 0 days") << perBill << 3.0 << 0.0 << QDate(2026, 3, 27) << true << QStringLiteral("26")
                                          << QDate(2026, 3, 27);
        QTest::newRow("per bill, 10 days") << perBill << 0.0 << 10.0 << QDate(2026, 3, 27) << true << QStringLiteral("26")
                                           << QDate(2026, 4, 6);
    }
    void settlementDates()
    {
        QFETCH(QString, mode);
        QFETCH(double, months);
        QFETCH(double, days);
        QFETCH(QDate, login);
        QFETCH(bool, withReconcile);
        QFETCH(QString, reconcileDay);
        QFETCH(QDate, expected);
        QCOMPARE(SettlementDateOf(mode, months, days, login, withReconcile, reconcileDay), expected);
    }

    // The rows fit a tail of the last six characters, turned into a number if they are all digits:
    // 000105 gives 105 and 000000 gives 0. With a letter among them, as in 0001A5, the zeros stay,
    // and a number shorter than six is taken whole.
    void memoTails_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("tail");
        QTest::newRow("leading zeros dropped") << QStringLiteral("WXD202503000105") << QStringLiteral("105");
        QTest::newRow("twelve") << QStringLiteral("4202503000012") << QStringLiteral("12");
        QTest::newRow("all zeros") << QStringLiteral("WXD000000") << QStringLiteral("0");
        QTest::newRow("not all digits, as stored") << QStringLiteral("WXD2025-0001A5") << QStringLiteral("0001A5");
        QTest::newRow("short") << QStringLiteral("W12") << QStringLiteral("W12");
    }
    void memoTails()
    {
        QFETCH(QString, number);
        QFETCH(QString, tail);
        QCOMPARE(MemoTail(number), tail);
    }

    // The receipt header is made from the order's header, the login date and the reconciliation
    // day. Several fields change their name on the way, so equal names in the order and the
    // receipt do not mean equal content.
    void header()
    {
        const QVariantMap order{{QStringLiteral("wxd"), QStringLiteral("WXD202503000105")},
                                {QStringLiteral("fstrsupplyid"), QStringLiteral("WX0001")},
                                {QStringLiteral("fstrsupplyname"), QStringLiteral("精工刀模")},
                                {QStringLiteral("fstrofficephotono"), QStringLiteral("0755-1")},
                                {QStringLiteral("fstrsupplycontactname"), QStringLiteral("李工")},
                                {QStringLiteral("fstr5"), QStringLiteral("C01")},
                                {QStringLiteral("fstr1"), QStringLiteral("王采购")},
                                {QStringLiteral("fstr3"), QStringLiteral("REF-9")},
                                {QStringLiteral("fstrfkmode"), QStringLiteral("月结")},
                                {QStringLiteral("fdblfkmonth"), 1.0},
                                {QStringLiteral("fdblfkts"), 31.0},
                                {QStringLiteral("fstrmemo"), QStringLiteral("加急")},
                                {QStringLiteral("fdblrmbhl"), 1.25}};
        const QVariantMap h = HeaderFromOrder(order, QDate(2026, 3, 27), QStringLiteral("26"));
        QCOMPARE(h.value(QStringLiteral("fstrMemo")).toString(), QStringLiteral("加急 基于发外加工 105"));
        // On the receipt fstr3 holds the order number; the order's own fstr3, REF-9, moves to
        // fstr11.
        QCOMPARE(h.value(QStringLiteral("fstr3")).toString(), QStringLiteral("WXD202503000105"));
        QCOMPARE(h.value(QStringLiteral("fstrManualID")).toString(), QStringLiteral("李工"));
        QCOMPARE(h.value(QStringLiteral("fstr7")).toString(), QStringLiteral("李工"));
        QCOMPARE(h.value(QStringLiteral("FstrStockDepartID")).toString(), QStringLiteral("C01"));
        QCOMPARE(h.value(QStringLiteral("fstr11")).toString(), QStringLiteral("REF-9"));
        // The same case as the first settlement row: 27 March is past the 26th, so one month
        // becomes two and day 31 falls in May.
        QCOMPARE(h.value(QStringLiteral("fdatJsdate")).toDateTime().date(), QDate(2026, 5, 31));
        QCOMPARE(h.value(QStringLiteral("fdblRMBHL")).toDouble(), 1.25);
    }

    // The open quantity is the ordered less the received one, the amount is that times 2.5, and
    // the base amount is the amount times the rate. With 40 received at rate 1.25 this gives 60,
    // 150 and 187.5.
    void transferLines_data()
    {
        QTest::addColumn<double>("received");
        QTest::addColumn<double>("rate");
        QTest::addColumn<bool>("rounded");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("base");
        // Ordered 100 at 2.5 for 250 (rounded: the pull; unrounded: the push).
        for (const double rate : {1.0, 1.25}) {
            const QByteArray r = rate == 1 ? "rate 1" : "rate 1.25";
            QTest::newRow(r + ", received 0") << 0.0 << rate << true << 100.0 << 250.0 << 250.0 * rate;
            QTest::newRow(r + ", received 40") << 40.0 << rate << true << 60.0 << 150.0 << 150.0 * rate;
            QTest::newRow(r + ", received 100") << 100.0 << rate << true << 0.0 << 0.0 << 0.0;
            // More received than ordered gives a negative line, not one cut to 0: 100 - 120 = -20,
            // and -20 x 2.5 = -50.
            QTest::newRow(r + ", received 120") << 120.0 << rate << false << -20.0 << -50.0 << -50.0 * rate;
        }
        // Multiplying by a rate of 0 would make the base amount 0; the rule gives 150, the same as
        // the amount.
        QTest::newRow("rate 0 counts as 1") << 40.0 << 0.0 << true << 60.0 << 150.0 << 150.0;
    }
    void transferLines()
    {
        QFETCH(double, received);
        QFETCH(double, rate);
        QFETCH(bool, rounded);
        QFETCH(double, quantity);
        QFETCH(double, amount);
        QFETCH(double, base);
        // The braced pair is the supplier's tax code and its rate in percent; the code comes back
        // in fstrgrrz.
        const QVariantMap l = LineFromOrderLine(orderLine(100, received, 2.5, 250), {QStringLiteral("11"), 17}, rate, rounded);
        QCOMPARE(l.value(QStringLiteral("fdblProductQuantity")).toDouble(), quantity);
        QCOMPARE(l.value(QStringLiteral("fdblWBMoney")).toDouble(), amount);
        QCOMPARE(l.value(QStringLiteral("fdblProductMoney")).toDouble(), base);
        // The tax is contained in the amount, hence the division by 117 and not by 100: 17 x 150 /
        // 117 = 21.79. It follows the amount and is not multiplied by the exchange rate.
        QCOMPARE(l.value(QStringLiteral("fdblslMoney")).toDouble(), std::round(17 * amount / 117 * 100) / 100);
        QCOMPARE(l.value(QStringLiteral("FstrSrcId")).toString(), QStringLiteral("WXD202503000105"));
        QCOMPARE(l.value(QStringLiteral("FstrSrcOrder")).toString(), QStringLiteral("2"));
        QCOMPARE(l.value(QStringLiteral("fstrgrrz")).toString(), QStringLiteral("11"));
        QCOMPARE(l.value(QStringLiteral("fstrProductBatch")).toString(), QStringLiteral("MW-2503"));
        QCOMPARE(l.value(QStringLiteral("fstrMemo")).toString(), QStringLiteral("烫金"));
        QCOMPARE(l.value(QStringLiteral("fdbl1")).toDouble(), 300.0);
        QCOMPARE(l.value(QStringLiteral("fdbl5")).toDouble(), 200.0);
    }

    // The push keeps the amount of a partly received line as it falls; the pull rounds it.
    void pushKeepsAmountUnrounded()
    {
        // 60 pieces are open, and 60 x 0.3333 = 19.998. That is the push's figure, and rounded to
        // two places it becomes the pull's 20.00.
        const QVariantMap o = orderLine(100, 40, 0.3333, 33.33);
        QCOMPARE(LineFromOrderLine(o, {}, 1, false).value(QStringLiteral("fdblWBMoney")).toDouble(), 60 * 0.3333);
        QCOMPARE(LineFromOrderLine(o, {}, 1, true).value(QStringLiteral("fdblWBMoney")).toDouble(), 20.0);
        // No supplier tax row: no code, rate 0, the price without tax is the price.
        QCOMPARE(LineFromOrderLine(o, {}, 1, true).value(QStringLiteral("fdblbhsPrice")).toDouble(), 0.3333);
    }

    // The expected values are those after the key and the recalculation it may ask for. A price of
    // 11.7 at 17 % gives 11.7 / 1.17 = 10 without tax, an amount of 117 and a tax of 17 x 117 /
    // 117 = 17.
    void typedCells_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("netPrice");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("tax");
        QTest::addColumn<QString>("unit");
        // The line: quantity 10, price 0, tax rate 17, size 50*80, sheets 0, unit 个.
        QTest::newRow("price 11.7") << int(Column::Price) << QStringLiteral("11.7") << 11.7 << 10.0 << 10.0 << 117.0 << 17.0
                                    << QStringLiteral("个");
        QTest::newRow("net price 10") << int(Column::NetPrice) << QStringLiteral("10") << 11.7 << 10.0 << 10.0 << 117.0 << 17.0
                                      << QStringLiteral("个");
        QTest::newRow("full-width stop") << int(Column::Price) << QStringLiteral("11。7") << 11.7 << 10.0 << 10.0 << 117.0
                                         << 17.0 << QStringLiteral("个");
        QTest::newRow("trailing stop waits") << int(Column::Price) << QStringLiteral("11.") << 0.0 << 0.0 << 10.0 << 0.0 << 0.0
                                             << QStringLiteral("个");
        // Text that does not parse leaves the line as it was, while the editor keeps what was
        // typed.
        QTest::newRow("not a number") << int(Column::Price) << QStringLiteral("1,5") << 0.0 << 0.0 << 10.0 << 0.0 << 0.0
                                      << QStringLiteral("个");
        // 50 x 80 x 200 / 10000 = 80 replaces the quantity of 10, and the unit changes with it.
        // The price is still 0, so the amount is too.
        QTest::newRow("sheets over 50*80") << int(Column::Sheets) << QStringLiteral("200") << 0.0 << 0.0 << 80.0 << 0.0 << 0.0
                                           << QStringLiteral("m2");
        // Here the price follows from the amount, 117 / 10 = 11.7. The tax stays 0 in this
        // exchange; the window test typedAmountCarriesItsTax is the one that expects a typed
        // amount to bring its tax.
        QTest::newRow("amount 117 gives the price") << int(Column::Amount) << QStringLiteral("117") << 11.7 << 10.0 << 10.0
                                                    << 117.0 << 0.0 << QStringLiteral("个");
    }
    // KeyUp changes the line and says whether the figures that depend on it have to be worked out
    // again; the caller has to do that with RecalcLine, as here.
    void typedCells()
    {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(double, price);
        QFETCH(double, netPrice);
        QFETCH(double, quantity);
        QFETCH(double, amount);
        QFETCH(double, tax);
        QFETCH(QString, unit);
        Line l;
        l.quantity = 10;
        l.taxRate = 17;
        l.style = QStringLiteral("50*80");
        l.unit = QStringLiteral("个");
        const KeyOutcome o = KeyUp(l, Column(column), text);
        if (o.recalculate)
            RecalcLine(l, 1);
        // The editor text differs from the typed text just in the full-width stop. An unfinished
        // "11." stays as it is, so typing can go on.
        QCOMPARE(o.editorText, QString(text).replace(QChar(0x3002), u'.'));
        QCOMPARE(l.price, price);
        QCOMPARE(std::round(l.netPrice * 10000) / 10000, netPrice);
        QCOMPARE(l.quantity, quantity);
        QCOMPARE(l.amount, amount);
        QCOMPARE(l.tax, tax);
        QCOMPARE(l.unit, unit);
    }

    // The price with tax stays fixed and the rest is derived from it, so price and quantity have
    // to be set before the call. The base figures are 117 x 1.25 = 146.25 and 17 x 1.25 = 21.25.
    void taxCode()
    {
        Line l;
        l.price = 11.7;
        l.quantity = 10;
        ApplyTaxCode(l, 17, 1.25);
        QCOMPARE(l.netPrice, 10.0);
        QCOMPARE(l.amount, 117.0);
        QCOMPARE(l.tax, 17.0);
        QCOMPARE(l.base, 146.25);
        QCOMPARE(l.taxBase, 21.25);
    }

    // 10 % off a before-discount total of 1000: discount 100, total 900, each line's tax on 90 %.
    void discount()
    {
        QList<Line> lines(2);
        lines[0].amount = 585;
        lines[0].taxRate = 17;
        lines[1].amount = 415;
        Totals t;
        t.beforeDiscount = 1000;
        ApplyDiscountRate(t, 10, lines, 1);
        QCOMPARE(t.discount, 100.0);
        QCOMPARE(t.total, 900.0);
        QCOMPARE(lines[0].tax, 76.5); // 17 x 585 x 0.9 / 117
        QCOMPARE(lines[1].tax, 0.0);
        QCOMPARE(t.tax, 76.5);
        Totals byAmount;
        byAmount.beforeDiscount = 1000;
        // Given the amount, the percent follows: 250 / 1000 = 25 %, leaving 750.
        ApplyDiscountAmount(byAmount, 250, lines, 1);
        QCOMPARE(byAmount.discountRate, 25.0);
        QCOMPARE(byAmount.total, 750.0);
        // A before-discount total of 0 keeps the percent.
        Totals none;
        // A percent of a total of 0 would need a division by 0, so the 5 set before has to
        // survive.
        none.discountRate = 5;
        ApplyDiscountAmount(none, 10, lines, 1);
        QCOMPARE(none.discountRate, 5.0);
    }

    // The before-discount total is added up from the lines, 117 + 33 = 150, and the percent is
    // derived from the discount, 15 / 150 = 10 %.
    void saveTotals()
    {
        QList<Line> lines(2);
        lines[0].amount = 117;
        lines[0].tax = 17;
        lines[1].amount = 33;
        Totals t;
        t.discount = 15;
        t.other = 5;
        t.extraTax = 1;
        SaveTotals(t, lines, 1.25);
        QCOMPARE(t.beforeDiscount, 150.0);
        // 17 from the lines plus the extra tax of 1. The line taxes are added as they stand and
        // are not reduced by the discount here.
        QCOMPARE(t.tax, 18.0);
        QCOMPARE(t.discountRate, 10.0);
        // 150 - 15 + 5; the tax is not added on top. The bill money is this total at the rate, 140
        // x 1.25 = 175.
        QCOMPARE(t.total, 140.0);
        QCOMPARE(t.billMoney, 175.0);
    }
};

// The class has Q_OBJECT and is declared in a .cpp file, so moc's output is included below, after
// the class is complete.
TAVREL_TEST(OutReceiptRulesTest);
#include "OutReceiptRulesTest.moc"
