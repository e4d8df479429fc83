#include "core/costing/CostingEngine.h"
#include "core/costing/PriceListLoader.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "tests/costing/CostingFixture.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QSet>
#include <QTest>

using namespace costing;
using testsupport::ScratchDb;

namespace {
// The catalogue groups that hold one demo item per pricing method.
const QStringList MethodGroups{QStringLiteral("21"), QStringLiteral("22"), QStringLiteral("23")};
constexpr int ProcessMethods = 32;

struct Priced
{
    PricingResult result;
    ProcessRow row;
};

Priced price(const PriceList &list, const PriceItem &item)
{
    Priced p;
    p.row.process = item.process;
    p.row.item = item.item;
    p.row.manual = 2; // the figure the "specified" methods ask for
    p.result = CalcProcessMoney(p.row, costingtest::bookletPart(), costingtest::line(1000), list, CostingOptions{});
    return p;
}
} // namespace

// The demo company's price list holds an item for every process pricing method; each one loads
// and prices through the costing as a quotation would, so a demo quotation can show any method.
class DemoPriceListTest : public QObject
{
    Q_OBJECT
private slots:
    void everyMethodPrices_data() { testsupport::addEngineRows(); }
    void everyMethodPrices()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Demo);
        db::Connection &con = sdb.con();
        const PriceList list = LoadPriceList(con);

        QSet<QString> methods;
        int subProcesses = 0, otherProcesses = 0;
        for (const PriceItem &item : list.rows()) {
            if (!MethodGroups.contains(item.processId)) {
                ++otherProcesses;
                continue;
            }
            if (!item.parent.isEmpty()) {
                ++subProcesses;
                QVERIFY2(list.findItem(item.process, item.parent), qPrintable(item.item));
                continue;
            }
            QVERIFY2(!methods.contains(item.mode), qPrintable(item.mode));
            methods.insert(item.mode);
            QVERIFY2(item.item.startsWith(item.mode), qPrintable(item.item));
            const Priced p = price(list, item);
            QVERIFY2(p.result.status == PricingResult::Status::Priced, qPrintable(item.item + u' ' + p.result.error));
            QVERIFY2(p.result.messages.isEmpty(), qPrintable(item.item + u' ' + p.result.messages.join(u';')));
            QVERIFY2(p.row.money > 0 && p.row.price > 0 && p.row.qty > 0, qPrintable(item.item));
            QVERIFY2(p.row.compareMoney > 0, qPrintable(item.item));
            QCOMPARE(p.row.unit, item.unit);
            if (item.mode.contains(QStringLiteral("分级")))
                QVERIFY2(list.bandsOf(item.item).size() > 1, qPrintable(item.item));
        }
        qInfo("DemoPriceListTest: %lld of %d pricing methods priced by an item of their own, %d sub-process items found under "
              "their parent; %d items of processes priced by no method left",
              qlonglong(methods.size()), int(ProcessMethods), subProcesses, otherProcesses);
        QCOMPARE(methods.size(), ProcessMethods);
        QVERIFY(subProcesses >= 2);
    }

    // A few items worked by hand for a booklet of 1000 copies (16 pages, 8 up, 1000 press sheets
    // of 50 x 40 cm, 4 colours, 2 plate sets, page area 0.06), a direct customer, 2 as the
    // specified figure.
    void handWorked_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("item");
        QTest::addColumn<double>("money");
        QTest::addColumn<double>("qty");
        auto row = [](const char *name, const char *item, double money, double qty) {
            QTest::newRow(name) << int(db::Dialect::PostgreSQL) << QString::fromUtf8(item) << money << qty;
        };
        // 2 plate sets x 1 thousand x 4 colours = 8 colour reams at 35
        row("colour reams", "按色令计价", 280, 8);
        // under 3000 impressions the start price 300 for each of the 2 plate sets
        row("start price", "按起印价+千印*(色数+专色*2)计价", 600, 2);
        // the first band's fixed 400, for each plate set
        row("graded start price", "按起印价+千印*(色数+专色*2)(分级)计价", 800, 2);
        // 4 colours x 2 sets, one set lasting the 1000 copies, at 75
        row("colours x sets", "按色数*付数计价", 600, 8);
        // 2 m2 x 22 = 44 is below the 50 minimum: the minimum over the line quantity
        row("minimum", "按指定面积*指定数量计价", 50, 1000);
        // 2 x 0.2 m2 x 1000 x 0.42 = 168 is 0.168 a copy, below the 0.2 floor
        row("floor", "按印张面积*2*印张数计价", 200, 1000);
        // 1000 x 16 x 0.06 m2 x 0.75 = 720 is 0.72 a copy, above the 0.5 ceiling
        row("ceiling", "按P面积*P数*产品数计价", 500, 1000);
        // 1000 sheets x 0.05 plus the fixed set-up fee 50
        row("sheets with set-up fee", "按印张数量计价", 100, 1000);
        // 1000 x 0.045 plus packing 1000 x 0.01
        row("copies with packing", "按产品数量计价", 55, 1000);
        // the first band's start fee 200 covers up to 2000 copies
        row("graded copies", "按产品数量(分级)计价", 200, 1000);
    }
    void handWorked()
    {
        QFETCH(QString, item);
        QFETCH(double, money);
        QFETCH(double, qty);
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Demo);
        db::Connection &con = sdb.con();
        const PriceList list = LoadPriceList(con);
        const PriceItem *it = nullptr;
        for (const PriceItem &r : list.rows())
            if (r.item == item && r.parent.isEmpty())
                it = &r;
        QVERIFY2(it, qPrintable(item));
        const Priced p = price(list, *it);
        QVERIFY(p.result.status == PricingResult::Status::Priced);
        QCOMPARE(p.row.money, money);
        QCOMPARE(p.row.qty, qty);
    }
};

TAVREL_TEST(DemoPriceListTest);
#include "DemoPriceListTest.moc"
