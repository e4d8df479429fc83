#pragma once
// Job tickets with process rows for the dispatch tests, on a migrated PostgreSQL database.
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace db {
class Connection;
}

namespace dispatchfixture {

// A ticket with one product line, in production (open) unless said otherwise (finished:
// audited); answers its number.
QString addTicket(db::Connection &con, const QString &no, bool inProduction, const QString &customer,
                  const QString &due = QStringLiteral("2025-03-01"), bool closed = false);
// A process row: table is "dm" (prepress), "p" (printing) or "gx" (post-press). Answers the row key
// the list gives it ("WorkbillGx:17").
QString addProcess(db::Connection &con, const QString &table, const QString &ticket, const QString &process,
                   const QString &part, double qty, bool outsourced = false, bool dispatched = false);
// The keys of the rows the list gives for IsFw and GxName, in list order, as "process:key".
QStringList listed(db::Connection &con, bool outsourced, const QString &gx = {});
// fbitPg of the row a key names.
int mark(db::Connection &con, const QString &key);
// Runs SP_CALC_SWK and answers its return value.
int calcSwk(db::Connection &con, const QString &flag, const QString &no);
int scalar(db::Connection &con, const QString &sql, const QVariantMap &params = {});

} // namespace dispatchfixture
