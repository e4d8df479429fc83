#include "database/Definitions.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "tests/support/Found.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using testsupport::ScratchDb;

namespace {

QStringList lines(db::Connection &con, const QString &sql)
{
    QStringList out;
    for (auto r = con.exec(sql); r.next();)
        out << r.value(0).toString();
    return out;
}

int count(db::Connection &con, const QString &sql, const QVariantMap &params = {})
{
    auto r = con.exec(sql, params);
    return r.next() ? r.value(0).toInt() : -1;
}

// Pairs of indexes of one table over the same columns in the same order, direction, collation and
// condition, unique or not, each as "table: first = second".
QStringList twinIndexes(db::Connection &con)
{
    QStringList twins;
    if (con.dialect() == db::Dialect::PostgreSQL) {
        twins = lines(con, QStringLiteral(
            "select a.indrelid::regclass || ': ' || ca.relname || ' = ' || cb.relname "
            "  from pg_index a join pg_index b on b.indrelid = a.indrelid and b.indexrelid > a.indexrelid "
            "   and b.indkey = a.indkey and b.indclass = a.indclass and b.indcollation = a.indcollation "
            "   and b.indoption = a.indoption "
            "   and coalesce(pg_get_expr(b.indexprs, b.indrelid), '') = coalesce(pg_get_expr(a.indexprs, a.indrelid), '') "
            "   and coalesce(pg_get_expr(b.indpred, b.indrelid), '') = coalesce(pg_get_expr(a.indpred, a.indrelid), '') "
            "  join pg_class ca on ca.oid = a.indexrelid join pg_class cb on cb.oid = b.indexrelid "
            "  join pg_namespace n on n.oid = ca.relnamespace "
            " where n.nspname not in ('pg_catalog', 'information_schema', 'pg_toast') order by 1"));
    } else {
        // An index's shape: its columns with direction and collation and its condition (the
        // tail of its statement from "where").
        QHash<QString, QString> seen;
        // A rowid table's INTEGER PRIMARY KEY is the rowid itself, kept without an index: an
        // index over that column alone repeats it.
        const QStringList rowidKeys = lines(con, QStringLiteral(
            "select m.name || char(1) || p.name from sqlite_master m join pragma_table_info(m.name) p "
            " where m.type = 'table' and p.pk = 1 and upper(p.type) = 'INTEGER' "
            "   and (select count(*) from pragma_table_info(m.name) q where q.pk > 0) = 1 "
            "   and m.sql not like '%without rowid%'"));
        for (const QString &row : rowidKeys) {
            const QStringList parts = row.split(QChar(1));
            seen.insert(parts.at(0).toLower() + u'|' + parts.at(1).toLower() + QStringLiteral(" 0 binary 1|(expr) 0 binary 0"),
                        QStringLiteral("its INTEGER PRIMARY KEY"));
        }
        const QStringList indexes = lines(con, QStringLiteral(
            "select tbl_name || char(1) || name || char(1) || coalesce(sql, '') from sqlite_master "
            " where type = 'index' order by tbl_name, name"));
        for (const QString &row : indexes) {
            const QStringList parts = row.split(QChar(1));
            QString shape = parts.at(0).toLower();
            for (auto r = con.exec(QStringLiteral("select coalesce(name, '(expr)') || ' ' || \"desc\" || ' ' || coll || ' ' || key "
                                                  "  from pragma_index_xinfo(:n) order by seqno"),
                                   {{QStringLiteral("n"), parts.at(1)}});
                 r.next();)
                shape += u'|' + r.value(0).toString().toLower();
            const QString sql = parts.at(2).simplified().toLower();
            const qsizetype where = sql.indexOf(QLatin1String(" where "));
            shape += where < 0 ? QString() : sql.mid(where);
            if (seen.contains(shape))
                twins << parts.at(0) + QStringLiteral(": ") + seen.value(shape) + QStringLiteral(" = ") + parts.at(1);
            else
                seen.insert(shape, parts.at(1));
        }
    }
    return twins;
}

// What the server's catalogue says of the schema, one line per function, view, trigger, table
// column, index and constraint, in a fixed order.
QStringList catalogue(db::Connection &con)
{
    const QString own = QStringLiteral("not in ('pg_catalog', 'information_schema', 'pg_toast')");
    QStringList out;
    out << lines(con, QStringLiteral("select 'routine ' || pg_get_functiondef(p.oid) from pg_proc p join pg_namespace n on n.oid = p.pronamespace "
                                     "where n.nspname %1 and p.prokind in ('f', 'p') order by 1").arg(own));
    out << lines(con, QStringLiteral("select 'view ' || schemaname || '.' || viewname || ' ' || definition from pg_views "
                                     "where schemaname %1 order by 1").arg(own));
    out << lines(con, QStringLiteral("select 'trigger ' || pg_get_triggerdef(t.oid) from pg_trigger t where not t.tgisinternal order by 1"));
    out << lines(con, QStringLiteral(
        "select 'column ' || table_schema || '.' || table_name || ' '"
        "       || row_number() over (partition by table_schema, table_name order by ordinal_position) || ' ' || column_name || ' '"
        "       || data_type || coalesce('(' || character_maximum_length || ')', '') || coalesce('(' || numeric_precision || ','"
        "       || numeric_scale || ')', '') || ' ' || is_nullable || ' ' || coalesce(column_default, '') || ' ' || is_identity"
        "  from information_schema.columns where table_schema %1 order by table_schema, table_name, ordinal_position").arg(own));
    out << lines(con, QStringLiteral("select 'index ' || indexdef from pg_indexes where schemaname %1 order by 1").arg(own));
    out << lines(con, QStringLiteral("select 'constraint ' || c.conrelid::regclass || ' ' || c.conname || ' ' || pg_get_constraintdef(c.oid) "
                                     "from pg_constraint c join pg_namespace n on n.oid = c.connamespace where n.nspname %1 order by 1").arg(own));
    return out;
}

QString firstDifferences(const QStringList &a, const QStringList &b)
{
    QStringList only;
    const QSet<QString> sa(a.cbegin(), a.cend()), sb(b.cbegin(), b.cend());
    for (const QString &l : a)
        if (!sb.contains(l))
            only << QStringLiteral("upgraded only: ") + l.left(300);
    for (const QString &l : b)
        if (!sa.contains(l))
            only << QStringLiteral("fresh only: ") + l.left(300);
    return only.mid(0, 12).join(u'\n');
}

// The schema a fresh database of the last version before the definition files had, as pg_dump
// wrote it (kept compressed), with its version rows.
QString shippedSchema()
{
    QProcess gz;
    gz.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), QStringLiteral(TAVREL_SOURCE_DIR "/tests/database/fixtures/schema_0129.sql.gz")});
    if (!testsupport::waitForFinished(gz, 60000) || gz.exitCode() != 0)
        return {};
    return QString::fromUtf8(gz.readAllStandardOutput());
}

} // namespace

class DefinitionsTest : public QObject
{
    Q_OBJECT
private slots:
    // A database made by the shipped program and upgraded ends with the same functions, views,
    // triggers, tables and columns as one made new: the definitions re-applied over the old ones
    // leave nothing of them behind.
    void upgradeEndsAsFresh()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        const QString dump = shippedSchema();
        QVERIFY2(!dump.isEmpty(), "cannot read the shipped schema");
        ScratchDb old(db::Dialect::PostgreSQL, ScratchDb::Schema::Empty);
        QVERIFY2(old.ok(), qPrintable(old.error()));
        old.con().executeScript(dump);
        old.con().execute(QStringLiteral("reset search_path"));
        QCOMPARE(count(old.con(), QStringLiteral("select max(version) from schema_version")), 129);
        QVERIFY(schema::migrate(old.con()) > 0);
        ScratchDb fresh(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(fresh.ok(), qPrintable(fresh.error()));
        const QStringList upgraded = catalogue(old.con());
        const QStringList made = catalogue(fresh.con());
        QVERIFY(made.size() > 1000);
        QVERIFY2(upgraded == made, qPrintable(firstDifferences(upgraded, made)));
        // Started again, the upgraded database takes nothing more.
        QCOMPARE(schema::migrate(old.con()), 0);
    }

    // A function whose file changed is made again; one held with other arguments or another
    // result than the file's is dropped first, so the file's alone remains.
    void changedFunctionReplacesWhatIsHeld_data()
    {
        QTest::addColumn<QString>("held");
        QTest::newRow("other body") << QStringLiteral(
            "create or replace function ensure_account_periods(p_date date) returns integer as $$ select -1 $$ language sql");
        QTest::newRow("other arguments") << QStringLiteral(
            "create function ensure_account_periods(p_date date, p_more integer) returns integer as $$ select -1 $$ language sql");
        QTest::newRow("other result") << QStringLiteral(
            "drop function ensure_account_periods(date);\n"
            "create function ensure_account_periods(p_date date) returns bigint as $$ select -1::bigint $$ language sql;");
        QTest::newRow("other argument name") << QStringLiteral(
            "drop function ensure_account_periods(date);\n"
            "create function ensure_account_periods(d date) returns integer as $$ select -1 $$ language sql;");
    }
    void changedFunctionReplacesWhatIsHeld()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        QFETCH(QString, held);
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        auto &con = sdb.con();
        con.executeScript(held);
        con.execute(QStringLiteral("update schema_definition set hash = 'changed' where name = 'functions/ensure_account_periods.sql'"));
        QVERIFY(schema::migrate(con) >= 1);
        QCOMPARE(lines(con, QStringLiteral("select pg_get_function_arguments(p.oid) || ' -> ' || pg_get_function_result(p.oid) "
                                           "from pg_proc p where p.proname = 'ensure_account_periods'")),
                 QStringList{QStringLiteral("p_date date -> integer")});
        QCOMPARE(count(con, QStringLiteral("select ensure_account_periods(date '2031-05-01')")), 12);
        QCOMPARE(schema::migrate(con), 0);
    }

    // A view or trigger that a migration dropped is made again though its text did not change;
    // a changed view makes every view again (a view reading it is dropped with it).
    void missingOrChangedViewsAndTriggersAreMade_data() { testsupport::addEngineRows(); }
    void missingOrChangedViewsAndTriggersAreMade()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        auto &con = sdb.con();
        const bool pg = con.dialect() == db::Dialect::PostgreSQL;
        const QString views = pg ? QStringLiteral("select count(*) from pg_views where schemaname in ('public', 'rpt')")
                                 : QStringLiteral("select count(*) from sqlite_master where type = 'view'");
        const int allViews = count(con, views);
        const QList<schema::Definition> defs = schema::definitions(con.dialect());
        QCOMPARE(allViews, int(std::count_if(defs.cbegin(), defs.cend(),
                                             [](const schema::Definition &d) { return d.kind == schema::Definition::Kind::View; })));
        con.execute(QStringLiteral("drop view Stor_Mat_View"));
        con.execute(pg ? QStringLiteral("drop trigger Kcgl_CalcKc_BalanceAdd on Kcgl_CalcKc") : QStringLiteral("drop trigger Kcgl_CalcKc_BalanceAdd"));
        con.execute(QStringLiteral("update schema_definition set hash = 'changed' where name like 'views/Sale_Ckd_VIEW%'"));
        QVERIFY(schema::migrate(con) >= 3);
        QCOMPARE(count(con, views), allViews);
        // The trigger keeps the balances again.
        con.execute(QStringLiteral("insert into Kcgl_CalcKc (fstrProductID, fstrProductStyle, fstrDefine, fstrOhID, fdblSl, fdatDate) "
                                   "values ('DEF-1', '', '', '', 5, '2031-05-01 00:00:00')"));
        QCOMPARE(count(con, QStringLiteral("select count(*) from Kcgl_StockBalance where fstrProductID = 'DEF-1' and fdblSl = 5")), 1);
        QCOMPARE(schema::migrate(con), 0);
    }

    // No table carries two indexes over the same columns in the same order, direction, collation
    // and condition, unique or not (a primary key's own index included): the second costs every
    // write and serves no read the first does not.
    void noTwoIdenticalIndexes_data() { testsupport::addEngineRows(); }
    void noTwoIdenticalIndexes()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        const QStringList twins = twinIndexes(sdb.con());
        QVERIFY2(twins.isEmpty(), qPrintable(twins.join(u'\n')));
    }

    // The check sees an index that repeats another, a primary key's included, unique or not.
    void twinIndexesAreFound_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("twinOf");
        for (db::Dialect d : {db::Dialect::SQLite, db::Dialect::PostgreSQL}) {
            const char *e = d == db::Dialect::SQLite ? "sqlite" : "postgres";
            QTest::addRow("primary key, plain index, %s", e)
                << int(d) << QStringLiteral("create index Twin_Key on OperationMaster (YWD)") << QStringLiteral("twin_key");
            QTest::addRow("primary key, unique index, %s", e)
                << int(d) << QStringLiteral("create unique index Twin_Key on OperationMaster (YWD)") << QStringLiteral("twin_key");
            QTest::addRow("integer primary key, %s", e)
                << int(d) << QStringLiteral("create index Twin_Key on schema_definition_test_twin (id)") << QStringLiteral("twin_key");
        }
    }
    void twinIndexesAreFound()
    {
        QFETCH(QString, index);
        QFETCH(QString, twinOf);
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        auto &con = sdb.con();
        if (index.contains(QLatin1String("schema_definition_test_twin")))
            con.execute(QStringLiteral("create table schema_definition_test_twin (id integer primary key, v text)"));
        con.execute(index);
        const QStringList twins = twinIndexes(con);
        QVERIFY2(twins.size() == 1 && twins.first().toLower().contains(twinOf),
                 testsupport::lookedFor(QStringLiteral("one twin naming ") + twinOf, twins).constData());
    }

    // Every definition file of the engine is read, in name order within its kind: functions (the
    // server's alone), views, triggers; NAME.sql for both engines, NAME.pg.sql and NAME.sqlite.sql
    // for one.
    void everyShippedFileIsRead_data() { testsupport::addEngineRows(); }
    void everyShippedFileIsRead()
    {
        QFETCH(int, dialect);
        const bool pg = db::Dialect(dialect) == db::Dialect::PostgreSQL;
        QStringList expected;
        for (const char *folder : {"functions", "views", "triggers"}) {
            if (!pg && QLatin1String(folder) == QLatin1String("functions"))
                continue;
            const QString dir = QStringLiteral(":/schema/") + QLatin1String(folder);
            for (const QString &file : QDir(dir).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
                const bool pgOnly = file.endsWith(QLatin1String(".pg.sql"));
                const bool liteOnly = file.endsWith(QLatin1String(".sqlite.sql"));
                if ((pgOnly && !pg) || (liteOnly && pg))
                    continue;
                expected << QLatin1String(folder) + u'/' + file;
            }
        }
        QStringList read;
        for (const schema::Definition &d : schema::definitions(db::Dialect(dialect)))
            read << d.path;
        qInfo("DefinitionsTest %s: %lld of %lld shipped definition files read", pg ? "PostgreSQL" : "SQLite", qlonglong(read.size()),
              qlonglong(expected.size()));
        for (const QString &file : std::as_const(expected))
            QVERIFY2(read.contains(file), qPrintable(file + QStringLiteral(": shipped, not read")));
        QVERIFY(!expected.isEmpty());
        QCOMPARE(read, expected);
    }

    // No function, view or trigger is made twice in database/: a migration holds none (but what a
    // data move of it needs at that moment, marked), and each has one definition file.
    void oneDefinitionEach()
    {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty())
            QSKIP("no python3");
        QProcess p;
        p.start(python, {QStringLiteral(TAVREL_SOURCE_DIR "/scripts/fold_definitions.py"), QStringLiteral("--check")});
        QVERIFY(testsupport::waitForFinished(p, 120000));
        QVERIFY2(p.exitCode() == 0, qPrintable(QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())));
    }
};

TAVREL_TEST(DefinitionsTest);
#include "DefinitionsTest.moc"
