/*
 * Runs the SQL of a job ticket and does the arithmetic around it, without holding any state
 * between calls. Lookups go through firstRow and firstValue, which turn a missing row into an
 * empty map or an invalid value, so callers get empty text or 0 instead of an error. A save takes
 * its number from NumberForSave and, once lines and post-press rows are written, has
 * StoreLineTotals add them up; DeleteTicket repeats its checks inside its own transaction. The
 * remaining functions are pure calculations on their arguments, from typed figures and cost totals
 * to requisition and delivery quantities.
 */
#include "simple/SimpleTicket_Rules.h"
#include "core/BillRules.h"
#include "core/CommonSql.h"
#include "core/TextUtils.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Dialect.h"
#include <algorithm>

namespace simpleticket {

namespace {
const QString kNo = QStringLiteral("no");

// The first row with lower-case column names; empty when there is none.
QVariantMap firstRow(db::Connection &con, const QString &sql, const QVariantMap &params)
{
    // The column names become lower-case keys because QVariantMap lookups are case-sensitive:
    // fbitIsCheck has to be read back as "fbitischeck".
    auto r = con.exec(sql, params);
    QVariantMap out;
    if (r.next())
        for (int i = 0; i < r.columnCount(); ++i)
            out.insert(r.fieldName(i).toLower(), r.value(i));
    r.finish();
    return out;
}

QVariant firstValue(db::Connection &con, const QString &sql, const QVariantMap &params)
{
    auto r = con.exec(sql, params);
    const QVariant v = r.next() ? r.value(0) : QVariant();
    r.finish();
    return v;
}

// The six sets a ticket keeps under its number, in the order they are cleared.
const char *const kTicketSets[] = {"WorkBillPGx", "WorkbillGx", "WorkBillDetail", "WorkBillDMGx", "WorkBillControlGx", "WorkBillImg"};
} // namespace

QStringList LineTable()
{
    return {QStringLiteral("WorkbillProduct")};
}

// Sorting by part first keeps the rows of one part together, which PartHeadings relies on when it
// compares neighbours; fintID settles the order of rows with the same fintOrder.
QString PostPressStatement()
{
    return QStringLiteral("select * from WorkbillGx where GZD = :gzd order by fstrBj, fintOrder, fintID");
}

QString TicketHeaderStatement()
{
    return QStringLiteral("select * from WorkBillMaster where GZD = :no");
}

QString TicketLinesStatement()
{
    return QStringLiteral("select * from WorkbillProduct where GZD = :no order by fintOrder");
}

// Tags 2 and 3 share one list. Another tag gives an empty string, so test the result before
// running it.
QString DropDownStatement(int tag)
{
    switch (tag) {
    case 1:
        return QStringLiteral("select PCName from PaymentCondition order by PCCode");
    case 2:
    case 3:
        return QStringLiteral("select PsortName from Psort order by PsortId");
    case 5:
        return QStringLiteral("select fstrDeliverName from DeliverGood order by fstrDeliverId");
    case 6:
        return QStringLiteral("select fstrGxName from PreProcedure order by fstrGxId");
    case 7:
        return QStringLiteral("select fstrGxName from PressWork order by fstrGxId");
    default:
        return {};
    }
}

QString PurchaseSizesStatement()
{
    return QStringLiteral("select fstrStyleName, fdblWidth, fdblLength from Base_Style where fstr1 = '采购' order by fstrStyleName");
}

bool TicketStored(db::Connection &con, const QString &no)
{
    return firstValue(con, QStringLiteral("select count(*) from WorkBillMaster where GZD = :no"), {{kNo, no}}).toInt() > 0;
}

void ClearTicketRows(db::Connection &con, const QString &no)
{
    db::Transaction tx(con);
    // Table names can't be bound as parameters, so they are put into the text from the constant
    // list; the ticket number is bound. The header and WorkbillProduct are not in that list and
    // stay.
    for (const char *table : kTicketSets)
        con.execute(QStringLiteral("delete from %1 where GZD = :no").arg(QLatin1String(table)), {{kNo, no}});
    tx.commit();
}

QString CustomerSalesman(db::Connection &con, const QString &customerId)
{
    return firstValue(con, QStringLiteral("select Fstrobligate2 from Customer where fstrCustomerID = :id"),
                      {{QStringLiteral("id"), customerId}})
        .toString()
        .trimmed();
}

// Rows with a null audit flag count as not audited, and the newest fdatMakeDate wins. A stored
// price of 0 and no delivery at all both come back as 0.
double LastDeliveredPrice(db::Connection &con, const QString &customerId, const QString &itemId)
{
    return firstValue(con,
                      QStringLiteral("select fdblProductPrice from Sale_Ckd_VIEW where fstrCustomerID = :c and fstrProductID = :p "
                                     "and coalesce(fbitIsCheck, 0) <> 0 order by fdatMakeDate desc limit 1"),
                      {{QStringLiteral("c"), customerId}, {QStringLiteral("p"), itemId}})
        .toDouble();
}

// Name and variant must both match; a row whose fstrGxName2 is null matches no variant, since
// SQL's = is not true for null.
QString ProcessDispatchMode(db::Connection &con, const QString &process, const QString &variant)
{
    return firstValue(con, QStringLiteral("select fstr4 from gxPrice where fstrGxName = :n and fstrGxName2 = :v"),
                      {{QStringLiteral("n"), process}, {QStringLiteral("v"), variant}})
        .toString()
        .trimmed();
}

// Sets the total from scratch, so a second run gives the same result. Post-press rows find their
// line through g.fstr3 = fstrBj. The inner coalesce calls count null amounts as 0; the outer one
// is needed because a sum over no rows is null and would make the whole total null. Costs of 100,
// 20, 0 and 30 with post-press rows of 15 and 10 give 175.
void StoreLineTotals(db::Connection &con, const QString &no)
{
    con.execute(QStringLiteral(
                    "update WorkbillProduct set fdblLSMoney = coalesce(fdblflty, 0) + coalesce(fdblzzty, 0) + coalesce(fdblygty, 0) "
                    "+ coalesce(fdblgyty, 0) + (select coalesce(sum(coalesce(g.fdblCostMoney, 0) + coalesce(g.fdblMoney, 0)), 0) "
                    "from WorkbillGx g where g.GZD = WorkbillProduct.GZD and g.fstr3 = WorkbillProduct.fstrBj) where GZD = :no"),
                {{kNo, no}});
}

QString NumberForSave(db::Connection &con, const QString &insertNumber)
{
    // An empty insert number goes straight to the counter without a query.
    if (!insertNumber.isEmpty() && !TicketStored(con, insertNumber))
        return insertNumber;
    QString no = GetNextBillNo(con, QStringLiteral("GZD"));
    // The counter may lag behind numbers stored by hand or by an older program.
    for (int i = 0; i < 1000 && TicketStored(con, no); ++i)
        no = GetNextBillNo(con, QStringLiteral("GZD"));
    return no;
}

QString DeliveryNaming(db::Connection &con, const QString &ticket, bool auditedOnly)
{
    QString sql = QStringLiteral("select d.CKD from OWarehouseDetail d join OWarehouseMaster m on m.CKD = d.CKD "
                                 "where d.FstrSrcId = :t");
    // DeleteTicket passes false, so a note that isn't audited yet blocks the deletion too.
    if (auditedOnly)
        sql += QStringLiteral(" and coalesce(m.fbitIsCheck, 0) <> 0");
    // The order clause is added last because the optional audit condition belongs to the where
    // clause before it. The lowest matching note number is returned.
    return firstValue(con, sql + QStringLiteral(" order by d.CKD limit 1"), {{QStringLiteral("t"), ticket}}).toString().trimmed();
}

// The checks run in a fixed order and the first that applies decides the result: a finished ticket
// that also has a delivery note reports Finished. Each refusal returns before tx.commit().
DeleteResult DeleteTicket(db::Connection &con, const QString &no, const QString &logText)
{
    db::Transaction tx(con);
    const QVariantMap head = firstRow(con, QStringLiteral("select fbitIsCheck from WorkBillMaster where GZD = :no"), {{kNo, no}});
    // A header with a null flag still gives a map with one entry, so only a missing row ends here;
    // the null then reads as 0, an open ticket.
    if (head.isEmpty())
        return DeleteResult::Gone;
    if (head.value(QStringLiteral("fbitischeck")).toInt() != 0)
        return DeleteResult::Finished;
    if (!DeliveryNaming(con, no, false).isEmpty())
        return DeleteResult::Delivered;
    // The refusal text is only tested for being empty; the caller learns FollowedUp, not the
    // reason.
    if (!TicketFollowUpRefusal(con, no).isEmpty())
        return DeleteResult::FollowedUp;
    for (const char *table : kTicketSets)
        con.execute(QStringLiteral("delete from %1 where GZD = :no").arg(QLatin1String(table)), {{kNo, no}});
    con.execute(QStringLiteral("delete from WorkbillProduct where GZD = :no"), {{kNo, no}});
    // The flag is tested again in the delete itself, in case the ticket was finished after the
    // read above. When no header row goes, the function returns before the commit, so the
    // deletions above are not committed on their own.
    const int n = con.execute(QStringLiteral("delete from WorkBillMaster where GZD = :no and coalesce(fbitIsCheck, 0) = 0"), {{kNo, no}});
    if (n != 1)
        return DeleteResult::Gone;
    // Reached only after the header row is deleted, so a refused deletion writes no log entry
    // here.
    WriteOperationLog(logText);
    tx.commit();
    return DeleteResult::Deleted;
}

// With 93015 held along with 101500, a new row at 93015 gets 101501. The maximum is taken only
// when held contains timeOfDay, so the list can't be empty there.
int NewPostPressOrder(int timeOfDay, const QList<int> &held)
{
    if (!held.contains(timeOfDay))
        return timeOfDay;
    return *std::max_element(held.begin(), held.end()) + 1;
}

QString RouteText(const QStringList &processes)
{
    QString text;
    for (const QString &p : processes) {
        // The test looks for a substring, so a name that is part of an earlier, longer one is left
        // out as well. A, "", B, A gives "A  B  ", with the two closing blanks kept.
        if (p.isEmpty() || text.contains(p))
            continue;
        text += p + QStringLiteral("  ");
    }
    return text;
}

// 1000 press sheets and 50 spoilage at 2 cuts give 525. Zero or negative cuts give no value
// instead of a division by zero.
std::optional<double> MaterialSheets(double pressSheets, double spoilage, double cuts)
{
    if (cuts <= 0)
        return std::nullopt;
    return RoundQty((pressSheets + spoilage) / cuts);
}

// "12。5" gives the text "12.5" and the value 12.5, while "12。" gives "12." and no value yet. The
// text keeps its outer blanks; only the copy that is parsed is trimmed. Empty input means no
// value, not 0.
TypedFigure ReadTypedFigure(const QString &editorText)
{
    TypedFigure out;
    out.text = editorText;
    out.text.replace(QChar(0x3002), u'.');
    const QString t = out.text.trimmed();
    if (t.isEmpty() || t.endsWith(u'.') || t == QLatin1String("-") || t == QLatin1String("+"))
        return out;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (ok)
        out.value = v; // letters are no figure: the line keeps its own, and the grid says so
    return out;
}

CostTotals TicketTotals(double film, double paper, double printing, double varnish, double postPress)
{
    CostTotals t;
    t.film = RoundMoney(film);
    t.paper = RoundMoney(paper);
    t.printing = RoundMoney(printing);
    t.varnish = RoundMoney(varnish);
    // Adds the rounded figures, so the total agrees with them; post-press goes in unrounded and is
    // rounded with the sum. Film 10, paper 200, printing 50, varnish 30 and post-press 40 give
    // 300.
    t.total = RoundMoney(postPress + t.paper + t.printing + t.film);
    return t;
}

QStringList PartHeadings(const QStringList &parts)
{
    QStringList out;
    for (int i = 0; i < parts.size(); ++i) {
        // Whole part texts are compared, not the shortened headings: A-1, A-1, A-2, B gives A, "",
        // A, B. The empty entry keeps the result as long as the input, so heading i belongs to row
        // i.
        if (i > 0 && parts.at(i) == parts.at(i - 1)) {
            out << QString();
            continue;
        }
        const QString &p = parts.at(i);
        const int dash = p.indexOf(u'-');
        out << (dash < 0 ? p : p.left(dash));
    }
    return out;
}

QString AuditedDeliveryOf(db::Connection &con, const QString &ticket, const QString &itemId)
{
    return firstValue(con,
                      QStringLiteral("select CKD from Sale_Ckd_VIEW where FstrSrcId = :t and fstrProductID = :p "
                                     "and coalesce(fbitIsCheck, 0) <> 0 limit 1"),
                      {{QStringLiteral("t"), ticket}, {QStringLiteral("p"), itemId}})
        .toString()
        .trimmed();
}

QString RequisitionOf(db::Connection &con, const QString &ticket, const QString &materialId)
{
    // A null fbitRedOrBlue counts as 0. There is no order clause, so with several matches it is
    // not fixed which number comes back.
    return firstValue(con,
                      QStringLiteral("select LLD from Kcgl_LLD_View where fdstr1 = :t and fstrProductID = :p "
                                     "and coalesce(fbitRedOrBlue, 0) = 0 limit 1"),
                      {{QStringLiteral("t"), ticket}, {QStringLiteral("p"), materialId}})
        .toString()
        .trimmed();
}

QVariantMap CustomerCard(db::Connection &con, const QString &customerId)
{
    return firstRow(con, QStringLiteral("select * from Customer where fstrCustomerID = :id"), {{QStringLiteral("id"), customerId}});
}

QVariantMap MaterialStockRow(db::Connection &con, const QString &materialId)
{
    return firstRow(con, QStringLiteral("select fstrOHID, fstrOHNAME from STOCKINIT where fstrProductID = :id"),
                    {{QStringLiteral("id"), materialId}});
}

QVariantMap MaterialUnits(db::Connection &con, const QString &materialId)
{
    return firstRow(con, QStringLiteral("select fstrProductUnit, fstrProductUnit2, FDBLXS from Product where fstrProductID = :id"),
                    {{QStringLiteral("id"), materialId}});
}

double StockOnHand(db::Connection &con, const QString &size, const QString &materialId)
{
    return firstValue(con,
                      QStringLiteral("select coalesce(qmjs, 0) from Stor_Mat_View where fstrproductstyle = :s and fstrProductID = :p"),
                      {{QStringLiteral("s"), size}, {QStringLiteral("p"), materialId}})
        .toDouble();
}

// Outside m2, a size with "*" and a non-zero factor is converted by area; otherwise the sheets
// themselves are the quantity and the unit becomes the sheet unit. For m2 the size is required,
// and without "*" the quantity stays empty while stop stays false.
RequisitionQuantity RequisitionQty(const QString &unit, const QString &size, double sheets, double factor, bool adhesiveInMm)
{
    RequisitionQuantity out;
    out.size = size;
    const int star = size.indexOf(u'*');
    // Splits out.size at the first "*" into two sides. Each false return leaves the quantity
    // empty, but only the text check sets stop, which tells a malformed size from one that can't
    // be converted.
    auto parts = [&out](double &l, double &w) {
        const QString t = out.size.trimmed();
        const int s = t.indexOf(u'*');
        const QString a = t.left(s).trimmed(), b = t.mid(s + 1).trimmed();
        if (b.isEmpty() || !IsNumberText(a + u'*' + b, false)) {
            out.stop = true;
            return false;
        }
        bool okA = false, okB = false;
        l = a.toDouble(&okA);
        w = b.toDouble(&okB);
        return okA && okB;
    };
    if (unit != QLatin1String("m2")) {
        if (star >= 0 && factor != 0) {
            // Must come before parts(), which reads out.size; the caller gets the corrected size
            // back too.
            out.size.replace(QChar(0x3002), u'.');
            double l = 0, w = 0;
            if (!parts(l, w))
                return out;
            // Size 1000*1000, factor 100 and 500 sheets give 5e10, which is 0.05 in 吨 and 50 in
            // another unit. This result is not rounded here.
            const double divisor = unit == QStringLiteral("吨") ? 1e12 : 1e9;
            out.quantity = sheets * factor * l * w / divisor;
            return out;
        }
        out.sheetUnit = unit;
        out.quantity = RoundQty(sheets);
        return out;
    }
    if (star < 0)
        return out;
    double l = 0, w = 0;
    if (!parts(l, w))
        return out;
    // 100 sheets of 1000*700 with adhesiveInMm give 70; 100*70 without it gives 70 as well.
    out.quantity = RoundQty(l * sheets * w / (adhesiveInMm ? 1e6 : 1e4));
    return out;
}

DeliveryFigures DeliveryLine(double lineQuantity, double delivered, double price, double lineMoney, double taxRate,
                             double exchangeRate)
{
    DeliveryFigures f;
    f.quantity = RoundQty(lineQuantity - delivered);
    f.price2 = f.price = price;
    f.priceNoTax = price / (taxRate / 100 + 1);
    // After a partial delivery the stored line amount no longer fits, so the rest is priced anew:
    // 1000 ordered, 400 delivered at 0.5 gives 600 and 300.
    if (delivered != 0) {
        f.money = RoundMoney(f.quantity * f.price);
    } else {
        f.money = LineAmount(lineQuantity, price, lineMoney);
        // A line with an amount but no price gets its unit price from the amount: 250 for 1000
        // pieces gives 0.25. The quantity test prevents a division by zero.
        if (f.price2 == 0 && lineQuantity > 0) {
            f.price2 = f.money / lineQuantity;
            f.price = f.price2;
        }
    }
    // An exchange rate of 0 counts as not given and becomes 1.
    const double rate = exchangeRate == 0 ? 1 : exchangeRate;
    f.baseMoney = RoundMoney(f.money / rate);
    // The amount includes the tax, so the tax is taken out of it: 113 at 13 percent holds 13. A
    // rate of -100 would make the divisor zero and gives 0.
    f.tax = taxRate + 100 == 0 ? 0 : RoundMoney(taxRate * f.money / (taxRate + 100));
    f.baseTax = RoundMoney(rate * f.tax);
    return f;
}

// A stored amount of 0 counts as none: 1000 at 0.25 then gives 250.
double LineAmount(double quantity, double price, double storedMoney)
{
    return storedMoney != 0 ? storedMoney : RoundMoney(quantity * price);
}

} // namespace simpleticket
