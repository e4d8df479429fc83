#pragma once
// The statements and date rules of the payables reports: the supplier statement, the uncleared
// due payables, the payables ageing and summary, the purchase receipt lines not invoiced and the
// inventory valuation. Every value is bound; the figures come from the server's payables
// functions (cwgl_calcyfk and the functions over it).
#include "core/LineCloses.h"
#include <QDate>
#include <QString>
#include <QVariantMap>

namespace db {
class DataSet;
}

namespace apreport {

struct Statement
{
    QString sql;
    QVariantMap params;
};

// The statement's range when "默认显示前 N 个月" is ticked: from the first day of the login month
// moved back months months to the login day plus one.
struct Range
{
    QDate start, end;
};
Range RecentMonths(const QDate &loginDate, int months);

// The statements by the window's inputs; basis is PaymentSourceType.
Statement SupplierStatement(const QString &supplierId, const QString &basis, const QDate &start, const QDate &end);
Statement UnclearedPayables(const QString &supplierId, const QString &basis, const QDate &closing);
Statement PayablesAgeing(const QDate &closing, const QString &basis, const QString &mode);
Statement PayablesSummary(const QDate &start, const QDate &end, const QDate &closing, const QString &nameFilter,
                          const QString &basis, const QString &mode);
Statement InventoryValuation(const QDate &date);

// The audited purchase receipt lines not yet invoiced: quantity (2 decimals) × tolerance above
// invoiced + returned (each 2 decimals), lines closed by hand ("RKD") left out. With a date, the
// lines made before it whatever their tax rate; without one, the lines with a positive tax rate.
Statement ReceiptsNotInvoiced(double tolerance, const QDate &madeBefore = QDate());
// The not-invoiced list's condition on the receipt lines' view (Cggl_RKD_View) for its filter:
// audited lines invoiced below :tolerance of their quantity.
QString NotInvoicedFilterCondition();

// The operation-log text of a close on the current row of the not-invoiced list.
QString NotInvoicedCloseLog(const db::DataSet &row);
// The not-invoiced list's close ("调整"): kind "RKD", asked first, right Wq_rkd_wkpAct, logged.
wq::CloseCommand NotInvoicedClose();

// The modes of "统计方式".
QString BySupplier();
QString ByBuyer();

// The document window and its load condition for a bill type of the payables reports; empty
// window when the type opens nothing.
struct BillTarget
{
    QString window;
    bool adjustment = false; // the adjustment card, loaded into its own dataset
};
BillTarget TargetOf(const QString &billType);
// The adjustment of that number, for the adjustment card.
Statement AdjustmentBill(const QString &number);

// ---- cash, bank and bills-held journals ----

// The cash journal from start to the end of end: the opening row, then the money lines with the
// running balance.
Statement CashJournal(const QDate &start, const QDate &end);
// The bank journal of one bank account; an empty name: every bank account together.
Statement BankJournal(const QDate &start, const QDate &end, const QString &bank);
// The bills still held in the account kind ("应收票据" or "应付票据"), whatever their dates.
Statement BillsHeld(const QString &kind);
// The bank names the bank dialog offers (table Bank, in its order).
Statement BankNames();
// The two kinds of bills held.
QString BillKinds();

} // namespace apreport
