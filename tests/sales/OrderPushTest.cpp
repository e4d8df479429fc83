// The order's copy-to items: pushes into the job ticket and the delivery note, here into
// stand-in windows of those class names on stand-in tables.
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/widgets/DataGrid.h"
#include "sales/Market_Order_DocuUnt.h"
#include "tests/core/DocFixture.h"
#include "tests/sales/OrderFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QMenu>
#include <QTest>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;
using namespace orderfixture;

namespace {
// A document window on stand-in tables, as the ticket and delivery windows will be.
class TStandIn_DocuFrm : public TVazozodarir_OperationDocuFrm
{
public:
    TStandIn_DocuFrm(const char *name, const char *key, const char *master, const char *lines)
    {
        setObjectName(QLatin1String(name));
        MasterDetailDataSet1->KeyField = QLatin1String(key);
        MasterDetailDataSet1->MasterTableName = QLatin1String(master);
        MasterDetailDataSet1->TableStructor = {QStringLiteral("CREATE TABLE [#%1] (").arg(QLatin1String(lines)),
                                               QStringLiteral("%1 varchar(15), fintOrder int)").arg(QLatin1String(key))};
        StateField = QStringLiteral("fstrState");
        DBGridEh1->addColumn(QStringLiteral("fintOrder"));
        DBGridEh1->addColumn(QStringLiteral("fstrproductid"));
        DBGridEh1->addColumn(QStringLiteral("fstrproductname"));
        FormCreate();
    }
    bool refuseSave = false;

protected:
    void onSaveChecks(db::DataSet &) override
    {
        if (refuseSave)
            db::abort();
    }
};

TStandIn_DocuFrm *s_ticket = nullptr;

void standInTables(db::Connection &con)
{
    const QString base = QStringLiteral("fstrState varchar(10), fbitIsCheck smallint default 0, fbitPrint smallint default 0, "
                                        "fbitbillzf smallint default 0, fstrMakePerson varchar(30), fdatMakeDate timestamp(0), "
                                        "fstrCheckPerson varchar(30), fdatCheckDate timestamp(0)");
    con.executeScript(QStringLiteral(
        // The pushes go into stand-in windows on tables of their own shape.
        "drop table WorkbillProduct cascade;\n drop table WorkBillMaster cascade;\n drop table OWarehouseDetail cascade;\n drop table OWarehouseMaster cascade;\n"
        "create table WorkBillMaster (GZD varchar(15) primary key, fstrCustomerid varchar(30), fstrPrintStyle varchar(200), "
        "  fstr4 varchar(50), fstrPrintUnit varchar(50), fstrManualID varchar(30), fstrCustomername varchar(50), %1);\n"
        "create table WorkbillProduct (GZD varchar(15), fintOrder integer, fstrCustomerid varchar(30), "
        "  fstrCustomername varchar(50), fstrproductid varchar(50), fstrproductname varchar(200), fstrproductstyle varchar(50), "
        "  fstr5 varchar(50), fstr1 varchar(4000), fstr2 varchar(500), fstrYWD varchar(15), fstr6 varchar(50), "
        "  fdbl6 numeric(18,6), fdbl2 numeric(18,6), fstrYwdXh varchar(10), fstr4 varchar(200), fdblYwdQty numeric(18,4), "
        "  fdblProductQuantity numeric(18,4), fdbl5 numeric(18,4), fstrproductunit varchar(10), fstrmemo varchar(200), "
        "  fdblProductprice numeric(18,4), FdblProductMoney numeric(18,4), fdatJhdate timestamp(0), fbitIsCheck smallint, "
        "  primary key (GZD, fintOrder));\n"
        "create view VIEW_SCGL_GZD as select GZD, fstrYWD as FSTRYWD, fbitIsCheck from WorkbillProduct;\n"
        "create table CopyCalls (ywd varchar(15), xh varchar(10), djh varchar(15));\n"
        "drop function SP_Scgl_Opr_CopyGZDFromOrder(varchar, varchar, varchar);\n"
        "create function SP_Scgl_Opr_CopyGZDFromOrder(YWD varchar, YWDXH varchar, DJH varchar, out return_value integer) as $$\n"
        "begin insert into CopyCalls values (YWD, YWDXH, DJH); return_value := 0; end $$ language plpgsql;\n"
        "create table OWarehouseMaster (CKD varchar(15) primary key, fstrCustomerId varchar(30), fstrCustomername varchar(50), "
        "  fstrFkMode varchar(50), fstrFkModeid varchar(50), fdblFkMonth numeric(18,4), fdblFkTs numeric(18,4), "
        "  fdatJsdate timestamp(0), fstrRevPerson varchar(50), fstrCustomerAddressName varchar(200), "
        "  fstrCustomerContactName varchar(50), fstrRevPersonTel varchar(100), FstrCustometel varchar(100), "
        "  fstrManualID varchar(30), fstrSalePerson varchar(50), fstr6 varchar(50), fstr2 varchar(15), fstr3 varchar(10), "
        "  fstr4 varchar(50), fdbl1 numeric(18,4), fdbl2 numeric(18,4), fdbl3 numeric(18,4), fdbl4 numeric(18,4), "
        "  fdbl5 numeric(18,4), fdblFyS numeric(18,4), fdblBaseRMBHL numeric(18,6), fstrBaseRMBType varchar(20), "
        "  fdblwbMoney numeric(18,4), fdblRMBHL numeric(18,6), fstrJhstyle varchar(50), fstrKpAdd varchar(200), "
        "  fstr8 varchar(50), FSTR5 varchar(10), %1);\n"
        "create table OWarehouseDetail (CKD varchar(15), fintOrder integer, fstrProductid varchar(50), "
        "  fstrProductName varchar(200), fstrProductStyle varchar(50), fdblProductPrice numeric(18,4), "
        "  fdblProductPrice2 numeric(18,4), fdblsl numeric(18,6), Fdbllength numeric(18,6), fdblProductQuantity numeric(18,4), "
        "  Fdbl1 numeric(18,4), fdblProductMoney numeric(18,4), Fdbljs numeric(18,4), fdbl3 numeric(18,4), "
        "  fstrProductUnit varchar(10), fstrProductBatch varchar(50), FSTRMEMO varchar(200), FstrSrcId varchar(15), "
        "  FstrDdId varchar(15), FstrSrcOrder integer, FstrDdOrder integer, fstrgrrz varchar(50), primary key (CKD, fintOrder));\n")
                          .arg(base));
}

void registerStandIns()
{
    ClearWindowRegistry();
    RegisterWindow(QStringLiteral("TManu_Printing_DocuFrm"), WindowKind::Document, [] {
        s_ticket = new TStandIn_DocuFrm("Manu_Printing_DocuFrm", "GZD", "WorkBillMaster", "WorkbillProduct");
        return s_ticket;
    });
    RegisterWindow(QStringLiteral("TMarket_DeliverGoods_DocuFrm"), WindowKind::Document, [] {
        return new TStandIn_DocuFrm("Market_DeliverGoods_DocuFrm", "CKD", "OWarehouseMaster", "OWarehouseDetail");
    });
}

QString savedOrder(TMarket_Order_DocuFrm &w, ScriptedDialogService &dlg, int lines)
{
    fillOrder(w, lines);
    dlg.answerYesNo(true);
    w.DataSetPost1Execute();
    return w.master()->value(QStringLiteral("YWD")).toString().trimmed();
}
} // namespace

#define PUSH_ENV                                                                                                       \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                                               \
    QVERIFY2(sdb.ok(), qPrintable(sdb.error()));                                                                       \
    db::Connection &con = sdb.con();                                                                                   \
    seed(con);                                                                                                         \
    standInTables(con);                                                                                                \
    docfixture::Session session(con);                                                                                  \
    registerStandIns();                                                                                                \
    ScriptedDialogService dlg;                                                                                         \
    TMarket_Order_DocuFrm w

class OrderPushTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        OptionList.clear();
        ClearWindowRegistry();
        s_ticket = nullptr;
    }

    void copyToItemsFollowTargets()
    {
        ClearWindowRegistry();
        TMarket_Order_DocuFrm bare; // no connection: the items exist, the targets are not installed
        emit bare.CopyToPop->aboutToShow();
        QVERIFY(!bare.N1->isVisible());
        QVERIFY(!bare.N_Manu_Printing_DocuFrm->isVisible());
        QVERIFY(!bare.N_Market_DeliverGoods_DocuFrm->isVisible());
        registerStandIns();
        emit bare.CopyToPop->aboutToShow();
        QVERIFY(bare.N1->isVisible());
        QVERIFY(bare.N_Manu_Printing_DocuFrm->isVisible());
        QVERIFY(!bare.N_Market_DeliverGoods_DocuFrm->isVisible()); // YbszCbm11 off
        OptionList.insert(QStringLiteral("YbszCbm11"), QStringLiteral("-1"));
        emit bare.CopyToPop->aboutToShow();
        QVERIFY(bare.N_Market_DeliverGoods_DocuFrm->isVisible());
    }

    void pushToTicket_data()
    {
        QTest::addColumn<bool>("all");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("all lines") << true << QStringList{"1", "2", "3", "4", "5"};
        QTest::newRow("the third") << false << QStringList{"3"};
    }
    void pushToTicket()
    {
        PUSH_ENV;
        QFETCH(bool, all);
        const QString no = savedOrder(w, dlg, 5);
        // Only line 3 has parts: only it calls the copy procedure.
        con.execute(QStringLiteral("insert into Sale_YWDControlGx (YWD, fstrYWDXh, fstrBj) values (:n, '3', '封面')"), {{"n", no}});
        w.OpenBill(no);
        w.detail()->first();
        w.detail()->next();
        w.detail()->next();
        dlg.onModal([](QWidget *) { return 0; });
        if (all)
            w.N_Manu_Printing_DocuFrm->trigger();
        else
            w.N1->trigger();
        QStringList lines;
        auto r = con.exec(QStringLiteral("select fstrYwdXh, fstrYWD, fdblProductQuantity from WorkbillProduct order by fintOrder"));
        while (r.next()) {
            lines << r.value(0).toString();
            QCOMPARE(r.value(1).toString(), no);
            QCOMPARE(r.value(2).toDouble(), 1000.0);
        }
        QTEST(lines, "lines");
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillMaster where fstrCustomername = '乙包装'")), 1);
        QCOMPARE(count(con, QStringLiteral("select count(*) from CopyCalls where ywd = :n and xh = '3'"), {{"n", no}}), 1);
        QCOMPARE(count(con, QStringLiteral("select count(*) from CopyCalls")), 1);
    }

    void secondPushRefusedWithUnifiedNumbers()
    {
        PUSH_ENV;
        OptionList.insert(QStringLiteral("YbszCbm41"), QStringLiteral("-1"));
        const QString no = savedOrder(w, dlg, 1);
        dlg.onModal([](QWidget *) { return 0; });
        w.N_Manu_Printing_DocuFrm->trigger();
        QCOMPARE(scalar(con, QStringLiteral("select fstrManualID from WorkBillMaster")).toString(), no);
        w.N_Manu_Printing_DocuFrm->trigger();
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("此单已经开生产单，请下查工艺单"));
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkBillMaster")), 1);
    }

    void refusedTicketSaveLeavesNothing()
    {
        PUSH_ENV;
        const QString no = savedOrder(w, dlg, 2);
        con.execute(QStringLiteral("insert into Sale_YWDControlGx (YWD, fstrYWDXh, fstrBj) values (:n, '1', '封面')"), {{"n", no}});
        EnsureRegisteredWindow(QStringLiteral("TManu_Printing_DocuFrm"));
        s_ticket->refuseSave = true;
        w.N_Manu_Printing_DocuFrm->trigger();
        for (const char *t : {"WorkBillMaster", "WorkbillProduct", "CopyCalls"})
            QCOMPARE(count(con, QStringLiteral("select count(*) from %1").arg(QLatin1String(t))), 0);
        QVERIFY(!con.inTransaction());
    }

    void pushToDelivery()
    {
        PUSH_ENV;
        const QString old = savedOrder(w, dlg, 2);
        // An order whose number ends in 000123, one line partly delivered.
        const QString no = old.left(old.size() - 6) + QStringLiteral("000123");
        con.execute(QStringLiteral("update OperationMaster set YWD = :n where YWD = :o"), {{"n", no}, {"o", old}});
        con.execute(QStringLiteral("update OperationDetail set YWD = :n where YWD = :o"), {{"n", no}, {"o", old}});
        con.execute(QStringLiteral("update OperationDetail set fdblsendSl = 300 where fintOrder = 1"));
        w.OpenBill(no);
        TVazozodarir_OperationDocuFrm *note = nullptr;
        dlg.onModal([&note](QWidget *win) {
            note = qobject_cast<TVazozodarir_OperationDocuFrm *>(win);
            return 0;
        });
        w.N_Market_DeliverGoods_DocuFrm->trigger();
        QVERIFY(note);
        QCOMPARE(note->master()->value(QStringLiteral("fstr4")).toString(), QStringLiteral("基于销售订单123"));
        QCOMPARE(note->master()->value(QStringLiteral("fstr2")).toString(), no);
        db::DataSet &l = *note->detail();
        QCOMPARE(l.recordCount(), 2);
        l.first();
        QCOMPARE(l.value(QStringLiteral("fdblProductQuantity")).toDouble(), 700.0);
        QCOMPARE(l.value(QStringLiteral("Fdbl1")).toDouble(), 245.0);
        QCOMPARE(l.value(QStringLiteral("fdblProductMoney")).toDouble(), 245.0);
        QCOMPARE(l.value(QStringLiteral("Fdbljs")).toDouble(), 35.6);
        l.next();
        QCOMPARE(l.value(QStringLiteral("fdblProductQuantity")).toDouble(), 1000.0);
        QCOMPARE(l.value(QStringLiteral("fdblProductMoney")).toDouble(), 350.0);
        QCOMPARE(l.value(QStringLiteral("Fdbljs")).toDouble(), 50.85);
        // Not saved by the push.
        QCOMPARE(count(con, QStringLiteral("select count(*) from OWarehouseMaster")), 0);
    }

    void pushSettlementDate_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<double>("months");
        QTest::addColumn<double>("day");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("reconcile");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("by bill, 30 days") << "按单据付款" << 0.0 << 30.0 << QDate(2024, 1, 15) << "" << QDate(2024, 2, 14);
        QTest::newRow("monthly, before the reconciliation day")
            << "按月结" << 1.0 << 10.0 << QDate(2024, 1, 20) << "26" << QDate(2024, 2, 10);
        QTest::newRow("monthly, after the reconciliation day")
            << "按月结" << 1.0 << 10.0 << QDate(2024, 1, 27) << "26" << QDate(2024, 3, 10);
        QTest::newRow("31 in April") << "按月结" << 1.0 << 31.0 << QDate(2024, 3, 5) << "" << QDate(2024, 4, 28);
        QTest::newRow("day 0") << "按月结" << 0.0 << 0.0 << QDate(2024, 3, 5) << "" << QDate(2024, 3, 28);
    }
    // The delivery note takes the settlement date of the order's payment term on the login date.
    void pushSettlementDate()
    {
        QFETCH(QString, mode);
        QFETCH(double, months);
        QFETCH(double, day);
        QFETCH(QDate, today);
        QFETCH(QString, reconcile);
        QFETCH(QDate, expected);
        PUSH_ENV;
        const QString no = savedOrder(w, dlg, 2);
        con.execute(QStringLiteral("update OperationMaster set fstrFkMode = :m, fdblFkMonth = :n, fdblFkTs = :d where YWD = :y"),
                    {{"m", mode}, {"n", months}, {"d", day}, {"y", no}});
        const QDate savedLogin = LoginDate;
        const QString savedReconcile = ReconcileDay;
        LoginDate = today;
        ReconcileDay = reconcile;
        w.OpenBill(no);
        TVazozodarir_OperationDocuFrm *note = nullptr;
        dlg.onModal([&note](QWidget *win) {
            note = qobject_cast<TVazozodarir_OperationDocuFrm *>(win);
            return 0;
        });
        w.N_Market_DeliverGoods_DocuFrm->trigger();
        LoginDate = savedLogin;
        ReconcileDay = savedReconcile;
        QVERIFY(note);
        QCOMPARE(note->master()->value(QStringLiteral("fdatJsdate")).toDate(), expected);
    }
};

TAVREL_TEST(OrderPushTest);
#include "OrderPushTest.moc"
