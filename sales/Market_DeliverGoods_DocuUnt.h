#pragma once
// The delivery note ("送货单", bill type CKD): goods handed to a customer, typed, picked or copied
// from job tickets and sales orders; saved with its running numbers, totals and the stock check,
// audited (stock out, delivered quantities), printed, voided and un-audited. Both editions.
#include "core/OperationDocuFrm.h"
#include "sales/Market_DeliverGoods_Rules.h"
#include <QVariantMap>

class DeliveryFollowUps;
class DeliveryNoteLists;
class QListWidget;
class QToolButton;
class QLabel;
namespace widgets {
class DbEdit;
class DbDateEdit;
class DataGrid;
} // namespace widgets

class TMarket_DeliverGoods_DocuFrm : public TVazozodarir_OperationDocuFrm
{
    Q_OBJECT
public:
    explicit TMarket_DeliverGoods_DocuFrm(QWidget *parent = nullptr);

    // ---- header, first page ----
    widgets::DbEdit *CustomerIdEdt = nullptr;    // "客户"
    QToolButton *CustomerBtn = nullptr;          // the customer pick
    QToolButton *CustomerCardBtn = nullptr;      // the customer card
    widgets::DbEdit *CustomerNameEdt = nullptr;  // "名称"
    widgets::DbEdit *ContactEdt = nullptr;       // "联系人", list 1
    widgets::DbEdit *PhoneEdt = nullptr;         // "电话"
    widgets::DbEdit *BillNoEdt = nullptr;        // "编号"
    widgets::DbDateEdit *MakeDateEdt = nullptr;  // "制单日期"
    widgets::DbEdit *MakePersonEdt = nullptr;    // "制单人"
    widgets::DbEdit *SalesmanEdt = nullptr;      // "销售人员", list 2
    widgets::DbEdit *PayTermsEdt = nullptr;      // "付款条款", list 3
    widgets::DbEdit *KindEdt = nullptr;          // "单据类型", list 5
    widgets::DbEdit *KindNoEdt = nullptr;        // the per-kind number
    widgets::DbEdit *CustomerNoEdt = nullptr;    // "客户参考编号"
    widgets::DbEdit *CurrencyEdt = nullptr;      // "货币"
    widgets::DbEdit *RateEdt = nullptr;          // the rate beside the currency
    widgets::DbEdit *MemoEdt = nullptr;          // "备注"
    widgets::DbEdit *BeforeDiscountEdt = nullptr; // "折扣前合计"
    widgets::DbEdit *DiscountRateEdt = nullptr;  // "折扣" (%)
    widgets::DbEdit *DiscountEdt = nullptr;      // discount amount
    widgets::DbEdit *TaxEdt = nullptr;           // "税额"
    widgets::DbEdit *TotalEdt = nullptr;         // "合计"
    // ---- second page ----
    QLabel *JsDateLab = nullptr;
    widgets::DbDateEdit *JsDateEdt = nullptr;    // "结算日期"
    QLineEdit *YskEdt = nullptr;                 // "应收款"
    QLineEdit *DqysEdt = nullptr;                // "到期应收"
    QToolButton *Image4 = nullptr;               // uncleared due receivables
    QLineEdit *InvoiceToEdt = nullptr;           // "开票到" (the address name, shown only)
    widgets::DbEdit *InvoiceAddressEdt = nullptr; // the invoice-to address text
    widgets::DbEdit *JhStyleEdt = nullptr;       // "交货方式"
    QLineEdit *ShipToEdt = nullptr;              // "发运至" (the address name, shown only)
    widgets::DbEdit *AddressEdt = nullptr;       // the ship-to address text
    widgets::DbEdit *ConsigneeEdt = nullptr;     // "收货人", list 6
    // The window's shared drop-down grid and list box (made and served by DeliveryNoteLists).
    widgets::DataGrid *sListGrd = nullptr;
    QListWidget *sListBox = nullptr;
    // ---- copy-from, function and copy-to items ----
    QAction *N5 = nullptr;  // "销售订单"
    QAction *N2 = nullptr;  // "工艺单"
    QAction *N_Market_ReturnGoods_DocuFrm = nullptr; // "退货单"
    QAction *N_Finan_Gathering_DocuFrm = nullptr;    // "收款单"
    QAction *N_Market_Invoice_DocuFrm = nullptr;     // "销售发票"
    QAction *N3 = nullptr;                           // "下查" → "收款单" (to the receipt)

    // ---- commands ----
    bool CustomerPick();
    // Takes a customer into the header after the overdue-delivery block; false when refused.
    bool TakeCustomer(const QString &customerId);
    void PrintedItemPick();
    // A printed item of the customer into the current line (define: the picked custom item).
    void TakePrintedItem(const QString &itemId, const QString &define = QString());
    // Drop-down lists by tag (1 contact, 2 salesman, 3 payment terms, 4 invoice-to, 5 sales kind,
    // 6 consignee, 7 the line's tax code, 10 ship-to, 11 delivery mode); shown, and a row applied.
    void ShowList(int tag);
    void ApplyListRow(int tag);
    void ApplyDeliveryMode(const QString &mode);
    // The discount rate (0), discount amount (1) or total after discount (2) typed.
    void HeaderFigureTyped(int which, const QString &text);
    void UpdateTotals();
    // The price rule (quantity, price or tax changed) or the amount rule, then the header.
    void RecalcLine(bool fromMoney);
    // Copy-from: the job-ticket picker, and the rows it hands over.
    void CopyFromTickets();
    void TakeTicketRows(const QList<QVariantMap> &rows);
    // Copy-from sales orders (full edition): the order picker, and the order header and ticked
    // lines it hands over (columns by lower-case name).
    void CopyFromOrders();
    void TakeOrderLines(const QVariantMap &order, const QList<QVariantMap> &lines);
    // "作废": un-audits when audited, then marks the note voided and closes the window.
    void VoidNote();
    // Which copy-from items the options offer.
    void UpdateCopyFromItems();
    void FillReceivables();
    // Copy-to "收款单": a new receipt of this audited note (full edition).
    void PushToReceipt();
    // "下查": the receipt that writes this note off.
    void DrillDown();

    // The settlement date of the header's payment terms on LoginDate.
    void ApplySettlementDate(bool withReconcileDay) { delivery::ApplySettlementDate(*master(), withReconcileDay); }

protected:
    void onFormCreate() override;
    void onFormShow() override;
    void onNewBill(db::DataSet &ds) override;
    void onSaveChecks(db::DataSet &ds) override;
    void onSaved(db::DataSet &ds) override;
    void onLinePutBack(widgets::DataGrid &grid) override;
    void onBeforeAudit(bool unaudit) override;

private:
    friend class DeliveryNoteLists;
    // The text of the grid's editor in `column` changed as the person types: the line's figures
    // follow the typed text.
    void LineTyped(int column, const QString &text);
    bool receiptsByNote() const;
    void buildHeader();
    void buildColumns();
    void buildMenus();
    void drawRunningNumbers();
    bool requireOpen();
    bool requireCustomer();
    double rate() const;
    void setMoneyTitles();
    // Entering the lines (or, with discount, a discount edit) of a note without its customer.
    void lineAreaEntered(bool discount = false);
    void updateWindowState();
    void updateReceiptCommands();
    DeliveryNoteLists *m_lists = nullptr;
    DeliveryFollowUps *m_followUps = nullptr; // pushes to invoice and return, drill-ups and -downs
    QWidget *m_otherPage = nullptr; // the second page's panel
    bool m_voiding = false;
    bool m_drawCustomerNumber = false;
};
