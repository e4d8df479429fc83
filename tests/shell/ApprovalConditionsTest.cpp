/*
 * Checks which bills an approval model catches, one condition at a time. A table holds each
 * condition with the rows it is judged on and the outcome expected on PostgreSQL and on SQLite,
 * and the data function turns every case into one test row per dialect. A test row stores common
 * customers, the case's own rows and a single active model M1 with that one condition, then asks
 * which models apply to bill B1. The reply is read as one of three outcomes: no model, M1, or a
 * database error that names the condition.
 */
#include "core/Approvals.h"
#include "core/LoginContext.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QRegularExpression>
#include <QTest>

using testsupport::ScratchDb;

namespace {
// What the question about bill B1 should give: Passes is an empty model list, Asks is a list
// holding just M1, Refused is a DbError whose message contains the condition's text. With the
// bound 大于 10 on 单据折扣(%), an order discount of 12 asks, a delivery discount of 5 passes, and a
// quotation is refused.
enum Outcome { Passes = 0, Asks = 1, Refused = 2 };

// Each bill type's audit works out the figures its approval conditions name, from the bill's
// own rows; a condition it cannot work out stops the audit instead of letting the bill pass.
struct Case
{
    const char *name;
    // Selects the row of CheckBillKind that names the model's flag column, and is also the name of
    // the key column in the bill's own master table, as YWD is in OperationMaster. It is decoded
    // as Latin-1, unlike the texts below, so it must stay plain ASCII.
    const char *code;
    // Serves twice: it is stored as the model's condition, and a Refused case looks for the same
    // text in the error message. Unit and brackets therefore belong to it.
    const char *item;
    // Stored as text. Whether the bound itself counts matters: a delivery price of 110 against a
    // recent 100 deviates by exactly 10%, and asks because its case uses 大于等于 10; with 大于 it would
    // pass.
    const char *comparison;
    // Text and not a number, because a range needs two figures: 在范围内 takes "10~30", and the
    // purchase invoice's discount of 20 lies inside it and asks.
    const char *value;
    // The bill under audit is B1 in every case; the other bills, such as A1, R1 or G1, are what it
    // is compared with. The split looks for the semicolon together with the line break, so an
    // insert may run over several literals as long as only its end carries both. The last
    // statement needs no separator. An empty string leaves B1 without a row, and its total is then
    // expected to be refused, not taken as zero.
    const char *rows; // statements separated by ";\n"
    // The two outcomes differ only for the order's credit limit, which SQLite refuses on either
    // basis while PostgreSQL works it out. On the delivery basis C1 already owes 1000, so the
    // figure is 1000 + 50 - 100 = 950, which is above 0 and asks.
    Outcome pg;
    Outcome lite;
};

// Customer C1 is special (特种客户), has a credit limit of 100 and an opening receivable of
// 1000 on the delivery-note basis and none on the invoice basis.
const char *Customers =
    "insert into Customer (fstrCustomerID, fstrCustomerName, fdblwarningMoney, fbitProperty1) values ('C1', '特甲', 100, 1);\n"
    "insert into Customer (fstrCustomerID, fstrCustomerName, fdblwarningMoney, fbitProperty1) values ('C2', '普乙', 100, 0);\n"
    "insert into CustomerINIT (fstrCustomerID, fstrCustomerName, Fdbl1, fdblbalancewai) values ('C1', '特甲', 0, 1000)";

// Many conditions come in pairs, one case that asks and one that passes, so that neither a
// condition met by everything nor one met by nothing gets through. Either the bound moves or the
// rows do: a receipt price of 120 against an ordered 100 deviates by 20%, which asks above 15 and
// passes above 25; requisition lines of 80 and 40 add up to 120 and ask above 100, while 500 on a
// 生产领料 requisition passes because only 生产补料 counts. A new case needs no other change, as the data
// function runs over the whole array.
const Case Cases[] = {
    {"order special customer", "YWD", "特种客户,需要审核", "等于", "1",
     "insert into OperationMaster (YWD, fstrCustomerID, fdblBillMoney, fdbl3) values ('B1', 'C1', 50, 0)", Asks, Asks},
    {"order ordinary customer", "YWD", "特种客户,需要审核", "等于", "1",
     "insert into OperationMaster (YWD, fstrCustomerID, fdblBillMoney, fdbl3) values ('B1', 'C2', 50, 0)", Passes, Passes},
    {"order discount", "YWD", "单据折扣(%)", "大于", "10",
     "insert into OperationMaster (YWD, fstrCustomerID, fdblBillMoney, fdbl3) values ('B1', 'C2', 50, 12)", Asks, Asks},
    {"order total not met", "YWD", "单据总额(元)", "大于", "100",
     "insert into OperationMaster (YWD, fstrCustomerID, fdblBillMoney, fdbl3) values ('B1', 'C2', 50, 0)", Passes, Passes},
    // On the invoice basis C1 owes nothing: 0 + 50 - 100 < 0. The basis is switched below.
    {"order credit limit, invoice basis", "YWD", "偏离信用限额(元)", "大于", "0",
     "insert into OperationMaster (YWD, fstrCustomerID, fdblBillMoney, fdbl3) values ('B1', 'C1', 50, 0)", Passes, Refused},
    {"order credit limit, delivery basis", "YWD", "偏离信用限额(元)", "大于", "0",
     "insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm7', '送货单');\n"
     "insert into OperationMaster (YWD, fstrCustomerID, fdblBillMoney, fdbl3) values ('B1', 'C1', 50, 0)", Asks, Refused},
    // Price deviations: the largest of any line either way, in percent of the reference price;
    // a line without a reference deviates from nothing.
    {"order recent price", "YWD", "偏离最近销售价(%)", "大于", "5",
     "insert into OperationMaster (YWD, fstrCustomerID, fbitIsCheck, fdatMakeDate) values ('A1', 'C2', 1, '2026-01-05 00:00:00');\n"
     "insert into OperationDetail (YWD, fintOrder, FstrproductId, fdblPrintPrice) values ('A1', 1, 'P1', 100);\n"
     "insert into OperationMaster (YWD, fstrCustomerID, fdblBillMoney, fdbl3) values ('B1', 'C2', 50, 0);\n"
     "insert into OperationDetail (YWD, fintOrder, FstrproductId, fdblPrintPrice) values ('B1', 1, 'P1', 94)", Asks, Asks},
    {"order recent price of another customer", "YWD", "偏离最近销售价(%)", "大于", "5",
     "insert into OperationMaster (YWD, fstrCustomerID, fbitIsCheck, fdatMakeDate) values ('A1', 'C1', 1, '2026-01-05 00:00:00');\n"
     "insert into OperationDetail (YWD, fintOrder, FstrproductId, fdblPrintPrice) values ('A1', 1, 'P1', 100);\n"
     "insert into OperationMaster (YWD, fstrCustomerID, fdblBillMoney, fdbl3) values ('B1', 'C2', 50, 0);\n"
     "insert into OperationDetail (YWD, fintOrder, FstrproductId, fdblPrintPrice) values ('B1', 1, 'P1', 94)", Passes, Passes},
    {"order quotation price", "YWD", "偏离报价(%)", "大于", "5",
     "insert into BGJDetail (BGJ, fintOrder, fstrProductID, fdblProductPrice) values ('Q1', 1, 'P1', 100);\n"
     "insert into OperationMaster (YWD, fstrCustomerID, fdblBillMoney, fdbl3) values ('B1', 'C2', 50, 0);\n"
     "insert into OperationDetail (YWD, fintOrder, FstrproductId, fdblPrintPrice, fstr3) values ('B1', 1, 'P1', 104, 'Q1')",
     Passes, Passes},
    {"delivery recent price", "CKD", "偏离最近销售价(%)", "大于等于", "10",
     "insert into OWarehouseMaster (CKD, fstrCustomerID, fbitIsCheck, fdatMakeDate) values ('A1', 'C2', 1, '2026-01-05 00:00:00');\n"
     "insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fdblProductPrice) values ('A1', 1, 'P1', 100);\n"
     "insert into OWarehouseMaster (CKD, fstrCustomerID, fdblBillMoney, fdbl3) values ('B1', 'C2', 50, 0);\n"
     "insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fdblProductPrice) values ('B1', 1, 'P1', 110)", Asks, Asks},
    {"delivery recent price of an unaudited note", "CKD", "偏离最近销售价(%)", "大于等于", "10",
     "insert into OWarehouseMaster (CKD, fstrCustomerID, fbitIsCheck, fdatMakeDate) values ('A1', 'C2', 0, '2026-01-05 00:00:00');\n"
     "insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fdblProductPrice) values ('A1', 1, 'P1', 100);\n"
     "insert into OWarehouseMaster (CKD, fstrCustomerID, fdblBillMoney, fdbl3) values ('B1', 'C2', 50, 0);\n"
     "insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fdblProductPrice) values ('B1', 1, 'P1', 110)", Passes, Passes},
    {"invoice recent price", "SSD", "偏离最近销售价(%)", "大于", "5",
     "insert into SaleBillMaster (SSD, fstrCustomerID, fbitIsCheck, fdatMakeDate) values ('A1', 'C1', 1, '2026-01-05 00:00:00');\n"
     "insert into SaleBillDetail (SSD, fintOrder, fstrProductID, fdblProductPrice) values ('A1', 1, 'P1', 100);\n"
     "insert into SaleBillMaster (SSD, fstrCustomerID, fdblBillMoney) values ('B1', 'C1', 50);\n"
     "insert into SaleBillDetail (SSD, fintOrder, fstrProductID, fdblProductPrice) values ('B1', 1, 'P1', 80)", Asks, Asks},
    {"delivery special customer", "CKD", "特种客户,需要审核", "等于", "1",
     "insert into OWarehouseMaster (CKD, fstrCustomerID, fdblBillMoney, fdbl3) values ('B1', 'C1', 50, 0)", Asks, Asks},
    {"delivery discount not met", "CKD", "单据折扣(%)", "大于", "10",
     "insert into OWarehouseMaster (CKD, fstrCustomerID, fdblBillMoney, fdbl3) values ('B1', 'C1', 50, 5)", Passes, Passes},
    {"invoice special customer", "SSD", "特种客户,需要审核", "等于", "1",
     "insert into SaleBillMaster (SSD, fstrCustomerID, fdblBillMoney) values ('B1', 'C1', 50)", Asks, Asks},
    // Invoice line 1 comes from note N1 line 2 at 10: 9 lies 10% below it.
    {"invoice delivery price", "SSD", "偏离送货单价格(%)", "大于", "5",
     "insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fdblProductPrice) values ('N1', 1, 'P1', 9);\n"
     "insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fdblProductPrice) values ('N1', 2, 'P1', 10);\n"
     "insert into SaleBillMaster (SSD, fstrCustomerID, fdblBillMoney) values ('B1', 'C1', 50);\n"
     "insert into SaleBillDetail (SSD, fintOrder, fstrProductID, fdblProductPrice, fstrSrcId, fstrSrcOrder) "
     "values ('B1', 1, 'P1', 9, 'N1', '2')", Asks, Asks},
    {"invoice delivery price of an opening line", "SSD", "偏离送货单价格(%)", "大于", "5",
     "insert into SaleBillMaster (SSD, fstrCustomerID, fdblBillMoney) values ('B1', 'C1', 50);\n"
     "insert into SaleBillDetail (SSD, fintOrder, fstrProductID, fdblProductPrice, fstrSrcId) values ('B1', 1, 'QCQP', 50, 'QCCP')",
     Passes, Passes},
    {"invoice discount", "SSD", "单据折扣(%)", "大于", "5",
     "insert into SaleBillMaster (SSD, fstrCustomerID, fdblBillMoney, fdbl3) values ('B1', 'C2', 50, 8)", Asks, Asks},
    // Note line 1 comes from order Y1 line 1 at 10, line 2 from ticket G1 (item P2 at 20).
    {"delivery order price", "CKD", "偏离销售订单价格(%)", "大于等于", "10",
     "insert into OperationDetail (YWD, fintOrder, FstrproductId, fdblPrintPrice) values ('Y1', 1, 'P1', 10);\n"
     "insert into OWarehouseMaster (CKD, fstrCustomerID, fdblBillMoney, fdbl3) values ('B1', 'C2', 50, 0);\n"
     "insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fdblProductPrice, FstrSrcId, FstrSrcOrder) "
     "values ('B1', 1, 'P1', 11, 'Y1', '1')", Asks, Asks},
    {"delivery ticket price within", "CKD", "偏离工艺单价格(%)", "大于", "5",
     "insert into WorkbillProduct (GZD, fintOrder, fstrProductID, fdblProductPrice) values ('G1', 1, 'P2', 20);\n"
     "insert into OWarehouseMaster (CKD, fstrCustomerID, fdblBillMoney, fdbl3) values ('B1', 'C2', 50, 0);\n"
     "insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fdblProductPrice, FstrSrcId) values ('B1', 1, 'P2', 20.4, 'G1')",
     Passes, Passes},
    {"delivery ticket price", "CKD", "偏离工艺单价格(%)", "大于", "5",
     "insert into WorkbillProduct (GZD, fintOrder, fstrProductID, fdblProductPrice) values ('G1', 1, 'P2', 20);\n"
     "insert into OWarehouseMaster (CKD, fstrCustomerID, fdblBillMoney, fdbl3) values ('B1', 'C2', 50, 0);\n"
     "insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fdblProductPrice, FstrSrcId) values ('B1', 1, 'P2', 17, 'G1')",
     Asks, Asks},
    // Line discounts 5% and 15% against the standard amount: the largest counts.
    {"quotation unit discount", "BGJ", "单价折扣(%)", "大于", "10",
     "insert into BGJMaster (BGJ, fstrCustomerID, fdblBillMoney) values ('B1', 'C2', 50);\n"
     "insert into BGJDetail (BGJ, fintOrder, fdblProductPrice, Fdbl4) values ('B1', 1, 10, 5);\n"
     "insert into BGJDetail (BGJ, fintOrder, fdblProductPrice, Fdbl4) values ('B1', 2, 10, 15)", Asks, Asks},
    {"quotation unit discount not met", "BGJ", "单价折扣(%)", "大于", "20",
     "insert into BGJMaster (BGJ, fstrCustomerID, fdblBillMoney) values ('B1', 'C2', 50);\n"
     "insert into BGJDetail (BGJ, fintOrder, fdblProductPrice, Fdbl4) values ('B1', 1, 10, 15)", Passes, Passes},
    {"quotation bill discount", "BGJ", "单据折扣(%)", "大于", "10",
     "insert into BGJMaster (BGJ, fstrCustomerID, fdblBillMoney) values ('B1', 'C2', 50)", Refused, Refused},
    {"quotation total", "BGJ", "单据总额(元)", "大于等于", "50",
     "insert into BGJMaster (BGJ, fstrCustomerID, fdblBillMoney) values ('B1', 'C2', 50)", Asks, Asks},
    // Cost 130 on sales of 100: 30% over.
    {"job ticket cost deviation", "GZD", "偏离成本金额(%)", "大于", "20",
     "insert into WorkBillMaster (GZD, fdblBillMoney, fdbl1) values ('B1', 100, 130)", Asks, Asks},
    {"job ticket cost within", "GZD", "偏离成本金额(%)", "大于", "40",
     "insert into WorkBillMaster (GZD, fdblBillMoney, fdbl1) values ('B1', 100, 130)", Passes, Passes},
    {"job ticket without sales amount", "GZD", "偏离成本金额(%)", "大于", "40",
     "insert into WorkBillMaster (GZD, fdblBillMoney, fdbl1) values ('B1', 0, 130)", Refused, Refused},
    {"extra material", "LLD", "补料数大于(张)", "大于", "100",
     "insert into DrawMatMaster (LLD, fstrManualID) values ('B1', '生产补料');\n"
     "insert into DrawMatDetail (LLD, fintOrder, fdblProductQuantity) values ('B1', 1, 80);\n"
     "insert into DrawMatDetail (LLD, fintOrder, fdblProductQuantity) values ('B1', 2, 40)", Asks, Asks},
    {"extra material on a plain requisition", "LLD", "补料数大于(张)", "大于", "100",
     "insert into DrawMatMaster (LLD, fstrManualID) values ('B1', '生产领料');\n"
     "insert into DrawMatDetail (LLD, fintOrder, fdblProductQuantity) values ('B1', 1, 500)", Passes, Passes},
    {"purchase order recent price", "SOD", "偏离最近采购价(%)", "大于", "5",
     "insert into IWarehouseMaster (RKD, fbitIsCheck, fdatMakeDate) values ('R1', 1, '2026-01-05 00:00:00');\n"
     "insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fdblProductPrice) values ('R1', 1, 'M1', 2);\n"
     "insert into StockOrderMaster (SOD, fdblBillMoney) values ('B1', 50);\n"
     "insert into StockOrderDetail (SOD, fintOrder, fstrProductID, fdblProductPrice) values ('B1', 1, 'M1', 2.2)", Asks, Asks},
    {"purchase order of a new material", "SOD", "偏离最近采购价(%)", "大于", "5",
     "insert into StockOrderMaster (SOD, fdblBillMoney) values ('B1', 50);\n"
     "insert into StockOrderDetail (SOD, fintOrder, fstrProductID, fdblProductPrice) values ('B1', 1, 'M1', 2.2)", Passes, Passes},
    {"purchase order total", "SOD", "单据总额(元)", "大于", "40",
     "insert into StockOrderMaster (SOD, fdblBillMoney) values ('B1', 50)", Asks, Asks},
    // Material M1 has the set purchase price 2; M2 has none.
    {"purchase order set price", "SOD", "偏离设定采购价(%)", "大于", "10",
     "insert into Product (fstrProductID, fstrProductInPrice) values ('M1', 2);\n"
     "insert into StockOrderMaster (SOD, fdblBillMoney) values ('B1', 50);\n"
     "insert into StockOrderDetail (SOD, fintOrder, fstrProductID, fdblProductPrice) values ('B1', 1, 'M1', 2.3)", Asks, Asks},
    {"purchase order without a set price", "SOD", "偏离设定采购价(%)", "大于", "10",
     "insert into Product (fstrProductID) values ('M2');\n"
     "insert into StockOrderMaster (SOD, fdblBillMoney) values ('B1', 50);\n"
     "insert into StockOrderDetail (SOD, fintOrder, fstrProductID, fdblProductPrice) values ('B1', 1, 'M2', 9)", Passes, Passes},
    {"purchase order discount", "SOD", "单据折扣(%)", "大于", "10",
     "insert into StockOrderMaster (SOD, fdblBillMoney, fdbl3) values ('B1', 50, 12)", Asks, Asks},
    // Ticket G1 needs 1000 of M1 (two rows); the order asks 1200 in two lines.
    {"purchase order ticket quantity", "SOD", "偏离工单数量", "大于", "100",
     "insert into WorkBillDetail (GZD, fintOrder, fstrProductID, fdblProductQuantity) values ('G1', 1, 'M1', 600);\n"
     "insert into WorkBillDetail (GZD, fintOrder, fstrProductID, fdblProductQuantity) values ('G1', 2, 'M1', 400);\n"
     "insert into StockOrderMaster (SOD, fdblBillMoney) values ('B1', 50);\n"
     "insert into StockOrderDetail (SOD, fintOrder, fstrProductID, fdblProductQuantity, FstrsrcID) values ('B1', 1, 'M1', 700, 'G1');\n"
     "insert into StockOrderDetail (SOD, fintOrder, fstrProductID, fdblProductQuantity, FstrsrcID) values ('B1', 2, 'M1', 500, 'G1')",
     Asks, Asks},
    {"purchase order ticket quantity within", "SOD", "偏离工单数量", "大于", "100",
     "insert into WorkBillDetail (GZD, fintOrder, fstrProductID, fdblProductQuantity) values ('G1', 1, 'M1', 1000);\n"
     "insert into StockOrderMaster (SOD, fdblBillMoney) values ('B1', 50);\n"
     "insert into StockOrderDetail (SOD, fintOrder, fstrProductID, fdblProductQuantity, FstrsrcID) values ('B1', 1, 'M1', 950, 'G1')",
     Passes, Passes},
    {"receipt set price", "RKD", "偏离设定采购价(%)", "大于等于", "10",
     "insert into Product (fstrProductID, fstrProductInPrice) values ('M1', 2);\n"
     "insert into IWarehouseMaster (RKD, fdblBillMoney) values ('B1', 50);\n"
     "insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fdblProductPrice) values ('B1', 1, 'M1', 1.8)", Asks, Asks},
    {"receipt discount not met", "RKD", "单据折扣(%)", "大于", "10",
     "insert into IWarehouseMaster (RKD, fdblBillMoney, fdbl3) values ('B1', 50, 3)", Passes, Passes},
    {"receipt ticket quantity", "RKD", "偏离工单数量", "大于", "100",
     "insert into IWarehouseMaster (RKD, fdblBillMoney) values ('B1', 50)", Refused, Refused},
    // Purchase return B1 sends back line 2 of receipt R1 (price 100).
    {"return receipt price", "RIW", "偏离采购入库价格(%)", "大于", "5",
     "insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fdblProductPrice) values ('R1', 1, 'M1', 90);\n"
     "insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fdblProductPrice) values ('R1', 2, 'M1', 100);\n"
     "insert into REIWarehouseMaster (RIW, fdblBillMoney) values ('B1', 90);\n"
     "insert into REIWarehouseDetail (RIW, fintOrder, fstrProductID, fdblProductPrice, fstrSrcId, fstrSrcIdOrder) "
     "values ('B1', 1, 'M1', 90, 'R1', '2')", Asks, Asks},
    {"return receipt price within", "RIW", "偏离采购入库价格(%)", "大于", "5",
     "insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fdblProductPrice) values ('R1', 1, 'M1', 90);\n"
     "insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fdblProductPrice) values ('R1', 2, 'M1', 100);\n"
     "insert into REIWarehouseMaster (RIW, fdblBillMoney) values ('B1', 90);\n"
     "insert into REIWarehouseDetail (RIW, fintOrder, fstrProductID, fdblProductPrice, fstrSrcId, fstrSrcIdOrder) "
     "values ('B1', 1, 'M1', 90, 'R1', '1')", Passes, Passes},
    {"return total", "RIW", "单据总额(元)", "大于", "100",
     "insert into REIWarehouseMaster (RIW, fdblBillMoney) values ('B1', 500)", Asks, Asks},
    {"return recent price", "RIW", "偏离最近采购价(%)", "大于", "20",
     "insert into IWarehouseMaster (RKD, fbitIsCheck, fdatMakeDate) values ('R1', 1, '2026-01-05 00:00:00');\n"
     "insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fdblProductPrice) values ('R1', 1, 'M1', 2);\n"
     "insert into REIWarehouseMaster (RIW, fdblBillMoney) values ('B1', 50);\n"
     "insert into REIWarehouseDetail (RIW, fintOrder, fstrProductID, fdblProductPrice) values ('B1', 1, 'M1', 2.5)", Asks, Asks},
    {"return ticket quantity", "RIW", "偏离工单数量", "大于", "100",
     "insert into REIWarehouseMaster (RIW, fdblBillMoney) values ('B1', 50)", Refused, Refused},
    // Purchase invoice B1 bills receipt R1 (M1 at 100, size A4); it keeps the receipt, not its line.
    {"purchase invoice receipt price", "CFD", "偏离采购入库价格(%)", "大于", "15",
     "insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fstrProductStyle, fdblProductPrice) values ('R1', 1, 'M1', 'A3', 50);\n"
     "insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fstrProductStyle, fdblProductPrice) values ('R1', 2, 'M1', 'A4', 100);\n"
     "insert into Cggl_CgglFareMaster (CFD, fdblBillMoney) values ('B1', 120);\n"
     "insert into Cggl_CgglFareDetail (CFD, fintOrder, fstrProductID, fstrProductStyle, fdblProductPrice, fstrSrcId) "
     "values ('B1', 1, 'M1', 'A4', 120, 'R1')", Asks, Asks},
    {"purchase invoice receipt price within", "CFD", "偏离采购入库价格(%)", "大于", "25",
     "insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fstrProductStyle, fdblProductPrice) values ('R1', 2, 'M1', 'A4', 100);\n"
     "insert into Cggl_CgglFareMaster (CFD, fdblBillMoney) values ('B1', 120);\n"
     "insert into Cggl_CgglFareDetail (CFD, fintOrder, fstrProductID, fstrProductStyle, fdblProductPrice, fstrSrcId) "
     "values ('B1', 1, 'M1', 'A4', 120, 'R1')", Passes, Passes},
    {"purchase invoice set price", "CFD", "偏离设定采购价(%)", "大于", "5",
     "insert into Product (fstrProductID, fstrProductInPrice) values ('M1', 100);\n"
     "insert into Cggl_CgglFareMaster (CFD, fdblBillMoney) values ('B1', 120);\n"
     "insert into Cggl_CgglFareDetail (CFD, fintOrder, fstrProductID, fdblProductPrice) values ('B1', 1, 'M1', 94)", Asks, Asks},
    {"purchase invoice total not met", "CFD", "单据总额(元)", "小于", "100",
     "insert into Cggl_CgglFareMaster (CFD, fdblBillMoney, fdbl3) values ('B1', 120, 20)", Passes, Passes},
    {"purchase invoice discount", "CFD", "单据折扣(%)", "在范围内", "10~30",
     "insert into Cggl_CgglFareMaster (CFD, fdblBillMoney, fdbl3) values ('B1', 120, 20)", Asks, Asks},
    {"purchase invoice credit limit", "CFD", "偏离信用限额(元)", "大于", "0",
     "insert into Cggl_CgglFareMaster (CFD, fdblBillMoney) values ('B1', 120)", Refused, Refused},
    {"receipt order price", "RKD", "偏离采购订单价格(%)", "大于", "15",
     "insert into StockOrderDetail (SOD, fintOrder, fstrProductID, fdblProductPrice) values ('S1', 3, 'M1', 100);\n"
     "insert into IWarehouseMaster (RKD, fdblBillMoney) values ('B1', 50);\n"
     "insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fdblProductPrice, FstrSrcId, FstrSrcOrder) "
     "values ('B1', 1, 'M1', 120, 'S1', '3')", Asks, Asks},
    {"receipt order price within", "RKD", "偏离采购订单价格(%)", "大于", "25",
     "insert into StockOrderDetail (SOD, fintOrder, fstrProductID, fdblProductPrice) values ('S1', 3, 'M1', 100);\n"
     "insert into IWarehouseMaster (RKD, fdblBillMoney) values ('B1', 50);\n"
     "insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fdblProductPrice, FstrSrcId, FstrSrcOrder) "
     "values ('B1', 1, 'M1', 120, 'S1', '3')", Passes, Passes},
    {"outsourcing total", "WXD", "单据总额(元)", "大于", "100",
     "insert into Scgl_WaixieMaster (WXD, fdblBillMoney) values ('B1', 500)", Asks, Asks},
    // The ticket costed the process at 1000 for 1000 pieces: 1.00 a piece.
    {"outsourcing quotation price", "WXD", "偏离报价时价格(%)", "大于", "5",
     "insert into Scgl_WaixieMaster (WXD, fdblBillMoney) values ('B1', 500);\n"
     "insert into Scgl_WaixieDetail (WXD, fintOrder, fdblProductQuantity, fdblJiaoHuoQuantity, fdblProductPrice, fdbl4) "
     "values ('B1', 1, 1000, 1000, 1.2, 1000)", Asks, Asks},
    {"outsourcing quotation price within", "WXD", "偏离报价时价格(%)", "大于", "5",
     "insert into Scgl_WaixieMaster (WXD, fdblBillMoney) values ('B1', 500);\n"
     "insert into Scgl_WaixieDetail (WXD, fintOrder, fdblProductQuantity, fdblJiaoHuoQuantity, fdblProductPrice, fdbl4) "
     "values ('B1', 1, 1000, 1000, 1.02, 1000)", Passes, Passes},
    {"outsourcing line without a ticket", "WXD", "偏离报价时价格(%)", "大于", "5",
     "insert into Scgl_WaixieMaster (WXD, fdblBillMoney) values ('B1', 500);\n"
     "insert into Scgl_WaixieDetail (WXD, fintOrder, fdblProductQuantity, fdblProductPrice) values ('B1', 1, 10, 3)",
     Passes, Passes},
    {"outsourcing discount", "WXD", "单据折扣(%)", "大于", "5",
     "insert into Scgl_WaixieMaster (WXD, fdblBillMoney, fdbl3) values ('B1', 500, 6)", Asks, Asks},
    {"outsourcing total of a missing bill", "WXD", "单据总额(元)", "大于", "100", "", Refused, Refused},
};
} // namespace

// Rows reuse the same keys, such as customer C1, bill B1 and model M1, so each row depends on
// starting without the data of the row before it. A leftover B1 or M1 would mix two cases in one
// answer.
class ApprovalConditionsTest : public QObject
{
    Q_OBJECT
private slots:
    // Passes the position in Cases instead of the case itself, since an int needs no registration
    // with Qt's meta-type system. The first case gives "sqlite: order special customer" and
    // "postgres: order special customer", both with index 0, so a failure names the dialect as
    // well as the condition.
    void conditionPerBillType_data()
    {
        // Declared as int, so the enum values are cast to int where the rows are added; Qt Test
        // does not accept a value of another type than its column's.
        QTest::addColumn<int>("dialect");
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(Cases)); ++i) {
            QTest::addRow("sqlite: %s", Cases[i].name) << int(db::Dialect::SQLite) << i;
            QTest::addRow("postgres: %s", Cases[i].name) << int(db::Dialect::PostgreSQL) << i;
        }
    }
    // The order of the steps matters: customers and bills are stored first, then the model, and
    // the question comes last, because the answer is worked out from what the database holds at
    // that moment. The steps are the same for every bill type; what differs comes from the case
    // and from the flag column looked up for its code.
    void conditionPerBillType()
    {
        QFETCH(int, index);
        TAVREL_SHARED_SCRATCH_ROW(sdb, m_db);
        db::Connection &con = sdb.con();
        const Case &c = Cases[index];
        const bool pg = con.dialect() == db::Dialect::PostgreSQL;
        // Decoded as UTF-8 because the names are Chinese. This text holds three statements and no
        // separator at its end, so the split gives no empty part; the case's rows may be an empty
        // string, which is why the loop after this one skips empty parts.
        for (const QString &s : QString::fromUtf8(Customers).split(QStringLiteral(";\n")))
            con.execute(s);
        // The fixture stands bills audited with their lines: on the audit road.
        for (const QString &s : QString::fromUtf8(c.rows).split(QStringLiteral(";\n"), Qt::SkipEmptyParts))
            testsupport::executeOnAuditRoad(con, s);
        // One active model on the bill type with the one condition.
        auto k = con.exec(QStringLiteral("select fstrKindFlag from CheckBillKind where fstrBillCode = :c"),
                          {{QStringLiteral("c"), QString::fromLatin1(c.code)}});
        // Without a row for the code there would be no flag column, and the insert below would
        // fail with an SQL error that says little about the cause.
        QVERIFY(k.next());
        const QString flag = k.value(0).toString();
        // The flag is the name of a column of CheckMBMaster, and a column name cannot be bound as
        // a parameter, so it is put into the statement as text. Requiring letters only makes an
        // empty or unexpected value fail here, before the statement is built.
        QVERIFY(flag.contains(QRegularExpression(QStringLiteral("^[A-Za-z]+$"))));
        // The three 1s switch on, in this order, the model itself, its use for this bill type
        // through the looked-up column, and its first condition; the columns and values must stay
        // in step. Item, comparison and bound fill the fields numbered 1 and are bound as
        // parameters, so the percent signs and commas in texts such as 特种客户,需要审核 never become part
        // of the statement.
        con.execute(QStringLiteral("insert into CheckMBMaster (MBD, fstrMBName, FbitJiHuo, %1, FbitChoose1, FstrItem1, FstrCode1, "
                                   "FstrValue1) values ('M1', '条件审批', 1, 1, 1, :i, :o, :v)")
                        .arg(flag),
                    {{QStringLiteral("i"), QString::fromUtf8(c.item)},
                     {QStringLiteral("o"), QString::fromUtf8(c.comparison)},
                     {QStringLiteral("v"), QString::fromUtf8(c.value)}});
        // The number must be the B1 of the case's rows. Only the type code and the number go into
        // the figures; the user, the current month as in "202601", and the two empty fields reach
        // the model search alone.
        const approval::Bill bill{QString::fromLatin1(c.code), QStringLiteral("B1"), QStringLiteral("测试员"),
                                  QDate::currentDate().toString(QStringLiteral("yyyyMM")), QString(), QString()};
        // Chosen by the dialect of the open connection, not by the row's name, so the expectation
        // fits the database that really answers.
        const Outcome expected = pg ? c.pg : c.lite;
        // Both start empty so that the checks can tell the outcomes apart: a throw leaves the
        // answer empty and fills the error, a normal return does the opposite or, when the bill
        // passes, leaves both empty.
        QString answer;
        QString error;
        try {
            // The figures are made inside the try, so an error raised there counts as a refusal
            // just like one from the model search. Deviations count in either direction: an order
            // price of 94 against a recent 100 gives 6 and asks above 5, while 104 against a
            // quoted 100 gives 4 and passes. Quantities are summed first: lines of 700 and 500
            // against a ticket's 600 + 400 are 200 over and ask above 100, while 950 against 1000
            // is 50 off and passes.
            answer = approval::ApplicableModels(con, bill, approval::ApprovalFigures(con, bill.code, bill.billNo));
        } catch (const db::DbError &e) {
            // Kept instead of failing at once, because a refusal is the right result for some
            // cases. Only a DbError is taken as one; an exception of another type leaves the test
            // function.
            error = e.message();
        }
        // A refusal must say which condition could not be worked out, and no models may come with
        // it. A missing exception fails here too, since an empty message does not contain the
        // item. A job ticket with sales of 0 is such a case: a percentage of nothing has no value,
        // so the cost of 130 must not slip through as a pass. The return keeps the check for an
        // empty error below from failing.
        if (expected == Refused) {
            QVERIFY2(error.contains(QString::fromUtf8(c.item)), qPrintable(error));
            QVERIFY(answer.isEmpty());
            return;
        }
        // Shows the database's message when a case that should pass or ask is refused instead.
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Compares the whole text: the model's number in brackets, its name and a closing bar,
        // both taken from the row inserted above. A second model in the list would fail an Asks
        // case, and a single one would fail a Passes case.
        QCOMPARE(answer, expected == Asks ? QStringLiteral("[M1]条件审批|") : QString());
    }

private:
    // A member, so it lasts as long as the test object and serves the rows of both dialects. The
    // migrated schema has to bring the CheckBillKind rows, as the test reads them but never
    // inserts one.
    testsupport::SharedScratchDb m_db{ScratchDb::Schema::Migrated};
};

TAVREL_TEST(ApprovalConditionsTest);
#include "ApprovalConditionsTest.moc"
