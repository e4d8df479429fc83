/*
 * Builds the SQL for the two sign-back lists and for the deliverers, and runs the updates that
 * move a note between them. A checked note is in the first list until RecordReply sets fbitReply;
 * if that call also sets fbitwq2 the note enters the second list, and RecordReason takes it out by
 * setting fbitwq1.
 */
#include "sales/Market_SignBack_Rules.h"
#include "core/CustomerFilter.h"
#include "platform/data/Connection.h"

namespace signback {

// Coalesce makes a null flag count as 0, so a note whose fbitReply was never written is still
// listed. The customer filter is joined without a separator and adds its bound values to params.
QString NotReceiptCondition(QVariantMap &params)
{
    return QStringLiteral("coalesce(fbitIsCheck, 0) <> 0 and coalesce(fbitReply, 0) = 0")
           + CustomerFilterCondition(QStringLiteral("fstrCustomerID"), params);
}

Statement NotReceiptList()
{
    QVariantMap params;
    // This call fills params, so it must run before params is copied into the result.
    const QString cond = NotReceiptCondition(params);
    return {QStringLiteral("select * from OWarehouseMaster where ") + cond + QStringLiteral(" order by CKD"), params};
}

QString ReplyNoSignCondition(QVariantMap &params)
{
    return QStringLiteral("coalesce(fbitIsCheck, 0) <> 0 and coalesce(fbitReply, 0) <> 0 and coalesce(fbitwq1, 0) = 0 "
                          "and coalesce(fbitwq2, 0) <> 0")
           + CustomerFilterCondition(QStringLiteral("fstrCustomerID"), params);
}

Statement ReplyNoSignList()
{
    QVariantMap params;
    const QString cond = ReplyNoSignCondition(params);
    return {QStringLiteral("select * from OWarehouseMaster where ") + cond + QStringLiteral(" order by CKD"), params};
}

// A remark such as "无签收 门卫" binds unsigned as 1 and sets fbitwq2 to 1. With "已签收" it binds 0 and
// fbitwq2 keeps its former value; it is not reset.
void RecordReply(db::Connection &con, const QString &ckd, const QString &deliverer, const QString &remark)
{
    con.execute(QStringLiteral("update OWarehouseMaster set fstrHZSignMan = :man, fstrhzcontent = :content, fbitReply = 1, "
                               "fbitwq2 = case when :unsigned = 1 then 1 else fbitwq2 end where CKD = :ckd"),
                {{QStringLiteral("man"), deliverer},
                 {QStringLiteral("content"), remark},
                 {QStringLiteral("unsigned"), remark.startsWith(QStringLiteral("无签收")) ? 1 : 0},
                 {QStringLiteral("ckd"), ckd}});
}

void RecordReason(db::Connection &con, const QString &ckd, const QString &reason)
{
    con.execute(QStringLiteral("update OWarehouseMaster set fstrReplyReason = :reason, fbitwq1 = 1 where CKD = :ckd"),
                {{QStringLiteral("reason"), reason}, {QStringLiteral("ckd"), ckd}});
}

Statement DelivererList()
{
    return {QStringLiteral("select BzName from BzStyle where BzCode = :code order by BzName"), {{QStringLiteral("code"), QStringLiteral("HZD")}}};
}

// The existence test and the insert are one statement, so saving a known name adds no row and
// still returns true.
bool SaveDeliverer(db::Connection &con, const QString &name)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return false;
    con.execute(QStringLiteral("insert into BzStyle (BzCode, BzName) select :code, :name where not exists "
                               "(select 1 from BzStyle where BzCode = :code and BzName = :name)"),
                {{QStringLiteral("code"), QStringLiteral("HZD")}, {QStringLiteral("name"), n}});
    return true;
}

// Trims as SaveDeliverer does; otherwise a name typed with spaces would not match its stored row.
void DeleteDeliverer(db::Connection &con, const QString &name)
{
    con.execute(QStringLiteral("delete from BzStyle where BzCode = :code and BzName = :name"),
                {{QStringLiteral("code"), QStringLiteral("HZD")}, {QStringLiteral("name"), name.trimmed()}});
}

} // namespace signback
