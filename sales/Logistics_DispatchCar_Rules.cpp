/*
 * Holds the texts and rules behind the dispatch windows: the line table, the column maps, the pull
 * query, the audited memo update, and the statements and filter roots of both lists. List
 * statements are put together from a fixed audit condition plus a date condition that starts with
 * " and", with its values bound as parameters. SessionContext turns the login dates into the
 * Context the list builders take, so those builders do not read the login state themselves.
 */
#include "sales/Logistics_DispatchCar_Rules.h"
#include "core/LineCloses.h"
#include "core/LoginContext.h"
#include "platform/data/Connection.h"
#include <QDateTime>

using production::DocumentPeriod;
using production::DocumentPeriods;
using production::FilterRoot;
using production::PeriodCondition;
using production::QueryRoot;
using production::ValueRoot;

namespace dispatchcar {

// The char(15) key is blank-padded, so a 12-character number comes back with three trailing
// blanks; readers trim it before comparing. The text columns hold at most 50 characters.
QStringList LineTableDeclaration()
{
    return {QStringLiteral("CREATE TABLE [#Logistics_DispatchCarDetail] (LDC char(15), fintorder int, "
                           "fstrSrcType varchar(50), fstrSrcID varchar(50), fstrCustomerID varchar(50), "
                           "fstrCustomerName varchar(50), fstrCusLxr varchar(50), fstrCusTel varchar(50), "
                           "fstrCusMobile varchar(50), fDatArrive datetime, fstr1 varchar(50))")};
}

QString CarrierKinds()
{
    return QStringLiteral("物流公司,本厂司机");
}

QString DeliverySourceType()
{
    return QStringLiteral("送货单");
}

// A note qualifies when it is audited, fbitbillzf is zero or null, and at least one line is not
// closed and still has a remainder. With a tolerance of 1, a quantity of 100 against 60 + 30
// passes, while 60 + 40 does not, since the comparison is strict. NotClosed has to be added before
// the closing bracket, because it refers to the alias d of the inner query.
QString PullableNotesSql()
{
    return QStringLiteral(
               "select * from OWarehouseMaster m where coalesce(m.fbitIscheck, 0) <> 0 and coalesce(m.fbitbillzf, 0) = 0 "
               "and exists (select 1 from OWarehouseDetail d where d.CKD = m.CKD "
               "and round(coalesce(d.fdblProductQuantity, 0), 2) * cast(:tolerance as numeric) > "
               "round(coalesce(cast(d.fstrobligate1 as numeric), 0), 2) + round(coalesce(d.fdblwidth, 0), 2)")
           + wq::NotClosed(QStringLiteral("CKD"), QStringLiteral("d.CKD"), QStringLiteral("d.fintOrder"))
           + QStringLiteral(") order by m.fdatMakeDate desc, m.CKD desc");
}

QString NoteLinesSql()
{
    return QStringLiteral("select * from OWarehouseDetail where CKD = :ckd order by fintOrder");
}

// Pairs run from delivery note column to line column. fDatArrive has no source here and is left
// for the user to enter.
const docform::ColumnMap &NoteToDispatchLine()
{
    static const docform::ColumnMap map{
        {"CKD", "fstrSrcID"},
        {"fstrCustomerID", "fstrCustomerID"},
        {"fstrcustomername", "fstrCustomerName"},
        {"fstrCustomerContactName", "fstrCusLxr"},
        {"fstrRevPersonTel", "fstrCusTel"},
        {"fstrCustomeTel", "fstrCusMobile"},
        {"fstr4", "fstr1"},
    };
    return map;
}

// Go by the pairs and not the picker's column names: DriverCount supplies the car number and fstr1
// the telephone.
const docform::ColumnMap &DriverToNote()
{
    static const docform::ColumnMap map{
        {"DriverName", "fstrDriver"},
        {"DriverCount", "fstrCarNo"},
        {"fstr1", "fstrTel"},
    };
    return map;
}

// The audit test and the write are one statement, so an un-audit cannot slip in between. A note
// that is gone or no longer audited updates 0 rows and gives false.
bool SaveAuditedMemo(db::Connection &con, const QString &billNo, const QString &memo)
{
    return con.execute(QStringLiteral("update Logistics_DispatchCarMaster set fstrMemo = :memo "
                                      "where LDC = :no and coalesce(fbitIsCheck, 0) <> 0"),
                       {{QStringLiteral("memo"), memo}, {QStringLiteral("no"), billNo}})
           == 1;
}

// ---------------------------------------------------------------- lists

namespace {
QDateTime midnight(const QDate &d)
{
    return QDateTime(d, QTime(0, 0));
}

const QString kAudited = QStringLiteral("coalesce(fbitIscheck, 0) <> 0");

// The upper bound is exclusive, so callers pass the day after the last one wanted: 1 April as the
// end includes all of 31 March, whatever the time of day. The parameter names are fixed, so a
// statement can hold one such window.
QString window(const QDate &from, const QDate &to, QVariantMap &params)
{
    params.insert(QStringLiteral("wfrom"), midnight(from));
    params.insert(QStringLiteral("wto"), midnight(to));
    return QStringLiteral(" and fdatMakeDate >= :wfrom and fdatMakeDate < :wto");
}

Statement lines(const QString &conditions, const QVariantMap &params)
{
    return {QStringLiteral("select * from Logistics_DispatchCar_VIEW where ") + kAudited + conditions
                + QStringLiteral(" order by LDC, fintorder"),
            params};
}

Statement notes(const QString &conditions, const QVariantMap &params)
{
    return {QStringLiteral("select * from Logistics_DispatchCarMaster where ") + kAudited + conditions
                + QStringLiteral(" order by LDC"),
            params};
}

// "本月单据" and "上月单据" of the login day.
QList<DocumentPeriod> monthPeriods(const QDate &loginDate)
{
    const QList<DocumentPeriod> all = DocumentPeriods(loginDate);
    // Takes the entries at index 1 and 2, so it depends on the order in which DocumentPeriods
    // returns them.
    return all.mid(1, 2);
}
} // namespace

Context SessionContext()
{
    // Fallback when the session has no month start: a login on 15 January 2024 gives 1 January and
    // then 1 December 2023.
    const QDate lastMonth = LastMonthStartDate.isValid() ? LastMonthStartDate
                                                         : QDate(LoginDate.year(), LoginDate.month(), 1).addMonths(-1);
    const QDate periodEnd = PeriodEndDate.isValid() ? PeriodEndDate : LoginDate;
    return {LoginDate, lastMonth, periodEnd};
}

Statement RegisterList(const Context &c)
{
    QVariantMap params;
    const QString w = window(c.lastMonthStart, c.periodEnd.addDays(1), params);
    return lines(w, params);
}

Statement RegisterUnauditedList()
{
    return {QStringLiteral("select * from Logistics_DispatchCar_VIEW where coalesce(fbitIscheck, 0) = 0 order by LDC, fintorder"),
            {}};
}

QString RegisterFilterCondition(bool unaudited)
{
    // A null flag counts as unaudited in both conditions, so a row falls under exactly one of
    // them.
    return unaudited ? QStringLiteral("coalesce(fbitIscheck, 0) = 0") : kAudited;
}

QList<FilterRoot> RegisterRoots(const Context &c)
{
    QList<FilterRoot> roots;
    const Statement all = RegisterList(c);
    // "全部单据" means the default window here, not all dates as in DriverReportRoots.
    roots << QueryRoot(QStringLiteral("全部单据"), all.sql, all.params, true, false);
    for (const DocumentPeriod &period : monthPeriods(c.loginDate)) {
        // A fresh map per period keeps one month's bounds out of the next root's parameters.
        QVariantMap params;
        const QString cond = PeriodCondition(period, QStringLiteral("fdatMakeDate"), params);
        const Statement s = lines(cond, params);
        roots << QueryRoot(period.text, s.sql, s.params, true, false);
    }
    roots << ValueRoot(QStringLiteral("按客户名称过滤"), QStringLiteral("fstrCustomerName"))
          << ValueRoot(QStringLiteral("按驾驶员过滤"), QStringLiteral("fstrDriver"))
          << ValueRoot(QStringLiteral("按单据类型过滤"), QStringLiteral("fstrBilltype"));
    return roots;
}

Statement DriverReportList(const Context &c)
{
    QVariantMap params;
    // Ends with the login day, not with periodEnd as the register does: a login on 15 March binds
    // 16 March 00:00 as the exclusive end.
    const QString w = window(c.lastMonthStart, c.loginDate.addDays(1), params);
    return notes(w, params);
}

QList<FilterRoot> DriverReportRoots(const Context &c)
{
    QList<FilterRoot> roots;
    // An empty condition leaves just the audit test, so this root reaches back beyond the window
    // the report opens with.
    const Statement all = notes(QString(), {});
    roots << QueryRoot(QStringLiteral("全部单据"), all.sql, all.params);
    for (const DocumentPeriod &period : monthPeriods(c.loginDate)) {
        QVariantMap params;
        const QString cond = PeriodCondition(period, QStringLiteral("fdatMakeDate"), params);
        const Statement s = notes(cond, params);
        roots << QueryRoot(period.text, s.sql, s.params);
    }
    roots << ValueRoot(QStringLiteral("按驾驶员过滤"), QStringLiteral("fstrDriver"))
          << ValueRoot(QStringLiteral("按车牌号过滤"), QStringLiteral("fstrCarNo"));
    return roots;
}

} // namespace dispatchcar
