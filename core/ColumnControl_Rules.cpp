/*
 * Builds the SQL texts behind a user's grid column settings; nothing is executed here.
 * Sys_FormatBill holds the rows being edited, found by ColumnsIndex, and Base_BillFormatControl
 * the kept choices, found by user and type.
 */
#include "core/ColumnControl_Rules.h"

namespace columncontrol {

QString UserChoicesSql()
{
    return QStringLiteral("select fstrcolName, fbitreadonly, fbitvisible, fstrwidth "
                          "from Base_BillFormatControl where UserID = :uid and fstrType = :type "
                          "order by fintID");
}

QString FormatRowsSql()
{
    return QStringLiteral("select * from Sys_FormatBill where ColumnsIndex = :uid order by fintID");
}

QString ClearFormatRowsSql()
{
    return QStringLiteral("delete from Sys_FormatBill where ColumnsIndex = :uid");
}

QString ClearUserChoicesSql()
{
    return QStringLiteral("delete from Base_BillFormatControl where UserID = :uid and fstrType = :type");
}

// A 0 in fbitreadonly stands for read-only despite the name: a working row with fstr1 '2' is
// stored as 0 whatever its fbitIsReadOnly says.
QString StoreUserChoicesSql()
{
    return QStringLiteral("insert into Base_BillFormatControl (UserID, fstrType, fstrcolName, fbitreadonly, fbitvisible) "
                          "select cast(:uid as text), cast(:type as text), fstrfieldName, "
                          "case when ColumnsName = '*' or fstr1 in ('2', '3') then 0 else fbitIsReadOnly end, "
                          "case when ColumnsName = '*' then :yes else fbitIsVisible end "
                          "from Sys_FormatBill where ColumnsIndex = :idx order by fintID");
}

} // namespace columncontrol
