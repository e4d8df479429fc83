#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Migrator.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using testsupport::ScratchDb;

namespace {
constexpr int UniqueLoginsVersion = 125;

QStringList rows(db::Connection &con, const QString &sql)
{
    QStringList out;
    auto r = con.exec(sql);
    while (r.next()) {
        QStringList cells;
        for (int c = 0; c < r.record().count(); ++c)
            cells << r.value(c).toString();
        out << cells.join(u'|');
    }
    return out;
}
} // namespace

// Login names are unique in the users table. A database whose users already share a login name
// is upgraded without losing a user: the first of each group keeps the name, every other gets
// it with "#" and his id (cut to the column's 15 characters), and the log says so; a user without
// a name gets "#" and his id (a later version); roles (no login name) may be many. Afterwards the database itself refuses a second user of a login name.
class LoginNamesMigrationTest : public QObject
{
    Q_OBJECT
private slots:
    void duplicatesRenamedThenRefused_data() { testsupport::addEngineRows(); }
    void duplicatesRenamedThenRefused()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        db::Connection &con = sdb.con();
        QList<db::Migration> before, after;
        for (const db::Migration &m : schema::migrations(con))
            (m.version < UniqueLoginsVersion ? before : after) << m;
        QVERIFY(!after.isEmpty() && after.first().version == UniqueLoginsVersion);
        db::Migrator migrator(con);
        migrator.migrate(before);

        const struct
        {
            int id;
            const char *login, *kind;
        } users[] = {{1, "li", "U"},        {2, "zhao", "U"},     {3, " li ", "U"},          {4, nullptr, "P"},
                     {5, nullptr, "P"},     {7, "li", "U"},       {8, "abcdefghijklmno", "U"}, {12, "abcdefghijklmno", "U"},
                     {9, "", "U"},          {10, "", "U"}};
        for (const auto &u : users)
            con.execute(QStringLiteral("insert into UserTable (IdUser, UserName, LoginName, RoleOrUser) values (:id, :n, :l, :k)"),
                        {{QStringLiteral("id"), u.id},
                         {QStringLiteral("n"), QStringLiteral("U%1").arg(u.id)},
                         {QStringLiteral("l"), u.login ? QVariant(QString::fromLatin1(u.login)) : QVariant()},
                         {QStringLiteral("k"), QString::fromLatin1(u.kind)}});
        migrator.migrate(schema::migrations(con));

        QCOMPARE(rows(con, QStringLiteral("select IdUser, coalesce(LoginName, '-') from UserTable order by IdUser")),
                 (QStringList{"1|li", "2|zhao", "3|li#3", "4|-", "5|-", "7|li#7", "8|abcdefghijklmno", "9|#9", "10|#10",
                              "12|abcdefghijkl#12"}));
        QCOMPARE(rows(con, QStringLiteral("select IdUser, MSG from UCLog order by IdUser")),
                 (QStringList{QStringLiteral("3|登录名\"li\"与其他用户重复,已改为\"li#3\",请通知该用户"),
                              QStringLiteral("7|登录名\"li\"与其他用户重复,已改为\"li#7\",请通知该用户"),
                              QStringLiteral("9|登录名为空,已改为\"#9\",请通知该用户"),
                              QStringLiteral("10|登录名为空,已改为\"#10\",请通知该用户"),
                              QStringLiteral("12|登录名\"abcdefghijklmno\"与其他用户重复,已改为\"abcdefghijkl#12\",请通知该用户")}));

        // The database refuses another user of a login name, with blanks around it or not.
        for (const QString &login : {QStringLiteral("zhao"), QStringLiteral("zhao "), QStringLiteral("li#3")}) {
            try {
                con.execute(QStringLiteral("insert into UserTable (IdUser, UserName, LoginName, RoleOrUser) values (20, 'x', :l, 'U')"),
                            {{QStringLiteral("l"), login}});
                QFAIL(qPrintable(QStringLiteral("a second user of login name '%1' was stored").arg(login)));
            } catch (const db::DbError &e) {
                QVERIFY2(e.nativeCode() == QLatin1String("23505") || e.nativeCode() == QLatin1String("2067"),
                         qPrintable(e.nativeCode() + u' ' + e.message()));
            }
        }
        con.execute(QStringLiteral("insert into UserTable (IdUser, UserName, RoleOrUser) values (21, 'role', 'P')"));
        con.execute(QStringLiteral("insert into UserTable (IdUser, UserName, LoginName, RoleOrUser) values (22, 'x', 'wang', 'U')"));
        QCOMPARE(rows(con, QStringLiteral("select count(*) from UserTable")), QStringList{QStringLiteral("12")});
    }
};

TAVREL_TEST(LoginNamesMigrationTest);
#include "LoginNamesMigrationTest.moc"
