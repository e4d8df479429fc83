/*
 * Builds the SQL texts for the printed-item windows and runs none of them; a caller binds the
 * named placeholders itself, so renaming one here means changing its callers too.
 */
#include "masterdata/Choice_Product_Pick_Rules.h"

namespace productpick {

// Leaving out :c lets a category keep its own name when it is saved again; one row is enough to
// show a clash.
QString OtherCategoryNamedSql()
{
    return QStringLiteral("select 1 from Psort where PsortName = :n and PsortId <> :c limit 1");
}

QString CategoriesSql()
{
    return QStringLiteral("select * from Psort order by PsortId");
}

// The table name goes in as plain text because SQL cannot bind a name as a parameter.
QString UnitsSql(const QString &table)
{
    return QStringLiteral("select distinct fstrCpUnit from %1 where fstrCpUnit is not null order by fstrCpUnit").arg(table);
}

QString ItemsOfCustomerSql()
{
    return QStringLiteral("select * from Base_CpName where fstrCustomerid = :c order by fstrCpName");
}

QString PictureSql()
{
    return QStringLiteral("select * from Base_CpNameDetail1 where fstrCpid = :code");
}

// Changes nothing when the item has no picture row yet; that case needs InsertPictureSql.
QString UpdatePictureSql()
{
    return QStringLiteral("update Base_CpNameDetail1 set fimg = :img where fstrCpid = :code");
}

QString InsertPictureSql()
{
    return QStringLiteral("insert into Base_CpNameDetail1 (fstrCpid, fimg) values (:code, :img)");
}

QString DeliveriesSql()
{
    return QStringLiteral("select CKD, fstrproductunit, fdatMakeDate, fstrMakePerson, fstrProductID, fstrProductName,"
           " fdblProductPrice, fdblProductQuantity, fdblProductMoney, Fdbljs, fstrProductBatch"
           " from Sale_Ckd_View where fstrCustomerid = :c and fstrproductid = :p");
}

QString AllItemsSql()
{
    return QStringLiteral("select * from Base_CpName1 order by fstrCpName");
}

QString ItemsWithDetailSql()
{
    return QStringLiteral("select distinct fstrCpid from Base_CpNameDetail");
}

} // namespace productpick
