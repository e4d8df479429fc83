#pragma once
// A mid-size plant's ten years of business, generated into a database that holds the schema and
// the demo company, for measuring the windows on realistic volumes. The bills are written by
// set-based statements, then audited one by one, in date order, through the real audit path (the
// server's audit functions on PostgreSQL, the simple edition's own audit on SQLite), so every
// ledger figure is what the program itself would have booked. Deterministic from the seed.
#include "core/BillAudit.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace db {
class Connection;
}

namespace plant {

struct Options
{
    double scale = 1.0;      // 1: about 200,000 bills with 2,000,000 lines
    int seed = 1;
    QDate end = QDate(2026, 11, 30); // the last day of the ten years
    int years = 10;
    int openDays = 30;       // bills of the last days stay unaudited, as in a working plant
    // The tax rate (percent) typed on the purchase orders' lines and carried into the receipts
    // pulled from them: a receipt then brings its money without tax into stock, and a
    // requisition drawing from it is priced at that cost. 0: the purchases carry no tax.
    double purchaseTax = 0;
};

struct Summary
{
    int customers = 0;
    int suppliers = 0;
    int materials = 0;
    int bills = 0;
    qint64 lines = 0;
    int audited = 0;
    int refused = 0;         // audits the audit path refused (each counted, the bill left open)
    QString firstRefusal;
};

// Writes the plant. The connection must hold the migrated schema with the demo company (the
// warehouses and the Admin user). progress, when given, receives a line per step.
Summary Generate(db::Connection &con, const Options &options,
                 const std::function<void(const QString &)> &progress = {});

// The generated kinds of bills: the audit code, master and detail table, state column, the leading
// characters of the numbers and the condition a generated line (detail row d) meets.
struct KindInfo
{
    QString code;
    QString master;
    QString detail;
    QString stateField;
    QString prefix;
    QString generatedLine;
};
std::vector<KindInfo> Kinds();

// One audit (flag "1") or un-audit ("0") through the engine's own path: the type's server
// function on PostgreSQL, the simple edition's audit on SQLite. The caller holds the transaction
// when it wants one.
BillAuditResult AuditBill(db::Connection &con, const BillAuditRequest &request);

// Compares the stored ledger figures with the sums of the generated bills: stock on hand per
// material = audited receipts − audited issues; finished goods per item = audited product
// receipts − audited deliveries; one movement per audited line and none for an open bill; the
// arrived quantity of each purchase-order line; the open amounts of receipts and delivery notes;
// on PostgreSQL the payables postings per supplier. Answers one text per difference (at most a
// few of each kind), empty when everything agrees.
QStringList CheckLedgers(db::Connection &con);

// A figure that changes with any generated row: for telling two generations apart.
QString Fingerprint(db::Connection &con);

} // namespace plant
