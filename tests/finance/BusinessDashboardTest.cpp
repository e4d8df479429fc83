// The business dashboard on a small fixture with its figures worked by hand (period 202504, so
// the bars are 2025 against 2024; today's lists on the server's date):
//   C1: ticket T25 finished 2025-03-10 from note CKD…2503 (1130, tax 130), the March fee 100;
//       ticket T24 finished 2024-03-20 from note CKD…2403 (565, tax 65); an unaudited March note
//       of 999; an audited return 2025-04-02 of 113 naming no note. Receivables on the delivery
//       basis: 565 from 2024-03, 1695 at the end of 2025-03, 1582 from April.
//   S1: purchase receipt 2025-02-05 of 800 (M1, 100 at 800), payment 2025-05-10 of 300; payables
//       on the receipt basis: 800 from February, 500 from May.
//   Today: a quotation of 200, an unaudited delivery note of 300, a requisition of 40 + 60;
//   cash opening 1000.
// The window is opened, its tab pictures, year boxes and lists clicked as a user does.
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "finance/Finan_EnterpriseBusinessAnalysis_ListRepUnt.h"
#include "finance/Finan_Enterprise_Rules.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/ChartPanel.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridView.h"
#include "tests/finance/SettleFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/AuditRoadFixture.h"
#include "tests/support/TestRegistry.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QGroupBox>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>

using testsupport::ScratchDb;

#define SERVER_SESSION(schemaKind)                                                                                     \
    if (!testsupport::postgresAvailable())                                                                             \
        QSKIP("no PostgreSQL server in this run");                                                                     \
    ScratchDb sdb(db::Dialect::PostgreSQL, schemaKind);                                                                \
    QVERIFY2(sdb.ok(), qPrintable(sdb.error()));                                                                       \
    db::Connection &con = sdb.con();                                                                                   \
    settlefixture::Session session(con)

namespace {

const QStringList kFixture = {
    QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm7', '送货单') on conflict (ProjName) do update set CodeRuls = excluded.CodeRuls"),
    QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm10', '采购入库') on conflict (ProjName) do update set CodeRuls = excluded.CodeRuls"),
    QStringLiteral("insert into Customer (fstrCustomerID, fstrCustomerName) values ('C1', '客户一')"),
    QStringLiteral("insert into Supply (fstrSupplyID, fstrSupplyName) values ('S1', '供应商一')"),
    QStringLiteral("insert into WorkBillMaster (GZD, fstrStatus, fbitIsCheck, fdatMakeDate, fdatCheckDate, fstrCustomerid, fstrCustomerName) values ('4202503000001', '已审核', 1, '2025-03-01', '2025-03-10', 'C1', '客户一'), ('4202403000001', '已审核', 1, '2024-03-01', '2024-03-20', 'C1', '客户一')"),
    QStringLiteral("insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fstrCustomerID, fstrCustomerName, fdatMakeDate, fdatJsdate, fdblBillMoney, fdblwq2, fdblwq3) values ('CKD202503000001', '已审核', 1, 'C1', '客户一', '2025-03-08', '2025-04-08', 1130, 1130, 1130), ('CKD202403000001', '已审核', 1, 'C1', '客户一', '2024-03-15', '2024-04-15', 565, 565, 565), ('CKD202503000002', '未定', 0, 'C1', '客户一', '2025-03-09', '2025-04-09', 999, 0, 0)"),
    QStringLiteral("insert into OWarehouseDetail (CKD, fintOrder, fdblProductMoney, Fdbl1, fdbl3, fstrSrcType, FstrSrcId) values ('CKD202503000001', 1, 1130, 1130, 130, 'GZD', '4202503000001'), ('CKD202403000001', 1, 565, 565, 65, 'GZD', '4202403000001')"),
    QStringLiteral("insert into ReOWarehouseMaster (ROW, fstr4, fbitIsCheck, fstrCustomerID, fstrCustomerName, fdatMakeDate, fdatJsdate, fdblBillMoney, fdblwq2) values ('5202504000001', '已审核', 1, 'C1', '客户一', '2025-04-02', '2025-05-02', 113, -113)"),
    QStringLiteral("insert into Cggl_CgglFareMaster (CFD, fstr1, fstrfyname, fdbl9, fdblBillMoney, fbitIsCheck, fdatMakeDate) values ('CFD202503000001', '费用', '房租', 100, 100, 1, '2025-03-05')"),
    QStringLiteral("insert into IWarehouseMaster (RKD, fstr4, fbitIsCheck, fstrSupplyID, fstrSupplyName, fdatMakeDate, fdatJsdate, fdblBillMoney, fdblwqJE1, fdblwqJE2) values ('RKD202502000001', '采购入库', 1, 'S1', '供应商一', '2025-02-05', '2025-03-05', 800, 500, 500)"),
    QStringLiteral("insert into StockSettleMaster (FKD, fstrBillType, fstrSupplyID, fstrSupplyName, fdblBillMoney, fbitIsCheck, fbitFk, fdatMakeDate) values ('FKD202505000001', '供应商', 'S1', '供应商一', 300, 1, 0, '2025-05-10')"),
    QStringLiteral("insert into Product (fstrProductID, fstrProductName) values ('M1', '铜版纸')"),
    QStringLiteral("insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine, fstrOhID, fdblSl, fdblMoney) values ('RKD', 'RKD202502000001', 1, '2025-02-05', 'M1', '', '', '', 100, 800)"),
    QStringLiteral("insert into CwBalance (CwName, CwMoney) values ('现金', 1000)"),
    QStringLiteral("insert into BGJMaster (BGJ, fdatMakeDate, fdblBillMoney) values ('BGJ' || to_char(current_date, 'YYYYMM') || '000001', current_date + time '09:00', 200)"),
    QStringLiteral("insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fstrCustomerID, fstrCustomerName, fdatMakeDate, fdblBillMoney) values ('CKD' || to_char(current_date, 'YYYYMM') || '000009', '未定', 0, 'C1', '客户一', current_date + time '23:59', 300)"),
    QStringLiteral("insert into DrawMatMaster (LLD, fbitRedOrBlue, fdatMakedate, fbitIsCheck) values ('LLD' || to_char(current_date, 'YYYYMM') || '000001', 0, current_date + time '08:00', 0)"),
    QStringLiteral("insert into DrawMatDetail (LLD, fintOrder, fstrProductID, fdblProductMoney) values ('LLD' || to_char(current_date, 'YYYYMM') || '000001', 1, 'M1', 40), ('LLD' || to_char(current_date, 'YYYYMM') || '000001', 2, 'M1', 60)"),
    QStringLiteral("insert into reportLib (sName, sAction, fstr1) values ('应收帐款', 'Cwgl_Rpt_YskListAct', '1'), ('空白', '  ', '1'), ('不存在', 'NoSuchAct', '1'), ('未授权', 'Cwgl_Rpt_LrtjAct', '1'), ('客户信息', ' Base_KhAct ', '0')")};

void seed(db::Connection &con)
{
    // The fixture stands bills audited with their lines: on the audit road.
    for (const QString &s : kFixture)
        testsupport::executeOnAuditRoad(con, s);
}

// "name=value" per row of a query, numbers with two decimals.
QStringList rows(db::Query *q, const char *name, const char *value)
{
    QStringList out;
    for (int r = 0; r < q->recordCount(); ++r)
        out << q->valueAt(r, q->fieldIndex(QLatin1String(name))).toString().trimmed() + u'='
                   + QString::number(q->valueAt(r, q->fieldIndex(QLatin1String(value))).toDouble(), 'f', 2);
    return out;
}

// The twelve months' figures of a series, "" for 0.
QStringList bars(widgets::ChartPanel *chart, int series)
{
    QStringList out;
    for (double v : chart->series().value(series).values)
        out << (v == 0 ? QString() : QString::number(v, 'f', 2));
    return out;
}

QStringList monthly(std::initializer_list<std::pair<int, const char *>> set)
{
    QStringList out(12);
    for (const auto &[month, v] : set)
        out[month - 1] = QLatin1String(v);
    return out;
}

QStringList from(int month, const char *value, QStringList base = QStringList(12))
{
    for (int m = month; m <= 12; ++m)
        base[m - 1] = QLatin1String(value);
    return base;
}

// The main window's actions the dashboard runs, counting what was triggered.
struct FakeMain
{
    QWidget main;
    QStringList ran;
    FakeMain()
    {
        for (const char *name : {"Sale_Reg_QuoteAct", "Sale_Reg_SaleOwAct", "Kcgl_Reg_DrawMatAct", "Scgl_Reg_PrintPressAct",
                                 "Cwgl_Rpt_YskListAct", "Sale_Rpt_WhkAct", "Cwgl_Rpt_YfkListAct", "Cggl_Rpt_WhkListAct",
                                 "Kcgl_Rpt_KchsListAct", "Cwgl_Rpt_LrtjAct", "Base_KhAct"}) {
            auto *a = new QAction(&main);
            a->setObjectName(QLatin1String(name));
            QObject::connect(a, &QAction::triggered, &main, [this, a] { ran << a->objectName(); });
        }
        // The user holds no right to the profit statistics.
        main.findChild<QAction *>(QStringLiteral("Cwgl_Rpt_LrtjAct"))->setEnabled(false);
        SetMainWindow(&main);
    }
    ~FakeMain() { SetMainWindow(nullptr); }
};

TFinan_EnterpriseBusinessAnalysis_ListRepFrm *openDashboard(ScriptedDialogService &)
{
    auto *w = qobject_cast<TFinan_EnterpriseBusinessAnalysis_ListRepFrm *>(
        EnsureRegisteredWindow(QStringLiteral("TFinan_EnterpriseBusinessAnalysis_ListRepFrm")));
    if (!w || !testsupport::activate(w))
        return nullptr;
    return w;
}

void clickTab(TFinan_EnterpriseBusinessAnalysis_ListRepFrm *w, int k)
{
    QTest::mouseClick(w->clickImg[k], Qt::LeftButton, {}, QPoint(10, 10));
}

} // namespace

class BusinessDashboardTest : public QObject
{
    Q_OBJECT
private slots:
    // Each chart page against the figures worked by hand and against the reports whose footers
    // they summarise; the profit chart shows this year only after the showing, the others both.
    void chartsByMonth()
    {
        SERVER_SESSION(ScratchDb::Schema::Migrated);
        seed(con);
        CurrentPeriodId = QStringLiteral("202504");
        ScriptedDialogService dlg;
        QPointer w = openDashboard(dlg);
        QVERIFY(w);
        QCOMPARE(w->selectedTab(), 0);
        widgets::ChartPanel *profit = w->Chart[0];
        QCOMPARE(profit->title(), QStringLiteral("企业年度利润分析"));
        QCOMPARE(profit->categories(), (QStringList{"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"}));
        // March 2025: 1130 less its tax 130, less the March fee 100; March 2024: 565 less 65.
        QCOMPARE(bars(profit, 0), monthly({{3, "900.00"}}));
        QCOMPARE(bars(profit, 1), monthly({{3, "500.00"}}));
        QVERIFY(profit->seriesVisible(0));
        QVERIFY(!profit->seriesVisible(1));
        QVERIFY(w->ThisYearChk[0]->isChecked());
        QCOMPARE(profit->series().at(0).color, QColor(Qt::red));
        QCOMPARE(profit->series().at(1).color, QColor(Qt::green));
        QVERIFY(!profit->legendVisible());
        QVERIFY(!profit->gridVisible());
        QVERIFY(profit->depth());

        clickTab(w, 1);
        QCOMPARE(w->PageControl1->currentIndex(), 1);
        QCOMPARE(bars(w->Chart[1], 0), monthly({{3, "1130.00"}, {4, "-113.00"}}));
        QCOMPARE(bars(w->Chart[1], 1), monthly({{3, "565.00"}}));
        QVERIFY(w->Chart[1]->seriesVisible(0) && w->Chart[1]->seriesVisible(1));

        clickTab(w, 2);
        QStringList ysk = from(1, "565.00");
        ysk[2] = QStringLiteral("1695.00");
        ysk = from(4, "1582.00", ysk);
        QCOMPARE(bars(w->Chart[2], 0), ysk);
        QCOMPARE(bars(w->Chart[2], 1), from(3, "565.00"));
        // The April bar is the receivables statistics' closing sum at the end of April.
        auto r = con.exec(QStringLiteral("select sum(FDBLCQMYS) from SP_Cwgl_Rpt_YskList('2025-04-01', '2025-04-30', '', '', '送货单', '按客户')"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toDouble(), w->Chart[2]->series().at(0).values.at(3));

        clickTab(w, 3);
        QCOMPARE(bars(w->Chart[3], 0), from(5, "500.00", from(2, "800.00")));
        QCOMPARE(bars(w->Chart[3], 1), QStringList(12));
        auto p = con.exec(QStringLiteral("select sum(FDBLSQMYF) from SP_Cwgl_Rpt_YfkList('2025-05-01', '2025-05-31', '', '', '采购入库', '按供应商')"));
        QVERIFY(p.next());
        QCOMPARE(p.value(0).toDouble(), w->Chart[3]->series().at(0).values.at(4));
        // "立体图" switches the shaded look.
        QTest::mouseClick(w->DepthChk[3], Qt::LeftButton);
        QVERIFY(!w->Chart[3]->depth());

        // The profit tab keeps the figures of the showing; a new showing works them out again.
        con.execute(QStringLiteral("update Cggl_CgglFareMaster set fdbl9 = 40"));
        clickTab(w, 0);
        QCOMPARE(w->PageControl1->currentIndex(), 0);
        QCOMPARE(bars(w->Chart[0], 0), monthly({{3, "900.00"}}));
        w->close();
        QTRY_VERIFY(!w);
        w = openDashboard(dlg);
        QVERIFY(w);
        QCOMPARE(bars(w->Chart[0], 0), monthly({{3, "960.00"}}));

        // Unticking "本年度" and ticking "上年度" leaves only last year's bars.
        QTest::mouseClick(w->ThisYearChk[0], Qt::LeftButton);
        QTest::mouseClick(w->LastYearChk[0], Qt::LeftButton);
        QVERIFY(!w->Chart[0]->seriesVisible(0));
        QVERIFY(w->Chart[0]->seriesVisible(1));
        QCOMPARE(w->Chart[0]->markTexts().size(), 12);
        w->close();
        QVERIFY(dlg.shown().isEmpty());
    }

    // Today's bills, today's money figures and the accounts; a double click runs the action of
    // the row; favourites run only an enabled action they name; an empty list runs nothing.
    void listsAndActions()
    {
        SERVER_SESSION(ScratchDb::Schema::Migrated);
        seed(con);
        FakeMain main;
        ScriptedDialogService dlg;
        QPointer w = openDashboard(dlg);
        QVERIFY(w);
        QCOMPARE(rows(w->ZxQry, "sName", "sMoney"),
                 (QStringList{"报价单=200.00", "销售订单=0.00", "工艺单=0.00", "送货单=300.00", "退货单=0.00", "销售发票=0.00",
                              "收款单=0.00", "采购订单=0.00", "采购入库=0.00", "采购退货=0.00", "采购发票=0.00", "付款单=0.00",
                              "调整单=0.00", "生产领料=100.00", "生产退料=0.00"}));
        QCOMPARE(rows(w->ZxQry, "sName", "sCount").filter(QStringLiteral("=1.00")),
                 (QStringList{"报价单=1.00", "送货单=1.00", "生产领料=1.00"}));
        QCOMPARE(rows(w->ZxQry1, "sName", "sMoney"),
                 (QStringList{"应收帐款=1582.00", "到期应收=1582.00", "应付帐款=500.00", "到期应付=500.00", "存货核算=800.00"}));
        QVERIFY(w->CashGrp->isVisible());
        QCOMPARE(w->ZxGrp->height(), 299);
        QCOMPARE(rows(w->ZxQry2, "CwName", "CwMoney"), QStringList{"现金=1000.00"});
        QCOMPARE(w->CashGrid->footerSum(QStringLiteral("CwMoney")), 1000.0);

        QVERIFY(testsupport::doubleClickCell(w->ZxGrid, 0, QStringLiteral("sName")));
        QVERIFY(testsupport::doubleClickCell(w->ZxGrid, 2, QStringLiteral("sName")));   // 工艺单
        QVERIFY(testsupport::doubleClickCell(w->ZxGrid, 13, QStringLiteral("sName")));  // 生产领料
        QVERIFY(testsupport::doubleClickCell(w->ZxGrid1, 2, QStringLiteral("sName")));  // 应付帐款
        QVERIFY(testsupport::doubleClickCell(w->ZxGrid1, 4, QStringLiteral("sName")));  // 存货核算
        QCOMPARE(main.ran, (QStringList{"Sale_Reg_QuoteAct", "Scgl_Reg_PrintPressAct", "Kcgl_Reg_DrawMatAct",
                                        "Cwgl_Rpt_YfkListAct", "Kcgl_Rpt_KchsListAct"}));

        main.ran.clear();
        QCOMPARE(rows(w->ReportQry, "sName", "fintID").size(), 4);
        for (int row = 0; row < 4; ++row) // 应收帐款, blank, unknown, not granted
            QVERIFY(testsupport::doubleClickCell(w->ReportGrid, row, QStringLiteral("sName")));
        QVERIFY(testsupport::doubleClickCell(w->ReportGrid1, 0, QStringLiteral("sName")));
        QCOMPARE(main.ran, (QStringList{"Cwgl_Rpt_YskListAct", "Base_KhAct"}));

        // An empty list: a double click runs nothing.
        main.ran.clear();
        con.execute(QStringLiteral("delete from reportLib"));
        w->close();
        QTRY_VERIFY(!w);
        w = openDashboard(dlg);
        QVERIFY(w);
        QVERIFY(w->ReportQry->isEmpty());
        QTest::mouseDClick(w->ReportGrid->view()->viewport(), Qt::LeftButton, {}, QPoint(30, 8));
        QVERIFY(main.ran.isEmpty());
        w->close();
    }

    // The kinds of today's bills and the figures of today's finance name their actions; any
    // other kind opens the process sheets, any other figure nothing.
    void rowActions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("bill");
        QTest::addColumn<QString>("finance");
        QTest::newRow("报价单") << "报价单" << "Sale_Reg_QuoteAct" << "";
        QTest::newRow("调整单") << "调整单" << "Cwgl_ysyfAdjustAct" << "";
        QTest::newRow("生产退料") << "生产退料" << "Kcgl_Reg_ReDrawMatAct" << "";
        QTest::newRow("到期应收") << "到期应收" << "Scgl_Reg_PrintPressAct" << "Sale_Rpt_WhkAct";
        QTest::newRow("到期应付") << " 到期应付 " << "Scgl_Reg_PrintPressAct" << "Cggl_Rpt_WhkListAct";
        QTest::newRow("other") << "发外入库" << "Scgl_Reg_PrintPressAct" << "";
    }
    void rowActions()
    {
        QFETCH(QString, name);
        QFETCH(QString, bill);
        QFETCH(QString, finance);
        QCOMPARE(dashboard::BillAction(name), bill);
        QCOMPARE(dashboard::FinanceAction(name), finance);
    }

    // The chart tables belong to the session: another user's dashboard of another year leaves
    // this one's bars as they were; a period that is none is refused.
    void chartTablesPerSession()
    {
        SERVER_SESSION(ScratchDb::Schema::Migrated);
        seed(con);
        db::Connection other;
        QVERIFY(other.open(sdb.settings()));
        const dashboard::Statement mine = dashboard::FillPage(1, QStringLiteral("202504"));
        con.execute(mine.sql, mine.params);
        const dashboard::Statement theirs = dashboard::FillPage(1, QStringLiteral("202404"));
        other.execute(theirs.sql, theirs.params);
        auto r = con.exec(QStringLiteral("select Sale from Enterprise_Sale where ID = '03'"));
        QVERIFY(r.next());
        QCOMPARE(r.value(0).toDouble(), 1130.0);
        auto t = other.exec(QStringLiteral("select Sale from Enterprise_Sale where ID = '03'"));
        QVERIFY(t.next());
        QCOMPARE(t.value(0).toDouble(), 565.0);
        const dashboard::Statement bad = dashboard::FillPage(0, QStringLiteral("2025-4"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, con.execute(bad.sql, bad.params));
    }

    // The demo company: the dashboard opens from its data with bars in both years, today's
    // lists and the favourites.
    void demoCompany()
    {
        SERVER_SESSION(ScratchDb::Schema::Demo);
        CurrentPeriodId = QDate::currentDate().toString(QStringLiteral("yyyyMM"));
        ScriptedDialogService dlg;
        auto *w = openDashboard(dlg);
        QVERIFY(w);
        QVERIFY(dlg.shown().isEmpty());
        double thisYear = 0, lastYear = 0;
        for (double v : w->Chart[0]->series().at(0).values)
            thisYear += v;
        for (double v : w->Chart[0]->series().at(1).values)
            lastYear += v;
        QVERIFY(thisYear > 0);
        QVERIFY(lastYear > 0);
        QCOMPARE(w->ZxQry->recordCount(), 15);
        QCOMPARE(w->ZxQry1->recordCount(), 5);
        QVERIFY(w->ZxQry2->recordCount() > 0);
        QVERIFY(w->ReportQry->recordCount() > 0);
        QVERIFY(w->ReportQry1->recordCount() > 0);
        w->close();
    }
};

TAVREL_TEST(BusinessDashboardTest);
#include "BusinessDashboardTest.moc"
