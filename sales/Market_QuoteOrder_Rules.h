#pragma once
// A quotation handed to a sales order: pushed from the quotation window ("销售订单") or pulled by
// the order ("报价单"). The header and line copies, the staging of each line's parts and process
// rows for the order not yet saved, and the order's totals after a pull.
#include "core/ColumnMap.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace db {
class Connection;
class DataSet;
} // namespace db

namespace sales {

struct CustomerTax;

// Quotation header -> order header (the remark is made by QuotationRemark, the lines apart).
inline const docform::ColumnMap kQuotationToOrder{
    {"fstrCustomerID", "fstrCustomerID"},     {"fstrCustomerName", "fstrCustomerName"},
    {"fstrFkMode", "fstrFkMode"},             {"fstrFkModeid", "fstrFkModeid"},
    {"fdblFkMonth", "fdblFkMonth"},           {"fdblFkTs", "fdblFkTs"},
    {"fstr7", "fstr7"},
    {"fstrCustomerAddressName", "fstrCustomerAddressName"},
    {"fstrCustomerContactName", "fstrCustomerContactName"},
    {"fstr5", "fstrOfficePhotoNumber"},       {"fstrOfficePhotoNumber", "fstr1"},
    {"fstrRMBType", "fstr2"},                 {"fstrywyName", "fstr3"},
    {"fstrywyid", "fstr4"},
    {"fdbl1", "fdbl1"}, {"fdbl2", "fdbl2"}, {"fdbl3", "fdbl3"}, {"fdbl4", "fdbl4"}, {"fdbl5", "fdbl5"},
    {"fdblFyS", "fdblFyS"},
    {"fdblBaseRMBHL", "fdblBaseRMBHL"},       {"fstrBaseRMBType", "fstrBaseRMBType"},
    {"fdblWbMoney", "fdblWbMoney"},           {"fdblRMBHL", "fdblRMBHL"},
    {"fstr2", "fstrJhstyle"},                 {"fstr10", "fstr10"},
};

// The order's remark for a quotation: "基于报价单" and the number formed by the quotation
// number's last six characters (BGJ202511000123 gives "基于报价单123"); a number whose end is
// not a number is written as stored.
QString QuotationRemark(const QString &quotationNo);

// The quotation's lines in line order, columns by name in lower case.
QList<QVariantMap> QuotationLines(db::Connection &con, const QString &quotationNo);

// How the line prices are taken: the push takes the quotation's price and amount as stored; the
// pull rounds the price with tax and the base amount to the price format.
enum class QuotePriceTaking { AsStored, Rounded };

// Fills the order's current line (in edit) from a quotation line up to its source columns (fstr3,
// fdbl4), by the customer's tax; rate is the order's exchange rate (not 0), baseRate the rate the
// tax in base currency is worked with.
void FillOrderLineFromQuote(const QVariantMap &quoteLine, const CustomerTax &tax, double rate, double baseRate,
                            QuotePriceTaking prices, db::DataSet &orderLine);
// The columns filled after the staging: the size-template name and the remark.
void FinishOrderLineFromQuote(const QVariantMap &quoteLine, db::DataSet &orderLine);

// Stages quotation line `quoteLine` of `quotationNo` for order line `orderLine` of the order this
// user makes in this connection session (replacing an earlier staging of that source).
void StageQuotationLine(db::Connection &con, const QString &quotationNo, const QString &quoteLine, const QString &userId,
                        const QString &orderLine);

// The order's totals after a pull: fdbl1 the lines' amount, fdbl5 the fee tax plus the lines' tax
// (both rounded to money), fdblWbMoney = fdbl1 + fdbl2 - fdbl4.
void WritePulledTotals(db::DataSet &m, double moneySum, double taxSum);

// The quotations an order of this customer may pull: audited, copying not closed (:customer bound).
QString PullableQuotationsSql();
// The lines of the picker's current quotation (:BGJ bound).
QString QuotationLinesSql();

} // namespace sales
