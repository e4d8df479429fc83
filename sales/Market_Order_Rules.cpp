/*
 * Works out a sales order's figures and carries its data into the next documents. A line's figures
 * travel in a struct: ReadOrderLine fills it, RecalcLineFromMoney or RecalcLineFromPrice makes the
 * figures agree, and WriteOrderLine puts them back. Totals follow the same path, with one rule for
 * typing and another for saving. The Fill functions turn an order into a ticket or a delivery note
 * and leave the new header unposted. The SQL builders return statements whose parameters the
 * caller binds. The only shared state is the rework hook, which has to be set before line content
 * is copied.
 */
#include "sales/Market_Order_Rules.h"
#include "sales/Market_DeliverGoods_Rules.h"
#include "core/CarriedFigures.h"
#include "core/LineCloses.h"
#include "core/LoginContext.h"
#include "core/TextUtils.h"
#include "platform/data/Connection.h"
#include "core/ColumnMap.h"
#include "core/SettlementDates.h"
#include "platform/data/DataSet.h"
#include <QDateTime>
#include <cmath>

namespace sales {

namespace {
const QString kNoRate = QStringLiteral("币别不为空");

void recalcTax(OrderLineFigures &line, double rate)
{
    // The amount includes the tax, so the tax is taken out of it, not added: 1130 at 13 percent
    // gives 13 * 1130 / 113 = 130. A tax rate of 0 gives 0.
    line.tax = RoundMoney(line.taxRate * line.money / (line.taxRate + 100));
    // Converted from the rounded tax, so the base figure always follows from the tax shown on the
    // line.
    line.baseTax = RoundMoney(rate * line.tax);
}
} // namespace

double PriceWithoutTax(double price, double taxRate)
{
    return NetPrice(price, taxRate);
}

void RecalcLineFromMoney(OrderLineFigures &line, double rate)
{
    // The typed amount is in the order's currency and the price is in base currency: 200 at a rate
    // of 7.1 gives 1420, and 1000 pieces then cost 1.42 each.
    line.baseMoney = RoundMoney(rate * line.money);
    // Without a quantity there is no unit price to derive: the price stays as it was. The price
    // keeps the places the amount needs, not the price format's: the quantity at the price gives
    // the amount typed (1,511.00 for 4,000 pieces is 0.37775, not 0.378), on the page too.
    if (line.quantity != 0) {
        line.price = PriceOfAmount(line.baseMoney, line.quantity);
        line.priceNoTax = PriceWithoutTax(line.price, line.taxRate);
    }
    // Runs even without a quantity, since the tax depends on the amount and not on the price.
    recalcTax(line, rate);
}

void RecalcLineFromPrice(OrderLineFigures &line, double rate)
{
    // The amount is divided by the rate below. Throwing first leaves every figure of the line as
    // it was.
    if (rate == 0)
        throw OrderFigureError(kNoRate);
    // The reverse of RecalcLineFromMoney: 1000 pieces at 1.42 give 1420 in base currency, and 1420
    // / 7.1 gives 200 in the order's currency.
    line.baseMoney = RoundMoney(line.quantity * line.price);
    line.money = RoundMoney(line.baseMoney / rate);
    // Every figure of the line follows, the price without tax too (a line taken over from
    // another bill may hold a wrong one).
    line.priceNoTax = PriceWithoutTax(line.price, line.taxRate);
    recalcTax(line, rate);
}

void ApplyLineSums(OrderTotals &t, double moneySum, double taxSum)
{
    // While typing, the percentage fdbl3 is given and the deduction fdbl4 follows. Lines of 1000
    // with 5 percent and an fdbl2 of 20 give a deduction of 50 and a total of 20 + 1000 - 50 =
    // 970.
    t.fdbl1 = RoundMoney(moneySum);
    t.fdbl5 = RoundMoney(t.fdblFyS + taxSum);
    t.fdbl4 = RoundMoney(t.fdbl3 * t.fdbl1 / 100);
    t.fdblWbMoney = RoundMoney(t.fdbl2 + t.fdbl1 - t.fdbl4);
}

void ApplySaveTotals(OrderTotals &t, double moneySum, double taxSum, double rate)
{
    // On saving, the deduction fdbl4 is given and the percentage follows, the opposite of
    // ApplyLineSums: 50 on lines of 1000 gives 5 percent.
    t.fdbl1 = RoundMoney(moneySum);
    t.fdbl5 = RoundMoney(t.fdblFyS + taxSum);
    // A sum of 0 cannot be divided by, and for a sum of 0 or less the percentage stays as it was
    // passed in.
    if (t.fdbl1 > 0)
        t.fdbl3 = RoundMoney(t.fdbl4 / t.fdbl1 * 100);
    t.fdblWbMoney = t.fdbl1 + t.fdbl2 - t.fdbl4;
    // The total in base currency: 970 at a rate of 7.1 gives 6887.
    t.fdblBillMoney = rate * t.fdblWbMoney;
}

double ParseTypedNumber(const QString &text, bool *ok)
{
    QString t = text.trimmed();
    // A Chinese input method types 。 for the decimal point, so "1。5" is read as 1.5.
    t.replace(QStringLiteral("。"), QStringLiteral("."));
    bool good = false;
    const double v = t.isEmpty() ? 0.0 : t.toDouble(&good);
    if (t.isEmpty())
        good = true;
    if (good && !std::isfinite(v))
        good = false;
    if (ok)
        *ok = good;
    // A refused text also gives 0, so only the ok flag tells it from a typed 0.
    return good ? v : 0.0;
}

Receivables CustomerReceivables(db::Connection &con, const QString &customerId, const QDate &asOf)
{
    Receivables out;
    auto r = con.exec(QStringLiteral("select QMYS, DQYS from SP_Cwgl_YskzlfxDetail(:cid, :d, :t)"),
                      {{QStringLiteral("cid"), customerId},
                       {QStringLiteral("d"), asOf.toString(QStringLiteral("yyyy-MM-dd"))},
                       {QStringLiteral("t"), ReceiptSourceType}});
    // Null columns count as 0; without a row the result keeps its initial values.
    if (r.next()) {
        out.closing = r.isNull(0) ? 0.0 : r.value(0).toDouble();
        out.due = r.isNull(1) ? 0.0 : r.value(1).toDouble();
    }
    return out;
}

CreditResult CheckCustomerCredit(db::Connection &con, const QString &customerId, const QDate &asOf)
{
    CreditResult res;
    const bool dueRule = OptionOn(QStringLiteral("YbszCbm1"));
    const bool limitRule = OptionOn(QStringLiteral("YbszCbm2"));
    // With both rules off the customer is accepted without running the receivables procedure, and
    // queried stays unset.
    if (!dueRule && !limitRule)
        return res;
    res.queried = true;
    const Receivables rec = CustomerReceivables(con, customerId, asOf);
    // The rule on amounts due comes first and ends the check, so the customer gets one message
    // even when the limit is exceeded too.
    if (dueRule && rec.due > 0) {
        res.accepted = false;
        // Fifteen significant digits print an amount such as 1234567.89 in full; the default of
        // six would give 1.23457e+06.
        res.message = QStringLiteral("客户有未清收款,金额为") + QString::number(rec.due, 'g', 15) + QStringLiteral(" ,限制开单");
        return res;
    }
    if (limitRule) {
        // A customer without a stored limit has a limit of 0, so a receivable of 0.01 is already
        // refused.
        double limit = 0;
        auto r = con.exec(QStringLiteral("select fdblwarningMoney from Customer where fstrCustomerID = :cid"),
                          {{QStringLiteral("cid"), customerId}});
        if (r.next() && !r.isNull(0))
            limit = r.value(0).toDouble();
        // Compared at the cent, so a stored 0.01 limit covers a 0.01 receivable.
        if (!(RoundToDecimals(limit, 2) >= RoundToDecimals(rec.closing, 2))) {
            res.accepted = false;
            res.message = QStringLiteral("客户应收款超过预警金额,应收款为") + QString::number(rec.closing, 'g', 15)
                          + QStringLiteral(" ,限制开单");
        }
    }
    return res;
}


// The declaration of the lines' working table, in the order of the stored table's columns.
QStringList OrderLineTableDeclaration()
{
    // Two pieces of one statement: the first opens the column list and the second closes it, so
    // they have to be joined in this order. A new column has to take the same place here as in the
    // stored table.
    return {QStringLiteral("CREATE TABLE [#OperationDetail] ("),
            QStringLiteral(
                "YWD varchar(10), fintOrder int, fstrWorkBillID varchar(50), fstrPrintName varchar(200), fstrPrintUnit varchar(10), "
                "fstrPrintStyle varchar(50), fstr1 varchar(50), fstr2 varchar(4000), fdbl1 numeric(12,2), fstrPrintQuantity numeric(12,4), "
                "fdblPrintPrice money, fdblMoney money, fstrStatus varchar(50), FstrproductId varchar(50), fdblwidth numeric(18,4), "
                "fdbllength numeric(18,4), fbitisSel bit, fdblsendSl numeric(18,4), fbitIswork bit, Fdblzs numeric(18,4), "
                "fstrGZD varchar(200), fdatJhdate datetime, fdblsf numeric(18,4), fdbl2 numeric(18,4), fdbl3 numeric(18,4), "
                "fdbl4 numeric(18,4), fstr3 varchar(50), fdblbhsPrice numeric(18,6), fdblhsPrice numeric(18,6), fdblsl numeric(18,6), "
                "fdblslMoney numeric(18,6), fdblslRMBMoney numeric(18,6), fdblProductPrice2 numeric(18,6), fstrmlbh varchar(50), "
                "fstrtxm varchar(50), fstrXh varchar(50), fdblxs1 numeric(18,6), fdblxs2 numeric(18,6), fdblxs3 numeric(18,6), "
                "fdblxs4 numeric(18,6), fstrmlbh1 varchar(50), fstrckid varchar(50), fstrckName varchar(50), Fdatescrq datetime, "
                "fstrsedm varchar(50), fstrse varchar(50), fdblyjmony numeric(18,6), fstrkmbh varchar(50), fstrcbhsdm varchar(50), "
                "fstrxmdm varchar(50), fdblwqsl numeric(18,6), fdblkcz numeric(18,6), fstrxsdd varchar(50), fstrcogm varchar(50), "
                "fstrslx varchar(50), fstrmbb varchar(50), fstrmbgjz varchar(50), fstrjch varchar(50), fstrywhb varchar(50), "
                "fstrdwwlh varchar(50), fdblcd numeric(18,6), fdblkd numeric(18,6), fdblgd numeric(18,6), fdbltj numeric(18,6), "
                "fstrtjdw varchar(50), fdblzl numeric(18,6), fdblssje numeric(18,6), fstrdjbh varchar(50), fstrgrrz varchar(50), "
                "fstrgz varchar(500), fdblfjfy numeric(18,6), fdblfjfy1 numeric(18,6), fstrYJ1ssz varchar(50), fdblYJ1ss numeric(18,6), "
                "fdblYJ1ssbb numeric(18,6), fdblYJ1gz numeric(18,6), fdblfjfy2 numeric(18,6), fdblfjfy3 numeric(18,6), "
                "fStrYJ2ssz varchar(50), fdblYJ2ss numeric(18,6), fdblYJ2ssbb numeric(18,6), fdblYJ2gz numeric(18,6), "
                "fdblfjfy4 numeric(18,6), fdblfjfy5 numeric(18,6), fstrYJ3ssz varchar(50), fdblYJ3ss numeric(18,6), "
                "fdblYJ3ssbb numeric(18,6), fdblYJ3gz numeric(18,6), fdblfxje numeric(18,6), fdblml numeric(18,6), fstrdz varchar(200), "
                "fstrmbpz varchar(50), fstryswl varchar(50), fstrzywb varchar(50), fstrfyfs varchar(50), fstrzdd varchar(50), "
                "fstrjclx varchar(50), fstrjcck varchar(50), fstrgjc varchar(50), fstrjcdw varchar(50), fstrbzbh varchar(50), "
                "fdblBl numeric(18,6))")};
}

QVariantMap PrintedItemRow(db::Connection &con, const QString &itemId)
{
    // TakePrintedItem takes an empty map as "no such item" and leaves the line alone.
    return docform::ReadFirstRow(con, QStringLiteral("select * from Base_CpName where fstrCpid = :id"), {{QStringLiteral("id"), itemId}});
}

QList<QVariantMap> PrintedItemVariants(db::Connection &con, const QString &itemId)
{
    // The sort decides the order in which the variants become order lines.
    return docform::ReadRows(con, QStringLiteral("select * from Base_CpNameDetail where fstrCpid = :id order by fstrCpKh"),
                             {{QStringLiteral("id"), itemId}});
}

QString CustomerNameOnTicket(db::Connection &con, const QString &customerId, const QString &orderName)
{
    auto r = con.exec(QStringLiteral("select fstrenglish from Customer where fstrCustomerID = :id"),
                      {{QStringLiteral("id"), customerId.trimmed()}});
    // An unknown customer, a null and a blank name all end in the name the order carries.
    const QString name = r.next() && !r.isNull(0) ? r.value(0).toString().trimmed() : QString();
    return name.isEmpty() ? orderName : name;
}

void DeleteOrderContent(db::Connection &con, const QString &orderNo)
{
    // The procedure is run for its effect; the rows it returns are not read.
    con.exec(QStringLiteral("select * from SP_Scgl_Opr_DelYwd(:ywd)"), {{QStringLiteral("ywd"), orderNo}});
}

void BindQuotationContent(db::Connection &con, const QString &quotationNo, const QString &orderNo, const QString &userId)
{
    con.exec(QStringLiteral("select * from SP_Sale_Opr_UpYWDGx(:bjd, :ywd, :uid)"),
             {{QStringLiteral("bjd"), quotationNo}, {QStringLiteral("ywd"), orderNo}, {QStringLiteral("uid"), userId}});
}

QString FirstTicketOfOrder(db::Connection &con, const QString &orderNo)
{
    // The lowest ticket number is taken, so repeated look-ups open the same ticket. An empty
    // result means that the order has none.
    auto r = con.exec(QStringLiteral("select GZD from WorkBillMaster where YWD = :ywd order by GZD limit 1"),
                      {{QStringLiteral("ywd"), orderNo.trimmed()}});
    return r.next() ? r.value(0).toString().trimmed() : QString();
}

QString FirstDeliveryOfOrder(db::Connection &con, const QString &orderNo)
{
    // The delivery note keeps its order number in fstr2, where FillDeliveryFromOrder writes it.
    auto r = con.exec(QStringLiteral("select CKD from OWarehouseMaster where fstr2 = :ywd order by CKD limit 1"),
                      {{QStringLiteral("ywd"), orderNo.trimmed()}});
    return r.next() ? r.value(0).toString().trimmed() : QString();
}

namespace {
TicketPartRework &ticketPartRework()
{
    // Built on first use, so the hook can be set during program start, whatever the order in which
    // other files initialise their statics.
    static TicketPartRework rework;
    return rework;
}
} // namespace

void CopyLineContentToTicket(db::Connection &con, const QString &orderNo, const QString &line, const QString &ticketNo)
{
    // A line without content ends here, and neither the copy nor the rework runs for it.
    auto has = con.exec(QStringLiteral("select 1 from Sale_YWDControlGx where YWD = :ywd and fstrYWDXh = :xh"),
                        {{QStringLiteral("ywd"), orderNo}, {QStringLiteral("xh"), line}});
    if (!has.next())
        return;
    // Each result is finished before the next statement uses the same connection.
    has.finish();
    // The highest part number has to be read before the copy adds parts. If the ticket already
    // reaches part 3, the hook is given 3 and can tell the parts that were there; an empty ticket
    // gives 0.
    auto before = con.exec(QStringLiteral("select coalesce(max(fintOrder), 0) from WorkBillControlGx where GZD = :g"),
                           {{QStringLiteral("g"), ticketNo}});
    const int afterPart = before.next() ? before.value(0).toInt() : 0;
    before.finish();
    con.exec(QStringLiteral("select * from SP_Scgl_Opr_CopyGZDFromOrder(YWD => :ywd, YWDXH => :xh, DJH => :djh)"),
             {{QStringLiteral("ywd"), orderNo}, {QStringLiteral("xh"), line}, {QStringLiteral("djh"), ticketNo}});
    // Without a hook the copied content stays as the procedure wrote it.
    if (!ticketPartRework())
        return;
    // The line number arrives as text, so the column is cast to text for the comparison.
    auto qty = con.exec(QStringLiteral("select fstrPrintQuantity from OperationDetail where YWD = :ywd and cast(fintOrder as varchar) = :xh"),
                        {{QStringLiteral("ywd"), orderNo}, {QStringLiteral("xh"), line}});
    const double quantity = qty.next() ? qty.value(0).toDouble() : 0;
    qty.finish();
    // A missing line or a quantity of 0 leaves nothing to work the parts out for.
    if (quantity > 0)
        ticketPartRework()(con, ticketNo, afterPart, quantity);
}

void SetTicketPartRework(TicketPartRework rework)
{
    // Replaces the previous hook for every later copy; an empty one switches the rework off.
    ticketPartRework() = std::move(rework);
}

namespace {
QVariant at(const db::DataSet &d, int row, const char *field)
{
    // Reads a row by its index, so a loop over the lines does not move the data set's cursor.
    return d.valueAt(row, d.fieldIndex(QLatin1String(field)));
}

QString text(const db::DataSet &ds, const char *field)
{
    return ds.value(QLatin1String(field)).toString().trimmed();
}

// The last six characters of a bill number read as a number ("000123" gives "123").
QString shortNumber(const QString &no)
{
    bool ok = false;
    const qlonglong n = no.trimmed().right(6).toLongLong(&ok);
    // Where the last six characters are not a number they are returned as they stand, without
    // dropping zeros.
    return ok ? QString::number(n) : no.trimmed().right(6);
}
} // namespace

void FillTicketFromOrder(db::Connection &con, const db::DataSet &m, const db::DataSet &d, const QList<int> &rows,
                         const QString &customerName, bool orderNoAsManualNo, db::DataSet &tm, db::DataSet &tl)
{
    const QString no = text(m, "YWD");
    tm.append();
    docform::ApplyColumnMap(kOrderToTicket, m, tm);
    // Comes after the column map, so the order number wins over a manual number the map may have
    // copied.
    if (orderNoAsManualNo)
        tm.setValue(QStringLiteral("fstrManualID"), no);
    tm.setValue(QStringLiteral("fstrCustomername"), customerName);
    // Read only after the append and the map, since the content copied for the lines is stored
    // under this number.
    const QString ticketNo = text(tm, "GZD");
    // The rows are indexes into the order's lines, not values of fintOrder. Each makes one ticket
    // line, in the order given.
    for (int r : rows) {
        tl.append();
        docform::ApplyColumnMap(kOrderLineToTicketLine, d, tl, r);
        // The order's price as its amount gives it, so the ticket's receipts and notes value the
        // quantity at the order's amount.
        tl.setValue(QStringLiteral("fdblProductprice"), CarriedPrice(at(d, r, "fdblsf").toDouble(), at(d, r, "fstrPrintQuantity").toDouble(),
                                                                     at(d, r, "fdblPrintPrice").toDouble()));
        tl.setValue(QStringLiteral("fstrCustomerid"), tm.value(QStringLiteral("fstrCustomerid")));
        tl.setValue(QStringLiteral("fstrCustomername"), customerName);
        tl.setValue(QStringLiteral("fstrYWD"), no);
        const QString line = QString::number(at(d, r, "fintOrder").toInt());
        tl.setValue(QStringLiteral("fstrYwdXh"), line);
        tl.setValue(QStringLiteral("fstr4"), text(m, "fstrCustomerContactName") + u' ' + text(m, "fstrOfficePhotoNumber"));
        tl.setValue(QStringLiteral("fdatJhdate"), m.value(QStringLiteral("fdatJhDate")));
        // The content is keyed by the order's own line number, not by the row index or by the new
        // ticket line's position.
        CopyLineContentToTicket(con, no, line, ticketNo);
        tl.post();
    }
}

QSet<int> ClosedOrderLines(db::Connection &con, const QString &orderNo, const QString &kind)
{
    QSet<int> out;
    // The kind keeps the closings apart: a line closed under one kind stays open under another.
    auto r = con.exec(QStringLiteral("select fintLine from Base_WqClose where fstrKind = :k and fstrBill = :b"),
                      {{QStringLiteral("k"), kind}, {QStringLiteral("b"), orderNo.trimmed()}});
    while (r.next())
        out.insert(r.value(0).toInt());
    return out;
}

void FillDeliveryFromOrder(const db::DataSet &m, const db::DataSet &d, const QSet<int> &closedLines, db::DataSet &nm,
                           db::DataSet &nl)
{
    const QString no = text(m, "YWD");
    nm.append();
    docform::ApplyColumnMap(kOrderToDelivery, m, nm);
    // The order's payment term from today; a payment day the month lacks gives the 28th.
    const double months = m.value(QStringLiteral("fdblFkMonth")).toDouble();
    const double days = m.value(QStringLiteral("fdblFkTs")).toDouble();
    nm.setValue(QStringLiteral("fdatJsdate"), QDateTime(SettlementDate(text(m, "fstrFkMode"), months, days, true), QTime(0, 0)));
    nm.setValue(QStringLiteral("fstr2"), no);
    // Marks the note as coming from a sales order; fstrSrcType on each line carries the same mark.
    nm.setValue(QStringLiteral("fstr3"), QStringLiteral("YWD"));
    nm.setValue(QStringLiteral("fstr4"), QStringLiteral("基于销售订单") + shortNumber(no));
    const double rmb = m.value(QStringLiteral("fdblRMBHL")).toDouble();
    for (int r = 0; r < d.recordCount(); ++r) {
        // Lines without a printed name are blank ones and give no delivery line.
        if (at(d, r, "fstrPrintName").toString().trimmed().isEmpty())
            continue;
        // A remainder closed by hand is not to be delivered.
        if (closedLines.contains(at(d, r, "fintOrder").toInt()))
            continue;
        nl.append();
        docform::ApplyColumnMap(kOrderLineToDeliveryLine, d, nl, r);
        const double ordered = at(d, r, "fstrPrintQuantity").toDouble();
        const double orderBase = at(d, r, "fdblsf").toDouble();
        const double taxRate = at(d, r, "fdblsl").toDouble();
        // The order's price as its amount gives it, and the price without tax from the rate.
        const double price = CarriedPrice(orderBase, ordered, at(d, r, "fdblPrintPrice").toDouble());
        nl.setValue(QStringLiteral("fdblProductPrice"), price);
        nl.setValue(QStringLiteral("fdblProductPrice2"), price);
        nl.setValue(QStringLiteral("Fdbllength"), NetPrice(price, taxRate));
        const double sent = at(d, r, "fdblsendSl").toDouble();
        // A line with nothing sent copies its stored amounts unchanged, which avoids new rounding.
        // A line partly sent has to be worked out again.
        if (sent > 0) {
            // What is left of the line carries that part of the line's amount.
            const double qty = ordered - sent;
            const double base = orderBase != 0 ? CarriedShare(orderBase, qty, ordered) : RoundMoney(qty * price);
            const double tax = RoundMoney(taxRate * base / (taxRate + 100));
            nl.setValue(QStringLiteral("fdblProductQuantity"), qty);
            nl.setValue(QStringLiteral("Fdbl1"), base);
            // Back to the order's currency: a base amount of 710 at a rate of 7.1 gives 100. An
            // order without a rate gives 0 instead of a division by zero.
            nl.setValue(QStringLiteral("fdblProductMoney"), rmb == 0 ? 0.0 : RoundMoney(base / rmb));
            nl.setValue(QStringLiteral("Fdbljs"), tax);
            nl.setValue(QStringLiteral("fdbl3"), RoundMoney(rmb * tax));
        } else {
            nl.setValue(QStringLiteral("fdblProductQuantity"), at(d, r, "fstrPrintQuantity"));
            nl.setValue(QStringLiteral("fdblProductMoney"), at(d, r, "fdblMoney"));
            nl.setValue(QStringLiteral("Fdbljs"), at(d, r, "fdblslMoney"));
            nl.setValue(QStringLiteral("fdbl3"), at(d, r, "fdblslRMBMoney"));
            nl.setValue(QStringLiteral("Fdbl1"), at(d, r, "fdblsf"));
        }
        nl.setValue(QStringLiteral("FstrSrcId"), no);
        nl.setValue(QStringLiteral("FstrDdId"), no);
        nl.setValue(QStringLiteral("fstrSrcType"), QStringLiteral("YWD"));
        nl.post();
    }
    // The note's totals are those of the lines taken (what is left of each), not the order's whole.
    double money = 0, tax = 0;
    for (int r = 0; r < nl.recordCount(); ++r) {
        money += at(nl, r, "fdblProductMoney").toDouble();
        tax += at(nl, r, "Fdbljs").toDouble();
    }
    // Runs after the lines are complete, because the sums are read back from the note's own lines.
    delivery::TakeCopiedSums(nm, money, tax);
}

namespace {
double figure(const db::DataSet &ds, const char *field)
{
    // An empty field counts as 0, so the sums and products below need no test of their own.
    const QVariant v = ds.value(QLatin1String(field));
    return v.isNull() ? 0.0 : v.toDouble();
}

void editing(db::DataSet &ds)
{
    // Only from Browse: calling edit on a record being inserted or edited is avoided.
    if (ds.state() == db::DataSet::State::Browse)
        ds.edit();
}
} // namespace

OrderLineFigures ReadOrderLine(const db::DataSet &d)
{
    OrderLineFigures f;
    // The amounts come in pairs: money and tax are in the order's currency, baseMoney (fdblsf) and
    // baseTax are the same figures in base currency.
    f.quantity = figure(d, "fstrPrintQuantity");
    f.price = figure(d, "fdblPrintPrice");
    f.priceNoTax = figure(d, "fdblbhsPrice");
    f.taxRate = figure(d, "fdblsl");
    f.money = figure(d, "fdblMoney");
    f.baseMoney = figure(d, "fdblsf");
    f.tax = figure(d, "fdblslMoney");
    f.baseTax = figure(d, "fdblslRMBMoney");
    return f;
}

void WriteOrderLine(db::DataSet &d, const OrderLineFigures &f)
{
    // Starts the edit where needed but does not post, so the caller decides when the line is
    // stored.
    if (!d.isEditing())
        d.edit();
    d.setValue(QStringLiteral("fstrPrintQuantity"), f.quantity);
    d.setValue(QStringLiteral("fdblPrintPrice"), f.price);
    d.setValue(QStringLiteral("fdblbhsPrice"), f.priceNoTax);
    d.setValue(QStringLiteral("fdblMoney"), f.money);
    d.setValue(QStringLiteral("fdblsf"), f.baseMoney);
    d.setValue(QStringLiteral("fdblslMoney"), f.tax);
    d.setValue(QStringLiteral("fdblslRMBMoney"), f.baseTax);
}

void WriteTypedTotals(db::DataSet &m, double moneySum, double taxSum)
{
    // fdbl4 is worked out from fdbl3 and written, while fdbl3 itself is only read. The total in
    // base currency is left to WriteSaveTotals.
    editing(m);
    OrderTotals t;
    t.fdbl2 = figure(m, "fdbl2");
    t.fdbl3 = figure(m, "fdbl3");
    t.fdblFyS = figure(m, "fdblFyS");
    ApplyLineSums(t, moneySum, taxSum);
    m.setValue(QStringLiteral("fdbl1"), t.fdbl1);
    m.setValue(QStringLiteral("fdbl5"), t.fdbl5);
    m.setValue(QStringLiteral("fdbl4"), t.fdbl4);
    m.setValue(QStringLiteral("fdblWbMoney"), t.fdblWbMoney);
}

void WriteSaveTotals(db::DataSet &m, double moneySum, double taxSum, double rate)
{
    OrderTotals t;
    t.fdbl2 = figure(m, "fdbl2");
    t.fdbl4 = figure(m, "fdbl4");
    t.fdblFyS = figure(m, "fdblFyS");
    // Read as well as written: with lines summing to 0 or less ApplySaveTotals leaves it alone,
    // and the old percentage is written back instead of 0.
    t.fdbl3 = figure(m, "fdbl3");
    ApplySaveTotals(t, moneySum, taxSum, rate);
    // Unlike WriteTypedTotals this does not start an edit, so the master has to be in edit or
    // insert already.
    m.setValue(QStringLiteral("fdbl1"), t.fdbl1);
    m.setValue(QStringLiteral("fdbl5"), t.fdbl5);
    m.setValue(QStringLiteral("fdbl3"), t.fdbl3);
    m.setValue(QStringLiteral("fdblWbMoney"), t.fdblWbMoney);
    m.setValue(QStringLiteral("fdblBillMoney"), t.fdblBillMoney);
}

namespace {
const QString OpenAuditedOrders =
    QStringLiteral("select * from OperationMaster where coalesce(fbitIsCheck, 0) <> 0 and coalesce(fbitbillzf, 0) = 0 ");
}

QString OrdersToProduceSql()
{
    // An order is listed while at least one line has fdblxs2 below its quantity: 400 of 1000 keeps
    // it in, 1000 of 1000 drops it. Kind YWD1 is the closing for production, so a line closed for
    // delivery only still counts.
    return OpenAuditedOrders
           + QStringLiteral("and YWD in (select d.YWD from OperationDetail d where coalesce(d.fdblxs2, 0) < d.fstrPrintQuantity")
           + wq::NotClosed(QStringLiteral("YWD1"), QStringLiteral("d.YWD"), QStringLiteral("d.fintOrder"))
           + QStringLiteral(") order by YWD desc");
}

QString OrdersToDeliverSql()
{
    // The tolerance is a factor on the ordered quantity: with 0.95 a line of 1000 counts as
    // delivered once 950 are sent. Both sides are rounded to two places, so tiny remainders do not
    // keep an order in the list. The caller binds :customer and :tolerance.
    return OpenAuditedOrders
           + QStringLiteral("and fstrCustomerID = :customer and YWD in (select d.YWD from OperationDetail d "
                            "where round(coalesce(d.fstrPrintQuantity, 0), 2) * cast(:tolerance as numeric) "
                            "> round(coalesce(d.fdblsendSl, 0), 2)")
           + wq::NotClosed(QStringLiteral("YWD"), QStringLiteral("d.YWD"), QStringLiteral("d.fintOrder"))
           + QStringLiteral(") order by YWD desc");
}

QString OrdersOfCustomerSql()
{
    // Delivered and closed orders are listed too, as nothing is asked about the lines.
    return OpenAuditedOrders + QStringLiteral("and fstrCustomerID = :customer order by YWD desc");
}

QString OrderLinesSql()
{
    // The kind is bound: the statement is one for every caller.
    return QStringLiteral("select * from OperationDetail where YWD = :YWD and not exists (select 1 from Base_WqClose wqc "
                          "where wqc.fstrKind = :closeKind and wqc.fstrBill = OperationDetail.YWD "
                          "and wqc.fintLine = OperationDetail.fintOrder) order by fintOrder");
}

} // namespace sales
