/*
 * Supplies the receipt with SQL texts, payer column maps and rows read from the database, keeping
 * no state between calls. ReceiptOpenItems does the main work: it runs its queries one after
 * another on the caller's connection and lines up opening balances, unused advances and audited
 * documents in one list of equal-shaped items. `byInvoice` switches both the table and the balance
 * arithmetic, SaleBillMaster for invoices and OWarehouseMaster for delivery notes, so one form has
 * to pass the same value to ReceiptOpenItems and ReceiptMatchListSql.
 */
#include "finance/Finan_Gathering_Rules.h"
#include "core/TextUtils.h"
#include "platform/data/Connection.h"

namespace settle {

// All three maps fill the same four receipt columns, so taking a payer of another kind leaves
// nothing of the former one in them. A target column added to one map belongs in the other two as
// well.
const docform::ColumnMap kCustomerToReceipt = {
    // customer row              receipt
    {"fstrCustomerID",          "fstrCustomerID"},
    {"fstrCustomerName",        "fstrCustomerName"},
    {"fstOfficePhotoNumber",    "fstrLinkTel"},
    {"fstrCustomerContactName", "fstrLinkMan"},
};

const docform::ColumnMap kSupplierToReceipt = {
    // supplier row              receipt
    {"fstrSupplyID",            "fstrCustomerID"},
    {"fstrSupplyName",          "fstrCustomerName"},
    {"fstrOfficePhotoNumber",   "fstrLinkTel"},
    {"fstrSupplyContactName",   "fstrLinkMan"},
};

// fstrClerkName feeds two receipt columns, so the pairs cannot be keyed by source column without
// losing one of them.
const docform::ColumnMap kStaffToReceipt = {
    // staff row                 receipt
    {"fstrClerkID",             "fstrCustomerID"},
    {"fstrClerkName",           "fstrCustomerName"},
    {"fstrHomePhotoNumber",     "fstrLinkTel"},
    {"fstrClerkName",           "fstrLinkMan"},
};

QString ReceiptPayerKindsSql()
{
    // Only the first SELECT names the column, because a union takes its column names from there.
    return QStringLiteral("select '客户' as fstrBillType union all select '供应商' union all select '员工'");
}

QString ReceiptLinesTable()
{
    return QStringLiteral("CREATE TABLE [#SaleSettleDetail] (SKD varchar(15), fintOrder int)");
}

// Each item is filled in the order kind, document number, date, original amount, amount still
// open, due date, order number; the order number stays empty except for delivery notes.
QList<OpenItem> ReceiptOpenItems(db::Connection &con, const QString &customerId, bool byInvoice, const QDateTime &loginDate)
{
    QList<OpenItem> items;
    const QVariantMap cust{{QStringLiteral("c"), customerId}};
    const QVariant login = loginDate;
    QVariant openingDate;
    {
        // Several periods may carry the flag; the earliest FDATYSK wins. Without one, openingDate
        // stays an invalid QVariant and the opening items are still listed.
        auto p = con.exec(QStringLiteral("select FDATYSK from AccountPeriod where coalesce(FBITISYSK, 0) <> 0 order by FDATYSK limit 1"));
        if (p.next())
            openingDate = p.value(0);
    }
    // Opening receivable (a positive balance) and opening prepayment (a negative one).
    const QString opening = byInvoice ? QStringLiteral("select FDBLQMSL, FDBL1 as bal, 0 as ykp from CustomerINIT where fstrCustomerID = :c "
                                                       "and coalesce(FDBL1, 0) ")
                                      : QStringLiteral("select FDBLQMSL, fdblbalancewai as bal, FDBLQMYKP as ykp from CustomerINIT "
                                                       "where fstrCustomerID = :c and coalesce(fdblbalancewai, 0) ");
    // `opening` ends just before its comparison, so the same text serves both signs. A zero or
    // null balance meets neither and gives no item.
    auto o = con.exec(opening + QStringLiteral("> 0"), cust);
    if (o.next()) {
        // The invoice text selects two columns only, so column 2 may be read only in the other
        // branch. There the original amount is FDBLQMYKP plus FDBLQMSL: 300 and 200 give 500,
        // while the open amount comes from the balance column on its own.
        const double src = byInvoice ? o.value(0).toDouble() : o.value(2).toDouble() + o.value(0).toDouble();
        items.append({QStringLiteral("期初应收"), QStringLiteral("QCYS"), openingDate, RoundMoney(src), RoundMoney(o.value(1).toDouble()),
                      login, QString()});
    }
    auto n = con.exec(opening + QStringLiteral("< 0"), cust);
    if (n.next()) {
        const double src = byInvoice ? n.value(0).toDouble() : n.value(2).toDouble() + n.value(0).toDouble();
        // The sign moves into the kind: a balance of -250 is listed as 250 under "期初预付", so code
        // that totals the items must look at the kind.
        items.append({QStringLiteral("期初预付"), QStringLiteral("QCYF"), openingDate, qAbs(src), qAbs(n.value(1).toDouble()), login,
                      QString()});
    }
    items.append(UnusedAdvances(con, Ledger::Receivable, customerId));
    if (byInvoice) {
        // What is open is the bill less what was received: 1000 with 300 received leaves 700. A
        // null fdblSkMoney counts as nothing received, while a null bill amount fails the
        // comparison and drops the invoice.
        auto s = con.exec(QStringLiteral("select SSD, fdatMakeDate, fdblBillMoney, fdblBillMoney - coalesce(fdblSkMoney, 0) as ye, fdatjsDate "
                                         "from SaleBillMaster where fstrCustomerID = :c and coalesce(fbitIsCheck, 0) <> 0 "
                                         "and coalesce(fdblSkMoney, 0) < fdblBillMoney order by fdatjsDate, SSD"),
                          cust);
        while (s.next())
            items.append({QStringLiteral("销售发票"), s.value(0).toString().trimmed(), s.value(1), RoundMoney(s.value(2).toDouble()),
                          RoundMoney(s.value(3).toDouble()), s.value(4), QString()});
    } else {
        // Here the open amount is fdblwq2 plus fdblwq3 less the bill: 800 and 700 on a bill of
        // 1000 leave 500. The WHERE clause repeats the expression, so the two have to be changed
        // together.
        auto s = con.exec(QStringLiteral("select fstr2, CKD, fdatMakeDate, fdblBillMoney, "
                                         "coalesce(fdblwq2, 0) + coalesce(fdblwq3, 0) - fdblBillMoney as ye, fdatjsDate "
                                         "from OWarehouseMaster where fstrCustomerID = :c and coalesce(fbitIsCheck, 0) <> 0 "
                                         "and coalesce(fdblwq2, 0) + coalesce(fdblwq3, 0) - fdblBillMoney > 0 order by fdatjsDate, CKD"),
                          cust);
        // fstr2 is selected first, so the number is column 1 and every later index is one higher
        // than in the invoice branch.
        while (s.next())
            items.append({QStringLiteral("送货单"), s.value(1).toString().trimmed(), s.value(2), RoundMoney(s.value(3).toDouble()),
                          RoundMoney(s.value(4).toDouble()), s.value(5), s.value(0).toString().trimmed()});
    }
    return items;
}

QString ReceiptMatchListSql(bool byInvoice)
{
    // Both variants return number, amount and date in that order, so a reader can go by position.
    // The delivery variant tests fdblwq2 alone, not the sum used for the open items, so the two
    // lists can differ.
    return byInvoice ? QStringLiteral("select SSD, fdblBillMoney, fdatMakeDate from SaleBillMaster where fstrCustomerID = :c "
                                      "and coalesce(fbitIsCheck, 0) <> 0 and coalesce(fdblSkMoney, 0) < fdblBillMoney "
                                      "order by fdatjsDate, SSD")
                     : QStringLiteral("select CKD, fdblBillMoney, fdatMakeDate from OWarehouseMaster where fstrCustomerID = :c "
                                      "and coalesce(fbitIsCheck, 0) <> 0 and coalesce(fdblwq2, 0) > 0 order by fdatjsDate, CKD");
}

std::optional<Receivables> ReadReceivables(db::Connection &con, const QString &customerId, const QString &date, const QString &basis)
{
    auto r = con.exec(QStringLiteral("select QMYS, DQYS from SP_Cwgl_YskzlfxDetail(:cid, :d, :t)"),
                      {{QStringLiteral("cid"), customerId}, {QStringLiteral("d"), date}, {QStringLiteral("t"), basis}});
    // No row yields nullopt, which a caller can tell apart from a customer whose figures are zero;
    // a null figure within a row counts as 0.
    if (!r.next())
        return std::nullopt;
    return Receivables{r.isNull(0) ? 0.0 : r.value(0).toDouble(), r.isNull(1) ? 0.0 : r.value(1).toDouble()};
}

} // namespace settle
