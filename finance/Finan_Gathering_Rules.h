#pragma once
// The receipt's rules that need no window: the customer's open items by the receivables basis,
// the documents an advance line may be matched to, the customer's receivable figures and the
// columns a payer's row writes into the receipt.
#include "core/ColumnMap.h"
#include "finance/Finan_Settle_Rules.h"
#include <optional>

namespace settle {

// The working table of the receipt's lines while the bill is open.
QString ReceiptLinesTable();

// The receipt's payer from the customer, supplier or staff row read by ReadCustomer,
// ReadSupplier or ReadStaff (a staff member is their own contact).
extern const docform::ColumnMap kCustomerToReceipt;
extern const docform::ColumnMap kSupplierToReceipt;
extern const docform::ColumnMap kStaffToReceipt;

// The payer kinds of the receipt's kind list (one column, fstrBillType).
QString ReceiptPayerKindsSql();

// The customer's open items, in this order: the opening receivable ("期初应收", QCYS) and the
// opening prepayment ("期初预付", QCYF) dated by the receivables-opening period (empty when no
// period carries the flag) and due on `loginDate`; the unused advances; then the audited
// invoices ("销售发票") or delivery notes ("送货单", with their order number) not yet received,
// by due date.
QList<OpenItem> ReceiptOpenItems(db::Connection &con, const QString &customerId, bool byInvoice, const QDateTime &loginDate);

// The documents an advance line may be matched to (number, amount, date; bound :c, the
// customer): the invoices or delivery notes still open.
QString ReceiptMatchListSql(bool byInvoice);

// The customer's receivable and the part of it due, as of `date` (yyyy-MM-dd) by the basis.
struct Receivables
{
    double total = 0;
    double due = 0;
};
std::optional<Receivables> ReadReceivables(db::Connection &con, const QString &customerId, const QString &date,
                                           const QString &basis);


} // namespace settle
