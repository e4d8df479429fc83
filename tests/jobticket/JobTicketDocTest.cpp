/*
 * Drives the job ticket window on a scratch PostgreSQL database and compares what the window shows
 * with what the ticket tables hold afterwards. A typical test sets up con and dlg with TICKET_ENV,
 * grants actions through Rights, builds a ticket with fillLines or savedTicket, sets the dialog
 * answer and then runs a command. Part and process rows go in by plain SQL under the ticket's
 * number, so that number and the shared connection are what tie them to the window. The answer has
 * to be set before the command that asks. A few tests use no window and call the deletion, copy
 * and route functions directly, one of them on SQLite as well.
 */
#include "core/BillAudit.h"
#include "core/BillRules.h"
#include "database/Schema.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "jobticket/Choice_WorkingBillsFrm.h"
#include "jobticket/Manu_Printing_DocuUnt.h"
#include "jobticket/Manu_Printing_Rules.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "tests/core/DocFixture.h"
#include "tests/support/DemoDays.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QMenu>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;
using State = db::DataSet::State;

namespace {
// One product line as test data. It travels through QFETCH inside a QList, and fillLines turns it
// into a row of the window's detail set.
struct Line
{
    // The constructor below would otherwise suppress the default one, which Qt's metatype system
    // uses to build an empty value.
    Line() = default;
    // The texts are read as UTF-8 because the tests pass Chinese literals. The sales order and its
    // line default to an empty string for tickets that name no order.
    Line(const char *id, const char *name, const char *item, double q, double m, const char *order = "",
         const char *orderLine = "")
        : customerId(QString::fromUtf8(id)), customerName(QString::fromUtf8(name)), product(QString::fromUtf8(item)),
          qty(q), money(m), ywd(QString::fromUtf8(order)), ywdXh(QString::fromUtf8(orderLine))
    {
    }
    QString customerId, customerName, product;
    double qty = 0, money = 0;
    QString ywd, ywdXh;
};
} // namespace
// Q_DECLARE_METATYPE has to stand at global scope, which is why the unnamed namespace is closed
// before it and opened again after it. With Line declared, Qt handles QList<Line> as a test column
// by itself.
Q_DECLARE_METATYPE(Line)
namespace {

// The main window's rights actions of the ticket; all granted unless named in denied.
struct Rights
{
    QWidget main;
    // Names in denied must match the action names below exactly; a misspelt one denies nothing.
    explicit Rights(const QStringList &denied = {})
    {
        for (const char *a : {"Manu_Printing_DocuFrm_EditAct", "Manu_Printing_DocuFrm_DelAct",
                              "Manu_Printing_DocuFrm_AddAct", "Manu_Printing_DocuFrm_CheckAct",
                              "Manu_Printing_DocuFrm_PrintAct"}) {
            // The actions belong to main and go with it. The object name is what identifies an
            // action among the children of main.
            auto *act = new QAction(&main);
            act->setObjectName(QLatin1String(a));
            // A denied action still exists but is disabled, so a test with a denied right differs
            // from the others in the enabled state alone.
            act->setEnabled(!denied.contains(QLatin1String(a)));
        }
        // The main window is registered program-wide, so a Rights object is created before the
        // ticket window that is to work under it. Declared first, it also outlives that window.
        SetMainWindow(&main);
    }
    // The body runs before main is destroyed, so the program-wide pointer is cleared while it is
    // still valid. Two Rights objects must not overlap, because the end of one would clear the
    // registration of the other.
    ~Rights() { SetMainWindow(nullptr); }
};

// Enters lines through the window's own add command and detail set rather than by SQL, so that the
// window's handling of a changed line takes part. The master has to be in an insert or edit state
// already.
void fillLines(TManu_Printing_DocuFrm &w, const QList<Line> &lines)
{
    for (const Line &l : lines) {
        w.AddItmClick();
        db::DataSet &d = *w.detail();
        // Values can be set only on a row that is being edited. The row is opened here just when
        // the add command has not left it so.
        if (!d.isEditing())
            d.edit();
        d.setValue(QStringLiteral("fstrCustomerID"), l.customerId);
        // A missing name is written as null and not as an empty string, while the customer number
        // is written as given, even when empty.
        d.setValue(QStringLiteral("fstrCustomerName"), l.customerName.isEmpty() ? QVariant() : QVariant(l.customerName));
        d.setValue(QStringLiteral("fstrProductName"), l.product);
        d.setValue(QStringLiteral("fdblProductQuantity"), l.qty);
        d.setValue(QStringLiteral("FdblProductMoney"), l.money);
        d.setValue(QStringLiteral("fstrYWD"), l.ywd);
        d.setValue(QStringLiteral("fstrYwdXh"), l.ywdXh);
        // Each line is posted before the next add, so the last line of the list is the last one
        // entered. The header tests depend on that order.
        d.post();
    }
}

// Rows a part or process command writes straight under the ticket's number.
void addPart(db::Connection &con, const QString &gzd, const QString &part)
{
    // The order number is fixed at 1, also for a second part of the same ticket as in
    // routeAndKindAtSave, so parts are told apart by fstrBj and not by fintOrder.
    con.execute(QStringLiteral("insert into WorkBillControlGx (GZD, fintOrder, fstrBj, fdbl3) values (:g, 1, :b, 1000)"),
                {{QStringLiteral("g"), gzd}, {QStringLiteral("b"), part}});
}
// The table name goes into the SQL text, since an identifier cannot be bound as a parameter. It
// must therefore be one of the fixed process table names; the values are bound.
void addProcess(db::Connection &con, const QString &table, const QString &gzd, const QString &name, const QString &part)
{
    // WorkBillPGx keeps the process name in Fstrgy, the two other process tables in FstrGx.
    // Another table passed here would be taken to have FstrGx.
    const QString nameCol = table == QLatin1String("WorkBillPGx") ? QStringLiteral("Fstrgy") : QStringLiteral("FstrGx");
    // Numbered after the ticket's last row, as the process commands number them.
    auto last = con.exec(QStringLiteral("select coalesce(max(fintOrder), 0) from %1 where GZD = :g").arg(table),
                         {{QStringLiteral("g"), gzd}});
    // The coalesce makes an empty ticket give 0, so its first row gets 1. With rows 1 and 2
    // present the next one gets 3.
    const int order = last.next() ? last.value(0).toInt() + 1 : 1;
    // The read is ended before the insert runs on the same connection.
    last.finish();
    con.execute(QStringLiteral("insert into %1 (GZD, fintOrder, %2, fstrBj) values (:g, :o, :n, :b)").arg(table, nameCol),
                {{QStringLiteral("g"), gzd}, {QStringLiteral("o"), order}, {QStringLiteral("n"), name}, {QStringLiteral("b"), part}});
}

// Returns the first column of the first row as a number, or -1 when the query finds no row. It
// serves plain values as well as counts: finishAndReopen reads fdblxs2 with it. The :g parameter
// is whatever key the query needs, in samplePicture a product number.
int rows(db::Connection &con, const QString &sql, const QString &gzd)
{
    auto r = con.exec(sql, {{QStringLiteral("g"), gzd}});
    return r.next() ? r.value(0).toInt() : -1;
}

// Adds up the rows under one number in the seven ticket tables. A count query yields a row even
// for an unknown number, so the -1 of rows() does not enter the sum and 0 means that nothing is
// left in these tables.
int ticketRows(db::Connection &con, const QString &gzd)
{
    int n = 0;
    for (const char *t : {"WorkBillMaster", "WorkbillProduct", "WorkBillControlGx", "WorkBillDetail", "WorkBillDMGx",
                          "WorkBillPGx", "WorkbillGx"})
        n += rows(con, QStringLiteral("select count(*) from %1 where GZD = :g").arg(QLatin1String(t)), gzd);
    return n;
}

// The column text is put into the select as it stands, so an expression works too; finishAndReopen
// passes a cast to a date.
QString stored(db::Connection &con, const QString &gzd, const QString &column)
{
    auto r = con.exec(QStringLiteral("select %1 from WorkBillMaster where GZD = :g").arg(column), {{QStringLiteral("g"), gzd}});
    return r.next() ? r.value(0).toString().trimmed() : QStringLiteral("<none>");
}

// Gives the two customers different salesmen in Fstrobligate2, so that saveRules can tell from the
// salesman on the ticket which customer the save looked up.
void seedCustomer(db::Connection &con)
{
    con.execute(QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerName, Fstrobligate2) values "
                               "('C01', '华彩包装', '张业务'), ('C02', '远东印务', '李业务')"));
}

// A saved ticket with two lines and a prepress, printing and post-press row.
QString savedTicket(TManu_Printing_DocuFrm &w, db::Connection &con, ScriptedDialogService &dlg)
{
    // The append draws the number, so the number is read after it and before any row is written
    // under it.
    w.master()->append();
    const QString no = w.ticketNo();
    // The amounts 350 and 100 are relied on elsewhere: productLineTyping edits the first line and
    // adds the 100 of the second, and typingOnFinishedTicket expects the 350 unchanged.
    fillLines(w, {{"C01", "华彩包装", "彩盒", 1000, 350}, {"C01", "华彩包装", "说明书", 500, 100}});
    // Part and process rows are in place before the save, so that the save works on a ticket with
    // its full set and the window can show them afterwards.
    addPart(con, no, QStringLiteral("封面"));
    addProcess(con, QStringLiteral("WorkBillDMGx"), no, QStringLiteral("制版"), QStringLiteral("封面"));
    addProcess(con, QStringLiteral("WorkBillPGx"), no, QStringLiteral("四色"), QStringLiteral("封面"));
    addProcess(con, QStringLiteral("WorkbillGx"), no, QStringLiteral("覆膜"), QStringLiteral("封面"));
    // The save asks for confirmation, so the yes has to be ready before the command runs.
    dlg.answerYesNo(true);
    w.SaveCommand();
    return no;
}
} // namespace

// A macro and not a function, because QSKIP and QVERIFY2 return from the function they stand in
// and because the declared names must live until the end of the test. It leaves sdb, con, session
// and dlg in the caller's scope, so a test can use it once and must not declare these names
// itself. The last declaration has no semicolon; the caller writes it.
#define TICKET_ENV                                                                                                     \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("the job ticket lives in the full edition: no PostgreSQL server in this run");                          \
    testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                      \
    QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));                                                              \
    testsupport::ScratchDb &sdb = sdbRow.db();                                                                      \
    db::Connection &con = sdb.con();                                                                                   \
    docfixture::Session session(con);                                                                                  \
    seedCustomer(con);                                                                                                 \
    ScriptedDialogService dlg

// The ticket window on the full edition's database.
class JobTicketDocTest : public QObject
{
    Q_OBJECT
private slots:
    void saveRules_data()
    {
        // The expected customer, order, salesman and amount matter only in rows with an empty
        // message, since a refused save stores nothing to compare.
        QTest::addColumn<QList<Line>>("lines");
        QTest::addColumn<QString>("message"); // empty: saved
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("ywd");
        QTest::addColumn<QString>("salesman");
        QTest::addColumn<QString>("money");
        // One line with a product but without a customer number or name: the save must refuse with
        // a message containing this text.
        QTest::newRow("no line with a customer")
            << QList<Line>{{"", "", "彩盒", 10, 5}} << "表格内容" << "" << "" << "" << "";
        // Both customer and order are taken from the second line. The amounts show where rounding
        // happens: 1.004 + 2.003 = 3.007 gives 3.01, while rounding the lines first would give
        // 1.00 + 2.00 = 3.
        QTest::newRow("header from the last line")
            << QList<Line>{{"C01", "华彩包装", "彩盒", 10, 1.004, "3202601000001", "1"},
                           {"C02", "远东印务", "吊牌", 5, 2.003, "3202601000002", "2"}}
            << "" << "C02" << "3202601000002" << "李业务" << "3.01";
        // One line with a customer is enough to pass the check, yet the header still follows the
        // last line and so ends up without customer and salesman. The amount covers both lines, 1
        // + 1 = 2.
        QTest::newRow("last line without customer empties the header")
            << QList<Line>{{"C01", "华彩包装", "彩盒", 10, 1}, {"", "", "说明书", 5, 1}} << "" << "" << "" << "" << "2";
    }
    // Runs one save per data row. The part up to the save checks the defaults of a new ticket;
    // after it the test splits into the refused and the stored case.
    void saveRules()
    {
        QFETCH(QList<Line>, lines);
        QFETCH(QString, message);
        TICKET_ENV;
        Rights rights;
        TManu_Printing_DocuFrm w;
        w.show();
        QVERIFY(w.master()->append());
        // Kept for the comparison after the save, which must not draw a second number.
        const QString no = w.ticketNo();
        QVERIFY(w.UnsavedMark);
        // A new ticket starts as kind 工单 with FBIT5 set, and the radio button has to agree with
        // the stored kind.
        QCOMPARE(w.master()->value(QStringLiteral("fstrbilltype")).toString(), QStringLiteral("工单"));
        QCOMPARE(w.master()->value(QStringLiteral("FBIT5")).toInt(), 1);
        QVERIFY(w.GdRb->isChecked());
        fillLines(w, lines);
        dlg.answerYesNo(true);
        w.SaveCommand();
        if (!message.isEmpty()) {
            QVERIFY(dlg.texts(Kind::Message).last().contains(message));
            QVERIFY(w.master()->isEditing());
            QVERIFY(w.UnsavedMark); // a refused save is still unsaved
            // fillLines posted its line in the window, but after a refusal none of the seven
            // tables may hold a row under the number.
            QCOMPARE(ticketRows(con, no), 0);
            return;
        }
        QCOMPARE(w.master()->state(), State::Browse);
        // The number drawn at insert is the ticket's number.
        QCOMPARE(w.ticketNo(), no);
        QVERIFY(!w.UnsavedMark);
        // QTEST compares with the data column of the given name, which is why these four columns
        // are not fetched above.
        QTEST(stored(con, no, QStringLiteral("fstrCustomerid")), "customer");
        QTEST(stored(con, no, QStringLiteral("YWD")), "ywd");
        QTEST(stored(con, no, QStringLiteral("fstrPrintName")), "salesman");
        // The stored text is taken through a double and back, so trailing zeros from the database
        // do not matter: 3.0100 and 3.01 both compare as "3.01".
        QTEST(QString::number(stored(con, no, QStringLiteral("fdblBillMoney")).toDouble()), "money");
        QCOMPARE(stored(con, no, QStringLiteral("fstrStatus")), QStringLiteral("未定")); // a save does not finish
        // Lines without a customer are stored too; in the third data row both lines must arrive.
        QCOMPARE(rows(con, QStringLiteral("select count(*) from WorkbillProduct where GZD = :g"), no), lines.size());
    }

    // Quantity, price and amount typed into a product line with real keys keep each other
    // consistent as the text changes; a save through the button stores what the window shows.
    void productLineTyping_data()
    {
        QTest::addColumn<QStringList>("steps"); // "field=keys" on the first line, each left with Tab
        QTest::addColumn<QString>("shown");     // the editor's text after the last step's keys
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("amount");
        // Expected to follow a typed quantity. It stays 0 in the rows that type just a price or an
        // amount.
        QTest::addColumn<double>("lastQuantity"); // Fdbl5
        // The line: 1000 彩盒 for 350, no price.
        QTest::newRow("quantity then price") << QStringList{"fdblProductQuantity=2000", "fdblProductPrice=0.25"}
                                             << QStringLiteral("0.25") << 2000.0 << 0.25 << 500.0 << 2000.0;
        // The other order must come to the same rule: 1500 x 0.3 = 450, with the price kept while
        // the quantity changes.
        QTest::newRow("price then quantity") << QStringList{"fdblProductPrice=0.3", "fdblProductQuantity=1500"}
                                             << QStringLiteral("1500") << 1500.0 << 0.3 << 450.0 << 1500.0;
        // The figures must follow the correction and not stop at 12345: the text ends as 1234, and
        // 1234 x 0.5 = 617.
        QTest::newRow("backspace") << QStringList{"fdblProductPrice=0.5", "fdblProductQuantity=12345\b"} << QStringLiteral("1234")
                                   << 1234.0 << 0.5 << 617.0 << 1234.0;
        // The Chinese full stop is taken as a decimal point, so the editor shows 1.25 and the
        // amount is 1000 x 1.25 = 1250.
        QTest::newRow("full-width stop") << QStringList{QStringLiteral("fdblProductPrice=1。25")} << QStringLiteral("1.25") << 1000.0
                                         << 1.25 << 1250.0 << 0.0;
        // A half-typed decimal already counts as 2, giving 2000, but the editor must keep the stop
        // so that decimals can still follow.
        QTest::newRow("trailing stop waits") << QStringList{"fdblProductPrice=2."} << QStringLiteral("2.") << 1000.0 << 2.0
                                             << 2000.0 << 0.0;
        // Here the calculation runs backwards: 400 / 1000 = 0.4 becomes the price and the quantity
        // stays.
        QTest::newRow("amount gives the price") << QStringList{"FdblProductMoney=400"} << QStringLiteral("400") << 1000.0 << 0.4
                                                << 400.0 << 0.0;
        // A comma makes no number: refused, and the typing goes on from "1", as on the order.
        QTest::newRow("comma refused") << QStringList{"fdblProductPrice=1,5"} << QStringLiteral("15") << 1000.0 << 15.0 << 15000.0
                                       << 0.0;
        // Two steps on the same field. After 0.3 has made the amount 300, clearing the price must
        // bring price and amount to 0 and not back to the 350 the line was saved with.
        QTest::newRow("emptied price") << QStringList{"fdblProductPrice=0.3", "fdblProductPrice="} << QString() << 1000.0 << 0.0
                                       << 0.0 << 0.0;
    }
    // Types the steps into the first line, then checks four places in turn: the open editor, the
    // detail set after Tab, the stored line and the header amount.
    void productLineTyping()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, shown);
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(double, amount);
        QFETCH(double, lastQuantity);
        TICKET_ENV;
        Rights rights;
        TManu_Printing_DocuFrm w;
        w.show();
        const QString no = savedTicket(w, con, dlg);
        QCOMPARE(w.master()->state(), State::Browse);
        // The simulated keys go to the widget with focus, so the window must be the active one
        // before any typing.
        QVERIFY(testsupport::activate(&w));
        for (const QString &step : steps) {
            // Splits at the first equals sign; the second call returns the whole rest, which is
            // empty for a step such as "fdblProductPrice=".
            const QString field = step.section(u'=', 0, 0);
            const QString keys = step.section(u'=', 1);
            if (keys.isEmpty()) {
                // An empty key part means clearing the cell. The editor has to stay open, because
                // the check after the loop reads it.
                QVERIFY(testsupport::typeIntoCell(w.DBGridEh1, 0, field, QString(), Qt::Key_unknown));
                continue;
            }
            // A further step starts by clicking its cell; Tab is pressed once, after the last
            // step.
            QVERIFY2(testsupport::clickCell(w.DBGridEh1, 0, field), qPrintable(step + QStringLiteral(" / focus: ") + testsupport::focusName()));
            // Keys go in one at a time, because refusal and recalculation happen while the text
            // changes and not just when the cell is left. The \b of the data is sent as a real
            // Backspace key.
            for (const QChar ch : keys) {
                if (ch == u'\b')
                    testsupport::pressKey(Qt::Key_Backspace);
                else
                    testsupport::typeKeys(QString(ch));
            }
        }
        // The text must be read while the editor is open. For "2." this is the one place that
        // shows the waiting stop, since the field itself holds the number 2.
        QVERIFY2(w.DBGridEh1->editor(), qPrintable(testsupport::focusName()));
        QCOMPARE(w.DBGridEh1->editorText(), shown);
        // Checks both directions: the numbers-only message has to appear when a step contains a
        // comma and must be absent in the other rows.
        QCOMPARE(dlg.texts(Kind::Message).filter(QStringLiteral("只能输入数字")).size() > 0, steps.join(QString()).contains(u','));
        testsupport::pressKey(Qt::Key_Tab);
        db::DataSet &d = *w.detail();
        QCOMPARE(d.value(QStringLiteral("fdblProductQuantity")).toDouble(), quantity);
        QCOMPARE(d.value(QStringLiteral("fdblProductPrice")).toDouble(), price);
        QCOMPARE(d.value(QStringLiteral("FdblProductMoney")).toDouble(), amount);
        QCOMPARE(d.value(QStringLiteral("Fdbl5")).toDouble(), lastQuantity);
        // Typing in a line must put the saved ticket back into editing, which the save below needs
        // to store the change.
        QVERIFY(w.master()->isEditing());

        dlg.answerYesNo(true);
        // Goes through the real button and not SaveCommand, so the button's state and connection
        // are tested as well.
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QCOMPARE(w.master()->state(), State::Browse);
        // Picks the line by product name, since the ticket's other line is 说明书. Fdbl5 may be null
        // when no quantity was typed, and the coalesce lets it match the expected 0.
        auto r = con.exec(QStringLiteral("select fdblProductQuantity, fdblProductPrice, FdblProductMoney, coalesce(Fdbl5, 0) "
                                         "from WorkbillProduct where GZD = :g and fstrProductName = :p"),
                          {{QStringLiteral("g"), no}, {QStringLiteral("p"), QStringLiteral("彩盒")}});
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toDouble(), quantity);
        QCOMPARE(r.value(1).toDouble(), price);
        QCOMPARE(r.value(2).toDouble(), amount);
        QCOMPARE(r.value(3).toDouble(), lastQuantity);
        // The header's amount is the lines' (the other line holds 100).
        QCOMPARE(stored(con, no, QStringLiteral("fdblBillMoney")).toDouble(), amount + 100);
    }

    // A finished ticket takes no typing: a typed figure is refused in words.
    void typingOnFinishedTicket()
    {
        TICKET_ENV;
        Rights rights;
        TManu_Printing_DocuFrm w;
        w.show();
        const QString no = savedTicket(w, con, dlg);
        // The ticket is finished by SQL behind the window's back, so the window still holds the
        // open state until the next two calls.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkBillMaster set fstrStatus = '已审核', fbitIsCheck = 1 where GZD = :g"),
                    {{QStringLiteral("g"), no}});
        // Reads the header again, now finished; ApplyEditRight then works out anew what may be
        // changed.
        w.OpenBill(no);
        w.ApplyEditRight();
        QVERIFY(testsupport::activate(&w));
        QVERIFY(testsupport::clickCell(w.DBGridEh1, 0, QStringLiteral("fdblProductPrice")));
        testsupport::typeKeys(QStringLiteral("9"));
        // value() with an index returns an empty string when there is no message at all, so the
        // comparison fails in an orderly way where last() on an empty list would not.
        QCOMPARE(dlg.texts(Kind::Message).value(dlg.texts(Kind::Message).size() - 1), QStringLiteral("不能修改，请先消审单据"));
        // The refused key must leave no trace: the amount is still the saved 350 and the ticket
        // has not gone into editing.
        QCOMPARE(w.detail()->value(QStringLiteral("FdblProductMoney")).toDouble(), 350.0);
        QCOMPARE(w.master()->state(), State::Browse);
    }

    // Checks the route text and process count which the save works out from the process rows, and
    // the ticket kind chosen by the radio button.
    void routeAndKindAtSave()
    {
        TICKET_ENV;
        Rights rights;
        TManu_Printing_DocuFrm w;
        w.show();
        QVERIFY(w.master()->append());
        const QString no = w.ticketNo();
        fillLines(w, {{"C01", "华彩包装", "画册", 100, 10}});
        // Rows the part and process commands write: two parts, repeated and contained names.
        addPart(con, no, QStringLiteral("封面"));
        // The process rows below refer to the two parts in a different order than the parts were
        // added, so the route cannot depend on a single part.
        addPart(con, no, QStringLiteral("内页"));
        addProcess(con, QStringLiteral("WorkBillDMGx"), no, QStringLiteral("制版"), QStringLiteral("内页"));
        addProcess(con, QStringLiteral("WorkBillDMGx"), no, QStringLiteral("制版"), QStringLiteral("封面"));
        addProcess(con, QStringLiteral("WorkBillPGx"), no, QStringLiteral("四色"), QStringLiteral("封面"));
        addProcess(con, QStringLiteral("WorkBillPGx"), no, QStringLiteral("专色"), QStringLiteral("内页"));
        // The longer name comes first on purpose: 覆膜 is contained in 覆膜光 and must not appear as a
        // step of its own. The blank name two rows on must add nothing either.
        addProcess(con, QStringLiteral("WorkbillGx"), no, QStringLiteral("覆膜光"), QStringLiteral("封面"));
        addProcess(con, QStringLiteral("WorkbillGx"), no, QStringLiteral("覆膜"), QStringLiteral("封面"));
        addProcess(con, QStringLiteral("WorkbillGx"), no, QStringLiteral(" "), QStringLiteral("内页"));
        w.DyRb->click();
        dlg.answerYesNo(true);
        w.SaveCommand();
        QCOMPARE(w.master()->state(), State::Browse);
        // Two 制版 rows give one step, the printing rows 四色 and 专色 appear together as 印刷, and the
        // contained 覆膜 is dropped. Steps are separated by two spaces.
        QCOMPARE(stored(con, no, QStringLiteral("fstrFlow")), QStringLiteral("制版  印刷  覆膜光"));
        // The count is not the number of steps in the route, which is 3, nor the number of
        // inserted rows with a name, which is 6.
        QCOMPARE(stored(con, no, QStringLiteral("fdbl2")).toDouble(), 4.0);
        QCOMPARE(stored(con, no, QStringLiteral("fstrbilltype")), QStringLiteral("打样"));
        // The rows were inserted by SQL after the window had opened its sets, so these counts also
        // show that the lists are read again by the end of the save.
        QCOMPARE(w.PartChk->count(), 2);
        QCOMPARE(w.PreQry->recordCount(), 2);
    }

    // Finishes a ticket, reopens it and follows the effect on the sales order line it names. The
    // same FinishCommand does both, and its caption and question change with the state.
    void finishAndReopen()
    {
        TICKET_ENV;
        Rights rights;
        // The sales order lines the ticket names.
        con.execute(QStringLiteral("insert into OperationDetail (YWD, fintOrder, fdblxs2) "
                                   "values ('3202601000009', 1, null), ('3202601000009', 2, 7)"));
        TManu_Printing_DocuFrm w;
        w.show();
        QVERIFY(w.master()->append());
        const QString no = w.ticketNo();
        fillLines(w, {{"C01", "华彩包装", "彩盒", 600, 1, "3202601000009", "1"},
                      {"C01", "华彩包装", "彩盒", 400, 1, "3202601000009", "1"}});
        dlg.answerYesNo(true);
        w.SaveCommand();
        QCOMPARE(w.finishCaption(), QStringLiteral("单据完工"));

        dlg.answerYesNo(false); // "no" changes nothing
        w.FinishCommand();
        QCOMPARE(stored(con, no, QStringLiteral("fbitIsCheck")), QStringLiteral("0"));
        QCOMPARE(dlg.texts(Kind::YesNo).last(), QStringLiteral("确定 单据完工 操作吗?"));

        dlg.answerYesNo(true);
        w.FinishCommand();
        QCOMPARE(stored(con, no, QStringLiteral("fbitIsCheck")), QStringLiteral("1"));
        QCOMPARE(w.finishCaption(), QStringLiteral("消审单据"));
        // The finish names who finished and when (the list's and the printout's 审核人, 审核日期).
        QCOMPARE(stored(con, no, QStringLiteral("fstrPrintID")), LoginUserName);
        QCOMPARE(stored(con, no, QStringLiteral("cast(fdatFinishDate as date)")), LoginDate.toString(Qt::ISODate));
        QCOMPARE(rows(con, QStringLiteral("select fdblxs2 from OperationDetail where YWD = :g and fintorder = 1"),
                      QStringLiteral("3202601000009")),
                 1000);
        QCOMPARE(rows(con, QStringLiteral("select fdblxs2 from OperationDetail where YWD = :g and fintorder = 2"),
                      QStringLiteral("3202601000009")),
                 7);
        QVERIFY(w.DBGridEh1->isReadOnly()); // finished: closed

        dlg.answerYesNo(true);
        w.FinishCommand();
        QCOMPARE(dlg.texts(Kind::YesNo).last(), QStringLiteral("确定 消审单据 操作吗?"));
        QCOMPARE(stored(con, no, QStringLiteral("fbitIsCheck")), QStringLiteral("0"));
        // Reopening restores the status a plain save leaves, not merely the check flag.
        QCOMPARE(stored(con, no, QStringLiteral("fstrStatus")), QStringLiteral("未定"));
        // The whole 1000 is taken back from the order line, which then reads 0.
        QCOMPARE(rows(con, QStringLiteral("select fdblxs2 from OperationDetail where YWD = :g and fintorder = 1"),
                      QStringLiteral("3202601000009")),
                 0);
    }

    void closeWithoutSave_data()
    {
        QTest::addColumn<bool>("postedByCommand");
        QTest::addColumn<int>("answer");
        // -1 marks the cancelled close: the window stays open and the rows are compared with the
        // count before, not with a fixed number.
        QTest::addColumn<int>("rowsLeft");
        QTest::newRow("never posted, no") << false << int(AnswerNo) << 0;
        QTest::newRow("posted by a part command, no") << true << int(AnswerNo) << 0;
        QTest::newRow("posted by a part command, cancel") << true << int(AnswerCancel) << -1;
    }
    // A ticket that was never saved by the user has to vanish with all its rows when the close is
    // answered with no, whether or not its header has reached the database already.
    void closeWithoutSave()
    {
        QFETCH(bool, postedByCommand);
        QFETCH(int, answer);
        QFETCH(int, rowsLeft);
        TICKET_ENV;
        Rights rights;
        TManu_Printing_DocuFrm w;
        w.show();
        QVERIFY(w.master()->append());
        const QString no = w.ticketNo();
        fillLines(w, {{"C01", "华彩包装", "彩盒", 10, 1}});
        // In the first data row these two rows have no header in the database yet, so the clean-up
        // cannot rely on finding one.
        addPart(con, no, QStringLiteral("封面"));
        addProcess(con, QStringLiteral("WorkBillDMGx"), no, QStringLiteral("制版"), QStringLiteral("封面"));
        if (postedByCommand) {
            // A part command posts the new ticket before it adds rows, and edits on.
            QVERIFY(w.master()->post());
            QVERIFY(w.master()->edit());
        }
        // Taken after the optional post, so it includes the header where a part command has
        // written it.
        const int before = ticketRows(con, no);
        dlg.answerYesNoCancel(answer);
        w.close();
        QCOMPARE(dlg.texts(Kind::YesNoCancel).last(), QStringLiteral("当前数据正在编辑，保存吗？"));
        if (rowsLeft < 0) {
            QVERIFY(w.isVisible());
            QCOMPARE(ticketRows(con, no), before);
            QVERIFY(w.UnsavedMark);
            // The window survived the cancelled close, so its edit is ended here before it goes
            // out of scope.
            w.master()->cancel();
            return;
        }
        QVERIFY(!w.isVisible());
        QCOMPARE(ticketRows(con, no), rowsLeft);
        QVERIFY(!w.UnsavedMark);
    }

    // The counterpart of closeWithoutSave: after a real save, answering no gives up the current
    // edit but must not remove the ticket.
    void closeSavedTicketKeepsIt()
    {
        TICKET_ENV;
        Rights rights;
        TManu_Printing_DocuFrm w;
        w.show();
        const QString no = savedTicket(w, con, dlg);
        const int before = ticketRows(con, no);
        QVERIFY(w.master()->edit());
        dlg.answerYesNoCancel(AnswerNo);
        w.close();
        QCOMPARE(ticketRows(con, no), before);
    }

    void copyToNewTicket()
    {
        TICKET_ENV;
        Rights rights;
        TManu_Printing_DocuFrm w;
        w.show();
        const QString no = savedTicket(w, con, dlg);
        // Sets the marks on the source to values a new ticket does not have, so the checks on the
        // copy show a reset and not merely an untouched default.
        con.execute(QStringLiteral("update WorkBillMaster set fbitPrint = 1, fbit4 = 1, FBIT5 = 0, fstrPrintID = 'boss' "
                                   "where GZD = :g"),
                    {{QStringLiteral("g"), no}});
        con.execute(QStringLiteral("update WorkbillProduct set Fdbl1 = 5, Fdbl3 = 6, Fdbl7 = 7 where GZD = :g"),
                    {{QStringLiteral("g"), no}});
        dlg.answerYesNo(true);
        w.FinishCommand();
        QCOMPARE(stored(con, no, QStringLiteral("fbitIsCheck")), QStringLiteral("1"));

        // The source is finished at this point; the copy must work nevertheless and come out open.
        w.CopyToNewTicket();
        const QString message = dlg.texts(Kind::Message).last();
        QVERIFY2(message.contains(u'['), qPrintable(message));
        const QString copy = w.ticketNo();
        QVERIFY(copy != no);
        QVERIFY(message.contains(QStringLiteral("[") + copy + QStringLiteral("]")));
        // Edit and not Insert: the copy's rows are already in the database and the window has
        // moved on to them.
        QCOMPARE(w.master()->state(), State::Edit);
        // Compares the totals over the seven tables, so a table left out of the copy would show
        // here.
        QCOMPARE(ticketRows(con, copy), ticketRows(con, no));
        QCOMPARE(stored(con, copy, QStringLiteral("fstrStatus")), QStringLiteral("未定"));
        QCOMPARE(stored(con, copy, QStringLiteral("fbitIsCheck")), QStringLiteral("0"));
        QCOMPARE(stored(con, copy, QStringLiteral("fbitPrint")), QStringLiteral("0"));
        QCOMPARE(stored(con, copy, QStringLiteral("fbit4")), QStringLiteral("0"));
        QCOMPARE(stored(con, copy, QStringLiteral("FBIT5")), QStringLiteral("1"));
        QCOMPARE(stored(con, copy, QStringLiteral("fstrPrintID")), QString());
        // On the source the two lines would add up to 2 x (5 + 6 + 7) = 36; the copy has to start
        // these figures from nothing.
        QCOMPARE(rows(con, QStringLiteral("select sum(coalesce(Fdbl1,0) + coalesce(Fdbl3,0) + coalesce(Fdbl7,0)) "
                                          "from WorkbillProduct where GZD = :g"), copy),
                 0);
        QCOMPARE(w.PartQry->recordCount(), 1);
        w.master()->cancel();
    }

    void copyRefusedForUnknownTriple()
    {
        TICKET_ENV;
        // Calls the procedure directly with names no window passes. The refusal is read from
        // return_value in a result row, 1 here, and does not arrive as a database error.
        auto r = con.exec(QStringLiteral("select return_value from SP_SYSTEM_CopyBill('x', 'u', 'WorkBillMaster', 'GZD', "
                                         "'WorkBillDetail')"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toInt(), 1);
    }

    void pullFromAnotherTicket()
    {
        TICKET_ENV;
        Rights rights;
        TManu_Printing_DocuFrm w;
        w.show();
        const QString source = savedTicket(w, con, dlg);
        dlg.answerYesNo(true);
        w.FinishCommand(); // the picker lists finished tickets

        QVERIFY(w.master()->append());
        const QString no = w.ticketNo();
        fillLines(w, {{"C01", "华彩包装", "彩盒", 10, 1}});
        addPart(con, no, QStringLiteral("封面")); // the ticket has a part of that name already
        // The handler is set before the command, because the picker is modal and CopyFromTicket
        // does not return until it closes. The returned number serves as the dialog's result, so
        // each return of 0 makes the pull fail and the checks below with it.
        dlg.onModal([&](QWidget *win) {
            auto *picker = qobject_cast<TChoice_WorkingBillsFrm *>(win);
            if (!picker)
                return 0;
            picker->FormShow();
            // The search starts from the current line's customer and item.
            if (picker->CustomerEdt->text() != QStringLiteral("华彩包装"))
                return 0;
            // Both search fields are emptied so that they no longer limit the list when the source
            // ticket is looked up.
            picker->CustomerEdt->setText(QString());
            picker->ProductEdt->setText(QString());
            if (!picker->dataSet()->locate(QStringLiteral("GZD"), source))
                return 0;
            return int(QDialog::Accepted);
        });
        w.CopyFromTicket();
        // The target already has a 封面, so the pulled part gets the next free name, 封面2, and is not
        // merged into it.
        QCOMPARE(rows(con, QStringLiteral("select count(*) from WorkBillControlGx where GZD = :g and fstrBj = '封面2'"), no), 1);
        // The pulled process rows must carry the new part name too; left at 封面 they would belong
        // to the ticket's own part.
        for (const char *t : {"WorkBillDMGx", "WorkBillPGx", "WorkbillGx"})
            QCOMPARE(rows(con, QStringLiteral("select count(*) from %1 where GZD = :g and fstrBj = '封面2'").arg(QLatin1String(t)), no),
                     1);
        QCOMPARE(w.PartChk->count(), 2);
        // The lines and the header of the picked ticket are not copied.
        QCOMPARE(w.detail()->recordCount(), 1);
        // A second pull numbers on.
        w.CopyFromTicket(source);
        QCOMPARE(rows(con, QStringLiteral("select count(*) from WorkBillControlGx where GZD = :g and fstrBj = '封面3'"), no), 1);
        // Abandoning the new ticket removes the pulled rows too.
        dlg.answerYesNoCancel(AnswerNo);
        w.close();
        QCOMPARE(ticketRows(con, no), 0);
        // The source uses the same part names, so this guards against a clean-up that reaches
        // beyond the abandoned number.
        QVERIFY(ticketRows(con, source) > 0);
    }

    void pullRefusedOnFinishedTicket()
    {
        TICKET_ENV;
        Rights rights;
        TManu_Printing_DocuFrm w;
        w.show();
        const QString no = savedTicket(w, con, dlg);
        dlg.answerYesNo(true);
        w.FinishCommand();
        w.CopyFromTicket(no);
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("不能修改，请先消审单据"));
        // Still the one part from savedTicket, so the refusal came before anything was inserted.
        QCOMPARE(rows(con, QStringLiteral("select count(*) from WorkBillControlGx where GZD = :g"), no), 1);
    }

    void editRight_data()
    {
        QTest::addColumn<bool>("granted");
        QTest::newRow("with the right") << true;
        QTest::newRow("without the right") << false;
    }
    // Opens the same stored ticket with and without the edit right and checks that the right
    // governs changing and saving but not what is shown.
    void editRight()
    {
        QFETCH(bool, granted);
        TICKET_ENV;
        QString no;
        {
            // The ticket is made under full rights in a scope of its own. Window and rights must
            // be gone before the second Rights is created, or the end of this one would clear the
            // new registration.
            Rights all;
            TManu_Printing_DocuFrm w;
            w.show();
            no = savedTicket(w, con, dlg);
        }
        Rights rights(granted ? QStringList() : QStringList{QStringLiteral("Manu_Printing_DocuFrm_EditAct")});
        TManu_Printing_DocuFrm w;
        // The bill is opened before the window is shown, and showing it must not move to another
        // ticket; the number is checked right after.
        w.OpenBill(no);
        w.show();
        QCOMPARE(w.ticketNo(), no);
        QCOMPARE(w.DBGridEh1->isReadOnly(), !granted);
        for (widgets::DataGrid *g : {w.PartGrd, w.MatGrd, w.PreGrd, w.PrintGrd, w.PostGrd})
            QCOMPARE(g->isReadOnly(), !granted);
        QCOMPARE(w.ManualIdEdt->isEnabled(), granted);
        QCOMPARE(w.MemoEdt->isEnabled(), granted);
        QCOMPARE(w.GdRb->isEnabled(), granted);
        // The lines show their designed columns either way.
        QVERIFY(w.DBGridEh1->column(2)->isVisible() && w.DBGridEh1->column(4)->isVisible());
        // Column 3 is hidden by design and must stay so, since applying the rights must not switch
        // columns on.
        QVERIFY(!w.DBGridEh1->column(3)->isVisible());
        QVERIFY(w.DelItm->isVisible());
        // Whatever the right, the ticket opens with its sets.
        QCOMPARE(w.PreQry->recordCount(), 1);
        QCOMPARE(w.PartChk->count(), 1);
        // A stored open ticket (one a push made) is saved as it is, before any edit: its save
        // works the cost. Without the right there is nothing to save.
        QVERIFY(!w.master()->isEditing());
        // With the right, the button is offered although nothing is being edited, which is what
        // allows an untouched ticket to be saved.
        QCOMPARE(w.SpeedButton3->isVisible(), granted);
        if (granted) {
            dlg.answerYesNo(true);
            QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
            QCOMPARE(dlg.texts(Kind::YesNo).last(), QStringLiteral("确定保存单据吗？"));
            QVERIFY(!w.master()->isEditing());
            // The button has to remain after the save too, because the ticket is still open and
            // may be saved again.
            QVERIFY(w.SpeedButton3->isVisible());
        }
    }

    // A printed ticket's product lines are the super user's to change; the pull of another
    // ticket's processes is offered once the ticket has product lines.
    void printedTicket_data()
    {
        QTest::addColumn<bool>("superUser");
        QTest::newRow("super user") << true;
        QTest::newRow("other user") << false;
    }
    void printedTicket()
    {
        QFETCH(bool, superUser);
        TICKET_ENV;
        Rights rights;
        QString no;
        {
            TManu_Printing_DocuFrm w;
            w.show();
            QVERIFY(w.master()->append());
            QVERIFY(!w.TicketItm->isVisible());
            // Opening the menu is where its items could be worked out again, so the check is
            // repeated after a real popup on a ticket without lines.
            w.CopyFrmPop->popup(QPoint());
            w.CopyFrmPop->hide();
            QVERIFY(!w.TicketItm->isVisible());
            dlg.answerYesNoCancel(AnswerNo);
            w.close();
        }
        {
            TManu_Printing_DocuFrm w;
            w.show();
            no = savedTicket(w, con, dlg);
            QVERIFY(w.TicketItm->isVisible());
        }
        // Set by SQL after the window above has closed, so the window below reads the ticket as
        // printed from the start.
        con.execute(QStringLiteral("update WorkBillMaster set fbitPrint = 1 where GZD = :g"), {{QStringLiteral("g"), no}});
        // This is program-wide state and has to be set before the bill is opened, since the check
        // below looks at the grid right after opening and showing.
        IsSuperUser = superUser;
        TManu_Printing_DocuFrm w;
        w.OpenBill(no);
        w.show();
        QCOMPARE(w.DBGridEh1->isReadOnly(), !superUser);
        IsSuperUser = false;
    }

    // The click has already moved the radio button when the refusal comes, so the window must also
    // set it back to the stored kind.
    void billKindRadioOnFinishedTicket()
    {
        TICKET_ENV;
        Rights rights;
        TManu_Printing_DocuFrm w;
        w.show();
        const QString no = savedTicket(w, con, dlg);
        dlg.answerYesNo(true);
        w.FinishCommand();
        w.BdRb->click();
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("不能修改，请先消审单据"));
        QVERIFY(w.GdRb->isChecked());
        QCOMPARE(w.master()->state(), State::Browse);
    }

    void deleteTicket()
    {
        TICKET_ENV;
        Rights rights;
        TManu_Printing_DocuFrm w;
        w.show();
        const QString no = savedTicket(w, con, dlg);
        // A lower bound is enough here: header, two lines, one part and three process rows make 7.
        QVERIFY(ticketRows(con, no) >= 6);
        // The log row goes with the deletion, on the same connection.
        SetOperationLogWriter([&con](const QString &text) {
            con.execute(QStringLiteral("insert into UCLog (IdUser, MSG) values (1, :m)"), {{QStringLiteral("m"), text}});
        });
        // Answering no comes first, on the same ticket, to show that the question stands before
        // any deletion.
        dlg.answerYesNo(false);
        w.DeleteTicket();
        QVERIFY(ticketRows(con, no) >= 6);
        QCOMPARE(dlg.texts(Kind::YesNo).last(), QStringLiteral("确定删除吗"));
        dlg.answerYesNo(true);
        w.DeleteTicket();
        QCOMPARE(ticketRows(con, no), 0);
        // The writer holds con by reference, and con is local to this test, so it is taken out
        // before con ends.
        SetOperationLogWriter({});
        QCOMPARE(rows(con, QStringLiteral("select count(*) from UCLog where MSG like '%' || :g || '%'"), no), 1);
        QVERIFY(!w.isVisible());
    }

    // Calls the deleting function directly, past the window's own checks, to show that it looks at
    // the state in the database and not at what a window read earlier.
    void deleteRefusedInsideTheTransaction()
    {
        // Reads on after a refused statement: a database of its own.
        testsupport::ownScratchDbForNextRow();
        TICKET_ENV;
        Rights rights;
        TManu_Printing_DocuFrm w;
        w.show();
        const QString no = savedTicket(w, con, dlg);
        // Finished on another workstation after this window read the ticket.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkBillMaster set fbitIsCheck = 1 where GZD = :g"), {{QStringLiteral("g"), no}});
        const int before = ticketRows(con, no);
        bool refused = false;
        try {
            jobticket::DeleteTicketRows(con, no);
        } catch (const db::DbError &e) {
            // The key is compared because another database error would also land here and must not
            // pass as the expected refusal.
            refused = e.key() == QLatin1String("GZD_AUDITED");
        }
        QVERIFY(refused);
        QCOMPARE(ticketRows(con, no), before);
        QCOMPARE(rows(con, QStringLiteral("select count(*) from UCLog where MSG like '%' || :g || '%'"), no), 0);
    }

    // Output reported on a ticket pays piece wages: the ticket is not deleted under it, neither by
    // its window's delete item nor inside the deleting transaction.
    void deleteRefusedWhileOutputReported()
    {
        // Reads on after a refused statement: a database of its own.
        testsupport::ownScratchDbForNextRow();
        TICKET_ENV;
        Rights rights;
        TManu_Printing_DocuFrm w;
        w.show();
        const QString no = savedTicket(w, con, dlg);
        // In this table FstrTeamID holds the ticket's number, despite its name. This one row of
        // reported output is what blocks the deletion.
        con.execute(QStringLiteral("insert into WorkerQty (wwd, FstrTeamID, fstrWorkerName, Fstrgx, Fstr1, Fdblqty) "
                                   "values ('0000000001', :g, '王师傅', '覆膜', '封面', 300)"),
                    {{QStringLiteral("g"), no}});
        const int before = ticketRows(con, no);
        dlg.answerYesNo(true);
        // The commands' state follows the saved ticket once the window's events ran.
        QCoreApplication::processEvents();
        // The command stays enabled with output reported; the refusal comes as a message when it
        // is triggered.
        QVERIFY(w.DelBillAct->isEnabled());
        w.DelBillAct->trigger();
        const QStringList shown = dlg.texts(Kind::Message);
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.last(), QStringLiteral("已上报产量,不好删除"));
        QCOMPARE(ticketRows(con, no), before);
        QVERIFY(w.isVisible());
        // Stays empty if nothing is thrown, so a deletion that goes through fails the comparison
        // below.
        QString key;
        try {
            jobticket::DeleteTicketRows(con, no);
        } catch (const db::DbError &e) {
            key = e.key();
        }
        QCOMPARE(key, QStringLiteral("GZD_OUTPUT"));
        QCOMPARE(ticketRows(con, no), before);
    }

    // Builds nine kinds of follow-up for two engines, 18 rows. Each follow-up names the ticket G1,
    // which the test creates itself. Statements are separated by a semicolon and a blank, so that
    // sequence must not occur inside one.
    void deleteRefusedUnderFollowUps_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("followUp");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("message"); // empty: the key says it
        const QString output = QStringLiteral("insert into WorkerQty (wwd, FstrTeamID, Fstrgx, Fstr1, Fdblqty) "
                                              "values ('0000000001', 'G1', '覆膜', '封面', 300)");
        // The delivery line names the ticket by number and by source type GZD together.
        const QString delivery = QStringLiteral("insert into OWarehouseMaster (CKD, fbitIsCheck) values ('CKD1', 0); "
                                                "insert into OWarehouseDetail (CKD, fintOrder, FstrSrcId, fstrSrcType, "
                                                "fdblProductQuantity) values ('CKD1', 1, 'G1', 'GZD', 50)");
        const QString receipt = QStringLiteral("insert into ProductIWMaster (PKD, fbitIsCheck) values ('PKD1', 0); "
                                               "insert into ProductIWDetail (PKD, fintOrder, fstr1, fstrProductID) "
                                               "values ('PKD1', 1, 'G1', 'CP1')");
        // The simple edition names a requisition line's ticket in fdstr1, the full edition in fstr1.
        const QString requisition = QStringLiteral("insert into DrawMatMaster (LLD, fbitRedOrBlue, fbitIsCheck) values "
                                                   "('LLD1', 0, 0); insert into DrawMatDetail (LLD, fintOrder, fstrProductID, "
                                                   "%1) values ('LLD1', 1, 'ZZ1', 'G1')");
        const QString outsourced = QStringLiteral("insert into Scgl_WaixieMaster (WXD, fbitIsCheck) values ('WXD1', 0); "
                                                  "insert into Scgl_WaixieDetail (WXD, fintOrder, fstrSrcId, fstr2) "
                                                  "values ('WXD1', 1, 'G1', '覆膜')");
        const QString dispatched = QStringLiteral("insert into Scgl_SendWorkerMaster (SWK, fbitIsCheck) values ('SWK1', 0); "
                                                  "insert into Scgl_SendWorkerDetail (SWK, fintOrder, fstrBianHao, fstr4) "
                                                  "values ('SWK1', 1, 'G1', '覆膜')");
        const QString accident = QStringLiteral("insert into Scgl_FaultReport (FRN, fstrTechnicBillNo) values ('000001', 'G1')");
        const QString payment = QStringLiteral("insert into StockSettleMaster (FKD, fstrFKD) values ('FKD1', 'G1')");
        const QString cooperation = QStringLiteral("insert into Scgl_XzDMaster (XZD, fstr2) values ('XZD1', 'G1')");
        // Seven kinds share this key, so the message with the follow-up's own number tells them
        // apart. Output and delivery have keys of their own and leave the message empty.
        const QString followUp = QStringLiteral("GZD_FOLLOW_UP");
        for (const auto &[name, d] : {std::pair{"sqlite", db::Dialect::SQLite}, std::pair{"postgres", db::Dialect::PostgreSQL}}) {
            QTest::addRow("%s, output reported", name) << int(d) << output << QStringLiteral("GZD_OUTPUT") << QString();
            QTest::addRow("%s, delivered", name) << int(d) << delivery << QStringLiteral("GZD_DELIVERED") << QString();
            QTest::addRow("%s, received", name)
                << int(d) << receipt << followUp << QStringLiteral("单据已被成品入库单调用,不好删除,成品入库单号：PKD1");
            QTest::addRow("%s, requisitioned", name)
                << int(d) << requisition.arg(d == db::Dialect::SQLite ? QStringLiteral("fdstr1") : QStringLiteral("fstr1"))
                << followUp << QStringLiteral("单据已被领料单调用,不好删除,领料单号：LLD1");
            QTest::addRow("%s, outsourced", name)
                << int(d) << outsourced << followUp << QStringLiteral("单据已被发外加工单调用,不好删除,发外加工单号：WXD1");
            QTest::addRow("%s, dispatched", name)
                << int(d) << dispatched << followUp << QStringLiteral("单据已被派工单调用,不好删除,派工单号：SWK1");
            QTest::addRow("%s, accident reported", name)
                << int(d) << accident << followUp << QStringLiteral("单据已被质量事故报告调用,不好删除,质量事故报告号：000001");
            QTest::addRow("%s, staff paid", name)
                << int(d) << payment << followUp << QStringLiteral("单据已被付款单调用,不好删除,付款单号：FKD1");
            QTest::addRow("%s, cooperation bill", name)
                << int(d) << cooperation << followUp << QStringLiteral("单据已被内部协作单调用,不好删除,内部协作单号：XZD1");
        }
    }
    // Both engines keep a ticket whose output is reported or which a delivery line or another
    // follow-up bill names, with every row of it, and name the follow-up.
    void deleteRefusedUnderFollowUps()
    {
        testsupport::ownScratchDbForNextRow();
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        QFETCH(QString, followUp);
        QFETCH(QString, key);
        QFETCH(QString, message);
        for (const QString &st : followUp.split(QStringLiteral("; ")))
            con.execute(st);
        // Rows an abandoned ticket left under the number go although output names it: the new
        // ticket's clean-up runs on a number without a header.
        if (key == QLatin1String("GZD_OUTPUT")) {
            addPart(con, QStringLiteral("G1"), QStringLiteral("封面"));
            jobticket::DeleteTicketRows(con, QStringLiteral("G1"));
            QCOMPARE(ticketRows(con, QStringLiteral("G1")), 0);
        }
        // From here on G1 is a real, open ticket with header, line and part, so the follow-up
        // inserted above is the one reason left to refuse.
        con.execute(QStringLiteral("insert into WorkBillMaster (GZD, fbitIsCheck) values ('G1', 0)"));
        con.execute(QStringLiteral("insert into WorkbillProduct (GZD, fintOrder, fstrProductID) values ('G1', 1, 'CP1')"));
        addPart(con, QStringLiteral("G1"), QStringLiteral("封面"));
        const int before = ticketRows(con, QStringLiteral("G1"));
        // The ticket window says it before its question.
        if (!message.isEmpty())
            QCOMPARE(jobticket::TicketDeleteRefusal(con, QStringLiteral("G1"), QString()), message);
        QString got, said;
        try {
            jobticket::DeleteTicketRows(con, QStringLiteral("G1"));
        } catch (const db::DbError &e) {
            got = e.key();
            said = e.message();
        }
        QCOMPARE(got, key);
        // An empty expected message is contained in any text, so for output and delivery the key
        // alone decides.
        QVERIFY2(said.contains(message), qPrintable(said));
        QCOMPARE(ticketRows(con, QStringLiteral("G1")), before);
    }

    void newTicketCleansItsNumber()
    {
        TICKET_ENV;
        Rights rights;
        // Rows an abandoned ticket left under the number the counter gives next.
        auto r = con.exec(QStringLiteral("select fstrPeriod, fintSerial from Base_BillCounter where fstrBillType = 'GZD'"));
        TManu_Printing_DocuFrm w;
        w.show();
        QVERIFY(w.master()->append());
        const QString first = w.ticketNo();
        // The cancelled number is not given out again: the next append is expected to draw the one
        // after it.
        w.master()->cancel();
        // The last six characters are the running number and the rest is kept. An ending of 000001
        // becomes 000002; the padding restores the leading zeros lost in the conversion.
        const QString next = first.left(first.size() - 6) + QString::number(first.right(6).toInt() + 1).rightJustified(6, u'0');
        addPart(con, next, QStringLiteral("旧部件"));
        addProcess(con, QStringLiteral("WorkbillGx"), next, QStringLiteral("覆膜"), QStringLiteral("旧部件"));
        QVERIFY(w.master()->append());
        QCOMPARE(w.ticketNo(), next);
        // The append itself must have removed the leftovers, since nothing has been saved in
        // between.
        QCOMPARE(ticketRows(con, next), 0);
        QCOMPARE(w.PartChk->count(), 0);
        w.master()->cancel();
        Q_UNUSED(r)
    }

    void openedByTheAddAction()
    {
        TICKET_ENV;
        Rights rights;
        TManu_Printing_DocuFrm w;
        // The property has to be set before show, because showing the window is what reads it.
        w.setProperty("openInInsertState", true);
        w.show();
        QCOMPARE(w.master()->state(), State::Insert);
        QVERIFY(w.UnsavedMark);
        QVERIFY(!w.DBGridEh1->isReadOnly());
        dlg.answerYesNoCancel(AnswerNo);
        w.close();
        // Shown again without the mark: the last bill, not a new one.
        w.show();
        // The test does not take the property back, so the window must have used it up on the
        // first show.
        QCOMPARE(w.master()->state(), State::Browse);
    }

    // Uses its own database with the demo data, and therefore not TICKET_ENV. The route worked out
    // from the process rows must equal the text and count stored in the header of each demo
    // ticket.
    void demoTickets()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Demo);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        auto r = con.exec(QStringLiteral("select GZD, fstrFlow, fdbl2 from WorkBillMaster order by GZD"));
        int n = 0;
        while (r.next()) {
            ++n;
            // The demo rows read as a save leaves them.
            const jobticket::RouteText route = jobticket::StoredRouteText(con, r.value(0).toString());
            QCOMPARE(route.flow, r.value(1).toString());
            QCOMPARE(route.namedRows, r.value(2).toInt());
            QVERIFY(!jobticket::TicketPartNames(con, r.value(0).toString()).isEmpty());
        }
        // Without this, an empty table would skip the loop and the test would pass with nothing
        // compared.
        QVERIFY(n >= 2);
        // A new ticket numbers after the demo ones.
        QVERIFY(!jobticket::TicketExists(con, DrawBillNumber(con, QStringLiteral("GZD"), testsupport::demoDay(-23, 31).date())));
    }

    void samplePicture()
    {
        TICKET_ENV;
        Rights rights;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("sample.jpg"));
        {
            // A real JPEG is written, since the upload looks at the content, as the last part of
            // this test shows.
            QImage img(40, 30, QImage::Format_RGB32);
            img.fill(Qt::blue);
            QVERIFY(img.save(file, "JPG"));
        }
        // Replaces the file dialog for the whole program. The function refers to the local file
        // name, so it must not stay in use after this test.
        TManu_Printing_DocuFrm::SetPictureFileChooser([&] { return file; });
        TManu_Printing_DocuFrm w;
        w.show();
        w.master()->append();
        fillLines(w, {{"C01", "华彩包装", "彩盒", 10, 1}});
        w.detail()->edit();
        // The picture is stored per product number, which fillLines does not set, so it is added
        // to the line here.
        w.detail()->setValue(QStringLiteral("fstrProductID"), QStringLiteral("CP001"));
        w.detail()->post();
        // No picture: asked, declined, nothing shown.
        dlg.answerYesNo(false);
        w.ShowSamplePicture();
        QCOMPARE(dlg.texts(Kind::YesNo).last(), QStringLiteral("没有样图,是否上传新图片？"));
        QCOMPARE(rows(con, QStringLiteral("select count(*) from Base_CpNameDetail1 where fstrcpid = :g"), QStringLiteral("CP001")), 0);
        // Uploaded, stored and shown.
        bool shown = false;
        dlg.answerYesNo(true);
        dlg.onModal([&](QWidget *win) {
            auto *viewer = qobject_cast<TManu_SamplePicture2Frm *>(win);
            // Stays false when another window or no window opens, so the check below covers both
            // the viewer and its content.
            shown = viewer && viewer->hasPicture();
            return 0;
        });
        w.ShowSamplePicture();
        QVERIFY(shown);
        QCOMPARE(rows(con, QStringLiteral("select count(*) from Base_CpNameDetail1 where fstrcpid = :g"), QStringLiteral("CP001")), 1);
        // A file that is not a JPEG is refused.
        const QString png = dir.filePath(QStringLiteral("sample2.jpg"));
        {
            QImage img(10, 10, QImage::Format_RGB32);
            img.fill(Qt::red);
            // The name ends in .jpg while the content is PNG, so a check of the file name alone
            // would let it through.
            QVERIFY(img.save(png, "PNG"));
        }
        TManu_Printing_DocuFrm::SetPictureFileChooser([&] { return png; });
        w.detail()->edit();
        // A second product number is needed, because CP001 has a picture by now and would be shown
        // without asking for an upload.
        w.detail()->setValue(QStringLiteral("fstrProductID"), QStringLiteral("CP002"));
        w.detail()->post();
        dlg.answerYesNo(true);
        w.ShowSamplePicture();
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("样图只能是不超过1MB的JPG图片"));
        QCOMPARE(rows(con, QStringLiteral("select count(*) from Base_CpNameDetail1 where fstrcpid = :g"), QStringLiteral("CP002")), 0);
        TManu_Printing_DocuFrm::SetPictureFileChooser({});
        w.master()->cancel();
    }
};

// Registers the class with the test runner. The moc include after it is needed because a class
// with Q_OBJECT is defined in a source file and not in a header.
TAVREL_TEST(JobTicketDocTest);
#include "JobTicketDocTest.moc"
