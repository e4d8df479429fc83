/*
 * Tests checkLedgerInvariants, which reads the books and returns its findings as texts, from two
 * sides: it must report a figure planted wrong and stay silent on books that agree. Short SQL
 * scripts, played by the helper at the top, put a few bills into an empty schema; each finding is
 * then sorted by the rule name in square brackets at its front and held against what the row
 * expects. A scripted case needs books without findings before its script, because a finding
 * carries no mark of what caused it. The generated plant starts from demo books instead, so there
 * the findings from before are subtracted from those after.
 */
#include "platform/data/Connection.h"
#include "platform/data/Dialect.h"
#include "programs/PlantGenerator.h"
#include "tests/support/Found.h"
#include "tests/support/LedgerInvariants.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QTest>

using testsupport::ScratchDb;

namespace {

// Plays a script one statement at a time, in the order written, through executeOnAuditRoad, the
// same road past the guards that LedgerFiguresTest plants its figures on. The count the call
// returns is dropped: an update that matches no row passes silently here, and shows later as a row
// that expected a finding and got none.
void run(db::Connection &con, const QString &script)
{
    // The cut is made at each semicolon without regard to quotes, so no text value in a script may
    // hold one: 'a;b' would become two broken statements. SkipEmptyParts drops parts of no length
    // and the trimmed test drops those of blanks alone, so a semicolon after the last statement
    // sends no empty statement to the engine.
    for (const QString &s : script.split(u';', Qt::SkipEmptyParts))
        if (!s.trimmed().isEmpty())
            testsupport::executeOnAuditRoad(con, s.trimmed());
}

} // namespace

// The check of the books' invariants: each rule finds the figure written wrong on purpose and
// names its bill; an empty database and a generated plant give nothing.
class LedgerInvariantsTest : public QObject
{
    Q_OBJECT
    testsupport::SharedScratchDb m_db{ScratchDb::Schema::Migrated};

private slots:
    // Each row writes one wrong figure into an empty schema (plain SQL, the checker's own test)
    // and expects exactly one finding, of that rule, naming the bill; a row of no rule writes
    // figures that agree and expects none.
    void eachRuleFindsItsBreach_data()
    {
        // Holds a db::Dialect cast to int, and the rows below cast it the same way: Qt Test checks
        // the type of each value streamed into a row against its column, so the enum itself would
        // not fit. The test's body does not fetch this column by name, as it does the other four.
        QTest::addColumn<int>("dialect");
        // Left empty for a script whose books agree, which turns the expectation round from one
        // finding to none. Otherwise it is the bare name; the body adds the brackets when it
        // compares. A name misspelt here fails its row, since the finding then begins with another
        // name.
        QTest::addColumn<QString>("rule");
        // The whole script as one text, which run cuts up. Scripts hold Chinese values such as
        // '采购入库' in fstr4, so the text has to be decoded as the UTF-8 it is written in before it
        // goes to the database.
        QTest::addColumn<QString>("script");
        // A piece of the finding's text, as short as a material number or as long as a sentence
        // with its figures. The longer ones test the arithmetic too: 'advance SKDZ1: amount
        // 100.00, audited uses 30.00, remainder stored 100.00' is met only if the rule read the 30
        // on the second bill's line and set it against the 100 of the first.
        QTest::addColumn<QString>("names");
        // Rules that may speak up beside the expected one. It is a list and not one text so that
        // the body can ask for a whole name: 'receivable-months' in the list does not excuse a
        // finding of 'receivable-months-total'.
        QTest::addColumn<QStringList>("also");
        // Stands for true in the table below, so that an entry limited to one engine says so in
        // words; entries for both engines write false. It shares its name with the field it fills,
        // but in the table's initialisers the name means this constant.
        const bool pgOnly = true;
        // An aggregate, filled in braces in the order of its fields, so a field put in the middle
        // would shift the values of the entries. A new one belongs at the end with a default, as
        // also has; entries that do not need it can then stay as they are.
        struct Row
        {
            // The same name may stand in several entries when a rule can be broken in several
            // ways. opening-unit has one for 20,000 sheets typed as tonnes (0.787 m by 1.092 m at
            // 80 g is 68.75 g a sheet, so 1.375046 tonnes in all) and one for ink opened in a unit
            // its material does not have.
            const char *rule;
            // Order matters inside a script. In stock-balance the movement of 5 goes in first and
            // the balance is then updated to 6; the script inserts no balance, so the update needs
            // the row that the movement leaves behind. In audited-as-approved,
            // approval_bill_digest is taken while the order is still 1,000 at 150, which is
            // 150,000; the updates to 66,666.66 and 9,999,999 must come after it, or the digest
            // would be that of the changed order and there would be nothing to find.
            const char *script;
            // Written as the finding puts it, which can differ from what the script wrote:
            // reported-output inserts fstrBj as '封面-1' and expects 'GZDX1 封面 裱纸'. A rule on lines
            // gives bill and line, as in 'CKDX2/1'; a rule on follow-ups gives both bills, as in
            // 'SSDX1 names CKDX1', so the entry also proves that the right source was found.
            const char *names;
            // True where the entry is to run on PostgreSQL alone. Entries whose scripts call
            // approval_bill_digest or SP_CALC_GZD are marked so, and so are those that write to
            // Cwgl_TicketFigures, Cwgl_YskOpenItem or Cwgl_YfkPosting. A rule that has no
            // statement for SQLite needs the mark as well, since its row would wait there for a
            // finding that cannot come.
            bool pgOnly;
            // Several names are separated by blanks. A rule named here may find something but need
            // not. In open-purchase-receipt a receipt of 100 carries 150 in fdblwqJE1 while
            // fdblwqJE2 is left unset, and open-amount-twins is excused, so that the one wrong 150
            // does not count twice.
            const char *also = ""; // a rule that reads the same wrong figure through another report
        };
        // Apart from the one wrong figure a script must write books that hold together, or a
        // second finding fails its row. In total-sales-invoice the line is 90, and fdbl1 and
        // fdblWbMoney in the header are 90 too, which leaves fdblBillMoney at 100 as the sole
        // breach. The entries on an advance's remainder write a WasteBook amount equal to the
        // header's for the same reason. Keys come back in other entries (FKDY3, CFDY3 and MZ10
        // do), so no script may count on what an earlier one wrote.
        const Row rows[] = {
            {"stock-balance",
             "insert into IWarehouseMaster (RKD, fbitIsCheck, fstr4, fdblBillMoney) values ('RKDX1', 1, '采购入库', 50);"
             "insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fdbl4, fdbl5, fddbl5, fdblProductQuantity, fdblProductMoney) "
             "values ('RKDX1', 1, 'MX1', 5, 5, 5, 5, 50);"
             "insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, "
             "fstrOhID, fdblSl, fdblJs, fdblMoney) values ('RKD', 'RKDX1', 1, '2025-01-02', 'MX1', '', '', '', 5, 5, 50);"
             "update Kcgl_StockBalance set fdblSl = 6 where fstrProductID = 'MX1'",
             "MX1", false},
            {"product-stock-balance",
             "insert into ProductIWMaster (PKD, fbitIsCheck) values ('PKDX1', 1);"
             "insert into ProductIWDetail (PKD, fintOrder, fstrProductID, fdblProductQuantity, fddblProductQuantity, fdblProductPrice, "
             "fdblProductMoney) values ('PKDX1', 1, 'PX1', 3, 3, 10, 30);"
             "insert into Kcgl_CalcCPKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, "
             "fstrCustomerID, fdblSl, fdblMoney) values ('PKD', 'PKDX1', 1, '2025-01-02', 'PX1', '', '', 'CX1', 3, 30);"
             "update Kcgl_CPStockBalance set fdblSl = 4 where fstrProductID = 'PX1'",
             "PX1", false},
            {"negative-stock",
             "delete from CodeRuls where ProjName = 'YbszCbm4';"
             "insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm4', '-1');"
             "insert into DrawMatMaster (LLD, fbitIsCheck, fbitRedOrBlue) values ('LLDX1', 1, 0);"
             "insert into DrawMatDetail (LLD, fintOrder, fstrProductID, fdblProductQuantity, fdbl5, fdblProductPrice, fdblProductMoney) "
             "values ('LLDX1', 1, 'MX2', 5, 5, 10, 50);"
             "insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, "
             "fstrOhID, fdblSl, fdblJs, fdblMoney) values ('LLD', 'LLDX1', 1, '2025-01-02', 'MX2', '', '', '', -5, -5, -50)",
             "LLD LLDX1", false},
            // Paper opened at value 0 and issued at its cost: 5 tonnes left, worth less than nothing.
            {"stock-value",
             "insert into StockInit (FSTRPRODUCTID, fstrproductstyle, fstrOhID, fstrproductunit, Fdbljs, fdblQcsl, fdblQcje) "
             "values ('MX3', '', '01', '', 10, 10, 0);"
             "insert into DrawMatMaster (LLD, fbitIsCheck, fbitRedOrBlue) values ('LLDX3', 1, 0);"
             "insert into DrawMatDetail (LLD, fintOrder, fstrProductID, fdblProductQuantity, fdbl5, fdblProductPrice, fdblProductMoney) "
             "values ('LLDX3', 1, 'MX3', 5, 5, 10, 50);"
             "insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, "
             "fstrOhID, fdblSl, fdblJs, fdblMoney) values ('LLD', 'LLDX3', 1, '2025-01-02', 'MX3', '', '', '01', -5, -5, -50)",
             "material MX3", false},
            // 10 pieces received at 11.30 with 13 % tax come in worth 100.00; an issue of 5 at the
            // price with tax takes 56.50 out.
            {"issue-cost-basis",
             "insert into IWarehouseMaster (RKD, fbitIsCheck, fstr4, fdblBillMoney) values ('RKDX9', 1, '采购入库', 113);"
             "insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fdbl4, fdbl5, fddbl5, fdblProductQuantity, "
             "fdblProductPrice, fdblProductMoney, fdblslRMBMoney) values ('RKDX9', 1, 'MX9', 10, 10, 10, 10, 11.3, 113, 13);"
             "insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, "
             "fstrOhID, fdblSl, fdblJs, fdblPrice, fdblMoney) values ('RKD', 'RKDX9', 1, '2025-01-02', 'MX9', '', '', '', 10, 10, 11.3, 100);"
             "insert into DrawMatMaster (LLD, fbitIsCheck, fbitRedOrBlue) values ('LLDX9', 1, 0);"
             "insert into DrawMatDetail (LLD, fintOrder, fstrProductID, fdblProductQuantity, fdbl5, fdblProductPrice, fdblProductMoney) "
             "values ('LLDX9', 1, 'MX9', 5, 5, 11.3, 56.5);"
             "insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, "
             "fstrOhID, fdblSl, fdblJs, fdblPrice, fdblMoney) values ('LLD', 'LLDX9', 1, '2025-01-03', 'MX9', '', '', '', -5, -5, 11.3, -56.5)",
             "LLD LLDX9/1", false},
            // 20,000 sheets of 80 g paper typed as 20,000 tonnes (they weigh 1.375046).
            {"opening-unit",
             "insert into Product (fstrProductID, fstrProductName, fstrProductUnit, fstrProductUnit2, fdblXs) "
             "values ('MX4', '80克双胶纸', '吨', '吨', 80);"
             "insert into StockInit (FSTRPRODUCTID, fstrproductstyle, fstrOhID, fstrohname, fstrBatch, fstrproductunit, Fdbljs, "
             "fdblQcsl, fdblQcje) values ('MX4', '787*1092', '01', '原料仓', '张', '吨', 20000, 20000, 8525.29)",
             "material MX4 size '787*1092'", false},
            // Ink opened in a unit the material does not have.
            {"opening-unit",
             "insert into Product (fstrProductID, fstrProductName, fstrProductUnit, fstrProductUnit2, fdblXs) "
             "values ('MX5', '油墨', 'kg', 'kg', 0);"
             "insert into StockInit (FSTRPRODUCTID, fstrproductstyle, fstrOhID, fstrohname, fstrBatch, fstrproductunit, Fdbljs, "
             "fdblQcsl, fdblQcje) values ('MX5', '', '01', '原料仓', '罐', '罐', 4, 4, 180)",
             "material MX5", false},
            {"invoice-over-delivery-note",
             "insert into OWarehouseMaster (CKD, fbitIsCheck) values ('CKDX1', 0);"
             "insert into SaleBillMaster (SSD, fbitIsCheck) values ('SSDX1', 1);"
             "insert into SaleBillDetail (ssd, fintOrder, fstrSrcId, fstrSrcOrder, fdblProductQuantity) values ('SSDX1', 1, 'CKDX1', '1', 0)",
             "SSDX1 names CKDX1", false},
            {"purchase-invoice-over-receipt",
             "insert into IWarehouseMaster (RKD, fbitIsCheck) values ('RKDX2', 0);"
             "insert into Cggl_CgglFareMaster (CFD, fbitIsCheck) values ('CFDX1', 1);"
             "insert into Cggl_CgglFareDetail (CFD, fintOrder, fstrSrcId, fstrSrcOrder, fdblproductquantity) values ('CFDX1', 1, 'RKDX2', '1', 0)",
             "CFDX1 names RKDX2", false},
            {"invoiced-on-delivery-line",
             "insert into OWarehouseMaster (CKD, fbitIsCheck) values ('CKDX2', 1);"
             "insert into OWarehouseDetail (CKD, fintOrder, fstrobligate1) values ('CKDX2', 1, 5)",
             "CKDX2/1", pgOnly},
            {"received-on-outsourcing-line",
             "insert into Scgl_WaixieDetail (WXD, fintOrder, fdbl3) values ('WXDX1', 1, 2)", "WXDX1/1", pgOnly},
            {"arrived-on-purchase-order-line",
             "insert into StockOrderMaster (SOD, fbitIsCheck) values ('SODX1', 1);"
             "insert into IWarehouseMaster (RKD, fbitIsCheck, fstr4) values ('RKDX3', 1, '采购入库');"
             "insert into IWarehouseDetail (RKD, fintOrder, FstrSrcId, FstrSrcOrder, fdbl5, fddbl5) values ('RKDX3', 1, 'SODX1', '1', 4, 4);"
             "insert into StockOrderDetail (SOD, fintOrder, fdblArriveQuantity) values ('SODX1', 1, 0)",
             "SODX1/1", false},
            {"reported-output",
             "insert into WorkBillMaster (GZD) values ('GZDX1');"
             "insert into WorkbillGx (GZD, fintOrder, fstrBj, fstrGx, fdblSbQty) values ('GZDX1', 1, '封面-1', '裱纸', 10)",
             "GZDX1 封面 裱纸", false},
            {"total-delivery-note",
             "insert into OWarehouseMaster (CKD, fbitIsCheck, fdblBillMoney) values ('CKDX3', 0, 100);"
             "insert into OWarehouseDetail (CKD, fintOrder, fdblProductMoney) values ('CKDX3', 1, 90)",
             "CKDX3", false},
            {"open-sales-invoice",
             "insert into SaleBillMaster (SSD, fbitIsCheck, fdblBillMoney, fdbl1, fdblWbMoney, fdblSkMoney) values ('SSDX2', 1, 100, 100, 100, 150);"
             "insert into SaleBillDetail (ssd, fintOrder, fdblProductMoney, fdblWBMoney) values ('SSDX2', 1, 100, 100)",
             "SSDX2", false},
            {"job-ticket-cost", "insert into WorkBillMaster (GZD, fdbl1) values ('GZDX2', 7)", "GZDX2", pgOnly},
            {"receivable-reports",
             "insert into SaleBillMaster (SSD, fbitIsCheck, fstrCustomerID, fdblBillMoney, fdblSkMoney, fdatMakeDate, fdatjsDate) "
             "values ('SSDX3', 1, 'KX1', 100, 0, '2025-01-02', '2025-01-02');"
             "update SaleBillMaster set fdbl1 = 100, fdblWbMoney = 100 where SSD = 'SSDX3';"
             "insert into SaleBillDetail (ssd, fintOrder, fdblProductMoney, fdblWBMoney) values ('SSDX3', 1, 100, 100);"
             "update Cwgl_YskOpenItem set fdblwq = 50 where djh = 'SSDX3'",
             "customer KX1 on the 销售发票 basis", pgOnly, "dashboard-balances receivable-from-bills"},
            // ---- An audited follow-up over a source that is not audited.
            {"return-over-delivery-note",
             "insert into OWarehouseMaster (CKD, fbitIsCheck) values ('CKDY1', 0);"
             "insert into ReOWarehouseMaster (ROW, fbitIsCheck) values ('ROWY1', 1);"
             "insert into ReOWarehouseDetail (ROW, fintOrder, fstrSrcId, fstrSrcIdOrder, fdblProductQuantity) values ('ROWY1', 1, 'CKDY1', 1, 0)",
             "ROWY1 names CKDY1", false},
            {"return-over-delivery-note-header",
             "insert into OWarehouseMaster (CKD, fbitIsCheck) values ('CKDY2', 0);"
             "insert into ReOWarehouseMaster (ROW, fbitIsCheck, fstrSrcId) values ('ROWY2', 1, 'CKDY2')",
             "ROWY2 names CKDY2 in its header", false},
            {"purchase-return-over-receipt",
             "insert into IWarehouseMaster (RKD, fbitIsCheck) values ('RKDY1', 0);"
             "insert into REIWarehouseMaster (RIW, fbitIsCheck) values ('RIWY1', 1);"
             "insert into REIWarehouseDetail (RIW, fintOrder, fstrSrcId, fstrSrcIdOrder, fdblProductQuantity) values ('RIWY1', 1, 'RKDY1', 1, 0)",
             "RIWY1 names RKDY1", false},
            {"receipt-over-purchase-order",
             "insert into StockOrderMaster (SOD, fbitIsCheck) values ('SODY1', 0);"
             "insert into IWarehouseMaster (RKD, fbitIsCheck, fstr4) values ('RKDY2', 1, '采购入库');"
             "insert into IWarehouseDetail (RKD, fintOrder, FstrSrcId, FstrSrcOrder, fdbl5) values ('RKDY2', 1, 'SODY1', '1', 0)",
             "RKDY2 names SODY1", false},
            {"outsourcing-receipt-over-order",
             "insert into Scgl_WaixieMaster (WXD, fbitIsCheck) values ('WXDY1', 0);"
             "insert into IWarehouseMaster (RKD, fbitIsCheck, fstr4) values ('RKDY3', 1, '发外入库');"
             "insert into IWarehouseDetail (RKD, fintOrder, FstrSrcId, FstrSrcOrder, fdblProductQuantity) values ('RKDY3', 1, 'WXDY1', '1', 0)",
             "RKDY3 names WXDY1", false},
            {"delivery-note-over-sales-order",
             "insert into OperationMaster (YWD, fbitIsCheck) values ('YWDY1', 0);"
             "insert into OWarehouseMaster (CKD, fbitIsCheck) values ('CKDY3', 1);"
             "insert into OWarehouseDetail (CKD, fintOrder, fstrDdId, FstrDdOrder, fdblProductQuantity) values ('CKDY3', 1, 'YWDY1', '1', 0)",
             "CKDY3 names YWDY1", false},
            {"delivery-note-over-product-receipt",
             "insert into ProductIWMaster (PKD, fbitIsCheck) values ('PKDY1', 0);"
             "insert into OWarehouseMaster (CKD, fbitIsCheck) values ('CKDY4', 1);"
             "insert into OWarehouseDetail (CKD, fintOrder, fstrSrcType, fstrSrcKey, FstrSrcOrder, fdblProductQuantity) "
             "values ('CKDY4', 1, 'PKD', 'PKDY1', '1', 0)",
             "CKDY4 names PKDY1", false},
            {"ticket-over-sales-order",
             "insert into OperationMaster (YWD, fbitIsCheck) values ('YWDY2', 0);"
             "insert into WorkBillMaster (GZD, fbitIsCheck) values ('GZDY1', 1);"
             "insert into WorkbillProduct (GZD, fintOrder, fstrYWD, fstrYwdXh, fdblProductQuantity) values ('GZDY1', 1, 'YWDY2', '1', 0)",
             "GZDY1 names YWDY2", false},
            {"money-receipt-over-delivery-note",
             "insert into OWarehouseMaster (CKD, fbitIsCheck) values ('CKDY5', 0);"
             "insert into SaleSettleMaster (SKD, fbitIsCheck) values ('SKDY1', 1);"
             "insert into SaleSettleDetail (SKD, fintOrder, fstr4, fstrSrcId, fdblSkMoney) values ('SKDY1', 1, '送货单', 'CKDY5', 10)",
             "SKDY1 names CKDY5", false},
            {"money-receipt-over-invoice",
             "insert into SaleBillMaster (SSD, fbitIsCheck) values ('SSDY1', 0);"
             "insert into SaleSettleMaster (SKD, fbitIsCheck) values ('SKDY2', 1);"
             "insert into SaleSettleDetail (SKD, fintOrder, fstr4, fstrSrcId, fdblSkMoney) values ('SKDY2', 1, '销售发票', 'SSDY1', 10)",
             "SKDY2 names SSDY1", false},
            {"payment-over-purchase-invoice",
             "insert into Cggl_CgglFareMaster (CFD, fbitIsCheck) values ('CFDY1', 0);"
             "insert into StockSettleMaster (FKD, fbitIsCheck) values ('FKDY1', 1);"
             "insert into StockSettleDetail (FKD, fintOrder, fstr4, fstrSrcId, fdblFKMoney) values ('FKDY1', 1, '采购发票', 'CFDY1', 10)",
             "FKDY1 names CFDY1", false},
            // A money line with nothing on it writes nothing off: its audit passes it whatever it names.
            {"",
             "insert into Cggl_CgglFareMaster (CFD, fbitIsCheck) values ('CFDY3', 0);"
             "insert into StockSettleMaster (FKD, fbitIsCheck) values ('FKDY3', 1);"
             "insert into StockSettleDetail (FKD, fintOrder, fstr4, fstrSrcId, fdblFKMoney) values ('FKDY3', 1, '采购发票', 'CFDY3', 0)",
             "", false},
            {"payment-over-receipt",
             "insert into IWarehouseMaster (RKD, fbitIsCheck) values ('RKDY4', 0);"
             "insert into StockSettleMaster (FKD, fbitIsCheck) values ('FKDY2', 1);"
             "insert into StockSettleDetail (FKD, fintOrder, fstr4, fstrSrcId, fdblFKMoney) values ('FKDY2', 1, '采购入库', 'RKDY4', 10)",
             "FKDY2 names RKDY4", false},
            // ---- A written-back figure no audited follow-up gives.
            {"returned-on-delivery-line", "insert into OWarehouseDetail (CKD, fintOrder, Fdblwidth) values ('CKDY6', 1, 3)", "CKDY6/1",
             pgOnly},
            {"delivered-on-order-line", "insert into OperationDetail (YWD, fintOrder, fdblsendSl) values ('YWDY3', 1, 4)", "YWDY3/1", false},
            {"ticketed-on-order-line", "insert into OperationDetail (YWD, fintOrder, fdblxs2) values ('YWDY4', 1, 4)", "YWDY4/1", pgOnly},
            {"received-on-ticket",
             "insert into WorkbillProduct (GZD, fintOrder, fstrProductID, fstrProductStyle, Fdbl1) values ('GZDY2', 1, 'PY1', '', 5)", "GZDY2",
             false},
            {"delivered-on-ticket",
             "insert into WorkbillProduct (GZD, fintOrder, fstrProductID, fstrProductStyle, Fdbl3) values ('GZDY3', 1, 'PY1', '', 5)", "GZDY3",
             false, "delivered-within-received"},
            {"given-on-ticket",
             "insert into WorkbillProduct (GZD, fintOrder, fstrProductID, fstrProductStyle, Fdbl7) values ('GZDY4', 1, 'PY1', '', 5)", "GZDY4",
             false, "delivered-within-received"},
            {"delivered-on-product-receipt-line", "insert into ProductIWDetail (PKD, fintOrder, fdbl5) values ('PKDY2', 1, 6)", "PKDY2/1",
             false},
            {"invoiced-on-receipt-line", "insert into IWarehouseDetail (RKD, fintOrder, fdblKpQuantity) values ('RKDY5', 1, 5)", "RKDY5/1",
             pgOnly},
            {"invoiced-count-on-receipt-line", "insert into IWarehouseDetail (RKD, fintOrder, fdblWkpQuantity) values ('RKDY6', 1, 5)",
             "RKDY6/1", pgOnly},
            {"returned-on-receipt-line", "insert into IWarehouseDetail (RKD, fintOrder, fdblxs2) values ('RKDY7', 1, 2)", "RKDY7/1", false},
            // ---- A header total its lines do not add up to.
            {"total-sales-invoice",
             "insert into SaleBillMaster (SSD, fbitIsCheck, fdblBillMoney, fdbl1, fdblWbMoney) values ('SSDY2', 0, 100, 90, 90);"
             "insert into SaleBillDetail (SSD, fintOrder, fdblProductMoney, fdblWBMoney) values ('SSDY2', 1, 90, 90)",
             "SSDY2", false},
            {"total-sales-return",
             "insert into ReOWarehouseMaster (ROW, fbitIsCheck, fdblBillMoney) values ('ROWY3', 0, 100);"
             "insert into ReOWarehouseDetail (ROW, fintOrder, fdblProductMoney) values ('ROWY3', 1, 90)",
             "ROWY3", false},
            {"total-sales-order",
             "insert into OperationMaster (YWD, fdblBillMoney) values ('YWDY5', 100);"
             "insert into OperationDetail (YWD, fintOrder, fdblMoney) values ('YWDY5', 1, 90)",
             "YWDY5", false},
            {"total-quotation",
             "insert into BGJMaster (BGJ, fdblBillMoney) values ('BGJY1', 100);"
             "insert into BGJDetail (BGJ, fintOrder, fdblProductMonney) values ('BGJY1', 1, 90)",
             "BGJY1", false},
            {"total-job-ticket",
             "insert into WorkBillMaster (GZD, fdblBillMoney) values ('GZDY5', 100);"
             "insert into WorkbillProduct (GZD, fintOrder, FdblProductMoney) values ('GZDY5', 1, 90)",
             "GZDY5", false},
            {"total-purchase-order",
             "insert into StockOrderMaster (SOD, fdblBillMoney) values ('SODY2', 100);"
             "insert into StockOrderDetail (SOD, fintOrder, fdblProductMoney) values ('SODY2', 1, 90)",
             "SODY2", false},
            {"total-purchase-receipt",
             "insert into IWarehouseMaster (RKD, fbitIsCheck, fdblBillMoney) values ('RKDY8', 0, 100);"
             "insert into IWarehouseDetail (RKD, fintOrder, fdblProductMoney) values ('RKDY8', 1, 90)",
             "RKDY8", false},
            {"total-purchase-return",
             "insert into REIWarehouseMaster (RIW, fbitIsCheck, fdblBillMoney) values ('RIWY2', 0, 100);"
             "insert into REIWarehouseDetail (RIW, fintOrder, fdblProductMoney) values ('RIWY2', 1, 90)",
             "RIWY2", false},
            {"total-outsourcing-order",
             "insert into Scgl_WaixieMaster (WXD, fdblBillMoney) values ('WXDY2', 100);"
             "insert into Scgl_WaixieDetail (WXD, fintOrder, fdblProductMoney) values ('WXDY2', 1, 90)",
             "WXDY2", false},
            {"total-purchase-invoice",
             "insert into Cggl_CgglFareMaster (CFD, fbitIsCheck, fdblBillMoney) values ('CFDY2', 0, 100);"
             "insert into Cggl_CgglFareDetail (CFD, fintOrder, fdblProductMoney) values ('CFDY2', 1, 90)",
             "CFDY2", false},
            {"total-money-receipt",
             "insert into SaleSettleMaster (SKD, fbitIsCheck, fdblBillMoney) values ('SKDY3', 1, 100);"
             "insert into WasteBook (BillNo, CwInMoney, CwOutMoney) values ('SKDY3', 90, 0)",
             "SKDY3", false},
            {"total-payment",
             "insert into StockSettleMaster (FKD, fbitIsCheck, fdblBillMoney) values ('FKDY3', 1, 100);"
             "insert into WasteBook (BillNo, CwInMoney, CwOutMoney) values ('FKDY3', 0, 90)",
             "FKDY3", false},
            // ---- An open amount outside 0 .. the bill's amount.
            {"open-delivery-note",
             "insert into OWarehouseMaster (CKD, fbitIsCheck, fdblBillMoney, fdblwq2, fdblwq3) values ('CKDY7', 1, 100, 150, 100);"
             "insert into OWarehouseDetail (CKD, fintOrder, fdblProductMoney) values ('CKDY7', 1, 100)",
             "CKDY7", pgOnly},
            {"open-purchase-receipt",
             "insert into IWarehouseMaster (RKD, fbitIsCheck, fdblBillMoney, fdblwqJE1) values ('RKDY9', 1, 100, 150);"
             "insert into IWarehouseDetail (RKD, fintOrder, fdblProductMoney) values ('RKDY9', 1, 100)",
             "RKDY9", false, "open-amount-twins"},
            {"open-purchase-receipt-2",
             "insert into IWarehouseMaster (RKD, fbitIsCheck, fdblBillMoney, fdblwqJE2) values ('RKDY10', 1, 100, -5);"
             "insert into IWarehouseDetail (RKD, fintOrder, fdblProductMoney) values ('RKDY10', 1, 100)",
             "RKDY10", false, "open-amount-twins"},
            {"open-purchase-invoice",
             "insert into Cggl_CgglFareMaster (CFD, fbitIsCheck, fdblBillMoney, fdblwqje1) values ('CFDY3', 1, 100, 150);"
             "insert into Cggl_CgglFareDetail (CFD, fintOrder, fdblProductMoney) values ('CFDY3', 1, 100)",
             "CFDY3", false},
            {"open-advance-received",
             "insert into SaleSettleMaster (SKD, fbitIsCheck, fbitFk, fdblBillMoney, fdbl4) values ('SKDY4', 1, 1, 100, 150);"
             "insert into WasteBook (BillNo, CwInMoney, CwOutMoney) values ('SKDY4', 100, 0)",
             "SKDY4", false, "advance-received-remainder"},
            {"open-advance-paid",
             "insert into StockSettleMaster (FKD, fbitIsCheck, fbitFk, fdblBillMoney, fdbl4) values ('FKDY4', 1, 1, 100, 150);"
             "insert into WasteBook (BillNo, CwInMoney, CwOutMoney) values ('FKDY4', 0, 100)",
             "FKDY4", false, "advance-paid-remainder"},
            // ---- The movement of an audited stock line (quantity, count, value), none of a bill not audited.
            {"stock-movement-of-line",
             "insert into IWarehouseMaster (RKD, fbitIsCheck, fstr4, fdblBillMoney) values ('RKDZ1', 1, '采购入库', 0);"
             "insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fdbl4, fdbl5, fddbl5, fdblProductQuantity, fdblProductMoney) "
             "values ('RKDZ1', 1, 'MZ1', 10, 10, 10, 10, 0);"
             "insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, "
             "fstrOhID, fdblSl, fdblJs, fdblMoney) values ('RKD', 'RKDZ1', 1, '2025-01-02', 'MZ1', '', '', '', 9, 10, 0)",
             "RKD RKDZ1/1", false},
            {"stock-movement-of-line",
             "insert into DrawMatMaster (LLD, fbitIsCheck, fbitRedOrBlue) values ('LLDZ1', 0, 0);"
             "insert into DrawMatDetail (LLD, fintOrder, fstrProductID, fdblProductQuantity) values ('LLDZ1', 1, 'MZ2', 5);"
             "insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, "
             "fstrOhID, fdblSl, fdblJs, fdblMoney) values ('LLD', 'LLDZ1', 1, '2025-01-02', 'MZ2', '', '', '', -5, -5, -50)",
             "LLD LLDZ1/1: 1 movements for 0 audited lines", false},
            // An issue takes out its line's money (50), or less (the stock's cost, when the
            // line's would leave the stock worth less than nothing): more is found.
            {"stock-movement-of-line",
             "insert into StockInit (FSTRPRODUCTID, fstrproductstyle, fstrOhID, fstrproductunit, Fdbljs, fdblQcsl, fdblQcje) "
             "values ('MZ10', '', '', '', 10, 10, 100);"
             "insert into DrawMatMaster (LLD, fbitIsCheck, fbitRedOrBlue) values ('LLDZ6', 1, 0);"
             "insert into DrawMatDetail (LLD, fintOrder, fstrProductID, fdblProductQuantity, fdbl5, fdblProductPrice, fdblProductMoney) "
             "values ('LLDZ6', 1, 'MZ10', 5, 5, 10, 50);"
             "insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, "
             "fstrOhID, fdblSl, fdblJs, fdblMoney) values ('LLD', 'LLDZ6', 1, '2025-01-02', 'MZ10', '', '', '', -5, -5, -60)",
             "LLD LLDZ6/1", false},
            {"",
             "insert into StockInit (FSTRPRODUCTID, fstrproductstyle, fstrOhID, fstrproductunit, Fdbljs, fdblQcsl, fdblQcje) "
             "values ('MZ10', '', '', '', 10, 10, 40);"
             "insert into DrawMatMaster (LLD, fbitIsCheck, fbitRedOrBlue) values ('LLDZ7', 1, 0);"
             "insert into DrawMatDetail (LLD, fintOrder, fstrProductID, fdblProductQuantity, fdbl5, fdblProductPrice, fdblProductMoney) "
             "values ('LLDZ7', 1, 'MZ10', 5, 5, 10, 50);"
             "insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, "
             "fstrOhID, fdblSl, fdblJs, fdblMoney) values ('LLD', 'LLDZ7', 1, '2025-01-02', 'MZ10', '', '', '', -5, -5, -20)",
             "", false},
            // A return to the supplier takes out its line's money (20 less 2.30 tax), or less
            // (the stock's cost, when the line's would leave the stock worth less than nothing):
            // more is found.
            {"stock-movement-of-line",
             "insert into StockInit (FSTRPRODUCTID, fstrproductstyle, fstrOhID, fstrproductunit, Fdbljs, fdblQcsl, fdblQcje) "
             "values ('MZ9', '', '', '', 40, 400, 100);"
             "insert into REIWarehouseMaster (RIW, fbitIsCheck, fdblBillMoney) values ('RIWZ1', 1, 20);"
             "insert into REIWarehouseDetail (RIW, fintOrder, fstrProductID, fdbl4, fdbl5, fdblProductMoney, fdblslRMBMoney) "
             "values ('RIWZ1', 1, 'MZ9', 100, 10, 20, 2.30);"
             "insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, "
             "fstrOhID, fdblSl, fdblJs, fdblMoney) values ('RIW', 'RIWZ1', 1, '2025-01-02', 'MZ9', '', '', '', -100, -10, -17.75)",
             "RIW RIWZ1/1", pgOnly},
            {"",
             "insert into StockInit (FSTRPRODUCTID, fstrproductstyle, fstrOhID, fstrproductunit, Fdbljs, fdblQcsl, fdblQcje) "
             "values ('MZ9', '', '', '', 40, 400, 100);"
             "insert into REIWarehouseMaster (RIW, fbitIsCheck, fdblBillMoney) values ('RIWZ2', 1, 40);"
             "insert into REIWarehouseDetail (RIW, fintOrder, fstrProductID, fdbl4, fdbl5, fdblProductMoney, fdblslRMBMoney) "
             "values ('RIWZ2', 1, 'MZ9', 100, 10, 20, 2.30), ('RIWZ2', 2, 'MZ9', 100, 10, 20, 2.30);"
             "insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, "
             "fstrOhID, fdblSl, fdblJs, fdblMoney) values ('RIW', 'RIWZ2', 1, '2025-01-02', 'MZ9', '', '', '', -100, -10, -17.70), "
             "('RIW', 'RIWZ2', 2, '2025-01-02', 'MZ9', '', '', '', -100, -10, -7.08)",
             "", pgOnly},
            // 4 kg too little booked for a line of 1.5 tonnes.
            {"stock-movement-of-line",
             "insert into Product (fstrProductID, fstrProductName, fstrProductUnit, fstrProductUnit2, fdblXs) "
             "values ('MZ3', '卷筒纸', '吨', '吨', 0);"
             "insert into IWarehouseMaster (RKD, fbitIsCheck, fstr4, fdblBillMoney) values ('RKDZ3', 1, '采购入库', 0);"
             "insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fstrProductUnit, fdbl4, fdbl5, fddbl5, fdblProductQuantity, "
             "fdblProductMoney) values ('RKDZ3', 1, 'MZ3', '吨', 1.5, 0, 0, 1.5, 0);"
             "insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, "
             "fstrOhID, fdblSl, fdblJs, fdblMoney) values ('RKD', 'RKDZ3', 1, '2025-01-02', 'MZ3', '', '', '', 1.496, 0, 0)",
             "RKD RKDZ3/1", false},
            // 4 kg written back as returned on a line in tonnes no return names; 2 sheets alike.
            {"returned-on-receipt-line",
             "insert into IWarehouseDetail (RKD, fintOrder, fstrProductUnit, fdblxs2) values ('RKDZ4', 1, '吨', 0.004)", "RKDZ4/1",
             false},
            {"returned-count-on-receipt-line", "insert into IWarehouseDetail (RKD, fintOrder, fdblxs1) values ('RKDZ5', 1, 2)",
             "RKDZ5/1", false},
            // ---- Line figures.
            {"line-money-requisition",
             "insert into DrawMatMaster (LLD, fbitIsCheck, fbitRedOrBlue) values ('LLDZ2', 0, 0);"
             "insert into DrawMatDetail (LLD, fintOrder, fstrProductID, fdblProductQuantity, fdblProductPrice, fdblProductMoney) "
             "values ('LLDZ2', 1, 'MZ5', 10, 2, 25)",
             "LLDZ2/1", false},
            {"line-money-material-return",
             "insert into DrawMatMaster (LLD, fbitIsCheck, fbitRedOrBlue) values ('LLDZ3', 0, 1);"
             "insert into DrawMatDetail (LLD, fintOrder, fstrProductID, fdblProductQuantity, fdblProductPrice, fdblProductMoney) "
             "values ('LLDZ3', 1, 'MZ5', 10, 2, 15)",
             "LLDZ3/1", false},
            {"line-money-product-receipt",
             "insert into ProductIWMaster (PKD, fbitIsCheck) values ('PKDZ2', 0);"
             "insert into ProductIWDetail (PKD, fintOrder, fstrProductID, fdblProductQuantity, fddblProductQuantity, fdblProductPrice, "
             "fdblProductMoney) values ('PKDZ2', 1, 'PZ2', 10, 10, 2, 25)",
             "PKDZ2/1", false},
            // A scrap of 10 booked as 9 out; a product receipt's movement of a receipt not audited.
            {"product-movement-of-line",
             "insert into Kcgl_CpbfMaster (BFD, fbitIsCheck) values ('BFDZ1', 1);"
             "insert into Kcgl_CpbfDetail (BFD, fintOrder, fstrProductID, fdblProductQuantity, fdblProductMoney) "
             "values ('BFDZ1', 1, 'PZ3', 10, 25);"
             "insert into Kcgl_CalcCPKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, "
             "fstrCustomerID, fdblSl, fdblMoney) values ('BFD', 'BFDZ1', 1, '2025-01-02', 'PZ3', '', '', 'CZ1', -9, -25)",
             "BFD BFDZ1/1", pgOnly},
            {"product-movement-of-line",
             "insert into ProductIWMaster (PKD, fbitIsCheck) values ('PKDZ3', 0);"
             "insert into ProductIWDetail (PKD, fintOrder, fstrProductID, fdblProductQuantity, fddblProductQuantity) "
             "values ('PKDZ3', 1, 'PZ3', 10, 10);"
             "insert into Kcgl_CalcCPKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, "
             "fstrCustomerID, fdblSl, fdblMoney) values ('PKD', 'PKDZ3', 1, '2025-01-02', 'PZ3', '', '', 'CZ1', 10, 0)",
             "PKD PKDZ3/1: 1 movements for 0 audited lines", false},
            {"count-difference",
             "insert into CheckBillMaster (PDD, fbitIsCheck) values ('PDDZ1', 0);"
             "insert into CheckBillDetail (PDD, fintorder, fstrProductID, fdbljs, fdblCheckJs, fdblStockQuantity, fdblCheckQuantity, "
             "fdblYKQuantity) values ('PDDZ1', 1, 'MZ6', 10, 12, 10, 12, 3)",
             "PDDZ1/1", false},
            // Paper kept in tonnes and counted in sheets: the difference is in sheets.
            {"",
             "insert into CheckBillMaster (PDD, fbitIsCheck) values ('PDDZ3', 0);"
             "insert into CheckBillDetail (PDD, fintorder, fstrProductID, fstrproductUnit, fstrProductBatch, fdbljs, fdblCheckJs, "
             "fdblStockQuantity, fdblCheckQuantity, fdblYKQuantity) values ('PDDZ3', 1, 'MZ9', '吨', '张', 1000, 900, 0.5, 0.45, -100)",
             "", false},
            // Counted 12 where the book held nothing: the count's movement of 2 leaves 2.
            {"count-leaves-stock",
             "insert into StockInit (FSTRPRODUCTID, fstrproductstyle, fstrOhID, fstrproductunit, Fdbljs, fdblQcsl, fdblQcje) "
             "values ('MZ7', '', '01', '', 0, 10, 100);"
             "insert into CheckBillMaster (PDD, fbitIsCheck, fstrWarehouseID) values ('PDDZ2', 1, '01');"
             "insert into CheckBillDetail (PDD, fintorder, fstrProductID, fstrProductStyle, fstrWarehouseID, fdblStockQuantity, "
             "fdblCheckQuantity, fdblYKQuantity, fdbljs, fdblCheckJs) values ('PDDZ2', 1, 'MZ7', '', '01', 10, 12, 2, 10, 12);"
             "insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, "
             "fstrOhID, fdblSl, fdblJs, fdblMoney) values ('PDD', 'PDDZ2', 1, '2025-01-02', 'MZ7', '', '', '01', 3, 0, 0)",
             "PDDZ2/1", pgOnly, "stock-movement-of-line stock-balance stock-value"},
            // A count confirmed after a requisition took from the book it loaded: the requisition
            // stays in the stock after it.
            {"",
             "insert into StockInit (FSTRPRODUCTID, fstrproductstyle, fstrOhID, fstrproductunit, Fdbljs, fdblQcsl, fdblQcje) "
             "values ('MZ8', '', '01', '', 0, 10, 100);"
             "insert into CheckBillMaster (PDD, fbitIsCheck, fstrWarehouseID) values ('PDDZ4', 1, '01');"
             "insert into CheckBillDetail (PDD, fintorder, fstrProductID, fstrProductStyle, fstrWarehouseID, fdblStockQuantity, "
             "fdblCheckQuantity, fdblYKQuantity, fdbljs, fdblCheckJs) values ('PDDZ4', 1, 'MZ8', '', '01', 10, 12, 2, 10, 12);"
             "insert into DrawMatMaster (LLD, fbitIsCheck, fbitRedOrBlue) values ('LLDZ4', 1, 0);"
             "insert into DrawMatDetail (LLD, fintOrder, fstrProductID, fdblProductQuantity, fdbl5, fdblProductPrice, "
             "fdblProductMoney) values ('LLDZ4', 1, 'MZ8', 1, 0, 10, 10);"
             "insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, "
             "fstrOhID, fdblSl, fdblJs, fdblMoney) values ('LLD', 'LLDZ4', 1, '2025-01-02', 'MZ8', '', '', '01', -1, 0, -10);"
             "insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, "
             "fstrOhID, fdblSl, fdblJs, fdblPrice, fdblMoney) values ('PDD', 'PDDZ4', 1, '2025-01-02', 'MZ8', '', '', '01', 2, 0, 10, 20)",
             "", pgOnly, "stock-movement-of-line stock-balance stock-value"},
            // A finished-goods count of 12 where the book held 10 and the stock nothing: its
            // movement of 2 leaves 2.
            {"count-leaves-stock",
             "insert into Kcgl_CpPDMaster (CCP, fbitIsCheck, fstrstatus) values ('CCPZ1', 1, '已审核');"
             "insert into Kcgl_CpPDDetail (CCP, fintOrder, fstrProductID, fstrProductStyle, fstr1, FDBL1, fdblProductQuantity) "
             "values ('CCPZ1', 1, 'PZ7', '', 'CZ1', 10, 12);"
             "insert into Kcgl_CalcCPKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, "
             "fstrCustomerID, fstrOhID, fdblSl, fdblMoney) values ('CCP', 'CCPZ1', 1, '2025-01-02', 'PZ7', '', '', 'CZ1', '', 2, 0)",
             "CCPZ1/1", pgOnly},
            // ---- An advance's remainder.
            {"advance-received-remainder",
             "insert into SaleSettleMaster (SKD, fbitIsCheck, fbitFk, fdblBillMoney, fdbl3, fdbl4) values ('SKDZ1', 1, 1, 100, 100, 100);"
             "insert into WasteBook (BillNo, CwInMoney, CwOutMoney) values ('SKDZ1', 100, 0);"
             "insert into SaleSettleMaster (SKD, fbitIsCheck, fbitFk, fdblBillMoney) values ('SKDZ2', 1, 0, 0);"
             "insert into SaleSettleDetail (SKD, fintOrder, fstr4, fstrSrcId, fdblSkMoney) values ('SKDZ2', 1, '预收款', 'SKDZ1', 30)",
             "advance SKDZ1: amount 100.00, audited uses 30.00, remainder stored 100.00", false},
            {"advance-paid-remainder",
             "insert into StockSettleMaster (FKD, fbitIsCheck, fbitFk, fdblBillMoney, fdbl3, fdbl4) values ('FKDZ1', 1, 1, 100, 100, 100);"
             "insert into WasteBook (BillNo, CwInMoney, CwOutMoney) values ('FKDZ1', 0, 100);"
             "insert into StockSettleMaster (FKD, fbitIsCheck, fbitFk, fdblBillMoney) values ('FKDZ2', 1, 0, 0);"
             "insert into StockSettleDetail (FKD, fintOrder, fstr4, fstrSrcId, fdblFKMoney) values ('FKDZ2', 1, '预付款', 'FKDZ1', 30)",
             "advance FKDZ1: amount 100.00, audited uses 30.00, remainder stored 100.00", false},
            // ---- A ticket's stored figures, its process rows' ordered mark, what its lines delivered.
            {"ticket-figures",
             "insert into WorkBillMaster (GZD) values ('GZDZ1');"
             "update Cwgl_TicketFigures set cl = 5 where GZD = 'GZDZ1'",
             "ticket GZDZ1", pgOnly},
            {"ordered-mark-on-process-row",
             "insert into WorkBillMaster (GZD) values ('GZDZ2');"
             "insert into WorkbillGx (GZD, fintOrder, fstrBj, fstrGx, fbitPg) values ('GZDZ2', 1, '封面', '裱纸', 1)",
             "of ticket GZDZ2", false},
            {"delivered-within-received",
             "insert into WorkBillMaster (GZD, fbitIsCheck) values ('GZDZ6', 1);"
             "insert into WorkbillProduct (GZD, fintOrder, fstrProductID, fstrProductStyle, Fdbl1, Fdbl3) "
             "values ('GZDZ6', 1, 'PZ1', '', 5, 6);"
             "insert into ProductIWMaster (PKD, fbitIsCheck) values ('PKDZ6', 1);"
             "insert into ProductIWDetail (PKD, fintOrder, fstrProductID, fstrProductStyle, fstr1, fdblProductQuantity, "
             "fddblProductQuantity) values ('PKDZ6', 1, 'PZ1', '', 'GZDZ6', 5, 5);"
             "insert into OWarehouseMaster (CKD, fbitIsCheck) values ('CKDZ6', 1);"
             "insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductStyle, fstrSrcType, FstrSrcId, fdblProductQuantity) "
             "values ('CKDZ6', 1, 'PZ1', '', 'GZD', 'GZDZ6', 6);"
             "insert into Kcgl_CalcCPKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, "
             "fstrCustomerID, fdblSl, fdblMoney) values ('PKD', 'PKDZ6', 1, '2025-01-02', 'PZ1', '', '', '', 5, 0), "
             "('CKD', 'CKDZ6', 1, '2025-01-03', 'PZ1', '', '', '', -6, 0)",
             "GZDZ6/1", pgOnly},
            // ---- More sources an audited follow-up names, and one that is gone.
            {"order-over-quotation",
             "insert into BGJMaster (BGJ, fbitIsCheck) values ('BGJZ1', 0);"
             "insert into OperationMaster (YWD, fbitIsCheck) values ('YWDZ1', 1);"
             "insert into OperationDetail (YWD, fintOrder, fstr3) values ('YWDZ1', 1, 'BGJZ1')",
             "YWDZ1 names BGJZ1", false},
            {"product-receipt-over-ticket",
             "insert into WorkBillMaster (GZD, fbitIsCheck) values ('GZDZ3', 0);"
             "insert into ProductIWMaster (PKD, fbitIsCheck) values ('PKDZ1', 1);"
             "insert into ProductIWDetail (PKD, fintOrder, fstr1) values ('PKDZ1', 1, 'GZDZ3')",
             "PKDZ1 names GZDZ3", false},
            {"delivery-note-over-ticket",
             "insert into WorkBillMaster (GZD, fbitIsCheck) values ('GZDZ4', 0);"
             "insert into OWarehouseMaster (CKD, fbitIsCheck) values ('CKDZ1', 1);"
             "insert into OWarehouseDetail (CKD, fintOrder, fstrSrcType, FstrSrcId) values ('CKDZ1', 1, 'GZD', 'GZDZ4')",
             "CKDZ1 names GZDZ4", false},
            {"delivery-note-over-order-source",
             "insert into OperationMaster (YWD, fbitIsCheck) values ('YWDZ2', 0);"
             "insert into OWarehouseMaster (CKD, fbitIsCheck) values ('CKDZ2', 1);"
             "insert into OWarehouseDetail (CKD, fintOrder, fstrSrcType, FstrSrcId, FstrSrcOrder) values ('CKDZ2', 1, 'YWD', 'YWDZ2', '1')",
             "CKDZ2 names YWDZ2", false},
            {"delivery-note-header-over-order",
             "insert into OperationMaster (YWD, fbitIsCheck) values ('YWDZ3', 0);"
             "insert into OWarehouseMaster (CKD, fbitIsCheck, fstr2) values ('CKDZ3', 1, 'YWDZ3')",
             "CKDZ3 names YWDZ3 in its header", false},
            {"receipt-advance-line-over-advance",
             "insert into SaleSettleMaster (SKD, fbitIsCheck, fbitFk, fdblBillMoney) values ('SKDZ3', 0, 1, 100);"
             "insert into SaleSettleMaster (SKD, fbitIsCheck, fdblBillMoney) values ('SKDZ4', 1, 0);"
             "insert into SaleSettleDetail (SKD, fintOrder, fstr4, fstrSrcId, fdblSkMoney) values ('SKDZ4', 1, '预收款', 'SKDZ3', 0)",
             "SKDZ4 names SKDZ3", false},
            {"payment-advance-line-over-advance",
             "insert into StockSettleMaster (FKD, fbitIsCheck, fbitFk, fdblBillMoney) values ('FKDZ3', 0, 1, 100);"
             "insert into StockSettleMaster (FKD, fbitIsCheck, fdblBillMoney) values ('FKDZ4', 1, 0);"
             "insert into StockSettleDetail (FKD, fintOrder, fstr4, fstrSrcId, fdblFKMoney) values ('FKDZ4', 1, '预付款', 'FKDZ3', 0)",
             "FKDZ4 names FKDZ3", false},
            {"payment-line-over-received-advance",
             "insert into SaleSettleMaster (SKD, fbitIsCheck, fbitFk, fdblBillMoney) values ('SKDZ5', 0, 1, 100);"
             "insert into StockSettleMaster (FKD, fbitIsCheck, fdblBillMoney) values ('FKDZ5', 1, 0);"
             "insert into StockSettleDetail (FKD, fintOrder, fstr4, fstrSrcId, fdblFKMoney) values ('FKDZ5', 1, '预收款', 'SKDZ5', 0)",
             "FKDZ5 names SKDZ5", false},
            {"follow-up-source-gone",
             "insert into SaleBillMaster (SSD, fbitIsCheck, fdblBillMoney) values ('SSDZ1', 1, 0);"
             "insert into SaleBillDetail (SSD, fintOrder, fstrSrcId, fstrSrcOrder, fdblProductQuantity, fdblProductMoney) "
             "values ('SSDZ1', 1, 'CKDZ9', '1', 0, 0)",
             "SSDZ1 names CKDZ9, which does not exist", false},
            {"follow-up-source-gone",
             "insert into StockSettleMaster (FKD, fbitIsCheck, fdblBillMoney) values ('FKDZ6', 1, 10);"
             "insert into WasteBook (BillNo, CwInMoney, CwOutMoney) values ('FKDZ6', 0, 10);"
             "insert into StockSettleDetail (FKD, fintOrder, fstr4, fstrSrcId, fdblFKMoney) values ('FKDZ6', 1, '采购入库', 'RKDZ9', 10)",
             "FKDZ6 names RKDZ9, which does not exist", false},
            // A purchase invoice naming a receipt that is gone; a delivery note naming a ticket
            // that is gone.
            {"follow-up-source-gone",
             "insert into Cggl_CgglFareMaster (CFD, fbitIsCheck, fdblBillMoney) values ('CFDG1', 1, 0);"
             "insert into Cggl_CgglFareDetail (CFD, fintOrder, fstrSrcId, fstrSrcOrder, fdblproductquantity, fdblProductMoney) "
             "values ('CFDG1', 1, 'RKDG9', '1', 0, 0)",
             "CFDG1 names RKDG9, which does not exist", false},
            {"follow-up-source-gone",
             "insert into OWarehouseMaster (CKD, fbitIsCheck, fdblBillMoney) values ('CKDG1', 1, 0);"
             "insert into OWarehouseDetail (CKD, fintOrder, fstrSrcType, FstrSrcId, fdblProductQuantity, fdblProductMoney) "
             "values ('CKDG1', 1, 'GZD', 'GZDG9', 0, 0)",
             "CKDG1 names GZDG9, which does not exist", false},
            // A receipt of paper kept in tonnes written in kilograms, its movement booked alike.
            {"stock-line-unit",
             "insert into Product (fstrProductID, fstrProductName, fstrProductUnit, fstrProductUnit2, fdblXs) "
             "values ('MU1', '卷筒纸', '吨', '吨', 0);"
             "insert into IWarehouseMaster (RKD, fbitIsCheck, fstr4, fdblBillMoney) values ('RKDU1', 1, '采购入库', 0);"
             "insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fstrProductUnit, fdbl4, fdbl5, fddbl5, fdblProductQuantity, "
             "fdblProductMoney) values ('RKDU1', 1, 'MU1', 'kg', 500, 0, 0, 500, 0);"
             "insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, "
             "fstrOhID, fdblSl, fdblJs, fdblMoney) values ('RKD', 'RKDU1', 1, '2025-01-02', 'MU1', '', '', '', 500, 0, 0)",
             "stock line RKD RKDU1/1 of material MU1 is in 'kg'", false},
            // A movement of a bill type no bill books.
            {"stock-movement-kind",
             "insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, "
             "fstrOhID, fdblSl, fdblJs, fdblMoney) values ('XXD', 'XXDK1', 1, '2025-01-02', 'MK1', '', '', '', 5, 0, 0)",
             "material movements of bill type XXD", false, "stock-balance"},
            {"stock-movement-kind",
             "insert into Kcgl_CalcCPKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, "
             "fstrCustomerID, fdblSl, fdblMoney) values ('XXD', 'XXDK2', 1, '2025-01-02', 'PK1', '', '', 'CK1', 5, 0)",
             "finished goods movements of bill type XXD", false, "product-stock-balance"},
            // Counted 12 of 10 at the cost price 10: the 2 booked at 25.
            {"count-money",
             "insert into StockInit (FSTRPRODUCTID, fstrproductstyle, fstrOhID, fstrproductunit, Fdbljs, fdblQcsl, fdblQcje) "
             "values ('MM1', '', '01', '', 0, 10, 100);"
             "insert into CheckBillMaster (PDD, fbitIsCheck, fstrWarehouseID) values ('PDDM1', 1, '01');"
             "insert into CheckBillDetail (PDD, fintorder, fstrProductID, fstrProductStyle, fstrWarehouseID, fdblStockQuantity, "
             "fdblCheckQuantity, fdblYKQuantity, fdbljs, fdblCheckJs) values ('PDDM1', 1, 'MM1', '', '01', 10, 12, 2, 10, 12);"
             "insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, "
             "fstrOhID, fdblSl, fdblJs, fdblPrice, fdblMoney) values ('PDD', 'PDDM1', 1, '2025-01-02', 'MM1', '', '', '01', 2, 2, 10, 25)",
             "count line PDDM1/1 of material MM1", pgOnly},
            // A count that leaves the key at nothing takes its value with it, whatever the price.
            {"",
             "insert into StockInit (FSTRPRODUCTID, fstrproductstyle, fstrOhID, fstrproductunit, Fdbljs, fdblQcsl, fdblQcje) "
             "values ('MM2', '', '01', '', 0, 10, 100);"
             "insert into CheckBillMaster (PDD, fbitIsCheck, fstrWarehouseID) values ('PDDM2', 1, '01');"
             "insert into CheckBillDetail (PDD, fintorder, fstrProductID, fstrProductStyle, fstrWarehouseID, fdblStockQuantity, "
             "fdblCheckQuantity, fdblYKQuantity, fdbljs, fdblCheckJs) values ('PDDM2', 1, 'MM2', '', '01', 10, 0, -10, 10, 0);"
             "insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, "
             "fstrOhID, fdblSl, fdblJs, fdblPrice, fdblMoney) values ('PDD', 'PDDM2', 1, '2025-01-02', 'MM2', '', '', '01', -10, -10, 12, -100)",
             "", pgOnly},
            // A finished-goods count dated before a delivery booked ahead of it: the count saw the
            // stock of its day, and leaves it at what it counted.
            {"",
             "insert into CpStockInit (fstrProductID, fstrproductstyle, fstrdefine, fstrCustomerid, Fdblqcsl) values ('PB1', '', '', 'CB1', 10);"
             "insert into OWarehouseMaster (CKD, fbitIsCheck, fstrCustomerID, fdblBillMoney, fdatMakeDate) values ('CKDB1', 1, 'CB1', 0, '2025-01-05');"
             "insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductStyle, fdblProductQuantity, fdblProductMoney) "
             "values ('CKDB1', 1, 'PB1', '', 3, 0);"
             "insert into Kcgl_CalcCPKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, "
             "fstrCustomerID, fdblSl, fdblMoney) values ('CKD', 'CKDB1', 1, '2025-01-05', 'PB1', '', '', 'CB1', -3, 0);"
             "insert into Kcgl_CpPDMaster (CCP, fbitIsCheck) values ('CCPB1', 1);"
             "insert into Kcgl_CpPDDetail (CCP, fintOrder, fstr1, fstrProductID, fstrProductStyle, fstr5, FDBL1, fdblProductQuantity) "
             "values ('CCPB1', 1, 'CB1', 'PB1', '', '', 10, 12);"
             "insert into Kcgl_CalcCPKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, "
             "fstrCustomerID, fdblSl, fdblMoney) values ('CCP', 'CCPB1', 1, '2025-01-02', 'PB1', '', '', 'CB1', 2, 0)",
             "", pgOnly},
            // A customer's note of 100.01 whose open amount the server keeps at 100.
            {"receivable-from-bills",
             "insert into OWarehouseMaster (CKD, fbitIsCheck, fstrCustomerID, fdblBillMoney, fdblwq2, fdblwq3, fdatMakeDate, fdatJsdate) "
             "values ('CKDR1', 1, 'KR1', 100.01, 100, 100.01, '2025-01-02', '2025-01-02');"
             "insert into OWarehouseDetail (CKD, fintOrder, fdblProductMoney) values ('CKDR1', 1, 100.01)",
             "customer KR1 on the 送货单 basis", pgOnly,
             "receivable-reports dashboard-balances receivable-months"},
            // ---- Books that agree: an invoice's opening line names no note, a ticket line an
            // order number no order has (typed).
            {"",
             "insert into SaleBillMaster (SSD, fbitIsCheck, fdblBillMoney) values ('SSDZ2', 1, 0);"
             "insert into SaleBillDetail (SSD, fintOrder, fstrProductID, fstrSrcId, fstrSrcOrder, fdblProductQuantity, fdblProductMoney) "
             "values ('SSDZ2', 1, 'QCQP', 'QCQP', '1', 1, 0)",
             "", false},
            // A purchase invoice's opening line names its supplier's opening as the invoice writes it.
            {"",
             "insert into Cggl_CgglFareMaster (CFD, fbitIsCheck, fdblBillMoney) values ('CFDZ2', 1, 0);"
             "insert into Cggl_CgglFareDetail (CFD, fintOrder, fstrProductID, fstr1, fstrSrcId, fdblproductquantity, fdblProductMoney) "
             "values ('CFDZ2', 1, 'QCQP', 'QCCP', 'QCCP', 1, 0)",
             "", false},
            {"",
             "insert into WorkBillMaster (GZD, fbitIsCheck) values ('GZDZ5', 1);"
             "insert into WorkbillProduct (GZD, fintOrder, fstrYWD, fstrYwdXh, fdblProductQuantity) values ('GZDZ5', 1, 'YWDZ8', '1', 5)",
             "", false},
            // ---- A customer's receivable kept by month against the bills, its total against its months.
            {"receivable-months", "insert into Cwgl_YskMonth (fstrCustomerID, fdatMonth, fdblQp) values ('KZ1', '2025-01-01', 50)",
             "customer KZ1 month 2025-01", pgOnly, "dashboard-balances"},
            {"receivable-months-total", "insert into Cwgl_YskQpTotal (fstrCustomerID, fdblQp) values ('KZ2', 30)", "customer KZ2", pgOnly,
             "dashboard-balances"},
            {"payable-reports",
             "insert into Cggl_CgglFareMaster (CFD, fbitIsCheck, fstrSupplyID, fdblBillMoney, fdblwqje1, fdatMakeDate, fdatjsDate) "
             "values ('CFDX2', 1, 'SX1', 100, 100, '2025-01-02', '2025-01-02');"
             "insert into Cggl_CgglFareDetail (CFD, fintOrder, fdblProductMoney) values ('CFDX2', 1, 100);"
             "update Cwgl_YfkOpenItem set fdblwq = 50 where djh = 'CFDX2'",
             "supplier SX1 on the 采购发票 basis", pgOnly},
            // A supplier's payable kept by the server against the audited bills.
            {"payable-from-bills",
             "insert into Cggl_CgglFareMaster (CFD, fbitIsCheck, fstrSupplyID, fdblBillMoney, fdblwqje1, fdatMakeDate, fdatjsDate) "
             "values ('CFDP1', 1, 'SP1', 100, 100, '2025-01-02', '2025-01-02');"
             "insert into Cggl_CgglFareDetail (CFD, fintOrder, fdblProductMoney) values ('CFDP1', 1, 100);"
             "update Cwgl_YfkPosting set fdblAmount = 50 where fstrKey = 'CFDP1'",
             "supplier SP1 on the 采购发票 basis: the audited bills give 100.00, the statement 100.00, the stored postings 50.00", pgOnly,
             "dashboard-balances"},
            // ---- An audited bill on a day no account period holds; one on a day one does.
            {"audited-within-a-period", "insert into StockOrderMaster (SOD, fbitIsCheck, fdatCheckDate) values ('SODP1', 1, '1990-01-05')",
             "StockOrderMaster SODP1 audited on 1990-01-05", false},
            {"",
             "insert into AccountPeriod (fstrPeriodID, fdatStart, fdatEnd, fstrIsUsed) values ('199001', '1990-01-01', '1990-01-31', 0);"
             "insert into StockOrderMaster (SOD, fbitIsCheck, fdatCheckDate) values ('SODP2', 1, '1990-01-31 18:30:00')",
             "", false},
            // ---- A sales order approved at 150,000 and audited at 9,999,999; one audited as approved.
            {"audited-as-approved",
             "insert into OperationMaster (YWD, fbitIsCheck, fstr5, fdblBillMoney) values ('YWDA1', 1, '已审核', 150000);"
             "insert into OperationDetail (YWD, fintOrder, fstrPrintQuantity, fdblPrintPrice, fdblMoney) "
             "values ('YWDA1', 1, 1000, 150, 150000);"
             "insert into CheckBillRequest (fstrBillNumber, MBD, fstrMBName, fstrBillCode, fstrMasterTable, fstrStateField, fstrState, "
             "fstrBillDigest) select 'YWDA1', 'MA1', '大额销售订单', 'YWD', 'OperationMaster', 'fstr5', '已批准', "
             "approval_bill_digest('OperationMaster', 'YWDA1', 'fstr5');"
             "update OperationDetail set fstrPrintQuantity = 66666.66, fdblMoney = 9999999 where YWD = 'YWDA1';"
             "update OperationMaster set fdblBillMoney = 9999999 where YWD = 'YWDA1'",
             "sales order YWDA1 is audited through approval 大额销售订单", pgOnly},
            // Changed after its approval while a ticket and a delivery note name it: still found.
            {"audited-as-approved",
             "insert into OperationMaster (YWD, fbitIsCheck, fstr5, fdblBillMoney) values ('YWDA3', 1, '已审核', 150000);"
             "insert into OperationDetail (YWD, fintOrder, fstrPrintQuantity, fdblPrintPrice, fdblMoney) "
             "values ('YWDA3', 1, 1000, 150, 150000);"
             "insert into CheckBillRequest (fstrBillNumber, MBD, fstrMBName, fstrBillCode, fstrMasterTable, fstrStateField, fstrState, "
             "fstrBillDigest) select 'YWDA3', 'MA1', '大额销售订单', 'YWD', 'OperationMaster', 'fstr5', '已批准', "
             "approval_bill_digest('OperationMaster', 'YWDA3', 'fstr5');"
             "insert into WorkBillMaster (GZD, fbitIsCheck) values ('GZDA3', 0);"
             "insert into WorkbillProduct (GZD, fintOrder, fstrYWD, fstrYwdXh, fdblProductQuantity) values ('GZDA3', 1, 'YWDA3', '1', 0);"
             "insert into OWarehouseMaster (CKD, fbitIsCheck, fdblBillMoney) values ('CKDA3', 0, 0);"
             "insert into OWarehouseDetail (CKD, fintOrder, fstrDdId, FstrDdOrder, fdblProductQuantity, fdblProductMoney) "
             "values ('CKDA3', 1, 'YWDA3', '1', 0, 0);"
             "update OperationDetail set fdblPrintPrice = 1500, fdblMoney = 1500000 where YWD = 'YWDA3';"
             "update OperationMaster set fdblBillMoney = 1500000 where YWD = 'YWDA3'",
             "sales order YWDA3 is audited through approval 大额销售订单", pgOnly},
            // A ticket made from an approved order, audited (it writes what it took on the order's
            // line), reopened and deleted: the order is still the order approved.
            {"",
             "insert into AccountPeriod (fstrPeriodID, fdatStart, fdatEnd, fstrIsUsed) values ('199002', '1990-02-01', '1990-02-28', 0);"
             "insert into OperationMaster (YWD, fbitIsCheck, fstr5, fdblBillMoney, fdatCheckDate) "
             "values ('YWDA4', 1, '已审核', 150000, '1990-02-05');"
             "insert into OperationDetail (YWD, fintOrder, fstrPrintQuantity, fdblPrintPrice, fdblMoney) "
             "values ('YWDA4', 1, 1000, 150, 150000);"
             "insert into CheckBillRequest (fstrBillNumber, MBD, fstrMBName, fstrBillCode, fstrMasterTable, fstrStateField, fstrState, "
             "fstrBillDigest) select 'YWDA4', 'MA1', '大额销售订单', 'YWD', 'OperationMaster', 'fstr5', '已批准', "
             "approval_bill_digest('OperationMaster', 'YWDA4', 'fstr5');"
             "insert into WorkBillMaster (GZD, fbitIsCheck, fstrStatus, YWD, fdblBillMoney) values ('GZDA4', 0, '未定', 'YWDA4', 0);"
             "insert into WorkbillProduct (GZD, fintOrder, fstrYWD, fstrYwdXh, fdblProductQuantity, FdblProductMoney) "
             "values ('GZDA4', 1, 'YWDA4', '1', 1000, 0);"
             "select * from SP_CALC_GZD('1', '199002', 'GZDA4', 'Admin', '1990-02-06', '');"
             // (fails the row, dividing by nothing, when the ticket's audit wrote nothing back)
             "select 1 / count(*) from OperationDetail where YWD = 'YWDA4' and fdblxs2 = 1000;"
             "select * from SP_CALC_GZD('0', '199002', 'GZDA4', 'Admin', '1990-02-07', '');"
             "delete from WorkbillProduct where GZD = 'GZDA4';"
             "delete from WorkBillMaster where GZD = 'GZDA4'",
             "", pgOnly},
            {"",
             "insert into OperationMaster (YWD, fbitIsCheck, fstr5, fdblBillMoney) values ('YWDA2', 0, '未定', 150000);"
             "insert into OperationDetail (YWD, fintOrder, fstrPrintQuantity, fdblPrintPrice, fdblMoney) "
             "values ('YWDA2', 1, 1000, 150, 150000);"
             "insert into CheckBillRequest (fstrBillNumber, MBD, fstrMBName, fstrBillCode, fstrMasterTable, fstrStateField, fstrState, "
             "fstrBillDigest) select 'YWDA2', 'MA1', '大额销售订单', 'YWD', 'OperationMaster', 'fstr5', '已批准', "
             "approval_bill_digest('OperationMaster', 'YWDA2', 'fstr5');"
             "update OperationMaster set fbitIsCheck = 1, fstr5 = '已审核', fstrCheckPerson = 'Admin' where YWD = 'YWDA2'",
             "", pgOnly},
        };
        // Qt Test picks out and reports a row by its tag, and rows with the same tag could not be
        // told apart. The count lives outside the loop because entries of one rule need not stand
        // next to each other: follow-up-source-gone and stock-movement-of-line have other entries
        // between theirs or around them.
        QHash<QByteArray, int> seen; // a rule with several rows: its later rows are numbered
        // Turns each entry of the table into one or two test rows, in table order. That order
        // fixes the numbers in the tags, so an entry put between two of the same rule renumbers
        // those after it, and a command line that asks for 'stock-movement-of-line-3-sqlite' then
        // runs another case.
        for (const Row &r : rows) {
            // A row of no rule: books that agree, so no finding at all.
            const QByteArray rule = *r.rule ? QByteArray(r.rule) : QByteArrayLiteral("agreeing");
            // operator[] puts in 0 for a name not met before, and the postfix ++ hands back the
            // count from before this entry. It stands ahead of the engine loop, so both engines'
            // rows of one entry share a number, and an entry for PostgreSQL alone uses one up too:
            // stock-movement-of-line-4 has no sqlite row, and number 5 follows on both engines.
            const int n = seen[rule]++;
            // The first entry keeps the bare name and the second gets a 2, as n is 1 there:
            // opening-unit, then opening-unit-2. A rule that gains a second entry further down
            // thus keeps the tag of its first. Entries of no rule are counted together as
            // agreeing, agreeing-2 and so on, whatever they are about.
            const QByteArray tag = n == 0 ? rule : rule + '-' + QByteArray::number(n + 1);
            // A rule keeps a statement of its own for each engine (the sqlite and postgres members
            // LedgerFiguresTest reads), and one can be wrong while the other is right, so a breach
            // found on one engine says nothing about the other.
            for (db::Dialect d : {db::Dialect::SQLite, db::Dialect::PostgreSQL}) {
                // Left out while the rows are built, so that SQLite has no such row at all, rather
                // than one that starts and is then reported as skipped.
                if (r.pgOnly && d == db::Dialect::SQLite)
                    continue;
                // The values are streamed in the order of the addColumn calls and must have the
                // columns' types: hence int(d) for the dialect and the split into a QStringList at
                // the end. 'dashboard-balances receivable-from-bills' gives two names.
                // SkipEmptyParts matters for entries that excuse no rule, where the list must come
                // out empty and not hold one name of no length.
                QTest::addRow("%s-%s", tag.constData(), d == db::Dialect::SQLite ? "sqlite" : "postgres")
                    << int(d) << QString::fromUtf8(r.rule) << QString::fromUtf8(r.script) << QString::fromUtf8(r.names)
                    << QString::fromUtf8(r.also).split(u' ', Qt::SkipEmptyParts);
            }
        }
    }
    // Checks that the books have no findings, runs the script, then sorts what all the rules find.
    // Traced on the material entry of count-leaves-stock: the stock opens at 10, the count says 12
    // and its movement is booked as 3, which leaves 13. Findings of stock-movement-of-line,
    // stock-balance and stock-value are excused there and set aside, and exactly one must remain,
    // of count-leaves-stock and naming PDDZ2/1.
    void eachRuleFindsItsBreach()
    {
        // QFETCH declares a local of the given type and name and fills it from the column of that
        // name, so both have to match the addColumn calls; a column renamed in one place alone
        // fails when the test runs, not when it is compiled.
        QFETCH(QString, rule);
        QFETCH(QString, script);
        // Used twice: on the one finding the row expects, and on findings of the excused rules, to
        // see that they speak of the same bill or customer.
        QFETCH(QString, names);
        // Holds whole rule names without brackets, the form in which a name is cut out of a
        // finding in the loop below.
        QFETCH(QStringList, also);
        // Gives the row its db from m_db, which the scripted rows share with the test of the empty
        // schema. Entries reuse keys with other figures: MZ10 opens at 10 worth 100 in one and at
        // 10 worth 40 in the next, so a row must not see what an earlier one wrote. The check that
        // follows would tell of a breach left behind, but not of leftover figures that agree.
        TAVREL_SHARED_SCRATCH_ROW(db, m_db);
        // No rule may find anything yet: once the script has run, an old finding cannot be told
        // from a new one and would be put down to the script. The message is made by running the
        // check a second time, so its text comes from that run and not from the one that was
        // judged.
        QVERIFY2(testsupport::checkLedgerInvariants(db.con()).isEmpty(),
                 qPrintable(testsupport::checkLedgerInvariants(db.con()).join(u'\n')));
        // Nothing here asks whether the statements changed a row. A row that expects a finding
        // notices a script without effect, because the finding is missing; a row of agreeing books
        // would pass. The script of the ticket audited, reopened and deleted therefore divides by
        // a count of its own, to be sure that the ticket's audit did write its 1,000 to fdblxs2
        // before it is undone.
        run(db.con(), script);
        // What is left once the excused rules are set aside, and the verdict below rests on this
        // list. A rule nobody foresaw is not in also, so its finding lands here and fails the row.
        QStringList found;
        // Called without a list of rules, so all of them are asked, where LedgerFiguresTest passes
        // {rule} to ask one. This makes a row strict: it fails not just when its own rule is
        // silent, but also when another rule takes offence at figures in the script that are
        // right.
        for (const QString &f : testsupport::checkLedgerInvariants(db.con())) {
            // For '[stock-balance] ...' the closing bracket is at index 14, so mid takes 13
            // characters from index 1, which is 'stock-balance'; the -1 makes up for the opening
            // bracket. The first ']' ends the name, so brackets later in the text do not matter.
            const QString name = f.mid(1, f.indexOf(u']') - 1);
            // An excused finding is not counted, but it still has to belong to the planted figure:
            // it must hold 应收帐款 (accounts receivable) or the row's names. In receivable-months the
            // names are 'customer KZ1 month 2025-01', so a finding of dashboard-balances that does
            // not repeat that text gets by on 应收帐款. One with neither ends the test at once, as
            // QVERIFY2 returns from the function, and the remaining findings are not looked at.
            if (!also.contains(name))
                found << f;
            else
                QVERIFY2(f.contains(u"应收帐款") || f.contains(names), qPrintable(f));
        }
        // Rows of agreeing books end here. They hold the rules to their limits with cases just
        // inside them. In one, 5 are issued from a stock of 10 worth 40, on a line that says 50:
        // taking out 50 would leave the stock worth minus 10, so the movement of 20, which is 5 at
        // the stock's cost of 4, must pass although it differs from the line.
        if (rule.isEmpty()) {
            // More such cases: a count from 10 down to 0 takes out the whole value of 100, not 10
            // times its price of 12; a count of 12 over a book of 10, with a requisition of 1
            // booked before it, ends at 10 - 1 + 2 = 11; an audit at 18:30 on 1990-01-31 lies
            // within a period that ends on 1990-01-31, so the last day counts in full. A rule
            // drawn too tight shows here as an unwanted finding.
            QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
            // Needed because the checks below ask for one finding and would fail a row that
            // rightly has none.
            return;
        }
        // Built once for the three checks that follow, so that whichever fails shows the same
        // wording of what was looked for, with the rule and the names together, beside the
        // findings.
        const QString expected = QStringLiteral("one finding of rule [%1] naming %2").arg(rule, names);
        // The number is checked first because first() must not be called on an empty list, and
        // QVERIFY2 leaves the function when it fails, so the next two lines meet a list of one.
        // Two findings fail as well as none. The supplier return RIWZ1 shows how fine a breach may
        // be: its line is worth 20 less 2.30 tax, 17.70, and its movement takes out 17.75, so five
        // hundredths too much must give one finding, told once.
        QVERIFY2(found.size() == 1, testsupport::lookedFor(expected, found).constData());
        // The closing bracket is part of what is compared, since one rule's name can begin
        // another's: '[open-purchase-receipt' also begins a finding of open-purchase-receipt-2,
        // while '[open-purchase-receipt]' does not.
        QVERIFY2(found.first().startsWith(QLatin1Char('[') + rule + QLatin1Char(']')), testsupport::lookedFor(expected, found).constData());
        // The right rule may still have found the wrong thing, so the text must name what the
        // script broke. This is a plain search for a piece of text: 'MX1' would also be met by a
        // longer number that starts with it, so a script should not write two keys of which one
        // begins the other.
        QVERIFY2(found.first().contains(names), testsupport::lookedFor(expected, found).constData());
    }

    // Every rule's statement runs on each engine (a rule that cannot run reports so).
    void everyRuleRunsOnAnEmptySchema_data() { testsupport::addEngineRows(); }
    // Does by itself what the scripted rows do as their first step. A statement that an engine
    // will not take is thus reported once, under a name that says what is wrong, beside the many
    // scripted rows that fail for the same cause.
    void everyRuleRunsOnAnEmptySchema()
    {
        // The rows come from addEngineRows and the database from m_db, as for the scripted rows;
        // the empty schema is simply the Migrated one with no script run on it. A migration that
        // put bills or balances into the tables would be judged here too.
        TAVREL_SHARED_SCRATCH_ROW(db, m_db);
        // An empty list says two things at once: the statements ran, since one that cannot run
        // leaves a finding, and none of them takes the absence of bills for a breach. The second
        // is easily lost when a rule is changed, as a sum over no rows is null in SQL and not 0.
        const QStringList found = testsupport::checkLedgerInvariants(db.con());
        // The findings go into the message together, one to a line, so that several rules failing
        // on one engine are seen in a single run.
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    // A small generated plant, its bills audited through the real audit path, keeps every
    // invariant: with purchases free of tax, and with the company's 13% on its purchase lines
    // (receipts then bring their money without tax into stock, and the requisitions drawing on
    // them are judged against that basis).
    void aGeneratedPlantAgrees_data()
    {
        // The engines are written out below rather than taken from addEngineRows, because each
        // needs two rows here, one for each tax.
        QTest::addColumn<int>("dialect");
        // A percentage, handed on unchanged to the generator's purchaseTax: 13.0 means 13 %, so a
        // share such as 0.13 would be read as almost no tax.
        QTest::addColumn<double>("tax");
        // std::pair deduces its types from arguments taken by value, so both names become const
        // char * although the texts differ in length. The braces then hold two pairs of one type,
        // which the loop needs. The name goes into the tag and the dialect into the column.
        for (const auto &[name, d] : {std::pair{"sqlite", db::Dialect::SQLite}, std::pair{"postgres", db::Dialect::PostgreSQL}}) {
            // Written 0.0 and not 0 because the column is a double and an int streamed into it
            // would not match. Without tax the money on a purchase line and its value in stock are
            // the same, so a mix-up of the two cannot show in this row.
            QTest::addRow("%s", name) << int(d) << 0.0;
            // With tax in the price the two differ: 113 on a line comes into stock as 113 / 1.13 =
            // 100. The issue-cost-basis script breaks this on purpose, taking out 5 of 10 pieces
            // at 11.30, which is 56.50 where their cost is 50. Here the requisitions audited along
            // the real path must draw on the basis without tax.
            QTest::addRow("%s, purchases taxed", name) << int(d) << 13.0;
        }
    }
    // The counterpart of the scripted rows: there a figure written by hand must be found, here
    // figures worked out by the audits must give nothing. The check runs before and after the
    // generator and the difference is judged, so the order of these calls is part of the test.
    void aGeneratedPlantAgrees()
    {
        // Starts from the Demo schema, which m_db does not hold. A plant's worth of bills also has
        // no place in a database whose other users begin by asking that no rule finds anything.
        TAVREL_SCRATCH_DB(db, ScratchDb::Schema::Demo);
        QFETCH(double, tax);
        // Only the plant's own bills and partners are judged here; the demo company's figures
        // are the demo test's.
        const QStringList before = testsupport::checkLedgerInvariants(db.con());
        // Fields not set here keep the values plant::Options gives them, so a changed default
        // there changes the plant that is judged here.
        plant::Options o;
        // Keeps the plant small, since four are generated in all, one for each engine and tax. A
        // larger value gives the rules more bills to judge and takes longer.
        o.scale = 0.001;
        // Fixed, and the same in all four rows, so that they ask for the same plant and differ in
        // engine and tax alone. A failure in one row and not in its neighbour can then be traced
        // to one of those two.
        o.seed = 7;
        o.purchaseTax = tax;
        // Has to stand between the two checks, as it writes the bills that are judged. Its summary
        // is kept because it tells whether the plant came out whole, which the invariants cannot:
        // a bill that was not booked may leave no two figures at odds.
        const plant::Summary s = plant::Generate(db.con(), o);
        // A refused bill fails the test before the books are judged, since books short of some
        // bills could agree and prove little. The message gives the first refusal, the one to look
        // into first, as later ones may follow from it.
        QVERIFY2(s.refused == 0, qPrintable(s.firstRefusal));
        QStringList added;
        // Findings are compared as whole texts. One the demo books already had drops out if its
        // text is unchanged; if the new bills altered a figure in it, the text differs and it
        // counts as added. The generator must therefore leave the demo company's findings exactly
        // as they were.
        for (const QString &f : testsupport::checkLedgerInvariants(db.con()))
            if (!before.contains(f))
                added << f;
        // Each finding is also logged on a line of its own, because a long failure message is cut.
        // noquote leaves out the quotation marks and escapes QDebug would put around the text.
        for (const QString &f : added)
            qInfo().noquote() << f;
        // Stands after the log lines on purpose: QVERIFY2 returns from the function when it fails,
        // and the log would then be missing just when it is wanted.
        QVERIFY2(added.isEmpty(), qPrintable(added.join(u'\n')));
    }
};

// Hands the class to the test registry. The .moc include below has to stay after the class: a
// class with Q_OBJECT defined in a source file has its moc output compiled as part of that file,
// and that output needs the full definition before it.
TAVREL_TEST(LedgerInvariantsTest);
#include "LedgerInvariantsTest.moc"
