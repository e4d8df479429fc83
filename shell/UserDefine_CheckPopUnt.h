#pragma once
// The approval traffic between a bill and its approvers: the hand-off window shown by the audit
// when approval models apply, and the answer window an approver opens from an approval message.
#include "core/CaptionBarSkin.h"
#include "core/FormatAllBillEdtFrm.h"
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
namespace db {
class Query;
}
namespace widgets {
class DataGrid;
}

// The hand-off window: one row per approval model offered for the bill, each with the remark the
// requester types; confirmed, the requests are sent.
class TUserDefine_CheckPopFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TUserDefine_CheckPopFrm(QWidget *parent = nullptr);
    db::Query *TempQry = nullptr;
    widgets::DataGrid *EdtGrd = nullptr;
    QCheckBox *CheckBox1 = nullptr; // 允许临时审核通过
    QPushButton *ConfirmBtn = nullptr;
    QPushButton *SpeedButton1 = nullptr; // 取消
    int Tag = 0;
    // The program's caption bar, as the other dialogs have it.
    ::CaptionBarParts CaptionBarParts;
    ::SavedBounds SavedBounds;

    // Shows the models of the bill (its Base_CheckTemp rows); confirmed, sends the requests and,
    // when ticked, records the temporary pass. Returns Tag: 1 confirmed, 0 otherwise.
    Q_INVOKABLE int handOff(const QString &billNo);
    // Shows the models of the bill and takes the remarks without sending anything (a document
    // that sends once its own save is stored). Returns Tag; CheckBox1 keeps the temporary pass.
    Q_INVOKABLE int confirmModels(const QString &billNo);
    // Loads the bill's rows without showing the window.
    void loadBill(const QString &billNo);
    void ConfirmBtnClick();

protected:
    void showEvent(QShowEvent *event) override;
};

// The answer window ("审批信息"): the request of an approval message, its history, and the
// approver's answer.
class TUserDefine_CheckInfoFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
    Q_PROPERTY(QString MessageNo MEMBER MessageNo)
public:
    explicit TUserDefine_CheckInfoFrm(QWidget *parent = nullptr);
    QString MessageNo;
    db::Query *MasterQry = nullptr;
    db::Query *DataQry = nullptr;
    db::Query *ReplyQry = nullptr;
    QLineEdit *UserEdt = nullptr;
    QLineEdit *KindEdt = nullptr;
    QLineEdit *StateEdt = nullptr;
    QLineEdit *BillDateEdt = nullptr;
    QLineEdit *BillNoEdt = nullptr;
    QLineEdit *ModelEdt = nullptr;
    QLineEdit *RequestDateEdt = nullptr;
    QLineEdit *PhaseEdt = nullptr;
    QPlainTextEdit *MemoEdt = nullptr;
    QToolButton *Image1 = nullptr; // 显示历史记录
    QToolButton *Image2 = nullptr; // the bill
    QToolButton *Image3 = nullptr; // the model
    QToolButton *Image4 = nullptr; // the phase
    QWidget *HistoryPnl = nullptr;
    widgets::DataGrid *HistoryGrd = nullptr;
    QComboBox *AnswerCbx = nullptr; // 未批准 "0", 已批准 "1"
    QLineEdit *AnswerMemoEdt = nullptr;
    QPushButton *AddBtn = nullptr;
    QPushButton *SpeedButton3 = nullptr;

    // Reads the message and the current user's reply row.
    void loadMessage();
    void toggleHistory(bool show);
    // Sends the answer; false when nothing was sent (no answer chosen, or refused).
    bool AddBtnClick();
    void Image2Click();

protected:
    void onFormShow() override;
};

// Registers the approval windows and installs nothing else: the audit finds the hand-off window
// by its class name.
void RegisterApprovalWindows();
// Only the hand-off window (the simple edition, which has no messages and no model windows).
void RegisterApprovalHandOffWindow();
