// A master record and a document naming it, written by two workstations at once: a delete of the
// record and a save of a row naming it never both commit, on both engines, for every use the map
// of key columns lists (database/tables/key_columns.txt). PostgreSQL: the save holds the record
// until its transaction ends and a delete waits for it, then is refused; a delete still running
// holds the save, which is refused when the record is gone. SQLite: one writer at a time, so the
// second of the two waits (here: is refused at once, a zero wait) until the first ends.
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "tests/support/SchemaRows.h"
#include "tests/support/SecondConnection.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QFile>
#include <QSet>
#include <QTest>

using testsupport::ScratchDb;

namespace {

struct Entry
{
    QString kind, table, column, place;
    QVariantMap also;
};

// The map's key and use lines (the same reading as MasterDataKeyColumnsTest's).
QList<Entry> mapEntries()
{
    QList<Entry> out;
    QFile f(qEnvironmentVariable("TAVREL_SOURCE_DIR") + QStringLiteral("/database/tables/key_columns.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const QStringList w = line.simplified().split(u' ', Qt::SkipEmptyParts);
        if (w.size() < 3 || w.first().startsWith(u'#') || w.first() == QLatin1String("pattern") || !w[1].contains(u'.'))
            continue;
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

// The error a statement raised, empty when it went through.
QString failure(const std::function<void()> &work)
{
    try {
        work();
        return {};
    } catch (const db::DbError &e) {
        return e.message().isEmpty() ? QStringLiteral("refused") : e.message();
    }
}

} // namespace

class MasterDataRaceTest : public QObject
{
    Q_OBJECT
private slots:
    // Every use of the map, both orders: while one workstation's transaction holds the save (or
    // the delete), the other's delete (or save) does not go through; the held work then commits
    // and the other is refused by the rules (the use holds the record).
    void deleteAndSaveNeverBothCommit_data() { testsupport::addEngineRows(); }
    void deleteAndSaveNeverBothCommit()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        const bool pg = con.dialect() == db::Dialect::PostgreSQL;
        db::ConnectionSettings otherSettings = sdb.settings();
        if (!pg)
            otherSettings.connectTimeout = 0; // a busy file refuses at once instead of waiting
        db::Connection other;
        QVERIFY2(other.open(otherSettings), qPrintable(other.lastError()));
        if (pg)
            other.execute(QStringLiteral("set lock_timeout = '200ms'"));
        const QList<Entry> entries = mapEntries();
        QHash<QString, Entry> keys;
        for (const Entry &e : entries)
            if (e.place == QLatin1String("key"))
                keys.insert(e.kind, e);
        const QString code = QStringLiteral("K9");
        const QString name = QStringLiteral("测试员工K9");
        int reached = 0, listed = 0;
        QStringList wrong;
        for (const Entry &use : entries) {
            if (use.place != QLatin1String("use") && use.place != QLatin1String("name"))
                continue;
            ++listed;
            const Entry key = keys.value(use.kind);
            const QString what = use.kind + u' ' + use.table + u'.' + use.column;
            QVariantMap record{{key.column, code}};
            if (use.kind == QLatin1String("CLERK"))
                record.insert(QStringLiteral("fstrClerkName"), name);
            QVariantMap row = use.also;
            row.insert(use.column, use.place == QLatin1String("name") ? name : code);
            const QString del = QStringLiteral("delete from %1 where %2 = :k").arg(key.table, key.column);
            const QVariantMap k{{QStringLiteral("k"), code}};
            const QString clear = QStringLiteral("delete from %1 where %2 = :v").arg(use.table, use.column);
            const QVariantMap v{{QStringLiteral("v"), row.value(use.column)}};

            // The save first: the delete does not go through while the save runs, and is refused after.
            testsupport::insertRow(con, key.table, record);
            con.begin();
            testsupport::insertRow(con, use.table, row);
            const QString heldDelete = failure([&] { other.execute(del, k); });
            con.commit();
            const QString afterDelete = failure([&] { other.execute(del, k); });
            if (heldDelete.isEmpty())
                wrong << what + QStringLiteral(": deleted while a save naming it ran");
            else if (!afterDelete.contains(use.kind + QStringLiteral("_IN_USE")))
                wrong << what + QStringLiteral(": the delete after the save: ") + (afterDelete.isEmpty() ? QStringLiteral("went through") : afterDelete);
            con.execute(clear, v);
            con.execute(del, k);

            // The delete first: the save does not go through while the delete runs.
            testsupport::insertRow(con, key.table, record);
            other.begin();
            other.execute(del, k);
            if (pg)
                con.execute(QStringLiteral("set lock_timeout = '200ms'"));
            if (!pg)
                con.execute(QStringLiteral("pragma busy_timeout = 0"));
            const QString heldSave = failure([&] { testsupport::insertRow(con, use.table, row); });
            if (pg)
                con.execute(QStringLiteral("set lock_timeout = 0"));
            other.commit();
            if (heldSave.isEmpty()) {
                wrong << what + QStringLiteral(": saved while a delete of it ran");
                con.execute(clear, v);
            }
            ++reached;
        }
        qInfo().noquote() << QStringLiteral("%1 of %2 uses raced").arg(reached).arg(listed);
        QCOMPARE(reached, listed);
        QVERIFY(listed > 100);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }

    // The same race with nothing timed out, on the server: the second workstation waits, and
    // when the first commits it is refused by the rule, not by a lock.
    void secondWaitsThenIsRefused_data()
    {
        QTest::addColumn<bool>("saveFirst");
        QTest::newRow("save first, delete waits") << true;
        QTest::newRow("delete first, save waits") << false;
    }
    void secondWaitsThenIsRefused()
    {
        QFETCH(bool, saveFirst);
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        testsupport::insertRow(con, QStringLiteral("Customer"), {{QStringLiteral("fstrCustomerID"), QStringLiteral("K9")}});
        const QString save = QStringLiteral("insert into OperationMaster (YWD, fstrCustomerID) values ('YWDK9', 'K9')");
        const QString del = QStringLiteral("delete from Customer where fstrCustomerID = 'K9'");
        con.begin();
        con.execute(saveFirst ? save : del);
        testsupport::SecondConnection other(sdb.settings(), [&](db::Connection &c) { c.execute(saveFirst ? del : save); });
        QVERIFY(other.waitBlockedOrDone(con));
        QVERIFY2(!other.finishedEarly(), "the second workstation did not wait");
        con.commit();
        const QString refusal = other.join();
        QVERIFY2(refusal.contains(saveFirst ? QStringLiteral("[CUSTOMER_IN_USE]") : QStringLiteral("[CUSTOMER_DELETED]")),
                 qPrintable(refusal));
        auto r = con.exec(QStringLiteral("select (select count(*) from Customer where fstrCustomerID = 'K9'), "
                                         "(select count(*) from OperationMaster where fstrCustomerID = 'K9')"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toInt() + r.value(1).toInt(), saveFirst ? 2 : 0);
    }
};

TAVREL_TEST(MasterDataRaceTest);
#include "MasterDataRaceTest.moc"
