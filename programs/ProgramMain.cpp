#include "programs/ProgramMain.h"
#include "core/DialogService.h"
#include "core/Dialogs.h"
#include "core/LoginContext.h"
#include "login/LoginSession.h"
#include "login/SimpleData.h"
#include "login/StartUp.h"
#include "login/Syst_LoginUnt.h"
#include "platform/system/ProgramFolder.h"
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <malloc.h>

namespace {
// The part of the rights tree that the user-control component needs: "基础设置" > "系统设置" with
// the user, role, password and log items.
LoginSession::MenuItems buildSystemMenu(QMenu &root)
{
    root.setObjectName(QStringLiteral("MainMenu1"));
    QMenu *base = root.addMenu(QStringLiteral("基础设置"));
    base->menuAction()->setObjectName(QStringLiteral("N12"));
    QMenu *system = base->addMenu(QStringLiteral("系统设置"));
    system->menuAction()->setObjectName(QStringLiteral("S1"));
    auto item = [system](const char *name, const QString &text) {
        QAction *a = system->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    LoginSession::MenuItems items;
    items.userManage = item("M_xtgl", QStringLiteral("用户管理"));
    items.changePassword = item("M_xgmm", QStringLiteral("密码修改"));
    items.log = item("M_czrz", QStringLiteral("操作日志"));
    items.roleManage = item("M_jsgl", QStringLiteral("角色管理"));
    items.roleManage->setVisible(false);
    return items;
}
} // namespace

int RunProgram(int argc, char **argv, Edition edition)
{
    // Datasets hold their rows in memory and are re-opened often: keep freed heap pages for
    // the next open instead of returning them to the system after every close.
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    QApplication app(argc, argv);
    SetEdition(edition);
    if (edition == Edition::Simple) {
        NewRowMarker = QStringLiteral("新增");
        DialogSettings::shared().yesNoConfirmsOnEnter = true;
        InstallSimpleOperationLog();
    }
    QMenu rightsMenu;
    LoginSession session(buildSystemMenu(rightsMenu));
    StartSequence sequence(edition == Edition::Simple);
    StartSequence::Steps steps;
    steps.createMainWindow = [&] { return session.start(sys::programFolder()); };
    steps.runLogin = [&] {
        if (!session.runLogin())
            return false;
        // Logged in; the program has no main window to go on to.
        ShowMsg(QStringLiteral("登录成功：%1。本版本尚无主窗口，程序将退出。").arg(LoginUserName));
        return false;
    };
    if (!sequence.run(steps))
        return 0;
    return app.exec();
}
