#include "core/BillAudit.h"
#include "core/LineCloses.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Dialect.h"
#include "programs/PlantGenerator.h"
#include "tests/support/LedgerInvariants.h"
#include "tests/support/SecondConnection.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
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
enum class Push { InvoiceOfNote, ReturnOfNote, ReceiptOfNoteMoney, PurchaseInvoiceOfReceipt, PaymentOfReceipt };

// The partners' reports: checked every kReportsEvery operations (after each on a replay).
const QStringList kReportRules = {QStringLiteral("receivable-reports"), QStringLiteral("payable-reports"),
                                  QStringLiteral("dashboard-balances")};
constexpr int kReportsEvery = 20;


// A plant on the demo company and a random walk over its bills.
class Walk
{
public:
    Walk(ScratchDb &db, unsigned seed) : m_db(db), m_con(db.con()), m_rng(seed), m_kinds(plant::Kinds()) {}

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
        std::sort(m_bills.begin(), m_bills.end(), [](const Bill &a, const Bill &b) { return a.no < b.no; });
        return m_bills.empty() ? QStringLiteral("the plant made no bills") : QString();
    }

    // One random operation; answers what it did, for the failure text.
    QString step()
    {
        std::uniform_int_distribution<int> op(0, 99);
        const int r = op(m_rng);
        if (r < 35)
            return audit(true);
        if (r < 55)
            return audit(false);
        if (r < 75)
            return push(Push(pick(5)));
        if (r < 82)
            return remove();
        if (r < 88)
            return close();
        if (r < 93)
            return edit();
        // Two workstations: a source un-audited while its follow-up is audited.
        return race();
    }

    const std::vector<plant::KindInfo> &kinds() const { return m_kinds; }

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
    // The audit function's answer: "done", or the refusal it gave (a raised error counts as one).
    static QString answerOf(db::Connection &con, const BillAuditRequest &req)
    {
        try {
            const BillAuditResult res = plant::AuditBill(con, req);
            return res.returnValue == 0 ? QStringLiteral("done") : QStringLiteral("refused: ") + res.answer;
        } catch (const db::DbError &e) {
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
        const bool half = pick(2) == 0;
        const QString q = half ? QStringLiteral("round(d.fdblProductQuantity / 2, 0)") : QStringLiteral("d.fdblProductQuantity");
        const QString money = QStringLiteral("round(%1 * d.fdblProductPrice, 2)").arg(q);
        QString src, made, code;
        QStringList statements;
        switch (what) {
        case Push::InvoiceOfNote:
        case Push::ReturnOfNote:
        case Push::ReceiptOfNoteMoney: {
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
                                         "least(%1, 5), d.fdblProductPrice, round(least(%1, 5) * d.fdblProductPrice, 2), "
                                         "round(least(%1, 5) * d.fdblProductPrice, 2), 0, d.fstrWarehouseID, d.fstrWarehouseName, "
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
        case Push::PaymentOfReceipt: {
            const bool sales = what == Push::ReceiptOfNoteMoney;
            code = sales ? QStringLiteral("SKD") : QStringLiteral("FKD");
            made = code + QStringLiteral("Q%1").arg(n, 5, 10, QLatin1Char('0'));
            const QString master = sales ? QStringLiteral("SaleSettleMaster") : QStringLiteral("StockSettleMaster");
            const QString detail = sales ? QStringLiteral("SaleSettleDetail") : QStringLiteral("StockSettleDetail");
            const QString partner = sales ? QStringLiteral("fstrCustomer") : QStringLiteral("fstrSupply");
            const QString document = sales ? QStringLiteral("OWarehouseMaster") : QStringLiteral("IWarehouseMaster");
            const QString docKey = sales ? QStringLiteral("CKD") : QStringLiteral("RKD");
            const QString state = sales ? QStringLiteral("fstr1") : QStringLiteral("fstrManualID");
            const QString writeOff = sales ? QStringLiteral("fdblSkMoney") : QStringLiteral("fdblFKMoney");
            const QString part = half ? QStringLiteral("0.5") : QStringLiteral("0.3");
            statements << QStringLiteral("insert into %1 (%2, fstrBillType, %3ID, %3Name, fstrRMBType, fdblRMBHL, fbitFk, fdbl4, "
                                         "fdblBillMoney, %4, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate) "
                                         "select :no, :pt, o.%3ID, o.%3Name, '人民币', 1, 0, 0, round(o.fdblBillMoney * %5, 2), '未定', "
                                         "0, 0, 0, 'Admin', :d from %6 o where o.%7 = :src")
                              .arg(master, code, partner, state, part, document, docKey)
                       << QStringLiteral("insert into %1 (%2, fintOrder, fstr4, fstrSrcId, %3, fdblBillMoney, fdatBillDate) "
                                         "select m.%2, 1, :lk, o.%4, m.fdblBillMoney, o.fdblBillMoney, o.fdatMakeDate "
                                         "from %5 m join %6 o on o.%4 = :src where m.%2 = :no")
                              .arg(detail, code, writeOff, docKey, master, document)
                       << QStringLiteral("insert into WasteBook (BillNo, FdatMakeDate, CwName, CwBankName, CwNo, CwInMoney, CwOutMoney, "
                                         "fstrMakePerson) select m.%1, m.fdatMakeDate, '现金', '现金', '', %2, 'Admin' from %3 m "
                                         "where m.%1 = :no")
                              .arg(code, sales ? QStringLiteral("m.fdblBillMoney, 0") : QStringLiteral("0, m.fdblBillMoney"), master);
            break;
        }
        }
        QVariantMap params{{QStringLiteral("no"), made},
                           {QStringLiteral("src"), src},
                           {QStringLiteral("d"), QDateTime(m_day, QTime(0, 0))},
                           {QStringLiteral("pt"), what == Push::ReceiptOfNoteMoney ? u8("客户") : u8("供应商")},
                           {QStringLiteral("lk"), what == Push::ReceiptOfNoteMoney ? u8("送货单") : u8("采购入库")}};
        {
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
        m_bills.push_back({kindIndex(code), made});
        return QStringLiteral("push %1 %2 from %3%4").arg(code, made, src, half ? u" (half)" : u"");
    }

    // An unaudited bill deleted as its window deletes it: the lines and the money lines with it.
    QString remove()
    {
        const QStringList deletable = {QStringLiteral("SOD"), QStringLiteral("RKD"), QStringLiteral("YWD"), QStringLiteral("CKD"),
                                       QStringLiteral("SSD"), QStringLiteral("CFD"), QStringLiteral("ROW"), QStringLiteral("SKD"),
                                       QStringLiteral("FKD"), QStringLiteral("PKD"), QStringLiteral("BGJ")};
        const Bill *b = randomBill(false, deletable);
        if (!b)
            return QStringLiteral("nothing to delete");
        const Bill gone = *b;
        const plant::KindInfo &k = m_kinds[gone.kind];
        // A bill another one names refuses its delete on the server (the transaction then leaves
        // its lines too): the refusal is the answer.
        try {
            db::Transaction tx(m_con);
            const QVariantMap p{{QStringLiteral("n"), gone.no}};
            m_con.execute(QStringLiteral("delete from %1 where %2 = :n").arg(k.detail, k.code), p);
            if (k.code == QLatin1String("SKD") || k.code == QLatin1String("FKD"))
                m_con.execute(QStringLiteral("delete from WasteBook where BillNo = :n"), p);
            m_con.execute(QStringLiteral("delete from %1 where %2 = :n and coalesce(fbitIsCheck, 0) = 0").arg(k.master, k.code), p);
            tx.commit();
        } catch (const db::DbError &e) {
            return QStringLiteral("delete %1 %2: refused: %3").arg(k.code, gone.no, e.message());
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

    // The follow-up audited on this connection inside a transaction while a second workstation
    // un-audits its source; the transaction commits once the other waits or is through.
    QString race()
    {
        // An unaudited invoice or return over an audited note, or an unaudited purchase invoice
        // over an audited receipt.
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
        const Bill follow{kindIndex(QLatin1String(p.follow)), followNo};
        const Bill source{kindIndex(QLatin1String(p.source)), sourceNo};
        QString mine, theirs;
        {
            std::optional<db::Transaction> tx(std::in_place, m_con);
            mine = answerOf(m_con, request(follow, true));
            const BillAuditRequest req = request(source, false);
            testsupport::SecondConnection other(m_db.settings(), [&theirs, req](db::Connection &con) { theirs = answerOf(con, req); });
            const bool waited = other.waitBlockedOrDone(m_con);
            // Commit (or, after a refusal that aborted it, roll back) before the other is joined:
            // it may be waiting for this transaction's locks.
            try {
                tx->commit();
            } catch (const std::exception &) {
                try {
                    m_con.rollback();
                } catch (...) {
                }
            }
            tx.reset();
            const QString error = other.join();
            if (!waited)
                theirs = QStringLiteral("never came back");
            else if (!error.isEmpty())
                theirs = QStringLiteral("failed: ") + error;
        }
        return QStringLiteral("race: audit %1 %2 (%3) while un-auditing %4 %5 (%6)")
            .arg(QLatin1String(p.follow), followNo, mine, QLatin1String(p.source), sourceNo, theirs);
    }

    ScratchDb &m_db;
    db::Connection &m_con;
    std::mt19937 m_rng;
    std::vector<plant::KindInfo> m_kinds;
    std::vector<Bill> m_bills;
    QDate m_day;
    QString m_period;
    int m_made = 0;
};

} // namespace

// A seeded random walk over a small plant's linked documents on PostgreSQL: audits, un-audits,
// pushes of follow-ups, deletes, hand closes, edits, and a source un-audited on a second
// workstation while its follow-up is audited. After each operation the books' invariants are
// checked; a refusal is an answer, a finding a failure. TAVREL_LEDGER_SEED replays one seed,
// TAVREL_LEDGER_STEPS sets the number of operations, TAVREL_LEDGER_TIMING prints each rule's time on
// the plant first.
class LedgerSequenceTest : public QObject
{
    Q_OBJECT
private slots:
    void theBooksAgreeAfterEachOperation_data()
    {
        QTest::addColumn<unsigned>("seed");
        if (qEnvironmentVariableIsSet("TAVREL_LEDGER_SEED")) {
            const unsigned seed = qEnvironmentVariable("TAVREL_LEDGER_SEED").toUInt();
            QTest::addRow("seed %u", seed) << seed;
            return;
        }
        for (unsigned seed : {11u, 23u, 47u})
            QTest::addRow("seed %u", seed) << seed;
    }
    void theBooksAgreeAfterEachOperation()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        QFETCH(unsigned, seed);
        const int steps = qEnvironmentVariableIsSet("TAVREL_LEDGER_STEPS") ? qEnvironmentVariableIntValue("TAVREL_LEDGER_STEPS") : 160;
        ScratchDb db(db::Dialect::PostgreSQL, ScratchDb::Schema::Demo);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        Walk walk(db, seed);
        const QString ready = walk.prepare();
        QVERIFY2(ready.isEmpty(), qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(ready)));

        // The demo company's own findings and the plant's are where the walk starts; a finding is
        // the operation's when it was not held before it.
        testsupport::LedgerFindings held(testsupport::checkLedgerInvariants(db.con()));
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
        QStringList since; // the operations since the reports last ran
        const QString replay = QStringLiteral("seed %1 (replay: TAVREL_LEDGER_SEED=%1)").arg(seed);
        for (int i = 0; i < steps; ++i) {
            QString did;
            try {
                did = walk.step();
            } catch (const std::exception &e) {
                QFAIL(qPrintable(QStringLiteral("%1, operation %2 failed: %3").arg(replay).arg(i).arg(QString::fromUtf8(e.what()))));
            }
            if (verbose)
                qInfo().noquote() << i << did;
            since << QStringLiteral("%1 %2").arg(i).arg(did);
            // The partners' reports read every bill of every partner (most of the check's time):
            // they run every few operations and after the last, the rest after each.
            const bool reports = verbose || (i + 1) % kReportsEvery == 0 || i + 1 == steps;
            const QStringList only = reports ? QStringList() : cheap;
            const QStringList added = held.advance(testsupport::checkLedgerInvariants(db.con(), only), only);
            QVERIFY2(added.isEmpty(), qPrintable(QStringLiteral("%1, operation %2: %3\n%4\n%5")
                                                     .arg(replay)
                                                     .arg(i)
                                                     .arg(did, added.join(u'\n'),
                                                          reports ? QStringLiteral("(the reports ran after the operations\n")
                                                                        + since.join(u'\n') + u')'
                                                                  : QString())));
            if (reports)
                since.clear();
        }
    }
};

TAVREL_TEST(LedgerSequenceTest);
#include "LedgerSequenceTest.moc"
