/*
 * Builds the statements, filter roots and close commands behind the two open-task lists, and
 * carries a receipt line into a delivery note. The list functions only return SQL text with its
 * parameters and leave running it to the caller. For a push, ReadReceiptRow copies each row,
 * MixedCustomers checks that they belong together, CustomerCurrency and TicketOrder look up the
 * rate and the sales order, and AppendReceiptLine writes the line from those results. Nothing is
 * kept between calls, but the login user and the customer filter are read at the moment a
 * statement is built.
 */
#include "sales/Market_DeliveryOpenTasks_Rules.h"
#include "core/CustomerFilter.h"
#include "core/LoginContext.h"
#include "core/TextUtils.h"
#include "masterdata/PriceStockLookups.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "sales/Market_DeliverGoods_Rules.h"
#include <QDateTime>

using production::FilterRoot;
using production::QueryRoot;
using production::ResetRoot;
using production::ValueRoot;

namespace opentasks {

namespace {
// Trims what it reads, so codes padded with blanks still compare equal; a null field gives an
// empty string.
QString text(const db::DataSet &rows, const char *field)
{
    return rows.value(QLatin1String(field)).toString().trimmed();
}
// A null or non-numeric field counts as 0, which the price and quantity arithmetic below relies
// on.
double number(const db::DataSet &rows, const char *field)
{
    return rows.value(QLatin1String(field)).toDouble();
}
} // namespace

Statement NotInvoicedList(const Context &c, const QDate &endDate)
{
    // The condition is built only to learn whether a customer filter is on. Its text and
    // parameters are thrown away, because the procedure gets the user id and a "1" or "0" instead.
    QVariantMap probe;
    const bool narrowed = !CustomerFilterCondition(QStringLiteral("fstrCustomerID"), probe).isEmpty();
    return {QStringLiteral("select * from SP_Sale_Rpt_WkpBill(:uid, :viewstype, :enddate, :tol)"),
            {{QStringLiteral("uid"), LoginUserId},
             {QStringLiteral("viewstype"), narrowed ? QStringLiteral("1") : QStringLiteral("0")},
             {QStringLiteral("enddate"), QDateTime(endDate, QTime(0, 0))},
             {QStringLiteral("tol"), c.tolerance}}};
}

QList<FilterRoot> NotInvoicedRoots(const Context &c)
{
    // With a login day of 15 March the four end dates are 16 March, 1 March, 1 February and 1
    // January. The bound itself is excluded, so the first root needs the day after login to take
    // in the login day.
    const QDate first(c.loginDate.year(), c.loginDate.month(), 1);
    QList<FilterRoot> roots;
    const std::pair<const char *, QDate> ends[] = {{"全部未开票单据", c.loginDate.addDays(1)},
                                                  {"一个月前未开票单据", first},
                                                  {"二个月前未开票单据", first.addMonths(-1)},
                                                  {"三个月前未开票单据", first.addMonths(-2)}};
    for (const auto &[name, end] : ends) {
        // Each root stores its finished statement, so the tolerance and the customer filter flag
        // are those in force when the roots were built, not when a root is clicked.
        const Statement s = NotInvoicedList(c, end);
        roots << QueryRoot(QString::fromUtf8(name), s.sql, s.params);
    }
    FilterRoot customers = ValueRoot(QStringLiteral("按客户名称过滤"), QStringLiteral("fstrCustomerName"));
    FilterRoot salesmen = ValueRoot(QStringLiteral("按销售人员过滤"), QStringLiteral("fstrSalePerson"));
    customers.trimListed = salesmen.trimListed = false;
    roots << customers << salesmen;
    return roots;
}

wq::CloseCommand NotInvoicedClose()
{
    wq::CloseCommand c;
    c.kind = QStringLiteral("CKD");
    c.billColumn = QStringLiteral("CKD");
    c.question = QStringLiteral("此操作不可恢复，确定调整吗？");
    c.right = QStringLiteral("wq_ckd_wkpAct");
    // The text is made from the row the data set stands on when the function is called. Fifteen
    // digits keep a quantity such as 1234567.5 readable; the default six would log 1.23457e+06.
    c.logText = [](const db::DataSet &rows) {
        return QStringLiteral("未开票送货单调整：") + text(rows, "CKD") + QLatin1Char(' ') + text(rows, "fstrCustomerName")
               + QStringLiteral(" 调整前未开票数量为：") + QString::number(number(rows, "fstrobligate1"), 'g', 15);
    };
    return c;
}

// Adds the tolerance and whatever the customer filter binds to params, so text and parameters must
// travel together. The two appended fragments are joined without a separator: each has to bring
// its own leading "and" or be empty.
QString NotDeliveredCondition(const Context &c, QVariantMap &params)
{
    params.insert(QStringLiteral("tol"), c.tolerance);
    // With 100 received and a tolerance of 0.98, a line stays listed while less than 98 is
    // delivered and drops out at 98. Null quantities count as 0, so a line with nothing received
    // is not listed.
    return QStringLiteral("coalesce(fbitIsCheck, 0) <> 0 and round(coalesce(fddblProductQuantity, 0), 2) * cast(:tol as numeric) "
                          "> round(coalesce(fdbl5, 0), 2)")
           + wq::NotClosed(QStringLiteral("WSH"), QStringLiteral("PKD"), QStringLiteral("fintOrder"))
           + CustomerFilterCondition(QStringLiteral("fddstr2"), params);
}

Statement NotDeliveredList(const Context &c)
{
    QVariantMap params;
    // This call fills params, so it has to come before the statement is put together.
    const QString cond = NotDeliveredCondition(c, params);
    return {QStringLiteral("select * from Kcgl_pkd_View where ") + cond + QStringLiteral(" order by PKD, fintOrder"), params};
}

// No root is given a statement here, unlike NotInvoicedRoots: the tree works on the rows already
// read.
QList<FilterRoot> NotDeliveredRoots()
{
    return {ResetRoot(QStringLiteral("全部单据")), ValueRoot(QStringLiteral("按客户名称过滤"), QStringLiteral("fdstr3")),
            ValueRoot(QStringLiteral("按印件名称过滤"), QStringLiteral("fstrProductName"))};
}

// The kind "WSH" and the column "PKD" must stay the same as in the NotClosed call of
// NotDeliveredCondition; otherwise a closed line would still be listed after the reload.
wq::CloseCommand NotDeliveredClose()
{
    wq::CloseCommand c;
    c.kind = QStringLiteral("WSH");
    c.billColumn = QStringLiteral("PKD");
    c.reload = true;
    return c;
}

// Reads the current row only, so the caller moves the data set to each line first. The result is a
// copy and stays valid when the list is reopened.
ReceiptRow ReadReceiptRow(const db::DataSet &rows)
{
    ReceiptRow r;
    r.pkd = text(rows, "PKD");
    r.line = rows.value(QStringLiteral("fintOrder")).toInt();
    r.ticket = text(rows, "fdstr1");
    r.customerId = text(rows, "fddstr2");
    r.customerName = text(rows, "fdstr3");
    r.item = text(rows, "fstrProductID");
    r.name = text(rows, "fstrProductName");
    r.style = text(rows, "fstrProductStyle");
    r.unit = text(rows, "fstrProductUnit");
    r.taxCode = text(rows, "fstrgrrz");
    // The memo is the one text kept untrimmed, so its spacing reaches the note as it was typed.
    r.memo = rows.value(QStringLiteral("fdstrMemo")).toString();
    r.ordered = number(rows, "fdblxs1");
    r.received = number(rows, "fddblProductQuantity");
    r.delivered = number(rows, "fdbl5");
    r.price = number(rows, "fdblProductPrice");
    r.money = number(rows, "fdblProductMoney");
    r.taxRate = number(rows, "Fdbllength");
    return r;
}

// Compares every row with the first by customer code, not by name. An empty list gives an empty
// text, since the loop that calls first() does not run.
QString MixedCustomers(const QList<ReceiptRow> &rows)
{
    for (const ReceiptRow &r : rows)
        if (r.customerId != rows.first().customerId)
            return QStringLiteral("所选记录不属于同一客户");
    return {};
}

Currency CustomerCurrency(db::Connection &con, const QString &customerId)
{
    const QVariantMap c = delivery::CustomerRow(con, customerId);
    Currency out;
    out.code = GetCurrencyCode(c.value(QStringLiteral("fstrbbtype")).toString().trimmed());
    out.rate = GetExchangeRate(out.code);
    // A rate of 0 is replaced here so that the caller gets a usable factor.
    if (out.rate == 0)
        out.rate = 1;
    return out;
}

// Adds one record, fills it and posts it. The row is taken as read, so a change made to the
// receipt since then is not seen.
void AppendReceiptLine(const ReceiptRow &row, const QString &orderNo, double rate, db::DataSet &lines)
{
    lines.append();
    lines.setValue(QStringLiteral("fstrSrcType"), QStringLiteral("PKD"));
    lines.setValue(QStringLiteral("FstrSrcId"), row.ticket);
    lines.setValue(QStringLiteral("fstrSrcKey"), row.pkd);
    lines.setValue(QStringLiteral("FstrSrcOrder"), QString::number(row.line));
    lines.setValue(QStringLiteral("fstrProductID"), row.item);
    lines.setValue(QStringLiteral("fstrProductName"), row.name);
    lines.setValue(QStringLiteral("fstrProductStyle"), row.style);
    lines.setValue(QStringLiteral("fstrproductUnit"), row.unit);
    lines.setValue(QStringLiteral("fdblxs1"), row.ordered);
    lines.setValue(QStringLiteral("fstrDdId"), orderNo);
    lines.setValue(QStringLiteral("fstrMemo"), row.memo);
    lines.setValue(QStringLiteral("fstrgrrz"), row.taxCode);
    lines.setValue(QStringLiteral("fdblsl"), row.taxRate);
    delivery::LineFigures f;
    // With 100 received and 40 delivered the note line gets 60. If the price is 0 and the amount
    // 250, the price becomes 250 / 100 = 2.5; with nothing received the division is skipped and
    // the price stays 0.
    f.quantity = row.received - row.delivered;
    // A receipt line without a price is priced by its amount.
    f.price = row.price == 0 && row.received > 0 ? RoundPrice(row.money / row.received) : row.price;
    f.taxRate = row.taxRate;
    // Needs the final price and tax rate, so it follows both and comes before the price rule,
    // which works on the complete figures.
    f.priceNoTax = delivery::PriceWithoutTax(f.price, f.taxRate);
    delivery::ApplyPriceRule(f, rate == 0 ? 1 : rate);
    delivery::WriteLine(lines, f, false);
    // Taken from f after the price rule has run, so both steps above must stay ahead of it.
    lines.setValue(QStringLiteral("fdblProductPrice2"), f.price);
    lines.post();
}

// Only the ticket line with the lowest fintOrder counts, even if later lines name other orders. An
// unknown ticket or a null order gives an empty string.
QString TicketOrder(db::Connection &con, const QString &ticket)
{
    auto r = con.exec(QStringLiteral("select fstrywd from WorkBillProduct where GZD = :gzd order by fintOrder"),
                      {{QStringLiteral("gzd"), ticket}});
    return r.next() ? r.value(0).toString().trimmed() : QString();
}

} // namespace opentasks
