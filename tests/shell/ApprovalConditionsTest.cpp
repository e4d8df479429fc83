#include "core/Approvals.h"
#include "core/LoginContext.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QRegularExpression>
#include <QTest>

using testsupport::ScratchDb;

namespace {
enum Outcome { Passes = 0, Asks = 1, Refused = 2 };

// Each bill type's audit works out the figures its approval conditions name, from the bill's
// own rows; a condition it cannot work out stops the audit instead of letting the bill pass.
struct Case
{
    const char *name;
    const char *code;
    const char *item;
    const char *comparison;
    const char *value;
    const char *rows; // statements separated by ";\n"
    Outcome pg;
    Outcome lite;
};

// Customer C1 is special (特种客户), has a credit limit of 100 and an opening receivable of
// 1000 on the delivery-note basis and none on the invoice basis.
const char *Customers =
    "insert into Customer (fstrCustomerID, fstrCustomerName, fdblwarningMoney, fbitProperty1) values ('C1', '特甲', 100, 1);\n"
    "insert into Customer (fstrCustomerID, fstrCustomerName, fdblwarningMoney, fbitProperty1) values ('C2', '普乙', 100, 0);\n"
    "insert into CustomerINIT (fstrCustomerID, fstrCustomerName, Fdbl1, fdblbalancewai) values ('C1', '特甲', 0, 1000)";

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
    {"invoice delivery price", "SSD", "偏离送货单价格(%)", "大于", "5",
     "insert into SaleBillMaster (SSD, fstrCustomerID, fdblBillMoney) values ('B1', 'C1', 50)", Refused, Refused},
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
    {"purchase order set price", "SOD", "偏离设定采购价(%)", "大于", "5",
     "insert into StockOrderMaster (SOD, fdblBillMoney) values ('B1', 50)", Refused, Refused},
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
    {"outsourcing quotation price", "WXD", "偏离报价时价格(%)", "大于", "5",
     "insert into Scgl_WaixieMaster (WXD, fdblBillMoney) values ('B1', 500)", Refused, Refused},
};
} // namespace

class ApprovalConditionsTest : public QObject
{
    Q_OBJECT
private slots:
    void conditionPerBillType_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(Cases)); ++i) {
            QTest::addRow("sqlite: %s", Cases[i].name) << int(db::Dialect::SQLite) << i;
            QTest::addRow("postgres: %s", Cases[i].name) << int(db::Dialect::PostgreSQL) << i;
        }
    }
    void conditionPerBillType()
    {
        QFETCH(int, index);
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        const Case &c = Cases[index];
        const bool pg = con.dialect() == db::Dialect::PostgreSQL;
        for (const QString &s : QString::fromUtf8(Customers).split(QStringLiteral(";\n")))
            con.execute(s);
        for (const QString &s : QString::fromUtf8(c.rows).split(QStringLiteral(";\n")))
            con.execute(s);
        // One active model on the bill type with the one condition.
        auto k = con.exec(QStringLiteral("select fstrKindFlag from CheckBillKind where fstrBillCode = :c"),
                          {{QStringLiteral("c"), QString::fromLatin1(c.code)}});
        QVERIFY(k.next());
        const QString flag = k.value(0).toString();
        QVERIFY(flag.contains(QRegularExpression(QStringLiteral("^[A-Za-z]+$"))));
        con.execute(QStringLiteral("insert into CheckMBMaster (MBD, fstrMBName, FbitJiHuo, %1, FbitChoose1, FstrItem1, FstrCode1, "
                                   "FstrValue1) values ('M1', '条件审批', 1, 1, 1, :i, :o, :v)")
                        .arg(flag),
                    {{QStringLiteral("i"), QString::fromUtf8(c.item)},
                     {QStringLiteral("o"), QString::fromUtf8(c.comparison)},
                     {QStringLiteral("v"), QString::fromUtf8(c.value)}});
        const approval::Bill bill{QString::fromLatin1(c.code), QStringLiteral("B1"), QStringLiteral("测试员"),
                                  QDate::currentDate().toString(QStringLiteral("yyyyMM")), QString(), QString()};
        const Outcome expected = pg ? c.pg : c.lite;
        QString answer;
        QString error;
        try {
            answer = approval::ApplicableModels(con, bill, approval::ApprovalFigures(con, bill.code, bill.billNo));
        } catch (const db::DbError &e) {
            error = e.message();
        }
        if (expected == Refused) {
            QVERIFY2(error.contains(QString::fromUtf8(c.item)), qPrintable(error));
            QVERIFY(answer.isEmpty());
            return;
        }
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(answer, expected == Asks ? QStringLiteral("[M1]条件审批|") : QString());
    }
};

TAVREL_TEST(ApprovalConditionsTest);
#include "ApprovalConditionsTest.moc"
