#include "login/LoginSession.h"
#include "core/DialogService.h"
#include "login/DataModule.h"
#include "login/QuvUserControl.h"
#include "login/StartUp.h"
#include "login/Syst_LoginUnt.h"
#include "login/UserAdminForms.h"
#include "platform/system/AppSettings.h"

LoginSession::LoginSession(const MenuItems &items, QObject *parent) : QObject(parent)
{
    UserPowSetAUC = new TQuvUserControl(this);
    UserPowSetAUC->MenuUserManage = items.userManage;
    UserPowSetAUC->MenuRoleManage = items.roleManage;
    UserPowSetAUC->MenuChangePassWord = items.changePassword;
    UserPowSetAUC->MenuLog = items.log;
    wireComponent();
}

LoginSession::LoginSession(QObject *parent) : QObject(parent)
{
    UserPowSetAUC = new TQuvUserControl(this);
    wireComponent();
}

bool LoginSession::attachMenus(const MenuItems &items, QMenu *rightsMenu)
{
    UserPowSetAUC->MenuUserManage = items.userManage;
    UserPowSetAUC->MenuRoleManage = items.roleManage;
    UserPowSetAUC->MenuChangePassWord = items.changePassword;
    UserPowSetAUC->MenuLog = items.log;
    UserPowSetAUC->RightsMenu = rightsMenu;
    try {
        UserPowSetAUC->wireMenus();
    } catch (const UserControlError &e) {
        ShowErrorBox(e.text());
        return false;
    }
    return true;
}

void LoginSession::wireComponent()
{
    UserPowSetAUC->ConnectionResolver = [] { return DM ? &DM->CON : nullptr; };
    UserPowSetAUC->OnLoginSucess = [this](int id, const QString &, const QString &, const QString &email, bool privil) {
        m_attempts.succeeded();
        LoginSucceeded(id, email, privil);
        if (afterLoginSuccess)
            afterLoginSuccess();
    };
    RegisterUserControlWindows();
    UserPowSetAUC->OnLoginError = [this](const QString &) {
        // The component's setting decides how many wrong attempts end the program.
        m_attempts.setLimit(UserPowSetAUC->LoginCount);
        if (m_attempts.failed() && m_form)
            m_form->endProgram();
    };
}

QString LoginSession::initialAdminPassword(const QString &programFolder)
{
    sys::AppSettings settings(programFolder);
    return settings.ini().readString(QStringLiteral("Security"), QStringLiteral("InitialAdminPassword"), QString());
}

bool LoginSession::start(const QString &programFolder)
{
    bool started = true;
    UserPowSetAUC->OnStartApplication = [&] {
        started = RunStartRoutine(programFolder);
        if (!started)
            throw UserControlError(QString(), true);
        UserPowSetAUC->InitialAdminPassword = initialAdminPassword(programFolder);
    };
    try {
        if (UserPowSetAUC->MenuUserManage)
            UserPowSetAUC->loaded();
        else
            UserPowSetAUC->loadedBefore(adminItemPaths);
    } catch (const UserControlError &e) {
        if (!e.endsProgram())
            ShowErrorBox(e.text());
        return false;
    }
    return started;
}

void LoginSession::createLoginWindow()
{
    if (!m_form) {
        m_form = new TSyst_LoginFrm(*UserPowSetAUC);
        m_form->setAttribute(Qt::WA_DeleteOnClose, false);
    }
}

bool LoginSession::runLogin()
{
    createLoginWindow();
    m_form->ApplyUserRights = applyUserRights;
    const bool ok = DialogService::current().execModal(m_form) == QDialog::Accepted;
    delete m_form.data();
    if (ok)
        UserPowSetAUC->offerPasswordChange();
    return ok;
}
