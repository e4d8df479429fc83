#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/Migrator.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using testsupport::ScratchDb;

// Changing a stored customer became a right of its own. A database upgraded to it keeps what
// its users could do: every user and role holding the customer list's item (N1 in the full
// edition's tree, M_Base_KhAct in the simple edition's) gets the new item (N240,
// M_Customer_5Act), once; nobody else does.
class CustomerModifyRightMigrationTest : public QObject
{
    Q_OBJECT
private slots:
    void listHoldersKeepChanging_data() { testsupport::addEngineRows(); }
    void listHoldersKeepChanging()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        db::Connection &con = sdb.con();
        QList<db::Migration> before;
        int version = 0;
        for (const db::Migration &m : schema::migrations(con)) {
            if (m.name.contains(QLatin1String("customer_modify_right")))
                version = m.version;
            else if (version == 0)
                before << m;
        }
        QVERIFY(version > 0);
        db::Migrator migrator(con);
        migrator.migrate(before);

        const struct
        {
            int user;
            const char *key;
        } held[] = {{1, "N1"}, {2, "N1"}, {2, "N240"}, {3, "N44"}, {4, "M_Base_KhAct"}, {5, "M_Customer_3Act"}};
        for (const auto &h : held)
            con.execute(QStringLiteral("insert into UserPowerTable (IdUser, Modulo, ObjName) values (:u, 'NewProject', :k)"),
                        {{QStringLiteral("u"), h.user}, {QStringLiteral("k"), QString::fromLatin1(h.key)}});
        migrator.migrate(schema::migrations(con));

        QStringList got;
        auto r = con.exec(QStringLiteral("select IdUser, ObjName from UserPowerTable where ObjName in ('N240', 'M_Customer_5Act') "
                                         "order by IdUser, ObjName"));
        while (r.next())
            got << r.value(0).toString() + u'|' + r.value(1).toString();
        QCOMPARE(got, (QStringList{"1|N240", "2|N240", "4|M_Customer_5Act"}));
    }
};

TAVREL_TEST(CustomerModifyRightMigrationTest);
#include "CustomerModifyRightMigrationTest.moc"
