#pragma once
// The settlement dialogs' rules that need no window: the money lines (WasteBook) of a receipt or
// a payment, the lists of means and accounts, the bill-of-exchange check, and what the voucher
// reads from the audited bill.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace db {
class Connection;
}
namespace finance {
struct VoucherTexts;
}

namespace settle {

// The money lines of a bill in their order (bound :no, the bill's number).
QString MoneyLinesSql();

// The list a settlement drop-down shows: the means of payment (kinds) or the accounts. On the
// server its functions give them with their balances as of `endDate`; the simple edition reads
// the tables.
struct ListQuery
{
    QString sql;
    QVariantMap params;
};
ListQuery SettleListQuery(bool server, bool kinds, const QString &endDate, const QString &bankListType);

// True when a bill of exchange of that number is already held in the account or on a money line.
bool BillOfExchangeKnown(db::Connection &con, const QString &account, const QString &number);

// One money line entered in the settlement dialog.
struct MoneyLine
{
    bool receipt = true; // money in (CwInMoney) or out (CwOutMoney)
    QString billNo;
    QDateTime made;
    QString person;
    QString personId;    // the maker's user id (fstrMakePersonID)
    QString kind;        // CwName
    QString account;     // CwBankName
    double money = 0;
    QString payer;       // fstrMemo
    QString number;      // CwNo
    // The receipt's bill of exchange.
    bool endorsed = false;
    QString billMemo;    // fstrPjName
    QDate due;           // fdatDq; invalid for none
};
// Adds the line; its WasteID.
QVariant AddMoneyLine(db::Connection &con, const MoneyLine &line);
// Deletes one line of the bill.
void DeleteMoneyLine(db::Connection &con, const QVariant &wasteId, const QString &billNo);

// True when the receipt (SKD) or payment (FKD) carries the audit flag.
bool SettledBillAudited(db::Connection &con, bool receipt, const QString &billNo);
// The money lines of an audited bill stay as its audit booked them (the server refuses the write
// on its own): the refusal's words for adding (`add`) or deleting a line of that bill, empty
// while the bill is open.
QString AuditedMoneyLinesRefusal(db::Connection &con, bool receipt, const QString &billNo, bool add);
// The bill's date, maker, memo and means of payment into the voucher's texts.
void ReadVoucherBill(db::Connection &con, bool receipt, const QString &billNo, finance::VoucherTexts &texts);
// The bill marked printed.
void MarkVoucherPrinted(db::Connection &con, bool receipt, const QString &billNo);

} // namespace settle
