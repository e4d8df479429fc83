#include "core/AppErrorHandler.h"
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "login/LoginSession.h"
#include "login/QuvUserControl.h"
#include "login/Rights.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "shell/MainUnt.h"
#include "shell/UserDefine_SendMsgUnt.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScopeGuard>
#include <QSet>
#include <QStatusBar>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <memory>
#include <stdexcept>

using Kind = ScriptedDialogService::Kind;

namespace {

// A window registered under a real class name for one test.
class TinyDialog : public QDialog
{
public:
    TinyDialog() { setObjectName(QStringLiteral("TinyDialog")); }
};

// A widget whose event handler throws what the test asks for.
class Thrower : public QWidget
{
public:
    // May be empty: the event is then counted and accepted without an exception.
    std::function<void()> raise;
    int handled = 0;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User) {
            // Counted before raise() runs, so an event whose handler throws is counted too.
            ++handled;
            if (raise)
                raise();
            return true;
        }
        return QWidget::event(e);
    }
};

// Carries out deletions posted with deleteLater() at once, for all receivers (nullptr). Inside a
// test slot they would otherwise wait until control returns to the event loop, and closed widgets
// would still be around for the next check.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// The full edition's main window on a migrated SQLite file, with the message windows, user 张三
// (id 7) logged in; arrives() delivers a message to him.
struct NoticeWorld
{
    // The connection, the login and the message windows are set up before the window is built, so
    // no RefreshMainWindowActions() is needed afterwards. If the database could not be made, w
    // stays null; a test must therefore check db.ok() before it dereferences w.
    NoticeWorld()
    {
        if (!db.ok())
            return;
        SetCommonConnection(&db.con());
        LoginUserName = QStringLiteral("张三");
        LoginUserId = QStringLiteral("7");
        RegisterMessageWindows();
        w = std::make_unique<TMainFrm>();
        SetMainWindow(w.get());
    }
    // Also runs when the constructor returned early, where reset() on the null w does nothing. The
    // global main window pointer is cleared before the window dies, and the connection is
    // withdrawn while db still exists, since db is destroyed only after this body ends.
    ~NoticeWorld()
    {
        SetMainWindow(nullptr);
        w.reset();
        ClearWindowRegistry();
        SetCommonConnection(nullptr);
        ResetLoginContext();
    }
    // Writes a received copy (fbitSentCopy 0) owned by id 7, the same id as LoginUserId. Nothing
    // tells the window about the row; it shows up only when the messages are next checked or
    // counted.
    void arrives(const QString &smd)
    {
        db.con().execute(QStringLiteral("insert into Base_SendMsgMaster (SMD, fstrTitle, fstr3, fstrOwnerID, fbitSentCopy) "
                                        "values (:s, '交货提醒', '张三', '7', 0)"),
                         {{QStringLiteral("s"), smd}});
    }
    // Declared first and so destroyed last: the dialogs and the window never outlive the database.
    testsupport::ScratchDb db{db::Dialect::SQLite, testsupport::ScratchDb::Schema::Migrated};
    ScriptedDialogService dialogs;
    std::unique_ptr<TMainFrm> w;
};

// Qt Test calls the private slots. A slot ending in _data fills the rows for the slot of the same
// name, which reads them with QFETCH by column name and runs once for each row. A failing QVERIFY
// or QCOMPARE returns from the slot at once, so what must be undone in any case belongs in
// cleanup() or in a destructor.
class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ClearWindowRegistry();
        ResetLoginContext();
    }
    // Runs after the test's local objects are gone, also when the test has failed. The flush comes
    // last so that deletions posted during the test do not reach into the next one.
    void cleanup()
    {
        ClearWindowRegistry();
        ResetLoginContext();
        flushDeletes();
    }

    void functionActionsAsDesigned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("category");
        QTest::newRow("panel") << "Xtdh_kcMAct" << "【仓库管理】" << "系统导航";
        QTest::newRow("cost panel") << "Xtdh_CostMAct" << "成本管理" << "系统导航";
        QTest::newRow("calculator") << "Base_CalculatorAct" << "计算器" << "基础设置";
        QTest::newRow("message list") << "Base_Rpt_MsgListAct" << "消息/警报概览" << "基础设置";
        QTest::newRow("detail") << "Kcgl_Rpt_CprkMXFrmAct" << "明细" << "库存管理";
        QTest::newRow("funds panel") << "Rpt_PjInOutAct" << "票据出入情况" << "资金管理";
        QTest::newRow("open task") << "Manu_NotInStorageTechnologyBills_ListRepAct" << "未入库工艺单" << "未清任务";
        QTest::newRow("logistics") << "Logistics_DispatchCar_ListRepAct" << "派车单" << "物流管理";
        QTest::newRow("finance") << "Cwgl_Rpt_Lrfx1Act" << "工单理论分析" << "财务管理";
        QTest::newRow("no command") << "Sale_Rpt_DdQkAct" << "订单-送货-回款情况表" << "销售管理";
        QTest::newRow("simple") << "SimpleAct" << "简洁版" << "简洁版";
    }
    // MainAction() looks the action up by object name. SetMainWindow() is not called here;
    // building the window is enough for its actions to be found.
    void functionActionsAsDesigned()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, category);
        TMainFrm w;
        QAction *a = MainAction(name);
        QVERIFY2(a, qPrintable(name));
        QCOMPARE(a->text(), caption);
        QCOMPARE(a->property("category").toString(), category);
        QCOMPARE(a->parent()->objectName(), QStringLiteral("ActionList1"));
    }

    void everyFunctionActionOnce()
    {
        TMainFrm w;
        QSet<QString> names;
        for (QAction *a : w.functionActions())
            names.insert(a->objectName());
        // 129 actions that open something (报表设计 its design menu) and 25 that exist as names
        // and rights only.
        QCOMPARE(w.functionActions().size(), 154);
        // The set drops repeated names, so both sizes being 154 proves that no name occurs twice.
        // One repeated name would give 154 actions but only 153 names.
        QCOMPARE(names.size(), 154);
    }

    void unregisteredWindowDisabled_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("list") << "Sale_Reg_XsddAct";
        QTest::newRow("panel") << "Xtdh_xsMAct";
        QTest::newRow("panel, logo off") << "Rpt_PjInOutAct";
        QTest::newRow("message editor") << "Base_SendMsgAct";
    }
    // init() has emptied the registry, so none of these actions has a window to open. They must
    // still exist, but disabled and with a tooltip giving the reason.
    void unregisteredWindowDisabled()
    {
        QFETCH(QString, name);
        TMainFrm w;
        QAction *a = MainAction(name);
        QVERIFY(a);
        QVERIFY(!a->isEnabled());
        QCOMPARE(a->toolTip(), QStringLiteral("窗口尚未提供"));
    }

    // An action with no command differs from one whose window is missing: it stays enabled and
    // executing it reports success, yet no dialog appears.
    void actionWithoutCommandOpensNothing()
    {
        ScriptedDialogService dialogs; // any modal show would fail the test
        TMainFrm w;
        QVERIFY(MainActionEnabled(QStringLiteral("Base_SalemanAct")));
        QVERIFY(ExecuteMainAction(QStringLiteral("Base_SalemanAct")));
        QVERIFY(dialogs.shown().isEmpty());
    }

    void registeredWindowOpensThroughItsAction()
    {
        ScriptedDialogService dialogs;
        TMainFrm w;
        QAction *a = MainAction(QStringLiteral("Sale_Reg_XsddAct"));
        QVERIFY(!a->isEnabled());

        // The class name is the key that joins the action to the factory. The factory returns a
        // TinyDialog, so the object name seen later proves that this factory was used.
        RegisterWindow(QStringLiteral("TMarket_Order_ListFrm"), WindowKind::List, [] { return new TinyDialog; });
        // Registering alone does not change an existing window's actions; their state and tooltip
        // are worked out again here.
        RefreshMainWindowActions();
        QVERIFY(a->isEnabled());
        QCOMPARE(a->toolTip(), QStringLiteral("销售订单"));

        QString opened;
        // The script must be in place before trigger(), which runs it during the modal show.
        // pending() being 0 afterwards shows that the script was used up.
        dialogs.onModal([&](QWidget *window) {
            opened = window->objectName();
            return int(QDialog::Accepted);
        });
        a->trigger();
        QCOMPARE(opened, QStringLiteral("TinyDialog"));
        QCOMPARE(dialogs.pending(), 0);
    }

    void adminItemPathsFollowTheRightsTree()
    {
        // The program's session stores the first administrator's rights before the tree exists.
        TMainFrm w;
        const TQuvUserControl::AdminItemPaths paths = TMainFrm::adminItemPaths();
        const QList<std::pair<QString, QStringList>> items{{QStringLiteral("M_xtgl"), paths.userManage},
                                                           {QStringLiteral("M_jsgl"), paths.roleManage},
                                                           {QStringLiteral("M_xgmm"), paths.changePassword},
                                                           {QStringLiteral("M_czrz"), paths.log}};
        for (const auto &[item, path] : items) {
            QStringList inTree;
            // Climbs from the item to the root and collects names on the way, so the path runs
            // from leaf to root. It ends at a null parent or at the first item without a name.
            for (QAction *a = w.RightsItems.value(item); a && !a->objectName().isEmpty(); a = TQuvUserDefine::parentItem(a))
                inTree << a->objectName();
            // An unknown item gives an empty list, which would equal an empty path and pass
            // unnoticed. Asking for more than one name makes sure the item was found and has a
            // named parent.
            QVERIFY2(inTree.size() > 1, qPrintable(item));
            QCOMPARE(path, inTree);
        }
    }

    // An action needs both a registered window and the right. The right is refused first, then the
    // window is registered: the refresh must not enable the action. Granting the right afterwards
    // enables it without another refresh.
    void rightStaysWhenWindowRegisters()
    {
        TMainFrm w;
        // The component applies the rights to this window's tree.
        QCOMPARE(w.session()->UserPowSetAUC->RightsMenu.data(), w.MainMenu1);
        QAction *a = MainAction(QStringLiteral("Sale_Reg_XsddAct"));
        SetActionGranted(a, false); // what the login's rights pass does for a right not held
        RegisterWindow(QStringLiteral("TMarket_Order_ListFrm"), WindowKind::List, [] { return new TinyDialog; });
        RefreshMainWindowActions();
        QVERIFY(!a->isEnabled());
        SetActionGranted(a, true);
        QVERIFY(a->isEnabled());
    }

    void logViewerNeedsTheLogRight_data()
    {
        QTest::addColumn<bool>("granted");
        QTest::newRow("log right held") << true;
        QTest::newRow("log right not held") << false;
    }
    // The rights item M_czrz decides for both other ways to the log: Base_OpLogAct and CzrzMm must
    // take over its enabled state. Triggering CzrzMm must reach the item's own triggered signal,
    // and does so only when the right is held.
    void logViewerNeedsTheLogRight()
    {
        QFETCH(bool, granted);
        TMainFrm w;
        // An empty viewer gives the component something to call without opening a window.
        w.session()->UserPowSetAUC->OpenLogViewer = [] {};
        QAction *item = w.RightsItems.value(QStringLiteral("M_czrz"));
        QVERIFY(item);
        int opened = 0; // the component opens its log viewer on the item's click
        connect(item, &QAction::triggered, this, [&opened] { ++opened; });
        SetActionGranted(item, granted);
        RefreshMainWindowActions();
        QAction *log = MainAction(QStringLiteral("Base_OpLogAct"));
        QCOMPARE(log->isEnabled(), granted);
        QCOMPARE(w.CzrzMm->isEnabled(), granted);
        w.CzrzMm->trigger();
        QCOMPARE(opened, granted ? 1 : 0);
    }

    void panelsReplaceEachOther()
    {
        TMainFrm w;
        int made = 0;
        for (const char *cls : {"TXtdh_XsglFrm", "TXtdh_CgglFrm"})
            RegisterWindow(QString::fromLatin1(cls), WindowKind::Panel, [&made, cls] {
                auto *p = new QWidget;
                p->setObjectName(QString::fromLatin1(cls));
                ++made;
                return p;
            });
        RefreshMainWindowActions();
        for (const char *action : {"Xtdh_xsMAct", "Xtdh_cgMAct", "Xtdh_xsMAct"}) {
            QVERIFY(ExecuteMainAction(QString::fromLatin1(action)));
            // Finishes off the panel just replaced, so that subWindowList() below holds live
            // panels only.
            flushDeletes();
        }
        const QList<QMdiSubWindow *> subs = w.ClientArea->subWindowList();
        QCOMPARE(subs.size(), 1);
        QCOMPARE(subs.first()->widget()->objectName(), QStringLiteral("TXtdh_XsglFrm"));
        QVERIFY(subs.first()->isMaximized());
        // A closed panel is made anew at its next opening.
        QCOMPARE(made, 3);
    }

    // The top strip's pictures drop their menus below them on a click.
    void stripPictureMenus()
    {
        TMainFrm w;
        RefreshMainWindowActions();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (const auto &[picture, menu] : {std::pair{w.WqImg, w.WqPop}, std::pair{w.UserDefineImg, w.Custom_Pop}}) {
            // The click lands at (10, 10), but the menu is expected at (0, 30) of the picture: its
            // place follows from the picture and not from the mouse position.
            QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(10, 10));
            QTRY_VERIFY(menu->isVisible());
            QVERIFY(!menu->actions().isEmpty());
            QCOMPARE(menu->pos(), picture->mapToGlobal(QPoint(0, 30)));
            // An open popup takes the mouse input, so it must go before the next picture can be
            // clicked.
            menu->hide();
        }
    }

    // The artwork is painted when the window first shows (it is built before the login window
    // and shown after it): the pictures are there, at their sizes, once shown.
    void picturesPaintedWhenShown()
    {
        TMainFrm w;
        // The size is already fixed while the pixmap is still null, so the layout does not depend
        // on the painting.
        QVERIFY(w.MainTopImg->pixmap().isNull());
        QCOMPARE(w.MainTopImg->size(), QSize(2560, 38));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (QLabel *l : {w.MainTopImg, w.Image2, w.Image13, w.TopImg, w.Image14, w.LeftBackImg}) {
            QVERIFY2(!l->pixmap().isNull(), qPrintable(l->objectName()));
            QCOMPARE(l->pixmap().size(), l->size());
        }
        QCOMPARE(w.LeftImg[0]->picture().size(), w.LeftImg[0]->size());
        // A highlighted twin not shown yet paints its picture when asked for it.
        QVERIFY(w.LeftImgHi[1]->isHidden());
        QCOMPARE(w.LeftImgHi[1]->picture().size(), w.LeftImgHi[1]->size());
        QVERIFY(w.LeftImgHi[1]->picture() != w.LeftImg[1]->picture());
    }

    void stripEntrySelectsOnce()
    {
        TMainFrm w;
        int made = 0;
        RegisterWindow(QStringLiteral("TXtdh_PlanFrm"), WindowKind::Panel, [&made] {
            ++made;
            return new QWidget;
        });
        RefreshMainWindowActions();
        // Entries count from 1 and the arrays from 0: entry 3 is LeftImg[2], with its highlighted
        // twin in LeftImgHi[2] one pixel further right.
        w.selectStripEntry(3);
        QCOMPARE(w.selectedStripEntry(), 3);
        // isHidden() is used because the main window is never shown here; isVisible() would be
        // false for both pictures, whichever is selected.
        QVERIFY(w.LeftImg[2]->isHidden());
        QVERIFY(!w.LeftImgHi[2]->isHidden());
        QCOMPARE(w.LeftImgHi[2]->objectName(), QStringLiteral("LeftImg31"));
        QCOMPARE(w.LeftImgHi[2]->x(), w.LeftImg[2]->x() + 1);
        QCOMPARE(made, 1);
        // The entry already selected does nothing; another one moves the highlight.
        w.selectStripEntry(3);
        QCOMPARE(made, 1);
        w.selectStripEntry(1);
        QCOMPARE(w.selectedStripEntry(), 1);
        QVERIFY(!w.LeftImg[2]->isHidden());
        QVERIFY(w.LeftImgHi[2]->isHidden());
    }

    void exitQuestion_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void exitQuestion()
    {
        QFETCH(bool, answer);
        ScriptedDialogService dialogs;
        TMainFrm w;
        int ended = 0;
        // Replaces the real end of the program with a counter, so that answering yes does not end
        // the test run.
        w.endProgram = [&ended] { ++ended; };
        w.show();
        dialogs.answerYesNo(answer);
        // close() returns whether the window accepted closing, so it must equal the answer. A
        // refusal leaves the window visible and endProgram uncalled.
        QCOMPARE(w.close(), answer);
        QCOMPARE(dialogs.texts(Kind::YesNo), QStringList{QStringLiteral("你确定退出系统吗？")});
        QCOMPARE(ended, answer ? 1 : 0);
        QCOMPARE(w.isVisible(), !answer);
    }

    void loginInfo_data()
    {
        QTest::addColumn<bool>("super");
        QTest::addColumn<QString>("userLine");
        QTest::addColumn<bool>("customerFilterOn");
        QTest::newRow("super user, filter off") << true << "当前用户:张三 类型:超级用户" << false;
        QTest::newRow("ordinary user, filter on") << false << "当前用户:张三 类型:普通用户" << true;
    }
    void loginInfo()
    {
        QFETCH(bool, super);
        QFETCH(QString, userLine);
        QFETCH(bool, customerFilterOn);
        TMainFrm w;
        QVERIFY(w.YwyItm && !w.YwyItm->isVisible());
        // The company, date and filter are globals that must be set before showLoginInfo() uses
        // them; cleanup() resets the login context after each row.
        CompanyName = QStringLiteral("华彩印务");
        LoginDate = QDate(2024, 3, 5);
        CustomerFilterOn = customerFilterOn;
        w.showLoginInfo(QStringLiteral("张三"), super);
        QCOMPARE(w.Label1->text(), userLine);
        // The customer-rights entry follows the customer filter option.
        QCOMPARE(w.YwyItm->isVisible(), customerFilterOn);
        QCOMPARE(w.StatusPanels[0]->text(), QStringLiteral("【华彩印务】"));
        QVERIFY2(QRegularExpression(QStringLiteral("^服务器时间:2024-03-05 \\d\\d:\\d\\d:\\d\\d$")).match(w.StatusPanels[1]->text()).hasMatch(),
                 qPrintable(w.StatusPanels[1]->text()));
        QCOMPARE(w.StatusPanels[0]->width(), 300);
        QCOMPARE(w.StatusPanels[2]->width(), 200);
        // The time goes on after the login, it does not stay at the moment of it.
        const QString atLogin = w.StatusPanels[1]->text();
        // The text shows whole seconds, so it changes about once a second and three seconds leave
        // room for a slow machine. The date must stay the login date while the time moves on.
        QTRY_VERIFY_WITH_TIMEOUT(w.StatusPanels[1]->text() != atLogin, 3000);
        QVERIFY(w.StatusPanels[1]->text().startsWith(QStringLiteral("服务器时间:2024-03-05 ")));
    }

    void messageCount()
    {
        {
            // The inner block ends this database's life before the migrated one is opened; the
            // shared connection is withdrawn first so that it never points to a destroyed object.
            // The result -1 means that there is no table, as opposed to 0 for no messages.
            testsupport::ScratchDb empty(db::Dialect::SQLite);
            QVERIFY2(empty.ok(), qPrintable(empty.error()));
            SetCommonConnection(&empty.con());
            // No message table yet: no notice at all.
            QCOMPARE(TMainFrm::unreadMessageCount(QStringLiteral("7")), -1);
            SetCommonConnection(nullptr);
        }
        testsupport::ScratchDb db(db::Dialect::SQLite, testsupport::ScratchDb::Schema::Migrated);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        SetCommonConnection(&db.con());
        // Copies are counted by their owner's id: users 7 and 8 are both called 张三.
        const QString add = QStringLiteral("insert into Base_SendMsgMaster (SMD, fstr3, fstrOwnerID, fbitSentCopy) "
                                           "values ('SMD1', :o, :id, :sent)");
        // Gives user 7 three copies and users 8 and 9 one each. With the sent copy added below,
        // user 7 owns four rows but only three count. Counting by name would mix all of them, as
        // every row carries the same one.
        for (const char *id : {"7", "7", "8", "9", "7"})
            db.con().execute(add, {{QStringLiteral("o"), QStringLiteral("张三")}, {QStringLiteral("id"), QString::fromLatin1(id)},
                                   {QStringLiteral("sent"), 0}});
        // The user's own sent copy is no message to him.
        db.con().execute(add, {{QStringLiteral("o"), QStringLiteral("张三")}, {QStringLiteral("id"), QStringLiteral("7")},
                               {QStringLiteral("sent"), 1}});
        QCOMPARE(TMainFrm::unreadMessageCount(QStringLiteral("7")), 3);
        QCOMPARE(TMainFrm::unreadMessageCount(QStringLiteral("8")), 1);
        // The table exists but holds nothing for id 10, so the answer is 0 and not -1.
        QCOMPARE(TMainFrm::unreadMessageCount(QStringLiteral("10")), 0);
        SetCommonConnection(nullptr);
    }

    // Messages that come while the user works show in the notice; once the list has shown them,
    // only later ones count.
    void messageNoticeFollowsNewMessages()
    {
        NoticeWorld world;
        QVERIFY2(world.db.ok(), qPrintable(world.db.error()));
        TMainFrm &w = *world.w;
        w.show();
        w.checkNewMessages();
        QVERIFY(w.MsgLbl->text().isEmpty());
        // Shortens the check interval to 20 ms so that the waits below see the timer's work
        // quickly.
        w.MsgCheckTm->setInterval(20);
        w.MsgCheckTm->start();
        world.arrives(QStringLiteral("SMD1"));
        QTRY_COMPARE(w.MsgLbl->text(), QStringLiteral("1条未读信息    "));
        world.arrives(QStringLiteral("SMD2"));
        QTRY_COMPARE(w.MsgLbl->text(), QStringLiteral("2条未读信息    "));
        // Stands in for the user looking at the list: it is really shown and closed, and only then
        // does the modal call return.
        world.dialogs.onModal([](QWidget *list) {
            list->show();
            list->close();
            return 0;
        });
        QTest::mouseDClick(w.MsgLbl, Qt::LeftButton);
        QVERIFY(w.MsgLbl->text().isEmpty());
        // About five timer periods pass here. A check that counted the two messages already listed
        // would bring the notice back in that time.
        QTest::qWait(100);
        QVERIFY2(w.MsgLbl->text().isEmpty(), qPrintable(w.MsgLbl->text()));
        world.arrives(QStringLiteral("SMD3"));
        // The table now holds three messages, but the first two have been shown in the list, so
        // the notice says 1 and not 3.
        QTRY_COMPARE(w.MsgLbl->text(), QStringLiteral("1条未读信息    "));
    }

    void messageNotice()
    {
        TMainFrm w;
        w.showMessageNotice(5);
        QCOMPARE(w.MsgLbl->text(), QStringLiteral("5条未读信息    "));
        QVERIFY(w.ImgFlashTm->isActive());
        QCOMPARE(w.ImgFlashTm->interval(), 500);
        w.showMessageNotice(0);
        QVERIFY(w.MsgLbl->text().isEmpty());
        QVERIFY(!w.ImgFlashTm->isActive());
        // The flashing may stop at either phase, and the picture must not stay hidden after it.
        QVERIFY(!w.FlashImg->isHidden());
    }

    // A double click on the notice opens the message list: the messages are before the user, so
    // the notice of unread ones goes when the list is closed again.
    void messageNoticeGoesOnceTheListShowsThem()
    {
        NoticeWorld world;
        QVERIFY2(world.db.ok(), qPrintable(world.db.error()));
        world.arrives(QStringLiteral("SMD1"));
        TMainFrm &w = *world.w;
        ScriptedDialogService &dialogs = world.dialogs;
        w.show();
        w.showMessageNotice(TMainFrm::unreadMessageCount(LoginUserId));
        QCOMPARE(w.MsgLbl->text(), QStringLiteral("1条未读信息    "));
        // Stays -1 if the script never runs or if the window is not a TUserDefine_SendMsgFrm, so
        // the comparison with 1 also proves that the right window opened.
        int listed = -1;
        dialogs.onModal([&](QWidget *list) {
            list->show();
            // Read after show() and before close(), while the list has its records on display.
            if (auto *m = qobject_cast<TUserDefine_SendMsgFrm *>(list))
                listed = m->MasterQry->recordCount();
            list->close();
            return 0;
        });
        QTest::mouseDClick(w.MsgLbl, Qt::LeftButton);
        QCOMPARE(listed, 1);
        QVERIFY2(w.MsgLbl->text().isEmpty(), qPrintable(w.MsgLbl->text()));
        QVERIFY(!w.ImgFlashTm->isActive());
    }

#ifdef TAVREL_HAVE_CALCULATOR
    // Built only when TAVREL_HAVE_CALCULATOR is defined. The test registers no window itself; the
    // key alone must bring the calculator up as a modal window, whose title is taken by the
    // script.
    void f4OpensCalculator()
    {
        ScriptedDialogService dialogs;
        TMainFrm w;
        w.show();
        QString title;
        dialogs.onModal([&](QWidget *window) {
            title = window->windowTitle();
            return 0;
        });
        QTest::keyClick(&w, Qt::Key_F4);
        QCOMPARE(title, QStringLiteral("计算器"));
    }
#endif

    void exceptionHandler_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("shown");
        const QString pre = QStringLiteral("操作错误，导致软件异常\r");
        const QString post = QStringLiteral(",请同时按CTRL+ALT+DEL,结束任务");
        // An abort is a silent way out and expects no message. The other two rows expect one
        // message each, with the exception's own text between the fixed opening and closing words.
        QTest::newRow("abort") << 0 << QStringList();
        QTest::newRow("runtime error") << 1 << QStringList{pre + QStringLiteral("磁盘已满") + post};
        QTest::newRow("database error") << 2 << QStringList{pre + QStringLiteral("连接中断") + post};
    }
    void exceptionHandler()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, shown);
        ScriptedDialogService dialogs;
        Thrower w;
        w.raise = [kind] {
            if (kind == 0)
                throw db::Abort{};
            // toStdString() encodes as UTF-8, so the expected Chinese text appears only if the
            // handler decodes what() the same way.
            if (kind == 1)
                throw std::runtime_error(QStringLiteral("磁盘已满").toStdString());
            throw db::DbError(QStringLiteral("连接中断"));
        };
        QEvent ev(QEvent::User);
        // notify() runs the handler directly on this call stack, so the exception reaches
        // DeliverGuarded(), which must swallow it and return false.
        QVERIFY(!DeliverGuarded([&] { return qApp->notify(&w, &ev); }));
        QCOMPARE(dialogs.texts(Kind::Message), shown);
        // The program goes on: the next event is delivered as usual.
        w.raise = nullptr;
        QEvent next(QEvent::User);
        QVERIFY(DeliverGuarded([&] { return qApp->notify(&w, &next); }));
        // The count covers the event that threw and the one after it, which shows that both
        // reached the widget.
        QCOMPARE(w.handled, 2);
    }
};

TAVREL_TEST(MainWindowTest);
#include "MainWindowTest.moc"
