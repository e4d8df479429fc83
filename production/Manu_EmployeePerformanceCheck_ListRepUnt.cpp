/*
 * Shows staff performance figures for a date range, by employee, department or position. The date
 * editors and radio buttons hold the choice; prepare turns it into ListSQL and ListParams, which
 * the first showing and the confirm button then run. Switching a radio button changes only the
 * visible name columns, so the figures stay those of the last run until the user confirms.
 */
#include "production/Manu_EmployeePerformanceCheck_ListRepUnt.h"
#include "core/AppErrorHandler.h"
#include "core/LoginContext.h"
#include "core/ReportHeading.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/GridColumn.h"
#include "production/Manu_ProductionAnalysis_Rules.h"
#include <QAction>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace prodanalysis;

namespace {
QString u8(const char *s) { return QString::fromUtf8(s); }

// One grid column as the constructor builds it: money sets the money format, summed adds a footer
// total.
struct Col
{
    const char *field;
    const char *title; // "group|title" for the columns under a shared heading
    int width;
    bool money, summed;
};
// The order here is the order on the grid. The last two columns of the sales group are formatted
// as money but carry no footer total.
const Col kColumns[] = {
    {"rowno", "#", 30, false, false},
    {"fstrClerkName", "职员", 70, false, false},
    {"fstrDepName", "部门", 80, false, false},
    {"fstrZwName", "职位", 80, false, false},
    {"fdblBasePay", "基本工资(元)", 90, true, true},
    {"fdbl5", "材料分摊费用(元)", 100, true, true},
    {"fdbl4", "管理分摊费用(元)", 100, true, true},
    {"fdbl3", "报销费用(元)", 90, true, true},
    {"fdblPieceRate", "生产|计件工资(元)", 90, true, true},
    {"fdblMerit", "生产|创造价值(元)", 90, true, true},
    {"fdbl1", "销售|理论成本(元)", 90, true, true},
    {"fdbl2", "销售|销售额(元)", 90, true, true},
    {"fdbl6", "销售|收款(元)", 90, true, false},
    {"fdbl7", "销售|贡献度(元)", 90, true, false},
    {"fdblContributionRate", "贡献度(元)", 90, true, true},
};
} // namespace

TManu_EmployeePerformanceCheck_ListRepFrm::TManu_EmployeePerformanceCheck_ListRepFrm(QWidget *parent)
    : TVazozodarir_OperationRptListFrm(parent)
{
    setObjectName(QStringLiteral("Manu_EmployeePerformanceCheck_ListRepFrm"));
    setWindowTitle(u8("员工绩效考核"));
    setAttribute(Qt::WA_DeleteOnClose);
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setRowSelect(true);
    for (const Col &c : kColumns) {
        widgets::GridColumn *col = DBGridEh1->addColumn(QLatin1String(c.field), u8(c.title), c.width);
        if (c.money)
            col->setFormatMarker(widgets::FormatMarker::Money);
        if (c.summed)
            col->setFooterKind(widgets::FooterKind::Sum);
    }
    DBGridEh1->setFooterVisible(true);

    StartDtp = new widgets::DbDateEdit(Panel2);
    StartDtp->setObjectName(QStringLiteral("StartDtp"));
    EndDtp = new widgets::DbDateEdit(Panel2);
    EndDtp->setObjectName(QStringLiteral("EndDtp"));
    // Keeps the three choices exclusive, which kind() relies on when it tests them one after
    // another.
    auto *group = new QButtonGroup(this);
    RadioButton1 = new QRadioButton(u8("按员工"), Panel2);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(u8("按部门"), Panel2);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3 = new QRadioButton(u8("按职位"), Panel2);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    ConfirmBtn = new QPushButton(u8("确定"), Panel2);
    ConfirmBtn->setObjectName(QStringLiteral("ConfirmBtn"));
    auto *top = new QHBoxLayout;
    top->setContentsMargins(12, 4, 12, 0);
    top->addWidget(new QLabel(u8("日期 从"), Panel2));
    top->addWidget(StartDtp);
    top->addWidget(new QLabel(u8("到"), Panel2));
    top->addWidget(EndDtp);
    for (QRadioButton *r : {RadioButton1, RadioButton2, RadioButton3}) {
        group->addButton(r);
        top->addWidget(r);
        // The columns follow the choice at once; the figures at the next confirm.
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            // A switch sends toggled from two buttons, the one left and the one taken; acting on
            // the second alone sets the columns once, when the new choice is in place.
            if (on)
                showKindColumns();
        });
    }
    top->addWidget(ConfirmBtn);
    top->addStretch(1);
    if (auto *box = qobject_cast<QBoxLayout *>(Panel2->layout()))
        box->insertLayout(0, top);
    else
        Panel2->setLayout(top);
    connect(ConfirmBtn, &QPushButton::clicked, this, [this] { ConfirmClick(); });

    // The function menu keeps refresh, print, export and the column settings.
    actSearch->setVisible(false);
    actSearch->setEnabled(false);
    // Set after the connections and after all three buttons exist, because it fires toggled and so
    // runs showKindColumns, which reads the other buttons through kind().
    RadioButton1->setChecked(true);
    FormCreate();
}

// 0 is by employee, 1 by department, 2 by position; 0 is also the answer while no button is
// checked.
int TManu_EmployeePerformanceCheck_ListRepFrm::kind() const
{
    return RadioButton2->isChecked() ? 1 : RadioButton3->isChecked() ? 2 : 0;
}

// Only builds the statement from the editors and buttons as they stand; nothing is fetched. It has
// to run before each refresh that should see changed dates or another grouping.
void TManu_EmployeePerformanceCheck_ListRepFrm::prepare()
{
    const Statement s = PerformanceStatement(StartDtp->date(), EndDtp->date(), kind());
    ListSQL = s.sql;
    ListParams = s.params;
}

// Touches just the three name columns, each shown or hidden by PerformanceShowsColumn for the
// current kind; a column the grid lacks is skipped.
void TManu_EmployeePerformanceCheck_ListRepFrm::showKindColumns()
{
    for (const char *f : {"fstrClerkName", "fstrDepName", "fstrZwName"})
        if (widgets::GridColumn *c = DBGridEh1->columnByField(QLatin1String(f)))
            c->setVisible(PerformanceShowsColumn(kind(), c->fieldName()));
}

void TManu_EmployeePerformanceCheck_ListRepFrm::showEvent(QShowEvent *event)
{
    // The defaults and the first opening belong to the first showing; when the window is hidden
    // and shown again, the user's dates and grouping stay.
    if (!m_prepared) {
        m_prepared = true;
        // The dates go in before prepare, which reads them back from the editors; the other way
        // round the first list would miss the session's period.
        StartDtp->setDate(PeriodStartDate);
        EndDtp->setDate(PeriodEndDate);
        RadioButton1->setChecked(true);
        showKindColumns();
        prepare();
        OpenStatementOnShow(*this, ListSQL, ListParams);
    }
    // Qt does not support exceptions passing through its event handling, so a failure in the base
    // class's showing is reported here and goes no further.
    try {
        TVazozodarir_OperationRptListFrm::showEvent(event);
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

void TManu_EmployeePerformanceCheck_ListRepFrm::onFormShow()
{
    // Wide enough for the figures of both groups.
    resize(1180, 480);
}

// Rebuilds the statement first, since the refresh would otherwise repeat the former period and
// grouping. A failed refresh is reported, and ListSQL then already holds the new choice.
void TManu_EmployeePerformanceCheck_ListRepFrm::ConfirmClick()
{
    prepare();
    try {
        actRefreshExecute();
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}
