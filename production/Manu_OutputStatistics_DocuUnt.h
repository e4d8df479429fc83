#pragma once
// Output statistics ("工人产量统计表"): the condition dialog, and the summary by employee, machine
// or process it opens, from whose lines the output rows behind them open.
#include "core/FormatAllBillEdtFrm.h"
#include "core/OperationRptListFrm.h"
#include "production/Manu_OutputStatistics_Rules.h"
#include <QDate>

class QLineEdit;
class QPushButton;
class QToolButton;
namespace widgets {
class DataGrid;
class DbDateEdit;
}

// The three summary windows as one class: the grouping sets the caption and the grouping column.
class TManu_OutputStatistics_collectFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
public:
    explicit TManu_OutputStatistics_collectFrm(outstat::Grouping grouping, QWidget *parent = nullptr);

    // The dialog's conditions; empty texts for none.
    QString CondWorker, CondMachine, CondProcess;
    QDate CondStart, CondEnd;
    outstat::Grouping grouping() const { return m_grouping; }

    // The output rows behind the current line.
    void RowDoubleClick();

protected:
    void onFormShow() override;

private:
    outstat::Grouping m_grouping;
};

class TManu_OutputStatistics_DocuFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TManu_OutputStatistics_DocuFrm(QWidget *parent = nullptr);

    QLineEdit *CidEdt = nullptr;    // "职员"
    QLineEdit *DBEditEh2 = nullptr; // "设备"
    QLineEdit *DBEditEh3 = nullptr; // "工序"
    QToolButton *CidBtn = nullptr, *MachineBtn = nullptr, *ProcessBtn = nullptr;
    widgets::DbDateEdit *StartDtp = nullptr; // "从"
    widgets::DbDateEdit *EndDtp = nullptr;   // "到"
    widgets::DataGrid *ListGrd = nullptr;    // the drop-down
    QPushButton *ConfirmBtn = nullptr, *cancelBtn = nullptr;

    void ConfirmClick();

protected:
    void onFormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void dropDown(int tag);
    void dropDownChosen();
};
