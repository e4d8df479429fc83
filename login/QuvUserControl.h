#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <stdexcept>

class QAction;
class QMenu;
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
    int LoginCount = 3;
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
    // The administration windows of the four menu items; empty until those windows exist.
    std::function<void()> OpenUserList, OpenRoleList, OpenChangePassword, OpenLogViewer;

    // Texts shown by the component.
    static QString initialMessage();
    static QString systemCaption() { return QStringLiteral("系统提示"); }

    // The menu item that holds item in the rights tree, or nullptr at the top.
    static QAction *parentItem(QAction *item);

protected:
    // Checks the settings and wires the four menu items; throws UserControlError.
    void wireMenus();
};

// The part that works on the database: tables, login check, rights rows.
class TQuvUserControl : public TQuvUserDefine
{
    Q_OBJECT
public:
    explicit TQuvUserControl(QObject *parent = nullptr);

    db::Connection *Connection = nullptr;
    // Resolves the connection after the start event (the data module exists only then).
    std::function<db::Connection *()> ConnectionResolver;

    // Loading finished: checks settings, fires the start event, then makes sure the user, rights
    // and log tables exist and hold the administrator. Throws UserControlError.
    void loaded();
    // True when a user with this login name has this password; sets the current user and fires
    // OnLoginSucess. Otherwise fires OnLoginError. Callers trim both texts.
    bool CheckLogin(const QString &loginName, const QString &password);
    void ExecuteStatement(const QString &sql, const QVariantMap &params = {});
    // Gives the administrator the right to item and every group above it.
    void giveAdminDefaultRights(QAction *item);
    // Switches the rights menu's items, their actions and ActionList for the current user: his
    // own rights and his role's; a privileged user gets every right held under ApplicationID.
    void ApplyUserRights();
    // The rights dialog of the selected user or role of the administration lists; 0 (an empty
    // list) or an unknown id does nothing.
    void OpenUserRights(int idUser);
    void OpenRoleRights(int idRole);

private:
    void checkTables();
    void createAdministrator();
    void upgradeUserTable();
    bool hasColumn(const QString &table, const QString &column);
};
