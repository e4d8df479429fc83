#pragma once
// Every stored figure that a save, an audit or a server function works out from other figures,
// and what the ledgers' check compares it with: the rule that finds it changed, or why it needs
// none. The figures the statements write are found by reading the definitions (functions and
// triggers; a view stores nothing) and the programs' SQL, and what a window works out on its data
// set before posting it (an invoice's tax, a bill's total) from the documents' rules code, not
// listed by hand.
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace testsupport {

struct LedgerFigure
{
    const char *table;  // as the definitions name it (any letter case)
    const char *column; // "*": every figure of the table
    const char *rule;   // the check's rule that finds the figure changed; empty: none needed
    const char *why;    // with no rule: why none is needed
    const char *rows;   // with a rule: the rows it reads (a condition over the table), a change planted on one
    const char *simple = nullptr; // with a rule on both engines: why the change is not planted in the simple edition's books
};

// The table, one line per figure (or per table of figures copied or kept for another purpose).
const std::vector<LedgerFigure> &ledgerFigures();

// A column some statement gives a value worked out from something other than a literal or a
// bound value, and the files whose statements do.
struct WrittenFigure
{
    QString table;  // lower case
    QString column; // lower case
    QStringList writers;
};

// Every column an update's assignments, an insert's column list (its select list or values) or an
// upsert's assignments give such a value, in database/functions, database/triggers and the SQL of
// the programs' sources under `sourceRoot` (tests, benchmarks, the data generators and the
// platform layer left out). Texts, flags and counters are not told apart here: the caller keeps
// the figures by the schema's types.
QList<WrittenFigure> writtenFigures(const QString &sourceRoot);

// A document whose window works figures out on its data set: its key, its header and line
// tables, and the sources of its window and rules code (paths under the source root, a `*`
// standing for any run of characters in a file name).
struct FigureDocument
{
    const char *key;
    const char *master;
    const char *detail;
    QStringList sources;
};
const std::vector<FigureDocument> &figureDocuments();

// Every column of a document's header or lines that its window or rules code gives a value worked
// out from others (an arithmetic expression, a rounding, a member of the figures a recalculation
// returns, a value held in a variable, or a figure map's entry; a column named by a member of a
// names struct is followed to the names its declaration gives), with the files that do; lower
// case. The data set written tells the table: a header's (m, master, header, ds as the save's hooks
// pass it, ...) or the lines' (d, lines, line, ds in a file of line rules, ...), either where the
// name does not tell; a figure map's struct of a line or of totals. `sources` answers the files
// read per document.
QList<WrittenFigure> windowFigures(const QString &sourceRoot, QHash<QString, QStringList> *sources = nullptr);

} // namespace testsupport
