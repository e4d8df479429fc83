/*
 * Supplies the statements, parameters and row conversions behind the production registers, without
 * touching a window or running a query. Each statement function has a partner that builds the map
 * of its named parameters, and the two must change together, because the map's keys are the
 * placeholder names without the colon. Row values are read through two small helpers that accept
 * missing and null fields.
 */
#include "production/Manu_ProduceRegisters_Rules.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

namespace production {

namespace {
// A missing field and a null value both give an empty string, so a caller cannot tell them apart.
QString text(const db::DataSet &row, const char *field)
{
    const db::Field *f = row.findField(QLatin1String(field));
    return f && !f->value().isNull() ? f->value().toString() : QString();
}

// A missing, null or blank value counts as 0; present tells that case from a real 0 for callers
// that must show nothing instead.
Dec4 figure(const db::DataSet &row, const char *field, bool *present = nullptr)
{
    const db::Field *f = row.findField(QLatin1String(field));
    const bool has = f && !f->value().isNull() && !f->value().toString().trimmed().isEmpty();
    if (present)
        *present = has;
    return has ? Dec4FromDouble(f->value().toDouble()) : Dec4{};
}
} // namespace

QString UnreportedOutputSql()
{
    return QStringLiteral("select * from SP_SCGL_Rpt_GetSBInfo(:tol)");
}

// A tolerance of 0 or below is replaced by 1.0, while 0.5 is passed as it is.
QVariantMap UnreportedOutputParams(double tolerance)
{
    return {{QStringLiteral("tol"), tolerance > 0 ? tolerance : 1.0}};
}

QList<FilterRoot> UnreportedOutputRoots()
{
    QList<FilterRoot> roots = SchedulingListRoots();
    // Works on a copy of the scheduling list's roots, so that list keeps its own date comparison.
    // The column name is matched without regard to case.
    for (FilterRoot &r : roots)
        if (r.column.compare(QLatin1String("fdatFinishDate"), Qt::CaseInsensitive) == 0)
            // The list's delivery date is a day, so equal values are the rows due that day.
            r.compare = FilterCompare::Equal, r.skipEmpty = true;
    return roots;
}

PreparedReport PrepareFromRow(const db::DataSet &row)
{
    PreparedReport p;
    p.ticket = text(row, "GZD").trimmed();
    p.manualId = text(row, "fstr3");
    p.productNames = text(row, "fstrProductNames");
    p.part = text(row, "fstrBjName");
    p.process = text(row, "fstrGxName");
    p.detail = text(row, "Fstr1");
    p.unit = text(row, "fstrUnit");
    bool hasTotal = false, hasAmount = false;
    const Dec4 total = figure(row, "fdblQty", &hasTotal);
    const Dec4 amount = figure(row, "fdblMoney", &hasAmount);
    p.totalText = hasTotal ? FormatDec4(total) : QString();
    p.amountText = hasAmount ? FormatDec4(amount) : QString();
    const Dec4 reported = figure(row, "fdbl1");
    // A quantity of 100 with 30 reported leaves 70; with 120 reported the difference of -20
    // becomes 0. A missing quantity counts as 0 and so leaves nothing open.
    p.openQuantity = Dec4{std::max<qint64>(0, total.units - reported.units)};
    return p;
}

QString ProduceStatusSql()
{
    return QStringLiteral("select * from SP_SCGL_RPT_ProduceStatus(:cid, :gzd, :startdate, :enddate)");
}

QVariantMap ProduceStatusParams(const QString &customerId, const QString &ticket, const QString &startDate,
                                const QString &endDate)
{
    return {{QStringLiteral("cid"), customerId},
            {QStringLiteral("gzd"), ticket},
            {QStringLiteral("startdate"), startDate},
            {QStringLiteral("enddate"), endDate}};
}

QString ProcessScheduleSql()
{
    return QStringLiteral("select * from SP_SCGL_RPT_GzScheduleGx(:gzd)");
}

QVariantMap ProcessScheduleParams(const QString &ticket)
{
    return {{QStringLiteral("gzd"), ticket.trimmed()}};
}

QString ProcessOutputSql()
{
    return QStringLiteral("select * from WorkerQty where FstrTeamID = :gzd and Fstrgx = :gx order by fdatWorkdate, wwd");
}

// Unlike ProcessScheduleParams, this does not trim the ticket, and the statement compares for
// equality, so the caller must pass it without stray blanks.
QVariantMap ProcessOutputParams(const QString &ticket, const QString &process)
{
    return {{QStringLiteral("gzd"), ticket}, {QStringLiteral("gx"), process}};
}

// A null quantity adds no digits, and the text then ends after its label.
QString OutputDeleteLogText(const QString &workerName, const QString &process, const QVariant &quantity)
{
    return QStringLiteral("产量上报删除") + workerName + QStringLiteral("工序:") + process + QStringLiteral(" 数量:")
           + quantity.toString();
}

} // namespace production
