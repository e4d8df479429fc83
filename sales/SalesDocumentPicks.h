#pragma once
// What the sales documents (order, quotation) share: the telephone text of a picked customer,
// the drop-down lists of salesmen (list 2) and payment terms (list 10), the second page with the
// receivable figures, the typed text of a figure column and the in-save check of the stored bill.
#include "sales/Market_CustomerPrice.h"
#include "sales/SalesDocument_Rules.h"
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <array>
#include <functional>

class QAbstractButton;
class QLineEdit;
class QToolButton;
class QWidget;
class TVazozodarir_OperationDocuFrm;
namespace db {
class Connection;
class DataSet;
} // namespace db
namespace widgets {
class DataGrid;
class DbEdit;
} // namespace widgets

namespace sales {

// "office/mobile" when both are given, else the one that is.
QString JoinPhoneNumbers(const QString &office, const QString &mobile);

// Shows list 2 (salesmen: fstrManName, fstrManCode) or 10 (payment terms: PCName, PCDate,
// Pcfashion, fdbl1, ending with the new-entry row) in the window's drop-down grid under the
// anchor edit, positioned on the edit's text. The grid keeps the list number in "listNo".
void ShowSalesList(int no, widgets::DataGrid *grid, QWidget *anchor, QWidget *window);

// Shows one of the header lists of SalesList in the window's drop-down grid under the anchor (width:
// the anchor's, or `width` when given), on the anchor's text, and keeps `tag` in the grid's "listNo".
void ShowSalesList(int tag, SalesList list, widgets::DataGrid *grid, QWidget *anchor, QWidget *window,
                   const QString &customerId, const QString &current, int width = 0);

// The window of uncleared due receivables for the customer as of the login date, modally; nothing
// where that window is not part of the program.
void OpenDueReceivables(const QString &customerId);
// The "未清" picture beside "到期应收": it opens the uncleared receivables of the customer
// customerOf() names. Without that window in the program the picture is removed (null answered).
QToolButton *DueReceivablesButton(QToolButton *button, const std::function<QString()> &customerOf);

// Writes a payment-terms row into the header's columns fstrFkModeid, fdblFkTs, fstrFkMode and
// fdblFkMonth. On the new-entry row the payment-condition editor opens instead and nothing is
// written; false then.
bool ApplyPaymentTermsRow(db::DataSet &header, const db::DataSet &row);

// The customer's receivable figures as of the login date into the two boxes (nothing without a
// customer).
void FillReceivableBoxes(db::Connection &con, const QString &customerId, QLineEdit *ysk, QLineEdit *dqys);

// A figure typed into a line cell, read from the editor's text as the grid reports it at each
// keystroke (the grid has written what it could into the record already, so the text is the
// only account of what the person typed). Every "。" becomes "." (in the editor too); a text
// ending in "." or a lone sign waits for the next key; an emptied cell counts as 0; a text that
// is no number is refused: "请输入数字" is shown and the editor goes back to `kept`, the figure
// the line still holds, so that leaving the cell stores no half-typed text.
struct TypedFigure
{
    enum class Kind { Waiting, Refused, Number };
    Kind kind = Kind::Waiting;
    double value = 0;
    bool isNumber() const { return kind == Kind::Number; }
};
TypedFigure ReadTypedFigure(widgets::DataGrid *grid, const QString &text, const QVariant &kept);

// Keeps `button` disabled while `available` says its menu has nothing to offer, whatever the
// document base enables it for (the base enables copy-from and copy-to by the bill's state
// alone, which would pop up an empty menu). With `menu`, a change of its items is checked too.
void KeepOffWhileEmpty(QAbstractButton *button, std::function<bool()> available, QObject *menu = nullptr);

// Inside a save's transaction: the stored bill (table and key of the calling document, state
// column, number) must still exist, be open and unaudited, and carry the version that was
// loaded; otherwise the reason is shown and the save aborted (db::abort).
void CheckStoredBillInSave(db::Connection &con, const QString &table, const QString &keyField, const QString &stateField, const QString &billNo,
                           int loadedVersion);

// Opens the customer card on one customer at the given page, modally (nothing without a customer
// or when the card cannot find it).
void OpenCustomerCard(const QString &customerId, int page = 0);

// Amount and tax sums over every line of the document, whether it names an item or not (a line
// typed by name is billed like any other), the current line taken from its edit buffer (the grid
// may not have posted it yet).
struct LineSums
{
    double money = 0;
    double tax = 0;
};
LineSums SumLinesWithCurrent(const db::DataSet &lines, const QString &moneyField, const QString &taxField);

// ---- push into the receipt (ReceiptPush and BuildReceiptPush: SalesDocument_Rules.h) ----

// The push itself, shared by the delivery note and the invoice: the follow-up question (sourceType
// "CKD" or "SSD" to "SKD"), then a new receipt in the registered receipt window filled from the
// source and shown modally 20 pixels right of and below the pushing window. The receipt window
// is a document window whose master has the columns fstrBillType, fstrCustomerId,
// fstrCustomername, fstrLinkTel, fstrLinkMan, fstrRMBType, fdblRMBHL, fdblBaseRMBHL,
// fstrBaseRMBType and fdbl1, and whose lines have fstr4, fstrSrcid, fstrDdId, fdatBillDate,
// fdblBillMoney, fdblBalanceMoney, fdblSkMoney and fDatGathering; its advance-balance display is
// the child named DBNumberEditEh2 (its "text"). The receipt is saved there. False when nothing
// was shown.
bool PushToReceipt(QWidget *source, db::Connection &con, const QString &sourceType, const QString &billNo);

// ---- the customer as the sales documents take it ----

// ReadCustomerRow, CustomerTax and ReadCustomerTax: SalesDocument_Rules.h.
// The customer's currency into the header: fstrRMBType and fstrBaseRMBType the currency code of
// its currency name, fdblRMBHL and fdblBaseRMBHL that currency's rate.
void TakeCustomerCurrency(db::DataSet &header, const QString &currencyName);
// "下查" to the receipt: opens the receipt that writes the bill (a delivery note or invoice) off,
// modally in the registered receipt window; "没有相对应的收款单" when there is none.
void OpenReceiptOf(db::Connection &con, const QString &billNo);

// Key F3 in the line grid's price column opens the customer's earlier prices of the current
// line's item (sourced from the given bills); nothing without a customer's bill or a line.
void OfferPriceHistory(TVazozodarir_OperationDocuFrm *window, const QString &priceField, const QString &itemField,
                       const QString &nameField, TMarket_CustomerPrice_ListRepFrm::Source source);

} // namespace sales
