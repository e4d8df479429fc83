#pragma once
// The 27 sales statistics as one configured report: the table in Market_SaleAnalysis_Rules gives
// each window's caption, procedure, split, columns, chart and drill. The windows with a chart switch
// between the grid and a pie ("比例图").
#include "core/OperationRptListFrm.h"
#include <QDate>

class QCheckBox;
class QLabel;
namespace widgets {
class ChartPanel;
class GridPie;
}
namespace xsfx {
struct StatWindow;
}

class TMarket_SaleStatistics_ListRepFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
    Q_PROPERTY(QString CondId MEMBER CondId)
    Q_PROPERTY(QString CondName MEMBER CondName)
    Q_PROPERTY(QString CondSType MEMBER CondSType)
    Q_PROPERTY(QDate CondStart MEMBER CondStart)
    Q_PROPERTY(QDate CondEnd MEMBER CondEnd)
public:
    explicit TMarket_SaleStatistics_ListRepFrm(const xsfx::StatWindow &config, QWidget *parent = nullptr);

    // Written by the sales-analysis dialog before the window is shown.
    QString CondId, CondName, CondSType;
    QDate CondStart, CondEnd;

    QLabel *Label12 = nullptr;             // the heading
    QLabel *Label1 = nullptr;              // "双击行查看明细" (drill windows only)
    QCheckBox *CheckBox1 = nullptr;        // "比例图" (chart windows only)
    widgets::ChartPanel *sDbt = nullptr;   // the pie (chart windows only)

    const xsfx::StatWindow &config() const { return m_config; }
    // The drill of the current row (invoice and delivery by customer).
    void RowDoubleClick();

protected:
    void showEvent(QShowEvent *event) override;
    void onFormShow() override;

private:
    void fillChart();

    const xsfx::StatWindow &m_config;
    widgets::GridPie *m_pie = nullptr;
};

// Registers the 27 windows under their names (full edition).
void RegisterSaleStatisticsWindows();
