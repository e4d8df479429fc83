#pragma once
// Orders and receipts written straight into a migrated database, in the columns of the engine's
// edition (the simple edition keeps a line's count in fddbl5), and the figures the audits keep.
#include <QDate>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace purchasefixture {

// The login context of a test on con: edition by engine, user, login date and open periods.
class Session
{
public:
    explicit Session(db::Connection &con);
    ~Session();
};

// The count column of a line in con's edition.
QString countColumn(db::Connection &con);

// An order of supplier S001 with lines of counts (line i has fintOrder i + 1, material Mi).
void insertOrder(db::Connection &con, const QString &no, const QList<double> &counts, bool audited);
// A purchase receipt with one line per (order line, count); orderLine 0 names no order.
struct ReceiptLine
{
    int orderLine = 0;
    double count = 0;
};
void insertReceipt(db::Connection &con, const QString &no, const QString &orderNo, const QList<ReceiptLine> &lines);

// Audits (true) or un-audits a bill through the edition's audit; answers the return value.
int audit(const QString &type, const QString &no, bool on);

// "line:arrived" of an order's lines; movements "order:qty:count:money" of a receipt; open amounts.
QStringList arrivals(db::Connection &con, const QString &orderNo);
QStringList movements(db::Connection &con, const QString &receiptNo);
QString openAmounts(db::Connection &con, const QString &receiptNo);
QString state(db::Connection &con, const QString &table, const QString &key, const QString &stateColumn, const QString &no);

} // namespace purchasefixture
