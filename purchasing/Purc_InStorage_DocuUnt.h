#pragma once
// The purchase receipt ("采购入库", bill type RKD): goods received from a supplier.
#include "purchasing/PurchaseDocuFrm.h"

class TPurc_InStorage_DocuFrm : public TPurc_DocuFrm
{
    Q_OBJECT
public:
    explicit TPurc_InStorage_DocuFrm(QWidget *parent = nullptr);

    QAction *OrderItm = nullptr; // copy-from "采购订单"
    QToolButton *UpBtn = nullptr; // simple edition "上查"

    void SupplierBtnClick();
    void MaterialBtnClick();
    // Pull: lines of one audited, open order of the supplier.
    void PullFromOrder();
    // A new receipt from an order (its current row): header and lines, pushed or pulled.
    void FillFromOrder(const db::DataSet &order, bool push, const QList<int> &lines = {});
    void DrillUpClick();

protected:
    void onNewBill(db::DataSet &ds) override;
    void checksBeforeSave(db::DataSet &ds) override;
    void onFormShow() override;
};
