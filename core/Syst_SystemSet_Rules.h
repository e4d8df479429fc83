#pragma once
// Statements of the system settings window: the option rows and a year's account periods; values are
// parameters.
#include <QString>

namespace systemset {

QString UpdateOptionSql();
QString InsertOptionSql();
QString OptionsSql();
QString PeriodsOfYearSql();

} // namespace systemset
