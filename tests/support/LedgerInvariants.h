#pragma once
// The books' invariants, checked over a whole database of either engine: the stored stock
// balances against their movements, the follow-ups against their sources, the figures the audits
// write back against the follow-ups that make them, every partner's receivable and payable
// across the reports, header totals against lines, open amounts within their bill, reported
// output against the output rows. GUI-free; reads only.
#include <QHash>
#include <QList>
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

// Findings followed over time, for judging what a step added to books that held findings already
// (the demo company's own): a finding is its subject (its text with the money and quantities
// masked) and the gaps between its figures. A later finding of the same subject whose figures all
// moved by the same amount (a new bill counted alike by both sides) is the same disagreement; a
// new subject, or other gaps, is new.
class LedgerFindings
{
public:
    explicit LedgerFindings(const QStringList &held = {}) { advance(held); }
    // The findings of `now` that are new against those held; `now` is held afterwards. `only`:
    // the rules `now` was checked on (empty: all); the findings of the others stay held.
    QStringList advance(const QStringList &now, const QStringList &only = {});

private:
    QHash<QString, QList<double>> m_held;
};

} // namespace testsupport
