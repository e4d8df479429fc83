#pragma once
// The statements of the production registers: the outsourcing order register, the order line
// register (both editions), the outsourcing progress list with its hand close, the outsourcing
// receipt registers and the dispatch list; their radio buttons, switches and filter-tree roots.
// Every value is bound; periods are half-open by day; audit flags test non-zero, so one text
// serves both editions (the simple edition writes -1).
#include "core/LineCloses.h"
#include "production/ProduceFilterTree.h"
#include <QDate>
#include <QString>
#include <QVariantMap>

namespace prodlists {

struct Statement
{
    QString sql;
    QVariantMap params;
};

// What the statements depend on besides the rows: the login day, the start of the default
// window (LastMonthStartDate), the end of the open period, the open-item tolerance, the edition.
struct Context
{
    QDate loginDate;
    QDate lastMonthStart;
    QDate periodEnd;
    double tolerance = 1;
    bool simple = false;
};
Context SessionContext();

// The text of a quantity with its unit: the quantity in QtyFormat's decimals, a blank and the
// unit; an empty quantity shows empty.
QString QtyWithUnit(const QVariant &quantity, const QString &unit);

// ---- outsourcing orders ----
// An order line still waiting for goods: its quantity rounded to 2 decimals times the tolerance
// above its received quantity (receivedColumn, missing counts 0) rounded the same way, and not
// closed by hand. Columns are the statement's own (prefix "" or "d."). Binds :tol.
QString OpenOrderLineRule(const QString &prefix, const QString &receivedColumn, double tolerance, QVariantMap &params);

enum class OrderRadio { NotReceived, Audited, Unaudited, ThisMonth, LastMonth };
// The radio buttons' texts in their order.
QStringList OrderRadioTexts();
// The register's list and the filter builder's condition for a radio button.
Statement OrderRadioList(OrderRadio radio, const Context &c);
QString OrderRadioCondition(OrderRadio radio, const Context &c, QVariantMap &params);
QList<production::FilterRoot> OrderRoots();

// Line register: the creation list (the simple edition lists every line, audited or not), the
// filter builder's condition (none in the simple edition) and the tree roots.
Statement OrderLineCreationList(const Context &c);
QString OrderLineCondition(const Context &c, QVariantMap &params);
QList<production::FilterRoot> OrderLineRoots(const Context &c);

// Progress list: the open lines of audited orders.
Statement ProgressList(const Context &c);
QString ProgressCondition(const Context &c, QVariantMap &params);
// "调整": closes the current line for good, no question, allowed by WqWxdAct, list reopened.
wq::CloseCommand ProgressClose();

// ---- outsourcing receipts ----
// A receipt line not invoiced yet: quantity rounded to 2 decimals times the tolerance above the
// invoiced quantity fdblKpQuantity (missing counts 0) rounded the same way. Binds :tol.
QString NotInvoicedRule(const QString &prefix, double tolerance, QVariantMap &params);

Statement ReceiptCreationList(const Context &c);
Statement ReceiptUnauditedList();
QString ReceiptCondition(bool unaudited, QVariantMap &params);
QList<production::FilterRoot> ReceiptRoots(const Context &c);

Statement ReceiptLineCreationList(const Context &c);
QString ReceiptLineCondition(QVariantMap &params);
QList<production::FilterRoot> ReceiptLineRoots(const Context &c);

// ---- dispatch list ----
enum class DispatchRadio { Unaudited, Audited, Uncompleted, Completed, Today, LastTenDays };
QStringList DispatchRadioTexts();
Statement DispatchCreationList(const Context &c);
QString DispatchCreationCondition(QVariantMap &params);
Statement DispatchRadioList(DispatchRadio radio, const Context &c);
QString DispatchRadioCondition(DispatchRadio radio, const Context &c, QVariantMap &params);
QList<production::FilterRoot> DispatchRoots();
// The completion mark the view gives a done line.
inline const QString Completed = QStringLiteral("已完工");

} // namespace prodlists
