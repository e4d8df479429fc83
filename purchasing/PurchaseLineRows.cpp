/*
 * Moves purchase lines and document totals between datasets and the plain structs the line model
 * calculates with, and builds receipt lines from what an order still has to receive. A row is read
 * into a PurchaseLine, the model changes it, and the figures that can change are written back. The
 * field names come from one LineFieldNames value per edition, which has to be the same for reading
 * and writing. For a carry, CarryOrderLines reads and recalculates the order's lines in memory,
 * and AppendCarriedLines then posts them to the receipt's rows. Reading and writing both skip a
 * field the dataset lacks, so documents with different columns share these functions.
 */
#include "purchasing/PurchaseLineRows.h"
#include "purchasing/PurchaseDocuRules.h"
#include "core/LineCloses.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include <cmath>

namespace purchase {

// The member defaults are the full edition's names, so the four that differ are replaced here and
// the rest of the code asks no further which edition it runs in.
LineFieldNames LineFieldNames::forEdition(bool simple)
{
    LineFieldNames n;
    if (simple) {
        n.count = QStringLiteral("fddbl5");
        n.countUnit = QStringLiteral("fdstr5");
        n.amount = QStringLiteral("fddblWBMoney");
        n.remark = QStringLiteral("fdstr2");
    }
    return n;
}

namespace {
// Below this an order line counts as received in full (a rounding of the six places the counts keep).
constexpr double kLeftToReceive = 0.0000005;

// A column the dataset lacks gives 0, as does a null or a text that is no number (QVariant's
// conversion). The caller can't tell these from a stored 0.
double num(const db::DataSet &ds, int row, const QString &field)
{
    const int i = ds.fieldIndex(field);
    return i < 0 ? 0.0 : ds.valueAt(row, i).toDouble();
}
// The text counterpart of num: a missing column and a null both come back as an empty string.
QString txt(const db::DataSet &ds, int row, const QString &field)
{
    const int i = ds.fieldIndex(field);
    return i < 0 ? QString() : ds.valueAt(row, i).toString();
}
// A value for a column the dataset lacks is dropped silently, so a misspelt field name shows up as
// a figure that is never saved, not as an error.
void set(db::DataSet &ds, const QString &field, const QVariant &v)
{
    if (ds.fieldIndex(field) >= 0)
        ds.setValue(field, v);
}
} // namespace

// Reads by row index, so the row need not be the current one and the cursor stays put. The
// material number is trimmed because an id of blanks has to count as no material.
PurchaseLine ReadLine(const db::DataSet &ds, int row, const LineFieldNames &n)
{
    PurchaseLine l;
    l.order = static_cast<int>(num(ds, row, QStringLiteral("fintOrder")));
    l.productId = txt(ds, row, QStringLiteral("fstrProductID")).trimmed();
    l.style = txt(ds, row, QStringLiteral("fstrProductStyle"));
    l.baseUnit = txt(ds, row, QStringLiteral("fstrjcdw"));
    l.auxUnit = txt(ds, row, n.countUnit);
    l.gramWeight = num(ds, row, QStringLiteral("fdblkcz"));
    l.auxQuantity = num(ds, row, n.count);
    l.quantity = num(ds, row, QStringLiteral("fdblProductQuantity"));
    l.priceExTax = num(ds, row, QStringLiteral("fdblbhsPrice"));
    l.price = num(ds, row, QStringLiteral("fdblProductPrice"));
    l.taxRate = num(ds, row, QStringLiteral("fdblsl"));
    l.amount = num(ds, row, n.amount);
    l.tax = num(ds, row, QStringLiteral("fdblslMoney"));
    l.taxBase = num(ds, row, QStringLiteral("fdblslRMBMoney"));
    l.baseMoney = num(ds, row, QStringLiteral("fdblProductMoney"));
    l.referencePrice = num(ds, row, QStringLiteral("fdblhsPrice"));
    l.discount = num(ds, row, QStringLiteral("fdblZkl"));
    l.stockQuantity = num(ds, row, QStringLiteral("fdbl4"));
    return l;
}

// The line number, material, base unit, gram weight and reference price are read by ReadLine but
// not written here: they are input to the model, and a new row has to get them elsewhere, as
// AppendCarriedLines does. The row is left unposted for the caller.
void WriteLine(db::DataSet &ds, const PurchaseLine &l, const LineFieldNames &n)
{
    if (!ds.isEditing())
        ds.edit();
    set(ds, QStringLiteral("fstrProductStyle"), l.style);
    set(ds, n.countUnit, l.auxUnit);
    set(ds, n.count, l.auxQuantity);
    set(ds, QStringLiteral("fdblProductQuantity"), l.quantity);
    set(ds, QStringLiteral("fdblbhsPrice"), l.priceExTax);
    set(ds, QStringLiteral("fdblProductPrice"), l.price);
    set(ds, QStringLiteral("fdblsl"), l.taxRate);
    set(ds, n.amount, l.amount);
    set(ds, QStringLiteral("fdblslMoney"), l.tax);
    set(ds, QStringLiteral("fdblslRMBMoney"), l.taxBase);
    set(ds, QStringLiteral("fdblProductMoney"), l.baseMoney);
    set(ds, QStringLiteral("fdblZkl"), l.discount);
    set(ds, QStringLiteral("fdbl4"), l.stockQuantity);
}

// Takes rows without a material too; sumTotals leaves those out, so callers need not filter. List
// index and row index are the same.
QList<PurchaseLine> ReadLines(const db::DataSet &ds, const LineFieldNames &n)
{
    QList<PurchaseLine> out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ReadLine(ds, r, n);
    return out;
}

// Without a current row the struct's defaults come back, with a rate of 1. With a row but an empty
// rate field the rate is 0, which users of the rate have to treat as 1.
DocumentTotals ReadTotals(const db::DataSet &m)
{
    DocumentTotals t;
    const int row = m.currentRow();
    if (row < 0)
        return t;
    t.rate = num(m, row, QStringLiteral("fdblRMBHL"));
    t.beforeDiscount = num(m, row, QStringLiteral("fdbl1"));
    t.furtherAmount = num(m, row, QStringLiteral("fdbl2"));
    t.discountRate = num(m, row, QStringLiteral("fdbl3"));
    t.discount = num(m, row, QStringLiteral("fdbl4"));
    t.taxTotal = num(m, row, QStringLiteral("fdbl5"));
    t.furtherTax = num(m, row, QStringLiteral("fdblFyS"));
    t.total = num(m, row, QStringLiteral("fdblWbMoney"));
    return t;
}

// The rate, the further amount and the further tax are not written back: they are the header's own
// entries, and the totals are worked out around them.
void WriteTotals(db::DataSet &m, const DocumentTotals &t)
{
    if (!m.isEditing())
        m.edit();
    set(m, QStringLiteral("fdbl1"), t.beforeDiscount);
    set(m, QStringLiteral("fdbl3"), t.discountRate);
    set(m, QStringLiteral("fdbl4"), t.discount);
    set(m, QStringLiteral("fdbl5"), t.taxTotal);
    set(m, QStringLiteral("fdblWbMoney"), t.total);
}

// Both sides are upper-cased, so the case in which a grid spells its field does not matter. The
// edition's names decide the first three: in the simple edition "fddbl5" is the count, while
// "fdbl5" falls through to Other and triggers no recalculation.
LineColumn ColumnOfField(const QString &field, const LineFieldNames &n)
{
    const QString f = field.toUpper();
    if (f == n.count.toUpper()) return LineColumn::AuxQuantity;
    if (f == n.countUnit.toUpper()) return LineColumn::AuxUnit;
    if (f == n.amount.toUpper()) return LineColumn::Amount;
    if (f == QLatin1String("FSTRPRODUCTSTYLE")) return LineColumn::Size;
    if (f == QLatin1String("FDBLPRODUCTPRICE")) return LineColumn::Price;
    if (f == QLatin1String("FDBLPRODUCTQUANTITY")) return LineColumn::Quantity;
    if (f == QLatin1String("FDBLBHSPRICE")) return LineColumn::PriceExTax;
    if (f == QLatin1String("FSTRGRRZ")) return LineColumn::TaxCode;
    return LineColumn::Other;
}

// Selects the order's lines, skips those not asked for or already received, copies the descriptive
// fields and prices, then settles count, quantity and money in that order, since each step uses
// the one before. The receipt is not touched here.
QList<CarriedLine> CarryOrderLines(db::Connection &con, const QString &orderNo, const QList<int> &lines,
                                   const PurchaseLineModel &model, double rate, bool simple)
{
    const LineFieldNames n = LineFieldNames::forEdition(simple);
    QList<CarriedLine> out;
    // The two subselects use the same order and limit, so warehouse id and name come from the same
    // stock row. A material without a stock row gives nulls, which become empty strings, and its
    // line is still carried.
    auto r = con.exec(QStringLiteral("select d.*, (select s.fstrOhID from StockInit s where s.FSTRPRODUCTID = d.fstrProductID "
                                     "order by s.fintID limit 1) as ck_id, (select s.fstrohname from StockInit s "
                                     "where s.FSTRPRODUCTID = d.fstrProductID order by s.fintID limit 1) as ck_name "
                                     "from StockOrderDetail d where d.SOD = :no order by d.fintOrder"),
                      {{QStringLiteral("no"), orderNo}});
    while (r.next()) {
        const int lineNo = r.value(QStringLiteral("fintOrder")).toInt();
        if (!lines.isEmpty() && !lines.contains(lineNo))
            continue;
        // Only what is left to receive is carried: a line received in full (or past its count)
        // would come at nothing or below it, and a receipt line below nothing takes stock away.
        const double count = r.value(n.count).toDouble();
        const double arrived = r.value(QStringLiteral("fdblArriveQuantity")).toDouble();
        // The tolerance absorbs floating-point remainders: a count of 0.8 with arrivals of 0.1 +
        // 0.7 can leave about 1e-16, which a plain test against 0 would carry as a line.
        if (count - arrived <= kLeftToReceive)
            continue;
        CarriedLine c;
        PurchaseLine &l = c.line;
        l.productId = r.value(QStringLiteral("fstrProductID")).toString().trimmed();
        l.style = r.value(QStringLiteral("fstrProductStyle")).toString();
        l.baseUnit = r.value(QStringLiteral("fstrjcdw")).toString();
        l.auxUnit = r.value(n.countUnit).toString();
        l.gramWeight = r.value(QStringLiteral("fdblkcz")).toDouble();
        l.priceExTax = r.value(QStringLiteral("fdblbhsPrice")).toDouble();
        l.price = r.value(QStringLiteral("fdblProductPrice")).toDouble();
        l.taxRate = r.value(QStringLiteral("fdblsl")).toDouble();
        l.referencePrice = r.value(QStringLiteral("fdblhsPrice")).toDouble();
        l.discount = r.value(QStringLiteral("fdblZkl")).toDouble();
        c.name = r.value(QStringLiteral("fstrProductName")).toString();
        c.customItem = simple ? QString() : r.value(QStringLiteral("fstrmlbh")).toString();
        c.productUnit = r.value(QStringLiteral("fstrProductUnit")).toString();
        c.taxCode = r.value(QStringLiteral("fstrgrrz")).toString();
        c.memo = r.value(n.remark).toString();
        c.warehouseId = r.value(QStringLiteral("ck_id")).toString();
        c.warehouseName = r.value(QStringLiteral("ck_name")).toString();
        c.sourceNo = orderNo;
        c.sourceLine = lineNo;
        // The order's price is kept apart from the line's own, so it stays on the receipt row when
        // that price is edited later.
        c.sourcePrice = l.price;
        // With no arrivals the order's quantity is taken as it stands, so one that differs from
        // the size's conversion survives. Otherwise it has to fit the remaining count: 100 ordered
        // and 40 arrived carries 60, and the quantity is worked out anew for 60.
        if (arrived == 0) {
            l.auxQuantity = count;
            l.quantity = r.value(QStringLiteral("fdblProductQuantity")).toDouble();
        } else {
            l.auxQuantity = count - arrived;
            l.quantity = model.carriedQuantity(l.style, c.productUnit, l.gramWeight, l.auxQuantity);
        }
        // Has to follow the quantity and the prices. The order's amounts are not copied, because
        // they belong to the full quantity and to the order's rate.
        model.lineMoney(l, rate);
        out << c;
    }
    return out;
}

// A row without a material is left as it is. The method neither starts an edit nor posts; it sets
// its fields in the current row.
void CompleteLineRow(db::Connection &con, db::DataSet &ds, const PurchaseLineModel &model, const LineFieldNames &names, bool simple)
{
    const QString id = ds.value(QStringLiteral("fstrProductID")).toString().trimmed();
    if (id.isEmpty())
        return;
    if (simple && model.kind() == DocKind::Order) {
        ds.setValue(QStringLiteral("fdstr1"), MaterialGroupName(con, id));
        return;
    }
    PurchaseLine line = ReadLine(ds, ds.currentRow(), names);
    // Just the two completed figures go back, not the whole line through WriteLine, so the other
    // fields keep what was entered.
    model.completeLine(line, MaterialPurchaseFactor(con, id));
    ds.setValue(QStringLiteral("fdbl4"), line.stockQuantity);
    ds.setValue(QStringLiteral("fdblZkl"), line.discount);
}

// Uses the same difference and threshold as CarryOrderLines; the two have to change together, or a
// push could be offered that carries nothing. It stops at the first open line, and an order
// without lines gives false.
bool OrderLeftToReceive(db::Connection &con, const QString &orderNo, bool simple)
{
    // The count column is the edition's own name from the fixed field list, never typed text.
    const LineFieldNames n = LineFieldNames::forEdition(simple);
    auto r = con.exec(QStringLiteral("select %1, fdblArriveQuantity from StockOrderDetail where SOD = :no").arg(n.count),
                      {{QStringLiteral("no"), orderNo}});
    while (r.next())
        if (r.value(0).toDouble() - r.value(1).toDouble() > kLeftToReceive)
            return true;
    return false;
}

// Sets the fields WriteLine leaves out, then calls it for the rest. The source order and line
// number go along, tying each receipt row to its order line.
void AppendCarriedLines(db::DataSet &ds, const QList<CarriedLine> &carried, const LineFieldNames &n)
{
    for (const CarriedLine &c : carried) {
        ds.append();
        set(ds, QStringLiteral("fstrProductID"), c.line.productId);
        set(ds, QStringLiteral("fstrProductName"), c.name);
        set(ds, QStringLiteral("fstrjcdw"), c.line.baseUnit);
        set(ds, QStringLiteral("fdblkcz"), c.line.gramWeight);
        set(ds, QStringLiteral("fdblhsPrice"), c.line.referencePrice);
        set(ds, QStringLiteral("fstrmlbh"), c.customItem);
        set(ds, QStringLiteral("fstrProductUnit"), c.productUnit);
        set(ds, QStringLiteral("fstrgrrz"), c.taxCode);
        set(ds, QStringLiteral("fstrMemo"), c.memo);
        set(ds, QStringLiteral("fstrckid"), c.warehouseId);
        set(ds, QStringLiteral("fstrckName"), c.warehouseName);
        set(ds, QStringLiteral("FstrSrcId"), c.sourceNo);
        set(ds, QStringLiteral("FstrSrcOrder"), QString::number(c.sourceLine));
        set(ds, QStringLiteral("fdblProductPrice2"), c.sourcePrice);
        // Comes before the post so that size, count, prices and money are saved with the new row
        // in one go.
        WriteLine(ds, c.line, n);
        ds.post();
    }
}

// Lines closed by hand ("调整" in the open-line list) are offered no more.
QString OpenOrdersSql(bool simple)
{
    // The supplier's orders first (by its index), then each one's lines by the order's key: a
    // list of every open line of every order would be read in whole before the first row.
    return QStringLiteral("select * from StockOrderMaster where coalesce(fbitIsCheck, 0) <> 0 and coalesce(fbitbillzf, 0) = 0 "
                          "and fstrSupplyID = :supplier and exists (select 1 from StockOrderDetail d where d.SOD = StockOrderMaster.SOD "
                          "and round(coalesce(d.%1, 0), 2) * cast(:tolerance as numeric) > round(coalesce(d.fdblArriveQuantity, 0), 2)%2) "
                          "order by SOD desc")
        .arg(simple ? QStringLiteral("fddbl5") : QStringLiteral("fdbl5"),
             wq::NotClosed(QStringLiteral("SOD"), QStringLiteral("d.SOD"), QStringLiteral("d.fintOrder")));
}

// The count is named fdbl5 in both editions, so the reader needs one name. Lines received in full
// stay in the list: 50 ordered and 50 arrived shows 0 left, and 55 arrived shows -5.
QString OrderLinesSql(bool simple)
{
    return QStringLiteral("select fintOrder, fstrProductID, fstrProductName, fstrProductStyle, %1 as fdbl5, fstrProductUnit, "
                          "fdblProductPrice, coalesce(fdblArriveQuantity, 0) as fdblArriveQuantity, "
                          "coalesce(%1, 0) - coalesce(fdblArriveQuantity, 0) as fdblNotArriveQuantity "
                          "from StockOrderDetail where SOD = :no%2 order by fintOrder")
        .arg(simple ? QStringLiteral("fddbl5") : QStringLiteral("fdbl5"),
             wq::NotClosed(QStringLiteral("SOD"), QStringLiteral("StockOrderDetail.SOD"), QStringLiteral("StockOrderDetail.fintOrder")));
}

// The header is read first so that its rate and further amounts are in the struct when the lines
// are summed.
void SumLineTotals(db::DataSet &master, const db::DataSet &lines, const LineFieldNames &names)
{
    DocumentTotals totals = ReadTotals(master);
    PurchaseLineModel::sumTotals(ReadLines(lines, names), totals);
    WriteTotals(master, totals);
    // Follows WriteTotals, which has put the master into edit state. A total of 100 at a rate of 7
    // gives 700; at a rate of 0 it stays 100 instead of becoming nothing.
    master.setValue(QStringLiteral("fdblBillMoney"), RoundMoney(totals.rate == 0 ? totals.total : totals.rate * totals.total));
}

} // namespace purchase
