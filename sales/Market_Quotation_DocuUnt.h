#pragma once
// The quotation ("报价单", bill type BGJ): a price offer to one customer, its lines with a
// discount against the costed standard amount and up to three alternative quantities repriced
// from the line's stored parts and process rows; saved and audited at once, printed, copied to a
// new quotation, deleted with its parts and rows while open.
#include "core/OperationDocuFrm.h"
#include "sales/Market_Quotation_Rules.h"
#include <optional>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QToolButton;
namespace widgets {
class DbEdit;
class DbDateEdit;
class DataGrid;
} // namespace widgets

class TMarket_Quotation_DocuFrm : public TVazozodarir_OperationDocuFrm
{
    Q_OBJECT
public:
    explicit TMarket_Quotation_DocuFrm(QWidget *parent = nullptr);

    // ---- header, first page ----
    widgets::DbEdit *CidEdt = nullptr;          // "客户"
    QToolButton *SpeedButton1 = nullptr;        // the customer pick
    widgets::DbEdit *CNameEdt = nullptr;        // "名称"
    widgets::DbEdit *DBEditEh1 = nullptr;       // "联系人"
    widgets::DbEdit *PhoneEdt = nullptr;        // "电话"
    widgets::DbEdit *FaxEdt = nullptr;          // "传真"
    widgets::DbEdit *BillNoEdt = nullptr;       // "编号"
    widgets::DbDateEdit *MakeDateEdt = nullptr; // "制单日期"
    widgets::DbEdit *MakePersonEdt = nullptr;   // "制单人"
    widgets::DbDateEdit *JhDateEdt = nullptr;   // "交货日期"
    widgets::DbEdit *CurrencyEdt = nullptr;     // "货币"
    widgets::DbEdit *RateEdt = nullptr;         // "汇率"
    widgets::DbEdit *DBEditEh2 = nullptr;       // "销售员", list 2
    widgets::DbEdit *FktjEdt = nullptr;         // "付款条款", list 10
    widgets::DbEdit *MemoEdt = nullptr;         // "备注"
    widgets::DbEdit *ValidityEdt = nullptr;     // "报价有效期(天)"
    QLabel *Label15 = nullptr;                  // "此报价已过期，重新报价"
    widgets::DbEdit *CompareEdt = nullptr;      // "比较价"
    widgets::DbEdit *TotalEdt = nullptr;        // "总金额"
    // ---- under the grid ----
    QGroupBox *MultiQtyGrp = nullptr;           // "多数量报价"
    widgets::DbEdit *QtyEdt[3] = {};            // Qty1Edt … Qty3Edt
    widgets::DbEdit *PriceEdt[3] = {};          // Price1Edt … Price3Edt
    widgets::DbEdit *MoneyEdt[3] = {};          // zjEdt, Zj2Edt, Zj3Edt
    QGroupBox *ContentGrp = nullptr;            // "工序信息"
    QPlainTextEdit *DBEditEh3 = nullptr;        // the current line's Fstr2
    // ---- second page ----
    widgets::DbEdit *DBEditEh19 = nullptr;      // "交货方式"
    widgets::DbEdit *FyzEdt = nullptr;          // "发运至": the address name, list 3
    widgets::DbEdit *AddressEdt = nullptr;      // "发运至": the street
    widgets::DbEdit *RevPersonEdt = nullptr;    // "收货人"
    widgets::DbEdit *InvoiceAddressEdt = nullptr; // "开票到"
    QLineEdit *YskEdt = nullptr;                // "应收款"
    QLineEdit *DqysEdt = nullptr;               // "到期应收"
    QToolButton *Image1 = nullptr;              // the customer card beside "客户"
    QToolButton *Image2 = nullptr;              // the uncleared due receivables beside "到期应收"
    widgets::DataGrid *sListGrd = nullptr;      // the drop-down list grid
    // ---- menus ----
    QAction *N_Market_Order_DocuFrm = nullptr;  // copy-to "销售订单"
    QAction *N2 = nullptr;                      // copy-to "新报价单"
    QAction *LookDownItm = nullptr;             // function menu "下查"
    QAction *RefreshQuoteItm = nullptr;         // line popup "刷新报价"

    // ---- commands ----
    bool CustomerPick();
    // Takes the customer with this code into the header (the second half of the pick).
    bool TakeCustomer(const QString &customerId);
    void PrintedItemPick();
    // Takes a printed item of the general catalogue into the current line.
    void TakePrintedItem(const QString &itemId);
    void ShowList(int no);
    void ApplyListRow(int no);
    // The boxes of "多数量报价", alternative n = 0, 1, 2: a key released in the price or amount
    // box, and the focus entering the amount box (the repricing).
    void AltPriceKeyUp(int n);
    void AltMoneyKeyUp(int n);
    void AltMoneyEnter(int n);
    // The repriced amount of the current line for quantity x (0 when not repriced); a message
    // of the costing is shown, an error too (then nullopt). A line without parts has nothing
    // to reprice (nullopt).
    std::optional<double> RecalcQuotation(double x);
    // Shows or hides the expiry label by the validity rule.
    void UpdateExpiryLabel();
    void FillReceivables();
    // "下查": the sales order made from the quotation.
    void LookUpOrder();
    // Deletion with the quotation's own test first.
    void DeleteQuotation();
    // "销售订单": the audited quotation into a new sales order (credit check, follow-up question),
    // each line's content staged for the order, the order window shown modally.
    void PushToOrder();
    // "新报价单": the quotation copied to a new one, opened in edit state.
    void CopyToNewQuotation();
    // The content editor on the current line; on OK the line takes its summary and amounts.
    void OpenContent();
    // Print is offered for a saved quotation in browse state, audited or not.
    void PrintActUpdate() override;

protected:
    void onFormCreate() override;
    void onFormShow() override;
    void onNewBill(db::DataSet &ds) override;
    void onSaveChecks(db::DataSet &ds) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildHeader();
    void buildColumns();
    void buildLowerPanel();
    void buildMenus();
    void checkStoredQuotationInSave();
    bool requireOpen();
    bool lineAreaOpen() const;
    void updateLowerPanel();
    sales::QuoteLineFigures currentLine() const;
    void writeCurrentLine(const sales::QuoteLineFigures &f);
    // The text of the grid's editor in `column` changed as the person types: the line's figures
    // follow the typed text.
    void LineTyped(int column, const QString &text);
    int m_loadedVersion = 0;
};
