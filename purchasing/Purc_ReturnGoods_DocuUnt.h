#pragma once
// The purchase return ("采购退货", bill type RIW): goods sent back to a supplier out of an
// audited purchase receipt.
#include "purchasing/PurchaseDocuFrm.h"

class QListWidget;
class QMenu;
namespace widgets {
class DataGrid;
}

class TPurc_ReturnGoods_DocuFrm : public TPurc_DocuFrm
{
    Q_OBJECT
public:
    explicit TPurc_ReturnGoods_DocuFrm(QWidget *parent = nullptr);

    QAction *InStorageItm = nullptr;   // copy-from "采购入库"
    QMenu *PrintPop = nullptr;         // the print entry's two ways
    QAction *PrintMoneyItm = nullptr;  // "有金额"
    QAction *PrintNoMoneyItm = nullptr; // "无金额"
    QToolButton *SupplierCardBtn = nullptr; // the supplier card, while a supplier is set
    widgets::DbEdit *SupplierEdt = nullptr, *SupplierNameEdt = nullptr, *ContactEdt = nullptr, *ConsigneeEdt = nullptr,
                    *DeliveryEdt = nullptr, *PayTermsEdt = nullptr, *DiscountRateEdt = nullptr, *DiscountEdt = nullptr;

    void SupplierBtnClick();
    void MaterialBtnClick();
    void WarehouseBtnClick();
    // Pull: ticked lines of one audited receipt of the supplier replace the return's lines.
    void PullFromReceipt();
    // A new return of an audited receipt (the receipt's push): its header and every line with
    // the full received quantities and the receipt's money.
    void FillFromReceipt(const QString &receiptNo);
    // The header drop-downs: shown under their edit; a chosen row fills the header.
    void ShowList(int no);
    void ApplyListRow(int no);

protected:
    void onNewBill(db::DataSet &ds) override;
    void checksBeforeSave(db::DataSet &ds) override;
    void onFormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void onListRowChosen(int no) override { ApplyListRow(no); }

private:
    void takeReceipt(const QVariantMap &receipt, const QList<QVariantMap> &lines, bool push);
    // The discount rate or amount typed: the other figure and the totals.
    void discountTyped(bool rate, const QString &text);
    void buildLists();
};
