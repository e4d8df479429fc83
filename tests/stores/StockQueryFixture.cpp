/*
 * Fills a database with the small stock the stock queries are tried on. It lets the material count
 * fixture lay down its rows first, then adds product groups, dated movements, stock limits and a
 * cash book over the same connection. The updates change rows that must already exist, so they
 * come after that first seed. Dates, limits and memos sit on the edges the queries have to tell
 * apart.
 */
#include "tests/stores/StockQueryFixture.h"
#include "platform/data/Connection.h"
#include "tests/stores/MaterialCountFixture.h"

namespace stockfixture {

void seed(db::Connection &con)
{
    countfixture::seed(con);
    con.execute(QStringLiteral("insert into productsort (ProductSortID, ProductSortName) values ('01', '油墨'), ('02', '纸张')"));
    con.execute(QStringLiteral("update Product set fstrParentProduct = '01', fstrparentproductname = '油墨' where fstrProductID = 'M1'"));
    con.execute(QStringLiteral("update Product set fstrParentProduct = '02', fstrparentproductname = '纸张' where fstrProductID <> 'M1'"));
    // LLD covers both directions: L0 and L1 are negative issues, L2 is a return of +5 whose
    // DrawMatMaster row below has fbitRedOrBlue 1. For a March report L0 belongs to the opening
    // and R2 falls outside.
    con.execute(QStringLiteral(
        "insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, "
        "fstrOhID, fstrOhName, fdblSl, fdblJs, fdblPrice, fdblMoney) values "
        "('LLD', 'L0', 1, '2026-02-10 09:00:00', 'M1', '', '', '01', '原料仓', -20, -20, 40, -800), "
        "('RKD', 'R1', 1, '2026-03-02 09:00:00', 'M1', '', '', '01', '原料仓', 100, 100, 40, 4000), "
        "('LLD', 'L1', 1, '2026-03-05 09:00:00', 'M1', '', '', '01', '原料仓', -30, -30, 40, -1200), "
        "('LLD', 'L2', 1, '2026-03-06 09:00:00', 'M1', '', '', '01', '原料仓', 5, 5, 40, 200), "
        "('RIW', 'W1', 1, '2026-03-08 09:00:00', 'M1', '', '', '01', '原料仓', -10, -10, 40, -400), "
        "('PDD', 'P1', 1, '2026-03-09 09:00:00', 'M1', '', '', '01', '原料仓', -2, -2, 40, -80), "
        "('RKD', 'R2', 1, '2026-04-02 09:00:00', 'M1', '', '', '01', '原料仓', 50, 50, 40, 2000), "
        "('RKD', 'R3', 1, '2026-03-20 09:00:00', 'M2', '1000*1000', '', '01', '原料仓', 0.2, 1, 5, 1)"));
    con.execute(QStringLiteral("insert into DrawMatMaster (LLD, fbitRedOrBlue, fbitIsCheck) values ('L0', 0, 1), ('L1', 0, 1), ('L2', 1, 1)"));
    con.execute(QStringLiteral("update StockInit set fdblmin = 600 where FSTRPRODUCTID = 'M1' and fstrOhID = '01'"));
    // Equal to the 100 kg counted in 02, so this row sits exactly on its minimum.
    con.execute(QStringLiteral("update StockInit set fdblmin = 100 where FSTRPRODUCTID = 'M1' and fstrOhID = '02'"));
    con.execute(QStringLiteral("update StockInit set fdblmax = 12 where FSTRPRODUCTID = 'M2'"));
    con.execute(QStringLiteral("update StockInit set fdblmin = 0, fdblmax = 0 where FSTRPRODUCTID = 'M3'"));
    // The % and _ in these memos are LIKE wildcards in SQL, so a search has to take them
    // literally.
    con.execute(QStringLiteral(
        "insert into WasteBook (BillNo, FdatMakeDate, fstrMemo, CwName, CwBankName, CwNo, CwInMoney, CwOutMoney, fstrMakePerson) values "
        "('SKD1', '2026-03-01 10:00:00', '承兑汇票100%', '应收票据', '应收票据', 'P1', 5000, 0, '测试员'), "
        "('FKD1', '2026-03-02 10:00:00', '承兑_A', '应收票据', '应收票据', 'P2', 800, 0, '测试员'), "
        "('C0001', '2026-03-03 10:00:00', '承兑汇票100%', '应收票据', '应收票据', 'P1', 0, 5000, '测试员'), "
        "('SKD2', '2026-03-04 10:00:00', '现金', '现金', '现金', '', 300, 0, '测试员'), "
        "('SKD3', '2026-03-05 10:00:00', '承兑汇票B', '应收票据', '应收票据', 'P3', 900, 0, '测试员')"));
}

} // namespace stockfixture
