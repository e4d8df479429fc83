/*
 * Checks three routes by which SQL reaches the database: calling server functions through
 * StoredProc, applying numbered migrations, and running scripts of several statements. The call
 * test needs a PostgreSQL server and creates the functions it calls. The other two take their
 * engine from data rows, start from an empty schema and branch on the dialect where the SQL
 * differs.
 */
#include "platform/data/DbError.h"
#include "platform/data/Migrator.h"
#include "platform/data/StoredProc.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using testsupport::ScratchDb;
using Dir = db::StoredProc::Direction;

class ServerCallTest : public QObject
{
    Q_OBJECT
private slots:
    void storedProcInOutAndReturn()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        sdb.con().executeScript(QStringLiteral(
            "create function next_no(djlx varchar, inout maxdjh varchar, out return_value integer) as $$\n"
            "begin\n"
            "  if djlx = 'BAD' then raise exception '[BILL_TYPE] unknown type %', djlx; end if;\n"
            "  maxdjh := djlx || coalesce(maxdjh, '') || '0001';\n"
            "  return_value := 0;\n"
            "end $$ language plpgsql;\n"
            "create function rows_of(n integer) returns table(i integer, label text) as $$\n"
            "  select g, 'r' || g from generate_series(1, n) g\n"
            "$$ language sql;\n"));
        // The name carries ";1" and the parameters "@", yet the function was created as plain
        // next_no with plain argument names, so the call has to map both.
        db::StoredProc p(&sdb.con(), QStringLiteral("next_no;1"));
        p.addParam(QStringLiteral("@djlx"), Dir::Input, QMetaType::QString, 3);
        p.addParam(QStringLiteral("@maxdjh"), Dir::InputOutput, QMetaType::QString, 20);
        p.addParam(QStringLiteral("@RETURN_VALUE"), Dir::ReturnValue, QMetaType::Int);
        p.setParam(QStringLiteral("@djlx"), QStringLiteral("YWDX")); // cut to its declared width
        p.setParam(QStringLiteral("@maxdjh"), QStringLiteral("-"));
        p.execProc();
        // YWDX is cut to YWD, then the function appends the passed "-" and "0001". The result
        // comes back through the same parameter that carried the input.
        QCOMPARE(p.param(QStringLiteral("@maxdjh")).toString(), QStringLiteral("YWD-0001"));
        QCOMPARE(p.returnValue(), 0);

        // BAD fits the width of 3 uncut, so it reaches the raise branch. That branch runs before
        // maxdjh is used, so the value left by the first call does not matter.
        p.setParam(QStringLiteral("@djlx"), QStringLiteral("BAD"));
        try {
            p.execProc();
            QFAIL("expected an error");
        } catch (const db::DbError &e) {
            // The key is the bracketed prefix of the raised message, without its brackets.
            QCOMPARE(e.key(), QStringLiteral("BILL_TYPE"));
        }

        db::StoredProc rows(&sdb.con(), QStringLiteral("rows_of"));
        rows.addParam(QStringLiteral("n"), Dir::Input, QMetaType::Int);
        rows.setParam(QStringLiteral("n"), 4);
        // A function returning rows is opened as a result set instead of being run with execProc.
        QVERIFY(rows.open());
        QCOMPARE(rows.recordCount(), 4);
        rows.last();
        QCOMPARE(rows.value(QStringLiteral("label")).toString(), QStringLiteral("r4"));
    }

    void migrator_data() { testsupport::addEngineRows(); }
    void migrator()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        QList<db::Migration> ms{
            {1, QStringLiteral("one"), QStringLiteral("create table m1 (id integer primary key);\ninsert into m1 values (1);\n")},
            {2, QStringLiteral("two"), QStringLiteral("create table m2 (id integer primary key);\n")}};
        db::Migrator mig(sdb.con());
        QCOMPARE(mig.migrate(ms), 2);
        QCOMPARE(mig.migrate(ms), 0); // idempotent
        QCOMPARE(mig.currentVersion(), 2);

        // A failing migration leaves nothing half-applied.
        ms << db::Migration{3, QStringLiteral("bad"),
                            QStringLiteral("create table m3 (id integer primary key);\ninsert into nosuch values (1);\n")};
        // Versions 1 and 2 are already applied, so only 3 runs. Its create table succeeds before
        // the insert fails, so m3 must be rolled back.
        QVERIFY_THROWS_EXCEPTION(db::DbError, mig.migrate(ms));
        QCOMPARE(mig.currentVersion(), 2);
        auto q = sdb.con().exec(
            sdb.con().dialect() == db::Dialect::PostgreSQL
                ? QStringLiteral("select count(*) from information_schema.tables where table_name = 'm3'")
                : QStringLiteral("select count(*) from sqlite_master where name = 'm3'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);

        // A database newer than the program is refused.
        ms.removeLast();
        // The first removal drops the failing version 3, this one drops 2. The list then ends at 1
        // while the database stands at 2.
        ms.removeLast();
        QVERIFY_THROWS_EXCEPTION(db::DbError, mig.migrate(ms));
    }

    void scriptSplitting_data() { testsupport::addEngineRows(); }
    void scriptSplitting()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        const bool pg = sdb.con().dialect() == db::Dialect::PostgreSQL;
        // Semicolons inside the comment and the quoted value must not end a statement.
        QString script = QStringLiteral("-- a comment;\ncreate table s (a varchar(10));\ninsert into s values ('x;');\n");
        // Each engine adds a body with inner semicolons: dollar-quoted in PostgreSQL, between
        // begin and end in SQLite.
        if (pg)
            script += QStringLiteral("create function f() returns integer as $$\nbegin\n  return 1;\nend;\n$$ language plpgsql;\n");
        else
            script += QStringLiteral("create trigger t after insert on s\nbegin\n  update s set a = a;\nend;\n");
        sdb.con().executeScript(script);
        auto q = sdb.con().exec(QStringLiteral("select a from s"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("x;"));
    }
};

TAVREL_TEST(ServerCallTest);
#include "ServerCallTest.moc"
