/*
 * Builds a correlated condition on WorkbillProduct, with the caller's row name placed unquoted
 * before each of its columns.
 */
#include "core/TicketProductLines.h"

QString FirstLineOfProduct(const QString &row)
{
    // The single arg call fills every %1; the coalesce calls let a null code match an empty one.
    return QStringLiteral(
               " and not exists (select 1 from WorkbillProduct o where o.GZD = %1.GZD and o.fintOrder < %1.fintOrder "
               "and trim(coalesce(o.fstrProductID, '')) = trim(coalesce(%1.fstrProductID, '')) "
               "and coalesce(trim(o.fstrProductStyle), '') = coalesce(trim(%1.fstrProductStyle), '') "
               "and (trim(coalesce(o.fstrProductID, '')) <> '' "
               "or coalesce(trim(o.fstrProductName), '') = coalesce(trim(%1.fstrProductName), '')))")
        .arg(row);
}
