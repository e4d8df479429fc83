#include "login/QuvUserControl.h"
#include "core/DialogService.h"
#include "login/PasswordHash.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include <QAction>
#include <QMenu>

TQuvUserDefine::TQuvUserDefine(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("UserPowSetAUC"));
}

QString TQuvUserDefine::initialMessage()
{
    // The initial account is named, its password is not: it is a setting of the installation.
    return QStringLiteral(" 初始登录:\n\n用户名称: Admin\n\n指定用户权限");
}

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

void TQuvUserDefine::wireMenus()
{
    if (!MenuUserManage)
        throw UserControlError(QStringLiteral("您必须指定MenuCadastroUsuario属性和哪个菜单项目关联，以打开用户管理窗体"));
    if (!MenuRoleManage)
        throw UserControlError(QStringLiteral("您必须指定MenuPerfilUsuario属性和哪个菜单项目关联，以打开角色管理窗体"));
    if (!MenuChangePassWord)
        throw UserControlError(QStringLiteral("您必须指定MenuTrocaSenha属性和哪个菜单项目关联，以打开密码管理窗体"));
    if (LogActive && !MenuLog)
        throw UserControlError(QStringLiteral("没有连接日志菜单"));
    if (ApplicationID.isEmpty())
        throw UserControlError(QStringLiteral("您必须给ApplicationID属性指定值用于标示权限记录"));
    if (UserTableName.isEmpty())
        throw UserControlError(QStringLiteral("您必须指定TabelaUsuarios属性值，该值将作为用户数据表的名字"));
    if (UserPowerTableName.isEmpty())
        throw UserControlError(QStringLiteral("您必须指定TabelaPermissao属性值，该值将作为权限数据表的名字"));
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
}

TQuvUserControl::TQuvUserControl(QObject *parent) : TQuvUserDefine(parent) {}

void TQuvUserControl::loaded()
{
    wireMenus();
    if (OnStartApplication)
        OnStartApplication();
    if (!Connection && ConnectionResolver)
        Connection = ConnectionResolver();
    if (!Connection || !Connection->isOpen())
        throw UserControlError(QStringLiteral("您必须指定%1组件的数据库连接属性！").arg(objectName()));
    checkTables();
}

void TQuvUserControl::ExecuteStatement(const QString &sql, const QVariantMap &params)
{
    Connection->execute(sql, params);
}

bool TQuvUserControl::hasColumn(const QString &table, const QString &column)
{
    auto q = Connection->exec(QStringLiteral("select * from %1 where 1 = 0").arg(table));
    const auto rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        if (rec.fieldName(i).compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void TQuvUserControl::checkTables()
{
    QStringList present;
    for (const QString &t : Connection->tables())
        present << t.toUpper();
    const bool hasRights = present.contains(UserPowerTableName.toUpper());
    const bool hasUsers = present.contains(UserTableName.toUpper());
    const bool hasLog = present.contains(LogTableName.toUpper());

    if (!hasRights)
        ExecuteStatement(QStringLiteral("create table %1 ( IdUser int, Modulo varchar(50), ObjName varchar(50) )")
                             .arg(UserPowerTableName));
    if (!hasUsers) {
        ExecuteStatement(QStringLiteral("create table %1 ( IdUser int not null primary key, UserName varchar(30), "
                                        "LoginName varchar(15), UserPass varchar(255), Email varchar(100), "
                                        "UserType int, RoleOrUser char(1), BelongTo int )")
                             .arg(UserTableName));
        createAdministrator();
    } else {
        upgradeUserTable();
        // The schema makes the table empty; a database without any user starts like a new one.
        auto q = Connection->exec(QStringLiteral("select count(*) from %1").arg(UserTableName));
        if (q.next() && q.value(0).toInt() == 0)
            createAdministrator();
    }
    if (LogActive && !hasLog) {
        ExecuteStatement(QStringLiteral("create table %1 ( IdUser int not null, ComputerName varchar(50), "
                                        "MSG varchar(250), Data varchar(14), Level int)")
                             .arg(LogTableName));
        giveAdminDefaultRights(MenuLog);
    }
    Connection->clearSchemaCache();
}

void TQuvUserControl::createAdministrator()
{
    ExecuteStatement(QStringLiteral("insert into %1 (IdUser, UserName, LoginName, UserPass, Email, UserType, RoleOrUser) "
                                    "values (1, 'Admin', 'Admin', :pass, :mail, -1, 'U')")
                         .arg(UserTableName),
                     {{QStringLiteral("pass"), PasswordHash::hash(InitialAdminPassword)},
                      {QStringLiteral("mail"), QStringLiteral("admin@localhost")}});
    giveAdminDefaultRights(MenuUserManage);
    giveAdminDefaultRights(MenuRoleManage);
    giveAdminDefaultRights(MenuChangePassWord);
    // The log item belongs to the administrator as well: its table exists already with the schema.
    if (LogActive)
        giveAdminDefaultRights(MenuLog);
    DialogService::current().showPlainMessage(initialMessage(), systemCaption());
}

void TQuvUserControl::upgradeUserTable()
{
    try {
        if (!hasColumn(UserTableName, QStringLiteral("RoleOrUser"))) {
            ExecuteStatement(QStringLiteral("alter table %1 add RoleOrUser char(1)").arg(UserTableName));
            ExecuteStatement(QStringLiteral("update %1 set RoleOrUser = 'U'").arg(UserTableName));
        }
        if (!hasColumn(UserTableName, QStringLiteral("BelongTo")))
            ExecuteStatement(QStringLiteral("alter table %1 add BelongTo int").arg(UserTableName));
    } catch (const db::DbError &) {
        DialogService::current().showError(QStringLiteral("设置用户角色失败！"));
        throw UserControlError(QStringLiteral("设置用户角色失败！"), true);
    }
}

void TQuvUserControl::giveAdminDefaultRights(QAction *item)
{
    for (QAction *a = item; a && !a->objectName().isEmpty(); a = parentItem(a)) {
        const QVariantMap p{{QStringLiteral("app"), ApplicationID}, {QStringLiteral("obj"), a->objectName()}};
        auto q = Connection->exec(
            QStringLiteral("select IdUser from %1 where IdUser = 1 and Modulo = :app and ObjName = :obj").arg(UserPowerTableName),
            p);
        if (!q.next())
            ExecuteStatement(
                QStringLiteral("insert into %1 (IdUser, Modulo, ObjName) values (1, :app, :obj)").arg(UserPowerTableName), p);
    }
}

bool TQuvUserControl::CheckLogin(const QString &loginName, const QString &password)
{
    auto q = Connection->exec(
        QStringLiteral("select IdUser, UserName, LoginName, UserPass, Email, UserType, BelongTo from %1 "
                       "where LoginName = :name order by IdUser")
            .arg(UserTableName),
        {{QStringLiteral("name"), loginName}});
    // Several users may share a login name: the first whose password matches logs in.
    while (q.next()) {
        if (!PasswordHash::verify(q.value(3).toString(), password))
            continue;
        TUserDef u;
        u.IdUser = q.value(0).toInt();
        u.UserName = q.value(1).toString();
        u.LoginName = q.value(2).toString();
        u.Email = q.value(4).toString();
        bool ok = false;
        const double type = q.value(5).toString().trimmed().toDouble(&ok);
        u.UserType = ok && type != 0.0;
        u.BelongTo = q.value(6).isNull() ? 0 : q.value(6).toInt();
        CurrentUser = u;
        if (OnLoginSucess)
            OnLoginSucess(u.IdUser, u.LoginName, u.UserName, u.Email, u.UserType);
        return true;
    }
    if (OnLoginError)
        OnLoginError(loginName);
    return false;
}
