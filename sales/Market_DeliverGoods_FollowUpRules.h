#pragma once
// What an audited delivery note hands on, without a window: the invoice it pushes (header, the
// opening-balance line, one line per taxed delivery line with what is still to invoice), and the
// bills its drill-ups and drill-downs open.
#include "core/ColumnMap.h"
#include "sales/Market_Invoice_Rules.h"
#include <QDate>
#include <QString>
#include <QVariantMap>

namespace db {
class Connection;
class DataSet;
} // namespace db

namespace deliveryfollowup {

// The invoice line of a delivery line (columns by lower-case name): the quantity still to invoice
// (delivered less invoiced less returned, not capped); the note's own amounts while nothing of it
// was invoiced or returned, else the amounts at the line's price. rate: the invoice's.
invoice::InvoiceLine PushedInvoiceLine(const QVariantMap &noteLine, double rate);
// A delivery line is invoiced only with a tax rate above 0.
bool IsInvoicedLine(const QVariantMap &noteLine);
// The note's header and line columns the invoice takes as they are.
const docform::ColumnMap &NoteToInvoice();
const docform::ColumnMap &NoteLineToInvoiceLine();
// Fills a new invoice (header in insert state, lines empty or not) from the note: the header, the
// settlement date with the reconcile-day month, the opening-balance line when the customer has
// an amount still to invoice, then the taxed lines; the totals follow the lines.
void FillInvoice(db::Connection &con, db::DataSet &header, db::DataSet &lines, const QString &noteNo, const QDate &loginDate);

// ---- drill-ups and drill-downs ----

// The sales order of a note whose source type fstr3 is "YWD" and whose fstr2 names a stored
// order; empty otherwise.
QString OrderOfNote(db::Connection &con, const QString &fstr2, const QString &fstr3);
// The job ticket of a note: for "GZD" fstr2 when it names a ticket, else the first "GZD" line's
// source; for "YWD" the ticket made from the order fstr2. Empty when none is found; *applies
// false when the note's source type names neither (nothing is done then).
QString TicketOfNote(db::Connection &con, const QString &noteNo, const QString &fstr2, const QString &fstr3, bool *applies);
// The first invoice and the first return made from the note; empty when there is none.
QString FirstInvoiceOf(db::Connection &con, const QString &noteNo);
QString FirstReturnOf(db::Connection &con, const QString &noteNo);

} // namespace deliveryfollowup
