#pragma once
// Employee performance ("员工绩效考核"): piece wages, created value and sales figures of a
// period by employee, department or position, as the server works them out.
#include "core/OperationRptListFrm.h"

class QPushButton;
class QRadioButton;
namespace widgets {
class DbDateEdit;
}

class TManu_EmployeePerformanceCheck_ListRepFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
public:
    explicit TManu_EmployeePerformanceCheck_ListRepFrm(QWidget *parent = nullptr);

    widgets::DbDateEdit *StartDtp = nullptr; // "从"
    widgets::DbDateEdit *EndDtp = nullptr;   // "到"
    QRadioButton *RadioButton1 = nullptr;    // "按员工"
    QRadioButton *RadioButton2 = nullptr;    // "按部门"
    QRadioButton *RadioButton3 = nullptr;    // "按职位"
    QPushButton *ConfirmBtn = nullptr;

    // 0 by employee, 1 by department, 2 by position.
    int kind() const;
    void ConfirmClick();

protected:
    void showEvent(QShowEvent *event) override;
    void onFormShow() override;

private:
    void prepare();
    void showKindColumns();
    bool m_prepared = false;
};
