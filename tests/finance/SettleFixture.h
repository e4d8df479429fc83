#pragma once
// The finance window tests' session and rows: login context, registered finance windows,
// receipts and payments to settle.
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {
class Connection;
}

namespace settlefixture {

class Session
{
public:
    explicit Session(db::Connection &con);
    ~Session();
};

// An open receipt (SKD) or payment (FKD) of the amount.
void addBill(db::Connection &con, bool receipt, const QString &billNo, double money);
// A money line written as an earlier showing of the dialog would have.
void addLine(db::Connection &con, const QString &billNo, const QString &kind, double money, bool receipt = true);
// The bill's lines as "kind:amount" in the order written.
QStringList lines(db::Connection &con, const QString &billNo, bool receipt = true);
bool audited(db::Connection &con, bool receipt, const QString &billNo);
bool printed(db::Connection &con, bool receipt, const QString &billNo);
QVariant scalar(db::Connection &con, const QString &sql, const QVariantMap &params = {});

} // namespace settlefixture
