#pragma once
// "企业经营分析": the business dashboard. Four bar charts of the year by month against the year
// before (ticket profit, sales, receivables, payables) behind a hand-drawn tab strip, today's
// bills and money figures, the cash and bank balances, and two favourite lists whose double click
// runs the main-window action they name. Made anew at each opening.
#include "core/FormatAllBillEdtFrm.h"

class QCheckBox;
class QGroupBox;
class QStackedWidget;
namespace db {
class Query;
}
namespace widgets {
class ChartPanel;
class DataGrid;
}

class TFinan_EnterpriseBusinessAnalysis_ListRepFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TFinan_EnterpriseBusinessAnalysis_ListRepFrm(QWidget *parent = nullptr);

    static constexpr int PageCount = 4;
    QWidget *CanvasImg = nullptr;             // the tab strip
    QWidget *clickImg[PageCount] = {};        // clickImg1 … clickImg4 over its tabs
    QStackedWidget *PageControl1 = nullptr;
    widgets::ChartPanel *Chart[PageCount] = {};  // DBChart1 … DBChart4
    QCheckBox *ThisYearChk[PageCount] = {};      // "本年度"
    QCheckBox *LastYearChk[PageCount] = {};      // "上年度"
    QCheckBox *DepthChk[PageCount] = {};         // "立体图"
    db::Query *ChartTbl[PageCount][2] = {};      // this year, last year

    QGroupBox *ZxGrp = nullptr, *Zx1Grp = nullptr, *CashGrp = nullptr, *ReportGrp = nullptr, *Report1Grp = nullptr;
    db::Query *ZxQry = nullptr, *ZxQry1 = nullptr, *ZxQry2 = nullptr, *ReportQry = nullptr, *ReportQry1 = nullptr;
    widgets::DataGrid *ZxGrid = nullptr, *ZxGrid1 = nullptr, *CashGrid = nullptr, *ReportGrid = nullptr,
                      *ReportGrid1 = nullptr;

    // The tab shown (0 … 3).
    int selectedTab() const { return m_tab; }

protected:
    void onFormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildCharts(QWidget *host);
    void buildLists(QWidget *host);
    void selectTab(int index);
    void tabClicked(int index);
    void loadPage(int page);
    void drawPage(int page);
    void yearBoxClicked(int page);
    void paintStrip();
    void runRowAction(db::Query *q, const char *field, QString (*action)(const QString &));
    void runFavourite(db::Query *q);
    int m_tab = 0;
};

void RegisterEnterpriseDashboard();
