/*
 * Holds the SQL and the transactions behind customer visibility per user. Three functions return
 * select texts for the caller to run. Assign and Remove each change CustomerPower in a
 * transaction, count the rows really affected, pass that count to logChange and return it.
 */
#include "masterdata/Syst_CustomerPower_Rules.h"
#include "core/CommonSql.h"
#include "platform/data/Connection.h"
#include <QSet>
#include <QStringList>
#include <algorithm>

namespace customerpower {

QString UserListSql()
{
    return QStringLiteral("select IdUser, LoginName from UserTable where RoleOrUser = 'U' order by IdUser");
}

QString CustomerListSql()
{
    return QStringLiteral("select fstrCustomerID, fstrCustomerName from Customer order by fstrCustomerID");
}

QString UserCustomersSql()
{
    // The left join keeps an assignment whose customer has been deleted; coalesce then falls back
    // on the name stored with it.
    return QStringLiteral("select p.fstrUserid, p.fstrCPID, coalesce(c.fstrCustomerName, p.fstrCPName) as fstrCPName "
                          "from CustomerPower p left join Customer c on c.fstrCustomerID = p.fstrCPID "
                          "where p.fstrUserid = :u order by p.fstrCPID");
}

namespace {
// Rows per statement: few round trips, well under either engine's limit of bound values.
constexpr int Batch = 200;

// The grant or withdrawal in the operation log, with the user's login name and how many
// customers it concerned; written once the change commits.
void logChange(db::Connection &con, const QString &what, const QString &userId, int customers)
{
    // Nothing changed, for example when every pair was already stored, so no log entry is made.
    if (customers <= 0)
        return;
    auto r = con.exec(QStringLiteral("select LoginName from UserTable where IdUser = :u"), {{QStringLiteral("u"), userId.toInt()}});
    // If the user row is not found, the id stands in for the login name.
    const QString login = r.next() ? r.value(0).toString().trimmed() : userId;
    r.finish();
    WriteOperationLog(what + login + QStringLiteral(" %1个客户").arg(customers));
}
} // namespace

int Assign(db::Connection &con, const QString &userId, const QList<QPair<QString, QString>> &customers)
{
    db::Transaction tx(con);
    int added = 0;
    QStringList rows;
    QVariantMap p{{QStringLiteral("u"), userId}};
    // Sends the collected rows as one insert and starts a new batch. A full batch binds 401
    // values: the shared :u plus an id and a name for each of 200 rows.
    auto flush = [&] {
        if (rows.isEmpty())
            return;
        // A pair already stored (the table's key) is skipped, also one another workstation adds meanwhile.
        added += con.execute(QStringLiteral("insert into CustomerPower (fstrUserid, fstrCPID, fstrCPName) values %1 "
                                            "on conflict do nothing")
                                 .arg(rows.join(QStringLiteral(", "))),
                             p);
        rows.clear();
        // The next batch reuses the names c0, n0 and so on, so only the user id is carried over.
        p = {{QStringLiteral("u"), userId}};
    };
    QSet<QString> seen;
    for (const auto &[id, name] : customers) {
        // Blank ids and repeats within the list are dropped before they take a place in the batch.
        if (id.trimmed().isEmpty() || seen.contains(id))
            continue;
        seen.insert(id);
        // The index within the batch numbers the placeholders: the third row becomes (:u, :c2,
        // :n2).
        const int i = int(rows.size());
        rows << QStringLiteral("(:u, :c%1, :n%1)").arg(i);
        p.insert(QStringLiteral("c%1").arg(i), id);
        p.insert(QStringLiteral("n%1").arg(i), name);
        if (rows.size() == Batch)
            flush();
    }
    // Sends the remainder: 450 distinct customers go out as 200, 200 and 50.
    flush();
    logChange(con, QStringLiteral("增加客户查看权限："), userId, added);
    tx.commit();
    return added;
}

int Remove(db::Connection &con, const QString &userId, const QStringList &customerIds)
{
    db::Transaction tx(con);
    int removed = 0;
    // One delete per id; an id no longer stored adds 0 to the count.
    for (const QString &id : customerIds)
        removed += con.execute(QStringLiteral("delete from CustomerPower where fstrUserid = :u and fstrCPID = :c"),
                               {{QStringLiteral("u"), userId}, {QStringLiteral("c"), id}});
    logChange(con, QStringLiteral("取消客户查看权限："), userId, removed);
    tx.commit();
    return removed;
}

} // namespace customerpower
