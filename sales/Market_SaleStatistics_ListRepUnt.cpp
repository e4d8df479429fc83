/*
 * One window class serves a whole set of statistics reports; a StatWindow entry decides its
 * columns, its drill-down and whether it has a pie. The opener sets the Cond fields between
 * construction and showing, since showEvent builds the statement and heading from them. Rows then
 * feed the pie, and a double click leads to a detail window for the customer of the row.
 * Registration at the end ties each entry to a factory for this class.
 */
#include "sales/Market_SaleStatistics_ListRepUnt.h"
#include "core/AppErrorHandler.h"
#include "core/CommonSql.h"
#include "core/FormOpener.h"
#include "core/ReceivableLists.h"
#include "core/ReportHeading.h"
#include "core/WindowRegistry.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/GridPie.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "sales/Market_Bill_DeliverGoods_ListDetailUnt.h"
#include "sales/Market_SaleAnalysis_Rules.h"
#include "sales/Market_SellAnalysis_ListDetailUnt.h"
#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

using namespace xsfx;

TMarket_SaleStatistics_ListRepFrm::TMarket_SaleStatistics_ListRepFrm(const StatWindow &config, QWidget *parent)
    : TVazozodarir_OperationRptListFrm(parent), m_config(config)
{
    setObjectName(QLatin1String(config.className));
    setWindowTitle(QString::fromUtf8(config.caption));
    setAttribute(Qt::WA_DeleteOnClose);
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setRowSelect(true);

    Label12 = AddReportHeading(*this, QStringLiteral("Label12"));

    DBGridEh1->addColumn(QStringLiteral("rowno"), QStringLiteral("*"), 30);
    // Entries are split at semicolons and then at the first colon: "f1:T1;f2:T2" gives column f1
    // titled T1 and column f2 titled T2. An entry without a colon serves as both field and title.
    for (const QString &g : QString::fromUtf8(config.groups).split(u';')) {
        const int colon = g.indexOf(u':');
        DBGridEh1->addColumn(g.left(colon), g.mid(colon + 1), 120);
    }
    const QStringList titles = QString::fromUtf8(config.titles).split(u';');
    const QStringList amounts = AmountFields(config.page);
    // Titles pair with the amount fields by position, so both must keep the same order; value(i)
    // gives an empty title when the text has too few.
    for (int i = 0; i < amounts.size(); ++i) {
        widgets::GridColumn *c = DBGridEh1->addColumn(amounts[i], titles.value(i), 90);
        c->setFooterKind(widgets::FooterKind::Sum);
        c->setFooterFormat(QStringLiteral("0.00"));
    }

    // The function menu keeps print and export; the list is the procedure's, so no filter; only
    // the invoice-by-customer list keeps its column settings.
    actSearch->setVisible(false);
    actSearch->setEnabled(false);
    actSet->setVisible(config.settings);
    actSet->setEnabled(config.settings);

    // Null if the panel has another kind of layout; the label and check box then exist but are not
    // inserted into it.
    auto *bottom = qobject_cast<QHBoxLayout *>(BottomPnl->layout());
    if (config.drill != Drill::None) {
        Label1 = new QLabel(QStringLiteral("双击行查看明细"), BottomPnl);
        Label1->setObjectName(QStringLiteral("Label1"));
        if (bottom)
            bottom->insertWidget(2, Label1);
        connect(DBGridEh1, &widgets::DataGrid::cellDoubleClicked, this, [this] { RowDoubleClick(); });
    }
    if (config.chartLabel) {
        m_pie = new widgets::GridPie(DBGridEh1, BottomPnl, QStringLiteral("sDbt"), QLatin1String(config.chartLabel),
                                     ChartValueField(config.page));
        CheckBox1 = m_pie->checkBox();
        sDbt = m_pie->chart();
        // Also inserted at 2, so where a drill label exists the check box takes its place and the
        // label moves to 3.
        if (bottom)
            bottom->insertWidget(2, CheckBox1);
        m_pie->hideWithGrid(SeachBtn);
        m_pie->hideWithGrid(Label1);
    }
    // The refresh runs the same call again; the pie follows.
    disconnect(actRefresh, &QAction::triggered, nullptr, nullptr);
    // With the earlier handlers disconnected, this is the only one left, and a refresh runs the
    // call once. An exception must not escape into Qt's event loop; if the refresh throws, the pie
    // is not refilled.
    connect(actRefresh, &QAction::triggered, this, [this] {
        try {
            actRefreshExecute();
            fillChart();
        } catch (...) {
            ReportApplicationException(std::current_exception());
        }
    });
    FormCreate();
}

void TMarket_SaleStatistics_ListRepFrm::showEvent(QShowEvent *event)
{
    // Must be handed over before the base class handles the event. The constructor would be too
    // early, as the conditions are not set there yet.
    const Statement s = ListStatement(m_config, CondId, CondSType, CondStart, CondEnd);
    OpenStatementOnShow(*this, s.sql, s.params);
    Label12->setText(Heading(CondName, CondStart, CondEnd));
    try {
        TVazozodarir_OperationRptListFrm::showEvent(event);
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

void TMarket_SaleStatistics_ListRepFrm::onFormShow()
{
    fillChart();
    resize(580, 400);
}

// Does nothing for a report configured without a chart label, so callers need not ask.
void TMarket_SaleStatistics_ListRepFrm::fillChart()
{
    if (m_pie)
        m_pie->fill();
}

void TMarket_SaleStatistics_ListRepFrm::RowDoubleClick()
{
    db::Query *q = listQuery();
    // False for a missing or closed query as well as for an empty list; the two drills treat that
    // case differently.
    const bool rows = q && q->isActive() && !q->isEmpty();
    if (m_config.drill == Drill::SellDetail) {
        // With no row the detail opens for no customer and lists nothing.
        auto *detail = new TMarket_SellAnalysis_ListDetailFrm;
        detail->CondId = rows ? q->value(QStringLiteral("fstrcustomerid")).toString().trimmed() : QString();
        // A fixed type, not this window's own CondSType; only the period is passed on unchanged.
        detail->CondSType = QStringLiteral("送货单");
        detail->CondStart = CondStart;
        detail->CondEnd = CondEnd;
        QPointer<QWidget> form(detail);
        // The form is already built and filled, so the creator argument has nothing to make and
        // returns null.
        ShowFormModal([] { return static_cast<QWidget *>(nullptr); }, form);
    } else if (m_config.drill == Drill::DeliveryLines) {
        if (!rows)
            return;
        const QString name = q->value(QStringLiteral("fstrcustomername")).toString().trimmed();
        auto *lines = new TMarket_Bill_DeliverGoods_ListDetailFrm;
        try {
            lines->ShowCustomerLines(name);
        } catch (...) {
            // The form has not been shown yet, so closing cannot free it; it is deleted here
            // before the error is reported.
            delete lines;
            ReportApplicationException(std::current_exception());
            return;
        }
        QPointer<QWidget> form(lines);
        ShowFormModal([] { return static_cast<QWidget *>(nullptr); }, form);
    }
}

void RegisterSaleStatisticsWindows()
{
    for (const StatWindow &w : StatWindows()) {
        // The factory keeps this pointer and reads it each time a window is opened, so the entries
        // of StatWindows() must stay in place for as long as windows can be opened.
        const StatWindow *config = &w;
        RegisterWindow(QLatin1String(w.className), WindowKind::Report,
                       [config] { return new TMarket_SaleStatistics_ListRepFrm(*config); });
    }
}
