/*
 * Plays purchasing and stores bills through their windows, by grid typing and save buttons, on a
 * scratch database, then checks what the bills did to the stock. One test goes from an order
 * through a pushed receipt to a requisition; the other starts at a typed receipt and issues the
 * stock until none is left. Both set up in the same order: database, Session, scripted dialogs,
 * seed rows. Session holds the process-wide state, so it must exist before a window is asked for
 * by name, and the answer to a prompt must be scripted before the click that raises it.
 */
#include "core/BillAudit.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "purchasing/Purc_InStorage_DocuUnt.h"
#include "purchasing/Purc_Order_DocuUnt.h"
#include "purchasing/PurchasingWindows.h"
#include "stores/Stora_RecMater_DocuUnt.h"
#include "stores/StoresWindows.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QDateTime>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;

namespace {

// Sets the process-wide login, edition, connection and window registry for one test run and puts
// them back in the destructor, so a check that returns early still cleans up.
struct Session
{
    explicit Session(db::Connection &con)
    {
        SetCommonConnection(&con);
        // The edition follows the engine: SQLite runs as Simple, other engines as Full. The
        // refusal text expected in chain() differs along the same split.
        SetEdition(con.dialect() == db::Dialect::SQLite ? Edition::Simple : Edition::Full);
        LoginUserName = QStringLiteral("测试员");
        LoginUserId = QStringLiteral("1");
        LoginDate = QDate::currentDate();
        // Year and month run together, so a login in March 2031 gives 203103. LoginDate must be
        // set before this line and before the account periods are made from it.
        CurrentPeriodId = LoginDate.toString(QStringLiteral("yyyyMM"));
        schema::ensureAccountPeriods(con, LoginDate);
        RegisterPurchasingWindows();
        RegisterStoresWindows();
    }
    ~Session()
    {
        // The connection is dropped last, after the registry, the audit step and the login have
        // been cleared.
        ClearWindowRegistry();
        SetBillAuditStep(nullptr);
        ResetLoginContext();
        SetEdition(Edition::Full);
        SetCommonConnection(nullptr);
    }
};

// Serves mostly as the failure text of a check, so a refused save reports what the window said.
// Empty when no message has been shown.
QString lastMessage(const ScriptedDialogService &dlg)
{
    const QStringList t = dlg.texts(Kind::Message);
    return t.isEmpty() ? QString() : t.last();
}

// Types into row 0, which is the one line each bill here has. A failure is reported with the
// field's name.
void typeInto(widgets::DataGrid *grid, const QString &field, const QString &text)
{
    QVERIFY2(testsupport::typeIntoCell(grid, 0, field, text), qPrintable(field));
}

// Glue M3, counted in pieces, bought in pieces (purchase factor 1), kept in warehouse 01.
void seed(db::Connection &con)
{
    // With the factor at 1, a typed count of 100 pieces should also give a quantity of 100, which
    // chain() checks on the receipt.
    con.execute(QStringLiteral("insert into Product (fstrProductID, fstrProductName, fstrProductUnit, fstrProductUnit2, fdblXs, "
                               "fdblmcgsl, fstrProductInPrice) values ('M3', '胶水', '个', '个', 0, 1, 2)"));
    // Opening count, quantity and money are all 0, so the stock the tests read comes from their
    // own bills alone.
    con.execute(QStringLiteral("insert into StockInit (FSTRPRODUCTID, FSTRPRODUCTNAME, fstrproductstyle, fstr1, fstrBatch, "
                               "fstrOhID, fstrohname, fdatPdDate, fstrproductunit, Fdbljs, fdblQcsl, fdblQcje) values "
                               "('M3', '胶水', '500ml', '', '个', '01', '原料仓', '2020-01-01 00:00:00', '个', 0, 0, 0)"));
    // Issues beyond stock are refused at audit.
    con.execute(QStringLiteral("delete from CodeRuls where ProjName = 'YbszCbm4'"));
    // The delete above makes this the single YbszCbm4 row, whether or not the migrated schema
    // brought one.
    con.execute(QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm4', '-1')"));
}

// A requisition of `count` pieces of M3 from warehouse 01 as its window makes it: the line a
// stock pick leaves, the count typed, the save button (which audits it). Answers its number.
QString issue(db::Connection &con, ScriptedDialogService &dlg, const QString &count)
{
    // Finds the window by its registered name, so a Session must be alive. Every failure in this
    // function answers an empty string, which the caller checks.
    auto *req = qobject_cast<TStora_RecMater_DocuFrm *>(EnsureRegisteredWindow(QStringLiteral("TStora_RecMater_DocuFrm")));
    if (!req || !testsupport::activate(req) || !req->master()->append())
        return {};
    // Read afresh on each call because earlier issues lower it: 100 before the issue of 30, 70
    // before the issue of 70. The coalesce turns a product without stock rows into 0.
    auto held = con.exec(QStringLiteral("select coalesce(sum(fdblJs), 0) from Kcgl_CalcKc where fstrProductID = 'M3'"));
    const double stock = held.next() ? held.value(0).toDouble() : 0;
    held.finish();
    db::DataSet &ql = *req->detail();
    ql.moveTo(0);
    ql.edit();
    ql.setValue(QStringLiteral("fstrProductID"), QStringLiteral("M3"));
    ql.setValue(QStringLiteral("fstrProductName"), QStringLiteral("胶水"));
    ql.setValue(QStringLiteral("fstrProductStyle"), QStringLiteral("500ml"));
    ql.setValue(QStringLiteral("fstrjcdw"), QStringLiteral("个"));
    ql.setValue(QStringLiteral("fstrProductUnit"), QStringLiteral("个"));
    ql.setValue(QStringLiteral("fstr5"), QStringLiteral("个"));
    // The stock on hand goes into the line as a pick would leave it; it is set here by hand
    // because no pick window is opened.
    ql.setValue(QStringLiteral("fdblxs1"), stock);
    ql.setValue(QStringLiteral("fstrWarehouseID"), QStringLiteral("01"));
    ql.setValue(QStringLiteral("fstrWarehouseName"), QStringLiteral("原料仓"));
    ql.post();
    // QVERIFY2 cannot be used here, since it returns without a value and this function must return
    // a string. The count is typed, not set, so it passes through the grid like a clerk's entry.
    if (!testsupport::typeIntoCell(req->DBGridEh1, 0, QStringLiteral("fdbl5"), count))
        return {};
    dlg.answerYesNo(true);
    QTest::mouseClick(req->SpeedButton3, Qt::LeftButton);
    // A bill still in edit after the click was not saved, so its number is not given out.
    if (req->master()->isEditing())
        return {};
    return req->master()->value(QStringLiteral("LLD")).toString().trimmed();
}

} // namespace

// Qt Test runs each test slot once for every row its _data partner adds, so each run builds its
// own database and Session.
class ReceiptToRequisitionTest : public QObject
{
    Q_OBJECT
private slots:
    void chain_data() { testsupport::addEngineRows(); }
    // 100 pieces ordered by typing, the order pushed into a receipt that is saved: the stock
    // holds the 100 pieces received in count and quantity, and a requisition of 30 of them is
    // saved and audited; one of 130 is refused for want of stock.
    void chain()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        // Declared after the database, so it is destroyed first and lets go of the connection
        // while that still exists.
        Session session(con);
        ScriptedDialogService dlg;
        seed(con);
        LimitIssueByStock = true;

        auto *order = qobject_cast<TPurc_Order_DocuFrm *>(EnsureRegisteredWindow(QStringLiteral("TPurc_Order_DocuFrm")));
        QVERIFY(order);
        QVERIFY(testsupport::activate(order));
        QVERIFY(order->master()->append());
        db::DataSet &om = *order->master();
        om.setValue(QStringLiteral("fstrSupplyID"), QStringLiteral("S001"));
        om.setValue(QStringLiteral("fstrSupplyName"), QStringLiteral("供应商一"));
        om.setValue(QStringLiteral("fdatJHDate"), QDateTime(LoginDate, QTime(0, 0)));
        db::DataSet &ol = *order->detail();
        ol.moveTo(0);
        ol.edit();
        ol.setValue(QStringLiteral("fstrProductID"), QStringLiteral("M3"));
        ol.setValue(QStringLiteral("fstrProductName"), QStringLiteral("胶水"));
        ol.setValue(QStringLiteral("fstrProductStyle"), QStringLiteral("500ml"));
        ol.setValue(QStringLiteral("fstrjcdw"), QStringLiteral("个"));
        ol.setValue(QStringLiteral("fstrProductUnit"), QStringLiteral("个"));
        ol.setValue(order->names.countUnit, QStringLiteral("个"));
        ol.post();
        // Only the count and the price are typed. The quantity is not set anywhere in this test,
        // yet the receipt must show 100 for it.
        typeInto(order->DBGridEh1, order->names.count, QStringLiteral("100"));
        typeInto(order->DBGridEh1, QStringLiteral("fdblProductPrice"), QStringLiteral("2"));
        dlg.answerYesNo(true);
        QTest::mouseClick(order->SpeedButton3, Qt::LeftButton);
        QVERIFY2(!om.isEditing(), qPrintable(lastMessage(dlg)));
        // The save button also audits, so the order must already carry its audit mark before the
        // push.
        QVERIFY(om.value(QStringLiteral("fbitIsCheck")).toBool());
        const QString orderNo = om.value(QStringLiteral("SOD")).toString().trimmed();

        // The push: the receipt shows the order's lines; its save button stores and audits it.
        QString receiptNo;
        QStringList receiptLine;
        // Must be in place before trigger(), because the receipt opens as a modal window and is
        // worked from inside this handler. Any other modal gets 0; the receipt gives 1 only if its
        // save left edit mode.
        dlg.onModal([&](QWidget *w) {
            auto *receipt = qobject_cast<TPurc_InStorage_DocuFrm *>(w);
            if (!receipt)
                return 0;
            db::DataSet &rl = *receipt->detail();
            rl.moveTo(0);
            // Read before anything is edited, so these are the values the push itself brought
            // over.
            receiptLine << rl.value(receipt->names.count).toString() << rl.value(QStringLiteral("fdblProductQuantity")).toString();
            rl.edit();
            // The warehouse is the one thing filled in by hand, as the order's line was given
            // none.
            rl.setValue(QStringLiteral("fstrckid"), QStringLiteral("01"));
            rl.setValue(QStringLiteral("fstrckName"), QStringLiteral("原料仓"));
            rl.post();
            dlg.answerYesNo(true);
            QTest::mouseClick(receipt->SpeedButton3, Qt::LeftButton);
            receiptNo = receipt->master()->value(QStringLiteral("RKD")).toString().trimmed();
            return receipt->master()->isEditing() ? 0 : 1;
        });
        QVERIFY(order->N_Purc_InStorage_DocuFrm);
        order->N_Purc_InStorage_DocuFrm->trigger();
        // Compared out here because QCOMPARE returns without a value, which the handler cannot do.
        // If no receipt had opened, the list would be empty and fail here.
        QCOMPARE(receiptLine, (QStringList{QStringLiteral("100"), QStringLiteral("100")}));
        QVERIFY2(!receiptNo.isEmpty(), qPrintable(lastMessage(dlg)));
        // The count column's name comes from the window, and a column name cannot be a bound
        // parameter, so it is put into the text; the bill number is bound.
        auto line = con.exec(QStringLiteral("select coalesce(%1, 0), coalesce(fdblProductQuantity, 0), coalesce(fdbl4, 0) "
                                            "from IWarehouseDetail where RKD = :no")
                                 .arg(order->names.count),
                             {{QStringLiteral("no"), receiptNo}});
        QVERIFY(line.next());
        QCOMPARE(line.value(0).toDouble(), 100.0);
        QCOMPARE(line.value(1).toDouble(), 100.0);
        QCOMPARE(line.value(2).toDouble(), 100.0);
        // The result stays on this row, as its first value is read again when the requisition line
        // is filled.
        auto stock = con.exec(QStringLiteral("select sum(fdblJs), sum(fdblSl) from Kcgl_CalcKc where fstrProductID = 'M3'"));
        QVERIFY(stock.next());
        QCOMPARE(stock.value(0).toDouble(), 100.0);
        QCOMPARE(stock.value(1).toDouble(), 100.0);
        Q_UNUSED(orderNo);

        // The requisition: the line a stock pick leaves (the received stock shown), the count
        // typed; 130 is refused, 30 is saved and audited.
        auto *req = qobject_cast<TStora_RecMater_DocuFrm *>(EnsureRegisteredWindow(QStringLiteral("TStora_RecMater_DocuFrm")));
        QVERIFY(req);
        QVERIFY(testsupport::activate(req));
        QVERIFY(req->master()->append());
        db::DataSet &ql = *req->detail();
        ql.moveTo(0);
        ql.edit();
        ql.setValue(QStringLiteral("fstrProductID"), QStringLiteral("M3"));
        ql.setValue(QStringLiteral("fstrProductName"), QStringLiteral("胶水"));
        ql.setValue(QStringLiteral("fstrProductStyle"), QStringLiteral("500ml"));
        ql.setValue(QStringLiteral("fstrjcdw"), QStringLiteral("个"));
        ql.setValue(QStringLiteral("fstrProductUnit"), QStringLiteral("个"));
        ql.setValue(QStringLiteral("fstr5"), QStringLiteral("个"));
        ql.setValue(QStringLiteral("fdblxs1"), stock.value(0).toDouble());
        ql.setValue(QStringLiteral("fstrWarehouseID"), QStringLiteral("01"));
        ql.setValue(QStringLiteral("fstrWarehouseName"), QStringLiteral("原料仓"));
        ql.post();
        typeInto(req->DBGridEh1, QStringLiteral("fdbl5"), QStringLiteral("130"));
        dlg.answerYesNo(true);
        QTest::mouseClick(req->SpeedButton3, Qt::LeftButton);
        // The refused bill stays in edit, which lets the next step overtype its count instead of
        // starting a new bill.
        QVERIFY(req->master()->isEditing());
        QCOMPARE(lastMessage(dlg), con.dialect() == db::Dialect::SQLite ? QStringLiteral("库存不足限制领料,详情:第1行 物料M3 辅助数量130,库存数量100")
                                                                        : QStringLiteral("辅助数量不能大于库存数量,详情:第1行 物料M3 辅助数量130,库存数量100"));
        typeInto(req->DBGridEh1, QStringLiteral("fdbl5"), QStringLiteral("30"));
        // The answer is scripted again for the second click on the same button.
        dlg.answerYesNo(true);
        QTest::mouseClick(req->SpeedButton3, Qt::LeftButton);
        QVERIFY2(!req->master()->isEditing(), qPrintable(lastMessage(dlg)));
        const QString reqNo = req->master()->value(QStringLiteral("LLD")).toString().trimmed();
        // Issues are stored as negative rows, so summing over all bills gives the stock: 100 - 30
        // = 70.
        auto issued = con.exec(QStringLiteral("select sum(fdblJs), sum(fdblSl) from Kcgl_CalcKc where fstrBillNo = :no"),
                               {{QStringLiteral("no"), reqNo}});
        QVERIFY(issued.next());
        QCOMPARE(issued.value(0).toDouble(), -30.0);
        QCOMPARE(issued.value(1).toDouble(), -30.0);
    }

    void issueAtTheStocksBasis_data() { testsupport::addEngineRows(); }
    // A receipt typed as the clerk does, 100 pieces at 2.26 with 13 % tax: the stock takes 100
    // pieces worth 200.00, the money without tax. An issue of 30 is priced on that basis, 2.00 a
    // piece, not at the receipt's price with tax; the rest issued leaves nothing worth nothing.
    void issueAtTheStocksBasis()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        ScriptedDialogService dlg;
        seed(con);
        LimitIssueByStock = true;

        auto *receipt = qobject_cast<TPurc_InStorage_DocuFrm *>(EnsureRegisteredWindow(QStringLiteral("TPurc_InStorage_DocuFrm")));
        QVERIFY(receipt);
        QVERIFY(testsupport::activate(receipt));
        QVERIFY(receipt->master()->append());
        db::DataSet &rm = *receipt->master();
        rm.setValue(QStringLiteral("fstrSupplyID"), QStringLiteral("S001"));
        rm.setValue(QStringLiteral("fstrSupplyName"), QStringLiteral("供应商一"));
        db::DataSet &rl = *receipt->detail();
        // A new receipt may come without a line, so one is added to make sure row 0 exists for the
        // edit and the typing.
        if (rl.isEmpty()) {
            rl.append();
            rl.post();
        }
        rl.moveTo(0);
        rl.edit();
        rl.setValue(QStringLiteral("fstrProductID"), QStringLiteral("M3"));
        rl.setValue(QStringLiteral("fstrProductName"), QStringLiteral("胶水"));
        rl.setValue(QStringLiteral("fstrProductStyle"), QStringLiteral("500ml"));
        rl.setValue(QStringLiteral("fstrjcdw"), QStringLiteral("个"));
        rl.setValue(QStringLiteral("fstrProductUnit"), QStringLiteral("个"));
        rl.setValue(receipt->names.countUnit, QStringLiteral("个"));
        rl.setValue(QStringLiteral("fdblsl"), 13.0);
        rl.setValue(QStringLiteral("fstrgrrz"), QStringLiteral("J13"));
        rl.setValue(QStringLiteral("fstrckid"), QStringLiteral("01"));
        rl.setValue(QStringLiteral("fstrckName"), QStringLiteral("原料仓"));
        rl.post();
        typeInto(receipt->DBGridEh1, receipt->names.count, QStringLiteral("100"));
        // The price includes the 13 % tax: 2.26 / 1.13 = 2.00, so 100 pieces enter the stock at
        // 200.00.
        typeInto(receipt->DBGridEh1, QStringLiteral("fdblProductPrice"), QStringLiteral("2.26"));
        dlg.answerYesNo(true);
        QTest::mouseClick(receipt->SpeedButton3, Qt::LeftButton);
        QVERIFY2(!rm.isEditing(), qPrintable(lastMessage(dlg)));
        // Puts quantity and money into one text, so a single comparison checks both, and rounding
        // to 6 and 2 places hides floating-point noise. It queries again on each call.
        const auto stock = [&con] {
            auto r = con.exec(QStringLiteral("select coalesce(sum(fdblSl), 0), coalesce(sum(fdblMoney), 0) from Kcgl_StockLedger_View "
                                             "where fstrProductID = 'M3'"));
            return r.next() ? QStringLiteral("%1 worth %2").arg(QString::number(r.value(0).toDouble(), 'f', 6),
                                                                QString::number(r.value(1).toDouble(), 'f', 2))
                            : QString();
        };
        QCOMPARE(stock(), QStringLiteral("100.000000 worth 200.00"));

        const QString first = issue(con, dlg, QStringLiteral("30"));
        QVERIFY2(!first.isEmpty(), qPrintable(lastMessage(dlg)));
        auto line = con.exec(QStringLiteral("select fdblProductPrice, fdblProductMoney from DrawMatDetail where LLD = :no "
                                            "and fstrProductID = 'M3'"),
                             {{QStringLiteral("no"), first}});
        QVERIFY(line.next());
        // Priced with tax, the line would read 2.260000 and 67.80, so the text tells the two bases
        // apart.
        QCOMPARE(QStringLiteral("%1 x 30 = %2").arg(QString::number(line.value(0).toDouble(), 'f', 6),
                                                    QString::number(line.value(1).toDouble(), 'f', 2)),
                 QStringLiteral("2.000000 x 30 = 60.00"));
        line.finish();
        // 100 - 30 = 70 pieces, and 200.00 - 60.00 = 140.00.
        QCOMPARE(stock(), QStringLiteral("70.000000 worth 140.00"));

        // 70 pieces at 2.00 take out the remaining 140.00, so count and money must reach zero
        // together.
        QVERIFY2(!issue(con, dlg, QStringLiteral("70")).isEmpty(), qPrintable(lastMessage(dlg)));
        QCOMPARE(stock(), QStringLiteral("0.000000 worth 0.00"));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its generated .moc has to be included below.
TAVREL_TEST(ReceiptToRequisitionTest);
#include "ReceiptToRequisitionTest.moc"
