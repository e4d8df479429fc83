// The sales return window on PostgreSQL: the customer and its settlement date, the copy from an
// audited delivery note through the picker (open quantities, the note's own amounts, the memo),
// typing into lines and the header's discount edits, the save refusal, audit, un-audit and audit
// again with what they book, the note's un-audit blocked by the return, printing and F3.
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "sales/Choice_DeliverGoods1Frm.h"
#include "sales/Market_CustomerPrice.h"
#include "sales/Market_DeliverGoods_DocuUnt.h"
#include "sales/Market_ReturnGoods_DocuUnt.h"
#include "sales/SalesWindows.h"
#include "tests/core/DocFixture.h"
#include "tests/sales/LineTyping.h"
#include "tests/sales/OrderFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QApplication>
#include <QDateTime>
#include <QPushButton>
#include "database/Schema.h"
#include "tests/support/AuditRoadFixture.h"
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;
using State = db::DataSet::State;
using namespace orderfixture;

// A macro rather than a function, because QSKIP and QVERIFY2 return from the test function that
// uses it and the names it declares must live in that function. They are destroyed in reverse
// order, so windows a test opens later go first and the scratch database last. seed runs before
// returnFixture, whose update of customer C1 only reaches a row that already exists. The last line
// has no semicolon; the use supplies it.
#define RETURN_ENV                                                                                                     \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                                               \
    QVERIFY2(sdb.ok(), qPrintable(sdb.error()));                                                                       \
    db::Connection &con = sdb.con();                                                                                   \
    seed(con);                                                                                                         \
    returnFixture(con);                                                                                                \
    docfixture::Session session(con);                                                                                  \
    ClearWindowRegistry();                                                                                             \
    RegisterSalesWindows();                                                                                            \
    auto unregister = qScopeGuard([] { ClearWindowRegistry(); });                                                      \
    ScriptedDialogService dlg

namespace {
// The same number is written out in the SQL of returnFixture, so the two must change together. Its
// tail also decides the memo expected in copyFromNote, which ends in 123.
const QString kNote = QStringLiteral("CKD202604000123");

// Customer C1 settles monthly (one month on, the 10th). Its audited note CKD202604000123 (remark
// "A") delivered 100 at 2 of which 30 came back, 50 at 3 all returned, and 10 at 2 whose own
// amount is 21; its unaudited note and an audited note of C2 are not offered.
void returnFixture(db::Connection &con)
{
    // The header amount 371 is the sum of the lines, 200 + 150 + 21. Tax is the part contained in
    // the amount: 17 x 200 / 117 = 29.06 on the first line. The returned quantities 30 and 50 in
    // Fdblwidth have no return documents behind them, which auditCycle depends on: once an audit
    // recomputes a line, the 30 is gone.
    testsupport::executeScriptOnAuditRoad(con, QStringLiteral(
        "insert into Bbtype (fstrBbCode, fstrBbName, fstrBbDh, fdblHl) values ('01', '人民币', 'RMB', 1);\n"
        "update Customer set Fstrfymc = '月结', fdbl4 = 1, fintDate = 10, fstrBbtype = '人民币' where fstrCustomerID = 'C1';\n"
        "insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fbitbillzf, fstrCustomerID, fstrCustomerName, fdatMakeDate, "
        "  fdatCheckDate, fstrFkMode, fstrFkModeid, fdblFkMonth, fdblFkTs, fdatJsdate, fstrManualID, fdblRMBHL, fstrBaseRMBType, "
        "  fdblBaseRMBHL, fstr2, fstr3, fstr4, fstr6, fstrSalePerson, fstr8, fstrJhstyle, fstrKpAdd, fstrCustomerAddressName, "
        "  fstrRevPerson, fstrCustomerContactName, FstrCustometel, fdbl1, fdbl2, fdbl3, fdbl4, fdbl5, fdblFyS, fdblWbMoney, "
        "  fdblBillMoney, fdblwq2, fdblwq3) values "
        "  ('CKD202604000123', '已审核', 1, 0, 'C1', '甲印务', '2008-03-01', '2008-03-01', '月结', '月结30天', 1, 10, "
        "   '2008-04-10', 'RMB', 1, 'RMB', 1, 'Y9', 'YWD', 'A', 'S1', '张三', '00007', '送货上门', '开票地址', '收货地址', "
        "   '王五', '李四', '0755-1', 371, 0, 0, 0, 53.91, 0, 371, 371, 371, 371),"
        "  ('CKD202604000124', '未定', 0, 0, 'C1', '甲印务', '2008-03-02', null, '月结', '月结30天', 1, 10, "
        "   '2008-04-10', 'RMB', 1, 'RMB', 1, '', '', '', 'S1', '张三', '', '', '', '', '', '', '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),"
        "  ('CKD202604000125', '已审核', 1, 0, 'C2', '乙包装', '2008-03-02', '2008-03-02', '月结', '月结30天', 1, 10, "
        "   '2008-04-10', 'RMB', 1, 'RMB', 1, '', '', '', 'S1', '张三', '', '', '', '', '', '', '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);\n"
        "insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstrproductUnit, "
        "  fstr4, fdblProductQuantity, Fdblwidth, fstrobligate1, fdblProductPrice, Fdbllength, fdblsl, fstrgrrz, Fdbl1, "
        "  fdblProductMoney, Fdbljs, fdbl3, fstrWarehouseID, fstrmemo) values "
        "  ('CKD202604000123', 1, 'CP1', '彩盒', '100*80', '个', 'K1', 100, 30, 0, 2, 1.7094, 17, 'VAT17', 200, 200, 29.06, 29.06, 'W1', 'm1'),"
        "  ('CKD202604000123', 2, 'CP1', '彩盒', '100*80', '个', '', 50, 50, 0, 3, 2.5641, 17, 'VAT17', 150, 150, 21.79, 21.79, 'W1', ''),"
        "  ('CKD202604000123', 3, 'CP1', '彩盒', '100*80', '个', '', 10, 0, 0, 2, 1.7094, 17, 'VAT17', 21, 21, 3.05, 3.05, 'W2', ''),"
        "  ('CKD202604000125', 1, 'CP1', '彩盒', '100*80', '个', '', 10, 0, 0, 2, 1.7094, 17, 'VAT17', 20, 20, 2.91, 2.91, 'W1', '');\n"));
}

// Replaces the whole content of an edit as a user would: the click gives it the focus, Ctrl+A
// selects the old text so that the keys overwrite it, and the pending events are handled before
// the caller reads the data set.
void typeInto(QWidget *edit, const QString &keys)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    testsupport::pressKey(Qt::Key_A, Qt::ControlModifier);
    testsupport::typeKeys(keys);
    QApplication::processEvents();
}

// Reads a field of the given row by index, so the caller need not move to that record first. Rows
// count from 0 in the order of the set, unlike the line numbers in fintOrder.
double lineValue(const db::DataSet &d, int row, const char *field)
{
    return d.valueAt(row, d.fieldIndex(QLatin1String(field))).toDouble();
}

// Picks the note in the picker by clicking it; with untick, the last line is unticked with the
// space bar. The numbers the picker offered go to `offered`.
void pickNote(ScriptedDialogService &dlg, QStringList *offered, bool untickLast)
{
    // Only installs the handler; it runs when the picker opens, so pickNote must be called before
    // N5 is triggered. The pointer and the flag are captured by value because the handler runs
    // after this function has returned. The list behind the pointer must still exist then, and as
    // numbers are appended to it, a caller that reuses it clears it first.
    dlg.onModal([offered, untickLast](QWidget *win) {
        auto *p = qobject_cast<TChoice_DeliverGoods1Frm *>(win);
        // A modal window other than the picker is answered as cancelled instead of being driven
        // with the wrong widgets.
        if (!p)
            return int(QDialog::Rejected);
        // The clicks below are sent to real grid cells and a button, so the window has to be on
        // screen before them.
        p->show();
        // Stays -1 when the note is not in the list. The caller's comparison of the offered
        // numbers is what tells that case from a note that was found.
        int row = -1;
        for (int r = 0; r < p->SelQry->recordCount(); ++r) {
            // Every offered number is collected, not just the wanted one, so the caller can also
            // prove that the unaudited note and the other customer's note are absent.
            const QString no = p->SelQry->valueAt(r, p->SelQry->fieldIndex(QStringLiteral("CKD"))).toString().trimmed();
            *offered << no;
            if (no == kNote)
                row = r;
        }
        // The click makes the note the current one, and the line grid used below belongs to it;
        // the lines can therefore only be unticked after this step.
        testsupport::clickCell(p->SelGrd, row, QStringLiteral("CKD"));
        if (untickLast) {
            // The cell is clicked first because the space bar goes to the widget and row that hold
            // the focus.
            testsupport::clickCell(p->LineGrd, p->LineQry->recordCount() - 1, QStringLiteral("fstrProductName"));
            testsupport::pressKey(Qt::Key_Space);
        }
        QTest::mouseClick(p->BtnOk, Qt::LeftButton);
        // The OK button has set the dialog's result by now; handing it on makes the caller of the
        // picker see the same answer as after a real modal run.
        return p->result();
    });
}

// Takes the number from the window's current master record, trimmed so that it can be bound in
// queries and joined to message texts as it stands.
QString returnNo(const TMarket_ReturnGoods_DocuFrm &w)
{
    return w.master()->value(QStringLiteral("ROW")).toString().trimmed();
}
} // namespace

// Each test builds its own database through RETURN_ENV, so the tests do not depend on each other's
// documents or on their order. What outlives a test are globals such as LoginDate and
// ReconcileDay; a test whose expected dates rest on them sets them itself.
class ReturnDocumentTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and data row, failed ones included, so a
    // reconcile day changed by one test does not shift the settlement dates in the next.
    void cleanup()
    {
        ReconcileDay = QStringLiteral("26");
    }

    // The customer's terms give the settlement date with the reconcile-day month, the copy from a
    // note with the same terms without it; the copy takes the open quantities and the note's header.
    void copyFromNote()
    {
        RETURN_ENV;
        LoginDate = QDate(2008, 3, 28);
        schema::ensureAccountPeriods(con, LoginDate); // the return is audited on its save
        ReconcileDay = QStringLiteral("26");
        TMarket_ReturnGoods_DocuFrm w;
        // Keys go to the focused widget of the active window, so tests that type or click activate
        // the window first. payByBill sends no input and does without it.
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.master()->append());
        // Without a customer the copy is refused with a message. No modal handler is installed at
        // this point, as no picker is expected to open.
        w.N5->trigger();
        QCOMPARE(dlg.texts(Kind::Message).value(0), QStringLiteral("'客户'不能为空"));
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        const db::DataSet &m = *w.master();
        // March 28 lies past the reconcile day 26, so the month counted from is April; one month
        // on, the 10th, gives May 10. Without the reconcile day it would be April 10, the date
        // expected after the copy further down.
        QCOMPARE(m.value(QStringLiteral("fdatJsdate")).toDate(), QDate(2008, 5, 10));
        QCOMPARE(m.value(QStringLiteral("fstrRMBType")).toString().trimmed(), QStringLiteral("RMB"));
        QCOMPARE(m.value(QStringLiteral("fdblRMBHL")).toDouble(), 1.0);

        // The customer's list prices of the item: 1.8 from any quantity, 1.6 from 50 on.
        con.execute(QStringLiteral("insert into Sale_CustomerPrice (fstrCustomerID, fstrProductID, fdblMinQty, fdblPrice) "
                                   "values ('C1', 'CP1', 0, 1.8), ('C1', 'CP1', 50, 1.6)"));
        QStringList offered;
        pickNote(dlg, &offered, false);
        w.N5->trigger();
        QCOMPARE(offered, QStringList{kNote});
        const db::DataSet &d = *w.detail();
        // The note's second line, returned in full before, is not carried.
        QCOMPARE(d.recordCount(), 2);
        // Each copied line keeps the customer's price for its own quantity.
        QCOMPARE(lineValue(d, 0, "fdblhsPrice"), 1.6);
        // The tier is chosen by the quantity the return carries: 70 reaches the tier from 50 on
        // and gets 1.6, while 10 stays below it and gets 1.8. These list prices are kept beside
        // the note's price of 2, which the amounts below still use.
        QCOMPARE(lineValue(d, 1, "fdblhsPrice"), 1.8);
        QCOMPARE(lineValue(d, 0, "fdblProductQuantity"), 70.0); // 100 delivered, 30 returned before
        // The open 70 at the note's price of 2. A line returned in part cannot take the note's
        // amount of 200, so its amount is worked out anew.
        QCOMPARE(lineValue(d, 0, "fdblWBMoney"), 140.0);
        QCOMPARE(lineValue(d, 0, "fdblProductMoney"), 140.0);
        // The tax contained in the amount: 17 x 140 / 117 = 20.34.
        QCOMPARE(lineValue(d, 0, "fdblslMoney"), 20.34);
        QCOMPARE(lineValue(d, 1, "fdblProductQuantity"), 10.0); // nothing returned: the note's amount
        // Quantity times price would give 20. The fixture's odd 21 proves that the amount of an
        // untouched line is carried over and not recalculated.
        QCOMPARE(lineValue(d, 1, "fdblProductMoney"), 21.0);
        QCOMPARE(d.valueAt(1, d.fieldIndex(QStringLiteral("fstrSrcIdOrder"))).toInt(), 3);
        QCOMPARE(d.valueAt(0, d.fieldIndex(QStringLiteral("fstrSrcId"))).toString().trimmed(), kNote);
        QCOMPARE(d.valueAt(0, d.fieldIndex(QStringLiteral("fstrSrcIdOrder"))).toInt(), 1);
        QCOMPARE(d.valueAt(0, d.fieldIndex(QStringLiteral("fstr5"))).toString().trimmed(), QStringLiteral("K1"));
        // The note's own remark "A" comes first, then the reference, in which CKD202604000123 is
        // shortened to its running number without leading zeros.
        QCOMPARE(m.value(QStringLiteral("fstrmemo")).toString(), QStringLiteral("A 基于送货单 123"));
        QCOMPARE(m.value(QStringLiteral("fstrSrcId")).toString().trimmed(), kNote);
        QCOMPARE(m.value(QStringLiteral("fstrType")).toString().trimmed(), QStringLiteral("CKD"));
        QCOMPARE(m.value(QStringLiteral("fstr1")).toString().trimmed(), QStringLiteral("Y9"));
        QCOMPARE(m.value(QStringLiteral("fstr5")).toString().trimmed(), QStringLiteral("00007"));
        QCOMPARE(m.value(QStringLiteral("fstrThfs")).toString().trimmed(), QStringLiteral("送货上门"));
        QCOMPARE(m.value(QStringLiteral("fstr7")).toString().trimmed(), QStringLiteral("收货地址"));
        // The copy has replaced the May 10 set by TakeCustomer: counted from March itself, one
        // month on, the 10th.
        QCOMPARE(m.value(QStringLiteral("fdatJsdate")).toDate(), QDate(2008, 4, 10));

        // A second copy with the last line unticked replaces every line.
        offered.clear();
        pickNote(dlg, &offered, true);
        w.N5->trigger();
        QCOMPARE(d.recordCount(), 1);

        // Saved, the totals come from the lines.
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        // A refused save leaves the record in editing; the messages shown by then are printed as
        // the reason.
        QVERIFY2(!m.isEditing(), qPrintable(dlg.texts(Kind::Message).join(u'|')));
        const QString no = returnNo(w);
        QVERIFY(no.startsWith(u'5'));
        // Read from the table and not from the window, so it is the stored total that is checked.
        QCOMPARE(scalar(con, QStringLiteral("select fdbl1 from ReOWarehouseMaster where ROW = :n"), {{"n", no}}).toDouble(), 140.0);
        QCOMPARE(scalar(con, QStringLiteral("select fdblBillMoney from ReOWarehouseMaster where ROW = :n"), {{"n", no}}).toDouble(),
                 140.0);
    }

    void payByBill()
    {
        RETURN_ENV;
        // With these terms fintDate is a number of days, whereas with the monthly terms of the
        // fixture it is the day of the month.
        con.execute(QStringLiteral("update Customer set Fstrfymc = '按单据付款', fdbl4 = 0, fintDate = 30 where fstrCustomerID = 'C1'"));
        LoginDate = QDate(2008, 3, 28);
        schema::ensureAccountPeriods(con, LoginDate); // the return is audited on its save
        TMarket_ReturnGoods_DocuFrm w;
        QVERIFY(w.master()->append());
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        // Thirty days from March 28: three days to the end of March and 27 more give April 27. The
        // reconcile day plays no part.
        QCOMPARE(w.master()->value(QStringLiteral("fdatJsdate")).toDate(), QDate(2008, 4, 27));
    }

    // Typing into the lines: "。" counts as "."; the header's discount amount and total typed.
    void typing()
    {
        RETURN_ENV;
        TMarket_ReturnGoods_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.master()->append());
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        // Takes lines over without the picker. The list holds the note's line numbers as in
        // fintOrder, not positions in a grid.
        w.TakeNoteLines(kNote, {1});
        db::DataSet &d = *w.detail();
        QCOMPARE(d.recordCount(), 1);
        // A Chinese input method produces the full stop "。" where the user means a decimal point,
        // so "12。5" has to arrive as 12.5.
        QVERIFY2(linetyping::typeSteps(w.DBGridEh1, 0, {"fdblProductQuantity", "12。5"}), qPrintable(testsupport::focusName()));
        // value() reads the current record, unlike lineValue, so the set is put on the line that
        // was typed into.
        d.first();
        QCOMPARE(d.value(QStringLiteral("fdblProductQuantity")).toDouble(), 12.5);
        QCOMPARE(d.value(QStringLiteral("fdblWBMoney")).toDouble(), 25.0);
        QCOMPARE(d.value(QStringLiteral("fdblProductMoney")).toDouble(), 25.0);
        // Amount and tax follow the typed quantity: 12.5 x 2 = 25, and 17 x 25 / 117 = 3.63.
        QCOMPARE(d.value(QStringLiteral("fdblslMoney")).toDouble(), 3.63);
        QCOMPARE(w.master()->value(QStringLiteral("fdbl1")).toDouble(), 25.0);
        // Typing accepts 100 although 70 are open on the note line, and the round total of 200
        // makes the discount figures below easy to follow.
        QVERIFY2(linetyping::typeSteps(w.DBGridEh1, 0, {"fdblProductQuantity", "100"}), qPrintable(testsupport::focusName()));
        QCOMPARE(w.master()->value(QStringLiteral("fdbl1")).toDouble(), 200.0);

        // The discount amount, its rate and the total are three views of one discount, and typing
        // any of them recalculates the other two. Here an amount of 10 on 200 gives a rate of 5
        // percent and a total of 190.
        typeInto(w.ZkMoneyEdt, QStringLiteral("10"));
        QCOMPARE(w.master()->value(QStringLiteral("fdbl3")).toDouble(), 5.0);
        QCOMPARE(w.master()->value(QStringLiteral("fdblWbMoney")).toDouble(), 190.0);
        // A typed total works backwards: 200 - 180 = 20 of discount, which is 10 percent.
        typeInto(w.ZjeEdt, QStringLiteral("180"));
        QCOMPARE(w.master()->value(QStringLiteral("fdbl4")).toDouble(), 20.0);
        QCOMPARE(w.master()->value(QStringLiteral("fdbl3")).toDouble(), 10.0);
        // A typed rate of 5 percent replaces the earlier discount instead of adding to it: 10 off
        // the 200, so 190 again.
        typeInto(w.ZklEdt, QStringLiteral("5"));
        QCOMPARE(w.master()->value(QStringLiteral("fdbl4")).toDouble(), 10.0);
        QCOMPARE(w.master()->value(QStringLiteral("fdblWbMoney")).toDouble(), 190.0);
        QCOMPARE(d.value(QStringLiteral("fdblslMoney")).toDouble(), 27.61); // 17 x 200 x 0.95 / 117
        QCOMPARE(dlg.texts(Kind::Error), QStringList());
    }

    // A return carrying an additional charge of 5 from its note, on a line of 140: the total the
    // user types, or the one a typed discount gives, is the total the return shows and saves.
    void typedTotalKeepsAdditionalCharge_data()
    {
        // The first column is the object name of the edit to type into. Both rows describe the
        // same discount from opposite ends: 140 + 5 - 130 = 15, and 140 + 5 - 15 = 130.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("total");
        QTest::newRow("total") << QStringLiteral("ZjeEdt") << QStringLiteral("130") << 15.0 << 130.0;
        QTest::newRow("discount amount") << QStringLiteral("ZkMoneyEdt") << QStringLiteral("15") << 15.0 << 130.0;
    }
    void typedTotalKeepsAdditionalCharge()
    {
        RETURN_ENV;
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(double, discount);
        QFETCH(double, total);
        LoginDate = QDate(2008, 3, 28);
        schema::ensureAccountPeriods(con, LoginDate); // the return is audited on its save
        TMarket_ReturnGoods_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.master()->append());
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        w.TakeNoteLines(kNote, {1});
        // The fixture's note has no additional charge, so it is set straight on the master. This
        // has to happen before the typing, whose calculation must take it in.
        w.master()->setValue(QStringLiteral("fdbl2"), 5.0);
        // Looked up by object name, so renaming the widget breaks the data rows at run time and
        // not at compile time; the check below catches it.
        auto *e = w.findChild<QWidget *>(edit);
        QVERIFY(e);
        typeInto(e, typed);
        QCOMPARE(w.master()->value(QStringLiteral("fdbl4")).toDouble(), discount);
        QCOMPARE(w.master()->value(QStringLiteral("fdblWbMoney")).toDouble(), total);
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QVERIFY2(!w.master()->isEditing(), qPrintable(dlg.texts(Kind::Message).join(u'|')));
        const QString no = returnNo(w);
        // The stored row is read because the save takes totals from the lines. A total that lost
        // the charge on the way would be 140 - 15 = 125 here.
        QCOMPARE(scalar(con, QStringLiteral("select fdblWbMoney from ReOWarehouseMaster where ROW = :n"), {{"n", no}}).toDouble(),
                 total);
        QCOMPARE(scalar(con, QStringLiteral("select fdbl4 from ReOWarehouseMaster where ROW = :n"), {{"n", no}}).toDouble(),
                 discount);
    }

    void saveWithoutCustomer()
    {
        RETURN_ENV;
        TMarket_ReturnGoods_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.master()->append());
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        w.TakeNoteLines(kNote, {1});
        // Only the name is emptied; the customer's number set by TakeCustomer is left alone, and
        // the save is refused all the same.
        w.master()->setValue(QStringLiteral("fstrCustomerName"), QString());
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QVERIFY(dlg.texts(Kind::Message).contains(QStringLiteral("'客户'不能为空")));
        // A refused save keeps the user's entries open for correction and writes no master row,
        // which the count below confirms.
        QVERIFY(w.master()->isEditing());
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from ReOWarehouseMaster")).toInt(), 0);
    }

    // Audit books stock back, the note line's returned quantity and the note's open amount;
    // un-audit takes them back; the note cannot be un-audited while an audited return names it.
    void auditCycle()
    {
        RETURN_ENV;
        TMarket_ReturnGoods_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.master()->append());
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        w.TakeNoteLines(kNote, {1, 3});
        dlg.answerYesNo(true);
        // One click saves and, with the question answered yes, audits as well, so the return is
        // already booked when its state is read below.
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        const QString no = returnNo(w);
        QCOMPARE(w.master()->value(QStringLiteral("fstr4")).toString().trimmed(), QStringLiteral("已审核"));
        const double money = w.master()->value(QStringLiteral("fdblBillMoney")).toDouble();
        QCOMPARE(money, 161.0); // 140 + 21

        auto returned = [&](int line) {
            return scalar(con, QStringLiteral("select Fdblwidth from OWarehouseDetail where CKD = :c and fintOrder = :l"),
                          {{"c", kNote}, {"l", line}})
                .toDouble();
        };
        auto open = [&] {
            return scalar(con, QStringLiteral("select fdblwq2 from OWarehouseMaster where CKD = :c"), {{"c", kNote}}).toDouble();
        };
        // Turns each stock movement into one string, line:quantity:warehouse:fstrDefine:customer,
        // so a single comparison covers the number of rows, their order and their content.
        auto movements = [&] {
            QStringList out;
            auto r = con.exec(QStringLiteral("select fintOrder, fdblSl, fstrOhID, fstrDefine, fstrCustomerID from Kcgl_CalcCPKc "
                                             "where fstrBillType = 'ROW' and fstrBillNo = :n order by fintOrder"),
                              {{"n", no}});
            while (r.next())
                out << QStringLiteral("%1:%2:%3:%4:%5").arg(r.value(0).toInt()).arg(r.value(1).toDouble())
                           .arg(r.value(2).toString().trimmed(), r.value(3).toString().trimmed(), r.value(4).toString().trimmed());
            return out;
        };
        // Used after the first audit and after the repeated one, so both must book exactly the
        // same. QCOMPARE leaves a function with a plain return, so this lambda has no result, and
        // a failed check in it ends the lambda while the test is recorded as failed.
        auto audited = [&] {
            // The fixture's 30 is not added to: the sum over audited returns gives 70, not 100.
            QCOMPARE(returned(1), 70.0); // recomputed: only this audited return names the line
            QCOMPARE(returned(3), 10.0);
            QCOMPARE(returned(2), 50.0); // not named: left as it was
            QCOMPARE(open(), 371.0 - 161.0);
            QCOMPARE(movements(), (QStringList{"1:70:W1:K1:C1", "2:10:W2::C1"}));
        };
        audited();

        // The note's un-audit is refused while the return names it (its audit in an open period).
        testsupport::executeOnAuditRoad(con, QStringLiteral("update OWarehouseMaster set fdatCheckDate = :d where CKD = :c"),
                    {{"d", QDateTime(LoginDate, QTime(0, 0))}, {"c", kNote}});
        {
            // CheckActExecute switches the audit state, so on this audited note it asks for the
            // un-audit. The block closes the note's window before the return is worked on again.
            TMarket_DeliverGoods_DocuFrm note;
            note.OpenBill(kNote);
            note.CheckActExecute();
            QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("单据已被退货单调用,不能消审,请先消审退货单号：") + no);
            QCOMPARE(scalar(con, QStringLiteral("select fbitIsCheck from OWarehouseMaster where CKD = :c"), {{"c", kNote}}).toInt(), 1);
        }

        // The same command now takes back the return's own audit, since the return is audited at
        // this point.
        w.CheckActExecute();
        QCOMPARE(w.master()->value(QStringLiteral("fstr4")).toString().trimmed(), QStringLiteral("未定"));
        // Zero and not the fixture's 30, because the quantity is summed anew and no audited return
        // is left to count.
        QCOMPARE(returned(1), 0.0);
        QCOMPARE(returned(3), 0.0);
        QCOMPARE(open(), 371.0);
        QCOMPARE(movements(), QStringList());

        w.CheckActExecute();
        QCOMPARE(w.master()->value(QStringLiteral("fstr4")).toString().trimmed(), QStringLiteral("已审核"));
        audited();
    }

    // The print command prints the return's layout; F3 in the price cell opens the price history.
    void printAndPriceHistory()
    {
        RETURN_ENV;
        QStringList asked;
        // The callback stands in for the choice of a report and records what the print command
        // hands over. It holds a reference to the local list, so the guard below must remove it
        // before that list goes, also when a check fails and the test returns early.
        TVazozodarir_OperationDocuFrm::SetReportChoice([&](const QString &form, const QString &, const QString &master,
                                                            const QString &lines, const QString &key, const QString &bill) {
            asked = {form, master, lines, key, bill.trimmed()};
        });
        auto noChoice = qScopeGuard([] { TVazozodarir_OperationDocuFrm::SetReportChoice({}); });
        TMarket_ReturnGoods_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        QVERIFY(w.master()->append());
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        w.TakeNoteLines(kNote, {1});
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        const QString no = returnNo(w);
        // Printed after the save, because the document number is among the values handed over and
        // compared.
        w.PrintActExecute();
        QCOMPARE(asked, (QStringList{"Market_ReturnGoods_DocuFrm", "ReOWarehouseMaster", "ReOWarehouseDetail", "ROW", no}));
        QCOMPARE(scalar(con, QStringLiteral("select fstrFileName from REPORT where fsrtFormName = 'Market_ReturnGoods_DocuFrm'")).toString(),
                 QStringLiteral("ROW"));

        QString shown;
        // Notes only which window class opens and closes it with 0, the value of a rejected
        // dialog.
        dlg.onModal([&](QWidget *win) {
            shown = QString::fromLatin1(win->metaObject()->className());
            return 0;
        });
        // F3 depends on the cell that has the focus, so the price cell is clicked first.
        QVERIFY(testsupport::clickCell(w.DBGridEh1, 0, QStringLiteral("fdblProductPrice")));
        testsupport::pressKey(Qt::Key_F3);
        QCOMPARE(shown, QStringLiteral("TMarket_CustomerPrice_ListRepFrm"));
    }
};

// The class with Q_OBJECT is declared in a .cpp, so the moc output has to be included here, after
// the declaration it refers to.
TAVREL_TEST(ReturnDocumentTest);
#include "ReturnDocumentTest.moc"
