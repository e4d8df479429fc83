/*
 * Shows reported output in two read-only grids. The report list runs a statement set by its opener
 * and has a context menu that logs and deletes the current row of its list query, then refreshes
 * it. The detail window owns its query and has no rows until openFor is called with a ticket and a
 * process.
 */
#include "production/Manu_OutputLists_ListUnt.h"
#include "core/AppErrorHandler.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/GridHelpers.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "production/Manu_ProduceRegisters_Rules.h"
#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using namespace production;

namespace {
QString u8(const char *s) { return QString::fromUtf8(s); }
} // namespace

TManu_OutputStatistics_ListRepFrm::TManu_OutputStatistics_ListRepFrm(QWidget *parent)
    : TVazozodarir_OperationRptListFrm(parent)
{
    setObjectName(QStringLiteral("Manu_OutputStatistics_ListRepFrm"));
    setWindowTitle(u8("产量统计"));
    setAttribute(Qt::WA_DeleteOnClose);
    DBGridEh1->setReadOnly(true);
    struct Col
    {
        const char *field, *title;
        int width;
        widgets::FooterKind footer;
    };
    using F = widgets::FooterKind;
    // The field names here are also the keys of the columnByField calls below, so a renamed field
    // has to be changed in both places. The footers count the lines under the name and add up the
    // two quantities and the wage.
    const Col cols[] = {{"ROWNO", "*", 30, F::None},
                        {"fdatWorkdate", "上报时间", 80, F::None},
                        {"FstrTeamID", "工单号", 100, F::None},
                        {"fstrproductname", "印刷名称", 120, F::None},
                        {"Fstr1", "部件", 60, F::None},
                        {"fstrWorkerID", "员工代码", 60, F::None},
                        {"fstrWorkerName", "姓名", 60, F::Count},
                        {"Fstrgx", "工序", 60, F::None},
                        {"Fstr2", "规格", 70, F::None},
                        {"Fstr4", "设备", 80, F::None},
                        {"Fdblproductqty", "总数量", 80, F::Sum},
                        {"Fdblqty", "上报数量", 80, F::Sum},
                        {"Fstr3", "单位", 40, F::None},
                        {"Fdblwageprice", "工价", 60, F::None},
                        {"Fdblwage", "工资", 80, F::Sum}};
    for (const Col &c : cols) {
        widgets::GridColumn *col = DBGridEh1->addColumn(QLatin1String(c.field), u8(c.title), c.width);
        col->setFooterKind(c.footer);
    }
    DBGridEh1->columnByField(QStringLiteral("fdatWorkdate"))->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DBGridEh1->columnByField(QStringLiteral("fstrWorkerID"))->setVisible(false);
    for (const char *f : {"Fdblproductqty", "Fdblqty"})
        DBGridEh1->columnByField(QLatin1String(f))->setFormatMarker(widgets::FormatMarker::Quantity);
    DBGridEh1->columnByField(QStringLiteral("Fdblwage"))->setFormatMarker(widgets::FormatMarker::Money);
    // The statement is not known during construction: an opener such as the summary's double click
    // sets ListSQL and ListParams on the finished object, so the query can only be opened when the
    // window is shown.
    FilterSource = QStringLiteral("WorkerQty");
    OpenOnShow = true;

    // Under this policy Qt emits customContextMenuRequested on a right click, and the connection
    // below depends on that signal.
    DBGridEh1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    DelAct = PopupMenu1->addAction(u8("删除"));
    DelAct->setObjectName(QStringLiteral("DelAct"));
    // The signal gives the point in the widget's own coordinates, while popup expects screen
    // coordinates.
    connect(DBGridEh1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGridEh1->mapToGlobal(p)); });
    connect(DelAct, &QAction::triggered, this, [this] { DeleteClick(); });
    resize(980, 560);
    FormCreate();
}

// Works on the current row of the list query. The question comes last in the test, so it is not
// asked for a closed or empty list, and a No ends the method before anything is written.
bool TManu_OutputStatistics_ListRepFrm::DeleteClick()
{
    db::Query *rows = listQuery();
    if (!rows->isActive() || rows->isEmpty() || !AskYesNo(u8("删除后要重新产量上报,确定删除吗")))
        return false;
    try {
        // The log text and the row's wwd both come from the current row, so they have to be read
        // before the refresh, after which the cursor may stand on another row or on none.
        WriteOperationLog(OutputDeleteLogText(rows->value(QStringLiteral("fstrWorkerName")).toString(),
                                              rows->value(QStringLiteral("Fstrgx")).toString(),
                                              rows->value(QStringLiteral("Fdblqty"))));
        // The ticket's reported quantity is recomputed with the delete, so the process shows
        // as open again at once.
        DeleteOutputRow(CON(), rows->value(QStringLiteral("wwd")).toString());
        rows->refresh();
    } catch (...) {
        // The method runs from a menu action's slot, and Qt does not support exceptions leaving a
        // slot, so the error is reported here and turned into a result.
        ReportApplicationException(std::current_exception());
        return false;
    }
    return true;
}

TManu_output_ListDetailFrm::TManu_output_ListDetailFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("TManu_output_ListDetailFrm"));
    setWindowTitle(u8("产量明细"));
    // The query, like the grid and the button, is a child of the form and is deleted with it.
    OutputQry = new db::Query(this);
    OutputQry->setObjectName(QStringLiteral("OutputQry"));
    DBGridEh1 = new widgets::DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setDataSet(OutputQry);
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setRowSelect(true);
    DBGridEh1->addColumn(QStringLiteral("ROWNO"), QStringLiteral("*"), 30)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DBGridEh1->addColumn(QStringLiteral("fstrWorkerName"), u8("姓名"), 70);
    DBGridEh1->addColumn(QStringLiteral("fdatWorkdate"), u8("上报时间"), 80)->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DBGridEh1->addColumn(QStringLiteral("Fstr1"), u8("部件"), 70);
    DBGridEh1->addColumn(QStringLiteral("Fstr2"), u8("工序内容"), 110);
    DBGridEh1->addColumn(QStringLiteral("Fdblqty"), u8("实际数量"), 90)->setFormatMarker(widgets::FormatMarker::Quantity);
    InstallGridCellHighlight(DBGridEh1, QColor(0xFF, 0xCF, 0x31));
    cancelBtn = new QPushButton(u8("取消"), this);
    cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    // Push buttons in a QDialog are auto-default, so without this the Enter key could press the
    // button and close the window.
    cancelBtn->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancelBtn);
    auto *lay = new QVBoxLayout(this);
    // The stretch of 1 gives the grid the extra height when the window grows, while the button row
    // keeps its own height.
    lay->addWidget(DBGridEh1, 1);
    lay->addLayout(buttons);
    resize(560, 380);
    FormCreate();
    // The window only shows rows and has nothing to accept, so its button closes it with the
    // Rejected result.
    connect(cancelBtn, &QPushButton::clicked, this, [this] { done(Rejected); });
}

// The connection is assigned only when the query has none, so one set earlier by the caller is
// kept. An exception from opening the statement is not caught here and reaches the caller.
void TManu_output_ListDetailFrm::openFor(const QString &ticket, const QString &process)
{
    if (!OutputQry->connection())
        OutputQry->setConnection(&CON());
    OpenSQL(*OutputQry, ProcessOutputSql(), ProcessOutputParams(ticket, process));
}
