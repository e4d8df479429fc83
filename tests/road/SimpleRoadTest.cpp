// The simple edition's road through the office, on its database file with the demo company: a
// person starts the program, logs in as Admin, enters a new customer on the customer card,
// delivers a new printed item to it (quantity and price typed, the money worked out), saves,
// audits and prints the note; orders ink from a demo supplier, pushes the order to a purchase
// receipt, draws part of the ink received on a requisition opened from the main window, and takes
// the printed item into stock on a finished-goods receipt, checking after each save what the
// file keeps.
#include "core/LoginContext.h"
#include "programs/DemoCompany.h"
#include "core/MainWindowService.h"
#include "core/OperationDocuListFrm.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "login/DataModule.h"
#include "simple/SimMainUnt.h"
#include "masterdata/BaseData_Partners.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/system/ProgramFolder.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridView.h"
#include "programs/ProgramMain.h"
#include "programs/SimpleProgram.h"
#include "purchasing/Purc_InStorage_DocuUnt.h"
#include "purchasing/Purc_Order_DocuUnt.h"
#include "sales/Market_DeliverGoods_DocuUnt.h"
#include "stores/Stora_ProductInStorage_DocuUnt.h"
#include "stores/Stora_RecMater_DocuUnt.h"
#include "tests/road/RoadFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace road;

// QFAIL returns from the enclosing function, so this works only in the body of a void test method
// where dlg and seen are in scope. The modal handlers below return int and therefore report
// failure by returning 0 or by filling a string. The step text must be a literal because it is
// pasted into QStringLiteral.
#define STEP(cond, step)                                                                                     \
    do {                                                                                                     \
        if (!(cond))                                                                                         \
            QFAIL(qPrintable(QStringLiteral(step) + QStringLiteral(": ") + shownSince(dlg, seen)));          \
    } while (false)

// The books after a step: a finding the road's bills added fails the step, naming it.
#define BOOKS(step)                                                                                          \
    do {                                                                                                     \
        const QString found = books.added();                                                                 \
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("the books after " step ":\n") + found));        \
    } while (false)

namespace {
// A bill that opens without lines gets its first one as a person makes it: a click into the
// empty grid and the Down key.
bool firstLine(widgets::DataGrid *grid)
{
    db::DataSet *d = grid->dataSet();
    // A bill that already has a line is left alone, so the helper never adds a second one.
    if (d && d->isEmpty()) {
        QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        testsupport::pressKey(Qt::Key_Down);
    }
    // Success is judged by the data set, not by the key press. A grid without a data set gives
    // false.
    return d && d->recordCount() >= 1;
}

// Sums the quantity that one bill posted for one item. The sum is signed: a receipt of 20 reads 20
// and an issue of 8 reads -8. The coalesce turns "no rows" into 0, so a missing posting fails the
// comparison as a plain number.
double stock(db::Connection &con, const QString &table, const QString &item, const QString &bill)
{
    // A table name cannot be a bound parameter, so it is put into the text with arg; the callers
    // pass literals. Item and bill are bound.
    return number(con, QStringLiteral("select coalesce(sum(fdblSl), 0) from %1 where fstrProductID = :p and fstrBillNo = :b").arg(table),
                  {{"p", item}, {"b", bill}});
}
} // namespace

// One long test plus its cleanup. The legs share local variables, such as the customer and item
// numbers, and each leg builds on the stock and records of the ones before.
class SimpleRoadTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each test method, also when a STEP returned early. It resets the
    // process-wide state the road sets up, so that a later test in the same program starts from
    // the full edition with no windows registered and no login. The test's local objects are
    // already destroyed by then.
    void cleanup()
    {
        ClearWindowRegistry();
        // Deleting a null pointer does nothing, so this also holds when the road stopped before a
        // data module existed. Setting it to null afterwards keeps the next test from seeing a
        // dangling pointer.
        delete DM;
        DM = nullptr;
        ResetLoginContext();
        sys::setProgramFolder({});
        SetEdition(Edition::Full);
    }

    // Kept as a single method because cleanup would run between separate ones and drop the login
    // and the windows. The customer made first is used by the delivery note and the last receipt,
    // the note's item by that receipt, and the purchased ink by the requisition.
    void theOfficesRoad()
    {
        ProgramFolder folder;
        // The path comes from the data module's own rule, so the file prepared here is the one
        // belonging to the folder that main->start is given later.
        const QString file = TDM::simpleDatabasePath(folder.path());
        QVERIFY(testsupport::createSqliteDatabase(file));
        // The test's own connection. The checks made through it read the database tables, not the
        // values a window still holds in its data sets.
        db::Connection con;
        {
            db::ConnectionSettings s;
            s.database = file;
            QVERIFY2(con.open(s), qPrintable(con.lastError()));
        }
        // The demo company supplies the supplier, ink, drawer and warehouse that are picked by
        // name further down.
        plant::LoadDemo(con);
        schema::ensureAccountPeriods(con, QDate::currentDate());
        // Created after the demo data and the account periods are in place and before the first
        // bill, because BOOKS is to report only what the road adds.
        Books books(con);
        sys::setProgramFolder(folder.path());
        SetEdition(Edition::Simple);
        // The windows must be registered before RegisteredDocumentWindow can find them by class
        // name. The edition is set first.
        RegisterSimpleProgramWindows();
        // Handlers are given to dlg before the click or action that opens a window, because that
        // call comes back only when the window is finished with. The line after the click can then
        // check the result.
        ScriptedDialogService dlg;
        qsizetype seen = 0;

        // ---- start and log in as Admin
        auto main = std::make_unique<TSimMainFrm>();
        STEP(main->start(folder.path()), "start");
        // The answer is prepared before login() is called, since the login window is up during
        // that call.
        answerLogin(dlg);
        STEP(main->login(), "login");
        STEP(main->showAfterLogin(), "main window after the login");
        STEP(LoginUserName == QStringLiteral("Admin"), "login as Admin");

        // ---- a new customer through the customer list's card
        const QString customerName = QStringLiteral("简版路测客户印务有限公司");
        // Handler for the customer list. Each early return 0 leaves the customer unsaved, and that
        // shows later as an empty customerId, so the handler needs no error reporting of its own.
        dlg.onModal([&](QWidget *w) {
            auto *list = qobject_cast<TBaseData_CustomerCard_ListRepFrm *>(w);
            if (!list)
                return 0;
            list->show();
            // Simulated mouse clicks need a window that is really on screen, so the handler waits
            // for it to be exposed.
            if (!QTest::qWaitForWindowExposed(list))
                return 0;
            // The card opens from inside the list, so its handler is registered here, just before
            // the click on the new button that brings it up.
            dlg.onModal([&](QWidget *cardWindow) {
                auto *card = qobject_cast<TBaseData_CustomerCard_DocuFrm *>(cardWindow);
                if (!card)
                    return 0;
                card->show();
                if (!QTest::qWaitForWindowExposed(card))
                    return 0;
                if (!chooseComboItem(card->CategoryCmb, 0))
                    return 0;
                typeInto(card->edit(QStringLiteral("fstrCustomerName")), customerName);
                // The edit's button fills the card's shared drop-down list sListGrd, and the first
                // row is taken. The payment terms below use the same list.
                if (!clickEditButton(card->edit(QStringLiteral("Fstrobligate2"))) || !clickListRow(card->sListGrd, 0))
                    return 0;
                // The payment terms on the finance page: the note takes them from the customer.
                QTabBar *pages = card->PageCtl->tabBar();
                // The finance page has to be the current one before its edits can take clicks. The
                // tab is hit at its centre, as a person would do it.
                QTest::mouseClick(pages, Qt::LeftButton, {}, pages->tabRect(TBaseData_CustomerCard_DocuFrm::FinancePage).center());
                if (!clickEditButton(card->edit(QStringLiteral("fstrPaymentCondition"))) || !clickListRow(card->sListGrd, 0))
                    return 0;
                typeInto(card->edit(QStringLiteral("fstrCustomerContactName")), QStringLiteral("简先生"));
                // The Yes must be waiting before OK is clicked, because the question comes up
                // during the click.
                dlg.answerYesNoCancel(AnswerYes);
                QTest::mouseClick(card->BtnOk, Qt::LeftButton);
                card->hide();
                return 1;
            });
            QTest::mouseClick(list->sbtn_new, Qt::LeftButton);
            list->close();
            // The list returns 0 on success too. Whether the customer was made is decided by the
            // query on the file, not by this value.
            return 0;
        });
        STEP(ExecuteMainAction(QStringLiteral("Base_KhAct")), "customer list opens");
        // The number is not typed on the card, so it is looked up by the name, which is unique to
        // this test. It is trimmed here and in the later comparisons so that padding does not
        // matter.
        const QString customerId
            = scalar(con, QStringLiteral("select fstrCustomerID from Customer where fstrCustomerName = :n"), {{"n", customerName}})
                  .toString()
                  .trimmed();
        STEP(!customerId.isEmpty(), "customer card saves the new customer");
        BOOKS("the new customer");

        // ---- delivery note: a new printed item, quantity and price typed, money computed
        auto *note = qobject_cast<TMarket_DeliverGoods_DocuFrm *>(RegisteredDocumentWindow(QStringLiteral("TMarket_DeliverGoods_DocuFrm")));
        STEP(note, "delivery note window");
        note->show();
        // Typed keys go to the active window, so each document is activated before anything is
        // entered.
        STEP(testsupport::activate(note), "delivery note active");
        STEP(newBill(*note), "new delivery note");
        dlg.onModal([&](QWidget *w) { return pickFirst(w, customerName); });
        QTest::mouseClick(note->CustomerBtn, Qt::LeftButton);
        STEP(note->master()->value(QStringLiteral("fstrCustomerID")).toString().trimmed() == customerId, "note takes the customer");
        STEP(clickEditButton(note->SalesmanEdt) && clickListRow(note->sListGrd, 0), "note salesman list");
        // Only the salesman was picked on the note. The payment terms must have come over from the
        // customer card, which is why the finance page was filled in above.
        STEP(!note->master()->value(QStringLiteral("fstrSalePerson")).toString().trimmed().isEmpty()
                 && !note->master()->value(QStringLiteral("fstrFkModeid")).toString().trimmed().isEmpty(),
             "note salesman and payment terms");
        const QString itemName = QStringLiteral("简版路测彩盒");
        // The picker is used here to create the item, not to choose an existing one; the last leg
        // picks the same item again.
        dlg.onModal([&](QWidget *w) { return newPrintedItem(w, itemName, QStringLiteral("个")); });
        STEP(firstLine(note->DBGridEh1), "note's first line");
        STEP(clickCellButton(note->DBGridEh1, 0, QStringLiteral("fstrProductName")), "note line item button");
        STEP(note->detail()->value(QStringLiteral("fstrProductName")).toString() == itemName, "note line takes the new item");
        // Kept for the stock row check below and for the finished-goods receipt, which must take
        // this same item.
        const QString itemId = note->detail()->value(QStringLiteral("fstrProductID")).toString().trimmed();
        STEP(typeCell(note->DBGridEh1, 0, QStringLiteral("fdblProductQuantity"), QStringLiteral("1500"))
                 && typeCell(note->DBGridEh1, 0, QStringLiteral("fdblProductPrice"), QStringLiteral("0.8")),
             "note line typed");
        // 1500 x 0.8 = 1200. Since 0.8 has no exact binary form, the product is compared with a
        // tolerance.
        STEP(qFuzzyCompare(note->detail()->value(QStringLiteral("fdblProductMoney")).toDouble(), 1200.0), "note line money computed");
        STEP(saveBill(*note, dlg), "note saved");
        const QString noteNo = billNo(*note);
        STEP(number(con, QStringLiteral("select fdblBillMoney from OWarehouseMaster where CKD = :n"), {{"n", noteNo}}) == 1200.0,
             "note amount in the file");
        STEP(number(con, QStringLiteral("select fdblProductQuantity from OWarehouseDetail where CKD = :n"), {{"n", noteNo}}) == 1500.0,
             "note quantity in the file");
        // The road has no audit step of its own: after saveBill the bill must already carry the
        // audit flag. The purchase order and the requisition are checked the same way.
        STEP(scalar(con, QStringLiteral("select fbitIsCheck from OWarehouseMaster where CKD = :n"), {{"n", noteNo}}).toInt() != 0,
             "note audited");
        // The audit gives the customer's new item its finished-goods opening row.
        STEP(number(con, QStringLiteral("select count(*) from CpStockInit where fstrProductID = :p and fstrCustomerid = :c"),
                    {{"p", itemId}, {"c", customerId}})
                 == 1,
             "item's stock row for the customer");
        {
            const QString page = printPreview(*note, dlg);
            // The amount is accepted with or without a thousands separator.
            STEP(page.contains(noteNo) && page.contains(customerName)
                     && (page.contains(QStringLiteral("1200.00")) || page.contains(QStringLiteral("1,200.00"))),
                 "note prints");
        }
        BOOKS("the delivery note");
        note->close();

        // ---- purchase order: a demo supplier's ink, quantity and price typed
        const QString inkId = QStringLiteral("YM0001");
        auto *order = qobject_cast<TPurc_Order_DocuFrm *>(RegisteredDocumentWindow(QStringLiteral("TPurc_Order_DocuFrm")));
        STEP(order, "purchase order window");
        order->show();
        STEP(testsupport::activate(order), "purchase order active");
        STEP(newBill(*order), "new purchase order");
        dlg.onModal([&](QWidget *w) { return pickFirst(w, QStringLiteral("彩虹油墨")); });
        QTest::mouseClick(order->findChild<QToolButton *>(QStringLiteral("SupplierBtn")), Qt::LeftButton);
        // The supplier number happens to read the same as the ink's number in inkId. They are
        // different codes in different fields, so the literal is written out here; changing one
        // must not change the other.
        STEP(order->master()->value(QStringLiteral("fstrSupplyID")).toString().trimmed() == QStringLiteral("YM0001"),
             "purchase order takes the supplier");
        dlg.onModal([&](QWidget *w) { return pickFirst(w, QStringLiteral("四色油墨")); });
        STEP(firstLine(order->DBGridEh1), "purchase order's first line");
        STEP(clickCellButton(order->DBGridEh1, 0, QStringLiteral("fstrProductID")), "purchase line material button");
        STEP(order->detail()->value(QStringLiteral("fstrProductID")).toString().trimmed() == inkId, "purchase line takes the ink");
        STEP(typeCell(order->DBGridEh1, 0, QStringLiteral("fdblProductQuantity"), QStringLiteral("20"))
                 && typeCell(order->DBGridEh1, 0, QStringLiteral("fdblProductPrice"), QStringLiteral("45")),
             "purchase line typed");
        // 20 x 45 = 900. The amount field's name is taken from the window's own names instead of
        // being spelled out.
        STEP(qFuzzyCompare(order->detail()->value(order->names.amount).toDouble(), 900.0), "purchase line amount computed");
        typeInto(order->findChild<QWidget *>(QStringLiteral("fdatJHDateEdt")), QStringLiteral("2030-01-15"));
        // Tab leaves the date edit, so that the typed text is taken over into the master record
        // before it is read on the next line.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        STEP(order->master()->value(QStringLiteral("fdatJHDate")).toDate() == QDate(2030, 1, 15), "purchase order delivery date");
        STEP(saveBill(*order, dlg), "purchase order saved");
        const QString orderNo = billNo(*order);
        STEP(number(con, QStringLiteral("select fdblBillMoney from StockOrderMaster where SOD = :n"), {{"n", orderNo}}) == 900.0,
             "purchase order amount in the file");
        STEP(scalar(con, QStringLiteral("select fbitIsCheck from StockOrderMaster where SOD = :n"), {{"n", orderNo}}).toInt() != 0,
             "purchase order audited");
        BOOKS("the purchase order");

        // ---- the order pushed to a purchase receipt, saved there: the ink comes into stock
        QString receiptNo;
        // Nothing is typed on the receipt: its lines come from the order. If another window
        // appears, or activating or saving fails, receiptNo stays empty and the step after the
        // push fails.
        dlg.onModal([&](QWidget *w) {
            auto *receipt = qobject_cast<TPurc_InStorage_DocuFrm *>(w);
            if (!receipt)
                return 0;
            receipt->show();
            if (testsupport::activate(receipt) && saveBill(*receipt, dlg))
                receiptNo = billNo(*receipt);
            receipt->hide();
            return 0;
        });
        // The push starts from the order's own menu, so the order window stays open until the
        // receipt has been checked.
        STEP(clickMenuItem(order->CopyToBtn, order->N_Purc_InStorage_DocuFrm), "purchase order pushes to the receipt");
        STEP(!receiptNo.isEmpty(), "purchase receipt saved");
        // The same 900 as on the order shows that quantity and price both came across.
        STEP(number(con, QStringLiteral("select fdblBillMoney from IWarehouseMaster where RKD = :n"), {{"n", receiptNo}}) == 900.0,
             "purchase receipt amount in the file");
        // Only the rows of this receipt are summed, so ink already in the demo stock does not
        // disturb the 20.
        STEP(stock(con, QStringLiteral("Kcgl_CalcKc"), inkId, receiptNo) == 20.0, "ink into stock");
        BOOKS("the purchase receipt");
        order->close();

        // ---- a requisition of part of the ink: the main window's 生产领料 list, its new button,
        // the drawer, the ink through the material cell's picker, the count and the warehouse
        const QString inkStockSql
            = QStringLiteral("select coalesce(sum(fdblSl), 0) from Kcgl_StockLedger_View where fstrProductID = :p");
        // Read after the purchase receipt and before the requisition. This is the total over all
        // bills, demo stock included, and serves as the base for the difference checked later.
        const double inkBefore = number(con, inkStockSql, {{"p", inkId}});
        QString reqNo;
        // Starts out as a failure text, so the test also fails when no handler ever reaches the
        // requisition. It is cleared only at the very end of the inner handler.
        QString reqFault = QStringLiteral("the requisition window never came");
        dlg.onModal([&](QWidget *w) {
            auto *list = qobject_cast<TVazozodarir_OperationDocuListFrm *>(w);
            // The same list class serves more than one kind of document, so the cast alone is not
            // enough; the document class it was opened for is compared too.
            if (!list || list->DocumentFormClass != QLatin1String("TStora_RecMater_DocuFrm"))
                return 0;
            list->show();
            if (!QTest::qWaitForWindowExposed(list))
                return 0;
            dlg.onModal([&](QWidget *docWindow) {
                auto *req = qobject_cast<TStora_RecMater_DocuFrm *>(docWindow);
                if (!req)
                    return 0;
                req->show();
                // Stands in for STEP inside this handler, where QFAIL cannot return. It notes the
                // step and the dialogs shown, hides the window, and gives back the 0 that the
                // handler returns.
                const auto fault = [&](const QString &step) {
                    reqFault = step + QStringLiteral(": ") + shownSince(dlg, seen);
                    req->hide();
                    return 0;
                };
                // The list's new button must open the requisition with a record already being
                // inserted, so newBill is not called here.
                if (!testsupport::activate(req) || req->master()->state() != db::DataSet::State::Insert)
                    return fault(QStringLiteral("new requisition"));
                dlg.onModal([&](QWidget *p) { return pickFirst(p, QStringLiteral("赵强")); });
                QTest::mouseClick(req->DrawerBtn, Qt::LeftButton);
                if (req->master()->value(QStringLiteral("fstrDrawMatName")).toString().trimmed() != QStringLiteral("赵强"))
                    return fault(QStringLiteral("requisition drawer"));
                // The picker took the activation away, so the requisition has to get it back
                // before the grid is clicked and typed into.
                if (!testsupport::activate(req))
                    return fault(QStringLiteral("requisition active after the pick"));
                dlg.onModal([&](QWidget *p) { return pickFirst(p, QStringLiteral("四色油墨")); });
                if (!firstLine(req->DBGridEh1) || !clickCellButton(req->DBGridEh1, 0, QStringLiteral("fstrProductID")))
                    return fault(QStringLiteral("requisition line material button"));
                db::DataSet *lines = req->detail();
                // Row 0 is read by index, so the check does not depend on which row is current.
                if (lines->valueAt(0, lines->fieldIndex(QStringLiteral("fstrProductID"))).toString().trimmed() != inkId)
                    return fault(QStringLiteral("requisition line takes the ink"));
                if (!typeCell(req->DBGridEh1, 0, QStringLiteral("fdbl5"), QStringLiteral("8")))
                    return fault(QStringLiteral("requisition count typed"));
                // Only the count in fdbl5 is typed. The quantity must follow by itself: 8 counted
                // gives a quantity of 8.
                if (lines->valueAt(0, lines->fieldIndex(QStringLiteral("fdblProductQuantity"))).toDouble() != 8.0)
                    return fault(QStringLiteral("requisition quantity follows the count"));
                dlg.onModal([&](QWidget *p) { return pickFirst(p, QStringLiteral("原料仓")); });
                // The button sits in the name cell, but the number is what is compared: picking
                // the name must also set fstrWarehouseID to 01.
                if (!clickCellButton(req->DBGridEh1, 0, QStringLiteral("fstrWarehouseName"))
                    || lines->valueAt(0, lines->fieldIndex(QStringLiteral("fstrWarehouseID"))).toString().trimmed()
                           != QStringLiteral("01"))
                    return fault(QStringLiteral("requisition warehouse"));
                if (!saveBill(*req, dlg))
                    return fault(QStringLiteral("requisition saved"));
                reqNo = billNo(*req);
                // Reached only after all steps passed and the bill was saved; an empty text is
                // what the test takes as success.
                reqFault.clear();
                req->hide();
                return 0;
            });
            QTest::mouseClick(list->AddBtn, Qt::LeftButton);
            list->close();
            return 0;
        });
        STEP(ExecuteMainAction(QStringLiteral("Kcgl_Reg_DrawMatAct")), "requisition list opens from the main window");
        // QVERIFY2 is used because the message is put together at run time, while STEP takes a
        // literal. The text already holds the dialogs that were shown.
        QVERIFY2(reqFault.isEmpty(), qPrintable(reqFault));
        STEP(scalar(con, QStringLiteral("select fbitIsCheck from DrawMatMaster where LLD = :n"), {{"n", reqNo}}).toInt() != 0
                 && scalar(con, QStringLiteral("select fstrDrawMatName from DrawMatMaster where LLD = :n"), {{"n", reqNo}})
                            .toString()
                            .trimmed()
                        == QStringLiteral("赵强"),
             "requisition audited, its drawer in the file");
        // The count of 1 comes first, so the three reads after it are known to refer to a single
        // line.
        STEP(number(con, QStringLiteral("select count(*) from DrawMatDetail where LLD = :n and fstrProductID = :p"),
                    {{"n", reqNo}, {"p", inkId}})
                     == 1
                 && number(con, QStringLiteral("select fdbl5 from DrawMatDetail where LLD = :n and fstrProductID = :p"),
                           {{"n", reqNo}, {"p", inkId}})
                        == 8.0
                 && number(con, QStringLiteral("select fdblProductQuantity from DrawMatDetail where LLD = :n and fstrProductID = :p"),
                           {{"n", reqNo}, {"p", inkId}})
                        == 8.0
                 && scalar(con, QStringLiteral("select fstrWarehouseID from DrawMatDetail where LLD = :n and fstrProductID = :p"),
                           {{"n", reqNo}, {"p", inkId}})
                            .toString()
                            .trimmed()
                        == QStringLiteral("01"),
             "requisition line in the file");
        // Two views of the same issue: the bill's own rows must sum to -8, and the ink's total
        // must be 8 lower than before. The second holds whatever amount the demo stock started
        // with.
        STEP(stock(con, QStringLiteral("Kcgl_CalcKc"), inkId, reqNo) == -8.0
                 && number(con, inkStockSql, {{"p", inkId}}) == inkBefore - 8.0,
             "requisition takes the ink out of stock");
        BOOKS("the requisition");

        // ---- finished-goods receipt: the printed item into stock
        auto *in = qobject_cast<TStora_ProductInStorage_DocuFrm *>(
            RegisteredDocumentWindow(QStringLiteral("TStora_ProductInStorage_DocuFrm")));
        STEP(in, "finished-goods receipt window");
        in->show();
        STEP(testsupport::activate(in), "finished-goods receipt active");
        STEP(newBill(*in), "new finished-goods receipt");
        // The customer is chosen on the line before the item. Each pick gets its own handler,
        // registered just before the click that needs it.
        dlg.onModal([&](QWidget *w) { return pickFirst(w, customerName); });
        STEP(firstLine(in->DBGridEh1), "receipt's first line");
        STEP(clickCellButton(in->DBGridEh1, 0, QStringLiteral("fdstr3")), "receipt line customer button");
        dlg.onModal([&](QWidget *w) { return pickPrintedItem(w, itemName); });
        STEP(clickCellButton(in->DBGridEh1, 0, QStringLiteral("fstrProductName")), "receipt line item button");
        // Compared with the number from the delivery note, so a different item of the same name
        // would fail.
        STEP(in->detail()->value(QStringLiteral("fstrProductID")).toString().trimmed() == itemId, "receipt line takes the item");
        // The quantity field of this bill is spelled fddblProductQuantity, with a double d, unlike
        // on the other bills. The spelling must stay as it is for the cell to be found.
        STEP(typeCell(in->DBGridEh1, 0, QStringLiteral("fddblProductQuantity"), QStringLiteral("1000"))
                 && typeCell(in->DBGridEh1, 0, QStringLiteral("fdblProductPrice"), QStringLiteral("0.5")),
             "receipt line typed");
        // 1000 x 0.5 = 500.
        STEP(qFuzzyCompare(in->detail()->value(QStringLiteral("fdblProductMoney")).toDouble(), 500.0), "receipt line money computed");
        STEP(saveBill(*in, dlg), "finished-goods receipt saved");
        const QString inNo = billNo(*in);
        // Printed items are posted to Kcgl_CalcCPKc, not to Kcgl_CalcKc where the ink was found.
        STEP(stock(con, QStringLiteral("Kcgl_CalcCPKc"), itemId, inNo) == 1000.0, "printed item into stock");
        BOOKS("the finished-goods receipt");
        in->close();
        // The main window goes while the connection, dialog service and folder still exist, and
        // before cleanup deletes the data module. After an early return the unique_ptr gives the
        // same order, since main is declared after them.
        main.reset();
    }
};

TAVREL_TEST(SimpleRoadTest);
#include "SimpleRoadTest.moc"

