#pragma once
// The purchase chart of one material ("采购分析"): every audited purchase receipt and return line
// of the material (SP_Cggl_Rpt_CgMatDetail) above, and a bar per audited purchase line of the
// bills the payables basis names (invoices or receipts), in date, bill and line order, of its
// price or quantity ("价格分析", "数量分析"). Made once; the opener writes the material into
// CondItemId (or MaterialId) before each showing.
#include "core/FormatAllBillEdtFrm.h"

class QCheckBox;
class QListWidget;
class QPushButton;
namespace db {
class Query;
}
namespace widgets {
class ChartPanel;
class DataGrid;
class DbEdit;
}

class TMarket_PurchaseAnalysis_ListDetailFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
    Q_PROPERTY(QString CondItemId MEMBER CondItemId)
    Q_PROPERTY(QString MaterialId MEMBER CondItemId)
public:
    explicit TMarket_PurchaseAnalysis_ListDetailFrm(QWidget *parent = nullptr);

    QString CondItemId;

    widgets::DataGrid *DBGridEh1 = nullptr;
    db::Query *MatCgQry = nullptr;
    db::Query *XsGraphQry = nullptr;
    widgets::ChartPanel *Pag22Dbt = nullptr;
    widgets::DbEdit *DBEditEh1 = nullptr; // "价格分析" / "数量分析"
    QListWidget *ListBox1 = nullptr;
    QCheckBox *CheckBox15 = nullptr;      // "平面图"
    QPushButton *SpeedButton7 = nullptr;  // close

    // The chart of the analysis object ("价格分析", else quantities).
    void ShowAnalysis(const QString &object);

protected:
    void onFormShow() override;
    void done(int result) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
