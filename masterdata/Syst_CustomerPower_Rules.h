#pragma once
// Which customers each user sees while the customer-visibility option is on (CustomerPower, one
// row per user and customer; the pair is the table's key). No widget.
#include <QList>
#include <QPair>
#include <QString>

namespace db {
class Connection;
}

namespace customerpower {

// Users only (no roles): IdUser, LoginName.
QString UserListSql();
// Every customer: fstrCustomerID, fstrCustomerName.
QString CustomerListSql();
// The user's customers (parameter :u): fstrUserid, fstrCPID and fstrCPName, the customer's
// current name when it still exists, else the name stored when it was assigned.
QString UserCustomersSql();

// Assigns the customers (id, name) to the user in one transaction; a pair already stored is
// skipped. Returns how many were added.
int Assign(db::Connection &con, const QString &userId, const QList<QPair<QString, QString>> &customers);
// Takes the customers from the user in one transaction. Returns how many were removed.
int Remove(db::Connection &con, const QString &userId, const QStringList &customerIds);

} // namespace customerpower
