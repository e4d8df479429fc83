#pragma once
// The purchase order ("采购订单", bill type SOD): what is ordered from one supplier.
#include "purchasing/PurchaseDocuFrm.h"
#include "purchasing/Purc_Order_Rules.h"

namespace widgets {
class DataGrid;
}

class TPurc_Order_DocuFrm : public TPurc_DocuFrm
{
    Q_OBJECT
public:
    explicit TPurc_Order_DocuFrm(QWidget *parent = nullptr);

    QAction *N_Purc_InStorage_DocuFrm = nullptr; // copy-to "采购入库"
    QAction *N_Purc_Order_DocuFrm = nullptr;     // copy-to "新采购订单"
    QAction *GydItm = nullptr;                   // copy-from "工艺单"
    QAction *DownItm = nullptr;                  // "下查"
    QToolButton *DownBtn = nullptr;              // simple edition "下查"
    QToolButton *SupplierCardBtn = nullptr;      // the supplier card, while a supplier is set
    widgets::DbEdit *SupplierEdt = nullptr;               // the supplier code, its picker button beside it
    widgets::DbEdit *DeliveryEdt = nullptr, *ContactEdt = nullptr, *ShipperEdt = nullptr, *PayTermsEdt = nullptr,
                    *QualityEdt = nullptr, *DiscountRateEdt = nullptr, *DiscountEdt = nullptr;
    enum List {
        ListDelivery = purchase::OrderListDelivery,
        ListContact = purchase::OrderListContact,
        ListShipper = purchase::OrderListShipper,
        ListPayTerms = purchase::OrderListPayTerms,
        ListQuality = purchase::OrderListQuality
    };

    void SupplierBtnClick();
    void MaterialBtnClick();
    void JobTicketLinesClick();
    // Replaces the lines by job-ticket material needs (rows by lower-case column name of the
    // needs picker); the remark names the tickets ("基于工艺单 ,…").
    void AddJobTicketLines(const QList<QVariantMap> &rows);
    // The simple edition's pickers: several materials at once ("选择物料"), ticket material
    // lines ("工单材料").
    void AddSimpleMaterialLines();
    void AddSimpleTicketMaterialLines();
    // Push: a new purchase receipt of this order's lines (what is still to arrive).
    void PushToReceipt();
    void CopyOrderClick();
    void DrillDownClick();
    // The header drop-downs: shown under their edit; a chosen row fills the header.
    void ShowList(int no);
    void ApplyListRow(int no);
    // A typed discount rate (percent) or amount: the other figure, the lines' tax and the totals.
    void DiscountRateTyped(double rate);
    void DiscountAmountTyped(double amount);

protected:
    void onNewBill(db::DataSet &ds) override;
    void checksBeforeSave(db::DataSet &ds) override;
    void onSaveChecks(db::DataSet &ds) override;
    void onFormShow() override;
    void onListRowChosen(int no) override { ApplyListRow(no); }

private:
    void buildDropDowns();
    void applyDiscountRate(double rate);
};
