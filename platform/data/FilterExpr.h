#pragma once
#include "platform/data/DataSet.h"

namespace db {

// Compiles a filter text such as "fstrState='未定' and (fdblQty > 0 or fstrName like '纸%')"
// into a predicate over a dataset's current row. Field names are checked against the dataset,
// so a filter can never name a column that does not exist. "=" with a text ending in '*'
// compares the beginning of the value.
namespace FilterExpr {
DataSet::Predicate compile(const QString &text, const DataSet &ds); // throws DbError on a bad filter
}

} // namespace db
