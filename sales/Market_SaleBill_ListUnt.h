#pragma once
// The quotation list ("报价单") and the sales order list ("销售订单"): one row per bill, the audited
// bills of the default window (from the start of last month to the current period's end) when
// they open; the switch "未审核单据" lists every unaudited bill instead; the filter tree at the left
// chooses all bills, order state or (orders) periods, delivery and production state, and filters
// by customer, salesman or (quotations) maker. A bill opens in its document window.
#include "core/OperationDocuListFrm.h"
#include "sales/Market_SaleLists_Rules.h"

class QCheckBox;
namespace production {
class ProduceFilterTree;
}

class TMarket_SaleBill_ListFrm : public TVazozodarir_OperationDocuListFrm
{
    Q_OBJECT
public:
    QCheckBox *CheckBox1 = nullptr; // "未审核单据"
    production::ProduceFilterTree *LeftTrew = nullptr;

    // The switch: the unaudited bills, or the creation list again.
    void CheckBox1Click();

protected:
    TMarket_SaleBill_ListFrm(salelists::Bills kind, QWidget *parent);
    void onBeforeOpen() override;

private:
    void applyCondition();
    salelists::Bills m_kind;
};

class TMarket_Quotation_ListFrm : public TMarket_SaleBill_ListFrm
{
    Q_OBJECT
public:
    explicit TMarket_Quotation_ListFrm(QWidget *parent = nullptr);
};

class TMarket_Order_ListFrm : public TMarket_SaleBill_ListFrm
{
    Q_OBJECT
public:
    explicit TMarket_Order_ListFrm(QWidget *parent = nullptr);
};
