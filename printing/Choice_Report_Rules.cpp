/*
 * Holds the chooser's SQL as fixed texts; the functions take no arguments and run nothing. Values
 * are bound by name, but a table or column name cannot be a bound parameter, so those places have
 * to be filled with arg() before the text is prepared.
 */
#include "printing/Choice_Report_Rules.h"

namespace reportchoice {

// A null fbit1 counts as not default. With ID 3 null, ID 5 set and ID 7 zero, the rows come as 5,
// 3, 7.
QString LayoutsOfFormSql()
{
    return QStringLiteral("select ID, fsrtFormName, fstr1, fstrMKname, fstrRepotrName, fstrFileName, fbit1 from REPORT "
           "where fsrtFormName = :form order by case when coalesce(fbit1, 0) <> 0 then 0 else 1 end, ID");
}

QString BillRowsSql()
{
    return QStringLiteral("select * from %1 where %2 = :bill");
}

// %3 is the ordering column; without it the database may return the lines in any order.
QString BillLinesSql()
{
    return QStringLiteral("select * from %1 where %2 = :bill order by %3");
}

QString MarkPrintedSql()
{
    return QStringLiteral("update %1 set fbitPrint = :v where %2 = :bill");
}

QString LayoutTextSql()
{
    return QStringLiteral("select fstrTemplate from REPORT where ID = :id");
}

QString StoreLayoutTextSql()
{
    return QStringLiteral("update REPORT set fstrTemplate = :t where ID = :id");
}

QString LayoutSql()
{
    return QStringLiteral("select fsrtFormName, fstrFileName, fstrTemplate, fstr1 from REPORT where ID = :id");
}

QString LayoutNameSql()
{
    return QStringLiteral("select fstrRepotrName from REPORT where ID = :id");
}

QString RenameLayoutSql()
{
    return QStringLiteral("update REPORT set fstrRepotrName = :n where ID = :id");
}

QString LayoutExistsSql()
{
    return QStringLiteral("select 1 from REPORT where fsrtFormName = :f and fstrFileName = :s");
}

// fbit1 is a literal 0, so a new layout never starts as a default.
QString InsertLayoutSql()
{
    return QStringLiteral("insert into REPORT (fsrtFormName, fstr1, fstrMKname, fstrRepotrName, fstrFileName, "
           "fbit1, fstrTemplate) values (:f, :c, :m, :n, :s, 0, :t)");
}

QString DeleteLayoutSql()
{
    return QStringLiteral("delete from REPORT where ID = :id");
}

QString MarkLayoutSql()
{
    return QStringLiteral("update REPORT set fbit1 = :v where ID = :id");
}

} // namespace reportchoice
