/*
 * Upgrades a scratch database in two passes with card rows planted in between, so that the later
 * migrations meet data the finished schema would reject. The rows helper flattens query results to
 * text, which lets a whole table be compared in one check. The order is fixed: the cards go in
 * before the second pass, and the duplicate insert comes last because it needs the upgraded table.
 */
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Migrator.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using testsupport::ScratchDb;

namespace {
constexpr int KeptCardsVersion = 146;

// Reads columns 0 to 2 and no others, so a query given here has to select three; a null reads as
// empty text.
QStringList rows(db::Connection &con, const QString &sql)
{
    QStringList out;
    for (auto r = con.exec(sql); r.next();)
        out << r.value(0).toString() + u'|' + r.value(1).toString() + u'|' + r.value(2).toString();
    return out;
}
} // namespace

// A printed item keeps one sample card; an upgraded plant whose items had several keeps the
// later ones, picture and all, beside the item's card instead of losing them. Afterwards the
// database refuses a second card of an item.
class SampleCardsMigrationTest : public QObject
{
    Q_OBJECT
private slots:
    void laterCardsKept_data() { testsupport::addEngineRows(); }
    void laterCardsKept()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        db::Connection &con = sdb.con();
        QList<db::Migration> before;
        for (const db::Migration &m : schema::migrations(con))
            if (m.version < KeptCardsVersion)
                before << m;
        db::Migrator migrator(con);
        migrator.migrate(before);
        const struct
        {
            int id;
            const char *item, *note;
        } cards[] = {{1, "CP1", "first"}, {2, "CP2", "only"}, {3, "CP1", "second"}, {4, "CP1", "third"}};
        // CP1 owns ids 1, 3 and 4 with CP2's card between them, so the lowest id of each item
        // stays and 3 and 4 move. Each picture carries its id, "PNG4" for card 4, which would
        // expose a picture moved with the wrong row.
        for (const auto &c : cards)
            con.execute(QStringLiteral("insert into Base_CpNameDetail1 (fintID, fstrCpid, fstr1, fimg) values (:id, :cp, :n, :img)"),
                        {{QStringLiteral("id"), c.id},
                         {QStringLiteral("cp"), QString::fromLatin1(c.item)},
                         {QStringLiteral("n"), QString::fromLatin1(c.note)},
                         {QStringLiteral("img"), QByteArray("PNG") + QByteArray::number(c.id)}});
        migrator.migrate(schema::migrations(con));

        QCOMPARE(rows(con, QStringLiteral("select fintID, fstrCpid, fstr1 from Base_CpNameDetail1 order by fintID")),
                 (QStringList{"1|CP1|first", "2|CP2|only"}));
        QCOMPARE(rows(con, QStringLiteral("select fintID, fstrCpid, fstr1 from Base_CpNameDetail1_Kept order by fintID")),
                 (QStringList{"3|CP1|second", "4|CP1|third"}));
        auto img = con.exec(QStringLiteral("select fimg from Base_CpNameDetail1_Kept where fintID = 4"));
        QVERIFY(img.next());
        QCOMPARE(img.value(0).toByteArray(), QByteArray("PNG4"));

        // CP2 still has card 2, so the item alone causes the clash. Only a DbError counts as the
        // refusal.
        try {
            con.execute(QStringLiteral("insert into Base_CpNameDetail1 (fstrCpid) values ('CP2')"));
            QFAIL("a second card of an item was stored");
        } catch (const db::DbError &) {
        }
    }
};

TAVREL_TEST(SampleCardsMigrationTest);
#include "SampleCardsMigrationTest.moc"
