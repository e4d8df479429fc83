/*
 * Draws bill numbers, tells whether a day lies in a closed accounting period, and finds the
 * follow-up bills, uses and late lines that stand in the way of a step. A type, a day and an
 * option row give a number's prefix and serial width; the prefix is also the counter's period key,
 * so a new period starts its own count at 1. The relation checks build their SQL from fixed tables
 * of names and turn a row they find into a message. Some functions work on the connection passed
 * in, others on CON() and the login data. The simple numbering function and the added blockers are
 * shared by the whole process.
 */
#include "core/BillRules.h"
#include "core/BillCounters.h"
#include "core/LineCloses.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/data/StoredProc.h"
#include <QDateTime>
#include <iterator>
#include <limits>
#include <vector>

namespace {

// Holds an empty function until SetSimpleBillNumbering is called, and callers test it before use.
// A function-local static is ready whenever it is first asked for.
std::function<QString(const QString &)> &simpleNumbering()
{
    static std::function<QString(const QString &)> f;
    return f;
}

// Days are compared with the periods' bounds as midnight values. A period that ends on May 31 at
// 00:00 thus still holds May 31, since the bound is tested with >=.
QDateTime midnight(const QDate &d)
{
    return QDateTime(d, QTime(0, 0));
}

// Turns a missing view into an error that names it, so that a check which cannot run is not
// mistaken for one that found nothing.
void requireRelation(db::Connection &con, const QString &relation)
{
    if (!RelationExists(con, relation))
        throw db::DbError(QStringLiteral("[MISSING_VIEW] 缺少视图或表%1，不能检查单据的关联").arg(relation));
}

// The first row's columns of a statement on one relation; empty when there is no row.
QVariantList firstRow(const QString &relation, const QString &sql, const QVariantMap &params, int columns)
{
    // This works on the program's own connection, so callers that were handed another one cannot
    // use this helper.
    db::Connection &con = CON();
    requireRelation(con, relation);
    auto r = con.exec(sql, params);
    QVariantList out;
    if (r.next())
        for (int i = 0; i < columns; ++i)
            out << r.value(i);
    return out;
}

QString text(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

// ---- follow-up documents ----
struct FollowUp
{
    // Codes are written in upper case because GetFollowUpWarning upper-cases what it compares them
    // with. The names are plain ASCII, while question and tail are UTF-8 and have to be decoded as
    // such.
    const char *source;
    const char *target; // "*": any target
    const char *relation;
    const char *numberColumn;
    const char *sourceColumn;
    const char *question;
    const char *tail;
};

// The first matching row is the one asked, so the order counts: the row YWD to CKD has to stand
// before YWD with "*", which would otherwise answer for deliveries too.
const FollowUp kFollowUps[] = {
    {"YWD", "CKD", "Sale_Ckd_View", "CKD", "FstrSrcId", "此订单已有送货,送货单号：", " ,继续送货吗？"},
    {"YWD", "*", "WorkBillProduct", "GZD", "FSTRYWD", "此订单已开工,工艺单号：", " ,继续做工艺单吗？"},
    {"CKD", "ROW", "REOWarehouseMaster", "ROW", "fstrSrcId", "此送货单已有退货,单据号：", " ,继续做退货单吗？"},
    {"CKD", "SSD", "CWGL_SSD_VIEW", "SSD", "fstrSrcId", "此送货单已有销售发票,单据号：", " ,继续做销售发票吗？"},
    {"CKD", "SKD", "CWGL_SKD_VIEW", "SKD", "fstrSrcId", "此送货单已有收款单,单据号：", " ,继续做收款单吗？"},
    {"RKD", "RIW", "ReiWarehouseMaster", "RIW", "fstrSrcId", "此入库单已有退货,单据号：", " ,继续做退货单吗？"},
    {"RKD", "CFD", "CGGL_CFD_VIEW", "CFD", "fstrSrcId", "此送货单已有采购发票,单据号：", " ,继续做采购发票吗？"},
    {"RKD", "FKD", "CWGL_FKD_VIEW", "FKD", "fstrSrcId", "此入库单已有付款单,单据号：", " ,继续做付款单吗？"},
    {"SSD", "*", "CWGL_SKD_VIEW", "SKD", "fstrSrcId", "此销售发票已有收款单,单据号：", " ,继续做收款单吗？"},
    {"CFD", "*", "CWGL_FKD_VIEW", "FKD", "fstrSrcId", "此采购发票已有付款单,单据号：", " ,继续做付款单吗？"},
    {"SOD", "*", "CgGL_RKD_VIEW", "RKD", "fstrSrcId", "此采购订单已有入库单,单据号：", " ,继续做入库单吗？"},
    {"WXD", "*", "CgGL_RKD_VIEW", "RKD", "fstrSrcId", "此发外加工单已有发外入库单,单据号：", " ,继续做入库单吗？"},
    {"BGJ", "*", "SALE_YWD_VIEW", "YWD", "fdstr3", "此报价单已有销售订单,单据号：", " ,继续做销售订单吗？"},
};

// The simple edition's own rows, tried before the common ones.
const FollowUp kSimpleFollowUps[] = {
    {"GZD", "CKD", "Sale_Ckd_View", "CKD", "FstrSrcId", "此单已有送货,送货单号：", " ,继续送货吗？"},
    {"GZD", "LLD", "Kcgl_LLD_View", "LLD", "fdstr1", "此订单已领料,领料单号：", " ,继续做领料吗？"},
    {"BGJ", "*", "SALE_YWD_VIEW", "YWD", "fdstr3", "此报价单已有销售订单,单据号：", " ,请下查销售订单!"},
};

QString askFollowUp(const FollowUp &f, const QString &sourceNo)
{
    // Relation and column names come from the fixed tables above and go in as text; the bill
    // number is bound. The state of the follow-up bill is not looked at, so an open one is
    // reported too.
    const QString sql = QStringLiteral("select %1 from %2 where %3 = :no limit 1")
                            .arg(QLatin1String(f.numberColumn), QLatin1String(f.relation), QLatin1String(f.sourceColumn));
    const QVariantList row = firstRow(QLatin1String(f.relation), sql, {{QStringLiteral("no"), sourceNo}}, 1);
    if (row.isEmpty())
        return {};
    // The number goes between question and tail, for example 此订单已有送货,送货单号：CKD202405000001 ,继续送货吗？
    return QString::fromUtf8(f.question) + text(row[0]) + QString::fromUtf8(f.tail);
}

// ---- blockers of an un-audit ----
struct Blocker
{
    QString type, relation, numberColumn, sourceColumn, message;
};

// The order of the rows decides which message is given when several bills block: a CKD with both
// an invoice and a receipt names the invoice.
std::vector<Blocker> builtInBlockers()
{
    auto b = [](const char *t, const char *r, const char *n, const char *s, const char *m) {
        return Blocker{QLatin1String(t), QLatin1String(r), QLatin1String(n), QLatin1String(s), QString::fromUtf8(m)};
    };
    return {
        b("YWD", "VIEW_SCGL_GZD", "GZD", "FSTRYWD", "单据已被工艺单调用,不能消审,请先消审工艺单号："),
        b("YWD", "OWarehouseMaster", "CKD", "FSTR2", "单据已被送货单调用,不能消审,请先消审送货单号："),
        b("GZD", "Sale_CKD_VIEW", "CKD", "FSTRSRCID", "单据已被送货单调用,不能消审,请先消审送货单号："),
        b("GZD", "Kcgl_pkd_View", "PKD", "FDSTR1", "单据已被成品入库单调用,不能消审,请先消审成品入库单号："),
        b("CKD", "Cwgl_SSD_VIEW", "SSD", "FSTRSRCID", "单据已被发票调用,不能消审,请先消审销售发票单号："),
        b("CKD", "Cwgl_SKD_View", "SKD", "FSTRSRCID", "单据已被收款单调用,不能消审,请先消审收款单号："),
        b("CKD", "Sale_ROW_View", "ROW", "FSTRSRCID", "单据已被退货单调用,不能消审,请先消审退货单号："),
        b("SSD", "Cwgl_SKD_View", "SKD", "FSTRSRCID", "单据已被收款单调用,不能消审,请先消审收款单号："),
        b("SOD", "Cggl_RKD_View", "RKD", "FSTRSRCID", "单据已被采购入库调用,不能消审,请先消审入库单号："),
        b("RKD", "Cggl_CFD_View", "CFD", "FSTRSRCID", "单据已被发票调用,不能消审,请先消审采购发票单号："),
        b("RKD", "Cwgl_FKD_View", "FKD", "FSTRSRCID", "单据已被付款单调用,不能消审,请先消审付款单号："),
        b("RKD", "CGGL_RIW_View", "RIW", "FSTRSRCID", "单据已被退货单调用,不能消审,请先消审退货单号："),
        b("BGJ", "SALE_YWD_VIEW", "YWD", "fdstr3", "单据已被销售订单调用,不能消审,请先消审订单号："),
        b("CFD", "Cwgl_FKD_View", "FKD", "FSTRSRCID", "单据已被付款单调用,不能消审,请先消审付款单号："),
    };
}

// These rules last for the life of the process, until ClearAddedUncheckBlockers empties the list.
std::vector<Blocker> &addedBlockers()
{
    static std::vector<Blocker> list;
    return list;
}

// An empty or non-numeric text is an error and does not count as 0 days, which would move the
// limit to the login date itself.
int daysOf(const QString &days)
{
    bool ok = false;
    const int n = days.trimmed().toInt(&ok);
    if (!ok)
        throw db::DbError(QStringLiteral("天数'%1'不是整数").arg(days));
    return n;
}

// Adds the shared tolerance as :t, so each statement passed in has to use that parameter. One row
// is enough for a yes.
bool overdue(const QString &relation, const QString &sql, const QVariantMap &params)
{
    QVariantMap p = params;
    p.insert(QStringLiteral("t"), OpenItemTolerance);
    return !firstRow(relation, sql, p, 1).isEmpty();
}

} // namespace

// ---------------------------------------------------------------- bill numbers

QString BillNumberOptionKey(const QString &billType)
{
    // Types outside these five have no option row and keep the default form, a period of one
    // month.
    const QString t = billType.trimmed().toUpper();
    if (t == QLatin1String("BGJ"))
        return QStringLiteral("YbszCbm46");
    if (t == QLatin1String("YWD"))
        return QStringLiteral("YbszCbm47");
    if (t == QLatin1String("GZD"))
        return QStringLiteral("YbszCbm48");
    if (t == QLatin1String("CKD"))
        return QStringLiteral("YbszCbm49");
    if (t == QLatin1String("SOD"))
        return QStringLiteral("YbszCbm50");
    return {};
}

BillPeriodForm BillPeriodFormOf(const QString &optionValue)
{
    // The option has to hold one of these two texts exactly, blanks at the ends aside; everything
    // else, an empty value included, means a monthly period.
    const QString v = optionValue.trimmed();
    if (v == QStringLiteral("年+月+日+流水号"))
        return BillPeriodForm::Day;
    if (v == QStringLiteral("年+流水号"))
        return BillPeriodForm::Year;
    return BillPeriodForm::Month;
}

QString BillNumberLead(const QString &billType)
{
    // The length of the lead matters beyond its text: BillNumberFormFor lays out one-digit leads
    // differently from three-letter codes.
    const QString t = billType.trimmed().toUpper();
    if (t == QLatin1String("YWD"))
        return QStringLiteral("3");
    if (t == QLatin1String("ROW"))
        return QStringLiteral("5");
    if (t == QLatin1String("SOD"))
        return QStringLiteral("2");
    if (t == QLatin1String("RIW"))
        return QStringLiteral("6");
    if (t == QLatin1String("GZD"))
        return QStringLiteral("4");
    return t;
}

BillNumberForm BillNumberFormFor(const QString &billType, const QDate &day, BillPeriodForm form)
{
    const QString t = billType.trimmed().toUpper();
    const QString lead = BillNumberLead(t);

    // Two patterns are passed because the month and day layouts differ between types; the year is
    // written with four digits for all of them.
    auto fmt = [&](const char *monthForm, const char *dayForm) {
        switch (form) {
        case BillPeriodForm::Day:
            return day.toString(QLatin1String(dayForm));
        case BillPeriodForm::Year:
            return day.toString(QStringLiteral("yyyy"));
        case BillPeriodForm::Month:
            break;
        }
        return day.toString(QLatin1String(monthForm));
    };
    BillNumberForm out;
    if (t == QLatin1String("SOD")) {
        // The purchase-order key is 10 characters wide in places.
        out.prefix = lead + fmt("yyMM", "yyMMdd");
        // On 2024-05-17 the lead 2 gives 22405 and 5 digits by month, 2240517 and 3 digits by day,
        // 22024 and 5 digits by year: 10 characters each time.
        out.serialWidth = form == BillPeriodForm::Day ? 3 : 5;
    } else if (lead.size() == 1) {
        // On 2024-05-17 a YWD gets the prefix 3202405 by month and 320240517 by day, each followed
        // by 6 digits. The total length therefore varies with the form, unlike in the other two
        // branches.
        out.prefix = lead + fmt("yyyyMM", "yyyyMMdd");
        out.serialWidth = 6;
    } else {
        // Code, period and serial fill the 15 characters of a bill number.
        out.prefix = lead + fmt("yyyyMM", "yyMMdd");
        // For CKD on 2024-05-17: CKD202405 or CKD240517 with 6 digits, or CKD2024 with 8. The
        // shorter year prefix is made up for by the wider serial.
        out.serialWidth = form == BillPeriodForm::Year ? 8 : 6;
    }
    return out;
}

namespace {

// Gives the type in the one spelling used as counter key, trimmed and in upper case, so that "ckd
// " and "CKD" draw from the same counter.
QString checkedBillType(const QString &billType)
{
    const QString t = billType.trimmed().toUpper();
    if (t.isEmpty() || t.size() > 3)
        throw db::DbError(QStringLiteral("[BILL_TYPE] 单据类型不正确: %1").arg(billType));
    return t;
}

// The number form of a type on a day as the simple edition keeps it (its option row).
BillNumberForm localNumberForm(db::Connection &con, const QString &t, const QDate &d)
{
    // The monthly form also holds when the type has an option key but the table has no row for it.
    BillPeriodForm form = BillPeriodForm::Month;
    const QString key = BillNumberOptionKey(t);
    if (!key.isEmpty()) {
        auto r = con.exec(QStringLiteral("select CodeRuls from CodeRuls where ProjName = :k"), {{QStringLiteral("k"), key}});
        if (r.next())
            form = BillPeriodFormOf(r.value(0).toString());
    }
    return BillNumberFormFor(t, d, form);
}

QString formatBillNumber(const QString &t, const QString &prefix, int serialWidth, qlonglong serial)
{
    const QString digits = QString::number(serial);
    // Justifying pads but does not cut, so a serial that is too long would give a number of the
    // wrong length; it is refused instead. Serial 42 with width 6 becomes 000042.
    if (digits.size() > serialWidth)
        throw db::DbError(QStringLiteral("[BILL_NUMBERS_USED] 本期%1单据的编号已用完").arg(t));
    return prefix + digits.rightJustified(serialWidth, QLatin1Char('0'));
}

} // namespace

// Uses a number up: the counter moves on with the draw, whether or not a bill is saved under the
// number. If the caller has a transaction open on the connection, the draw belongs to it and is
// undone with it.
QString DrawBillNumber(db::Connection &con, const QString &billType, const QDate &day)
{
    const QString t = checkedBillType(billType);
    const QDate d = day.isValid() ? day : QDate::currentDate();

    if (con.dialect() == db::Dialect::PostgreSQL) {
        db::StoredProc proc(&con, QStringLiteral("Getmaxdjh"));
        proc.addParam(QStringLiteral("@djlx"), db::StoredProc::Direction::Input, QMetaType::QString, 3);
        proc.addParam(QStringLiteral("@maxdjh"), db::StoredProc::Direction::InputOutput, QMetaType::QString, 20);
        proc.addParam(QStringLiteral("@p_day"), db::StoredProc::Direction::Input, QMetaType::QDate);
        proc.setParam(QStringLiteral("@djlx"), t);
        // An invalid day is passed as null and not replaced by this machine's date.
        proc.setParam(QStringLiteral("@p_day"), day.isValid() ? QVariant(day) : QVariant());
        proc.execProc();
        return proc.param(QStringLiteral("@maxdjh")).toString().trimmed();
    }

    // The simple edition has no server functions: the same counter row, raised by one statement
    // (SQLite lets one writer at a time hold it), and only while the period has serials left.
    const BillNumberForm f = localNumberForm(con, t, d);
    // The loop yields ten to the power of the width; the statement is bound to one less, so width
    // 6 allows serials up to 999999.
    qlonglong last = 1;
    for (int i = 0; i < f.serialWidth; ++i)
        last *= 10;
    auto r = con.exec(QStringLiteral("insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values (:t, :p, 1) "
                                     "on conflict (fstrBillType, fstrPeriod) do update set fintSerial = fintSerial + 1 "
                                     "where fintSerial < :last returning fintSerial"),
                      {{QStringLiteral("t"), t}, {QStringLiteral("p"), f.prefix}, {QStringLiteral("last"), last - 1}});
    // At the limit the where clause stops the update, and a conflict without an update returns no
    // row. That is how a period with no serials left shows itself, and its counter stays
    // unchanged.
    if (!r.next())
        throw db::DbError(QStringLiteral("[BILL_NUMBERS_USED] 本期%1单据的编号已用完").arg(t));
    const qlonglong serial = r.value(0).toLongLong();
    // Only the one row was read; finishing the statement ends it before the connection is used
    // again.
    r.finish();
    return formatBillNumber(t, f.prefix, f.serialWidth, serial);
}

BillNumberForm BillNumberFormOn(db::Connection &con, const QString &billType, const QDate &day)
{
    // The day is passed on as it is; unlike the draw, an invalid one is not replaced by today.
    return localNumberForm(con, checkedBillType(billType), day);
}

// Reads the counter without raising it, so the result is a forecast: another draw in the meantime
// takes the number shown. A period whose serials are used up raises the same error as a draw.
QString PeekBillNumber(db::Connection &con, const QString &billType, const QDate &day)
{
    const QString t = checkedBillType(billType);
    if (con.dialect() == db::Dialect::PostgreSQL) {
        // The server's own form function and date, so the number shown is the one its draw
        // gives when nobody draws in between.
        QVariantMap params{{QStringLiteral("t"), t}};
        QString dayExpr = QStringLiteral("current_date");
        if (day.isValid()) {
            dayExpr = QStringLiteral("cast(:d as date)");
            params.insert(QStringLiteral("d"), day.toString(Qt::ISODate));
        }
        auto r = con.exec(QStringLiteral("select f.prefix, f.serial_width, coalesce((select c.fintSerial from Base_BillCounter c "
                                         "where c.fstrBillType = :t and c.fstrPeriod = f.prefix), 0) "
                                         "from bill_number_form(:t, %1) f")
                              .arg(dayExpr),
                          params);
        if (!r.next())
            throw db::DbError(QStringLiteral("[BILL_TYPE] 单据类型不正确: %1").arg(billType));
        // A period without a counter row reads as 0, so the first number shown ends in 1.
        return formatBillNumber(t, r.value(0).toString(), r.value(1).toInt(), r.value(2).toLongLong() + 1);
    }
    const BillNumberForm f = localNumberForm(con, t, day.isValid() ? day : QDate::currentDate());
    auto r = con.exec(QStringLiteral("select fintSerial from Base_BillCounter where fstrBillType = :t and fstrPeriod = :p"),
                      {{QStringLiteral("t"), t}, {QStringLiteral("p"), f.prefix}});
    // No row means that nothing has been drawn in this period yet.
    const qlonglong serial = r.next() ? r.value(0).toLongLong() : 0;
    return formatBillNumber(t, f.prefix, f.serialWidth, serial + 1);
}

QString GetNextBillNo(const QString &billType)
{
    return GetNextBillNo(CON(), billType);
}

QString GetNextBillNo(db::Connection &con, const QString &billType)
{
    if (IsSimpleEdition() && simpleNumbering()) {
        // An empty answer from the registered numbering means that it does not handle this type,
        // and the counter is used instead.
        const QString no = simpleNumbering()(billType);
        if (!no.isEmpty())
            return no;
    }
    // The full edition numbers by the server's date, so all workstations agree on the period.
    return DrawBillNumber(con, billType, IsSimpleEdition() ? QDate::currentDate() : QDate());
}

QString PeekNextBillNo(const QString &billType)
{
    // The simple edition's numbering by SQL reads the highest stored number: it uses nothing up.
    if (IsSimpleEdition() && simpleNumbering()) {
        const QString no = simpleNumbering()(billType);
        if (!no.isEmpty())
            return no;
    }
    return PeekBillNumber(CON(), billType, IsSimpleEdition() ? QDate::currentDate() : QDate());
}

void SetSimpleBillNumbering(std::function<QString(const QString &)> numbering)
{
    // Replaces the previous function; passing an empty one brings back the counter alone.
    simpleNumbering() = std::move(numbering);
}

// ---------------------------------------------------------------- state and periods

bool IsBillOpen(const db::DataSet &ds, const QString &stateField)
{
    // The state is compared with this one text, so an unknown or empty state counts as not open.
    return ds.fieldByName(stateField)->asString().trimmed() == QStringLiteral("未定");
}

bool IsPeriodClosed()
{
    // Judges by the login date, which need not be the computer's date.
    return IsDayInClosedPeriod(CON(), LoginDate);
}

bool IsDayInClosedPeriod(db::Connection &con, const QDate &day)
{
    // An invalid day is reported as not closed, so a caller that depends on the day has to check
    // it first. A period whose fstrIsUsed is null counts as open too.
    if (!day.isValid())
        return false;
    // Any closed period holding the day closes it: periods that overlap (kept apart only since
    // a later version) must not let an open one speak for a closed month.
    auto r = con.exec(QStringLiteral("select 1 from AccountPeriod where fdatStart <= :d and fdatEnd >= :d "
                                     "and coalesce(fstrIsUsed, 0) <> 0"),
                      {{QStringLiteral("d"), midnight(day)}});
    return r.next();
}

bool IsInCurrentPeriod(const QDate &date)
{
    // With no current period set, no date is in it.
    if (!date.isValid() || CurrentPeriodId.trimmed().isEmpty())
        return false;
    auto r = CON().exec(QStringLiteral("select 1 from AccountPeriod where fstrPeriodID = :p and fdatStart <= :d and fdatEnd >= :d"),
                        {{QStringLiteral("p"), CurrentPeriodId.trimmed()}, {QStringLiteral("d"), midnight(date)}});
    return r.next();
}

// Where periods overlap, the lowest period id wins, so the answer does not depend on the order of
// the rows. An empty text means that no period holds the day.
QString PeriodOfDay(db::Connection &con, const QDate &day)
{
    if (!day.isValid())
        return {};
    auto r = con.exec(QStringLiteral("select fstrPeriodID from AccountPeriod where fdatStart <= :d and fdatEnd >= :d "
                                     "order by fstrPeriodID"),
                      {{QStringLiteral("d"), midnight(day)}});
    return r.next() ? r.value(0).toString().trimmed() : QString();
}

bool MayUnauditCheckedOn(db::Connection &con, const QDate &checkDate, const QDate &day)
{
    const QString period = PeriodOfDay(con, checkDate);
    // The check date has to lie in some period, and in no closed one, whatever the option says:
    // cross-month changes do not reopen a closed month.
    if (period.isEmpty() || IsDayInClosedPeriod(con, checkDate))
        return false;
    auto o = con.exec(QStringLiteral("select CodeRuls from CodeRuls where ProjName = 'YbszCbm29'"));
    // The option counts as on only with the text -1; a missing row or another value leaves it off.
    const bool crossMonth = o.next() && o.value(0).toString().trimmed() == QLatin1String("-1");
    o.finish();
    if (crossMonth)
        return true;
    // Without cross-month changes the day of the un-audit lies in a period holding the check date.
    auto both = con.exec(QStringLiteral("select 1 from AccountPeriod where fdatStart <= :c and fdatEnd >= :c "
                                        "and fdatStart <= :d and fdatEnd >= :d"),
                         {{QStringLiteral("c"), midnight(checkDate)}, {QStringLiteral("d"), midnight(day)}});
    // A check on May 20 may be undone on May 31 when one period covers both days; on June 1, with
    // monthly periods, no row fits and the answer is no.
    return both.next();
}

// Words the reason after MayUnauditCheckedOn has said no; it does not test whether a refusal is
// due. Dates outside every period are named first, and whatever remains gets the general text
// about closed accounts.
QString UnauditPeriodRefusal(db::Connection &con, const QDate &checkDate, const QDate &day)
{
    const QString ymd = QStringLiteral("yyyy-MM-dd");
    if (checkDate.isValid() && PeriodOfDay(con, checkDate).isEmpty())
        return QStringLiteral("审核日期%1不在任何会计期间内,不能消审单据").arg(checkDate.toString(ymd));
    if (day.isValid() && PeriodOfDay(con, day).isEmpty())
        return QStringLiteral("登录日期%1不在任何会计期间内,不能消审单据").arg(day.toString(ymd));
    return QStringLiteral("已经结帐,不能消审单据");
}

// ---------------------------------------------------------------- follow-up and blockers

QString GetFollowUpWarning(const QString &sourceType, const QString &sourceNo, const QString &targetType)
{
    const QString s = sourceType.trimmed().toUpper(), t = targetType.trimmed().toUpper();
    // A target of "*" fits whatever bill is being made; otherwise both codes have to agree.
    auto matches = [&](const FollowUp &f) {
        return s == QLatin1String(f.source) && (qstrcmp(f.target, "*") == 0 || t == QLatin1String(f.target));
    };
    // The simple edition's rows come first so that they can replace a common one: its BGJ row ends
    // by pointing to the existing order, where the common row asks whether to go on.
    if (IsSimpleEdition()) {
        for (const FollowUp &f : kSimpleFollowUps)
            if (matches(f))
                return askFollowUp(f, sourceNo);
        // The common table has no row for GZD, so the search can end here.
        if (s == QLatin1String("GZD"))
            return {};
    }
    for (const FollowUp &f : kFollowUps)
        if (matches(f))
            return askFollowUp(f, sourceNo);
    return {};
}

bool GetUncheckBlocker(QString &message, const QString &billType, const QString &billNo)
{
    // The text is set before anything is checked, so the return value and not the message tells
    // whether the bill is blocked.
    message = QStringLiteral("单据已被调用,不能消审");
    if (IsSimpleEdition())
        return false;
    const QString t = billType.trimmed().toUpper();
    std::vector<Blocker> rules = builtInBlockers();
    // Added rules come after the built-in ones, so a built-in rule supplies the message when both
    // apply.
    rules.insert(rules.end(), addedBlockers().begin(), addedBlockers().end());
    for (const Blocker &b : rules) {
        if (b.type != t)
            continue;
        // Only an audited follow-up bill blocks; one still open does not. This differs from the
        // follow-up question, which counts bills in any state.
        const QString sql = QStringLiteral("select %1 from %2 where %3 = :no and coalesce(fbitIsCheck, 0) <> 0 limit 1")
                                .arg(b.numberColumn, b.relation, b.sourceColumn);
        const QVariantList row = firstRow(b.relation, sql, {{QStringLiteral("no"), billNo}}, 1);
        if (!row.isEmpty()) {
            message = b.message + text(row[0]);
            return true;
        }
    }
    // A purchase receipt whose open amounts a payment or an open-item adjustment lowered is
    // settled in part; its audit function refuses the same.
    if (t == QLatin1String("RKD") && RelationExists(CON(), QStringLiteral("IWarehouseMaster"))) {
        // A blank fstr4 counts as 采购入库; receipts with another text there are not tested. Null
        // amounts read as 0. A bill of 100 whose fdblwqJE1 has gone down to 70 differs from its
        // total and is blocked, while one with both amounts at 100 is not.
        auto r = CON().exec(QStringLiteral("select 1 from IWarehouseMaster where RKD = :no and coalesce(fbitIsCheck, 0) <> 0 "
                                           "and coalesce(nullif(trim(fstr4), ''), '采购入库') = '采购入库' "
                                           "and (coalesce(fdblwqJE1, 0) <> coalesce(fdblBillMoney, 0) "
                                           "or coalesce(fdblwqJE2, 0) <> coalesce(fdblBillMoney, 0))"),
                            {{QStringLiteral("no"), billNo}});
        if (r.next()) {
            message = QStringLiteral("单据已付款,不能消审");
            return true;
        }
    }
    return false;
}

void AddUncheckBlocker(const QString &billType, const QString &relation, const QString &numberColumn,
                       const QString &sourceColumn, const QString &messagePrefix)
{
    // The names go into SQL text when the rule is used, so they are checked on entry; a bad one
    // fails at registration and not at some later un-audit.
    for (const QString &n : {relation, numberColumn, sourceColumn})
        if (!IsPlainIdentifier(n))
            throw db::DbError(QStringLiteral("无效的名称: %1").arg(n));
    // The type is stored in upper case because GetUncheckBlocker compares it with an upper-cased
    // one.
    addedBlockers().push_back({billType.trimmed().toUpper(), relation, numberColumn, sourceColumn, messagePrefix});
}

void ClearAddedUncheckBlockers()
{
    // The built-in rules are made anew for each check and are not affected.
    addedBlockers().clear();
}

// ---------------------------------------------------------------- records in use

bool IsRecordInUse(const QString &id, int kind)
{
    // The windows' kinds, by number, as the view MasterDataUse names them.
    static const char *const kinds[] = {nullptr,        "CUSTOMER",   "SUPPLIER",   "MATERIAL", "CLERK",
                                        "CUSTOMERSORT", "PRODUCTSORT", "SUPPLYSORT", "WAREHOUSE", "DEPARTMENT",
                                        "POSITION",     "SALESMAN",    "BANK",       "PRODUCT"};
    // Slot 0 is a filler so that a window's number is the index itself; valid kinds run from 1 to
    // 13, and any other number is answered as not in use.
    if (kind < 1 || kind >= int(std::size(kinds)))
        return false;
    const QString refusal = MasterDataUseRefusal(CON(), QLatin1String(kinds[kind]), id);
    if (refusal.isEmpty())
        return false;
    // The reason is left in this shared variable for the caller to show. It is written only on a
    // yes, so after a no it may still hold an older text.
    UsageMessage = refusal;
    return true;
}

QString MasterDataUseRefusal(db::Connection &con, const QString &kind, const QString &code)
{
    const QString c = code.trimmed();
    // A blank code names no record, so it is not in use.
    if (c.isEmpty())
        return {};
    // The kind's own view (MasterDataUse_<kind>, whose rows MasterDataUse gathers): the server plans
    // only the uses of the kind.
    const QString view = QStringLiteral("MasterDataUse_") + kind;
    // The kind becomes part of the view's name, so the whole name has to be plain before it goes
    // into the statement.
    if (!IsPlainIdentifier(view))
        throw db::DbError(QStringLiteral("无效的名称: %1").arg(kind));
    // Each probe stops at the first row any use gives (an index probe per use); asked again below
    // that row's ord until none is left, it finds the lowest ord without reading every use of a busy
    // record, and only that ord's rows are read for the first message.
    int below = std::numeric_limits<int>::max();
    // Each answer is strictly lower than the one before, so the loop ends. With uses at ord 5, 2
    // and 7 the probes may give 5, then 2, then nothing, which leaves 2.
    for (;;) {
        auto r = con.exec(QStringLiteral("select ord from %1 where code = :c and ord < :o limit 1").arg(view),
                          {{QStringLiteral("c"), c}, {QStringLiteral("o"), below}});
        if (!r.next())
            break;
        below = r.value(0).toInt();
    }
    // The starting value is still there, so the first probe found nothing and the record is free.
    if (below == std::numeric_limits<int>::max())
        return {};
    // The least message of that ord: an aggregate keeps each use's index on SQLite, where an ordered
    // limit over the union would merge the uses instead.
    auto r = con.exec(QStringLiteral("select min(message) from %1 where code = :c and ord = :o").arg(view),
                      {{QStringLiteral("c"), c}, {QStringLiteral("o"), below}});
    return r.next() ? r.value(0).toString() : QString();
}

// ---------------------------------------------------------------- follow-ups of a job ticket

QString TicketFollowUpRefusal(db::Connection &con, const QString &ticket)
{
    // The order of this list decides which bill is named when several use the ticket. Within one
    // kind the lowest number is given, and the bill's state is not looked at.
    struct FollowUp
    {
        const char *sql;  // :t the ticket; the bill's number
        const char *kind; // the bill's name
    };
    // Requisitions and returns name their ticket in the view's fdstr1 on both engines.
    static const FollowUp followUps[] = {
        {"select PKD from ProductIWDetail where trim(fstr1) = :t order by 1 limit 1", "成品入库单"},
        {"select LLD from Kcgl_LLD_View where trim(fdstr1) = :t order by 1 limit 1", "领料单"},
        {"select WXD from Scgl_WaixieDetail where trim(fstrSrcId) = :t order by 1 limit 1", "发外加工单"},
        {"select SWK from Scgl_SendWorkerDetail where trim(fstrBianHao) = :t order by 1 limit 1", "派工单"},
        {"select FRN from Scgl_FaultReport where trim(fstrTechnicBillNo) = :t order by 1 limit 1", "质量事故报告"},
        {"select FKD from StockSettleMaster where trim(fstrFKD) = :t order by 1 limit 1", "付款单"},
        {"select XZD from Scgl_XzDMaster where trim(fstr2) = :t order by 1 limit 1", "内部协作单"},
    };
    const QString no = ticket.trimmed();
    // Without this test a blank ticket would match rows whose ticket column is blank.
    if (no.isEmpty())
        return {};
    for (const FollowUp &f : followUps) {
        auto r = con.exec(QString::fromLatin1(f.sql), {{QStringLiteral("t"), no}});
        if (r.next()) {
            const QString kind = QString::fromUtf8(f.kind);
            // A hit on a requisition reads 单据已被领料单调用,不好删除,领料单号： followed by its number.
            return QStringLiteral("单据已被") + kind + QStringLiteral("调用,不好删除,") + kind + QStringLiteral("号：")
                   + r.value(0).toString().trimmed();
        }
    }
    return {};
}

// ---------------------------------------------------------------- overdue items

bool HasOverdueOrders(const QString &customerId, const QString &days)
{
    // With login date 2024-05-17 and 7 days the limit is 2024-05-10 at 00:00. The comparison is
    // strict, so an order checked on May 10 is not late yet and one checked on May 9 is.
    const QVariantMap p{{QStringLiteral("limit"), midnight(LoginDate.addDays(-daysOf(days)))},
                        {QStringLiteral("c"), customerId},
                        {QStringLiteral("kind"), QStringLiteral("工单")}};
    // The option chooses what is measured: audited job tickets against fdbl3 when it is on,
    // audited order lines against the sent quantity otherwise.
    if (OptionOn(QStringLiteral("YbszCbm12")))
        return overdue(QStringLiteral("View_Scgl_Gzd"),
                       QStringLiteral("select 1 from View_Scgl_Gzd where fdatcheckdate < :limit and fstrbilltype = :kind "
                                      "and coalesce(fbitischeck, 0) <> 0 and round(fdblProductQuantity, 2) * cast(:t as numeric) "
                                      "> round(coalesce(fdbl3, 0), 2) and fstrCustomerid = :c")
                           + wq::NotClosed(QStringLiteral("GZD"), QStringLiteral("GZD"), QStringLiteral("fintOrder"))
                           + QStringLiteral(" limit 1"),
                       p);
    // A line is late while its quantity times the tolerance exceeds what was sent. With a factor
    // of 0.9, for illustration, 1000 ordered pieces stop counting once 900 are sent. A null sent
    // quantity reads as 0.
    return overdue(QStringLiteral("Sale_YWD_View"),
                   QStringLiteral("select 1 from Sale_YWD_View where fdatcheckdate < :limit and fstrcustomerid = :c "
                                  "and coalesce(fdblxs2, 0) > 0 and coalesce(fbitischeck, 0) <> 0 and round(fstrPrintQuantity, 2) "
                                  "* cast(:t as numeric) > round(coalesce(fdblsendsl, 0), 2) limit 1"),
                   p);
}

bool HasOverdueDeliveries(const QString &customerId, const QString &days)
{
    // Here two columns together have to reach the quantity times the tolerance before a delivery
    // line stops counting. The age runs from the making date, not from the check date as with
    // orders.
    return overdue(QStringLiteral("Sale_Ckd_VIEW"),
                   QStringLiteral("select 1 from Sale_Ckd_VIEW where fdatmakedate < :limit and fstrcustomerid = :c "
                                  "and coalesce(fbitischeck, 0) <> 0 and round(fdblProductQuantity, 2) * cast(:t as numeric) "
                                  "> (round(coalesce(fstrobligate1, 0), 2) + round(coalesce(fdblwidth, 0), 2))")
                       + wq::NotClosed(QStringLiteral("CKD"), QStringLiteral("CKD"), QStringLiteral("fintOrder"))
                       + QStringLiteral(" limit 1"),
                   {{QStringLiteral("limit"), midnight(LoginDate.addDays(-daysOf(days)))}, {QStringLiteral("c"), customerId}});
}

bool HasOverdueOutsourcing()
{
    // The limit is the login date itself and the test is strict, so a line due on the login day is
    // not reported until the next day.
    return overdue(QStringLiteral("Scgl_WXD_VIEW"),
                   QStringLiteral("select 1 from Scgl_WXD_VIEW where fdblJiaoHuoTime < :d and coalesce(fbitischeck, 0) <> 0 "
                                  "and round(fdblProductQuantity, 2) * cast(:t as numeric) > round(coalesce(fddbl3, 0), 2)")
                       + wq::NotClosed(QStringLiteral("WXD"), QStringLiteral("WXD"), QStringLiteral("fintOrder"))
                       + QStringLiteral(" limit 1"),
                   {{QStringLiteral("d"), midnight(LoginDate)}});
}

bool HasOverduePurchases()
{
    // The limit is the day after the login date, so a purchase line due on the login day already
    // counts, at any time of that day. With login on May 17 the bound is May 18 at 00:00.
    return overdue(QStringLiteral("Cggl_SOD_View"),
                   QStringLiteral("select 1 from Cggl_SOD_View where fdatJHDate < :d and coalesce(fbitischeck, 0) <> 0 "
                                  "and round(coalesce(FDdbl5, 0), 2) * cast(:t as numeric) > round(coalesce(fdblArriveQuantity, 0), 2)")
                       // A line closed by hand is no longer awaited.
                       + wq::NotClosed(QStringLiteral("SOD"), QStringLiteral("SOD"), QStringLiteral("fintOrder"))
                       + QStringLiteral(" limit 1"),
                   {{QStringLiteral("d"), midnight(LoginDate.addDays(1))}});
}

bool RelationExists(db::Connection &con, const QString &name)
{
    // Tables and views both count, and letter case is ignored, since the names in this file are
    // written in mixed case. On PostgreSQL the search covers the schemas on the current search
    // path without the implicit system ones.
    const QString sql = con.dialect() == db::Dialect::PostgreSQL
                            ? QStringLiteral("select 1 from information_schema.tables where lower(table_name) = lower(:n) "
                                             "and table_schema = any (current_schemas(false))")
                            : QStringLiteral("select 1 from sqlite_master where type in ('table', 'view') and lower(name) = lower(:n)");
    auto r = con.exec(sql, {{QStringLiteral("n"), name}});
    return r.next();
}

bool IsBillMaker(db::Connection &con, const QString &makerId, const QString &makerName, const QString &userId,
                 const QString &userName)
{
    // Once a bill carries a maker id, the id alone decides: a matching name does not help, and a
    // user without an id is not the maker.
    if (!makerId.trimmed().isEmpty())
        return !userId.trimmed().isEmpty() && makerId.trimmed() == userId.trimmed();
    const QString name = makerName.trimmed();
    // Bills without an id fall back on the name, and a blank name belongs to nobody.
    if (name.isEmpty() || name != userName.trimmed())
        return false;
    // The name is accepted only when exactly one user bears it. With two users of the same name
    // neither is taken for the maker, because the bill cannot tell them apart.
    auto r = con.exec(QStringLiteral("select count(*) from UserTable where RoleOrUser = 'U' and trim(UserName) = :n"),
                      {{QStringLiteral("n"), name}});
    return r.next() && r.value(0).toInt() == 1;
}
