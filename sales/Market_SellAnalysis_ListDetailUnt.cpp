/*
 * Shows the bills behind one customer in a grid, with a bar chart of that customer's sales below
 * it. The constructor only builds the two queries, the grid and the chart; onFormShow connects the
 * queries and runs the statements that xsfx makes from the Cond values, so those must be set
 * before the window is shown. The grid reads SaleQry directly as its data set, while the rows of
 * XsGraphQry are copied by hand into the labels and values of the chart.
 */
#include "sales/Market_SellAnalysis_ListDetailUnt.h"
#include "core/AppErrorHandler.h"
#include "core/CommonSql.h"
#include "core/DocumentFields.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/widgets/ChartPanel.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "sales/Market_SaleAnalysis_Rules.h"
#include <QCheckBox>
#include <QPainter>
#include <QHBoxLayout>
#include <QVBoxLayout>

TMarket_SellAnalysis_ListDetailFrm::TMarket_SellAnalysis_ListDetailFrm(QWidget *parent)
    : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("TMarket_SellAnalysis_ListDetailFrm"));
    // Closing destroys the window together with the queries, grid and chart it parents, so a
    // pointer to it must not be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    SaleQry = new db::Query(this);
    SaleQry->setObjectName(QStringLiteral("SaleQry"));
    XsGraphQry = new db::Query(this);
    XsGraphQry->setObjectName(QStringLiteral("XsGraphQry"));
    DBGridEh1 = new widgets::DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setRowSelect(true);
    DBGridEh1->setDataSet(SaleQry);
    DBGridEh1->addColumn(QStringLiteral("rowno"), QStringLiteral("*"), 30);
    DBGridEh1->addColumn(QStringLiteral("fdatMakedate"), QStringLiteral("制单日期"), 90);
    DBGridEh1->addColumn(QStringLiteral("fstrBillNo"), QStringLiteral("单号"), 80)->setTextHook([](int, const QVariant &v) {
        const QString no = v.toString().trimmed();
        // The number formed by the last six characters, two spaces in front.
        return no.isEmpty() ? QString() : QStringLiteral("  ") + docfields::shortBillNumber(no);
    });
    DBGridEh1->addColumn(QStringLiteral("fstrBillType"), QStringLiteral("单据类型"), 80);
    DBGridEh1->addColumn(QStringLiteral("fstrCustomerid"), QStringLiteral("客户编号"), 80);
    DBGridEh1->addColumn(QStringLiteral("fstrCustomerName"), QStringLiteral("客户名称"), 140);
    DBGridEh1->addColumn(QStringLiteral("fdblBillMoney"), QStringLiteral("金额"), 90);
    DBGridEh1->addColumn(QStringLiteral("fstrMakePerson"), QStringLiteral("制单人"), 80);
    // The bill number carries the row arrow at its left edge, its text after it; the selected
    // cell shows in the read-only colour.
    DBGridEh1->columnByField(QStringLiteral("fstrBillNo"))->setTextIndent(widgets::RowArrowRoom());
    // The default drawing comes first so that the arrow lands on top of the cell's background and
    // text. A blank bill number gets no arrow.
    DBGridEh1->setCellDrawHook([](widgets::DataGrid::CellPaint &cell) {
        cell.drawDefault();
        if (cell.gridColumn && cell.gridColumn->fieldName() == QLatin1String("fstrBillNo") && !cell.text.isEmpty())
            cell.painter->drawImage(cell.rect.topLeft() + QPoint(1, 1), widgets::RowArrowImage());
    });
    InstallGridCellHighlight(DBGridEh1, ReadOnlyColumnColor);

    Pag22Dbt = new widgets::ChartPanel(this);
    Pag22Dbt->setObjectName(QStringLiteral("Pag22Dbt"));
    Pag22Dbt->setValueAxisTitle(QStringLiteral("销售额(元)"));
    Pag22Dbt->setMarks(true);
    Pag22Dbt->setDepth(true);
    // The month's figure stands on each bar: the bars need no grid lines behind them.
    Pag22Dbt->setGridVisible(false);
    CheckBox15 = new QCheckBox(QStringLiteral("平面图"), this);
    CheckBox15->setObjectName(QStringLiteral("CheckBox15"));
    // Ticked means flat, so the flag is inverted. The box starts unticked, which agrees with the
    // depth set on the chart above.
    connect(CheckBox15, &QCheckBox::toggled, this, [this](bool flat) { Pag22Dbt->setDepth(!flat); });

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(DBGridEh1, 1);
    lay->addWidget(Pag22Dbt, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(CheckBox15);
    bottom->addStretch(1);
    lay->addLayout(bottom);
    resize(640, 560);
    FormCreate();
}

void TMarket_SellAnalysis_ListDetailFrm::onFormShow()
{
    try {
        // A query that already has a connection keeps it, so showing the window again does not
        // replace it.
        for (db::Query *q : {SaleQry, XsGraphQry})
            if (!q->connection())
                q->setConnection(&CON());
        const xsfx::Statement bills = xsfx::DetailStatement(CondId, CondStart, CondEnd);
        OpenSQL(*SaleQry, bills.sql, bills.params);
        // The bars take the current period and the bill kind, not CondStart and CondEnd, so the
        // chart does not follow the days of the listed bills.
        const xsfx::Statement bars = xsfx::BarsStatement(CurrentPeriodId, CondId, CondSType);
        OpenSQL(*XsGraphQry, bars.sql, bars.params);
        QStringList labels;
        widgets::ChartSeries sales;
        // The loop moves the query's current row, so its bound controls are held off until the
        // walk is over.
        XsGraphQry->disableControls();
        for (int row = 0; row < XsGraphQry->recordCount(); ++row) {
            XsGraphQry->moveTo(row);
            // One label and one value are added per row, which keeps both lists the same length:
            // bar i belongs to label i. A null Ratio counts as 0.
            labels << XsGraphQry->value(QStringLiteral("ID")).toString();
            sales.values << XsGraphQry->value(QStringLiteral("Ratio")).toDouble();
        }
        XsGraphQry->enableControls();
        Pag22Dbt->showBars(labels, {sales});
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}
