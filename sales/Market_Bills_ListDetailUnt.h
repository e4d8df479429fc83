#pragma once
// The bills of one kind behind one customer's receivable over a period ("单据详细"), from the
// receivable postings, opened by the receivables reports; the arrow column opens a bill in the
// window of its kind. The opener writes the customer, the kind and the days (under both names the
// reports use) and the captions of CustomerLbl and Label1 before showing it.
#include "core/OperationRptListFrm.h"

class QLabel;

class TMarket_Bills_ListDetailFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
    Q_PROPERTY(QString CondId MEMBER CondId)
    Q_PROPERTY(QString ReportCustomerId MEMBER CondId)
    Q_PROPERTY(QString CondBillType MEMBER CondBillType)
    Q_PROPERTY(QString ReportBillKind MEMBER CondBillType)
    Q_PROPERTY(QString CondStart MEMBER CondStart)
    Q_PROPERTY(QString ReportStartDate MEMBER CondStart)
    Q_PROPERTY(QString CondEnd MEMBER CondEnd)
    Q_PROPERTY(QString ReportEndDate MEMBER CondEnd)
public:
    explicit TMarket_Bills_ListDetailFrm(QWidget *parent = nullptr);

    // The customer, the kind ("送货单" … "发票调整") and the first and last day ("yyyy-MM-dd").
    QString CondId, CondBillType, CondStart, CondEnd;

    QLabel *Label1 = nullptr;      // the period line
    QLabel *CustomerLbl = nullptr; // the customer's name

    // The list statement and the filter's condition from the inputs.
    void Prepare();
    // The bill of the current row in the window of its kind; false when nothing opens.
    bool OpenCurrentBill();

protected:
    void showEvent(QShowEvent *event) override;
};
