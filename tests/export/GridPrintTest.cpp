#include "platform/export/GridPrinter.h"
#include "platform/export/GridSnapshot.h"
#include "tests/export/ExportFixture.h"
#include "tests/support/TestRegistry.h"
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace gridexport;

namespace {
int pdfPages(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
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
        QCOMPARE(pdfPages(path), printer.pageCount());
        // Every row is on a page: the pages before the last are full.
        QVERIFY((printer.pageCount() - 1) * printer.rowsPerPage() < 155);
        QVERIFY(printer.pageCount() * printer.rowsPerPage() >= 155);
    }

    void unwritablePdfFails()
    {
        ExportFixture f;
        GridPrinter printer(TakeSnapshot(f.grid), standardSetup());
        QTemporaryDir dir;
        QString error;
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
            QVERIFY(qAbs(total * printer.scale() - page.width()) < 0.5);
        } else {
            QCOMPARE(printer.scale(), 1.0);
        }
    }

    void footerRowNeverFallsOffTheLastPage()
    {
        // As many rows as fill the pages exactly: the footer row goes onto a page of its own.
        ExportFixture probe;
        GridPrinter p0(TakeSnapshot(probe.grid), standardSetup());
        const QSizeF page(700, 600);
        p0.layout(page);
        const int perPage = p0.rowsPerPage();
        ExportFixture full(2 * perPage - 5);
        GridPrinter p1(TakeSnapshot(full.grid), standardSetup());
        p1.layout(page);
        QCOMPARE(p1.pageCount(), 3);
        full.grid.setFooterVisible(false);
        GridPrinter p2(TakeSnapshot(full.grid), standardSetup());
        p2.layout(page);
        QCOMPARE(p2.pageCount(), 2);
    }
};

TAVREL_TEST(GridPrintTest);
#include "GridPrintTest.moc"
