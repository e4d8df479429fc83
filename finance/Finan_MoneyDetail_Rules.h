#pragma once
// Statements of the expense analysis lists; values are parameters.
#include <QString>

namespace moneydetail {

QString ExpenseAnalysisSql();
QString ExpenseDetailSql();

} // namespace moneydetail
