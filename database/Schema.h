#pragma once
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include "platform/data/Dialect.h"

namespace db {
class Connection;
struct Migration;
} // namespace db

// The project's schema for the engine of a connection.
namespace schema {

QList<db::Migration> migrations(const db::Connection &con);
// The same for an engine, without a connection (a scratch database, a file check).
QList<db::Migration> migrations(db::Dialect dialect);
// Creates or upgrades the schema: the numbered migrations, then the function, view and trigger
// definitions whose text the database does not hold yet (Definitions.h); refuses a database
// newer than this program. Returns the number of migrations and definitions applied.
int migrate(db::Connection &con);
int newestVersion(const db::Connection &con);
// Inserts the twelve account periods of the date's year (and of the next year in December)
// when they are missing. Returns how many it added.
int ensureAccountPeriods(db::Connection &con, const QDate &date);
// An option row (CodeRuls) as stored: whether there is one, and its value.
struct CodeRule
{
    QString name;
    bool present = false;
    QVariant value;
};
CodeRule readCodeRule(db::Connection &con, const QString &name);
// Stores the option as given: its row replaced, or removed when not present.
void writeCodeRule(db::Connection &con, const CodeRule &rule);

// One audit of the demo company's plan: the seed files store their bills as the office saves
// them (open) and list here when each is audited (or un-audited), so every figure an audit books
// is the audit's own.
struct DemoAudit
{
    QString kind;  // the audit code, e.g. "CKD"
    QString no;    // the bill number
    // "1" audit, "0" un-audit; "M" the bill made: the figures its window works out as the bill
    // is made at that moment (a count's book stock, a requisition's cost prices, a ticket's
    // process-row costs), which depend on what was audited before it; "S" the bill handed to its
    // approvers as its save hands it on (after the figures it was made with)
    QString flag;
    QString who;
    // When it is run: the seed's planned moment, or the load's moment when that is earlier (a
    // demo made before the hour a bill of the day was planned for audits it as it loads).
    QDateTime at;
    QDateTime planned; // the seed's moment, which orders the audits run at the same moment
    // An option in force for this audit only (a receipt made while receivables were kept on
    // the other basis): CodeRuls row name and value; empty name: the company's own options.
    QString optionName;
    QString optionValue;
};
// Runs one planned audit through the engine's own audit path; answers empty when done, else why
// it was refused (the load then stops with it).
using DemoAuditStep = std::function<QString(db::Connection &, const DemoAudit &)>;
// The demo's audits in the order they are run: by time (never later than the engine's clock as
// the load runs), then by the seed's planned time, then what comes in before what goes out (a
// source before its follow-ups), a bill made before the audits of its kind, then number.
QList<DemoAudit> demoAuditPlan(db::Connection &con);
// Before a seed file that draws bill numbers from the counter (or keeps a counter row): raises
// the counters past the numbers the files before it wrote, so a drawn number follows them as a
// clerk's would.
using DemoCounterStep = std::function<void(db::Connection &)>;
// Loads the demo company: its rows, then its planned audits in that order, through the step.
void loadDemo(db::Connection &con, const DemoAuditStep &audit, const DemoCounterStep &beforeDraws = {});
// The load's own course in one transaction: the plan's temporary table demo_audits (kind, no,
// flag, who, at, option_name, option_value) made, fill run (it saves the rows and lists their
// audits there, as the seed files do), the plan's audits run through the step, the plan dropped.
void loadPlanned(db::Connection &con, const std::function<void()> &fill, const DemoAuditStep &audit);

} // namespace schema
