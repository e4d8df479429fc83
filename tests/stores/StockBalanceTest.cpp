// The stock ledger's per-key balances stay the sums of the movements, and the stock lists read
// from them answer what the lists summed over every movement answered, through un-audit and
// audit of each kind of bill that moves stock, on both engines.
#include "core/BillAudit.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/SimpleAudit.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "stores/Stora_ProductStock_Rules.h"
#include "tests/support/AuditUnwind.h"
#include "tests/support/DemoDays.h"
#include "tests/support/SecondConnection.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QDateTime>
#include <QTest>

using testsupport::ScratchDb;

namespace {

// Points the process-wide connection, edition and login at one test's database, and undoes that
// when it goes out of scope. Declare it after the scratch database, as the tests do: it is then
// destroyed first, so the common connection is cleared while the database still exists.
struct Session
{
    explicit Session(db::Connection &con)
    {
        SetCommonConnection(&con);
        // The edition follows the engine: SQLite runs as Simple, anything else as Full.
        // disagreement() branches on the same dialect when it picks which lists to compare.
        SetEdition(con.dialect() == db::Dialect::SQLite ? Edition::Simple : Edition::Full);
        LoginUserName = QStringLiteral("Admin");
        LoginUserId = QStringLiteral("1");
        LoginDate = QDate::currentDate();
        // The period is the login month, so a login on 15 March 2026 gives 202603. audit() hands
        // this period and the same login date to each request, which keeps the two in step.
        CurrentPeriodId = LoginDate.toString(QStringLiteral("yyyyMM"));
        schema::ensureAccountPeriods(con, LoginDate);
    }
    ~Session()
    {
        ResetLoginContext();
        SetEdition(Edition::Full);
        // Cleared so that no later code finds a pointer to a connection that ends with the test.
        SetCommonConnection(nullptr);
    }
};

// The rows of a statement as text, numbers to 4 decimals (the stored precision).
QStringList table(db::Connection &con, const QString &sql, const QVariantMap &params = {})
{
    // Each row becomes one string with its cells joined by a bar, so two result sets compare as
    // plain string lists. The order of rows counts: nothing is sorted here, and both statements
    // must deliver the same order.
    QStringList out;
    db::Result r = con.exec(sql, params);
    while (r.next()) {
        QStringList cells;
        for (int i = 0; i < r.columnCount(); ++i) {
            const QVariant v = r.value(i);
            // Only these three types are formatted as figures; other values, dates among them,
            // keep their own text. A count therefore comes back as 2.000000 and not 2, which
            // callers comparing with a literal must expect.
            const bool number = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int;
            // Figures at the ledger's six places: a sum and a running balance of the same
            // six-place amounts may round apart at four, half a unit of the fifth place away.
            QString text = v.isNull() ? QStringLiteral("∅") : number ? QString::number(v.toDouble(), 'f', 6) : v.toString();
            // A tiny negative rest such as -0.0000001 prints with its sign at six places. It is
            // folded into plain zero so that it equals a true zero on the other side.
            if (text == QLatin1String("-0.000000"))
                text = QStringLiteral("0.000000");
            cells << text;
        }
        out << cells.join(u'|');
    }
    return out;
}

// The balances as the movements define them.
const char *const MaterialSums =
    "select fstrProductID, coalesce(fstrProductStyle, ''), coalesce(fstrDefine, ''), coalesce(fstrOhID, ''), max(fstrOhName),"
    " sum(coalesce(fdblSl, 0)), sum(coalesce(fdblJs, 0)), sum(coalesce(fdblMoney, 0)), count(*),"
    " sum(case when coalesce(fdblSl, 0) <> 0 or coalesce(fdblJs, 0) <> 0 then 1 else 0 end),"
    " max(case when fdblSl > 0 then fdatDate end), max(case when fdblSl < 0 then fdatDate end)"
    " from Kcgl_CalcKc where fstrProductID is not null"
    " group by fstrProductID, coalesce(fstrProductStyle, ''), coalesce(fstrDefine, ''), coalesce(fstrOhID, '') order by 1, 2, 3, 4";
// The same twelve columns in the same order as MaterialSums, since cells are compared by position.
// The keys are read without coalesce, so a null stored as a key would show up as a difference from
// the blank text in the sums. There is no filter either: a balance row whose movements are all
// gone appears as an extra row and fails the comparison.
const char *const MaterialBalances =
    "select fstrProductID, fstrProductStyle, fstrDefine, fstrOhID, fstrOhName, fdblSl, fdblJs, fdblMoney, fintRows, fintNonZero,"
    " fdatLastIn, fdatLastOut from Kcgl_StockBalance order by 1, 2, 3, 4";
// Goods keys are trimmed before grouping and a null customer counts as blank, so 'CP1' and 'CP1 '
// add up in one row. Movements with a blank product belong to no balance and are left out.
const char *const GoodsSums =
    "select trim(coalesce(fstrCustomerID, '')), trim(fstrProductID), coalesce(trim(fstrProductStyle), ''),"
    " coalesce(trim(fstrDefine), ''), sum(coalesce(fdblSl, 0)), count(*), max(case when fdblSl > 0 then fdatDate end)"
    " from Kcgl_CalcCPKc where trim(coalesce(fstrProductID, '')) <> ''"
    " group by 1, 2, 3, 4 order by 1, 2, 3, 4";
// The keys are read as stored, without trimming, so they match GoodsSums only if the balances hold
// them already trimmed and never null.
const char *const GoodsBalances =
    "select fstrCustomerID, fstrProductID, fstrProductStyle, fstrDefine, fdblSl, fintRows, fdatLastIn"
    " from Kcgl_CPStockBalance order by 1, 2, 3, 4";

// The lists as they were worked out before, over every movement of the ledger view.
const char *const OldMaterialList =
    "select l.p, p.fstrProductName, l.s, l.d, l.o, l.oh, coalesce(nullif(l.unit, ''), p.fstrProductUnit), l.js, l.sl,"
    " p.fstrProductUnit, p.fstrparentproductname,"
    " (select cast(:d as date) - cast(max(k.fdatDate) as date) from Kcgl_CalcKc k"
    "   where k.fstrProductID = l.p and coalesce(k.fstrProductStyle, '') = l.s and coalesce(k.fstrDefine, '') = l.d"
    "     and coalesce(k.fstrOhID, '') = l.o and k.fdblSl < 0 and k.fdatDate < cast(:d as date) + 1)"
    " from (select v.fstrProductID as p, v.fstrProductStyle as s, v.fstrDefine as d, v.fstrOhID as o, max(v.fstrOhName) as oh,"
    "        max(v.fstrUnit) as unit, sum(v.fdblSl) as sl, sum(v.fdblJs) as js from Kcgl_StockLedger_View v"
    "       where v.fdatDate < cast(:d as date) + 1 group by 1, 2, 3, 4) l"
    " join Product p on p.fstrProductID = l.p where l.sl <> 0 or l.js <> 0 order by 1, 3, 4, 5";
// There is no order by here: the function itself has to return its rows by product, style, define
// and fstrOhID, as the old statement does, or the row by row comparison fails.
const char *const NewMaterialList = "select * from SP_Stor_Rpt_MatStorList('', '', '', :d)";
// Each movement is first given a kind, then summed by it. Anything before the start day is
// opening, and so is a QC row whatever its date: for a period from 1 March, a receipt of 28
// February is QC and one of 1 March is RKD. LLD splits into LLD and TLD by fbitRedOrBlue. RIW and
// LLD are negated to show outgoing stock as positive figures. OTHER has no column of its own and
// shows only in the closing sums. A row stays if it has an opening figure or any movement in the
// period.
const char *const OldInOut =
    "with led as (select v.fstrProductID, v.fstrProductStyle, v.fstrDefine, v.fdblSl, v.fdblJs, v.fstrUnit,"
    "   case when v.fdatDate < cast(:s as date) or v.fstrBillType = 'QC' then 'QC' when v.fstrBillType = 'LLD' then"
    "     case when coalesce(r.fbitRedOrBlue, 0) <> 0 then 'TLD' else 'LLD' end"
    "   when v.fstrBillType in ('RKD', 'RIW', 'PDD') then v.fstrBillType else 'OTHER' end as kind"
    "  from Kcgl_StockLedger_View v join Product p on p.fstrProductID = v.fstrProductID"
    "  left join DrawMatMaster r on v.fstrBillType = 'LLD' and r.LLD = v.fstrBillNo"
    " where v.fdatDate < cast(:e as date) + 1)"
    " select l.fstrProductID, max(p.fstrProductName), l.fstrProductStyle, max(p.fstrProductUnit),"
    "  coalesce(max(nullif(l.fstrUnit, '')), max(p.fstrProductUnit)), l.fstrDefine,"
    "  sum(case when kind = 'QC' then l.fdblJs else 0 end), sum(case when kind = 'QC' then l.fdblSl else 0 end),"
    "  sum(case when kind = 'RKD' then l.fdblJs else 0 end), sum(case when kind = 'RKD' then l.fdblSl else 0 end),"
    "  -sum(case when kind = 'RIW' then l.fdblJs else 0 end), -sum(case when kind = 'RIW' then l.fdblSl else 0 end),"
    "  -sum(case when kind = 'LLD' then l.fdblJs else 0 end), -sum(case when kind = 'LLD' then l.fdblSl else 0 end),"
    "  sum(case when kind = 'TLD' then l.fdblJs else 0 end), sum(case when kind = 'TLD' then l.fdblSl else 0 end),"
    "  sum(case when kind = 'PDD' then l.fdblJs else 0 end), sum(case when kind = 'PDD' then l.fdblSl else 0 end),"
    "  sum(l.fdblJs), sum(l.fdblSl)"
    " from led l join Product p on p.fstrProductID = l.fstrProductID"
    " group by l.fstrProductID, l.fstrProductStyle, l.fstrDefine"
    " having sum(case when kind = 'QC' then abs(l.fdblSl) + abs(l.fdblJs) else 0 end) <> 0 or bool_or(kind <> 'QC')"
    " order by 1, 3, 6";
// Takes the same two days as OldInOut and must return its rows by product, style and define
// without an order by here.
const char *const NewInOut = "select * from SP_Kcgl_Rpt_CKZ(:s, :e, '', '')";
// Stock is the opening rows of CpStockInit plus the ledger's movements up to the end of the day.
// Comparing with the day plus one keeps movements at any hour: for 5 March, one at 10:00 on the
// 5th counts and one at midnight starting the 6th does not. An opening row without a date counts
// on every day, and keys that sum to zero are dropped.
const char *const OldGoodsList =
    "select coalesce(max(c.fstrCustomerName), ''), s.customer, s.item, coalesce(max(p.fstrCpName), max(s.name), ''), s.style,"
    "  s.define, sum(s.qty), coalesce(max(p.fstrCpUnit), max(s.unit), ''), coalesce(max(p.fstrCpUnit), max(s.unit), '')"
    " from (select trim(coalesce(i.fstrCustomerid, '')) as customer, trim(i.fstrProductID) as item,"
    "        coalesce(trim(i.fstrproductstyle), '') as style, coalesce(trim(i.fstrdefine), '') as define,"
    "        coalesce(i.Fdblqcsl, 0) as qty, i.fstrproductname as name, i.fstrProductunit as unit from CpStockInit i"
    "       where trim(coalesce(i.fstrProductID, '')) <> '' and (i.fdatPdDate is null or i.fdatPdDate < cast(:d as date) + 1)"
    "      union all"
    "      select trim(coalesce(k.fstrCustomerID, '')), trim(k.fstrProductID), coalesce(trim(k.fstrProductStyle), ''),"
    "        coalesce(trim(k.fstrDefine), ''), coalesce(k.fdblSl, 0), null, null from Kcgl_CalcCPKc k"
    "       where trim(coalesce(k.fstrProductID, '')) <> '' and k.fdatDate < cast(:d as date) + 1) s"
    " left join Customer c on c.fstrCustomerID = s.customer left join Base_CpName p on p.fstrCpid = s.item"
    " group by s.customer, s.item, s.style, s.define having sum(s.qty) <> 0 order by 2, 3, 5, 6";
// The function's own row order must be customer, item, style, define, to match the old
// statement's.
const char *const NewGoodsList = "select * from SP_Kcgl_Rpt_CPKcfintList(:d, '', '')";
// SQLite only, and without a day parameter: it sums the whole ledger and counts the days up to
// today in local time. The zero test rounds to six places first, so a floating-point rest of
// 0.00000001 does not keep an emptied row in the list. An opening row counts as a last receipt
// even when its quantity is not above zero.
const char *const OldSimpleMaterials =
    "select s.fstrProductID, p.fstrProductName, s.fstrProductStyle, s.fstrDefine, s.fstrOhID, s.fstrOhName, s.fstrBatch,"
    "  p.fstrProductUnit, p.fstrparentproductname, p.fstrParentProduct, s.qmjs, s.qmsl,"
    "  cast(julianday(date('now', 'localtime')) - julianday(date(s.lastin)) as integer)"
    " from (select v.fstrProductID, v.fstrProductStyle, v.fstrDefine, v.fstrOhID, max(v.fstrOhName) as fstrOhName,"
    "        coalesce(max(nullif(v.fstrUnit, '')), '') as fstrBatch, sum(v.fdblJs) as qmjs, sum(v.fdblSl) as qmsl,"
    "        max(case when v.fdblSl > 0 or v.fstrBillType = 'QC' then v.fdatDate end) as lastin"
    "   from Kcgl_StockLedger_View v group by v.fstrProductID, v.fstrProductStyle, v.fstrDefine, v.fstrOhID) s"
    " join Product p on p.fstrProductID = s.fstrProductID where round(s.qmsl, 6) <> 0 or round(s.qmjs, 6) <> 0 order by 1, 3, 4, 5";
// The view's columns are taken as they stand, so adding or moving one in the view changes this
// comparison. The sort repeats the old statement's, which covers the whole group key.
const char *const NewSimpleMaterials = "select * from Stor_Mat_View order by 1, 3, 4, 5";
// Grouped by customer, item and style without fstrDefine, so stock that differs only in fstrDefine
// adds up in one row. An undated opening row is given a date in 1900: it then loses to any later
// receipt in the max, yet still yields a number of days when it is the only one.
const char *const OldSimpleGoods =
    "select s.customer, coalesce(c.fstrCustomerName, ''), s.item, coalesce(p.fstrCpName, s.name, ''), s.style,"
    "  coalesce(p.fstrCpUnit, s.unit, ''), s.qmjs, cast(julianday(date('now', 'localtime')) - julianday(date(s.lastin)) as integer)"
    " from (select u.customer, u.item, u.style, max(u.name) as name, max(u.unit) as unit, sum(u.qty) as qmjs,"
    "        max(case when u.qty > 0 then u.at end) as lastin"
    "   from (select trim(coalesce(i.fstrCustomerid, '')) as customer, trim(i.fstrProductID) as item,"
    "          coalesce(trim(i.fstrproductstyle), '') as style, coalesce(i.Fdblqcsl, 0) as qty, i.fstrproductname as name,"
    "          i.fstrProductunit as unit, coalesce(i.fdatPdDate, '1900-01-01 00:00:00') as at from CpStockInit i"
    "         where trim(coalesce(i.fstrProductID, '')) <> ''"
    "        union all"
    "        select trim(coalesce(k.fstrCustomerID, '')), trim(k.fstrProductID), coalesce(trim(k.fstrProductStyle), ''),"
    "          coalesce(k.fdblSl, 0), null, null, k.fdatDate from Kcgl_CalcCPKc k where trim(coalesce(k.fstrProductID, '')) <> '') u"
    "   group by u.customer, u.item, u.style) s"
    " left join Customer c on c.fstrCustomerID = s.customer left join Base_CpName p on p.fstrCpid = s.item"
    " where s.qmjs <> 0 order by 1, 3, 5";
// Columns 1, 3 and 5 are customer, item and style, the full group key, so the order of the rows is
// settled on both sides.
const char *const NewSimpleGoods = "select * from Stor_Product_View order by 1, 3, 5";

// Binds a day as its midnight timestamp. The statements cast it back to a date and add one day
// themselves, so callers pass the last day wanted and not the day after it.
QVariant day(const QDate &d)
{
    return QDateTime(d, QTime(0, 0));
}

// Every balance and list agrees with the movements; what differs is named in the message.
QString disagreement(db::Connection &con)
{
    // Runs both statements with the same parameters and returns empty text when they agree,
    // otherwise the label with the first row that differs.
    auto same = [&con](const char *label, const char *a, const char *b, const QVariantMap &params) -> QString {
        const QStringList x = table(con, QLatin1String(a), params), y = table(con, QLatin1String(b), params);
        // Two empty results would be equal, so an empty expected side is reported as a failure:
        // otherwise a list could pass without any figure having been compared.
        if (x.isEmpty())
            return QStringLiteral("%1: nothing to compare").arg(QLatin1String(label));
        if (x == y)
            return {};
        // Runs to the longer of the two lists. value() gives empty text past the end, so a missing
        // or surplus row is shown against a blank.
        for (int i = 0; i < std::max(x.size(), y.size()); ++i)
            if (x.value(i) != y.value(i))
                return QStringLiteral("%1 row %2: %3 <> %4").arg(QLatin1String(label)).arg(i).arg(x.value(i), y.value(i));
        // Reached when the lists differ in length but the surplus rows are empty text, which
        // value() cannot tell from a missing row.
        return QLatin1String(label);
    };
    // The stored balances are checked before the lists that read them, and each later check runs
    // only while nothing has been found. The message therefore names the earliest cause and not a
    // list that is wrong because of it.
    QString bad = same("material balances", MaterialSums, MaterialBalances, {});
    if (bad.isEmpty())
        bad = same("goods balances", GoodsSums, GoodsBalances, {});
    // The two views take no day, so one comparison each is enough and the dated lists below are
    // left to PostgreSQL.
    if (con.dialect() == db::Dialect::SQLite) {
        if (bad.isEmpty())
            bad = same("Stor_Mat_View", OldSimpleMaterials, NewSimpleMaterials, {});
        if (bad.isEmpty())
            bad = same("Stor_Product_View", OldSimpleGoods, NewSimpleGoods, {});
        return bad;
    }
    // Today, and days with movements after them.
    const QDate today = QDate::currentDate();
    for (const QDate &d : {today, testsupport::demoDay(-13, 30).date(), testsupport::demoDay(-12, 15).date()}) {
        const QVariantMap p{{QStringLiteral("d"), day(d)}};
        if (bad.isEmpty())
            bad = same("material list", OldMaterialList, NewMaterialList, p);
        if (bad.isEmpty())
            bad = same("goods list", OldGoodsList, NewGoodsList, p);
    }
    // A whole past month, a long stretch up to today, a single day, and a period whose start lies
    // after its end. In the last one every movement up to the end is also before the start, so all
    // of it falls to the opening.
    const QList<std::pair<QDate, QDate>> periods = {
        {testsupport::demoMonth(-13), testsupport::demoDay(-13, 30).date()},
        {testsupport::demoMonth(-12), today},
        {today, today},
        {testsupport::demoDay(-12, 10).date(), testsupport::demoMonth(-13)}};
    for (const auto &[s, e] : periods)
        if (bad.isEmpty())
            bad = same("in/out/balance", OldInOut, NewInOut, {{QStringLiteral("s"), day(s)}, {QStringLiteral("e"), day(e)}});
    return bad;
}

// 0 done; other values refused (nothing changed).
int audit(const QString &type, const QString &no, bool on)
{
    BillAuditRequest r;
    r.billType = type;
    r.billNo = no;
    // One request type serves both directions: flag 1 audits the bill, flag 0 takes the audit
    // back.
    r.flag = on ? QStringLiteral("1") : QStringLiteral("0");
    r.periodId = CurrentPeriodId;
    r.checkPerson = LoginUserName;
    r.checkDate = LoginDate;
    // Only the kinds FindBillType knows get a master table and state field here; for other kinds
    // the request keeps its defaults.
    if (const simpleaudit::BillType *t = simpleaudit::FindBillType(type)) {
        r.masterTable = QLatin1String(t->masterTable);
        r.stateField = QLatin1String(t->stateField);
    }
    // A database error becomes -1, one more refusal. The search for a bill can then go on to the
    // next candidate, while the steps that must succeed still fail on comparing with 0.
    try {
        return RunBillAudit(r).returnValue;
    } catch (const db::DbError &) {
        return -1;
    }
}

// The ledger's table name is joined into the statement because a name cannot be bound; the bill's
// kind and number are bound. The -1 for no result satisfies neither the check for 0 nor the one
// for more than 0.
int movementCount(db::Connection &con, const QString &ledger, const QString &type, const QString &no)
{
    auto r = con.exec(QStringLiteral("select count(*) from ") + ledger + QStringLiteral(" where fstrBillType = :t and fstrBillNo = :no"),
                      {{QStringLiteral("t"), type}, {QStringLiteral("no"), no}});
    return r.next() ? r.value(0).toInt() : -1;
}

} // namespace

// Each function changes movements in a demo database, by audits, direct statements or a second
// session, and then asks disagreement() whether balances and lists have followed.
class StockBalanceTest : public QObject
{
    Q_OBJECT
private slots:
    void staysExactThroughAudits_data()
    {
        QTest::addColumn<bool>("sqlite");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("ledger");
        QTest::addColumn<QString>("bills"); // the candidates: audited bills of the kind with movements
        const QString materials = QStringLiteral("Kcgl_CalcKc"), goods = QStringLiteral("Kcgl_CalcCPKc");
        // Here %1 is the ledger and %2 the kind of bill. The order by makes the choice of
        // candidate the same from run to run.
        const QString any = QStringLiteral("select distinct fstrBillNo from %1 where fstrBillType = '%2' order by 1");
        // Requisitions and material returns share the kind LLD, so the ledger alone cannot tell
        // them apart. The join reads fbitRedOrBlue from the master: '=' picks requisitions, with
        // null counted as 0, and '<>' picks returns.
        const QString issue = QStringLiteral("select distinct k.fstrBillNo from Kcgl_CalcKc k join DrawMatMaster m on m.LLD = k.fstrBillNo"
                                             " where k.fstrBillType = 'LLD' and coalesce(m.fbitRedOrBlue, 0) %1 0 order by 1");
        // These four kinds run on both engines; the five added after the loop run on PostgreSQL
        // only.
        for (const bool sqlite : {false, true}) {
            const char *engine = sqlite ? "sqlite" : "pg";
            QTest::addRow("%s receipt", engine) << sqlite << "RKD" << materials << any.arg(materials, QStringLiteral("RKD"));
            QTest::addRow("%s requisition", engine) << sqlite << "LLD" << materials << issue.arg(QStringLiteral("="));
            QTest::addRow("%s product receipt", engine) << sqlite << "PKD" << goods << any.arg(goods, QStringLiteral("PKD"));
            QTest::addRow("%s delivery", engine) << sqlite << "CKD" << goods << any.arg(goods, QStringLiteral("CKD"));
        }
        // The '<>' put in here is also what staysExactThroughAudits looks for in the query text to
        // recognise a material return. Writing the condition another way, such as '!=', would send
        // this row down the plain un-audit path.
        QTest::addRow("pg material return") << false << "LLD" << materials << issue.arg(QStringLiteral("<>"));
        QTest::addRow("pg purchase return") << false << "RIW" << materials << any.arg(materials, QStringLiteral("RIW"));
        QTest::addRow("pg material count") << false << "PDD" << materials << any.arg(materials, QStringLiteral("PDD"));
        QTest::addRow("pg product count") << false << "CCP" << goods << any.arg(goods, QStringLiteral("CCP"));
        QTest::addRow("pg scrap") << false << "BFD" << goods << any.arg(goods, QStringLiteral("BFD"));
    }

    // Takes one bill through un-audit, audit, a direct edit and a deletion, comparing after each
    // step so that a failure belongs to the step just made.
    void staysExactThroughAudits()
    {
        QFETCH(bool, sqlite);
        QFETCH(QString, type);
        QFETCH(QString, ledger);
        QFETCH(QString, bills);
        // The demo company's database of the program, the function's work rolled back.
        TAVREL_CLASS_SCRATCH_ROW(sdb, sqlite ? db::Dialect::SQLite : db::Dialect::PostgreSQL, ScratchDb::Schema::Demo);
        db::Connection &con = sdb.con();
        Session session(con);
        // The untouched demo data must agree first; otherwise a later difference could not be put
        // down to the audits.
        QVERIFY2(disagreement(con).isEmpty(), qPrintable(disagreement(con)));

        // The demo's confirmed product counts took in the finished goods booked before them, which
        // stay audited under them: the counts are un-audited first, latest first.
        if (!sqlite && ledger == QLatin1String("Kcgl_CalcCPKc") && type != QLatin1String("CCP")) {
            const QStringList counts = table(con, QStringLiteral("select CCP from Kcgl_CpPDMaster where coalesce(fbitIsCheck, 0) <> 0 "
                                                                 "order by CCP desc"));
            // Each un-audit must return 0. One refused count ends the row here, since the bills
            // booked before it would stay locked under it.
            for (const QString &count : counts)
                QCOMPARE(audit(QStringLiteral("CCP"), count, false), 0);
        }
        // The first bill of the kind whose un-audit goes through. A receipt or material return
        // that requisitions issued its material from afterwards (at the price it made) stays
        // audited under them: they are taken back first, and what stands on them.
        const bool stockIn = ledger == QLatin1String("Kcgl_CalcKc") && (type == QLatin1String("RKD") || bills.contains(QLatin1String("<>")));
        // For incoming material UnauditThrough takes back the dependent bills and then the
        // candidate. Only a list that ends with the candidate is a success: an empty one, or one
        // ending with another bill, means it is still audited. Other kinds need just the one
        // un-audit.
        auto unaudited = [&](const QString &candidate) {
            if (!stockIn)
                return audit(type, candidate, false) == 0;
            const QList<testsupport::AuditedBill> done = testsupport::UnauditThrough(type, candidate);
            return !done.isEmpty() && done.last().no == candidate;
        };
        QString bill;
        // Stops at the first candidate that goes through, which is the bill the rest of the
        // function works on.
        for (const QString &candidate : table(con, bills)) {
            if (unaudited(candidate)) {
                bill = candidate;
                break;
            }
        }
        QVERIFY2(!bill.isEmpty(), "no bill of the kind could be un-audited");
        // Un-auditing has to remove the bill's movements altogether and not offset them with
        // opposite ones.
        QCOMPARE(movementCount(con, ledger, type, bill), 0);
        QVERIFY2(disagreement(con).isEmpty(), qPrintable(disagreement(con)));

        // A count confirmed again today is loaded again first, as its window does: the stock moved
        // since it was made.
        if (type == QLatin1String("CCP")) {
            // Every line is set to 0 first, so a line whose stock has since gone, and which
            // BookStock no longer returns, does not keep its old figure.
            con.execute(QStringLiteral("update Kcgl_CpPDDetail set FDBL1 = 0 where CCP = :no"), {{QStringLiteral("no"), bill}});
            // Writes the book quantity qmsl into the count lines with the same customer, product,
            // style and define, the last held in fstr5. Both sides are trimmed and null is read as
            // blank, or lines with padded or missing keys would stay at 0.
            for (const QVariantMap &row : productstock::BookStock(con, LoginDate))
                con.execute(QStringLiteral("update Kcgl_CpPDDetail set FDBL1 = :q where CCP = :no and trim(coalesce(fstr1, '')) = :c "
                                           "and trim(fstrProductID) = :p and coalesce(trim(fstrProductStyle), '') = :s "
                                           "and coalesce(trim(fstr5), '') = :f"),
                            {{QStringLiteral("q"), row.value(QStringLiteral("qmsl"))},
                             {QStringLiteral("no"), bill},
                             {QStringLiteral("c"), row.value(QStringLiteral("fstrcustomerid")).toString().trimmed()},
                             {QStringLiteral("p"), row.value(QStringLiteral("fstrproductid")).toString().trimmed()},
                             {QStringLiteral("s"), row.value(QStringLiteral("fstrproductstyle")).toString().trimmed()},
                             {QStringLiteral("f"), row.value(QStringLiteral("fstrdefine")).toString().trimmed()}});
        }
        // Audited again today: its movements come back dated after the lists' earlier days.
        QCOMPARE(audit(type, bill, true), 0);
        // Guards the next steps as well: they pick their movement by this bill's number and would
        // change nothing if it had none.
        QVERIFY(movementCount(con, ledger, type, bill) > 0);
        QVERIFY2(disagreement(con).isEmpty(), qPrintable(disagreement(con)));

        // A movement changed by hand and one deleted are followed too.
        con.execute(QStringLiteral("update ") + ledger
                        + QStringLiteral(" set fdblSl = fdblSl + 1.25, fstrProductStyle = 'X' where fintID = (select min(fintID) from ")
                        + ledger + QStringLiteral(" where fstrBillNo = :no)"),
                    {{QStringLiteral("no"), bill}});
        // The edit changed quantity and style together, so the movement left one key for another.
        // If it held 10, the old key must fall by 10 and the key with style X must gain 11.25.
        QVERIFY2(disagreement(con).isEmpty(), qPrintable(disagreement(con)));
        // Takes the bill's last movement. For a bill with a single movement that is the one just
        // moved to style X, so a key that nothing else uses must vanish from the balances and not
        // remain with zeros.
        con.execute(QStringLiteral("delete from ") + ledger + QStringLiteral(" where fintID = (select max(fintID) from ") + ledger
                        + QStringLiteral(" where fstrBillNo = :no)"),
                    {{QStringLiteral("no"), bill}});
        QVERIFY2(disagreement(con).isEmpty(), qPrintable(disagreement(con)));
    }

    // A day with more movements after it than the balances save reading is summed over the ledger:
    // the same figures either way.
    void dayWithManyMovementsAfterIt()
    {
        TAVREL_CLASS_SCRATCH_ROW(sdb, db::Dialect::PostgreSQL, ScratchDb::Schema::Demo);
        db::Connection &con = sdb.con();
        Session session(con);
        // Copies three movements 900 times each, 2700 rows in all, each copy one day later than
        // the one before. Even copies add 1.5 and odd ones take 1, so each source gains 450 × 1.5
        // − 450 = 225 by the end. Because the rows are spread over days, a different part of them
        // lies after each day compared.
        con.execute(QStringLiteral(
            "insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle, fstrDefine,"
            " fstrOhID, fstrOhName, fdblSl, fdblJs, fdblPrice, fdblMoney)"
            " select k.fstrBillType, k.fstrBillNo, g, k.fdatDate + g * interval '1 day', k.fstrProductID, k.fstrProductStyle,"
            " k.fstrDefine, k.fstrOhID, k.fstrOhName, case when g % 2 = 0 then 1.5 else -1 end, 1, 2, 3"
            " from (select * from Kcgl_CalcKc order by fintID limit 3) k, generate_series(1, 900) g"));
        QVERIFY2(disagreement(con).isEmpty(), qPrintable(disagreement(con)));
    }
    // Two workstations meeting on a key the balances do not hold yet: one posts the key's first
    // movement and keeps its transaction open, the other moves a movement onto that key. The second
    // waits for the first and then works the key from both movements: no error, nothing lost.
    void twoSessionsMeetOnANewKey()
    {
        // The wait for another session's transaction is tested on PostgreSQL only, so the function
        // is skipped where there is no server.
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        // A database of its own: this function really commits, because the second connection has
        // to see the new key, whereas the other functions' work is rolled back.
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Demo);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        const QString first = table(con, QStringLiteral("select min(fintID) from Kcgl_CalcKc")).value(0);
        QVERIFY(!first.isEmpty());
        // table() returned the number as text with six decimals, so it goes through double before
        // it is bound as an integer.
        const QVariantMap id{{QStringLiteral("id"), qlonglong(first.toDouble())}};
        // The transaction stays open while the second session starts, so the first movement on
        // style RACE is posted but not yet visible to it.
        con.begin();
        con.execute(QStringLiteral(
                        "insert into Kcgl_CalcKc (fstrBillType, fstrBillNo, fintOrder, fdatDate, fstrProductID, fstrProductStyle,"
                        " fstrDefine, fstrOhID, fstrOhName, fdblSl, fdblJs, fdblPrice, fdblMoney)"
                        " select fstrBillType, fstrBillNo, 99, fdatDate, fstrProductID, 'RACE', fstrDefine, fstrOhID, fstrOhName,"
                        " 2, 1, 3, 6 from Kcgl_CalcKc where fintID = :id"),
                    id);
        // Moves the original movement onto the key that the open transaction has just begun. This
        // is the statement that has to wait.
        testsupport::SecondConnection other(sdb.settings(), [&](db::Connection &c) {
            c.execute(QStringLiteral("update Kcgl_CalcKc set fstrProductStyle = 'RACE' where fintID = :id"), id);
        });
        // The commit may come only after this. Committed earlier, the key would already be there
        // when the second session arrived and the two would never meet.
        QVERIFY(other.waitBlockedOrDone(con));
        con.commit();
        // join() gives the second session's error text, so empty text means its update went
        // through.
        QCOMPARE(other.join(), QString());
        // Two rows, the inserted copy and the moved original, written with the six decimals
        // table() gives every count.
        QCOMPARE(table(con, QStringLiteral("select count(*) from Kcgl_CalcKc where fstrProductStyle = 'RACE'")).value(0),
                 QStringLiteral("2.000000"));
        // The counts above show both movements arrived; this shows the balance of the new key was
        // worked from both, 2 plus the quantity of the original.
        QVERIFY2(disagreement(con).isEmpty(), qPrintable(disagreement(con)));
    }
};

// The moc file included after this is needed because the Q_OBJECT class is defined in a source
// file and not in a header.
TAVREL_TEST(StockBalanceTest);
#include "StockBalanceTest.moc"
