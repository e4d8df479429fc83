#include "stores/Stora_ProductInStorage_Rules.h"
#include "core/Approvals.h"
#include "core/LineCloses.h"
#include "platform/data/Connection.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include <algorithm>
#include <cmath>
#include <QDateTime>

namespace productreceipt {

void InstallProductReceiptRules()
{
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
    // A line received in full, or past it (the received quantity of a product the ticket has on
    // two lines is kept on the first), proposes nothing: never a quantity below zero, which would
    // take goods back out.
    return received > 0 ? std::max(0.0, ticketQuantity - received) : ticketQuantity;
}

QStringList ReceiptLineTable()
{
    return {QStringLiteral("CREATE TABLE [#ProductIWDetail] (PKD char(15), fintOrder int)")};
}

QString TicketsSql()
{
    // A line closed by hand for receipt no longer keeps its ticket in the list.
    return QStringLiteral("select GZD, fstrManualID, fstrCustomerid, fstrCustomerName, fdatMakeDate, fbitIsCheck, "
                          "fstrPrintName from WorkBillMaster m where exists (select 1 from WorkbillProduct p "
                          "where p.GZD = m.GZD and coalesce(p.fdblProductQuantity, 0) - coalesce(p.Fdbl1, 0) > 0")
           + wq::NotClosed(QStringLiteral("PKD"), QStringLiteral("p.GZD"), QStringLiteral("p.fintOrder"))
           + QStringLiteral(") or coalesce(m.fbitIsCheck, 0) = 0 order by GZD desc");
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
