/*
 * Writes the SQL of the bill and line registers from a Description and the session's Context. The
 * opening list, the unaudited list and the query roots of the tree all pass through query, which
 * joins audit test, conditions, customer limit and sort order, so none of them can miss the limit.
 * FilterCondition gives the filter builder the same audit test and limit without the select. Names
 * are pasted into the text after IsValid; dates, tolerance and customer kind are bound.
 */
#include "sales/BillRegister_Rules.h"
#include "core/CommonSql.h"
#include "core/CustomerFilter.h"
#include "core/LoginContext.h"
#include "core/TextUtils.h"
#include "platform/data/DbError.h"
#include <QDateTime>
#include <algorithm>

using production::DocumentPeriod;
using production::DocumentPeriods;
using production::FilterRoot;
using production::PeriodCondition;
using production::QueryRoot;
using production::ValueRoot;

namespace billreg {

namespace {
// Audit flags test non-zero: the simple edition writes -1.
const QString kAudited = QStringLiteral("coalesce(fbitIscheck, 0) <> 0");
// Exact opposite of kAudited: with the null taken as 0, a row meets one of the two and not both.
const QString kUnaudited = QStringLiteral("coalesce(fbitIscheck, 0) = 0");

void requireValid(const Description &d)
{
    if (!IsValid(d))
        throw db::DbError(QStringLiteral("无效的名称: %1").arg(d.className));
}

// " and <customer limit>", or nothing for a user who sees every customer.
QString customerLimit(const Description &d, QVariantMap &params)
{
    if (d.customerField.isEmpty())
        return {};
    const QString visible = CustomerVisibleCondition(d.customerField, params);
    if (visible.isEmpty())
        return {};
    if (d.customerKindField.isEmpty())
        return QStringLiteral(" and ") + visible;
    // The limit applies only to rows of the given kind; rows of another kind pass. The coalesce
    // lets a row without a kind be compared instead of yielding null, and the parentheses keep the
    // "or" from undoing the conditions joined before it.
    params.insert(QStringLiteral("cfkind"), d.customerKind);
    return QStringLiteral(" and (trim(coalesce(%1, '')) <> :cfkind or %2)").arg(d.customerKindField, visible);
}

QString orderBy(const Description &d)
{
    // A line register sorts by bill and then by line, which keeps a bill's lines together and in
    // order.
    return d.lineOrder.isEmpty() ? QStringLiteral(" order by %1").arg(d.key)
                                 : QStringLiteral(" order by %1, %2").arg(d.key, d.lineOrder);
}

Statement query(const Description &d, const QString &audit, const QString &conditions, QVariantMap params)
{
    requireValid(d);
    // Adds its values to the local copy of params, which is returned with the text. The conditions
    // are pasted right after the audit test, so they must be empty or bring their own leading "
    // and ".
    const QString customer = customerLimit(d, params);
    return {QStringLiteral("select * from %1 where ").arg(d.source) + audit + conditions + customer + orderBy(d), params};
}

// [lastMonthStart, end + 1 day) on the make date.
QString defaultWindow(const Description &d, const Context &c, QVariantMap &params)
{
    // The upper limit is the midnight after the end day. With a start of 1 February and an end of
    // 31 March, a bill made on 31 March at 23:59 is in and one made on 1 April at 00:00 is out.
    const QDate end = d.windowEnd == WindowEnd::PeriodEnd ? c.periodEnd : c.loginDate;
    params.insert(QStringLiteral("wfrom"), QDateTime(c.lastMonthStart, QTime(0, 0)));
    params.insert(QStringLiteral("wto"), QDateTime(end.addDays(1), QTime(0, 0)));
    return QStringLiteral(" and fdatMakeDate >= :wfrom and fdatMakeDate < :wto");
}
} // namespace

Context SessionContext()
{
    // Goes to the first of the month before stepping back, so 31 March gives 1 February; stepping
    // back from the 31st itself would give the last day of February.
    const QDate lastMonth = LastMonthStartDate.isValid() ? LastMonthStartDate
                                                         : QDate(LoginDate.year(), LoginDate.month(), 1).addMonths(-1);
    // Without an account period the period ends with the login day.
    const QDate periodEnd = PeriodEndDate.isValid() ? PeriodEndDate : LoginDate;
    return {LoginDate, lastMonth, periodEnd, OpenItemTolerance, ReceiptSourceType};
}

bool IsValid(const Description &d)
{
    for (const QString &name : {d.source, d.key})
        if (!IsPlainIdentifier(name))
            return false;
    // These three may be empty, which turns off line sorting, the customer limit or its
    // restriction to one kind.
    for (const QString &name : {d.lineOrder, d.customerField, d.customerKindField})
        if (!name.isEmpty() && !IsPlainIdentifier(name))
            return false;
    return true;
}

Statement CreationList(const Description &d, const Context &c)
{
    QVariantMap params;
    // A statement of its own, because the order in which call arguments are evaluated is not
    // fixed: inside the call, params could be copied before the dates are in it.
    const QString window = defaultWindow(d, c, params);
    return query(d, kAudited, window, params);
}

Statement UnauditedList(const Description &d)
{
    return query(d, kUnaudited, {}, {});
}

QString FilterCondition(const Description &d, bool unaudited, QVariantMap &params)
{
    // Needed here because this text does not go through query.
    requireValid(d);
    return (unaudited ? kUnaudited : kAudited) + customerLimit(d, params);
}

QString SettledRule(bool settled, double tolerance, QVariantMap &params)
{
    // The tolerance is the share of the bill that must be covered. At 0.99 a bill of 100 with 99
    // received gives 99 - 99 = 0 and is settled; with 98 it gives -1 and is open. A bill of -100
    // with -50 gives -1 * (-50 + 99) = -49, also open.
    params.insert(QStringLiteral("stol"), tolerance);
    // Positive when the open amount is cleared in the bill's own direction.
    const QString covered = QStringLiteral(
        "(case when round(coalesce(fdblBillMoney, 0), 2) < 0 then -1 else 1 end) * "
        "(round(coalesce(fdblSkMoney, 0), 2) - round(coalesce(fdblBillMoney, 0), 2) * cast(:stol as numeric))");
    return covered + (settled ? QStringLiteral(" >= 0") : QStringLiteral(" < 0"));
}

QList<FilterRoot> Roots(const Description &d, const Context &c)
{
    QList<FilterRoot> roots;
    for (const DocumentPeriod &period : DocumentPeriods(c.loginDate)) {
        // A fresh map per root, as each root carries its own statement and values.
        QVariantMap params;
        const QString cond = PeriodCondition(period, QStringLiteral("fdatMakeDate"), params);
        const Statement s = query(d, kAudited, cond, params);
        roots << QueryRoot(period.text, s.sql, s.params, true, false);
    }
    // Needs both the description's wish and a session whose receipts are made against sales
    // invoices.
    if (d.settledRoots && c.receiptSourceType == QLatin1String("销售发票")) {
        for (bool settled : {true, false}) {
            QVariantMap params;
            // The settled bills of the default window; every unsettled bill whatever its date.
            QString cond = settled ? defaultWindow(d, c, params) : QString();
            cond += QStringLiteral(" and ") + SettledRule(settled, c.tolerance, params);
            const Statement s = query(d, kAudited, cond, params);
            roots << QueryRoot(settled ? QStringLiteral("已结算单据") : QStringLiteral("未结算单据"), s.sql, s.params, true,
                               false);
        }
    }
    for (const auto &[text, column] : d.valueRoots)
        roots << ValueRoot(text, column);
    return roots;
}

QString ColumnDisplay(ColumnText kind, const QVariant &value, const QString &unit)
{
    switch (kind) {
    case ColumnText::BillNumber: {
        // A number not ending in six digits shows as stored.
        const QString no = value.toString().trimmed();
        const QString tail = no.right(6);
        // The size test keeps a shorter all-digit number such as "123" as stored; "XS000123" shows
        // 123.
        const bool digits = tail.size() == 6 && std::all_of(tail.begin(), tail.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
        return digits ? QString::number(tail.toLongLong()) : no;
    }
    case ColumnText::PrintedFlag:
        return value.toInt() != 0 ? QStringLiteral("已打印") : QStringLiteral("未打印");
    case ColumnText::CopyFlag:
        return value.toInt() != 0 ? QStringLiteral("禁止拷贝") : QStringLiteral("允许拷贝");
    case ColumnText::QuantityWithUnit:
        // Only a null gives an empty cell; a quantity of 0 is still shown with its unit.
        if (value.isNull())
            return {};
        return QuantityText(value.toDouble()) + QLatin1Char(' ') + unit.trimmed();
    default:
        break;
    }
    return value.toString();
}

} // namespace billreg
