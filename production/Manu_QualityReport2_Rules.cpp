/*
 * Reads typed figures as exact four-decimal numbers, checks an output report, writes or deletes
 * its rows, and supplies the queries behind the pickers and lists. Amounts stay whole
 * ten-thousandths from parsing to the text bound into SQL. CheckOutputReport has to pass before
 * ConfirmOutputReport, which parses the same texts again without looking at the result. Writing
 * and deleting both let SP_SCGL_Opr_ClsbUpdateGzd bring the ticket up to date inside their own
 * transaction. The SQL builders and their parameter builders go in pairs, so a placeholder changed
 * in one must change in the other. No state is kept between calls.
 */
#include "production/Manu_QualityReport2_Rules.h"
#include "core/ColumnControl.h"
#include "platform/data/Connection.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>

namespace production {

namespace {
// Units in 1.0000: the figure 12.5 is held as 125000.
constexpr qint64 kScale = 10000;
// Integer digits a figure may have: numeric(18,6) holds twelve.
constexpr int kMaxIntegerDigits = 12;

// q / d rounded to the nearest, a tie to the even quotient (d > 0).
__int128 divideHalfEven(__int128 q, __int128 d)
{
    // Rounding is done on the magnitude and the sign put back at the end, so -x rounds to exactly
    // minus what x rounds to.
    const bool negative = q < 0;
    if (negative)
        q = -q;
    __int128 whole = q / d;
    const __int128 rest = q % d;
    // Doubling the remainder tests for one half without fractions. 8325000 / 10000 leaves 832 and
    // a rest of 5000, a tie, and 832 is even, so it stays; 8335000 / 10000 goes from 833 up to
    // 834.
    if (rest * 2 > d || (rest * 2 == d && (whole % 2) != 0))
        ++whole;
    return negative ? -whole : whole;
}

QString str(const char *utf8) { return QString::fromUtf8(utf8); }
} // namespace

// Strict parser: optional sign, digits and at most one point; thousands separators, exponents and
// inner blanks are refused. On false, *out is left as it was, so a caller that ignores the result
// keeps its earlier value.
bool ParseDec4(const QString &text, Dec4 *out)
{
    QString t = text.trimmed();
    // The ideographic full stop, which a Chinese input method produces, counts as a decimal point.
    t.replace(QChar(0x3002), u'.');
    if (t.isEmpty())
        return false;
    bool negative = false;
    int i = 0;
    if (t.at(0) == u'-' || t.at(0) == u'+') {
        negative = t.at(0) == u'-';
        ++i;
    }
    QString whole, frac;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == u'.') {
            if (point)
                return false;
            point = true;
        } else if (c >= u'0' && c <= u'9') {
            (point ? frac : whole).append(c);
        } else {
            return false;
        }
    }
    // Refuses a lone sign or point, while "5." and ".5" both pass.
    if (whole.isEmpty() && frac.isEmpty())
        return false;
    // Leading zeros go first so that they don't count against the digit limit; one digit is kept,
    // so "000" becomes "0".
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    if (whole.size() > kMaxIntegerDigits)
        return false;
    // Four decimals kept; the digits after them decide the rounding exactly.
    const QString kept = (frac + QStringLiteral("0000")).left(4);
    const QString dropped = frac.mid(4);
    // Twelve integer digits times 10000 stay below 10^16, well inside qint64. The length check
    // above is what keeps toLongLong and this product from overflowing.
    qint64 units = (whole.isEmpty() ? 0 : whole.toLongLong()) * kScale + kept.toLongLong();
    if (!dropped.isEmpty()) {
        const int first = dropped.at(0).digitValue();
        const bool restNonZero = dropped.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]")));
        // Half-even on the decimal text itself: "1.00005" is a tie on the even 10000 and stays
        // 1.0000, "1.00015" is a tie on the odd 10001 and becomes 1.0002, and "1.000051" is past
        // the tie and becomes 1.0001.
        if (first > 5 || (first == 5 && (restNonZero || units % 2 != 0)))
            ++units;
    }
    // A null out is allowed for callers that only want to know whether the text is a figure, as
    // CheckOutputReport does.
    if (out)
        out->units = negative ? -units : units;
    return true;
}

QString FormatDec4(const Dec4 &v)
{
    // The sign is written separately because the integer part alone can lose it: -5000 / 10000 is
    // 0, yet the text must read "-0.5000".
    const qint64 a = v.units < 0 ? -v.units : v.units;
    return QStringLiteral("%1%2.%3")
        .arg(v.units < 0 ? QStringLiteral("-") : QString())
        .arg(a / kScale)
        .arg(a % kScale, 4, 10, QLatin1Char('0'));
}

// Goes through text so that ParseDec4 does the rounding on decimal digits. The 'f' format matters
// because ParseDec4 refuses exponents; a value it refuses, such as nan, leaves the default Dec4.
Dec4 Dec4FromDouble(double v)
{
    Dec4 d;
    // The shortest decimal that reads back as v: the figure the database or the user gave.
    ParseDec4(QLocale::c().toString(v, 'f', QLocale::FloatingPointShortest).remove(u','), &d);
    return d;
}

Dec4 WageOf(const Dec4 &quantity, const Dec4 &rate)
{
    // Both factors carry the scale, so the product carries it twice and one division takes it off
    // again. 2.5 x 0.0333 is 25000 x 333 = 8325000, which gives 832, or 0.0832. The product can
    // exceed 64 bits, hence __int128.
    const __int128 product = __int128(quantity.units) * __int128(rate.units);
    return Dec4{qint64(divideHalfEven(product, kScale))};
}

// Pads with zeros to ten digits, so 42 becomes "0000000042" and numbers of up to ten digits sort
// as text in numeric order.
QString FormatWwd(qint64 n) { return QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0')); }

// "A-1" and "A-2" both give "A"; a label without a dash is returned whole, and one that starts
// with a dash gives an empty part.
QString BasePart(const QString &part)
{
    const int dash = part.indexOf(u'-');
    return dash < 0 ? part : part.left(dash);
}

std::optional<Refusal> CheckOutputReport(const OutputReport &report)
{
    // Output rows without a ticket would belong to nothing and update nothing.
    if (report.ticket.trimmed().isEmpty())
        return Refusal{GetRequiredMsg(str("工艺单号")), Refusal::Ticket, -1};
    // The first failed check decides the message and the field reported with it; -1 stands for a
    // field outside the operator lines.
    if (report.process.isEmpty())
        return Refusal{GetRequiredMsg(str("工序")), Refusal::Process, -1};
    Dec4 total;
    if (!ParseDec4(report.totalText, &total) || total.isZero())
        return Refusal{GetRequiredMsg(str("总量")), Refusal::Total, -1};
    // Inactive lines are skipped, so their boxes may hold anything. Unlike the total, a quantity
    // or rate of zero is accepted. All quantities are checked before the first rate.
    for (int i = 0; i < 4; ++i)
        if (report.lines[size_t(i)].active() && !ParseDec4(report.lines[size_t(i)].quantityText, nullptr))
            return Refusal{GetRequiredMsg(str("数量")), Refusal::Quantity, i};
    for (int i = 0; i < 4; ++i)
        if (report.lines[size_t(i)].active() && !ParseDec4(report.lines[size_t(i)].rateText, nullptr))
            return Refusal{GetRequiredMsg(str("工价")), Refusal::Rate, i};
    return std::nullopt;
}

QStringList ConfirmOutputReport(db::Connection &con, const OutputReport &report)
{
    Dec4 total, amount;
    ParseDec4(report.totalText, &total);
    // An empty, unreadable or zero amount is stored as null rather than 0.
    const bool hasAmount = ParseDec4(report.amountText, &amount) && !amount.isZero();
    QStringList written;
    // The rows of all operators and the ticket update share this transaction; an exception on the
    // way leaves before the commit.
    db::Transaction tx(con);
    for (const OperatorLine &line : report.lines) {
        if (!line.active())
            continue;
        Dec4 quantity, rate;
        ParseDec4(line.quantityText, &quantity);
        ParseDec4(line.rateText, &rate);
        auto no = con.exec(QStringLiteral("select SP_SCGL_Opr_NextWwd()"));
        if (!no.next())
            throw std::runtime_error("no output row number");
        const QString wwd = FormatWwd(no.value(0).toLongLong());
        no.finish();
        // Figures are bound as decimal text, so they don't pass through a double. The wage is
        // worked out again here from quantity and rate, not taken from the report. Each operator's
        // row repeats the full total and amount, so summing those columns over the rows of one
        // report counts them several times.
        con.execute(QStringLiteral(
                        "insert into WorkerQty (wwd, FstrTeamID, fstrWorkerID, fstrWorkerName, fdatWorkdate, Fstrgx, "
                        "fstrproductname, Fdblproductqty, Fdblproductmoney, Fdblqty, Fdblwageprice, Fdblwage, "
                        "Fstr1, Fstr2, Fstr3, Fstr4, Fstr5, fintGxID) values (:wwd, :ticket, :worker, :name, :day, :gx, "
                        ":product, :total, :amount, :qty, :rate, :wage, :part, :detail, :unit, :machine, :manual, :row)"),
                    {{QStringLiteral("wwd"), wwd},
                     {QStringLiteral("ticket"), report.ticket},
                     {QStringLiteral("worker"), line.workerId},
                     {QStringLiteral("name"), line.workerName},
                     {QStringLiteral("day"), report.workDate},
                     {QStringLiteral("gx"), report.process},
                     {QStringLiteral("product"), report.productName},
                     {QStringLiteral("total"), FormatDec4(total)},
                     {QStringLiteral("amount"), hasAmount ? QVariant(FormatDec4(amount)) : QVariant()},
                     {QStringLiteral("qty"), FormatDec4(quantity)},
                     {QStringLiteral("rate"), FormatDec4(rate)},
                     {QStringLiteral("wage"), FormatDec4(WageOf(quantity, rate))},
                     {QStringLiteral("part"), report.part},
                     {QStringLiteral("detail"), report.detail},
                     {QStringLiteral("unit"), report.unit},
                     {QStringLiteral("machine"), line.machine},
                     {QStringLiteral("manual"), report.manualId},
                     {QStringLiteral("row"), report.processRow > 0 ? QVariant(report.processRow) : QVariant()}});
        // The numbers are returned in the order of the active lines.
        written << wwd;
    }
    // Runs once, after the last insert, because the rows share ticket, part and process and the
    // function has to see them all.
    auto up = con.exec(QStringLiteral("select SP_SCGL_Opr_ClsbUpdateGzd(:g, :b, :p)"),
                       {{QStringLiteral("g"), report.ticket},
                        {QStringLiteral("b"), report.part.trimmed()},
                        {QStringLiteral("p"), report.process}});
    up.next();
    up.finish();
    tx.commit();
    return written;
}

bool DeleteOutputRow(db::Connection &con, const QString &wwd)
{
    db::Transaction tx(con);
    // The row's keys must be read before the delete, since the ticket update needs them
    // afterwards. "for update" keeps the row locked until the transaction ends, so two deletions
    // of the same row can't both go through.
    auto row = con.exec(QStringLiteral("select FstrTeamID, Fstr1, Fstrgx from WorkerQty where wwd = :w for update"),
                        {{QStringLiteral("w"), wwd}});
    if (!row.next())
        return false;
    const QString ticket = row.value(0).toString(), part = row.value(1).toString(), process = row.value(2).toString();
    row.finish();
    con.execute(QStringLiteral("delete from WorkerQty where wwd = :w"), {{QStringLiteral("w"), wwd}});
    // A row with a blank ticket is still deleted; there is just no ticket to bring up to date.
    if (!ticket.trimmed().isEmpty()) {
        auto up = con.exec(QStringLiteral("select SP_SCGL_Opr_ClsbUpdateGzd(:g, :b, :p)"),
                           {{QStringLiteral("g"), ticket},
                            {QStringLiteral("b"), part.trimmed()},
                            {QStringLiteral("p"), process}});
        up.next();
        up.finish();
    }
    tx.commit();
    return true;
}

// Tries process and detail together, then the detail alone under any process. When neither
// matches, found keeps its initial value.
Rate LookUpRate(db::Connection &con, const QString &process, const QString &detail)
{
    Rate rate;
    auto take = [&](const QString &sql, const QVariantMap &params) {
        auto r = con.exec(sql, params);
        if (!r.next())
            return false;
        rate.found = true;
        // A null price still counts as found, with a zero rate, so it stops the fallback query
        // from running.
        rate.rate = r.isNull(0) ? Dec4{} : Dec4FromDouble(r.value(0).toDouble());
        rate.unit = r.value(1).toString();
        return true;
    };
    if (!take(QStringLiteral("select fdblWage, fstr5 from gxprice where fstrGxName = :p and fstrGxName2 = :d "
                             "order by fintorder limit 1"),
              {{QStringLiteral("p"), process}, {QStringLiteral("d"), detail}}))
        take(QStringLiteral("select fdblWage, fstr5 from gxprice where fstrGxName2 = :d order by fintorder limit 1"),
             {{QStringLiteral("d"), detail}});
    return rate;
}

QString TicketProcessListSql()
{
    return QStringLiteral("select * from SP_SCGL_Rpt_GetGzdSBInfo(GZD => :g)");
}

QString PartChoicesSql()
{
    // TicketParts runs this same query for itself; change both together.
    return QStringLiteral("select distinct fstrBj from WorkBillControlGx where GZD = :g order by fstrBj");
}

QString OutputListSql(bool filtered)
{
    // The process matches anywhere in Fstrgx, the part only exactly. The escape character must
    // stay the backslash that EscapeLike puts in.
    return filtered ? QStringLiteral("select * from WorkerQty where FstrTeamID = :ticket and Fstrgx like :gx escape '\\' "
                                     "and Fstr1 = :part order by fstrWorkerName, wwd")
                    : QStringLiteral("select * from WorkerQty where FstrTeamID = :ticket order by fstrWorkerName, wwd");
}

// Makes typed text literal inside a like pattern: "50%_a" becomes "50\%\_a". The backslash is
// escaped too, or one in the text would swallow the character after it.
QString EscapeLike(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            out.append(u'\\');
        out.append(c);
    }
    return out;
}

QVariantMap OutputListParams(const QString &ticket, const QString &process, const QString &part)
{
    // An empty process gives "%%", which matches any row whose Fstrgx isn't null.
    return {{QStringLiteral("ticket"), ticket},
            {QStringLiteral("gx"), QStringLiteral("%") + EscapeLike(process) + QStringLiteral("%")},
            {QStringLiteral("part"), part}};
}

QStringList TicketParts(db::Connection &con, const QString &ticket)
{
    QStringList parts;
    auto r = con.exec(QStringLiteral("select distinct fstrBj from WorkBillControlGx where GZD = :g order by fstrBj"),
                      {{QStringLiteral("g"), ticket}});
    while (r.next())
        parts << r.value(0).toString();
    return parts;
}

// Lists the names from WorkBillDMGx, then printing, then those from WorkbillGx. The part is
// compared with base labels, so pass "A", not "A-1": a part that contains a dash matches no row.
QStringList ProcessChoices(db::Connection &con, const QString &ticket, const QString &part)
{
    QStringList out;
    QSet<QString> seen;
    // Table and column names can't be bound as parameters, so they are put into the text; only the
    // literals below reach it. A null fbitFw counts as 0 and keeps the row.
    auto collect = [&](const QString &table, const QString &column) {
        // Outsourced rows and rows without a name are left out; a row belongs to the part named
        // by its label up to the first "-".
        auto r = con.exec(QStringLiteral("select %1, fstrBj from %2 where GZD = :g and coalesce(fbitFw, 0) = 0 "
                                         "order by fintOrder, fintID")
                              .arg(column, table),
                          {{QStringLiteral("g"), ticket}});
        while (r.next()) {
            const QString name = r.value(0).toString();
            if (name.isEmpty() || BasePart(r.value(1).toString()) != part || seen.contains(name))
                continue;
            seen.insert(name);
            out << name;
        }
    };
    collect(QStringLiteral("WorkBillDMGx"), QStringLiteral("FstrGx"));
    const QString printing = str("印刷");
    // Printing is offered even when the part has no printing row. Adding it to seen keeps a
    // WorkbillGx row of the same name from listing it again.
    out << printing;
    seen.insert(printing);
    collect(QStringLiteral("WorkbillGx"), QStringLiteral("fstrGx"));
    return out;
}

QString ProcessStage(db::Connection &con, const QString &process)
{
    // Sorting by length before the id puts "9" ahead of "10", which plain text order would
    // reverse. An unknown process gives an empty stage, for which CostLinesSql has no query.
    auto r = con.exec(QStringLiteral("select fstr1 from gxb where fstrGxName = :p order by length(fstrGxId), fstrGxId limit 1"),
                      {{QStringLiteral("p"), process}});
    return r.next() ? r.value(0).toString().trimmed() : QString();
}

// The three queries return their six columns in the same order, so a caller can read them by
// position whatever the stage; the first column differs in name only.
QString CostLinesSql(const QString &stage)
{
    // A row belongs to the chosen part through its label up to the first "-"; the printing rows
    // of the part are all offered, whatever the process.
    if (stage == str("印前"))
        return QStringLiteral("select fstr3, fdblCostQty, fstrCostUnit, fdblCostMoney, fstrBj, fintID from WorkBillDMGx "
                              "where GZD = :g and gzd_base_part(fstrBj) = :b and FstrGx = :p order by fintOrder, fintID");
    if (stage == str("印刷"))
        return QStringLiteral("select Fstrgy, fdblCostQty, fstrCostUnit, fdblCostMoney, fstrBj, fintID from WorkBillPGx "
                              "where GZD = :g and gzd_base_part(fstrBj) = :b order by fintOrder, fintID");
    if (stage == str("印后"))
        return QStringLiteral("select fstrStyle, fdblCostQty, fstrCostUnit, fdblCostMoney, fstrBj, fintID from WorkbillGx "
                              "where GZD = :g and gzd_base_part(fstrBj) = :b and fstrGx = :p order by fintOrder, fintID");
    // Any other stage gives an empty string, which the caller has to test for before running it.
    return {};
}

QVariantMap CostLinesParams(const QString &stage, const QString &ticket, const QString &part, const QString &process)
{
    QVariantMap params{{QStringLiteral("g"), ticket}, {QStringLiteral("b"), part}};
    // The printing query has no :p placeholder, so the process is bound only for the other stages.
    if (stage != str("印刷"))
        params.insert(QStringLiteral("p"), process);
    return params;
}

} // namespace production
