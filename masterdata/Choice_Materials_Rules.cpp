/*
 * Supplies the material picker's SQL as fixed text; nothing is run here, and callers bind the
 * named parameters such as :gzd, :t and :p themselves.
 */
#include "masterdata/Choice_Materials_Rules.h"

namespace materialspick {

QString TicketMaterialsSql()
{
    return QStringLiteral("select * from SP_Scgl_GetGzdLlMat(:gzd)");
}

QString SimpleTicketMaterialsSql()
{
    // fstrJt takes the first matching WorkBillPGx row by fintOrder, or '' when there is none.
    // fbitll is 1 for a non-zero fbitFw or a Fstr1 of '客户来料'.
    return QStringLiteral("select d.GZD as gzd, trim(d.fstrProductID) as fstrProductID, d.fstrProductName, "
           "coalesce(d.fstrProductStyle, '') as fstrProductStyle, d.fstrproductUnit, "
           "coalesce(d.fdblProductQuantity, 0) as fdblQty, coalesce((select p.Fstrjt from WorkBillPGx p "
           "where p.GZD = d.GZD and p.fstrBj = d.Fstr2 order by p.fintOrder limit 1), '') as fstrJt, "
           "case when coalesce(d.fbitFw, 0) <> 0 or coalesce(d.Fstr1, '') = '客户来料' then 1 else 0 end as fbitll, "
           "'' as fstrdefine, coalesce(d.Fstr2, '') as fstrbj from WorkBillDetail d where d.GZD = :gzd "
           "and trim(coalesce(d.fstrProductID, '')) <> '' order by d.fintOrder, d.fintID");
}

QString MaterialsSql()
{
    return QStringLiteral("select * from Product");
}

QString OpenTicketsSql()
{
    return QStringLiteral("select * from WorkBillMaster where coalesce(fbitIsCheck, 0) = 0 "
           "order by GZD desc");
}

QString NeedsSql()
{
    // Only a prefix: the caller must append the inner select and close the bracket with the alias
    // n, which n.* relies on.
    return QStringLiteral("select n.*, cast(0 as numeric(18,6)) as fdblKcQty, '' as fstrLl from (");
}

QString RequisitionOfTicketSql()
{
    return QStringLiteral("select LLD from Kcgl_LLD_View where fdstr1 = :t and "
           "fstrProductID = :p limit 1");
}

QString MaterialFactorSql()
{
    return QStringLiteral("select fdblXs from Product where fstrProductID = :pid");
}

} // namespace materialspick
