#pragma once
// Internal messages: the message list (inbox and sent), the compose window, the receivers
// picker, the detail window and the attachment viewer. The rules live in core/InternalMessages.
#include "core/InternalMessages.h"
#include "core/FormatAllBillEdtFrm.h"
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
namespace db {
class Query;
}
namespace widgets {
class DataGrid;
}

// The attachment viewer ("显示连接文件"): the attachments of one message; an attachment is
// written to a temporary file and opened only after the user has confirmed.
class TBaseData_ShowConnectFile_DocuFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TBaseData_ShowConnectFile_DocuFrm(QWidget *parent = nullptr);
    db::Query *FJQry = nullptr;
    widgets::DataGrid *FJGrd = nullptr;
    QPushButton *OpenBtn = nullptr;
    QPushButton *CloseBtn = nullptr;

    void showMessageFiles(const QString &smd);
    // Asks, then writes the current attachment to a temporary file and opens it; returns the
    // file's path, or an empty text when the user declined.
    QString openCurrent();
};

// The user picker of the compose window: id, user name and login name of the users.
class TUserDefine_AddReceiverFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TUserDefine_AddReceiverFrm(QWidget *parent = nullptr);
    QTableWidget *UserGrd = nullptr;
    QPushButton *OkBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    void loadUsers();
    // The ticked users, in the order they were ticked.
    QList<msg::Receiver> selectedReceivers() const;
    void tickUser(int userId, bool on);

protected:
    void onFormShow() override;

private:
    QList<int> m_tickOrder;
};

// The compose window ("发送消息窗口"). The message lives in memory until it is sent.
class TUserDefine_SendMsgEdtFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TUserDefine_SendMsgEdtFrm(QWidget *parent = nullptr);
    QLineEdit *fstrTitle = nullptr;
    QComboBox *fstrFirstGrade = nullptr;
    QTableWidget *DBGridEh1 = nullptr; // receivers
    QPushButton *SpeedButton2 = nullptr; // 添加收件人
    QTabWidget *PageControl1 = nullptr;
    QPlainTextEdit *fstrContent = nullptr;
    QTableWidget *DataGrd = nullptr;
    QPushButton *AddRowBtn = nullptr;
    QListWidget *FJList = nullptr;
    QPushButton *BrowseBtn = nullptr;
    QPushButton *ShowFJBtn = nullptr;
    QPushButton *DelFJBtn = nullptr;
    QPushButton *AddBtn = nullptr;      // 发送
    QPushButton *SpeedButton3 = nullptr; // 取消
    QPushButton *SpeedButton7 = nullptr; // 确定 (showing a sent message)

    // Chooses a file to attach (a file dialog by default; tests replace it).
    std::function<QString()> chooseFile;

    Q_INVOKABLE void startNewMessage();
    void startFrom(const msg::MessageDraft &draft);
    // Shows a sent copy read-only: nothing can be sent from there.
    void showSentCopy(int copyId);
    void addReceivers(const QList<msg::Receiver> &receivers);
    // Returns the refusal shown, or an empty text.
    QString attachFile(const QString &path);
    msg::MessageDraft draft() const;
    // Checks and sends; returns the number, or an empty text when a check stopped it.
    QString send();
    const msg::MessageDraft &currentDraft() const { return m_draft; }

private:
    void refreshLists();
    msg::MessageDraft m_draft;
};

// The detail window ("消息详细") of an inbox message.
class TUserDefine_MsgDetailFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TUserDefine_MsgDetailFrm(QWidget *parent = nullptr);
    QLineEdit *fstrTitle = nullptr;
    QLineEdit *fstrFirstGrade = nullptr;
    QLineEdit *fstrSendName = nullptr;
    QLineEdit *fdatSend = nullptr;
    QPlainTextEdit *fstrContent = nullptr;
    db::Query *DataQry = nullptr;
    widgets::DataGrid *DataGrd = nullptr;
    db::Query *FJQry = nullptr;
    widgets::DataGrid *FJGrd = nullptr;
    QPushButton *ShowFJBtn = nullptr;
    QPushButton *AddBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    // Shown for an approval request: opens the answer window on it.
    QPushButton *AnswerBtn = nullptr;

    void showCopy(int copyId);
    // Stores a changed text in the shown copy (the user's own); false, with the required-field
    // message, when the text was emptied.
    bool saveText();
    // An empty new message written here (title and text typed; kind "1", into the user's own
    // inbox), as 确定 leaves the window.
    void startNewMessage();
    // 确定: the shown copy's text, or the new message (title and text required); false, with the
    // message, when a check stopped it.
    bool save();
    // A new message typed, or the shown text changed, and not stored yet.
    bool pending() const;
    int CopyId = 0;

    // Closing with something pending asks "当前数据正在编辑，保存吗？": yes stores it (a failed
    // check keeps the window open), no drops it.
    void done(int result) override;

private:
    static QDateTime newMessageTime();
    QString m_shownText;
    QString m_smd;
    bool m_new = false;
};

// The message list ("消息/警报列表"): the inbox and the sent messages of the user.
class TUserDefine_SendMsgFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    explicit TUserDefine_SendMsgFrm(QWidget *parent = nullptr);
    QTabWidget *PageControl1 = nullptr;
    db::Query *MasterQry = nullptr;
    widgets::DataGrid *TopGrd = nullptr;
    QWidget *DetailPnl = nullptr;
    QLabel *P2Pnl = nullptr;
    db::Query *DataQry = nullptr;
    widgets::DataGrid *BottomGrd = nullptr;
    db::Query *SentQry = nullptr;
    widgets::DataGrid *top2Grd = nullptr;
    db::Query *RecipQry = nullptr;
    widgets::DataGrid *bottomGrd2 = nullptr;
    QPushButton *SpeedButton3 = nullptr; // 转发
    QPushButton *SpeedButton2 = nullptr; // 删除
    QPushButton *ReplyBtn = nullptr;
    QPushButton *OutOfficeBtn = nullptr;

    void showInbox();
    void showSent();
    void showInboxDetail();
    void showRecipients();
    // The arrow of the current data row's 备注: a customer notice opens the customer's card, an
    // approval message the answer window, a stock warning the stock warning list.
    void dataRowArrowClick();
    void openAttachments(const QString &smd);
    void forwardCurrent();
    void deleteCurrent();

protected:
    void onFormShow() override;

private:
    db::Query *currentQuery() const;
};

// Registers the message windows and the attachment viewer.
void RegisterMessageWindows();
