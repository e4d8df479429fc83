#pragma once
// Statements of the user control: its tables, the administrator, logins, passwords and the log.
// The table is the control's users, rights or log table (a fixed name of the program, never typed
// text); values are parameters.
#include <QString>

namespace usercontrol {

// The table's columns without a row.
QString ColumnsProbeSql(const QString &table);
// Creates the rights table (user, module, object).
QString CreateRightsTableSql(const QString &table);
// Creates the users table.
QString CreateUsersTableSql(const QString &table);
// How many users and roles the table holds.
QString CountUsersSql(const QString &table);
// Creates the log table.
QString CreateLogTableSql(const QString &table);
// The administrator (user 1, "Admin") with password :pass and e-mail :mail.
QString InsertAdministratorSql(const QString &table);
// User 1 when he has no password.
QString AdministratorWithoutPasswordSql(const QString &table);
// Sets user 1's password to :pass (a hash).
QString SetAdministratorPasswordSql(const QString &table);
// Adds the role-or-user column to a users table made before it.
QString AddRoleColumnSql(const QString &table);
// Marks every row of such a table a user.
QString MarkEveryoneUserSql(const QString &table);
// Adds the role a user belongs to.
QString AddBelongToColumnSql(const QString &table);
// User 1's right to object :obj of module :app.
QString AdministratorRightSql(const QString &table);
// Gives user 1 the right to object :obj of module :app.
QString GiveAdministratorRightSql(const QString &table);
// The users of login name :name.
QString LoginRowsSql(const QString &table);
// A log entry of user :idusuario (:Msg, :Data, :Level, :ComputerName).
QString InsertLogEntrySql(const QString &table);
// The stored password (a hash) of user :id.
QString StoredPasswordSql(const QString &table);
// Sets user :id's password to :pass (a hash).
QString SetPasswordSql(const QString &table);
// The login name of user :id.
QString LoginNameSql(const QString &table);

} // namespace usercontrol
