/*
 * Takes a quotation line that was costed and stored for one quantity and checks what
 * RecalcQuotation charges for it at another quantity X. Small helpers build the stored parts and
 * rows, a short price list supplies the prices, and the returned total is compared with a figure
 * worked by hand. Press sheets scale by X / Q0, so one cover part costed for 5000 copies can serve
 * many cases. The last test prices a line with the editor's own functions first and feeds those
 * figures to the repricing, which holds the two calculations to the same result.
 */
#include "core/costing/CostingEngine.h"
#include "core/TextUtils.h"
#include "core/costing/CostingNumbers.h"
#include "core/costing/Imposition.h"
#include "core/costing/Repricing.h"
#include "tests/costing/CostingFixture.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using namespace costing;
using namespace costingtest;

namespace {
// A stored row finds its price item by this process and item pair, so the row helper and the price
// lists below have to use the same two names.
const QString Proc = QStringLiteral("印刷");
const QString Item = QStringLiteral("四色机");

// Costed for 5000: 2600 press sheets of 50 x 40 cm, 100 spoilage, 4 + 1 colours, 2 plate
// sets, 8 pages, 4 up, area 0.05; no cuts, so no material.
StoredPart cover()
{
    StoredPart p;
    p.name = QStringLiteral("封面");
    p.S = 2600;
    p.spoilage = 100;
    p.C = 4;
    p.K = 1;
    p.Z = 2;
    p.P = 8;
    p.U = 4;
    // W x L in centimetres gives the sheet area of 0.2 used by the 印张面积 modes. A is the page area
    // of the P面积 modes instead: 0.05 x 8 pages x 10,000 copies x price 0.5 = 2000.
    p.W = 50;
    p.L = 40;
    p.A = 0.05;
    return p;
}

// The default part name carries a side after the dash, so a plain row also depends on the part
// being matched by the text before it. The manual figure 3 is the factor in the 指定数量 and 指定面积
// modes.
StoredRow rowOf(const QString &mode, const QString &part = QStringLiteral("封面-正面"), double manual = 3)
{
    StoredRow r;
    r.part = part;
    r.process = Proc;
    r.item = Item;
    r.mode = mode;
    r.manual = manual;
    return r;
}

// ClassDirect selects the second of an item's three class prices, for example 0.1 out of 0.2, 0.1,
// 0.05. Q0 is the quantity the stored figures belong to; the calculation divides by it, so a Q0 of
// 0 gives an error and no total.
RepricingInput input(QVector<StoredPart> parts, QVector<StoredRow> rows, double Q0 = 5000)
{
    RepricingInput in;
    in.hasCustomer = true;
    in.customerClass = ClassDirect;
    in.Q0 = Q0;
    in.parts = parts;
    in.rows = rows;
    return in;
}
} // namespace

// The expected totals are hand calculations, so a change in a pricing rule has to be worked
// through again here. QCOMPARE on doubles allows a tiny relative difference, but an expected 0
// must be met exactly.
class RepricingTest : public QObject
{
    Q_OBJECT
private slots:
    // X = 10,000: Sx 5200, a 0.2, t 0.5, M 3. Every mode of the repricing list.
    void modes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<double>("perPlate");
        QTest::addColumn<double>("total");
        auto row = [](const char *mode, double total, double perPlate = 0) {
            // Values are streamed in the order of the columns (mode, perPlate, total), while the
            // lambda takes the total first so that perPlate can default to 0.
            QTest::newRow(mode) << QString::fromUtf8(mode) << perPlate << total;
        };
        // The direct price is 0.5, so an ungraded total is the mode's quantity x 0.5: here 1 x
        // 0.5, and for 按色令 62.4 x 0.5 = 31.2.
        row("按固定价格", 0.5);
        row("按色令", 31.2);                 // 2 x 5.2 x 6 = 62.4
        row("按印版", 1);
        // The factor 6 is C + 2 x K = 4 + 2 x 1, since a spot colour counts twice in this mode.
        // The 200 is the item's minimum, used as the starting price of each of the 2 plate sets.
        row("按起印价+千印*(色数+专色*2)", 413.2); // (200 + 2.2 x 6 x 0.5) x 2
        row("按起印价+千印*(色数+专色*2)(分级)", 900); // 2 x (300 + 3 x 50)
        row("按色数", 2.5);
        row("按色数*付数", 5);
        // The same mode needs a tag of its own because a run per plate changes the sum: 5200
        // sheets at 1000 per plate start 6 runs, so 5 x 2 x 6 = 60, times 0.5.
        QTest::newRow("按色数*付数 per run") << QStringLiteral("按色数*付数") << 1000.0 << 30.0; // 5 x 2 x 6
        row("按P数*色数", 20);               // every part, booklet or not
        row("按P数", 4);
        row("按色数*印张面积", 0.5);
        row("按色数*印张面积*2", 1);
        row("按指定数量", 1.5);
        row("按指定面积", 1.5);
        row("按指定面积*指定数量", 1.5);
        row("按印张面积", 0.1);
        row("按印张面积*2", 0.2);
        row("按P面积*P数*产品数", 2000);
        row("按P面积*P/2数*产品数", 1000);
        row("按P数*产品数", 40000);
        row("按产品数量", 5000);
        // Graded modes take the money from the bands and do not multiply it by the class price.
        // 10,000 copies are 7000 over the first band, which is 7 steps of 1000.
        row("按产品数量(分级)", 650);        // 300 + 7 x 50
        row("按指定数量*产品数", 15000);
        row("按指定面积*产品数", 15000);
        row("按印张面积*印张数", 520);
        row("按印张面积*2*印张数", 1040);
        row("按印张数量", 2600);
        row("按印张数量(分级)", 450);        // 300 + 3 x 50
        row("按印张数量*色数", 13000);       // spot colours counted, spoilage not
        row("按指定数量*印张数", 7800);
        row("按指定面积*印张数", 7800);
        // These two modes and the unknown text after them give no amount of their own; the line is
        // still repriced, with a total of 0.
        row("按印张面积*印张数*指定数量", 0);
        row("按印张面积*2*印张数*指定数量", 0);
        row("按吨", 0);
    }
    void modes()
    {
        QFETCH(QString, mode);
        QFETCH(double, perPlate);
        QFETCH(double, total);
        PriceItem it = item(Proc, Item, QStringLiteral("按固定价格")); // the row's stored mode counts, not this
        // The minimum is set without its switch, so it must not act as a limit: otherwise a total
        // such as 0.5 would be lifted to 200. Only the 起印价 mode without bands reads it.
        it.minimum = 200;
        it.runPerPlate = perPlate;
        PriceList list;
        list.setItems({it});
        // Up to 3000 the price is a flat 300; above that each started 1000 adds 50. For 5200
        // sheets the excess of 2200 counts as 3 steps, giving 300 + 3 x 50 = 450.
        list.setBands(Item, {PriceBand{1, QStringLiteral("固定值"), 0, 300, 3000}, PriceBand{2, QStringLiteral("递增"), 1000, 50, 1e9}});
        const RepricingResult r = RecalcQuotation(input({cover()}, {rowOf(mode)}), 10000, list, CostingOptions());
        QVERIFY(r.repriced);
        QCOMPARE(r.total, total);
    }

    void scaling_data()
    {
        QTest::addColumn<bool>("booklet");
        QTest::addColumn<double>("total");
        // sheets 5200 x 0.1 = 520; material 1350 x ((5200 + 200) / 2) / 1350 = 2700
        QTest::newRow("sheet part") << false << 3220.0;
        // a booklet keeps its 100 spoilage sheets: 1350 x 2650 / 1350
        QTest::newRow("booklet") << true << 3170.0;
    }
    void scaling()
    {
        QFETCH(bool, booklet);
        QFETCH(double, total);
        StoredPart p = cover();
        p.booklet = booklet;
        // Two cuts per paper sheet make the stored 1350 material sheets from (2600 + 100) / 2.
        // With a cost of 1350 a sheet costs 1, so the material total equals the scaled number of
        // sheets.
        p.cuts = 2;
        p.materialSheets = 1350;
        p.materialCost = 1350;
        PriceList list;
        list.setItems({item(Proc, Item, QStringLiteral("按印张数量"), 0.2, 0.1, 0.05)});
        // Only the first row belongs to the part. If names were matched by prefix, or the part
        // ignored, each of the others could add another 520 to the total.
        const QVector<StoredRow> rows{rowOf(QStringLiteral("按印张数量")),
                                      rowOf(QStringLiteral("按印张数量"), QStringLiteral("封面A")), // not this part
                                      rowOf(QStringLiteral("按印张数量"), QStringLiteral("内页-正面"))};
        const RepricingResult r = RecalcQuotation(input({p}, rows), 10000, list, CostingOptions());
        QCOMPARE(r.total, total);
    }

    void fixedPriceWhateverTheQuantity_data()
    {
        QTest::addColumn<double>("X");
        QTest::newRow("1000") << 1000.0;
        QTest::newRow("20000") << 20000.0;
    }
    void fixedPriceWhateverTheQuantity()
    {
        QFETCH(double, X);
        PriceList list;
        // Three different prices show that the direct one is taken, and the two values of X show
        // that it is neither scaled nor divided by the quantity.
        list.setItems({item(Proc, Item, QStringLiteral("按固定价格"), 90, 80, 70)});
        QCOMPARE(RecalcQuotation(input({cover()}, {rowOf(QStringLiteral("按固定价格"))}), X, list, CostingOptions()).total, 80.0);
    }

    // Limits act on the row amount with its sub-processes and use X.
    void limits_data()
    {
        QTest::addColumn<double>("subPrice");
        QTest::addColumn<int>("limit");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("total");
        // X 20,000: Sx 10,400 x 0.1 = 1040
        QTest::newRow("floor lifts") << 100.0 << 0 << 0.2 << 4000.0;
        QTest::newRow("floor sees sub-processes") << 3500.0 << 0 << 0.2 << 4540.0;
        // The ceiling is per copy as well, 0.01 x 20,000 = 200, whereas the minimum in the next
        // case is a plain amount that is not multiplied by X.
        QTest::newRow("ceiling") << 0.0 << 1 << 0.01 << 200.0;
        QTest::newRow("minimum") << 0.0 << 2 << 1500.0 << 1500.0;
        QTest::newRow("only sub-processes and limits") << 100.0 << -1 << 0.0 << 100.0;
    }
    void limits()
    {
        QFETCH(double, subPrice);
        QFETCH(int, limit);
        QFETCH(double, value);
        QFETCH(double, total);
        // Each limit needs both its switch and its value. A case sets one limit at most, so the
        // total shows that limit alone.
        PriceItem it = item(Proc, Item, QStringLiteral("按印张数量"), 0.2, 0.1, 0.05);
        if (limit == 0) {
            it.floorOn = true;
            it.floor = value;
        } else if (limit == 1) {
            it.ceilingOn = true;
            it.ceiling = value;
        } else if (limit == 2) {
            it.minimumOn = true;
            it.minimum = value;
        }
        QVector<PriceItem> rows{it};
        if (subPrice > 0)
            rows << sub(Item, QStringLiteral("印后"), QStringLiteral("加急"), QStringLiteral("按固定价格"), 1, subPrice);
        PriceList list;
        list.setItems(rows);
        // Case -1 uses a mode without an amount of its own, so the total of 100 can only come from
        // the sub-process.
        const QString mode = limit == -1 ? QStringLiteral("按印张面积*印张数*指定数量") : QStringLiteral("按印张数量");
        QCOMPARE(RecalcQuotation(input({cover()}, {rowOf(mode)}), 20000, list, CostingOptions()).total, total);
    }

    void subProcessModes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<double>("amount");
        // X 10,000, Sx 5200, a 0.2, C + K 5, Z 2, P 8, not a booklet; price 1
        QTest::newRow("colours x sets (no per-plate run)") << QStringLiteral("按色数*付数") << 10.0;
        // The sides do not matter here: 5 x 0.2 = 1. SubProcessAmount doubles the same mode for a
        // double-sided part.
        QTest::newRow("colours x area, any sides") << QStringLiteral("按色数*印张面积") << 1.0;
        QTest::newRow("colours x area x2 is priced") << QStringLiteral("按色数*印张面积*2") << 2.0;
        // A sub-process counts pages only for a booklet, unlike the row itself, where the same
        // mode charges 8 pages for this sheet part.
        QTest::newRow("booklet-only counts 0") << QStringLiteral("按P数") << 0.0;
        QTest::newRow("sheets") << QStringLiteral("按印张数量") << 5200.0;
        QTest::newRow("copies") << QStringLiteral("按产品数量") << 10000.0;
        QTest::newRow("manual x copies") << QStringLiteral("按指定数量*产品数") << 30000.0;
        QTest::newRow("any other text") << QStringLiteral("按吨") << 0.0;
    }
    void subProcessModes()
    {
        QFETCH(QString, mode);
        QFETCH(double, amount);
        PriceItem s = sub(Item, QStringLiteral("印后"), QStringLiteral("加工"), mode, 1, 1);
        // Both settings are there to be ignored. A run of 1000 per plate would raise 10 to 60, and
        // a sheet limit of 1 would make the sub-process free at 5200 sheets.
        s.runPerPlate = 1000;
        s.sheetLimitOn = true; // no sheet limit in the repricing
        s.sheetLimit = 1;
        PriceList list;
        // The parent item costs 0, so the total is the sub-process amount alone.
        list.setItems({item(Proc, Item, QStringLiteral("按固定价格"), 0, 0, 0), s});
        QCOMPARE(RecalcQuotation(input({cover()}, {rowOf(QStringLiteral("按固定价格"))}), 10000, list, CostingOptions()).total,
                 amount);
    }

    void missingItemsAndOutsourcing()
    {
        PriceList list;
        // The order matters: 双色机 comes first, so a row without an item is priced at 40 and not at
        // 80.
        list.setItems({item(Proc, QStringLiteral("双色机"), QStringLiteral("按固定价格"), 0, 40, 0),
                       item(Proc, Item, QStringLiteral("按固定价格"), 0, 80, 0)});
        // A stored item that the list no longer holds adds 0 and does not stop the other rows from
        // being priced.
        StoredRow gone = rowOf(QStringLiteral("按固定价格"));
        gone.item = QStringLiteral("旧机");
        StoredRow firstOfProcess = rowOf(QStringLiteral("按固定价格"));
        firstOfProcess.item.clear();
        StoredRow outsourced = rowOf(OutsourcingMode);
        outsourced.process = QStringLiteral("发外加工");
        outsourced.item.clear();
        // The stored 1250 was for 5000 copies, so 4000 copies cost 1250 / 5000 x 4000 = 1000.
        outsourced.quantity = 0.25 * 5000; // processing cost x the line quantity, as the editor stores it
        const RepricingResult r = RecalcQuotation(input({cover()}, {gone, firstOfProcess, outsourced}), 4000, list, CostingOptions());
        QCOMPARE(r.total, 0.0 + 40.0 + 1000.0);
    }

    // The outsourcing row as the content editor stores it: quantity = processing cost x the line
    // quantity, price 1. It reprices as (stored quantity / Q0) x X, worked by hand.
    void outsourcedRowFromStoredCost_data()
    {
        QTest::addColumn<double>("Q0");
        QTest::addColumn<double>("cost");
        QTest::addColumn<double>("X");
        QTest::addColumn<double>("total");
        QTest::newRow("own quantity") << 5000.0 << 0.3 << 5000.0 << 1500.0;
        QTest::newRow("double") << 5000.0 << 0.3 << 10000.0 << 3000.0;
        QTest::newRow("quarter") << 2000.0 << 0.35 << 500.0 << 175.0;
        QTest::newRow("odd figures") << 3000.0 << 0.127 << 7000.0 << 889.0; // 381 / 3000 x 7000
    }
    void outsourcedRowFromStoredCost()
    {
        QFETCH(double, Q0);
        QFETCH(double, cost);
        QFETCH(double, X);
        QFETCH(double, total);
        StoredPart outsourced;
        outsourced.name = QStringLiteral("内衬");
        StoredRow row;
        row.part = outsourced.name;
        row.process = QStringLiteral("发外加工");
        row.mode = OutsourcingMode;
        row.quantity = cost * Q0;
        // The empty price list is deliberate: an outsourced row is priced from its stored quantity
        // alone.
        const RepricingResult r = RecalcQuotation(input({outsourced}, {row}, Q0), X, PriceList(), CostingOptions());
        QVERIFY(r.repriced);
        QCOMPARE(r.total, total);
    }

    void notRepriced_data()
    {
        QTest::addColumn<bool>("customer");
        QTest::addColumn<double>("X");
        QTest::addColumn<double>("Q0");
        QTest::addColumn<QString>("error");
        // Without a customer or a quantity there is nothing to price, which is reported by
        // repriced being false and an empty error. Stored figures that cannot be divided by give a
        // message for the user.
        QTest::newRow("no customer") << false << 1000.0 << 5000.0 << QString();
        QTest::newRow("zero quantity") << true << 0.0 << 5000.0 << QString();
        QTest::newRow("line costed for 0") << true << 1000.0 << 0.0 << QStringLiteral("报价数量为0,无法计算");
        QTest::newRow("no stored material sheets") << true << 1000.0 << -1.0 << QStringLiteral("材料张数为0,无法计算");
    }
    void notRepriced()
    {
        QFETCH(bool, customer);
        QFETCH(double, X);
        QFETCH(double, Q0);
        QFETCH(QString, error);
        PriceList list;
        list.setItems({item(Proc, Item, QStringLiteral("按固定价格"))});
        StoredPart p = cover();
        // The Q0 of -1 is only a marker in the data table for this case; the line itself is then
        // costed for 5000, so the error comes from the material sheets and not from Q0.
        if (Q0 < 0) { // cut sheets stored without material sheets
            Q0 = 5000;
            p.cuts = 2;
            p.materialCost = 100;
        }
        RepricingInput in = input({p}, {rowOf(QStringLiteral("按固定价格"))}, Q0);
        in.hasCustomer = customer;
        const RepricingResult r = RecalcQuotation(in, X, list, CostingOptions());
        QVERIFY(!r.repriced);
        QCOMPARE(r.total, 0.0);
        QCOMPARE(r.error, error);
    }

    void rowPartName_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << QStringLiteral("封面") << QStringLiteral("封面");
        QTest::newRow("with side") << QStringLiteral("封面-正面") << QStringLiteral("封面");
        // The name ends at the first dash, so a suffix after the side does not become part of it.
        // A name without a dash is kept whole.
        QTest::newRow("two dashes") << QStringLiteral("封面-正面-2") << QStringLiteral("封面");
        QTest::newRow("longer name") << QStringLiteral("封面A") << QStringLiteral("封面A");
    }
    void rowPartName()
    {
        QFETCH(QString, part);
        QFETCH(QString, name);
        QCOMPARE(RowPartName(part), name);
    }

    // One line end to end: a sheet part imposed and priced by the editor's rules for 1000 copies,
    // then repriced at three quantities.
    void quotationLineEndToEnd_data()
    {
        QTest::addColumn<double>("X");
        QTest::addColumn<double>("total");
        QTest::newRow("own quantity") << 1000.0 << 365.0;
        QTest::newRow("2000") << 2000.0 << 730.0;
        QTest::newRow("500") << 500.0 << 182.5;
    }
    void quotationLineEndToEnd()
    {
        QFETCH(double, X);
        QFETCH(double, total);
        SpoilageSettings s;
        s.yb1 = true;
        s.yb1ab = 50;
        s.yb1bb = 30;
        QuotationImpositionInput imp;
        imp.sides = QStringLiteral("双面");
        imp.workAndTurn = true;
        imp.Q = 1000;
        const QuotationImposition out = CalcBookletImposition(imp, s);
        // The imposition returns its figures as texts, so spoilage and plate sets are converted
        // before they go into the part's figures.
        QCOMPARE(out.spoilage, QStringLiteral("30"));
        PartFigures f = sheetPart();
        f.N = 1000;
        f.S = TicketPressSheets(false, 1000, 0, 4, 1); // 250
        f.spoilage = out.spoilage.toDouble();
        f.Z = out.plateSets.toDouble();
        // (250 + 30) / 2 = 140 paper sheets; at a price of 1 each the material also costs 140.
        const double materialSheets = PaperSheets(f.S, f.spoilage, 2); // 140
        const double materialCost = RoundMoney(MaterialQuantity(MaterialData{1, 0, QStringLiteral("张"), 0}, materialSheets, 0, 0, false, false) * 1);
        PriceList list;
        list.setItems({item(Proc, Item, QStringLiteral("按印张数量"), 0.6, 0.5, 0.4),
                       item(QStringLiteral("覆膜"), QStringLiteral("光膜"), QStringLiteral("按产品数量"), 0.2, 0.1, 0.05)});
        ProcessRow printing;
        printing.process = Proc;
        printing.item = Item;
        ProcessRow laminate;
        laminate.process = QStringLiteral("覆膜");
        laminate.item = QStringLiteral("光膜");
        QCOMPARE(int(CalcProcessMoney(printing, f, line(1000), list, CostingOptions()).status), int(PricingResult::Status::Priced));
        QCOMPARE(int(CalcProcessMoney(laminate, f, line(1000), list, CostingOptions()).status), int(PricingResult::Status::Priced));
        // 140 for material, 250 sheets x 0.5 = 125 for printing and 1000 copies x 0.1 = 100 for
        // laminating.
        QCOMPARE(materialCost + printing.money + laminate.money, 365.0);

        // The stored part takes the figures just calculated, not typed copies, so a change in the
        // editor's rules reaches the repricing as well.
        StoredPart p;
        p.name = QStringLiteral("封面");
        p.S = f.S;
        p.spoilage = f.spoilage;
        p.C = f.C;
        p.K = f.K;
        p.Z = f.Z;
        p.U = f.U;
        p.cuts = 2;
        p.materialSheets = materialSheets;
        p.materialCost = materialCost;
        StoredRow r1 = rowOf(QStringLiteral("按印张数量"), QStringLiteral("封面-双面"));
        StoredRow r2 = rowOf(QStringLiteral("按产品数量"), QStringLiteral("封面"));
        r2.process = QStringLiteral("覆膜");
        r2.item = QStringLiteral("光膜");
        // At 2000 copies each share doubles: (500 + 60) / 2 = 280, 250 and 200 make 730. At 500
        // they halve to 70, 62.5 and 50, which make 182.5.
        const RepricingResult r = RecalcQuotation(input({p}, {r1, r2}, 1000), X, list, CostingOptions());
        QCOMPARE(r.total, total);
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the generated .moc has to be included
// here, after the class.
TAVREL_TEST(RepricingTest);
#include "RepricingTest.moc"
