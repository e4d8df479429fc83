/*
 * Supplies the SQL texts that create, extend, seed and query the users, rights and log tables.
 * Each function puts the table name into %1 with arg() and leaves placeholders such as :pass for
 * the caller to bind, so bound names must match those written here. The texts are only built;
 * running them is up to the caller.
 */
#include "login/UserControl_Rules.h"

namespace usercontrol {

// The condition 1 = 0 is never true, so the result carries the column names and no rows, however
// large the table is.
QString ColumnsProbeSql(const QString &table)
{
    return QStringLiteral("select * from %1 where 1 = 0").arg(table);
}

QString CreateRightsTableSql(const QString &table)
{
    return QStringLiteral("create table %1 ( IdUser int, Modulo varchar(50), ObjName varchar(50) )").arg(table);
}

QString CreateUsersTableSql(const QString &table)
{
    return QStringLiteral("create table %1 ( IdUser int not null primary key, UserName varchar(30), "
                          "LoginName varchar(15), UserPass varchar(255), Email varchar(100), "
                          "UserType int, RoleOrUser char(1), BelongTo int )").arg(table);
}

QString CountUsersSql(const QString &table)
{
    return QStringLiteral("select count(*) from %1").arg(table);
}

QString CreateLogTableSql(const QString &table)
{
    return QStringLiteral("create table %1 ( IdUser int not null, ComputerName varchar(50), "
                          "MSG varchar(250), Data varchar(14), Level int)").arg(table);
}

// IdUser is fixed at 1, the id the other administrator statements look for. BelongTo is not named
// and stays null.
QString InsertAdministratorSql(const QString &table)
{
    return QStringLiteral("insert into %1 (IdUser, UserName, LoginName, UserPass, Email, UserType, RoleOrUser) "
                          "values (1, 'Admin', 'Admin', :pass, :mail, -1, 'U')").arg(table);
}

QString AdministratorWithoutPasswordSql(const QString &table)
{
    return QStringLiteral("select IdUser from %1 where IdUser = 1 and UserPass is null").arg(table);
}

QString SetAdministratorPasswordSql(const QString &table)
{
    return QStringLiteral("update %1 set UserPass = :pass where IdUser = 1").arg(table);
}

QString AddRoleColumnSql(const QString &table)
{
    return QStringLiteral("alter table %1 add RoleOrUser char(1)").arg(table);
}

// Has no where clause, so rows marked 'P' would become users too. It belongs straight after
// AddRoleColumnSql, while the new column is still empty in the old rows.
QString MarkEveryoneUserSql(const QString &table)
{
    return QStringLiteral("update %1 set RoleOrUser = 'U'").arg(table);
}

QString AddBelongToColumnSql(const QString &table)
{
    return QStringLiteral("alter table %1 add BelongTo int").arg(table);
}

QString AdministratorRightSql(const QString &table)
{
    return QStringLiteral("select IdUser from %1 where IdUser = 1 and Modulo = :app and ObjName = :obj").arg(table);
}

QString GiveAdministratorRightSql(const QString &table)
{
    return QStringLiteral("insert into %1 (IdUser, Modulo, ObjName) values (1, :app, :obj)").arg(table);
}

// CreateUsersTableSql puts no unique constraint on LoginName, so several rows can come back; the
// order puts the lowest IdUser first.
QString LoginRowsSql(const QString &table)
{
    return QStringLiteral("select IdUser, UserName, LoginName, UserPass, Email, UserType, BelongTo from %1 "
                          "where LoginName = :name order by IdUser").arg(table);
}

QString InsertLogEntrySql(const QString &table)
{
    return QStringLiteral("insert into %1 (IdUser, MSG, Data, Level, ComputerName) "
                          "values (:idusuario, :Msg, :Data, :Level, :ComputerName)").arg(table);
}

QString StoredPasswordSql(const QString &table)
{
    return QStringLiteral("select UserPass from %1 where IdUser = :id").arg(table);
}

QString SetPasswordSql(const QString &table)
{
    return QStringLiteral("update %1 set UserPass = :pass where IdUser = :id").arg(table);
}

QString LoginNameSql(const QString &table)
{
    return QStringLiteral("select LoginName from %1 where IdUser = :id").arg(table);
}

} // namespace usercontrol
