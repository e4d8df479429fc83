/*
 * Checks route text building, bill kind display and sample picture acceptance as Qt Test
 * data-driven cases. Qt Test pairs each slot with the one of the same name plus _data: the _data
 * slot declares typed columns and fills named rows, then the test slot runs once per row. QFETCH
 * reads the inputs, and QTEST compares the result with the expected column, so column names and
 * types must agree in both slots.
 */
#include "jobticket/Manu_Printing_DocuUnt.h"
#include "jobticket/Manu_Printing_Rules.h"
#include "tests/support/TestRegistry.h"
#include <QBuffer>
#include <QImage>
#include <QTest>

using namespace jobticket;

namespace {
// Encodes a plain square in memory, so the picture rows need no files on disk.
QByteArray jpeg(int side)
{
    QImage img(side, side, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG", 90);
    return out;
}
} // namespace

// The rules of the ticket that need no window.
class TicketRulesTest : public QObject
{
    Q_OBJECT
private slots:
    void routeText_data()
    {
        QTest::addColumn<QStringList>("prepress");
        QTest::addColumn<int>("printing");
        QTest::addColumn<QStringList>("postpress");
        QTest::addColumn<QString>("flow");
        QTest::addColumn<int>("named");
        QTest::newRow("empty") << QStringList() << 0 << QStringList() << QString() << 0;
        // A printing count of 3 still gives one 印刷, and printing never adds to the named count.
        QTest::newRow("printing only once") << QStringList() << 3 << QStringList() << "印刷  " << 0;
        QTest::newRow("order pre, print, post")
            << QStringList{"制版", "晒版"} << 1 << QStringList{"覆膜", "裁切"} << "制版  晒版  印刷  覆膜  裁切  " << 4;
        QTest::newRow("same process twice counts twice")
            << QStringList{"制版", "制版"} << 0 << QStringList() << "制版  " << 2;
        // 覆膜 is already a substring of 覆膜光, so the flow stays as it is while the count still
        // reaches 2.
        QTest::newRow("name inside a longer one is not added")
            << QStringList{"覆膜光"} << 0 << QStringList{"覆膜"} << "覆膜光  " << 2;
        QTest::newRow("post-press name already in prepress")
            << QStringList{"模切"} << 2 << QStringList{"模切", "糊盒"} << "模切  印刷  糊盒  " << 3;
        // Names are trimmed before use: " 制版 " appears without its padding, followed by the usual
        // two spaces.
        QTest::newRow("blank names neither added nor counted")
            << QStringList{"  ", "", " 制版 "} << 0 << QStringList{QString()} << "制版  " << 1;
    }
    void routeText()
    {
        QFETCH(QStringList, prepress);
        QFETCH(int, printing);
        QFETCH(QStringList, postpress);
        const RouteText r = BuildRouteText(prepress, printing, postpress);
        QTEST(r.flow, "flow");
        QTEST(r.namedRows, "named");
    }

    void billKind_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("production") << "工单" << "工单";
        QTest::newRow("proof padded") << "打样  " << "打样";
        QTest::newRow("make-up") << "补单" << "补单";
        // Empty and unknown kinds both fall back to 补单.
        QTest::newRow("empty") << "" << "补单";
        QTest::newRow("other") << "返工" << "补单";
    }
    void billKind()
    {
        QFETCH(QString, stored);
        QTEST(BillKindShown(stored), "shown");
    }

    void samplePicture_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("jpeg") << jpeg(64) << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("png") << [] {
            QImage img(8, 8, QImage::Format_RGB32);
            img.fill(Qt::red);
            QByteArray out;
            QBuffer b(&out);
            b.open(QIODevice::WriteOnly);
            img.save(&b, "PNG");
            return out;
        }() << false;
        // Starts from a valid JPEG and pads it with 1 MiB of zeros, so size is what sets this row
        // apart from the accepted one.
        QByteArray big = jpeg(64);
        big.append(QByteArray(1024 * 1024, '\0'));
        QTest::newRow("over 1 MB") << big << false;
        // Five bytes that begin like a JPEG but hold no image, so checking the leading bytes alone
        // would not pass this row.
        QTest::newRow("jpeg marker, no picture") << QByteArray::fromHex("ffd8ffe000") << false;
    }
    void samplePicture()
    {
        QFETCH(QByteArray, bytes);
        QTEST(IsAcceptableSamplePicture(bytes), "accepted");
    }
};

TAVREL_TEST(TicketRulesTest);
#include "TicketRulesTest.moc"
