// The server's staging of a quotation line's content for an order not yet saved, on PostgreSQL:
// one source and one order line hold one staging per session, two sessions of one user stage
// apart and bind apart, and the staging of an ended session is swept by the next call.
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "tests/sales/OrderFixture.h"
#include "tests/sales/QuoteOrderFixture.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QTest>

using testsupport::ScratchDb;
using orderfixture::count;
using orderfixture::scalar;

#define STAGING_ENV                                                                                                    \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Demo);                                               \
    QVERIFY2(sdb.ok(), qPrintable(sdb.error()));                                                                       \
    db::Connection &con = sdb.con();                                                                                   \
    seedQuotes(con)

namespace {
const QString kA = QStringLiteral("BGJ209912000001");
const QString kB = QStringLiteral("BGJ209912000002");

void seedQuotes(db::Connection &con)
{
    quotefixture::insertQuotation(con, kA, QStringLiteral("KH0001"), {{1000, 0.5, 500}});
    quotefixture::insertQuotation(con, kB, QStringLiteral("KH0001"), {{100, 1, 100}, {200, 1, 200}});
    quotefixture::insertContent(con, kA, 1);
    quotefixture::insertContent(con, kB, 2);
}

void stage(db::Connection &con, const QString &quote, const QString &line, const QString &user, const QString &orderLine)
{
    con.exec(QStringLiteral("select * from SP_Sale_Opr_BJDToYWD(:q, :l, :u, :o)"),
             {{"q", quote}, {"l", line}, {"u", user}, {"o", orderLine}});
}

// The staging of a connection's session as "source/line>order line:parts+rows".
QString staged(db::Connection &con, const QString &session = QString())
{
    return scalar(con, QStringLiteral(
                           "select coalesce(string_agg(k, ',' order by k), '') from ("
                           "select c.fstrBJD || '/' || c.fstrBJDXh || '>' || c.fstrYWDXh || ':' || count(*) || '+' || "
                           "(select count(*) from Sale_YWDGx g where g.YWD = '' and g.fstrSession = c.fstrSession "
                           "and g.fstrBJD = c.fstrBJD and g.fstrBJDXh = c.fstrBJDXh and g.fstrYWDXh = c.fstrYWDXh) as k "
                           "from Sale_YWDControlGx c where c.YWD = '' "
                           "and c.fstrSession = coalesce(nullif(:s, ''), order_content_session()) "
                           "group by c.fstrBJD, c.fstrBJDXh, c.fstrYWDXh, c.fstrSession) x"),
                  {{"s", session}})
        .toString();
}

QString sessionOf(db::Connection &con)
{
    return scalar(con, QStringLiteral("select order_content_session()")).toString();
}
} // namespace

class QuoteStagingTest : public QObject
{
    Q_OBJECT
private slots:
    void oneStagingPerSourceAndLine()
    {
        STAGING_ENV;
        stage(con, kA, QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("1"));
        QCOMPARE(staged(con), kA + QStringLiteral("/1>1:2+3"));
        // The same source again, now for line 3: the earlier staging goes.
        stage(con, kA, QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("3"));
        QCOMPARE(staged(con), kA + QStringLiteral("/1>3:2+3"));
        // Another source for line 3 (an order abandoned and another begun): it replaces the first.
        stage(con, kB, QStringLiteral("2"), QStringLiteral("7"), QStringLiteral("3"));
        QCOMPARE(staged(con), kB + QStringLiteral("/2>3:2+3"));
        // A line without content stages nothing and removes what its order line held.
        stage(con, kB, QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("3"));
        QCOMPARE(staged(con), QString());
        // The rows carry the part figures (material cost included) and the mapped process columns.
        stage(con, kA, QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("1"));
        QCOMPARE(scalar(con, QStringLiteral("select string_agg(fstrBj || fdbl5::numeric(10,2) || fdblYsQty3::numeric(10,0) || "
                                            "fstrMemo, ',' order by fstrBj) from Sale_YWDControlGx where YWD = ''")).toString(),
                 QStringLiteral("内页80.251300 1付双面,封面120.502600 1付单面").remove(u' '));
        // A remark longer than the order row's column is kept to its first 100 characters.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update BJDYqGx set fstrbz = repeat('长', 150) where BGJ = :q and FintOrder = 1"), {{"q", kA}});
        stage(con, kA, QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("1"));
        QCOMPARE(scalar(con, QStringLiteral("select FstrMemo from Sale_YWDGx where YWD = '' and fintOrder = 1")).toString(),
                 QString(100, QChar(u'长')));
        // Nothing of the quotation changed.
        QCOMPARE(scalar(con, QStringLiteral("select coalesce(Fdbl1, 0) from BGJDetail where BGJ = :q"), {{"q", kA}}).toDouble(), 0.0);
    }

    void twoSessionsOfOneUserStageApart()
    {
        STAGING_ENV;
        db::Connection other;
        QVERIFY2(other.open(sdb.settings()), qPrintable(other.lastError()));
        stage(con, kA, QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("1"));
        stage(other, kA, QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("1"));
        const QString otherSession = sessionOf(other);
        QVERIFY(otherSession != sessionOf(con));
        QCOMPARE(staged(con), kA + QStringLiteral("/1>1:2+3"));
        QCOMPARE(staged(con, otherSession), kA + QStringLiteral("/1>1:2+3"));
        // This session's order is saved: its staging is bound, the other session's stays.
        con.execute(QStringLiteral("insert into OperationMaster (YWD, fstr5, fstrCustomerID) values ('T1', '未定', 'KH0001')"));
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into OperationDetail (YWD, fintOrder, fstr3, fdbl4) values ('T1', 1, :q, 1)"), {{"q", kA}});
        con.exec(QStringLiteral("select * from SP_Sale_Opr_UpYWDGx('', 'T1', '7')"));
        QCOMPARE(count(con, QStringLiteral("select count(*) from Sale_YWDControlGx where YWD = 'T1' and fstrYWDXh = '1'")), 2);
        QCOMPARE(count(con, QStringLiteral("select count(*) from Sale_YWDGx where YWD = 'T1' and fstrYWDXh = '1'")), 3);
        QCOMPARE(staged(con), QString());
        QCOMPARE(staged(con, otherSession), kA + QStringLiteral("/1>1:2+3"));
    }

    void endedSessionsAreSwept()
    {
        STAGING_ENV;
        QString otherSession;
        {
            db::Connection other;
            QVERIFY2(other.open(sdb.settings()), qPrintable(other.lastError()));
            stage(other, kB, QStringLiteral("2"), QStringLiteral("8"), QStringLiteral("1"));
            otherSession = sessionOf(other);
            other.close();
        }
        // The backend of the closed connection goes away on its own time.
        QTRY_VERIFY_WITH_TIMEOUT(count(con, QStringLiteral("select count(*) from pg_stat_activity where pid::text = "
                                                           "split_part(:s, '@', 1)"), {{"s", otherSession}}) == 0, 10000);
        QCOMPARE(staged(con, otherSession), kB + QStringLiteral("/2>1:2+3"));
        stage(con, kA, QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("1"));
        QCOMPARE(staged(con, otherSession), QString());
        QCOMPARE(staged(con), kA + QStringLiteral("/1>1:2+3"));
    }
};

TAVREL_TEST(QuoteStagingTest);
#include "QuoteStagingTest.moc"
