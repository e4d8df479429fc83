#include "stores/Stora_ProductInStorage_Rules.h"
#include "core/Approvals.h"
#include "platform/data/Connection.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include <cmath>
#include <QDateTime>

namespace productreceipt {

void ApplyReceiptAuditEffects(db::Connection &con, const BillAuditRequest &request)
{
    const QVariantMap no{{QStringLiteral("no"), request.billNo}};
    const bool audit = request.flag == QLatin1String("1");
    if (audit) {
        // A finished-goods opening row for each product of the customer that has none yet, dated
        // the day before the receipt, its batch the customer's name.
        QVariant before;
        auto made = con.exec(QStringLiteral("select fdatMakeDate from ProductIWMaster where PKD = :no"), no);
        if (made.next() && !made.isNull(0))
            before = QDateTime(made.value(0).toDate().addDays(-1), QTime(0, 0));
        con.execute(QStringLiteral(
                        "insert into CpStockInit (fstrproductstyle, fdatPdDate, fstrProductID, fstrProductunit, "
                        "fstrproductname, fstrCustomerid, fstrbatch) "
                        "select coalesce(d.fstrProductStyle, ''), :d, d.fstrProductID, max(d.fstrProductUnit), "
                        "max(d.fstrProductName), coalesce(d.fddstr2, d.fstr2), max(coalesce(d.fdstr3, d.fstr3)) "
                        "from ProductIWDetail d "
                        "where d.PKD = :no and trim(coalesce(d.fstrProductID, '')) <> '' "
                        "and trim(coalesce(d.fdstr3, d.fstr3, '')) <> '' and not exists (select 1 from CpStockInit s "
                        "where s.fstrProductID = d.fstrProductID and coalesce(s.fstrproductstyle, '') = coalesce(d.fstrProductStyle, '') "
                        "and s.fstrCustomerid = coalesce(d.fddstr2, d.fstr2)) "
                        "group by d.fstrProductID, coalesce(d.fstrProductStyle, ''), coalesce(d.fddstr2, d.fstr2)"),
                    {{QStringLiteral("no"), request.billNo}, {QStringLiteral("d"), before}});
        con.execute(QStringLiteral(
                        "insert into Kcgl_CalcCPKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, "
                        "fstrProductStyle, fstrDefine, fstrCustomerID, fstrOhID, fdblSl, fdblMoney) "
                        "select 'PKD', :no, fintOrder, :d, trim(fstrProductID), coalesce(trim(fstrProductStyle), ''), "
                        "coalesce(trim(fstr5), ''), trim(coalesce(fddstr2, fstr2)), coalesce(trim(fstrWarehouseID), ''), "
                        "coalesce(fddblProductQuantity, fdblProductQuantity, 0), coalesce(fdblProductMoney, 0) "
                        "from ProductIWDetail where PKD = :no and trim(coalesce(fstrProductID, '')) <> '' order by fintOrder"),
                    {{QStringLiteral("no"), request.billNo}, {QStringLiteral("d"), QDateTime(request.checkDate, QTime(0, 0))}});
    } else {
        con.execute(QStringLiteral("delete from Kcgl_CalcCPKc where fstrBillType = 'PKD' and fstrBillNo = :no"), no);
    }
    // The received quantity of each ticket line (its lowest line of the product and size) is the
    // sum of the audited receipts naming it, so audit, un-audit and audit again agree.
    const QString named = QStringLiteral(
        "from ProductIWDetail d join ProductIWMaster m on m.PKD = d.PKD where coalesce(m.fbitIsCheck, 0) <> 0 "
        "and trim(d.fstr1) = WorkbillProduct.GZD and trim(d.fstrProductID) = trim(WorkbillProduct.fstrProductID) "
        "and coalesce(trim(d.fstrProductStyle), '') = coalesce(trim(WorkbillProduct.fstrProductStyle), '')");
    con.execute(QStringLiteral(
                    "update WorkbillProduct set Fdbl1 = (select coalesce(sum(coalesce(d.fddblProductQuantity, "
                    "d.fdblProductQuantity, 0)), 0) %1) "
                    "where exists (select 1 from ProductIWDetail x where x.PKD = :no and trim(x.fstr1) = WorkbillProduct.GZD "
                    "and trim(x.fstrProductID) = trim(WorkbillProduct.fstrProductID) "
                    "and coalesce(trim(x.fstrProductStyle), '') = coalesce(trim(WorkbillProduct.fstrProductStyle), '')) "
                    "and fintOrder = (select min(p.fintOrder) from WorkbillProduct p "
                    "where p.GZD = WorkbillProduct.GZD and trim(p.fstrProductID) = trim(WorkbillProduct.fstrProductID) "
                    "and coalesce(trim(p.fstrProductStyle), '') = coalesce(trim(WorkbillProduct.fstrProductStyle), ''))")
                    .arg(named),
                no);
}

void InstallProductReceiptRules()
{
    SetLocalAuditEffects(QStringLiteral("PKD"), ApplyReceiptAuditEffects);
    approval::SetApprovalFigures(QStringLiteral("PKD"), [](db::Connection &con, const QString &billNo) {
        QVariantMap out;
        auto r = con.exec(QStringLiteral("select sum(coalesce(fdblProductMoney, 0)) from ProductIWDetail where PKD = :no"),
                          {{QStringLiteral("no"), billNo}});
        if (r.next())
            out.insert(QStringLiteral("单据总额(元)"), r.value(0).toDouble());
        return out;
    });
}

LineFields LineFieldNames(bool simple)
{
    if (simple)
        return {QStringLiteral("fddstr2"), QStringLiteral("fdstr3"), QStringLiteral("fddblProductQuantity")};
    return {QStringLiteral("fstr2"), QStringLiteral("fstr3"), QStringLiteral("fdblProductQuantity")};
}

bool ReadTypedNumber(QString text, bool simple, double *value, bool *ok)
{
    text.replace(QStringLiteral("。"), QStringLiteral("."));
    text = text.trimmed();
    if (text.isEmpty() || text.endsWith(u'.') || (simple && (text.endsWith(u'+') || text.endsWith(u'-'))))
        return false;
    bool parsed = false;
    const double v = text.toDouble(&parsed);
    *ok = parsed && std::isfinite(v);
    *value = *ok ? v : 0.0;
    return true;
}

QString AddPacker(const QString &packers, const QString &name)
{
    const QString current = packers.trimmed();
    return current.isEmpty() ? name.trimmed() : current + QLatin1Char(',') + name.trimmed();
}

double ProposedQuantity(double ticketQuantity, double received)
{
    return received > 0 ? ticketQuantity - received : ticketQuantity;
}

QStringList ReceiptLineTable()
{
    return {QStringLiteral("CREATE TABLE [#ProductIWDetail] (PKD char(15), fintOrder int)")};
}

QString TicketsSql()
{
    return QStringLiteral("select GZD, fstrManualID, fstrCustomerid, fstrCustomerName, fdatMakeDate, fbitIsCheck, "
                          "fstrPrintName from WorkBillMaster m where exists (select 1 from WorkbillProduct p "
                          "where p.GZD = m.GZD and coalesce(p.fdblProductQuantity, 0) - coalesce(p.Fdbl1, 0) > 0) "
                          "or coalesce(m.fbitIsCheck, 0) = 0 order by GZD desc");
}

QString TicketItemsSql()
{
    return QStringLiteral("select * from WorkbillProduct where GZD = :gzd order by fintOrder");
}

namespace {
QVariantMap firstRow(db::Connection &con, const QString &sql, const QString &key)
{
    QVariantMap out;
    db::Query q(&con, sql);
    q.setParam(QStringLiteral("id"), key);
    q.open();
    if (q.isEmpty())
        return out;
    for (int i = 0; i < q.fieldCount(); ++i)
        out.insert(q.field(i)->name().toLower(), q.value(q.field(i)->name()));
    return out;
}
} // namespace

QVariantMap CustomerRow(db::Connection &con, const QString &customerId)
{
    return firstRow(con, QStringLiteral("select * from Customer where fstrCustomerID = :id"), customerId.trimmed());
}

QVariantMap TicketRow(db::Connection &con, const QString &ticket)
{
    return firstRow(con, QStringLiteral("select * from WorkBillMaster where GZD = :id"), ticket.trimmed());
}

} // namespace productreceipt
