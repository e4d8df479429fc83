/*
 * Turns a stored delivery note into a new sales invoice, and finds the order, ticket, invoice and
 * return numbers linked to it. FillInvoice reads the note from the database by its number, copies
 * the header columns, places the opening-balance line, appends a line for each taxed delivery line
 * with figures from PushedInvoiceLine, and sums the header last. The header copy has to come
 * early, as the settlement date and the rate are read back from the invoice it fills. The lookups
 * only query, and give an empty string when nothing matches.
 */
#include "sales/Market_DeliverGoods_FollowUpRules.h"
#include "core/CarriedFigures.h"
#include "core/BillRules.h"
#include "core/CommonSql.h"
#include "core/LoginContext.h"
#include "core/DocumentFields.h"
#include "core/SettlementDates.h"
#include "core/TextUtils.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "sales/Market_ReturnGoods_Rules.h"
#include "sales/SalesDocumentPicks.h"
#include <QDateTime>

using db::DataSet;
using docfields::num;
using docfields::str;

namespace deliveryfollowup {

namespace {
// A missing or non-numeric column reads as 0, so a line without an invoiced or returned quantity
// counts as untouched. The name is lowered because the row's keys are lower-case and the map is
// case-sensitive.
double at(const QVariantMap &row, const char *field)
{
    return row.value(QString::fromLatin1(field).toLower()).toDouble();
}

// Takes the first value in key order, not in select order, so the queries here select a single
// column. No row gives an empty string, which callers read as not found.
QString firstText(db::Connection &con, const QString &sql, const QVariantMap &params)
{
    const QVariantMap row = docform::ReadFirstRow(con, sql, params);
    return row.isEmpty() ? QString() : row.constBegin().value().toString().trimmed();
}
} // namespace

// A line whose rate is missing reads as 0 and stays out of the invoice too.
bool IsInvoicedLine(const QVariantMap &l)
{
    return at(l, "fdblsl") > 0;
}

invoice::InvoiceLine PushedInvoiceLine(const QVariantMap &d, double rate)
{
    invoice::InvoiceLine l;
    const double delivered = at(d, "fdblProductQuantity");
    const double noteMoney = at(d, "Fdbl1");
    l.taxRate = at(d, "fdblsl");
    // The note's price as its amount gives it; the price without tax from the rate (the note may
    // hold a wrong one).
    l.price = CarriedPrice(noteMoney, delivered, at(d, "fdblProductPrice"));
    l.priceNoTax = NetPrice(l.price, l.taxRate);
    const double invoiced = at(d, "fstrobligate1");
    const double returned = at(d, "Fdblwidth");
    // With 100 delivered, 30 invoiced and 10 returned, 60 are left; with 80 invoiced and 30
    // returned the result is -10 and is passed on as it is.
    l.quantity = delivered - invoiced - returned;
    // An untouched line keeps the note's stored amounts, so rounding again cannot make them differ
    // from the note. The amounts without tax are worked out in both branches.
    if (invoiced == 0 && returned == 0) {
        l.money = noteMoney;
        l.total = at(d, "fdblProductMoney");
        l.tax = at(d, "Fdbljs");
        l.localTax = at(d, "fdbl3");
        l.netMoney = RoundMoney(l.quantity * l.priceNoTax);
    } else {
        // A partly used line takes its share of the note's amount: 60 of 100 pieces worth 1130
        // come to 678. A note amount of 0 has nothing to share, so quantity times price is used.
        l.money = noteMoney != 0 ? CarriedShare(noteMoney, l.quantity, delivered) : RoundMoney(l.quantity * l.price);
        // The rate converts total into money, so it divides here and multiplies for localTax
        // below. A zero rate skips the division and leaves total as InvoiceLine starts it.
        if (rate != 0)
            l.total = RoundMoney(l.money / rate);
        // total includes the tax, so the tax is taken out of it, not added on: at 13 percent a
        // total of 678 holds 13 * 678 / 113 = 78.
        l.tax = RoundMoney(l.taxRate * l.total / (l.taxRate + 100));
        l.localTax = RoundMoney(rate * l.tax);
        l.netMoney = RoundMoney(l.quantity * l.priceNoTax);
    }
    if (rate != 0)
        l.netTotal = RoundMoney(l.netMoney / rate);
    return l;
}

// Built once on first use and shared afterwards. FillInvoice reads fstrFkMode, fdblFkMonth,
// fdblFkTs and fdblRMBHL back from the invoice, so dropping one of those pairs changes the
// settlement date or the amounts. fstrManualID lands in fstrRMBType, which PushToInvoice shows in
// the column titles.
const docform::ColumnMap &NoteToInvoice()
{
    static const docform::ColumnMap map{
        // delivery note             invoice
        {"fstrCustomerId",          "fstrCustomerID"},
        {"fstrCustomername",        "fstrCustomerName"},
        {"fstrFkMode",              "fstrFkMode"},
        {"fstrFkModeid",            "fstrFkModeid"},
        {"fdblFkMonth",             "fdblFkMonth"},
        {"fdblFkTs",                "fdblFkTs"},
        {"fstrCustomerAddressName", "fstrCustomerAddressName"},
        {"fstrCustomerContactName", "fstrCustomerContactName"},
        {"fstrRevPersonTel",        "fstrOfficePhotoNo"},
        {"fstrManualID",            "fstrRMBType"},
        {"fstrSalePerson",          "fstr2"},
        {"fstr6",                   "fstr1"},
        {"fdbl1",                   "fdbl1"},
        {"fdbl2",                   "fdbl2"},
        {"fdbl3",                   "fdbl3"},
        {"fdbl4",                   "fdbl4"},
        {"fdbl5",                   "fdbl5"},
        {"fdblFyS",                 "fdblFyS"},
        {"fdblBaseRMBHL",           "fdblBaseRMBHL"},
        {"fstrBaseRMBType",         "fstrBaseRMBType"},
        {"fdblwbMoney",             "fdblWbMoney"},
        {"fdblRMBHL",               "fdblRMBHL"},
        {"fstr8",                   "fstrStockPersonID"},
    };
    return map;
}

// CKD and fintOrder become fstrSrcId and fstrSrcOrder, the link back to the note line;
// FirstInvoiceOf searches a column named fstrSrcId. Quantities and amounts are not in the map, as
// they come from PushedInvoiceLine.
const docform::ColumnMap &NoteLineToInvoiceLine()
{
    static const docform::ColumnMap map{
        // delivery line            invoice line
        {"fstrProductid",          "fstrProductID"},
        {"fstrproductname",        "fstrProductName"},
        {"fstrproductstyle",       "fstrProductStyle"},
        {"fstrproductunit",        "fstrproductUnit"},
        {"fstr4",                  "fstr4"},
        {"fstrgrrz",               "fstrgrrz"},
        {"fstrmemo",               "fstrMemo"},
        {"fdblsl",                 "fdblsl"},
        {"fstrProductBatch",       "fstrProductBatch"},
        {"fdblProductPrice",       "fdblProductPrice2"},
        {"CKD",                    "fstrSrcId"},
        {"fintOrder",              "fstrSrcOrder"},
        {"fstrHtid",               "fstrHtid"},
        {"fstrDdId",               "fstrDdId"},
        {"fstrHtOrder",            "fstrHtOrder"},
        {"fstrDdOrder",            "fstrDdOrder"},
        {"fstrckid",               "fstrckid"},
        {"fstrckname",             "fstrckname"},
    };
    return map;
}

// The header is filled but not posted by this function, so saving stays with the invoice window. A
// number that finds no note leaves both data sets untouched.
void FillInvoice(db::Connection &con, DataSet &m, DataSet &d, const QString &noteNo, const QDate &loginDate)
{
    const QVariantMap note = salesreturn::ReadNote(con, noteNo);
    if (note.isEmpty())
        return;
    if (m.state() == DataSet::State::Browse)
        m.edit();
    docform::ApplyColumnMap(NoteToInvoice(), note, m);
    m.setValue(QStringLiteral("fstrStockPerson"),
               note.value(QStringLiteral("fstr4")).toString().trimmed() + QStringLiteral(" 基于送货单 ")
                   + docfields::shortBillNumber(noteNo));
    // Counts from the login date, not the note's date, with the payment terms just copied into the
    // header.
    m.setValue(QStringLiteral("fdatjsDate"),
               QDateTime(SettlementDate(str(m, "fstrFkMode"), num(m, "fdblFkMonth"), num(m, "fdblFkTs"), loginDate, true,
                                        ReconcileDayNumber(ReconcileDay)),
                         QTime(0, 0)));
    const double rate = num(m, "fdblRMBHL");
    // A line still being edited is posted first, so the loop below starts from a settled data set
    // when it clears the lines.
    if (d.isEditing())
        d.post();
    while (!d.isEmpty()) {
        d.last();
        d.deleteRecord();
    }
    const QString customer = note.value(QStringLiteral("fstrcustomerid")).toString().trimmed();
    const std::optional<double> opening = invoice::OpeningBalanceToInvoice(con, customer);
    // Placed before the note's lines are appended, while the data set is still empty. The optional
    // is handed over even when it holds no balance.
    invoice::PlaceOpeningLine(d, opening, sales::ReadCustomerTax(con, customer), rate);
    if (!d.isEmpty())
        m.setValue(QStringLiteral("fdbl3"), RoundQty(note.value(QStringLiteral("fdbl3")).toDouble()));
    // The customer's opening balance not yet invoiced comes along as a line of its own: the remark
    // says so, as the amount is more than the note's.
    if (opening)
        m.setValue(QStringLiteral("fstrStockPerson"), str(m, "fstrStockPerson") + QStringLiteral(" 另加期初欠票 ")
                                                           + QString::number(RoundMoney(*opening), 'f', 2));
    for (const QVariantMap &row : salesreturn::ReadNoteLines(con, noteNo)) {
        if (!IsInvoicedLine(row))
            continue;
        d.append();
        docform::ApplyColumnMap(NoteLineToInvoiceLine(), row, d);
        d.setValue(QStringLiteral("fdatShDate"), note.value(QStringLiteral("fdatmakedate")));
        // Written after the column copy, so the computed figure stays wherever both set the same
        // field.
        const invoice::InvoiceLine l = PushedInvoiceLine(row, rate);
        invoice::WriteLine(d, l);
        d.post();
    }
    d.first();
    // The header is the lines' sum (the opening line's included) from the start, not the note's
    // until the save works it out.
    invoice::UpdateTotals(d, m, true);
}

// Asks the database for the number instead of returning fstr2 directly, so an order that is no
// longer stored gives an empty result.
QString OrderOfNote(db::Connection &con, const QString &fstr2, const QString &fstr3)
{
    if (fstr2.trimmed().isEmpty() || fstr3.trimmed() != QLatin1String("YWD"))
        return {};
    return firstText(con, QStringLiteral("select YWD from OperationMaster where YWD = :n"), {{QStringLiteral("n"), fstr2.trimmed()}});
}

// *applies is written before the first return, so callers must pass a valid pointer. It separates
// a note without a ticket source (false) from one whose ticket was not found (true with an empty
// result).
QString TicketOfNote(db::Connection &con, const QString &noteNo, const QString &fstr2, const QString &fstr3, bool *applies)
{
    const QString src = fstr2.trimmed();
    const QString kind = fstr3.trimmed();
    *applies = !src.isEmpty() && (kind == QLatin1String("GZD") || kind == QLatin1String("YWD"));
    if (!*applies)
        return {};
    // When several tickets were made from the order, the lowest number is taken.
    if (kind == QLatin1String("YWD"))
        return firstText(con, QStringLiteral("select GZD from WorkBillMaster where YWD = :n order by GZD"), {{QStringLiteral("n"), src}});
    const QString own = firstText(con, QStringLiteral("select GZD from WorkBillMaster where GZD = :n"), {{QStringLiteral("n"), src}});
    if (!own.isEmpty())
        return own;
    // A note copied from tickets keeps the order in fstr2: its first ticket line names the ticket.
    return firstText(con,
                     QStringLiteral("select w.GZD from OWarehouseDetail d join WorkBillMaster w on w.GZD = trim(d.FstrSrcId) "
                                    "where d.CKD = :c and d.fstrSrcType = 'GZD' order by d.fintOrder"),
                     {{QStringLiteral("c"), noteNo}});
}

// The view is looked for first, as the query would fail in a database without it. Of several
// invoices the lowest number is returned.
QString FirstInvoiceOf(db::Connection &con, const QString &noteNo)
{
    if (!RelationExists(con, QStringLiteral("CWGL_SSD_VIEW")))
        return {};
    return firstText(con, QStringLiteral("select SSD from CWGL_SSD_VIEW where fstrSrcId = :c order by SSD"),
                     {{QStringLiteral("c"), noteNo}});
}

// Of several returns the lowest number is returned.
QString FirstReturnOf(db::Connection &con, const QString &noteNo)
{
    return firstText(con, QStringLiteral("select ROW from Sale_ROW_View where fstrSrcId = :c order by ROW"),
                     {{QStringLiteral("c"), noteNo}});
}

} // namespace deliveryfollowup
