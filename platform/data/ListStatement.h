#pragma once
// The statement of a list read again by the server in another order or with a filter: the
// list's own statement wrapped, the new order and the condition on its result columns, every
// value bound. Column names come from the dataset's fields, never from what a user typed.
#include "platform/data/Dialect.h"
#include <QString>
#include <QStringList>
#include <vector>

namespace db::liststatement {

// The statement without its closing "order by": only one at the outermost level that ends the
// statement (nothing after it but the sort keys: no limit, offset, fetch or locking clause, and
// no "distinct on", which the order decides); anything the scan cannot follow (dollar quotes,
// comments) keeps the statement as it is. *keys receives the text of the keys taken off.
QString withoutClosingOrder(const QString &sql, QString *keys = nullptr);

struct OrderKey
{
    QString column; // a result column of the statement
    bool descending = false;
    bool text = false; // ordered by code unit, as the dataset compares texts
};

enum class MatchOp { Equals, Contains };

struct Shape
{
    std::vector<OrderKey> order;
    bool hasMatch = false;
    QString matchColumn;
    MatchOp matchOp = MatchOp::Equals;
    // A further condition on the result columns, read as "tavrel_list.<column>", its values
    // bound by the caller; every column it reads is named in conditionColumns.
    QString condition;
    QStringList conditionColumns;
};

// The name the match's value is bound to.
inline QString matchParam() { return QStringLiteral("tavrel_match"); }

// The statement's closing order by as its result columns (descending as written, text left
// false): true with none when it has no order by; false when a key is not a plain result column
// or the scan cannot follow the statement (its rows' order then cannot be worked out from them).
bool closingOrder(const QString &sql, const QStringList &columns, std::vector<OrderKey> *keys);

// The list statement read in the shape's order (NULLs first going up, last going down, as the
// dataset sorts them; ties in the statement's own order where its closing order by names result
// columns, in its reverse when the first key goes down, as the dataset turns a sort going down
// round whole) and with the match and the condition as a bound filter. columns: the statement's
// result columns, the only names taken from its order by. Empty when a name is not a known plain
// column. The order keys are written as the sort indexes of the large registers are made
// (texts in collation "C", NULLs first going up, then the statement's keys), so the server reads
// the first page off such an index, forwards going up and backwards going down, instead of
// sorting every row first.
QString shaped(const QString &listSql, const Shape &shape, const QStringList &columns, Dialect d);

// A statement that reads no row and gives the list statement's result columns.
QString columnsProbe(const QString &listSql);

// The list statement reading only the wanted columns of its result (resultColumns, as the probe
// gave them), in the result's order, plus the columns its closing order by names, so its rows
// come in the same order: "select <columns> from (<statement>) tavrel_cols order by <its keys>".
// Empty when nothing would be left out, or when a wanted name is not a plain column of the result
// or stands in it twice (the statement is then read as it is).
// *picked, when given, receives the columns it reads.
QString narrowed(const QString &listSql, const QStringList &resultColumns, const QStringList &wanted, Dialect d,
                 QStringList *picked = nullptr);

} // namespace db::liststatement
