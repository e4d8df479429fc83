#pragma once
// The statements of the delivery note registers: the note register (one row per note, on
// OWarehouseMaster) and the line register (one row per line, on Sale_Ckd_VIEW), their creation
// lists, the unaudited switch and the roots of their filter trees. Every value is bound; the
// customers the user may see come in as a bound list (CustomerFilterCondition). Audit flags test
// non-zero, so one text serves both editions (the simple edition writes -1).
#include "production/ProduceFilterTree.h"
#include <QDate>
#include <QString>
#include <QVariantMap>

namespace delreg {

struct Statement
{
    QString sql;
    QVariantMap params;
};

// What the register statements depend on besides the rows: the login day, the start of the
// default window (LastMonthStartDate), the open-item tolerance and the edition (the simple
// edition's trees have no invoicing roots).
struct Context
{
    QDate loginDate;
    QDate lastMonthStart;
    double tolerance = 1;
    bool simple = false;
};
// The context of the logged-in session.
Context SessionContext();

// The line rules over a line's own columns (prefix "" or "d."): taxed (fdblsl > 0) and the
// quantity rounded to 2 decimals times the tolerance at most the invoiced quantity fstrobligate1
// rounded to 2 decimals (invoiced), or above it and the returned quantity fdblwidth, each rounded
// to 2 decimals, together (not invoiced, as the invoice's pull counts it; a line closed by hand
// is not); a missing quantity is 0. Lines without a tax rate are neither. Binds :tol.
QString InvoicedRule(bool invoiced, const QString &prefix, double tolerance, QVariantMap &params);

// Note register.
Statement NoteCreationList(const Context &c);
Statement NoteUnauditedList();
// The filter builder's condition: audited or not, with the customer condition.
QString NoteFilterCondition(bool unaudited, QVariantMap &params);
QList<production::FilterRoot> NoteRoots(const Context &c);

// Line register.
Statement LineCreationList(const Context &c);
QString LineFilterCondition(QVariantMap &params);
QList<production::FilterRoot> LineRoots(const Context &c);
// The caller's list of one customer's lines (the sales statistics' drill-down).
Statement LinesOfCustomerName(const QString &customerName);

} // namespace delreg
