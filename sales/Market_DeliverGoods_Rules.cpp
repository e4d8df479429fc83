/*
 * Holds the delivery note's calculations and database work, apart from its window. Rows of orders,
 * tickets, customers and items are mapped into lines or header, then amounts and taxes are worked
 * out, and the line sums are carried into the header's totals. The plain calculations work on
 * LineFigures and Totals; ReadLine, WriteLine, totalsOf and writeTotals move these to and from the
 * data sets. The edition decides which column holds the base amount, so code goes through
 * BaseMoneyField. Running numbers rely on the save's transaction, and stock checks work on the
 * list made by StockLines.
 */
#include "sales/Market_DeliverGoods_Rules.h"
#include "core/Edition.h"
#include "core/TicketProductLines.h"
#include "core/CarriedFigures.h"
#include "core/DeliveryNoteFigures.h"
#include "core/Approvals.h"
#include "core/BillAudit.h"
#include "core/BillCopy.h"
#include "core/BillRules.h"
#include "core/LineCloses.h"
#include "core/LoginContext.h"
#include "core/SettlementDates.h"
#include "core/TextUtils.h"
#include "masterdata/PriceStockLookups.h"
#include "core/ColumnMap.h"
#include "core/DocumentFields.h"
#include "platform/data/AuditRoad.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"
#include <QDateTime>
#include <algorithm>
#include <QHash>
#include <QSet>
#include <cmath>

namespace delivery {

namespace {

// A list of bound names ":p0, :p1, …" for the values, added to params.
QString boundList(const QStringList &values, const QString &prefix, QVariantMap &params)
{
    // Prefix "g" with two values gives ":g0, :g1" and binds g0 and g1. No values give an empty
    // text, which would leave "in ()" in the SQL, so FirstShort asks first whether its set is
    // empty.
    QStringList names;
    for (int i = 0; i < values.size(); ++i) {
        const QString n = prefix + QString::number(i);
        names << u':' + n;
        params.insert(n, values[i]);
    }
    return names.join(QStringLiteral(", "));
}

// The separator keeps the parts apart: without it item "AB" with style "C" and item "A" with style
// "BC" would share one key and add up their needs.
QString stockKey(const QString &a, const QString &b, const QString &c)
{
    return a + QChar(1) + b + QChar(1) + c;
}

// The next number is the highest stored one plus one, among the notes with the same key and
// without the note itself. The first note of a key gets zero, so width 5 gives "00000". After 41
// comes "00042"; after 99999 the sum has six digits and DbError is thrown instead of storing a
// number that is too long.
QString nextNumber(db::Connection &con, const char *column, const char *keyColumn, const QString &key, int width,
                   const QString &exceptNote, const QString &fullMessage)
{
    const QString col = QLatin1String(column), keyCol = QLatin1String(keyColumn);
    QVariantMap p{{QStringLiteral("k"), key}, {QStringLiteral("self"), exceptNote}};
    QString digitsOnly;
    if (con.dialect() == db::Dialect::PostgreSQL) {
        // One drawer per customer or kind at a time; the lock ends with the save's transaction.
        con.exec(QStringLiteral("select pg_advisory_xact_lock(hashtext(:lock), hashtext(:k))"),
                 {{QStringLiteral("lock"), QStringLiteral("CKD.") + col}, {QStringLiteral("k"), key}});
        // Texts that are not pure digits are left out because the cast to bigint would fail on
        // them, and 18 digits is a length that still fits into a bigint.
        digitsOnly = QStringLiteral("%1 ~ '^[0-9]{1,18}$'").arg(col);
    } else {
        // SQLite lets one writer at a time into the save's transaction.
        digitsOnly = QStringLiteral("%1 <> '' and %1 not glob '*[^0-9]*' and length(%1) <= 18").arg(col);
    }
    auto r = con.exec(QStringLiteral("select max(cast(%1 as bigint)) from OWarehouseMaster where %2 = :k and %3 "
                                     "and CKD <> :self")
                          .arg(col, keyCol, digitsOnly),
                      p);
    qlonglong next = 0;
    // max over no rows yields one row holding null, so the null test, not next(), tells that the
    // key has no number yet.
    if (r.next() && !r.isNull(0))
        next = r.value(0).toLongLong() + 1;
    const QString digits = QString::number(next);
    if (digits.size() > width)
        throw db::DbError(fullMessage);
    return digits.rightJustified(width, QLatin1Char('0'));
}

} // namespace

double PriceWithoutTax(double price, double taxRate)
{
    return NetPrice(price, taxRate);
}

// The money includes its tax, so the tax is the rate's part of (100 + rate). 113 at 13 percent
// holds 13; with a discount of 10 percent the tax is 13 * 113 * 0.9 / 113 = 11.7.
double TaxOf(double money, double taxRate, double discountRate)
{
    // A rate of -100 would make the divisor zero.
    if (taxRate + 100 == 0)
        return 0;
    return RoundMoney(taxRate * money * (1 - discountRate * 0.01) / (taxRate + 100));
}

// Quantity and price lead, the amounts follow. With quantity 10, price 11.3, tax 13 percent and
// exchange rate 2, the base amount is 113, the note's amount 56.5, the tax 6.5 and the base tax
// 13. The price without tax is not touched here; TakeTypedFigure sets it beforehand.
bool ApplyPriceRule(LineFigures &f, double rate)
{
    // Without an exchange rate there is nothing to divide by; false tells the caller that the
    // figures were left as they were.
    if (rate == 0)
        return false;
    f.baseMoney = RoundMoney(f.quantity * f.price);
    f.money = RoundMoney(f.baseMoney / rate);
    f.tax = TaxOf(f.money, f.taxRate);
    f.baseTax = RoundMoney(rate * f.tax);
    return true;
}

// The reverse of ApplyPriceRule: the typed amount leads, and the base amount, both prices and the
// taxes are derived from it.
bool ApplyAmountRule(LineFigures &f, double rate)
{
    if (rate == 0)
        return false;
    f.baseMoney = RoundMoney(rate * f.money);
    // No price can be drawn from an amount without a quantity, so both prices stay as they are
    // while the amounts and taxes still follow.
    if (f.quantity != 0) {
        f.price = PriceOfAmount(f.baseMoney, f.quantity);
        f.priceNoTax = PriceWithoutTax(f.price, f.taxRate);
    }
    f.tax = TaxOf(f.money, f.taxRate);
    f.baseTax = RoundMoney(rate * f.tax);
    return true;
}

// On lines of 1000 with fdbl2 at 50, a rate of 10 gives a discount of 100 and a total of 950.
// fdbl2 is added after the discount and is not reduced by it.
void ApplyDiscountRate(Totals &t, double rate)
{
    t.fdbl3 = rate;
    t.fdbl4 = RoundMoney(t.fdbl1 * rate / 100);
    t.fdblWbMoney = RoundMoney(t.fdbl2 + t.fdbl1 - t.fdbl4);
}

// The amount leads and the percentage follows: 125 off 1000 gives 12.5.
void ApplyDiscountAmount(Totals &t, double amount)
{
    t.fdbl4 = amount;
    // With a line sum of zero no percentage can be worked out, and the former one stays.
    if (t.fdbl1 != 0)
        t.fdbl3 = RoundQty(t.fdbl4 / t.fdbl1 * 100);
    t.fdblWbMoney = RoundMoney(t.fdbl2 + t.fdbl1 - t.fdbl4);
}

// Works back from the wanted total: lines of 1000 and fdbl2 at 50 with a total of 950 give a
// discount of 100, or 10 percent. The line sum is taken afresh from the caller, where the two
// functions above use the one already in the totals.
void ApplyTotalAfterDiscount(Totals &t, double moneySum, double total)
{
    t.fdbl1 = RoundMoney(RoundMoney(moneySum));
    t.fdblWbMoney = total;
    t.fdbl4 = RoundMoney(t.fdbl2 + t.fdbl1 - total);
    if (t.fdbl1 != 0)
        t.fdbl3 = RoundQty(t.fdbl4 / t.fdbl1 * 100);
}

void ApplyDiscountTaxes(Totals &t, double taxSum, bool discountAmountEdit)
{
    t.fdbl5 = RoundMoney(t.fdblFyS + (discountAmountEdit ? RoundMoney(taxSum) : taxSum));
}

// Both brace lists fill by position and hold nothing but doubles, so a reordered or added member
// in Totals or NoteFigures would still compile while putting figures in the wrong places. Change
// both lists together with the structs.
void ApplySaveTotals(Totals &t, double moneySum, double taxSum, double rate)
{
    NoteFigures f{t.fdbl1, t.fdbl2, t.fdbl3, t.fdbl4, t.fdbl5, t.fdblFyS, t.fdblWbMoney, t.fdblBillMoney};
    SaveFigures(f, moneySum, taxSum, rate);
    t = Totals{f.fdbl1, f.fdbl2, f.fdbl3, f.fdbl4, f.fdbl5, f.fdblFyS, f.fdblWbMoney, f.fdblBillMoney};
}

// No value means that the user is still typing, as in "12." or "-", and differs from 0. "12。5"
// reads 12.5 because the Chinese full stop is taken as a decimal point; an empty text or "abc"
// reads 0.
std::optional<double> ParseTypedNumber(const QString &typed)
{
    QString text = typed.trimmed();
    text.replace(QStringLiteral("。"), QStringLiteral("."));
    if (text.endsWith(u'.') || text == QLatin1String("+") || text == QLatin1String("-"))
        return std::nullopt;
    bool ok = false;
    const double v = text.toDouble(&ok);
    // "nan" and "inf" read as numbers to the parser but are no quantity: they read 0 like any text.
    return ok && std::isfinite(v) ? v : 0.0;
}

// The customer's notes count up in fstr8 with five digits. exceptNote keeps the note's own stored
// number out of the maximum, so numbering it again does not push it up by itself.
QString NextCustomerNumber(db::Connection &con, const QString &customerId, const QString &exceptNote)
{
    return nextNumber(con, "fstr8", "fstrCustomerID", customerId.trimmed(), 5, exceptNote,
                      QStringLiteral("客户参考编号已用完(99999)"));
}

QString NextKindNumber(db::Connection &con, const QString &kind, const QString &exceptNote)
{
    return nextNumber(con, "fstrPaymentmode", "fstrxsfs", kind.trimmed(), 6, exceptNote,
                      QStringLiteral("单据类型编号已用完(999999)"));
}

// Adds up the needs of lines drawing on the same cover, loads the covers, then walks the lines in
// order and returns the first whose shared need is too large. Two lines of 60 and 50 on one ticket
// item with 100 left need 110 together, so the first of them is returned, with need 110 and have
// 100.
std::optional<ShortLine> FirstShort(db::Connection &con, const QList<StockLine> &lines, const QDate &day, StockRule rule)
{
    // The full rule takes a line as drawn from a ticket when its source type is "GZD" and a number
    // is present. The simple rule looks at the number alone, and lines without one are not checked
    // at all under it.
    auto fromTicket = [rule](const StockLine &l) {
        return rule == StockRule::Full ? l.srcType == QLatin1String("GZD") && !l.srcId.trimmed().isEmpty()
                                       : !l.srcId.trimmed().isEmpty();
    };
    // Needs per key, in line order.
    QHash<QString, double> need;
    QSet<QString> tickets, items;
    for (const StockLine &l : lines) {
        if (l.item.trimmed().isEmpty())
            continue;
        // Gifts leave the stock as well, so the full rule adds them to the quantity.
        const double q = RoundQty(l.quantity + (rule == StockRule::Full ? l.gift : 0.0));
        if (fromTicket(l)) {
            // The letters T and S keep ticket keys and stock keys apart, since both kinds share
            // the maps need and have.
            need[u'T' + stockKey(l.srcId.trimmed(), l.item.trimmed(), l.style.trimmed())] += q;
            tickets.insert(l.srcId.trimmed());
        } else if (rule == StockRule::Full) {
            need[u'S' + stockKey(l.item.trimmed(), l.style.trimmed(), l.define.trimmed())] += q;
            items.insert(l.item.trimmed());
        }
    }
    QHash<QString, double> have;
    if (!tickets.isEmpty()) {
        QVariantMap p;
        const QString in = boundList(QStringList(tickets.begin(), tickets.end()), QStringLiteral("g"), p);
        // What a ticket line can still cover is Fdbl1 less Fdbl3 less Fdbl7: 100, 30 and 10 leave
        // 60. The columns are trimmed in the SQL because the keys of the needs are built from
        // trimmed texts.
        auto r = con.exec(QStringLiteral("select trim(GZD), trim(fstrProductID), coalesce(trim(fstrProductStyle), ''), "
                                         "coalesce(Fdbl1, 0) - coalesce(Fdbl3, 0) - coalesce(Fdbl7, 0) "
                                         "from WorkbillProduct where GZD in (%1) order by GZD, fintOrder")
                              .arg(in),
                          p);
        while (r.next()) {
            const QString k = u'T' + stockKey(r.value(0).toString(), r.value(1).toString(), r.value(2).toString());
            if (!have.contains(k)) // the ticket's lowest line of that item and size
                have.insert(k, r.value(3).toDouble());
        }
    }
    if (!items.isEmpty()) {
        // The limit is midnight after the given day, so movements of the day itself count as
        // stock.
        QVariantMap p{{QStringLiteral("end"), QDateTime(day.addDays(1), QTime(0, 0))}};
        const QString in = boundList(QStringList(items.begin(), items.end()), QStringLiteral("i"), p);
        // Opening stock and movements are put together and summed per item, style and define. arg
        // fills both places marked %1 with the same names, so the items are bound once for the two
        // halves.
        auto r = con.exec(QStringLiteral("select item, style, define, sum(q) from ("
                                         "select trim(fstrProductID) as item, coalesce(trim(fstrproductstyle), '') as style, "
                                         "coalesce(trim(fstrdefine), '') as define, coalesce(Fdblqcsl, 0) as q "
                                         "from CpStockInit where fstrProductID in (%1) "
                                         "union all select trim(fstrProductID), coalesce(trim(fstrProductStyle), ''), "
                                         "coalesce(trim(fstrDefine), ''), coalesce(fdblSl, 0) "
                                         "from Kcgl_CalcCPKc where fstrProductID in (%1) and fdatDate < :end) s "
                                         "group by item, style, define")
                              .arg(in),
                          p);
        while (r.next())
            have.insert(u'S' + stockKey(r.value(0).toString(), r.value(1).toString(), r.value(2).toString()),
                        r.value(3).toDouble());
    }
    for (int i = 0; i < lines.size(); ++i) {
        const StockLine &l = lines[i];
        if (l.item.trimmed().isEmpty())
            continue;
        // The key has to be built exactly as in the first walk, or need and cover would not meet.
        QString k;
        if (fromTicket(l))
            k = u'T' + stockKey(l.srcId.trimmed(), l.item.trimmed(), l.style.trimmed());
        else if (rule == StockRule::Full)
            k = u'S' + stockKey(l.item.trimmed(), l.style.trimmed(), l.define.trimmed());
        else
            continue;
        // Both sides are rounded before the comparison, so remains of adding doubles do not turn
        // an exact fit into a shortage. A key without a cover counts as 0, which makes an unknown
        // ticket item or an item without stock short for a need above zero.
        if (CompareFloat6(RoundQty(have.value(k, 0.0)), RoundQty(need.value(k))) < 0)
            return ShortLine{i, RoundQty(need.value(k)), RoundQty(have.value(k, 0.0)), fromTicket(l)};
    }
    return std::nullopt;
}

std::optional<int> FirstShortLine(db::Connection &con, const QList<StockLine> &lines, const QDate &day, StockRule rule)
{
    const std::optional<ShortLine> s = FirstShort(con, lines, day, rule);
    return s ? std::optional<int>(s->index) : std::nullopt;
}

QString ShortRefusal(const QString &billNo, const QList<StockLine> &lines, const ShortLine &s)
{
    // value() returns an empty line for an index outside the list, so a mismatched pair of
    // arguments gives a poor message but no crash.
    const StockLine l = lines.value(s.index);
    const auto num = [](double v) {
        QString t = QString::number(v, 'f', 4);
        // Trailing zeros go while there is still a decimal point: "12.5000" becomes "12.5" and
        // "100.0000" becomes "100", whose own zeros stay because the loop ends with the point.
        while (t.contains(u'.') && (t.endsWith(u'0') || t.endsWith(u'.')))
            t.chop(1);
        return t;
    };
    const QString bill = billNo.trimmed().isEmpty() ? QStringLiteral("送货单") : QStringLiteral("送货单 单号") + billNo.trimmed();
    const QString cover = s.fromTicket ? QStringLiteral("工单%1可送数量%2").arg(l.srcId.trimmed(), num(s.have))
                                       : QStringLiteral("库存数量%1").arg(num(s.have));
    // The line's own row is preferred to its index, because StockLines leaves out lines without an
    // item: with a blank first line, the item on row 2 has index 0 but is reported as 2. The index
    // serves when no row was set.
    return QStringLiteral("数量不能大于库存数量,详情:%1 第%2行 产品%3 数量%4,%5")
        .arg(bill, QString::number(l.row > 0 ? l.row : s.index + 1), l.item.trimmed(), num(s.need), cover);
}

std::optional<int> FirstZeroAmountLine(const QList<StockLine> &lines)
{
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].money == 0)
            return i;
    return std::nullopt;
}

// Copies header and lines under a newly drawn number and returns that number, or an empty text
// when the note does not exist. The existence test comes first so that no number is drawn for
// nothing.
QString CopyNote(db::Connection &con, const QString &billNo, const QString &makePerson)
{
    auto r = con.exec(QStringLiteral("select 1 from OWarehouseMaster where CKD = :no"), {{QStringLiteral("no"), billNo}});
    if (!r.next())
        return {};
    const QString newNo = DrawBillNumber(con, QStringLiteral("CKD"));
    CopyBillRows(con, QStringLiteral("OWarehouseMaster"), QStringLiteral("CKD"), billNo, newNo);
    const QDateTime now = QDateTime::currentDateTime();
    {
        // The copy of an audited bill starts unaudited: its flag, checker and date are cleared
        // on the audit road, the only way they change.
        db::AuditRoad road(con);
        // The rows were copied whole, so what belongs to the old note's life is taken off: audit,
        // print, cancel and reply marks, signatures and maker. fstr8 and fstrPaymentmode are
        // emptied because two notes must not carry the same running number.
        con.execute(QStringLiteral("update OWarehouseMaster set fstr5 = :s, fbitIsCheck = 0, fbitPrint = 0, fbitbillzf = 0, "
                                   "fbitwq1 = 0, fbitwq2 = 0, fbitwq3 = 0, fbitReply = 0, fstrHZSignMan = null, fstrhzcontent = null, "
                                   "fstr8 = null, fstrPaymentmode = null, fdblwq2 = 0, fdblwq3 = 0, fstrMakePerson = :p, "
                                   "fdatMakeDate = :d, fstrCheckPerson = null, fdatCheckDate = null where CKD = :no"),
                    {{QStringLiteral("s"), QStringLiteral("未定")},
                     {QStringLiteral("p"), makePerson},
                     {QStringLiteral("d"), now},
                     {QStringLiteral("no"), newNo}});
        road.finish();
    }
    // The lines follow the header once it stands open.
    CopyBillRows(con, QStringLiteral("OWarehouseDetail"), QStringLiteral("CKD"), billNo, newNo);
    // fstrobligate1 is the invoiced and Fdblwidth the returned quantity of a line; nothing has
    // been invoiced or returned on the copy, so both restart at 0.
    con.execute(QStringLiteral("update OWarehouseDetail set fstrobligate1 = 0, Fdblwidth = 0 where CKD = :no"),
                {{QStringLiteral("no"), newNo}});
    return newNo;
}

QStringList LineTableDeclaration()
{
    return {QStringLiteral("CREATE TABLE [#OWarehouseDetail] ("),
            QStringLiteral(
                "CKD char(15), fintOrder int, fstrProductID varchar(50), fstrProductStyle varchar(50), "
                "fstrProductName varchar(200), fdblProductPrice numeric(18,4), fdblProductMoney numeric(18,4), "
                "fdblProductQuantity numeric(18,4), fstrMemo varchar(200), fstrproductUnit varchar(50), "
                "fstrobligate2 numeric(18,4), fstrWarehouseID varchar(50), fstrWarehouseName varchar(50), "
                "fstrProductBatch varchar(200), Fdbllength numeric(18,7), Fdbljs numeric(18,4), Fdbl1 numeric(18,4), "
                "FSTR1 varchar(50), fstr2 varchar(50), fstr3 varchar(50), fstr4 varchar(50), fstr5 varchar(50), "
                "fdbl2 numeric(18,4), fdbl3 numeric(18,4), FstrSrcId varchar(50), fstrHtId varchar(50), fstrDdId varchar(50), "
                "FstrSrcOrder varchar(50), FstrHtOrder varchar(50), FstrDdOrder varchar(50), fdbl4 numeric(18,4), "
                "fdblsl numeric(18,6), fdblProductPrice2 numeric(18,6), fstrmlbh varchar(50), fstrtxm varchar(50), "
                "fstrXh varchar(50), fdblxs1 numeric(18,6), fdblxs2 numeric(18,6), fdblxs3 numeric(18,6), "
                "fdblxs4 numeric(18,6), fstrmlbh1 varchar(50), fstrckid varchar(50), fstrckName varchar(50), "
                "Fdatescrq datetime, fstrsedm varchar(50), fstrse varchar(50), fdblyjmony numeric(18,6), "
                "fstrkmbh varchar(50), fstrcbhsdm varchar(50), fstrxmdm varchar(50), fdblwqsl numeric(18,6), "
                "fdblkcz numeric(18,6), fstrxsdd varchar(50), fstrcogm varchar(50), fstrslx varchar(50), "
                "fstrmbb varchar(50), fstrmbgjz varchar(50), fstrjch varchar(50), fstrywhb varchar(50), "
                "fstrdwwlh varchar(50), fdblcd numeric(18,6), fdblkd numeric(18,6), fdblgd numeric(18,6), "
                "fdbltj numeric(18,6), fstrtjdw varchar(50), fdblzl numeric(18,6), fdblssje numeric(18,6), "
                "fstrdjbh varchar(50), fstrgrrz varchar(50), fstrgz varchar(50), fdblfjfy numeric(18,6), "
                "fdblfjfy1 numeric(18,6), fstrYJ1ssz varchar(50), fdblYJ1ss numeric(18,6), fdblYJ1ssbb numeric(18,6), "
                "fdblYJ1gz numeric(18,6), fdblfjfy2 numeric(18,6), fdblfjfy3 numeric(18,6), fStrYJ2ssz varchar(50), "
                "fdblYJ2ss numeric(18,6), fdblYJ2ssbb numeric(18,6), fdblYJ2gz numeric(18,6), fdblfjfy4 numeric(18,6), "
                "fdblfjfy5 numeric(18,6), fstrYJ3ssz varchar(50), fdblYJ3ss numeric(18,6), fdblYJ3ssbb numeric(18,6), "
                "fdblYJ3gz numeric(18,6), fdblfxje numeric(18,6), fdblml numeric(18,6), fstrdz varchar(50), "
                "fstrmbpz varchar(50), fstryswl varchar(50), fstrzywb varchar(50), fstrfyfs varchar(50), "
                "fstrzdd varchar(50), fstrjclx varchar(50), fstrjcck varchar(50), fstrgjc varchar(50), "
                "fstrjcdw varchar(50), fstrbzbh varchar(50), fdblBl numeric(18,6), fstrSrcType varchar(10), "
                "Fddbl1 numeric(18,4))")};
}

// Fdbl1 and Fddbl1 both exist in the line table, so a wrong choice would raise no error but leave
// the amount in a column the edition does not read. Lines are read, written and appended through
// this one choice.
QString BaseMoneyField(bool simple)
{
    return simple ? QStringLiteral("Fddbl1") : QStringLiteral("Fdbl1");
}

namespace {

// The key is put into lower case, so the rows handed in have to be keyed in lower case too. A
// missing column and a null both read 0, which means a misspelt key goes unnoticed.
double numOf(const QVariantMap &row, const char *key)
{
    const QVariant v = row.value(QString::fromLatin1(key).toLower());
    return v.isNull() ? 0.0 : v.toDouble();
}

QString strOf(const QVariantMap &row, const char *key)
{
    return row.value(QString::fromLatin1(key).toLower()).toString().trimmed();
}

double numAt(const db::DataSet &d, const QString &field)
{
    const QVariant v = d.value(field);
    return v.isNull() ? 0.0 : v.toDouble();
}

} // namespace

QVariantMap CustomerRow(db::Connection &con, const QString &customerId)
{
    return docform::FirstRowByName(con, QStringLiteral("select * from Customer where fstrCustomerID = :id"), {{QStringLiteral("id"), customerId}});
}

QVariantMap PrintedItemRow(db::Connection &con, const QString &itemId)
{
    return docform::FirstRowByName(con, QStringLiteral("select * from Base_CpName where fstrCpid = :id"), {{QStringLiteral("id"), itemId}});
}

QVariantMap OrderRow(db::Connection &con, const QString &orderNo)
{
    return docform::FirstRowByName(con, QStringLiteral("select * from OperationMaster where YWD = :no"), {{QStringLiteral("no"), orderNo}});
}

// found separates an unknown customer from one without a rate: the first has found false, the
// second found true with rate 0 and an empty group. Callers write to the line only in the second
// case.
CustomerTax CustomerTaxOf(db::Connection &con, const QString &customerId)
{
    CustomerTax out;
    auto r = con.exec(QStringLiteral("select fstrCWTaxGroup, fdbl5 from Customer where fstrCustomerID = :id"),
                      {{QStringLiteral("id"), customerId}});
    if (!r.next())
        return out;
    out.found = true;
    out.group = r.isNull(0) ? QString() : r.value(0).toString().trimmed();
    out.rate = RoundQty(r.isNull(1) ? 0.0 : r.value(1).toDouble());
    return out;
}

// The line is found by ticket number and line number together; a missing line or a null rate gives
// 0.
double TicketLineTaxRate(db::Connection &con, const QString &ticket, const QVariant &line)
{
    auto r = con.exec(QStringLiteral("select fdbl6 from WorkbillProduct where GZD = :g and fintOrder = :o"),
                      {{QStringLiteral("g"), ticket}, {QStringLiteral("o"), line}});
    return r.next() && !r.isNull(0) ? r.value(0).toDouble() : 0.0;
}

void StoreAuditedEdits(db::Connection &con, const QString &noteNo, const QVariant &phone, const QVariant &remark)
{
    con.execute(QStringLiteral("update OWarehouseMaster set fstrRevPersonTel = :t, fstr4 = :m where CKD = :no"),
                {{QStringLiteral("t"), phone}, {QStringLiteral("m"), remark}, {QStringLiteral("no"), noteNo}});
}

// The numbers are written by an update, so the note's row has to be stored already. This belongs
// inside the save's transaction, because the lock taken while drawing a number ends with it and
// has to cover the update as well.
void StoreRunningNumbers(db::Connection &con, const QString &noteNo, const QString &customerId, const QString &kind,
                         bool customerNumber, bool kindNumber)
{
    if (customerNumber)
        con.execute(QStringLiteral("update OWarehouseMaster set fstr8 = :n where CKD = :no"),
                    {{QStringLiteral("n"), NextCustomerNumber(con, customerId, noteNo)}, {QStringLiteral("no"), noteNo}});
    if (kindNumber)
        con.execute(QStringLiteral("update OWarehouseMaster set fstrPaymentmode = :n where CKD = :no"),
                    {{QStringLiteral("n"), NextKindNumber(con, kind, noteNo)}, {QStringLiteral("no"), noteNo}});
}

// The test for the audit flag sits in the update itself, so no audit can slip in between testing
// and marking. False means that no row matched: the note is audited or does not exist. The simple
// edition stores -1, which readers testing for non-zero accept.
bool MarkVoided(db::Connection &con, const QString &noteNo, bool simple)
{
    return con.execute(QStringLiteral("update OWarehouseMaster set fbitwq3 = :v where CKD = :no and coalesce(fbitIsCheck, 0) = 0"),
                       {{QStringLiteral("v"), simple ? -1 : 1}, {QStringLiteral("no"), noteNo}})
           == 1;
}

// 1 = 0 lets no row through, while the column names and types still reach whoever opens the
// statement.
QString NoNotesStatement()
{
    return QStringLiteral("select '' as CKD, null as fdatMakeDate, '' as fstrCustomerName, 0 as fdbl3, "
                          "'' as fstrFkModeid, 0 as fdblwbMoney where 1 = 0");
}

// The caller has to bind :customer. A ticket line stays on offer while its quantity is above what
// Fdbl3 holds: 100 with 99 delivered is listed, 100 with 100 is not.
QString OpenTicketsStatement()
{
    // A line closed by hand for delivery is not offered, as the open-task list leaves it out.
    return QStringLiteral("select * from View_Scgl_Gzd where coalesce(fbitIsCheck, 0) <> 0 and fstrBilltype = '工单' "
                          "and fdblProductQuantity > coalesce(Fdbl3, 0) and fstrCustomerID = :customer")
           + wq::NotClosed(QStringLiteral("GZD"), QStringLiteral("View_Scgl_Gzd.GZD"), QStringLiteral("View_Scgl_Gzd.fintOrder"))
           + (IsSimpleEdition() ? FirstLineOfProduct(QStringLiteral("View_Scgl_Gzd")) : QString())
           + QStringLiteral(" order by GZD desc, fintOrder");
}

// The selected columns must include the source names in ListRowToNote for the same tag, as the
// pick is copied by name. The first column is also the one in which apply looks for the new-entry
// row. An unknown tag gives an empty statement, on which show opens nothing.
ListStatement ListOf(int tag, bool simple, const QString &customerId)
{
    const QVariantMap byCustomer{{QStringLiteral("c"), customerId}};
    switch (tag) {
    case 1:
    case 6:
        return {simple ? QStringLiteral("select FstrLMName from LinkManInfo where fstrCustomerID = :c and FstrLMName <> '新增'")
                       : QStringLiteral("select FstrLMName from LinkManInfo where fstrCustomerID = :c and FstrLMName <> '定义新的'"),
                byCustomer};
    case 2:
        return {QStringLiteral("select fstrManName, fstrManCode from Sale_SaleMan order by fstrManCode"), {}};
    case 3:
        return {QStringLiteral("select PCName, PCDate, Pcfashion, fdbl1 from PaymentCondition where fstr1 = :kind order by PCDate"),
                {{QStringLiteral("kind"), QStringLiteral("付款")}}};
    case 4:
    case 10:
        return {QStringLiteral("select FstrAddressName, fstrStreet from CustomerAddressInfo "
                               "where fstrCustomerID = :c and coalesce(FstrAddressName, '') <> ''"),
                byCustomer};
    case 5:
        return {QStringLiteral("select BzName from BzStyle where Bzcode = 'CKD'"), {}};
    case 7:
        return {QStringLiteral("select fstr1, fstrRevenueName, fdblRevenueRate from RevenueCode "
                               "where fstrRevenueType = '销项税' order by fstrRevenueId"),
                {}};
    case 11:
        return {QStringLiteral("select fstrDeliverName from DeliverGood order by fstrDeliverId"), {}};
    default:
        return {};
    }
}

// ---- copies into the note ----

const docform::ColumnMap OrderLineToNoteLine{
    {"fstrproductid", "fstrProductID"},   {"fstrPrintname", "fstrProductName"},    {"fstrprintstyle", "fstrProductStyle"},
    {"fstr1", "fstrProductBatch"},        {"fstrgrrz", "fstrgrrz"},                {"fstrprintunit", "fstrproductUnit"},
    {"fdblPrintPrice", "fdblProductPrice"}, {"fdblPrintPrice", "fdblProductPrice2"}, {"fdblbhsPrice", "Fdbllength"},
    {"fstrdz", "fstrMemo"},
};

// Kept apart from the map above because these amounts hold for a whole order line;
// AppendOrderLines uses them when nothing was sent yet and works out its own otherwise.
const docform::ColumnMap OrderLineAmountsToNoteLine{
    {"fstrPrintQuantity", "fdblProductQuantity"},
    {"fdblMoney", "fdblProductMoney"},
    {"fdblslMoney", "Fdbljs"},
    {"fdblslRMBMoney", "fdbl3"},
};

// Used for a note made from an order and also for one made from tickets whose order is known. It
// brings the discount and the exchange rate, so totals have to be worked out after it has been
// applied.
const docform::ColumnMap OrderTermsToNote{
    {"fstrFkMode", "fstrFkMode"},
    {"fstrFkModeid", "fstrFkModeid"},
    {"fdblFkMonth", "fdblFkMonth"},
    {"fdblFkTs", "fdblFkTs"},
    {"fstr7", "fstrRevPerson"},
    {"fstrCustomerAddressName", "fstrCustomerAddressName"},
    {"fstrCustomerContactName", "fstrCustomerContactName"},
    {"fstrOfficePhotoNumber", "fstrRevPersonTel"},
    {"fstrOfficePhotoNumber", "FstrCustometel"},
    {"fstr2", "fstrManualID"},
    {"fstr3", "fstrSalePerson"},
    {"fstr4", "fstr6"},
    {"fdbl3", "fdbl3"},
    {"fdbl4", "fdbl4"},
    {"fdblBaseRMBHL", "fdblBaseRMBHL"},
    {"fstrBaseRMBType", "fstrBaseRMBType"},
    {"fdblRMBHL", "fdblRMBHL"},
    {"fstrJhstyle", "fstrJhstyle"},
    {"fstr10", "fstrKpAdd"},
};

// Adds the customer, fdbl2 and fdblFyS to the terms; the way over tickets leaves these as they
// stand on the note. The definition must stay below OrderTermsToNote, since objects of one source
// file are initialised in the order they are written.
const docform::ColumnMap OrderToNote = docform::ColumnMap{
    {"fstrCustomerID", "fstrCustomerID"},
    {"fstrCustomerName", "fstrCustomerName"},
    {"fdbl2", "fdbl2"},
    {"fdblFyS", "fdblFyS"},
} + OrderTermsToNote;

// Both price columns are filled here from the ticket, then overwritten in AppendTicketLines with
// the price its amount gives.
const docform::ColumnMap TicketRowToNoteLine{
    {"fstrproductid", "fstrProductID"},       {"fstrproductname", "fstrProductName"},
    {"fstrproductstyle", "fstrProductStyle"}, {"fstrproductunit", "fstrproductUnit"},
    {"fdblProductPrice", "fdblProductPrice"}, {"fdblProductPrice", "fdblProductPrice2"},
};

const docform::ColumnMap TicketRowDetailsToNoteLine{
    {"fstr5", "fstrProductBatch"},
    {"fstr6", "fstrgrrz"},
    {"FSTRMEMO", "fstrMemo"},
};

const docform::ColumnMap PrintedItemToNoteLine{
    {"fstrCpName", "fstrProductName"},
    {"fstrCpStyle", "fstrProductStyle"},
    {"fstrCpUnit", "fstrproductUnit"},
    {"fstr1", "fstrProductBatch"},
};

// Appends one line per picked order row, after removing lines without an item. The map fills the
// plain columns first; the source, tax rate, price and amounts are then set over it, so the order
// of these steps matters.
void AppendOrderLines(db::DataSet &d, const QString &orderNo, const QList<QVariantMap> &rows, double rate, bool simple)
{
    if (d.isEditing())
        d.post();
    // Lines without an item go first.
    for (int r = d.recordCount(); r >= 1; --r) {
        // Walking from the last record to the first means that a deletion moves only records
        // already looked at.
        d.setRecNo(r);
        if (d.value(QStringLiteral("fstrProductID")).toString().trimmed().isEmpty())
            d.deleteRecord();
    }
    const QString baseField = BaseMoneyField(simple);
    for (const QVariantMap &row : rows) {
        d.append();
        docform::ApplyPickedRow(OrderLineToNoteLine, row, d);
        d.setValue(QStringLiteral("fstrProductID"), strOf(row, "fstrproductid"));
        // A picked row can name its own order; the number passed in serves for rows that do not.
        const QString ywd = strOf(row, "ywd").isEmpty() ? orderNo : strOf(row, "ywd");
        const QString line = QString::number(row.value(QStringLiteral("fintorder")).toInt());
        d.setValue(QStringLiteral("FstrDdId"), ywd);
        d.setValue(QStringLiteral("FstrSrcId"), ywd);
        d.setValue(QStringLiteral("FstrDdOrder"), line);
        d.setValue(QStringLiteral("FstrSrcOrder"), line);
        d.setValue(QStringLiteral("fstrSrcType"), QStringLiteral("YWD"));
        const double taxRate = RoundQty(numOf(row, "fdblsl"));
        d.setValue(QStringLiteral("fdblsl"), taxRate);
        const double ordered = numOf(row, "fstrprintquantity");
        const double orderBase = numOf(row, "fdblsf");
        // The order's price as its amount gives it, and the price without tax from the rate.
        const double price = CarriedPrice(orderBase, ordered, numOf(row, "fdblprintprice"));
        d.setValue(QStringLiteral("fdblProductPrice"), price);
        d.setValue(QStringLiteral("fdblProductPrice2"), price);
        d.setValue(QStringLiteral("Fdbllength"), NetPrice(price, taxRate));
        const double sent = numOf(row, "fdblsendsl");
        if (sent > 0) {
            // What is left of the line carries that part of the line's amount; the tax from the
            // note's amount.
            const double qty = RoundQty(ordered - sent);
            const double base = orderBase != 0 ? CarriedShare(orderBase, qty, ordered) : RoundMoney(qty * price);
            // Without an exchange rate the amount is set to 0 rather than divided by zero, and the
            // taxes become 0 with it.
            const double money = rate == 0 ? 0.0 : RoundMoney(base / rate);
            const double tax = TaxOf(money, taxRate);
            d.setValue(QStringLiteral("fdblProductQuantity"), qty);
            d.setValue(baseField, base);
            d.setValue(QStringLiteral("fdblProductMoney"), money);
            d.setValue(QStringLiteral("Fdbljs"), tax);
            d.setValue(QStringLiteral("fdbl3"), RoundMoney(rate * tax));
        } else {
            // With nothing sent the order's amounts are copied as stored, so the note agrees with
            // the order without a rounding difference.
            for (const docform::ColumnPair &p : OrderLineAmountsToNoteLine)
                d.setValue(QLatin1String(p.target), numOf(row, p.source));
            d.setValue(baseField, numOf(row, "fdblsf"));
        }
        d.post();
    }
}

void NameOrderSource(db::DataSet &m, const QVariantMap &order, const QString &orderNo)
{
    m.setValue(QStringLiteral("fstr2"), orderNo);
    m.setValue(QStringLiteral("fstr3"), QStringLiteral("YWD"));
    m.setValue(QStringLiteral("fstr4"), QStringLiteral("基于销售订单") + docfields::shortBillNumber(orderNo));
    // A saved note keeps its per-customer number.
    if (m.state() == db::DataSet::State::Insert)
        m.setValue(QStringLiteral("fstr8"), order.value(QStringLiteral("fstrcustomersh")));
}

// Fills one note line per ticket row and reports what the header needs: the first order number
// found, the last ticket and a remark naming them. The header itself is not touched here;
// TakeTicketRows writes it afterwards.
TicketCopy AppendTicketLines(db::Connection &con, db::DataSet &d, const QList<QVariantMap> &rows, double rate, bool simple,
                             const QString &userValue)
{
    TicketCopy out;
    for (const QVariantMap &row : rows)
        if (out.orderNo.isEmpty())
            out.orderNo = strOf(row, "fstrywd");
    if (d.isEditing())
        d.post();
    out.remark = QStringLiteral("基于工单");
    const QString baseField = BaseMoneyField(simple);
    for (const QVariantMap &row : rows) {
        const QString ticket = strOf(row, "gzd");
        out.lastTicket = ticket;
        // Two rows give a remark of the form "基于工单,G1,订单Y1,G2,订单Y2"; a row without an order leaves
        // the place after 订单 empty.
        out.remark += u',' + ticket + QStringLiteral(",订单") + strOf(row, "fstrywd");
        // A blank line at the end is filled rather than left behind.
        d.last();
        if (d.isEmpty() || !d.value(QStringLiteral("fstrProductID")).toString().trimmed().isEmpty())
            d.append();
        else
            d.edit();
        docform::ApplyPickedRow(TicketRowToNoteLine, row, d);
        d.setValue(QStringLiteral("FstrDdId"), strOf(row, "fstrywd"));
        // The ticket line's Fdbl6 is the tax rate of its order line; Fdbl5 holds the production
        // quantity and is no rate.
        double taxRate = numOf(row, "fdbl6");
        // The simple edition reads the rate from the ticket line in the table, by ticket and line
        // number, and does not use the one in the picked row. The full edition takes further
        // columns from the row instead.
        if (simple) {
            taxRate = TicketLineTaxRate(con, ticket, row.value(QStringLiteral("fintorder")));
        } else {
            docform::ApplyPickedRow(TicketRowDetailsToNoteLine, row, d);
            // An option's text decides which number goes into fstr4; another text leaves what the
            // maps put there. StockLines reads the same column as the define, but FirstShort does
            // not use that for a line drawn from a ticket.
            if (userValue == QStringLiteral("工单号码"))
                d.setValue(QStringLiteral("fstr4"), ticket);
            else if (userValue == QStringLiteral("手工单号"))
                d.setValue(QStringLiteral("fstr4"), strOf(row, "fstrmanualid"));
            d.setValue(QStringLiteral("fstrse"), strOf(row, "fstrmanualid"));
        }
        d.setValue(QStringLiteral("fdblsl"), taxRate);
        const double delivered = numOf(row, "fdbl3");
        const double ticketQty = numOf(row, "fdblproductquantity");
        const double ticketMoney = numOf(row, "fdblproductmoney");
        // The ticket's price as its amount gives it; what is left carries that part of the amount.
        const double price = CarriedPrice(ticketMoney, ticketQty, numOf(row, "fdblproductprice"));
        double qty = 0, base = 0;
        if (delivered > 0) {
            // A line delivered in full, or past it, proposes nothing: never a quantity below zero,
            // which would take goods back into stock.
            qty = RoundQty(std::max(0.0, ticketQty - delivered));
            // With 100 on the ticket and 30 delivered, 70 are proposed and carry 70 percent of the
            // amount. With 120 delivered, both quantity and amount are 0. A ticket without an
            // amount falls back to quantity times price.
            base = ticketMoney != 0 ? CarriedShare(ticketMoney, qty, ticketQty) : RoundMoney(qty * price);
        } else {
            qty = ticketQty;
            base = ticketMoney;
        }
        d.setValue(QStringLiteral("fdblProductPrice"), price);
        d.setValue(QStringLiteral("fdblProductPrice2"), price);
        d.setValue(QStringLiteral("fdblProductQuantity"), qty);
        d.setValue(baseField, base);
        d.setValue(QStringLiteral("Fdbllength"), PriceWithoutTax(price, taxRate));
        // Number and type together mark the line as drawn from a ticket, so FirstShort later
        // checks it against the ticket and not against the stock.
        d.setValue(QStringLiteral("FstrSrcId"), ticket);
        d.setValue(QStringLiteral("fstrSrcType"), QStringLiteral("GZD"));
        // The chain runs from the base amount to the note's amount, then to the tax and back to
        // the base tax, so each step needs the one before it.
        const double money = rate == 0 ? 0.0 : RoundMoney(base / rate);
        const double tax = TaxOf(money, taxRate);
        d.setValue(QStringLiteral("fdblProductMoney"), money);
        d.setValue(QStringLiteral("Fdbljs"), tax);
        d.setValue(QStringLiteral("fdbl3"), RoundMoney(rate * tax));
        d.post();
    }
    return out;
}

// Replaces the header's customer data and the terms that come with it. An unknown customer returns
// false before anything is written.
bool TakeCustomer(db::Connection &con, db::DataSet &m, const QString &customerId, bool simple)
{
    const QVariantMap c = CustomerRow(con, customerId);
    if (c.isEmpty())
        return false;
    // The value is written even when the customer's column is empty or missing, so the former
    // customer's entries do not stay behind on the note.
    auto set = [&m, &c](const char *to, const char *from) { m.setValue(QLatin1String(to), strOf(c, from)); };
    set("fstrCustomerID", "fstrCustomerID");
    set("fstrCustomerName", "fstrCustomerName");
    set("fstrSalePerson", "Fstrobligate2");
    set("fstr6", "Fstrobligate1");
    set("fstrRevPersonTel", "fstOfficePhotoNumber");
    set("fstrCustomerContactName", "fstrCustomerContactName");
    set("fstrCustomerAddressName", "fstrCustomerAddressName");
    set("fstrJhstyle", "fstr10");
    set("fstrFkModeid", "fstrPaymentCondition");
    if (!simple) {
        set("fstrJHType", "fstrqyxz");
        set("fstr9", "Fstr1");
        set("fstrIsSel", "fstrCustomerSh");
        set("fstr10", "fstrAccountNumber");
        set("fstrRevPerson", "fstrBankDescription");
        set("fstrKpAdd", "fstrKaipiao");
        set("fstrFkMode", "Fstrfymc");
        // Months and days are written before ApplySettlementDate below, which reads them from the
        // note.
        m.setValue(QStringLiteral("fdblFkMonth"), RoundQty(c.value(QStringLiteral("fdbl4")).toDouble()));
        m.setValue(QStringLiteral("fdblFkTs"), RoundQty(c.value(QStringLiteral("fintdate")).toDouble()));
    }
    // The simple edition keeps the payment mode already on the note.
    ApplySettlementDate(m, !simple);
    const QString currency = GetCurrencyCode(strOf(c, "fstrBbtype"));
    double exchange = GetExchangeRate(currency);
    // A currency without a rate counts as 1: ApplyPriceRule and ApplyAmountRule refuse to work
    // with a rate of 0, and the lines could not be calculated.
    if (exchange == 0)
        exchange = 1;
    m.setValue(QStringLiteral("fstrManualID"), currency);
    m.setValue(QStringLiteral("fdblRMBHL"), exchange);
    m.setValue(QStringLiteral("fstrBaseRMBType"), currency);
    m.setValue(QStringLiteral("fdblBaseRMBHL"), exchange);
    return true;
}

// Works from the payment mode, months and days on the note, so it has to be called after these
// have changed. The date is stored at midnight.
void ApplySettlementDate(db::DataSet &m, bool withReconcileDay)
{
    m.setValue(QStringLiteral("fdatJsdate"),
               QDateTime(SettlementDate(m.value(QStringLiteral("fstrFkMode")).toString().trimmed(), numAt(m, QStringLiteral("fdblFkMonth")),
                                        numAt(m, QStringLiteral("fdblFkTs")), withReconcileDay),
                         QTime(0, 0)));
}

// The figures start at 0 and the exchange rate at 1, because the line rules do nothing with a rate
// of 0. In the simple edition the note is dated on the login day with the clock's present time, so
// notes of one day still differ in time.
void NewNoteDefaults(db::DataSet &m, bool simple, const QDate &loginDate)
{
    for (const char *f : {"fdbl1", "fdbl2", "fdbl3", "fdbl4", "fdbl5", "fdblFyS"})
        m.setValue(QLatin1String(f), 0.0);
    m.setValue(QStringLiteral("fbitwq3"), 0);
    m.setValue(QStringLiteral("fdblRMBHL"), 1.0);
    if (simple)
        m.setValue(QStringLiteral("fdatMakeDate"), QDateTime(loginDate, QTime::currentTime()));
}

// Returns the name of the first thing missing, in the order customer, salesman, payment terms, and
// an empty text when the note can be saved. Blanks alone count as missing.
QString MissingOnSave(const db::DataSet &m)
{
    auto empty = [&m](const char *f) { return m.value(QLatin1String(f)).toString().trimmed().isEmpty(); };
    if (empty("fstrCustomerID") || empty("fstrCustomerName"))
        return QStringLiteral("客户");
    if (empty("fstrSalePerson"))
        return QStringLiteral("销售员");
    if (empty("fstrFkModeid"))
        return QStringLiteral("付款条件");
    return {};
}

// The options are read in a fixed order and a later one overrides an earlier one. In the simple
// edition YbszCbm11 and YbszCbm12 together offer tickets, and YbszCbm40 on top of them takes
// tickets away again. In the full edition each option leaves a single source, so with several
// switched on the last one read wins.
CopySources OfferedCopySources(bool simple)
{
    CopySources out;
    if (simple) {
        out.orders = out.receipts = false;
        if (OptionOn(QStringLiteral("YbszCbm11")))
            out.tickets = false;
        if (OptionOn(QStringLiteral("YbszCbm12")))
            out.tickets = true;
        if (OptionOn(QStringLiteral("YbszCbm40")))
            out.tickets = false;
        return out;
    }
    if (OptionOn(QStringLiteral("YbszCbm11")))
        out = {true, false, false};
    if (OptionOn(QStringLiteral("YbszCbm12")))
        out = {false, true, false};
    if (OptionOn(QStringLiteral("YbszCbm40")))
        out = {false, false, true};
    return out;
}

// No value means that the code is unknown, which a caller can tell from a known code with rate 0.
// If a code is stored twice, the row with the lowest fstrRevenueId counts.
std::optional<double> OutputTaxRate(db::Connection &con, const QString &code)
{
    auto r = con.exec(QStringLiteral("select fdblRevenueRate from RevenueCode where fstrRevenueType = '销项税' and trim(fstr1) = :c "
                                     "order by fstrRevenueId"),
                      {{QStringLiteral("c"), code.trimmed()}});
    if (!r.next())
        return std::nullopt;
    return r.value(0).toDouble();
}

// A line that already has a tax group keeps its group and rate, so a choice made by hand or
// brought from an order is not overwritten by the customer's.
void TakeCustomerTax(db::Connection &con, const db::DataSet &m, db::DataSet &d, bool simple)
{
    if (simple || !d.value(QStringLiteral("fstrgrrz")).toString().trimmed().isEmpty())
        return;
    const CustomerTax tax = CustomerTaxOf(con, m.value(QStringLiteral("fstrCustomerID")).toString().trimmed());
    if (!tax.found)
        return;
    if (!d.isEditing())
        d.edit();
    d.setValue(QStringLiteral("fdblsl"), tax.rate);
    d.setValue(QStringLiteral("fstrgrrz"), tax.group);
}

// Puts an item on the current line, with tax, description and, in the full edition, the customer's
// price. The item is looked up before a line is added, so an unknown number leaves no empty line
// behind.
bool TakePrintedItem(db::Connection &con, const db::DataSet &m, db::DataSet &d, const QString &itemId, const QString &define,
                     bool simple, bool *repriced)
{
    if (repriced)
        *repriced = false;
    const QVariantMap item = PrintedItemRow(con, itemId);
    if (item.isEmpty())
        return false;
    const QString customer = m.value(QStringLiteral("fstrCustomerID")).toString().trimmed();
    if (d.isEmpty())
        d.append();
    if (!d.isEditing())
        d.edit();
    if (!simple) {
        // The tax comes before the price, since the price without tax further down is derived with
        // the rate that is on the line by then.
        TakeCustomerTax(con, m, d, simple);
    } else if (d.value(QStringLiteral("fstrgrrz")).toString().trimmed().isEmpty() && numAt(d, QStringLiteral("fdblsl")) == 0) {
        const CustomerTax tax = CustomerTaxOf(con, customer);
        if (tax.found)
            d.setValue(QStringLiteral("fdblsl"), tax.rate);
    }
    d.setValue(QStringLiteral("fstrProductID"), itemId);
    docform::ApplyColumnMap(PrintedItemToNoteLine, item, d);
    if (!simple) {
        if (!define.isEmpty())
            d.setValue(QStringLiteral("fstr4"), define);
        // The customer's contract price; without one (0) the line keeps the price it has, carried
        // from its order or ticket or typed, which its amount was made of.
        const double price = GetCustomerPrice(customer, itemId, 0, m.value(QStringLiteral("fdatMakeDate")).toDate());
        if (price != 0) {
            // The old price is compared before it is overwritten. repriced is set when the price
            // differs and the line has a quantity, which is when its amounts no longer fit and
            // have to be worked out again.
            if (repriced)
                *repriced = price != numAt(d, QStringLiteral("fdblProductPrice")) && numAt(d, QStringLiteral("fdblProductQuantity")) != 0;
            d.setValue(QStringLiteral("fdblProductPrice"), price);
            d.setValue(QStringLiteral("Fdbllength"), PriceWithoutTax(price, numAt(d, QStringLiteral("fdblsl"))));
        }
    }
    return true;
}

// Stores the customer's price for the line's quantity in fdbl2 beside the price in use, which is
// not changed, and the amount without tax in fdblfjfy. It does not start an edit itself, unlike
// WriteLine.
void PriceLineAtPost(const db::DataSet &m, db::DataSet &d)
{
    if (!m.isActive() || m.isEmpty())
        return;
    const QString product = d.value(QStringLiteral("fstrProductID")).toString().trimmed();
    if (!product.isEmpty())
        d.setValue(QStringLiteral("fdbl2"), GetCustomerPrice(m.value(QStringLiteral("fstrCustomerID")).toString().trimmed(), product,
                                                             numAt(d, QStringLiteral("fdblProductQuantity")),
                                                             m.value(QStringLiteral("fdatMakeDate")).toDate()));
    d.setValue(QStringLiteral("fdblfjfy"), RoundMoney(numAt(d, QStringLiteral("Fdbllength")) * numAt(d, QStringLiteral("fdblProductQuantity"))));
}

// ReadLine and WriteLine have to name the same columns, as a line is read, passed through one of
// the rules and written back. On a line fdbl3 is the tax in base currency, while on the header the
// same name holds the discount percentage.
LineFigures ReadLine(const db::DataSet &d, bool simple)
{
    LineFigures f;
    f.quantity = numAt(d, QStringLiteral("fdblProductQuantity"));
    f.price = numAt(d, QStringLiteral("fdblProductPrice"));
    f.priceNoTax = numAt(d, QStringLiteral("Fdbllength"));
    f.taxRate = numAt(d, QStringLiteral("fdblsl"));
    f.money = numAt(d, QStringLiteral("fdblProductMoney"));
    f.baseMoney = numAt(d, BaseMoneyField(simple));
    f.tax = numAt(d, QStringLiteral("Fdbljs"));
    f.baseTax = numAt(d, QStringLiteral("fdbl3"));
    return f;
}

void WriteLine(db::DataSet &d, const LineFigures &f, bool simple)
{
    if (!d.isEditing())
        d.edit();
    d.setValue(QStringLiteral("fdblProductQuantity"), f.quantity);
    d.setValue(QStringLiteral("fdblProductPrice"), f.price);
    d.setValue(QStringLiteral("Fdbllength"), f.priceNoTax);
    d.setValue(QStringLiteral("fdblProductMoney"), f.money);
    d.setValue(BaseMoneyField(simple), f.baseMoney);
    d.setValue(QStringLiteral("Fdbljs"), f.tax);
    d.setValue(QStringLiteral("fdbl3"), f.baseTax);
}

// The rows are read by index, so the current line does not move and no edit is disturbed.
QList<StockLine> StockLines(const db::DataSet &d)
{
    QList<StockLine> lines;
    auto at = [&d](int r, const char *f) { return d.valueAt(r, d.fieldIndex(QLatin1String(f))); };
    for (int r = 0; r < d.recordCount(); ++r) {
        StockLine l;
        l.srcType = at(r, "fstrSrcType").toString().trimmed();
        l.srcId = at(r, "FstrSrcId").toString().trimmed();
        l.item = at(r, "fstrProductID").toString().trimmed();
        l.style = at(r, "fstrProductStyle").toString().trimmed();
        l.define = at(r, "fstr4").toString().trimmed();
        l.quantity = at(r, "fdblProductQuantity").toDouble();
        l.gift = at(r, "fstrobligate2").toDouble();
        l.money = at(r, "fdblProductMoney").toDouble();
        // Counted from 1 and over skipped lines too, so it is the row the user sees; ShortRefusal
        // names it.
        l.row = r + 1;
        if (!l.item.isEmpty())
            lines << l;
    }
    return lines;
}

namespace {

// Each line's tax recomputed after a discount of the header (percent); the tax sum.
double recomputeLineTaxes(db::DataSet &d, double discountRate, double rate)
{
    // The walk moves the current record, so its number is kept and restored at the end; an empty
    // set has none to restore.
    const int keep = d.isEmpty() ? 0 : d.recNo();
    double taxSum = 0;
    for (int r = 1; r <= d.recordCount(); ++r) {
        d.setRecNo(r);
        const double money = numAt(d, QStringLiteral("fdblProductMoney"));
        if (money != 0) {
            d.edit();
            const double tax = TaxOf(money, numAt(d, QStringLiteral("fdblsl")), discountRate);
            d.setValue(QStringLiteral("Fdbljs"), tax);
            d.setValue(QStringLiteral("fdbl3"), RoundMoney(rate * tax));
            d.post();
        }
        // A line without money is not recalculated, yet the tax stored on it still goes into the
        // sum.
        taxSum += numAt(d, QStringLiteral("Fdbljs"));
    }
    if (keep > 0)
        d.setRecNo(keep);
    return taxSum;
}

// fdbl5, fdblWbMoney and fdblBillMoney are not read, since they are results; a caller has to work
// them out before it writes them back.
Totals totalsOf(const db::DataSet &m)
{
    Totals t;
    t.fdbl1 = numAt(m, QStringLiteral("fdbl1"));
    t.fdbl2 = numAt(m, QStringLiteral("fdbl2"));
    t.fdbl3 = numAt(m, QStringLiteral("fdbl3"));
    t.fdbl4 = numAt(m, QStringLiteral("fdbl4"));
    t.fdblFyS = numAt(m, QStringLiteral("fdblFyS"));
    return t;
}

void writeTotals(db::DataSet &m, const Totals &t)
{
    m.setValue(QStringLiteral("fdbl1"), t.fdbl1);
    m.setValue(QStringLiteral("fdbl5"), t.fdbl5);
    m.setValue(QStringLiteral("fdbl3"), t.fdbl3);
    m.setValue(QStringLiteral("fdblWbMoney"), t.fdblWbMoney);
    m.setValue(QStringLiteral("fdblBillMoney"), t.fdblBillMoney);
}

void editing(db::DataSet &ds)
{
    // Only a browsed record is switched to editing, so a note being inserted stays in its insert
    // state, on which the numbering in fstr8 depends.
    if (ds.state() == db::DataSet::State::Browse)
        ds.edit();
}

} // namespace

const docform::ColumnMap &ListRowToNote(int tag)
{
    // The maps are static, so the returned reference stays valid after the call. An unknown tag
    // gets an empty map, which copies nothing.
    static const QHash<int, docform::ColumnMap> maps{
        {1, {{"FstrLMName", "fstrCustomerContactName"}}},
        {2, {{"fstrManName", "fstrSalePerson"}, {"fstrManCode", "fstr6"}}},
        {3, {{"PCName", "fstrFkModeid"}, {"PCDate", "fdblFkTs"}, {"Pcfashion", "fstrFkMode"}, {"fdbl1", "fdblFkMonth"}}},
        {4, {{"fstrStreet", "fstrKpAdd"}}},
        {5, {{"BzName", "fstrxsfs"}}},
        {6, {{"FstrLMName", "fstrRevPerson"}}},
        {7, {{"fstr1", "fstrgrrz"}, {"fdblRevenueRate", "fdblsl"}}},
        {10, {{"fstrStreet", "fstrCustomerAddressName"}}},
        {11, {{"fstrDeliverName", "fstrJhstyle"}}},
    };
    static const docform::ColumnMap none;
    const auto it = maps.constFind(tag);
    return it == maps.constEnd() ? none : *it;
}

bool IsTypedFigureColumn(const QString &field)
{
    static const QStringList figures{QStringLiteral("FDBLPRODUCTQUANTITY"), QStringLiteral("FDBLPRODUCTPRICE"),
                                     QStringLiteral("FDBLPRODUCTMONEY"), QStringLiteral("FDBLLENGTH")};
    return figures.contains(field.toUpper());
}

// Writes the typed figure and the price that depends on it. True means that the amount was typed,
// the case ApplyAmountRule is made for; after false, quantity and price lead, as in
// ApplyPriceRule.
bool TakeTypedFigure(db::DataSet &d, const QString &field, double value)
{
    const QString f = field.toUpper();
    const double taxRate = numAt(d, QStringLiteral("fdblsl"));
    if (f == QLatin1String("FDBLPRODUCTQUANTITY")) {
        d.setValue(QStringLiteral("fdblProductQuantity"), RoundQty(value));
        // Every figure of the line follows, the price without tax too (a line taken over from
        // another bill may hold a wrong one).
        d.setValue(QStringLiteral("Fdbllength"), PriceWithoutTax(numAt(d, QStringLiteral("fdblProductPrice")), taxRate));
    } else if (f == QLatin1String("FDBLPRODUCTPRICE")) {
        const double price = RoundPrice(value);
        d.setValue(QStringLiteral("fdblProductPrice"), price);
        d.setValue(QStringLiteral("Fdbllength"), PriceWithoutTax(price, taxRate));
    } else if (f == QLatin1String("FDBLPRODUCTMONEY")) {
        d.setValue(QStringLiteral("fdblProductMoney"), RoundMoney(value));
        return true;
    } else {
        // A name that matches none of the tests lands here and is taken as the price without tax,
        // so the column should pass IsTypedFigureColumn first. 10 without tax at 13 percent gives
        // a price of 11.3.
        d.setValue(QStringLiteral("fdblProductPrice"), RoundPrice((taxRate / 100 + 1) * value));
        d.setValue(QStringLiteral("Fdbllength"), RoundPrice(value));
    }
    return false;
}

// The percentage is read from the header and the discount amount comes out of the calculation, so
// the discount grows with the lines. TakeCopiedSums holds on to the amount instead.
void TakeLineSums(db::DataSet &m, double moneySum, double taxSum)
{
    editing(m);
    Totals t;
    t.fdbl2 = numAt(m, QStringLiteral("fdbl2"));
    t.fdbl3 = numAt(m, QStringLiteral("fdbl3"));
    t.fdblFyS = numAt(m, QStringLiteral("fdblFyS"));
    sales::ApplyLineSums(t, moneySum, taxSum);
    m.setValue(QStringLiteral("fdbl1"), t.fdbl1);
    m.setValue(QStringLiteral("fdbl5"), t.fdbl5);
    m.setValue(QStringLiteral("fdbl4"), t.fdbl4);
    m.setValue(QStringLiteral("fdblWbMoney"), t.fdblWbMoney);
}

// The discount amount copied from the order stays and its percentage is fitted to the new sum.
// Lines of 1000, a discount of 100, fdbl2 at 50 and exchange rate 2 give 10 percent, a total of
// 950 and 1900 in base currency.
void TakeCopiedSums(db::DataSet &m, double moneySum, double taxSum)
{
    Totals t = totalsOf(m);
    t.fdbl1 = RoundMoney(moneySum);
    t.fdbl5 = RoundMoney(t.fdblFyS + taxSum);
    if (t.fdbl1 > 0)
        t.fdbl3 = RoundMoney(t.fdbl4 / t.fdbl1 * 100);
    t.fdblWbMoney = RoundMoney(t.fdbl2 + t.fdbl1 - t.fdbl4);
    t.fdblBillMoney = RoundMoney(numAt(m, QStringLiteral("fdblRMBHL")) * t.fdblWbMoney);
    writeTotals(m, t);
}

void TakeSaveSums(db::DataSet &m, double moneySum, double taxSum)
{
    Totals t = totalsOf(m);
    delivery::ApplySaveTotals(t, moneySum, taxSum, numAt(m, QStringLiteral("fdblRMBHL")));
    writeTotals(m, t);
}

// which names the typed figure: 0 the discount percentage, 1 the discount amount, otherwise the
// total. The header's figures are settled first, then the tax of the lines with the resulting
// percentage, and last the header's tax from their sum.
void TakeTypedHeaderFigure(db::DataSet &m, db::DataSet &lines, int which, double typed, double moneySum)
{
    editing(m);
    Totals t = totalsOf(m);
    if (which == 0)
        ApplyDiscountRate(t, typed);
    else if (which == 1)
        ApplyDiscountAmount(t, typed);
    else
        ApplyTotalAfterDiscount(t, moneySum, typed);
    // The typed figure stays as the user types it; the others follow.
    if (which != 0)
        m.setValue(QStringLiteral("fdbl3"), t.fdbl3);
    if (which != 1)
        m.setValue(QStringLiteral("fdbl4"), t.fdbl4);
    if (which != 2)
        m.setValue(QStringLiteral("fdblWbMoney"), t.fdblWbMoney);
    m.setValue(QStringLiteral("fdbl1"), t.fdbl1);
    // The percentage is read back from the header. When it was the typed figure it has not been
    // written above, so it must already be in its field when this is called.
    const double taxSum = recomputeLineTaxes(lines, numAt(m, QStringLiteral("fdbl3")), numAt(m, QStringLiteral("fdblRMBHL")));
    // ApplyDiscountTaxes needs nothing but fdblFyS from the totals, so a fresh set is enough.
    Totals after;
    after.fdblFyS = numAt(m, QStringLiteral("fdblFyS"));
    ApplyDiscountTaxes(after, taxSum, which == 1);
    m.setValue(QStringLiteral("fdbl5"), after.fdbl5);
}

// Registers the note under "CKD" for approvals and for copying bills, so general code can reach
// both without knowing this document. Until it has run, neither is registered from here. A note
// that is not found gives no figures.
void InstallDeliveryRules()
{
    approval::SetApprovalFigures(QStringLiteral("CKD"), [](db::Connection &con, const QString &billNo) {
        QVariantMap out;
        auto r = con.exec(QStringLiteral("select coalesce(fdblBillMoney, 0), coalesce(fdbl3, 0) from OWarehouseMaster "
                                         "where CKD = :no"),
                          {{QStringLiteral("no"), billNo}});
        if (r.next()) {
            out.insert(QStringLiteral("单据总额(元)"), r.value(0).toDouble());
            out.insert(QStringLiteral("单据折扣(%)"), r.value(1).toDouble());
        }
        return out;
    });
    RegisterBillCopier(QStringLiteral("CKD"), QStringLiteral("OWarehouseMaster"), QStringLiteral("OWarehouseDetail"), CopyNote);
}


// An empty text means that the save may go on. The full edition checks on each call, the simple
// one only with YbszCbm51 switched on, and then with the rule that looks at ticket lines alone.
QString ShortOnSave(db::Connection &con, const QList<StockLine> &lines, const QDate &day, bool simple, const QString &billNo)
{
    if (simple && !OptionOn(QStringLiteral("YbszCbm51")))
        return {};
    const std::optional<ShortLine> s = FirstShort(con, lines, day, simple ? StockRule::Simple : StockRule::Full);
    return s ? ShortRefusal(billNo, lines, *s) : QString();
}

// Gives a new note of the simple edition one empty line to type in. It does no harm if left
// unused: AppendTicketLines fills a blank last line, AppendOrderLines removes it and StockLines
// passes it over.
void OpenOnBlankLine(const db::DataSet &header, db::DataSet &lines, bool simple)
{
    if (!simple || header.state() != db::DataSet::State::Insert || !lines.isActive() || !lines.isEmpty())
        return;
    lines.append();
    lines.post();
    lines.moveTo(0);
}

} // namespace delivery
