/*
 * Fills in purchase order headers and supplies the statements and lookups that go with them. Some
 * functions take a connection and read a receipt number, a job ticket's first product or a needed
 * quantity; others only hand back SQL text for the caller to run. The header functions set fields
 * on the order passed in and do not post it, so saving stays with the caller. The settling clerk
 * stored in fstrIsSel at save time comes back as a choice in the last drop-down list.
 */
#include "purchasing/Purc_Order_Rules.h"
#include "core/TextUtils.h"
#include "masterdata/PriceStockLookups.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "purchasing/PurchaseDocuRules.h"

namespace purchase {

QStringList OrderLineTable()
{
    return {QStringLiteral("CREATE TABLE [#StockOrderDetail] (SOD char(10), fintOrder int)")};
}

QString ReceiptOfOrder(db::Connection &con, const QString &orderNo)
{
    // The link is held on the receipt, whose fstr3 carries the order number. The first row
    // returned is taken, and its number is trimmed so padding does not reach callers.
    auto r = con.exec(QStringLiteral("select RKD from IWarehouseMaster where fstr3 = :no"), {{QStringLiteral("no"), orderNo}});
    return r.next() ? r.value(0).toString().trimmed() : QString();
}

void NewOrderDefaults(db::DataSet &order, bool simple, const QString &companyAddress, const QString &companyInfo)
{
    if (!simple)
        order.setValue(QStringLiteral("fbitRedOrBlue"), 0);
    for (const char *f : {"fdbl1", "fdbl5", "fdbl2", "fdbl3", "fdbl4", "fdblFyS"})
        order.setValue(QLatin1String(f), 0.0);
    order.setValue(QStringLiteral("fdblRMBHL"), 1.0);
    order.setValue(QStringLiteral("fstr8"), companyAddress);
    order.setValue(QStringLiteral("fstrKpto"), companyInfo);
}

SupplierTerms TakeSupplierOnOrder(db::DataSet &order, const QVariantMap &supplier, bool simple)
{
    // The row's keys are lower case, so mixed-case names are lowered before the lookup; an
    // unlowered "fstrCWsl" would find nothing. A missing key gives an invalid variant, which reads
    // as 0 or empty text.
    auto v = [&supplier](const char *k) { return supplier.value(QString::fromLatin1(k).toLower()); };
    docform::ApplyHeldColumns(SupplierToOrder, supplier, order);
    // The computed fields are set after the plain column copy, so they win if both touch the same
    // field.
    order.setValue(QStringLiteral("fdblFkMonth"), RoundQty(v("fdbl5").toDouble()));
    const QString currency = GetCurrencyCode(v("fstrhb").toString());
    const double rate = GetExchangeRate(currency);
    order.setValue(QStringLiteral("fstrRMBType"), currency);
    order.setValue(QStringLiteral("fdblRMBHL"), rate);
    if (!simple) {
        order.setValue(QStringLiteral("fdblFkTs"), RoundQty(v("fdbl4").toDouble()));
        order.setValue(QStringLiteral("fstrBaseRMBType"), currency);
        order.setValue(QStringLiteral("fdblBaseRMBHL"), rate);
    }
    // The tax terms belong to the lines, so they are returned for the caller to apply rather than
    // written to the header.
    return {RoundQty(v("fstrCWsl").toDouble()), v("fstrCWTaxGroup")};
}

void OrderSaveHeader(db::Connection &con, db::DataSet &order, bool simple)
{
    order.setValue(QStringLiteral("fstrIsSel"), order.value(QStringLiteral("fstrjsyid")));
    if (simple)
        order.setValue(QStringLiteral("fstr1"), SupplierGroupName(con, order.value(QStringLiteral("fstrSupplyID")).toString()));
}

TicketProduct TicketFirstProduct(db::Connection &con, const QString &ticket)
{
    TicketProduct p;
    auto r = con.exec(QStringLiteral("select fstrCustomerName, fstrProductName, fstrProductStyle, fstrproductUnit, "
                                     "fdblProductQuantity from WorkbillProduct where GZD = :t order by fintOrder limit 1"),
                      {{QStringLiteral("t"), ticket}});
    if (r.next()) {
        p.found = true;
        p.customer = r.value(0);
        p.name = r.value(1);
        p.style = r.value(2);
        // Up to 15 significant digits without trailing zeros, so 12.50 with the unit 张 becomes
        // "12.5张".
        p.quantityWithUnit = QString::number(r.value(4).toDouble(), 'g', 15) + r.value(3).toString();
    }
    return p;
}

std::optional<QString> TicketNeedQuantity(db::Connection &con, const QString &ticket, const QString &materialId,
                                          const QString &size)
{
    // A null style counts as '', so a line without a style can match an empty size. The lowest
    // fintOrder wins when several lines match.
    auto r = con.exec(QStringLiteral("select fdblProductQuantity from WorkBillDetail where GZD = :t and fstrProductID = :p "
                                     "and coalesce(fstrProductStyle, '') = :s order by fintOrder limit 1"),
                      {{QStringLiteral("t"), ticket}, {QStringLiteral("p"), materialId}, {QStringLiteral("s"), size}});
    // No matching line differs from a line with a null quantity: the first gives no value, the
    // second gives "0".
    if (!r.next())
        return std::nullopt;
    return QString::number(r.value(0).toDouble(), 'g', 15);
}

ListStatement OrderListStatement(int list, bool simple, const QString &supplierId)
{
    switch (list) {
    case OrderListDelivery:
        if (simple)
            return {QStringLiteral("select fstrDeliverName from DeliverGood order by fstrDeliverId"), {}};
        return {QStringLiteral("select '送货' as fstrName union all select '自提' as fstrName"), {}};
    // Contact and shipper share one statement, both choosing from the same supplier's people.
    case OrderListContact:
    case OrderListShipper:
        return {QStringLiteral("select FstrLMName from SupplyLMInfo where fstrSupplyID = :s"), {{QStringLiteral("s"), supplierId}}};
    case OrderListPayTerms:
        return {QStringLiteral("select PCName, PCDate, Pcfashion, fdbl1 from PaymentCondition where fstr1 = :kind "
                               "order by PCDate"),
                {{QStringLiteral("kind"), QStringLiteral("付款")}}};
    // The quality list and any unknown number land here: the distinct non-empty fstrIsSel values
    // of saved orders, which OrderSaveHeader fills.
    default:
        return {QStringLiteral("select distinct fstrIsSel as bb from StockOrderMaster where coalesce(fstrIsSel, '') <> ''"), {}};
    }
}

QString SupplierCardSql()
{
    return QStringLiteral("select * from Supply where fstrSupplyID = :id");
}

QString SimpleTicketMaterialSql()
{
    return QStringLiteral("select * from WorkbillProduct where fdblMatQty > 0 and coalesce(FstrMatId, '') <> '' "
                          "and coalesce(fbitshow, 0) = 0 order by GZD, fintOrder");
}

} // namespace purchase
