#pragma once
// The simple edition's job ticket ("印刷工单", bill type GZD): one product line per part of a
// printed item (material, cut, sheets, colours, four costs) and the post-press rows of the parts,
// on the document base. Statements and arithmetic are in SimpleTicket_Rules.h; the hand-over to
// a new ticket, a delivery note, a requisition and a finished-goods receipt in
// Manu_Printing_HandOver.cpp.
#include "core/FilledIn.h"
#include "core/OperationDocuFrm.h"

class QListWidget;
class QPlainTextEdit;
class QRadioButton;
namespace db {
class Query;
}
namespace rpt {
class Report;
}
namespace widgets {
class DbEdit;
class DbDateEdit;
} // namespace widgets

namespace simple {

class TManu_Printing_DocuFrm : public TVazozodarir_OperationDocuFrm
{
    Q_OBJECT
public:
    explicit TManu_Printing_DocuFrm(QWidget *parent = nullptr);
    ~TManu_Printing_DocuFrm() override;

    // ---- header ----
    widgets::DbEdit *CustomerEdt = nullptr;   // "客户名称" (picked)
    widgets::DbEdit *ContactEdt = nullptr;    // "联系方式"
    widgets::DbEdit *PayTermsEdt = nullptr;   // "付款方式" (drop-down 1)
    widgets::DbEdit *DeliveryEdt = nullptr;   // "送货方式" (drop-down 5)
    widgets::DbDateEdit *OrderDateEdt = nullptr; // "订货日期"
    widgets::DbDateEdit *JhDateEdt = nullptr;    // "交货日期"
    widgets::DbEdit *ManualIdEdt = nullptr;   // "手工单号"
    widgets::DbEdit *MakePersonEdt = nullptr; // "制单人"
    widgets::DbEdit *GzdEdt = nullptr;        // "工单号"
    widgets::DbEdit *MakeDateEdt = nullptr;   // "制单日期"
    QRadioButton *GdRb = nullptr;             // "工单"
    QRadioButton *DyRb = nullptr;             // "打样"
    QRadioButton *BdRb = nullptr;             // "补单"
    // ---- second page ----
    widgets::DbEdit *FlowEdt = nullptr;       // "工作流程"
    widgets::DbEdit *CostEdt = nullptr;       // "成本金额"
    // ---- band under the post-press rows ----
    widgets::DbEdit *PlateNoteEdt = nullptr;  // "晒版注意"
    widgets::DbEdit *CutNoteEdt = nullptr;    // "切张注意"
    widgets::DbEdit *SpecialInkEdt = nullptr; // "特殊墨用量"
    widgets::DbEdit *FilmEdt = nullptr;       // "菲林(元)"
    widgets::DbEdit *PaperEdt = nullptr;      // "纸张(元)"
    widgets::DbEdit *PrintEdt = nullptr;      // "印工(元)"
    widgets::DbEdit *VarnishEdt = nullptr;    // "过油(元)"
    QPlainTextEdit *MemoEdt = nullptr;        // "备注"
    // ---- post-press rows ----
    widgets::DataGrid *PostGrd = nullptr;
    db::Query *PostQry = nullptr;
    QToolButton *PostAddBtn = nullptr;
    QToolButton *PostDelBtn = nullptr;
    // The drop-down grid of the six lists.
    widgets::DataGrid *sListGrd = nullptr;
    // The fixed lists of the two notes.
    QListWidget *sListBox = nullptr;
    // ---- copy-to items ----
    QAction *NewTicketItm = nullptr;   // "新工艺单"
    QAction *DeliveryItm = nullptr;    // "送货单"
    QAction *RequisitionItm = nullptr; // "领料单"
    QAction *ReceiptItm = nullptr;     // "成品入库"

    // Set by a new ticket until the save command posts it or the window closes.
    bool UnsavedMark = false;

    // ---- commands ----
    void SaveCommand();
    void FinishCommand();
    QString finishCaption() const;
    void DeleteTicket();
    void PrintTicket();
    void PickCustomer();
    // `typed`: the text typed into the cell, the picker's first search.
    void PickPrintedItem(const QString &typed = QString());
    void PickMaterial();
    void PickProcesses();
    void PickRequirement();
    void AddPostRow();
    void DeletePostRow();
    void ShowList(int tag);
    void ApplyListRow();
    // The hand-over (copy-to items).
    void CopyToNewTicket();
    void PushToDelivery();
    void PushToRequisition();
    void PushToReceipt();
    // The print report of the last print (tests read its datasets).
    rpt::Report *PrintReport() const { return m_report; }

protected:
    void onFormCreate() override;
    void onFormShow() override;
    void onNewBill(db::DataSet &ds) override;
    void onSaveChecks(db::DataSet &ds) override;
    void onSaved(db::DataSet &ds) override;
    void onBeforeAudit(bool unaudit) override;
    // The base's command states run first; this window's rules follow once they are done.
    void PrintActUpdate() override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A new ticket as the window filled it in (taken after 新增 and when a new ticket is shown).
    void keepFilledIn();
    QList<const db::DataSet *> billRows() const;
    filledin::Snapshot m_filledIn;
    void buildHeader();
    void buildPostPress();
    void buildMenus();
    void buildLineColumns();
    QString ticketNo() const;
    bool ticketOpen() const;
    // "不能修改，请先消审单据" on a closed ticket; true when it may be changed.
    bool requireOpen();
    void editHeader();
    void ReloadPostRows();
    void applyEditability();
    void updateCommands();
    void showBillKind();
    QString checkedBillKind() const;
    void BillKindClicked();
    void LineTyped(int gridColumn, const QString &text);
    void recomputeSheets();
    void writePostRows(const QString &no);
    double postPressSum() const;
    bool postMaster();
    void pushWindow(QWidget *target);
    rpt::Report *m_report = nullptr;
    QString m_rowsNumber; // the number the pending post-press rows were loaded for
    int m_listTag = 0;
};

} // namespace simple
