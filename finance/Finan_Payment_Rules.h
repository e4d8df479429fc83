#pragma once
// The payment's rules that need no window: the supplier's open items by the payables basis, the
// documents an advance line may be matched to, the fee items and the job tickets a payment
// chooses from, and the columns a payee's row or a fee item writes into the payment.
#include "core/ColumnMap.h"
#include "finance/Finan_Settle_Rules.h"
#include <optional>

namespace settle {

// The working table of the payment's lines while the bill is open.
QString PaymentLinesTable();

// The payment's payee from the customer, supplier or staff row read by ReadCustomer,
// ReadSupplier or ReadStaff.
extern const docform::ColumnMap kCustomerToPayment;
extern const docform::ColumnMap kSupplierToPayment;
extern const docform::ColumnMap kStaffToPayment;
// The fee item (a Kmb row of ReadFeeItem) into the payment.
extern const docform::ColumnMap kFeeItemToPayment;

// The supplier's open items, all due on `loginDate` but the documents (due on their settlement
// date), in this order: the opening payable ("期初应付", QCYF) dated by the payables-opening
// period (empty when no period carries the flag); the unused advances; then the audited purchase
// invoices ("采购发票") or purchase receipts (under their own kind text) not yet paid, by due date.
QList<OpenItem> PaymentSupplierItems(db::Connection &con, const QString &supplierId, bool byInvoice, const QDateTime &loginDate);

// The documents an advance line may be matched to (number, amount, date; bound :id, the
// supplier): the purchase invoices or receipts still open.
QString PaymentMatchListSql(bool byInvoice);

// The fee items of payments (name, code, account, default amount; bound :k = FeeItemKind()).
QString FeeItemListSql();
QString FeeItemKind();
// The fee item of that code (kmmc, kmdm, fstr2, fdbl2), its texts trimmed.
std::optional<QVariantMap> ReadFeeItem(db::Connection &con, const QString &code);

// Every job ticket, newest first, for the ticket picker of a staff payment.
QString JobTicketListSql();

} // namespace settle
