#pragma once
// The purchase invoice ("采购发票", bill type CFD): a supplier's invoice against audited goods
// receipts. Its lines come from the pulls of receipts, the supplier's opening un-invoiced line and
// the receipt's push; the audit keeps the receipts' invoiced quantities and the invoice's open
// amount, which a payment pushed from the invoice then pays. Full edition only.
#include "purchasing/PurchaseDocuFrm.h"
#include "purchasing/Purc_Invoice_Rules.h"

namespace widgets {
class DataGrid;
}

class TPurc_Invoice_EdtFrm : public TPurc_DocuFrm
{
    Q_OBJECT
public:
    explicit TPurc_Invoice_EdtFrm(QWidget *parent = nullptr);

    QAction *RkItm = nullptr;  // copy-from "采购入库"
    QAction *FwItm = nullptr;  // copy-from "发外入库"
    QAction *UpItm = nullptr;  // "上查"
    QAction *DownItm = nullptr; // "下查"
    QAction *N_Finan_Payment_DocuFrm = nullptr; // copy-to "付款单"
    QToolButton *SupplierCardBtn = nullptr;     // the supplier card, while a supplier is set
    widgets::DbEdit *PayTermsEdt = nullptr;     // 付款日期: chosen from its list only

    void SupplierBtnClick();
    // Pull: ticked receipts of the supplier, their open lines appended.
    void PullReceipts(purchase::InvoiceSource source);
    // Appends invoice lines (each posted).
    void AppendLines(const QList<purchase::InvoiceLine> &lines);
    // The header totals from the lines (the pulls' rule, the discount amount from the rate).
    void TotalsFromLines();
    // The receipt's push: a new invoice of an audited receipt (its master's current row), the
    // supplier's opening un-invoiced line first, then what is left to invoice of each taxed line.
    void FillFromReceipt(const db::DataSet &receipt);
    void DrillUpClick();
    void DrillDownClick();
    void PushToPayment();
    // The payment-terms list under 付款日期; a chosen term fills the header's terms and settlement
    // date, the new-entry row opens the payment-condition editor.
    void ShowPayTerms();
    void ApplyPayTerm();

protected:
    void onNewBill(db::DataSet &ds) override;
    void checksBeforeSave(db::DataSet &ds) override;
    void onSaveChecks(db::DataSet &ds) override;
    void onFormShow() override;
    void onListRowChosen(int) override { ApplyPayTerm(); }

private:
    bool isFeeInvoice() const;
    void discountTyped(const char *field, const QString &text);
    void updateCommands();
};
