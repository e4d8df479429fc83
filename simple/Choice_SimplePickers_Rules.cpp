/*
 * Holds the SQL text behind the pickers and only builds strings; running a statement and binding
 * its parameters is left to the caller. The lists carry their own order, while the stock query is
 * grouped into one total for each material and size.
 */
#include "simple/Choice_SimplePickers_Rules.h"

namespace simplepickers {

QString UnorderedOutsourcedRowsSql()
{
    return QStringLiteral("select g.fintOrder as fintOrder1, g.fstr3 as fstrBjName, g.fstrGx as fstrgxname, g.fstrStyle as fstrgxmemo, "
           "p.GZD as fstr1, p.fstrProductName as fstr2, p.fstrProductStyle as fstr9, p.fdblProductQuantity as fstr5 "
           "from WorkBillGx g inner join WorkbillProduct p on p.GZD = g.GZD and p.fintOrder = coalesce("
           "(select min(q.fintOrder) from WorkbillProduct q where q.GZD = g.GZD and q.fstrBj = g.fstr3), "
           "(select min(q.fintOrder) from WorkbillProduct q where q.GZD = g.GZD)) "
           "where coalesce(g.fbitFw, 0) <> 0 and coalesce(g.fbitPg, 0) = 0 "
           "order by g.fstrGx asc, p.GZD, g.fintOrder");
}

QString TicketLinesSql()
{
    return QStringLiteral("select * from WorkbillProduct");
}

QString MaterialStockSql()
{
    return QStringLiteral("select fstrProductID, fstrproductstyle, sum(qmjs) from Stor_Mat_View "
           "group by fstrProductID, fstrproductstyle");
}

QString MaterialsOfSupplierSql()
{
    return QStringLiteral("select * from Product where FstrCgSupplyId = :sid order by fstrProductInPrice, fstrProductID");
}

QString MaterialsSql()
{
    return QStringLiteral("select * from Product order by fstrProductInPrice, fstrProductID");
}

QString MaterialSortsSql()
{
    return QStringLiteral("select Productsortid, ProductSortName from Productsort order by Productsortid");
}

} // namespace simplepickers
