// The receipt window on PostgreSQL: open items by basis and opening balance sign, typed
// write-offs, allocation, advance match and close, save checks and numbering with the money
// lines following the bill, closed-bill refusals, delete, and the pushes from an audited
// delivery note and an audited invoice.
#include "core/AppErrorHandler.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "finance/FinanceWindows.h"
#include "finance/Finan_Gathering_DocuUnt.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "sales/Market_DeliverGoods_DocuUnt.h"
#include "sales/Market_Invoice_DocuUnt.h"
#include "sales/SalesWindows.h"
#include "core/CommonSql.h"
#include "tests/core/DocFixture.h"
#include "tests/finance/FinanceServerFixture.h"
#include "tests/finance/AdvanceMatchList.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "tests/support/AuditRoadFixture.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QToolButton>
#include <QTest>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;
using State = db::DataSet::State;

// A macro and not a function, because QSKIP and QVERIFY2 return from the function they stand in:
// expanded in a test body they end that test, while in a helper they would end only the helper. It
// also leaves sdbRow, con, session and dlg as locals of the test, so they live until the test
// ends, and a test can use it only once. The rows are seeded before the login session is built on
// the connection.
#define RECEIPT_ENV                                                                                                    \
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

// Customer C1 with notes N1 (open 600, due first) and N2 (open 700), a fully received note N3,
// an unaudited note N4; invoices S1 (open 250) and S2 (received); an audited advance receipt
// K1 with 300 unused and one used up; supplier G1 and staff E1.
void seed(db::Connection &con)
{
    // The open amount of a note is what fdblwq2 holds (N1 600, N2 700, N3 0), that of an invoice
    // is fdblBillMoney less fdblSkMoney (S1 400 - 150 = 250, S2 100 - 100 = 0), and that of an
    // advance is fdbl4 (K1 300, K0 0). C1's opening balance differs by basis: 150 in
    // fdblbalancewai, made up of 60 and 90, for notes, and 80 in Fdbl1 for invoices. Nearly every
    // expected figure below comes from these rows, so changing one shifts many cases.
    con.executeScript(QStringLiteral(
        "insert into Customer (fstrCustomerID, fstrCustomerName, fstOfficePhotoNumber, fstrCustomerContactName) values "
        "  ('C1', '甲印务', '123', '李四'), ('C2', '乙包装', '', '');\n"
        "insert into Supply (fstrSupplyID, fstrSupplyName, fstrOfficePhotoNumber, fstrSupplyContactName) values "
        "  ('G1', '纸业', '555', '王五');\n"
        "insert into clerkinfo (fstrClerkID, fstrClerkName, fstrHomePhotoNumber) values ('E1', '赵六', '777');\n"
        "insert into OWarehouseMaster (CKD, fstrCustomerID, fstrCustomerName, FstrCustometel, fstrCustomerContactName, "
        "  fstrManualID, fdblRMBHL, fstrBaseRMBType, fdblBaseRMBHL, fbitIsCheck, fdblBillMoney, fdblwq2, fdblwq3, "
        "  fdatMakeDate, fdatJsdate, fstr2) values "
        "  ('N1', 'C1', '甲印务', '123', '李四', 'RMB', 1, 'RMB', 1, 1, 600, 600, 600, '2026-10-01', '2026-10-31', 'Y1'),"
        "  ('N2', 'C1', '甲印务', '123', '李四', 'RMB', 1, 'RMB', 1, 1, 700, 700, 700, '2026-10-05', '2026-11-05', 'Y2'),"
        "  ('N3', 'C1', '甲印务', '123', '李四', 'RMB', 1, 'RMB', 1, 1, 100, 0, 100, '2026-09-01', '2026-09-30', ''),"
        "  ('N4', 'C1', '甲印务', '123', '李四', 'RMB', 1, 'RMB', 1, 0, 900, 0, 0, '2026-09-01', '2026-09-30', '');\n"
        "insert into SaleBillMaster (SSD, fstrCustomerID, fstrCustomerName, fstrOfficePhotoNo, fstrCustomerContactName, "
        "  fstrRMBType, fdblRMBHL, fstrBaseRMBType, fdblBaseRMBHL, fbitIsCheck, fdblBillMoney, fdblSkMoney, fdatMakeDate, "
        "  fdatjsDate) values "
        "  ('S1', 'C1', '甲印务', '888', '李四', 'RMB', 1, 'RMB', 1, 1, 400, 150, '2026-10-02', '2026-11-01'),"
        "  ('S2', 'C1', '甲印务', '888', '李四', 'RMB', 1, 'RMB', 1, 1, 100, 100, '2026-10-02', '2026-11-01');\n"
        "insert into SaleSettleMaster (SKD, fstrBillType, fstrCustomerID, fstrCustomerName, fbitIsCheck, fbitFk, fdbl3, fdbl4, "
        "  fdblBillMoney, fdatMakeDate, fstr1) values "
        "  ('K1', '客户', 'C1', '甲印务', 1, 1, 300, 300, 500, '2026-09-10', '已审核'),"
        "  ('K0', '客户', 'C1', '甲印务', 1, 1, 100, 0, 100, '2026-09-01', '已审核');\n"
        "insert into CustomerINIT (fstrCustomerID, fdblQmsl, fdblQmykp, Fdbl1, fdblbalancewai) values ('C1', 90, 60, 80, 150);\n"));
}

// Gives the first column of the first row, or an invalid QVariant when the query finds no row.
// That converts to 0 or an empty text, so a comparison with 0 passes for a missing row too; cases
// expecting a non-zero figure don't have this doubt.
QVariant scalar(db::Connection &con, const QString &sql, const QVariantMap &params = {})
{
    auto r = con.exec(sql, params);
    return r.next() ? r.value(0) : QVariant();
}

// "kind:source:balance" of every line, in order.
QStringList lineTexts(db::DataSet &d)
{
    // Walking the lines moves the current record and leaves it on the last one, so a caller that
    // needs a certain line has to move there again. QString::number without a format keeps six
    // significant digits: 12.5 and 700 come out whole, but a balance of seven digits would be
    // written with an exponent.
    QStringList out;
    for (int r = 0; r < d.recordCount(); ++r) {
        d.moveTo(r);
        out << d.value(QStringLiteral("fstr4")).toString().trimmed() + u':' + d.value(QStringLiteral("fstrSrcId")).toString().trimmed()
                   + u':' + QString::number(d.value(QStringLiteral("fdblBalanceMoney")).toDouble());
    }
    return out;
}

// Makes the found line current, which the window's line commands then act on, and returns false
// when no line names the source. The tests use it both ways: to choose a line and to prove that
// one is gone.
bool moveToSource(db::DataSet &d, const QString &src)
{
    return d.locate(QStringLiteral("fstrSrcId"), src);
}

// Saves through the save button, answering its question with yes.
void save(TFinan_Gathering_DocuFrm &w, ScriptedDialogService &dlg)
{
    // The answer has to be set before the click, because the question comes up while the click is
    // still being handled. Nothing is returned: a test reads the outcome from the master's state,
    // Browse after a stored bill and Insert when a new bill was refused.
    dlg.answerYesNo(true);
    QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
}

// Types `keys` into the write-off cell of the line of `source` as a person does: a click on the
// cell, then each key ("\b" is Backspace; no keys empties the cell); Tab leaves the cell unless
// `leave` is false.
bool typeWriteOff(TFinan_Gathering_DocuFrm &w, const QString &source, const QString &keys, bool leave = true)
{
    // Keys go to the focus widget of the active window, so a window that has lost activation would
    // never see them. It is activated only when needed, since a test may type several times in a
    // row.
    if (!w.isActiveWindow() && !testsupport::activate(&w))
        return false;
    db::DataSet &d = *w.detail();
    const int idx = d.fieldIndex(QStringLiteral("fstrSrcId"));
    int row = -1;
    // The row is looked up with valueAt, which takes a row number, so the current record is not
    // moved here and the click on the cell makes the change of line, as it does for a person.
    for (int r = 0; r < d.recordCount() && row < 0; ++r)
        if (d.valueAt(r, idx).toString().trimmed() == source)
            row = r;
    if (row < 0)
        return false;
    const QString field = QStringLiteral("fdblSkMoney");
    // Emptying is a case of its own because there is no key to send one by one; Key_unknown stands
    // for staying in the cell.
    if (keys.isEmpty())
        return testsupport::typeIntoCell(w.DBGridEh1, row, field, QString(), leave ? Qt::Key_Tab : Qt::Key_unknown);
    if (!testsupport::clickCell(w.DBGridEh1, row, field))
        return false;
    // One key at a time, so the window reacts to each text on the way and not just to the final
    // one: "255\b" passes through 2, 25 and 255 before it ends at 25, and "1,5" passes through a
    // readable 1 before the comma spoils it.
    for (const QChar ch : keys) {
        if (ch == u'\b')
            testsupport::pressKey(Qt::Key_Backspace);
        else
            testsupport::typeKeys(QString(ch));
    }
    if (leave)
        testsupport::pressKey(Qt::Key_Tab);
    // True means that the keys were sent, not that the bill took them: on an audited receipt the
    // call still succeeds while the write-off stays as it was.
    return true;
}

} // namespace

// Each case builds its own window on freshly seeded rows and drives it through the same members
// and buttons the program uses, then checks three places: the window's data sets, the scripted
// dialogs' messages and the rows in the database. Qt Test runs init and cleanup around every data
// row, so a case may change the basis freely.
class ReceiptDocumentTest : public QObject
{
    Q_OBJECT
private slots:
    // Unless a case names its basis, the receivables are kept by delivery note.
    void init() { ReceiptSourceType = QStringLiteral("送货单"); }
    // ReceiptSourceType is a global, so it would carry over into whatever runs next. Qt Test calls
    // cleanup after a failed check as well, which a reset at the end of a test body would miss.
    void cleanup() { ReceiptSourceType.clear(); }

    // The opening line by the sign of the customer's opening balance and the basis, then the
    // unused advances and the open documents of the basis.
    void openItems_data()
    {
        // The columns are the basis, the value put into fdblbalancewai, and the lines expected in
        // grid order. The used-up advance K0, the received note N3 and the unaudited note N4
        // appear in no row, so each comparison also proves that they are left out.
        QTest::addColumn<QString>("basis");
        QTest::addColumn<double>("balance");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("notes, receivable") << QStringLiteral("送货单") << 150.0
                                           << QStringList{"期初应收:QCYS:150", "预收款:K1:300", "送货单:N1:600", "送货单:N2:700"};
        // A negative balance becomes a line of another kind with a positive figure: -40 is shown
        // as 40 under QCYF.
        QTest::newRow("notes, prepayment") << QStringLiteral("送货单") << -40.0
                                           << QStringList{"期初预付:QCYF:40", "预收款:K1:300", "送货单:N1:600", "送货单:N2:700"};
        // With a balance of 0 there is no opening line at all, not one of 0, so the advance comes
        // first.
        QTest::newRow("notes, nothing open") << QStringLiteral("送货单") << 0.0
                                             << QStringList{"预收款:K1:300", "送货单:N1:600", "送货单:N2:700"};
        // Anything but "送货单" (an unknown text, the "0" of a list saved empty) keeps invoices.
        QTest::newRow("any other basis takes invoices") << QStringLiteral("xx") << 0.0
                                                        << QStringList{"期初应收:QCYS:80", "预收款:K1:300", "销售发票:S1:250"};
        QTest::newRow("saved empty takes invoices") << QStringLiteral("0") << 0.0
                                                    << QStringList{"期初应收:QCYS:80", "预收款:K1:300", "销售发票:S1:250"};
        // On this basis the opening line shows 80 although the balance column is 0, because the
        // figure comes from Fdbl1 and not from fdblbalancewai. S1 is listed with its rest of 250,
        // and S2, received in full, is missing.
        QTest::newRow("invoices") << QStringLiteral("销售发票") << 0.0 << QStringList{"期初应收:QCYS:80", "预收款:K1:300", "销售发票:S1:250"};
    }
    void openItems()
    {
        QFETCH(QString, basis);
        QFETCH(double, balance);
        RECEIPT_ENV;
        // Overrides the value from init, and does so before the window is built, so the row's
        // basis is in force from the window's first line of code.
        ReceiptSourceType = basis;
        // There is no where clause because the seed holds one opening row, that of C1; a second
        // customer in CustomerINIT would be changed too.
        con.execute(QStringLiteral("update CustomerINIT set fdblbalancewai = :b"), {{"b", balance}});
        TFinan_Gathering_DocuFrm w;
        // A payer can only be taken once there is a bill to put it on. The appended bill starts
        // with the customer kind, which the next check pins down, so no ChooseKind is needed
        // before TakeCustomer.
        w.master()->append();
        QCOMPARE(w.master()->value(QStringLiteral("fstrBillType")).toString(), QStringLiteral("客户"));
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        db::DataSet &d = *w.detail();
        QTEST(lineTexts(d), "lines");
        // 123 is the number on the customer's own record; the seeded invoices carry 888, so on the
        // invoice basis a number taken from the open documents would show up here.
        QCOMPARE(w.master()->value(QStringLiteral("fstrLinkTel")).toString(), QStringLiteral("123"));
        // The total of the unused advances: 300 of K1 and 0 of K0. It does not depend on the
        // basis, so it is the same in every row.
        QCOMPARE(w.DBNumberEditEh2->text().toDouble(), 300.0);
        // lineTexts has left the current record on the last line, and the opening line, where
        // there is one, is the first.
        d.first();
        // No period flagged for the openings: the opening line has no source date.
        if (d.value(QStringLiteral("fstr4")).toString().startsWith(QStringLiteral("期初")))
            QVERIFY(d.value(QStringLiteral("fdatBillDate")).isNull());
        // Only the row with a receivable opening on notes has these figures: the bill money of the
        // opening line is put together from two columns of CustomerINIT, and the order number Y1
        // of the note line comes from fstr2 of N1.
        if (basis == QStringLiteral("送货单") && balance > 0) {
            QCOMPARE(d.value(QStringLiteral("fdblBillMoney")).toDouble(), 150.0); // 60 + 90
            moveToSource(d, QStringLiteral("N1"));
            QCOMPARE(d.value(QStringLiteral("fstrDdId")).toString(), QStringLiteral("Y1"));
        }
    }

    // On a new bill the clerk clicks the advance line's 预收款对应单据 cell: the button is there,
    // and the list it opens stands under the cell with every bill number and amount whole.
    // A payer code typed into the code box and left with Tab is taken as the picker's choice is,
    // the payer's open items with it; an unknown code is said and the bill keeps its payer.
    void typedPayerCodeIsTaken()
    {
        RECEIPT_ENV;
        TFinan_Gathering_DocuFrm w;
        w.resize(1000, 700);
        // The test works with real clicks and keys, which need an active window. The cases that
        // call TakeCustomer directly can do without it until they type.
        QVERIFY(testsupport::activate(&w));
        w.master()->append();
        // Ctrl+A selects what the box holds, so the second code replaces the first; without it the
        // box would get C9 added to C1. Leaving with Tab is what makes the window take the code,
        // so nothing may be checked before that key.
        auto type = [&](const QString &code) {
            QTest::mouseClick(w.CustomerIdEdt, Qt::LeftButton);
            testsupport::pressKey(Qt::Key_A, Qt::ControlModifier);
            testsupport::typeKeys(code);
            testsupport::pressKey(Qt::Key_Tab);
        };
        type(QStringLiteral("C1"));
        QCOMPARE(w.master()->value(QStringLiteral("fstrCustomerID")).toString().trimmed(), QStringLiteral("C1"));
        QCOMPARE(w.master()->value(QStringLiteral("fstrCustomerName")).toString().trimmed(), QStringLiteral("甲印务"));
        // Finding N1 proves that typing the code loaded the open items as well as filling in the
        // name.
        QVERIFY(moveToSource(*w.detail(), QStringLiteral("N1")));
        QCOMPARE(dlg.texts(Kind::Message), QStringList());
        // The seed has C1 and C2 only. The refusal must put the old code back into the box as well
        // as keep it in the bill, otherwise the two would disagree on screen.
        type(QStringLiteral("C9"));
        QCOMPARE(dlg.texts(Kind::Message), QStringList{QStringLiteral("客户不存在,请重新选择客户")});
        QCOMPARE(w.master()->value(QStringLiteral("fstrCustomerID")).toString().trimmed(), QStringLiteral("C1"));
        QCOMPARE(w.CustomerIdEdt->text().trimmed(), QStringLiteral("C1"));
        w.master()->cancel();
    }

    void matchListUnderTheAdvanceCell()
    {
        RECEIPT_ENV;
        ReceiptSourceType = QStringLiteral("销售发票");
        // A number of 15 characters and an amount with a decimal make the list's columns work
        // harder than S1 with its 250 does, so a column too narrow for real numbers is noticed.
        // Nothing has been received on it, so it is open in full.
        con.execute(QStringLiteral("insert into SaleBillMaster (SSD, fstrCustomerID, fstrCustomerName, fbitIsCheck, fdblBillMoney, "
                                   "fdblSkMoney, fdatMakeDate, fdatjsDate) values ('SSD202612000456', 'C1', '甲印务', 1, "
                                   "17345.5, 0, '2026-10-03', '2026-11-02')"));
        TFinan_Gathering_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        w.master()->append();
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        QVERIFY(moveToSource(*w.detail(), QStringLiteral("K1")));
        const int row = w.detail()->currentRow();
        // Puts the current record on another line than the advance, so that the helper starts away
        // from the cell it is to use. The next check makes sure of it: row is above 0 because the
        // opening line of 80 stands first.
        w.detail()->first();
        QVERIFY(row > 0);
        const QString faults = financetest::matchListFaults(&w, w.DBGridEh1, row, QStringLiteral("fstrMemo"), w.ListGrd);
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
        // The two open invoices, S1 and the one inserted above. The opening line and the advance
        // are open items too but are not offered for a match, and S2 has nothing left to receive.
        QCOMPARE(w.ListGrd->dataSet()->recordCount(), 2);
    }

    // With a flagged opening period its date dates the opening line.
    void openingPeriodDate()
    {
        RECEIPT_ENV;
        // Flags every period in the table with the same date, so the case does not depend on which
        // periods the scratch database starts with.
        con.execute(QStringLiteral("update AccountPeriod set fbitIsYSK = 1, fdatYSK = '2026-01-01'"));
        TFinan_Gathering_DocuFrm w;
        w.master()->append();
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        w.detail()->first();
        QCOMPARE(w.detail()->value(QStringLiteral("fdatBillDate")).toDate(), QDate(2026, 1, 1));
    }

    // Write-offs typed into the grid with real keys: the amount follows the text as it changes,
    // a full-width stop reads as a decimal point, a text ending in "." waits, Backspace corrects,
    // an emptied cell drops its figure, advance lines never count; a save through the button
    // stores what the window shows.
    void typing_data()
    {
        // The expected write-offs are listed by source number, because the test compares them with
        // a sorted list and with a query ordered by that column. A new row has to keep to this
        // order, as in "K1:300" before "N1:600".
        QTest::addColumn<QStringList>("steps");   // "source=keys", each left with Tab
        QTest::addColumn<QString>("shown");       // the editor's text after the last step's keys
        QTest::addColumn<QStringList>("writeOffs"); // "source:amount" of the lines written off
        QTest::addColumn<double>("amount");
        QTest::newRow("one figure") << QStringList{"N1=250"} << QStringLiteral("250") << QStringList{"N1:250"} << 250.0;
        QTest::newRow("backspace") << QStringList{"N1=255\b"} << QStringLiteral("25") << QStringList{"N1:25"} << 25.0;
        QTest::newRow("full-width stop") << QStringList{QStringLiteral("N1=12。5")} << QStringLiteral("12.5") << QStringList{"N1:12.5"}
                                         << 12.5;
        QTest::newRow("trailing stop waits") << QStringList{"N1=100."} << QStringLiteral("100.") << QStringList{"N1:100"} << 100.0;
        // The editor keeps the text as typed while the field holds the money value: 100.456 stays
        // on screen and 100.46 is counted and stored.
        QTest::newRow("money rounding") << QStringList{"N1=100.456"} << QStringLiteral("100.456") << QStringList{"N1:100.46"} << 100.46;
        QTest::newRow("two lines") << QStringList{"N1=600", "N2=100"} << QStringLiteral("100") << QStringList{"N1:600", "N2:100"}
                                   << 700.0;
        // The 300 on the advance is kept as that line's own write-off and is saved with it, but
        // the amount stays at the 600 of N1.
        QTest::newRow("advance line does not count") << QStringList{"N1=600", "K1=300"} << QStringLiteral("300")
                                                     << QStringList{"K1:300", "N1:600"} << 600.0;
        // A comma makes no number: the line keeps the last number read.
        QTest::newRow("comma") << QStringList{"N1=1,5"} << QStringLiteral("1,5") << QStringList{"N1:1"} << 1.0;
        // N1 is visited twice: 600 and 100 make 700, then emptying N1 takes its 600 off again and
        // leaves 100. The emptied line must also be missing from the saved lines.
        QTest::newRow("emptied cell") << QStringList{"N1=600", "N2=100", "N1="} << QString() << QStringList{"N2:100"} << 100.0;
    }
    void typing()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, shown);
        QFETCH(QStringList, writeOffs);
        QFETCH(double, amount);
        RECEIPT_ENV;
        ReceiptSourceType = QStringLiteral("送货单");
        TFinan_Gathering_DocuFrm w;
        w.master()->append();
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        for (int i = 0; i < steps.size(); ++i) {
            // The last cell is not left, because the editor's text and the amount are to be
            // checked while the clerk is still in it. This is what shows that the amount follows
            // each key and does not wait for the cell to be left.
            const bool last = i == steps.size() - 1;
            QVERIFY2(typeWriteOff(w, steps[i].section(u'=', 0, 0), steps[i].section(u'=', 1), !last),
                     qPrintable(steps[i] + QStringLiteral(" / focus: ") + testsupport::focusName()));
        }
        // Without an open editor the text comparison below would mean nothing, so its absence is
        // reported with the widget that holds the focus instead.
        QVERIFY2(w.DBGridEh1->editor(), qPrintable(testsupport::focusName()));
        QCOMPARE(w.DBGridEh1->editorText(), shown);
        QCOMPARE(w.master()->value(QStringLiteral("fdbl1")).toDouble(), amount);
        // Leaving the cell ends the typing, and the amount box must then show the same figure as
        // the field did before.
        testsupport::pressKey(Qt::Key_Tab);
        QCOMPARE(w.MoneyEdt->text().toDouble(), amount);

        save(w, dlg);
        QCOMPARE(w.master()->state(), State::Browse);
        // The lines as the window holds them once saved.
        QStringList got;
        db::DataSet &d = *w.detail();
        for (int r = 0; r < d.recordCount(); ++r)
            if (d.valueAt(r, d.fieldIndex(QStringLiteral("fdblSkMoney"))).toDouble() != 0)
                got << d.valueAt(r, d.fieldIndex(QStringLiteral("fstrSrcId"))).toString().trimmed() + u':'
                           + QString::number(d.valueAt(r, d.fieldIndex(QStringLiteral("fdblSkMoney"))).toDouble());
        // The window holds its lines in the order they were loaded, while the expected list goes
        // by source number.
        got.sort();
        QCOMPARE(got, writeOffs);
        const QString no = w.master()->value(QStringLiteral("SKD")).toString().trimmed();
        QCOMPARE(scalar(con, QStringLiteral("select fdbl1 from SaleSettleMaster where SKD = :n"), {{"n", no}}).toDouble(), amount);
        QStringList stored;
        // Read back from the table and not from the window, so a difference between what is shown
        // and what is stored is found. The query does not leave out zero lines: an equal list
        // proves that the save stored none.
        auto r = con.exec(QStringLiteral("select fstrSrcId, fdblSkMoney from SaleSettleDetail where SKD = :n order by fstrSrcId"),
                          {{"n", no}});
        while (r.next())
            stored << r.value(0).toString().trimmed() + u':' + QString::number(r.value(1).toDouble());
        QCOMPARE(stored, writeOffs);
    }

    // Typing into a saved receipt puts it into edit state at the first key, which is kept.
    void typingIntoSavedReceipt()
    {
        RECEIPT_ENV;
        ReceiptSourceType = QStringLiteral("送货单");
        TFinan_Gathering_DocuFrm w;
        w.master()->append();
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        QVERIFY(typeWriteOff(w, QStringLiteral("N1"), QStringLiteral("600")));
        save(w, dlg);
        QCOMPARE(w.master()->state(), State::Browse);
        const QString no = w.master()->value(QStringLiteral("SKD")).toString().trimmed();
        // The 450 replaces the 600. If the first key were lost in the change to edit state the
        // line would hold 50, and if the old text stayed it would hold both figures run together.
        QVERIFY(typeWriteOff(w, QStringLiteral("N1"), QStringLiteral("450")));
        QCOMPARE(w.master()->state(), State::Edit);
        // Tab went on to the next line's cell that takes typing: the figure is on N1's line.
        const db::DataSet &d = *w.detail();
        int n1 = -1;
        for (int r = 0; r < d.recordCount() && n1 < 0; ++r)
            if (d.valueAt(r, d.fieldIndex(QStringLiteral("fstrSrcId"))).toString().trimmed() == QLatin1String("N1"))
                n1 = r;
        QVERIFY(n1 >= 0);
        QCOMPARE(d.valueAt(n1, d.fieldIndex(QStringLiteral("fdblSkMoney"))).toDouble(), 450.0);
        QCOMPARE(w.master()->value(QStringLiteral("fdbl1")).toDouble(), 450.0);
        // The number was noted before the edit, so the query below also proves that the second
        // save updated the same receipt.
        save(w, dlg);
        QCOMPARE(w.master()->state(), State::Browse);
        QCOMPARE(scalar(con, QStringLiteral("select fdbl1 from SaleSettleMaster where SKD = :n"), {{"n", no}}).toDouble(), 450.0);
    }

    // "复制余额" writes the line's balance off, and the amount follows.
    void copyBalance()
    {
        RECEIPT_ENV;
        ReceiptSourceType = QStringLiteral("送货单");
        TFinan_Gathering_DocuFrm w;
        w.master()->append();
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        QVERIFY(typeWriteOff(w, QStringLiteral("N1"), QStringLiteral("100")));
        // The command works on the current line, so N2 is made current first; typing has left the
        // record where Tab took it.
        QVERIFY(moveToSource(*w.detail(), QStringLiteral("N2")));
        w.CopyBalanceItm->trigger();
        QCOMPARE(w.detail()->value(QStringLiteral("fdblSkMoney")).toDouble(), 700.0);
        // 100 typed on N1 and the 700 copied on N2. The copied figure must be added to the typed
        // one, not take its place.
        QCOMPARE(w.master()->value(QStringLiteral("fdbl1")).toDouble(), 800.0);
    }

    void allocation_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("matchAdvance");
        QTest::addColumn<QStringList>("writeOffs"); // "source:amount" of the lines
        QTest::addColumn<double>("advance");
        // The amount is spent from the first open note on: N1 takes its 600, which leaves 400 for
        // N2, and nothing is left over. An advance that is not matched gets nothing.
        QTest::newRow("1000 over 600 and 700") << 1000.0 << false << QStringList{"K1:0", "N1:600", "N2:400"} << 0.0;
        // The matched advance is written off with its full 300, but this neither uses up nor adds
        // to the 1000, so N1 and N2 get the same as in the row above.
        QTest::newRow("matched advance keeps its balance") << 1000.0 << true << QStringList{"K1:300", "N1:600", "N2:400"} << 0.0;
        // The notes can take 600 + 700 = 1300 at most; the other 200 of the 1500 become a new
        // advance on this receipt.
        QTest::newRow("more than the items") << 1500.0 << false << QStringList{"K1:0", "N1:600", "N2:700"} << 200.0;
    }
    void allocation()
    {
        QFETCH(double, amount);
        QFETCH(bool, matchAdvance);
        QFETCH(double, advance);
        RECEIPT_ENV;
        // Takes the opening line away. Left at 150 it would be one more line in the list compared
        // below.
        con.execute(QStringLiteral("update CustomerINIT set fdblbalancewai = 0"));
        TFinan_Gathering_DocuFrm w;
        w.master()->append();
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        db::DataSet &d = *w.detail();
        if (matchAdvance) {
            // TakeMatch writes to the current line, so the advance has to be current when N2 is
            // chosen for it.
            moveToSource(d, QStringLiteral("K1"));
            QVERIFY(w.TakeMatch(QStringLiteral("N2")));
        }
        // The amount is set in the field and in the box, since no key is typed here that would
        // carry it from one to the other.
        w.master()->setValue(QStringLiteral("fdbl1"), amount);
        w.MoneyEdt->setText(QString::number(amount));
        w.Allocate();
        QStringList got;
        for (int r = 0; r < d.recordCount(); ++r) {
            d.moveTo(r);
            got << d.value(QStringLiteral("fstrSrcId")).toString().trimmed() + u':'
                       + QString::number(d.value(QStringLiteral("fdblSkMoney")).toDouble());
        }
        QTEST(got, "writeOffs");
        // fbitFk must be set just when money is left over: 1000 leaves 0 and the flag off, 1500
        // leaves 200 and the flag on. A new advance is wholly unused, so fdbl3 and fdbl4 start out
        // equal.
        QCOMPARE(w.master()->value(QStringLiteral("fbitFk")).toInt() != 0, advance > 0);
        QCOMPARE(w.master()->value(QStringLiteral("fdbl3")).toDouble(), advance);
        QCOMPARE(w.master()->value(QStringLiteral("fdbl4")).toDouble(), advance);
    }

    // Saving: zero lines removed and the rest renumbered, the amount from the write-offs, base
    // money at rate 0 as at 1; the bill keeps the number it showed (the first of the counter,
    // none skipped), so the money lines recorded under it before the save stay with it.
    void saveAndNumbering()
    {
        RECEIPT_ENV;
        con.execute(QStringLiteral("update CustomerINIT set fdblbalancewai = 0"));
        TFinan_Gathering_DocuFrm w;
        w.master()->append();
        // The number is read before anything is saved, because the point is that saving does not
        // change it.
        const QString provisional = w.master()->value(QStringLiteral("SKD")).toString().trimmed();
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        // A rate of 0 taken as it is would make the base money 0; the check on fdblBillMoney below
        // expects the full 250.
        w.master()->setValue(QStringLiteral("fdblRMBHL"), 0.0);
        db::DataSet &d = *w.detail();
        QVERIFY(typeWriteOff(w, QStringLiteral("N2"), QStringLiteral("250")));
        d.post();
        // Two money lines under the number shown so far, one by the logged-in user and one by
        // someone else, so that a rule treating them differently would be seen. Their amounts
        // differ to give the later query a fixed order.
        con.execute(QStringLiteral("insert into WasteBook (BillNo, fstrMakePerson, CwInMoney) values (:n, :u, 100), (:n, 'other', 50)"),
                    {{"n", provisional}, {"u", LoginUserName}});
        save(w, dlg);
        QCOMPARE(w.master()->state(), State::Browse);
        const QString no = w.master()->value(QStringLiteral("SKD")).toString().trimmed();
        QCOMPARE(no, provisional);
        QVERIFY2(no.endsWith(QStringLiteral("0001")), qPrintable(no));
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from SaleSettleDetail where SKD = :n"), {{"n", no}}).toInt(), 1);
        // N2 stood behind the advance and N1 when it was loaded. With those zero lines removed it
        // must be numbered 1 and not keep its old place.
        QCOMPARE(scalar(con, QStringLiteral("select fstrSrcId || ':' || fintOrder from SaleSettleDetail where SKD = :n"), {{"n", no}})
                     .toString(),
                 QStringLiteral("N2:1"));
        QCOMPARE(scalar(con, QStringLiteral("select fdbl1 from SaleSettleMaster where SKD = :n"), {{"n", no}}).toDouble(), 250.0);
        QCOMPARE(scalar(con, QStringLiteral("select fdblBillMoney from SaleSettleMaster where SKD = :n"), {{"n", no}}).toDouble(), 250.0);
        QCOMPARE(scalar(con, QStringLiteral("select fstr1 from SaleSettleMaster where SKD = :n"), {{"n", no}}).toString(),
                 QStringLiteral("未定"));
        // Ordered by amount, so the line of 50 by the other user comes before the line of 100.
        // Neither may have moved to another number.
        QCOMPARE(scalar(con, QStringLiteral("select string_agg(BillNo || ':' || fstrMakePerson, ',' order by CwInMoney) from WasteBook"))
                     .toString(),
                 provisional + QStringLiteral(":other,") + no + u':' + LoginUserName);

        // Deleting the receipt deletes its money lines.
        con.execute(QStringLiteral("update WasteBook set BillNo = :n"), {{"n", no}});
        dlg.answerYesNo(true);
        // The count over the whole WasteBook must be 0 afterwards, so the other user's line has to
        // go with the receipt too, not just the lines of the one who deletes it.
        w.DelBillActExecute();
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from SaleSettleMaster where SKD = :n"), {{"n", no}}).toInt(), 0);
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from WasteBook")).toInt(), 0);
    }

    // Each row adds one detail line to the database: two let another bill use advance K1, the
    // third belongs to K1 itself.
    void deleteRefusedWhileItsAdvanceIsUsed_data()
    {
        QTest::addColumn<QString>("user");    // the bill using advance K1
        QTest::addColumn<QString>("refusal"); // empty: K1 goes
        QTest::newRow("later receipt") << "insert into SaleSettleMaster (SKD, fbitIsCheck, fstr1) values ('K2', 0, '未定'); "
                                          "insert into SaleSettleDetail (SKD, fintOrder, fstr4, fstrSrcId, fdblSkMoney) "
                                          "values ('K2', 1, '预收款', 'K1', 100)"
                                       << "已被收款单调用,不好删除,详情:单号K2";
        QTest::newRow("payment paying it back") << "insert into StockSettleMaster (FKD, fbitIsCheck) values ('F1', 0); "
                                                   "insert into StockSettleDetail (FKD, fintOrder, fstr4, fstrSrcId, fdblFKMoney) "
                                                   "values ('F1', 1, '预收款', 'K1', 100)"
                                                << "已被付款单调用,不好删除,详情:单号F1";
        // A line of the receipt's own, settling note N1 with 200, is no use of its advance by
        // another bill. It must not block the deletion.
        QTest::newRow("a line of its own") << "insert into SaleSettleDetail (SKD, fintOrder, fstr4, fstrSrcId, fdblSkMoney) "
                                                    "values ('K1', 1, '送货单', 'N1', 200)"
                                                 << QString();
    }
    // "删除单据" of an open receipt whose advance an open receipt uses or a payment pays back
    // (the advance un-audited since) refuses before it asks, and the receipt stays.
    void deleteRefusedWhileItsAdvanceIsUsed()
    {
        QFETCH(QString, user);
        QFETCH(QString, refusal);
        RECEIPT_ENV;
        // The seed has K1 audited, so it is opened again here. It is also given the logged-in user
        // as its maker, so that the delete command is available and only the use of the advance
        // can stop it.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update SaleSettleMaster set fbitIsCheck = 0, fstr1 = '未定', fstrMakePerson = :u, "
                                   "fstrMakePersonID = :i where SKD = 'K1'"),
                    {{"u", LoginUserName}, {"i", LoginUserId}});
        // The row's text may hold several statements, which are run one by one. The separator is a
        // semicolon with a space, so no value in them may contain that pair.
        for (const QString &st : user.split(QStringLiteral("; ")))
            con.execute(st);
        TFinan_Gathering_DocuFrm w;
        QVERIFY(testsupport::activate(&w));
        w.OpenBill(QStringLiteral("K1"));
        // Lets posted events run before the state of the delete command is checked.
        QCoreApplication::processEvents();
        QVERIFY(w.DelBillAct->isEnabled());
        // Yes is ready as an answer even for the rows that must refuse: if the window did ask, K1
        // would be deleted and the count below would show it.
        dlg.answerYesNo(true);
        // Delivered as the application delivers a click: an error escaping it is shown.
        DeliverGuarded([&] {
            w.DelBillAct->trigger();
            return true;
        });
        const int left = scalar(con, QStringLiteral("select count(*) from SaleSettleMaster where SKD = 'K1'")).toInt();
        if (refusal.isEmpty()) {
            QCOMPARE(dlg.texts(Kind::Message), QStringList());
            QCOMPARE(left, 0);
            return;
        }
        QCOMPARE(dlg.texts(Kind::Message), QStringList{refusal});
        QVERIFY(dlg.texts(Kind::YesNo).isEmpty());
        QCOMPARE(left, 1);
    }

    // An empty message means that the bill must save. The rows differ in kind, payer, write-offs
    // and advance, so together they mark the border between a refused and an accepted bill.
    void saveRefusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("payer");
        QTest::addColumn<QString>("writeOffs"); // "source=amount;…"
        QTest::addColumn<double>("advance");
        QTest::addColumn<QString>("message");
        QTest::newRow("no payer") << QStringLiteral("客户") << QString() << QString() << 0.0 << QStringLiteral("'名称'不能为空");
        // A customer's receipt needs at least one written-off line or an advance; the supplier row
        // below saves with neither.
        QTest::newRow("customer without lines") << QStringLiteral("客户") << QStringLiteral("C1") << QString() << 0.0
                                                << QStringLiteral("要严格对应单据付款");
        // There are written-off lines here, so the check for lines lets the bill through, but 100
        // - 100 leaves an amount of 0 and the next check stops it.
        QTest::newRow("write-offs summing to 0") << QStringLiteral("客户") << QStringLiteral("C1") << QStringLiteral("N1=100;N2=-100")
                                                 << 0.0 << QStringLiteral("'金额'不能为空");
        QTest::newRow("customer advance only") << QStringLiteral("客户") << QStringLiteral("C1") << QString() << 500.0 << QString();
        QTest::newRow("supplier without lines") << QStringLiteral("供应商") << QStringLiteral("G1") << QString() << 0.0 << QString();
        // The amount is 0 here as well, since advance lines do not count, yet the bill saves:
        // settling with an advance alone is allowed, unlike ordinary write-offs that cancel each
        // other out.
        QTest::newRow("only advance lines") << QStringLiteral("客户") << QStringLiteral("C1") << QStringLiteral("K1=300") << 0.0
                                            << QString();
    }
    void saveRefusals()
    {
        QFETCH(QString, kind);
        QFETCH(QString, payer);
        QFETCH(QString, writeOffs);
        QFETCH(double, advance);
        QFETCH(QString, message);
        RECEIPT_ENV;
        TFinan_Gathering_DocuFrm w;
        w.master()->append();
        QVERIFY(w.ChooseKind(kind));
        if (kind == QStringLiteral("供应商"))
            QVERIFY(w.TakeSupplier(payer));
        else if (!payer.isEmpty())
            QVERIFY(w.TakeCustomer(payer));
        db::DataSet &d = *w.detail();
        // Without SkipEmptyParts an empty text would give one empty item, and typing would then
        // look for a line with no source and fail.
        for (const QString &item : writeOffs.split(u';', Qt::SkipEmptyParts)) {
            QVERIFY(typeWriteOff(w, item.section(u'=', 0, 0), item.section(u'=', 1)));
            d.post();
        }
        // Does by hand what typing an advance would do: flag, field and box are filled, then the
        // window's own handler for a typed advance is called with the same text.
        if (advance != 0) {
            w.master()->setValue(QStringLiteral("fbitFk"), 1);
            w.master()->setValue(QStringLiteral("fdbl3"), advance);
            w.DBNumberEditEh1->setText(QString::number(advance));
            w.AdvanceTyped(QString::number(advance));
        }
        // Counted just before the save, because the seed already holds two receipts and the check
        // is on the difference: one more, or none.
        const int before = scalar(con, QStringLiteral("select count(*) from SaleSettleMaster")).toInt();
        save(w, dlg);
        if (message.isEmpty()) {
            QCOMPARE(w.master()->state(), State::Browse);
            QCOMPARE(scalar(con, QStringLiteral("select count(*) from SaleSettleMaster")).toInt(), before + 1);
            const QString no = w.master()->value(QStringLiteral("SKD")).toString();
            // A new advance starts with all of it unused: 500 in the row with an advance and 0 in
            // the others.
            QCOMPARE(scalar(con, QStringLiteral("select fdbl4 from SaleSettleMaster where SKD = :n"), {{"n", no}}).toDouble(), advance);
        } else {
            // value() gives an empty text when there was no message at all, so the comparison
            // fails cleanly where last() on an empty list would be undefined.
            QCOMPARE(dlg.texts(Kind::Message).value(dlg.texts(Kind::Message).size() - 1), message);
            QCOMPARE(w.master()->state(), State::Insert);
            QCOMPARE(scalar(con, QStringLiteral("select count(*) from SaleSettleMaster")).toInt(), before);
        }
    }

    // An audited receipt refuses every change of kind, payer, write-off and match.
    void closedBillRefusals()
    {
        RECEIPT_ENV;
        // Gives the audited K1 a line with a write-off of 100, so there is something that the
        // refused commands could have changed.
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into SaleSettleDetail (SKD, fintOrder, fstr4, fstrSrcId, fdblBalanceMoney, fdblSkMoney) "
                                   "values ('K1', 1, '预收款', 'K0', 100, 100)"));
        TFinan_Gathering_DocuFrm w;
        w.OpenBill(QStringLiteral("K1"));
        QVERIFY(!w.ChooseKind(QStringLiteral("供应商")));
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("不能修改，请先消审单据"));
        QVERIFY(!w.TakeMatch(QStringLiteral("N1")));
        w.CopyBalance();
        QVERIFY(typeWriteOff(w, QStringLiteral("K0"), QStringLiteral("5")));
        QCOMPARE(w.detail()->value(QStringLiteral("fdblSkMoney")).toDouble(), 100.0);
        // One message for each refused attempt: the kind, the match, the copied balance and the
        // typed 5. Typing must use a single key here, since the count allows just one message for
        // it.
        QCOMPARE(dlg.texts(Kind::Message).size(), 4);
        for (const QString &t : dlg.texts(Kind::Message))
            QCOMPARE(t, QStringLiteral("不能修改，请先消审单据"));
        // Called after the loop because the payer has a refusal text of its own, which the loop
        // would not accept.
        QVERIFY(!w.PayerPick());
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("已经输入凭证,不能更换客户"));
        QCOMPARE(w.master()->state(), State::Browse);
        // The match cell is still empty, so TakeMatch was refused before it wrote anything.
        QCOMPARE(w.detail()->value(QStringLiteral("fstrMemo")).toString(), QString());
        QVERIFY(!w.SkBtn->isEnabled());
    }

    // "调 整" on an advance line closes that advance (bound, logged) and drops the line; "no"
    // changes nothing.
    void advanceClose()
    {
        RECEIPT_ENV;
        TFinan_Gathering_DocuFrm w;
        w.master()->append();
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        db::DataSet &d = *w.detail();
        QVERIFY(moveToSource(d, QStringLiteral("K1")));
        // Answered no first, on the same line and bill, so that the second call starts from an
        // unchanged advance of 300.
        dlg.answerYesNo(false);
        w.AdjustLine();
        QCOMPARE(scalar(con, QStringLiteral("select fdbl4 from SaleSettleMaster where SKD = 'K1'")).toDouble(), 300.0);
        dlg.answerYesNo(true);
        w.AdjustLine();
        QCOMPARE(dlg.texts(Kind::YesNo).last(), QStringLiteral("你确定调整未清应收吗?"));
        QCOMPARE(scalar(con, QStringLiteral("select fdbl4 from SaleSettleMaster where SKD = 'K1'")).toDouble(), 0.0);
        QVERIFY(!moveToSource(d, QStringLiteral("K1")));
        // The whole log is joined into one text, so an entry from the refused first call would
        // show up as a second item. The casts to numeric(18,0) drop the decimals and make the old
        // and new figures read 300 and 0.
        QCOMPARE(scalar(con, QStringLiteral("select string_agg(fstrSourceType || ':' || fstrPartyID || ':' || fstrBillNo || ':' "
                                            "|| fdblOld::numeric(18,0) || ':' || fdblNew::numeric(18,0) || ':' || fstrUser, ',') "
                                            "from Cwgl_AlterWqLog"))
                     .toString(),
                 QStringLiteral("预收款:C1:K1:300:0:") + LoginUserName);
    }

    // "调 整" on an open item hands it to the receivable adjustment dialog by its fields and
    // loads the open items again after a successful adjustment.
    void adjustOpenItem()
    {
        RECEIPT_ENV;
        // A plain widget registered under the dialog's class name is enough, because the window
        // passes its values as named properties and needs nothing of the dialog's type.
        RegisterWindow(QStringLiteral("TFinan_NotSettleReceivable_DocuFrm"), WindowKind::Edit, [] { return new QWidget; });
        TFinan_Gathering_DocuFrm w;
        w.master()->append();
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        QVERIFY(moveToSource(*w.detail(), QStringLiteral("N1")));
        QVariantMap seen;
        dlg.answerYesNo(true);
        // The handler takes the place of the clerk in the modal dialog and runs inside AdjustLine.
        // It reads the properties, does the adjustment in the database and reports it through the
        // Adjusted property and the result 1.
        dlg.onModal([&](QWidget *shown) {
            for (const char *p : {"AdjustSourceType", "AdjustBillNo", "AdjustPartyId", "AdjustAmount", "AdjustDate"})
                seen[QLatin1String(p)] = shown->property(p);
            con.execute(QStringLiteral("update OWarehouseMaster set fdblwq2 = 0 where CKD = 'N1'"));
            shown->setProperty("Adjusted", true);
            return 1;
        });
        w.AdjustLine();
        // The registry is global. It is emptied before the comparisons because a failed one
        // returns from the test at once.
        ClearWindowRegistry();
        QCOMPARE(seen.value("AdjustSourceType").toString(), QStringLiteral("送货单"));
        QCOMPARE(seen.value("AdjustBillNo").toString(), QStringLiteral("N1"));
        QCOMPARE(seen.value("AdjustPartyId").toString(), QStringLiteral("C1"));
        // The amount is handed over as text with two decimals, and the date is N1's due date of
        // 2026-10-31, not the day it was made.
        QCOMPARE(seen.value("AdjustAmount").toString(), QStringLiteral("600.00"));
        QCOMPARE(seen.value("AdjustDate").toString(), QStringLiteral("2026-10-31"));
        // N1 was set to 0 in the database only, so its absence here proves that the items were
        // loaded again. The opening line and the advance are unchanged.
        QCOMPARE(lineTexts(*w.detail()), (QStringList{"期初应收:QCYS:150", "预收款:K1:300", "送货单:N2:700"}));
    }

    // The settlement button hands the saved receipt to the settlement dialog by its fields and
    // reloads the receipt afterwards.
    void settlementHandOver()
    {
        RECEIPT_ENV;
        QWidget dialog;
        RegisterWindow(QStringLiteral("TFinan_Qathering_DocuFrm"), WindowKind::Edit, [&] { return new QWidget; });
        TFinan_Gathering_DocuFrm w;
        w.master()->append();
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        QVERIFY(typeWriteOff(w, QStringLiteral("N1"), QStringLiteral("600")));
        // A plain save says nothing of the audit; the audit command tells the clerk where the
        // receipt is audited, and leaves it open.
        const qsizetype before = dlg.texts(Kind::Message).size();
        save(w, dlg);
        QCOMPARE(w.master()->state(), State::Browse);
        QCOMPARE(dlg.texts(Kind::Message).mid(before), QStringList{});
        const QString no = w.master()->value(QStringLiteral("SKD")).toString().trimmed();
        // On an open receipt this command only gives the message. On an audited one the same
        // command un-audits, as the next test uses it.
        w.CheckAct->trigger();
        QCOMPARE(dlg.texts(Kind::Message).mid(before),
                 QStringList{QStringLiteral("收款单由“收款”审核：请点“收款”录入收款方式，合计达到单据金额时即审核")});
        QCOMPARE(w.master()->value(QStringLiteral("fbitIsCheck")).toInt(), 0);
        QVariantMap seen;
        // The handler reads what the receipt window set on the dialog before showing it.
        dlg.onModal([&](QWidget *shown) {
            for (const char *p : {"SettleBillNo", "SettleBillMoney", "SettleMaker", "PayerCaption", "CurrencyCaption"})
                seen[QLatin1String(p)] = shown->property(p);
            // The dialog audits the bill itself.
            testsupport::executeOnAuditRoad(con, QStringLiteral("update SaleSettleMaster set fbitIsCheck = 1, fstr1 = '已审核' where SKD = :n"), {{"n", no}});
            return 1;
        });
        w.Settle();
        ClearWindowRegistry();
        QCOMPARE(seen.value("SettleBillNo").toString(), no);
        QCOMPARE(seen.value("SettleBillMoney").toDouble(), 600.0);
        QCOMPARE(seen.value("SettleMaker").toString(), LoginUserName);
        QCOMPARE(seen.value("PayerCaption").toString(), QStringLiteral("甲印务"));
        // The audit was written to the table by the handler and never to the window, so the flag
        // can be seen here only if the window has read the bill again.
        QVERIFY(w.master()->value(QStringLiteral("fbitIsCheck")).toInt() != 0);
        QVERIFY(!w.SkBtn->isEnabled());
    }

    // 应收款 and 到期应收 are read again once the settlement has audited the receipt, and again
    // after the receipt is un-audited.
    void receivablesFollowAuditAndUnaudit()
    {
        RECEIPT_ENV;
        ReceiptSourceType = QStringLiteral("送货单");
        // The basis is kept in the global and in the stored option, and both are set to the same
        // text so that no reader can find another one.
        financefixture::setOption(con, QStringLiteral("YbszCbm7"), ReceiptSourceType);
        // Both notes fall due the day before the login date, so all that is owed is also overdue
        // and the two boxes must agree. The date is counted from LoginDate and not fixed, so the
        // case does not age.
        con.execute(QStringLiteral("update OWarehouseMaster set fdatJsdate = :d where CKD in ('N1', 'N2')"),
                    {{"d", QDateTime(LoginDate.addDays(-1), QTime(0, 0))}});
        RegisterWindow(QStringLiteral("TFinan_Qathering_DocuFrm"), WindowKind::Edit, [] { return new QWidget; });
        TFinan_Gathering_DocuFrm w;
        w.master()->append();
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        // The opening 150 and the notes' 600 and 700, less the unused advance of 300.
        QCOMPARE(w.YskEdt->text(), QStringLiteral("1150.00"));
        QCOMPARE(w.DqysEdt->text(), QStringLiteral("1150.00"));
        QVERIFY(typeWriteOff(w, QStringLiteral("N1"), QStringLiteral("600")));
        save(w, dlg);
        QCOMPARE(w.master()->state(), State::Browse);
        const QString no = w.master()->value(QStringLiteral("SKD")).toString().trimmed();
        dlg.onModal([&](QWidget *) {
            // The settlement books the cash and audits the receipt on the server.
            con.execute(QStringLiteral("insert into WasteBook (BillNo, FdatMakeDate, CwName, CwInMoney, CwOutMoney, fstrMakePerson, "
                                       "fstr1) values (:no, localtimestamp(0), '现金', 600, 0, :u, '0')"),
                        {{"no", no}, {"u", LoginUserName}});
            // A return value of 0 means that the procedure went through. The handler turns it into
            // the dialog result 1, and any failure or missing row into 0.
            auto r = con.exec(QStringLiteral("select return_value from SP_CALC_SKD('1', :p, :no, :u, localtimestamp(0))"),
                              {{"p", CurrentPeriodId}, {"no", no}, {"u", LoginUserName}});
            return r.next() && r.value(0).toInt() == 0 ? 1 : 0;
        });
        QVERIFY(w.SkBtn->isEnabled());
        // A real click and not a call of Settle, so the button's own connection is tested too.
        QTest::mouseClick(w.SkBtn, Qt::LeftButton);
        QVERIFY(w.master()->value(QStringLiteral("fbitIsCheck")).toInt() != 0);
        // The 600 written off on N1 has left the receivables: 1150 - 600 = 550. The un-audit below
        // must bring the full 1150 back.
        QCOMPARE(w.YskEdt->text(), QStringLiteral("550.00"));
        QCOMPARE(w.DqysEdt->text(), QStringLiteral("550.00"));
        dlg.answerYesNo(true); // the un-audit asks first
        w.CheckAct->trigger();
        QCOMPARE(w.master()->value(QStringLiteral("fbitIsCheck")).toInt(), 0);
        QCOMPARE(w.YskEdt->text(), QStringLiteral("1150.00"));
        QCOMPARE(w.DqysEdt->text(), QStringLiteral("1150.00"));
        ClearWindowRegistry();
    }

    // The pushes from an audited delivery note and an audited invoice fill a new receipt that
    // saves with the source's open amount; the drill-down finds it again.
    void pushes_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("option"); // the receivables basis option
        QTest::addColumn<QString>("basis");  // the basis the receipt is stored with
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<double>("amount");
        // The other open note N1 is not in the list: a push brings the opening line, the advances
        // and just the note it came from.
        QTest::newRow("delivery note") << QStringLiteral("N2") << QStringLiteral("送货单") << QStringLiteral("送货单")
                                       << QStringList{"期初应收:QCYS:150", "预收款:K1:300", "送货单:N2:700"} << 700.0;
        QTest::newRow("invoice") << QStringLiteral("S1") << QStringLiteral("销售发票") << QStringLiteral("销售发票")
                                 << QStringList{"期初应收:QCYS:80", "预收款:K1:300", "销售发票:S1:250"} << 250.0;
    }
    void pushes()
    {
        QFETCH(QString, source);
        QFETCH(QString, basis);
        QFETCH(double, amount);
        RECEIPT_ENV;
        QFETCH(QString, option);
        ReceiptSourceType = option;
        financefixture::setOption(con, QStringLiteral("YbszCbm7"), option);
        // Both sets of windows are registered, because the pushes and the drill-down show the
        // receipt as a modal window that the handlers below receive.
        RegisterSalesWindows();
        RegisterFinanceWindows();
        const bool fromNote = source.startsWith(u'N');
        TVazozodarir_OperationDocuFrm *src = nullptr;
        TMarket_DeliverGoods_DocuFrm note;
        TMarket_Invoice_DocuFrm invoice;
        // Opening a bill is common to both windows and goes through the base pointer; the push and
        // the drill-down are called on the note or the invoice itself, hence the branches further
        // down.
        src = fromNote ? static_cast<TVazozodarir_OperationDocuFrm *>(&note) : &invoice;
        src->OpenBill(source);
        QStringList lines;
        QString pushedNo, orderNo;
        // The receipt window is shown while the push is running, so it is checked and saved in
        // here and its lines and number are copied out for the checks after it. Any other window
        // is closed with 0 and leaves pushedNo empty, which the test then reports.
        dlg.onModal([&](QWidget *shown) {
            auto *r = qobject_cast<TFinan_Gathering_DocuFrm *>(shown);
            if (!r)
                return 0;
            lines = lineTexts(*r->detail());
            // lineTexts has moved to the last line, so the source's line is made current before
            // its order number is read.
            r->detail()->locate(QStringLiteral("fstrSrcId"), source);
            orderNo = r->detail()->value(QStringLiteral("fstrDdId")).toString();
            save(*r, dlg);
            pushedNo = r->master()->value(QStringLiteral("SKD")).toString().trimmed();
            return 0;
        });
        if (fromNote)
            note.PushToReceipt();
        else
            invoice.PushToReceipt();
        QTEST(lines, "lines");
        // The order number comes from fstr2 of note N2; an invoice line has none.
        QCOMPARE(orderNo, fromNote ? QStringLiteral("Y2") : QString());
        QVERIFY(!pushedNo.isEmpty());
        QCOMPARE(scalar(con, QStringLiteral("select fstrBasis from SaleSettleMaster where SKD = :n"), {{"n", pushedNo}}).toString(), basis);
        QCOMPARE(scalar(con, QStringLiteral("select fdbl1 from SaleSettleMaster where SKD = :n"), {{"n", pushedNo}}).toDouble(), amount);
        // Nothing was typed into the receipt, so the write-off of 700.00 or 250.00 was filled in
        // by the push. One joined item also means that the opening and advance lines, left at 0,
        // were not stored.
        QCOMPARE(scalar(con, QStringLiteral("select string_agg(fstrSrcId || '=' || fdblSkMoney::numeric(18,2), ',') "
                                            "from SaleSettleDetail where SKD = :n"),
                        {{"n", pushedNo}})
                     .toString(),
                 source + u'=' + QString::number(amount, 'f', 2));
        // "下查" opens the receipt that names the source.
        QString opened;
        // Takes over from the handler that saved, so the drill-down only notes which receipt it is
        // shown.
        dlg.onModal([&](QWidget *shown) {
            if (auto *r = qobject_cast<TFinan_Gathering_DocuFrm *>(shown))
                opened = r->master()->value(QStringLiteral("SKD")).toString().trimmed();
            return 0;
        });
        if (fromNote) {
            note.DrillDown();
        } else {
            invoice.DrillDown();
        }
        QCOMPARE(opened, pushedNo);
        // A second push asks first.
        dlg.answerYesNo(false);
        if (fromNote)
            note.PushToReceipt();
        else
            invoice.PushToReceipt();
        // The question names the receipt that already exists, so the clerk can tell what has been
        // made from this source.
        QVERIFY(dlg.texts(Kind::YesNo).last().contains(pushedNo));

        // Settled in cash and audited, the receipt clears the source; its un-audit from the
        // window opens it again.
        const QString openSql = fromNote ? QStringLiteral("select fdblwq2 + fdblwq3 - fdblBillMoney from OWarehouseMaster where CKD = :s")
                                         : QStringLiteral("select fdblBillMoney - fdblSkMoney from SaleBillMaster where SSD = :s");
        // The cash booked equals the amount of the receipt, so the audit finds it fully paid.
        con.execute(QStringLiteral("insert into WasteBook (BillNo, FdatMakeDate, CwName, CwInMoney, CwOutMoney, fstrMakePerson, fstr1) "
                                   "values (:no, localtimestamp(0), '现金', :m, 0, :u, '0')"),
                    {{"no", pushedNo}, {"m", amount}, {"u", LoginUserName}});
        auto r = con.exec(QStringLiteral("select return_value, returnstr from SP_CALC_SKD('1', :p, :no, :u, localtimestamp(0))"),
                          {{"p", CurrentPeriodId}, {"no", pushedNo}, {"u", LoginUserName}});
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toInt(), 0);
        // Open means fdblwq2 + fdblwq3 - fdblBillMoney for a note, at first 700 + 700 - 700 = 700
        // for N2, and fdblBillMoney - fdblSkMoney for an invoice, 400 - 150 = 250 for S1. The
        // audit must bring either to 0.
        QCOMPARE(scalar(con, openSql, {{"s", source}}).toDouble(), 0.0);
        TFinan_Gathering_DocuFrm receipt;
        receipt.master()->append();
        QVERIFY(receipt.TakeCustomer(QStringLiteral("C1")));
        // A source that is settled is no longer offered to the next receipt of the same customer.
        QVERIFY(!moveToSource(*receipt.detail(), source));
        // The bill appended for this check is given up before the same window opens the pushed
        // one.
        receipt.master()->cancel();
        receipt.OpenBill(pushedNo);
        QVERIFY(receipt.master()->value(QStringLiteral("fbitIsCheck")).toInt() != 0);
        receipt.CheckActExecute();
        QCOMPARE(receipt.master()->value(QStringLiteral("fbitIsCheck")).toInt(), 0);
        // The un-audit must give back exactly what the audit took, 700 or 250.
        QCOMPARE(scalar(con, openSql, {{"s", source}}).toDouble(), amount);
        ClearWindowRegistry();
    }

    // When receivables are kept by invoice, the delivery note makes no receipt (the invoice does)
    // and sends "下查" to the invoice.
    void noteDrillDownByInvoice()
    {
        RECEIPT_ENV;
        ReceiptSourceType = QStringLiteral("销售发票");
        RegisterSalesWindows();
        RegisterFinanceWindows();
        TMarket_DeliverGoods_DocuFrm note;
        note.OpenBill(QStringLiteral("N2"));
        QVERIFY(!note.N_Finan_Gathering_DocuFrm->isVisible());
        bool shown = false;
        dlg.onModal([&](QWidget *) {
            shown = true;
            return 0;
        });
        const QString receipts = QStringLiteral("select count(*) from SaleSettleMaster");
        const int before = scalar(con, receipts).toInt();
        // Triggered although it is hidden: the command itself must also do nothing, so the count
        // of receipts and the handler's flag are checked as well as the visibility.
        note.N_Finan_Gathering_DocuFrm->trigger();
        QVERIFY(!shown);
        QCOMPARE(scalar(con, receipts).toInt(), before);
        note.N3->trigger();
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("请先下查销售发票，然后从发票下查收款单"));
        ClearWindowRegistry();
    }
};

// The class is declared in this source file and not in a header, so its moc output is included
// below; without it the meta-object that finds and runs the private slots would not be linked.
TAVREL_TEST(ReceiptDocumentTest);
#include "ReceiptDocumentTest.moc"
