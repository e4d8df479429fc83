/*
 * Describes the payment and receipt detail lists as data for the shared bill register, and builds
 * the fee analysis window by hand. In that window LoadFees fills the grid and the pie from one
 * query over a date range, and pressing a grid row makes ShowCurve chart that fee from a second
 * query. The two steps are joined by the current record of FeeQry, so fees must be loaded before a
 * curve can be drawn. RegisterMoneyDetailWindows makes all three windows known by class name.
 */
#include "finance/Finan_MoneyDetail_Lists.h"
#include "finance/Finan_MoneyDetail_Rules.h"
#include "core/AppErrorHandler.h"
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/data/Query.h"
#include "platform/widgets/ChartPanel.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "sales/BillRegisterUnt.h"
#include "platform/widgets/DateBox.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>

using billreg::ColumnText;
using billreg::Description;
using billreg::WindowEnd;

namespace moneydetail {

// Only fills in a description; no query runs here. Field and column names have to exist in the
// view named by `source`, and documentClass has to match the name under which the payment form is
// registered.
Description PaymentDetail()
{
    Description d;
    d.className = QStringLiteral("TFinan_PaymentDetail_ListRepFrm");
    d.caption = QStringLiteral("付款明细");
    d.documentClass = QStringLiteral("TFinan_Payment_DocuFrm");
    d.source = QStringLiteral("Cwgl_FKD_WBK_VIEW");
    d.key = QStringLiteral("FKD");
    // Bill columns and money-line columns stand side by side in a row, so one FKD can appear on
    // several rows; WasteID orders those lines.
    d.lineOrder = QStringLiteral("WasteID");
    d.currencyField = QStringLiteral("fstrRMBType");
    // A payment to a customer (a refund) is limited as the customer's bills are.
    d.customerField = QStringLiteral("fstrSupplyID");
    // fstrSupplyID holds the code of whatever kind of payee the row has, so the kind column is
    // needed to tell a customer's code from a supplier's.
    d.customerKindField = QStringLiteral("fstrBillType");
    d.customerKind = QStringLiteral("客户");
    d.windowEnd = WindowEnd::LoginDay;
    d.treeSortColumn = QStringLiteral("fstrSupplyName");
    d.treeAlwaysShown = true;
    d.valueRoots = {{QStringLiteral("按供应商名称过滤"), QStringLiteral("fstrSupplyName")},
                    {QStringLiteral("按制单人员过滤"), QStringLiteral("fstrMakePerson")}};
    // The first column of a list is its narrow indicator column: the number gets a column of its own.
    d.columns = {{"ROWNO", "#", 30},
                 {"PicArr", "", 20},
                 {"FKD", "单号", 60, false, false, ColumnText::BillNumber},
                 {"fdatMakeDate", "制单日期", 85},
                 {"fstrBillType", "付款对象", 60},
                 {"fstrSupplyID", "供应商编号", 80},
                 {"fstrSupplyName", "供应商名称", 150},
                 {"fstrFeeType", "费用类型", 80},
                 {"CwOutMoney", "金额", 90, false, false, ColumnText::Money},
                 {"CwName", "付款方式", 70},
                 {"CwBankName", "银行名称", 90},
                 {"CwNo", "票据号码", 90},
                 {"fstrPjName", "票据备注", 100},
                 {"fdatDq", "到期日期", 85},
                 {"fstrMakePerson", "制单人", 60},
                 {"fstrCheckPerson", "审核人", 60},
                 {"fdatCheckDate", "审核日期", 85},
                 {"fbitPrint", "打印", 55, false, false, ColumnText::PrintedFlag},
                 {"fstrMemo", "备注", 160}};
    return d;
}

// The receipt counterpart of PaymentDetail, keyed by SKD. It sets neither a customer kind nor
// treeAlwaysShown, which therefore keep the defaults of Description.
Description GatheringDetail()
{
    Description d;
    d.className = QStringLiteral("TFinan_Gathering_ListRepFrm");
    d.caption = QStringLiteral("收款明细");
    d.documentClass = QStringLiteral("TFinan_Gathering_DocuFrm");
    d.source = QStringLiteral("Cwgl_SKD_WBK_VIEW");
    d.key = QStringLiteral("SKD");
    d.lineOrder = QStringLiteral("WasteID");
    d.currencyField = QStringLiteral("fstrRMBType");
    // A salesman limited to his customers sees their receipts only.
    d.customerField = QStringLiteral("fstrCustomerID");
    d.windowEnd = WindowEnd::LoginDay;
    d.treeSortColumn = QStringLiteral("fstrCustomerName");
    d.valueRoots = {{QStringLiteral("按客户名称过滤"), QStringLiteral("fstrCustomerName")}};
    d.columns = {{"ROWNO", "*", 30},
                 {"PicArr", "", 20},
                 {"SKD", "单号", 60, false, false, ColumnText::BillNumber},
                 {"fdatMakeDate", "制单日期", 85},
                 {"fstrBillType", "收款对象", 60},
                 {"fstrCustomerID", "客户编号", 70},
                 {"fstrCustomerName", "客户名称", 150},
                 {"fbitPrint", "打印", 55, false, false, ColumnText::PrintedFlag},
                 {"CwName", "收款方式", 70},
                 {"CwInMoney", "金额", 90, false, true, ColumnText::Money},
                 {"CwBankName", "银行名称", 90},
                 {"CwNo", "票据号码", 90},
                 {"fstrPjName", "票据名称", 100},
                 {"fdatDq", "到期日期", 85},
                 {"fstrMakePerson", "制单人", 60},
                 {"fstrMemo", "备注", 160},
                 {"fstrCheckPerson", "审核人员", 60},
                 {"fdatCheckDate", "审核日期", 85}};
    return d;
}

namespace {
// Gives dates to the SQL as text in a fixed order of year, month and day. An invalid date becomes
// an empty string.
QString dayText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}
} // namespace

// `edate` is bound to the day after `end`: a range ending on 31 January passes 1 February. Callers
// give the last day wanted and must not add a day themselves.
Statement FeeSums(const QDate &start, const QDate &end)
{
    return {moneydetail::ExpenseAnalysisSql(),
            {{QStringLiteral("sdate"), dayText(start)}, {QStringLiteral("edate"), dayText(end.addDays(1))}}};
}

// The fee is matched by the name shown in the grid, not by a separate code, and travels as a
// parameter rather than as part of the SQL text.
Statement FeeCurve(const QString &period, const QString &fee)
{
    return {moneydetail::ExpenseDetailSql(),
            {{QStringLiteral("kjqj"), period}, {QStringLiteral("fee"), fee}}};
}

} // namespace moneydetail

// ---------------------------------------------------------------- fee analysis

TFinan_Fee_Analysis_ListRepFrm::TFinan_Fee_Analysis_ListRepFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("Finan_Fee_Analysis_ListRepFrm"));
    setWindowTitle(QStringLiteral("费用分析"));
    resize(1000, 740);
    auto *outer = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("日期"), this));
    top->addWidget(new QLabel(QStringLiteral("从"), this));
    StartDtp = new widgets::DateBox(this);
    StartDtp->setObjectName(QStringLiteral("StartDtp"));
    top->addWidget(StartDtp);
    top->addWidget(new QLabel(QStringLiteral("到"), this));
    EndDtp = new widgets::DateBox(this);
    EndDtp->setObjectName(QStringLiteral("EndDtp"));
    top->addWidget(EndDtp);
    for (QDateEdit *e : {StartDtp, EndDtp}) {
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        e->setCalendarPopup(true);
    }
    QueryBtn = new QPushButton(QStringLiteral("查询"), this);
    QueryBtn->setObjectName(QStringLiteral("QueryBtn"));
    top->addWidget(QueryBtn);
    top->addStretch();
    outer->addLayout(top);

    FeeQry = new db::Query(this);
    FeeQry->setObjectName(QStringLiteral("FeeQry"));
    // A query of its own lets the curve load without replacing the fee rows or moving the current
    // record in the grid.
    CurveQry = new db::Query(this);
    CurveQry->setObjectName(QStringLiteral("CurveQry"));

    auto *split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("MainSpl"));
    auto *upper = new QSplitter(Qt::Horizontal, split);
    DBGridEh1 = new widgets::DataGrid(upper);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setDataSet(FeeQry);
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setRowSelect(true);
    DBGridEh1->setFooterVisible(true);
    DBGridEh1->addColumn(QStringLiteral("ID"), QStringLiteral("费用名称"), 120);
    widgets::GridColumn *amount = DBGridEh1->addColumn(QStringLiteral("Ratio"), QStringLiteral("金额"), 100);
    amount->setFormatMarker(widgets::FormatMarker::Money);
    amount->setFooterKind(widgets::FooterKind::Sum);
    PieChart = new widgets::ChartPanel(upper);
    PieChart->setObjectName(QStringLiteral("PieChart"));
    PieChart->setTitle(QStringLiteral("费用支出情况"));
    PieChart->setLegendVisible(false);
    // The grid holds two columns; the pie takes the rest of the width, the curve half the height.
    upper->setSizes({260, 720});
    CurveChart = new widgets::ChartPanel(split);
    CurveChart->setObjectName(QStringLiteral("CurveChart"));
    CurveChart->setTitle(QStringLiteral("费用曲线图"));
    CurveChart->setLegendVisible(false);
    CurveChart->setAxisTitles(QStringLiteral("月份"), QStringLiteral("金额(元)"));
    split->setSizes({330, 350});
    outer->addWidget(split, 1);

    // Changing a date alone loads nothing; the range is read from the two boxes when the button is
    // clicked.
    connect(QueryBtn, &QPushButton::clicked, this, [this] { LoadFees(StartDtp->date(), EndDtp->date()); });
    // The cell position is dropped and ShowCurve reads the current record of FeeQry, so this
    // relies on the grid having moved the dataset to the pressed row before the signal arrives.
    connect(DBGridEh1, &widgets::DataGrid::cellPressed, this, [this](int, int, const QPoint &) { ShowCurve(); });
    // Called last, when the widgets, queries and connections above exist for whatever the base
    // class does from here.
    FormCreate();
}

void TFinan_Fee_Analysis_ListRepFrm::onFormShow()
{
    // Every showing starts again on the default range: the start of last month to the login day.
    const QDate start = LastMonthStartDate.isValid() ? LastMonthStartDate : QDate(LoginDate.year(), LoginDate.month(), 1).addMonths(-1);
    // The fallback goes to the first of the month before stepping back, so a login on 15 March
    // gives 1 February and one in January gives 1 December of the year before.
    StartDtp->setDate(start);
    EndDtp->setDate(LoginDate);
    // Setting the boxes does not query by itself, so the load is started here with the same two
    // dates.
    LoadFees(start, LoginDate);
}

// Grid and pie share one result: the grid shows FeeQry directly, while the pie gets a copied list
// of name and amount pairs.
void TFinan_Fee_Analysis_ListRepFrm::LoadFees(const QDate &start, const QDate &end)
{
    if (!CommonConnection())
        return;
    const moneydetail::Statement s = moneydetail::FeeSums(start, end);
    QList<widgets::ChartItem> slices;
    try {
        // The connection is set again on each load, so the query uses the one that is current at
        // that moment.
        FeeQry->setConnection(CommonConnection());
        OpenSQL(*FeeQry, s.sql, s.params);
        for (int r = 0; r < FeeQry->recordCount(); ++r)
            slices.append({FeeQry->valueAt(r, FeeQry->fieldIndex(QStringLiteral("ID"))).toString().trimmed(),
                           FeeQry->valueAt(r, FeeQry->fieldIndex(QStringLiteral("Ratio"))).toDouble()});
        // Puts the current record on the first fee, the one ShowCurve would use if no other row
        // were chosen.
        FeeQry->first();
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
    // Runs after a failure too: the pie then shows the slices gathered before the error, or none
    // when the query did not open, instead of those of the previous range.
    PieChart->showPie(slices);
}

void TFinan_Fee_Analysis_ListRepFrm::ShowCurve()
{
    // Pressing the grid before a load, or when the range holds no fees, leaves the present chart
    // as it is.
    if (!FeeQry->isActive() || FeeQry->isEmpty() || !CommonConnection())
        return;
    const QString fee = FeeQry->value(QStringLiteral("ID")).toString().trimmed();
    // The curve follows the login period whatever the date range shows.
    const QString period = CurrentPeriodId.isEmpty() ? LoginDate.toString(QStringLiteral("yyyyMM")) : CurrentPeriodId;
    // An empty CurrentPeriodId is replaced by year and month of the login day, so a login in March
    // 2024 asks for 202403.
    const moneydetail::Statement s = moneydetail::FeeCurve(period, fee);
    QStringList months;
    widgets::ChartSeries amounts;
    amounts.name = QStringLiteral("金额");
    try {
        CurveQry->setConnection(CommonConnection());
        OpenSQL(*CurveQry, s.sql, s.params);
        // Label and amount are appended in the same pass, which keeps both lists equally long and
        // the bar at index r under its own month.
        for (int r = 0; r < CurveQry->recordCount(); ++r) {
            months << CurveQry->valueAt(r, CurveQry->fieldIndex(QStringLiteral("ID"))).toString().trimmed();
            amounts.values << CurveQry->valueAt(r, CurveQry->fieldIndex(QStringLiteral("Ratio"))).toDouble();
        }
    } catch (...) {
        ReportApplicationException(std::current_exception());
        // Unlike LoadFees, a failure ends here, so the previous curve and its title stay together
        // rather than a new title standing over old bars.
        return;
    }
    CurveChart->setTitle(fee + QStringLiteral(" 曲线图"));
    CurveChart->showBars(months, {amounts});
}

// Has to run before any of these windows is opened by name. The two lists are registered through
// their descriptions, while the fee analysis needs a factory because it has a class of its own.
void RegisterMoneyDetailWindows()
{
    RegisterBillRegister(moneydetail::PaymentDetail());
    RegisterBillRegister(moneydetail::GatheringDetail());
    // The factory passes no parent, so whoever asks for the window receives an unowned object and
    // has to see to its lifetime.
    RegisterWindow(QStringLiteral("TFinan_Fee_Analysis_ListRepFrm"), WindowKind::Edit,
                   [] { return new TFinan_Fee_Analysis_ListRepFrm; });
}
