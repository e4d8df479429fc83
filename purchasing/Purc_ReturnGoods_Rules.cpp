/*
 * Supplies a purchase return with what it draws from an audited receipt: statement texts, header
 * and line reads, and small lookups. The statement functions run nothing themselves; the caller
 * binds the named values, such as :supplier or :RKD. ReceiptHeader, ReceiptLines and
 * ReturnOfReceipt query the connection they are given and keep no state between calls.
 */
#include "purchasing/Purc_ReturnGoods_Rules.h"
#include "purchasing/Purc_Order_Rules.h"
#include "platform/data/Connection.h"

namespace purchase {

QStringList ReturnLineTable()
{
    return {QStringLiteral("CREATE TABLE [#REIWarehouseDetail] (RIW varchar(15), fintOrder int)")};
}

QString ReturnableReceiptsSql()
{
    // coalesce lets a receipt whose fbitbillzf is null count as open; a null fbitIsCheck fails the
    // test and leaves the receipt out.
    return QStringLiteral("select * from IWarehouseMaster where fbitIsCheck = 1 and coalesce(fbitbillzf, 0) = 0 "
                          "and fstrSupplyID = :supplier order by RKD desc");
}

QString ReturnableReceiptLinesSql()
{
    return QStringLiteral("select * from IWarehouseDetail where RKD = :RKD order by fintOrder");
}

QVariantMap ReceiptHeader(db::Connection &con, const QString &receiptNo)
{
    return docform::TrimmedTexts(docform::ReadFirstRow(con, QStringLiteral("select * from IWarehouseMaster where RKD = :no"),
                                                       {{QStringLiteral("no"), receiptNo}}));
}

QList<QVariantMap> ReceiptLines(db::Connection &con, const QString &receiptNo, const QList<int> &lines)
{
    QList<QVariantMap> out;
    const QList<QVariantMap> all = docform::ReadRows(con, QStringLiteral("select * from IWarehouseDetail where RKD = :no "
                                                                         "order by fintOrder"),
                                                     {{QStringLiteral("no"), receiptNo}});
    for (const QVariantMap &row : all)
        if (lines.isEmpty() || lines.contains(row.value(QStringLiteral("fintorder")).toInt()))
            out << docform::TrimmedTexts(row);
    return out;
}

QString ReceiptSerial(const QString &receiptNo)
{
    // Fewer than six characters are taken whole; if the part taken is not a plain number the
    // conversion yields 0, so the result is "0".
    return QString::number(receiptNo.trimmed().right(6).toLongLong());
}

QString ReturnOfReceipt(db::Connection &con, const QString &receiptNo)
{
    auto r = con.exec(QStringLiteral("select RIW from REIWarehouseMaster where fstrSrcId = :no order by RIW limit 1"),
                      {{QStringLiteral("no"), receiptNo}});
    return r.next() ? r.value(0).toString().trimmed() : QString();
}

ReturnListStatement ReturnListSql(int list, const QString &supplierId)
{
    const QVariantMap s{{QStringLiteral("s"), supplierId}};
    switch (list) {
    case ReturnListDelivery:
        return {QStringLiteral("select '供应商送货' as fstrName union all select '自提' as fstrName"), {}};
    case ReturnListContact:
        // The contact list drops the '定义新的' entry, which the consignee list below keeps although
        // both read SupplyLMInfo.
        return {QStringLiteral("select FstrLMName from SupplyLMInfo where fstrSupplyID = :s and FstrLMName <> '定义新的'"), s};
    case ReturnListConsignee:
        return {QStringLiteral("select FstrLMName from SupplyLMInfo where fstrSupplyID = :s"), s};
    default: {
        // The same payment terms the order offers.
        const ListStatement terms = OrderListStatement(OrderListPayTerms, false, QString());
        return {terms.sql, terms.params};
    }
    }
}

} // namespace purchase
