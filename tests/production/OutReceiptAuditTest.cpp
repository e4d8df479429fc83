// The outsourcing receipt's audit on the server: the received quantities of the order lines, the
// payable amounts and no stock movement, after audit, un-audit and a second audit; a printed
// receipt stays audited; two receipts of one order line audited at once both count; the order's
// un-audit waits for its receipts; a job ticket is finished only once its outsourced work is in;
// the overdue-outsourcing block counts what was received.
#include "core/BillRules.h"
#include "core/BillAudit.h"
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "platform/data/Connection.h"
#include "tests/production/OutProcessFixture.h"
#include "tests/production/OutReceiptFixture.h"
#include "tests/support/SecondConnection.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QDateTime>
#include <QTest>

using testsupport::ScratchDb;
using namespace outreceiptfixture;

namespace {
const QString G = QStringLiteral("4202612000901");

void postgresRow()
{
    QTest::addColumn<int>("dialect");
    QTest::newRow("postgres") << int(db::Dialect::PostgreSQL);
}

int movements(db::Connection &con, const QString &rkd)
{
    auto r = con.exec(QStringLiteral("select count(*) from Kcgl_CalcKc where fstrBillType = 'RKD' and fstrBillNo = :no"),
                      {{QStringLiteral("no"), rkd}});
    return r.next() ? r.value(0).toInt() : -1;
}

// The ticket's finish through the program's audit: "return value|answer".
QString finish()
{
    BillAuditRequest r;
    r.billType = QStringLiteral("GZD");
    r.billNo = G;
    r.flag = QStringLiteral("1");
    r.periodId = CurrentPeriodId;
    r.checkPerson = LoginUserName;
    r.checkDate = LoginDate;
    r.masterTable = QStringLiteral("WorkBillMaster");
    r.stateField = QStringLiteral("fstrStatus");
    const BillAuditResult res = RunBillAudit(r);
    return QStringLiteral("%1|%2").arg(res.returnValue).arg(res.answer);
}
} // namespace

#define RECEIPT_ENV                                                                                                    \
    TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);                                                               \
    db::Connection &con = sdb.con();                                                                                   \
    outprocessfixture::Session session(con)

class OutReceiptAuditTest : public QObject
{
    Q_OBJECT
private slots:
    void auditCycle_data() { postgresRow(); }
    void auditCycle()
    {
        RECEIPT_ENV;
        insertOrder(con, QStringLiteral("WXD1"), G, {{100, 2.5, 0}, {50, 1, 0}});
        insertReceipt(con, QStringLiteral("RKD1"), QStringLiteral("WXD1"), {{1, 40}, {2, 50}}, 150);
        insertReceipt(con, QStringLiteral("RKD2"), QStringLiteral("WXD1"), {{1, 30}}, 75);
        QCOMPARE(audit(QStringLiteral("RKD2"), true), QStringLiteral("0|"));
        QCOMPARE(audit(QStringLiteral("RKD1"), true), QStringLiteral("0|"));
        QCOMPARE(received(con, QStringLiteral("WXD1")), (QStringList{QStringLiteral("1:70"), QStringLiteral("2:50")}));
        QCOMPARE(openAmounts(con, QStringLiteral("RKD1")), QStringLiteral("150/150"));
        QCOMPARE(movements(con, QStringLiteral("RKD1")), 0);
        // A second audit changes nothing.
        QVERIFY(audit(QStringLiteral("RKD1"), true).startsWith(u'1'));
        QCOMPARE(received(con, QStringLiteral("WXD1")), (QStringList{QStringLiteral("1:70"), QStringLiteral("2:50")}));

        QCOMPARE(audit(QStringLiteral("RKD1"), false), QStringLiteral("0|"));
        QCOMPARE(received(con, QStringLiteral("WXD1")), (QStringList{QStringLiteral("1:30"), QStringLiteral("2:0")}));
        QCOMPARE(openAmounts(con, QStringLiteral("RKD1")), QStringLiteral("0/0"));
        // A received quantity set by hand is put right by the next audit.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update Scgl_WaixieDetail set fdbl3 = 99 where WXD = 'WXD1'"));
        QCOMPARE(audit(QStringLiteral("RKD1"), true), QStringLiteral("0|"));
        QCOMPARE(received(con, QStringLiteral("WXD1")), (QStringList{QStringLiteral("1:70"), QStringLiteral("2:50")}));
        QCOMPARE(openAmounts(con, QStringLiteral("RKD1")), QStringLiteral("150/150"));
        QCOMPARE(movements(con, QStringLiteral("RKD1")), 0);

        // The order cannot be un-audited while receipts count on it.
        QCOMPARE(outprocessfixture::audit(QStringLiteral("WXD1"), false), QStringLiteral("1|单据已被调用,不能消审"));
        // Printed, the receipt stays audited; a paid one too.
        con.execute(QStringLiteral("update IWarehouseMaster set fbitRedOrBlue = 1 where RKD = 'RKD1'"));
        QCOMPARE(audit(QStringLiteral("RKD1"), false), QStringLiteral("1|单据已打印,不好消审只能作废"));
        con.execute(QStringLiteral("update IWarehouseMaster set fdblwqJE1 = 10 where RKD = 'RKD2'"));
        QCOMPARE(audit(QStringLiteral("RKD2"), false), QStringLiteral("1|单据已付款,不能消审"));
        QCOMPARE(received(con, QStringLiteral("WXD1")), (QStringList{QStringLiteral("1:70"), QStringLiteral("2:50")}));
    }

    void twoConnections_data() { postgresRow(); }
    // The second audit starts while the first one's transaction is still open; both count.
    void twoConnections()
    {
        RECEIPT_ENV;
        insertOrder(con, QStringLiteral("WXD1"), G, {{100, 2.5, 0}});
        insertReceipt(con, QStringLiteral("RKD1"), QStringLiteral("WXD1"), {{1, 40}});
        insertReceipt(con, QStringLiteral("RKD2"), QStringLiteral("WXD1"), {{1, 25}});
        con.begin();
        QCOMPARE(audit(QStringLiteral("RKD1"), true), QStringLiteral("0|"));
        int second = -1;
        testsupport::SecondConnection other(sdb.settings(), [&](db::Connection &c) {
            auto r = c.exec(QStringLiteral("select return_value from SP_CALC_RKD('1', :k, :no, 'B', :d)"),
                            {{QStringLiteral("k"), CurrentPeriodId}, {QStringLiteral("no"), QStringLiteral("RKD2")},
                             {QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))}});
            if (r.next())
                second = r.value(0).toInt();
        });
        // The second audit reaches the order line's lock before the first commits.
        QVERIFY(other.waitBlockedOrDone(con));
        con.commit();
        QCOMPARE(other.join(), QString());
        QCOMPARE(second, 0);
        QCOMPARE(received(con, QStringLiteral("WXD1")), QStringList{QStringLiteral("1:65")});
    }

    // With the material option on, only an audited issue line naming the ticket counts: a
    // requisition that is only saved has taken nothing out of stock.
    void finishNeedsAuditedIssue_data() { postgresRow(); }
    void finishNeedsAuditedIssue()
    {
        RECEIPT_ENV;
        outprocessfixture::insertTicket(con, G);
        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkBillMaster set fbitIsCheck = 0, fstrStatus = '未定' where GZD = :g"),
                    {{QStringLiteral("g"), G}});
        con.execute(QStringLiteral("delete from CodeRuls where ProjName = 'YbszCbm13'"));
        con.execute(QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm13', '-1')"));
        con.execute(QStringLiteral("insert into DrawMatMaster (LLD, fstr1, fbitRedOrBlue, fbitIsCheck) values ('LLD1', '000001', 0, 0)"));
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into DrawMatDetail (LLD, fintOrder, fstr1) values ('LLD1', 1, :g)"), {{QStringLiteral("g"), G}});
        QCOMPARE(finish(), QStringLiteral("0|没有领料"));
        testsupport::executeOnAuditRoad(con, QStringLiteral("update DrawMatMaster set fbitIsCheck = 1 where LLD = 'LLD1'"));
        QCOMPARE(finish(), QStringLiteral("0|"));
    }

    void finishWaitsForReceipt_data() { postgresRow(); }
    void finishWaitsForReceipt()
    {
        RECEIPT_ENV;
        outprocessfixture::insertTicket(con, G);
        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkBillMaster set fbitIsCheck = 0, fstrStatus = '未定' where GZD = :g"),
                    {{QStringLiteral("g"), G}});
        con.execute(QStringLiteral("delete from CodeRuls where ProjName = 'YbszCbm13'"));
        con.execute(QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm13', '-1')"));
        // The ticket had its material: one issue row names it.
        con.execute(QStringLiteral("insert into DrawMatMaster (LLD, fstr1, fbitRedOrBlue, fbitIsCheck) values ('LLD1', '000001', 0, 1)"));
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into DrawMatDetail (LLD, fintOrder, fstr1) values ('LLD1', 1, :g)"), {{QStringLiteral("g"), G}});
        insertOrder(con, QStringLiteral("WXD1"), G, {{100, 2.5, 0}});
        // The ticket's finish through the program's audit.
        QCOMPARE(finish(), QStringLiteral("0|发外没有入库"));
        insertReceipt(con, QStringLiteral("RKD1"), QStringLiteral("WXD1"), {{1, 60}});
        QCOMPARE(audit(QStringLiteral("RKD1"), true), QStringLiteral("0|"));
        QCOMPARE(finish(), QStringLiteral("0|发外没有入库"));
        QCOMPARE(AuditRefusalText(QStringLiteral("发外没有入库")), QStringLiteral("此工单发外没有入库，不能完工"));
        insertReceipt(con, QStringLiteral("RKD2"), QStringLiteral("WXD1"), {{1, 40}});
        QCOMPARE(audit(QStringLiteral("RKD2"), true), QStringLiteral("0|"));
        QCOMPARE(finish(), QStringLiteral("0|"));
        auto r = con.exec(QStringLiteral("select coalesce(fbitIsCheck, 0) from WorkBillMaster where GZD = :g"), {{QStringLiteral("g"), G}});
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toInt(), 1);
    }

    void overdueCountsReceived_data() { postgresRow(); }
    void overdueCountsReceived()
    {
        RECEIPT_ENV;
        insertOrder(con, QStringLiteral("WXD1"), G, {{100, 2.5, 0}});
        QVERIFY(HasOverdueOutsourcing());
        insertReceipt(con, QStringLiteral("RKD1"), QStringLiteral("WXD1"), {{1, 100}});
        QCOMPARE(audit(QStringLiteral("RKD1"), true), QStringLiteral("0|"));
        QVERIFY(!HasOverdueOutsourcing());
    }
};

TAVREL_TEST(OutReceiptAuditTest);
#include "OutReceiptAuditTest.moc"
