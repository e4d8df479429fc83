#pragma once
// The statement of a list's footer: its row count and sums, worked out by the server beside the
// list's own statement.
#include <QString>
#include <QStringList>

namespace liststream {

// The statement counting the rows of a list statement and summing the given columns (plain
// names of its result) as s0, s1, ...; empty when a name is not a plain identifier. The list's
// closing order by is left out (a count needs no sort); one followed by limit or offset stays.
QString TotalsStatement(const QString &listSql, const QStringList &sumFields);

} // namespace liststream
