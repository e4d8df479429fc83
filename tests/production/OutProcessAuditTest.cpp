/*
 * Checks on a migrated scratch database how auditing and un-auditing an outsourcing order changes
 * its state, the ordered marks on the ticket's process rows, the pending list and the overdue
 * check. Each test opens a database and a Session, inserts ticket G and one or two orders on it,
 * calls audit() and reads the tables back. The answer "0|" stands for success without a message.
 * The test with two workstations builds its own PostgreSQL database, as it needs a second
 * connection to the same data.
 */
#include "core/BillRules.h"
#include "core/LoginContext.h"
#include "platform/data/Connection.h"
#include "tests/production/OutProcessFixture.h"
#include "tests/support/SecondConnection.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QDateTime>
#include <QTest>

using testsupport::ScratchDb;
using namespace outprocessfixture;

// Declares sdb, con and session in the calling slot. The order matters: locals are destroyed in
// reverse, so Session lets go of the common connection before the scratch database goes away.
#define OUTPROCESS_ENV                                                                                                 \
    TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);                                                               \
    db::Connection &con = sdb.con();                                                                                   \
    Session session(con)

namespace {
const QString G = QStringLiteral("4202612000901");
// What the fixture's marks() returns when none of the three WorkbillGx rows of the ticket is
// ordered.
const QStringList NoneOrdered{QStringLiteral("1:0"), QStringLiteral("2:0"), QStringLiteral("3:0")};

QString orderState(db::Connection &con, const QString &wxd)
{
    auto r = con.exec(QStringLiteral("select fstr4, coalesce(fbitIsCheck, 0) from Scgl_WaixieMaster where WXD = :no"),
                      {{QStringLiteral("no"), wxd}});
    // Gives state and check flag, for example "未定:0". An unknown order gives an empty string,
    // which matches no expected state.
    return r.next() ? QStringLiteral("%1:%2").arg(r.value(0).toString(), r.value(1).toInt() != 0 ? "1" : "0") : QString();
}
} // namespace

class OutProcessAuditTest : public QObject
{
    Q_OBJECT
private slots:
    void marks_data() { testsupport::addEngineRows(); }
    // Auditing marks the named process rows ordered, un-auditing clears them, a second audit or
    // un-audit changes nothing.
    void marks()
    {
        OUTPROCESS_ENV;
        insertTicket(con, G);
        insertOrder(con, QStringLiteral("WXD1"), G, {1, 2});
        QCOMPARE(audit(QStringLiteral("WXD1"), true), QStringLiteral("0|"));
        QCOMPARE(orderState(con, QStringLiteral("WXD1")), QStringLiteral("已审核:1"));
        // The namespace is spelled out because the slot marks() hides the fixture function of the
        // same name inside this class.
        QCOMPARE(outprocessfixture::marks(con, G), (QStringList{"1:1", "2:1", "3:0"}));
        // Any non-zero return value counts as a refusal here; the message text is left open.
        QVERIFY(!audit(QStringLiteral("WXD1"), true).startsWith(u'0'));
        QCOMPARE(audit(QStringLiteral("WXD1"), false), QStringLiteral("0|"));
        QCOMPARE(orderState(con, QStringLiteral("WXD1")), QStringLiteral("未定:0"));
        QCOMPARE(outprocessfixture::marks(con, G), NoneOrdered);
        QVERIFY(!audit(QStringLiteral("WXD1"), false).startsWith(u'0'));
        QCOMPARE(outprocessfixture::marks(con, G), NoneOrdered);
    }

    void anotherOrderKeepsTheMark_data() { testsupport::addEngineRows(); }
    // A row picked into two orders stays ordered while the other audited order names it.
    void anotherOrderKeepsTheMark()
    {
        OUTPROCESS_ENV;
        insertTicket(con, G);
        insertOrder(con, QStringLiteral("WXD1"), G, {1, 2});
        insertOrder(con, QStringLiteral("WXD2"), G, {2});
        QCOMPARE(audit(QStringLiteral("WXD1"), true), QStringLiteral("0|"));
        QCOMPARE(audit(QStringLiteral("WXD2"), true), QStringLiteral("0|"));
        QCOMPARE(audit(QStringLiteral("WXD1"), false), QStringLiteral("0|"));
        // Row 1 was named by WXD1 alone and loses its mark. Row 2 is also on WXD2, which is still
        // audited, so it keeps its mark until that order is un-audited too.
        QCOMPARE(outprocessfixture::marks(con, G), (QStringList{"1:0", "2:1", "3:0"}));
        QCOMPARE(audit(QStringLiteral("WXD2"), false), QStringLiteral("0|"));
        QCOMPARE(outprocessfixture::marks(con, G), NoneOrdered);
    }

    // Auditing one order while a second workstation un-audits another that names the same row:
    // the un-audit waits for the audit and then sees it, so the row stays ordered.
    void unauditBesideAuditKeepsTheMark()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        insertTicket(con, G);
        insertOrder(con, QStringLiteral("WXD1"), G, {2});
        insertOrder(con, QStringLiteral("WXD2"), G, {2});
        QCOMPARE(audit(QStringLiteral("WXD2"), true), QStringLiteral("0|"));
        // The audit of WXD1 stays uncommitted until the commit below, so the un-audit on the other
        // connection starts while it is still open.
        con.begin();
        QCOMPARE(audit(QStringLiteral("WXD1"), true), QStringLiteral("0|"));
        int value = -1;
        // The un-audit calls the procedure directly on its own connection, with '0' as the flag
        // that audit() also uses for un-auditing. The result goes into value by reference, so
        // value may be read only after join(); it stays -1 if no row comes back.
        testsupport::SecondConnection other(sdb.settings(), [&](db::Connection &c) {
            auto r = c.exec(QStringLiteral("select return_value from SP_CALC_WXD('0', :k, 'WXD2', 'B', :d)"),
                            {{QStringLiteral("k"), CurrentPeriodId}, {QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))}});
            if (r.next())
                value = r.value(0).toInt();
        });
        // Without this wait the commit could come before the other connection reaches the
        // procedure, and the two would simply run one after the other.
        QVERIFY(other.waitBlockedOrDone(con));
        con.commit();
        QCOMPARE(other.join(), QString());
        QCOMPARE(value, 0);
        QCOMPARE(orderState(con, QStringLiteral("WXD2")), QStringLiteral("未定:0"));
        // WXD2 is no longer audited, but WXD1 now is and names the same row, so row 2 stays at 1.
        QCOMPARE(outprocessfixture::marks(con, G), (QStringList{"1:0", "2:1", "3:0"}));
    }

    // A line with a received quantity refuses the un-audit (server), and nothing changes.
    void refusal_data()
    {
        // The dialect column is filled by hand with a single row, so this test runs on PostgreSQL
        // only.
        QTest::addColumn<int>("dialect");
        QTest::newRow("postgres") << int(db::Dialect::PostgreSQL);
    }
    void refusal()
    {
        OUTPROCESS_ENV;
        insertTicket(con, G);
        insertOrder(con, QStringLiteral("WXD1"), G, {1});
        QCOMPARE(audit(QStringLiteral("WXD1"), true), QStringLiteral("0|"));
        // 500 of the 1500 ordered are received, so a partial receipt is already enough to refuse.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update Scgl_WaixieDetail set fdbl3 = 500 where WXD = 'WXD1'"));
        QCOMPARE(audit(QStringLiteral("WXD1"), false), QStringLiteral("1|单据已被调用,不能消审"));
        QCOMPARE(orderState(con, QStringLiteral("WXD1")), QStringLiteral("已审核:1"));
        QCOMPARE(outprocessfixture::marks(con, G), (QStringList{"1:1", "2:0", "3:0"}));
        // With the quantity back at 0 the same un-audit succeeds, which shows that the refusal
        // left the order usable.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update Scgl_WaixieDetail set fdbl3 = 0 where WXD = 'WXD1'"));
        QCOMPARE(audit(QStringLiteral("WXD1"), false), QStringLiteral("0|"));
    }

    void pendingList_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("process");
        QTest::addColumn<QString>("isfw");
        QTest::addColumn<QStringList>("expected");
        const int pg = int(db::Dialect::PostgreSQL);
        // The figures are the cost amounts insertTicket writes: 80 for 刀模, 450 for each WorkbillGx
        // row and 600 for the printing row. 覆膜 would also show 450, but the test orders it first.
        QTest::newRow("all outsourced") << pg << "" << "1" << QStringList{"刀模:袋身:80", "烫金:袋身:450"};
        // The blanks around the name are deliberate: the filter has to find the process in spite
        // of them.
        QTest::newRow("remark names a process") << pg << " 烫金 " << "1" << QStringList{"烫金:袋身:450"};
        QTest::newRow("in house") << pg << "" << "0" << QStringList{"印刷:袋身:600", "模切:袋身:450"};
    }
    // The processes still waiting: the ordered row (覆膜, on an audited order) is gone; the remark
    // filters by process name; the in-house list has the printing row as 印刷.
    void pendingList()
    {
        OUTPROCESS_ENV;
        QFETCH(QString, process);
        QFETCH(QString, isfw);
        QFETCH(QStringList, expected);
        insertTicket(con, G);
        insertOrder(con, QStringLiteral("WXD1"), G, {1});
        QCOMPARE(audit(QStringLiteral("WXD1"), true), QStringLiteral("0|"));
        QStringList got;
        auto r = con.exec(QStringLiteral("select fstrGxName, fstrBjName, fdbl2, fstrSrcKey, fdbl1, fstr3, Fstr1 "
                                         "from SP_SCGL_Rpt_GetPgInfo(:gx, :fw)"),
                          {{QStringLiteral("gx"), process}, {QStringLiteral("fw"), isfw}});
        while (r.next()) {
            got << QStringLiteral("%1:%2:%3").arg(r.value(0).toString(), r.value(1).toString()).arg(r.value(2).toDouble());
            // The source key has the form table:id, like the 'WorkbillGx:' key that insertOrder
            // stores on an order line.
            QVERIFY(r.value(3).toString().contains(u':'));
            QCOMPARE(r.value(4).toDouble(), 0.0);
            // Both values come from insertTicket: M-1 is the ticket's manual number and 60*90 is
            // Fstr2 of its WorkBillControlGx row.
            QCOMPARE(r.value(5).toString(), QStringLiteral("M-1"));
            QCOMPARE(r.value(6).toString(), QStringLiteral("60*90"));
        }
        QCOMPARE(got, expected);
    }

    void overdue_data() { testsupport::addEngineRows(); }
    // An audited order line past its delivery date and not received is overdue; received in full
    // or not audited it is not.
    void overdue()
    {
        OUTPROCESS_ENV;
        insertTicket(con, G);
        insertOrder(con, QStringLiteral("WXD1"), G, {1});
        // This is a global, set before the first check so that the result doesn't depend on a
        // value left from elsewhere.
        OpenItemTolerance = 1;
        // insertOrder dates the line due yesterday, so it is late from the start and only the
        // missing audit keeps it out.
        QVERIFY(!HasOverdueOutsourcing());
        QCOMPARE(audit(QStringLiteral("WXD1"), true), QStringLiteral("0|"));
        QVERIFY(HasOverdueOutsourcing());
        // 1500 is the full ordered quantity, which leaves nothing open on the line.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update Scgl_WaixieDetail set fdbl3 = 1500 where WXD = 'WXD1'"));
        QVERIFY(!HasOverdueOutsourcing());
    }
};

TAVREL_TEST(OutProcessAuditTest);
#include "OutProcessAuditTest.moc"
