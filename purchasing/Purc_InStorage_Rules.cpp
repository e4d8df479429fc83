/*
 * Works out what a purchase receipt exchanges with the bills around it, without a window: the
 * lines a payment proposes from it, the first invoice or payment naming it, and the header it
 * takes from an order. The queries run on the connection handed in, except that TakeOrderHeader
 * asks CommonConnection for the supplier's days. Results go back as values or into the header data
 * set passed in; nothing is posted here, so saving stays with the caller.
 */
#include "purchasing/Purc_InStorage_Rules.h"
#include "core/CommonSql.h"
#include "core/SettlementDates.h"
#include "core/TextUtils.h"
#include "platform/data/DataSet.h"
#include "platform/data/Connection.h"
#include <QDateTime>

namespace purchase {

QStringList ReceiptLineTable()
{
    return {QStringLiteral("CREATE TABLE [#IWarehouseDetail] (RKD varchar(15), fintOrder int)")};
}

QList<PaymentProposalLine> PaymentProposal(db::Connection &con, const QString &supplierId, const QString &receiptNo,
                                           const QDate &today)
{
    QList<PaymentProposalLine> lines;
    const QVariant due = QDateTime(today, QTime(0, 0));
    const QVariantMap id{{QStringLiteral("id"), supplierId}};
    // Amount and balance are rounded here, but the proposed payment is taken as given, so a caller
    // passing one rounds it first, as the receipt's line does below.
    auto line = [&lines](const QString &kind, const QString &src, const QVariant &date, double amount, double balance,
                         const QVariant &dueAt, const QVariant &paid) {
        lines.append({kind, src, date, RoundMoney(amount), RoundMoney(balance), dueAt, paid});
    };
    auto o = con.exec(QStringLiteral("select fdblQmsl, fdblbalancewai, fdblQmykp from SupplyINIT where fstrSupplyID = :id "
                                     "and coalesce(fdblbalancewai, 0) > 0"),
                      id);
    if (o.next()) {
        QVariant opened;
        // If several periods are flagged, the earliest date is taken; with none, the line still
        // appears and its date stays empty.
        auto p = con.exec(QStringLiteral("select fdatYFK from AccountPeriod where fbitIsYFK = 1 order by fdatYFK"));
        if (p.next())
            opened = p.value(0);
        // The amount is the sum of two columns while the balance is a third: fdblQmykp 300 and
        // fdblQmsl 700 give an amount of 1000 beside whatever fdblbalancewai still holds.
        line(QStringLiteral("期初应付"), QStringLiteral("QCYF"), opened, o.value(2).toDouble() + o.value(0).toDouble(),
             o.value(1).toDouble(), due, QVariant());
    }
    auto a = con.exec(QStringLiteral("select FKD, fdatMakeDate, fdblBillMoney, fdbl4 from StockSettleMaster where fstrSupplyID = :id "
                                     "and fbitIsCheck <> 0 and fbitFk <> 0 and coalesce(fdbl4, 0) > 0 order by fdatMakeDate, FKD"),
                      id);
    while (a.next())
        line(QStringLiteral("预付款"), a.value(0).toString().trimmed(), a.value(1), a.value(2).toDouble(), a.value(3).toDouble(),
             due, QVariant());
    auto r = con.exec(QStringLiteral("select fdatMakeDate, fdblBillMoney, coalesce(fdblwqJE1, 0), fdatJsdate from IWarehouseMaster "
                                     "where RKD = :no"),
                      {{QStringLiteral("no"), receiptNo}});
    // Unlike the two queries above, this one has no filter on the open amount: a receipt with
    // nothing open is still listed, with 0 proposed. An unknown receipt number adds no line.
    if (r.next()) {
        const double open = RoundMoney(r.value(2).toDouble());
        line(QStringLiteral("采购入库"), receiptNo, r.value(0), r.value(1).toDouble(), open, r.value(3), open);
    }
    return lines;
}

QString FirstInvoiceOfReceipt(db::Connection &con, const QString &receiptNo)
{
    // First means lowest in the database's sort order of the invoice number, not earliest by date.
    auto q = con.exec(QStringLiteral("select CFD from Cggl_CFD_View where fstrSrcId = :no order by CFD limit 1"),
                      {{QStringLiteral("no"), receiptNo}});
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

QString FirstPaymentOfReceipt(db::Connection &con, const QString &receiptNo)
{
    auto q = con.exec(QStringLiteral("select FKD from CWGL_FKD_VIEW where fstrSrcId = :no order by FKD limit 1"),
                      {{QStringLiteral("no"), receiptNo}});
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

void TakeOrderHeader(const db::DataSet &order, int row, db::DataSet &m, bool push, bool simple)
{
    auto o = [&](const char *f) {
        const int i = order.fieldIndex(QLatin1String(f));
        return i < 0 ? QVariant() : order.valueAt(row, i);
    };
    const QString orderNo = o("SOD").toString().trimmed();
    docform::ApplyHeldColumns(OrderToReceipt, order, m, row);
    m.setValue(QStringLiteral("fstr3"), orderNo);
    const double months = RoundQty(o("fdblFkMonth").toDouble());
    double day = RoundQty(o("fdblFkTs").toDouble());
    if (day == 0) {
        // An order that holds no payment day (the simple edition's order keeps none) leaves the
        // day to the supplier's terms, as the supplier's pick on the receipt reads them: the
        // copy gives the same settlement date the supplier gave.
        if (db::Connection *con = CommonConnection()) {
            // Without a connection or a supplier row the day stays 0 and the settlement date is
            // worked out from that.
            auto r = con->exec(QStringLiteral("select fdbl4 from Supply where fstrSupplyID = :s"),
                               {{QStringLiteral("s"), o("fstrSupplyID").toString().trimmed()}});
            if (r.next())
                day = RoundQty(r.value(0).toDouble());
        }
    }
    m.setValue(QStringLiteral("fdblFkMonth"), months);
    if (!(simple && push)) {
        m.setValue(QStringLiteral("fdblFkTs"), day);
        // The push counts the term from this month; the pull also applies the reconciliation day.
        m.setValue(QStringLiteral("fdatJsdate"),
                   QDateTime(SettlementDate(o("fstrFkMode").toString(), months, day, !push), QTime(0, 0)));
    }
    // The push names the order by the number of its last six characters, the pull in full.
    const QString tail = push ? QString::number(orderNo.right(6).toLongLong()) : orderNo;
    // The order's own remark is kept in front. For a push, an order number ending in 000123 is
    // named as 123, because the conversion to a number drops the leading zeros.
    m.setValue(QStringLiteral("fstrMemo"), o("fstrMemo").toString() + QStringLiteral(" 基于订单 ") + tail);
}

} // namespace purchase
