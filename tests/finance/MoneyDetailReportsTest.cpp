// The receipt and payment details, the fee analysis and the bills making up a bills account's
// opening. Login day 2025-06-10 (period 202506, last month from 2025-05-01). The fee figures are
// worked by hand from the payments below; the windows are opened, clicked and typed into.
#include "core/LoginContext.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include "database/Schema.h"
#include "finance/Finan_BillDetail_ListRepUnt.h"
#include "finance/Finan_MoneyDetail_Lists.h"
#include "finance/Syst_Openings.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include "platform/widgets/ChartPanel.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridView.h"
#include "sales/BillRegisterUnt.h"
#include "tests/finance/SettleFixture.h"
#include "tests/support/AuditRoadFixture.h"
#include "tests/support/Found.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"

#include <QAbstractItemModel>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;
using settlefixture::scalar;

// A macro rather than a function, because QSKIP and QVERIFY2 return from the function they stand
// in and because con and session must live until the test ends. The login dates are set before
// ensureAccountPeriods, which takes LoginDate, and the bills come last. The body ends without a
// semicolon, so the test supplies it. Expand it once per test, before any window is opened or
// statement is run.
#define SERVER_SESSION                                                                                                 \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                      \
    QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));                                                              \
    testsupport::ScratchDb &sdb = sdbRow.db();                                                                      \
    db::Connection &con = sdb.con();                                                                                   \
    settlefixture::Session session(con);                                                                               \
    LoginDate = QDate(2025, 6, 10);                                                                                    \
    LastMonthStartDate = QDate(2025, 5, 1);                                                                            \
    PeriodEndDate = QDate(2025, 6, 30);                                                                                \
    CurrentPeriodId = QStringLiteral("202506");                                                                        \
    schema::ensureAccountPeriods(con, LoginDate);                                                                      \
    seed(con)

namespace {

// The bills (receipt or payment, by the tail of the number), each with its money lines:
//   202505000001 AB公司 材料款 2025-05-20 audited: cash 300, 工商银行 200
//   202506000002 B公司  运费   2025-06-01 00:00 audited: cash 80
//   202506000003 AB公司 材料款 2025-06-10 23:59 audited: 工商银行 120
//   202506000004 B公司  运费   2025-06-05 not audited: cash 999
//   202406000005 B公司  运费   2024-06-30 audited: cash 70
//   202407000006 B公司  运费   2024-07-01 audited: cash 40
//   202506000007 AB公司 材料款 2025-06-11 audited (after the login day): cash 1000
struct Bill
{
    // The tail is the bill number without its three-letter key, so one entry serves as both a
    // receipt and a payment. The text is UTF-8, and made must read as "yyyy-MM-dd hh:mm", the
    // format seedSide parses.
    const char *tail, *party, *fee, *made;
    bool audited;
    // Bank name and amount of each money line; an empty bank name means cash. The list only refers
    // to its elements, which is fine for the constants in kBills, but a copy of a Bill does not
    // keep them alive.
    std::initializer_list<std::pair<const char *, double>> lines;
};
// The times sit on the edges of the ranges under test: midnight of June 1st and 23:59 on the login
// day must count, while 08:00 on the 11th must not. 2024-06-30 and 2024-07-01 lie on either side
// of the first of the twelve periods ending in 202506. Changing an amount or a time changes
// expected figures in several tests.
const Bill kBills[] = {
    {"202505000001", "AB公司", "材料款", "2025-05-20 09:00", true, {{"", 300}, {"工商银行", 200}}},
    {"202506000002", "B公司", "运费", "2025-06-01 00:00", true, {{"", 80}}},
    {"202506000003", "AB公司", "材料款", "2025-06-10 23:59", true, {{"工商银行", 120}}},
    {"202506000004", "B公司", "运费", "2025-06-05 10:00", false, {{"", 999}}},
    {"202406000005", "B公司", "运费", "2024-06-30 12:00", true, {{"", 70}}},
    {"202407000006", "B公司", "运费", "2024-07-01 00:00", true, {{"", 40}}},
    {"202506000007", "AB公司", "材料款", "2025-06-11 08:00", true, {{"", 1000}}},
};

// Writes every bill once for one side: a row in the master table, then one WasteBook row per money
// line. Receipts fill CwInMoney and payments CwOutMoney, with 0 in the other column. As both sides
// carry equal amounts, a fee sum that also took in receipts would show 1240 for 材料款 instead of
// 620.
void seedSide(db::Connection &con, bool receipt)
{
    // Serves as the prefix of the bill number here and is also the name of the number column in
    // the master table.
    const QString key = receipt ? QStringLiteral("SKD") : QStringLiteral("FKD");
    for (const Bill &b : kBills) {
        const QString no = key + QLatin1String(b.tail);
        const QString party = QString::fromUtf8(b.party);
        // One set of values feeds either insert below, and its date is used again for the money
        // lines, so a bill and its lines carry the same moment. The party decides the ID and the
        // maker: B公司 gets P2 and 李四, AB公司 gets P1 and 张三.
        const QVariantMap p{{QStringLiteral("no"), no},
                            {QStringLiteral("id"), party == QStringLiteral("B公司") ? QStringLiteral("P2") : QStringLiteral("P1")},
                            {QStringLiteral("name"), party},
                            {QStringLiteral("fee"), QString::fromUtf8(b.fee)},
                            {QStringLiteral("d"), QDateTime::fromString(QLatin1String(b.made), QStringLiteral("yyyy-MM-dd hh:mm"))},
                            {QStringLiteral("a"), b.audited ? 1 : 0},
                            {QStringLiteral("maker"), party == QStringLiteral("B公司") ? QStringLiteral("李四") : QStringLiteral("张三")}};
        // The two masters differ in table name, key column and party columns, so each side needs
        // its own statement; the named values are the same.
        if (receipt)
            con.execute(QStringLiteral("insert into SaleSettleMaster (SKD, fstrBillType, fstrCustomerID, fstrCustomerName, fdatMakeDate, "
                                       "fbitIsCheck, fstrMakePerson, fbitPrint, fstrFeeType) values (:no, '客户', :id, :name, :d, :a, "
                                       ":maker, 0, :fee)"),
                        p);
        else
            con.execute(QStringLiteral("insert into StockSettleMaster (FKD, fstrBillType, fstrSupplyID, fstrSupplyName, fdatMakeDate, "
                                       "fbitIsCheck, fstrMakePerson, fbitPrint, fstrFeeType) values (:no, '供应商', :id, :name, :d, :a, "
                                       ":maker, 0, :fee)"),
                        p);
        // The lines as the dialog wrote them before the audit (an audited bill's lines are kept).
        for (const auto &[bank, money] : b.lines)
            testsupport::executeOnAuditRoad(con, QStringLiteral("insert into WasteBook (BillNo, FdatMakeDate, CwName, CwBankName, CwInMoney, CwOutMoney) "
                                       "values (:no, :d, :k, :b, :i, :o)"),
                        {{QStringLiteral("no"), no},
                         {QStringLiteral("d"), p.value(QStringLiteral("d"))},
                         {QStringLiteral("k"), *bank ? QStringLiteral("支票") : QStringLiteral("现金")},
                         {QStringLiteral("b"), QString::fromUtf8(bank)},
                         {QStringLiteral("i"), receipt ? money : 0.0},
                         {QStringLiteral("o"), receipt ? 0.0 : money}});
    }
}

// Both sides are filled for every test, so a report that mixes receipts with payments gives wrong
// rows or sums.
void seed(db::Connection &con)
{
    seedSide(con, true);
    seedSide(con, false);
}

// "name=amount" per row of a function's answer.
QStringList figures(db::Connection &con, const QString &sql, const QVariantMap &params)
{
    // The first two columns are read by position, so the statement must return the name first and
    // the amount second. Rows keep the order of the answer, which means that comparing the list
    // also checks the sorting. An amount of 620 becomes "620.00".
    QStringList out;
    auto r = con.exec(sql, params);
    while (r.next())
        out << r.value(0).toString().trimmed() + u'=' + QString::number(r.value(1).toDouble(), 'f', 2);
    return out;
}

// The field's text for each row in dataset order, trimmed. Repeats are kept, so a bill with two
// money lines appears twice.
QStringList column(db::DataSet &ds, const char *field)
{
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.valueAt(r, ds.fieldIndex(QLatin1String(field))).toString().trimmed();
    return out;
}

// Looks at top-level items only and compares the whole text. It gives nullptr when there is no
// such root, which clickItem reports as a failure.
QTreeWidgetItem *rootNamed(QTreeWidget *tree, const QString &text)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == text)
            return tree->topLevelItem(i);
    return nullptr;
}

// The item is scrolled into view first, because its rectangle is in viewport coordinates and a
// click outside the viewport would miss it. A child must have its parent expanded beforehand, or
// it has no rectangle to click.
void clickItem(QTreeWidget *tree, QTreeWidgetItem *item)
{
    QVERIFY(item);
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

// Types a day into a date edit as a person does: from the year section on, each full section
// moves on to the next by itself.
void typeDate(QDateEdit *edit, const QDate &day)
{
    edit->setFocus();
    // Typing has to begin at the year, whatever section was selected before. The eight digits then
    // fill the edit without separators: 20250611 goes in as 2025, 06 and 11, which needs a display
    // order of year, month, day.
    edit->setSelectedSection(QDateTimeEdit::YearSection);
    testsupport::typeKeys(day.toString(QStringLiteral("yyyyMMdd")));
}

// Cuts off the key so that one expected list fits both sides: SKD202505000001 and FKD202505000001
// both become 202505000001.
QStringList tail12(const QStringList &numbers)
{
    QStringList out;
    for (const QString &n : numbers)
        out << n.right(12);
    return out;
}

} // namespace

// Functions ending in _data supply the rows for the test of the same name, which runs once per
// row. Each test fetches its row first and then expands SERVER_SESSION, so it works on seeded
// bills and the same login day.
class MoneyDetailReportsTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs after each data row, also after a failed one. Without it the option set for the
    // receipts row of detailLists would still be on for the payments row, which has to show its
    // tree without it.
    void cleanup() { OptionList.remove(QStringLiteral("YbszCbm14")); }

    // The fee sums over [start, end + 1 day): audited payments only, by fee name.
    void feeSums_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QStringList>("expected");
        // 材料款 is 300 + 200 on May 20th plus 120 at 23:59 on June 10th, still before the open end
        // at midnight of the 11th. The order matters too: 材料款 comes before 运费.
        QTest::newRow("default range: 500 + 120 and 80, not the unaudited 999 nor the 11th")
            << QDate(2025, 5, 1) << QDate(2025, 6, 10) << QStringList{"材料款=620.00", "运费=80.00"};
        // Start and end are the same day, so the window runs from June 1st 00:00 up to June 2nd
        // 00:00. The bill of 80 made exactly at midnight lies on the closed end.
        QTest::newRow("one day: midnight of the 1st is in it") << QDate(2025, 6, 1) << QDate(2025, 6, 1) << QStringList{"运费=80.00"};
        QTest::newRow("the day after the login day") << QDate(2025, 6, 11) << QDate(2025, 6, 11) << QStringList{"材料款=1000.00"};
        // 70 at noon on June 30th and 40 at midnight of July 1st make 110; the second counts
        // because the window reaches to July 2nd.
        QTest::newRow("across a year end of month") << QDate(2024, 6, 30) << QDate(2024, 7, 1) << QStringList{"运费=110.00"};
        // With no payments the answer has no rows at all, not a row of zero.
        QTest::newRow("nothing paid") << QDate(2030, 1, 1) << QDate(2030, 1, 31) << QStringList{};
    }
    void feeSums()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QStringList, expected);
        SERVER_SESSION;
        // FeeSums hands back only the SQL text and its parameters; nothing is read until figures
        // runs them on the test's connection.
        const moneydetail::Statement s = moneydetail::FeeSums(start, end);
        QCOMPARE(figures(con, s.sql, s.params), expected);
    }

    // Twelve periods up to the one given, oldest first, empty ones 0; a period's days are those of
    // its AccountPeriod row.
    void feeCurve_data()
    {
        QTest::addColumn<QString>("fee");
        QTest::addColumn<bool>("shiftedPeriods");
        QTest::addColumn<QStringList>("nonZero");
        // Twelve periods ending in 202506 begin with 202407, so the 70 paid on 2024-06-30 is left
        // out and the 40 paid a day later is the first point.
        QTest::newRow("运费: 2024-06-30 falls before the first period") << "运费" << false
                                                                        << QStringList{"202407=40.00", "202506=80.00"};
        // 202505 holds 300 + 200. 202506 holds 120 + 1000, because the curve takes the whole
        // period and does not stop at the login day as the default range of the sums does.
        QTest::newRow("材料款 by calendar months") << "材料款" << false << QStringList{"202505=500.00", "202506=1120.00"};
        // May 20th now belongs to 202506, so its 500 joins 120 + 1000 to make 1620 and 202505
        // falls to zero. Grouping by the month of the date would still give 500 and 1120.
        QTest::newRow("材料款 with 202506 starting on 2025-05-20") << "材料款" << true << QStringList{"202506=1620.00"};
        // An unknown fee still yields all twelve periods, each with 0.
        QTest::newRow("a fee nobody paid") << "租金" << false << QStringList{};
    }
    void feeCurve()
    {
        QFETCH(QString, fee);
        QFETCH(bool, shiftedPeriods);
        QFETCH(QStringList, nonZero);
        SERVER_SESSION;
        // Both rows are changed so that the periods still meet without a gap or overlap: 202505
        // ends on the 19th and 202506 starts on the 20th.
        if (shiftedPeriods) {
            con.execute(QStringLiteral("update AccountPeriod set fdatEnd = '2025-05-19' where fstrPeriodID = '202505'"));
            con.execute(QStringLiteral("update AccountPeriod set fdatStart = '2025-05-20' where fstrPeriodID = '202506'"));
        }
        const moneydetail::Statement s = moneydetail::FeeCurve(QStringLiteral("202506"), fee);
        const QStringList rows = figures(con, s.sql, s.params);
        // The answer is checked in two parts: months takes every period label, zero or not, and
        // shown takes only the rows with an amount. That lets each data row list just its non-zero
        // figures.
        QStringList months, shown;
        for (const QString &r : rows) {
            months << r.section(u'=', 0, 0);
            if (!r.endsWith(QStringLiteral("=0.00")))
                shown << r;
        }
        // Fixes the number of periods, their order and the presence of the empty ones, across the
        // turn of the year.
        QCOMPARE(months, (QStringList{"202407", "202408", "202409", "202410", "202411", "202412", "202501", "202502", "202503",
                                      "202504", "202505", "202506"}));
        QCOMPARE(shown, nonZero);
    }

    void feeCurveRefusesABadPeriod()
    {
        SERVER_SESSION;
        // Building the statement must not throw; the error is expected from the database when it
        // is run. A bad period thus ends in a DbError instead of an empty curve.
        const moneydetail::Statement s = moneydetail::FeeCurve(QStringLiteral("2025-6"), QStringLiteral("运费"));
        QVERIFY_THROWS_EXCEPTION(db::DbError, con.exec(s.sql, s.params));
    }

    void detailLists_data()
    {
        QTest::addColumn<bool>("receipt");
        QTest::newRow("receipts") << true;
        QTest::newRow("payments") << false;
    }
    // The starting rows (audited money lines from last month's start to the login day), the tree's
    // roots and children, exact names, the period roots, refresh and the drill from the arrow.
    void detailLists()
    {
        QFETCH(bool, receipt);
        SERVER_SESSION;
        // The receipts show the tree only while the option is on; the payments always.
        if (receipt)
            OptionList.insert(QStringLiteral("YbszCbm14"), QStringLiteral("-1"));
        ScriptedDialogService dlg;
        const QString key = receipt ? QStringLiteral("SKD") : QStringLiteral("FKD");
        const QString money = receipt ? QStringLiteral("CwInMoney") : QStringLiteral("CwOutMoney");
        // Both registered names must give a TBillLineRegisterFrm; the cast yields null for an
        // unknown name or another class.
        auto *w = qobject_cast<TBillLineRegisterFrm *>(
            EnsureRegisteredWindow(receipt ? QStringLiteral("TFinan_Gathering_ListRepFrm") : QStringLiteral("TFinan_PaymentDetail_ListRepFrm")));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), receipt ? QStringLiteral("收款明细") : QStringLiteral("付款明细"));
        QVERIFY(testsupport::activate(w));
        // A reference to the window's own dataset, so the later checks read what each click or
        // refresh has loaded.
        db::DataSet &rows = *w->listQuery();
        // 202505000001 stands twice because it has two money lines. Left out are the unaudited
        // 202506000004, the two bills of 2024 and 202506000007, made after the login day.
        QCOMPARE(tail12(column(rows, key.toLatin1())),
                 (QStringList{"202505000001", "202505000001", "202506000002", "202506000003"}));
        QCOMPARE(column(rows, money.toLatin1()).size(), 4);
        // 300 + 200 + 80 + 120, the four rows listed above.
        if (receipt)
            QCOMPARE(w->DBGridEh1->footerSum(money), 700.0);
        // The column is looked up by its field, so the check does not depend on the column order.
        // In the first row the grid shows 1 there, while the dataset holds the full bill number.
        const int keyCol = w->DBGridEh1->columnIndex(w->DBGridEh1->columnByField(key));
        QCOMPARE(w->DBGridEh1->view()->model()->index(0, keyCol).data(Qt::DisplayRole).toString(), QStringLiteral("1"));

        QTreeWidget *tree = w->LeftTrew;
        QVERIFY(tree->isVisible());
        const QString nameRoot = receipt ? QStringLiteral("按客户名称过滤") : QStringLiteral("按供应商名称过滤");
        QStringList roots;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            roots << tree->topLevelItem(i)->text(0);
        QStringList expected{"全部单据", "本月单据", "上月单据", nameRoot};
        // Only the payments have a root for the makers, and it comes last.
        if (!receipt)
            expected << "按制单人员过滤";
        QCOMPARE(roots, expected);

        // The name root itself changes nothing; "B公司" is part of "AB公司" but shows only its own.
        clickItem(tree, rootNamed(tree, nameRoot));
        QCOMPARE(rows.recordCount(), 4);
        QTreeWidgetItem *names = rootNamed(tree, nameRoot);
        // The children have no place on screen while the root is closed, so it is opened before
        // one of them is clicked.
        names->setExpanded(true);
        QCOMPARE(names->childCount(), 2);
        // The second child is B公司. A filter by part of the name would also bring in the AB公司 rows
        // and leave all four.
        clickItem(tree, names->child(1));
        QCOMPARE(tail12(column(rows, key.toLatin1())), QStringList{"202506000002"});
        // Refresh drops the tree's filter and reloads the starting rows.
        QTest::mouseClick(w->sbtn_print, Qt::LeftButton);
        QCOMPARE(rows.recordCount(), 4);

        // June up to the login day: the bill of the 11th is missing although it lies in the same
        // period.
        clickItem(tree, rootNamed(tree, QStringLiteral("本月单据")));
        QCOMPARE(tail12(column(rows, key.toLatin1())), (QStringList{"202506000002", "202506000003"}));
        // Only the May bill remains, once per money line.
        clickItem(tree, rootNamed(tree, QStringLiteral("上月单据")));
        QCOMPARE(tail12(column(rows, key.toLatin1())), (QStringList{"202505000001", "202505000001"}));
        // Lifts the date limits at both ends, so the bills of 2024 and of the 11th appear, but not
        // the audit condition: 202506000004 stays out.
        clickItem(tree, rootNamed(tree, QStringLiteral("全部单据")));
        QCOMPARE(tail12(column(rows, key.toLatin1())), (QStringList{"202406000005", "202407000006", "202505000001", "202505000001",
                                                                   "202506000002", "202506000003", "202506000007"}));
        // The clicked root must still be the current one after the rows have been reloaded.
        QVERIFY(tree->currentItem() && tree->currentItem()->text(0) == QStringLiteral("全部单据"));

        // The arrow opens the row's bill.
        QString opened, bill;
        // Set up before the click, since the document opens modally and the handler runs while the
        // click is still being handled. It only records what it sees: QCOMPARE returns without a
        // value and cannot be used in a function that returns a number.
        dlg.onModal([&](QWidget *doc) {
            opened = doc->objectName();
            bill = static_cast<TVazozodarir_OperationDocuFrm *>(doc)->master()->value(key).toString().trimmed();
            return 0;
        });
        // Row 2 is the third one of the full list, after 202406000005 and 202407000006, hence the
        // first line of 202505000001. The drill therefore relies on the click on 全部单据 above.
        QVERIFY(testsupport::clickCell(w->DBGridEh1, 2, QStringLiteral("PicArr")));
        QCOMPARE(opened, receipt ? QStringLiteral("Finan_Gathering_DocuFrm") : QStringLiteral("Finan_Payment_DocuFrm"));
        QCOMPARE(bill, key + QStringLiteral("202505000001"));
        w->close();
    }

    // The fee analysis opens on last month's start to the login day; typed dates and "查询" load
    // [start, end + 1 day); a click on a fee draws its curve; a click without fee rows leaves it.
    void feeAnalysisWindow()
    {
        SERVER_SESSION;
        ScriptedDialogService dlg;
        auto *w = qobject_cast<TFinan_Fee_Analysis_ListRepFrm *>(EnsureRegisteredWindow(QStringLiteral("TFinan_Fee_Analysis_ListRepFrm")));
        QVERIFY(w);
        QVERIFY(testsupport::activate(w));
        QCOMPARE(w->StartDtp->date(), QDate(2025, 5, 1));
        QCOMPARE(w->EndDtp->date(), QDate(2025, 6, 10));
        QCOMPARE(column(*w->FeeQry, "ID"), (QStringList{"材料款", "运费"}));
        // The Ratio column carries amounts here: 620 + 80.
        QCOMPARE(w->DBGridEh1->footerSum(QStringLiteral("Ratio")), 700.0);
        QCOMPARE(w->PieChart->kind(), widgets::ChartPanel::Kind::Pie);
        QCOMPARE(w->PieChart->slices().size(), 2);
        QCOMPARE(w->PieChart->slices().first().label, QStringLiteral("材料款"));
        QVERIFY(!w->PieChart->legendVisible());

        // Row 1 is 运费, the second fee in the order checked above.
        QVERIFY(testsupport::clickCell(w->DBGridEh1, 1, QStringLiteral("ID")));
        QCOMPARE(w->CurveChart->title(), QStringLiteral("运费 曲线图"));
        QCOMPARE(w->CurveChart->categories().size(), 12);
        QCOMPARE(w->CurveChart->categories().last(), QStringLiteral("202506"));
        // The first category is 202407 with its 40, and the last is 202506 with 80; the values
        // stand in the same order as the categories.
        QCOMPARE(w->CurveChart->series().first().values.first(), 40.0);
        QCOMPARE(w->CurveChart->series().first().values.last(), 80.0);
        QCOMPARE(w->CurveChart->categoryAxisTitle(), QStringLiteral("月份"));
        QCOMPARE(w->CurveChart->valueAxisTitle(), QStringLiteral("金额(元)"));

        typeDate(w->EndDtp, QDate(2025, 6, 11));
        typeDate(w->StartDtp, QDate(2025, 6, 11));
        QCOMPARE(w->StartDtp->date(), QDate(2025, 6, 11));
        QCOMPARE(w->EndDtp->date(), QDate(2025, 6, 11));
        // The range is now the single day of the 11th, which holds only the payment of 1000.
        QTest::mouseClick(w->QueryBtn, Qt::LeftButton);
        QCOMPARE(column(*w->FeeQry, "ID"), QStringList{"材料款"});
        QCOMPARE(w->DBGridEh1->footerSum(QStringLiteral("Ratio")), 1000.0);

        // No fee rows: a click leaves the curve as it was.
        typeDate(w->StartDtp, QDate(2030, 1, 1));
        typeDate(w->EndDtp, QDate(2030, 1, 2));
        QTest::mouseClick(w->QueryBtn, Qt::LeftButton);
        QVERIFY(w->FeeQry->isEmpty());
        // The grid has no row to aim at, so the click goes to a fixed point near the top left of
        // the viewport.
        QTest::mouseClick(w->DBGridEh1->view()->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
        // The title dates from the click on 运费 before the two queries, so neither a query nor a
        // click on an empty grid may reset the curve.
        QCOMPARE(w->CurveChart->title(), QStringLiteral("运费 曲线图"));

        // Closed, it stays; shown again, it is back on the default range.
        w->close();
        // The same pointer shows that closing did not destroy the window. Since it is reused, its
        // typed dates of 2030 would remain if showing it again did not reset the range.
        QCOMPARE(EnsureRegisteredWindow(QStringLiteral("TFinan_Fee_Analysis_ListRepFrm")), static_cast<QWidget *>(w));
        QVERIFY(testsupport::activate(w));
        QCOMPARE(w->EndDtp->date(), QDate(2025, 6, 10));
        QCOMPARE(column(*w->FeeQry, "ID"), (QStringList{"材料款", "运费"}));
        w->close();
    }

    void billDetail_data()
    {
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("number2");
        QTest::addColumn<bool>("closeByOk");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("written");
        // The sum is 1000.004, off by 0.004, which disappears at the two decimals the window
        // shows. The third decimal must still reach the table.
        QTest::newRow("1,000.004 against 1,000 is accepted") << QStringList{"600", "400.004"} << "R2" << true << "" << 2;
        QTest::newRow("unequal: confirm keeps the window") << QStringList{"600", "300"} << "R2" << true << "金额不等不能保存,详情:票据合计900.00,期初金额1000.00" << 0;
        // Closing directly brings the same message as confirming, but does not keep the window
        // open.
        QTest::newRow("unequal: closing drops the rows") << QStringList{"600", "300"} << "R2" << false << "金额不等不能保存,详情:票据合计900.00,期初金额1000.00" << 0;
        // The amounts add up to 1000, so only the repeated number can stop the rows. The message
        // names the row where it occurs again.
        QTest::newRow("a number typed twice") << QStringList{"600", "400"} << "R1" << true << "票据号码重复,详情:票据号码R1在第2行又出现" << 0;
        // H9 is not typed twice; it clashes with a row already stored in CwBalanceDetail. The sum
        // is right here too.
        QTest::newRow("a number a receipt brought in") << QStringList{"600", "400"} << "H9" << true << "票据号码重复,详情:票据号码H9已在应收票据中" << 0;
        // The close itself writes the rows when they pass the checks, without the OK button.
        QTest::newRow("equal rows closed are written") << QStringList{"600", "400"} << "R2" << false << "" << 2;
    }
    // The money openings' bills account opens the bills detail; rows are typed, their kind picked
    // from the settlement kinds, and written only when they add up to the opening amount.
    void billDetail()
    {
        QFETCH(QStringList, amounts);
        QFETCH(QString, number2);
        QFETCH(bool, closeByOk);
        QFETCH(QString, message);
        QFETCH(int, written);
        SERVER_SESSION;
        // Cash is put in as well to show that the drop-down leaves it out: only the two bill kinds
        // may be offered.
        con.execute(QStringLiteral("insert into SettleStyle (SSCode, SSName) values ('01', '现金'), ('02', '银行承兑'), ('03', '商业承兑')"));
        // This row carries a BillNo. The opening bills written by the window have none, and the
        // counts below use that to tell the two apart.
        con.execute(QStringLiteral("insert into CwBalanceDetail (CwNo, CwName, CwBankName, CwNoMoney, BillNo) values "
                                   "('H9', '银行承兑', '应收票据', 50, 'SKD202505000001')"));
        ScriptedDialogService dlg;
        auto *openings = qobject_cast<TSyst_PrimeReceiveAndPayOutFrm *>(EnsureRegisteredWindow(QStringLiteral("TSyst_PrimeReceiveAndPayOutFrm")));
        QVERIFY(openings);
        QVERIFY(testsupport::activate(openings));
        db::DataSet &accounts = *openings->CwQry;
        // Stays at -1 if the account is not listed, which the check below turns into a failure
        // before the row is used.
        int row = -1;
        for (int r = 0; r < accounts.recordCount(); ++r)
            if (accounts.valueAt(r, accounts.fieldIndex(QStringLiteral("CwName"))).toString().trimmed() == QStringLiteral("应收票据"))
                row = r;
        QVERIFY(row >= 0);
        // This amount becomes the target of the bills window, where it appears as 1000.00.
        QVERIFY(testsupport::typeIntoCell(openings->DBGridEh3, row, QStringLiteral("Fdbl1"), QStringLiteral("1000")));

        // These are filled inside the modal handler and compared after it has ended, because the
        // checks cannot return from a function that gives a number.
        QString caption, shownAmount;
        QStringList kindsOffered;
        bool stayedOpen = false;
        dlg.onModal([&](QWidget *win) {
            auto *w = qobject_cast<TFinan_BillDetail_ListRepFrm *>(win);
            // With a wrong window the handler gives up and caption stays empty, so the comparison
            // after the double click fails.
            if (!w || !testsupport::activate(w))
                return -1;
            caption = w->windowTitle();
            shownAmount = w->AmountLab->text();
            const QStringList numbers{QStringLiteral("R1"), number2};
            for (int i = 0; i < 2; ++i) {
                w->AddItm->trigger();
                // Read after the add, so that it points to the new row, which all the following
                // typing goes into.
                const int r = w->BillQry->currentRow();
                // The kind is picked from the drop-down: Alt+Down, then down to the second kind.
                testsupport::clickCell(w->DBGridEh1, r, QStringLiteral("CwName"));
                testsupport::pressKey(Qt::Key_Down, Qt::AltModifier);
                // Read while the list is open, as these are the kinds the user can choose from at
                // that moment.
                kindsOffered = column(*w->KindQry, "SSName");
                testsupport::pressKey(Qt::Key_Down);
                testsupport::pressKey(Qt::Key_Return);
                testsupport::typeIntoCell(w->DBGridEh1, r, QStringLiteral("CwNo"), numbers[i]);
                testsupport::typeIntoCell(w->DBGridEh1, r, QStringLiteral("Fstr1"), QStringLiteral("开户承兑"));
                testsupport::typeIntoCell(w->DBGridEh1, r, QStringLiteral("CwNoMoney"), amounts[i], Qt::Key_Return);
            }
            if (closeByOk) {
                QTest::mouseClick(w->OkBtn, Qt::LeftButton);
                // Noted before the close that follows, since afterwards the window is hidden in
                // either case.
                stayedOpen = w->isVisible();
                if (stayedOpen)
                    w->close();
            } else {
                w->close();
            }
            return 0;
        });
        // A single click on the account's row comes first, then the double click that opens the
        // bills window. The double click returns only when the modal handler has finished, so its
        // results can be compared right after it.
        QTest::mouseClick(openings->DBGridEh3->view()->viewport(), Qt::LeftButton, {},
                          openings->DBGridEh3->view()->visualRect(openings->DBGridEh3->view()->model()->index(row, 1)).center());
        QTest::mouseDClick(openings->DBGridEh3->view()->viewport(), Qt::LeftButton, {},
                           openings->DBGridEh3->view()->visualRect(openings->DBGridEh3->view()->model()->index(row, 1)).center());
        QCOMPARE(caption, QStringLiteral("应收票据"));
        QCOMPARE(shownAmount, QStringLiteral("1000.00"));
        QCOMPARE(kindsOffered, (QStringList{"银行承兑", "商业承兑"}));
        const QStringList messages = dlg.texts(Kind::Message);
        if (message.isEmpty()) {
            QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'|')));
        } else {
            // Looks for the message among all of them, because a refused window is closed
            // afterwards and may report again.
            QVERIFY2(messages.contains(message), testsupport::lookedFor(QStringLiteral("the message ") + message, messages, QStringLiteral("|")).constData());
            // After a refusal the window must still be open if OK was used. On a direct close the
            // flag was never set and stays false.
            QCOMPARE(stayedOpen, closeByOk);
        }
        // Counts only rows without a bill number, so H9 does not count. A refusal must leave 0,
        // not just the row that was in order.
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from CwBalanceDetail where coalesce(BillNo, '') = ''")).toInt(), written);
        if (written) {
            // Joining with || gives null as soon as one part is null, and string_agg skips nulls,
            // so a column left unfilled would make its whole row vanish from the text.
            QCOMPARE(scalar(con, QStringLiteral("select string_agg(CwName || ':' || CwNo || ':' || CwBankName || ':' || Fstr1, ',' "
                                                "order by CwNo) from CwBalanceDetail where coalesce(BillNo, '') = ''"))
                         .toString(),
                     QStringLiteral("商业承兑:R1:应收票据:开户承兑,商业承兑:R2:应收票据:开户承兑"));
            // Rounded to three decimals so that 600 + 400.004 has to come back as 1000.004;
            // amounts cut to two decimals would fail here.
            QCOMPARE(scalar(con, QStringLiteral("select round(sum(CwNoMoney), 3) from CwBalanceDetail where coalesce(BillNo, '') = ''"))
                         .toDouble(),
                     amounts[0].toDouble() + amounts[1].toDouble());
        }
        openings->close();
    }
};

TAVREL_TEST(MoneyDetailReportsTest);
#include "MoneyDetailReportsTest.moc"
