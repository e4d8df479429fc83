#pragma once
// The finance window tests' session and rows: login context, registered finance windows, the
// server functions the windows call (test stand-ins where the schema does not have them yet),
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

// PostgreSQL: the settlement audit functions, created as test stand-ins when the schema has
// none (they mark the bill audited when its money lines equal its amount).
void installServerFunctions(db::Connection &con);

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
