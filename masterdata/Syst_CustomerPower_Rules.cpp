#include "masterdata/Syst_CustomerPower_Rules.h"
#include "platform/data/Connection.h"
#include <QStringList>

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
    return QStringLiteral("select p.fstrUserid, p.fstrCPID, coalesce(c.fstrCustomerName, p.fstrCPName) as fstrCPName "
                          "from CustomerPower p left join Customer c on c.fstrCustomerID = p.fstrCPID "
                          "where p.fstrUserid = :u order by p.fstrCPID");
}

int Assign(db::Connection &con, const QString &userId, const QList<QPair<QString, QString>> &customers)
{
    db::Transaction tx(con);
    int added = 0;
    for (const auto &[id, name] : customers) {
        if (id.trimmed().isEmpty())
            continue;
        added += con.execute(QStringLiteral("insert into CustomerPower (fstrUserid, fstrCPID, fstrCPName) "
                                            "select cast(:u as varchar(50)), cast(:c as varchar(50)), cast(:n as varchar(50)) where not exists (select 1 from CustomerPower "
                                            "where fstrUserid = :u and fstrCPID = :c)"),
                             {{QStringLiteral("u"), userId}, {QStringLiteral("c"), id}, {QStringLiteral("n"), name}});
    }
    tx.commit();
    return added;
}

int Remove(db::Connection &con, const QString &userId, const QStringList &customerIds)
{
    db::Transaction tx(con);
    int removed = 0;
    for (const QString &id : customerIds)
        removed += con.execute(QStringLiteral("delete from CustomerPower where fstrUserid = :u and fstrCPID = :c"),
                               {{QStringLiteral("u"), userId}, {QStringLiteral("c"), id}});
    tx.commit();
    return removed;
}

} // namespace customerpower
