// Master data stays while anything names it, on both engines. Every column of the shipped schema
// whose name fits a kind's key pattern is placed in the map kept beside the table definitions
// (database/tables/key_columns.txt), read from the schema's own catalogue; and every use the map
// lists holds its record: with a row naming it the windows' refusal (the view MasterDataUse they
// read) names the use and a plain delete is refused, without it the refusal is empty and the
// delete goes.
#include "core/BillRules.h"
#include "programs/PlantGenerator.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "tests/support/SchemaRows.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using testsupport::ScratchDb;

namespace {

struct Entry
{
    QString kind, table, column, place;
    QVariantMap also; // what the row must also hold
};

struct KeyMap
{
    QList<QPair<QString, QRegularExpression>> patterns;
    QList<Entry> entries;
    QStringList errors;
};

const KeyMap &keyMap()
{
    static const KeyMap map = [] {
        KeyMap m;
        QFile f(qEnvironmentVariable("TAVREL_SOURCE_DIR") + QStringLiteral("/database/tables/key_columns.txt"));
        if (!f.open(QIODevice::ReadOnly)) {
            m.errors << QStringLiteral("no map: ") + f.fileName();
            return m;
        }
        static const QSet<QString> places{QStringLiteral("key"),  QStringLiteral("use"),  QStringLiteral("name"),
                                          QStringLiteral("own"),  QStringLiteral("kept"), QStringLiteral("copy"),
                                          QStringLiteral("other")};
        int n = 0;
        for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n')) {
            ++n;
            const QStringList w = line.simplified().split(u' ', Qt::SkipEmptyParts);
            if (w.isEmpty() || w.first().startsWith(u'#'))
                continue;
            if (w.first() == QLatin1String("pattern") && w.size() == 3) {
                m.patterns.append({w[1], QRegularExpression(QStringLiteral("^(%1)$").arg(w[2]),
                                                            QRegularExpression::CaseInsensitiveOption)});
                continue;
            }
            if (w.size() < 3 || !w[1].contains(u'.') || !places.contains(w[2])) {
                m.errors << QStringLiteral("line %1: %2").arg(n).arg(line);
                continue;
            }
            Entry e{w[0], w[1].section(u'.', 0, 0), w[1].section(u'.', 1), w[2], {}};
            for (const QString &pair : w.mid(3)) {
                const QString v = pair.section(u'=', 1);
                bool number = false;
                const double d = v.toDouble(&number);
                e.also.insert(pair.section(u'=', 0, 0), number ? QVariant(d) : QVariant(v));
            }
            m.entries << e;
        }
        return m;
    }();
    return map;
}

const Entry *keyOf(const QString &kind)
{
    for (const Entry &e : keyMap().entries)
        if (e.kind == kind && e.place == QLatin1String("key"))
            return &e;
    return nullptr;
}

QString deleteRefusal(db::Connection &con, const QString &sql, const QVariantMap &p, int *deleted)
{
    try {
        db::Transaction tx(con);
        *deleted = con.execute(sql, p);
        tx.commit();
        return {};
    } catch (const db::DbError &e) {
        return e.key().isEmpty() ? e.message() : e.key();
    }
}

} // namespace

class MasterDataKeyColumnsTest : public QObject
{
    Q_OBJECT
private slots:
    void everyKeyColumnPlaced_data() { testsupport::addEngineRows(); }
    void everyKeyColumnPlaced()
    {
        TAVREL_SHARED_SCRATCH_ROW(sdb, m_db);
        const KeyMap &map = keyMap();
        QCOMPARE(map.errors, QStringList());
        QVERIFY(map.patterns.size() >= 8);
        QSet<QString> placed, kinds, keyed;
        for (const Entry &e : map.entries) {
            placed.insert((e.table + u'.' + e.column).toLower());
            kinds.insert(e.kind);
            if (e.place == QLatin1String("key"))
                keyed.insert(e.kind);
        }
        QCOMPARE(keyed, kinds);
        QSet<QString> schema;
        QStringList unplaced;
        for (const testsupport::SchemaColumn &c : testsupport::schemaColumns(sdb.con())) {
            const QString name = (c.table + u'.' + c.name).toLower();
            schema.insert(name);
            for (const auto &p : map.patterns)
                if (p.second.match(c.name).hasMatch() && !placed.contains(name)) {
                    unplaced << p.first + u' ' + c.table + u'.' + c.name;
                    break;
                }
        }
        QCOMPARE(unplaced, QStringList());
        QStringList missing;
        for (const Entry &e : map.entries)
            if (!schema.contains((e.table + u'.' + e.column).toLower()))
                missing << e.table + u'.' + e.column;
        QCOMPARE(missing, QStringList());
    }

    // A key column is known by what it holds as well as by its name: on the demo company with a
    // small generated plant written into it, every text column of the schema is read, and one
    // whose values are all codes of one kind of master data (and not the kind's own key) must be
    // placed in the map, whatever its name. A column the map lost, with its branch of the uses,
    // shows here as long as the demo or the plant fills it.
    void keyColumnsFoundByWhatTheyHold_data() { testsupport::addEngineRows(); }
    void keyColumnsFoundByWhatTheyHold()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Demo);
        db::Connection &con = sdb.con();
        plant::Options o;
        o.scale = 0.001;
        o.seed = 7;
        const plant::Summary made = plant::Generate(con, o);
        QVERIFY2(made.refused == 0, qPrintable(made.firstRefusal));
        const KeyMap &map = keyMap();
        QSet<QString> placed;
        QHash<QString, QSet<QString>> codes; // kind -> its records' codes
        for (const Entry &e : map.entries) {
            placed.insert((e.table + u'.' + e.column).toLower());
            if (e.place != QLatin1String("key"))
                continue;
            auto r = con.exec(QStringLiteral("select distinct trim(%1) from %2 where trim(coalesce(%1, '')) <> ''").arg(e.column, e.table));
            while (r.next())
                codes[e.kind].insert(r.value(0).toString());
        }
        // Told apart by their values are the kinds keyed by a code: a kind keyed by a name (its key
        // column says so: process items, machines, departments, positions, bank accounts) shares
        // its names with any text typed alike, and a kind whose codes are plain numbers
        // (categories numbered 0001, 0002, as many other lists are numbered) with every such list.
        static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
        for (const Entry &e : map.entries)
            if (e.place == QLatin1String("key") && e.column.contains(QLatin1String("name"), Qt::CaseInsensitive))
                codes.remove(e.kind);
        for (auto it = codes.begin(); it != codes.end();)
            if (std::all_of(it->begin(), it->end(), [](const QString &c) { return number.match(c).hasMatch(); }))
                it = codes.erase(it);
            else
                ++it;
        QVERIFY2(codes.contains(QStringLiteral("CUSTOMER")) && codes.contains(QStringLiteral("MATERIAL")), "the demo holds no codes");
        int textColumns = 0, read = 0, filled = 0;
        QStringList unplaced;
        for (const testsupport::SchemaColumn &c : testsupport::schemaColumns(con)) {
            if (!c.type.contains(QLatin1String("char")) && c.type != QLatin1String("text"))
                continue;
            ++textColumns;
            QStringList values;
            auto r = con.exec(QStringLiteral("select distinct trim(%1) from %2 where trim(coalesce(%1, '')) <> '' limit 200")
                                  .arg(c.name, c.table));
            while (r.next())
                values << r.value(0).toString();
            ++read;
            if (values.isEmpty())
                continue;
            ++filled;
            if (placed.contains((c.table + u'.' + c.name).toLower()))
                continue;
            for (auto k = codes.cbegin(); k != codes.cend(); ++k)
                if (std::all_of(values.cbegin(), values.cend(), [&](const QString &v) { return k->contains(v); })) {
                    unplaced << QStringLiteral("%1 %2.%3 (%4)").arg(k.key(), c.table, c.name, values.mid(0, 3).join(u','));
                    break;
                }
        }
        qInfo().noquote() << QStringLiteral("%1 text columns read, %2 filled, %3 kinds told by their codes, %4 unplaced")
                                 .arg(read).arg(filled).arg(codes.size()).arg(unplaced.size());
        QCOMPARE(read, textColumns);
        QVERIFY(filled > 300);
        QVERIFY2(unplaced.isEmpty(), qPrintable(QStringLiteral("columns holding codes the map does not place: ") + unplaced.join(QStringLiteral("; "))));
    }

    void usesHoldTheRecord_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<int>("entry");
        for (int d : {int(db::Dialect::SQLite), int(db::Dialect::PostgreSQL)}) {
            int i = 0;
            for (const Entry &e : keyMap().entries) {
                if (e.place == QLatin1String("use") || e.place == QLatin1String("name"))
                    QTest::addRow("%s/%s %s.%s", d == int(db::Dialect::SQLite) ? "sqlite" : "postgres", qPrintable(e.kind),
                                  qPrintable(e.table), qPrintable(e.column))
                        << d << i;
                ++i;
            }
        }
    }
    void usesHoldTheRecord()
    {
        QFETCH(int, entry);
        TAVREL_SHARED_SCRATCH_ROW(sdb, m_db);
        db::Connection &con = sdb.con();
        const Entry &use = keyMap().entries.at(entry);
        const Entry *key = keyOf(use.kind);
        QVERIFY(key);
        // The record, named K9 (a staff member also by a name no other bears).
        const QString code = QStringLiteral("K9");
        const QString name = QStringLiteral("测试员工K9");
        QVariantMap record{{key->column, code}};
        if (use.kind == QLatin1String("CLERK"))
            record.insert(QStringLiteral("fstrClerkName"), name);
        testsupport::insertRow(con, key->table, record);
        QCOMPARE(MasterDataUseRefusal(con, use.kind, code), QString());

        const QString named = use.place == QLatin1String("name") ? name : code;
        QVariantMap row = use.also;
        row.insert(use.column, named);
        testsupport::insertRow(con, use.table, row);
        const QString refusal = MasterDataUseRefusal(con, use.kind, code);
        QVERIFY2(!refusal.isEmpty(), "the windows find no use");
        const QString del = QStringLiteral("delete from %1 where %2 = :k").arg(key->table, key->column);
        const QVariantMap k{{QStringLiteral("k"), code}};
        int deleted = 0;
        QCOMPARE(deleteRefusal(con, del, k, &deleted), use.kind + QStringLiteral("_IN_USE"));

        con.execute(QStringLiteral("delete from %1 where %2 = :v").arg(use.table, use.column), {{QStringLiteral("v"), named}});
        QCOMPARE(MasterDataUseRefusal(con, use.kind, code), QString());
        QCOMPARE(deleteRefusal(con, del, k, &deleted), QString());
        QCOMPARE(deleted, 1);
    }

private:
    testsupport::SharedScratchDb m_db{ScratchDb::Schema::Migrated};
};

TAVREL_TEST(MasterDataKeyColumnsTest);
#include "MasterDataKeyColumnsTest.moc"
