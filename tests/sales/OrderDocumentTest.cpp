// The sales order window on PostgreSQL: new order, customer credit, typing, save refusals,
// audit, un-audit, delete, concurrent saves and the binding of staged content.
#include "core/AppErrorHandler.h"
#include "core/Approvals.h"
#include "core/BillAudit.h"
#include "core/LoginContext.h"
#include "programs/DemoCompany.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "masterdata/Choice_Product.h"
#include "sales/Market_Order_DocuUnt.h"
#include "sales/Market_Order_Rules.h"
#include "tests/core/DocFixture.h"
#include "tests/sales/LineTyping.h"
#include "tests/sales/OrderFixture.h"
#include "platform/system/ProgramFolder.h"
#include "tests/support/DemoDays.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ProgramFolderCopy.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SecondConnection.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QApplication>
#include <QCalendarWidget>
#include <QDateTime>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QTest>
#include <optional>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;
using State = db::DataSet::State;
using namespace orderfixture;

// A macro and not a function, because QSKIP and QVERIFY2 leave the enclosing test only when they
// are expanded inside it. It also leaves five locals behind for the rest of the test: sdbRow, sdb,
// con, session and dlg. The names are fixed, so a test may not declare its own. Put it before the
// window is built, since the seeded rows, the login session and the scripted answers have to exist
// by then. The last declaration has no semicolon; the use supplies it.
#define ORDER_ENV                                                                                                      \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                      \
    QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));                                                              \
    testsupport::ScratchDb &sdb = sdbRow.db();                                                                      \
    db::Connection &con = sdb.con();                                                                                   \
    seed(con);                                                                                                         \
    docfixture::Session session(con);                                                                                  \
    ScriptedDialogService dlg

namespace {
// Saves through the post action and gives back the order number the header then holds. It does not
// report success: when the save is refused the return value says nothing useful, so callers that
// expect a refusal look at the dialogs, the dataset state and the tables instead.
QString save(TMarket_Order_DocuFrm &w, ScriptedDialogService &dlg)
{
    // The answer is set first because the question comes up inside the post call, where the test
    // has no chance to respond.
    dlg.answerYesNo(true);
    w.DataSetPost1Execute();
    return w.master()->value(QStringLiteral("YWD")).toString().trimmed();
}

// A new order of customer C2 with salesman, terms and delivery time, and on its first line the
// printed item CP1 at tax rate 17 and quantity 1000, ready for typing.
void startTypedOrder(TMarket_Order_DocuFrm &w)
{
    // The fields are set straight on the dataset and not through TakeCustomer, so the starting
    // values do not depend on the customer pick or its credit check. The price and the amount are
    // left out; those are what the tests type.
    db::DataSet &m = *w.master();
    m.append();
    m.setValue(QStringLiteral("fstrCustomerID"), QStringLiteral("C2"));
    m.setValue(QStringLiteral("fstrCustomerName"), QStringLiteral("乙包装"));
    m.setValue(QStringLiteral("fstr3"), QStringLiteral("张三"));
    m.setValue(QStringLiteral("fstr4"), QStringLiteral("S1"));
    m.setValue(QStringLiteral("fstrFkModeid"), QStringLiteral("月结30天"));
    m.setValue(QStringLiteral("fdatJhDate"), QDateTime(QDate(2030, 1, 15), QTime(10, 0)));
    // The rate must not be 0 here: typedPriceWithoutRate shows that a price typed without one
    // leaves the amount where it was.
    m.setValue(QStringLiteral("fdblRMBHL"), 1.0);
    db::DataSet &d = *w.detail();
    // A new order already comes with blank lines (six, as newOrderAndLineFigures checks), so the
    // first one is edited and none is appended.
    d.first();
    d.edit();
    d.setValue(QStringLiteral("FstrproductId"), QStringLiteral("CP1"));
    d.setValue(QStringLiteral("fstrPrintName"), QStringLiteral("彩盒"));
    // The rate is a percentage contained in the amount: 350 holds 350 × 17 / 117 = 50.85 of tax.
    d.setValue(QStringLiteral("fdblsl"), 17.0);
    d.setValue(QStringLiteral("fstrPrintQuantity"), 1000.0);
    d.post();
}

// Stages content of quotation line (Q1, 1) for the user in this connection's session.
void stage(db::Connection &con, const QString &memo)
{
    // Staged rows carry no order number yet. The session key is worked out by the server on the
    // connection that runs the insert, so the same call on two connections gives rows that differ
    // in their session although user and quotation line are equal. A save binds them once an order
    // line names Q1 in fstr3 and 1 in fdbl4.
    con.execute(QStringLiteral("insert into Sale_YWDControlGx (YWD, fstrYWDXh, fstrBj, fstrMemo, fstrUserId, fstrSession, "
                               "fstrBJD, fstrBJDXh) values ('', '1', '封面', :m, '1', order_content_session(), 'Q1', '1')"),
                {{QStringLiteral("m"), memo}});
    // The second staging table gets a row for the same quotation line and with the same memo, so a
    // test can see that a save binds both tables and that a delete clears both.
    con.execute(QStringLiteral("insert into Sale_YWDGx (YWD, fstrYWDXh, fintOrder, fstrBj, fstrGx, FstrMemo, fstrUserId, "
                               "fstrSession, fstrBJD, fstrBJDXh) values ('', '1', 1, '封面', '覆膜', :m, '1', "
                               "order_content_session(), 'Q1', '1')"),
                {{QStringLiteral("m"), memo}});
}
} // namespace

// Each test sets up its database and session with ORDER_ENV, then drives an order window either
// through its datasets, where the typing itself does not matter, or with real clicks and keys,
// where it does. The outcome is read in up to three places: the window's datasets, the texts
// collected by the scripted dialogs, and the tables. Qt Test calls the slot with the suffix _data
// first and then runs the test once for each row it added, with cleanup after each run.
class OrderDocumentTest : public QObject
{
    Q_OBJECT
private slots:
    // OptionList is shared by the whole process, so an option set by one test would otherwise
    // switch on a credit check in the next. Qt Test calls this after a failed row too, which a
    // line at the end of the test body would not achieve.
    void cleanup() { OptionList.clear(); }

    // The rows fix where the limit begins to bite: 0.01 owed against a limit of 0 is refused, 0.01
    // against 0.01 is accepted, so only going above the limit counts. The second customer is
    // accepted by the limit check and refused by the due check, which shows the two options work
    // apart. With both off the customer is accepted without a query.
    void creditCheck_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("options"); // "due,limit" as 0/1
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("queried");
        QTest::addColumn<QString>("message");
        QTest::newRow("limit 0 at 0.01") << "C1" << "01" << false << true
                                         << QStringLiteral("客户应收款超过预警金额,应收款为0.01 ,限制开单");
        QTest::newRow("limit 0.01 at 0.01") << "C2" << "01" << true << true << QString();
        QTest::newRow("due receivable") << "C2" << "10" << false << true << QStringLiteral("客户有未清收款,金额为0.01 ,限制开单");
        QTest::newRow("both off: not asked") << "C1" << "00" << true << false << QString();
    }
    // Calls the credit rule directly, with no window, so the test covers the verdict, the message
    // and whether the receivables were looked up at all.
    void creditCheck()
    {
        ORDER_ENV;
        QFETCH(QString, customer);
        QFETCH(QString, options);
        // The first character drives the due check and the second the limit check. A set option is
        // stored as "-1", an unset one as "0"; both are written each time, so the row never relies
        // on a default.
        OptionList.insert(QStringLiteral("YbszCbm1"), options[0] == u'1' ? QStringLiteral("-1") : QStringLiteral("0"));
        OptionList.insert(QStringLiteral("YbszCbm2"), options[1] == u'1' ? QStringLiteral("-1") : QStringLiteral("0"));
        const sales::CreditResult r = sales::CheckCustomerCredit(con, customer, LoginDate);
        QTEST(r.accepted, "accepted");
        QTEST(r.queried, "queried");
        QTEST(r.message, "message");
    }

    // The same customer on the same day owes 5.01 when delivery notes are the basis and 0.01 when
    // invoices are. The setting is read at the time of the call, so changing it between two calls
    // is enough. A customer that does not exist counts as owing 0 and is no error.
    void receivableBasis()
    {
        ORDER_ENV;
        const QDate d = QDate::currentDate();
        ReceiptSourceType = QStringLiteral("送货单");
        QCOMPARE(sales::CustomerReceivables(con, QStringLiteral("C1"), d).closing, 5.01);
        ReceiptSourceType = QStringLiteral("销售发票");
        QCOMPARE(sales::CustomerReceivables(con, QStringLiteral("C1"), d).closing, 0.01);
        QCOMPARE(sales::CustomerReceivables(con, QStringLiteral("C1"), d).due, 0.01);
        QCOMPARE(sales::CustomerReceivables(con, QStringLiteral("NONE"), d).closing, 0.0);
    }

    // A refused pick has to leave the header as it was, with no customer code left behind. The
    // same window then takes another customer, which shows the refusal does not block the order.
    // C2 stands exactly at its limit and so passes.
    void customerPickRefusedKeepsHeader()
    {
        ORDER_ENV;
        OptionList.insert(QStringLiteral("YbszCbm2"), QStringLiteral("-1"));
        TMarket_Order_DocuFrm w;
        w.master()->append();
        QVERIFY(!w.TakeCustomer(QStringLiteral("C1")));
        QVERIFY(w.master()->value(QStringLiteral("fstrCustomerID")).toString().isEmpty());
        QVERIFY(w.TakeCustomer(QStringLiteral("C2")));
        // An accepted pick brings more than the code: telephone, salesman and exchange rate come
        // along with it.
        QCOMPARE(w.master()->value(QStringLiteral("fstrOfficePhotoNumber")).toString(), QStringLiteral("456"));
        QCOMPARE(w.master()->value(QStringLiteral("fstr3")).toString(), QStringLiteral("张三"));
        QCOMPARE(w.master()->value(QStringLiteral("fdblRMBHL")).toDouble(), 1.0);
        // The whole list is compared, so this also proves that the accepted pick said nothing.
        QCOMPARE(dlg.texts(Kind::Message), QStringList{QStringLiteral("客户应收款超过预警金额,应收款为0.01 ,限制开单")});
    }

    // Appending the header also creates the six blank lines and sets the status and a zero total.
    // After that one line is filled in to show the figures running from the line to the header.
    void newOrderAndLineFigures()
    {
        ORDER_ENV;
        TMarket_Order_DocuFrm w;
        w.show();
        w.master()->append();
        QCOMPARE(w.detail()->recordCount(), 6);
        QCOMPARE(w.master()->value(QStringLiteral("fstr5")).toString(), QStringLiteral("未定"));
        QCOMPARE(w.master()->value(QStringLiteral("fdblWbMoney")).toDouble(), 0.0);
        w.TakeCustomer(QStringLiteral("C1"));
        w.detail()->first();
        setLine(w, QStringLiteral("CP1"), 1000, 0.35);
        QCOMPARE(w.detail()->value(QStringLiteral("fdblMoney")).toDouble(), 350.0);
        // The price includes the tax: 1000 × 0.35 = 350, and 350 × 17 / 117 = 50.85.
        QCOMPARE(w.detail()->value(QStringLiteral("fdblslMoney")).toDouble(), 50.85);
        QCOMPARE(w.master()->value(QStringLiteral("fdbl1")).toDouble(), 350.0);
        QCOMPARE(w.master()->value(QStringLiteral("fdbl5")).toDouble(), 50.85);
    }

    // A person types the line: "总计" (the amount) on the shipped grid, quantity and price once the
    // column settings have opened them. The figures follow every key; the header totals follow
    // the line, and the save stores what the window shows.
    void typing_data()
    {
        QTest::addColumn<bool>("opened"); // quantity and price made editable by the column settings
        // Pairs of field name and text, typed in this order into the first line.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<double>("qty");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("money");
        QTest::addColumn<double>("tax");
        QTest::addColumn<QStringList>("messages");
        // Quantity 1000 comes from startTypedOrder, so a typed amount of 350 gives a price of 350
        // / 1000 = 0.35.
        QTest::newRow("amount, the price follows") << false << QStringList{"fdblMoney", "350"} << 1000.0 << 0.35 << 350.0
                                                   << 50.85 << QStringList();
        // This row and the next type the same two values in opposite order and expect the same
        // figures: 2000 × 0.35 = 700, with 700 × 17 / 117 = 101.71 of tax.
        QTest::newRow("quantity then price") << true << QStringList{"fstrPrintQuantity", "2000", "fdblPrintPrice", "0.35"}
                                             << 2000.0 << 0.35 << 700.0 << 101.71 << QStringList();
        QTest::newRow("price then quantity") << true << QStringList{"fdblPrintPrice", "0.35", "fstrPrintQuantity", "2000"}
                                             << 2000.0 << 0.35 << 700.0 << 101.71 << QStringList();
        // An amount over a quantity gives a price of five places: kept whole, so the printed
        // quantity at the printed price gives the printed amount.
        QTest::newRow("amount of 4000 pieces, the price to its places")
            << true << QStringList{"fstrPrintQuantity", "4000", "fdblMoney", "1511"} << 4000.0 << 0.37775 << 1511.0 << 219.55
            << QStringList();
        // The \b in the text is sent as the Backspace key, so 3500 becomes 350 before the cell is
        // left.
        QTest::newRow("Backspace corrects the amount") << false << QStringList{"fdblMoney", "3500\b"} << 1000.0 << 0.35
                                                       << 350.0 << 50.85 << QStringList();
        // The full-width stop of a Chinese input method is taken as a decimal point: 12.5 × 2 =
        // 25, with 3.63 of tax.
        QTest::newRow("full-width stop") << true << QStringList{"fstrPrintQuantity", "12。5", "fdblPrintPrice", "2"} << 12.5
                                         << 2.0 << 25.0 << 3.63 << QStringList();
        // The comma is no decimal sign here: refused, and the typing goes on from "1".
        QTest::newRow("comma refused") << false << QStringList{"fdblMoney", "1,5"} << 1000.0 << 0.015 << 15.0 << 2.18
                                       << QStringList{QStringLiteral("“总计”只能输入数字")};
        // Emptying the amount is no error: it counts as 0, and the price and the tax go to 0 with
        // it. The quantity stays at 1000.
        QTest::newRow("emptied amount counts 0") << false << QStringList{"fdblMoney", "350", "fdblMoney", ""} << 1000.0
                                                 << 0.0 << 0.0 << 0.0 << QStringList();
    }
    // Follows one set of typed figures through four places: the line, the header totals, the total
    // box and the stored rows. Before the save it checks that the messages are those the row
    // expects and that no error was shown.
    void typing()
    {
        ORDER_ENV;
        QFETCH(bool, opened);
        QFETCH(QStringList, steps);
        QFETCH(double, qty);
        QFETCH(double, price);
        QFETCH(double, money);
        QFETCH(double, tax);
        if (opened)
            // The user's column settings open "数量" and "含税价" for typing.
            con.execute(QStringLiteral("insert into Base_BillFormatControl (UserID, fstrType, fstrcolName, fbitreadonly, "
                                       "fbitvisible) values (:u, 'YWD', 'fstrPrintQuantity', 1, 1), "
                                       "(:u, 'YWD', 'fdblPrintPrice', 1, 1)"),
                        {{"u", LoginUserId}});
        // The window is built after the settings are stored, so it cannot have read its columns
        // without them.
        TMarket_Order_DocuFrm w;
        startTypedOrder(w);
        widgets::DataGrid *g = w.DBGridEh1;
        // These checks hold for each row, with or without the user's column settings. The item
        // name stays closed to typing; it is filled by picking.
        QVERIFY(!g->columnByField(QStringLiteral("fstrPrintQuantity"))->isReadOnly());
        QVERIFY(!g->columnByField(QStringLiteral("fdblPrintPrice"))->isReadOnly());
        QVERIFY(g->columnByField(QStringLiteral("fstrPrintName"))->isReadOnly());
        QVERIFY(!g->columnByField(QStringLiteral("fdblMoney"))->isReadOnly());
        // Typed keys go to whatever has the focus, so the window has to be active first. If a step
        // still fails, the message names the widget that held the focus.
        QVERIFY(testsupport::activate(&w));
        QVERIFY2(linetyping::typeSteps(g, 0, steps), qPrintable(testsupport::focusName()));
        QTEST(dlg.texts(Kind::Message), "messages");
        QCOMPARE(dlg.texts(Kind::Error), QStringList());
        db::DataSet &d = *w.detail();
        d.first();
        QCOMPARE(d.value(QStringLiteral("fstrPrintQuantity")).toDouble(), qty);
        QCOMPARE(d.value(QStringLiteral("fdblPrintPrice")).toDouble(), price);
        QCOMPARE(d.value(QStringLiteral("fdblMoney")).toDouble(), money);
        QCOMPARE(d.value(QStringLiteral("fdblslMoney")).toDouble(), tax);
        QCOMPARE(w.master()->value(QStringLiteral("fdbl1")).toDouble(), money);
        QCOMPARE(w.master()->value(QStringLiteral("fdbl5")).toDouble(), tax);
        QCOMPARE(w.master()->value(QStringLiteral("fdblWbMoney")).toDouble(), money);
        QCOMPARE(w.TotalEdt->text().remove(u',').toDouble(), money);

        // The save button: the question answered yes, the order and its line stored as shown.
        dlg.answerYesNo(true);
        // A real click on the button, so that its connection to the save is tested along with the
        // save.
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        // Checked before the tables are read, so a failed save shows up as its error and not as a
        // row of zeros.
        QCOMPARE(dlg.texts(Kind::Error), QStringList());
        const QString no = w.master()->value(QStringLiteral("YWD")).toString().trimmed();
        // Reads back through SQL and not through the window's datasets, which would still show the
        // right figures if nothing had been stored.
        auto stored = [&](const char *sql) { return scalar(con, QLatin1String(sql), {{"n", no}}).toDouble(); };
        QCOMPARE(stored("select fdbl1 from OperationMaster where YWD = :n"), money);
        QCOMPARE(stored("select fdbl5 from OperationMaster where YWD = :n"), tax);
        QCOMPARE(stored("select fdblWbMoney from OperationMaster where YWD = :n"), money);
        QCOMPARE(stored("select fstrPrintQuantity from OperationDetail where YWD = :n and fintOrder = 1"), qty);
        QCOMPARE(stored("select fdblPrintPrice from OperationDetail where YWD = :n and fintOrder = 1"), price);
        QCOMPARE(stored("select fdblMoney from OperationDetail where YWD = :n and fintOrder = 1"), money);
        QCOMPARE(stored("select fdblslMoney from OperationDetail where YWD = :n and fintOrder = 1"), tax);
    }

    // A customer code typed into 客户 and left with Enter (or Tab) is taken as the picker's choice
    // is; an unknown code is said and the box keeps the customer, the clerk back in it.
    void typedCustomerCodeIsTaken()
    {
        ORDER_ENV;
        TMarket_Order_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        w.master()->append();
        // Ctrl+A selects what the box holds, so the typed code replaces it and is not added to it.
        // The leaving key is a parameter because Enter and Tab must both take the code. Pending
        // events are processed before the checks, so work queued by leaving the box is done by
        // then.
        auto type = [&](const QString &code, Qt::Key key) {
            QTest::mouseClick(w.CustomerIdEdt, Qt::LeftButton);
            testsupport::pressKey(Qt::Key_A, Qt::ControlModifier);
            testsupport::typeKeys(code);
            testsupport::pressKey(key);
            QApplication::processEvents();
        };
        type(QStringLiteral("C2"), Qt::Key_Return);
        QCOMPARE(dlg.texts(Kind::Message), QStringList());
        QCOMPARE(w.master()->value(QStringLiteral("fstrCustomerID")).toString().trimmed(), QStringLiteral("C2"));
        QCOMPARE(w.master()->value(QStringLiteral("fstrCustomerName")).toString().trimmed(), QStringLiteral("乙包装"));
        // The rate is compared with zero only; what matters is that the typed code brought one, as
        // a pick does.
        QCOMPARE(w.master()->value(QStringLiteral("fdblRMBHL")).toDouble() != 0, true);
        type(QStringLiteral("C9"), Qt::Key_Tab);
        // One message in the whole list: the known code before it was taken in silence.
        QCOMPARE(dlg.texts(Kind::Message), QStringList{QStringLiteral("客户不存在,请重新选择客户")});
        // The dataset and the box are checked separately, because the box could go on showing C9
        // over a header that kept C2.
        QCOMPARE(w.master()->value(QStringLiteral("fstrCustomerID")).toString().trimmed(), QStringLiteral("C2"));
        QCOMPARE(w.CustomerIdEdt->text().trimmed(), QStringLiteral("C2"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.CustomerIdEdt));
        w.master()->cancel();
    }

    // On the grid as shipped (no column settings of the user's) a clerk types the quantity, Tab,
    // the price, Tab: both stay, the amount follows, and the saved line holds all three.
    void shippedGridTakesQuantityAndPrice()
    {
        ORDER_ENV;
        TMarket_Order_DocuFrm w;
        startTypedOrder(w);
        widgets::DataGrid *g = w.DBGridEh1;
        QVERIFY(testsupport::activate(&w));
        // No column settings are inserted in this test, so the click and the typing work on the
        // grid as it is shipped.
        QVERIFY(testsupport::clickCell(g, 0, QStringLiteral("fstrPrintQuantity")));
        testsupport::typeKeys(QStringLiteral("2000"));
        testsupport::pressKey(Qt::Key_Tab);
        // The next keys go to the current cell, so the test first makes sure that Tab went from
        // the quantity to the price. Were another column in between, 0.35 would land there.
        QCOMPARE(g->column(g->currentColumn())->fieldName(), QStringLiteral("fdblPrintPrice"));
        testsupport::typeKeys(QStringLiteral("0.35"));
        testsupport::pressKey(Qt::Key_Tab);
        QCOMPARE(dlg.texts(Kind::Message), QStringList());
        db::DataSet &d = *w.detail();
        d.first();
        QCOMPARE(d.value(QStringLiteral("fstrPrintQuantity")).toDouble(), 2000.0);
        QCOMPARE(d.value(QStringLiteral("fdblPrintPrice")).toDouble(), 0.35);
        QCOMPARE(d.value(QStringLiteral("fdblMoney")).toDouble(), 700.0);
        QCOMPARE(w.master()->value(QStringLiteral("fdblWbMoney")).toDouble(), 700.0);
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QCOMPARE(dlg.texts(Kind::Error), QStringList());
        const QString no = w.master()->value(QStringLiteral("YWD")).toString().trimmed();
        QVERIFY(!no.isEmpty());
        // A column name cannot be bound as a parameter, so it is put into the text with arg; the
        // names are the literals used below. The order number is bound.
        const auto line = [&](const char *field) {
            return scalar(con, QStringLiteral("select %1 from OperationDetail where YWD = :n and fintOrder = 1").arg(QLatin1String(field)),
                          {{"n", no}})
                .toDouble();
        };
        QCOMPARE(line("fstrPrintQuantity"), 2000.0);
        QCOMPARE(line("fdblPrintPrice"), 0.35);
        QCOMPARE(line("fdblMoney"), 700.0);
    }

    // A line ordering nothing is one its delivery would refuse: the save refuses it by its number
    // and name, the cursor on it, and stores nothing; counted after all, the order saves.
    void lineOfNothingRefused()
    {
        ORDER_ENV;
        TMarket_Order_DocuFrm w;
        startTypedOrder(w);
        widgets::DataGrid *g = w.DBGridEh1;
        QVERIFY(testsupport::activate(&w));
        QVERIFY(testsupport::typeIntoCell(g, 0, QStringLiteral("fstrPrintQuantity"), QStringLiteral("0")));
        QCOMPARE(w.detail()->value(QStringLiteral("fstrPrintQuantity")).toDouble(), 0.0);
        QVERIFY(testsupport::clickCell(g, 1, QStringLiteral("fstrdz")));
        QVERIFY(w.detail()->currentRow() != 0);
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QCOMPARE(dlg.texts(Kind::Message), QStringList{QStringLiteral("第1行(彩盒)数量必须大于0")});
        // The order is still unsaved and open in the window, so the clerk can correct it there and
        // does not have to enter it again.
        QCOMPARE(w.master()->state(), State::Insert);
        QCOMPARE(w.detail()->currentRow(), 0);
        // The detail table as a whole is counted, as the refused order has no stored number to
        // search by.
        QCOMPARE(count(con, QStringLiteral("select count(*) from OperationDetail")), 0);
        // The same window and order go on: with the quantity corrected, the second save must go
        // through.
        QVERIFY(testsupport::typeIntoCell(g, 0, QStringLiteral("fstrPrintQuantity"), QStringLiteral("2000")));
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QCOMPARE(w.master()->state(), State::Browse);
        QCOMPARE(count(con, QStringLiteral("select count(*) from OperationDetail where fstrPrintQuantity = 2000")), 1);
    }

    // Without an exchange rate the amount cannot follow a typed price: "币别不为空", and the line
    // keeps its amount.
    void typedPriceWithoutRate()
    {
        ORDER_ENV;
        con.execute(QStringLiteral("insert into Base_BillFormatControl (UserID, fstrType, fstrcolName, fbitreadonly, "
                                   "fbitvisible) values (:u, 'YWD', 'fdblPrintPrice', 1, 1)"),
                    {{"u", LoginUserId}});
        TMarket_Order_DocuFrm w;
        startTypedOrder(w);
        QVERIFY(!w.DBGridEh1->columnByField(QStringLiteral("fdblPrintPrice"))->isReadOnly());
        QVERIFY(testsupport::activate(&w));
        // The amount is typed while the rate is still 1, so the line holds a real figure that
        // could be lost.
        QVERIFY(linetyping::typeSteps(w.DBGridEh1, 0, {"fdblMoney", "350"}));
        // The rate is taken away only now. With it, price 2 at quantity 1000 would make the amount
        // 2000; without it the 350 must stay.
        w.master()->setValue(QStringLiteral("fdblRMBHL"), 0.0);
        QVERIFY(linetyping::typeSteps(w.DBGridEh1, 0, {"fdblPrintPrice", "2"}));
        QVERIFY(dlg.texts(Kind::Message).contains(QStringLiteral("币别不为空")));
        w.detail()->first();
        QCOMPARE(w.detail()->value(QStringLiteral("fdblMoney")).toDouble(), 350.0);
    }

    // Copy-from offers only what can be pulled: with no item available the button stays off
    // while the order is edited (no empty menu); an offered item turns it on.
    void copyFromOffWithoutItems()
    {
        ORDER_ENV;
        TMarket_Order_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        w.master()->append();
        QApplication::processEvents();
        QVERIFY(w.master()->isEditing());
        // An order being edited is not enough to turn the button on; the menu must also have
        // something to offer.
        QVERIFY(!w.CopyFromBtn->isEnabled());
        // A click on the disabled button must not open the menu.
        QTest::mouseClick(w.CopyFromBtn, Qt::LeftButton);
        QVERIFY(!w.CopyFrmPop->isVisible());

        // The action is added by the test itself, so the button's rule is tested without any copy
        // source being set up.
        QAction *item = w.CopyFrmPop->addAction(QStringLiteral("报价单"));
        // Leaving and entering the edit state makes the window judge the button again; adding the
        // action is not expected to do so by itself.
        w.master()->cancel();
        w.master()->append();
        QApplication::processEvents();
        QVERIFY(w.CopyFromBtn->isEnabled());
        // A hidden action remains in the menu's list. The button must go off all the same, so
        // visible items count and not the number of actions.
        item->setVisible(false);
        w.master()->cancel();
        w.master()->append();
        QApplication::processEvents();
        QVERIFY(!w.CopyFromBtn->isEnabled());
    }

    // The expected list fixes the number of lines as well as their texts. A plain item fills one
    // line and the order keeps its six. An item with three variants fills three lines and leaves
    // two blank ones, five in all. Code and size are joined as "A1 / 大"; a variant without a size
    // shows its code alone, with no slash.
    void printedItemPick_data()
    {
        QTest::addColumn<bool>("variants");
        QTest::addColumn<QStringList>("lines"); // fstr1 of each line
        QTest::newRow("plain item") << false << QStringList{"K9", "", "", "", "", ""};
        QTest::newRow("three variants") << true << QStringList{"A1 / 大", "B2", "C3 / 小", "", ""};
    }
    // Picks an item by mouse the way a clerk does, from the name cell through its "+" to the item
    // window, and then checks what the pick wrote to the lines.
    void printedItemPick()
    {
        ORDER_ENV;
        QFETCH(bool, variants);
        if (variants)
            con.executeScript(QStringLiteral(
                "insert into Base_CpNameDetail (fstrCpid, fstrCpKh, fstrCpcm, fdbl1) values "
                "('CP1', 'A1', '大', 100), ('CP1', 'B2', '', 200), ('CP1', 'C3', '小', 300);\n"));
        // The item window is opened through the window registry, so it has to be registered before
        // the "+" is clicked.
        RegisterPrintedItemWindows();
        // A failed check returns from the test at once. The guard empties the shared registry in
        // that case too, so nothing is left for the next test.
        auto unregister = qScopeGuard([] { ClearWindowRegistry(); });
        TMarket_Order_DocuFrm w;
        w.master()->append();
        // The customer comes before the item, since the window offers that customer's items.
        w.TakeCustomer(QStringLiteral("C1"));
        w.detail()->first();
        QVERIFY(testsupport::activate(&w));
        // The name cell is read-only: a click on it shows its "+" without opening the text, and
        // a click on the "+" opens the customer's items, where CP1 is clicked and taken.
        QVERIFY(testsupport::clickCell(w.DBGridEh1, 0, QStringLiteral("fstrPrintName")));
        QLineEdit *cell = w.DBGridEh1->editor();
        QVERIFY2(cell, qPrintable(testsupport::focusName()));
        QVERIFY(cell->isReadOnly());
        // Direct children only, so that a button nested deeper in the editor is not counted as a
        // second "+".
        QList<QToolButton *> plus = cell->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(plus.size(), 1);
        bool picked = false;
        // Armed before the click, because the item window opens and closes while the click is
        // being handled; afterwards it would be too late to choose anything.
        linetyping::pickItemWhenAsked(dlg, QStringLiteral("CP1"), picked);
        QTest::mouseClick(plus.first(), Qt::LeftButton);
        QVERIFY(picked);
        // The pick may leave the line in edit state. It is posted before the loop below moves the
        // cursor.
        if (w.detail()->isEditing())
            w.detail()->post();
        QStringList lines;
        db::DataSet &d = *w.detail();
        for (d.first(); !d.eof(); d.next())
            lines << d.value(QStringLiteral("fstr1")).toString();
        QTEST(lines, "lines");
        d.first();
        QCOMPARE(d.value(QStringLiteral("fstrPrintName")).toString(), QStringLiteral("彩盒"));
        QCOMPARE(d.value(QStringLiteral("fstrgrrz")).toString(), QStringLiteral("VAT17"));
        QCOMPARE(d.value(QStringLiteral("fdblsl")).toDouble(), 17.0);
        QCOMPARE(d.value(QStringLiteral("fstrmlbh")).toString(), QStringLiteral("M1"));
        // With variants the quantity comes from the variant, so the first line gets the 100 of A1.
        if (variants)
            QCOMPARE(d.value(QStringLiteral("fstrPrintQuantity")).toDouble(), 100.0);
    }

    // The pulled line has 5000 pieces at 0.3968, which is 1984. With no contract price both
    // figures stay. With a contract price of 0.5 the price changes and the amount has to follow:
    // 5000 × 0.5 = 2500, not the old 1984.
    void pickingTheItemOfAPulledLine_data()
    {
        QTest::addColumn<double>("contractPrice"); // 0: the customer has no price for the item
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("money");
        QTest::newRow("no contract price keeps the pulled price") << 0.0 << 0.3968 << 1984.0;
        QTest::newRow("the contract price and the amount follows") << 0.5 << 0.5 << 2500.0;
    }
    // A line pulled from a quotation by name alone (no item code) gets its item picked on the
    // order: its price and the amount made of it must still agree, on the order's print and on
    // the ticket and the note that take the price from it.
    void pickingTheItemOfAPulledLine()
    {
        ORDER_ENV;
        QFETCH(double, contractPrice);
        // A minimum quantity of 0 lets the contract price apply to the line's 5000 pieces. For the
        // other row nothing is inserted, so there is no price to find.
        if (contractPrice != 0)
            con.execute(QStringLiteral("insert into Sale_CustomerPrice (fstrCustomerID, fstrProductID, fdblMinQty, fdblPrice) "
                                       "values ('C1', 'CP1', 0, :p)"),
                        {{QStringLiteral("p"), contractPrice}});
        RegisterPrintedItemWindows();
        auto unregister = qScopeGuard([] { ClearWindowRegistry(); });
        TMarket_Order_DocuFrm w;
        w.master()->append();
        w.TakeCustomer(QStringLiteral("C1"));
        db::DataSet &d = *w.detail();
        d.first();
        if (!d.isEditing())
            d.edit();
        // What the pull from a quotation line typed by name leaves on the order.
        d.setValue(QStringLiteral("fstrPrintName"), QStringLiteral("手提袋"));
        // Quantity, price and amount agree before the pick, so a mismatch afterwards can only come
        // from the pick.
        d.setValue(QStringLiteral("fstrPrintQuantity"), 5000.0);
        d.setValue(QStringLiteral("fdblPrintPrice"), 0.3968);
        d.setValue(QStringLiteral("fdblsf"), 1984.0);
        d.setValue(QStringLiteral("fdblMoney"), 1984.0);
        d.post();
        d.first();
        QVERIFY(testsupport::activate(&w));
        QVERIFY(testsupport::clickCell(w.DBGridEh1, 0, QStringLiteral("fstrPrintName")));
        QLineEdit *cell = w.DBGridEh1->editor();
        QVERIFY2(cell, qPrintable(testsupport::focusName()));
        QList<QToolButton *> plus = cell->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(plus.size(), 1);
        bool picked = false;
        linetyping::pickItemWhenAsked(dlg, QStringLiteral("CP1"), picked);
        QTest::mouseClick(plus.first(), Qt::LeftButton);
        QVERIFY(picked);
        if (d.isEditing())
            d.post();
        d.first();
        // Checked before the figures: without a new item code, an unchanged price would pass the
        // first row without testing anything.
        QCOMPARE(d.value(QStringLiteral("FstrproductId")).toString(), QStringLiteral("CP1"));
        QFETCH(double, price);
        QFETCH(double, money);
        QCOMPARE(d.value(QStringLiteral("fdblPrintPrice")).toDouble(), price);
        QCOMPARE(d.value(QStringLiteral("fdblMoney")).toDouble(), money);
    }

    // Opens an order of the demo company and prints it. A hook takes the place of the report
    // choice, so the test sees which form, tables, key field and order number the print passes on,
    // and no report window is needed.
    void printAndDemoOrder()
    {
        ORDER_ENV;
        plant::LoadDemo(con);
        QStringList asked;
        TVazozodarir_OperationDocuFrm::SetReportChoice([&](const QString &form, const QString &, const QString &master,
                                                            const QString &lines, const QString &key, const QString &bill) {
            // The bill is trimmed before it is compared; the third argument is not recorded.
            asked = {form, master, lines, key, bill.trimmed()};
        });
        TMarket_Order_DocuFrm w;
        w.OpenBill(testsupport::demoNo(QStringLiteral("3"), -13, QStringLiteral("000001")));
        QCOMPARE(w.detail()->recordCount(), 2);
        w.PrintActExecute();
        // The hook belongs to the class and not to the window, and it refers to the local list. It
        // is taken off as soon as the print is done.
        TVazozodarir_OperationDocuFrm::SetReportChoice({});
        QCOMPARE(asked, (QStringList{"Market_Order_DocuFrm", "OperationMaster", "OperationDetail", "YWD", testsupport::demoNo(QStringLiteral("3"), -13, QStringLiteral("000001"))}));
        QCOMPARE(count(con, QStringLiteral("select count(*) from Sale_YWDGx where YWD = '%1'").arg(testsupport::demoNo(QStringLiteral("3"), -13, QStringLiteral("000001")))), 2);
    }

    // Each row leaves something out and names the message expected first. "item" is a word of this
    // table and not a field. The row lacking both salesman and terms fixes the order of the
    // checks: the salesman is reported before the terms.
    void saveRefusals_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("message");
        QTest::newRow("no item") << "item" << QStringLiteral("'主体内容'不能为空");
        QTest::newRow("no customer") << "fstrCustomerID" << QStringLiteral("'客户'不能为空");
        QTest::newRow("no salesman") << "fstr3" << QStringLiteral("'销售员'不能为空");
        QTest::newRow("no salesman nor terms") << "fstr3,fstrFkModeid" << QStringLiteral("'销售员'不能为空");
        QTest::newRow("no terms") << "fstrFkModeid" << QStringLiteral("'付款条件'不能为空");
        QTest::newRow("no delivery time") << "fdatJhDate" << QStringLiteral("交货日期不能为空");
    }
    // Checks that a refused save stores nothing at all and leaves the order open. The number
    // returned by save is ignored on purpose.
    void saveRefusals()
    {
        ORDER_ENV;
        QFETCH(QString, missing);
        TMarket_Order_DocuFrm w;
        // The missing item needs an order of its own: a header with its customer and lines that
        // were never filled. The other rows start from a complete order and clear header fields.
        if (missing == QLatin1String("item")) {
            w.master()->append();
            w.TakeCustomer(QStringLiteral("C2"));
        } else {
            fillOrder(w);
            for (const QString &f : missing.split(u','))
                w.master()->setValue(f, QVariant());
        }
        save(w, dlg);
        // value(0) gives an empty text when there was no message, so a save that wrongly goes
        // through fails the comparison and does not crash the test.
        QTEST(dlg.texts(Kind::Message).value(0), "message");
        QCOMPARE(w.master()->state(), State::Insert);
        // Header and lines are counted separately, so a save that stopped halfway would show up in
        // either table.
        QCOMPARE(count(con, QStringLiteral("select count(*) from OperationMaster")), 0);
        QCOMPARE(count(con, QStringLiteral("select count(*) from OperationDetail")), 0);
    }

    // The delivery time is typed with its hour, or its day picked from the calendar (Alt+Down in
    // the box): the hour stays.
    void deliveryTimeCalendar()
    {
        ORDER_ENV;
        TMarket_Order_DocuFrm w;
        fillOrder(w);
        QVERIFY(testsupport::activate(&w));
        QTest::mouseClick(w.JhDateEdt, Qt::LeftButton);
        QTest::keyClick(w.JhDateEdt, Qt::Key_A, Qt::ControlModifier);
        // The hour is typed without minutes; the value taken is 14:00.
        testsupport::typeKeys(QStringLiteral("2030-02-03 14"));
        testsupport::pressKey(Qt::Key_Tab);
        QCOMPARE(w.master()->value(QStringLiteral("fdatJhDate")).toDateTime(), QDateTime(QDate(2030, 2, 3), QTime(14, 0)));
        QTest::mouseClick(w.JhDateEdt, Qt::LeftButton);
        testsupport::pressKey(Qt::Key_Down, Qt::AltModifier);
        QCalendarWidget *calendar = nullptr;
        // The calendar opens with a delay, so the check is repeated until it has the focus. The
        // focus may sit on the calendar itself or on a widget directly inside it, so both are
        // tried. With no focus at all, the null test keeps parentWidget from being called on
        // nothing.
        QTRY_VERIFY((calendar = qobject_cast<QCalendarWidget *>(QApplication::focusWidget()
                                                                      ? QApplication::focusWidget()->parentWidget()
                                                                      : nullptr))
                    || (calendar = qobject_cast<QCalendarWidget *>(QApplication::focusWidget())));
        QCOMPARE(calendar->selectedDate(), QDate(2030, 2, 3));
        // Right goes one day on, from the 3rd to the 4th, and Return takes it. The 14 typed
        // earlier must survive, since the calendar knows only days.
        testsupport::pressKey(Qt::Key_Right);
        testsupport::pressKey(Qt::Key_Return);
        QCOMPARE(w.master()->value(QStringLiteral("fdatJhDate")).toDateTime(), QDateTime(QDate(2030, 2, 4), QTime(14, 0)));
        QCOMPARE(w.JhDateEdt->text(), QStringLiteral("2030-02-04 14"));
        w.master()->cancel();
    }

    // A clerk types the delivery time's digits without the separators, as on any date box: the
    // box takes them as the day (and hour) and shows them in its own form.
    void deliveryTimeTypedDigits_data()
    {
        // A day without an hour is taken as midnight and shown with 00. A single digit after a
        // space is an hour and is shown with two digits, so "20261231 9" becomes "2026-12-31 09".
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDateTime>("taken");
        QTest::addColumn<QString>("shown");
        QTest::newRow("day") << QStringLiteral("20261231") << QDateTime(QDate(2026, 12, 31), QTime(0, 0)) << QStringLiteral("2026-12-31 00");
        QTest::newRow("day and hour") << QStringLiteral("2026123114") << QDateTime(QDate(2026, 12, 31), QTime(14, 0))
                                      << QStringLiteral("2026-12-31 14");
        QTest::newRow("day, space, hour") << QStringLiteral("20261231 9") << QDateTime(QDate(2026, 12, 31), QTime(9, 0))
                                          << QStringLiteral("2026-12-31 09");
    }
    void deliveryTimeTypedDigits()
    {
        QFETCH(QString, typed);
        QFETCH(QDateTime, taken);
        QFETCH(QString, shown);
        ORDER_ENV;
        TMarket_Order_DocuFrm w;
        fillOrder(w);
        QVERIFY(testsupport::activate(&w));
        QTest::mouseClick(w.JhDateEdt, Qt::LeftButton);
        QTest::keyClick(w.JhDateEdt, Qt::Key_A, Qt::ControlModifier);
        testsupport::typeKeys(typed);
        testsupport::pressKey(Qt::Key_Tab);
        QCOMPARE(w.master()->value(QStringLiteral("fdatJhDate")).toDateTime(), taken);
        QCOMPARE(w.JhDateEdt->text(), shown);
        // The focus has moved on, so the box accepted the text and did not hold the clerk back.
        QVERIFY(QApplication::focusWidget() != w.JhDateEdt);
        w.master()->cancel();
    }

    // The layout the program ships shows the printed item's code and the customer's order number.
    void shippedLayoutShowsItemColumns()
    {
        ORDER_ENV;
        // Set before the window is built, so that its layout comes from the resources folder of
        // the sources. The setting is shared by the process, hence the guard that takes it back
        // even when a check fails.
        sys::setProgramFolder(testsupport::sourceResourcesFolder());
        auto reset = qScopeGuard([] { sys::setProgramFolder({}); });
        TMarket_Order_DocuFrm w;
        w.show();
        for (const char *f : {"FstrproductId", "fstr1"}) {
            widgets::GridColumn *c = w.DBGridEh1->columnByField(QLatin1String(f));
            // The pointer is tested first, so a column the layout lacks fails with its field name
            // and does not crash.
            QVERIFY2(c && c->isVisible(), f);
        }
        w.close();
    }

    // Takes one order through its whole life. The steps build on each other: the save also audits,
    // a delete needs the order open again, and the staged rows are bound by the save and removed
    // by the delete.
    void saveAuditUnauditDelete()
    {
        ORDER_ENV;
        TMarket_Order_DocuFrm w;
        fillOrder(w, 2);
        // Staged on the window's own connection and before the save, which binds only what its own
        // session has staged.
        stage(con, QStringLiteral("mine"));
        w.detail()->first();
        w.detail()->edit();
        w.detail()->setValue(QStringLiteral("fstr3"), QStringLiteral("Q1"));
        w.detail()->setValue(QStringLiteral("fdbl4"), 1.0);
        w.detail()->post();
        const QString no = save(w, dlg);
        QVERIFY(no.startsWith(u'3'));
        QCOMPARE(dlg.texts(Kind::Message), QStringList());
        // Saved with its two lines and totals, then audited by the save.
        QCOMPARE(count(con, QStringLiteral("select count(*) from OperationDetail where YWD = :n"), {{"n", no}}), 2);
        QCOMPARE(scalar(con, QStringLiteral("select fdblWbMoney from OperationMaster where YWD = :n"), {{"n", no}}).toDouble(),
                 700.0);
        // The tax total is the sum of the rounded line taxes, 50.85 + 50.85 = 101.70. Working it
        // out from the total of 700 would give 101.71.
        QCOMPARE(scalar(con, QStringLiteral("select fdbl5 from OperationMaster where YWD = :n"), {{"n", no}}).toDouble(), 101.7);
        QCOMPARE(scalar(con, QStringLiteral("select fstr5 from OperationMaster where YWD = :n"), {{"n", no}}).toString(),
                 QStringLiteral("已审核"));
        // The staged content is bound to line 1 and the staging is empty.
        QCOMPARE(count(con, QStringLiteral("select count(*) from Sale_YWDControlGx where YWD = :n and fstrYWDXh = '1'"),
                       {{"n", no}}),
                 1);
        QCOMPARE(count(con, QStringLiteral("select count(*) from Sale_YWDGx where YWD = :n"), {{"n", no}}), 1);
        // Bound rows are moved and not copied; a leftover here could be bound a second time by a
        // later order.
        QCOMPARE(count(con, QStringLiteral("select count(*) from Sale_YWDControlGx where YWD = ''")), 0);

        // Un-audit (the function menu's item runs the action) asks first; no keeps the order audited.
        dlg.answerYesNo(false);
        w.CheckAct->trigger();
        QCOMPARE(dlg.texts(Kind::YesNo).last(), QStringLiteral("确定 消审单据 操作吗?"));
        QCOMPARE(w.master()->value(QStringLiteral("fstr5")).toString().trimmed(), QStringLiteral("已审核"));
        QCOMPARE(w.master()->state(), State::Browse);
        // Yes: open again, in edit state, three more lines.
        dlg.answerYesNo(true);
        w.CheckAct->trigger();
        QCOMPARE(w.master()->value(QStringLiteral("fstr5")).toString().trimmed(), QStringLiteral("未定"));
        QCOMPARE(w.master()->state(), State::Edit);
        // The two saved lines and three new blank ones.
        QCOMPARE(w.detail()->recordCount(), 5);
        // Leaves the edit state without saving; the order stays un-audited, as the delete needs
        // it.
        w.master()->cancel();

        // Answering no keeps everything; yes removes order, lines and content.
        dlg.answerYesNo(false);
        w.DeleteOrder();
        // One table is enough to show that nothing was removed after the no; after the yes all
        // four are checked.
        QCOMPARE(count(con, QStringLiteral("select count(*) from Sale_YWDGx where YWD = :n"), {{"n", no}}), 1);
        dlg.answerYesNo(true);
        w.DeleteOrder();
        for (const char *t : {"OperationMaster", "OperationDetail", "Sale_YWDControlGx", "Sale_YWDGx"})
            QCOMPARE(count(con, QStringLiteral("select count(*) from %1 where YWD = :n").arg(QLatin1String(t)), {{"n", no}}), 0);
    }

    void deleteRefusedUnderFollowUps_data()
    {
        // The statements of one row are separated by "; ", and the test splits them there. :n
        // stands for the number of the order, which is known only after the save.
        QTest::addColumn<QString>("followUp"); // statements naming the order :n; empty: none
        QTest::addColumn<QString>("refusal");  // empty: the order goes
        QTest::newRow("job ticket") << "insert into WorkBillMaster (GZD, fbitIsCheck) values ('4T', 0); "
                                       "insert into WorkBillProduct (GZD, fintOrder, FSTRYWD) values ('4T', 1, :n)"
                                    << "已被工单调用,不好删除,详情:单号4T";
        QTest::newRow("job ticket's header") << "insert into WorkBillMaster (GZD, fbitIsCheck, YWD) values ('4H', 0, :n)"
                                             << "已被工单调用,不好删除,详情:单号4H";
        QTest::newRow("sales return's header") << "insert into ReOWarehouseMaster (ROW, fbitIsCheck, fstr1) values ('5R', 0, :n)"
                                               << "已被退货单调用,不好删除,详情:单号5R";
        // One template serves several rows. The places are the header's order number, then the
        // line's source type, source number and order number. Filling just one of the links at a
        // time shows that each is enough to block the delete.
        const QString note = QStringLiteral("insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fstr2) values ('5N', '未定', 0, %1); "
                                            "insert into OWarehouseDetail (CKD, fintOrder, fstrSrcType, FstrSrcId, fstrDdId) "
                                            "values ('5N', 1, %2, %3, %4)");
        const QString none = QStringLiteral("null");
        QTest::newRow("delivery note's header") << note.arg(QStringLiteral(":n"), none, none, none) << "已被送货单调用,不好删除,详情:单号5N";
        // The line comes from a job ticket, so its source names 4T and not the order. The order is
        // found through the line's own order field.
        QTest::newRow("order of a ticket's delivery line")
            << note.arg(none, QStringLiteral("'GZD'"), QStringLiteral("'4T'"), QStringLiteral(":n")) << "已被送货单调用,不好删除,详情:单号5N";
        QTest::newRow("audited delivery note's pushed line")
            << note.arg(none, QStringLiteral("'YWD'"), QStringLiteral(":n"), none) + QStringLiteral("; update OWarehouseMaster set fbitIsCheck = 1")
            << "已被送货单调用,不好删除,详情:单号5N";
        // The control row: with no follow-up document the same steps must delete the order, so the
        // refusals above are not caused by the set-up.
        QTest::newRow("nothing") << QString() << QString();
    }
    // "删除单据" of an open order that a job ticket or a delivery note names (audited or not)
    // refuses before it asks, and the order stays.
    void deleteRefusedUnderFollowUps()
    {
        QFETCH(QString, followUp);
        QFETCH(QString, refusal);
        ORDER_ENV;
        TMarket_Order_DocuFrm w;
        w.show();
        fillOrder(w);
        const QString no = save(w, dlg);
        dlg.answerYesNo(true);
        w.CheckAct->trigger(); // open again
        // Un-auditing leaves the window in edit state. The delete is meant for an order that is
        // open but not being edited.
        w.master()->cancel();
        // The number is bound only for statements that contain :n; the others get no parameters.
        if (!followUp.isEmpty())
            for (const QString &st : followUp.split(QStringLiteral("; ")))
                testsupport::executeOnAuditRoad(con, st, st.contains(QLatin1String(":n")) ? QVariantMap{{QStringLiteral("n"), no}} : QVariantMap{});
        dlg.answerYesNo(true);
        // Lets the window bring its actions up to date, since the next line checks that the delete
        // is offered. The refusal has to come from the follow-up document and not from a disabled
        // action.
        QCoreApplication::processEvents();
        QVERIFY(w.DelBillAct->isEnabled());
        // Delivered as the application delivers a click: an error escaping it is shown.
        DeliverGuarded([&] {
            w.DelBillAct->trigger();
            return true;
        });
        const QString orders = QStringLiteral("select count(*) from OperationMaster where YWD = :n");
        if (refusal.isEmpty()) {
            QCOMPARE(dlg.texts(Kind::Message), QStringList());
            QCOMPARE(count(con, orders, {{"n", no}}), 0);
            return;
        }
        QCOMPARE(dlg.texts(Kind::Message), QStringList{refusal});
        // The yes was ready, so a question would have been answered and recorded. Its absence
        // proves the refusal came first.
        QVERIFY(dlg.texts(Kind::YesNo).filter(QStringLiteral("确定删除单据吗")).isEmpty());
        QCOMPARE(count(con, orders, {{"n", no}}), 1);
    }

    // An order under approval saved on one workstation while its approver says yes on another,
    // the yes arriving while the save holds the order: the save and the answer lock the order, its
    // request and the reply rows in one order, so the later waits for the earlier instead of one
    // of them failing on a deadlock. A changed order withdraws the request (the yes is refused as
    // no longer asked); an order saved as it was is audited by the yes.
    void saveWhileApproverAnswers_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::newRow("changed") << true;
        QTest::newRow("saved as it was") << false;
    }
    void saveWhileApproverAnswers()
    {
        QFETCH(bool, changed);
        // Must come before ORDER_ENV, which takes the database. An uncommitted row would be
        // invisible to the second connection, and the two could not meet on its locks.
        testsupport::ownScratchDbForNextRow(); // a second workstation sees what this one commits
        ORDER_ENV;
        con.execute(QStringLiteral("insert into UserTable (IdUser, UserName, LoginName, UserPass, RoleOrUser) values "
                                   "(200, '测试员', 'csy', 'hash', 'U'), (201, '审批甲', 'spj', 'hash', 'U')"));
        // One approver is enough for this process, so a single yes decides the request. That
        // approver is user 201; the clerk who saves is user 200.
        con.execute(QStringLiteral("insert into CheckProcessMaster (CPD, fstrProcessName, FdblNeedPeople) values ('CPD1', '主管', 1)"));
        con.execute(QStringLiteral("insert into CheckProcessDetail (CPD, fintOrder, fstrUserName, FstrDepartment, fstr1) "
                                   "values ('CPD1', 1, '审批甲', '', '201')"));
        con.execute(QStringLiteral("insert into CheckMBMaster (MBD, fstrMBName, FbitJiHuo, FbitSellOrder) values ('M1', '订单审批', 1, 1)"));
        con.execute(QStringLiteral("insert into CheckMBLevelDetail (MBD, FintLevelOrder, FstrLevel, fstr1) values ('M1', 1, '主管', 'CPD1')"));
        // Set after the environment is up, so that the order is saved and the request sent by the
        // clerk and not by the session's default user.
        LoginUserId = QStringLiteral("200");
        // The hand-off window's part: a remark for the model, and the request sent.
        SetApprovalHandOffStep([&con](const QString &bill) {
            con.execute(QStringLiteral("update Base_CheckTemp set fstrmemo = '请批准' where fstrBillNumber = :n"), {{"n", bill}});
            approval::SendRequests(con, LoginUserId, bill);
            return 1;
        });
        TMarket_Order_DocuFrm w;
        fillOrder(w);
        const QString no = save(w, dlg); // its audit hands it to the approver
        const QVariantMap p{{QStringLiteral("n"), no}};
        approval::Answer a;
        {
            // The rows without an answer are the open ones. The reply's keys are read from the
            // table because the hand-off creates them, and they are kept now, before the second
            // save can withdraw the request.
            auto r = con.exec(QStringLiteral("select SMD, fstrJdid from Base_SendReplyDetail where fstrBillNumber = :n "
                                             "and fstrToUserID = '201' and fstrAnswer is null"),
                              p);
            QVERIFY(r.next());
            a = approval::Answer{QStringLiteral("201"), no, r.value(0).toString(), r.value(1).toString(), QStringLiteral("M1"),
                                 QStringLiteral("1"), QStringLiteral("同意")};
        }
        // The order is saved but not audited: here the audit only hands it over for approval.
        QCOMPARE(count(con, QStringLiteral("select count(*) from OperationMaster where YWD = :n and fbitIsCheck <> 0"), p), 0);

        // The person opens the order again and saves it; the approver's yes comes while the save
        // holds the order, and the save goes on once the yes waits.
        w.OpenBill(no);
        // OpenBill may already leave the order in edit state; edit is called only if it did not.
        if (!w.master()->isEditing())
            w.master()->edit();
        if (changed) {
            QVERIFY(testsupport::activate(&w));
            w.MemoEdt->setFocus();
            testsupport::typeKeys(QStringLiteral("改"));
        }
        // Empty until the hook runs, because the approver must connect in the middle of the save
        // and not before it.
        std::optional<testsupport::SecondConnection> approver;
        QString answered;
        bool waited = false;
        // The hook runs inside the save, after the header has been written and while its row is
        // still locked. The approver starts there and the save is held until the approver is
        // blocked or has finished, so the meeting of the two does not depend on timing.
        w.MasterDetailDataSet1->setAfterMasterWrittenHook([&] {
            // The answer is captured by value and the result text by reference; the text is not
            // read until join has returned.
            approver.emplace(sdb.settings(), [&answered, a](db::Connection &c) {
                // Limits the wait for a lock. If the two ever blocked each other for good, the
                // test would end with an error and not hang.
                c.execute(QStringLiteral("set lock_timeout = '20s'"));
                // A refusal by the database is an expected outcome for the changed order, so its
                // text is kept for comparison.
                try {
                    approval::SendAnswer(c, a);
                    answered = QStringLiteral("recorded");
                } catch (const db::DbError &e) {
                    answered = e.message();
                }
            });
            waited = approver->waitBlockedOrDone(con);
        });
        dlg.answerYesNo(true);
        w.DataSetPost1->trigger();
        // Proves that the hook ran. Without it the checks below would call methods on an empty
        // optional.
        QVERIFY(approver);
        QVERIFY(waited);
        QCOMPARE(approver->join(), QString());
        // A yes that finished early never met the save's locks, and the test would pass without
        // having tested the waiting.
        QVERIFY2(!approver->finishedEarly(), "the yes did not wait for the save");
        QCOMPARE(scalar(con, QStringLiteral("select coalesce(fstrMemo, '') from OperationMaster where YWD = :n"), p).toString(),
                 changed ? QStringLiteral("改") : QString());
        const QString request = scalar(con, QStringLiteral("select fstrState from CheckBillRequest where fstrBillNumber = :n"), p).toString();
        const int audited = count(con, QStringLiteral("select count(*) from OperationMaster where YWD = :n and fbitIsCheck <> 0"), p);
        if (changed) {
            // Withdrawn by the save, the yes is no longer asked for; the audit after the save
            // hands the changed order to the approver again.
            QCOMPARE(answered, QStringLiteral("[APPROVAL_NOT_HOLDER] 您没有此消息待回复的审批"));
            QVERIFY(dlg.texts(Kind::Plain).join(u'\n').contains(QStringLiteral("单据已修改,已撤回审批:订单审批")));
            // The request is under approval again: the save withdrew the first one, and the audit
            // following it sent a new one for the changed order.
            QCOMPARE(request, QStringLiteral("审批中"));
            QCOMPARE(audited, 0);
        } else {
            // The yes audits the order, the approver its checker.
            QCOMPARE(answered, QStringLiteral("recorded"));
            QCOMPARE(request, QStringLiteral("已批准"));
            QCOMPARE(audited, 1);
            QCOMPARE(scalar(con, QStringLiteral("select fstrCheckPerson from OperationMaster where YWD = :n"), p).toString(),
                     QStringLiteral("审批甲"));
        }
    }

    // Two people edit the same order. The other save is played by an update that also raises
    // fintVersion by one, so the version read when the window opened the order no longer matches.
    // The later save must be refused and must not overwrite the first.
    void saveRefusedWhenChangedMeanwhile()
    {
        ORDER_ENV;
        TMarket_Order_DocuFrm w;
        fillOrder(w);
        const QString no = save(w, dlg);
        w.CheckActExecute(); // open again
        w.master()->cancel();
        // Opened again so that the window holds the version as it is before the other save.
        w.OpenBill(no);
        w.master()->edit();
        w.master()->setValue(QStringLiteral("fstrMemo"), QStringLiteral("mine"));
        // Another workstation saves the order in between.
        con.execute(QStringLiteral("update OperationMaster set fstrMemo = 'theirs', fintVersion = fintVersion + 1 where YWD = :n"),
                    {{"n", no}});
        dlg.answerYesNo(true);
        w.DataSetPost1Execute();
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("单据已被其他用户修改，请重新打开后再保存"));
        QCOMPARE(scalar(con, QStringLiteral("select fstrMemo from OperationMaster where YWD = :n"), {{"n", no}}).toString(),
                 QStringLiteral("theirs"));
        // The order stays in edit state, so what the clerk typed is still in the window after the
        // refusal.
        QCOMPARE(w.master()->state(), State::Edit);
    }

    // Both connections stage content for the same quotation line and the same user, so only the
    // session tells the rows apart. The save must bind its own row and leave the other one staged.
    void twoSessionsStageApart()
    {
        ORDER_ENV;
        db::Connection other;
        QVERIFY(other.open(sdb.settings()));
        stage(con, QStringLiteral("mine"));
        stage(other, QStringLiteral("theirs"));
        TMarket_Order_DocuFrm w;
        fillOrder(w);
        w.detail()->first();
        w.detail()->edit();
        w.detail()->setValue(QStringLiteral("fstr3"), QStringLiteral("Q1"));
        w.detail()->setValue(QStringLiteral("fdbl4"), 1.0);
        w.detail()->post();
        const QString no = save(w, dlg);
        QCOMPARE(scalar(con, QStringLiteral("select fstrMemo from Sale_YWDControlGx where YWD = :n"), {{"n", no}}).toString(),
                 QStringLiteral("mine"));
        // One row is still staged; the memo read next shows that it belongs to the other session.
        QCOMPARE(count(con, QStringLiteral("select count(*) from Sale_YWDControlGx where YWD = ''")), 1);
        QCOMPARE(scalar(con, QStringLiteral("select fstrMemo from Sale_YWDGx where YWD = ''")).toString(), QStringLiteral("theirs"));
    }

    // The quantity taken from a quotation line is worked out afresh at audit and un-audit. It is
    // the quantity of the orders naming the line plus the line's fdblWqClose.
    void quotationTakenFollowsAudit()
    {
        ORDER_ENV;
        con.executeScript(QStringLiteral("insert into BGJDetail (BGJ, fintOrder, Fdbl1, fdblWqClose) values "
                                         "('Q1', 1, 0, 50), ('Q1', 2, 7, 0);\n"));
        TMarket_Order_DocuFrm w;
        fillOrder(w);
        w.detail()->first();
        w.detail()->edit();
        w.detail()->setValue(QStringLiteral("fstr3"), QStringLiteral("Q1"));
        w.detail()->setValue(QStringLiteral("fdbl4"), 1.0);
        w.detail()->post();
        save(w, dlg);
        auto taken = [&](int line) {
            return scalar(con, QStringLiteral("select Fdbl1 from BGJDetail where fintOrder = :l"), {{"l", line}}).toDouble();
        };
        // The order's 1000 plus the 50.
        QCOMPARE(taken(1), 1050.0);
        QCOMPARE(taken(2), 7.0); // a line no order names is left alone
        w.CheckActExecute();
        // The order's 1000 is gone and the 50 remains. Simply taking back what the audit added to
        // the old value would have given the 0 it started from.
        QCOMPARE(taken(1), 50.0);
    }
};

// The class sits in a .cpp file and uses Q_OBJECT, so the .moc include after this line is needed;
// without it the class's meta-object code would be missing at link time.
TAVREL_TEST(OrderDocumentTest);
#include "OrderDocumentTest.moc"
