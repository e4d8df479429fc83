/*
 * Puts the save, edit and delete rules of two bill tables, CwTran and YsYfAdjust, on their
 * datasets as event handlers, so a post through such a dataset meets the checks whichever window
 * starts it. A check returns a message, empty when nothing refuses; the handlers show it and
 * abort. The rules go on before the dataset is opened, since the short number display is set after
 * each open. The open functions run the SQL, with the login date and period globals giving
 * defaults and ranges. An audit takes two calls: SingleBillAuditRefusal first, then
 * RunSingleBillAudit, which does not repeat those checks.
 */
#include "finance/Finan_Transfer_Rules.h"
#include "core/BillAudit.h"
#include "core/BillRules.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/LoginContext.h"
#include "core/TextUtils.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/data/Field.h"

#include <QDateTime>

namespace finance {

namespace {

// A column the dataset lacks reads like a blank one, and spaces alone count as blank, so the "must
// not be empty" checks treat all three alike.
QString text(const db::DataSet &ds, const char *field)
{
    const db::Field *f = ds.findField(QLatin1String(field));
    return f ? f->value().toString().trimmed() : QString();
}

// A missing column or a value that is no number reads as 0, which the amount checks refuse and the
// audited check takes as not audited.
double number(const db::DataSet &ds, const char *field)
{
    const db::Field *f = ds.findField(QLatin1String(field));
    return f ? f->value().toDouble() : 0.0;
}

// Columns the dataset lacks are skipped, so setting defaults does not depend on the exact column
// list of the query.
void setIfPresent(db::DataSet &ds, const char *field, const QVariant &value)
{
    if (db::Field *f = ds.findField(QLatin1String(field)))
        f->setValue(value);
}

// Takes the day from LoginDate and not from the clock, so a bill entered under an earlier login
// date belongs to that day.
QDateTime loginMidnight()
{
    return QDateTime(LoginDate, QTime(0, 0));
}

// The short number display on the key column, put on at every open (the fields are made then).
void installNumberDisplay(db::DataSet &ds, const QString &keyField)
{
    // The field name is captured by value because the handler runs long after this function has
    // returned. Only the displayed text changes; the field keeps the full number, which posts and
    // audits need.
    ds.on(db::DataSet::Event::AfterOpen, [keyField](db::DataSet &d) {
        if (db::Field *f = d.findField(keyField))
            f->setGetText([](const db::Field &fld) { return ShortBillNumber(fld.value().toString()); });
    });
}

// Refuses the post with the message when there is one.
void refuseWith(const QString &message)
{
    if (message.isEmpty())
        return;
    // The statements after a refuseWith call in the handlers are for the accepted case only, so
    // they rely on abort leaving the handler.
    ShowMsg(message);
    db::abort();
}

// The end is exclusive and lies one day after the period's end, so times on the last day still
// count. With a period ending 31 December, :end is 1 January 00:00: a bill of 31 December 15:30 is
// in, one of 1 January is out. The text starts with " and" because it is appended to an existing
// where clause.
const QString kAuditedRange = QStringLiteral(" and fdatMakeDate >= :start and fdatMakeDate < :end");

// The keys must match the :start and :end placeholders of kAuditedRange.
QVariantMap rangeParams()
{
    return {{QStringLiteral("start"), QDateTime(LastMonthStartDate, QTime(0, 0))},
            {QStringLiteral("end"), QDateTime(PeriodEndDate.addDays(1), QTime(0, 0))}};
}

} // namespace

QString ShortBillNumber(const QString &number)
{
    const QString t = number.trimmed();
    if (t.isEmpty())
        return t;
    const QString tail = t.right(6);
    // A number shorter than six characters comes back whole from right(6), so the size test sends
    // it to the unchanged path. One non-digit in the tail does the same.
    bool ok = tail.size() == 6;
    for (QChar c : tail)
        ok = ok && c >= u'0' && c <= u'9';
    if (!ok)
        return t;
    // The conversion drops the leading zeros, and six digits cannot overflow: "000012" gives 12,
    // "000000" gives 0.
    return QString::number(tail.toLongLong());
}

QString SingleBillAuditRefusal(bool audited, const QDate &checkDate, const QDate &makeDate, bool allowLaterUncheck)
{
    if (IsPeriodClosed())
        return QStringLiteral("本月已经结帐,请重新选择登录日期");
    if (audited && !allowLaterUncheck && !IsInCurrentPeriod(checkDate))
        return UnauditPeriodRefusal(CON(), checkDate, LoginDate);
    // Year-first text sorts in date order, so "20251231" is before "20260105". The same day
    // passes, and an invalid make date gives empty text, which never refuses here.
    if (LoginDate.toString(QStringLiteral("yyyyMMdd")) < makeDate.toString(QStringLiteral("yyyyMMdd")))
        return QStringLiteral("审核日期小于制单日期,请重新选择登录日期");
    return {};
}

// The audited argument is the state before the call, and the flag sent asks for the opposite one.
// The login user, login date and current period go with either direction.
SingleBillAuditOutcome RunSingleBillAudit(const QString &billType, const QString &billNo, bool audited)
{
    BillAuditRequest request;
    request.billType = billType;
    request.billNo = billNo.trimmed();
    request.flag = audited ? QStringLiteral("0") : QStringLiteral("1");
    request.periodId = CurrentPeriodId;
    request.checkPerson = LoginUserName;
    request.checkDate = LoginDate;
    const BillAuditResult r = RunBillAudit(request);
    SingleBillAuditOutcome out;
    if (r.returnValue != 0) {
        // The server's reason goes with the general failure text, so the user sees why.
        out.refusal = QStringLiteral("=====操作失败,请检查数据输入是否正确=====");
        if (!r.answer.trimmed().isEmpty())
            out.refusal += QLatin1Char('\n') + HashToLines(r.answer.trimmed());
        return out;
    }
    // Set on success only, so a caller tells success from refusal by this and not by the notice,
    // which may be empty in both cases.
    out.done = true;
    out.notice = r.answer.trimmed().isEmpty() ? QString() : HashToLines(r.answer.trimmed());
    return out;
}

// ---------------------------------------------------------------- transfers

QStringList TransferKinds()
{
    return {QStringLiteral("现金解款"), QStringLiteral("现金支票"), QStringLiteral("银行入帐"), QStringLiteral("银行划帐"),
            QStringLiteral("贷记转帐"), QStringLiteral("支票转帐"), QStringLiteral("汇票转帐"), QStringLiteral("电汇转帐")};
}

// Starts from both banks and no bill number, then takes away or adds per kind. For "银行入帐" the
// result is a receiving bank only, a required bill number and the bills of "应收票据". The texts
// compared must stay equal to those in TransferKinds, or a kind falls to the last branch.
TransferKindShape TransferShape(const QString &kind)
{
    TransferKindShape s;
    const QString k = kind.trimmed();
    if (k == u"现金解款") {
        s.outBank = false;
    } else if (k == u"银行入帐") {
        s.outBank = false;
        s.billNumber = true;
        s.heldAccount = QStringLiteral("应收票据");
    } else if (k == u"银行划帐") {
        s.inBank = false;
        s.billNumber = true;
        s.heldAccount = QStringLiteral("应付票据");
    } else if (k == u"现金支票") {
        s.inBank = false;
    } else {
        // Reached by the four kinds ending in "转帐", and also by empty or unknown text: both banks
        // stay required.
        s.amountCaptionYuan = false;
    }
    return s;
}

void SetNewTransferDefaults(db::DataSet &ds)
{
    setIfPresent(ds, "CTD", GetNextBillNo(QStringLiteral("CTD")));
    setIfPresent(ds, "FdatMakeDate", loginMidnight());
    // Check date and check person are filled while fbitIscheck is 0, so the flag, not these two,
    // tells whether a transfer is audited.
    setIfPresent(ds, "fdatCheckDate", loginMidnight());
    setIfPresent(ds, "fstrMakePerson", LoginUserName);
    setIfPresent(ds, "fstrMakePersonID", LoginUserId);
    setIfPresent(ds, "fstrCheckPerson", LoginUserName);
    setIfPresent(ds, "fbitIscheck", 0);
}

QString TransferPostRefusal(const db::DataSet &ds)
{
    // Compares at four decimals, so a tiny remainder of floating point counts as zero: 0.00004
    // becomes 0.4 and rounds to 0, while 0.0001 becomes 1 and passes.
    if (qRound64(number(ds, "CwTranMoney") * 10000) == 0)
        return QStringLiteral("转帐金额不为空");
    const QString kind = text(ds, "CwName");
    if (kind.isEmpty())
        return QStringLiteral("转帐方式不为空");
    // The bank the kind pays from is checked before the one it pays into, as the card shows them.
    const TransferKindShape s = TransferShape(kind);
    if (s.outBank && text(ds, "CwOutBankName").isEmpty())
        return QStringLiteral("付款银行不为空");
    if (s.inBank && text(ds, "CwInBankName").isEmpty())
        return QStringLiteral("入帐银行不为空");
    if (s.billNumber && text(ds, "CwNo").isEmpty())
        return QStringLiteral("'票据号码'不能为空");
    return {};
}

void InstallTransferRules(db::DataSet &ds)
{
    ds.on(db::DataSet::Event::AfterInsert, [](db::DataSet &d) { SetNewTransferDefaults(d); });
    ds.on(db::DataSet::Event::BeforeEdit, [](db::DataSet &d) {
        // A super user skips the maker check, but the checks before a post still apply to him.
        if (IsSuperUser)
            return;
        if (IsBillMaker(CON(), text(d, "fstrMakePersonID"), text(d, "fstrMakePerson"), LoginUserId, LoginUserName))
            return;
        refuseWith(QStringLiteral("你不是此单据的制单人，无权修改"));
    });
    ds.on(db::DataSet::Event::BeforePost, [](db::DataSet &d) {
        // The checks run before the number is drawn, so a refused save draws none. An edited
        // transfer keeps its number.
        const QString refusal = TransferPostRefusal(d);
        refuseWith(refusal);
        // A new transfer keeps the number drawn at its save; the one shown while it was typed
        // may have been taken meanwhile.
        if (d.state() == db::DataSet::State::Insert)
            d.setValue(QStringLiteral("CTD"), GetNextBillNo(QStringLiteral("CTD")));
    });
    installNumberDisplay(ds, QStringLiteral("CTD"));
}

void OpenTransferList(db::DataSet &ds, bool unaudited)
{
    // A null flag counts as unaudited. This list has no date limit, so old transfers still waiting
    // for an audit stay in sight.
    if (unaudited)
        OpenSQL(ds, QStringLiteral("select * from CwTran where coalesce(fbitIscheck, 0) = 0 order by CTD"));
    else
        OpenSQL(ds, QStringLiteral("select * from CwTran where coalesce(fbitIscheck, 0) <> 0") + kAuditedRange + QStringLiteral(" order by CTD"),
                rangeParams());
}

void OpenAllTransfers(db::DataSet &ds)
{
    OpenSQL(ds, QStringLiteral("select * from CwTran order by CTD"));
}

void OpenAccountBalances(db::DataSet &ds, const QDate &day)
{
    OpenSQL(ds, QStringLiteral("select CwName, CwMoney from SP_CW_BALANCEall(:d)"),
            {{QStringLiteral("d"), day.toString(QStringLiteral("yyyy-MM-dd"))}});
}

QString BankListSql()
{
    return QStringLiteral("select CwBankName, fdblBalance from SP_Cwgl_GetBankList(:d, '0')");
}

QVariantMap BankListParams(const QDate &day)
{
    return {{QStringLiteral("d"), day.toString(QStringLiteral("yyyy-MM-dd"))}};
}

void OpenAvailableBills(db::DataSet &ds, const QString &heldAccount)
{
    // A bill drops out once WasteBook has its number under a BillNo starting with C, or for
    // receivables also F. A row "F..." with the bill's CwNo thus hides it under "应收票据" but not
    // under "应付票据". The added condition must stay inside the brackets, or the "or" would escape
    // the match on CwNo.
    const bool receivable = heldAccount == u"应收票据";
    OpenSQL(ds,
            QStringLiteral("select * from CwBalanceDetail d where d.CwBankName = :acc and not exists (select 1 from WasteBook w "
                           "where coalesce(w.CwNo, '') <> '' and w.CwNo = d.CwNo and (substr(w.BillNo, 1, 1) = 'C'%1)) "
                           "order by d.fdatDq, d.CwNo")
                .arg(receivable ? QStringLiteral(" or substr(w.BillNo, 1, 1) = 'F'") : QString()),
            {{QStringLiteral("acc"), heldAccount}});
}

// ---------------------------------------------------------------- adjustments

QStringList AdjustmentKinds()
{
    return {QStringLiteral("应收款"), QStringLiteral("应付款"), QStringLiteral("销售欠票"), QStringLiteral("采购欠票")};
}

bool AdjustmentIsSupplier(const QString &kind)
{
    const QString k = kind.trimmed();
    return k == u"应付款" || k == u"采购欠票";
}

void SetNewAdjustmentDefaults(db::DataSet &ds)
{
    // A provisional number for display; BeforePost draws the one that is stored.
    setIfPresent(ds, "TJD", GetNextBillNo(QStringLiteral("TJD")));
    setIfPresent(ds, "fdatMakeDate", loginMidnight());
    setIfPresent(ds, "fdatCheckDate", loginMidnight());
    setIfPresent(ds, "fstrMakePerSon", LoginUserName);
    setIfPresent(ds, "fstrCheckPerson", LoginUserName);
    setIfPresent(ds, "fbitIsCheck", 0);
    setIfPresent(ds, "FbitIsPrint", 0);
}

QString AdjustmentPostRefusal(const db::DataSet &ds)
{
    // Rounded to four decimals as for transfers; the sign is not tested, so a negative adjustment
    // passes.
    if (qRound64(number(ds, "fdblBILLMoney") * 10000) == 0)
        return QStringLiteral("金额不为空");
    if (text(ds, "fstrBillType").isEmpty())
        return QStringLiteral("调整类型不为空");
    if (text(ds, "fstrMemo").isEmpty())
        return QStringLiteral("调整事由不为空");
    return {};
}

QString AdjustmentDeleteRefusal(db::Connection &con, const db::DataSet &ds)
{
    // The empty first argument stands where transfers pass the maker's id, so an adjustment offers
    // only the maker's name to compare.
    if (!IsSuperUser && !IsBillMaker(con, QString(), text(ds, "fstrMakePerSon"), LoginUserId, LoginUserName))
        return QStringLiteral("你不是此单据的制单人，无权删除");
    // This holds for a super user too, who skips only the maker check.
    if (number(ds, "fbitIsCheck") != 0)
        return QStringLiteral("单据:") + text(ds, "TJD") + QStringLiteral("审核后不能删除");
    return {};
}

void InstallAdjustmentRules(db::DataSet &ds)
{
    ds.on(db::DataSet::Event::AfterInsert, [](db::DataSet &d) { SetNewAdjustmentDefaults(d); });
    ds.on(db::DataSet::Event::BeforePost, [](db::DataSet &d) {
        refuseWith(AdjustmentPostRefusal(d));
        if (d.state() == db::DataSet::State::Insert)
            d.setValue(QStringLiteral("TJD"), GetNextBillNo(QStringLiteral("TJD")));
    });
    ds.on(db::DataSet::Event::BeforeDelete, [](db::DataSet &d) {
        refuseWith(AdjustmentDeleteRefusal(CON(), d));
        // Logged before the delete, while the row's fields can still be read; a refused delete
        // does not get this far.
        WriteOperationLog(QStringLiteral("删除单据") + text(d, "TJD") + QStringLiteral("财务调整: ") + text(d, "fstrName")
                          + FormatRounded(number(d, "fdblBILLMoney"), 2));
    });
    installNumberDisplay(ds, QStringLiteral("TJD"));
}

void OpenAdjustmentList(db::DataSet &ds, bool unaudited)
{
    if (unaudited)
        OpenSQL(ds, QStringLiteral("select * from YsYfAdjust where coalesce(fbitIsCheck, 0) = 0 order by TJD"));
    else
        OpenSQL(ds, QStringLiteral("select * from YsYfAdjust where coalesce(fbitIsCheck, 0) <> 0") + kAuditedRange
                        + QStringLiteral(" order by TJD"),
                rangeParams());
}

void OpenAllAdjustments(db::DataSet &ds)
{
    OpenSQL(ds, QStringLiteral("select * from YsYfAdjust order by TJD"));
}

} // namespace finance
