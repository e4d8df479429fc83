#pragma once
// The job-ticket picker ("工单"): audited production tickets, newest first, searched by customer,
// printed item, ticket number and manual number; the radios relist one kind. A caller that works
// on tickets still in production (output reports, the progress query) sets the property
// "AllTickets" before the pick: the next showing then lists every ticket of the kind.
#include "core/Choice_DocumentFrm.h"

class TChoice_WorkingBillsFrm : public TChoice_DocumentFrm
{
    Q_OBJECT
    Q_PROPERTY(bool AllTickets READ allTickets WRITE setAllTickets)
public:
    explicit TChoice_WorkingBillsFrm(QWidget *parent = nullptr);

    // Put into the customer and item searches at show.
    QString PresetCustomerName;
    QString PresetProductName;
    // Every ticket for the next showing, not only the audited ones (reset when the pick ends).
    bool allTickets() const { return m_allTickets; }
    void setAllTickets(bool all);

    db::Query *SelQry = nullptr;
    QLineEdit *CustomerEdt = nullptr; // customer name
    QLineEdit *ProductEdt = nullptr;  // "印件名称"
    QLineEdit *ManualEdt = nullptr;   // "手工单号"
    QRadioButton *GdRb = nullptr;
    QRadioButton *DyRb = nullptr;
    QRadioButton *BdRb = nullptr;

protected:
    void onFormShow() override;
    void done(int result) override;

private:
    bool m_allTickets = false;
};

// The picker, created once and kept.
TChoice_WorkingBillsFrm *WorkingBillsForm();
