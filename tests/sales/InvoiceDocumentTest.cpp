// The sales invoice window on PostgreSQL: customer choice, pulls from delivery notes, save
// refusals, billing units, audit, un-audit and audit again with what they move in the database,
// the audited invoice's number, drill-downs and the push into a receipt (a stand-in window).
#include "core/LoginContext.h"
#include "core/MoneyLineRules.h"
#include "core/WindowRegistry.h"
#include "masterdata/Choice_Product.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridFooter.h"
#include "platform/widgets/GridView.h"
#include "sales/Choice_DeliverGoodsFrm.h"
#include "sales/Market_Invoice_DocuUnt.h"
#include "sales/Market_Invoice_Rules.h"
#include "sales/SalesWindows.h"
#include "sales/Market_Order_Rules.h"
#include "tests/core/DocFixture.h"
#include "tests/sales/LineTyping.h"
#include "tests/sales/OrderFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;
using State = db::DataSet::State;
using namespace orderfixture;

// A macro rather than a function, because QSKIP and QVERIFY2 return from the function they are
// written in: without a server, or when the database cannot be set up, the test itself must end.
// It also leaves sdb, con, session and dlg as locals of the test. It expands to statements, so it
// can stand only once in a function and before anything that uses those names. The last
// declaration has no semicolon; the call supplies it.
#define INVOICE_ENV                                                                                                    \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                      \
    QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));                                                              \
    testsupport::ScratchDb &sdb = sdbRow.db();                                                                      \
    db::Connection &con = sdb.con();                                                                                   \
    deliveryNotes(con);                                                                                                \
    seed(con);                                                                                                         \
    docfixture::Session session(con);                                                                                  \
    ScriptedDialogService dlg

namespace {
// The delivery notes as the invoice reads them: D1 (discount 10%, lines 1 and 2) and D2 (no
// discount, line 1) of customer C1, D3 of C2; all audited. Line D1/2 has tax rate 0.
void deliveryNotes(db::Connection &con)
{
    // The figures are chosen to tell the rules apart. D1's first line has the amount 333.33
    // although 100 × 3.333 is 333.30, so a pull that recalculated from the price would show. D2's
    // line has 4 of its 10 in fstrobligate1, already invoiced, which leaves 6 × 2 = 12 to bill.
    // The terms differ, T1 on D1 and T2 on D2, so a test can see which note gave them.
    testsupport::executeScriptOnAuditRoad(con, QStringLiteral(
        "insert into Bbtype (fstrBbCode, fstrBbName, fstrBbDh, fdblHl) values ('01', '人民币', 'RMB', 1);\n"
        "insert into OWarehouseMaster (CKD, fstrCustomerID, fstrCustomerName, fbitIsCheck, fbitbillzf, fdatMakeDate, fdbl3, "
        "  fstrFkMode, fstrFkModeid, fdblFkMonth, fdblFkTs, fdatJsdate, fstr5) values "
        "  ('D000000000001', 'C1', '甲印务', 1, 0, '2026-11-02', 10, '月结', 'T1', 1, 25, '2026-12-25', '已审核'),"
        "  ('D000000000002', 'C1', '甲印务', 1, 0, '2026-11-05', 0, '按单据付款', 'T2', 0, 30, '2026-12-05', '已审核'),"
        "  ('D000000000003', 'C2', '乙包装', 1, 0, '2026-11-05', 0, '按单据付款', 'T2', 0, 30, '2026-12-05', '已审核');\n"
        "insert into OWarehouseDetail (CKD, fintOrder, fstrproductid, fstrproductname, fstrproductunit, fdblsl, fstrgrrz, "
        "  fstrDdId, fstrDdOrder, fdblProductQuantity, fstrobligate1, Fdblwidth, fdblproductprice, FDBLLENGTH, Fdbl1) values "
        "  ('D000000000001', 1, 'CP1', '彩盒', '个', 13, 'VAT13', 'Y1', '1', 100, 0, 0, 3.333, 2.9496, 333.33),"
        "  ('D000000000001', 2, 'CP1', '彩盒', '个', 0, 'VAT0', 'Y1', '2', 50, 0, 0, 1, 1, 50),"
        "  ('D000000000002', 1, 'CP1', '彩盒', '个', 13, 'VAT13', '', '', 10, 4, 0, 2, 1.7699, 20),"
        "  ('D000000000003', 1, 'CP1', '彩盒', '个', 13, 'VAT13', '', '', 10, 0, 0, 2, 1.7699, 20);\n"));
}

// Saves with yes as the answer to the window's questions and returns the header's number.
// auditCycle() finds the invoice audited straight after this call, so a test that needs an
// unaudited one has to call CheckActExecute() afterwards. The yes stays set in the dialog service
// for later questions. An empty result means the header has no number; callers check for it and
// print the messages shown.
QString save(TMarket_Invoice_DocuFrm &w, ScriptedDialogService &dlg)
{
    dlg.answerYesNo(true);
    w.SaveInvoice();
    return w.master()->value(QStringLiteral("SSD")).toString().trimmed();
}

// Reads the quantity invoiced so far on one delivery note line, straight from the database and not
// from the window. A null counts as 0, so a line that was never invoiced compares equal to 0.0.
double invoiced(db::Connection &con, const char *ckd, int line)
{
    return scalar(con, QStringLiteral("select coalesce(fstrobligate1, 0) from OWarehouseDetail where CKD = :c and fintOrder = :l"),
                  {{"c", QString::fromLatin1(ckd)}, {"l", line}})
        .toDouble();
}

// The part of C1's opening balance still to be invoiced. Auditing an invoice that carries the
// opening line brings it to 0 and un-auditing puts it back, which auditCycle() checks through
// this.
double balanceToInvoice(db::Connection &con)
{
    return scalar(con, QStringLiteral("select fdblbalancesys from CustomerINIT where fstrCustomerID = 'C1'")).toDouble();
}

// The customer's receivables on both bases as of a date: closing and due.
QList<double> receivables(db::Connection &con, const QString &day)
{
    // Four figures in a fixed order: closing and due on the invoice basis, then closing and due on
    // the delivery basis. auditCycle() picks them by position, [0] for the invoice closing and [2]
    // for the delivery closing, so a change of the order here must be followed there.
    QList<double> out;
    for (const char *basis : {"销售发票", "送货单"}) {
        auto r = con.exec(QStringLiteral("select QMYS, DQYS from SP_Cwgl_YskzlfxDetail('C1', :d, :b)"),
                          {{"d", day}, {"b", QString::fromUtf8(basis)}});
        r.next();
        out << r.value(0).toDouble() << r.value(1).toDouble();
    }
    return out;
}

// A document window of the receipt's shape, on stand-in tables, to receive the push.
class TStandIn_ReceiptFrm : public TVazozodarir_OperationDocuFrm
{
public:
    // The key, the master table, the line table's structure, the state field and the columns are
    // set first and FormCreate() is called last, so the base class finds them in place when it
    // runs. The push is received through the base class's master() and detail().
    TStandIn_ReceiptFrm()
    {
        setObjectName(QStringLiteral("Finan_Gathering_DocuFrm"));
        MasterDetailDataSet1->KeyField = QStringLiteral("SKD");
        MasterDetailDataSet1->MasterTableName = QStringLiteral("SaleSettleMaster");
        MasterDetailDataSet1->TableStructor = {QStringLiteral("CREATE TABLE [#SaleSettleDetail] (SKD varchar(15), fintOrder int)")};
        StateField = QStringLiteral("fstr1");
        DBGridEh1->addColumn(QStringLiteral("fintOrder"));
        DBGridEh1->addColumn(QStringLiteral("fstr4"));
        FormCreate();
    }
};

// Four receipts of C1, of which the push may offer two as advances. K2 is inserted before K1
// though K1 is older, so the expected order K1, K2 has to come from the dates and not from the
// insertion. K3 is not audited and K4 has 0 in fdbl4; both are older than K1 and would come first
// if they were taken by mistake.
void receiptTables(db::Connection &con)
{
    // The receipt tables and their line view are the finance migration's.
    con.executeScript(QStringLiteral(
        "insert into SaleSettleMaster (SKD, fstrCustomerId, fbitIsCheck, fbitfk, fdatMakeDate, fdblBillMoney, fdbl4) values "
        "  ('K2', 'C1', 1, 1, '2026-10-02', 500, 200), ('K1', 'C1', 1, 1, '2026-09-01', 300, 50), "
        "  ('K3', 'C1', 0, 1, '2026-08-01', 100, 100), ('K4', 'C1', 1, 1, '2026-08-01', 100, 0);\n"));
}
} // namespace

// Qt Test runs the private slots; a slot whose name ends in _data supplies the rows for the one
// without the ending, which then runs once for each row. Every test sets up its own data through
// INVOICE_ENV and builds its own window. What the tests do share are the program's globals, such
// as OptionList, LoginDate and ReceiptSourceType, so a test that changes one must see that it is
// put back.
class InvoiceDocumentTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and each data row, also after a failed one, so
    // options set by overdueBlock() do not reach the next test. LoginDate and ReceiptSourceType
    // are not among the globals reset here; the tests that change them set them back themselves.
    void cleanup()
    {
        OptionList.clear();
        ReconcileDay = QStringLiteral("26");
        OpenItemTolerance = 1.0;
    }

    // The opening balance still to be invoiced becomes one line, never two. The balance is one
    // figure, tax included: the line's tax is the customer's rate on it and its amount without
    // tax is the balance less that tax.
    void customerAndOpeningLine()
    {
        INVOICE_ENV;
        con.execute(QStringLiteral("update CustomerINIT set fdblbalancesys = 1200 where fstrCustomerID = 'C1'"));
        TMarket_Invoice_DocuFrm w;
        w.master()->append();
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        // The same customer is taken a second time on purpose: the opening line must be recognised
        // as already there. The count in the loop below would be 2 if the window simply added it
        // again.
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        db::DataSet &d = *w.detail();
        // The opening line is found by its source id QCQP, not by its position, so other lines in
        // the grid do not disturb the test. The count is checked after the loop, as the checks
        // inside it would pass unnoticed if no such line existed.
        int opening = 0;
        for (d.first(); !d.eof(); d.next())
            if (d.value(QStringLiteral("fstrSrcId")).toString().trimmed() == QLatin1String("QCQP")) {
                ++opening;
                QCOMPARE(d.value(QStringLiteral("fstrProductName")).toString(), QStringLiteral("期初欠票"));
                QCOMPARE(d.value(QStringLiteral("fdblProductQuantity")).toDouble(), 1.0);
                QCOMPARE(d.value(QStringLiteral("fdblProductPrice")).toDouble(), 1200.0);
                QCOMPARE(d.value(QStringLiteral("fdblProductMoney")).toDouble(), 1200.0);
                QCOMPARE(d.value(QStringLiteral("fdblWBMoney")).toDouble(), 1200.0);
                QCOMPARE(d.value(QStringLiteral("fdblsl")).toDouble(), 17.0);
                QCOMPARE(d.value(QStringLiteral("fstrgrrz")).toString(), QStringLiteral("VAT17"));
                // The customer's rate is 17%, and the balance includes it: 1200 / 1.17 = 1025.641,
                // rounded to 1025.64 without tax, and the tax is the rest, 1200 − 1025.64 =
                // 174.36. Taking the tax as the remainder keeps the two parts adding up to the
                // balance to the cent.
                QCOMPARE(d.value(QStringLiteral("fdblslMoney")).toDouble(), 174.36);
                QCOMPARE(d.value(QStringLiteral("fdbl5")).toDouble(), 1025.64);
                QCOMPARE(d.value(QStringLiteral("fdbl5")).toDouble() + d.value(QStringLiteral("fdblslMoney")).toDouble(),
                         d.value(QStringLiteral("fdblProductMoney")).toDouble());
                // The price without tax is compared with the undivided quotient 1025.641025...,
                // within a millionth, so it must not be rounded to cents as the amount in fdbl5
                // is.
                QVERIFY(qAbs(d.value(QStringLiteral("fdblbhsPrice")).toDouble() - 1200 / 1.17) < 1e-6);
            }
        QCOMPARE(opening, 1);
        QCOMPARE(w.master()->value(QStringLiteral("fstr2")).toString(), QStringLiteral("张三"));
        // The opening line counts in the header like any other line: the header's amount and tax
        // are those of the line, 1200 and 174.36, as soon as the customer is taken.
        QCOMPARE(w.master()->value(QStringLiteral("fdbl1")).toDouble(), 1200.0);
        QCOMPARE(w.master()->value(QStringLiteral("fdbl5")).toDouble(), 174.36);
    }

    void settlementDate_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("months");
        QTest::addColumn<int>("day");
        QTest::addColumn<QDate>("login");
        QTest::addColumn<QDate>("expected");
        // Payment by bill counts days from the login date: 10 December plus 30 days is 9 January.
        // The months column is 0 and plays no part.
        QTest::newRow("by bill, 30 days") << "按单据付款" << 0 << 30 << QDate(2026, 12, 10) << QDate(2027, 1, 9);
        // Monthly terms add the months to the login month and then take the fixed day: December
        // plus 1 is January, day 25.
        QTest::newRow("monthly, before reconcile day") << "月结" << 1 << 25 << QDate(2026, 12, 10) << QDate(2027, 1, 25);
        // The 27th lies past the reconcile day 26, so the bill belongs to the next month's account
        // and the date moves one month further, to 25 February and not 25 January.
        QTest::newRow("monthly, day 27 past 26") << "月结" << 1 << 25 << QDate(2026, 12, 27) << QDate(2027, 2, 25);
        // April has no 31st. The expected date is the 28th, not the month's last day, the 30th: a
        // day the month lacks falls back to 28.
        QTest::newRow("day 31 in April") << "月结" << 1 << 31 << QDate(2027, 3, 10) << QDate(2027, 4, 28);
    }
    void settlementDate()
    {
        INVOICE_ENV;
        QFETCH(QString, mode);
        QFETCH(int, months);
        QFETCH(int, day);
        QFETCH(QDate, login);
        // C2's terms are overwritten before the customer is taken, since TakeCustomer() works out
        // the settlement date from the terms it finds in the database.
        con.execute(QStringLiteral("update Customer set Fstrfymc = :m, fdbl4 = :n, fintDate = :d where fstrCustomerID = 'C2'"),
                    {{"m", mode}, {"n", months}, {"d", day}});
        // LoginDate is a global of the program that cleanup() does not reset. It is put back
        // before the final comparison, because a failed QTEST returns from the function at once
        // and would leave the row's date to the tests that follow.
        const QDate keep = LoginDate;
        LoginDate = login;
        ReconcileDay = QStringLiteral("26");
        TMarket_Invoice_DocuFrm w;
        w.master()->append();
        QVERIFY(w.TakeCustomer(QStringLiteral("C2")));
        LoginDate = keep;
        QTEST(w.master()->value(QStringLiteral("fdatjsDate")).toDate(), "expected");
    }

    // Takes a customer who has finished but undelivered work older than the limit, and expects the
    // window to refuse him with a message. A customer without such work is accepted by the same
    // window afterwards, so the refusal leaves it usable.
    void overdueBlock()
    {
        INVOICE_ENV;
        OptionList.insert(QStringLiteral("YbszCbm19"), QStringLiteral("-1"));
        // This is the number of days quoted in the expected message. The job order below was
        // audited in 2020 with 100 made and none sent, so it is past the limit whatever day the
        // test runs.
        OptionList.insert(QStringLiteral("YbszCbm20"), QStringLiteral("10"));
        con.execute(QStringLiteral("insert into OperationMaster (YWD, fstr5, fbitIsCheck, fstrCustomerID, fdatCheckDate) "
                                   "values ('Y1', '已审核', 1, 'C1', '2020-01-01')"));
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into OperationDetail (YWD, fintOrder, fstrPrintQuantity, fdblsendSl, fdblxs2) "
                                   "values ('Y1', 1, 100, 0, 100)"));
        TMarket_Invoice_DocuFrm w;
        w.master()->append();
        QVERIFY(!w.TakeCustomer(QStringLiteral("C1")));
        // value(0) gives an empty string when no message was shown, so a missing message fails as
        // a plain difference of texts. An index into an empty list would stop the run instead.
        QCOMPARE(dlg.texts(Kind::Message).value(0),
                 QStringLiteral("此客户有完工未送货的工单,完工时间为10天以前,\r请在未清任务中开送货单"));
        // The refused customer must not stay behind in the header, where the invoice could still
        // be saved for him.
        QVERIFY(w.master()->value(QStringLiteral("fstrCustomerID")).toString().trimmed().isEmpty());
        QVERIFY(w.TakeCustomer(QStringLiteral("C2")));
    }

    // One note with a discount keeps its prices and gives its rate; two notes fold it into the
    // prices. Lines of tax rate 0 and fully invoiced ones are never pulled.
    void pull_data()
    {
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<QList<double>>("quantities");
        QTest::addColumn<QList<double>>("amounts");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("memo");
        // D1's second line has tax rate 0 and is left out, so one line of 100 remains. Its amount
        // is the note's own 333.33, not 100 × 3.333 = 333.30, and the note's 10% goes to the
        // header as the invoice's discount rate.
        QTest::newRow("one discounted note") << QStringList{"D000000000001"} << QList<double>{100} << QList<double>{333.33}
                                             << 10.0 << QStringLiteral("基于送货单 1,");
        // Notes with different discounts cannot share one header rate, so the rate becomes 0 and
        // each line takes its own note's discount: 333.33 less 10% is 299.997, rounded to 300.00.
        // D2 has no discount, and of its 10 pieces 4 are invoiced already, which leaves 6 × 2 =
        // 12.
        QTest::newRow("two notes") << QStringList{"D000000000001", "D000000000002"} << QList<double>{100, 6}
                                   << QList<double>{300, 12} << 0.0 << QStringLiteral("基于送货单 1,2,");
    }
    void pull()
    {
        INVOICE_ENV;
        QFETCH(QStringList, notes);
        TMarket_Invoice_DocuFrm w;
        w.master()->append();
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        // The second argument is the last of the chosen notes. It matters when there are several,
        // as the header can hold one set of payment terms; the check on fstrFkModeid below expects
        // those of this note.
        w.PullNotes(notes, notes.last());
        QList<double> quantities, amounts;
        db::DataSet &d = *w.detail();
        for (d.first(); !d.eof(); d.next()) {
            quantities << d.value(QStringLiteral("fdblProductQuantity")).toDouble();
            amounts << d.value(QStringLiteral("fdblProductMoney")).toDouble();
        }
        QTEST(quantities, "quantities");
        QTEST(amounts, "amounts");
        QTEST(w.master()->value(QStringLiteral("fdbl3")).toDouble(), "rate");
        QTEST(w.master()->value(QStringLiteral("fstrStockPerson")).toString(), "memo");
        // D1 alone gives its terms T1. With both notes the last one, D2, decides and gives T2.
        QCOMPARE(w.master()->value(QStringLiteral("fstrFkModeid")).toString(), notes.size() == 1 ? QStringLiteral("T1")
                                                                                                    : QStringLiteral("T2"));
        // The loop above ran to the end of the lines, so the data set has to be put back on the
        // first one. The source and order fields checked here are what ties the invoice line to
        // its note line, D1/1, and to the order Y1.
        d.first();
        QCOMPARE(d.value(QStringLiteral("fstrSrcId")).toString(), QStringLiteral("D000000000001"));
        QCOMPARE(d.value(QStringLiteral("fstrSrcOrder")).toString(), QStringLiteral("1"));
        QCOMPARE(d.value(QStringLiteral("fstrDdId")).toString(), QStringLiteral("Y1"));
        double sum = 0;
        for (double a : amounts)
            sum += a;
        // The header total is worked out again from the figures shown. For the single note
        // round(10 × 333.33) / 100 = 33.33, which gives 333.33 − 33.33 = 300.00. For two notes the
        // rate is 0, so nothing is taken off 300 + 12 = 312.
        const double discount = std::round(w.master()->value(QStringLiteral("fdbl3")).toDouble() * sum) / 100;
        QCOMPARE(w.master()->value(QStringLiteral("fdblWbMoney")).toDouble(), std::round((sum - discount) * 100) / 100);
    }

    // A person types the line: the figures follow every key (a line without a tax code takes
    // the customer's), the header totals follow the line, and the save stores what the window
    // shows.
    void typing_data()
    {
        QTest::addColumn<bool>("opened"); // the price without tax shown by the column settings
        // Pairs of a field name and the keys typed into its cell, worked through in order. A \b in
        // the text is the Backspace key, and an empty text leaves the cell emptied.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<double>("qty");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("money");
        QTest::addColumn<double>("tax");
        QTest::addColumn<QStringList>("messages");
        // 20 × 11.7 = 234, and 234 / 1.17 = 200 without tax, so the tax is 34. The row after this
        // one types the same figures in the other order and must end in the same place.
        QTest::newRow("quantity then price") << false << QStringList{"fdblProductQuantity", "20", "fdblProductPrice", "11.7"}
                                             << 20.0 << 11.7 << 234.0 << 34.0 << QStringList();
        QTest::newRow("price then quantity") << false << QStringList{"fdblProductPrice", "11.7", "fdblProductQuantity", "20"}
                                             << 20.0 << 11.7 << 234.0 << 34.0 << QStringList();
        // The line starts with a quantity of 10. A price of 10 without tax becomes 10 × 1.17 =
        // 11.7 with tax, the amount 117 and the tax 17. The column is hidden by default, so this
        // row has it opened first.
        QTest::newRow("price without tax") << true << QStringList{"fdblbhsPrice", "10"} << 10.0 << 11.7 << 117.0 << 17.0
                                           << QStringList();
        QTest::newRow("Backspace corrects the quantity")
            << false << QStringList{"fdblProductQuantity", "200\b", "fdblProductPrice", "11.7"} << 20.0 << 11.7 << 234.0 << 34.0
            << QStringList();
        // A Chinese input method gives the full-width stop for the decimal point, and it must
        // count as one: 12.5 × 2.34 = 29.25, of which 25 is without tax and 4.25 is tax. The row
        // after this one refuses just the comma and keeps the digits, so "1,5" ends as 15 and not
        // 1.5.
        QTest::newRow("full-width stop") << false << QStringList{"fdblProductQuantity", "12。5", "fdblProductPrice", "2.34"}
                                         << 12.5 << 2.34 << 29.25 << 4.25 << QStringList();
        // The comma is refused; the typing goes on from "1".
        QTest::newRow("comma refused") << false << QStringList{"fdblProductPrice", "1,5"} << 10.0 << 15.0 << 150.0 << 21.79
                                       << QStringList{QStringLiteral("“含税价”只能输入数字")};
        // An emptied quantity is 0 and not the 10 it held before, so amount and tax fall to 0 too.
        // This row takes the branch in typing() where the save is refused.
        QTest::newRow("emptied quantity counts 0") << false << QStringList{"fdblProductPrice", "11.7", "fdblProductQuantity", ""}
                                                   << 0.0 << 11.7 << 0.0 << 0.0 << QStringList();
    }
    void typing()
    {
        INVOICE_ENV;
        QFETCH(bool, opened);
        QFETCH(QStringList, steps);
        QFETCH(double, qty);
        QFETCH(double, price);
        QFETCH(double, money);
        QFETCH(double, tax);
        TMarket_Invoice_DocuFrm w;
        db::DataSet &m = *w.master();
        m.append();
        // The header is filled field by field and the line gets no tax code, so the VAT17 and the
        // rate 17 checked after the typing must have been fetched for the line by the window.
        // Customer, salesman, terms and a currency rate other than 0 are needed because the save
        // refuses an invoice without them, as saveRefusals() shows.
        m.setValue(QStringLiteral("fstrCustomerID"), QStringLiteral("C1"));
        m.setValue(QStringLiteral("fstrCustomerName"), QStringLiteral("甲印务"));
        m.setValue(QStringLiteral("fstr2"), QStringLiteral("张三"));
        m.setValue(QStringLiteral("fstr1"), QStringLiteral("S1"));
        m.setValue(QStringLiteral("fstrFkModeid"), QStringLiteral("月结30天"));
        m.setValue(QStringLiteral("fdblRMBHL"), 1.0);
        db::DataSet &d = *w.detail();
        // A new invoice may open with an empty line already in the grid. That line is used when it
        // is there; appending always would put the item on a second line while the typing goes to
        // row 0.
        if (d.isEmpty())
            d.append();
        else
            d.edit();
        d.setValue(QStringLiteral("fstrProductID"), QStringLiteral("CP1"));
        d.setValue(QStringLiteral("fstrProductName"), QStringLiteral("彩盒"));
        d.setValue(QStringLiteral("fdblProductQuantity"), 10.0);
        d.post();
        if (opened)
            w.DBGridEh1->columnByField(QStringLiteral("fdblbhsPrice"))->setVisible(true);
        QVERIFY(testsupport::activate(&w));
        QVERIFY2(linetyping::typeSteps(w.DBGridEh1, 0, steps), qPrintable(testsupport::focusName()));
        // Compared as a whole list, so a row that expects no message also fails when an unexpected
        // one appears.
        QTEST(dlg.texts(Kind::Message), "messages");
        QCOMPARE(dlg.texts(Kind::Error), QStringList());
        d.first();
        QCOMPARE(d.value(QStringLiteral("fstrgrrz")).toString(), QStringLiteral("VAT17"));
        QCOMPARE(d.value(QStringLiteral("fdblsl")).toDouble(), 17.0);
        QCOMPARE(d.value(QStringLiteral("fdblProductQuantity")).toDouble(), qty);
        QCOMPARE(d.value(QStringLiteral("fdblProductPrice")).toDouble(), price);
        QCOMPARE(d.value(QStringLiteral("fdblProductMoney")).toDouble(), money);
        QCOMPARE(d.value(QStringLiteral("fdblWBMoney")).toDouble(), money);
        QCOMPARE(d.value(QStringLiteral("fdblslMoney")).toDouble(), tax);
        // Read before the save: the header must have followed the typing by itself, not been
        // brought up to date by saving.
        QCOMPARE(m.value(QStringLiteral("fdbl1")).toDouble(), money);
        QCOMPARE(m.value(QStringLiteral("fdbl5")).toDouble(), tax);
        QCOMPARE(m.value(QStringLiteral("fdblWbMoney")).toDouble(), money);

        // Counted before the click, so the refused row can show that the save added no invoice,
        // however many the database held to begin with.
        const int billsBefore = scalar(con, QStringLiteral("select count(*) from SaleBillMaster")).toInt();
        dlg.answerYesNo(true);
        // The save goes through the button, as a person would do it, and not through SaveInvoice()
        // as in the save() helper. The click comes straight after the typing, so the last figures
        // typed must be in the stored line as well.
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QCOMPARE(dlg.texts(Kind::Error), QStringList());
        if (money == 0) {
            // A line that invoices nothing is refused at the save by its number; nothing is stored.
            QVERIFY2(dlg.texts(Kind::Message).contains(moneylines::NothingMessage(1, QStringLiteral("彩盒"))),
                     qPrintable(dlg.texts(Kind::Message).join(u'|')));
            QCOMPARE(scalar(con, QStringLiteral("select count(*) from SaleBillMaster")).toInt(), billsBefore);
            return;
        }
        const QString no = m.value(QStringLiteral("SSD")).toString().trimmed();
        QVERIFY(!no.isEmpty());
        // Reads one figure of the saved invoice by its number. The value is bound to :n; a column
        // name cannot be bound, which is why the line's query below has its column put in with
        // arg().
        auto stored = [&](const QString &sql) { return scalar(con, sql, {{"n", no}}).toDouble(); };
        QCOMPARE(stored(QStringLiteral("select fdbl1 from SaleBillMaster where SSD = :n")), money);
        QCOMPARE(stored(QStringLiteral("select fdbl5 from SaleBillMaster where SSD = :n")), tax);
        QCOMPARE(stored(QStringLiteral("select fdblWbMoney from SaleBillMaster where SSD = :n")), money);
        const QString line = QStringLiteral("select %1 from SaleBillDetail where SSD = :n and fintOrder = 1");
        QCOMPARE(stored(line.arg(QLatin1String("fdblProductQuantity"))), qty);
        QCOMPARE(stored(line.arg(QLatin1String("fdblProductPrice"))), price);
        QCOMPARE(stored(line.arg(QLatin1String("fdblWBMoney"))), money);
        QCOMPARE(stored(line.arg(QLatin1String("fdblslMoney"))), tax);
    }

    // Figures typed into a line before its item is picked: the item brings the customer's tax
    // rate, and the line's tax follows it at once, as a tax code taken from the list does.
    void pickingTheItemAfterTheFigures()
    {
        INVOICE_ENV;
        // The item picker is opened through the window registry, so its windows have to be
        // registered before F2 is pressed.
        RegisterPrintedItemWindows();
        // QVERIFY returns from the function when it fails. The guard empties the registry on that
        // way out too, so the next test does not find these windows registered.
        auto unregister = qScopeGuard([] { ClearWindowRegistry(); });
        TMarket_Invoice_DocuFrm w;
        db::DataSet &m = *w.master();
        m.append();
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        db::DataSet &d = *w.detail();
        if (d.isEmpty())
            d.append();
        QVERIFY(testsupport::activate(&w));
        QVERIFY2(linetyping::typeSteps(w.DBGridEh1, 0, {"fdblProductQuantity", "20", "fdblProductPrice", "11.7"}),
                 qPrintable(testsupport::focusName()));
        // The amount follows quantity and price even before there is an item. It must be the same
        // 234 after the pick, when the rate arrives and 34 of it becomes tax.
        QCOMPARE(d.value(QStringLiteral("fdblProductMoney")).toDouble(), 234.0);
        bool picked = false;
        // Set up before the key is pressed, because the picker is modal: pressKey() does not come
        // back until the picker has closed. The flag shows that the picker was really opened and
        // used, so the checks below do not rest on a pick that never happened.
        linetyping::pickItemWhenAsked(dlg, QStringLiteral("CP1"), picked);
        QVERIFY(testsupport::clickCell(w.DBGridEh1, 0, QStringLiteral("fstrProductName")));
        testsupport::pressKey(Qt::Key_F2); // 印件名称's picker
        QVERIFY(picked);
        QCOMPARE(d.value(QStringLiteral("fstrProductID")).toString(), QStringLiteral("CP1"));
        QCOMPARE(d.value(QStringLiteral("fdblsl")).toDouble(), 17.0);
        QCOMPARE(d.value(QStringLiteral("fdblProductMoney")).toDouble(), 234.0);
        QCOMPARE(d.value(QStringLiteral("fdblslMoney")).toDouble(), 34.0);
        QCOMPARE(m.value(QStringLiteral("fdbl5")).toDouble(), 34.0);
    }

    // A line typed by name, without an item code, is billed like any other: the header's total
    // counts it while typing and at save.
    void lineTypedByName()
    {
        INVOICE_ENV;
        TMarket_Invoice_DocuFrm w;
        db::DataSet &m = *w.master();
        m.append();
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        m.setValue(QStringLiteral("fstr2"), QStringLiteral("张三"));
        m.setValue(QStringLiteral("fstr1"), QStringLiteral("S1"));
        db::DataSet &d = *w.detail();
        if (d.isEmpty())
            d.append();
        else
            d.edit();
        // The name alone is set and fstrProductID stays empty. If a sum skipped lines without an
        // item code, the header would show 0 here instead of 234.
        d.setValue(QStringLiteral("fstrProductName"), QStringLiteral("手写彩盒"));
        d.post();
        QVERIFY(testsupport::activate(&w));
        QVERIFY2(linetyping::typeSteps(w.DBGridEh1, 0, {"fdblProductQuantity", "20", "fdblProductPrice", "11.7"}),
                 qPrintable(testsupport::focusName()));
        QCOMPARE(m.value(QStringLiteral("fdbl1")).toDouble(), 234.0);
        QCOMPARE(m.value(QStringLiteral("fdblWbMoney")).toDouble(), 234.0);
        const QString no = save(w, dlg);
        QVERIFY2(!no.isEmpty(), qPrintable(dlg.texts(Kind::Message).join(u'|')));
        // The header's stored total and the sum of the stored lines are checked separately, so
        // neither can leave the line out without the other showing it.
        QCOMPARE(scalar(con, QStringLiteral("select fdblBillMoney from SaleBillMaster where SSD = :n"), {{"n", no}}).toDouble(), 234.0);
        QCOMPARE(scalar(con, QStringLiteral("select sum(fdblProductMoney) from SaleBillDetail where SSD = :n"), {{"n", no}}).toDouble(),
                 234.0);
    }

    // A note line of 1,000 for 500.43 (its price 0.5004 to four places) is invoiced for 500.43, and
    // keeps it when a tax code is taken: the amount is carried, quantity × price only shown.
    void carriedAmountKeepsItsCents()
    {
        INVOICE_ENV;
        // 1000 × 0.5004 is 500.40, three cents below the note's 500.43, so a recalculated amount
        // would show at once. fstrobligate1 is set to 0 because D2 starts with 4 invoiced; the
        // whole line must be open for its whole amount to be carried.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update OWarehouseDetail set fdblProductQuantity = 1000, fdblproductprice = 0.5004, Fdbl1 = 500.43, "
                                   "fstrobligate1 = 0 where CKD = 'D000000000002'"));
        TMarket_Invoice_DocuFrm w;
        w.master()->append();
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        w.master()->setValue(QStringLiteral("fstr2"), QStringLiteral("张三"));
        w.master()->setValue(QStringLiteral("fstr1"), QStringLiteral("S1"));
        w.PullNotes({QStringLiteral("D000000000002")}, QStringLiteral("D000000000002"));
        db::DataSet &d = *w.detail();
        d.first();
        QCOMPARE(d.value(QStringLiteral("fdblProductMoney")).toDouble(), 500.43);
        // Taking a tax code splits the amount and leaves its sum alone: 500.43 / 1.13 = 442.86
        // without tax, and the remaining 57.57 is the tax.
        w.TakeTaxCode(QStringLiteral("VAT13"), 13);
        QCOMPARE(d.value(QStringLiteral("fdblProductMoney")).toDouble(), 500.43);
        QCOMPARE(d.value(QStringLiteral("fdblslMoney")).toDouble(), 57.57);
        const QString no = save(w, dlg);
        QVERIFY2(!no.isEmpty(), qPrintable(dlg.texts(Kind::Message).join(u'|')));
        QCOMPARE(scalar(con, QStringLiteral("select fdblBillMoney from SaleBillMaster where SSD = :n"), {{"n", no}}).toDouble(), 500.43);
    }

    // The tax code taken from the list sets the rate, the price without tax and the tax on the
    // line's amount as it stands; the empty line below a filled one copies its item.
    void taxCodeAndLineAbove()
    {
        INVOICE_ENV;
        TMarket_Invoice_DocuFrm w;
        w.master()->append();
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        w.detail()->first();
        w.TakePrintedItem(QStringLiteral("CP1"));
        db::DataSet &d = *w.detail();
        // Setting a field needs the line in edit or insert state. TakePrintedItem() may have left
        // it in one already, so edit() is called just when it is not.
        if (!d.isEditing())
            d.edit();
        d.setValue(QStringLiteral("fdblProductQuantity"), 12.5);
        d.setValue(QStringLiteral("fdblProductPrice"), 2.34);
        d.setValue(QStringLiteral("fdblProductMoney"), 29.25);
        // 29.25 / 1.13 = 25.88 rounded, so the tax is 29.25 − 25.88 = 3.37. The amount including
        // tax stays as it was.
        w.TakeTaxCode(QStringLiteral("VAT13"), 13);
        QCOMPARE(d.value(QStringLiteral("fdblProductMoney")).toDouble(), 29.25);
        QCOMPARE(d.value(QStringLiteral("fdblslMoney")).toDouble(), 3.37);
        d.post();
        // The filled line is posted first, then the data set moves to the empty line below it.
        // CopyLineAbove() fills the current line from the one before, so the order of these steps
        // matters. The tax rate 13 comes along with the item, not the customer's usual 17.
        d.next();
        w.CopyLineAbove();
        QCOMPARE(d.value(QStringLiteral("fstrProductID")).toString(), QStringLiteral("CP1"));
        QCOMPARE(d.value(QStringLiteral("fdblsl")).toDouble(), 13.0);
    }

    // The delivery-note picker shows each note's number in a column wide enough for it.
    void pickerShowsNoteNumbers()
    {
        INVOICE_ENV;
        // The registry may still hold windows from an earlier test, so it is emptied before the
        // sales windows, the picker among them, are registered.
        ClearWindowRegistry();
        RegisterSalesWindows();
        TMarket_Invoice_DocuFrm w;
        w.master()->append();
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        QStringList numbers;
        int width = 0, needed = 0;
        bool visible = false;
        // The handler runs while the picker is open, notes what it sees and returns 0, which
        // closes it without a choice. The results go into variables outside and are checked after
        // the picker is gone. If no picker appears, visible stays false and the test fails on
        // that.
        dlg.onModal([&](QWidget *shown) {
            auto *picker = qobject_cast<TChoice_DeliverGoodsFrm *>(shown);
            if (!picker)
                return 0;
            // The picker is shown for real and its events are processed, so the column has its
            // final width when it is measured.
            picker->show();
            QApplication::processEvents();
            widgets::DataGrid *g = picker->SelGrd;
            widgets::GridColumn *c = g->columnByField(QStringLiteral("CKD"));
            if (!c)
                return 0;
            visible = c->isVisible();
            width = c->width();
            for (int r = 0; r < picker->SelQry->recordCount(); ++r) {
                const QString no = picker->SelQry->valueAt(r, picker->SelQry->fieldIndex(QStringLiteral("CKD"))).toString().trimmed();
                numbers << no;
                // The width needed is the widest number in the grid's own font plus 8 pixels for
                // the cell's margins. Measuring with the font keeps the test valid on machines
                // with different fonts.
                needed = std::max(needed, g->fontMetrics().horizontalAdvance(no) + 8);
            }
            // A number of the column's full width fits as well.
            needed = std::max(needed, g->fontMetrics().horizontalAdvance(QStringLiteral("CKD202612999999")) + 8);
            picker->hide();
            return 0;
        });
        w.N5->trigger();
        // Emptied before the checks, because the first one that fails would leave the function
        // with the windows still registered.
        ClearWindowRegistry();
        QVERIFY(visible);
        // The order of the rows is not under test, so the numbers are sorted before comparing. D3
        // must be missing from the list, as it belongs to customer C2.
        numbers.sort();
        QCOMPARE(numbers, (QStringList{QStringLiteral("D000000000001"), QStringLiteral("D000000000002")}));
        QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
    }

    void saveRefusals_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("no customer") << "fstrCustomerID" << QVariant() << QStringLiteral("'客户'不能为空");
        QTest::newRow("no salesman") << "fstr2" << QVariant() << QStringLiteral("'销售员'不能为空");
        QTest::newRow("no terms") << "fstrFkModeid" << QVariant() << QStringLiteral("'付款条件'不能为空");
        QTest::newRow("rate 0") << "fdblRMBHL" << QVariant(0.0) << QStringLiteral("'币别不为空'不能为空");
        // An empty field name marks the case where the header is complete and a billing unit is
        // wrong instead. The total is D2's open 6 × 2 = 12.00, against one unit of 5.00.
        QTest::newRow("billing units") << "" << QVariant() << QStringLiteral("总金额和开票单位金额不一致,详情:总金额12.00,开票单位金额合计5.00");
    }
    void saveRefusals()
    {
        INVOICE_ENV;
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        TMarket_Invoice_DocuFrm w;
        w.master()->append();
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        // Starts from an invoice that could be saved, with a customer, terms and one line, so the
        // single field changed next is the reason for the refusal. An invalid QVariant clears the
        // field.
        w.PullNotes({QStringLiteral("D000000000002")}, QStringLiteral("D000000000002"));
        if (!field.isEmpty()) {
            w.master()->setValue(field, value);
        } else {
            w.AddBillingUnit();
            w.KpQry->setValue(QStringLiteral("Fstr1"), QStringLiteral("C9"));
            w.KpQry->setValue(QStringLiteral("FdblKpMoney"), 5.0);
            w.KpQry->post();
        }
        save(w, dlg);
        QTEST(dlg.texts(Kind::Message).value(0), "message");
        // A refused save must leave the invoice as a new one still being entered, so that the user
        // can correct it and save again. The two counts show that neither the header nor its
        // billing units were written before the refusal.
        QCOMPARE(w.master()->state(), State::Insert);
        QCOMPARE(count(con, QStringLiteral("select count(*) from SaleBillMaster")), 0);
        QCOMPARE(count(con, QStringLiteral("select count(*) from SaleBillKp")), 0);
    }

    // Save and audit, un-audit, audit again: the invoiced quantities, the opening balance to
    // invoice, the billing units and the receivables on both bases.
    void auditCycle()
    {
        INVOICE_ENV;
        // With 50 open, taking the customer adds the opening line to the invoice, so the audit has
        // three things to move: both notes and this balance.
        con.execute(QStringLiteral("update CustomerINIT set fdblbalancesys = 50 where fstrCustomerID = 'C1'"));
        // An earlier audited invoice billed 4 of the second note's line.
        testsupport::executeScriptOnAuditRoad(con, QStringLiteral(
            "insert into SaleBillMaster (SSD, fstr3, fbitIsCheck, fstrCustomerID, fdatMakeDate, fdatjsDate, fdblBillMoney) "
            "  values ('SSD0', '已审核', 1, 'C1', '2026-11-06', '2026-12-06', 8);\n"
            "insert into SaleBillDetail (SSD, fintOrder, fstrProductID, fstrSrcId, fstrSrcOrder, fdblProductQuantity) "
            "  values ('SSD0', 1, 'CP1', 'D000000000002', '1', 4);\n"));
        const QString day = LoginDate.toString(QStringLiteral("yyyy-MM-dd"));
        // Taken after the earlier invoice was put in, so that one is part of the starting figures
        // and any difference later comes from the invoice made below.
        const QList<double> before = receivables(con, day);
        TMarket_Invoice_DocuFrm w;
        w.master()->append();
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        w.PullNotes({QStringLiteral("D000000000001"), QStringLiteral("D000000000002")}, QStringLiteral("D000000000002"));
        const QString no = save(w, dlg);
        QVERIFY2(dlg.texts(Kind::Message).isEmpty(), qPrintable(dlg.texts(Kind::Message).join(u'|')));
        QCOMPARE(w.master()->value(QStringLiteral("fstr3")).toString().trimmed(), QStringLiteral("已审核"));
        const double total = w.master()->value(QStringLiteral("fdblBillMoney")).toDouble();
        QCOMPARE(total, 362.0); // 50 + 300.00 (333.33 less 10%) + 12
        // No billing unit was entered. The save then writes one by itself, for the invoice's
        // customer and over the whole total.
        QCOMPARE(scalar(con, QStringLiteral("select sum(FdblKpMoney) from SaleBillKp where SSD = :n"), {{"n", no}}).toDouble(), total);
        QCOMPARE(scalar(con, QStringLiteral("select Fstr1 from SaleBillKp where SSD = :n"), {{"n", no}}).toString(), QStringLiteral("C1"));

        // Run after the first audit, after the second one and after the late change of the number,
        // since all three must leave the database in the same state. A QCOMPARE that fails in here
        // returns from the lambda, not from the test; the failure is still recorded.
        auto audited = [&] {
            QCOMPARE(invoiced(con, "D000000000001", 1), 100.0);
            QCOMPARE(invoiced(con, "D000000000002", 1), 10.0); // 4 earlier, 6 by this invoice
            QCOMPARE(balanceToInvoice(con), 0.0);
            QCOMPARE(scalar(con, QStringLiteral("select fdblSkMoney from SaleBillMaster where SSD = :n"), {{"n", no}}).toDouble(), 0.0);
            const QList<double> after = receivables(con, day);
            QCOMPARE(after[0], before[0] + total); // the invoice basis counts the invoice
            QCOMPARE(after[2], before[2]);         // the delivery basis does not
        };
        audited();
        // Fully invoiced lines leave the picker.
        auto open = con.exec(invoice::OpenDeliveryNotesSql(), {{"customer", QStringLiteral("C1")}, {"tolerance", 1.0}});
        // D1/1 is billed in full, D2/1 has its 10 and D1/2 has tax rate 0, so C1 has no line left
        // to offer.
        QVERIFY(!open.next());

        dlg.answerYesNo(true);
        // The same command works both ways: on an audited invoice it takes the audit back, on an
        // unaudited one it audits. The yes set above answers its question here and at the second
        // call further down.
        w.CheckActExecute();
        QCOMPARE(w.master()->value(QStringLiteral("fstr3")).toString().trimmed(), QStringLiteral("未定"));
        QCOMPARE(invoiced(con, "D000000000001", 1), 0.0);
        // Un-auditing takes back the 6 of this invoice and leaves the 4 of the earlier one.
        // Setting the line to 0 would wipe out another invoice's share.
        QCOMPARE(invoiced(con, "D000000000002", 1), 4.0);
        QCOMPARE(balanceToInvoice(con), 50.0);
        // All four figures must be back where they were, the due amounts included, not just the
        // closing ones.
        QCOMPARE(receivables(con, day), before);

        w.CheckActExecute();
        QCOMPARE(w.master()->value(QStringLiteral("fstr3")).toString().trimmed(), QStringLiteral("已审核"));
        audited();

        // The invoice number alone is saved on the audited invoice.
        w.master()->edit();
        w.master()->setValue(QStringLiteral("fstrManualID"), QStringLiteral("FP-001"));
        // Changed along with the number to show that it is dropped: on an audited invoice the save
        // may write the number and must leave this field as it was stored.
        w.master()->setValue(QStringLiteral("fstrStockPerson"), QStringLiteral("not kept"));
        save(w, dlg);
        QCOMPARE(scalar(con, QStringLiteral("select fstrManualID from SaleBillMaster where SSD = :n"), {{"n", no}}).toString(),
                 QStringLiteral("FP-001"));
        QVERIFY(scalar(con, QStringLiteral("select fstrStockPerson from SaleBillMaster where SSD = :n"), {{"n", no}}).toString()
                != QLatin1String("not kept"));
        QCOMPARE(w.master()->state(), State::Browse);
        audited();
    }

    // A red-letter invoice stores negative amounts; its quantities count with their own sign.
    void redLetter()
    {
        INVOICE_ENV;
        TMarket_Invoice_DocuFrm w;
        w.master()->append();
        QVERIFY(w.TakeCustomer(QStringLiteral("C2")));
        w.PullNotes({QStringLiteral("D000000000003")}, QStringLiteral("D000000000003"));
        w.detail()->first();
        w.detail()->edit();
        // The sign comes from the quantity: −10 × 2 = −20, and line, header and billing unit all
        // have to store that minus.
        w.detail()->setValue(QStringLiteral("fdblProductQuantity"), -10.0);
        w.detail()->post();
        // Marks the invoice as a red-letter one before it is saved. The quantity is made negative
        // by hand above, so the save must not turn the sign round a second time.
        w.master()->setValue(QStringLiteral("fbithc"), 1);
        const QString no = save(w, dlg);
        QVERIFY2(dlg.texts(Kind::Message).isEmpty(), qPrintable(dlg.texts(Kind::Message).join(u'|')));
        QCOMPARE(scalar(con, QStringLiteral("select fdblProductMoney from SaleBillDetail where SSD = :n"), {{"n", no}}).toDouble(), -20.0);
        QCOMPARE(scalar(con, QStringLiteral("select fdblBillMoney from SaleBillMaster where SSD = :n"), {{"n", no}}).toDouble(), -20.0);
        QCOMPARE(scalar(con, QStringLiteral("select FdblKpMoney from SaleBillKp where SSD = :n"), {{"n", no}}).toDouble(), -20.0);
        // D3 had nothing invoiced, so counting the quantity with its own sign brings the line to
        // −10, not to 10.
        QCOMPARE(invoiced(con, "D000000000003", 1), -10.0);
    }

    // An invoice carrying other charges of 5 from its note, on lines of 20: the total the user
    // types, or the one a typed discount gives, is the total the invoice shows and saves.
    void typedTotalKeepsOtherCharges_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("total");
        // 20 for the lines plus 5 other charges is 25. A typed total of 22 makes the discount 3,
        // and a typed discount of 3 makes the total 22, so both rows must end in the same state.
        // Forgetting the charges would give 17 for the typed discount.
        QTest::newRow("total") << QStringLiteral("TotalEdt") << QStringLiteral("22") << 3.0 << 22.0;
        QTest::newRow("discount amount") << QStringLiteral("DiscountEdt") << QStringLiteral("3") << 3.0 << 22.0;
    }
    void typedTotalKeepsOtherCharges()
    {
        INVOICE_ENV;
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(double, discount);
        QFETCH(double, total);
        TMarket_Invoice_DocuFrm w;
        w.master()->append();
        QVERIFY(w.TakeCustomer(QStringLiteral("C2")));
        w.PullNotes({QStringLiteral("D000000000003")}, QStringLiteral("D000000000003"));
        w.master()->setValue(QStringLiteral("fdbl2"), 5.0);
        QVERIFY(testsupport::activate(&w));
        auto *e = w.findChild<QLineEdit *>(edit);
        QVERIFY(e);
        QTest::mouseClick(e, Qt::LeftButton);
        // Selects what the box holds, so the keys replace it instead of being added to it.
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(e, typed);
        // Checked straight after the last key, with the focus still in the box: the figures follow
        // the typing and do not wait for the box to be left.
        QCOMPARE(w.master()->value(QStringLiteral("fdbl4")).toDouble(), discount);
        QCOMPARE(w.master()->value(QStringLiteral("fdblWbMoney")).toDouble(), total);
        const QString no = save(w, dlg);
        QVERIFY2(dlg.texts(Kind::Message).isEmpty(), qPrintable(dlg.texts(Kind::Message).join(u'|')));
        QCOMPARE(scalar(con, QStringLiteral("select fdblWbMoney from SaleBillMaster where SSD = :n"), {{"n", no}}).toDouble(), total);
        QCOMPARE(scalar(con, QStringLiteral("select fdbl4 from SaleBillMaster where SSD = :n"), {{"n", no}}).toDouble(), discount);
    }

    // Two billing units must add up to the total; they are kept with the invoice and go with it.
    void billingUnits()
    {
        INVOICE_ENV;
        TMarket_Invoice_DocuFrm w;
        w.master()->append();
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        w.PullNotes({QStringLiteral("D000000000002")}, QStringLiteral("D000000000002"));
        QCOMPARE(w.master()->value(QStringLiteral("fdblWbMoney")).toDouble(), 12.0);
        // 7 + 5.01 = 12.01 against a total of 12.00. A single cent is enough to be refused; the
        // check allows no rounding difference of that size.
        for (auto [code, money] : {std::pair{"C1", 7.0}, std::pair{"C9", 5.01}}) {
            w.AddBillingUnit();
            w.KpQry->setValue(QStringLiteral("Fstr1"), QString::fromLatin1(code));
            w.KpQry->setValue(QStringLiteral("FdblKpMoney"), money);
            w.KpQry->post();
        }
        save(w, dlg);
        QCOMPARE(dlg.texts(Kind::Message).value(0), QStringLiteral("总金额和开票单位金额不一致,详情:总金额12.00,开票单位金额合计12.01"));
        // The second unit, C9, is the current record after last(). Lowering it to 5 makes the sum
        // 12 exactly.
        w.KpQry->last();
        w.KpQry->edit();
        w.KpQry->setValue(QStringLiteral("FdblKpMoney"), 5.0);
        w.KpQry->post();
        const QString no = save(w, dlg);
        // The messages add up over the whole test, so one means that the second save showed none
        // beyond the refusal above.
        QCOMPARE(dlg.texts(Kind::Message).size(), 1);
        QCOMPARE(count(con, QStringLiteral("select count(*) from SaleBillKp where SSD = :n"), {{"n", no}}), 2);
        // "新 增" on the audited invoice is refused.
        w.AddBillingUnit();
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("不能修改，请先消审单据"));
        // Un-audited and deleted, the invoice takes its billing units with it.
        w.CheckActExecute();
        // The header is deleted with plain SQL, past the window, so it is the database itself that
        // must remove the units with it.
        con.execute(QStringLiteral("delete from SaleBillMaster where SSD = :n"), {{"n", no}});
        QCOMPARE(count(con, QStringLiteral("select count(*) from SaleBillKp where SSD = :n"), {{"n", no}}), 0);
    }

    // The clerk types the billing units into their grid on the second page (a row added from its
    // menu, each cell left with Tab, the amount with Enter) and reads their sum in the footer
    // while they do not match the total yet; 保存 refuses the mismatch and keeps the units typed.
    void billingUnitsTyped()
    {
        INVOICE_ENV;
        TMarket_Invoice_DocuFrm w;
        w.master()->append();
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        w.PullNotes({QStringLiteral("D000000000002")}, QStringLiteral("D000000000002"));
        QCOMPARE(w.master()->value(QStringLiteral("fdblWbMoney")).toDouble(), 12.0);
        QVERIFY(testsupport::activate(&w));
        // The billing units' grid is on the second page, and clicks and keys reach it just when
        // that page is shown; hence the wait for it to become visible.
        QTest::mouseClick(w.SecondTabImg, Qt::LeftButton);
        QTRY_VERIFY(w.DBGridEh8->isVisible());
        // Adds a row the way the clerk does, by right click and menu. It returns false when the
        // menu does not open or close, or the window does not come to the front, and the caller
        // checks that, since a QVERIFY inside would leave only the lambda.
        auto addRow = [&w] {
            QWidget *cells = w.DBGridEh8->view()->viewport();
            QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(20, 10), cells->mapToGlobal(QPoint(20, 10)));
            QApplication::sendEvent(cells, &e);
            if (!QTest::qWaitFor([&w] { return w.PopupMenu2->isVisible(); }))
                return false;
            // The item is clicked at the place the menu gives for it, so the test does not depend
            // on the order or height of the entries.
            QTest::mouseClick(w.PopupMenu2, Qt::LeftButton, {}, w.PopupMenu2->actionGeometry(w.KpAddItm).center());
            // The closed menu leaves the window in front again.
            return QTest::qWaitFor([&w] { return !w.PopupMenu2->isVisible(); }) && testsupport::activate(&w);
        };
        const QList<QStringList> typed{{"C1", "甲印务", "7"}, {"C9", "丙印务", "5.01"}};
        for (int row = 0; row < typed.size(); ++row) {
            QVERIFY(addRow());
            QVERIFY2(testsupport::typeIntoCell(w.DBGridEh8, row, QStringLiteral("Fstr1"), typed[row][0]),
                     qPrintable(testsupport::focusName()));
            testsupport::typeKeys(typed[row][1]); // the name's cell holds the focus after Tab
            testsupport::pressKey(Qt::Key_Tab);
            testsupport::typeKeys(typed[row][2]);
            testsupport::pressKey(Qt::Key_Return);
        }
        const int money = 2; // "金额"
        // Footer texts are asked for by column number. This makes sure that column 2 still is the
        // amount, so a rearranged grid fails here with a clear reason.
        QCOMPARE(w.DBGridEh8->column(money)->fieldName(), QStringLiteral("FdblKpMoney"));
        QTRY_VERIFY(w.DBGridEh8->footer()->isVisible());
        QCOMPARE(w.DBGridEh8->footerDisplayText(money), QStringLiteral("12.01"));

        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QCOMPARE(dlg.texts(Kind::Message), QStringList{QStringLiteral("总金额和开票单位金额不一致,详情:总金额12.00,开票单位金额合计12.01")});
        // The refusal must not throw away what was typed: both rows are still there and one amount
        // is all that needs correcting.
        QCOMPARE(w.KpQry->recordCount(), 2);

        // The save showed the lines' page: back to the units.
        QTest::mouseClick(w.SecondTabImg, Qt::LeftButton);
        QTRY_VERIFY(w.DBGridEh8->isVisible());
        // Row 1 is the second unit. Its 5.01 becomes 5, and the footer has to follow to 12.00
        // before anything is saved.
        QVERIFY(testsupport::typeIntoCell(w.DBGridEh8, 1, QStringLiteral("FdblKpMoney"), QStringLiteral("5"), Qt::Key_Return));
        QCOMPARE(w.DBGridEh8->footerDisplayText(money), QStringLiteral("12.00"));
        dlg.answerYesNo(true);
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QCOMPARE(dlg.texts(Kind::Message).size(), 1);
        const QString no = w.master()->value(QStringLiteral("SSD")).toString().trimmed();
        QVERIFY(!no.isEmpty());
        QStringList stored;
        auto r = con.exec(QStringLiteral("select Fstr1, fstrKpdw, FdblKpMoney from SaleBillKp where SSD = :n order by Fstr1"),
                          {{"n", no}});
        // Each stored row is put together as code:name:amount, so one comparison shows that the
        // names typed by hand were kept with their codes and that the corrected 5 replaced 5.01.
        while (r.next())
            stored << r.value(0).toString().trimmed() + u':' + r.value(1).toString().trimmed() + u':'
                          + QString::number(r.value(2).toDouble());
        QCOMPARE(stored, (QStringList{"C1:甲印务:7", "C9:丙印务:5"}));
    }

    // The push fills the receipt: opening line, advances oldest first, the invoice last. An
    // audited receipt naming the invoice blocks its un-audit.
    void receiptPush()
    {
        INVOICE_ENV;
        receiptTables(con);
        // The two balances differ on purpose. The receipt's opening line must show 80, so taking
        // the wrong field would show up as 90.
        con.execute(QStringLiteral("update CustomerINIT set Fdbl1 = 80, fdblQmsl = 90 where fstrCustomerID = 'C1'"));
        RegisterWindow(QStringLiteral("TFinan_Gathering_DocuFrm"), WindowKind::Document, [] { return new TStandIn_ReceiptFrm; });
        TMarket_Invoice_DocuFrm w;
        w.master()->append();
        QVERIFY(w.TakeCustomer(QStringLiteral("C1")));
        w.PullNotes({QStringLiteral("D000000000002")}, QStringLiteral("D000000000002"));
        const QString no = save(w, dlg);
        // No receipt names the invoice yet, so drilling down has nothing to open and must say so
        // instead of showing an empty window.
        w.DrillDown();
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("没有相对应的收款单"));
        w.detail()->first();
        w.DrillUp(); // the delivery note window is not installed here
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("没有相对应的送货单"));

        QStringList lines;
        QVariantList dates;
        double amount = 0;
        // Copies the amount and the lines out of the receipt while it is open, since they are gone
        // once the push returns. The receipt is cancelled afterwards, so it is not saved and the
        // part below starts with no receipt for this invoice. Any other window is closed
        // untouched.
        dlg.onModal([&](QWidget *shown) {
            auto *r = qobject_cast<TVazozodarir_OperationDocuFrm *>(shown);
            if (!r)
                return 0;
            amount = r->master()->value(QStringLiteral("fdbl1")).toDouble();
            db::DataSet &d = *r->detail();
            for (d.first(); !d.eof(); d.next()) {
                lines << d.value(QStringLiteral("fstr4")).toString() + u':' + d.value(QStringLiteral("fstrSrcid")).toString() + u':'
                             + QString::number(d.value(QStringLiteral("fdblBalanceMoney")).toDouble());
                dates << d.value(QStringLiteral("fdatBillDate"));
            }
            r->master()->cancel();
            return 0;
        });
        w.PushToReceipt();
        // The receipt's amount is the invoice's 12 alone. The opening 80 and the advances 50 and
        // 200 are offered as lines and are not added to it.
        QCOMPARE(amount, 12.0);
        QCOMPARE(lines, (QStringList{"期初应收:QCYS:80", "预收款:K1:50", "预收款:K2:200", "销售发票:" + no + ":12"}));
        QVERIFY(dates[0].isNull()); // no period flagged for the openings

        // A receipt names the invoice: the push asks first, the un-audit is refused.
        con.execute(QStringLiteral("insert into SaleSettleMaster (SKD, fbitIsCheck) values ('K9', 1)"));
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into SaleSettleDetail (SKD, fintOrder, fstrSrcid) values ('K9', 1, :n)"), {{"n", no}});
        // Answered with no, the push must stop before the receipt opens. The list is cleared
        // first, so anything in it afterwards would have come from a second opening.
        dlg.answerYesNo(false);
        lines.clear();
        w.PushToReceipt();
        QCOMPARE(dlg.texts(Kind::YesNo).last(), QStringLiteral("此销售发票已有收款单,单据号：K9 ,继续做收款单吗？"));
        QVERIFY(lines.isEmpty());
        dlg.answerYesNo(true);
        w.CheckActExecute();
        QVERIFY(dlg.texts(Kind::Message).last().startsWith(QStringLiteral("单据已被收款单调用,不能消审")));
        // The message alone would not prove the refusal; the invoice must still be marked as
        // audited in the database.
        QCOMPARE(scalar(con, QStringLiteral("select fbitIsCheck from SaleBillMaster where SSD = :n"), {{"n", no}}).toInt(), 1);
        // Inside the audit function the check holds even when the window's check is passed by.
        auto r = con.exec(QStringLiteral("select return_value, returnstr from SP_CALC_SSD('0', '', :n, 'x', now()::timestamp)"),
                          {{"n", no}});
        QVERIFY(r.next());
        // Here 1 is the function's answer for a refusal, and its text names the receipt K9 that
        // has to be un-audited first.
        QCOMPARE(r.value(0).toInt(), 1);
        QCOMPARE(r.value(1).toString(), QStringLiteral("单据已被收款单调用,不能消审,请先消审收款单号：K9"));
    }

    void commandsFollowTheReceiptWindow()
    {
        INVOICE_ENV;
        ReceiptSourceType = QStringLiteral("销售发票");
        TMarket_Invoice_DocuFrm w;
        // The signal is raised directly, so the code that shows and hides the commands runs
        // without a menu on the screen.
        w.CopyToPop->aboutToShow();
        // Whether the receipt window is registered depends on the tests run before this one, so
        // the expectation is read from the registry and not fixed.
        QCOMPARE(w.N_Finan_Gathering_DocuFrm->isVisible(), IsWindowRegistered(QStringLiteral("TFinan_Gathering_DocuFrm")));
        ReceiptSourceType = QStringLiteral("送货单");
        w.CopyToPop->aboutToShow();
        // When receipts are made from delivery notes, the invoice must not offer one, whether the
        // receipt window is installed or not.
        QVERIFY(!w.N_Finan_Gathering_DocuFrm->isVisible());
        QVERIFY(!w.N3->isVisible());
        ReceiptSourceType = QStringLiteral("销售发票");
        // With the receipt installed, an option never chosen or saved empty ("0") keeps the
        // invoice basis: the invoice offers the receipt.
        const bool registered = IsWindowRegistered(QStringLiteral("TFinan_Gathering_DocuFrm"));
        // Registered here just when it is missing, and emptied at the end on the same condition,
        // so a registration made elsewhere is left as it was found.
        if (!registered)
            RegisterWindow(QStringLiteral("TFinan_Gathering_DocuFrm"), WindowKind::Document, [] { return new TStandIn_ReceiptFrm; });
        for (const QString &unset : {QStringLiteral("0"), QString()}) {
            ReceiptSourceType = unset;
            w.CopyToPop->aboutToShow();
            QVERIFY2(w.N_Finan_Gathering_DocuFrm->isVisible(), qPrintable(unset));
        }
        // ReceiptSourceType is a global that cleanup() leaves alone, so it is set back to the
        // invoice basis for the tests that follow.
        ReceiptSourceType = QStringLiteral("销售发票");
        if (!registered)
            ClearWindowRegistry();
    }
};

// The class is declared in a .cpp file, so the code that Qt's moc makes for its Q_OBJECT is
// included below; without it the slots could not be found and the file would not link.
TAVREL_TEST(InvoiceDocumentTest);
#include "InvoiceDocumentTest.moc"
