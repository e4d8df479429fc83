/*
 * Lays out reports and checks what lands on the pages, either as a text dump held against a golden
 * file or object by object. A test builds datasets, binds them to a Report by address, gives it a
 * template from a file, inline XML or Band values put together in code, and calls prepare(). The
 * data has to outlive the last prepare(), so it is a local of the same test. Objects on a page are
 * expected in print order, which the comparisons of text lists rely on. The class has no members,
 * so the tests pass nothing on to each other.
 */
#include "ReportFixtures.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "platform/data/DataSet.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

// The layout pass: golden dumps of the generic bill, page breaks, links and sums.
class RenderTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs a slot ending in _data first and then calls the slot of the same name once for
    // each row. The values of a row follow the order of the columns, and QFETCH finds a column by
    // name and type, so a renamed column must change in both slots. A plain string literal is
    // stored as a QString and so fits the golden column.
    void billMatchesGolden_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("golden");
        QTest::newRow("one page") << 3 << 1 << "bill_one_page.txt";
        QTest::newRow("three pages") << 100 << 3 << "bill_multi_page.txt";
    }
    void billMatchesGolden()
    {
        QFETCH(int, lines);
        QFETCH(int, pages);
        QFETCH(QString, golden);
        auto bill = fixture::makeBill(lines);
        rpt::Report r;
        fixture::setUp(r, bill);
        QString err;
        QVERIFY2(r.loadFromFile(fixture::sourceTemplate(QStringLiteral("BILL.rmf")), &err), qPrintable(err));
        const rpt::PreparedReport p = r.prepare();
        // The page count is compared before the dump, so a break that moved shows up as a wrong
        // number and not just as the first differing line of a long text.
        QCOMPARE(p.pages.size(), pages);
        QString diff;
        QVERIFY2(fixture::matchesGolden(p.dump(), golden, &diff), qPrintable(diff));
    }

    // Looks at the pages themselves instead of a golden file. Page 1 must already print the total
    // of 3, so the page texts can only be final once the whole report is laid out.
    void multiPageRepeatsHeadersAndNumbersPages()
    {
        auto bill = fixture::makeBill(100);
        rpt::Report r;
        fixture::setUp(r, bill);
        QVERIFY(r.loadFromFile(fixture::sourceTemplate(QStringLiteral("BILL.rmf"))));
        const rpt::PreparedReport p = r.prepare();
        int lines = 0;
        for (int i = 0; i < p.pages.size(); ++i) {
            const auto &objs = p.pages.at(i).objects;
            QVERIFY(std::any_of(objs.begin(), objs.end(), [](const rpt::RenderObject &o) { return o.text == QStringLiteral("品名"); }));
            QVERIFY(std::any_of(objs.begin(), objs.end(),
                                [&](const rpt::RenderObject &o) { return o.text == QStringLiteral("第%1页 共3页").arg(i + 1); }));
            for (const rpt::RenderObject &o : objs) {
                // QRectF::bottom() is the top plus the height, so an object may end at 287 at the
                // lowest; the 1e-6 absorbs rounding from heights added up row by row. The object's
                // text serves as the failure message.
                QVERIFY2(o.rect.bottom() <= 297 - 10 + 1e-6, qPrintable(o.text)); // inside the bottom margin
                // The column heading reads exactly 品名 and the lines read 品名1 to 品名100. Counting by
                // the prefix alone would take in the heading of each page too and give at least
                // 103 over three pages.
                if (o.text.startsWith(QStringLiteral("品名")) && o.text != QStringLiteral("品名"))
                    ++lines;
            }
        }
        QCOMPARE(lines, 100);
        // The total appears once, after the last line: 1.5 * (1 + ... + 100) = 7575.
        QCOMPARE(p.find(QStringLiteral("7,575.00")), QList<int>{3});
    }

    // These rows call formatValue directly, without a report. A 0 after the point is a digit that
    // always prints, a # one that prints only when it is needed: 2.0 gives "2.0" under "0.0#",
    // while 1000.0 under "0.##" loses the point as well. Decimals beyond the format are rounded,
    // so 2.6 becomes 3 under "0".
    void numberFormats_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("fixed decimals") << 1000.0 << "0.00" << "1000.00";
        QTest::newRow("grouped") << 8150.0 << "#,0.00" << "8,150.00";
        QTest::newRow("optional decimals, whole") << 1000.0 << "0.##" << "1000";
        QTest::newRow("optional decimals, half") << 0.5 << "0.##" << "0.5";
        QTest::newRow("optional decimals, rounded") << 0.0343762 << "0.##" << "0.03";
        QTest::newRow("one fixed, one optional") << 2.0 << "0.0#" << "2.0";
        QTest::newRow("no decimals") << 2.6 << "0" << "3";
        QTest::newRow("none given") << 1350.25 << "" << "1350.25";
    }
    void numberFormats()
    {
        QFETCH(double, value);
        QFETCH(QString, format);
        QFETCH(QString, text);
        QCOMPARE(rpt::formatValue(value, format), text);
    }

    // A function the program registers takes the value of its argument; a name that nothing
    // answers prints empty and is reported; lines without their dataset leave out the table.
    void functionsUnknownNamesAndAbsentLines()
    {
        auto bill = fixture::makeBill(3);
        rpt::Report r;
        fixture::setUp(r, bill);
        // The argument is worked out before the call: Sum yields 9 and Twice receives that number.
        // The sum stands in a title band without a dataset of its own, so it runs over the whole
        // of Detail.
        r.setFunction(QStringLiteral("Twice"), [](const QVariant &v) -> QVariant { return v.toDouble() * 2; });
        rpt::ReportTemplate t;
        QVERIFY(t.fromXml("<report><page name=\"p\">"
                          "<band type=\"ReportTitle\" height=\"15\">"
                          "<text x=\"0\" y=\"0\" w=\"50\" h=\"5\">A[Twice(Sum(Detail.fdblMoney))]</text>"
                          "<text x=\"0\" y=\"5\" w=\"50\" h=\"5\">B[fstrNoSuchField][Master.fstrNoSuch][NoFunction(1)]</text>"
                          "<text x=\"0\" y=\"10\" w=\"50\" h=\"5\">C[Sum(Detail.fdblNoSuch)][Sum(Nowhere.fdblMoney)]</text>"
                          "</band>"
                          "<band type=\"DetailHeader\" height=\"5\"><text x=\"0\" y=\"0\" w=\"50\" h=\"5\">Heading</text></band>"
                          "<band type=\"DetailData\" height=\"5\" dataset=\"Lines\"><text x=\"0\" y=\"0\" w=\"50\" h=\"5\">L</text></band>"
                          "<band type=\"DetailFooter\" height=\"5\"><text x=\"0\" y=\"0\" w=\"50\" h=\"5\">Total</text></band>"
                          "</page></report>"));
        // setUp() has added Master and Detail only, while the table's data band asks for Lines.
        // The heading and the footer name no dataset themselves, yet they depend on that band and
        // must stay away with it.
        r.setTemplate(t);
        // The list of unknown names is expected sorted, capitals before small letters:
        // fstrNoSuchField is the first name in text B but stands last. As the whole list is
        // compared, the absent dataset Lines must not appear in it.
        rpt::PreparedReport p = r.prepare();
        // 1.5 * (1 + 2 + 3) = 9, twice 18.
        QCOMPARE(p.find(QStringLiteral("A18")), QList<int>{1});
        // find() answers with page numbers counted from 1, so an empty list means that the text is
        // on no page.
        QCOMPARE(p.find(QStringLiteral("Heading")), QList<int>{});
        QCOMPARE(p.find(QStringLiteral("Total")), QList<int>{});
        // A sum over a field or a dataset that is not there is reported too.
        QCOMPARE(p.unknownNames, (QStringList{QStringLiteral("Master.fstrNoSuch"), QStringLiteral("NoFunction(1)"),
                                              QStringLiteral("Sum(Detail.fdblNoSuch)"), QStringLiteral("Sum(Nowhere.fdblMoney)"),
                                              QStringLiteral("fstrNoSuchField")}));
        // With its dataset the table prints, heading, lines and total.
        r.addDataSet(QStringLiteral("Lines"), bill.detail.get());
        // The same Report is laid out a second time, now with Lines bound to the detail rows.
        // prepare() therefore has to work from the datasets as they are at the call and must not
        // hold on to the outcome of the first run.
        p = r.prepare();
        QCOMPARE(p.find(QStringLiteral("Heading")), QList<int>{1});
        QCOMPARE(p.find(QStringLiteral("Total")), QList<int>{1});
    }

    void detailsFollowTheirMasterRow()
    {
        // Three levels are linked by value: m holds the master rows, d their details through No,
        // and dd the steps of a detail through Item. They are declared before the Report that is
        // given their addresses, so they are destroyed after it.
        db::DataSet m, d, dd;
        m.addField(QStringLiteral("No"), QMetaType::QString);
        m.open();
        m.appendRecord({QStringLiteral("A")});
        m.appendRecord({QStringLiteral("B")});
        d.addField(QStringLiteral("No"), QMetaType::QString);
        d.addField(QStringLiteral("Item"), QMetaType::QString);
        d.addField(QStringLiteral("Qty"), QMetaType::Double);
        d.open();
        // The two rows of A are kept apart by the row of B. Printing a1 and a2 together under A
        // shows that the link picks matching rows from the whole dataset and does not stop at the
        // first one that differs.
        d.appendRecord({QStringLiteral("A"), QStringLiteral("a1"), 2.0});
        d.appendRecord({QStringLiteral("B"), QStringLiteral("b1"), 3.0});
        d.appendRecord({QStringLiteral("A"), QStringLiteral("a2"), 4.0});
        dd.addField(QStringLiteral("Item"), QMetaType::QString);
        dd.addField(QStringLiteral("Step"), QMetaType::QString);
        dd.open();
        // Only a2 has steps. For a1 and b1 the third level finds no rows and prints nothing, not
        // even an empty line.
        dd.appendRecord({QStringLiteral("a2"), QStringLiteral("印刷")});
        dd.appendRecord({QStringLiteral("a2"), QStringLiteral("裁切")});
        // A link pairs a field of the row above with a field of the band's own dataset; both sides
        // have the same name here. [Line] starts again at 1 under each master row. The same
        // Sum(D.Qty) depends on where it stands: the footer adds the linked rows, 2 + 4 = 6 for A
        // and 3 for B, while the summary adds all of them, 9.
        const QByteArray xml = R"(<report><page paper="A5">
            <band type="MasterData" height="5" dataset="M"><text x="0" y="0" w="20" h="5">M:[No]</text></band>
            <band type="DetailData" height="5" dataset="D" link="No=No"><text x="5" y="0" w="30" h="5">[Line] [Item]</text></band>
            <band type="DetailDetailData" height="5" dataset="DD" link="Item=Item"><text x="10" y="0" w="30" h="5">[DD.Step]</text></band>
            <band type="DetailFooter" height="5"><text x="5" y="0" w="30" h="5">[Sum(D.Qty)]</text></band>
            <band type="ReportSummary" height="5"><text x="5" y="0" w="30" h="5">[Sum(D.Qty):0.00]</text></band>
            </page></report>)";
        rpt::Report r;
        r.addDataSet(QStringLiteral("M"), &m);
        r.addDataSet(QStringLiteral("D"), &d);
        r.addDataSet(QStringLiteral("DD"), &dd);
        QString err;
        QVERIFY2(r.loadFromXml(xml, &err), qPrintable(err));
        QStringList texts;
        // value(0) gives an empty page if there is none, so a layout without pages fails the
        // comparison below instead of reading out of range.
        for (const auto &o : r.prepare().pages.value(0).objects)
            texts << o.text;
        QCOMPARE(texts, (QStringList{"M:A", "1 a1", "2 a2", "印刷", "裁切", "6", "M:B", "1 b1", "3", "9.00"}));
    }

    // A group heading printed once per group (repeat="0"), afresh in each band's run; sections
    // marked continue="1" go on on the same sheet, which keeps the footer of the page that
    // started it, and a section that overflows takes a new sheet with that header and footer.
    void groupHeadingsAndContinuedSections_data()
    {
        QTest::addColumn<int>("rows");  // rows of the second section
        QTest::addColumn<int>("sheets");
        QTest::newRow("one sheet") << 2 << 1;
        // With bands 5 high, the header, four rows of A, the heading, 40 rows of B and the footer
        // need 5 + 20 + 5 + 200 + 5 = 235, more than the 210 of an A5 sheet. With 2 rows of B the
        // same sum is 45.
        QTest::newRow("overflow") << 40 << 2;
    }
    void groupHeadingsAndContinuedSections()
    {
        QFETCH(int, rows);
        QFETCH(int, sheets);
        db::DataSet a, b;
        for (db::DataSet *ds : {&a, &b}) {
            ds->addField(QStringLiteral("Part"), QMetaType::QString);
            ds->addField(QStringLiteral("Step"), QMetaType::QString);
            ds->open();
        }
        // The value 封面 comes back after 内页. It must print again there, because repeat="0" compares
        // a row with the one before it and not with all values seen so far.
        a.appendRecord({QStringLiteral("封面"), QStringLiteral("菲林")});
        a.appendRecord({QStringLiteral("封面"), QStringLiteral("CTP")});
        a.appendRecord({QStringLiteral("内页"), QStringLiteral("菲林")});
        a.appendRecord({QStringLiteral("封面"), QStringLiteral("打样")});
        for (int i = 0; i < rows; ++i)
            b.appendRecord({QStringLiteral("封面"), QStringLiteral("S%1").arg(i)});
        // Dataset A ends with 封面 and dataset B begins with it, so the second section shows its
        // first part only if the comparison starts afresh for that band. The second page element
        // has no header or footer bands, so whatever its sheets show of these comes from the
        // first.
        const QByteArray xml = R"(<report><page paper="A5">
            <band type="PageHeader" height="5"><text x="0" y="0" w="30" h="5">头</text></band>
            <band type="DetailData" height="5" dataset="A"><text name="Memo" x="0" y="0" w="20" h="5" repeat="0">[Part]</text><text x="20" y="0" w="20" h="5">[Step]</text></band>
            <band type="PageFooter" height="5"><text x="0" y="0" w="30" h="5">第[Page]页 共[Pages]页</text></band>
            </page><page paper="A5" continue="1">
            <band type="DetailHeader" height="5"><text x="0" y="0" w="30" h="5">第二节</text></band>
            <band type="DetailData" height="5" dataset="B"><text x="0" y="0" w="20" h="5" repeat="0">[Part]</text><text x="20" y="0" w="20" h="5">[Step]</text></band>
            </page></report>)";
        rpt::Report r;
        r.addDataSet(QStringLiteral("A"), &a);
        r.addDataSet(QStringLiteral("B"), &b);
        QString err;
        QVERIFY2(r.loadFromXml(xml, &err), qPrintable(err));
        // Written and read back, the template keeps both marks.
        QVERIFY(r.templ().toXml().contains("repeat=\"0\""));
        QVERIFY(r.templ().toXml().contains("continue=\"1\""));
        const rpt::PreparedReport p = r.prepare();
        QCOMPARE(p.pages.size(), sheets);
        QStringList first;
        for (const auto &o : p.pages.value(0).objects)
            first << o.text;
        QCOMPARE(first.mid(0, 10), (QStringList{"头", "封面", "菲林", "", "CTP", "内页", "菲林", "封面", "打样", "第二节"}));
        // The second section's first row shows its part again; its repeats are empty.
        QCOMPARE(first.mid(10, 4), (QStringList{"封面", "S0", "", "S1"}));
        // Every sheet must carry one header and one footer, the overflow sheet included. The total
        // in the footer counts sheets and not page elements: it stays 1 when both sections share a
        // sheet.
        for (int i = 0; i < sheets; ++i) {
            QStringList texts;
            for (const auto &o : p.pages.value(i).objects)
                texts << o.text;
            QCOMPARE(texts.count(QStringLiteral("头")), 1);
            QCOMPARE(texts.filter(QStringLiteral("共%1页").arg(sheets)).size(), 1);
        }
    }

    void expressionsAndFormats_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The band used by this test runs over Master, so a bare field name is looked up there; a
        // field of another dataset needs the dataset's name in front. What follows the colon is
        // the format.
        QTest::newRow("field of the band") << "[fstrCustomerName]" << "华南彩印有限公司";
        QTest::newRow("dataset and quoted field") << "[Master.\"fstrMakePerson\"]" << "张三";
        QTest::newRow("date") << "[Master.fdatMakeDate]" << "2026-03-09";
        QTest::newRow("date format") << "[fdatMakeDate:yyyy年MM月dd日]" << "2026年03月09日";
        QTest::newRow("variable") << "单号[BillNo]" << "单号TST0001";
        QTest::newRow("sum of all lines") << "[Sum(Detail.fdblMoney):#,0.00]" << "9.00";
        // Detail has three rows but no band runs over it here, so the name gives the value of its
        // first row.
        QTest::newRow("number without format") << "[Detail.fdblQty]" << "1";
        // The angle brackets make the empty result visible. An expected empty string would also
        // equal the text of the default object that value(0) returns when nothing was printed.
        QTest::newRow("unknown field prints empty") << "<[Master.nope]>" << "<>";
        QTest::newRow("unclosed bracket kept") << "a[b" << "a[b";
    }
    void expressionsAndFormats()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        auto bill = fixture::makeBill(3);
        rpt::Report r;
        fixture::setUp(r, bill);
        // blank() supplies a template that already has a page, which is why pages[0] can be used
        // below without adding one.
        rpt::ReportTemplate t = rpt::ReportTemplate::blank(QStringLiteral("p"));
        rpt::Band b;
        b.type = rpt::BandType::MasterData;
        b.dataset = QStringLiteral("Master");
        rpt::ReportObject o;
        o.text = text;
        o.rect = QRectF(0, 0, 50, 5);
        b.objects << o;
        t.pages[0].bands << b;
        r.setTemplate(t);
        QCOMPARE(r.prepare().pages.value(0).objects.value(0).text, expected);
    }

    // A quantity total adds its rows only where they share the unit; "a|b" prints the first
    // alternative holding a value; Neg prints a figure kept negative as the positive one.
    void unitTotalsAlternativesAndNeg_data()
    {
        QTest::addColumn<QString>("secondUnit");
        QTest::addColumn<QStringList>("expected");
        // The first two texts come from the data rows: the first has no Count and falls back to
        // Count2, 7; the second has Count 3, so its Count2 of 9 is passed over. The other three
        // are the footer's texts from left to right.
        QTest::newRow("one unit") << QStringLiteral("张") << QStringList{"7", "3", "5", "-5", "0"};
        // With different units 2 + 3 has no meaning and the total with a unit prints empty, while
        // the plain Sum inside Neg still gives 5 and prints -5.
        QTest::newRow("two units") << QStringLiteral("个") << QStringList{"7", "3", "", "-5", "0"};
    }
    void unitTotalsAlternativesAndNeg()
    {
        QFETCH(QString, secondUnit);
        QFETCH(QStringList, expected);
        db::DataSet d;
        d.addField(QStringLiteral("Qty"), QMetaType::Double);
        d.addField(QStringLiteral("Unit"), QMetaType::QString);
        d.addField(QStringLiteral("Count"), QMetaType::Double);
        d.addField(QStringLiteral("Count2"), QMetaType::Double);
        d.open();
        d.appendRecord({2.0, QStringLiteral("张"), QVariant(), 7.0});
        d.appendRecord({3.0, secondUnit, 3.0, 9.0});
        const QByteArray xml = R"(<report><page paper="A5">
            <band type="DetailData" height="5" dataset="D"><text x="0" y="0" w="20" h="5">[Count|Count2]</text></band>
            <band type="DetailFooter" height="5">
             <text x="0" y="0" w="20" h="5">[Sum(D.Qty, Unit)]</text>
             <text x="20" y="0" w="20" h="5">[Neg(Sum(D.Qty))]</text>
             <text x="40" y="0" w="20" h="5">[Neg(Sum(D.Nothing, Unit))]</text>
            </band>
            </page></report>)";
        rpt::Report r;
        r.addDataSet(QStringLiteral("D"), &d);
        QString err;
        QVERIFY2(r.loadFromXml(xml, &err), qPrintable(err));
        // The unknown field D.Nothing counts as 0 once Neg takes it, so "0" prints and not an
        // empty text, but the inner Sum is still reported, without the Neg around it. Mixed units
        // are not reported as an unknown name.
        const rpt::PreparedReport p = r.prepare();
        QStringList texts;
        for (const auto &o : p.pages.value(0).objects)
            texts << o.text;
        QCOMPARE(texts, expected);
        QCOMPARE(p.unknownNames, QStringList{QStringLiteral("Sum(D.Nothing, Unit)")});
    }

    // A text fits its box as the painter draws it: wrapped lines within the box's height, a word
    // wider than the box broken inside it (a number or code then needs two lines).
    void textFitsItsBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<int>("lines");
        const QString name = QStringLiteral("深圳市美味食品有限公司");
        QTest::newRow("one line") << name << 40.0 << 6.0 << true << 1;
        // A word a little wider than its box prints narrowed on one line; a wider one wraps.
        QTest::newRow("narrowed on one line") << name << 36.0 << 6.0 << true << 1;
        // The wrapped cases come in pairs with the same width: two lines are too many for a height
        // of 6 and fit in 9. The line count is the same in both, since it depends on the width and
        // not on the height.
        QTest::newRow("wrapped past the height") << name << 24.0 << 6.0 << false << 2;
        QTest::newRow("wrapped within the height") << name << 24.0 << 9.0 << true << 2;
        QTest::newRow("a word wider than the box, one line high") << QStringLiteral("CKD202511000001") << 20.0 << 6.0 << false << 2;
        QTest::newRow("a word wider than the box, broken inside it") << QStringLiteral("CKD202511000001") << 20.0 << 9.0 << true << 2;
        QTest::newRow("words wrap at their spaces") << QStringLiteral("210x140 x60mm") << 15.0 << 9.0 << true << 2;
        // An empty text still counts as one line and fits even a box too small for a character.
        QTest::newRow("empty") << QString() << 1.0 << 1.0 << true << 1;
    }
    void textFitsItsBox()
    {
        QFETCH(QString, text);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(bool, fits);
        QFETCH(int, lines);
        rpt::RenderObject o;
        o.text = text;
        // The box stands away from the origin, so a check that mixed up its position with its size
        // would give other results.
        o.rect = QRectF(10, 10, width, height);
        // Wrapping depends on the width of the glyphs, so the widths in the table hold for this
        // family and size only.
        o.fontFamily = QStringLiteral("SimSun");
        o.fontSize = 9;
        QCOMPARE(rpt::textFits(o), fits);
        QCOMPARE(rpt::textLines(o), lines);
    }

    // A row whose text needs more lines than its cell holds grows: the text shows whole, the
    // other cells of its row grow with it (one height for the row's frames), what lies below in
    // the band moves down as far, and the next row starts below it.
    void aRowGrowsToItsText()
    {
        rpt::ReportTemplate t = rpt::ReportTemplate::blank(QStringLiteral("p"));
        rpt::Band b;
        b.type = rpt::BandType::DetailData;
        b.dataset = QStringLiteral("Detail");
        b.height = 8;
        auto cell = [](double x, double y, double w, double h, const QString &text) {
            rpt::ReportObject o;
            o.rect = QRectF(x, y, w, h);
            o.text = text;
            o.fontSize = 9;
            o.frame = true;
            return o;
        };
        // Two cells 6 high stand side by side, with a third, 2 high, below them across the full
        // width. Only the name can need more room; the other two show how the rest of the band
        // follows.
        b.objects << cell(0, 0, 20, 6, QStringLiteral("[name]")) << cell(20, 0, 30, 6, QStringLiteral("[qty]"))
                  << cell(0, 6, 50, 2, QString());
        t.pages[0].bands << b;
        db::DataSet ds;
        ds.addField(QStringLiteral("name"), QMetaType::QString);
        ds.addField(QStringLiteral("qty"), QMetaType::Double);
        ds.open();
        ds.appendRecord({QStringLiteral("深圳市美味食品有限公司月饼礼盒"), 5.0});
        ds.appendRecord({QStringLiteral("彩盒"), 6.0});
        rpt::Report r;
        r.setTemplate(t);
        r.addDataSet(QStringLiteral("Detail"), &ds);
        const rpt::PreparedReport p = r.prepare();
        QCOMPARE(p.pages.size(), 1);
        const QVector<rpt::RenderObject> &o = p.pages[0].objects;
        // Two rows of three cells each: 0 to 2 belong to the long name, 3 to 5 to the short one,
        // in the order in which the band lists them.
        QCOMPARE(o.size(), 6);
        // The long name: whole in its grown cell, its row's other cell as tall.
        QVERIFY(rpt::textFits(o[0]));
        QVERIFY(rpt::textLines(o[0]) > 1);
        QVERIFY(o[0].rect.height() > 6);
        QCOMPARE(o[1].rect.height(), o[0].rect.height());
        // The band's lower cell moved down by the growth; the next row starts below the band.
        const double grown = o[0].rect.height() - 6;
        QCOMPARE(o[2].rect.top(), o[0].rect.top() + 6 + grown);
        QCOMPARE(o[2].rect.height(), 2.0);
        QCOMPARE(o[3].rect.top(), o[0].rect.top() + 8 + grown);
        // A row that fits keeps its height.
        QCOMPARE(o[3].rect.height(), 6.0);
    }

    // A band that fits on no page must be placed all the same. Moving it to a new sheet whenever
    // it does not fit would never end, and one useless move would already show as a second page.
    void tallBandDoesNotLoop()
    {
        rpt::ReportTemplate t = rpt::ReportTemplate::blank(QStringLiteral("p"), QPageSize::A5);
        rpt::Band b;
        b.type = rpt::BandType::ReportTitle;
        b.height = 500; // taller than the page
        t.pages[0].bands << b;
        rpt::Report r;
        r.setTemplate(t);
        QCOMPARE(r.prepare().pages.size(), 1);
    }
};

// Q_OBJECT is used in a source file here, so the generated moc file is included below, after the
// class it refers to.
TAVREL_TEST(RenderTest);
#include "RenderTest.moc"
