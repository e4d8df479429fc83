#pragma once
// The simple edition's audit bookkeeping of purchase orders and receipts (the full edition's
// server functions SP_CALC_SOD and SP_CALC_RKD do the same), the approval figures of both and the
// simple edition's copy of an order.
#include <QString>

namespace db {
class Connection;
}
struct BillAuditRequest;

namespace purchase {

// Copies an order of the simple edition under a new number (open, unaudited, without a checker
// or check date, nothing arrived).
QString CopyOrder(db::Connection &con, const QString &billNo, const QString &makePerson);

// Installs the bookkeeping, the approval figures and the copy of both editions' windows.
void InstallPurchaseRules();

} // namespace purchase
