#include "core/CommonSql.h"
#include "core/WexQuery.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using testsupport::ScratchDb;

namespace {
struct UseConnection
{
    explicit UseConnection(db::Connection &c) { SetCommonConnection(&c); }
    ~UseConnection() { SetCommonConnection(nullptr); }
};

void makeTable(db::Connection &con)
{
    con.execute(QStringLiteral("create table wex_t (fstrCode varchar(10) primary key, fstrName varchar(20))"));
    for (const char *c : {"A", "B", "C", "D"})
        con.execute(QStringLiteral("insert into wex_t (fstrCode, fstrName) values (:c, :n)"),
                    {{QStringLiteral("c"), QString::fromLatin1(c)}, {QStringLiteral("n"), QStringLiteral("名") + QString::fromLatin1(c)}});
}
} // namespace

class WexQueryTest : public QObject
{
    Q_OBJECT
private slots:
    void refreshReturnsToTheKey_data() { testsupport::addEngineRows(); }
    void refreshReturnsToTheKey()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        UseConnection use(sdb.con());
        makeTable(sdb.con());
        TWexADOQuery q;
        q.setSql(QStringLiteral("select * from wex_t order by fstrCode"));
        q.setWexSQLOption({QStringLiteral("wex_t"), QStringLiteral("fstrCode"), QString()});
        q.open();
        QVERIFY(q.locate(QStringLiteral("fstrCode"), QStringLiteral("C")));

        // A row added before the key row moves it down; the refresh follows it and sees the new row.
        sdb.con().execute(QStringLiteral("insert into wex_t (fstrCode, fstrName) values ('AA', 'x')"));
        bool found = false;
        QCOMPARE(q.RefreshAtKey(found), WexResult::Ok);
        QVERIFY(found);
        QCOMPARE(q.value(QStringLiteral("fstrCode")).toString(), QStringLiteral("C"));
        QCOMPARE(q.recordCount(), 5);
        QCOMPARE(q.lastLogStatus(), QStringLiteral("FreshDataSucess"));

        // The key row deleted meanwhile: reopened, not found, left where the reopen put it.
        sdb.con().execute(QStringLiteral("delete from wex_t where fstrCode = 'C'"));
        QCOMPARE(q.RefreshAtKey(found), WexResult::Ok);
        QVERIFY(!found);
        QCOMPARE(q.recordCount(), 4);
        QCOMPARE(q.recNo(), 1);

        // Through the data source.
        TWexDataSource src;
        src.setDataSet(&q);
        q.locate(QStringLiteral("fstrCode"), QStringLiteral("D"));
        found = false;
        QCOMPARE(src.RefreshAtKey(found), WexResult::Ok);
        QVERIFY(found);
        QCOMPARE(q.value(QStringLiteral("fstrCode")).toString(), QStringLiteral("D"));
        QCOMPARE(src.LogSQL(WexLogFile, q.sql(), QStringLiteral("Sucess")), WexResult::Ok);
    }

    void withoutKeyOnlyReopens_data() { testsupport::addEngineRows(); }
    void withoutKeyOnlyReopens()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        UseConnection use(sdb.con());
        makeTable(sdb.con());
        TWexADOQuery q;
        q.setSql(QStringLiteral("select * from wex_t order by fstrCode"));
        q.setWexSQLOption({QString(), QStringLiteral("nosuchfield"), QString()});
        q.open();
        q.last();
        sdb.con().execute(QStringLiteral("insert into wex_t (fstrCode, fstrName) values ('E', 'x')"));
        bool found = true;
        QCOMPARE(q.RefreshAtKey(found), WexResult::Ok);
        QVERIFY(found); // unchanged
        QCOMPARE(q.recordCount(), 5);
    }

    void failuresAreSwallowed_data() { testsupport::addEngineRows(); }
    void failuresAreSwallowed()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        UseConnection use(sdb.con());
        makeTable(sdb.con());
        TWexADOQuery q;
        q.setSql(QStringLiteral("select * from wex_t"));
        q.setWexSQLOption({QString(), QStringLiteral("fstrCode"), QString()});
        q.open();
        sdb.con().execute(QStringLiteral("drop table wex_t"));
        bool found = true;
        QCOMPARE(q.RefreshAtKey(found), WexResult::Ok);
        QCOMPARE(q.lastLogStatus(), QStringLiteral("FreshDataError"));

        TWexDataSource empty;
        QCOMPARE(empty.RefreshAtKey(found), WexResult::Failed);
    }
};

TAVREL_TEST(WexQueryTest);
#include "WexQueryTest.moc"
