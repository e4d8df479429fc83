#pragma once
// Opening balances: the customers' receivables and the suppliers' payables (one row per partner,
// fixed once by a server function that also marks the account period), and the money accounts'
// opening amounts (CwBalance, each account set on its own). Every statement the three opening
// windows run; no widget.
#include <QDate>
#include <QString>
#include <QVariant>

namespace db {
class Connection;
}

namespace openings {

enum class Side { Customer, Supplier };

// The rows of the side's table, refreshed against the partners: the customers' rows without
// amounts and the rows of partners that no longer exist go, every partner without a row gets
// one with zero amounts (the suppliers' rows without amounts stay). One transaction.
void Prepare(db::Connection &con, Side side);
// The day the side's openings were set; a null date while they are not set.
QDate SetDate(db::Connection &con, Side side);
// Fixes the openings as of `day` and marks `period` (server function; the server refuses a
// second setting). Throws the database error.
void SetOpenings(db::Connection &con, Side side, const QDate &day, const QString &period);
// The grid's statement and the column the find edit filters.
QString ListSql(Side side);
QString NameField(Side side);
QString KeyField(Side side);
QString TableName(Side side);

// Money accounts: every bank, then "现金", "应收票据", "应付票据", each get a row (zero amounts,
// not set) when they have none. One transaction.
void PrepareCash(db::Connection &con);
// Sets every account not set yet: CwMoney := Fdbl1 and the set date. The date is the latest
// set so far, or `loginDate` when none is; returned as stored ("yyyy-MM-dd").
QString SetCash(db::Connection &con, const QDate &loginDate);
// The accounts the window never deletes.
bool IsFixedCashAccount(const QString &name);
bool IsBillAccount(const QString &name); // "应收票据", "应付票据"
QString CashListSql();

} // namespace openings
