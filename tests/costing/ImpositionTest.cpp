/*
 * Checks the plate-set, spoilage, sheet-count and paper-cost figures of the costing code against
 * fixed numbers. The imposition tests build spoilage settings with perForm, fill an input or a
 * TicketPanel, call the function and compare the texts or numbers it leaves. The quotation and the
 * job ticket read different columns of the same settings, so the helper is told which of the two
 * is under test. The ticket functions change the panel in place and work in a chain: ups and
 * quantity give press sheets, plate sets give spoilage, and the two together, divided by the cuts,
 * give paper sheets. The data rows share column names with their test bodies, and QFETCH finds
 * them by name and exact type.
 */
#include "core/costing/CostingNumbers.h"
#include "core/costing/Imposition.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using namespace costing;

namespace {
// Builds settings where spoilage is charged by plate set: a for a sheetwise plate set, b for a
// work-and-turn set. With 50 and 30, four sheetwise plate sets and one work-and-turn set give 4 x
// 50 + 30 = 230. Pass true for quotation tests and false for ticket tests; the wrong value puts
// 999 in the columns that are read.
SpoilageSettings perForm(double a, double b, bool quotation)
{
    SpoilageSettings s;
    s.yb1 = true;
    (quotation ? s.yb1ab : s.yb1as) = a;
    (quotation ? s.yb1bb : s.yb1bs) = b;
    // the other side's columns hold other figures, so a wrong column shows
    (quotation ? s.yb1as : s.yb1ab) = 999;
    (quotation ? s.yb1bs : s.yb1bb) = 999;
    return s;
}
} // namespace

class ImpositionTest : public QObject
{
    Q_OBJECT
private slots:
    // R counts sheetwise plate sets, two to a signature, while the note counts signatures, so R =
    // 4 reads as 2付. S counts work-and-turn sets. With 4 pages a side, a sheetwise signature takes
    // 8 pages and a work-and-turn set 4.
    void bookletSplit_data()
    {
        QTest::addColumn<double>("pages");
        QTest::addColumn<double>("perSide");
        QTest::addColumn<bool>("workAndTurn");
        QTest::addColumn<double>("R");
        QTest::addColumn<double>("S");
        QTest::addColumn<QString>("note");
        QTest::newRow("16 pages") << 16.0 << 4.0 << true << 4.0 << 0.0 << QStringLiteral("2付正反版");
        // 16 of the 18 pages fill two sheetwise signatures. The last 2 take a work-and-turn set
        // that could hold 4, so the hint names 2 pages too many and advises 16.
        QTest::newRow("18 pages") << 18.0 << 4.0 << true << 4.0 << 1.0 << QStringLiteral("2付正反版,1付自翻版,多2P,建议16P");
        QTest::newRow("20 pages") << 20.0 << 4.0 << true << 4.0 << 1.0 << QStringLiteral("2付正反版,1付自翻版");
        // After 16 pages 6 are left: one full work-and-turn set of 4 and a second for the last 2.
        // The advice is therefore 20 pages, not 16.
        QTest::newRow("22 pages") << 22.0 << 4.0 << true << 4.0 << 2.0 << QStringLiteral("2付正反版,2付自翻版,多2P,建议20P");
        QTest::newRow("6 pages work-and-turn") << 6.0 << 4.0 << true << 0.0 << 2.0 << QStringLiteral("2付自翻版,多2P,建议4P");
        // Without work-and-turn the same 6 pages become one sheetwise signature, R = 2, and the
        // note carries no page hint.
        QTest::newRow("6 pages sheetwise only") << 6.0 << 4.0 << false << 2.0 << 0.0 << QStringLiteral("1付正反版");
        // Fewer pages than one side holds still need one set, and no hint is given, as there is no
        // smaller full count to advise.
        QTest::newRow("3 pages") << 3.0 << 4.0 << true << 0.0 << 1.0 << QStringLiteral("1付自翻版");
        QTest::newRow("4 pages") << 4.0 << 4.0 << true << 0.0 << 1.0 << QStringLiteral("1付自翻版");
        QTest::newRow("8 pages") << 8.0 << 4.0 << true << 2.0 << 0.0 << QStringLiteral("1付正反版");
        // Both figures are rounded before the split: 15.6 becomes 16 and 4.2 becomes 4, so the
        // result equals the first row.
        QTest::newRow("pages rounded to whole") << 15.6 << 4.2 << true << 4.0 << 0.0 << QStringLiteral("2付正反版");
    }
    void bookletSplit()
    {
        QFETCH(double, pages);
        QFETCH(double, perSide);
        QFETCH(bool, workAndTurn);
        QFETCH(double, R);
        QFETCH(double, S);
        QFETCH(QString, note);
        const BookletSplit b = SplitBooklet(pages, perSide, workAndTurn);
        QCOMPARE(b.R, R);
        QCOMPARE(b.S, S);
        QCOMPARE(PlateNote(b.R, b.S, b.hint), note);
    }

    // A count that is zero after rounding is refused with a CostingError instead of being divided
    // by. The 0.2 pages a side is not zero as given, but rounds to it.
    void zeroPagesOrUps()
    {
        QVERIFY_THROWS_EXCEPTION(CostingError, SplitBooklet(0, 4, true));
        QVERIFY_THROWS_EXCEPTION(CostingError, SplitBooklet(16, 0.2, true));
    }

    // An empty plateSets column means that the call must leave the labels unset; the other label
    // columns are then not compared. Here sheetwise is in plate sets, so 18 pages show 4, while
    // the ticket test below shows 2 signatures for the same booklet.
    void quotationImposition_data()
    {
        QTest::addColumn<QString>("kind"); // booklet, one side, both sides, web
        QTest::addColumn<int>("settings"); // 0 per form 50/30, 1 + floor 300, 2 fixed 120, 3 web 2 %
        QTest::addColumn<QString>("spoilage");
        QTest::addColumn<QString>("plateSets");
        QTest::addColumn<QString>("sheetwise");
        QTest::addColumn<QString>("turnSets");
        QTest::addColumn<QString>("note");
        QTest::newRow("booklet 18/4") << "booklet" << 0 << "230" << "5" << "4" << "1" << QStringLiteral("2付正反版,1付自翻版,多2P,建议16P");
        // The computed 230 lies below the floor of 300, so the floor is the result.
        QTest::newRow("booklet floor") << "booklet" << 1 << "300" << "5" << "4" << "1" << QStringLiteral("2付正反版,1付自翻版,多2P,建议16P");
        QTest::newRow("booklet fixed") << "booklet" << 2 << "120" << "5" << "4" << "1" << QStringLiteral("2付正反版,1付自翻版,多2P,建议16P");
        QTest::newRow("one side") << "one side" << 0 << "50" << "1" << "1" << "0" << QStringLiteral("1付单面");
        QTest::newRow("both sides sheetwise") << "both sides" << 0 << "100" << "2" << "2" << "0" << QStringLiteral("1付正反版");
        // Both sides share one work-and-turn set, so spoilage is 30. The sheetwise row above needs
        // two plate sets and 2 x 50 = 100.
        QTest::newRow("both sides work-and-turn") << "work-and-turn" << 0 << "30" << "1" << "0" << "1" << QStringLiteral("1付自翻版");
        // The figures agree with 10000 / (2 x 3) x 30 = 50000 of web length, of which 2 % is 1000.
        QTest::newRow("web 2 percent") << "web" << 3 << "1000" << "" << "" << "" << "";
        // One more copy makes the 2 % come to 1000.1, and the expected text is the whole number
        // 1000.
        QTest::newRow("web rounded") << "web rounded" << 3 << "1000" << "" << "" << "" << "";
        QTest::newRow("web without feed") << "web no feed" << 3 << "0" << "" << "" << "" << "";
        // Unlike SplitBooklet, which throws on zero ups, the quotation answers with spoilage 0 and
        // leaves the labels unset.
        QTest::newRow("booklet without ups") << "booklet no ups" << 0 << "0" << "" << "" << "" << "";
    }
    void quotationImposition()
    {
        QFETCH(QString, kind);
        QFETCH(int, settings);
        QFETCH(QString, spoilage);
        QFETCH(QString, plateSets);
        QFETCH(QString, sheetwise);
        QFETCH(QString, turnSets);
        QFETCH(QString, note);
        // yb1 stays on in all the settings cases below. The fixed 120 must therefore win over the
        // 230 that the plate sets would give, and the web percentage over both plate-set rates.
        SpoilageSettings s = perForm(50, 30, true);
        if (settings == 1) {
            s.yb = true;
            s.ybXb = 300;
            // The ticket's floor is set to 1 as a trap: reading it by mistake would leave 230
            // instead of 300.
            s.ybXs = 1;
        } else if (settings == 2) {
            s.yb2 = true;
            s.yb2ab = 120;
        } else if (settings == 3) {
            s.nyb1 = true;
            s.nyb1ab = 2;
            s.nyb1as = 99;
        }
        QuotationImpositionInput in;
        in.Q = 10000;
        in.workAndTurn = true;
        in.sides = QStringLiteral("双面");
        if (kind.startsWith(QStringLiteral("booklet"))) {
            in.booklet = true;
            in.P = 18;
            in.U = kind.endsWith(QStringLiteral("no ups")) ? 0 : 4;
        } else if (kind == QStringLiteral("one side")) {
            in.sides = QStringLiteral("正面");
        } else if (kind == QStringLiteral("both sides")) {
            in.workAndTurn = false;
        } else if (kind.startsWith(QStringLiteral("web"))) {
            in.web = true;
            in.feed = kind.endsWith(QStringLiteral("no feed")) ? 0 : 30;
            in.along = 2;
            in.across = 3;
            if (kind.endsWith(QStringLiteral("rounded")))
                in.Q = 10001; // 1000.1 metres
        }
        const QuotationImposition out = CalcBookletImposition(in, s);
        QCOMPARE(out.spoilage, spoilage);
        QCOMPARE(out.labelsSet, !plateSets.isEmpty());
        if (out.labelsSet) {
            QCOMPARE(out.plateSets, plateSets);
            QCOMPARE(out.sheetwise, sheetwise);
            QCOMPARE(out.workAndTurnSets, turnSets);
            QCOMPARE(out.note, note);
        }
        // The optional workAndTurn is filled for a one-sided job alone; elsewhere it must stay
        // empty. Its value is not compared here.
        QCOMPARE(out.workAndTurn.has_value(), kind == QStringLiteral("one side"));
    }

    // The ticket counterpart of the quotation test. The panel starts with spoilage 77, so a row
    // that expects 77 proves the old text was left alone, and the other rows prove it was
    // replaced.
    void suggestSignatures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("settings");
        QTest::addColumn<QString>("spoilage");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("sheetwiseSets");
        QTest::addColumn<QString>("turnSets");
        QTest::newRow("booklet 18/4") << "booklet" << 0 << "230" << QStringLiteral("2付正反版,1付自翻版,多2P,建议16P") << "2" << "1";
        QTest::newRow("booklet floor 300") << "booklet" << 1 << "300" << QStringLiteral("2付正反版,1付自翻版,多2P,建议16P") << "2" << "1";
        QTest::newRow("booklet fixed 120") << "booklet" << 2 << "120" << QStringLiteral("2付正反版,1付自翻版,多2P,建议16P") << "2" << "1";
        // A web part gets its note from the ticked sets but no new spoilage, although the per-set
        // rates are on.
        QTest::newRow("web part keeps its spoilage") << "web" << 0 << "77" << QStringLiteral("1付正反版") << "1" << "";
        // With no box ticked the sets stay empty and the note still reads 0付自翻版. The fixed 120
        // does not depend on the number of sets, so it is filled in all the same.
        QTest::newRow("neither box ticked") << "none" << 2 << "120" << QStringLiteral("0付自翻版") << "" << "";
        // One sheetwise signature is two plate sets: 2 x 31.25 = 62.5. The ticket keeps the
        // fraction, whereas the quotation's web spoilage is rounded.
        QTest::newRow("fractional spoilage kept as computed") << "fraction" << 0 << "62.5" << QStringLiteral("1付正反版") << "1" << "";
    }
    void suggestSignatures()
    {
        QFETCH(QString, kind);
        QFETCH(int, settings);
        QFETCH(QString, spoilage);
        QFETCH(QString, note);
        QFETCH(QString, sheetwiseSets);
        QFETCH(QString, turnSets);
        SpoilageSettings s = perForm(50, 30, false);
        if (settings == 1) {
            s.yb = true;
            s.ybXs = 300;
        } else if (settings == 2) {
            s.yb1 = false;
            s.yb2 = true;
            s.yb2as = 120;
        }
        TicketPanel p;
        p.spoilage = QStringLiteral("77");
        p.pressSheets = QStringLiteral("1000");
        // Only the work-and-turn box is ticked beforehand. The split of 18 pages needs both kinds,
        // so the call has to tick sheetwise itself, which the checks at the end confirm together
        // with the colours.
        if (kind == QStringLiteral("booklet")) {
            p.booklet = true;
            p.pCount = QStringLiteral("18");
            p.ups = QStringLiteral("4");
            p.workAndTurnTicked = true;
        } else if (kind == QStringLiteral("web")) {
            p.web = true;
            p.sheetwiseTicked = true;
            p.sheetwiseSets = QStringLiteral("1");
        } else if (kind == QStringLiteral("fraction")) {
            s.yb1as = 31.25;
            p.sheetwiseTicked = true;
            p.sheetwiseSets = QStringLiteral("1");
        }
        QVERIFY(SuggestSignatures(p, s));
        QCOMPARE(p.spoilage, spoilage);
        QCOMPARE(p.note, note);
        QCOMPARE(p.sheetwiseSets, sheetwiseSets);
        QCOMPARE(p.workAndTurnSets, turnSets);
        if (kind == QStringLiteral("booklet")) {
            QVERIFY(p.sheetwiseTicked && p.workAndTurnTicked);
            QCOMPARE(p.sheetwiseColours, QStringLiteral("4"));
            QCOMPARE(p.workAndTurnColours, QStringLiteral("4"));
        }
    }

    // A missing divisor or zero press sheets makes SuggestSignatures return false rather than
    // throw. The booklet case also shows that the spoilage text already on the panel survives the
    // refusal.
    void suggestSignaturesStopsOnZero()
    {
        TicketPanel p;
        p.booklet = true;
        p.pCount = QStringLiteral("16");
        p.spoilage = QStringLiteral("5");
        QVERIFY(!SuggestSignatures(p, perForm(50, 30, false))); // no ups
        QCOMPARE(p.spoilage, QStringLiteral("5"));
        TicketPanel q;
        q.pressSheets = QStringLiteral("0");
        QVERIFY(!SuggestSignatures(q, perForm(50, 30, false)));
    }

    void pressAndPaperSheets_data()
    {
        QTest::addColumn<bool>("booklet");
        QTest::addColumn<double>("Q");
        QTest::addColumn<double>("P");
        QTest::addColumn<double>("U");
        QTest::addColumn<double>("perCopy");
        QTest::addColumn<bool>("even");
        QTest::addColumn<double>("sheets");
        QTest::newRow("booklet 10 pages") << true << 1000.0 << 10.0 << 4.0 << 1.0 << false << 1250.0;
        // An odd page is dropped: 11 pages count as 5 leaves, as 10 do, and 1000 x 5 / 4 = 1250.
        // Using 11 / 2 directly would give 1375.
        QTest::newRow("booklet 11 pages") << true << 1000.0 << 11.0 << 4.0 << 1.0 << false << 1250.0;
        // 3 pages a copy on 8 ups: 1000 x 3 / 8 = 375. The perCopy figure multiplies the quantity
        // when the part is not a booklet.
        QTest::newRow("pages per copy") << false << 1000.0 << 0.0 << 8.0 << 3.0 << false << 375.0;
        QTest::newRow("copies over ups") << false << 1000.0 << 0.0 << 3.0 << 1.0 << false << 333.0;
        QTest::newRow("half rounds up") << false << 1001.0 << 0.0 << 2.0 << 1.0 << false << 501.0;
        // With the even flag the sheets per copy are rounded first, halves going to the even
        // number, and then multiplied: 10 pages are 5 leaves, 5 / 2 = 2.5 becomes 2, and 2 x 1000
        // = 2000. Ordinary rounding would give 3000.
        QTest::newRow("sets key-up: 2.5 rounds even") << true << 1000.0 << 10.0 << 2.0 << 1.0 << true << 2000.0;
        QTest::newRow("sets key-up: 1.25 rounds to 1") << true << 1000.0 << 10.0 << 4.0 << 1.0 << true << 1000.0;
    }
    void pressAndPaperSheets()
    {
        QFETCH(bool, booklet);
        QFETCH(double, Q);
        QFETCH(double, P);
        QFETCH(double, U);
        QFETCH(double, perCopy);
        QFETCH(bool, even);
        QFETCH(double, sheets);
        QCOMPARE(TicketPressSheets(booklet, Q, P, U, perCopy, even), sheets);
        // (1000 + 50) / 4 = 262.5 must go up to 263; rounding halves to even would give 262. This
        // and the two checks after it that take fixed figures repeat unchanged for each data row.
        QCOMPARE(PaperSheets(1000, 50, 4), 263.0); // 262.5 rounded
        QCOMPARE(TicketPlates(2, 1, 1), 6.0);
        QVERIFY_THROWS_EXCEPTION(CostingError, PaperSheets(1000, 50, 0));
        QVERIFY_THROWS_EXCEPTION(CostingError, TicketPressSheets(booklet, Q, P, 0, perCopy));
    }

    // Applying a template has to run the whole chain in order. The quantity over the new ups gives
    // 10000 / 8 = 1250 press sheets, one sheetwise signature gives 2 x 50 = 100 spoilage, and
    // (1250 + 100) / 2 cuts = 675 paper sheets. With the old spoilage of 0 still in use, paper
    // would come to 625.
    void sizeTemplate()
    {
        TicketPanel p;
        p.quantity = QStringLiteral("10000");
        p.sheetwiseTicked = true;
        p.sheetwiseSets = QStringLiteral("1");
        p.spoilage = QStringLiteral("0");
        TicketSizes sizes;
        ApplySizeTemplate(p, sizes, SizeTemplate{787, 1092, 520, 740, 8, 2}, perForm(50, 30, false));
        QCOMPARE(sizes.cutWidth, QStringLiteral("787"));
        QCOMPARE(sizes.pressLength, QStringLiteral("740"));
        QCOMPARE(p.ups, QStringLiteral("8"));
        QCOMPARE(p.pressSheets, QStringLiteral("1250"));
        QCOMPARE(p.spoilage, QStringLiteral("100"));
        QCOMPARE(p.paperSheets, QStringLiteral("675"));
    }

    // The panel starts with 7 press sheets and 9 paper sheets, figures that do not follow from its
    // quantity. A result of 7 or 9 therefore means that the trigger did not touch that box.
    void ticketTriggers_data()
    {
        QTest::addColumn<int>("trigger");
        QTest::addColumn<bool>("autoCalc");
        QTest::addColumn<bool>("partSelected");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("pressSheets");
        QTest::addColumn<QString>("paperSheets");
        QTest::addColumn<QString>("pCount");
        using TT = TicketTrigger;
        // 4000 / 2 = 2000 press sheets, 100 spoilage for the ticked sheetwise signature, and (2000
        // + 100) / 2 = 1050. The work-and-turn box is not ticked, so its set adds nothing even
        // though its sets field holds 1.
        QTest::newRow("ups: press sheets, paper") << int(TT::Ups) << true << true << "" << "2000" << "1050" << "";
        QTest::newRow("ups: auto off") << int(TT::Ups) << false << true << "" << "7" << "9" << "";
        QTest::newRow("quantity: not gated by auto") << int(TT::Quantity) << false << true << "" << "2000" << "1050" << "";
        // Changing the cuts keeps the 7 press sheets but renews the spoilage: (7 + 100) / 2 =
        // 53.5, rounded to 54.
        QTest::newRow("cuts") << int(TT::Cuts) << true << true << "" << "7" << "54" << "";
        // The spoilage typed by the user is taken as it stands and not worked out again: (7 + 0) /
        // 2 = 3.5, rounded to 4.
        QTest::newRow("spoilage: empty counts 0") << int(TT::Spoilage) << false << true << "" << "7" << "4" << "";
        QTest::newRow("P count without part") << int(TT::PCount) << true << false << QStringLiteral("请选择部件") << "7" << "9" << "";
        QTest::newRow("work-and-turn sets, auto off") << int(TT::WorkAndTurnSets) << false << true << "" << "2000" << "1050" << "";
        QTest::newRow("sheetwise sets, auto off") << int(TT::SheetwiseSets) << false << true << "" << "7" << "9" << "";
        // Here the work-and-turn set does count: (2000 + 100 + 30) / 2 = 1065, against 1050 in the
        // first row. The click also fills in 4 pages and the work-and-turn colours.
        QTest::newRow("cover clicked") << int(TT::BookletClicked) << true << true << "" << "2000" << "1065" << "4";
    }
    void ticketTriggers()
    {
        QFETCH(int, trigger);
        QFETCH(bool, autoCalc);
        QFETCH(bool, partSelected);
        QFETCH(QString, message);
        QFETCH(QString, pressSheets);
        QFETCH(QString, paperSheets);
        QFETCH(QString, pCount);
        TicketPanel p;
        p.partName = QStringLiteral("封面");
        p.partSelected = partSelected;
        p.quantity = QStringLiteral("4000");
        p.ups = QStringLiteral("2");
        p.cuts = QStringLiteral("2");
        p.pressSheets = QStringLiteral("7");
        p.paperSheets = QStringLiteral("9");
        p.spoilage = QStringLiteral("");
        p.sheetwiseTicked = true;
        p.sheetwiseSets = QStringLiteral("1");
        p.workAndTurnSets = QStringLiteral("1");
        const QString msg = ApplyTicketTrigger(p, TicketTrigger(trigger), autoCalc, perForm(50, 30, false));
        QCOMPARE(msg, message);
        QCOMPARE(p.pressSheets, pressSheets);
        QCOMPARE(p.paperSheets, paperSheets);
        QCOMPARE(p.pCount, pCount);
        if (trigger == int(TicketTrigger::BookletClicked))
            QCOMPARE(p.workAndTurnColours, QStringLiteral("4"));
    }

    // The Chinese numeral cannot be read as a number. The quantity and ups are valid, so the
    // failure comes from the sets, and a panel changed halfway would show 2000 press sheets here.
    void triggerRefusesBadText()
    {
        TicketPanel p;
        p.quantity = QStringLiteral("4000");
        p.ups = QStringLiteral("2");
        p.cuts = QStringLiteral("2");
        p.sheetwiseTicked = true;
        p.sheetwiseSets = QStringLiteral("一");
        p.pressSheets = QStringLiteral("7");
        QVERIFY_THROWS_EXCEPTION(CostingError, ApplyTicketTrigger(p, TicketTrigger::Ups, true, perForm(50, 30, false)));
        QCOMPARE(p.pressSheets, QStringLiteral("7")); // the press sheets computed first are not kept
    }

    // The quantities are for 1000 sheets of 787 x 1092, whose product is 859404. By weight that is
    // 859404 x 157 x 1000 / 10^12 = 0.134926428. By area the divisor depends on two flags: 10,000
    // for offset in cm, 1,000,000 for offset in mm, 100 for web in cm and 1000 for web in mm.
    void paperCost_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("factor");
        QTest::addColumn<bool>("web");
        QTest::addColumn<bool>("mm");
        QTest::addColumn<double>("quantity");
        QTest::newRow("by weight") << QStringLiteral("吨") << 157.0 << false << false << 0.134926428;
        QTest::newRow("sheets") << QStringLiteral("张") << 0.0 << false << false << 1000.0;
        QTest::newRow("m2 offset cm") << QStringLiteral("m2") << 0.0 << false << false << 85940.4;
        QTest::newRow("m2 offset mm") << QStringLiteral("m2") << 0.0 << false << true << 859.404;
        QTest::newRow("m2 web cm") << QStringLiteral("m2") << 0.0 << true << false << 8594040.0;
        QTest::newRow("m2 web mm") << QStringLiteral("m2") << 0.0 << true << true << 859404.0;
    }
    void paperCost()
    {
        QFETCH(QString, unit);
        QFETCH(double, factor);
        QFETCH(bool, web);
        QFETCH(bool, mm);
        QFETCH(double, quantity);
        MaterialData m{2.0, 0.0, unit, factor};
        QCOMPARE(MaterialQuantity(m, 1000, 787, 1092, web, mm), quantity);
        // The lookup tells paper from board by id, so one call can price both. It captures m by
        // reference, which holds because it is used only within this test body.
        const MaterialLookup lookup = [&](const QString &id) {
            return id == QStringLiteral("P1") ? m : MaterialData{3.0, 5.0, QStringLiteral("m2"), 0};
        };
        MaterialBoxes paper{QStringLiteral(" 铜版纸 "), QStringLiteral("P1"), QStringLiteral("787"), QStringLiteral("1092"),
                            QStringLiteral("1000")};
        MaterialBoxes none;
        // price 2 x (1 + 10 %) = 2.2
        QCOMPARE(CalcPaperCost(paper, none, web, 10, mm, lookup), Sig15(quantity * 2.2));
        // Corrugated board by area always divides by 10,000 (or 1,000,000), and its batch
        // price 5 beats 3 x 1.1.
        MaterialBoxes board{QStringLiteral("瓦楞"), QStringLiteral("W1"), QStringLiteral("100"), QStringLiteral("200"),
                            QStringLiteral("10")};
        // The batch price is used without the 10 % surcharge: in cm, 10 x 100 x 200 / 10,000 = 20
        // at 5 gives 100, where 3 x 1.1 would give 66.
        QCOMPARE(CalcPaperCost(none, board, web, 10, mm, lookup), Sig15(10 * 100 * 200 / (mm ? 1e6 : 1e4) * 5));
        MaterialBoxes emptySheets = paper;
        emptySheets.sheets = QStringLiteral(" ");
        // A sheet count of blanks means no paper and costs 0; it is not refused as bad text.
        QCOMPARE(CalcPaperCost(emptySheets, none, web, 10, mm, lookup), 0.0);
    }

    // The job ticket counts paper sold by area per 100 (per 1000 for "mm") whatever the press
    // kind; board by area keeps its 10,000.
    void ticketPaperCost()
    {
        const MaterialLookup lookup = [](const QString &id) {
            return id == QStringLiteral("P1") ? MaterialData{2.0, 0.0, QStringLiteral("m2"), 0}
                                              : MaterialData{3.0, 0.0, QStringLiteral("m2"), 0};
        };
        const MaterialBoxes paper{QStringLiteral("不干胶"), QStringLiteral("P1"), QStringLiteral("30"), QStringLiteral("500"),
                                  QStringLiteral("2")};
        const MaterialBoxes board{QStringLiteral("瓦楞"), QStringLiteral("W1"), QStringLiteral("100"), QStringLiteral("200"),
                                  QStringLiteral("10")};
        // 2 x 30 x 500 / 100 = 300 at a price of 2 gives 600; the next line's divisor of 1000
        // gives 60. The surcharge is 0, so the result is the bare quantity times the price.
        QCOMPARE(TicketPaperCost(paper, {}, 0, false, lookup), 2 * 30 * 500 / 100.0 * 2);
        QCOMPARE(TicketPaperCost(paper, {}, 0, true, lookup), 2 * 30 * 500 / 1000.0 * 2);
        QCOMPARE(TicketPaperCost({}, board, 0, false, lookup), 10 * 100 * 200 / 10000.0 * 3);
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the generated .moc has to be included
// below it; without that the test's meta-object code is not linked in.
TAVREL_TEST(ImpositionTest);
#include "ImpositionTest.moc"
