/*
 * Checks three separate parts of the report code: a template written to disk and read back, the
 * rules that turn window names, stamps and row names into file paths, and the symbols and bar
 * widths of Code 128. Most checks are table-driven: Qt Test runs a slot once for each row its
 * _data partner adds, and QFETCH picks the columns by name, so the two must agree on names and
 * types. The slots share no state and can run in any order or alone. In the path checks an empty
 * string means the name was refused.
 */
#include "platform/report/Code128.h"
#include "platform/report/ReportTemplate.h"
#include "platform/report/TemplatePaths.h"
#include "tests/support/TestRegistry.h"
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

// The template file format, the template paths and the bar-code encoder.
class TemplateTest : public QObject
{
    Q_OBJECT
private slots:
    void xmlRoundTrip()
    {
        // blank() has to supply at least one page, as pages[0] is used below without a check.
        rpt::ReportTemplate t = rpt::ReportTemplate::blank(QStringLiteral("送货单"), QPageSize::A5);
        t.pages[0].orientation = QPageLayout::Landscape;
        rpt::Band b;
        b.type = rpt::BandType::DetailData;
        b.height = 6.5;
        b.dataset = QStringLiteral("Detail");
        b.link = QStringLiteral("CKD=CKD");
        rpt::ReportObject o;
        o.name = QStringLiteral("RptTitle");
        // The angle brackets and the ampersand are XML markup, so this text comes back unchanged
        // only if it is escaped on writing.
        o.text = QStringLiteral("<金额> & [fdblMoney:#,0.00]");
        o.rect = QRectF(1.5, 2, 30, 5);
        o.bold = true;
        o.frame = true;
        o.align = Qt::AlignRight | Qt::AlignVCenter;
        b.objects << o;
        rpt::ReportObject pic;
        pic.type = rpt::ObjectType::Picture;
        pic.name = QStringLiteral("titleicon");
        pic.pictureFile = QStringLiteral("ICON\\ICON.bmp");
        b.objects << pic;
        // The band is added once both objects are in it; an object put into b after this copy
        // would not reach the page.
        t.pages[0].bands << b;

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.rmf"));
        QVERIFY(t.save(path));
        rpt::ReportTemplate u;
        QString err;
        QVERIFY2(u.load(path, &err), qPrintable(err));
        // Comparing the XML covers whatever toXml writes, but a property it left out would be
        // missing on both sides and still compare equal. The checks below therefore read values
        // from u itself.
        QCOMPARE(u.toXml(), t.toXml());
        // A5 is 148 x 210 mm upright, so 210 x 148 shows that the orientation was read back and is
        // applied to the size.
        QCOMPARE(u.pages[0].sizeMm(), QSizeF(210, 148));
        // The object was stored as RptTitle, so the lookup must ignore case.
        QCOMPARE(u.findObject(QStringLiteral("rpttitle"))->text, o.text);
        QCOMPARE(u.findObject(QStringLiteral("titleicon"))->pictureFile, pic.pictureFile);
        QVERIFY(!u.findObject(QStringLiteral("RptFax")));
    }

    void brokenFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::newRow("not xml") << QByteArray("garbage");
        QTest::newRow("other root") << QByteArray("<html/>");
        // This row and the next are well-formed XML with the expected root, so they are refused
        // only if the names inside the page are checked too.
        QTest::newRow("unknown band") << QByteArray("<report><page><band type=\"Nope\"/></page></report>");
        QTest::newRow("unknown object") << QByteArray("<report><page><band type=\"MasterData\"><circle/></band></page></report>");
    }
    void brokenFilesAreRefused()
    {
        QFETCH(QByteArray, xml);
        rpt::ReportTemplate t;
        QString err;
        QVERIFY(!t.fromXml(xml, &err));
        QVERIFY(!err.isEmpty());
        // A file can fail after its page and band have been opened, as in the unknown object row;
        // nothing read up to then may stay in the template.
        QVERIFY(t.pages.isEmpty());
        QVERIFY(!t.load(QStringLiteral("/nonexistent/x.rmf"), &err));
    }

    void layoutPaths_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<bool>("valid");
        QTest::newRow("ordinary") << "Market_Order_DocuFrm" << "20261213163500" << true;
        QTest::newRow("parent folder") << ".." << "20261213163500" << false;
        QTest::newRow("window with slash") << "a/b" << "20261213163500" << false;
        QTest::newRow("window with backslash") << "a\\b" << "20261213163500" << false;
        QTest::newRow("absolute window") << "/etc" << "20261213163500" << false;
        QTest::newRow("empty window") << "" << "20261213163500" << false;
        QTest::newRow("stamp climbing out") << "Fix_DocuFrm" << "../../../etc/passwd" << false;
        QTest::newRow("stamp with extension") << "Fix_DocuFrm" << "20261213163500.rmf" << false;
        QTest::newRow("short stamp") << "Fix_DocuFrm" << "2026121316350" << false;
        QTest::newRow("letters in stamp") << "Fix_DocuFrm" << "2026121316350a" << false;
        // Fourteen digits are not enough: the stamp must also be a real date and time.
        QTest::newRow("month 13") << "Fix_DocuFrm" << "20261313000000" << false;
        QTest::newRow("stamp with blank") << "Fix_DocuFrm" << "20261213163500 " << false;
        QTest::newRow("empty stamp") << "Fix_DocuFrm" << "" << false;
    }
    void layoutPaths()
    {
        QFETCH(QString, window);
        QFETCH(QString, stamp);
        QFETCH(bool, valid);
        const QString p = rpt::layoutPath(QStringLiteral("/opt/tavrel"), window, stamp);
        // Only emptiness is compared here, so a refused row needs no expected path.
        QCOMPARE(!p.isEmpty(), valid);
        if (valid)
            QCOMPARE(p, QStringLiteral("/opt/tavrel/ReportFile/%1/%2.rmf").arg(window, stamp));
    }

    void fixedTemplateNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("bill type") << "CKD2.rmf" << true;
        QTest::newRow("upper-case extension") << "GZDVIEW.RMF" << true;
        QTest::newRow("other extension") << "CKD.txt" << false;
        QTest::newRow("sub-folder") << "../CKD.rmf" << false;
    }
    void fixedTemplateNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(!rpt::fixedTemplatePath(QStringLiteral("/p"), name).isEmpty(), valid);
    }

    // A layout row names either its own file by stamp or a shipped template by its name.
    void rowTemplatePaths_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("path"); // empty: no file
        QTest::newRow("added layout") << "20261213163500" << "/p/ReportFile/Fix_DocuFrm/20261213163500.rmf";
        QTest::newRow("default layout") << "YWD" << "/p/ReportFile/YWD.rmf";
        QTest::newRow("variant") << "CKD2" << "/p/ReportFile/CKD2.rmf";
        QTest::newRow("climbing out") << "../../outside" << "";
        QTest::newRow("sub-folder") << "Fix_DocuFrm/20261213163500" << "";
        QTest::newRow("with extension") << "YWD.rmf" << "";
        // Month 13 makes this no valid stamp, so it is taken as the name of a shipped template and
        // resolves outside the window's folder.
        QTest::newRow("invalid stamp-like") << "20261313000000" << "/p/ReportFile/20261313000000.rmf";
        QTest::newRow("empty") << "" << "";
    }
    void rowTemplatePaths()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, path);
        QCOMPARE(rpt::rowTemplatePath(QStringLiteral("/p"), QStringLiteral("Fix_DocuFrm"), fileName), path);
        // The expected answer is derived from the path: directly under ReportFile means a shipped
        // template, while the window's folder or an empty path means it is not one.
        QCOMPARE(rpt::isFixedTemplateRow(fileName), path.startsWith(QLatin1String("/p/ReportFile/")) && !path.contains(QLatin1String("Fix_DocuFrm")));
    }

    void stampsWithinOneSecondDiffer()
    {
        const QDateTime now(QDate(2026, 12, 31), QTime(23, 59, 59));
        QSet<QString> taken;
        // Each call sees the stamps taken before it. The first gets 23:59:59 itself, the second
        // moves on one second into the new year, and the third has to step over both.
        for (int i = 0; i < 3; ++i)
            taken << rpt::nextFreeStamp(now, [&](const QString &s) { return taken.contains(s); });
        QCOMPARE(taken, (QSet<QString>{"20261231235959", "20270101000000", "20270101000001"}));
        for (const QString &s : taken)
            QVERIFY(rpt::isValidStamp(s));
    }

    void code128_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("symbols");
        // Start B, the characters, check symbol (sum of start + position * value, mod 103).
        QTest::newRow("code set B") << "Wikipedia" << QList<int>{104, 55, 73, 75, 73, 80, 69, 68, 73, 65, 88};
        // Start C, digit pairs: (105 + 12 + 2*34 + 3*56) % 103 = 44.
        QTest::newRow("digits in code set C") << "123456" << QList<int>{105, 12, 34, 56, 44};
        // Start B, "A", code C, 12 34 56: (104 + 33 + 2*99 + 3*12 + 4*34 + 5*56) % 103 = 66.
        QTest::newRow("switch to C") << "A123456" << QList<int>{104, 33, 99, 12, 34, 56, 66};
        QTest::newRow("character outside B") << "价" << QList<int>{};
        QTest::newRow("empty") << "" << QList<int>{};
    }
    void code128()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, symbols);
        QCOMPARE(rpt::Code128::symbols(text), symbols);
        const QVector<int> m = rpt::Code128::modules(text);
        int total = 0;
        // The entries are bar and space widths, so their sum is the printed width: 123456 has five
        // symbols, giving 5 * 11 + 13 = 68.
        for (int w : m)
            total += w;
        // 11 modules a symbol, 13 for the stop code.
        QCOMPARE(total, symbols.isEmpty() ? 0 : int(symbols.size()) * 11 + 13);
    }

    void code128PatternsAreWellFormed()
    {
        // Values 0 to 105 are the data, code switch and start symbols. The stop code, 106, is left
        // out because it is 13 modules wide.
        for (int s = 0; s < 106; ++s) {
            int sum = 0;
            for (const char *p = rpt::Code128::pattern(s); *p; ++p)
                sum += *p - '0';
            QCOMPARE(sum, 11);
        }
        // A value past the stop code must give null rather than read beyond the table.
        QVERIFY(!rpt::Code128::pattern(107));
    }
};

TAVREL_TEST(TemplateTest);
#include "TemplateTest.moc"
