/*
 * Builds the statements behind the sales documents' lists and save check, and reads customer, bill
 * and receipt data into plain values, with no window involved. The list and save statements are
 * only put together here; the caller runs them and binds the save statement's :no itself. The
 * other functions query the connection they are given and write nothing. BuildReceiptPush does the
 * most: it reads the source bill first, since the customer found there selects the opening balance
 * and the advances, and it ends with the bill's own line.
 */
#include "sales/SalesDocument_Rules.h"
#include "core/BillRules.h"
#include "core/ColumnMap.h"
#include "core/TextUtils.h"
#include "platform/data/Connection.h"
#include <QDateTime>

namespace sales {

// Only 2 is told apart: every other number, not just 10, yields the payment terms, so an
// unexpected number goes unreported.
SalesListStatement NumberedListStatement(int no)
{
    if (no == 2)
        return {QStringLiteral("select fstrManName, fstrManCode from Sale_SaleMan order by fstrManCode"), {}};
    return {QStringLiteral("select PCName, PCDate, Pcfashion, fdbl1 from PaymentCondition where fstr1 = :kind "
                           "order by PCDate"),
            {{QStringLiteral("kind"), QStringLiteral("付款")}}};
}

SalesListStatement ListStatement(SalesList list, const QString &customerId)
{
    // Bound only by the three customer lists; the other statements have no :c and leave it out.
    const QVariantMap customer{{QStringLiteral("c"), customerId.trimmed()}};
    SalesListStatement s;
    switch (list) {
    case SalesList::Contacts:
        // The <> test also drops contacts whose FstrLMName is null, which AllContacts keeps.
        s.sql = QStringLiteral("select FstrLMName from LinkManInfo where fstrCustomerID = :c and FstrLMName <> :n");
        s.params = customer;
        s.params.insert(QStringLiteral("n"), QStringLiteral("定义新的"));
        break;
    case SalesList::AllContacts:
        s.sql = QStringLiteral("select FstrLMName from LinkManInfo where fstrCustomerID = :c");
        s.params = customer;
        break;
    case SalesList::Addresses:
        s.sql = QStringLiteral("select FstrAddressName, fstrStreet from CustomerAddressInfo where fstrCustomerID = :c");
        s.params = customer;
        break;
    case SalesList::DeliveryMethods:
        s.sql = QStringLiteral("select JhName from JhStyle");
        break;
    case SalesList::OutputTaxCodes:
        s.sql = QStringLiteral("select fstr1, fstrRevenueName, fdblRevenueRate from RevenueCode where fstrRevenueType = :t "
                               "order by fstrRevenueId");
        s.params.insert(QStringLiteral("t"), QStringLiteral("销项税"));
        break;
    }
    return s;
}

// Table and column names cannot be bound, so they are pasted into the text and must come from
// code, not from typed input. The row lock lasts until the transaction ends, so the statement
// belongs inside the save's transaction. A null audit flag or version reads as 0, while a null
// state stays null.
QString StoredBillForSaveSql(const QString &table, const QString &keyField, const QString &stateField)
{
    return QStringLiteral("select %1, coalesce(fbitIsCheck, 0), coalesce(fintVersion, 0) from %2 where %3 = :no "
                          "for update")
        .arg(stateField, table, keyField);
}

ReceiptPush BuildReceiptPush(db::Connection &con, const QString &sourceType, const QString &billNo, const QDate &loginDate)
{
    // Any type other than "CKD" is read as an invoice. Both selects keep one column order so that
    // the reads by index below serve either source; the constants 0 and '' hold the places an
    // invoice has no figure for. A column added to one select needs its counterpart in the other.
    ReceiptPush p;
    const bool fromNote = sourceType == QLatin1String("CKD");
    auto m = fromNote ? con.exec(QStringLiteral("select fstrCustomerID, fstrCustomerName, FstrCustometel, fstrCustomerContactName, "
                                                "fstrManualID, fdblRMBHL, fstrBaseRMBType, fdblBaseRMBHL, fdblBillMoney, "
                                                "coalesce(fdblwq2, 0), coalesce(fdblwq3, 0), fdatMakeDate, fdatJsdate, fstr2 "
                                                "from OWarehouseMaster where CKD = :no"),
                                 {{QStringLiteral("no"), billNo}})
                      : con.exec(QStringLiteral("select fstrCustomerID, fstrCustomerName, fstrOfficePhotoNo, fstrCustomerContactName, "
                                                "fstrRMBType, fdblRMBHL, fstrBaseRMBType, fdblBaseRMBHL, fdblBillMoney, "
                                                "coalesce(fdblSkMoney, 0), 0, fdatMakeDate, fdatjsDate, '' "
                                                "from SaleBillMaster where SSD = :no"),
                                 {{QStringLiteral("no"), billNo}});
    if (!m.next())
        return p;
    p.customerId = m.value(0).toString().trimmed();
    p.customerName = m.value(1).toString();
    p.phone = m.value(2).toString();
    p.contact = m.value(3).toString();
    p.currency = m.value(4).toString();
    p.rate = m.value(5).toDouble();
    p.baseCurrency = m.value(6).toString();
    p.baseRate = m.value(7).toDouble();
    // Example: an invoice of 1000 with 400 written off has 600 open; a note of 1000 with fdblwq2
    // 300 and fdblwq3 900 has 200 open.
    const double bill = m.value(8).toDouble();
    // A note's open amount is what its audit set aside less what receipts took (fdblwq2 +
    // fdblwq3 − bill money); an invoice's is its amount less what receipts wrote off.
    const double open = fromNote ? RoundMoney(m.value(10).toDouble() + m.value(9).toDouble() - bill)
                                 : RoundMoney(bill - m.value(9).toDouble());
    p.amount = fromNote ? m.value(9).toDouble() : open;
    const QVariant made = m.value(11), due = m.value(12);
    const QString order = m.value(13).toString().trimmed();
    const QVariantMap cust{{QStringLiteral("c"), p.customerId}};

    // Each source type has its own balance column, and only a positive balance yields an opening
    // line. Column 2 is a constant 0 for invoices, so the sum taken for billMoney adds FDBLQMYKP
    // for notes alone: 500 and 200 give 700.
    auto o = fromNote ? con.exec(QStringLiteral("select fdblQmsl, fdblbalancewai, coalesce(FDBLQMYKP, 0) from CustomerINIT "
                                                "where fstrCustomerID = :c and coalesce(fdblbalancewai, 0) > 0"),
                                 cust)
                      : con.exec(QStringLiteral("select fdblQmsl, Fdbl1, 0 from CustomerINIT where fstrCustomerID = :c "
                                                "and coalesce(Fdbl1, 0) > 0"),
                                 cust);
    if (o.next()) {
        ReceiptLine l;
        l.kind = QStringLiteral("期初应收");
        l.sourceNo = QStringLiteral("QCYS");
        // No period flagged for the openings leaves the date empty.
        auto d = con.exec(QStringLiteral("select FDATYsK from AccountPeriod where coalesce(FBITISYsK, 0) <> 0 order by FDATYsK limit 1"));
        if (d.next())
            l.billDate = d.value(0);
        l.billMoney = RoundMoney(o.value(0).toDouble() + o.value(2).toDouble());
        l.balance = RoundMoney(o.value(1).toDouble());
        l.gatheringDate = QDateTime(loginDate, QTime(0, 0));
        p.lines << l;
    }
    // This total does not ask for audited receipts, as the line query below does, so it need not
    // equal the sum of the advance lines' balances. With no match the sum is null and counts as 0.
    auto a = con.exec(QStringLiteral("select sum(fdbl4) from SaleSettleMaster where coalesce(fbitfk, 0) <> 0 and fstrCustomerID = :c"),
                      cust);
    if (a.next())
        p.advance = a.value(0).toDouble();
    // SKD settles the order of advances made on the same date, which keeps the lines in a stable
    // sequence.
    auto r = con.exec(QStringLiteral("select SKD, fdatMakeDate, fdblBillMoney, fdbl4 from SaleSettleMaster "
                                     "where fstrCustomerID = :c and coalesce(fbitIsCheck, 0) <> 0 and coalesce(fbitfk, 0) <> 0 "
                                     "and coalesce(fdbl4, 0) > 0 order by fdatMakeDate, SKD"),
                      cust);
    while (r.next()) {
        // received stays 0 here, as on the opening line, so only the source bill starts with a
        // write-off.
        ReceiptLine l;
        l.kind = QStringLiteral("预收款");
        l.sourceNo = r.value(0).toString().trimmed();
        l.billDate = r.value(1);
        l.billMoney = RoundMoney(r.value(2).toDouble());
        l.balance = RoundMoney(r.value(3).toDouble());
        l.gatheringDate = r.value(1);
        p.lines << l;
    }
    // Added whatever the open amount is, even 0, so a push for a known bill has at least this
    // line.
    ReceiptLine l;
    l.kind = fromNote ? QStringLiteral("送货单") : QStringLiteral("销售发票");
    l.sourceNo = billNo;
    l.orderNo = order;
    l.billDate = made;
    l.billMoney = RoundMoney(bill);
    l.balance = l.received = open;
    l.gatheringDate = due;
    p.lines << l;
    return p;
}

// The id is bound as passed, without the trimming that ListStatement does.
QVariantMap ReadCustomerRow(db::Connection &con, const QString &customerId)
{
    return docform::TrimmedTexts(docform::ReadFirstRow(con, QStringLiteral("select * from Customer where fstrCustomerID = :id"),
                                                       {{QStringLiteral("id"), customerId}}));
}

// An unknown customer gives an empty code and rate 0, the same answer as a customer with neither
// filled in.
CustomerTax ReadCustomerTax(db::Connection &con, const QString &customerId)
{
    CustomerTax t;
    auto r = con.exec(QStringLiteral("select fstrCWTaxGroup, fdbl5 from Customer where fstrCustomerID = :id"),
                      {{QStringLiteral("id"), customerId}});
    if (r.next()) {
        t.code = r.value(0).toString().trimmed();
        t.rate = RoundQty(r.value(1).toDouble());
    }
    return t;
}

QString ReceiptOfBill(db::Connection &con, const QString &billNo)
{
    // The view is looked up first because selecting from a missing relation would fail; an empty
    // number returns before any query.
    if (billNo.isEmpty() || !RelationExists(con, QStringLiteral("CWGL_SKD_VIEW")))
        return {};
    auto r = con.exec(QStringLiteral("select SKD from CWGL_SKD_VIEW where fstrSrcId = :no order by SKD limit 1"),
                      {{QStringLiteral("no"), billNo}});
    return r.next() ? r.value(0).toString().trimmed() : QString();
}

} // namespace sales
