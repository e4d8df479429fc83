#include "core/BillAudit.h"
#include "core/Approvals.h"
#include "core/BillRules.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/SimpleAudit.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "platform/data/AuditRoad.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Refusal.h"
#include "platform/data/Field.h"
#include "platform/data/StoredProc.h"
#include <QDateTime>
#include <QHash>

namespace {
BillAuditStep &auditStep()
{
    static BillAuditStep s;
    return s;
}
ApprovalHandOffStep &handOffStep()
{
    static ApprovalHandOffStep s;
    return s;
}
QHash<QString, std::function<void(db::Connection &, const BillAuditRequest &)>> &localEffects()
{
    static QHash<QString, std::function<void(db::Connection &, const BillAuditRequest &)>> h;
    return h;
}
} // namespace

BillAuditResult RunBillAudit(const BillAuditRequest &request)
{
    BillAuditResult out;
    if (auditStep())
        out = auditStep()(request);
    else
        out = IsSimpleEdition() ? LocalBillAudit(CON(), request) : ServerBillAudit(request);
    // Audits and un-audits (an un-audit reopens what others may have relied on): the
    // administrator can trace them. Inside the caller's transaction the line waits for its commit.
    if (out.returnValue == 0 && out.answer.isEmpty())
        WriteOperationLog((request.flag == QLatin1String("0") ? QStringLiteral("消审单据") : QStringLiteral("审核单据"))
                          + request.billNo.trimmed() + QStringLiteral(" 类型:") + request.billType);
    return out;
}

void SetBillAuditStep(BillAuditStep step)
{
    auditStep() = std::move(step);
}

BillAuditResult ServerBillAudit(const BillAuditRequest &request)
{
    if (!IsPlainIdentifier(request.billType))
        throw db::DbError(QStringLiteral("[BILL_TYPE] 单据类型不正确: %1").arg(request.billType));
    using Dir = db::StoredProc::Direction;
    db::StoredProc proc(&CON(), QStringLiteral("SP_CALC_") + request.billType);
    proc.addParam(QStringLiteral("@FLAG"), Dir::Input, QMetaType::QString, 1);
    proc.addParam(QStringLiteral("@KJQJ"), Dir::Input, QMetaType::QString, 6);
    proc.addParam(QStringLiteral("@DJH"), Dir::Input, QMetaType::QString, 15);
    proc.addParam(QStringLiteral("@CHECKPERSON"), Dir::Input, QMetaType::QString, 10);
    proc.addParam(QStringLiteral("@CHECKDATE"), Dir::Input, QMetaType::QDateTime);
    proc.addParam(QStringLiteral("@returnstr"), Dir::InputOutput, QMetaType::QString, 30);
    proc.addParam(QStringLiteral("@RETURN_VALUE"), Dir::ReturnValue, QMetaType::Int);
    proc.setParam(QStringLiteral("@FLAG"), request.flag);
    proc.setParam(QStringLiteral("@KJQJ"), request.periodId);
    proc.setParam(QStringLiteral("@DJH"), request.billNo);
    proc.setParam(QStringLiteral("@CHECKPERSON"), request.checkPerson);
    proc.setParam(QStringLiteral("@CHECKDATE"), QDateTime(request.checkDate, QTime(0, 0)));
    proc.setParam(QStringLiteral("@returnstr"), QString());
    try {
        // A savepoint when the caller holds a transaction, so a refusal leaves it usable.
        db::Transaction tx(CON());
        proc.execProc();
        tx.commit();
    } catch (const db::DbError &e) {
        // The server refuses a closed period, an audit on no day, a follow-up over a source not
        // audited, and the un-audit of a stock bill a later count took in, a later issue was
        // valued by, a later receipt lifted from below nothing or a later bill took in over the
        // stock it made, the audit of a line moving nothing or less and of a line whose money the
        // bill takes as a fault, by raising, which takes back all the function wrote.
        if (e.key() != QLatin1String("PERIOD_CLOSED") && e.key() != QLatin1String("AUDIT_DATE")
            && e.key() != QLatin1String("STOCK_COUNTED") && e.key() != QLatin1String("STOCK_ISSUED")
            && e.key() != QLatin1String("STOCK_LIFTED") && e.key() != QLatin1String("STOCK_LATER")
            && e.key() != QLatin1String("SOURCE_UNAUDITED") && e.key() != QLatin1String("LINE_QUANTITY")
            && e.key() != QLatin1String("MONEY_LINE"))
            throw;
        BillAuditResult refused;
        refused.returnValue = 1;
        refused.answer = db::RefusalText(e.message());
        return refused;
    }
    BillAuditResult out;
    out.returnValue = proc.returnValue();
    out.answer = proc.param(QStringLiteral("@returnstr")).toString();
    return out;
}

BillAuditResult LocalBillAudit(db::Connection &con, const BillAuditRequest &request)
{
    for (const QString &n : {request.billType, request.masterTable, request.stateField})
        if (!IsPlainIdentifier(n))
            throw db::DbError(QStringLiteral("无效的表名或字段名: %1").arg(n));
    const bool audit = request.flag == QLatin1String("1");
    if (!audit && request.flag != QLatin1String("0"))
        throw db::DbError(QStringLiteral("[AUDIT_FLAG] 审核标志不正确: %1").arg(request.flag));
    // A bill audited on no day lies in no period and could never be un-audited.
    if (audit && !request.checkDate.isValid())
        return {1, QStringLiteral("审核日期为空,不能审核单据")};
    db::Transaction tx(con);
    // Nothing is booked into a closed period, nor taken back from one, whoever calls (a window
    // that checked the login date before, or an approval completing later).
    if (audit && IsDayInClosedPeriod(con, request.checkDate))
        return {1, QStringLiteral("本月已经结帐,请重新选择登录日期")};
    // Nor into a day no period holds: no month says it is open, and the bill could never be
    // un-audited.
    if (audit && PeriodOfDay(con, request.checkDate).isEmpty())
        return {1, QStringLiteral("审核日期不在任何会计期间内,不能审核单据")};
    if (!audit) {
        auto r = con.exec(QStringLiteral("select fdatCheckDate from %1 where %2 = :no and coalesce(fbitIsCheck, 0) <> 0")
                              .arg(request.masterTable, request.billType),
                          {{QStringLiteral("no"), request.billNo}});
        const bool audited = r.next();
        const QDate stored = audited ? db::Field::parseDateTime(r.value(0)).date() : QDate();
        r.finish();
        if (audited && !MayUnauditCheckedOn(con, stored, request.checkDate))
            return {1, UnauditPeriodRefusal(con, stored, request.checkDate)};
    }
    // A line whose money the bill takes as a fault is refused before the bill is handed to approval
    // or anything is written, as the server refuses it.
    if (const QString money = simpleaudit::MoneyLineRefusal(con, request); !money.isEmpty())
        return {1, money};
    if (audit) {
        // The approval models that apply stop the audit: the caller hands the bill to approval.
        const approval::Bill bill{request.billType, request.billNo, request.checkPerson, request.periodId,
                                  request.masterTable, request.stateField};
        const QString models = approval::ApplicableModels(con, bill, approval::ApprovalFigures(con, request.billType, request.billNo));
        if (!models.isEmpty()) {
            tx.commit();
            BillAuditResult out;
            out.answer = models;
            return out;
        }
    }
    // A line moving nothing or less than nothing stops the audit before anything is written, as
    // the server refuses it first.
    const QString nothing = simpleaudit::LineQuantityRefusal(con, request);
    if (!nothing.isEmpty())
        return {1, nothing};
    // So does a figure that is no number.
    const QString refusal = simpleaudit::NumberRefusal(con, request);
    if (!refusal.isEmpty())
        return {1, refusal};
    // Nor one that takes more than there is.
    const QString shortOf = simpleaudit::StockRefusal(con, request);
    if (!shortOf.isEmpty())
        return {1, shortOf};
    // The flag, checker and date change only on the audit road; the effects that follow write
    // back into the lines of the bills this one comes from, which stand audited, on it too.
    db::AuditRoad road(con);
    int n = 0;
    if (audit) {
        n = con.execute(QStringLiteral("update %1 set fbitIsCheck = :t, fstrCheckPerson = :p, fdatCheckDate = :d, %2 = :s "
                                       "where %3 = :no and coalesce(fbitIsCheck, 0) = 0")
                            .arg(request.masterTable, request.stateField, request.billType),
                        {{QStringLiteral("t"), db::dialect::trueFlag(con.dialect())},
                         {QStringLiteral("p"), request.checkPerson},
                         {QStringLiteral("d"), QDateTime(request.checkDate, QTime(0, 0))},
                         {QStringLiteral("s"), AuditedStateText},
                         {QStringLiteral("no"), request.billNo}});
    } else {
        n = con.execute(QStringLiteral("update %1 set fbitIsCheck = 0, fstrCheckPerson = :p, %2 = :s "
                                       "where %3 = :no and coalesce(fbitIsCheck, 0) <> 0")
                            .arg(request.masterTable, request.stateField, request.billType),
                        {{QStringLiteral("s"), QStringLiteral("未定")},
                         {QStringLiteral("p"), request.checkPerson},
                         {QStringLiteral("no"), request.billNo}});
    }
    BillAuditResult out;
    if (n != 1) {
        out.returnValue = 1;
        return out;
    }
    // The state moved only from the state loaded (one row changed): the bill's effects follow in
    // the same transaction, so a failure among them leaves the bill as it was.
    simpleaudit::ApplyAuditEffects(con, request);
    const auto effects = localEffects().value(request.billType.toUpper());
    if (effects)
        effects(con, request);
    road.finish();
    if (!audit)
        approval::WithdrawApprovals(con, request.billNo);
    tx.commit();
    return out;
}

void SetLocalAuditEffects(const QString &billType, std::function<void(db::Connection &, const BillAuditRequest &)> effects)
{
    if (effects)
        localEffects().insert(billType.toUpper(), std::move(effects));
    else
        localEffects().remove(billType.toUpper());
}

int RunApprovalHandOff(const QString &billNo)
{
    if (handOffStep())
        return handOffStep()(billNo);
    // The hand-off window shows the models, takes the remarks and sends the requests.
    QWidget *window = EnsureRegisteredWindow(QStringLiteral("TUserDefine_CheckPopFrm"));
    int tag = 0;
    if (!window || !QMetaObject::invokeMethod(window, "handOff", Qt::DirectConnection, Q_RETURN_ARG(int, tag),
                                              Q_ARG(QString, billNo))) {
        ShowMsg(QStringLiteral("审批窗口不可用，单据未送审"));
        return 0;
    }
    return tag;
}

void SetApprovalHandOffStep(ApprovalHandOffStep step)
{
    handOffStep() = std::move(step);
}

void WriteApprovalModels(db::Connection &con, const QString &billNo, const QString &answer)
{
    db::Transaction tx(con);
    // Only this bill's rows: another workstation may be handing over its own bill right now.
    con.execute(QStringLiteral("delete from Base_CheckTemp where fstrBillNumber = :b"), {{QStringLiteral("b"), billNo}});
    for (const QString &item : SplitToList(answer, u'|')) {
        con.execute(QStringLiteral("insert into Base_CheckTemp (fstrBillNumber, fstrCheckMbid, fstrCheckMbName) "
                                   "values (:b, :id, :name)"),
                    {{QStringLiteral("b"), billNo},
                     {QStringLiteral("id"), GetBracketText(item)},
                     {QStringLiteral("name"), GetTextAfterBracket(item)}});
    }
    tx.commit();
}

QString AuditRefusalText(const QString &answer)
{
    static const std::pair<const char *, const char *> refusals[] = {
        {"没有领料", "此工单没有领料，不能完工"},
        {"边角料没退", "此工单边角料没退，不能完工"},
        {"发外没有入库", "此工单发外没有入库，不能完工"},
        {"没有事故报告", "此补单没有填写质量事故报告，不能完工"},
    };
    for (const auto &[key, text] : refusals)
        if (answer == QString::fromUtf8(key))
            return QString::fromUtf8(text);
    return QString();
}
