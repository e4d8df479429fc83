// The full edition's road through the offices, on PostgreSQL with the demo company: a person
// starts the program, logs in as Admin, enters a new customer on the customer card, takes its
// order (header, a new printed item, quantity and price), saves, audits and prints it, pushes it
// to a job ticket and finishes and prints that; receives the finished goods into the store,
// delivers part of them and prints the note, invoices the note and receives the money. The
// purchase road orders a material, receives it, draws part of it and pays the receipt. After
// each step the figures the next document reads are checked on the server.
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "finance/Finan_Gathering_DocuUnt.h"
#include "finance/Finan_Payment_DocuUnt.h"
#include "finance/Finan_Qathering_DocuUnt.h"
#include "finance/SettlementVoucher.h"
#include "jobticket/Manu_Printing_DocuUnt.h"
#include "login/DataModule.h"
#include "masterdata/BaseData_Partners.h"
#include "masterdata/Choice_MaterialsFrm.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/report/Report.h"
#include "platform/system/ProgramFolder.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "programs/ProgramMain.h"
#include "purchasing/Purc_InStorage_DocuUnt.h"
#include "purchasing/Purc_Order_DocuUnt.h"
#include "sales/Choice_DeliverGoodsFrm.h"
#include "sales/Market_DeliverGoods_DocuUnt.h"
#include "sales/Market_Invoice_DocuUnt.h"
#include "sales/Market_Order_DocuUnt.h"
#include "shell/MainUnt.h"
#include "stores/Stora_ProductInStorage_DocuUnt.h"
#include "stores/Stora_RecMater_DocuUnt.h"
#include "tests/road/RoadFixture.h"
#include "tests/road/WindowSweep.h"
#include "tests/support/GridTyping.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace road;
using testsupport::ScratchDb;

// A failed step names itself and the messages shown since the last failure text was made; the
// text is made only on failure, so that passing steps do not swallow the messages.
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

// The demo company on a scratch PostgreSQL database, the program folder naming it, and the
// program started on it with Admin logged in through the login window.
struct Office
{
    // Declared before the main window on purpose: members are destroyed in reverse order, so the
    // program's window goes before the folder and the database it was started on.
    ScratchDb sdb{db::Dialect::PostgreSQL, ScratchDb::Schema::Demo};
    ProgramFolder folder;
    // Empty until start() makes it. Both roads reset it by hand as their last act.
    std::unique_ptr<TMainFrm> main;

    // Must run before start(), which hands the same folder to the program. The two are separate
    // calls so that a road can change the company's rules in the database in between, before the
    // program has opened it.
    void prepare()
    {
        // The scratch database's settings are written into the program folder, so the program
        // finds its server the way an installed one would: by reading the folder, not by being
        // handed a connection.
        const db::ConnectionSettings s = sdb.settings();
        folder.writeDatabase(s.host, s.port, s.database, s.user);
        // The folder, the edition and the window registry belong to the process, not to this
        // object. What is set here outlives the Office; cleanup() empties the folder and the
        // registry again.
        sys::setProgramFolder(folder.path());
        SetEdition(Edition::Full);
        RegisterProgramWindows(Edition::Full);
    }

    // Gives false when the program cannot start on the folder, when the login fails, or when
    // somebody other than Admin ends up logged in. The caller's STEP then shows the messages
    // collected in the dialog script.
    bool start(ScriptedDialogService &dlg)
    {
        main = std::make_unique<TMainFrm>();
        if (!main->startProgram(folder.path()))
            return false;
        // The answers are prepared first, because runLogin() does not return until the login
        // window has been dealt with.
        answerLogin(dlg);
        // The name is compared as well as the result, since later steps write settings for
        // LoginUserId and count on Admin's rights.
        return main->runLogin() && LoginUserName == QStringLiteral("Admin");
    }
};

// In the settlement dialog: the kind "现金" chosen from its list (the first kind), the amount it
// proposes (the bill's) checked and confirmed.
int settleInCash(QWidget *window, const QString &amount)
{
    // Handed to the dialog script as the answer to the settlement window. A return of 0 means not
    // confirmed: the bill then stays unsettled, and the road fails at its next check on the server
    // rather than here.
    auto *settle = qobject_cast<TFinan_Settle_DocuFrm *>(window);
    if (!settle)
        return 0;
    // The script receives the window before it is on screen. It is shown and waited for here
    // because the clicks below are aimed at widget positions, which need a laid out, exposed
    // window.
    settle->show();
    if (!QTest::qWaitForWindowExposed(settle))
        return 0;
    QTest::mouseClick(settle->KindBtn, Qt::LeftButton);
    // The amount is compared as text, so the caller passes it as this field writes it: "525" and
    // "9000", without the two decimals that the receivable field on the receipt shows.
    if (!clickListRow(settle->ListGrd, 0) || settle->KindEdt->text() != QStringLiteral("现金") || settle->MoneyEdt->text() != amount)
        return 0;
    // Reached only when the kind and the proposed amount are both right, so a wrong proposal is
    // not confirmed and cannot be booked.
    QTest::mouseClick(settle->OkBtn, Qt::LeftButton);
    settle->hide();
    // Hands back what the OK button made of the dialog, not a fixed value, so a settlement that
    // the dialog itself refused is not reported as accepted.
    return settle->result();
}

// Each road builds its own Office on its own scratch database, so neither reads the other's bills
// and they can run alone or in either order. Within a road the order is fixed: a step uses the
// bill numbers and stock left by the steps before it.
class FullRoadTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function, also when a step failed or the road was
    // skipped. The road's local Office is already gone by then; what remains is state held by the
    // process, which the next road must not inherit.
    void cleanup()
    {
        // The printer a road installs writes into a list local to that road, so it must not stay
        // installed once the function has returned.
        finance::SetVoucherPrinter({});
        ClearWindowRegistry();
        // The data module goes after the registry has been cleared. Deleting a null pointer does
        // nothing, so a road that was skipped before the program started needs no special case,
        // and the null set next keeps a second cleanup from deleting twice.
        delete DM;
        DM = nullptr;
        ResetLoginContext();
        sys::setProgramFolder({});
    }

    // The figures run through the whole road: 2000 ordered at 0.35 make 700; 1800 are finished and
    // received, 1500 delivered, so 300 stay in stock; 1500 × 0.35 = 525 is invoiced, owed and then
    // paid. Changing one typed figure means changing the checks after it.
    void theOfficesRoad()
    {
        // Asked before the Office is made, because its first member already creates a PostgreSQL
        // database.
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        Office office;
        QVERIFY2(office.sdb.ok(), qPrintable(office.sdb.error()));
        // The test's own way to the server. Checks through it read what was really stored, while
        // checks through a window's master() and detail() read what the person has on screen,
        // saved or not.
        db::Connection &con = office.sdb.con();
        office.prepare();
        // The company lets an order change the payment terms its customer brings.
        con.execute(QStringLiteral("delete from CodeRuls where ProjName = 'YbszCbm34'"));
        // The old row is deleted first, so exactly one row carries this rule whether or not the
        // demo company already had one. Both statements come before start(), so the program meets
        // the rule from its beginning.
        con.execute(QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm34', '-1')"));
        // Made after the rule is set and before the first bill, so the state it starts from is the
        // demo company's own and BOOKS reports only what the road adds.
        Books books(con);
        ScriptedDialogService dlg;
        // Marks how far the dialog's messages have been reported; STEP passes it to shownSince
        // when it makes a failure text.
        qsizetype seen = 0;
        STEP(office.start(dlg), "start and log in as Admin");

        // ---- a new customer through the customer list's card
        const QString customerName = QStringLiteral("路测新客户印务有限公司");
        // The handler is registered before the action that opens the list, because that action
        // returns only when the list is closed. Everything done in the list and its card therefore
        // happens inside the ExecuteMainAction call further down.
        dlg.onModal([&](QWidget *w) {
            auto *list = qobject_cast<TBaseData_CustomerCard_ListRepFrm *>(w);
            if (!list)
                return 0;
            list->show();
            if (!QTest::qWaitForWindowExposed(list))
                return 0;
            // The card opens from within the list, so its handler is registered from within the
            // list's handler, just ahead of the click on the new button.
            dlg.onModal([&](QWidget *cardWindow) {
                auto *card = qobject_cast<TBaseData_CustomerCard_DocuFrm *>(cardWindow);
                if (!card)
                    return 0;
                card->show();
                if (!QTest::qWaitForWindowExposed(card))
                    return 0;
                // The category (it gives the code), the name, the salesman from his list.
                if (!chooseComboItem(card->CategoryCmb, 0))
                    return 0;
                typeInto(card->edit(QStringLiteral("fstrCustomerName")), customerName);
                if (!clickEditButton(card->edit(QStringLiteral("Fstrobligate2"))) || !clickListRow(card->sListGrd, 0))
                    return 0;
                typeInto(card->edit(QStringLiteral("fstrCustomerContactName")), QStringLiteral("路先生"));
                // The customer takes VAT invoices: its tax group (17 %) from the finance page's list.
                QTabBar *tabs = card->PageCtl->tabBar();
                // The tax group's field lies on the finance page. The tab is clicked at the centre
                // of its rectangle, as a person would, because a field on a page not in front
                // cannot be clicked.
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(TBaseData_CustomerCard_DocuFrm::FinancePage).center());
                // The second row is taken, index 1, which must be the 17 % group; the check of
                // fdbl5 on the server proves the choice. The same list grid served the salesman's
                // field before.
                if (!clickEditButton(card->edit(QStringLiteral("fstrCWTaxGroup"))) || !clickListRow(card->sListGrd, 1))
                    return 0;
                // OK on the card being edited asks whether to save it.
                dlg.answerYesNoCancel(AnswerYes);
                QTest::mouseClick(card->BtnOk, Qt::LeftButton);
                card->hide();
                return 1;
            });
            // Returns when the card's handler has finished. The list is then closed with 0 whether
            // or not the card succeeded, as nothing was to be picked from it.
            QTest::mouseClick(list->sbtn_new, Qt::LeftButton);
            list->close();
            return 0;
        });
        // Proves only that the action could be run. Whether the card was filled in and saved shows
        // in the look-up of the customer by name that follows.
        STEP(ExecuteMainAction(QStringLiteral("Base_KhAct")), "customer list opens");
        // The user's column settings open the order's quantity and price for typing.
        con.execute(QStringLiteral("insert into Base_BillFormatControl (UserID, fstrType, fstrcolName, fbitreadonly, fbitvisible) "
                                   "values (:u, 'YWD', 'fstrPrintQuantity', 1, 1), (:u, 'YWD', 'fdblPrintPrice', 1, 1)"),
                    {{"u", LoginUserId}});
        // The code is given by the program, so it is looked up by the typed name. An early return
        // inside the card's handler has no failure text of its own; it comes to light here as an
        // empty code.
        const QString customerId
            = scalar(con, QStringLiteral("select fstrCustomerID from Customer where fstrCustomerName = :n"), {{"n", customerName}})
                  .toString()
                  .trimmed();
        STEP(!customerId.isEmpty(), "customer card saves the new customer");
        // Both values were picked as the first row of a list, so the test does not know them in
        // advance and asks only that something was stored.
        STEP(!scalar(con, QStringLiteral("select fstrCustomerParentID from Customer where fstrCustomerID = :c"), {{"c", customerId}})
                  .toString()
                  .trimmed()
                  .isEmpty()
                 && !scalar(con, QStringLiteral("select Fstrobligate2 from Customer where fstrCustomerID = :c"), {{"c", customerId}})
                         .toString()
                         .trimmed()
                         .isEmpty(),
             "the new customer's category and salesman on the server");
        // This rate decides the tax on the delivery note later: of 525 with 17 % inside, 525 × 17
        // / 117 = 76.28 is tax.
        STEP(number(con, QStringLiteral("select fdbl5 from Customer where fstrCustomerID = :c"), {{"c", customerId}}) == 17.0,
             "the new customer's tax rate on the server");
        BOOKS("the new customer");

        // ---- sales order for the new customer: quantity and price typed, money computed
        auto *order = qobject_cast<TMarket_Order_DocuFrm *>(RegisteredDocumentWindow(QStringLiteral("TMarket_Order_DocuFrm")));
        // The window comes from the registry and is not owned here. The pointer is kept through
        // the road, since the same order is shown again for the delivery.
        STEP(order, "order window");
        order->show();
        // Typing and shortcut keys go to the active window, so a window is activated after it is
        // shown and before it is worked on.
        STEP(testsupport::activate(order), "order window active");
        STEP(newBill(*order), "new order");
        // Registered before the click: the button opens the picker and does not return until the
        // picker is closed.
        dlg.onModal([&](QWidget *w) { return pickFirst(w, customerName); });
        QTest::mouseClick(order->CustomerBtn, Qt::LeftButton);
        // The code is compared, not the name, which ties the order to the very row the card wrote
        // on the server.
        STEP(order->master()->value(QStringLiteral("fstrCustomerID")).toString().trimmed() == customerId, "order takes the customer");
        // Salesman and payment terms from their drop-down lists, the delivery time typed.
        STEP(clickEditButton(order->SalesmanEdt) && clickListRow(order->ListGrd, 0), "order salesman list");
        STEP(!order->master()->value(QStringLiteral("fstr3")).toString().trimmed().isEmpty(), "order salesman");
        STEP(clickEditButton(order->PayTermsEdt) && clickListRow(order->ListGrd, 0), "order payment terms list");
        STEP(!order->master()->value(QStringLiteral("fstrFkModeid")).toString().trimmed().isEmpty(), "order payment terms");
        typeInto(order->JhDateEdt, QStringLiteral("2030-01-15 10"));
        // Leaving the field is what hands the typed text to the record; without the Tab the next
        // check would read the old value. Only the day is compared, though an hour was typed as
        // well.
        QTest::keyClick(order->JhDateEdt, Qt::Key_Tab);
        STEP(order->master()->value(QStringLiteral("fdatJhDate")).toDateTime().date() == QDate(2030, 1, 15), "order delivery time");
        // The line's printed item: a new one of the customer's, made in the item picker. The name
        // cell is read-only; a click on it shows its plus button, and a click on that opens the picker.
        const QString itemName = QStringLiteral("路测彩盒");
        dlg.onModal([&](QWidget *w) { return newPrintedItem(w, itemName, QStringLiteral("个")); });
        STEP(clickCellButton(order->DBGridEh1, 0, QStringLiteral("fstrPrintName")), "order line item button");
        STEP(order->detail()->value(QStringLiteral("fstrPrintName")).toString() == itemName, "order line takes the new item");

        // Quantity and price are both typed before the money is looked at: 2000 × 0.35 = 700.
        STEP(typeCell(order->DBGridEh1, 0, QStringLiteral("fstrPrintQuantity"), QStringLiteral("2000"))
                 && typeCell(order->DBGridEh1, 0, QStringLiteral("fdblPrintPrice"), QStringLiteral("0.35")),
             "order line typed");
        // Compared with a tolerance, as 0.35 has no exact binary form and the product may differ
        // from 700 in its last digits.
        STEP(qFuzzyCompare(order->detail()->value(QStringLiteral("fdblMoney")).toDouble(), 700.0), "order line money computed");
        STEP(saveBill(*order, dlg), "order saved");
        const QString orderNo = billNo(*order);
        // The first save of the new order leaves the commands the order offers when opened again.
        {
            // Read before the bill is opened again, because opening replaces the state that is to
            // be compared.
            const QStringList afterSave = commandsShown(*order);
            order->OpenBill(orderNo);
            STEP(testsupport::activate(order), "order opened again");
            const QStringList reopened = commandsShown(*order);
            // Both lists go to the log on a difference, since the STEP below names only itself and
            // the messages shown, not the commands that differ.
            if (afterSave != reopened)
                qInfo("after the first save: %s\nopened again: %s", qPrintable(afterSave.join(u',')), qPrintable(reopened.join(u',')));
            STEP(afterSave == reopened, "order commands after its first save as when opened again");
        }
        STEP(number(con, QStringLiteral("select fdbl1 from OperationMaster where YWD = :n"), {{"n", orderNo}}) == 700.0,
             "order amount on the server");
        // The bill number alone finds the line, because the order has just one.
        STEP(number(con, QStringLiteral("select fstrPrintQuantity from OperationDetail where YWD = :n"), {{"n", orderNo}}) == 2000.0,
             "order quantity on the server");
        // No audit command is clicked on the order: the bill must come out of saveBill already
        // audited. The receipts, the delivery note, the invoice and the requisition are checked
        // the same way.
        STEP(scalar(con, QStringLiteral("select fbitIsCheck from OperationMaster where YWD = :n"), {{"n", orderNo}}).toInt() != 0,
             "order audited");
        {
            // The previewed page is searched as text, so the amount is given as printed, with two
            // decimals.
            const QString page = printPreview(*order, dlg);
            STEP(page.contains(orderNo) && page.contains(customerName) && page.contains(QStringLiteral("700.00")),
                 "order prints");
        }
        BOOKS("the sales order");

        // ---- push the order to a job ticket, audit it there
        QPointer<TVazozodarir_OperationDocuFrm> ticket;
        // The handler only notes which window was opened and returns 0; the work on it follows
        // outside. The pointer stays null if another kind of window came, and turns null if the
        // window is deleted.
        dlg.onModal([&](QWidget *w) {
            ticket = qobject_cast<TVazozodarir_OperationDocuFrm *>(w);
            return 0;
        });
        STEP(clickMenuItem(order->CopyToBtn, order->N_Manu_Printing_DocuFrm), "order pushes to the job ticket");
        STEP(ticket, "job ticket shown");
        // The ticket has its number and its line on the server without a save being asked for
        // here: the push itself must have stored it.
        const QString ticketNo = billNo(*ticket);
        STEP(number(con, QStringLiteral("select fdblProductQuantity from WorkbillProduct where GZD = :n and fstrYWD = :o"),
                    {{"n", ticketNo}, {"o", orderNo}})
                 == 2000.0,
             "job ticket line from the order");
        ticket->show();
        STEP(testsupport::activate(ticket), "job ticket active");
        // Finishing the ticket is its audit; it asks first.
        dlg.answerYesNo(true);
        // Returns after the question has been answered with the yes prepared above, so the audit
        // mark can be read at once.
        STEP(clickMenuItem(ticket->FunBtn, ticket->CheckItm), "job ticket audit item");
        STEP(scalar(con, QStringLiteral("select fbitIsCheck from WorkBillMaster where GZD = :n"), {{"n", ticketNo}}).toInt() != 0,
             "job ticket audited");
        {
            const QString page = printPreview(*ticket, dlg);
            STEP(page.contains(ticketNo) && page.contains(itemName) && page.contains(QStringLiteral("2000")), "job ticket prints");
        }
        BOOKS("the job ticket");

        // ---- the ticket's finished goods into the store: 1800 of the 2000 received by 刘洋
        auto *manu = qobject_cast<TManu_Printing_DocuFrm *>(ticket.data());
        STEP(manu, "job ticket window");
        QPointer<TStora_ProductInStorage_DocuFrm> receipt;
        dlg.onModal([&](QWidget *w) {
            receipt = qobject_cast<TStora_ProductInStorage_DocuFrm *>(w);
            return 0;
        });
        STEP(clickMenuItem(manu->CopyToBtn, manu->ReceiptItm), "job ticket pushes to the finished-goods receipt");
        STEP(receipt, "finished-goods receipt shown");
        receipt->show();
        STEP(testsupport::activate(receipt), "finished-goods receipt active");
        STEP(receipt->detail()->value(QStringLiteral("fstrProductName")).toString().trimmed() == itemName,
             "receipt line from the ticket");
        // The receipt comes with the ticket's quantity, and 1800 is typed over it. The money must
        // follow: 1800 × 0.35 = 630.
        STEP(typeCell(receipt->DBGridEh1, 0, QStringLiteral("fdblProductQuantity"), QStringLiteral("1800")), "receipt quantity typed");
        STEP(qFuzzyCompare(receipt->detail()->value(QStringLiteral("fdblProductMoney")).toDouble(), 630.0),
             "receipt money computed from the typed quantity");
        dlg.onModal([&](QWidget *w) { return pickFirst(w, QStringLiteral("刘洋")); });
        QTest::mouseClick(receipt->StaffBtn, Qt::LeftButton);
        STEP(receipt->master()->value(QStringLiteral("Fstr2")).toString().trimmed() == QStringLiteral("刘洋"), "receipt staff picked");
        STEP(saveBill(*receipt, dlg), "finished-goods receipt saved");
        const QString receiptNo = billNo(*receipt);
        // The item was made during this road, so its code is not known beforehand. It is taken
        // from the saved line and used for both stock checks.
        const QString productId = receipt->detail()->value(QStringLiteral("fstrProductID")).toString().trimmed();
        STEP(scalar(con, QStringLiteral("select fbitIsCheck from ProductIWMaster where PKD = :n"), {{"n", receiptNo}}).toInt() != 0,
             "finished-goods receipt audited");
        // The sum over no rows is null; coalesce turns it into 0, so an item without stock reads
        // as nothing in stock. The statement is used again after the delivery.
        const QString stockSql = QStringLiteral("select coalesce(sum(fdblSl), 0) from Kcgl_CalcCPKc where fstrProductID = :p");
        // The item is new and had no stock, so the full figure can be compared. The purchase road
        // has to work with differences, because its ink has opening stock.
        STEP(number(con, stockSql, {{"p", productId}}) == 1800.0, "receipt puts 1800 into the finished-goods stock");
        STEP(number(con, QStringLiteral("select Fdbl1 from WorkbillProduct where GZD = :n"), {{"n", ticketNo}}) == 1800.0,
             "ticket line's received quantity");
        BOOKS("the finished-goods receipt");
        receipt->hide();

        // ---- delivery note from the order: 1500 of the 2000 typed, the money follows
        QPointer<TMarket_DeliverGoods_DocuFrm> note;
        dlg.onModal([&](QWidget *w) {
            note = qobject_cast<TMarket_DeliverGoods_DocuFrm *>(w);
            return 0;
        });
        // The ticket and the receipt have been active since the order was last used, so the order
        // is brought back before its menu is clicked.
        order->show();
        STEP(testsupport::activate(order), "order active again");
        STEP(clickMenuItem(order->CopyToBtn, order->N_Market_DeliverGoods_DocuFrm), "order pushes to the delivery note");
        STEP(note, "delivery note shown");
        note->show();
        STEP(testsupport::activate(note), "delivery note active");
        // Of the 1800 in stock 1500 are delivered, which leaves a remainder on both sides: 300 in
        // the store and 500 of the order still to deliver.
        STEP(typeCell(note->DBGridEh1, 0, QStringLiteral("fdblProductQuantity"), QStringLiteral("1500")), "delivery quantity typed");
        // 1500 × 0.35, the customer's 17 % tax inside it.
        STEP(qFuzzyCompare(note->detail()->value(QStringLiteral("fdblProductMoney")).toDouble(), 525.0)
                 && qFuzzyCompare(note->detail()->value(QStringLiteral("Fdbljs")).toDouble(), 76.28),
             "delivery money and tax computed from the typed quantity");
        STEP(saveBill(*note, dlg), "delivery note saved");
        const QString noteNo = billNo(*note);
        STEP(scalar(con, QStringLiteral("select fbitIsCheck from OWarehouseMaster where CKD = :n"), {{"n", noteNo}}).toInt() != 0,
             "delivery note audited");
        STEP(number(con, QStringLiteral("select fdblBillMoney from OWarehouseMaster where CKD = :n"), {{"n", noteNo}}) == 525.0,
             "delivery note total on the server");
        // 1800 received less 1500 delivered.
        STEP(number(con, stockSql, {{"p", productId}}) == 300.0, "delivery takes 1500 out of the stock");
        STEP(number(con, QStringLiteral("select fdblsendSl from OperationDetail where YWD = :n"), {{"n", orderNo}}) == 1500.0,
             "order line's delivered quantity");
        const QString day = LoginDate.toString(QStringLiteral("yyyy-MM-dd"));
        // The basis is asked from the database inside the statement, so the figure follows the
        // company's setting. The same query is read three times: 0 before the invoice, 525 after
        // it, 0 after the money.
        const QString receivableSql = QStringLiteral("select QMYS from SP_Cwgl_YskzlfxDetail(:c, :d, cwgl_receipt_basis())");
        // The demo company keeps its receivables by invoice: the delivery opens none.
        STEP(scalar(con, QStringLiteral("select cwgl_receipt_basis()")).toString() == QStringLiteral("销售发票"), "receivables by invoice");
        // Compared directly with zero, as qFuzzyCompare works relative to the values and is of no
        // use against 0.
        STEP(number(con, receivableSql, {{"c", customerId}, {"d", day}}) == 0.0, "no receivable before the invoice");
        {
            const QString page = printPreview(*note, dlg);
            STEP(page.contains(noteNo) && page.contains(customerName) && page.contains(itemName) && page.contains(QStringLiteral("525.00")),
                 "delivery note prints");
        }
        BOOKS("the delivery note");
        note->hide();
        order->hide();

        // ---- the invoice of the delivery note
        auto *invoice = qobject_cast<TMarket_Invoice_DocuFrm *>(RegisteredDocumentWindow(QStringLiteral("TMarket_Invoice_DocuFrm")));
        STEP(invoice, "invoice window");
        invoice->show();
        STEP(testsupport::activate(invoice), "invoice window active");
        STEP(newBill(*invoice), "new invoice");
        dlg.onModal([&](QWidget *w) { return pickFirst(w, customerName); });
        QTest::mouseClick(invoice->CustomerBtn, Qt::LeftButton);
        STEP(invoice->master()->value(QStringLiteral("fstrCustomerID")).toString().trimmed() == customerId, "invoice takes the customer");
        // Works in the picker of delivery notes: the click goes to the first row, Space then acts
        // on that row, and OK takes it over. The order matters, as the key goes to whatever has
        // the focus.
        dlg.onModal([&](QWidget *w) {
            auto *picker = qobject_cast<TChoice_DeliverGoodsFrm *>(w);
            if (!picker)
                return 0;
            picker->show();
            if (!QTest::qWaitForWindowExposed(picker) || !clickListRow(picker->SelGrd, 0))
                return 0;
            testsupport::pressKey(Qt::Key_Space);
            QTest::mouseClick(picker->BtnOk, Qt::LeftButton);
            picker->hide();
            // The picker's own result is handed on, so a picker that did not accept the choice is
            // not taken as accepted.
            return picker->result();
        });
        STEP(clickMenuItem(invoice->CopyFromBtn, invoice->N5), "invoice pulls the delivery note");
        // The line is located first and its quantity read second: locate moves to the row whose
        // source is this note, and value() reads the row it stands on.
        STEP(invoice->detail()->locate(QStringLiteral("fstrSrcId"), noteNo)
                 && invoice->detail()->value(QStringLiteral("fdblProductQuantity")).toDouble() == 1500.0,
             "invoice line from the note");
        STEP(saveBill(*invoice, dlg), "invoice saved");
        const QString invoiceNo = billNo(*invoice);
        STEP(scalar(con, QStringLiteral("select fbitIsCheck from SaleBillMaster where SSD = :n"), {{"n", invoiceNo}}).toInt() != 0,
             "invoice audited");
        STEP(number(con, QStringLiteral("select fdblBillMoney from SaleBillMaster where SSD = :n"), {{"n", invoiceNo}}) == 525.0,
             "invoice total on the server");
        // The step from 0 to 525 shows that it is the invoice and not the delivery that opens the
        // debt.
        STEP(number(con, receivableSql, {{"c", customerId}, {"d", day}}) == 525.0, "the invoice opens the receivable");
        BOOKS("the invoice");

        // ---- the receipt of the money: the invoice written off in cash
        QPointer<TFinan_Gathering_DocuFrm> money;
        dlg.onModal([&](QWidget *w) {
            money = qobject_cast<TFinan_Gathering_DocuFrm *>(w);
            return 0;
        });
        STEP(clickMenuItem(invoice->CopyToBtn, invoice->N_Finan_Gathering_DocuFrm), "invoice pushes to the receipt");
        STEP(money, "receipt shown");
        invoice->hide();
        money->show();
        STEP(testsupport::activate(money), "receipt active");
        STEP(money->detail()->locate(QStringLiteral("fstrSrcId"), invoiceNo), "receipt line of the invoice");
        STEP(money->master()->value(QStringLiteral("fdbl1")).toDouble() == 525.0, "receipt amount from the invoice");
        // Read as text, as the person sees it. After the settlement the same field must show 0.00
        // without the receipt being opened again.
        STEP(money->YskEdt->text() == QStringLiteral("525.00"), "receipt shows the customer's receivable");
        // Saved before the settlement, and its audit is not checked yet: for this bill the audit
        // mark comes with settling the money.
        STEP(saveBill(*money, dlg), "receipt saved");
        const QString moneyNo = billNo(*money);
        QStringList vouchers;
        // Takes the voucher's place at the printer: the pages are kept as text and true reports
        // them as printed. The list is captured by reference, so this printer is removed right
        // after the settlement.
        finance::SetVoucherPrinter([&](const rpt::PreparedReport &pages, QString *) {
            vouchers << pages.dump();
            return true;
        });
        dlg.onModal([&](QWidget *w) { return settleInCash(w, QStringLiteral("525")); });
        // Opens the settlement dialog, which the handler above fills in and confirms. The voucher
        // is printed before the click returns, which is why the printer can be removed on the next
        // line.
        QTest::mouseClick(money->SkBtn, Qt::LeftButton);
        finance::SetVoucherPrinter({});
        STEP(scalar(con, QStringLiteral("select fbitIsCheck from SaleSettleMaster where SKD = :n"), {{"n", moneyNo}}).toInt() != 0,
             "receipt settled and audited");
        // Exactly one voucher is expected, so one printed twice fails just like one not printed.
        STEP(vouchers.size() == 1 && vouchers.first().contains(moneyNo), "receipt voucher printed");
        // The invoice's total less what has been received on it: 525 − 525 = 0.
        STEP(number(con, QStringLiteral("select fdblBillMoney - fdblSkMoney from SaleBillMaster where SSD = :n"), {{"n", invoiceNo}}) == 0.0,
             "the invoice is received in full");
        STEP(number(con, receivableSql, {{"c", customerId}, {"d", day}}) == 0.0, "nothing open for the customer");
        STEP(money->YskEdt->text() == QStringLiteral("0.00"), "receipt shows the receivable written off");
        BOOKS("the receipt of the money");
        money->hide();
        // The program is closed while the dialog script still exists. Locals go in reverse order,
        // so leaving this to the Office would delete the main window after the script declared
        // behind it.
        office.main.reset();
    }

    // The purchase road: an order of 200 kg of black ink from the ink supplier, typed and
    // audited, pushed to a receipt that books the ink into stock and opens the payable, 60 kg
    // of it drawn on a free requisition, and the receipt paid in cash.
    void thePurchaseRoad()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        Office office;
        QVERIFY2(office.sdb.ok(), qPrintable(office.sdb.error()));
        db::Connection &con = office.sdb.con();
        office.prepare();
        // The company pays its suppliers against their receipts (payables kept by receipt).
        con.execute(QStringLiteral("delete from CodeRuls where ProjName = 'YbszCbm10'"));
        // Set before the program starts, with any old row removed first. Later the road asks the
        // server for the payment basis and expects this same word back.
        con.execute(QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm10', '采购入库')"));
        Books books(con);
        ScriptedDialogService dlg;
        qsizetype seen = 0;
        STEP(office.start(dlg), "start and log in as Admin");
        const QString supplierName = QStringLiteral("广州彩虹油墨有限公司");
        const QString material = QStringLiteral("YM0001");
        const QString materialName = QStringLiteral("四色油墨(黑)");
        // The ink's stock today, in the base unit and in the count, opening stock included.
        const QString stockSql = QStringLiteral("select coalesce(sum(fdblSl), 0) from Kcgl_StockAt(null, :p)");
        // Quantity in the base unit and count in the auxiliary unit are kept as separate sums, so
        // both are followed and a posting that moves only one of them is found.
        const QString countSql = QStringLiteral("select coalesce(sum(fdblJs), 0) from Kcgl_StockAt(null, :p)");
        // The ink is already in stock in the demo company. These starting figures are read before
        // the first bill, and later checks are made against them: plus 200 after the receipt, plus
        // 140 after the requisition.
        const double stockBefore = number(con, stockSql, {{"p", material}});
        const double countBefore = number(con, countSql, {{"p", material}});

        // ---- purchase order: supplier picked, the ink picked, 200 × 45 typed
        auto *order = qobject_cast<TPurc_Order_DocuFrm *>(RegisteredDocumentWindow(QStringLiteral("TPurc_Order_DocuFrm")));
        STEP(order, "purchase order window");
        order->show();
        STEP(testsupport::activate(order), "purchase order active");
        STEP(newBill(*order), "new purchase order");
        dlg.onModal([&](QWidget *w) { return pickFirst(w, supplierName); });
        QTest::mouseClick(order->findChild<QToolButton *>(QStringLiteral("SupplierBtn")), Qt::LeftButton);
        STEP(order->master()->value(QStringLiteral("fstrSupplyName")).toString().trimmed() == supplierName, "order takes the supplier");
        // The picker closed leaves no window active here; the person is back in the order.
        STEP(testsupport::activate(order), "purchase order active after the pick");
        typeInto(order->findChild<QWidget *>(QStringLiteral("fdatJHDateEdt")), QStringLiteral("2030-01-15"));
        // The key goes to the field that has the focus, here the date just typed, and leaving it
        // hands the date to the record.
        testsupport::pressKey(Qt::Key_Tab);
        STEP(order->master()->value(QStringLiteral("fdatJHDate")).toDate() == QDate(2030, 1, 15), "order delivery date typed");
        STEP(testsupport::clickCell(order->DBGridEh1, 0, QStringLiteral("fstrProductID")), "order line material cell");
        dlg.onModal([&](QWidget *w) { return pickFirst(w, materialName); });
        // F2 acts on the cell the cursor stands on, so the material cell has to be clicked first
        // and the picker's handler registered before the key is pressed.
        testsupport::pressKey(Qt::Key_F2);
        STEP(order->detail()->value(QStringLiteral("fstrProductID")).toString().trimmed() == material, "order line takes the ink");
        // The count in the auxiliary unit is typed; the ink has no size, so the quantity follows one to one.
        STEP(typeCell(order->DBGridEh1, 0, order->names.count, QStringLiteral("200"))
                 && typeCell(order->DBGridEh1, 0, QStringLiteral("fdblProductPrice"), QStringLiteral("45")),
             "order line typed");
        // Only the count was typed; the quantity beside it must have been worked out by the order.
        STEP(order->detail()->value(QStringLiteral("fdblProductQuantity")).toDouble() == 200.0, "order line quantity from the count");
        // 200 × 45, the supplier's 17 % input tax inside it.
        STEP(qFuzzyCompare(order->detail()->value(order->names.amount).toDouble(), 9000.0)
                 && qFuzzyCompare(order->detail()->value(QStringLiteral("fdblslMoney")).toDouble(), 1307.69),
             "order line amount and tax computed");
        STEP(qFuzzyCompare(order->master()->value(QStringLiteral("fdblWbMoney")).toDouble(), 9000.0), "order total computed");
        STEP(saveBill(*order, dlg), "purchase order saved");
        const QString orderNo = billNo(*order);
        STEP(scalar(con, QStringLiteral("select fbitIsCheck from StockOrderMaster where SOD = :n"), {{"n", orderNo}}).toInt() != 0,
             "purchase order audited");
        STEP(number(con, QStringLiteral("select fdblWbMoney from StockOrderMaster where SOD = :n"), {{"n", orderNo}}) == 9000.0,
             "purchase order total on the server");
        BOOKS("the purchase order");

        // ---- the order pushed to a purchase receipt
        QPointer<TPurc_InStorage_DocuFrm> receipt;
        dlg.onModal([&](QWidget *w) {
            receipt = qobject_cast<TPurc_InStorage_DocuFrm *>(w);
            return 0;
        });
        STEP(clickMenuItem(order->CopyToBtn, order->N_Purc_InStorage_DocuFrm), "order pushes to the receipt");
        STEP(receipt, "purchase receipt shown");
        order->hide();
        receipt->show();
        STEP(testsupport::activate(receipt), "purchase receipt active");
        // Nothing is typed into this receipt: the 200 must come over from the order.
        STEP(receipt->detail()->value(QStringLiteral("fdblProductQuantity")).toDouble() == 200.0, "receipt line from the order");
        STEP(saveBill(*receipt, dlg), "purchase receipt saved");
        const QString receiptNo = billNo(*receipt);
        STEP(scalar(con, QStringLiteral("select fbitIsCheck from IWarehouseMaster where RKD = :n"), {{"n", receiptNo}}).toInt() != 0,
             "purchase receipt audited");
        // Compared with the starting figures, so the check holds whatever opening stock the demo
        // company has.
        STEP(number(con, stockSql, {{"p", material}}) == stockBefore + 200.0
                 && number(con, countSql, {{"p", material}}) == countBefore + 200.0,
             "receipt books 200 kg into stock");
        // The receipt's own open amount: the company keeps its payables by receipt, so the
        // receipt is paid here against this figure.
        STEP(scalar(con, QStringLiteral("select cwgl_payment_basis()")).toString() == QStringLiteral("采购入库"), "payables by receipt");
        // The open amount starts equal to the bill's total, 9000, and must be 0 once the payment
        // has been settled.
        STEP(number(con, QStringLiteral("select fdblBillMoney from IWarehouseMaster where RKD = :n"), {{"n", receiptNo}}) == 9000.0
                 && number(con, QStringLiteral("select fdblwqJE1 from IWarehouseMaster where RKD = :n"), {{"n", receiptNo}}) == 9000.0,
             "receipt's amount and its payable open");
        STEP(number(con, QStringLiteral("select fdblArriveQuantity from StockOrderDetail where SOD = :n"), {{"n", orderNo}}) == 200.0,
             "order line arrived");
        BOOKS("the purchase receipt");
        // Only hidden, not closed: the same window is needed again to push the receipt to its
        // payment.
        receipt->hide();

        // ---- a free requisition of 60 kg
        auto *req = qobject_cast<TStora_RecMater_DocuFrm *>(RegisteredDocumentWindow(QStringLiteral("TStora_RecMater_DocuFrm")));
        STEP(req, "requisition window");
        req->show();
        STEP(testsupport::activate(req), "requisition active");
        STEP(newBill(*req), "new requisition");
        dlg.onModal([&](QWidget *w) { return pickFirst(w, QStringLiteral("赵强")); });
        QTest::mouseClick(req->DrawerBtn, Qt::LeftButton);
        STEP(req->master()->value(QStringLiteral("fstrDrawMatName")).toString().trimmed() == QStringLiteral("赵强"), "requisition drawer");
        STEP(testsupport::activate(req), "requisition active after the pick");
        // A click on the empty line's count cell puts the cursor on the line's material code; the
        // person presses F2 there, the key of its plus button.
        {
            // The count column is looked up by its field, as its position depends on the grid's
            // layout. The click goes to the viewport because that is the widget which receives an
            // item view's mouse events.
            widgets::DataGrid *g = req->DBGridEh1;
            const int count = g->columnIndex(g->columnByField(QStringLiteral("fdbl5")));
            QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, g->view()->visualRect(g->model()->index(0, count)).center());
            // Gives the event loop a moment, so that a cursor move queued by the click has taken
            // place before the position is read.
            QTest::qWait(20);
            STEP(g->currentRow() == 0 && g->column(g->currentColumn())->fieldName() == QLatin1String("fstrProductID"),
                 "a click on the empty line goes to its material code");
        }
        // The material picker opens on the job tickets; the stock page is chosen, the ink found
        // and its stock row clicked.
        double stockCount = 0;
        // Follows the person's order: the stock page first, then the search text, then the row.
        // Choosing the page later could leave the search on the wrong list.
        dlg.onModal([&](QWidget *w) {
            auto *picker = qobject_cast<TChoice_MaterialsFrm *>(w);
            if (!picker)
                return 0;
            picker->show();
            if (!QTest::qWaitForWindowExposed(picker))
                return 0;
            QTest::mouseClick(picker->StockRadio, Qt::LeftButton);
            typeInto(picker->Edit1, materialName);
            if (!clickListRow(picker->SelGrd, 0))
                return 0;
            // Read after the row has been clicked and before OK, from the query's current record.
            // It is carried out in a local variable because the picker is finished when the check
            // is made.
            stockCount = picker->Kcgl_KcfindQry->value(QStringLiteral("qmjs")).toDouble();
            QTest::mouseClick(picker->BtnOk, Qt::LeftButton);
            picker->hide();
            return picker->result();
        });
        testsupport::pressKey(Qt::Key_F2);
        STEP(req->detail()->value(QStringLiteral("fstrProductID")).toString().trimmed() == material, "requisition line takes the ink");
        // The picker must count the 200 just received on top of the opening stock. Had the handler
        // given up early, the variable would still be 0.
        STEP(stockCount == 200.0 + countBefore, "the picker shows the ink's stock count");
        STEP(typeCell(req->DBGridEh1, 0, QStringLiteral("fdbl5"), QStringLiteral("60")), "requisition count typed");
        STEP(saveBill(*req, dlg), "requisition saved");
        const QString reqNo = billNo(*req);
        STEP(scalar(con, QStringLiteral("select fbitIsCheck from DrawMatMaster where LLD = :n"), {{"n", reqNo}}).toInt() != 0,
             "requisition audited");
        // 200 received less 60 drawn leaves 140 above the starting figures, in quantity and in
        // count.
        STEP(number(con, stockSql, {{"p", material}}) == stockBefore + 140.0
                 && number(con, countSql, {{"p", material}}) == countBefore + 140.0,
             "requisition takes 60 kg out of stock");
        BOOKS("the requisition");
        req->hide();

        // ---- the receipt paid in cash
        receipt->show();
        STEP(testsupport::activate(receipt), "purchase receipt active again");
        QPointer<TFinan_Payment_DocuFrm> payment;
        dlg.onModal([&](QWidget *w) {
            payment = qobject_cast<TFinan_Payment_DocuFrm *>(w);
            return 0;
        });
        STEP(clickMenuItem(receipt->CopyToBtn, receipt->N_Finan_Payment_DocuFrm), "receipt pushes to the payment");
        STEP(payment, "payment shown");
        receipt->hide();
        payment->show();
        STEP(testsupport::activate(payment), "payment active");
        STEP(payment->detail()->locate(QStringLiteral("fstrSrcId"), receiptNo), "payment line of the receipt");
        // Read before saveBill, so the 9000 must come from the push and not from a calculation
        // made while saving.
        STEP(payment->master()->value(QStringLiteral("fdbl1")).toDouble() == 9000.0, "payment amount from the receipt, shown before the save");
        // What the money is for: "货款" from the fee list.
        const auto goodsRow = [&payment] {
            db::DataSet *fees = payment->ListGrd->dataSet();
            for (int r = 0; fees && r < fees->recordCount(); ++r)
                if (fees->valueAt(r, fees->fieldIndex(QStringLiteral("kmmc"))).toString().trimmed() == QStringLiteral("货款"))
                    return r;
            return -1;
        };
        // The order of the conditions matters: the button fills the list, the first search makes
        // sure the item is there, and the second gives the row to click. Searching before the
        // click would read an empty list or another field's.
        STEP(clickEditButton(payment->FeeTypeEdt) && goodsRow() >= 0 && clickListRow(payment->ListGrd, goodsRow()),
             "payment fee list");
        STEP(payment->master()->value(QStringLiteral("fstrFeeType")).toString().trimmed() == QStringLiteral("货款"), "payment fee item");
        STEP(saveBill(*payment, dlg), "payment saved");
        const QString paymentNo = billNo(*payment);
        QStringList vouchers;
        finance::SetVoucherPrinter([&](const rpt::PreparedReport &pages, QString *) {
            vouchers << pages.dump();
            return true;
        });
        // The same cash settlement as for the customer's money, here with 9000 as the amount the
        // dialog must propose.
        dlg.onModal([&](QWidget *w) { return settleInCash(w, QStringLiteral("9000")); });
        QTest::mouseClick(payment->SkBtn, Qt::LeftButton);
        finance::SetVoucherPrinter({});
        // As with the customer's receipt, the audit mark is looked for only after the settlement,
        // not after the save.
        STEP(scalar(con, QStringLiteral("select fbitIsCheck from StockSettleMaster where FKD = :n"), {{"n", paymentNo}}).toInt() != 0,
             "payment settled and audited");
        STEP(number(con, QStringLiteral("select fdbl1 from StockSettleMaster where FKD = :n"), {{"n", paymentNo}}) == 9000.0,
             "payment amount on the server");
        STEP(vouchers.size() == 1 && vouchers.first().contains(paymentNo), "payment voucher printed");
        // The open amount on the purchase receipt falls from 9000 to 0, which ties the payment to
        // the bill it was pushed from.
        STEP(number(con, QStringLiteral("select fdblwqJE1 from IWarehouseMaster where RKD = :n"), {{"n", receiptNo}}) == 0.0,
             "the receipt is paid in full");
        BOOKS("the payment");
        payment->hide();
        // Closes the program ahead of the dialog script and the database, as at the end of the
        // other road.
        office.main.reset();
    }
};

TAVREL_TEST(FullRoadTest);
#include "FullRoadTest.moc"
