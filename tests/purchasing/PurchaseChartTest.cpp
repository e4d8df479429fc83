// The purchase chart of one material as the price query opens it: the audited receipt and return
// lines (returns negative, the unaudited receipt left out) with quantities and their units and
// the footers; the bars of receipts or invoices by the payables basis, in date, bill and line
// order (two lines of one day give two bars of one label); "数量分析" chosen from the list, and a
// reopening for another material back on prices.
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/ChartPanel.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridView.h"
#include "purchasing/Market_PurchaseAnalysis_ListDetailUnt.h"
#include "purchasing/Purc_Price_ListRepUnt.h"
#include "purchasing/PurchasingWindows.h"
#include "tests/purchasing/PurchaseFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QApplication>
#include <QChart>
#include <QListWidget>
#include <QTest>

using testsupport::ScratchDb;
using namespace purchasefixture;

// The chart is the full edition's: a PostgreSQL scratch database or the test is skipped.
#define PG_DB                                                                                                          \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);                                               \
    QVERIFY2(sdb.ok(), qPrintable(sdb.error()));                                                                       \
    db::Connection &con = sdb.con()

namespace {
QString u8(const char *s) { return QString::fromUtf8(s); }
// The fixture stands bills audited with their lines: on the audit road.
void run(db::Connection &con, const char *sql) { testsupport::executeOnAuditRoad(con, QString::fromUtf8(sql)); }

// Material M1 (张): receipts RKD1 (1200 张 at 0.5, 2 件) and RKD2 (100 at 0.6) on 2026-03-05, RKD3
// not audited, an outsourcing receipt naming M1 left out; return RIW1 of 100 at 0.6 on 03-08;
// invoice CFD1 of 03-06 with two lines of M1 at 0.55 and 0.58. Material M2: one receipt at 2.
void seed(db::Connection &con)
{
    run(con, "insert into IWarehouseMaster (RKD, fstr4, fbitIsCheck, fstrSupplyName, fdatMakeDate) values "
             "('RKD202603000001', '采购入库', 1, '甲纸业', '2026-03-05 09:00'), ('RKD202603000002', '采购入库', 1, '乙纸业', '2026-03-05 10:00'), "
             "('RKD202603000003', '采购入库', 0, '甲纸业', '2026-03-06 09:00'), ('RKD202603000004', '发外入库', 1, '丙加工', '2026-03-06 09:00'), "
             "('RKD202603000005', '采购入库', 1, '甲纸业', '2026-03-07 09:00')");
    run(con, "insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, fstrProductUnit, "
             "fdblProductQuantity, fdblProductPrice, fdblProductMoney, fdbl5, fstr5) values "
             "('RKD202603000001', 1, 'M1', '双胶纸', '787*1092', '张', 1200, 0.5, 600, 2, '件'), "
             "('RKD202603000002', 1, 'M1', '双胶纸', '787*1092', '张', 100, 0.6, 60, null, null), "
             "('RKD202603000003', 1, 'M1', '双胶纸', '787*1092', '张', 999, 0.7, 699.3, null, null), "
             "('RKD202603000004', 1, 'M1', '双胶纸', '787*1092', '张', 50, 0.1, 5, null, null), "
             "('RKD202603000005', 1, 'M2', '白卡纸', '', '张', 10, 2, 20, null, null)");
    run(con, "insert into REIWarehouseMaster (RIW, fbitIsCheck, fstrSupplyName, fdatMakeDate) values "
             "('RIW202603000001', 1, '乙纸业', '2026-03-08 09:00')");
    run(con, "insert into REIWarehouseDetail (RIW, fintOrder, fstrProductID, fstrProductName, fstrProductUnit, fdblProductQuantity, "
             "fdblProductPrice, fdblProductMoney) values ('RIW202603000001', 1, 'M1', '双胶纸', '张', 100, 0.6, 60)");
    run(con, "insert into Cggl_CgglFareMaster (CFD, fbitIsCheck, fstrSupplyName, fdatMakeDate) values "
             "('CFD1', 1, '甲纸业', '2026-03-06 09:00'), ('CFD2', 0, '甲纸业', '2026-03-06 09:00')");
    run(con, "insert into Cggl_CgglFareDetail (CFD, fintOrder, fstrProductID, fstrProductName, fdblproductquantity, fdblProductPrice, "
             "fdblProductMoney) values ('CFD1', 1, 'M1', '双胶纸', 1000, 0.55, 550), ('CFD1', 2, 'M1', '双胶纸', 300, 0.58, 174), "
             "('CFD2', 1, 'M1', '双胶纸', 1, 9, 9)");
    run(con, "insert into Product (fstrProductID, fstrProductName, fstrProductUnit) values ('M1', '双胶纸', '张'), ('M2', '白卡纸', '张')");
}

QString shown(widgets::DataGrid *grid, int row, const char *field)
{
    widgets::GridColumn *c = grid->columnByField(QLatin1String(field));
    return c ? grid->view()->model()->index(row, grid->columnIndex(c)).data(Qt::DisplayRole).toString() : QString();
}

QString footer(widgets::DataGrid *grid, const char *field)
{
    return grid->footerDisplayText(grid->columnIndex(grid->columnByField(QLatin1String(field))));
}

QStringList values(const widgets::ChartPanel *chart)
{
    QStringList out;
    for (const widgets::ChartSeries &s : chart->series())
        for (double v : s.values)
            out << QString::number(v);
    return out;
}
} // namespace

class PurchaseChartTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        ClearWindowRegistry();
        PaymentSourceType.clear();
    }

    // Receipts or invoices by the payables basis; the table is the same either way.
    void chart_data()
    {
        QTest::addColumn<QString>("basis");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("prices");
        QTest::addColumn<QStringList>("quantities");
        QTest::newRow("receipts") << u8("采购入库") << QStringList{"260305", "260305"} << QStringList{"0.5", "0.6"}
                                  << QStringList{"1200", "100"};
        QTest::newRow("invoices") << u8("采购发票") << QStringList{"260306", "260306"} << QStringList{"0.55", "0.58"}
                                  << QStringList{"1000", "300"};
    }
    void chart()
    {
        QFETCH(QString, basis);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, prices);
        QFETCH(QStringList, quantities);
        PG_DB;
        Session session(con);
        ClearWindowRegistry();
        RegisterPurchasingWindows();
        PaymentSourceType = basis;
        seed(con);
        ScriptedDialogService dlg;

        // A double click on the material in the price query opens its chart.
        auto *list = qobject_cast<TPurc_PriceQuery_Analysis_ListRepFrm *>(
            EnsureRegisteredWindow(QStringLiteral("TPurc_PriceQuery_Analysis_ListRepFrm")));
        QVERIFY(list);
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list));
        int row = -1;
        for (int r = 0; r < list->listQuery()->recordCount(); ++r)
            if (list->listQuery()->valueAt(r, list->listQuery()->fieldIndex(u8("fstrProductID"))).toString() == u8("M1"))
                row = r;
        QVERIFY(row >= 0);
        QStringList texts, bars, barValues, afterQty;
        QString object, title;
        dlg.onModal([&](QWidget *w) {
            auto *c = qobject_cast<TMarket_PurchaseAnalysis_ListDetailFrm *>(w);
            if (!c)
                return 0;
            c->show();
            if (!QTest::qWaitForWindowExposed(c))
                return 0;
            for (int r = 0; r < c->MatCgQry->recordCount(); ++r)
                texts << shown(c->DBGridEh1, r, "BillType") + u'|' + shown(c->DBGridEh1, r, "BillNo") + u'|'
                             + shown(c->DBGridEh1, r, "fstrProductName") + u'|' + shown(c->DBGridEh1, r, "Fdbljs") + u'|'
                             + shown(c->DBGridEh1, r, "fdblProductQuantity");
            texts << footer(c->DBGridEh1, "fdblProductQuantity") + u'|' + footer(c->DBGridEh1, "fdblProductMoney");
            bars = c->Pag22Dbt->categories();
            barValues = values(c->Pag22Dbt);
            object = c->DBEditEh1->text();
            title = c->Pag22Dbt->title();
            // "数量分析" from the list under the edit (F2 opens it).
            c->DBEditEh1->setFocus();
            QTest::keyClick(c->DBEditEh1, Qt::Key_F2);
            if (c->ListBox1->isVisible() && c->ListBox1->count() == 2) {
                QListWidgetItem *qty = c->ListBox1->item(1);
                QTest::mouseClick(c->ListBox1->viewport(), Qt::LeftButton, {}, c->ListBox1->visualItemRect(qty).center());
            }
            afterQty << c->DBEditEh1->text() << c->Pag22Dbt->title() << values(c->Pag22Dbt);
            c->hide();
            return 0;
        });
        QVERIFY(testsupport::clickCell(list->DBGridEh1, row, u8("fstrProductName")));
        const QRect r = list->DBGridEh1->view()->visualRect(
            list->DBGridEh1->view()->model()->index(row, list->DBGridEh1->currentColumn()));
        QTest::mouseDClick(list->DBGridEh1->view()->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QApplication::processEvents();

        QCOMPARE(texts.size(), 4);
        QVERIFY2(texts[0].startsWith(u8("采购入库|1|甲纸业|2")), qPrintable(texts[0]));
        QVERIFY2(texts[0].contains(u8(" 件|1200")) && texts[0].endsWith(u8(" 张")), qPrintable(texts[0]));
        QVERIFY2(texts[1].startsWith(u8("采购入库|2|乙纸业||100")), qPrintable(texts[1]));
        QVERIFY2(texts[2].startsWith(u8("采购退货|1|乙纸业||-100")), qPrintable(texts[2]));
        QVERIFY2(texts[3].startsWith(u8("1200")) && texts[3].contains(u8("|600")), qPrintable(texts[3]));
        QCOMPARE(object, u8("价格分析"));
        QCOMPARE(title, u8("价格走势变化图"));
        QCOMPARE(bars, labels);
        QCOMPARE(barValues, prices);
        QCOMPARE(afterQty, (QStringList{u8("数量分析"), u8("数量走势变化图")} + quantities));

        // Opened again for another material: its prices, "价格分析" again.
        auto *c = qobject_cast<TMarket_PurchaseAnalysis_ListDetailFrm *>(RegisteredWindowInstance(u8("TMarket_PurchaseAnalysis_ListDetailFrm")));
        QVERIFY(c);
        c->CondItemId = u8("M2");
        c->show();
        QVERIFY(QTest::qWaitForWindowExposed(c));
        QCOMPARE(c->DBEditEh1->text(), u8("价格分析"));
        QCOMPARE(values(c->Pag22Dbt), basis == u8("采购发票") ? QStringList{} : QStringList{"2"});
        QCOMPARE(c->MatCgQry->recordCount(), 1);
        // One category and one value axis, whatever was drawn before.
        QCOMPARE(c->Pag22Dbt->chart()->axes().size(), 2);
        c->hide();
        list->close();
    }

    // A material without audited purchases: empty table, zero footers, no bars.
    void nothingBought()
    {
        PG_DB;
        Session session(con);
        ClearWindowRegistry();
        RegisterPurchasingWindows();
        seed(con);
        auto *c = qobject_cast<TMarket_PurchaseAnalysis_ListDetailFrm *>(EnsureRegisteredWindow(u8("TMarket_PurchaseAnalysis_ListDetailFrm")));
        QVERIFY(c);
        c->setProperty("MaterialId", u8("M9"));
        c->show();
        QVERIFY(QTest::qWaitForWindowExposed(c));
        QCOMPARE(c->MatCgQry->recordCount(), 0);
        QVERIFY(c->Pag22Dbt->categories().isEmpty());
        QVERIFY(footer(c->DBGridEh1, "fdblProductMoney").startsWith(u8("0")));
        c->hide();
    }
};

TAVREL_TEST(PurchaseChartTest);
#include "PurchaseChartTest.moc"
