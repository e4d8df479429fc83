/*
 * Shows one material's purchase lines in a grid and a bar chart of their prices or quantities
 * beneath it. The opener writes CondItemId first; the show handler then loads the lines and calls
 * ShowAnalysis for prices. Choosing from the drop-down list calls ShowAnalysis again, which reruns
 * only the chart query and leaves the grid alone. Both queries read the same CondItemId, so a new
 * material needs a new showing. Closing goes through done, which stores the grid layout that the
 * next showing restores.
 */
#include "purchasing/Market_PurchaseAnalysis_ListDetailUnt.h"
#include "core/TextUtils.h"
#include "core/AppErrorHandler.h"
#include "core/CommonSql.h"
#include "core/DocumentFields.h"
#include "core/GridHelpers.h"
#include "core/ListFormSupport.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/widgets/ChartPanel.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/GridColumn.h"
#include "purchasing/Purc_Price_ListRepUnt.h"
#include <QBoxLayout>
#include <QChartView>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {
// Restoring and saving both use this file with the object name as key; changing either in one
// place only would lose the stored layout.
const QString LayoutFile = QStringLiteral("BaseRegSet.ini");
// This text is shown in the box and is also what ShowAnalysis compares with, so it must equal the
// first entry of the drop-down list. Other text selects the quantity chart.
const QString PriceObject = QStringLiteral("价格分析");

// "value unit" of a row, nothing when the value is empty.
widgets::GridColumn::TextHook withUnit(db::Query *q, const QString &unitField)
{
    // The hook keeps the bare query pointer, so the query must exist for as long as the grid can
    // ask for text.
    return [q, unitField](int row, const QVariant &v) {
        if (v.isNull() || v.toString().trimmed().isEmpty())
            return QString();
        // The index is looked up at each call because reopening the query may move the columns. A
        // negative index means the field is absent; the number then stands without a unit.
        const int fi = q->fieldIndex(unitField);
        const QString unit = fi < 0 ? QString() : q->valueAt(row, fi).toString().trimmed();
        return QuantityText(v.toDouble()) + QLatin1Char(' ') + unit;
    };
}
} // namespace

TMarket_PurchaseAnalysis_ListDetailFrm::TMarket_PurchaseAnalysis_ListDetailFrm(QWidget *parent)
    : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("TMarket_PurchaseAnalysis_ListDetailFrm"));
    setWindowTitle(QStringLiteral("采购分析"));
    MatCgQry = new db::Query(this);
    MatCgQry->setObjectName(QStringLiteral("MatCgQry"));
    XsGraphQry = new db::Query(this);
    XsGraphQry->setObjectName(QStringLiteral("XsGraphQry"));

    DBGridEh1 = new widgets::DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setRowSelect(true);
    DBGridEh1->setDataSet(MatCgQry);
    struct Col
    {
        const char *field, *title;
        int width;
    };
    // Field names are plain Latin-1 while the titles are UTF-8, which is why the loop converts the
    // two differently.
    const Col cols[] = {{"rowno", "*", 30},          {"fdatMakeDate", "制单日期", 85},
                        {"BillType", "单据类型", 70},  {"BillNo", "单号", 70},
                        {"fstrProductName", "供应商", 150}, {"fstrproductstyle", "规格", 90},
                        {"Fdbljs", "辅助数量", 80},    {"fdblProductQuantity", "数量", 90},
                        {"fdblProductPrice", "价格", 80}, {"fdblProductMoney", "金额", 90}};
    for (const Col &c : cols)
        DBGridEh1->addColumn(QLatin1String(c.field), QString::fromUtf8(c.title), c.width);
    // The result of columnByField is used unchecked here and below, so the names asked for have to
    // stay in cols.
    DBGridEh1->columnByField(QStringLiteral("fdatMakeDate"))->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // Shortens the displayed text only; the field keeps the full bill number.
    DBGridEh1->columnByField(QStringLiteral("BillNo"))->setTextHook([](int, const QVariant &v) {
        return v.isNull() ? QString() : docfields::shortBillNumber(v.toString().trimmed());
    });
    DBGridEh1->columnByField(QStringLiteral("Fdbljs"))->setTextHook(withUnit(MatCgQry, QStringLiteral("fstrShowunit")));
    DBGridEh1->columnByField(QStringLiteral("Fdbljs"))->setQuantityHook(QStringLiteral("fstrShowunit"));
    widgets::GridColumn *qty = DBGridEh1->columnByField(QStringLiteral("fdblProductQuantity"));
    qty->setTextHook(withUnit(MatCgQry, QStringLiteral("fstrproductUnit")));
    qty->setQuantityHook(QStringLiteral("fstrproductUnit"));
    qty->setFormatMarker(widgets::FormatMarker::Quantity);
    qty->setFooterKind(widgets::FooterKind::Sum);
    DBGridEh1->columnByField(QStringLiteral("fdblProductPrice"))->setFormatMarker(widgets::FormatMarker::Price);
    widgets::GridColumn *money = DBGridEh1->columnByField(QStringLiteral("fdblProductMoney"));
    money->setFormatMarker(widgets::FormatMarker::Money);
    money->setFooterKind(widgets::FooterKind::Sum);
    DBGridEh1->setFooterVisible(true);

    Pag22Dbt = new widgets::ChartPanel(this);
    Pag22Dbt->setObjectName(QStringLiteral("Pag22Dbt"));
    Pag22Dbt->setMarks(true);
    Pag22Dbt->setDepth(true);
    Pag22Dbt->setLegendVisible(false);
    // Mouse presses on a chart view arrive at its viewport and not at this form, so the filter has
    // to sit there for eventFilter to see them.
    Pag22Dbt->view()->viewport()->installEventFilter(this);

    DBEditEh1 = new widgets::DbEdit(this);
    DBEditEh1->setObjectName(QStringLiteral("DBEditEh1"));
    // The text changes through ShowAnalysis alone, so it agrees with the chart that was asked for.
    DBEditEh1->setCanInput(false);
    // The list button, F2 as well.
    widgets::EditButton listButton;
    listButton.shortcut = QKeySequence(Qt::Key_F2);
    DBEditEh1->addEditButton(listButton);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    // The list is in no layout: it floats over the other controls and stays hidden until the list
    // button is pressed.
    ListBox1->hide();
    InstallListBoxItemDrawing(ListBox1, ColorFromBgr(0x31CFFF), Qt::white);
    CheckBox15 = new QCheckBox(QStringLiteral("平面图"), this);
    CheckBox15->setObjectName(QStringLiteral("CheckBox15"));
    SpeedButton7 = new QPushButton(QStringLiteral("关闭"), this);
    SpeedButton7->setObjectName(QStringLiteral("SpeedButton7"));

    connect(CheckBox15, &QCheckBox::toggled, this, [this](bool flat) { Pag22Dbt->setDepth(!flat); });
    connect(DBEditEh1, &widgets::DbEditBase::editButtonClicked, this, [this] {
        // The point is 16 pixels above the lower edge of the box, in form coordinates; in a box 24
        // pixels high that is 8 below its top.
        const QPoint at = DBEditEh1->mapTo(this, QPoint(0, DBEditEh1->height() - 16));
        ShowDropDownList(2, ListBox1, QStringLiteral("价格分析,数量分析"), DBEditEh1->text(), at, DBEditEh1->width());
    });
    connect(ListBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        ListBox1->hide();
        ShowAnalysis(item->text());
    });
    // QDialog::reject calls done, so this button saves the grid layout too.
    connect(SpeedButton7, &QPushButton::clicked, this, &QDialog::reject);

    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(8, 30, 8, 8);
    box->addWidget(DBGridEh1, 2);
    box->addWidget(Pag22Dbt, 3);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("分析对象"), this));
    bottom->addWidget(DBEditEh1);
    bottom->addWidget(CheckBox15);
    bottom->addStretch();
    bottom->addWidget(SpeedButton7);
    box->addLayout(bottom);
    resize(820, 600);
    // Comes last, when the controls and connections above exist.
    FormCreate();
}

void TMarket_PurchaseAnalysis_ListDetailFrm::onFormShow()
{
    ListBox1->hide();
    try {
        // The window is made once and shown many times; the connection is attached at the first
        // showing and kept for later ones.
        for (db::Query *q : {MatCgQry, XsGraphQry})
            if (!q->connection())
                q->setConnection(&CON());
        // Inside the try, so an error in restoring or loading is reported and the window still
        // appears.
        listform::RestoreListLayout(*DBGridEh1, LayoutFile, objectName(), false);
        const purchaseprices::Statement s = purchaseprices::MaterialLines(CondItemId);
        OpenSQL(*MatCgQry, s.sql, s.params);
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
    // Runs even if the lines above could not be loaded, and brings each showing back to prices,
    // whatever was chosen last time.
    ShowAnalysis(PriceObject);
}

void TMarket_PurchaseAnalysis_ListDetailFrm::ShowAnalysis(const QString &object)
{
    const bool price = object == PriceObject;
    DBEditEh1->setText(price ? PriceObject : QStringLiteral("数量分析"));
    Pag22Dbt->setTitle(price ? QStringLiteral("价格走势变化图") : QStringLiteral("数量走势变化图"));
    try {
        // The bills behind the bars depend on PaymentSourceType, so the chart may cover other
        // lines than the grid above it.
        const purchaseprices::Statement s = purchaseprices::MaterialPoints(CondItemId, PaymentSourceType, price);
        OpenSQL(*XsGraphQry, s.sql, s.params);
    } catch (...) {
        ReportApplicationException(std::current_exception());
        // Without this return the bars would be drawn from a query that has just failed to open.
        return;
    }
    purchaseprices::ShowRatioBars(Pag22Dbt, *XsGraphQry, price ? QStringLiteral("价格") : QStringLiteral("数量"), QString());
}

void TMarket_PurchaseAnalysis_ListDetailFrm::done(int result)
{
    // Every way of closing that ends in done passes here, so the layout is saved whether the
    // dialog is accepted or rejected.
    listform::SaveListLayout(*DBGridEh1, LayoutFile, objectName(), false);
    ListBox1->hide();
    TVazozodarir_FormatAllBillEdtFrm::done(result);
}

void TMarket_PurchaseAnalysis_ListDetailFrm::mousePressEvent(QMouseEvent *event)
{
    // Catches presses on the form's own surface; those that a child control accepts do not come
    // this far.
    ListBox1->hide();
    TVazozodarir_FormatAllBillEdtFrm::mousePressEvent(event);
}

bool TMarket_PurchaseAnalysis_ListDetailFrm::eventFilter(QObject *watched, QEvent *event)
{
    // A press on the chart closes the list too.
    if (event->type() == QEvent::MouseButtonPress && watched != ListBox1)
        ListBox1->hide();
    // The press is passed on to the base class and not swallowed, so the chart still receives its
    // clicks.
    return TVazozodarir_FormatAllBillEdtFrm::eventFilter(watched, event);
}
