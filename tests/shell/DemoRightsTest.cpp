/*
 * Checks the demo database's rights by comparing two sets: the object names granted to Admin's
 * role, and the names the program can ask for. The role is found through Admin's BelongTo value,
 * and its grants are read from UserPowerTable. The wanted names come from RightsCatalogueKeys and
 * from the menu of a TSimMainFrm built for the purpose, so a new menu item without a demo grant
 * fails here.
 */
#include "database/Schema.h"
#include "login/Rights.h"
#include "simple/SimMainUnt.h"
#include "platform/data/Connection.h"
#include "shell/RightsCatalogue.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QMenu>
#include <QTest>

using testsupport::ScratchDb;

// The demo company lets its administrator reach every window: a role holds every right of both
// editions' rights trees and Admin has it.
class DemoRightsTest : public QObject
{
    Q_OBJECT
private slots:
    void demoRoleHoldsEveryRight_data() { testsupport::addEngineRows(); }
    void demoRoleHoldsEveryRight()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Demo);
        auto admin = sdb.con().exec(QStringLiteral("select BelongTo, UserType, RoleOrUser, LoginName, UserPass from UserTable "
                                                   "where IdUser = 1"));
        QVERIFY(admin.next());
        const int role = admin.value(0).toInt();
        // Admin itself is row 1, so the role has to be a different, later row.
        QVERIFY(role > 1);
        QCOMPARE(admin.value(1).toInt(), -1);
        QCOMPARE(admin.value(2).toString(), QStringLiteral("U"));
        QCOMPARE(admin.value(3).toString(), QStringLiteral("Admin"));
        // The password is the installation's: the program sets it at the first start.
        QVERIFY(admin.value(4).isNull());
        auto roleRow = sdb.con().exec(QStringLiteral("select RoleOrUser from UserTable where IdUser = :r"),
                                      {{QStringLiteral("r"), role}});
        QVERIFY(roleRow.next());
        QCOMPARE(roleRow.value(0).toString(), QStringLiteral("P"));

        QSet<QString> held;
        auto rights = sdb.con().exec(QStringLiteral("select ObjName from UserPowerTable where IdUser = :r and Modulo = 'NewProject'"),
                                     {{QStringLiteral("r"), role}});
        while (rights.next())
            held.insert(rights.value(0).toString());

        QStringList keys = RightsCatalogueKeys();
        TSimMainFrm sim;
        for (QAction *a : RightsMenuItems(sim.MainMenu1))
            keys << a->objectName();
        QStringList missing;
        // Actions without an object name have no right to look up and are skipped. A name found in
        // both trees is reported once.
        for (const QString &k : keys)
            if (!k.isEmpty() && !held.contains(k) && !missing.contains(k))
                missing << k;
        // The check runs one way: a grant that matches no key does not fail it. On failure the
        // message lists the missing names.
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
    }
};

TAVREL_TEST(DemoRightsTest);
#include "DemoRightsTest.moc"
