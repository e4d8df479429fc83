/*
 * Runs the shared SQL helpers against scratch databases, once for each row that addEngineRows()
 * supplies, and tests the check on the customer filter's column without a database. The helpers
 * take no connection argument but use the one registered through SetCommonConnection(), so each
 * database test holds a UseConnection in scope before its first helper call. fixture() creates and
 * fills the table these tests query. The filter test works on global login state instead and
 * resets it before and after.
 */
#include "core/CommonSql.h"
#include "core/CustomerFilter.h"
#include "core/LoginContext.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using testsupport::ScratchDb;

namespace {
// Registers a connection for the length of a scope. Declared after the scratch database, it is
// destroyed first, so the registered pointer is null again before the connection behind it goes.
struct UseConnection
{
    explicit UseConnection(db::Connection &c) { SetCommonConnection(&c); }
    ~UseConnection() { SetCommonConnection(nullptr); }
};

// The rows cover the edge cases: A has a name with spaces at both ends, and O'K has a quote in its
// key and null in both other columns.
void fixture(db::Connection &con)
{
    con.executeScript(QStringLiteral("create table t (code varchar(10) primary key, name varchar(20), qty numeric(18,4));\n"
                                     "insert into t values ('A', '  padded  ', 2.5);\n"
                                     "insert into t values ('O''K', null, null);\n"));
}
} // namespace

class CommonSqlTest : public QObject
{
    Q_OBJECT
private slots:
    void helpers_data() { testsupport::addEngineRows(); }
    void helpers()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        fixture(sdb.con());
        UseConnection use(sdb.con());

        // The stored '  padded  ' has to come back trimmed, and the field name is matched without
        // regard to case: NAME finds name.
        QCOMPARE(QueryString(QStringLiteral("select name from t where code = 'A'"), QStringLiteral("NAME")),
                 QStringLiteral("padded"));
        // A missing row and a null column both compare equal to QString(). Equality treats a null
        // and an empty string alike, so these checks do not fix which of the two is returned.
        QCOMPARE(QueryString(QStringLiteral("select name from t where code = 'none'"), QStringLiteral("name")), QString());
        QCOMPARE(QueryString(QStringLiteral("select name from t where code = :c"), QStringLiteral("name"),
                             {{QStringLiteral("c"), QStringLiteral("O'K")}}),
                 QString());
        QCOMPARE(QueryFloat(QStringLiteral("select qty from t where code = 'A'"), QStringLiteral("qty")), 2.5);
        QCOMPARE(QueryFloat(QStringLiteral("select qty from t where code = 'O''K'"), QStringLiteral("qty")), 0.0);
        QCOMPARE(QueryFloat(QStringLiteral("select qty from t where code = 'none'"), QStringLiteral("qty")), 0.0);

        QVERIFY(RecordExists(QStringLiteral("t"), QStringLiteral("code"), QStringLiteral("O'K")));
        // Spliced into the statement unescaped, this value would make the condition true for both
        // rows; false shows that it is compared as plain data.
        QVERIFY(!RecordExists(QStringLiteral("t"), QStringLiteral("code"), QStringLiteral("x' or '1'='1")));
        // A table name cannot be a bound parameter, so a malformed one has to end in a DbError.
        // The next two checks also need t to be still there.
        QVERIFY_THROWS_EXCEPTION(db::DbError, RecordExists(QStringLiteral("t; drop table t"), QStringLiteral("code"), 1));
        QVERIFY(SQLHasRows(QStringLiteral("select * from t")));
        QVERIFY(!SQLHasRows(QStringLiteral("select * from t where 1 = 0")));
    }

    void execCommandSendsNothingWhenEmpty_data() { testsupport::addEngineRows(); }
    void execCommandSendsNothingWhenEmpty()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        UseConnection use(sdb.con());
        const quint64 before = sdb.con().statementCount();
        ExecCommand(QStringLiteral("   "));
        // An unchanged count shows that a command of nothing but spaces never reaches the engine.
        QCOMPARE(sdb.con().statementCount(), before);
        fixture(sdb.con());
        ExecCommand(QStringLiteral("delete from t where code = :c"), {{QStringLiteral("c"), QStringLiteral("A")}});
        QVERIFY(!RecordExists(QStringLiteral("t"), QStringLiteral("code"), QStringLiteral("A")));
    }

    void openSqlReplacesStatement_data() { testsupport::addEngineRows(); }
    void openSqlReplacesStatement()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        fixture(sdb.con());
        UseConnection use(sdb.con());
        db::Query q;
        OpenSQL(q, QStringLiteral("select * from t order by code"));
        QCOMPARE(q.recordCount(), 2);
        OpenSQL(q, QStringLiteral("select * from t where code = :c"), {{QStringLiteral("c"), QStringLiteral("A")}});
        QCOMPARE(q.recordCount(), 1);
        // Reopening keeps the bound parameter: still the one row for A, not the two rows of the
        // first statement.
        Reopen(q);
        QCOMPARE(q.recordCount(), 1);

        // Any other kind of dataset is left alone.
        db::DataSet memory;
        memory.addField(QStringLiteral("x"), QMetaType::Int);
        memory.open();
        memory.appendRecord({1});
        // t has two rows and three columns, so a count of 1 and 1 afterwards shows that neither
        // its records nor its fields came in.
        OpenSQL(memory, QStringLiteral("select * from t"));
        QCOMPARE(memory.recordCount(), 1);
        QCOMPARE(memory.fieldCount(), 1);
    }

    void noConnectionIsAnError()
    {
        SetCommonConnection(nullptr);
        QVERIFY_THROWS_EXCEPTION(db::DbError, QueryString(QStringLiteral("select 1"), QStringLiteral("x")));
    }

    void customerFilterColumnIsChecked_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << "fstrCustomerID" << true;
        QTest::newRow("qualified") << "c.fstrCustomerID" << true;
        // It begins with "c." and ends in "c.fstrCustomerID", so a check of the two ends alone
        // would accept it.
        QTest::newRow("text between the ends") << "c.x) or (1=1 or c.fstrCustomerID" << false;
        QTest::newRow("three parts") << "a.b.fstrCustomerID" << false;
        QTest::newRow("empty part") << "c..fstrCustomerID" << false;
        QTest::newRow("trailing dot") << "fstrCustomerID." << false;
        QTest::newRow("quote") << "fstrCustomerID'" << false;
        QTest::newRow("empty") << "" << false;
    }
    void customerFilterColumnIsChecked()
    {
        QFETCH(QString, column);
        QFETCH(bool, accepted);
        // The filter switch and its id list are globals. Resetting here as well as at the end
        // covers an earlier row that returned early on a failed check.
        ResetLoginContext();
        CustomerFilterOn = true;
        CustomerFilterIds = {QStringLiteral("A1")};
        QVariantMap params;
        if (accepted) {
            const QString cond = CustomerFilterCondition(column, params);
            // One id still gives two placeholders; only the value of the first, A1, is pinned
            // here.
            QCOMPARE(cond, QStringLiteral(" and %1 in (:cf0,:cf1)").arg(column));
            QCOMPARE(params.value(QStringLiteral("cf0")).toString(), QStringLiteral("A1"));
        } else {
            QVERIFY_THROWS_EXCEPTION(db::DbError, CustomerFilterCondition(column, params));
            // A refused column must leave the caller's parameters untouched.
            QVERIFY(params.isEmpty());
        }
        ResetLoginContext();
    }
};

TAVREL_TEST(CommonSqlTest);
#include "CommonSqlTest.moc"
