// The sales order's and quotation's picks on the demo company (PostgreSQL): the header lists,
// the line's tax code, "自提", the customer cards, the receivables page and the look-ups.
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "jobticket/JobTicketWindows.h"
#include "masterdata/BaseData_Partners.h"
#include "masterdata/MasterDataWindows.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "sales/Market_Order_DocuUnt.h"
#include "sales/Market_Quotation_DocuUnt.h"
#include "sales/SalesWindows.h"
#include "tests/core/DocFixture.h"
#include "tests/support/DemoDays.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;

// Sets up one test: a PostgreSQL demo database, a session on its connection, the registered
// windows and scripted dialogs. It has to be a macro, since QSKIP and QVERIFY2 return from the
// function they stand in, and since sdb, con and dlg must stay alive as locals until the test
// ends. Use it before any window is declared, so that the windows are destroyed before the session
// and the database. The last declaration has no semicolon; the line using the macro supplies it.
#define PICKS_ENV                                                                                                      \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("orders and quotations are the full edition's: no PostgreSQL server in this run");                      \
    testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Demo);                          \
    QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));                                                              \
    testsupport::ScratchDb &sdb = sdbRow.db();                                                                      \
    db::Connection &con = sdb.con();                                                                                   \
    docfixture::Session session(con);                                                                                  \
    ClearWindowRegistry();                                                                                             \
    RegisterSalesWindows();                                                                                            \
    RegisterMasterDataWindows();                                                                                       \
    RegisterJobTicketWindows();                                                                                        \
    ScriptedDialogService dlg

namespace {
const QString kOpenOrder = testsupport::demoNo(QStringLiteral("3"), -13, QStringLiteral("000002"));    // KH0002, open
const QString kAuditedOrder = testsupport::demoNo(QStringLiteral("3"), -13, QStringLiteral("000001")); // KH0001, audited, delivered
const QString kQuotedOrder = testsupport::demoNo(QStringLiteral("3"), -13, QStringLiteral("000003"));  // open, made from BGJ202511000003
const QString kClosedMsg = QStringLiteral("不能修改，请先消审单据");

// Clicks the list button inside a header edit.
void clickListButton(QLineEdit *edit)
{
    // The button is found as a child of the edit, so it needs no name of its own. A failed
    // QVERIFY2 here records the failure but returns from this helper alone; the caller runs on to
    // its own check of the list.
    auto *b = edit->findChild<QToolButton *>();
    QVERIFY2(b, qPrintable(edit->objectName()));
    QTest::mouseClick(b, Qt::LeftButton);
}

// The row of the open drop-down whose first field is `text` (-1 when none).
int listRow(widgets::DataGrid *grid, const QString &text)
{
    // A grid with no dataset behind it counts as having no such row.
    db::DataSet *rows = grid->dataSet();
    if (!rows)
        return -1;
    // The match is exact apart from surrounding blanks, and the first match wins. Callers click
    // the same first column that is compared here.
    for (int r = 0; r < rows->recordCount(); ++r)
        if (rows->valueAt(r, 0).toString().trimmed() == text)
            return r;
    return -1;
}

// A main window holding the rights a test names, each not granted until the test grants it.
struct RightsWindow
{
    // Parent of the actions created below, so they go away with it and need no deleting.
    QWidget window;
    RightsWindow() { SetMainWindow(&window); }
    // The destructor body runs before the members are destroyed, so the main window is withdrawn
    // while `window` still exists.
    ~RightsWindow() { SetMainWindow(nullptr); }
    // Creates one right: the object name identifies it, the caption is its text. The "granted"
    // property starts false, and a test changes it on the returned action, even with the order
    // window already open.
    QAction *action(const QString &name, const QString &caption)
    {
        auto *a = new QAction(caption, &window);
        a->setObjectName(name);
        a->setProperty("granted", false);
        return a;
    }
    // A document's add right under its register's right, as the rights tree holds them; the
    // register's right is returned.
    QAction *document(const QString &form, const QString &caption)
    {
        // For Market_Quotation_DocuFrm this gives the rights Market_Quotation_DocuFrm_ViewAct and
        // Market_Quotation_DocuFrm_AddAct, the second carrying the class name
        // TMarket_Quotation_DocuFrm and the name of the first.
        QAction *view = action(form + QStringLiteral("_ViewAct"), caption);
        QAction *add = action(form + QStringLiteral("_AddAct"), QStringLiteral("增加"));
        add->setProperty("documentClass", QLatin1Char('T') + form);
        add->setProperty("viewRight", view->objectName());
        // The add right is held from the start, so a refusal in a test can only be put down to the
        // view right.
        add->setProperty("granted", true);
        return view;
    }
};

// Gives customer KH0002 two more contacts and one more address. The row counts expected by
// orderLists and quotationLists include them: with the one contact already there, a list holding
// 定义新的 has 3 rows and a list without it has 2; the addresses come to 2.
void seedPicks(db::Connection &con)
{
    con.executeScript(QStringLiteral(
        "insert into LinkManInfo (fstrCustomerID, fintOrder, FstrLMName) values ('KH0002', 2, '郑小姐'), "
        "  ('KH0002', 3, '定义新的');\n"
        "insert into CustomerAddressInfo (fstrCustomerID, fintOrder, FstrAddressName, fstrStreet) values "
        "  ('KH0002', 2, '仓库', '广州市白云区仓库路1号');\n"));
}
} // namespace

// Each test builds its own surroundings with PICKS_ENV, opens a document of the demo company in a
// real window, drives it by mouse and keys, and then checks the master or detail dataset, the
// widgets' visibility and the messages collected by the scripted dialogs. Changes to the demo data
// are made before OpenBill, so that the window reads them. Modal windows are answered by a handler
// which must be set before the click that opens them, because the click does not return until the
// window is closed.
class OrderPicksTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after every test row, failed ones too. OptionList and the window registry
    // are global, so an option set by payTermsNewRecord or the windows registered by PICKS_ENV
    // would otherwise carry over into the next row.
    void cleanup()
    {
        OptionList.clear();
        ClearWindowRegistry();
    }

    // Each list of the order's header: its rows, and what a click on one takes.
    void orderLists_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("pick");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1 contact, without 定义新的") << "ContactEdt" << 2 << "郑小姐" << "fstrCustomerContactName" << "郑小姐";
        // The clicked text and the stored value differ here: the list is picked by the address
        // name 仓库, while fstrCustomerAddressName receives the street. The name itself is checked
        // in the edit.
        QTest::newRow("3 address") << "AddressNameEdt" << 2 << "仓库" << "fstrCustomerAddressName" << "广州市白云区仓库路1号";
        QTest::newRow("5 delivery method") << "JhStyleEdt" << 4 << "快递" << "fstrJhstyle" << "快递";
        QTest::newRow("6 consignee") << "ConsigneeEdt" << 2 << "郑小姐" << "fstr7" << "郑小姐";
    }
    // Runs one row of the table above: opens the list from its edit, counts it, clicks the wanted
    // entry and reads the master field it should have filled.
    void orderLists()
    {
        PICKS_ENV;
        seedPicks(con);
        QFETCH(QString, edit);
        QFETCH(QString, pick);
        TMarket_Order_DocuFrm w;
        w.OpenBill(kOpenOrder);
        QVERIFY(testsupport::activate(&w));
        // The contact edit is on the first page, the other three on the second. The page must be
        // in front before its list button can be clicked.
        w.HidePageC->setCurrentIndex(edit == QLatin1String("ContactEdt") ? 0 : 1);
        auto *e = w.findChild<QLineEdit *>(edit);
        QVERIFY(e);
        clickListButton(e);
        QVERIFY(w.ListGrd->isVisible());
        QTEST(w.ListGrd->dataSet()->recordCount(), "rows");
        const int row = listRow(w.ListGrd, pick);
        QVERIFY(row >= 0);
        QVERIFY(testsupport::clickCell(w.ListGrd, row, w.ListGrd->dataSet()->field(0)->name()));
        // Taking an entry closes the list as well.
        QVERIFY(!w.ListGrd->isVisible());
        QFETCH(QString, field);
        QTEST(w.master()->value(field).toString().trimmed(), "expected");
        // Only the address shows one text and stores another, so only here is the edit compared
        // with the clicked entry.
        if (edit == QLatin1String("AddressNameEdt"))
            QCOMPARE(w.AddressNameEdt->text(), pick);
        QVERIFY(dlg.texts(Kind::Message).isEmpty());
    }

    // A closed order offers no list to change it by.
    void closedOrderTakesNothing()
    {
        PICKS_ENV;
        TMarket_Order_DocuFrm w;
        w.OpenBill(kAuditedOrder);
        QVERIFY(testsupport::activate(&w));
        clickListButton(w.ContactEdt);
        QVERIFY(!w.ListGrd->isVisible());
        // The contact is the one the order was stored with, and the dataset is still in Browse:
        // the click did not even begin an edit.
        QCOMPARE(w.master()->value(QStringLiteral("fstrCustomerContactName")).toString(), QStringLiteral("黄小姐"));
        QCOMPARE(w.master()->state(), db::DataSet::State::Browse);
    }

    // The tax code of a line priced 11.7 at rate 0 becomes X1 at 17: price without tax 10, the
    // amount and tax follow, and so do the totals.
    void lineTaxCode()
    {
        PICKS_ENV;
        // Starts the line from known figures, before the window reads it: quantity 10, price 11.7
        // with tax, rate 0 under code X0, so that choosing X1 is a real change.
        con.execute(QStringLiteral("update OperationDetail set fdblPrintPrice = 11.7, fdblsl = 0, fstrgrrz = 'X0', "
                                   "fstrPrintQuantity = 10 where YWD = :n"),
                    {{QStringLiteral("n"), kOpenOrder}});
        TMarket_Order_DocuFrm w;
        w.OpenBill(kOpenOrder);
        QVERIFY(testsupport::activate(&w));
        // This list opens from the button in the grid cell, not from a header edit, but shows in
        // the same ListGrd.
        QVERIFY(testsupport::clickCellButton(w.DBGridEh1, 0, QStringLiteral("fstrgrrz")));
        QVERIFY(w.ListGrd->isVisible());
        QCOMPARE(w.ListGrd->width(), 120);
        const int row = listRow(w.ListGrd, QStringLiteral("X1"));
        QVERIFY(row >= 0);
        QVERIFY(testsupport::clickCell(w.ListGrd, row, QStringLiteral("fstr1")));
        const db::DataSet &d = *w.detail();
        QCOMPARE(d.value(QStringLiteral("fstrgrrz")).toString(), QStringLiteral("X1"));
        QCOMPARE(d.value(QStringLiteral("fdblsl")).toDouble(), 17.0);
        // 11.7 / 1.17 = 10 without tax; 10 pieces at 11.7 make 117, of which 117 - 100 = 17 is
        // tax. QCOMPARE allows for rounding in doubles, so the division need not come out exact to
        // the last bit.
        QCOMPARE(d.value(QStringLiteral("fdblbhsPrice")).toDouble(), 10.0);
        QCOMPARE(d.value(QStringLiteral("fdblMoney")).toDouble(), 117.0);
        QCOMPARE(d.value(QStringLiteral("fdblslMoney")).toDouble(), 17.0);
        // The header total is recalculated by the pick itself, without saving the order.
        QCOMPARE(w.master()->value(QStringLiteral("fdbl5")).toDouble(), 17.0);
    }

    // Typing 自提 as the delivery method hides the fields for address, consignee, invoice address
    // and receivables; typing 快递 brings them back. The text is typed rather than picked from the
    // list, so this covers the reaction to the edit's own changes.
    void selfCollection()
    {
        PICKS_ENV;
        TMarket_Order_DocuFrm w;
        w.OpenBill(kOpenOrder);
        QVERIFY(testsupport::activate(&w));
        w.HidePageC->setCurrentIndex(1);
        // typeKeys is given no widget, so the edit must hold the focus before the text is typed.
        w.JhStyleEdt->setFocus();
        // Ctrl+A selects the old text, so that the typing replaces it instead of adding to it.
        QTest::keyClick(w.JhStyleEdt, Qt::Key_A, Qt::ControlModifier);
        testsupport::typeKeys(QStringLiteral("自提"));
        // isHidden tells whether the widget itself was hidden, whatever its page or window shows,
        // which is what the rule about 自提 acts on.
        for (QWidget *hidden : {static_cast<QWidget *>(w.AddressEdt), static_cast<QWidget *>(w.ConsigneeEdt),
                                static_cast<QWidget *>(w.InvoiceAddressEdt), static_cast<QWidget *>(w.YskEdt),
                                static_cast<QWidget *>(w.DqysEdt)})
            QVERIFY2(hidden->isHidden(), qPrintable(hidden->objectName()));
        // The delivery method and its label have to stay, or the user could not switch back from
        // 自提.
        QVERIFY(!w.JhStyleEdt->isHidden());
        QVERIFY(!w.JhStyleLbl->isHidden());
        QTest::keyClick(w.JhStyleEdt, Qt::Key_A, Qt::ControlModifier);
        testsupport::typeKeys(QStringLiteral("快递"));
        QVERIFY(!w.AddressEdt->isHidden());
        QVERIFY(!w.YskEdt->isHidden());
        QCOMPARE(w.master()->value(QStringLiteral("fstrJhstyle")).toString(), QStringLiteral("快递"));
    }

    // The card pictures show with a customer; the one beside the contact opens the contacts page.
    void customerCards()
    {
        PICKS_ENV;
        TMarket_Order_DocuFrm w;
        w.OpenBill(kOpenOrder);
        QVERIFY(testsupport::activate(&w));
        QVERIFY(!w.Image1->isHidden());
        QVERIFY(!w.Image3->isHidden());
        // No page has the index -1, so the comparison below fails if the card never opened.
        int page = -1;
        QString shown;
        auto onCard = [&] {
            // The handler notes the page and customer of a card and ignores other modal windows.
            // It runs while the card is open, the only time its widgets can be read.
            dlg.onModal([&](QWidget *win) {
                auto *card = qobject_cast<TBaseData_CustomerCard_DocuFrm *>(win);
                if (!card)
                    return 0;
                page = card->PageCtl->currentIndex();
                shown = card->EdtDbs->dataSet()->value(QStringLiteral("fstrCustomerID")).toString().trimmed();
                return 0;
            });
        };
        onCard();
        QTest::mouseClick(w.Image3, Qt::LeftButton);
        QCOMPARE(page, int(TPartnerCardFrm::ContactsPage));
        QCOMPARE(shown, QStringLiteral("KH0002"));
        onCard();
        QTest::mouseClick(w.Image1, Qt::LeftButton);
        QCOMPARE(page, int(TPartnerCardFrm::OverviewPage));
        // A newly appended order has no customer yet, so there is no card to open and both
        // pictures stay hidden.
        TMarket_Order_DocuFrm fresh;
        fresh.master()->append();
        QVERIFY(fresh.Image1->isHidden());
        QVERIFY(fresh.Image3->isHidden());
    }

    // Opening the second page reads the receivables once per showing; without the receivables
    // window the picture beside "到期应收" stays hidden.
    void receivablesPage()
    {
        PICKS_ENV;
        TMarket_Order_DocuFrm w;
        w.OpenBill(kAuditedOrder);
        QVERIFY(testsupport::activate(&w));
        // The figures are not read on opening the bill; the field is empty until the second page
        // comes to the front.
        QVERIFY(w.YskEdt->text().isEmpty());
        w.HidePageC->setCurrentIndex(1);
        QVERIFY(!w.YskEdt->text().isEmpty());
        QVERIFY(!w.DqysEdt->text().isEmpty());
        // PICKS_ENV registers the sales, master data and job ticket windows only, so the
        // receivables window is absent from the registry here.
        QVERIFY(w.Image2->isHidden());
    }

    // The quotation's second page is "后勤": its tab picture reads so and opens it with the
    // receivable figures.
    void quotationSecondPage()
    {
        PICKS_ENV;
        TMarket_Quotation_DocuFrm w;
        w.OpenBill(testsupport::demoNo(QStringLiteral("BGJ"), -13, QStringLiteral("000002")));
        QVERIFY(testsupport::activate(&w));
        QCOMPARE(w.SecondTabImg->text(), QStringLiteral("后勤"));
        // The page is changed through the picture itself, not by setCurrentIndex as elsewhere, so
        // the click's own handling is tested along with the reading of the figures.
        QTest::mouseClick(w.SecondTabImg, Qt::LeftButton);
        QCOMPARE(w.HidePageC->currentWidget(), w.TabSheet2);
        QVERIFY(!w.YskEdt->text().isEmpty());
    }

    // Each drill-down from the order comes as a pair: an order without the related document, which
    // must give a message and no window, and one with it, which must open the right window on the
    // right bill without a message. The item is the object name of the action: N2 leads to the
    // quotation, N4 to the job ticket, N5 to the delivery note.
    void lookUps_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("bill");
        QTest::newRow("上查 without quotation") << kOpenOrder << "N2" << "没有相对应的报价单" << "" << "";
        QTest::newRow("上查") << kQuotedOrder << "N2" << "" << "Market_Quotation_DocuFrm" << testsupport::demoNo(QStringLiteral("BGJ"), -13, QStringLiteral("000003"));
        QTest::newRow("工艺单 without ticket") << kAuditedOrder << "N4" << "没有相对应的工艺单" << "" << "";
        QTest::newRow("工艺单") << kOpenOrder << "N4" << "" << "Manu_Printing_DocuFrm" << testsupport::demoNo(QStringLiteral("4"), -23, QStringLiteral("000002"));
        QTest::newRow("送货单 without note") << kOpenOrder << "N5" << "没有相对应的送货单" << "" << "";
        QTest::newRow("送货单") << kAuditedOrder << "N5" << "" << "Market_DeliverGoods_DocuFrm" << testsupport::demoNo(QStringLiteral("CKD"), -13, QStringLiteral("000001"));
    }
    // Triggers one drill-down and records which document window opened and on which bill; both
    // stay empty when none did, as the rows with a message expect.
    void lookUps()
    {
        PICKS_ENV;
        QFETCH(QString, order);
        QFETCH(QString, item);
        // Ties the job ticket to the open order, so that N4 finds a ticket from there and finds
        // none from the audited order. It runs for the other rows too, where it does not matter.
        con.execute(QStringLiteral("update WorkBillMaster set YWD = :n where GZD = '%1'").arg(testsupport::demoNo(QStringLiteral("4"), -23, QStringLiteral("000002"))), {{QStringLiteral("n"), kOpenOrder}});
        TMarket_Order_DocuFrm w;
        w.OpenBill(order);
        QVERIFY(testsupport::activate(&w));
        QString window, bill;
        dlg.onModal([&](QWidget *win) {
            auto *doc = qobject_cast<TVazozodarir_OperationDocuFrm *>(win);
            if (!doc)
                return 0;
            window = doc->objectName();
            // The key column differs by document, so it is asked of the opened window through
            // KeyField; one handler then serves quotation, ticket and delivery note.
            bill = doc->master()->value(doc->MasterDetailDataSet1->KeyField).toString().trimmed();
            return 0;
        });
        auto *a = w.findChild<QAction *>(item);
        QVERIFY(a);
        a->trigger();
        QFETCH(QString, message);
        // The whole list is compared, so an extra message fails the test as much as a missing one.
        QCOMPARE(dlg.texts(Kind::Message), message.isEmpty() ? QStringList() : QStringList{message});
        QTEST(window, "window");
        QTEST(bill, "bill");
    }

    // A drill holds the user's right to see the window it opens, as the menu does: the bill is
    // not shown, the user is told so, and with the right held the same drill opens it.
    void lookUpsHoldTheViewRight_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::newRow("上查") << kQuotedOrder << "N2" << "Market_Quotation_DocuFrm" << "报价单";
        QTest::newRow("工艺单") << kOpenOrder << "N4" << "Manu_Printing_DocuFrm" << "工艺单";
        QTest::newRow("送货单") << kAuditedOrder << "N5" << "Market_DeliverGoods_DocuFrm" << "送货单";
    }
    // Triggers the same action twice in one open order, first without and then with the view
    // right, so the right alone accounts for the different outcome.
    void lookUpsHoldTheViewRight()
    {
        PICKS_ENV;
        QFETCH(QString, order);
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(QString, caption);
        // Without this link the open order would have no ticket, and the N4 row would fail for
        // that reason instead of the missing right.
        con.execute(QStringLiteral("update WorkBillMaster set YWD = :n where GZD = '%1'").arg(testsupport::demoNo(QStringLiteral("4"), -23, QStringLiteral("000002"))), {{QStringLiteral("n"), kOpenOrder}});
        // Declared before the order window, so the rights outlive it.
        RightsWindow rights;
        QAction *view = rights.document(window, caption);
        TMarket_Order_DocuFrm w;
        w.OpenBill(order);
        QVERIFY(testsupport::activate(&w));
        QString shown;
        dlg.onModal([&](QWidget *win) {
            if (auto *doc = qobject_cast<TVazozodarir_OperationDocuFrm *>(win))
                shown = doc->objectName();
            return 0;
        });
        auto *a = w.findChild<QAction *>(item);
        QVERIFY(a);
        a->trigger();
        QCOMPARE(dlg.texts(Kind::Message), QStringList{QStringLiteral("您没有查看%1的权限").arg(caption)});
        QCOMPARE(shown, QString());
        // The right is looked up at each trigger, not when the order opens: granting it now is
        // enough for the next drill.
        view->setProperty("granted", true);
        a->trigger();
        QCOMPARE(shown, window);
        // The collected messages are not cleared between the two triggers, so a count of still 1
        // means that the second one gave no message.
        QCOMPARE(dlg.texts(Kind::Message).size(), 1);
    }

    // The card pictures hold the right to see the customers: without it the card does not open.
    void customerCardHoldsTheViewRight()
    {
        PICKS_ENV;
        RightsWindow rights;
        // Created without being granted, so both pictures must be refused at first.
        QAction *customers = rights.action(QStringLiteral("Base_KhAct"), QStringLiteral("客户信息"));
        TMarket_Order_DocuFrm w;
        w.OpenBill(kOpenOrder);
        QVERIFY(testsupport::activate(&w));
        int cards = 0;
        dlg.onModal([&](QWidget *win) {
            if (qobject_cast<TBaseData_CustomerCard_DocuFrm *>(win))
                ++cards;
            return 0;
        });
        QTest::mouseClick(w.Image1, Qt::LeftButton);
        QTest::mouseClick(w.Image3, Qt::LeftButton);
        QCOMPARE(cards, 0);
        // One refusal for each picture. The extra parentheses keep the commas inside the braces
        // from splitting the macro's arguments.
        QCOMPARE(dlg.texts(Kind::Message), (QStringList{QStringLiteral("您没有查看客户信息的权限"), QStringLiteral("您没有查看客户信息的权限")}));
        customers->setProperty("granted", true);
        QTest::mouseClick(w.Image1, Qt::LeftButton);
        QCOMPARE(cards, 1);
    }

    // The card a picture opens shows the customer read-only to a user without the right to
    // modify customers: typing changes nothing, nothing is saved. With the right the change is
    // typed and saved.
    void customerCardHoldsTheModifyRight_data()
    {
        QTest::addColumn<bool>("modify");
        QTest::newRow("without the modify right") << false;
        QTest::newRow("with the modify right") << true;
    }
    // Opens the customer card from the order, tries to append 甲 to the name and save, and then
    // compares the name in the database with the one read beforehand.
    void customerCardHoldsTheModifyRight()
    {
        QFETCH(bool, modify);
        PICKS_ENV;
        RightsWindow rights;
        // The right to see customers is granted in both rows, so that the card opens and only the
        // modify right varies.
        rights.action(QStringLiteral("Base_KhAct"), QStringLiteral("客户信息"))->setProperty("granted", true);
        rights.action(QStringLiteral("Customer_5Act"), QStringLiteral("修改"))->setProperty("granted", modify);
        // The card reads the customer afresh (the shared dataset outlives a test row).
        partners::PartnerDataSet(partners::PartnerKind::Customer)->close();
        const QString before = QueryString(QStringLiteral("select fstrCustomerName from Customer where fstrCustomerID = 'KH0002'"),
                                           QStringLiteral("fstrCustomerName"));
        TMarket_Order_DocuFrm w;
        w.OpenBill(kOpenOrder);
        QVERIFY(testsupport::activate(&w));
        // `shown` proves that the handler reached a card; `saveShown` starts as true, so the row
        // without the right passes only if the handler really found the button hidden.
        bool shown = false, saveShown = true;
        dlg.onModal([&](QWidget *win) {
            auto *card = qobject_cast<TBaseData_CustomerCard_DocuFrm *>(win);
            if (!card)
                return 0;
            shown = testsupport::activate(card);
            widgets::DbEdit *name = card->edit(QStringLiteral("fstrCustomerName"));
            name->setFocus();
            // End puts the cursor behind the existing name, which makes the expected result the
            // old name followed by 甲.
            QTest::keyClick(name, Qt::Key_End);
            testsupport::typeKeys(QStringLiteral("甲"));
            // Leaving the field hands the typed text over to the dataset before the save.
            QTest::keyClick(name, Qt::Key_Tab);
            saveShown = card->SaveBtn->isVisible();
            if (saveShown)
                QTest::mouseClick(card->SaveBtn, Qt::LeftButton);
            // The click on the picture returns only once the card is closed.
            card->close();
            return 0;
        });
        QTest::mouseClick(w.Image1, Qt::LeftButton);
        QVERIFY(shown);
        QCOMPARE(saveShown, modify);
        // Read back from the table rather than from a window, so a change that was typed but not
        // saved would not pass for a saved one.
        QCOMPARE(QueryString(QStringLiteral("select fstrCustomerName from Customer where fstrCustomerID = 'KH0002'"),
                             QStringLiteral("fstrCustomerName")),
                 modify ? before + QStringLiteral("甲") : before);
        QCOMPARE(dlg.texts(Kind::Message), QStringList());
    }

    // The quotation's lists: delivery method (1), address (3), consignee with every contact (6),
    // contact without "定义新的" (11).
    void quotationLists_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("pick");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1 delivery method") << "DBEditEh19" << 4 << "自提" << "fstr2" << "自提";
        QTest::newRow("3 address") << "FyzEdt" << 2 << "仓库" << "fstrCustomerAddressName" << "广州市白云区仓库路1号";
        // The consignee list keeps 定义新的, hence 3 rows where the contact list below has 2, and the
        // entry can be taken like any other contact.
        QTest::newRow("6 consignee") << "RevPersonEdt" << 3 << "定义新的" << "fstr7" << "定义新的";
        QTest::newRow("11 contact") << "DBEditEh1" << 2 << "郑小姐" << "fstrCustomerContactName" << "郑小姐";
    }
    // The counterpart of orderLists for the quotation, whose list grid is sListGrd and whose edits
    // have names of their own.
    void quotationLists()
    {
        PICKS_ENV;
        seedPicks(con);
        QFETCH(QString, edit);
        QFETCH(QString, pick);
        // Sets the quotation to 未定 and unchecked before the window reads it, so that it can be
        // edited and its lists offer their entries.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update BGJMaster set fstr4 = '未定', fbitIsCheck = 0 where BGJ = '%1'").arg(testsupport::demoNo(QStringLiteral("BGJ"), -13, QStringLiteral("000003"))));
        TMarket_Quotation_DocuFrm w;
        w.OpenBill(testsupport::demoNo(QStringLiteral("BGJ"), -13, QStringLiteral("000003")));
        QVERIFY(testsupport::activate(&w));
        QVERIFY(!w.Image1->isHidden());
        w.HidePageC->setCurrentIndex(edit == QLatin1String("DBEditEh1") ? 0 : 1);
        auto *e = w.findChild<QLineEdit *>(edit);
        QVERIFY(e);
        clickListButton(e);
        QVERIFY(w.sListGrd->isVisible());
        QTEST(w.sListGrd->dataSet()->recordCount(), "rows");
        const int row = listRow(w.sListGrd, pick);
        QVERIFY(row >= 0);
        QVERIFY(testsupport::clickCell(w.sListGrd, row, w.sListGrd->dataSet()->field(0)->name()));
        QFETCH(QString, field);
        QTEST(w.master()->value(field).toString().trimmed(), "expected");
        if (edit == QLatin1String("FyzEdt"))
            QCOMPARE(w.FyzEdt->text(), pick);
        QVERIFY(dlg.texts(Kind::Message).isEmpty());
    }

    // The payment-terms list ends with "新记录": a click on it opens the payment-condition window
    // titled "付款" and takes nothing into the bill.
    void payTermsNewRecord_data()
    {
        QTest::addColumn<bool>("quotation");
        QTest::newRow("order") << false;
        QTest::newRow("quotation") << true;
    }
    // One body serves both documents through their common base class; only the edit's name and the
    // list grid differ. Both windows are created, but only the one under test opens a bill.
    void payTermsNewRecord()
    {
        PICKS_ENV;
        QFETCH(bool, quotation);
        // The payment terms are chosen from their list where the plant lets them be edited.
        OptionList.insert(QStringLiteral("YbszCbm34"), QStringLiteral("-1"));
        TMarket_Order_DocuFrm order;
        TMarket_Quotation_DocuFrm quote;
        TVazozodarir_OperationDocuFrm *w = quotation ? static_cast<TVazozodarir_OperationDocuFrm *>(&quote) : &order;
        if (quotation)
            quote.OpenBill(testsupport::demoNo(QStringLiteral("BGJ"), -13, QStringLiteral("000002")));
        else
            order.OpenBill(kOpenOrder);
        QVERIFY(testsupport::activate(w));
        const QString before = w->master()->value(QStringLiteral("fstrFkModeid")).toString();
        auto *e = w->findChild<QLineEdit *>(quotation ? QStringLiteral("FktjEdt") : QStringLiteral("PayTermsEdt"));
        QVERIFY(e);
        // The page is worked out from where the edit sits: the second if TabSheet2 contains it,
        // otherwise the first.
        w->HidePageC->setCurrentIndex(e->parentWidget() && w->TabSheet2->isAncestorOf(e) ? 1 : 0);
        QVERIFY(e->isEnabled());
        clickListButton(e);
        widgets::DataGrid *list = quotation ? quote.sListGrd : order.ListGrd;
        QVERIFY(list->isVisible());
        const int row = listRow(list, QStringLiteral("新记录"));
        // 新记录 must be the last entry: in a list of 5 rows it has index 4.
        QCOMPARE(row, list->dataSet()->recordCount() - 1);
        QString opened, title;
        dlg.onModal([&](QWidget *win) {
            opened = QString::fromLatin1(win->metaObject()->className());
            title = win->windowTitle();
            // Rejected closes the window without a choice, so the bill must keep the payment terms
            // noted in `before`.
            return int(QDialog::Rejected);
        });
        QVERIFY(testsupport::clickCell(list, row, list->dataSet()->field(0)->name()));
        QCOMPARE(opened, QStringLiteral("TBaseData_PayConditionFrm"));
        QCOMPARE(title, QStringLiteral("付款"));
        QCOMPARE(w->master()->value(QStringLiteral("fstrFkModeid")).toString(), before);
    }

    // A click on a caption while a list is open hides the list and takes nothing.
    void captionHidesList()
    {
        PICKS_ENV;
        TMarket_Quotation_DocuFrm w;
        w.OpenBill(testsupport::demoNo(QStringLiteral("BGJ"), -13, QStringLiteral("000002")));
        QVERIFY(testsupport::activate(&w));
        const QString contact = w.master()->value(QStringLiteral("fstrCustomerContactName")).toString();
        clickListButton(w.DBEditEh1);
        QVERIFY(w.sListGrd->isVisible());
        // The first label found will do, since the rule is not tied to a particular caption.
        auto *caption = w.findChild<QLabel *>();
        QVERIFY(caption);
        QTest::mouseClick(caption, Qt::LeftButton);
        QVERIFY(!w.sListGrd->isVisible());
        QCOMPARE(w.master()->value(QStringLiteral("fstrCustomerContactName")).toString(), contact);
    }
};

// Enters the class in the test registry. Because the Q_OBJECT class is defined in a .cpp, its moc
// file has to be included after the definition.
TAVREL_TEST(OrderPicksTest);
#include "OrderPicksTest.moc"
