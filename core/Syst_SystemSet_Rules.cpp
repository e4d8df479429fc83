/*
 * Holds the SQL of the option rows and account periods as fixed texts with named parameters;
 * nothing here runs a statement.
 */
#include "core/Syst_SystemSet_Rules.h"

namespace systemset {

QString UpdateOptionSql()
{
    return QStringLiteral("update CodeRuls set CodeRuls = :v where ProjName = :k");
}

QString InsertOptionSql()
{
    return QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values (:k, :v)");
}

QString OptionsSql()
{
    return QStringLiteral("select ProjName, CodeRuls from CodeRuls");
}

QString PeriodsOfYearSql()
{
    // The year is the first four characters of fstrPeriodID, so :y is a text such as 2024.
    return QStringLiteral("select * from AccountPeriod where substr(fstrPeriodID, 1, 4) = :y order by fstrPeriodID");
}

QString AllPeriodsSql()
{
    return QStringLiteral("select fstrPeriodID, fdatStart, fdatEnd, fstrIsUsed from AccountPeriod");
}

} // namespace systemset
