#pragma once
// Statements of the configured bill lists: %1 is the columns the list reads (SelectColumns), %2 its
// table, the other places its key column and a condition built from its configuration (fixed
// names, bound values).
#include <QString>
#include <QStringList>

namespace billlist {

QString AllBillsSql();
// The columns a list reads, in order, each once (any letter case): the bill number, then the
// fields it shows.
QStringList SelectColumns(const QString &keyField, const QStringList &fields);
QString BillsOfKindSql();
QString BillsSql();
// The condition of a list of one kind of bill: the kind column (a fixed name) holds :blkind.
QString KindCondition(const QString &kindField);
// The customers' condition `visible` widened to the bills whose kind column (a fixed name) is not
// :cfkind: those name no customer the user must be allowed to see.
QString CustomerKindCondition(const QString &kindField, const QString &visible);
// " where " and the condition, or nothing for no condition: BillsSql()'s second place.
QString WhereClause(const QString &condition);

} // namespace billlist
