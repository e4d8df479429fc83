#pragma once
// The purchase return's rules without a window: its working line table, the columns it takes
// from a picked supplier and from an audited receipt (pushed from the receipt or pulled by the
// return), the receipt picker's statements, its header lists and the return that names a receipt.
#include "core/ColumnMap.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace db {
class Connection;
}

namespace purchase {

// The working table of the return's lines.
QStringList ReturnLineTable();

// A picked supplier into the return header (picked row -> return). The payment months, days and
// settlement date and the currency are worked out, not copied.
inline const docform::ColumnMap SupplierToReturn{
    {"fstrSupplyID", "fstrSupplyID"},
    {"fstrSupplyName", "fstrSupplyName"},
    {"fstrLxrTel1", "fstrManualID"},
    {"fstrSupplyContactName", "Fstrobligate1"},
    {"fstrCgName", "fstr1"},
    {"fstrCgid", "Fstr2"},
    {"fstrSupplyContactName", "fstr8"},
    {"fstrPayDate", "fstrFkMode"},
    {"fstrPaymentCondition", "fstrFkModeid"},
};

// An audited receipt into the return header, pushed or pulled (receipt -> return). The return
// keeps telephone and contact the other way round from the receipt. The source number, the
// payment months, days and settlement date and the memo are worked out, not copied.
inline const docform::ColumnMap ReceiptToReturn{
    {"fstrSupplyID", "fstrSupplyID"},
    {"fstrSupplyName", "fstrSupplyName"},
    {"FstrStockDepartName", "fstr1"},
    {"FstrStockDepartID", "Fstr2"},
    {"Fstrobligate1", "fstrManualID"},
    {"fstrManualID", "Fstrobligate1"},
    {"fstrFkMode", "fstrFkMode"},
    {"fstrFkModeid", "fstrFkModeid"},
    {"fstrRMBType", "fstrRMBType"},
    {"fdblRMBHL", "fdblRMBHL"},
    {"fdbl1", "fdbl1"},
    {"fdbl2", "fdbl2"},
    {"fdbl3", "fdbl3"},
    {"fdbl4", "fdbl4"},
    {"fdbl5", "fdbl5"},
    {"fdblFyS", "fdblFyS"},
    {"fdblBaseRMBHL", "fdblBaseRMBHL"},
    {"fstrBaseRMBType", "fstrBaseRMBType"},
    {"fdblWbMoney", "fdblWbMoney"},
};
// What the pull takes besides (receipt -> return): the delivery mode and the supplier's
// reference number (the receipt keeps it in fstr11).
inline const docform::ColumnMap ReceiptToPulledReturn{
    {"fstr2", "fstrJHfs"},
    {"fstr11", "fstr5"},
};

// A receipt line into a return line, pushed or pulled (receipt line -> return line), with the
// full received quantities. The source number and line, the source price and the line memo are
// set, not copied; the money is copied by the push and worked out by the pull.
inline const docform::ColumnMap ReceiptLineToReturnLine{
    {"fstrProductID", "fstrProductID"},
    {"fstrProductName", "fstrProductName"},
    {"fstrProductStyle", "fstrProductStyle"},
    {"fstrmlbh", "fstrmlbh"},
    {"fstrProductUnit", "fstrProductUnit"},
    {"fstrgrrz", "fstrgrrz"},
    {"fstr5", "fstr5"},
    {"fdblbhsPrice", "fdblbhsPrice"},
    {"fdblhsPrice", "fdblhsPrice"},
    {"fstrjcdw", "fstrjcdw"},
    {"fdblkcz", "fdblkcz"},
    {"fdblProductPrice", "fdblProductPrice"},
    {"fdblProductPrice", "fdblProductPrice2"},
    {"fdblProductQuantity", "fdblProductQuantity"},
    {"fdbl5", "fdbl5"},
    {"fstrckid", "fstrckid"},
    {"fstrckName", "fstrckName"},
    {"fdblsl", "fdblsl"},
    {"fstrMemo", "fstr1"},
};
// The receipt line's money the push copies as it stands.
inline const docform::ColumnMap ReceiptLineMoneyToReturnLine{
    {"fdblWBMoney", "fdblWBMoney"},
    {"fdblProductMoney", "fdblProductMoney"},
    {"fdblslMoney", "fdblslMoney"},
    {"fdblslRMBMoney", "fdblslRMBMoney"},
};

// The receipt picker's receipts: every audited receipt of the supplier not closed for copying,
// purchase and outsourcing receipts alike, newest number first (value :supplier).
QString ReturnableReceiptsSql();
// All lines of one receipt as the picker shows them (value :RKD).
QString ReturnableReceiptLinesSql();

// One receipt's header by column name in lower case (empty when there is none), and its lines
// (those numbered in lines; all when empty) in line order.
QVariantMap ReceiptHeader(db::Connection &con, const QString &receiptNo);
QList<QVariantMap> ReceiptLines(db::Connection &con, const QString &receiptNo, const QList<int> &lines = {});

// "基于" and the number that the receipt number's last six characters make (000105 gives 105).
QString ReceiptSerial(const QString &receiptNo);

// The first return that names a receipt, "" when none.
QString ReturnOfReceipt(db::Connection &con, const QString &receiptNo);

// The return header's lists.
enum ReturnList { ReturnListDelivery = 1, ReturnListContact, ReturnListConsignee, ReturnListPayTerms };
struct ReturnListStatement
{
    QString sql;
    QVariantMap params;
};
ReturnListStatement ReturnListSql(int list, const QString &supplierId);

} // namespace purchase
