/*
 * Checks how a grid is laid out on pages, painted and written to PDF. Each test fills an
 * ExportFixture grid, takes a snapshot of it and builds a GridPrinter from that and a PrintSetup.
 * It then prints to a file, or calls layout() with a page size before it reads the scale, the page
 * count or the rows per page. The row arithmetic rests on the fixture holding five rows more than
 * the number passed to it, so a change there means changing the 155 and the - 5 here.
 */
#include "platform/export/GridPrinter.h"
#include "platform/export/GridSnapshot.h"
#include "tests/export/ExportFixture.h"
#include "tests/support/PrintedText.h"
#include "tests/support/TestRegistry.h"
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace gridexport;
using namespace Qt::StringLiterals;

namespace {
// Counts the page objects in the raw bytes, so it depends on their dictionaries being written
// uncompressed. A file that does not open gives -1, which no page count equals.
int pdfPages(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The lookahead keeps out "/Type /Pages", the page tree's own node, which would otherwise be
    // counted as a page.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    // Latin-1 turns each byte into one character, so binary streams between the objects cannot
    // break the decoding.
    return int(QString::fromLatin1(f.readAll()).count(page));
}

PrintSetup standardSetup()
{
    PrintSetup s;
    s.headerLines = {QStringLiteral("材料明细"), QStringLiteral("2024年1月")};
    s.footerLeft = QStringLiteral("version.dll        打 印 日 期：2024-02-01");
    s.footerRight = QStringLiteral("第%1页/共%2页");
    return s;
}
} // namespace

class GridPrintTest : public QObject
{
    Q_OBJECT
private slots:
    void printsToPdfOverSeveralPages()
    {
        ExportFixture f(150);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.pdf"));
        GridPrinter printer(TakeSnapshot(f.grid), standardSetup());
        QString error;
        QVERIFY2(printer.printToPdf(path, &error), qPrintable(error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(5), QByteArray("%PDF-"));
        QVERIFY(printer.pageCount() > 1);
        // The file itself must hold as many pages as the printer reports.
        QCOMPARE(pdfPages(path), printer.pageCount());
        // Every row is on a page: the pages before the last are full.
        QVERIFY((printer.pageCount() - 1) * printer.rowsPerPage() < 155);
        // With the check before it this pins the page count to 155 over the rows per page, rounded
        // up: at 40 rows a page, 3 pages hold 120, too few, and 4 hold 160.
        QVERIFY(printer.pageCount() * printer.rowsPerPage() >= 155);
    }

    void unwritablePdfFails()
    {
        ExportFixture f;
        GridPrinter printer(TakeSnapshot(f.grid), standardSetup());
        QTemporaryDir dir;
        QString error;
        // The folder "none" is not created in the temporary directory, so the file has nowhere to
        // go.
        QVERIFY(!printer.printToPdf(dir.filePath(QStringLiteral("none/list.pdf")), &error));
        QVERIFY(!error.isEmpty());
    }

    void fitsToPageWidth_data()
    {
        QTest::addColumn<int>("columnWidth");
        QTest::addColumn<bool>("fit");
        QTest::addColumn<bool>("scaled");
        QTest::newRow("narrow grid keeps its size") << 60 << true << false;
        QTest::newRow("wide grid shrinks") << 400 << true << true;
        QTest::newRow("wide grid without fitting") << 400 << false << false;
    }
    void fitsToPageWidth()
    {
        QFETCH(int, columnWidth);
        QFETCH(bool, fit);
        QFETCH(bool, scaled);
        ExportFixture f;
        // Hidden columns are widened too, so one that wrongly took room would show in the scale.
        for (int i = 0; i < f.grid.columnCount(); ++i)
            f.grid.column(i)->setWidth(columnWidth);
        PrintSetup setup = standardSetup();
        setup.fitToPageWidth = fit;
        GridPrinter printer(TakeSnapshot(f.grid), setup);
        const QSizeF page(700, 1000);
        printer.layout(page);
        const qreal total = 6.0 * columnWidth; // the hidden column takes no room
        if (scaled) {
            QVERIFY(printer.scale() < 1);
            // Six columns of 400 make 2400, so a 700 wide page needs a scale of about 0.29; at 60
            // they make 360 and fit as they are.
            QVERIFY(qAbs(total * printer.scale() - page.width()) < 0.5);
        } else {
            QCOMPARE(printer.scale(), 1.0);
        }
    }

    // The page header as printed: the centre lines centred, the left lines at the left edge from
    // the top (empty ones print nothing and keep their room), the column titles below both.
    void printedHeading_data()
    {
        QTest::addColumn<QStringList>("centre");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("printed");
        QTest::newRow("centre only") << QStringList{u"材料明细"_s, u"2024年1月"_s} << QStringList{}
                                     << QStringList{u"C 材料明细"_s, u"C 2024年1月"_s};
        QTest::newRow("left taller than centre")
            << QStringList{u"材料明细"_s} << QStringList{u"客户:甲"_s, QString(), u"编号:01"_s, u"日期:2024-01"_s}
            << QStringList{u"C 材料明细"_s, u"L 客户:甲"_s, u"L 编号:01"_s, u"L 日期:2024-01"_s};
        // Empty centre lines print nothing either: six go in and four come out.
        QTest::newRow("statement: three empty left lines")
            << QStringList{u"华南食品对帐表"_s, QString(), u"(2026.03.01----2026.03.31)"_s, u"联系人:黄小姐 0755-1234"_s,
                           u"地址:深圳南山"_s, QString()}
            << QStringList{QString(), QString(), QString()}
            << QStringList{u"C 华南食品对帐表"_s, u"C (2026.03.01----2026.03.31)"_s, u"C 联系人:黄小姐 0755-1234"_s,
                           u"C 地址:深圳南山"_s};
        QTest::newRow("empty left lines alone") << QStringList{} << QStringList{QString(), QString(), QString()}
                                                << QStringList{};
    }
    void printedHeading()
    {
        QFETCH(QStringList, centre);
        QFETCH(QStringList, left);
        QFETCH(QStringList, printed);
        ExportFixture f;
        PrintSetup setup = standardSetup();
        // Only the heading is replaced; the footer texts of the standard setup stay.
        setup.headerLines = centre;
        setup.headerLeftLines = left;
        GridPrinter printer(TakeSnapshot(f.grid), setup);
        const QSize page(700, 1000);
        printer.layout(page);
        bool titlesBelow = false;
        const QStringList heading = testsupport::PrintedHeading(
            page, [&](QPainter &p) { printer.paintPage(p, 0, page); }, u"#"_s, &titlesBelow);
        QCOMPARE(heading, printed);
        QVERIFY(titlesBelow);
        // Empty left lines keep their room: three of them alone push the titles down.
        if (centre.isEmpty()) {
            GridPrinter bare(TakeSnapshot(f.grid), PrintSetup{});
            bare.layout(page);
            QVERIFY(printer.rowsPerPage() < bare.rowsPerPage());
        }
    }

    void footerRowNeverFallsOffTheLastPage()
    {
        // As many rows as fill the pages exactly: the footer row goes onto a page of its own.
        ExportFixture probe;
        // A first printer only measures how many rows a page of this size and setup takes; the row
        // count below is built from that.
        GridPrinter p0(TakeSnapshot(probe.grid), standardSetup());
        const QSizeF page(700, 600);
        p0.layout(page);
        const int perPage = p0.rowsPerPage();
        // The fixture's own five rows bring this to exactly two pages: at 20 rows a page, 35 + 5 =
        // 40.
        ExportFixture full(2 * perPage - 5);
        GridPrinter p1(TakeSnapshot(full.grid), standardSetup());
        p1.layout(page);
        QCOMPARE(p1.pageCount(), 3);
        // The same rows without the footer row must fit on two pages, which shows that the third
        // page came from the footer alone. A new snapshot is taken so that the printer sees the
        // change.
        full.grid.setFooterVisible(false);
        GridPrinter p2(TakeSnapshot(full.grid), standardSetup());
        p2.layout(page);
        QCOMPARE(p2.pageCount(), 2);
    }
};

// The moc output is included after this because the Q_OBJECT class is declared in a source file,
// not a header.
TAVREL_TEST(GridPrintTest);
#include "GridPrintTest.moc"
