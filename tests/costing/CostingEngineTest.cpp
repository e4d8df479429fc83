/*
 * Runs the costing engine's row pricing against worked figures. Most tests build a price list, a
 * process row and the figures of a printed part, change a few of them, pass them to
 * CalcProcessMoney() and then read the quantity, price, money, comparison values and text written
 * into the row. A priced result fills the row, while aborts, errors and unknown items are checked
 * to leave a seeded field alone. The remaining tests call the helpers for derived figures,
 * rounding and number texts directly.
 */
#include "core/TextUtils.h"
#include "core/costing/CostingEngine.h"
#include "core/costing/CostingNumbers.h"
#include "tests/costing/CostingFixture.h"
#include "tests/support/TestRegistry.h"
#include <QTest>
#include <array>
#include <cstdio>
#include <vector>

using namespace costing;
using namespace costingtest;

Q_DECLARE_METATYPE(costing::PartFigures)

namespace {
// The price list and the row must carry the same two names, since the lookup goes by them;
// itemNotFound() changes the row's item to break the match.
const QString Proc = QStringLiteral("印刷");
const QString Item = QStringLiteral("四色机");

// Puts the given item first, so rows().first() is that item, and further rows such as
// sub-processes or duplicates come after it.
PriceList listWith(const PriceItem &it, QVector<PriceItem> more = {})
{
    PriceList list;
    QVector<PriceItem> rows{it};
    rows += more;
    list.setItems(rows);
    return list;
}

// A manual figure of 0 counts as not entered: a sub-process that needs it aborts the pricing, as
// subProcessAbort() shows.
ProcessRow rowFor(double manual = 0)
{
    ProcessRow r;
    r.process = Proc;
    r.item = Item;
    r.manual = manual;
    return r;
}

QVector<PriceBand> bands(std::initializer_list<PriceBand> b)
{
    return QVector<PriceBand>(b);
}
// A flat amount for the whole band; the step is 0, as nothing is counted in steps.
PriceBand fixedBand(double order, double amount, double end)
{
    return PriceBand{order, QStringLiteral("固定值"), 0, amount, end};
}
// The amount is charged per started step, so a step of 0 cannot be counted and ends in an error,
// see zeroDivisors().
PriceBand stepBand(double order, double step, double amount, double end)
{
    return PriceBand{order, QStringLiteral("递增"), step, amount, end};
}
} // namespace

class CostingEngineTest : public QObject
{
    Q_OBJECT
private slots:
    // Without prices given, item() yields 0.6 for 普通间接客户, 0.5 for 普通直接客户 and 0.4 for VIP间接客户. The
    // column "other" is the comparison price: 0.4 for the first class and 0.6 for the rest, known
    // or not.
    void classPrice_data()
    {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("other");
        QTest::addColumn<QString>("message");
        QTest::newRow("indirect") << QStringLiteral("普通间接客户") << 0.6 << 0.4 << QString();
        QTest::newRow("direct") << QStringLiteral("普通直接客户") << 0.5 << 0.6 << QString();
        QTest::newRow("vip indirect") << QStringLiteral("VIP间接客户") << 0.4 << 0.6 << QString();
        // This class has no price of its own: it pays the direct price times its ratio, 0.5 × 80 /
        // 100 = 0.4.
        QTest::newRow("vipsort 80%") << QStringLiteral("金牌客户") << 0.4 << 0.6 << QString();
        // A ratio of 0 does not make the work free. Like a missing ratio or an empty class, it
        // falls back to the direct price of 0.5 and reports a message.
        QTest::newRow("vipsort ratio 0") << QStringLiteral("零折客户") << 0.5 << 0.6 << QStringLiteral("客户类型不正确");
        QTest::newRow("no vipsort row") << QStringLiteral("未知类") << 0.5 << 0.6 << QStringLiteral("客户类型不正确");
        QTest::newRow("empty class") << QString() << 0.5 << 0.6 << QStringLiteral("客户类型不正确");
    }
    void classPrice()
    {
        QFETCH(QString, cls);
        QFETCH(double, price);
        QFETCH(double, other);
        QFETCH(QString, message);
        PriceList list = listWith(item(Proc, Item, QStringLiteral("按固定价格")));
        // Only these two classes get a ratio, so 未知类 and the empty class find none.
        list.setRatio(QStringLiteral("金牌客户"), 80);
        list.setRatio(QStringLiteral("零折客户"), 0);
        const ClassPrice cp = GetClassPrice(list.rows().first(), cls, list);
        QCOMPARE(cp.price, price);
        QCOMPARE(cp.messages.join(u'|'), message);
        QCOMPARE(GetOtherClassPrice(list.rows().first(), cls), other);
        QCOMPARE(ComparisonClass(cls), cls == QStringLiteral("普通间接客户") ? QStringLiteral("VIP间接客户")
                                                                            : QStringLiteral("普通间接客户"));
        // The ratio message reaches the caller of the row pricing too.
        ProcessRow row = rowFor();
        const PricingResult r = CalcProcessMoney(row, sheetPart(), line(1000, cls), list, CostingOptions());
        QCOMPARE(r.messages.join(u'|'), message);
        QCOMPARE(row.price, price);
        // The mode 按固定价格 has quantity 1, so the comparison money equals the comparison unit price.
        QCOMPARE(row.compareMoney, other);
    }

    // Every mode of the table with the sheet part (or the booklet), customer 普通直接客户:
    // o = 0.5, comparison m = 0.6; M = 3.
    void modes_data()
    {
        // Where a mode needs a booklet and gets a sheet part, the quantity is 0 and the text
        // shrinks to the bare price factor "*0.5".
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("booklet");
        QTest::addColumn<double>("runPerPlate");
        QTest::addColumn<double>("qty");
        QTest::addColumn<QString>("text");
        // The perPlate parameter comes last with a default because a single row sets it, yet its
        // column is the third. The values must be streamed in the order of the columns, not of the
        // parameters.
        auto row = [](const char *name, const char *mode, bool booklet, double q, const char *text, double perPlate = 0) {
            QTest::newRow(name) << QString::fromUtf8(mode) << booklet << perPlate << q << QString::fromUtf8(text);
        };
        row("1 fixed", "按固定价格", false, 1, "[按固定价格]*0.5");
        // 250 sheets × 2 sets / 1000 = 0.5 thousand, times 4 colours plus 1 spot colour counted
        // twice: 0.5 × 6 = 3.
        row("2 colour ream", "按色令", false, 3, "[按色令(3)]*0.5");
        row("3 plates", "按印版", false, 2, "[按印版(2)]*0.5");
        row("6 colours", "按色数", false, 5, "[按色数4]*0.5");
        row("7 colours x sets", "按色数*付数", false, 10, "[按色数5*付数2]*0.5");
        // At 100 sheets per plate, 250 sheets make 3 started runs, which turns the 2 sets into 6:
        // 5 × 6 = 30.
        row("7 per-plate run", "按色数*付数", false, 30, "[按色数5*付数6]*0.5", 100);
        row("8 pages x colours", "按P数*色数", true, 64, "[按P数16*色数4]*0.5");
        row("8 not a booklet", "按P数*色数", false, 0, "*0.5");
        // 0.06 × 16 × 1000 = 960; the mode with half the pages counts 8 instead of 16 and so gives
        // 480.
        row("9 page area", "按P面积*P数*产品数", true, 960, "[按P面积0.06*按P数16*产品数1000]*0.5");
        row("9 not a booklet", "按P面积*P数*产品数", false, 0, "*0.5");
        row("10 half pages", "按P面积*P/2数*产品数", true, 480, "[按P面积0.06*按P/2数8*产品数1000]*0.5");
        row("11 pages x copies", "按P数*产品数", true, 16000, "[按P数16*产品数1000]*0.5");
        row("12 area x sheets", "按印张面积*印张数", false, 50, "[按印张面积0.2*印张数250]*0.5");
        row("13 area x 2 x sheets", "按印张面积*2*印张数", false, 100, "[按印张面积0.2*2*印张数250]*0.5");
        row("14 with manual", "按印张面积*印张数*指定数量", false, 150, "[按印张面积0.2*印张数250*指定数量3]*0.5");
        // The manual quantity is a plain factor: 0.2 × 250 × 3 = 150.
        row("15 x2 with manual", "按印张面积*2*印张数*指定数量", false, 300, "[按印张面积0.2*2*印张数250*指定数量3]*0.5");
        row("16 pages", "按P数", true, 16, "[按P数16]*0.5");
        row("16 not a booklet", "按P数", false, 0, "*0.5");
        row("17 colours x area", "按色数*印张面积", false, 1, "[按色数5*印张面积0.2]*0.5");
        row("18 colours x area x2", "按色数*印张面积*2", false, 2, "[按色数5*印张面积0.2*2]*0.5");
        row("19 manual quantity", "按指定数量", false, 3, "[按指定数量3]*0.5");
        row("20 manual area", "按指定面积", false, 3, "[按指定面积3]*0.5");
        row("21 sheets", "按印张数量", false, 250, "[按印张数量250]*0.5");
        row("23 sheets x colours", "按印张数量*色数", false, 1120, "[按印张数量250*色数5]*0.5");
        row("24 area x count", "按指定面积*指定数量", false, 3, "[按指定面积*指定数量3]*0.5");
        row("25 sheet area", "按印张面积", false, 0.2, "[按印张面积0.2]*0.5");
        row("26 sheet area x2", "按印张面积*2", false, 0.4, "[按印张面积0.4]*0.5");
        row("27 copies", "按产品数量", false, 1000, "[按产品数量1000]*0.5");
        row("29 manual x sheets", "按指定数量*印张数", false, 750, "[按指定数量3*印张数250]*0.5");
        row("30 manual x copies", "按指定数量*产品数", false, 3000, "[按指定数量3*产品数1000]*0.5");
        row("31 area x copies", "按指定面积*产品数", false, 3000, "[按指定面积3*产品数1000]*0.5");
        row("32 area x sheets", "按指定面积*印张数", false, 750, "[按指定面积3*印张数250]*0.5");
        // An unknown mode is not an error: the row still counts as priced, with quantity 0.
        row("any other text", "按吨", false, 0, "*0.5");
    }
    void modes()
    {
        QFETCH(QString, mode);
        QFETCH(bool, booklet);
        QFETCH(double, runPerPlate);
        QFETCH(double, qty);
        QFETCH(QString, text);
        PriceItem it = item(Proc, Item, mode);
        // With 0 the run is not split over several plates: the row "7 colours x sets" keeps its 2
        // sets.
        it.runPerPlate = runPerPlate;
        const PriceList list = listWith(it);
        ProcessRow row = rowFor(3);
        const PricingResult r = CalcProcessMoney(row, booklet ? bookletPart() : sheetPart(), line(), list, CostingOptions());
        QCOMPARE(int(r.status), int(PricingResult::Status::Priced));
        // QCOMPARE compares doubles with a relative tolerance, so an expected 0 matches only an
        // exact 0.
        QCOMPARE(row.qty, qty);
        QCOMPARE(row.text, text);
        QCOMPARE(row.price, 0.5);
        // The expected money gets the same 15-digit rounding, which drops binary noise from
        // products such as 0.2 × 0.5.
        QCOMPARE(row.money, Sig15(qty * 0.5));
        QCOMPARE(row.comparePrice, 0.6);
        QCOMPARE(row.compareMoney, Sig15(qty * 0.6));
        QCOMPARE(row.unit, QStringLiteral("张"));
    }

    void colourReams_data()
    {
        QTest::addColumn<double>("sheets");
        QTest::addColumn<bool>("wholeThousands");
        QTest::addColumn<double>("qty");
        // Work-and-turn counts each sheet twice with a single set: 2 × 2500 / 1000 × 4 colours =
        // 20.
        QTest::newRow("2500 work-and-turn") << 2500.0 << false << 20.0;
        QTest::newRow("2400 fractional") << 2400.0 << false << 19.2;
        // The 4.8 thousands are raised to 5 before the colours come in: 5 × 4 = 20.
        QTest::newRow("2400 whole thousands") << 2400.0 << true << 20.0;
        // 2 × 1500.0000001 / 1000 is 3.0000000002. Without rounding the noise away first, the
        // ceiling would be 4 and the quantity 16 instead of 12.
        QTest::newRow("float noise not a new thousand") << 1500.0000001 << true << 12.0;
    }
    void colourReams()
    {
        QFETCH(double, sheets);
        QFETCH(bool, wholeThousands);
        QFETCH(double, qty);
        PartFigures f = sheetPart();
        f.S = sheets;
        f.workAndTurn = true;
        f.Z = 1;
        f.C = 4;
        f.K = 0;
        CostingOptions o;
        o.wholeThousands = wholeThousands;
        ProcessRow row = rowFor();
        CalcProcessMoney(row, f, line(), listWith(item(Proc, Item, QStringLiteral("按色令"))), o);
        QCOMPARE(row.qty, qty);
    }

    void flooredColours_data()
    {
        QTest::addColumn<double>("c");
        QTest::addColumn<double>("floored");
        // The floor leaves 0 alone, lifts 1 to 2 and both 2 and 3 to 4; 4 and 5 stay as they are.
        QTest::newRow("0") << 0.0 << 0.0;
        QTest::newRow("1") << 1.0 << 2.0;
        QTest::newRow("2") << 2.0 << 4.0;
        QTest::newRow("3") << 3.0 << 4.0;
        QTest::newRow("4") << 4.0 << 4.0;
        QTest::newRow("5") << 5.0 << 5.0;
    }
    void flooredColours()
    {
        QFETCH(double, c);
        QFETCH(double, floored);
        CostingOptions o;
        o.colourFloor = true;
        QCOMPARE(FlooredColours(c, o), floored);
        // The floor is off by default, and then the colour count passes through unchanged.
        QCOMPARE(FlooredColours(c, CostingOptions()), c);
        PartFigures f = sheetPart();
        f.C = c;
        f.K = 1;
        QCOMPARE(Derive(f, o).G, floored + 2); // spot colours count twice in every case
    }

    void bookletRun_data()
    {
        QTest::addColumn<double>("pages");
        QTest::addColumn<double>("run");
        // Half a sheet's worth of pages needs half the run: 1000 copies × 8 / 16 = 500.
        QTest::newRow("8 pages, 16 up") << 8.0 << 500.0;
        QTest::newRow("16 pages") << 16.0 << 1000.0;
        // Pages beyond the 16 on a sheet do not raise the run, which stays at the 1000 copies.
        QTest::newRow("32 pages") << 32.0 << 1000.0;
    }
    void bookletRun()
    {
        QFETCH(double, pages);
        QFETCH(double, run);
        PartFigures f = bookletPart();
        f.U = 16;
        f.P = pages;
        QCOMPARE(Derive(f, CostingOptions()).Rb, run);
    }

    // Start price 200, o 0.5, m 0.6, G = 4 + 2 x 1 = 6, Z = 2.
    void startPrice_data()
    {
        QTest::addColumn<bool>("booklet");
        QTest::addColumn<double>("run");
        QTest::addColumn<bool>("wholeThousands");
        QTest::addColumn<double>("money");
        QTest::addColumn<double>("compareMoney");
        QTest::addColumn<QString>("text");
        // Two thousands above 3000 cost 2 × 6 × 0.5 = 6 on top of 200, so 2 sets come to 412. On
        // the comparison side 2 × 6 × 0.6 = 7.2 gives 414.4.
        QTest::newRow("5000 sheets") << false << 5000.0 << false << 412.0 << 414.4
                                     << QStringLiteral("[按付数2*(起印价200+递增价6)]");
        QTest::newRow("2000 sheets") << false << 2000.0 << false << 400.0 << 400.0 << QStringLiteral("[按付数2*起印价]*200");
        // A run of exactly 3000 already takes the text form with the increase, here 0; the money
        // is the same as for a shorter run.
        QTest::newRow("exactly 3000") << false << 3000.0 << false << 400.0 << 400.0
                                      << QStringLiteral("[按付数2*(起印价200+递增价0)]");
        // Whole thousands raise 2500 to 3000, which shows only in the text, now with an increase
        // of 0.
        QTest::newRow("2500 sheets whole") << false << 2500.0 << true << 400.0 << 400.0
                                           << QStringLiteral("[按付数2*(起印价200+递增价0)]");
        // A booklet with the same figure and option keeps the plain text form, so it has not
        // reached 3000.
        QTest::newRow("2500 booklet whole") << true << 2500.0 << true << 400.0 << 400.0
                                            << QStringLiteral("[按付数2*起印价]*200");
        // 3500 becomes 4000: one thousand × 6 × 0.5 = 3, so 2 × 203 = 406, and 2 × 203.6 = 407.2
        // for the comparison.
        QTest::newRow("3500 sheets whole") << false << 3500.0 << true << 406.0 << 407.2
                                           << QStringLiteral("[按付数2*(起印价200+递增价3)]");
    }
    void startPrice()
    {
        QFETCH(bool, booklet);
        QFETCH(double, run);
        QFETCH(bool, wholeThousands);
        QFETCH(double, money);
        QFETCH(double, compareMoney);
        QFETCH(QString, text);
        PriceItem it = item(Proc, Item, QStringLiteral("按起印价+千印*(色数+专色*2)"));
        it.minimum = 200;
        PartFigures f = booklet ? bookletPart() : sheetPart();
        f.K = 1;
        // A booklet's run comes from its copies and a sheet part's from its sheets, so the figure
        // has to go into a different field.
        if (booklet)
            f.N = run;
        else
            f.S = run;
        CostingOptions o;
        o.wholeThousands = wholeThousands;
        ProcessRow row = rowFor();
        CalcProcessMoney(row, f, line(), listWith(it), o);
        QCOMPARE(row.text, text);
        // The quantity is the number of sets, so the unit price below is the cost of one set,
        // increase included.
        QCOMPARE(row.qty, 2.0);
        QCOMPARE(row.money, money);
        QCOMPARE(row.price, money / 2);
        QCOMPARE(row.compareMoney, compareMoney);
        QCOMPARE(row.comparePrice, compareMoney / 2);
    }

    // Bands: a fixed 300 for 3000, then 50 per started 1000 (or a further fixed 70).
    void graded_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<double>("sheets");
        QTest::addColumn<double>("copies");
        QTest::addColumn<bool>("secondFixed");
        QTest::addColumn<double>("qty");
        QTest::addColumn<double>("money");
        QTest::addColumn<QString>("text");
        const QString sheetsMode = QStringLiteral("按印张数量(分级)");
        // 300 covers the first 3000, then 2000 / 1000 × 50 = 100 is added.
        QTest::newRow("sheets 5000") << sheetsMode << 5000.0 << 1000.0 << false << 5000.0 << 400.0
                                     << QStringLiteral("[起价]*300 + [递增100)] + ");
        // Reaching 3000 exactly already enters the second band. A step band adds 0 there, but a
        // fixed one adds its full 70, as the next row shows.
        QTest::newRow("sheets 3000, step band") << sheetsMode << 3000.0 << 1000.0 << false << 3000.0 << 300.0
                                                << QStringLiteral("[起价]*300 + [递增0)] + ");
        QTest::newRow("sheets 3000, fixed band") << sheetsMode << 3000.0 << 1000.0 << true << 3000.0 << 370.0
                                                 << QStringLiteral("[起价]*300 + [起价]*70 + ");
        // Only the count used for the bands is rounded up; the quantity keeps its 4000.5. The 1001
        // above the first band start two steps, 2 × 50 = 100.
        QTest::newRow("sheets 4000.5 counts 4001") << sheetsMode << 4000.5 << 1000.0 << false << 4000.5 << 400.0
                                                   << QStringLiteral("[起价]*300 + [递增100)] + ");
        // 1000 copies end inside the first band, so the second adds neither money nor text.
        QTest::newRow("copies 1000") << QStringLiteral("按产品数量(分级)") << 250.0 << 1000.0 << false << 1000.0 << 300.0
                                     << QStringLiteral("[起价]*300 + ");
        // The bands give the cost of one set: 2 × (300 + 100) = 800.
        QTest::newRow("plate sets 5000") << QStringLiteral("按起印价+千印*(色数+专色*2)(分级)") << 5000.0 << 1000.0 << false
                                         << 2.0 << 800.0 << QStringLiteral("[按付数2*起印价]*300 + [按付数2*100)] + ");
    }
    void graded()
    {
        QFETCH(QString, mode);
        QFETCH(double, sheets);
        QFETCH(double, copies);
        QFETCH(bool, secondFixed);
        QFETCH(double, qty);
        QFETCH(double, money);
        QFETCH(QString, text);
        PriceList list = listWith(item(Proc, Item, mode));
        // In the step variant the last band ends at 1e9, far above the counts used here, so none
        // of them runs past it.
        list.setBands(Item, secondFixed ? bands({fixedBand(1, 300, 3000), fixedBand(2, 70, 1000)})
                                        : bands({fixedBand(1, 300, 3000), stepBand(2, 1000, 50, 1e9)}));
        PartFigures f = sheetPart();
        f.S = sheets;
        f.N = copies;
        ProcessRow row = rowFor();
        CalcProcessMoney(row, f, line(), list, CostingOptions());
        QCOMPARE(row.text, text);
        QCOMPARE(row.qty, qty);
        QCOMPARE(row.money, money);
        QCOMPARE(row.compareMoney, money); // the bands do not depend on the class
        // The unit price is worked back from the money, for the plate sets 800 / 2 = 400.
        QCOMPARE(row.price, Sig15(money / qty));
    }

    // Copies 10,000 at 0.015 (own amount 150), comparison 0.03 (300); an optional sub-process of
    // 7 (comparison 9).
    void limits_data()
    {
        QTest::addColumn<int>("limit"); // 0 floor, 1 ceiling, 2 minimum
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("withSub");
        QTest::addColumn<double>("qty");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("money");
        QTest::addColumn<double>("comparePrice");
        QTest::addColumn<double>("compareMoney");
        QTest::addColumn<QString>("text");
        // 0.015 is below the floor, so the money becomes 10000 × 0.02 = 200; the comparison price
        // of 0.03 is above it and stays.
        QTest::newRow("floor applies") << 0 << 0.02 << false << 10000.0 << 0.02 << 200.0 << 0.03 << 300.0
                                       << QStringLiteral("[按小于设定单价 数量10000*单价0.02]");
        // Extras are added after the limit, 200 + 7 and 300 + 9, and leave the unit price at 0.02.
        QTest::newRow("floor with extras") << 0 << 0.02 << true << 10000.0 << 0.02 << 207.0 << 0.03 << 309.0
                                           << QStringLiteral("[按小于设定单价 数量10000*单价0.02附加费用7]");
        QTest::newRow("floor both sides") << 0 << 0.04 << true << 10000.0 << 0.04 << 407.0 << 0.04 << 409.0
                                          << QStringLiteral("[按小于设定单价 数量10000*单价0.04附加费用7]");
        // A price equal to the floor is not replaced, and the text keeps its ordinary form.
        QTest::newRow("floor equal: no change") << 0 << 0.015 << false << 10000.0 << 0.015 << 150.0 << 0.03 << 300.0
                                                << QStringLiteral("[按产品数量10000]*0.015");
        QTest::newRow("ceiling applies") << 1 << 0.01 << false << 10000.0 << 0.01 << 100.0 << 0.01 << 100.0
                                         << QStringLiteral("[按大于设定单价 数量10000*单价0.01]");
        // Each side is limited by itself: the customer's 0.015 is under the ceiling, while the
        // comparison's 0.03 is cut to 0.02, giving 200 + 9 = 209. The text describes the
        // customer's side alone and so mentions no limit.
        QTest::newRow("ceiling with extras") << 1 << 0.02 << true << 10000.0 << 0.015 << 157.0 << 0.02 << 209.0
                                             << QStringLiteral("[按产品数量10000]*0.015+[加急7]");
        QTest::newRow("ceiling customer side") << 1 << 0.01 << true << 10000.0 << 0.01 << 107.0 << 0.01 << 109.0
                                               << QStringLiteral("[按大于设定单价 数量10000*单价0.01 附加费用:7]");
        // The minimum applies to the amount, not to the unit price: 150 becomes 180, and the price
        // is worked back as 180 / 10000 = 0.018.
        QTest::newRow("minimum applies") << 2 << 180.0 << false << 10000.0 << 0.018 << 180.0 << 0.03 << 300.0
                                         << QStringLiteral("[按小于设定价格,价格180]");
        // Unlike a floor, a minimum yields a unit price that includes the extras: 407 / 10000 =
        // 0.0407.
        QTest::newRow("minimum with extras") << 2 << 400.0 << true << 10000.0 << 0.0407 << 407.0 << 0.0409 << 409.0
                                             << QStringLiteral("[按小于设定价格,价格400+附加费用:7]");
    }
    void limits()
    {
        QFETCH(int, limit);
        QFETCH(double, value);
        QFETCH(bool, withSub);
        QFETCH(double, qty);
        QFETCH(double, price);
        QFETCH(double, money);
        QFETCH(double, comparePrice);
        QFETCH(double, compareMoney);
        QFETCH(QString, text);
        // The comparison price is 0.03 and the customer's own 0.015. The conditional expressions
        // below yield the fields themselves, so each assignment writes into this item.
        PriceItem it = item(Proc, Item, QStringLiteral("按产品数量"), 0.03, 0.015, 0.01);
        (limit == 0 ? it.floorOn : limit == 1 ? it.ceilingOn : it.minimumOn) = true;
        (limit == 0 ? it.floor : limit == 1 ? it.ceiling : it.minimum) = value;
        QVector<PriceItem> more;
        if (withSub)
            more << sub(Item, QStringLiteral("印后"), QStringLiteral("加急"), QStringLiteral("按固定价格"), 9, 7);
        PartFigures f = sheetPart();
        f.N = 10000;
        ProcessRow row = rowFor();
        const PricingResult r = CalcProcessMoney(row, f, line(10000), listWith(it, more), CostingOptions());
        QCOMPARE(int(r.status), int(PricingResult::Status::Priced));
        QCOMPARE(row.qty, qty);
        QCOMPARE(row.price, price);
        QCOMPARE(row.money, money);
        QCOMPARE(row.comparePrice, comparePrice);
        QCOMPARE(row.compareMoney, compareMoney);
        QCOMPARE(row.text, text);
    }

    void subProcessAbort()
    {
        // The parent needs no manual figure, only its sub-process does; the abort still stops the
        // whole row, the parent's share included.
        const PriceItem parent = item(Proc, Item, QStringLiteral("按印张数量"));
        const PriceItem extra = sub(Item, QStringLiteral("印后"), QStringLiteral("烫金版"), QStringLiteral("按指定数量"), 5, 4);
        ProcessRow row = rowFor(0);
        row.text = QStringLiteral("kept");
        PricingResult r = CalcProcessMoney(row, sheetPart(), line(), listWith(parent, {extra}), CostingOptions());
        QCOMPARE(int(r.status), int(PricingResult::Status::Aborted));
        QCOMPARE(r.messages, QStringList{QStringLiteral("四色机 中的 烫金版费用要按指定数量计算,请输入")});
        QCOMPARE(row.text, QStringLiteral("kept")); // nothing written
        // With the manual input entered the post goes through.
        row.manual = 2;
        r = CalcProcessMoney(row, sheetPart(), line(), listWith(parent, {extra}), CostingOptions());
        QCOMPARE(int(r.status), int(PricingResult::Status::Priced));
        // The parent gives 250 × 0.5 and the sub-process 2 × 4; the comparison side takes 250 ×
        // 0.6 and 2 × 5.
        QCOMPARE(row.money, 125.0 + 8.0);
        QCOMPARE(row.compareMoney, 150.0 + 10.0);
        QCOMPARE(row.text, QStringLiteral("[按印张数量250]*0.5+[烫金版8]"));
    }

    void itemNotFound()
    {
        ProcessRow row = rowFor();
        row.item = QStringLiteral("不存在");
        // Seeded so that the check below can tell that a row without a matching item keeps its old
        // money.
        row.money = 12;
        const PricingResult r = CalcProcessMoney(row, sheetPart(), line(), listWith(item(Proc, Item, QStringLiteral("按固定价格"))),
                                                 CostingOptions());
        QCOMPARE(int(r.status), int(PricingResult::Status::ItemNotFound));
        QCOMPARE(row.money, 12.0);
    }

    void duplicateItemsFirstWins()
    {
        // The duplicates differ in all three prices. 2 is the direct customer's price in the first
        // one, where the second would give 20.
        PriceItem first = item(Proc, Item, QStringLiteral("按固定价格"), 1, 2, 3);
        PriceItem second = item(Proc, Item, QStringLiteral("按固定价格"), 10, 20, 30);
        ProcessRow row = rowFor();
        CalcProcessMoney(row, sheetPart(), line(), listWith(first, {second}), CostingOptions());
        QCOMPARE(row.price, 2.0);
    }

    void zeroDivisors_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("zeroFigure"); // Z, S, N, Q, step
        QTest::addColumn<QString>("error");
        // The bare literals in the second column become QString through QTest's overload for const
        // char*, as the column type requires.
        QTest::newRow("plate sets") << QStringLiteral("按起印价+千印*(色数+专色*2)") << "Z" << QStringLiteral("付数为0,无法计算");
        QTest::newRow("sheets") << QStringLiteral("按印张数量(分级)") << "S" << QStringLiteral("印张数为0,无法计算");
        QTest::newRow("copies") << QStringLiteral("按产品数量(分级)") << "N" << QStringLiteral("产品数量为0,无法计算");
        QTest::newRow("line quantity") << QStringLiteral("按产品数量") << "Q" << QStringLiteral("报价数量为0,无法计算");
        QTest::newRow("band step") << QStringLiteral("按印张数量(分级)") << "step" << QStringLiteral("分级步长为0,无法计算");
    }
    void zeroDivisors()
    {
        QFETCH(QString, mode);
        QFETCH(QString, zeroFigure);
        QFETCH(QString, error);
        PriceItem it = item(Proc, Item, mode);
        it.floorOn = true;
        it.floor = 0.01;
        PriceList list = listWith(it);
        // Each row gets this band, but its step is 0 only in the step row, so the other rows fail
        // on their own zero figure alone.
        list.setBands(Item, bands({stepBand(1, zeroFigure == QStringLiteral("step") ? 0 : 1000, 50, 1e9)}));
        PartFigures f = sheetPart();
        // The quoted quantity belongs to the order line, not to the part, so it is kept apart from
        // the figures above.
        double Q = 1000;
        if (zeroFigure == QStringLiteral("Z"))
            f.Z = 0;
        else if (zeroFigure == QStringLiteral("S"))
            f.S = 0;
        else if (zeroFigure == QStringLiteral("N"))
            f.N = 0;
        else if (zeroFigure == QStringLiteral("Q"))
            Q = 0;
        ProcessRow row = rowFor();
        // Seeded so that a text written before the error was found would be noticed.
        row.text = QStringLiteral("kept");
        const PricingResult r = CalcProcessMoney(row, f, line(Q), list, CostingOptions());
        QCOMPARE(int(r.status), int(PricingResult::Status::Error));
        QCOMPARE(r.error, error);
        QCOMPARE(row.text, QStringLiteral("kept"));
    }

    // The arithmetic 15-digit rounding agrees with reading the 15-digit text back.
    void fifteenDigits_data()
    {
        QTest::addColumn<double>("x");
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2;
        QTest::newRow("2.675") << 2.675;
        // Cut to 15 significant digits, this is 945.3444.
        QTest::newRow("money noise") << 945.3444000000001;
        QTest::newRow("negative") << -1234.56789012345678;
        // Above 2^53 a double no longer holds every whole number, so the last digits are already
        // inexact before any rounding.
        QTest::newRow("large") << 98765432109876543.0;
        QTest::newRow("tiny") << 1.23456789012345678e-9;
        QTest::newRow("thirds") << 1.0 / 3.0;
    }
    void fifteenDigits()
    {
        QFETCH(double, x);
        // The text route is the reference: print 15 significant digits and read them back.
        QCOMPARE(Sig15(x), QString::number(x, 'g', 15).toDouble());
        QCOMPARE(Round6(x), RoundToDecimals(QString::number(x, 'g', 15).toDouble(), 6));
        // From here on the checks do not use x and simply run again with each row. 3.0000000002 is
        // rounded to 6 places before the ceiling, so it stays 3 instead of becoming 4.
        QCOMPARE(Ceil6(2 * 1500.0000001 / 1000), 3.0);
        // This half goes up, while RoundEven() takes halves to the even neighbour: 2.5 to 2 and
        // 3.5 to 4.
        QCOMPARE(RoundWhole(262.5), 263.0);
        QCOMPARE(RoundEven(2.5), 2.0);
        QCOMPARE(RoundEven(3.5), 4.0);
    }

    void numberTexts_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("text");
        QTest::newRow("float noise") << 0.1 + 0.2 << QStringLiteral("0.3");
        QTest::newRow("whole") << 1200.0 << QStringLiteral("1200");
        // Qt's default number format would write this as 1.23457e+11, and the small value below
        // with an exponent too; NumText() has to spell out all the digits.
        QTest::newRow("no exponent large") << 123456789012.0 << QStringLiteral("123456789012");
        QTest::newRow("no exponent small") << 0.00000125 << QStringLiteral("0.00000125");
        QTest::newRow("negative") << -2.5 << QStringLiteral("-2.5");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0");
    }
    void numberTexts()
    {
        QFETCH(double, x);
        QFETCH(QString, text);
        QCOMPARE(NumText(x), text);
    }

    // A literal's text stays readable while many other literals are converted after it (the
    // cache grows and moves its entries; the pricing texts join several literals in one line).
    void literalTextsOutliveGrowth()
    {
        static const char first[] = " + ";
        // Held as a reference, so the check after the loop reads the returned string itself; a
        // copy would stay right whatever happened to the cache.
        const QString &kept = LiteralText(first);
        // Sized once before the loop, so no buffer moves and each text keeps an address of its
        // own. A 64-bit size_t has at most 20 digits, which makes 22 bytes with the "t" and the
        // closing zero.
        std::vector<std::array<char, 24>> others(3000); // room for any size_t
        for (size_t i = 0; i < others.size(); ++i) {
            std::snprintf(others[i].data(), others[i].size(), "t%zu", i);
            QCOMPARE(LiteralText(others[i].data()), QString::fromLatin1(others[i].data()));
        }
        QCOMPARE(kept, QStringLiteral(" + "));
        // Looks up texts that are already known, one of them twice, while the other results are
        // still in use in the same expression.
        QCOMPARE(LiteralText(first) + LiteralText(others[1].data()) + LiteralText(first),
                 QStringLiteral(" + t1 + "));
    }
};

TAVREL_TEST(CostingEngineTest);
#include "CostingEngineTest.moc"
