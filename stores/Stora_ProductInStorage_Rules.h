#pragma once
// Finished-goods receipts ("成品入库", bill type PKD) without a window: the simple edition's audit
// bookkeeping and the statements the receipt window runs.
#include "core/BillAudit.h"
#include "core/ColumnMap.h"
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace db {
class Connection;
class DataSet;
}

namespace productreceipt {

// Registers the audit effects and the approval figures of PKD.
void InstallProductReceiptRules();

// ---- the receipt window's figures and statements ----

// A job ticket's product line into a receipt line (ticket line -> receipt line): the texts
// trimmed, the figures with an empty value as 0. The quantity proposed, the money, the ticket,
// its manual number and the customer are worked out, not copied.
inline const docform::ColumnMap TicketLineTexts{
    {"fstrproductid", "fstrProductID"},
    {"fstrproductname", "fstrProductName"},
    {"fstrproductstyle", "fstrProductStyle"},
    {"fstrproductunit", "fstrProductUnit"},
    {"fstr5", "fstrProductBatch"},
    {"fstr6", "fstrgrrz"},
    {"fstrmemo", "fstrMemo"},
    {"fstrywd", "fstrorderNo"},
};
inline const docform::ColumnMap TicketLineFigures{
    {"fdblywdqty", "fdblxs1"},
    {"fdbl6", "Fdbllength"},
};

// The full edition's working table of the receipt's lines.
QStringList ReceiptLineTable();

// The push to a delivery note: the line's customer into the note's header (customer -> note).
// The settlement date, the currency and its rate are worked out, not copied.
inline const docform::ColumnMap CustomerToDelivery{
    {"fstrobligate2", "fstrSalePerson"},
    {"fstrobligate1", "fstr6"},
    {"fstofficephotonumber", "fstrRevPersonTel"},
    {"fstrcustomercontactname", "fstrCustomerContactName"},
    {"fstrcustomeraddressname", "fstrCustomerAddressName"},
    {"fstr10", "fstrJhstyle"},
    {"fstrqyxz", "fstr1"},
    {"fstr1", "fstr9"},
    {"fstrcustomersh", "fstrIsSel"},
    {"fstraccountnumber", "fstr10"},
    {"fstrbankdescription", "fstrRevPerson"},
    {"fstrkaipiao", "fstr3"},
    {"fstrfymc", "fstrFkMode"},
    {"fstrpaymentcondition", "fstrFkModeid"},
    {"fdbl4", "fdblFkMonth"},
    {"fintdate", "fdblFkTs"},
};
// A receipt line into a note line (receipt line -> note line). Quantity, price, money and tax
// follow the note's own line rule and are worked out.
inline const docform::ColumnMap ReceiptLineToDelivery{
    {"fstrProductID", "fstrProductID"},
    {"fstrProductStyle", "fstrProductStyle"},
    {"fstrProductName", "fstrProductName"},
    {"fstrProductUnit", "fstrProductUnit"},
    {"fstrWarehouseID", "fstrWarehouseID"},
    {"fstrWarehouseName", "fstrWarehouseName"},
    {"fstrgrrz", "fstrgrrz"},
    {"fstrMemo", "fstrMemo"},
    {"fstr1", "FstrSrcId"},
    {"fstrorderNo", "FstrDdId"},
};
// The full edition's line carries its custom item and manual number too.
inline const docform::ColumnMap ReceiptLineToDeliveryFull{
    {"fstr5", "fstr4"},
    {"fstrpjh", "fstrse"},
};

// The line's field names, which differ between the editions.
struct LineFields
{
    QString customerId, customerName, quantity;
};
LineFields LineFieldNames(bool simple);

// "12。5" becomes "12.5"; a text still being typed ("12.", and in the simple edition "12+",
// "12-") answers false and is left alone. *ok is false for a text that is no number; the simple
// edition reads such a text as 0.
bool ReadTypedNumber(QString text, bool simple, double *value, bool *ok);

// The packers' list with one more name: "a" + "b" -> "a,b".
QString AddPacker(const QString &packers, const QString &name);

// The received quantity a ticket line proposes: its quantity less what was received already,
// never below zero.
double ProposedQuantity(double ticketQuantity, double received);

// The job tickets the "工艺单" picker offers (with a product line not yet fully received, or not
// audited), newest first; and the product lines of one ticket (:gzd).
QString TicketsSql();
QString TicketItemsSql();

// Every column of a customer, keyed by lower-case name; empty when the customer does not exist.
QVariantMap CustomerRow(db::Connection &con, const QString &customerId);
// Every column of a ticket's header, keyed by lower-case name.
QVariantMap TicketRow(db::Connection &con, const QString &ticket);

// A job ticket's product line (a row of TicketItemsSql) into the receipt's current line (in
// edit): its texts and figures, the quantity proposed (what is left to receive, or the whole
// line's when `whole`), the ticket's money and tax shared by the quantity taken at the price its
// amount gives, the ticket and its line, its manual number and custom item (the full edition's)
// and the customer (the ticket's when the line names none).
void FillLineFromTicket(db::Connection &con, db::DataSet &line, const QString &ticket, const QVariantMap &ticketLine, bool whole,
                        bool simple);

// A number typed into a receipt line's quantity, price or amount (the line put in edit): a
// quantity or price is kept to the price's places and the amount follows unrounded; an amount
// is rounded to cents and the price follows (none without a quantity). The tax follows the
// amount at the line's rate.
enum class TypedFigure { Quantity, Price, Money };
void ApplyTypedFigure(db::DataSet &line, TypedFigure figure, double value, bool simple);

} // namespace productreceipt
