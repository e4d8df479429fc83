#include "masterdata/Choice_SelProduct_Rules.h"

namespace selproduct {

QString MaterialsSql()
{
    return QStringLiteral("select fstrProductID, fstrProductName, fstrProductName2, fstrParentProduct, fstrparentproductname,"
           " fstrProductUnit, fstrProductUnit2, fstr8, fstrWarehouseName, fdblXs, fstrProductInPrice, FstrCgSupplyName,"
           " FstrCgSupplyId, fdblmcgsl, fstrCgBzUnit, fdblCgBz, fdbl7 from Product");
}

QString WarehousesOfMaterialSql()
{
    return QStringLiteral("select fstrOhID, fstrohname from StockInit where FSTRPRODUCTID = :pid"
           " order by fdatPdDate desc, fintID desc limit 1");
}

QString SizeRowSql()
{
    return QStringLiteral("select fintID from StockInit where FSTRPRODUCTID = :pid and fstrproductstyle = :size");
}

QString InsertSizeRowSql()
{
    return QStringLiteral("insert into StockInit (fstrproductstyle, fstrohname, fstrOhID, FSTRPRODUCTID,"
           " fstrproductunit, fdatPdDate, fstrBatch)"
           " values (:size, :ckname, :ckid, :pid, :unit, :day, :batch)");
}

QString CategoriesSql()
{
    return QStringLiteral("select ProductSortID, ProductSortName from productsort order by ProductSortID");
}

QString MaterialsInStockSql(const QString &stockSql)
{
    return QStringLiteral("select distinct fstrproductid from (") + stockSql + QStringLiteral(") l where qmsl > 0 or qmjs > 0");
}

// The columns documents take from the chosen material (identity, units with their factors, prices,
// main supplier, grammage). Reading these rather than every column keeps a list of tens of
// thousands of materials quick to open; a caller wanting more reads the material by its code.
QString PickerListSql(bool ofSupplier)
{
    return MaterialsSql()
         + (ofSupplier ? QStringLiteral(" where FstrCgSupplyId = :sid order by fstrProductInPrice, fstrProductID")
                       : QStringLiteral(" order by fstrProductInPrice, fstrProductID"));
}

} // namespace selproduct
