/*
 * Copies database rows into the plain values that the costing computes with, so nothing here keeps
 * the connection or a result after a load. LoadPriceList fills one PriceList in three passes:
 * items, then graded bands grouped by item, then class ratios. LoadSpoilageSettings takes a single
 * row. Both read columns by name through the small helpers, which settle how null numbers and
 * flags count.
 */
#include "core/costing/PriceListLoader.h"
#include "platform/data/Connection.h"

namespace costing {

namespace {
// A null number counts 0, so the loaders need no null checks of their own.
template <typename R>
double dbl(R &r, const char *name)
{
    return r.isNull(QString::fromLatin1(name)) ? 0.0 : r.value(QString::fromLatin1(name)).toDouble();
}
// Flags are read as numbers: null and 0 are off, and a value such as 1 or -1 is on.
template <typename R>
bool flag(R &r, const char *name)
{
    return dbl(r, name) != 0.0;
}
template <typename R>
QString str(R &r, const char *name)
{
    return r.value(QString::fromLatin1(name)).toString();
}
} // namespace

PriceList LoadPriceList(db::Connection &con)
{
    PriceList list;
    QVector<PriceItem> rows;
    // The coalesce calls sort null names together with empty ones, so their place does not depend
    // on how the database orders nulls. Within one process fintorder decides.
    auto r = con.exec(QStringLiteral(
        "select fintorder, fstrGxId, fstrGxName, fstrGxName2, fstrUnit, fstr1, fstr2, fdblPrice, fdblPrice1, "
        "fdblPrice2, fbit1, fdblGzjg, fbit2, fdblDjx, fbit3, fdblDjd, fdbl5, fbit6, fdbl4 from gxprice "
        "order by coalesce(fstrGxId, ''), coalesce(fstrGxName, ''), fintorder"));
    while (r.next()) {
        PriceItem it;
        it.key = r.value(QStringLiteral("fintorder")).toLongLong();
        it.processId = str(r, "fstrGxId");
        it.process = str(r, "fstrGxName");
        it.item = str(r, "fstrGxName2");
        it.unit = str(r, "fstrUnit");
        it.mode = str(r, "fstr1");
        it.parent = str(r, "fstr2");
        it.price = dbl(r, "fdblPrice");
        it.price1 = dbl(r, "fdblPrice1");
        it.price2 = dbl(r, "fdblPrice2");
        it.minimumOn = flag(r, "fbit1");
        it.minimum = dbl(r, "fdblGzjg");
        it.floorOn = flag(r, "fbit2");
        it.floor = dbl(r, "fdblDjx");
        it.ceilingOn = flag(r, "fbit3");
        it.ceiling = dbl(r, "fdblDjd");
        it.runPerPlate = dbl(r, "fdbl5");
        it.sheetLimitOn = flag(r, "fbit6");
        it.sheetLimit = dbl(r, "fdbl4");
        rows.append(it);
    }
    list.setItems(std::move(rows));

    QHash<QString, QVector<PriceBand>> bands;
    // QHash iterates in no defined order, so the item names are also kept in the order they first
    // appear.
    QStringList order;
    auto b = con.exec(QStringLiteral("select fstrGxName2, fdbl3, fstr1, fdbl1, fdbl2, fdblend from gxprice1 "
                                     "order by fstrGxName2, fdbl3, fintID"));
    while (b.next()) {
        PriceBand band;
        const QString item = str(b, "fstrGxName2");
        band.order = dbl(b, "fdbl3");
        band.kind = str(b, "fstr1");
        band.step = dbl(b, "fdbl1");
        band.amount = dbl(b, "fdbl2");
        band.end = dbl(b, "fdblend");
        // Must run before bands[item] below, which creates the entry; after it the name would
        // always be found and no bands would reach the list.
        if (!bands.contains(item))
            order << item;
        bands[item].append(band);
    }
    for (const QString &item : order)
        list.setBands(item, bands.value(item));

    auto v = con.exec(QStringLiteral("select fstrVip, fdblRatio from vipsort order by fintID"));
    while (v.next())
        list.setRatio(str(v, "fstrVip"), dbl(v, "fdblRatio"));
    return list;
}

SpoilageSettings LoadSpoilageSettings(db::Connection &con)
{
    SpoilageSettings s;
    // The ordering fixes which row counts as the first when the table holds several.
    auto r = con.exec(QStringLiteral("select * from Base_FzSet order by fintID"));
    if (!r.next())
        return s;
    s.yb1 = flag(r, "fbitYb1");
    s.yb1ab = dbl(r, "fdblYb1ab");
    s.yb1as = dbl(r, "fdblYb1as");
    s.yb1bb = dbl(r, "fdblYb1bb");
    s.yb1bs = dbl(r, "fdblYb1bs");
    s.yb2 = flag(r, "fbitYb2");
    s.yb2ab = dbl(r, "fdblYb2ab");
    s.yb2as = dbl(r, "fdblYb2as");
    s.yb = flag(r, "fbitYb");
    s.ybXb = dbl(r, "fdblYbXb");
    s.ybXs = dbl(r, "fdblYbXs");
    s.nyb1 = flag(r, "fbitnYb1");
    s.nyb1ab = dbl(r, "fdblnYb1ab");
    s.nyb1as = dbl(r, "fdblnYb1as");
    s.nyb2 = flag(r, "fbitnYb2");
    s.nyb2ab = dbl(r, "fdblnYb2ab");
    s.nyb2as = dbl(r, "fdblnYb2as");
    s.nyb = flag(r, "fbitnYb");
    s.nybXb = dbl(r, "fdblnYbXb");
    s.nybXs = dbl(r, "fdblnYbXs");
    return s;
}

} // namespace costing
