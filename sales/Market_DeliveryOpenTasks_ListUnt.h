#pragma once
// The delivery open-task lists (full edition): the delivery lines not yet invoiced ("未开票送货清单")
// and the finished-goods receipt lines not yet delivered ("未送货成品入库单"). Both carry the filter
// tree and close a line by hand ("调整" in the grid's context menu); ticked receipt lines become a
// new delivery note.
#include "core/OperationRptListFrm.h"

class QMenu;
namespace production {
class ProduceFilterTree;
}

class TMarket_NotInvoice_Deliverlisting_ListRepFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
public:
    explicit TMarket_NotInvoice_Deliverlisting_ListRepFrm(QWidget *parent = nullptr);

    production::ProduceFilterTree *LeftTrew = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *N4 = nullptr; // "调整"

    bool OpenCurrentNote();

protected:
    void onFormShow() override;
};

class TMarket_Bill_NotDeliverGoods_ListRepFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
public:
    explicit TMarket_Bill_NotDeliverGoods_ListRepFrm(QWidget *parent = nullptr);

    production::ProduceFilterTree *LeftTrew = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *N4 = nullptr; // "调整"

    // CanCBtn: the ticked lines into a new delivery note, shown modally; the list reopens after.
    void PushClick();

protected:
    void onFormShow() override;
};
