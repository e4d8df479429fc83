#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/Migrator.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using testsupport::ScratchDb;

// The open payables list and the user reports gained rights of their own. An upgraded database
// keeps them open to whoever held the group they stand under (the open-task group, the
// user-report group), users and roles alike, and to nobody else (rows of another program sharing
// the table are left alone); a right already held is kept once.
class ReportRightsMigrationTest : public QObject
{
    Q_OBJECT
private slots:
    void groupHoldersKeepTheirReports_data() { testsupport::addEngineRows(); }
    void groupHoldersKeepTheirReports()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        db::Connection &con = sdb.con();
        QList<db::Migration> before, after;
        bool reached = false;
        for (const db::Migration &m : schema::migrations(con)) {
            reached = reached || m.name.contains(QLatin1String("report_rights"));
            (reached ? after : before) << m;
        }
        QVERIFY(!after.isEmpty());
        db::Migrator migrator(con);
        migrator.migrate(before);
        const struct
        {
            int id;
            const char *app, *key;
        } held[] = {{1, "NewProject", "N154"}, {2, "NewProject", "N160"}, {3, "NewProject", "N154"},
                    {3, "NewProject", "N160"}, {3, "NewProject", "N962"}, {4, "NewProject", "N80"},
                    {5, "OtherApp", "N154"}};
        for (const auto &h : held)
            con.execute(QStringLiteral("insert into UserPowerTable (IdUser, Modulo, ObjName) values (:i, :m, :o)"),
                        {{QStringLiteral("i"), h.id}, {QStringLiteral("m"), QString::fromLatin1(h.app)},
                         {QStringLiteral("o"), QString::fromLatin1(h.key)}});
        migrator.migrate(schema::migrations(con));
        QStringList granted;
        auto r = con.exec(QStringLiteral("select IdUser, Modulo, ObjName from UserPowerTable where ObjName in ('N961', 'N962', 'N963') "
                                         "order by IdUser, Modulo, ObjName"));
        while (r.next())
            granted << QStringLiteral("%1 %2 %3").arg(r.value(0).toString(), r.value(1).toString().trimmed(),
                                                       r.value(2).toString().trimmed());
        QCOMPARE(granted, (QStringList{"1 NewProject N961", "2 NewProject N962", "2 NewProject N963", "3 NewProject N961",
                                       "3 NewProject N962", "3 NewProject N963"}));
    }
};

TAVREL_TEST(ReportRightsMigrationTest);
#include "ReportRightsMigrationTest.moc"
