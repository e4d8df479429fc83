#include "platform/data/Connection.h"
#include "tests/support/DemoDays.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QDate>
#include <QTest>

using testsupport::ScratchDb;

// The simple edition's ticket list on the demo file: a simple ticket's part, contact, order date,
// special ink and costs come from the ticket itself.
class SimpleTicketListTest : public QObject
{
    Q_OBJECT
private slots:
    void demoTicketColumns()
    {
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Demo);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        auto r = sdb.con().exec(QStringLiteral(
            "select fstrBj, fstShoujiNumber, fdatOrderDate, fstrSpecial, fdblflty, fdblzzty, fdblygty, fdblgyty, fdblLSMoney "
            "from View_Scgl_Gzd where GZD = (select GZD from WorkBillMaster where fstrManualID = 'MW-2501') order by fintOrder"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toString(), QStringLiteral("盒面"));
        QCOMPARE(r.value(1).toString(), QStringLiteral("陈小姐 13800138000"));
        QCOMPARE(r.value(2).toDate(), testsupport::demoDay(-23, 9).date());
        QCOMPARE(r.value(3).toString(), QStringLiteral("0"));
        QCOMPARE(r.value(4).toDouble(), 200.0);
        QCOMPARE(r.value(5).toDouble(), 1800.0);
        QCOMPARE(r.value(6).toDouble(), 600.0);
        QCOMPARE(r.value(7).toDouble(), 150.0);
        // the line's costs and its part's processes (覆膜 200, 烫金 150 + 20), as the save stores them
        QCOMPARE(r.value(8).toDouble(), 200.0 + 1800.0 + 600.0 + 150.0 + 200.0 + 150.0 + 20.0);
        QVERIFY(r.next());
        QVERIFY(!r.value(0).toString().isEmpty());
    }
};

TAVREL_TEST(SimpleTicketListTest);
#include "SimpleTicketListTest.moc"
