/*
 * Holds the SQL that reads, clears and writes a user's saved filter rows; operator, value from and
 * value to are fstr1, fstr2 and fstr3 in both directions.
 */
#include "core/Syst_Filter_Rules.h"

namespace filterrules {

QString SavedRowsSql()
{
    return QStringLiteral("select fstrfieldName, fstr1, fstr2, fstr3 from Sys_FormatBillBackup "
           "where fstrUid = :uid order by fintID");
}

QString DeleteSavedRowsSql()
{
    return QStringLiteral("delete from Sys_FormatBillBackup where fstrUid = :uid");
}

QString InsertSavedRowSql()
{
    return QStringLiteral("insert into Sys_FormatBillBackup (fstrUid, fstrfieldName, fstr1, fstr2, fstr3) "
           "values (:uid, :f, :op, :v1, :v2)");
}

} // namespace filterrules
