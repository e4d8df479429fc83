#pragma once
// The internal cooperation note ("内部协作单", bill type XZD): a single-table document edited on
// a card over the dataset its list shares with it. Saving audits at once; the organiser, the
// cooperator (staff or, with "加工商", a supplier) and the job ticket are only picked, never typed.
#include "core/BaseDataEdtFrm.h"
#include "core/BaseDataListFrm.h"

class QCheckBox;
class QMenu;
class QToolButton;
namespace db {
class Query;
}
namespace widgets {
class DbEdit;
class DbEditBase;
class DbMemo;
class DbNumberEdit;
} // namespace widgets

class TManu_Bill_InsideAgreement_DocuFrm : public TVazozodarir_BaseDataEdtFrm
{
    Q_OBJECT
public:
    explicit TManu_Bill_InsideAgreement_DocuFrm(db::Query *notes, QWidget *parent = nullptr);

    widgets::DbEdit *XzdEdt = nullptr, *MakeDateEdt = nullptr, *MakePersonEdt = nullptr;
    widgets::DbEdit *OrganigerEdt = nullptr; // "任务发起人", picked
    widgets::DbEdit *ProducterEdt = nullptr; // "任务协作人", picked
    widgets::DbEdit *TicketEdt = nullptr;    // "工艺单号", picked
    widgets::DbEditBase *FinishDateEdt = nullptr; // "完工日期", "YYYY-MM-DD HH"
    widgets::DbNumberEdit *MoneyEdt = nullptr;    // "协作金额"
    widgets::DbMemo *MemoEdt = nullptr;           // "作业内容"
    QCheckBox *SupplierChk = nullptr;             // "加工商"
    QToolButton *FunBtn = nullptr;                // the function menu
    QMenu *FunPop = nullptr;
    QAction *PrintItm = nullptr; // "打印"
    QAction *CheckItm = nullptr; // "审核单据" / "消审单据"

    // The save: posts the note and audits it when it is open.
    void SaveClick();
    // Refreshes the audit item and the editable edits by the note's state.
    void UpdateActions();

protected:
    void onFormShow() override;

private:
    bool openForPick();
    void organiserClick();
    void producerClick();
    void ticketClick();
    void auditClick();
    void printClick();
};

class TManu_Bill_InsideAgreement_ListFrm : public TVazozodarir_BaseDataListFrm
{
    Q_OBJECT
public:
    explicit TManu_Bill_InsideAgreement_ListFrm(QWidget *parent = nullptr);

    db::Query *NotesQry = nullptr; // shared with the card
    TManu_Bill_InsideAgreement_DocuFrm *Card = nullptr;
    QCheckBox *OpenChk = nullptr;  // "未审核单据"

    void reload();

protected:
    void onFormShow() override;
};
