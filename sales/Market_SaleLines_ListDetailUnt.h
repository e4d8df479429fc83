#pragma once
// The line registers of the sales side: "报价单明细" (one row per quotation line, Sale_BJD_View) and
// "销售订单明细" (one row per sales order line, Sale_YWD_View), the audited lines of the default
// window (from the start of last month to the login day) when they open; the filter tree at the
// left chooses all lines, order state or (orders) periods, delivery and production state, and
// filters by customer, salesman or (quotations) maker. A press in the picture column opens the
// line's bill in its document window, modally.
#include "core/OperationRptListFrm.h"
#include "sales/Market_SaleLists_Rules.h"

namespace production {
class ProduceFilterTree;
}

class TMarket_SaleLines_ListDetailFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
public:
    production::ProduceFilterTree *LeftTrew = nullptr;

    // Opens the current line's bill in its document window, modally.
    bool OpenCurrentBill();

protected:
    TMarket_SaleLines_ListDetailFrm(salelists::Bills kind, QWidget *parent);
    void onFormShow() override;

private:
    salelists::Bills m_kind;
};

class TMarket_Quotation_ListDetailFrm : public TMarket_SaleLines_ListDetailFrm
{
    Q_OBJECT
public:
    explicit TMarket_Quotation_ListDetailFrm(QWidget *parent = nullptr);
};

class TMarket_SellOrder_ListDetailFrm : public TMarket_SaleLines_ListDetailFrm
{
    Q_OBJECT
public:
    explicit TMarket_SellOrder_ListDetailFrm(QWidget *parent = nullptr);
};

namespace salelists {
// The document window of a bill kind and the bill of the list's current row opened in it,
// modally (the lists of this file and the open-task lists).
bool OpenBillOfRow(Bills kind, db::DataSet &rows);
// The lines' bill-number column shows the running tail of six characters.
void ShowShortBillNo(widgets::DataGrid *grid, const QString &field);
} // namespace salelists
