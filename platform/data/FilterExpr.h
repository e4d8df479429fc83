#pragma once
#include "platform/data/DataSet.h"
#include "platform/data/Dialect.h"

namespace db {

// Compiles a filter text such as "fstrState='未定' and (fdblQty > 0 or fstrName like '纸%')"
// into a predicate over a dataset's current row. Field names are checked against the dataset,
// so a filter can never name a column that does not exist. "=" with a text ending in '*'
// compares the beginning of the value.
namespace FilterExpr {
DataSet::Predicate compile(const QString &text, const DataSet &ds); // throws DbError on a bad filter

// The same filter as a condition on the result columns of the dataset's statement, read as
// "tavrel_list.<column>", keeping exactly the rows the predicate keeps; every value is bound
// (as paramPrefix0, paramPrefix1, ...). Empty when a part cannot be asked of the server so: a
// calculated field, a comparison whose reading depends on the program (a number with a text
// field, a date that does not parse), a pattern whose letter case only the program folds.
struct ServerCondition
{
    QString sql;
    QVariantMap params;
    QStringList columns; // the result columns it reads
    bool isEmpty() const { return sql.isEmpty(); }
};
ServerCondition toServer(const QString &text, const DataSet &ds, Dialect dialect, const QString &paramPrefix);
} // namespace FilterExpr

} // namespace db
