// Every bill whose audit takes stock out keeps to the stock it takes from, whichever document takes
// it: a line above what its key holds is refused by the audit, naming the bill's line and its item,
// and nothing is booked; a line of just what is held goes through. Finished goods are measured as
// the delivery note measures them (item, size and custom item, over all warehouses, at the check
// day); materials as the requisition measures them under option YbszCbm4 ("库存不足限制领料":
// material, size, custom item and warehouse). The bills are those whose audit function books stock
// movements, read from the shipped definitions; each is classed by the way its audit moves stock,
// and one the test does not class fails it. And every bill whose audit brings material in keeps it
// while a later issue took it: its un-audit is refused naming the issue, as a receipt's is; every
// bill whose audit brings finished goods in keeps them once a later bill took them out of a stock
// that would be below nothing without them. On the server's audit functions (the full edition).
#include "core/BillAudit.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "database/Definitions.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Refusal.h"
#include "stores/Stora_ProductStock_Rules.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QDateTime>
#include <QRegularExpression>
#include <QTest>

using testsupport::ScratchDb;

namespace {

enum class Way { Out, In, Count };

// How a bill's audit moves stock, and for one taking it out, where its line's quantity and key are.
struct StockBill
{
    const char *master;
    const char *detail;
    Way way;
    bool finished;        // finished goods (else a material)
    const char *quantity; // the quantity the audit takes out, over the line d (and header m)
    const char *define;   // the line's custom item
    const char *warehouse; // a material line's warehouse code
    const char *lines;    // the lines a stock rule measures (others are measured elsewhere)
    const char *reason;   // why a bill that takes nothing out is not tried
    bool overCustomItems = false; // a line naming no custom item takes from all of them
};

const QHash<QString, StockBill> &stockBills()
{
    static const QHash<QString, StockBill> bills = {
        {QStringLiteral("CKD"),
         {"OWarehouseMaster", "OWarehouseDetail", Way::Out, true, "coalesce(d.fdblProductQuantity, 0) + coalesce(d.fstrobligate2, 0)",
          "d.fstr4", nullptr, "coalesce(d.fstrSrcType, '') <> 'GZD'", nullptr}},
        // The scrap window names no custom item: a scrap takes from the item's stock over all of them.
        {QStringLiteral("BFD"), {"Kcgl_CpbfMaster", "Kcgl_CpbfDetail", Way::Out, true, "d.fdblProductQuantity", "d.fstr5", nullptr, "true", nullptr, true}},
        {QStringLiteral("LLD"),
         {"DrawMatMaster", "DrawMatDetail", Way::Out, false, "d.fdblProductQuantity", "d.fstrmlbh", "d.fstrWarehouseID",
          "coalesce(m.fbitRedOrBlue, 0) = 0", nullptr}},
        {QStringLiteral("RIW"),
         {"REIWarehouseMaster", "REIWarehouseDetail", Way::Out, false, "d.fdbl4", "d.fstrmlbh", "d.fstrckid",
          "not exists (select 1 from IWarehouseMaster w where w.RKD = coalesce(nullif(trim(d.fstrSrcId), ''), m.fstrSrcId) "
          "and trim(w.fstr4) = '发外入库')",
          nullptr}},
        {QStringLiteral("RKD"), {"", "", Way::In, false, nullptr, nullptr, nullptr, nullptr, "a purchase receipt brings stock in"}},
        {QStringLiteral("PKD"), {"", "", Way::In, true, nullptr, nullptr, nullptr, nullptr, "a finished-goods receipt brings stock in"}},
        {QStringLiteral("ROW"), {"", "", Way::In, true, nullptr, nullptr, nullptr, nullptr, "a sales return brings stock back"}},
        {QStringLiteral("CCP"), {"", "", Way::Count, true, nullptr, nullptr, nullptr, nullptr, "a count books what was found"}},
        {QStringLiteral("PDD"), {"", "", Way::Count, false, nullptr, nullptr, nullptr, nullptr, "a count books what was found"}},
    };
    return bills;
}

// The bills whose audit books stock movements: the audit functions that write the movement tables.
QStringList stockMovingBills()
{
    QStringList out;
    static const QRegularExpression audit(QStringLiteral("^SP_CALC_([A-Z]+)$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression moves(QStringLiteral("insert\\s+into\\s+kcgl_calc(?:cp)?kc\\b"), QRegularExpression::CaseInsensitiveOption);
    for (const schema::Definition &d : schema::definitions(db::Dialect::PostgreSQL)) {
        const auto m = audit.match(d.name);
        if (d.kind == schema::Definition::Kind::Function && m.hasMatch() && d.sql.contains(moves))
            out << m.captured(1).toUpper();
    }
    out.sort();
    return out;
}

// The bills whose audit books material movements (the material ledger, not the finished goods').
QStringList materialMovingBills()
{
    QStringList out;
    static const QRegularExpression audit(QStringLiteral("^SP_CALC_([A-Z]+)$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression moves(QStringLiteral("insert\\s+into\\s+kcgl_calckc\\b"), QRegularExpression::CaseInsensitiveOption);
    for (const schema::Definition &d : schema::definitions(db::Dialect::PostgreSQL)) {
        const auto m = audit.match(d.name);
        if (d.kind == schema::Definition::Kind::Function && m.hasMatch() && d.sql.contains(moves))
            out << m.captured(1).toUpper();
    }
    out.sort();
    return out;
}

// How a bill that books material brings it in: its header, and the bills of it that do (a
// requisition brings material back only as a return); or why none is tried.
struct MaterialBill
{
    const char *master;
    const char *bringsIn; // over the header m
    const char *reason;
};

const QHash<QString, MaterialBill> &materialBills()
{
    static const QHash<QString, MaterialBill> bills = {
        {QStringLiteral("RKD"), {"IWarehouseMaster", "coalesce(nullif(trim(m.fstr4), ''), '采购入库') = '采购入库'", nullptr}},
        {QStringLiteral("LLD"), {"DrawMatMaster", "coalesce(m.fbitRedOrBlue, 0) <> 0", nullptr}},
        {QStringLiteral("PDD"), {"CheckBillMaster", "true", nullptr}},
        {QStringLiteral("RIW"), {"", nullptr, "a purchase return takes material out only"}},
    };
    return bills;
}

// The bills whose audit books finished-goods movements.
QStringList productMovingBills()
{
    QStringList out;
    static const QRegularExpression audit(QStringLiteral("^SP_CALC_([A-Z]+)$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression moves(QStringLiteral("insert\\s+into\\s+kcgl_calccpkc\\b"), QRegularExpression::CaseInsensitiveOption);
    for (const schema::Definition &d : schema::definitions(db::Dialect::PostgreSQL)) {
        const auto m = audit.match(d.name);
        if (d.kind == schema::Definition::Kind::Function && m.hasMatch() && d.sql.contains(moves))
            out << m.captured(1).toUpper();
    }
    out.sort();
    return out;
}

// How a bill that books finished goods brings them in: its header; or why none is tried.
const QHash<QString, MaterialBill> &productBills()
{
    static const QHash<QString, MaterialBill> bills = {
        {QStringLiteral("PKD"), {"ProductIWMaster", "true", nullptr}},
        {QStringLiteral("ROW"), {"ReOWarehouseMaster", "true", nullptr}},
        {QStringLiteral("CCP"), {"Kcgl_CpPDMaster", "true", nullptr}},
        // A note brings goods in by a line taking them back (planted below).
        {QStringLiteral("CKD"), {"OWarehouseMaster", "true", nullptr}},
        {QStringLiteral("BFD"), {"", nullptr, "a scrap takes goods out only"}},
    };
    return bills;
}

QVariant scalar(db::Connection &con, const QString &sql, const QVariantMap &params = {})
{
    auto r = con.exec(sql, params);
    return r.next() ? r.value(0) : QVariant();
}

struct Session
{
    explicit Session(db::Connection &con)
    {
        SetCommonConnection(&con);
        SetEdition(Edition::Full);
        LoginUserName = QStringLiteral("Admin");
        LoginUserId = QStringLiteral("1");
        LoginDate = QDate::currentDate();
        CurrentPeriodId = LoginDate.toString(QStringLiteral("yyyyMM"));
        schema::ensureAccountPeriods(con, LoginDate);
    }
    ~Session()
    {
        ResetLoginContext();
        SetCommonConnection(nullptr);
    }
};

BillAuditResult audit(db::Connection &con, const QString &type, const QString &no, const QString &flag)
{
    BillAuditRequest req;
    req.billType = type;
    req.billNo = no;
    req.flag = flag;
    req.periodId = CurrentPeriodId;
    req.checkPerson = LoginUserName;
    req.checkDate = LoginDate;
    try {
        db::Transaction step(con);
        const BillAuditResult res = RunBillAudit(req);
        step.commit();
        return res;
    } catch (const db::DbError &e) {
        return {1, db::RefusalText(e.message())};
    }
}

// A line's key and quantity.
struct Line
{
    QString no, item, name, style, define, warehouse;
    int order = 0;
    double quantity = 0;
};

double held(db::Connection &con, const StockBill &b, const Line &l)
{
    if (b.finished && b.overCustomItems && l.define.isEmpty())
        return scalar(con, QStringLiteral("select coalesce((select sum(Fdblqcsl) from CpStockInit where fstrProductID = :p "
                                          "and coalesce(fstrproductstyle, '') = :s), 0) + coalesce((select sum(fdblSl) from Kcgl_CalcCPKc "
                                          "where fstrProductID = :p and coalesce(fstrProductStyle, '') = :s and fdatDate < :d), 0)"),
                      {{QStringLiteral("d"), QDateTime(LoginDate.addDays(1), QTime(0, 0))}, {QStringLiteral("p"), l.item},
                       {QStringLiteral("s"), l.style}})
            .toDouble();
    if (b.finished)
        return scalar(con, QStringLiteral("select SP_KC_GetCurCPSlByDefineID(:d, :p, :s, :f)"),
                      {{QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))}, {QStringLiteral("p"), l.item},
                       {QStringLiteral("s"), l.style}, {QStringLiteral("f"), l.define}})
            .toDouble();
    const QVariantMap key{{QStringLiteral("p"), l.item}, {QStringLiteral("s"), l.style}, {QStringLiteral("f"), l.define},
                          {QStringLiteral("w"), l.warehouse}};
    return scalar(con, QStringLiteral("select coalesce((select sum(fdblQcsl) from StockInit where FSTRPRODUCTID = :p "
                                      "and coalesce(fstrproductstyle, '') = :s and coalesce(fstr1, '') = :f "
                                      "and coalesce(fstrOhID, '') = :w), 0) + coalesce((select sum(fdblSl) from Kcgl_CalcKc "
                                      "where fstrProductID = :p and fstrProductStyle = :s and coalesce(fstrDefine, '') = :f "
                                      "and coalesce(fstrOhID, '') = :w), 0)"),
                  key)
        .toDouble();
}

// Brings the line's key to hold `target` by moving its opening stock.
void plantStock(db::Connection &con, const StockBill &b, const Line &l, double target)
{
    const double delta = target - held(con, b, l);
    const QVariantMap key{{QStringLiteral("p"), l.item},   {QStringLiteral("s"), l.style},
                          {QStringLiteral("f"), l.define}, {QStringLiteral("w"), l.warehouse},
                          {QStringLiteral("q"), delta}};
    if (b.finished) {
        if (con.execute(QStringLiteral("update CpStockInit set Fdblqcsl = coalesce(Fdblqcsl, 0) + :q where fintID = (select min(fintID) "
                                       "from CpStockInit where trim(fstrProductID) = :p and coalesce(trim(fstrproductstyle), '') = :s "
                                       "and coalesce(trim(fstrdefine), '') = :f)"),
                        key)
            == 0)
            con.execute(QStringLiteral("insert into CpStockInit (fstrProductID, fstrproductstyle, fstrdefine, fstrCustomerid, "
                                       "fdatPdDate, Fdblqcsl) values (:p, :s, :f, '', '2000-01-01 00:00:00', :q)"),
                        key);
        return;
    }
    if (con.execute(QStringLiteral("update StockInit set fdblQcsl = coalesce(fdblQcsl, 0) + :q where fintID = (select min(fintID) "
                                   "from StockInit where FSTRPRODUCTID = :p and coalesce(fstrproductstyle, '') = :s "
                                   "and coalesce(fstr1, '') = :f and coalesce(fstrOhID, '') = :w)"),
                    key)
        == 0)
        con.execute(QStringLiteral("insert into StockInit (FSTRPRODUCTID, fstrproductstyle, fstr1, fstrOhID, fdatPdDate, fdblQcsl, "
                                   "Fdbljs, fdblQcje) values (:p, :s, :f, :w, '2000-01-01 00:00:00', :q, :q, 0)"),
                    key);
}

int movements(db::Connection &con, const QString &code, const QString &no)
{
    return scalar(con, QStringLiteral("select (select count(*) from Kcgl_CalcKc where fstrBillType = :t and fstrBillNo = :no) "
                                      "+ (select count(*) from Kcgl_CalcCPKc where fstrBillType = :t and fstrBillNo = :no)"),
                  {{QStringLiteral("t"), code}, {QStringLiteral("no"), no}})
        .toInt();
}

} // namespace

class StockOutflowAuditTest : public QObject
{
    Q_OBJECT

private slots:
    void aLineAboveTheStockIsRefused()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Demo);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        // The demo's approval models would hold bills for approval; the stock limit is on.
        con.execute(QStringLiteral("update CheckMBMaster set FbitJiHuo = 0"));
        con.execute(QStringLiteral("delete from CodeRuls where ProjName = 'YbszCbm4'"));
        con.execute(QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm4', '-1')"));

        const QStringList members = stockMovingBills();
        QStringList failures, reasons;
        int reached = 0;
        for (const QString &code : members) {
            const auto it = stockBills().constFind(code);
            if (it == stockBills().cend()) {
                failures << code + QStringLiteral(": its audit books stock, the test does not know how");
                continue;
            }
            const StockBill &b = *it;
            if (b.way != Way::Out) {
                reasons << QStringLiteral("%1: %2").arg(code, QLatin1String(b.reason));
                continue;
            }
            const QString master = QLatin1String(b.master), detail = QLatin1String(b.detail);
            // A demo bill with a line the rule measures: an audited one is un-audited first.
            auto r = con.exec(QStringLiteral("select m.%1, max(coalesce(m.fbitIsCheck, 0)) from %2 m join %3 d on d.%1 = m.%1 "
                                             "where trim(coalesce(d.fstrProductID, '')) <> '' and %4 group by m.%1 "
                                             "order by max(coalesce(m.fbitIsCheck, 0)), m.%1")
                                  .arg(code, master, detail, QString::fromUtf8(b.lines)));
            QList<std::pair<QString, bool>> bills;
            while (r.next())
                bills.append({r.value(0).toString().trimmed(), r.value(1).toInt() != 0});
            r.finish();
            QString no;
            for (const auto &[candidate, audited] : bills) {
                if (audited && audit(con, code, candidate, QStringLiteral("0")).returnValue != 0)
                    continue;
                no = candidate;
                break;
            }
            if (no.isEmpty()) {
                failures << code + QStringLiteral(": no demo bill with a line the stock rule measures");
                continue;
            }
            // One line left on the bill, the first the rule measures.
            auto lr = con.exec(QStringLiteral("select d.fintOrder, trim(d.fstrProductID), coalesce(trim(d.fstrProductName), ''), "
                                              "coalesce(trim(d.fstrProductStyle), ''), coalesce(trim(%1), ''), %2, %3 "
                                              "from %4 d join %5 m on m.%6 = d.%6 where d.%6 = :no "
                                              "and trim(coalesce(d.fstrProductID, '')) <> '' and %7 order by d.fintOrder limit 1")
                                   .arg(QLatin1String(b.define),
                                        b.warehouse ? QStringLiteral("coalesce(trim(%1), '')").arg(QLatin1String(b.warehouse))
                                                    : QStringLiteral("''"),
                                        QLatin1String(b.quantity), detail, master, code, QString::fromUtf8(b.lines)),
                               {{QStringLiteral("no"), no}});
            Line l;
            l.no = no;
            if (lr.next()) {
                l.order = lr.value(0).toInt();
                l.item = lr.value(1).toString();
                l.name = lr.value(2).toString();
                l.style = lr.value(3).toString();
                l.define = lr.value(4).toString();
                l.warehouse = lr.value(5).toString();
                l.quantity = lr.value(6).toDouble();
            }
            lr.finish();
            con.execute(QStringLiteral("delete from %1 where %2 = :no and fintOrder <> :o").arg(detail, code),
                        {{QStringLiteral("no"), no}, {QStringLiteral("o"), l.order}});
            const QString what = QStringLiteral("%1 %2 line %3 (%4 %5, %6)").arg(code, no).arg(l.order).arg(l.item, l.style).arg(l.quantity);
            if (!(l.quantity > 0)) {
                failures << what + QStringLiteral(": the line takes nothing out");
                continue;
            }
            ++reached;
            // Short by a little: refused, naming the line and its item, nothing booked.
            plantStock(con, b, l, l.quantity - std::min(1.0, l.quantity / 2));
            const BillAuditResult refused = audit(con, code, no, QStringLiteral("1"));
            const bool named = refused.answer.contains(QStringLiteral("第%1行").arg(l.order))
                               && (refused.answer.contains(l.item) || (!l.name.isEmpty() && refused.answer.contains(l.name)));
            if (refused.returnValue == 0 || !named || movements(con, code, no) != 0)
                failures << what + QStringLiteral(": above a stock of %1 the audit answered %2 \"%3\" and booked %4 movements")
                                       .arg(held(con, b, l))
                                       .arg(refused.returnValue)
                                       .arg(refused.answer)
                                       .arg(movements(con, code, no));
            if (refused.returnValue == 0)
                continue;
            // Just what is held: booked.
            plantStock(con, b, l, l.quantity);
            const BillAuditResult booked = audit(con, code, no, QStringLiteral("1"));
            if (booked.returnValue != 0 || movements(con, code, no) == 0)
                failures << what + QStringLiteral(": with just the stock it takes the audit answered %1 \"%2\"")
                                       .arg(booked.returnValue)
                                       .arg(booked.answer);
        }
        qInfo("%d of %d bills whose audit books stock tried (%d take stock out); not tried: %s", reached, int(members.size()),
              reached, qPrintable(reasons.join(QStringLiteral("; "))));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        QVERIFY(!members.isEmpty());
        QCOMPARE(reached + int(reasons.size()), int(members.size()));
    }

    // An audited bill that brought a material in (a receipt, a material return, a count that found
    // more), then an issue of that material: the bill's un-audit is refused naming the issue, and
    // its movements stay; without the issue it goes through.
    void anUnauditUnderALaterIssueIsRefused()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Demo);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        con.execute(QStringLiteral("update CheckMBMaster set FbitJiHuo = 0"));
        const QStringList members = materialMovingBills();
        QStringList failures, reasons;
        int reached = 0, issue = 0;
        for (const QString &code : members) {
            const auto it = materialBills().constFind(code);
            if (it == materialBills().cend()) {
                failures << code + QStringLiteral(": its audit books material, the test does not know how");
                continue;
            }
            const MaterialBill &b = *it;
            if (b.reason) {
                reasons << QStringLiteral("%1: %2").arg(code, QLatin1String(b.reason));
                continue;
            }
            // The audited bills of the kind that brought material in, the oldest first; the first
            // whose un-audit goes through as things stand is tried.
            auto r = con.exec(QStringLiteral("select distinct k.fstrBillNo from Kcgl_CalcKc k join %1 m on m.%2 = k.fstrBillNo "
                                             "where k.fstrBillType = :t and coalesce(k.fdblSl, 0) > 0 "
                                             "and coalesce(m.fbitIsCheck, 0) <> 0 and %3 order by 1")
                                  .arg(QLatin1String(b.master), code, QString::fromUtf8(b.bringsIn)),
                              {{QStringLiteral("t"), code}});
            QStringList bills;
            while (r.next())
                bills << r.value(0).toString().trimmed();
            r.finish();
            // A bill whose un-audit an issue of the demo's own already holds back shows the rule as
            // well: its refusal names that issue.
            QString no, heldBack;
            QStringList answers;
            for (const QString &candidate : std::as_const(bills)) {
                db::Transaction probe(con);
                const BillAuditResult tried = audit(con, code, candidate, QStringLiteral("0"));
                if (tried.returnValue == 0) {
                    no = candidate;
                    break;
                }
                answers << candidate + u' ' + tried.answer;
                static const QRegularExpression byIssue(QStringLiteral("请先消审领料单：(LLD\\S+)"));
                const auto m = byIssue.match(tried.answer);
                if (heldBack.isEmpty() && m.hasMatch()
                    && scalar(con, QStringLiteral("select min(x.fintID) > (select min(k.fintID) from Kcgl_CalcKc k where k.fstrBillType = :t "
                                                  "and k.fstrBillNo = :no and coalesce(k.fdblSl, 0) > 0) from Kcgl_CalcKc x "
                                                  "where x.fstrBillType = 'LLD' and x.fstrBillNo = :lld"),
                              {{QStringLiteral("t"), code}, {QStringLiteral("no"), candidate}, {QStringLiteral("lld"), m.captured(1)}})
                           .toBool())
                    heldBack = candidate;
            }
            if (no.isEmpty() && heldBack.isEmpty()) {
                failures << code + QStringLiteral(": no audited demo bill bringing material in that can be un-audited (%1)")
                                       .arg(answers.join(QStringLiteral("; ")));
                continue;
            }
            ++reached;
            if (no.isEmpty())
                continue;
            // An issue of what the bill's first line brought in, audited after it.
            auto mv = con.exec(QStringLiteral("select fstrProductID, coalesce(fstrProductStyle, ''), coalesce(fstrDefine, ''), "
                                              "coalesce(fstrOhID, ''), fstrOhName, fdblSl from Kcgl_CalcKc where fstrBillType = :t "
                                              "and fstrBillNo = :no and coalesce(fdblSl, 0) > 0 order by fintID limit 1"),
                               {{QStringLiteral("t"), code}, {QStringLiteral("no"), no}});
            QVERIFY(mv.next());
            const QVariantList key{mv.value(0), mv.value(1), mv.value(2), mv.value(3), mv.value(4), mv.value(5)};
            mv.finish();
            const QString lld = QStringLiteral("LLDT%1").arg(++issue, 4, 10, QLatin1Char('0'));
            con.execute(QStringLiteral("insert into DrawMatMaster (LLD, fstrManualID, fbitRedOrBlue, fstrWorkPeriod, fbitIsCheck, "
                                       "fdatMakeDate, fstrMakePerson) values (:no, '生产领料', 0, '未定', 0, :d, 'Admin')"),
                        {{QStringLiteral("no"), lld}, {QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))}});
            con.execute(QStringLiteral("insert into DrawMatDetail (LLD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, "
                                       "fstrmlbh, fdbl5, fdblProductQuantity, fdblProductPrice, fdblProductMoney, fstrWarehouseID, "
                                       "fstrWarehouseName) values (:no, 1, :p, :p, :s, :f, :q, :q, 1, :q, :w, :wn)"),
                        {{QStringLiteral("no"), lld}, {QStringLiteral("p"), key[0]}, {QStringLiteral("s"), key[1]},
                         {QStringLiteral("f"), key[2]}, {QStringLiteral("w"), key[3]}, {QStringLiteral("wn"), key[4]},
                         {QStringLiteral("q"), key[5]}});
            const BillAuditResult issued = audit(con, QStringLiteral("LLD"), lld, QStringLiteral("1"));
            const QString what = QStringLiteral("%1 %2 (%3 %4)").arg(code, no, key[0].toString(), key[1].toString());
            if (issued.returnValue != 0) {
                failures << what + QStringLiteral(": the issue %1 was refused: %2").arg(lld, issued.answer);
                continue;
            }
            const int before = movements(con, code, no);
            const BillAuditResult undone = audit(con, code, no, QStringLiteral("0"));
            if (undone.returnValue == 0 || !undone.answer.contains(lld) || movements(con, code, no) != before)
                failures << what + QStringLiteral(": after the issue %1 its un-audit answered %2 \"%3\" and left %4 of %5 movements")
                                       .arg(lld)
                                       .arg(undone.returnValue)
                                       .arg(undone.answer)
                                       .arg(movements(con, code, no))
                                       .arg(before);
        }
        qInfo("%d of %d bills whose audit books material tried; not tried: %s", reached, int(members.size()),
              qPrintable(reasons.join(QStringLiteral("; "))));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        QVERIFY(!members.isEmpty());
        QCOMPARE(reached + int(reasons.size()), int(members.size()));
    }

    // An audited bill that brought finished goods in (a receipt, a sales return, a count that found
    // more, a note taking goods back), then a scrap taking them out of what it brought: the bill's
    // un-audit, which would leave the goods scrapped out of no stock, is refused naming the scrap,
    // and its movements stay; without the scrap it goes through.
    void anUnauditUnderALaterTakingOutIsRefused()
    {
        try {
            takingOut();
        } catch (const db::DbError &e) {
            QFAIL(qPrintable(e.message()));
        }
    }

private:
    // The body of anUnauditUnderALaterTakingOutIsRefused: a statement the server refuses while the
    // bills are planted fails the test with the server's words.
    void takingOut()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Demo);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        con.execute(QStringLiteral("update CheckMBMaster set FbitJiHuo = 0"));
        // Bills that brought goods in and that nothing names yet: a note taking back 5 of what it
        // delivered from stock, audited.
        const QString back = scalar(con, QStringLiteral("select min(m.CKD) from OWarehouseMaster m join OWarehouseDetail d on d.CKD = m.CKD "
                                                        "where coalesce(m.fbitIsCheck, 0) = 0 and trim(coalesce(d.fstrProductID, '')) <> '' "
                                                        "and coalesce(d.fstrSrcType, '') <> 'GZD'"))
                                 .toString();
        QVERIFY(!back.isEmpty());
        const int backLine = scalar(con, QStringLiteral("select min(fintOrder) from OWarehouseDetail where CKD = :no "
                                                        "and trim(coalesce(fstrProductID, '')) <> '' and coalesce(fstrSrcType, '') <> 'GZD'"),
                                    {{QStringLiteral("no"), back}})
                                 .toInt();
        con.execute(QStringLiteral("delete from OWarehouseDetail where CKD = :no and fintOrder <> :o"),
                    {{QStringLiteral("no"), back}, {QStringLiteral("o"), backLine}});
        con.execute(QStringLiteral("update OWarehouseDetail set fdblProductQuantity = -5, fstrobligate2 = 0, "
                                   "fdblProductMoney = -5 * fdblProductPrice, Fdbl1 = -5 * fdblProductPrice, "
                                   "fdbl3 = round(-5 * fdblProductPrice * coalesce(fdblsl, 0) / (100 + coalesce(fdblsl, 0)), 2) "
                                   "where CKD = :no"),
                    {{QStringLiteral("no"), back}});
        con.execute(QStringLiteral("update OWarehouseMaster set fdblBillMoney = (select sum(fdblProductMoney) from OWarehouseDetail "
                                   "where CKD = :no) where CKD = :no"),
                    {{QStringLiteral("no"), back}});
        const BillAuditResult taken = audit(con, QStringLiteral("CKD"), back, QStringLiteral("1"));
        QVERIFY2(taken.returnValue == 0, qPrintable(back + u' ' + taken.answer));
        // The demo's open finished-goods receipt, audited (the audited ones are named by notes).
        const QString receipt = scalar(con, QStringLiteral("select min(PKD) from ProductIWMaster where coalesce(fbitIsCheck, 0) = 0")).toString();
        QVERIFY(!receipt.isEmpty());
        const BillAuditResult received = audit(con, QStringLiteral("PKD"), receipt, QStringLiteral("1"));
        QVERIFY2(received.returnValue == 0, qPrintable(receipt + u' ' + received.answer));
        // A count that found 5 more of an item in stock than its book, confirmed.
        {
            const QList<QVariantMap> book = productstock::BookStock(con, LoginDate);
            QVERIFY(!book.isEmpty());
            const QVariantMap &k = book.first();
            const auto v = [&k](const char *f) { return k.value(QLatin1String(f)).toString().trimmed(); };
            con.execute(QStringLiteral("insert into Kcgl_CpPDMaster (CCP, fstrstatus, fbitIsCheck, fdatMakeDate, fstrMakePerson) "
                                       "values ('CCPT0001', '未定', 0, :d, 'Admin')"),
                        {{QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))}});
            con.execute(QStringLiteral("insert into Kcgl_CpPDDetail (CCP, fintOrder, fstr1, fstrProductID, fstrProductName, fstrProductStyle, "
                                       "fstr5, FDBL1, fdblProductQuantity, fdbl2) values ('CCPT0001', 1, :c, :p, :p, :s, :f, :b, :counted, 5)"),
                        {{QStringLiteral("c"), v("fstrcustomerid")}, {QStringLiteral("p"), v("fstrproductid")},
                         {QStringLiteral("s"), v("fstrproductstyle")}, {QStringLiteral("f"), v("fstrdefine")},
                         {QStringLiteral("b"), k.value(QStringLiteral("qmsl")).toDouble()},
                         {QStringLiteral("counted"), k.value(QStringLiteral("qmsl")).toDouble() + 5}});
            const BillAuditResult counted = audit(con, QStringLiteral("CCP"), QStringLiteral("CCPT0001"), QStringLiteral("1"));
            QVERIFY2(counted.returnValue == 0, qPrintable(counted.answer));
        }
        const QStringList members = productMovingBills();
        QStringList failures, reasons;
        int reached = 0, scrap = 0;
        for (const QString &code : members) {
            const auto it = productBills().constFind(code);
            if (it == productBills().cend()) {
                failures << code + QStringLiteral(": its audit books finished goods, the test does not know how");
                continue;
            }
            const MaterialBill &b = *it;
            if (b.reason) {
                reasons << QStringLiteral("%1: %2").arg(code, QLatin1String(b.reason));
                continue;
            }
            auto r = con.exec(QStringLiteral("select distinct k.fstrBillNo from Kcgl_CalcCPKc k join %1 m on m.%2 = k.fstrBillNo "
                                             "where k.fstrBillType = :t and coalesce(k.fdblSl, 0) > 0 "
                                             "and coalesce(m.fbitIsCheck, 0) <> 0 and %3 order by 1")
                                  .arg(QLatin1String(b.master), code, QString::fromUtf8(b.bringsIn)),
                              {{QStringLiteral("t"), code}});
            QStringList bills;
            while (r.next())
                bills << r.value(0).toString().trimmed();
            r.finish();
            QString no;
            QStringList answers;
            for (const QString &candidate : std::as_const(bills)) {
                db::Transaction probe(con);
                const BillAuditResult tried = audit(con, code, candidate, QStringLiteral("0"));
                if (tried.returnValue == 0) {
                    no = candidate;
                    break;
                }
                answers << candidate + u' ' + tried.answer;
            }
            if (no.isEmpty()) {
                failures << code + QStringLiteral(": no audited demo bill bringing goods in that can be un-audited (%1)")
                                       .arg(answers.join(QStringLiteral("; ")));
                continue;
            }
            ++reached;
            // The first key the bill brought in holds just what it brought; a scrap takes half.
            auto mv = con.exec(QStringLiteral("select trim(fstrProductID), coalesce(trim(fstrProductStyle), ''), coalesce(trim(fstrDefine), ''), "
                                              "trim(coalesce(fstrCustomerID, '')), sum(fdblSl) from Kcgl_CalcCPKc where fstrBillType = :t "
                                              "and fstrBillNo = :no group by 1, 2, 3, 4 having sum(fdblSl) > 0 order by 1, 2, 3 limit 1"),
                               {{QStringLiteral("t"), code}, {QStringLiteral("no"), no}});
            QVERIFY(mv.next());
            Line l;
            l.item = mv.value(0).toString();
            l.style = mv.value(1).toString();
            l.define = mv.value(2).toString();
            const QString customer = mv.value(3).toString();
            l.quantity = mv.value(4).toDouble();
            mv.finish();
            const StockBill finished{"", "", Way::Out, true, nullptr, nullptr, nullptr, nullptr, nullptr};
            plantStock(con, finished, l, l.quantity);
            const QString bfd = QStringLiteral("BFDT%1").arg(++scrap, 4, 10, QLatin1Char('0'));
            con.execute(QStringLiteral("insert into Kcgl_CpbfMaster (BFD, fstrstatus, fbitIsCheck, fdatMakeDate, fstrMakePerson) "
                                       "values (:no, '未定', 0, :d, 'Admin')"),
                        {{QStringLiteral("no"), bfd}, {QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))}});
            con.execute(QStringLiteral("insert into Kcgl_CpbfDetail (BFD, fintOrder, fstr1, fstrProductID, fstrProductName, fstrProductStyle, "
                                       "fstr5, fdblProductQuantity, fdblProductMoney) values (:no, 1, :c, :p, :p, :s, :f, :q, 0)"),
                        {{QStringLiteral("no"), bfd}, {QStringLiteral("c"), customer}, {QStringLiteral("p"), l.item},
                         {QStringLiteral("s"), l.style}, {QStringLiteral("f"), l.define}, {QStringLiteral("q"), l.quantity / 2}});
            const QString what = QStringLiteral("%1 %2 (%3 %4, %5)").arg(code, no, l.item, l.style).arg(l.quantity);
            const BillAuditResult scrapped = audit(con, QStringLiteral("BFD"), bfd, QStringLiteral("1"));
            if (scrapped.returnValue != 0) {
                failures << what + QStringLiteral(": the scrap %1 was refused: %2").arg(bfd, scrapped.answer);
                continue;
            }
            const int before = movements(con, code, no);
            const BillAuditResult undone = audit(con, code, no, QStringLiteral("0"));
            qInfo("%s: un-audit after the scrap %s answered %d \"%s\"", qPrintable(what), qPrintable(bfd), undone.returnValue,
                  qPrintable(undone.answer));
            if (undone.returnValue == 0 || !undone.answer.contains(bfd) || movements(con, code, no) != before)
                failures << what + QStringLiteral(": after the scrap %1 its un-audit answered %2 \"%3\" and left %4 of %5 movements")
                                       .arg(bfd)
                                       .arg(undone.returnValue)
                                       .arg(undone.answer)
                                       .arg(movements(con, code, no))
                                       .arg(before);
        }
        qInfo("%d of %d bills whose audit books finished goods tried; not tried: %s", reached, int(members.size()),
              qPrintable(reasons.join(QStringLiteral("; "))));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        QVERIFY(!members.isEmpty());
        QCOMPARE(reached + int(reasons.size()), int(members.size()));
    }
};

TAVREL_TEST(StockOutflowAuditTest);
#include "StockOutflowAuditTest.moc"
