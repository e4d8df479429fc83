#pragma once
// Statements of the system settings window: the option rows and a year's account periods; values are
// parameters.
#include <QString>

namespace systemset {

QString UpdateOptionSql();
QString InsertOptionSql();
QString OptionsSql();
QString PeriodsOfYearSql();
// Every period with its dates and closing flag (the save keeps periods apart).
QString AllPeriodsSql();

} // namespace systemset
