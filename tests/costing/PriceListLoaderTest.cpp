/*
 * Writes price, band and customer ratio rows into a scratch database, loads them with
 * LoadPriceList and checks what the lookups of the resulting list return. The rows are inserted
 * out of order on purpose, since both the winner of a duplicate key and the band sequence depend
 * on the loader's sorting. LoadSpoilageSettings is then read from the rows the migrated schema
 * brings along, and once more after they are deleted.
 */
#include "core/costing/CostingEngine.h"
#include "core/costing/PriceListLoader.h"
#include "platform/data/Connection.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using namespace costing;
using testsupport::ScratchDb;

namespace {
// The fixed figures differ from the price1 values passed in, except that fdblPrice2 is 0.5 like
// one of them. The 0.25 in fdblDjx is what the test later expects as floor.
void addItem(db::Connection &con, const QString &gxId, const QString &process, const QString &item, const QString &mode,
             const QString &parent, double price1, int floorFlag = 0)
{
    con.execute(QStringLiteral("insert into gxprice (fstrGxId, fstrGxName, fstrGxName2, fstrUnit, fstr1, fstr2, fdblPrice, "
                               "fdblPrice1, fdblPrice2, fbit2, fdblDjx) values (:id, :p, :i, :u, :m, :parent, 1, :p1, 0.5, :f, 0.25)"),
                {{QStringLiteral("id"), gxId},
                 {QStringLiteral("p"), process},
                 {QStringLiteral("i"), item},
                 {QStringLiteral("u"), QStringLiteral("张")},
                 {QStringLiteral("m"), mode},
                 {QStringLiteral("parent"), parent},
                 {QStringLiteral("p1"), price1},
                 {QStringLiteral("f"), floorFlag}});
}
} // namespace

class PriceListLoaderTest : public QObject
{
    Q_OBJECT
private slots:
    void loads_data() { testsupport::addEngineRows(); }
    void loads()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        // Rows already in the tables would disturb the counts and the duplicate lookup below.
        con.execute(QStringLiteral("delete from gxprice1"));
        con.execute(QStringLiteral("delete from gxprice"));
        // list order is fstrgxid, fstrGxname, fintorder: the row of code 04 comes before 05
        // although inserted later, so it is the one a duplicate key finds.
        addItem(con, QStringLiteral("05"), QStringLiteral("印刷"), QStringLiteral("四色机"), QStringLiteral("按印张数量"), {}, 9);
        // A set flag is stored as -1 on SQLite and as 1 elsewhere; both have to load as floorOn.
        addItem(con, QStringLiteral("04"), QStringLiteral("印刷"), QStringLiteral("四色机"), QStringLiteral("按印张数量"), {}, 0.5,
                con.dialect() == db::Dialect::SQLite ? -1 : 1);
        addItem(con, QStringLiteral("04"), QStringLiteral("烫金"), QStringLiteral("烫金版"), QStringLiteral("按固定价格"),
                QStringLiteral("四色机"), 30);
        // The band with fdbl3 = 2 goes in before the one with 1, so the order checked below comes
        // from sorting and not from insertion.
        con.execute(QStringLiteral("insert into gxprice1 (fstrGxName2, fdbl3, fstr1, fdbl1, fdbl2, fdblend) values "
                                   "('四色机', 2, '递增', 1000, 50, 100000)"));
        con.execute(QStringLiteral("insert into gxprice1 (fstrGxName2, fdbl3, fstr1, fdbl1, fdbl2, fdblend) values "
                                   "('四色机', 1, '固定值', 0, 300, 3000)"));
        con.execute(QStringLiteral("insert into vipsort (fstrVip, fdblRatio) values (:c, 80)"),
                    {{QStringLiteral("c"), QStringLiteral("金牌客户")}});

        const PriceList list = LoadPriceList(con);
        const PriceItem *it = list.findItem(QStringLiteral("印刷"), QStringLiteral("四色机"));
        // QVERIFY leaves the test on failure, so a null pointer is not dereferenced below.
        QVERIFY(it);
        // 0.5 belongs to code 04; the row of code 05 would give 9.
        QCOMPARE(it->price1, 0.5);
        QVERIFY(it->floorOn);
        QCOMPARE(it->floor, 0.25);
        QCOMPARE(it->unit, QStringLiteral("张"));
        QCOMPARE(list.subProcessesOf(QStringLiteral("四色机")).size(), 1);
        QVERIFY(list.findSubProcess(QStringLiteral("烫金"), QStringLiteral("烫金版")));
        const QVector<PriceBand> bands = list.bandsOf(QStringLiteral("四色机"));
        QCOMPARE(bands.size(), 2);
        QCOMPARE(bands.at(0).kind, QStringLiteral("固定值"));
        QCOMPARE(bands.at(1).step, 1000.0);
        QCOMPARE(list.ratioOf(QStringLiteral("金牌客户")), 80.0);
        // A ratio is a percentage of the price: 0.5 x 80 / 100 = 0.4.
        QCOMPARE(GetClassPrice(*it, QStringLiteral("金牌客户"), list).price, 0.4);

        const SpoilageSettings s = LoadSpoilageSettings(con);
        QVERIFY(s.yb1 && s.yb && s.nyb1 && !s.yb2 && !s.nyb2);
        QCOMPARE(s.yb1ab, 50.0);
        QCOMPARE(s.yb1bs, 30.0);
        QCOMPARE(s.ybXb, 100.0);
        QCOMPARE(s.nyb1ab, 2.0);
        // An empty settings table is no error; the switch is simply off.
        con.execute(QStringLiteral("delete from Base_FzSet"));
        QVERIFY(!LoadSpoilageSettings(con).yb1);
    }
};

TAVREL_TEST(PriceListLoaderTest);
#include "PriceListLoaderTest.moc"
