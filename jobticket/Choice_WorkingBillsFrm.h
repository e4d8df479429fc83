#pragma once
// The job-ticket picker ("工单"): audited production tickets, newest first, searched by customer,
// printed item, ticket number and manual number; the radios relist one kind.
#include "core/Choice_DocumentFrm.h"

class TChoice_WorkingBillsFrm : public TChoice_DocumentFrm
{
    Q_OBJECT
public:
    explicit TChoice_WorkingBillsFrm(QWidget *parent = nullptr);

    // Put into the customer and item searches at show.
    QString PresetCustomerName;
    QString PresetProductName;

    db::Query *SelQry = nullptr;
    QLineEdit *CustomerEdt = nullptr; // customer name
    QLineEdit *ProductEdt = nullptr;  // "印件名称"
    QLineEdit *ManualEdt = nullptr;   // "手工单号"
    QRadioButton *GdRb = nullptr;
    QRadioButton *DyRb = nullptr;
    QRadioButton *BdRb = nullptr;

protected:
    void onFormShow() override;
};

// The picker, created once and kept.
TChoice_WorkingBillsFrm *WorkingBillsForm();
