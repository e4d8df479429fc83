/*
 * Drives the output report window as a user would, from choosing a ticket to confirming and
 * deleting outputs, and compares both the fields shown and the rows stored. A test sets up a
 * PostgreSQL database, a login session and scripted answers for dialogs before it creates the
 * window. Choosing a ticket fills the process list; part, process and detail then come from the
 * drop-downs, and the operator lines follow. Confirm and delete write to the database and reread
 * the window's lists. Messages are collected by the scripted dialogs, so refusals can be compared
 * by text and order.
 */
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "jobticket/Choice_WorkingBillsFrm.h"
#include "jobticket/JobTicketWindows.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "production/Manu_QualityReport2_DocuUnt.h"
#include "sales/Market_Order_Rules.h"
#include "tests/core/DocFixture.h"
#include "tests/production/OutputFixture.h"
#include "tests/support/DemoDays.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QDateEdit>
#include <QDialog>
#include <QFontMetrics>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;
using outputfixture::count;
using outputfixture::reported;

namespace {
QString u8(const char *s) { return QString::fromUtf8(s); }

// Moves a drop-down grid to the row whose first field is text and clicks it.
void clickGridRow(TManu_QualityReport2_DocuFrm &w, const QString &text)
{
    db::DataSet *rows = w.sListGrd->dataSet();
    QVERIFY(rows && rows->isActive());
    // The loop does its work in its header and stops at the first match or at the end of the rows.
    // The comparison after it tells the two apart, so a missing text fails here and no wrong row
    // is clicked.
    for (bool more = rows->first(); more && rows->field(0)->value().toString() != text; more = rows->next()) {
    }
    QCOMPARE(rows->field(0)->value().toString(), text);
    w.dropDownGridClicked();
}

void clickListItem(TManu_QualityReport2_DocuFrm &w, const QString &text)
{
    const auto items = w.sListBox->findItems(text, Qt::MatchExactly);
    // Exactly one match is required, so an entry listed twice fails as well as one that is
    // missing.
    QCOMPARE(items.size(), 1);
    w.sListBox->setCurrentItem(items.first());
    w.dropDownListClicked();
}

// Has to stand in the test function itself, because QSKIP and QVERIFY2 return from the function
// they are expanded in, and because the tests use its locals db, con, dialogs and w. The window is
// declared last and so destroyed first, while the session, the dialogs and the connection still
// exist.
#define WINDOW_ON_PG()                                                                             \
    if (!testsupport::postgresAvailable())                                                         \
        QSKIP("no PostgreSQL server in this run");                                                 \
    ScratchDb db(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                            \
    QVERIFY2(db.ok(), qPrintable(db.error()));                                                     \
    db::Connection &con = db.con();                                                                \
    outputfixture::createTicket(con);                                                              \
    docfixture::Session session(con);                                                              \
    ScriptedDialogService dialogs;                                                                 \
    TManu_QualityReport2_DocuFrm w;                                                                \
    w.FormShow()
} // namespace

// The output report window on a ticket with two parts.
class OutputReportWindowTest : public QObject
{
    Q_OBJECT
private slots:
    // Walks through the pickers in the order they depend on each other: ticket, part, process,
    // detail. Each one asked for too early must answer with a message naming the field it lacks.
    void ticketPartProcessAndDetail()
    {
        WINDOW_ON_PG();
        QCOMPARE(w.DBDateTimeEditEh4->date(), LoginDate);
        // Without a ticket the pickers ask for it.
        w.showPartDropDown();
        w.showProcessDropDown();
        w.showDetailDropDown();
        QCOMPARE(dialogs.texts(Kind::Message), QStringList(3, u8("'工艺单号'不能为空")));

        w.chooseTicket(QStringLiteral("T0001"), QStringLiteral("M-1"), u8("彩盒"));
        QCOMPARE(w.BjEdt->text(), QString()); // two parts: none chosen
        // The five in-house process rows of the ticket; the two outsourced ones are not listed.
        QCOMPARE(w.GxQry->recordCount(), 5);
        w.showPartDropDown();
        QVERIFY(w.sListGrd->isVisibleTo(&w));
        clickGridRow(w, u8("盒身"));
        QCOMPARE(w.BjEdt->text(), u8("盒身"));
        QVERIFY(!w.sListGrd->isVisibleTo(&w));

        // The part is chosen but the process is not, so the detail picker asks for it.
        w.showDetailDropDown();
        QCOMPARE(dialogs.texts(Kind::Message).last(), u8("'工序'不能为空"));
        w.showProcessDropDown();
        // "菲林", "印刷" and "覆膜": the choices for "盒身", with printing in second place.
        QCOMPARE(w.sListBox->count(), 3);
        QCOMPARE(w.sListBox->item(1)->text(), u8("印刷"));
        clickListItem(w, u8("覆膜"));
        QCOMPARE(w.GxEdt->text(), u8("覆膜"));

        // A cost line: detail, total, unit, amount, and its rate on all four lines.
        w.showDetailDropDown();
        // The click takes over the cost line of "覆膜": quantity 1000 and amount 50, shown with four
        // decimals. The unit label stays empty because the fixture stores that row with an empty
        // unit.
        clickGridRow(w, u8("光膜"));
        QCOMPARE(w.GxStyleEdt->text(), u8("光膜"));
        QCOMPARE(w.DBEditEh13->text(), QStringLiteral("1000.0000"));
        QCOMPARE(w.DBNumberEditEh1->text(), QStringLiteral("50.0000"));
        QCOMPARE(w.Label59->text(), QString());
        for (QLineEdit *rate : w.RateEdts)
            QCOMPARE(rate->text(), QStringLiteral("0.0500"));

        // The process list: its rate goes to line 1 only, its unit from the price row when it has none.
        for (QLineEdit *rate : w.RateEdts)
            rate->clear();
        QVERIFY(w.GxQry->first());
        // Steps to the printing row "四色". If it is missing, next() fails at the end of the list
        // and ends the test instead of looping forever.
        while (w.GxQry->value(QStringLiteral("Fstr1")).toString() != u8("四色"))
            QVERIFY(w.GxQry->next());
        w.processListClicked();
        QCOMPARE(w.GxEdt->text(), u8("印刷"));
        QCOMPARE(w.RateEdts[0]->text(), QStringLiteral("0.0200"));
        QCOMPARE(w.RateEdts[1]->text(), QString());
        QCOMPARE(w.Label59->text(), u8("印"));
        // The rate's label carries the unit, so it has to change together with Label59.
        QCOMPARE(w.RateLabels[0]->text(), u8("工价(元/印)"));
    }

    // The button beside "工艺单号" lists the tickets with their number beside the record number,
    // wide enough for the longest number listed; the picked ticket fills the box.
    void ticketPickerShowsTheNumber()
    {
        WINDOW_ON_PG();
        // The picker is opened through the window registry, so the job ticket windows are
        // registered before the click and cleared after it.
        RegisterJobTicketWindows();
        // Longer than "T0001", so a column just wide enough for the fixture's number would fail
        // the width check.
        const QString longNo = QStringLiteral("4202612000901");
        con.execute(QStringLiteral("insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck, fstrManualID) "
                                   "values (:g, '已审核', '工单', 1, 'M-2')"),
                    {{QStringLiteral("g"), longNo}});
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into WorkbillProduct (GZD, fintOrder, fstrProductName, fdblProductQuantity) "
                                   "values (:g, 1, '手提袋', 500)"),
                    {{QStringLiteral("g"), longNo}});
        QStringList numbers;
        bool visible = false;
        int width = 0, needed = 0;
        // Runs while the picker is open and plays the user; the value returned becomes the
        // dialog's result. QVERIFY can't be used in a lambda that returns an int, so the findings
        // go into variables that are checked after the click.
        dialogs.onModal([&](QWidget *p) {
            auto *picker = qobject_cast<TChoice_WorkingBillsFrm *>(p);
            if (!picker)
                return 0;
            picker->FormShow();
            // The column may be missing; then visible stays false and width 0, and the checks
            // below fail without a null pointer being used.
            const widgets::GridColumn *c = picker->SelGrd->columnByField(QStringLiteral("GZD"));
            visible = c && c->isVisible();
            width = c ? c->width() : 0;
            const QFontMetrics fm(picker->SelGrd->font());
            db::DataSet *ds = picker->dataSet();
            // Takes the widest number of all rows listed, measured in the grid's own font, plus 6
            // pixels, so the limit follows the font of the machine the test runs on.
            for (int r = 0; r < ds->recordCount(); ++r) {
                const QString n = ds->valueAt(r, ds->fieldIndex(QStringLiteral("GZD"))).toString().trimmed();
                numbers << n;
                needed = std::max(needed, fm.horizontalAdvance(n) + 6);
            }
            // Accepts only when the long number was found and made the current row, since that is
            // the row the window takes over.
            return ds->locate(QStringLiteral("GZD"), longNo) ? int(QDialog::Accepted) : 0;
        });
        // The click returns only once the picker has closed, so the variables are filled by the
        // next statement.
        QTest::mouseClick(w.GhBtn, Qt::LeftButton);
        ClearWindowRegistry();
        QVERIFY(visible);
        QVERIFY(numbers.contains(longNo));
        QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
        QCOMPARE(w.GhEdt->text(), longNo);
    }

    void onePartFilledAtOnce()
    {
        WINDOW_ON_PG();
        // Takes away the second part before the ticket is chosen, as choosing is the moment when a
        // single part is filled in.
        testsupport::executeOnAuditRoad(con, QStringLiteral("delete from WorkBillControlGx where fstrBj = :b"), {{QStringLiteral("b"), u8("内托")}});
        w.chooseTicket(QStringLiteral("T0001"), QStringLiteral("M-1"), u8("彩盒"));
        QCOMPARE(w.BjEdt->text(), u8("盒身"));
        // With the part known, the list of outputs is opened too, without a further click.
        QVERIFY(w.WorkerQtyQry->isActive());
    }

    // Each confirm gets one field further than the last: process, total, quantity, rate. The part
    // stays empty throughout, as the ticket has two, and the last confirm still succeeds, so a
    // part is not required.
    void refusals()
    {
        WINDOW_ON_PG();
        w.chooseTicket(QStringLiteral("T0001"), QStringLiteral("M-1"), u8("彩盒"));
        QVERIFY(!w.confirm());
        w.GxEdt->setText(u8("覆膜"));
        QVERIFY(!w.confirm());
        w.DBEditEh13->setText(QStringLiteral("1000"));
        w.setWorker(1, QStringLiteral("002"), u8("李二"));
        QVERIFY(!w.QtyEdts[0]->isEnabled());
        QVERIFY(w.QtyEdts[1]->isEnabled() && w.RateEdts[1]->isEnabled());
        QVERIFY(!w.confirm());
        // The Chinese full stop is read as a decimal point. The quantity therefore passes, the
        // refusal that follows is about the rate, and 12.5 is what gets stored.
        w.QtyEdts[1]->setText(u8("12。5"));
        QVERIFY(!w.confirm());
        QCOMPARE(dialogs.texts(Kind::Message),
                 (QStringList{u8("'工序'不能为空"), u8("'总量'不能为空"), u8("'数量'不能为空"), u8("'工价'不能为空")}));
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkerQty")), 0);
        // A rate of 0 is a valid entry, unlike an empty one, and gives a wage of 0.
        w.RateEdts[1]->setText(QStringLiteral("0"));
        QVERIFY(w.confirm());
        auto r = con.exec(QStringLiteral("select Fdblqty, Fdblwage from WorkerQty"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toDouble(), 12.5);
        QCOMPARE(r.value(1).toDouble(), 0.0);
    }

    // Follows one report through its whole life: two operators with a gap between them, the
    // confirm, the delete with its question, and the window shown a second time.
    void confirmOperatorsOneAndThreeThenDelete()
    {
        WINDOW_ON_PG();
        w.chooseTicket(QStringLiteral("T0001"), QStringLiteral("M-1"), u8("彩盒"));
        w.BjEdt->setText(u8("盒身"));
        w.GxEdt->setText(u8("覆膜"));
        w.showDetailDropDown();
        // Picking the detail also fills the total and the rate of 0.05 on all lines, which the
        // wages below rely on.
        clickGridRow(w, u8("光膜"));
        w.setWorker(0, QStringLiteral("001"), u8("王一"));
        w.setWorker(2, QStringLiteral("003"), u8("赵三"));
        w.MachineEdts[0]->setText(u8("覆膜机"));
        w.QtyEdts[0]->setText(QStringLiteral("500"));
        w.QtyEdts[2]->setText(QStringLiteral("300"));
        // setText doesn't count as typing, so a key press is needed. The 0 goes behind 300 and
        // makes 3000, and 3000 at 0.05 is 150.
        QTest::keyClick(w.QtyEdts[2], Qt::Key_0); // typing updates the wage shown
        QCOMPARE(w.WageEdts[2]->text(), QStringLiteral("150.0000"));
        // Back to 300 for the confirm, where the wage stored must be 15 and not the 150 shown a
        // moment ago.
        w.QtyEdts[2]->setText(QStringLiteral("300"));
        w.RateEdts[2]->setText(QStringLiteral("0.05"));
        QVERIFY(w.confirm());
        auto r = con.exec(QStringLiteral("select wwd, fstrWorkerName, Fdblwage, Fstr4 from WorkerQty order by wwd"));
        QStringList rows;
        while (r.next())
            rows << QStringLiteral("%1 %2 %3 %4").arg(r.value(0).toString(), r.value(1).toString(),
                                                     QString::number(r.value(2).toDouble()), r.value(3).toString());
        r.finish();
        // 500 and 300 at 0.05 give 25 and 15. The second text ends in a blank because operator 3
        // has no machine.
        QCOMPARE(rows, (QStringList{u8("0000000001 王一 25 覆膜机"), u8("0000000002 赵三 15 ")}));
        QCOMPARE(reported(con, QStringLiteral("WorkbillGx"), 1), 800.0);
        // Operator lines cleared, machines too; ticket, part and process kept; lists reread.
        QCOMPARE(w.WorkerIdEdts[0]->text(), QString());
        QCOMPARE(w.MachineEdts[0]->text(), QString());
        QCOMPARE(w.GxEdt->text(), u8("覆膜"));
        QCOMPARE(w.WorkerQtyQry->recordCount(), 2);
        QVERIFY(w.GxQry->first());
        while (w.GxQry->value(QStringLiteral("fstrGxName")).toString() != u8("覆膜"))
            QVERIFY(w.GxQry->next());
        // The column fdbl1 of the process list shows the reported quantity, so 800 proves that the
        // list was read again after the confirm.
        QCOMPARE(w.GxQry->value(QStringLiteral("fdbl1")).toDouble(), 800.0);

        // The pop-up delete asks first and recomputes the ticket.
        QVERIFY(w.WorkerQtyQry->first());
        // Answering no must leave both rows; the answer has to be set before the delete asks.
        dialogs.answerYesNo(false);
        QVERIFY(!w.deleteCurrentOutput());
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkerQty")), 2);
        dialogs.answerYesNo(true);
        QVERIFY(w.deleteCurrentOutput());
        QCOMPARE(dialogs.texts(Kind::YesNo), (QStringList{u8("确定删除吗"), u8("确定删除吗")}));
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkerQty")), 1);
        QCOMPARE(reported(con, QStringLiteral("WorkbillGx"), 1), 300.0);
        QCOMPARE(w.WorkerQtyQry->recordCount(), 1);

        // Shown again: operator lines empty, ticket and process as left, output list closed.
        w.setWorker(3, QStringLiteral("002"), u8("李二"));
        w.FormShow();
        QCOMPARE(w.WorkerIdEdts[3]->text(), QString());
        QCOMPARE(w.GhEdt->text(), QStringLiteral("T0001"));
        QVERIFY(!w.WorkerQtyQry->isActive());
        QVERIFY(w.GxQry->isActive());
    }

    // When the database refuses a line, the user must be able to correct it and try again: nothing
    // is stored, one message appears and the typed lines stay.
    void failedConfirmKeepsTheLines()
    {
        WINDOW_ON_PG();
        // Fails on operator 003 only, after the lines of 001 and 002 have gone in, so a confirm
        // that stored line by line would leave two rows.
        con.executeScript(QStringLiteral(
            "create function fail_third() returns trigger as $$ begin "
            "if new.fstrWorkerID = '003' then raise exception 'injected'; end if; return new; end $$ language plpgsql;\n"
            "create trigger fail_third before insert on WorkerQty for each row execute function fail_third();\n"));
        w.chooseTicket(QStringLiteral("T0001"), QStringLiteral("M-1"), u8("彩盒"));
        w.BjEdt->setText(u8("盒身"));
        w.GxEdt->setText(u8("覆膜"));
        w.DBEditEh13->setText(QStringLiteral("1000"));
        // Fills the quantity and the rate on all three lines, so the window's own checks pass and
        // the failure comes from the database.
        for (int i = 0; i < 3; ++i) {
            w.setWorker(i, QStringLiteral("00%1").arg(i + 1), QStringLiteral("W"));
            w.QtyEdts[size_t(i)]->setText(QStringLiteral("10"));
            w.RateEdts[size_t(i)]->setText(QStringLiteral("1"));
        }
        QVERIFY(!w.confirm());
        QCOMPARE(dialogs.texts(Kind::Message).size(), 1);
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkerQty")), 0);
        QCOMPARE(reported(con, QStringLiteral("WorkbillGx"), 1), 0.0);
        QCOMPARE(w.WorkerIdEdts[2]->text(), QStringLiteral("003"));
        QCOMPARE(w.QtyEdts[0]->text(), QStringLiteral("10"));
    }
    // A ticket made from an order (not finished yet, its content copied by the order's push) is
    // picked with F2 and reports output like a ticket typed by hand: its process rows carry a
    // cost quantity, the order line's quantity.
    void ticketMadeFromAnOrder()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        // The demo data holds the order this ticket is made from; the fixture's ticket "T0001" is
        // not used here, so WINDOW_ON_PG doesn't fit.
        ScratchDb db(db::Dialect::PostgreSQL, ScratchDb::Schema::Demo);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        db::Connection &con = db.con();
        docfixture::Session session(con);
        ScriptedDialogService dialogs;
        RegisterJobTicketWindows();
        const QString ticket = QStringLiteral("4202612009901");
        const QString order = testsupport::demoNo(QStringLiteral("3"), -13, QStringLiteral("000001"));
        // The ticket is open and unaudited, unlike the fixture's, and must still be offered by the
        // picker.
        con.execute(QStringLiteral("insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck, fstrCustomerid, "
                                   "fstrCustomerName) values (:g, '未定', '工单', 0, 'KH0001', '深圳市美味食品有限公司')"),
                    {{QStringLiteral("g"), ticket}});
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into WorkbillProduct (GZD, fintOrder, fstrProductID, fstrProductName, "
                                   "fdblProductQuantity, fstrYWD, fstrYwdXh) values (:g, 1, :item, '月饼礼盒', "
                                   "5000, :o, '1')"),
                    {{QStringLiteral("g"), ticket}, {QStringLiteral("o"), order},
                     {QStringLiteral("item"), testsupport::demoItem(QStringLiteral("KH0001"), -23, 5, QStringLiteral("00001"))}});
        // Copies the content of the order line onto the ticket. The ticket and its product line
        // have to exist by then, and the copy has to be done before the window reads the process
        // rows.
        sales::CopyLineContentToTicket(con, order, QStringLiteral("1"), ticket);

        TManu_QualityReport2_DocuFrm w;
        w.FormShow();
        // Stands in for the user in the picker: it selects the new ticket and accepts, or returns
        // 0 when the ticket isn't listed.
        dialogs.onModal([&](QWidget *p) {
            auto *picker = qobject_cast<TChoice_WorkingBillsFrm *>(p);
            if (!picker)
                return 0;
            picker->FormShow();
            return picker->dataSet()->locate(QStringLiteral("GZD"), ticket) ? int(QDialog::Accepted) : 0;
        });
        // The key goes to the ticket box, so the box gets the focus first.
        w.GhEdt->setFocus();
        QTest::keyClick(w.GhEdt, Qt::Key_F2);
        ClearWindowRegistry();
        QCOMPARE(w.GhEdt->text(), ticket);
        QVERIFY(w.GxQry->isActive());
        QVERIFY(w.GxQry->first());
        while (w.GxQry->value(QStringLiteral("fstrGxName")).toString() != u8("覆膜"))
            QVERIFY(w.GxQry->next());
        w.processListClicked();
        // The total comes from the cost quantity of the copied process row, which is the 5000
        // ordered.
        QCOMPARE(w.DBEditEh13->text(), QStringLiteral("5000.0000"));
        // The operator comes first, because a line's quantity and rate can be typed only once it
        // has one.
        w.setWorker(0, QStringLiteral("001"), u8("王一"));
        w.QtyEdts[0]->setFocus();
        QTest::keyClicks(w.QtyEdts[0], QStringLiteral("1200"));
        w.RateEdts[0]->setFocus();
        w.RateEdts[0]->selectAll();
        QTest::keyClicks(w.RateEdts[0], QStringLiteral("0.05"));
        QVERIFY2(w.confirm(), qPrintable(dialogs.texts(Kind::Message).join(u'|')));
        QCOMPARE(count(con, QStringLiteral("select count(*) from WorkerQty where FstrTeamID = '4202612009901'")), 1);
        // Sums over all post-press rows of the ticket, so the result doesn't depend on which row
        // was credited, while a quantity counted on two rows would give 2400. The cast is there
        // because count reads an int.
        QCOMPARE(count(con, QStringLiteral("select cast(sum(fdblSbQty) as integer) from WorkbillGx where GZD = '4202612009901'")),
                 1200);
    }
};

TAVREL_TEST(OutputReportWindowTest);
#include "OutputReportWindowTest.moc"
