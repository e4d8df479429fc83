/*
 * Keeps the note's rules as free functions: some build a statement with its parameters, others
 * give back the text that refuses a step, and InstallRules ties the posting and deleting rules to
 * a dataset's events. Open and audited notes are told apart by fbitIsCheck, where null counts as
 * open.
 */
#include "production/Manu_InsideAgreement_Rules.h"
#include "core/BillRules.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/LoginContext.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"

namespace xzd {

Statement ListStatement(bool openNotes, const QDate &lastMonthStart, const QDate &periodEnd)
{
    // Open notes have no date limit, so an old one stays listed until it is audited.
    if (openNotes)
        return {QStringLiteral("select * from Scgl_XzDMaster where coalesce(fbitIsCheck, 0) = 0 order by XZD"), {}};
    // The range is half open: with a periodEnd of 31 March the bound is 1 April 00:00, so a note
    // made late on the 31st still counts.
    return {QStringLiteral("select * from Scgl_XzDMaster where coalesce(fbitIsCheck, 0) <> 0 "
                           "and fdatMakeDate >= :dfrom and fdatMakeDate < :dto order by XZD"),
            {{QStringLiteral("dfrom"), QDateTime(lastMonthStart, QTime(0, 0))},
             {QStringLiteral("dto"), QDateTime(periodEnd.addDays(1), QTime(0, 0))}}};
}

Statement AllNotesStatement()
{
    return {QStringLiteral("select * from Scgl_XzDMaster order by XZD"), {}};
}

QString OpenTicketsSql()
{
    return QStringLiteral("select * from View_Scgl_Gzd where coalesce(fbitIsCheck, 0) = 0 order by GZD desc");
}

QString CheckMessage(const db::DataSet &ds)
{
    // A null amount reads as 0 and is refused like a typed zero.
    if (ds.value(QStringLiteral("fdblBILLMoney")).toDouble() == 0)
        return QStringLiteral("金额不为空");
    if (ds.value(QStringLiteral("fstrOrganiger")).toString().trimmed().isEmpty())
        return QStringLiteral("任务发起人不为空");
    if (ds.value(QStringLiteral("fstrProducter")).toString().trimmed().isEmpty())
        return QStringLiteral("任务协作人不为空");
    if (ds.value(QStringLiteral("fstrMemo")).toString().trimmed().isEmpty())
        return QStringLiteral("作业内空不为空");
    if (ds.value(QStringLiteral("fdatFinishDate")).isNull())
        return QStringLiteral("交货日期不能为空");
    return {};
}

void InstallRules(db::DataSet &ds)
{
    ds.on(db::DataSet::Event::NewRecord, [](db::DataSet &d) {
        d.setValue(QStringLiteral("fstrMakePerSon"), LoginUserName);
        d.setValue(QStringLiteral("fdatMakeDate"), QDateTime(LoginDate, QTime(0, 0)));
        d.setValue(QStringLiteral("fbitIsCheck"), 0);
        d.setValue(QStringLiteral("FbitIsPrint"), 0);
    });
    ds.on(db::DataSet::Event::BeforePost, [](db::DataSet &d) {
        const QString message = CheckMessage(d);
        if (!message.isEmpty()) {
            ShowMsg(message);
            db::abort();
        }
        // The checks run first, so a refused row draws no number; an edited note keeps the one it
        // has.
        if (d.state() == db::DataSet::State::Insert)
            d.setValue(QStringLiteral("XZD"), GetNextBillNo(QStringLiteral("XZD")));
    });
    ds.on(db::DataSet::Event::BeforeDelete, [](db::DataSet &d) {
        if (!IsSuperUser && d.value(QStringLiteral("fstrMakePerSon")).toString().trimmed() != LoginUserName) {
            ShowMsg(QStringLiteral("你不是此单据的制单人，无权删除"));
            db::abort();
        }
        // Logged before the deletion, while the row's values can still be read.
        WriteOperationLog(QStringLiteral("删除单据") + d.value(QStringLiteral("XZD")).toString().trimmed()
                          + QStringLiteral("内部协助单: ") + d.value(QStringLiteral("fstrMemo")).toString()
                          + QString::number(d.value(QStringLiteral("fdblBILLMoney")).toDouble()));
    });
}

QString AuditRefusal(const db::DataSet &ds, bool periodClosed, bool crossMonthAllowed, bool checkDateInPeriod,
                     const QDate &loginDate)
{
    if (periodClosed)
        return QStringLiteral("本月已经结帐,请重新选择登录日期");
    // Concerns un-audit alone, since an open note has fbitIsCheck 0.
    if (!crossMonthAllowed && !checkDateInPeriod && ds.value(QStringLiteral("fbitIsCheck")).toInt() != 0)
        return QStringLiteral("已经结帐,不能消审单据");
    const QDate made = ds.value(QStringLiteral("fdatMakeDate")).toDate();
    // Auditing on the day the note was made passes, and a note without a make date is not held up.
    if (made.isValid() && loginDate < made)
        return QStringLiteral("审核日期小于制单日期,请重新选择登录日期");
    return {};
}

QString AuditCondition(bool openNotes)
{
    return openNotes ? QStringLiteral("coalesce(fbitIsCheck, 0) = 0") : QStringLiteral("coalesce(fbitIsCheck, 0) <> 0");
}

} // namespace xzd
