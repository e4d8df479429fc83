#pragma once
// The purchase order's rules without a window: its working line table, the receipt that names
// an order, the job ticket's product and material need a ticket line carries, the header
// drop-down lists and the supplier's columns the order takes.
#include "core/ColumnMap.h"
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace db {
class Connection;
class DataSet;
} // namespace db

namespace purchase {

// The full edition's working table of the order's lines.
QStringList OrderLineTable();

// The receipt that names the order as its source, "" when none.
QString ReceiptOfOrder(db::Connection &con, const QString &orderNo);

// The supplier's columns the order header takes when a supplier is picked (picked row -> order).
// The payment months, the currency, its rate and the lines' tax are worked out, not copied.
inline const docform::ColumnMap SupplierToOrder{
    {"fstrSupplyID", "fstrSupplyID"},
    {"fstrSupplyName", "fstrSupplyName"},
    {"fstrFaxNumber", "fstrManualID"},
    {"fstrLxrTel1", "fstrOfficePhotoNumber"},
    {"fstrSupplyContactName", "fstrlegalPerson"},
    {"fstrSupplyContactName", "fstr9"},
    {"fstrSupplyAddressName", "fstrSupplyAddressName"},
    {"fstrCgid", "FstrStockDepartID"},
    {"fstrCgName", "fstrStockPerson"},
    {"fstrCgfp", "fstr2"},
    {"fstrPayDate", "fstrFkMode"},
    {"fstrPaymentCondition", "fstrFkModeid"},
};

// A new order's own defaults, after every bill's: no money yet at the rate 1, the company's
// address and invoice details; the full edition's order is blue (fbitRedOrBlue 0).
void NewOrderDefaults(db::DataSet &order, bool simple, const QString &companyAddress, const QString &companyInfo);

// The supplier picked into the order's header (a supplier card's row, lower-case names): its
// columns (SupplierToOrder, those the header holds), the payment months, its currency and that
// currency's rate (the full edition's base currency and payment days too). Answers what the
// order's lines take from it: the tax rate and the tax group.
struct SupplierTerms
{
    double taxRate = 0;
    QVariant taxGroup;
};
SupplierTerms TakeSupplierOnOrder(db::DataSet &order, const QVariantMap &supplier, bool simple);

// What an order's save writes besides the lines' totals: the settling clerk kept for the lists,
// and on the simple edition the supplier's group.
void OrderSaveHeader(db::Connection &con, db::DataSet &order, bool simple);

// The first product of a job ticket, as an order line carried from the ticket names it.
struct TicketProduct
{
    bool found = false;
    QVariant customer, name, style;
    QString quantityWithUnit; // "5000张"
};
TicketProduct TicketFirstProduct(db::Connection &con, const QString &ticket);

// The quantity the ticket's first line of this material and size needs, as text; none when the
// ticket has no such line.
std::optional<QString> TicketNeedQuantity(db::Connection &con, const QString &ticket, const QString &materialId,
                                          const QString &size);

// The order header's drop-down lists.
enum OrderList { OrderListDelivery = 1, OrderListContact, OrderListShipper, OrderListPayTerms, OrderListQuality };
// The statement a list shows and its values.
struct ListStatement
{
    QString sql;
    QVariantMap params;
};
ListStatement OrderListStatement(int list, bool simple, const QString &supplierId);

// The supplier card's row of a supplier (value :id).
QString SupplierCardSql();

// The simple edition's ticket lines with a material still to buy (not yet on an audited order),
// offered by the ticket-material picker.
QString SimpleTicketMaterialSql();

} // namespace purchase
