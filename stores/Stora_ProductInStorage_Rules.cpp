#include "stores/Stora_ProductInStorage_Rules.h"
#include "core/Edition.h"
#include "core/TicketProductLines.h"
#include "core/Approvals.h"
#include "core/CarriedFigures.h"
#include "core/LoginContext.h"
#include "core/TextUtils.h"
#include "platform/data/DataSet.h"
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
           + (IsSimpleEdition() ? FirstLineOfProduct(QStringLiteral("p")) : QString())
           + QStringLiteral(") or coalesce(m.fbitIsCheck, 0) = 0 order by GZD desc");
}

QString TicketItemsSql()
{
    return QStringLiteral("select * from WorkbillProduct where GZD = :gzd")
           + (IsSimpleEdition() ? FirstLineOfProduct(QStringLiteral("WorkbillProduct")) : QString())
           + QStringLiteral(" order by fintOrder");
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


namespace {
double number(const QVariantMap &row, const char *key)
{
    const QVariant v = row.value(QLatin1String(key));
    return v.isNull() ? 0.0 : v.toDouble();
}
QString text(const QVariantMap &row, const char *key)
{
    return row.value(QLatin1String(key)).toString().trimmed();
}
} // namespace

void FillLineFromTicket(db::Connection &con, db::DataSet &d, const QString &ticket, const QVariantMap &line, bool whole, bool simple)
{
    const LineFields fields = LineFieldNames(simple);
    const QVariantMap head = TicketRow(con, ticket);
    const double quantity = number(line, "fdblproductquantity");
    for (const docform::ColumnPair &p : TicketLineTexts)
        d.setValue(QLatin1String(p.target), text(line, p.source));
    for (const docform::ColumnPair &p : TicketLineFigures)
        d.setValue(QLatin1String(p.target), number(line, p.source));
    // What was received already (the ticket line's received quantity) is not proposed again.
    const double taken = whole ? quantity : RoundQty(ProposedQuantity(quantity, number(line, "fdbl1")));
    d.setValue(fields.quantity, taken);
    d.setValue(QStringLiteral("Fdbl1"), quantity);
    // The money and the tax are the ticket line's, shared by the quantity taken (the ticket's
    // figures are for its whole quantity); the price is the one its amount gives.
    const double ticketMoney = number(line, "fdblproductmoney");
    const double price = CarriedPrice(ticketMoney, quantity, number(line, "fdblproductprice"));
    d.setValue(QStringLiteral("fdblProductPrice"), price);
    d.setValue(QStringLiteral("fdblProductMoney"),
               ticketMoney != 0 ? CarriedShare(ticketMoney, taken, quantity) : RoundMoney(taken * price));
    d.setValue(QStringLiteral("fdblslMoney"), CarriedShare(number(line, "fdbl2"), taken, quantity));
    d.setValue(QStringLiteral("fstr1"), ticket);
    // The ticket line itself, so that an item code picked here for an item the ticket only typed
    // by name reaches that line at the audit.
    d.setValue(QStringLiteral("FstrSrcOrder"), QString::number(line.value(QStringLiteral("fintorder")).toInt()));
    const QString manual = text(head, "fstrmanualid");
    if (!simple) {
        d.setValue(QStringLiteral("fstrpjh"), manual);
        const QString define = Option(QStringLiteral("YbszCbm43"));
        if (define == QStringLiteral("工单号码"))
            d.setValue(QStringLiteral("fstr5"), ticket);
        else if (define == QStringLiteral("手工单号"))
            d.setValue(QStringLiteral("fstr5"), manual);
    }
    QString customerId = text(line, "fstrcustomerid"), customerName = text(line, "fstrcustomername");
    if (customerId.isEmpty()) {
        customerId = text(head, "fstrcustomerid");
        customerName = text(head, "fstrcustomername");
    }
    d.setValue(fields.customerId, customerId);
    d.setValue(fields.customerName, customerName);
}

void ApplyTypedFigure(db::DataSet &d, TypedFigure figure, double value, bool simple)
{
    const LineFields fields = LineFieldNames(simple);
    const auto num = [&d](const QString &f) { return d.value(f).toDouble(); };
    if (!d.isEditing())
        d.edit();
    if (figure != TypedFigure::Money) {
        d.setValue(figure == TypedFigure::Quantity ? fields.quantity : QStringLiteral("fdblProductPrice"), RoundPrice(value));
        d.setValue(QStringLiteral("fdblProductMoney"), RoundMoney(num(fields.quantity) * num(QStringLiteral("fdblProductPrice"))));
    } else {
        d.setValue(QStringLiteral("fdblProductMoney"), RoundMoney(value));
        const double q = num(fields.quantity);
        if (q != 0) // no quantity gives no price: the price stays as it was
            d.setValue(QStringLiteral("fdblProductPrice"), num(QStringLiteral("fdblProductMoney")) / q);
    }
    // The tax follows the amount, at the line's tax rate (a ticket's line brings its rate).
    const double rate = num(QStringLiteral("Fdbllength"));
    if (rate + 100 != 0)
        d.setValue(QStringLiteral("fdblslMoney"), RoundMoney(num(QStringLiteral("fdblProductMoney")) * rate / (100 + rate)));
}

} // namespace productreceipt
