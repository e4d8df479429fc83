/*
 * Keeps the opening rows of materials and products so that, after an add or a change, opening plus
 * movements gives the quantity typed. WriteMaterial and WriteProduct check the key, read the
 * movements inside a transaction, store the typed figure less those movements, commit and then
 * log; MaterialStock and ProductStock add the two parts up again. Materials go by material, style
 * and warehouse and also carry sheets and money; products go by customer, product and style and
 * carry a quantity alone. Writers and readers must match keys in the same way, or the stock shown
 * would differ from the figure typed.
 */
#include "core/OpeningStock.h"
#include "core/CommonSql.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include <QDateTime>
#include <QStringList>
#include <cmath>

namespace openingstock {

namespace {

bool isSizeNumber(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!c.isDigit() && c != u'.' && c != u'*')
            return false;
    return true;
}

// An unknown warehouse gives an empty code, on which materialMovements goes by the warehouse's
// name instead.
QString warehouseCode(db::Connection &con, const QString &name)
{
    auto r = con.exec(QStringLiteral("select WhCode from Warehouse where WhName = :n"), {{QStringLiteral("n"), name}});
    return r.next() ? r.value(0).toString().trimmed() : QString();
}

// What the key's audited movements add up to: quantity, sheets, money and the first day.
struct Movements
{
    double quantity = 0, sheets = 0, money = 0;
    QDateTime first;
};

// A movement is matched by warehouse code when there is one and by name only when the code is
// empty, never by both. Rows with a non-blank fstrDefine are left out. Without matching rows the
// sums are 0 and the first day is null, so first stays invalid.
Movements materialMovements(db::Connection &con, const QString &material, const QString &style, const QString &whCode,
                            const QString &warehouse)
{
    auto r = con.exec(QStringLiteral("select coalesce(sum(fdblSl), 0), coalesce(sum(fdblJs), 0), coalesce(sum(fdblMoney), 0), "
                                     "min(fdatDate) from Kcgl_CalcKc "
                                     "where fstrProductID = :p and coalesce(fstrProductStyle, '') = :s "
                                     "and coalesce(fstrDefine, '') = '' "
                                     "and ((:oh <> '' and coalesce(fstrOhID, '') = :oh) or (:oh = '' and fstrOhName = :w))"),
                      {{QStringLiteral("p"), material.trimmed()},
                       {QStringLiteral("s"), style.trimmed()},
                       {QStringLiteral("oh"), whCode},
                       {QStringLiteral("w"), warehouse}});
    Movements m;
    if (r.next()) {
        m.quantity = r.value(0).toDouble();
        m.sheets = r.value(1).toDouble();
        m.money = r.value(2).toDouble();
        m.first = r.value(3).toDateTime();
    }
    return m;
}

// The opening rows a key holds now: quantity, money and the earliest day.
struct Opening
{
    double quantity = 0, money = 0;
    QDateTime day;
    bool any = false;
};

// The condition is joined into the SQL as text, so it must be fixed text of the code, with the
// key's values passed through the bindings. A key may hold several rows; their figures are summed
// and the earliest day taken.
Opening openingOf(db::Connection &con, const QString &where, const QVariantMap &key)
{
    auto r = con.exec(QStringLiteral("select count(*), coalesce(sum(fdblQcsl), 0), coalesce(sum(fdblQcje), 0), min(fdatPdDate) "
                                     "from StockInit where ") + where, key);
    Opening o;
    if (r.next()) {
        o.any = r.value(0).toInt() > 0;
        o.quantity = r.value(1).toDouble();
        o.money = r.value(2).toDouble();
        o.day = r.value(3).toDateTime();
    }
    return o;
}

// Rounds money to two places, halves away from zero: 12.346 gives 12.35 and -12.346 gives -12.35.
double fen(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// Blanks around stored codes are trimmed in the SQL and those of the arguments here, and a null
// style or customer matches a blank one. The conditions on CpStockInit in WriteProduct and
// ProductStock follow the same rule and must change together with this one.
double productMovements(db::Connection &con, const QString &customerId, const QString &product, const QString &style)
{
    auto r = con.exec(QStringLiteral("select coalesce(sum(fdblSl), 0) from Kcgl_CalcCPKc where trim(fstrProductID) = :p "
                                     "and coalesce(trim(fstrProductStyle), '') = :s "
                                     "and trim(coalesce(fstrCustomerID, '')) = :c"),
                      {{QStringLiteral("p"), product.trimmed()},
                       {QStringLiteral("s"), style.trimmed()},
                       {QStringLiteral("c"), customerId.trimmed()}});
    return r.next() ? r.value(0).toDouble() : 0.0;
}

QString figure(double v)
{
    // Twelve significant digits keep the noise of doubles out of the log: 0.1 + 0.2 is written as
    // 0.3.
    return QString::number(v, 'g', 12);
}

} // namespace

std::optional<double> SheetsToQuantity(double gramWeight, double sheets, const QString &size, const QString &unit)
{
    // Written as a negation so that a NaN weight is refused along with zero and below.
    if (!(gramWeight > 0))
        return std::nullopt;
    const QString s = size.trimmed();
    const int star = s.indexOf(u'*');
    // A size without a star has no width and length to reckon with, so the number of sheets itself
    // is the quantity.
    if (star < 0)
        return sheets;
    const QString width = s.left(star);
    const QString length = s.mid(star + 1);
    if (length.isEmpty() || !isSizeNumber(width + u'*' + length))
        return std::nullopt;
    bool okW = false, okL = false;
    const double w = width.toDouble(&okW);
    const double l = length.toDouble(&okL);
    if (!okW || !okL)
        return std::nullopt;
    // The unit 吨 takes a divisor a thousand times larger. At weight 200, 1000 sheets of 1000*700
    // give 140, or 0.14 in 吨; every other unit takes the smaller divisor.
    const double divisor = unit.trimmed() == QStringLiteral("吨") ? 1e12 : 1e9;
    return gramWeight * sheets * w * l / divisor;
}

MaterialUnit MaterialUnitOf(db::Connection &con, const QString &material)
{
    MaterialUnit u;
    auto r = con.exec(QStringLiteral("select fdblxs, fstrproductUnit from Product where fstrProductID = :p"),
                      {{QStringLiteral("p"), material}});
    // An unknown material returns the struct as constructed. A null weight reads as 0, which
    // SheetsToQuantity refuses.
    if (r.next()) {
        u.gramWeight = r.value(0).toDouble();
        u.unit = r.value(1).toString().trimmed();
    }
    return u;
}

void WriteMaterial(db::Connection &con, Operation op, const MaterialRow &row, const QDateTime &now)
{
    const QString material = row.material.trimmed();
    const QString style = row.style.trimmed();
    const QString warehouse = row.warehouse.trimmed();
    // Thrown before the transaction opens, so a blank key reads and writes nothing.
    if (material.isEmpty() || warehouse.isEmpty())
        throw db::DbError(QStringLiteral("物料代码和仓库名称不能为空"));
    const QVariantMap key{{QStringLiteral("p"), material}, {QStringLiteral("s"), style}, {QStringLiteral("w"), warehouse}};
    const QString where = QStringLiteral("FSTRPRODUCTID = :p and coalesce(fstrproductstyle, '') = :s and fstrohname = :w");
    {
        // The stored figure is a difference, right only for the movements it was reckoned from, so
        // reading and writing belong in one transaction. An exception leaves the block before the
        // commit and before the log entry.
        db::Transaction tx(con);
        const QString whCode = warehouseCode(con, warehouse);
        const Movements moved = materialMovements(con, material, style, whCode, warehouse);
        // Must be read before the delete further down, as the average cost, the money and the day
        // are all taken from the old rows.
        const Opening opening = openingOf(con, where, key);
        // The typed figure is what the store holds now; its worth is that quantity at what the
        // key's goods cost on average (the opening's own price where nothing is held), so a count
        // that finds what the books say changes no money, and a changed count moves the worth by
        // the change. The opening row carries the difference to what the movements are worth.
        const double heldQuantity = opening.quantity + moved.quantity;
        const double heldMoney = opening.money + moved.money;
        // The margin avoids dividing by a quantity that is zero but for rounding. An average at or
        // below zero is not used as a price; when neither source gives one above it, cost stays 0.
        double cost = 0;
        if (std::abs(heldQuantity) > 1e-9 && heldMoney / heldQuantity > 0)
            cost = heldMoney / heldQuantity;
        else if (std::abs(opening.quantity) > 1e-9 && opening.money / opening.quantity > 0)
            cost = opening.money / opening.quantity;
        // Example: an opening of 40 worth 80 and movements of 60 worth 140 hold 100 worth 220, so
        // the cost is 2.2. A typed 90 is worth 198, and the opening becomes 30 worth 58.
        const double worth = row.quantity > 0 ? fen(row.quantity * cost) : 0.0;
        // A typed quantity of zero or less is worth nothing, so the opening takes the movements'
        // money with its sign turned and the key's total comes to 0. With a quantity but no known
        // cost, the opening's money stays as it was.
        const double openingMoney = cost > 0 || row.quantity <= 0 ? fen(worth - moved.money) : opening.money;
        // The opening stands before the key's movements: it keeps its day, and a new one takes the
        // first movement's day when that is earlier than today, so no earlier day's stock loses it.
        QDateTime day = opening.day.isValid() ? opening.day : now;
        if (!opening.day.isValid() && moved.first.isValid() && moved.first < day)
            day = moved.first;
        QVariantMap values = key;
        values.insert(QStringLiteral("n"), row.name.trimmed());
        values.insert(QStringLiteral("oh"), whCode.isEmpty() ? QVariant() : QVariant(whCode));
        // Sheets and quantity are reduced by their own movements and may fall below zero: 10 typed
        // against 25 moved stores -15.
        values.insert(QStringLiteral("js"), row.sheets - moved.sheets);
        values.insert(QStringLiteral("q"), row.quantity - moved.quantity);
        // The column fstrBatch holds the sheet unit for a material; in CpStockInit it holds the
        // customer's name.
        values.insert(QStringLiteral("bu"), row.sheetUnit);
        values.insert(QStringLiteral("u"), row.unit);
        values.insert(QStringLiteral("d"), day);
        values.insert(QStringLiteral("je"), openingMoney);
        const QString insert = QStringLiteral(
            "insert into StockInit (FSTRPRODUCTID, FSTRPRODUCTNAME, fstrproductstyle, fstrOhID, fstrohname, fdbljs, fdblQcsl, "
            "fstrBatch, fstrproductunit, fdatPdDate, fdblQcje) values (:p, :n, :s, :oh, :w, :js, :q, :bu, :u, :d, :je)");
        // An add replaces what the key held, since older rows would otherwise be counted on top. A
        // delete does no more than this: the movements remain, and MaterialStock then reports them
        // alone.
        if (op == Operation::Add || op == Operation::Delete)
            con.execute(QStringLiteral("delete from StockInit where ") + where, key);
        if (op == Operation::Add) {
            con.execute(insert, values);
        } else if (op == Operation::Change) {
            // The row with the lowest id is chosen to carry the key's whole figure.
            auto first = con.exec(QStringLiteral("select min(fintID) from StockInit where ") + where, key);
            const QVariant id = first.next() ? first.value(0) : QVariant();
            first.finish();
            // min over no rows is null, so a change to a key without an opening inserts one.
            if (id.isNull()) {
                con.execute(insert, values);
            } else {
                // Every row of the key is zeroed before one gets the figure, because the stock is
                // read as a sum. Rows of 10 and 5 changed to 30 end as 30 and 0; without this step
                // they would add up to 35. Name, units and day stay as stored.
                con.execute(QStringLiteral("update StockInit set fdbljs = 0, fdblQcsl = 0, fdblQcje = 0 where ") + where, key);
                con.execute(QStringLiteral("update StockInit set fdbljs = :js, fdblQcsl = :q, fdblQcje = :je where fintID = :id"),
                            {{QStringLiteral("js"), values.value(QStringLiteral("js"))},
                             {QStringLiteral("q"), values.value(QStringLiteral("q"))},
                             {QStringLiteral("je"), openingMoney},
                             {QStringLiteral("id"), id}});
            }
        }
        tx.commit();
    }
    // Indexed by the operation's number, so the words must stand in the order of the enum's
    // values.
    static const char *const words[] = {"物料库存增加", "物料库存修改", "物料库存删除"};
    WriteOperationLog(QString::fromUtf8(words[int(op)]) + material + u' ' + style + QStringLiteral("修后数量:")
                      + figure(row.sheets));
}

void WriteProduct(db::Connection &con, Operation op, const ProductRow &row, const QDateTime &now)
{
    const QString product = row.product.trimmed();
    const QString style = row.style.trimmed();
    const QString customer = row.customerId.trimmed();
    if (product.isEmpty() || customer.isEmpty())
        throw db::DbError(QStringLiteral("客户和印件编号不能为空"));
    const QVariantMap key{{QStringLiteral("p"), product}, {QStringLiteral("s"), style}, {QStringLiteral("c"), customer}};
    const QString where = QStringLiteral(
        "trim(fstrProductID) = :p and coalesce(trim(fstrproductstyle), '') = :s and trim(coalesce(fstrCustomerid, '')) = :c");
    {
        db::Transaction tx(con);
        // A typed 100 with movements adding up to -30 stores an opening of 130.
        const double stored = row.quantity - productMovements(con, customer, product, style);
        const QString insert = QStringLiteral(
            "insert into CpStockInit (fstrproductstyle, fdatPdDate, fstrProductID, fstrProductunit, fstrproductname, "
            "fstrCustomerid, fstrbatch, Fdblqcsl) values (:s, :d, :p, :u, :n, :c, :cn, :q)");
        QVariantMap values = key;
        values.insert(QStringLiteral("d"), now);
        values.insert(QStringLiteral("u"), row.unit);
        values.insert(QStringLiteral("n"), row.name.trimmed());
        values.insert(QStringLiteral("cn"), row.customerName.trimmed());
        values.insert(QStringLiteral("q"), stored);
        // As for materials, an add replaces the key's rows and a delete leaves the movements
        // standing.
        if (op == Operation::Add || op == Operation::Delete)
            con.execute(QStringLiteral("delete from CpStockInit where ") + where, key);
        if (op == Operation::Add) {
            con.execute(insert, values);
        } else if (op == Operation::Change) {
            auto first = con.exec(QStringLiteral("select min(fintID) from CpStockInit where ") + where, key);
            const QVariant id = first.next() ? first.value(0) : QVariant();
            first.finish();
            if (id.isNull()) {
                con.execute(insert, values);
            } else {
                // Zeroed first for the same reason as a material's rows: leftovers in duplicates
                // would be added to the new figure.
                con.execute(QStringLiteral("update CpStockInit set Fdblqcsl = 0 where ") + where, key);
                // A change also moves the day to now, whereas a material's opening keeps its day.
                con.execute(QStringLiteral("update CpStockInit set Fdblqcsl = :q, fdatPdDate = :d where fintID = :id"),
                            {{QStringLiteral("q"), stored}, {QStringLiteral("d"), now}, {QStringLiteral("id"), id}});
            }
        }
        tx.commit();
    }
    static const char *const words[] = {"成品库存增加", "成品库存修改", "成品库存删除"};
    // Picked by the same index as words, so both arrays must keep the same order.
    static const char *const amounts[] = {"增加数量:", "修后数量:", "删除数量:"};
    WriteOperationLog(QString::fromUtf8(words[int(op)]) + product + u' ' + style + QString::fromUtf8(amounts[int(op)])
                      + figure(row.quantity));
}

double MaterialStock(db::Connection &con, const QString &material, const QString &style, const QString &warehouse,
                     double *sheets)
{
    // An opening row without a sheet count counts its quantity as sheets.
    auto r = con.exec(QStringLiteral("select coalesce(sum(fdblQcsl), 0), coalesce(sum(coalesce(fdbljs, fdblQcsl)), 0) "
                                     "from StockInit where FSTRPRODUCTID = :p and coalesce(fstrproductstyle, '') = :s "
                                     "and fstrohname = :w"),
                      {{QStringLiteral("p"), material.trimmed()}, {QStringLiteral("s"), style.trimmed()}, {QStringLiteral("w"), warehouse.trimmed()}});
    double q = 0, js = 0;
    if (r.next()) {
        q = r.value(0).toDouble();
        js = r.value(1).toDouble();
    }
    r.finish();
    const auto moved = materialMovements(con, material, style, warehouseCode(con, warehouse.trimmed()), warehouse.trimmed());
    // The sheet count is optional; a caller that passes nullptr gets the quantity alone.
    if (sheets)
        *sheets = js + moved.sheets;
    return q + moved.quantity;
}

// Matches the key as WriteProduct does, so an opening of 130 and movements of -30 give back the
// typed 100. A key with neither gives 0.
double ProductStock(db::Connection &con, const QString &customerId, const QString &product, const QString &style)
{
    auto r = con.exec(QStringLiteral("select coalesce(sum(Fdblqcsl), 0) from CpStockInit where trim(fstrProductID) = :p "
                                     "and coalesce(trim(fstrproductstyle), '') = :s and trim(coalesce(fstrCustomerid, '')) = :c"),
                      {{QStringLiteral("p"), product.trimmed()}, {QStringLiteral("s"), style.trimmed()}, {QStringLiteral("c"), customerId.trimmed()}});
    const double opening = r.next() ? r.value(0).toDouble() : 0.0;
    r.finish();
    return opening + productMovements(con, customerId, product, style);
}

} // namespace openingstock
