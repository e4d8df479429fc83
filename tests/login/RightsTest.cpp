/*
 * Tests how rights switch menu items and actions on or off, and how the dialog that edits those
 * rights shows and saves them. Where stored rights are needed, a test fills a scratch database
 * with seed(), builds the Fixture menu and hands both to a TQuvUserControl, which then applies the
 * rights or opens the dialog. A scripted handler plays the person at the dialog: it records node
 * states, toggles or clicks nodes and presses the save button. The recorded values and the rows
 * left in the table are compared after the open call has returned. Other tests need no database
 * and call the rights functions directly on the menu or on bare actions.
 */
#include "core/AppErrorHandler.h"
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "login/QuvUserControl.h"
#include "login/Rights.h"
#include "login/SimpleData.h"
#include "platform/data/Connection.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QScopeGuard>
#include <QTest>
#include <QTreeWidget>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;

namespace {
// A small rights tree: two groups; actX hangs under A1 and (later) under B1; B2 names an action
// that the owner window creates only after the tree; P1 belongs to a popup menu.
struct Fixture
{
    // Everything the constructor creates has this widget as its direct or indirect parent, so the
    // raw pointers below stay valid as long as the fixture lives and nothing is deleted by hand.
    QWidget owner;
    QMenu *root, *popup;
    QAction *actX, *actY, *late = nullptr, *p1;
    Fixture()
    {
        owner.setObjectName(QStringLiteral("Owner"));
        root = new QMenu(&owner);
        root->setObjectName(QStringLiteral("MainMenu1"));
        actX = new QAction(QStringLiteral("X"), &owner);
        actX->setObjectName(QStringLiteral("actX"));
        actY = new QAction(QStringLiteral("Y"), &owner);
        actY->setObjectName(QStringLiteral("actY"));
        // The ampersand is a menu mnemonic mark. The dialog has to show this caption without it,
        // which userDialogSave checks as "组一".
        QMenu *g1 = group(root, "G1", "组&一");
        item(g1, "A1", "甲", actX, "actX");
        // A separator is an action of the menu too, but one without a name. The expected lists
        // hold no empty entry, so the walk over the rights items has to pass over it.
        g1->addSeparator();
        item(g1, "A2", "乙", actY, "actY");
        QMenu *g2 = group(root, "G2", "组二");
        item(g2, "B1", "丙", actX, "actX");
        item(g2, "B2", "丁", nullptr, "lateAct");
        // Created after B2 on purpose: B2 could be given just the name "lateAct", so the action
        // has to be looked up by name when the rights are applied, not when the tree is built.
        late = new QAction(QStringLiteral("L"), &owner);
        late->setObjectName(QStringLiteral("lateAct"));
        // The popup shares the owner with the main menu but does not hang under root, so a pass
        // that starts at root must leave P1 as it is.
        popup = new QMenu(&owner);
        p1 = popup->addAction(QStringLiteral("P"));
        p1->setObjectName(QStringLiteral("P1"));
    }
    static QMenu *group(QMenu *parent, const char *name, const char *caption)
    {
        QMenu *m = parent->addMenu(QString::fromUtf8(caption));
        // The name goes on the menu's own action, not on the QMenu, because the rights items are
        // actions and a group's key is read from its action.
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    }
    // Adds a menu item whose object name is its rights key and ties it to the action it carries.
    // With a null action the name alone makes the link, as for B2.
    static void item(QMenu *m, const char *name, const char *caption, QAction *carried, const char *actionName)
    {
        QAction *a = m->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        SetRightsItemAction(a, carried, QString::fromLatin1(actionName));
    }
    // Searches the whole object tree below the owner, so it finds menu items as well as the
    // actions created directly on the window.
    QAction *find(const QString &name) { return owner.findChild<QAction *>(name); }
    // Lists the enabled keys in menu order, a group before its items, so callers can compare the
    // result with a fixed list.
    QStringList enabledItems()
    {
        QStringList out;
        for (QAction *a : RightsMenuItems(root))
            if (a->isEnabled())
                out << a->objectName();
        return out;
    }
};

// Inserts one row that is a user with kind "U" or a role with kind "P". A null belongTo means that
// the user has no role.
void addUser(db::Connection &con, int id, const QString &login, int type, const QVariant &belongTo, const char *kind = "U")
{
    con.execute(QStringLiteral("insert into UserTable (IdUser, UserName, LoginName, UserType, RoleOrUser, BelongTo) "
                               "values (:i, :n, :l, :t, :k, :b)"),
                {{QStringLiteral("i"), id}, {QStringLiteral("n"), QStringLiteral("名") + login}, {QStringLiteral("l"), login},
                 {QStringLiteral("t"), type}, {QStringLiteral("k"), QString::fromLatin1(kind)}, {QStringLiteral("b"), belongTo}});
}

// Stores one right. The default application id is the one the saves in these tests write; another
// id stands for a right given in a different program.
void grant(db::Connection &con, int id, const QString &key, const QString &app = QStringLiteral("NewProject"))
{
    con.execute(QStringLiteral("insert into UserPowerTable (IdUser, Modulo, ObjName) values (:i, :m, :o)"),
                {{QStringLiteral("i"), id}, {QStringLiteral("m"), app}, {QStringLiteral("o"), key}});
}

// Reads a subject's stored rights as "application/key". Sorting makes the comparison independent
// of the insert order, and trimming drops any blanks around the stored values.
QStringList rows(db::Connection &con, int id)
{
    QStringList out;
    auto q = con.exec(QStringLiteral("select Modulo, ObjName from UserPowerTable where IdUser = :i order by Modulo, ObjName"),
                           {{QStringLiteral("i"), id}});
    while (q.next())
        out << q.value(0).toString().trimmed() + QLatin1Char('/') + q.value(1).toString().trimmed();
    return out;
}

// Users 10 (role 20) and 11 (no role), privileged 12, role 20, and someone else (30).
void seed(db::Connection &con)
{
    // Clears the user table first, so the fixed ids below cannot collide with a user that is
    // already there.
    con.execute(QStringLiteral("delete from UserTable"));
    addUser(con, 10, QStringLiteral("zhang"), 0, 20);
    addUser(con, 11, QStringLiteral("li"), 0, QVariant());
    addUser(con, 12, QStringLiteral("boss"), -1, QVariant());
    addUser(con, 20, QString(), 0, QVariant(), "P");
    // A role has no login name, so addUser left it with the bare prefix as its name. The role
    // dialog test expects this name in its title line.
    con.execute(QStringLiteral("update UserTable set UserName = '仓库组' where IdUser = 20"));
    addUser(con, 30, QStringLiteral("wang"), 0, QVariant());
    grant(con, 10, QStringLiteral("G1"));
    grant(con, 10, QStringLiteral("A1"));
    grant(con, 10, QStringLiteral("B2")); // held directly and through the role
    // Held under another application id: applying the rights ignores it, yet the dialog shows it
    // ticked and a save writes it again under NewProject.
    grant(con, 10, QStringLiteral("B1"), QStringLiteral("OtherApp"));
    grant(con, 20, QStringLiteral("B2"));
    grant(con, 11, QStringLiteral("A2"));
    // G2 belongs to nobody who logs in here. It proves that the privileged user gets rights held
    // by others.
    grant(con, 30, QStringLiteral("G2"));
}

// Returns null when the modal window is of another class. The handlers then return 0 at once, and
// the values they should have recorded keep their initial contents, so the later checks fail.
TUserPermis *permis(QWidget *w)
{
    auto *d = qobject_cast<TUserPermis *>(w);
    if (!d)
        qWarning("modal window is not the rights dialog");
    return d;
}

// Walks the menu tree from top to bottom, parents before children, and gives "key=state". State 0
// is clear, 1 is the subject's own tick and 2 is a right that comes from the role.
QStringList nodeStates(TUserPermis *d)
{
    QStringList out;
    for (QTreeWidgetItemIterator it(d->TreeMenu); *it; ++it)
        out << TUserPermis::nodeKey(*it) + QLatin1Char('=') + QString::number(TUserPermis::nodeState(*it));
    return out;
}

void addEngineCases(const QList<std::tuple<const char *, int, int, bool, QStringList, bool, bool>> &cases)
{
    // Values are streamed into a row by position, so these columns must keep the order used at the
    // end of this function: dialect first, then the six values of the case.
    QTest::addColumn<int>("dialect");
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("privileged");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<bool>("xEnabled");
    QTest::addColumn<bool>("lateEnabled");
    // Crosses the cases with both engines. The three cases of applyUserRights become six rows,
    // such as "sqlite privileged" and "postgres privileged".
    for (auto engine : {db::Dialect::SQLite, db::Dialect::PostgreSQL})
        for (const auto &[name, user, role, privileged, enabled, x, late] : cases)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(engine == db::Dialect::SQLite ? "sqlite" : "postgres",
                                                                  QString::fromUtf8(name))))
                << int(engine) << user << role << privileged << enabled << x << late;
}
} // namespace

class RightsTest : public QObject
{
    Q_OBJECT
private slots:
    // The items and the actions they carry, for a user, a user with a role, a privileged user.
    void applyUserRights_data()
    {
        // User 11 holds A2 but not its group, and G1 is absent from his list: a right on an item
        // does not enable the group above it.
        addEngineCases({
            // own G1, A1, B2 and B2 again through the role; actX ends with B1 (later, not held)
            {"user with role", 10, 20, false, {"G1", "A1", "B2"}, false, true},
            {"user without role", 11, 0, false, {"A2"}, false, false},
            // every right held under this application id by anyone; B1 only under another one
            {"privileged", 12, 0, true, {"G1", "A1", "A2", "G2", "B2"}, false, true},
        });
    }
    // Sets the current user by hand instead of logging in, applies the rights once and checks the
    // items, the actions they carry and the order of the visits.
    void applyUserRights()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(int, user);
        QFETCH(int, role);
        QFETCH(bool, privileged);
        QFETCH(QStringList, enabled);
        QFETCH(bool, xEnabled);
        QFETCH(bool, lateEnabled);
        seed(sdb.con());
        Fixture f;
        TQuvUserControl uc;
        uc.Connection = &sdb.con();
        uc.RightsMenu = f.root;
        uc.CurrentUser.IdUser = user;
        // A role id of 0 stands for no role; a value above 0 makes the control run a second pass
        // with the role's rights.
        uc.CurrentUser.BelongTo = role;
        uc.CurrentUser.UserType = privileged;
        QStringList seen;
        uc.OnApplyRightsMenuIt = [&](QAction *a) { seen << a->objectName(); };
        uc.ApplyUserRights();

        QCOMPARE(f.enabledItems(), enabled);
        QCOMPARE(f.actX->isEnabled(), xEnabled);
        // actY hangs under A2 alone, so it has to follow that item exactly. actX needs its own
        // column because two items carry it.
        QCOMPARE(f.actY->isEnabled(), enabled.contains(QStringLiteral("A2")));
        QCOMPARE(f.late->isEnabled(), lateEnabled);
        QVERIFY(f.p1->isEnabled()); // popup items are no rights
        for (QAction *a : RightsMenuItems(f.root))
            QVERIFY(a->isVisible()); // MenuVisible: disabled, still shown
        const QStringList order{"G1", "A1", "A2", "G2", "B1", "B2"};
        // The callback fires for the items of a pass whether they are held or not. With a role
        // there are two passes, so the six names come twice, twelve in all.
        QCOMPARE(seen, role > 0 ? order + order : order);
    }

    void applyModes_data()
    {
        QTest::addColumn<bool>("addMode");
        QTest::addColumn<bool>("menuVisible");
        QTest::addColumn<QStringList>("enabled");
        QTest::addColumn<QStringList>("visible");
        // before the pass every item is enabled and visible
        QTest::newRow("set") << false << true << QStringList{"A1"} << QStringList{"G1", "A1", "A2", "G2", "B1", "B2"};
        // Without the right an item is hidden as well as disabled. A1 itself stays visible even
        // though its group G1 is hidden, since each action keeps its own flag.
        QTest::newRow("set hiding") << false << false << QStringList{"A1"} << QStringList{"A1"};
        // Add mode only grants. A1 is the one key passed, but the other five items were enabled
        // before and stay enabled and visible, although hiding is switched on.
        QTest::newRow("add") << true << false << QStringList{"G1", "A1", "A2", "G2", "B1", "B2"}
                             << QStringList{"G1", "A1", "A2", "G2", "B1", "B2"};
    }
    // Passes the keys directly, with no user and no database, so the two modes and the hiding
    // option are tested alone.
    void applyModes()
    {
        QFETCH(bool, addMode);
        QFETCH(bool, menuVisible);
        QFETCH(QStringList, enabled);
        QFETCH(QStringList, visible);
        Fixture f;
        RightsApplyOptions o;
        o.menuVisible = menuVisible;
        ApplyRightsKeys(f.root, {}, {QStringLiteral("A1")}, addMode ? RightsMode::Add : RightsMode::Set, o);
        QCOMPARE(f.enabledItems(), enabled);
        QStringList shown;
        for (QAction *a : RightsMenuItems(f.root))
            if (a->isVisible())
                shown << a->objectName();
        QCOMPARE(shown, visible);
    }

    // A right never shows an item the window hides by design (a hidden action reads as disabled,
    // its right is kept as granted); what the rights hid comes back when a later pass finds it.
    void designHiddenStaysHidden()
    {
        Fixture f;
        QAction *a1 = f.find(QStringLiteral("A1")), *a2 = f.find(QStringLiteral("A2"));
        // Hidden before the first pass, so it counts as the window's own choice and not as
        // something the rights did.
        a2->setVisible(false);
        ApplyRightsKeys(f.root, {}, {QStringLiteral("A2")}, RightsMode::Set);
        QVERIFY(ActionGranted(a2) && !a2->isVisible());
        RightsApplyOptions hide;
        hide.menuVisible = false;
        // An empty key set takes away both rights. A1 is now hidden by the rights, while A2 was
        // hidden already and merely loses its grant.
        ApplyRightsKeys(f.root, {}, {}, RightsMode::Set, hide);
        QVERIFY(!a1->isVisible() && !a1->isEnabled() && !ActionGranted(a2));
        // Both keys come back in one pass, but only A1 may reappear. This needs a memory of who
        // hid an item, because both actions look the same from outside.
        ApplyRightsKeys(f.root, {}, {QStringLiteral("A1"), QStringLiteral("A2")}, RightsMode::Add, hide);
        QVERIFY(a1->isVisible() && a1->isEnabled());
        QVERIFY(ActionGranted(a2) && !a2->isVisible());
    }

    // Extra actions: enabled by their own names, hidden without the right when so configured.
    void extraActions()
    {
        QAction held(QStringLiteral("h")), other(QStringLiteral("o"));
        held.setObjectName(QStringLiteral("H"));
        other.setObjectName(QStringLiteral("O"));
        RightsApplyOptions o;
        o.actionVisible = false;
        QStringList after;
        o.afterAction = [&](QAction *a) { after << a->objectName(); };
        // A null menu is accepted, and the extra actions are handled on their own. Their object
        // names are compared with the keys directly, without a menu item between.
        ApplyRightsKeys(nullptr, {&held, &other}, {QStringLiteral("H")}, RightsMode::Set, o);
        QVERIFY(held.isEnabled() && held.isVisible());
        QVERIFY(!other.isEnabled() && !other.isVisible());
        // The callback runs after both actions, in list order, also for the one that was refused.
        QCOMPARE(after, (QStringList{"H", "O"}));
    }

    // Rights and availability each switch an action off without undoing the other.
    void grantedAndAvailable_data()
    {
        QTest::addColumn<bool>("granted");
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("availableFirst");
        // Two orders times two grants times two availabilities give eight rows. Running both
        // orders shows that the result does not depend on which setter was called first.
        for (bool first : {true, false})
            for (bool g : {true, false})
                for (bool a : {true, false})
                    QTest::newRow(qPrintable(QStringLiteral("%1granted=%2 available=%3").arg(first ? "availability first, " : "", QString::number(g), QString::number(a))))
                        << g << a << first;
    }
    void grantedAndAvailable()
    {
        QFETCH(bool, granted);
        QFETCH(bool, available);
        QFETCH(bool, availableFirst);
        QAction a(QStringLiteral("a"));
        if (availableFirst) {
            SetActionAvailable(&a, available);
            SetActionGranted(&a, granted);
        } else {
            SetActionGranted(&a, granted);
            SetActionAvailable(&a, available);
        }
        // Enabled is the "and" of both flags, while each flag still reads back as it was set.
        // Granted 1 and available 0 gives a disabled action that still reports its right.
        QCOMPARE(a.isEnabled(), granted && available);
        QCOMPARE(ActionGranted(&a), granted);
        QCOMPARE(ActionAvailable(&a), available);
    }

    // The user's dialog: own rights ticked (under any application id), the role's marked and
    // fixed; the save keeps only the user's own ticks, all under this program's application id.
    void userDialogSave_data() { testsupport::addEngineRows(); }
    void userDialogSave()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        seed(sdb.con());
        Fixture f;
        TQuvUserControl uc;
        uc.Connection = &sdb.con();
        uc.RightsMenu = f.root;
        ScriptedDialogService dialogs;
        QStringList marked;
        QString heading, name, caption;
        // Starts as true, the opposite of what is expected, so the check below cannot pass if the
        // handler never reached the dialog.
        bool actionPageVisible = true;
        // The handler just records and the comparisons come later, because QCOMPARE leaves the
        // function with a bare return, which a lambda returning int cannot contain.
        dialogs.onModal([&](QWidget *w) {
            TUserPermis *d = permis(w);
            if (!d)
                return 0;
            marked = nodeStates(d);
            heading = d->LbDescricao->text();
            name = d->lbUser->text();
            caption = d->TreeMenu->topLevelItem(0)->text(0);
            // No ActionList was given to the control, so the page for actions has nothing to offer
            // and its tab must be hidden.
            actionPageVisible = d->PageControl1->isTabVisible(d->PageControl1->indexOf(d->PageAction));
            d->toggleNode(d->findNode(QStringLiteral("B2"))); // role mark: no change
            d->toggleNode(d->findNode(QStringLiteral("A2")));
            d->toggleNode(d->findNode(QStringLiteral("A1")));
            d->BtGrava->click();
            return d->result();
        });
        uc.OpenUserRights(10);
        // User 10 holds B2 both directly and through role 20, and the role's mark wins. B1 is
        // ticked although it is stored under OtherApp.
        QCOMPARE(marked, (QStringList{"G1=1", "A1=1", "A2=0", "G2=0", "B1=1", "B2=2"}));
        QCOMPARE(heading, QStringLiteral("用户权限: "));
        QCOMPARE(name, QStringLiteral("zhang"));
        QCOMPARE(caption, QStringLiteral("组一"));
        QVERIFY(!actionPageVisible);
        // Starting from G1, A1, B1 and B2, the clicks add A2 and remove A1. B2 belongs to the
        // role, so his own row for it is dropped, and B1 moves from OtherApp to NewProject.
        QCOMPARE(rows(sdb.con(), 10), (QStringList{"NewProject/A2", "NewProject/B1", "NewProject/G1"}));
        // Saving a user must not touch the rows of his role.
        QCOMPARE(rows(sdb.con(), 20), QStringList{"NewProject/B2"});
        QVERIFY(dialogs.texts(Kind::Error).isEmpty() && dialogs.texts(Kind::Message).isEmpty());
    }

    // Ticking an item with items under it ticks them all, clearing it clears them; an item under
    // it keeps its own click, and a right held through the role stays as the role has it. As
    // clicked in the dialog.
    void parentTicksItsItems_data() { testsupport::addEngineRows(); }
    void parentTicksItsItems()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        seed(sdb.con());
        Fixture f;
        TQuvUserControl uc;
        uc.Connection = &sdb.con();
        uc.RightsMenu = f.root;
        ScriptedDialogService dialogs;
        QList<QStringList> seen;
        dialogs.onModal([&](QWidget *w) {
            TUserPermis *d = permis(w);
            if (!d)
                return 0;
            // Mouse clicks need real positions, so the dialog has to be shown and laid out first.
            // If it never appears the handler gives up, and the size check on the recorded states
            // fails.
            d->show();
            if (!QTest::qWaitForWindowExposed(d))
                return 0;
            // Scrolls before asking for the rectangle, as the position changes with the scrolling.
            // The rectangle is in viewport coordinates, so the click goes to the viewport and not
            // to the tree.
            auto click = [d](const QString &key) {
                QTreeWidgetItem *node = d->findNode(key);
                d->TreeMenu->scrollToItem(node);
                QTest::mouseClick(d->TreeMenu->viewport(), Qt::LeftButton, {}, d->TreeMenu->visualItemRect(node).center());
            };
            // B1 was ticked before, so G2 itself is the one state that changes here.
            click(QStringLiteral("G2")); // B2 is the role's
            seen << nodeStates(d);
            click(QStringLiteral("G1")); // held: cleared with its items
            seen << nodeStates(d);
            // The second click does not restore the earlier state: A2 was clear at the start and
            // is now ticked together with A1.
            click(QStringLiteral("G1"));
            seen << nodeStates(d);
            click(QStringLiteral("A2"));
            seen << nodeStates(d);
            QTest::mouseClick(d->BtGrava, Qt::LeftButton);
            return d->result();
        });
        uc.OpenUserRights(10);
        // Checked before the list is indexed, since a handler that gave up early leaves fewer than
        // four entries.
        QCOMPARE(seen.size(), 4);
        QCOMPARE(seen[0], (QStringList{"G1=1", "A1=1", "A2=0", "G2=1", "B1=1", "B2=2"}));
        QCOMPARE(seen[1], (QStringList{"G1=0", "A1=0", "A2=0", "G2=1", "B1=1", "B2=2"}));
        QCOMPARE(seen[2], (QStringList{"G1=1", "A1=1", "A2=1", "G2=1", "B1=1", "B2=2"}));
        QCOMPARE(seen[3], (QStringList{"G1=1", "A1=1", "A2=0", "G2=1", "B1=1", "B2=2"}));
        // The last states leave G1, A1, G2 and B1 ticked. A2 was cleared by its own click without
        // clearing G1, and B2 stays out because it is the role's.
        QCOMPARE(rows(sdb.con(), 10), (QStringList{"NewProject/A1", "NewProject/B1", "NewProject/G1", "NewProject/G2"}));
    }

    // On the actions page a category group ticks all its actions when clicked, and clears them
    // when all are ticked; it shows ticked, cleared or partly ticked as its actions are, an
    // action held through the role counting as ticked and staying the role's. As clicked.
    void categoryGroupTicksItsActions_data() { testsupport::addEngineRows(); }
    void categoryGroupTicksItsActions()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        seed(sdb.con());
        // One action is held by the user and one by his role, so both categories start partly
        // ticked, for different reasons.
        grant(sdb.con(), 10, QStringLiteral("Act_A"));
        grant(sdb.con(), 20, QStringLiteral("Act_D"));
        Fixture f;
        // Declared before the control, which keeps pointers to them in its ActionList, so they are
        // destroyed after it.
        QAction a(QStringLiteral("甲")), b(QStringLiteral("乙")), c(QStringLiteral("丙")), dd(QStringLiteral("丁"));
        const std::pair<QAction *, const char *> actions[]{{&a, "Act_A"}, {&b, "Act_B"}, {&c, "Act_C"}, {&dd, "Act_D"}};
        for (const auto &[action, name] : actions) {
            action->setObjectName(QString::fromLatin1(name));
            // Act_A and Act_C go into the first category, Act_B and Act_D into the second.
            action->setProperty("category", action == &a || action == &c ? QStringLiteral("A 甲类") : QStringLiteral("B 乙类"));
        }
        TQuvUserControl uc;
        uc.Connection = &sdb.con();
        uc.RightsMenu = f.root;
        uc.ActionList = {&a, &b, &c, &dd};
        ScriptedDialogService dialogs;
        QList<QStringList> seen;
        dialogs.onModal([&](QWidget *w) {
            TUserPermis *d = permis(w);
            if (!d)
                return 0;
            d->show();
            if (!QTest::qWaitForWindowExposed(d))
                return 0;
            // Opens the actions page by its tab, since the nodes of a page out of view cannot be
            // clicked.
            QTest::mouseClick(d->PageControl1->tabBar(), Qt::LeftButton, {},
                              d->PageControl1->tabBar()->tabRect(d->PageControl1->indexOf(d->PageAction)).center());
            // Uses the captions instead of the keys, so that the category groups can be told apart
            // next to their actions.
            auto states = [d] {
                QStringList out;
                for (QTreeWidgetItemIterator it(d->TreeAction); *it; ++it)
                    out << (*it)->text(0) + QLatin1Char('=') + QString::number(TUserPermis::nodeState(*it));
                return out;
            };
            auto click = [d](QTreeWidgetItem *node) {
                d->TreeAction->scrollToItem(node);
                QTest::mouseClick(d->TreeAction->viewport(), Qt::LeftButton, {}, d->TreeAction->visualItemRect(node).center());
            };
            // These pointers are used across several clicks, so they rely on the tree keeping its
            // nodes while states change.
            QTreeWidgetItem *first = d->TreeAction->topLevelItem(0), *second = d->TreeAction->topLevelItem(1);
            seen << states();
            click(first); // partly ticked: ticks the rest
            seen << states();
            click(first); // all ticked: clears them
            seen << states();
            // The first group was just cleared, so one ticked action out of two turns it to partly
            // ticked.
            click(d->findNode(QStringLiteral("Act_C")));
            seen << states();
            // Act_B is the one action this click can change. Act_D already counts as ticked, so
            // the group goes from partly to fully ticked.
            click(second); // the role's action stays the role's
            seen << states();
            QTest::mouseClick(d->BtGrava, Qt::LeftButton);
            return d->result();
        });
        uc.OpenUserRights(10);
        QCOMPARE(seen.size(), 5);
        const int P = TUserPermis::Partly;
        // Builds the five expected lines, with -1 standing for a partly ticked group. expect(-1,
        // 1, 0, -1, 0) means 甲 ticked, 丙 and 乙 clear and both groups partly ticked; 丁 is fixed at
        // 2 because it comes from the role.
        auto expect = [P](int g1, int a, int c, int g2, int b) {
            return QStringList{QStringLiteral("A 甲类=%1").arg(g1 < 0 ? P : g1), QStringLiteral("甲=%1").arg(a),
                               QStringLiteral("丙=%1").arg(c), QStringLiteral("B 乙类=%1").arg(g2 < 0 ? P : g2),
                               QStringLiteral("乙=%1").arg(b), QStringLiteral("丁=2")};
        };
        QCOMPARE(seen[0], expect(-1, 1, 0, -1, 0));
        QCOMPARE(seen[1], expect(1, 1, 1, -1, 0));
        QCOMPARE(seen[2], expect(0, 0, 0, -1, 0));
        QCOMPARE(seen[3], expect(-1, 0, 1, -1, 0));
        QCOMPARE(seen[4], expect(-1, 0, 1, 1, 1));
        // The menu rights are written again unchanged, except B2, which is the role's. Act_A was
        // cleared, Act_B and Act_C were ticked, Act_D is the role's, and the category groups leave
        // no rows.
        QCOMPARE(rows(sdb.con(), 10), (QStringList{"NewProject/A1", "NewProject/Act_B", "NewProject/Act_C", "NewProject/B1",
                                                   "NewProject/G1"}));
    }

    // A failing insert rolls the delete back: the subject keeps his rows.
    void failedSaveKeepsRows_data() { testsupport::addEngineRows(); }
    void failedSaveKeepsRows()
    {
        // Checks the failed save ends its own transaction: a database of its own.
        testsupport::ownScratchDbForNextRow();
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        seed(sdb.con());
        db::Connection &con = sdb.con();
        // Makes the database itself refuse the key A2 and accept any other, in the syntax of the
        // engine under test. The save then fails in the middle, after its transaction has begun.
        if (con.dialect() == db::Dialect::SQLite) {
            con.execute(QStringLiteral("create trigger refuse_a2 before insert on UserPowerTable when new.ObjName = 'A2' "
                                       "begin select raise(abort, 'refused'); end"));
        } else {
            // The trigger calls this function, so it has to exist first. Its body is a quoted
            // string, which is why the quotes inside it are doubled.
            con.execute(QStringLiteral("create function refuse_a2() returns trigger language plpgsql as "
                                       "'begin if new.ObjName = ''A2'' then raise exception ''refused''; end if; return new; end'"));
            con.execute(QStringLiteral("create trigger refuse_a2 before insert on UserPowerTable for each row "
                                       "execute function refuse_a2()"));
        }
        const QStringList before = rows(con, 10);
        SetCommonConnection(&con);
        LoginUserId = QStringLiteral("1");
        InstallSimpleOperationLog();
        // Runs on an early return from a failed check too. It is declared after the scratch
        // database and therefore runs before that is destroyed, so the global connection pointer
        // does not outlive it.
        const auto restoreLog = qScopeGuard([] {
            SetOperationLogWriter({});
            SetCommonConnection(nullptr);
        });
        const auto logged = [&con] {
            QStringList out;
            for (auto r = con.exec(QStringLiteral("select MSG from UCLog order by fintID")); r.next();)
                out << r.value(0).toString();
            return out;
        };
        Fixture f;
        TQuvUserControl uc;
        uc.Connection = &con;
        uc.RightsMenu = f.root;
        ScriptedDialogService dialogs;
        // Neither Rejected nor Accepted has the value -1, so the check below also shows that the
        // handler ran to its end.
        int result = -1;
        dialogs.onModal([&](QWidget *w) {
            TUserPermis *d = permis(w);
            if (!d)
                return 0;
            d->toggleNode(d->findNode(QStringLiteral("G1")));
            // Ticking A2 makes the save run into the trigger. Switching G1 off as well means that
            // a delete left standing would show up in the stored rows.
            d->toggleNode(d->findNode(QStringLiteral("A2")));
            d->BtGrava->click();
            result = d->result();
            return result;
        });
        uc.OpenUserRights(10);
        QCOMPARE(result, int(QDialog::Rejected)); // the dialog stays open
        const QStringList shown = dialogs.texts(Kind::Message);
        QCOMPARE(shown.size(), 1);
        // Compares the first ten characters with the error text built from an empty message, so
        // the test follows the general wording, and then looks for the database's own reason.
        QVERIFY2(shown.first().startsWith(ApplicationErrorText(QString()).left(10)) && shown.first().contains(QStringLiteral("refused")),
                 qPrintable(shown.first()));
        QCOMPARE(rows(con, 10), before);
        QVERIFY(!con.inTransaction());
        // Nothing went in, so nothing is in the operation log; the save that goes is.
        QCOMPARE(logged(), QStringList());
        // The second opening starts from the stored rows again, where A2 is not held, so this save
        // does not meet the trigger.
        dialogs.onModal([&](QWidget *w) {
            TUserPermis *d = permis(w);
            if (!d)
                return 0;
            d->toggleNode(d->findNode(QStringLiteral("G1")));
            d->BtGrava->click();
            return d->result();
        });
        uc.OpenUserRights(10);
        QVERIFY(rows(con, 10) != before);
        QCOMPARE(logged(), QStringList{QStringLiteral("修改用户权限：zhang")});
    }

    // A role's dialog: no role marks, "全选" on the page in view, groups of the action page never
    // stored.
    void roleDialogSelectAll()
    {
        // This test has no data function and thus no dialect column, so it asks for an SQLite
        // database itself.
        testsupport::ClassScratchRow sdbRow(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        seed(sdb.con());
        Fixture f;
        QAction b(QStringLiteral("乙&动作")), a(QStringLiteral("甲动作")), c(QStringLiteral("丙"));
        b.setObjectName(QStringLiteral("Act_B"));
        b.setProperty("category", QStringLiteral("B2 乙类"));
        a.setObjectName(QStringLiteral("Act_A"));
        a.setProperty("category", QStringLiteral("A1 甲类"));
        c.setObjectName(QStringLiteral("Act_C"));
        c.setProperty("category", QStringLiteral("A1 甲类"));
        TQuvUserControl uc;
        uc.Connection = &sdb.con();
        uc.RightsMenu = f.root;
        // The list begins with the second category on purpose: the groups must come out in
        // category order, A1 before B2, while 甲动作 and 丙 keep their order from the list.
        uc.ActionList = {&b, &a, &c};
        ScriptedDialogService dialogs;
        QStringList groups, marked;
        QString heading, name;
        dialogs.onModal([&](QWidget *w) {
            TUserPermis *d = permis(w);
            if (!d)
                return 0;
            heading = d->LbDescricao->text();
            name = d->lbUser->text();
            for (int i = 0; i < d->TreeAction->topLevelItemCount(); ++i) {
                QTreeWidgetItem *g = d->TreeAction->topLevelItem(i);
                QStringList children;
                for (int j = 0; j < g->childCount(); ++j)
                    children << g->child(j)->text(0);
                groups << g->text(0) + QLatin1Char(':') + children.join(QLatin1Char(','));
            }
            marked = nodeStates(d);
            d->setAllOnPage(true); // the menu page is in view
            d->PageControl1->setCurrentWidget(d->PageAction);
            // The button works on the page now in view, so the ticks set on the menu page a moment
            // ago must survive it.
            d->BtLibera->click();
            d->toggleNode(d->findNode(QStringLiteral("Act_C")));
            d->BtGrava->click();
            return d->result();
        });
        uc.OpenRoleRights(20);
        QCOMPARE(heading, QStringLiteral("角色权限: "));
        QCOMPARE(name, QStringLiteral("仓库组"));
        QCOMPARE(groups, (QStringList{"A1 甲类:甲动作,丙", "B2 乙类:乙动作"}));
        // The same right that reads 2 in the user's dialog is 1 here, since it is the role's own
        // and can be changed.
        QCOMPARE(marked, (QStringList{"G1=0", "A1=0", "A2=0", "G2=0", "B1=0", "B2=1"}));
        // All six menu keys are stored along with Act_A and Act_B. Act_C was ticked with the rest
        // and then cleared by its toggle.
        QCOMPARE(rows(sdb.con(), 20), (QStringList{"NewProject/A1", "NewProject/A2", "NewProject/Act_A", "NewProject/Act_B",
                                                   "NewProject/B1", "NewProject/B2", "NewProject/G1", "NewProject/G2"}));
    }

    void dialogOpensNothingWithoutSubject_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("empty list") << 0;
        QTest::newRow("unknown id") << 99;
    }
    // The control has no menu here either, but no error appears: the subject is looked up first,
    // and without one the call ends silently. The same id is tried as a user and as a role.
    void dialogOpensNothingWithoutSubject()
    {
        QFETCH(int, id);
        testsupport::ClassScratchRow sdbRow(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        TQuvUserControl uc;
        uc.Connection = &sdb.con();
        ScriptedDialogService dialogs;
        uc.OpenUserRights(id);
        uc.OpenRoleRights(id);
        QVERIFY(dialogs.shown().isEmpty());
    }

    // A missing menu is reported once, and the dialog still opens, with an empty tree.
    void noMenuShowsError()
    {
        testsupport::ClassScratchRow sdbRow(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        seed(sdb.con());
        TQuvUserControl uc;
        uc.Connection = &sdb.con();
        ScriptedDialogService dialogs;
        // With -1 as the start value, a dialog that never opened can be told from one that opened
        // without nodes, which gives 0.
        int nodes = -1;
        dialogs.onModal([&](QWidget *w) {
            if (TUserPermis *d = permis(w))
                nodes = d->TreeMenu->topLevelItemCount();
            return 0;
        });
        uc.OpenUserRights(11);
        QCOMPARE(dialogs.texts(Kind::Error), QStringList{TUserPermis::noMenuMessage()});
        QCOMPARE(nodes, 0);
    }
};

TAVREL_TEST(RightsTest);
#include "RightsTest.moc"
