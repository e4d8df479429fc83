// What the delete guards keep stays whatever the statement, on both engines: a master record's
// code does not change while a use the key-column map places names it (every use of every kind in
// database/tables/key_columns.txt, a use by name excepted: the new code still reaches it), a closed
// account period is not re-opened, a period inserted and given another id in one transaction is
// still checked against the others, and a table whose rows are guarded is not truncated (every
// such table the server's catalogue names).
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Dialect.h"
#include "tests/support/SchemaRows.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using testsupport::ScratchDb;

namespace {

// A line of the key-column map: KIND TABLE.COLUMN PLACE [COL=VALUE ...].
struct Entry
{
    QString kind, table, column, place;
    QVariantMap also;
};

QList<Entry> mapEntries(QStringList *errors)
{
    QList<Entry> out;
    QFile f(qEnvironmentVariable("TAVREL_SOURCE_DIR") + QStringLiteral("/database/tables/key_columns.txt"));
    if (!f.open(QIODevice::ReadOnly)) {
        *errors << QStringLiteral("no map: ") + f.fileName();
        return out;
    }
    for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const QStringList w = line.simplified().split(u' ', Qt::SkipEmptyParts);
        if (w.isEmpty() || w.first().startsWith(u'#') || w.first() == QLatin1String("pattern"))
            continue;
        if (w.size() < 3 || !w[1].contains(u'.')) {
            *errors << line;
            continue;
        }
        Entry e{w[0], w[1].section(u'.', 0, 0), w[1].section(u'.', 1), w[2], {}};
        for (const QString &pair : w.mid(3)) {
            const QString v = pair.section(u'=', 1);
            bool number = false;
            const double d = v.toDouble(&number);
            e.also.insert(pair.section(u'=', 0, 0), number ? QVariant(d) : QVariant(v));
        }
        out << e;
    }
    return out;
}

const QList<Entry> &entries()
{
    static QStringList errors;
    static const QList<Entry> all = mapEntries(&errors);
    if (!errors.isEmpty())
        qWarning("key-column map: %s", qPrintable(errors.join(u'\n')));
    return all;
}

bool isUse(const Entry &e)
{
    return e.place == QLatin1String("use") || e.place == QLatin1String("name");
}

// The refusal key of a statement, empty when it went through (n: the rows it changed; text: the
// refusal's text after its key).
QString refusal(db::Connection &con, const QString &sql, const QVariantMap &p = {}, int *n = nullptr, QString *text = nullptr)
{
    try {
        db::Transaction tx(con);
        const int changed = con.execute(sql, p);
        if (n)
            *n = changed;
        tx.commit();
        return {};
    } catch (const db::DbError &e) {
        if (text)
            *text = e.message().section(u']', 1).trimmed();
        return e.key().isEmpty() ? e.message() : e.key();
    }
}

} // namespace

class KeyChangeGuardsTest : public QObject
{
    Q_OBJECT
private slots:
    // Every use the map places, on both engines: with a row naming the record its code stays
    // ([KIND_IN_USE]); without it the code changes. A use by the record's name holds the name, not
    // the code: the code changes under it.
    void codeStaysWhileUsed_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<int>("entry");
        int uses = 0;
        for (int d : {int(db::Dialect::SQLite), int(db::Dialect::PostgreSQL)}) {
            for (int i = 0; i < entries().size(); ++i) {
                const Entry &e = entries().at(i);
                if (!isUse(e))
                    continue;
                QTest::addRow("%s/%s %s.%s", d == int(db::Dialect::SQLite) ? "sqlite" : "postgres", qPrintable(e.kind),
                              qPrintable(e.table), qPrintable(e.column))
                    << d << i;
                ++uses;
            }
        }
        qInfo("uses of master data checked: %d per engine", uses / 2);
        QVERIFY(uses / 2 >= 100);
    }
    void codeStaysWhileUsed()
    {
        QFETCH(int, entry);
        TAVREL_SHARED_SCRATCH_ROW(sdb, m_db);
        db::Connection &con = sdb.con();
        const Entry &use = entries().at(entry);
        const Entry *key = nullptr;
        for (const Entry &e : entries())
            if (e.kind == use.kind && e.place == QLatin1String("key"))
                key = &e;
        QVERIFY2(key, qPrintable(use.kind));
        const QString code = QStringLiteral("K9");
        const QString name = QStringLiteral("测试员工K9");
        QVariantMap record{{key->column, code}};
        if (use.kind == QLatin1String("CLERK"))
            record.insert(QStringLiteral("fstrClerkName"), name);
        testsupport::insertRow(con, key->table, record);
        const bool byName = use.place == QLatin1String("name");
        QVariantMap row = use.also;
        row.insert(use.column, byName ? name : code);
        testsupport::insertRow(con, use.table, row);

        const QString change = QStringLiteral("update %1 set %2 = :to where %2 = :from").arg(key->table, key->column);
        int changed = 0;
        QString text;
        const QString used =
            refusal(con, change, {{QStringLiteral("from"), code}, {QStringLiteral("to"), QStringLiteral("K8")}}, &changed, &text);
        if (byName) {
            QCOMPARE(used, QString());
            QCOMPARE(changed, 1);
            auto r = con.exec(QStringLiteral("select count(*) from %1 where %2 = 'K8'").arg(key->table, key->column));
            QVERIFY(r.next());
            QCOMPARE(r.value(0).toInt(), 1);
            return;
        }
        QCOMPARE(used, use.kind + QStringLiteral("_IN_USE"));
        QCOMPARE(changed, 0);
        // The change's own words, not the delete's: the record by its code, and the use that holds
        // it, as the delete's refusal names it (a bill by its document's name and number).
        static const QRegularExpression said(QStringLiteral("^\\S+:K9已被使用,不能修改(代码|名称),详情:\\S.*$"));
        QVERIFY2(said.match(text).hasMatch(), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("删除")), qPrintable(text));
        static const QRegularExpression tableCode(QStringLiteral("(^|[^A-Za-z])[A-Z]{2,4} 单号"));
        QVERIFY2(!tableCode.match(text).hasMatch(), qPrintable(text));
        // A change that keeps the code as it reads (trailing blanks) is no change of it.
        QCOMPARE(refusal(con, change, {{QStringLiteral("from"), code}, {QStringLiteral("to"), code + QStringLiteral("  ")}}, &changed),
                 QString());
        QCOMPARE(changed, 1);
        con.execute(QStringLiteral("delete from %1 where %2 = :v").arg(use.table, use.column), {{QStringLiteral("v"), code}});
        changed = 0;
        QCOMPARE(refusal(con, QStringLiteral("update %1 set %2 = 'K8' where trim(%2) = 'K9'").arg(key->table, key->column), {}, &changed),
                 QString());
        QCOMPARE(changed, 1);
        auto r = con.exec(QStringLiteral("select count(*) from %1 where %2 = 'K8'").arg(key->table, key->column));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toInt(), 1);
    }

    // A closed period stays closed on both engines; closing goes.
    void closedPeriodStaysClosed_data() { testsupport::addEngineRows(); }
    void closedPeriodStaysClosed()
    {
        TAVREL_SHARED_SCRATCH_ROW(sdb, m_db);
        db::Connection &con = sdb.con();
        con.execute(QStringLiteral("insert into AccountPeriod (fstrPeriodID, fdatStart, fdatEnd, fstrIsUsed) "
                                   "values ('204101', '2041-01-01', '2041-01-31', 0), ('204102', '2041-02-01', '2041-02-28', 0)"));
        const QVariantMap closed{{QStringLiteral("u"), db::dialect::trueFlag(con.dialect())}};
        QCOMPARE(refusal(con, QStringLiteral("update AccountPeriod set fstrIsUsed = :u where fstrPeriodID = '204101'"), closed),
                 QString());
        QCOMPARE(refusal(con, QStringLiteral("update AccountPeriod set fstrIsUsed = 0 where fstrPeriodID = '204101'")),
                 QStringLiteral("PERIOD_GUARD"));
        QCOMPARE(refusal(con, QStringLiteral("update AccountPeriod set fstrIsUsed = null where fstrPeriodID = '204101'")),
                 QStringLiteral("PERIOD_GUARD"));
        // Every period at once: the open one may stay open, the closed one stays closed.
        QCOMPARE(refusal(con, QStringLiteral("update AccountPeriod set fstrIsUsed = 0")), QStringLiteral("PERIOD_GUARD"));
        auto r = con.exec(QStringLiteral("select count(*) from AccountPeriod where fstrPeriodID = '204101' and coalesce(fstrIsUsed, 0) <> 0"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toInt(), 1);
    }

    // A period inserted over another and given another id before the transaction ends is refused
    // when it ends (the server checks then; SQLite at the insert).
    void renamedPeriodIsChecked_data() { testsupport::addEngineRows(); }
    void renamedPeriodIsChecked()
    {
        testsupport::ownScratchDbForNextRow(); // the check runs at the commit
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        con.execute(QStringLiteral("insert into AccountPeriod (fstrPeriodID, fdatStart, fdatEnd, fstrIsUsed) "
                                   "values ('204101', '2041-01-01', '2041-01-31', 0)"));
        QString raised;
        try {
            con.begin();
            con.execute(QStringLiteral("insert into AccountPeriod (fstrPeriodID, fdatStart, fdatEnd, fstrIsUsed) "
                                       "values ('204109', '2041-01-10', '2041-02-10', 0)"));
            con.execute(QStringLiteral("update AccountPeriod set fstrPeriodID = '204110' where fstrPeriodID = '204109'"));
            con.commit();
        } catch (const db::DbError &e) {
            raised = e.key();
            if (con.inTransaction())
                con.rollback();
        }
        QCOMPARE(raised, QStringLiteral("PERIOD_OVERLAP"));
        auto r = con.exec(QStringLiteral("select count(*) from AccountPeriod"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toInt(), 1);
    }

    // Every table that carries a row guard (a trigger named ...Guard in the server's catalogue)
    // refuses a truncate; SQLite has none.
    void guardedTablesAreNotTruncated()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        TAVREL_SHARED_SCRATCH_ROW_ON(sdb, m_db, db::Dialect::PostgreSQL);
        db::Connection &con = sdb.con();
        QStringList tables;
        for (auto r = con.exec(QStringLiteral("select distinct c.relname from pg_trigger t join pg_class c on c.oid = t.tgrelid "
                                              "where not t.tgisinternal and t.tgname like '%guard' order by 1"));
             r.next();)
            tables << r.value(0).toString();
        QStringList went;
        int reached = 0;
        for (const QString &t : tables) {
            const QString key = refusal(con, QStringLiteral("truncate table %1").arg(t));
            if (key != QLatin1String("TRUNCATE_GUARDED"))
                went << t + QStringLiteral(": ") + (key.isEmpty() ? QStringLiteral("truncated") : key);
            ++reached;
        }
        qInfo("guarded tables refusing a truncate: %d of %lld", reached - int(went.size()), qlonglong(tables.size()));
        QCOMPARE(went, QStringList());
        QCOMPARE(reached, int(tables.size()));
        QVERIFY(tables.size() >= 40);
    }

private:
    testsupport::SharedScratchDb m_db{ScratchDb::Schema::Migrated};
};

TAVREL_TEST(KeyChangeGuardsTest);
#include "KeyChangeGuardsTest.moc"
