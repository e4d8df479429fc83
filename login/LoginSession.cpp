#include "login/LoginSession.h"
#include "core/DialogService.h"
#include "login/DataModule.h"
#include "login/QuvUserControl.h"
#include "login/StartUp.h"
#include "login/Syst_LoginUnt.h"
#include "login/UserAdminForms.h"
#include "platform/system/AppSettings.h"
#include <QApplication>
#include <QEventLoop>
#include <QTimer>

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
    return runStart(programFolder, true);
}

bool LoginSession::startBeforeDatabase(const QString &programFolder)
{
    if (!runStart(programFolder, false))
        return false;
    m_folder = programFolder;
    m_databasePending = true;
    return true;
}

bool LoginSession::runStart(const QString &programFolder, bool withDatabase)
{
    bool started = true;
    UserPowSetAUC->OnStartApplication = [&] {
        started = withDatabase ? RunStartRoutine(programFolder) : RunStartRoutineBeforeDatabase(programFolder);
        if (!started)
            throw UserControlError(QString(), true);
        UserPowSetAUC->InitialAdminPassword = initialAdminPassword(programFolder);
    };
    try {
        if (!withDatabase)
            UserPowSetAUC->loadedBeforeDatabase(adminItemPaths);
        else if (UserPowSetAUC->MenuUserManage)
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

LoginSession::~LoginSession() = default;

void LoginSession::beginOpening()
{
    if (!m_databasePending || m_early)
        return;
    // The worker's end is handed to the main thread, where the session may be gone by then.
    m_early = std::make_unique<EarlyConnection>(m_folder, [session = QPointer<LoginSession>(this)] {
        QMetaObject::invokeMethod(
            qApp,
            [session] {
                if (session)
                    session->openingDone();
            },
            Qt::QueuedConnection);
    });
}

void LoginSession::openingDone()
{
    if (m_waiting)
        m_waiting->quit();
    else
        finishOpening();
}

void LoginSession::waitForOpening()
{
    if (!m_databasePending)
        return;
    beginOpening();
    // A click before the connection is ready waits for it with the window still painted (a
    // server that does not answer takes up to its connect timeout), taking no input meanwhile.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QEventLoop loop;
    m_waiting = &loop;
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    m_waiting = nullptr;
    QApplication::restoreOverrideCursor();
}

void LoginSession::finishOpening()
{
    if (!m_databasePending)
        return;
    m_databasePending = false;
    // Takes the worker's connection over (waiting for it when the click came first), then the
    // component's tables; a failure says why and ends the window as a failed start would.
    ConnectStartDatabase(m_folder);
    bool opened = true;
    // The login window is up and may be typed into: the first start's message waits for the
    // login click instead of coming up over a name being typed.
    UserPowSetAUC->HoldFirstStartMessage = m_form != nullptr;
    try {
        UserPowSetAUC->databaseLoaded();
    } catch (const UserControlError &e) {
        if (!e.endsProgram())
            ShowErrorBox(e.text());
        opened = false;
    }
    m_early.reset();
    if (!m_form)
        return;
    if (opened)
        m_form->fillUserNames();
    else
        m_form->endProgram();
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
    if (m_databasePending) {
        // Opened once the window is up: the start-up probe's end, queued as the window shows,
        // comes first; then the connection is made on a worker while the user types.
        connect(m_form, &TSyst_LoginFrm::shown, this, [this] { QTimer::singleShot(0, this, &LoginSession::beginOpening); });
        m_form->BeforeLogin = [this] {
            waitForOpening();
            finishOpening();
            UserPowSetAUC->showHeldFirstStartMessage();
        };
    }
    const bool ok = DialogService::current().execModal(m_form) == QDialog::Accepted;
    delete m_form.data();
    if (ok)
        UserPowSetAUC->offerPasswordChange();
    return ok;
}
