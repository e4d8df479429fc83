/*
 * Shows the registered report layouts in a read-only grid beside a fixed tree of modules. Opening
 * the window loads the whole list and switches the filter off; a click in the tree then narrows
 * the loaded rows without another query. A double click hands the ID of the current row to the
 * report designer. Both paths first check that the query is active.
 */
#include "simple/Choice_EditReportUnt.h"
#include "simple/Choice_EditReport_Rules.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "printing/Choice_ReportUnt.h"
#include "platform/widgets/GridView.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QTreeWidget>

namespace {
// The last text must stay equal to kAll, because showModule compares the clicked node's text with
// it; the others are matched against fstrMKname.
const char *const kModules[] = {"销售管理", "采购管理", "生产管理", "仓库管理", "财务管理", "全部报表"};
const QString kAll = QStringLiteral("全部报表");
} // namespace

TChoice_EditReportFrm::TChoice_EditReportFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("Choice_EditReportFrm"));
    setWindowTitle(QStringLiteral("报表设计器"));
    resize(640, 440);
    auto *row = new QHBoxLayout(this);
    ModuleTree = new QTreeWidget(this);
    ModuleTree->setObjectName(QStringLiteral("ModuleTree"));
    ModuleTree->setHeaderHidden(true);
    ModuleTree->setFixedWidth(140);
    for (const char *m : kModules)
        ModuleTree->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromUtf8(m)}));
    row->addWidget(ModuleTree);
    ReportQry = new db::Query(this);
    ReportQry->setObjectName(QStringLiteral("ReportQry"));
    ReportGrd = new widgets::DataGrid(this);
    ReportGrd->setObjectName(QStringLiteral("ReportGrd"));
    ReportGrd->setReadOnly(true);
    ReportGrd->setRowSelect(true);
    ReportGrd->setFooterVisible(false);
    ReportGrd->setAllowAppend(false);
    ReportGrd->setAllowInsert(false);
    ReportGrd->setAllowDelete(false);
    ReportGrd->addColumn(QStringLiteral("ROWNO"), QStringLiteral("#"), 30);
    ReportGrd->addColumn(QStringLiteral("fstrMKname"), QStringLiteral("模块名称"), 80)->setVisible(false);
    ReportGrd->addColumn(QStringLiteral("fstr1"), QStringLiteral("单据名称"), 140);
    ReportGrd->addColumn(QStringLiteral("fstrRepotrName"), QStringLiteral("打印报表名"), 220);
    ReportGrd->addColumn(QStringLiteral("fstrFileName"), QStringLiteral("文件名"), 120)->setVisible(false);
    row->addWidget(ReportGrd, 1);
    // A row marked in fbit1 stands out: bold, on the plain window colour even in the stripes.
    ReportGrd->setCellDrawHook([this](widgets::DataGrid::CellPaint &cell) {
        // Painting can happen while the query is closed or without an fbit1 field; flag is then -1
        // and the row is drawn plainly.
        const int flag = ReportQry->isActive() ? ReportQry->fieldIndex(QStringLiteral("fbit1")) : -1;
        if (flag >= 0 && cell.row >= 0 && cell.row < ReportQry->recordCount()
            && ReportQry->valueAt(cell.row, flag).toInt() != 0) {
            cell.font.setBold(true);
            // The current cell keeps the background it came with; only its font changes.
            if (!cell.current)
                cell.background = ReportGrd->palette().color(QPalette::Base);
        }
        // Comes last, because the font and background set above must be in place before the cell
        // is drawn.
        cell.drawDefault();
    });
    connect(ModuleTree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { showModule(item->text(0)); });
    // A double click anywhere on the list, also on an empty one (which then says so).
    for (widgets::GridView *v : {ReportGrd->frozenView(), ReportGrd->view()})
        if (v)
            v->viewport()->installEventFilter(this);
    FormCreate();
}

// Sees the events of the grid views' viewports. The event is still passed to the base class, so
// handling a double click here does not swallow it.
bool TChoice_EditReportFrm::eventFilter(QObject *watched, QEvent *event)
{
    // The press before the double click has made the row under the mouse the current one.
    if (event->type() == QEvent::MouseButtonDblClick)
        designCurrent();
    return TVazozodarir_FormatAllBillEdtFrm::eventFilter(watched, event);
}

void TChoice_EditReportFrm::onFormShow()
{
    // Rows added meanwhile by the chooser show at every opening.
    SetDataSetSQL(*ReportQry, editreport::LayoutsSql());
    // The query runs again here, and the filter is switched off below, so a module chosen during
    // an earlier showing does not hide rows now.
    Reopen(*ReportQry);
    ReportGrd->setDataSet(ReportQry);
    ReportQry->setFiltered(false);
}

void TChoice_EditReportFrm::showModule(const QString &module)
{
    if (!ReportQry->isActive())
        return;
    if (module == kAll) {
        ReportQry->setFiltered(false);
        return;
    }
    // Filtered in the program: the node text never becomes statement text.
    ReportQry->setFilterFunction([module](const db::DataSet &ds) {
        // The module name is captured by copy because the query keeps this function after
        // showModule has returned. The field is trimmed before comparing, so padded values still
        // match.
        return ds.value(QStringLiteral("fstrMKname")).toString().trimmed() == module;
    });
    ReportQry->setFiltered(true);
}

void TChoice_EditReportFrm::designCurrent()
{
    // Permission is tested before the list, so a user without it gets that message even when there
    // are no rows.
    if (!MayDesignReports()) {
        ShowMsg(QStringLiteral("没有报表设计的权限"));
        return;
    }
    if (!ReportQry->isActive() || ReportQry->isEmpty()) {
        ShowMsg(QStringLiteral("打印样式为空，请先添加！"));
        return;
    }
    DesignReportRow(ReportQry->value(QStringLiteral("ID")).toInt());
}

void RegisterEditReportWindow()
{
    RegisterWindow(QStringLiteral("TChoice_EditReportFrm"), WindowKind::Edit, [] { return new TChoice_EditReportFrm; });
}
