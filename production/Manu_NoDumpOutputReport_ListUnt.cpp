/*
 * Lists process steps with output still to report and hands the focused one to the report window.
 * The constructor sets up the grid, the filter tree and the statement, then replaces what the
 * inherited refresh action and print button do, and calls FormCreate() at its end. The list
 * deletes itself on close, while the report window is held in a static pointer and serves later
 * lists too.
 */
#include "production/Manu_NoDumpOutputReport_ListUnt.h"
#include "core/CustomerFilter.h"
#include "core/DialogService.h"
#include "core/FormOpener.h"
#include "core/LoginContext.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "production/Choice_ArrangeWorkListingFrm.h"
#include "production/Manu_ProduceRegisters_Rules.h"
#include "production/Manu_QualityReport1_DocuUnt.h"
#include "production/ProduceFilterTree.h"
#include <QBoxLayout>
#include <QToolButton>

using namespace production;

QPointer<TManu_QualityReport1_DocuFrm> &TManu_NoDumpOutputReport_ListFrm::ReportForm()
{
    // The QPointer turns null by itself when the form is destroyed, which is how ReportClick knows
    // that a new one has to be made.
    static QPointer<TManu_QualityReport1_DocuFrm> form;
    return form;
}

TManu_NoDumpOutputReport_ListFrm::TManu_NoDumpOutputReport_ListFrm(QWidget *parent)
    : TVazozodarir_OperationRptListFrm(parent)
{
    setObjectName(QStringLiteral("Manu_NoDumpOutputReport_ListFrm"));
    setWindowTitle(QStringLiteral("未清产量上报"));
    setAttribute(Qt::WA_DeleteOnClose);
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setRowSelect(true);
    DBGridEh1->setMultiSelect(true);
    DBGridEh1->setFrozenColumns(0);
    struct Col
    {
        const char *field, *title;
        int width;
    };
    // The titles are UTF-8 and need fromUtf8 below; the field names are plain ASCII, so
    // QLatin1String does for them.
    const Col cols[] = {{"fstrGxName", "工序", 70},        {"fstrBjName", "部件", 70},        {"fstrMachineName", "机器", 90},
                        {"Fstr1", "规格", 80},             {"Fstr2", "工序参数", 110},        {"fdblQty", "数量", 70},
                        {"fdbl1", "上报数", 70},           {"fstrUnit", "单位", 40},          {"GZD", "工单", 80},
                        {"fstr3", "手工单号", 70},         {"fdatFinishDate", "交货时间", 80}, {"fstrCustomerName", "客户", 120},
                        {"fstrProductNames", "印件信息", 130}, {"fdatMakeDate", "下单日期", 80}, {"fstrMakePerson", "下单人", 60}};
    for (const Col &c : cols)
        DBGridEh1->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width);
    for (const char *f : {"fdblQty", "fdbl1"})
        DBGridEh1->columnByField(QLatin1String(f))->setFormatMarker(widgets::FormatMarker::Quantity);
    DBGridEh1->columnByField(QStringLiteral("fdblQty"))->setFooterKind(widgets::FooterKind::Sum);

    AddTickColumn(*this);
    LeftTrew = new ProduceFilterTree(this);
    LeftTrew->setObjectName(QStringLiteral("LeftTrew"));
    LeftTrew->setRoots(UnreportedOutputRoots());
    LeftTrew->setSortColumn(QStringLiteral("fstrCustomerName"));
    PlaceTreeBesideGrid(*this, LeftTrew);
    SetupTicketColumn(*this);

    // Must be set before the next statement, which passes ListParams along with the SQL.
    ListParams = UnreportedOutputParams(OpenItemTolerance);
    // The rows name their customer by name only: the tickets of the customers the user may see
    // (or of none) are kept, as the ticket list keeps them.
    ListSQL = VisibleTicketRowsSql(UnreportedOutputSql(), ListParams);
    OpenOnShow = true;

    // The print button reports; a refresh button of its own reopens the list.
    disconnect(actRefresh, &QAction::triggered, nullptr, nullptr);
    // The action's former connections are cut first, or one trigger would run them as well as
    // RefreshClick.
    connect(actRefresh, &QAction::triggered, this, [this] { RefreshClick(); });
    // Without this cut a click on "上报" could reload the list besides opening the report.
    disconnect(sbtn_print, &QToolButton::clicked, actRefresh, &QAction::trigger);
    sbtn_print->setText(QStringLiteral("上报"));
    connect(sbtn_print, &QToolButton::clicked, this, [this] { ReportClick(); });
    ExitBtn = new QToolButton(BottomPnl);
    ExitBtn->setObjectName(QStringLiteral("ExitBtn"));
    ExitBtn->setText(QStringLiteral("刷新"));
    // Index 1 places the button right after the first item of the row.
    if (auto *row = qobject_cast<QHBoxLayout *>(BottomPnl->layout()))
        row->insertWidget(1, ExitBtn);
    connect(ExitBtn, &QToolButton::clicked, actRefresh, &QAction::trigger);
    actSearch->setVisible(false);
    resize(1000, 580);
    FormCreate();
}

void TManu_NoDumpOutputReport_ListFrm::onFormShow()
{
    LeftTrew->rebuild();
}

void TManu_NoDumpOutputReport_ListFrm::RefreshClick()
{
    // Reloads the rows and then drops the tree's filter, unlike the reload after a report. A query
    // that is not open stays closed.
    db::Query *q = listQuery();
    if (q->isActive())
        q->refresh();
    LeftTrew->clearFilter();
}

void TManu_NoDumpOutputReport_ListFrm::ReportClick()
{
    // The ticks are just a gate here: their number is tested, but they do not choose what is
    // reported.
    if (DBGridEh1->tickedCount() == 0) {
        ShowMsg(QStringLiteral("请选择工序"));
        return;
    }
    db::Query *rows = listQuery();
    QPointer<TManu_QualityReport1_DocuFrm> &form = ReportForm();
    if (!form)
        form = new TManu_QualityReport1_DocuFrm;
    // Only the focused row is reported, ticked or not.
    form->prepare(PrepareFromRow(*rows));
    ShowFormModal(form);
    // The pointer is tested again because the form may have been destroyed while the dialog ran.
    if (form && form->confirmed() && rows->isActive())
        rows->refresh(); // a filter from the tree stays in force
}
