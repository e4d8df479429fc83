#pragma once
// The receipt ("收款单", bill type SKD): money received from a customer, a supplier or a staff
// member and, for a customer, the open items it writes off (opening receivable or prepayment,
// unused advances, delivery notes or invoices by the receivables basis). The money itself is
// entered in the settlement dialog, which audits the receipt; pushed from audited delivery notes
// and invoices.
#include "finance/Finan_SettleDocu.h"

class QCheckBox;
class QLineEdit;
class QToolButton;
class QWidget;
namespace widgets {
class DbCheckBox;
class DbEdit;
class DbDateEdit;
class DataGrid;
} // namespace widgets

class TFinan_Gathering_DocuFrm : public TFinan_SettleDocuFrm
{
    Q_OBJECT
public:
    explicit TFinan_Gathering_DocuFrm(QWidget *parent = nullptr);

    // ---- header ----
    widgets::DbEdit *KindEdt = nullptr;          // payer kind ("客户", "供应商", "员工"), list only
    widgets::DbEdit *CustomerIdEdt = nullptr;    // "代码"
    QToolButton *PayerBtn = nullptr;             // the payer picker of the kind
    QToolButton *Image1 = nullptr;               // the payer's card, shown while there is a payer
    widgets::DbEdit *CustomerNameEdt = nullptr;  // "名称"
    widgets::DbEdit *BillNoEdt = nullptr;        // "编号"
    widgets::DbEdit *LinkManEdt = nullptr;       // "联系人"
    widgets::DbEdit *LinkTelEdt = nullptr;       // "电话"
    widgets::DbDateEdit *MakeDateEdt = nullptr;  // "制单日期"
    widgets::DbEdit *ConsultEdt = nullptr;       // "参考编号"
    widgets::DbEdit *CurrencyEdt = nullptr;      // "币别"
    widgets::DbEdit *RateEdt = nullptr;
    widgets::DbEdit *MakePersonEdt = nullptr;    // "制单人"
    widgets::DbEdit *MoneyEdt = nullptr;         // "收款金额" (fdbl1)
    QToolButton *FtBtn = nullptr;                // allocation
    QToolButton *Image2 = nullptr;               // money lines, in browse state
    widgets::DbEdit *RoundEdt = nullptr;         // "舍入" (fdbl5)
    widgets::DbEdit *MemoEdt = nullptr;          // "备注", editable after audit
    QLineEdit *YskEdt = nullptr;                 // "应收款"
    QLineEdit *DqysEdt = nullptr;                // "到期应收"
    QToolButton *Image3 = nullptr;               // due receivables of the customer
    widgets::DbCheckBox *DBCheckBoxEh1 = nullptr; // "预收款" (fbitFk)
    QWidget *AdvancePnl = nullptr;               // advance panel, shown while fbitFk is ticked
    widgets::DbEdit *DBNumberEditEh1 = nullptr;  // "预收款" amount (fdbl3)
    QLineEdit *DBNumberEditEh2 = nullptr;        // "预收款余额": the customer's unused advances
    QToolButton *Image4 = nullptr;               // the customer's advances
    QToolButton *SkBtn = nullptr;                // settlement dialog
    widgets::DataGrid *ListGrd = nullptr;        // drop-down grid (payer kinds, advance match)
    QAction *CopyBalanceItm = nullptr;           // "复制余额"
    QAction *AdjustItm = nullptr;                // "调 整"

    // ---- commands ----
    void ShowKindList();
    // Writes the payer kind (open bill only) and shows or hides the customer's parts.
    bool ChooseKind(const QString &kind);
    // The picker of the current kind; false when refused or cancelled.
    bool PayerPick();
    // The payer of the bill's kind by its code (as picked or typed); false when there is none.
    bool TakePayer(const QString &code);
    bool TakeCustomer(const QString &customerId);
    bool TakeSupplier(const QString &supplierId);
    bool TakeStaff(const QString &clerkId);
    // The customer's open items by the receivables basis, after deleting every line.
    void LoadOpenItems();
    // A write-off typed into the current line (the grid's key-up on 总计收款).
    void TypeWriteOff(const QString &text);
    // The advance amount typed.
    void AdvanceTyped(const QString &text);
    void Allocate();
    // The drop-down of documents an advance line may be matched to, and the match taken.
    void ShowMatchList();
    bool TakeMatch(const QString &documentNo);
    // The settlement dialog on the saved, unaudited receipt; the receipt is reloaded afterwards.
    void Settle();
    void OpenSourceBill();
    void OpenPayerCard();
    void OpenDueReceivables();
    void FillReceivables();
    // The basis of the open items: "销售发票" or "送货单".
    static QString Basis();

protected:
    void onFormCreate() override;
    void onFormShow() override;
    void onNewBill(db::DataSet &ds) override;
    void onSaveChecks(db::DataSet &ds) override;
    void onSaved(db::DataSet &ds) override;
    // Only the un-audit runs here: a receipt is audited by its settlement dialog.
    void onBeforeAudit(bool unaudit) override;
    // Printing stays possible whatever the audit state.
    void PrintActUpdate() override;

private:
    // False, and said, when the lines come from source documents or the bill is closed.
    bool payerMayChange();
    void buildHeader();
    void buildColumns();
    void buildMenus();
    void recomputeAmount();
    void recomputeFromLines() override { recomputeAmount(); }
    void reloadAfterAdjust() override;
    bool isAdvanceLine() const { return isAdvanceLine(detail()->currentRow()); }
    using TFinan_SettleDocuFrm::isAdvanceLine;
    void updateStates();
    void applyKindLayout();
    void readAdvanceBalance(bool auditedOnly);
    // The advance balance and the receivable figures of the shown payer, read again.
    void refreshPayerFigures();
    QString m_provisionalNo;
    bool m_renumber = false;
};
