#pragma once
// Statements of the master-detail bill set, built from the master or lines table, the
// key and the audit column (names the set has checked as plain identifiers); the bill number and
// every line value are parameters.
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Connection;
}

namespace masterdetail {

// The table's columns without a row.
QString NoRowsSql(const QString &table);
// The rows of bill :no.
QString BillRowsSql(const QString &table, const QString &key);
// The audit flag of stored bill :no, locked for the save's transaction when forUpdate.
QString StoredAuditSql(const QString &checkField, const QString &table, const QString &key, bool forUpdate);
// Deletes the rows of bill :no.
QString DeleteBillRowsSql(const QString &table, const QString &key);
// Deletes bill :no only while it is unaudited (checkField empty: whatever its state).
QString DeleteOpenBillSql(const QString &table, const QString &key, const QString &checkField);
// Inserts `rows` rows into the columns in one statement; row r's value of column c is bound as
// InsertValueName(r, c).
QString InsertRowsSql(const QString &table, const QStringList &columns, int rows);
QString InsertValueName(int row, int column);

// A bill's tables: its master and lines, its key and its audit column (empty: none).
struct BillTables
{
    QString master, detail, key, checkField;
};
// Deletes bill `no` as its window deletes it, in one transaction: the master while unaudited (a
// bill audited meanwhile on another workstation stays, refused with "审核后不能删除"), its lines,
// what `hook` deletes under its number, its approval requests. A refusal of the server's guards
// undoes the whole delete.
void DeleteBill(db::Connection &con, const BillTables &t, const QString &no, const std::function<void(const QString &)> &hook = {});

} // namespace masterdetail
