/*
 * Decides which ticket lines are open and turns such a line into a delivery note line or a receipt
 * line. OpenCondition is the base of the list statement, while Close and CloseDeliverySimple take
 * a line out of it by hand. For a push, ReadTicketRow copies the row into a plain value and the
 * append functions compute what is left from it. A delivery note needs a fixed order: TakeHeader
 * sets the rate, AppendNoteLine divides by it, and FinishNote adds up the finished lines.
 */
#include "sales/Manu_TicketOpenTasks_Rules.h"
#include "core/TicketProductLines.h"
#include "core/CarriedFigures.h"
#include "core/ColumnMap.h"
#include "core/CustomerFilter.h"
#include "core/TextUtils.h"
#include "masterdata/PriceStockLookups.h"
#include "platform/data/AuditRoad.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "sales/Market_DeliverGoods_Rules.h"

using production::FilterRoot;
using production::ResetRoot;
using production::ValueRoot;

namespace ticketopen {

namespace {
// Trimmed, so that padded codes compare equal and go into the documents without blanks.
QString text(const db::DataSet &rows, const char *field)
{
    return rows.value(QLatin1String(field)).toString().trimmed();
}
// A null or non-numeric value comes back as 0, so the calculations below cannot tell a missing
// figure from a zero one.
double number(const db::DataSet &rows, const char *field)
{
    return rows.value(QLatin1String(field)).toDouble();
}
// The key is lowered before the lookup, so the row must be keyed in lower case; a missing key
// gives an empty string.
QString strOf(const QVariantMap &row, const char *key)
{
    return row.value(QString::fromLatin1(key).toLower()).toString().trimmed();
}
double numOf(const QVariantMap &row, const char *key)
{
    return row.value(QString::fromLatin1(key).toLower()).toDouble();
}
// The simple edition's tables lack a few of the full edition's columns.
void setHeld(db::DataSet &ds, const char *field, const QVariant &v)
{
    // A column the data set does not have is passed over silently. Fields set with setValue
    // directly are the ones expected in both editions.
    if (ds.fieldIndex(QLatin1String(field)) >= 0)
        ds.setValue(QLatin1String(field), v);
}

// The sales order's header into the note (the invoice-to address from the order's fstr10, as
// the note's own copy from an order takes it).
const docform::ColumnMap OrderHeaderToNote{
    {"fstrCustomerID", "fstrCustomerID"},
    {"fstrCustomerName", "fstrCustomerName"},
    {"Fstr3", "fstrSalePerson"},
    {"Fstr4", "fstr6"},
    {"fstrOfficePhotoNumber", "fstrRevPersonTel"},
    {"fstrOfficePhotoNumber", "FstrCustometel"},
    {"fstrCustomerContactName", "fstrCustomerContactName"},
    {"fstrCustomerAddressName", "fstrCustomerAddressName"},
    {"fstrJhstyle", "fstrJhstyle"},
    {"fstr7", "fstrRevPerson"},
    {"fstrFkMode", "fstrFkMode"},
    {"fstrFkModeid", "fstrFkModeid"},
    {"fstr10", "fstrKpAdd"},
};
// The customer card into the note; the simple edition keeps the note's payment mode, bank and
// invoice-to address.
const docform::ColumnMap CustomerToNote{
    {"fstrCustomerID", "fstrCustomerID"},
    {"fstrCustomerName", "fstrCustomerName"},
    {"Fstrobligate2", "fstrSalePerson"},
    {"Fstrobligate1", "fstr6"},
    {"fstOfficePhotoNumber", "fstrRevPersonTel"},
    {"fstrCustomerContactName", "fstrCustomerContactName"},
    {"fstrCustomerAddressName", "fstrCustomerAddressName"},
    {"fstr10", "fstrJhstyle"},
    {"fstrPaymentCondition", "fstrFkModeid"},
};
// Applied on top of CustomerToNote, in the full edition alone.
const docform::ColumnMap CustomerToNoteFull{
    {"fstrBankDescription", "fstrRevPerson"},
    {"fstrKaipiao", "fstrKpAdd"},
    {"Fstrfymc", "fstrFkMode"},
};
} // namespace

// Fills params along with the text, so the two must be used together. The comparison is strict:
// with a tolerance of 0.98 and a quantity of 1000, the line is open at 979.99 done and gone from
// the list at 980.
QString OpenCondition(Target target, const Context &c, QVariantMap &params)
{
    params.insert(QStringLiteral("tol"), c.tolerance);
    params.insert(QStringLiteral("billtype"), QStringLiteral("工单"));
    const QString done = target == Target::Delivery ? QStringLiteral("Fdbl3") : QStringLiteral("Fdbl1");
    QString cond = QStringLiteral("fstrbilltype = :billtype and coalesce(fbitIsCheck, 0) <> 0 "
                                  "and round(coalesce(fdblProductQuantity, 0), 2) * cast(:tol as numeric) > round(coalesce(%1, 0), 2)")
                       .arg(done);
    // A full-edition close is recorded apart from the quantities, so it needs its own test; the
    // kinds GZD and PKD must match those in Close, or a closed line would stay listed. The simple
    // edition closes by raising Fdbl3, which the quantity test already sees, and narrows the list
    // by FirstLineOfProduct instead.
    if (!c.simple)
        cond += wq::NotClosed(target == Target::Delivery ? QStringLiteral("GZD") : QStringLiteral("PKD"), QStringLiteral("GZD"),
                              QStringLiteral("fintOrder"));
    else
        cond += FirstLineOfProduct(QStringLiteral("View_Scgl_Gzd"));
    // The pieces are joined with no connective here, so an added condition has to bring its own
    // leading "and".
    return cond + CustomerFilterCondition(QStringLiteral("fstrCustomerID"), params);
}

Statement OpenList(Target target, const Context &c)
{
    QVariantMap params;
    const QString cond = OpenCondition(target, c, params);
    // Ticket and line number fix the order, keeping the lines of one ticket together in their own
    // sequence.
    return {QStringLiteral("select * from View_Scgl_Gzd where ") + cond + QStringLiteral(" order by GZD, fintOrder"), params};
}

QList<FilterRoot> Roots()
{
    FilterRoot customers = ValueRoot(QStringLiteral("按客户名称过滤"), QStringLiteral("fstrCustomerName"));
    customers.sortColumn = QStringLiteral("fstrCustomerName");
    FilterRoot dates = ValueRoot(QStringLiteral("按交货日期"), QStringLiteral("fdatJhdate"), true);
    // Dates are matched by day, so a time part in the delivery date does not split one day's rows.
    dates.compare = production::FilterCompare::SameDay;
    return {ResetRoot(QStringLiteral("全部单据")), customers, ValueRoot(QStringLiteral("按印件名称过滤"), QStringLiteral("fstrProductName")),
            dates};
}

// Compares each row with the first one, which is enough to find a second customer. An empty list
// never enters the loop, so first() is not called on it. The ids were trimmed by ReadTicketRow;
// case still counts.
QString MixedCustomers(const QList<TicketRow> &rows)
{
    for (const TicketRow &r : rows)
        if (r.customerId != rows.first().customerId)
            return QStringLiteral("所选记录不属于同一客户");
    return {};
}

QString CloseLogText(Target target, const QString &customerName, const QString &ticket, double done)
{
    const QString head = target == Target::Delivery ? QStringLiteral("未送货工艺单调整：") : QStringLiteral("未入库工艺单调整：");
    // Up to 15 significant digits without padding: 1250.5 is written as 1250.5 and 300 as 300.
    return head + customerName + u'(' + ticket + QStringLiteral(")调整前未送货数量为：") + QString::number(done, 'g', 15);
}

// Describes the close without touching data, so it can also be built just to ask for the right, as
// the list does when it shows.
wq::CloseCommand Close(Target target)
{
    wq::CloseCommand c;
    c.kind = target == Target::Delivery ? QStringLiteral("GZD") : QStringLiteral("PKD");
    c.billColumn = QStringLiteral("GZD");
    c.question = QStringLiteral("此操作不可恢复，确定调整吗？");
    c.right = QStringLiteral("Wq_gzd_wshAct");
    // The target is captured by value because the command outlives this call. The row is read when
    // the text is asked for, so the quantity logged is the one in the data set at that moment.
    c.logText = [target](const db::DataSet &rows) {
        return CloseLogText(target, text(rows, "fstrCustomerName"), text(rows, "GZD"),
                            number(rows, target == Target::Delivery ? "Fdbl3" : "Fdbl1"));
    };
    return c;
}

// Raises the delivered quantity to the full quantity: a line of 1000 with 400 delivered becomes
// 1000 delivered. With a tolerance of at most 1 the open rule then no longer holds. The earlier
// delivered figure is overwritten and not kept here.
void CloseDeliverySimple(db::Connection &con, const QString &ticket, int line)
{
    // The close is written back into the line of a ticket that may stand finished: on the audit road.
    db::AuditRoad road(con);
    con.execute(QStringLiteral("update WorkbillProduct set Fdbl3 = fdblProductQuantity where GZD = :gzd and fintOrder = :line"),
                {{QStringLiteral("gzd"), ticket.trimmed()}, {QStringLiteral("line"), line}});
    // The update must stay between the road's construction and this call.
    road.finish();
}

// Copies the current row into a value that stays valid while the query moves on, which lets the
// delivery push gather all rows before it opens a note.
TicketRow ReadTicketRow(const db::DataSet &rows)
{
    TicketRow r;
    r.ticket = text(rows, "GZD");
    r.line = rows.value(QStringLiteral("fintOrder")).toInt();
    r.order = text(rows, "fstrYWD");
    r.customerId = text(rows, "fstrCustomerID");
    r.customerName = text(rows, "fstrCustomerName");
    r.item = text(rows, "fstrProductID");
    r.name = text(rows, "fstrProductName");
    r.style = text(rows, "fstrProductStyle");
    r.unit = text(rows, "fstrproductUnit");
    r.batch = text(rows, "fstr5");
    r.taxCode = text(rows, "fstr6");
    // The memo is the one text kept untrimmed, so the user's own spacing and line breaks survive.
    r.memo = rows.value(QStringLiteral("FstrMemo")).toString();
    r.quantity = number(rows, "fdblProductQuantity");
    r.delivered = number(rows, "Fdbl3");
    r.received = number(rows, "Fdbl1");
    r.ordered = number(rows, "fdblYwdQty");
    r.price = number(rows, "fdblProductPrice");
    r.money = number(rows, "FdblProductMoney");
    r.taxRate = number(rows, "Fdbl6");
    r.tax = number(rows, "Fdbl2");
    return r;
}

// Fills the header in dependent steps: party and payment terms, then the settlement date reckoned
// from those terms, then the currency. The order's terms win over the customer card when the full
// edition's row names an order; the simple edition goes straight to the card.
bool TakeHeader(db::Connection &con, db::DataSet &m, const TicketRow &current, bool simple)
{
    QString currencyName;
    if (!simple && !current.order.isEmpty()) {
        const QVariantMap o = delivery::OrderRow(con, current.order);
        // Leaves before anything was written to the note.
        if (o.isEmpty())
            return false;
        docform::ApplyHeldColumns(OrderHeaderToNote, o, m);
        m.setValue(QStringLiteral("fdblFkMonth"), RoundQty(numOf(o, "fdblFkMonth")));
        m.setValue(QStringLiteral("fdblFkTs"), RoundQty(numOf(o, "fdblFkTs")));
        currencyName = strOf(o, "fstr2");
    } else {
        const QVariantMap c = delivery::CustomerRow(con, current.customerId);
        if (c.isEmpty())
            return false;
        docform::ApplyHeldColumns(CustomerToNote, c, m);
        if (!simple)
            docform::ApplyHeldColumns(CustomerToNoteFull, c, m);
        m.setValue(QStringLiteral("fdblFkMonth"), RoundQty(numOf(c, "fdbl4")));
        m.setValue(QStringLiteral("fdblFkTs"), RoundQty(numOf(c, "Fintdate")));
        currencyName = strOf(c, "fstrBbtype");
    }
    // Must come after fdblFkMonth and fdblFkTs are set in either branch, since the date follows
    // from the terms.
    delivery::ApplySettlementDate(m, !simple);
    if (m.value(QStringLiteral("fdblRMBHL")).toDouble() == 0)
        m.setValue(QStringLiteral("fdblRMBHL"), 1.0);
    // The note's present currency and rate are saved as the base pair before the lines below
    // overwrite them. Moving this down would store the new currency as its own base.
    setHeld(m, "fstrBaseRMBType", m.value(QStringLiteral("fstrManualID")));
    setHeld(m, "fdblBaseRMBHL", m.value(QStringLiteral("fdblRMBHL")));
    const QString code = GetCurrencyCode(currencyName);
    double rate = GetExchangeRate(code);
    // The lines divide by the rate: a currency without one counts at 1.
    if (rate == 0)
        rate = 1;
    m.setValue(QStringLiteral("fstrManualID"), code);
    m.setValue(QStringLiteral("fdblRMBHL"), rate);
    return true;
}

// Computes the base amount first and the note's currency from it. For a ticket of 1000 pieces and
// amount 500 with 400 delivered, 600 pieces are left and carry 300; at rate 7.5 the line's amount
// is 40.
void AppendNoteLine(const TicketRow &row, double rate, db::DataSet &d, bool simple)
{
    // Keeps the division below defined for a caller that passes a rate of 0.
    if (rate == 0)
        rate = 1;
    d.append();
    d.setValue(QStringLiteral("fstrProductID"), row.item);
    d.setValue(QStringLiteral("fstrProductName"), row.name);
    d.setValue(QStringLiteral("fstrProductStyle"), row.style);
    d.setValue(QStringLiteral("fstrproductUnit"), row.unit);
    setHeld(d, "fstrProductBatch", row.batch);
    setHeld(d, "FstrDdId", row.order);
    setHeld(d, "fstrgrrz", row.taxCode);
    d.setValue(QStringLiteral("fdblsl"), row.taxRate);
    d.setValue(QStringLiteral("fstrMemo"), row.memo);
    // Ticket number and source kind tie the note line back to the ticket it came from.
    d.setValue(QStringLiteral("FstrSrcId"), row.ticket);
    d.setValue(QStringLiteral("fstrSrcType"), QStringLiteral("GZD"));
    const double quantity = RoundQty(row.quantity - row.delivered);
    // The ticket's price as its amount gives it; what is left carries that part of the amount.
    double price = CarriedPrice(row.money, row.quantity, row.price);
    // Three cases: part delivered with an amount takes its share of that amount; part delivered
    // without one takes quantity times price; not delivered yet takes the ticket's amount
    // unchanged, so no rounding creeps in. In the last case a missing price is derived: amount 500
    // over 1000 pieces gives 0.5.
    double base = 0;
    if (row.delivered != 0) {
        base = row.money != 0 ? CarriedShare(row.money, quantity, row.quantity) : RoundMoney(quantity * price);
    } else {
        base = row.money;
        // A ticket without a price is priced by its amount.
        if (price == 0 && row.quantity > 0)
            price = base / row.quantity;
    }
    d.setValue(QStringLiteral("fdblProductQuantity"), quantity);
    setHeld(d, "fdblProductPrice2", price);
    d.setValue(QStringLiteral("fdblProductPrice"), price);
    // The name of the base amount column depends on the edition. The value is in base currency,
    // unlike fdblProductMoney below.
    d.setValue(delivery::BaseMoneyField(simple), base);
    d.setValue(QStringLiteral("Fdbllength"), delivery::PriceWithoutTax(price, row.taxRate));
    const double money = RoundMoney(base / rate);
    // The tax of the amount in the note's currency (at rate 1 the same as of the base amount).
    const double tax = delivery::TaxOf(money, row.taxRate);
    d.setValue(QStringLiteral("fdblProductMoney"), money);
    d.setValue(QStringLiteral("Fdbljs"), tax);
    // The tax goes back into base currency: a tax of 4 at rate 7.5 is stored as 30.
    d.setValue(QStringLiteral("fdbl3"), RoundMoney(rate * tax));
    d.post();
}

// Each row adds its own leading comma, so tickets G1 and G2 give "基于工单,G1,G2" in the simple
// edition, and with no rows the bare prefix remains. A ticket with several ticked lines is
// repeated.
QString NoteRemark(const QList<TicketRow> &rows, bool simple)
{
    QString out = QStringLiteral("基于工单");
    for (const TicketRow &r : rows)
        out += simple ? u',' + r.ticket : u',' + r.ticket + QStringLiteral(",订单") + r.order;
    return out;
}

// Call it after the last line is posted; a line appended later would be missing from the totals.
void FinishNote(db::DataSet &m, db::DataSet &lines, const QString &lastTicket, const QString &remark, bool simple)
{
    Q_UNUSED(simple);
    m.setValue(QStringLiteral("fstr2"), lastTicket);
    m.setValue(QStringLiteral("fstr3"), QStringLiteral("GZD"));
    m.setValue(QStringLiteral("fstr4"), remark);
    double moneySum = 0, taxSum = 0;
    // Reads by record index, so the lines' current record is not moved. The sums are in the note's
    // currency, and a blank amount counts 0.
    for (int r = 0; r < lines.recordCount(); ++r) {
        moneySum += lines.valueAt(r, lines.fieldIndex(QStringLiteral("fdblProductMoney"))).toDouble();
        taxSum += lines.valueAt(r, lines.fieldIndex(QStringLiteral("Fdbljs"))).toDouble();
    }
    delivery::TakeCopiedSums(m, moneySum, taxSum);
}

// Unlike the note line, this one works at the ticket's own price with no currency conversion, and
// carries the customer on the line itself.
void AppendReceiptLine(const TicketRow &row, db::DataSet &d)
{
    d.append();
    d.setValue(QStringLiteral("fstr2"), row.customerId);
    d.setValue(QStringLiteral("fstr3"), row.customerName);
    d.setValue(QStringLiteral("fstrProductID"), row.item);
    d.setValue(QStringLiteral("fstrProductName"), row.name);
    d.setValue(QStringLiteral("fstrProductStyle"), row.style);
    d.setValue(QStringLiteral("fstrProductUnit"), row.unit);
    d.setValue(QStringLiteral("fdblxs1"), row.ordered);
    d.setValue(QStringLiteral("Fdbl1"), row.quantity);
    // For 100 pieces with 40 received at price 2.5, 60 are left and the amount below becomes 150.
    // Fdbl1 keeps the ticket's full 100 beside it.
    const double quantity = row.quantity - row.received;
    d.setValue(QStringLiteral("fdblProductQuantity"), quantity);
    d.setValue(QStringLiteral("fstr1"), row.ticket);
    // The ticket in fstr1 and this line number together identify the source line; the number is
    // stored as text.
    d.setValue(QStringLiteral("FstrSrcOrder"), QString::number(row.line));
    d.setValue(QStringLiteral("fstrMemo"), row.memo);
    d.setValue(QStringLiteral("fdblProductPrice"), row.price);
    // What is left to receive carries its own amount and tax; the whole line's only while nothing
    // was received.
    const double money = row.received != 0 ? RoundMoney(quantity * row.price) : row.money;
    // Follows the same case as the amount: recomputed from the reduced amount once something was
    // received, otherwise the ticket's stored tax, so amount and tax always describe the same
    // quantity.
    const double tax = row.received != 0 ? delivery::TaxOf(money, row.taxRate) : row.tax;
    d.setValue(QStringLiteral("fdblProductMoney"), money);
    d.setValue(QStringLiteral("fdblslMoney"), tax);
    d.setValue(QStringLiteral("fstrgrrz"), row.taxCode);
    d.setValue(QStringLiteral("Fdbllength"), row.taxRate);
    d.post();
}

} // namespace ticketopen
