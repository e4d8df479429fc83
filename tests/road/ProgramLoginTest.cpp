// The door of each edition as a newcomer meets it: the program's own main started on a copy of
// the demo company (in a child process, offscreen, since the main makes its own application), the
// login window typed into with real keys, every box the program shows read and answered as a
// person would. A wrong password says so, counts, is logged, and the third in a row ends the
// program; the right one opens the main window, whose close ends the program cleanly. The login
// window shows before the database is opened: the driver types once the database is open (and
// the first start's box, which that brings, is answered), or, told to hurry, clicks at once.
#include "core/Dialogs.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "login/DataModule.h"
#include "login/Syst_LoginUnt.h"
#include "platform/data/Connection.h"
#include "platform/system/ProgramFolder.h"
#include "programs/ProgramMain.h"
#include "programs/SimpleProgram.h"
#include "simple/SimMainUnt.h"
#include "tests/road/RoadFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/ProgramDriver.h"
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace {

// ---- the child: the program's main, driven through its windows ----

struct LoginScript
{
    QString user;
    QStringList passwords; // one per attempt
    int next = 0;
    bool typing = false;
    bool mainSeen = false;
    bool hurry = false; // types and clicks as the window shows, before the database is open
    bool typeWhileOpening = false; // types the name as a person does, across the database's opening
    bool slow = false; // the name is being typed so: nothing is answered meanwhile
};

LoginScript &script()
{
    static LoginScript s;
    return s;
}

void say(const QString &line)
{
    std::printf("%s\n", QString(line).replace(QChar(13), u' ').replace(u'\n', u' ').toUtf8().constData());
    std::fflush(stdout);
}

QString boxText(QWidget *w)
{
    if (auto *d = qobject_cast<SystDialog *>(w))
        return d->MsgLbl->text();
    if (auto *b = qobject_cast<TSyst_BoxFrm *>(w))
        return b->MsgLbl->text();
    return {};
}

// Answers the box on top as a person does: a message with Return, a question with the button
// the script wants (no to the offer of a password, yes to leaving the program).
void answerBox(QWidget *w)
{
    const QString text = boxText(w);
    say(QStringLiteral("BOX ") + text);
    if (auto *q = qobject_cast<TSyst_YesOrNoFrm *>(w)) {
        QTest::mouseClick(text.contains(QStringLiteral("退出")) ? q->ConfirmBtn : q->RefuseBtn, Qt::LeftButton);
        return;
    }
    QTest::keyClick(w, Qt::Key_Return);
    if (w->isVisible()) {
        say(QStringLiteral("BOX TOOK NO RETURN"));
        w->close();
    }
}

void typeLogin(TSyst_LoginFrm *f)
{
    LoginScript &s = script();
    if (s.next >= s.passwords.size()) {
        // Every attempt was typed and the window is still there.
        say(QStringLiteral("LOGIN WINDOW STILL OPEN"));
        f->reject();
        return;
    }
    const QString password = s.passwords.at(s.next++);
    say(QStringLiteral("TYPE ") + s.user);
    // The window is the active one again once a box over it has gone (a click into it, offscreen).
    f->activateWindow();
    if (!QTest::qWaitForWindowActive(f, 2000))
        say(QStringLiteral("LOGIN WINDOW NOT ACTIVE"));
    road::typeInto(f->EDT_USER, s.user);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    if (QApplication::focusWidget() != f->edt_PASS) {
        say(QStringLiteral("RETURN DID NOT MOVE TO THE PASSWORD"));
        f->edt_PASS->setFocus();
    }
    // What the last attempt left there goes first.
    QTest::keyClick(f->edt_PASS, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f->edt_PASS, Qt::Key_Backspace);
    testsupport::typeKeys(password);
    // Return in the password runs the login; its boxes come while this key is handled.
    QTest::keyClick(f->edt_PASS, Qt::Key_Return);
}

// The widget being answered: its answer runs from a timer of its own, since a timer does not
// fire again while its own slot runs (and an answer may run a nested modal loop).
QPointer<QWidget> &answering()
{
    static QPointer<QWidget> w;
    return w;
}

void act()
{
    // A person typing his name looks at the keys, not at what comes up on the screen.
    if (script().slow)
        return;
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal == answering())
        return;
    if (modal && !boxText(modal).isNull()) {
        answering() = modal;
        QTimer::singleShot(0, modal, [modal] {
            answerBox(modal);
            answering() = nullptr;
        });
        return;
    }
    if (auto *f = qobject_cast<TSyst_LoginFrm *>(modal)) {
        // The database is opened while the login window waits; a person sees the first
        // start's box that its opening brings before typing.
        if (script().typing || !f->isVisible() || !DM || !DM->CON.isOpen())
            return;
        // The main window is made for a user who logged in, not while the login waits.
        if (MainWindow())
            say(QStringLiteral("MAIN WINDOW BEFORE THE LOGIN"));
        script().typing = true;
        QTimer::singleShot(0, f, [f] {
            typeLogin(f);
            script().typing = false;
        });
        return;
    }
    if (modal || script().mainSeen)
        return;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if ((qobject_cast<QMainWindow *>(w) || qobject_cast<TSimMainFrm *>(w)) && w->isVisible()) {
            script().mainSeen = true;
            say(QStringLiteral("MAIN ") + LoginUserName);
            // The login's results are on the window when it shows.
            if (auto *user = w->findChild<QLabel *>(QStringLiteral("Label1")))
                say(QStringLiteral("USER ") + user->text());
            QTimer::singleShot(0, w, [w] { w->close(); });
            return;
        }
    }
}

// Typed and clicked as the window shows, without a turn of the event loop in between: the click
// comes before the database has been opened.
void hurryLogin(TSyst_LoginFrm *f)
{
    LoginScript &s = script();
    s.typing = true;
    say(QStringLiteral("TYPE ") + s.user);
    QTest::keyClicks(f->EDT_USER->lineEdit(), s.user);
    QTest::keyClick(f->EDT_USER->lineEdit(), Qt::Key_Return);
    QTest::keyClicks(f->edt_PASS, s.passwords.value(s.next++));
    say(DM && DM->CON.isOpen() ? QStringLiteral("DATABASE OPEN AT THE CLICK") : QStringLiteral("DATABASE NOT YET OPEN AT THE CLICK"));
    QTest::keyClick(f->edt_PASS, Qt::Key_Return);
    s.typing = false;
}

// Sees the login window's Show before the window's own handling of it, which queues the opening
// of the database: the typing queued here runs first.
class HurryFilter : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show)
            if (auto *f = qobject_cast<TSyst_LoginFrm *>(o)) {
                qApp->removeEventFilter(this);
                QTimer::singleShot(0, f, [f] { hurryLogin(f); });
            }
        return false;
    }
};

// The name typed as the window shows, key by key into whatever holds the focus, as a keyboard
// sends them: its first two letters before the database is open, the rest once it is (when the
// first start's message comes, if it comes then); then the name the user box holds is told.
void typeWhileOpening(TSyst_LoginFrm *login)
{
    LoginScript &s = script();
    s.slow = true;
    const QString first = s.user.left(2), rest = s.user.mid(2);
    // The keys go where the focus is once the window is the active one.
    if (!QTest::qWaitForWindowActive(login, 2000))
        say(QStringLiteral("LOGIN WINDOW NOT ACTIVE"));
    if (DM && DM->CON.isOpen())
        say(QStringLiteral("DATABASE OPEN BEFORE THE FIRST KEY"));
    if (QWidget *f = QApplication::focusWidget())
        QTest::keyClicks(f, first);
    auto *poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, rest] {
        if (!DM || !DM->CON.isOpen())
            return;
        poll->stop();
        // A turn for what the opening brings up, as the person's next key comes a moment later.
        QTimer::singleShot(50, qApp, [poll, rest] {
            for (const QChar c : rest)
                if (QWidget *f = QApplication::focusWidget())
                    QTest::keyClicks(f, QString(c));
            QString held;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *f = qobject_cast<TSyst_LoginFrm *>(w))
                    held = f->EDT_USER->currentText();
            say(QStringLiteral("USER BOX HOLDS ") + held);
            script().slow = false;
            poll->deleteLater();
        });
    });
    poll->start();
}

class TypeWhileOpeningFilter : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show)
            if (auto *f = qobject_cast<TSyst_LoginFrm *>(o)) {
                qApp->removeEventFilter(this);
                QTimer::singleShot(0, f, [f] { typeWhileOpening(f); });
            }
        return false;
    }
};

void startDriving()
{
    if (script().hurry)
        qApp->installEventFilter(new HurryFilter(qApp));
    if (script().typeWhileOpening)
        qApp->installEventFilter(new TypeWhileOpeningFilter(qApp));
    auto *timer = new QTimer(qApp);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, &act);
    timer->start();
}

// args: edition ("full" or "simple"), program folder, user name, then one password per attempt.
// TAVREL_TEST_HURRY set: the first attempt is typed and clicked as the window shows.
int driveLogin(const std::vector<std::string> &args)
{
    if (args.size() < 3)
        return 2;
    script().hurry = qEnvironmentVariableIsSet("TAVREL_TEST_HURRY");
    script().typeWhileOpening = qEnvironmentVariableIsSet("TAVREL_TEST_TYPE_WHILE_OPENING");
    script().user = QString::fromStdString(args[2]);
    for (size_t i = 3; i < args.size(); ++i)
        script().passwords << QString::fromStdString(args[i]);
    sys::setProgramFolder(QString::fromStdString(args[1]));
    qAddPreRoutine(&startDriving);
    char name[] = "tavrel";
    char *argv[] = {name, nullptr};
    int argc = 1;
    const int rc = args[0] == "simple" ? RunSimpleProgram(argc, argv) : RunProgram(argc, argv, Edition::Full);
    say(QStringLiteral("EXIT %1").arg(rc));
    return 0;
}

TAVREL_PROGRAM_DRIVER(login, &driveLogin);

// ---- the test ----

struct ProgramRun
{
    QStringList lines;  // what the child saw and did
    QString errors;     // its standard error
    bool finished = false;
};

QList<QStringList> logRows(db::Connection &con)
{
    QList<QStringList> rows;
    auto q = con.exec(QStringLiteral("select IdUser, MSG from UCLog where MSG like '登录%' order by fintID"));
    while (q.next())
        rows << QStringList{q.value(0).toString(), q.value(1).toString()};
    return rows;
}

} // namespace

class ProgramLoginTest : public QObject
{
    Q_OBJECT

    static ProgramRun runIn(const road::ProgramFolder &folder, const QString &edition, const QString &user,
                            const QStringList &passwords, bool hurry = false, bool typeWhileOpening = false)
    {
        ProgramRun r;
        QProcess child;
        if (hurry || typeWhileOpening) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(hurry ? QStringLiteral("TAVREL_TEST_HURRY") : QStringLiteral("TAVREL_TEST_TYPE_WHILE_OPENING"), QStringLiteral("1"));
            child.setProcessEnvironment(env);
        }
        child.start(QCoreApplication::applicationFilePath(),
                    QStringList{QStringLiteral("--program"), QStringLiteral("login"), edition, folder.path(), user} + passwords);
        r.finished = testsupport::waitForFinished(child, 180000) && child.exitStatus() == QProcess::NormalExit;
        if (!r.finished)
            child.kill();
        r.lines = QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        r.errors = QString::fromUtf8(child.readAllStandardError());
        return r;
    }

    // Starts the edition's main on a fresh copy of the demo company and types the attempts.
    ProgramRun run(testsupport::ScratchDb &sdb, const QString &user, const QStringList &passwords, bool hurry = false,
                   bool typeWhileOpening = false)
    {
        ProgramRun r;
        road::ProgramFolder folder;
        QString edition = QStringLiteral("full");
        if (sdb.settings().dialect == db::Dialect::PostgreSQL) {
            const db::ConnectionSettings s = sdb.settings();
            folder.writeDatabase(s.host, s.port, s.database, s.user);
        } else {
            edition = QStringLiteral("simple");
            sdb.con().close();
            if (!QFile::copy(sdb.settings().database, TDM::simpleDatabasePath(folder.path())))
                return r;
        }
        r = runIn(folder, edition, user, passwords, hurry, typeWhileOpening);
        if (edition == QLatin1String("simple")) {
            // What the program wrote is in its own copy of the file.
            sdb.con().close();
            db::ConnectionSettings s = sdb.settings();
            s.database = TDM::simpleDatabasePath(folder.path());
            sdb.con().open(s);
        }
        return r;
    }

private slots:
    void wrongPasswordsEndTheProgram_data() { testsupport::addEngineRows(); }
    void wrongPasswordsEndTheProgram()
    {
        TAVREL_SCRATCH_DB(sdb, testsupport::ScratchDb::Schema::Demo);
        // Five tries are typed; the third wrong one ends the program, so two are never typed.
        const ProgramRun r = run(sdb, QStringLiteral("Admin"), QStringList(5, QStringLiteral("falsch")));
        QVERIFY2(r.finished, qPrintable(r.lines.join(u'\n') + r.errors));
        // From the first attempt on; the first start of a prepared database tells the
        // administrator about his first password at the first click, before the check.
        QStringList seen = r.lines.mid(r.lines.indexOf(QStringLiteral("TYPE Admin")));
        const QRegularExpression firstStart(QStringLiteral("^BOX\\s+初始登录.*"));
        QVERIFY2(seen.indexOf(firstStart) == 1, qPrintable(r.lines.join(u'\n')));
        seen.removeAt(1);
        QVERIFY2(!r.lines.contains(QStringLiteral("MAIN WINDOW BEFORE THE LOGIN")), qPrintable(r.lines.join(u'\n')));
        QStringList expected;
        for (int i = 0; i < 3; ++i)
            expected << QStringLiteral("TYPE Admin") << QStringLiteral("BOX 用户名或密码错误!");
        expected << QStringLiteral("BOX 登录次数过多，系统将退出！") << QStringLiteral("EXIT 0");
        QCOMPARE(seen, expected);
        // Each failure is in the operation log, under no user (nobody is logged in), naming the
        // account tried.
        QCOMPARE(logRows(sdb.con()), QList<QStringList>(3, QStringList{QStringLiteral("0"), QStringLiteral("登录失败：Admin")}));
    }

    void rightLoginOpensTheMainWindow_data() { testsupport::addEngineRows(); }
    void rightLoginOpensTheMainWindow()
    {
        TAVREL_SCRATCH_DB(sdb, testsupport::ScratchDb::Schema::Demo);
        // One wrong attempt, then the demo administrator's empty password.
        const ProgramRun r = run(sdb, QStringLiteral("Admin"), QStringList{QStringLiteral("falsch"), QString()});
        QVERIFY2(r.finished, qPrintable(r.lines.join(u'\n') + r.errors));
        const QStringList lines = r.lines;
        QVERIFY2(lines.contains(QStringLiteral("MAIN Admin")), qPrintable(lines.join(u'\n')));
        QCOMPARE(lines.filter(QStringLiteral("BOX 用户名或密码错误!")).size(), 1);
        QVERIFY2(!lines.contains(QStringLiteral("MAIN WINDOW BEFORE THE LOGIN")), qPrintable(lines.join(u'\n')));
        QVERIFY2(lines.filter(QRegularExpression(QStringLiteral("^USER 当前用户:\\S+ 类型:\\S+$"))).size() == 1, qPrintable(lines.join(u'\n')));
        QVERIFY2(lines.filter(QStringLiteral("操作错误")).isEmpty(), qPrintable(lines.join(u'\n')));
        QVERIFY2(lines.filter(QStringLiteral("TOOK NO RETURN")).isEmpty(), qPrintable(lines.join(u'\n')));
        QVERIFY2(lines.filter(QStringLiteral("DID NOT MOVE")).isEmpty(), qPrintable(lines.join(u'\n')));
        QCOMPARE(lines.last(), QStringLiteral("EXIT 0"));
        QCOMPARE(logRows(sdb.con()), (QList<QStringList>{{QStringLiteral("0"), QStringLiteral("登录失败：Admin")},
                                                         {QStringLiteral("1"), QStringLiteral("登录成功：Admin")}}));
        // Leaving the program stops its timers on their own thread: Qt says nothing at exit.
        QVERIFY2(!r.errors.contains(QStringLiteral("QBasicTimer")), qPrintable(r.errors));
    }

    // A login clicked before the database is open (a quick typist, a slow server) waits for it:
    // the first start's box comes, then the login goes on and opens the main window.
    void clickBeforeTheDatabaseIsOpenWaitsForIt_data() { testsupport::addEngineRows(); }
    void clickBeforeTheDatabaseIsOpenWaitsForIt()
    {
        TAVREL_SCRATCH_DB(sdb, testsupport::ScratchDb::Schema::Demo);
        const ProgramRun r = run(sdb, QStringLiteral("Admin"), QStringList{QString()}, true);
        QVERIFY2(r.finished, qPrintable(r.lines.join(u'\n') + r.errors));
        const QStringList lines = r.lines;
        const qsizetype click = lines.indexOf(QStringLiteral("DATABASE NOT YET OPEN AT THE CLICK"));
        QVERIFY2(click > 0 && lines.at(click - 1) == QStringLiteral("TYPE Admin"), qPrintable(lines.join(u'\n')));
        QVERIFY2(lines.indexOf(QRegularExpression(QStringLiteral("BOX\\s+初始登录.*"))) > click, qPrintable(lines.join(u'\n')));
        QVERIFY2(lines.contains(QStringLiteral("MAIN Admin")), qPrintable(lines.join(u'\n')));
        QCOMPARE(lines.last(), QStringLiteral("EXIT 0"));
        QCOMPARE(logRows(sdb.con()), (QList<QStringList>{{QStringLiteral("1"), QStringLiteral("登录成功：Admin")}}));
    }

    // A name typed while the database opens behind the login window stays whole: the first
    // start's message takes none of its keys, and still comes before the login goes on.
    void nameTypedWhileTheDatabaseOpensStaysWhole_data() { testsupport::addEngineRows(); }
    void nameTypedWhileTheDatabaseOpensStaysWhole()
    {
        TAVREL_SCRATCH_DB(sdb, testsupport::ScratchDb::Schema::Demo);
        const ProgramRun r = run(sdb, QStringLiteral("Admin"), QStringList{QString()}, false, true);
        QVERIFY2(r.finished, qPrintable(r.lines.join(u'\n') + r.errors));
        const QStringList lines = r.lines;
        QVERIFY2(lines.filter(QStringLiteral("USER BOX HOLDS")) == QStringList{QStringLiteral("USER BOX HOLDS Admin")},
                 qPrintable(lines.join(u'\n')));
        if (lines.contains(QStringLiteral("DATABASE OPEN BEFORE THE FIRST KEY")))
            qInfo("the database opened before the first key: the name was typed after it");
        const qsizetype box = lines.indexOf(QRegularExpression(QStringLiteral("BOX\\s+初始登录.*")));
        QVERIFY2(box > 0 && box < lines.indexOf(QStringLiteral("MAIN Admin")), qPrintable(lines.join(u'\n')));
        QCOMPARE(lines.last(), QStringLiteral("EXIT 0"));
    }

    // A server that cannot be reached is named after the login window shows, and the program
    // ends without a main window.
    void unreachableServerEndsTheProgram()
    {
        road::ProgramFolder folder;
        folder.writeDatabase(QStringLiteral("127.0.0.1"), 1, QStringLiteral("tavrel"), QStringLiteral("tavrel"));
        const ProgramRun r = runIn(folder, QStringLiteral("full"), QStringLiteral("Admin"), QStringList{QString()});
        QVERIFY2(r.finished, qPrintable(r.lines.join(u'\n') + r.errors));
        QCOMPARE(r.lines, (QStringList{QStringLiteral("BOX 连接数据库失败！请重新选择登陆服务器"),
                                       QStringLiteral("BOX 您必须指定UserPowSetAUC组件的数据库连接属性！"),
                                       QStringLiteral("EXIT 0")}));
    }

    // The question that offers a password to an administrator logged in with an empty one comes in
    // the start that gives him his first password, and not in a later start, the password still
    // empty (the question was answered no).
    void emptyPasswordAskedAtTheFirstStartOnly_data() { testsupport::addEngineRows(); }
    void emptyPasswordAskedAtTheFirstStartOnly()
    {
        TAVREL_SCRATCH_DB(sdb, testsupport::ScratchDb::Schema::Demo);
        const QString question = QStringLiteral("BOX Admin的密码是空的，请设置一个密码。现在设置吗？");
        const ProgramRun first = run(sdb, QStringLiteral("Admin"), QStringList{QString()});
        QVERIFY2(first.finished && first.lines.contains(QStringLiteral("MAIN Admin")), qPrintable(first.lines.join(u'\n') + first.errors));
        QCOMPARE(first.lines.count(question), 1);
        if (sdb.settings().dialect == db::Dialect::SQLite) {
            // The next start is on the file the first one left.
            const QString file = sdb.settings().database;
            QVERIFY(QFile::remove(file));
            sdb.con().execute(QStringLiteral("vacuum into '%1'").arg(QString(file).replace(u'\'', QStringLiteral("''"))));
        }
        const ProgramRun second = run(sdb, QStringLiteral("Admin"), QStringList{QString()});
        QVERIFY2(second.finished && second.lines.contains(QStringLiteral("MAIN Admin")), qPrintable(second.lines.join(u'\n')));
        QVERIFY2(!second.lines.contains(question), qPrintable(second.lines.join(u'\n')));
    }
};

TAVREL_TEST(ProgramLoginTest);
#include "ProgramLoginTest.moc"
