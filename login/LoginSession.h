#pragma once
#include "login/LoginRules.h"
#include "login/QuvUserControl.h"
#include "login/Syst_LoginUnt.h"
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class TQuvUserControl;
class TSyst_LoginFrm;
class QAction;
class QMenu;

// Starting and logging in: it owns the user-control component, answers its start, success and
// error events, and shows the login window. The programs make it before their main window, which
// is made only after a successful login and then takes the session over (attachMenus); a session
// made with the main window's menu items works on them from its start.
class LoginSession : public QObject
{
    Q_OBJECT
public:
    struct MenuItems
    {
        QAction *userManage = nullptr;     // M_xtgl
        QAction *roleManage = nullptr;     // M_jsgl
        QAction *changePassword = nullptr; // M_xgmm
        QAction *log = nullptr;            // M_czrz
    };
    LoginSession(const MenuItems &items, QObject *parent = nullptr);
    // A session without menus yet: its start stores the first administrator's rights under
    // adminItemPaths, and the main window gives it its menus after the login.
    explicit LoginSession(QObject *parent = nullptr);
    TQuvUserControl::AdminItemPaths adminItemPaths;
    // Gives the component the main window's menu items and rights tree and wires them. False
    // (the reason shown) when one is missing.
    bool attachMenus(const MenuItems &items, QMenu *rightsMenu);

    TQuvUserControl *UserPowSetAUC = nullptr;
    // After a successful check: the main window's labels and status bar.
    std::function<void()> afterLoginSuccess;
    std::function<void()> applyUserRights;

    // Runs the component's loading (and with it the start routine). False: the program stops.
    bool start(const QString &programFolder);
    // The programs' start: the same loading without the database, so that the login window
    // shows at once. Once it is up the connection is opened on a worker; when it is ready (or
    // at the first click on 登 录, which waits for it) the component's database half runs, the
    // user names fill in, and a failure ends the window with its message.
    bool startBeforeDatabase(const QString &programFolder);
    // True while the database of startBeforeDatabase is not yet open.
    bool databasePending() const { return m_databasePending; }
    // Makes the login window (hidden) when there is none; runLogin shows it.
    void createLoginWindow();
    // Shows the login window modally (making it first when needed). False: closed, or too many
    // wrong attempts.
    bool runLogin();
    TSyst_LoginFrm *loginWindow() const { return m_form; }
    const LoginAttempts &attempts() const { return m_attempts; }

    // The first administrator's password setting: [Security] InitialAdminPassword, empty by default.
    static QString initialAdminPassword(const QString &programFolder);

    ~LoginSession() override;

private:
    void wireComponent();
    bool runStart(const QString &programFolder, bool withDatabase);
    void beginOpening();
    void openingDone();
    void waitForOpening();
    void finishOpening();
    LoginAttempts m_attempts;
    QPointer<TSyst_LoginFrm> m_form;
    QString m_folder;
    bool m_databasePending = false;
    std::unique_ptr<class EarlyConnection> m_early;
    class QEventLoop *m_waiting = nullptr; // a click waiting for the worker's connection
};
