/*
 * Turns an outsourcing order into the header and lines of a receipt, and keeps the receipt's
 * figures consistent while they are typed. OrderMaster and OrderLines read the order into maps
 * keyed by lower-case column name; HeaderFromOrder and LineFromOrderLine convert those maps into
 * receipt columns. For typing, ReadReceiptLine fills a Line, KeyUp applies the key, RecalcLine or
 * MoneyFromAmount completes the money, and WriteReceiptLine stores it. The functions for Totals
 * then need the finished line amounts and taxes. Nothing is remembered between calls: state
 * travels in the arguments.
 */
#include "production/Manu_OutProcessInStorage_Rules.h"
#include "core/LineCloses.h"
#include "core/ColumnMap.h"
#include "core/SettlementDates.h"
#include "core/TextUtils.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include <QDateTime>
#include <algorithm>

namespace outrec {

namespace {
// Row maps have lower-case keys while callers write mixed-case names, so the name is lowered
// before the look-up. A column the row lacks gives 0.
double num(const QVariantMap &row, const char *field)
{
    return row.value(QString::fromLatin1(field).toLower()).toDouble();
}
QString text(const QVariantMap &row, const char *field)
{
    return row.value(QString::fromLatin1(field).toLower()).toString().trimmed();
}
// A typed number: "。" is read as "."; false while the text is not a number yet.
bool typedNumber(const QString &t, double &value)
{
    bool ok = false;
    value = t.trimmed().toDouble(&ok);
    return ok;
}
} // namespace

QStringList ReceiptLineTable()
{
    return {QStringLiteral("CREATE TABLE [#IWDetail] (RKD char(15), fintOrder int)")};
}

// Base-currency amounts are multiplied by this result, so 250 at a missing rate stays 250 instead
// of becoming 0.
double EffectiveRate(double rate)
{
    return rate == 0 ? 1.0 : rate;
}

QDate SettlementDateOf(const QString &mode, double months, double days, const QDate &loginDate, bool withReconcileDay,
                       const QString &reconcileDay)
{
    return SettlementDateOrLastDay(mode, months, days, loginDate, withReconcileDay, ReconcileDayNumber(reconcileDay));
}

QString MemoTail(const QString &orderNo)
{
    // A number shorter than six characters is taken whole. One character that is not a digit keeps
    // the tail as text: "WX000105" gives "105", but "A00-12" stays "A00-12".
    const QString tail = orderNo.trimmed().right(6);
    for (const QChar c : tail)
        if (c < u'0' || c > u'9')
            return tail;
    // An empty tail passes the digit loop and would otherwise come out as "0".
    if (tail.isEmpty())
        return tail;
    return QString::number(tail.toLongLong());
}

QVariantMap HeaderFromOrder(const QVariantMap &order, const QDate &loginDate, const QString &reconcileDay)
{
    QVariantMap h;
    h.insert(QStringLiteral("fstrSupplyID"), text(order, "fstrSupplyID"));
    h.insert(QStringLiteral("fstrSupplyName"), text(order, "fstrSupplyName"));
    h.insert(QStringLiteral("Fstrobligate1"), text(order, "fstrOfficePhotoNo"));
    h.insert(QStringLiteral("fstrManualID"), text(order, "fstrSupplyContactName"));
    h.insert(QStringLiteral("FstrStockDepartID"), text(order, "FSTR5"));
    h.insert(QStringLiteral("FstrStockDepartName"), text(order, "fstr1"));
    h.insert(QStringLiteral("fstr7"), text(order, "fstrSupplyContactName"));
    // The receipt's fstr3 holds the order number; the order's own fstr3 goes to fstr11 below.
    h.insert(QStringLiteral("fstr3"), text(order, "WXD"));
    h.insert(QStringLiteral("fstrFkMode"), text(order, "fstrFkMode"));
    h.insert(QStringLiteral("fstrFkModeid"), text(order, "fstrFkModeid"));
    // The rounded months and days are both stored and used for the due date, so the header's terms
    // and its date agree.
    const double months = RoundQty(num(order, "fdblFkMonth"));
    const double days = RoundQty(num(order, "fdblFkTs"));
    h.insert(QStringLiteral("fdblFkMonth"), months);
    h.insert(QStringLiteral("fdblFkTs"), days);
    const QDate due = SettlementDateOf(text(order, "fstrFkMode"), months, days, loginDate, true, reconcileDay);
    h.insert(QStringLiteral("fdatJsdate"), due.isValid() ? QVariant(QDateTime(due, QTime(0, 0))) : QVariant());
    h.insert(QStringLiteral("fstr11"), text(order, "fstr3"));
    h.insert(QStringLiteral("fstrRMBType"), text(order, "fstrRMBType"));
    h.insert(QStringLiteral("fstrMemo"),
             order.value(QStringLiteral("fstrmemo")).toString() + QStringLiteral(" 基于发外加工 ") + MemoTail(text(order, "WXD")));
    for (const char *f : {"fdbl1", "fdbl2", "fdbl3", "fdbl4", "fdbl5", "fdblFyS", "fdblBaseRMBHL", "fdblWbMoney", "fdblRMBHL"})
        h.insert(QString::fromLatin1(f), num(order, f));
    h.insert(QStringLiteral("fstrBaseRMBType"), text(order, "fstrBaseRMBType"));
    return h;
}

// The rate is a percentage. With no row found it is 0, which makes the tax in LineFromOrderLine 0
// as well.
SupplierTax SupplierTaxOf(db::Connection &con, const QString &supplierId)
{
    SupplierTax t;
    const QVariantMap row = docform::ReadFirstRow(
        con, QStringLiteral("select fstrCWTaxGroup, fstrCWsl from supply where fstrSupplyID = :s"),
        {{QStringLiteral("s"), supplierId}});
    t.code = text(row, "fstrCWTaxGroup");
    t.rate = RoundQty(num(row, "fstrCWsl"));
    return t;
}

// Expects a row from OrderLines, because the wqclosed flag read here is a column that query adds;
// without it a line counts as not closed.
QVariantMap LineFromOrderLine(const QVariantMap &o, const SupplierTax &tax, double rate, bool rounded)
{
    QVariantMap l;
    l.insert(QStringLiteral("fstrProductID"), text(o, "fstrProductId"));
    l.insert(QStringLiteral("fstrProductName"), text(o, "fstrProductName"));
    l.insert(QStringLiteral("fstrProductStyle"), text(o, "fstrProductStyle"));
    l.insert(QStringLiteral("fstrProductUnit"), text(o, "fstrProductUnit"));
    l.insert(QStringLiteral("fstrProductBatch"), text(o, "fstr5"));
    l.insert(QStringLiteral("fstrWarehouseName"), text(o, "fstrSrcType"));
    l.insert(QStringLiteral("fdblsl"), tax.rate);
    l.insert(QStringLiteral("fstrgrrz"), tax.code);
    l.insert(QStringLiteral("fdbl5"), num(o, "fdblFaliaoQuantity"));
    l.insert(QStringLiteral("fdbl1"), num(o, "fdbl4"));
    const double price = num(o, "fdblProductPrice");
    for (const char *f : {"fdblhsPrice", "fdblProductPrice", "fdblProductPrice2"})
        l.insert(QString::fromLatin1(f), price);
    // A line closed by hand counts as received in full: nothing of it is open any more.
    const double ordered = num(o, "fdblProductQuantity");
    // With 100 ordered and 40 received, 60 stay open. If that line is closed by hand, received
    // rises to 100, so both the open quantity and the amount become 0.
    const double received = o.value(QStringLiteral("wqclosed")).toInt() != 0 ? std::max(num(o, "fdbl3"), ordered) : num(o, "fdbl3");
    const double open = ordered - received;
    l.insert(QStringLiteral("fdblProductQuantity"), open);
    // Takes the tax out of the price: 113 at 13 percent gives 113 / 1.13 = 100.
    l.insert(QStringLiteral("fdblbhsPrice"), price / (1 + tax.rate / 100));
    l.insert(QStringLiteral("FstrSrcId"), text(o, "WXD"));
    l.insert(QStringLiteral("FstrSrcOrder"), QString::number(o.value(QStringLiteral("fintorder")).toInt()));
    l.insert(QStringLiteral("fstrMemo"), text(o, "fstr2"));
    // While nothing is received, the order line's own amount is kept, even where it differs from
    // quantity times price. A started line is valued afresh: 60 open at 2.5 give 150.
    double amount = num(o, "fdblProductMoney");
    if (received > 0)
        amount = rounded ? RoundMoney(open * price) : open * price;
    const double r = EffectiveRate(rate);
    // The amount includes tax, so the tax is rate / (100 + rate) of it: 1130 at 13 percent holds
    // 130.
    const double lineTax = RoundMoney(tax.rate * amount / (tax.rate + 100));
    l.insert(QStringLiteral("fdblWBMoney"), amount);
    l.insert(QStringLiteral("fdblProductMoney"), RoundMoney(amount * r));
    l.insert(QStringLiteral("fdblslMoney"), lineTax);
    l.insert(QStringLiteral("fdblslRMBMoney"), RoundMoney(r * lineTax));
    return l;
}

QVariantMap OrderMaster(db::Connection &con, const QString &wxd)
{
    return docform::ReadFirstRow(con, QStringLiteral("select * from Scgl_WaixieMaster where WXD = :no"),
                                 {{QStringLiteral("no"), wxd}});
}

QList<QVariantMap> OrderLines(db::Connection &con, const QString &wxd, const QList<int> &lines)
{
    const QList<QVariantMap> all = docform::ReadRows(
        con,
        QStringLiteral("select d.*, case when ") + wq::Closed(QStringLiteral("WXD"), QStringLiteral("d.WXD"), QStringLiteral("d.fintOrder"))
            + QStringLiteral(" then 1 else 0 end as wqclosed from Scgl_WaixieDetail d where d.WXD = :no order by d.fintOrder"),
        {{QStringLiteral("no"), wxd}});
    if (lines.isEmpty())
        return all;
    // The result follows the sequence of the numbers in lines. A number the order lacks adds
    // nothing, and one given twice adds its row twice.
    QList<QVariantMap> picked;
    for (int n : lines)
        for (const QVariantMap &row : all)
            if (row.value(QStringLiteral("fintorder")).toInt() == n)
                picked << row;
    return picked;
}

// Fields without a rule, the base-currency fdblProductMoney among them, give Other, and KeyUp then
// leaves the line alone.
Column ColumnOfField(const QString &field)
{
    const QString f = field.toUpper();
    if (f == QLatin1String("FDBLPRODUCTPRICE"))
        return Column::Price;
    if (f == QLatin1String("FDBLWBMONEY"))
        return Column::Amount;
    if (f == QLatin1String("FDBLPRODUCTQUANTITY"))
        return Column::Quantity;
    if (f == QLatin1String("FDBL5"))
        return Column::Sheets;
    if (f == QLatin1String("FSTRPRODUCTSTYLE"))
        return Column::Style;
    if (f == QLatin1String("FDBLBHSPRICE"))
        return Column::NetPrice;
    return Column::Other;
}

namespace {
// Width and length of "W*L"; false without "*", with an empty length or with a part that is not
// a number (the area rule then stops).
bool splitSize(const QString &size, double &w, double &l)
{
    const QString s = size.trimmed();
    // The split is at the first star, so "50*70*2" fails because "70*2" is not a number, and "*70"
    // fails on its empty width.
    const int star = int(s.indexOf(u'*'));
    if (star < 0)
        return false;
    const QString ls = s.mid(star + 1).trimmed();
    if (ls.isEmpty())
        return false;
    bool okW = false, okL = false;
    w = s.left(star).trimmed().toDouble(&okW);
    l = ls.toDouble(&okL);
    return okW && okL;
}
} // namespace

KeyOutcome KeyUp(Line &line, Column column, const QString &typed)
{
    KeyOutcome o;
    QString t = typed;
    t.replace(QChar(0x3002), u'.');
    o.editorText = t;
    if (column == Column::Other || t.endsWith(u'.'))
        return o;
    // Style comes before the number parsing because its text is a size. An unfinished size such as
    // "50*" is stored, but starts no recalculation.
    if (column == Column::Style) {
        line.style = t;
        o.changed = true;
        double w = 0, l = 0;
        if (!t.trimmed().contains(u'*')) {
            o.recalculate = true;
        } else if (splitSize(t, w, l)) {
            // Square metres from a size in centimetres: "50*70" with 1000 sheets gives 70 * (50 *
            // 1000) / 10000 = 350.
            line.quantity = RoundQty(l * (w * line.sheets) / 10000);
            line.unit = QStringLiteral("m2");
            o.recalculate = true;
        }
        return o;
    }
    double v = 0;
    if (!typedNumber(t, v))
        return o;
    switch (column) {
    case Column::Price:
        // A key that leaves an equal value, such as "2.50" after "2.5", ends here without rounding
        // or recalculation.
        if (CompareFloat6(v, line.price) == 0)
            return o;
        line.price = RoundPrice(v);
        line.netPrice = line.price / (1 + line.taxRate / 100);
        o.recalculate = true;
        break;
    case Column::Amount:
        if (CompareFloat6(v, line.amount) == 0)
            return o;
        line.amount = RoundMoney(v);
        // Without a quantity no price can be derived, so both prices stay as they were.
        if (line.quantity != 0) {
            line.price = RoundPrice(line.amount / line.quantity);
            line.netPrice = line.price / (1 + line.taxRate / 100);
        }
        // recalculate stays false because RecalcLine would replace the typed amount: 100 for 3
        // pieces gives a rounded price, and that times 3 need not be 100 again. MoneyFromAmount
        // derives the rest without touching the amount.
        break;
    case Column::Quantity:
        if (CompareFloat6(v, line.quantity) == 0)
            return o;
        line.quantity = RoundPrice(v);
        o.recalculate = true;
        break;
    case Column::Sheets: {
        if (CompareFloat6(v, line.sheets) == 0)
            return o;
        line.sheets = v;
        line.style.replace(QChar(0x3002), u'.');
        double w = 0, l = 0;
        // Without a readable size the sheets are stored and the quantity stays.
        if (line.style.trimmed().contains(u'*') && splitSize(line.style, w, l)) {
            line.quantity = RoundQty(l * (w * line.sheets) / 10000);
            line.unit = QStringLiteral("m2");
            o.recalculate = true;
        }
        break;
    }
    case Column::NetPrice:
        if (CompareFloat6(v, line.netPrice) == 0)
            return o;
        line.netPrice = RoundPrice(v);
        // Derived from the typed value, not the rounded net price, so rounding happens once: 100
        // at 13 percent gives 113.
        line.price = RoundPrice(v * (1 + line.taxRate / 100));
        o.recalculate = true;
        break;
    default:
        return o;
    }
    o.changed = true;
    return o;
}

void RecalcLine(Line &line, double rate)
{
    // The amount must be set first, since MoneyFromAmount reads it.
    line.amount = RoundMoney(line.price * line.quantity);
    MoneyFromAmount(line, rate);
}

void MoneyFromAmount(Line &line, double rate)
{
    const double r = EffectiveRate(rate);
    line.base = RoundMoney(line.amount * r);
    line.tax = RoundMoney(line.taxRate * line.amount / (line.taxRate + 100));
    line.taxBase = RoundMoney(r * line.tax);
}

// The price with tax stays: at 113, a new rate of 13 moves the net price to 100. RecalcLine then
// replaces the amount by price times quantity, even where an amount had been typed.
void ApplyTaxCode(Line &line, double taxRate, double rate)
{
    line.taxRate = taxRate;
    line.netPrice = RoundPrice(line.price / (1 + taxRate / 100));
    RecalcLine(line, rate);
}

void RecalcTotals(Totals &t, double otherAmounts, double otherTaxes, const Line &line)
{
    // The discount needs beforeDiscount and the total needs both, so the order matters. Other
    // lines of 900, this line of 100, a 10 percent discount and 50 of other charges give 1000,
    // then 100, then 950.
    t.beforeDiscount = RoundMoney(otherAmounts + line.amount);
    t.tax = RoundMoney(t.extraTax + otherTaxes + line.tax);
    t.discount = RoundMoney(t.discountRate * t.beforeDiscount / 100);
    t.total = RoundMoney(t.other + t.beforeDiscount - t.discount);
}

namespace {
// Changes the tax figures inside the given lines but not their amounts; the caller must write the
// lines back to store them.
void discountedTaxes(Totals &t, double percent, QList<Line> &lines, double rate)
{
    const double r = EffectiveRate(rate);
    double taxes = 0;
    for (Line &l : lines) {
        if (l.amount != 0) {
            // 1130 at 13 percent with a 10 percent discount: 13 * 1130 * 0.9 / 113 = 117. A line
            // with amount 0 keeps its tax, which still enters the sum.
            l.tax = RoundMoney(l.taxRate * l.amount * (1 - percent * 0.01) / (l.taxRate + 100));
            l.taxBase = RoundMoney(r * l.tax);
        }
        taxes += l.tax;
    }
    t.tax = RoundMoney(t.extraTax + RoundMoney(taxes));
}
} // namespace

// beforeDiscount must be current on entry, as it is read here and not summed from the lines.
void ApplyDiscountRate(Totals &t, double percent, QList<Line> &lines, double rate)
{
    t.discountRate = percent;
    t.discount = RoundMoney(t.beforeDiscount * percent / 100);
    discountedTaxes(t, percent, lines, rate);
    t.total = RoundMoney(t.other + t.beforeDiscount - t.discount);
}

void ApplyDiscountAmount(Totals &t, double amount, QList<Line> &lines, double rate)
{
    t.discount = amount;
    // 50 on 1000 gives 5 percent. The typed amount remains the discount and is not recomputed from
    // the rounded percent.
    if (t.beforeDiscount != 0)
        t.discountRate = RoundQty(amount / t.beforeDiscount * 100);
    discountedTaxes(t, t.discountRate, lines, rate);
    t.total = RoundMoney(t.other + t.beforeDiscount - t.discount);
}

// The caller fills other, discount and extraTax beforehand. Line taxes are summed as they stand,
// so a discount already spread over them is kept.
void SaveTotals(Totals &t, const QList<Line> &lines, double rate)
{
    double amounts = 0, taxes = 0;
    for (const Line &l : lines) {
        amounts += l.amount;
        taxes += l.tax;
    }
    t.beforeDiscount = RoundMoney(amounts);
    t.tax = RoundMoney(t.extraTax + taxes);
    if (t.beforeDiscount != 0)
        t.discountRate = RoundMoney(t.discount / t.beforeDiscount * 100);
    t.total = RoundMoney(t.other + t.beforeDiscount - t.discount);
    t.billMoney = RoundMoney(EffectiveRate(rate) * t.total);
}

Statement OpenOrdersOf(const QString &supplierId, double tolerance)
{
    // The tolerance multiplies the ordered quantity: with 1.05, a line of 100 stays open until 105
    // are received. The not-closed condition is appended inside the subselect, so it applies to
    // the order's lines.
    return {QStringLiteral("select * from Scgl_WaixieMaster where coalesce(fbitIsCheck, 0) <> 0 and coalesce(fbitbillzf, 0) = 0 "
                           "and fstrSupplyID = :s and WXD in (select WXD from Scgl_WaixieDetail "
                           "where round(coalesce(fdblProductQuantity, 0), 2) * :t > round(coalesce(fdbl3, 0), 2)")
                + wq::NotClosed(QStringLiteral("WXD"), QStringLiteral("WXD"), QStringLiteral("fintOrder"))
                + QStringLiteral(") order by WXD desc"),
            {{QStringLiteral("s"), supplierId}, {QStringLiteral("t"), tolerance}}};
}

// Filters on the closing mark and not on the received quantity, so a line received in full is
// still listed unless it is closed.
Statement LinesOfOrder(const QString &wxd)
{
    return {QStringLiteral("select WXD, fintOrder, fstrProductId, fstr5, fstrProductName, fstr2, fstrProductStyle, "
                           "fdblProductQuantity, coalesce(fdbl3, 0) as fdbl3, fstrProductUnit, fdblProductPrice, fdblProductMoney "
                           "from Scgl_WaixieDetail where WXD = :no")
                + wq::NotClosed(QStringLiteral("WXD"), QStringLiteral("WXD"), QStringLiteral("fintOrder"))
                + QStringLiteral(" order by fintOrder"),
            {{QStringLiteral("no"), wxd}}};
}

Statement TaxCodes()
{
    return {QStringLiteral("select fstr1, fstrRevenueName, fdblRevenueRate from RevenueCode where fstrRevenueType = :type "
                           "order by fstrRevenueId"),
            {{QStringLiteral("type"), QStringLiteral("进项税")}}};
}

Statement PaymentTerms()
{
    return {QStringLiteral("select PCName, PCDate, Pcfashion, fdbl1 from PaymentCondition where fstr1 = :kind order by PCDate"),
            {{QStringLiteral("kind"), QStringLiteral("付款")}}};
}

Statement ContactsOf(const QString &supplierId)
{
    return {QStringLiteral("select FstrLMName from SupplyLMInfo where fstrSupplyID = :s and FstrLMName <> '定义新的'"),
            {{QStringLiteral("s"), supplierId}}};
}

QString ReceiptOfOrder(db::Connection &con, const QString &wxd)
{
    auto r = con.exec(QStringLiteral("select RKD from CgGL_RKD_VIEW where FstrSrcId = :no order by RKD limit 1"),
                      {{QStringLiteral("no"), wxd}});
    return r.next() ? r.value(0).toString().trimmed() : QString();
}

void MarkPrinted(db::Connection &con, const QString &rkd)
{
    con.execute(QStringLiteral("update IWarehouseMaster set fbitRedOrBlue = 1 where RKD = :no"), {{QStringLiteral("no"), rkd}});
}

bool IsPrinted(db::Connection &con, const QString &rkd)
{
    auto r = con.exec(QStringLiteral("select coalesce(fbitPrint, 0) from IWarehouseMaster where RKD = :no"),
                      {{QStringLiteral("no"), rkd}});
    return r.next() && r.value(0).toInt() != 0;
}

Line ReadReceiptLine(const db::DataSet &d, int row)
{
    // A negative row reads the current record; otherwise the given row is read without moving the
    // cursor.
    auto v = [&d, row](const char *f) {
        return row < 0 ? d.value(QLatin1String(f)) : d.valueAt(row, d.fieldIndex(QLatin1String(f)));
    };
    Line l;
    l.price = v("fdblProductPrice").toDouble();
    l.netPrice = v("fdblbhsPrice").toDouble();
    l.quantity = v("fdblProductQuantity").toDouble();
    l.amount = v("fdblWBMoney").toDouble();
    l.base = v("fdblProductMoney").toDouble();
    l.taxRate = v("fdblsl").toDouble();
    l.tax = v("fdblslMoney").toDouble();
    l.taxBase = v("fdblslRMBMoney").toDouble();
    l.sheets = v("fdbl5").toDouble();
    l.style = v("fstrProductStyle").toString();
    l.unit = v("fstrProductUnit").toString();
    return l;
}

// Writes to the current record, so a line read by row number must be made current first. A field
// added to ReadReceiptLine needs its counterpart here.
void WriteReceiptLine(db::DataSet &d, const Line &l)
{
    d.setValue(QStringLiteral("fdblProductPrice"), l.price);
    d.setValue(QStringLiteral("fdblbhsPrice"), l.netPrice);
    d.setValue(QStringLiteral("fdblProductQuantity"), l.quantity);
    d.setValue(QStringLiteral("fdblWBMoney"), l.amount);
    d.setValue(QStringLiteral("fdblProductMoney"), l.base);
    d.setValue(QStringLiteral("fdblsl"), l.taxRate);
    d.setValue(QStringLiteral("fdblslMoney"), l.tax);
    d.setValue(QStringLiteral("fdblslRMBMoney"), l.taxBase);
    d.setValue(QStringLiteral("fdbl5"), l.sheets);
    d.setValue(QStringLiteral("fstrProductStyle"), l.style);
    d.setValue(QStringLiteral("fstrProductUnit"), l.unit);
}

} // namespace outrec
