#pragma once
// The sales open-task lists: the audited sales order lines not yet delivered ("未送货销售订单"),
// those with nothing produced yet ("未生产订单") and the audited quotation lines not yet taken into
// orders ("未清报价"). Each closes one line by hand ("调整" in the grid's context menu) for the user
// who holds its right; the picture column opens the line's bill.
#include "core/OperationRptListFrm.h"

class QCheckBox;
class QMenu;
namespace production {
class ProduceFilterTree;
}

class TMarket_NotDeliverGoods_SellBills_ListRepFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
public:
    explicit TMarket_NotDeliverGoods_SellBills_ListRepFrm(QWidget *parent = nullptr);

    QCheckBox *CheckBox1 = nullptr; // "完工未送货"
    QMenu *PopupMenu1 = nullptr;
    QAction *N4 = nullptr; // "调整"

    // The switch: only the undelivered lines with production, or all of them again.
    void CheckBox1Click();

protected:
    void onFormShow() override;
};

class TMarket_Bill_NotProduce_ListRepFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
public:
    explicit TMarket_Bill_NotProduce_ListRepFrm(QWidget *parent = nullptr);

    QMenu *PopupMenu1 = nullptr;
    QAction *N4 = nullptr; // "调整"

protected:
    void onFormShow() override;
};

class TMarket_NotClearQuote_ListRepFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
public:
    explicit TMarket_NotClearQuote_ListRepFrm(QWidget *parent = nullptr);

    production::ProduceFilterTree *LeftTrew = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *N4 = nullptr; // "调整"

protected:
    void onFormShow() override;
};
