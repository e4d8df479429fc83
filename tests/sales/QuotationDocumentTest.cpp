// The quotation window on PostgreSQL: a new quotation, typed figures, the alternative
// quantities repriced from the stored parts and rows, save refusals, save with audit, the expiry
// label, print, copy, delete with its parts and rows, and the order that names a quotation line.
#include "core/LoginContext.h"
#include "core/costing/PriceListLoader.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "sales/Market_Order_DocuUnt.h"
#include "sales/Market_Quotation_DocuUnt.h"
#include "tests/core/DocFixture.h"
#include "tests/sales/LineTyping.h"
#include "tests/sales/OrderFixture.h"
#include "tests/support/DemoDays.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include "core/TextUtils.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridView.h"
#include <QApplication>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;
using State = db::DataSet::State;
using namespace orderfixture;

// These are macro lines rather than a helper function because QSKIP and QVERIFY2 return from the
// function they stand in, which must be the test itself. The expansion leaves con, session and dlg
// as locals of the test. It has to stand before the window is created, so that the window is
// destroyed first and the connection after it. The last declaration has no semicolon; the line
// that uses the macro supplies it.
#define QUOTE_ENV                                                                                                      \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Demo);                          \
    QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));                                                              \
    testsupport::ScratchDb &sdb = sdbRow.db();                                                                      \
    db::Connection &con = sdb.con();                                                                                   \
    docfixture::Session session(con);                                                                                  \
    ScriptedDialogService dlg

namespace {
// Number of the seeded quotation that several tests open, copy and compare with. It is built
// through demoNo, so tests must use this constant and not a number written out.
const QString kDemo = testsupport::demoNo(QStringLiteral("BGJ"), -13, QStringLiteral("000001"));

// The answer is scripted before the post because the question comes up while the post runs. The
// number is read from the master afterwards. A refused save also returns here, so a caller that
// expects a refusal has to check the messages and the master state.
QString save(TMarket_Quotation_DocuFrm &w, ScriptedDialogService &dlg)
{
    dlg.answerYesNo(true);
    w.DataSetPost1Execute();
    return w.master()->value(QStringLiteral("BGJ")).toString().trimmed();
}

// A new quotation for the demo customer KH0001 with lines of the given amounts.
void fillQuotation(TMarket_Quotation_DocuFrm &w, const QList<double> &amounts)
{
    // Appending the master also creates the blank detail lines (newQuotation counts five), so the
    // loop below edits existing rows from the first one on and appends none.
    w.master()->append();
    w.TakeCustomer(QStringLiteral("KH0001"));
    db::DataSet &d = *w.detail();
    d.first();
    // One line is filled for each amount, and lines beyond the list stay blank. With {150, 250}
    // two lines carry figures, and saveAuditsWithTotals finds two rows stored.
    for (double a : amounts) {
        d.edit();
        d.setValue(QStringLiteral("fstrProductName"), QStringLiteral("彩盒"));
        d.setValue(QStringLiteral("fdblProductQuantity"), 1000.0);
        d.setValue(QStringLiteral("fdblProductMonney"), a);
        d.post();
        d.next();
    }
}

// Reads the current detail row, so the caller must have positioned the dataset. A null value
// converts to 0 and cannot be told from a real zero here.
double lineValue(TMarket_Quotation_DocuFrm &w, const char *field)
{
    return w.detail()->value(QLatin1String(field)).toDouble();
}

// An audited order of the demo customer whose line names quotation line (no, 1).
QString auditedOrderNaming(db::Connection &con, ScriptedDialogService &dlg, const QString &no, double qty)
{
    Q_UNUSED(con);
    TMarket_Order_DocuFrm o;
    o.master()->append();
    o.TakeCustomer(QStringLiteral("KH0001"));
    o.master()->setValue(QStringLiteral("fdatJhDate"), QDateTime(QDate(2030, 1, 15), QTime(10, 0)));
    db::DataSet &d = *o.detail();
    d.first();
    d.edit();
    d.setValue(QStringLiteral("FstrproductId"), QStringLiteral("250101-00001"));
    d.setValue(QStringLiteral("fstrPrintName"), QStringLiteral("彩盒"));
    d.setValue(QStringLiteral("fstrPrintQuantity"), qty);
    d.setValue(QStringLiteral("fdblPrintPrice"), 1.0);
    d.setValue(QStringLiteral("fstr3"), no);
    d.setValue(QStringLiteral("fdbl4"), 1.0);
    // Called while the line is still in edit, after quantity and price are set and before the
    // post.
    o.RecalcLine(false);
    d.post();
    // Yes lets the save audit the order as well. The callers need that, because the audited order
    // is what adds to the quotation line's ordered quantity and blocks un-audit and delete.
    dlg.answerYesNo(true);
    o.DataSetPost1Execute();
    return o.master()->value(QStringLiteral("YWD")).toString().trimmed();
}
} // namespace

// Each test function builds its own database access, session and dialog script through QUOTE_ENV,
// then drives a real window and checks the datasets, the widgets and the stored rows against each
// other. Dialog answers have to be scripted before the call that asks. OptionList and LoginDate
// are globals outside that environment, so a test that depends on them sets them before it opens
// or appends a bill.
class QuotationDocumentTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after every test function and data row, failed ones included, so an option
    // set by one test does not reach the next.
    void cleanup() { OptionList.clear(); }

    void newQuotation()
    {
        QUOTE_ENV;
        // The option must be there before the append, because the new master is expected to carry
        // its value in Fstr1.
        OptionList.insert(QStringLiteral("XsCbm8"), QStringLiteral("30"));
        TMarket_Quotation_DocuFrm w;
        w.show();
        w.master()->append();
        // The blank lines are there before a customer is chosen; fillQuotation and the typing
        // tests write into them.
        QCOMPARE(w.detail()->recordCount(), 5);
        QCOMPARE(w.master()->value(QStringLiteral("fstr4")).toString(), QStringLiteral("未定"));
        QCOMPARE(w.master()->value(QStringLiteral("Fstr1")).toString(), QStringLiteral("30"));
        QVERIFY(w.MultiQtyGrp->isEnabled());
        w.TakeCustomer(QStringLiteral("KH0001"));
        // Picking the customer fills more than its number and name. Here two numbers are expected
        // joined by a slash, and fstrywyName is the salesman without whom saveRefusals shows the
        // save refused.
        QCOMPARE(w.master()->value(QStringLiteral("fstr5")).toString(), QStringLiteral("0755-26661234/13900139001"));
        QCOMPARE(w.master()->value(QStringLiteral("fstrOfficePhotoNumber")).toString(), QStringLiteral("0755-26661235"));
        QCOMPARE(w.master()->value(QStringLiteral("fstrywyName")).toString(), QStringLiteral("李明"));
        // Process rows left under a number no stored quotation holds are cleared by a new quotation.
        const QString no = w.master()->value(QStringLiteral("BGJ")).toString().trimmed();
        QVERIFY(!no.isEmpty());
        w.master()->cancel();
        // A new bill only shows its number, so the next new quotation shows the same one.
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into BJDYqGx (BGJ, fstrBjdXh, FintOrder) values (:n, '1', 1), (:d, '1', 99)"),
                    {{"n", no}, {"d", kDemo}});
        w.master()->append();
        QCOMPARE(count(con, QStringLiteral("select count(*) from BJDYqGx where BGJ = :n"), {{"n", no}}), 0);
        // The row inserted with order 99 under the demo quotation must survive, which shows that
        // the clearing is limited to the new number. The value 99 tells it apart from the rows
        // that quotation already has.
        QCOMPARE(count(con, QStringLiteral("select count(*) from BJDYqGx where BGJ = :d and FintOrder = 99"), {{"d", kDemo}}), 1);
        w.master()->cancel();
    }

    // A person types the line's figures; each key recomputes the others (the discount against
    // the standard amount the content editor wrote, 1000 unless the row says otherwise), and the
    // save stores what the window shows.
    void typedFigures_data()
    {
        // A flat list of pairs, a field name followed by the keys typed into it. Every row starts
        // from quantity 500, so the expected figures follow from that and the standard amount.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<double>("qty");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("money");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<double>("standard");
        // 10 % off 1000 leaves 900, and 900 / 500 gives the price 1.8.
        QTest::newRow("discount") << QStringList{"Fdbl4", "10"} << 500.0 << 10.0 << 1.8 << 900.0 << QStringList() << 1000.0;
        // A line priced by hand has no standard amount: its discount is noted, its amount stays.
        QTest::newRow("discount without standard") << QStringList{"fdblProductPrice", "1.5", "Fdbl4", "10"} << 500.0 << 10.0
                                                   << 1.5 << 750.0 << QStringList() << 0.0;
        // The price is typed last, so the discount is taken from the final amount: 400 × 2 = 800,
        // which is 20 % below 1000. In the next row the price comes first, 500 × 2 = 1000 gives
        // discount 0, and the later quantity leaves that 0 in place.
        QTest::newRow("quantity then price") << QStringList{"fdblProductQuantity", "400", "fdblProductPrice", "2"} << 400.0
                                             << 20.0 << 2.0 << 800.0 << QStringList() << 1000.0;
        // The quantity moves the amount but not the discount.
        QTest::newRow("price then quantity") << QStringList{"fdblProductPrice", "2", "fdblProductQuantity", "400"} << 400.0
                                             << 0.0 << 2.0 << 800.0 << QStringList() << 1000.0;
        // 750 is 25 % below 1000, and 750 / 500 gives 1.5.
        QTest::newRow("amount, price and discount follow") << QStringList{"fdblProductMonney", "750"} << 500.0 << 25.0 << 1.5
                                                           << 750.0 << QStringList() << 1000.0;
        // The Backspace leaves 2.5, so the amount is 500 × 2.5 = 1250. An amount above the
        // standard gives a negative discount, here -25.
        QTest::newRow("Backspace corrects the price") << QStringList{"fdblProductPrice", "2.55\b"} << 500.0 << -25.0 << 2.5
                                                      << 1250.0 << QStringList() << 1000.0;
        // The Chinese full stop counts as a decimal point: 12.5 × 2 = 25, which is 97.5 % below
        // 1000.
        QTest::newRow("full-width stop") << QStringList{"fdblProductQuantity", "12。5", "fdblProductPrice", "2"} << 12.5
                                         << 97.5 << 2.0 << 25.0 << QStringList() << 1000.0;
        // The comma is refused; the typing goes on from "1".
        QTest::newRow("comma refused") << QStringList{"fdblProductPrice", "1,5"} << 500.0 << -650.0 << 15.0 << 7500.0
                                       << QStringList{QStringLiteral("“实际单价”只能输入数字")} << 1000.0;
        // Emptying the cell does not bring back the old 750. The amount becomes 0, the price 0 /
        // 500 = 0 and the discount the full 100 %.
        QTest::newRow("emptied amount counts 0") << QStringList{"fdblProductMonney", "750", "fdblProductMonney", ""} << 500.0
                                                 << 100.0 << 0.0 << 0.0 << QStringList() << 1000.0;
    }
    // The same figures are checked in the line, in the grid footer and in the stored rows, so a
    // value that is shown but not saved, or saved but not shown, fails the test.
    void typedFigures()
    {
        QUOTE_ENV;
        QFETCH(QStringList, steps);
        QFETCH(double, money);
        TMarket_Quotation_DocuFrm w;
        db::DataSet &m = *w.master();
        m.append();
        // The header is written field by field instead of through TakeCustomer. Customer, salesman
        // and payment terms are all needed, or the save further down is refused as in
        // saveRefusals.
        m.setValue(QStringLiteral("fstrCustomerID"), QStringLiteral("KH0001"));
        m.setValue(QStringLiteral("fstrCustomerName"), QStringLiteral("深圳市美味食品有限公司"));
        m.setValue(QStringLiteral("fstrywyName"), QStringLiteral("李明"));
        m.setValue(QStringLiteral("fstrFkModeid"), QStringLiteral("月结30天"));
        // With a rate of 1 the header total needs no conversion; saveAuditsWithTotals covers a
        // rate other than 1.
        m.setValue(QStringLiteral("fdblRMBHL"), 1.0);
        db::DataSet &d = *w.detail();
        d.first();
        d.edit();
        d.setValue(QStringLiteral("fstrProductName"), QStringLiteral("彩盒"));
        QFETCH(double, standard);
        // This is the amount the discount is measured from, so it has to be in the line before the
        // typing starts. With 0 the discount has no base and changes neither price nor amount.
        d.setValue(QStringLiteral("Fdbl3"), standard);
        d.setValue(QStringLiteral("fdblProductQuantity"), 500.0);
        d.post();
        // Simulated keys depend on focus, so the window has to be active first. If the typing
        // fails, the next check reports which widget held the focus.
        QVERIFY(testsupport::activate(&w));
        QVERIFY2(linetyping::typeSteps(w.DBGridEh1, 0, steps), qPrintable(testsupport::focusName()));
        // Compared before the save, so that messages shown by the save cannot mix with those
        // caused by the typing.
        QTEST(dlg.texts(Kind::Message), "messages");
        QCOMPARE(dlg.texts(Kind::Error), QStringList());
        // lineValue reads the current row, and the typing may have left another row current.
        d.first();
        QTEST(lineValue(w, "fdblProductQuantity"), "qty");
        QTEST(lineValue(w, "Fdbl4"), "discount");
        QTEST(lineValue(w, "fdblProductPrice"), "price");
        QTEST(lineValue(w, "fdblProductMonney"), "money");
        // One line carries an amount, so the footer sum must equal that line's amount.
        QCOMPARE(w.DBGridEh1->footerSum(QStringLiteral("fdblProductMonney")), money);

        dlg.answerYesNo(true);
        // The save goes through the button a person would use, unlike the save helper, which calls
        // the handler directly.
        QTest::mouseClick(w.SpeedButton3, Qt::LeftButton);
        QCOMPARE(dlg.texts(Kind::Error), QStringList());
        const QString no = m.value(QStringLiteral("BGJ")).toString().trimmed();
        // The number is bound after the save, so these queries read the rows stored under the
        // bill's final number.
        auto stored = [&](const char *sql) { return scalar(con, QLatin1String(sql), {{"n", no}}).toDouble(); };
        QCOMPARE(stored("select fdblWbMoney from BGJMaster where BGJ = :n"), money);
        QCOMPARE(stored("select fdblProductMonney from BGJDetail where BGJ = :n and fintOrder = 1"), money);
        QTEST(stored("select fdblProductPrice from BGJDetail where BGJ = :n and fintOrder = 1"), "price");
        QTEST(stored("select fdblProductQuantity from BGJDetail where BGJ = :n and fintOrder = 1"), "qty");
        QTEST(stored("select Fdbl4 from BGJDetail where BGJ = :n and fintOrder = 1"), "discount");
    }

    void saveRefusals_data()
    {
        // Comma-separated names of what is left out. The word "item" is no field; it stands for a
        // bill without any filled line.
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("message");
        // Two things are missing here but the message for the item is expected first, so the item
        // is checked before the customer. The row without salesman and terms fixes the order of
        // those two in the same way.
        QTest::newRow("no item, no customer") << "item,fstrCustomerID" << QStringLiteral("'主体内容'不能为空");
        QTest::newRow("no customer") << "fstrCustomerID" << QStringLiteral("'客户'不能为空");
        QTest::newRow("no salesman") << "fstrywyName" << QStringLiteral("'销售员'不能为空");
        QTest::newRow("no salesman nor terms") << "fstrywyName,fstrFkModeid" << QStringLiteral("'销售员'不能为空");
        QTest::newRow("no terms") << "fstrFkModeid" << QStringLiteral("'付款条件'不能为空");
    }
    void saveRefusals()
    {
        QUOTE_ENV;
        QFETCH(QString, missing);
        const int before = count(con, QStringLiteral("select count(*) from BGJMaster"));
        TMarket_Quotation_DocuFrm w;
        if (missing.startsWith(QLatin1String("item"))) {
            w.master()->append();
        } else {
            fillQuotation(w, {150});
        }
        // The fields are set to null after fillQuotation has filled them, so each row lacks just
        // what it names. The marker "item" is skipped because it was dealt with above.
        for (const QString &f : missing.split(u','))
            if (f != QLatin1String("item"))
                w.master()->setValue(f, QVariant());
        save(w, dlg);
        // value(0) yields an empty string when no message came, so a missing refusal shows up as a
        // failed comparison and not as an index out of range.
        QTEST(dlg.texts(Kind::Message).value(0), "message");
        // A refused save leaves the new bill open with its entries, so the clerk can complete it
        // and save again.
        QCOMPARE(w.master()->state(), State::Insert);
        QCOMPARE(count(con, QStringLiteral("select count(*) from BGJMaster")), before);
    }

    void saveAuditsWithTotals()
    {
        QUOTE_ENV;
        TMarket_Quotation_DocuFrm w;
        fillQuotation(w, {150, 250});
        // The lines add up to 150 + 250 = 400 in the quotation's currency; at 7.5 the converted
        // total is 3000. Both totals are checked in the stored master.
        w.master()->setValue(QStringLiteral("fdblRMBHL"), 7.5);
        const QString no = save(w, dlg);
        QCOMPARE(dlg.texts(Kind::Message), QStringList());
        QVERIFY(no.startsWith(QLatin1String("BGJ")));
        // Three letters and twelve digits, the same shape as BGJ202511000002.
        QCOMPARE(no.size(), 15);
        // The blank lines of the new bill are not stored.
        QCOMPARE(count(con, QStringLiteral("select count(*) from BGJDetail where BGJ = :n"), {{"n", no}}), 2);
        QCOMPARE(scalar(con, QStringLiteral("select fdblWbMoney from BGJMaster where BGJ = :n"), {{"n", no}}).toDouble(), 400.0);
        QCOMPARE(scalar(con, QStringLiteral("select fdblBillMoney from BGJMaster where BGJ = :n"), {{"n", no}}).toDouble(), 3000.0);
        QCOMPARE(scalar(con, QStringLiteral("select fstr4 from BGJMaster where BGJ = :n"), {{"n", no}}).toString(),
                 QStringLiteral("已审核"));
        // Closed: the line area refuses and both groups under the grid are off.
        QVERIFY(!w.MultiQtyGrp->isEnabled());
        // The handler is called directly because a disabled group would take no keys. It has to
        // refuse on its own and not rely on the group being off.
        w.AltPriceKeyUp(0);
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("不能修改，请先消审单据"));
        QVERIFY(!w.CustomerPick());
        // Un-audit opens it again.
        w.CheckActExecute();
        QCOMPARE(w.master()->value(QStringLiteral("fstr4")).toString().trimmed(), QStringLiteral("未定"));
        QVERIFY(w.MultiQtyGrp->isEnabled());
    }

    void alternativeQuantities()
    {
        QUOTE_ENV;
        // The demo line was costed for 5000; its stored amounts are the library's totals.
        TMarket_Quotation_DocuFrm w;
        w.show();
        w.OpenBill(kDemo);
        qDebug() << "AMOUNTS" << w.RecalcQuotation(5000).value_or(-1) << w.RecalcQuotation(10000).value_or(-1);
        // An empty result turns into -1, which matches no expected amount, so a failed repricing
        // cannot pass. Quantity 0 is different: it gives a real result of 0.
        QCOMPARE(w.RecalcQuotation(5000).value_or(-1), lineValue(w, "fdblProductMonney"));
        QCOMPARE(w.RecalcQuotation(10000).value_or(-1), lineValue(w, "fdblProductMonney1"));
        QCOMPARE(w.RecalcQuotation(0).value_or(-1), 0.0);
        // Kept as the reference for the checks on the copy. It must lie above 0 and below the
        // amount for 5000.
        const double at2000 = w.RecalcQuotation(2000).value_or(-1);
        QVERIFY(at2000 > 0 && at2000 < lineValue(w, "fdblProductMonney"));
        // An open copy of it: quantity 2000 at 0.45 gives 900.00; the amount 1000 gives the price
        // 0.5; entering the amount box puts the repriced amount for 2000 in its place.
        w.CopyToNewQuotation();
        // Edit and not Insert, because the copy is already stored when the window shows it.
        QCOMPARE(w.master()->state(), State::Edit);
        w.detail()->first();
        w.detail()->edit();
        w.detail()->setValue(QStringLiteral("fdblProductQuantity2"), 2000.0);
        w.detail()->setValue(QStringLiteral("fdblProductPrice2"), 0.45);
        // Index 1 goes with the fields ending in 2. From quantity and price the handler works out
        // the amount: 2000 × 0.45 = 900.
        w.AltPriceKeyUp(1);
        QCOMPARE(lineValue(w, "fdblProductMonney2"), 900.0);
        w.detail()->setValue(QStringLiteral("fdblProductMonney2"), 1000.0);
        // The same handler pair in the other direction: 1000 / 2000 = 0.5.
        w.AltMoneyKeyUp(1);
        QCOMPARE(lineValue(w, "fdblProductPrice2"), 0.5);
        w.AltMoneyEnter(1);
        QCOMPARE(lineValue(w, "fdblProductMonney2"), at2000);
        // The price follows the repriced amount. The division may give more decimals than a price
        // holds, so the expected value goes through the same rounding.
        QCOMPARE(lineValue(w, "fdblProductPrice2"), RoundPrice(at2000 / 2000));
        // A zero line quantity cannot be scaled: the error is shown and the box keeps its amount.
        w.detail()->setValue(QStringLiteral("fdblProductQuantity"), 0.0);
        w.AltMoneyEnter(1);
        QVERIFY(dlg.texts(Kind::Message).last().contains(QStringLiteral("报价数量")));
        QCOMPARE(lineValue(w, "fdblProductMonney2"), at2000);
        // Saved, the copy keeps the alternative figures.
        w.detail()->setValue(QStringLiteral("fdblProductQuantity"), 5000.0);
        const QString copy = save(w, dlg);
        QCOMPARE(scalar(con, QStringLiteral("select fdblProductMonney2 from BGJDetail where BGJ = :n and fintOrder = 1"),
                        {{"n", copy}})
                     .toDouble(),
                 at2000);
    }

    // A line priced by hand has no parts to reprice: the clerk types an alternative quantity and
    // price, and moving into the amount box keeps the amount they give.
    void alternativeOnHandPricedLine()
    {
        QUOTE_ENV;
        TMarket_Quotation_DocuFrm w;
        db::DataSet &m = *w.master();
        m.append();
        m.setValue(QStringLiteral("fstrCustomerID"), QStringLiteral("KH0001"));
        m.setValue(QStringLiteral("fstrCustomerName"), QStringLiteral("深圳市美味食品有限公司"));
        db::DataSet &d = *w.detail();
        d.first();
        d.edit();
        d.setValue(QStringLiteral("fstrProductName"), QStringLiteral("彩盒"));
        d.setValue(QStringLiteral("fdblProductQuantity"), 1000.0);
        d.post();
        QVERIFY(testsupport::activate(&w));
        // Quantity comes before price because the amount is computed from the price box's keys and
        // needs the quantity by then. Typing into the real boxes also shows that they write
        // through to the line's fields.
        QTest::mouseClick(w.QtyEdt[1], Qt::LeftButton);
        QTest::keyClicks(w.QtyEdt[1], QStringLiteral("2000"));
        QTest::mouseClick(w.PriceEdt[1], Qt::LeftButton);
        QTest::keyClicks(w.PriceEdt[1], QStringLiteral("0.45"));
        QCOMPARE(w.MoneyEdt[1]->text().toDouble(), 900.0);
        // In alternativeQuantities entering this box replaces the amount by the repriced one.
        // Without stored parts there is nothing to reprice, so 900 and the price 0.45 must both
        // stay.
        QTest::mouseClick(w.MoneyEdt[1], Qt::LeftButton);
        QCoreApplication::processEvents(); // entering the box reprices once the click is done
        QCOMPARE(w.MoneyEdt[1]->text().toDouble(), 900.0);
        QCOMPARE(lineValue(w, "fdblProductMonney2"), 900.0);
        QCOMPARE(lineValue(w, "fdblProductPrice2"), 0.45);
        QCOMPARE(dlg.texts(Kind::Error), QStringList());
        m.cancel();
    }

    // A right click on the lines of an open quotation offers "刷新报价"; it asks, and the lines
    // keep their figures whatever the answer.
    void refreshQuoteAsks_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void refreshQuoteAsks()
    {
        QFETCH(bool, answer);
        QUOTE_ENV;
        const QString open = QStringLiteral("BGJ202511000002");
        TMarket_Quotation_DocuFrm w;
        w.OpenBill(open);
        QVERIFY(testsupport::activate(&w));
        const double money = w.detail()->value(QStringLiteral("fdblProductMonney")).toDouble();
        // The click makes the first line current before the menu is asked for.
        QVERIFY(testsupport::clickCell(w.DBGridEh1, 0, QStringLiteral("fstrProductName")));
        // The grid's cells live in the view's viewport, so the context menu event is built by hand
        // and sent there, with the global position the menu needs to open.
        QWidget *cells = w.DBGridEh1->view()->viewport();
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(40, 10), cells->mapToGlobal(QPoint(40, 10)));
        QApplication::sendEvent(cells, &e);
        QTRY_VERIFY(w.PopupMenu1->isVisible());
        QAction *refresh = nullptr;
        // Matched by text and visibility, so an entry that exists but is hidden for this bill does
        // not count as offered.
        for (QAction *a : w.PopupMenu1->actions())
            if (a->text() == QStringLiteral("刷新报价") && a->isVisible())
                refresh = a;
        QVERIFY(refresh);
        dlg.answerYesNo(answer);
        // A menu entry is not a widget of its own, so the click goes to the menu at the centre of
        // the entry's rectangle.
        QTest::mouseClick(w.PopupMenu1, Qt::LeftButton, {}, w.PopupMenu1->actionGeometry(refresh).center());
        QTRY_VERIFY(!w.PopupMenu1->isVisible());
        QCOMPARE(dlg.texts(Kind::YesNo),
                 QStringList{QStringLiteral("因材料价变化，此操作可能会影响本报价单现有报价，确定操作吗？")});
        // The window and the stored line are compared separately, since a change could reach
        // either one without the other.
        QCOMPARE(w.detail()->value(QStringLiteral("fdblProductMonney")).toDouble(), money);
        QCOMPARE(scalar(con, QStringLiteral("select fdblProductMonney from BGJDetail where BGJ = :n and fintOrder = 1"),
                        {{"n", open}})
                     .toDouble(),
                 money);
    }

    void expiryLabel()
    {
        QUOTE_ENV;
        LoginDate = testsupport::demoDay(-12, 13).date(); // 40 days after the demo quotation's audit, validity 30
        TMarket_Quotation_DocuFrm w;
        w.OpenBill(kDemo);
        w.show();
        // isVisible is true only when the window itself is shown, so every check of this label
        // needs the show before it. Without it the negative checks below would pass for the wrong
        // reason.
        QVERIFY(w.Label15->isVisible());
        w.close();
        // Valid for 40 days: not lapsed.
        con.execute(QStringLiteral("update BGJMaster set Fstr1 = '40' where BGJ = :n"), {{"n", kDemo}});
        // Opened again so that the changed validity is read. Forty days gone against forty allowed
        // is the limit case and still counts as valid.
        w.OpenBill(kDemo);
        w.show();
        QVERIFY(!w.Label15->isVisible());
        w.close();
        // Back to the lapsed state, so that in the next check the order is the one thing that can
        // hide the label.
        con.execute(QStringLiteral("update BGJMaster set Fstr1 = '30' where BGJ = :n"), {{"n", kDemo}});
        // A sales order made from it hides the label.
        LoginDate = QDate::currentDate();
        auditedOrderNaming(con, dlg, kDemo, 100);
        // The order was entered under today's date; the login date now returns to the day on which
        // the label was showing.
        LoginDate = testsupport::demoDay(-12, 13).date();
        w.OpenBill(kDemo);
        w.show();
        QVERIFY(!w.Label15->isVisible());
        w.close();
        // A quotation being entered never shows it.
        testsupport::executeOnAuditRoad(con, QStringLiteral("delete from OperationDetail"));
        w.OpenBill(kDemo);
        w.show();
        // With the order lines gone the label is back. This proves it was on just before the
        // append, so its absence afterwards comes from the new bill.
        QVERIFY(w.Label15->isVisible());
        w.master()->append();
        w.UpdateExpiryLabel();
        QVERIFY(!w.Label15->isVisible());
        w.master()->cancel();
    }

    void printCopyDelete()
    {
        QUOTE_ENV;
        QStringList asked;
        // Takes the place of the report choice and notes what the window passes to it. The hook is
        // static, so it applies beyond this one window.
        TVazozodarir_OperationDocuFrm::SetReportChoice([&](const QString &form, const QString &, const QString &master,
                                                            const QString &lines, const QString &key, const QString &bill) {
            asked = {form, master, lines, key, bill.trimmed()};
        });
        TMarket_Quotation_DocuFrm w;
        w.OpenBill(kDemo);
        w.PrintActExecute();
        // The lambda holds a reference to the local list, so it must be removed before the test
        // returns. Doing so ahead of the comparison also covers a failed check, which leaves the
        // function at once.
        TVazozodarir_OperationDocuFrm::SetReportChoice({});
        QCOMPARE(asked, (QStringList{"Market_Quotation_DocuFrm", "BGJMaster", "BGJDetail", "BGJ", kDemo}));

        // Copy: the answer is shown, the new quotation opens in edit with its parts and rows.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update BGJDetail set Fdbl1 = 40 where BGJ = :n"), {{"n", kDemo}});
        w.CopyToNewQuotation();
        QVERIFY(dlg.texts(Kind::Message).last().startsWith(QStringLiteral("复制成功")));
        const QString copy = w.master()->value(QStringLiteral("BGJ")).toString().trimmed();
        QVERIFY(copy != kDemo);
        QCOMPARE(w.master()->state(), State::Edit);
        QCOMPARE(w.master()->value(QStringLiteral("fstr4")).toString().trimmed(), QStringLiteral("未定"));
        // Adding the two flags checks in one query that the copy is neither audited nor printed.
        QCOMPARE(scalar(con, QStringLiteral("select fbitIsCheck + fbitPrint from BGJMaster where BGJ = :n"), {{"n", copy}}).toInt(), 0);
        // The source line was given 40 as ordered quantity just before. The copy must start at 0,
        // because no order has taken anything from it.
        QCOMPARE(scalar(con, QStringLiteral("select sum(Fdbl1) from BGJDetail where BGJ = :n"), {{"n", copy}}).toDouble(), 0.0);
        // A table name cannot be bound as a parameter, so it is put into the text from this fixed
        // list. The copy must have as many lines, parts and rows as its source.
        for (const char *t : {"BGJDetail", "BJDControlGx", "BJDYqGx"})
            QCOMPARE(count(con, QStringLiteral("select count(*) from %1 where BGJ = :n").arg(QLatin1String(t)), {{"n", copy}}),
                     count(con, QStringLiteral("select count(*) from %1 where BGJ = :n").arg(QLatin1String(t)), {{"n", kDemo}}));
        // This ends the edit and does not remove the copy, which is stored already and serves the
        // rest of the test.
        w.master()->cancel();

        // A copy the server refuses keeps the window on its quotation.
        con.execute(QStringLiteral("delete from Base_CopyBillKind where fstrKeyField = 'BGJ'"));
        w.CopyToNewQuotation();
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("====操作失败，请检查输入是否正确========"));
        QCOMPARE(w.master()->value(QStringLiteral("BGJ")).toString().trimmed(), copy);

        // Delete: refused while an order names it; "no" keeps everything; "yes" takes parts and rows.
        const QString order = auditedOrderNaming(con, dlg, copy, 100);
        w.DeleteQuotation();
        // The message ends with the number of the order that names the quotation, so the clerk
        // knows which one to deal with first.
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("已被订单调用,不好删除,详情:单号") + order.trimmed());
        testsupport::executeOnAuditRoad(con, QStringLiteral("delete from OperationDetail where YWD = :o"), {{"o", order}});
        dlg.answerYesNo(false);
        w.DeleteQuotation();
        QCOMPARE(count(con, QStringLiteral("select count(*) from BJDYqGx where BGJ = :n"), {{"n", copy}}), 4);
        dlg.answerYesNo(true);
        w.DeleteQuotation();
        for (const char *t : {"BGJMaster", "BGJDetail", "BJDControlGx", "BJDYqGx"})
            QCOMPARE(count(con, QStringLiteral("select count(*) from %1 where BGJ = :n").arg(QLatin1String(t)), {{"n", copy}}), 0);
        // Deleting the copy must not touch the rows of the quotation it was made from.
        QCOMPARE(count(con, QStringLiteral("select count(*) from BJDYqGx where BGJ = :n"), {{"n", kDemo}}), 4);
    }

    void orderLineKeepsQuotationAudited()
    {
        QUOTE_ENV;
        TMarket_Quotation_DocuFrm w;
        fillQuotation(w, {150, 250});
        const QString no = save(w, dlg);
        // A starting value of 50 lets the test tell adding from overwriting: with the order's 1000
        // the line must show 1050, and after the order is un-audited 50 again.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update BGJDetail set fdblWqClose = 50 where BGJ = :n and fintOrder = 1"), {{"n", no}});
        const QString order = auditedOrderNaming(con, dlg, no, 1000);
        // Queries the database on each call, so the same lambda serves before and after the order
        // is un-audited.
        auto taken = [&](int line) {
            return scalar(con, QStringLiteral("select Fdbl1 from BGJDetail where BGJ = :n and fintOrder = :l"),
                          {{"n", no}, {"l", line}})
                .toDouble();
        };
        QCOMPARE(taken(1), 1050.0);
        QCOMPARE(taken(2), 0.0);
        // The quotation cannot be un-audited while the audited order line names it.
        w.CheckActExecute();
        QCOMPARE(dlg.texts(Kind::Message).last(), QStringLiteral("单据已被销售订单调用,不能消审,请先消审订单号：") + order);
        QCOMPARE(scalar(con, QStringLiteral("select fstr4 from BGJMaster where BGJ = :n"), {{"n", no}}).toString(),
                 QStringLiteral("已审核"));
        // Un-auditing the order gives the quantity back; then the quotation opens again.
        TMarket_Order_DocuFrm o;
        o.OpenBill(order);
        o.CheckActExecute();
        QCOMPARE(taken(1), 50.0);
        w.OpenBill(no);
        w.CheckActExecute();
        QCOMPARE(scalar(con, QStringLiteral("select fstr4 from BGJMaster where BGJ = :n"), {{"n", no}}).toString().trimmed(),
                 QStringLiteral("未定"));
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here, after the class definition.
TAVREL_TEST(QuotationDocumentTest);
#include "QuotationDocumentTest.moc"
