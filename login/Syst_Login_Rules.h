#pragma once
// Statements of the login window and of the login itself (periods, options, the company heading).
// %1 is the user table (a fixed name); values are parameters.
#include <QString>

namespace loginrules {

QString LoginNamesSql();
// The account period holding date :d.
QString PeriodOfDateSql();
// The earliest period not yet closed.
QString FirstOpenPeriodSql();
// The first and last day of period :p.
QString PeriodDatesSql();
// The option list: name and value.
QString OptionsSql();
// The company's name, address, line, print heading, phones, fax and e-mail (the first company).
QString CompanyHeadingSql();
// Closes period :p by user :u on day :d.
QString ClosePeriodSql();

} // namespace loginrules
