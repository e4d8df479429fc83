#pragma once
// Audited outsourcing orders and outsourcing receipts naming their lines, written straight into
// a migrated database, and what the receipt's audit keeps.
#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace outreceiptfixture {

struct OrderLine
{
    double quantity = 0;
    double price = 0;
    double received = 0;
};

// An order of supplier WX0001 (tax code 11 at 17 %) for ticket `gzd`, audited when `audited`.
void insertOrder(db::Connection &con, const QString &wxd, const QString &gzd, const QList<OrderLine> &lines,
                 bool audited = true);
// An open outsourcing receipt with one line per (order line number, quantity).
void insertReceipt(db::Connection &con, const QString &rkd, const QString &wxd, const QList<std::pair<int, double>> &lines,
                   double billMoney = 100);
// Audits (true) or un-audits a receipt through the program's audit; "value|answer".
QString audit(const QString &rkd, bool on);
// The order's received quantities "line:received".
QStringList received(db::Connection &con, const QString &wxd);
// "fdblwqJE1/fdblwqJE2" of a receipt.
QString openAmounts(db::Connection &con, const QString &rkd);

} // namespace outreceiptfixture
