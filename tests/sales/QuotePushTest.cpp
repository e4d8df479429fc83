// The quotation's copy-to "销售订单" on PostgreSQL with the demo company: the order window opened
// with the quotation's header and lines, each line's parts and process rows staged and bound by
// the order's save, the follow-up question, the credit check and a quotation without a rate.
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "jobticket/JobTicketWindows.h"
#include "jobticket/Manu_Printing_DocuUnt.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "sales/Market_Order_DocuUnt.h"
#include "sales/Market_Order_Rules.h"
#include "sales/Market_Quotation_DocuUnt.h"
#include "sales/SalesWindows.h"
#include "tests/core/DocFixture.h"
#include "tests/sales/OrderFixture.h"
#include "tests/sales/LineTyping.h"
#include "tests/sales/QuoteOrderFixture.h"
#include "tests/support/DemoDays.h"
#include "tests/support/GridTyping.h"
#include "sales/Market_DeliverGoods_DocuUnt.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;
using State = db::DataSet::State;
using orderfixture::count;
using orderfixture::scalar;

// A macro for the same reason as in the pull test: the skip and the check must leave the test
// function, and its locals are used in the body. Real modal shows are not allowed here, so a
// window shown modally goes to the handler set with dlg.onModal.
#define QPUSH_ENV                                                                                                      \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Demo);                                               \
    QVERIFY2(sdb.ok(), qPrintable(sdb.error()));                                                                       \
    db::Connection &con = sdb.con();                                                                                   \
    docfixture::Session session(con);                                                                                  \
    OptionList.clear();                                                                                                \
    ClearWindowRegistry();                                                                                             \
    RegisterSalesWindows();                                                                                            \
    ScriptedDialogService dlg

namespace {
// The order's remark is built from the serial at the end of this number, 000123, which appears
// there as 123.
const QString kQuote = QStringLiteral("BGJ202612000123");

// What the order window held when it was shown.
struct Shown
{
    // Stays null when no order window came up, which is how the refusal tests see that none was
    // made. Other tests go on using the window after the push, so it has to be alive still; this
    // struct does not own it.
    TMarket_Order_DocuFrm *order = nullptr;
    State state = State::Inactive;
    QString memo, phone, fax, salesman, jhStyle;
    QPoint offset;
    QList<QVariantMap> lines;
    // Counted before the save, because the save moves the staged rows to the order's number.
    int staged = 0;
    // Stays empty unless a save was asked for and gave the order a number; the tests check this
    // before they query by it.
    QString saved;
};

// Copies one line's values out, so the test can check them after the save has changed the data
// set. The map's keys are case-sensitive: a test must ask for "FstrproductId" exactly as it is
// spelled here.
QVariantMap lineOf(const db::DataSet &d, int r)
{
    QVariantMap m;
    for (const char *f : {"fintOrder", "FstrproductId", "fstrWorkBillID", "fstrPrintName", "fstrPrintQuantity",
                          "fdblbhsPrice", "fdblPrintPrice", "fdblProductPrice2", "fdblsf", "fdblMoney", "fdblwidth",
                          "fdblsl", "fstrgrrz", "fdblslMoney", "fdblslRMBMoney", "fstr3", "fdbl4", "fstrmlbh", "fstrdz"})
        m.insert(QLatin1String(f), d.valueAt(r, d.fieldIndex(QLatin1String(f))));
    return m;
}

// Scripts the order window's modal show: records what it holds and, when save is set, saves it
// with the save button (the delivery time set as the order's user would type it first).
void onOrderShown(ScriptedDialogService &dlg, db::Connection &con, TMarket_Quotation_DocuFrm &q, Shown &s, bool save)
{
    // The handler runs later, inside push, and holds references: dlg, con, q and s must outlive
    // the push. The save flag is copied.
    dlg.onModal([&dlg, &con, &q, &s, save](QWidget *win) {
        // Another kind of window gives null here and is closed again without anything being
        // recorded.
        s.order = qobject_cast<TMarket_Order_DocuFrm *>(win);
        if (!s.order)
            return 0;
        db::DataSet &m = *s.order->master();
        db::DataSet &d = *s.order->detail();
        s.state = m.state();
        s.memo = m.value(QStringLiteral("fstrMemo")).toString();
        s.phone = m.value(QStringLiteral("fstrOfficePhotoNumber")).toString();
        s.fax = m.value(QStringLiteral("fstr1")).toString();
        s.salesman = m.value(QStringLiteral("fstr3")).toString();
        s.jhStyle = m.value(QStringLiteral("fstrJhstyle")).toString();
        // Taken before the window is shown below, so it is the place the push itself gave it.
        s.offset = s.order->pos() - q.pos();
        for (int r = 0; r < d.recordCount(); ++r)
            s.lines << lineOf(d, r);
        s.staged = count(con, QStringLiteral("select count(*) from Sale_YWDControlGx where YWD = ''"));
        if (save) {
            m.setValue(QStringLiteral("fdatJhDate"), QDateTime(QDate(2030, 1, 15), QTime(10, 0)));
            // The window has to be visible for the save button to take a real click.
            s.order->show();
            dlg.answerYesNo(true);
            QTest::mouseClick(s.order->SpeedButton3, Qt::LeftButton);
            // If the save was refused no order was stored, so callers check this text and print
            // the messages with it.
            s.saved = m.value(QStringLiteral("YWD")).toString().trimmed();
            // Hidden but not destroyed: several tests open the saved order again in this same
            // window.
            s.order->hide();
        }
        return 0;
    });
}

// Runs what happens when the copy-to menu opens, then requires the item to be both visible and
// enabled, since trigger() does nothing on a disabled action. When it returns, the order window
// has been shown and dealt with, or the push was refused.
void push(TMarket_Quotation_DocuFrm &q)
{
    emit q.CopyToPop->aboutToShow();
    QVERIFY(q.N_Market_Order_DocuFrm->isVisible());
    QVERIFY(q.N_Market_Order_DocuFrm->isEnabled());
    q.N_Market_Order_DocuFrm->trigger();
}
} // namespace

class QuotePushTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        OptionList.clear();
        ClearWindowRegistry();
    }

    void pushedOrderAndItsContent()
    {
        QPUSH_ENV;
        quotefixture::insertQuotation(con, kQuote, QStringLiteral("KH0001"), {{1000, 0.5, 500}, {500, 1.2, 600}});
        quotefixture::insertContent(con, kQuote, 1);
        // Needed for the last part of the test, where the saved order is copied on to a job
        // ticket.
        RegisterJobTicketWindows();
        TMarket_Quotation_DocuFrm q;
        // A known place for the quotation's window, from which the order window's offset of 20 by
        // 20 is measured.
        q.move(120, 90);
        q.show();
        q.OpenBill(kQuote);
        Shown s;
        onOrderShown(dlg, con, q, s, true);
        push(q);
        QVERIFY(s.order);
        // The window is shown with a new, still unsaved order.
        QCOMPARE(int(s.state), int(State::Insert));
        QCOMPARE(s.memo, QStringLiteral("基于报价单123"));
        // The two numbers change columns. The fixture puts 0755-1111 into the quotation's fstr5
        // and it arrives in the order's fstrOfficePhotoNumber; 0755-2222 comes from the
        // quotation's fstrOfficePhotoNumber and arrives in the order's fstr1.
        QCOMPARE(s.phone, QStringLiteral("0755-1111"));
        QCOMPARE(s.fax, QStringLiteral("0755-2222"));
        QCOMPARE(s.salesman, QStringLiteral("李明"));
        QCOMPARE(s.jhStyle, QStringLiteral("送货上门"));
        QCOMPARE(s.offset, QPoint(20, 20));
        // Exactly the two lines, without the six empty ones of a new order.
        QCOMPARE(s.lines.size(), 2);
        // The amounts include 17 % tax: 500 - 500 / 1.17 = 72.65 and 600 - 600 / 1.17 = 87.18.
        const double money[] = {500, 600}, tax[] = {72.65, 87.18}, price[] = {0.5, 1.2}, qty[] = {1000, 500};
        // The price without tax is worked out from the customer's rate (17%), not the price with tax.
        for (int i = 0; i < 2; ++i) {
            const QVariantMap &l = s.lines.at(i);
            QCOMPARE(l.value("fintOrder").toInt(), i + 1);
            QCOMPARE(l.value("FstrproductId").toString(), QStringLiteral("Q%1").arg(i + 1));
            QCOMPARE(l.value("fstrWorkBillID").toString(), QStringLiteral("Q%1").arg(i + 1));
            QCOMPARE(l.value("fstrPrintQuantity").toDouble(), qty[i]);
            QCOMPARE(l.value("fdblwidth").toDouble(), qty[i]);
            // Not rounded to the price format: 0.5 / 1.17 is kept as 0.42735 and further decimals.
            QCOMPARE(l.value("fdblbhsPrice").toDouble(), price[i] / 1.17);
            QCOMPARE(l.value("fdblPrintPrice").toDouble(), price[i]);
            QCOMPARE(l.value("fdblProductPrice2").toDouble(), price[i]);
            QCOMPARE(l.value("fdblsf").toDouble(), money[i]);
            QCOMPARE(l.value("fdblMoney").toDouble(), money[i]);
            QCOMPARE(l.value("fdblsl").toDouble(), 17.0);
            QCOMPARE(l.value("fstrgrrz").toString(), QStringLiteral("X1"));
            QCOMPARE(l.value("fdblslMoney").toDouble(), tax[i]);
            QCOMPARE(l.value("fdblslRMBMoney").toDouble(), tax[i]);
            // These two fields lead back to the quotation line the order line came from. The
            // quantities taken, checked further down, are booked on those lines.
            QCOMPARE(l.value("fstr3").toString(), kQuote);
            QCOMPARE(l.value("fdbl4").toInt(), i + 1);
            QCOMPARE(l.value("fstrmlbh").toString(), QStringLiteral("模板%1").arg(i + 1));
            QCOMPARE(l.value("fstrdz").toString(), QStringLiteral("备注%1").arg(i + 1));
        }
        // Line 1's two parts were staged while the window was open.
        QCOMPARE(s.staged, 2);

        // The save bound them under the order's number and line; the staging is empty.
        const QString no = s.saved;
        // On a refused save the messages are printed, which tell more than an empty number.
        QVERIFY2(!no.isEmpty(), qPrintable(dlg.texts(Kind::Message).join(u'|')));
        const QVariantMap key{{"n", no}};
        QCOMPARE(scalar(con, QStringLiteral("select fstrMemo from OperationMaster where YWD = :n"), key).toString(),
                 QStringLiteral("基于报价单123"));
        QCOMPARE(count(con, QStringLiteral("select count(*) from OperationDetail where YWD = :n"), key), 2);
        // Cast to two decimals, so the text does not depend on how many decimals the column
        // returns.
        QCOMPARE(scalar(con, QStringLiteral("select string_agg(fstrBj || ':' || fdbl5::numeric(10,2), ',' order by fstrBj) "
                                            "from Sale_YWDControlGx where YWD = :n and fstrYWDXh = '1'"), key).toString(),
                 QStringLiteral("内页:80.25,封面:120.50"));
        // The quotation's fstr2 is expected in fstr4 and its fstrbz in FstrMemo. coalesce is
        // needed because || with a null gives null, and string_agg would then leave the whole row
        // out.
        QCOMPARE(scalar(con, QStringLiteral("select string_agg(fintOrder || fstrBj || fstrGx || fstrStyle || fstr4 || "
                                            "coalesce(FstrMemo, ''), ',' order by fintOrder) from Sale_YWDGx "
                                            "where YWD = :n and fstrYWDXh = '1'"), key).toString(),
                 QStringLiteral("1封面-正面印刷四色印刷印刷先打样,2封面覆膜光膜印后,3内页装订骑马钉印后"));
        QCOMPARE(count(con, QStringLiteral("select count(*) from Sale_YWDControlGx where YWD = :n and fstrYWDXh = '2'"), key), 0);
        // Both staging tables must be empty, or the rows left under the empty number could be
        // taken for the next order's.
        QCOMPARE(count(con, QStringLiteral("select count(*) from Sale_YWDControlGx where YWD = ''")), 0);
        QCOMPARE(count(con, QStringLiteral("select count(*) from Sale_YWDGx where YWD = ''")), 0);
        // The quotation itself is unchanged; the save's audit took both lines' quantities.
        QCOMPARE(scalar(con, QStringLiteral("select fstr4 from BGJMaster where BGJ = :q"), {{"q", kQuote}}).toString(),
                 QStringLiteral("已审核"));
        // Fdbl1 of a quotation line is what audited orders have taken from it. It is read again
        // after each step: 1000 and 500 after the save, 0 and 0 after the un-audit, and the full
        // figures once more after the re-save.
        auto taken = [&] {
            return scalar(con, QStringLiteral("select string_agg(coalesce(Fdbl1, 0)::numeric(10,0)::text, ',' order by fintOrder) "
                                              "from BGJDetail where BGJ = :q"), {{"q", kQuote}}).toString();
        };
        QCOMPARE(taken(), QStringLiteral("1000,500"));

        // Un-audit gives the quantities back; a re-save keeps the content and audits again.
        TMarket_Order_DocuFrm &o = *s.order;
        o.show();
        o.OpenBill(no);
        dlg.answerYesNo(true); // the un-audit asks first
        // The order was audited by its save, so the same item now takes the audit back and leaves
        // the order in edit state.
        o.CheckItm->trigger();
        QCOMPARE(taken(), QStringLiteral("0,0"));
        QCOMPARE(int(o.master()->state()), int(State::Edit));
        dlg.answerYesNo(true);
        QTest::mouseClick(o.SpeedButton3, Qt::LeftButton);
        QCOMPARE(int(o.master()->state()), int(State::Browse));
        // Still two parts and below three processes: the second save has neither dropped nor
        // doubled them.
        QCOMPARE(count(con, QStringLiteral("select count(*) from Sale_YWDControlGx where YWD = :n and fstrYWDXh = '1'"), key), 2);
        QCOMPARE(count(con, QStringLiteral("select count(*) from Sale_YWDGx where YWD = :n and fstrYWDXh = '1'"), key), 3);
        QCOMPARE(taken(), QStringLiteral("1000,500"));

        // The ticket pushed from the order carries the parts with their material cost.
        dlg.onModal([](QWidget *) { return 0; });
        // The handler set just before replaces the one that recorded the order window; it lets the
        // ticket window close untouched.
        emit o.CopyToPop->aboutToShow();
        o.N_Manu_Printing_DocuFrm->trigger();
        // There is no filter on a ticket, so this holds only if the pushed ticket's two parts are
        // the table's only rows.
        QCOMPARE(scalar(con, QStringLiteral("select string_agg(fstrBj || ':' || fdbl5::numeric(10,2), ',' order by fstrBj) "
                                            "from WorkBillControlGx")).toString(),
                 QStringLiteral("内页:80.25,封面:120.50"));
        // Covers the whole test: push, both saves, un-audit and ticket must have passed without a
        // message.
        QCOMPARE(dlg.texts(Kind::Message), QStringList());
    }

    // Quoted for 5,000 (4 up, 4 cuts: 1,250 press sheets, 100 spoilage, 338 paper sheets); the
    // order is un-audited and typed to 6,000: the ticket pushed from it makes 6,000 and its part
    // and paper row are worked out for them (1,500 press sheets, (1,500 + 100) / 4 = 400 sheets),
    // whether the order's copy-to pushes it or its content is copied to a ticket with no ticket
    // window ever made (as the plant's walk does): the rule comes with the module's registration
    // at the program's start, not with a window.
    void pushedTicketPartsFollowTheOrderedQuantity_data()
    {
        QTest::addColumn<bool>("copyTo");
        QTest::newRow("the order's copy-to") << true;
        QTest::newRow("no ticket window") << false;
    }
    void pushedTicketPartsFollowTheOrderedQuantity()
    {
        QFETCH(bool, copyTo);
        QPUSH_ENV;
        // A program just started: nothing set by an earlier test's windows, then the modules
        // registered as the program registers them.
        sales::SetTicketPartRework({});
        // With no rows here the 100 spoilage sheets must come out unchanged, which keeps the
        // expected figures below simple.
        con.execute(QStringLiteral("delete from Base_FzSet")); // the spoilage stays as quoted
        // The paper costs 0.85 a sheet, which gives the ticket's paper amount at the end: 400 *
        // 0.85 = 340.00.
        con.execute(QStringLiteral("insert into Product (fstrProductID, fstrProductName, fstrProductUnit, fstrProductInPrice, fdblXs) "
                                   "values ('TZ157', '157克双铜纸测试', '张', 0.85, 0)"));
        quotefixture::insertQuotation(con, kQuote, QStringLiteral("KH0001"), {{5000, 0.161, 806}});
        // The audited quotation's part, as its content editor stored it before the audit.
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into BJDControlGx (BGJ, fstrBjdXh, fstrBj, Fbit1, fstrMatId, fstrMatNAME, fdbl3, "
                                   "fdblYsQty3, Fdbl2, fdblMatQty1, fdblMatQty2, fdblMatQty3, fdblMatQty4, fdblMatQty5, "
                                   "fdblMatQty6, fdblMatQty7) values (:no, '1', '盒面', 1, 'TZ157', '157克双铜纸测试', 5000, "
                                   "1250, 100, 520, 740, 740, 1040, 338, 4, 4)"),
                    {{"no", kQuote}});
        // Must come after the rule was emptied above, since registering is what sets it again.
        RegisterJobTicketWindows();
        TMarket_Quotation_DocuFrm q;
        q.show();
        q.OpenBill(kQuote);
        Shown s;
        onOrderShown(dlg, con, q, s, true);
        push(q);
        const QString no = s.saved;
        QVERIFY2(!no.isEmpty(), qPrintable(dlg.texts(Kind::Message).join(u'|')));
        TMarket_Order_DocuFrm &o = *s.order;
        // The quantity is typed with keys further down, and these need an active window.
        QVERIFY(testsupport::activate(&o));
        o.OpenBill(no);
        dlg.answerYesNo(true);
        // Takes the audit back, since an audited order cannot be typed into; the state check below
        // makes sure of it.
        o.CheckItm->trigger();
        QCOMPARE(int(o.master()->state()), int(State::Edit));
        // Typed into the grid's cell and not set in the data set, so the order goes through the
        // same steps as with a user.
        QVERIFY(testsupport::typeIntoCell(o.DBGridEh1, 0, QStringLiteral("fstrPrintQuantity"), QStringLiteral("6000")));
        dlg.answerYesNo(true);
        QTest::mouseClick(o.SpeedButton3, Qt::LeftButton);
        QCOMPARE(int(o.master()->state()), int(State::Browse));
        QCOMPARE(scalar(con, QStringLiteral("select round(fstrPrintQuantity) from OperationDetail where YWD = :n"), {{"n", no}}).toInt(),
                 6000);

        QString ticket;
        if (copyTo) {
            // The ticket window is closed at once. The ticket is stored by then, since its number
            // can be read from WorkbillProduct below.
            dlg.onModal([](QWidget *) { return 0; });
            emit o.CopyToPop->aboutToShow();
            o.N_Manu_Printing_DocuFrm->trigger();
            QCOMPARE(dlg.texts(Kind::Message), QStringList());
            ticket = scalar(con, QStringLiteral("select GZD from WorkbillProduct where fstrYWD = :n"), {{"n", no}}).toString();
        } else {
            ticket = QStringLiteral("4202612009902");
            con.execute(QStringLiteral("insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck, fstrCustomerid) "
                                       "values (:g, '未定', '工单', 0, 'KH0001')"),
                        {{"g", ticket}});
            sales::CopyLineContentToTicket(con, no, QStringLiteral("1"), ticket);
            // allWidgets() lists hidden windows too, so one that was made but not shown would also
            // be found.
            for (QWidget *w : QApplication::allWidgets())
                QVERIFY2(!qobject_cast<TManu_Printing_DocuFrm *>(w), "a ticket window was made");
        }
        // 6000 / 4 up = 1500 press sheets, the spoilage stays at 100, and (1500 + 100) / 4 = 400
        // paper sheets. The quotation had 1250, and (1250 + 100) / 4 = 337.5, stored as 338.
        QCOMPARE(scalar(con, QStringLiteral("select string_agg(fstrBj || ':' || round(fdbl3) || ':' || round(fdblYsQty3) || ':' || "
                                            "round(Fdbl2) || ':' || round(fdblMatQty5), ',') from WorkBillControlGx "
                                            "where GZD = :g"), {{"g", ticket}}).toString(),
                 QStringLiteral("盒面:6000:1500:100:400"));
        // The paper row must agree with the part: 400 sheets, 1500 press sheets and 100 spoilage.
        QCOMPARE(scalar(con, QStringLiteral("select string_agg(fstrProductName || ':' || round(fdblProductQuantity) || ':' || "
                                            "round(fdblActiveQuantity) || ':' || round(fdblSfQuantity) || ':' || "
                                            "round(FdblMoney, 2), ',') from WorkBillDetail where fstrProductID = 'TZ157'")).toString(),
                 QStringLiteral("157克双铜纸测试:400:1500:100:340.00"));
    }

    // 806.00 for 5,000 is stored on the quotation as 0.161 a piece: the order keeps the price the
    // amount gives (0.1612) and works out the price without tax from the rate; a note made from an
    // order saved with the price with tax in its tax-free column still works it out from the rate,
    // and 3,000 typed into the note are valued at 483.60, 413.33 without tax.
    void carriedPriceAndPriceWithoutTax()
    {
        QPUSH_ENV;
        // 5000 * 0.161 is 805, one less than the amount of 806; the difference shows which of the
        // two figures a price was worked out from.
        quotefixture::insertQuotation(con, kQuote, QStringLiteral("KH0001"), {{5000, 0.161, 806}});
        // Opening stock of 5000 for the same product and customer, enough for the 3000 that the
        // note delivers.
        con.execute(QStringLiteral("insert into CpStockInit (fstrProductID, fstrproductname, fstrproductstyle, fstrCustomerid, "
                                   "fstrdefine, Fdblqcsl) values ('Q1', '彩盒1', '200*150', 'KH0001', '', 5000)"));
        RegisterJobTicketWindows();
        TMarket_Quotation_DocuFrm q;
        q.show();
        q.OpenBill(kQuote);
        Shown s;
        onOrderShown(dlg, con, q, s, true);
        push(q);
        const QString no = s.saved;
        QVERIFY2(!no.isEmpty(), qPrintable(dlg.texts(Kind::Message).join(u'|')));
        const QVariantMap key{{"n", no}};
        // A column name cannot be bound as a parameter, so it is put into the text with arg while
        // the order number is bound. Rounding to six decimals gives a value that can be compared:
        // 0.1612 / 1.17 = 0.137778.
        auto orderFigure = [&](const char *f) {
            return scalar(con, QStringLiteral("select round(%1, 6) from OperationDetail where YWD = :n").arg(QLatin1String(f)), key)
                .toDouble();
        };
        QCOMPARE(orderFigure("fdblPrintPrice"), 0.1612);
        QCOMPARE(orderFigure("fdblbhsPrice"), 0.137778);
        QCOMPARE(orderFigure("fdblsf"), 806.0);

        // As an order made by the push before stored it.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update OperationDetail set fdblPrintPrice = 0.161, fdblbhsPrice = 0.161 where YWD = :n"), key);
        TMarket_Order_DocuFrm &o = *s.order;
        o.show();
        o.OpenBill(no);
        QString note;
        // Each early return leaves note empty, so a window of another kind or failed typing shows
        // up in the check after the trigger, together with the messages.
        dlg.onModal([&dlg, &note](QWidget *win) {
            auto *w = qobject_cast<TMarket_DeliverGoods_DocuFrm *>(win);
            if (!w)
                return 0;
            w->show();
            // The quantity is typed into the first line, as a part delivery: 3000 of the 5000
            // ordered.
            if (!testsupport::activate(w) || !linetyping::typeSteps(w->DBGridEh1, 0, {QStringLiteral("fdblProductQuantity"), QStringLiteral("3000")}))
                return 0;
            dlg.answerYesNo(true);
            QTest::mouseClick(w->SpeedButton3, Qt::LeftButton);
            // Read after the save, when the note has its number.
            note = w->master()->value(QStringLiteral("CKD")).toString().trimmed();
            w->hide();
            return 0;
        });
        o.N_Market_DeliverGoods_DocuFrm->trigger();
        QVERIFY2(!note.isEmpty(), qPrintable((dlg.texts(Kind::Message) + dlg.texts(Kind::Error)).join(u'|')));
        // Exactly one line is required, because the figures below are then read by the note's
        // number alone.
        QVERIFY2(count(con, QStringLiteral("select count(*) from OWarehouseDetail where CKD = :c"), {{"c", note}}) == 1,
                 qPrintable((dlg.texts(Kind::Message) + dlg.texts(Kind::Error) + dlg.texts(Kind::YesNo)).join(u'|')));
        auto noteFigure = [&](const char *f) {
            return scalar(con, QStringLiteral("select round(%1, 6) from OWarehouseDetail where CKD = :c").arg(QLatin1String(f)),
                          {{"c", note}}).toDouble();
        };
        QCOMPARE(noteFigure("fdblProductQuantity"), 3000.0);
        // The order line was just set to 0.161, yet the note must show 806 / 5000 = 0.1612.
        QCOMPARE(noteFigure("fdblProductPrice"), 0.1612);
        // Worked out from the rate, 0.1612 / 1.17. Had it been copied from the order's tax-free
        // column it would be 0.161.
        QCOMPARE(noteFigure("Fdbllength"), 0.137778);
        // 3000 * 0.1612 = 483.60; the shortened price of 0.161 would give 483.00. Without tax it
        // is 483.60 / 1.17 = 413.33.
        QCOMPARE(noteFigure("Fdbl1"), 483.6);
        QCOMPARE(noteFigure("fdblfjfy"), 413.33);
    }

    void secondPushAsksFirst()
    {
        QPUSH_ENV;
        quotefixture::insertQuotation(con, kQuote, QStringLiteral("KH0001"), {{1000, 0.5, 500}, {500, 1.2, 600}});
        TMarket_Quotation_DocuFrm q;
        q.show();
        q.OpenBill(kQuote);
        Shown first;
        // The first order is saved, since the question names an order that exists.
        onOrderShown(dlg, con, q, first, true);
        push(q);
        QVERIFY(!first.saved.isEmpty());
        const QString question = QStringLiteral("此报价单已有销售订单,单据号：") + first.saved + QStringLiteral(" ,继续做销售订单吗？");
        // No: nothing is made.
        dlg.answerYesNo(false);
        push(q);
        QCOMPARE(dlg.texts(Kind::YesNo).last(), question);
        // The two lines are those of the first order.
        QCOMPARE(count(con, QStringLiteral("select count(*) from OperationDetail where fstr3 = :q"), {{"q", kQuote}}), 2);
        // One modal show in total, the first push's: after a No the order window is not even
        // opened.
        QCOMPARE(dlg.texts(Kind::Modal).size(), 1);
        // Yes: a second order with the full quantities again.
        Shown second;
        // This answers the question of the push. The handler gives its own answer later, for the
        // save inside the order window.
        dlg.answerYesNo(true);
        onOrderShown(dlg, con, q, second, true);
        push(q);
        QVERIFY(!second.saved.isEmpty());
        QVERIFY(second.saved != first.saved);
        QCOMPARE(second.lines.size(), 2);
        // The first order has already taken 1000 and 500, and the second still gets them in full:
        // the push does not subtract what earlier orders took.
        QCOMPARE(scalar(con, QStringLiteral("select string_agg(fstrPrintQuantity::numeric(10,0)::text, ',' order by fintOrder) "
                                            "from OperationDetail where YWD = :n"), {{"n", second.saved}}).toString(),
                 QStringLiteral("1000,500"));
    }

    // The credit check runs only with its options; a refusal makes no order.
    void creditCheck_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("refusal");
        // An empty refusal means that the order is expected to be made.
        QTest::newRow("both off") << QString() << QString();
        QTest::newRow("warning amount") << "YbszCbm2" << "客户应收款超过预警金额,应收款为";
    }
    void creditCheck()
    {
        QPUSH_ENV;
        QFETCH(QString, option);
        QFETCH(QString, refusal);
        // A warning amount below any receivable: the limit rule refuses the customer whenever it runs.
        con.execute(QStringLiteral("update Customer set fdblwarningMoney = -1 where fstrCustomerID = 'KH0001'"));
        // The environment has cleared the options, so in the row without a name the check stays
        // off although the customer is over the limit.
        if (!option.isEmpty())
            OptionList.insert(option, QStringLiteral("-1"));
        quotefixture::insertQuotation(con, kQuote, QStringLiteral("KH0001"), {{1000, 0.5, 500}});
        TMarket_Quotation_DocuFrm q;
        q.show();
        q.OpenBill(kQuote);
        Shown s;
        // Nothing is saved: whether the order window comes up at all is the result being tested.
        onOrderShown(dlg, con, q, s, false);
        push(q);
        if (refusal.isEmpty()) {
            QVERIFY(s.order);
            QCOMPARE(dlg.texts(Kind::Message), QStringList());
        } else {
            QVERIFY(!s.order);
            // Just the start is compared, as the message goes on with the amount owed.
            QVERIFY(dlg.texts(Kind::Message).last().startsWith(refusal));
        }
    }

    void quotationWithoutRateMakesNoOrder()
    {
        QPUSH_ENV;
        // The last argument stores an exchange rate of 0 in the quotation's header.
        quotefixture::insertQuotation(con, kQuote, QStringLiteral("KH0001"), {{1000, 0.5, 500}}, 0);
        // With content on the line, staging done before the refusal would show up in the count at
        // the end.
        quotefixture::insertContent(con, kQuote, 1);
        TMarket_Quotation_DocuFrm q;
        q.show();
        q.OpenBill(kQuote);
        Shown s;
        onOrderShown(dlg, con, q, s, false);
        push(q);
        QVERIFY(!s.order);
        QCOMPARE(dlg.texts(Kind::Message), QStringList{QStringLiteral("币别不为空")});
        // The refusal has to come before any part is staged.
        QCOMPARE(count(con, QStringLiteral("select count(*) from Sale_YWDControlGx where YWD = ''")), 0);
    }

    // The demo company's quotation was pushed into its open order: a further push asks first.
    void demoQuotationWasPushed()
    {
        QPUSH_ENV;
        TMarket_Quotation_DocuFrm q;
        q.show();
        q.OpenBill(testsupport::demoNo(QStringLiteral("BGJ"), -13, QStringLiteral("000003")));
        // The answer No ends the push, so the demo company's order stays as it is.
        dlg.answerYesNo(false);
        push(q);
        // The whole list is compared: one question, and it names the order that the demo data
        // holds.
        QCOMPARE(dlg.texts(Kind::YesNo),
                 QStringList{QStringLiteral("此报价单已有销售订单,单据号：%1 ,继续做销售订单吗？").arg(testsupport::demoNo(QStringLiteral("3"), -13, QStringLiteral("000003")))});
        QCOMPARE(dlg.texts(Kind::Modal), QStringList());
        QCOMPARE(scalar(con, QStringLiteral("select string_agg(fstrBj || ':' || fdbl5::numeric(10,2), ',' order by fstrBj) "
                                            "from Sale_YWDControlGx where YWD = '%1' and fstrYWDXh = '1'")
                                 .arg(testsupport::demoNo(QStringLiteral("3"), -13, QStringLiteral("000003"))))
                     .toString(),
                 QStringLiteral("内衬:0.00,盒身:1440.00"));
        QCOMPARE(count(con, QStringLiteral("select count(*) from Sale_YWDGx where YWD = '%1' and fstrYWDXh = '1' "
                                           "and fstrGx = '发外加工' and FstrMemo = '内衬外发 加工费0.2元/个'")
                                .arg(testsupport::demoNo(QStringLiteral("3"), -13, QStringLiteral("000003")))),
                 1);
    }

    // The item is offered only for an audited quotation in browse state.
    void offeredForAuditedQuotations()
    {
        QPUSH_ENV;
        quotefixture::insertQuotation(con, kQuote, QStringLiteral("KH0001"), {{1000, 0.5, 500}});
        TMarket_Quotation_DocuFrm q;
        q.show();
        q.OpenBill(testsupport::demoNo(QStringLiteral("BGJ"), -13, QStringLiteral("000002"))); // the demo's open quotation
        // Called directly, so the button follows the quotation just opened without waiting for the
        // event loop.
        q.ActionList1Update();
        QVERIFY(!q.CopyToBtn->isEnabled());
        q.OpenBill(kQuote);
        // Needed a second time: the button was left disabled by the open quotation before.
        q.ActionList1Update();
        QVERIFY(q.CopyToBtn->isEnabled());
    }
};

TAVREL_TEST(QuotePushTest);
#include "QuotePushTest.moc"
