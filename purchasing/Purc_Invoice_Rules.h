#pragma once
// The purchase invoice's rules without a window: its working line table, the receipts a pull
// offers and the invoice lines it takes from them, the supplier's opening un-invoiced line, the
// header totals and discount, the fee rows a fee invoice takes over, the payment proposed from an
// invoice and the look-ups of the drills.
#include "core/ColumnMap.h"
#include "purchasing/Purc_InStorage_Rules.h"
#include "purchasing/Purc_Order_Rules.h"
#include "purchasing/PurchaseLineRows.h"
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace db {
class Connection;
class DataSet;
} // namespace db

namespace purchase {

// The working table of the invoice's lines.
QStringList InvoiceLineTable();

// Where invoice lines come from: the pull of purchase receipts, the pull of outsourcing receipts
// (fully invoiced lines come again with their full quantities) and the receipt's own push.
enum class InvoiceSource { Receipts, OutsourcingReceipts, ReceiptPush };

// The audited receipts of a supplier a pull offers: not closed for copying, with a line taxed
// above 0 whose quantity, rounded to cents and times the tolerance, exceeds what was invoiced
// (and, for purchase receipts, returned). Values :supplier and :tolerance.
QString OpenReceiptsSql(InvoiceSource source);
// The lines of a receipt (value :no) as the picker shows them: every line taxed above 0.
QString ReceiptLinesSql();
// The audited purchase orders of a supplier (value :supplier) not closed for copying, newest first,
// and the lines of one of them (value :no) for the invoice's order picker.
QString InvoiceableOrdersSql();
QString InvoiceOrderLinesSql();

// An invoice line as column -> value, in the order the invoice grid takes them.
using InvoiceLine = QList<QPair<QString, QVariant>>;

// The invoice lines of one receipt, in line order: only lines taxed above 0; the pull of purchase
// receipts and the push carry what is left to invoice (quantity less returned and invoiced, count
// likewise), money copied while nothing was invoiced or returned, else worked out from the price;
// the outsourcing pull likewise, returns aside (quantity and count less invoiced). The pulls leave
// out the lines invoiced in full at tolerance and those closed by hand. Each names the receipt
// (fstrSrcId) and its line (fstrSrcOrder). rate is the invoice's exchange rate (0 counts as 1).
QList<InvoiceLine> ReceiptInvoiceLines(db::Connection &con, const QString &receiptNo, InvoiceSource source, double rate,
                                       double tolerance);

// The supplier's opening un-invoiced line ("QCQP", "期初欠票", source "QCCP"), empty when the
// supplier has no positive SupplyINIT.fdblbalancesys. rate as above.
InvoiceLine OpeningInvoiceLine(db::Connection &con, const QString &supplierId, double rate);

// The number a receipt is named by in a memo: the value of its last six characters ("RKD000105"
// gives "105").
QString ReceiptTail(const QString &receiptNo);
// The memo of a pull: "基于入库 " (or "基于发外入库 ") followed by each receipt's tail and a comma.
QString PullMemo(const QStringList &receiptNos, InvoiceSource source);

// The header figures the discount and total edits work on.
struct InvoiceTotals
{
    double beforeDiscount = 0; // fdbl1
    double further = 0;        // fdbl2
    double rate = 0;           // fdbl3, percent
    double discount = 0;       // fdbl4
    double total = 0;          // fdblWbMoney
};
// Typing the discount rate: the amount from the rate, the total when there is a pre-discount total.
void DiscountRateTyped(InvoiceTotals &t, double rate);
// Typing the discount amount: the rate and total from it (the further charge not counted), when
// there is a pre-discount total.
void DiscountAmountTyped(InvoiceTotals &t, double amount);
// Typing the total: the discount amount and rate from it, when there is a pre-discount total.
void TotalTyped(InvoiceTotals &t, double total);

// A line's tax after a discount rate in percent (the save lowers each taxed line's tax so).
double DiscountedTax(double taxRate, double amount, double discountRate);

// A fee invoice's save: the user's pending fee rows of bill type CFD are given the new number.
// Answers how many were taken.
int AttachPendingFees(db::Connection &con, const QString &invoiceNo, const QString &user);
// A deleted fee invoice frees its fee rows for the next one.
void FreePendingFees(db::Connection &con, const QString &invoiceNo);

// The lines of a payment proposed from an audited invoice: the supplier's opening payable (the
// remaining FDBL1 of the opening, dated from the payables-opening period), its audited unused
// advances oldest first, then the invoice's open amount, proposed in full.
QList<PaymentProposalLine> InvoicePaymentProposal(db::Connection &con, const QString &supplierId, const QString &invoiceNo,
                                                  const QDate &today);

// The first payment naming an invoice, empty when none.
QString FirstPaymentOf(db::Connection &con, const QString &invoiceNo);

// A receipt header into a pushed invoice's header (receipt -> invoice). The settlement date and
// the memo are worked out, not copied.
inline const docform::ColumnMap ReceiptToInvoice{
    {"fstrSupplyID", "fstrSupplyID"},
    {"fstrSupplyName", "fstrSupplyName"},
    {"FstrStockDepartName", "fstr2"},
    {"FstrStockDepartID", "fstrCgManID"},
    {"Fstrobligate1", "fstr3"},
    {"fstrManualID", "fstrGjName"},
    {"fstrFkMode", "fstrFkMode"},
    {"fstrFkModeid", "fstrFkModeid"},
    {"fdblFkMonth", "fdblFkMonth"},
    {"fdblFkTs", "fdblFkTs"},
    {"fstrRMBType", "fstrRMBType"},
    {"fdblRMBHL", "fdblRMBHL"},
    {"fdbl2", "fdbl2"},
    {"fdblFyS", "fdblFyS"},
    {"fdbl3", "fdbl3"},
    {"fdbl4", "fdbl4"},
    {"fdblBaseRMBHL", "fdblBaseRMBHL"},
    {"fstrBaseRMBType", "fstrBaseRMBType"},
};

// A picked supplier into the invoice header (picked row -> invoice). The payment months, days,
// settlement date and the currency are worked out, not copied.
inline const docform::ColumnMap SupplierToInvoice{
    {"fstrSupplyName", "fstrSupplyName"},
    {"fstrSupplyID", "fstrSupplyID"},
    {"fstrCgName", "fstr2"},
    {"fstrCgid", "fstrCgManID"},
    {"fstrLxrTel1", "fstr3"},
    {"fstrSupplyContactName", "fstrGjName"},
    {"fstrPayDate", "fstrFkMode"},
    {"fstrPaymentCondition", "fstrFkModeid"},
};

// An audited invoice into a new payment's header (invoice -> payment). The payment's kind is set.
inline const docform::ColumnMap InvoiceToPayment{
    {"fstrSupplyID", "fstrSupplyID"},
    {"fstrSupplyName", "fstrSupplyName"},
    {"fstr3", "fstrLinkTel"},
    {"fstrGjName", "fstrLinkMan"},
    {"fstrfyname", "fstrFeeType"},
    {"fdbl9", "fdblPaymentMoney"},
    {"fstr1", "fstr5"},
    {"fstrfyid", "fstrFeeTypeId"},
    {"fstrRMBType", "fstrRMBType"},
    {"fstrBaseRMBType", "fstrBaseRMBType"},
    {"fdblRMBHL", "fdblRMBHL"},
    {"fdblBaseRMBHL", "fdblBaseRMBHL"},
    {"fdblWbMoney", "fdbl1"},
};

// An invoice pushed from a receipt (row `row` of `receipt`, its header columns): the invoice's
// header taken from it (ReceiptToInvoice, the settlement date its payment terms give, the memo
// naming it), and the lines the push proposes: the supplier's opening un-invoiced line, then what
// is left to invoice of the receipt's lines. The caller appends the lines, then works the totals
// with InvoiceTotalsAfterPush.
QList<InvoiceLine> FillInvoiceFromReceipt(db::Connection &con, const db::DataSet &receipt, int row, db::DataSet &master,
                                          double tolerance);
// The header's totals once a push's lines are in: the lines' sums, the receipt's discount rate
// and amount standing, the total after them.
void InvoiceTotalsAfterPush(db::DataSet &master, const db::DataSet &lines, const LineFieldNames &names, const QVariant &discountRate,
                            const QVariant &discount);
// The save's figures of an invoice with lines: the lines' sums; a discount rate lowers each
// line's tax and the tax total follows; the total after charges and discount, the bill's amount
// at the rate.
void InvoiceSaveFigures(db::DataSet &master, db::DataSet &lines, const LineFieldNames &names);

// The payment terms the 付款日期 list offers: the payment conditions kept for payments, by days.
ListStatement InvoicePayTermsList();

} // namespace purchase
