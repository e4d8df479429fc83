/*
 * Shows purchase prices in two windows and registers them together with the purchase chart. The
 * price query lists materials with their price change, filters them by name, and leads on to the
 * material card or the purchase chart of the current row. The supplier trend shows bills in a grid
 * above a bar chart, each filled from its own query when the window is shown. Its chart is drawn
 * from rows already loaded, so switching between flat and deep bars needs no new query. Windows
 * are reached through the registry by class name, so those strings must match the registered ones
 * exactly.
 */
#include "purchasing/Purc_Price_ListRepUnt.h"
#include "core/TextUtils.h"
#include "core/AppErrorHandler.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/Syst_SelCusUnt.h"
#include "core/WindowRegistry.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/widgets/ChartPanel.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "purchasing/Market_PurchaseAnalysis_ListDetailUnt.h"
#include "purchasing/StockBillLists.h"
#include <QAbstractAxis>
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QChart>
#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QLegend>
#include <QPainter>
#include <QPushButton>

namespace purchaseprices {

// Turns the ID and Ratio columns into one bar per row, ID as the label and Ratio as the height.
// The axes are styled after showBars, so the changes apply to the axes present once the bars are
// drawn.
void ShowRatioBars(widgets::ChartPanel *chart, const db::DataSet &rows, const QString &series, const QString &valueTitle)
{
    QStringList labels;
    widgets::ChartSeries values{series, {}};
    // An index of -1 stands for a closed dataset or a missing column. The loop condition then
    // fails at once and the chart is given no bars instead of reading a bad column.
    const int id = rows.isActive() ? rows.fieldIndex(QStringLiteral("ID")) : -1;
    const int ratio = rows.isActive() ? rows.fieldIndex(QStringLiteral("Ratio")) : -1;
    for (int r = 0; id >= 0 && ratio >= 0 && r < rows.recordCount(); ++r) {
        labels << rows.valueAt(r, id).toString();
        values.values << rows.valueAt(r, ratio).toDouble();
    }
    chart->showBars(labels, {values});
    QChart *c = chart->chart();
    c->legend()->hide();
    for (QAbstractAxis *axis : c->axes()) {
        axis->setGridLineVisible(false);
        if (axis->orientation() == Qt::Vertical && !valueTitle.isEmpty())
            axis->setTitleText(valueTitle);
    }
}

} // namespace purchaseprices

namespace {
// These names are registry keys. PurchaseChart has to equal the name used in
// RegisterPurchasePriceWindows, or double-clicking a material opens nothing.
const QString MaterialCard = QStringLiteral("TBaseData_Goods_DocuFrm");
const QString PurchaseChart = QStringLiteral("TMarket_PurchaseAnalysis_ListDetailFrm");

QString currentText(const db::DataSet *ds, const QString &field)
{
    // No dataset, a closed or empty one, and an unknown field all give empty text, so callers need
    // only one isEmpty test before using the value.
    if (!ds || !ds->isActive() || ds->isEmpty() || ds->fieldIndex(field) < 0)
        return {};
    return ds->value(field).toString().trimmed();
}

// The arrow picture at the left of a column's cells that hold a value (room left by the text).
void drawArrow(widgets::DataGrid::CellPaint &cell, const QString &prefix)
{
    // An empty cell gets no arrow; testing before the prefix is added matters, because afterwards
    // the text would never be empty.
    if (cell.text.isEmpty()) {
        cell.drawDefault();
        return;
    }
    // The prefix of spaces shifts the text clear of the picture. The picture is painted after the
    // default drawing, since the cell's background would otherwise cover it. It is centred
    // vertically: with the centre at 50 and a picture 12 high, its top is at 44.
    cell.text = prefix + cell.text;
    cell.drawDefault();
    const QImage img = widgets::RowArrowImage();
    cell.painter->drawImage(QPoint(cell.rect.left() + 1, cell.rect.center().y() - img.height() / 2), img);
}
} // namespace

// ---- the price query ----

TPurc_PriceQuery_Analysis_ListRepFrm::TPurc_PriceQuery_Analysis_ListRepFrm(QWidget *parent)
    : TVazozodarir_OperationRptListFrm(parent)
{
    setObjectName(QStringLiteral("Purc_PriceQuery_Analysis_ListRepFrm"));
    setWindowTitle(QStringLiteral("采购价格分析"));
    // The window deletes itself when closed, so pointers to it must not be kept past that point.
    setAttribute(Qt::WA_DeleteOnClose);
    DBGridEh1->setReadOnly(true);
    using widgets::FormatMarker;
    struct Col
    {
        const char *field, *title;
        int width;
        FormatMarker format;
    };
    // The hooks below find their columns by these field names, so a renamed field has to be
    // changed there as well.
    const Col cols[] = {{"ROWNO", "#", 30, FormatMarker::None},
                        {"fstrProductID", "物料代码", 100, FormatMarker::None},
                        {"fstrProductName", "物料名称", 160, FormatMarker::None},
                        {"fdblqty", "最近月采购量", 100, FormatMarker::None},
                        {"fdblcbj", "成本价", 70, FormatMarker::Money},
                        {"Fdbl1", "变化前价格", 80, FormatMarker::Money},
                        {"fdblzjcgj", "最近采购价", 80, FormatMarker::Money},
                        {"fdblbhl", "价格变化率%", 80, FormatMarker::Money}};
    for (const Col &c : cols) {
        widgets::GridColumn *col = DBGridEh1->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width);
        if (c.format != FormatMarker::None)
            col->setFormatMarker(c.format);
    }
    // Last month's quantity with the material's unit; nothing when it bought none.
    DBGridEh1->columnByField(QStringLiteral("fdblqty"))->setTextHook([this](int row, const QVariant &v) {
        // Null gives a blank cell, while a stored zero is still shown with its unit. The unit is
        // read from the row being painted, not from the current record, because the grid paints
        // many rows while the cursor stays on one.
        if (v.isNull())
            return QString();
        const db::Query *q = listQuery();
        const int fi = q ? q->fieldIndex(QStringLiteral("fstrproductunit")) : -1;
        const QString unit = fi < 0 ? QString() : q->valueAt(row, fi).toString().trimmed();
        return QuantityText(v.toDouble()) + QLatin1Char(' ') + unit;
    });
    DBGridEh1->columnByField(QStringLiteral("fdblqty"))->setQuantityHook(QStringLiteral("fstrproductunit"));
    DBGridEh1->setCellDrawHook([](widgets::DataGrid::CellPaint &cell) {
        if (cell.gridColumn && cell.gridColumn->fieldName() == QLatin1String("fstrProductID"))
            drawArrow(cell, QStringLiteral("   "));
        else
            cell.drawDefault();
    });
    // A press on the code's picture opens the material card; a double click the purchase chart.
    connect(DBGridEh1, &widgets::DataGrid::cellPressed, this, [this](int, int column, const QPoint &pos) {
        const widgets::GridColumn *c = DBGridEh1->column(column);
        // Only a press within the picture's area of the code column counts; elsewhere in the cell
        // it just selects.
        if (!c || c->fieldName() != QLatin1String("fstrProductID") || !IsXInColumnButton(*DBGridEh1, column, pos.x()))
            return;
        // The code comes from the current record, not from the row in the signal, so this relies
        // on the press having already moved the dataset to that row.
        const QString id = currentText(listQuery(), QStringLiteral("fstrProductID"));
        if (id.isEmpty() || !IsWindowRegistered(MaterialCard))
            return;
        // The card is called by method name, which avoids depending on its class. The method must
        // stay invokable as locateMaterial with one QString, since a mismatch shows only at run
        // time. The material is located before the window is opened.
        if (QWidget *w = EnsureRegisteredWindow(MaterialCard))
            QMetaObject::invokeMethod(w, "locateMaterial", Q_ARG(QString, id));
        OpenRegisteredWindow(MaterialCard);
    });
    connect(DBGridEh1, &widgets::DataGrid::cellDoubleClicked, this, [this](int, int) { OpenPurchaseChart(); });

    auto *row = new QHBoxLayout;
    row->setContentsMargins(12, 4, 12, 0);
    Label1 = new QLabel(QStringLiteral("双击行查看明细"), Panel2);
    Label1->setObjectName(QStringLiteral("Label1"));
    row->addWidget(Label1);
    row->addStretch();
    // The hint goes above whatever Panel2 already lays out; a panel without a layout simply takes
    // this row as its own.
    if (auto *box = qobject_cast<QBoxLayout *>(Panel2->layout()))
        box->insertLayout(0, row);
    else
        Panel2->setLayout(row);

    // Removes the existing connections from the search action to this form, so that a search runs
    // only NameFilter. It must come before the connect below, which it would otherwise undo too.
    disconnect(actSearch, &QAction::triggered, this, nullptr);
    connect(actSearch, &QAction::triggered, this, [this] { NameFilter(); });

    // The statement, its values and the open-on-show flag are set before FormCreate, which runs
    // last, when the grid and actions are complete.
    const purchaseprices::Statement s = purchaseprices::PriceList();
    ListSQL = s.sql;
    ListParams = s.params;
    OpenOnShow = true;
    FormCreate();
}

void TPurc_PriceQuery_Analysis_ListRepFrm::onFormShow()
{
    resize(620, 360);
    // A name filter left from earlier is switched off, so the window starts with the full list.
    if (db::Query *q = listQuery())
        q->setFiltered(false);
}

void TPurc_PriceQuery_Analysis_ListRepFrm::NameFilter()
{
    db::Query *q = listQuery();
    QString name;
    // Cancelling the question leaves the current filter as it is, whereas confirming an empty name
    // clears it.
    if (!q || !TSyst_SelCusFrm::Ask(QStringLiteral("请输入名称"), name))
        return;
    if (name.isEmpty()) {
        q->setFiltered(false);
        return;
    }
    // The name is captured by value because the filter runs long after this method has returned.
    // Matching ignores case and position, so "abc" keeps "xABCd"; a row without the name field is
    // hidden.
    q->setFilterFunction([name](const db::DataSet &r) {
        const db::Field *f = r.findField(QStringLiteral("fstrProductName"));
        return f && f->asString().contains(name, Qt::CaseInsensitive);
    });
    q->setFiltered(true);
}

// Opens the purchase chart for the current material and returns only after that dialog closes.
// False means nothing was shown: no current material, no registered window, or none created.
bool TPurc_PriceQuery_Analysis_ListRepFrm::OpenPurchaseChart()
{
    const QString id = currentText(listQuery(), QStringLiteral("fstrProductID"));
    if (id.isEmpty() || !IsWindowRegistered(PurchaseChart))
        return false;
    QWidget *w = EnsureRegisteredWindow(PurchaseChart);
    if (!w)
        return false;
    // The material has to be handed over before execModal, which blocks until the chart is closed.
    w->setProperty("CondItemId", id);
    DialogService::current().execModal(w);
    return true;
}

// ---- the supplier trend ----

TPurc_PriceTrend_ListRepFrm::TPurc_PriceTrend_ListRepFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("Purc_PriceTrend_ListRepFrm"));
    setWindowTitle(QStringLiteral("采购分析"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(820, 560);
    // Both queries are children of the form and are destroyed with it. DetailQry feeds the grid,
    // XsGraphQry only the chart.
    DetailQry = new db::Query(this);
    DetailQry->setObjectName(QStringLiteral("DetailQry"));
    XsGraphQry = new db::Query(this);
    XsGraphQry->setObjectName(QStringLiteral("XsGraphQry"));

    DBGridEh1 = new widgets::DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setDataSet(DetailQry);
    struct Col
    {
        const char *field, *title;
        int width;
    };
    const Col cols[] = {{"ROWNO", "*", 30},           {"fdatMakedate", "制单日期", 85},     {"fstrBillNo", "单号", 80},
                        {"fstrBillType", "单据类型", 70}, {"fstrSupplyid", "供应商编号", 80}, {"fstrSupplyName", "供应商名称", 140},
                        {"fdblBillMoney", "金额", 90},  {"fstrMakePerson", "制单人", 60}};
    for (const Col &c : cols)
        DBGridEh1->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width);
    DBGridEh1->columnByField(QStringLiteral("fdatMakedate"))->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DBGridEh1->columnByField(QStringLiteral("fdblBillMoney"))->setFormatMarker(widgets::FormatMarker::Money);
    // Shortens the number for display only; the dataset keeps the full one.
    DBGridEh1->columnByField(QStringLiteral("fstrBillNo"))->setTextHook([](int, const QVariant &v) {
        return v.isNull() ? QString() : billlists::ShortBillNumber(v.toString());
    });
    // The selected cell in the theme's colour; the number with its arrow picture.
    DBGridEh1->setCellDrawHook([](widgets::DataGrid::CellPaint &cell) {
        // Colours are set before either drawing branch below, so the selected cell keeps them with
        // or without an arrow.
        if (cell.current) {
            cell.background = SelectedCellColor;
            cell.foreground = QApplication::palette().color(QPalette::WindowText);
        }
        if (cell.gridColumn && cell.gridColumn->fieldName() == QLatin1String("fstrBillNo"))
            drawArrow(cell, QStringLiteral("    "));
        else
            cell.drawDefault();
    });

    DBChart1 = new widgets::ChartPanel(this);
    DBChart1->setObjectName(QStringLiteral("DBChart1"));
    DBChart1->setMarks(true);
    // Depth starts on to agree with the unticked box below, whose toggle sets the opposite.
    DBChart1->setDepth(true);

    CheckBox1 = new QCheckBox(QStringLiteral("平面图"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool flat) {
        DBChart1->setDepth(!flat);
        drawBars();
    });
    CloseBtn = new QPushButton(QStringLiteral("关闭"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(8, 30, 8, 8);
    // Grid and chart share the spare height 2 to 3, so 500 pixels would split into about 200 and
    // 300.
    box->addWidget(DBGridEh1, 2);
    box->addWidget(DBChart1, 3);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(CheckBox1);
    bottom->addStretch();
    bottom->addWidget(CloseBtn);
    box->addLayout(bottom);
    FormCreate();
}

void TPurc_PriceTrend_ListRepFrm::onFormShow()
{
    try {
        // The detail statement is not built here and must be set before the window is shown. Left
        // empty, the grid stays unfilled but the bars are still loaded.
        if (!DetailSQL.isEmpty())
            OpenSQL(*DetailQry, DetailSQL, DetailParams);
        const purchaseprices::Statement bars = purchaseprices::TrendBars(CurrentPeriodId, SupplierId, SourceBillType);
        OpenSQL(*XsGraphQry, bars.sql, bars.params);
    } catch (...) {
        // Either query failing ends up here: the error is reported instead of escaping into the
        // event loop, and the chart is not drawn. A failed detail query also skips the bars.
        ReportApplicationException(std::current_exception());
        return;
    }
    drawBars();
}

void TPurc_PriceTrend_ListRepFrm::drawBars()
{
    // The box can be toggled while the bar query is closed, for instance after a failed load;
    // nothing is drawn then.
    if (XsGraphQry->isActive())
        purchaseprices::ShowRatioBars(DBChart1, *XsGraphQry, QStringLiteral("金额"), QStringLiteral("金额(元)"));
}

// Has to run before these windows are asked for by name. Only factories are stored here, so a
// window is built when the registry calls its factory, without a parent.
void RegisterPurchasePriceWindows()
{
    RegisterWindow(QStringLiteral("TPurc_PriceQuery_Analysis_ListRepFrm"), WindowKind::List,
                   [] { return new TPurc_PriceQuery_Analysis_ListRepFrm; });
    RegisterWindow(QStringLiteral("TPurc_PriceTrend_ListRepFrm"), WindowKind::Report, [] { return new TPurc_PriceTrend_ListRepFrm; });
    // The purchase chart of one material, opened by the price query and the material card.
    RegisterWindow(QStringLiteral("TMarket_PurchaseAnalysis_ListDetailFrm"), WindowKind::Edit,
                   [] { return new TMarket_PurchaseAnalysis_ListDetailFrm; });
}
