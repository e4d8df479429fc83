#pragma once
// The job-ticket picker ("工单"): audited production tickets, newest first, searched by customer,
// printed item, ticket number and manual number; the radios relist one kind.
#include "core/FormatSelFrm.h"

class QLineEdit;
class QRadioButton;
namespace db {
class Query;
}

class TChoice_WorkingBillsFrm : public TVazozodarir_FormatSelFrm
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

    // Relists the tickets of one kind ("工单", "打样", "补单"), audited or not.
    void ListKind(const QString &kind);
    // Applies the searches (all typed texts must be contained).
    void ApplySearch();

protected:
    void onFormShow() override;
};

// The picker, created once and kept.
TChoice_WorkingBillsFrm *WorkingBillsForm();
