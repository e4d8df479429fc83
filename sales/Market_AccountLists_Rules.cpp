/*
 * Builds the bound SQL for the customer points list and for one customer's receivable bills; it
 * runs nothing itself. The whole history and the period roots of the filter tree both go through
 * PointsList, so the user and the view switch are bound in one place. The two bill functions apply
 * the same rule, audited bills of one kind, once as a full statement and once as a bare condition.
 */
#include "sales/Market_AccountLists_Rules.h"
#include "core/CustomerFilter.h"
#include "core/LoginContext.h"
#include <QDateTime>

using production::FilterRoot;

namespace acctlists {

namespace {
QDateTime dayStart(const QDate &d)
{
    return QDateTime(d, QTime(0, 0));
}
} // namespace

Statement PointsList(const QDate &start, const QDate &endExclusive)
{
    return {QStringLiteral("select * from SP_Sale_Rpt_IntegralList(UID => :uid, ViewsType => :views, StartDate => :s, EndDate => :e)"),
            {{QStringLiteral("uid"), LoginUserId},
             // A user limited to some customers sees only their notes.
             {QStringLiteral("views"), CustomerFilterOn && !IsSuperUser ? QStringLiteral("1") : QStringLiteral("0")},
             {QStringLiteral("s"), start},
             {QStringLiteral("e"), endExclusive}}};
}

Statement PointsHistory(const QDate &loginDate)
{
    // The end is exclusive, so the day after the login day is passed: a login on 2024-03-15 gives
    // 2000-01-01 to 2024-03-16.
    return PointsList(QDate(2000, 1, 1), loginDate.addDays(1));
}

QList<FilterRoot> PointsRoots(const QDate &loginDate)
{
    QList<FilterRoot> roots;
    for (const production::DocumentPeriod &p : production::DocumentPeriods(loginDate)) {
        // A period with a null bound is open on that side and takes the same limits as the whole
        // history.
        const Statement s = PointsList(p.from.isNull() ? QDate(2000, 1, 1) : p.from, p.to.isNull() ? loginDate.addDays(1) : p.to);
        roots << production::QueryRoot(p.text, s.sql, s.params);
    }
    roots << production::ValueRoot(QStringLiteral("按客户名称过滤"), QStringLiteral("fstrCustomerName"))
          << production::ValueRoot(QStringLiteral("按销售人员过滤"), QStringLiteral("fstrSalePerson"))
          << production::ValueRoot(QStringLiteral("按客户类型过滤"), QStringLiteral("fstr1"));
    return roots;
}

QStringList BillKinds()
{
    return {QStringLiteral("送货单"), QStringLiteral("退货单"), QStringLiteral("销售发票"), QStringLiteral("收款单"),
            QStringLiteral("退款单"), QStringLiteral("调整单"), QStringLiteral("发票调整")};
}

Statement BillsList(const QString &customerId, const QString &kind, const QDate &start, const QDate &end)
{
    // The end day is included by comparing below the next midnight: an end of 2024-03-31 binds
    // 2024-04-01 00:00, so a bill made on the 31st at 18:00 is still listed.
    QVariantMap params{{QStringLiteral("cid"), customerId.trimmed()},
                       {QStringLiteral("kind"), kind},
                       {QStringLiteral("dfrom"), dayStart(start)},
                       {QStringLiteral("dto"), dayStart(end.addDays(1))}};
    // This needs the map before the statement is put together, so that values bound for the
    // customer limit travel with the text.
    const QString visible = CustomerFilterCondition(QStringLiteral("fstrCustomerid"), params);
    return {QStringLiteral("select * from Cwgl_CalcYsk where fstrCustomerid = :cid and fstrBillType = :kind "
                           "and coalesce(fbitIscheck, 0) <> 0 and fdatMakedate >= :dfrom and fdatMakedate < :dto")
                + visible + QStringLiteral(" order by fdatMakedate, fstrBillNo"),
            params};
}

QString BillsFilterCondition(const QString &kind, QVariantMap &params)
{
    // The name differs from the :kind of BillsList, so both sets of values can be bound side by
    // side.
    params.insert(QStringLiteral("fkind"), kind);
    return QStringLiteral("fstrBillType = :fkind and coalesce(fbitIscheck, 0) <> 0")
           + CustomerFilterCondition(QStringLiteral("fstrCustomerid"), params);
}

} // namespace acctlists
