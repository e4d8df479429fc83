/*
 * Builds what a payment can choose from and how a chosen row lands in it, using SQL and plain data
 * without a window. PaymentSupplierItems gathers a supplier's debts and unused advances into one
 * list, while the small SQL functions feed the pickers. The byInvoice flag switches tables and
 * balance columns together, so the item list and the match list of one payment must be asked with
 * the same flag. The column maps pair a source row's columns with payment columns, and their left
 * side has to match the keys of the row they are applied to.
 */
#include "finance/Finan_Payment_Rules.h"
#include "core/TextUtils.h"
#include "platform/data/Connection.h"

namespace settle {

const docform::ColumnMap kCustomerToPayment = {
    // customer row              payment
    {"fstrCustomerID",          "fstrSupplyID"},
    {"fstrCustomerName",        "fstrSupplyName"},
    {"fstOfficePhotoNumber",    "fstrLinkTel"},
    {"fstrCustomerContactName", "fstrLinkMan"},
};

const docform::ColumnMap kSupplierToPayment = {
    // supplier row              payment
    {"fstrSupplyID",            "fstrSupplyID"},
    {"fstrSupplyName",          "fstrSupplyName"},
    {"fstrOfficePhotoNumber",   "fstrLinkTel"},
    {"fstrSupplyContactName",   "fstrLinkMan"},
};

// Staff rows bring just a code and a name. They land in the same two payment columns as a customer
// or supplier, so the payee kind is needed to tell what fstrSupplyID refers to.
const docform::ColumnMap kStaffToPayment = {
    // staff row                 payment
    {"fstrClerkID",             "fstrSupplyID"},
    {"fstrClerkName",           "fstrSupplyName"},
};

// The left-hand names are the keys ReadFeeItem puts into its map; rename them in both places. The
// item's default amount goes straight into the payment money.
const docform::ColumnMap kFeeItemToPayment = {
    // fee item (Kmb)            payment
    {"kmmc",                    "fstrFeeType"},
    {"kmdm",                    "fstrFeeTypeId"},
    {"fstr2",                   "fstr5"},
    {"fdbl2",                   "fdblPaymentMoney"},
};

QString PaymentLinesTable()
{
    // The leading # makes this a SQL Server temporary table, private to the connection that
    // creates it, so two open payments on separate connections do not mix their lines.
    return QStringLiteral("CREATE TABLE [#StockSettleDetail] (FKD char(15), fintOrder int)");
}

QList<OpenItem> PaymentSupplierItems(db::Connection &con, const QString &supplierId, bool byInvoice, const QDateTime &loginDate)
{
    QList<OpenItem> items;
    const QVariantMap id{{QStringLiteral("id"), supplierId}};
    const QVariant today = loginDate;
    // 1. The opening payable (one row at most).
    auto o = con.exec(byInvoice ? QStringLiteral("select fdblQmsl, Fdbl1 from SupplyINIT where fstrSupplyID = :id "
                                                 "and coalesce(Fdbl1, 0) > 0")
                                : QStringLiteral("select fdblQmsl, fdblbalancewai, fdblQmykp from SupplyINIT "
                                                 "where fstrSupplyID = :id and coalesce(fdblbalancewai, 0) > 0"),
                      id);
    if (o.next()) {
        // A flag is true as any non-zero value: the simple edition writes -1.
        QVariant openingDate;
        // Several periods may carry the flag; the ascending order makes the first row the earliest
        // date.
        auto p = con.exec(QStringLiteral("select fdatYFK from AccountPeriod where coalesce(fbitIsYFK, 0) <> 0 order by fdatYFK"));
        if (p.next())
            openingDate = p.value(0);
        // On the receipt basis the opening amount is the sum of two columns: fdblQmykp 200 and
        // fdblQmsl 300 give 500, and with fdblbalancewai 120 the item shows 500 with 120 still
        // open. A null column counts as 0. On the invoice basis fdblQmsl alone is the amount and
        // Fdbl1 the open part.
        const double amount = byInvoice ? o.value(0).toDouble() : o.value(2).toDouble() + o.value(0).toDouble();
        items.append({QStringLiteral("期初应付"), QStringLiteral("QCYF"), openingDate, RoundMoney(amount), RoundMoney(o.value(1).toDouble()),
                      today, QString()});
    }
    // 2. Advances paid earlier and not yet used.
    for (OpenItem a : UnusedAdvances(con, Ledger::Payable, supplierId)) {
        // The loop variable is a copy, so the due date is set on it before it joins the list.
        a.due = today;
        items.append(a);
    }
    // 3. Purchase invoices, or purchase receipts under their own kind text, not yet fully paid.
    auto b = con.exec(byInvoice ? QStringLiteral("select :kind, CFD, fdatMakeDate, fdblBillMoney, coalesce(fdblwqje1, 0), fdatjsDate "
                                                 "from Cggl_CgglFareMaster where fstrSupplyID = :id and fbitIsCheck <> 0 "
                                                 "and coalesce(fdblwqje1, 0) > 0 order by fdatjsDate, CFD")
                                : QStringLiteral("select fstr4, RKD, fdatMakeDate, fdblBillMoney, fdblwqJE2, fdatjsDate "
                                                 "from IWarehouseMaster where fstrSupplyID = :id and fbitIsCheck <> 0 "
                                                 "and coalesce(fdblwqJE2, 0) > 0 order by fdatjsDate, RKD"),
                      byInvoice ? QVariantMap{{QStringLiteral("id"), supplierId}, {QStringLiteral("kind"), QStringLiteral("采购发票")}} : id);
    // Both queries return kind, number, date, amount, open balance and due date in this order, so
    // one loop serves both. A column added to one must be added at the same place in the other.
    while (b.next())
        items.append({b.value(0).toString().trimmed(), b.value(1).toString().trimmed(), b.value(2), RoundMoney(b.value(3).toDouble()),
                      RoundMoney(b.value(4).toDouble()), b.value(5), QString()});
    return items;
}

QString PaymentMatchListSql(bool byInvoice)
{
    return byInvoice ? QStringLiteral("select CFD, fdblBillMoney, fdatMakeDate from Cggl_CgglFareMaster "
                                      "where fstrSupplyID = :id and fbitIsCheck <> 0 and coalesce(fdblwqje1, 0) > 0 "
                                      "order by fdatjsDate, CFD")
                     : QStringLiteral("select RKD, fdblBillMoney, fdatMakeDate from IWarehouseMaster "
                                      "where fstrSupplyID = :id and fbitIsCheck <> 0 and coalesce(fdblwqJE1, 0) > 0 "
                                      "order by fdatjsDate, RKD");
}

QString FeeItemListSql()
{
    return QStringLiteral("select kmmc, kmdm, fstr2, fdbl2 from Kmb where fstr1 = :k order by kmdm");
}

QString FeeItemKind()
{
    // The picker's :k and the lookup in ReadFeeItem share this text, so a code offered by the list
    // is also found by the lookup.
    return QStringLiteral("付款费用");
}

std::optional<QVariantMap> ReadFeeItem(db::Connection &con, const QString &code)
{
    // The kind is part of the condition: a Kmb code that exists under another kind gives nullopt,
    // just like an unknown code.
    auto r = con.exec(QStringLiteral("select kmmc, kmdm, fstr2, fdbl2 from Kmb where kmdm = :c and fstr1 = :k"),
                      {{QStringLiteral("c"), code}, {QStringLiteral("k"), FeeItemKind()}});
    if (!r.next())
        return std::nullopt;
    // A null default amount stays an invalid QVariant instead of becoming 0, so a caller can tell
    // "no default" from a default of zero.
    return QVariantMap{{QStringLiteral("kmmc"), r.value(0).toString().trimmed()},
                       {QStringLiteral("kmdm"), r.value(1).toString().trimmed()},
                       {QStringLiteral("fstr2"), r.value(2).toString().trimmed()},
                       {QStringLiteral("fdbl2"), r.isNull(3) ? QVariant() : QVariant(r.value(3).toDouble())}};
}

QString JobTicketListSql()
{
    // The sort is on the ticket number, not on a date, so newest first holds as long as later
    // tickets get higher numbers.
    return QStringLiteral("select * from View_Scgl_Gzd ORDER BY GZD desc");
}

} // namespace settle
