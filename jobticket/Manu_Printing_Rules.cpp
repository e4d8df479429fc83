/*
 * Holds the job ticket's rules that need no window: figures typed into a product line, the route
 * text, the ticket's deletion, filling lines from an order, and the header values taken from the
 * lines. The functions keep no state between calls; they work on the connection, record set or
 * line structure handed in. Typing runs on a ProductLine that ReadProductLine fills and
 * WriteProductLine stores, with TypeProductLine keeping quantity, price and amount consistent in
 * between. Refusals come back as a text, where empty means go ahead, while DeleteTicketRows and
 * CopyTicketContent throw a DbError instead.
 */
#include "jobticket/Manu_Printing_Rules.h"
#include "core/BillRules.h"
#include "core/CarriedFigures.h"
#include "core/LoginContext.h"
#include "core/TextUtils.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"

namespace jobticket {

namespace {
// Counts every row that has a name, repeats included, but adds a name to the text only when the
// text does not contain it yet. Rows "A", "", "A" give the text "A  " and raise the count by 2.
void appendNames(QString &flow, const QStringList &names, int &named)
{
    for (const QString &raw : names) {
        const QString name = raw.trimmed();
        if (name.isEmpty())
            continue;
        ++named;
        if (!flow.contains(name))
            flow += name + QStringLiteral("  ");
    }
}

// Returns the first column of each row in the order the statement gives; blank names stay in,
// since appendNames drops them. The statement must use the parameter :gzd.
QStringList processNames(db::Connection &con, const QString &sql, const QString &ticket)
{
    QStringList out;
    auto r = con.exec(sql, {{QStringLiteral("gzd"), ticket}});
    while (r.next())
        out << r.value(0).toString();
    return out;
}
} // namespace

// Field names are compared in upper case because the statements and maps here spell the same
// column in different ways, such as FdblProductMoney and fdblProductMoney.
ProductColumn ProductColumnOf(const QString &field)
{
    const QString f = field.toUpper();
    if (f == QLatin1String("FDBLPRODUCTQUANTITY"))
        return ProductColumn::Quantity;
    if (f == QLatin1String("FDBLPRODUCTPRICE"))
        return ProductColumn::Price;
    if (f == QLatin1String("FDBLPRODUCTMONEY"))
        return ProductColumn::Amount;
    return ProductColumn::Other;
}

// The line must still hold the figures from before the typing, because the new text is compared
// with them. The result carries the text for the editor, refused when it is no number, and changed
// when the line was recalculated. For a refused text the line stays as it was.
ProductTyping TypeProductLine(ProductLine &line, ProductColumn column, const QString &text)
{
    ProductTyping out;
    out.editorText = text;
    // A Chinese input method types the full stop "。" where a decimal point is meant, so "12。5"
    // becomes "12.5".
    out.editorText.replace(QChar(0x3002), u'.');
    // A text ending in a point is a number still being typed: at "12." nothing is calculated until
    // the next digit arrives.
    if (column == ProductColumn::Other || out.editorText.endsWith(u'.'))
        return out;
    const QString t = out.editorText.trimmed();
    double typed = 0;
    // An emptied cell counts as 0 and is not refused.
    if (!t.isEmpty()) {
        bool ok = false;
        typed = t.toDouble(&ok);
        if (!ok) {
            out.refused = true;
            return out;
        }
    }
    switch (column) {
    case ProductColumn::Quantity:
        // An unchanged quantity must not recalculate the amount. With quantity 3 and a typed
        // amount of 100 the price is a rounded 33.33…, and multiplying it back could replace the
        // 100 with a slightly different figure.
        if (CompareFloat6(typed, line.quantity) == 0)
            return out;
        line.quantity = RoundPrice(typed);
        // Only a typed quantity moves lastQuantity; price and amount leave it alone.
        line.lastQuantity = line.quantity;
        line.amount = RoundMoney(line.quantity * line.price);
        break;
    case ProductColumn::Price:
        if (CompareFloat6(typed, line.price) == 0)
            return out;
        line.price = RoundPrice(typed);
        // A new price keeps the quantity and moves the amount: 1000 pieces at 0.25 give 250.
        line.amount = RoundMoney(line.quantity * line.price);
        break;
    case ProductColumn::Amount:
        if (CompareFloat6(typed, line.amount) == 0)
            return out;
        line.amount = RoundPrice(typed);
        // A typed amount keeps the quantity and moves the price: 300 for 1000 pieces gives 0.3.
        // With quantity 0 there is nothing to divide by, so the price stays.
        if (line.quantity != 0)
            line.price = RoundPrice(line.amount / line.quantity);
        break;
    case ProductColumn::Other:
        return out;
    }
    // Reached only when a figure really changed; the earlier returns leave changed unset.
    out.changed = true;
    return out;
}

// Joins the route in working order: prepress, printing, post-press. Printing appears once however
// many rows it has, and its rows are not in namedRows. Prepress "A", two printing rows and
// post-press "B", "B" give "A  印刷  B  " with namedRows 3.
RouteText BuildRouteText(const QStringList &prepress, int printingRows, const QStringList &postpress)
{
    RouteText out;
    appendNames(out.flow, prepress, out.namedRows);
    if (printingRows > 0)
        out.flow += QStringLiteral("印刷  ");
    appendNames(out.flow, postpress, out.namedRows);
    return out;
}

// Builds the route from the rows in the database, so changes not yet posted from the window do not
// show in it. Rows are sorted by part, then order number, then ID, which keeps the text the same
// from call to call.
RouteText StoredRouteText(db::Connection &con, const QString &ticket)
{
    const QString no = ticket.trimmed();
    const QStringList pre = processNames(
        con, QStringLiteral("select FstrGx from WorkBillDMGx where GZD = :gzd order by fstrBj, fintOrder, fintID"), no);
    const QStringList post = processNames(
        con, QStringLiteral("select fstrGx from WorkbillGx where GZD = :gzd order by fstrBj, fintOrder, fintID"), no);
    int printing = 0;
    auto r = con.exec(QStringLiteral("select count(*) from WorkBillPGx where GZD = :gzd"), {{QStringLiteral("gzd"), no}});
    if (r.next())
        printing = r.value(0).toInt();
    return BuildRouteText(pre, printing, post);
}

// Any stored value other than production or proof, an empty one included, shows as make-up.
QString BillKindShown(const QString &stored)
{
    const QString kind = stored.trimmed();
    if (kind == BillKindProduction || kind == BillKindProof)
        return kind;
    return BillKindMakeUp;
}

bool TicketExists(db::Connection &con, const QString &ticket)
{
    auto r = con.exec(QStringLiteral("select GZD from WorkBillMaster where GZD = :gzd"),
                      {{QStringLiteral("gzd"), ticket.trimmed()}});
    return r.next();
}

// On PostgreSQL the database function does the whole job. Otherwise the checks and deletes run
// here in one transaction, and the commit is reached only when no check refused and each delete
// went through.
void DeleteTicketRows(db::Connection &con, const QString &ticket)
{
    const QString no = ticket.trimmed();
    if (con.dialect() == db::Dialect::PostgreSQL) {
        con.exec(QStringLiteral("select SP_Scgl_Opr_DelGZD(:gzd)"), {{QStringLiteral("gzd"), no}});
        return;
    }
    // The simple edition has no job ticket window of this kind; its tables are the same, so the
    // same rows go, with the same refusals: an audited ticket, one a delivery line names, a stored
    // ticket with reported output or another follow-up naming it.
    db::Transaction tx(con);
    auto r = con.exec(QStringLiteral("select fbitIsCheck from WorkBillMaster where GZD = :gzd"), {{QStringLiteral("gzd"), no}});
    // A ticket without a master row skips the audit, output and follow-up checks, but the delivery
    // check still applies and its detail rows are still deleted.
    const bool stored = r.next();
    if (stored && r.value(0).toInt() != 0)
        throw db::DbError(QStringLiteral("[GZD_AUDITED] 单据已审核,不能删除"));
    if (TicketDelivered(con, no))
        throw db::DbError(QStringLiteral("[GZD_DELIVERED] 已经送货,不好删除"));
    if (stored && TicketOutputReported(con, no))
        throw db::DbError(QStringLiteral("[GZD_OUTPUT] 已上报产量,不好删除"));
    if (const QString followUp = stored ? TicketFollowUpRefusal(con, no) : QString(); !followUp.isEmpty())
        throw db::DbError(QStringLiteral("[GZD_FOLLOW_UP] ") + followUp);
    // The tables share the key GZD, and the master row goes last. A new table with ticket rows has
    // to be added to this list as well.
    for (const char *table : {"WorkBillControlGx", "WorkBillDetail", "WorkBillDMGx", "WorkBillPGx", "WorkbillGx",
                              "WorkbillProduct", "WorkBillMaster"})
        con.execute(QStringLiteral("delete from %1 where GZD = :gzd").arg(QLatin1String(table)), {{QStringLiteral("gzd"), no}});
    tx.commit();
}

// The copying is done by a database function that exists for PostgreSQL only, so other databases
// are refused before any statement runs.
void CopyTicketContent(db::Connection &con, const QString &source, const QString &target)
{
    if (con.dialect() != db::Dialect::PostgreSQL)
        throw db::DbError(QStringLiteral("简易版没有工艺单复制"));
    con.exec(QStringLiteral("select SP_Scgl_Opr_CopyGZD(:old, :djh)"),
             {{QStringLiteral("old"), source.trimmed()}, {QStringLiteral("djh"), target.trimmed()}});
}

// Null figures read as 0, so writing the line back stores 0 where null stood. The last quantity
// lives in column Fdbl5.
ProductLine ReadProductLine(const db::DataSet &lines)
{
    ProductLine l;
    l.quantity = lines.value(QStringLiteral("fdblProductQuantity")).toDouble();
    l.price = lines.value(QStringLiteral("fdblProductPrice")).toDouble();
    l.amount = lines.value(QStringLiteral("FdblProductMoney")).toDouble();
    l.lastQuantity = lines.value(QStringLiteral("Fdbl5")).toDouble();
    return l;
}

// Writes the same four columns ReadProductLine reads; the two must be changed together.
void WriteProductLine(db::DataSet &lines, const ProductLine &line)
{
    lines.setValue(QStringLiteral("fdblProductQuantity"), line.quantity);
    lines.setValue(QStringLiteral("fdblProductPrice"), line.price);
    lines.setValue(QStringLiteral("FdblProductMoney"), line.amount);
    lines.setValue(QStringLiteral("Fdbl5"), line.lastQuantity);
}

// The grid writes each keystroke into the record, so a line read from it already holds the typed
// figure. Putting the earlier value back into that one column lets TypeProductLine see the
// difference. The other figures, lastQuantity included, are left alone.
void TakeColumnFrom(ProductLine &line, const ProductLine &before, ProductColumn column)
{
    switch (column) {
    case ProductColumn::Quantity: line.quantity = before.quantity; break;
    case ProductColumn::Price: line.price = before.price; break;
    case ProductColumn::Amount: line.amount = before.amount; break;
    case ProductColumn::Other: break;
    }
}

// The strings are pieces of a single CREATE TABLE statement: the first opens the bracket and the
// last closes it, so a new column goes before that closing bracket. Quantity, price and amount
// keep four decimals here, Fdbl5 six.
QStringList ProductLineTable()
{
    return {
        QStringLiteral("CREATE TABLE [#WorkbillProduct] ("),
        QStringLiteral("GZD char(10), fintOrder int, fbitFw bit, fstrCustomerID varchar(50), fstrCustomerName varchar(50),"),
        QStringLiteral("fstrProductID varchar(30), fstrProductName varchar(50), fstrProductStyle varchar(30), fstr5 varchar(50),"),
        QStringLiteral("fdblYwdQty numeric(18,6), Fstrstatus varchar(50), fstr6 varchar(50), fdblProductQuantity numeric(18,4),"),
        QStringLiteral("fstrproductUnit varchar(50), fdblProductPrice numeric(18,4), FdblProductMoney numeric(18,4),"),
        QStringLiteral("fdatJhdate datetime, FstrMemo varchar(100), fdbl4 numeric(18,6), Fdbl1 numeric(18,4),"),
        QStringLiteral("Fdbl3 numeric(18,6), fstrYWD varchar(50), fstrYwdXh varchar(50), Fdbl5 numeric(18,6),"),
        QStringLiteral("Fdbl2 numeric(18,4), Fdbl6 numeric(18,6), Fstr2 varchar(50), Fstr3 varchar(50))")};
}

// The caller binds :gzd. Parts and materials sort by their order number alone, while the three
// process sets sort by part first, so a part's rows stay together. fintID settles equal order
// numbers.
QString TicketSetSql(TicketSet set)
{
    switch (set) {
    case TicketSet::Parts:
        return QStringLiteral("select * from WorkBillControlGx where GZD = :gzd order by fintOrder, fintID");
    case TicketSet::Materials:
        return QStringLiteral("select * from WorkBillDetail where GZD = :gzd order by fintOrder, fintID");
    case TicketSet::Prepress:
        return QStringLiteral("select * from WorkBillDMGx where GZD = :gzd order by fstrBj, fintOrder, fintID");
    case TicketSet::Printing:
        return QStringLiteral("select * from WorkBillPGx where GZD = :gzd order by fstrBj, fintOrder, fintID");
    case TicketSet::PostPress:
        return QStringLiteral("select * from WorkbillGx where GZD = :gzd order by fstrBj, fintOrder, fintID");
    }
    // Reached only for a value outside the enumeration; the caller then gets an empty statement.
    return {};
}

// The stored number is trimmed as well as the given one, so padding blanks on either side do not
// hide a delivery line.
bool TicketDelivered(db::Connection &con, const QString &ticket)
{
    auto r = con.exec(QStringLiteral("select 1 from Sale_Ckd_VIEW where trim(FstrSrcId) = :no"),
                      {{QStringLiteral("no"), ticket.trimmed()}});
    return r.next();
}

bool TicketOutputReported(db::Connection &con, const QString &ticket)
{
    auto r = con.exec(QStringLiteral("select 1 from WorkerQty where trim(FstrTeamID) = :no limit 1"),
                      {{QStringLiteral("no"), ticket.trimmed()}});
    return r.next();
}

// The set is tested for being open and filled before the field is read. A closed or empty header
// locks nothing, and neither does a printed ticket for a super user.
bool PrintedLinesLocked(const db::DataSet &m, bool superUser)
{
    return !superUser && m.isActive() && !m.isEmpty() && m.fieldByName(QStringLiteral("fbitPrint"))->asBoolean();
}

// Returns the first reason found, or an empty text when the ticket may go. With an order number
// given, deliveries of the order also count, which DeleteTicketRows does not look at. The audit
// state is not checked here, only there.
QString TicketDeleteRefusal(db::Connection &con, const QString &ticket, const QString &order)
{
    if (!order.isEmpty() && !GetFollowUpWarning(QStringLiteral("YWD"), order, QStringLiteral("CKD")).isEmpty())
        return QStringLiteral("已经送货,不好删除");
    if (TicketDelivered(con, ticket))
        return QStringLiteral("已经送货,不好删除");
    if (TicketOutputReported(con, ticket))
        return QStringLiteral("已上报产量,不好删除");
    return TicketFollowUpRefusal(con, ticket);
}

// The printed quantity appears three times because it fills the ordered quantity, the ticket's
// quantity and Fdbl5, which ReadProductLine takes as the last quantity. The map therefore has to
// be read as a list of pairs, not looked up by source column.
const docform::ColumnMap &OrderLineToTicketLine()
{
    static const docform::ColumnMap map{
        // order line          ticket product line
        {"fstrgrrz",           "fstr6"},
        {"fdblsl",             "fdbl6"},
        {"fdblslMoney",        "fdbl2"},
        {"fstrproductid",      "fstrproductid"},
        {"fstrPrintname",      "fstrproductname"},
        {"fstrprintstyle",     "fstrproductstyle"},
        {"fstr1",              "fstr5"},
        {"fstrgz",             "fstr2"},
        {"fstrdz",             "fstrMemo"},
        {"fstrPrintQuantity",  "fdblYwdQty"},
        {"fstrPrintQuantity",  "fdblProductQuantity"},
        {"fstrPrintQuantity",  "fdbl5"},
        {"fstrprintunit",      "fstrproductunit"},
        {"fdblPrintPrice",     "fdblProductprice"},
        {"fdblMoney",          "FdblProductMoney"},
    };
    return map;
}

// These values come from the order's header and repeat on each ticket line made from it. The
// customer's name is not among them; FillTicketLineFromOrder gets it separately.
const docform::ColumnMap &OrderToTicketLine()
{
    static const docform::ColumnMap map{
        // order header      ticket product line
        {"fstrCustomerid",  "fstrCustomerid"},
        {"fdatJhdate",      "fdatJhdate"},
    };
    return map;
}

// Two independent rules, each with one option as its switch and another for the days: first
// finished work not delivered, then deliveries not invoiced. The first that applies gives the
// text, and the days are put into it as stored, so 30 reads "30天以前". Empty means no refusal.
QString OverdueRefusal(const QString &customerId)
{
    if (OptionOn(QStringLiteral("YbszCbm19")) && HasOverdueOrders(customerId, Option(QStringLiteral("YbszCbm20"))))
        return QStringLiteral("此客户有完工未送货的工单,完工时间为") + Option(QStringLiteral("YbszCbm20"))
               + QStringLiteral("天以前,\r请在未清任务中开送货单");
    if (OptionOn(QStringLiteral("YbszCbm22")) && HasOverdueDeliveries(customerId, Option(QStringLiteral("YbszCbm23"))))
        return QStringLiteral("此客户有未开票送货单,送货时间为") + Option(QStringLiteral("YbszCbm23"))
               + QStringLiteral("天以前,\r请在未清任务\"未开票送货单\"中,及时开销售发票");
    return {};
}

// found must point to a bool, as it is written on each successful call. A missing card and a card
// with an empty picture both give false.
QByteArray SamplePicture(db::Connection &con, const QString &item, bool *found)
{
    auto r = con.exec(QStringLiteral("select fimg from Base_CpNameDetail1 where fstrcpid = :id"),
                      {{QStringLiteral("id"), item}});
    // A sample card made without a picture holds none to show: the ticket offers an upload.
    const QByteArray bytes = r.next() ? r.value(0).toByteArray() : QByteArray();
    *found = !bytes.isEmpty();
    return bytes;
}

void StoreSamplePicture(db::Connection &con, const QString &item, const QByteArray &jpeg)
{
    // One card per item: the picture goes into the item's card, made here when there is none.
    const QVariantMap p{{QStringLiteral("id"), item}, {QStringLiteral("img"), jpeg}};
    if (con.execute(QStringLiteral("update Base_CpNameDetail1 set fimg = :img where fstrcpid = :id"), p) == 0)
        con.execute(QStringLiteral("insert into Base_CpNameDetail1 (fstrcpid, fimg) values (:id, :img)"), p);
}

// An unknown customer and one without a salesman both give an empty text.
QString CustomerSalesman(db::Connection &con, const QString &customerId)
{
    auto r = con.exec(QStringLiteral("select Fstrobligate2 from customer where fstrcustomerid = :id"),
                      {{QStringLiteral("id"), customerId.trimmed()}});
    return r.next() ? r.value(0).toString().trimmed() : QString();
}

// Part names in list order; blank ones are left out and repeated ones are kept.
QStringList TicketPartNames(db::Connection &con, const QString &ticket)
{
    QStringList out;
    auto r = con.exec(QStringLiteral("select fstrBj from WorkBillControlGx where GZD = :gzd order by fintOrder, fintID"),
                      {{QStringLiteral("gzd"), ticket.trimmed()}});
    while (r.next()) {
        const QString n = r.value(0).toString().trimmed();
        if (!n.isEmpty())
            out << n;
    }
    return out;
}


// Fills the current record of d, which the caller posts. Returns the order line's number as text,
// the same value stored in fstrYwdXh.
QString FillTicketLineFromOrder(db::DataSet &d, const QVariantMap &orderLine, const QVariantMap &order,
                                const QString &customerName)
{
    // Looks names up in lower case, so orderLine must have lower-case keys. A missing key reads as
    // 0 in the conversions here.
    const auto value = [&orderLine](const char *name) { return orderLine.value(QString::fromLatin1(name).toLower()); };
    const QString line = QString::number(value("fintorder").toInt());
    // The maps have to run first: the line map also copies fdblPrintPrice into the ticket's price,
    // and the carried price set afterwards replaces it.
    docform::ApplyColumnMap(OrderLineToTicketLine(), orderLine, d);
    docform::ApplyColumnMap(OrderToTicketLine(), order, d);
    // The order's price as its amount gives it, so the ticket's receipts and notes value the
    // quantity at the order's amount.
    d.setValue(QStringLiteral("fdblProductprice"), CarriedPrice(value("fdblsf").toDouble(), value("fstrPrintQuantity").toDouble(),
                                                                value("fdblPrintPrice").toDouble()));
    d.setValue(QStringLiteral("fstrCustomername"), customerName);
    // Order number and line number together lead back to the order line; TakeHeaderFromLines later
    // takes the header's order from this column.
    d.setValue(QStringLiteral("fstrYWD"), order.value(QStringLiteral("ywd")).toString().trimmed());
    d.setValue(QStringLiteral("fstrYwdXh"), line);
    return line;
}

// Tells a line the user has begun from an untouched one: the first listed column with real content
// decides. A column added for the user to fill in must be listed here, or a line holding only that
// value counts as untouched.
bool TicketLineStarted(const db::DataSet &lines, int row)
{
    // The ticket's own flag and order are on every new line; everything else is the user's.
    static const char *const typed[] = {"fstrCustomerID", "fstrCustomerName", "fstrProductID", "fstrProductName",
                                        "fstrProductStyle", "fstr5", "Fstrstatus", "fstr6", "fdblProductQuantity",
                                        "fstrproductUnit", "fdblProductPrice", "FdblProductMoney", "fdatJhdate",
                                        "FstrMemo", "fdbl4"};
    for (const char *f : typed) {
        const int i = lines.fieldIndex(QLatin1String(f));
        // A column the record set lacks is passed over, so sets with fewer columns can be tested
        // too.
        if (i < 0)
            continue;
        const QVariant v = lines.valueAt(row, i);
        if (v.isNull())
            continue;
        // A figure of 0 is what an untouched number cell holds.
        bool number = false;
        const QString text = v.toString().trimmed();
        const double figure = text.toDouble(&number);
        // "0.0000" and blanks count as untouched, "A4" or 12 as started. A date does not convert
        // to a number, so any date counts as started.
        if (!text.isEmpty() && !(number && figure == 0))
            return true;
    }
    return false;
}

// Adds the unrounded amounts and rounds once at the end, so rounding differences do not pile up
// line by line. Null amounts add 0.
double TicketLinesMoney(const db::DataSet &lines)
{
    double money = 0;
    const int mi = lines.fieldIndex(QStringLiteral("FdblProductMoney"));
    for (int r = 0; r < lines.recordCount(); ++r)
        money += lines.valueAt(r, mi).toDouble();
    return RoundMoney(money);
}

// Only sets the fields; posting is left to the caller. The check date is filled from the start, so
// it does not show that a ticket is audited; the deletion reads fbitIsCheck for that.
void NewTicketDefaults(db::DataSet &ticket, const QDateTime &made)
{
    ticket.setValue(QStringLiteral("fdatMakeDate"), made);
    ticket.setValue(QStringLiteral("fdatCheckDate"), made);
    ticket.setValue(QStringLiteral("fstrbilltype"), BillKindProduction);
    for (const char *f : {"fbit1", "fbit2", "fbit3", "fbit4"})
        ticket.setValue(QLatin1String(f), 0);
    ticket.setValue(QStringLiteral("FBIT5"), 1);
}

// Needs at least one line, since the last row is read without a test. Customer and order come from
// that last line, the money from the whole set: lines of 100 and 50 give 150 with the second
// line's customer.
void TakeHeaderFromLines(db::DataSet &ticket, const db::DataSet &lines)
{
    const int last = lines.recordCount() - 1;
    auto lineValue = [&lines, last](const char *f) { return lines.valueAt(last, lines.fieldIndex(QLatin1String(f))); };
    ticket.setValue(QStringLiteral("fstrCustomerid"), lineValue("fstrCustomerID"));
    ticket.setValue(QStringLiteral("YWD"), lineValue("fstrYWD"));
    ticket.setValue(QStringLiteral("fstrCustomerName"), lineValue("fstrCustomerName"));
    ticket.setValue(QStringLiteral("fdblBillMoney"), TicketLinesMoney(lines));
}

} // namespace jobticket
