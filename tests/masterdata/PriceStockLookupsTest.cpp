#include "StockFixture.h"
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "masterdata/PriceStockLookups.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QTest>
#include <cmath>

using testsupport::ScratchDb;

namespace {
struct UseConnection
{
    explicit UseConnection(db::Connection &c) { SetCommonConnection(&c); }
    ~UseConnection() { SetCommonConnection(nullptr); }
};

bool same(double a, double b)
{
    return std::abs(a - b) < 1e-6;
}

#define COMPARE_FIGURE(actual, expected, what)                                                        \
    QVERIFY2(same((actual), (expected)),                                                              \
             qPrintable(QStringLiteral("%1: %2, expected %3").arg(what).arg(actual).arg(expected)))
} // namespace

class PriceStockLookupsTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        ResetLoginContext();
        SetCommonConnection(nullptr);
    }

    void stockAtADate_data() { testsupport::addEngineRows(); }
    void stockAtADate()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        stockfixture::seed(sdb.con());
        struct Case
        {
            const char *what, *material, *size;
            int day; // of March 2026
            double expected;
        };
        // Count of a size over all custom items and warehouses: opening rows from their count
        // day (the whole day counts), then the receipt of the 15th and the issue of the 20th.
        const Case bySize[] = {
            {"before any opening", "M001", "787*1092", 0, 0},
            {"opening day", "M001", "787*1092", 1, 5000},
            {"second opening row", "M001", "787*1092", 10, 6000},
            {"receipt day", "M001", "787*1092", 15, 8000},
            {"issue day", "M001", "787*1092", 20, 5500},
            {"undated opening, count from the quantity", "M001", "889*1194", 0, 4},
            {"size without rows", "M001", "", 31, 0},
            {"unknown material", "M999", "787*1092", 31, 0},
            {"received and issued to nothing", "M004", "", 31, 0},
        };
        for (const Case &c : bySize) {
            const QDate day = c.day ? QDate(2026, 3, c.day) : QDate(2026, 2, 28);
            COMPARE_FIGURE(GetMaterialStock(QString::fromUtf8(c.material), QString::fromUtf8(c.size), day), c.expected,
                           c.what);
        }
        const QDate end = stockfixture::monthEnd();
        COMPARE_FIGURE(GetMaterialStockByDefine("M001", "787*1092", "", end), 4500, "no custom item");
        COMPARE_FIGURE(GetMaterialStockByDefine("M001", "787*1092", "A", end), 1000, "custom item A");
        COMPARE_FIGURE(GetMaterialStockByDefine("M001", "787*1092", "B", end), 0, "custom item without rows");
        COMPARE_FIGURE(GetMaterialStockInWarehouse("M001", "787*1092", "", "01", end), 4500, "warehouse 01");
        COMPARE_FIGURE(GetMaterialStockInWarehouse("M001", "787*1092", "A", "02", end), 1000, "warehouse 02, item A");
        COMPARE_FIGURE(GetMaterialStockInWarehouse("M001", "787*1092", "", "02", end), 0, "warehouse 02, no item");
        COMPARE_FIGURE(GetMaterialStockInWarehouse("M001", "787*1092", "A", "02", QDate(2026, 3, 9)), 0,
                       "before the warehouse's count day");
    }

    // An empty material asks nothing: it answers 0 even without a connection.
    void emptyMaterialCallsNothing()
    {
        SetCommonConnection(nullptr);
        QCOMPARE(GetMaterialStock(QString(), "787*1092", QDate(2026, 3, 1)), 0.0);
        QCOMPARE(GetMaterialStockByDefine(QString(), "787*1092", "A", QDate(2026, 3, 1)), 0.0);
        QCOMPARE(GetMaterialStockInWarehouse(QString(), "787*1092", "A", "01", QDate(2026, 3, 1)), 0.0);
        QCOMPARE(GetMaterialPrice(QString()), 0.0);
        QCOMPARE(GetMaterialCostPrice(QString(), 5), 0.0);
    }

    void prices_data() { testsupport::addEngineRows(); }
    void prices()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        stockfixture::seed(sdb.con());
        const bool server = sdb.con().dialect() == db::Dialect::PostgreSQL;
        struct CustomerCase
        {
            const char *what, *customer;
            double qty;
            QDate day;
            double expected;
        };
        const CustomerCase customer[] = {
            {"before the dated prices", "C001", 500, QDate(2026, 2, 1), 1.0},
            {"dated price from its day", "C001", 500, QDate(2026, 3, 1), 1.2},
            {"quantity reaches the higher minimum", "C001", 2000, QDate(2026, 3, 15), 1.1},
            {"the newest start wins", "C001", 2000, QDate(2026, 6, 1), 1.5},
            {"customer without prices (NULL)", "C002", 500, QDate(2026, 3, 15), 0},
        };
        for (const CustomerCase &c : customer)
            COMPARE_FIGURE(GetCustomerPrice(QString::fromUtf8(c.customer), "P001", c.qty, c.day), c.expected, c.what);

        struct PairCase
        {
            const char *what, *supplier, *material;
            double expected;
        };
        const PairCase supplier[] = {
            {"the pair's price", "S001", "M001", 310},
            {"a pair priced 0 takes the purchase price", "S002", "M001", 300},
            {"no pair takes the purchase price", "S003", "M001", 300},
            {"no pair, no purchase price (NULL)", "S001", "M003", 0},
        };
        for (const PairCase &c : supplier)
            COMPARE_FIGURE(GetSupplierPrice(QString::fromUtf8(c.supplier), QString::fromUtf8(c.material)), c.expected,
                           c.what);

        struct MaterialCase
        {
            const char *what, *material;
            double price, serverCost, simpleCost;
        };
        // Cost on both engines: moving average (16 reams worth 4700 plus 4 at 325 is 20 worth 6000;
        // the issue of 5 at 300 leaves the average at 300), the basis the stock is valued at.
        const MaterialCase material[] = {
            {"received material", "M001", 325, 300, 300},
            {"never received: purchase price", "M002", 2.5, 2.5, 2.5},
            {"no receipt, no price (NULL)", "M003", 0, 0, 0},
            {"no stock left: newest receipt price", "M004", 10, 10, 10},
            {"unknown material (NULL)", "M999", 0, 0, 0},
        };
        for (const MaterialCase &c : material) {
            COMPARE_FIGURE(GetMaterialPrice(QString::fromUtf8(c.material)), c.price, c.what);
            COMPARE_FIGURE(GetMaterialCostPrice(QString::fromUtf8(c.material), 3), server ? c.serverCost : c.simpleCost,
                           c.what);
        }
    }

    void productStock_data() { testsupport::addEngineRows(); }
    void productStock()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        stockfixture::seed(sdb.con());
        LoginDate = QDate(2026, 3, 1);
        QCOMPARE(GetProductStockQty("P001", "", ""), 100.0);
        QCOMPARE(GetProductStockQty("P001", "大度16开", ""), 0.0);
        LoginDate = QDate(2026, 2, 28);
        QCOMPARE(GetProductStockQty("P001", "", ""), 0.0);
    }

    void currenciesAndUnits_data() { testsupport::addEngineRows(); }
    void currenciesAndUnits()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        stockfixture::seed(sdb.con());
        QCOMPARE(GetCurrencyCode(QString()), QStringLiteral("RMB"));
        QCOMPARE(GetCurrencyCode("美元"), QStringLiteral("USD"));
        QCOMPARE(GetCurrencyCode("欧元"), QString());
        QCOMPARE(GetExchangeRate(QString()), 1.0);
        QVERIFY(same(GetExchangeRate("USD"), 7.1));
        QCOMPARE(GetExchangeRate("EUR"), 0.0);

        QCOMPARE(GetPurchaseUnits("M001"), QStringLiteral("令,件"));
        QCOMPARE(UnitFactorList.size(), 2);
        QCOMPARE(UnitFactorList.value("件"), 5.0);
        // Without a pack unit: one unit and exactly one pair, the previous pairs gone.
        QCOMPARE(GetPurchaseUnits("M002"), QStringLiteral("M2"));
        QCOMPARE(UnitFactorList.size(), 1);
        QCOMPARE(UnitFactorList.value("M2"), 1.0);
    }
};

TAVREL_TEST(PriceStockLookupsTest);
#include "PriceStockLookupsTest.moc"
