#pragma once
// The purchase order and receipt lists: the order register (StockOrderMaster), the order line
// list and the open-line list (Cggl_SOD_View), the receipt register (IWarehouseMaster) and the
// receipt line list (Cggl_RKD_View); their default windows, unaudited switches, tree roots and
// line rules. Dates are half-open ("< the day after"); the tolerance and every other value is
// bound; audit flags test non-zero, so one text serves both editions.
#include "purchasing/StockBillLists.h"

namespace purclists {

using billlists::Context;
using billlists::Statement;

// An order line is open when its count rounded to 2 decimals times the tolerance exceeds what
// arrived rounded to 2 decimals (nothing arrived counts 0) and it was not closed by hand (kind
// "SOD"); arrived when the count times the tolerance is at most what arrived or it was closed by
// hand. Over the line
// view's columns (FDdbl5, fdblArriveQuantity, SOD, fintOrder) with prefix "" or "v."; binds :tol.
QString OpenLineRule(const QString &prefix, double tolerance, QVariantMap &params);
QString ArrivedLineRule(const QString &prefix, double tolerance, QVariantMap &params);
// The same open test over StockOrderDetail (the line's own count column of the edition), as the
// subquery "SOD in / not in (...)" of the order register.
QString OrdersWithOpenLines(bool simple, double tolerance, QVariantMap &params);

// A receipt line is not invoiced when it is taxed (fdblsl > 0) and its quantity rounded to 2
// decimals times the tolerance exceeds the invoiced quantity rounded to 2 decimals; invoiced when
// taxed and below it. Lines without tax and lines exactly at the tolerance are neither. Over
// IWarehouseDetail's or the line view's columns with prefix; binds :tol.
QString InvoicedReceiptRule(bool invoiced, const QString &prefix, double tolerance, QVariantMap &params);

// The maker the invoice register keeps to: the login user's name while option
// MakerOnlyInvoiceList is on ("-1" or "1") and the user is no super user; empty: every maker.
QString InvoiceRegisterMaker();

// The lists' descriptions.
billlists::ListConfig OrderRegister();
billlists::ListConfig OrderLines();
billlists::ListConfig OpenOrderLines();
billlists::ListConfig ReceiptRegister();
billlists::ListConfig ReceiptLines();
billlists::ListConfig InvoiceRegister();
billlists::ListConfig ReturnRegister();
billlists::ListConfig InvoiceLines();
billlists::ListConfig ReturnLines();

// The statements (for the descriptions and the tests).
Statement OrderRegisterList(const Context &c, bool unaudited);
QList<production::FilterRoot> OrderRegisterRoots(const Context &c);
Statement OrderLineList(const Context &c);
QList<production::FilterRoot> OrderLineRoots(const Context &c);
Statement OpenLineList(const Context &c);
Statement ReceiptRegisterList(const Context &c, bool unaudited);
QList<production::FilterRoot> ReceiptRegisterRoots(const Context &c);
Statement ReceiptLineList(const Context &c);
QList<production::FilterRoot> ReceiptLineRoots(const Context &c);
// The invoice register (maker: InvoiceRegisterMaker(), bound when not empty), the return
// register and the two line lists; InvoiceRegisterSwitchOff: every audited invoice, the list
// after the switch is cleared.
Statement InvoiceRegisterList(const Context &c, bool unaudited, const QString &maker);
Statement InvoiceRegisterSwitchOff(const Context &c, const QString &maker);
QList<production::FilterRoot> InvoiceRegisterRoots(const Context &c, const QString &maker);
Statement ReturnRegisterList(const Context &c, bool unaudited);
QList<production::FilterRoot> ReturnRegisterRoots(const Context &c);
Statement InvoiceLineList(const Context &c);
QList<production::FilterRoot> InvoiceLineRoots(const Context &c);
Statement ReturnLineList(const Context &c);
QList<production::FilterRoot> ReturnLineRoots(const Context &c);

// The purchase analysis: the bill-sum procedure of a bill code ("Fp", "Dd", "Rk") and grouping
// (1 by supplier, 3 by buyer), the line-sum procedure of a code and grouping (1 by material, 2 by
// category), and the statement of one of them with the analysis id and the dates bound (:id, :s,
// :e) and, for the line sums, the bill kind (:t).
QString AnalysisBillProcedure(const QString &code, int grouping);
QString AnalysisLineProcedure(const QString &code, int grouping);
QString AnalysisStatement(const QString &procedure, bool withType);

} // namespace purclists
