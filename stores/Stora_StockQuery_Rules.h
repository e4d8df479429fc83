#pragma once
// The statements of the stock queries, the movement journal, the in/out/balance report, the stock
// warnings, the bills-held list and the system warnings. Every value is bound; the full edition
// reads the server's stock functions, the simple edition its stock views.
#include <QDate>
#include <QString>
#include <QVariantMap>

namespace stockquery {

struct Statement
{
    QString sql;
    QVariantMap params;
};

// Finished-goods stock at the date; an empty customer or item does not narrow. The simple
// edition has no date (its stock as it stands) and narrows by customer and item name.
Statement ProductStock(const QString &customerId, const QString &productIdOrName, const QDate &date);

// Material stock at the date, narrowed by material, category code and warehouse when given. The
// simple edition takes the first condition given (material, category code, warehouse name).
Statement MaterialStock(const QString &materialId, const QString &sortId, const QString &warehouse, const QDate &date);

// The movements of one stock row from start to the end of end, after the opening row.
struct StockRow
{
    QString materialId, style, define, warehouseId;
};
Statement Journal(const StockRow &row, const QDate &start, const QDate &end);

// The in/out/balance report of the period.
Statement InOutBalance(const QDate &start, const QDate &end, const QString &materialId, const QString &sortId);

// The stock rows below their minimum (above their maximum when max) at the date.
Statement StockWarnings(bool max, const QDate &date);

// The money lines carrying a note number whose memo contains text (taken as typed: % and _ match
// themselves), leaving out the "C" bills, by make date.
Statement HeldNotes(const QString &text);
// Every money line of one note number.
Statement NoteMovements(const QString &noteNo);

// The audited sales orders due more than a day ago with a line below 90 % delivered, the lines
// closed by hand not counting; the user's customer filter applies.
Statement OverdueSalesOrders();
// The audited purchase orders due before now with a line not fully arrived and not closed by hand.
Statement OverduePurchaseOrders();

// The journal heading of a stock row; the dates as the caller shows them (the condition dialog's
// date boxes, or the short date format).
QString JournalHeading(const QString &start, const QString &end, const QString &name, const QString &style,
                       const QString &define, const QString &warehouseName, const QString &tail);

} // namespace stockquery
