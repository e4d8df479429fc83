#include "core/BillAudit.h"
#include "core/LineCloses.h"
#include "database/Schema.h"
#include "jobticket/Manu_Printing_Rules.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Dialect.h"
#include "programs/PlantGenerator.h"
#include "sales/Market_DeliverGoods_Rules.h"
#include "tests/support/LedgerInvariants.h"
#include "tests/support/SecondConnection.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <cmath>
#include <map>
#include <optional>
#include <random>

using testsupport::ScratchDb;

namespace {

QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

// A bill of the sequence: its kind (an index into the plant's kinds) and number.
struct Bill
{
    int kind;
    QString no;
};

// The follow-ups the sequence pushes from a source, as the windows' pushes make them: the kind
// made, the source's kind.
enum class Push { InvoiceOfNote, ReturnOfNote, ReceiptOfNoteMoney, PurchaseInvoiceOfReceipt, PaymentOfReceipt, AdvanceUse };

// The partners' reports: checked every kReportsEvery operations, the other rules every
// kCheckEvery (both after each on a replay, which so names the operation that broke the books).
const QStringList kReportRules = {QStringLiteral("receivable-reports"), QStringLiteral("payable-reports"),
                                  QStringLiteral("payable-from-bills"), QStringLiteral("dashboard-balances")};
constexpr int kReportsEvery = 40;
constexpr int kCheckEvery = 8;


// A plant on the demo company and a random walk over its bills.
class Walk
{
public:
    // Odd seeds keep the receivables and payables on the invoices, even ones on the notes and receipts.
    Walk(ScratchDb &db, unsigned seed) : m_db(db), m_con(db.con()), m_rng(seed), m_kinds(plant::Kinds()), m_invoiceBasis(seed % 2 == 1)
    {
    }

    // Generates the plant; false with the reason when it could not.
    QString prepare()
    {
        m_day = QDate::currentDate();
        m_period = m_day.toString(QStringLiteral("yyyyMM"));
        schema::ensureAccountPeriods(m_con, m_day);
        // The company keeps its receivables by delivery note and its payables by receipt: the
        // plant's money bills write off notes and receipts.
        m_con.execute(QStringLiteral("delete from CodeRuls where ProjName in ('YbszCbm7', 'YbszCbm10')"));
        m_con.execute(QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm7', :r), ('YbszCbm10', :p)"),
                      {{QStringLiteral("r"), u8("送货单")}, {QStringLiteral("p"), u8("采购入库")}});
        QSet<QString> before[32];
        for (size_t k = 0; k < m_kinds.size(); ++k)
            before[k] = numbers(int(k));
        plant::Options o;
        // Ten years before the demo company's bills (their numbers never meet), the last third
        // of them left open.
        o.scale = 0.0005;
        o.seed = int(m_rng() % 1000) + 1;
        o.end = QDate(2024, 12, 31);
        o.openDays = 1200;
        const plant::Summary s = plant::Generate(m_con, o);
        if (s.refused != 0)
            return QStringLiteral("the plant's audits refused %1 bills: %2").arg(s.refused).arg(s.firstRefusal);
        // The plant's bills were audited on the notes and receipts; the company may go over to the
        // invoices afterwards (each money bill keeps the basis it was audited on).
        if (m_invoiceBasis) {
            m_con.execute(QStringLiteral("delete from CodeRuls where ProjName in ('YbszCbm7', 'YbszCbm10')"));
            m_con.execute(QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm7', :r), ('YbszCbm10', :p)"),
                          {{QStringLiteral("r"), u8("销售发票")}, {QStringLiteral("p"), u8("采购发票")}});
        }
        for (size_t k = 0; k < m_kinds.size(); ++k) {
            // The outsourcing receipts share the receipts' table: each number once.
            bool seen = false;
            for (size_t j = 0; j < k; ++j)
                seen = seen || m_kinds[j].master == m_kinds[k].master;
            if (seen)
                continue;
            for (const QString &no : numbers(int(k)))
                if (!before[k].contains(no))
                    m_bills.push_back({int(k), no});
        }
        // The simple edition keeps no invoices, returns, receipts or payments: the plant's go.
        if (m_con.dialect() != db::Dialect::PostgreSQL) {
            db::Transaction tx(m_con);
            for (const plant::KindInfo &k : m_kinds)
                if (!simpleKinds().contains(k.code)) {
                    m_con.execute(QStringLiteral("delete from %1").arg(k.detail));
                    m_con.execute(QStringLiteral("delete from %1").arg(k.master));
                }
            m_con.execute(QStringLiteral("delete from WasteBook"));
            tx.commit();
            m_bills.erase(std::remove_if(m_bills.begin(), m_bills.end(),
                                         [&](const Bill &b) { return !simpleKinds().contains(key(b.kind)); }),
                          m_bills.end());
        }
        std::sort(m_bills.begin(), m_bills.end(), [](const Bill &a, const Bill &b) { return a.no < b.no; });
        // The finished-goods scraps and counts the walk makes (the full edition's only).
        if (m_con.dialect() == db::Dialect::PostgreSQL) {
            m_kinds.push_back({QStringLiteral("BFD"), QStringLiteral("Kcgl_CpbfMaster"), QStringLiteral("Kcgl_CpbfDetail"),
                               QStringLiteral("fstrstatus"), QStringLiteral("BFD"), QString()});
            m_kinds.push_back({QStringLiteral("CCP"), QStringLiteral("Kcgl_CpPDMaster"), QStringLiteral("Kcgl_CpPDDetail"),
                               QStringLiteral("fstrstatus"), QStringLiteral("CCP"), QString()});
        }
        return m_bills.empty() ? QStringLiteral("the plant made no bills") : QString();
    }

    // One random operation; answers what it did, for the failure text.
    QString step()
    {
        std::uniform_int_distribution<int> op(0, 99);
        const int r = op(m_rng);
        QString kind, did;
        if (r < 32)
            kind = QStringLiteral("audit"), did = audit(true);
        else if (r < 50)
            kind = QStringLiteral("un-audit"), did = audit(false);
        else if (r < 73) {
            // The production chain on both engines, the money and return pushes on the server.
            did = m_con.dialect() != db::Dialect::PostgreSQL || pick(5) < 2 ? pushChain() : push(Push(pick(6)));
            kind = did.startsWith(QLatin1String("push ")) ? QStringLiteral("push ") + did.section(u' ', 1, 1) : QStringLiteral("push");
        } else if (r < 79)
            kind = QStringLiteral("delete"), did = remove();
        else if (r < 84)
            kind = QStringLiteral("close"), did = close();
        else if (r < 87)
            kind = QStringLiteral("edit"), did = edit();
        else if (r < 90)
            kind = QStringLiteral("stock bill"), did = stockBill();
        else if (r < 96)
            // Two workstations: a source un-audited while its follow-up is audited, either first.
            kind = QStringLiteral("race"), did = race();
        else
            kind = QStringLiteral("race two"), did = raceTwo();
        // What could not be done for want of a bill is counted apart.
        if (did.startsWith(QLatin1String("no ")) || did.contains(QLatin1String("nothing")) || did.contains(QLatin1String(": no ")))
            kind += QStringLiteral(" (nothing to do)");
        else if (did.contains(QLatin1String("refused")))
            kind += QStringLiteral(" (refused)");
        ++m_counts[kind];
        return did;
    }

    // The operations done so far, per kind.
    const std::map<QString, int> &counts() const { return m_counts; }

    const std::vector<plant::KindInfo> &kinds() const { return m_kinds; }

    // The documents the simple edition keeps.
    static const QStringList &simpleKinds()
    {
        static const QStringList kinds = {QStringLiteral("BGJ"), QStringLiteral("YWD"), QStringLiteral("GZD"), QStringLiteral("PKD"),
                                          QStringLiteral("CKD"), QStringLiteral("SOD"), QStringLiteral("RKD"), QStringLiteral("WXD"),
                                          QStringLiteral("LLD")};
        return kinds;
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    int kindIndex(const QString &code) const
    {
        for (size_t k = 0; k < m_kinds.size(); ++k)
            if (m_kinds[k].code == code)
                return int(k);
        return -1;
    }
    QString key(int kind) const { return m_kinds[kind].code; }

    QSet<QString> numbers(int kind)
    {
        QSet<QString> out;
        auto r = m_con.exec(QStringLiteral("select %1 from %2").arg(key(kind), m_kinds[kind].master));
        while (r.next())
            out.insert(r.value(0).toString().trimmed());
        return out;
    }
    bool audited(const Bill &b)
    {
        auto r = m_con.exec(QStringLiteral("select coalesce(fbitIsCheck, 0) from %1 where %2 = :n").arg(m_kinds[b.kind].master, key(b.kind)),
                            {{QStringLiteral("n"), b.no}});
        return r.next() && r.value(0).toInt() != 0;
    }
    // A random bill of the walk in the state asked for, of one of the kinds (all when empty).
    const Bill *randomBill(bool isAudited, const QStringList &codes = {})
    {
        std::vector<size_t> candidates;
        for (size_t i = 0; i < m_bills.size(); ++i)
            if (codes.isEmpty() || codes.contains(key(m_bills[i].kind)))
                candidates.push_back(i);
        std::shuffle(candidates.begin(), candidates.end(), m_rng);
        for (size_t i : candidates)
            if (audited(m_bills[i]) == isAudited)
                return &m_bills[i];
        return nullptr;
    }

    BillAuditRequest request(const Bill &b, bool on) const
    {
        BillAuditRequest req;
        req.billType = key(b.kind);
        req.billNo = b.no;
        req.flag = on ? QStringLiteral("1") : QStringLiteral("0");
        req.periodId = m_period;
        req.checkPerson = QStringLiteral("Admin");
        req.checkDate = m_day;
        req.masterTable = m_kinds[b.kind].master;
        req.stateField = m_kinds[b.kind].stateField;
        return req;
    }
public:
    // A refusal a function or a server guard gives of its own: raised by it (SQLSTATE P0001) or
    // carrying its "[KEY]". A deadlock, a constraint, a statement that failed is none.
    static bool isRefusal(const db::DbError &e) { return e.nativeCode() == QLatin1String("P0001") || !e.key().isEmpty(); }

private:
    // The audit function's answer: "done", or the refusal it gave; any other error is thrown on.
    static QString answerOf(db::Connection &con, const BillAuditRequest &req)
    {
        try {
            const BillAuditResult res = plant::AuditBill(con, req);
            return res.returnValue == 0 ? QStringLiteral("done") : QStringLiteral("refused: ") + res.answer;
        } catch (const db::DbError &e) {
            if (!isRefusal(e))
                throw;
            return QStringLiteral("refused: ") + e.message();
        }
    }

    QString audit(bool on)
    {
        const Bill *b = randomBill(!on);
        if (!b)
            return QStringLiteral("nothing to %1").arg(on ? u"audit" : u"un-audit");
        return QStringLiteral("%1 %2 %3: %4").arg(on ? u"audit" : u"un-audit", key(b->kind), b->no, answerOf(m_con, request(*b, on)));
    }

    // A follow-up made from a random source (audited or not: the pushes are offered on both),
    // saved unaudited. Half of the pushes take half of each line.
    QString push(Push what)
    {
        if (m_con.dialect() != db::Dialect::PostgreSQL)
            return QStringLiteral("nothing to push on this engine");
        if (what == Push::AdvanceUse)
            return pushAdvance();
        if (what == Push::ReceiptOfNoteMoney || what == Push::PaymentOfReceipt) {
            const Bill *b = moneySource(what, pick(4) != 0);
            if (!b)
                return QStringLiteral("no document to push money from");
            // A part of the amount, or more than it (the audit refuses what is not open).
            static const char *const parts[] = {"0.3", "0.5", "1.2"};
            const QString src = b->no;
            const QString made = pushMoney(what, src, QLatin1String(parts[pick(3)]));
            return QStringLiteral("push %1 %2 from %3").arg(made.left(3), made, src);
        }
        // Half of each line, all of it, or more than it.
        const int amount = pick(3);
        const bool half = amount == 0;
        const QString q = amount == 0   ? QStringLiteral("round(d.fdblProductQuantity / 2, 0)")
                          : amount == 1 ? QStringLiteral("d.fdblProductQuantity")
                                        : QStringLiteral("(d.fdblProductQuantity + 1)");
        const QString money = QStringLiteral("round(%1 * d.fdblProductPrice, 2)").arg(q);
        QString src, made, code;
        QStringList statements;
        switch (what) {
        case Push::InvoiceOfNote:
        case Push::ReturnOfNote: {
            const Bill *b = randomBill(pick(4) != 0, {QStringLiteral("CKD")});
            if (!b)
                return QStringLiteral("no delivery note to push");
            src = b->no;
            break;
        }
        default: {
            // Purchase receipts: the plant's outsourcing receipts share the kind; only the material ones.
            const Bill *b = nullptr;
            for (int tries = 0; tries < 8 && !b; ++tries) {
                b = randomBill(pick(4) != 0, {QStringLiteral("RKD")});
                if (b) {
                    auto r = m_con.exec(QStringLiteral("select trim(coalesce(fstr4, '')) from IWarehouseMaster where RKD = :n"),
                                        {{QStringLiteral("n"), b->no}});
                    if (!r.next() || r.value(0).toString() != u8("采购入库"))
                        b = nullptr;
                }
            }
            if (!b)
                return QStringLiteral("no purchase receipt to push");
            src = b->no;
            break;
        }
        }
        const int n = ++m_made;
        switch (what) {
        case Push::InvoiceOfNote:
            code = QStringLiteral("SSD");
            made = QStringLiteral("SSDQ%1").arg(n, 5, 10, QLatin1Char('0'));
            statements << QStringLiteral(
                "insert into SaleBillMaster (SSD, fstr3, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate, "
                "fstrCustomerID, fstrCustomerName, fdatjsDate, fstrRMBType, fdblRMBHL, fdblBillMoney, fdblSkMoney) "
                "select :no, '未定', 0, 0, 0, 'Admin', :d, o.fstrCustomerID, o.fstrCustomerName, :d, '人民币', 1, 0, 0 "
                "from OWarehouseMaster o where o.CKD = :src")
                       << QStringLiteral("insert into SaleBillDetail (SSD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, "
                                         "fstrProductUnit, fdblProductQuantity, fdblProductPrice, fdblProductMoney, fstrSrcId, "
                                         "fstrSrcOrder, ckd, fstrWarehouseID, fstrWarehouseName) "
                                         "select :no, d.fintOrder, d.fstrProductID, d.fstrProductName, '', d.fstrproductUnit, %1, "
                                         "d.fdblProductPrice, %2, d.CKD, cast(d.fintOrder as text), d.CKD, d.fstrWarehouseID, "
                                         "d.fstrWarehouseName from OWarehouseDetail d where d.CKD = :src")
                              .arg(q, money)
                       << QStringLiteral("update SaleBillMaster set fdblBillMoney = (select coalesce(sum(fdblProductMoney), 0) "
                                         "from SaleBillDetail where SSD = :no) where SSD = :no");
            break;
        case Push::ReturnOfNote:
            code = QStringLiteral("ROW");
            made = QStringLiteral("5Q%1").arg(n, 5, 10, QLatin1Char('0'));
            statements << QStringLiteral(
                "insert into ReOWarehouseMaster (ROW, fstr4, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate, "
                "fstrCustomerID, fstrCustomerName, fdatJsdate, fdblRMBHL, fstrSrcId, fdblBillMoney, fdblwq2) "
                "select :no, '未定', 0, 0, 0, 'Admin', :d, o.fstrCustomerID, o.fstrCustomerName, :d, 1, o.CKD, 0, 0 "
                "from OWarehouseMaster o where o.CKD = :src")
                       << QStringLiteral("insert into ReOWarehouseDetail (ROW, fintOrder, fstrProductID, fstrProductName, "
                                         "fstrProductStyle, fstrproductUnit, fdblProductQuantity, fdblProductPrice, fdblProductMoney, "
                                         "fdblWBMoney, fdblslRMBMoney, fstrWarehouseID, fstrWarehouseName, fstrSrcId, fstrSrcIdOrder) "
                                         "select :no, d.fintOrder, d.fstrProductID, d.fstrProductName, '', d.fstrproductUnit, "
                                         "%1, d.fdblProductPrice, round(%1 * d.fdblProductPrice, 2), "
                                         "round(%1 * d.fdblProductPrice, 2), 0, d.fstrWarehouseID, d.fstrWarehouseName, "
                                         "d.CKD, d.fintOrder from OWarehouseDetail d where d.CKD = :src and d.fintOrder = 1")
                              .arg(q)
                       << QStringLiteral("update ReOWarehouseMaster set fdblBillMoney = (select coalesce(sum(fdblProductMoney), 0) "
                                         "from ReOWarehouseDetail where ROW = :no) where ROW = :no");
            break;
        case Push::PurchaseInvoiceOfReceipt:
            code = QStringLiteral("CFD");
            made = QStringLiteral("CFDQ%1").arg(n, 5, 10, QLatin1Char('0'));
            statements << QStringLiteral(
                "insert into Cggl_CgglFareMaster (CFD, fstr5, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate, "
                "fstrSupplyID, fstrSupplyName, fdatjsDate, fstrRMBType, fdblRMBHL, fdblBillMoney, fdblwqje1) "
                "select :no, '未定', 0, 0, 0, 'Admin', :d, o.fstrSupplyID, o.fstrSupplyName, :d, '人民币', 1, 0, 0 "
                "from IWarehouseMaster o where o.RKD = :src")
                       << QStringLiteral("insert into Cggl_CgglFareDetail (CFD, fintOrder, fstrProductID, fstrProductName, "
                                         "fstrProductStyle, fstrProductUnit, fdblProductQuantity, fdblProductPrice, fdblProductMoney, "
                                         "fstrSrcId, fstrSrcOrder, fstr1, RKD, fdbl5) "
                                         "select :no, d.fintOrder, d.fstrProductID, d.fstrProductName, '', d.fstrProductUnit, %1, "
                                         "d.fdblProductPrice, %2, d.RKD, cast(d.fintOrder as text), 'RKD', d.RKD, 0 "
                                         "from IWarehouseDetail d where d.RKD = :src")
                              .arg(q, money)
                       << QStringLiteral("update Cggl_CgglFareMaster set fdblBillMoney = (select coalesce(sum(fdblProductMoney), 0) "
                                         "from Cggl_CgglFareDetail where CFD = :no) where CFD = :no");
            break;
        case Push::ReceiptOfNoteMoney:
        case Push::PaymentOfReceipt:
        case Push::AdvanceUse:
            break; // pushed above
        }
        runStatements(statements, {{QStringLiteral("no"), made}, {QStringLiteral("src"), src}});
        m_bills.push_back({kindIndex(code), made});
        return QStringLiteral("push %1 %2 from %3%4").arg(code, made, src, half ? u" (half)" : amount == 2 ? u" (more)" : u"");
    }

    // The production chain as its windows push it, on both engines: an order from a quotation, a
    // ticket from an order (every line), a finished-goods receipt or a delivery note from a
    // ticket. Mostly from an audited source; half of each line, all of it or more than it.
    QString pushChain()
    {
        struct Link
        {
            const char *code, *source;
        };
        static const Link links[] = {{"YWD", "BGJ"}, {"GZD", "YWD"}, {"PKD", "GZD"}, {"CKD", "GZD"}};
        // The simple edition's note window copies a note ("复制"): its lines name the same sources.
        if (m_con.dialect() != db::Dialect::PostgreSQL && pick(5) == 0) {
            const Bill *note = randomBill(pick(2) == 0, {QStringLiteral("CKD")});
            if (!note)
                return QStringLiteral("no delivery note to copy");
            const QString src = note->no;
            const QString made = delivery::CopyNote(m_con, src, QStringLiteral("Admin"));
            if (made.isEmpty())
                return QStringLiteral("copy of CKD %1: no such note").arg(src);
            m_bills.push_back({kindIndex(QStringLiteral("CKD")), made});
            return QStringLiteral("push CKD %1 copied from %2").arg(made, src);
        }
        const Link &l = links[pick(4)];
        const Bill *b = randomBill(pick(4) != 0, {QLatin1String(l.source)});
        if (!b)
            return QStringLiteral("no %1 to push from").arg(QLatin1String(l.source));
        const QString src = b->no;
        const QString code = QLatin1String(l.code);
        const int kind = kindIndex(code);
        const QString made = m_kinds[kind].prefix + QStringLiteral("Q%1").arg(++m_made, 5, 10, QLatin1Char('0'));
        const int amount = pick(3);
        const auto part = [&](const QString &q) {
            return amount == 0 ? QStringLiteral("round(coalesce(%1, 0) / 2, 0)").arg(q)
                   : amount == 1 ? QStringLiteral("coalesce(%1, 0)").arg(q)
                                 : QStringLiteral("(coalesce(%1, 0) + 1)").arg(q);
        };
        // The finished-goods warehouse the plant's receipts use.
        const QString warehouse = QStringLiteral("(select fstrWarehouseID as id, fstrWarehouseName as name from ProductIWDetail "
                                                 "where trim(coalesce(fstrWarehouseID, '')) <> '' order by PKD, fintOrder limit 1) w");
        QStringList statements;
        if (code == QLatin1String("YWD")) {
            const QString q = part(QStringLiteral("d.fdblProductQuantity"));
            statements << QStringLiteral("insert into OperationMaster (YWD, fstr5, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, "
                                         "fdatMakeDate, fstrCustomerID, fstrCustomerName, fdatjsDate, fdatJhDate, fdblRMBHL, fintVersion, "
                                         "fdblBillMoney) select :no, '未定', 0, 0, 0, 'Admin', :d, q.fstrCustomerID, q.fstrCustomerName, "
                                         ":d, :d, 1, 1, 0 from BGJMaster q where q.BGJ = :src")
                       << QStringLiteral("insert into OperationDetail (YWD, fintOrder, FstrproductId, fstrPrintName, fstrPrintUnit, "
                                         "fstrPrintStyle, fstrPrintQuantity, fdblPrintPrice, fdblMoney, fdatJhdate, fstr3) "
                                         "select :no, d.fintOrder, d.fstrProductID, d.fstrProductName, d.fstrProductUnit, "
                                         "coalesce(d.fstrProductStyle, ''), %1, coalesce(d.fdblProductPrice, 0), "
                                         "round(%1 * coalesce(d.fdblProductPrice, 0), 2), :d, d.BGJ from BGJDetail d where d.BGJ = :src")
                              .arg(q)
                       << QStringLiteral("update OperationMaster set fdblBillMoney = (select coalesce(sum(fdblMoney), 0) "
                                         "from OperationDetail where YWD = :no) where YWD = :no");
        } else if (code == QLatin1String("GZD")) {
            const QString q = part(QStringLiteral("d.fstrPrintQuantity"));
            statements << QStringLiteral("insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck, fbitPrint, fbitbillzf, "
                                         "fstrMakePerson, fdatMakeDate, fstrCustomerid, fstrCustomerName, YWD, fdblBillMoney, "
                                         "fstrPrintName, fstrFlow, fdbl1, fdbl2, fstrManualID, fstr1) "
                                         "select :no, '未定', '工单', 0, 0, 0, 'Admin', :d, o.fstrCustomerID, o.fstrCustomerName, "
                                         "o.YWD, 0, '', '', 0, 0, '', '' from OperationMaster o where o.YWD = :src")
                       << QStringLiteral("insert into WorkbillProduct (GZD, fintOrder, fbitFw, fstrCustomerID, fstrCustomerName, "
                                         "fstrProductID, fstrProductName, fstrProductStyle, fdblYwdQty, fdblProductQuantity, Fdbl5, "
                                         "fdbl6, fdbl2, fstrproductUnit, fdblProductPrice, FdblProductMoney, fdatJhdate, fstrYWD, "
                                         "fstrYwdXh, Fdbl1, Fdbl3, Fdbl7) "
                                         "select :no, d.fintOrder, 0, o.fstrCustomerID, o.fstrCustomerName, d.FstrproductId, "
                                         "d.fstrPrintName, coalesce(d.fstrPrintStyle, ''), d.fstrPrintQuantity, %1, %1, 0, 0, "
                                         "d.fstrPrintUnit, coalesce(d.fdblPrintPrice, 0), round(%1 * coalesce(d.fdblPrintPrice, 0), 2), "
                                         "o.fdatJhDate, d.YWD, cast(d.fintOrder as text), 0, 0, 0 "
                                         "from OperationMaster o join OperationDetail d on d.YWD = o.YWD where o.YWD = :src")
                              .arg(q)
                       << QStringLiteral("update WorkBillMaster set fdblBillMoney = (select coalesce(sum(FdblProductMoney), 0) "
                                         "from WorkbillProduct where GZD = :no) where GZD = :no");
        } else if (code == QLatin1String("PKD")) {
            const QString q = part(QStringLiteral("p.fdblProductQuantity"));
            statements << QStringLiteral("insert into ProductIWMaster (PKD, fstrWorkRatio, fbitIsCheck, fbitPrint, fbitbillzf, "
                                         "fstrMakePerson, fdatMakeDate) values (:no, '未定', 0, 0, 0, 'Admin', :d)")
                       << QStringLiteral("insert into ProductIWDetail (PKD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, "
                                         "fdblProductQuantity, fddblProductQuantity, fdblProductPrice, fdblProductMoney, "
                                         "fstrProductUnit, fstrWarehouseID, fstrWarehouseName, fstr1, fstr2, fstr3, fstr5) "
                                         "select :no, p.fintOrder, p.fstrProductID, p.fstrProductName, coalesce(p.fstrProductStyle, ''), "
                                         "%1, %1, coalesce(p.fdblProductPrice, 0), round(%1 * coalesce(p.fdblProductPrice, 0), 2), "
                                         "p.fstrproductUnit, w.id, w.name, p.GZD, p.fstrCustomerID, p.fstrCustomerName, '' "
                                         "from WorkbillProduct p cross join %2 where p.GZD = :src")
                              .arg(q, warehouse);
        } else {
            const QString q = part(QStringLiteral("p.fdblProductQuantity"));
            const QString price = QStringLiteral("round(coalesce(p.fdblProductPrice, 0) * 1.3, 2)");
            statements << QStringLiteral("insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fbitPrint, fbitbillzf, fbitwq1, fbitwq2, "
                                         "fbitwq3, fstrMakePerson, fdatMakeDate, fstrCustomerID, fstrCustomerName, fdatJsdate, fdblRMBHL, "
                                         "fdblwq2, fdblwq3, fdblBillMoney) select :no, '未定', 0, 0, 0, 0, 0, 0, 'Admin', :d, "
                                         "t.fstrCustomerid, t.fstrCustomerName, :d, 1, 0, 0, 0 from WorkBillMaster t where t.GZD = :src")
                       << QStringLiteral("insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, "
                                         "fdblProductQuantity, fdblProductPrice, fdblProductMoney, fstrproductUnit, fstrWarehouseID, "
                                         "fstrWarehouseName, fstrobligate1, fstrobligate2, fstr4, Fdblwidth, Fdbl1, fdbl3, FstrSrcId, "
                                         "fstrSrcType) select :no, p.fintOrder, p.fstrProductID, p.fstrProductName, "
                                         "coalesce(p.fstrProductStyle, ''), %1, %2, round(%1 * %2, 2), p.fstrproductUnit, w.id, w.name, "
                                         "0, 0, '', 0, round(%1 * %2, 2), 0, p.GZD, 'GZD' "
                                         "from WorkbillProduct p cross join %3 where p.GZD = :src")
                              .arg(q, price, warehouse)
                       << QStringLiteral("update OWarehouseMaster set fdblBillMoney = (select coalesce(sum(fdblProductMoney), 0) "
                                         "from OWarehouseDetail where CKD = :no) where CKD = :no");
        }
        // Now and then a line typed by name, with no item code (the audits refuse it: stock is kept
        // by code).
        const bool typed = (code == QLatin1String("PKD") || code == QLatin1String("CKD")) && pick(6) == 0;
        if (typed)
            statements << QStringLiteral("insert into %1 (%2, fintOrder, fstrProductName, fdblProductQuantity) "
                                         "values (:no, 99, '手写品名', 1)")
                              .arg(m_kinds[kind].detail, code);
        runStatements(statements, {{QStringLiteral("no"), made}, {QStringLiteral("src"), src}});
        m_bills.push_back({kind, made});
        return QStringLiteral("push %1 %2 from %3%4%5")
            .arg(code, made, src, amount == 0 ? u" (half)" : amount == 2 ? u" (more)" : u"", typed ? u", a line typed by name" : u"");
    }

    // A finished-goods scrap or count over a product in stock (the full edition's): a scrap of half
    // the stock, all of it or more; a count finding a piece less, half of it or more than the book.
    QString stockBill()
    {
        if (m_con.dialect() != db::Dialect::PostgreSQL)
            return QStringLiteral("no stock bill on this engine");
        auto r = m_con.exec(QStringLiteral("select fstrCustomerID, fstrProductID, fstrProductStyle, fstrDefine, fdblSl "
                                           "from Kcgl_CPStockBalance where fdblSl > 0 "
                                           "order by fstrCustomerID, fstrProductID, fstrProductStyle, fstrDefine"));
        QList<QVariantList> keys;
        while (r.next())
            keys << QVariantList{r.value(0), r.value(1), r.value(2), r.value(3), r.value(4)};
        r.finish();
        if (keys.isEmpty())
            return QStringLiteral("no finished goods in stock");
        const QVariantList k = keys[pick(int(keys.size()))];
        const bool scrap = pick(2) == 0;
        const QString code = scrap ? QStringLiteral("BFD") : QStringLiteral("CCP");
        const QString made = code + QStringLiteral("Q%1").arg(++m_made, 5, 10, QLatin1Char('0'));
        const double book = k[4].toDouble();
        const int how = pick(3);
        const double q = scrap ? (how == 0 ? std::round(book / 2) : how == 1 ? book : book + 3)
                               : (how == 0 ? book - 1 : how == 1 ? std::round(book / 2) : book + 3);
        const QVariantMap p{{QStringLiteral("no"), made}, {QStringLiteral("c"), k[0]}, {QStringLiteral("p"), k[1]},
                            {QStringLiteral("s"), k[2]}, {QStringLiteral("f"), k[3]}, {QStringLiteral("book"), book},
                            {QStringLiteral("q"), q}, {QStringLiteral("diff"), q - book}};
        if (scrap)
            runStatements({QStringLiteral("insert into Kcgl_CpbfMaster (BFD, Fstrmemo, fdatMakeDate, fstrMakePerson, fstrstatus, "
                                          "fbitIsCheck, fbitPrint, fbitbillzf) values (:no, '', :d, 'Admin', '未定', 0, 0, 0)"),
                           QStringLiteral("insert into Kcgl_CpbfDetail (BFD, fintOrder, fstr1, fstr2, fstrProductID, fstrProductName, "
                                          "fstrProductStyle, fstr5, fstrProductUnit, fdblProductQuantity, fdblProductMoney, fstrMemo, "
                                          "fstrckid) values (:no, 1, :c, '', :p, :p, :s, :f, '', :q, 0, '', '')")},
                          p);
        else
            runStatements({QStringLiteral("insert into Kcgl_CpPDMaster (CCP, Fstrmemo, fdatMakeDate, fstrMakePerson, fstrstatus, "
                                          "fbitIsCheck, fbitPrint, fbitbillzf) values (:no, '', :d, 'Admin', '未定', 0, 0, 0)"),
                           QStringLiteral("insert into Kcgl_CpPDDetail (CCP, fintOrder, fstr1, fstr2, fstrProductID, fstrProductName, "
                                          "fstrProductStyle, fstr5, fstrProductUnit, FDBL1, fdblProductQuantity, fdbl2, fstrMemo) "
                                          "values (:no, 1, :c, '', :p, :p, :s, :f, '', :book, :q, :diff, '')")},
                          p);
        m_bills.push_back({kindIndex(code), made});
        return QStringLiteral("push %1 %2 of %3 (%4 in stock, %5)").arg(code, made, k[1].toString()).arg(book).arg(q);
    }

    // Statements run in one transaction, each given the parameters it names (and :d, the day).
    void runStatements(const QStringList &statements, QVariantMap params)
    {
        params.insert(QStringLiteral("d"), QDateTime(m_day, QTime(0, 0)));
        db::Transaction tx(m_con);
        for (const QString &s : statements) {
            QVariantMap used;
            for (auto it = params.cbegin(); it != params.cend(); ++it)
                if (s.contains(QLatin1Char(':') + it.key()))
                    used.insert(it.key(), it.value());
            m_con.execute(s, used);
        }
        tx.commit();
    }

    // The documents money is written off on, by the basis the company keeps: delivery notes and
    // purchase receipts, or sales and purchase invoices.
    struct MoneySide
    {
        QString code, master, detail, partner, state, writeOff, line, document, docKey, partnerKind, advanceLine, memo;
    };
    MoneySide moneySide(bool sales) const
    {
        MoneySide m;
        m.code = sales ? QStringLiteral("SKD") : QStringLiteral("FKD");
        m.master = sales ? QStringLiteral("SaleSettleMaster") : QStringLiteral("StockSettleMaster");
        m.detail = sales ? QStringLiteral("SaleSettleDetail") : QStringLiteral("StockSettleDetail");
        m.partner = sales ? QStringLiteral("fstrCustomer") : QStringLiteral("fstrSupply");
        m.state = sales ? QStringLiteral("fstr1") : QStringLiteral("fstrManualID");
        m.writeOff = sales ? QStringLiteral("fdblSkMoney") : QStringLiteral("fdblFKMoney");
        m.partnerKind = sales ? u8("客户") : u8("供应商");
        m.advanceLine = sales ? u8("预收款") : u8("预付款");
        m.memo = sales ? QStringLiteral("fstrMemo") : QStringLiteral("fstr1");
        if (sales) {
            m.line = m_invoiceBasis ? u8("销售发票") : u8("送货单");
            m.document = m_invoiceBasis ? QStringLiteral("SaleBillMaster") : QStringLiteral("OWarehouseMaster");
            m.docKey = m_invoiceBasis ? QStringLiteral("SSD") : QStringLiteral("CKD");
        } else {
            m.line = m_invoiceBasis ? u8("采购发票") : u8("采购入库");
            m.document = m_invoiceBasis ? QStringLiteral("Cggl_CgglFareMaster") : QStringLiteral("IWarehouseMaster");
            m.docKey = m_invoiceBasis ? QStringLiteral("CFD") : QStringLiteral("RKD");
        }
        return m;
    }
    // A random document of the basis money is pushed from (a material receipt, not an outsourcing one).
    const Bill *moneySource(Push what, bool isAudited)
    {
        const MoneySide m = moneySide(what == Push::ReceiptOfNoteMoney);
        for (int tries = 0; tries < 8; ++tries) {
            const Bill *b = randomBill(isAudited, {m.docKey});
            if (!b || m.docKey != QLatin1String("RKD"))
                return b;
            auto r = m_con.exec(QStringLiteral("select trim(coalesce(fstr4, '')) from IWarehouseMaster where RKD = :n"),
                                {{QStringLiteral("n"), b->no}});
            if (r.next() && r.value(0).toString() == u8("采购入库"))
                return b;
        }
        return nullptr;
    }

    // A receipt (or payment) writing `part` of its document's amount off it, saved unaudited with
    // its money line; answers its number.
    QString pushMoney(Push what, const QString &src, const QString &part)
    {
        const MoneySide m = moneySide(what == Push::ReceiptOfNoteMoney);
        const QString made = m.code + QStringLiteral("Q%1").arg(++m_made, 5, 10, QLatin1Char('0'));
        const QStringList statements = {
            QStringLiteral("insert into %1 (%2, fstrBillType, %3ID, %3Name, fstrRMBType, fdblRMBHL, fbitFk, fdbl4, "
                           "fdblBillMoney, %4, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate) "
                           "select :no, :pt, o.%3ID, o.%3Name, '人民币', 1, 0, 0, round(o.fdblBillMoney * %5, 2), '未定', "
                           "0, 0, 0, 'Admin', :d from %6 o where o.%7 = :src")
                .arg(m.master, m.code, m.partner, m.state, part, m.document, m.docKey),
            QStringLiteral("insert into %1 (%2, fintOrder, fstr4, fstrSrcId, %3, fdblBillMoney, fdatBillDate) "
                           "select m.%2, 1, :lk, o.%4, m.fdblBillMoney, o.fdblBillMoney, o.fdatMakeDate "
                           "from %5 m join %6 o on o.%4 = :src where m.%2 = :no")
                .arg(m.detail, m.code, m.writeOff, m.docKey, m.master, m.document),
            cashLine(m)};
        runStatements(statements, {{QStringLiteral("no"), made}, {QStringLiteral("src"), src},
                                   {QStringLiteral("pt"), m.partnerKind}, {QStringLiteral("lk"), m.line}});
        m_bills.push_back({kindIndex(m.code), made});
        return made;
    }
    // The bill's money line: its whole amount in cash.
    static QString cashLine(const MoneySide &m)
    {
        return QStringLiteral("insert into WasteBook (BillNo, FdatMakeDate, CwName, CwBankName, CwNo, CwInMoney, CwOutMoney, "
                              "fstrMakePerson) select m.%1, m.fdatMakeDate, '现金', '现金', '', %2, 'Admin' from %3 m "
                              "where m.%1 = :no")
            .arg(m.code, m.code == QLatin1String("SKD") ? QStringLiteral("m.fdblBillMoney, 0") : QStringLiteral("0, m.fdblBillMoney"),
                 m.master);
    }

    // Advances: one taken from a partner of a random document (40% of that document's amount),
    // or a bill using an audited advance's remainder on a document of the same partner (half of
    // it, or more than is left).
    QString pushAdvance()
    {
        const bool sales = pick(2) == 0;
        const MoneySide m = moneySide(sales);
        const Push what = sales ? Push::ReceiptOfNoteMoney : Push::PaymentOfReceipt;
        const Bill *doc = moneySource(what, true);
        if (!doc)
            return QStringLiteral("no document to take an advance on");
        const QString docNo = doc->no;
        auto r = m_con.exec(QStringLiteral("select a.%1, a.fdbl4 from %2 a join %3 o on o.%4ID = a.%4ID where o.%5 = :doc "
                                           "and coalesce(a.fbitIsCheck, 0) <> 0 and coalesce(a.fbitFk, 0) <> 0 and a.fdbl4 > 0 "
                                           "order by a.%1")
                                .arg(m.code, m.master, m.document, m.partner, m.docKey),
                            {{QStringLiteral("doc"), docNo}});
        QStringList advances;
        while (r.next())
            advances << r.value(0).toString().trimmed();
        r.finish();
        const QString made = m.code + QStringLiteral("Q%1").arg(++m_made, 5, 10, QLatin1Char('0'));
        if (advances.isEmpty() || pick(3) == 0) {
            runStatements({QStringLiteral("insert into %1 (%2, fstrBillType, %3ID, %3Name, fstrRMBType, fdblRMBHL, fbitFk, fdbl3, fdbl4, "
                                          "fdbl1, fdblBillMoney, %4, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate) "
                                          "select :no, :pt, o.%3ID, o.%3Name, '人民币', 1, 1, round(o.fdblBillMoney * 0.4, 2), "
                                          "round(o.fdblBillMoney * 0.4, 2), round(o.fdblBillMoney * 0.4, 2), round(o.fdblBillMoney * 0.4, 2), "
                                          "'未定', 0, 0, 0, 'Admin', :d from %5 o where o.%6 = :src")
                               .arg(m.master, m.code, m.partner, m.state, m.document, m.docKey),
                           cashLine(m)},
                          {{QStringLiteral("no"), made}, {QStringLiteral("src"), docNo}, {QStringLiteral("pt"), m.partnerKind}});
            m_bills.push_back({kindIndex(m.code), made});
            return QStringLiteral("push %1 %2 advance on %3").arg(m.code, made, docNo);
        }
        const QString advance = advances[pick(int(advances.size()))];
        const QString part = pick(2) == 0 ? QStringLiteral("0.5") : QStringLiteral("1.3");
        runStatements({QStringLiteral("insert into %1 (%2, fstrBillType, %3ID, %3Name, fstrRMBType, fdblRMBHL, fbitFk, fdbl4, "
                                      "fdblBillMoney, %4, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate) "
                                      "select :no, :pt, o.%3ID, o.%3Name, '人民币', 1, 0, 0, 0, '未定', 0, 0, 0, 'Admin', :d "
                                      "from %5 o where o.%6 = :src")
                           .arg(m.master, m.code, m.partner, m.state, m.document, m.docKey),
                       QStringLiteral("insert into %1 (%2, fintOrder, fstr4, fstrSrcId, %3, %4, fdblBillMoney, fdatBillDate) "
                                      "select :no, 1, :lk, a.%2, round(a.fdbl4 * %5, 2), :src, a.fdblBillMoney, a.fdatMakeDate "
                                      "from %6 a where a.%2 = :adv")
                           .arg(m.detail, m.code, m.writeOff, m.memo, part, m.master)},
                      {{QStringLiteral("no"), made}, {QStringLiteral("src"), docNo}, {QStringLiteral("pt"), m.partnerKind},
                       {QStringLiteral("lk"), m.advanceLine}, {QStringLiteral("adv"), advance}});
        m_bills.push_back({kindIndex(m.code), made});
        return QStringLiteral("push %1 %2 using advance %3 on %4%5").arg(m.code, made, advance, docNo, part == u"1.3" ? u" (more)" : u"");
    }

    // An unaudited bill deleted as its window deletes it: the lines and the money lines with it.
    QString remove()
    {
        const QStringList deletable = {QStringLiteral("SOD"), QStringLiteral("RKD"), QStringLiteral("YWD"), QStringLiteral("CKD"),
                                       QStringLiteral("SSD"), QStringLiteral("CFD"), QStringLiteral("ROW"), QStringLiteral("SKD"),
                                       QStringLiteral("FKD"), QStringLiteral("PKD"), QStringLiteral("BGJ"), QStringLiteral("GZD"),
                                       QStringLiteral("BFD"), QStringLiteral("CCP")};
        const Bill *b = randomBill(false, deletable);
        if (!b)
            return QStringLiteral("nothing to delete");
        const Bill gone = *b;
        const plant::KindInfo &k = m_kinds[gone.kind];
        try {
            db::Transaction tx(m_con);
            const QVariantMap p{{QStringLiteral("n"), gone.no}};
            // A ticket goes with every row of it, as its window deletes it (the server's guard on it).
            if (k.code == QLatin1String("GZD")) {
                jobticket::DeleteTicketRows(m_con, gone.no);
                tx.commit();
                m_bills.erase(std::remove_if(m_bills.begin(), m_bills.end(),
                                             [&](const Bill &x) { return x.no == gone.no && x.kind == gone.kind; }),
                              m_bills.end());
                return QStringLiteral("delete %1 %2").arg(k.code, gone.no);
            }
            if (m_con.execute(QStringLiteral("delete from %1 where %2 = :n and coalesce(fbitIsCheck, 0) = 0").arg(k.master, k.code), p) == 0)
                return QStringLiteral("delete %1 %2: audited meanwhile").arg(k.code, gone.no);
            m_con.execute(QStringLiteral("delete from %1 where %2 = :n").arg(k.detail, k.code), p);
            if (k.code == QLatin1String("SKD") || k.code == QLatin1String("FKD"))
                m_con.execute(QStringLiteral("delete from WasteBook where BillNo = :n"), p);
            tx.commit();
        } catch (const db::DbError &e) {
            if (!isRefusal(e))
                throw;
            return QStringLiteral("delete %1 %2 refused: %3").arg(k.code, gone.no, e.message());
        }
        m_bills.erase(std::remove_if(m_bills.begin(), m_bills.end(), [&](const Bill &x) { return x.no == gone.no && x.kind == gone.kind; }),
                      m_bills.end());
        return QStringLiteral("delete %1 %2").arg(k.code, gone.no);
    }

    // A line closed by hand in its open-task list ("调整").
    QString close()
    {
        const QStringList kinds = {QStringLiteral("CKD"), QStringLiteral("RKD"), QStringLiteral("SOD"), QStringLiteral("YWD")};
        const QString kind = kinds[pick(int(kinds.size()))];
        const Bill *b = randomBill(true, {kind});
        if (!b)
            return QStringLiteral("no %1 line to close").arg(kind);
        const plant::KindInfo &k = m_kinds[b->kind];
        auto r = m_con.exec(QStringLiteral("select fintOrder from %1 where %2 = :n order by fintOrder").arg(k.detail, k.code),
                            {{QStringLiteral("n"), b->no}});
        QList<int> lines;
        while (r.next())
            lines << r.value(0).toInt();
        r.finish();
        if (lines.isEmpty())
            return QStringLiteral("%1 %2 has no lines").arg(kind, b->no);
        const int line = lines[pick(int(lines.size()))];
        wq::CloseLine(m_con, kind, b->no, line, QStringLiteral("Admin"));
        return QStringLiteral("close %1 %2 line %3").arg(kind, b->no).arg(line);
    }

    // An unaudited bill's line edited and saved: its quantity and amount, the header's total.
    QString edit()
    {
        struct Editable
        {
            const char *code, *money, *total;
        };
        static const Editable editable[] = {{"SOD", "fdblProductMoney", "fdblBillMoney"},
                                            {"CKD", "fdblProductMoney", "fdblBillMoney"},
                                            {"SSD", "fdblProductMoney", "fdblBillMoney"},
                                            {"CFD", "fdblProductMoney", "fdblBillMoney"}};
        const Editable &e = editable[pick(4)];
        const Bill *b = randomBill(false, {QLatin1String(e.code)});
        if (!b)
            return QStringLiteral("no open %1 to edit").arg(QLatin1String(e.code));
        const plant::KindInfo &k = m_kinds[b->kind];
        const QVariantMap p{{QStringLiteral("n"), b->no}};
        db::Transaction tx(m_con);
        m_con.execute(QStringLiteral("update %1 set fdblProductQuantity = fdblProductQuantity + 1, %3 = round((fdblProductQuantity + 1) "
                                     "* fdblProductPrice, 2) where %2 = :n and fintOrder = (select min(fintOrder) from %1 where %2 = :n)")
                          .arg(k.detail, k.code, QLatin1String(e.money)),
                      p);
        m_con.execute(QStringLiteral("update %1 set %4 = (select coalesce(sum(%3), 0) from %2 where %2.%5 = :n) where %5 = :n")
                          .arg(k.master, k.detail, QLatin1String(e.money), QLatin1String(e.total), k.code),
                      p);
        tx.commit();
        return QStringLiteral("edit %1 %2").arg(k.code, b->no);
    }

    // Two workstations at once: this one runs `mine` inside a transaction while the other runs
    // `theirs`; the transaction commits once the other waits or is through (rolls back after a
    // refusal that aborted it). Answers both answers; an error that is no refusal, on either side
    // or at the commit, is thrown on.
    QString together(const BillAuditRequest &mine, const BillAuditRequest &theirs)
    {
        QString here, there;
        std::optional<db::Transaction> tx(std::in_place, m_con);
        bool aborted = false;
        try {
            const BillAuditResult res = plant::AuditBill(m_con, mine);
            here = res.returnValue == 0 ? QStringLiteral("done") : QStringLiteral("refused: ") + res.answer;
        } catch (const db::DbError &e) {
            if (!isRefusal(e))
                throw;
            here = QStringLiteral("refused: ") + e.message();
            // A refusal the function raised aborted the transaction: it is rolled back at once, its
            // locks with it, and the watcher below reads outside it.
            tx.reset();
            aborted = true;
        }
        testsupport::SecondConnection other(m_db.settings(), [&there, theirs](db::Connection &con) { there = answerOf(con, theirs); });
        const bool waited = other.waitBlockedOrDone(m_con);
        // Ended before the other is joined: it may be waiting for this transaction's locks.
        if (!aborted)
            tx->commit();
        tx.reset();
        const QString error = other.join();
        if (!waited)
            throw std::runtime_error("the other workstation never came back");
        if (!error.isEmpty())
            throw std::runtime_error(("the other workstation failed: " + error).toStdString());
        return QStringLiteral("%1 %2 (%3) while %4 %5 (%6)")
            .arg(mine.flag == QLatin1String("1") ? u"audit" : u"un-audit", mine.billType + u' ' + mine.billNo, here,
                 theirs.flag == QLatin1String("1") ? u"auditing" : u"un-auditing", theirs.billType + u' ' + theirs.billNo, there);
    }

    // An unaudited follow-up over an audited source, the two raced in either order: the
    // follow-up's audit first on this workstation, or the source's un-audit.
    QString race()
    {
        if (m_con.dialect() != db::Dialect::PostgreSQL)
            return QStringLiteral("race: nothing to race on one workstation");
        struct Pair
        {
            const char *follow, *master, *detail, *source, *sourceMaster;
        };
        static const Pair pairs[] = {{"SSD", "SaleBillMaster", "SaleBillDetail", "CKD", "OWarehouseMaster"},
                                     {"ROW", "ReOWarehouseMaster", "ReOWarehouseDetail", "CKD", "OWarehouseMaster"},
                                     {"CFD", "Cggl_CgglFareMaster", "Cggl_CgglFareDetail", "RKD", "IWarehouseMaster"}};
        const Pair &p = pairs[pick(3)];
        auto r = m_con.exec(QStringLiteral("select m.%1, min(trim(d.fstrSrcId)) from %2 m join %3 d on d.%1 = m.%1 "
                                           "join %4 s on s.%5 = trim(d.fstrSrcId) where coalesce(m.fbitIsCheck, 0) = 0 "
                                           "and coalesce(s.fbitIsCheck, 0) <> 0 group by m.%1 order by m.%1")
                                .arg(QLatin1String(p.follow), QLatin1String(p.master), QLatin1String(p.detail),
                                     QLatin1String(p.sourceMaster), QLatin1String(p.source)));
        std::vector<std::pair<QString, QString>> found;
        while (r.next())
            found.emplace_back(r.value(0).toString().trimmed(), r.value(1).toString());
        r.finish();
        if (found.empty())
            return QStringLiteral("race %1: no open follow-up over an audited source").arg(QLatin1String(p.follow));
        const auto [followNo, sourceNo] = found[size_t(pick(int(found.size())))];
        const BillAuditRequest follow = request({kindIndex(QLatin1String(p.follow)), followNo}, true);
        const BillAuditRequest source = request({kindIndex(QLatin1String(p.source)), sourceNo}, false);
        if (pick(2) == 0)
            return QStringLiteral("race: ") + together(follow, source);
        return QStringLiteral("race: ") + together(source, follow);
    }

    // Two follow-ups over one open figure audited at once: two money bills made from one audited
    // note, receipt or invoice, each writing off 60% of it.
    QString raceTwo()
    {
        if (m_con.dialect() != db::Dialect::PostgreSQL)
            return QStringLiteral("race: nothing to race on one workstation");
        const Push what = pick(2) == 0 ? Push::ReceiptOfNoteMoney : Push::PaymentOfReceipt;
        const Bill *src = moneySource(what, true);
        if (!src)
            return QStringLiteral("race: no open figure to write off twice");
        const Bill source = *src;
        const QString a = pushMoney(what, source.no, QStringLiteral("0.6"));
        const QString b = pushMoney(what, source.no, QStringLiteral("0.6"));
        const int kind = kindIndex(what == Push::ReceiptOfNoteMoney ? QStringLiteral("SKD") : QStringLiteral("FKD"));
        return QStringLiteral("race two over %1: ").arg(source.no) + together(request({kind, a}, true), request({kind, b}, true));
    }

    ScratchDb &m_db;
    db::Connection &m_con;
    std::mt19937 m_rng;
    std::vector<plant::KindInfo> m_kinds;
    std::vector<Bill> m_bills;
    bool m_invoiceBasis;
    QDate m_day;
    QString m_period;
    int m_made = 0;
    std::map<QString, int> m_counts;
};

} // namespace

// A seeded random walk over a small plant's linked documents, on each engine: audits, un-audits,
// pushes of follow-ups and money (parts of a document, all of it or more than is left, advances
// and their uses), the production chain on both engines (an order from a quotation, a ticket from
// an order, a finished-goods receipt or a delivery note from a ticket), finished-goods scraps and
// counts on the server, deletes as the windows delete, hand closes, edits, and on the server two
// workstations at once (a follow-up audited while its source is un-audited, in either order, and
// two money bills over one open figure). Odd seeds keep the receivables and payables on the
// invoices, even ones on the notes and receipts. The books agree when the walk starts and each
// time the check runs (every few operations, and after the last; after each on a replay); a
// function's refusal is an answer, any other error (a deadlock, a constraint, a statement that
// failed) and any finding a failure.
//
// TAVREL_LEDGER_SEED replays one seed (printing its operations and checking every rule after each);
// TAVREL_LEDGER_SEEDS=N walks seeds 1..N instead of the test command's; TAVREL_LEDGER_STEPS sets
// the operations per seed; TAVREL_LEDGER_ENGINE=postgres or sqlite walks one engine;
// TAVREL_LEDGER_TIMING prints each rule's time on the plant first. Long runs raise QTest's
// function timeout (scripts/ledger_walk.sh does all of this).
class LedgerSequenceTest : public QObject
{
    Q_OBJECT
private slots:
    void theBooksAgreeAfterEachOperation_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<unsigned>("seed");
        std::vector<unsigned> seeds{11u, 23u, 47u};
        if (qEnvironmentVariableIsSet("TAVREL_LEDGER_SEED")) {
            seeds = {qEnvironmentVariable("TAVREL_LEDGER_SEED").toUInt()};
        } else if (qEnvironmentVariableIsSet("TAVREL_LEDGER_SEEDS")) {
            seeds.clear();
            for (unsigned seed = 1; seed <= qEnvironmentVariable("TAVREL_LEDGER_SEEDS").toUInt(); ++seed)
                seeds.push_back(seed);
        }
        const QString engine = qEnvironmentVariable("TAVREL_LEDGER_ENGINE");
        for (unsigned seed : seeds)
            for (db::Dialect d : {db::Dialect::PostgreSQL, db::Dialect::SQLite}) {
                const char *name = d == db::Dialect::SQLite ? "sqlite" : "postgres";
                if (!engine.isEmpty() && engine != QLatin1String(name))
                    continue;
                QTest::addRow("%s seed %u", name, seed) << int(d) << seed;
            }
    }
    void theBooksAgreeAfterEachOperation()
    {
        QFETCH(int, dialect);
        QFETCH(unsigned, seed);
        const db::Dialect d = db::Dialect(dialect);
        if (d == db::Dialect::PostgreSQL && !testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        // The test command walks the server longer than the simple edition (its audits are the
        // slower ones, and only it has two workstations).
        const int steps = qEnvironmentVariableIsSet("TAVREL_LEDGER_STEPS") ? qEnvironmentVariableIntValue("TAVREL_LEDGER_STEPS")
                          : d == db::Dialect::PostgreSQL                     ? 250
                                                                             : 200;
        ScratchDb db(d, ScratchDb::Schema::Demo);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Walk walk(db, seed);
        const QString ready = walk.prepare();
        QVERIFY2(ready.isEmpty(), qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(ready)));

        // The walk starts from books that agree (the demo company's and the plant's).
        const QStringList start = testsupport::checkLedgerInvariants(db.con());
        QVERIFY2(start.isEmpty(), qPrintable(QStringLiteral("seed %1, before the walk:\n%2").arg(seed).arg(start.join(u'\n'))));
        // A replayed seed prints its operations as they go and runs the whole check after each.
        const bool verbose = qEnvironmentVariableIsSet("TAVREL_LEDGER_SEED");
        if (qEnvironmentVariableIsSet("TAVREL_LEDGER_TIMING"))
            for (const testsupport::LedgerRule &rule : testsupport::ledgerRules()) {
                QElapsedTimer t;
                t.start();
                testsupport::checkLedgerInvariants(db.con(), {rule.name});
                qInfo().noquote() << rule.name << t.elapsed() << "ms";
            }
        QStringList cheap;
        for (const testsupport::LedgerRule &rule : testsupport::ledgerRules())
            if (!kReportRules.contains(rule.name))
                cheap << rule.name;
        QStringList sinceCheck, sinceReports; // the operations since the rules last ran
        const QString replay = QStringLiteral("seed %1 (replay: TAVREL_LEDGER_SEED=%1 TAVREL_LEDGER_ENGINE=%2)")
                                   .arg(seed)
                                   .arg(d == db::Dialect::SQLite ? u"sqlite" : u"postgres");
        for (int i = 0; i < steps; ++i) {
            QString did;
            try {
                did = walk.step();
            } catch (const db::DbError &e) {
                QFAIL(qPrintable(QStringLiteral("%1, operation %2 failed (%3): %4").arg(replay).arg(i).arg(e.nativeCode(), e.message())));
            } catch (const std::exception &e) {
                QFAIL(qPrintable(QStringLiteral("%1, operation %2 failed: %3").arg(replay).arg(i).arg(QString::fromUtf8(e.what()))));
            }
            if (verbose)
                qInfo().noquote() << i << did;
            sinceCheck << QStringLiteral("%1 %2").arg(i).arg(did);
            sinceReports << sinceCheck.constLast();
            // The partners' reports read every bill of every partner (most of the check's time):
            // they run every so many operations and after the last, the other rules more often.
            const bool last = i + 1 == steps;
            const bool reports = verbose || (i + 1) % kReportsEvery == 0 || last;
            if (!reports && (i + 1) % kCheckEvery != 0)
                continue;
            const QStringList found = testsupport::checkLedgerInvariants(db.con(), reports ? QStringList() : cheap);
            QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("%1, after operation %2:\n%3\n(the operations since the check last ran:\n%4)")
                                                     .arg(replay)
                                                     .arg(i)
                                                     .arg(found.join(u'\n'), (reports ? sinceReports : sinceCheck).join(u'\n'))));
            sinceCheck.clear();
            if (reports)
                sinceReports.clear();
        }
        QStringList counts;
        for (const auto &[kind, n] : walk.counts())
            counts << QStringLiteral("%1 %2").arg(kind).arg(n);
        qInfo().noquote() << replay << "operations:" << counts.join(QStringLiteral(", "));
    }
};

TAVREL_TEST(LedgerSequenceTest);
#include "LedgerSequenceTest.moc"
