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

// Auditing an order sets each line's arrived count to what audited receipts brought (0 when
// none); un-auditing changes no line.
void ApplyOrderAuditEffects(db::Connection &con, const BillAuditRequest &request);
// Auditing a purchase receipt books its inbound movements, creates the missing stock rows of its
// materials, sizes and warehouses, adds each line's count to the order line it names and opens
// the payable; un-auditing takes the movements, arrivals and open amounts back.
void ApplyReceiptAuditEffects(db::Connection &con, const BillAuditRequest &request);

// Copies an order of the simple edition under a new number (open, unaudited, nothing arrived).
QString CopyOrder(db::Connection &con, const QString &billNo, const QString &makePerson);

// Installs the bookkeeping, the approval figures and the copy of both editions' windows.
void InstallPurchaseRules();

} // namespace purchase
