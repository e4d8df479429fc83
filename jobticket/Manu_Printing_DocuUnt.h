#pragma once
// The job ticket ("印刷工单", bill type GZD): header, product lines and the five sets that say how
// the work is made (parts, materials, prepress, printing and post-press rows), on the document
// base. The rules without a window are in Manu_Printing_Rules.h.
#include "core/OperationDocuFrm.h"
#include "jobticket/Manu_Printing_Rules.h"
#include "jobticket/Manu_SamplePicture.h"
#include "jobticket/Manu_TicketSets.h"
#include "sales/Choice_OrderFrm.h"
#include <functional>
#include <optional>

class QCheckBox;
class QKeyEvent;
class QListWidget;
class QRadioButton;
class QTreeWidget;
class TManu_TicketParts;
class TManu_TicketProcessPnl;
namespace rpt {
class Report;
}
namespace widgets {
class DbEdit;
}

class TManu_Printing_DocuFrm : public TVazozodarir_OperationDocuFrm
{
    Q_OBJECT
public:
    explicit TManu_Printing_DocuFrm(QWidget *parent = nullptr);

    // ---- header ----
    QWidget *HeadPnl = nullptr;
    widgets::DbEdit *GzdEdt = nullptr;        // "工单号"
    widgets::DbEdit *MakeDateEdt = nullptr;   // "制单日期"
    widgets::DbEdit *MakePersonEdt = nullptr; // "制单人"
    widgets::DbEdit *ManualIdEdt = nullptr;   // "手工单号"
    widgets::DbEdit *MemoEdt = nullptr;       // "备注"
    QRadioButton *GdRb = nullptr;             // "工单"
    QRadioButton *DyRb = nullptr;             // "打样"
    QRadioButton *BdRb = nullptr;             // "补单"
    widgets::DbEdit *FlowEdt = nullptr;       // "工作流程"
    widgets::DbEdit *CostEdt = nullptr;       // "成本金额"
    // ---- lower pages ----
    TManu_TicketSetsPnl *Sets = nullptr;
    TManu_TicketParts *Parts = nullptr; // the part list's commands and the part layout panel
    TManu_TicketProcessPnl *Process = nullptr; // the process tree's panels and the process rows
    QTabWidget *PageControl1 = nullptr;
    widgets::DataGrid *PartGrd = nullptr;  // "部件清单"
    widgets::DataGrid *MatGrd = nullptr;   // "材料清单"
    widgets::DataGrid *PreGrd = nullptr;   // "印前工序"
    widgets::DataGrid *PrintGrd = nullptr; // "印刷工序"
    widgets::DataGrid *PostGrd = nullptr;  // "印后工序"
    db::Query *PartQry = nullptr;
    db::Query *MatQry = nullptr;
    db::Query *PreQry = nullptr;
    db::Query *PrintQry = nullptr;
    db::Query *PostQry = nullptr;
    QTreeWidget *GxTree = nullptr;      // the process tree
    QListWidget *PartChk = nullptr;     // "部件列表"
    QCheckBox *BjlCbx = nullptr;        // "有边角料要退"
    QToolButton *SamplePicBtn = nullptr; // "样图"
    // ---- menu items ----
    QAction *OrderItm = nullptr;       // copy-from "销售订单"
    QAction *TicketItm = nullptr;      // copy-from "工艺单"
    QAction *NewTicketItm = nullptr;   // copy-to "新工艺单"
    QAction *DeliveryItm = nullptr;    // copy-to "送货单"
    QAction *RequisitionItm = nullptr; // copy-to "领料单"
    QAction *ReceiptItm = nullptr;     // copy-to "成品入库单"
    QAction *ManagerCheckItm = nullptr; // "单据审核"
    QAction *Print1Itm = nullptr;       // "打印格式1"
    QAction *Print2Itm = nullptr;       // "打印格式2"

    // Set from the new-ticket defaults until the save command posts or the window closes.
    bool UnsavedMark = false;

    // Save command: asks, then posts (the save rules run in the header's before-post).
    void SaveCommand();
    // "单据完工" / "消审单据": asks "确定 <caption> 操作吗?" and runs the base audit or un-audit.
    void FinishCommand();
    QString finishCaption() const;
    // "删除单据".
    void DeleteTicket();
    // Copy-to "新工艺单".
    void CopyToNewTicket();
    // Copy-from "工艺单": the parts and process rows of a picked ticket.
    void CopyFromTicket();
    // Copy-from "工艺单" with the ticket already chosen.
    void CopyFromTicket(const QString &source);
    // Copy-from "销售订单": lines of a picked audited order with their parts and process rows.
    void CopyFromOrder();
    // Copy-from "销售订单" with the order and its lines already chosen.
    void CopyFromOrder(const OrderPick &pick);
    // The sample picture of the first line's printed item.
    void ShowSamplePicture();
    // Reloads the five sets and the part list for the current number.
    void OpenDetailSets();
    // A click on a bill-kind radio.
    void BillKindClicked();
    // Whether the user may edit tickets at all (Manu_Printing_DocuFrm_EditAct).
    bool canEdit() const;
    // Applies the edit right over the bill's state: without it everything is read-only.
    void ApplyEditRight();
    void showTicketCopy();
    QString ticketNo() const;
    // The cell text of a product-line column changed by typing: quantity, price and amount kept
    // consistent.
    void LineTyped(int gridColumn, const QString &text);

    // ---- product lines (edit buttons of "客户名称" and "印件名称", F3 in "单价") ----
    // The customer picker, then TakeLineCustomer with the picked customer.
    void LineCustomerPick();
    // A customer onto the current line after the overdue and credit rules; false when refused.
    bool TakeLineCustomer(const QString &customerId, const QString &customerName);
    // The line customer's printed items, then TakeLineItem with the picked one.
    void LineItemPick();
    bool TakeLineItem(const QString &itemId);
    // The line customer's latest audited delivery prices of the line's item.
    void LinePriceHistory();

    // ---- cost approval, manager audit, printing ----
    // "单据审核": the production manager releases the ticket for printing.
    void ManagerCheck();
    // Whether "单据审核" is offered: the manager audit switched on, its right, ticket unfinished.
    bool managerCheckOffered() const;
    // "打印格式1" (1) and "打印格式2" (2): the process-count check, then the format's preview.
    void PrintFormat(int format);
    // Cost approved and, with the manager audit switched on, released by the manager.
    bool printable() const;

    // ---- materials ("材料清单") ----
    QAction *MatAddItm = nullptr; // "增加"
    QAction *MatDelItm = nullptr; // "删除"
    void AddMaterial();
    void DeleteMaterial();
    // The material picker into the current material row.
    void MaterialPick();

    // ---- hand-overs of an audited ticket ----
    void PushToDelivery();    // "送货单"
    void PushToRequisition(); // "领料单"
    void PushToReceipt();     // "成品入库单"

    // Reads the sample picture file the user chose; tests install their own.
    using PictureFileChooser = std::function<QString()>;
    static void SetPictureFileChooser(PictureFileChooser chooser);

protected:
    // The finish command's caption, the manager's audit and the print formats, set before the
    // function menu is laid out.
    void onFunctionMenu() override;
    void onFormCreate() override;
    void onFormShow() override;
    void onNewBill(db::DataSet &ds) override;
    void onSaveChecks(db::DataSet &ds) override;
    void onSaved(db::DataSet &ds) override;
    void onLinePutBack(widgets::DataGrid &grid) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildTicketComponents();
    void buildMenus();
    void buildLineCommands();
    void buildMaterialCommands();
    // The print formats, the manager audit and the function menu's states.
    void buildApprovalCommands();
    // The cost total and approval of the save command's post: runs before the save's
    // transaction; the requests it decides go out once the save is stored. A post inside a
    // caller's transaction leaves the approval window until that commits.
    void costTotalAndApproval(db::DataSet &ds);
    void sendCostApproval();
    void askDeferredCostApproval();
    struct CostHandOff
    {
        QString ticket, model;
        bool temporary = false;
    };
    // The approval window over the ticket's hand-off rows; the hand-off when it was confirmed.
    std::optional<CostHandOff> askCostApproval(const QString &ticket, const QString &model);
    std::optional<CostHandOff> m_costHandOff;
    std::optional<CostHandOff> m_costAskLater;
    rpt::Report *m_report = nullptr;
    bool lineGridEditable() const;
    // Opens a registered window beside this one, modally, once fill has filled it.
    void pushTo(const QString &window, const std::function<bool(QWidget *, bool &)> &fill);
    void showBillKind();
    QString checkedBillKind() const;
    bool m_posting = false;
    // Set while the save command (or "yes" to the close question) posts the header.
    bool m_saveCommand = false;
    struct SaveCommandPost
    {
        explicit SaveCommandPost(bool &flag) : m_flag(flag) { m_flag = true; }
        ~SaveCommandPost() { m_flag = false; }
        SaveCommandPost(const SaveCommandPost &) = delete;
        SaveCommandPost &operator=(const SaveCommandPost &) = delete;
        bool &m_flag;
    };
    // The product line as it was before the last key in the grid (or as the typing rules last
    // left it): the grid writes every keystroke into the record, so the rules compare the typed
    // value with this one.
    void takeLineSnapshot();
    jobticket::ProductLine m_lineSnap;
    int m_lineSnapRow = -1;
    int m_lineSnapColumn = -1;
};
