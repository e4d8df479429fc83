#pragma once
#include <QList>
#include "login/UserSettings.h"
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <stdexcept>

class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
namespace db {
class Connection;
}

// The logged-in user. The password is never kept here: only its hash lives, in the database.
struct TUserDef
{
    int IdUser = 0; // 0 until a login check succeeds
    int BelongTo = 0;
    QString UserName;
    QString LoginName;
    QString Email;
    bool UserType = false; // privileged user
};

// A configuration or set-up fault that stops the program from starting.
class UserControlError : public std::runtime_error
{
public:
    UserControlError(const QString &text, bool endProgram = false)
        : std::runtime_error(text.toStdString()), m_text(text), m_end(endProgram)
    {
    }
    QString text() const { return m_text; }
    // The error has been shown already and the program ends at once.
    bool endsProgram() const { return m_end; }

private:
    QString m_text;
    bool m_end;
};

// Settings, menu wiring and texts of the user-control component.
class TQuvUserDefine : public QObject
{
    Q_OBJECT
public:
    explicit TQuvUserDefine(QObject *parent = nullptr);

    QString ApplicationID = QStringLiteral("NewProject");
    QString UserTableName = QStringLiteral("UserTable");
    QString UserPowerTableName = QStringLiteral("UserPowerTable");
    bool LogActive = true;
    QString LogTableName = QStringLiteral("UCLog");
    // Failed login attempts allowed before the program ends (0: no limit).
    int LoginCount = 3;
    // A new password may not be empty.
    bool ForcePass = false;
    // Minimum length of a new password.
    int PasswordLength = 0;
    // The component runs its own login at loading: the automatic one when it is active, else
    // its login dialog (neither program turns this on; their login window is their own).
    bool ActiveLogin = false;
    struct TUCAutoLogin
    {
        bool Active = false;
        QString UserName;
        QString Password;
        bool MessageOnError = true;
    } AutoLogoicatn;
    // Navigation hooks: clicking a tree node or an outlook-bar button whose data names an item
    // of the rights menu clicks that item.
    struct TLeftTreeView
    {
        bool Active = false;
        QPointer<QTreeWidget> LeftTree;
        QList<QIcon> ImageList;
    } LeftTreeView;
    struct TOutLookView
    {
        bool Active = false;
        // Its buttons (QAbstractButton children) carry the item's name in the property "data".
        QPointer<QWidget> OutLookView;
    } LeftOutLookView;
    TUserSettings Settings;
    QPointer<QAction> MenuUserManage;
    QPointer<QAction> MenuRoleManage;
    QPointer<QAction> MenuChangePassWord;
    QPointer<QAction> MenuLog;
    // The first administrator's password, a setting whose default is empty.
    QString InitialAdminPassword;
    // The owner window's rights tree (its main menu, never shown) and further actions that are
    // rights of their own; items and actions without the right stay visible (disabled) while
    // MenuVisible / ActionVisible hold.
    QPointer<QMenu> RightsMenu;
    QList<QPointer<QAction>> ActionList;
    bool MenuVisible = true;
    bool ActionVisible = true;
    std::function<void(QAction *item)> OnApplyRightsMenuIt;
    std::function<void(QAction *action)> OnApplyRightsActionIt;

    TUserDef CurrentUser;

    std::function<void()> OnStartApplication;
    std::function<void(int idUser, const QString &loginName, const QString &userName, const QString &email,
                       bool privilUser)>
        OnLoginSucess;
    std::function<void(const QString &loginName)> OnLoginError;
    // May change what was typed in the component's own login dialog before the check.
    std::function<void(QString &user, QString &password)> OnLogin;
    // The administration windows of the four menu items; empty until those windows exist.
    std::function<void()> OpenUserList, OpenRoleList, OpenChangePassword, OpenLogViewer;

    // Texts shown by the component.
    static QString initialMessage();
    static QString systemCaption() { return QStringLiteral("系统提示"); }

    // The menu item that holds item in the rights tree, or nullptr at the top.
    static QAction *parentItem(QAction *item);

    // Clicks the rights-menu item of that name; false when there is none.
    bool clickOwnerItem(const QString &name);
    // The image index of a navigation-tree node: a node with children 0 expanded, 1 collapsed;
    // a leaf below the top 3 selected, 2 otherwise; a top-level leaf 1.
    static int treeNodeImage(const QTreeWidgetItem *node);
    // Sets the images of every node of the navigation tree.
    void refreshTreeImages();

    // Checks the four menu items and wires them to the administration windows; throws
    // UserControlError. loaded() does it first; a component loaded with loadedBefore() does it
    // when its owner window, made after the login, gives it its menus.
    void wireMenus();

protected:
    // Checks the settings that name the tables and the rights; throws UserControlError.
    void checkSettings();

private:
    void wireNavigationHooks();
};

// The part that works on the database: tables, login check, rights rows.
class TQuvUserControl : public TQuvUserDefine
{
    Q_OBJECT
public:
    explicit TQuvUserControl(QObject *parent = nullptr);
    ~TQuvUserControl() override;

    // The component of the running main window (the last one made), or nullptr.
    static TQuvUserControl *active();

    db::Connection *Connection = nullptr;
    // Resolves the connection after the start event (the data module exists only then).
    std::function<db::Connection *()> ConnectionResolver;

    // Loading finished: checks settings, fires the start event, then makes sure the user, rights
    // and log tables exist and hold the administrator. Throws UserControlError.
    void loaded();
    // The names of an administration item and of the groups above it (the item first): the
    // rights the first administrator is given for it.
    struct AdminItemPaths
    {
        QStringList userManage, roleManage, changePassword, log;
    };
    // Loading before the owner window and its rights tree are made (the main window comes after
    // the login): as loaded(), but the four menu items are wired later (wireMenus) and the
    // administrator's first rights are stored under the names given.
    void loadedBefore(const AdminItemPaths &paths);
    // The same loading in two halves, for a program that shows its login window before it opens
    // the database: the settings check and the start event first, then, once the connection is
    // wanted, the database half (the tables, the first administrator). Both throw
    // UserControlError as loadedBefore() does.
    void loadedBeforeDatabase(const AdminItemPaths &paths);
    void databaseLoaded();
    // True when a user with this login name has this password; sets the current user and fires
    // OnLoginSucess. Otherwise fires OnLoginError. Callers trim both texts.
    bool CheckLogin(const QString &loginName, const QString &password);
    void ExecuteStatement(const QString &sql, const QVariantMap &params = {});
    // Gives the administrator the right to item and every group above it.
    void giveAdminDefaultRights(QAction *item);
    void giveAdminDefaultRights(const QStringList &path);
    // Switches the rights menu's items, their actions and ActionList for the current user: his
    // own rights and his role's; a privileged user gets every right held under ApplicationID.
    void ApplyUserRights();
    // The rights dialog of the selected user or role of the administration lists; 0 (an empty
    // list) or an unknown id does nothing.
    void OpenUserRights(int idUser);
    void OpenRoleRights(int idRole);

    // One row of the operation log for the current user, when the log is active.
    void WriteLogEntry(const QString &msg, const QString &computerName, int level);

    // ---- passwords ----
    // The rule a new password breaks (ForcePass, PasswordLength), or an empty text.
    QString passwordRuleMessage(const QString &password) const;
    // True when the user's stored password is the empty one.
    bool passwordIsEmpty(int idUser);
    // Stores the hash of password for the user.
    void storePassword(int idUser, const QString &password);
    struct PasswordChange
    {
        enum Focus { None, Current, New };
        bool saved = false;
        QString message; // the warning, or the message after saving
        Focus focus = None;
    };
    // The change-password dialog's save: the current password must match, new and confirm
    // agree, the new one differ from the current one and follow the rules.
    PasswordChange SaveNewPassword(const QString &current, const QString &newPassword, const QString &confirm);

    // The component's own login (only with ActiveLogin): the automatic login, else the login
    // dialog; then the rights. False when the program must end.
    bool runOwnLogin();
    // The user table was made at this start: the administrator has the first password.
    bool firstStart() const { return m_firstStart; }
    // After the first login of a new database: offers the change-password window while the
    // logged-in user's password is empty.
    void offerPasswordChange();
    // Set while a login window already takes keys: the first start's message is then held, not
    // shown when the tables are made (a box coming up in the middle of a typed name would take
    // its keys), and showHeldFirstStartMessage() shows it when the clerk asks to log in.
    bool HoldFirstStartMessage = false;
    void showHeldFirstStartMessage();

private:
    void startUp();
    // The names under which the administrator gets the right of item: from the rights tree, or
    // before it exists from the paths given to loadedBefore().
    QStringList adminPath(QAction *item, QStringList AdminItemPaths::*given) const;
    void checkTables();
    void createAdministrator();
    void upgradeUserTable();
    bool hasColumn(const QString &table, const QString &column);
    void completeSeededAdministrator();
    void sayFirstStart();
    bool m_firstStart = false;
    bool m_firstStartHeld = false;
    AdminItemPaths m_adminPaths;
};
