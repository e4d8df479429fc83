/*
 * Keeps the SQL of the approval windows in one place. Some functions only return a list statement,
 * which the caller opens with its own query and bound values; the others run at once on the given
 * connection and return a plain answer or delete rows. Ids and names go in as parameters and never
 * become part of the text.
 */
#include "shell/UserDefine_Check_Rules.h"
#include "platform/data/Connection.h"

namespace approvalmodel {

QString ModelsSql()
{
    return QStringLiteral("select * from CheckMBMaster order by MBD");
}

QString ModelInitiatorsSql()
{
    return QStringLiteral("select * from CheckMBUserDetail where MBD = :m order by FintUserOrder");
}

QString ModelPhasesSql()
{
    return QStringLiteral("select * from CheckMBLevelDetail where MBD = :m order by FintLevelOrder");
}

// Two separate deletes without a transaction of their own: they succeed or fail together only
// inside one held by the caller.
void DeleteModelDetails(db::Connection &con, const QVariant &model)
{
    const QVariantMap p{{QStringLiteral("m"), model}};
    con.execute(QStringLiteral("delete from CheckMBUserDetail where MBD = :m"), p);
    con.execute(QStringLiteral("delete from CheckMBLevelDetail where MBD = :m"), p);
}

QString PhasesSql()
{
    return QStringLiteral("select * from CheckProcessMaster order by CPD");
}

QString PhaseApproversSql()
{
    return QStringLiteral("select * from CheckProcessDetail where CPD = :c order by fintOrder");
}

bool ModelActive(db::Connection &con, const QVariant &model)
{
    // A model without a row and one whose flag is null or 0 both give false.
    auto r = con.exec(QStringLiteral("select FbitJiHuo from CheckMBMaster where MBD = :m"), {{QStringLiteral("m"), model}});
    return r.next() && r.value(0).toInt() != 0;
}

bool PhaseInUse(db::Connection &con, const QVariant &phase)
{
    // The phase id sits in column fstr1 of a model's phase rows, so one such row in whichever
    // model is enough for true.
    auto r = con.exec(QStringLiteral("select count(*) from CheckMBLevelDetail where fstr1 = :c"), {{QStringLiteral("c"), phase}});
    return r.next() && r.value(0).toInt() > 0;
}

void DeletePhaseApprovers(db::Connection &con, const QVariant &phase)
{
    con.execute(QStringLiteral("delete from CheckProcessDetail where CPD = :c"), {{QStringLiteral("c"), phase}});
}

QString ClerkDepartment(db::Connection &con, const QString &clerkName)
{
    auto r = con.exec(QStringLiteral("select fstrDepart from clerkinfo where fstrClerkName = :n"), {{QStringLiteral("n"), clerkName}});
    return r.next() ? r.value(0).toString().trimmed() : QString();
}

QString SystemUsersSql()
{
    return QStringLiteral("select IdUser, UserName, LoginName from UserTable order by IdUser");
}

QString PendingChecksSql()
{
    return QStringLiteral("select * from Base_CheckTemp where fstrBillNumber = :b order by fintID");
}

QString MessageCopiesSql()
{
    return QStringLiteral("select * from Base_SendMsgMaster where SMD = :s order by fbitSentCopy desc, fintID");
}

QString OwnRepliesSql()
{
    // The coalesce treats a null fbitClosed as 0, so replies never marked sort with the open ones:
    // flags 1, null, 0 come out as null and 0 first, then 1.
    return QStringLiteral("select * from Base_SendReplyDetail where SMD = :s and fstrToUserID = :u "
                          "order by coalesce(fbitClosed, 0), fintOrder");
}

QString AllRepliesSql()
{
    // Orders the history by level first and within a level by fintOrder.
    return QStringLiteral("select * from Base_SendReplyDetail where SMD = :s order by fintLevel, fintOrder");
}

QString ReceiptKind(db::Connection &con, const QString &receiptNo)
{
    auto r = con.exec(QStringLiteral("SELECT fstr4 FROM IWarehouseMaster WHERE RKD = :no"), {{QStringLiteral("no"), receiptNo}});
    return r.next() ? r.value(0).toString().trimmed() : QString();
}

} // namespace approvalmodel
