/*
 * Tests the business rules that decide whether a bill is open, a period is closed, a document
 * already has a follow-up, an audit may be undone, a master record is in use or a customer has
 * overdue orders. The rules take much of their input from globals: the common connection, the
 * edition, the login date and the current period. RulesEnv sets these for one test and puts them
 * back afterwards, so it must be created after the database and before the first rule is called.
 * Most tests ask a rule before and after inserting documents, which ties the changed answer to
 * those rows.
 */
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
#include "tests/support/AuditRoadFixture.h"
#include <QDateTime>
#include <QTest>

using testsupport::ScratchDb;

namespace {
// The rules read the common connection and the login context of the engine's edition.
struct RulesEnv
{
    // Points the globals at this database and logs in on 5 December 2026. SQLite runs as the
    // Simple edition and the other engine as Full, so tests can branch on IsSimpleEdition.
    explicit RulesEnv(db::Connection &con)
    {
        SetCommonConnection(&con);
        SetEdition(con.dialect() == db::Dialect::SQLite ? Edition::Simple : Edition::Full);
        LoginDate = QDate(2026, 12, 5);
        CurrentPeriodId = QStringLiteral("202612");
        // Comes after LoginDate is set, because the periods are created for that date.
        schema::ensureAccountPeriods(con, LoginDate);
    }
    // Runs on early returns too, since a failed QVERIFY leaves the test function. Clearing the
    // connection keeps later tests from using a pointer to a database that is gone.
    ~RulesEnv()
    {
        ResetLoginContext();
        SetEdition(Edition::Full);
        SetCommonConnection(nullptr);
    }
};

// Runs f and returns the key of the DbError it throws, or an empty string if it throws nothing.
// Other exceptions pass through.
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
        // Blanks around the state are ignored, but an empty state does not count as open.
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
        // The data set lives in memory and needs no database. The field is added as fstr4 and
        // asked for as FSTR4, so the lookup must ignore case.
        db::DataSet ds;
        ds.addField(QStringLiteral("fstr4"), QMetaType::QString);
        ds.open();
        QVERIFY(ds.appendRecord({state}));
        QCOMPARE(IsBillOpen(ds, QStringLiteral("FSTR4")), open);
    }

    void periods_data() { testsupport::addEngineRows(); }
    void periods()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        RulesEnv env(sdb.con());
        QVERIFY(!IsPeriodClosed());
        // Marks December 2026 as used, which is enough to turn the answer for the login date from
        // open to closed.
        sdb.con().execute(QStringLiteral("update AccountPeriod set fstrIsUsed = 1 where fstrPeriodID = '202612'"));
        QVERIFY(IsPeriodClosed());
        // December stays marked, so the change of answer comes from the login date alone. A date
        // without a period counts as not closed.
        LoginDate = QDate(1990, 1, 1); // outside every period
        QVERIFY(!IsPeriodClosed());
        // LoginDate is still in 1990, so these answers follow CurrentPeriodId, 202612. Both the
        // first and the last day of the month belong to it.
        QVERIFY(IsInCurrentPeriod(QDate(2026, 12, 1)));
        QVERIFY(IsInCurrentPeriod(QDate(2026, 12, 31)));
        QVERIFY(!IsInCurrentPeriod(QDate(2026, 11, 30)));
        QVERIFY(!IsInCurrentPeriod(QDate(1990, 1, 1)));
    }

    void followUpWarning_data() { testsupport::addEngineRows(); }
    void followUpWarning()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        RulesEnv env(sdb.con());
        // A purchase return drawn from the receipt.
        QCOMPARE(GetFollowUpWarning(QStringLiteral("RKD"), QStringLiteral("RKD202612000001"), QStringLiteral("RIW")), QString());
        // The return names the receipt in its master row and is still undecided (未定); that is
        // already enough for a warning.
        sdb.con().execute(QStringLiteral("insert into REIWarehouseMaster (RIW, fstr4, fstrSrcId) "
                                         "values ('RIW202612000002', '未定', 'RKD202612000001')"));
        QCOMPARE(GetFollowUpWarning(QStringLiteral("RKD"), QStringLiteral("RKD202612000001"), QStringLiteral("RIW")),
                 QStringLiteral("此入库单已有退货,单据号：RIW202612000002 ,继续做退货单吗？"));
        // No delivery exists yet, so the sales order gives an empty text, meaning no warning.
        QCOMPARE(GetFollowUpWarning(QStringLiteral("YWD"), QStringLiteral("3202612000001"), QStringLiteral("CKD")), QString());
        // A delivery names its order in the detail line, not in the master, so both rows are
        // needed.
        testsupport::executeScriptOnAuditRoad(sdb.con(), QStringLiteral("insert into OWarehouseMaster (CKD, fstr5) values ('CKD202612000007', '未定');\n"
                                               "insert into OWarehouseDetail (CKD, fintOrder, FstrSrcId) "
                                               "values ('CKD202612000007', 1, '3202612000001');\n"));
        // Both types are passed in lower case and must still find the delivery.
        QCOMPARE(GetFollowUpWarning(QStringLiteral("ywd"), QStringLiteral("3202612000001"), QStringLiteral("ckd")),
                 QStringLiteral("此订单已有送货,送货单号：CKD202612000007 ,继续送货吗？"));
        // The whole text has to be compared as one bill number. If its quotes ended the SQL
        // string, the or-condition would match the delivery and produce a warning.
        QCOMPARE(GetFollowUpWarning(QStringLiteral("YWD"), QStringLiteral("x' or '1'='1"), QStringLiteral("CKD")), QString());
        // The number matches a delivery line, but the pair SKD and CKD has no follow-up rule, so
        // nothing is reported.
        QCOMPARE(GetFollowUpWarning(QStringLiteral("SKD"), QStringLiteral("3202612000001"), QStringLiteral("CKD")), QString());
        // In the Simple edition a job ticket is also checked for deliveries, with its own wording.
        if (IsSimpleEdition())
            QCOMPARE(GetFollowUpWarning(QStringLiteral("GZD"), QStringLiteral("3202612000001"), QStringLiteral("CKD")),
                     QStringLiteral("此单已有送货,送货单号：CKD202612000007 ,继续送货吗？"));
    }

    // Each later audited document blocks the un-audit of its source, found through the real
    // line views; an unaudited one does not.
    void uncheckBlocker_data()
    {
        // Each line of the rows column is one complete statement, because the test splits the text
        // at line breaks. The master row comes first, then its detail line.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("rows"); // :chk is the audit flag
        QTest::addColumn<QString>("message");
        QTest::newRow("receipt of a delivery note")
            << "CKD" << "CKD9"
            << "insert into SaleSettleMaster (SKD, fbitIsCheck) values ('SKD1', :chk);\n"
               "insert into SaleSettleDetail (SKD, fintOrder, fstrSrcId) values ('SKD1', 1, 'CKD9');\n"
            << "单据已被收款单调用,不能消审,请先消审收款单号：SKD1";
        QTest::newRow("invoice of a delivery note")
            << "ckd" << "CKD9"
            << "insert into SaleBillMaster (SSD, fbitIsCheck) values ('SSD1', :chk);\n"
               "insert into SaleBillDetail (SSD, fintOrder, fstrSrcId) values ('SSD1', 1, 'CKD9');\n"
            << "单据已被发票调用,不能消审,请先消审销售发票单号：SSD1";
        // The sales return names its source in the master row, while the purchase return further
        // down does so in its detail line.
        QTest::newRow("sales return of a delivery note")
            << "CKD" << "CKD9"
            << "insert into ReOWarehouseMaster (ROW, fbitIsCheck, fstrSrcId) values ('ROW1', :chk, 'CKD9');\n"
               "insert into ReOWarehouseDetail (ROW, fintOrder) values ('ROW1', 1);\n"
            << "单据已被退货单调用,不能消审,请先消审退货单号：ROW1";
        QTest::newRow("purchase invoice of a receipt")
            << "RKD" << "RKD9"
            << "insert into Cggl_CgglFareMaster (CFD, fbitIsCheck) values ('CFD1', :chk);\n"
               "insert into Cggl_CgglFareDetail (CFD, fintOrder, fstrSrcId) values ('CFD1', 1, 'RKD9');\n"
            << "单据已被发票调用,不能消审,请先消审采购发票单号：CFD1";
        QTest::newRow("purchase return of a receipt")
            << "RKD" << "RKD9"
            << "insert into REIWarehouseMaster (RIW, fbitIsCheck) values ('RIW1', :chk);\n"
               "insert into REIWarehouseDetail (RIW, fintOrder, fstrSrcId) values ('RIW1', 1, 'RKD9');\n"
            << "单据已被退货单调用,不能消审,请先消审退货单号：RIW1";
    }
    void uncheckBlocker()
    {
        QFETCH(QString, type);
        QFETCH(QString, source);
        QFETCH(QString, rows);
        QFETCH(QString, message);
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        RulesEnv env(sdb.con());
        // The value for :chk is bound just where the statement contains it; the detail inserts get
        // an empty map. Binding 0 makes the later document start out unaudited.
        for (const QString &sql : rows.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            sdb.con().execute(sql, sql.contains(QLatin1String(":chk")) ? QVariantMap{{QStringLiteral("chk"), 0}} : QVariantMap{});
        QString text;
        // Although nothing blocks here, text is filled with the general message. Callers must
        // therefore go by the return value and not by whether text is empty.
        QVERIFY(!GetUncheckBlocker(text, type, source));
        QCOMPARE(text, QStringLiteral("单据已被调用,不能消审"));
        // Updating all five master tables saves the test from knowing which one its data row
        // filled.
        for (const char *t : {"SaleSettleMaster", "SaleBillMaster", "ReOWarehouseMaster", "Cggl_CgglFareMaster", "REIWarehouseMaster"})
            testsupport::executeOnAuditRoad(sdb.con(), QStringLiteral("update %1 set fbitIsCheck = 1").arg(QLatin1String(t)));
        QVERIFY(GetUncheckBlocker(text, type, source));
        QCOMPARE(text, message);
        // CKD90 must not match CKD9: the source number is compared as a whole, not by its
        // beginning.
        QVERIFY(!GetUncheckBlocker(text, type, source + QLatin1Char('0')));
        QVERIFY(!GetUncheckBlocker(text, QStringLiteral("XYZ"), source));
    }

    // A blocker whose relation the database lacks is an error, never a silent "not blocked".
    void uncheckBlockerMissingRelation()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        RulesEnv env(sdb.con());
        // Without this view the search for sales returns of CKD9 cannot run. No document is
        // inserted, so the error has to come from the missing view itself.
        sdb.con().execute(QStringLiteral("drop view Sale_ROW_View"));
        QString text;
        QCOMPARE(missingKey([&] { GetUncheckBlocker(text, QStringLiteral("CKD"), QStringLiteral("CKD9")); }),
                 QStringLiteral("MISSING_VIEW"));
    }

    void recordInUse_data() { testsupport::addEngineRows(); }
    void recordInUse()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        RulesEnv env(sdb.con());
        db::Connection &con = sdb.con();
        // The salesman record alone makes M01 used under kind 4; no document refers to it.
        con.execute(QStringLiteral("insert into Sale_SaleMan (fstrManCode) values ('M01')"));
        QVERIFY(IsRecordInUse(QStringLiteral("M01"), 4)); // a salesman, whether or not a worker uses it
        // A worker with reported piece-work.
        QVERIFY(!IsRecordInUse(QStringLiteral("W01"), 4));
        // W01 is no salesman, so this piece-work row is what changes its answer from free to used.
        con.execute(QStringLiteral("insert into WorkerQty (wwd, fstrWorkerID, Fdblwage) values ('WWD1', 'W01', 12)"));
        QVERIFY(IsRecordInUse(QStringLiteral("W01"), 4));
        // An unknown kind reports not in use, even for a code that kind 4 has just found.
        QVERIFY(!IsRecordInUse(QStringLiteral("M01"), 99));
        // The Simple edition stops here, as the documents and messages below are tested for the
        // Full edition.
        if (IsSimpleEdition()) {
            QVERIFY(!IsRecordInUse(QStringLiteral("C01"), 1));
            return;
        }
        // Kind 1 asks about customers and kind 2 about suppliers, as the messages below show. Both
        // codes are free before the inserts.
        QVERIFY(!IsRecordInUse(QStringLiteral("C01"), 1));
        QVERIFY(!IsRecordInUse(QStringLiteral("S01"), 2));
        con.executeScript(QStringLiteral(
            "insert into OWarehouseMaster (CKD, fstrCustomerID) values ('CKD1', 'C01');\n"
            "insert into YsYfAdjust (TJD, fstrBillType, fstrID, fdblBILLMoney) values ('TJD1', '采购欠票', 'S01', 5);\n"));
        // Emptied so that the text compared next must come from the following call.
        UsageMessage.clear();
        QVERIFY(IsRecordInUse(QStringLiteral("C01"), 1));
        QCOMPARE(UsageMessage, QStringLiteral("客户已被系统调用,详情:送货单 单号CKD1"));
        QVERIFY(IsRecordInUse(QStringLiteral("S01"), 2));
        QCOMPARE(UsageMessage, QStringLiteral("供应商已被系统调用,详情:发票调整 单号TJD1"));
        // An adjustment of payables does not use the customer of the same code.
        QVERIFY(!IsRecordInUse(QStringLiteral("S01"), 1));
    }

    void overdueUsesTolerance_data()
    {
        // The tests use a tolerance of 0.95 and a limit of 20 days. With 1000 ordered, 960 is
        // above 950 and counts as done, while 940 stays open but is overdue only after more than
        // 20 days.
        QTest::addColumn<int>("dialect");
        QTest::addColumn<double>("done");
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<bool>("overdue");
        for (auto [name, d] : {std::pair{"sqlite", db::Dialect::SQLite}, std::pair{"postgres", db::Dialect::PostgreSQL}}) {
            const QString n = QLatin1String(name);
            // The dialect is stored as int because the column is declared as int, and Qt Test
            // requires the two types to match.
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
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        RulesEnv env(sdb.con());
        // The age of the job ticket is counted back from LoginDate, not from today: 30 days before
        // 5 December 2026 is 5 November. The audit flag is bound through trueFlag because its true
        // value depends on the engine.
        sdb.con().execute(QStringLiteral("insert into WorkBillMaster (GZD, fdatCheckDate, fstrbilltype, fbitIsCheck) "
                                         "values ('G1', :d, '工单', :t)"),
                          {{QStringLiteral("d"), QDateTime(LoginDate.addDays(-daysAgo), QTime(9, 30))},
                           {QStringLiteral("t"), db::dialect::trueFlag(sdb.con().dialect())}});
        // The customer, the ordered quantity and the finished quantity (Fdbl3) are in the product
        // line, so the ticket's master row alone would not be enough.
        testsupport::executeOnAuditRoad(sdb.con(), QStringLiteral("insert into WorkbillProduct (GZD, fintOrder, fstrCustomerID, fdblProductQuantity, "
                                         "Fdbl3) values ('G1', 1, 'C01', 1000, :done)"),
                          {{QStringLiteral("done"), done}});
        // Set after RulesEnv and before the rule is called, since HasOverdueOrders has no
        // parameter for the option or the tolerance.
        OptionList.insert(QStringLiteral("YbszCbm12"), QStringLiteral("-1"));
        OpenItemTolerance = 0.95;
        QCOMPARE(HasOverdueOrders(QStringLiteral("C01"), QStringLiteral("20")), overdue);
        // The same ticket must not count against another customer.
        QVERIFY(!HasOverdueOrders(QStringLiteral("C02"), QStringLiteral("20")));
        // The day limit arrives as text; one that is more than a number throws instead of being
        // read as 20.
        QVERIFY_THROWS_EXCEPTION(db::DbError, HasOverdueOrders(QStringLiteral("C01"), QStringLiteral("20 or 1=1")));
    }
};

// Registers the class with the test runner; the moc include below supplies the code for its
// Q_OBJECT.
TAVREL_TEST(BillRulesTest);
#include "BillRulesTest.moc"
