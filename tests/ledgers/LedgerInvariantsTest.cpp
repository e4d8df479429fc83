#include "platform/data/Connection.h"
#include "platform/data/Dialect.h"
#include "programs/PlantGenerator.h"
#include "tests/support/LedgerInvariants.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using testsupport::ScratchDb;

namespace {

void run(db::Connection &con, const QString &script)
{
    for (const QString &s : script.split(u';', Qt::SkipEmptyParts))
        if (!s.trimmed().isEmpty())
            con.execute(s.trimmed());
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
    // and expects exactly one finding, of that rule, naming the bill.
    void eachRuleFindsItsBreach_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("names");
        QTest::addColumn<QStringList>("also");
        const bool pgOnly = true;
        struct Row
        {
            const char *rule;
            const char *script;
            const char *names;
            bool pgOnly;
            const char *also = ""; // a rule that reads the same wrong figure through another report
        };
        const Row rows[] = {
            {"stock-balance",
             "insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, "
             "fstrOhID, fdblSl, fdblJs, fdblMoney) values ('RKD', 'RKDX1', 1, '2025-01-02', 'MX1', '', '', '', 5, 5, 50);"
             "update Kcgl_StockBalance set fdblSl = 6 where fstrProductID = 'MX1'",
             "MX1", false},
            {"product-stock-balance",
             "insert into Kcgl_CalcCPKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, "
             "fstrCustomerID, fdblSl, fdblMoney) values ('PKD', 'PKDX1', 1, '2025-01-02', 'PX1', '', '', 'CX1', 3, 30);"
             "update Kcgl_CPStockBalance set fdblSl = 4 where fstrProductID = 'PX1'",
             "PX1", false},
            {"negative-stock",
             "delete from CodeRuls where ProjName = 'YbszCbm4';"
             "insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm4', '-1');"
             "insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, "
             "fstrOhID, fdblSl, fdblJs, fdblMoney) values ('LLD', 'LLDX1', 1, '2025-01-02', 'MX2', '', '', '', -5, -5, -50)",
             "LLD LLDX1", false},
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
             "insert into IWarehouseMaster (RKD, fbitIsCheck, fstr4) values ('RKDX3', 1, '采购入库');"
             "insert into IWarehouseDetail (RKD, fintOrder, FstrSrcId, FstrSrcOrder, fdbl5) values ('RKDX3', 1, 'SODX1', '1', 4);"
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
             "insert into SaleBillMaster (SSD, fbitIsCheck, fdblBillMoney, fdblSkMoney) values ('SSDX2', 1, 100, 150);"
             "insert into SaleBillDetail (ssd, fintOrder, fdblProductMoney) values ('SSDX2', 1, 100)",
             "SSDX2", false},
            {"job-ticket-cost", "insert into WorkBillMaster (GZD, fdbl1) values ('GZDX2', 7)", "GZDX2", pgOnly},
            {"receivable-reports",
             "insert into SaleBillMaster (SSD, fbitIsCheck, fstrCustomerID, fdblBillMoney, fdblSkMoney, fdatMakeDate, fdatjsDate) "
             "values ('SSDX3', 1, 'KX1', 100, 0, '2025-01-02', '2025-01-02');"
             "insert into SaleBillDetail (ssd, fintOrder, fdblProductMoney) values ('SSDX3', 1, 100);"
             "update Cwgl_YskOpenItem set fdblwq = 50 where djh = 'SSDX3'",
             "customer KX1 on the 销售发票 basis", pgOnly, "dashboard-balances"},
            {"payable-reports",
             "insert into Cggl_CgglFareMaster (CFD, fbitIsCheck, fstrSupplyID, fdblBillMoney, fdblwqje1, fdatMakeDate, fdatjsDate) "
             "values ('CFDX2', 1, 'SX1', 100, 100, '2025-01-02', '2025-01-02');"
             "insert into Cggl_CgglFareDetail (CFD, fintOrder, fdblProductMoney) values ('CFDX2', 1, 100);"
             "update Cwgl_YfkOpenItem set fdblwq = 50 where djh = 'CFDX2'",
             "supplier SX1 on the 采购发票 basis", pgOnly},
        };
        for (const Row &r : rows) {
            for (db::Dialect d : {db::Dialect::SQLite, db::Dialect::PostgreSQL}) {
                if (r.pgOnly && d == db::Dialect::SQLite)
                    continue;
                QTest::addRow("%s-%s", r.rule, d == db::Dialect::SQLite ? "sqlite" : "postgres")
                    << int(d) << QString::fromUtf8(r.rule) << QString::fromUtf8(r.script) << QString::fromUtf8(r.names)
                    << QString::fromUtf8(r.also).split(u' ', Qt::SkipEmptyParts);
            }
        }
    }
    void eachRuleFindsItsBreach()
    {
        QFETCH(QString, rule);
        QFETCH(QString, script);
        QFETCH(QString, names);
        QFETCH(QStringList, also);
        TAVREL_SHARED_SCRATCH_ROW(db, m_db);
        QVERIFY2(testsupport::checkLedgerInvariants(db.con()).isEmpty(),
                 qPrintable(testsupport::checkLedgerInvariants(db.con()).join(u'\n')));
        run(db.con(), script);
        QStringList found;
        for (const QString &f : testsupport::checkLedgerInvariants(db.con())) {
            const QString name = f.mid(1, f.indexOf(u']') - 1);
            if (!also.contains(name))
                found << f;
            else
                QVERIFY2(f.contains(u"应收帐款") || f.contains(names), qPrintable(f));
        }
        QVERIFY2(found.size() == 1, qPrintable(found.join(u'\n')));
        QVERIFY2(found.first().startsWith(QLatin1Char('[') + rule + QLatin1Char(']')), qPrintable(found.first()));
        QVERIFY2(found.first().contains(names), qPrintable(found.first()));
    }

    // Every rule's statement runs on each engine (a rule that cannot run reports so).
    void everyRuleRunsOnAnEmptySchema_data() { testsupport::addEngineRows(); }
    void everyRuleRunsOnAnEmptySchema()
    {
        TAVREL_SHARED_SCRATCH_ROW(db, m_db);
        const QStringList found = testsupport::checkLedgerInvariants(db.con());
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    // A small generated plant, its bills audited through the real audit path, keeps every
    // invariant.
    void aGeneratedPlantAgrees_data() { testsupport::addEngineRows(); }
    void aGeneratedPlantAgrees()
    {
        TAVREL_SCRATCH_DB(db, ScratchDb::Schema::Demo);
        // Only the plant's own bills and partners are judged here; the demo company's figures
        // are the demo test's.
        const QStringList before = testsupport::checkLedgerInvariants(db.con());
        plant::Options o;
        o.scale = 0.001;
        o.seed = 7;
        const plant::Summary s = plant::Generate(db.con(), o);
        QVERIFY2(s.refused == 0, qPrintable(s.firstRefusal));
        QStringList added;
        for (const QString &f : testsupport::checkLedgerInvariants(db.con()))
            if (!before.contains(f))
                added << f;
        for (const QString &f : added)
            qInfo().noquote() << f;
        // The plant's money receipts write off delivery notes and its payments receipts under
        // the invoice bases: the statement and statistics count that money, the open items do not.
        if (db.con().dialect() == db::Dialect::PostgreSQL)
            QEXPECT_FAIL("", "money on a bill of the other basis: statement and statistics disagree with the open items", Continue);
        // On SQLite the generator writes its output rows without the recompute of the process
        // rows' reported quantity.
        else
            QEXPECT_FAIL("", "the generated output rows leave the process rows' reported quantity at 0 on SQLite", Continue);
        QVERIFY2(added.isEmpty(), qPrintable(added.join(u'\n')));
    }
};

TAVREL_TEST(LedgerInvariantsTest);
#include "LedgerInvariantsTest.moc"
