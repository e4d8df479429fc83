/*
 * Runs the simple edition's main window against a real SQLite file in a temporary program folder,
 * from the start sequence and login to backup, restore and exit. Most tests go through
 * startWindow(), which creates the folder, starts the window, stores rights and other rows, and
 * only then logs in, because the window is shown with what it finds at that point. Dialog answers
 * are queued beforehand in a ScriptedDialogService, while file choice, sound, program launch and
 * quitting are replaced through function members of the window. Both the program's connection in
 * the global DM and separate connections to the files are used to check data. cleanup() takes down
 * window, DM and folder in that order.
 */
#include "core/CaptionBarSkin.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "login/DataModule.h"
#include "login/LoginSession.h"
#include "simple/SIM_Xtdh_XsglUnt.h"
#include "simple/SimArtwork.h"
#include "simple/SimDatabaseFile.h"
#include "simple/SimMainUnt.h"
#include "login/StartUp.h"
#include "login/Syst_LoginUnt.h"
#include "platform/data/Connection.h"
#include "platform/data/Migrator.h"
#include "platform/system/IniFile.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/SkinImages.h"
#include "platform/widgets/CaptionBar.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ShownHelp.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QFileDialog>
#include <QTreeView>
#include <QHeaderView>
#include <QTimer>
#include <QApplication>
#include <QTest>
#include <memory>

#if __has_include("login/Rights.h")
#include "login/Rights.h"
#endif

using Kind = ScriptedDialogService::Kind;

namespace {

// The leading part of the failure messages. A reason may follow it, so some tests compare the
// whole text and others only its beginning.
const QString ExportFailed = QStringLiteral("数据导出失败,请检查指定文件的有效性");
const QString ImportFailed = QStringLiteral("数据导入失败,请检查指定文件的有效性");

// A program folder with the skin pictures, the program's date format and the simple edition's
// database file, as the run command leaves it.
struct ProgramFolder
{
    // The directory and all that the tests put in it are removed when this object is destroyed, so
    // whoever has the database open must let go of it first.
    QTemporaryDir dir;
    ProgramFolder()
    {
        sys::SkinImages::generateDefaults(dir.filePath(QStringLiteral("ConfigFile")));
        // The path comes from the same function the tests use to find the live file, so both agree
        // on where the database lies.
        testsupport::createSqliteDatabase(TDM::simpleDatabasePath(dir.path()));
        // An ini file in content, whatever its extension says.
        sys::IniFile ini(dir.filePath(QStringLiteral("Morvane.dll")));
        // windowAfterLogin() expects the date in the status panel in this form.
        ini.writeString(QStringLiteral("Locale"), QStringLiteral("ShortDateFormat"), QStringLiteral("yyyy-MM-dd"));
        ini.save();
    }
    QString path() const { return dir.path(); }
    QString file(const QString &name) const { return dir.filePath(name); }
};

// Logs in as the administrator (empty password) in the login window when it is shown.
void answerLogin(ScriptedDialogService &dialogs)
{
    // Queues the answer; it must be in place before login() is called, which waits on the modal
    // window. The button's handler is called directly and the window's own result is passed on. A
    // window of another type is answered with 0.
    dialogs.onModal([](QWidget *w) {
        auto *f = qobject_cast<TSyst_LoginFrm *>(w);
        if (!f)
            return 0;
        f->EDT_USER->setEditText(QStringLiteral("Admin"));
        f->edt_PASS->clear();
        f->btn_loginClick();
        return f->result();
    });
    // A new database: Admin's empty password is offered a change after the login.
    dialogs.answerYesNo(false);
}

// Returns the first column of the first row as a number, or -1 without a row, so that "no row"
// differs from a count of 0.
int count(const QString &sql, const QVariantMap &params = {})
{
    auto q = DM->CON.exec(sql, params);
    return q.next() ? q.value(0).toInt() : -1;
}

// Gives user 1, the administrator, the named rights by writing them to the table. It needs DM with
// an open connection, so it runs after start(), and before the login so that the session begins
// with them. A key is the object name of an item in the rights tree, such as M_Base_BackupAct.
void grantAdmin(const QStringList &keys)
{
    for (const QString &k : keys)
        DM->CON.execute(QStringLiteral("insert into UserPowerTable (IdUser, Modulo, ObjName) values (1, 'NewProject', :k)"),
                        {{QStringLiteral("k"), k}});
}

// Deletes before inserting, so a key has one row however often it is set and a later read finds
// the latest value.
void putOption(const QString &key, const QString &value)
{
    DM->CON.execute(QStringLiteral("delete from CodeRuls where ProjName = :k"), {{QStringLiteral("k"), key}});
    DM->CON.execute(QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values (:k, :v)"),
                    {{QStringLiteral("k"), key}, {QStringLiteral("v"), value}});
}

// A marker row in a table every database of ours has.
void putMarker(const QString &value)
{
    putOption(QStringLiteral("SimTestMarker"), value);
}

// Reads the marker through the program's own connection, and so tells which database DM is working
// on. It is empty if no marker was written.
QString marker()
{
    auto q = DM->CON.exec(QStringLiteral("select CodeRuls from CodeRuls where ProjName = 'SimTestMarker'"));
    return q.next() ? q.value(0).toString() : QString();
}

// Reads the marker through a separate connection, which shows what the file holds apart from the
// running program. A file that cannot be opened gives a text of its own and is not mistaken for
// one without a marker.
QString markerIn(const QString &file)
{
    db::Connection con;
    db::ConnectionSettings s;
    s.database = file;
    if (!con.open(s))
        return QStringLiteral("<not opened>");
    auto q = con.exec(QStringLiteral("select CodeRuls from CodeRuls where ProjName = 'SimTestMarker'"));
    return q.next() ? q.value(0).toString() : QString();
}

// A file that cannot be read gives an empty array, which then fails the comparison of its bytes.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The folder is declared before the window, so that even without cleanup() the window would be
// destroyed first.
class SimMainWindowTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<TSimMainFrm> m_win;

    // Starts the window in a new program folder; grants run between the start and the login.
    bool startWindow(ScriptedDialogService &dialogs, const QStringList &grants = {},
                     const std::function<void()> &beforeLogin = {})
    {
        // The folder is made known as the program folder before the window is constructed and
        // started in it.
        m_folder = std::make_unique<ProgramFolder>();
        sys::setProgramFolder(m_folder->path());
        m_win = std::make_unique<TSimMainFrm>();
        if (!m_win->start(m_folder->path()))
            return false;
        // From here DM is connected, so rows can be written; they have to be there before the
        // login below.
        grantAdmin(grants);
        if (beforeLogin)
            beforeLogin();
        answerLogin(dialogs);
        // showAfterLogin() is reached only after a successful login. Callers have to check the
        // result, because after a failure m_win may exist but is not shown.
        return m_win->login() && m_win->showAfterLogin();
    }

    QString dbPath() const { return TDM::simpleDatabasePath(m_folder->path()); }

private slots:
    void init()
    {
        ResetLoginContext();
        SetEdition(Edition::Simple);
    }

    void adminItemPathsFollowTheRightsTree()
    {
        // The program's session stores the first administrator's rights before the tree exists.
        TSimMainFrm w;
        // The paths are static and spelled out apart from the menu, so they can drift when an item
        // is moved. The test rebuilds each path from the real tree to catch that.
        const TQuvUserControl::AdminItemPaths paths = TSimMainFrm::adminItemPaths();
        const QList<std::pair<QAction *, QStringList>> items{
            {w.M_xtgl, paths.userManage}, {w.M_jsgl, paths.roleManage}, {w.M_xgmm, paths.changePassword}, {w.M_czrz, paths.log}};
        // Climbs from the item through its parents until there is none or one without a name. The
        // order is therefore the item's own name first and the topmost menu last.
        for (const auto &[item, path] : items) {
            QStringList inTree;
            for (QAction *a = item; a && !a->objectName().isEmpty(); a = TQuvUserDefine::parentItem(a))
                inTree << a->objectName();
            // An item that hung outside the tree would give a path of one name; at least one
            // parent is required.
            QVERIFY(inTree.size() > 1);
            QCOMPARE(path, inTree);
        }
    }
    // The order matters: the window goes before the DM it works with, and DM before the folder
    // that holds its open database file. DM is set to null so that nothing reaches the deleted
    // object. Deleting a null DM is harmless, for tests that create none.
    void cleanup()
    {
        m_win.reset();
        ClearWindowRegistry();
        delete DM;
        DM = nullptr;
        m_folder.reset();
        sys::setProgramFolder(QString());
    }

    void windowAfterLogin()
    {
        ScriptedDialogService dialogs;
        QVERIFY(startWindow(dialogs));
        TSimMainFrm &w = *m_win;
        QCOMPARE(w.objectName(), QStringLiteral("MainFrm"));
        // The service's main window must be this object, since actions run through the service
        // rely on it.
        QCOMPARE(MainWindow(), &w);
        QVERIFY(w.isVisible());
        const QRect screen = w.screen()->geometry();
        // The window fills the screen less 30 pixels of height (where the frame goes is the window system's).
        QCOMPARE(w.size(), QSize(screen.width(), screen.height() - 30));
        QCOMPARE(w.Label1->text(), QStringLiteral("当前用户:Admin 类型:超级用户"));
        QCOMPARE(w.StatusPanel0->text(), QStringLiteral("【") + CompanyName + QStringLiteral("】"));
        // Checks the form only, since the time moves on: "服务器时间:2026-01-31 08:05:09" would match.
        QVERIFY2(QRegularExpression(QStringLiteral("^服务器时间:\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")).match(w.StatusPanel1->text()).hasMatch(),
                 qPrintable(w.StatusPanel1->text()));
        QVERIFY(w.MsgPnl->text().isEmpty());
        // The navigation page is the one child page, filling the client area.
        const auto pages = w.ClientArea->subWindowList();
        QCOMPARE(pages.size(), 1);
        QVERIFY(qobject_cast<TSIM_Xtdh_XsglFrm *>(pages.first()->widget()));
        QVERIFY(pages.first()->isMaximized());
        // The component's items sit in the hidden rights tree; the role item is hidden.
        for (const char *name : {"M_xtgl", "M_jsgl", "M_xgmm", "M_czrz"})
            QVERIFY2(w.MainMenu1->findChild<QAction *>(QString::fromLatin1(name)), name);
        QVERIFY(!w.N16->isVisible());
        QVERIFY(!w.YwyItm->isVisible());
    }

    void startOrder()
    {
        // The splash is up before the session starts; the login window is made at the sixth step,
        // with the bar at 2 and then 3; the splash is gone before the login shows. No main window
        // is made while the login waits: the program makes it for a user who logged in.
        ScriptedDialogService dialogs;
        // This test does without startWindow(), because it follows the start sequence itself, in
        // which no main window exists yet.
        m_folder = std::make_unique<ProgramFolder>();
        const QString folder = m_folder->path();
        StartSequence seq(true);
        LoginSession session;
        // The session needs the paths of the administrator's items and has no menu to read them
        // from at this stage.
        session.adminItemPaths = TSimMainFrm::adminItemPaths();
        StartSequence::Steps steps = SessionSteps(session, folder);
        // The flags start with the values that would fail the checks below. A step that is never
        // run therefore fails the test instead of passing unnoticed.
        bool splashBeforeStart = false;
        int progressAtLoginWindow = -1;
        bool loginWindowMade = false, splashAtLogin = true, mainWindowMade = true;
        // The original step is copied out before it is replaced. The wrapper looks at the splash
        // and then calls the copy; calling steps.start would call itself.
        const auto start = steps.start;
        steps.start = [&] {
            splashBeforeStart = seq.splashAlive() && seq.progress() == 1;
            return start();
        };
        const auto makeLogin = steps.createLoginWindow;
        steps.createLoginWindow = [&] {
            // A failed check leaves only this lambda, but then the progress stays -1 and the
            // comparison below fails too.
            QVERIFY(!session.loginWindow());
            progressAtLoginWindow = seq.progress();
            makeLogin();
        };
        // This step is replaced outright, so no login window has to be answered. Returning false
        // stands for a login that was given up, and run() must then return false as well.
        steps.runLogin = [&] {
            loginWindowMade = session.loginWindow() != nullptr;
            splashAtLogin = seq.splashAlive();
            mainWindowMade = MainWindow() != nullptr;
            return false;
        };
        QVERIFY(!seq.run(steps));
        QVERIFY(splashBeforeStart);
        QCOMPARE(progressAtLoginWindow, 2);
        QVERIFY(loginWindowMade);
        QVERIFY(!splashAtLogin);
        QVERIFY(!mainWindowMade);
        // The bar moves from 2 to 3 with the making of the login window and goes no further
        // without a login.
        QCOMPARE(seq.progress(), 3);
    }

    void noUserEndsTheShowing()
    {
        ScriptedDialogService dialogs;
        m_folder = std::make_unique<ProgramFolder>();
        m_win = std::make_unique<TSimMainFrm>();
        QVERIFY(m_win->start(m_folder->path()));
        // start() has opened the database but nobody has logged in, so the showing must be
        // refused.
        QVERIFY(!m_win->showAfterLogin());
        QVERIFY(!m_win->isVisible());
    }

    // Every rights action has exactly one item in the tree, and the stored keys are unique and
    // fit the rights table's column.
    void rightsTreeHoldsTheCatalogue()
    {
        TSimMainFrm w;
        const QList<QAction *> rights = w.ActionList2->findChildren<QAction *>();
        // The exact size of the catalogue; adding or removing a right in ActionList2 means
        // changing this number.
        QCOMPARE(rights.size(), 138);
        QSet<QString> keys;
        // Counts for each action how many tree items carry it. An action that is carried by none
        // reads as 0 through value() and fails the check for exactly 1.
        QHash<QAction *, int> carried;
        // Held in a std::function because it calls itself for submenus. The key set is shared by
        // all levels, so two items of the same name clash even in different menus.
        std::function<void(const QMenu *)> walk = [&](const QMenu *menu) {
            for (QAction *item : menu->actions()) {
                QVERIFY2(!item->objectName().isEmpty(), qPrintable(item->text()));
                QVERIFY2(!keys.contains(item->objectName()), qPrintable(item->objectName()));
                QVERIFY2(item->objectName().size() <= 50, qPrintable(item->objectName()));
                // Added only after the checks above, or the item would be found as its own
                // duplicate.
                keys.insert(item->objectName());
#if __has_include("login/Rights.h")
                if (QAction *a = RightsItemAction(item))
                    ++carried[a];
#endif
                if (item->menu())
                    walk(item->menu());
            }
        };
        walk(w.MainMenu1);
        for (const char *name : {"M_xtgl", "M_jsgl", "M_xgmm", "M_czrz"})
            QVERIFY2(keys.contains(QString::fromLatin1(name)), name);
        QVERIFY(!w.M_jsgl->isVisible());
#if __has_include("login/Rights.h")
        // Looks from the actions' side: the walk shows that the items are sound, this shows that
        // no right was left out or entered twice.
        for (QAction *r : rights)
            QVERIFY2(carried.value(r) == 1, qPrintable(r->objectName()));
        // Every function action is a right, the page and the calculator too.
        for (QAction *f : w.ActionList1->findChildren<QAction *>())
            QVERIFY2(carried.value(f) == 1, qPrintable(f->objectName()));
#endif
    }

    void actionsFollowRightsAndWindows_data()
    {
        QTest::addColumn<QString>("actionName");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<bool>("registered");
        QTest::addColumn<bool>("enabled");
        // An action that opens a window needs both the right and a registered window class; the
        // next two rows take away one of them each.
        QTest::newRow("granted, window there") << "Sale_Reg_SaleOwAct" << true << true << true;
        QTest::newRow("granted, no window yet") << "Sale_Reg_SaleOwAct" << true << false << false;
        QTest::newRow("window, no right") << "Sale_Reg_SaleOwAct" << false << true << false;
        // Stays disabled even with the right, because there is nothing for it to open.
        QTest::newRow("idle action, granted") << "Sale_Rpt_CustomerPriceAct" << true << true << false;
        // The calculator needs only its right, although no window is registered for it.
        QTest::newRow("calculator, granted") << "Base_CalculatorAct" << true << false << true;
        QTest::newRow("calculator, no right") << "Base_CalculatorAct" << false << false << false;
        QTest::newRow("page, no right") << "Xtdh_xsMAct" << false << false << false;
    }
    void actionsFollowRightsAndWindows()
    {
        QFETCH(QString, actionName);
        QFETCH(bool, granted);
        QFETCH(bool, registered);
        QFETCH(bool, enabled);
        ScriptedDialogService dialogs;
        const QString cls = TSimMainFrm::windowOf(actionName);
        QStringList grants;
        // The stored key is the name of the tree item, which is the action's name with "M_" in
        // front.
        if (granted)
            grants << QStringLiteral("M_") + actionName;
        QVERIFY(startWindow(dialogs, grants));
        TSimMainFrm &w = *m_win;
        QAction *a = w.action(actionName);
        QVERIFY(a);
        // Checked before anything is registered, so even a granted action starts out disabled, and
        // its tip tells why.
        if (!cls.isEmpty()) {
            QVERIFY(!a->isEnabled());
            QCOMPARE(a->toolTip(), TSimMainFrm::unavailableTip());
        }
        if (registered && !cls.isEmpty()) {
            // Windows that land later register themselves; the main window then re-evaluates.
            RegisterWindow(cls, WindowKind::List, [] { return new QWidget; });
            // Registering alone does not change the actions; the window has to be asked to look at
            // the registry again.
            w.refreshWindowAvailability();
        }
        QCOMPARE(a->isEnabled(), enabled);
        QCOMPARE(MainActionEnabled(actionName), enabled);
        if (actionName == QLatin1String("Sale_Reg_SaleOwAct")) {
            // The navigation page's picture follows the action and runs it.
            auto *page = w.ClientArea->subWindowList().first()->widget()->findChild<simart::PictureButton *>(
                QStringLiteral("Image9"));
            QCOMPARE(page->isEnabled(), enabled);
            int opened = 0;
            // An answer is queued only when a window is expected. It counts the openings, so the
            // disabled picture must leave the count at 0.
            if (enabled)
                dialogs.onModal([&opened](QWidget *) {
                    ++opened;
                    return 1;
                });
            page->click();
            QCOMPARE(opened, enabled ? 1 : 0);
        }
    }

    void requisitionEntriesTellTheirUse()
    {
        ScriptedDialogService dialogs;
        // Both entries lead to the same window class, so one registration serves them both. Which
        // use is meant is told by the main window's Tag.
        QVERIFY(startWindow(dialogs, {QStringLiteral("M_Kcgl_Reg_DrawMatAct"), QStringLiteral("M_Kcgl_Reg_DrawMat1Act")}));
        RegisterWindow(QStringLiteral("TStora_RecMater_ListDetailFrm"), WindowKind::Document, [] { return new QWidget; });
        m_win->refreshWindowAvailability();
        auto *page = qobject_cast<TSIM_Xtdh_XsglFrm *>(m_win->ClientArea->subWindowList().first()->widget());
        QList<int> tags;
        QList<QWidget *> windows;
        // One answer for each of the four openings below. Tag is read while the window is being
        // shown, which is when the window itself would read it.
        for (int i = 0; i < 4; ++i)
            dialogs.onModal([&](QWidget *shown) {
                tags << MainWindow()->property("Tag").toInt();
                windows << shown;
                return 1;
            });
        page->Image21->click();
        page->Image7->click();
        // The menu's two entries tell it as well.
        m_win->action(QStringLiteral("Kcgl_Reg_DrawMat1Act"))->trigger();
        m_win->action(QStringLiteral("Kcgl_Reg_DrawMatAct"))->trigger();
        // In order: Image21 gives 1, Image7 gives 0, DrawMat1Act gives 1 and DrawMatAct gives 0.
        // The alternation also shows that a 1 is put back to 0 and does not stick.
        QCOMPARE(tags, (QList<int>{1, 0, 1, 0}));
        QCOMPARE(windows.size(), 4);
        // The second opening shows the same widget as the first, so the window is kept and must
        // take its use from Tag each time. The pointers are only compared.
        QCOMPARE(windows.at(0), windows.at(1));
    }

    void pageHelpIsShipped()
    {
        // F1 on the page shows its help page, which the build puts in the collection beside the programs.
        sys::setProgramFolder(testsupport::shippedProgramFolder());
        // The help page is named after the page's object name, so a temporary page is made just to
        // ask for it. Both answers are stored first, so that the program folder is put back before
        // a failing check can leave the test.
        const bool pageShipped = widgets::HelpWindow::hasTopic(TSIM_Xtdh_XsglFrm().objectName() + QStringLiteral(".htm"));
        const bool startShipped = widgets::HelpWindow::hasTopic(QStringLiteral("WELCOME.htm"));
        sys::setProgramFolder({});
        QVERIFY(pageShipped);
        QVERIFY(startShipped);
    }

    void closedPageIsMadeAnew()
    {
        ScriptedDialogService dialogs;
        QVERIFY(startWindow(dialogs, {QStringLiteral("M_Xtdh_xsMAct")}));
        // QPointer turns null when the widget is destroyed, which is what the wait below looks
        // for.
        QPointer<QWidget> first = m_win->ClientArea->subWindowList().first()->widget();
        first->close();
        // Waits, because a closed widget may be destroyed only once the event loop runs. The
        // action is triggered after that, so it cannot simply bring back the old page.
        QTRY_VERIFY(first.isNull());
        m_win->action(QStringLiteral("Xtdh_xsMAct"))->trigger();
        const auto pages = m_win->ClientArea->subWindowList();
        // Exactly one page: no empty frame of the closed one may remain beside the new one.
        QCOMPARE(pages.size(), 1);
        QVERIFY(qobject_cast<TSIM_Xtdh_XsglFrm *>(pages.first()->widget()));
    }

    void backupCopiesTheOpenDatabase_data()
    {
        // The answer to the program's question; chooseFile then tells whether the file dialog
        // returns a path or is cancelled.
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("chooseFile");
        QTest::newRow("done") << true << true;
        QTest::newRow("question declined") << false << false;
        QTest::newRow("dialog cancelled") << true << false;
    }
    void backupCopiesTheOpenDatabase()
    {
        QFETCH(bool, confirm);
        QFETCH(bool, chooseFile);
        ScriptedDialogService dialogs;
        QVERIFY(startWindow(dialogs, {QStringLiteral("M_Base_BackupAct")}));
        // Written through the open connection: it sits in the write-ahead log, not yet in the file.
        putMarker(QStringLiteral("备份前"));
        const QString target = m_folder->file(QStringLiteral("copy/Morvane20260101.mdb"));
        // The folder has to exist, since a backup into a missing one fails, as
        // backupIntoUnusableFileFails() shows.
        QDir().mkpath(QFileInfo(target).path());
        QList<TSimMainFrm::FileRequest> requests;
        // Stands in for the file dialog and records what it was asked for. An empty string means
        // the user cancelled.
        m_win->fileDialog = [&](const TSimMainFrm::FileRequest &r) {
            requests << r;
            return chooseFile ? target : QString();
        };
        dialogs.answerYesNo(confirm);
        // Messages shown up to now are left out, so only those of the backup are compared.
        const int shownBefore = dialogs.texts(Kind::Message).size();
        QVERIFY(m_win->N189->isEnabled());
        m_win->N189->trigger();
        // After a "no" the file dialog must not appear at all.
        QCOMPARE(requests.size(), confirm ? 1 : 0);
        if (confirm) {
            QVERIFY(requests.first().save);
            QCOMPARE(requests.first().defaultSuffix, QStringLiteral("mdb"));
            QCOMPARE(requests.first().fileName, TSimMainFrm::backupFileName(QDate::currentDate()));
        }
        const QStringList shown = dialogs.texts(Kind::Message).mid(shownBefore);
        // Covers both the declined question and the cancelled dialog: no message and no file.
        if (!chooseFile) {
            QVERIFY(shown.isEmpty());
            QVERIFY(!QFile::exists(target));
            return;
        }
        QCOMPARE(shown, QStringList{QStringLiteral("数据导出成功！")});
        QVERIFY(DM->CON.isOpen());
        // The copy travels alone: nothing of it lives in a log beside it, and its header asks
        // for none.
        QVERIFY(!QFile::exists(target + QStringLiteral("-wal")));
        // Bytes 18 and 19 of an SQLite header are the write and read versions: 1 means a rollback
        // journal, 2 a write-ahead log. Both must be 1 for the copy to be usable without a log
        // beside it.
        QCOMPARE(fileBytes(target).mid(18, 2), QByteArray("\x01\x01", 2));
        // Read from the copy itself, which proves that content still in the live log was taken
        // along.
        QCOMPARE(markerIn(target), QStringLiteral("备份前"));
    }

    // The backup's own file dialog shows each column of its list whole: a file's date, size and
    // kind are read, not guessed from "16 Dec…" or "JET…ase".
    void backupFileDialogColumnsWhole()
    {
        ScriptedDialogService dialogs;
        QVERIFY(startWindow(dialogs, {QStringLiteral("M_Base_BackupAct")}));
        dialogs.answerYesNo(true);
        bool seen = false;
        QStringList cut;
        // Runs from a timer while trigger() is held by the dialog, and tries again every 50 ms
        // until a file dialog is the active modal window. It is a std::function so that it can
        // hand itself to the next timer.
        std::function<void()> inspect = [&] {
            auto *fd = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!fd) {
                QTimer::singleShot(50, inspect);
                return;
            }
            seen = true;
            auto *tree = fd->findChild<QTreeView *>(QStringLiteral("treeView"));
            if (!tree) {
                fd->reject();
                return;
            }
            // The folder's files come in the background.
            QTRY_VERIFY_WITH_TIMEOUT(tree->model()->rowCount(tree->rootIndex()) > 0, 5000);
            // Lets pending layout work finish, so that the column widths measured below are the
            // final ones.
            QApplication::processEvents();
            const QFontMetrics fm(tree->font());
            QHeaderView *header = tree->header();
            // Starts at 1: the first column, the file's name, is not checked.
            for (int c = 1; c < header->count(); ++c) {
                if (header->isSectionHidden(c))
                    continue;
                // With the margins a text 70 pixels wide needs a section of at least 76. Each text
                // that does not fit is noted with its widths, so a failure lists them all.
                for (int r = 0; r < tree->model()->rowCount(tree->rootIndex()); ++r) {
                    const QString text = tree->model()->index(r, c, tree->rootIndex()).data().toString();
                    // Drawn 3 pixels in from either edge.
                    if (fm.horizontalAdvance(text) + 6 > header->sectionSize(c))
                        cut << QStringLiteral("\"%1\" (%2 px) in %3 px").arg(text).arg(fm.horizontalAdvance(text)).arg(header->sectionSize(c));
                }
            }
            // Closes the dialog without a file, which lets trigger() return and leaves nothing to
            // back up.
            fd->reject();
        };
        // The timer is set before the dialog opens, because trigger() does not return while it is
        // up; it fires in the dialog's own event loop.
        QTimer::singleShot(0, inspect);
        m_win->N189->trigger();
        // Without this the test would pass on an empty list even if no dialog had appeared.
        QVERIFY(seen);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    }

    void backupIntoUnusableFileFails_data()
    {
        QTest::addColumn<QString>("target"); // beside the program; "*" the open database's file
        QTest::addColumn<QString>("shown");
        QTest::newRow("missing folder") << "no/such/folder/x.mdb" << ExportFailed;
        // The program's own database and its log give the same message, with the reason on a
        // second line.
        const QString own = ExportFailed + QStringLiteral("\n不能备份到正在使用的数据库文件");
        QTest::newRow("the open database") << "*" << own;
        QTest::newRow("its log") << "*-wal" << own;
    }
    void backupIntoUnusableFileFails()
    {
        QFETCH(QString, target);
        QFETCH(QString, shown);
        ScriptedDialogService dialogs;
        QVERIFY(startWindow(dialogs, {QStringLiteral("M_Base_BackupAct")}));
        const QString live = TDM::simpleDatabasePath(m_folder->path());
        m_win->fileDialog = [&](const TSimMainFrm::FileRequest &) {
            // "*" becomes the live file's path and "*-wal" that path with "-wal" added; other
            // targets are taken relative to the program folder.
            return target.startsWith(u'*') ? live + target.mid(1) : m_folder->file(target);
        };
        dialogs.answerYesNo(true);
        m_win->action(QStringLiteral("Base_BackupAct"))->trigger();
        QCOMPARE(dialogs.texts(Kind::Message).last(), shown);
        // What the program writes afterwards still reaches its database file.
        putMarker(QStringLiteral("备份后"));
        // The program's connection is closed first, so the marker is then read from the database
        // on disk by a fresh connection. Had the refused backup replaced or damaged the file, the
        // marker would be missing.
        DM->CON.close();
        QCOMPARE(markerIn(live), QStringLiteral("备份后"));
    }

    void restoreReplacesTheData()
    {
        ScriptedDialogService dialogs;
        QVERIFY(startWindow(dialogs, {QStringLiteral("M_Base_BackAct")}));
        // The old marker goes into the backup and the new one is written after it. Finding the old
        // one at the end proves that the data were replaced.
        putMarker(QStringLiteral("旧数据"));
        const QString backup = m_folder->file(QStringLiteral("backup.mdb"));
        // Made by calling the function directly, so no dialog answers are used up before the
        // restore.
        QVERIFY(simdb::BackupDatabase(DM->CON, backup).ok);
        putMarker(QStringLiteral("新数据"));
        // Opened so that the restore meets an active dataset; the check further down would
        // otherwise prove nothing.
        DM->CustomerQry->open();
        // A restore has to ask for a file to open. If it asked for one to save, it would get an
        // empty answer and the test would fail.
        m_win->fileDialog = [&](const TSimMainFrm::FileRequest &r) { return r.save ? QString() : backup; };
        dialogs.answerYesNo(true);
        m_win->N36->trigger();
        QCOMPARE(dialogs.texts(Kind::Message).last(), QStringLiteral("数据导入成功!"));
        QVERIFY(DM->CON.isOpen());
        QCOMPARE(marker(), QStringLiteral("旧数据"));
        // The shared datasets were closed with the old database; they open on the new one.
        QVERIFY(!DM->CustomerQry->isActive());
        DM->CustomerQry->open();
        // The restored file is the program's file now, and it is whole.
        QCOMPARE(markerIn(dbPath()), QStringLiteral("旧数据"));
        // No working file of the exchange may stay behind. The names begin with a dot, which makes
        // them hidden on Unix, so they are listed only with QDir::Hidden.
        QVERIFY(QDir(m_folder->path()).entryList({QStringLiteral(".Morvane*")}, QDir::Files | QDir::Hidden).isEmpty());
    }

    void badRestoreFileIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        // Only a part of the message: for "newer schema" the end of a sentence, and for the
        // missing column the table's name up to the dot.
        QTest::addColumn<QString>("reason");
        QTest::newRow("text file") << "text" << "所选文件不是数据库文件";
        QTest::newRow("other SQLite database") << "foreign" << "所选文件不是本系统的数据库";
        QTest::newRow("newer schema") << "newer" << "新，请使用新版程序";
        QTest::newRow("missing file") << "missing" << "所选文件不是数据库文件";
        QTest::newRow("only a version row") << "version only" << "所选文件缺少本系统的数据表或字段";
        QTest::newRow("a table missing") << "no table" << "所选文件缺少本系统的数据表或字段: customer";
        QTest::newRow("a column missing") << "no column" << "所选文件缺少本系统的数据表或字段: coderuls.";
    }
    void badRestoreFileIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        ScriptedDialogService dialogs;
        QVERIFY(startWindow(dialogs, {QStringLiteral("M_Base_BackAct")}));
        // Found again at the end, it proves that the refused file left the live data alone.
        putMarker(QStringLiteral("现有数据"));
        const QString file = m_folder->file(QStringLiteral("bad.mdb"));
        if (kind == QLatin1String("text")) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // One line is 19 bytes in UTF-8, so the file has 3800 bytes. That is longer than
            // SQLite's 100-byte header, so the content is refused and not merely a short file.
            f.write(QByteArray("这不是数据库\n").repeated(200));
        } else if (kind == QLatin1String("version only")) {
            // A file that says it is ours at the newest version, and holds nothing else.
            db::Connection other;
            db::ConnectionSettings s;
            s.database = file;
            QVERIFY(other.open(s));
            other.execute(QStringLiteral("create table schema_version (version integer primary key, "
                                         "name varchar(200) not null, applied_at varchar(19) not null)"));
            // The version is taken from the live database, so the version check has nothing to
            // object to and the missing tables have to be noticed.
            other.execute(QStringLiteral("insert into schema_version values (:v, 'all', '2026-01-01 00:00:00')"),
                          {{QStringLiteral("v"), schema::newestVersion(DM->CON)}});
        } else if (kind != QLatin1String("missing")) {
            // The remaining kinds start from a complete backup and spoil one thing each, so a
            // refusal can be traced to that one check. The connection ends with this block, before
            // the restore opens the file.
            QVERIFY(simdb::BackupDatabase(DM->CON, file).ok);
            db::Connection other;
            db::ConnectionSettings s;
            s.database = file;
            QVERIFY(other.open(s));
            if (kind == QLatin1String("foreign"))
                other.execute(QStringLiteral("drop table schema_version"));
            else if (kind == QLatin1String("no table"))
                other.execute(QStringLiteral("drop table Customer"));
            else if (kind == QLatin1String("no column"))
                // The rename would check the triggers that read the table (a delete guard reads
                // the options): the broken file is made without that check.
                other.executeScript(QStringLiteral(
                    "pragma legacy_alter_table = on;\n"
                    "create table CodeRuls2 as select ProjName from CodeRuls;\n"
                    "drop table CodeRuls;\n"
                    "alter table CodeRuls2 rename to CodeRuls;\n"));
            else
                other.execute(QStringLiteral("insert into schema_version (version, name, applied_at) "
                                             "values (:v, 'future', '2030-01-01 00:00:00')"),
                              {{QStringLiteral("v"), schema::newestVersion(DM->CON) + 1}});
        }
        // For "missing" nothing was written, so the path leads to no file.
        m_win->fileDialog = [&](const TSimMainFrm::FileRequest &) { return file; };
        dialogs.answerYesNo(true);
        m_win->action(QStringLiteral("Base_BackAct"))->trigger();
        const QString shown = dialogs.texts(Kind::Message).last();
        QVERIFY2(shown.startsWith(ImportFailed), qPrintable(shown));
        QVERIFY2(shown.contains(reason), qPrintable(shown));
        // After a refusal the program must be able to go on: connected, with its own data and
        // without leftover working files.
        QVERIFY(DM->CON.isOpen());
        QCOMPARE(marker(), QStringLiteral("现有数据"));
        QVERIFY(QDir(m_folder->path()).entryList({QStringLiteral(".Morvane*")}, QDir::Files | QDir::Hidden).isEmpty());
    }

    void restoreFailingAfterTheSwapPutsTheOldFileBack()
    {
        ScriptedDialogService dialogs;
        QVERIFY(startWindow(dialogs, {QStringLiteral("M_Base_BackAct")}));
        // The two markers tell the files apart: the backup holds "备份" and the live file "现有数据".
        putMarker(QStringLiteral("备份"));
        const QString backup = m_folder->file(QStringLiteral("backup.mdb"));
        QVERIFY(simdb::BackupDatabase(DM->CON, backup).ok);
        putMarker(QStringLiteral("现有数据"));
        // The swapped-in file loses a table once opened: its check fails after the swap.
        // (A table no view reads: a view over a dropped table is reported first, as it breaks too.)
        simdb::SetRestoreReopenHook([](db::Connection &con) { con.execute(QStringLiteral("drop table SupplyLMInfo")); });
        // The hook is shared by the whole process. The guard removes it even if a check leaves the
        // test early, or the next restore would lose a table too.
        const auto unhook = qScopeGuard([] { simdb::SetRestoreReopenHook({}); });
        m_win->fileDialog = [&](const TSimMainFrm::FileRequest &) { return backup; };
        dialogs.answerYesNo(true);
        m_win->N36->trigger();
        const QString shown = dialogs.texts(Kind::Message).last();
        QVERIFY2(shown.startsWith(ImportFailed), qPrintable(shown));
        // The message names the missing table in lower case, although it was dropped as
        // SupplyLMInfo.
        QVERIFY2(shown.contains(QStringLiteral("supplylminfo")), qPrintable(shown));
        QVERIFY(DM->CON.isOpen());
        // The backup had already been swapped in when the check failed, so this marker can only
        // come from the old file put back.
        QCOMPARE(marker(), QStringLiteral("现有数据"));
        QCOMPARE(count(QStringLiteral("select count(*) from SupplyLMInfo")), 0); // the table is there again
        QVERIFY(QDir(m_folder->path()).entryList({QStringLiteral(".Morvane*")}, QDir::Files | QDir::Hidden).isEmpty());
    }

    void restoreUpgradesAnOlderBackup()
    {
        // A backup made by an older program is brought up to this program's schema before it
        // replaces anything.
        ScriptedDialogService dialogs;
        // No rights are granted, because the restore is called directly and not through the menu.
        QVERIFY(startWindow(dialogs));
        const int newest = schema::newestVersion(DM->CON);
        // With a single version there is no older state to upgrade from.
        if (newest < 2)
            QSKIP("only one schema version");
        const QString older = m_folder->file(QStringLiteral("older.mdb"));
        {
            // The block closes this connection before the file is checked and restored.
            db::Connection con;
            db::ConnectionSettings s;
            s.database = older;
            QVERIFY(con.open(s));
            db::Migrator m(con);
            // Only the first migration is applied, which leaves a valid database at the oldest
            // schema.
            QList<db::Migration> first = schema::migrations(con).mid(0, 1);
            m.migrate(first);
        }
        // An older version is accepted here; only a newer one is refused, as
        // badRestoreFileIsRefused() shows.
        QCOMPARE(simdb::CheckRestoreFile(older, newest), simdb::RestoreCheck::Ok);
        const simdb::FileResult r = simdb::RestoreDatabase(*DM, older);
        QVERIFY2(r.ok, qPrintable(r.detail));
        // Read through DM, so the upgraded file is the one the program now works on.
        QCOMPARE(count(QStringLiteral("select max(version) from schema_version")), newest);
    }

    void messageNotice_data()
    {
        QTest::addColumn<int>("messages");
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("tone"); // -1: none
        QTest::newRow("five, low") << 5 << "低音" << int(sys::MessageTone::Low);
        QTest::newRow("two, high") << 2 << "高音" << int(sys::MessageTone::High);
        QTest::newRow("one, mute") << 1 << "静音" << int(sys::MessageTone::Mute);
        // With no option stored, the standard tone is played.
        QTest::newRow("three, unset") << 3 << "" << int(sys::MessageTone::Standard);
        QTest::newRow("none") << 0 << "低音" << -1;
    }
    void messageNotice()
    {
        QFETCH(int, messages);
        QFETCH(QString, option);
        QFETCH(int, tone);
        ScriptedDialogService dialogs;
        QList<int> played;
        // The rows and the replacement for the sound have to be in place before the login, because
        // the notice is given when the window is shown after it.
        QVERIFY(startWindow(dialogs, {}, [&] {
            // The migrated file has the message table; the user's own sent copy is not counted.
            // Copies are owned by user id (Admin is 1); another user of the same name owns his own.
            const QString add = QStringLiteral("insert into Base_SendMsgMaster (SMD, fstr3, fbitSentCopy, fstrOwnerID) "
                                               "values ('SMD000000000009', :o, :s, :id)");
            // In the first row five copies belong to user 1. Adding the other owner's copy and the
            // sent copy makes seven rows, of which five may be counted.
            for (int i = 0; i < messages; ++i)
                DM->CON.execute(add, {{QStringLiteral("o"), QStringLiteral("Admin")}, {QStringLiteral("s"), 0},
                                      {QStringLiteral("id"), QStringLiteral("1")}});
            DM->CON.execute(add, {{QStringLiteral("o"), QStringLiteral("Admin")}, {QStringLiteral("s"), 0},
                                  {QStringLiteral("id"), QStringLiteral("2")}});
            DM->CON.execute(add, {{QStringLiteral("o"), QStringLiteral("Admin")}, {QStringLiteral("s"), 1},
                                  {QStringLiteral("id"), QStringLiteral("1")}});
            if (!option.isEmpty())
                putOption(QStringLiteral("XsCbm1"), option);
            m_win->playTone = [&played](sys::MessageTone t) { played << int(t); };
        }));
        // The whole list is compared, so a second tone would fail as well as a wrong one; without
        // messages nothing may be played.
        QCOMPARE(played, tone < 0 ? QList<int>{} : QList<int>{tone});
        QCOMPARE(m_win->MsgPnl->text(), messages ? TSimMainFrm::messageNoticeText(messages) : QString());
        // The check above takes its text from the function under test, so the wording is compared
        // once with a literal.
        if (messages == 5)
            QCOMPARE(m_win->MsgPnl->text(), QStringLiteral("5条未读信息    "));
    }

    void exitAsks_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void exitAsks()
    {
        QFETCH(bool, answer);
        ScriptedDialogService dialogs;
        QVERIFY(startWindow(dialogs));
        int quits = 0;
        // Counts instead of ending the application, which would end the test run too.
        m_win->quitProgram = [&quits] { ++quits; };
        dialogs.answerYesNo(answer);
        m_win->ExitImg->click();
        QCOMPARE(dialogs.texts(Kind::YesNo).last(), QStringLiteral("你确定退出系统吗？"));
        QCOMPARE(quits, answer ? 1 : 0);
        // After "yes" the window is closed; after "no" it stays as it was.
        QCOMPARE(m_win->isVisible(), !answer);
    }

    void captionCloseEndsWithoutAsking()
    {
        ScriptedDialogService dialogs;
        QVERIFY(startWindow(dialogs));
        int quits = 0;
        m_win->quitProgram = [&quits] { ++quits; };
        // The login has its own question, about the empty password, so the number is compared with
        // the state before the click and not with zero.
        const int questions = dialogs.texts(Kind::YesNo).size();
        // The caption bar's parts are global, so the test first makes sure they belong to this
        // window before it clicks.
        QVERIFY(MainCaptionBarParts.closeButton && MainCaptionBarParts.bar->window() == m_win.get());
        MainCaptionBarParts.closeButton->click();
        QCOMPARE(quits, 1);
        QCOMPARE(dialogs.texts(Kind::YesNo).size(), questions);
    }

    // A base window maximised by its caption bar fills the main window below the banner: the
    // banner and its buttons stay in sight.
    void maximisedWindowLeavesTheBanner()
    {
        ScriptedDialogService dialogs;
        QVERIFY(startWindow(dialogs));
        QWidget form;
        CaptionBarParts parts;
        SavedBounds saved;
        BuildFormCaptionBar(&form, parts, saved);
        form.setGeometry(200, 200, 400, 300);
        form.show();
        // The click needs a window that is really on the screen, and the bounds set above have to
        // be in effect.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mouseClick(parts.maxButton, Qt::LeftButton, {}, QPoint(12, 12));
        // topPnl's position is relative to its parent, while the form is a top-level window.
        // Mapping to screen coordinates makes the two comparable.
        const QRect banner(m_win->topPnl->mapToGlobal(QPoint(0, 0)), m_win->topPnl->size());
        const QRect frame = m_win->frameGeometry();
        // QRect::bottom() is the last row inside the rectangle: a banner at 0 with a height of 80
        // ends at 79, and the form starts at 80.
        QCOMPARE(form.geometry().top(), banner.bottom() + 1);
        QCOMPARE(form.geometry().left(), frame.left());
        QCOMPARE(form.geometry().width(), frame.width());
        // The form covers the rest of the main window down to its frame, and not the rest of the
        // screen.
        QCOMPARE(form.geometry().bottom(), frame.bottom());
        QVERIFY(!form.geometry().intersects(banner));
    }

    void fullEditionStarts_data()
    {
        QTest::addColumn<bool>("present");
        QTest::newRow("beside") << true;
        QTest::newRow("missing") << false;
    }
    void fullEditionStarts()
    {
        QFETCH(bool, present);
        ScriptedDialogService dialogs;
        QVERIFY(startWindow(dialogs));
        const QString program = TSimMainFrm::fullEditionProgram(m_folder->path());
        if (present) {
            QFile f(program);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n");
            f.close();
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        }
        QStringList started;
        // Records the path instead of starting a process, and reports success.
        m_win->launchProgram = [&started](const QString &p) {
            started << p;
            return true;
        };
        const int shownBefore = dialogs.texts(Kind::Message).size();
        m_win->Label7->click();
        const QStringList shown = dialogs.texts(Kind::Message).mid(shownBefore);
        if (present) {
            QCOMPARE(started, QStringList{program});
            QVERIFY(shown.isEmpty());
        } else {
            // Without the program no launch is tried; the user gets a single message instead.
            QVERIFY(started.isEmpty());
            QCOMPARE(shown.size(), 1);
            QVERIFY(shown.first().startsWith(QStringLiteral("没有找到印刷ERP专业版程序")));
        }
    }
};

TAVREL_TEST(SimMainWindowTest);
#include "SimMainWindowTest.moc"
