/*
 * Computes the figures of an outsourcing order and supplies the column maps and SQL that fill it.
 * For a typed cell, ColumnOfField names the column, ReadLine loads the figures, KeyUp applies the
 * edit and WriteLine puts the result back; when KeyUp asks for a recalculation, RecalcLine has to
 * run before RecalcTotals, which needs the new amount. Rows picked elsewhere become line values
 * through the maps. The calculations work on the structs passed in and keep no state between
 * calls.
 */
#include "production/Manu_OutProcess_Rules.h"
#include "platform/data/DataSet.h"
#include "core/Approvals.h"
#include "core/BillAudit.h"
#include "core/TextUtils.h"
#include "platform/data/Connection.h"
#include "platform/data/Dialect.h"

namespace outprocess {

namespace {
const QChar FullStop(0x3002); // "。"

// Takes its argument by value, so the caller's text stays as it was. The full stop of a Chinese
// keyboard thus works as a decimal point: "12。5" becomes "12.5".
QString withStops(QString s)
{
    s.replace(FullStop, u'.');
    return s;
}

// A typed number; false when the text is none.
bool readNumber(const QString &text, double &out)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (ok)
        out = v;
    return ok;
}

// Keeps a key that leaves the number as it was from counting as an edit: "12.0" typed over 12
// changes nothing.
bool differs(double typed, double stored)
{
    return CompareFloat6(typed, stored) != 0;
}
} // namespace

// The name is upper-cased first, so any spelling of the case matches; the literals compared here
// must therefore stay in capitals.
Column ColumnOfField(const QString &field)
{
    const QString f = field.toUpper();
    if (f == QLatin1String("FDBLPRODUCTPRICE"))
        return Column::Price;
    if (f == QLatin1String("FDBLFALIAOQUANTITY"))
        return Column::Sheets;
    if (f == QLatin1String("FSTRPRODUCTSTYLE"))
        return Column::Style;
    if (f == QLatin1String("FDBLPRODUCTQUANTITY"))
        return Column::Quantity;
    if (f == QLatin1String("FDBLPRODUCTMONEY"))
        return Column::Money;
    return Column::Other;
}

bool SplitSize(const QString &size, double &width, double &length)
{
    const QString s = withStops(size).trimmed();
    // The split is at the first "*", so "10*20*30" leaves "20*30" as the length, which is no
    // number, and the result is false.
    const int star = s.indexOf(u'*');
    if (star < 0)
        return false;
    const QString w = s.left(star).trimmed();
    const QString l = s.mid(star + 1).trimmed();
    if (l.isEmpty())
        return false;
    bool okW = false, okL = false;
    // Both outputs are overwritten even when a part fails to parse (the failed one becomes 0), so
    // callers may use them only after a true result.
    width = w.toDouble(&okW);
    length = l.toDouble(&okL);
    return okW && okL;
}

// Only the passed line is changed; the caller stores it and acts on the outcome flags. An early
// return with both flags false means the key had no effect on the line, though editorText still
// carries the converted text.
KeyOutcome KeyUp(Line &line, Column column, const QString &text, const Edition &edition)
{
    KeyOutcome out;
    out.editorText = withStops(text);
    // A text ending in "." is taken as still being typed: "12." waits for the next digit. This
    // holds for sizes too, not just numbers.
    if (column == Column::Other || out.editorText.endsWith(u'.'))
        return out;
    const QString t = out.editorText.trimmed();
    // A lone sign has to be caught here, because the simple edition would otherwise read it as 0
    // below and overwrite the stored figure before the digits arrive.
    if (edition.simple && (t == QLatin1String("-") || t == QLatin1String("+")))
        return out;
    double typed = 0;
    if (column != Column::Style && !readNumber(t, typed)) {
        // The simple edition reads a text that is no number as 0; the full one waits for a number.
        if (!edition.simple)
            return out;
        // An emptied cell therefore sets the column to 0 in the simple edition, while the full
        // edition keeps the stored value.
        typed = 0;
    }
    // Holds the amount and spreads it over the new quantity: amount 100 with quantity 4 gives
    // price 25. A zero quantity leaves the price alone instead of dividing by it. The price is not
    // rounded here, unlike the one derived from a typed amount.
    auto derivePrice = [&line] {
        if (line.quantity != 0)
            line.price = line.amount / line.quantity;
    };
    switch (column) {
    case Column::Price:
        if (!differs(typed, line.price))
            return out;
        line.price = typed;
        out.changed = out.recalculate = true;
        return out;
    case Column::Sheets: {
        if (!differs(typed, line.sheets))
            return out;
        line.sheets = typed;
        out.changed = true;
        // Without a size the goods are counted by the sheet: 200 sheets give quantity 200 in "张".
        // With a size they are measured by area.
        if (!line.style.trimmed().contains(u'*')) {
            line.quantity = RoundQty(line.sheets);
            line.unit = QStringLiteral("张");
        } else {
            line.style = withStops(line.style);
            double w = 0, l = 0;
            // With an unusable size such as "50*" the new sheet count is kept, but quantity, unit
            // and price stay as they were and no recalculation is asked for.
            if (!SplitSize(line.style, w, l))
                return out;
            // The divisor turns the size unit into square metres. "50*70" with 200 sheets gives 70
            // * (50 * 200) / 10000 = 70 m2; in millimetres "500*700" gives 700 * (500 * 200) /
            // 1000000 = 70 as well.
            const double divisor = edition.simple && edition.adhesiveUnit.trimmed() == QLatin1String("mm") ? 1000000.0 : 10000.0;
            line.quantity = RoundQty(l * (w * line.sheets) / divisor);
            line.unit = QStringLiteral("m2");
        }
        derivePrice();
        out.recalculate = true;
        return out;
    }
    case Column::Style: {
        // There is no comparison with the old text, so every key that gets this far marks the line
        // as changed. The size is stored even while incomplete; the area rules wait until both
        // parts are numbers.
        line.style = out.editorText;
        out.changed = true;
        if (!line.style.trimmed().contains(u'*'))
            return out;
        double w = 0, l = 0;
        if (!SplitSize(line.style, w, l))
            return out;
        // Here a complete size only switches the unit; the quantity follows when the sheet count
        // is next changed.
        if (edition.simple) {
            line.unit = QStringLiteral("m2");
            return out;
        }
        // The area comes from the delivery quantity, not the sheet count: "50*70" with delivery
        // 1000 gives 350 m2. A line without a delivery quantity keeps its quantity, but its unit
        // and price are still updated.
        if (line.delivery != 0)
            line.quantity = RoundQty(l * (w * line.delivery) / 10000.0);
        line.unit = QStringLiteral("m2");
        derivePrice();
        out.recalculate = true;
        return out;
    }
    case Column::Quantity:
        if (!differs(typed, line.quantity))
            return out;
        line.quantity = typed;
        derivePrice();
        out.changed = out.recalculate = true;
        return out;
    case Column::Money:
        if (!differs(typed, line.amount))
            return out;
        line.amount = typed;
        // An amount or quantity of 0 keeps the old price, so clearing the amount does not wipe it.
        if (line.amount != 0 && line.quantity != 0)
            line.price = RoundPrice(line.amount / line.quantity);
        // No recalculation is requested: RecalcLine would work the amount out again from the
        // rounded price and could replace the figure just typed.
        out.changed = true;
        return out;
    case Column::Other:
        break;
    }
    return out;
}

Line ReadLine(const db::DataSet &d)
{
    Line l;
    l.price = d.value(QStringLiteral("fdblProductPrice")).toDouble();
    l.quantity = d.value(QStringLiteral("fdblProductQuantity")).toDouble();
    l.amount = d.value(QStringLiteral("fdblProductMoney")).toDouble();
    l.sheets = d.value(QStringLiteral("fdblFaliaoQuantity")).toDouble();
    l.delivery = d.value(QStringLiteral("fdblJiaoHuoQuantity")).toDouble();
    l.baseMoney = d.value(QStringLiteral("Fdbl1")).toDouble();
    l.style = d.value(QStringLiteral("fstrProductStyle")).toString();
    l.unit = d.value(QStringLiteral("fstrProductUnit")).toString();
    return l;
}

// The delivery quantity is not written back, as the rules only read it.
void WriteLine(db::DataSet &d, const Line &l)
{
    d.setValue(QStringLiteral("fdblProductPrice"), l.price);
    d.setValue(QStringLiteral("fdblProductQuantity"), l.quantity);
    d.setValue(QStringLiteral("fdblProductMoney"), l.amount);
    d.setValue(QStringLiteral("fdblFaliaoQuantity"), l.sheets);
    d.setValue(QStringLiteral("fstrProductStyle"), l.style);
    d.setValue(QStringLiteral("fstrProductUnit"), l.unit);
    d.setValue(QStringLiteral("Fdbl1"), l.baseMoney);
}

// With price 2.5, quantity 100 and rate 5, the base money is 250 and the amount 50.
void RecalcLine(Line &line, double rate)
{
    line.baseMoney = RoundMoney(line.price * line.quantity);
    if (rate != 0)
        line.amount = RoundMoney(line.baseMoney / rate);
}

// The other lines' sum must leave out the current line, or its amount counts twice. With 900 from
// other lines, amount 100, discount rate 5 and other costs 20: 1000 before discount, discount 50,
// total 970.
void RecalcTotals(Totals &totals, double otherLinesSum, double lineAmount)
{
    totals.beforeDiscount = RoundMoney(otherLinesSum + lineAmount);
    totals.discount = RoundMoney(totals.discountRate * totals.beforeDiscount / 100);
    totals.total = RoundMoney(totals.other + totals.beforeDiscount - totals.discount);
}

// The discount is used as it stands and not worked out again from its rate. An empty list gives a
// before-discount sum of 0.
void SaveTotals(Totals &totals, const QList<double> &amounts)
{
    double sum = 0;
    for (double a : amounts)
        sum += a;
    totals.beforeDiscount = RoundToDecimals(sum, 2);
    totals.total = totals.other + totals.beforeDiscount - totals.discount;
}

QStringList LineTable()
{
    return {QStringLiteral("CREATE TABLE #Scgl_WaixieDetail (WXD char(15), fintOrder int)")};
}

// The quantity fills both the line quantity and the delivery quantity, so KeyUp has a piece count
// for its area rule when a size is typed later.
const docform::ColumnMap &PendingProcessToLine()
{
    static const docform::ColumnMap map{
        // process row        order line
        {"GZD",              "fstrSrcId"},
        {"fstrGxName",       "fstr2"},
        {"fdblQty",          "fdblProductQuantity"},
        {"fdblQty",          "fdblJiaoHuoQuantity"},
        {"GZD",              "fstrProductId"},
        {"Fstr2",            "fstrmemo"},
        {"fstrProductNames", "fstrProductName"},
        {"fstrBjName",       "fstr1"},
        {"Fstr1",            "fstr3"},
        {"fdbl2",            "fdblProductMoney"},
        {"fdbl2",            "fdbl4"},
        {"fstrUnit",         "fstrProductUnit"},
        {"Fstr3",            "fstr5"},
        {"FstrCustomerName", "fstrSrcType"},
        {"fdatFinishDate",   "fdblJiaoHuoTime"},
        {"fstrSrcKey",       "fstrSrcKey"},
    };
    return map;
}

// Column names such as fstr1 and fstr2 occur on both sides with different meanings: the picker's
// fstr1 becomes fstrSrcId, while the line's fstr1 comes from fstrBjName.
const docform::ColumnMap &TicketProcessToLine()
{
    static const docform::ColumnMap map{
        // picker row    order line
        {"fstr1",       "fstrSrcId"},
        {"fintOrder1",  "fintOrder1"},
        {"fstrgxname",  "fstr2"},
        {"fstrgxmemo",  "fstrmemo"},
        {"fstr2",       "fstrProductName"},
        {"fstrBjName",  "fstr1"},
    };
    return map;
}

const docform::ColumnMap &SupplierToOrder()
{
    static const docform::ColumnMap map{
        // supplier                 order header
        {"fstrSupplyID",           "fstrSupplyID"},
        {"fstrSupplyName",         "fstrSupplyName"},
        {"fstrSupplyAddressName",  "fstrSupplyAddressName"},
        {"fstrLxrTel1",            "fstrOfficePhotoNo"},
        {"fstrSupplyContactName",  "fstrSupplyContactName"},
        {"fstrCgid",               "fstr5"},
        {"fstrCgName",             "fstr1"},
        {"fstrPayDate",            "fstrFkMode"},
        {"fstrPaymentCondition",   "fstrFkModeid"},
        {"fstrFaxNumber",          "fstr2"},
    };
    return map;
}

// The sources are exactly the columns PayTermsSql selects, so a new pair here needs its column
// there. SupplierToOrder fills fstrFkMode and the payment mode id too, so whichever is applied
// last decides them.
const docform::ColumnMap &PayTermsToOrder()
{
    static const docform::ColumnMap map{
        // payment terms  order header
        {"PCName",       "fstrFkModeID"},
        {"PCDate",       "fdblFkTs"},
        {"Pcfashion",    "fstrFkMode"},
        {"fdbl1",        "fdblFkMonth"},
    };
    return map;
}

const docform::ColumnMap &TicketLineToLine()
{
    static const docform::ColumnMap map{
        // ticket line        order line
        {"fstrProductName",  "fstrProductName"},
        {"GZD",              "fstrSrcId"},
        {"fstrManualID",     "fstr5"},
        {"fstrCustomerName", "fstrSrcType"},
        {"fstrCustomerName", "fstrWaixieType"},
        {"fdatJhdate",       "fdblJiaoHuoTime"},
    };
    return map;
}

namespace {
// The map read as the line columns it fills from a row (names matched without case).
QVariantMap mapped(const docform::ColumnMap &map, const QVariantMap &row)
{
    QVariantMap out;
    // Row keys must be lower case, since the source name is lowered before the lookup. A source
    // missing from the row still inserts its target, with an invalid value. Results go to a
    // separate map, so one pair never feeds another.
    for (const docform::ColumnPair &p : map)
        out.insert(QLatin1String(p.target), row.value(QString::fromLatin1(p.source).toLower()));
    return out;
}
} // namespace

QVariantMap LineFromProcessRow(const QVariantMap &row)
{
    return mapped(PendingProcessToLine(), row);
}

QString PartBase(const QString &part)
{
    const int dash = part.indexOf(u'-');
    return dash < 0 ? part : part.left(dash);
}

double PartQuantity(db::Connection &con, const QString &ticket, const QString &part)
{
    // The ticket stores parts under their base name, so "A-2" is looked up as "A". If several rows
    // match, the one with the lowest fintOrder counts.
    auto r = con.exec(QStringLiteral("select fdbl3 from WorkBillControlGx where GZD = :t and trim(fstrBj) = :bj"
                                     " order by fintOrder"),
                      {{QStringLiteral("t"), ticket.trimmed()}, {QStringLiteral("bj"), PartBase(part).trimmed()}});
    return r.next() ? r.value(0).toDouble() : 0.0;
}

QVariantMap LineFromTicketProcessRow(const QVariantMap &row)
{
    QVariantMap out = mapped(TicketProcessToLine(), row);
    out.insert(QStringLiteral("state"), 0);
    // The full part name stays in fstr1 through the map, while this holds the group: "A-2" gives
    // fstr1 "A-2" and fstrIsSel "A". The key is read in lower case, as in mapped.
    out.insert(QStringLiteral("fstrIsSel"), PartBase(row.value(QStringLiteral("fstrbjname")).toString()));
    return out;
}

QString PickUpModesSql()
{
    return QStringLiteral("select fstrDeliverName from DeliverGood order by fstrDeliverName");
}

QString PayTermsSql()
{
    return QStringLiteral("select PCName, PCDate, Pcfashion, fdbl1 from PaymentCondition where fstr1 = :kind order by PCDate");
}

QVariantMap PayTermsParams()
{
    return {{QStringLiteral("kind"), QStringLiteral("付款")}};
}

QString AuditedTicketLinesSql()
{
    // A null audit mark counts as not audited. The :kind value comes from
    // AuditedTicketLinesParams.
    return QStringLiteral("select * from View_Scgl_Gzd where coalesce(fbitIsCheck, 0) <> 0 and fstrBilltype = :kind "
                          "order by GZD desc");
}

QVariantMap AuditedTicketLinesParams()
{
    return {{QStringLiteral("kind"), QStringLiteral("工单")}};
}

void InstallOutProcessRules()
{
    // The callback captures nothing and queries on the connection it is handed, so it can outlive
    // this call. An unknown order number yields an empty map, an order without a total yields 0.
    approval::SetApprovalFigures(QStringLiteral("WXD"), [](db::Connection &con, const QString &billNo) {
        QVariantMap out;
        auto r = con.exec(QStringLiteral("select coalesce(fdblBillMoney, 0) from Scgl_WaixieMaster where WXD = :no"),
                          {{QStringLiteral("no"), billNo}});
        if (r.next())
            out.insert(QStringLiteral("单据总额(元)"), r.value(0).toDouble());
        return out;
    });
}

} // namespace outprocess
