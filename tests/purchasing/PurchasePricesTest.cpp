// The purchase price query and the supplier trend on the server's functions: the newest and
// previous receipt prices, the change, last month's quantity and the cost price worked by hand
// from receipts audited (and un-audited) through their audit, as a case table; the price window's
// quantity with its unit and its name filter as typed; the trend's twelve bars, each the sum of
// the window's bills of its month.
#include "database/Schema.h"
#include "core/BillAudit.h"
#include "core/DialogService.h"
#include "core/LoginContext.h"
#include "core/Syst_SelCusUnt.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/ChartPanel.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "purchasing/Purc_Price_ListRepUnt.h"
#include "purchasing/PurchasingWindows.h"
#include "tests/purchasing/PurchaseFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QAbstractAxis>
#include <QChart>
#include <QCheckBox>
#include <QDialog>
#include <QLegend>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <cmath>

using testsupport::ScratchDb;
using namespace purchasefixture;

namespace {
// Exercises the price query and the supplier trend by booking receipts and invoices on days
// counted from this one date, the first of the current month. It is fixed once at program start,
// so all days of a run share one anchor. PriceList() is called without a date, so its cases have
// to lie around the real current month and cannot use fixed dates. The helpers below insert a bill
// and audit it, and the tests then read the figures straight from the SQL or through the
// registered windows.
const QDate ThisMonth(QDate::currentDate().year(), QDate::currentDate().month(), 1);

// "months:day" relative to this month: "-1:10" the 10th of last month; day -1 the month's last.
QDate dayOf(const QString &spec)
{
    const QStringList p = spec.split(u':');
    const QDate month = ThisMonth.addMonths(p[0].toInt());
    const int day = p[1].toInt();
    // Any negative day gives the month's last day, found as the day before the next month's first,
    // so leap years and short months need no table. Otherwise day 10 is the first plus 9 days.
    return day < 0 ? month.addMonths(1).addDays(-1) : month.addDays(day - 1);
}

// The purchase price given here is the cost expected of a material without receipts. The unit is
// fixed, as the tests look for it in the query and in the grid's quantity text.
void product(db::Connection &con, const QString &id, const QString &name, double inPrice)
{
    con.execute(QStringLiteral("insert into Product (fstrProductID, fstrProductName, fstrProductUnit, fstrProductInPrice) "
                               "values (:id, :n, '吨', :p)"),
                {{QStringLiteral("id"), id}, {QStringLiteral("n"), name}, {QStringLiteral("p"), inPrice}});
}

// A purchase receipt of one line of the material (quantity in stock units, value without tax),
// audited through its audit on its day.
void receipt(db::Connection &con, const QString &no, const QString &material, const QDate &day, double qty, double value)
{
    // The bill starts open ('未定', check bit 0) so that the audit below has something to do. At
    // rate 1 the foreign and the home amount are the same figure.
    con.execute(QStringLiteral("insert into IWarehouseMaster (RKD, fstr4, fstrFk, fbitIsCheck, fstrSupplyID, fstrSupplyName, "
                               "fdatMakeDate, fdblRMBHL, fdblWbMoney, fdblBillMoney, fstrMakePerson) "
                               "values (:no, '采购入库', '未定', 0, 'S1', '甲纸业', :d, 1, :m, :m, '测试员')"),
                {{QStringLiteral("no"), no}, {QStringLiteral("d"), QDateTime(day, QTime(9, 0))}, {QStringLiteral("m"), value}});
    // One quantity fills the count and both other quantity fields, and the tax is 0, so value /
    // qty is the price without tax. A quantity of 0 would divide by zero.
    con.execute(QStringLiteral("insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, "
                               "fstrckid, fstrckName, fdbl5, fdblProductQuantity, fdbl4, fdblProductPrice, fdblProductMoney, "
                               "fdblslRMBMoney, fdblsl) values (:no, 1, :p, '材料', '', 'CK1', '原料仓', :q, :q, :q, :price, :m, 0, 0)"),
                {{QStringLiteral("no"), no},
                 {QStringLiteral("p"), material},
                 {QStringLiteral("q"), qty},
                 {QStringLiteral("price"), value / qty},
                 {QStringLiteral("m"), value}});
    // audit() takes no day, so the global login date is moved to the receipt's day first. It stays
    // there after the call, and the next receipt sets its own.
    LoginDate = day;
    // A failed QCOMPARE returns from this helper only. The calling test is marked as failed but
    // goes on, so later mismatches may merely follow from this one.
    QCOMPARE(audit(QStringLiteral("RKD"), no, true), 0);
}

// Runs under whatever CurrentPeriodId holds at the time, which is why trend() books its invoices
// before it changes the period. The result goes back unchecked for the caller to compare.
BillAuditResult auditInvoice(const QString &no, const QDate &day)
{
    BillAuditRequest r;
    r.billType = QStringLiteral("CFD");
    r.billNo = no;
    r.flag = QStringLiteral("1");
    r.periodId = CurrentPeriodId;
    r.checkPerson = LoginUserName;
    r.checkDate = day;
    r.masterTable = QStringLiteral("Cggl_CgglFareMaster");
    r.stateField = QStringLiteral("fstr5");
    return RunBillAudit(r);
}

// An invoice of the supplier made on the day, audited or left open.
void invoice(db::Connection &con, const QString &no, const QString &supplier, const QDate &day, double amount, bool audited)
{
    // The supplier's name is the same for every id, so in the other-supplier case only
    // fstrSupplyID tells the bills apart.
    con.execute(QStringLiteral("insert into Cggl_CgglFareMaster (CFD, fstrSupplyID, fstrSupplyName, fstr5, fbitIsCheck, "
                               "fdatMakeDate, fstrMakePerson, fdblBillMoney, fdblWbMoney, fstrRMBType, fdblRMBHL) values "
                               "(:no, :s, '甲纸业', '未定', 0, :d, '测试员', :m, :m, 'RMB', 1)"),
                {{QStringLiteral("no"), no}, {QStringLiteral("s"), supplier}, {QStringLiteral("d"), QDateTime(day, QTime(10, 0))},
                 {QStringLiteral("m"), amount}});
    if (audited) {
        // Audited on its day: the day lies in an account period.
        schema::ensureAccountPeriods(con, day);
        QCOMPARE(auditInvoice(no, day).returnValue, 0);
    }
}

// Compares a figure from the query with one worked by hand, keeping "no figure" apart from zero.
bool same(const QVariant &actual, const QVariant &expected)
{
    if (expected.isNull() || actual.isNull())
        return expected.isNull() && actual.isNull();
    // The margin lets a hand figure of six places stand for an endless fraction: 800/150 differs
    // from 5.333333 by about 0.0000003. It is too narrow for 33.33 against 33.3333, so the change
    // has to come from the query rounded to two places.
    return std::abs(actual.toDouble() - expected.toDouble()) < 0.000001;
}

// Reads the text the user sees, after the column's formatting, and not the raw field value. A
// field without a column gives a marker text, so it can't be mistaken for a cell that is rightly
// blank.
QString shown(widgets::DataGrid *grid, int row, const QString &field)
{
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->column(c)->fieldName().compare(field, Qt::CaseInsensitive) == 0)
            return grid->view()->model()->index(row, c).data(Qt::DisplayRole).toString();
    return QStringLiteral("<no column>");
}
} // namespace

// priceFigures() checks the SQL alone, while priceWindow() and trend() go through the registered
// windows with real clicks and keys. Each test books its own bills first and reads afterwards.
class PurchasePricesTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after every data row, also after a failed one, so a window left registered
    // by an early return doesn't reach the next row.
    void cleanup() { ClearWindowRegistry(); }

    void priceFigures_data()
    {
        QTest::addColumn<int>("dialect");
        // The first two parts are a dayOf() spec. "-1:10:100:500" is 100 units worth 500, received
        // on the 10th of last month.
        QTest::addColumn<QStringList>("receipts"); // "months:day:quantity:value"
        QTest::addColumn<int>("unaudit");          // the receipt (index) un-audited afterwards, -1 none
        // Null when nothing was received last month, not 0, as in the row whose receipts both lie
        // in this month.
        QTest::addColumn<QVariant>("qty");
        QTest::addColumn<QVariant>("last");
        QTest::addColumn<QVariant>("prev");
        QTest::addColumn<QVariant>("change");
        QTest::addColumn<QVariant>("cost");
        const int pg = int(db::Dialect::PostgreSQL);
        // An invalid QVariant counts as null, so same() accepts only a null from the query for it.
        const QVariant none;
        // 500/100 = 5 last month, 300/50 = 6 this month: +20%; cost 800/150.
        QTest::newRow("two receipts") << pg << QStringList{"-1:10:100:500", "0:1:50:300"} << -1 << QVariant(100.0) << QVariant(6.0)
                                      << QVariant(5.0) << QVariant(20.0) << QVariant(5.333333);
        // A single receipt has nothing before it to compare with, so the previous price and the
        // change stay null. The cost is 500/100 = 5.
        QTest::newRow("one receipt") << pg << QStringList{"-1:10:100:500"} << -1 << QVariant(100.0) << QVariant(5.0) << none << none
                                     << QVariant(5.0);
        // Nothing received: the purchase price is the cost.
        QTest::newRow("no receipt") << pg << QStringList{} << -1 << none << none << none << none << QVariant(3.2);
        // Two of one day: the later row is the newest. 30/10 against 40/10: -25%.
        QTest::newRow("one day, two rows") << pg << QStringList{"0:1:10:40", "0:1:10:30"} << -1 << none << QVariant(3.0)
                                           << QVariant(4.0) << QVariant(-25.0) << QVariant(3.5);
        // Un-audited, the newest receipt leaves every figure.
        QTest::newRow("newest un-audited") << pg << QStringList{"-1:10:100:500", "0:1:50:300"} << 1 << QVariant(100.0)
                                           << QVariant(5.0) << none << none << QVariant(5.0);
        // Last month is its first to its last day: 20 of the 60. 120/30 = 4 against 60/20 = 3.
        QTest::newRow("month edges") << pg << QStringList{"-2:-1:10:10", "-1:-1:20:60", "0:1:30:120"} << -1 << QVariant(20.0)
                                     << QVariant(4.0) << QVariant(3.0) << QVariant(33.33) << QVariant(3.166667);
        // Three receipts: the two newest, 50/10 against 20/10: +150%.
        QTest::newRow("two newest of three") << pg << QStringList{"-2:1:10:10", "-1:1:10:20", "-1:15:10:50"} << -1
                                             << QVariant(20.0) << QVariant(5.0) << QVariant(2.0) << QVariant(150.0)
                                             << QVariant(2.666667);
    }
    // SP_Cggl_Rpt_CgpriceList's figures of one material against the figures worked by hand.
    void priceFigures()
    {
        QFETCH(QStringList, receipts);
        QFETCH(int, unaudit);
        QFETCH(QVariant, qty);
        QFETCH(QVariant, last);
        QFETCH(QVariant, prev);
        QFETCH(QVariant, change);
        QFETCH(QVariant, cost);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        product(con, QStringLiteral("P1"), QStringLiteral("双胶纸"), 3.2);
        // Gets no receipt in any case, so it shows that the query also lists materials never
        // received.
        product(con, QStringLiteral("P2"), QStringLiteral("白卡纸"), 1);
        // Receipts are booked in the order of the list as RKD1, RKD2 and so on. The order matters
        // for two receipts of one day, where the later one has to count as the newest.
        for (int i = 0; i < receipts.size(); ++i) {
            const QStringList r = receipts[i].split(u':');
            receipt(con, QStringLiteral("RKD%1").arg(i + 1), QStringLiteral("P1"), dayOf(r[0] + u':' + r[1]), r[2].toDouble(),
                    r[3].toDouble());
        }
        // The list index is zero-based and the bill numbers start at 1, so index 1 un-audits RKD2.
        // This has to follow the loop, as the figures are to be those left after a full audit was
        // taken back.
        if (unaudit >= 0)
            QCOMPARE(audit(QStringLiteral("RKD"), QStringLiteral("RKD%1").arg(unaudit + 1), false), 0);
        const purchaseprices::Statement s = purchaseprices::PriceList();
        auto r = con.exec(s.sql, s.params);
        QStringList ids;
        bool found = false;
        while (r.next()) {
            // Collected before the material is tested, so that P2 is in the list compared at the
            // end although its figures are skipped.
            ids << r.value(QStringLiteral("fstrproductid")).toString();
            if (r.value(QStringLiteral("fstrproductid")).toString() != QLatin1String("P1"))
                continue;
            found = true;
            // fdblqty is last month's quantity, fdblzjcgj the newest price, fdbl1 the one before
            // it, fdblbhl the change in percent and fdblcbj the cost price.
            QVERIFY2(same(r.value(QStringLiteral("fdblqty")), qty), qPrintable(r.value(QStringLiteral("fdblqty")).toString()));
            QVERIFY2(same(r.value(QStringLiteral("fdblzjcgj")), last), qPrintable(r.value(QStringLiteral("fdblzjcgj")).toString()));
            QVERIFY2(same(r.value(QStringLiteral("fdbl1")), prev), qPrintable(r.value(QStringLiteral("fdbl1")).toString()));
            QVERIFY2(same(r.value(QStringLiteral("fdblbhl")), change), qPrintable(r.value(QStringLiteral("fdblbhl")).toString()));
            QVERIFY2(same(r.value(QStringLiteral("fdblcbj")), cost), qPrintable(r.value(QStringLiteral("fdblcbj")).toString()));
            QCOMPARE(r.value(QStringLiteral("fstrproductunit")).toString(), QStringLiteral("吨"));
        }
        // Without a P1 row none of the figure checks in the loop would have run.
        QVERIFY(found);
        // Every material, with receipts or without.
        QCOMPARE(ids, (QStringList{"P1", "P2"}));
    }

    void priceWindow_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::newRow("postgres") << int(db::Dialect::PostgreSQL);
    }
    // The window: last month's quantity with the unit (nothing without purchases); "筛选" keeps the
    // names holding what was typed, an empty name all again.
    void priceWindow()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        // Emptied before registering, so that the window opened below comes from this test's
        // registrations and its database.
        ClearWindowRegistry();
        RegisterPurchasingWindows();
        ScriptedDialogService dlg;
        product(con, QStringLiteral("P1"), QStringLiteral("双胶纸"), 3.2);
        product(con, QStringLiteral("P2"), QStringLiteral("白卡纸"), 1);
        // 100 / 12.5 gives the price of 8.00 expected in the grid, and a day in last month makes
        // the 12.5 show as its quantity.
        receipt(con, QStringLiteral("RKD1"), QStringLiteral("P1"), dayOf(QStringLiteral("-1:3")), 12.5, 100);
        auto *w = qobject_cast<TPurc_PriceQuery_Analysis_ListRepFrm *>(
            EnsureRegisteredWindow(QStringLiteral("TPurc_PriceQuery_Analysis_ListRepFrm")));
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->size(), QSize(620, 360));
        QCOMPARE(w->Label1->text(), QStringLiteral("双击行查看明细"));
        // A reference to the window's own query, so the counts read after each filtering are those
        // of the rows the window then holds.
        db::Query &rows = *w->listQuery();
        QCOMPARE(rows.recordCount(), 2);
        QCOMPARE(shown(w->DBGridEh1, 0, QStringLiteral("fdblqty")), QStringLiteral("12.50 吨"));
        // Without purchases the cell is blank, not the unit alone or a zero with the unit.
        QCOMPARE(shown(w->DBGridEh1, 1, QStringLiteral("fdblqty")), QString());
        QCOMPARE(shown(w->DBGridEh1, 0, QStringLiteral("fdblzjcgj")), QStringLiteral("8.00"));

        // Filters the way a user does, through button, menu and dialog. A failed check in this
        // lambda leaves only the lambda, and the test goes on to its own comparisons.
        const auto filterBy = [&](const QString &typed) {
            // The answer is set up before the clicks, because the dialog is modal and opens while
            // the menu click is still being handled.
            dlg.onModal([typed](QWidget *win) {
                auto *f = qobject_cast<TSyst_SelCusFrm *>(win);
                // Any other dialog is rejected, so the filter stays as it was and the record
                // counts show it.
                if (!f)
                    return int(QDialog::Rejected);
                // The key helpers name no widget, so the dialog has to be active and its edit
                // focused before anything is typed.
                testsupport::activate(f);
                f->NamesEdt->setFocus();
                // Clears whatever the edit already holds. With an empty name nothing is typed
                // afterwards, so the old text would otherwise stay and the filter would not be
                // lifted.
                f->NamesEdt->selectAll();
                testsupport::pressKey(Qt::Key_Delete);
                testsupport::typeKeys(typed);
                return int(QDialog::Accepted);
            });
            QTest::mouseClick(w->SeachBtn, Qt::LeftButton);
            // The popup opens and closes through the event loop, so its state is waited for, and
            // its action can only be clicked once it is visible.
            QTRY_VERIFY(w->fontPop->isVisible());
            QTest::mouseClick(w->fontPop, Qt::LeftButton, {}, w->fontPop->actionGeometry(w->actSearch).center());
            QTRY_VERIFY(!w->fontPop->isVisible());
        };
        // "白卡" is only part of "白卡纸", so finding P2 proves a match inside the name and not on the
        // whole of it.
        filterBy(QStringLiteral("白卡"));
        QCOMPARE(rows.recordCount(), 1);
        QCOMPARE(rows.value(QStringLiteral("fstrProductID")).toString(), QStringLiteral("P2"));
        filterBy(QString());
        QCOMPARE(rows.recordCount(), 2);
        w->close();
    }

    void trend_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<int>("period");       // months from this month
        // "-11:30:S1:1" is an audited invoice of 30 of supplier S1, eleven months before this
        // month. The months count from this month, not from the period.
        QTest::addColumn<QStringList>("bills"); // "months:amount:supplier:audited"
        QTest::addColumn<QList<double>>("bars"); // the twelve bars, oldest first
        const int pg = int(db::Dialect::PostgreSQL);
        // Index 11 is the period's own month and index 0 the one eleven months earlier. Months
        // without bills are expected as zero bars, not left out.
        QList<double> a(12, 0), b(12, 0), c(12, 0);
        // The two invoices of this month add up: 100 + 50. The 99 of twelve months back lies just
        // before the window and appears in no bar.
        a[11] = 150;
        a[0] = 30;
        QTest::newRow("twelve months") << pg << 0 << QStringList{"0:100:S1:1", "0:50:S1:1", "-11:30:S1:1", "-12:99:S1:1"} << a;
        // Only the 100 counts: the 40 is another supplier's and the 25 was never audited.
        b[11] = 100;
        QTest::newRow("other supplier, open invoice") << pg << 0 << QStringList{"0:100:S1:1", "0:40:S2:1", "0:25:S1:0"} << b;
        // With the period three months back, the bill at -3 falls into the last bar and the one at
        // -4 into the bar before. This month's 100 comes after the period and is left out.
        c[11] = 70;
        c[10] = 20;
        QTest::newRow("an earlier period") << pg << -3 << QStringList{"-3:70:S1:1", "-4:20:S1:1", "0:100:S1:1"} << c;
    }
    // SP_Cggl_Rpt_CgfxDetail through the trend window: twelve months up to the period, oldest
    // first, each bar the sum of the window's bills of its month (audited, the supplier's, invoices).
    void trend()
    {
        QFETCH(int, period);
        QFETCH(QStringList, bills);
        QFETCH(QList<double>, bars);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        ClearWindowRegistry();
        RegisterPurchasingWindows();
        ScriptedDialogService dlg;
        for (int i = 0; i < bills.size(); ++i) {
            const QStringList p = bills[i].split(u':');
            // Each invoice is dated the 5th of its month, well away from the month's edges.
            invoice(con, QStringLiteral("CFD%1").arg(i + 1), p[2], ThisMonth.addMonths(p[0].toInt()).addDays(4), p[1].toDouble(),
                    p[3] == QLatin1String("1"));
        }
        const QDate periodMonth = ThisMonth.addMonths(period);
        // Set after the invoices are audited, since auditInvoice() reads it, and before the window
        // is made, which is handed no period of its own.
        CurrentPeriodId = periodMonth.toString(QStringLiteral("yyyyMM"));
        auto *w = qobject_cast<TPurc_PriceTrend_ListRepFrm *>(EnsureRegisteredWindow(QStringLiteral("TPurc_PriceTrend_ListRepFrm")));
        QVERIFY(w);
        // The range runs from the first day of the month eleven back to the last day of the
        // period's month, twelve whole months in all.
        const purchaseprices::Statement s = purchaseprices::TrendBills(QStringLiteral("S1"), periodMonth.addMonths(-11),
                                                                       periodMonth.addMonths(1).addDays(-1), QStringLiteral("采购发票"));
        // The statement, bill type and supplier are filled in before show(), as the chart is read
        // right after it without any further call to load it.
        w->DetailSQL = s.sql;
        w->DetailParams = s.params;
        w->SourceBillType = QStringLiteral("采购发票");
        w->SupplierId = QStringLiteral("S1");
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        widgets::ChartPanel *chart = w->DBChart1;
        QCOMPARE(chart->kind(), widgets::ChartPanel::Kind::Bars);
        QCOMPARE(chart->categories().size(), 12);
        QCOMPARE(chart->categories().constLast(), periodMonth.toString(QStringLiteral("yyyy-MM")));
        QCOMPARE(chart->categories().constFirst(), periodMonth.addMonths(-11).toString(QStringLiteral("yyyy-MM")));
        QCOMPARE(chart->series().size(), 1);
        QCOMPARE(chart->series().constFirst().values, bars);
        // Each bar is the sum of the bills the grid lists in its month.
        QList<double> fromRows(12, 0);
        db::Query &rows = *w->DetailQry;
        for (int r = 0; r < rows.recordCount(); ++r) {
            const QDate made = rows.valueAt(r, rows.fieldIndex(QStringLiteral("fdatMakedate"))).toDate();
            // Counts both dates in months and takes the distance from the last bar. For a period
            // of March 2024 a bill of April 2023 gives 11 - (24291 - 24280) = 0, the first bar.
            const int i = 11 - (periodMonth.year() * 12 + periodMonth.month() - made.year() * 12 - made.month());
            // Stops before the list is indexed out of range, and fails if the grid lists a bill
            // from outside the twelve months.
            QVERIFY(i >= 0 && i < 12);
            fromRows[i] += rows.valueAt(r, rows.fieldIndex(QStringLiteral("fdblBillMoney"))).toDouble();
        }
        QCOMPARE(fromRows, bars);
        QVERIFY(!chart->chart()->legend()->isVisible());
        bool titled = false;
        // The title may sit on either axis, so all are searched.
        for (QAbstractAxis *axis : chart->chart()->axes())
            titled = titled || axis->titleText() == QStringLiteral("金额(元)");
        QVERIFY(titled);
        // "平面图" ticked draws flat, the same bars.
        QVERIFY(chart->depth());
        // Clicked near the left edge, where the box is drawn. The middle of a wide check box may
        // lie beyond its label, where a click doesn't toggle it.
        QTest::mouseClick(w->CheckBox1, Qt::LeftButton, {}, QPoint(8, w->CheckBox1->height() / 2));
        QVERIFY(!chart->depth());
        QCOMPARE(chart->series().constFirst().values, bars);
        w->close();
    }
};

// The class with Q_OBJECT is declared in this .cpp, so its moc file has to be included after it
// for the test slots to be found.
TAVREL_TEST(PurchasePricesTest);
#include "PurchasePricesTest.moc"
