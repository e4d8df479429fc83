/*
 * Runs the receivables statistics, ageing and by-month reports from one table of configurations
 * and one window class. The constructor builds the grid from the configuration; when shown, the
 * window settles its closing date, builds the statement, writes the heading and opens the list. A
 * double click passes the current row's customer or group, with dates, to a further window, which
 * may be this same class under another configuration. Inputs therefore have to be handed over
 * before a window is shown, since the statement is built from them at that moment.
 */
#include "finance/Finan_AR_ListRepUnt.h"
#include "core/AppErrorHandler.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/ReportInputs.h"
#include "core/SettlementDates.h"
#include "core/WindowRegistry.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"

#include <QAction>
#include <QBoxLayout>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using widgets::FooterKind;

namespace arrep {

namespace {
// Leading columns as field:title pairs separated by semicolons, the form buildColumns splits.
// Neither separator may appear inside a title.
constexpr const char *kStatCustomer = "rowno:#;FSTRSORT:客户分类;FSTRYWY:销售人员;FSTRCID:客户代码;FSTRCNAME:客户名称";
constexpr const char *kCustomer = "rowno:#;FSTRCID:客户代码;FSTRCNAME:客户名称";
constexpr const char *kAgeCustomer = "rowno:#;fstrkhsort:客户分类;FSTRYWY:销售人员;fstrcid:客户代码;fstrcname:客户名称";
constexpr const char *kAgeOne = "rowno:#;fstrcid:客户代码;fstrcname:客户名称";
} // namespace

// Gives the table that defines the report windows. The list is built at the first call and lives
// until the program ends, so references and pointers to its rows stay valid; the window factories
// depend on this.
const QList<ReportConfig> &ReportConfigs()
{
    using F = Family;
    using C = Closing;
    using D = Drill;
    // The last two values, the detail class and the group field, go together: rows with D::Detail
    // set both and the others leave both null. A detail class must itself be a row here, because
    // the registration loop runs over this list. The group field must be a column the statement
    // returns, as its value in the clicked row becomes the detail window's ReportGroup. Rows with
    // the flag after the closing rule set to true are those detail windows, showing one group's
    // customers.
    static const QList<ReportConfig> all = {
        // Receivables statistics: summaries, then the customers of one group.
        {"TFinan_AR_ListRepFrm", "应收帐款", F::Statistics, Proc::YskList, "按客户", C::Reconcile, false, kStatCustomer,
         D::ByColumn, nullptr, nullptr},
        {"TFinan_ARByMarketerStatistics_ListRepFrm", "按销售人员统计的应收帐款", F::Statistics, Proc::YskList, "按销售人员",
         C::Reconcile, false, "rowno:#;FSTRYWY:销售人员", D::Detail, "TFinan_ARByMarketer_ListRepFrm", "fstrywy"},
        {"TFinan_ARByCusStatistics_ListRepFrm", "按客户分类统计的应收帐款", F::Statistics, Proc::YskList, "按客户分类",
         C::Reconcile, false, "rowno:#;FSTRsort:客户分类", D::Detail, "TFinan_ARByCus_ListRepFrm", "fstrsort"},
        {"TFinan_ARByCusPropertyStatistics_ListRepFrm", "按客户属性统计的应收帐款", F::Statistics, Proc::YskList,
         "按客户属性", C::Reconcile, false, "rowno:#;FSTRsx:客户属性", D::Detail, "TFinan_ARByCusProperty_ListRepFrm", "fstrsx"},
        {"TFinan_ARByMarketer_ListRepFrm", "按销售人员应收帐款", F::Statistics, Proc::YskListDetail, "按销售人员",
         C::FromOpener, true, kCustomer, D::Statement, nullptr, nullptr},
        {"TFinan_ARByCus_ListRepFrm", "按客户分类的应收帐款", F::Statistics, Proc::YskListDetail, "按客户分类", C::FromOpener,
         true, kCustomer, D::Statement, nullptr, nullptr},
        {"TFinan_ARByCusProperty_ListRepFrm", "按客户属性的应收帐款", F::Statistics, Proc::YskListDetail, "按客户属性",
         C::FromOpener, true, kCustomer, D::Statement, nullptr, nullptr},
        // Ageing.
        {"TFinan_ARByCustomStatistics_Analysis_ListRepFrm", "按客户统计的应收款帐龄分析", F::Ageing, Proc::YskZlfx, "按客户",
         C::PeriodEnd, false, kAgeCustomer, D::Uncleared, nullptr, nullptr},
        {"TFinan_ARByMarketerStatistics_Analysis_ListRep2Frm", "按销售人员统计的应收款帐龄分析", F::Ageing, Proc::YskZlfx,
         "按销售人员", C::Reconcile, false, "rowno:#;FSTRYWY:销售人员", D::Detail,
         "TFinan_ARByMarketerStatistics_Analysis_ListRepFrm", "fstrywy"},
        {"TFinan_ARByCusStatistics_Analysis_ListRep2Frm", "按客户分类统计的应收款帐龄分析", F::Ageing, Proc::YskZlfx,
         "按客户分类", C::Reconcile, false, "rowno:#;fstrkhsort:客户分类", D::Detail,
         "TFinan_ARByCusStatistics_Analysis_ListRepFrm", "fstrkhsort"},
        {"TFinan_ARByCusPropertyStatistics_Analysis_ListRep2Frm", "按客户属性统计的应收款帐龄分析", F::Ageing, Proc::YskZlfx,
         "按客户属性", C::Reconcile, false, "rowno:#;fstrkhsx:客户属性", D::Detail,
         "TFinan_ARByCusPropertyStatistics_Analysis_ListRepFrm", "fstrkhsx"},
        {"TFinan_ARByMarketerStatistics_Analysis_ListRepFrm", "按销售人员统计的应收款帐龄分析", F::Ageing,
         Proc::PhaseAnalysise, "按销售人员", C::FromOpener, true, kAgeOne, D::Uncleared, nullptr, nullptr},
        {"TFinan_ARByCusStatistics_Analysis_ListRepFrm", "按客户分类统计的应收款帐龄分析", F::Ageing, Proc::PhaseAnalysise,
         "按客户分类", C::FromOpener, true, kAgeOne, D::Uncleared, nullptr, nullptr},
        {"TFinan_ARByCusPropertyStatistics_Analysis_ListRepFrm", "按客户属性统计的应收款帐龄分析", F::Ageing,
         Proc::PhaseAnalysise, "按客户属性", C::FromOpener, true, kAgeOne, D::Uncleared, nullptr, nullptr},
        // Receivables by month made: every window closes at the end of the current period.
        {"TFinan_ARDetailByCid_ListRepFrm", "按客户统计的应收款明细", F::ByMonth, Proc::ARDetail, "按客户", C::PeriodEnd,
         false, kAgeCustomer, D::None, nullptr, nullptr},
        {"TFinan_ARDetailBySalesMan_ListRepFrm", "按销售人员统计的应收款明细", F::ByMonth, Proc::ARDetail, "按销售人员",
         C::PeriodEnd, false, "rowno:#;FSTRYWY:销售人员", D::Detail, "TFinan_ARDetailBySalesMan_ListRep1RepFrm", "fstrywy"},
        {"TFinan_ARDetailBySorts_ListRepFrm", "按客户分类统计的应收款明细", F::ByMonth, Proc::ARDetail, "按客户分类",
         C::PeriodEnd, false, "rowno:#;fstrkhsort:客户分类", D::Detail, "TFinan_ARDetailBySorts_ListRep1Frm", "fstrkhsort"},
        {"TFinan_ARDetailByPropert_ListRepFrm", "按客户属性统计的应收款明细", F::ByMonth, Proc::ARDetail, "按客户属性",
         C::PeriodEnd, false, "rowno:#;fstrkhsx:客户属性", D::Detail, "TFinan_ARDetailByPropert_ListRep1Frm", "fstrkhsx"},
        {"TFinan_ARDetailBySalesMan_ListRep1RepFrm", "按销售人员统计的应收款明细", F::ByMonth, Proc::ARDetail1, "按销售人员",
         C::PeriodEnd, true, kAgeOne, D::Uncleared, nullptr, nullptr},
        {"TFinan_ARDetailBySorts_ListRep1Frm", "按客户分类统计的应收款明细", F::ByMonth, Proc::ARDetail1, "按客户分类",
         C::PeriodEnd, true, kAgeOne, D::Uncleared, nullptr, nullptr},
        {"TFinan_ARDetailByPropert_ListRep1Frm", "按客户属性统计的应收款明细", F::ByMonth, Proc::ARDetail1, "按客户属性",
         C::PeriodEnd, true, kAgeOne, D::Uncleared, nullptr, nullptr},
    };
    return all;
}

// Matches the class name exactly, case included, and returns null when there is none. The result
// points into the static table, so the caller must not delete it.
const ReportConfig *FindReport(const QString &className)
{
    for (const ReportConfig &c : ReportConfigs())
        if (className == QLatin1String(c.className))
            return &c;
    return nullptr;
}

// Translates a money column into the bill type it adds up. Keys are in upper case and the field is
// raised to match: fdblcbqsk finds 收款单. A column such as FDBLCQCYS is not in the map and gives an
// empty string, which DrillDown takes as the sign to open the statement instead.
QString BillKindOfColumn(const QString &field)
{
    static const QMap<QString, QString> kinds{{QStringLiteral("FDBLCBQXS"), QStringLiteral("送货单")},
                                              {QStringLiteral("FDBLCBQTH"), QStringLiteral("退货单")},
                                              {QStringLiteral("FDBLCBQKP"), QStringLiteral("销售发票")},
                                              {QStringLiteral("FDBLCBQSK"), QStringLiteral("收款单")},
                                              {QStringLiteral("FDBLCBQTK"), QStringLiteral("退款单")},
                                              {QStringLiteral("FDBLCBQTZ"), QStringLiteral("调整单")},
                                              {QStringLiteral("FDBLCBQFPTZ"), QStringLiteral("发票调整")}};
    return kinds.value(field.toUpper());
}

} // namespace arrep

using namespace arrep;

namespace {
// One money column of the grid. The title is UTF-8 text, and sum decides whether the column gets a
// total in the footer.
struct MoneyCol
{
    const char *field, *title;
    bool sum;
};

// Chooses the money columns by report family, in the order they appear in the grid. The field
// names must be those the family's statement returns; the titles and totals are decided here.
QList<MoneyCol> moneyColumns(const ReportConfig &c)
{
    switch (c.family) {
    case Family::Statistics:
        // Both conditions hold only for the customer summary. The other summaries, and the detail
        // lists that run YskListDetail, take the shorter list below, where the invoice adjustment
        // has no column of its own.
        if (c.proc == Proc::YskList && QString::fromUtf8(c.grouping) == QStringLiteral("按客户"))
            return {{"FDBLCQCYS", "期初应收", true},   {"FDBLCQCYKP", "期初应开票", true}, {"FDBLCBQXS", "送货", true},
                    {"FDBLCBQTH", "退货", true},       {"FDBLCBQKP", "开票", true},       {"FDBLCBQSK", "收款", true},
                    {"FDBLCBQTK", "退款", true},       {"FDBLCBQTZ", "应收款调整", true}, {"FDBLCBQFPTZ", "发票调整", false},
                    {"FDBLCQMYS", "应收款", true},     {"FDBLCQMWKP", "期末应开票", true}};
        return {{"FDBLCQCYS", "期初应收", true}, {"FDBLCBQXS", "送货", true},      {"FDBLCBQTH", "退货", true},
                {"FDBLCBQKP", "开票", true},     {"FDBLCBQSK", "收款", true},      {"FDBLCBQTK", "退款", true},
                {"FDBLCBQTZ", "调整", true},     {"FDBLCQMYS", "应收款", true},    {"FDBLCQCYKP", "期初欠票", true},
                {"FDBLCQMWKP", "期末欠票", true}};
    case Family::Ageing:
        return {{"fdblqp", "欠票总计", false},   {"FDBLQMYS", "应收总计", true}, {"FDBLCur", "本月应收", true},
                {"FDBLCur30", "未来应收", true}, {"FDBL0_30", "超期0-30", true}, {"FDBL30_60", "31-60", true},
                {"FDBL60_90", "61-90", true},    {"FDBL90_120", "90-120", true}, {"fdbl120", "120以上", false}};
    case Family::ByMonth: {
        // Two by-month windows differ from the rest by class name, not by a field of the
        // configuration. Renaming either class in ReportConfigs without changing it here would
        // quietly give that window the common title or lose its total.
        const bool byCustomer = QLatin1String(c.className) == QLatin1String("TFinan_ARDetailByCid_ListRepFrm");
        const bool oneProperty = QLatin1String(c.className) == QLatin1String("TFinan_ARDetailByPropert_ListRep1Frm");
        // The empty titles are month columns. Their names depend on the login date, so onFormShow
        // fills them in.
        return {{"fdblqp", "欠票总计", false}, {"FDBLQMYS", "应收总计", true}, {"FDBL0_30", "", true},
                {"FDBL30_60", "", true},       {"FDBL60_90", "", true},       {"FDBL90_120", "", true},
                {"fdbl120", "", byCustomer},   {"FDBLCur", oneProperty ? "期初欠票" : "期初欠款", true}};
    }
    }
    // Reached only if the family is none of the cases above; the grid then has just its leading
    // columns.
    return {};
}
} // namespace

TFinan_ARReport_ListRepFrm::TFinan_ARReport_ListRepFrm(const ReportConfig &config, QWidget *parent)
    : TVazozodarir_OperationRptListFrm(parent), m_config(config)
{
    setObjectName(QLatin1String(config.className));
    setWindowTitle(QString::fromUtf8(config.caption));
    // Closing destroys the window, so the drill methods below use their window pointer only up to
    // execModal and not after it.
    setAttribute(Qt::WA_DeleteOnClose);
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setTitleSort(false);
    // The list is already narrowed by the report itself: the filter entry has nothing to add.
    actSearch->setVisible(false);
    actSearch->setEnabled(false);
    Label1 = new QLabel(Panel2);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto *top = new QHBoxLayout;
    top->setContentsMargins(12, 4, 12, 0);
    top->addWidget(Label1, 1);
    if (config.drill == Drill::ByColumn) {
        auto *hint = new QLabel(QStringLiteral("双击查看明细"), Panel2);
        hint->setObjectName(QStringLiteral("HintLbl"));
        top->addWidget(hint);
    }
    // The heading goes above what the panel already holds. A panel without a box layout is given
    // this row as its layout.
    if (auto *box = qobject_cast<QBoxLayout *>(Panel2->layout()))
        box->insertLayout(0, top);
    else
        Panel2->setLayout(top);
    buildColumns();
    // The clicked indexes are not passed on; DrillDown reads the grid's current column and the
    // query's current row.
    connect(DBGridEh1, &widgets::DataGrid::cellDoubleClicked, this, [this](int, int) { DrillDown(); });
    FormCreate();
}

// Turns the configuration text into columns, then adds the money columns behind them. From
// "rowno:#;FSTRCID:客户代码" it makes a 30 wide column titled # and a 100 wide one titled 客户代码. A
// piece without a colon would serve as both field and title, because a position of -1 leaves the
// whole text on both sides.
void TFinan_ARReport_ListRepFrm::buildColumns()
{
    const QStringList groups = QString::fromUtf8(m_config.groupColumns).split(QLatin1Char(';'));
    for (const QString &g : groups) {
        const int colon = g.indexOf(QLatin1Char(':'));
        const QString field = g.left(colon);
        DBGridEh1->addColumn(field, g.mid(colon + 1), field == QStringLiteral("rowno") ? 30 : 100);
    }
    for (const MoneyCol &m : moneyColumns(m_config)) {
        // Field names are plain ASCII, but titles hold Chinese text and have to be decoded as
        // UTF-8.
        auto *col = DBGridEh1->addColumn(QLatin1String(m.field), QString::fromUtf8(m.title), 80);
        col->setFormatMarker(widgets::FormatMarker::Money);
        if (m.sum)
            col->setFooterKind(FooterKind::Sum);
    }
}

// Reads a trimmed value from the current row. A closed or empty list and a column the statement
// did not return all give an empty string, so a caller cannot tell these from a blank cell.
QString TFinan_ARReport_ListRepFrm::rowValue(const QString &field) const
{
    db::Query *q = listQuery();
    if (!q || !q->isActive() || q->isEmpty() || q->fieldIndex(field) < 0)
        return {};
    return q->value(field).toString().trimmed();
}

// Prepares and opens the report at showing rather than in the constructor, because the range,
// group and closing date are handed over between the two. The closing date is settled first, since
// both the statement and the heading use it.
void TFinan_ARReport_ListRepFrm::onFormShow()
{
    const QString reconcile = ReportClosingDate(LoginDate, ReconcileDay);
    switch (m_config.closing) {
    case Closing::Reconcile:
        // This rule and the period rule below overwrite a closing date handed in by the opener.
        // The by-month detail windows therefore work out the period end themselves, although
        // openDetail passes them a date.
        ClosingDate = reconcile;
        break;
    case Closing::PeriodEnd:
        ClosingDate = reportinputs::DateText(PeriodEndDate);
        break;
    case Closing::FromOpener:
        // A detail window keeps its summary's closing date, so both show figures for the same day.
        // The reconciliation date steps in only when the window was opened without one.
        if (ClosingDate.isEmpty())
            ClosingDate = reconcile;
        break;
    }
    const Statement s = Report(m_config.proc, ReportStartDate, ReportEndDate, ReportGroup, ClosingDate, ReceiptSourceType,
                               QString::fromUtf8(m_config.grouping), LoginDate);
    ListSQL = s.sql;
    ListParams = s.params;
    // Names the group in the heading for detail windows only. The space belongs to the name, so a
    // summary's heading gets no gap where the group would be.
    const QString group = m_config.oneGroup ? ReportGroup + QLatin1Char(' ') : QString();
    switch (m_config.family) {
    case Family::Statistics: {
        // Only the customer summary drills by column. Its ReportGroup is the customer name from
        // the condition dialog, not a group from a summary row, so it is shown although the
        // configuration does not mark the window as a one-group list.
        const bool byCustomer = m_config.drill == Drill::ByColumn;
        Label1->setText(QStringLiteral("日期从 ") + ReportStartDate + QStringLiteral(" 到 ") + ReportEndDate + QLatin1Char(' ')
                        + (byCustomer && !ReportGroup.isEmpty() ? ReportGroup + QLatin1Char(' ') : group)
                        + QStringLiteral("应收帐款"));
        break;
    }
    case Family::Ageing:
        Label1->setText(QStringLiteral("结帐日期为 ") + ClosingDate + QLatin1Char(' ') + group + QStringLiteral("的应收款帐龄分析"));
        break;
    case Family::ByMonth: {
        Label1->setText(QStringLiteral("结帐日期为 ") + ClosingDate + QLatin1Char(' ') + group + QStringLiteral("的应收款明细"));
        // MonthTitles must supply at least five entries, one for each field in the array below, in
        // the same order. The column after them, FDBLCur, keeps the title it got when the grid was
        // built.
        const QStringList months = MonthTitles(LoginDate);
        const char *fields[] = {"FDBL0_30", "FDBL30_60", "FDBL60_90", "FDBL90_120", "fdbl120"};
        for (int i = 0; i < 5; ++i)
            if (auto *col = DBGridEh1->columnByField(QLatin1String(fields[i])))
                col->setTitle(months.at(i));
        break;
    }
    }
    try {
        // A failed query is reported and goes no further. The heading has been written by then, so
        // the window still shows which report was asked for.
        OpenSQL(*listQuery(), ListSQL, ListParams);
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

// Opens what the configuration names for a double click. The value read from the current row is
// the customer's code for the statement, bills and uncleared documents, and the group's name for
// the detail list.
void TFinan_ARReport_ListRepFrm::DrillDown()
{
    switch (m_config.drill) {
    case Drill::None:
        return;
    case Drill::Statement:
        openStatement(rowValue(QStringLiteral("fstrCid")), rowValue(QStringLiteral("fstrCName")));
        return;
    case Drill::Uncleared:
        openUncleared(rowValue(QStringLiteral("fstrcid")));
        return;
    case Drill::Detail:
        openDetail(rowValue(QLatin1String(m_config.groupField)));
        return;
    case Drill::ByColumn: {
        // In the customer summary the clicked column decides. A double click under FDBLCBQXS opens
        // that customer's 送货单 bills; one on the customer's name, on a balance or with no current
        // column opens the statement.
        const widgets::GridColumn *col = DBGridEh1->column(DBGridEh1->currentColumn());
        const QString kind = col ? BillKindOfColumn(col->fieldName()) : QString();
        if (kind.isEmpty())
            openStatement(rowValue(QStringLiteral("fstrCid")), rowValue(QStringLiteral("fstrCName")));
        else
            openBills(kind, rowValue(QStringLiteral("fstrCid")), rowValue(QStringLiteral("fstrCName")));
        return;
    }
    }
}

// Opens the customer's account statement over this window's range. The second list handed over
// holds texts for labels, keyed by their object names, so the customer's name and the range stand
// in the heading.
void TFinan_ARReport_ListRepFrm::openStatement(const QString &cid, const QString &name)
{
    QWidget *w = reportinputs::ReportWindow(QStringLiteral("TFinan_CheckCusAccounts_ListRepFrm"));
    if (!w)
        return;
    // The ageing and by-month windows have no range: the statement then covers the period.
    const QString start = ReportStartDate.isEmpty() ? reportinputs::DateText(PeriodStartDate) : ReportStartDate;
    // Start and end fall back separately, so a range with one end missing is completed with that
    // end of the period.
    const QString end = ReportEndDate.isEmpty() ? reportinputs::DateText(PeriodEndDate) : ReportEndDate;
    reportinputs::Hand(w,
                       {{QStringLiteral("ReportCustomerId"), cid},
                        {QStringLiteral("ReportStartDate"), start},
                        {QStringLiteral("ReportEndDate"), end}},
                       {{QStringLiteral("CustomerLbl"), name},
                        {QStringLiteral("Label1"), QStringLiteral("日期从 ") + start + QStringLiteral(" 到 ") + end}});
    DialogService::current().execModal(w);
}

// Opens the customer's bills of one type within this window's range. Customer, type and both dates
// are handed over under two names each with the same value, so a change to one of a pair has to be
// made to the other.
void TFinan_ARReport_ListRepFrm::openBills(const QString &kind, const QString &cid, const QString &name)
{
    const QString cls = QStringLiteral("TMarket_Bills_ListDetailFrm");
    // The registration is asked before the window is requested, so a program without the bills
    // list gives a message and the report stays usable.
    if (!IsWindowRegistered(cls)) {
        ShowMsg(QStringLiteral("单据详细列表尚未提供"));
        return;
    }
    QWidget *w = EnsureRegisteredWindow(cls);
    reportinputs::Hand(w,
                       {{QStringLiteral("ReportCustomerId"), cid},
                        {QStringLiteral("CondId"), cid},
                        {QStringLiteral("ReportBillKind"), kind},
                        {QStringLiteral("CondBillType"), kind},
                        {QStringLiteral("ReportStartDate"), ReportStartDate},
                        {QStringLiteral("CondStart"), ReportStartDate},
                        {QStringLiteral("ReportEndDate"), ReportEndDate},
                        {QStringLiteral("CondEnd"), ReportEndDate}},
                       {{QStringLiteral("CustomerLbl"), name},
                        {QStringLiteral("Label1"), QStringLiteral("日期从 ") + ReportStartDate + QStringLiteral(" 到 ") + ReportEndDate}});
    DialogService::current().execModal(w);
}

// Lists the customer's uncleared documents at this window's closing date, so that they relate to
// the same day as the ageing or by-month figures that were clicked.
void TFinan_ARReport_ListRepFrm::openUncleared(const QString &cid)
{
    QWidget *w = reportinputs::ReportWindow(QStringLiteral("TFinan_NotGatheringDocu_ListRepFrm"));
    if (!w)
        return;
    reportinputs::Hand(w, {{QStringLiteral("ReportCustomerId"), cid}, {QStringLiteral("ClosingDate"), ClosingDate}}, {});
    DialogService::current().execModal(w);
}

// Opens the customers behind one summary row. The window opened is another row of ReportConfigs: a
// click on a category in the 按客户分类 statistics opens TFinan_ARByCus_ListRepFrm with that category
// as ReportGroup. The range and closing date go along, and the new window's closing rule decides
// whether it keeps the date.
void TFinan_ARReport_ListRepFrm::openDetail(const QString &group)
{
    QWidget *w = reportinputs::ReportWindow(QLatin1String(m_config.detailClass));
    if (!w)
        return;
    reportinputs::Hand(w,
                       {{QStringLiteral("ReportStartDate"), ReportStartDate},
                        {QStringLiteral("ReportEndDate"), ReportEndDate},
                        {QStringLiteral("ClosingDate"), ClosingDate},
                        {QStringLiteral("ReportGroup"), group}},
                       {});
    DialogService::current().execModal(w);
}
