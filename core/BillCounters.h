#pragma once
// The bill-number counters against the numbers stored: which tables are keyed by a bill number,
// and raising the counters past what they hold.
#include <QDate>
#include <QList>
#include <QString>

namespace db {
class Connection;
}
struct BillNumberForm;

// The leading characters of a bill type's numbers ("4" for a job ticket, the code itself for most).
QString BillNumberLead(const QString &billType);
// The number form of a bill type on a day, by the option row in force on con (CodeRuls), as the
// simple edition's draw uses it and the server's bill_number_form gives it.
BillNumberForm BillNumberFormOn(db::Connection &con, const QString &billType, const QDate &day);

// The tables whose key is a bill number: every table of the schema whose primary key is one
// column named by a bill type's three-letter code (RKD of IWarehouseMaster), with that code.
struct BillNumberTable
{
    QString table, key;
};
QList<BillNumberTable> BillNumberTables(db::Connection &con);
// Raises every counter row to the highest serial of its period stored in the bill tables (numbers
// of the form in force), so that no draw gives a number a stored bill already has: for bills
// written with their numbers rather than drawn (the demo company). Answers the rows raised.
int RaiseBillCountersToStored(db::Connection &con);
