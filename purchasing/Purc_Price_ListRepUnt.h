#pragma once
// The purchase price query ("采购价格分析": every material with last month's purchases, its cost,
// newest and previous purchase price and their change, from SP_Cggl_Rpt_CgpriceList) and the
// supplier trend ("采购分析": a supplier's bills of one kind in a date range, and a bar per month
// of their amounts from SP_Cggl_Rpt_CgfxDetail). The statements are in Purc_Price_Rules.h;
// every value in them is bound.
#include "core/FormatAllBillEdtFrm.h"
#include "core/OperationRptListFrm.h"

class QCheckBox;
class QLabel;
class QPushButton;
namespace db {
class DataSet;
class Query;
}
namespace widgets {
class ChartPanel;
class DataGrid;
}

#include "purchasing/Purc_Price_Rules.h"

namespace purchaseprices {

// Bars of ID and Ratio of the rows, one series, no legend and no grid lines; the value axis
// titled when a title is given.
void ShowRatioBars(widgets::ChartPanel *chart, const db::DataSet &rows, const QString &series, const QString &valueTitle);

} // namespace purchaseprices

class TPurc_PriceQuery_Analysis_ListRepFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
public:
    explicit TPurc_PriceQuery_Analysis_ListRepFrm(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr; // "双击行查看明细"

    // "筛选": the name prompt; a name keeps the materials whose name holds it, an empty one all.
    void NameFilter();
    // The month-by-month purchase chart of the current row's material (when that window exists).
    bool OpenPurchaseChart();

protected:
    void onFormShow() override;
};

class TPurc_PriceTrend_ListRepFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
    Q_PROPERTY(QString DetailSQL MEMBER DetailSQL)
    Q_PROPERTY(QVariantMap DetailParams MEMBER DetailParams)
    Q_PROPERTY(QString SourceBillType MEMBER SourceBillType)
    Q_PROPERTY(QString SupplierId MEMBER SupplierId)
public:
    explicit TPurc_PriceTrend_ListRepFrm(QWidget *parent = nullptr);

    // Set by the caller before showing: the bills' statement and its values (TrendBills), the
    // kind the bars sum and the supplier.
    QString DetailSQL;
    QVariantMap DetailParams;
    QString SourceBillType;
    QString SupplierId;

    widgets::DataGrid *DBGridEh1 = nullptr;
    db::Query *DetailQry = nullptr;
    db::Query *XsGraphQry = nullptr;
    widgets::ChartPanel *DBChart1 = nullptr;
    QCheckBox *CheckBox1 = nullptr; // "平面图"
    QPushButton *CloseBtn = nullptr;

protected:
    void onFormShow() override;

private:
    void drawBars();
};

// Registers both windows (full edition).
void RegisterPurchasePriceWindows();
