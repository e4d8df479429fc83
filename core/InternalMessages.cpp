/*
 * Composes, sends, delivers, reads and deletes messages between users, and hands out their
 * attachments. A draft is filled through its attach and receiver methods, then SendMessage stores
 * it in one transaction: a master row for the sender, the detail rows, and one more master row for
 * each receiver through DeliverMessage. These rows share one SMD number, and fbitSentCopy tells
 * the sender's copy (1) from the received ones (0). Detail rows belong to the SMD and not to a
 * copy, so they stay until the last copy is deleted. Opened attachments are written to temporary
 * folders that are remembered and removed at exit.
 */
#include "core/InternalMessages.h"
#include "core/BillRules.h"
#include "core/ColumnControl.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Field.h"
#include "platform/system/AppSettings.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

namespace msg {

namespace {
// The number type SendMessage passes to DrawBillNumber; the number drawn becomes the key shared by
// the master and detail rows.
const QString SmdType = QStringLiteral("SMD");

// Programs, scripts, shortcuts, installers, consoles and macro documents the desktop would run
// (or run code from) instead of only showing them.
const QSet<QString> &executableSuffixes()
{
    // Built once, on the first call. Entries are lower case and have no dot, because
    // IsExecutableAttachment cuts the suffix after the last dot and lowers it before looking it
    // up; an entry written as ".exe" or "EXE" would never match.
    static const QSet<QString> s = [] {
        QSet<QString> set;
        for (const char *x :
             {// programs and libraries
              "exe", "com", "scr", "pif", "cpl", "dll", "sys", "ocx", "drv", "msc", "gadget", "application",
              "appref-ms", "elf", "so", "bin", "run", "app", "appimage",
              // installers and packages
              "msi", "msp", "mst", "msu", "appx", "msix", "deb", "rpm", "jar", "jnlp", "xbap",
              // command and host scripts
              "bat", "cmd", "vb", "vbs", "vbe", "vbscript", "js", "jse", "ws", "wsf", "wsc", "wsh", "sct", "hta",
              "ps1", "ps1xml", "ps2", "ps2xml", "psc1", "psc2", "psd1", "psm1", "msh", "msh1", "msh2", "mshxml",
              "msh1xml", "msh2xml", "sh", "bash", "csh", "ksh", "zsh", "command", "py", "pyw", "pyc", "pl", "rb",
              "php", "tcl", "lua",
              // shortcuts, settings and help files that run what they name
              "lnk", "url", "scf", "inf", "ins", "isp", "reg", "desktop", "settingcontent-ms", "library-ms",
              "searchconnector-ms", "chm", "hlp", "job", "website", "webloc",
              // documents that carry macros
              "docm", "dotm", "xlsm", "xltm", "xlam", "pptm", "potm", "ppam", "ppsm", "sldm"})
            set.insert(QString::fromLatin1(x));
        return set;
    }();
    return s;
}

// The folders that WriteAttachmentToTemp made; removed when the program ends.
QStringList &openedCopyFolders()
{
    static QStringList folders;
    return folders;
}

// Registered with qAddPostRoutine, which takes a plain function without arguments.
void removeOpenedCopiesAtExit()
{
    RemoveOpenedAttachmentCopies();
}

// Reduces a name to one that can be created inside a folder. Backslashes become slashes first, so
// a Windows path loses its folders on other platforms too: "C:\tmp\a?.txt" gives "a?.txt", then
// "a_.txt". Control characters and the characters Windows forbids turn into underscores.
QString cleanFileName(const QString &name)
{
    QString base = QFileInfo(QString(name).replace(u'\\', u'/')).fileName();
    base.replace(QRegularExpression(QStringLiteral("[\\x00-\\x1f/:*?\"<>|]")), QStringLiteral("_"));
    base = base.trimmed();
    // "." and ".." would name the folder itself or its parent once joined to a path, so they get
    // the same stand-by name as an empty result.
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
        base = QStringLiteral("附件");
    return base;
}
} // namespace

// Reads the limit from the settings on each call, so a changed setting counts from the next
// attachment on. A missing, zero or negative value gives 20, so the result is always positive.
int AttachmentMaxMB(const QString &settingsFolder)
{
    const sys::AppSettings settings(settingsFolder);
    const int mb = settings.ini().readInteger(QStringLiteral("Messages"), QStringLiteral("AttachmentMaxMB"), 20);
    return mb > 0 ? mb : 20;
}

// Returns the refusal text, or an empty string when the size is acceptable. A maxMB of zero or
// less means no limit here.
QString AttachmentSizeRefusal(const QString &fileName, qint64 size, int maxMB)
{
    // The limit itself is still allowed: with 20 MB, 20971520 bytes pass and one more is refused.
    // The product is computed in 64 bits because 2048 MB would already overflow an int.
    if (maxMB <= 0 || size <= qint64(maxMB) * 1024 * 1024)
        return {};
    // The size is shown with one decimal, so 22020096 bytes read as 21.0MB.
    return QStringLiteral("附件“%1”太大（%2MB），附件不能超过%3MB")
        .arg(cleanFileName(fileName), QString::number(double(size) / (1024.0 * 1024.0), 'f', 1))
        .arg(maxMB);
}

// These texts are stored as they are in fstrFirstGrade, and ForwardDraft writes the middle one
// literally, so a changed wording has to be changed there as well.
QStringList Priorities()
{
    return {QStringLiteral("低级"), QStringLiteral("普通级"), QStringLiteral("高级")};
}

// Judges by the name first and then by the first bytes, so a program renamed to "photo.jpg" is
// still recognised. head needs at least four bytes for the longest signature; a shorter or empty
// one leaves the decision to the name.
bool IsExecutableAttachment(const QString &fileName, const QByteArray &head)
{
    const QString name = QFileInfo(QString(fileName).replace(u'\\', u'/')).fileName().trimmed();
    // Windows ignores trailing dots and blanks: "setup.exe." runs as setup.exe.
    QString stripped = name;
    // Dots and blanks may alternate at the end, so both are tested on each round: "setup.exe. ."
    // is cut down to "setup.exe".
    while (stripped.endsWith(u'.') || stripped.endsWith(u' '))
        stripped.chop(1);
    const int dot = stripped.lastIndexOf(u'.');
    // Only the last suffix counts: "a.exe.txt" passes as "txt", while "a.txt.exe" is caught. A
    // name without a dot gives -1 and goes on to the byte test.
    if (dot >= 0 && executableSuffixes().contains(stripped.mid(dot + 1).toLower()))
        return true;
    // The ELF signature is written as two literals because the E is a hex digit and would
    // otherwise be read as part of the \x7f escape.
    return head.startsWith("MZ") || head.startsWith("\x7f" "ELF") || head.startsWith("#!");
}

// Keeps a user from being listed twice. Users are compared by id only, the entry added first stays
// with its own flags and address, and false tells the caller nothing was added.
bool MessageDraft::addReceiver(const Receiver &r)
{
    for (const Receiver &have : receivers)
        if (have.userId == r.userId)
            return false;
    receivers << r;
    return true;
}

// Adds an attachment under its cleaned name. Returns an empty string on success, otherwise the
// text to show the user, with the draft left unchanged.
QString MessageDraft::attach(const Attachment &a)
{
    const QString name = cleanFileName(a.fileName);
    if (IsExecutableAttachment(name, a.data.left(4)))
        return QStringLiteral("不能发送可执行文件：") + name;
    // A positive limit set on the draft wins; otherwise the configured one applies. Since
    // AttachmentMaxMB never returns zero or less, the "no limit" case of AttachmentSizeRefusal is
    // not reached from here.
    const QString tooLarge =
        AttachmentSizeRefusal(name, a.data.size(), maxAttachmentMB > 0 ? maxAttachmentMB : AttachmentMaxMB());
    if (!tooLarge.isEmpty())
        return tooLarge;
    // A duplicate means the same name and the same bytes. Two different files called "a.pdf" are
    // both accepted, and so is the same content under two names.
    for (const Attachment &have : attachments)
        if (have.fileName == name && have.data == a.data)
            return QStringLiteral("附件已存在：") + name;
    attachments << Attachment{name, a.data};
    return {};
}

// Same result convention as attach: empty when added, else the message to show.
QString MessageDraft::attachFile(const QString &path)
{
    QFile f(path);
    // peek below leaves the read position at the start, so readAll still returns the whole file
    // after the test.
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("附件不能读取：") + path;
    // Refuse a program, or a file over the limit, before reading all of it.
    if (IsExecutableAttachment(path, f.peek(4)))
        return QStringLiteral("不能发送可执行文件：") + QFileInfo(path).fileName();
    const QString tooLarge =
        AttachmentSizeRefusal(path, f.size(), maxAttachmentMB > 0 ? maxAttachmentMB : AttachmentMaxMB());
    if (!tooLarge.isEmpty())
        return tooLarge;
    // attach repeats the checks on the bytes actually read and adds the duplicate test.
    return attach(Attachment{QFileInfo(path).fileName(), f.readAll()});
}

// Returns the first problem found, in the order subject, content, receivers, or an empty string
// when the draft can be sent. Text made of blanks counts as missing. Attachments and bill rows are
// optional.
QString ValidateDraft(const MessageDraft &draft)
{
    if (draft.title.trimmed().isEmpty())
        return GetRequiredMsg(QStringLiteral("主题"));
    if (draft.content.trimmed().isEmpty())
        return GetRequiredMsg(QStringLiteral("内容"));
    if (draft.receivers.isEmpty())
        return GetRequiredMsg(QStringLiteral("收件人"));
    return {};
}

// Stores the draft and delivers it, returning the SMD number. A draft that ValidateDraft refuses
// throws DbError with the same text before the database is touched.
QString SendMessage(db::Connection &con, const MessageDraft &draft, const Receiver &sender, const QString &machine,
                    const QDateTime &when)
{
    const QString problem = ValidateDraft(draft);
    if (!problem.isEmpty())
        throw db::DbError(problem);
    // Covers the number, the rows and the delivery, so receivers cannot end up with a message
    // whose details were not stored.
    db::Transaction tx(con);
    const QString smd = DrawBillNumber(con, SmdType, when.date());
    // Cuts the time to whole seconds by rebuilding it without milliseconds. An invalid time is
    // passed on as it is.
    const QDateTime sent = when.isValid() ? QDateTime(when.date(), QTime(when.time().hour(), when.time().minute(),
                                                                         when.time().second()))
                                          : when;
    if (sender.userId <= 0)
        throw db::DbError(QStringLiteral("[MSG_SENDER] 发件人不存在"));
    // The sender's own copy, marked by fbitSentCopy = 1; DeliverMessage uses it as the model for
    // the received ones. fdbl1 and fdbl2 are flags here, 1 when there are attachments and when
    // there are bill rows, so a list can show them without reading the detail tables. The sender's
    // name goes into both fstr3 and fstrSendName, and delivery replaces only fstr3.
    con.execute(QStringLiteral("insert into Base_SendMsgMaster (SMD, fstrTitle, fstrFirstGrade, fstrContent, fstr3, fstr5, "
                               "fdbl1, fdbl2, fstrSendMachine, fstrSendName, fdatSend, fbitSentCopy, fstrOwnerID) "
                               "values (:smd, :title, :grade, :content, :owner, '1', :fj, :data, :machine, :owner, :sent, 1, "
                               ":ownerId)"),
                {{QStringLiteral("smd"), smd},
                 {QStringLiteral("title"), draft.title.trimmed()},
                 {QStringLiteral("grade"), draft.priority},
                 {QStringLiteral("content"), draft.content},
                 {QStringLiteral("owner"), sender.userName},
                 {QStringLiteral("ownerId"), QString::number(sender.userId)},
                 {QStringLiteral("fj"), draft.attachments.isEmpty() ? 0 : 1},
                 {QStringLiteral("data"), draft.dataRows.isEmpty() ? 0 : 1},
                 {QStringLiteral("machine"), machine},
                 {QStringLiteral("sent"), sent}});
    // Raised before use, so the first row of each detail table is numbered 1. The numbers keep the
    // draft's order, which CopyAsDraft sorts by when it reads the rows back.
    int order = 0;
    // Ids are stored as text, the form DeliverMessage compares them in. The e-mail address is cut
    // to 50 characters.
    for (const Receiver &r : draft.receivers)
        con.execute(QStringLiteral("insert into Base_SendUserDetail (SMD, fintOrder, fstrSendUserID, fstrSendUser, fbitInside, "
                                   "fbitEmail, fstrEmailAddress, fbitFax, fbitSms) values (:smd, :o, :id, :name, :inside, 0, "
                                   ":email, 0, :sms)"),
                    {{QStringLiteral("smd"), smd},
                     {QStringLiteral("o"), ++order},
                     {QStringLiteral("id"), QString::number(r.userId)},
                     {QStringLiteral("name"), r.userName},
                     {QStringLiteral("inside"), r.inside ? 1 : 0},
                     {QStringLiteral("email"), r.emailAddress.left(50)},
                     {QStringLiteral("sms"), r.sms ? 1 : 0}});
    order = 0;
    // In this table fdbl1 holds the position of the attachment, unlike the master's fdbl1, which
    // is a flag.
    for (const Attachment &a : draft.attachments)
        con.execute(QStringLiteral("insert into Base_SendFJDetail (SMD, fstrExePath, fbinData, fdbl1) values (:smd, :name, :data, :o)"),
                    {{QStringLiteral("smd"), smd},
                     {QStringLiteral("name"), a.fileName},
                     {QStringLiteral("data"), a.data},
                     {QStringLiteral("o"), ++order}});
    order = 0;
    // An invalid date is bound as an empty QVariant, which stores NULL.
    for (const DataRow &d : draft.dataRows)
        con.execute(QStringLiteral("insert into Base_SendDataDetail (SMD, fintOrder, fstrBillNumber, FDatBillDate, fstrToName, "
                                   "fstrMingXi, fdatQixi) values (:smd, :o, :no, :d, :to, :detail, :qixi)"),
                    {{QStringLiteral("smd"), smd},
                     {QStringLiteral("o"), ++order},
                     {QStringLiteral("no"), d.billNumber},
                     {QStringLiteral("d"), d.billDate.isValid() ? QVariant(d.billDate) : QVariant()},
                     {QStringLiteral("to"), d.toName},
                     {QStringLiteral("detail"), d.detail},
                     {QStringLiteral("qixi"), d.valueDate.isValid() ? QVariant(d.valueDate) : QVariant()}});
    // Must follow the inserts above, because delivery finds the receivers in Base_SendUserDetail
    // and copies the master row. It must also come before the commit to belong to the same
    // transaction.
    DeliverMessage(con, smd);
    tx.commit();
    return smd;
}

// Makes the received copies of a message that is already stored with its sent copy and receiver
// rows. It opens no transaction of its own; SendMessage calls it inside the one it holds.
void DeliverMessage(db::Connection &con, const QString &smd)
{
    if (con.dialect() == db::Dialect::PostgreSQL) {
        con.exec(QStringLiteral("select * from SP_SYSTEM_AutoIncomMsg(djh => :djh)"), {{QStringLiteral("djh"), smd}});
        return;
    }
    // The simple edition has no server functions: the statement of SP_SYSTEM_AutoIncomMsg.
    auto r = con.exec(QStringLiteral("select count(*) from Base_SendMsgMaster where SMD = :smd and fbitSentCopy = 1"),
                      {{QStringLiteral("smd"), smd}});
    // Without this test the insert below would match no row and a wrong number would pass
    // silently.
    if (!r.next() || r.value(0).toInt() == 0)
        throw db::DbError(QStringLiteral("[MSG_MISSING] 消息不存在: %1").arg(smd));
    // Adds one row for each user whose id is among the receivers, with fstr3 and fstrOwnerID set
    // to that user and fbitSentCopy to 0. A receiver id unknown to UserTable gets no copy. The
    // "in" test yields a user once even if listed twice, and "not exists" skips users who already
    // have a copy, so a second call adds none. A sender who is also a receiver gets a received
    // copy beside the sent one.
    con.execute(QStringLiteral(
                    "insert into Base_SendMsgMaster (SMD, fstrTitle, fstrFirstGrade, fstrContent, fstr1, fstr2, fstr3, fstr4, "
                    "fstr5, fdbl1, fdbl2, fdat1, fstrSendMachine, fstrSendName, fdatSend, fbitSentCopy, fstrOwnerID) "
                    "select m.SMD, m.fstrTitle, m.fstrFirstGrade, m.fstrContent, m.fstr1, m.fstr2, u.UserName, m.fstr4, "
                    "m.fstr5, m.fdbl1, m.fdbl2, m.fdat1, m.fstrSendMachine, m.fstrSendName, m.fdatSend, 0, "
                    "cast(u.IdUser as varchar(20)) "
                    "from Base_SendMsgMaster m "
                    "join UserTable u on cast(u.IdUser as varchar(20)) in (select trim(r.fstrSendUserID) "
                    "from Base_SendUserDetail r where r.SMD = m.SMD) "
                    "where m.SMD = :smd and m.fbitSentCopy = 1 "
                    "and not exists (select 1 from Base_SendMsgMaster c where c.SMD = m.SMD and c.fbitSentCopy = 0 "
                    "and c.fstrOwnerID = cast(u.IdUser as varchar(20)))"),
                {{QStringLiteral("smd"), smd}});
}

// Starts a new draft from a copy the user owns, taking over its title, text and attachments.
// Receivers and bill rows stay empty, so ValidateDraft refuses the draft until someone is chosen.
// Throws when the user has no such copy.
MessageDraft ForwardDraft(db::Connection &con, int copyId, const QString &ownerId)
{
    MessageDraft d;
    QString smd;
    {
        // Only one's own copy: another user's message is as missing as a deleted one.
        auto r = con.exec(QStringLiteral("select SMD, fstrTitle, fstrContent from Base_SendMsgMaster "
                                         "where fintID = :id and fstrOwnerID = :owner"),
                          {{QStringLiteral("id"), copyId}, {QStringLiteral("owner"), ownerId.trimmed()}});
        if (!r.next())
            throw db::DbError(QStringLiteral("[MSG_MISSING] 消息不存在"));
        smd = r.value(0).toString();
        d.title = r.value(1).toString();
        d.content = r.value(2).toString();
    }
    // The priority of the original is not taken over, unlike in CopyAsDraft.
    d.priority = QStringLiteral("普通级");
    auto r = con.exec(QStringLiteral("select fstrExePath, fbinData from Base_SendFJDetail where SMD = :smd order by fdbl1, fintOrderID"),
                      {{QStringLiteral("smd"), smd}});
    while (r.next())
        d.attachments << Attachment{r.value(0).toString(), r.value(1).toByteArray()};
    return d;
}

// Deletes one user's copy, sent or received, and leaves the copies of others alone. Returns false,
// having written nothing, when the id does not exist or belongs to someone else.
bool DeleteOwnCopy(db::Connection &con, int copyId, const QString &ownerId)
{
    db::Transaction tx(con);
    QString smd;
    {
        auto r = con.exec(QStringLiteral("select SMD from Base_SendMsgMaster where fintID = :id and fstrOwnerID = :owner"),
                          {{QStringLiteral("id"), copyId}, {QStringLiteral("owner"), ownerId.trimmed()}});
        if (!r.next())
            return false;
        // Taken before the delete, since the row that links the copy to its details is gone
        // afterwards.
        smd = r.value(0).toString();
    }
    con.execute(QStringLiteral("delete from Base_SendMsgMaster where fintID = :id and fstrOwnerID = :owner"),
                {{QStringLiteral("id"), copyId}, {QStringLiteral("owner"), ownerId.trimmed()}});
    auto left = con.exec(QStringLiteral("select count(*) from Base_SendMsgMaster where SMD = :smd"), {{QStringLiteral("smd"), smd}});
    // The details are shared by the copies of the message. With a sender and two receivers, the
    // first two deletions leave them in place and the third removes them.
    if (left.next() && left.value(0).toInt() == 0) {
        const QVariantMap p{{QStringLiteral("smd"), smd}};
        con.execute(QStringLiteral("delete from Base_SendUserDetail where SMD = :smd"), p);
        con.execute(QStringLiteral("delete from Base_SendFJDetail where SMD = :smd"), p);
        con.execute(QStringLiteral("delete from Base_SendDataDetail where SMD = :smd"), p);
    }
    tx.commit();
    return true;
}

// Counts the received copies with an id above afterId: with copies 38, 41 and 45 and afterId 40
// the result is 2. Passing 0 counts the whole inbox as long as ids are positive.
int CountInbox(db::Connection &con, const QString &ownerId, int afterId)
{
    auto r = con.exec(QStringLiteral("select count(*) from Base_SendMsgMaster where fstrOwnerID = :owner and fbitSentCopy = 0 "
                                     "and fintID > :after"),
                      {{QStringLiteral("owner"), ownerId.trimmed()}, {QStringLiteral("after"), afterId}});
    return r.next() ? r.value(0).toInt() : 0;
}

// The highest id among the user's received copies, usable as afterId in CountInbox to count what
// came later. coalesce turns the NULL that max gives for an empty inbox into 0.
int LastInboxId(db::Connection &con, const QString &ownerId)
{
    auto r = con.exec(QStringLiteral("select coalesce(max(fintID), 0) from Base_SendMsgMaster where fstrOwnerID = :owner "
                                     "and fbitSentCopy = 0"),
                      {{QStringLiteral("owner"), ownerId.trimmed()}});
    return r.next() ? r.value(0).toInt() : 0;
}

// Reads the rows marked 'U' in RoleOrUser. The id as second sort key keeps users of the same name
// in a fixed order.
QList<UserEntry> SendableUsers(db::Connection &con)
{
    QList<UserEntry> out;
    auto r = con.exec(QStringLiteral("select IdUser, UserName, LoginName, Email from UserTable where RoleOrUser = 'U' "
                                     "order by UserName, IdUser"));
    while (r.next())
        out.append({r.value(0).toInt(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString()});
    return out;
}

// Rebuilds the whole message as a draft: priority, receivers, attachments and bill rows included.
// Returns false when the owner has no such copy, and then d keeps what it held.
bool CopyAsDraft(db::Connection &con, int copyId, const QString &ownerId, MessageDraft &d)
{
    auto r = con.exec(QStringLiteral("select SMD, fstrTitle, fstrFirstGrade, fstrContent from Base_SendMsgMaster "
                                     "where fintID = :id and fstrOwnerID = :owner"),
                      {{QStringLiteral("id"), copyId}, {QStringLiteral("owner"), ownerId}});
    if (!r.next())
        return false;
    // Clears the draft only once the copy is found; the loops below append, so old entries would
    // otherwise mix with the new ones.
    d = MessageDraft{};
    const QString smd = r.value(0).toString();
    d.title = r.value(1).toString();
    d.priority = r.value(2).toString();
    d.content = r.value(3).toString();
    const QVariantMap p{{QStringLiteral("smd"), smd}};
    auto rec = con.exec(QStringLiteral("select fstrSendUserID, fstrSendUser, fstrEmailAddress, fbitInside, fbitSms "
                                       "from Base_SendUserDetail where SMD = :smd order by fintOrder"),
                        p);
    while (rec.next())
        d.receivers << Receiver{rec.value(0).toInt(), rec.value(1).toString(), rec.value(2).toString(),
                                rec.value(3).toInt() != 0, rec.value(4).toInt() != 0};
    auto fj = con.exec(QStringLiteral("select fstrExePath, fbinData from Base_SendFJDetail where SMD = :smd order by fdbl1, fintOrderID"), p);
    while (fj.next())
        d.attachments << Attachment{fj.value(0).toString(), fj.value(1).toByteArray()};
    auto data = con.exec(QStringLiteral("select fstrBillNumber, FDatBillDate, fstrToName, fstrMingXi, fdatQixi from Base_SendDataDetail "
                                        "where SMD = :smd order by fintOrder"),
                         p);
    // The stored value is parsed as date and time, and only its date goes into the draft.
    while (data.next())
        d.dataRows << DataRow{data.value(0).toString(), db::Field::parseDateTime(data.value(1)).date(), data.value(2).toString(),
                              data.value(3).toString(), db::Field::parseDateTime(data.value(4)).date()};
    return true;
}

// The state a copy m shows its owner. An approval request ("2") is live while the owner holds an
// open reply row of it; otherwise the owner answered it, the bill was deleted (its request went
// with it), the request was withdrawn (the bill changed or was un-audited, or it was handed to
// approval anew, which closes the rows of the earlier message), or it ended without the owner
// (decided, or the phase passed on by the other approvers). Other kinds show the state the
// sender wrote (a result message's outcome).
#define COPY_STATE                                                                                      \
    "case when m.fstr5 = '2' then coalesce((select case "                                               \
    "when r.fstrAnswer is not null then '" MSG_APPROVAL_ANSWERED "' "                                       \
    "when coalesce(r.fbitClosed, 0) = 0 then '" MSG_APPROVAL_LIVE "' "                                      \
    "when q.fintID is null then '" MSG_APPROVAL_BILL_DELETED "' "                                           \
    "when q.fstrState in ('已消审', '待送审') then '" MSG_APPROVAL_WITHDRAWN "' "                           \
    "when exists (select 1 from Base_SendReplyDetail n where n.fintRequestID = r.fintRequestID "         \
    "and n.fintID > r.fintID and n.fintLevel <= r.fintLevel) then '" MSG_APPROVAL_WITHDRAWN "' "            \
    "when q.fstrState in ('已批准', '未批准') then q.fstrState else '" MSG_APPROVAL_PASSED_ON "' end "      \
    "from Base_SendReplyDetail r left join CheckBillRequest q on q.fintID = r.fintRequestID "           \
    "where r.SMD = m.SMD and r.fstrToUserID = m.fstrOwnerID "                                           \
    "order by case when r.fstrAnswer is null and coalesce(r.fbitClosed, 0) = 0 then 0 else 1 end, "     \
    "r.fintID desc limit 1), '" MSG_APPROVAL_BILL_DELETED "') else coalesce(m.fstr4, '') end"

// Reads one copy of this owner with its state text; head is changed only when the copy is found.
// COPY_STATE refers to the master row as m, so a query that uses it must give the table that
// alias. The braces fill CopyHead by position, so the select list and the members must keep the
// same order.
bool ReadCopyHead(db::Connection &con, int copyId, const QString &ownerId, CopyHead &head)
{
    auto r = con.exec(QStringLiteral("select m.SMD, m.fstrTitle, m.fstrFirstGrade, m.fstrContent, m.fstrSendName, m.fstrSendMachine, "
                                     "m.fdatSend, m.fstr5, " COPY_STATE " from Base_SendMsgMaster m "
                                     "where m.fintID = :id and m.fstrOwnerID = :owner"),
                      {{QStringLiteral("id"), copyId}, {QStringLiteral("owner"), ownerId}});
    if (!r.next())
        return false;
    head = CopyHead{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                    r.value(4).toString(), r.value(5).toString(), db::Field::parseDateTime(r.value(6)),
                    r.value(7).toString().trimmed(), r.value(8).toString()};
    return true;
}

// Looks the state up by message number instead of copy id, taking the owner's received copy; empty
// when there is none. COPY_STATE prefers an open reply row and otherwise takes the newest.
// Example: the owner's row 10 at level 2 was closed unanswered and the same request later got row
// 12 at level 1; since 12 > 10 and 1 <= 2, the result is MSG_APPROVAL_WITHDRAWN.
QString ApprovalState(db::Connection &con, const QString &smd, const QString &ownerId)
{
    auto r = con.exec(QStringLiteral("select " COPY_STATE " from Base_SendMsgMaster m "
                                     "where m.SMD = :smd and m.fstrOwnerID = :owner and m.fbitSentCopy = 0 order by m.fintID"),
                      {{QStringLiteral("smd"), smd}, {QStringLiteral("owner"), ownerId}});
    return r.next() ? r.value(0).toString() : QString();
}

// The text is held in each copy, so the change shows to this owner only. An id that is not the
// owner's updates no row and raises no error here.
void UpdateOwnCopyText(db::Connection &con, int copyId, const QString &ownerId, const QString &text)
{
    con.execute(QStringLiteral("update Base_SendMsgMaster set fstrContent = :t where fintID = :id and fstrOwnerID = :owner"),
                {{QStringLiteral("t"), text}, {QStringLiteral("id"), copyId}, {QStringLiteral("owner"), ownerId}});
}

// The subject shown in the lists (a customer notice shows its text too).
#define SUBJECT "case when fstr5 = '0' then fstrTitle || ':' || coalesce(fstrContent, '') else fstrTitle end as fstrCal1"

// Binds :owner. Newest first, with the id deciding between messages sent in the same second, since
// SendMessage drops the fraction.
QString InboxSql()
{
    return QStringLiteral("select fintID, SMD, " SUBJECT ", fstrTitle, fstrFirstGrade, fstrContent, fstr5, fdbl1, fdbl2, "
                          "fstrSendMachine, fstrSendName, fdatSend, " COPY_STATE " as fstrState from Base_SendMsgMaster m "
                          "where fstrOwnerID = :owner and fbitSentCopy = 0 order by fdatSend desc, fintID desc");
}

// The same list for sent copies, without the fstrState column, so code shared by both lists cannot
// count on it.
QString SentSql()
{
    return QStringLiteral("select fintID, SMD, " SUBJECT ", fstrTitle, fstrFirstGrade, fstrContent, fstr5, fdbl1, fdbl2, "
                          "fstrSendMachine, fstrSendName, fdatSend from Base_SendMsgMaster where fstrOwnerID = :owner and fbitSentCopy = 1 "
                          "order by fdatSend desc, fintID desc");
}

// Reads the names from the received copies and not from the receiver rows: fstr3 of such a copy is
// its owner. Someone who deleted the copy no longer appears.
QString RecipientsSql()
{
    return QStringLiteral("select fintID, fstr3, fdatSend from Base_SendMsgMaster where SMD = :smd and fbitSentCopy = 0 "
                          "order by fstr3");
}

// Binds :smd and :owner, and gives no rows to a user without a copy of the message. The file
// contents are left out; WriteAttachmentToTemp fetches them by fintOrderID when one is opened.
QString AttachmentListSql()
{
    return QStringLiteral("select fintOrderID, SMD, fstrExePath from Base_SendFJDetail where SMD = :smd "
                          "and exists (select 1 from Base_SendMsgMaster m where m.SMD = Base_SendFJDetail.SMD "
                          "and m.fstrOwnerID = :owner) order by fdbl1, fintOrderID");
}

QString DataRowsSql()
{
    return QStringLiteral("select SMD, fintOrder, fstrSendUserID, fstrSendUser, fstr1, fstrFaxNumber, fstrBillNumber, FDatBillDate, "
                          "fstrToName, fstrMingXi, fdatQixi, fstr2, fstr4, fdatNextLx from Base_SendDataDetail "
                          "where SMD = :smd order by fintOrder");
}

QString WriteAttachmentToTemp(db::Connection &con, int attachmentId, const QString &ownerId)
{
    // Read only for a user who holds a copy of the message; to anyone else it does not exist.
    auto r = con.exec(QStringLiteral("select f.fstrExePath, f.fbinData from Base_SendFJDetail f where f.fintOrderID = :id "
                                     "and exists (select 1 from Base_SendMsgMaster m where m.SMD = f.SMD "
                                     "and m.fstrOwnerID = :owner)"),
                      {{QStringLiteral("id"), attachmentId}, {QStringLiteral("owner"), ownerId.trimmed()}});
    if (!r.next())
        throw db::DbError(QStringLiteral("附件不存在"));
    return WriteAttachmentToTemp(Attachment{r.value(0).toString(), r.value(1).toByteArray()});
}

// Writes the bytes under their cleaned name into a new folder and returns the full path. Throws
// DbError when the file is refused or cannot be written. The executable test runs again here, on
// the data about to be opened, so it does not depend on how the row was stored.
QString WriteAttachmentToTemp(const Attachment &a)
{
    const QString name = cleanFileName(a.fileName);
    const QByteArray &data = a.data;
    if (IsExecutableAttachment(name, data.left(4)))
        throw db::DbError(QStringLiteral("不能打开可执行文件：") + name);
    // A folder for each call lets two attachments of the same name be open together without one
    // overwriting the other.
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/tavrel-fj-XXXXXX"));
    if (!dir.isValid())
        throw db::DbError(QStringLiteral("附件不能写入临时文件夹"));
    const QString path = dir.filePath(name);
    QFile f(path);
    // A short write counts as failure. Automatic removal is still on at this point, so the throw
    // also deletes the folder and the partial file.
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        throw db::DbError(QStringLiteral("附件不能写入临时文件：") + path);
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The program that shows the file reads it after we return: the folder stays until the
    // program ends, then goes with the others.
    dir.setAutoRemove(false);
    static bool removalRegistered = false;
    // Registers the cleanup once, however many files are opened. Without an application object
    // nothing is registered and the flag stays false, so a later call tries again.
    if (!removalRegistered && QCoreApplication::instance()) {
        qAddPostRoutine(removeOpenedCopiesAtExit);
        removalRegistered = true;
    }
    // Recorded only after the file is complete, because automatic removal is now off and this list
    // is what the cleanup goes by.
    openedCopyFolders() << dir.path();
    return path;
}

// Deletes the remembered folders with their contents. The list is emptied afterwards, so a further
// call does nothing until another attachment is opened.
void RemoveOpenedAttachmentCopies()
{
    QStringList &folders = openedCopyFolders();
    for (const QString &path : std::as_const(folders))
        QDir(path).removeRecursively();
    folders.clear();
}

// Shows the cleaned name, the one the file will have on disk.
QString OpenAttachmentQuestion(const QString &fileName)
{
    return QStringLiteral("确定打开附件“%1”吗？").arg(cleanFileName(fileName));
}

QString AttachmentNotOpenedMessage(const QString &path)
{
    // Both values go into a single arg call, so a "%2" inside the file name is left as text and
    // not replaced by the path.
    return QStringLiteral("本机没有可以打开附件“%1”的程序。\n附件已保存在：%2\n（退出系统时删除，需要时请先复制出来）")
        .arg(QFileInfo(path).fileName(), QDir::toNativeSeparators(path));
}

} // namespace msg
