#pragma once
// The sales statement ("销售对帐清单"): one customer's audited delivery and return lines over a
// period, printed as the customer's statement; and its condition dialog, which stays open behind
// the statement and keeps the customer last entered.
#include "core/OperationRptListFrm.h"
#include "core/Syst_ConditionDlgs.h"

class QLabel;

class TChoice_Customer1Frm : public TSyst_CustomerFrm
{
    Q_OBJECT
public:
    explicit TChoice_Customer1Frm(QWidget *parent = nullptr);
};

class TMarket_SaleCheck_ListRepFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
    Q_PROPERTY(QString CondId MEMBER CondId)
    Q_PROPERTY(QString CondStart MEMBER CondStart)
    Q_PROPERTY(QString CondEnd MEMBER CondEnd)
    // The names the customer dialog hands the same values under.
    Q_PROPERTY(QString CustomerId MEMBER CondId)
    Q_PROPERTY(QString StartDateText MEMBER CondStart)
    Q_PROPERTY(QString EndDateText MEMBER CondEnd)
public:
    explicit TMarket_SaleCheck_ListRepFrm(QWidget *parent = nullptr);

    // The customer code and the period as texts (as the dates were shown where they were chosen).
    QString CondId, CondStart, CondEnd;
    db::Query *CustomerDzbQry = nullptr;
    QLabel *Label1 = nullptr;      // "日期从 start 到 end"
    QLabel *CustomerLbl = nullptr; // the customer's name

    // "筛选": a new customer and period; false when the dialog was cancelled.
    bool FilterClick();
    bool PrintStatement();

protected:
    void onFormShow() override;

private:
    void load();
};
