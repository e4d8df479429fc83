/*
 * Checks the requisition's quantity, type and custom-item rules as plain functions, with no window
 * or database behind them. Each test slot reads its rows from the slot of the same name ending in
 * _data, so a new case is one more row. The quantity rules take a material's unit, size and weight
 * together with a count and the unit the size is measured in, and return a quantity, a count unit
 * and flags telling whether anything was worked out. Ticket counts and typed counts go through
 * separate functions whose results differ in rounding, stop flag and count unit.
 */
#include "stores/Stora_RecMater_Rules.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using namespace requisition;

class RequisitionRulesTest : public QObject
{
    Q_OBJECT
private slots:
    void ticketQuantity_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("size");
        QTest::addColumn<double>("weight");
        QTest::addColumn<double>("count");
        QTest::addColumn<QString>("adhesive");
        QTest::addColumn<bool>("stop");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("countUnit");
        // 157 g/m2 sheets 787*1092 mm, 1000 of them: 134.9 kg; in tonnes a thousandth of it.
        QTest::newRow("weight kg") << "kg" << "787*1092" << 157.0 << 1000.0 << "cm" << false << true << 134.926428 << "";
        QTest::newRow("weight t") << "吨" << "787*1092" << 157.0 << 1000.0 << "cm" << false << true << 0.134926428 << "";
        // The full-width stop reads as a decimal point: 0.7875 m by 1 m at 100 g is 0.07875 kg a
        // sheet, 0.7875 kg for ten.
        QTest::newRow("weight full stop") << "kg" << "787。5*1000" << 100.0 << 10.0 << "cm" << false << true << 0.7875 << "";
        // A weight needs both sides of the size as numbers. With one side missing or not numeric
        // the result sets stop, leaves changed false and gives quantity 0.
        QTest::newRow("weight no B") << "kg" << "787*" << 157.0 << 10.0 << "cm" << true << false << 0.0 << "";
        QTest::newRow("weight not a number") << "kg" << "A4*210" << 157.0 << 10.0 << "cm" << true << false << 0.0 << "";
        // A unit that is neither a weight nor an area keeps the count itself, rounded to two
        // decimals on this path: 12.3456789 becomes 12.35. The unit also comes back as the count
        // unit.
        QTest::newRow("plain rounds") << "张" << "787*1092" << 0.0 << 12.3456789 << "cm" << false << true << 12.35 << "张";
        QTest::newRow("plain no size") << "个" << "" << 0.0 << 3.0 << "cm" << false << true << 3.0 << "个";
        // 0.5 m by 3 m is 1.5 m2, times 4 is 6. The same sheet in millimetres must give the same
        // area, and the unit matches in either letter case.
        QTest::newRow("area cm") << "m2" << "50*300" << 0.0 << 4.0 << "cm" << false << true << 6.0 << "";
        QTest::newRow("area mm") << "M2" << "500*3000" << 0.0 << 4.0 << "mm" << false << true << 6.0 << "";
        QTest::newRow("area no B") << "m2" << "50*" << 0.0 << 4.0 << "cm" << true << false << 0.0 << "";
        // An empty size differs from half a size: nothing is worked out, but stop stays false.
        QTest::newRow("area without size") << "m2" << "" << 0.0 << 4.0 << "cm" << false << false << 0.0 << "";
    }
    void ticketQuantity()
    {
        QFETCH(QString, unit);
        QFETCH(QString, size);
        QFETCH(double, weight);
        QFETCH(double, count);
        QFETCH(QString, adhesive);
        const LineQuantity q = TicketQuantity({unit, size, weight}, count, adhesive);
        QTEST(q.stop, "stop");
        QTEST(q.changed, "changed");
        QFETCH(double, quantity);
        // Conversions to metres and kilograms leave floating-point residue, so the quantity is
        // compared within 1e-9 and printed to 15 digits on failure.
        QVERIFY2(qAbs(q.quantity - quantity) < 1e-9, qPrintable(QString::number(q.quantity, 'g', 15)));
        QTEST(q.countUnit, "countUnit");
    }

    // The rows have no stop column: for a typed count an unusable size shows only as changed being
    // false.
    void typedQuantity_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("size");
        QTest::addColumn<double>("weight");
        QTest::addColumn<double>("count");
        QTest::addColumn<QString>("adhesive");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("countUnit");
        QTest::newRow("weight kg") << "kg" << "787*1092" << 157.0 << 1000.0 << "cm" << true << 134.926428 << "";
        QTest::newRow("weight t") << "吨" << "787*1092" << 157.0 << 1000.0 << "cm" << true << 0.134926428 << "";
        QTest::newRow("weight no B") << "kg" << "787*" << 157.0 << 10.0 << "cm" << false << 0.0 << "";
        // Typed counts are not rounded.
        QTest::newRow("plain unrounded") << "张" << "" << 0.0 << 12.3456789 << "cm" << true << 12.3456789 << "张";
        // An area line also gets a count unit from the sheet's length: 300 cm yields 张, while 400
        // cm, or 4000 mm, yields 卷.
        QTest::newRow("area sheet cm") << "m2" << "50*300" << 0.0 << 4.0 << "cm" << true << 6.0 << "张";
        QTest::newRow("area roll cm") << "m2" << "50*400" << 0.0 << 4.0 << "cm" << true << 8.0 << "卷";
        QTest::newRow("area roll mm") << "m2" << "500*4000" << 0.0 << 1.0 << "mm" << true << 2.0 << "卷";
        QTest::newRow("area without size") << "m2" << "" << 0.0 << 4.0 << "cm" << false << 0.0 << "";
    }
    void typedQuantity()
    {
        QFETCH(QString, unit);
        QFETCH(QString, size);
        QFETCH(double, weight);
        QFETCH(double, count);
        QFETCH(QString, adhesive);
        const LineQuantity q = TypedQuantity({unit, size, weight}, count, adhesive);
        QTEST(q.changed, "changed");
        QFETCH(double, quantity);
        QVERIFY2(qAbs(q.quantity - quantity) < 1e-9, qPrintable(QString::number(q.quantity, 'g', 15)));
        QTEST(q.countUnit, "countUnit");
    }

    void types_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("reason");
        QTest::addColumn<bool>("hides");
        // The three types step up: an issue needs no reason, an extra issue needs one but keeps
        // the ticket columns, and scrap needs one and hides them.
        QTest::newRow("issue") << TypeIssue << false << false;
        QTest::newRow("extra") << TypeExtra << true << false;
        QTest::newRow("scrap") << TypeScrap << true << true;
    }
    void types()
    {
        QFETCH(QString, type);
        QTEST(ReasonRequired(type), "reason");
        QTEST(HidesTicketColumns(type), "hides");
    }

    void customItem_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ticket") << "工单号码" << "G001";
        QTest::newRow("manual") << "手工单号" << "MW-1";
        // An option matching neither label falls through to the last argument.
        QTest::newRow("other") << "" << "A";
    }
    void customItem()
    {
        QFETCH(QString, option);
        QTEST(CustomItem(option, QStringLiteral("G001"), QStringLiteral("MW-1"), QStringLiteral("A")), "expected");
    }
};

// The moc include has to follow the class, because a Q_OBJECT class defined in a .cpp file gets
// its meta-object code that way.
TAVREL_TEST(RequisitionRulesTest);
#include "RequisitionRulesTest.moc"
