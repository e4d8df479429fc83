/*
 * Checks what a purchase order still has to give to a receipt. Two tests put an audited order into
 * a scratch database, write arrival counts on its lines and compare the lines CarryOrderLines
 * hands back; the last runs the query of OpenOrdersSql and looks at which orders it offers. The
 * arrival updates come after insertOrder, since they change lines that must already stand. Each
 * test starts from its own scratch database and Session, so no arrivals pass from one to another.
 */
#include "core/LoginContext.h"
#include "core/TextUtils.h"
#include "platform/data/Connection.h"
#include "purchasing/PurchaseLineRows.h"
#include "tests/purchasing/PurchaseFixture.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QTest>

using testsupport::ScratchDb;
using namespace purchasefixture;
using namespace purchase;

class PurchaseCarryTest : public QObject
{
    Q_OBJECT
private slots:
    void carry_data() { testsupport::addEngineRows(); }
    // Push and pull: 100 ordered and 40 arrived carry 60; a line with nothing arrived keeps its
    // count, quantity and amount; an "m2" line with arrivals gets the area of what remains; a
    // line whose size cannot be read takes its remaining count as quantity.
    void carry()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        insertOrder(con, QStringLiteral("SOD1"), {100, 50, 100, 100}, true);
        testsupport::executeOnAuditRoad(con, QStringLiteral("update StockOrderDetail set fdblArriveQuantity = 40 where fintOrder = 1"));
        // Quantity 75 differs from count 50 on purpose: nothing has arrived on this line, so the
        // stored quantity must come through unchanged and the amount be 75 × 3 = 225, not 50 × 3.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update StockOrderDetail set fdblProductQuantity = 75, fdblProductPrice = 3 where fintOrder = 2"));
        testsupport::executeOnAuditRoad(con, QStringLiteral("update StockOrderDetail set fdblArriveQuantity = 30, fstrProductUnit = 'm2' where fintOrder = 3"));
        // "787*" has no second measure, so no area can be worked out although the unit is m2; the
        // line falls back to its remaining count, 100 - 10 = 90.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update StockOrderDetail set fdblArriveQuantity = 10, fstrProductUnit = 'm2', "
                                   "fstrProductStyle = '787*' where fintOrder = 4"));
        // Gives material M2 a warehouse; the second carried line must show this name.
        con.execute(QStringLiteral("insert into StockInit (FSTRPRODUCTID, fstrOhID, fstrohname) values ('M2', 'CK2', '辅料仓')"));
        PurchaseLineModel model(DocKind::Receipt, QStringLiteral("mm"));
        // The empty list of line numbers means no choice was made, so all four lines come. The 1
        // is the exchange rate.
        const QList<CarriedLine> all = CarryOrderLines(con, QStringLiteral("SOD1"), {}, model, 1, con.dialect() == db::Dialect::SQLite);
        QCOMPARE(all.size(), 4);
        QCOMPARE(all[0].line.auxQuantity, 60.0);
        QCOMPARE(all[0].line.quantity, 60.0);
        // 60 remaining at the fixture's price of 2.
        QCOMPARE(all[0].line.amount, 120.0);
        QCOMPARE(all[0].sourceNo, QStringLiteral("SOD1"));
        QCOMPARE(all[0].sourceLine, 1);
        QCOMPARE(all[1].line.auxQuantity, 50.0);
        QCOMPARE(all[1].line.quantity, 75.0);
        QCOMPARE(all[1].line.amount, 225.0);
        QCOMPARE(all[1].warehouseName, QStringLiteral("辅料仓"));
        QCOMPARE(all[2].line.auxQuantity, 70.0);
        // 787 × 1092 mm for 70 sheets is 60,158,280 mm², and dividing by 1,000,000 gives 60.15828
        // m² before RoundQty.
        QCOMPARE(all[2].line.quantity, RoundQty(787 * 70 * 1092 / 1000000.0));
        QCOMPARE(all[3].line.auxQuantity, 90.0);
        QCOMPARE(all[3].line.quantity, 90.0);
        // Only the ticked lines, at another rate.
        const QList<CarriedLine> some = CarryOrderLines(con, QStringLiteral("SOD1"), {2}, model, 2, con.dialect() == db::Dialect::SQLite);
        QCOMPARE(some.size(), 1);
        // The base money stays 225 whatever the rate; the amount is 225 / 2 = 112.5.
        QCOMPARE(some[0].line.baseMoney, 225.0);
        QCOMPARE(some[0].line.amount, 112.5);
    }

    void carryLeavesWhatArrived_data() { testsupport::addEngineRows(); }
    // A pull carries only the lines with something left to receive: a line received in full, or
    // past its count, does not come at nothing or below it (a receipt line below nothing would
    // take stock away at its own money).
    void carryLeavesWhatArrived()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        insertOrder(con, QStringLiteral("SOD1"), {100, 100, 100}, true);
        testsupport::executeOnAuditRoad(con, QStringLiteral("update StockOrderDetail set fdblArriveQuantity = 100 where fintOrder = 1"));
        testsupport::executeOnAuditRoad(con, QStringLiteral("update StockOrderDetail set fdblArriveQuantity = 120 where fintOrder = 2"));
        // Only half a unit is left, which still counts as something to receive.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update StockOrderDetail set fdblArriveQuantity = 99.5 where fintOrder = 3"));
        PurchaseLineModel model(DocKind::Receipt, QStringLiteral("mm"));
        const QList<CarriedLine> carried = CarryOrderLines(con, QStringLiteral("SOD1"), {}, model, 1, con.dialect() == db::Dialect::SQLite);
        QCOMPARE(carried.size(), 1);
        // The source line is the order's own number, 3, not the position in the carried list.
        QCOMPARE(carried[0].sourceLine, 3);
        QCOMPARE(carried[0].line.auxQuantity, 0.5);
        // Ticked by hand, a line received in full stays behind too.
        QVERIFY(CarryOrderLines(con, QStringLiteral("SOD1"), {1, 2}, model, 1, con.dialect() == db::Dialect::SQLite).isEmpty());
    }

    void openOrders_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<double>("arrived");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<bool>("open");
        for (int d : {int(db::Dialect::SQLite), int(db::Dialect::PostgreSQL)}) {
            const char *e = d == int(db::Dialect::SQLite) ? "sqlite" : "postgres";
            QTest::addRow("%s: nothing arrived", e) << d << 0.0 << 1.0 << true;
            QTest::addRow("%s: part arrived", e) << d << 99.99 << 1.0 << true;
            QTest::addRow("%s: all arrived", e) << d << 100.0 << 1.0 << false;
            // The tolerance is a share of the ordered count: at 0.95 a line of 100 is complete
            // from 95 on, so 95 closes it and 94 does not.
            QTest::addRow("%s: within tolerance", e) << d << 95.0 << 0.95 << false;
            QTest::addRow("%s: beyond tolerance", e) << d << 94.0 << 0.95 << true;
            // 99.996 counts as 100 after rounding to two decimals, while 99.99 above stays short
            // of it.
            QTest::addRow("%s: rounded arrivals", e) << d << 99.996 << 1.0 << false;
        }
    }
    // The pull offers audited, not closed orders of the supplier with an open line.
    void openOrders()
    {
        QFETCH(double, arrived);
        QFETCH(double, tolerance);
        QFETCH(bool, open);
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        insertOrder(con, QStringLiteral("SOD1"), {100}, true);
        insertOrder(con, QStringLiteral("SOD2"), {100}, false);
        // No where clause: both orders get the same arrivals, so only the missing audit keeps SOD2
        // out of the result.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update StockOrderDetail set fdblArriveQuantity = :a"), {{QStringLiteral("a"), arrived}});
        QStringList found;
        auto r = con.exec(OpenOrdersSql(con.dialect() == db::Dialect::SQLite),
                          {{QStringLiteral("supplier"), QStringLiteral("S001")}, {QStringLiteral("tolerance"), tolerance}});
        while (r.next())
            found << r.value(QStringLiteral("SOD")).toString().trimmed();
        // The whole list is compared, so SOD1 offered twice would fail as well.
        QCOMPARE(found, open ? QStringList{QStringLiteral("SOD1")} : QStringList{});
    }
};

TAVREL_TEST(PurchaseCarryTest);
#include "PurchaseCarryTest.moc"
