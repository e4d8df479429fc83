// The sales statistics: which of the 27 windows the dialog opens, each procedure's sums over a
// small fixture worked by hand (red-letter invoice, over-delivered order line, paid notes by
// receipt and by invoice share, the two day edges, an un-audited receipt, customer visibility),
// and the dialog, a statistics window, its pie and its drills as a person works them.
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/ChartPanel.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "sales/Finan_MarketAnalysisUnt.h"
#include "sales/Market_Bill_DeliverGoods_ListDetailUnt.h"
#include "sales/Market_SaleAnalysis_Rules.h"
#include "sales/Market_SaleStatistics_ListRepUnt.h"
#include "sales/Market_SellAnalysis_ListDetailUnt.h"
#include "sales/SalesWindows.h"
#include "tests/core/DocFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QAbstractAxis>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;

// Expands to locals the test body goes on to use: con, session and dlg, with sdbRow and sdb behind
// them. QSKIP and QVERIFY2 return from the function they stand in, so the macro belongs directly
// in a void test slot, not in a helper or a lambda. The last declaration has no semicolon, the use
// supplies it. The locals end in reverse order, so the dialogs and the session go before the
// scratch database they work on.
#define PG_ENV                                                                                                         \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    testsupport::ClassScratchRow sdbRow(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                      \
    QVERIFY2(sdbRow.ok(), qPrintable(sdbRow.error()));                                                              \
    testsupport::ScratchDb &sdb = sdbRow.db();                                                                      \
    db::Connection &con = sdb.con();                                                                                   \
    docfixture::Session session(con);                                                                                  \
    ScriptedDialogService dlg

namespace {
// Narrow literals here hold UTF-8 bytes. fromLatin1 would turn the Chinese names into garbage, so
// it is kept for the plain ASCII window names.
QString u8(const char *s) { return QString::fromUtf8(s); }
// Both days belong to the period in full: SSD1 at 00:00 on the first and SSD2 at 23:59 on the last
// must count, while SSD4 one minute later must not.
const QDate kStart(2026, 3, 1), kEnd(2026, 3, 31);

// The fixture inserts bills that are already audited (fbitIsCheck 1) and later changes them and
// their lines, so its statements go through the audit road helper rather than straight to the
// connection.
void run(db::Connection &con, const char *sql) { testsupport::executeOnAuditRoad(con, QString::fromUtf8(sql)); }

// Two customers of two categories, a printed item of a category and one without; March's bills:
//   invoices  SSD1 C1 张三 100 (60 received) on 03-01 00:00, a line of P1 10 × 100 naming note CKD1;
//             SSD2 C2 李四 −30 red-letter on 03-31 23:59, P2 −3 × −30;
//             SSD3 un-audited, SSD4 on 04-01 00:00: neither counts;
//   order     YWD1 C1 王五 200 at rate 2: P1 10 of money 60 (5 delivered), P2 4 of money 40 (6 delivered);
//   notes     CKD1 C1 张三 100 (P1 10 × 100), paid by SSD1's 60; CKD2 C2 李四 50 (P2 5 × 50), a receipt
//             of 20 audited and one of 100 not.
void seed(db::Connection &con)
{
    // These names are what the customer page groups by when it groups by category: C1's 100 comes
    // out under 食品类 and C2's -30 under 药品类.
    run(con, "insert into CustomerSort (CustomerSortID, CustomerSortName) values ('S1', '食品类'), ('S2', '药品类')");
    run(con, "insert into Customer (fstrCustomerID, fstrCustomerParentID, fstr7, fstrCustomerName, FbitDongJie) values "
             "('C1', 'S1', '客户', '华南食品', 0), ('C2', 'S2', '客户', '康宁药业', 0)");
    run(con, "insert into Psort (PsortId, PsortName) values ('01', '包装类')");
    // P2 has a null category on purpose. Its figures must still appear, under an empty group name,
    // as in ":5/50" for the note categories.
    run(con, "insert into Base_CpName (fstrCpid, fstrCpName, fstrCustomerid, fstrCpSortID) values "
             "('P1', '月饼礼盒', 'C1', '01'), ('P2', '说明书', 'C2', null)");
    // The two invoices that must not count carry large amounts, so a slip shows at once: C1's 100
    // would become 600 with SSD3 or 800 with SSD4. The received amount stands on the bill itself,
    // which gives C1 100/60/40.
    run(con, "insert into SaleBillMaster (SSD, fdatMakeDate, fbitIsCheck, fstrCustomerID, fstrCustomerName, fstr2, fdblRMBHL, "
             "fdblBillMoney, fdblSkMoney) values "
             "('SSD1', '2026-03-01 00:00', 1, 'C1', '华南食品', '张三', 1, 100, 60), "
             "('SSD2', '2026-03-31 23:59', 1, 'C2', '康宁药业', '李四', 1, -30, 0), "
             "('SSD3', '2026-03-15 10:00', 0, 'C1', '华南食品', '张三', 1, 500, 0), "
             "('SSD4', '2026-04-01 00:00', 1, 'C1', '华南食品', '张三', 1, 700, 0)");
    // fstrSrcId ties an invoice line to a delivery note. SSD1's only line names CKD1, so the whole
    // 60 received on SSD1 goes to that note. SSD2's line names none and pays no note.
    run(con, "insert into SaleBillDetail (ssd, fintOrder, fstrProductID, fstrProductName, fdblProductQuantity, fdblProductMoney, fstrSrcId) values "
             "('SSD1', 1, 'P1', '月饼礼盒', 10, 100, 'CKD1'), ('SSD2', 1, 'P2', '说明书', -3, -30, null), "
             "('SSD3', 1, 'P1', '月饼礼盒', 50, 500, null), ('SSD4', 1, 'P1', '月饼礼盒', 70, 700, null)");
    // The bill's 200 is already in base currency: its lines add up to 60 + 40 = 100, times the
    // rate of 2.
    run(con, "insert into OperationMaster (YWD, fdatMakeDate, fbitIsCheck, fstrCustomerID, fstrCustomerName, fstr3, fdblRMBHL, "
             "fdblBillMoney) values ('YWD1', '2026-03-10 09:00', 1, 'C1', '华南食品', '王五', 2, 200)");
    run(con, "insert into OperationDetail (YWD, fintOrder, FstrproductId, fstrPrintName, fstrPrintQuantity, fdblMoney, fdblsendSl) values "
             "('YWD1', 1, 'P1', '月饼礼盒', 10, 60, 5), ('YWD1', 2, 'P2', '说明书', 4, 40, 6)");
    // No paid amount is written on the notes here. What they show as paid has to come from the
    // receipts and from the invoices naming them.
    run(con, "insert into OWarehouseMaster (CKD, fdatMakeDate, fbitIsCheck, fstrCustomerID, fstrCustomerName, fstrSalePerson, fdblRMBHL, "
             "fdblBillMoney, fstrMakePerson) values "
             "('CKD1', '2026-03-05 08:00', 1, 'C1', '华南食品', '张三', 1, 100, '测试员'), "
             "('CKD2', '2026-03-20 08:00', 1, 'C2', '康宁药业', '李四', 1, 50, '测试员')");
    run(con, "insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductName, fdblProductQuantity, fdblProductMoney) values "
             "('CKD1', 1, 'P1', '月饼礼盒', 10, 100), ('CKD2', 1, 'P2', '说明书', 5, 50)");
    // The un-audited SKD2 is larger than the note it pays, so counting it by mistake would turn
    // CKD2's 50/20/30 into 50/120/-70.
    run(con, "insert into SaleSettleMaster (SKD, fstrCustomerID, fstrCustomerName, fdatMakeDate, fbitIsCheck, fdblBillMoney) values "
             "('SKD1', 'C2', '康宁药业', '2026-03-25 08:00', 1, 20), ('SKD2', 'C2', '康宁药业', '2026-03-26 08:00', 0, 100)");
    // A receipt line finds its note through fstrSrcId. A line that matches an advance uses
    // fstrMemo instead, which the fixture leaves out and storedPaidFigures_data adds.
    run(con, "insert into SaleSettleDetail (SKD, fintOrder, fstr4, fstrSrcId, fdblSkMoney) values "
             "('SKD1', 1, '送货单', 'CKD2', 20), ('SKD2', 1, '送货单', 'CKD2', 100)");
}

// How many stored paid figures of the notes differ from those worked from the receipts and
// invoices, and how many audited notes of March show a settled amount other than the paid figure
// of sale_note_paid.
int paidDifferences(db::Connection &con)
{
    // Adds up four counts, so 0 means full agreement. The two "except all" run in opposite
    // directions because one alone would miss rows that only the other side has. The note numbers
    // are trimmed, since a line may hold blanks around them. The left join keeps notes without a
    // paid row, which must then show 0.
    auto r = con.exec(QStringLiteral(
        "with w as (select * from sale_note_paid_figures_worked(array(select trim(d.fstrSrcId) from SaleSettleDetail d "
        "                union select trim(d.fstrMemo) from SaleSettleDetail d union select trim(d.fstrSrcId) from SaleBillDetail d))), "
        "s as (select CKD, fdblReceipts, fdblInvoices from Sale_NotePaidFigures) "
        "select (select count(*) from (select * from w except all select * from s) x) "
        "     + (select count(*) from (select * from s except all select * from w) x) "
        "     + (select count(*) from Scgl_StoredFiguresStale) "
        "     + (select count(*) from sale_xsfx_bills('SH', '2026-03-01', '2026-03-31', '', '0') b "
        "         left join sale_note_paid p on p.CKD = b.fstrBillNo "
        "        where b.je2 <> round(coalesce(p.fdblPaid, 0), 2))"));
    // A query that returns no row gives -1, so it cannot pass for the 0 the callers expect.
    return r.next() ? r.value(0).toInt() : -1;
}

// The two fixed decimals protect the zeros of whole numbers: "100.00" loses ".00" and stays "100",
// and "12.50" becomes "12.5". A null value reads as 0.
QString number(const QVariant &v) { return QString::number(v.toDouble(), 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$"))); }

// The rows as "group|group:amount/amount/...", the grouping and amount columns of the window.
QStringList rows(db::DataSet &q, const xsfx::StatWindow &w)
{
    // The window's groups are one string with entries parted by semicolons. Only the part before
    // an entry's first colon is a field name, the rest is dropped.
    QStringList groups;
    for (const QString &g : QString::fromUtf8(w.groups).split(u';'))
        groups << g.section(u':', 0, 0);
    QStringList out;
    for (int r = 0; r < q.recordCount(); ++r) {
        // Reading the rows moves the data set's own cursor, which is left on the last row. A
        // caller that shares the set with a grid must pick its row again afterwards.
        q.moveTo(r);
        QStringList g, a;
        for (const QString &f : groups)
            g << q.value(f).toString().trimmed();
        // The amount fields depend on the page: the customer page gives three, as in 100/60/40,
        // the item page gives quantity and money, as in 10/100.
        for (const QString &f : xsfx::AmountFields(w.page))
            a << number(q.value(f));
        out << g.join(u'|') + u':' + a.join(u'/');
    }
    // Sorting makes the comparison independent of the order the database returns. It goes by
    // character code, so expected lists must be sorted in the same way or be written down in that
    // order.
    out.sort();
    return out;
}

// Runs a window's statement without opening the window and returns its rows as text. id narrows
// the result to one customer, sType picks the split by customer or salesman, and the period is
// fixed to March. Visibility settings must be in place before the call.
QStringList openList(db::Connection &con, const QString &window, const QString &id, const QString &sType)
{
    const xsfx::StatWindow *w = xsfx::FindStatWindow(window);
    // An unknown window comes back as a one-line list, so the caller's comparison fails with the
    // name in its message instead of crashing on a null pointer.
    if (!w)
        return {QStringLiteral("no window ") + window};
    const xsfx::Statement s = xsfx::ListStatement(*w, id, sType, kStart, kEnd);
    db::Query q(&con, s.sql);
    // The statement names its own parameters, so they are all bound from its map before the query
    // opens, whichever the window uses.
    for (auto it = s.params.cbegin(); it != s.params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    return rows(q, *w);
}

// Returns false when the cell cannot be clicked. A modal window opened by the double click runs
// before this returns, so its handler must be set with onModal beforehand.
bool doubleClickRow(widgets::DataGrid *grid, int row, const QString &field)
{
    if (!testsupport::clickCell(grid, row, field))
        return false;
    auto *v = grid->view();
    // The rectangle is taken after the single click, because that click makes the field's column
    // current and may scroll the grid.
    const QRect r = v->visualRect(v->model()->index(row, grid->currentColumn()));
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QApplication::processEvents();
    return true;
}

// Replaces a date edit's text as typed, then leaves it with Tab.
// Types a day into a period box part by part, as a person does, and moves on.
void typeDate(QDateEdit *edit, const QDate &d)
{
    // Reached by Tab, the box holds its year part selected.
    edit->setFocus(Qt::TabFocusReason);
    // The digits go in without separators: 2026-03-01 is typed as "20260301", and the box steps
    // from year to month to day as each part fills up.
    testsupport::typeKeys(d.toString(QStringLiteral("yyyyMMdd")));
    // The day is the last part, so Tab leaves the box here. From an earlier part it would only
    // step to the next one.
    testsupport::pressKey(Qt::Key_Tab);
}

// Gives the footer as displayed, with its fixed decimals ("70.00"), unlike number(), which trims
// them.
QString footer(widgets::DataGrid *g, const char *field)
{
    return g->footerDisplayText(g->columnIndex(g->columnByField(QLatin1String(field))));
}
} // namespace

// The tests work at three levels. dispatch() only asks the dialog which window it would open and
// needs no database. The figure tests run the statements through openList() without a window. The
// last ones drive real windows with mouse and keys. Each test with a database starts with PG_ENV
// and then seed(), and sets its onModal handler before the click that opens a modal window.
class SaleStatisticsTest : public QObject
{
    Q_OBJECT
private slots:
    // Every choice of the dialog opens its window: kind, grouping and on the item page the split,
    // "按销售人员统计" winning when both boxes are ticked (the boxes are ticked with the mouse, so
    // only one stays; the rules answer for both).
    void dispatch_data()
    {
        // page 0 is the customer page and page 1 the item page. kind runs over invoices, orders
        // and delivery notes. The two flags matter on page 1 only.
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("grouping");
        QTest::addColumn<bool>("byCustomer");
        QTest::addColumn<bool>("bySalesman");
        QTest::addColumn<QString>("window");
        // Indexed by kind, then by grouping: customer, category, salesman. The names follow no
        // common pattern (notes by category open a TPurc window), so they are spelled out and not
        // built from parts.
        const char *customer[3][3] = {
            {"TMarket_BillAnalyse_ByCusStatistics_ListRepFrm", "TMarket_BillAnalyse_ByAssortStatistics_ListRepFrm",
             "TMarket_BillAnalyse_BySalesmanStatistics_ListRepFrm"},
            {"TMarket_OrderAnalyse_ByCusStatistics_ListRepFrm", "TMarket_OrderAnalyse_ByAssortStatistics_ListRepFrm",
             "TMarket_OrderAnalyse_BySalesmanStatistics_ListRepFrm"},
            {"TMarket_DeliverBillAnalyse_ByCusStatistics_ListRepFrm", "TPurc_DeliverGoodsMaterial_Analysis_ListRep2Frm",
             "TMarket_DeliverBillAnalyse_BySalesmanStatistics_ListRepFrm"}};
        for (int k = 0; k < 3; ++k)
            for (int g = 0; g < 3; ++g)
                QTest::addRow("customer %d/%d", k, g) << 0 << k << g << false << false << QString::fromLatin1(customer[k][g]);
        // Indexed by kind, by item or item category, and by split: none, customer, salesman. So
        // [1][1][1] is the order categories split by customer. These 18 and the 9 above make up
        // the 27 windows.
        const char *items[3][2][3] = {
            {{"TMarket_BillAnalyse_ByPrintingStatistics4_ListRepFrm", "TMarket_BillAnalyse_ByPrintingStatistics5_ListRepFrm",
              "TMarket_BillAnalyse_ByPrintingStatistics6_ListRepFrm"},
             {"TMarket_BillAnalyse_ByPrintingStatistics7_ListRepFrm", "TMarket_BillAnalyse_ByAssortStatistics8_ListRepFrm",
              "TMarket_BillAnalyse_ByAssortStatistics9_ListRepFrm"}},
            {{"TMarket_BillAnalyse_ByPrintingStatistics1_ListRepFrm", "TMarket_BillAnalyse_ByPrintingStatistics2_ListRepFrm",
              "TMarket_BillAnalyse_ByPrintingStatistics3_ListRepFrm"},
             {"TMarket_BillAnalyse_ByAssortStatistics1_ListRepFrm", "TMarket_BillAnalyse_ByAssortStatistics2_ListRepFrm",
              "TMarket_BillAnalyse_ByAssortStatistics3_ListRepFrm"}},
            {{"TMarket_DeliverBillAnalyse_ByAssortStatistics1_ListRepFrm",
              "TMarket_DeliverBillAnalyse_ByAssortStatistics2_ListRepFrm",
              "TMarket_DeliverBillAnalyse_ByAssortStatistics3_ListRepFrm"},
             {"TPurc_DeliverGoodsMaterial_Analysis_ListRepFrm", "TPurc_DeliverGoodsMaterial_Analysis_ListRep3Frm",
              "TPurc_DeliverGoodsMaterial_Analysis_ListRep4Frm"}}};
        // The split index becomes the two flags: 0 ticks neither box, 1 the customer's, 2 the
        // salesman's. Both at once is left to the extra row below, which expects the same window
        // as item 0/0/2.
        for (int k = 0; k < 3; ++k)
            for (int g = 0; g < 2; ++g)
                for (int s = 0; s < 3; ++s)
                    QTest::addRow("item %d/%d/%d", k, g, s) << 1 << k << g << (s == 1) << (s == 2) << QString::fromLatin1(items[k][g][s]);
        QTest::newRow("both ticked: salesman") << 1 << 0 << 0 << true << true
                                               << u8("TMarket_BillAnalyse_ByPrintingStatistics6_ListRepFrm");
    }
    // Works the dialog by mouse up to the choice and then reads chosenWindow(). It does not press
    // the confirm button, so no statistics window opens.
    void dispatch()
    {
        QFETCH(int, page);
        QFETCH(int, kind);
        QFETCH(int, grouping);
        QFETCH(bool, byCustomer);
        QFETCH(bool, bySalesman);
        QFETCH(QString, window);
        auto *dialog = new TFinan_MarketAnalysisFrm;
        dialog->show();
        QVERIFY(testsupport::activate(dialog));
        // The dialog must start on the customer page. For page 0 the click then lands on the tab
        // already shown and has to leave it there.
        QCOMPARE(dialog->page(), 0);
        QTest::mouseClick(page == 0 ? dialog->FirstTabImg : dialog->SecondTabImg, Qt::LeftButton);
        QCOMPARE(dialog->page(), page);
        // Each page has radio buttons of its own, so the page picks the row and the choice picks
        // the button.
        QRadioButton *kinds[2][3] = {{dialog->db1, dialog->db2, dialog->db3},
                                     {dialog->RadioButton2, dialog->RadioButton3, dialog->RadioButton4}};
        // The item page has only two groupings. The null entry is not reached, because
        // dispatch_data() gives page 1 the groupings 0 and 1 only.
        QRadioButton *groupings[2][3] = {{dialog->db4, dialog->db5, dialog->db6},
                                         {dialog->RadioButton5, dialog->RadioButton6, nullptr}};
        // The click goes 5 pixels from the left edge, onto the button's mark. The middle of a wide
        // button can lie beyond its text, where a click does not toggle it.
        QTest::mouseClick(kinds[page][kind], Qt::LeftButton, {}, QPoint(5, kinds[page][kind]->height() / 2));
        QTest::mouseClick(groupings[page][grouping], Qt::LeftButton, {}, QPoint(5, groupings[page][grouping]->height() / 2));
        QVERIFY(kinds[page][kind]->isChecked());
        QVERIFY(groupings[page][grouping]->isChecked());
        if (byCustomer && bySalesman) {
            // Ticking one box with the mouse clears the other: only the last stays.
            QTest::mouseClick(dialog->CheckBox1, Qt::LeftButton, {}, QPoint(5, dialog->CheckBox1->height() / 2));
            QTest::mouseClick(dialog->CheckBox2, Qt::LeftButton, {}, QPoint(5, dialog->CheckBox2->height() / 2));
            QVERIFY(!dialog->CheckBox1->isChecked());
            // The boxes cannot both stay ticked, so the rule for that case is asked directly: "1",
            // the salesman split, wins.
            QCOMPARE(xsfx::SubGrouping(true, true), QStringLiteral("1"));
        } else {
            if (byCustomer)
                QTest::mouseClick(dialog->CheckBox1, Qt::LeftButton, {}, QPoint(5, dialog->CheckBox1->height() / 2));
            if (bySalesman)
                QTest::mouseClick(dialog->CheckBox2, Qt::LeftButton, {}, QPoint(5, dialog->CheckBox2->height() / 2));
        }
        QCOMPARE(dialog->chosenWindow(), window);
        const xsfx::StatWindow *w = xsfx::FindStatWindow(window);
        QVERIFY(w);
        // The window's own entry must carry the split the boxes ask for: "0" for customer and "1"
        // for salesman, the values figures_data() passes. On the customer page there is no split
        // and it is empty.
        QCOMPARE(QString::fromLatin1(w->sType), page == 0 ? QString() : xsfx::SubGrouping(byCustomer, bySalesman));
        dialog->close();
    }

    // Each procedure over the fixture: the figures worked by hand in seed().
    void figures_data()
    {
        // An empty id means all customers and an empty sType means no split. Expected rows may
        // stand in either order, since figures() sorts them.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("sType");
        QTest::addColumn<QStringList>("expected");
        // The third amount is what is still open: 100 - 60 = 40. A red-letter invoice keeps its
        // sign, so -30 with nothing received leaves -30.
        QTest::newRow("invoices by customer") << u8("TMarket_BillAnalyse_ByCusStatistics_ListRepFrm") << QString() << QString()
                                              << QStringList{u8("C1|华南食品:100/60/40"), u8("C2|康宁药业:-30/0/-30")};
        QTest::newRow("invoices of one customer") << u8("TMarket_BillAnalyse_ByCusStatistics_ListRepFrm") << u8("C2") << QString()
                                                  << QStringList{u8("C2|康宁药业:-30/0/-30")};
        // On the customer page the category is the customer's. On the item page it is the item's,
        // which is why 包装类 turns up only further down.
        QTest::newRow("invoices by category") << u8("TMarket_BillAnalyse_ByAssortStatistics_ListRepFrm") << QString() << QString()
                                              << QStringList{u8("药品类:-30/0/-30"), u8("食品类:100/60/40")};
        QTest::newRow("invoices by salesman") << u8("TMarket_BillAnalyse_BySalesmanStatistics_ListRepFrm") << QString() << QString()
                                              << QStringList{u8("张三:100/60/40"), u8("李四:-30/0/-30")};
        // 5 of 10 delivered of 120 base, 6 of 4 (capped) of 80.
        QTest::newRow("orders by customer") << u8("TMarket_OrderAnalyse_ByCusStatistics_ListRepFrm") << QString() << QString()
                                            << QStringList{u8("华南食品:200/140/60")};
        QTest::newRow("orders by salesman") << u8("TMarket_OrderAnalyse_BySalesmanStatistics_ListRepFrm") << QString() << QString()
                                            << QStringList{u8("王五:200/140/60")};
        // CKD1 paid by its invoice's 60, CKD2 by the audited receipt's 20 only.
        QTest::newRow("notes by customer") << u8("TMarket_DeliverBillAnalyse_ByCusStatistics_ListRepFrm") << QString() << QString()
                                           << QStringList{u8("华南食品:100/60/40"), u8("康宁药业:50/20/30")};
        QTest::newRow("notes by category") << u8("TPurc_DeliverGoodsMaterial_Analysis_ListRep2Frm") << QString() << QString()
                                           << QStringList{u8("药品类:50/20/30"), u8("食品类:100/60/40")};
        QTest::newRow("invoice items") << u8("TMarket_BillAnalyse_ByPrintingStatistics4_ListRepFrm") << QString() << QString()
                                       << QStringList{u8("月饼礼盒:10/100"), u8("说明书:-3/-30")};
        QTest::newRow("invoice items by customer") << u8("TMarket_BillAnalyse_ByPrintingStatistics5_ListRepFrm") << QString()
                                                   << u8("0") << QStringList{u8("月饼礼盒|华南食品:10/100"), u8("说明书|康宁药业:-3/-30")};
        // The money is in base currency, 40 × 2 = 80 and 60 × 2 = 120. The quantity is the ordered
        // one, so P2 shows 4 although 6 were delivered.
        QTest::newRow("order categories by customer") << u8("TMarket_BillAnalyse_ByAssortStatistics2_ListRepFrm") << QString()
                                                      << u8("0") << QStringList{u8("|华南食品:4/80"), u8("包装类|华南食品:10/120")};
        // The salesman comes from the note itself: CKD1 names 张三 and CKD2 names 李四.
        QTest::newRow("note items by salesman") << u8("TMarket_DeliverBillAnalyse_ByAssortStatistics3_ListRepFrm") << QString()
                                                << u8("1") << QStringList{u8("月饼礼盒|张三:10/100"), u8("说明书|李四:5/50")};
        QTest::newRow("note categories") << u8("TPurc_DeliverGoodsMaterial_Analysis_ListRepFrm") << QString() << QString()
                                         << QStringList{u8(":5/50"), u8("包装类:10/100")};
    }
    void figures()
    {
        QFETCH(QString, window);
        QFETCH(QString, id);
        QFETCH(QString, sType);
        QFETCH(QStringList, expected);
        PG_ENV;
        seed(con);
        // rows() returns its list sorted, so the expected one gets the same order before they are
        // compared.
        expected.sort();
        QCOMPARE(openList(con, window, id, sType), expected);
    }

    // A user limited to some customers sees only their bills; a super user sees all.
    void visibility()
    {
        PG_ENV;
        seed(con);
        // The only customer granted is C2, so C1's bills must drop out of both statistics below.
        run(con, "insert into CustomerPower (fstrUserid, fstrCPID, fstrCPName) values ('1', 'C2', '康宁药业')");
        CustomerFilterOn = true;
        IsSuperUser = false;
        QCOMPARE(openList(con, u8("TMarket_DeliverBillAnalyse_ByCusStatistics_ListRepFrm"), {}, {}),
                 QStringList{u8("康宁药业:50/20/30")});
        // This window shows no customer column, yet the limit must hold there too: 月饼礼盒 was
        // invoiced to C1 only and disappears.
        QCOMPARE(openList(con, u8("TMarket_BillAnalyse_ByPrintingStatistics4_ListRepFrm"), {}, {}),
                 QStringList{u8("说明书:-3/-30")});
        // The customer filter stays switched on. The super user flag alone must bring back both
        // customers.
        IsSuperUser = true;
        QCOMPARE(openList(con, u8("TMarket_DeliverBillAnalyse_ByCusStatistics_ListRepFrm"), {}, {}).size(), 2);
    }

    // Un-auditing the receipt takes its 20 out of the note's paid figure.
    void unauditedReceipt()
    {
        PG_ENV;
        seed(con);
        run(con, "update SaleSettleMaster set fbitIsCheck = 0 where SKD = 'SKD1'");
        // C1's note keeps its 60, which comes from an invoice and not from a receipt.
        QCOMPARE(openList(con, u8("TMarket_DeliverBillAnalyse_ByCusStatistics_ListRepFrm"), {}, {}),
                 (QStringList{u8("华南食品:100/60/40"), u8("康宁药业:50/0/50")}));
        // On the delivery-note basis the invoice's receipt no longer pays the note.
        run(con, "insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm7', '送货单') on conflict (ProjName) do update set CodeRuls = excluded.CodeRuls");
        // Now neither note has anything paid: CKD1 lost the invoice's share through the changed
        // basis, and CKD2 had already lost its receipt.
        QCOMPARE(openList(con, u8("TMarket_DeliverBillAnalyse_ByCusStatistics_ListRepFrm"), {}, {}),
                 (QStringList{u8("华南食品:100/0/100"), u8("康宁药业:50/0/50")}));
    }

    // The notes' stored paid figures follow every audit, un-audit, edit and delete of the receipts
    // and invoices as the transaction commits (a rolled back one changes nothing), equal to the
    // figures worked from them, and the notes' statistics read them.
    void storedPaidFigures_data()
    {
        // Each row lists statements to run in order on the seeded bills and the notes by customer
        // they must lead to. The bare words begin, commit and rollback are turned into calls on
        // the connection by storedPaidFigures().
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QStringList>("expected");
        // These are the figures before any change. A row uses them for a note its statements must
        // leave alone, so an update that spreads too far also fails.
        const QString hn = u8("华南食品:100/60/40"), kn = u8("康宁药业:50/20/30");
        QTest::newRow("receipt un-audited") << QStringList{QStringLiteral("update SaleSettleMaster set fbitIsCheck = 0 where SKD = 'SKD1'")}
                                            << QStringList{hn, u8("康宁药业:50/0/50")};
        // Paid is not capped at the note's amount: 20 + 100 = 120 against 50 leaves -70.
        QTest::newRow("second receipt audited") << QStringList{QStringLiteral("update SaleSettleMaster set fbitIsCheck = 1 where SKD = 'SKD2'")}
                                                << QStringList{hn, u8("康宁药业:50/120/-70")};
        QTest::newRow("receipt line edited") << QStringList{QStringLiteral("update SaleSettleDetail set fdblSkMoney = 35 where SKD = 'SKD1'")}
                                             << QStringList{hn, u8("康宁药业:50/35/15")};
        // Two notes change through one line. CKD1 gains the 20 (60 + 20 = 80), and CKD2, which the
        // line no longer names, must fall back to 0.
        QTest::newRow("receipt line moved to the other note")
            << QStringList{QStringLiteral("update SaleSettleDetail set fstrSrcId = 'CKD1' where SKD = 'SKD1'")}
            << QStringList{u8("华南食品:100/80/20"), u8("康宁药业:50/0/50")};
        // An audited receipt goes only un-audited (its delete guard refuses it).
        QTest::newRow("receipt deleted") << QStringList{QStringLiteral("update SaleSettleMaster set fbitIsCheck = 0 where SKD = 'SKD1'"),
                                                        QStringLiteral("delete from SaleSettleDetail where SKD = 'SKD1'"),
                                                        QStringLiteral("delete from SaleSettleMaster where SKD = 'SKD1'")}
                                         << QStringList{hn, u8("康宁药业:50/0/50")};
        // The note stands in fstrMemo with a blank before it, so the match has to trim. CKD2 then
        // has 20 + 5 = 25 paid.
        QTest::newRow("advance matched to the note")
            << QStringList{QStringLiteral("insert into SaleSettleMaster (SKD, fstrCustomerID, fdatMakeDate, fbitIsCheck, fdblBillMoney) "
                                          "values ('SKD3', 'C2', '2026-03-27', 1, 5)"),
                           u8("insert into SaleSettleDetail (SKD, fintOrder, fstr4, fstrMemo, fdblSkMoney) values ('SKD3', 1, '预收款', ' CKD2', 5)")}
            << QStringList{hn, u8("康宁药业:50/25/25")};
        QTest::newRow("invoice received more") << QStringList{QStringLiteral("update SaleBillMaster set fdblSkMoney = 100 where SSD = 'SSD1'")}
                                               << QStringList{u8("华南食品:100/100/0"), kn};
        QTest::newRow("invoice un-audited") << QStringList{QStringLiteral("update SaleBillMaster set fbitIsCheck = 0 where SSD = 'SSD1'")}
                                            << QStringList{u8("华南食品:100/0/100"), kn};
        // 60 shared over 100 of the note and 300 of a line naming none.
        QTest::newRow("invoice line added")
            << QStringList{u8("insert into SaleBillDetail (ssd, fintOrder, fstrProductID, fstrProductName, fdblProductQuantity, "
                              "fdblProductMoney) values ('SSD1', 2, 'P2', '说明书', 30, 300)")}
            << QStringList{u8("华南食品:100/15/85"), kn};
        // The invoice's 60 follows its line: CKD2 gets 20 + 60 = 80 against 50, and CKD1 is left
        // with nothing.
        QTest::newRow("invoice line moved to the other note")
            << QStringList{QStringLiteral("update SaleBillDetail set fstrSrcId = 'CKD2' where ssd = 'SSD1'")}
            << QStringList{u8("华南食品:100/0/100"), u8("康宁药业:50/80/-30")};
        // No bill changes here, only the setting, and the stored figures must still follow. CKD2
        // keeps its 20 because that comes from a receipt.
        QTest::newRow("notes' basis") << QStringList{u8("insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm7', '送货单') "
                                                        "on conflict (ProjName) do update set CodeRuls = excluded.CodeRuls")}
                                      << QStringList{u8("华南食品:100/0/100"), kn};
        // Touches a receipt and an invoice before rolling back, so both notes would show it if
        // either change had stuck.
        QTest::newRow("rolled back") << QStringList{QStringLiteral("begin"),
                                                    QStringLiteral("update SaleSettleMaster set fbitIsCheck = 0 where SKD = 'SKD1'"),
                                                    QStringLiteral("update SaleBillMaster set fdblSkMoney = 100 where SSD = 'SSD1'"),
                                                    QStringLiteral("rollback")}
                                     << QStringList{hn, kn};
        // The receipt passes through an un-audited state and a new amount before the commit. What
        // counts is the state at the end: audited, with 40.
        QTest::newRow("re-audited in one transaction")
            << QStringList{QStringLiteral("begin"), QStringLiteral("update SaleSettleMaster set fbitIsCheck = 0 where SKD = 'SKD1'"),
                           QStringLiteral("update SaleSettleDetail set fdblSkMoney = 40 where SKD = 'SKD1'"),
                           QStringLiteral("update SaleSettleMaster set fbitIsCheck = 1 where SKD = 'SKD1'"), QStringLiteral("commit")}
            << QStringList{hn, u8("康宁药业:50/40/10")};
    }
    void storedPaidFigures()
    {
        QFETCH(QStringList, statements);
        PG_ENV;
        seed(con);
        // The stored figures must agree before the statements run, so a difference found
        // afterwards comes from them and not from the fixture.
        QCOMPARE(paidDifferences(con), 0);
        for (const QString &s : statements) {
            if (s == QLatin1String("begin"))
                con.begin();
            else if (s == QLatin1String("commit"))
                con.commit();
            else if (s == QLatin1String("rollback"))
                con.rollback();
            else
                testsupport::executeOnAuditRoad(con, s);
        }
        // Compares stored with worked figures. The comparison with hand-worked rows below is still
        // needed, because both sides here could be wrong in the same way.
        QCOMPARE(paidDifferences(con), 0);
        QFETCH(QStringList, expected);
        expected.sort();
        QCOMPARE(openList(con, u8("TMarket_DeliverBillAnalyse_ByCusStatistics_ListRepFrm"), {}, {}), expected);
    }

    // The dialog with a typed period opens the invoices by customer: heading, rows, footers; the
    // pie switches with "比例图"; a double click opens the customer's notes with twelve bars.
    void dialogWindowPieAndDetail()
    {
        PG_ENV;
        seed(con);
        // The dialog takes its first period from these two dates, so they are set before it is
        // created. February differs from the March typed later, which shows that the typed days
        // are the ones used.
        LastMonthStartDate = QDate(2026, 2, 1);
        PeriodEndDate = QDate(2026, 2, 28);
        // The period also fixes where the twelve bars of the detail end: 202603, so they begin
        // with 202504.
        CurrentPeriodId = QStringLiteral("202603");
        auto *dialog = new TFinan_MarketAnalysisFrm;
        dialog->show();
        QVERIFY(testsupport::activate(dialog));
        QCOMPARE(dialog->StartDtp->date(), LastMonthStartDate);
        // Both pages show their periods as YYYY.MM.DD.
        QCOMPARE(dialog->StartDtp->text(), QStringLiteral("2026.02.01"));
        QCOMPARE(dialog->EndDtp->text(), QStringLiteral("2026.02.28"));
        QCOMPARE(dialog->StartDtp1->text(), QStringLiteral("2026.02.01"));
        QCOMPARE(dialog->EndDtp1->text(), QStringLiteral("2026.02.28"));
        // A typed customer code is looked up as the picker's choice would be: one that names no
        // customer is refused with the reason as the box is left, and the box emptied.
        dialog->CidEdt->setFocus();
        // No customer of the fixture has this code. Tab then leaves the box, and that is when the
        // code is looked up.
        testsupport::typeKeys(QStringLiteral("ZZ99"));
        QCOMPARE(dialog->CidEdt->text(), QStringLiteral("ZZ99"));
        testsupport::pressKey(Qt::Key_Tab);
        QVERIFY(dlg.texts(ScriptedDialogService::Kind::Message).contains(QStringLiteral("客户不存在,请重新选择客户")));
        QCOMPARE(dialog->CidEdt->text(), QString());
        // The refused code has left the customer box empty, so the statistics cover both
        // customers.
        typeDate(dialog->StartDtp, kStart);
        typeDate(dialog->EndDtp, kEnd);
        QCOMPARE(dialog->StartDtp->date(), kStart);
        QCOMPARE(dialog->EndDtp->date(), kEnd);
        QTest::mouseClick(dialog->db1, Qt::LeftButton, {}, QPoint(5, dialog->db1->height() / 2));

        // The windows run inside the click on the confirm button. Their handlers only collect what
        // they see into these locals, and the checks follow after the click: QCOMPARE's bare
        // return would not fit a lambda that returns int.
        QString caption, heading, footers, detailBars;
        QStringList listed, slices, detailBills;
        bool chartShown = false, menuHidden = false, restored = false;
        ScriptedDialogService &d = dlg;
        // Must be set before the confirm click, which does not return until the statistics window
        // is closed. Windows of another type are left alone with 0.
        dlg.onModal([&](QWidget *w) {
            auto *s = qobject_cast<TMarket_SaleStatistics_ListRepFrm *>(w);
            if (!s)
                return 0;
            s->show();
            testsupport::activate(s);
            caption = s->windowTitle();
            heading = s->Label12->text();
            listed = rows(*s->listQuery(), s->config());
            // The footers add up the rows shown: 100 - 30 = 70, 60 + 0 = 60 and 40 - 30 = 10.
            footers = footer(s->DBGridEh1, "je1") + u'/' + footer(s->DBGridEh1, "je2") + u'/' + footer(s->DBGridEh1, "je3");
            QTest::mouseClick(s->CheckBox1, Qt::LeftButton, {}, QPoint(5, s->CheckBox1->height() / 2));
            // The pie takes the grid's place, so both halves are checked. The search button and
            // label have to go with the grid and come back with it.
            chartShown = s->sDbt->isVisible() && !s->DBGridEh1->isVisible();
            menuHidden = !s->SeachBtn->isVisible() && !s->Label1->isVisible();
            for (const widgets::ChartItem &i : s->sDbt->slices())
                slices << i.label;
            QTest::mouseClick(s->CheckBox1, Qt::LeftButton, {}, QPoint(5, s->CheckBox1->height() / 2));
            restored = s->DBGridEh1->isVisible() && s->SeachBtn->isVisible() && s->Label1->isVisible();
            // The grid is laid out again once it is back: its first row lies in its viewport.
            auto *view = s->DBGridEh1->view();
            const auto firstRowShown = [view] {
                const QRect r = view->visualRect(view->model()->index(0, 0));
                return !r.isEmpty() && view->viewport()->rect().contains(r.center());
            };
            // Waits at most 200 × 10 ms, about two seconds. If the row does not appear the test
            // goes on, and the empty detail results fail further down.
            for (int i = 0; i < 200 && !firstRowShown(); ++i)
                QTest::qWait(10);
            // Set inside the first handler, while the statistics window is open, and before the
            // double click that opens the detail.
            d.onModal([&](QWidget *r) {
                auto *detail = qobject_cast<TMarket_SellAnalysis_ListDetailFrm *>(r);
                if (!detail)
                    return 0;
                detail->show();
                for (int i = 0; i < detail->SaleQry->recordCount(); ++i) {
                    detail->SaleQry->moveTo(i);
                    detailBills << detail->SaleQry->value(QStringLiteral("fstrBillNo")).toString();
                }
                const QList<widgets::ChartSeries> series = detail->Pag22Dbt->series();
                const QStringList cats = detail->Pag22Dbt->categories();
                // Puts the number of months, the first, the last and the last month's bar into one
                // string. value() with an index gives an empty or zero value for a list that is
                // too short, so a wrong chart fails the comparison instead of crashing.
                detailBars = QString::number(cats.size()) + u' ' + cats.value(0) + u' ' + cats.value(11) + u'='
                             + (series.isEmpty() ? QString() : QString::number(series[0].values.value(11)));
                detail->close();
                return 0;
            });
            // Row 0 is C1's. The detail must therefore list CKD1 alone and show its 100 in the
            // March bar.
            doubleClickRow(s->DBGridEh1, 0, QStringLiteral("fstrcustomername"));
            s->close();
            return 0;
        });
        // Returns only when both nested windows are closed, so the collected values are complete
        // from here on.
        QTest::mouseClick(dialog->ConfirmBtn, Qt::LeftButton);
        QCOMPARE(caption, u8("按客户统计的销售发票分析报表"));
        QCOMPARE(heading, u8(" 日期从 2026-03-01 到2026-03-31"));
        QCOMPARE(listed, (QStringList{u8("C1|华南食品:100/60/40"), u8("C2|康宁药业:-30/0/-30")}));
        QCOMPARE(footers, QStringLiteral("70.00/60.00/10.00"));
        QVERIFY(chartShown);
        QVERIFY(menuHidden);
        // A negative total cannot be a share of the pie.
        QCOMPARE(slices, QStringList{u8("华南食品")});
        QVERIFY(restored);
        QCOMPARE(detailBills, QStringList{QStringLiteral("CKD1")});
        QCOMPARE(detailBars, QStringLiteral("12 202504 202603=100"));
        dialog->close();
    }

    // The detail's bill number: two blanks before its last six characters, the row arrow
    // at the cell's corner; the selected cell in the read-only colour.
    void detailBillNumber()
    {
        PG_ENV;
        seed(con);
        CurrentPeriodId = QStringLiteral("202603");
        auto *detail = new TMarket_SellAnalysis_ListDetailFrm;
        // The conditions are set before show(), and the record count is checked right after it.
        // They stand for what a drill from a statistics window would pass.
        detail->CondId = QStringLiteral("C1");
        detail->CondSType = u8("送货单");
        detail->CondStart = kStart;
        detail->CondEnd = kEnd;
        detail->show();
        QVERIFY(testsupport::activate(detail));
        QCOMPARE(detail->SaleQry->recordCount(), 1);
        widgets::DataGrid *g = detail->DBGridEh1;
        const int c = g->columnIndex(g->columnByField(QStringLiteral("fstrBillNo")));
        widgets::GridView *v = g->view();
        const QModelIndex cell = v->model()->index(0, c);
        // CKD1 has only four characters, fewer than the six after the gap, so the blanks come
        // first.
        QCOMPARE(cell.data(Qt::DisplayRole).toString(), QStringLiteral("  CKD1"));
        // The arrow and the colour belong to the selected cell. The column is made current first,
        // and the pending events let the grid repaint before it is grabbed.
        g->setCurrentColumn(c);
        QApplication::processEvents();
        // Both images are brought to the same pixel format, otherwise equal colours could compare
        // as different.
        const QImage arrow = widgets::RowArrowImage().convertToFormat(QImage::Format_ARGB32);
        const QImage shot = v->viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QRect r = v->visualRect(cell);
        // Only fully opaque pixels of the arrow are compared, since the others blend with the cell
        // behind them. The arrow is expected one pixel in from the cell's top left corner.
        int opaque = 0, same = 0;
        for (int y = 0; y < arrow.height(); ++y)
            for (int x = 0; x < arrow.width(); ++x)
                if (qAlpha(arrow.pixel(x, y)) == 255) {
                    ++opaque;
                    same += shot.pixel(r.topLeft() + QPoint(1 + x, 1 + y)) == arrow.pixel(x, y) ? 1 : 0;
                }
        // Without this check an arrow with no opaque pixel would pass the next comparison as 0 of
        // 0.
        QVERIFY(opaque > 0);
        QCOMPARE(same, opaque);
        // The background is sampled three pixels from the right edge at half height, away from the
        // arrow at the left.
        QCOMPARE(QColor(shot.pixel(r.right() - 3, r.center().y())), ReadOnlyColumnColor);
        detail->close();
    }

    // The detail's bars stand on a plain chart: no legend and no grid lines behind them.
    void detailChartPlain()
    {
        PG_ENV;
        seed(con);
        CurrentPeriodId = QStringLiteral("202603");
        auto *detail = new TMarket_SellAnalysis_ListDetailFrm;
        detail->CondId = QStringLiteral("C1");
        detail->CondSType = u8("送货单");
        detail->CondStart = kStart;
        detail->CondEnd = kEnd;
        detail->show();
        QVERIFY(testsupport::activate(detail));
        QChart *chart = detail->Pag22Dbt->chart();
        QCOMPARE(chart->series().size(), 1);
        QVERIFY(!chart->legend()->isVisible());
        const QList<QAbstractAxis *> axes = chart->axes();
        // Both axes must stay visible with only their grid lines off, because hiding an axis would
        // take its labels along.
        QCOMPARE(axes.size(), 2);
        for (const QAbstractAxis *a : axes) {
            QVERIFY(a->isVisible());
            QVERIFY2(!a->isGridLineVisible(), qPrintable(a->titleText()));
        }
        // Every month under its bar reads whole, not cut short to "20…", at the window's size.
        QApplication::processEvents();
        // The axis labels are text items in the chart's scene, and a label cut for lack of room
        // holds the shortened text. Looking for each month's full text therefore finds a cut one.
        QStringList drawn;
        for (QGraphicsItem *item : detail->Pag22Dbt->view()->scene()->items())
            if (auto *text = dynamic_cast<QGraphicsTextItem *>(item); text && text->isVisible())
                drawn << text->toPlainText();
        const QStringList months = detail->Pag22Dbt->categories();
        // Checked before the loop, which would pass without testing anything if the list were
        // empty.
        QCOMPARE(months.size(), 12);
        for (const QString &m : months)
            QVERIFY2(drawn.contains(m), qPrintable(drawn.join(u' ')));
        detail->close();
    }

    // The delivery statistics by customer: a double click lists the lines of the customer named
    // (blanks trimmed) in the delivery line register.
    void deliveryDrill()
    {
        PG_ENV;
        seed(con);
        // The same window class serves all the statistics, and the entry passed in decides which
        // one it is. The period is given directly here, without the dialog.
        auto *s = new TMarket_SaleStatistics_ListRepFrm(*xsfx::FindStatWindow(u8("TMarket_DeliverBillAnalyse_ByCusStatistics_ListRepFrm")));
        s->CondStart = kStart;
        s->CondEnd = kEnd;
        s->show();
        QVERIFY(testsupport::activate(s));
        QCOMPARE(s->listQuery()->recordCount(), 2);
        QStringList notes;
        // Collects the notes of the register that the double click opens. If another window or
        // none opens, the list stays empty and the comparison below fails.
        dlg.onModal([&](QWidget *w) {
            auto *lines = qobject_cast<TMarket_Bill_DeliverGoods_ListDetailFrm *>(w);
            if (!lines)
                return 0;
            for (int i = 0; i < lines->listQuery()->recordCount(); ++i) {
                lines->listQuery()->moveTo(i);
                notes << lines->listQuery()->value(QStringLiteral("CKD")).toString();
            }
            lines->close();
            return 0;
        });
        // The customer's row is searched by name, as the order of the rows is left to the query.
        // The name is trimmed because the stored one may have blanks around it.
        int row = -1;
        for (int i = 0; i < s->listQuery()->recordCount(); ++i) {
            s->listQuery()->moveTo(i);
            if (s->listQuery()->value(QStringLiteral("fstrcustomername")).toString().trimmed() == u8("康宁药业"))
                row = i;
        }
        QVERIFY(row >= 0);
        QVERIFY(doubleClickRow(s->DBGridEh1, row, QStringLiteral("fstrcustomername")));
        // CKD1 belongs to the other customer, so its absence shows that the drill passed the
        // customer on.
        QCOMPARE(notes, QStringList{QStringLiteral("CKD2")});
        s->close();
    }
};

// The class is declared in this source file, so the moc output for its Q_OBJECT has to be included
// here, after the class.
TAVREL_TEST(SaleStatisticsTest);
#include "SaleStatisticsTest.moc"
