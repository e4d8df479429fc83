#pragma once
// The sales order ("销售订单", bill type YWD): a customer's order of printed items with prices,
// tax and totals, audited, printed, deleted and pushed on to the job ticket and delivery note.
#include "core/OperationDocuFrm.h"
#include "sales/Market_Order_Rules.h"

class QLabel;
class QToolButton;
namespace widgets {
class DbEdit;
class DbDateEdit;
class DataGrid;
} // namespace widgets

class TMarket_Order_DocuFrm : public TVazozodarir_OperationDocuFrm
{
    Q_OBJECT
public:
    explicit TMarket_Order_DocuFrm(QWidget *parent = nullptr);

    // ---- header, first page ----
    widgets::DbEdit *CustomerIdEdt = nullptr;    // "客户"
    QToolButton *CustomerBtn = nullptr;          // the customer pick
    widgets::DbEdit *CustomerNameEdt = nullptr;  // "名称"
    widgets::DbEdit *ContactEdt = nullptr;       // "联系人"
    widgets::DbEdit *PhoneEdt = nullptr;         // "电话"
    widgets::DbEdit *CustomerShEdt = nullptr;    // "客户参考编号"
    widgets::DbEdit *BillNoEdt = nullptr;        // "编号"
    widgets::DbDateEdit *MakeDateEdt = nullptr;  // "制单日期"
    widgets::DbEdit *MakePersonEdt = nullptr;    // "制单人"
    widgets::DbEdit *CurrencyEdt = nullptr;      // "币别"
    widgets::DbEdit *RateEdt = nullptr;          // exchange rate beside the currency
    widgets::DbEdit *KpDateEdt = nullptr;        // "确认样稿时间", "YYYY-MM-DD HH"
    widgets::DbDateEdit *JhDateEdt = nullptr;    // "交货时间", "YYYY-MM-DD HH", with its calendar
    widgets::DbEdit *SalesmanEdt = nullptr;      // "销售人员", list 2
    widgets::DbEdit *PayTermsEdt = nullptr;      // "付款条款", list 10
    widgets::DbEdit *MemoEdt = nullptr;          // "备注"
    widgets::DbEdit *TaxEdt = nullptr;           // "税额"
    widgets::DbEdit *TotalEdt = nullptr;         // "总计"
    QLineEdit *LineContentEdt = nullptr;         // the current line's "材料与工艺"
    // ---- second page ----
    widgets::DbEdit *JhStyleEdt = nullptr;       // "交货方式"
    widgets::DbEdit *AddressNameEdt = nullptr;   // "送货到": the address name, list 3
    widgets::DbEdit *AddressEdt = nullptr;       // "送货到": the street
    widgets::DbEdit *ConsigneeEdt = nullptr;     // "收货人"
    widgets::DbEdit *InvoiceAddressEdt = nullptr; // "开票到"
    QLineEdit *YskEdt = nullptr;                 // "应收款"
    QLineEdit *DqysEdt = nullptr;                // "到期应收"
    QToolButton *Image2 = nullptr;               // the uncleared due receivables beside "到期应收"
    QLabel *JhStyleLbl = nullptr;                // the caption "交货方式"
    // The customer card: beside "客户" (its first page) and "联系人" (its contacts).
    QToolButton *Image1 = nullptr;
    QToolButton *Image3 = nullptr;
    // The window's one drop-down list grid.
    widgets::DataGrid *ListGrd = nullptr;
    // ---- copy-to items ----
    QAction *N_Market_DeliverGoods_DocuFrm = nullptr; // "送货单"
    QAction *N_Manu_Printing_DocuFrm = nullptr;       // "印刷工艺单(全部)"
    QAction *N1 = nullptr;                            // "印刷工艺单(单个)"
    // ---- look-ups ----
    QAction *N2 = nullptr;                            // "上查"
    QAction *N3 = nullptr;                            // "下查"
    QAction *N4 = nullptr;                            // "下查" → "工艺单"
    QAction *N5 = nullptr;                            // "下查" → "送货单"
    // ---- copy-from item ----
    QAction *N_Choice_QuotationFrm = nullptr;         // "报价单"

    // ---- commands ----
    // The customer picker; true when a customer was taken.
    bool CustomerPick();
    // Takes the customer with this code into the header after the overdue and credit checks
    // (the second half of the customer pick); false when refused.
    bool TakeCustomer(const QString &customerId);
    void PrintedItemPick();
    // Takes a printed item of the customer catalogue into the current line (and its variants
    // into the following lines).
    void TakePrintedItem(const QString &itemId);
    // Drop-down lists: 1 contact, 2 salesman, 3 address, 5 delivery method, 6 consignee, 7 the
    // line's tax code, 10 payment terms; shown, and a row applied.
    void ShowList(int no);
    void ApplyListRow(int no);
    // Recalculation of the current line (amount typed, or quantity and price) and the totals.
    void RecalcLine(bool fromMoney);
    void UpdateTotals();
    // Pushes: all lines or the current one into a new job ticket; every line into a delivery note.
    void PushToTicket(bool allLines);
    void PushToDelivery();
    // "报价单": the lines of the customer's ticked quotations replace the order's lines.
    void PullFromQuotations();
    void FillReceivables();
    // "自提" hides the second page but for the delivery method.
    void DeliveryMethodChanged();
    // "上查": the current line's quotation; "下查": the first ticket or delivery note of the order
    // (by the class of its window).
    void LookUpQuotation();
    void LookDown(const QString &windowClass);
    // The content editor on the current line; on OK the line's summary is written again.
    void OpenContent();
    // Deletion with the order's own test first.
    void DeleteOrder();

protected:
    void onFormCreate() override;
    void onFormShow() override;
    void onNewBill(db::DataSet &ds) override;
    void onSaveChecks(db::DataSet &ds) override;
    void onSaved(db::DataSet &ds) override;
    void onLinePutBack(widgets::DataGrid &grid) override;
    void onBeforeAudit(bool unaudit) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildHeader();
    void buildColumns();
    void buildCopyTo();
    void afterAudit();
    void updateCopyToItems();
    void checkStoredOrderInSave();
    void appendEmptyLines(int count);
    bool requireOpen();
    double rate() const;
    void setMoneyTitles();
    void updateCardPictures();
    void lineAreaEntered();
    // The text of the grid's editor in `column` changed as the person types: the line's figures
    // follow the typed text.
    void LineTyped(int column, const QString &text);
    bool m_unauditing = false;
    int m_loadedVersion = 0;
    bool m_lineCheckShown = false;
};
