/*
 * Holds the decisions behind the purchase plan as free functions that keep no state between calls.
 * One builds the query that fills the list and another writes the mark that takes a need off it.
 * The rest serve the push into an order: they read the supplier's row and tax rate, work out
 * quantity and unit from a need's size, and shape the ticket texts. Of these, HideNeed alone
 * changes the database.
 */
#include "production/Manu_Purchase_Rules.h"
#include "core/TextUtils.h"
#include "platform/data/AuditRoad.h"
#include "platform/data/Connection.h"
#include "purchasing/PurchaseLineModel.h"

namespace purplan {

namespace {
// The needs of the tickets still in production only (open and not closed, as every list of work
// still to do reads them): a finished or closed ticket buys nothing more.
QString inProduction(const QString &arguments)
{
    // A flag that is null counts as 0 here, so a ticket whose marks were never set is still in
    // production. Empty arguments leave a call with empty brackets.
    return QStringLiteral("select n.* from SP_Scgl_GetGzdOrderMat(%1) n join WorkBillMaster w on w.GZD = n.fstr2 "
                          "where coalesce(w.fbitIsCheck, 0) = 0 and coalesce(w.fbitbillzf, 0) = 0 order by n.i")
        .arg(arguments);
}
} // namespace

Statement NeedsStatement(PlanPeriod period, const QDate &loginDate)
{
    if (period == PlanPeriod::All)
        return {inProduction(QString()), {}};
    // With a login day of 15 March 2023, this month runs from 1 to 15 March and last month from 1
    // to 28 February. In January addMonths(-1) steps into December of the year before.
    const QDate first(loginDate.year(), loginDate.month(), 1);
    const QDate from = period == PlanPeriod::ThisMonth ? first : first.addMonths(-1);
    const QDate to = period == PlanPeriod::ThisMonth ? loginDate : first.addDays(-1);
    return {inProduction(QStringLiteral("cast(:dfrom as timestamp), cast(:dto as timestamp)")),
            {{QStringLiteral("dfrom"), QDateTime(from, QTime(0, 0))}, {QStringLiteral("dto"), QDateTime(to, QTime(0, 0))}}};
}

void HideNeed(db::Connection &con, const QString &materialId, const QString &ticket)
{
    const QVariantMap p{{QStringLiteral("pid"), materialId}, {QStringLiteral("gzd"), ticket}};
    // The mark is written back into the ticket's rows, which may stand finished: on the audit road.
    db::AuditRoad road(con);
    // The coalesce lets an empty materialId match rows whose product is null; a plain comparison
    // would pass them by. Both tables need the mark.
    con.execute(QStringLiteral("update WorkBillDetail set fbitShow = 1 where coalesce(fstrProductID, '') = :pid and GZD = :gzd"), p);
    con.execute(QStringLiteral("update WorkbillGx set fbitShow = 1 where coalesce(fstrProductId, '') = :pid and GZD = :gzd"), p);
    // Reached when both updates went through; an exception leaves before it.
    road.finish();
}

QVariantMap SupplierCard(db::Connection &con, const QString &supplierId)
{
    QVariantMap out;
    auto r = con.exec(QStringLiteral("select * from Supply where fstrSupplyID = :id"), {{QStringLiteral("id"), supplierId}});
    if (!r.next())
        return out;
    // QVariantMap keys are case-sensitive, so a reader has to ask for "fstrsupplyname", not
    // "fstrSupplyName".
    for (int i = 0; i < r.columnCount(); ++i)
        out.insert(r.fieldName(i).toLower(), r.value(i));
    return out;
}

std::optional<double> TaxRateOf(const QVariant &text)
{
    try {
        return RoundQty(TextToFloat(text.toString()));
    } catch (const NumberTextError &) {
        return std::nullopt;
    }
}

Conversion ConvertUnits(const QString &materialUnit, const QString &style, double gramWeight, double count,
                        const QString &adhesiveUnit)
{
    Conversion c;
    c.style = style.trimmed();
    const int star = c.style.indexOf(u'*');
    // Reads c.style at the time of the call, so it sees the corrected decimal point. "78.7 * 109"
    // gives 78.7 and 109; "78*109*2" fails, as "109*2" is no number.
    auto parts = [&c, star](double &a, double &b) {
        bool okA = false, okB = false;
        a = c.style.left(star).trimmed().toDouble(&okA);
        b = c.style.mid(star + 1).trimmed().toDouble(&okB);
        return okA && okB;
    };
    // Without a size to work from, the need is bought as counted, in the material's unit (never
    // as a quantity of 0).
    auto plain = [&c, &materialUnit, count] {
        c.unitSet = true;
        c.countUnit = materialUnit;
        c.quantitySet = true;
        c.quantity = RoundQty(count);
        return c;
    };
    double a = 0, b = 0;
    if (materialUnit != QLatin1String("m2")) {
        if (star < 0 || gramWeight == 0)
            return plain();
        // One character replaces one character, so the position in star stays valid.
        c.style.replace(QStringLiteral("。"), QStringLiteral("."));
        // Tested before parts(), which would also fail on "78*" and send it to plain() instead of
        // stopping the push.
        if (c.style.mid(star + 1).trimmed().isEmpty()) {
            c.stop = true;
            return c;
        }
        if (!parts(a, b))
            return plain();
        c.unitSet = true;
        c.countUnit = QStringLiteral("张");
        c.quantitySet = true;
        c.quantity = purchase::WeightQuantity(gramWeight, count, a, b, materialUnit == QStringLiteral("吨"));
        return c;
    }
    if (star < 0)
        return plain();
    if (c.style.mid(star + 1).trimmed().isEmpty()) {
        c.stop = true;
        return c;
    }
    if (!parts(a, b))
        return plain();
    const QString unit = adhesiveUnit.trimmed() == QLatin1String("mm") ? QStringLiteral("mm") : QStringLiteral("cm");
    c.unitSet = true;
    c.countUnit = purchase::SheetOrRoll(b, unit);
    c.quantitySet = true;
    c.quantity = RoundQty(purchase::AreaQuantity(a, b, count, unit));
    return c;
}

QString TicketMemoEntry(const QString &ticket)
{
    // "2403-000012" gives the tail "000012" and the entry "12"; the ticket "A-12" is shorter than
    // six characters, is no number and stays "A-12".
    const QString tail = ticket.trimmed().right(6);
    bool ok = false;
    const qlonglong n = tail.toLongLong(&ok);
    return ok ? QString::number(n) : tail;
}

QString CustomItemValue(const QString &option, const QString &ticket, const QString &manualNo, const QString &define)
{
    if (option == QStringLiteral("工单号码"))
        return ticket;
    if (option == QStringLiteral("手工单号"))
        return manualNo;
    // Any other option, an empty one included, ends here.
    return define;
}

} // namespace purplan
