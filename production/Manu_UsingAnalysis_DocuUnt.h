#pragma once
// Material usage analysis ("用料分析"): the condition dialog and the five reports it opens, one
// configured class over the table in Manu_ProductionAnalysis_Rules (detail by job ticket, the
// lines by machine, type or category, and the summary with its pie).
#include "core/FormatAllBillEdtFrm.h"
#include "core/OperationRptListFrm.h"
#include <QDate>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
namespace widgets {
class ChartPanel;
class DbDateEdit;
class GridPie;
}
namespace prodanalysis {
struct UsageReport;
}

class TManu_UsingAnalysise_ListRepFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
    Q_PROPERTY(QDate CondStart MEMBER CondStart)
    Q_PROPERTY(QDate CondEnd MEMBER CondEnd)
    Q_PROPERTY(QString CondSType MEMBER CondSType)
public:
    explicit TManu_UsingAnalysise_ListRepFrm(const prodanalysis::UsageReport &report, QWidget *parent = nullptr);

    // Written by the dialog before the window is shown.
    QDate CondStart, CondEnd;
    QString CondSType;

    QLabel *Label12 = nullptr;           // the heading
    QCheckBox *CheckBox1 = nullptr;      // "比例图" (summary only)
    widgets::ChartPanel *sDbt = nullptr; // the pie (summary only)

    const prodanalysis::UsageReport &report() const { return m_report; }

protected:
    void showEvent(QShowEvent *event) override;
    void onFormShow() override;

private:
    const prodanalysis::UsageReport &m_report;
    widgets::GridPie *m_pie = nullptr;
};

class TManu_UsingAnalysis_ChoiceFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TManu_UsingAnalysis_ChoiceFrm(QWidget *parent = nullptr);

    QRadioButton *db1 = nullptr, *db2 = nullptr, *db3 = nullptr, *db4 = nullptr;
    QCheckBox *CheckBox2 = nullptr; // "明细"
    QCheckBox *CheckBox1 = nullptr; // "汇总"
    widgets::DbDateEdit *StartDtp = nullptr, *EndDtp = nullptr;
    QPushButton *ConfirmBtn = nullptr, *cancelBtn = nullptr;

    void ConfirmClick();

protected:
    void onFormShow() override;
};

// Registers the dialog and the five reports under their names (full edition).
void RegisterUsageAnalysisWindows();
