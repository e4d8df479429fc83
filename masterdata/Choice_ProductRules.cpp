/*
 * Builds and enforces the data rules behind printed items in two catalogues: one table holds items
 * per customer, the other a general list. A new item passes through in order: a code is generated,
 * the fields are checked, then the row is inserted; the insert does not repeat the checks.
 * Deletion and the stock query work on the item code. Functions that can refuse return the message
 * to show, and an empty string means success. Nothing is cached here, but the in-use test passes
 * its text through the shared UsageMessage.
 */
#include "masterdata/Choice_ProductRules.h"
#include "core/BillRules.h"
#include "core/ColumnControl.h"
#include "core/LoginContext.h"
#include "platform/data/Connection.h"
#include "core/CommonSql.h"
#include <cmath>

namespace printed {

QString CatalogueTable(Catalogue c)
{
    return c == Catalogue::Customer ? QStringLiteral("Base_CpName") : QStringLiteral("Base_CpName1");
}

// Counts on from the last five characters of the code, so the prefix does not matter:
// "250101-00041" gives "00042". The zeros put in front let short or empty codes work too, an empty
// one giving "00001".
QString NextSerial(const QString &highestCode)
{
    const QString tail = (QStringLiteral("00000") + highestCode.trimmed()).right(5);
    bool ok = false;
    const int n = tail.toInt(&ok);
    // A tail that is not a plain number, such as "00A-7", or that reads as negative, counts as 0,
    // so the numbering starts at 1.
    const int next = (ok && n >= 0 ? n : 0) + 1;
    return (QStringLiteral("00000") + QString::number(next)).right(5);
}

// The serial runs on across days instead of restarting: if customer C01's highest code is
// C01-250101-00041, the next one on 2 January 2025 is C01-250102-00042. "Highest" is by text
// order, which follows the date because yyMMdd has a fixed width. This only reads; the code is not
// reserved until the item is inserted.
QString NewItemCode(db::Connection &con, Catalogue c, const QString &customerId, const QDate &day)
{
    QString highest;
    if (c == Catalogue::Customer) {
        auto r = con.exec(QStringLiteral("select fstrCpid from Base_CpName where fstrCustomerid = :c"
                                         " order by fstrCpid desc limit 1"),
                          {{QStringLiteral("c"), customerId}});
        if (r.next())
            highest = r.value(0).toString();
    } else {
        auto r = con.exec(QStringLiteral("select fstrCpid from Base_CpName1 order by fstrCpid desc limit 1"));
        if (r.next())
            highest = r.value(0).toString();
    }
    const QString middle = day.toString(QStringLiteral("yyMMdd")) + u'-' + NextSerial(highest);
    return c == Catalogue::Customer ? customerId + u'-' + middle : middle;
}

QString PlainNumber(double v)
{
    // Catches rounding leftovers, which would otherwise print as something like 1e-17 or -0.
    if (std::abs(v) < 1e-12)
        return QStringLiteral("0");
    // Fifteen significant digits hide binary noise and drop trailing zeros: 210.0 gives "210", and
    // 0.1 + 0.2 gives "0.3".
    return QString::number(v, 'g', 15);
}

// The height appears only when it is not zero: 210, 297, 0 gives "210*297", while a height of 50
// gives "210*297*50".
QString StyleText(double width, double length, double height)
{
    QString s = PlainNumber(width) + u'*' + PlainNumber(length);
    if (std::abs(height) > 1e-12)
        s += u'*' + PlainNumber(height);
    return s;
}

QString MaterialSizeText(double klWidth, double klLength)
{
    return PlainNumber(klWidth) + u'*' + PlainNumber(klLength);
}

QString MachineSizeText(double fdbl2, double fdbl1, double klWidth, double klLength)
{
    // fdbl2 alone decides: when it is zero, fdbl1 is ignored and the material size is used.
    if (std::abs(fdbl2) > 1e-12)
        return PlainNumber(fdbl2) + u'*' + PlainNumber(fdbl1);
    return MaterialSizeText(klWidth, klLength);
}

// A Chinese input method types "。" for the decimal point, so "10。5*20" becomes "10.5*20".
QString NormalizedSize(const QString &size)
{
    QString s = size;
    return s.replace(QStringLiteral("。"), QStringLiteral("."));
}

QString ShownSize(const QString &size, const QString &sizeName)
{
    return sizeName.isEmpty() ? size : size + u'[' + sizeName + u']';
}

// Returns the message for the first rule broken, or an empty string. Blank fields are tested
// before any query runs; an empty size is refused only in the general catalogue.
QString CheckNewItem(db::Connection &con, Catalogue c, const NewItem &item)
{
    if (item.name.trimmed().isEmpty())
        return GetRequiredMsg(QStringLiteral("印件名称"));
    if (c == Catalogue::General && item.size.trimmed().isEmpty())
        return GetRequiredMsg(QStringLiteral("规格"));
    if (item.unit.trimmed().isEmpty())
        return GetRequiredMsg(QStringLiteral("单位"));
    // InsertItem stores the size in this form, so the duplicate search must compare the same form
    // or "10。5" would not match a stored "10.5".
    const QString size = NormalizedSize(item.size);
    if (c == Catalogue::Customer) {
        // The code must be free across all customers, whereas the name and size pair below need
        // only be unique within this one.
        auto r = con.exec(QStringLiteral("select 1 from Base_CpName where fstrCpid = :code limit 1"),
                          {{QStringLiteral("code"), item.code.trimmed()}});
        if (r.next())
            return QStringLiteral("此编号存在，请修改编号");
        auto n = con.exec(QStringLiteral("select 1 from Base_CpName where fstrCpName = :name and fstrCustomerid = :c"
                                         " and fstrCpStyle = :size limit 1"),
                          {{QStringLiteral("name"), item.name.trimmed()},
                           {QStringLiteral("c"), item.customerId},
                           {QStringLiteral("size"), size}});
        if (n.next())
            return QStringLiteral("此名称规格存在，请修改名称");
        return {};
    }
    auto n = con.exec(QStringLiteral("select 1 from Base_CpName1 where fstrCpName = :name and fstrCpStyle = :size limit 1"),
                      {{QStringLiteral("name"), item.name.trimmed()}, {QStringLiteral("size"), size}});
    if (n.next())
        return QStringLiteral("此名称规格存在，请修改名称或规格");
    return {};
}

void InsertItem(db::Connection &con, Catalogue c, const NewItem &item)
{
    QVariantMap p{{QStringLiteral("fstr3"), item.sizeName},
                  {QStringLiteral("code"), item.code.trimmed()},
                  {QStringLiteral("sort"), item.sortId},
                  {QStringLiteral("name"), item.name.trimmed()},
                  {QStringLiteral("size"), NormalizedSize(item.size)},
                  {QStringLiteral("unit"), item.unit},
                  {QStringLiteral("remark"), item.remark}};
    // Only the customer table's statement has placeholders for the customer's name and id, so they
    // are bound only here.
    if (c == Catalogue::Customer) {
        p.insert(QStringLiteral("cname"), item.customerName);
        p.insert(QStringLiteral("cid"), item.customerId);
        con.execute(QStringLiteral("insert into Base_CpName (fstr4, fstr3, fstrCpid, fstrCpSortID, fstrCustomerid,"
                                   " fstrCpName, fstrCpStyle, fstrCpUnit, fstr2)"
                                   " values (:cname, :fstr3, :code, :sort, :cid, :name, :size, :unit, :remark)"),
                    p);
    } else {
        con.execute(QStringLiteral("insert into Base_CpName1 (fstr3, fstrCpid, fstrCpSortID, fstrCpName, fstrCpStyle,"
                                   " fstrCpUnit, fstr2) values (:fstr3, :code, :sort, :name, :size, :unit, :remark)"),
                    p);
    }
}

bool CustomerFrozen(db::Connection &con, const QString &customerId)
{
    auto r = con.exec(QStringLiteral("select FbitDongJie from Customer where fstrCustomerID = :c"),
                      {{QStringLiteral("c"), customerId}});
    // An unknown customer or a null flag counts as not frozen.
    return r.next() && !r.isNull(0) && r.value(0).toInt() != 0;
}

QString ItemInUseReason(const QString &code)
{
    // Cleared first so that text left by an earlier test cannot be returned as the reason for this
    // item.
    UsageMessage.clear();
    if (!IsRecordInUse(code, 13))
        return {};
    return UsageMessage.isEmpty() ? GetInUseMsg(QStringLiteral("印件")) : UsageMessage;
}

// Returns the reason when a customer item is still in use, with nothing deleted, or an empty
// string after the commit. General items are deleted without that test.
QString DeleteItem(db::Connection &con, Catalogue c, const QString &code)
{
    if (c == Catalogue::Customer) {
        const QString reason = ItemInUseReason(code);
        if (!reason.isEmpty())
            return reason;
    }
    const QVariantMap p{{QStringLiteral("code"), code}};
    db::Transaction tx(con);
    if (c == Catalogue::Customer) {
        // Only empty stock rows are left once the in-use test passed: they go with the item.
        con.execute(QStringLiteral("delete from CpStockInit where fstrProductID = :code"), p);
        con.execute(QStringLiteral("delete from Kcgl_CalcCPKc where fstrProductID = :code"), p);
    }
    if (c == Catalogue::Customer) {
        // A later item may get the same code again: it must not inherit this one's picture or variants.
        con.execute(QStringLiteral("delete from Base_CpNameDetail1 where fstrCpid = :code"), p);
        con.execute(QStringLiteral("delete from Base_CpNameDetail where fstrCpid = :code"), p);
        con.execute(QStringLiteral("delete from Base_CpName where fstrCpid = :code"), p);
    } else {
        con.execute(QStringLiteral("delete from Base_CpName1 where fstrCpid = :code"), p);
    }
    // Written once the delete commits.
    WriteOperationLog(QStringLiteral("删除印件：") + code.trimmed());
    tx.commit();
    return {};
}

bool CategoryHasItems(db::Connection &con, Catalogue c, const QString &sortId)
{
    // A table name cannot be a bound parameter, so it is joined in from the two fixed names; the
    // category id is bound.
    auto r = con.exec(QStringLiteral("select 1 from ") + CatalogueTable(c)
                          + QStringLiteral(" where fstrCpSortID = :s limit 1"),
                      {{QStringLiteral("s"), sortId}});
    return r.next();
}

// Returns the statement and adds its values to params, so the caller must run it with that same
// map. The connection only selects the SQL dialect; no query runs here.
QString ItemStockSql(db::Connection &con, QVariantMap &params, const QDate &day, const QString &code,
                     const QString &size)
{
    params.insert(QStringLiteral("pid"), code);
    params.insert(QStringLiteral("style"), size);
    if (con.dialect() == db::Dialect::PostgreSQL) {
        params.insert(QStringLiteral("d"), QDateTime(day, QTime(0, 0)));
        return QStringLiteral("select fstrdefine, fdblqmsl from SP_KC_GetCurCPSetByID(STARTDATE => :d,"
                              " pid => :pid, pStyle => :style)");
    }
    // The same sums as the server function: opening rows plus the movements up to that day.
    params.insert(QStringLiteral("d"), QDateTime(day.addDays(1), QTime(0, 0)));
    // The bound is midnight of the next day with "<", so for 10 March a movement at 17:30 that day
    // still counts. An opening 10 and a movement of -3 give 7. Null and empty sizes match each
    // other, and null and empty fstrdefine values fall into one group.
    return QStringLiteral(
        "select coalesce(m.fstrdefine, '') as fstrdefine, sum(m.qty) as fdblqmsl"
        " from (select i.fstrdefine as fstrdefine, coalesce(i.Fdblqcsl, 0) as qty from CpStockInit i"
        "        where i.fstrProductID = :pid and coalesce(i.fstrproductstyle, '') = coalesce(:style, '')"
        "       union all"
        "       select k.fstrDefine, coalesce(k.fdblSl, 0) from Kcgl_CalcCPKc k"
        "        where k.fstrProductID = :pid and coalesce(k.fstrproductstyle, '') = coalesce(:style, '')"
        "          and k.fdatDate < :d) m"
        " group by coalesce(m.fstrdefine, '') order by 1");
}

} // namespace printed
