/*
 * Runs the statements behind user, role and log administration. Users and roles are rows of one
 * table with one id sequence, told apart by RoleOrUser: 'U' for a user, 'P' for a role. A change
 * to either goes through the component's ExecuteStatement and is followed by an entry in the
 * operation log, while lookups read straight from the connection. Login names are checked before a
 * write and, if the write hits a duplicate key, once more after it. The log part turns a LogFilter
 * into a condition with bound values, which listing and deleting share.
 */
#include "login/UserAdmin.h"
#include "core/CommonSql.h"
#include "login/PasswordHash.h"
#include "login/QuvUserControl.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/ReadableKey.h"
#include <QStringList>

namespace {
// The component's own alphabet: 64 distinct printable characters.
const char Alphabet[] = "Kq7Zr2XbNw9VfL4tHc0JmS8yPd3GxT6kRg1QeW5sUj-BnCaDvEpFhMiAoYlIuO_z";
// The size counts the closing zero byte, hence 65. A shorter alphabet would let the six-bit index,
// 0 to 63, run past its characters.
static_assert(sizeof(Alphabet) == 65, "the alphabet holds 64 characters");

QString str(const char *s)
{
    return QString::fromLatin1(s);
}
} // namespace

// Gathers the UTF-8 bytes in bits and writes a character for each six; held counts the bits not
// yet written. "A" is 01000001: the first six bits, 010000, give index 16, and the remaining 01 is
// filled up with zeros to 010000, index 16 again, so one byte gives two characters. An empty text
// gives an empty result.
QString EncodePassword(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    QString out;
    quint32 bits = 0;
    int held = 0;
    for (const char c : bytes) {
        // Older bits may run off the top of the 32-bit word, as they are already written: held
        // rises to 8, 10 or 12 here and falls back to 2, 4 or 0 below.
        bits = (bits << 8) | quint8(c);
        held += 8;
        while (held >= 6) {
            held -= 6;
            out += QLatin1Char(Alphabet[(bits >> held) & 0x3F]);
        }
    }
    if (held > 0)
        out += QLatin1Char(Alphabet[(bits << (6 - held)) & 0x3F]);
    return out;
}

// The format gives five digits, so 7 milliseconds in March become "00703". Their 40 bits make six
// full groups and a rest of four bits, which is the seventh character.
QString ProposePassword(const QDateTime &moment)
{
    return EncodePassword(moment.toString(QStringLiteral("zzzMM")));
}

// ---- users and roles ----

int UserAdmin::nextId()
{
    // An empty table gives 0 + 1 = 1. Since the largest id decides, the id of a deleted last row
    // is handed out again.
    auto r = m_uc.Connection->exec(str("select coalesce(max(IdUser), 0) + 1 from %1").arg(m_uc.UserTableName));
    const int id = r.next() ? r.value(0).toInt() : 1;
    return id > 0 ? id : 1;
}

// An unknown id gives the default record, whose id is 0. A null UserType reads as not privileged
// and a null BelongTo as no role; any UserType other than 0, such as the -1 written below, means
// privileged.
UserRecord UserAdmin::user(int id)
{
    UserRecord u;
    auto r = m_uc.Connection->exec(
        str("select IdUser, UserName, LoginName, Email, UserType, BelongTo from %1 where IdUser = :id").arg(m_uc.UserTableName),
        {{str("id"), id}});
    if (!r.next())
        return u;
    u.id = r.value(0).toInt();
    u.userName = r.value(1).toString();
    u.loginName = r.value(2).toString();
    u.email = r.value(3).toString();
    u.privileged = !r.value(4).isNull() && r.value(4).toInt() != 0;
    u.role = r.value(5).isNull() ? 0 : r.value(5).toInt();
    return u;
}

// Compares in the program, name by name, because the readable key is worked out here and not in
// the statement. Role rows have no login name and drop out. The default exceptId of 0 leaves
// nobody out, since nextId starts at 1.
bool UserAdmin::loginTaken(const QString &loginName, int exceptId)
{
    // Names are told apart as a person reads them: case, full-width letters and blanks of any
    // kind make no other name (the database's unique index reads them alike).
    const QString key = db::ReadableKey(loginName);
    // An empty name counts as not taken, so addUser and changeUser test for it first with their
    // own message.
    if (key.isEmpty())
        return false;
    auto r = m_uc.Connection->exec(str("select LoginName from %1 where LoginName is not null and IdUser <> :id")
                                       .arg(m_uc.UserTableName),
                                   {{str("id"), exceptId}});
    while (r.next())
        if (db::ReadableKey(r.value(0).toString()) == key)
            return true;
    return false;
}

QString UserAdmin::loginTakenMessage(const QString &loginName)
{
    return QStringLiteral("登录名\"%1\"已被其他用户使用,请换一个登录名").arg(loginName.trimmed());
}

QString UserAdmin::loginEmptyMessage()
{
    return QStringLiteral("登录名不能为空");
}

namespace {
// Unique violations by native code: 23505 is PostgreSQL's, 1555 and 2067 are SQLite's for a
// primary key and a unique index.
bool isDuplicateKey(const db::DbError &e)
{
    const QString c = e.nativeCode();
    return c == QLatin1String("23505") || c == QLatin1String("1555") || c == QLatin1String("2067");
}
} // namespace

// Asks again after a failed write. The database may refuse this query as well; answering false
// then lets the caller pass on the first error instead of this one.
bool UserAdmin::takenAfterFailure(const QString &loginName, int exceptId)
{
    try {
        return loginTaken(loginName, exceptId);
    } catch (const db::DbError &) {
        return false;
    }
}

// Checks the name, hashes the password, takes an id and inserts, in that order, so a refused name
// costs neither hash nor id. The log entry is written only after the insert succeeded.
int UserAdmin::addUser(const UserRecord &u, const QString &password)
{
    if (db::ReadableKey(u.loginName).isEmpty())
        throw db::DbError(loginEmptyMessage());
    if (loginTaken(u.loginName))
        throw db::DbError(loginTakenMessage(u.loginName));
    const QString hash = PasswordHash::hash(password);
    const int id = nextId();
    try {
        m_uc.ExecuteStatement(str("insert into %1 (IdUser, UserName, LoginName, Email, UserType, UserPass, RoleOrUser, BelongTo) "
                                  "values (:IdUser, :UserName, :LoginName, :Email, :Privilegiado, :Senha, :Tipo, :Perfil)")
                                  .arg(m_uc.UserTableName),
                              {{str("IdUser"), id},
                               {str("UserName"), u.userName},
                               {str("LoginName"), u.loginName.trimmed()},
                               {str("Email"), u.email},
                               {str("Privilegiado"), u.privileged ? -1 : 0},
                               {str("Senha"), hash},
                               {str("Tipo"), str("U")},
                               {str("Perfil"), u.role}});
    } catch (const db::DbError &e) {
        // Another workstation added the name between the check and the insert: the window's
        // message, not the index's.
        if (isDuplicateKey(e) && takenAfterFailure(u.loginName, 0))
            throw db::DbError(loginTakenMessage(u.loginName));
        // Also reached when the duplicate was not the login name: the original error then goes on
        // unchanged.
        throw;
    }
    WriteOperationLog(QStringLiteral("新增用户：") + u.loginName.trimmed());
    return id;
}

// Writes the whole record except the password and RoleOrUser, so the caller has to fill in all
// fields, not just the changed ones. The user's own id is passed to the name checks, so keeping
// the old name is no clash.
void UserAdmin::changeUser(const UserRecord &u)
{
    if (db::ReadableKey(u.loginName).isEmpty())
        throw db::DbError(loginEmptyMessage());
    if (loginTaken(u.loginName, u.id))
        throw db::DbError(loginTakenMessage(u.loginName));
    try {
        m_uc.ExecuteStatement(str("update %1 set UserName = :UserName, LoginName = :LoginName, Email = :Email, "
                                  "UserType = :Privilegiado, BelongTo = :Perfil where IdUser = :IdUser")
                                  .arg(m_uc.UserTableName),
                              {{str("IdUser"), u.id},
                               {str("UserName"), u.userName},
                               {str("LoginName"), u.loginName.trimmed()},
                               {str("Email"), u.email},
                               {str("Privilegiado"), u.privileged ? -1 : 0},
                               {str("Perfil"), u.role}});
    } catch (const db::DbError &e) {
        if (isDuplicateKey(e) && takenAfterFailure(u.loginName, u.id))
            throw db::DbError(loginTakenMessage(u.loginName));
        throw;
    }
    WriteOperationLog(QStringLiteral("修改用户：") + u.loginName.trimmed());
}

void UserAdmin::deleteUser(int id)
{
    // Read before the delete, because the log entry below needs the name and the row is gone by
    // then.
    const QString login = user(id).loginName.trimmed();
    db::Transaction tx(*m_uc.Connection);
    m_uc.ExecuteStatement(str("delete from %1 where IdUser = :id").arg(m_uc.UserTableName), {{str("id"), id}});
    // The rights have to go with the user: nextId can give the same id to the next user or role,
    // which would then find these rows as its own.
    m_uc.ExecuteStatement(str("delete from %1 where IdUser = :id").arg(m_uc.UserPowerTableName), {{str("id"), id}});
    WriteOperationLog(QStringLiteral("删除用户：") + login);
    tx.commit();
}

// The role's name goes into UserName and LoginName is left out, which keeps roles away from the
// login list and from loginTaken.
int UserAdmin::addRole(const QString &name)
{
    const int id = nextId();
    m_uc.ExecuteStatement(
        str("insert into %1 (IdUser, UserName, RoleOrUser) values (:IdUser, :UserName, :Tipo)").arg(m_uc.UserTableName),
        {{str("IdUser"), id}, {str("UserName"), name}, {str("Tipo"), str("P")}});
    WriteOperationLog(QStringLiteral("新增角色：") + name.trimmed());
    return id;
}

void UserAdmin::renameRole(int id, const QString &name)
{
    m_uc.ExecuteStatement(str("update %1 set UserName = :UserName where IdUser = :IdUser").arg(m_uc.UserTableName),
                          {{str("IdUser"), id}, {str("UserName"), name}});
    WriteOperationLog(QStringLiteral("修改角色：") + name.trimmed());
}

bool UserAdmin::roleHasUsers(int id)
{
    auto r = m_uc.Connection->exec(
        str("select IdUser from %1 where RoleOrUser = 'U' and BelongTo = :id").arg(m_uc.UserTableName), {{str("id"), id}});
    return r.next();
}

// Removes the role, its rights and the users' links to it. Were role 12 the highest id and its
// links left standing, the next row added would get 12 and those users would belong to it. An
// exception on the way leaves before commit() is reached.
void UserAdmin::deleteRole(int id)
{
    const QString name = user(id).userName.trimmed();
    db::Transaction tx(*m_uc.Connection);
    m_uc.ExecuteStatement(str("delete from %1 where IdUser = :id").arg(m_uc.UserTableName), {{str("id"), id}});
    m_uc.ExecuteStatement(str("delete from %1 where IdUser = :id").arg(m_uc.UserPowerTableName), {{str("id"), id}});
    m_uc.ExecuteStatement(str("update %1 set BelongTo = null where BelongTo = :id").arg(m_uc.UserTableName),
                          {{str("id"), id}});
    WriteOperationLog(QStringLiteral("删除角色：") + name);
    tx.commit();
}

// ---- the log ----

QString LogMoment(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyyMMddhhmmss"));
}

// Length and digits are checked first, then the calendar: "20240230101500" passes the digit test
// but names no real day, so fromString returns an invalid moment.
QDateTime ParseLogMoment(const QString &data)
{
    if (data.size() != 14)
        return {};
    for (const QChar c : data)
        if (!c.isDigit())
            return {};
    return QDateTime::fromString(data, QStringLiteral("yyyyMMddhhmmss"));
}

namespace {
// The condition of the date range and user, shared by the list and the delete.
QString rangeCondition(const TQuvUserControl &uc, const LogFilter &f, QVariantMap &params)
{
    // The columns carry the table name because rows() joins the user table, which has an IdUser
    // too. The values go into params under the names used in the text, so the two must be passed
    // on together.
    QString where = str("%1.Data >= :fromData and %1.Data <= :toData").arg(uc.LogTableName);
    params.insert(str("fromData"), LogMoment(f.from));
    params.insert(str("toData"), LogMoment(f.to));
    if (f.userId > 0) {
        where += str(" and %1.IdUser = :userId").arg(uc.LogTableName);
        params.insert(str("userId"), f.userId);
    }
    return where;
}
} // namespace

QList<LogRow> LogAdmin::rows(const LogFilter &f)
{
    QList<LogRow> out;
    if (!m_uc.Connection)
        return out;
    QVariantMap params;
    QString where = rangeCondition(m_uc, f, params);
    if (!f.computer.trimmed().isEmpty()) {
        where += str(" and %1.ComputerName = :computer").arg(m_uc.LogTableName);
        params.insert(str("computer"), f.computer.trimmed());
    }
    if (!f.message.trimmed().isEmpty()) {
        where += str(" and %1.MSG like :msg").arg(m_uc.LogTableName);
        params.insert(str("msg"), QLatin1Char('%') + f.message.trimmed() + QLatin1Char('%'));
    }
    // The outer join keeps entries whose user no longer exists; their user name comes out empty.
    // The filter text itself is bound and not part of the statement.
    const QString log = m_uc.LogTableName, users = m_uc.UserTableName;
    auto r = m_uc.Connection->exec(str("select %1.Level, %1.MSG, %2.UserName, %1.Data, %1.ComputerName from %1 "
                                       "left outer join %2 on %1.IdUser = %2.IdUser where %3 order by %1.Data desc")
                                       .arg(log, users, where),
                                   params);
    while (r.next())
        out.append({r.value(0), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(), r.value(4).toString()});
    return out;
}

QStringList LogAdmin::computers()
{
    QStringList out;
    if (!m_uc.Connection)
        return out;
    auto r = m_uc.Connection->exec(
        str("select distinct ComputerName from %1 where ComputerName is not null order by ComputerName").arg(m_uc.LogTableName));
    while (r.next())
        out << r.value(0).toString();
    return out;
}

// With userId 0 the rows of all users in the range are deleted. Needs a connection to be set, and
// both moments must be valid, as they are the bounds of what is removed.
int LogAdmin::deleteRows(const LogFilter &f)
{
    QVariantMap params;
    const QString where = rangeCondition(m_uc, f, params);
    return m_uc.Connection->execute(str("delete from %1 where %2").arg(m_uc.LogTableName, where), params);
}
