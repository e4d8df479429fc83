/*
 * Holds the selects on SelGx for the working rows and on gxprice for the priced variants.
 */
#include "masterdata/Choice_Technics_Rules.h"

namespace technicspick {

QString EmptyPickSql()
{
    return QStringLiteral("select * from SelGx where 1 = 0");
}

QString InitPickSql()
{
    return QStringLiteral("select * from SP_SCGL_Opr_InitSelGx(:uid, :s)");
}

QString PickRowsSql()
{
    // The case puts rows without Fdbl4 last on every database, as servers differ in sorting nulls:
    // 2, null, 1 gives 1, 2, null.
    return QStringLiteral("select * from SelGx where Fdbl1 = :uid and fstrSession = :s"
                          " order by case when Fdbl4 is null then 1 else 0 end, Fdbl4, fintID");
}

QString PriceItemsOfProcessSql()
{
    // The caller must replace %1 with a flag column; name and note are read by position.
    return QStringLiteral("select fstrGxName2, fstr1 from gxprice where %1 <> 0 and fstrGxName = :p order by fintorder");
}

QString QuotedPriceItemsSql()
{
    // A null fstr2 counts as empty.
    return QStringLiteral("select fstrGxName2, fstr1 from gxprice where fbitBj <> 0 and %1 <> 0 and coalesce(fstr2, '') = ''"
           " and fstrGxName = :p order by fintorder");
}

QString AllPriceItemsSql()
{
    return QStringLiteral("select * from gxprice order by fstrGxName, fintorder");
}

QString PriceItemsNamedSql()
{
    return QStringLiteral("select * from gxprice where fstrGxName = :p order by fintorder");
}

} // namespace technicspick
