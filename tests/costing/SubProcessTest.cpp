/*
 * Checks what SubProcessAmount charges for a sub-process attached to a printing item, and how
 * CalcProcessMoney adds that amount to the parent row. The amount is a quantity chosen by the
 * price mode times the customer's class price, after which floor, ceiling, minimum and sheet limit
 * may change it. Each test fills a small price list and takes the part figures from the shared
 * fixture, altering only the fields its case is about. These are the rules of the editor; the
 * repricing counts some of the same modes differently.
 */
#include "core/costing/CostingEngine.h"
#include "core/costing/CostingNumbers.h"
#include "tests/costing/CostingFixture.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using namespace costing;
using namespace costingtest;

namespace {
// Parent ties a sub-process to its main item in the price list, while SubProc and SubItem are the
// names it is looked up by.
const QString Parent = QStringLiteral("四色机");
const QString SubProc = QStringLiteral("印后");
const QString SubItem = QStringLiteral("加工");
} // namespace

class SubProcessTest : public QObject
{
    Q_OBJECT
private slots:
    // Sheet part (S 250, area 0.2, C 4 + K 1, Z 2, N 1000, "双面"), M = 3, class price 2.
    void modes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("booklet");
        QTest::addColumn<QString>("sides");
        QTest::addColumn<bool>("workAndTurn");
        QTest::addColumn<double>("runPerPlate");
        QTest::addColumn<double>("qty");
        // The defaults describe an ordinary double-sided sheet part without a plate run, so a row
        // names only what differs. The texts are UTF-8 literals and go through fromUtf8.
        auto row = [](const char *name, const char *mode, double q, bool booklet = false, const char *sides = "双面",
                      bool wt = false, double perPlate = 0) {
            QTest::newRow(name) << QString::fromUtf8(mode) << booklet << QString::fromUtf8(sides) << wt << perPlate << q;
        };
        row("fixed", "按固定价格", 1);
        row("plates", "按印版", 2);
        row("colours", "按色数", 5);
        row("colours x sets", "按色数*付数", 10);
        // 250 sheets at 100 per plate start 3 runs, so 5 colours x 2 sets x 3 = 30.
        row("colours x sets per run", "按色数*付数", 30, false, "双面", false, 100);
        // Work-and-turn doubles the sheets before the runs are rounded up: 500 / 100 = 5 runs,
        // giving 50. Doubling the rounded 3 runs would give 60.
        row("colours x sets per run, work-and-turn", "按色数*付数", 50, false, "双面", true, 100);
        row("colours x sets per run, booklet", "按色数*付数", 20, true, "双面", false, 500);
        row("pages x colours", "按P数*色数", 80, true);
        // Page modes are for booklets; a sheet part counts 0 and raises no message.
        row("pages x colours, not a booklet", "按P数*色数", 0);
        row("page area", "按P面积*P数*产品数", 960, true);
        row("half page area", "按P面积*P/2数*产品数", 480, true);
        row("pages x copies", "按P数*产品数", 16000, true);
        row("area x sheets", "按印张面积*印张数", 50);
        row("area x 2 x sheets", "按印张面积*2*印张数", 100);
        row("pages", "按P数", 16, true);
        // Both sides are counted: 5 x 0.2 x 2 = 2. The next row has one side and counts half of
        // that.
        row("colours x area, double-sided", "按色数*印张面积", 2);
        row("colours x area, one side", "按色数*印张面积", 1, false, "正面");
        row("manual quantity", "按指定数量", 3);
        row("manual area", "按指定面积", 3);
        row("sheets", "按印张数量", 250);
        row("sheets x colours (spot colours, no spoilage)", "按印张数量*色数", 1250);
        row("area x count", "按指定面积*指定数量", 3);
        row("sheet area", "按印张面积", 0.2);
        row("sheet area x2", "按印张面积*2", 0.4);
        row("copies", "按产品数量", 1000);
        row("manual x sheets", "按指定数量*印张数", 750);
        row("manual x copies", "按指定数量*产品数", 3000);
        row("area x copies", "按指定面积*产品数", 3000);
        row("area x sheets", "按指定面积*印张数", 750);
        // The repricing gives colours x area x 2 an amount, but here this mode counts 0, as do
        // colour reams and graded sheets.
        row("colour reams count 0", "按色令", 0);
        row("colours x area x2 counts 0", "按色数*印张面积*2", 0);
        row("graded counts 0", "按印张数量(分级)", 0);
        row("any other text", "按吨", 0);
    }
    void modes()
    {
        QFETCH(QString, mode);
        QFETCH(bool, booklet);
        QFETCH(QString, sides);
        QFETCH(bool, workAndTurn);
        QFETCH(double, runPerPlate);
        QFETCH(double, qty);
        // The two class prices differ (2.5 and 2), so an amount based on the wrong class would not
        // match qty x 2.
        PriceItem s = sub(Parent, SubProc, SubItem, mode, 2.5, 2);
        s.runPerPlate = runPerPlate;
        PriceList list;
        list.setItems({item(QStringLiteral("印刷"), Parent, QStringLiteral("按固定价格")), s});
        PartFigures f = booklet ? bookletPart() : sheetPart();
        if (booklet)
            f.K = 1; // keep C + K = 5 in every row
        f.sides = sides;
        f.workAndTurn = workAndTurn;
        QStringList messages;
        const double amount = SubProcessAmount(ClassDirect, SubProc, SubItem, 3, f, line(), list, CostingOptions(), &messages);
        // The expected value is rounded to 15 significant digits like the amount, so products such
        // as 0.2 x 2 do not differ in their last bits.
        QCOMPARE(amount, Sig15(qty * 2));
        QVERIFY(messages.isEmpty());
    }

    void sidesExample_data()
    {
        QTest::addColumn<QString>("sides");
        QTest::addColumn<double>("qty");
        QTest::newRow("one side") << QStringLiteral("正面") << 2.5;
        QTest::newRow("double-sided") << QStringLiteral("双面") << 5.0;
    }
    void sidesExample()
    {
        QFETCH(QString, sides);
        QFETCH(double, qty);
        PriceList list;
        // The list holds no parent item: a sub-process is priced from its own entry alone. With 5
        // colours on 0.5 square metres one side gives 2.5.
        list.setItems({sub(Parent, SubProc, SubItem, QStringLiteral("按色数*印张面积"), 1, 1)});
        PartFigures f = sheetPart();
        f.C = 4;
        f.K = 1;
        f.W = 50;
        f.L = 100; // 0.5 m2
        f.sides = sides;
        QCOMPARE(SubProcessAmount(ClassDirect, SubProc, SubItem, 0, f, line(), list, CostingOptions(), nullptr), qty);
    }

    // The limits in order: floor and ceiling on amount / Q (also for an amount of 0), minimum,
    // sheet limit on S against fdbl4.
    void limits_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("limit"); // 0 floor, 1 ceiling, 2 minimum, 3 sheet limit
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("sheets");
        QTest::addColumn<double>("amount");
        // A sheet part has no pages to count, so the amount starts at 0; the floor of 0.01 x 1000
        // copies still lifts it to 10.
        QTest::newRow("floor on a zero quantity") << QStringLiteral("按P数") << 0 << 0.01 << 250.0 << 10.0;
        QTest::newRow("floor below") << QStringLiteral("按印张数量") << 0 << 0.4 << 250.0 << 500.0; // 250 x 2 = 500 = 0.5/copy
        QTest::newRow("floor above") << QStringLiteral("按印张数量") << 0 << 0.6 << 250.0 << 600.0;
        QTest::newRow("ceiling") << QStringLiteral("按印张数量") << 1 << 0.3 << 250.0 << 300.0;
        QTest::newRow("minimum") << QStringLiteral("按印张数量") << 2 << 800.0 << 250.0 << 800.0;
        // The limit is inclusive: 5000 sheets still pay 5000 x 2 = 10,000, and one sheet more
        // makes the sub-process free.
        QTest::newRow("sheet limit equal pays") << QStringLiteral("按印张数量") << 3 << 5000.0 << 5000.0 << 10000.0;
        QTest::newRow("sheet limit above is free") << QStringLiteral("按印张数量") << 3 << 5000.0 << 5001.0 << 0.0;
    }
    void limits()
    {
        QFETCH(QString, mode);
        QFETCH(int, limit);
        QFETCH(double, value);
        QFETCH(double, sheets);
        QFETCH(double, amount);
        // One limit is switched on per case. The sheet limit is compared with S, which is why S is
        // taken from the data table below.
        PriceItem s = sub(Parent, SubProc, SubItem, mode, 2, 2);
        switch (limit) {
        case 0: s.floorOn = true; s.floor = value; break;
        case 1: s.ceilingOn = true; s.ceiling = value; break;
        case 2: s.minimumOn = true; s.minimum = value; break;
        default: s.sheetLimitOn = true; s.sheetLimit = value; break;
        }
        PriceList list;
        list.setItems({s});
        PartFigures f = sheetPart();
        f.S = sheets;
        QCOMPARE(SubProcessAmount(ClassDirect, SubProc, SubItem, 0, f, line(1000), list, CostingOptions(), nullptr), amount);
    }

    void missingSubProcessIsZero()
    {
        PriceList list;
        list.setItems({sub(Parent, SubProc, SubItem, QStringLiteral("按固定价格"), 1, 1)});
        // An unknown sub-process item costs nothing and does not throw, and a null message list is
        // accepted.
        QCOMPARE(SubProcessAmount(ClassDirect, SubProc, QStringLiteral("别的"), 0, sheetPart(), line(), list,
                                  CostingOptions(), nullptr),
                 0.0);
    }

    // The sub-process is found by its own process name, not the parent's; both classes are priced.
    void foundByOwnProcessAndBothClasses()
    {
        PriceList list;
        // The sub-process is filed under 烫金 while the row belongs to 印刷, so a search by the
        // parent's process name would not find it and the money would stay at 10.
        list.setItems({item(QStringLiteral("印刷"), Parent, QStringLiteral("按固定价格"), 10, 10, 10),
                       sub(Parent, QStringLiteral("烫金"), SubItem, QStringLiteral("按印版"), 3, 2, 1)});
        ProcessRow row;
        row.process = QStringLiteral("印刷");
        row.item = Parent;
        // CalcProcessMoney writes money, compareMoney and text into the row it is given; the
        // returned value carries the status.
        const PricingResult r = CalcProcessMoney(row, sheetPart(), line(1000, ClassIndirect), list, CostingOptions());
        QCOMPARE(int(r.status), int(PricingResult::Status::Priced));
        QCOMPARE(row.money, 10.0 + 2 * 3);        // 普通间接客户 price 3
        QCOMPARE(row.compareMoney, 10.0 + 2 * 1); // compared with VIP间接客户 price 1
        QCOMPARE(row.text, QStringLiteral("[按固定价格]*10+[加工6]"));
    }

    void ratioMessageAndZeroLineQuantity()
    {
        PriceItem s = sub(Parent, SubProc, SubItem, QStringLiteral("按固定价格"), 1, 4);
        PriceList list;
        list.setItems({s});
        QStringList messages;
        // An unknown customer class does not stop the calculation: the amount is still 4, and the
        // message tells the user that the class was wrong.
        QCOMPARE(SubProcessAmount(QStringLiteral("无此类"), SubProc, SubItem, 0, sheetPart(), line(), list, CostingOptions(),
                                  &messages),
                 4.0);
        QCOMPARE(messages, QStringList{WrongClassText});
        // Changing s does not reach the copy in the list, so the items are set again. The floor is
        // checked per copy, so with a line quantity of 0 there is no valid division and the call
        // throws.
        s.floorOn = true;
        list.setItems({s});
        QVERIFY_THROWS_EXCEPTION(CostingError, SubProcessAmount(ClassDirect, SubProc, SubItem, 0, sheetPart(), line(0),
                                                                list, CostingOptions(), nullptr));
    }
};

TAVREL_TEST(SubProcessTest);
#include "SubProcessTest.moc"
