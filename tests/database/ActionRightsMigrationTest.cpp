#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/Migrator.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using testsupport::ScratchDb;

// The windows and commands that no rights item governed gained items of their own. An upgraded
// database gives each to whoever held its neighbouring item, users and roles alike, 报表设计 only to
// whoever keeps the system settings, and nothing to anybody else (rows of another program sharing
// the table are left alone); an item held through two neighbours is given once.
class ActionRightsMigrationTest : public QObject
{
    Q_OBJECT
private slots:
    void neighboursKeepWhatTheyOpened_data() { testsupport::addEngineRows(); }
    void neighboursKeepWhatTheyOpened()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        db::Connection &con = sdb.con();
        QList<db::Migration> before;
        bool reached = false;
        for (const db::Migration &m : schema::migrations(con)) {
            reached = reached || m.name.contains(QLatin1String("rights_for_every_action"));
            if (!reached)
                before << m;
        }
        QVERIFY(reached);
        db::Migrator migrator(con);
        migrator.migrate(before);
        const struct
        {
            int id;
            const char *app, *key;
        } held[] = {{1, "NewProject", "N126"}, {1, "NewProject", "N71"},  {2, "NewProject", "N141"}, {2, "NewProject", "N135"},
                    {2, "NewProject", "N158"}, {3, "NewProject", "N33"},  {3, "NewProject", "M_Base_SysSetAct"},
                    {4, "NewProject", "N20"},  {4, "NewProject", "N5701"}, {5, "NewProject", "N159"}, {5, "NewProject", "N961"},
                    {6, "NewProject", "N80"},  {6, "NewProject", "S1"},   {7, "OtherApp", "N126"}, {7, "OtherApp", "N33"}};
        for (const auto &h : held)
            con.execute(QStringLiteral("insert into UserPowerTable (IdUser, Modulo, ObjName) values (:i, :m, :o)"),
                        {{QStringLiteral("i"), h.id}, {QStringLiteral("m"), QString::fromLatin1(h.app)},
                         {QStringLiteral("o"), QString::fromLatin1(h.key)}});
        migrator.migrate(schema::migrations(con));
        QStringList granted;
        auto r = con.exec(QStringLiteral("select IdUser, Modulo, ObjName from UserPowerTable "
                                         "where ObjName between 'N964' and 'N972' or ObjName = 'M_Base_ReportDesignAct' "
                                         "order by IdUser, Modulo, ObjName"));
        while (r.next())
            granted << QStringLiteral("%1 %2 %3").arg(r.value(0).toString(), r.value(1).toString().trimmed(),
                                                       r.value(2).toString().trimmed());
        QCOMPARE(granted, (QStringList{"1 NewProject N964", "1 NewProject N965", "2 NewProject N966", "2 NewProject N967",
                                       "2 NewProject N968", "3 NewProject M_Base_ReportDesignAct", "3 NewProject N969",
                                       "4 NewProject N970", "5 NewProject N971", "5 NewProject N972"}));
    }
};

TAVREL_TEST(ActionRightsMigrationTest);
#include "ActionRightsMigrationTest.moc"
