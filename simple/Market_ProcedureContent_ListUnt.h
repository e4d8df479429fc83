#pragma once
// The process-content editor ("工序内容") of the simple edition's job ticket: one captioned field
// per sub-item of the process, laid out where the process catalogue gxb places them, and the
// process's standard requirements (the ";" list kept with its price row) as ticks. OK joins the
// filled fields and the ticked requirements into one text the ticket appends to the row's
// requirement. The caller writes ProcessName and Content, shows the window modally and, when its
// "Tag" property is 1 afterwards, reads Result.
#include "core/FormatAllBillEdtFrm.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TMarket_ProcedureContent_ListFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
    Q_PROPERTY(QString ProcessName MEMBER ProcessName)
    Q_PROPERTY(QString Content MEMBER Content)
    Q_PROPERTY(QString Result MEMBER Result)
public:
    explicit TMarket_ProcedureContent_ListFrm(QWidget *parent = nullptr);

    QString ProcessName;
    QString Content;
    QString Result;

    QGroupBox *GroupBox1 = nullptr;   // "选择工序要求"
    QListWidget *CheckListBox1 = nullptr;
    QFrame *FieldPnl = nullptr;       // the process's fields
    QFrame *MemoPnl = nullptr;        // the requirement list editor, shown by "修改"
    QLabel *MemoLbl = nullptr;
    QLineEdit *MemoEdt = nullptr;
    QPushButton *MemoSaveBtn = nullptr;
    QPushButton *MemoCancelBtn = nullptr;
    QPushButton *OkBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *EditBtn = nullptr;   // "修改"

    void OkBtnClick();
    void EditBtnClick();
    void MemoSaveBtnClick();
    void MemoCancelBtnClick();

protected:
    void onFormShow() override;

private:
    void loadContent();
    qint64 m_priceRow = -1; // the price row whose list is shown (-1: none)
};

void RegisterProcedureContentWindow();
