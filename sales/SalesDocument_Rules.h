#pragma once
// The sales documents' reads that need no window: the statements of their header lists, the
// stored bill's state read in a save, the push of a delivery note or invoice into a receipt, the
// customer as the documents take him and the receipt that writes a bill off.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace db {
class Connection;
} // namespace db

namespace sales {

// The header lists of the sales documents beside salesmen and payment terms, each read by its
// statement (SalesListStatement) and shown by ShowSalesList.
enum class SalesList {
    Contacts,        // FstrLMName of the customer's contacts, without "定义新的"
    AllContacts,     // FstrLMName of every contact of the customer
    Addresses,       // FstrAddressName, fstrStreet of the customer's addresses
    DeliveryMethods, // JhName
    OutputTaxCodes,  // fstr1, fstrRevenueName, fdblRevenueRate of the output-tax codes
};

// A list's statement with its bound values.
struct SalesListStatement
{
    QString sql;
    QVariantMap params;
};
// List 2 (salesmen: fstrManName, fstrManCode) or 10 (payment terms: PCName, PCDate, Pcfashion,
// fdbl1).
SalesListStatement NumberedListStatement(int no);
// One of the header lists, for the customer where the list is the customer's.
SalesListStatement ListStatement(SalesList list, const QString &customerId);

// The stored bill's state column, audit flag and version (bill :no), locked for the save.
QString StoredBillForSaveSql(const QString &table, const QString &keyField, const QString &stateField);

// ---- push into the receipt ----

// One line of the receipt the push fills (columns of the receipt's lines).
struct ReceiptLine
{
    QString kind;        // fstr4 ("期初应收", "预收款", "送货单", "销售发票")
    QString sourceNo;    // fstrSrcid
    QString orderNo;     // fstrDdId (a delivery note's sales order)
    QVariant billDate;   // fdatBillDate (null when not known)
    double billMoney = 0;    // fdblBillMoney
    double balance = 0;      // fdblBalanceMoney
    double received = 0;     // fdblSkMoney
    QVariant gatheringDate;  // fDatGathering
};

struct ReceiptPush
{
    QString customerId, customerName, phone, contact, currency, baseCurrency;
    double rate = 0, baseRate = 0;
    double amount = 0;  // fdbl1 of the receipt: the source's open amount
    double advance = 0; // the customer's unused advances (display)
    QList<ReceiptLine> lines;
};

// What the push of an audited delivery note ("CKD") or sales invoice ("SSD") puts into a new
// receipt: the opening receivable line by the source's basis (its date is the opening period's,
// empty when no period is flagged), the unused advances oldest first, then the source bill
// itself with its open amount as balance and write-off. loginDate dates the opening line's
// gathering. An unknown bill gives an empty push (no customer).
ReceiptPush BuildReceiptPush(db::Connection &con, const QString &sourceType, const QString &billNo, const QDate &loginDate);

// ---- the customer as the sales documents take it ----

// The customer's record (texts trimmed, names in lower case); empty when there is none.
QVariantMap ReadCustomerRow(db::Connection &con, const QString &customerId);
// The customer's default output-tax code (fstrCWTaxGroup) and rate (fdbl5, rounded as a quantity).
struct CustomerTax
{
    QString code;
    double rate = 0;
};
CustomerTax ReadCustomerTax(db::Connection &con, const QString &customerId);

// The receipt writing the bill off (the first by number); empty when none does or the receipts
// view is missing.
QString ReceiptOfBill(db::Connection &con, const QString &billNo);

} // namespace sales
