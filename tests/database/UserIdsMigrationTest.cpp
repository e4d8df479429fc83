/*
 * Runs the schema's migrations in two steps on an empty scratch database and checks what the
 * second step makes of rows written after the first. The rows have to go in between the two runs:
 * put in later, they would miss the conversion, and put in earlier, they would have no tables. The
 * users go in first, then one row per name in four tables, and the names alone tie the two sides
 * together until the ids are read back at the end.
 */
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/Migrator.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using testsupport::ScratchDb;

namespace {
constexpr int IdsVersion = 37; // message owners and bill makers kept by user id

// Gives the first column of the first row, or an invalid QVariant when no row matches. Under
// toString() a null column becomes an empty string too, which is what the expected entries with
// QString() compare equal to.
QVariant one(db::Connection &con, const QString &sql, const QVariantMap &params)
{
    auto r = con.exec(sql, params);
    return r.next() ? r.value(0) : QVariant();
}
} // namespace

// A plant's database kept message owners, bill makers and money-line makers by display name.
// The upgrade gives each row the id of the one user bearing its name; a name two users share, a
// role's name or an unknown name leaves the row without an owner, so nobody reads another's
// messages.
class UserIdsMigrationTest : public QObject
{
    Q_OBJECT
private slots:
    void oldRowsMapped_data()
    {
        testsupport::addEngineRows();
    }
    void oldRowsMapped()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Empty);
        db::Connection &con = sdb.con();
        QList<db::Migration> before, after;
        // Both lists keep the order of the schema's own list, which the check on the first entry
        // of the second list relies on.
        for (const db::Migration &m : schema::migrations(con))
            (m.version < IdsVersion ? before : after) << m;
        // The second list must begin at exactly 37, so that the rows below are written just before
        // the step under test. The && keeps first() from being called on an empty list.
        QVERIFY(!after.isEmpty() && after.first().version == IdsVersion);
        db::Migrator migrator(con);
        migrator.migrate(before);

        // Alice is the plain match, ids 2 and 3 share one name, Carol is the role, and user 5 has
        // blanks around a name that the documents write without them.
        const char *users[][3] = {{"1", "Alice", "U"}, {"2", "王伟", "U"}, {"3", "王伟", "U"}, {"4", "Carol", "P"},
                                  {"5", " Dave ", "U"}};
        for (auto &u : users)
            con.execute(QStringLiteral("insert into UserTable (IdUser, UserName, LoginName, RoleOrUser) values (:id, :n, :l, :k)"),
                        {{QStringLiteral("id"), QString::fromLatin1(u[0]).toInt()},
                         {QStringLiteral("n"), QString::fromUtf8(u[1])},
                         {QStringLiteral("l"), QStringLiteral("login") + QString::fromLatin1(u[0])},
                         {QStringLiteral("k"), QString::fromLatin1(u[2])}});
        const QStringList names{QStringLiteral("Alice"), QStringLiteral("王伟"), QStringLiteral("Carol"),
                                QStringLiteral("Dave"), QStringLiteral("Nobody")};
        int n = 0;
        for (const QString &name : names) {
            ++n;
            // The counter keeps the keys apart, SMD1 to SMD5 here, and the same n numbers the rows
            // of the other tables.
            con.execute(QStringLiteral("insert into Base_SendMsgMaster (SMD, fstr3, fbitSentCopy) values (:s, :n, 0)"),
                        {{QStringLiteral("s"), QStringLiteral("SMD%1").arg(n)}, {QStringLiteral("n"), name}});
            con.execute(QStringLiteral("insert into OperationMaster (YWD, fstrMakePerson) values (:s, :n)"),
                        {{QStringLiteral("s"), QStringLiteral("YWD%1").arg(n)}, {QStringLiteral("n"), name}});
            con.execute(QStringLiteral("insert into SaleSettleMaster (SKD, fstrMakePerson) values (:s, :n)"),
                        {{QStringLiteral("s"), QStringLiteral("SKD%1").arg(n)}, {QStringLiteral("n"), name}});
            // The money line takes the number of the settlement row just written, so SKD1 is found
            // in both tables under the same name.
            con.execute(QStringLiteral("insert into WasteBook (BillNo, fstrMakePerson) values (:s, :n)"),
                        {{QStringLiteral("s"), QStringLiteral("SKD%1").arg(n)}, {QStringLiteral("n"), name}});
        }
        // The whole list is passed, not just the second half, so this run also meets the versions
        // that the first run applied.
        migrator.migrate(schema::migrations(con));

        // name -> the id it maps to (empty: none)
        const QList<std::pair<QString, QString>> expected{{QStringLiteral("Alice"), QStringLiteral("1")},
                                                          {QStringLiteral("王伟"), QString()},
                                                          {QStringLiteral("Carol"), QString()},
                                                          {QStringLiteral("Dave"), QStringLiteral("5")},
                                                          {QStringLiteral("Nobody"), QString()}};
        // Every name was written once to each table, so a select by name finds its single row.
        // Dave must come back as 5 although the user's stored name has blanks around it.
        for (const auto &[name, id] : expected) {
            const QVariantMap p{{QStringLiteral("n"), name}};
            QCOMPARE(one(con, QStringLiteral("select fstrOwnerID from Base_SendMsgMaster where fstr3 = :n"), p).toString(), id);
            QCOMPARE(one(con, QStringLiteral("select fstrMakePersonID from OperationMaster where fstrMakePerson = :n"), p)
                         .toString(),
                     id);
            QCOMPARE(one(con, QStringLiteral("select fstrMakePersonID from SaleSettleMaster where fstrMakePerson = :n"), p)
                         .toString(),
                     id);
            // the money lines of receipts and payments (a later upgrade, the same rule)
            QCOMPARE(one(con, QStringLiteral("select fstrMakePersonID from WasteBook where fstrMakePerson = :n"), p).toString(),
                     id);
        }
    }
};

TAVREL_TEST(UserIdsMigrationTest);
#include "UserIdsMigrationTest.moc"
