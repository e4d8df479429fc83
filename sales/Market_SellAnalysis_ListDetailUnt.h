#pragma once
// The bills behind one customer of the invoice statistics, with the customer's sales of the last
// twelve periods as bars ("平面图" flat, else shaded).
#include "core/FormatAllBillEdtFrm.h"
#include <QDate>

class QCheckBox;
namespace db {
class Query;
}
namespace widgets {
class ChartPanel;
class DataGrid;
}

class TMarket_SellAnalysis_ListDetailFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
    Q_PROPERTY(QString CondId MEMBER CondId)
    Q_PROPERTY(QString CondSType MEMBER CondSType)
    Q_PROPERTY(QDate CondStart MEMBER CondStart)
    Q_PROPERTY(QDate CondEnd MEMBER CondEnd)
public:
    explicit TMarket_SellAnalysis_ListDetailFrm(QWidget *parent = nullptr);

    // The customer, the kind of bill the bars sum, and the days of the listed bills.
    QString CondId, CondSType;
    QDate CondStart, CondEnd;

    widgets::DataGrid *DBGridEh1 = nullptr;
    db::Query *SaleQry = nullptr;
    db::Query *XsGraphQry = nullptr;
    widgets::ChartPanel *Pag22Dbt = nullptr;
    QCheckBox *CheckBox15 = nullptr; // "平面图"

protected:
    void onFormShow() override;
};
