#pragma once
// Internal messages without a window: composing, sending, delivering, deleting one's own copy
// and reading attachments back. A message being composed lives only in memory (MessageDraft);
// nothing is written before it is sent, so a cancelled draft leaves no rows, and its number is
// drawn once, when it is sent.
//
// Every owner has a copy of the message in Base_SendMsgMaster, owned by user id (fstrOwnerID;
// fstr3 only shows the owner's name, which another user may share):
// the sender's copy (fbitSentCopy = 1) is listed in the sent tab, each receiver's copy in the
// inbox. Attachments and bill rows are stored once under the message number and stay as long as
// any copy of the message is left.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace db {
class Connection;
}

namespace msg {

// A user by id, with the name shown, and how the message is to reach the user besides the
// inbox: 内部, the e-mail address (the user's own, changeable per message) and 手机.
struct Receiver
{
    Receiver() = default;
    Receiver(int id, const QString &name, const QString &email = {}, bool inside = false, bool sms = false)
        : userId(id), userName(name), emailAddress(email), inside(inside), sms(sms)
    {
    }
    int userId = 0;
    QString userName;
    QString emailAddress;
    bool inside = false;
    bool sms = false;
};

struct Attachment
{
    QString fileName; // the file's name without folders
    QByteArray data;
};

struct DataRow
{
    QString billNumber;
    QDate billDate;
    QString toName;
    QString detail;
    QDate valueDate;
};

struct MessageDraft
{
    QString title;
    QString priority = QStringLiteral("普通级");
    QString content;
    QList<Receiver> receivers;
    QList<Attachment> attachments;
    QList<DataRow> dataRows;
    // The largest attachment in megabytes; 0 takes the setting (AttachmentMaxMB()).
    int maxAttachmentMB = 0;

    // Adds a receiver unless one with the same user id is listed; returns whether it was added.
    bool addReceiver(const Receiver &r);
    // Adds an attachment read from a file. Returns an empty text when added, else the reason
    // (executable, too large, unreadable, already attached); the draft is unchanged then.
    QString attachFile(const QString &path);
    // Adds an attachment already in memory, with the same checks as attachFile.
    QString attach(const Attachment &a);
};

// Priorities offered by the compose window.
QStringList Priorities();

// The largest attachment in megabytes: [Messages] AttachmentMaxMB of the settings file, 20 when
// the key is missing or not a positive number. The settings are read from folder (empty: the
// program's folder).
int AttachmentMaxMB(const QString &settingsFolder = {});
// The refusal of an attachment of size bytes under a limit of maxMB megabytes, or an empty text.
QString AttachmentSizeRefusal(const QString &fileName, qint64 size, int maxMB);

// Whether a file may not be attached: a program, script, shortcut or macro document by its
// name's extension, or by its first bytes (a Windows program, an ELF binary or a "#!" script).
bool IsExecutableAttachment(const QString &fileName, const QByteArray &head);

// The first check a draft fails, as the required-field message, or an empty text.
QString ValidateDraft(const MessageDraft &draft);

// Sends a draft from sender (by id): checks it (throws db::DbError with the required-field message when
// it fails), draws the message number, stores the sender's copy with receivers, attachments and
// bill rows, and delivers a copy to every receiver, all in one transaction. Returns the number.
QString SendMessage(db::Connection &con, const MessageDraft &draft, const Receiver &sender,
                    const QString &machine, const QDateTime &when = QDateTime::currentDateTime());

// Gives every receiver of message smd its copy (the server function SP_SYSTEM_AutoIncomMsg on
// PostgreSQL, the same statement here on SQLite).
void DeliverMessage(db::Connection &con, const QString &smd);

// Owners below are user ids (LoginUserId).
// A new draft that forwards the copy fintID held by owner: its title and text, priority "普通级",
// and its attachments. Throws db::DbError when owner holds no such copy.
MessageDraft ForwardDraft(db::Connection &con, int copyId, const QString &ownerId);

// Deletes the copy fintID when owner owns it; when it was the message's last copy, its
// receivers, attachments and bill rows go too. Returns whether a copy was deleted.
bool DeleteOwnCopy(db::Connection &con, int copyId, const QString &ownerId);

// Messages in owner's inbox (copies delivered to the owner), those after copy afterId only when
// it is given.
int CountInbox(db::Connection &con, const QString &ownerId, int afterId = 0);
// The newest copy in owner's inbox (its fintID), 0 when there is none.
int LastInboxId(db::Connection &con, const QString &ownerId);

// The users a message can go to (users, not roles), by name: id, name and login; never the
// password column.
struct UserEntry
{
    int userId = 0;
    QString userName;
    QString loginName;
    QString email;
};
QList<UserEntry> SendableUsers(db::Connection &con);

// Owner's copy fintID as a new draft (title, priority, text, receivers, attachments, bill
// rows), to send again; false when owner holds no such copy (another user's copy is as missing
// as a deleted one).
bool CopyAsDraft(db::Connection &con, int copyId, const QString &ownerId, MessageDraft &draft);

// The head of owner's copy fintID as the message window shows it.
struct CopyHead
{
    QString smd;
    QString title;
    QString priority;
    QString content;
    QString senderName;
    QString senderMachine;
    QDateTime sent;
    QString kind; // fstr5: "2" an approval request, "3" its result
    QString state; // what the message stands at for its owner (ApprovalState)
};
// The states an approval request shows its receiver. Only a live one is answered.
#define MSG_APPROVAL_LIVE "审批中"
#define MSG_APPROVAL_ANSWERED "已回复"
#define MSG_APPROVAL_WITHDRAWN "已撤回"
#define MSG_APPROVAL_BILL_DELETED "单据已删除"
#define MSG_APPROVAL_PASSED_ON "已由他人审批"
// The state approval message smd stands at for owner: MSG_APPROVAL_LIVE while owner holds an open
// reply row of it (the one state that takes an answer), else why not: answered, withdrawn (the
// bill changed, was un-audited or handed to approval anew), the bill deleted, decided ("已批准",
// "未批准") or passed on by the phase's other approvers. Empty when owner holds no copy of it.
QString ApprovalState(db::Connection &con, const QString &smd, const QString &ownerId);
inline bool ApprovalAnswerable(const QString &state)
{
    return state == QStringLiteral(MSG_APPROVAL_LIVE);
}

// False when owner holds no such copy.
bool ReadCopyHead(db::Connection &con, int copyId, const QString &ownerId, CopyHead &head);
// Rewrites the text of owner's own copy only: the sender's and other receivers' copies keep theirs.
void UpdateOwnCopyText(db::Connection &con, int copyId, const QString &ownerId, const QString &text);

// Statements of the message windows; every value is a parameter (:owner, :smd). The attachment
// list holds a message's attachments only for a user (:owner, his id) who holds a copy of it.
QString InboxSql();
QString SentSql();
QString RecipientsSql();
QString AttachmentListSql();
QString DataRowsSql();

// Writes attachment fintOrderID into a fresh temporary folder under its own (cleaned) file name
// and returns the path; throws db::DbError when there is no such attachment, owner holds no copy
// of its message, or it cannot be written. The caller opens it only after the user has confirmed.
// The folders made so are removed when the program ends.
QString WriteAttachmentToTemp(db::Connection &con, int attachmentId, const QString &ownerId);
// The same for an attachment held in memory (a draft's).
QString WriteAttachmentToTemp(const Attachment &attachment);
// Removes the temporary folders of the attachments opened so far (run when the program ends).
void RemoveOpenedAttachmentCopies();

// The question asked before an attachment is opened.
QString OpenAttachmentQuestion(const QString &fileName);
// What the user is told when the desktop has no program for an attachment's copy at path: where
// the copy is (until the program ends), so it can be opened or copied by hand.
QString AttachmentNotOpenedMessage(const QString &path);

} // namespace msg
