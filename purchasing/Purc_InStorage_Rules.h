#pragma once
// The purchase receipt's rules without a window: its working line table, the columns it takes
// from a picked supplier and from an order, the columns a payment takes from it, and the lines
// that payment proposes.
#include "core/ColumnMap.h"
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {
class Connection;
}

namespace purchase {

// The full edition's working table of the receipt's lines.
QStringList ReceiptLineTable();

// A picked supplier into the receipt header (picked row -> receipt). The payment terms' months,
// days and settlement date and the currency are worked out, not copied.
inline const docform::ColumnMap SupplierToReceipt{
    {"fstrSupplyID", "fstrSupplyID"},
    {"fstrSupplyName", "fstrSupplyName"},
    {"fstrLxrTel1", "Fstrobligate1"},
    {"fstrSupplyContactName", "fstrManualID"},
    {"fstrCgid", "FstrStockDepartID"},
    {"fstrCgName", "FstrStockDepartName"},
    {"fstrSupplyContactName", "fstr7"},
    {"fstrPayDate", "fstrFkMode"},
    {"fstrPaymentCondition", "fstrFkModeid"},
};

// An order into a receipt, pushed or pulled (order -> receipt). The order number, the payment
// months, days and settlement date and the remark are worked out, not copied.
inline const docform::ColumnMap OrderToReceipt{
    {"fstrSupplyID", "fstrSupplyID"},
    {"fstrSupplyName", "fstrSupplyName"},
    {"fstrOfficePhotoNumber", "Fstrobligate1"},
    {"fstrlegalPerson", "fstrManualID"},
    {"FstrStockDepartID", "FstrStockDepartID"},
    {"fstrStockPerson", "FstrStockDepartName"},
    {"fstr9", "fstr7"},
    {"fstr8", "fstr10"},
    {"fstrFkMode", "fstrFkMode"},
    {"fstrFkModeid", "fstrFkModeid"},
    {"fstr2", "fstr2"},
    {"fstrKpto", "fstrKpto"},
    {"fstr5", "fstr11"},
    {"fstrRMBType", "fstrRMBType"},
    {"fdbl1", "fdbl1"},
    {"fdbl2", "fdbl2"},
    {"fdbl3", "fdbl3"},
    {"fdbl4", "fdbl4"},
    {"fdbl5", "fdbl5"},
    {"fdblFyS", "fdblFyS"},
    {"fdblBaseRMBHL", "fdblBaseRMBHL"},
    {"fstrBaseRMBType", "fstrBaseRMBType"},
    {"fdblWbMoney", "fdblWbMoney"},
    {"fdblRMBHL", "fdblRMBHL"},
};

// A receipt's header taken from an order (row `row` of `order`), pushed or pulled: the columns
// above, the order's number, the payment months and days and the settlement date (the push counts
// the term from this month, the pull applies the reconciliation day too; the simple edition's
// push keeps the receipt's own days and date), the memo naming the order (the push by the number
// of its last six characters, the pull in full).
void TakeOrderHeader(const db::DataSet &order, int row, db::DataSet &master, bool push, bool simple);

// An audited receipt into a new payment's header (receipt -> payment). The payment's kind and
// supplier are set, not copied.
inline const docform::ColumnMap ReceiptToPayment{
    {"fstrSupplyName", "fstrSupplyName"},
    {"Fstrobligate1", "fstrLinkTel"},
    {"fstrManualID", "fstrLinkMan"},
    {"fstrRMBType", "fstrRMBType"},
    {"fstrBaseRMBType", "fstrBaseRMBType"},
    {"fdblRMBHL", "fdblRMBHL"},
    {"fdblBaseRMBHL", "fdblBaseRMBHL"},
};

// A line the payment proposes: what it is ("期初应付", "预付款", "采购入库"), its source, date,
// amount and open balance (rounded to money), due date and the amount proposed for payment
// (invalid: none).
struct PaymentProposalLine
{
    QString kind;
    QString source;
    QVariant date;
    double amount = 0;
    double balance = 0;
    QVariant due;
    QVariant paid;
};

// The lines of a payment proposed from a receipt: the supplier's opening payable on the receipt
// basis (dated from the payables-opening period, empty without one), its audited unused
// advances oldest first, then the receipt's open amount, proposed in full.
QList<PaymentProposalLine> PaymentProposal(db::Connection &con, const QString &supplierId, const QString &receiptNo,
                                           const QDate &today);

// The first purchase invoice naming a receipt, empty when none.
QString FirstInvoiceOfReceipt(db::Connection &con, const QString &receiptNo);
// The first payment naming a receipt, empty when none.
QString FirstPaymentOfReceipt(db::Connection &con, const QString &receiptNo);

} // namespace purchase
