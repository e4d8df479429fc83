// The full edition's road through the offices, on PostgreSQL with the demo company: a person
// starts the program, logs in as Admin, enters a new customer on the customer card, takes its
// order (header, a new printed item, quantity and price), saves, audits and prints it, pushes it
// to a job ticket and finishes and prints that, checking the figures the server keeps.
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "login/DataModule.h"
#include "masterdata/BaseData_Partners.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/system/ProgramFolder.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "programs/ProgramMain.h"
#include "sales/Market_Order_DocuUnt.h"
#include "shell/MainUnt.h"
#include "tests/road/RoadFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAction>
#include <QPointer>
#include <QPushButton>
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

class FullRoadTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        ClearWindowRegistry();
        delete DM;
        DM = nullptr;
        ResetLoginContext();
        sys::setProgramFolder({});
    }

    void theOfficesRoad()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        schema::loadDemo(con);
        schema::ensureAccountPeriods(con, QDate::currentDate());
        // The company lets an order change the payment terms its customer brings.
        con.execute(QStringLiteral("delete from CodeRuls where ProjName = 'YbszCbm34'"));
        con.execute(QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm34', '-1')"));

        ProgramFolder folder;
        const db::ConnectionSettings s = sdb.settings();
        folder.writeDatabase(s.host, s.port, s.database, s.user);
        sys::setProgramFolder(folder.path());
        SetEdition(Edition::Full);
        RegisterProgramWindows(Edition::Full);
        ScriptedDialogService dlg;
        qsizetype seen = 0;

        // ---- start and log in as Admin
        auto main = std::make_unique<TMainFrm>();
        STEP(main->startProgram(folder.path()), "start");
        answerLogin(dlg);
        STEP(main->runLogin(), "login");
        STEP(LoginUserName == QStringLiteral("Admin"), "login as Admin");

        // ---- a new customer through the customer list's card
        const QString customerName = QStringLiteral("路测新客户印务有限公司");
        dlg.onModal([&](QWidget *w) {
            auto *list = qobject_cast<TBaseData_CustomerCard_ListRepFrm *>(w);
            if (!list)
                return 0;
            list->show();
            if (!QTest::qWaitForWindowExposed(list))
                return 0;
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
                // OK on the card being edited asks whether to save it.
                dlg.answerYesNoCancel(AnswerYes);
                QTest::mouseClick(card->BtnOk, Qt::LeftButton);
                card->hide();
                return 1;
            });
            QTest::mouseClick(list->sbtn_new, Qt::LeftButton);
            list->close();
            return 0;
        });
        STEP(ExecuteMainAction(QStringLiteral("Base_KhAct")), "customer list opens");
        // The user's column settings open the order's quantity and price for typing.
        con.execute(QStringLiteral("insert into Base_BillFormatControl (UserID, fstrType, fstrcolName, fbitreadonly, fbitvisible) "
                                   "values (:u, 'YWD', 'fstrPrintQuantity', 1, 1), (:u, 'YWD', 'fdblPrintPrice', 1, 1)"),
                    {{"u", LoginUserId}});
        const QString customerId
            = scalar(con, QStringLiteral("select fstrCustomerID from Customer where fstrCustomerName = :n"), {{"n", customerName}})
                  .toString()
                  .trimmed();
        STEP(!customerId.isEmpty(), "customer card saves the new customer");
        STEP(!scalar(con, QStringLiteral("select fstrCustomerParentID from Customer where fstrCustomerID = :c"), {{"c", customerId}})
                  .toString()
                  .trimmed()
                  .isEmpty()
                 && !scalar(con, QStringLiteral("select Fstrobligate2 from Customer where fstrCustomerID = :c"), {{"c", customerId}})
                         .toString()
                         .trimmed()
                         .isEmpty(),
             "the new customer's category and salesman on the server");

        // ---- sales order for the new customer: quantity and price typed, money computed
        auto *order = qobject_cast<TMarket_Order_DocuFrm *>(RegisteredDocumentWindow(QStringLiteral("TMarket_Order_DocuFrm")));
        STEP(order, "order window");
        order->show();
        STEP(testsupport::activate(order), "order window active");
        STEP(newBill(*order), "new order");
        dlg.onModal([&](QWidget *w) { return pickFirst(w, customerName); });
        QTest::mouseClick(order->CustomerBtn, Qt::LeftButton);
        STEP(order->master()->value(QStringLiteral("fstrCustomerID")).toString().trimmed() == customerId, "order takes the customer");
        // Salesman and payment terms from their drop-down lists, the delivery time typed.
        STEP(clickEditButton(order->SalesmanEdt) && clickListRow(order->ListGrd, 0), "order salesman list");
        STEP(!order->master()->value(QStringLiteral("fstr3")).toString().trimmed().isEmpty(), "order salesman");
        STEP(clickEditButton(order->PayTermsEdt) && clickListRow(order->ListGrd, 0), "order payment terms list");
        STEP(!order->master()->value(QStringLiteral("fstrFkModeid")).toString().trimmed().isEmpty(), "order payment terms");
        typeInto(order->JhDateEdt, QStringLiteral("2030-01-15 10"));
        QTest::keyClick(order->JhDateEdt, Qt::Key_Tab);
        STEP(order->master()->value(QStringLiteral("fdatJhDate")).toDateTime().date() == QDate(2030, 1, 15), "order delivery time");
        // The line's printed item: a new one of the customer's, made in the item picker. The name
        // cell is read-only; a click on it shows its plus button, and a click on that opens the picker.
        const QString itemName = QStringLiteral("路测彩盒");
        dlg.onModal([&](QWidget *w) { return newPrintedItem(w, itemName, QStringLiteral("个")); });
        STEP(clickCellButton(order->DBGridEh1, 0, QStringLiteral("fstrPrintName")), "order line item button");
        STEP(order->detail()->value(QStringLiteral("fstrPrintName")).toString() == itemName, "order line takes the new item");

        STEP(typeCell(order->DBGridEh1, 0, QStringLiteral("fstrPrintQuantity"), QStringLiteral("2000"))
                 && typeCell(order->DBGridEh1, 0, QStringLiteral("fdblPrintPrice"), QStringLiteral("0.35")),
             "order line typed");
        STEP(qFuzzyCompare(order->detail()->value(QStringLiteral("fdblMoney")).toDouble(), 700.0), "order line money computed");
        STEP(saveBill(*order, dlg), "order saved");
        const QString orderNo = billNo(*order);
        STEP(number(con, QStringLiteral("select fdbl1 from OperationMaster where YWD = :n"), {{"n", orderNo}}) == 700.0,
             "order amount on the server");
        STEP(number(con, QStringLiteral("select fstrPrintQuantity from OperationDetail where YWD = :n"), {{"n", orderNo}}) == 2000.0,
             "order quantity on the server");
        STEP(scalar(con, QStringLiteral("select fbitIsCheck from OperationMaster where YWD = :n"), {{"n", orderNo}}).toInt() != 0,
             "order audited");
        {
            const QString page = printPreview(*order, dlg);
            STEP(page.contains(orderNo) && page.contains(customerName) && page.contains(QStringLiteral("700.00")),
                 "order prints");
        }

        // ---- push the order to a job ticket, audit it there
        QPointer<TVazozodarir_OperationDocuFrm> ticket;
        dlg.onModal([&](QWidget *w) {
            ticket = qobject_cast<TVazozodarir_OperationDocuFrm *>(w);
            return 0;
        });
        STEP(clickMenuItem(order->CopyToBtn, order->N_Manu_Printing_DocuFrm), "order pushes to the job ticket");
        STEP(ticket, "job ticket shown");
        const QString ticketNo = billNo(*ticket);
        STEP(number(con, QStringLiteral("select fdblProductQuantity from WorkbillProduct where GZD = :n and fstrYWD = :o"),
                    {{"n", ticketNo}, {"o", orderNo}})
                 == 2000.0,
             "job ticket line from the order");
        ticket->show();
        STEP(testsupport::activate(ticket), "job ticket active");
        // Finishing the ticket is its audit; it asks first.
        dlg.answerYesNo(true);
        STEP(clickMenuItem(ticket->FunBtn, ticket->CheckItm), "job ticket audit item");
        STEP(scalar(con, QStringLiteral("select fbitIsCheck from WorkBillMaster where GZD = :n"), {{"n", ticketNo}}).toInt() != 0,
             "job ticket audited");
        {
            const QString page = printPreview(*ticket, dlg);
            STEP(page.contains(ticketNo) && page.contains(itemName) && page.contains(QStringLiteral("2000")), "job ticket prints");
        }
        main.reset();
    }
};

TAVREL_TEST(FullRoadTest);
#include "FullRoadTest.moc"
