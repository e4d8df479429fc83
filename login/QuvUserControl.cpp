/*
 * Checks logins, keeps accounts, rights and an operation log in database tables, and ties menu
 * items to the administration windows. The base class holds the settings and wires menus and
 * navigation; the derived class does the database work. Start-up checks the settings, runs
 * OnStartApplication, then databaseLoaded finds the connection and creates or completes the
 * tables. After that CheckLogin can fill CurrentUser, which password changes and log entries read.
 * Start-up failures are thrown as UserControlError, whose flag tells the caller whether the reason
 * still has to be shown.
 */
#include "login/QuvUserControl.h"
#include "login/UserControl_Rules.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/LoginContext.h"
#include "login/LogForm.h"
#include "login/PasswordHash.h"
#include "login/Rights.h"
#include "login/UserAdminForms.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QMenu>
#include <QTreeWidget>

TQuvUserDefine::TQuvUserDefine(QObject *parent) : QObject(parent)
{
    // databaseLoaded puts this name into its message about a missing connection.
    setObjectName(QStringLiteral("UserPowSetAUC"));
}

QString TQuvUserDefine::initialMessage()
{
    // The initial account is named, its password is not: it is a setting of the installation.
    return TUserCommonMSG().MsgInicial;
}

// Lets a tree node or side button act as the menu item of the same name: triggering the action
// runs whatever is connected to it. The first match wins. An empty name is refused at once, since
// it would otherwise match an item that has no object name.
bool TQuvUserDefine::clickOwnerItem(const QString &name)
{
    if (name.isEmpty() || !RightsMenu)
        return false;
    for (QAction *a : RightsMenuItems(RightsMenu)) {
        if (a->objectName() == name) {
            a->trigger();
            return true;
        }
    }
    return false;
}

// The result is an index into LeftTreeView.ImageList: 0 for an open group, 1 for a closed group or
// a childless top-level node, 2 for a leaf below a group and 3 for such a leaf while selected.
// Selection makes no difference to a group.
int TQuvUserDefine::treeNodeImage(const QTreeWidgetItem *node)
{
    if (node->childCount() > 0)
        return node->isExpanded() ? 0 : 1;
    if (!node->parent())
        return 1;
    return node->isSelected() ? 3 : 2;
}

void TQuvUserDefine::refreshTreeImages()
{
    QTreeWidget *tree = LeftTreeView.LeftTree;
    if (!tree)
        return;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const int image = treeNodeImage(*it);
        (*it)->setData(0, Qt::UserRole + 1, image);
        // A list shorter than the index leaves the node's icon as it was. With two images, for
        // example, groups get icons and leaves do not, while the index is still stored in the
        // node.
        if (image < LeftTreeView.ImageList.size())
            (*it)->setIcon(0, LeftTreeView.ImageList.at(image));
    }
}

// Runs at the end of wireMenus, which has already made sure that an active view has its widget;
// the pointers are used here without a test.
void TQuvUserDefine::wireNavigationHooks()
{
    if (LeftTreeView.Active) {
        QTreeWidget *tree = LeftTreeView.LeftTree;
        // The node's data names the item it stands for.
        connect(tree, &QTreeWidget::itemClicked, this,
                [this](QTreeWidgetItem *node) { clickOwnerItem(node->data(0, Qt::UserRole).toString()); });
        connect(tree, &QTreeWidget::itemExpanded, this, [this] { refreshTreeImages(); });
        connect(tree, &QTreeWidget::itemCollapsed, this, [this] { refreshTreeImages(); });
        connect(tree, &QTreeWidget::itemSelectionChanged, this, [this] { refreshTreeImages(); });
        refreshTreeImages();
    }
    if (LeftOutLookView.Active) {
        // Buttons are looked up once, so one added to the view later is not connected. Each
        // button's "data" property holds the object name of its menu item.
        for (QAbstractButton *b : LeftOutLookView.OutLookView->findChildren<QAbstractButton *>())
            connect(b, &QAbstractButton::clicked, this, [this, b] { clickOwnerItem(b->property("data").toString()); });
    }
}

// Finds the group above an item through the first menu that holds it. Null means there is no named
// group above, which is where itemPath stops climbing.
QAction *TQuvUserDefine::parentItem(QAction *item)
{
    if (!item)
        return nullptr;
    for (QObject *o : item->associatedObjects()) {
        auto *menu = qobject_cast<QMenu *>(o);
        if (!menu)
            continue;
        QAction *group = menu->menuAction();
        // The root of the rights tree is a menu whose own action carries no name.
        return group && !group->objectName().isEmpty() ? group : nullptr;
    }
    return nullptr;
}

// Checks everything before connecting anything, so a throw leaves no item half wired. It is meant
// to run once for a set of items: a second call would connect them again and one click would run
// its handler twice.
void TQuvUserDefine::wireMenus()
{
    if (!MenuUserManage)
        throw UserControlError(QStringLiteral("您必须指定MenuCadastroUsuario属性和哪个菜单项目关联，以打开用户管理窗体"));
    if (!MenuRoleManage)
        throw UserControlError(QStringLiteral("您必须指定MenuPerfilUsuario属性和哪个菜单项目关联，以打开角色管理窗体"));
    if (!MenuChangePassWord)
        throw UserControlError(QStringLiteral("您必须指定MenuTrocaSenha属性和哪个菜单项目关联，以打开密码管理窗体"));
    if (LeftTreeView.Active && !LeftTreeView.LeftTree)
        throw UserControlError(QStringLiteral("没有连接TreeView"));
    if (LeftOutLookView.Active && !LeftOutLookView.OutLookView)
        throw UserControlError(QStringLiteral("没有连接OutLookView"));
    if (LogActive && !MenuLog)
        throw UserControlError(QStringLiteral("没有连接日志菜单"));
    // The handler is passed as a pointer to member and read at the click, not now. A handler
    // assigned or replaced after wiring is therefore the one that runs, and an empty one makes the
    // click do nothing.
    auto hook = [this](QAction *a, std::function<void()> TQuvUserDefine::*slot) {
        QObject::connect(a, &QAction::triggered, this, [this, slot] {
            if (this->*slot)
                (this->*slot)();
        });
    };
    hook(MenuUserManage, &TQuvUserDefine::OpenUserList);
    hook(MenuRoleManage, &TQuvUserDefine::OpenRoleList);
    hook(MenuChangePassWord, &TQuvUserDefine::OpenChangePassword);
    if (LogActive)
        hook(MenuLog, &TQuvUserDefine::OpenLogViewer);
    wireNavigationHooks();
}

// Runs before OnStartApplication on both loading paths, so a missing setting stops the start
// before the start routine has done anything.
void TQuvUserDefine::checkSettings()
{
    if (ApplicationID.isEmpty())
        throw UserControlError(QStringLiteral("您必须给ApplicationID属性指定值用于标示权限记录"));
    if (UserTableName.isEmpty())
        throw UserControlError(QStringLiteral("您必须指定TabelaUsuarios属性值，该值将作为用户数据表的名字"));
    if (UserPowerTableName.isEmpty())
        throw UserControlError(QStringLiteral("您必须指定TabelaPermissao属性值，该值将作为权限数据表的名字"));
}

namespace {
// The control constructed last, not owned here; it is null before the first one and after that one
// is destroyed.
TQuvUserControl *s_active = nullptr;
}

TQuvUserControl::TQuvUserControl(QObject *parent) : TQuvUserDefine(parent)
{
    s_active = this;
    // The four administration windows; each is made when opened and freed when closed.
    OpenUserList = [this] { OpenUserControlWindow(*this, TFormCadUser::className()); };
    OpenRoleList = [this] { OpenUserControlWindow(*this, TCadPerfilForm::className()); };
    OpenChangePassword = [this] { OpenUserControlWindow(*this, TTrocaSenhaForm::className()); };
    OpenLogViewer = [this] { OpenUserControlWindow(*this, TLogForm::className()); };
}

TQuvUserControl::~TQuvUserControl()
{
    // Destroying an older control must not clear the pointer to a newer one that has taken its
    // place.
    if (s_active == this)
        s_active = nullptr;
}

TQuvUserControl *TQuvUserControl::active()
{
    return s_active;
}

// Loading with the menus already at hand. They are wired first because checkTables later reads the
// administrator's rights from the menu items' names, and a missing item should stop the start
// before the database is touched.
void TQuvUserControl::loaded()
{
    wireMenus();
    checkSettings();
    startUp();
}

void TQuvUserControl::loadedBefore(const AdminItemPaths &paths)
{
    loadedBeforeDatabase(paths);
    databaseLoaded();
}

void TQuvUserControl::loadedBeforeDatabase(const AdminItemPaths &paths)
{
    // Kept because databaseLoaded may run much later, when the login window is already up;
    // adminPath then takes the names from here in place of the absent menu items.
    m_adminPaths = paths;
    checkSettings();
    // LoginSession's handler also sets InitialAdminPassword, which the table check hashes for a
    // new administrator, so it has to run before databaseLoaded. It stops the start by throwing.
    if (OnStartApplication)
        OnStartApplication();
}

void TQuvUserControl::startUp()
{
    if (OnStartApplication)
        OnStartApplication();
    databaseLoaded();
}

void TQuvUserControl::databaseLoaded()
{
    // A connection assigned beforehand is kept. The resolver is asked only now because the
    // connection may not exist until the start routine has run.
    if (!Connection && ConnectionResolver)
        Connection = ConnectionResolver();
    if (!Connection || !Connection->isOpen())
        throw UserControlError(QStringLiteral("您必须指定%1组件的数据库连接属性！").arg(objectName()));
    checkTables();
    // An abandoned login has no reason to show: the text is empty and the flag makes LoginSession
    // stop without an error box.
    if (ActiveLogin && !runOwnLogin())
        throw UserControlError(QString(), true);
}

void TQuvUserControl::ExecuteStatement(const QString &sql, const QVariantMap &params)
{
    Connection->execute(sql, params);
}

bool TQuvUserControl::hasColumn(const QString &table, const QString &column)
{
    // The names come from the result's record rather than from its rows, so no row has to be
    // fetched.
    auto q = Connection->exec(usercontrol::ColumnsProbeSql(table));
    const auto rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        if (rec.fieldName(i).compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void TQuvUserControl::checkTables()
{
    // Both sides are compared in upper case, as a database may report table names in another case
    // than the settings use.
    QStringList present;
    for (const QString &t : Connection->tables())
        present << t.toUpper();
    // All three answers are taken before anything is created, so they describe the database as it
    // was found.
    const bool hasRights = present.contains(UserPowerTableName.toUpper());
    const bool hasUsers = present.contains(UserTableName.toUpper());
    const bool hasLog = present.contains(LogTableName.toUpper());

    if (!hasRights)
        ExecuteStatement(usercontrol::CreateRightsTableSql(UserPowerTableName));
    if (!hasUsers) {
        ExecuteStatement(usercontrol::CreateUsersTableSql(UserTableName));
        createAdministrator();
    } else {
        upgradeUserTable();
        // The schema makes the table empty; a database without any user starts like a new one.
        auto q = Connection->exec(usercontrol::CountUsersSql(UserTableName));
        // A count of 0 makes the administrator as in a new database; with 3 users, say, only an
        // administrator lacking a password is completed.
        if (q.next() && q.value(0).toInt() == 0)
            createAdministrator();
        else
            completeSeededAdministrator();
    }
    // Covers a database whose log was switched on later: its administrator gets the log item here.
    // In a new database createAdministrator has already given that right, and the repeated call
    // finds it and adds nothing.
    if (LogActive && !hasLog) {
        ExecuteStatement(usercontrol::CreateLogTableSql(LogTableName));
        giveAdminDefaultRights(adminPath(MenuLog, &AdminItemPaths::log));
    }
    // Tables and columns may have been added above, so what the connection remembers of the schema
    // is dropped.
    Connection->clearSchemaCache();
}

void TQuvUserControl::createAdministrator()
{
    // An empty setting is stored as the hash of an empty text, not as an empty column. The
    // administrator can then log in with an empty password, and passwordIsEmpty recognises this
    // state afterwards.
    ExecuteStatement(usercontrol::InsertAdministratorSql(UserTableName),
                     {{QStringLiteral("pass"), PasswordHash::hash(InitialAdminPassword)},
                      {QStringLiteral("mail"), QStringLiteral("admin@localhost")}});
    giveAdminDefaultRights(adminPath(MenuUserManage, &AdminItemPaths::userManage));
    giveAdminDefaultRights(adminPath(MenuRoleManage, &AdminItemPaths::roleManage));
    giveAdminDefaultRights(adminPath(MenuChangePassWord, &AdminItemPaths::changePassword));
    // The log item belongs to the administrator as well: its table exists already with the schema.
    if (LogActive)
        giveAdminDefaultRights(adminPath(MenuLog, &AdminItemPaths::log));
    // Remembered for offerPasswordChange, which asks for a real password after the login.
    m_firstStart = true;
    sayFirstStart();
}

void TQuvUserControl::completeSeededAdministrator()
{
    // A prepared database (the demo company) may hold the administrator without a password:
    // he gets the installation's first password, as a new database's administrator does.
    auto r = Connection->exec(usercontrol::AdministratorWithoutPasswordSql(UserTableName));
    // No row means there is no administrator waiting for a password, and nothing is changed;
    // without this return each start would reset the password.
    if (!r.next())
        return;
    ExecuteStatement(usercontrol::SetAdministratorPasswordSql(UserTableName),
                     {{QStringLiteral("pass"), PasswordHash::hash(InitialAdminPassword)}});
    giveAdminDefaultRights(adminPath(MenuUserManage, &AdminItemPaths::userManage));
    giveAdminDefaultRights(adminPath(MenuRoleManage, &AdminItemPaths::roleManage));
    giveAdminDefaultRights(adminPath(MenuChangePassWord, &AdminItemPaths::changePassword));
    if (LogActive)
        giveAdminDefaultRights(adminPath(MenuLog, &AdminItemPaths::log));
    m_firstStart = true;
    sayFirstStart();
}

void TQuvUserControl::sayFirstStart()
{
    if (HoldFirstStartMessage) {
        m_firstStartHeld = true;
        return;
    }
    DialogService::current().showInformation(Settings.Mensagens.MsgInicial, systemCaption());
}

void TQuvUserControl::showHeldFirstStartMessage()
{
    if (!m_firstStartHeld)
        return;
    // Cleared before the dialog opens: LoginSession calls this at the login click, and a second
    // click after a wrong password must not show the message again.
    m_firstStartHeld = false;
    DialogService::current().showInformation(Settings.Mensagens.MsgInicial, systemCaption());
}

void TQuvUserControl::upgradeUserTable()
{
    try {
        // Marking everyone as a user belongs to adding the column. Done on a later start, it would
        // overwrite the roles assigned since then.
        if (!hasColumn(UserTableName, QStringLiteral("RoleOrUser"))) {
            ExecuteStatement(usercontrol::AddRoleColumnSql(UserTableName));
            ExecuteStatement(usercontrol::MarkEveryoneUserSql(UserTableName));
        }
        if (!hasColumn(UserTableName, QStringLiteral("BelongTo")))
            ExecuteStatement(usercontrol::AddBelongToColumnSql(UserTableName));
    } catch (const db::DbError &) {
        DialogService::current().showError(QStringLiteral("设置用户角色失败！"), systemCaption());
        // The message has just been shown, so the flag keeps LoginSession from showing it a second
        // time.
        throw UserControlError(QStringLiteral("设置用户角色失败！"), true);
    }
}

namespace {
// Lists the item's object name first, then those of the groups around it. An item "a" in group "b"
// gives a, b; a null or unnamed item gives an empty list.
QStringList itemPath(QAction *item)
{
    QStringList path;
    for (QAction *a = item; a && !a->objectName().isEmpty(); a = TQuvUserDefine::parentItem(a))
        path << a->objectName();
    return path;
}
} // namespace

// A real menu item takes precedence; the given names serve only while there is none.
QStringList TQuvUserControl::adminPath(QAction *item, QStringList AdminItemPaths::*given) const
{
    return item ? itemPath(item) : m_adminPaths.*given;
}

void TQuvUserControl::giveAdminDefaultRights(QAction *item)
{
    giveAdminDefaultRights(itemPath(item));
}

// Grants the groups on the path as well as the item, each as its own row for this ApplicationID.
// Names that already have a row are skipped, so the call can be repeated: with one of two names
// present, one row is added.
void TQuvUserControl::giveAdminDefaultRights(const QStringList &path)
{
    for (const QString &name : path) {
        const QVariantMap p{{QStringLiteral("app"), ApplicationID}, {QStringLiteral("obj"), name}};
        auto q = Connection->exec(
            usercontrol::AdministratorRightSql(UserPowerTableName),
            p);
        if (!q.next())
            ExecuteStatement(
                usercontrol::GiveAdministratorRightSql(UserPowerTableName), p);
    }
}

// Needs an open connection, except for a blank name, which is refused without a query. A refusal
// leaves CurrentUser as it was and reports through OnLoginError; a success fills CurrentUser first
// and then reports through OnLoginSucess.
bool TQuvUserControl::CheckLogin(const QString &loginName, const QString &password)
{
    // No user logs in without a name: rows without one (roles, users saved before names were
    // required) are never tried.
    if (loginName.trimmed().isEmpty()) {
        PasswordHash::spendVerifyWork(password);
        if (OnLoginError)
            OnLoginError(loginName);
        return false;
    }
    auto q = Connection->exec(
        usercontrol::LoginRowsSql(UserTableName),
        {{QStringLiteral("name"), loginName}});
    // Login names are unique (the users table's index on the trimmed name): one row at most.
    bool anyRow = false;
    while (q.next()) {
        anyRow = true;
        if (!PasswordHash::verify(q.value(3).toString(), password))
            continue;
        TUserDef u;
        u.IdUser = q.value(0).toInt();
        u.UserName = q.value(1).toString();
        u.LoginName = q.value(2).toString();
        u.Email = q.value(4).toString();
        bool ok = false;
        // The column is read as text and then as a number, so "1" and "1.0" give true, while "0",
        // an empty value or a word gives false.
        const double type = q.value(5).toString().trimmed().toDouble(&ok);
        u.UserType = ok && type != 0.0;
        u.BelongTo = q.value(6).isNull() ? 0 : q.value(6).toInt();
        // Set before the event, so that its handlers already find the new user here.
        CurrentUser = u;
        if (OnLoginSucess)
            OnLoginSucess(u.IdUser, u.LoginName, u.UserName, u.Email, u.UserType);
        return true;
    }
    // An unknown name costs the same hashing work as a wrong password, so the time a refusal
    // takes does not tell which names exist.
    if (!anyRow)
        PasswordHash::spendVerifyWork(password);
    // A wrong password names the account tried; an unknown name is not written (it may be a
    // password typed into the wrong box).
    WriteOperationLog(anyRow ? QStringLiteral("登录失败：") + loginName.trimmed() : QStringLiteral("登录失败：未知登录名"));
    // Comes after the log entry because the session's handler ends the program at the last allowed
    // attempt.
    if (OnLoginError)
        OnLoginError(loginName);
    return false;
}

// Does nothing while logging is off or there is no connection, so callers need not test for
// either. Longer texts are cut to 250 characters for the message and 50 for the computer name. The
// time is written as fixed-width digits from year to second, so sorting it as text sorts it by
// time.
void TQuvUserControl::WriteLogEntry(const QString &msg, const QString &computerName, int level)
{
    if (!LogActive || !Connection)
        return;
    ExecuteStatement(usercontrol::InsertLogEntrySql(LogTableName),
                     {{QStringLiteral("idusuario"), CurrentUser.IdUser},
                      {QStringLiteral("Msg"), msg.left(250)},
                      {QStringLiteral("Data"), QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"))},
                      {QStringLiteral("Level"), level},
                      {QStringLiteral("ComputerName"), computerName.left(50)}});
}

// ---- passwords ----

QString TQuvUserControl::passwordRuleMessage(const QString &password) const
{
    const TChangePassError &e = Settings.Mensagens.ErroTrocaSenha;
    // Tested before the length, so an empty password gets the message that one is required.
    // Without ForcePass an empty password passes only if PasswordLength is 0; with a length of 6,
    // both "" and "abc" are refused.
    if (ForcePass && password.isEmpty())
        return e.SenhaObrigatoria;
    if (password.size() < PasswordLength)
        return e.SenhaMinima.arg(PasswordLength);
    return {};
}

namespace {
// Gives an empty string without a connection or a matching row. PasswordHash::verify matches no
// password against that, so a missing user does not look like one with an empty password.
QString storedPassword(TQuvUserControl &uc, int idUser)
{
    if (!uc.Connection)
        return {};
    auto r = uc.Connection->exec(usercontrol::StoredPasswordSql(uc.UserTableName),
                                 {{QStringLiteral("id"), idUser}});
    return r.next() ? r.value(0).toString() : QString();
}
} // namespace

bool TQuvUserControl::passwordIsEmpty(int idUser)
{
    if (!Connection || idUser <= 0)
        return false;
    // Hashes are salted, so an empty password cannot be seen by comparing texts; it takes a full
    // verification, with its cost.
    return PasswordHash::verify(storedPassword(*this, idUser), QString());
}

// Applies no rules of its own: SaveNewPassword checks them before calling, and another caller has
// to do the same.
void TQuvUserControl::storePassword(int idUser, const QString &password)
{
    ExecuteStatement(usercontrol::SetPasswordSql(UserTableName),
                     {{QStringLiteral("pass"), PasswordHash::hash(password)}, {QStringLiteral("id"), idUser}});
    // Who had his password set, never the password.
    auto r = Connection->exec(usercontrol::LoginNameSql(UserTableName),
                              {{QStringLiteral("id"), idUser}});
    const QString login = r.next() ? r.value(0).toString().trimmed() : QString();
    // Ends the query before the log entry is written over the same connection.
    r.finish();
    WriteOperationLog(QStringLiteral("修改密码：") + login);
}

// Tests in a fixed order: current password, confirmation, difference from the old one, then the
// length rules. The first failure returns its message and the box to focus, with nothing stored.
TQuvUserControl::PasswordChange TQuvUserControl::SaveNewPassword(const QString &current, const QString &newPassword,
                                                                 const QString &confirm)
{
    const TChangePassError &e = Settings.Mensagens.ErroTrocaSenha;
    PasswordChange out;
    const QString stored = storedPassword(*this, CurrentUser.IdUser);
    // An empty current password needs no typing (its box is disabled).
    const bool currentEmpty = PasswordHash::verify(stored, QString());
    if (!currentEmpty && !PasswordHash::verify(stored, current)) {
        out.message = e.SenhaAtualInvalida;
        out.focus = PasswordChange::Current;
        return out;
    }
    if (newPassword != confirm) {
        out.message = e.ErroNovaSenha;
        out.focus = PasswordChange::New;
        return out;
    }
    // The current password is known now: the empty one, or the one typed.
    if (currentEmpty ? newPassword.isEmpty() : newPassword == current) {
        out.message = e.NovaIgualAtual;
        out.focus = PasswordChange::New;
        return out;
    }
    const QString rule = passwordRuleMessage(newPassword);
    if (!rule.isEmpty()) {
        out.message = rule;
        out.focus = PasswordChange::New;
        return out;
    }
    storePassword(CurrentUser.IdUser, newPassword);
    out.saved = true;
    // Reached with an empty new password only if the rules allow one; the user is then told so by
    // name.
    out.message = newPassword.isEmpty() ? Settings.Mensagens.SenhaDesabitada.arg(CurrentUser.LoginName)
                                        : Settings.Mensagens.SenhaAlterada;
    return out;
}

bool TQuvUserControl::runOwnLogin()
{
    if (AutoLogoicatn.Active) {
        // A failed automatic login is not the end: it falls through to the login form, with a
        // message first if MessageOnError is set.
        if (CheckLogin(AutoLogoicatn.UserName.trimmed(), AutoLogoicatn.Password)) {
            ApplyUserRights();
            return true;
        }
        if (AutoLogoicatn.MessageOnError)
            DialogService::current().showPlainMessage(Settings.Mensagens.AutoLogonError, systemCaption());
    }
    TLoginForm form(*this);
    // An accepted form is not enough; a user must really have been set, since the rights are
    // applied for CurrentUser.
    if (DialogService::current().execModal(&form) != QDialog::Accepted || CurrentUser.IdUser == 0)
        return false;
    ApplyUserRights();
    return true;
}

void TQuvUserControl::offerPasswordChange()
{
    // The password test comes last because it costs a hash verification; it is skipped on ordinary
    // starts and when nobody is logged in.
    if (!m_firstStart || CurrentUser.IdUser == 0 || !passwordIsEmpty(CurrentUser.IdUser))
        return;
    // Cleared before asking, so a refusal is not followed by the same question at a later call.
    m_firstStart = false;
    if (AskYesNo(QStringLiteral("%1的密码是空的，请设置一个密码。现在设置吗？").arg(CurrentUser.LoginName)) && OpenChangePassword)
        OpenChangePassword();
}
