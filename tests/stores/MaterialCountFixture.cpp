/*
 * Inserts master rows first, then the opening stock that refers to them by ID. The count tests
 * call it once per environment, before a window reads the tables.
 */
#include "tests/stores/MaterialCountFixture.h"
#include "platform/data/Connection.h"

namespace countfixture {

void seed(db::Connection &con)
{
    con.execute(QStringLiteral("insert into Warehouse (WhCode, WhName) values ('01', '原料仓'), ('02', '成品仓')"));
    con.execute(QStringLiteral("insert into clerkinfo (fstrClerkID, fstrClerkName) values ('S1', '张三')"));
    con.execute(QStringLiteral(
        "insert into Product (fstrProductID, fstrProductName, fstrProductUnit, fstrProductUnit2, fdblXs, fstrProductInPrice, "
        "fdblmcgsl, fstrCgBzUnit, fdblCgBz) values "
        "('M1', '黑墨', 'kg', 'kg', 0, 40, 1, '桶', 20), ('M2', '白卡纸', 'kg', 'kg', 200, 5, 1, '', 1), "
        "('M3', '胶水', 'kg', 'kg', 0, 12, 1, '', 1)"));
    // fstrBatch holds the unit that Fdbljs is counted in, while fdblQcsl is in fstrproductunit.
    // For M2 one sheet is 1 m² at 200 g, so 12 sheets weigh 2.4 kg, worth 12 at 5.
    con.execute(QStringLiteral(
        "insert into StockInit (FSTRPRODUCTID, FSTRPRODUCTNAME, fstrproductstyle, fstr1, fstrBatch, fstrOhID, fstrohname, "
        "fdatPdDate, fstrproductunit, Fdbljs, fdblQcsl, fdblQcje) values "
        "('M1', '黑墨', '', '', 'kg', '01', '原料仓', '2020-01-01 00:00:00', 'kg', 500, 500, 20000), "
        "('M2', '白卡纸', '1000*1000', '', '张', '01', '原料仓', '2020-01-01 00:00:00', 'kg', 12, 2.4, 12), "
        "('M3', '胶水', '', '', 'kg', '01', '原料仓', '2020-01-01 00:00:00', 'kg', 0, 0, 0), "
        "('M1', '黑墨', '', '', 'kg', '02', '成品仓', '2020-01-01 00:00:00', 'kg', 100, 100, 4000)"));
}

} // namespace countfixture
