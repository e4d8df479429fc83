/*
 * Answers price, stock, currency and unit questions by one of two roads chosen from the
 * connection's dialect: on PostgreSQL a stored routine is called and one output parameter read
 * back, otherwise an SQL statement is run and its first value taken. The small helpers at the top
 * carry both roads and turn a missing answer into 0. Currency and purchase-unit look-ups use the
 * same statement on both. Days also differ by road: a routine gets the day itself at midnight,
 * while a statement gets the following day as an exclusive upper bound. The last functions run
 * nothing; they return statement text and put its values into the caller's map, so text and map
 * must be used together.
 */
#include "masterdata/PriceStockLookups.h"
#include "masterdata/CustomerPrices.h"
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "core/TextUtils.h"
#include "platform/data/Connection.h"
#include "platform/data/StoredProc.h"

namespace {
using Dir = db::StoredProc::Direction;
constexpr auto S = QMetaType::QString;
constexpr auto D = QMetaType::Double;
constexpr auto T = QMetaType::QDateTime;

// Tests for PostgreSQL alone, so every other dialect takes the statement branch of the functions
// below.
bool onServer()
{
    return CON().dialect() == db::Dialect::PostgreSQL;
}

// A NULL or missing answer is 0.
double number(const QVariant &v)
{
    return v.isNull() || !v.isValid() ? 0.0 : v.toDouble();
}

// An invalid date becomes today, so a caller without a date asks for the current day and does not
// send an empty value.
QDateTime atMidnight(const QDate &d)
{
    return QDateTime(d.isValid() ? d : QDate::currentDate(), QTime(0, 0));
}

// The first column of the first row; an invalid variant when there is no row.
QVariant firstValue(const QString &sql, const QVariantMap &params)
{
    auto r = CON().exec(sql, params);
    return r.next() ? r.value(0) : QVariant();
}

// The name in out must have been declared on proc with a direction that returns a value, and all
// inputs must be set before this call, because it executes at once.
double callForNumber(db::StoredProc &proc, const QString &out)
{
    proc.execProc();
    return number(proc.param(out));
}

// The simple edition's stock of one material and size, narrowed by custom item and warehouse
// when given: the count (js) column of the ledger up to the end of the day.
double ledgerStock(const QString &materialId, const QString &style, const QString *define, const QString *warehouse,
                   const QDate &date)
{
    // The bound is exclusive and one day later so that movements with a time of day still count:
    // for 31 March the bound is 1 April, and a movement of 31 March 17:30 is included.
    QString sql = QStringLiteral("select sum(fdblJs) from Kcgl_StockLedger_View"
                                 " where fstrProductID = :pid and fstrProductStyle = :style and fdatDate < :upto");
    QVariantMap p{{QStringLiteral("pid"), materialId},
                  {QStringLiteral("style"), style},
                  {QStringLiteral("upto"), (date.isValid() ? date : QDate::currentDate()).addDays(1)}};
    // A null pointer means no narrowing, so the sum runs over all custom items. A pointer to an
    // empty string still narrows, to the rows whose fstrDefine is empty. The warehouse pointer
    // below works the same way.
    if (define) {
        sql += QStringLiteral(" and fstrDefine = :define");
        p.insert(QStringLiteral("define"), *define);
    }
    if (warehouse) {
        sql += QStringLiteral(" and fstrOhID = :ckid");
        p.insert(QStringLiteral("ckid"), *warehouse);
    }
    // A sum over no rows is NULL in SQL, which number turns into 0.
    return number(firstValue(sql, p));
}

// The optional parameters are declared and set under the same pointer tests. Change both places
// together, or a value is set for a parameter that was never declared.
double stockOnServer(const char *proc, const QString &materialId, const QString &style, const QString *define,
                     const QString *warehouse, const QDate &date)
{
    db::StoredProc sp(&CON(), QString::fromLatin1(proc));
    sp.addParam(QStringLiteral("@STARTDATE"), Dir::Input, T);
    if (warehouse)
        sp.addParam(QStringLiteral("@ckid"), Dir::Input, S, 30);
    sp.addParam(QStringLiteral("@pid"), Dir::Input, S, 30);
    sp.addParam(QStringLiteral("@pStyle"), Dir::Input, S, 50);
    if (define)
        sp.addParam(QStringLiteral("@define"), Dir::Input, S, 50);
    sp.addParam(QStringLiteral("@js"), Dir::InputOutput, D);
    // Declared because the routine has this second output; the answer is taken from @js, the
    // count, as in ledgerStock.
    sp.addParam(QStringLiteral("@sl"), Dir::InputOutput, D);
    sp.setParam(QStringLiteral("@STARTDATE"), atMidnight(date));
    if (warehouse)
        sp.setParam(QStringLiteral("@ckid"), *warehouse);
    sp.setParam(QStringLiteral("@pid"), materialId);
    sp.setParam(QStringLiteral("@pStyle"), style);
    if (define)
        sp.setParam(QStringLiteral("@define"), *define);
    return callForNumber(sp, QStringLiteral("@js"));
}

// The routine name matters on the server only. It must fit the pointers given, since they decide
// which parameters are declared: with define and warehouse both null, the routine gets neither
// @define nor @ckid.
double materialStock(const char *proc, const QString &materialId, const QString &style, const QString *define,
                     const QString *warehouse, const QDate &date)
{
    if (materialId.isEmpty())
        return 0;
    if (onServer())
        return stockOnServer(proc, materialId, style, define, warehouse, date);
    return ledgerStock(materialId, style, define, warehouse, date);
}

double productPurchasePrice(const QString &productId)
{
    return number(firstValue(QStringLiteral("select fstrProductInPrice from Product where fstrProductID = :pid"),
                             {{QStringLiteral("pid"), productId}}));
}

// Receipts without a price are skipped, so an older priced receipt can answer. Within one date the
// highest fintID counts as the newest.
const QString NewestReceiptPriceSql = QStringLiteral(
    "select fdblPrice from Kcgl_CalcKc where fstrProductID = :pid and fstrBillType = 'RKD'"
    " and fdblSl > 0 and fdblPrice is not null order by fdatDate desc, fintID desc limit 1");

// A material that has come in by a purchase receipt.
const QString ReceivedSql = QStringLiteral(
    "select 1 from Kcgl_CalcKc where fstrProductID = :pid and fstrBillType = 'RKD' and fdblSl > 0 limit 1");

// The newest receipt's cost of one unit of stock: its line's money without tax over the quantity
// it brought into stock (the movement's own, for a movement whose line is gone).
const QString NewestReceiptCostSql = QStringLiteral(
    "select round(case when coalesce(d.fdbl4, 0) > 0 "
    "then (coalesce(d.fdblProductMoney, 0) - coalesce(d.fdblslRMBMoney, 0)) / d.fdbl4 "
    "else coalesce(m.fdblMoney, 0) / m.fdblSl end, 6) from Kcgl_CalcKc m "
    "left join IWarehouseDetail d on d.RKD = m.fstrBillNo and d.fintOrder = m.fintOrder "
    "where m.fstrProductID = :pid and m.fstrBillType = 'RKD' and m.fdblSl > 0 "
    "order by m.fdatDate desc, m.fintID desc limit 1");
} // namespace

// The result has one row per material, size, custom item and warehouse. Warehouse name and unit
// are taken with max because they are not part of the grouping: ledger rows that spell them
// differently still fall into one balance.
QString StockAtDateSql(bool oneMaterial)
{
    return QStringLiteral(
               "select fstrProductID, fstrProductStyle, fstrDefine, fstrOhID, max(fstrOhName) as fstrOhName,"
               " max(fstrUnit) as fstrUnit, sum(fdblSl) as fdblSl, sum(fdblJs) as fdblJs, sum(fdblMoney) as fdblMoney"
               " from Kcgl_StockLedger_View where fdatDate < :upto")
         + (oneMaterial ? QStringLiteral(" and fstrProductID = :pid") : QString())
         + QStringLiteral(" group by fstrProductID, fstrProductStyle, fstrDefine, fstrOhID");
}

double GetCustomerPrice(const QString &customerId, const QString &productId, double qty, const QDate &makeDate)
{
    if (onServer()) {
        db::StoredProc sp(&CON(), QStringLiteral("SP_Customer_GetPrice;1"));
        sp.addParam(QStringLiteral("@CUSTOMERID"), Dir::Input, S, 10);
        sp.addParam(QStringLiteral("@productid"), Dir::Input, S, 10);
        sp.addParam(QStringLiteral("@makeDate"), Dir::Input, T);
        sp.addParam(QStringLiteral("@Qty"), Dir::Input, D);
        sp.addParam(QStringLiteral("@sPrice"), Dir::InputOutput, D);
        sp.setParam(QStringLiteral("@sPrice"), 0.0);
        sp.setParam(QStringLiteral("@CUSTOMERID"), customerId);
        sp.setParam(QStringLiteral("@productid"), productId);
        sp.setParam(QStringLiteral("@makeDate"), atMidnight(makeDate));
        sp.setParam(QStringLiteral("@Qty"), qty);
        return callForNumber(sp, QStringLiteral("@sPrice"));
    }
    // The sort decides between several valid rows: dated rows before undated ones, then the latest
    // start, then the highest minimum quantity reached. For 150 pieces, rows of the same start
    // with minimums 0 and 100 give the price of the 100 row, but a row with a later start and
    // minimum 0 beats both.
    return number(firstValue(
        QStringLiteral("select fdblPrice from Sale_CustomerPrice where fstrCustomerID = :cid and fstrProductID = :pid"
                       " and (fdatStart is null or fdatStart < :upto) and coalesce(fdblMinQty, 0) <= :qty"
                       " order by fdatStart is null, fdatStart desc, coalesce(fdblMinQty, 0) desc, fintID desc limit 1"),
        {{QStringLiteral("cid"), customerId},
         {QStringLiteral("pid"), productId},
         {QStringLiteral("upto"), (makeDate.isValid() ? makeDate : QDate::currentDate()).addDays(1)},
         {QStringLiteral("qty"), qty}}));
}

// Gives one price per item in the order of items, so callers can match them by index; an item
// without a price holds its place with 0.
QList<double> GetCustomerPrices(const QString &customerId, const QList<QPair<QString, double>> &items, const QDate &makeDate)
{
    QList<double> prices;
    if (!onServer()) {
        // A local file answers each look-up at once.
        for (const auto &item : items)
            prices << GetCustomerPrice(customerId, item.first, item.second, makeDate);
        return prices;
    }
    // An empty list is answered here without a round trip.
    if (items.isEmpty())
        return prices;
    // One round trip: the items and quantities travel as two lists split by the unit separator,
    // and the server asks its one price function per pair.
    const QChar sep(0x1f);
    QStringList ids, qtys;
    for (const auto &item : items) {
        ids << item.first;
        // Seventeen significant digits bring a double back unchanged, so a quantity right at a
        // price step does not slip below it on the way through text.
        qtys << QString::number(item.second, 'g', 17);
    }
    // The two arrays are unnested side by side, which pairs the first id with the first quantity
    // and so on. The ordinality column keeps the list order, which a select without order by does
    // not promise. An id must not contain the separator, or the later pairs would shift.
    auto r = CON().exec(QStringLiteral("select SP_Customer_GetPrice(:cid, g.p::varchar, :made, g.q::numeric) "
                                       "from unnest(string_to_array(:ids, chr(31)), string_to_array(:qtys, chr(31))) "
                                       "with ordinality as g(p, q, i) order by g.i"),
                        {{QStringLiteral("cid"), customerId},
                         {QStringLiteral("made"), atMidnight(makeDate)},
                         {QStringLiteral("ids"), ids.join(sep)},
                         {QStringLiteral("qtys"), qtys.join(sep)}});
    while (r.next())
        prices << number(r.value(0));
    return prices;
}

double GetSupplierPrice(const QString &supplierId, const QString &productId)
{
    if (onServer()) {
        db::StoredProc sp(&CON(), QStringLiteral("SP_Supply_GetPrice;1"));
        sp.addParam(QStringLiteral("@SupplyID"), Dir::Input, S, 10);
        sp.addParam(QStringLiteral("@productid"), Dir::Input, S, 10);
        sp.addParam(QStringLiteral("@Price"), Dir::InputOutput, D);
        sp.setParam(QStringLiteral("@SupplyID"), supplierId);
        sp.setParam(QStringLiteral("@productid"), productId);
        return callForNumber(sp, QStringLiteral("@Price"));
    }
    const double price = number(firstValue(
        QStringLiteral("select fdblProductPrice from ProductSupply where fstrproductid = :pid and fstrSupplyid = :sid"
                       " order by fintID limit 1"),
        {{QStringLiteral("pid"), productId}, {QStringLiteral("sid"), supplierId}}));
    // A stored price of 0 counts as no price and leads to the purchase price, just as a missing
    // supplier row does.
    return price != 0 ? price : productPurchasePrice(productId);
}

double GetMaterialPrice(const QString &productId)
{
    if (productId.isEmpty())
        return 0;
    if (onServer()) {
        db::StoredProc sp(&CON(), QStringLiteral("SP_Cwgl_Opr_GetMatPrice;1"));
        sp.addParam(QStringLiteral("@ProductID"), Dir::Input, S, 20);
        sp.addParam(QStringLiteral("@sprice"), Dir::InputOutput, D);
        sp.setParam(QStringLiteral("@ProductID"), productId);
        return callForNumber(sp, QStringLiteral("@sprice"));
    }
    const QVariant receipt = firstValue(NewestReceiptPriceSql, {{QStringLiteral("pid"), productId}});
    // Only a missing receipt leads to the purchase price. A receipt priced at 0 is a valid answer
    // here, unlike the 0 in GetSupplierPrice.
    return receipt.isValid() && !receipt.isNull() ? receipt.toDouble() : productPurchasePrice(productId);
}

// On the server stockQty is handed to the routine; the statement branch does not use it. That
// branch tries three sources in order: the purchase price if the material was never received, the
// average value of the stock held, and the cost of the newest receipt.
double GetMaterialCostPrice(const QString &materialId, double stockQty)
{
    if (materialId.isEmpty())
        return 0;
    if (onServer()) {
        db::StoredProc sp(&CON(), QStringLiteral("SP_Final_Opr_GetMatCostPrice;1"));
        sp.addParam(QStringLiteral("@matID"), Dir::Input, S, 30);
        sp.addParam(QStringLiteral("@KCQTY"), Dir::Input, D);
        sp.addParam(QStringLiteral("@Price"), Dir::InputOutput, D);
        sp.setParam(QStringLiteral("@matID"), materialId);
        sp.setParam(QStringLiteral("@KCQTY"), stockQty);
        return callForNumber(sp, QStringLiteral("@Price"));
    }
    // The simple edition values its stock as the server does: a receipt brings in its money
    // without tax, so an issue is priced on that basis too (the newest receipt's price with tax
    // would take out more than came in, and leave the pieces held worth less than their cost).
    const QVariantMap pid{{QStringLiteral("pid"), materialId}};
    // Tests whether a row came back, not its value: firstValue gives an invalid variant when there
    // is none.
    if (!firstValue(ReceivedSql, pid).isValid())
        return productPurchasePrice(materialId);
    // The sums cover the whole ledger of the material, across sizes, warehouses and dates. With
    // 100 units worth 250 in total the price is 2.5.
    auto held = CON().exec(QStringLiteral("select coalesce(sum(fdblSl), 0), coalesce(sum(fdblMoney), 0) "
                                          "from Kcgl_StockLedger_View where fstrProductID = :pid"),
                           pid);
    // With nothing held, or a negative balance, an average would divide by zero or mean nothing,
    // so the newest receipt answers.
    if (held.next() && held.value(0).toDouble() > 0)
        return RoundToDecimals(held.value(1).toDouble() / held.value(0).toDouble(), 6);
    // Ends the open result before the next statement is run.
    held.finish();
    return number(firstValue(NewestReceiptCostSql, pid));
}

double GetProductStockQty(const QString &productId, const QString &style, const QString &define)
{
    if (onServer()) {
        db::StoredProc sp(&CON(), QStringLiteral("SP_KC_GetCurCPSlByDefineID"));
        sp.addParam(QStringLiteral("@STARTDATE"), Dir::Input, T);
        sp.addParam(QStringLiteral("@pid"), Dir::Input, S, 30);
        sp.addParam(QStringLiteral("@pStyle"), Dir::Input, S, 50);
        sp.addParam(QStringLiteral("@define"), Dir::Input, S, 50);
        sp.addParam(QStringLiteral("@sl"), Dir::InputOutput, D);
        sp.setParam(QStringLiteral("@STARTDATE"), atMidnight(LoginDate));
        sp.setParam(QStringLiteral("@pid"), productId);
        sp.setParam(QStringLiteral("@pStyle"), style);
        sp.setParam(QStringLiteral("@define"), define);
        return callForNumber(sp, QStringLiteral("@sl"));
    }
    // Adds the opening stock, which has no date limit, to the movements up to the end of the login
    // date. It must stay union all: a plain union would merge equal rows, and two movements of 5
    // would count as 5 and not 10. The coalesce calls let rows with a NULL size or custom item
    // match an empty argument.
    return number(firstValue(
        QStringLiteral("select sum(q) from ("
                       "select coalesce(Fdblqcsl, 0) as q from CpStockInit where fstrProductID = :pid"
                       " and coalesce(fstrproductstyle, '') = :style and coalesce(fstrdefine, '') = :define"
                       " union all "
                       "select coalesce(fdblSl, 0) from Kcgl_CalcCPKc where fstrProductID = :pid"
                       " and coalesce(fstrProductStyle, '') = :style and coalesce(fstrDefine, '') = :define"
                       " and fdatDate < :upto) m"),
        {{QStringLiteral("pid"), productId},
         {QStringLiteral("style"), style},
         {QStringLiteral("define"), define},
         {QStringLiteral("upto"), (LoginDate.isValid() ? LoginDate : QDate::currentDate()).addDays(1)}}));
}

// In the statement branch the two null pointers make this the total of the size over all custom
// items and warehouses.
double GetMaterialStock(const QString &materialId, const QString &style, const QDate &date)
{
    return materialStock("SP_KC_GetCurSlByID;1", materialId, style, nullptr, nullptr, date);
}

double GetMaterialStockByDefine(const QString &materialId, const QString &style, const QString &define,
                                const QDate &date)
{
    return materialStock("SP_KC_GetCurSlByDefineID;1", materialId, style, &define, nullptr, date);
}

// The narrowest of the three stock look-ups. An empty define or warehouseId is still compared, so
// it does not mean all of them.
double GetMaterialStockInWarehouse(const QString &materialId, const QString &style, const QString &define,
                                   const QString &warehouseId, const QDate &date)
{
    return materialStock("SP_Stor_Opr_MatStorById;1", materialId, style, &define, &warehouseId, date);
}

QString GetCurrencyCode(const QString &name)
{
    if (name.isEmpty())
        return DefaultCurrencyCode;
    const QVariant v = firstValue(QStringLiteral("select fstrBbDh from Bbtype where fstrBbName = :name"),
                                  {{QStringLiteral("name"), name}});
    return v.isNull() ? QString() : v.toString();
}

// An unknown code gives 0 and not 1, so a caller that divides by the rate has to test for it
// first.
double GetExchangeRate(const QString &code)
{
    if (code.isEmpty())
        return 1;
    return number(firstValue(QStringLiteral("select fdblHl from Bbtype where fstrBbDh = :code"),
                             {{QStringLiteral("code"), code}}));
}

QString GetPurchaseUnits(const QString &productId)
{
    // The list is shared state and holds the units of the latest call only. It is cleared before
    // the query, so an unknown material leaves it empty and does not keep the factors of the one
    // before.
    UnitFactorList.clear();
    auto r = CON().exec(QStringLiteral("select fstrProductUnit2, fstrCgBzUnit, fdblmcgsl, fdblCgBz from Product"
                                       " where fstrProductID = :pid"),
                        {{QStringLiteral("pid"), productId}});
    if (!r.next())
        return QString();
    const QString stockUnit = r.value(0).toString();
    const QString packUnit = r.value(1).toString();
    UnitFactorList.insert(stockUnit, number(r.value(2)));
    // Without a second unit the text has no comma and the list has one entry; with units PCS and
    // BOX the result is "PCS,BOX" and both factors are stored. A NULL factor is stored as 0.
    if (packUnit.isEmpty())
        return stockUnit;
    UnitFactorList.insert(packUnit, number(r.value(3)));
    return stockUnit + u',' + packUnit;
}

namespace {
// The simple edition's stock list with names and units (the server's Kcgl_StockList).
QString liteStockList(bool oneMaterial)
{
    return QStringLiteral("select s.fstrProductID as fstrproductid, p.fstrProductName as fstrproductname,"
                          " p.fstrProductUnit as fstrProductUnit, p.fstrparentproductname as fstrPPname,"
                          " s.fstrProductStyle as fstrproductstyle, s.fstrDefine as fstrdefine, s.fstrOhID as fstrOhid,"
                          " s.fstrOhName as fstrOhName, coalesce(nullif(s.fstrUnit, ''), p.fstrProductUnit) as fstrunit,"
                          " s.fdblJs as qmjs, s.fdblSl as qmsl from (")
         + StockAtDateSql(oneMaterial) + QStringLiteral(") s join Product p on p.fstrProductID = s.fstrProductID");
}
} // namespace

QString StockBySizeSql(QVariantMap &params, const QString &materialId, const QDate &date)
{
    const QDate day = date.isValid() ? date : QDate::currentDate();
    // Set before the branch because both statements use :pid; the date is bound under a different
    // name and value in each.
    params.insert(QStringLiteral("pid"), materialId);
    if (onServer()) {
        params.insert(QStringLiteral("currdate"), atMidnight(day));
        return QStringLiteral("select * from SP_Stor_Rpt_StorSetByID(currdate => :currdate, pid => :pid)");
    }
    params.insert(QStringLiteral("upto"), day.addDays(1));
    return QStringLiteral("select fstrproductstyle, fstrOhName as fstrohname, fstrOhid, fstrdefine,"
                          " fstrunit as fstrShowUnit, qmjs as Fdbljs, qmsl as fdblsl from (")
         + liteStockList(true) + QStringLiteral(") l order by fstrproductstyle, fstrOhid, fstrdefine");
}

QString StockListSql(QVariantMap &params, const QDate &date)
{
    const QDate day = date.isValid() ? date : QDate::currentDate();
    if (onServer()) {
        params.insert(QStringLiteral("enddate"), atMidnight(day));
        return QStringLiteral("select * from SP_Stor_Rpt_MatStorList(ipid => '', ipsortid => '', ickid => '',"
                              " ENDDATE => :enddate)");
    }
    params.insert(QStringLiteral("upto"), day.addDays(1));
    // Rounding to six places removes the residue of floating-point sums: 0.1 + 0.2 - 0.3 leaves
    // about 0.00000000000000006, which would otherwise list an empty row. A row stays if either
    // its quantity or its count is not 0.
    return QStringLiteral("select * from (") + liteStockList(false)
         + QStringLiteral(") l where round(qmsl, 6) <> 0 or round(qmjs, 6) <> 0");
}

QString DrawStockListSql(QVariantMap &params)
{
    if (onServer())
        return QStringLiteral("select * from SP_Stor_Rpt_DrawMatStorList()");
    // Takes the current date and not the login date. No :pid is bound, as the list covers all
    // materials.
    params.insert(QStringLiteral("upto"), QDate::currentDate().addDays(1));
    // One positive figure, quantity or count, is enough for a row to be listed, even if the other
    // is 0 or negative.
    return QStringLiteral("select l.*, '' as fstrbj from (") + liteStockList(false)
         + QStringLiteral(") l where qmsl > 0 or qmjs > 0 order by fstrproductid, fstrproductstyle");
}
