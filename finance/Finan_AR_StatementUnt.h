#pragma once
// The uncleared receivables of a customer at a closing date ("未清到期应收(按客户)") and the
// customer statement ("客户对帐表"): both read the values their opener hands them and open the
// listed bills by their kind.
#include "core/OperationRptListFrm.h"

class QCheckBox;
class QLabel;
class QLineEdit;

class TFinan_NotGatheringDocu_ListRepFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
    Q_PROPERTY(QString ReportCustomerId MEMBER ReportCustomerId)
    Q_PROPERTY(QString ClosingDate MEMBER ClosingDate)
    // The names some documents hand the same values under.
    Q_PROPERTY(QString CustomerId MEMBER ReportCustomerId)
    Q_PROPERTY(QString JzDate MEMBER ClosingDate)
public:
    explicit TFinan_NotGatheringDocu_ListRepFrm(QWidget *parent = nullptr);
    QString ReportCustomerId, ClosingDate;
    QLabel *Label12 = nullptr;
    // Opens the current row's bill ("送货单", "销售发票"); false for any other kind.
    bool OpenCurrentBill();

protected:
    void onFormShow() override;
};

class TFinan_CheckCusAccounts_ListRepFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
    Q_PROPERTY(QString ReportCustomerId MEMBER ReportCustomerId)
    Q_PROPERTY(QString ReportStartDate MEMBER ReportStartDate)
    Q_PROPERTY(QString ReportEndDate MEMBER ReportEndDate)
    Q_PROPERTY(QString CustomerId MEMBER ReportCustomerId)
    Q_PROPERTY(QString StartDateText MEMBER ReportStartDate)
    Q_PROPERTY(QString EndDateText MEMBER ReportEndDate)
public:
    explicit TFinan_CheckCusAccounts_ListRepFrm(QWidget *parent = nullptr);
    QString ReportCustomerId, ReportStartDate, ReportEndDate;
    QLabel *Label1 = nullptr, *CustomerLbl = nullptr;
    QCheckBox *DetailChk = nullptr;  // "不显示明细"
    QCheckBox *MonthsChk = nullptr;  // "默认显示前 N 个月"
    QLineEdit *MonthsEdt = nullptr;

    // Opens the current row's bill by its kind; false when the kind has no window.
    bool OpenCurrentBill();
    void FilterClick();
    bool PrintStatement();

protected:
    void onFormShow() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void load();
};

// The adjustment card on one adjustment ("调整单"), shown modally: the opener of that kind.
bool OpenAdjustmentCard(const QString &tjd);
