#pragma once
// The sales invoice ("销售发票", bill type SSD): a customer's invoice for delivered goods, pulled
// from audited delivery notes or typed, with billing units that must add up to its total,
// audited (the delivery lines' invoiced quantities and the customer's receivable follow), printed
// and pushed on to the receipt.
#include "core/OperationDocuFrm.h"
#include "sales/Market_Invoice_Rules.h"

class QCheckBox;
class QLineEdit;
class QToolButton;
namespace widgets {
class DbCheckBox;
class DbEdit;
class DbDateEdit;
class DataGrid;
} // namespace widgets

class TMarket_Invoice_DocuFrm : public TVazozodarir_OperationDocuFrm
{
    Q_OBJECT
public:
    explicit TMarket_Invoice_DocuFrm(QWidget *parent = nullptr);

    // ---- header ----
    widgets::DbEdit *CustomerIdEdt = nullptr;   // "客户"
    QToolButton *CustomerBtn = nullptr;         // the customer picker
    QToolButton *Image1 = nullptr;              // the customer card, shown while there is a customer
    widgets::DbEdit *CustomerNameEdt = nullptr; // "名称"
    widgets::DbEdit *ContactEdt = nullptr;      // "联系人" (drop-down only)
    widgets::DbEdit *PhoneEdt = nullptr;        // "电话"
    widgets::DbEdit *RefEdt = nullptr;          // "客户参考编号"
    widgets::DbEdit *BillNoEdt = nullptr;       // "编号"
    widgets::DbDateEdit *MakeDateEdt = nullptr; // "制单日期"
    widgets::DbEdit *MakePersonEdt = nullptr;   // "制单人"
    widgets::DbEdit *SalesmanEdt = nullptr;     // "销售员" (drop-down only)
    QToolButton *SalesmanBtn = nullptr;         // the salesman picker
    widgets::DbEdit *PayTermsEdt = nullptr;     // "付款条款"
    widgets::DbEdit *CurrencyEdt = nullptr;     // "币别"
    widgets::DbEdit *RateEdt = nullptr;
    widgets::DbEdit *ManualIdEdt = nullptr;     // "发票号码", editable after audit
    widgets::DbEdit *MemoEdt = nullptr;         // "备注"
    widgets::DbCheckBox *DBCheckBoxEh1 = nullptr; // "红冲"
    // ---- footer ----
    widgets::DbEdit *PreDiscountEdt = nullptr;  // "折扣前合计"
    widgets::DbEdit *DiscountRateEdt = nullptr; // "折扣" %
    widgets::DbEdit *DiscountEdt = nullptr;     // discount amount
    widgets::DbEdit *TaxEdt = nullptr;          // "税额"
    widgets::DbEdit *TotalEdt = nullptr;        // "合计"
    // ---- second page ----
    widgets::DbEdit *JsDateEdt = nullptr;       // "结算日期"
    QLineEdit *YskEdt = nullptr;                // "应收款"
    QLineEdit *DqysEdt = nullptr;               // "到期应收"
    QToolButton *Image4 = nullptr;              // uncleared due receivables
    widgets::DataGrid *DBGridEh8 = nullptr;     // billing units
    db::DataSet *KpQry = nullptr;               // the billing units held with the invoice
    QMenu *PopupMenu2 = nullptr;
    QAction *KpAddItm = nullptr;                // "新 增"
    QAction *KpDelItm = nullptr;                // "删 除"
    widgets::DataGrid *ListGrd = nullptr;       // the shared drop-down grid
    // ---- menus ----
    QAction *N5 = nullptr;                      // copy-from "送货单"
    QAction *N2 = nullptr;                      // "上查"
    QAction *N3 = nullptr;                      // "下查"
    QAction *N_Finan_Gathering_DocuFrm = nullptr; // copy-to "收款单"

    // ---- commands ----
    bool CustomerPick();
    // The second half of the customer picker: overdue block, header, terms, currency and the
    // opening-balance line. False when refused.
    bool TakeCustomer(const QString &customerId);
    void SalesmanPick();
    void ShowList(int tag);
    void ApplyListRow(int tag);
    void TakeTaxCode(const QString &code, double rate);
    void PrintedItemPick();
    void TakePrintedItem(const QString &itemId);
    void CopyLineAbove();
    void PriceHistory();
    // The header's discount rate, discount amount and total edits (key-up).
    void HeaderTyped(const QString &field, const QString &text);
    void PullFromDelivery();
    // Appends the open lines of the notes (in this order); termsNote gives the payment terms.
    void PullNotes(const QStringList &notes, const QString &termsNote);
    void DrillUp();
    void DrillDown();
    void PushToReceipt();
    void FillReceivables();
    void AddBillingUnit();
    void DeleteBillingUnit();
    void LoadBillingUnits();
    // The save command: an audited invoice saves its invoice number alone.
    void SaveInvoice();

protected:
    void onFormCreate() override;
    void onFormShow() override;
    void onNewBill(db::DataSet &ds) override;
    void onSaveChecks(db::DataSet &ds) override;
    void onSaved(db::DataSet &ds) override;
    void onLinePutBack(widgets::DataGrid &grid) override;

private:
    // The text of the grid's editor in `column` changed as the person types: quantity, price or
    // price without tax, and the line's figures follow the typed text.
    void LineTyped(int column, const QString &text);
    void buildHeader();
    void buildColumns();
    void buildMenus();
    bool requireOpen();
    double rate() const;
    void setMoneyTitles();
    void updateCommands();
    void recalcCurrentLine();
    void takeTaxDefault();
    void appendOpeningLine();
    void writeBillingUnits();
    void lineAreaEntered();
    class InvoiceBillingUnits *m_units = nullptr;
};
