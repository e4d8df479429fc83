#pragma once
// The job-ticket rows picker ("工单"): product lines of job tickets from the caller's query
// (PickerSQL with bound PickerParams), searched by customer name, ticket number and manual number;
// "本客户工单" relists the caller's customer's tickets, "所有单据" every customer's, samples
// ("打样") left out. Read either as ticked rows (the delivery note's copy) or as the current row
// (a single pick).
#include "core/Choice_DocumentFrm.h"

class TChoice_DocuOfManuFrm : public TChoice_DocumentFrm
{
    Q_OBJECT
    Q_PROPERTY(QString CustomerId MEMBER CustomerId)
public:
    explicit TChoice_DocuOfManuFrm(QWidget *parent = nullptr);

    QString CustomerId; // the caller's customer, for "本客户工单"

    db::Query *SelQry = nullptr;
    QLineEdit *CustomerEdt = nullptr; // customer name
    QLineEdit *ManualEdt = nullptr;   // "手工单号"
    QRadioButton *OwnRb = nullptr;    // "本客户工单"
    QRadioButton *AllRb = nullptr;    // "所有单据"

    // Every column of each ticked row, in the order shown; empty when nothing is ticked.
    QList<QVariantMap> TickedRows() const { return TickedBillRows(); }
    // The same as a list of QVariantMap values, for callers that know the picker by its class name.
    Q_INVOKABLE QVariantList TickedRowList() const;
    // Every column of the current row; empty when there is none.
    QVariantMap CurrentRow() const { return CurrentBillRow(); }

    // Relists audited tickets with undelivered quantity: the customer's (own) or everyone's.
    void ListTickets(bool ownCustomer);

protected:
    void onFormShow() override;
};
