#pragma once
// The server's notices among the internal messages: the kinds of message and what the message
// list shows of each, and the day's stock warning a user receives when he logs in.
#include <QDate>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace msg {

// Message kinds (Base_SendMsgMaster.fstr5).
inline const QString KindCustomerNotice = QStringLiteral("0");
inline const QString KindUserMessage = QStringLiteral("1");
inline const QString KindApprovalRequest = QStringLiteral("2");
inline const QString KindApprovalResult = QStringLiteral("3");
inline const QString KindStockWarning = QStringLiteral("4");

// The data-row columns (Base_SendDataDetail) a message of this kind shows, by field name: in the
// message list's data grid, or (detail) in the detail window's. A kind not listed shows them
// all in the list and leaves the detail window's as they were (empty list).
QStringList DataRowColumns(const QString &kind, bool detail);

// A data row's bill number as shown: its last four characters read as a number ("…0017" shows
// "17"); a number that does not end in four digits shows as stored.
QString DataRowBillNumber(const QString &billNumber);

// Writes the day's stock warning (kind "4") into the inbox of user userId when he may see the
// stock warnings, has none of that day yet and some material is out of its limits (the full
// edition's server does it; nothing on SQLite). Returns the message number, or "".
QString PostStockWarning(db::Connection &con, const QString &userId, const QDate &day, const QString &machine);

} // namespace msg
