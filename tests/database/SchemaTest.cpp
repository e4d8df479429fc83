/*
 * Checks migrated scratch databases through their own catalogues: one test sets the two engines
 * side by side, the others repeat for the engine rows they are given. For the comparison,
 * sqliteTables and postgresTables ask different catalogues through the shared select helper and
 * reduce the answers to one shape, a map from lower-case table name to ordered columns. Types pass
 * through liteClass or pgClass on the way, so equal text means a matching type. Each test builds
 * its own database, so the one that records a future version leaves the others untouched.
 */
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QRegularExpression>
#include <QTest>

using testsupport::ScratchDb;

namespace {

struct Column
{
    QString name;
    QString type; // a type class both engines can be compared in
    bool key = false;
};
using Tables = QMap<QString, QList<Column>>;

// Copies the whole result into memory, so callers can index rows and fields after the query is
// gone. No match gives an empty list; indexing [0] is right only where a row is certain, as with
// count(*) or max(), or after the size was checked.
QList<QVariantList> select(db::Connection &con, const QString &sql, const QVariantMap &params = {})
{
    db::Query q(&con, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    QList<QVariantList> out;
    for (int r = 0; r < q.recordCount(); ++r) {
        QVariantList row;
        for (int f = 0; f < q.fieldCount(); ++f)
            row << q.valueAt(r, f);
        out << row;
    }
    return out;
}

// SQLite keeps the declared type text.
QString liteClass(const QString &declared)
{
    // Case and runs of spaces carry no meaning in a declaration, so "TIMESTAMP  TEXT" has to match
    // "timestamp text".
    const QString t = declared.toLower().simplified();
    if (t == QLatin1String("real"))
        return QStringLiteral("number");
    if (t == QLatin1String("blob"))
        return QStringLiteral("binary");
    if (t == QLatin1String("timestamp text"))
        return QStringLiteral("datetime");
    return t; // smallint, integer, bigint, text, varchar(n)
}

// PostgreSQL reports a varchar's name and width separately. They are joined again here: "character
// varying" with width 50 becomes varchar(50), the text liteClass returns for a column declared
// that way. Precision and scale of a numeric are dropped, so they are not compared.
QString pgClass(const QString &dataType, const QVariant &width)
{
    if (dataType == QLatin1String("numeric") || dataType == QLatin1String("real") || dataType == QLatin1String("double precision"))
        return QStringLiteral("number");
    if (dataType.startsWith(QLatin1String("timestamp")) || dataType == QLatin1String("date"))
        return QStringLiteral("datetime");
    if (dataType == QLatin1String("character varying"))
        return QStringLiteral("varchar(%1)").arg(width.toInt());
    if (dataType == QLatin1String("bytea"))
        return QStringLiteral("binary");
    return dataType; // smallint, integer, bigint, text
}

Tables sqliteTables(db::Connection &con)
{
    Tables out;
    // In LIKE a bare underscore matches any character. Escaped with '!', it is literal, so
    // SQLite's internal tables such as sqlite_sequence are left out while a name like sqlitex
    // would stay.
    const auto tables = select(con, QStringLiteral("select name from sqlite_master where type = 'table' and name not like "
                                                   "'sqlite!_%' escape '!' order by name"));
    for (const QVariantList &t : tables) {
        const QString name = t[0].toString();
        auto &cols = out[name.toLower()];
        // pk is 0 outside the primary key and otherwise the column's place in it, so a two-column
        // key gives 1 and 2. Both become true: membership is compared, the order within the key is
        // not.
        for (const QVariantList &c : select(con, QStringLiteral("select name, type, pk from pragma_table_info(:t) order by cid"),
                                            {{QStringLiteral("t"), name}}))
            cols << Column{c[0].toString().toLower(), liteClass(c[1].toString()), c[2].toInt() > 0};
    }
    return out;
}

Tables postgresTables(db::Connection &con)
{
    Tables out;
    // Key membership is tested with exists instead of a join, so a column yields one row however
    // many constraints name it. The BASE TABLE filter drops views, as type = 'table' does on the
    // SQLite side.
    const auto columns = select(con, QStringLiteral(
        "select c.table_name, c.column_name, c.data_type, c.character_maximum_length,"
        "       exists (select 1 from information_schema.table_constraints k"
        "                 join information_schema.key_column_usage u"
        "                   on u.constraint_schema = k.constraint_schema and u.constraint_name = k.constraint_name"
        "                where k.constraint_type = 'PRIMARY KEY' and k.table_schema = c.table_schema"
        "                  and k.table_name = c.table_name and u.column_name = c.column_name)"
        "  from information_schema.columns c"
        "  join information_schema.tables t on t.table_schema = c.table_schema and t.table_name = c.table_name"
        " where c.table_schema = current_schema() and t.table_type = 'BASE TABLE'"
        " order by c.table_name, c.ordinal_position"));
    // Columns are appended as they arrive, so the list order rests on the query's sort by
    // ordinal_position, the counterpart of cid.
    for (const QVariantList &c : columns)
        out[c[0].toString().toLower()] << Column{c[1].toString().toLower(), pgClass(c[2].toString(), c[3]), c[4].toBool()};
    return out;
}

} // namespace

class SchemaTest : public QObject
{
    Q_OBJECT
private slots:
    // Both engines are migrated from the same table files, so they must end with the same tables,
    // the same columns in the same order, the same keys and matching types (a date is text on
    // SQLite).
    void bothEnginesHaveTheSameTables()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb lite(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(lite.ok(), qPrintable(lite.error()));
        ScratchDb pg(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(pg.ok(), qPrintable(pg.error()));
        const Tables l = sqliteTables(lite.con());
        const Tables p = postgresTables(pg.con());
        // Two empty maps would compare equal, so a catalogue query that found nothing must fail
        // here first.
        QVERIFY(l.size() > 30);
        // QMap returns its keys sorted, so the order of creation plays no part. Once the keys
        // agree, the lookup in p below finds a real entry for every table.
        QCOMPARE(l.keys(), p.keys());
        for (auto it = l.cbegin(); it != l.cend(); ++it) {
            const QList<Column> &lc = it.value();
            const QList<Column> &pc = p.value(it.key());
            QStringList ln, pn;
            for (const Column &c : lc)
                ln << c.name;
            for (const Column &c : pc)
                pn << c.name;
            // Names are compared as whole lists before any type. That also proves equal length,
            // which the loop below needs because it indexes pc by the size of lc.
            QVERIFY2(ln == pn, qPrintable(QStringLiteral("%1: %2 | %3").arg(it.key(), ln.join(u','), pn.join(u','))));
            for (int i = 0; i < lc.size(); ++i) {
                const QString where = it.key() + u'.' + lc[i].name;
                const bool sameType = lc[i].type == pc[i].type;
                QVERIFY2(sameType, qPrintable(QStringLiteral("%1: %2 | %3").arg(where, lc[i].type, pc[i].type)));
                QVERIFY2(lc[i].key == pc[i].key, qPrintable(where + QStringLiteral(" key")));
            }
        }
    }

    // Existing databases know their schema by these versions and names.
    void versionsKeepTheirNames_data() { testsupport::addEngineRows(); }
    void versionsKeepTheirNames()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QStringList got;
        // The limit of 4 keeps the expected list fixed while newer migrations are added.
        for (const QVariantList &r :
             select(sdb.con(), QStringLiteral("select version, name from schema_version where version <= 4 order by version")))
            got << QStringLiteral("%1 %2").arg(r[0].toInt()).arg(r[1].toString());
        QCOMPARE(got, (QStringList{QStringLiteral("1 core"), QStringLiteral("2 masterdata"), QStringLiteral("3 single_bills"),
                                   QStringLiteral("4 seed")}));
        // Version 4 joins the shared seed rows and, on PostgreSQL, the server function.
        const auto seed = select(sdb.con(), QStringLiteral("select CodeRuls from CodeRuls where ProjName = :p"),
                                 {{QStringLiteral("p"), QStringLiteral("YbszCbm17")}});
        QCOMPARE(seed.size(), 1);
        QCOMPARE(seed[0][0].toString(), QStringLiteral("商务印刷"));
        if (sdb.con().dialect() == db::Dialect::PostgreSQL) {
            // The name is counted without regard to arguments, so a second overload would give 2
            // and fail as surely as a missing function.
            const auto f = select(sdb.con(), QStringLiteral("select count(*) from pg_proc where proname = :n"),
                                  {{QStringLiteral("n"), QStringLiteral("ensure_account_periods")}});
            QCOMPARE(f[0][0].toInt(), 1);
        }
    }

    // A program starting on a current schema applies nothing (it reads no script); the newest
    // version, taken from the script names, is the last script's; a newer database is refused.
    void currentSchemaAppliesNothingAndNewerIsRefused_data() { testsupport::addEngineRows(); }
    void currentSchemaAppliesNothingAndNewerIsRefused()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        const int newest = schema::newestVersion(sdb.con());
        // Taking the last entry as the newest relies on the migration list being in ascending
        // version order.
        QCOMPARE(newest, schema::migrations(sdb.con()).last().version);
        QCOMPARE(select(sdb.con(), QStringLiteral("select max(version) from schema_version"))[0][0].toInt(), newest);
        QCOMPARE(schema::migrate(sdb.con()), 0);
        // A row one above the newest version is enough to pose as a database from a later program:
        // with 150 as the newest, 151 is recorded.
        sdb.con().execute(QStringLiteral("insert into schema_version (version, name, applied_at) values (:v, 'later', '2030-01-01 00:00:00')"),
                          {{QStringLiteral("v"), newest + 1}});
        try {
            schema::migrate(sdb.con());
            QFAIL("a newer database was taken");
        } catch (const db::DbError &e) {
            // The error has to name the version it found, so that a DbError raised for some other
            // reason does not pass as the refusal.
            QVERIFY2(e.message().contains(QString::number(newest + 1)), qPrintable(e.message()));
        }
    }

    // An identity key numbers new rows on both engines.
    void identityKeysNumber_data() { testsupport::addEngineRows(); }
    void identityKeysNumber()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        auto &con = sdb.con();
        // fintID is left out so the database must supply it; 7 and 8 are merely user values.
        for (int who : {7, 8})
            con.execute(QStringLiteral("insert into UCLog (IdUser, MSG) values (:u, :m)"),
                        {{QStringLiteral("u"), who}, {QStringLiteral("m"), QStringLiteral("登录")}});
        const auto ids = select(con, QStringLiteral("select fintID from UCLog order by fintID"));
        QCOMPARE(ids.size(), 2);
        // Only the step between the two ids is checked, so the number the identity starts from is
        // left open.
        QCOMPARE(ids[1][0].toInt(), ids[0][0].toInt() + 1);
    }
};

TAVREL_TEST(SchemaTest);
#include "SchemaTest.moc"
