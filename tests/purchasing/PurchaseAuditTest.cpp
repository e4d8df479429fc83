/*
 * Audits and un-audits purchase orders and receipts and reads back what that writes: stock
 * movements, arrived counts, the open payable and the bill's state. A test sets up a scratch
 * database and a session, inserts an order and the receipts that name it, then calls audit() in a
 * chosen order and compares the results as short strings. An order must be audited before its
 * receipts and un-audited after them, and several tests check that the other order is refused. The
 * warnings, the overdue check and the bill copy are tested on the same setup, and demo() repeats
 * the round on the demo company's bills. Login date, period and OpenItemTolerance are globals that
 * the called code reads.
 */
#include "core/BillCopy.h"
#include "core/BillRules.h"
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "tests/purchasing/PurchaseFixture.h"
#include "tests/support/AuditUnwind.h"
#include "tests/support/DemoDays.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QDateTime>
#include <QTest>
#include <thread>

using testsupport::ScratchDb;
using namespace purchasefixture;

// Expands to plain declarations, without a block around them, so sdb, con and session belong to
// the test and last until it ends. Their order is fixed: con refers into sdb, and the session is
// built on con. The argument is the bare name of a ScratchDb::Schema value.
#define PURCHASE_ENV_OF(schema)                                                                                        \
    TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::schema);                                                           \
    db::Connection &con = sdb.con();                                                                                   \
    Session session(con)
// The schema without demo bills, so a test sees just the orders and receipts it inserts; demo()
// asks for the other one.
#define PURCHASE_ENV PURCHASE_ENV_OF(Migrated)

// Each test has a _data twin that adds the engine rows, so its body runs once for each row. Where
// the engines differ, the body asks con.dialect().
class PurchaseAuditTest : public QObject
{
    Q_OBJECT
private slots:
    void receiptAudit_data() { testsupport::addEngineRows(); }
    // Audit books the movements, the arrivals and the open payable; un-audit takes them back;
    // auditing again gives what one audit gave.
    void receiptAudit()
    {
        PURCHASE_ENV;
        insertOrder(con, QStringLiteral("SOD1"), {100, 50}, true);
        insertReceipt(con, QStringLiteral("RKD1"), QStringLiteral("SOD1"), {{1, 40}, {0, 5}});
        QCOMPARE(audit(QStringLiteral("RKD"), QStringLiteral("RKD1"), true), 0);
        // Both lines book at the same rates: 400 for a count of 40 and 50 for 5 are ten per count,
        // and 70.80 / 40 and 8.85 / 5 are both 1.77.
        const QStringList moves{QStringLiteral("1:400:40:70.80:CK1:787*1092"), QStringLiteral("2:50:5:8.85:CK1:787*1092")};
        QCOMPARE(movements(con, QStringLiteral("RKD1")), moves);
        QCOMPARE(arrivals(con, QStringLiteral("SOD1")), (QStringList{QStringLiteral("1:40"), QStringLiteral("2:0")}));
        QCOMPARE(openAmounts(con, QStringLiteral("RKD1")), QStringLiteral("90/90"));
        // state() takes the master table, its key column, its state column and the bill number,
        // and gives the state text and the check flag in one string; both must turn together.
        QCOMPARE(state(con, QStringLiteral("IWarehouseMaster"), QStringLiteral("RKD"), QStringLiteral("fstrFk"),
                       QStringLiteral("RKD1")),
                 QStringLiteral("已审核:1"));

        QCOMPARE(audit(QStringLiteral("RKD"), QStringLiteral("RKD1"), false), 0);
        QVERIFY(movements(con, QStringLiteral("RKD1")).isEmpty());
        QCOMPARE(arrivals(con, QStringLiteral("SOD1")), (QStringList{QStringLiteral("1:0"), QStringLiteral("2:0")}));
        // The un-audit clears the payable as well as the stock, so nothing is left to pay on an
        // open receipt.
        QCOMPARE(openAmounts(con, QStringLiteral("RKD1")), QStringLiteral("0/0"));
        QCOMPARE(state(con, QStringLiteral("IWarehouseMaster"), QStringLiteral("RKD"), QStringLiteral("fstrFk"),
                       QStringLiteral("RKD1")),
                 QStringLiteral("未定:0"));

        // The third round shows whether the un-audit took everything back: a leftover would give
        // 80 arrived or doubled movements instead of the first figures.
        QCOMPARE(audit(QStringLiteral("RKD"), QStringLiteral("RKD1"), true), 0);
        QCOMPARE(movements(con, QStringLiteral("RKD1")), moves);
        QCOMPARE(arrivals(con, QStringLiteral("SOD1")), (QStringList{QStringLiteral("1:40"), QStringLiteral("2:0")}));
        QCOMPARE(openAmounts(con, QStringLiteral("RKD1")), QStringLiteral("90/90"));
        // A second audit of an audited bill does nothing.
        QVERIFY(audit(QStringLiteral("RKD"), QStringLiteral("RKD1"), true) != 0);
        // The refused audit must not add its 40 a second time.
        QCOMPARE(arrivals(con, QStringLiteral("SOD1")), (QStringList{QStringLiteral("1:40"), QStringLiteral("2:0")}));
    }

    void twoConnections_data() { testsupport::addEngineRows(); }
    // Two receipts of one order line audited on two connections both count. On the server the
    // second audit runs while the first one's transaction is still open.
    void twoConnections()
    {
        // Two connections: a database of its own.
        testsupport::ownScratchDbForNextRow();
        PURCHASE_ENV;
        insertOrder(con, QStringLiteral("SOD1"), {100}, true);
        // 40 and 25 on the same order line must end as 65. If one audit overwrote the other's
        // figure, 40 or 25 would be left.
        insertReceipt(con, QStringLiteral("RKD1"), QStringLiteral("SOD1"), {{1, 40}});
        insertReceipt(con, QStringLiteral("RKD2"), QStringLiteral("SOD1"), {{1, 25}});
        db::Connection other;
        // Opened from the same settings, so it reaches the same database as con.
        QVERIFY2(other.open(sdb.settings()), qPrintable(other.lastError()));
        if (con.dialect() == db::Dialect::PostgreSQL) {
            // Holds the first audit open: audit() works on the common connection, which is con
            // here, and what it changed stays uncommitted until the commit below.
            con.begin();
            QCOMPARE(audit(QStringLiteral("RKD"), QStringLiteral("RKD1"), true), 0);
            // Stays -1 if the thread cannot connect or gets no row, and the comparison with 0 then
            // fails.
            int second = -1;
            // The thread uses a connection of its own and calls the procedure directly. audit()
            // would go through the common connection, which is global and in the middle of the
            // first transaction.
            std::thread t([&] {
                db::Connection third;
                if (!third.open(sdb.settings()))
                    return;
                auto r = third.exec(QStringLiteral("select return_value from SP_CALC_RKD('1', :k, :no, 'B', :d)"),
                                    {{QStringLiteral("k"), CurrentPeriodId}, {QStringLiteral("no"), QStringLiteral("RKD2")},
                                     {QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))}});
                if (r.next())
                    second = r.value(0).toInt();
            });
            // The commit must come before the join. If the second audit is waiting for a row the
            // first one holds, joining first would wait for ever.
            con.commit();
            // Only after the join may second be read, as the thread writes it without any lock.
            t.join();
            QCOMPARE(second, 0);
        } else {
            // Without the server the audits run one after the other, the second one through the
            // other connection.
            QCOMPARE(audit(QStringLiteral("RKD"), QStringLiteral("RKD1"), true), 0);
            SetCommonConnection(&other);
            const int second = audit(QStringLiteral("RKD"), QStringLiteral("RKD2"), true);
            // Put back before the comparison: a failed QCOMPARE leaves the test at once, and the
            // common connection would go on pointing at other after it is destroyed.
            SetCommonConnection(&con);
            QCOMPARE(second, 0);
        }
        QCOMPARE(arrivals(con, QStringLiteral("SOD1")), QStringList{QStringLiteral("1:65")});
    }

    void orderAudit_data() { testsupport::addEngineRows(); }
    // Un-auditing an order that an audited receipt names is refused, and a receipt is not
    // audited over an order that is not; audited again in order, the arrivals count it once.
    void orderAudit()
    {
        PURCHASE_ENV;
        insertOrder(con, QStringLiteral("SOD1"), {100, 20}, true);
        insertReceipt(con, QStringLiteral("RKD1"), QStringLiteral("SOD1"), {{1, 40}});
        QCOMPARE(audit(QStringLiteral("RKD"), QStringLiteral("RKD1"), true), 0);
        // Passed by reference: the general text goes in, and the blocker replaces it with one that
        // names the receipt.
        QString message = QStringLiteral("单据已被调用,不能消审");
        if (con.dialect() == db::Dialect::PostgreSQL) {
            QVERIFY(GetUncheckBlocker(message, QStringLiteral("SOD"), QStringLiteral("SOD1")));
            QCOMPARE(message, QStringLiteral("单据已被采购入库调用,不能消审,请先消审入库单号：RKD1"));
        }
        // The audit refuses too, with the order locked, on both editions.
        QCOMPARE(audit(QStringLiteral("SOD"), QStringLiteral("SOD1"), false), 1);
        // A refusal must leave the order as it was, audited text and flag alike.
        QCOMPARE(state(con, QStringLiteral("StockOrderMaster"), QStringLiteral("SOD"), QStringLiteral("fstr4"),
                       QStringLiteral("SOD1")),
                 QStringLiteral("已审核:1"));
        // The permitted way back and forth: receipt off, order off, then order on, receipt on. The
        // audit tried in between, with the order still open, returns 1.
        QCOMPARE(audit(QStringLiteral("RKD"), QStringLiteral("RKD1"), false), 0);
        QCOMPARE(audit(QStringLiteral("SOD"), QStringLiteral("SOD1"), false), 0);
        QCOMPARE(audit(QStringLiteral("RKD"), QStringLiteral("RKD1"), true), 1);
        QCOMPARE(audit(QStringLiteral("SOD"), QStringLiteral("SOD1"), true), 0);
        QCOMPARE(audit(QStringLiteral("RKD"), QStringLiteral("RKD1"), true), 0);
        QCOMPARE(arrivals(con, QStringLiteral("SOD1")), (QStringList{QStringLiteral("1:40"), QStringLiteral("2:0")}));
        QCOMPARE(state(con, QStringLiteral("StockOrderMaster"), QStringLiteral("SOD"), QStringLiteral("fstr4"),
                       QStringLiteral("SOD1")),
                 QStringLiteral("已审核:1"));
    }

    void reauditCountsAuditedReceiptsOnly_data() { testsupport::addEngineRows(); }
    // Auditing an order writes each line's arrived count from the audited receipts alone: a
    // figure typed on a line whose only receipt is still open is not kept.
    void reauditCountsAuditedReceiptsOnly()
    {
        PURCHASE_ENV;
        insertOrder(con, QStringLiteral("SOD1"), {100, 20}, false);
        // A receipt may be entered against an order that is not audited yet; only its audit has to
        // wait.
        insertReceipt(con, QStringLiteral("RKD1"), QStringLiteral("SOD1"), {{1, 40}});
        testsupport::executeOnAuditRoad(con, QStringLiteral("update StockOrderDetail set fdblArriveQuantity = 15 where SOD = 'SOD1'"));
        QCOMPARE(audit(QStringLiteral("SOD"), QStringLiteral("SOD1"), true), 0);
        QCOMPARE(arrivals(con, QStringLiteral("SOD1")), (QStringList{QStringLiteral("1:0"), QStringLiteral("2:0")}));
        QCOMPARE(audit(QStringLiteral("RKD"), QStringLiteral("RKD1"), true), 0);
        // Arrived is 40 and not 55: the typed 15 was dropped for good by the order's audit.
        QCOMPARE(arrivals(con, QStringLiteral("SOD1")), (QStringList{QStringLiteral("1:40"), QStringLiteral("2:0")}));
    }

    void followUpAndOverdue_data() { testsupport::addEngineRows(); }
    void followUpAndOverdue()
    {
        PURCHASE_ENV;
        insertOrder(con, QStringLiteral("SOD1"), {100}, true);
        // Without a receipt the warning is empty, which means there is nothing to ask.
        QCOMPARE(GetFollowUpWarning(QStringLiteral("SOD"), QStringLiteral("SOD1"), QStringLiteral("RKD")), QString());
        // Promised three days before the login date, so the order is late for as long as goods are
        // missing.
        con.execute(QStringLiteral("update StockOrderMaster set fdatJHDate = :d"),
                    {{QStringLiteral("d"), QDateTime(LoginDate.addDays(-3), QTime(0, 0))}});
        // A global that keeps its value after the test, so a test that depends on it sets it
        // first.
        OpenItemTolerance = 1;
        QVERIFY(HasOverduePurchases());
        // The receipt is still open at the next check: the follow-up warning already counts a
        // receipt that is not audited.
        insertReceipt(con, QStringLiteral("RKD1"), QStringLiteral("SOD1"), {{1, 100}});
        QCOMPARE(GetFollowUpWarning(QStringLiteral("SOD"), QStringLiteral("SOD1"), QStringLiteral("RKD")),
                 QStringLiteral("此采购订单已有入库单,单据号：RKD1 ,继续做入库单吗？"));
        QCOMPARE(audit(QStringLiteral("RKD"), QStringLiteral("RKD1"), true), 0);
        // Counted in the count unit: 100 sheets ordered, 100 arrived (the quantity 200 would not be).
        testsupport::executeOnAuditRoad(con, QStringLiteral("update StockOrderDetail set fdblProductQuantity = 200"));
        QVERIFY(!HasOverduePurchases());
        // The tolerance works on the ordered count: 100 arrived satisfies 100 x 1, but falls short
        // of 100 x 1.1 = 110, so the same line is overdue again.
        OpenItemTolerance = 1.1;
        QVERIFY(HasOverduePurchases());
    }

    void copy_data() { testsupport::addEngineRows(); }
    void copy()
    {
        PURCHASE_ENV;
        // The source is audited and partly delivered on purpose, so that there is a state and an
        // arrived count which the copy must not take over.
        insertOrder(con, QStringLiteral("SOD1"), {100, 20}, true);
        insertReceipt(con, QStringLiteral("RKD1"), QStringLiteral("SOD1"), {{1, 40}});
        QCOMPARE(audit(QStringLiteral("RKD"), QStringLiteral("RKD1"), true), 0);
        const BillCopyResult r = CopyBill(con, QStringLiteral("SOD1"), QStringLiteral("复制人"), QStringLiteral("StockOrderMaster"),
                                          QStringLiteral("SOD"), QStringLiteral("StockOrderDetail"));
        QCOMPARE(r.returnValue, 0);
        QVERIFY(!r.newNumber.isEmpty() && r.newNumber != QLatin1String("SOD1"));
        QCOMPARE(r.message, QStringLiteral("复制成功,新单号为[%1]").arg(r.newNumber));
        QCOMPARE(state(con, QStringLiteral("StockOrderMaster"), QStringLiteral("SOD"), QStringLiteral("fstr4"), r.newNumber),
                 QStringLiteral("未定:0"));
        // The copy has both lines but starts with nothing arrived, while the source keeps its 40.
        QCOMPARE(arrivals(con, r.newNumber), (QStringList{QStringLiteral("1:0"), QStringLiteral("2:0")}));
        QCOMPARE(arrivals(con, QStringLiteral("SOD1")), (QStringList{QStringLiteral("1:40"), QStringLiteral("2:0")}));
        // An unknown number returns 1 with a message naming it.
        const BillCopyResult missing = CopyBill(con, QStringLiteral("NONE"), QStringLiteral("复制人"),
                                                QStringLiteral("StockOrderMaster"), QStringLiteral("SOD"),
                                                QStringLiteral("StockOrderDetail"));
        QCOMPARE(missing.returnValue, 1);
        QCOMPARE(missing.message, QStringLiteral("单据NONE不存在"));
    }

    void demo_data() { testsupport::addEngineRows(); }
    // The demo company's orders and receipts agree with what their audits book.
    void demo()
    {
        PURCHASE_ENV_OF(Demo);
        QCOMPARE(arrivals(con, testsupport::demoOrderNo(-13, QStringLiteral("00002"))), (QStringList{QStringLiteral("1:4000"), QStringLiteral("2:0")}));
        QCOMPARE(movements(con, testsupport::demoNo(QStringLiteral("RKD"), -13, QStringLiteral("000002"))).size(), 1);
        // Taken before anything is undone, to be compared with what the new audit books.
        const QStringList booked = movements(con, testsupport::demoNo(QStringLiteral("RKD"), -13, QStringLiteral("000001")));
        const QString open = openAmounts(con, testsupport::demoNo(QStringLiteral("RKD"), -13, QStringLiteral("000001")));
        // Its paper was issued since, at the price it made: what stands on it is taken back first.
        QString refused;
        // Un-audits the bills that stand on the receipt and then the receipt itself, and returns
        // them in that order. More than one entry proves that something did stand on it, and the
        // last must be the receipt.
        QList<testsupport::AuditedBill> unwound =
            testsupport::UnauditThrough(QStringLiteral("RKD"), testsupport::demoNo(QStringLiteral("RKD"), -13, QStringLiteral("000001")), &refused);
        QVERIFY2(unwound.size() > 1 && unwound.last().type == QLatin1String("RKD"), qPrintable(refused));
        // The receipt is audited by the test itself, so it is taken off the list that AuditAgain
        // gets later.
        unwound.removeLast();
        QCOMPARE(arrivals(con, testsupport::demoOrderNo(-13, QStringLiteral("00001"))), (QStringList{QStringLiteral("1:0"), QStringLiteral("2:0")}));
        QCOMPARE(audit(QStringLiteral("RKD"), testsupport::demoNo(QStringLiteral("RKD"), -13, QStringLiteral("000001")), true), 0);
        // Stock and payable must match what was there before, so the stored demo figures are the
        // ones the audit makes.
        QCOMPARE(movements(con, testsupport::demoNo(QStringLiteral("RKD"), -13, QStringLiteral("000001"))), booked);
        QCOMPARE(openAmounts(con, testsupport::demoNo(QStringLiteral("RKD"), -13, QStringLiteral("000001"))), open);
        QCOMPARE(arrivals(con, testsupport::demoOrderNo(-13, QStringLiteral("00001"))), (QStringList{QStringLiteral("1:5000"), QStringLiteral("2:2")}));
        // Puts the bills back that stood on the receipt; this has to wait until the receipt is
        // audited again.
        QVERIFY(testsupport::AuditAgain(unwound));
        // The second order was not part of the round and must still show its 4000.
        QCOMPARE(arrivals(con, testsupport::demoOrderNo(-13, QStringLiteral("00002"))), (QStringList{QStringLiteral("1:4000"), QStringLiteral("2:0")}));
        QCOMPARE(audit(QStringLiteral("RKD"), testsupport::demoNo(QStringLiteral("RKD"), -13, QStringLiteral("000003")), true), 0);
        QCOMPARE(arrivals(con, testsupport::demoOrderNo(-13, QStringLiteral("00002"))), (QStringList{QStringLiteral("1:7000"), QStringLiteral("2:0")}));
        OpenItemTolerance = 1;
        // The demo company has late deliveries of its own, so no date is changed here as in
        // followUpAndOverdue().
        QVERIFY(HasOverduePurchases());
    }
};

TAVREL_TEST(PurchaseAuditTest);
#include "PurchaseAuditTest.moc"
