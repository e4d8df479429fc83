// A quantity or money figure keeps its places wherever the shipped schema carries it from one
// column into another: from a bill's line into a stock movement, from movements into stock, from
// stock into the views and reports that show it. The flows are read from the migrated database
// itself, on both engines: every write of every function and trigger (insert ... values / select,
// update ... set), every column of every view and every row a function returns. A flow fails when
// its target column holds fewer places than a source column it reads, or when it rounds (round, a
// cast to numeric(p,s)) below its sources' places without a reason listed below. A write whose
// columns and values cannot be paired fails too, so no flow goes unread.
#include "platform/data/Connection.h"
#include "core/BillAudit.h"
#include "core/SimpleAudit.h"
#include "platform/data/Dialect.h"
#include "database/Schema.h"
#include "programs/PlantGenerator.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using testsupport::ScratchDb;

namespace {

// The places a figure typed on a bill keeps, the places of a simple-edition figure (its columns are
// real: a figure keeps the places it was written with, which are a bill's).
constexpr int kBillPlaces = 6;
// A source without a fixed number of places (unconstrained numeric, real, an aggregate of them).
constexpr int kUnbounded = 1000;

// The flows that round, or keep fewer places than they read, on purpose: "definition:table.column"
// (a view's or a function's own rows as "definition:<row>.N", every row of it as "definition:*")
// and why.
const QHash<QString, QString> &roundingReasons()
{
    static const QHash<QString, QString> reasons = {
        {QStringLiteral("sp_calc_lld:kcgl_calckc.fdblmoney"),
         QStringLiteral("an issue beyond what the stock is worth takes the stock's average cost of its pieces: a value "
                        "worked by division, kept as money to four places")},
        {QStringLiteral("sp_calc_riw:kcgl_calckc.fdblmoney"),
         QStringLiteral("a purchase return beyond what the stock is worth takes the stock's average cost of its pieces: "
                        "a value worked by division, kept as money to four places")},
        {QStringLiteral("sp_calc_pdd:kcgl_calckc.fdblmoney"),
         QStringLiteral("a count's difference is valued at the cost price: a product, kept as money to four places")},
        {QStringLiteral("stock_unissue_revalue:kcgl_calckc.fdblmoney"),
         QStringLiteral("the pieces an un-audit gives back are valued again at their average cost: a value worked by "
                        "division, kept as money to four places")},
        {QStringLiteral("cwgl_enterprise_balances:<row>.3"), QStringLiteral("a balance shown on the dashboard in yuan and fen")},
        {QStringLiteral("cwgl_enterprise_sales:<row>.2"), QStringLiteral("a month's sales shown on the dashboard in yuan and fen")},
        {QStringLiteral("cwgl_common_fee_bills_worked:<row>.3"), QStringLiteral("a fee bill's share is split in yuan and fen")},
        {QStringLiteral("cwgl_ar_statistics:*"), QStringLiteral("the receivables statistics show money in yuan and fen")},
        {QStringLiteral("cwgl_ticket_alterations_all:<row>.3"), QStringLiteral("a ticket's change of money shown in yuan and fen")},
        {QStringLiteral("cwgl_ticket_line_profit:*"),
         QStringLiteral("a ticket's money is shared among its lines in yuan and fen, the first line taking what the "
                        "rounding leaves, so the shares add up to the ticket")},
        {QStringLiteral("cwgl_ticket_theories:<row>.6"),
         QStringLiteral("a ticket's cost shared among its lines in yuan and fen, the first taking what is left")},
        {QStringLiteral("cwgl_ticket_theory_lines:<row>.6"),
         QStringLiteral("a ticket's cost shared among its lines in yuan and fen, the first taking what is left")},
        {QStringLiteral("cwgl_yfk_open_items:<row>.7"),
         QStringLiteral("an open payable is read at the four places of money the postings keep")},
        {QStringLiteral("sp_cggl_rpt_cgfxdetail:<row>.2"),
         QStringLiteral("a payable's running sum at the four places of money the postings keep")},
        {QStringLiteral("sp_cggl_rpt_cgpricelist:<row>.8"), QStringLiteral("a price's change in per cent, to two places")},
        {QStringLiteral("scgl_usage_lines:<row>.7"), QStringLiteral("a usage's money shown in yuan and fen")},
        {QStringLiteral("sp_cwgl_rpt_fyfx:<row>.2"), QStringLiteral("the fee analysis shows money in yuan and fen")},
        {QStringLiteral("sp_cwgl_rpt_fyfxdetail:<row>.2"), QStringLiteral("the fee analysis shows money in yuan and fen")},
        {QStringLiteral("sp_cwgl_rpt_kcpjdetail:<row>.6"), QStringLiteral("a bill of exchange's money in yuan and fen")},
        {QStringLiteral("sp_cwgl_rpt_lrfx1:*"), QStringLiteral("the profit analysis shows money in yuan and fen")},
        {QStringLiteral("sp_sale_rpt_integrallist:*"), QStringLiteral("payments and the points they earn in yuan and fen")},
        {QStringLiteral("sp_scgl_rpt_performance:*"), QStringLiteral("the performance report shows pay and profit in yuan and fen")},
        {QStringLiteral("sp_scgl_opr_copygzdfromorder:workbilldetail.fdblmoney"),
         QStringLiteral("a paper line's money in yuan and fen, as the ticket's part panel works it out")},
        {QStringLiteral("cggl_analysis_by_buyer:*"),
         QStringLiteral("the purchase analysis shows money to four places")},
        {QStringLiteral("cggl_analysis_by_supplier:*"),
         QStringLiteral("the purchase analysis shows money to four places")},
        {QStringLiteral("cggl_analysis_materials:*"),
         QStringLiteral("the purchase analysis shows weights and money to four places")},
        {QStringLiteral("cwgl_ar_ageing:*"),
         QStringLiteral("the receivables ageing shows money in yuan and fen")},
        {QStringLiteral("cwgl_enterprise_profit:*"),
         QStringLiteral("a month's profit shown on the dashboard in yuan and fen")},
        {QStringLiteral("cwgl_profit_rate:*"),
         QStringLiteral("a profit rate in per cent, to two places")},
        {QStringLiteral("cwgl_journal:*"),
         QStringLiteral("the cash journal shows money in yuan and fen")},
        {QStringLiteral("cwgl_ticket_profit_ranges:*"),
         QStringLiteral("the tickets' profits shown in yuan and fen")},
        {QStringLiteral("sale_xsfx_bills:*"),
         QStringLiteral("the sales analysis shows money in yuan and fen")},
        {QStringLiteral("sale_xsfx_items:*"),
         QStringLiteral("the sales analysis shows money in yuan and fen")},
        {QStringLiteral("scgl_usage_by_ticket:*"),
         QStringLiteral("a ticket's usage shown in yuan and fen")},
        {QStringLiteral("sp_cw_balanceall:*"),
         QStringLiteral("the account balances shown in yuan and fen")},
        {QStringLiteral("sp_cwgl_rpt_cwfx_billtjlist:*"),
         QStringLiteral("the finance analysis shows money in yuan and fen")},
        {QStringLiteral("sp_cwgl_rpt_cwfx_cwtjlist:*"),
         QStringLiteral("the finance analysis shows money in yuan and fen")},
        {QStringLiteral("sp_cwgl_rpt_yfklist:*"),
         QStringLiteral("the payables list shows money in yuan and fen")},
        {QStringLiteral("sp_cwgl_yfkzlfx:*"),
         QStringLiteral("the payables ageing shows money in yuan and fen")},
        {QStringLiteral("sp_cwgl_yskzlfxdetail:*"),
         QStringLiteral("the receivables ageing shows money in yuan and fen")},
        {QStringLiteral("sp_final_rpt_matstorlistcheck:*"),
         QStringLiteral("the stock list shows money in yuan and fen")},
        {QStringLiteral("sp_calc_pdd:kcgl_calckc.fdblsl"),
         QStringLiteral("a count's difference against the stock the ledger holds, its rows worked from the ledger's own six places")},
        {QStringLiteral("sp_calc_pdd:kcgl_calckc.fdbljs"),
         QStringLiteral("a count's difference against the stock the ledger holds, its rows worked from the ledger's own six places")},
        {QStringLiteral("cwgl_adjust_log:cwgl_alterwqlog.fdblnew"),
         QStringLiteral("money kept to the four places every posting and balance keeps")},
        {QStringLiteral("cwgl_adjust_log:cwgl_alterwqlog.fdblold"),
         QStringLiteral("money kept to the four places every posting and balance keeps")},
        {QStringLiteral("cwgl_ysk_month_add:cwgl_yskmonth.fdblqp"),
         QStringLiteral("money kept to the four places every posting and balance keeps")},
        {QStringLiteral("sp_calc_cfd:supplyinit.fdblbalancesys"),
         QStringLiteral("money kept to the four places every posting and balance keeps")},
        {QStringLiteral("sp_calc_riw:reiwarehousemaster.fdblwq2"),
         QStringLiteral("money kept to the four places every posting and balance keeps")},
        {QStringLiteral("sp_cggl_opr_alterwq:cggl_cgglfaremaster.fdblwqje1"),
         QStringLiteral("money kept to the four places every posting and balance keeps")},
        {QStringLiteral("sp_cggl_opr_alterwq:supplyinit.fdbl1"),
         QStringLiteral("money kept to the four places every posting and balance keeps")},
        {QStringLiteral("sp_cggl_opr_alterwq:supplyinit.fdblbalancewai"),
         QStringLiteral("money kept to the four places every posting and balance keeps")},
        {QStringLiteral("sp_sale_opr_alterwq:customerinit.fdbl1"),
         QStringLiteral("money kept to the four places every posting and balance keeps")},
        {QStringLiteral("sp_sale_opr_alterwq:customerinit.fdblbalancewai"),
         QStringLiteral("money kept to the four places every posting and balance keeps")},
        {QStringLiteral("sp_sale_opr_alterwq:owarehousemaster.fdblwq2"),
         QStringLiteral("money kept to the four places every posting and balance keeps")},
        {QStringLiteral("sp_sale_opr_alterwq:salebillmaster.fdblskmoney"),
         QStringLiteral("money kept to the four places every posting and balance keeps")},
        {QStringLiteral("sp_cggl_opr_alterwq:iwarehousemaster.fdblwqje1"),
         QStringLiteral("a written-off amount typed in yuan and fen, kept at the receipt's six places")},
        {QStringLiteral("sp_cggl_opr_alterwq:iwarehousemaster.fdblwqje2"),
         QStringLiteral("a written-off amount typed in yuan and fen, kept at the receipt's six places")},
        {QStringLiteral("sp_product_addsubsupply:productsupply.fdblproductprice"),
         QStringLiteral("a supplier's price list keeps prices to four places")},
        {QStringLiteral("sp_calc_lld:kcgl_calckc.fdblprice"),
         QStringLiteral("the average cost of the pieces issued: a value worked by division, kept to six places")},
        {QStringLiteral("sp_calc_riw:kcgl_calckc.fdblprice"),
         QStringLiteral("the average cost of the pieces returned: a value worked by division, kept to six places")},
    };
    return reasons;
}

// The flows whose sources' places the reading cannot work out, "definition:table.column", and why
// none is lost there.
const QHash<QString, QString> &unplacedReasons()
{
    static const QHash<QString, QString> reasons = {
        {QStringLiteral("sp_calc_ssd:customerinit.fdblbalancesys"),
         QStringLiteral("a customer's balance moved by a settled bill's money, kept to the four places of money")},
        {QStringLiteral("cwgl_calcysk:cwgl_calcysk.fdblbillmoney"),
         QStringLiteral("an invoice's share of the bills it names, cast to the four places of money")},
        {QStringLiteral("sp_scgl_opr_copygzdfromorder:workbilldmgx.fdblcostqty"),
         QStringLiteral("the order line's print quantity, a count the order keeps as text")},
        {QStringLiteral("sp_scgl_opr_copygzdfromorder:workbillpgx.fdblcostqty"),
         QStringLiteral("the order line's print quantity, a count the order keeps as text")},
        {QStringLiteral("sp_scgl_opr_copygzdfromorder:workbillgx.fdblcostqty"),
         QStringLiteral("the order line's print quantity, a count the order keeps as text")},
    };
    return reasons;
}

// A definition's text with its comments left out and its string literals blanked (same length),
// in lower case: what is left is identifiers, operators and numbers.
QString codeOnly(const QString &text)
{
    QString s = text.toLower();
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (s[i] == u'\'') {
            for (++i; i < n; ++i) {
                if (s[i] == u'\'') {
                    if (i + 1 < n && s[i + 1] == u'\'') {
                        s[i] = s[i + 1] = u' ';
                        ++i;
                        continue;
                    }
                    break;
                }
                s[i] = u' ';
            }
        } else if (s[i] == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n')
                s[i++] = u' ';
        } else if (s[i] == u'/' && i + 1 < n && s[i + 1] == u'*') {
            while (i < n && !(s[i] == u'*' && i + 1 < n && s[i + 1] == u'/'))
                s[i++] = u' ';
            if (i + 1 < n)
                s[i] = s[i + 1] = u' ';
        }
    }
    return s;
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// The index after the parenthesis that closes the one at open.
qsizetype closing(const QString &s, qsizetype open)
{
    int depth = 0;
    for (qsizetype k = open; k < s.size(); ++k) {
        if (s[k] == u'(')
            ++depth;
        else if (s[k] == u')' && --depth == 0)
            return k + 1;
    }
    return s.size();
}

// The first of the words at parenthesis depth 0 from `from` on, a ';' at that depth, or a
// parenthesis closing the enclosing level: where a list or a statement ends.
qsizetype topLevelEnd(const QString &s, qsizetype from, const QStringList &words)
{
    int depth = 0;
    for (qsizetype k = from; k < s.size(); ++k) {
        const QChar c = s[k];
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            if (--depth < 0)
                return k;
        } else if (depth == 0) {
            if (c == u';')
                return k;
            if (k > 0 && isWordChar(s[k - 1]))
                continue;
            for (const QString &w : words)
                if (s.mid(k, w.size()) == w && (k + w.size() >= s.size() || !isWordChar(s[k + w.size()])))
                    return k;
        }
    }
    return s.size();
}

QStringList splitTopLevel(const QString &s)
{
    QStringList out;
    int depth = 0;
    QString cur;
    for (const QChar c : s) {
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        if (c == u',' && depth == 0) {
            out << cur.trimmed();
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur.trimmed();
    return out;
}

// The places every rounding of an expression keeps: round(x, k) and casts to numeric(p, k).
QList<int> roundings(const QString &e)
{
    QList<int> out;
    static const QRegularExpression round(QStringLiteral("\\bround\\s*\\("));
    for (auto it = round.globalMatch(e); it.hasNext();) {
        const auto m = it.next();
        const qsizetype open = m.capturedEnd() - 1;
        const QStringList args = splitTopLevel(e.mid(open + 1, closing(e, open) - open - 2));
        bool ok = false;
        const int k = args.size() == 2 ? args[1].toInt(&ok) : 0;
        out << (ok ? k : 0);
    }
    static const QRegularExpression cast(QStringLiteral("\\b(?:numeric|decimal)\\s*\\(\\s*\\d+\\s*,\\s*(\\d+)\\s*\\)"));
    for (auto it = cast.globalMatch(e); it.hasNext();)
        out << it.next().captured(1).toInt();
    return out;
}

const QSet<QString> &sqlWords()
{
    static const QSet<QString> words = {
        QStringLiteral("and"), QStringLiteral("or"), QStringLiteral("not"), QStringLiteral("null"), QStringLiteral("case"),
        QStringLiteral("when"), QStringLiteral("then"), QStringLiteral("else"), QStringLiteral("end"), QStringLiteral("as"),
        QStringLiteral("is"), QStringLiteral("in"), QStringLiteral("select"), QStringLiteral("from"), QStringLiteral("where"),
        QStringLiteral("true"), QStringLiteral("false"), QStringLiteral("distinct"), QStringLiteral("numeric"),
        QStringLiteral("integer"), QStringLiteral("varchar"), QStringLiteral("text"), QStringLiteral("timestamp"),
        QStringLiteral("date"), QStringLiteral("real"), QStringLiteral("interval"), QStringLiteral("between"),
        QStringLiteral("like"), QStringLiteral("join"), QStringLiteral("left"), QStringLiteral("on"), QStringLiteral("by"),
        QStringLiteral("order"), QStringLiteral("group"), QStringLiteral("over"), QStringLiteral("partition"),
        QStringLiteral("limit"), QStringLiteral("new"), QStringLiteral("old"), QStringLiteral("excluded"),
        QStringLiteral("character"), QStringLiteral("varying"), QStringLiteral("double"), QStringLiteral("precision"),
        QStringLiteral("both"), QStringLiteral("leading"), QStringLiteral("trailing"), QStringLiteral("rows"),
        QStringLiteral("range"), QStringLiteral("unbounded"), QStringLiteral("preceding"), QStringLiteral("following"),
        QStringLiteral("current"), QStringLiteral("row"), QStringLiteral("array"), QStringLiteral("asc"), QStringLiteral("desc"),
        QStringLiteral("nulls"), QStringLiteral("first"), QStringLiteral("last"), QStringLiteral("filter"),
        QStringLiteral("exists"), QStringLiteral("any"), QStringLiteral("all"), QStringLiteral("some"),
        QStringLiteral("inner"), QStringLiteral("outer"), QStringLiteral("cross"), QStringLiteral("using"),
        QStringLiteral("lateral"), QStringLiteral("having"), QStringLiteral("union"), QStringLiteral("with"),
        QStringLiteral("int"), QStringLiteral("bigint"), QStringLiteral("smallint"), QStringLiteral("boolean"),
        QStringLiteral("bpchar"), QStringLiteral("char"), QStringLiteral("decimal"), QStringLiteral("float"),
        QStringLiteral("current_date"), QStringLiteral("current_timestamp"), QStringLiteral("localtimestamp"),
        QStringLiteral("epoch"), QStringLiteral("year"), QStringLiteral("month"), QStringLiteral("day"), QStringLiteral("hour"),
        QStringLiteral("minute"), QStringLiteral("second"), QStringLiteral("bigint"), QStringLiteral("varchar"),
        QStringLiteral("bool"), QStringLiteral("record"), QStringLiteral("at"), QStringLiteral("zone"), QStringLiteral("time")};
    return words;
}

// One write or row of a definition: a target column and the expression it takes.
struct Flow
{
    QString table;  // "<row>" for a view's or a function's own rows
    QString column; // the column, or the row's position
    QString expr;
    QString scope;  // the statement the expression sits in
};

class Schema;
int typePlaces(const Schema &schema, const QString &type);

class Schema
{
public:
    // table -> column -> places (kUnbounded: none fixed); every column of tables and views.
    QHash<QString, QHash<QString, int>> places;
    QHash<QString, QStringList> viewColumns; // in order
    QHash<QString, QStringList> rowColumns;  // "fn:f" -> the columns of the table function f returns, in order

    int placesOf(const QString &table, const QString &column) const
    {
        const auto t = places.constFind(table);
        if (t == places.cend())
            return -1;
        return t->value(column, -1);
    }
};

// The places a declared type keeps (-1: not a figure): numeric(p, s) s, numeric and floats all,
// whole numbers none, "table.column%type" the column's.
int typePlaces(const Schema &schema, const QString &type)
{
    static const QRegularExpression scale(QStringLiteral("^(?:numeric|decimal)\\s*\\(\\s*\\d+\\s*,\\s*(\\d+)\\s*\\)$"));
    static const QRegularExpression typeOf(QStringLiteral("^([a-z_]\\w*)\\.([a-z_]\\w*)%type$"));
    const QString t = type.trimmed();
    if (const auto s = scale.match(t); s.hasMatch())
        return s.captured(1).toInt();
    if (t.startsWith(QLatin1String("numeric")) || t.startsWith(QLatin1String("decimal")) || t == QLatin1String("real")
        || t.startsWith(QLatin1String("double")) || t == QLatin1String("float8") || t == QLatin1String("float4"))
        return kUnbounded;
    if (t == QLatin1String("integer") || t == QLatin1String("int") || t == QLatin1String("bigint") || t == QLatin1String("smallint")
        || t == QLatin1String("int4") || t == QLatin1String("int8"))
        return 0;
    if (const auto o = typeOf.match(t); o.hasMatch())
        return schema.placesOf(o.captured(1), o.captured(2));
    return -1;
}

// The definitions' flows and their reading.
class DefinitionReader
{
public:
    DefinitionReader(const Schema &schema, const QString &code, const QString &arguments = {})
        : m_schema(schema), m_code(code)
    {
        // Aliases and assignments by name, over the whole definition: a loop record's field
        // (rl.q) or a variable (taken) stands for the expressions named so.
        static const QRegularExpression as(QStringLiteral("\\bas\\s+([a-z_]\\w*)"));
        for (auto it = as.globalMatch(code); it.hasNext();) {
            const auto m = it.next();
            m_named[m.captured(1)] << expressionBefore(m.capturedStart());
        }
        // "expr name" in a select list names the expression as "expr as name" does.
        static const QRegularExpression selects(QStringLiteral("\\bselect\\s"));
        for (auto it = selects.globalMatch(code); it.hasNext();) {
            const auto m = it.next();
            qsizetype from = m.capturedEnd();
            const qsizetype end = topLevelEnd(code, from, {QStringLiteral("from"), QStringLiteral("union"), QStringLiteral("where"),
                                                           QStringLiteral("into")});
            static const QRegularExpression bare(QStringLiteral("^(.*[\\w)'])\\s+([a-z_]\\w*)$"),
                                                 QRegularExpression::DotMatchesEverythingOption);
            const QStringList items = splitTopLevel(code.mid(from, end - from));
            // "select a, b into x, y": each variable names its item
            static const QRegularExpression into(QStringLiteral("^into\\s+(?:strict\\s+)?"));
            if (const auto in = into.match(code.mid(end)); in.hasMatch()) {
                const qsizetype at = end + in.capturedLength();
                const qsizetype stop = topLevelEnd(code, at, {QStringLiteral("from"), QStringLiteral("where")});
                const QStringList vars = splitTopLevel(code.mid(at, stop - at));
                for (int i = 0; i < std::min(vars.size(), items.size()); ++i)
                    m_named[vars[i].trimmed()] << items[i];
            }
            for (const QString &item : items) {
                const auto b = bare.match(item);
                if (b.hasMatch() && !sqlWords().contains(b.captured(2)) && !b.captured(1).endsWith(QLatin1String(" as"))
                    && !b.captured(1).trimmed().isEmpty())
                    m_named[b.captured(2)] << b.captured(1);
            }
        }
        // a window's name ("over w", "window w as") names no value
        static const QRegularExpression window(QStringLiteral("\\b(?:over|window)\\s+([a-z_]\\w*)"));
        for (auto it = window.globalMatch(code); it.hasNext();)
            m_declared.insert(it.next().captured(1), -1);
        static const QRegularExpression relation(
            QStringLiteral("\\b([a-z_]\\w*)\\s+as\\s+(?:(?:not\\s+)?materialized\\s+)?\\(|\\)\\s*(?:as\\s+)?([a-z_]\\w*)"));
        for (auto it = relation.globalMatch(code); it.hasNext();) {
            const auto m = it.next();
            m_relations << (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
        }
        static const QRegularExpression assign(QStringLiteral("\\b([a-z_]\\w*)\\s*:=\\s*([^;]*);"));
        for (auto it = assign.globalMatch(code); it.hasNext();) {
            const auto m = it.next();
            m_named[m.captured(1)] << m.captured(2);
        }
        m_aliases = aliases(code);
        static const QRegularExpression temp(QStringLiteral("\\bcreate\\s+temp(?:orary)?\\s+table\\s+(?:if\\s+not\\s+exists\\s+)?([a-z_]\\w*)"));
        for (auto it = temp.globalMatch(code); it.hasNext();)
            m_working << it.next().captured(1);
        // The function's arguments and its declared variables, each with the places its type
        // keeps: a name read from them is placed by its type.
        for (const QString &a : splitTopLevel(codeOnly(arguments)))
            if (const QString n = declare(a); !n.isEmpty())
                m_arguments << n;
        static const QRegularExpression declarations(QStringLiteral("\\bdeclare\\b(.*?)\\bbegin\\b"),
                                                     QRegularExpression::DotMatchesEverythingOption);
        if (const auto d = declarations.match(code); d.hasMatch())
            for (const QString &v : d.captured(1).split(u';'))
                declare(v);
    }

    // An insert of every column a function returns (select f.* from f(...)).
    struct Star
    {
        QString table;
        QStringList columns;
        QString function;
    };
    const QList<Star> &stars() const { return m_stars; }
    // The arguments, in order.
    const QStringList &arguments() const { return m_arguments; }
    // An argument of a type of no fixed places takes the places its callers give it.
    void placeArguments(const QHash<QString, int> &given)
    {
        for (auto it = given.cbegin(); it != given.cend(); ++it)
            if (m_declared.value(it.key(), -1) == kUnbounded)
                m_declared[it.key()] = it.value();
    }
    // Every call of another definition: its name and argument expressions.
    QList<std::pair<QString, QStringList>> calls() const
    {
        QList<std::pair<QString, QStringList>> out;
        static const QRegularExpression call(QStringLiteral("\\b([a-z_]\\w*)\\s*\\("));
        for (auto it = call.globalMatch(m_code); it.hasNext();) {
            const auto m = it.next();
            const qsizetype open = m.capturedEnd() - 1;
            out.append({m.captured(1), splitTopLevel(m_code.mid(open + 1, closing(m_code, open) - open - 2))});
        }
        return out;
    }
    const QString &code() const { return m_code; }
    // A table the definition makes for its own working rows.
    bool isWorking(const QString &table) const { return m_working.contains(table); }

    // The writes (insert, update) and returned rows; `unread` receives a write whose columns and
    // values cannot be paired.
    QList<Flow> flows(QStringList &unread) const
    {
        QList<Flow> out;
        static const QRegularExpression insert(QStringLiteral("\\binsert\\s+into\\s+([a-z_]\\w*)(?:\\s+as\\s+[a-z_]\\w*)?\\s*"));
        for (auto it = insert.globalMatch(m_code); it.hasNext();) {
            const auto m = it.next();
            const QString table = m.captured(1);
            qsizetype at = m.capturedEnd();
            const qsizetype end = topLevelEnd(m_code, m.capturedStart(), {});
            const QString scope = m_code.mid(m.capturedStart(), end - m.capturedStart());
            if (m_working.contains(table))
                continue; // the definition's own working rows, read where they are carried on
            if (at >= m_code.size() || m_code[at] != u'(') {
                // a working copy of a row of the target put back whole keeps the target's types
                static const QRegularExpression copy(QStringLiteral("^select\\s+\\*\\s+from\\s+([a-z_]\\w*)"));
                const auto c = copy.match(m_code.mid(at));
                if (c.hasMatch() && m_working.contains(c.captured(1)))
                    continue;
                unread << QStringLiteral("insert into %1 without its columns").arg(table);
                continue;
            }
            const qsizetype colsEnd = closing(m_code, at);
            const QStringList columns = splitTopLevel(m_code.mid(at + 1, colsEnd - at - 2));
            at = colsEnd;
            while (at < m_code.size() && m_code[at].isSpace())
                ++at;
            QStringList values;
            if (m_code.mid(at, 6) == QLatin1String("values")) {
                const qsizetype open = m_code.indexOf(u'(', at);
                values = splitTopLevel(m_code.mid(open + 1, closing(m_code, open) - open - 2));
            } else if (m_code.mid(at, 6) == QLatin1String("select")) {
                values = selectList(at + 6);
            } else if (m_code.mid(at, 4) == QLatin1String("with")) {
                const qsizetype sel = topLevelEnd(m_code, at + 4, {QStringLiteral("select")});
                values = selectList(sel + 6);
            }
            static const QRegularExpression star(QStringLiteral("^(?:[a-z_]\\w*\\.)?\\*$"));
            if (values.size() == 1 && star.match(values[0]).hasMatch()) {
                // Rows carried whole: a function's rows pair with its returned columns (read with
                // that function), a working copy of the target's own row keeps its types.
                static const QRegularExpression fromFunction(QStringLiteral("\\bfrom\\s+([a-z_]\\w*)\\s*\\("));
                static const QRegularExpression fromTable(QStringLiteral("\\bfrom\\s+([a-z_]\\w*)"));
                const auto f = fromFunction.match(scope);
                const auto t = fromTable.match(scope);
                if (f.hasMatch())
                    m_stars << Star{table, columns, f.captured(1)};
                else if (!t.hasMatch() || !m_working.contains(t.captured(1)))
                    unread << QStringLiteral("insert into %1 of every column of %2").arg(table, t.captured(1));
                continue;
            }
            if (values.size() != columns.size()) {
                unread << QStringLiteral("insert into %1: %2 columns, %3 values").arg(table).arg(columns.size()).arg(values.size());
                continue;
            }
            for (int i = 0; i < columns.size(); ++i)
                out << Flow{table, columns[i], values[i], scope};
        }
        static const QRegularExpression update(QStringLiteral("\\bupdate\\s+([a-z_]\\w*)(?:\\s+(?:as\\s+)?(?!set\\b)[a-z_]\\w*)?\\s+set\\s"));
        for (auto it = update.globalMatch(m_code); it.hasNext();) {
            const auto m = it.next();
            const qsizetype end = topLevelEnd(m_code, m.capturedEnd(), {QStringLiteral("from"), QStringLiteral("where"),
                                                                        QStringLiteral("returning")});
            const qsizetype stmtEnd = topLevelEnd(m_code, m.capturedStart(), {});
            const QString scope = m_code.mid(m.capturedStart(), stmtEnd - m.capturedStart());
            for (const QString &a : splitTopLevel(m_code.mid(m.capturedEnd(), end - m.capturedEnd()))) {
                static const QRegularExpression set(QStringLiteral("^([a-z_]\\w*)\\s*=\\s*(.+)$"),
                                                    QRegularExpression::DotMatchesEverythingOption);
                const auto s = set.match(a);
                if (!s.hasMatch()) {
                    unread << QStringLiteral("update %1: %2").arg(m.captured(1), a.simplified().left(60));
                    continue;
                }
                out << Flow{m.captured(1), s.captured(1), s.captured(2), scope};
            }
        }
        // The rows it returns: each "return query" of a procedural body, or a query body.
        static const QRegularExpression rows(QStringLiteral("\\breturn\\s+query\\s+(?=select\\s|with\\s)"));
        bool returns = false;
        for (auto it = rows.globalMatch(m_code); it.hasNext();) {
            returns = true;
            out += branchFlows(QStringLiteral("<row>"), {}, it.next().capturedEnd(), unread);
        }
        static const QRegularExpression query(QStringLiteral("^\\s*(?:select|with)\\s"));
        if (!returns && query.match(m_code).hasMatch())
            out += branchFlows(QStringLiteral("<row>"), {}, 0, unread);
        return out;
    }

    // A view: each branch of its union gives its columns in order.
    QList<Flow> viewFlows(const QString &view, QStringList &unread) const
    {
        return branchFlows(view, m_schema.viewColumns.value(view), 0, unread);
    }

    // The rows of the query whose top level starts at `at`, each branch of its union paired with
    // the columns; no columns given: the rows of a function, by position.
    QList<Flow> branchFlows(const QString &target, const QStringList &given, qsizetype at, QStringList &unread) const
    {
        QList<Flow> out;
        QStringList columns = given;
        const QString &view = target;
        static const QRegularExpression select(QStringLiteral("\\bselect\\s"));
        while (true) {
            // the branches at the top level: the first select (after a with's queries), and each
            // after a union
            const qsizetype top = topLevelEnd(m_code, at, {QStringLiteral("select")});
            const auto m = select.match(m_code, top);
            if (!m.hasMatch() || m.capturedStart() != top)
                break;
            const QStringList items = selectList(m.capturedEnd());
            const qsizetype end = topLevelEnd(m_code, m.capturedEnd(), {QStringLiteral("union")});
            static const QRegularExpression star(QStringLiteral("^(?:[a-z_]\\w*\\.)?\\*$"));
            if (columns.isEmpty())
                for (int i = 0; i < items.size(); ++i)
                    columns << QString::number(i + 1);
            if (items.size() == 1 && star.match(items[0]).hasMatch())
                ; // a table's rows as they are: its columns' own types
            else if (items.size() != columns.size())
                unread << QStringLiteral("view %1: %2 columns, %3 in a branch").arg(view).arg(columns.size()).arg(items.size());
            else
                for (int i = 0; i < items.size(); ++i)
                    out << Flow{view, columns[i], items[i], m_code.mid(m.capturedStart(), end - m.capturedStart())};
            if (end >= m_code.size() || m_code.mid(end, 5) != QLatin1String("union"))
                break;
            at = end + 5;
            if (m_code.mid(at, 4) == QLatin1String(" all"))
                at += 4;
        }
        return out;
    }

    // The most places a source of the expression holds (-1: none read), with the columns: a
    // column of a table it reads, a name it declares (an argument, a variable) by its type, a
    // named expression by what it names, a number written out by its digits. A name that is none
    // of them goes to `unknown`: the flow cannot be placed.
    int sourcePlaces(const QString &expr, const QString &scope, const QString &target, QStringList &sources,
                     QStringList *unknown = nullptr, int depth = 0) const
    {
        QHash<QString, QString> local = aliases(scope);
        // the tables a sub-query of the expression reads, by their aliases there
        const QHash<QString, QString> inner = aliases(expr);
        for (auto it = inner.cbegin(); it != inner.cend(); ++it)
            local.insert(it.key(), it.value());
        int best = -1;
        static const QRegularExpression number(QStringLiteral("(?<![\\w.])\\d+(?:\\.(\\d*))?(?![\\w.])"));
        for (auto it = number.globalMatch(expr); it.hasNext();)
            best = std::max(best, int(it.next().captured(1).size()));
        static const QRegularExpression name(QStringLiteral("(?:\\b([a-z_]\\w*)\\.)?\\b([a-z_]\\w*)\\b(?!\\s*\\()"));
        for (auto it = name.globalMatch(expr); it.hasNext();) {
            const auto m = it.next();
            const QString qual = m.captured(1), col = m.captured(2);
            // a type a value is cast to ("::numeric", "as integer") names no source
            if (m.capturedStart() >= 2 && expr.mid(m.capturedStart() - 2, 2) == QLatin1String("::"))
                continue;
            if (qual.isEmpty() && sqlWords().contains(col))
                continue;
            if (qual.isEmpty() && inner.contains(col))
                continue; // a table a sub-query reads, or its alias: no value
            int p = -1;
            bool known = false;
            const QString table = local.value(qual, m_aliases.value(qual));
            if (!qual.isEmpty() && !table.isEmpty() && m_schema.places.value(table).contains(col)) {
                known = true;
                p = m_schema.placesOf(table, col);
                if (p >= 0)
                    sources << table + u'.' + col;
            } else if (qual.isEmpty() && !target.isEmpty() && m_schema.places.value(target).contains(col)
                       && scope.startsWith(QLatin1String("update"))) {
                known = true;
                p = m_schema.placesOf(target, col);
                sources << target + u'.' + col;
            } else {
                for (const QString &t : QSet<QString>(local.cbegin(), local.cend())) {
                    if (!m_schema.places.value(t).contains(col))
                        continue;
                    known = true;
                    const int q = m_schema.placesOf(t, col);
                    if (q >= 0) {
                        p = std::max(p, q);
                        sources << t + u'.' + col;
                    }
                }
                // a variable of a type without fixed places holds what is written into it
                if (!known && qual.isEmpty() && m_declared.contains(col)
                    && !(m_declared.value(col) == kUnbounded && m_named.contains(col))) {
                    known = true;
                    p = m_declared.value(col);
                    if (p >= 0)
                        sources << col;
                }
                if (!known && m_named.contains(col)) {
                    known = true;
                    if (depth < 4)
                        for (const QString &e : m_named.value(col))
                            p = std::max(p, sourcePlaces(e, m_code, QString(), sources, unknown, depth + 1));
                }
                // a working table's column keeps the places of what was written into it
                if (!known && !qual.isEmpty() && m_working.contains(local.value(qual, qual)))
                    known = true;
                // a sub-query's or a with-query's column carried from a table the definition reads
                if (!known && !qual.isEmpty())
                    for (const QString &t : QSet<QString>(m_aliases.cbegin(), m_aliases.cend()))
                        if (m_schema.places.value(t).contains(col)) {
                            known = true;
                            const int q = m_schema.placesOf(t, col);
                            if (q >= 0) {
                                p = std::max(p, q);
                                sources << t + u'.' + col;
                            }
                        }
                // the name of a with-query or a sub-query's rows: no value
                if (!known && qual.isEmpty() && m_relations.contains(col))
                    known = true;
            }
            if (!known && unknown)
                *unknown << (qual.isEmpty() ? col : qual + u'.' + col);
            best = std::max(best, p);
        }
        return best;
    }

    // The expression with the expressions its names stand for, for the roundings they hold.
    QString expanded(const QString &expr, int depth = 0) const
    {
        QString out = expr;
        if (depth >= 4)
            return out;
        static const QRegularExpression name(QStringLiteral("(?:\\b([a-z_]\\w*)\\.)?\\b([a-z_]\\w*)\\b(?!\\s*\\()"));
        for (auto it = name.globalMatch(expr); it.hasNext();) {
            const auto m = it.next();
            // a table's column is read as it is; a record's field or a variable by what it names
            // (also under an alias a sub-query's rows reuse)
            if (!m.captured(1).isEmpty() && m_aliases.contains(m.captured(1))
                && m_schema.places.value(m_aliases.value(m.captured(1))).contains(m.captured(2)))
                continue;
            if (m.captured(1).isEmpty() && sqlWords().contains(m.captured(2)))
                continue;
            for (const QString &e : m_named.value(m.captured(2)))
                out += u' ' + expanded(e, depth + 1);
        }
        return out;
    }

private:
    // "[in|out|inout] name [constant] type [default|:= ...]": the name and the places of its type
    // (-1: not a figure).
    QString declare(const QString &text)
    {
        static const QRegularExpression decl(
            QStringLiteral("^\\s*(?:(?:in|out|inout|variadic)\\s+)?([a-z_]\\w*)\\s+(?:constant\\s+)?([a-z_][\\w.%]*(?:\\s*\\([^)]*\\))?)"));
        const auto m = decl.match(text);
        if (!m.hasMatch())
            return {};
        m_declared.insert(m.captured(1), typePlaces(m_schema, m.captured(2)));
        return m.captured(1);
    }

    QStringList selectList(qsizetype from) const
    {
        while (from < m_code.size() && m_code[from].isSpace())
            ++from;
        if (m_code.mid(from, 8) == QLatin1String("distinct"))
            from += 8;
        const qsizetype end = topLevelEnd(m_code, from, {QStringLiteral("from"), QStringLiteral("union"), QStringLiteral("where"),
                                                         QStringLiteral("into")});
        QStringList items = splitTopLevel(m_code.mid(from, end - from));
        // "expr as name" and "expr name" both give expr
        static const QRegularExpression named(QStringLiteral("^(.*?)(?:\\s+as)?\\s+[a-z_]\\w*$"), QRegularExpression::DotMatchesEverythingOption);
        for (QString &i : items) {
            const auto m = named.match(i);
            if (m.hasMatch() && !m.captured(1).trimmed().isEmpty() && !m.captured(1).trimmed().endsWith(QLatin1String("end"))
                && !i.endsWith(QLatin1String(" end")))
                i = m.captured(1).trimmed();
        }
        return items;
    }

    // The expression ending at `end` (an "as"): back to the comma or the select that opens it.
    QString expressionBefore(qsizetype end) const
    {
        int depth = 0;
        qsizetype k = end - 1;
        for (; k >= 0; --k) {
            const QChar c = m_code[k];
            if (c == u')') {
                ++depth;
            } else if (c == u'(') {
                if (depth == 0)
                    break;
                --depth;
            } else if (depth == 0 && c == u',') {
                break;
            } else if (depth == 0 && k >= 6 && m_code.mid(k - 5, 6) == QLatin1String("select") && (k + 1 >= m_code.size() || !isWordChar(m_code[k + 1]))) {
                break;
            }
        }
        return m_code.mid(k + 1, end - k - 1);
    }

    // alias -> table for every table or view the text reads or writes.
    QHash<QString, QString> aliases(const QString &text) const
    {
        QHash<QString, QString> out;
        static const QRegularExpression ref(QStringLiteral("\\b(?:from|join|update|into)\\s+\\(?\\s*([a-z_]\\w*)(?:\\s+(?:as\\s+)?([a-z_]\\w*))?"));
        static const QSet<QString> notAlias = {QStringLiteral("where"), QStringLiteral("set"), QStringLiteral("on"), QStringLiteral("join"),
                                               QStringLiteral("left"), QStringLiteral("order"), QStringLiteral("group"), QStringLiteral("select"),
                                               QStringLiteral("values"), QStringLiteral("using"), QStringLiteral("for"), QStringLiteral("limit"),
                                               QStringLiteral("inner"), QStringLiteral("cross"), QStringLiteral("union"), QStringLiteral("having"),
                                               QStringLiteral("loop"), QStringLiteral("right"), QStringLiteral("full"), QStringLiteral("natural")};
        for (auto it = ref.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            const QString t = m.captured(1);
            if (!m_schema.places.contains(t))
                continue;
            out.insert(t, t);
            const QString a = m.captured(2);
            if (!a.isEmpty() && !notAlias.contains(a))
                out.insert(a, t);
        }
        // the rows of a function read as a table: "from f(...) [as] x" names the function's row
        static const QRegularExpression call(QStringLiteral("\\b(?:from|join)\\s+([a-z_]\\w*)\\s*\\("));
        static const QRegularExpression after(QStringLiteral("^\\s*(?:as\\s+)?([a-z_]\\w*)"));
        for (auto it = call.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            const QString t = QStringLiteral("fn:") + m.captured(1);
            const auto a = after.match(text.mid(closing(text, m.capturedEnd() - 1)));
            if (!m_schema.places.contains(t))
                continue;
            out.insert(m.captured(1), t);
            if (a.hasMatch() && !notAlias.contains(a.captured(1)))
                out.insert(a.captured(1), t);
        }
        return out;
    }

    const Schema &m_schema;
    const QString m_code;
    QHash<QString, QStringList> m_named;
    QHash<QString, int> m_declared; // arguments and variables: the places of their types
    QSet<QString> m_relations;      // names of with-queries and of sub-queries' rows
    QStringList m_arguments;
    QHash<QString, QString> m_aliases;
    QSet<QString> m_working;
    mutable QList<Star> m_stars;
};

Schema readSchema(db::Connection &con)
{
    Schema s;
    if (con.dialect() == db::Dialect::PostgreSQL) {
        auto r = con.exec(QStringLiteral(
            "select lower(c.table_name), lower(c.column_name), c.data_type, c.numeric_scale, t.table_type "
            "from information_schema.columns c join information_schema.tables t on t.table_schema = c.table_schema "
            "and t.table_name = c.table_name where c.table_schema = current_schema() order by c.table_name, c.ordinal_position"));
        while (r.next()) {
            const QString type = r.value(2).toString();
            int p = -1;
            if (type == QLatin1String("numeric"))
                p = r.value(3).isNull() ? kUnbounded : r.value(3).toInt();
            else if (type == QLatin1String("real") || type == QLatin1String("double precision"))
                p = kUnbounded;
            else if (type == QLatin1String("integer") || type == QLatin1String("smallint") || type == QLatin1String("bigint"))
                p = 0;
            s.places[r.value(0).toString()].insert(r.value(1).toString(), p);
            if (r.value(4).toString() == QLatin1String("VIEW"))
                s.viewColumns[r.value(0).toString()] << r.value(1).toString();
        }
        r.finish();
        // The rows a function returns as a table, read by "from f(...) x": "fn:f", its columns by type.
        r = con.exec(QStringLiteral("select lower(p.proname), lower(pg_get_function_result(p.oid)) from pg_proc p join pg_namespace n "
                                    "on n.oid = p.pronamespace where n.nspname = current_schema() "
                                    "and pg_get_function_result(p.oid) like 'TABLE(%'"));
        while (r.next()) {
            const QString result = r.value(1).toString();
            const QString inside = result.mid(6, result.size() - 7);
            for (const QString &c : splitTopLevel(inside)) {
                const qsizetype space = c.indexOf(u' ');
                if (space <= 0)
                    continue;
                const QString fn = QStringLiteral("fn:") + r.value(0).toString();
                s.places[fn].insert(c.left(space), typePlaces(s, c.mid(space + 1)));
                s.rowColumns[fn] << c.left(space);
            }
        }
        return s;
    }
    QStringList relations;
    QSet<QString> views;
    auto r = con.exec(QStringLiteral("select lower(name), type from sqlite_master where type in ('table', 'view') and name not like 'sqlite_%'"));
    while (r.next()) {
        relations << r.value(0).toString();
        if (r.value(1).toString() == QLatin1String("view"))
            views << r.value(0).toString();
    }
    r.finish();
    for (const QString &t : relations) {
        auto c = con.exec(QStringLiteral("select lower(name), lower(type) from pragma_table_info(:t) order by cid"), {{QStringLiteral("t"), t}});
        while (c.next()) {
            const QString type = c.value(1).toString();
            // A figure column is real: it keeps the places it was written with, a bill's.
            const int p = type == QLatin1String("real") ? kBillPlaces
                          : type.startsWith(QLatin1String("int")) || type == QLatin1String("smallint") ? 0
                          : type.startsWith(QLatin1String("numeric")) || type.startsWith(QLatin1String("decimal")) ? kUnbounded
                                                                                                                 : -1;
            s.places[t].insert(c.value(0).toString(), p);
            if (views.contains(t))
                s.viewColumns[t] << c.value(0).toString();
        }
    }
    return s;
}

// name, kind ("function", "view", "trigger"), text
struct Definition
{
    QString name;
    QString kind;
    QString text;
    QString arguments; // a function's arguments with their types
};

QList<Definition> readDefinitions(db::Connection &con)
{
    QList<Definition> out;
    if (con.dialect() == db::Dialect::PostgreSQL) {
        auto r = con.exec(QStringLiteral(
            "select lower(p.proname), p.prosrc, pg_get_function_arguments(p.oid) from pg_proc p join pg_namespace n "
            "on n.oid = p.pronamespace join pg_language l on l.oid = p.prolang where n.nspname = current_schema() "
            "and l.lanname in ('plpgsql', 'sql') order by 1"));
        while (r.next())
            out << Definition{r.value(0).toString(), QStringLiteral("function"), r.value(1).toString(), r.value(2).toString()};
        r.finish();
        r = con.exec(QStringLiteral("select lower(viewname), definition from pg_views where schemaname = current_schema() order by 1"));
        while (r.next())
            out << Definition{r.value(0).toString(), QStringLiteral("view"), r.value(1).toString(), {}};
        return out;
    }
    auto r = con.exec(QStringLiteral("select lower(name), type, sql from sqlite_master where type in ('view', 'trigger') order by 1"));
    while (r.next()) {
        QString text = r.value(2).toString();
        if (r.value(1).toString() == QLatin1String("view")) {
            // the statement after "create view NAME [(columns)] as"
            static const QRegularExpression head(QStringLiteral("^\\s*create\\s+view\\s+\\S+\\s*(?:\\([^)]*\\)\\s*)?as\\s"),
                                                 QRegularExpression::CaseInsensitiveOption);
            text.remove(head);
        }
        out << Definition{r.value(0).toString(), r.value(1).toString(), text, {}};
    }
    return out;
}



// Whether every table the definition writes is one it makes for its own working rows.
bool writesWorkingRowsOnly(const DefinitionReader &reader, const QString &code)
{
    static const QRegularExpression target(QStringLiteral("\\b(?:insert\\s+into|update)\\s+([a-z_]\\w*)"));
    bool any = false;
    for (auto it = target.globalMatch(code); it.hasNext();) {
        any = true;
        if (!reader.isWorking(it.next().captured(1)))
            return false;
    }
    return any;
}

} // namespace

class FigurePlacesTest : public QObject
{
    Q_OBJECT
private slots:
    void writtenBackFiguresKeepTheirPlaces_data() { testsupport::addEngineRows(); }
    // A return of a six-place weight, audited, writes back to the receipt line it names the same
    // weight and count; a material's purchase unit factor keeps six places as the lines it
    // converts do.
    void writtenBackFiguresKeepTheirPlaces()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Demo);
        db::Connection &con = sdb.con();
        const QDate day = QDate::currentDate();
        schema::ensureAccountPeriods(con, day);
        con.execute(QStringLiteral("update CheckMBMaster set FbitJiHuo = 0"));
        const auto scalar = [&con](const QString &sql, const QVariantMap &p = {}) {
            auto r = con.exec(sql, p);
            return r.next() ? r.value(0) : QVariant();
        };
        const QString material = scalar(QStringLiteral("select min(fstrProductID) from Product")).toString();
        con.execute(QStringLiteral("update Product set fdblCgBz = 0.034412 where fstrProductID = :p"), {{QStringLiteral("p"), material}});
        QCOMPARE(scalar(QStringLiteral("select fdblCgBz from Product where fstrProductID = :p"), {{QStringLiteral("p"), material}})
                     .toString()
                     .toDouble(),
                 0.034412);

        auto r = con.exec(QStringLiteral("select d.RIW, d.fintOrder, trim(d.fstrSrcId), trim(d.fstrSrcIdOrder) from REIWarehouseDetail d "
                                         "join IWarehouseDetail w on w.RKD = trim(d.fstrSrcId) and cast(w.fintOrder as varchar(10)) = "
                                         "trim(d.fstrSrcIdOrder) where trim(coalesce(d.fstrProductID, '')) <> '' order by d.RIW, d.fintOrder"));
        if (!r.next()) {
            QVERIFY2(con.dialect() != db::Dialect::PostgreSQL, "the demo company holds no return naming its receipt line");
            return; // the simple edition's demo returns nothing to a receipt line; its figures are real
        }
        const QVariantMap line{{QStringLiteral("riw"), r.value(0)}, {QStringLiteral("o"), r.value(1)}, {QStringLiteral("rkd"), r.value(2)},
                               {QStringLiteral("ro"), r.value(3).toInt()}};
        r.finish();
        const QString riw = line.value(QStringLiteral("riw")).toString();
        const auto audit = [&](const QString &flag) {
            BillAuditRequest req;
            req.billType = QStringLiteral("RIW");
            req.billNo = riw;
            req.flag = flag;
            req.periodId = day.toString(QStringLiteral("yyyyMM"));
            req.checkPerson = QStringLiteral("Admin");
            req.checkDate = day;
            if (const simpleaudit::BillType *t = simpleaudit::FindBillType(req.billType); t && con.dialect() != db::Dialect::PostgreSQL) {
                req.masterTable = QLatin1String(t->masterTable);
                req.stateField = QLatin1String(t->stateField);
            }
            return plant::AuditBill(con, req);
        };
        if (scalar(QStringLiteral("select coalesce(fbitIsCheck, 0) from REIWarehouseMaster where RIW = :riw"), line).toInt() != 0) {
            const BillAuditResult undo = audit(QStringLiteral("0"));
            QVERIFY2(undo.returnValue == 0, qPrintable(undo.answer));
        }
        // Only this line returns, a weight and a count of six places.
        con.execute(QStringLiteral("delete from REIWarehouseDetail where RIW = :riw and fintOrder <> :o"), line);
        con.execute(QStringLiteral("update REIWarehouseDetail set fdblProductQuantity = 0.012347, fdbl4 = 0.012347, fdbl5 = 0.654321 "
                                   "where RIW = :riw and fintOrder = :o"),
                    line);
        const BillAuditResult res = audit(QStringLiteral("1"));
        QVERIFY2(res.returnValue == 0 && res.answer.isEmpty(), qPrintable(res.answer));
        // What the other audited returns naming the receipt line took back, beside this one.
        auto o = con.exec(QStringLiteral("select coalesce(sum(d.fdblProductQuantity), 0), coalesce(sum(d.fdbl5), 0) from REIWarehouseDetail d "
                                         "join REIWarehouseMaster m on m.RIW = d.RIW where coalesce(m.fbitIsCheck, 0) <> 0 and d.RIW <> :riw "
                                         "and trim(d.fstrSrcId) = :rkd and trim(d.fstrSrcIdOrder) = :ro"),
                          {{QStringLiteral("riw"), riw}, {QStringLiteral("rkd"), line.value(QStringLiteral("rkd"))},
                           {QStringLiteral("ro"), QString::number(line.value(QStringLiteral("ro")).toInt())}});
        QVERIFY(o.next());
        const double otherWeight = o.value(0).toString().toDouble(), otherCount = o.value(1).toString().toDouble();
        o.finish();
        auto w = con.exec(QStringLiteral("select fdblxs2, fdblxs1 from IWarehouseDetail where RKD = :rkd and fintOrder = :ro"), line);
        QVERIFY(w.next());
        QVERIFY2(std::abs(w.value(0).toString().toDouble() - (0.012347 + otherWeight)) < 1e-9, qPrintable(w.value(0).toString()));
        QVERIFY2(std::abs(w.value(1).toString().toDouble() - (0.654321 + otherCount)) < 1e-9, qPrintable(w.value(1).toString()));
    }

    void figuresKeepTheirPlaces_data() { testsupport::addEngineRows(); }
    void figuresKeepTheirPlaces()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Schema schema = readSchema(con);
        const QList<Definition> definitions = readDefinitions(con);
        // A column a function returns as numeric of no fixed places holds what its rows read: its
        // places are worked out from the function's own rows (again, while they change: functions
        // read each other's rows). A row read from nothing placeable keeps its type's places.
        const QHash<QString, QHash<QString, int>> declaredRows = [&schema] {
            QHash<QString, QHash<QString, int>> out;
            for (auto it = schema.rowColumns.cbegin(); it != schema.rowColumns.cend(); ++it)
                out.insert(it.key(), schema.places.value(it.key()));
            return out;
        }();
        // An argument of numeric of no fixed places holds what the definitions calling it pass:
        // the most places of those expressions (none found: the program calls it, with a
        // bill's figures).
        QHash<QString, QHash<QString, int>> argumentPlaces;
        QHash<QString, QStringList> argumentNames;
        for (const Definition &d : definitions)
            if (d.kind == QLatin1String("function"))
                argumentNames.insert(d.name, DefinitionReader(schema, QString(), d.arguments).arguments());
        for (int pass = 0; pass < 6; ++pass) {
            bool changed = false;
            QHash<QString, QHash<QString, int>> given;
            for (const Definition &d : definitions) {
                DefinitionReader reader(schema, codeOnly(d.text), d.arguments);
                reader.placeArguments(argumentPlaces.value(d.name));
                for (const auto &[callee, args] : reader.calls()) {
                    const QStringList names = argumentNames.value(callee);
                    if (callee == d.name || names.isEmpty())
                        continue;
                    for (int i = 0; i < std::min(names.size(), args.size()); ++i) {
                        QStringList sources, unknown;
                        const int p = reader.sourcePlaces(args[i], reader.code(), QString(), sources, &unknown);
                        int &at = given[callee][names[i]];
                        at = std::max(at, unknown.isEmpty() ? std::max(p, 0) : kBillPlaces);
                    }
                }
            }
            for (auto it = argumentNames.cbegin(); it != argumentNames.cend(); ++it)
                for (const QString &a : it.value()) {
                    const int p = given.value(it.key()).value(a, kBillPlaces);
                    if (argumentPlaces[it.key()].value(a, -2) != p) {
                        argumentPlaces[it.key()][a] = p;
                        changed = true;
                    }
                }
            for (const Definition &d : definitions) {
                const QString fn = QStringLiteral("fn:") + d.name;
                const QStringList columns = schema.rowColumns.value(fn);
                if (d.kind != QLatin1String("function") || columns.isEmpty())
                    continue;
                DefinitionReader reader(schema, codeOnly(d.text), d.arguments);
                reader.placeArguments(argumentPlaces.value(d.name));
                QStringList unread;
                QList<Flow> rows;
                for (const Flow &f : reader.flows(unread))
                    if (f.table == QLatin1String("<row>"))
                        rows << f;
                QHash<QString, int> worked;
                for (int i = 0; i < rows.size(); ++i) {
                    const QString column = columns.value(i % columns.size());
                    if (declaredRows.value(fn).value(column) != kUnbounded)
                        continue;
                    QStringList sources, unknown;
                    const int p = reader.sourcePlaces(rows[i].expr, rows[i].scope, QString(), sources, &unknown);
                    worked[column] = unknown.isEmpty() ? std::max(worked.value(column, -1), p) : kUnbounded;
                }
                for (auto it = worked.cbegin(); it != worked.cend(); ++it) {
                    const int p = it.value() < 0 ? kUnbounded : it.value();
                    if (schema.places[fn].value(it.key()) != p) {
                        schema.places[fn][it.key()] = p;
                        changed = true;
                    }
                }
            }
            if (!changed)
                break;
        }
        QStringList findings;
        QSet<QString> reasonsUsed;
        int flowsRead = 0, intoFigures = 0, placed = 0, unplacedListed = 0, unplacedUnbounded = 0, figureFlows = 0, writers = 0, writersRead = 0;
        QSet<QString> targetsReached;
        // One flow of definition `name` into target.column, its expression read by `reader`.
        const auto judge = [&](const QString &kind, const QString &name, const DefinitionReader &reader, const Flow &f) {
            ++flowsRead;
            const int target = f.table == QLatin1String("<row>") ? kUnbounded : schema.placesOf(f.table, f.column);
            if (f.table != QLatin1String("<row>") && kind != QLatin1String("view") && !reader.isWorking(f.table)
                && !schema.places.value(f.table).contains(f.column))
                findings << QStringLiteral("%1 %2: writes %3.%4, which the schema does not hold").arg(kind, name, f.table, f.column);
            if (target <= 0)
                return; // a text, a date, a count: no places
            ++intoFigures;
            QStringList sources, unknown;
            const int known = reader.sourcePlaces(f.expr, f.scope, f.table, sources, &unknown);
            const QString key = QStringLiteral("%1:%2.%3").arg(name, f.table, f.column);
            // Every name a flow into a column of fixed places reads is placed, or the flow is
            // listed with why it cannot be. A row of a function or a view column of no fixed
            // places loses none whatever it reads (where such rows are written into a table, that
            // write is judged); its roundings are judged against a bill's places.
            int source = known;
            if (!unknown.isEmpty()) {
                unknown.removeDuplicates();
                if (target < kUnbounded) {
                    if (unplacedReasons().contains(key)) {
                        reasonsUsed << key;
                        ++unplacedListed;
                    } else {
                        findings << QStringLiteral("%1 %2: %3.%4 reads %5, whose places are not worked out: %6")
                                        .arg(kind, name, f.table, f.column, unknown.join(u','), f.expr.simplified().left(100));
                    }
                    return;
                }
                ++unplacedUnbounded;
                source = kBillPlaces;
                sources << unknown;
            } else {
                ++placed;
            }
            if (source <= 0)
                return; // no figure read, or whole numbers only: no place to lose
            ++figureFlows;
            targetsReached << f.table + u'.' + f.column;
            sources.removeDuplicates();
            const QString from = QStringLiteral("%1 (%2)").arg(sources.join(u','),
                                                               source == kUnbounded ? QStringLiteral("all places")
                                                                                    : QStringLiteral("%1 places").arg(source));
            // A rounding below the sources' places (or a cast that does it).
            int rounded = kUnbounded;
            for (const int k : roundings(reader.expanded(f.expr)))
                rounded = std::min(rounded, k);
            const bool rounds = rounded < std::min(source, kBillPlaces) && rounded < target;
            if (target < source && target < kUnbounded && !rounds) {
                if (roundingReasons().contains(key))
                    reasonsUsed << key;
                else
                    findings << QStringLiteral("%1 %2: %3.%4 keeps %5 places of %6 = %7")
                                    .arg(kind, name, f.table, f.column).arg(target).arg(from, f.expr.simplified().left(100));
            } else if (rounds) {
                const QString whole = name + QStringLiteral(":*");
                if (roundingReasons().contains(key))
                    reasonsUsed << key;
                else if (roundingReasons().contains(whole))
                    reasonsUsed << whole;
                else
                    findings << QStringLiteral("%1 %2: %3.%4 rounds to %5 places of %6 without a listed reason: %7")
                                    .arg(kind, name, f.table, f.column).arg(rounded).arg(from, f.expr.simplified().left(100));
            }
        };
        std::vector<std::unique_ptr<DefinitionReader>> readers;
        QHash<QString, std::pair<const DefinitionReader *, QList<Flow>>> functionRows;
        static const QRegularExpression writes(QStringLiteral("\\b(?:insert\\s+into|update\\s+[a-z_]\\w*(?:\\s+[a-z_]\\w*)?\\s+set)\\b"));
        for (const Definition &d : definitions) {
            const QString code = codeOnly(d.text);
            readers.push_back(std::make_unique<DefinitionReader>(schema, code, d.arguments));
            readers.back()->placeArguments(argumentPlaces.value(d.name));
            const DefinitionReader &reader = *readers.back();
            QStringList unread;
            const QList<Flow> flows = d.kind == QLatin1String("view") ? reader.viewFlows(d.name, unread) : reader.flows(unread);
            for (const QString &u : unread)
                findings << QStringLiteral("%1 %2: a write not read whole (%3)").arg(d.kind, d.name, u);
            if (code.contains(writes)) {
                ++writers;
                // A definition that writes yields its writes' flows: one yielding none was passed over.
                bool wrote = false;
                for (const Flow &f : flows)
                    wrote = wrote || f.table != QLatin1String("<row>");
                if (wrote || !reader.stars().isEmpty() || writesWorkingRowsOnly(reader, code))
                    ++writersRead;
                else
                    findings << QStringLiteral("%1 %2: writes, but no write of it was read").arg(d.kind, d.name);
            }
            QList<Flow> rows;
            for (const Flow &f : flows) {
                judge(d.kind, d.name, reader, f);
                if (f.table == QLatin1String("<row>"))
                    rows << f;
            }
            functionRows.insert(d.name, {&reader, rows});
        }
        // The rows a function returns, inserted whole by another: paired by position.
        int stars = 0;
        for (size_t i = 0; i < readers.size(); ++i)
            for (const DefinitionReader::Star &st : readers[i]->stars()) {
                ++stars;
                const auto rows = functionRows.value(st.function);
                if (!rows.first || rows.second.size() != st.columns.size()) {
                    findings << QStringLiteral("%1: insert into %2 of the rows of %3, which returns %4 columns for %5")
                                    .arg(definitions[qsizetype(i)].name, st.table, st.function)
                                    .arg(rows.second.size())
                                    .arg(st.columns.size());
                    continue;
                }
                for (int c = 0; c < st.columns.size(); ++c)
                    judge(definitions[qsizetype(i)].kind, definitions[qsizetype(i)].name, *rows.first,
                          Flow{st.table, st.columns[c], rows.second[c].expr, rows.second[c].scope});
            }
        qInfo("%s: %lld definitions (%d writing, %d of them read; %d inserting a function's rows), %d flows read, %d into "
              "figure columns or rows: %d placed, %d listed as not placeable, %d into rows of no fixed places not placed; %d "
              "carry figures into %lld columns",
              con.dialect() == db::Dialect::PostgreSQL ? "postgres" : "sqlite", qlonglong(definitions.size()), writers,
              writersRead, stars, flowsRead, intoFigures, placed, unplacedListed, unplacedUnbounded, figureFlows, qlonglong(targetsReached.size()));
        // Every flow into a figure is placed or listed with why not (a finding names the rest).
        QCOMPARE(placed + unplacedListed + unplacedUnbounded + int(std::count_if(findings.cbegin(), findings.cend(), [](const QString &f) {
                     return f.contains(QLatin1String("whose places are not worked out"));
                 })),
                 intoFigures);
        QCOMPARE(writersRead + int(std::count_if(findings.cbegin(), findings.cend(), [](const QString &f) {
                     return f.contains(QLatin1String("no write of it was read"));
                 })),
                 writers);
        // The stock ledger's own flows are among those read: the movements and opening stock.
        QVERIFY(definitions.size() > 10);
        if (con.dialect() == db::Dialect::PostgreSQL)
            for (const char *t : {"kcgl_calckc.fdblsl", "kcgl_calckc.fdbljs", "kcgl_calckc.fdblmoney", "kcgl_calccpkc.fdblsl",
                                  "kcgl_calccpkc.fdblmoney", "kcgl_stockbalance.fdblsl"})
                QVERIFY2(targetsReached.contains(QLatin1String(t)), t);
        // Every listed reason names a flow that still rounds (or still cannot be placed), on the
        // engine that has it.
        if (con.dialect() == db::Dialect::PostgreSQL) {
            for (auto it = roundingReasons().cbegin(); it != roundingReasons().cend(); ++it)
                if (!reasonsUsed.contains(it.key()))
                    findings << QStringLiteral("listed reason for %1, which no longer rounds").arg(it.key());
            for (auto it = unplacedReasons().cbegin(); it != unplacedReasons().cend(); ++it)
                if (!reasonsUsed.contains(it.key()))
                    findings << QStringLiteral("listed reason for %1, which is placed now or gone").arg(it.key());
        }
        findings.removeDuplicates();
        for (const QString &f : findings)
            qWarning("%s", qPrintable(f));
        QVERIFY2(findings.isEmpty(), qPrintable(QStringLiteral("%1 flows lose places (listed above)").arg(findings.size())));
    }
};

TAVREL_TEST(FigurePlacesTest);
#include "FigurePlacesTest.moc"
