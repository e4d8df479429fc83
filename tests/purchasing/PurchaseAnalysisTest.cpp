// The purchase analysis: the server's sums by supplier, buyer, material and category over bills
// audited through their audits, worked by hand as a case table (je1 the bills, je3 their open
// figure, je2 the rest; receipts of "采购入库" only); the condition dialog as a person uses it
// (an incomplete choice opens nothing, the choice opens its report with its heading), the pie
// chart switch and the drill into the supplier trend with the analysed bill type.
#include "core/BillAudit.h"
#include "core/DialogService.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/ChartPanel.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "purchasing/Purc_Analysis_DocuUnt.h"
#include "purchasing/Purc_Price_ListRepUnt.h"
#include "purchasing/PurchasingWindows.h"
#include "tests/purchasing/PurchaseFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QChart>
#include <QCheckBox>
#include <QLegend>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using testsupport::ScratchDb;
using namespace purchasefixture;

namespace {
// Taken once when the program starts, so the bills, their audits and the queried period share one
// date even if the run passes midnight.
const QDate Day = QDate::currentDate();

// Builds the request for one bill and hands it to RunBillAudit with flag "1", the audit direction.
// The period and the auditor are read from CurrentPeriodId and LoginUserName at the moment of the
// call, so both must be set before a bill is audited. The caller names the state column because it
// differs by bill type.
BillAuditResult auditBill(const QString &type, const QString &table, const QString &state, const QString &no)
{
    BillAuditRequest r;
    r.billType = type;
    r.billNo = no;
    r.flag = QStringLiteral("1");
    r.periodId = CurrentPeriodId;
    r.checkPerson = LoginUserName;
    r.checkDate = Day;
    r.masterTable = table;
    r.stateField = state;
    return RunBillAudit(r);
}

// A bill of one line (material, quantity, money) of a supplier and buyer, audited when asked.
void bill(db::Connection &con, const QString &type, const QString &no, const QString &supplier, const QString &buyer,
          const QString &material, double qty, double money, bool audited = true, const QString &kind = QStringLiteral("采购入库"))
{
    // One map serves the inserts of all three types; a statement names just the parameters it
    // needs, so :k goes unused outside receipts. The supplier's name follows from the id: S1 gives
    // 甲纸业, any other id gives 乙纸业. The material stands as both id and name of the line.
    const QVariantMap p{{QStringLiteral("no"), no},          {QStringLiteral("s"), supplier},
                        {QStringLiteral("n"), supplier == QLatin1String("S1") ? QStringLiteral("甲纸业") : QStringLiteral("乙纸业")},
                        {QStringLiteral("b"), buyer},         {QStringLiteral("p"), material},
                        {QStringLiteral("q"), qty},           {QStringLiteral("m"), money},
                        {QStringLiteral("d"), QDateTime(Day, QTime(9, 0))}, {QStringLiteral("k"), kind}};
    // Buyer and state sit in different columns by type: a receipt has them in FstrStockDepartName
    // and fstrFk, an invoice in fstr2 and fstr5, an order in fstrStockPerson and fstr4. A
    // receipt's fstr4 holds its kind, so it cannot hold the state as an order's does.
    if (type == QLatin1String("RKD")) {
        con.execute(QStringLiteral("insert into IWarehouseMaster (RKD, fstr4, fstrFk, fbitIsCheck, fstrSupplyID, fstrSupplyName, "
                                   "FstrStockDepartName, fdatMakeDate, fdblRMBHL, fdblBillMoney, fstrMakePerson) values "
                                   "(:no, :k, '未定', 0, :s, :n, :b, :d, 1, :m, '测试员')"),
                    p);
        con.execute(QStringLiteral("insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, "
                                   "fstrckid, fdbl5, fdblProductQuantity, fdbl4, fdblProductMoney, fdblslRMBMoney) values "
                                   "(:no, 1, :p, :p, '', 'CK1', :q, :q, :q, :m, 0)"),
                    p);
        // A failed QCOMPARE leaves only this function. The caller goes on with its next bill, so a
        // refused audit shows up here first and then again as wrong sums.
        if (audited)
            QCOMPARE(auditBill(type, QStringLiteral("IWarehouseMaster"), QStringLiteral("fstrFk"), no).returnValue, 0);
    } else if (type == QLatin1String("CFD")) {
        // The bill is written open (未定, 0) like the other types, and the audit is what turns it.
        // An invoice inserted with audited false therefore stays out of the sums.
        con.execute(QStringLiteral("insert into Cggl_CgglFareMaster (CFD, fstrSupplyID, fstrSupplyName, fstr2, fstr5, fbitIsCheck, "
                                   "fdatMakeDate, fstrMakePerson, fdblBillMoney) values (:no, :s, :n, :b, '未定', 0, :d, '测试员', :m)"),
                    p);
        con.execute(QStringLiteral("insert into Cggl_CgglFareDetail (CFD, fintOrder, fstrProductID, fstrProductName, "
                                   "fdblproductquantity, fdblWBMoney, fdblProductMoney) values (:no, 1, :p, :p, :q, :m, :m)"),
                    p);
        if (audited)
            QCOMPARE(auditBill(type, QStringLiteral("Cggl_CgglFareMaster"), QStringLiteral("fstr5"), no).returnValue, 0);
    } else {
        // Any type other than RKD and CFD ends here as an order. Quantity and count get the same
        // number, and the arrived count starts at 0.
        con.execute(QStringLiteral("insert into StockOrderMaster (SOD, fstr4, fbitIsCheck, fstrSupplyID, fstrSupplyName, "
                                   "fstrStockPerson, fdatMakeDate, fdatJHDate, fdblRMBHL, fdblBillMoney, fstrMakePerson) values "
                                   "(:no, '未定', 0, :s, :n, :b, :d, :d, 1, :m, '测试员')"),
                    p);
        con.execute(QStringLiteral("insert into StockOrderDetail (SOD, fintOrder, fstrProductID, fstrProductName, "
                                   "fdblProductQuantity, fdbl5, fdblProductMoney, fdblArriveQuantity) values (:no, 1, :p, :p, :q, :q, :m, 0)"),
                    p);
        if (audited)
            QCOMPARE(auditBill(type, QStringLiteral("StockOrderMaster"), QStringLiteral("fstr4"), no).returnValue, 0);
    }
}

// The demo of every case: receipts R1 (S1, 王五, 纸 10 for 200, 50 of it paid), R2 (S2, 赵六,
// 膜 5 for 100), R3 open, R4 an outsourcing receipt; invoices F1 (S1, 王五, 纸 8 for 160) and F2
// open; orders D1 (S2, 赵六, 膜 4 for 80), D2 (S1, 王五, 纸 2 for 30). The materials' categories:
// 纸 "纸张", 膜 none.
void bills(db::Connection &con)
{
    // The category must carry the id '01' that 纸 names as its parent. 膜 has a null parent, which
    // is why its category cell is empty in the expected rows.
    con.execute(QStringLiteral("insert into productsort (ProductSortID, ProductSortName) values ('01', '纸张')"));
    con.execute(QStringLiteral("insert into Product (fstrProductID, fstrProductName, fstrParentProduct) values ('纸', '纸', '01'), "
                               "('膜', '膜', null)"));
    // R1 has to be audited before the payment below is taken off: the insert leaves fdblwqJE1
    // unset and the audit fills it with 200, so taking off 50 gives the 150 that je3 expects.
    bill(con, QStringLiteral("RKD"), QStringLiteral("R1"), QStringLiteral("S1"), QStringLiteral("王五"), QStringLiteral("纸"), 10, 200);
    bill(con, QStringLiteral("RKD"), QStringLiteral("R2"), QStringLiteral("S2"), QStringLiteral("赵六"), QStringLiteral("膜"), 5, 100);
    // The odd amounts 999 and 777 mark bills that must not count: if one slipped in, S2 would show
    // 1099 or 877 instead of 100.
    bill(con, QStringLiteral("RKD"), QStringLiteral("R3"), QStringLiteral("S2"), QStringLiteral("赵六"), QStringLiteral("膜"), 1, 999, false);
    bill(con, QStringLiteral("RKD"), QStringLiteral("R4"), QStringLiteral("S2"), QStringLiteral("赵六"), QStringLiteral("膜"), 1, 777, true,
         QStringLiteral("发外入库"));
    // What a payment of 50 leaves open.
    con.execute(QStringLiteral("update IWarehouseMaster set fdblwqJE1 = fdblwqJE1 - 50 where RKD = 'R1'"));
    // The invoice is for 8 and 160 while the receipt of the same material is for 10 and 200, so a
    // report that read the wrong bill type would give a different figure.
    bill(con, QStringLiteral("CFD"), QStringLiteral("F1"), QStringLiteral("S1"), QStringLiteral("王五"), QStringLiteral("纸"), 8, 160);
    bill(con, QStringLiteral("CFD"), QStringLiteral("F2"), QStringLiteral("S2"), QStringLiteral("赵六"), QStringLiteral("膜"), 1, 999, false);
    // Entered with S2 before S1, while the order reports are expected with S1 first; the rows'
    // order must come from the procedure and not from the entry.
    bill(con, QStringLiteral("SOD"), QStringLiteral("D1"), QStringLiteral("S2"), QStringLiteral("赵六"), QStringLiteral("膜"), 4, 80);
    bill(con, QStringLiteral("SOD"), QStringLiteral("D2"), QStringLiteral("S1"), QStringLiteral("王五"), QStringLiteral("纸"), 2, 30);
}

// A click on a check or radio button's indicator, as a person ticks it.
void clickLeft(QWidget *button)
{
    // The default click lands in the middle of the widget, which can be blank space when a layout
    // stretches it beyond its text, and Qt ignores a click there. Eight pixels from the left edge,
    // at half the height, falls on the indicator.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// Calls a report procedure as a set-returning function and turns each row into one string, the
// chosen columns joined by colons. An empty id asks for all suppliers or buyers. The strings keep
// the order in which the server returns the rows, and the comparison in figures() checks that
// order too.
QStringList rowsOf(db::Connection &con, const QString &procedure, const QString &id, const QString &type, const QStringList &cols)
{
    // The line reports, with _WL_ in the name, take sType as well. PostgreSQL refuses a named
    // argument that the function does not declare, so it is added to the text for these alone.
    const bool second = procedure.contains(QLatin1String("_WL_"));
    // A function name cannot be a bound value, so it is put into the text; the arguments
    // themselves are bound.
    QString sql = QStringLiteral("select * from %1(id => :id, ").arg(procedure);
    if (second)
        sql += QStringLiteral("sType => :t, ");
    // The end date is passed as a plain day while the bills are stamped 09:00 on that day. The
    // expected rows come out only if the procedure takes in the whole last day.
    sql += QStringLiteral("startDate => :s, endDate => :e)");
    auto r = con.exec(sql, {{QStringLiteral("id"), id},
                            {QStringLiteral("t"), type},
                            {QStringLiteral("s"), Day.addDays(-1).toString(QStringLiteral("yyyy-MM-dd"))},
                            {QStringLiteral("e"), Day.toString(QStringLiteral("yyyy-MM-dd"))}});
    QStringList out;
    while (r.next()) {
        QStringList cells;
        for (const QString &c : cols) {
            const QVariant v = r.value(c);
            // Text and null go out as they are, null as an empty cell; anything else passes
            // through double, so 200 and 200.00 both read "200" whatever the column's scale. A row
            // "纸:::10:200" thus has no supplier and no buyer.
            cells << (v.typeId() == QMetaType::QString || v.isNull() ? v.toString() : QString::number(v.toDouble()));
        }
        out << cells.join(u':');
    }
    return out;
}
} // namespace

// figures() checks the sums by calling the procedures directly, and dialog() checks the windows
// that show them. Both work on the same bills, so a fault in dialog() alone points to the windows
// and not to the sums.
class PurchaseAnalysisTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after each data row, also when the row failed, so no registration made by
    // dialog() is left for the next one.
    void cleanup() { ClearWindowRegistry(); }

    void figures_data()
    {
        // The rows are for PostgreSQL alone, as rowsOf relies on functions that return rows and
        // take named arguments.
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("type");
        // The columns to read, in the order in which their cells are joined; each string in rows
        // must follow the same order.
        QTest::addColumn<QStringList>("cols");
        QTest::addColumn<QStringList>("rows");
        const int pg = int(db::Dialect::PostgreSQL);
        // The three sums belong together as je1 = je2 + je3. For S1's receipts that is 200 = 50
        // paid + 150 open.
        const QStringList bySupplier{"fstrcustomerid", "fstrcustomername", "je1", "je2", "je3"};
        const QStringList byBuyer{"fstr2", "je1", "je2", "je3"};
        const QStringList byMaterial{"fstrproductname", "fstrcustomername", "fstr2", "sl", "je"};
        const QStringList byCategory{"PsortName", "fstrcustomername", "fstr2", "sl", "je"};
        // Receipts: R1 200 with 150 open, R2 100 open; the open and the outsourcing ones are out.
        QTest::newRow("receipts by supplier") << pg << "SP_Cggl_Rpt_CgfxRk1" << "" << "" << bySupplier
                                              << QStringList{"S1:甲纸业:200:50:150", "S2:乙纸业:100:0:100"};
        // A filled id narrows the report to that supplier, so S1's row must disappear while S2's
        // figures stay as they were.
        QTest::newRow("receipts of one supplier") << pg << "SP_Cggl_Rpt_CgfxRk1" << "S2" << "" << bySupplier
                                                  << QStringList{"S2:乙纸业:100:0:100"};
        // The buyer comes back as fstr2 for every bill type, although a receipt stores it in
        // FstrStockDepartName and an order in fstrStockPerson.
        QTest::newRow("receipts by buyer") << pg << "SP_Cggl_Rpt_CgfxRk3" << "" << "" << byBuyer
                                           << QStringList{"王五:200:50:150", "赵六:100:0:100"};
        // Invoices: F1 160, all open after its audit.
        QTest::newRow("invoices by supplier") << pg << "SP_Cggl_Rpt_CgfxFp1" << "" << "" << bySupplier
                                              << QStringList{"S1:甲纸业:160:0:160"};
        QTest::newRow("invoices by buyer") << pg << "SP_Cggl_Rpt_CgfxFp3" << "" << "" << byBuyer << QStringList{"王五:160:0:160"};
        // For orders the paid and open figures are not compared, only the ordered money.
        QTest::newRow("orders by supplier") << pg << "SP_Cggl_Rpt_CgfxDd1" << "" << "" << QStringList{"fstrcustomerid", "je1"}
                                            << QStringList{"S1:30", "S2:80"};
        QTest::newRow("orders by buyer") << pg << "SP_Cggl_Rpt_CgfxDd3" << "" << "" << QStringList{"fstr2", "je1"}
                                         << QStringList{"王五:30", "赵六:80"};
        // With an empty type the lines are summed by material alone, and the supplier and buyer
        // cells stay empty.
        QTest::newRow("receipt lines by material") << pg << "SP_Cggl_Rpt_Cgfx_WL_Rk1" << "" << "" << byMaterial
                                                   << QStringList{"纸:::10:200", "膜:::5:100"};
        // Type "0" splits each material by supplier and fills that cell; the buyer stays empty.
        QTest::newRow("receipt lines by material and supplier") << pg << "SP_Cggl_Rpt_Cgfx_WL_Rk1" << "" << "0" << byMaterial
                                                                << QStringList{"纸:甲纸业::10:200", "膜:乙纸业::5:100"};
        // Type "1" splits by buyer instead. 膜 has no category, so its row begins with an empty
        // cell, and it is expected ahead of 纸张.
        QTest::newRow("order lines by category and buyer") << pg << "SP_Cggl_Rpt_Cgfx_WL_Dd2" << "" << "1" << byCategory
                                                           << QStringList{"::赵六:4:80", "纸张::王五:2:30"};
        QTest::newRow("invoice lines by category") << pg << "SP_Cggl_Rpt_Cgfx_WL_Fp2" << "" << "" << byCategory
                                                   << QStringList{"纸张:::8:160"};
    }
    void figures()
    {
        QFETCH(QString, procedure);
        QFETCH(QString, id);
        QFETCH(QString, type);
        QFETCH(QStringList, cols);
        QFETCH(QStringList, rows);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        // The session comes before bills(), because the audits in there read the login globals.
        Session session(con);
        bills(con);
        QCOMPARE(rowsOf(con, procedure, id, type, cols), rows);
    }

    // A single row: the windows read their figures from the same server procedures as figures().
    void dialog_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::newRow("postgres") << int(db::Dialect::PostgreSQL);
    }
    // The dialog: nothing chosen opens nothing; receipts by supplier opens its report with the
    // heading of the dates, the pie chart in place of the grid, and the drill into the trend of
    // the row's supplier's receipts; the second page's material report split by buyer.
    void dialog()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        bills(con);
        // Set before the window is made, since the dialog takes its first date from here, as the
        // check of StartDtp1 below shows. The range from three days back to today holds all the
        // bills.
        LastMonthStartDate = Day.addDays(-3);
        PeriodEndDate = Day;
        ClearWindowRegistry();
        RegisterPurchasingWindows();
        // Answers modal windows from a queue: each handler given to onModal serves one window, in
        // the order queued, and pending() tells how many are still unused.
        ScriptedDialogService dlg;
        auto *d = qobject_cast<TPurc_Analysis_DocuFrm *>(EnsureRegisteredWindow(QStringLiteral("TPurc_Analysis_DocuFrm")));
        QVERIFY(d);
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        QCOMPARE(d->StartDtp1->date(), Day.addDays(-3));
        QTest::mouseClick(d->OkBtn, Qt::LeftButton);
        QCOMPARE(dlg.pending(), 0);
        clickLeft(d->ReceiptRb1);
        QTest::mouseClick(d->OkBtn, Qt::LeftButton); // no grouping yet
        clickLeft(d->SupplierRb);

        // Filled inside the second handler and compared after the click returns. The start value
        // -1 tells a trend that never opened from one that opened without rows.
        QString trendKind, trendSupplier;
        int trendRows = -1;
        dlg.onModal([&](QWidget *win) {
            auto *r = qobject_cast<TPurc_Analysis_ListRepFrm *>(win);
            if (!r)
                return int(QDialog::Rejected);
            // QVERIFY and QCOMPARE leave with a plain return, which a function returning int does
            // not allow. The inner void lambda takes them, and after a failed check the outer one
            // still closes the report and returns its result.
            [&] {
                r->show();
                QVERIFY(QTest::qWaitForWindowExposed(r));
                // One class shows all the analysis reports, so the object name is what tells which
                // of them was opened.
                QCOMPARE(r->objectName(), QStringLiteral("Purc_InStorage_Analysis_ListRep1Frm"));
                QVERIFY(r->Label1->text().startsWith(QStringLiteral(" 日期从 ")));
                QCOMPARE(r->listQuery()->recordCount(), 2);
                QVERIFY(r->HintLbl->isVisible());
                // Ticking the box swaps the grid for the chart and hides the search button and the
                // hint along with it. Unticking it further down must bring the grid back.
                QTest::mouseClick(r->CheckBox1, Qt::LeftButton, {}, QPoint(8, r->CheckBox1->height() / 2));
                QVERIFY(r->Chart1->isVisible());
                QVERIFY(!r->SeachBtn->isVisible());
                QVERIFY(!r->HintLbl->isVisible());
                // One slice for each supplier row, in the order of the grid: S1 first, then S2.
                QCOMPARE(r->Chart1->slices().size(), 2);
                QCOMPARE(r->Chart1->slices().constFirst().label, QStringLiteral("甲纸业"));
                QVERIFY(!r->Chart1->chart()->legend()->isVisible());
                QTest::mouseClick(r->CheckBox1, Qt::LeftButton, {}, QPoint(8, r->CheckBox1->height() / 2));
                QVERIFY(r->DBGridEh1->isVisible());
                // The trend is opened for the current row, so the cursor is put on S1 first.
                // OpenTrend shows its window while this handler is still running, and the handler
                // queued next answers it.
                r->listQuery()->first();
                QVERIFY(r->OpenTrend());
            }();
            r->close();
            return int(QDialog::Rejected);
        });
        // If another window comes up here, the three variables keep their start values and the
        // comparisons below fail.
        dlg.onModal([&](QWidget *win) {
            if (auto *t = qobject_cast<TPurc_PriceTrend_ListRepFrm *>(win)) {
                t->show();
                // Only a warning, because QVERIFY cannot be used in a lambda that returns int.
                if (!QTest::qWaitForWindowExposed(t))
                    qWarning("the trend window is not shown");
                trendKind = t->SourceBillType;
                trendSupplier = t->SupplierId;
                trendRows = t->DetailQry->recordCount();
                t->close();
            }
            return int(QDialog::Rejected);
        });
        // This click returns after both handlers have run, the trend's inside the report's. A
        // count of 0 afterwards proves that the trend was really opened and did not stay queued.
        QTest::mouseClick(d->OkBtn, Qt::LeftButton);
        QCOMPARE(dlg.pending(), 0);
        QCOMPARE(trendKind, QStringLiteral("采购入库"));
        QCOMPARE(trendSupplier, QStringLiteral("S1"));
        // R1 is the one audited receipt of S1. The invoice F1 and the order D2 of the same
        // supplier must not be counted.
        QCOMPARE(trendRows, 1);

        // Second page: receipts by material, split by buyer.
        d->PageControl1->setCurrentIndex(1);
        clickLeft(d->ReceiptRb2);
        clickLeft(d->MaterialRb);
        // The two splits exclude each other: ticking the buyer must take the tick off the
        // supplier, which the check below confirms.
        QTest::mouseClick(d->SplitSupplierChk, Qt::LeftButton, {}, QPoint(8, d->SplitSupplierChk->height() / 2));
        QTest::mouseClick(d->SplitBuyerChk, Qt::LeftButton, {}, QPoint(8, d->SplitBuyerChk->height() / 2));
        QVERIFY(!d->SplitSupplierChk->isChecked());
        QString opened, heading;
        dlg.onModal([&](QWidget *win) {
            opened = win->objectName();
            if (auto *r = qobject_cast<TPurc_Analysis_ListRepFrm *>(win))
                heading = r->Label1->text();
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(d->OkBtn, Qt::LeftButton);
        // The click on the buyer split leads to the third receipt report, not to the one that a
        // supplier split would open.
        QCOMPARE(opened, QStringLiteral("Purc_InStorageMaterial_Analysis_ListRep3Frm"));
        QVERIFY(heading.startsWith(QStringLiteral(" 日期从 ")));
        d->close();
    }
};

TAVREL_TEST(PurchaseAnalysisTest);
#include "PurchaseAnalysisTest.moc"
