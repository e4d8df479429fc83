/*
 * Collects a period, a grouping and a detail or summary choice in a dialog, then opens a report
 * window configured by the matching usage record. The report's constructor lays out grid columns
 * by the record's shape, and a summary also gets a pie. The dialog writes the dates and the type
 * condition after construction, so the SQL and the heading are only built in showEvent, from the
 * values present then. The windows are also registered by class name, so they can be created
 * without the dialog.
 */
#include "production/Manu_UsingAnalysis_DocuUnt.h"
#include "core/AppErrorHandler.h"
#include "core/CommonSql.h"
#include "core/FormOpener.h"
#include "core/ReportHeading.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridPie.h"
#include "production/Choice_ArrangeWorkListingFrm.h"
#include "production/Manu_ProductionAnalysis_Rules.h"
#include "production/ProductionListParts.h"
#include <QAction>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <tuple>

using namespace prodanalysis;

namespace {
QString u8(const char *s) { return QString::fromUtf8(s); }

// The sum only shows because the constructor turns the footer on after the columns have been
// added.
void addMoney(widgets::DataGrid *grid, const char *field, const char *title, bool summed)
{
    widgets::GridColumn *c = grid->addColumn(QLatin1String(field), u8(title), 90);
    c->setFormatMarker(widgets::FormatMarker::Money);
    if (summed)
        c->setFooterKind(widgets::FooterKind::Sum);
}

void addQty(widgets::DataGrid *grid, const char *field, const char *title)
{
    grid->addColumn(QLatin1String(field), u8(title), 70)->setFormatMarker(widgets::FormatMarker::Quantity);
}
} // namespace

// ---------------------------------------------------------------- the reports

TManu_UsingAnalysise_ListRepFrm::TManu_UsingAnalysise_ListRepFrm(const UsageReport &report, QWidget *parent)
    : TVazozodarir_OperationRptListFrm(parent), m_report(report)
{
    // The first character of the class name is dropped, so "TAbc" gives the object name "Abc",
    // while the registration keeps the full name. The window holds the usage record by reference,
    // so the record must outlive it.
    setObjectName(QLatin1String(report.className).mid(1));
    setWindowTitle(u8(report.caption));
    setAttribute(Qt::WA_DeleteOnClose);
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setRowSelect(true);

    Label12 = AddReportHeading(*this, QStringLiteral("Label12"));

    widgets::DataGrid *g = DBGridEh1;
    g->addColumn(QStringLiteral("rowno"), QStringLiteral("*"), 30);
    switch (report.shape) {
    case UsageShape::ByTicket:
        // Two-level titles: "实际" spans issued, returned and supplemented.
        g->addColumn(QStringLiteral("GZD"), u8("工单号"), 125);
        g->addColumn(QStringLiteral("fstrMatID"), u8("物料代码"), 80);
        g->addColumn(QStringLiteral("fstrMatName"), u8("物料名称"), 120);
        g->addColumn(QStringLiteral("FSTRBJ"), u8("部件"), 70);
        g->addColumn(QStringLiteral("fstrProductStyle"), u8("规格"), 80);
        addQty(g, "fdblMatQty5", "理论用料");
        g->addColumn(QStringLiteral("fstr5"), u8("单位"), 40);
        addQty(g, "fdblLl", "实际|领料");
        addQty(g, "fdblTl", "实际|退料");
        addQty(g, "fdblBl", "实际|补料");
        addMoney(g, "fdblProductMoney", "损失金额", true);
        g->addColumn(QStringLiteral("fstrmemo"), u8("补料原因"), 120);
        prodlists::DrawArrowIn(g, {QStringLiteral("GZD")});
        // Only a press inside the picture drawn in the ticket column opens the preview; a press
        // elsewhere in that cell or in another column does nothing.
        connect(g, &widgets::DataGrid::cellPressed, this, [g](int row, int column, const QPoint &pos) {
            if (column != prodlists::ColumnOf(*g, QStringLiteral("GZD")) || !prodlists::InPictureOf(*g, QStringLiteral("GZD"), pos.x()))
                return;
            // The grid may have no data set, and the row may lie outside 0 to recordCount - 1, for
            // example when an empty list is pressed.
            db::DataSet *ds = g->dataSet();
            if (!ds || row < 0 || row >= ds->recordCount())
                return;
            production::OpenTicketPreview(ds->valueAt(row, ds->fieldIndex(QStringLiteral("GZD"))).toString().trimmed());
        });
        break;
    case UsageShape::Lines:
        g->addColumn(QStringLiteral("sName"), u8(report.sNameTitle), 100);
        g->addColumn(QStringLiteral("fstrProductID"), u8("物料代码"), 80);
        g->addColumn(QStringLiteral("fstrProductName"), u8("物料名称"), 120);
        g->addColumn(QStringLiteral("fstrProductStyle"), u8("规格"), 80);
        addQty(g, "fdbl5", "数量");
        g->addColumn(QStringLiteral("fstr5"), u8("单位"), 40);
        addMoney(g, "fdblProductMoney", "材料金额", true);
        g->addColumn(QStringLiteral("fdstr1"), u8("工单号"), 110);
        break;
    case UsageShape::Summary:
        g->addColumn(QStringLiteral("sName"), u8(report.sNameTitle), 200);
        addMoney(g, "Je", "金额", true);
        // The pie refers to sName and Je by field name, so renaming either column means changing
        // it here too. The other shapes leave m_pie null, which is why refresh and onFormShow test
        // it.
        m_pie = new widgets::GridPie(g, BottomPnl, QStringLiteral("sDbt"), QStringLiteral("sName"), QStringLiteral("Je"));
        CheckBox1 = m_pie->checkBox();
        sDbt = m_pie->chart();
        // The check box becomes the third item of the bottom row. If the panel's layout is not a
        // horizontal box the cast gives null and the box is not inserted.
        if (auto *bottom = qobject_cast<QHBoxLayout *>(BottomPnl->layout()))
            bottom->insertWidget(2, CheckBox1);
        m_pie->hideWithGrid(SeachBtn);
        break;
    }
    g->setFooterVisible(true);

    // The rows are the procedure's: the function menu keeps refresh, print and export.
    actSearch->setVisible(false);
    // Hiding alone is not relied on: a disabled action cannot be set off by a shortcut either.
    actSearch->setEnabled(false);
    actSet->setVisible(false);
    actSet->setEnabled(false);
    // Drops all earlier receivers of the refresh action, so that one click does not load the rows
    // twice. It has to come before the connect below, which it would otherwise remove as well.
    disconnect(actRefresh, &QAction::triggered, nullptr, nullptr);
    connect(actRefresh, &QAction::triggered, this, [this] {
        try {
            // The pie is filled after the reload, so that it is drawn from the new rows. If the
            // reload throws, the fill is skipped and the error is reported here, since an
            // exception must not leave a Qt slot.
            actRefreshExecute();
            if (m_pie)
                m_pie->fill();
        } catch (...) {
            ReportApplicationException(std::current_exception());
        }
    });
    FormCreate();
}

void TManu_UsingAnalysise_ListRepFrm::showEvent(QShowEvent *event)
{
    // The conditions are read at this point, so a change made to them after the window is shown
    // does not reach the statement or the heading until the next show event.
    const Statement s = UsageStatement(m_report, CondStart, CondEnd, CondSType);
    OpenStatementOnShow(*this, s.sql, s.params);
    Label12->setText(UsageHeading(CondStart, CondEnd));
    try {
        TVazozodarir_OperationRptListFrm::showEvent(event);
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

void TManu_UsingAnalysise_ListRepFrm::onFormShow()
{
    if (m_pie)
        m_pie->fill();
    // A record with width 0 keeps the size the window already has.
    if (m_report.width > 0)
        resize(m_report.width, m_report.height);
}

// ---------------------------------------------------------------- the condition dialog

TManu_UsingAnalysis_ChoiceFrm::TManu_UsingAnalysis_ChoiceFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("Manu_UsingAnalysis_ChoiceFrm"));
    setWindowTitle(u8("用料分析"));
    // Each opening makes the dialog anew.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *group = new QButtonGroup(this);
    auto *grid = new QGridLayout;
    int i = 0;
    // Each tuple carries the address of a member pointer, so the loop fills db1 to db4 itself. The
    // index also gives the place in two columns: db4 has index 3 and lands in row 1, column 1.
    for (auto [member, name, text] : {std::tuple{&db1, "db1", "按工单"}, std::tuple{&db2, "db2", "按机器"},
                                      std::tuple{&db3, "db3", "按物料"}, std::tuple{&db4, "db4", "按物料分类"}}) {
        *member = new QRadioButton(u8(text), this);
        (*member)->setObjectName(QLatin1String(name));
        group->addButton(*member, i);
        grid->addWidget(*member, i / 2, i % 2);
        ++i;
    }
    CheckBox2 = new QCheckBox(u8("明细"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox1 = new QCheckBox(u8("汇总"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    grid->addWidget(CheckBox2, 2, 0);
    grid->addWidget(CheckBox1, 2, 1);
    // Exactly one of the two stays ticked after a click on either.
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { CheckBox1->setChecked(!CheckBox2->isChecked()); });
    // The clicked signal comes from the user and not from setChecked, so neither handler sets off
    // the other. Code that changes one box must set the other itself, as onFormShow does.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox2->setChecked(!CheckBox1->isChecked()); });

    StartDtp = new widgets::DbDateEdit(this);
    StartDtp->setObjectName(QStringLiteral("StartDtp"));
    EndDtp = new widgets::DbDateEdit(this);
    EndDtp->setObjectName(QStringLiteral("EndDtp"));
    auto *dates = new QHBoxLayout;
    dates->addWidget(new QLabel(u8("日期"), this));
    dates->addWidget(new QLabel(u8("从"), this));
    dates->addWidget(StartDtp, 1);
    dates->addWidget(new QLabel(u8("到"), this));
    dates->addWidget(EndDtp, 1);

    QHBoxLayout *buttons = prodlists::ConfirmCancelRow(this, ConfirmBtn, cancelBtn);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addLayout(dates);
    lay->addLayout(buttons);
    resize(340, 200);
    FormCreate();
    connect(ConfirmBtn, &QPushButton::clicked, this, [this] { ConfirmClick(); });
}

void TManu_UsingAnalysis_ChoiceFrm::onFormShow()
{
    // Presets the shared period and the detail report by job ticket.
    StartDtp->setDate(PeriodStartDate);
    EndDtp->setDate(PeriodEndDate);
    db1->setChecked(true);
    CheckBox2->setChecked(true);
    CheckBox1->setChecked(false);
}

void TManu_UsingAnalysis_ChoiceFrm::ConfirmClick()
{
    // Machine gives 1, material 2 and category 3; the job ticket falls through to 0. The same
    // number picks the record and the type condition, so both must keep this numbering.
    const int grouping = db2->isChecked() ? 1 : db3->isChecked() ? 2 : db4->isChecked() ? 3 : 0;
    auto *report = new TManu_UsingAnalysise_ListRepFrm(ChooseUsageReport(CheckBox2->isChecked(), grouping));
    report->CondStart = StartDtp->date();
    report->CondEnd = EndDtp->date();
    report->CondSType = UsageSType(grouping);
    // The report has no parent and deletes itself on closing; the guarded pointer then turns null
    // instead of dangling.
    QPointer<QWidget> form(report);
    // The dialog stays open behind the report.
    ShowFormModal([] { return static_cast<QWidget *>(nullptr); }, form);
}

void RegisterUsageAnalysisWindows()
{
    RegisterWindow(QStringLiteral("TManu_UsingAnalysis_ChoiceFrm"), WindowKind::Edit,
                   [] { return new TManu_UsingAnalysis_ChoiceFrm; });
    for (const UsageReport &r : UsageReports()) {
        // The factory runs long after this loop, so it keeps the address of the record, and the
        // table must stay in place for as long as windows can be created. A window made this way
        // starts with null dates and an empty type until its properties are written.
        const UsageReport *report = &r;
        RegisterWindow(QLatin1String(r.className), WindowKind::Report,
                       [report] { return new TManu_UsingAnalysise_ListRepFrm(*report); });
    }
}
