/*
 * Supplies the SQL texts that read and write a process's lines in Gxprice and look up its id in
 * gxb. Values enter through named parameters that the caller must bind.
 */
#include "simple/Market_ProcedureContent_Rules.h"

namespace procedurecontent {

QString LongContentsSql()
{
    // A null memo is dropped too, since its length comparison is not true.
    return QStringLiteral("select fintorder, fstrmemo from Gxprice where fstrGxName = :n "
           "and length(fstrmemo) > 2 order by fintorder");
}

QString ProcessIdSql()
{
    // Sorting by length first puts an id 9 before 10, which plain text order would reverse.
    return QStringLiteral("select fstrgxid from gxb where fstrgxname = :n "
           "order by length(fstrgxid), fstrgxid");
}

QString ContentsSql()
{
    return QStringLiteral("select fintorder, fstrmemo from Gxprice where fstrGxName = :n order by fintorder");
}

QString ContentSql()
{
    return QStringLiteral("select fstrmemo from Gxprice where fintorder = :id");
}

QString UpdateContentSql()
{
    return QStringLiteral("update Gxprice set fstrmemo = :m where fintorder = :id");
}

QString InsertContentSql()
{
    return QStringLiteral("insert into Gxprice (fstrGxName, fstrmemo) values (:n, :m)");
}

} // namespace procedurecontent
