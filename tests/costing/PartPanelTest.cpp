/*
 * Fills a PartPanel, a struct made up largely of text fields, runs one calculation on it and
 * compares the fields left behind. ApplyPanelKey carries a key-up through press sheets, spoilage,
 * material sheets or web length, and CalcMaterialCost prices the sheets through a lookup callback.
 * Results go back into the same panel, so where a test calls twice, the second call starts from
 * what the first one left. Text that is not a number throws CostingError, while an unticked part
 * comes back as a message. No database is needed, since context() and noSpoilage() supply the
 * settings.
 */
#include "core/TextUtils.h"
#include "core/costing/CostingNumbers.h"
#include "core/costing/PartPanel.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using namespace costing;

namespace {
// The default markup of 10 percent turns a price of 2.0 into 2.2. Id B1 is the board at 1.0 per
// sheet; any other id yields the paper under test.
MaterialCostContext context(const MaterialData &paper, const QString &markup = QStringLiteral("10"), bool mm = true)
{
    MaterialCostContext c;
    c.markupPercent = markup;
    c.adhesiveMm = mm;
    // The paper is captured by value so that the stored lookup owns its copy. The callers pass
    // temporaries, and a captured reference would tie the context to their lifetime.
    c.lookup = [paper](const QString &id) {
        return id == QStringLiteral("B1") ? MaterialData{1.0, 0.0, QStringLiteral("张"), 0} : paper;
    };
    return c;
}

// With default settings a spoilage key-up keeps the typed figure, as the 50 in materialSheetsStep
// shows.
SpoilageSettings noSpoilage()
{
    return SpoilageSettings();
}
} // namespace

class PartPanelTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this slot first, then the slot of the same name once per row. QFETCH finds a
    // column by name and exact type, so a column has to be changed in both places.
    void pressSheetsFromKeys_data()
    {
        // The enum travels as an int, which needs no metatype registration, and the test casts it
        // back.
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("booklet");
        QTest::addColumn<QString>("pages");
        QTest::addColumn<QString>("perCopy");
        QTest::addColumn<QString>("ups");
        QTest::addColumn<QString>("sheets");
        // Two pages make one leaf: 10 pages are 5 leaves, and 5 x 1000 copies / 4 up = 1250
        // sheets.
        QTest::newRow("P count: 10 pages") << int(PanelKey::PCount) << true << "10" << "1" << "4" << "1250";
        // An odd page adds no half leaf: 11 pages still count as 5 leaves, so the result is 1250
        // and not 1375.
        QTest::newRow("P count: 11 pages") << int(PanelKey::PCount) << true << "11" << "1" << "4" << "1250";
        QTest::newRow("4 pages, 2 up") << int(PanelKey::PCount) << true << "4" << "1" << "2" << "1000";
        QTest::newRow("4 pages, 4 up") << int(PanelKey::PCount) << true << "4" << "1" << "4" << "500";
        QTest::newRow("ups: booklet") << int(PanelKey::Ups) << true << "10" << "1" << "4" << "1250";
        // Without a page count nothing is calculated, and the 9 preset by the test stays.
        QTest::newRow("ups: booklet without pages") << int(PanelKey::Ups) << true << "" << "1" << "4" << "9";
        // Without the booklet tick the pages per copy multiply directly, with no halving: 3 x 1000
        // / 8 = 375.
        QTest::newRow("ups: pages per copy") << int(PanelKey::Ups) << false << "" << "3" << "8" << "375";
        QTest::newRow("ups: copies") << int(PanelKey::Ups) << false << "" << "1" << "8" << "125";
    }
    void pressSheetsFromKeys()
    {
        QFETCH(int, key);
        QFETCH(bool, booklet);
        QFETCH(QString, pages);
        QFETCH(QString, perCopy);
        QFETCH(QString, ups);
        QFETCH(QString, sheets);
        PartPanel p;
        p.quantity = QStringLiteral("1000");
        p.booklet = booklet;
        p.pCount = pages;
        p.pagesPerCopy = perCopy;
        p.ups = ups;
        // No row's formula gives 9, so finding it afterwards proves that the field was left alone.
        p.pressSheets = QStringLiteral("9");
        QCOMPARE(ApplyPanelKey(p, PanelKey(key), noSpoilage(), context(MaterialData())), QString());
        QCOMPARE(p.pressSheets, sheets);
        QCOMPARE(p.materialSheets, QString()); // no cuts: no material step
    }

    // The other inputs are complete, so the unticked part is the only reason to refuse. The
    // refusal is a returned text, not an exception, and the press sheets stay empty.
    void pCountNeedsAPart()
    {
        PartPanel p;
        p.partTicked = false;
        p.pCount = QStringLiteral("10");
        p.quantity = QStringLiteral("1000");
        p.ups = QStringLiteral("4");
        QCOMPARE(ApplyPanelKey(p, PanelKey::PCount, noSpoilage(), context(MaterialData())), QStringLiteral("请选择部件"));
        QCOMPARE(p.pressSheets, QString());
    }

    void materialSheetsStep()
    {
        PartPanel p;
        p.pressSheets = QStringLiteral("1000");
        p.spoilage = QStringLiteral("50");
        p.cuts = QStringLiteral("4");
        p.corrugatedShown = true;
        // (1000 + 50) / 4 = 262.5, rounded up because a part sheet still uses a whole one. The
        // visible corrugated field receives the same 263.
        ApplyPanelKey(p, PanelKey::Spoilage, noSpoilage(), context(MaterialData()));
        QCOMPARE(p.materialSheets, QStringLiteral("263"));
        QCOMPARE(p.corrugatedSheets, QStringLiteral("263"));
        // the cuts key-up runs the imposition first: one-sided offset, 50 per form
        SpoilageSettings s;
        s.yb1 = true;
        // 60 differs from the 50 already in the panel, so the checks below show that the cuts key
        // replaces the spoilage before it divides: (1000 + 60) / 4 = 265. Dividing first would
        // leave 263.
        s.yb1ab = 60;
        p.sides = QStringLiteral("正面");
        ApplyPanelKey(p, PanelKey::Cuts, s, context(MaterialData()));
        QCOMPARE(p.spoilage, QStringLiteral("60"));
        QCOMPARE(p.note, QStringLiteral("1付单面"));
        QCOMPARE(p.materialSheets, QStringLiteral("265"));
    }

    // Works backwards from sheets to spoilage: 300 x 4 - 1000 = 200. The 999 shows which field is
    // read, as it would give 2996.
    void spoilageFromCorrugatedSheets()
    {
        PartPanel p;
        p.materialSheets = QStringLiteral("300");
        p.corrugatedSheets = QStringLiteral("999");
        p.cuts = QStringLiteral("4");
        p.pressSheets = QStringLiteral("1000");
        ApplyPanelKey(p, PanelKey::CorrugatedSheets, noSpoilage(), context(MaterialData()));
        QCOMPARE(p.spoilage, QStringLiteral("200"));
    }

    void materialCost_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("batch");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("sheets");
        QTest::addColumn<QString>("cost");
        // 429.702 m2 x 2.2 = 945.3444
        QTest::newRow("m2 paper, mm") << "m2" << 0.0 << 1.0 << "787" << "1092" << "500" << "945.34";
        // 0.166650162 t x 2.2
        QTest::newRow("by weight") << "吨" << 157.0 << 0.0 << "889" << "1194" << "1000" << "0.37";
        // The batch price is taken without markup: 1000 x 3 = 3000, not 3300. In the first row a
        // batch price of 1 does not displace the marked-up 2.2.
        QTest::newRow("batch out price wins") << "张" << 0.0 << 3.0 << "889" << "1194" << "1000" << "3000";
        // A blank sheet count is read as zero, not refused as bad text.
        QTest::newRow("no sheets, no cost") << "张" << 0.0 << 3.0 << "889" << "1194" << " " << "0";
    }
    void materialCost()
    {
        QFETCH(QString, unit);
        QFETCH(double, factor);
        QFETCH(double, batch);
        QFETCH(QString, width);
        QFETCH(QString, length);
        QFETCH(QString, sheets);
        QFETCH(QString, cost);
        PartPanel p;
        p.paperId = QStringLiteral("P1");
        p.paperName = QStringLiteral("铜版纸");
        p.materialWidth = width;
        p.materialLength = length;
        p.materialSheets = sheets;
        CalcMaterialCost(p, context(MaterialData{2.0, batch, unit, factor}));
        QCOMPARE(p.materialCost, cost);
        // Per sheet 0.889 x 1.194 m2 x 157 g = 166.650162 g, so 1000 sheets weigh 0.166650162 t.
        QCOMPARE(Sig15(MaterialQuantity(MaterialData{2.0, 0, QStringLiteral("吨"), 157}, 1000, 889, 1194, false, true)),
                 0.166650162);
        // corrugated board is added, by area divisors whatever the press
        p.corrugatedId = QStringLiteral("B1");
        p.corrugatedName = QStringLiteral("瓦楞");
        p.corrugatedWidth = QStringLiteral("10");
        p.corrugatedLength = QStringLiteral("10");
        p.corrugatedSheets = QStringLiteral("7");
        // The cost is worked out afresh, not added to the figure in the panel, which would count
        // the paper twice. For the first row it is 945.34 + 7 x 1.0 x 1.1 = 953.04.
        CalcMaterialCost(p, context(MaterialData{2.0, batch, unit, factor}));
        QCOMPARE(p.materialCost, NumText(RoundMoney(cost.toDouble() + 7 * 1.1)));
    }

    void badTextsRefused()
    {
        PartPanel p;
        p.paperId = QStringLiteral("P1");
        p.paperName = QStringLiteral("铜版纸");
        p.materialWidth = QStringLiteral("787");
        p.materialLength = QStringLiteral("1092");
        p.materialSheets = QStringLiteral("500");
        // A marker that no calculation can produce. It must survive both exceptions, so the texts
        // have to be parsed before a result is written.
        p.materialCost = QStringLiteral("kept");
        QVERIFY_THROWS_EXCEPTION(CostingError, CalcMaterialCost(p, context(MaterialData{2, 0, QStringLiteral("张"), 0}, QStringLiteral("十"))));
        p.pressSheets = QStringLiteral("1O00"); // letter O
        p.cuts = QStringLiteral("4");
        QVERIFY_THROWS_EXCEPTION(CostingError, ApplyPanelKey(p, PanelKey::Spoilage, noSpoilage(), context(MaterialData())));
        QCOMPARE(p.spoilage, QString()); // nothing changed
        QCOMPARE(p.materialCost, QStringLiteral("kept"));
    }

    void webLength()
    {
        PartPanel p;
        p.web = true;
        p.quantity = QStringLiteral("10000");
        p.spoilage = QStringLiteral("1000");
        p.cuts = QStringLiteral("1");
        p.webFeed = QStringLiteral("30");
        p.webAlong = QStringLiteral("2");
        p.webAcross = QStringLiteral("3");
        ApplyPanelKey(p, PanelKey::Spoilage, noSpoilage(), context(MaterialData()));
        // 1000 m spoilage + 100 x 30 x 10000 / 6
        QCOMPARE(p.materialLength, QStringLiteral("5001000"));
        // The arguments run spoilage, feed, quantity, along, across; without spoilage 100 x 30 x
        // 10000 / (2 x 3) = 5000000.
        QCOMPARE(WebMaterialLength(0, 30, 10000, 2, 3), 5000000.0);
        // A zero divisor is refused, so no infinite length can reach the panel.
        QVERIFY_THROWS_EXCEPTION(CostingError, WebMaterialLength(0, 30, 10000, 0, 3));
    }

    void reset_data()
    {
        QTest::addColumn<QString>("businessType");
        QTest::addColumn<bool>("web");
        QTest::newRow("web business") << QStringLiteral("轮转印刷") << true;
        QTest::newRow("commercial") << QStringLiteral("商务印刷") << false;
    }
    void reset()
    {
        QFETCH(QString, businessType);
        QFETCH(bool, web);
        PartPanel p;
        // These fields start away from their reset values, so one that the reset skips makes a
        // check fail.
        p.quantity = QStringLiteral("5");
        p.pressSheets = QStringLiteral("5");
        p.booklet = true;
        p.workAndTurn = false;
        p.outsourced = true;
        p.plateSets = QStringLiteral("3");
        p.productArea = QStringLiteral("0.2");
        p.pagesPerCopy = QStringLiteral("4");
        p.paperId = QStringLiteral("P1");
        p.note = QStringLiteral("1付单面");
        p.webFeed = QStringLiteral("30");
        ResetPartPanel(p, businessType);
        QCOMPARE(p.web, web);
        QVERIFY(p.quantity.isEmpty() && p.pressSheets.isEmpty() && p.paperId.isEmpty() && p.note.isEmpty());
        QVERIFY(p.webFeed.isEmpty());
        QVERIFY(!p.booklet && p.workAndTurn && !p.outsourced);
        // Not every text is blanked: these four return to a starting figure.
        QCOMPARE(p.plateSets, QStringLiteral("1"));
        QCOMPARE(p.productArea, QStringLiteral("0"));
        QCOMPARE(p.sheetwise, QStringLiteral("0"));
        QCOMPARE(p.pagesPerCopy, QStringLiteral("1"));
    }

    void productArea_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("area"); // -1: no new area
        // The area is in square metres: 30 x 20 cm is 600 cm2, or 0.06 m2. The same figures in mm
        // give 0.0006.
        QTest::newRow("cm") << "30*20" << "cm" << 0.06;
        QTest::newRow("mm") << " 30 * 20 " << "mm" << 0.0006;
        QTest::newRow("three figures") << "30*20*5" << "cm" << -1.0;
        QTest::newRow("no star") << "30" << "cm" << -1.0;
    }
    void productArea()
    {
        QFETCH(QString, size);
        QFETCH(QString, unit);
        QFETCH(double, area);
        const std::optional<double> a = ProductArea(size, unit);
        // A size of the wrong shape gives an empty optional, whereas a figure that cannot be read,
        // such as the one with a letter O below, throws.
        QCOMPARE(a.has_value(), area >= 0);
        if (a)
            QCOMPARE(*a, area);
        QVERIFY_THROWS_EXCEPTION(CostingError, ProductArea(QStringLiteral("3O*20"), unit));
    }

    void figuresOfPanel()
    {
        PartPanel p;
        p.quantity = QStringLiteral("1000");
        p.colours = QStringLiteral("4");
        // Blank texts are accepted: spoilage becomes 0, while a blank area also raises a flag, so
        // it can be told from a real zero.
        p.productArea = QString();
        p.spoilage = QString();
        const PartFigures f = FiguresOf(p);
        QCOMPARE(f.N, 1000.0);
        QCOMPARE(f.C, 4.0);
        QCOMPARE(f.Z, 1.0);
        QVERIFY(f.areaEmpty);
        QCOMPARE(f.spoilage, 0.0);
    }
};

// The moc include that follows is required because the Q_OBJECT class is defined in a source file
// and not in a header.
TAVREL_TEST(PartPanelTest);
#include "PartPanelTest.moc"
