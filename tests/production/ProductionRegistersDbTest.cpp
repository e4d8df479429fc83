// The server side of the production registers: which processes stay open for output reporting
// (tolerance and rounding), and the production state and per-process progress of tickets.
#include "platform/data/Connection.h"
#include "tests/production/RegistersFixture.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QTest>

using testsupport::ScratchDb;
using namespace registersfixture;

namespace {
QString u8(const char *s) { return QString::fromUtf8(s); }

// Every function works on the one connection: one database for the class, each function's
// tickets rolled back when it ends.
#define PG_DB                                                                                                          \
    TAVREL_SHARED_SCRATCH_ROW_ON(sdb, m_db, db::Dialect::PostgreSQL);                                                  \
    db::Connection &con = sdb.con()

QStringList openRows(db::Connection &con, double tol)
{
    QStringList out;
    auto r = con.exec(QStringLiteral("select GZD, fstrGxName, fstrBjName, fdblQty, fdbl1 from SP_SCGL_Rpt_GetSBInfo(:t)"),
                      {{QStringLiteral("t"), tol}});
    while (r.next())
        out << QStringLiteral("%1 %2 %3 %4/%5")
                   .arg(r.value(0).toString().right(3), r.value(1).toString(), r.value(2).toString())
                   .arg(r.value(4).toDouble())
                   .arg(r.value(3).toDouble());
    return out;
}
} // namespace

class ProductionRegistersDbTest : public QObject
{
    Q_OBJECT
private slots:
    // The fixture's open rows: in-house only, by ticket; the part up to its first "-". Only the
    // tickets in production (open, not closed): the audited ticket 200 is finished, as the
    // progress report shows it.
    void openProcessesOfTicketsInProduction()
    {
        PG_DB;
        createTickets(con, QDate(2026, 1, 5));
        QCOMPARE(openRows(con, 1), (QStringList{u8("045 覆膜 封面 0/500"), u8("123 模切 盒身 6000/10000")}));
    }

    // One reading of "in production" in every list: finishing a ticket (its audit) takes its
    // processes off the unreported output list and the dispatch and outsourcing pulls, and the
    // progress report calls it finished; a closed ticket is in no list; un-finishing brings it
    // back everywhere.
    void finishedTicketsLeaveEveryList()
    {
        PG_DB;
        createTickets(con, QDate(2026, 1, 5));
        auto listed = [&](const QString &sql) {
            QStringList out;
            auto r = con.exec(sql);
            while (r.next())
                out << r.value(0).toString().right(3);
            out.removeDuplicates();
            return out;
        };
        auto state = [&](const QString &gzd) {
            auto r = con.exec(QStringLiteral("select FSTRSC from SP_SCGL_RPT_ProduceStatus('', :g, '', '')"),
                              {{QStringLiteral("g"), gzd}});
            return r.next() ? r.value(0).toString() : QString();
        };
        const QString sb = QStringLiteral("select GZD from SP_SCGL_Rpt_GetSBInfo(1)");
        const QString pg = QStringLiteral("select GZD from SP_SCGL_Rpt_GetPgInfo('', '0')");
        const QString fw = QStringLiteral("select GZD from SP_SCGL_Rpt_GetPgInfo('', '1')");
        QCOMPARE(listed(sb), (QStringList{"045", "123"}));
        QCOMPARE(listed(pg), (QStringList{"045", "123"}));
        QCOMPARE(listed(fw), QStringList{"123"});
        QVERIFY(state(kTicketA).startsWith(u8("生产中")));
        QCOMPARE(state(kTicketC), u8("已完工"));

        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkBillMaster set fbitIsCheck = 1, fstrStatus = '已审核' where GZD = :g"),
                    {{QStringLiteral("g"), kTicketA}});
        con.execute(QStringLiteral("update WorkBillMaster set fbitbillzf = 1 where GZD = :g"), {{QStringLiteral("g"), kTicketB}});
        QCOMPARE(listed(sb), QStringList());
        QCOMPARE(listed(pg), QStringList());
        QCOMPARE(listed(fw), QStringList());
        QCOMPARE(state(kTicketA), u8("已完工"));

        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkBillMaster set fbitIsCheck = 0, fstrStatus = '未定' where GZD = :g"),
                    {{QStringLiteral("g"), kTicketA}});
        QCOMPARE(listed(sb), QStringList{"123"});
        QCOMPARE(listed(pg), QStringList{"123"});
        QCOMPARE(listed(fw), QStringList{"123"});
        QVERIFY(state(kTicketA).startsWith(u8("生产中")));
    }

    // A process leaves the list once its cost quantity (2 decimals) times the tolerance no longer
    // exceeds the reported quantity (2 decimals).
    void openRule_data()
    {
        QTest::addColumn<double>("cost");
        QTest::addColumn<double>("reported");
        QTest::addColumn<double>("tol");
        QTest::addColumn<bool>("open");
        QTest::newRow("95 of 100, tol 1") << 100.0 << 95.0 << 1.0 << true;
        QTest::newRow("95 of 100, tol 0.95") << 100.0 << 95.0 << 0.95 << false;
        QTest::newRow("94.99 of 100, tol 0.95") << 100.0 << 94.99 << 0.95 << true;
        QTest::newRow("100 of 99.995 (rounds to 100)") << 99.995 << 100.0 << 1.0 << false;
        QTest::newRow("99.99 of 99.995") << 99.995 << 99.99 << 1.0 << true;
        QTest::newRow("all of 100") << 100.0 << 100.0 << 1.0 << false;
        QTest::newRow("more than 100") << 100.0 << 120.0 << 1.0 << false;
        QTest::newRow("nothing of 100") << 100.0 << 0.0 << 1.0 << true;
    }
    void openRule()
    {
        QFETCH(double, cost);
        QFETCH(double, reported);
        QFETCH(double, tol);
        QFETCH(bool, open);
        PG_DB;
        createTickets(con, QDate(2026, 1, 5));
        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkbillGx set fdblCostQty = :c where GZD = :g and fstrGx = :p"),
                    {{QStringLiteral("c"), cost}, {QStringLiteral("g"), kTicketB}, {QStringLiteral("p"), u8("覆膜")}});
        if (reported > 0)
            addOutput(con, kTicketB, u8("封面"), u8("覆膜"), reported);
        QCOMPARE(openRows(con, tol).join(u'|').contains(u8("045 覆膜")), open);
        // The other ticket's row is not touched.
        QVERIFY(openRows(con, tol).join(u'|').contains(u8("123 模切")));
    }

    // The production state of each ticket as a case table of states.
    void progressTexts_data()
    {
        QTest::addColumn<QString>("ticket");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("state");
        QTest::newRow("audited: finished") << kTicketC << QString() << u8("已完工");
        QTest::newRow("no output: not started") << kTicketB << QString() << u8("未开工");
        QTest::newRow("output: each process's percent") << kTicketB << QStringLiteral("499.9") << u8("生产中:覆膜 99%");
        QTest::newRow("all reported") << kTicketB << QStringLiteral("500") << u8("生产中:覆膜 100%");
    }
    void progressTexts()
    {
        QFETCH(QString, ticket);
        QFETCH(QString, setup);
        QFETCH(QString, state);
        PG_DB;
        createTickets(con, QDate(2026, 1, 5));
        if (!setup.isEmpty())
            addOutput(con, kTicketB, u8("封面"), u8("覆膜"), setup.toDouble());
        auto r = con.exec(QStringLiteral("select FSTRSC, FSTRPRODUCTNAME, FDBLPRODUCTQUANTITY from "
                                         "SP_SCGL_RPT_ProduceStatus('', :g, '', '')"),
                          {{QStringLiteral("g"), ticket}});
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toString(), state);
        QVERIFY(!r.next());
    }

    // One row per ticket: the first line's item, the lines' quantities summed, the requisition
    // state; empty parameters do not limit, the dates limit the make day (both days included).
    void ticketRowsAndLimits()
    {
        PG_DB;
        createTickets(con, QDate(2026, 1, 5));
        con.execute(QStringLiteral("update WorkBillMaster set fdatMakeDate = '2026-01-31 18:30:00' where GZD = :g"),
                    {{QStringLiteral("g"), kTicketB}});
        auto rows = [&](const QString &cid, const QString &from, const QString &to) {
            QStringList out;
            auto r = con.exec(QStringLiteral("select GZD from SP_SCGL_RPT_ProduceStatus(:c, '', :f, :t)"),
                              {{QStringLiteral("c"), cid}, {QStringLiteral("f"), from}, {QStringLiteral("t"), to}});
            while (r.next())
                out << r.value(0).toString().right(3);
            return out;
        };
        QCOMPARE(rows(QString(), QString(), QString()), (QStringList{"200", "123", "045"}));
        QCOMPARE(rows(QStringLiteral("C1"), QString(), QString()), (QStringList{"200", "123"}));
        QCOMPARE(rows(QString(), QStringLiteral("2026-01-31"), QStringLiteral("2026-01-31")), QStringList{"045"});
        QCOMPARE(rows(QString(), QStringLiteral("2026-01-01"), QStringLiteral("2026-01-30")), (QStringList{"200", "123"}));
        QCOMPARE(rows(QString(), QString(), QStringLiteral("2026-01-04")), QStringList());

        auto r = con.exec(QStringLiteral("select FSTRPRODUCTNAME, FDBLPRODUCTQUANTITY, fdblYwdQty, FDBLCPRK, FDBLSH, fstrLl "
                                         "from SP_SCGL_RPT_ProduceStatus('', :g, '', '')"),
                          {{QStringLiteral("g"), kTicketC}});
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toString(), u8("画册"));
        QCOMPARE(r.value(1).toDouble(), 3000.0);
        QCOMPARE(r.value(5).toString(), u8("未领料"));
        auto a = con.exec(QStringLiteral("select fdblYwdQty, FDBLCPRK, FDBLSH from SP_SCGL_RPT_ProduceStatus('', :g, '', '')"),
                          {{QStringLiteral("g"), kTicketA}});
        QVERIFY(a.next());
        QCOMPARE(a.value(0).toDouble(), 9000.0);
        QCOMPARE(a.value(1).toDouble(), 3000.0);
        QCOMPARE(a.value(2).toDouble(), 1000.0);
    }

    // Per process: the whole percent rounded down, empty when the cost quantity is 0.
    void processProgress()
    {
        PG_DB;
        createTickets(con, QDate(2026, 1, 5));
        auto list = [&](const QString &ticket) {
            QStringList out;
            auto r = con.exec(QStringLiteral("select FstrGx, FSTRSTATUS from SP_SCGL_RPT_GzScheduleGx(:g)"),
                              {{QStringLiteral("g"), ticket}});
            while (r.next())
                out << r.value(0).toString() + u8("=") + r.value(1).toString();
            return out;
        };
        QCOMPARE(list(QStringLiteral(" ") + kTicketA + QStringLiteral(" ")), (QStringList{u8("模切=60"), u8("烫金=0")}));
        addOutput(con, kTicketC, u8("封面"), u8("印刷"), 1999.99);
        QCOMPARE(list(kTicketC), (QStringList{u8("印刷=99"), u8("装订=")}));
    }

private:
    testsupport::SharedScratchDb m_db{ScratchDb::Schema::Migrated};
};

TAVREL_TEST(ProductionRegistersDbTest);
#include "ProductionRegistersDbTest.moc"
