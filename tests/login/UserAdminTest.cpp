/*
 * Drives user, role, password and login handling through the real windows and rules on scratch
 * databases and reads the tables back. A test inserts rows with the small helpers, builds a
 * Component on the connection and queues its answers in a ScriptedDialogService before it clicks,
 * because the click opens a modal dialog and returns after that dialog has closed. UserTable holds
 * users (RoleOrUser 'U') and roles ('P') under one id sequence; a user's BelongTo is the id of his
 * role, and UserPowerTable holds rights for either. Passwords are stored as hashes, so they are
 * checked with PasswordHash::verify and not by comparing text.
 */
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "login/LoginRules.h"
#include "login/LoginSession.h"
#include "login/PasswordHash.h"
#include "login/QuvUserControl.h"
#include "login/Syst_LoginUnt.h"
#include "login/UserAdmin.h"
#include "login/UserAdminForms.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SecondConnection.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include "platform/widgets/CaptionBar.h"
#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <atomic>
#include <QTreeWidget>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;

namespace {
// The component over a scratch database, with its four items in a small rights tree.
struct Component
{
    // Declared before uc, which keeps a pointer to it: members are destroyed in reverse order, so
    // the menu outlives the component.
    QMenu root;
    // Owned by the submenu that creates them, so the pointers hold as long as root does.
    QAction *xtgl, *jsgl, *xgmm, *czrz;
    TQuvUserControl uc;
    // The connection may be null for tests that do not reach the database through this component,
    // such as loginWindowCaptionBarAndStars.
    explicit Component(db::Connection *con)
    {
        root.setObjectName(QStringLiteral("MainMenu1"));
        QMenu *sys = root.addMenu(QStringLiteral("系统设置"));
        sys->menuAction()->setObjectName(QStringLiteral("S1"));
        // The object name is the key by which rights and navigation find an item: addRight(con, 2,
        // "M_xgmm") and the tree leaf's "M_czrz" refer to the names set here.
        auto add = [sys](const char *n) {
            QAction *a = sys->addAction(QString::fromLatin1(n));
            a->setObjectName(QString::fromLatin1(n));
            return a;
        };
        xtgl = add("M_xtgl");
        xgmm = add("M_xgmm");
        czrz = add("M_czrz");
        jsgl = add("M_jsgl");
        uc.MenuUserManage = xtgl;
        uc.MenuRoleManage = jsgl;
        uc.MenuChangePassWord = xgmm;
        uc.MenuLog = czrz;
        uc.RightsMenu = &root;
        uc.Connection = con;
    }
};

// Hashing is slow on purpose: each fixture password is hashed once per run.
QString hashOf(const QString &password)
{
    // Kept for the whole process, so users with the same password share one stored hash. An empty
    // password is hashed like the others, which means a user "without" a password still has a hash
    // in UserPass.
    static QHash<QString, QString> hashes;
    auto it = hashes.find(password);
    if (it == hashes.end())
        it = hashes.insert(password, PasswordHash::hash(password));
    return *it;
}

// Writes past UserAdmin, so the test chooses the id and has to keep it free. The display name is
// the login name with a prefix, so the two cannot be mixed up in a check. Without a role BelongTo
// stays null.
void addUser(db::Connection &con, int id, const QString &login, const QString &password, const QVariant &role = {})
{
    con.execute(QStringLiteral("insert into UserTable (IdUser, UserName, LoginName, UserPass, UserType, RoleOrUser, BelongTo) "
                               "values (:i, :n, :l, :p, 0, 'U', :r)"),
                {{QStringLiteral("i"), id}, {QStringLiteral("n"), QStringLiteral("名") + login}, {QStringLiteral("l"), login},
                 {QStringLiteral("p"), hashOf(password)}, {QStringLiteral("r"), role}});
}

// A role has neither login name nor password. The database accepts a null LoginName for a role but
// not for a user, as emptyLoginName shows.
void addRole(db::Connection &con, int id, const QString &name)
{
    con.execute(QStringLiteral("insert into UserTable (IdUser, UserName, RoleOrUser) values (:i, :n, 'P')"),
                {{QStringLiteral("i"), id}, {QStringLiteral("n"), name}});
}

// The id may be a user's or a role's and needs no row in UserTable: addChangeDeleteUser gives a
// right to id 9, which nobody has.
void addRight(db::Connection &con, int id, const QString &key)
{
    con.execute(QStringLiteral("insert into UserPowerTable (IdUser, Modulo, ObjName) values (:i, 'NewProject', :k)"),
                {{QStringLiteral("i"), id}, {QStringLiteral("k"), key}});
}

// Gives -1 when there is no row, which a count cannot return, so a lookup that finds nothing
// stands out from a count of 0.
int scalar(db::Connection &con, const QString &sql, const QVariantMap &p = {})
{
    auto q = con.exec(sql, p);
    return q.next() ? q.value(0).toInt() : -1;
}

// Returns an empty string for an unknown id.
QString storedPass(db::Connection &con, int id)
{
    auto q = con.exec(QStringLiteral("select UserPass from UserTable where IdUser = :i"), {{QStringLiteral("i"), id}});
    return q.next() ? q.value(0).toString() : QString();
}

// Fills the add/change user dialog and saves it.
std::function<int(QWidget *)> fillUser(const QString &name, const QString &login, const QString &role, bool privileged)
{
    // Captures by value, because the function runs later, when the dialog opens and the arguments
    // of fillUser are gone. A window of another class is left untouched and answered with 0, which
    // equals QDialog::Rejected.
    return [=](QWidget *w) {
        auto *f = qobject_cast<TIncUserForm *>(w);
        if (!f)
            return 0;
        f->EditNome->setText(name);
        f->EditLogin->setText(login);
        f->EditEmail->setText(QStringLiteral("0769-1234"));
        f->ckPrivilegiado->setChecked(privileged);
        // Index -1 means no role. findText also gives -1 for a name that is not in the box, so a
        // misspelt role would save a user without one.
        f->ComboPerfil->setCurrentIndex(role.isEmpty() ? -1 : f->ComboPerfil->findText(role));
        // For a new user this click also opens the password prompt, so the next queued answer is
        // used up before it returns. The result then tells whether the save closed the dialog.
        f->btGravar->click();
        return f->result();
    };
}

// Answers the password prompt with text, or cancels it (a null text).
std::function<int(QWidget *)> prompt(const QString &text, QString *shownPreset = nullptr, QString *caption = nullptr)
{
    // The two pointers are written when the dialog opens, so their targets have to live until the
    // click that opens it has returned.
    return [=](QWidget *w) {
        auto *f = qobject_cast<TDefineSenhaForm *>(w);
        if (!f)
            return 0;
        // Read before the text is replaced below, or the proposal would be lost.
        if (shownPreset)
            *shownPreset = f->EditSenha->text();
        if (caption)
            *caption = f->windowTitle();
        // Tests for null and not for empty: an empty text that is not null is an accepted empty
        // password, while a null one cancels.
        if (text.isNull())
            return int(QDialog::Rejected);
        f->EditSenha->setText(text);
        return int(QDialog::Accepted);
    };
}
} // namespace

// Checks the same rules at up to three levels, the window, UserAdmin and the database, because
// each has to refuse bad input without relying on the one above it. Slots ending in _data supply
// the rows for the slot of the same name.
class UserAdminTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetLoginContext(); }

    // The lengths follow from six bits to a character, rounded up: 1 byte is 8 bits and gives 2
    // characters, 3 bytes are 24 bits and give 4, 10 bytes are 80 bits and give 14, 15 bytes are
    // 120 bits and give exactly 20.
    void encodePassword_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("one byte") << "a" << 2;
        QTest::newRow("abc") << "abc" << 4;
        QTest::newRow("ten") << "0123456789" << 14;
        QTest::newRow("fifteen") << "0123456789abcde" << 20;
    }
    void encodePassword()
    {
        QFETCH(QString, text);
        QFETCH(int, length);
        const QString e = EncodePassword(text);
        QCOMPARE(e.size(), length);
        // The encoding is repeatable, the same text giving the same result, whereas a password
        // hash carries a salt.
        QCOMPARE(EncodePassword(text), e);
        if (!text.isEmpty())
            QVERIFY(EncodePassword(text + QLatin1Char('x')) != e);
        // The proposal encodes five characters: 40 bits at six to a character make 7. It depends
        // on the time passed in, so a set time gives a known result.
        QCOMPARE(ProposePassword(QDateTime(QDate(2026, 3, 4), QTime(1, 2, 3, 45))).size(), 7);
        QCOMPARE(ProposePassword(QDateTime(QDate(2026, 3, 4), QTime(1, 2, 3, 45))), EncodePassword(QStringLiteral("04503")));
    }

    // The rows are the database engines, so the body runs once for each of them.
    void addChangeDeleteUser_data() { testsupport::addEngineRows(); }
    void addChangeDeleteUser()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        // The role takes id 1, so the first user added through the dialog gets id 2.
        addRole(con, 1, QStringLiteral("业务员"));
        // A bystander: the right of id 9 has to survive when user 2 and his rights are deleted.
        addRight(con, 9, QStringLiteral("N1"));
        Component c(&con);
        ScriptedDialogService dialogs;
        auto *list = new TFormCadUser(c.uc);
        QCOMPARE(list->windowTitle(), QStringLiteral(" 帐户管理"));
        QCOMPARE(list->BtAcess->text(), QStringLiteral("权限(&R)"));

        // An empty list: change, delete and password do nothing.
        list->BtAlt->click();
        list->BtExclui->click();
        list->BtPass->click();
        QVERIFY(dialogs.shown().isEmpty());

        // Add: the role, the privileged flag and a password with blanks, stored as its hash.
        dialogs.onModal(fillUser(QStringLiteral("O'Brien 王"), QStringLiteral("  wang  "), QStringLiteral("业务员"), true));
        QString preset, caption;
        // Queued second because the save inside the first dialog opens it; answers are used in the
        // order in which the windows appear.
        dialogs.onModal(prompt(QStringLiteral(" pw 1 "), &preset, &caption));
        list->btAdic->click();
        // Seven characters is the length ProposePassword gives, so the prompt opened with a
        // proposal already filled in.
        QCOMPARE(preset.size(), 7);
        // The name was entered with blanks around it and shows here without them, so it is trimmed
        // before the password is asked for.
        QCOMPARE(caption, QStringLiteral("设置用户\"wang\"的密码"));
        const UserRecord u = UserAdmin(c.uc).user(2); // ids follow the role's
        QCOMPARE(u.userName, QStringLiteral("O'Brien 王"));
        QCOMPARE(u.loginName, QStringLiteral("wang"));
        QCOMPARE(u.role, 1);
        QVERIFY(u.privileged);
        // The blanks belong to the password: had it been trimmed to "pw 1", this would not verify.
        QVERIFY(PasswordHash::verify(storedPass(con, 2), QStringLiteral(" pw 1 ")));
        QCOMPARE(list->DBGrid1->rowCount(), 1);
        QCOMPARE(list->selectedId(), 2);
        // The list says what the user type means, not the number it stores.
        QCOMPARE(list->DBGrid1->horizontalHeaderItem(3)->text(), QStringLiteral("类型"));
        QCOMPARE(list->DBGrid1->item(0, 3)->text(), QStringLiteral("特权用户"));
        // A successful check also fills CurrentUser, which the next line relies on to see the
        // role's id.
        QVERIFY(c.uc.CheckLogin(QStringLiteral("wang"), QStringLiteral(" pw 1 ")));
        QCOMPARE(c.uc.CurrentUser.BelongTo, 1);

        // Change: a quote in the name is stored as typed; the role cleared.
        dialogs.onModal([](QWidget *w) {
            auto *f = qobject_cast<TIncUserForm *>(w);
            if (!f || f->EditLogin->text() != QLatin1String("wang") || f->ComboPerfil->currentText() != QStringLiteral("业务员"))
                return 0;
            f->EditNome->setText(QStringLiteral("李'四"));
            f->btlimpa->click();
            f->ckPrivilegiado->setChecked(false);
            f->btGravar->click();
            return f->result();
        });
        list->BtAlt->click();
        QCOMPARE(UserAdmin(c.uc).user(2).userName, QStringLiteral("李'四"));
        // A cleared role reads back as 0.
        QCOMPARE(UserAdmin(c.uc).user(2).role, 0);
        QVERIFY(!UserAdmin(c.uc).user(2).privileged);
        QCOMPARE(list->DBGrid1->item(0, 3)->text(), QStringLiteral("普通用户"));

        // Set the password from the list: hashed, as typed.
        dialogs.onModal(prompt(QStringLiteral("新 pw")));
        list->BtPass->click();
        QVERIFY(PasswordHash::verify(storedPass(con, 2), QStringLiteral("新 pw")));

        // Delete: No keeps the user; Yes removes him and his rights.
        addRight(con, 2, QStringLiteral("N2"));
        dialogs.answerYesNo(false);
        list->BtExclui->click();
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from UserTable where IdUser = 2")), 1);
        dialogs.answerYesNo(true);
        list->BtExclui->click();
        // The question appears twice, once for No and once for Yes, because texts() keeps what was
        // shown for as long as the service lives.
        QCOMPARE(dialogs.texts(Kind::YesNo), (QStringList{"确定要删除帐户\"李'四\"吗？", "确定要删除帐户\"李'四\"吗？"}));
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from UserTable where IdUser = 2")), 0);
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from UserPowerTable where IdUser = 2")), 0);
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from UserPowerTable where IdUser = 9")), 1);
        QCOMPARE(list->DBGrid1->rowCount(), 0);
        // With no answer left over, each dialog the test expected really did open.
        QCOMPARE(dialogs.pending(), 0);
        // Deleted while the component and its connection still exist, as the list works on both.
        delete list;
    }

    // A login name tells users apart: a user cannot be saved with another user's login name,
    // through the dialog (the message, the dialog stays open) or otherwise.
    void loginNameIsUnique_data() { testsupport::addEngineRows(); }
    void loginNameIsUnique()
    {
        // Has to stand before the macro that makes the database. In PostgreSQL a refused statement
        // aborts the open transaction, and later statements in it fail until it is rolled back.
        testsupport::ownScratchDbForNextRow(); // reads on after a statement the database refused
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        addUser(con, 5, QStringLiteral("li"), QStringLiteral("pw"));
        addUser(con, 6, QStringLiteral("zhao"), QStringLiteral("pw"));
        Component c(&con);
        ScriptedDialogService dialogs;
        auto *list = new TFormCadUser(c.uc);
        // A new user with li's login name (blanks around it do not make it another).
        bool stayedOpen = false;
        // No password prompt is queued, because the name is refused before the save gets that far.
        // The function ends with Rejected to close a dialog that the refused save has left open.
        dialogs.onModal([&](QWidget *w) {
            auto *f = qobject_cast<TIncUserForm *>(w);
            if (!f)
                return 0;
            f->EditNome->setText(QStringLiteral("名li"));
            f->EditLogin->setText(QStringLiteral(" li "));
            f->btGravar->click();
            stayedOpen = f->result() != QDialog::Accepted; // the save did not close it
            return int(QDialog::Rejected);
        });
        list->btAdic->click();
        QVERIFY(stayedOpen);
        QCOMPARE(dialogs.texts(Kind::Warning), QStringList{QStringLiteral("登录名\"li\"已被其他用户使用,请换一个登录名")});
        // Counts with trim, so a second row stored as " li " would be found as well.
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from UserTable where trim(LoginName) = 'li'")), 1);
        // Changing zhao to li is refused the same way; keeping one's own login name is fine.
        UserRecord z = UserAdmin(c.uc).user(6);
        z.loginName = QStringLiteral("li");
        QVERIFY_THROWS_EXCEPTION(db::DbError, UserAdmin(c.uc).changeUser(z));
        // His own row already holds this name, so the check for duplicates has to leave out the
        // user being changed.
        z.loginName = QStringLiteral("zhao");
        z.userName = QStringLiteral("名li"); // a display name may repeat
        UserAdmin(c.uc).changeUser(z);
        QCOMPARE(UserAdmin(c.uc).user(6).userName, QStringLiteral("名li"));
        UserRecord n;
        n.userName = QStringLiteral("新人");
        n.loginName = QStringLiteral("zhao");
        QVERIFY_THROWS_EXCEPTION(db::DbError, UserAdmin(c.uc).addUser(n, QStringLiteral("pw")));
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from UserTable where LoginName = 'zhao'")), 1);
        // The database itself refuses a second user of a login name, whoever writes the row.
        for (const QString &login : {QStringLiteral("li"), QStringLiteral(" li")}) {
            try {
                // A plain insert goes round the rules in UserAdmin, which leaves the database
                // alone to refuse it. The second name, with a blank in front, shows that the
                // database compares names without the blanks around them.
                con.execute(QStringLiteral("insert into UserTable (IdUser, UserName, LoginName, RoleOrUser) values (7, 'x', :l, 'U')"),
                            {{QStringLiteral("l"), login}});
                // Reached when the insert went through; it fails the test and returns.
                QFAIL("a second user of login name li was stored");
            } catch (const db::DbError &e) {
                // 23505 is PostgreSQL's code for a unique violation and 2067 is SQLite's. Checking
                // the code keeps a refusal for another reason, such as a mistyped column, from
                // passing as the expected one.
                QVERIFY2(e.nativeCode() == QLatin1String("23505") || e.nativeCode() == QLatin1String("2067"),
                         qPrintable(e.nativeCode() + u' ' + e.message()));
            }
        }
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from UserTable where trim(LoginName) = 'li'")), 1);
        delete list;
    }

    // Login names are told apart as a person reads them: a name that differs from Admin only in
    // letter case, a tab or a no-break space around it, or full-width letters is Admin's, for the
    // window (typed, refused with its message, nothing saved) and for the database alike.
    void loginNamesReadAlike_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("typed"); // a tab moves the focus on: that one goes to the database only
        // Builds the rows by hand instead of using addEngineRows, because each engine is combined
        // with each spelling.
        for (int d : {int(db::Dialect::SQLite), int(db::Dialect::PostgreSQL)}) {
            const char *e = d == int(db::Dialect::SQLite) ? "sqlite" : "postgres";
            QTest::addRow("%s/lower case", e) << d << QStringLiteral("admin") << true;
            QTest::addRow("%s/tab", e) << d << QStringLiteral("Admin\t") << false;
            QTest::addRow("%s/no-break space", e) << d << QStringLiteral("Admin\u00a0") << true;
            QTest::addRow("%s/full width", e) << d << QStringLiteral("\uff21dmin") << true;
            QTest::addRow("%s/upper case, ideographic space", e) << d << QStringLiteral("\u3000ADMIN") << true;
        }
    }
    void loginNamesReadAlike()
    {
        QFETCH(int, dialect);
        QFETCH(QString, login);
        QFETCH(bool, typed);
        testsupport::ownScratchDbForNextRow(); // reads on after a statement the database refused
        // Takes the engine from this test's own column, since its rows do not come from
        // addEngineRows.
        TAVREL_CLASS_SCRATCH_ROW(sdb, db::Dialect(dialect), ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        addUser(con, 5, QStringLiteral("Admin"), QStringLiteral("pw"));
        Component c(&con);
        if (typed) {
            ScriptedDialogService dialogs;
            auto *list = new TFormCadUser(c.uc);
            bool stayedOpen = false;
            dialogs.onModal([&](QWidget *w) {
                auto *f = qobject_cast<TIncUserForm *>(w);
                // Key presses need an active window. If it cannot be activated, stayedOpen keeps
                // its false and the test fails instead of passing without having typed anything.
                if (!f || !testsupport::activate(f))
                    return 0;
                f->EditNome->setFocus();
                // Typed key by key and not set with setText, so the name takes the way a person's
                // input takes through the edit field.
                testsupport::typeKeys(QStringLiteral("新人"));
                f->EditLogin->setFocus();
                testsupport::typeKeys(login);
                QTest::mouseClick(f->btGravar, Qt::LeftButton);
                stayedOpen = f->result() != QDialog::Accepted;
                return int(QDialog::Rejected);
            });
            list->btAdic->click();
            QVERIFY(stayedOpen);
            QCOMPARE(dialogs.texts(Kind::Warning).size(), 1);
            // Compares the end of the message alone, because it begins with the name, which
            // differs from row to row.
            QVERIFY2(dialogs.texts(Kind::Warning).first().endsWith(QStringLiteral("已被其他用户使用,请换一个登录名")),
                     qPrintable(dialogs.texts(Kind::Warning).first()));
            delete list;
        }
        UserRecord n;
        n.userName = QStringLiteral("新人");
        n.loginName = login;
        // Runs for the tab row too, which skipped the window, so each spelling meets the rules and
        // then the database.
        QVERIFY_THROWS_EXCEPTION(db::DbError, UserAdmin(c.uc).addUser(n, QStringLiteral("pw")));
        try {
            con.execute(QStringLiteral("insert into UserTable (IdUser, UserName, LoginName, RoleOrUser) values (9, 'x', :l, 'U')"),
                        {{QStringLiteral("l"), login}});
            QFAIL("the database stored a login name that reads as Admin");
        } catch (const db::DbError &e) {
            QVERIFY2(e.nativeCode() == QLatin1String("23505") || e.nativeCode() == QLatin1String("2067"),
                     qPrintable(e.nativeCode() + u' ' + e.message()));
        }
        // The one row left is Admin's: neither the window, nor the rules, nor the plain insert
        // stored anything.
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from UserTable")), 1);
        // Another name is still another user.
        addUser(con, 6, QStringLiteral("Admin2"), QStringLiteral("pw"));
    }

    // A login name may not be empty: the window refuses it and saves nothing, the rules and the
    // database refuse it whoever calls, and the login tries no user without a name.
    void emptyLoginName_data() { testsupport::addEngineRows(); }
    void emptyLoginName()
    {
        testsupport::ownScratchDbForNextRow(); // reads on after a statement the database refused
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        // The database itself keeps a user from having no name, whoever writes the row.
        for (const QVariant &blank : {QVariant(), QVariant(QString()), QVariant(QStringLiteral(" ")),
                                      QVariant(QStringLiteral("\t\u00a0\u3000"))}) {
            try {
                // The four values are null, empty, one blank, and a row of tab, no-break space and
                // ideographic space. Each insert carries the password pw5, so the logins at the
                // end would have a match if such a row had been stored after all.
                con.execute(QStringLiteral("insert into UserTable (IdUser, UserName, LoginName, UserPass, RoleOrUser) "
                                           "values (5, 'x', :l, :p, 'U')"),
                            {{QStringLiteral("l"), blank}, {QStringLiteral("p"), hashOf(QStringLiteral("pw5"))}});
                QFAIL(qPrintable(QStringLiteral("a user without a login name was stored: '%1'").arg(blank.toString())));
            } catch (const db::DbError &) {
            }
        }
        addUser(con, 7, QStringLiteral("li"), QStringLiteral("pw7"));
        try {
            // An existing name must not be emptied either, so the rule has to hold for updates as
            // well as inserts.
            con.execute(QStringLiteral("update UserTable set LoginName = '  ' where IdUser = 7"));
            QFAIL("a user's login name was emptied");
        } catch (const db::DbError &) {
        }
        Component c(&con);
        ScriptedDialogService dialogs;
        auto *list = new TFormCadUser(c.uc);
        bool stayedOpen = false;
        // Two blanks are typed, which counts as empty. The warning comes before any password
        // prompt, so none is queued.
        dialogs.onModal([&](QWidget *w) {
            auto *f = qobject_cast<TIncUserForm *>(w);
            if (!f)
                return 0;
            if (!testsupport::activate(f))
                return 0;
            f->EditNome->setFocus();
            testsupport::typeKeys(QStringLiteral("新人"));
            f->EditLogin->setFocus();
            testsupport::typeKeys(QStringLiteral("  "));
            QTest::mouseClick(f->btGravar, Qt::LeftButton);
            stayedOpen = f->result() != QDialog::Accepted;
            return int(QDialog::Rejected);
        });
        list->btAdic->click();
        QVERIFY(stayedOpen);
        QCOMPARE(dialogs.texts(Kind::Warning), QStringList{QStringLiteral("登录名不能为空")});
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from UserTable")), 1);
        UserRecord n;
        n.userName = QStringLiteral("新人");
        // The record's login name was never set, and the rule refuses it without a window being
        // involved.
        QVERIFY_THROWS_EXCEPTION(db::DbError, UserAdmin(c.uc).addUser(n, QStringLiteral("pw")));
        UserRecord li = UserAdmin(c.uc).user(7);
        li.loginName = QStringLiteral(" ");
        QVERIFY_THROWS_EXCEPTION(db::DbError, UserAdmin(c.uc).changeUser(li));
        // The refused change left the old name in place.
        QCOMPARE(UserAdmin(c.uc).user(7).loginName, QStringLiteral("li"));
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from UserTable")), 1);

        // Set for the logins below. The global pointer must not outlive the scratch database; the
        // guard runs before sdb is destroyed, also when a check returns early.
        SetCommonConnection(&con);
        const auto reset = qScopeGuard([] { SetCommonConnection(nullptr); });
        for (const QString &typed : {QString(), QStringLiteral("  ")})
            for (const QString &password : {QStringLiteral("pw5"), QStringLiteral("pw6")}) {
                // An empty name ends like a wrong password does in typedPasswordIsNotTrimmed, with
                // WrongUser, and CurrentUser keeps id 0, which means nobody is logged in.
                QCOMPARE(PerformLogin(c.uc, typed, password, QDate::currentDate(), {}), LoginOutcome::WrongUser);
                QCOMPARE(c.uc.CurrentUser.IdUser, 0);
            }
        delete list;
    }

    // Two administrators adding one login name at once: the one whose row comes second waits for
    // the first and is refused with the window's message, not the index's text.
    void loginNameTakenMeanwhile()
    {
        testsupport::ownScratchDbForNextRow();
        // Runs on PostgreSQL alone: there an insert of a unique key that another open transaction
        // has already inserted waits until that transaction ends.
        TAVREL_CLASS_SCRATCH_ROW(sdb, db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Component c(&con);
        // Set on the other connection's thread and polled on this one, hence atomic. Declared
        // before the connection, so it is still there while that thread runs.
        std::atomic<bool> inserted{false};
        testsupport::SecondConnection other(sdb.settings(), [&](db::Connection &o) {
            o.begin();
            // Inserted but not yet committed, so other sessions cannot see the row: the window's
            // look for a duplicate finds nothing, and just the unique index knows of it.
            o.execute(QStringLiteral("insert into UserTable (IdUser, UserName, LoginName, RoleOrUser) values (40, '吴', 'wu', 'U')"));
            inserted = true;
            // Holds the transaction open long enough for the window to reach its own insert and
            // wait there. A dialog that took longer would find the committed row in its first
            // check, and the wait would go untested.
            QThread::msleep(1500);
            o.commit();
        });
        // The window must not start before the other row is in, or it would be the first and win.
        QTRY_VERIFY(inserted.load());
        ScriptedDialogService dialogs;
        auto *list = new TFormCadUser(c.uc);
        bool stayedOpen = false;
        dialogs.onModal([&](QWidget *w) {
            auto *f = qobject_cast<TIncUserForm *>(w);
            if (!f)
                return 0;
            if (!testsupport::activate(f))
                return 0;
            f->EditNome->setFocus();
            testsupport::typeKeys(QStringLiteral("吴二"));
            f->EditLogin->setFocus();
            testsupport::typeKeys(QStringLiteral("wu"));
            QTest::mouseClick(f->btGravar, Qt::LeftButton);
            stayedOpen = f->result() != QDialog::Accepted;
            return int(QDialog::Rejected);
        });
        // Needed here although loginNameIsUnique queues no prompt: the first check does not see
        // the uncommitted row, so the save goes on to ask for the password before its insert is
        // refused.
        dialogs.onModal([](QWidget *w) {
            auto *f = qobject_cast<TDefineSenhaForm *>(w);
            if (!f)
                return 0;
            f->EditSenha->setText(QStringLiteral("abcd"));
            return int(QDialog::Accepted);
        });
        list->btAdic->click();
        // Waits for the other thread and wants an empty error text, so the first insert and its
        // commit went through.
        QCOMPARE(other.join(), QString());
        QVERIFY(stayedOpen);
        QCOMPARE(dialogs.texts(Kind::Warning), QStringList{QStringLiteral("登录名\"wu\"已被其他用户使用,请换一个登录名")});
        // The one row is the other connection's; the window stored none.
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from UserTable where LoginName = 'wu'")), 1);
        delete list;
    }

    // What an administrator traces in the operation log: the users added, changed and deleted,
    // the roles, a password set (never the password), the wrong logins (the account tried when it
    // exists, never a text that may be a password).
    void operationLog()
    {
        testsupport::ClassScratchRow sdbRow(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        db::Connection &con = sdbRow.db().con();
        QStringList logged;
        // The writer fills a local list, so it has to be taken out again before that list is gone.
        // The guard is declared later than the list and therefore runs first.
        SetOperationLogWriter([&logged](const QString &t) { logged << t; });
        const auto reset = qScopeGuard([] { SetOperationLogWriter({}); });
        Component c(&con);
        UserAdmin admin(c.uc);
        UserRecord u;
        u.userName = QStringLiteral("王五");
        u.loginName = QStringLiteral("wang");
        // The passwords in this test, and the login name typed by mistake, all contain "Secret",
        // so one search at the end covers them.
        const int id = admin.addUser(u, QStringLiteral("Secret-1"));
        // addUser returns the new id; the record needs it so that changeUser works on this user.
        u.id = id;
        u.userName = QStringLiteral("王五一");
        admin.changeUser(u);
        c.uc.storePassword(id, QStringLiteral("Secret-2"));
        QVERIFY(!c.uc.CheckLogin(QStringLiteral("wang"), QStringLiteral("Secret-3")));
        // No user has this name, so the log gets a fixed text in place of what was typed: someone
        // may have entered his password in the name box.
        QVERIFY(!c.uc.CheckLogin(QStringLiteral("Secret-4"), QStringLiteral("x")));
        const int role = admin.addRole(QStringLiteral("业务员"));
        admin.deleteRole(role);
        admin.deleteUser(id);
        // The order is that of the calls above. Each entry names the login name or the role, not
        // the display name, which changed on the way.
        QCOMPARE(logged, (QStringList{QStringLiteral("新增用户：wang"), QStringLiteral("修改用户：wang"), QStringLiteral("修改密码：wang"),
                                      QStringLiteral("登录失败：wang"), QStringLiteral("登录失败：未知登录名"),
                                      QStringLiteral("新增角色：业务员"), QStringLiteral("删除角色：业务员"),
                                      QStringLiteral("删除用户：wang")}));
        QVERIFY(!logged.join(u' ').contains(QLatin1String("Secret")));
    }

    void newUserPassword_data()
    {
        QTest::addColumn<QString>("typed"); // null: the prompt is cancelled
        QTest::addColumn<bool>("forcePass");
        QTest::addColumn<int>("minLength");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("warning");
        // "<preset>" is a marker and not a password: the prompt's proposal is accepted untouched.
        QTest::newRow("proposal kept") << QStringLiteral("<preset>") << false << 0 << true << QString();
        // Cancelling the prompt still saves the user when no password is demanded. He gets an
        // empty password, and the warning says so.
        QTest::newRow("cancelled") << QString() << false << 0 << true << QStringLiteral("zhou登录时密码是空！");
        QTest::newRow("cancelled, forced") << QString() << true << 0 << false << QStringLiteral("请输入密码！");
        // Empty but not null, so the prompt is accepted with nothing in it; a demanded password
        // refuses that just as it refuses cancelling.
        QTest::newRow("empty, forced") << QStringLiteral("") << true << 0 << false << QStringLiteral("请输入密码！");
        // Three characters against a minimum of 4 are refused, four in the next row are enough. A
        // minimum of 0, as in the rows above, sets no limit.
        QTest::newRow("too short") << QStringLiteral("abc") << false << 4 << false << QStringLiteral("密码最低长度是4");
        QTest::newRow("long enough") << QStringLiteral("abcd") << false << 4 << true << QString();
    }
    void newUserPassword()
    {
        QFETCH(QString, typed);
        QFETCH(bool, forcePass);
        QFETCH(int, minLength);
        QFETCH(bool, saved);
        QFETCH(QString, warning);
        testsupport::ClassScratchRow sdbRow(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        Component c(&sdb.con());
        c.uc.ForcePass = forcePass;
        c.uc.PasswordLength = minLength;
        ScriptedDialogService dialogs;
        TFormCadUser *list = new TFormCadUser(c.uc);
        QString preset;
        // The -1 is neither Accepted nor Rejected, so it shows when the dialog did not run.
        int result = -1;
        dialogs.onModal([&](QWidget *w) {
            auto *f = qobject_cast<TIncUserForm *>(w);
            f->EditNome->setText(QStringLiteral("周"));
            f->EditLogin->setText(QStringLiteral("zhou"));
            f->btGravar->click();
            // Read inside the function, while the dialog still exists, and after the click, which
            // has by then dealt with the password prompt.
            result = f->result();
            return result;
        });
        dialogs.onModal([&](QWidget *w) {
            auto *f = static_cast<TDefineSenhaForm *>(w);
            preset = f->EditSenha->text();
            if (typed.isNull())
                return int(QDialog::Rejected);
            if (typed != QLatin1String("<preset>"))
                f->EditSenha->setText(typed);
            return int(QDialog::Accepted);
        });
        list->btAdic->click();
        QCOMPARE(dialogs.texts(Kind::Warning), warning.isEmpty() ? QStringList{} : QStringList{warning});
        QCOMPARE(result == QDialog::Accepted, saved);
        QCOMPARE(scalar(sdb.con(), QStringLiteral("select count(*) from UserTable")), saved ? 1 : 0);
        if (saved) {
            // Works out the password that should now be stored: the proposal as it was shown, an
            // empty one after cancelling, or the typed text.
            const QString expected = typed == QLatin1String("<preset>") ? preset : typed.isNull() ? QString() : typed;
            QVERIFY(c.uc.CheckLogin(QStringLiteral("zhou"), expected));
            QCOMPARE(c.uc.CurrentUser.IdUser, 1); // the first id of an empty table
        }
        delete list;
    }

    void roles_data() { testsupport::addEngineRows(); }
    void roles()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        // The user takes id 1, so the two roles added below get 2 and 3.
        addUser(con, 1, QStringLiteral("a"), QStringLiteral("x"));
        Component c(&con);
        ScriptedDialogService dialogs;
        auto *list = new TCadPerfilForm(c.uc);
        QCOMPARE(list->BtAcess->text(), QStringLiteral("角色权限(&R)"));
        // Queues the answer and then clicks; the other way round the click would open a dialog
        // with no answer ready. The caption is checked so that a dialog opened for renaming would
        // not be filled in.
        auto addRoleNamed = [&](const QString &name) {
            dialogs.onModal([name](QWidget *w) {
                auto *f = qobject_cast<TIncPerfilForm *>(w);
                if (!f || f->LbDescricao->text() != QStringLiteral("添加角色"))
                    return 0;
                f->EditDescricao->setText(name);
                f->btGravar->click();
                return f->result();
            });
            list->btAdic->click();
        };
        // The quote has to be stored as typed and must not end a string in the SQL.
        addRoleNamed(QStringLiteral("仓'管"));
        addRoleNamed(QStringLiteral("会计"));
        // Users and roles share one id sequence.
        QCOMPARE(scalar(con, QStringLiteral("select IdUser from UserTable where UserName = '会计'")), 3);
        // The role just added is the selected one, which the rename below depends on.
        QCOMPARE(list->selectedId(), 3);
        QCOMPARE(list->DBGrid1->rowCount(), 2);

        // Rename the selected role.
        dialogs.onModal([](QWidget *w) {
            // The dialog has to open with the selected role's name. If it shows another, nothing
            // is saved and the check after the click fails.
            auto *f = qobject_cast<TIncPerfilForm *>(w);
            if (!f || f->EditDescricao->text() != QStringLiteral("会计"))
                return 0;
            f->EditDescricao->setText(QStringLiteral("财务"));
            f->btGravar->click();
            return f->result();
        });
        list->BtAlt->click();
        QCOMPARE(UserAdmin(c.uc).user(3).userName, QStringLiteral("财务"));

        // A role two users have: asked once; then both have no role and its rights are gone.
        addUser(con, 4, QStringLiteral("b"), QStringLiteral("x"), 3);
        addUser(con, 5, QStringLiteral("c"), QStringLiteral("x"), 3);
        addRight(con, 3, QStringLiteral("N1"));
        // The users and the right were added without the list's knowledge, so it reads again; the
        // argument selects role 3 for the delete.
        list->reload(3);
        dialogs.answerYesNo(false);
        list->BtExclui->click();
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from UserTable where IdUser = 3")), 1);
        dialogs.answerYesNo(true);
        list->BtExclui->click();
        QCOMPARE(dialogs.texts(Kind::YesNo).last(), QStringLiteral("帐户具有角色\"财务\"，您确定要删除吗？"));
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from UserTable where IdUser = 3")), 0);
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from UserPowerTable where IdUser = 3")), 0);
        // Both users are still there with BelongTo null: deleting a role takes it away from its
        // users and does not delete them.
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from UserTable where BelongTo is null and IdUser in (4, 5)")), 2);

        // A role nobody has goes without a question.
        list->reload(2);
        // texts() holds all questions since the service was made, so the earlier count is noted
        // and must not grow.
        const int questions = int(dialogs.texts(Kind::YesNo).size());
        list->BtExclui->click();
        QCOMPARE(int(dialogs.texts(Kind::YesNo).size()), questions);
        QCOMPARE(list->DBGrid1->rowCount(), 0);
        QCOMPARE(dialogs.pending(), 0);
        delete list;
    }

    void changePassword_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<bool>("forcePass");
        QTest::addColumn<int>("minLength");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("saved");
        QTest::newRow("ok") << "old" << "old" << "new1" << "new1" << false << 0 << "成功修改了密码！" << true;
        // Differs from the stored password in one capital letter, so the comparison has to respect
        // case.
        QTest::newRow("wrong current") << "old" << "Old" << "new1" << "new1" << false << 0 << "输入的当前密码错误！" << false;
        QTest::newRow("confirm differs") << "old" << "old" << "new1" << "new2" << false << 0 << "新密码和确认密码必须一样" << false;
        // Both new entries agree with each other, so the refusal comes from the comparison with
        // the current password.
        QTest::newRow("same as current") << "old" << "old" << "old" << "old" << false << 0 << "新密码和当前密码必须不同！" << false;
        // Without a demanded password an empty one is saved, and the message says that the login
        // now has none.
        QTest::newRow("empty allowed") << "old" << "old" << "" << "" << false << 0 << "li登录时密码是空！" << true;
        QTest::newRow("empty forced") << "old" << "old" << "" << "" << true << 0 << "请输入密码！" << false;
        QTest::newRow("too short") << "old" << "old" << "abc" << "abc" << false << 4 << "密码最低长度是4" << false;
        QTest::newRow("long enough") << "old" << "old" << "abcd" << "abcd" << false << 4 << "成功修改了密码！" << true;
        // A blank on either side counts, in the current password as well as in the new one.
        QTest::newRow("blanks kept") << " o " << " o " << " n " << " n " << false << 0 << "成功修改了密码！" << true;
        // With an empty stored password the box for the current one is disabled, and what stands
        // in it does not matter.
        QTest::newRow("current empty") << "" << "anything" << "new1" << "new1" << false << 0 << "成功修改了密码！" << true;
        // The rule that the new password must differ holds for an empty one too, and it decides
        // this row even though empty passwords are allowed.
        QTest::newRow("empty to empty") << "" << "" << "" << "" << false << 0 << "新密码和当前密码必须不同！" << false;
    }
    void changePassword()
    {
        QFETCH(QString, stored);
        QFETCH(QString, current);
        QFETCH(QString, newPassword);
        QFETCH(QString, confirm);
        QFETCH(bool, forcePass);
        QFETCH(int, minLength);
        QFETCH(QString, message);
        QFETCH(bool, saved);
        testsupport::ClassScratchRow sdbRow(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        addUser(sdb.con(), 7, QStringLiteral("li"), stored);
        Component c(&sdb.con());
        c.uc.ForcePass = forcePass;
        c.uc.PasswordLength = minLength;
        // The form changes the password of the user who is logged in, so a successful login has to
        // come first.
        QVERIFY(c.uc.CheckLogin(QStringLiteral("li"), stored));
        ScriptedDialogService dialogs;
        auto *form = new TTrocaSenhaForm(c.uc);
        QCOMPARE(form->EditAtu->isEnabled(), !stored.isEmpty());
        QCOMPARE(form->EditNova->maxLength(), 10);
        // Setting the text from code works on a disabled box as well, which the row with an empty
        // current password needs.
        form->EditAtu->setText(current);
        form->EditNova->setText(newPassword);
        form->EditConfirma->setText(confirm);
        form->btGrava->click();
        // Success is told in a plain message and closes the form, a refusal in a warning. Either
        // way the stored hash is read back: it fits the new password after a save and still fits
        // the old one after a refusal.
        if (saved) {
            QCOMPARE(dialogs.texts(Kind::Plain), QStringList{message});
            QCOMPARE(form->result(), int(QDialog::Accepted));
            QVERIFY(PasswordHash::verify(storedPass(sdb.con(), 7), newPassword));
        } else {
            QCOMPARE(dialogs.texts(Kind::Warning), QStringList{message});
            QVERIFY(PasswordHash::verify(storedPass(sdb.con(), 7), stored));
        }
        delete form;
    }

    // A password typed into the new user's prompt can be typed again as the current password when
    // its owner changes it: the prompt and the change boxes take the same length.
    void promptedPasswordCanBeChanged()
    {
        testsupport::ClassScratchRow sdbRow(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        Component c(&sdb.con());
        ScriptedDialogService dialogs;
        auto *list = new TFormCadUser(c.uc);
        // Fourteen characters, longer than the 10 the change boxes take, so each box cuts it off.
        // The cut has to fall at the same place: "abcdefghij" is kept by the prompt and typed
        // again later.
        const QString longPassword = QStringLiteral("abcdefghijklmn");
        QString kept;
        dialogs.onModal([](QWidget *w) {
            auto *f = qobject_cast<TIncUserForm *>(w);
            f->EditNome->setText(QStringLiteral("周"));
            f->EditLogin->setText(QStringLiteral("zhou"));
            f->btGravar->click();
            return f->result();
        });
        dialogs.onModal([&](QWidget *w) {
            auto *f = qobject_cast<TDefineSenhaForm *>(w);
            // The prompt opens with a proposal; selecting it makes the typed text replace it
            // instead of being added to it.
            f->EditSenha->selectAll();
            QTest::keyClicks(f->EditSenha, longPassword);
            // What the box really took, which is what gets stored, and not the longer text that
            // was typed.
            kept = f->EditSenha->text();
            return int(QDialog::Accepted);
        });
        list->btAdic->click();
        delete list;
        QVERIFY(c.uc.CheckLogin(QStringLiteral("zhou"), kept));
        auto *form = new TTrocaSenhaForm(c.uc);
        QCOMPARE(form->EditAtu->maxLength(), form->EditNova->maxLength());
        // The whole long text again, as its owner would type it. Had the prompt taken more
        // characters than this box, the current password would be refused here.
        QTest::keyClicks(form->EditAtu, longPassword);
        QTest::keyClicks(form->EditNova, QStringLiteral("new1"));
        QTest::keyClicks(form->EditConfirma, QStringLiteral("new1"));
        QTest::mouseClick(form->btGrava, Qt::LeftButton);
        QCOMPARE(dialogs.texts(Kind::Plain), QStringList{QStringLiteral("成功修改了密码！")});
        delete form;
        QVERIFY(c.uc.CheckLogin(QStringLiteral("zhou"), QStringLiteral("new1")));
    }

    void typedPasswordIsNotTrimmed_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        // Trimming the typed text would let this row in; the row after next would get in if the
        // stored password had been trimmed before hashing.
        QTest::newRow("padded typed") << "secret" << "  secret  " << false;
        QTest::newRow("padded stored, exact") << "  secret  " << "  secret  " << true;
        QTest::newRow("padded stored, bare") << "  secret  " << "secret" << false;
        QTest::newRow("blank inside") << "my pw" << "my pw" << true;
    }
    void typedPasswordIsNotTrimmed()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        testsupport::ClassScratchRow sdbRow(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        // Set for PerformLogin and taken back by the guard, which runs before the scratch database
        // is destroyed.
        SetCommonConnection(&sdb.con());
        const auto reset = qScopeGuard([] { SetCommonConnection(nullptr); });
        addUser(sdb.con(), 3, QStringLiteral("li"), stored);
        Component c(&sdb.con());
        ScriptedDialogService dialogs;
        // The login name is trimmed, the password is not.
        const LoginOutcome out = PerformLogin(c.uc, QStringLiteral(" li "), typed, QDate::currentDate(), {});
        // Tells WrongUser from the rest and no more, as this test is about the password and not
        // about how an accepted login goes on.
        QCOMPARE(out == LoginOutcome::WrongUser, !ok);
        QCOMPARE(c.uc.CurrentUser.IdUser, ok ? 3 : 0);
    }

    // An unknown name has to cost as much hashing as a wrong password. Without that it would be
    // answered faster, and the time taken would tell which login names exist.
    void unknownNameCostsAVerification()
    {
        testsupport::ClassScratchRow sdbRow(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        addUser(sdb.con(), 3, QStringLiteral("li"), QStringLiteral("pw"));
        Component c(&sdb.con());
        // The counter runs on for the whole process, so the difference before and after a call is
        // what counts.
        int before = PasswordHash::verifications();
        QVERIFY(!c.uc.CheckLogin(QStringLiteral("li"), QStringLiteral("bad")));
        const int wrongPassword = PasswordHash::verifications() - before;
        before = PasswordHash::verifications();
        QVERIFY(!c.uc.CheckLogin(QStringLiteral("nobody"), QStringLiteral("bad")));
        QCOMPARE(PasswordHash::verifications() - before, wrongPassword);
        // Needed beside the comparison above, which would also hold if neither login had verified
        // anything, 0 being equal to 0.
        QCOMPARE(wrongPassword, 1);
    }

    // The hash an unknown name is checked against carries the parameters of a real hash, so its
    // verification runs the same Argon2id work, and no password matches it.
    void dummyHashCostsWhatARealOneDoes()
    {
        const QString real = PasswordHash::hash(QStringLiteral("pw"));
        QVERIFY(!PasswordHash::needsRehash(real));
        QVERIFY(PasswordHash::isHash(PasswordHash::dummyHash()));
        // A hash with outdated parameters would be marked for rehashing. If the parameters for new
        // hashes change, the dummy has to change with them, or this fails.
        QVERIFY(!PasswordHash::needsRehash(PasswordHash::dummyHash()));
        // An encoded Argon2 hash begins with "$", so part 0 is empty and parts 1 to 3 are the
        // algorithm, its version and its cost parameters. The salt and the digest follow and are
        // left out, as they differ from hash to hash.
        QCOMPARE(PasswordHash::dummyHash().section(u'$', 0, 3), real.section(u'$', 0, 3));
        QCOMPARE(PasswordHash::dummyHash().size(), real.size());
        const int before = PasswordHash::verifications();
        // Not even an empty password may match, since a user can have one.
        QVERIFY(!PasswordHash::verify(PasswordHash::dummyHash(), QString()));
        QVERIFY(!PasswordHash::verify(PasswordHash::dummyHash(), QStringLiteral("pw")));
        // Two calls, two verifications: the dummy goes through the same counted work and is not
        // turned away beforehand.
        QCOMPARE(PasswordHash::verifications() - before, 2);
    }

    void loginCountEndsTheProgram()
    {
        testsupport::ClassScratchRow sdbRow(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        SetCommonConnection(&sdb.con());
        const auto reset = qScopeGuard([] { SetCommonConnection(nullptr); });
        addUser(sdb.con(), 2, QStringLiteral("zhao"), QStringLiteral("pw"));
        // Supplies just the four menu items here; the session has a component of its own, which
        // gets the connection and the login limit below.
        Component c(nullptr);
        LoginSession session({c.xtgl, c.jsgl, c.xgmm, c.czrz});
        session.UserPowSetAUC->Connection = &sdb.con();
        session.UserPowSetAUC->LoginCount = 2;
        ScriptedDialogService dialogs;
        dialogs.onModal([](QWidget *w) {
            auto *f = qobject_cast<TSyst_LoginFrm *>(w);
            f->EDT_USER->setEditText(QStringLiteral("zhao"));
            f->edt_PASS->setText(QStringLiteral("bad"));
            // Two wrong tries reach the LoginCount of 2. The first gives the error message alone;
            // the second gives it again, followed by the message that the program ends, and
            // runLogin() returns false.
            f->btn_loginClick();
            f->btn_loginClick();
            return f->result();
        });
        QVERIFY(!session.runLogin());
        QCOMPARE(dialogs.texts(Kind::Message),
                 (QStringList{"用户名或密码错误!", "用户名或密码错误!", "登录次数过多，系统将退出！"}));
    }

    void loginWindowCaptionBarAndStars()
    {
        Component c(nullptr);
        TSyst_LoginFrm f(c.uc);
        const CaptionBarParts &bar = f.captionBar();
        QVERIFY(bar.bar && bar.minButton && bar.closeButton && bar.maxButton);
        // Asks isHidden() and not isVisible(), because the window has not been shown yet and until
        // then none of its children counts as visible.
        QVERIFY(!bar.minButton->isHidden());
        QVERIFY(!bar.closeButton->isHidden());
        QVERIFY(bar.maxButton->isHidden());
        QVERIFY(f.windowFlags() & Qt::FramelessWindowHint);
        // The caption bar adds its height to the window's 299 and does not take it from the
        // content.
        QCOMPARE(f.height(), 299 + bar.bar->height());
        f.show();
        f.edt_PASS->setText(QStringLiteral("ab c"));
        // One star for each character, the blank included.
        QCOMPARE(f.edt_PASS->displayText(), QStringLiteral("****"));
        // The caption bar's close button ends the login.
        bar.closeButton->click();
        QCOMPARE(f.result(), int(QDialog::Rejected));
        QVERIFY(!f.isVisible());
    }

    void ownLogin_data()
    {
        QTest::addColumn<bool>("autoActive");
        QTest::addColumn<QString>("autoPassword");
        QTest::addColumn<QStringList>("typed"); // passwords typed in the own dialog, in order
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("automatic") << true << "pw" << QStringList{} << true << QStringList{};
        // A failed automatic login does not end the program: one message, then the dialog, where
        // the right password still gets in.
        QTest::newRow("automatic fails, dialog") << true << "bad" << QStringList{"pw"} << true
                                                 << QStringList{"自动登录发生错误！\n请输入一个有效的登录名称和密码"};
        QTest::newRow("dialog, second try") << false << "" << QStringList{"bad", "pw"} << true
                                            << QStringList{"登录名或密码错误！"};
        // The second password is right but for a blank in front, which makes it wrong. With a
        // limit of 2 that is the last try, and the closing message names the number.
        QTest::newRow("dialog, too many") << false << "" << QStringList{"bad", " pw"} << false
                                          << QStringList{"登录名或密码错误！", "登录名或密码错误！", "2次无效登录！"};
    }
    void ownLogin()
    {
        QFETCH(bool, autoActive);
        QFETCH(QString, autoPassword);
        QFETCH(QStringList, typed);
        QFETCH(bool, loggedIn);
        QFETCH(QStringList, boxes);
        testsupport::ClassScratchRow sdbRow(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        addUser(sdb.con(), 2, QStringLiteral("zhao"), QStringLiteral("pw"));
        addRight(sdb.con(), 2, QStringLiteral("M_xgmm"));
        Component c(&sdb.con());
        // Makes loaded() carry out the login itself, by the automatic one if that is active and
        // otherwise through its own dialog.
        c.uc.ActiveLogin = true;
        c.uc.LoginCount = 2;
        c.uc.AutoLogoicatn.Active = autoActive;
        c.uc.AutoLogoicatn.UserName = QStringLiteral("zhao");
        c.uc.AutoLogoicatn.Password = autoPassword;
        ScriptedDialogService dialogs;
        // The automatic row queues nothing, because no dialog should open there.
        if (!typed.isEmpty()) {
            dialogs.onModal([typed](QWidget *w) {
                auto *f = qobject_cast<TLoginForm *>(w);
                if (!f || f->EditSenha->maxLength() != 10 || f->EditUsuario->maxLength() != 15)
                    return 0;
                // The blank in front of the name is dropped, while the one in front of " pw" is
                // kept.
                f->EditUsuario->setText(QStringLiteral(" zhao"));
                for (const QString &p : typed) {
                    f->EditSenha->setText(p);
                    f->btOK->click();
                    // The result stays 0 while a wrong password leaves the dialog open, and then
                    // the next one is tried. Once it has closed there is nothing left to click.
                    if (f->result() != 0)
                        break;
                }
                return f->result();
            });
        }
        bool ended = false;
        // Too many wrong tries leave loaded() as an exception, and endsProgram() marks it as one
        // that should end the program. A successful login throws nothing.
        try {
            c.uc.loaded();
        } catch (const UserControlError &e) {
            ended = e.endsProgram();
        }
        QCOMPARE(ended, !loggedIn);
        QCOMPARE(c.uc.CurrentUser.IdUser, loggedIn ? 2 : 0);
        // The rights were applied after the login.
        if (loggedIn) {
            // The user has one right, to M_xgmm, so that item is enabled and the item he has no
            // right to is disabled.
            QVERIFY(c.xgmm->isEnabled());
            QVERIFY(!c.xtgl->isEnabled());
        }
        QCOMPARE(dialogs.texts(Kind::Plain), boxes);
        QCOMPARE(dialogs.pending(), 0);
    }

    void navigationHooks_data()
    {
        QTest::addColumn<bool>("tree");
        QTest::addColumn<QString>("error");
        QTest::newRow("tree") << true << "没有连接TreeView";
        QTest::newRow("outlook bar") << false << "没有连接OutLookView";
    }
    void navigationHooks()
    {
        QFETCH(bool, tree);
        QFETCH(QString, error);
        Component c(nullptr);
        (tree ? c.uc.LeftTreeView.Active : c.uc.LeftOutLookView.Active) = true;
        // One of the two hooks is active with no widget given to it, and loaded() has to report
        // which. The connection is null, so this error must not depend on a database.
        try {
            c.uc.loaded();
            QFAIL("loading should have failed");
        } catch (const UserControlError &e) {
            QCOMPARE(e.text(), error);
        }
    }

    void treeAndOutlookClickItems()
    {
        testsupport::ClassScratchRow sdbRow(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));
        testsupport::ScratchDb &sdb = sdbRow.db();
        Component c(&sdb.con());
        QTreeWidget navTree;
        auto *group = new QTreeWidgetItem(&navTree, {QStringLiteral("系统")});
        auto *leaf = new QTreeWidgetItem(group, {QStringLiteral("日志")});
        // The item carries the object name of the menu action it stands for; the group below has
        // no such name, so clicking it does nothing.
        leaf->setData(0, Qt::UserRole, QStringLiteral("M_czrz"));
        auto *top = new QTreeWidgetItem(&navTree, {QStringLiteral("密码")});
        top->setData(0, Qt::UserRole, QStringLiteral("M_xgmm"));
        QWidget bar;
        auto *button = new QPushButton(&bar);
        // A button has no item data, so the action's name is a dynamic property called "data".
        button->setProperty("data", QStringLiteral("M_xtgl"));
        c.uc.LeftTreeView.Active = true;
        c.uc.LeftTreeView.LeftTree = &navTree;
        c.uc.LeftOutLookView.Active = true;
        c.uc.LeftOutLookView.OutLookView = &bar;
        QStringList clicked;
        // Recorders in place of the real windows. A click on "M_czrz" finds the item set as
        // MenuLog and ends up here; the other two names lead to their functions in the same way.
        c.uc.OpenLogViewer = [&] { clicked << QStringLiteral("log"); };
        c.uc.OpenChangePassword = [&] { clicked << QStringLiteral("password"); };
        c.uc.OpenUserList = [&] { clicked << QStringLiteral("users"); };
        // There are no users yet, so loaded() shows the first-start information that
        // firstStartOffersPassword checks, and that dialog needs a service to receive it.
        ScriptedDialogService dialogs;
        // Called after the tree, the bar and their entries are complete, since this is where the
        // component takes them up.
        c.uc.loaded();
        emit navTree.itemClicked(leaf, 0);
        emit navTree.itemClicked(group, 0); // no item named: nothing
        emit navTree.itemClicked(top, 0);
        button->click();
        QCOMPARE(clicked, (QStringList{"log", "password", "users"}));
        // Images: a group 1 collapsed and 0 expanded; a leaf below the top 2, or 3 selected.
        QCOMPARE(TQuvUserDefine::treeNodeImage(group), 1);
        group->setExpanded(true);
        // Read from the item's own data and not through treeNodeImage(), which shows that
        // expanding the group has updated the stored number.
        QCOMPARE(group->data(0, Qt::UserRole + 1).toInt(), 0);
        QCOMPARE(TQuvUserDefine::treeNodeImage(leaf), 2);
        leaf->setSelected(true);
        QCOMPARE(leaf->data(0, Qt::UserRole + 1).toInt(), 3);
        // An item at the top level counts as a collapsed group even when it has no children.
        QCOMPARE(TQuvUserDefine::treeNodeImage(top), 1);
    }

    void firstStartOffersPassword_data() { testsupport::addEngineRows(); }
    void firstStartOffersPassword()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        Component c(&sdb.con());
        ScriptedDialogService dialogs;
        // On an empty user table this creates the user Admin with an empty password and tells the
        // user about it; the login below shows that the account works.
        c.uc.loaded();
        QCOMPARE(dialogs.texts(Kind::Information).size(), 1);
        QVERIFY(dialogs.texts(Kind::Information).first().contains(QStringLiteral("密码修改")));
        QVERIFY(c.uc.firstStart());
        // Logs Admin in, because the offered change applies to the current user.
        QVERIFY(c.uc.CheckLogin(QStringLiteral("Admin"), QString()));
        dialogs.answerYesNo(true);
        QString opened;
        dialogs.onModal([&](QWidget *w) {
            // Noted before the type is checked, so that if another window opens, the failing
            // comparison names it.
            opened = QString::fromLatin1(w->metaObject()->className());
            auto *f = qobject_cast<TTrocaSenhaForm *>(w);
            if (!f)
                return 0;
            // The box for the current password is left alone, since Admin's is still empty.
            f->EditNova->setText(QStringLiteral("adm1n"));
            f->EditConfirma->setText(QStringLiteral("adm1n"));
            f->btGrava->click();
            return f->result();
        });
        c.uc.offerPasswordChange();
        QCOMPARE(opened, QStringLiteral("TTrocaSenhaForm"));
        // Admin is the first entry of an empty table and so has id 1.
        QVERIFY(PasswordHash::verify(storedPass(sdb.con(), 1), QStringLiteral("adm1n")));
        // Asked once only.
        c.uc.offerPasswordChange();
        QCOMPARE(dialogs.texts(Kind::YesNo).size(), 1);
        QCOMPARE(dialogs.pending(), 0);
    }
};

TAVREL_TEST(UserAdminTest);
#include "UserAdminTest.moc"
