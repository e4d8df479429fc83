/*
 * Checks the process costing rules: the unit and quantity proposed for a row, its money, the plate
 * layout and remark texts, and the lookup of price items. Apart from the last test these are plain
 * calculations on structs filled in by each test, without a database. The rule names and side
 * captions are the Chinese texts the code compares, so they are part of the contract and not just
 * labels. A CostProposal says separately whether unit and quantity were set, which lets an unknown
 * rule leave a row as it was.
 */
#include "core/costing/ProcessCost.h"
#include "platform/data/Connection.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using namespace costing;
using testsupport::ScratchDb;

namespace {
const QString TwoSided = QStringLiteral("正反版");
const QString OneSided = QStringLiteral("单面");

// Gives the figures the rule tests share; flags and texts not set here keep their defaults until a
// test fills them in.
ProcessPartFigures part(double sheets, double spoilage, const QString &sides = TwoSided)
{
    ProcessPartFigures f;
    f.sheets = sheets;
    f.spoilage = spoilage;
    f.sidesCaption = sides;
    return f;
}
} // namespace

class ProcessCostTest : public QObject
{
    Q_OBJECT
private slots:
    void printingRule_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<double>("sheets");
        // Values for double columns are written as 0.0 and not 0, because Qt Test checks the
        // streamed type against the column.
        QTest::addColumn<double>("spoilage");
        QTest::addColumn<bool>("spoilageCounts");
        QTest::addColumn<QString>("sides");
        QTest::addColumn<bool>("booklet");
        QTest::addColumn<QString>("sheetwiseSets");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("quantity");
        const QString k3 = QStringLiteral("按千印(<3000)");
        const QString k = QStringLiteral("按千印");
        const QString times = QStringLiteral("按印次");
        const QString share = QStringLiteral("按每付(5000)分摊");
        // Spoilage is left out of the comparison with 3000: 2999 + 500 would pass it and give 3.5.
        // Below the limit the quantity is 3.
        QTest::newRow("below 3000 compares sheets alone")
            << k3 << 2999.0 << 500.0 << true << TwoSided << false << "" << "千印" << "3";
        // Once the limit is reached spoilage is added: (3000 + 500) / 1000 = 3.5.
        QTest::newRow("3000 and more: thousands with spoilage")
            << k3 << 3000.0 << 500.0 << true << TwoSided << false << "" << "千印" << "3.5";
        // Thousands keep one decimal: 12.345 becomes 12.3, and 12.36 in the next row 12.4.
        QTest::newRow("thousands round down") << k << 12345.0 << 0.0 << false << TwoSided << false << "" << "千印" << "12.3";
        QTest::newRow("thousands round up") << k << 12360.0 << 0.0 << false << TwoSided << false << "" << "千印" << "12.4";
        // With the option off the 500 spoilage sheets are ignored; counting them would give 12.5.
        QTest::newRow("thousands without spoilage option")
            << k << 12000.0 << 500.0 << false << TwoSided << false << "" << "千印" << "12";
        QTest::newRow("impressions one-sided") << times << 1000.0 << 0.0 << false << OneSided << false << "" << "印次" << "1000";
        QTest::newRow("impressions two-sided") << times << 1000.0 << 0.0 << false << TwoSided << false << "" << "印次" << "2000";
        // A booklet is counted as printed on both sides even when the caption says one-sided,
        // hence 2 x 1000.
        QTest::newRow("impressions booklet") << times << 1000.0 << 0.0 << false << OneSided << true << "" << "印次" << "2000";
        QTest::newRow("sheets with spoilage") << QStringLiteral("按印张数") << 1000.0 << 50.0 << true << TwoSided << false << ""
                                              << "张" << "1050";
        // In the share rows the quantity equals the sheets divided by 5000, rounded up: 9000 gives
        // 2, and a single sheet over 10000 gives 3.
        QTest::newRow("share within the sets") << share << 9000.0 << 0.0 << false << TwoSided << false << "1" << "付" << "2";
        QTest::newRow("share one sheet over") << share << 10001.0 << 0.0 << false << TwoSided << false << "1" << "付" << "3";
        // This rule adds spoilage although the option is off: 9000 + 1001 = 10001, which needs 3.
        // Without it the answer would be 2.
        QTest::newRow("share counts spoilage always")
            << share << 9000.0 << 1001.0 << false << TwoSided << false << "1" << "付" << "3";
        QTest::newRow("share one-sided sets once") << share << 12001.0 << 0.0 << false << OneSided << false << "2" << "付" << "3";
        // Blank sets are accepted and do not stop the calculation: 20001 / 5000 rounds up to 5.
        QTest::newRow("share empty sets") << share << 20001.0 << 0.0 << false << OneSided << false << "" << "付" << "5";
    }
    void printingRule()
    {
        QFETCH(QString, rule);
        QFETCH(double, sheets);
        QFETCH(double, spoilage);
        QFETCH(bool, spoilageCounts);
        QFETCH(QString, sides);
        QFETCH(bool, booklet);
        QFETCH(QString, sheetwiseSets);
        QFETCH(QString, unit);
        QFETCH(QString, quantity);
        ProcessPartFigures f = part(sheets, spoilage, sides);
        f.spoilageCounts = spoilageCounts;
        f.booklet = booklet;
        f.sheetwiseSets = sheetwiseSets;
        const CostProposal p = ApplyPrintingCostRule(rule, f);
        QVERIFY(p.unitSet && p.quantitySet);
        QCOMPARE(p.unit, unit);
        QCOMPARE(p.quantity, quantity);
    }
    // The length rule exists for post-press work but not for printing, so here both flags stay off
    // and a caller has nothing to write.
    void unknownPrintingRuleChangesNothing()
    {
        const CostProposal p = ApplyPrintingCostRule(QStringLiteral("按长度"), part(1000, 0));
        QVERIFY(!p.unitSet);
        QVERIFY(!p.quantitySet);
    }

    void postPressRule_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<bool>("opening");
        QTest::addColumn<bool>("unitSet");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("quantity");
        QTest::newRow("products") << QStringLiteral("按产品数") << true << true << "个" << "5000";
        // The cut length times the number of cut sheets, 61.73 x 20 = 1234.6, in the unit of the
        // cut and not the product.
        QTest::newRow("length") << QStringLiteral("按长度") << true << true << "cm" << "1234.6";
        // The 100 spoilage sheets of the test are not part of this figure.
        QTest::newRow("sheets") << QStringLiteral("按印张数") << false << true << "张" << "2000";
        // 2000 sheets are charged as 3 thousand, so the figure is a minimum and not a rounding of
        // 2.
        QTest::newRow("thousands below 3000") << QStringLiteral("按千印(<3000)") << false << true << "千印" << "3";
        // An unknown rule still sets the quantity, unlike in printing: to 0 while a row is being
        // opened, and to blank when the rule is picked. The unit is left alone in both cases.
        QTest::newRow("unknown rule when opening") << QStringLiteral("按面积") << true << false << "" << "0";
        QTest::newRow("unknown rule when picked") << QStringLiteral("按面积") << false << false << "" << "";
    }
    void postPressRule()
    {
        QFETCH(QString, rule);
        QFETCH(bool, opening);
        QFETCH(bool, unitSet);
        QFETCH(QString, unit);
        QFETCH(QString, quantity);
        ProcessPartFigures f = part(2000, 100);
        f.productUnit = QStringLiteral("个");
        f.productQuantity = 5000;
        f.cutLength = 61.73;
        f.cutSheets = 20;
        f.cutUnit = QStringLiteral("cm");
        const CostProposal p = ApplyPostPressCostRule(rule, f, opening);
        QCOMPARE(p.unitSet, unitSet);
        // The unit has a meaning only when its flag is on.
        if (unitSet)
            QCOMPARE(p.unit, unit);
        QVERIFY(p.quantitySet);
        QCOMPARE(p.quantity, quantity);
    }

    void rowCost_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<bool>("minimumOn");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("money");
        // 25 x 0.5 = 12.5 lies below the minimum of 50, so 50 is charged. The next row has the
        // same figures with the minimum off and keeps 12.5.
        QTest::newRow("minimum applies") << 25.0 << 0.5 << true << 50.0 << 50.0;
        QTest::newRow("minimum off") << 25.0 << 0.5 << false << 50.0 << 12.5;
        QTest::newRow("above the minimum") << 200.0 << 0.5 << true << 50.0 << 100.0;
        // The exact half tells the rounding modes apart: rounding half to even would give
        // 0.000012.
        QTest::newRow("six decimals, half away from zero") << 1.0 << 0.0000125 << false << 0.0 << 0.000013;
        QTest::newRow("no price") << 10.0 << 0.0 << false << 0.0 << 0.0;
    }
    void rowCost()
    {
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(bool, minimumOn);
        QFETCH(double, minimum);
        QFETCH(double, money);
        ProcessPriceItem it;
        it.minimumOn = minimumOn;
        it.minimum = minimum;
        QCOMPARE(WriteRowCost(quantity, price, it), money);
    }

    // The second argument is the mark the row already carries. The result is true if either that
    // mark or the item's outsourcing text is set, so a change of item cannot clear an earlier
    // mark.
    void outsourcing()
    {
        ProcessPriceItem it;
        QVERIFY(!MarkOutsourced(it, false));
        QVERIFY(MarkOutsourced(it, true)); // the row keeps its mark
        it.outsourcing = QStringLiteral("发外加工");
        QVERIFY(MarkOutsourced(it, false));
    }

    void prepressLayout_data()
    {
        QTest::addColumn<bool>("turn");
        QTest::addColumn<bool>("sheetwise");
        QTest::addColumn<bool>("spot");
        QTest::addColumn<QString>("sides");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("plates");
        QTest::newRow("nothing ticked") << false << false << false << TwoSided << "" << 0.0;
        // Turned work uses one set of plates for both sides, 1 x 4 = 4. Two-sided sheetwise work
        // needs a set for each side, 2 x 4 x 2 = 16, which makes 20 in all.
        QTest::newRow("turn and sheetwise") << true << true << false << TwoSided << "1付自翻版(4色)左右翻+2付正反版(4色)" << 20.0;
        QTest::newRow("sheetwise two-sided") << false << true << false << TwoSided << "2付正反版(4色)" << 16.0;
        // One-sided work drops the factor 2, giving 2 x 4 = 8 plates, and the caption goes into
        // the text.
        QTest::newRow("sheetwise one-sided") << false << true << false << OneSided << "2付单面(4色)" << 8.0;
        // The spot part adds one plate per set, 20 + 1 = 21. The text order is fixed: turn,
        // sheetwise, spot.
        QTest::newRow("all three") << true << true << true << TwoSided << "1付自翻版(4色)左右翻+2付正反版(4色)+1付专色:专银" << 21.0;
        QTest::newRow("spot alone") << false << false << true << TwoSided << "1付专色:专银" << 1.0;
    }
    void prepressLayout()
    {
        QFETCH(bool, turn);
        QFETCH(bool, sheetwise);
        QFETCH(bool, spot);
        QFETCH(QString, sides);
        QFETCH(QString, text);
        QFETCH(double, plates);
        // The boxes are filled in for every row, so a part whose tick is off must be skipped
        // because of the tick and not because it is empty.
        SheetWork w;
        w.turn = turn;
        w.turnMethod = QStringLiteral("左右翻");
        w.turnColours = QStringLiteral("4");
        w.turnSets = QStringLiteral("1");
        w.sheetwise = sheetwise;
        w.sidesCaption = sides;
        w.sheetwiseColours = QStringLiteral("4");
        w.sheetwiseSets = QStringLiteral("2");
        w.spot = spot;
        w.spotSets = QStringLiteral("1");
        w.spotName = QStringLiteral("专银");
        const PrepressLayout l = BuildPrepressLayout(w);
        QCOMPARE(l.text, text);
        QCOMPARE(l.plates, plates);
    }
    // Boxes left blank under a ticked part count as zero in both the text and the plates; the part
    // itself is still written.
    void emptyBoxesCountZero()
    {
        SheetWork w;
        w.sheetwise = true;
        w.sidesCaption = TwoSided;
        const PrepressLayout l = BuildPrepressLayout(w);
        QCOMPARE(l.text, QStringLiteral("0付正反版(0色)"));
        QCOMPARE(l.plates, 0.0);
    }

    void printingRemark_data()
    {
        QTest::addColumn<bool>("booklet");
        QTest::addColumn<QString>("sides");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("c");
        QTest::addColumn<QString>("remark");
        // A booklet joins its parts with "+*" when both sheetwise and turn sets are present. The
        // pairs without one of them use a plain "+".
        QTest::newRow("booklet a b c") << true << TwoSided << "2" << "1" << "1" << "2付正反版+*1付自翻版+*1付专版";
        QTest::newRow("booklet a b") << true << TwoSided << "2" << "1" << "0" << "2付正反版+*1付自翻版";
        // A booklet keeps the two-sided wording even with a one-sided caption. A blank count
        // leaves its part out just as "0" does.
        QTest::newRow("booklet a c") << true << OneSided << "2" << "" << "1" << "2付正反版+1付专版";
        QTest::newRow("booklet b c") << true << TwoSided << "0" << "1" << "1" << "1付自翻版+1付专版";
        QTest::newRow("booklet none") << true << TwoSided << "" << "" << "" << "";
        QTest::newRow("two-sided a b") << false << TwoSided << "2" << "1" << "0" << "2付正反版+1付自翻版";
        QTest::newRow("two-sided a b c") << false << TwoSided << "2" << "1" << "3" << "2付正反版+1付自翻版+3付专版";
        QTest::newRow("two-sided c") << false << TwoSided << "0" << "0" << "2" << "2付专版";
        QTest::newRow("one-sided a c") << false << OneSided << "2" << "0" << "1" << "2付单面+1付专版";
        QTest::newRow("one-sided a") << false << OneSided << "2" << "0" << "" << "2付单面";
        QTest::newRow("one-sided only c") << false << OneSided << "0" << "0" << "1" << "1付专版";
        // One-sided work has no turned part, so turn sets alone give an empty remark.
        QTest::newRow("one-sided only b") << false << OneSided << "0" << "1" << "0" << "";
    }
    void printingRemark()
    {
        QFETCH(bool, booklet);
        QFETCH(QString, sides);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, c);
        QFETCH(QString, remark);
        SheetWork w;
        w.booklet = booklet;
        w.sidesCaption = sides;
        // The columns a, b and c stand for sheetwise, turn and spot sets, in the order their parts
        // appear in the remark.
        w.sheetwiseSets = a;
        w.turnSets = b;
        w.spotSets = c;
        QCOMPARE(BuildPrintingRemark(w), remark);
    }

    void priceItemLookups_data() { testsupport::addEngineRows(); }
    void priceItemLookups()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        con.execute(QStringLiteral("delete from gxprice"));
        // The later checks find fstr5 again as costUnit, fdbl3 as costPrice and fstr4 as the
        // outsourcing text; fbitSc marks the item as active.
        auto add = [&con](const QString &process, const QString &item, int active, double price, const QString &fw) {
            con.execute(QStringLiteral("insert into gxprice (fstrGxName, fstrGxName2, fbitSc, fstr3, fstr5, fdbl3, fbit5, "
                                       "fdbl2, fstr4) values (:p, :i, :a, '按印张数', '张', :c, 1, 50, :fw)"),
                        {{QStringLiteral("p"), process},
                         {QStringLiteral("i"), item},
                         {QStringLiteral("a"), active},
                         {QStringLiteral("c"), price},
                         {QStringLiteral("fw"), fw}});
        };
        add(QStringLiteral("覆膜"), QStringLiteral("光膜"), 1, 0.2, QString());
        // Inactive, so the process above still has just one candidate.
        add(QStringLiteral("覆膜"), QStringLiteral("哑膜"), 0, 0.3, QString());
        // The same item name under a second process, with another price and an outsourcing text,
        // shows which row a lookup took.
        add(QStringLiteral("烫金"), QStringLiteral("光膜"), 1, 0.9, QStringLiteral("发外加工"));
        add(QStringLiteral("打孔"), QStringLiteral("圆孔"), 1, 0.1, QString());
        add(QStringLiteral("打孔"), QStringLiteral("方孔"), 1, 0.1, QString());

        // One active item is proposed; two are not; the inactive one does not count.
        const ProcessPriceItem lamination = ProposePriceItem(con, QStringLiteral("覆膜"));
        QVERIFY(lamination.found);
        QCOMPARE(lamination.item, QStringLiteral("光膜"));
        QCOMPARE(lamination.costUnit, QStringLiteral("张"));
        // With two active items the choice is left open instead of taking the first one.
        QVERIFY(!ProposePriceItem(con, QStringLiteral("打孔")).found);
        QVERIFY(!ProposePriceItem(con, QStringLiteral("上光")).found);

        // A name shared by two processes: the process's own row first.
        const ProcessPriceItem foil = LoadProcessPriceItem(con, QStringLiteral("烫金"), QStringLiteral("光膜"));
        QCOMPARE(foil.costPrice, 0.9);
        QVERIFY(MarkOutsourced(foil, false));
        QCOMPARE(LoadProcessPriceItem(con, QStringLiteral("覆膜"), QStringLiteral("光膜")).costPrice, 0.2);
        // Nothing under the process: the name alone, first in list order.
        QCOMPARE(LoadProcessPriceItem(con, QStringLiteral("上光"), QStringLiteral("光膜")).costPrice, 0.2);
        // A missing item is returned as an empty one with found off, not as an error. Its price is
        // 0 and no minimum applies, so the row costs nothing.
        const ProcessPriceItem missing = LoadProcessPriceItem(con, QStringLiteral("上光"), QStringLiteral("不存在"));
        QVERIFY(!missing.found);
        QCOMPARE(WriteRowCost(10, missing.costPrice, missing), 0.0);
        // A quote in the name is a value like any other.
        QVERIFY(!LoadProcessPriceItem(con, QStringLiteral("覆膜"), QStringLiteral("x' or '1'='1")).found);
    }
};

TAVREL_TEST(ProcessCostTest);
#include "ProcessCostTest.moc"
