/*
 * Fills the material, stock, price and currency tables with fixed rows through one list of SQL
 * statements that seed() runs from top to bottom. The figures hang together: the movements
 * continue the opening stock, so quantities, counts and money can be followed by hand to the end
 * of March 2026. Changing one number therefore moves the totals that include it. Nothing is
 * deleted or looked up first, so seed() expects a migrated database without these rows.
 */
#include "StockFixture.h"

namespace stockfixture {
void seed(db::Connection &con)
{
    // M001 over all sizes and warehouses: 10 + 2 + 4 = 16 reams to open with, plus 4, minus 5,
    // leaves 15; the money is 4700 + 1300 - 1500 = 4500. The issue's price fits the average, (4700
    // + 1300) / 20 = 300. Size 787*1092 in warehouse 01 alone ends at 10 + 4 - 5 = 9 reams, 5000 +
    // 2000 - 2500 = 4500 sheets and 3000 + 1300 - 1500 = 2800 in money.
    const char *rows[] = {
        "insert into productsort (ProductSortID, ProductSortName, SortDefault) values ('01', '纸张', 'ZZ')",
        "insert into productsort (ProductSortID, ProductSortName, SortDefault) values ('0101', '铜版纸', 'TB')",
        "insert into productsort (ProductSortID, ProductSortName, SortDefault) values ('02', '辅料', 'FL')",
        "insert into Warehouse (WhCode, WhName) values ('01', '原料仓')",
        "insert into Warehouse (WhCode, WhName) values ('02', '辅料仓')",
        // M001: paper bought by the ream, packed five reams a case, from S001.
        "insert into Product (fstrProductID, fstrProductName, fstrParentProduct, fstrparentproductname, fstrProductUnit,"
        " fstrProductUnit2, fdblmcgsl, fstrCgBzUnit, fdblCgBz, fstrProductInPrice, fdblXs, FstrCgSupplyId)"
        " values ('M001', '157g铜版纸', '0101', '铜版纸', '令', '令', 1, '件', 5, 300, 157, 'S001')",
        // M002: adhesive material by the square metre, no pack unit.
        "insert into Product (fstrProductID, fstrProductName, fstrParentProduct, fstrparentproductname, fstrProductUnit,"
        " fstrProductUnit2, fdblmcgsl, fstrProductInPrice, FstrCgSupplyId)"
        " values ('M002', '不干胶', '02', '辅料', 'M2', 'M2', 1, 2.5, 'S002')",
        // M003: no price, no stock.
        "insert into Product (fstrProductID, fstrProductName, fstrParentProduct, fstrProductUnit)"
        " values ('M003', '黑油墨', '02', 'kg')",
        // M004: received and issued to nothing left.
        "insert into Product (fstrProductID, fstrProductName, fstrParentProduct, fstrProductUnit, fstrProductInPrice)"
        " values ('M004', '胶水', '02', 'kg', 8)",
        // Opening stock: 16 reams worth 4700.
        "insert into StockInit (FSTRPRODUCTID, fstrproductstyle, fstr1, fstrOhID, fstrohname, fdatPdDate, fdblQcsl, Fdbljs, fdblQcje, fstrBatch, fstrproductunit)"
        " values ('M001', '787*1092', '', '01', '原料仓', '2026-03-01 00:00:00', 10, 5000, 3000, '张', '令')",
        "insert into StockInit (FSTRPRODUCTID, fstrproductstyle, fstr1, fstrOhID, fstrohname, fdatPdDate, fdblQcsl, Fdbljs, fdblQcje, fstrBatch, fstrproductunit)"
        " values ('M001', '787*1092', 'A', '02', '辅料仓', '2026-03-10 00:00:00', 2, 1000, 700, '张', '令')",
        // No count date and no count: counts from the beginning, the count is the quantity.
        "insert into StockInit (FSTRPRODUCTID, fstrproductstyle, fstrOhID, fstrohname, fdblQcsl, fdblQcje, fstrproductunit)"
        " values ('M001', '889*1194', '01', '原料仓', 4, 1000, '令')",
        "insert into StockInit (FSTRPRODUCTID, fstrproductstyle, fstrOhID, fstrohname, fdatPdDate, fdblQcsl, Fdbljs, fdblQcje, fstrBatch, fstrproductunit)"
        " values ('M002', '50*300', '01', '原料仓', '2026-03-05 00:00:00', 100, 100, 250, '张', 'M2')",
        // A receipt of 4 reams at 325 and an issue of 5 at the average 300.
        "insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, fstrOhID, fstrOhName, fdblSl, fdblJs, fdblPrice, fdblMoney)"
        " values ('RKD', 'R001', 1, '2026-03-15 00:00:00', 'M001', '787*1092', '', '01', '原料仓', 4, 2000, 325, 1300)",
        "insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, fstrOhID, fstrOhName, fdblSl, fdblJs, fdblPrice, fdblMoney)"
        " values ('LLD', 'L001', 1, '2026-03-20 00:00:00', 'M001', '787*1092', '', '01', '原料仓', -5, -2500, 300, -1500)",
        "insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, fstrOhID, fstrOhName, fdblSl, fdblJs, fdblPrice, fdblMoney)"
        " values ('RKD', 'R002', 1, '2026-03-02 00:00:00', 'M004', '', '', '01', '原料仓', 2, 2, 10, 20)",
        "insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, fstrOhID, fstrOhName, fdblSl, fdblJs, fdblPrice, fdblMoney)"
        " values ('LLD', 'L002', 1, '2026-03-03 00:00:00', 'M004', '', '', '01', '原料仓', -2, -2, 10, -20)",
        "insert into Kcgl_CalcCPKc (fstrBillType, fstrBillNo, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, fstrCustomerID, fdblSl)"
        " values ('PKD', 'P001', '2026-03-01 00:00:00', 'P001', '', '', 'C001', 100)",
        "insert into ProductSupply (fstrproductid, fstrSupplyid, fdblProductPrice) values ('M001', 'S001', 310)",
        "insert into ProductSupply (fstrproductid, fstrSupplyid, fdblProductPrice) values ('M001', 'S002', 0)",
        "insert into Sale_CustomerPrice (fstrCustomerID, fstrProductID, fdblMinQty, fdblPrice) values ('C001', 'P001', 0, 1.0)",
        "insert into Sale_CustomerPrice (fstrCustomerID, fstrProductID, fdatStart, fdblMinQty, fdblPrice) values ('C001', 'P001', '2026-03-01 00:00:00', 0, 1.2)",
        "insert into Sale_CustomerPrice (fstrCustomerID, fstrProductID, fdatStart, fdblMinQty, fdblPrice) values ('C001', 'P001', '2026-03-01 00:00:00', 1000, 1.1)",
        "insert into Sale_CustomerPrice (fstrCustomerID, fstrProductID, fdatStart, fdblMinQty, fdblPrice) values ('C001', 'P001', '2026-06-01 00:00:00', 0, 1.5)",
        "insert into Bbtype (fstrBbCode, fstrBbName, fstrBbDh, fdblHl) values ('01', '人民币', 'RMB', 1)",
        "insert into Bbtype (fstrBbCode, fstrBbName, fstrBbDh, fdblHl) values ('02', '美元', 'USD', 7.1)",
    };
    // The statements go out one by one in the order of the list. Their text is decoded as UTF-8,
    // which the Chinese names need to arrive intact.
    for (const char *s : rows)
        con.execute(QString::fromUtf8(s));
}
} // namespace stockfixture
