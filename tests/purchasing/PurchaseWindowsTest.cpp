/*
 * Drives the purchase order and goods receipt windows against a scratch database, with every
 * dialog answered by a script instead of a person. A typical test seeds bills with the fixture's
 * helpers, opens a window, clicks or calls its actions, then compares the messages shown, the
 * window's datasets and the rows stored in the tables. Answers and modal callbacks have to be
 * scripted before the action that asks for them, because the action runs to its end before the
 * test gets control back. The tests share process-wide state: the window registry, the main window
 * pointer, the login and company values, the option list and the payment source type.
 */
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/FormatSelFrm.h"
#include "core/MainWindowService.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/data/Dialect.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/GridColumn.h"
#include "purchasing/Purc_InStorage_DocuUnt.h"
#include "purchasing/Purc_Order_DocuUnt.h"
#include "purchasing/PurchasingWindows.h"
#include "core/WindowRegistry.h"
#include "masterdata/Choice_SelProductFrm.h"
#include "masterdata/MasterDataPickers.h"
#include "tests/purchasing/PurchaseFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;
using namespace purchasefixture;
using Kind = ScriptedDialogService::Kind;

// Opens the common set-up in the caller's own scope, so the test body can use sdb, con, session
// and dlg by name. The order of declaration matters: locals are destroyed in reverse, so the
// dialog script and the session go before the database they were set up on. The last statement has
// no semicolon because the line using the macro supplies it.
#define WINDOW_ENV                                                                                                     \
    TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);                                                               \
    db::Connection &con = sdb.con();                                                                                   \
    Session session(con);                                                                                              \
    ScriptedDialogService dlg;                                                                                         \
    RegisterPurchasingWindows()

namespace {
// A document window of the payment's shape on the payment tables, to receive the push.
class TStandIn_PaymentFrm : public TVazozodarir_OperationDocuFrm
{
public:
    // The key, tables, state field and grid columns are all set before FormCreate(), which runs
    // last and so meets a window that is already described. The object name has no leading T,
    // while the tests register the window under TFinan_Payment_DocuFrm.
    TStandIn_PaymentFrm()
    {
        setObjectName(QStringLiteral("Finan_Payment_DocuFrm"));
        MasterDetailDataSet1->KeyField = QStringLiteral("FKD");
        MasterDetailDataSet1->MasterTableName = QStringLiteral("StockSettleMaster");
        MasterDetailDataSet1->TableStructor = {QStringLiteral("CREATE TABLE [#StockSettleDetail] (FKD varchar(15), fintOrder int)")};
        StateField = QStringLiteral("fstrManualID");
        DBGridEh1->addColumn(QStringLiteral("fintOrder"));
        DBGridEh1->addColumn(QStringLiteral("fstr4"));
        DBGridEh1->addColumn(QStringLiteral("fstrSrcId"));
        FormCreate();
    }
};

// Gives an empty string when no message was shown, so a missing message appears as a failed
// comparison instead of a call to last() on an empty list. It also serves as the failure text
// where a save was expected to go through.
QString lastMessage(const ScriptedDialogService &dlg)
{
    const QStringList t = dlg.texts(Kind::Message);
    return t.isEmpty() ? QString() : t.last();
}
} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. A test without such a slot runs once and has to choose its database engine itself.
class PurchaseWindowsTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs after each test row, including one that failed or was skipped, so windows and factories
    // registered by one row are not met by the next.
    void cleanup() { ClearWindowRegistry(); }

    void newOrder_data() { testsupport::addEngineRows(); }
    // A new order: six empty lines (one in the simple edition), open, the company's address and invoice-to text, zero totals;
    // the save refuses without supplier, delivery date or with a delivery date too early.
    void newOrder()
    {
        WINDOW_ENV;
        // The company values are globals and are set before the append, since the new order takes
        // its defaults from them. The two texts differ, so a swap of the address and the
        // invoice-to field would be noticed.
        CompanyAddress = QStringLiteral("印刷厂路1号");
        CompanyInfo1 = QStringLiteral("开票到本厂");
        TPurc_Order_DocuFrm w;
        QVERIFY(w.master()->append());
        // The append alone creates the empty lines; the test adds none itself.
        QCOMPARE(w.detail()->recordCount(), IsSimpleEdition() ? 1 : 6);
        QCOMPARE(w.master()->value(QStringLiteral("fstr4")).toString(), QStringLiteral("未定"));
        QCOMPARE(w.master()->value(QStringLiteral("fstr8")).toString(), CompanyAddress);
        QCOMPARE(w.master()->value(QStringLiteral("fstrKpto")).toString(), CompanyInfo1);
        QCOMPARE(w.master()->value(QStringLiteral("fdblWbMoney")).toDouble(), 0.0);
        // The line's sizes side by side: as bought, then as cut.
        QStringList captions;
        for (int c = 2; c < 6; ++c)
            captions << w.DBGridEh1->column(c)->title();
        QCOMPARE(captions, (QStringList{QStringLiteral("物料代码"), QStringLiteral("物料名称"), QStringLiteral("规格"),
                                        QStringLiteral("分切尺寸")}));

        // Each save attempt is given its own yes answer beforehand. The attempts then fill one gap
        // at a time, so each message can be tied to the single value still missing: first the
        // supplier, then the delivery date, then a valid delivery date.
        dlg.answerYesNo(true);
        w.DataSetPost1Execute();
        QCOMPARE(lastMessage(dlg), QStringLiteral("'供应商'不能为空"));
        w.master()->setValue(QStringLiteral("fstrSupplyID"), QStringLiteral("S001"));
        w.master()->setValue(QStringLiteral("fstrSupplyName"), QStringLiteral("供应商一"));
        dlg.answerYesNo(true);
        w.DataSetPost1Execute();
        QCOMPARE(lastMessage(dlg), QStringLiteral("'交货日期'不能为空"));
        // Two days before the login date is the nearest date that is refused. With a login date of
        // the 10th, the 8th is rejected here and the 9th is accepted further down, which pins the
        // limit to the exact day.
        w.master()->setValue(QStringLiteral("fdatJHDate"), QDateTime(LoginDate.addDays(-2), QTime(0, 0)));
        dlg.answerYesNo(true);
        w.DataSetPost1Execute();
        QCOMPARE(lastMessage(dlg), QStringLiteral("'无效日期'不能为空"));
        // The day before the make date is accepted; a line with a material is saved and audited.
        w.master()->setValue(QStringLiteral("fdatJHDate"), QDateTime(LoginDate.addDays(-1), QTime(0, 0)));
        // Only the first of the empty lines is filled. The order must still save, so lines left
        // without a material do not block it.
        w.detail()->moveTo(0);
        w.detail()->edit();
        w.detail()->setValue(QStringLiteral("fstrProductID"), QStringLiteral("M1"));
        w.detail()->setValue(QStringLiteral("fstrProductName"), QStringLiteral("铜版纸"));
        // The counted quantity is reached through names.count, the window's own name for that
        // field, so the test follows the window's choice of column. The same 100 also goes into
        // fdblProductQuantity.
        w.detail()->setValue(w.names.count, 100.0);
        w.detail()->setValue(QStringLiteral("fdblProductQuantity"), 100.0);
        w.detail()->setValue(QStringLiteral("fdblProductPrice"), 2.0);
        // The amounts are worked out while the line is still being edited, before its post. 100 at
        // a price of 2 gives 200, which the query below expects in both money columns of the
        // stored order.
        w.CountMoney();
        w.detail()->post();
        dlg.answerYesNo(true);
        w.DataSetPost1Execute();
        // A refused save leaves the master in edit mode, so leaving that mode is the sign of
        // success. If it is still editing, the last message is printed as the reason.
        QVERIFY2(!w.master()->isEditing(), qPrintable(lastMessage(dlg)));
        const QString no = w.master()->value(QStringLiteral("SOD")).toString().trimmed();
        QCOMPARE(state(con, QStringLiteral("StockOrderMaster"), QStringLiteral("SOD"), QStringLiteral("fstr4"), no),
                 QStringLiteral("已审核:1"));
        // Reads the totals back from the table instead of the window's dataset, which proves that
        // they were stored and not merely shown.
        auto r = con.exec(QStringLiteral("select fdblWbMoney, fdblBillMoney from StockOrderMaster where SOD = :no"),
                          {{QStringLiteral("no"), no}});
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toDouble(), 200.0);
        QCOMPARE(r.value(1).toDouble(), 200.0);
        // No receipt yet.
        w.DrillDownClick();
        QCOMPARE(lastMessage(dlg), QStringLiteral("没有相对应的入库单"));
    }

    void orderTicketColumns_data() { testsupport::addEngineRows(); }
    // An order line made from a job ticket carries the ticket's customer, item, size and
    // quantities in columns hidden by default, read-only; a buyer who shows one reads the line's
    // value in it.
    void orderTicketColumns()
    {
        WINDOW_ENV;
        // The fixture's order has no ticket data, so the update that follows fills the five ticket
        // fields on its line. The values all differ, which lets the displayed text identify the
        // field it came from.
        insertOrder(con, QStringLiteral("SOD0000001"), {5}, false);
        testsupport::executeOnAuditRoad(con, QStringLiteral("update StockOrderDetail set FstrsrcID = 'GZD0000001', fstrxsdd = '客户甲', fstrcogm = '彩盒', "
                                   "fstrslx = '100*200', fstrmbb = '1000个', fstrmbgjz = '250' where SOD = 'SOD0000001'"));
        // The buyer's stored choice, as the settings dialog writes it for such a column: shown, not typed in.
        const int t = db::dialect::trueFlag(con.dialect());
        // The choice is stored under the login user before the window is built, so it is in place
        // whenever the window reads it. The value for true comes from the dialect because the
        // engines need not store it alike. The row says not read-only (0), yet the column must
        // stay read-only below: a stored choice can show a ticket column but cannot open it for
        // typing.
        con.execute(QStringLiteral("insert into Base_BillFormatControl (UserID, fstrType, fstrcolName, fbitreadonly, fbitvisible) "
                                   "values (:u, 'SOD', 'fstrxsdd', 0, :t)"),
                    {{QStringLiteral("u"), LoginUserId}, {QStringLiteral("t"), t}});
        TPurc_Order_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        w.OpenBill(QStringLiteral("SOD0000001"));
        const QList<std::pair<QString, QString>> columns{{QStringLiteral("fstrxsdd"), QStringLiteral("工单客户名称")},
                                                         {QStringLiteral("fstrcogm"), QStringLiteral("工单印刷名称")},
                                                         {QStringLiteral("fstrslx"), QStringLiteral("工单印刷规格")},
                                                         {QStringLiteral("fstrmbb"), QStringLiteral("工单印件数量")},
                                                         {QStringLiteral("fstrmbgjz"), QStringLiteral("工单材料数量")}};
        // All five columns must exist with their captions and be read-only, but only fstrxsdd, the
        // one with a stored choice, may be visible. The other four show that hidden is the default
        // and that one choice does not spill over to its neighbours.
        for (const auto &[field, title] : columns) {
            widgets::GridColumn *c = w.DBGridEh1->columnByField(field);
            QVERIFY2(c, qPrintable(field));
            QCOMPARE(c->title(), title);
            QVERIFY(c->isReadOnly());
            QCOMPARE(c->isVisible(), field == QLatin1String("fstrxsdd"));
        }
        // The text is taken from the grid's model at the column's current position, not from the
        // dataset, so the check covers what the buyer sees in the first row.
        const int column = w.DBGridEh1->columnIndex(w.DBGridEh1->columnByField(QStringLiteral("fstrxsdd")));
        QAbstractItemModel *model = w.DBGridEh1->view()->model();
        QCOMPARE(model->data(model->index(0, column)).toString(), QStringLiteral("客户甲"));
    }

    void linesShownInOrder_data() { testsupport::addEngineRows(); }
    // An audit's write-back can leave a bill's lines stored out of their order (the second line
    // ahead of the first); opened to be looked at, the bill still shows its lines in order.
    void linesShownInOrder()
    {
        WINDOW_ENV;
        insertReceipt(con, QStringLiteral("RKD1"), QString(), {{1, 5}, {2, 7}});
        testsupport::executeOnAuditRoad(con, QStringLiteral("update IWarehouseDetail set fintOrder = fintOrder + 10 where RKD = 'RKD1'"));
        testsupport::executeOnAuditRoad(con, QStringLiteral("update IWarehouseDetail set fintOrder = 13 - fintOrder where RKD = 'RKD1'"));
        TPurc_InStorage_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        w.OpenBill(QStringLiteral("RKD1"));
        QAbstractItemModel *model = w.DBGridEh1->view()->model();
        const int order = w.DBGridEh1->columnIndex(w.DBGridEh1->columnByField(QStringLiteral("fintOrder")));
        const int item = w.DBGridEh1->columnIndex(w.DBGridEh1->columnByField(QStringLiteral("fstrProductID")));
        // Both the number and the material are checked for each row. Numbers alone would also come
        // out as 1 and 2 if the grid merely counted its rows; M2 ahead of M1 shows that whole
        // lines were sorted by their stored number.
        QCOMPARE(model->data(model->index(0, order)).toString(), QStringLiteral("1"));
        QCOMPARE(model->data(model->index(0, item)).toString(), QStringLiteral("M2"));
        QCOMPARE(model->data(model->index(1, order)).toString(), QStringLiteral("2"));
        QCOMPARE(model->data(model->index(1, item)).toString(), QStringLiteral("M1"));
    }

    void orderSupplierFirst_data()
    {
        // The engine is cast to int because the column is declared as int and Qt Test insists that
        // a streamed value has the declared type. Each engine gets five rows, three without a
        // supplier and two with one, so ten in all.
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("area");
        QTest::addColumn<bool>("withSupplier");
        for (const auto &[engine, name] : {std::pair{int(db::Dialect::SQLite), "sqlite"}, std::pair{int(db::Dialect::PostgreSQL), "postgres"}}) {
            QTest::addRow("%s grid without supplier", name) << engine << "grid" << false;
            QTest::addRow("%s discount rate without supplier", name) << engine << "fdbl3Edt" << false;
            QTest::addRow("%s discount without supplier", name) << engine << "fdbl4Edt" << false;
            QTest::addRow("%s grid with supplier", name) << engine << "grid" << true;
            QTest::addRow("%s discount rate with supplier", name) << engine << "fdbl3Edt" << true;
        }
    }
    // Entering the lines or a typed discount of a new order before its supplier warns and sends
    // the focus back to the supplier's name; with a supplier nothing is said.
    void orderSupplierFirst()
    {
        QFETCH(QString, area);
        QFETCH(bool, withSupplier);
        WINDOW_ENV;
        TPurc_Order_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.master()->append());
        if (withSupplier) {
            w.master()->setValue(QStringLiteral("fstrSupplyID"), QStringLiteral("S001"));
            w.master()->setValue(QStringLiteral("fstrSupplyName"), QStringLiteral("供应商一"));
        }
        // Messages are counted from this point, so anything said while the order was being created
        // does not matter. With a supplier the count must stay the same; without one it must grow
        // by exactly one, which also catches a warning repeated as the focus moves back.
        const int before = dlg.texts(Kind::Message).size();
        if (area == QLatin1String("grid")) {
            // A real click is needed here rather than a value set in the dataset, because the
            // warning hangs on entering the grid or the edit.
            testsupport::clickCell(w.DBGridEh1, 0, QStringLiteral("fdblProductQuantity"));
        } else {
            auto *edit = w.findChild<QWidget *>(area);
            QVERIFY(edit);
            QVERIFY(edit->isVisible());
            QTest::mouseClick(edit, Qt::LeftButton);
        }
        if (withSupplier) {
            QCOMPARE(dlg.texts(Kind::Message).size(), before);
            return;
        }
        QCOMPARE(dlg.texts(Kind::Message).size(), before + 1);
        QCOMPARE(lastMessage(dlg), QStringLiteral("'供应商'不能为空"));
        // focusWidget() is null when no widget of the application has the focus, so it is tested
        // before its name is read. The failure text then tells where the focus really went.
        QVERIFY2(QApplication::focusWidget() && QApplication::focusWidget()->objectName() == QLatin1String("fstrSupplyNameEdt"),
                 qPrintable(testsupport::focusName()));
    }

    // The audited receipt carried on into a payment (full edition): the opening payable, the
    // supplier's unused advances by date and the receipt's open amount, proposed in full, last.
    void pushToPayment()
    {
        // Checked before the scratch database is built, so a run without the server skips the test
        // instead of failing on the connection. The engine is fixed to PostgreSQL, which is why
        // the set-up is written out here instead of using WINDOW_ENV.
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        RegisterPurchasingWindows();
        RegisterWindow(QStringLiteral("TFinan_Payment_DocuFrm"), WindowKind::Document, [] { return new TStandIn_PaymentFrm; });
        insertReceipt(con, QStringLiteral("RKD1"), QString(), {{0, 40}});
        QCOMPARE(audit(QStringLiteral("RKD"), QStringLiteral("RKD1"), true), 0);
        // The open amount is written after the audit, so the audit cannot overwrite it. Of the
        // four payments only P1 and P2 count as unused advances: P3 is not audited (fbitIsCheck 0)
        // and P4 has nothing left (fdbl4 0). P1 is inserted first but dated later, so the order of
        // insertion cannot pass for the order by date.
        con.executeScript(QStringLiteral(
            "update IWarehouseMaster set fdblwqJE1 = 70.004, fdatJsdate = '2027-01-25' where RKD = 'RKD1';\n"
            "insert into SupplyINIT (fstrSupplyID, fdblQmsl, fdblQmykp, fdblbalancewai) values ('S001', 10, 5, 12);\n"
            "insert into StockSettleMaster (FKD, fstrSupplyID, fbitIsCheck, fbitFk, fdatMakeDate, fdblBillMoney, fdbl4) values "
            "  ('P1', 'S001', 1, 1, '2026-10-01', 100, 30), ('P2', 'S001', 1, 1, '2026-09-01', 50, 20), "
            "  ('P3', 'S001', 0, 1, '2026-09-01', 50, 20), ('P4', 'S001', 1, 1, '2026-09-01', 50, 0);\n"));
        auto *receipt = qobject_cast<TPurc_InStorage_DocuFrm *>(EnsureRegisteredWindow(QStringLiteral("TPurc_InStorage_DocuFrm")));
        QVERIFY(receipt && receipt->N_Finan_Payment_DocuFrm);
        QCOMPARE(receipt->N_Finan_Payment_DocuFrm->text(), QStringLiteral("付款单"));
        receipt->OpenBill(QStringLiteral("RKD1"));
        // Payables kept by invoice: the copy-to menu opened by its button offers no payment.
        const QString basis = PaymentSourceType;
        // The click returns with the menu still open, so the item's visibility is read at that
        // moment and the menu is then hidden, leaving the button free for the next call. The
        // lambda is called once for each source type on the same receipt, which shows that the
        // offer follows the current setting and is not fixed when the window is made.
        const auto copyToOffersPayment = [receipt] {
            receipt->show();
            QTest::mouseClick(receipt->CopyToBtn, Qt::LeftButton);
            const bool offered = receipt->N_Finan_Payment_DocuFrm->isVisible();
            receipt->CopyToPop->hide();
            return offered;
        };
        PaymentSourceType = QStringLiteral("采购发票");
        QVERIFY(!copyToOffersPayment());
        PaymentSourceType = QStringLiteral("采购入库");
        QVERIFY(copyToOffersPayment());
        QStringList lines;
        QString header;
        // Runs when the payment window would be shown modally and takes its contents while the
        // window is at hand. It only gathers strings, since the checks leave a function with a
        // plain return, which does not fit a lambda returning int. The comparisons therefore wait
        // until the trigger is over.
        dlg.onModal([&](QWidget *w) {
            auto *p = static_cast<TVazozodarir_OperationDocuFrm *>(w);
            header = p->master()->value(QStringLiteral("fstrBillType")).toString() + u':'
                     + p->master()->value(QStringLiteral("fstrSupplyID")).toString() + u':'
                     + p->master()->value(QStringLiteral("fstrSupplyName")).toString();
            db::DataSet &d = *p->detail();
            for (int r = 0; r < d.recordCount(); ++r) {
                d.moveTo(r);
                // Each line is flattened to type:source:bill amount:balance:proposed payment, so
                // one list comparison covers the values, the number of lines and their order.
                lines << d.value(QStringLiteral("fstr4")).toString() + u':' + d.value(QStringLiteral("fstrSrcId")).toString() + u':'
                             + QString::number(d.value(QStringLiteral("fdblBillMoney")).toDouble()) + u':'
                             + QString::number(d.value(QStringLiteral("fdblBalanceMoney")).toDouble()) + u':'
                             + QString::number(d.value(QStringLiteral("fdblFKMoney")).toDouble());
            }
            return 0;
        });
        receipt->N_Finan_Payment_DocuFrm->trigger();
        // The global setting is put back and the receipt hidden before the comparisons, because a
        // failing comparison returns from the test at once and would skip anything after it.
        PaymentSourceType = basis;
        receipt->hide();
        QCOMPARE(header, QStringLiteral("供应商:S001:供应商一"));
        // The opening line adds 10 and 5 to 15 and shows the 12 still open. P2 of September comes
        // before P1 of October, and neither proposes a payment. The receipt has 80 billed and 70
        // open, and all 70 are proposed. The stored 70.004 must have been rounded by then, as
        // QString::number would print 70.004 in full.
        QCOMPARE(lines, (QStringList{QStringLiteral("期初应付:QCYF:15:12:0"), QStringLiteral("预付款:P2:50:20:0"),
                                     QStringLiteral("预付款:P1:100:30:0"), QStringLiteral("采购入库:RKD1:80:70:70")}));
    }

    // Each way from a receipt on to another bill shows only with the right to that bill's
    // register: withheld, the function menu and the copy-to menu, opened by their buttons, do
    // not offer it; the others stay.
    void receiptWaysFollowRegisterRights_data()
    {
        // Each row takes away one right and names the menu items that must vanish with it. The
        // order right governs one item; the other three govern two each, which makes seven items
        // over the two menus.
        QTest::addColumn<QString>("withheld");
        QTest::addColumn<QStringList>("hidden");
        QTest::newRow("order") << QStringLiteral("Cggl_Reg_StockOrderAct") << QStringList{QStringLiteral("UpItm")};
        QTest::newRow("invoice") << QStringLiteral("Cggl_Reg_CgfpAct")
                                 << QStringList{QStringLiteral("N_Purc_Invoice_EdtFrm"), QStringLiteral("DownInvoiceItm")};
        QTest::newRow("return") << QStringLiteral("Cggl_Reg_ThsqAct")
                                << QStringList{QStringLiteral("N_Purc_ReturnGoods_DocuFrm"), QStringLiteral("DownReturnItm")};
        QTest::newRow("payment") << QStringLiteral("Cwgl_Reg_FkdAct")
                                 << QStringList{QStringLiteral("N_Finan_Payment_DocuFrm"), QStringLiteral("DownPaymentItm")};
    }
    void receiptWaysFollowRegisterRights()
    {
        QFETCH(QString, withheld);
        QFETCH(QStringList, hidden);
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        RegisterPurchasingWindows();
        RegisterWindow(QStringLiteral("TFinan_Payment_DocuFrm"), WindowKind::Document, [] { return new TStandIn_PaymentFrm; });
        const QString basis = PaymentSourceType;
        // The payment items also depend on this setting, as pushToPayment shows. Set to receipts,
        // it leaves the withheld right as the only reason for them to be missing.
        PaymentSourceType = QStringLiteral("采购入库");
        QWidget main;
        // All four actions exist and only the withheld one is disabled. In the invoice row, for
        // example, Cggl_Reg_CgfpAct is off and the other three are on, so a right is withheld by a
        // disabled action rather than by an absent one.
        for (const char *right : {"Cggl_Reg_StockOrderAct", "Cggl_Reg_CgfpAct", "Cggl_Reg_ThsqAct", "Cwgl_Reg_FkdAct"}) {
            auto *a = new QAction(&main);
            a->setObjectName(QLatin1String(right));
            a->setEnabled(withheld != QLatin1String(right));
        }
        SetMainWindow(&main);
        insertReceipt(con, QStringLiteral("RKD1"), QString(), {{0, 40}});
        QCOMPARE(audit(QStringLiteral("RKD"), QStringLiteral("RKD1"), true), 0);
        auto *receipt = qobject_cast<TPurc_InStorage_DocuFrm *>(EnsureRegisteredWindow(QStringLiteral("TPurc_InStorage_DocuFrm")));
        QVERIFY(receipt);
        receipt->OpenBill(QStringLiteral("RKD1"));
        receipt->show();
        QStringList offered;
        // The menus are opened through their buttons and read while open, because the offer is
        // judged as the user meets it. Names from both menus go into one list; entries without an
        // object name, such as separators, cannot be matched and are left out.
        for (const auto &[button, menu] : {std::pair{receipt->FunBtn, receipt->FunPop}, std::pair{receipt->CopyToBtn, receipt->CopyToPop}}) {
            QTest::mouseClick(button, Qt::LeftButton);
            for (QAction *a : menu->findChildren<QAction *>())
                if (a->isVisible() && !a->objectName().isEmpty())
                    offered << a->objectName();
            menu->hide();
        }
        receipt->hide();
        // The main window here is a local widget, so the global pointer is cleared before the
        // widget is destroyed at the end of the function.
        SetMainWindow(nullptr);
        PaymentSourceType = basis;
        // The comparison works in both directions: an item must be missing if the row hides it and
        // present if not. In the order row UpItm has to be absent and the other six offered, so a
        // menu that came up empty would fail as well.
        for (const char *item : {"UpItm", "N_Purc_Invoice_EdtFrm", "DownInvoiceItm", "N_Purc_ReturnGoods_DocuFrm", "DownReturnItm",
                                 "N_Finan_Payment_DocuFrm", "DownPaymentItm"})
            QCOMPARE(offered.contains(QLatin1String(item)), !hidden.contains(QLatin1String(item)));
    }

    void receiptNeedsSupplierFirst_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("area");
        // Two engines times six places to click give twelve rows, each named engine/area so that a
        // failure tells which place was not guarded.
        for (const auto &[engine, ename] : {std::pair{int(db::Dialect::SQLite), "sqlite"}, std::pair{int(db::Dialect::PostgreSQL), "postgres"}})
            for (const char *area : {"lines", "fdblWbMoneyEdt", "fstrManualIDEdt", "fstr11Edt", "FstrStockDepartNameEdt", "fstrMemoEdt"})
                QTest::addRow("%s/%s", ename, area) << engine << QString::fromLatin1(area);
    }
    // A new receipt without its supplier: a click into its lines, its contact, reference number,
    // purchaser, memo or total says "'供应商'不能为空" and puts the cursor on the supplier's name.
    void receiptNeedsSupplierFirst()
    {
        QFETCH(QString, area);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        RegisterPurchasingWindows();
        TPurc_InStorage_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.master()->append());
        if (area == QLatin1String("lines")) {
            QVERIFY(testsupport::clickCell(w.DBGridEh1, 0, QStringLiteral("fstrProductID")));
        } else {
            auto *box = w.findChild<QWidget *>(area);
            QVERIFY(box && box->isVisible());
            QTest::mouseClick(box, Qt::LeftButton);
        }
        // The whole list of messages is compared, not just the last one. A second warning, for
        // instance one set off by the focus moving back, would fail the test.
        QCOMPARE(dlg.texts(Kind::Message), QStringList{QStringLiteral("'供应商'不能为空")});
        QCOMPARE(QApplication::focusWidget(), w.findChild<QWidget *>(QStringLiteral("fstrSupplyNameEdt")));
    }

    void receiptHeaderLists_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("taken");
        for (const auto &[engine, ename] : {std::pair{int(db::Dialect::SQLite), "sqlite"}, std::pair{int(db::Dialect::PostgreSQL), "postgres"}}) {
            QTest::addRow("%s/contact", ename) << engine << QStringLiteral("fstrManualIDEdt") << QStringLiteral("fstrManualID")
                                               << QStringLiteral("张三");
            QTest::addRow("%s/shipper", ename) << engine << QStringLiteral("fstr7Edt") << QStringLiteral("fstr7") << QStringLiteral("张三");
        }
        // The delivery method is tried on PostgreSQL only, while the contact and the shipper run
        // on both engines.
        QTest::addRow("postgres/delivery") << int(db::Dialect::PostgreSQL) << QStringLiteral("fstr2Edt") << QStringLiteral("fstr2")
                                           << QStringLiteral("送货");
    }
    // A receipt's contact and shipper are chosen from the supplier's contact names, its delivery
    // method from the methods: the edit's button shows the list, Return takes the row.
    void receiptHeaderLists()
    {
        QFETCH(QString, edit);
        QFETCH(QString, field);
        QFETCH(QString, taken);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        RegisterPurchasingWindows();
        // The contact is stored under S001, the same supplier the receipt is given below, so that
        // the list has a name to offer. No delivery method is inserted by this test, so the one it
        // expects has to be there already.
        con.execute(QStringLiteral("insert into SupplyLMInfo (fstrSupplyID, fintOrder, FstrLMName) values ('S001', 1, '张三')"));
        TPurc_InStorage_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.master()->append());
        w.master()->setValue(QStringLiteral("fstrSupplyID"), QStringLiteral("S001"));
        w.master()->setValue(QStringLiteral("fstrSupplyName"), QStringLiteral("供应商一"));
        auto *box = w.findChild<widgets::DbEdit *>(edit);
        QVERIFY(box);
        // An edit on a page that is not in front is not visible and its button could not be
        // clicked, so the second page is brought forward first.
        if (!box->isVisible())
            w.HidePageC->setCurrentWidget(w.TabSheet2);
        auto *button = box->findChild<QToolButton *>();
        QVERIFY(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(w.ListGrd->isVisible());
        // Return is pressed without moving in the list, so it takes the row on which the list
        // opens. The list must close by itself afterwards, and the value must be in the master
        // field, not only in the edit's text.
        testsupport::pressKey(Qt::Key_Return);
        QVERIFY(!w.ListGrd->isVisible());
        QCOMPARE(w.master()->value(field).toString().trimmed(), taken);
        QVERIFY2(dlg.texts(Kind::Message).isEmpty(), qPrintable(dlg.texts(Kind::Message).join(u'|')));
    }

    void push_data() { testsupport::addEngineRows(); }
    // Pushing an order of 100 with 40 arrived gives a receipt line of 60 that names the order
    // line; after its audit the order line has 100 arrived. The receipt refuses another supplier
    // once a line has a material.
    void push()
    {
        WINDOW_ENV;
        insertOrder(con, QStringLiteral("SOD1"), {100, 10}, true);
        // An earlier receipt delivers 40 of the first order line and nothing of the second. Its
        // audit is what books the arrival, leaving 60 and 10 to be pushed.
        insertReceipt(con, QStringLiteral("RKD0"), QStringLiteral("SOD1"), {{1, 40}});
        QCOMPARE(audit(QStringLiteral("RKD"), QStringLiteral("RKD0"), true), 0);
        auto *order = qobject_cast<TPurc_Order_DocuFrm *>(EnsureRegisteredWindow(QStringLiteral("TPurc_Order_DocuFrm")));
        QVERIFY(order);
        order->OpenBill(QStringLiteral("SOD1"));
        dlg.answerYesNo(true); // the follow-up question
        TPurc_InStorage_DocuFrm *receipt = nullptr;
        // The callback only keeps the window and ends its modal show. The test goes on working
        // with the same receipt afterwards, so its bill has to remain open and unsaved once the
        // push has returned.
        dlg.onModal([&](QWidget *w) {
            receipt = qobject_cast<TPurc_InStorage_DocuFrm *>(w);
            return 0;
        });
        order->PushToReceipt();
        // value(0) gives an empty string if no question was asked, so this check fails cleanly
        // instead of reading past the end of the list.
        QVERIFY(dlg.texts(Kind::YesNo).value(0).startsWith(QStringLiteral("此采购订单已有入库单,单据号：RKD0")));
        QVERIFY(receipt);
        db::DataSet &lines = *receipt->detail();
        QCOMPARE(lines.recordCount(), 2);
        lines.moveTo(0);
        QCOMPARE(lines.value(receipt->names.count).toDouble(), 60.0);
        QCOMPARE(lines.value(QStringLiteral("FstrSrcId")).toString(), QStringLiteral("SOD1"));
        QCOMPARE(lines.value(QStringLiteral("FstrSrcOrder")).toString(), QStringLiteral("1"));
        QCOMPARE(receipt->master()->value(QStringLiteral("fstr3")).toString(), QStringLiteral("SOD1"));
        receipt->SupplierBtnClick();
        QCOMPARE(lastMessage(dlg), QStringLiteral("已经输入物料,不能更换供应商"));
        // With this option at -1 the strict purchasing process is on and a material may no longer
        // be added by hand. The lines that came from the order stay, and the receipt can still be
        // saved below.
        OptionList.insert(QStringLiteral("YbszCbm9"), QStringLiteral("-1"));
        receipt->MaterialBtnClick();
        QCOMPARE(lastMessage(dlg), QStringLiteral("已经启用严格采购流程(采购订单-采购入库-发票),不能增加材料"));
        dlg.answerYesNo(true);
        receipt->DataSetPost1Execute();
        QVERIFY2(!receipt->master()->isEditing(), qPrintable(lastMessage(dlg)));
        QCOMPARE(arrivals(con, QStringLiteral("SOD1")), (QStringList{QStringLiteral("1:100"), QStringLiteral("2:10")}));
        // Un-auditing the receipt through the window takes its arrivals back (no invoice,
        // payment or return documents exist yet to block it), and auditing again restores them.
        receipt->CheckActExecute();
        // The same action switches between un-auditing and auditing. The first call takes back
        // only what this receipt brought, 100 - 60 = 40 and 10 - 10 = 0, so the 40 of the earlier
        // receipt stay booked. The second call adds them again.
        QCOMPARE(arrivals(con, QStringLiteral("SOD1")), (QStringList{QStringLiteral("1:40"), QStringLiteral("2:0")}));
        receipt->CheckActExecute();
        QCOMPARE(arrivals(con, QStringLiteral("SOD1")), (QStringList{QStringLiteral("1:100"), QStringLiteral("2:10")}));
        // The order now cannot be un-audited on the full edition.
        if (con.dialect() == db::Dialect::PostgreSQL) {
            // The order is opened again so that its window works from the bill as it stands after
            // the receipts, not from what it read before the push.
            order->OpenBill(QStringLiteral("SOD1"));
            order->CheckActExecute();
            QVERIFY(lastMessage(dlg).startsWith(QStringLiteral("单据已被采购入库调用,不能消审,请先消审入库单号：")));
        }
    }

    void pushOfAnOrderReceivedInFull_data() { testsupport::addEngineRows(); }
    // An order whose every line came in full has nothing left to push: the copy-to item says so
    // at once and opens no receipt (an empty one took a number and waited to be closed).
    void pushOfAnOrderReceivedInFull()
    {
        WINDOW_ENV;
        insertOrder(con, QStringLiteral("SOD1"), {100, 10}, true);
        insertReceipt(con, QStringLiteral("RKD0"), QStringLiteral("SOD1"), {{1, 100}, {2, 10}});
        QCOMPARE(audit(QStringLiteral("RKD"), QStringLiteral("RKD0"), true), 0);
        QCOMPARE(arrivals(con, QStringLiteral("SOD1")), (QStringList{QStringLiteral("1:100"), QStringLiteral("2:10")}));
        // The clerk may make receipts: the order's copy-to menu offers "采购入库".
        QWidget main;
        (new QAction(&main))->setObjectName(QStringLiteral("Purc_InStorage_DocuFrm_AddAct"));
        // The right to make receipts is given by an action of this name on the main window. The
        // widget is local, hence the guard below: declared after it, the guard runs first on the
        // way out and clears the global pointer before the widget goes, even when a failed check
        // returns early.
        SetMainWindow(&main);
        const auto noMain = qScopeGuard([] { SetMainWindow(nullptr); });
        auto *order = qobject_cast<TPurc_Order_DocuFrm *>(EnsureRegisteredWindow(QStringLiteral("TPurc_Order_DocuFrm")));
        QVERIFY(order);
        QVERIFY(testsupport::activate(order));
        order->OpenBill(QStringLiteral("SOD1"));
        QVERIFY(order->N_Purc_InStorage_DocuFrm && order->N_Purc_InStorage_DocuFrm->isVisible()
                && order->N_Purc_InStorage_DocuFrm->isEnabled());
        // No modal show is scripted: an (empty) receipt shown fails the test.
        order->N_Purc_InStorage_DocuFrm->trigger(); // the copy-to menu's "采购入库"
        // If nothing was shown, Modal stands in as the kind, so the comparison fails instead of
        // calling last() on an empty list. Otherwise the last thing shown has to be a plain
        // message.
        QCOMPARE(dlg.shown().size() ? dlg.shown().last().kind : Kind::Modal, Kind::Message);
        QVERIFY2(dlg.texts(Kind::YesNo).isEmpty(), "asked whether to make another receipt of nothing");
        QCOMPARE(lastMessage(dlg), QStringLiteral("此采购订单已全部入库,没有要入库的物料"));
        // One line half received: the push goes on and carries that line alone.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update StockOrderDetail set fdblArriveQuantity = 4 where SOD = 'SOD1' and fintOrder = 2"));
        TPurc_InStorage_DocuFrm *receipt = nullptr;
        // Counts the shows as well as keeping the window, so a push that opened the receipt twice
        // would be noticed.
        int receiptsShown = 0;
        dlg.answerYesNo(true); // the follow-up question
        dlg.onModal([&](QWidget *w) {
            ++receiptsShown;
            receipt = qobject_cast<TPurc_InStorage_DocuFrm *>(w);
            return 0;
        });
        order->N_Purc_InStorage_DocuFrm->trigger();
        QVERIFY(dlg.texts(Kind::YesNo).value(0).startsWith(QStringLiteral("此采购订单已有入库单,单据号：RKD0")));
        QCOMPARE(receiptsShown, 1);
        QVERIFY(receipt);
        QCOMPARE(receipt->detail()->recordCount(), 1);
        receipt->detail()->moveTo(0);
        QCOMPARE(receipt->detail()->value(receipt->names.count).toDouble(), 6.0);
    }

    void receiptLineWarehouse_data() { testsupport::addEngineRows(); }
    // A material picked into a receipt line without a size row goes to the warehouse it is kept
    // in (the simple edition's picker has no size rows at all); the warehouse column's button
    // picks another; the saved line keeps it.
    void receiptLineWarehouse()
    {
        WINDOW_ENV;
        // Both sets of pickers must be registered besides the purchasing windows, since the cell
        // buttons of this test open pickers for materials and for warehouses.
        RegisterMasterDataPickers();
        RegisterMaterialPickers();
        con.execute(QStringLiteral("insert into Product (fstrProductID, fstrProductName, fstrProductUnit, fstrProductUnit2, "
                                   "fdblXs, FstrCgSupplyId) values ('M7', '光膜', 'kg', 'kg', 0, 'S001')"));
        // This row links M7 to warehouse 01 and is where the first expected warehouse comes from.
        // Warehouse 02 exists only to be picked by hand later, which makes the default and the
        // choice easy to tell apart.
        con.execute(QStringLiteral("insert into StockInit (FSTRPRODUCTID, fstrproductstyle, fstrOhID, fstrohname) "
                                   "values ('M7', '', '01', '原料仓')"));
        con.execute(QStringLiteral("insert into Warehouse (WhCode, WhName) values ('01', '原料仓'), ('02', '辅料仓')"));
        TPurc_InStorage_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.master()->append());
        w.master()->setValue(QStringLiteral("fstrSupplyID"), QStringLiteral("S001"));
        w.master()->setValue(QStringLiteral("fstrSupplyName"), QStringLiteral("供应商一"));
        // Each picker shown takes the row of `key`, as a person clicks it and then OK.
        auto pickRow = [&](const QString &field, const QString &key) {
            // The field and key are captured by value because the callback runs later, inside the
            // cell button's click, when pickRow has already returned and its arguments may be
            // gone. All results are turned into int so that the lambda has a single return type.
            dlg.onModal([field, key](QWidget *picker) {
                auto *sel = qobject_cast<TVazozodarir_FormatSelFrm *>(picker);
                if (!sel)
                    return int(QDialog::Rejected);
                // The scripted service hands over the picker in place of showing it, so the
                // callback shows it itself before a real click on OK. locate() makes the wanted
                // row current first; if the window is no picker or the row is missing, the picker
                // is rejected and the comparisons after it fail.
                picker->show();
                db::DataSet *rows = sel->dataSet();
                if (!rows || !rows->locate(field, key))
                    return int(QDialog::Rejected);
                QTest::mouseClick(picker->findChild<QPushButton *>(QStringLiteral("BtnOk")), Qt::LeftButton);
                return int(QDialog::Accepted);
            });
        };
        pickRow(QStringLiteral("fstrProductID"), QStringLiteral("M7"));
        QVERIFY(testsupport::clickCellButton(w.DBGridEh1, 0, QStringLiteral("fstrProductID")));
        // The picker was a window of its own, so the receipt is made active again before its
        // values are read and its next cell is clicked.
        QVERIFY(testsupport::activate(&w));
        QCOMPARE(w.detail()->value(QStringLiteral("fstrProductID")).toString().trimmed(), QStringLiteral("M7"));
        // Code and name are compared as one pair, so a line with the code of one warehouse and the
        // name of another would not pass.
        QCOMPARE(w.detail()->value(QStringLiteral("fstrckid")).toString() + u'/' + w.detail()->value(QStringLiteral("fstrckName")).toString(),
                 QStringLiteral("01/原料仓"));
        pickRow(QStringLiteral("WhCode"), QStringLiteral("02"));
        QVERIFY(testsupport::clickCellButton(w.DBGridEh1, 0, QStringLiteral("fstrckName")));
        QVERIFY(testsupport::activate(&w));
        QCOMPARE(w.detail()->value(QStringLiteral("fstrckid")).toString() + u'/' + w.detail()->value(QStringLiteral("fstrckName")).toString(),
                 QStringLiteral("02/辅料仓"));
        w.detail()->setValue(w.names.count, 5.0);
        w.detail()->setValue(QStringLiteral("fdblProductQuantity"), 5.0);
        w.detail()->post();
        dlg.answerYesNo(true);
        w.DataSetPost1Execute();
        QVERIFY2(!w.master()->isEditing(), qPrintable(lastMessage(dlg)));
        // Read from the table after the save, this shows that the warehouse picked by hand was
        // stored and was not replaced by the material's default of 01.
        auto r = con.exec(QStringLiteral("select fstrckid, fstrckName from IWarehouseDetail where fstrProductID = 'M7'"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toString().trimmed() + u'/' + r.value(1).toString().trimmed(), QStringLiteral("02/辅料仓"));
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so its moc file is included below, after the
// class is complete; without it the test would not link.
TAVREL_TEST(PurchaseWindowsTest);
#include "PurchaseWindowsTest.moc"
