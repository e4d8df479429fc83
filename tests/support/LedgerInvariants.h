#pragma once
// The books' invariants, checked over a whole database of either engine: the stored stock
// balances against their movements, the follow-ups against their sources, the figures the audits
// write back against the follow-ups that make them, every partner's receivable and payable
// across the reports, header totals against lines, open amounts within their bill, reported
// output against the output rows. GUI-free; reads only.
#include <QString>
#include <QStringList>
#include <vector>

namespace db {
class Connection;
}

namespace testsupport {

// One invariant: a statement per engine that answers one row per breach (an empty statement: the
// engine keeps no such figure), and the finding's text with %1, %2, ... the row's columns. The
// statements may name :asof, a day after every bill (every report then sees the whole books).
struct LedgerRule
{
    QString name;
    QString postgres;
    QString sqlite;
    QString line;
};

// Every rule, in the order they are checked.
const std::vector<LedgerRule> &ledgerRules();

// Money and quantities agree when they differ by no more than this.
constexpr double kLedgerTolerance = 0.005;

// Runs the rules (those named in `only`, or all when empty) and answers one line per breach,
// each starting with "[rule] " and naming the bills involved; empty when the books agree. A rule
// whose statement fails is reported as a finding of its own, never skipped.
QStringList checkLedgerInvariants(db::Connection &con, const QStringList &only = {});

} // namespace testsupport
