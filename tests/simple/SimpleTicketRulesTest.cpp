#include "simple/SimpleTicket_Rules.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using namespace simpleticket;

class SimpleTicketRulesTest : public QObject
{
    Q_OBJECT
private slots:
    // Film 100, paper 200, printing 50, varnishing 30 and post-press 40 + 10: the ticket total
    // leaves the varnishing out (400), the line total keeps it (430, stored by the save).
    void totalsLeaveVarnishOut()
    {
        const CostTotals t = TicketTotals(100, 200, 50, 30, 50);
        QCOMPARE(t.total, 400.0);
        QCOMPARE(t.varnish, 30.0);
        QCOMPARE(t.film, 100.0);
    }

    // A new post-press row takes the time of day unless a row of the ticket holds it already:
    // two rows added in one second get numbers of their own.
    void newPostPressOrder_data()
    {
        QTest::addColumn<int>("time");
        QTest::addColumn<QList<int>>("held");
        QTest::addColumn<int>("order");
        QTest::newRow("first row") << 93015 << QList<int>{} << 93015;
        QTest::newRow("free second") << 93016 << QList<int>{93015} << 93016;
        QTest::newRow("same second") << 93015 << QList<int>{93015} << 93016;
        QTest::newRow("older row higher") << 80000 << QList<int>{80000, 170000} << 170001;
    }
    void newPostPressOrder()
    {
        QFETCH(int, time);
        QFETCH(QList<int>, held);
        QTEST(NewPostPressOrder(time, held), "order");
    }

    void routeText_data()
    {
        QTest::addColumn<QStringList>("processes");
        QTest::addColumn<QString>("route");
        QTest::newRow("repeat dropped") << QStringList{"P", "Q", "P"} << QStringLiteral("P  Q  ");
        QTest::newRow("contained name") << QStringList{"覆膜压痕", "压痕", "裱"} << QStringLiteral("覆膜压痕  裱  ");
        QTest::newRow("blank skipped") << QStringList{"", "装订"} << QStringLiteral("装订  ");
    }
    void routeText()
    {
        QFETCH(QStringList, processes);
        QFETCH(QString, route);
        QCOMPARE(RouteText(processes), route);
    }

    void materialSheets()
    {
        QCOMPARE(*MaterialSheets(1000, 50, 4), 262.5);
        QVERIFY(!MaterialSheets(1000, 50, 0));
    }

    void typedFigure_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<double>("value");
        QTest::newRow("full-width stop") << QStringLiteral("12。5") << QStringLiteral("12.5") << true << 12.5;
        QTest::newRow("trailing stop") << QStringLiteral("12。") << QStringLiteral("12.") << false << 0.0;
        QTest::newRow("lone minus") << QStringLiteral("-") << QStringLiteral("-") << false << 0.0;
        // Letters are no figure: the line keeps its own (it once took them as 0).
        QTest::newRow("no number") << QStringLiteral("1x") << QStringLiteral("1x") << false << 0.0;
    }
    void typedFigure()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(bool, complete);
        QFETCH(double, value);
        const TypedFigure f = ReadTypedFigure(typed);
        QCOMPARE(f.text, text);
        QCOMPARE(bool(f.value), complete);
        if (complete)
            QCOMPARE(*f.value, value);
    }

    // Parts, B print the headings A, A, B where the part changes.
    void partHeadings()
    {
        QCOMPARE(PartHeadings({"A-1", "A-1", "A-2", "B"}), (QStringList{"A", "", "A", "B"}));
    }

    void requisitionQuantity_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("stop");
        QTest::addColumn<bool>("hasQty");
        QTest::addColumn<double>("qty");
        QTest::newRow("ton") << QStringLiteral("吨") << QStringLiteral("787*1092") << false << true << 0.06875232;
        QTest::newRow("other unit") << QStringLiteral("令") << QStringLiteral("787*1092") << false << true << 68.75232;
        QTest::newRow("full-width stop") << QStringLiteral("吨") << QStringLiteral("787。0*1092") << false << true << 0.06875232;
        QTest::newRow("no width") << QStringLiteral("吨") << QStringLiteral("787*") << true << false << 0.0;
        QTest::newRow("letters") << QStringLiteral("吨") << QStringLiteral("7a7*1092") << true << false << 0.0;
        QTest::newRow("square metres") << QStringLiteral("m2") << QStringLiteral("100*200") << false << true << 2000.0;
        QTest::newRow("square metres without size") << QStringLiteral("m2") << QStringLiteral("100") << false << false << 0.0;
    }
    void requisitionQuantity()
    {
        QFETCH(QString, unit);
        QFETCH(QString, size);
        QFETCH(bool, stop);
        QFETCH(bool, hasQty);
        QFETCH(double, qty);
        const RequisitionQuantity q = RequisitionQty(unit, size, 1000, 80, false);
        QCOMPARE(q.stop, stop);
        QCOMPARE(bool(q.quantity), hasQty);
        if (hasQty)
            QVERIFY2(qAbs(*q.quantity - qty) < 1e-9, qPrintable(QString::number(*q.quantity, 'g', 12)));
        QVERIFY(!q.size.contains(QChar(0x3002)));
    }

    // A partly delivered line hands over its remainder at the line price; an undelivered one its
    // amount, with the price worked out from it when the line has none.
    void deliveryLine()
    {
        const DeliveryFigures part = DeliveryLine(1000, 400, 0.5, 500, 13, 1);
        QCOMPARE(part.quantity, 600.0);
        QCOMPARE(part.money, 300.0);
        QCOMPARE(part.tax, 34.51);
        const DeliveryFigures whole = DeliveryLine(200, 0, 0, 90, 0, 0);
        QCOMPARE(whole.money, 90.0);
        QCOMPARE(whole.price, 0.45);
        QCOMPARE(whole.baseMoney, 90.0); // a rate of 0 counts 1
    }
};

TAVREL_TEST(SimpleTicketRulesTest);
#include "SimpleTicketRulesTest.moc"
