/*
 * Fills a database with years of linked trading documents, has them audited through the engine's
 * own path, and compares the resulting ledgers with the bills. Generate writes the rows with
 * set-based SQL in one transaction, sources before the bills copied from them, then sorts the
 * bills by day and passes them to AuditBill until the open days begin. The Sql helper derives a
 * bill's number, day, partner and materials from its index, a salt and the seed, so a later
 * statement finds a source by working its number out again. The kinds table drives counts,
 * numbering and auditing. CheckLedgers and Fingerprint pick out the generated rows by their id
 * prefixes.
 */
#include "programs/PlantGenerator.h"
#include "core/BillAudit.h"
#include "core/SimpleAudit.h"
#include "database/Schema.h"
#include "platform/data/AuditRoad.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Dialect.h"
#include "platform/data/Field.h"
#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <vector>

namespace plant {

namespace {

// The generated kinds, in the order they are audited within one day: what comes in before what
// goes out, so the stock a line draws on is booked first, and a document before the invoices,
// returns, receipts and payments that name it.
enum Kind { SOD, RKD, PKD, LLD, YWD, GZD, WXD, RKW, CKD, BGJ, SSD, CFD, ROW, SKD, FKD, KindCount };

// One row per Kind, read as kinds[kind], so the rows must stand in the order of the enum. Several
// strings are pasted into statements as table and column names, which means a changed name here
// changes the SQL in Generate and in the audit request as well.
struct KindDef
{
    // Three uses hang on this text: the bill type given to the audit, the name of the key column
    // in the master and detail tables, and the stem of the bound count name (SOD gives :nsod). The
    // outsourcing receipts repeat RKD because they live in the same tables, so the code alone does
    // not identify a row of kinds.
    const char *code;
    const char *master;
    const char *detail;
    // The text column that new bills carry as '未定'. It differs from table to table, so it travels
    // with the audit request as stateField.
    const char *stateField;
    // Multiplied by the scale and rounded in countsFor, which gives at least 5 bills whatever the
    // scale. A mirrored kind must not outnumber its source, or sourceIndex would hand the same
    // source bill out twice.
    int full;     // bills at scale 1
    // For a kind without a source this is the day its first bill falls on, and its bills are
    // spread over the days that remain. RKD with 3 starts on day 3, so its receipts do not come
    // before the orders with the same index.
    int shift;    // days after the source bill (mirrored kinds)
    // Feeds lineCount for the kinds that invent their own lines (SOD, PKD, YWD and BGJ). Kinds
    // that copy lines from another document take the number of lines from there.
    int salt;
    // An index into kinds. The chain is followed recursively by day(), so it has to end at a kind
    // with -1: RKW leads to WXD, GZD and YWD. Each source also stands earlier in the enum, which
    // puts it first when both bills fall on the same day.
    int source;   // the kind whose bills this one follows (-1: none, or its own day rule)
    // Also the like pattern with which the counters are raised at the end of Generate, so it must
    // agree with what number() builds, including the two kinds that number() spells out itself.
    const char *prefix;  // the leading characters of its numbers
    // An SQL condition on the detail table under the alias d, used to count the generated lines.
    // RKD and RKW share a table, so their conditions must exclude each other ('PM%' against '4%'),
    // or a line would be counted twice.
    const char *line;    // a generated line of it (detail row d)
};

// 200,000 bills at scale 1; the product bills have 1 to 19 lines (10 on average), the money bills one.
const KindDef kinds[KindCount] = {
    {"SOD", "StockOrderMaster", "StockOrderDetail", "fstr4", 22000, 0, 101, -1, "2", "d.fstrProductID like 'PM%'"},
    {"RKD", "IWarehouseMaster", "IWarehouseDetail", "fstrFk", 22000, 3, 101, -1, "RKD", "d.fstrProductID like 'PM%'"},
    {"PKD", "ProductIWMaster", "ProductIWDetail", "fstrWorkRatio", 20000, 0, 303, -1, "PKD", "d.fstrProductID like 'PM%'"},
    {"LLD", "DrawMatMaster", "DrawMatDetail", "fstrWorkPeriod", 18000, 5, 101, -1, "LLD", "d.fstrProductID like 'PM%'"},
    {"YWD", "OperationMaster", "OperationDetail", "fstr5", 22000, 0, 505, -1, "3", "d.FstrproductId like 'PM%'"},
    {"GZD", "WorkBillMaster", "WorkbillProduct", "fstrStatus", 12000, 2, 1201, YWD, "4", "d.fstrProductID like 'PM%'"},
    {"WXD", "Scgl_WaixieMaster", "Scgl_WaixieDetail", "fstr4", 5000, 1, 1401, GZD, "WXD", "d.fstrSrcType = 'GZD'"},
    // Outsourcing receipts: receipts (the purchase receipts' type and table) whose lines name tickets.
    // The products they name are the tickets' numbers, as the demo company's outsourcing receipts
    // name theirs: the generated ones are those of the generated suppliers.
    {"RKD", "IWarehouseMaster", "IWarehouseDetail", "fstrFk", 5000, 3, 1501, WXD, "RKD",
     "d.fstrProductID like '4%' and d.RKD in (select RKD from IWarehouseMaster where fstrSupplyID like 'PS%')"},
    {"CKD", "OWarehouseMaster", "OWarehouseDetail", "fstr5", 20000, 2, 303, -1, "CKD", "d.fstrProductID like 'PM%'"},
    {"BGJ", "BGJMaster", "BGJDetail", "fstr4", 7000, 0, 606, -1, "BGJ", "d.fstrProductID like 'PM%'"},
    {"SSD", "SaleBillMaster", "SaleBillDetail", "fstr3", 14000, 5, 707, CKD, "SSD", "d.fstrProductID like 'PM%'"},
    {"CFD", "Cggl_CgglFareMaster", "Cggl_CgglFareDetail", "fstr5", 12000, 7, 808, RKD, "CFD", "d.fstrProductID like 'PM%'"},
    {"ROW", "ReOWarehouseMaster", "ReOWarehouseDetail", "fstr4", 5000, 9, 909, CKD, "5", "d.fstrProductID like 'PM%'"},
    {"SKD", "SaleSettleMaster", "SaleSettleDetail", "fstr1", 8000, 12, 1001, CKD, "SKD", "d.fstrSrcId in (select CKD from OWarehouseMaster where fstrCustomerID like 'PC%')"},
    {"FKD", "StockSettleMaster", "StockSettleDetail", "fstrManualID", 8000, 14, 1103, RKD, "FKD", "d.fstrSrcId in (select RKD from IWarehouseMaster where fstrSupplyID like 'PS%')"},
};

// Builds the statements: every count, the seed and the first day are bound; the text only
// differs by engine where the two have no common spelling (dates, number formats).
class Sql
{
public:
    // The span is the number of the last day, counted from 0. It is written into the statements as
    // a plain number and not bound.
    Sql(db::Dialect d, int span) : m_pg(d == db::Dialect::PostgreSQL), m_span(span) {}

    // A number 0 … 1,000,002 that depends on the row expression, the salt and the seed.
    static QString rnd(const QString &expr, int salt)
    {
        // A pure function of its inputs, so repeating it in another statement gives the same
        // value. The cast to bigint is needed: line key 2,200,019 times 7919 is about 17 billion.
        // With row 1, salt 7 and seed 0 it gives 7926 * 69069 % 1000003 = 439253. The SQL
        // remainder signs are written with a space after them, because QString::arg would take a
        // percent sign followed by a digit for a place marker, also in text inserted by an earlier
        // arg call.
        return QStringLiteral("(((cast(%1 as bigint) * 7919 + %2 + :seed) % 1000003) * 69069 % 1000003)").arg(expr).arg(salt);
    }
    // Pads with zeros using functions both engines have. For 42 at width 6 the text is '0000042',
    // and starting at position 2 (the length of 42) for six characters leaves '000042'. A number
    // with more digits than the width keeps just its last ones, so the width must cover the
    // highest index or two bills could get the same number.
    static QString lpad(const QString &expr, int width)
    {
        const QString zeros(width - 1, u'0');
        return QStringLiteral("substr('%1' || cast(%2 as text), length(cast(%2 as text)), %3)").arg(zeros, expr).arg(width);
    }
    // The day (0 = the first of the ten years) of bill i of a kind.
    QString day(Kind k, const QString &i, const QString &countParam) const
    {
        // A mirrored bill takes the day of its source bill plus the shift, cut off at the last day
        // of the span. With a span of 3,651, a source on day 3,650 and a shift of 5, the result is
        // 3,651 and not 3,655. The cut can put a bill on the same day as its source, and then the
        // order of the enum decides which is audited first.
        if (kinds[k].source >= 0) {
            const Kind src = Kind(kinds[k].source);
            const QString d = QStringLiteral("(%1 + %2)").arg(day(src, sourceIndex(k, i), count(src))).arg(kinds[k].shift);
            return QStringLiteral("(case when %1 > %2 then %2 else %1 end)").arg(d).arg(m_span);
        }
        // Integer division spreads the bills evenly and keeps the days rising with i. With 22,000
        // bills and a span of 3,651, order 11,001 falls on day 1,825 and receipt 11,001, with its
        // shift of 3, on 11000 * 3648 / 22000 + 3 = 1,827. The gap shrinks towards the end of the
        // span but does not turn negative, so long as both kinds have the same count.
        return QStringLiteral("((%1 - 1) * %2 / %3 + %4)").arg(i).arg(m_span - kinds[k].shift).arg(countParam).arg(kinds[k].shift);
    }
    QString day(Kind k, const QString &i) const { return day(k, i, count(k)); }
    static QString count(Kind k) { return u':' + countName(k); }
    // The bound name of a kind's count (the outsourcing receipts share their type with the purchase receipts).
    static QString countName(Kind k)
    {
        // Without a name of its own the RKW count would overwrite nrkd in the map of bound values,
        // and the purchase receipts would be numbered and dated by the wrong count.
        return k == RKW ? QStringLiteral("nrkw") : QStringLiteral("n") + QString::fromLatin1(kinds[k].code).toLower();
    }
    // The source bill of bill i of a mirrored kind: the source's bills spread evenly.
    static QString sourceIndex(Kind k, const QString &i)
    {
        // Job tickets show the spread: 12,000 of them over 22,000 sales orders give ticket 2 the
        // order 1 + 1 * 22000 / 12000 = 2 and ticket 3 the order 4. While the source has at least
        // as many bills as the kind, no source is taken twice, and the result stays between 1 and
        // the source's count.
        const Kind src = Kind(kinds[k].source);
        return QStringLiteral("(1 + (%1 - 1) * %2 / %3)").arg(i, count(src), count(k));
    }
    QString date(const QString &dayExpr) const
    {
        // The bound start is midnight of the first day, so whole days are added and the bills
        // carry no time of day. The two spellings must give the same calendar day, since the month
        // of it becomes part of the bill number.
        return m_pg ? QStringLiteral("(cast(:start as timestamp) + (%1) * interval '1 day')").arg(dayExpr)
                    : QStringLiteral("datetime(:start, '+' || (%1) || ' days')").arg(dayExpr);
    }
    QString yearMonth(const QString &dateExpr, bool shortYear) const
    {
        // The short form drops the century. It is used in the purchase orders' numbers alone; the
        // others carry the year in four digits.
        if (m_pg)
            return QStringLiteral("to_char(%1, '%2')").arg(dateExpr, shortYear ? QStringLiteral("YYMM") : QStringLiteral("YYYYMM"));
        return shortYear ? QStringLiteral("substr(strftime('%Y%m', %1), 3)").arg(dateExpr)
                         : QStringLiteral("strftime('%Y%m', %1)").arg(dateExpr);
    }
    // Bill i's number, in the form the counter draws for the type.
    QString number(Kind k, const QString &i, const QString &countParam) const
    {
        // The month in a number is that of the bill's own day, while the serial is the bill's
        // index over the whole span and does not restart each month. Purchase order 42 becomes
        // '2', year and month in four digits, then 00042. A source can be found by its number only
        // if the day comes out the same, so the same count must be used in both places.
        const QString d = date(day(k, i, countParam));
        switch (k) {
        // The counter's form for this type has five digits after the short year and month, which
        // is why the counter update at the end of Generate treats SOD separately.
        case SOD: return QStringLiteral("('2' || %1 || %2)").arg(yearMonth(d, true), lpad(i, 5));
        // After the purchase receipts' serials of the month, which stay below 500,000.
        case RKW: return QStringLiteral("('RKD' || %1 || %2)").arg(yearMonth(d, false), lpad(QStringLiteral("(500000 + %1)").arg(i), 6));
        // Six digits follow the full year and month, so sales order 42 is '3', the month and
        // 000042.
        default:
            return QStringLiteral("('%1' || %2 || %3)").arg(QLatin1String(kinds[k].prefix), yearMonth(d, false), lpad(i, 6));
        }
    }
    QString number(Kind k, const QString &i) const { return number(k, i, count(k)); }
    // Gives 1 to 19 lines. The upper limit is tied to the ln series in Generate, which stops at
    // 19: raising one without the other would cut lines off without any error.
    static QString lineCount(const QString &i, int salt) { return QStringLiteral("(1 + %1 % 19)").arg(rnd(i, salt)); }
    // The numbers 1 … the bound limit, as the common table expression s.
    static QString series(const QString &limitParam)
    {
        // The first row does not depend on the limit, so a limit of 0 would still yield one row.
        // countsFor keeps the counts at 5 or more. Statements that join other tables refer to the
        // column as s.i, so the name s is part of the contract.
        return QStringLiteral("s(i) as (select 1 union all select i + 1 from s where i < %1)").arg(limitParam);
    }
    static QString id(const QString &prefix, const QString &n, int width)
    {
        // The prefixes used with this (PC for customers, PS for suppliers, PM for materials) are
        // what later updates and the ledger checks filter on to leave other rows alone. Changing
        // one means changing the like conditions too.
        return QStringLiteral("('%1' || %2)").arg(prefix, lpad(n, width));
    }

private:
    // Chooses the date and number-format spelling; the rest of the generated text is common to
    // both engines.
    bool m_pg;
    // The number of the last day, and so the ceiling for shifted days.
    int m_span;
};

// Fresh statistics of the bill tables: the statements that follow join them by key, and a table
// the planner believes empty is scanned once per row.
void analyzeAll(db::Connection &con)
{
    // Called again after the larger groups of inserts. ANALYZE may run inside an open transaction
    // and counts the rows that transaction has written, so Generate need not commit between its
    // steps.
    for (const KindDef &k : kinds) {
        con.execute(QStringLiteral("analyze %1").arg(QLatin1String(k.master)));
        con.execute(QStringLiteral("analyze %1").arg(QLatin1String(k.detail)));
    }
}

// The lower limit keeps small plants usable: at scale 0.0001 a kind with 22,000 bills would round
// to 2 and gets 5 instead.
int scaled(double scale, int full, int least)
{
    return std::max(least, int(std::lround(full * scale)));
}

// One accounting period; both its first and last day belong to it.
struct Period
{
    QDate start;
    QDate end;
    QString id;
};

// Read once before the audits, so that finding a bill's period costs no query per bill. Ids are
// trimmed because they are passed on as the audit's period argument.
std::vector<Period> loadPeriods(db::Connection &con)
{
    std::vector<Period> out;
    auto r = con.exec(QStringLiteral("select fstrPeriodID, fdatStart, fdatEnd from AccountPeriod order by fdatStart"));
    while (r.next())
        out.push_back({db::Field::parseDateTime(r.value(1)).date(), db::Field::parseDateTime(r.value(2)).date(),
                       r.value(0).toString().trimmed()});
    return out;
}

// Returns the first period that contains the day, or an empty string when none does; the audit is
// then asked with an empty period and its answer decides.
QString periodOf(const std::vector<Period> &periods, const QDate &day)
{
    for (const Period &p : periods)
        if (p.start <= day && day <= p.end)
            return p.id;
    return {};
}

// The size of the plant, worked out once from the scale and then bound into the statements under
// the names of Sql::countName.
struct Counts
{
    int customers, suppliers, materials;
    // Indexed by Kind, so the two receipt kinds have separate counts here although they share a
    // bill type.
    int bills[KindCount];
};

// Turns the scale into counts, each with its own lower limit: 20 customers, 10 suppliers, 60
// materials and 5 bills of a kind.
Counts countsFor(double scale)
{
    Counts c{scaled(scale, 2000, 20), scaled(scale, 200, 10), scaled(scale, 20000, 60), {}};
    for (int k = 0; k < KindCount; ++k)
        c.bills[k] = scaled(scale, kinds[k].full, 5);
    // These two equalities are required, not just tidy. Receipt i copies order i, and the order's
    // number is worked out with :nrkd in place of :nsod; delivery note i does the same with
    // product receipt i. With unequal counts the day, and so the month in the number, would differ
    // and the join would find the wrong bill or none.
    c.bills[RKD] = c.bills[SOD];
    c.bills[CKD] = c.bills[PKD];
    return c;
}

} // namespace

// Runs in four stages: the rows and counters in one transaction, the reported quantities in steps
// of their own, the list of bills, and the audits in batches. Each stage reads what the stage
// before it committed. An audit that is refused does not stop the run; it is counted in the
// summary, with the first answer kept.
Summary Generate(db::Connection &con, const Options &o, const std::function<void(const QString &)> &progress)
{
    auto say = [&](const QString &s) {
        if (progress)
            progress(s);
    };
    // The day after the same date o.years earlier, so the plant covers whole years with both ends
    // included. Days are numbered from 0 to span, which makes span + 1 days in all.
    const QDate first = o.end.addYears(-o.years).addDays(1);
    const int span = int(first.daysTo(o.end));
    const Counts c = countsFor(o.scale);
    const db::Dialect dialect = con.dialect();
    const Sql sql(dialect, span);

    // Takes each calendar year the span touches, the first and last included even when only partly
    // covered, because each audited bill is later looked up in these periods by its day.
    for (int y = first.year(); y <= o.end.year(); ++y)
        schema::ensureAccountPeriods(con, QDate(y, 1, 1));

    QString whId = QStringLiteral("01"), whName = QStringLiteral("原料仓");
    {
        // The warehouse with the lowest code serves all stock lines. If the table is empty, the
        // code and name set above are used as they stand.
        auto w = con.exec(QStringLiteral("select WhCode, WhName from Warehouse order by WhCode"));
        if (w.next()) {
            whId = w.value(0).toString().trimmed();
            whName = w.value(1).toString().trimmed();
        }
    }

    // The pool of named values for the statements. The seed is reduced modulo 1000003, so two
    // seeds that far apart give the same plant. Later steps add more names to the pool (serial,
    // lag, lastday, wwd) just before the statements that use them.
    QVariantMap base{{QStringLiteral("seed"), o.seed % 1000003},
                     {QStringLiteral("start"), QDateTime(first, QTime(0, 0))},
                     {QStringLiteral("t"), db::dialect::trueFlag(dialect)},
                     {QStringLiteral("wh"), whId},
                     {QStringLiteral("whname"), whName},
                     {QStringLiteral("nc"), c.customers},
                     {QStringLiteral("ns"), c.suppliers},
                     {QStringLiteral("nm"), c.materials},
                     {QStringLiteral("tax"), o.purchaseTax}};
    for (int k = 0; k < KindCount; ++k)
        base.insert(Sql::countName(Kind(k)), c.bills[k]);
    // Picks the listed names out of the pool. A name missing from the pool yields an empty value
    // instead of an error, and a placeholder missing from the list stays unbound, so the list must
    // be kept in step with the statement's text.
    auto params = [&](std::initializer_list<const char *> names) {
        QVariantMap p;
        for (const char *n : names)
            p.insert(QLatin1String(n), base.value(QLatin1String(n)));
        return p;
    };

    Summary s;
    s.customers = c.customers;
    s.suppliers = c.suppliers;
    s.materials = c.materials;

    // From here to the counters the work is one transaction: other sessions see either none of the
    // generated rows or the whole linked set.
    db::Transaction tx(con);
    say(QStringLiteral("master data"));
    // The name is built as '客户' plus the id. Quotations, orders and receipts build it again the
    // same way without reading this table, so the pattern has to change in all places together.
    // Fstrobligate2 gets one of twelve salesman names, which the job tickets copy into
    // fstrPrintName.
    con.execute(QStringLiteral("with recursive %1 insert into Customer (fstrCustomerID, fstrCustomerName, fstrCustomerContactName, "
                               "fstrCustomerAddressName, Fstrobligate2, fdblwarningMoney, fbitIsUsed) "
                               "select %2, '客户' || %2, '联系人' || cast(i % 97 as text), '工业区' || cast(i % 50 as text) || '号', "
                               "'业务员' || cast(i % 12 as text), 0, 0 from s")
                    .arg(Sql::series(QStringLiteral(":nc")), Sql::id(QStringLiteral("PC"), QStringLiteral("i"), 6)),
                params({"nc"}));
    // Suppliers have five digits after the prefix where customers and materials have six; the
    // statements that draw a supplier use the same width. The name follows the same rebuilt
    // pattern, '供应商' plus the id.
    con.execute(QStringLiteral("with recursive %1 insert into Supply (fstrSupplyID, fstrSupplyName, fstrSupplyContactName, fbitIsUsed) "
                               "select %2, '供应商' || %2, '联系人' || cast(i % 89 as text), 0 from s")
                    .arg(Sql::series(QStringLiteral(":ns")), Sql::id(QStringLiteral("PS"), QStringLiteral("i"), 5)),
                params({"ns"}));
    // The packing and purchase factors 1, as the material card gives a new material: a line's
    // stock quantity is its quantity by the purchase factor.
    con.execute(QStringLiteral("with recursive %1 insert into Product (fstrProductID, fstrProductName, fstrProductUnit, "
                               "fstrWarehouseName, fstrProductInPrice, fbitCg, fbitXs, fbitSc, fbitIsFreeze, fdblcgbz, fdblXsbz, "
                               "fdbl6, fdbl7, fdblmcgsl) "
                               "select %2, '材料' || %2, '张', :whname, (100 + %3 % 4900) / 100.0, :t, :t, 0, 0, 1, 1, 1, 1, 1 from s")
                    .arg(Sql::series(QStringLiteral(":nm")), Sql::id(QStringLiteral("PM"), QStringLiteral("i"), 6),
                         Sql::rnd(QStringLiteral("i"), 7)),
                params({"nm", "seed", "whname", "t"}));

    // The longest possible line list. Each bill joins it with ln.j up to its own line count, so a
    // bill with 4 lines takes rows 1 to 4 and line numbers start at 1 without gaps.
    const QString lines = QStringLiteral("ln(j) as (select 1 union all select j + 1 from ln where j < 19)");
    // The remainder plus 1 lies between 1 and the number of customers, so the id drawn is one
    // inserted above. Passing the bill index gives all lines of a bill the same customer.
    auto customerOf = [](const QString &i, int salt) {
        return Sql::id(QStringLiteral("PC"), QStringLiteral("(1 + %1 % :nc)").arg(Sql::rnd(i, salt)), 6);
    };
    // The same draw for materials. Passing the line key gives the lines of a bill independent
    // materials, and a bill may name one material twice.
    auto materialOf = [](const QString &i, int salt) {
        return Sql::id(QStringLiteral("PM"), QStringLiteral("(1 + %1 % :nm)").arg(Sql::rnd(i, salt)), 6);
    };
    // A template whose marker is filled per use; the quantities run from 50 to 249. The minimum of
    // 50 matters further down: the requisitions divide a quantity by 50 and take a remainder by
    // the result, which must not be 0, and a sales return of up to 10 must fit into a delivered
    // line.
    const QString qty = QStringLiteral("(50 + %1 % 200)");
    // Prices from 1.00 to 49.99. The divisor is 100.0, because an integer divisor would cut the
    // cents off. For a remainder of 3153 the price is 3253 / 100.0 = 32.53.
    const QString price = QStringLiteral("((100 + %1 % 4900) / 100.0)");

    // Purchase orders, each from one supplier; their lines' tax, when they carry one, as the
    // order's line rules work it out of the amount with tax.
    const bool taxed = o.purchaseTax != 0;
    say(QStringLiteral("purchase orders"));
    const QString sodDate = sql.date(sql.day(SOD, QStringLiteral("i"), QStringLiteral(":nsod")));
    // The bills start unaudited, with state '未定' and check flag 0. The total is left out here and
    // filled from the lines after the documents built on them exist. The supplier is drawn from
    // the order index, and the receipts copy it from this row.
    con.execute(QStringLiteral("with recursive %1 insert into StockOrderMaster (SOD, fstr4, fbitIsCheck, fbitPrint, fbitbillzf, "
                               "fbitRedOrBlue, fstrMakePerson, fdatMakeDate, fstrSupplyID, fstrSupplyName, fdatJHDate, fstrRMBType, fdblRMBHL) "
                               "select %2, '未定', 0, 0, 0, 0, 'Admin', %3, %4, '供应商' || %4, %3, '人民币', 1 from s")
                    .arg(Sql::series(QStringLiteral(":nsod")), sql.number(SOD, QStringLiteral("i"), QStringLiteral(":nsod")),
                         sodDate, Sql::id(QStringLiteral("PS"), QStringLiteral("(1 + %1 % :ns)").arg(Sql::rnd(QStringLiteral("i"), 11)), 5)),
                params({"nsod", "seed", "start", "ns"}));
    const QString sodLineKey = QStringLiteral("(s.i * 100 + ln.j)");
    // The markers %9 and %10 take the tax columns and their values, or nothing, so the two texts
    // must be changed together. The tax is taken out of an amount that includes it: 100 pieces at
    // 11.30 are 1130.00, and at 13 percent the tax is 1130 * 13 / 113 = 130.00. The full quantity
    // starts as not arrived, with 0 arrived.
    con.execute(QStringLiteral("with recursive %1, %2 insert into StockOrderDetail (SOD, fintOrder, fstrProductID, fstrProductName, "
                               "fstrProductStyle, fstrProductUnit, fdblProductPrice, fdblhsPrice, fdblProductQuantity, fdbl5, fddbl5, "
                               "fdblProductMoney, fdblWBMoney, fdblArriveQuantity, fdblNotArriveQuantity, fdatJhdate%9) "
                               "select %3, ln.j, %4, '材料' || %4, '', '张', %5, %5, %6, %6, %6, round(%6 * %5, 2), round(%6 * %5, 2), 0, %6, %7%10 "
                               "from s join ln on ln.j <= %8")
                    .arg(Sql::series(QStringLiteral(":nsod")), lines,
                         sql.number(SOD, QStringLiteral("s.i"), QStringLiteral(":nsod")), materialOf(sodLineKey, 13),
                         price.arg(Sql::rnd(sodLineKey, 17)), qty.arg(Sql::rnd(sodLineKey, 19)),
                         sql.date(sql.day(SOD, QStringLiteral("s.i"), QStringLiteral(":nsod"))),
                         Sql::lineCount(QStringLiteral("s.i"), kinds[SOD].salt))
                    .arg(taxed ? QStringLiteral(", fdblsl, fdblslMoney, fdblslRMBMoney") : QString(),
                         taxed ? QStringLiteral(", cast(:tax as numeric), %1, %1").arg(QStringLiteral("round(round(%2 * %1, 2) * cast(:tax as numeric) "
                                                                                                    "/ (100 + cast(:tax as numeric)), 2)")
                                                                                         .arg(price.arg(Sql::rnd(sodLineKey, 17)),
                                                                                              qty.arg(Sql::rnd(sodLineKey, 19))))
                               : QString()),
                params(taxed ? std::initializer_list<const char *>{"nsod", "seed", "start", "nm", "tax"}
                             : std::initializer_list<const char *>{"nsod", "seed", "start", "nm"}));

    analyzeAll(con);
    // Purchase receipts: one per order, its lines as ordered, a few days later (in yuan at rate 1:
    // the line's money in the bill's currency is its money).
    say(QStringLiteral("purchase receipts"));
    // The order's number worked out with the receipts' count, which gives the order's real number
    // because countsFor makes the two counts equal.
    const QString rkdSrc = sql.number(SOD, QStringLiteral("s.i"), QStringLiteral(":nrkd"));
    const QString rkdDate = sql.date(sql.day(RKD, QStringLiteral("s.i"), QStringLiteral(":nrkd")));
    // One receipt per order with the order's supplier. SQLite keeps the written order for a cross
    // join, so it runs through the series and looks each order up by its key. The two open amounts
    // start at 0; the check at the end expects them to hold money for audited receipts only.
    con.execute(QStringLiteral("with recursive %1 insert into IWarehouseMaster (RKD, fstr4, fstrFk, fbitIsCheck, fbitPrint, fbitbillzf, "
                               "fbitRedOrBlue, fstrMakePerson, fdatMakeDate, fstrSupplyID, fstrSupplyName, fdatJsdate, fstrRMBType, "
                               "fdblRMBHL, fdblwqJE1, fdblwqJE2) "
                               "select %2, '采购入库', '未定', 0, 0, 0, 0, 'Admin', %3, o.fstrSupplyID, o.fstrSupplyName, %3, '人民币', "
                               "1, 0, 0 from s cross join StockOrderMaster o where o.SOD = %4")
                    .arg(Sql::series(QStringLiteral(":nrkd")), sql.number(RKD, QStringLiteral("s.i"), QStringLiteral(":nrkd")),
                         rkdDate, rkdSrc),
                params({"nrkd", "start"}));
    // Order lines are copied with their line numbers, and FstrSrcId with FstrSrcOrder names the
    // order line, the latter as text. The quantity goes into four columns unchanged because the
    // conversion factors of the generated materials are 1. The ledger check reads fdbl4 as the
    // stock quantity and fdbl5 as the arrived quantity, so both must be filled.
    con.execute(QStringLiteral("with recursive %1 insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fstrProductName, "
                               "fstrProductStyle, fstrmlbh, fdblProductQuantity, fdbl4, fdbl5, fddbl5, fstrProductUnit, fstrjcdw, "
                               "fdblProductPrice, fdblhsPrice, fdblProductMoney, fdblWBMoney, fdblslRMBMoney, fstrckid, fstrckName, FstrSrcId, "
                               "FstrSrcOrder, fdblKpQuantity, fdblWkpQuantity%4) "
                               "select %2, o.fintOrder, o.fstrProductID, o.fstrProductName, '', '', o.fdblProductQuantity, "
                               "o.fdblProductQuantity, o.fdblProductQuantity, o.fdblProductQuantity, o.fstrProductUnit, o.fstrProductUnit, "
                               "o.fdblProductPrice, o.fdblProductPrice, o.fdblProductMoney, o.fdblProductMoney, %5, :wh, :whname, o.SOD, "
                               "cast(o.fintOrder as text), 0, 0%6 from s cross join StockOrderDetail o where o.SOD = %3")
                    .arg(Sql::series(QStringLiteral(":nrkd")), sql.number(RKD, QStringLiteral("s.i"), QStringLiteral(":nrkd")),
                         rkdSrc, taxed ? QStringLiteral(", fdblsl, fdblslMoney") : QString(),
                         taxed ? QStringLiteral("o.fdblslRMBMoney") : QStringLiteral("0"),
                         taxed ? QStringLiteral(", o.fdblsl, o.fdblslMoney") : QString()),
                params({"nrkd", "start", "wh", "whname"}));

    analyzeAll(con);
    // Finished-goods receipts, each for one customer.
    say(QStringLiteral("product receipts"));
    const QString pkdLineKey = QStringLiteral("(s.i * 100 + ln.j)");
    // The head has no customer column filled here; the customer stands on the lines.
    con.execute(QStringLiteral("with recursive %1 insert into ProductIWMaster (PKD, fstrWorkRatio, fbitIsCheck, fbitPrint, fbitbillzf, "
                               "fstrMakePerson, fdatMakeDate) select %2, '未定', 0, 0, 0, 'Admin', %3 from s")
                    .arg(Sql::series(QStringLiteral(":npkd")), sql.number(PKD, QStringLiteral("i"), QStringLiteral(":npkd")),
                         sql.date(sql.day(PKD, QStringLiteral("i"), QStringLiteral(":npkd")))),
                params({"npkd", "start"}));
    con.execute(QStringLiteral("with recursive %1, %2 insert into ProductIWDetail (PKD, fintOrder, fstrProductID, fstrProductName, "
                               "fstrProductStyle, fdblProductQuantity, fdblProductPrice, fdblProductMoney, fstrProductUnit, "
                               "fstrWarehouseID, fstrWarehouseName, fstr2, fstr3, fstr5) "
                               "select %3, ln.j, %4, '材料' || %4, '', %5, %6, round(%5 * %6, 2), '张', :wh, :whname, %7, '客户' || %7, '' "
                               "from s join ln on ln.j <= %8")
                    .arg(Sql::series(QStringLiteral(":npkd")), lines,
                         sql.number(PKD, QStringLiteral("s.i"), QStringLiteral(":npkd")), materialOf(pkdLineKey, 23),
                         qty.arg(Sql::rnd(pkdLineKey, 29)), price.arg(Sql::rnd(pkdLineKey, 31)), customerOf(QStringLiteral("s.i"), 37),
                         Sql::lineCount(QStringLiteral("s.i"), kinds[PKD].salt)),
                params({"npkd", "start", "seed", "nm", "nc", "wh", "whname"}));

    analyzeAll(con);
    // Requisitions: each draws a part of every line of a receipt made a few days before.
    say(QStringLiteral("requisitions"));
    // The requisitions' serials given here, after the type's last one: the storing trigger gives
    // one per row by updating the counter row, which grows slower with every row of one statement.
    int serialBase = 0;
    {
        // The counter row holds the next free serial, so its value is used as it is.
        auto r = con.exec(QStringLiteral("select fintNext from DrawMatSerial where fstrManualID = ''"));
        if (r.next()) {
            serialBase = r.value(0).toInt();
        } else {
            // Without a counter row the base comes from the stored serials: the highest one that
            // is a number, plus 1. Serials that are not numbers are passed over, and with none at
            // all the base stays 0. The first reader is finished before the second query runs on
            // the connection.
            r.finish();
            auto m = con.exec(QStringLiteral("select fstr1 from DrawMatMaster where coalesce(fstrManualID, '') = ''"));
            while (m.next()) {
                bool ok = false;
                const int n = m.value(0).toString().trimmed().toInt(&ok);
                if (ok)
                    serialBase = std::max(serialBase, n + 1);
            }
        }
    }
    base.insert(QStringLiteral("serial"), serialBase);
    // Requisitions have no source in the kinds table, so their receipt is picked here by the same
    // even spread. With 18,000 requisitions and 22,000 receipts, requisition 10 draws on receipt 1
    // + 9 * 22000 / 18000 = 12. The shifts of 5 and 3 days keep a requisition from being dated
    // before its receipt.
    const QString lldSrc = sql.number(RKD, QStringLiteral("(1 + (s.i - 1) * :nrkd / :nlld)"), QStringLiteral(":nrkd"));
    // Requisition i gets the serial base + i - 1. With a base of 120 the first one carries 000120
    // and, with 18,000 requisitions, the last one 018119.
    con.execute(QStringLiteral("with recursive %1 insert into DrawMatMaster (LLD, fstr1, fstrWorkPeriod, fbitRedOrBlue, fdatMakedate, "
                               "fstrMakePerson, fbitIsCheck, fbitPrint, fbitbillzf, fstrDrawMatName, FstrStockDepartName) "
                               "select %2, %4, '未定', 0, %3, 'Admin', 0, 0, 0, '领料员' || cast(i % 7 as text), '生产部' from s")
                    .arg(Sql::series(QStringLiteral(":nlld")), sql.number(LLD, QStringLiteral("i"), QStringLiteral(":nlld")),
                         sql.date(sql.day(LLD, QStringLiteral("i"), QStringLiteral(":nlld"))), Sql::lpad(QStringLiteral("(i - 1 + :serial)"), 6)),
                params({"nlld", "start", "serial"}));
    // Stores the next free serial, in the same example 120 + 18,000 = 18,120, whether or not the
    // row exists yet. If it were left behind, the next requisition entered by hand would repeat a
    // serial.
    con.execute(QStringLiteral("insert into DrawMatSerial (fstrManualID, fintNext) values ('', :next) "
                               "on conflict (fstrManualID) do update set fintNext = excluded.fintNext"),
                {{QStringLiteral("next"), serialBase + c.bills[LLD]}});
    // A requisition is priced at the cost its receipt brought the material in at: the line's money
    // without tax over the quantity it brought into stock (its price, where it carries no tax).
    const QString issuePrice = !taxed ? QStringLiteral("d.fdblProductPrice")
                                      : QStringLiteral("round((d.fdblProductMoney - coalesce(d.fdblslRMBMoney, 0)) / d.fdbl4, 6)");
    // Draws a small part of the receipt line. The integer division turns quantities of 50 to 249
    // into 1 to 4, and the result lies between 1 and that number: from 120 pieces it takes 1 or 2.
    // A receipt supplies one generated requisition at most, so these draws do not exceed what came
    // in.
    const QString drawn = QStringLiteral("(1 + %1 % (cast(d.fdblProductQuantity as integer) / 50))")
                              .arg(Sql::rnd(QStringLiteral("(s.i * 100 + d.fintOrder)"), 41));
    // Keeps the receipt's line numbers, materials and unit, and books out of the same warehouse.
    // The amount is worked out from the rounded issue price, so the price and quantity on the line
    // reproduce it.
    con.execute(QStringLiteral("with recursive %1 insert into DrawMatDetail (LLD, fintOrder, fstrProductID, fstrProductName, "
                               "fstrProductStyle, fstrmlbh, fdblProductQuantity, fdbl5, fstrProductUnit, fstrWarehouseID, "
                               "fstrWarehouseName, fdblProductPrice, fdblProductMoney) "
                               "select %2, d.fintOrder, d.fstrProductID, d.fstrProductName, '', '', %3, %3, d.fstrProductUnit, "
                               ":wh, :whname, %5, round(%3 * %5, 2) "
                               "from s cross join IWarehouseDetail d where d.RKD = %4")
                    .arg(Sql::series(QStringLiteral(":nlld")), sql.number(LLD, QStringLiteral("s.i"), QStringLiteral(":nlld")),
                         drawn, lldSrc, issuePrice),
                params({"nlld", "nrkd", "start", "seed", "wh", "whname"}));

    analyzeAll(con);
    // Sales orders.
    say(QStringLiteral("sales orders"));
    const QString ywdLineKey = QStringLiteral("(s.i * 100 + ln.j)");
    const QString ywdDate = sql.date(sql.day(YWD, QStringLiteral("i"), QStringLiteral(":nywd")));
    // The customer drawn here is the one the whole sales chain copies onwards: job tickets take it
    // from the order, product receipts from the ticket, and delivery notes from the receipt.
    con.execute(QStringLiteral("with recursive %1 insert into OperationMaster (YWD, fstr5, fbitIsCheck, fbitPrint, fbitbillzf, "
                               "fstrMakePerson, fdatMakeDate, fstrCustomerID, fstrCustomerName, fdatjsDate, fdatJhDate, fdblRMBHL, "
                               "fintVersion) select %2, '未定', 0, 0, 0, 'Admin', %3, %4, '客户' || %4, %3, %3, 1, 1 from s")
                    .arg(Sql::series(QStringLiteral(":nywd")), sql.number(YWD, QStringLiteral("i"), QStringLiteral(":nywd")),
                         ywdDate, customerOf(QStringLiteral("i"), 43)),
                params({"nywd", "start", "seed", "nc"}));
    // fstrPrintQuantity takes the number of pieces although its prefix suggests text. Tickets copy
    // these lines whole, and the line number becomes the reference back to the order line.
    con.execute(QStringLiteral("with recursive %1, %2 insert into OperationDetail (YWD, fintOrder, FstrproductId, fstrPrintName, "
                               "fstrPrintUnit, fstrPrintStyle, fstrPrintQuantity, fdblPrintPrice, fdblMoney, fdatJhdate) "
                               "select %3, ln.j, %4, '材料' || %4, '张', '', %5, %6, round(%5 * %6, 2), %7 from s join ln on ln.j <= %8")
                    .arg(Sql::series(QStringLiteral(":nywd")), lines,
                         sql.number(YWD, QStringLiteral("s.i"), QStringLiteral(":nywd")), materialOf(ywdLineKey, 47),
                         qty.arg(Sql::rnd(ywdLineKey, 53)), price.arg(Sql::rnd(ywdLineKey, 59)),
                         sql.date(sql.day(YWD, QStringLiteral("s.i"), QStringLiteral(":nywd"))),
                         Sql::lineCount(QStringLiteral("s.i"), kinds[YWD].salt)),
                params({"nywd", "start", "seed", "nm"}));

    analyzeAll(con);
    // Every named value the statement uses, bound.
    auto bind = [&](const QString &statement) {
        // Goes through the pool and keeps the names that occur in the statement as complete
        // placeholders. It replaces the hand-written lists of the steps above, so a value added to
        // the pool is bound wherever its name appears.
        QVariantMap p;
        for (auto it = base.cbegin(); it != base.cend(); ++it) {
            const QString name = u':' + it.key();
            // The character after the name decides: :nc is also the beginning of :nckd and :t that
            // of :tax. A match inside a longer name does not end the search, because the short
            // name may still stand further on in the text.
            for (qsizetype at = statement.indexOf(name); at >= 0; at = statement.indexOf(name, at + 1)) {
                const qsizetype after = at + name.size();
                if (after >= statement.size() || !(statement.at(after).isLetterOrNumber() || statement.at(after) == u'_')) {
                    p.insert(it.key(), it.value());
                    break;
                }
            }
        }
        return p;
    };
    // Binds from the pool as it is at the moment of the call, so a new value must be inserted into
    // base before the statement runs.
    auto run = [&](const QString &statement) { con.execute(statement, bind(statement)); };
    // This and the next helpers refer to the series as s.i, so statements built with them must
    // name the series s and use it with that column.
    auto num = [&](Kind k) { return sql.number(k, QStringLiteral("s.i")); };
    auto dateOf = [&](Kind k) { return sql.date(sql.day(k, QStringLiteral("s.i"))); };
    // The number of the source bill for the current row, worked out from the index. It matches a
    // stored bill because the source was numbered with the same expression and the same counts.
    auto source = [&](Kind k) { return sql.number(Kind(kinds[k].source), Sql::sourceIndex(k, QStringLiteral("s.i"))); };
    auto series = [&](Kind k) { return Sql::series(Sql::count(k)); };

    // Job tickets: one per sales order, a couple of days after it, taking every line of the order
    // as the ticket window does, with one part, its printing row and two post-press rows.
    say(QStringLiteral("job tickets"));
    // One head per picked order. The left join keeps a ticket whose customer has no card, with an
    // empty salesman. The total is 0 until the lines are summed below.
    run(QStringLiteral("with recursive %1 insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck, fbitPrint, "
                       "fbitbillzf, fstrMakePerson, fdatMakeDate, fstrCustomerid, fstrCustomerName, YWD, fdblBillMoney, "
                       "fstrPrintName, fstrFlow, fdbl1, fdbl2, fstrManualID, fstr1) "
                       "select %2, '未定', '工单', 0, 0, 0, 'Admin', %3, o.fstrCustomerID, o.fstrCustomerName, o.YWD, 0, "
                       "coalesce(c.Fstrobligate2, ''), '印刷  覆膜  模切  ', 0, 3, '', '' "
                       "from s join OperationMaster o on o.YWD = %4 left join Customer c on c.fstrCustomerID = o.fstrCustomerID")
            .arg(series(GZD), num(GZD), dateOf(GZD), source(GZD)));
    // Order lines are taken over with the full quantity and price. The order number and the line
    // number, as text, go into fstrYWD and fstrYwdXh; the ledger check compares the ticketed
    // quantity with the order line by these two.
    run(QStringLiteral("with recursive %1 insert into WorkbillProduct (GZD, fintOrder, fbitFw, fstrCustomerID, fstrCustomerName, "
                       "fstrProductID, fstrProductName, fstrProductStyle, fdblYwdQty, fdblProductQuantity, Fdbl5, fdbl6, fdbl2, "
                       "fstrproductUnit, fdblProductPrice, FdblProductMoney, fdatJhdate, fstrYWD, fstrYwdXh, Fdbl1, Fdbl3, Fdbl7) "
                       "select %2, d.fintOrder, 0, o.fstrCustomerID, o.fstrCustomerName, d.FstrproductId, d.fstrPrintName, "
                       "d.fstrPrintStyle, d.fstrPrintQuantity, d.fstrPrintQuantity, d.fstrPrintQuantity, 0, 0, d.fstrPrintUnit, "
                       "d.fdblPrintPrice, d.fdblMoney, o.fdatJhDate, d.YWD, cast(d.fintOrder as text), 0, 0, 0 "
                       "from s join OperationMaster o on o.YWD = %3 join OperationDetail d on d.YWD = o.YWD")
            .arg(series(GZD), num(GZD), source(GZD)));
    // The part's sheets and area follow the first product line's quantity.
    run(QStringLiteral("with recursive %1 insert into WorkBillControlGx (GZD, fintOrder, fstrBj, fdblYsQty3, fstrMatId, fstrMatNAME, "
                       "Fstr2, fstr5, fdbl2, fdbl3, Fbit1) "
                       "select p.GZD, 1, '正文', p.fdblProductQuantity, %3, '材料' || %3, '', '正面', "
                       "round(p.fdblProductQuantity * 0.06, 4), 0, 1 from s join WorkbillProduct p on p.GZD = %2 and p.fintOrder = 1")
            .arg(series(GZD), num(GZD), materialOf(QStringLiteral("s.i"), 97)));
    // The part name '正文' is the same on the part, the printing row and the post-press rows. Output
    // is added up per ticket, part and process, so a different spelling in one of them would leave
    // its quantity unmatched.
    run(QStringLiteral("with recursive %1 insert into WorkBillPGx (GZD, fintOrder, fbitFw, fstrBj, Fstrgy, Fstrjt, Fstrys, fstr4, "
                       "fdblCostQty, fstrCostUnit, fdblCostMoney, Fdatkgsj) "
                       "select %2, 1, 0, '正文', '四色', '四色机' || cast(1 + s.i % 3 as text), '4色', '', 0, '', 0, %3 from s")
            .arg(series(GZD), num(GZD), dateOf(GZD)));
    // Two process rows per ticket, numbered 1 for '覆膜' and 2 for '模切'. The outsourcing orders look
    // up the second by its name and rely on finding one such row per ticket. The outsourced mark
    // starts at 0.
    run(QStringLiteral("with recursive %1 insert into WorkbillGx (GZD, fintOrder, fbitFw, fstr3, fstrGx, fstrStyle, fstrGxMemo1, "
                       "fdblCostQty, fstrCostUnit, fdblCostMoney, fstrBj, fdat1) "
                       "select %2, g.n, 0, '正文', g.gx, '', '', 0, '', 0, '正文', %3 "
                       "from s cross join (select 1 as n, '覆膜' as gx union all select 2, '模切') g")
            .arg(series(GZD), num(GZD), dateOf(GZD)));

    analyzeAll(con);
    // The inner query sums the lines of every ticket, and the condition on the customer limits the
    // update to the generated ones.
    con.execute(QStringLiteral("update WorkBillMaster set fdblBillMoney = x.total from (select p.GZD as k, "
                               "round(sum(p.FdblProductMoney), 2) as total from WorkbillProduct p group by p.GZD) x "
                               "where x.k = WorkBillMaster.GZD and fstrCustomerid like 'PC%'"));

    analyzeAll(con);
    // Product receipts and requisitions naming a ticket, as their windows write its number: three
    // receipts in four bring in what one ticket made, for its customer (their delivery notes then
    // deliver it from the ticket); every other requisition issues to one (the full edition's line
    // column, the simple edition's own). The ticket is one of those made some days before the bill
    // (:lag tickets back, then up to four more), named only when it was made on an earlier day.
    say(QStringLiteral("tickets on receipts and requisitions"));
    // About three days' worth of tickets, plus one. With 12,000 tickets in 3,651 days this is 1 +
    // 36000 / 3651 = 10. The guard on the span avoids a division by 0 when the first and last day
    // are the same.
    base.insert(QStringLiteral("lag"), 1 + 3 * c.bills[GZD] / std::max(1, span));
    // (x.k the bill, x.g and w the ticket)
    auto ticketFor = [&](Kind k, int salt, const QString &share) {
        // Scales the bill index to the tickets and steps back. For product receipt 10,001 of
        // 20,000 and 12,000 tickets it is 6000 - 10 less 0 to 4, so a ticket between 5,986 and
        // 5,990.
        const QString j = QStringLiteral("((s.i - 1) * %1 / %2 - :lag - %3 % 5)")
                              .arg(Sql::count(GZD), Sql::count(k), Sql::rnd(QStringLiteral("s.i"), salt));
        // At the start of the span the step back gives values below 1, which are held at ticket 1.
        // That ticket may not be older than the bill, so the callers add a comparison of the two
        // dates and leave such bills without a ticket.
        return QStringLiteral("(select %1 as k, %2 as g from s where %3) x join WorkBillMaster w on w.GZD = x.g")
            .arg(num(k), sql.number(GZD, QStringLiteral("(case when %1 < 1 then 1 else %1 end)").arg(j)), share);
    };
    // The delete and the insert below share this text. Both therefore pick the same receipts and
    // tickets, which the repeatable random draw makes possible without a table in between.
    const QString receiptTicket = QStringLiteral("%1 join ProductIWMaster m on m.PKD = x.k")
                                      .arg(ticketFor(PKD, 1301, QStringLiteral("%1 % 4 <> 0").arg(Sql::rnd(QStringLiteral("s.i"), 1303))));
    // Removes the invented lines of the receipts that will name a ticket. It has to come before
    // the insert, which reuses the line numbers from 1 on, and it uses the same date condition so
    // that no receipt is emptied without being filled again.
    run(QStringLiteral("with recursive %1 delete from ProductIWDetail where PKD in (select x.k from %2 "
                       "where w.fdatMakeDate < m.fdatMakeDate)")
            .arg(series(PKD), receiptTicket));
    // The receipt now brings in the ticket's products, quantities and customer, and fstr1 names
    // the ticket. The customer must come along, because the delivery note takes its own from these
    // lines.
    run(QStringLiteral("with recursive %1 insert into ProductIWDetail (PKD, fintOrder, fstrProductID, fstrProductName, "
                       "fstrProductStyle, fdblProductQuantity, fdblProductPrice, fdblProductMoney, fstrProductUnit, "
                       "fstrWarehouseID, fstrWarehouseName, fstr1, fstr2, fstr3, fstr5) "
                       "select x.k, p.fintOrder, p.fstrProductID, p.fstrProductName, '', p.fdblProductQuantity, p.fdblProductPrice, "
                       "p.FdblProductMoney, p.fstrproductUnit, :wh, :whname, p.GZD, p.fstrCustomerID, p.fstrCustomerName, '' "
                       "from %2 join WorkbillProduct p on p.GZD = x.g where w.fdatMakeDate < m.fdatMakeDate")
            .arg(series(PKD), receiptTicket));
    const QString ticketColumn = dialect == db::Dialect::PostgreSQL ? QStringLiteral("fstr1") : QStringLiteral("fdstr1");
    // Requisitions with an even index are candidates, and one ticket goes on all lines of a
    // requisition. The ticket changes neither the quantities nor the prices drawn before.
    run(QStringLiteral("with recursive %1 update DrawMatDetail set %2 = t.g "
                       "from (select x.k, x.g from %3 join DrawMatMaster m on m.LLD = x.k "
                       "where w.fdatMakeDate < m.fdatMakedate) t where t.k = DrawMatDetail.LLD")
            .arg(series(LLD), ticketColumn, ticketFor(LLD, 1307, QStringLiteral("s.i % 2 = 0"))));

    // Outsourcing orders: five tickets in twelve have their die-cutting sent out to a supplier the
    // day after the ticket, the order line taken from the process row as the order window takes
    // it; the ticket marks the row as outsourced.
    say(QStringLiteral("outsourcing orders"));
    // Drawn per outsourcing order and independent of the ticket, from the generated suppliers, so
    // the PS filter of the updates and checks covers these orders.
    const QString outsourcer = Sql::id(QStringLiteral("PS"), QStringLiteral("(1 + %1 % :ns)").arg(Sql::rnd(QStringLiteral("s.i"), 1409)), 5);
    run(QStringLiteral("with recursive %1 insert into Scgl_WaixieMaster (WXD, fstrSupplyID, fstrSupplyName, fstrRMBType, fdblRMBHL, "
                       "fdblBillMoney, fstr4, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate) "
                       "select %2, %3, '供应商' || %3, '人民币', 1, 0, '未定', 0, 0, 0, 'Admin', %4 from s")
            .arg(series(WXD), num(WXD), outsourcer, dateOf(WXD)));
    run(QStringLiteral("with recursive %1 insert into Scgl_WaixieDetail (WXD, fintOrder, fstrProductId, fstrProductName, "
                       "fstrProductStyle, fstrProductUnit, fdblProductQuantity, fdblProductPrice, fdblProductMoney, fstrSrcType, "
                       "fstrSrcId, fstr2, fintOrder1, fstrSrcKey, fdbl3) "
                       "select %2, 1, p.fstrProductID, p.fstrProductName, '', '张', b.fdblYsQty3, 0.1, round(b.fdblYsQty3 * 0.1, 2), "
                       "'GZD', g.GZD, g.fstrGx, g.fintOrder, 'WorkbillGx:' || cast(g.fintID as text), 0 "
                       "from s join WorkbillGx g on g.GZD = %3 and g.fstrGx = '模切' "
                       "join WorkBillControlGx b on b.GZD = g.GZD and b.fintOrder = 1 "
                       "join WorkbillProduct p on p.GZD = g.GZD and p.fintOrder = 1")
            .arg(series(WXD), num(WXD), source(WXD)));
    con.execute(QStringLiteral("update Scgl_WaixieMaster set fdblBillMoney = x.total from (select d.WXD as k, "
                               "round(sum(d.fdblProductMoney), 2) as total from Scgl_WaixieDetail d group by d.WXD) x "
                               "where x.k = Scgl_WaixieMaster.WXD and fstrSupplyID like 'PS%'"));
    {
        // The mark is written back into the rows of tickets that stand audited: on the audit road.
        db::AuditRoad road(con);
        // The row id begins at character 12, since 'WorkbillGx:' has 11 characters. The mark must
        // be set before the output reports are written, because they leave out a process that has
        // been sent out.
        con.execute(QStringLiteral("update WorkbillGx set fbitFw = 1 where fintID in (select cast(substr(d.fstrSrcKey, 12) as integer) "
                                   "from Scgl_WaixieDetail d join Scgl_WaixieMaster m on m.WXD = d.WXD "
                                   "where m.fstrSupplyID like 'PS%' and d.fstrSrcKey like 'WorkbillGx:%')"));
        road.finish();
    }

    // Outsourcing receipts: what each order sent out comes back a few days later, at the order's
    // price; the line names the ticket as the receipt window writes it.
    say(QStringLiteral("outsourcing receipts"));
    // The type text '发外入库' in fstr4 separates these from the purchase receipts in the same table,
    // and the ledger check selects them by it. The supplier and the total come from the
    // outsourcing order.
    run(QStringLiteral("with recursive %1 insert into IWarehouseMaster (RKD, fstr4, fstrFk, fbitIsCheck, fbitPrint, fbitbillzf, "
                       "fbitRedOrBlue, fstrMakePerson, fdatMakeDate, fstrSupplyID, fstrSupplyName, fdatJsdate, fstrRMBType, "
                       "fdblRMBHL, fdblwqJE1, fdblwqJE2, fdblBillMoney) "
                       "select %2, '发外入库', '未定', 0, 0, 0, 0, 'Admin', %3, o.fstrSupplyID, o.fstrSupplyName, %3, '人民币', "
                       "1, 0, 0, o.fdblBillMoney from s join Scgl_WaixieMaster o on o.WXD = %4")
            .arg(series(RKW), num(RKW), dateOf(RKW), source(RKW)));
    // The three further quantity columns are 0 and the warehouse is empty, unlike a purchase
    // receipt's line: processed sheets are not booked as material stock. The product id is the
    // ticket's number, which starts with 4, so the checks on 'PM%' materials pass these lines by.
    run(QStringLiteral("with recursive %1 insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fstrProductName, "
                       "fstrProductStyle, fstrmlbh, fdblProductQuantity, fdbl4, fdbl5, fddbl5, fstrProductUnit, fstrjcdw, "
                       "fdblProductPrice, fdblhsPrice, fdblProductMoney, fdblWBMoney, fdblslRMBMoney, fstrckid, fstrckName, FstrSrcId, "
                       "FstrSrcOrder, fdblKpQuantity, fdblWkpQuantity) "
                       "select %2, d.fintOrder, d.fstrSrcId, d.fstrProductName, '', '', d.fdblProductQuantity, 0, 0, 0, "
                       "d.fstrProductUnit, d.fstrProductUnit, d.fdblProductPrice, d.fdblProductPrice, d.fdblProductMoney, d.fdblProductMoney, "
                       "0, '', '', "
                       "d.WXD, cast(d.fintOrder as text), 0, 0 from s join Scgl_WaixieDetail d on d.WXD = %3")
            .arg(series(RKW), num(RKW), source(RKW)));

    // Output reports on the tickets that will be audited: the day after a ticket, two workers each
    // report half of the part's sheets on its printing and each post-press process done in house,
    // at the piece rate of the process, as the output window writes them (numbers after every
    // stored one). The simple edition has no output window (its tickets report no output), so
    // its plant has no output rows.
    base.insert(QStringLiteral("lastday"), span - o.openDays - 1);
    // The edition decides whether these rows exist at all, so the reported quantities further down
    // and the last figure of the fingerprint depend on the same condition.
    if (dialect == db::Dialect::PostgreSQL) {
        say(QStringLiteral("output reports"));
        {
            // Finding the maximum by text comparison works because the numbers compared have the
            // same length of 10 and are zero-padded. With no stored row the value is empty and
            // counts as 0.
            auto r = con.exec(QStringLiteral("select max(wwd) from WorkerQty where length(wwd) = 10"));
            qint64 last = 0;
            if (r.next())
                last = r.value(0).toString().toLongLong();
            base.insert(QStringLiteral("wwd"), last);
        }
        // Each ticket reserves six numbers, three processes by two workers: ticket 1 gets +1 to
        // +6, and ticket 2 starts at +7. Processes left out as outsourced leave gaps. The second
        // worker takes what the first leaves, so 101 sheets split into 50 and 51 and the halves
        // add up. Tickets later than :lastday are skipped, so a report a day after its ticket
        // still falls within the audited days.
        run(QStringLiteral("with recursive %1 insert into WorkerQty (wwd, FstrTeamID, fstrWorkerID, fstrWorkerName, fdatWorkdate, "
                           "Fstrgx, fstrproductname, Fdblproductqty, Fdblqty, Fdblwageprice, Fdblwage, Fstr1, Fstr2, Fstr3, Fstr4, "
                           "Fstr5) "
                           "select %2, p.GZD, %3, '工人' || %3, %4, g.gx, p.fstrProductName, b.fdblYsQty3, %5, g.rate, %5 * g.rate, "
                           "b.fstrBj, g.detail, '张', g.machine, '' "
                           "from s join WorkBillControlGx b on b.GZD = %6 and b.fintOrder = 1 "
                           "join WorkbillProduct p on p.GZD = b.GZD and p.fintOrder = 1 "
                           "cross join (select 1 as n, '印刷' as gx, 0.05 as rate, '四色' as detail, '四色机' as machine "
                           "union all select 2, '覆膜', 0.03, '', '覆膜机' union all select 3, '模切', 0.02, '', '模切机') g "
                           "cross join (select 1 as w union all select 2) h where %7 <= :lastday "
                           "and not exists (select 1 from WorkbillGx r where r.GZD = b.GZD and r.fstrGx = g.gx "
                           "and coalesce(r.fbitFw, 0) <> 0)")
                .arg(series(GZD),
                     Sql::lpad(QStringLiteral("(:wwd + ((s.i - 1) * 3 + g.n - 1) * 2 + h.w)"), 10),
                     Sql::id(QStringLiteral("PW"), QStringLiteral("(1 + (s.i * 7 + g.n * 3 + h.w) % 40)"), 3),
                     sql.date(QStringLiteral("%1 + 1").arg(sql.day(GZD, QStringLiteral("s.i")))),
                     QStringLiteral("(case when h.w = 1 then cast(b.fdblYsQty3 as integer) / 2 "
                                    "else cast(b.fdblYsQty3 as integer) - cast(b.fdblYsQty3 as integer) / 2 end)"),
                     num(GZD), sql.day(GZD, QStringLiteral("s.i"))));
    }
    analyzeAll(con);
    // Delivery notes: one per product receipt, delivering what it brought in, at a sales price.
    say(QStringLiteral("delivery notes"));
    // The receipt's number worked out with the delivery notes' count, valid because countsFor sets
    // the two counts equal.
    const QString ckdSrc = sql.number(PKD, QStringLiteral("s.i"), QStringLiteral(":nckd"));
    const QString ckdDate = sql.date(sql.day(CKD, QStringLiteral("s.i"), QStringLiteral(":nckd")));
    con.execute(QStringLiteral("with recursive %1 insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fbitPrint, fbitbillzf, fbitwq1, "
                               "fbitwq2, fbitwq3, fstrMakePerson, fdatMakeDate, fstrCustomerID, fstrCustomerName, fdatJsdate, fdblRMBHL, "
                               "fdblwq2, fdblwq3) "
                               "select %2, '未定', 0, 0, 0, 0, 0, 0, 'Admin', %3, d.fstr2, d.fstr3, %3, 1, 0, 0 "
                               "from s cross join ProductIWDetail d where d.PKD = %4 and d.fintOrder = 1")
                    .arg(Sql::series(QStringLiteral(":nckd")), sql.number(CKD, QStringLiteral("s.i"), QStringLiteral(":nckd")),
                         ckdDate, ckdSrc),
                params({"nckd", "start"}));
    // The sales price is rounded before it is multiplied: 10.01 becomes 13.013 and then 13.01, and
    // 100 pieces make 1301.00 and not 1301.30. So the line's money follows from the price on the
    // line. The ticket goes into FstrSrcId with the type 'GZD'; without a ticket both stay null,
    // and ticket sales ignore the line.
    con.execute(QStringLiteral("with recursive %1 insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductName, "
                               "fstrProductStyle, fdblProductQuantity, fdblProductPrice, fdblProductMoney, fstrproductUnit, "
                               "fstrWarehouseID, fstrWarehouseName, fstrobligate1, fstrobligate2, fstr4, Fdblwidth, Fdbl1, fdbl3, "
                               "FstrSrcId, fstrSrcType) "
                               "select %2, d.fintOrder, d.fstrProductID, d.fstrProductName, '', d.fdblProductQuantity, "
                               "round(d.fdblProductPrice * 1.3, 2), round(d.fdblProductQuantity * round(d.fdblProductPrice * 1.3, 2), 2), "
                               "d.fstrProductUnit, d.fstrWarehouseID, d.fstrWarehouseName, 0, 0, '', 0, "
                               "round(d.fdblProductQuantity * round(d.fdblProductPrice * 1.3, 2), 2), 0, d.fstr1, "
                               "case when d.fstr1 is not null then 'GZD' end "
                               "from s cross join ProductIWDetail d where d.PKD = %3")
                    .arg(Sql::series(QStringLiteral(":nckd")), sql.number(CKD, QStringLiteral("s.i"), QStringLiteral(":nckd")),
                         ckdSrc),
                params({"nckd", "start"}));

    analyzeAll(con);
    // Bill totals: the sum of the lines (the generated bills are those of the generated partners).
    const char *const totals[][5] = {{"StockOrderMaster", "StockOrderDetail", "SOD", "fdblProductMoney", "fstrSupplyID like 'PS%'"},
                                     {"IWarehouseMaster", "IWarehouseDetail", "RKD", "fdblProductMoney", "fstrSupplyID like 'PS%'"},
                                     {"OperationMaster", "OperationDetail", "YWD", "fdblMoney", "fstrCustomerID like 'PC%'"},
                                     {"OWarehouseMaster", "OWarehouseDetail", "CKD", "fdblProductMoney", "fstrCustomerID like 'PC%'"}};
    // Runs after the last change to these lines, notably the product receipts' tickets that the
    // delivery notes copy. The invoices, settlements and payments below take their amounts from
    // these totals, so it also has to come before them. The last column of the table keeps other
    // partners' bills untouched.
    for (const auto &t : totals)
        con.execute(QStringLiteral("update %1 set fdblBillMoney = x.total from (select d.%3 as k, round(sum(d.%4), 2) as total "
                                   "from %2 d group by d.%3) x where x.k = %1.%3 and %5")
                        .arg(QLatin1String(t[0]), QLatin1String(t[1]), QLatin1String(t[2]), QLatin1String(t[3]), QLatin1String(t[4])));
    // Needs the total of the sales orders set by the loop before it.
    con.execute(QStringLiteral("update OperationMaster set fdblOrderMoney = fdblBillMoney where fstrCustomerID like 'PC%'"));


    // Quotations, each for one customer.
    say(QStringLiteral("quotations"));
    run(QStringLiteral("with recursive %1 insert into BGJMaster (BGJ, fstr4, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, "
                       "fdatMakeDate, fstrCustomerID, fstrCustomerName, fdatJHDate, fstrRMBType, fdblRMBHL, fintVersion) "
                       "select %2, '未定', 0, 0, 0, 'Admin', %3, %4, '客户' || %4, %3, '人民币', 1, 0 from s")
            .arg(series(BGJ), num(BGJ), dateOf(BGJ), customerOf(QStringLiteral("s.i"), 61)));
    const QString bgjLineKey = QStringLiteral("(s.i * 100 + ln.j)");
    // The amount column of this table is spelt fdblProductMonney, with a double n, and the sum
    // below must use the same spelling.
    run(QStringLiteral("with recursive %1, %2 insert into BGJDetail (BGJ, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, "
                       "fstrProductUnit, fdblProductQuantity, fdblProductPrice, fdblProductMonney, Fdbl4) "
                       "select %3, ln.j, %4, '材料' || %4, '', '张', %5, %6, round(%5 * %6, 2), 0 from s join ln on ln.j <= %7")
            .arg(series(BGJ), lines, num(BGJ), materialOf(bgjLineKey, 67), qty.arg(Sql::rnd(bgjLineKey, 71)),
                 price.arg(Sql::rnd(bgjLineKey, 73)), Sql::lineCount(QStringLiteral("s.i"), kinds[BGJ].salt)));
    con.execute(QStringLiteral("update BGJMaster set fdblBillMoney = x.total from (select d.BGJ as k, round(sum(d.fdblProductMonney), 2) "
                               "as total from BGJDetail d group by d.BGJ) x where x.k = BGJMaster.BGJ and fstrCustomerID like 'PC%'"));

    // Invoices: a sales invoice for every line of a delivery note, some days after it; a purchase
    // invoice likewise for every line of a receipt.
    say(QStringLiteral("invoices"));
    // What differs between the two invoice kinds, so that one pair of statements can write both.
    // The key columns are not listed: they come from the codes of the kind and of its source.
    struct Invoice
    {
        Kind kind;
        // partner is the stem to which ID and Name are added, and open is the column that starts
        // at 0. columns and values are the extra detail columns and what goes into them; they are
        // pasted in as they stand, so they must have the same number of entries in the same order,
        // with d as the source line.
        const char *master, *detail, *state, *partner, *document, *documentDetail, *open, *columns, *values;
    };
    const Invoice invoices[] = {
        {SSD, "SaleBillMaster", "SaleBillDetail", "fstr3", "fstrCustomer", "OWarehouseMaster", "OWarehouseDetail", "fdblSkMoney",
         "ckd, fstrWarehouseID, fstrWarehouseName, fdblWBMoney", "d.CKD, d.fstrWarehouseID, d.fstrWarehouseName, d.fdblProductMoney"},
        {CFD, "Cggl_CgglFareMaster", "Cggl_CgglFareDetail", "fstr5", "fstrSupply", "IWarehouseMaster", "IWarehouseDetail", "fdblwqje1",
         "fstr1, RKD, fdbl5, fdblWbMoney", "'RKD', d.RKD, 0, d.fdblWBMoney"},
    };
    for (const Invoice &t : invoices) {
        // The code serves as the name of the key column, both in the invoice tables and in those
        // of the document invoiced.
        const QString key = QLatin1String(kinds[t.kind].code), doc = QLatin1String(kinds[kinds[t.kind].source].code);
        // Eleven texts are filled in by two arg calls, the second serving %10 and %11. The amount
        // invoiced is the document's total, which is why the totals had to be set first.
        run(QStringLiteral("with recursive %1 insert into %5 (%6, %7, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate, "
                           "%8ID, %8Name, fdatjsDate, fstrRMBType, fdblRMBHL, fdblBillMoney, %9) "
                           "select %2, '未定', 0, 0, 0, 'Admin', %3, o.%8ID, o.%8Name, %3, '人民币', 1, o.fdblBillMoney, 0 "
                           "from s join %10 o on o.%11 = %4")
                .arg(series(t.kind), num(t.kind), dateOf(t.kind), source(t.kind), QLatin1String(t.master), key,
                     QLatin1String(t.state), QLatin1String(t.partner), QLatin1String(t.open))
                .arg(QLatin1String(t.document), doc));
        // Copies the document's lines one for one and records the document and its line number.
        // The ledger check matches the invoiced quantity to the delivery or receipt line by that
        // pair.
        run(QStringLiteral("with recursive %1 insert into %4 (%5, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, "
                           "fstrProductUnit, fdblProductQuantity, fdblProductPrice, fdblProductMoney, fstrSrcId, fstrSrcOrder, %6) "
                           "select %2, d.fintOrder, d.fstrProductID, d.fstrProductName, '', d.fstrProductUnit, d.fdblProductQuantity, "
                           "d.fdblProductPrice, d.fdblProductMoney, d.%8, cast(d.fintOrder as text), %7 "
                           "from s join %9 d on d.%8 = %3")
                .arg(series(t.kind), num(t.kind), source(t.kind), QLatin1String(t.detail), key, QLatin1String(t.columns),
                     QLatin1String(t.values), doc, QLatin1String(t.documentDetail)));
    }

    // A sales invoice's header figures as its save works them from the lines (in the home currency,
    // no tax, no discount or other charges).
    con.execute(QStringLiteral("update SaleBillMaster set fdbl1 = fdblBillMoney, fdblWbMoney = fdblBillMoney "
                               "where fstrCustomerID like 'PC%'"));

    // Sales returns: a few of the first line of a delivery note come back.
    say(QStringLiteral("sales returns"));
    // The total stays 0 until the returned line is priced; the delivery note is named on the head
    // as well as on the line.
    run(QStringLiteral("with recursive %1 insert into ReOWarehouseMaster (ROW, fstr4, fbitIsCheck, fbitPrint, fbitbillzf, "
                       "fstrMakePerson, fdatMakeDate, fstrCustomerID, fstrCustomerName, fdatJsdate, fdblRMBHL, fstrSrcId, fdblBillMoney, "
                       "fdblwq2) "
                       "select %2, '未定', 0, 0, 0, 'Admin', %3, o.fstrCustomerID, o.fstrCustomerName, %3, 1, o.CKD, 0, 0 "
                       "from s join OWarehouseMaster o on o.CKD = %4")
            .arg(series(ROW), num(ROW), dateOf(ROW), source(ROW)));
    // Between 1 and 10 pieces. A delivered line has at least 50, so a return does not exceed what
    // was delivered.
    const QString back = QStringLiteral("(1 + %1 % 10)").arg(Sql::rnd(QStringLiteral("s.i"), 79));
    run(QStringLiteral("with recursive %1 insert into ReOWarehouseDetail (ROW, fintOrder, fstrProductID, fstrProductName, "
                       "fstrProductStyle, fstrproductUnit, fdblProductQuantity, fdblProductPrice, fdblProductMoney, fdblWBMoney, "
                       "fdblslRMBMoney, fstrWarehouseID, fstrWarehouseName, fstrSrcId, fstrSrcIdOrder) "
                       "select %2, 1, d.fstrProductID, d.fstrProductName, '', d.fstrproductUnit, %4, d.fdblProductPrice, "
                       "round(%4 * d.fdblProductPrice, 2), round(%4 * d.fdblProductPrice, 2), 0, d.fstrWarehouseID, "
                       "d.fstrWarehouseName, d.CKD, 1 from s join OWarehouseDetail d on d.CKD = %3 and d.fintOrder = 1")
            .arg(series(ROW), num(ROW), source(ROW), back));
    con.execute(QStringLiteral("update ReOWarehouseMaster set fdblBillMoney = x.total from (select d.ROW as k, "
                               "round(sum(d.fdblProductMoney), 2) as total from ReOWarehouseDetail d group by d.ROW) x "
                               "where x.k = ReOWarehouseMaster.ROW and fstrCustomerID like 'PC%'"));

    // Receipts: part of a delivery note's money, in cash, some days after it; payments likewise
    // against a purchase receipt. Each writes off its document and has one money line.
    say(QStringLiteral("receipts and payments"));
    // Between 30 and 79 percent of the document's total: with a remainder of 20, half of it,
    // 500.00 out of 1000.00. Part of the document therefore stays open, and since sourceIndex
    // names a document once per kind, the generated settlements do not overpay it.
    const QString part = QStringLiteral("round(o.fdblBillMoney * (30 + %1 % 50) / 100.0, 2)");
    // The differences between money received and money paid, in the manner of the invoices above.
    struct Settlement
    {
        Kind kind;
        // lineKind is the type text on the settled line and writeOff the column that takes the
        // amount. money fills the in and out columns of the cash book in that order, so it must
        // contain both, one of them 0.
        const char *master, *detail, *partner, *partnerType, *state, *document, *lineKind, *writeOff, *money;
        // Separate draws for the two kinds, so the share paid is not the same function of the
        // index in both.
        int salt;
    };
    const Settlement settlements[] = {
        {SKD, "SaleSettleMaster", "SaleSettleDetail", "fstrCustomer", "客户", "fstr1", "OWarehouseMaster", "送货单", "fdblSkMoney",
         "m.fdblBillMoney, 0", 83},
        {FKD, "StockSettleMaster", "StockSettleDetail", "fstrSupply", "供应商", "fstrManualID", "IWarehouseMaster", "采购入库",
         "fdblFKMoney", "0, m.fdblBillMoney", 89},
    };
    for (const Settlement &t : settlements) {
        const QString key = QLatin1String(kinds[t.kind].code), doc = QLatin1String(kinds[kinds[t.kind].source].code);
        // The amount is decided here and nowhere else: the line and the cash book row read it back
        // from this head and therefore agree with it.
        run(QStringLiteral("with recursive %1 insert into %6 (%7, fstrBillType, %8ID, %8Name, fstrRMBType, fdblRMBHL, fbitFk, fdbl4, "
                           "fdblBillMoney, %9, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate) "
                           "select %2, '%10', o.%8ID, o.%8Name, '人民币', 1, 0, 0, %5, '未定', 0, 0, 0, 'Admin', %3 "
                           "from s join %11 o on o.%12 = %4")
                .arg(series(t.kind), num(t.kind), dateOf(t.kind), source(t.kind), part.arg(Sql::rnd(QStringLiteral("s.i"), t.salt)),
                     QLatin1String(t.master), key, QLatin1String(t.partner), QLatin1String(t.state))
                .arg(QString::fromUtf8(t.partnerType), QLatin1String(t.document), doc));
        // Joins the head just written with the document it settles, to record both the amount
        // written off and the document's full total and date.
        run(QStringLiteral("with recursive %1 insert into %4 (%5, fintOrder, fstr4, fstrSrcId, %6, fdblBillMoney, fdatBillDate) "
                           "select m.%5, 1, '%7', o.%8, m.fdblBillMoney, o.fdblBillMoney, o.fdatMakeDate "
                           "from s join %9 m on m.%5 = %2 join %10 o on o.%8 = %3")
                .arg(series(t.kind), num(t.kind), source(t.kind), QLatin1String(t.detail), key, QLatin1String(t.writeOff),
                     QString::fromUtf8(t.lineKind), doc, QLatin1String(t.master))
                .arg(QLatin1String(t.document)));
        // One cash row per settlement, with the date and amount of the head. The money text
        // decides whether the amount is entered as received or paid.
        run(QStringLiteral("with recursive %1 insert into WasteBook (BillNo, FdatMakeDate, CwName, CwBankName, CwNo, CwInMoney, "
                           "CwOutMoney, fstrMakePerson) select m.%3, m.fdatMakeDate, '现金', '现金', '', %4, 'Admin' "
                           "from s join %5 m on m.%3 = %2")
                .arg(series(t.kind), num(t.kind), key, QLatin1String(t.money), QLatin1String(t.master)));
    }

    // The counters go on after the numbers used, so a new bill never draws one of them.
    for (int k = 0; k < KindCount; ++k) {
        // Must match the widths in number(): five serial digits for the purchase orders and six
        // for the other kinds.
        const int width = k == SOD ? 5 : 6;
        // Splits each stored number into the part before the serial and the serial. 'RKD', six
        // digits of month and 000042 have 15 characters: the first 9 are the counter's period, and
        // the serial starts at position 15 - 5 = 10. The highest serial per period is stored, but
        // an existing counter that stands higher is kept. RKD comes up twice with the same result.
        // Matching numbers must end in that many digits, or the cast would fail on PostgreSQL.
        con.execute(QStringLiteral("insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) "
                                   "select '%1', substr(%2, 1, length(%2) - %3), max(cast(substr(%2, length(%2) - %4) as integer)) "
                                   "from %5 where %2 like :pattern group by substr(%2, 1, length(%2) - %3) "
                                   "on conflict (fstrBillType, fstrPeriod) do update set fintSerial = case "
                                   "when excluded.fintSerial > Base_BillCounter.fintSerial then excluded.fintSerial "
                                   "else Base_BillCounter.fintSerial end")
                        .arg(QLatin1String(kinds[k].code), QLatin1String(kinds[k].code))
                        .arg(width)
                        .arg(width - 1)
                        .arg(QLatin1String(kinds[k].master)),
                    {{QStringLiteral("pattern"), QLatin1String(kinds[k].prefix) + u'%'}});
    }
    // The bills are complete and linked from here on. What follows works in shorter transactions,
    // so an error during the audits does not take the generated rows away.
    tx.commit();

    // The reported quantity of each process row, as the output window's confirm recomputes it;
    // the confirm holds a lock per ticket, part and process until its transaction ends, so the
    // keys go in transactions of 2,000.
    if (dialect == db::Dialect::PostgreSQL) {
        say(QStringLiteral("reported quantities"));
        // The sort over all three columns gives each page a fixed place in the list, so no key is
        // passed over between pages. A page with fewer than 2,000 keys ends the loop; when the
        // number of keys is an exact multiple, one more empty page is read.
        for (int skip = 0;; skip += 2000) {
            db::Transaction step(con);
            auto r = con.exec(QStringLiteral("select count(SP_SCGL_Opr_ClsbUpdateGzd(x.t, x.b, x.p)) from (select distinct "
                                             "q.FstrTeamID as t, trim(q.Fstr1) as b, q.Fstrgx as p from WorkerQty q "
                                             "join WorkBillMaster w on w.GZD = q.FstrTeamID where w.fstrCustomerid like 'PC%' "
                                             "order by 1, 2, 3 offset :skip limit 2000) x"),
                              {{QStringLiteral("skip"), skip}});
            const int done = r.next() ? r.value(0).toInt() : 0;
            // The reader is finished before the commit, because the statement belongs to the
            // transaction being ended.
            r.finish();
            step.commit();
            if (done < 2000)
                break;
        }
    }

    // Every bill generated, in the order of the days; the last days' bills stay open.
    struct Bill
    {
        // Counted from the first day, like the days in the statements, and turned into a date when
        // the audit is requested.
        int day;
        // Kept as a number because it serves both as the index into kinds and as the order of the
        // audits within a day.
        int kind;
        QString no;
    };
    std::vector<Bill> bills;
    // Days and numbers are computed again from the indexes and not read from the tables. The list
    // thus holds just the generated bills, and bills that were in the database before are not
    // audited.
    for (int k = 0; k < KindCount; ++k) {
        const QString statement = QStringLiteral("with recursive %1 select %2, %3 from s")
                                      .arg(Sql::series(Sql::count(Kind(k))), sql.day(Kind(k), QStringLiteral("i")),
                                           sql.number(Kind(k), QStringLiteral("i")));
        auto r = con.exec(statement, bind(statement));
        while (r.next())
            bills.push_back({r.value(0).toInt(), k, r.value(1).toString()});
    }
    // The day comes first and the kind second, which keeps goods coming in ahead of goods going
    // out on the same day. The stable sort leaves bills of one kind and day in the order they were
    // read.
    std::stable_sort(bills.begin(), bills.end(), [](const Bill &a, const Bill &b) {
        return a.day != b.day ? a.day < b.day : a.kind < b.kind;
    });
    s.bills = int(bills.size());
    {
        QStringList counts;
        // Counts what is stored, one subquery per kind, with the condition that picks out the
        // generated lines.
        for (const KindDef &k : kinds)
            counts << QStringLiteral("(select count(*) from %1 d where %2)").arg(QLatin1String(k.detail), QLatin1String(k.line));
        auto r = con.exec(QStringLiteral("select ") + counts.join(QStringLiteral(" + ")));
        if (r.next())
            s.lines = r.value(0).toLongLong();
    }

    // Fresh statistics first: the audit functions' statements are planned on them.
    con.execute(QStringLiteral("analyze"));
    say(QStringLiteral("auditing %1 bills").arg(bills.size()));
    const std::vector<Period> periods = loadPeriods(con);
    // With 30 open days in a span of 3,651, bills up to day 3,621 are audited. The output reports
    // above use a limit one day lower, as they are dated a day after their ticket.
    const int lastAudited = span - o.openDays;
    const bool pg = dialect == db::Dialect::PostgreSQL;
    // The plant's receipts settle delivery notes and its payments purchase receipts: it keeps its
    // receivables and payables on those bases while its bills are audited (the audits refuse a
    // line on a bill of the other basis), then has the company's own options back.
    const std::vector<schema::CodeRule> kept{schema::readCodeRule(con, QStringLiteral("YbszCbm7")),
                                             schema::readCodeRule(con, QStringLiteral("YbszCbm10"))};
    // Written before the first batch begins. Each option keeps its name and changes its value
    // until the loop over the bills is done.
    schema::writeCodeRule(con, {kept[0].name, true, QStringLiteral("送货单")});
    schema::writeCodeRule(con, {kept[1].name, true, QStringLiteral("采购入库")});
    int inBatch = 0;
    auto batch = std::make_unique<db::Transaction>(con);
    for (const Bill &b : bills) {
        // The list is sorted by day, so the first bill past the limit ends the loop; the remaining
        // ones stay open too.
        if (b.day > lastAudited)
            break;
        const KindDef &k = kinds[b.kind];
        const QDate day = first.addDays(b.day);
        BillAuditRequest req;
        // Both receipt kinds arrive here as RKD, so one audit path handles purchase and
        // outsourcing receipts.
        req.billType = QLatin1String(k.code);
        req.billNo = b.no;
        req.flag = QStringLiteral("1");
        req.periodId = periodOf(periods, day);
        req.checkPerson = QStringLiteral("Admin");
        req.checkDate = day;
        req.masterTable = QLatin1String(k.master);
        req.stateField = QLatin1String(k.stateField);
        // The two engines are reached through the same call, so the counting below is the same for
        // both.
        const BillAuditResult res = AuditBill(con, req);
        // Success needs both a return value of 0 and an empty answer; a message with a 0 counts as
        // a refusal. Only the first refusal is kept in words, with the bill's number, as later
        // ones may follow from it.
        if (res.returnValue == 0 && res.answer.isEmpty()) {
            ++s.audited;
        } else {
            ++s.refused;
            if (s.firstRefusal.isEmpty())
                s.firstRefusal = b.no + QStringLiteral(": ") + res.answer;
        }
        // Limits the work held in one transaction. The old one is committed before the next is
        // created, and the assignment then destroys the finished object.
        if (++inBatch == 2000) {
            batch->commit();
            batch = std::make_unique<db::Transaction>(con);
            inBatch = 0;
            say(QStringLiteral("  audited up to %1").arg(day.toString(Qt::ISODate)));
        }
    }
    // Commits the remainder, which can be anything from no bill to 1,999, before the options are
    // put back.
    batch->commit();
    batch.reset();
    // Gives the company its own settings again, including the case where they equal the ones used
    // here.
    for (const schema::CodeRule &option : kept)
        schema::writeCodeRule(con, option);
    if (pg)
        con.execute(QStringLiteral("analyze"));
    return s;
}

// Exposes the table to callers without its numbers. The code RKD occurs twice; the line condition
// tells purchase receipts from outsourcing receipts.
std::vector<KindInfo> Kinds()
{
    std::vector<KindInfo> out;
    for (const KindDef &k : kinds)
        out.push_back({QLatin1String(k.code), QLatin1String(k.master), QLatin1String(k.detail), QLatin1String(k.stateField),
                       QLatin1String(k.prefix), QLatin1String(k.line)});
    return out;
}

// Has one bill audited, or handled otherwise as the flag says, and returns the engine's answer. A
// refusal is a return value, while an unknown or malformed type raises a DbError. The master table
// and state field matter on the simple edition only; the server function needs just the type.
BillAuditResult AuditBill(db::Connection &con, const BillAuditRequest &req)
{
    if (con.dialect() != db::Dialect::PostgreSQL) {
        // Works on a copy because the request is const. A caller that knows the table, as Generate
        // does, is taken at its word; for others the table and state field are looked up by type,
        // and a type that is not found ends in an error.
        BillAuditRequest local = req;
        if (local.masterTable.isEmpty()) {
            const simpleaudit::BillType *type = simpleaudit::FindBillType(req.billType);
            if (!type)
                throw db::DbError(QStringLiteral("[BILL_TYPE] 单据类型不正确: %1").arg(req.billType));
            local.masterTable = QLatin1String(type->masterTable);
            local.stateField = QLatin1String(type->stateField);
        }
        return LocalBillAudit(con, local);
    }
    // The type names its server function: letters only, as every audit code is.
    if (req.billType.isEmpty() || req.billType.size() > 8
        || std::any_of(req.billType.begin(), req.billType.end(), [](QChar c) { return !(c >= u'A' && c <= u'Z'); }))
        throw db::DbError(QStringLiteral("[BILL_TYPE] 单据类型不正确: %1").arg(req.billType));
    BillAuditResult res;
    // A function name cannot be a bound parameter, so the type is put into the text, which is why
    // it was limited to capital letters just before. The bill number, the person and the other
    // arguments are bound. returnstr is passed in as well, since the call names all the function's
    // arguments, and its result is read from the second column.
    auto r = con.exec(QStringLiteral("select return_value, returnstr from SP_CALC_%1(flag => :f, kjqj => :p, djh => :no, "
                                     "checkperson => :u, checkdate => :d, returnstr => :r)")
                          .arg(req.billType),
                      {{QStringLiteral("f"), req.flag},
                       {QStringLiteral("p"), req.periodId},
                       {QStringLiteral("no"), req.billNo},
                       {QStringLiteral("u"), req.checkPerson},
                       {QStringLiteral("d"), QDateTime(req.checkDate, QTime(0, 0))},
                       {QStringLiteral("r"), QString()}});
    // If the function returns no row, the result keeps its initial values.
    if (r.next()) {
        res.returnValue = r.value(0).toInt();
        res.answer = r.value(1).toString();
    }
    return res;
}

// Returns one text per difference found and an empty list when ledgers and bills agree. The
// comparisons look at generated rows by their prefixes, so other bills neither help nor disturb,
// but a ledger row on a generated material is noticed even without a bill behind it.
QStringList CheckLedgers(db::Connection &con)
{
    QStringList out;
    // Each comparison: the stored figure (rows k, q) against the figure the bills give (rows k, q),
    // per key; a key missing on one side counts 0 there, so a stray row shows too.
    auto compare = [&](const QString &what, const QString &stored, const QString &fromBills) {
        // Both sides are stacked in one list with the other side's figure set to 0 and then summed
        // per key, which does the work of a full outer join on either engine. The tolerance is
        // half a cent: 100.00 against 99.99 is reported, while a rounding rest of 0.004 is not. At
        // most five differences per comparison are listed.
        auto r = con.exec(QStringLiteral("select k, sum(l), sum(b) from (select k, q as l, 0 as b from (%1) x union all "
                                         "select k, 0, q from (%2) y) u group by k "
                                         "having abs(sum(l) - sum(b)) > 0.005 order by k limit 5")
                              .arg(stored, fromBills));
        while (r.next())
            out << QStringLiteral("%1 %2: stored %3, from the bills %4")
                       .arg(what, r.value(0).toString(), r.value(1).toString(), r.value(2).toString());
    };
    // Expects the master table under the alias m and treats a null flag as not audited. The
    // fragments below all build on it.
    const QString audited = QStringLiteral("coalesce(m.fbitIsCheck, 0) <> 0");
    // This and the following fragments start at the from clause and end inside the where, so a
    // comparison can put its own select in front and add further conditions with and. The material
    // filter leaves the outsourcing receipts out, since their lines carry ticket numbers.
    const QString receipts = QStringLiteral("from IWarehouseDetail d join IWarehouseMaster m on m.RKD = d.RKD where %1 "
                                            "and d.fstrProductID like 'PM%'").arg(audited);
    const QString issues = QStringLiteral("from DrawMatDetail d join DrawMatMaster m on m.LLD = d.LLD where %1 "
                                          "and d.fstrProductID like 'PM%'").arg(audited);
    const QString made = QStringLiteral("from ProductIWDetail d join ProductIWMaster m on m.PKD = d.PKD where %1 "
                                        "and d.fstrProductID like 'PM%'").arg(audited);
    const QString delivered = QStringLiteral("from OWarehouseDetail d join OWarehouseMaster m on m.CKD = d.CKD where %1 "
                                             "and d.fstrProductID like 'PM%'").arg(audited);

    // Receipts count with their stock quantity fdbl4 and requisitions with a minus sign, so the
    // sum per material is what should be on hand.
    compare(QStringLiteral("stock of"),
            QStringLiteral("select fstrProductID as k, fdblSl as q from Kcgl_CalcKc where fstrProductID like 'PM%'"),
            QStringLiteral("select d.fstrProductID as k, d.fdbl4 as q %1 union all "
                           "select d.fstrProductID, -d.fdblProductQuantity %2").arg(receipts, issues));
    // Compares the number of ledger rows with the number of bill lines. It catches what the sums
    // can hide, such as a line booked twice and taken back once too often: a bill with three lines
    // must have three movements.
    compare(QStringLiteral("movements of"),
            QStringLiteral("select fstrBillType || ' ' || fstrBillNo as k, 1 as q from Kcgl_CalcKc where fstrProductID like 'PM%'"),
            QStringLiteral("select 'RKD ' || d.RKD as k, 1 as q %1 union all select 'LLD ' || d.LLD, 1 %2").arg(receipts, issues));
    const bool pg = con.dialect() == db::Dialect::PostgreSQL;
    // The simple edition books no stock for a sales return; the server brings it back in.
    const QString returned = QStringLiteral("from ReOWarehouseDetail d join ReOWarehouseMaster m on m.ROW = d.ROW where %1 "
                                            "and d.fstrProductID like 'PM%'").arg(audited);
    // The return part is added with its own arg call on PostgreSQL only, so the simple edition is
    // measured by what it books.
    compare(QStringLiteral("finished goods of"),
            QStringLiteral("select fstrProductID as k, fdblSl as q from Kcgl_CalcCPKc where fstrProductID like 'PM%'"),
            QStringLiteral("select d.fstrProductID as k, d.fdblProductQuantity as q %1 union all "
                           "select d.fstrProductID, -d.fdblProductQuantity %2").arg(made, delivered) +
                (pg ? QStringLiteral(" union all select d.fstrProductID, d.fdblProductQuantity %1").arg(returned) : QString()));
    compare(QStringLiteral("finished-goods movements of"),
            QStringLiteral("select fstrBillType || ' ' || fstrBillNo as k, 1 as q from Kcgl_CalcCPKc where fstrProductID like 'PM%'"),
            QStringLiteral("select 'PKD ' || d.PKD as k, 1 as q %1 union all select 'CKD ' || d.CKD, 1 %2").arg(made, delivered) +
                (pg ? QStringLiteral(" union all select 'ROW ' || d.ROW, 1 %1").arg(returned) : QString()));
    // The key is the order number, a slash and the line. The line reference is stored as text on
    // the receipt and trimmed, as a blank would make it a different key.
    compare(QStringLiteral("arrived on order line"),
            QStringLiteral("select SOD || '/' || cast(fintOrder as text) as k, coalesce(fdblArriveQuantity, 0) as q "
                           "from StockOrderDetail where fstrProductID like 'PM%'"),
            QStringLiteral("select d.FstrSrcId || '/' || trim(d.FstrSrcOrder) as k, d.fdbl5 as q %1").arg(receipts));
    // The audited outsourcing receipts' lines (their payables and open amounts are kept on the server).
    const QString outsourced = QStringLiteral("from IWarehouseDetail d join IWarehouseMaster m on m.RKD = d.RKD where %1 "
                                              "and m.fstr4 = '发外入库' and m.fstrSupplyID like 'PS%'").arg(audited);
    // What the audited payments wrote off each receipt, the receipts each delivery note.
    const QString paid = QStringLiteral("select d.fstrSrcId as k, -d.fdblFKMoney as q from StockSettleDetail d "
                                        "join StockSettleMaster m on m.FKD = d.FKD where %1 and m.fstrSupplyID like 'PS%'").arg(audited);
    const QString received = QStringLiteral("select d.fstrSrcId as k, -d.fdblSkMoney as q from SaleSettleDetail d "
                                            "join SaleSettleMaster m on m.SKD = d.SKD where %1 and m.fstrCustomerID like 'PC%'").arg(audited);
    // Both columns must show the same open amount. On the server it is the audited receipt less
    // the audited payments, with outsourcing receipts added; the simple edition is compared with
    // the receipt amounts alone.
    for (const char *column : {"fdblwqJE1", "fdblwqJE2"})
        compare(QStringLiteral("open amount (%1) of receipt").arg(QLatin1String(column)),
                QStringLiteral("select RKD as k, coalesce(%1, 0) as q from IWarehouseMaster where fstrSupplyID like 'PS%'")
                    .arg(QLatin1String(column)),
                QStringLiteral("select d.RKD as k, d.fdblProductMoney as q %1").arg(receipts) +
                    (pg ? QStringLiteral(" union all ") + paid + QStringLiteral(" union all select d.RKD, d.fdblProductMoney ") + outsourced
                        : QString()));
    // Output rows of the generated tickets: each wage the quantity at the row's piece rate.
    const QString output = QStringLiteral("from WorkerQty q join WorkBillMaster w on w.GZD = q.FstrTeamID "
                                          "where w.fstrCustomerid like 'PC%'");
    // The process rows the audited outsourcing orders name are marked ordered, the others not.
    compare(QStringLiteral("ordered mark on process row"),
            QStringLiteral("select r.GZD || ' ' || r.fstrGx || ' ' || cast(r.fintOrder as text) as k, "
                           "case when coalesce(r.fbitPg, 0) <> 0 then 1 else 0 end as q from WorkbillGx r "
                           "join WorkBillMaster w on w.GZD = r.GZD where w.fstrCustomerid like 'PC%'"),
            QStringLiteral("select d.fstrSrcId || ' ' || d.fstr2 || ' ' || cast(d.fintOrder1 as text) as k, 1 as q "
                           "from Scgl_WaixieDetail d join Scgl_WaixieMaster m on m.WXD = d.WXD where %1 "
                           "and m.fstrSupplyID like 'PS%'").arg(audited));
    // Both sides come from the same rows, so this tests the arithmetic of each row: 50 sheets at
    // 0.05 must be stored as 2.50. Without output rows there is nothing to compare and nothing is
    // reported.
    compare(QStringLiteral("wage of output row"), QStringLiteral("select q.wwd as k, q.Fdblwage as q %1").arg(output),
            QStringLiteral("select q.wwd as k, round(q.Fdblqty * q.Fdblwageprice, 4) as q %1").arg(output));
    if (!pg)
        return out; // the simple edition keeps no open amounts of delivery notes, invoices nor postings views

    // The same kind of fragments for sales and purchase invoices, needed by the server's checks
    // alone.
    const QString invoiced = QStringLiteral("from SaleBillDetail d join SaleBillMaster m on m.SSD = d.SSD where %1 "
                                            "and d.fstrProductID like 'PM%'").arg(audited);
    const QString billed = QStringLiteral("from Cggl_CgglFareDetail d join Cggl_CgglFareMaster m on m.CFD = d.CFD where %1 "
                                          "and d.fstrProductID like 'PM%'").arg(audited);
    // What was delivered less what was received and returned: 1000.00 delivered, 500.00 paid and
    // 30.00 sent back must leave 470.00 open.
    compare(QStringLiteral("open amount of delivery note"),
            QStringLiteral("select CKD as k, coalesce(fdblwq2, 0) as q from OWarehouseMaster where fstrCustomerID like 'PC%'"),
            QStringLiteral("select d.CKD as k, d.fdblProductMoney as q %1 union all %2 union all "
                           "select d.fstrSrcId, -d.fdblProductMoney %3").arg(delivered, received, returned));
    // The quantity already invoiced stands in fstrobligate1 of the delivery line, and audited
    // invoices alone may raise it.
    compare(QStringLiteral("invoiced on delivery line"),
            QStringLiteral("select CKD || '/' || cast(fintOrder as text) as k, coalesce(fstrobligate1, 0) as q "
                           "from OWarehouseDetail where fstrProductID like 'PM%'"),
            QStringLiteral("select d.fstrSrcId || '/' || trim(d.fstrSrcOrder) as k, d.fdblProductQuantity as q %1").arg(invoiced));
    // The returned quantity stands in Fdblwidth, whatever the name suggests. The line reference is
    // a number on this side and is cast to text for the key.
    compare(QStringLiteral("returned on delivery line"),
            QStringLiteral("select CKD || '/' || cast(fintOrder as text) as k, coalesce(Fdblwidth, 0) as q "
                           "from OWarehouseDetail where fstrProductID like 'PM%'"),
            QStringLiteral("select d.fstrSrcId || '/' || cast(d.fstrSrcIdOrder as text) as k, d.fdblProductQuantity as q %1")
                .arg(returned));
    // The purchase side of the same rule: fdblKpQuantity on the receipt line must equal the sum of
    // its audited invoice lines.
    compare(QStringLiteral("invoiced on receipt line"),
            QStringLiteral("select RKD || '/' || cast(fintOrder as text) as k, coalesce(fdblKpQuantity, 0) as q "
                           "from IWarehouseDetail where fstrProductID like 'PM%'"),
            QStringLiteral("select d.fstrSrcId || '/' || trim(d.fstrSrcOrder) as k, d.fdblproductquantity as q %1").arg(billed));
    // An invoice that is not audited counts as 0 on the stored side, because the other side sums
    // audited invoices only; otherwise each open invoice would show as a difference. The plant's
    // receipts settle delivery notes, so no payment is subtracted from the invoice lines.
    compare(QStringLiteral("open amount of sales invoice"),
            QStringLiteral("select SSD as k, case when coalesce(fbitIsCheck, 0) <> 0 then coalesce(fdblBillMoney, 0) - "
                           "coalesce(fdblSkMoney, 0) else 0 end as q from SaleBillMaster where fstrCustomerID like 'PC%'"),
            QStringLiteral("select d.SSD as k, d.fdblProductMoney as q %1").arg(invoiced));
    // Here the stored column itself must be 0 for an invoice that is not yet audited.
    compare(QStringLiteral("open amount of purchase invoice"),
            QStringLiteral("select CFD as k, coalesce(fdblwqje1, 0) as q from Cggl_CgglFareMaster where fstrSupplyID like 'PS%'"),
            QStringLiteral("select d.CFD as k, d.fdblProductMoney as q %1").arg(billed));
    // The postings per partner, each basis on its own.
    const QString payments = QStringLiteral("select m.fstrSupplyID as k, -m.fdblBillMoney as q from StockSettleMaster m "
                                            "where %1 and m.fstrSupplyID like 'PS%'").arg(audited);
    // Money received per customer, negative as it lowers the receivable. It takes the amount from
    // the head, where received above takes it from the lines.
    const QString moneyIn = QStringLiteral("select m.fstrCustomerID as k, -m.fdblBillMoney as q from SaleSettleMaster m "
                                           "where %1 and m.fstrCustomerID like 'PC%'").arg(audited);
    // On the receipt basis a supplier is owed the audited receipts and outsourcing receipts less
    // the payments.
    compare(QStringLiteral("payables posted for"),
            QStringLiteral("select fstrSupplyid as k, fdblRkAmount as q from cwgl_calcyfk "
                           "where coalesce(fbitIscheck, 0) <> 0 and fstrSupplyid like 'PS%'"),
            QStringLiteral("select m.fstrSupplyID as k, d.fdblProductMoney as q %1 union all %2 union all "
                           "select m.fstrSupplyID, d.fdblProductMoney %3").arg(receipts, payments, outsourced));
    // Matches the quantity that came back with the outsourcing order's line; fdbl3 was written as
    // 0 when the order was generated.
    compare(QStringLiteral("received on outsourcing line"),
            QStringLiteral("select d.WXD || '/' || cast(d.fintOrder as text) as k, coalesce(d.fdbl3, 0) as q "
                           "from Scgl_WaixieDetail d join Scgl_WaixieMaster m on m.WXD = d.WXD where m.fstrSupplyID like 'PS%'"),
            QStringLiteral("select d.FstrSrcId || '/' || d.FstrSrcOrder as k, d.fdblProductQuantity as q %1").arg(outsourced));
    // The invoice basis of the same view has its own amount column. Payments lower it too, whereas
    // uninvoiced receipts do not raise it.
    compare(QStringLiteral("invoiced payables posted for"),
            QStringLiteral("select fstrSupplyid as k, fdblFpAmount as q from cwgl_calcyfk "
                           "where coalesce(fbitIscheck, 0) <> 0 and fstrSupplyid like 'PS%'"),
            QStringLiteral("select m.fstrSupplyID as k, d.fdblProductMoney as q %1 union all %2").arg(billed, payments));
    // Covers the delivery basis without the money received, which is compared by its bill type in
    // the last check of this method.
    compare(QStringLiteral("receivables posted for"),
            QStringLiteral("select fstrCustomerid as k, fdblSigned as q from cwgl_calcysk "
                           "where coalesce(fbitIscheck, 0) <> 0 and fstrBasis = '送货单' and fstrCustomerid like 'PC%'"),
            QStringLiteral("select m.fstrCustomerID as k, d.fdblProductMoney as q %1 union all "
                           "select m.fstrCustomerID, -d.fdblProductMoney %2").arg(delivered, returned));
    // The invoice basis has rows of its own in the view, told apart by fstrBasis, so deliveries
    // and invoices must not be added together.
    compare(QStringLiteral("invoiced receivables posted for"),
            QStringLiteral("select fstrCustomerid as k, fdblSigned as q from cwgl_calcysk "
                           "where coalesce(fbitIscheck, 0) <> 0 and fstrBasis = '销售发票' and fstrCustomerid like 'PC%'"),
            QStringLiteral("select m.fstrCustomerID as k, d.fdblProductMoney as q %1").arg(invoiced));
    // Tickets: the ordered quantity the audited tickets took from each order line; the stored
    // figures of every generated ticket against the same figures worked from the sources, and
    // its sales against the audited notes' lines and returns.
    compare(QStringLiteral("ticketed on order line"),
            QStringLiteral("select YWD || '/' || cast(fintOrder as text) as k, coalesce(fdblxs2, 0) as q "
                           "from OperationDetail where FstrproductId like 'PM%'"),
            QStringLiteral("select trim(p.fstrYWD) || '/' || trim(p.fstrYwdXh) as k, p.fdblProductQuantity as q "
                           "from WorkbillProduct p join WorkBillMaster m on m.GZD = p.GZD where %1 and p.fstrProductID like 'PM%'")
                .arg(audited));
    // The quantity reported on each process row of a ticket's part: its output rows' sum.
    const QString generated = QStringLiteral("join WorkBillMaster w on w.GZD = r.GZD where w.fstrCustomerid like 'PC%'");
    // The key is ticket, part and process. Printing rows stand in a separate table and get the
    // fixed process name '印刷', the name the output rows use for them. A process without output,
    // such as one sent out, must show 0.
    compare(QStringLiteral("reported on process row"),
            QStringLiteral("select r.GZD || ' ' || r.fstrBj || ' 印刷' as k, coalesce(r.fdblSbQty, 0) as q from WorkBillPGx r %1 "
                           "union all select r.GZD || ' ' || r.fstrBj || ' ' || r.fstrGx, coalesce(r.fdblSbQty, 0) "
                           "from WorkbillGx r %1").arg(generated),
            QStringLiteral("select q.FstrTeamID || ' ' || trim(q.Fstr1) || ' ' || q.Fstrgx as k, q.Fdblqty as q %1").arg(output));
    // An array expression that restricts both the stored and the reworked figures to the generated
    // tickets.
    const QString tickets = QStringLiteral("array(select GZD from WorkBillMaster where fstrCustomerid like 'PC%')");
    // Turns the six figure columns into six rows per ticket, keyed by ticket and column name, so
    // that one comparison covers them and a difference names its figure. The marker stays open for
    // the source the figures are read from.
    const QString figures = QStringLiteral("select f.GZD || ' ' || x.n as k, coalesce(case x.n when 'money' then f.money "
                                           "when 'cl' then f.cl when 'fw' then f.fw when 'staff' then f.staff when 'a2' then f.a2 "
                                           "else f.a3 end, 0) as q from %1 f cross join (values ('money'), ('cl'), ('fw'), "
                                           "('staff'), ('a2'), ('a3')) x(n)");
    // Compares the stored table with the function that works the same figures out from the
    // sources, through one select so that both are read alike.
    compare(QStringLiteral("ticket figure"),
            figures.arg(QStringLiteral("(select * from Cwgl_TicketFigures where GZD = any(%1))").arg(tickets)),
            figures.arg(QStringLiteral("cwgl_ticket_costs_worked(%1)").arg(tickets)));
    // A ticket's sales are the audited delivery lines naming it, less their returns without tax. A
    // return names the delivery line and not the ticket, so it is led to the ticket through that
    // line, and both the return and the delivery note must be audited to count.
    compare(QStringLiteral("ticket sales of"),
            QStringLiteral("select GZD as k, coalesce(money, 0) as q from Cwgl_TicketFigures where GZD = any(%1)").arg(tickets),
            QStringLiteral("select d.FstrSrcId as k, d.Fdbl1 - d.fdbl3 as q %1 and d.fstrSrcType = 'GZD' union all "
                           "select d.FstrSrcId, -(r.fdblWBMoney - r.fdblslRMBMoney) from ReOWarehouseDetail r "
                           "join ReOWarehouseMaster rm on rm.ROW = r.ROW join OWarehouseDetail d on d.CKD = r.fstrSrcId "
                           "and d.fintOrder = r.fstrSrcIdOrder join OWarehouseMaster m on m.CKD = d.CKD "
                           "where coalesce(rm.fbitIsCheck, 0) <> 0 and %2 and d.fstrSrcType = 'GZD' and d.fstrProductID like 'PM%'")
                .arg(delivered, audited));
    // Compares the receipts' postings as signed amounts, so a receipt of 500.00 must stand as
    // -500.00.
    compare(QStringLiteral("money received posted for"),
            QStringLiteral("select fstrCustomerid as k, fdblSigned as q from cwgl_calcysk "
                           "where coalesce(fbitIscheck, 0) <> 0 and fstrBillType = '收款单' and fstrCustomerid like 'PC%'"),
            moneyIn);
    return out;
}

// Condenses the generated data and its stock ledgers into one line of figures, so that two plants
// from the same options can be compared as text. The order of the figures is part of the format.
QString Fingerprint(db::Connection &con)
{
    // Finished-goods movements are limited to receipts and deliveries, as sales returns are booked
    // by the server alone and would make the editions differ. For the same reason the ticket on a
    // requisition line is looked for in both columns, the full edition's and the simple edition's.
    auto r = con.exec(QStringLiteral(
        "select (select count(*) from Kcgl_CalcKc where fstrProductID like 'PM%'), "
        "(select sum(fdblSl) from Kcgl_CalcKc where fstrProductID like 'PM%'), "
        "(select sum(fdblSl) from Kcgl_CalcCPKc where fstrProductID like 'PM%' and fstrBillType in ('PKD', 'CKD')), "
        "(select sum(fdblBillMoney) from OWarehouseMaster where fstrCustomerID like 'PC%'), "
        "(select sum(fdblBillMoney) from IWarehouseMaster where fstrSupplyID like 'PS%'), "
        "(select sum(fdblMoney) from OperationDetail where FstrproductId like 'PM%'), "
        "(select count(*) from DrawMatDetail where fstrProductID like 'PM%'), "
        "(select sum(fdblBillMoney) from BGJMaster where fstrCustomerID like 'PC%'), "
        "(select sum(fdblBillMoney) from SaleBillMaster where fstrCustomerID like 'PC%'), "
        "(select sum(fdblBillMoney) from Cggl_CgglFareMaster where fstrSupplyID like 'PS%'), "
        "(select sum(fdblBillMoney) from ReOWarehouseMaster where fstrCustomerID like 'PC%'), "
        "(select sum(fdblBillMoney) from SaleSettleMaster where fstrCustomerID like 'PC%'), "
        "(select sum(fdblBillMoney) from StockSettleMaster where fstrSupplyID like 'PS%'), "
        "(select sum(fdblBillMoney) from WorkBillMaster where fstrCustomerid like 'PC%'), "
        "(select sum(fdblBillMoney) from Scgl_WaixieMaster where fstrSupplyID like 'PS%'), "
        "(select count(*) from OWarehouseDetail where fstrSrcType = 'GZD' and FstrSrcId like '4%' and fstrProductID like 'PM%'), "
        "(select count(*) from DrawMatDetail where fstrProductID like 'PM%' "
        "and coalesce(nullif(trim(fstr1), ''), nullif(trim(fdstr1), '')) like '4%'), "
        // Last: the output wages, which only the full edition reports.
        "(select sum(q.Fdblwage) from WorkerQty q join WorkBillMaster w on w.GZD = q.FstrTeamID where w.fstrCustomerid like 'PC%')"));
    // Each figure is written with two decimals, so the engines' different number types do not show
    // in the text. A sum over no rows is null and comes out as 0.00, as the output wages do on the
    // simple edition.
    QStringList parts;
    if (r.next())
        for (int i = 0; i < r.columnCount(); ++i)
            parts << QString::number(r.value(i).toDouble(), 'f', 2);
    return parts.join(u'|');
}

} // namespace plant
