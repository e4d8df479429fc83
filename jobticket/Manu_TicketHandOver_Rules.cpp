/*
 * Checks a customer for a ticket line, copies catalogue and ticket rows into the datasets the
 * caller passes, and works out the amounts of a delivery note's line and header. Source rows come
 * as maps keyed by lower-case column name, and the column maps say which value goes to which
 * target column. The functions for the ticket's line write to the current record, so the caller
 * opens it for editing first. The delivery fill runs in a fixed order: header terms, currency and
 * rate, the line with its tax, then the totals, since later steps read back what earlier ones
 * wrote to the note.
 */
#include "jobticket/Manu_TicketHandOver_Rules.h"
#include "core/CarriedFigures.h"
#include "core/BillRules.h"
#include "core/ColumnMap.h"
#include "core/LoginContext.h"
#include "core/SettlementDates.h"
#include "core/TextUtils.h"
#include "jobticket/Manu_Printing_Rules.h"
#include "masterdata/PriceStockLookups.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "sales/Market_Order_Rules.h"
#include <QDateTime>

namespace jobticket {

namespace {
// The key is lower-cased because the rows are keyed that way, so callers can spell a column as the
// table does. An absent or null column reads as an empty string, so a misspelt name shows up as a
// blank value and not as an error.
QString txt(const QVariantMap &row, const char *column)
{
    return row.value(QString::fromLatin1(column).toLower()).toString().trimmed();
}

// An absent, null or non-numeric value reads as 0, which the delivery fill takes as no quantity,
// no amount or a tax rate of 0.
double dbl(const QVariantMap &row, const char *column)
{
    return row.value(QString::fromLatin1(column).toLower()).toDouble();
}

// The sales order's header into the note's.
const docform::ColumnMap kOrderToNote{
    // order header              delivery note header
    {"fstrCustomerId",           "fstrCustomerId"},
    {"fstrCustomerName",         "fstrCustomername"},
    {"fstrFkMode",               "fstrFkMode"},
    {"fstrFkModeid",             "fstrFkModeid"},
    {"fdblFkMonth",              "fdblFkMonth"},
    {"fdblFkTs",                 "fdblFkTs"},
    {"fstrCustomerAddressName",  "fstrCustomerAddressName"},
    {"fstrCustomerContactName",  "fstrCustomerContactName"},
    {"fstrJhstyle",              "fstrJhstyle"},
    {"fstr7",                    "fstrRevPerson"},
    {"fstrOfficePhotoNumber",    "fstrRevPersonTel"},
    {"fstrOfficePhotoNumber",    "FstrCustometel"},
    {"fstr2",                    "fstrManualID"},
    {"fstr3",                    "fstrSalePerson"},
    {"fstr4",                    "fstr6"},
    {"fstr10",                   "fstrKpAdd"},
    {"fstrCustomerSh",           "fstr8"},
};

// The customer card into the note's header when the line has no sales order.
const docform::ColumnMap kCustomerToNote{
    // customer                  delivery note header
    {"fstrCustomerID",           "fstrCustomerID"},
    {"fstrCustomerName",         "fstrCustomerName"},
    {"fstrCustomerContactName",  "fstrCustomerContactName"},
    {"fstrCustomerAddressName",  "fstrCustomerAddressName"},
    {"Fstrobligate2",            "fstrSalePerson"},
    {"Fstrobligate1",            "fstr6"},
    {"fstOfficePhotoNumber",     "fstrRevPersonTel"},
    {"fstr10",                   "fstrJhstyle"},
    {"fstrqyxz",                 "fstr1"},
    {"Fstr1",                    "fstr9"},
    {"fstrCustomerSh",           "fstrIsSel"},
    {"fstrAccountNumber",        "fstr10"},
    {"fstrBankDescription",      "fstrRevPerson"},
    {"Fstrfymc",                 "fstrFkMode"},
    {"fstrPaymentCondition",     "fstrFkModeid"},
};

// The ticket's product line into the note's line.
const docform::ColumnMap kLineToNoteLine{
    // ticket line               delivery note line
    {"fstrProductID",            "fstrProductID"},
    {"fstrProductName",          "fstrProductName"},
    {"fstrProductStyle",         "fstrProductStyle"},
    {"fstrproductUnit",          "fstrproductUnit"},
    {"FstrMemo",                 "FSTRMEMO"},
    {"fstr5",                    "fstrProductBatch"},
    {"fstrYWD",                  "FstrDdId"},
};

// The option is compared as whole text, so the caller passes it trimmed. Other text, or none,
// leaves the note line's fstr4 empty.
QString customItem(const QString &option, const QString &ticket, const QString &manualNo)
{
    if (option == QStringLiteral("工单号码"))
        return ticket;
    if (option == QStringLiteral("手工单号"))
        return manualNo;
    return {};
}
} // namespace

// The first refusal wins: when an overdue ticket or delivery is found, the credit check is not
// run.
QString LineCustomerRefusal(db::Connection &con, const QString &customerId, const QDate &loginDate, int reconcileDay)
{
    if (const QString overdue = OverdueRefusal(customerId); !overdue.isEmpty())
        return overdue;
    const sales::CreditResult credit = sales::CheckCustomerCredit(con, customerId, ReconciliationDate(loginDate, reconcileDay));
    return credit.accepted ? QString() : credit.message;
}

// Writes to the current record without opening or posting it; TakeLineCustomer puts the line into
// insert or edit state before calling this.
void PutLineCustomer(db::Connection &con, db::DataSet &lines, const QString &customerId, const QString &customerName)
{
    lines.setValue(QStringLiteral("fstrCustomerID"), customerId.trimmed());
    lines.setValue(QStringLiteral("fstrCustomerName"), sales::CustomerNameOnTicket(con, customerId, customerName.trimmed()));
}

// The line needs its customer before this call, because the price is looked up for the customer
// already on it. The item is read first, so a missing one returns false before the line is
// touched.
bool PutLineItem(db::Connection &con, db::DataSet &lines, const QString &itemId, const QDate &makeDate)
{
    const QVariantMap item = sales::PrintedItemRow(con, itemId);
    if (item.isEmpty())
        return false;
    // The item's fstr1 lands in the line's fstr5, which kLineToNoteLine later copies to the note's
    // fstrProductBatch, so a change here reaches delivery notes too.
    static const docform::ColumnMap kItemToLine{
        // printed item   ticket line
        {"fstrCpid",      "fstrProductid"},
        {"fstrCpName",    "fstrProductName"},
        {"fstrCpStyle",   "fstrProductstyle"},
        {"fstrCpUnit",    "fstrProductUnit"},
        {"fstr1",         "fstr5"},
        {"fstr3",         "Fstr3"},
    };
    docform::ApplyColumnMap(kItemToLine, item, lines);
    const QString customer = lines.value(QStringLiteral("fstrCustomerID")).toString().trimmed();
    lines.setValue(QStringLiteral("fdblProductPrice"), GetCustomerPrice(customer, itemId.trimmed(), 0, makeDate));
    return true;
}

int NextMaterialOrder(db::Connection &con, const QString &ticket)
{
    // The maximum over no rows is null; coalesce makes it 0, which gives 1. A highest order of 7
    // gives 8. The query sees stored rows, so AddMaterial also compares the result with the rows
    // in its grid.
    auto r = con.exec(QStringLiteral("select coalesce(max(fintOrder), 0) + 1 from WorkBillDetail where GZD = :gzd"),
                      {{QStringLiteral("gzd"), ticket.trimmed()}});
    return r.next() ? r.value(0).toInt() : 1;
}

QVariantMap TicketHeaderRow(db::Connection &con, const QString &ticket)
{
    return docform::ReadFirstRow(con, QStringLiteral("select * from WorkBillMaster where GZD = :gzd"),
                                 {{QStringLiteral("gzd"), ticket.trimmed()}});
}

QVariantMap TicketLineRow(db::Connection &con, const QString &ticket, int lineOrder)
{
    return docform::ReadFirstRow(con, QStringLiteral("select * from WorkbillProduct where GZD = :gzd and fintOrder = :o"),
                                 {{QStringLiteral("gzd"), ticket.trimmed()}, {QStringLiteral("o"), lineOrder}});
}

// The note must be in insert state and its line dataset open, as values are set on the note at
// once and a line is appended. The line is posted here, while the note itself is left unposted.
void FillDeliveryFromTicketLine(db::Connection &con, const QVariantMap &ticket, const QVariantMap &line, db::DataSet &note,
                                db::DataSet &noteLines, const DeliveryContext &ctx)
{
    const QString ticketNo = txt(ticket, "GZD");
    const QString manualNo = txt(ticket, "fstrManualID");
    // An order number on the line decides two things below: where the header's terms come from,
    // and where the tax rate and tax group are read.
    const QString orderNo = txt(line, "fstrYWD");

    // The header: the sales order's terms, or the customer's card; a missing row leaves them empty.
    if (!orderNo.isEmpty()) {
        const QVariantMap order = docform::ReadFirstRow(con, QStringLiteral("select * from OperationMaster where YWD = :ywd"),
                                                        {{QStringLiteral("ywd"), orderNo}});
        if (!order.isEmpty())
            docform::ApplyColumnMap(kOrderToNote, order, note);
    } else {
        const QVariantMap c = docform::ReadFirstRow(con, QStringLiteral("select * from customer where fstrcustomerid = :id"),
                                                    {{QStringLiteral("id"), txt(line, "fstrCustomerID")}});
        if (!c.isEmpty()) {
            docform::ApplyColumnMap(kCustomerToNote, c, note);
            // These values need more than a plain copy, so they follow the map: month and days are
            // rounded, and the currency code is derived from the card's fstrBbtype. The code goes
            // to fstrManualID, the column the rate lookup below reads; with a sales order the map
            // fills that column from the order's fstr2.
            note.setValue(QStringLiteral("fdblFkMonth"), RoundQty(dbl(c, "fdbl4")));
            note.setValue(QStringLiteral("fdblFkTs"), RoundQty(dbl(c, "Fintdate")));
            note.setValue(QStringLiteral("fstrManualID"), GetCurrencyCode(txt(c, "fstrBbtype")));
        }
    }
    // The settlement date of those terms; a day the month lacks gives the 28th.
    const QDate settle = SettlementDate(note.value(QStringLiteral("fstrFkMode")).toString(),
                                        note.value(QStringLiteral("fdblFkMonth")).toDouble(),
                                        note.value(QStringLiteral("fdblFkTs")).toDouble(), ctx.loginDate, true,
                                        ctx.reconcileDay);
    // An invalid settlement date is stored as null, a valid one with the time 00:00.
    note.setValue(QStringLiteral("fdatJsdate"), settle.isValid() ? QVariant(QDateTime(settle, QTime(0, 0))) : QVariant());
    const QString currency = note.value(QStringLiteral("fstrManualID")).toString().trimmed();
    // The rate belongs to the currency the header has just received. A rate of 0 becomes 1 because
    // the line's amount is divided by it further down.
    double rate = GetExchangeRate(currency);
    if (rate == 0)
        rate = 1;
    note.setValue(QStringLiteral("fdblRMBHL"), rate);
    note.setValue(QStringLiteral("fstrBaseRMBType"), currency);
    note.setValue(QStringLiteral("fdblBaseRMBHL"), rate);

    // The line: what is still to deliver of the ticket's current product line.
    noteLines.append();
    // The map writes to the current record, so the append has to come before it.
    docform::ApplyColumnMap(kLineToNoteLine, line, noteLines);
    noteLines.setValue(QStringLiteral("fstr4"), customItem(ctx.customOption, ticketNo, manualNo));
    noteLines.setValue(QStringLiteral("fstrse"), manualNo);
    noteLines.setValue(QStringLiteral("FstrSrcId"), ticketNo);
    noteLines.setValue(QStringLiteral("fstrSrcType"), QStringLiteral("GZD"));
    double taxRate = 0;
    if (!orderNo.isEmpty()) {
        taxRate = dbl(line, "fdbl6");
        noteLines.setValue(QStringLiteral("fstrgrrz"), txt(line, "fstr6"));
    } else {
        // The lookup uses the customer id that the customer map wrote to the header, so the header
        // must be filled by now. If no row is found, the rate is 0 and the tax group empty.
        const QVariantMap tax = docform::ReadFirstRow(
            con, QStringLiteral("select fstrCWTaxGroup, fdbl5 from customer where fstrcustomerid = :id"),
            {{QStringLiteral("id"), note.value(QStringLiteral("fstrCustomerID")).toString().trimmed()}});
        taxRate = RoundQty(dbl(tax, "fdbl5"));
        noteLines.setValue(QStringLiteral("fstrgrrz"), txt(tax, "fstrCWTaxGroup"));
    }
    noteLines.setValue(QStringLiteral("fdblsl"), taxRate);
    const double delivered = dbl(line, "Fdbl3");
    const double lineQuantity = dbl(line, "fdblProductQuantity");
    const double lineMoney = dbl(line, "fdblProductMoney");
    // With 1000 on the line and 400 delivered, 600 go on the note.
    const double quantity = RoundQty(lineQuantity - delivered);
    // The remainder carries its share of the line's amount, so what the notes bill adds up to the
    // line; its price gives that amount again.
    const double price = CarriedPrice(lineMoney, lineQuantity, dbl(line, "fdblProductPrice"));
    // A line without an amount has nothing to share out, so quantity times price is used: 600 at
    // 0.5 gives 300.
    const double base = lineMoney != 0 ? CarriedShare(lineMoney, quantity, lineQuantity) : RoundMoney(quantity * price);
    noteLines.setValue(QStringLiteral("fdblProductQuantity"), quantity);
    noteLines.setValue(QStringLiteral("fdblProductPrice2"), price);
    noteLines.setValue(QStringLiteral("fdblProductPrice"), price);
    // The price includes tax and this takes it out: 1.13 at a tax rate of 13 gives 1.13 / 1.13 =
    // 1.
    noteLines.setValue(QStringLiteral("Fdbllength"), price / (taxRate / 100 + 1));
    noteLines.setValue(QStringLiteral("Fdbl1"), base);
    // Dividing by the rate gives the amount in the note's currency: 791 at a rate of 7 gives 113.
    const double money = RoundMoney(base / rate);
    // The tax is on the amount in the note's currency, as the note's own line rule takes it.
    const double tax = RoundMoney(taxRate * money / (taxRate + 100));
    noteLines.setValue(QStringLiteral("fdblProductMoney"), money);
    // The amount includes its tax, hence the division by the rate plus 100: 113 at 13 gives 13 *
    // 113 / 113 = 13. The next column holds it multiplied back by the exchange rate, 7 * 13 = 91.
    noteLines.setValue(QStringLiteral("Fdbljs"), tax);
    noteLines.setValue(QStringLiteral("fdbl3"), RoundMoney(rate * tax));
    noteLines.post();

    // References to the ticket and the totals of the lines.
    note.setValue(QStringLiteral("fstr2"), ticketNo);
    note.setValue(QStringLiteral("fstr3"), QStringLiteral("GZD"));
    note.setValue(QStringLiteral("fstr4"), QStringLiteral("基于工单") + ticketNo);
    // The sums read the rows as they stand after the post instead of reusing the figures computed
    // above.
    double moneySum = 0, taxSum = 0;
    const int mi = noteLines.fieldIndex(QStringLiteral("fdblProductMoney"));
    const int ti = noteLines.fieldIndex(QStringLiteral("Fdbljs"));
    for (int r = 0; r < noteLines.recordCount(); ++r) {
        moneySum += noteLines.valueAt(r, mi).toDouble();
        taxSum += noteLines.valueAt(r, ti).toDouble();
    }
    const double total = RoundMoney(moneySum);
    note.setValue(QStringLiteral("fdbl1"), total);
    note.setValue(QStringLiteral("fdbl5"), RoundMoney(note.value(QStringLiteral("fdblFyS")).toDouble() + taxSum));
    const double discount = note.value(QStringLiteral("fdbl4")).toDouble();
    // The discount as a percentage of the total: 20 on 200 gives 10. The test keeps a total of 0
    // out of the division; fdbl3 then stays as it was.
    if (total > 0)
        note.setValue(QStringLiteral("fdbl3"), RoundMoney(discount / total * 100));
    // With 15 in fdbl2, a total of 200 and a discount of 20 this is 195 in the note's currency; at
    // a rate of 7 the bill amount becomes 1365.
    const double wb = RoundMoney(note.value(QStringLiteral("fdbl2")).toDouble() + total - discount);
    note.setValue(QStringLiteral("fdblWbMoney"), wb);
    note.setValue(QStringLiteral("fdblBillMoney"), RoundMoney(rate * wb));
}

} // namespace jobticket
