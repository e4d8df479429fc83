#include "core/BillRules.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QDateTime>
#include <QTest>

using testsupport::ScratchDb;

namespace {
// The rules read the common connection and the login context of the engine's edition.
struct RulesEnv
{
    explicit RulesEnv(db::Connection &con)
    {
        SetCommonConnection(&con);
        SetEdition(con.dialect() == db::Dialect::SQLite ? Edition::Simple : Edition::Full);
        LoginDate = QDate(2026, 12, 5);
        CurrentPeriodId = QStringLiteral("202612");
        schema::ensureAccountPeriods(con, LoginDate);
    }
    ~RulesEnv()
    {
        ResetLoginContext();
        SetEdition(Edition::Full);
        SetCommonConnection(nullptr);
    }
};

QString missingKey(const std::function<void()> &f)
{
    try {
        f();
    } catch (const db::DbError &e) {
        return e.key();
    }
    return {};
}
} // namespace

class BillRulesTest : public QObject
{
    Q_OBJECT
private slots:
    void billOpenIgnoresBlanks_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("open");
        QTest::newRow("open") << "未定" << true;
        QTest::newRow("blanks") << "  未定 " << true;
        QTest::newRow("audited") << "已审核" << false;
        QTest::newRow("empty") << "" << false;
    }
    void billOpenIgnoresBlanks()
    {
        QFETCH(QString, state);
        QFETCH(bool, open);
        db::DataSet ds;
        ds.addField(QStringLiteral("fstr4"), QMetaType::QString);
        ds.open();
        QVERIFY(ds.appendRecord({state}));
        QCOMPARE(IsBillOpen(ds, QStringLiteral("FSTR4")), open);
    }

    void periods_data() { testsupport::addEngineRows(); }
    void periods()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        RulesEnv env(sdb.con());
        QVERIFY(!IsPeriodClosed());
        sdb.con().execute(QStringLiteral("update AccountPeriod set fstrIsUsed = 1 where fstrPeriodID = '202612'"));
        QVERIFY(IsPeriodClosed());
        LoginDate = QDate(1990, 1, 1); // outside every period
        QVERIFY(!IsPeriodClosed());
        QVERIFY(IsInCurrentPeriod(QDate(2026, 12, 1)));
        QVERIFY(IsInCurrentPeriod(QDate(2026, 12, 31)));
        QVERIFY(!IsInCurrentPeriod(QDate(2026, 11, 30)));
        QVERIFY(!IsInCurrentPeriod(QDate(1990, 1, 1)));
    }

    void followUpWarning_data() { testsupport::addEngineRows(); }
    void followUpWarning()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        RulesEnv env(sdb.con());
        // A view of a later subsystem: until it exists the rule says so.
        QCOMPARE(missingKey([] { GetFollowUpWarning(QStringLiteral("RKD"), QStringLiteral("RKD202612000001"), QStringLiteral("RIW")); }),
                 QStringLiteral("MISSING_VIEW"));
        QCOMPARE(GetFollowUpWarning(QStringLiteral("YWD"), QStringLiteral("3202612000001"), QStringLiteral("CKD")), QString());
        sdb.con().executeScript(QStringLiteral("insert into OWarehouseMaster (CKD, fstr5) values ('CKD202612000007', '未定');\n"
                                               "insert into OWarehouseDetail (CKD, fintOrder, FstrSrcId) "
                                               "values ('CKD202612000007', 1, '3202612000001');\n"));
        QCOMPARE(GetFollowUpWarning(QStringLiteral("ywd"), QStringLiteral("3202612000001"), QStringLiteral("ckd")),
                 QStringLiteral("此订单已有送货,送货单号：CKD202612000007 ,继续送货吗？"));
        QCOMPARE(GetFollowUpWarning(QStringLiteral("YWD"), QStringLiteral("x' or '1'='1"), QStringLiteral("CKD")), QString());
        QCOMPARE(GetFollowUpWarning(QStringLiteral("SKD"), QStringLiteral("3202612000001"), QStringLiteral("CKD")), QString());
        if (IsSimpleEdition())
            QCOMPARE(GetFollowUpWarning(QStringLiteral("GZD"), QStringLiteral("3202612000001"), QStringLiteral("CKD")),
                     QStringLiteral("此单已有送货,送货单号：CKD202612000007 ,继续送货吗？"));
    }

    void uncheckBlocker()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        RulesEnv env(sdb.con());
        sdb.con().executeScript(QStringLiteral(
            // Stand-ins of the invoice's view and of the views still to come; an audited receipt
            // naming the note, through the receipt's own line view.
            "drop view if exists Cwgl_SSD_VIEW;\n"
            "create table Cwgl_SSD_VIEW (SSD varchar(15), FSTRSRCID varchar(15), FBITISCHECK smallint);\n"
            "create table Sale_ROW_View (ROW varchar(15), FSTRSRCID varchar(15), FBITISCHECK smallint);\n"
            "insert into SaleSettleMaster (SKD, fbitIsCheck) values ('SKD1', 1);\n"
            "insert into SaleSettleDetail (SKD, fintOrder, fstrSrcId) values ('SKD1', 1, 'CKD9');\n"
            "insert into Cwgl_SSD_VIEW values ('SSD0', 'CKD9', 0);\n"));
        QString message;
        QVERIFY(GetUncheckBlocker(message, QStringLiteral("ckd"), QStringLiteral("CKD9")));
        QCOMPARE(message, QStringLiteral("单据已被收款单调用,不能消审,请先消审收款单号：SKD1"));
        sdb.con().execute(QStringLiteral("insert into Cwgl_SSD_VIEW values ('SSD1', 'CKD9', 1)"));
        QVERIFY(GetUncheckBlocker(message, QStringLiteral("CKD"), QStringLiteral("CKD9")));
        QCOMPARE(message, QStringLiteral("单据已被发票调用,不能消审,请先消审销售发票单号：SSD1"));
        QVERIFY(!GetUncheckBlocker(message, QStringLiteral("CKD"), QStringLiteral("CKD8")));
        QCOMPARE(message, QStringLiteral("单据已被调用,不能消审"));
        QVERIFY(!GetUncheckBlocker(message, QStringLiteral("XYZ"), QStringLiteral("CKD9")));
    }

    void recordInUse_data() { testsupport::addEngineRows(); }
    void recordInUse()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        RulesEnv env(sdb.con());
        db::Connection &con = sdb.con();
        con.execute(QStringLiteral("insert into Sale_SaleMan (fstrManCode) values ('M01')"));
        QVERIFY(IsRecordInUse(QStringLiteral("M01"), 4)); // a salesman, whether or not a worker uses it
        QCOMPARE(missingKey([] { IsRecordInUse(QStringLiteral("M02"), 4); }), QStringLiteral("MISSING_VIEW"));
        QVERIFY(!IsRecordInUse(QStringLiteral("M01"), 99));
        if (IsSimpleEdition()) {
            QVERIFY(!IsRecordInUse(QStringLiteral("C01"), 1));
            return;
        }
        con.executeScript(QStringLiteral(
            "create table cwgl_calcysk (fstrBillType varchar(10), fstrBillNo varchar(15), fstrcustomerid varchar(20));\n"
            "insert into cwgl_calcysk values ('送货单', 'CKD1', 'C01');\n"));
        UsageMessage.clear();
        QVERIFY(IsRecordInUse(QStringLiteral("C01"), 1));
        QCOMPARE(UsageMessage, QStringLiteral("客户已被系统调用,详情:送货单 单号CKD1"));
    }

    void overdueUsesTolerance_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<double>("done");
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<bool>("overdue");
        for (auto [name, d] : {std::pair{"sqlite", db::Dialect::SQLite}, std::pair{"postgres", db::Dialect::PostgreSQL}}) {
            const QString n = QLatin1String(name);
            QTest::newRow(qPrintable(n + QStringLiteral(" 960 of 1000 is done"))) << int(d) << 960.0 << 30 << false;
            QTest::newRow(qPrintable(n + QStringLiteral(" 940 of 1000 is open"))) << int(d) << 940.0 << 30 << true;
            QTest::newRow(qPrintable(n + QStringLiteral(" not yet due"))) << int(d) << 940.0 << 10 << false;
        }
    }
    void overdueUsesTolerance()
    {
        QFETCH(double, done);
        QFETCH(int, daysAgo);
        QFETCH(bool, overdue);
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        RulesEnv env(sdb.con());
        sdb.con().execute(QStringLiteral("insert into WorkBillMaster (GZD, fdatCheckDate, fstrbilltype, fbitIsCheck) "
                                         "values ('G1', :d, '工单', :t)"),
                          {{QStringLiteral("d"), QDateTime(LoginDate.addDays(-daysAgo), QTime(9, 30))},
                           {QStringLiteral("t"), db::dialect::trueFlag(sdb.con().dialect())}});
        sdb.con().execute(QStringLiteral("insert into WorkbillProduct (GZD, fintOrder, fstrCustomerID, fdblProductQuantity, "
                                         "Fdbl3) values ('G1', 1, 'C01', 1000, :done)"),
                          {{QStringLiteral("done"), done}});
        OptionList.insert(QStringLiteral("YbszCbm12"), QStringLiteral("-1"));
        OpenItemTolerance = 0.95;
        QCOMPARE(HasOverdueOrders(QStringLiteral("C01"), QStringLiteral("20")), overdue);
        QVERIFY(!HasOverdueOrders(QStringLiteral("C02"), QStringLiteral("20")));
        QVERIFY_THROWS_EXCEPTION(db::DbError, HasOverdueOrders(QStringLiteral("C01"), QStringLiteral("20 or 1=1")));
    }
};

TAVREL_TEST(BillRulesTest);
#include "BillRulesTest.moc"
