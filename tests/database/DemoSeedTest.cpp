#include "database/PortableDdl.h"
#include "programs/DemoCompany.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Dialect.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using testsupport::ScratchDb;

namespace {

QVariant scalar(db::Connection &con, const QString &sql, const QVariantMap &params = {})
{
    auto r = con.exec(sql, params);
    return r.next() ? r.value(0) : QVariant();
}

// Every text column of the schema, as (table, column).
QList<QPair<QString, QString>> textColumns(db::Connection &con)
{
    const QString sql = con.dialect() == db::Dialect::PostgreSQL
        ? QStringLiteral("select c.table_name, c.column_name from information_schema.columns c"
                         "  join information_schema.tables t on t.table_schema = c.table_schema and t.table_name = c.table_name"
                         " where c.table_schema = current_schema() and t.table_type = 'BASE TABLE'"
                         "   and c.data_type in ('text', 'character varying')")
        : QStringLiteral("select m.name, p.name from sqlite_master m, pragma_table_info(m.name) p"
                         " where m.type = 'table' and m.name not like 'sqlite!_%' escape '!'"
                         "   and (lower(p.type) like '%char%' or lower(p.type) = 'text')");
    auto r = con.exec(sql);
    QList<QPair<QString, QString>> out;
    while (r.next())
        out.append({r.value(0).toString(), r.value(1).toString()});
    return out;
}

// The tables holding bills that are audited: a check flag and a check date.
QStringList auditedBillTables(db::Connection &con)
{
    const QString sql = con.dialect() == db::Dialect::PostgreSQL
        ? QStringLiteral("select c.table_name from information_schema.columns c"
                         "  join information_schema.tables t on t.table_schema = c.table_schema and t.table_name = c.table_name"
                         " where c.table_schema = current_schema() and t.table_type = 'BASE TABLE'"
                         "   and c.column_name in ('fbitischeck', 'fdatcheckdate')"
                         " group by c.table_name having count(*) = 2 order by 1")
        : QStringLiteral("select m.name from sqlite_master m, pragma_table_info(m.name) p"
                         " where m.type = 'table' and lower(p.name) in ('fbitischeck', 'fdatcheckdate')"
                         " group by m.name having count(*) = 2 order by 1");
    auto r = con.exec(sql);
    QStringList out;
    while (r.next())
        out << r.value(0).toString();
    return out;
}

} // namespace

// The demo company is written once for both engines; the loader maps the few spellings in which
// the engines differ.
class DemoSeedTest : public QObject
{
    Q_OBJECT
private slots:
    void mapsTokensPerEngine_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("postgres");
        QTest::addColumn<QString>("sqlite");
        QTest::newRow("flag") << "values (0, {true});" << "values (0, 1);" << "values (0, -1);";
        QTest::newRow("bytes") << "values ({bytes:0aFF});" << "values ('\\x0aFF'::bytea);" << "values (X'0aFF');";
        // Text that only looks like a token is the user's text.
        QTest::newRow("literal") << "values ('{true}');" << "values ('{true}');" << "values ('{true}');";
        QTest::newRow("comment") << "-- {bytes:x}\nselect 1;" << "-- {bytes:x}\nselect 1;" << "-- {bytes:x}\nselect 1;";
    }
    void mapsTokensPerEngine()
    {
        QFETCH(QString, sql);
        QFETCH(QString, postgres);
        QFETCH(QString, sqlite);
        QCOMPARE(schema::mapPortableSeed(sql, db::Dialect::PostgreSQL), postgres);
        QCOMPARE(schema::mapPortableSeed(sql, db::Dialect::SQLite), sqlite);
    }

    // A mistyped token stops the load on both engines, naming its line, instead of reaching one
    // engine as text or as an error of that engine alone.
    void refusesUnknownTokens_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("unknown") << "select 1;\nvalues ({yes});";
        QTest::newRow("unclosed") << "select 1;\nvalues ({true, 0);";
        QTest::newRow("half byte") << "select 1;\nvalues ({bytes:abc});";
        QTest::newRow("not hex") << "select 1;\nvalues ({bytes:zz});";
        QTest::newRow("flag with argument") << "select 1;\nvalues ({true:1});";
    }
    void refusesUnknownTokens()
    {
        QFETCH(QString, sql);
        for (const db::Dialect d : {db::Dialect::PostgreSQL, db::Dialect::SQLite}) {
            try {
                schema::mapPortableSeed(sql, d);
                QFAIL("the token was passed on");
            } catch (const db::DbError &e) {
                QVERIFY2(e.message().contains(QStringLiteral("第2行")), qPrintable(e.message()));
            }
        }
    }

    void demoLoadsMapped_data() { testsupport::addEngineRows(); }
    void demoLoadsMapped()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        auto &con = sdb.con();
        plant::LoadDemo(con);

        int checked = 0;
        for (const auto &[table, column] : textColumns(con)) {
            const QVariant n = scalar(con, QStringLiteral("select count(*) from \"%1\" where \"%2\" like :flag or \"%2\" like :bytes").arg(table, column),
                                      {{QStringLiteral("flag"), QStringLiteral("%{true}%")}, {QStringLiteral("bytes"), QStringLiteral("%{bytes:%")}});
            QVERIFY2(n.toInt() == 0, qPrintable(QStringLiteral("%1.%2 holds a token").arg(table, column)));
            ++checked;
        }
        QVERIFY(checked > 500);

        // Flags seeded true, from the shared rows, an area file's update and a row written after
        // its source rows: each edition's own true.
        const int yes = db::dialect::trueFlag(con.dialect());
        QCOMPARE(scalar(con, QStringLiteral("select fbitCg from Product where fstrProductID = 'ZZ0001'")).toInt(), yes);
        QCOMPARE(scalar(con, QStringLiteral("select fbitXs from Product where fstrProductID = 'ZZ0006'")).toInt(), yes);
        QCOMPARE(scalar(con, QStringLiteral("select fbitPg from WorkbillGx where GZD = '4202503000024' and fintOrder = 2")).toInt(),
                 yes);
        QCOMPARE(scalar(con, QStringLiteral("select fbitXs from Product where fstrProductID = 'ZZ0001'")).toInt(), 0);

        // The attachment's bytes, written in hex.
        QCOMPARE(QString::fromUtf8(scalar(con, QStringLiteral("select fbinData from Base_SendFJDetail where SMD = 'SMD000000000002'"))
                                       .toByteArray()),
                 QStringLiteral("新版报价单说明\n"));
        // An engine file's line selects its order's process row, so it runs after the shared rows.
        QCOMPARE(scalar(con, QStringLiteral("select fstrSrcKey from Scgl_WaixieDetail where WXD = 'WXD202503000001'")).toString(),
                 QStringLiteral("WorkbillGx:%1")
                     .arg(scalar(con, QStringLiteral("select fintID from WorkbillGx where GZD = '4202503000024' and fintOrder = 2"))
                              .toInt()));
        // The demo brings the account period of today.
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from AccountPeriod where fstrPeriodID = '%1'")
                                 .arg(QDate::currentDate().toString(QStringLiteral("yyyyMM"))))
                     .toInt(),
                 1);
        // Every audited bill's check date lies in a period, so the period rules (closing, the
        // un-audit of an earlier month) hold for each of them.
        int bills = 0;
        QStringList outside;
        const QStringList tables = auditedBillTables(con);
        QVERIFY(tables.size() > 20);
        const QString inPeriod = con.dialect() == db::Dialect::PostgreSQL
            ? QStringLiteral("b.fdatCheckDate::date between a.fdatStart::date and a.fdatEnd::date")
            : QStringLiteral("date(b.fdatCheckDate) between date(a.fdatStart) and date(a.fdatEnd)");
        for (const QString &table : tables) {
            const QString audited = QStringLiteral("from %1 b where coalesce(b.fbitIsCheck, 0) <> 0 and b.fdatCheckDate is not null").arg(table);
            bills += scalar(con, QStringLiteral("select count(*) ") + audited).toInt();
            const int n = scalar(con, QStringLiteral("select count(*) %1 and not exists (select 1 from AccountPeriod a where %2)")
                                          .arg(audited, inPeriod))
                              .toInt();
            if (n)
                outside << QStringLiteral("%1: %2").arg(table).arg(n);
        }
        QVERIFY(bills > 0);
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QStringLiteral(", "))));
        // The demo's fee invoices are fees: a material invoice is not listed as a fee of 0.
        if (con.dialect() == db::Dialect::PostgreSQL) {
            const QString fees = QStringLiteral("select count(*) from SP_Cwgl_Rpt_LrfxApportionDetail('2000-01-01', '2099-12-31')");
            QVERIFY(scalar(con, fees).toInt() > 0);
            QCOMPARE(scalar(con, fees + QStringLiteral(" where coalesce(fdblmoney, 0) = 0")).toInt(), 0);
        }
    }

    // The bills are saved open and audited one by one through the audit path, in time order,
    // after every bill is saved.
    void plannedAuditsRunInTimeOrder_data() { testsupport::addEngineRows(); }
    void plannedAuditsRunInTimeOrder()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        auto &con = sdb.con();
        QList<schema::DemoAudit> run;
        int auditedBefore = -1;
        schema::loadDemo(con, [&](db::Connection &c, const schema::DemoAudit &a) {
            if (run.isEmpty()) {
                // Nothing is audited before the first planned audit: the seeds stored every
                // bill open.
                auditedBefore = 0;
                for (const QString &table : auditedBillTables(c))
                    auditedBefore += scalar(c, QStringLiteral("select count(*) from %1 where coalesce(fbitIsCheck, 0) <> 0").arg(table)).toInt();
            }
            run << a;
            return plant::RunDemoAudit(c, a);
        });
        QVERIFY(run.size() > 10);
        QCOMPARE(auditedBefore, 0);
        for (qsizetype i = 1; i < run.size(); ++i)
            QVERIFY2(run[i - 1].at <= run[i].at, qPrintable(run[i].no));
        // Audits are dated by their day: none lies after today (a bill planned for later today is
        // audited today, as the office would).
        QVERIFY(run.last().at.date() <= QDate::currentDate());
        // The plan is gone with the load.
        QVERIFY_THROWS_EXCEPTION(db::DbError, con.exec(QStringLiteral("select count(*) from demo_audits")));
    }

    // A planned audit the audit path refuses stops the load, naming the bill, and leaves no demo.
    void aRefusedAuditStopsTheLoad_data() { testsupport::addEngineRows(); }
    void aRefusedAuditStopsTheLoad()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        auto &con = sdb.con();
        QString first;
        try {
            schema::loadDemo(con, [&](db::Connection &, const schema::DemoAudit &a) {
                first = a.no;
                return QStringLiteral("库存不足,不能审核");
            });
            QFAIL("the load went on past a refused audit");
        } catch (const db::DbError &e) {
            QVERIFY(!first.isEmpty());
            QVERIFY2(e.message().contains(first) && e.message().contains(QStringLiteral("库存不足")), qPrintable(e.message()));
        }
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from Customer")).toInt(), 0);
    }
};

TAVREL_TEST(DemoSeedTest);
#include "DemoSeedTest.moc"
