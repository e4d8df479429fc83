#pragma once
// Statements of the payment-condition window; values are parameters.
#include <QString>

namespace paycondition {

QString CodesSql();
QString InsertWithDaysSql();
QString InsertSql();

} // namespace paycondition
