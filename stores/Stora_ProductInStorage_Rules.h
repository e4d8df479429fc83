#pragma once
// Finished-goods receipts ("成品入库", bill type PKD) without a window: the simple edition's audit
// bookkeeping and the statements the receipt window runs.
#include "core/BillAudit.h"

namespace db {
class Connection;
}

namespace productreceipt {

// The simple edition's audit effects of a receipt, inside the audit's transaction: a
// finished-goods opening row for each product of a customer that has none, one product
// movement per line (in on audit; removed on un-audit) and the received quantity Fdbl1 of the
// ticket lines the receipt names, recomputed from every audited receipt.
void ApplyReceiptAuditEffects(db::Connection &con, const BillAuditRequest &request);

// Registers the audit effects and the approval figures of PKD.
void InstallProductReceiptRules();

} // namespace productreceipt
