#pragma once
// A sales-order test database on PostgreSQL: customers with credit limits and an opening
// receivable, a salesman, payment terms, a printed item; stand-ins for the relations of the
// job ticket and delivery note that the order's rules read.
#include <QString>
#include <QVariantMap>

namespace db {
class Connection;
}
class TMarket_Order_DocuFrm;

namespace orderfixture {

void seed(db::Connection &con);
// A new order in the window for customer C1 with lines of (item, quantity, price), ready to save.
void fillOrder(TMarket_Order_DocuFrm &w, int lines = 1);
// Sets the current line's quantity, price and tax rate and recalculates it.
void setLine(TMarket_Order_DocuFrm &w, const QString &item, double qty, double price);
int count(db::Connection &con, const QString &sql, const QVariantMap &params = {});
QVariant scalar(db::Connection &con, const QString &sql, const QVariantMap &params = {});

} // namespace orderfixture
