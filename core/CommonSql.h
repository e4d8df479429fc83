#pragma once
// SQL helpers on the program's one connection. Values are always bound parameters (":name"),
// never pasted into the statement text.
#include <QString>
#include <QVariantMap>
#include <functional>

namespace db {
class Connection;
class DataSet;
class Query;
} // namespace db

// The connection every helper uses; the data module registers its connection here.
void SetCommonConnection(db::Connection *con);
db::Connection *CommonConnection();
db::Connection &CON();
// Deletes the dataset's current row in one transaction on the common connection, so the rows its
// before-delete rules remove (children, stock rows, log rows) go with it or not at all.
// False when a rule refused the delete.
bool DeleteRecordInTransaction(db::DataSet &ds);

// Closes the dataset, gives a query the statement and opens it; other datasets are left alone.
void OpenSQL(db::DataSet &ds, const QString &sql, const QVariantMap &params = {});
void SetDataSetSQL(db::DataSet &ds, const QString &sql, const QVariantMap &params = {});
void Reopen(db::DataSet &ds);
// Closes the query, replaces its statement and executes it without a result.
void ExecQuerySQL(db::Query &q, const QString &sql, const QVariantMap &params = {});
// An empty statement sends nothing.
void ExecCommand(const QString &sql, const QVariantMap &params = {});
// The named field of the first row, trimmed; empty for NULL or no row.
QString QueryString(const QString &sql, const QString &fieldName, const QVariantMap &params = {});
// The named field of the first row as a number; 0 for NULL or no row.
double QueryFloat(const QString &sql, const QString &fieldName, const QVariantMap &params = {});
// Whether Table has a row whose Field equals Value. Table and Field are names from the program;
// they must be plain identifiers.
bool RecordExists(const QString &table, const QString &field, const QVariant &value);
bool SQLHasRows(const QString &sql, const QVariantMap &params = {});

// The busy cursor of long operations: on shows the hourglass, off the normal cursor again (the
// calls are not counted).
void SetBusyCursor(bool busy);

// The operation-log hook: the simple edition writes a log row, the full edition nothing.
void WriteOperationLog(const QString &text);
void SetOperationLogWriter(std::function<void(const QString &)> writer);

bool IsPlainIdentifier(const QString &name);
