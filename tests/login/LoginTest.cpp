/*
 * Runs the login code from component settings to the login window against scratch databases and
 * compares the outcome with rows read back through SQL. A typical test builds a database, then the
 * menu tree, wires both into the user control component, and then calls loaded(), CheckLogin or
 * PerformLogin, or lets a LoginSession show its window. Message boxes and the modal window are
 * answered by a ScriptedDialogService, which also records the texts shown. The login result lives
 * in globals such as LoginUserId and CurrentPeriodId, so these are reset before a test runs. Code
 * that reads the common connection also needs a UseConnection in scope.
 */
#include "core/CommonSql.h"
#include "core/CustomerFilter.h"
#include "core/LoginContext.h"
#include "login/LoginRules.h"
#include "login/LoginSession.h"
#include "login/Syst_LoginUnt.h"
#include "login/DataModule.h"
#include "login/PasswordHash.h"
#include "login/QuvUserControl.h"
#include "platform/data/Connection.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QApplication>
#include <QStyle>
#include <QComboBox>
#include <QLineEdit>
#include <QDialog>
#include <QMenu>
#include <QAbstractButton>
#include <QTest>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;

namespace {
// The rights tree part the component needs, as the main window builds it.
struct Menus
{
    // Owns the whole tree: the submenus and actions belong to it through Qt's parent links. The
    // raw pointers below stay valid for the life of this object, so tests declare it before the
    // component that uses them, which is then destroyed first.
    QMenu root;
    QAction *xtgl, *jsgl, *xgmm, *czrz;
    Menus()
    {
        // The object names matter more than the captions. The rights test reads back the action
        // names together with N12 and S1, the names set on the actions of the two submenus; the
        // root's own name is not among the stored rights.
        root.setObjectName(QStringLiteral("MainMenu1"));
        QMenu *base = root.addMenu(QStringLiteral("基础设置"));
        base->menuAction()->setObjectName(QStringLiteral("N12"));
        QMenu *sys = base->addMenu(QStringLiteral("系统设置"));
        sys->menuAction()->setObjectName(QStringLiteral("S1"));
        // The same Latin text serves as caption and object name, which is what ties an action to
        // its row in the rights table.
        auto add = [sys](const char *n) {
            QAction *a = sys->addAction(QString::fromLatin1(n));
            a->setObjectName(QString::fromLatin1(n));
            return a;
        };
        xtgl = add("M_xtgl");
        xgmm = add("M_xgmm");
        czrz = add("M_czrz");
        jsgl = add("M_jsgl");
    }
    // Sets the four menu links that loaded() insists on. The connection is left to the caller, so
    // a test can also run without one.
    void wire(TQuvUserControl &uc)
    {
        uc.MenuUserManage = xtgl;
        uc.MenuRoleManage = jsgl;
        uc.MenuChangePassWord = xgmm;
        uc.MenuLog = czrz;
    }
};

// Returns the first column of the first row as a number, or -1 if the query yields no row, so that
// a missing result cannot pass for a count of 0.
int count(db::Connection &con, const QString &sql, const QVariantMap &p = {})
{
    auto q = con.exec(sql, p);
    return q.next() ? q.value(0).toInt() : -1;
}

// Collects the first column of the result in row order. Values are trimmed so trailing blanks do
// not affect a comparison; callers that expect several rows add an order by.
QStringList column(db::Connection &con, const QString &sql)
{
    QStringList out;
    auto q = con.exec(sql);
    while (q.next())
        out << q.value(0).toString().trimmed();
    return out;
}

// Makes a connection the common one for the length of a scope and sets it back to null at the end.
// Declare it after the scratch database: locals are destroyed in reverse order, so the global
// pointer is cleared before the database goes away.
struct UseConnection
{
    explicit UseConnection(db::Connection &c) { SetCommonConnection(&c); }
    ~UseConnection() { SetCommonConnection(nullptr); }
};

// Stores the password as a hash, because verification refuses clear text even if it equals what
// was typed. The display name differs from the login name on purpose: login "li" gets "用户li", so a
// test can tell which of the two ended up in LoginUserName.
void addUser(db::Connection &con, int id, const QString &login, const QString &password, int type = 0)
{
    con.execute(QStringLiteral("insert into UserTable (IdUser, UserName, LoginName, UserPass, UserType, RoleOrUser) "
                               "values (:i, :n, :l, :p, :t, 'U')"),
                {{QStringLiteral("i"), id}, {QStringLiteral("n"), QStringLiteral("用户") + login},
                 {QStringLiteral("l"), login}, {QStringLiteral("p"), PasswordHash::hash(password)},
                 {QStringLiteral("t"), type}});
}

// Periods of 2026: months given as open (0) or closed (1); every other period closed.
void setPeriods(db::Connection &con, const QList<int> &openMonths)
{
    // Removes existing periods first, so the twelve rows below are the whole table and a date
    // outside 2026 has no period.
    con.execute(QStringLiteral("delete from AccountPeriod"));
    for (int m = 1; m <= 12; ++m) {
        // The end is the day before the next month's first, which gives the right length without a
        // table: for m = 2, 2026-02-01 plus one month less one day is 2026-02-28.
        const QDate start(2026, m, 1);
        // fstrCheckName is left out of the insert, so a name found there later was written by the
        // login that closed the period.
        con.execute(QStringLiteral("insert into AccountPeriod (fstrPeriodID, fdatStart, fdatEnd, fstrIsUsed) values (:p, :s, :e, :u)"),
                    {{QStringLiteral("p"), start.toString(QStringLiteral("yyyyMM"))}, {QStringLiteral("s"), start},
                     {QStringLiteral("e"), start.addMonths(1).addDays(-1)}, {QStringLiteral("u"), openMonths.contains(m) ? 0 : 1}});
    }
}
} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class LoginTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row, so globals left
    // by one login do not reach the next.
    void init() { ResetLoginContext(); }

    void passwordVerification_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        const QString h = PasswordHash::hash(QStringLiteral("秘密pw"));
        // An empty password has a hash of its own. That keeps a user with an empty password, who
        // may log in with nothing typed, apart from a user with nothing stored, who may not.
        const QString empty = PasswordHash::hash(QString());
        QTest::newRow("right") << h << QStringLiteral("秘密pw") << true;
        QTest::newRow("wrong") << h << QStringLiteral("秘密PW") << false;
        QTest::newRow("empty typed") << h << QString() << false;
        QTest::newRow("empty password right") << empty << QString() << true;
        QTest::newRow("empty password wrong") << empty << QStringLiteral("x") << false;
        // Equal strings are still refused: the stored value has to be a hash, so a clear text
        // password in the table does not open the account.
        QTest::newRow("clear text stored") << QStringLiteral("abc") << QStringLiteral("abc") << false;
        QTest::newRow("nothing stored") << QString() << QString() << false;
    }
    void passwordVerification()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QCOMPARE(PasswordHash::verify(stored, typed), ok);
    }

    // The helper supplies the rows that choose the database engine, so the body below runs once
    // per engine row.
    void firstStartCreatesAdministratorOnce_data() { testsupport::addEngineRows(); }
    // Starts the component twice on one database. The first pass finds no user and creates the
    // administrator with the full set of rights; the second has to find that user and add nothing.
    void firstStartCreatesAdministratorOnce()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        Menus menus;
        // Lives outside the loop so that it gathers the messages of both starts; the single
        // information box expected below shows that the second start was silent.
        ScriptedDialogService dialogs;
        for (int run = 0; run < 2; ++run) {
            TQuvUserControl uc;
            menus.wire(uc);
            uc.Connection = &sdb.con();
            // The quote in the password would break an SQL statement put together from text, so
            // the later login also shows that the value passes through intact.
            uc.InitialAdminPassword = QStringLiteral("start'123");
            // Declared inside the loop, so the application must be started once in each pass,
            // whether or not a user had to be created.
            int started = 0;
            uc.OnStartApplication = [&] { ++started; };
            uc.loaded();
            QCOMPARE(started, 1);
        }
        QCOMPARE(dialogs.texts(Kind::Information), QStringList{TQuvUserDefine::initialMessage()});
        QVERIFY(!dialogs.texts(Kind::Information).first().contains(QStringLiteral("start")));
        QCOMPARE(dialogs.shown().first().caption, QStringLiteral("系统提示"));
        QCOMPARE(count(sdb.con(), QStringLiteral("select count(*) from UserTable")), 1);
        // Six rights are expected: the four actions and the two submenus that lead to them.
        QCOMPARE(column(sdb.con(), QStringLiteral("select ObjName from UserPowerTable where IdUser = 1 order by ObjName")),
                 (QStringList{"M_czrz", "M_jsgl", "M_xgmm", "M_xtgl", "N12", "S1"}));
        // The password is stored as a hash only.
        const QStringList pass = column(sdb.con(), QStringLiteral("select UserPass from UserTable"));
        QVERIFY(PasswordHash::isHash(pass.first()));
        QVERIFY(!pass.first().contains(QStringLiteral("start")));
        // A fresh component that has not gone through loaded() logs in with the plain password,
        // which shows that the stored hash belongs to the configured password and that the account
        // carries the privileged type.
        TQuvUserControl uc;
        menus.wire(uc);
        uc.Connection = &sdb.con();
        QVERIFY(uc.CheckLogin(QStringLiteral("Admin"), QStringLiteral("start'123")));
        QCOMPARE(uc.CurrentUser.IdUser, 1);
        QVERIFY(uc.CurrentUser.UserType);
    }

    // The number in "missing" selects the setting to take away. Each row carries the exact text
    // expected, including the property names in it, which differ from the member names used here.
    void settingsFaults_data()
    {
        QTest::addColumn<int>("missing");
        QTest::addColumn<QString>("text");
        QTest::newRow("user") << 0 << "您必须指定MenuCadastroUsuario属性和哪个菜单项目关联，以打开用户管理窗体";
        QTest::newRow("role") << 1 << "您必须指定MenuPerfilUsuario属性和哪个菜单项目关联，以打开角色管理窗体";
        QTest::newRow("password") << 2 << "您必须指定MenuTrocaSenha属性和哪个菜单项目关联，以打开密码管理窗体";
        QTest::newRow("log") << 3 << "没有连接日志菜单";
        QTest::newRow("app id") << 4 << "您必须给ApplicationID属性指定值用于标示权限记录";
        QTest::newRow("connection") << 5 << "您必须指定UserPowSetAUC组件的数据库连接属性！";
    }
    // No row sets a connection. The first five rows still expect their own message, so loaded()
    // has to check the menus and the application id before it looks at the connection.
    void settingsFaults()
    {
        QFETCH(int, missing);
        QFETCH(QString, text);
        Menus menus;
        TQuvUserControl uc;
        menus.wire(uc);
        switch (missing) {
        case 0: uc.MenuUserManage = nullptr; break;
        case 1: uc.MenuRoleManage = nullptr; break;
        case 2: uc.MenuChangePassWord = nullptr; break;
        case 3: uc.MenuLog = nullptr; break;
        case 4: uc.ApplicationID.clear(); break;
        // Row 5 lands here with all other settings in place, which leaves the missing connection
        // as the fault to report.
        default: break;
        }
        try {
            uc.loaded();
            // Reached when loaded() returns normally; without it a component that accepts
            // incomplete settings would pass.
            QFAIL("loading should have failed");
        } catch (const UserControlError &e) {
            QCOMPARE(e.text(), text);
        }
    }

    // Starts on a bare database whose user table has neither RoleOrUser nor BelongTo. loaded()
    // must add both columns without losing the two users, marking them 'U' and leaving BelongTo
    // null.
    void olderUserTableIsUpgraded()
    {
        ScratchDb sdb(db::Dialect::SQLite);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        sdb.con().executeScript(QStringLiteral(
            "create table UserTable (IdUser int not null primary key, UserName varchar(30), LoginName varchar(15), "
            "UserPass varchar(255), Email varchar(100), UserType int);\n"
            "insert into UserTable values (1, 'Admin', 'Admin', 'x', null, -1);\n"
            "insert into UserTable values (2, 'B', 'b', 'y', null, 0);\n"));
        Menus menus;
        TQuvUserControl uc;
        menus.wire(uc);
        uc.Connection = &sdb.con();
        ScriptedDialogService dialogs;
        uc.loaded();
        QCOMPARE(column(sdb.con(), QStringLiteral("select RoleOrUser from UserTable order by IdUser")), (QStringList{"U", "U"}));
        QCOMPARE(count(sdb.con(), QStringLiteral("select count(*) from UserTable where BelongTo is null")), 2);
        // A result of 0 needs the table to exist and be empty, so this proves that loaded() made
        // the log table.
        QCOMPARE(count(sdb.con(), QStringLiteral("select count(*) from UCLog")), 0); // created
        // Users already exist, so no administrator is created and the first start message must not
        // appear.
        QVERIFY(dialogs.texts(Kind::Information).isEmpty());
    }

    // loaded() reports this failure itself and then throws, so a caller that catches the error
    // should look at endsProgram() and need not show the text again.
    void failedRoleUpgradeEndsTheProgram()
    {
        // A user table the program cannot alter (here a view): the error box, then the end.
        ScratchDb sdb(db::Dialect::SQLite);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        sdb.con().executeScript(QStringLiteral(
            "create table Users0 (IdUser int not null primary key, UserName varchar(30), LoginName varchar(15), "
            "UserPass varchar(255), Email varchar(100), UserType int);\n"
            "create view UserTable as select * from Users0;\n"));
        Menus menus;
        TQuvUserControl uc;
        menus.wire(uc);
        uc.Connection = &sdb.con();
        ScriptedDialogService dialogs;
        try {
            uc.loaded();
            QFAIL("loading should have failed");
        } catch (const UserControlError &e) {
            QVERIFY(e.endsProgram());
        }
        // One box in total: the start must stop at the failed upgrade, with no further message
        // after it.
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.shown().first().kind, Kind::Error);
        QCOMPARE(dialogs.shown().first().text, QStringLiteral("设置用户角色失败！"));
        QCOMPARE(dialogs.shown().first().caption, QStringLiteral("系统提示"));
    }

    // A login closes at most one period: the earliest open one, if it lies before the login
    // period. With months 1, 2 and 3 open and a login on 10 March, 202601 is closed; the next row
    // starts from 2 and 3 open and closes 202602.
    void periodRules_data()
    {
        QTest::addColumn<QList<int>>("open");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QStringList>("closedNow");
        QTest::newRow("first of three open") << QList<int>{1, 2, 3} << QDate(2026, 3, 10) << "202603" << QStringList{"202601"};
        QTest::newRow("second login") << QList<int>{2, 3} << QDate(2026, 3, 10) << "202603" << QStringList{"202602"};
        // The 31st is the last day of the period and still belongs to it; the row after it checks
        // the first day in the same way.
        QTest::newRow("earliest is login period") << QList<int>{3, 4} << QDate(2026, 3, 31) << "202603" << QStringList{};
        // Here March itself is closed and the login is accepted all the same: the period is found
        // by date, not by its open flag.
        QTest::newRow("earliest is later") << QList<int>{5} << QDate(2026, 3, 1) << "202603" << QStringList{};
        QTest::newRow("nothing open") << QList<int>{} << QDate(2026, 3, 15) << "202603" << QStringList{};
        // No period covers January 2027, so the login must be refused, and the open January 2026
        // is left out of the check because that branch ends early.
        QTest::newRow("no period") << QList<int>{1} << QDate(2027, 1, 2) << "" << QStringList{};
    }
    void periodRules()
    {
        QFETCH(QList<int>, open);
        QFETCH(QDate, date);
        QFETCH(QString, period);
        QFETCH(QStringList, closedNow);
        // The data table is taken up by the period cases, so the engines are looped over here;
        // PostgreSQL is passed over where no server is available.
        for (db::Dialect d : {db::Dialect::SQLite, db::Dialect::PostgreSQL}) {
            if (d == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())
                continue;
            // init() runs once per data row, not per pass of this loop, so the globals of the
            // first engine's login must be cleared here.
            ResetLoginContext();
            ScratchDb sdb(d, ScratchDb::Schema::Migrated);
            QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
            UseConnection use(sdb.con());
            setPeriods(sdb.con(), open);
            addUser(sdb.con(), 7, QStringLiteral("li"), QStringLiteral("pw"));
            Menus menus;
            TQuvUserControl uc;
            menus.wire(uc);
            uc.Connection = &sdb.con();
            // Hands the component's result on to the login globals. The two name arguments are not
            // needed; id, mail address and privilege are.
            uc.OnLoginSucess = [](int id, const QString &, const QString &, const QString &email, bool privil) {
                LoginSucceeded(id, email, privil);
            };
            int rightsApplied = 0;
            ScriptedDialogService dialogs;
            // The blanks around "li" must be trimmed before the lookup. The last argument is the
            // step that applies the rights, counted to show that it runs once on success and not
            // at all without a period.
            const LoginOutcome out = PerformLogin(uc, QStringLiteral("  li "), QStringLiteral("pw"), date,
                                                  [&] { ++rightsApplied; });
            QCOMPARE(CurrentPeriodId, period);
            if (period.isEmpty()) {
                QCOMPARE(out, LoginOutcome::NoPeriod);
                QCOMPARE(dialogs.texts(Kind::Message), QStringList{"登录日期不在当前会计期间内,请调整登录时间"});
                QCOMPARE(rightsApplied, 0);
                // Goes on to the next engine; a return here would leave PostgreSQL untested for
                // this row.
                continue;
            }
            QCOMPARE(out, LoginOutcome::LoggedIn);
            QCOMPARE(rightsApplied, 1);
            QCOMPARE(LoginUserName, QStringLiteral("用户li"));
            QCOMPARE(LoginUserId, QStringLiteral("7"));
            QCOMPARE(PeriodStartDate, QDate(2026, 3, 1));
            QCOMPARE(PeriodEndDate, QDate(2026, 3, 31));
            // The first of the month before the login date: 10 March 2026 gives 2026-02-01. Going
            // back to day 1 first avoids trouble with months of different length.
            QCOMPARE(LastMonthStartDate, QDate(date.year(), date.month(), 1).addMonths(-1));
            QStringList closed;
            // The helper left the name null in all rows, so this finds the periods closed by this
            // login, and they must carry the login name "li" rather than the display name.
            auto q = sdb.con().exec(QStringLiteral("select fstrPeriodID, fstrCheckName from AccountPeriod "
                                                        "where fstrCheckName is not null order by fstrPeriodID"));
            while (q.next()) {
                closed << q.value(0).toString();
                QCOMPARE(q.value(1).toString(), QStringLiteral("li"));
            }
            QCOMPARE(closed, closedNow);
        }
    }

    // Two failures, a success, then three failures: the success sets the count back to 0, so the
    // limit of 3 is reached on the fifth failure and not on the third.
    void threeWrongAttemptsEndTheProgram()
    {
        ScriptedDialogService dialogs;
        LoginAttempts attempts(3);
        QVERIFY(!attempts.failed());
        QVERIFY(!attempts.failed());
        attempts.succeeded();
        QVERIFY(!attempts.failed());
        QVERIFY(!attempts.failed());
        QVERIFY(attempts.failed());
        // The failure that reaches the limit shows the usual message as well as the final one,
        // hence five of these for five failures.
        QCOMPARE(dialogs.texts(Kind::Message).count(QStringLiteral("用户名或密码错误!")), 5);
        QCOMPARE(dialogs.texts(Kind::Message).last(), QStringLiteral("登录次数过多，系统将退出！"));
    }

    void wrongPasswordFiresError_data() { testsupport::addEngineRows(); }
    // OnLoginError must fire once per refused login, whatever the reason, and CurrentUser must
    // stay at id 0 until a login succeeds.
    void wrongPasswordFiresError()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        addUser(sdb.con(), 2, QStringLiteral("wang"), QStringLiteral("right"));
        addUser(sdb.con(), 3, QStringLiteral("li"), QStringLiteral("other")); // another user's password
        Menus menus;
        TQuvUserControl uc;
        menus.wire(uc);
        uc.Connection = &sdb.con();
        QStringList errors;
        uc.OnLoginError = [&](const QString &n) { errors << n; };
        QVERIFY(!uc.CheckLogin(QStringLiteral("wang"), QStringLiteral("wrong")));
        QVERIFY(!uc.CheckLogin(QStringLiteral("wang"), QString()));
        // The whole string has to be taken as a login name, which no user has; pasted into the SQL
        // text it would change the condition.
        QVERIFY(!uc.CheckLogin(QStringLiteral("x' or '1'='1"), QString()));
        QCOMPARE(errors.size(), 3);
        QCOMPARE(uc.CurrentUser.IdUser, 0);
        // A password that is valid for "li" must not open the account of "wang": the hash checked
        // is that of the named user.
        QVERIFY(!uc.CheckLogin(QStringLiteral("wang"), QStringLiteral("other")));
        QCOMPARE(errors.size(), 4);
        QVERIFY(uc.CheckLogin(QStringLiteral("wang"), QStringLiteral("right")));
        QCOMPARE(uc.CurrentUser.IdUser, 2);
    }

    void loginWindowEndsAfterThreeWrongAttempts_data() { testsupport::addEngineRows(); }
    // Runs the window four times within one session, since the attempt counter belongs to the
    // session and outlives a single window.
    void loginWindowEndsAfterThreeWrongAttempts()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        setPeriods(sdb.con(), {QDate::currentDate().month()});
        // The window logs in with today's date, while the helper fills 2026. The one open row is
        // therefore moved to run from yesterday to tomorrow, which works in any year and leaves a
        // day's margin if midnight passes during the test.
        sdb.con().execute(QStringLiteral("update AccountPeriod set fstrPeriodID = :p, fdatStart = :s, fdatEnd = :e "
                                         "where fstrIsUsed = 0"),
                          {{QStringLiteral("p"), QDate::currentDate().toString(QStringLiteral("yyyyMM"))},
                           {QStringLiteral("s"), QDate::currentDate().addDays(-1)},
                           {QStringLiteral("e"), QDate::currentDate().addDays(1)}});
        addUser(sdb.con(), 2, QStringLiteral("zhao"), QStringLiteral("pw"));
        Menus menus;
        LoginSession session({menus.xtgl, menus.jsgl, menus.xgmm, menus.czrz});
        // The session creates its own component, so the connection has to be set on it before
        // runLogin().
        session.UserPowSetAUC->Connection = &sdb.con();
        ScriptedDialogService dialogs;
        // Wrong, wrong, right: the counter starts again after a success.
        dialogs.onModal([](QWidget *w) {
            auto *f = qobject_cast<TSyst_LoginFrm *>(w);
            f->EDT_USER->setEditText(QStringLiteral("zhao"));
            f->edt_PASS->setText(QStringLiteral("bad"));
            f->btn_loginClick();
            // A refusal empties the password box, so this second click sends an empty password,
            // which counts as a wrong attempt too.
            f->btn_loginClick();
            f->edt_PASS->setText(QStringLiteral("pw"));
            f->btn_loginClick();
            return f->result();
        });
        QVERIFY(session.runLogin());
        QCOMPARE(LoginUserName, QStringLiteral("用户zhao"));
        // The count was at 2 before the success. Without the reset, the first wrong attempt in the
        // last window would already be the third.
        QCOMPARE(session.attempts().count(), 0);
        // Typed, then Enter on the login button a clerk tabbed to.
        dialogs.onModal([](QWidget *w) {
            auto *f = qobject_cast<TSyst_LoginFrm *>(w);
            f->EDT_USER->setEditText(QStringLiteral("zhao"));
            f->edt_PASS->clear();
            QTest::keyClicks(f->edt_PASS, QStringLiteral("pw"));
            // Enter goes to the button rather than the password box, and the zero count checked
            // afterwards shows that it logged in without a failed attempt.
            QTest::keyClick(f->btn_login, Qt::Key_Return);
            return f->result();
        });
        QVERIFY(session.runLogin());
        QCOMPARE(session.attempts().count(), 0);
        // Escape in either box neither ends the program nor loses what was typed: the close
        // box does that.
        dialogs.onModal([](QWidget *w) {
            auto *f = qobject_cast<TSyst_LoginFrm *>(w);
            bool ended = false;
            // finished is emitted however the dialog is closed, so the flag catches an Escape that
            // ends the window even though the script goes on typing.
            QObject::connect(f, &QDialog::finished, f, [&ended] { ended = true; });
            f->EDT_USER->setEditText(QString());
            f->edt_PASS->clear();
            QTest::keyClicks(f->EDT_USER->lineEdit(), QStringLiteral("zhao"));
            QTest::keyClick(f->EDT_USER->lineEdit(), Qt::Key_Escape);
            // The password is still empty here, so Enter in the user box must not send a login: a
            // refusal would add one more message to the list compared at the end of the test.
            QTest::keyClick(f->EDT_USER->lineEdit(), Qt::Key_Return);
            QTest::keyClicks(f->edt_PASS, QStringLiteral("pw"));
            QTest::keyClick(f->edt_PASS, Qt::Key_Escape);
            // Rejected makes runLogin() return false, which turns a window closed too early into a
            // failed test.
            if (ended)
                return int(QDialog::Rejected);
            QTest::keyClick(f->edt_PASS, Qt::Key_Return);
            return f->result();
        });
        QVERIFY(session.runLogin());
        // Three wrong attempts in a row end the program.
        dialogs.onModal([](QWidget *w) {
            auto *f = qobject_cast<TSyst_LoginFrm *>(w);
            f->EDT_USER->setEditText(QStringLiteral("zhao"));
            f->edt_PASS->setText(QStringLiteral("bad"));
            for (int i = 0; i < 3; ++i)
                f->btn_loginClick();
            return f->result();
        });
        // False tells the caller to end the program. The list below then holds two refusals from
        // the first window, three from the last and the final message, so the two windows in
        // between showed none.
        QVERIFY(!session.runLogin());
        QCOMPARE(dialogs.texts(Kind::Message),
                 (QStringList{"用户名或密码错误!", "用户名或密码错误!", "用户名或密码错误!", "用户名或密码错误!",
                              "用户名或密码错误!", "登录次数过多，系统将退出！"}));
    }

    // A refused login empties the password box and puts the caret there: the next password
    // typed is the one sent.
    void refusedLoginClearsThePassword_data() { testsupport::addEngineRows(); }
    void refusedLoginClearsThePassword()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        setPeriods(sdb.con(), {QDate::currentDate().month()});
        sdb.con().execute(QStringLiteral("update AccountPeriod set fstrPeriodID = :p, fdatStart = :s, fdatEnd = :e "
                                         "where fstrIsUsed = 0"),
                          {{QStringLiteral("p"), QDate::currentDate().toString(QStringLiteral("yyyyMM"))},
                           {QStringLiteral("s"), QDate::currentDate().addDays(-1)},
                           {QStringLiteral("e"), QDate::currentDate().addDays(1)}});
        addUser(sdb.con(), 2, QStringLiteral("zhao"), QStringLiteral("pw"));
        Menus menus;
        LoginSession session({menus.xtgl, menus.jsgl, menus.xgmm, menus.czrz});
        session.UserPowSetAUC->Connection = &sdb.con();
        ScriptedDialogService dialogs;
        // Filled inside the script and compared after it: the Qt Test macros leave with a plain
        // return, which does not fit a lambda that returns a dialog result.
        QString afterRefusal, focusAfterRefusal;
        dialogs.onModal([&](QWidget *w) {
            auto *f = qobject_cast<TSyst_LoginFrm *>(w);
            // Qt reports a focus widget only for an active window, so the window is shown and
            // activated before any key is sent, and the script gives up if activation does not
            // come.
            f->show();
            f->activateWindow();
            if (!QTest::qWaitForWindowActive(f))
                return int(QDialog::Rejected);
            f->EDT_USER->setEditText(QStringLiteral("zhao"));
            f->edt_PASS->setFocus();
            QTest::keyClicks(f->edt_PASS, QStringLiteral("bad"));
            QTest::keyClick(f->edt_PASS, Qt::Key_Return);
            afterRefusal = f->edt_PASS->text();
            focusAfterRefusal = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            // Typed as the clerk does, into whatever holds the focus.
            QWidget *typed = QApplication::focusWidget() ? QApplication::focusWidget() : f->edt_PASS;
            // Selects and deletes whatever the focused box holds, as a clerk would before typing
            // again. If the focus had gone to the user box, this would wipe the name and the login
            // would fail.
            QTest::keyClick(typed, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(typed, Qt::Key_Backspace);
            QTest::keyClicks(typed, QStringLiteral("pw"));
            QTest::keyClick(typed, Qt::Key_Return);
            return f->result();
        });
        // True means that the second password alone was sent; left-over text from "bad" in front
        // of "pw" would have been refused.
        QVERIFY(session.runLogin());
        QCOMPARE(afterRefusal, QString());
        QCOMPARE(focusAfterRefusal, QStringLiteral("edt_PASS"));
        QCOMPARE(dialogs.texts(Kind::Message), QStringList{QStringLiteral("用户名或密码错误!")});
        QCOMPARE(LoginUserName, QStringLiteral("用户zhao"));
    }

    // Each row stores one option and names the global it must end up in. Values that cannot be
    // used have to give the default, not an error.
    void optionLoading_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value"); // "<null>" for a missing row
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("expected");
        QTest::newRow("money 0") << "XsCbm2" << "0" << "money" << "0.";
        QTest::newRow("money 3") << "XsCbm2" << "3" << "money" << "0.000";
        QTest::newRow("money bad") << "XsCbm2" << "abc" << "money" << "0.00";
        // Ten decimals is the largest number accepted. From 11 upwards, and below 0, the format
        // falls back to two decimals, which also keeps a huge value from building a huge string.
        QTest::newRow("money 10") << "XsCbm2" << "10" << "money" << "0.0000000000";
        QTest::newRow("money 11") << "XsCbm2" << "11" << "money" << "0.00";
        QTest::newRow("money huge") << "XsCbm2" << "2000000000" << "money" << "0.00";
        QTest::newRow("money negative") << "XsCbm2" << "-1" << "money" << "0.00";
        QTest::newRow("price huge") << "XsCbm3" << "2000000000" << "price" << "0.000";
        QTest::newRow("price missing") << "XsCbm3" << "<null>" << "price" << "0.000";
        // The value is a percentage taken off 1: 5 gives 1 - 5/100 = 0.95.
        QTest::newRow("tolerance 5") << "XsCbm12" << "5" << "tolerance" << "0.95";
        QTest::newRow("tolerance bad") << "XsCbm12" << "x" << "tolerance" << "1";
        // Qt's text to double conversion accepts "nan" and "inf" as numbers, so a check for failed
        // conversion alone would let these rows through.
        QTest::newRow("tolerance nan") << "XsCbm12" << "nan" << "tolerance" << "1";
        QTest::newRow("tolerance inf") << "XsCbm12" << "inf" << "tolerance" << "1";
        QTest::newRow("tolerance -inf") << "XsCbm12" << "-inf" << "tolerance" << "1";
        QTest::newRow("tolerance missing") << "XsCbm12" << "<null>" << "tolerance" << "1";
        // The blanks are trimmed and day 31 is cut to the last day of the period, 30 for the
        // November set in the test body. An empty value gives 26.
        QTest::newRow("reconcile month end") << "Jzdate" << " 31 " << "reconcile" << "30";
        QTest::newRow("reconcile empty") << "Jzdate" << "" << "reconcile" << "26";
        QTest::newRow("theme blue") << "XsCbm11" << "天蓝色" << "colour" << "#cedbef";
        QTest::newRow("theme standard") << "XsCbm11" << "标准" << "colour" << "#dedfce";
        // A list saved empty ("0"), or left empty, keeps the invoice basis.
        QTest::newRow("receipt source empty") << "YbszCbm7" << "" << "receipt" << "销售发票";
        QTest::newRow("receipt source saved empty") << "YbszCbm7" << "0" << "receipt" << "销售发票";
        QTest::newRow("receipt source notes") << "YbszCbm7" << "送货单" << "receipt" << "送货单";
        QTest::newRow("receipt source missing") << "YbszCbm7" << "<null>" << "receipt" << "销售发票";
        // "<sql null>" stores a row whose value is null, unlike "<null>", which stores no row;
        // both have to give the default.
        QTest::newRow("receipt source NULL") << "YbszCbm7" << "<sql null>" << "receipt" << "销售发票";
        QTest::newRow("payment source NULL") << "YbszCbm10" << "<sql null>" << "payment" << "采购发票";
        QTest::newRow("payment source empty") << "YbszCbm10" << "" << "payment" << "采购发票";
        QTest::newRow("payment source saved empty") << "YbszCbm10" << "0" << "payment" << "采购发票";
        QTest::newRow("payment source receipts") << "YbszCbm10" << "采购入库" << "payment" << "采购入库";
        QTest::newRow("business type") << "YbszCbm17" << "包装印刷" << "business" << "包装印刷";
        QTest::newRow("customer filter off") << "YbszCbm3" << "0" << "filter" << "off";
        // The filter holds the customers of user 5 and not C3, which belongs to user 6. The quote
        // in the first id must survive loading.
        QTest::newRow("customer filter on") << "YbszCbm3" << "-1" << "filter" << "A'1,B2";
    }
    void optionLoading()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, what);
        QFETCH(QString, expected);
        ScratchDb sdb(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        UseConnection use(sdb.con());
        // Clears the whole option table, so the row under test is the only one and all other
        // options load as missing.
        sdb.con().execute(QStringLiteral("delete from CodeRuls"));
        if (value != QLatin1String("<null>"))
            sdb.con().execute(QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values (:k, :v)"),
                              {{QStringLiteral("k"), key},
                               {QStringLiteral("v"), value == QLatin1String("<sql null>") ? QVariant() : QVariant(value)}});
        sdb.con().execute(QStringLiteral("insert into CustomerPower (fstrUserid, fstrCPID) values ('5', 'A''1'), ('5', 'B2'), ('6', 'C3')"));
        // Loads the options through the common connection, so the rows must be stored and
        // UseConnection in place before this call.
        LoginSucceeded(5, QStringLiteral("a@b"), false);
        // The period end has to be known before ApplyReconcileDay(), which limits the day to the
        // length of that month.
        PeriodEndDate = QDate(2026, 11, 30);
        ApplyReconcileDay();
        QString actual;
        if (what == QLatin1String("money"))
            actual = MoneyFormat;
        else if (what == QLatin1String("price"))
            actual = PriceFormat;
        else if (what == QLatin1String("tolerance"))
            actual = QString::number(OpenItemTolerance);
        else if (what == QLatin1String("reconcile"))
            actual = ReconcileDay;
        else if (what == QLatin1String("colour"))
            actual = FormColor.name() == GridColor.name() ? FormColor.name() : QStringLiteral("mixed");
        else if (what == QLatin1String("receipt"))
            actual = ReceiptSourceType;
        else if (what == QLatin1String("payment"))
            actual = PaymentSourceType;
        else if (what == QLatin1String("business"))
            actual = BusinessType;
        else
            actual = CustomerFilterOn ? CustomerFilterIds.join(u',') : QStringLiteral("off");
        QCOMPARE(actual, expected);
        QCOMPARE(LoginUserId, QStringLiteral("5"));
        // The login makes hints appear at once in every window.
        QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 0);
    }

    void customerFilterCondition_data() { testsupport::addEngineRows(); }
    // Sets the user id and the filter switch by hand instead of logging in, so that only the
    // building of the filter and its SQL condition are at work.
    void customerFilterCondition()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        UseConnection use(sdb.con());
        sdb.con().executeScript(QStringLiteral(
            "insert into Customer (fstrCustomerID, fstrCustomerName) values ('A''1', 'a');\n"
            "insert into Customer (fstrCustomerID, fstrCustomerName) values ('B2', 'b');\n"
            "insert into Customer (fstrCustomerID, fstrCustomerName) values ('C3', 'c');\n"
            "insert into CustomerPower (fstrUserid, fstrCPID) values ('5', 'A''1');\n"));
        LoginUserId = QStringLiteral("5");
        CustomerFilterOn = true;
        BuildCustomerFilter();
        QVariantMap p;
        const QString cond = CustomerFilterCondition(QStringLiteral("fstrCustomerID"), p);
        // The id A'1 must travel as a bound value in p; a quote in the condition would mean that
        // it was written into the text.
        QVERIFY(!cond.contains(u'\''));
        // The same text run without its values must find no customer, so forgetting to pass p
        // hides rows rather than showing all of them. The condition is appended after "1 = 1"
        // because it brings its own "and".
        QCOMPARE(column(sdb.con(), QStringLiteral("select fstrCustomerID from Customer where 1 = 1") + cond), QStringList{});
        auto q = sdb.con().exec(QStringLiteral("select fstrCustomerID from Customer where 1 = 1") + cond, p);
        QStringList seen;
        while (q.next())
            seen << q.value(0).toString();
        QCOMPARE(seen, QStringList{"A'1"});
        // A super user gets an empty condition and so sees all customers, even while the filter is
        // switched on and filled.
        IsSuperUser = true;
        p.clear();
        QVERIFY(CustomerFilterCondition(QStringLiteral("fstrCustomerID"), p).isEmpty());
    }
};

// The moc file is included after this because the class with Q_OBJECT is defined in a .cpp file,
// and its generated code needs the full definition above it.
TAVREL_TEST(LoginTest);
#include "LoginTest.moc"
