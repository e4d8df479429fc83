// The door of each edition as a newcomer meets it: the program's own main started on a copy of
// the demo company (in a child process, offscreen, since the main makes its own application), the
// login window typed into with real keys, every box the program shows read and answered as a
// person would. A wrong password says so, counts, is logged, and the third in a row ends the
// program; the right one opens the main window, whose close ends the program cleanly.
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
        if (script().typing || !f->isVisible())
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

void startDriving()
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, &act);
    timer->start();
}

// args: edition ("full" or "simple"), program folder, user name, then one password per attempt.
int driveLogin(const std::vector<std::string> &args)
{
    if (args.size() < 3)
        return 2;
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

    // Starts the edition's main on a fresh copy of the demo company and types the attempts.
    ProgramRun run(testsupport::ScratchDb &sdb, const QString &user, const QStringList &passwords)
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
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    QStringList{QStringLiteral("--program"), QStringLiteral("login"), edition, folder.path(), user} + passwords);
        r.finished = child.waitForFinished(180000) && child.exitStatus() == QProcess::NormalExit;
        if (!r.finished)
            child.kill();
        r.lines = QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        r.errors = QString::fromUtf8(child.readAllStandardError());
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
        // From the first attempt on (before it, the first start of a prepared database tells the
        // administrator about his first password).
        const QStringList seen = r.lines.mid(r.lines.indexOf(QStringLiteral("TYPE Admin")));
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

    // The question that offers a password to an administrator logged in with an empty one comes in
    // the start that gives him his first password, and not in a later start, the password still
    // empty (the question was answered no).
    void emptyPasswordAskedAtTheFirstStartOnly_data() { testsupport::addEngineRows(); }
    void emptyPasswordAskedAtTheFirstStartOnly()
    {
        TAVREL_SCRATCH_DB(sdb, testsupport::ScratchDb::Schema::Demo);
        const QString question = QStringLiteral("BOX Admin的密码是空的，请设置一个密码。现在设置吗？");
        const ProgramRun first = run(sdb, QStringLiteral("Admin"), QStringList{QString()});
        QVERIFY2(first.finished && first.lines.contains(QStringLiteral("MAIN Admin")), qPrintable(first.lines.join(u'\n')));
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
