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
    QAction *N_Finan_Payment_DocuFrm = nullptr; // copy-to "付款单" (full edition, while the payment window is installed)
    QAction *N_Purc_Invoice_EdtFrm = nullptr; // copy-to "采购发票" (full edition)
    QAction *UpItm = nullptr;          // full edition "上查"
    QAction *DownInvoiceItm = nullptr; // full edition "下查" > "采购发票"
    QAction *DownPaymentItm = nullptr; // full edition "下查" > "付款单"
    QAction *N_Purc_ReturnGoods_DocuFrm = nullptr; // copy-to "采购退货" (full edition)
    QAction *DownReturnItm = nullptr;              // "下查" → "采购退货" (full edition)

    void SupplierBtnClick();
    void MaterialBtnClick();
    // The warehouse column's plus button: the line takes the picked warehouse.
    void WarehouseBtnClick();
    // Pull: lines of one audited, open order of the supplier.
    void PullFromOrder();
    // A new receipt from an order (its current row): header and lines, pushed or pulled.
    void FillFromOrder(const db::DataSet &order, bool push, const QList<int> &lines = {});
    void DrillUpClick();
    // The audited receipt carried on into a new payment: the supplier's opening payable, its
    // unused advances and this receipt's open amount, proposed in full.
    void PushToPayment();
    // The audited receipt carried on into a new purchase invoice.
    void PushToInvoice();
    void DrillDownInvoice();
    void DrillDownPayment();
    // The audited receipt carried on into a new purchase return, and the first return naming it.
    void PushToReturn();
    void DrillDownToReturn();
    // The payment-terms list under 付款条款 (its button or F2).
    void ShowPayTerms();
    widgets::DbEdit *PayTermsEdt = nullptr;

protected:
    void onNewBill(db::DataSet &ds) override;
    void checksBeforeSave(db::DataSet &ds) override;
    void onFormShow() override;
    void onListRowChosen(int no) override;

private:
    void addInvoiceCommands();
    void followRegisterRights();
    // The drop-down under a header edit: the delivery methods, or the supplier's contact names.
    void ShowHeaderList(widgets::DbEdit *edit, int no);
    widgets::DbEdit *m_listEdit = nullptr;
    // The discount rate (fdbl3), the discount amount (fdbl4) or the total (fdblWbMoney) typed.
    void discountTyped(const QString &field, const QString &text);
};
