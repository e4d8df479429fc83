#pragma once
// Money that came in and went out: the receipt and payment details ("收款明细", "付款明细"), one
// row per money line of an audited receipt or payment with a filter tree and the bill opened from
// the row's arrow, and the fee analysis ("费用分析"): the paid amounts by fee over a date range
// with a pie, and one fee's twelve-month curve.
#include "core/FormatAllBillEdtFrm.h"
#include "sales/BillRegister_Rules.h"
#include <QDate>

class QDateEdit;
class QPushButton;
namespace db {
class Query;
}
namespace widgets {
class ChartPanel;
class DataGrid;
}

namespace moneydetail {

// The two detail lists as line-register descriptions (one row per money line, the line id after
// the bill number).
billreg::Description PaymentDetail();
billreg::Description GatheringDetail();

struct Statement
{
    QString sql;
    QVariantMap params;
};
// The fee sums of the days start … end (both shown days; the end is taken up to the next day).
Statement FeeSums(const QDate &start, const QDate &end);
// One fee's twelve periods up to period ("yyyyMM").
Statement FeeCurve(const QString &period, const QString &fee);

} // namespace moneydetail

// "费用分析": made once, hidden when closed, reloaded on the default range at every showing.
class TFinan_Fee_Analysis_ListRepFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TFinan_Fee_Analysis_ListRepFrm(QWidget *parent = nullptr);

    QDateEdit *StartDtp = nullptr, *EndDtp = nullptr;
    QPushButton *QueryBtn = nullptr;
    widgets::DataGrid *DBGridEh1 = nullptr;   // the fee sums
    db::Query *FeeQry = nullptr;
    db::Query *CurveQry = nullptr;
    widgets::ChartPanel *PieChart = nullptr;  // "费用支出情况"
    widgets::ChartPanel *CurveChart = nullptr; // "费用曲线图"

    // Loads the fee sums of the days start … end and draws the pie.
    void LoadFees(const QDate &start, const QDate &end);
    // The curve of the current fee row in the current period; nothing without fee rows.
    void ShowCurve();

protected:
    void onFormShow() override;
};

// Registers the two detail lists and the fee analysis.
void RegisterMoneyDetailWindows();
