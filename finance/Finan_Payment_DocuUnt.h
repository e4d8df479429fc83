#pragma once
// The payment ("付款单", bill type FKD): money paid to a supplier (against its opening payable,
// its advances and its purchase invoices or receipts), to a customer (refund of its advances) or
// to a staff member (for a job ticket). The lines say which open items the money writes off; the
// money itself is recorded by the settlement dialog, which also audits the payment. A payment
// whose base money is 0 (it only uses advances) is audited by its save.
#include "finance/Finan_SettleDocu.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;
namespace widgets {
class DbCheckBox;
class DbEdit;
class DbDateEdit;
class DataGrid;
} // namespace widgets

class TFinan_Payment_DocuFrm : public TFinan_SettleDocuFrm
{
    Q_OBJECT
public:
    explicit TFinan_Payment_DocuFrm(QWidget *parent = nullptr);

    // ---- header ----
    widgets::DbEdit *KindEdt = nullptr;        // payee kind (list only)
    QLabel *CodeLab = nullptr;                 // "代码" / "工号"
    widgets::DbEdit *SupplyIdEdt = nullptr;
    QToolButton *PayeeBtn = nullptr;           // the payee picker of the kind
    QToolButton *Image1 = nullptr;             // the payee's card
    QLabel *NameLab = nullptr;                 // "名称" / "姓名"
    widgets::DbEdit *SupplyNameEdt = nullptr;
    QLabel *LinkManLab = nullptr;
    widgets::DbEdit *LinkManEdt = nullptr;     // "联系人"
    QLabel *LinkTelLab = nullptr;
    widgets::DbEdit *LinkTelEdt = nullptr;     // "电话"
    widgets::DbEdit *BillNoEdt = nullptr;      // "单号"
    widgets::DbDateEdit *MakeDateEdt = nullptr;
    widgets::DbEdit *MakePersonEdt = nullptr;
    widgets::DbEdit *FeeTypeEdt = nullptr;     // "费用项目" (drop-down only)
    widgets::DbEdit *CurrencyEdt = nullptr;    // "币别"
    QLabel *JobTicketLab = nullptr;
    widgets::DbEdit *JobTicketEdt = nullptr;   // "对应工单号" (staff)
    QToolButton *JobTicketBtn = nullptr;
    QToolButton *JobTicketImg = nullptr;       // the ticket's preview
    widgets::DbEdit *AmountEdt = nullptr;      // "实际付款"
    QToolButton *FtBtn = nullptr;              // allocation
    QToolButton *MoneyLinesImg = nullptr;      // the money lines of the payment
    widgets::DbEdit *RoundEdt = nullptr;       // "舍入"
    widgets::DbEdit *MemoEdt = nullptr;        // "备注"
    widgets::DbCheckBox *AdvanceChk = nullptr; // "预付款"
    QWidget *AdvancePnl = nullptr;
    widgets::DbEdit *AdvanceEdt = nullptr;     // "预付款" (fdbl3)
    QLineEdit *AdvanceBalanceEdt = nullptr;    // "余额": the payee's advances not yet used
    QToolButton *AdvanceImg = nullptr;         // the payee's advances
    QToolButton *SkBtn = nullptr;              // the settlement dialog
    QWidget *NoLinesPnl = nullptr;             // in place of the lines of a staff payment
    // ---- line menu ----
    QAction *CopyBalanceItm = nullptr;         // "复制余额"
    QAction *AdjustItm = nullptr;              // "调整"
    // ---- shared drop-downs ----
    QListWidget *ListBox = nullptr;
    widgets::DataGrid *ListGrd = nullptr;

    // ---- commands (public for the menu, the buttons and the tests) ----
    void ShowKindList();
    // Picking a payee kind from the list: clears the payee and applies the kind's layout.
    void TakeKind(const QString &kind);
    void PayeePick();
    // The second half of the pick, on the chosen payee's code (by the current kind).
    bool TakePayee(const QString &code);
    // The supplier's open items (all lines replaced).
    void LoadSupplierItems();
    // The customer's advance receipts not yet used, appended as "预收款" lines.
    void LoadCustomerAdvances();
    void ShowFeeList();
    void TakeFeeItem(const QString &code);
    void JobTicketPick();
    void TakeJobTicket(const QString &ticketNo);
    // A key released in the grid with the editor's text (the tests call it with the text).
    void TypeIntoLine(const QString &field, const QString &text);
    void AdvanceTyped(const QString &text);
    void Allocate();
    void ShowAdvanceMatchList();
    void TakeAdvanceMatch(const QString &document);
    // The save command: the payment's checks, then the automatic audit of a payment without money.
    void SavePayment();
    void OpenSettlement();
    void DrillSource();
    void OpenPayeeCard();
    void OpenJobTicketPreview();
    // The amount paid from the lines and the advance edit.
    void RecomputeAmount();
    void ApplyKindLayout();
    void UpdateControls();
    QString kind() const;
    using TFinan_SettleDocuFrm::isAdvanceLine;

protected:
    void onFormCreate() override;
    void onFormShow() override;
    void onNewBill(db::DataSet &ds) override;
    void onSaveChecks(db::DataSet &ds) override;
    void onSaved(db::DataSet &ds) override;
    void onBeforeAudit(bool unaudit) override;
    void PrintActUpdate() override;
    void recomputeFromLines() override { RecomputeAmount(); }
    void reloadAfterAdjust() override;
    void advanceClosed(const QString &advanceNo) override;

private:
    void buildHeader();
    void buildColumns();
    void buildMenus();
    void readAdvanceBalance();
    bool m_typedPending = false; // a typed write-off not applied yet ("12.50"): its line's post applies it
    QString m_provisionalNo; // the number of a new bill before its save drew the final one
};
