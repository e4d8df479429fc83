/*
 * Supplies the SQL texts of the login as plain strings; nothing is run here, and callers fill in
 * the table name and bind the named values.
 */
#include "login/Syst_Login_Rules.h"

namespace loginrules {

// Role rows, which UserAdmin::addRole inserts without a login name, are kept out by the null test.
QString LoginNamesSql()
{
    return QStringLiteral("select LoginName from %1 where LoginName is not null order by IdUser");
}

QString PeriodOfDateSql()
{
    return QStringLiteral("select fstrPeriodID from AccountPeriod where :d between fdatStart and fdatEnd "
                          "order by fstrPeriodID");
}

// Open means fstrIsUsed = 0, the flag that ClosePeriodSql sets to 1; the query gives no row once
// all periods are closed.
QString FirstOpenPeriodSql()
{
    return QStringLiteral("select fstrPeriodID from AccountPeriod where fstrIsUsed = 0 "
                          "order by fstrPeriodID limit 1");
}

QString PeriodDatesSql()
{
    return QStringLiteral("select fdatStart, fdatEnd from AccountPeriod where fstrPeriodID = :p");
}

QString OptionsSql()
{
    return QStringLiteral("select ProjName, CodeRuls from CodeRuls");
}

QString CompanyHeadingSql()
{
    return QStringLiteral("select fstrGCompanyName, fstrGCompanyAddress, fstr1, fstrGPrintHand, fstrGTel1, fstrGTel2, fstrGFax, "
                          "fstrGEmail from Base_CompanyInfo order by fstrBCD limit 1");
}

QString ClosePeriodSql()
{
    return QStringLiteral("update AccountPeriod set fstrIsUsed = 1, fstrCheckName = :u, fdatJz = :d "
                          "where fstrPeriodID = :p");
}

} // namespace loginrules
