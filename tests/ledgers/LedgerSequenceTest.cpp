#include "core/Approvals.h"
#include "core/BillAudit.h"
#include "core/CommonSql.h"
#include "core/LineCloses.h"
#include "core/MasterDetail_Rules.h"
#include "core/LoginContext.h"
#include "database/Schema.h"
#include "jobticket/Manu_Printing_Rules.h"
#include "jobticket/Manu_TicketCost_Rules.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Dialect.h"
#include "programs/PlantGenerator.h"
#include "production/Manu_OutProcessInStorage_Rules.h"
#include "production/Manu_OutProcess_Rules.h"
#include "purchasing/Purc_InStorage_Rules.h"
#include "purchasing/Purc_Invoice_Rules.h"
#include "purchasing/Purc_Order_Rules.h"
#include "purchasing/Purc_ReturnGoods_Rules.h"
#include "purchasing/PurchaseDocuRules.h"
#include "purchasing/PurchaseLineRows.h"
#include "core/ColumnMap.h"
#include "core/FollowUpDeleteRules.h"
#include "platform/data/Query.h"
#include "sales/Market_DeliverGoods_FollowUpRules.h"
#include "sales/Market_DeliverGoods_Rules.h"
#include "sales/Market_Invoice_Rules.h"
#include "sales/Market_Order_Rules.h"
#include "sales/Market_Quotation_Rules.h"
#include "sales/Market_QuoteOrder_Rules.h"
#include "sales/Market_ReturnGoods_Rules.h"
#include "sales/SalesDocument_Rules.h"
#include "sales/SalesDocumentPicks.h"
#include "masterdata/PriceStockLookups.h"
#include "stores/Stora_CheckMaterial_Rules.h"
#include "stores/Stora_RecMater_Rules.h"
#include "stores/Stora_ProductInStorage_Rules.h"
#include "stores/Stora_ProductStock_Rules.h"
#include "finance/Finan_Payment_Rules.h"
#include "finance/Finan_Qathering_Rules.h"
#include "finance/Finan_Settle_Rules.h"
#include "finance/Finan_Transfer_Rules.h"
#include "tests/support/LedgerInvariants.h"
#include "tests/support/SecondConnection.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <unistd.h>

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
const QStringList kReportRules = {QStringLiteral("receivable-reports"), QStringLiteral("payable-reports"), QStringLiteral("receivable-from-bills"),
                                  QStringLiteral("payable-from-bills"), QStringLiteral("dashboard-balances")};
constexpr int kReportsEvery = 40;
constexpr int kCheckEvery = 8;
// The demo company's approval model of big sales orders; its approver is Admin (user 1).
constexpr const char *kOrderModel = "MBD000000000001";
const QString kApprover = QStringLiteral("1");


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
        // The simple edition's plant orders carry the company's 13% as typed on them, and the
        // receipts pulled from them with it: a receipt brings its money without tax into stock and
        // the plant's requisitions are priced at that cost, so an issue is judged against that basis.
        if (m_con.dialect() == db::Dialect::SQLite)
            o.purchaseTax = 13;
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
                    // An audited bill refuses a plain delete, of its lines too: these go as the
                    // fixture's, unmarked first.
                    testsupport::executeOnAuditRoad(m_con, QStringLiteral("update %1 set fbitIsCheck = 0").arg(k.master));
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
            // The plant's notes and receipts carry no tax rate: the invoice pushes take taxed lines
            // only, so the plant's lines carry the company's 13% as typed on them.
            testsupport::executeOnAuditRoad(m_con, QStringLiteral("update OWarehouseDetail set fdblsl = 13 where coalesce(fdblsl, 0) = 0"));
            testsupport::executeOnAuditRoad(m_con, QStringLiteral("update IWarehouseDetail set fdblsl = 13 where coalesce(fdblsl, 0) = 0"));
            m_kinds.push_back({QStringLiteral("BFD"), QStringLiteral("Kcgl_CpbfMaster"), QStringLiteral("Kcgl_CpbfDetail"),
                               QStringLiteral("fstrstatus"), QStringLiteral("BFD"), QString()});
            m_kinds.push_back({QStringLiteral("CCP"), QStringLiteral("Kcgl_CpPDMaster"), QStringLiteral("Kcgl_CpPDDetail"),
                               QStringLiteral("fstrstatus"), QStringLiteral("CCP"), QString()});
            // Material counts, transfers between accounts and receivable or payable adjustments.
            m_kinds.push_back({QStringLiteral("PDD"), QStringLiteral("CheckBillMaster"), QStringLiteral("CheckBillDetail"),
                               QStringLiteral("fstr4"), QStringLiteral("PDD"), QString()});
            m_kinds.push_back({QStringLiteral("CTD"), QStringLiteral("CwTran"), QString(), QStringLiteral("fstr1"),
                               QStringLiteral("CTD"), QString()});
            m_kinds.push_back({QStringLiteral("TJD"), QStringLiteral("YsYfAdjust"), QString(), QStringLiteral("fstrMemo"),
                               QStringLiteral("TJD"), QString()});
            // Purchase returns the walk pushes from receipts.
            m_kinds.push_back({QStringLiteral("RIW"), QStringLiteral("REIWarehouseMaster"), QStringLiteral("REIWarehouseDetail"),
                               QStringLiteral("fstr4"), QStringLiteral("6"), QString()});
        }
        // Big sales orders go to approval: the demo company's model made active, its threshold
        // the amount two thirds of the orders stay under. Admin asks and answers.
        {
            std::vector<double> amounts;
            auto r = m_con.exec(QStringLiteral("select coalesce(fdblBillMoney, 0) from OperationMaster"));
            while (r.next())
                amounts.push_back(r.value(0).toDouble());
            r.finish();
            std::sort(amounts.begin(), amounts.end());
            const double threshold = amounts.empty() ? 0 : amounts[amounts.size() * 2 / 3];
            if (m_con.execute(QStringLiteral("update CheckMBMaster set FbitJiHuo = :t, FstrValue4 = :v where MBD = :m"),
                              {{QStringLiteral("t"), db::dialect::trueFlag(m_con.dialect())},
                               {QStringLiteral("v"), QString::number(threshold, 'f', 2)},
                               {QStringLiteral("m"), QLatin1String(kOrderModel)}})
                != 1)
                return QStringLiteral("the demo company has no approval model %1").arg(QLatin1String(kOrderModel));
        }
        return m_bills.empty() ? QStringLiteral("the plant made no bills") : QString();
    }

    // One random operation; answers what it did, for the failure text.
    QString step()
    {
        std::uniform_int_distribution<int> op(0, 99);
        const int r = op(m_rng);
        // The kind is kept while the operation runs: a failure names it.
        QString &kind = m_doing;
        kind = QStringLiteral("push");
        QString did;
        if (r < 30)
            kind = QStringLiteral("audit"), did = audit(true);
        else if (r < 46)
            kind = QStringLiteral("un-audit"), did = audit(false);
        else if (r < 68) {
            // The production chain on both engines, the money and return pushes on the server.
            const int which = pick(10);
            did = which < 3                                      ? pushChain()
                  : which < 5                                    ? pushPurchase()
                  : m_con.dialect() != db::Dialect::PostgreSQL ? pushChain()
                                                                 : push(Push(pick(6)));
            kind = did.startsWith(QLatin1String("push ")) ? QStringLiteral("push ") + did.section(u' ', 1, 1) : QStringLiteral("push");
        } else if (r < 73)
            kind = QStringLiteral("delete"), did = remove();
        else if (r < 77)
            kind = QStringLiteral("close"), did = close();
        else if (r < 81)
            kind = QStringLiteral("edit"), did = edit();
        else if (r < 85)
            kind = QStringLiteral("approval answer"), did = answer();
        else if (r < 90)
            kind = QStringLiteral("stock bill"), did = stockBill();
        else if (r < 95)
            // Two workstations: a source un-audited while its follow-up is audited, either first.
            kind = QStringLiteral("race"), did = race();
        else if (r < 97)
            kind = QStringLiteral("race approval"), did = raceApproval();
        else
            kind = QStringLiteral("race two"), did = raceTwo();
        // What could not be done for want of a bill is counted apart.
        if (did.startsWith(QLatin1String("no ")) || did.contains(QLatin1String("nothing")) || did.contains(QLatin1String(": no ")))
            kind += QStringLiteral(" (nothing to do)");
        else if (did.contains(QLatin1String("refused")))
            kind += QStringLiteral(" (refused)");
        else if (did.contains(QLatin1String("handed to approval")))
            kind += QStringLiteral(" (handed to approval)");
        else if (did.contains(QLatin1String("waits for its hand-off")))
            kind += QStringLiteral(" (approval not handed off)");
        ++m_counts[kind];
        return did;
    }

    // The kind of the operation running (or run last).
    const QString &doing() const { return m_doing; }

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
    // A random bill of the walk in the state asked for, of one of the kinds (all when empty); with
    // `madeHere`, one the walk made through the documents' rules (numbered "…Q00001"), not the plant's.
    const Bill *randomBill(bool isAudited, const QStringList &codes = {}, bool madeHere = false)
    {
        static const QRegularExpression made(QStringLiteral("Q\\d{5}$"));
        std::vector<size_t> candidates;
        for (size_t i = 0; i < m_bills.size(); ++i)
            if ((codes.isEmpty() || codes.contains(key(m_bills[i].kind))) && (!madeHere || made.match(m_bills[i].no).hasMatch()))
                candidates.push_back(i);
        std::shuffle(candidates.begin(), candidates.end(), m_rng);
        for (size_t i : candidates)
            if (audited(m_bills[i]) == isAudited)
                return &m_bills[i];
        return nullptr;
    }

    // A random audited purchase receipt of material (the plant's outsourcing receipts share the
    // kind and table), or none after a few tries.
    const Bill *randomMaterialReceipt()
    {
        for (int tries = 0; tries < 8; ++tries) {
            const Bill *b = randomBill(true, {QStringLiteral("RKD")});
            if (!b)
                return nullptr;
            auto r = m_con.exec(QStringLiteral("select trim(coalesce(fstr4, '')) from IWarehouseMaster where RKD = :n"),
                                {{QStringLiteral("n"), b->no}});
            if (r.next() && r.value(0).toString() == u8("采购入库"))
                return b;
        }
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
            if (res.returnValue == 0 && res.answer.startsWith(u'['))
                return QStringLiteral("models ") + res.answer;
            return res.returnValue == 0 ? QStringLiteral("done") : QStringLiteral("refused: ") + res.answer;
        } catch (const db::DbError &e) {
            if (!isRefusal(e))
                throw;
            return QStringLiteral("refused: ") + e.message();
        }
    }

    QString audit(bool on)
    {
        // A fifth of the audits take a sales order: the kind the approval model applies to.
        const Bill *b = on && pick(5) == 0 ? randomBill(false, {QStringLiteral("YWD")}) : nullptr;
        if (!b)
            b = randomBill(!on);
        if (!b)
            return QStringLiteral("nothing to %1").arg(on ? u"audit" : u"un-audit");
        const QString no = b->no;
        QString answer = answerOf(m_con, request(*b, on));
        // Models stop the audit: the audit window hands the bill to approval (the hand-off
        // window's models and its send), unless the person cancels the hand-off.
        if (answer.startsWith(QLatin1String("models "))) {
            const QString models = answer.mid(7);
            if (pick(4) == 0) {
                answer = QStringLiteral("waits for its hand-off (%1)").arg(models);
            } else {
                db::Transaction tx(m_con);
                WriteApprovalModels(m_con, no, models);
                const QString warnings = approval::SendRequests(m_con, kApprover, no);
                tx.commit();
                answer = QStringLiteral("handed to approval (%1)%2").arg(models, warnings.isEmpty() ? QString() : u' ' + warnings);
            }
        }
        return QStringLiteral("%1 %2 %3: %4").arg(on ? u"audit" : u"un-audit", key(b->kind), no, answer);
    }

    // The approver answers a request from his messages, as the answer window sends it: mostly
    // yes (the last yes audits the bill, when it is still the bill approved), now and then no.
    QString answer()
    {
        auto r = m_con.exec(QStringLiteral("select SMD, fstrBillNumber, fstrJdid, fstrmbid from Base_SendReplyDetail "
                                           "where fstrToUserID = :u and fstrAnswer is null and coalesce(fbitClosed, 0) = 0 "
                                           "order by fintID"),
                            {{QStringLiteral("u"), kApprover}});
        QList<QStringList> open;
        while (r.next())
            open << QStringList{r.value(0).toString().trimmed(), r.value(1).toString().trimmed(), r.value(2).toString(),
                                r.value(3).toString()};
        r.finish();
        if (open.isEmpty())
            return QStringLiteral("no request to answer");
        const QStringList row = open[pick(int(open.size()))];
        const bool yes = pick(5) != 0;
        approval::Answer a;
        a.userId = kApprover;
        a.billNo = row[1];
        a.smd = row[0];
        a.phaseId = row[2];
        a.modelId = row[3];
        a.check = yes ? QStringLiteral("1") : QStringLiteral("0");
        a.memo = yes ? QStringLiteral("同意") : QStringLiteral("不同意");
        try {
            approval::SendAnswer(m_con, a);
        } catch (const db::DbError &e) {
            if (!isRefusal(e))
                throw;
            return QStringLiteral("answer on %1 refused: %2").arg(row[1], e.message());
        }
        auto s = m_con.exec(QStringLiteral("select fstrState, fstrBillCode from CheckBillRequest where fstrBillNumber = :b and MBD = :m"),
                            {{QStringLiteral("b"), row[1]}, {QStringLiteral("m"), row[3]}});
        const bool found = s.next();
        const QString state = found ? s.value(0).toString() : QStringLiteral("gone");
        const int kind = found ? kindIndex(s.value(1).toString().trimmed()) : -1;
        s.finish();
        const bool checked = kind >= 0 && audited({kind, row[1]});
        return QStringLiteral("answer %1 on %2: request %3, the bill %4")
            .arg(yes ? u"yes" : u"no", row[1], state, checked ? u"audited" : u"open");
    }

    // A follow-up pushed from a random audited source (the windows offer their pushes on audited
    // bills only), saved unaudited: an invoice, a return, a purchase invoice, a receipt or a
    // payment, or an advance taken or used.
    QString push(Push what)
    {
        if (m_con.dialect() != db::Dialect::PostgreSQL)
            return QStringLiteral("nothing to push on this engine");
        if (what == Push::AdvanceUse)
            return pushAdvance();
        if (what == Push::ReceiptOfNoteMoney || what == Push::PaymentOfReceipt) {
            // The windows push from audited documents only.
            const Bill *b = moneySource(what, true);
            if (!b)
                return QStringLiteral("no document to push money from");
            // A part of what is open, all of it, or more (the audit refuses what is not open).
            static const double parts[] = {0.3, 0.5, 1.0, 1.2};
            const QString src = b->no;
            const QString made = pushMoney(what, src, parts[pick(4)]);
            if (made.isEmpty())
                return QStringLiteral("no document %1 to push money from").arg(src);
            if (made.startsWith(QLatin1String("refused")))
                return QStringLiteral("push money from %1 %2").arg(src, made);
            return QStringLiteral("push %1 %2 from %3").arg(made.left(3), made, src);
        }
        // Half of each line, all of it, or more than it.
        const int amount = pick(3);
        QString src;
        if (what == Push::InvoiceOfNote || what == Push::ReturnOfNote) {
            const Bill *b = randomBill(true, {QStringLiteral("CKD")});
            if (!b)
                return QStringLiteral("no delivery note to push");
            src = b->no;
        } else {
            const Bill *b = randomMaterialReceipt();
            if (!b)
                return QStringLiteral("no purchase receipt to push");
            src = b->no;
        }
        if (what == Push::InvoiceOfNote)
            return pushInvoice(src, amount);
        if (what == Push::ReturnOfNote)
            return pushReturn(src, amount);
        return pushPurchaseInvoice(src, amount);
    }

    // A quantity as the person leaves or types it over what the push proposed: half of it, all
    // of it, or a piece more.
    static double typedQuantity(double proposed, int amount)
    {
        return amount == 0 ? std::round(proposed / 2) : amount == 1 ? proposed : proposed + 1;
    }
    static QString amountText(int amount) { return amount == 0 ? QStringLiteral(" (half)") : amount == 2 ? QStringLiteral(" (more)") : QString(); }

    // A sales invoice pushed from a delivery note as the note's push makes it: a new invoice's
    // defaults, then the note's header, its taxed lines (what is left to invoice) and the
    // customer's opening line not yet invoiced (the note's push rules), each quantity of the
    // note's lines then kept, halved or a piece more as typed over (the line's figures follow as
    // the window works them), the save's recomputation.
    QString pushInvoice(const QString &src, int amount)
    {
        const QString made = QStringLiteral("SSDQ%1").arg(++m_made, 5, 10, QLatin1Char('0'));
        db::Transaction tx(m_con);
        db::Query master(&m_con, QStringLiteral("select * from SaleBillMaster where SSD = :no"));
        master.setParam(QStringLiteral("no"), made);
        master.open();
        master.append();
        invoice::NewBillDefaults(master, m_day, QStringLiteral("Admin"));
        for (const auto &[f, v] : std::initializer_list<std::pair<const char *, QVariant>>{
                 {"SSD", made}, {"fstr3", u8("未定")}, {"fbitIsCheck", 0}, {"fbitPrint", 0}, {"fbitbillzf", 0}})
            master.setValue(QLatin1String(f), v);
        auto lines = billLines(QStringLiteral("SaleBillDetail"), QStringLiteral("SSD"), made);
        deliveryfollowup::FillInvoice(m_con, master, *lines, src, m_day);
        const double rate = master.value(QStringLiteral("fdblRMBHL")).toDouble();
        int fromNote = 0;
        for (int r = 0; r < lines->recordCount(); ++r) {
            lines->moveTo(r);
            if (lines->value(QStringLiteral("fstrSrcId")).toString().trimmed() != src)
                continue;
            ++fromNote;
            if (amount == 1)
                continue;
            lines->edit();
            invoice::TakeTypedLineFigure(*lines, QStringLiteral("fdblproductquantity"),
                                         typedQuantity(lines->value(QStringLiteral("fdblProductQuantity")).toDouble(), amount));
            invoice::InvoiceLine l = invoice::ReadLine(*lines, r);
            invoice::RecalcLine(l, rate);
            invoice::WriteLine(*lines, l);
            lines->post();
        }
        // The window's save refuses a bill of no line; a push that found nothing open is left.
        if (fromNote == 0)
            return QStringLiteral("push SSD from %1: nothing open to invoice").arg(src);
        invoice::RecomputeBillForSave(*lines, master, false);
        master.post();
        tx.commit();
        m_bills.push_back({kindIndex(QStringLiteral("SSD")), made});
        return QStringLiteral("push SSD %1 from %2%3").arg(made, src, amountText(amount));
    }

    // A sales return copied from a delivery note's first line as the return's copy takes it (a
    // new return's defaults, then the note's header and the line's open quantity after earlier
    // returns: the return's rules), its quantity typed over (the line's figures follow as the
    // window works them), the save's totals.
    QString pushReturn(const QString &src, int amount, double part = -1)
    {
        const QList<QVariantMap> noteLines = salesreturn::ReadNoteLines(m_con, src);
        if (noteLines.isEmpty())
            return QStringLiteral("push ROW from %1: the note has no lines").arg(src);
        const QString made = QStringLiteral("5Q%1").arg(++m_made, 5, 10, QLatin1Char('0'));
        db::Transaction tx(m_con);
        db::Query master(&m_con, QStringLiteral("select * from ReOWarehouseMaster where ROW = :no"));
        master.setParam(QStringLiteral("no"), made);
        master.open();
        master.append();
        salesreturn::NewBillDefaults(master);
        for (const auto &[f, v] : std::initializer_list<std::pair<const char *, QVariant>>{
                 {"ROW", made}, {"fstr4", u8("未定")}, {"fbitIsCheck", 0}, {"fbitPrint", 0}, {"fbitbillzf", 0},
                 {"fstrMakePerson", QStringLiteral("Admin")}, {"fdatMakeDate", QDateTime(m_day, QTime(0, 0))}, {"fdblwq2", 0}})
            master.setValue(QLatin1String(f), v);
        auto lines = billLines(QStringLiteral("ReOWarehouseDetail"), QStringLiteral("ROW"), made);
        salesreturn::TakeNote(m_con, master, *lines, src, {noteLines.first().value(QStringLiteral("fintorder")).toInt()}, false, m_day);
        const double rate = master.value(QStringLiteral("fdblRMBHL")).toDouble();
        if (rate == 0 || lines->isEmpty())
            return QStringLiteral("push ROW from %1 refused: 币别不为空").arg(src);
        lines->first();
        salesreturn::Line l = salesreturn::ReadLine(*lines, 0);
        if (part >= 0 || amount != 1) {
            const double q = part >= 0 ? std::max(1.0, std::round(l.quantity * part)) : typedQuantity(l.quantity, amount);
            salesreturn::TakeTypedFigure(l, QStringLiteral("fdblproductquantity"), q);
            salesreturn::RecalcLine(l, rate);
            lines->edit();
            salesreturn::WriteLine(*lines, l);
            lines->post();
        }
        salesreturn::RecomputeForSave(*lines, master);
        master.post();
        tx.commit();
        m_bills.push_back({kindIndex(QStringLiteral("ROW")), made});
        if (part >= 0)
            return made;
        return QStringLiteral("push ROW %1 from %2%3").arg(made, src, amountText(amount));
    }

    // A purchase invoice pushed from a receipt as the receipt's push makes it (the purchase
    // invoice's rules): a new invoice's defaults, the receipt's header, the supplier's opening line
    // and what is left to invoice of the receipt's lines, each quantity of the receipt's lines
    // then kept, halved or a piece more as typed over (the line model works the money again),
    // the totals after the push, then the save's figures.
    QString pushPurchaseInvoice(const QString &src, int amount)
    {
        db::Query receipt(&m_con, QStringLiteral("select * from IWarehouseMaster where RKD = :no"));
        receipt.setParam(QStringLiteral("no"), src);
        receipt.open();
        if (receipt.isEmpty())
            return QStringLiteral("push CFD from %1: no such receipt").arg(src);
        const QString made = QStringLiteral("CFDQ%1").arg(++m_made, 5, 10, QLatin1Char('0'));
        const purchase::LineFieldNames names = purchase::LineFieldNames::forEdition(false);
        const purchase::PurchaseLineModel lineModel(purchase::DocKind::Invoice);
        db::Transaction tx(m_con);
        db::Query master(&m_con, QStringLiteral("select * from Cggl_CgglFareMaster where CFD = :no"));
        master.setParam(QStringLiteral("no"), made);
        master.open();
        master.append();
        for (const char *f : {"fdbl1", "fdbl2", "fdbl3", "fdbl4", "fdbl5", "fdblFyS"})
            master.setValue(QLatin1String(f), 0.0);
        for (const auto &[f, v] : std::initializer_list<std::pair<const char *, QVariant>>{
                 {"CFD", made}, {"fstr5", u8("未定")}, {"fbitIsCheck", 0}, {"fbitPrint", 0}, {"fbitbillzf", 0},
                 {"fstrMakePerson", QStringLiteral("Admin")}, {"fdatMakeDate", QDateTime(m_day, QTime(0, 0))}, {"fdblwqje1", 0}})
            master.setValue(QLatin1String(f), v);
        receipt.first();
        const QList<purchase::InvoiceLine> proposed = purchase::FillInvoiceFromReceipt(m_con, receipt, 0, master, 1.0);
        auto lines = purchaseLines(QStringLiteral("Cggl_CgglFareDetail"), QStringLiteral("CFD"), made, purchase::DocKind::Invoice);
        int fromReceipt = 0;
        for (const purchase::InvoiceLine &l : proposed) {
            lines->append();
            for (const auto &[column, value] : l)
                lines->setValue(column, value);
            const bool ofReceipt = lines->value(QStringLiteral("fstrSrcId")).toString().trimmed() == src;
            if (ofReceipt) {
                lines->setValue(QStringLiteral("RKD"), src);
                ++fromReceipt;
            }
            if (ofReceipt && amount != 1) {
                purchase::PurchaseLine line = purchase::ReadLine(*lines, lines->currentRow(), names);
                purchase::DocumentTotals ignored;
                lineModel.keyUp(line, purchase::LineColumn::Quantity, QString::number(typedQuantity(line.quantity, amount)), {},
                                ignored);
                purchase::WriteLine(*lines, line, names);
            }
            lines->post();
        }
        // The window's save refuses a bill of no line; a push that found nothing open is left.
        if (fromReceipt == 0)
            return QStringLiteral("push CFD from %1: nothing taxed to invoice").arg(src);
        purchase::InvoiceTotalsAfterPush(master, *lines, names, receipt.value(QStringLiteral("fdbl3")), receipt.value(QStringLiteral("fdbl4")));
        purchase::InvoiceSaveFigures(master, *lines, names);
        master.post();
        tx.commit();
        m_bills.push_back({kindIndex(QStringLiteral("CFD")), made});
        return QStringLiteral("push CFD %1 from %2%3").arg(made, src, amountText(amount));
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
        if (code == QLatin1String("GZD"))
            return pushTicketOfOrder(src, pick(3));
        if (code == QLatin1String("PKD")) {
            const int amount = pick(3);
            const bool typed = pick(6) == 0;
            const QString made = pushProductReceipt(src, amount, -1, typed);
            return QStringLiteral("push PKD %1 from %2%3%4").arg(made, src, amountText(amount), typed ? u", a line typed by name" : u"");
        }
        const int amount = pick(3);
        if (code == QLatin1String("YWD"))
            return pushOrderOfQuotation(src, amount);
        // Now and then a line typed by name, with no item code (the audit refuses it: stock is kept
        // by code).
        return pushNoteOfTicket(src, amount, pick(6) == 0);
    }

    // An order pushed from a quotation as the quotation's push makes it: the quotation's header,
    // each of its lines filled as the push fills it (the customer's tax, the quotation's price and
    // amount), the quantity then kept, halved or a piece more as typed over (the order's line
    // rule works the amount again), the totals as the save works them.
    QString pushOrderOfQuotation(const QString &src, int amount)
    {
        const QList<QVariantMap> heads =
            docform::ReadRows(m_con, QStringLiteral("select * from BGJMaster where BGJ = :no"), {{QStringLiteral("no"), src}});
        const QList<QVariantMap> quoteLines = sales::QuotationLines(m_con, src);
        if (heads.isEmpty() || quoteLines.isEmpty())
            return QStringLiteral("push YWD from %1: the quotation has no lines").arg(src);
        const double rate = heads.first().value(QStringLiteral("fdblrmbhl")).toDouble();
        if (rate == 0)
            return QStringLiteral("push YWD from %1 refused: 币别不为空").arg(src);
        const QString made = madeNumber(QStringLiteral("YWD"));
        const QString customer = heads.first().value(QStringLiteral("fstrcustomerid")).toString().trimmed();
        db::Transaction tx(m_con);
        db::Query master(&m_con, QStringLiteral("select * from OperationMaster where YWD = :no"));
        master.setParam(QStringLiteral("no"), made);
        master.open();
        master.append();
        docform::ApplyColumnMap(sales::kQuotationToOrder, heads.first(), master);
        for (const auto &[f, v] : std::initializer_list<std::pair<const char *, QVariant>>{
                 {"YWD", made}, {"fstr5", u8("未定")}, {"fbitIsCheck", 0}, {"fbitPrint", 0}, {"fbitbillzf", 0},
                 {"fstrMakePerson", QStringLiteral("Admin")}, {"fdatMakeDate", QDateTime(m_day, QTime(0, 0))},
                 {"fdatjsDate", QDateTime(m_day, QTime(0, 0))}, {"fdatJhDate", QDateTime(m_day, QTime(0, 0))}, {"fintVersion", 1},
                 {"fstrMemo", sales::QuotationRemark(src)}})
            master.setValue(QLatin1String(f), v);
        const sales::CustomerTax tax = sales::ReadCustomerTax(m_con, customer);
        auto lines = billLines(QStringLiteral("OperationDetail"), QStringLiteral("YWD"), made);
        double moneySum = 0, taxSum = 0;
        for (const QVariantMap &line : quoteLines) {
            lines->append();
            sales::FillOrderLineFromQuote(line, tax, rate, rate, sales::QuotePriceTaking::AsStored, *lines);
            sales::FinishOrderLineFromQuote(line, *lines);
            if (amount != 1) {
                sales::OrderLineFigures f = sales::ReadOrderLine(*lines);
                f.quantity = typedQuantity(f.quantity, amount);
                sales::RecalcLineFromPrice(f, rate);
                sales::WriteOrderLine(*lines, f);
            }
            if (lines->value(QStringLiteral("fdatJhdate")).isNull())
                lines->setValue(QStringLiteral("fdatJhdate"), QDateTime(m_day, QTime(0, 0)));
            moneySum += lines->value(QStringLiteral("fdblMoney")).toDouble();
            taxSum += lines->value(QStringLiteral("fdblslMoney")).toDouble();
            lines->post();
        }
        sales::WriteSaveTotals(master, moneySum, taxSum, rate);
        master.post();
        tx.commit();
        m_bills.push_back({kindIndex(QStringLiteral("YWD")), made});
        return QStringLiteral("push YWD %1 from %2%3").arg(made, src, amountText(amount));
    }

    // A delivery note of a ticket as the note's copy from job tickets takes it: the ticket's
    // customer, every line of the ticket (the picker's rows) taken as the copy takes it (what is
    // left to deliver at the ticket's price), each quantity then kept, halved or a piece more as
    // typed over (the customer's tax and the note's price rule follow), the finished-goods
    // warehouse picked, the totals as the save works them. The walk takes tickets the picker
    // would not offer too (open ones, delivered ones): their notes are refused at the audit.
    QString pushNoteOfTicket(const QString &src, int amount, bool typedByName)
    {
        const QList<QVariantMap> rows = docform::ReadRows(
            m_con, QStringLiteral("select * from View_Scgl_Gzd where GZD = :g order by fintOrder"), {{QStringLiteral("g"), src}});
        if (rows.isEmpty())
            return QStringLiteral("push CKD from %1: the ticket has no lines").arg(src);
        QVariant warehouseId, warehouseName;
        {
            auto r = m_con.exec(QStringLiteral("select w.id, w.name from %1").arg(finishedGoodsWarehouse()));
            if (r.next())
                warehouseId = r.value(0), warehouseName = r.value(1);
        }
        const QString made = madeNumber(QStringLiteral("CKD"));
        const QString customer = rows.first().value(QStringLiteral("fstrcustomerid")).toString().trimmed();
        db::Transaction tx(m_con);
        db::Query master(&m_con, QStringLiteral("select * from OWarehouseMaster where CKD = :no"));
        master.setParam(QStringLiteral("no"), made);
        master.open();
        master.append();
        delivery::NewNoteDefaults(master, simple(), m_day);
        for (const auto &[f, v] : std::initializer_list<std::pair<const char *, QVariant>>{
                 {"CKD", made}, {"fstr5", u8("未定")}, {"fbitIsCheck", 0}, {"fbitPrint", 0}, {"fbitbillzf", 0}, {"fbitwq1", 0},
                 {"fbitwq2", 0}, {"fstrMakePerson", QStringLiteral("Admin")}, {"fdatMakeDate", QDateTime(m_day, QTime(0, 0))},
                 {"fdatJsdate", QDateTime(m_day, QTime(0, 0))}, {"fdblwq2", 0}, {"fdblwq3", 0}})
            master.setValue(QLatin1String(f), v);
        if (!delivery::TakeCustomer(m_con, master, customer, simple())) {
            master.setValue(QStringLiteral("fstrCustomerID"), customer);
            master.setValue(QStringLiteral("fstrCustomerName"), rows.first().value(QStringLiteral("fstrcustomername")));
        }
        const double rate = master.value(QStringLiteral("fdblRMBHL")).toDouble();
        auto lines = billLines(QStringLiteral("OWarehouseDetail"), QStringLiteral("CKD"), made);
        const delivery::TicketCopy copy =
            delivery::AppendTicketLines(m_con, *lines, rows, rate, simple(), Option(QStringLiteral("YbszCbm43")).trimmed());
        master.setValue(QStringLiteral("fstr2"), copy.orderNo.isEmpty() ? copy.lastTicket : copy.orderNo);
        master.setValue(QStringLiteral("fstr3"), QStringLiteral("GZD"));
        master.setValue(QStringLiteral("fstr4"), copy.remark);
        for (int r = 0; r < lines->recordCount(); ++r) {
            lines->moveTo(r);
            lines->edit();
            if (amount != 1) {
                delivery::TakeCustomerTax(m_con, master, *lines, simple());
                const double q = typedQuantity(lines->value(QStringLiteral("fdblProductQuantity")).toDouble(), amount);
                const bool fromMoney = delivery::TakeTypedFigure(*lines, QStringLiteral("fdblProductQuantity"), q);
                delivery::LineFigures f = delivery::ReadLine(*lines, simple());
                if (fromMoney ? delivery::ApplyAmountRule(f, rate) : delivery::ApplyPriceRule(f, rate))
                    delivery::WriteLine(*lines, f, simple());
            }
            lines->setValue(QStringLiteral("fstrWarehouseID"), warehouseId);
            lines->setValue(QStringLiteral("fstrWarehouseName"), warehouseName);
            lines->post();
        }
        if (typedByName) {
            lines->append();
            lines->setValue(QStringLiteral("fstrProductName"), u8("手写品名"));
            lines->setValue(QStringLiteral("fdblProductQuantity"), 1);
            lines->post();
        }
        double moneySum = 0, taxSum = 0;
        for (int r = 0; r < lines->recordCount(); ++r) {
            moneySum += lines->valueAt(r, lines->fieldIndex(QStringLiteral("fdblProductMoney"))).toDouble();
            taxSum += lines->valueAt(r, lines->fieldIndex(QStringLiteral("Fdbljs"))).toDouble();
        }
        delivery::TakeSaveSums(master, moneySum, taxSum);
        master.post();
        tx.commit();
        m_bills.push_back({kindIndex(QStringLiteral("CKD")), made});
        return QStringLiteral("push CKD %1 from %2%3%4").arg(made, src, amountText(amount), typedByName ? u", a line typed by name" : u"");
    }

    // A ticket pulled from an order as the ticket window takes it: a new ticket's defaults, the
    // order's payment terms, every order line filled as the window fills it (its item, the
    // order's price as its amount gives it, its content), the quantity then kept, halved or a
    // piece more as typed into its cell (the line's typing rule works the amount); then the
    // save's header (the lines' customer, order and sum, the salesman, the route, the cost).
    QString pushTicketOfOrder(const QString &src, int amount)
    {
        const QList<QVariantMap> heads = docform::ReadRows(m_con, QStringLiteral("select * from OperationMaster where YWD = :no"),
                                                           {{QStringLiteral("no"), src}});
        const QList<QVariantMap> orderLines = docform::ReadRows(
            m_con, QStringLiteral("select * from OperationDetail where YWD = :no order by fintOrder"), {{QStringLiteral("no"), src}});
        if (heads.isEmpty() || orderLines.isEmpty())
            return QStringLiteral("push GZD from %1: the order has no lines").arg(src);
        const QVariantMap &order = heads.first();
        const QString made = madeNumber(QStringLiteral("GZD"));
        const QString customer = order.value(QStringLiteral("fstrcustomerid")).toString().trimmed();
        const QString customerName = sales::CustomerNameOnTicket(m_con, customer, order.value(QStringLiteral("fstrcustomername")).toString());
        db::Transaction tx(m_con);
        db::Query master(&m_con, QStringLiteral("select * from WorkBillMaster where GZD = :no"));
        master.setParam(QStringLiteral("no"), made);
        master.open();
        master.append();
        newBillDefaults(master, QStringLiteral("GZD"), made, QStringLiteral("fstrStatus"));
        jobticket::NewTicketDefaults(master, QDateTime(m_day, QTime(0, 0)));
        master.setValue(QStringLiteral("fstr4"), order.value(QStringLiteral("fstrfkmodeid")));
        auto lines = billLines(QStringLiteral("WorkbillProduct"), QStringLiteral("GZD"), made);
        for (const QVariantMap &orderLine : orderLines) {
            lines->append();
            const QString line = jobticket::FillTicketLineFromOrder(*lines, orderLine, order, customerName);
            sales::CopyLineContentToTicket(m_con, src, line, made);
            jobticket::ProductLine figures = jobticket::ReadProductLine(*lines);
            const double quantity = typedQuantity(figures.quantity, amount);
            if (quantity != figures.quantity) {
                jobticket::TypeProductLine(figures, jobticket::ProductColumn::Quantity, QString::number(quantity, 'g', 15));
                jobticket::WriteProductLine(*lines, figures);
            }
            for (const auto &[f, v] : std::initializer_list<std::pair<const char *, QVariant>>{
                     {"fbitFw", 0}, {"Fdbl1", 0}, {"Fdbl3", 0}, {"Fdbl7", 0}, {"fdatJhdate", order.value(QStringLiteral("fdatjhdate"))}})
                lines->setValue(QLatin1String(f), v);
            lines->post();
        }
        jobticket::TakeHeaderFromLines(master, *lines);
        master.setValue(QStringLiteral("fstrPrintName"), jobticket::CustomerSalesman(m_con, customer));
        const jobticket::RouteText route = jobticket::StoredRouteText(m_con, made);
        master.setValue(QStringLiteral("fstrFlow"), route.flow);
        master.setValue(QStringLiteral("fdbl2"), route.namedRows);
        // The cost the full edition's save works from the ticket's process rows and paper (the
        // simple edition keeps none).
        master.setValue(QStringLiteral("fdbl1"), simple() ? 0.0 : jobticket::TicketCost(m_con, made));
        master.post();
        tx.commit();
        m_bills.push_back({kindIndex(QStringLiteral("GZD")), made});
        return QStringLiteral("push GZD %1 from %2%3").arg(made, src, amountText(amount));
    }

    // The finished-goods warehouse the plant's receipts use, as a row source w (id, name).
    static QString finishedGoodsWarehouse()
    {
        return QStringLiteral("(select fstrWarehouseID as id, fstrWarehouseName as name from ProductIWDetail "
                              "where trim(coalesce(fstrWarehouseID, '')) <> '' order by PKD, fintOrder limit 1) w");
    }
    // A bill's lines as its window's line set holds them: the rows of the bill, each new row
    // given the bill's number and the next line number, posted through the data layer.
    std::unique_ptr<db::Query> billLines(const QString &table, const QString &key, const QString &no)
    {
        auto q = std::make_unique<db::Query>(&m_con, QStringLiteral("select * from %1 where %2 = :no").arg(table, key));
        q->setParam(QStringLiteral("no"), no);
        q->open();
        auto order = std::make_shared<int>(q->recordCount());
        q->on(db::DataSet::Event::NewRecord, [key, no, order](db::DataSet &d) {
            d.setValue(key, no);
            d.setValue(QStringLiteral("fintOrder"), ++*order);
        });
        return q;
    }
    // A purchase document's lines: each completed as it is posted, as the document's lines are.
    std::unique_ptr<db::Query> purchaseLines(const QString &table, const QString &key, const QString &no, purchase::DocKind kind)
    {
        auto q = billLines(table, key, no);
        const bool lite = simple();
        q->on(db::DataSet::Event::BeforePost, [this, kind, lite](db::DataSet &d) {
            purchase::CompleteLineRow(m_con, d, purchase::PurchaseLineModel(kind, QStringLiteral("cm"), lite),
                                      purchase::LineFieldNames::forEdition(lite), lite);
        });
        return q;
    }
    QString madeNumber(const QString &code)
    {
        return m_kinds[size_t(kindIndex(code))].prefix + QStringLiteral("Q%1").arg(++m_made, 5, 10, QLatin1Char('0'));
    }
    bool simple() const { return m_con.dialect() != db::Dialect::PostgreSQL; }
    // Every bill's defaults as a new bill of its window takes them: its number, unaudited,
    // unprinted, not voided, made by Admin on the walk's day, open in its state column.
    void newBillDefaults(db::DataSet &master, const QString &key, const QString &no, const QString &stateField)
    {
        for (const auto &[f, v] : std::initializer_list<std::pair<QString, QVariant>>{
                 {key, no}, {stateField, u8("未定")}, {QStringLiteral("fbitIsCheck"), 0}, {QStringLiteral("fbitPrint"), 0},
                 {QStringLiteral("fbitbillzf"), 0}, {QStringLiteral("fstrMakePerson"), QStringLiteral("Admin")},
                 {QStringLiteral("fdatMakeDate"), QDateTime(m_day, QTime(0, 0))}})
            master.setValue(f, v);
    }

    // The purchasing chain as its windows make it: a purchase order typed for a supplier, a
    // receipt pulled from an audited order (the order's open lines, their counts typed over), a
    // return pushed from an audited receipt (the server's).
    QString pushPurchase()
    {
        // Outsourcing orders on both engines; their receipts and purchase returns on the server.
        switch (pick(simple() ? 3 : 5)) {
        case 0:
            return typePurchaseOrder();
        case 1:
            return pushReceiptOfOrder();
        case 2:
            return typeOutsourcingOrder();
        case 3:
            return pushOutsourcingReceipt();
        default:
            return pushPurchaseReturn();
        }
    }

    // An outsourcing order typed by a person: a supplier of an earlier order, the job ticket,
    // process and part of that order's first line picked again, the quantity and the price typed
    // (the amount follows by the order's line rules), the totals as its save works them.
    QString typeOutsourcingOrder()
    {
        const Bill *b = randomBill(pick(2) == 0, {QStringLiteral("WXD")});
        if (!b)
            return QStringLiteral("no outsourcing order to type after");
        const QString model = b->no;
        const QList<QVariantMap> modelLines = docform::ReadRows(
            m_con, QStringLiteral("select * from Scgl_WaixieDetail where WXD = :no and trim(coalesce(fstrSrcId, '')) <> '' order by fintOrder"),
            {{QStringLiteral("no"), model}});
        if (modelLines.isEmpty())
            return QStringLiteral("no outsourcing line on %1 to type after").arg(model);
        const QVariantMap &line = modelLines.first();
        const QString made = madeNumber(QStringLiteral("WXD"));
        outprocess::Edition edition;
        edition.simple = simple();
        edition.adhesiveUnit = AdhesiveMaterialUnit;
        db::Transaction tx(m_con);
        db::Query master(&m_con, QStringLiteral("select * from Scgl_WaixieMaster where WXD = :no"));
        master.setParam(QStringLiteral("no"), made);
        master.open();
        master.append();
        {
            const QList<QVariantMap> heads =
                docform::ReadRows(m_con, QStringLiteral("select * from Scgl_WaixieMaster where WXD = :no"), {{QStringLiteral("no"), model}});
            for (const char *f : {"fstrSupplyID", "fstrSupplyName", "fstrRMBType"})
                master.setValue(QLatin1String(f), heads.value(0).value(QString::fromLatin1(f).toLower()));
        }
        for (const auto &[f, v] : std::initializer_list<std::pair<const char *, QVariant>>{
                 {"WXD", made}, {"fstr4", u8("未定")}, {"fbitIsCheck", 0}, {"fbitPrint", 0}, {"fbitbillzf", 0},
                 {"fstrMakePerson", QStringLiteral("Admin")}, {"fdatMakeDate", QDateTime(m_day, QTime(0, 0))}, {"fdbl1", 0.0},
                 {"fdbl2", 0.0}, {"fdbl3", 0.0}, {"fdbl4", 0.0}, {"fdbl5", 0.0}, {"fdblWbMoney", 0.0}, {"fdblRMBHL", 1.0}})
            master.setValue(QLatin1String(f), v);
        auto lines = billLines(QStringLiteral("Scgl_WaixieDetail"), QStringLiteral("WXD"), made);
        lines->append();
        for (const char *f : {"fstrSrcId", "fstrSrcType", "fstrSrcKey", "fstrProductId", "fstrProductName", "fstr1", "fstr2",
                              "fstrProductUnit", "fstrProductStyle", "fdblJiaoHuoQuantity"})
            if (lines->fieldIndex(QLatin1String(f)) >= 0)
                lines->setValue(QLatin1String(f), line.value(QString::fromLatin1(f).toLower()));
        outprocess::Line typed = outprocess::ReadLine(*lines);
        for (const auto &[column, text] : {std::pair{outprocess::Column::Quantity, QString::number(100 * (1 + pick(30)))},
                                          std::pair{outprocess::Column::Price, QString::number(0.05 * (1 + pick(40)), 'f', 2)}}) {
            const outprocess::KeyOutcome o = outprocess::KeyUp(typed, column, text, edition);
            if (o.recalculate)
                outprocess::RecalcLine(typed, 1.0);
        }
        outprocess::WriteLine(*lines, typed);
        lines->post();
        outprocess::Totals t;
        outprocess::SaveTotals(t, {typed.amount});
        master.setValue(QStringLiteral("fdbl1"), t.beforeDiscount);
        master.setValue(QStringLiteral("fdblWbMoney"), t.total);
        master.setValue(QStringLiteral("fdblBillMoney"), t.total);
        master.post();
        tx.commit();
        m_bills.push_back({kindIndex(QStringLiteral("WXD")), made});
        return QStringLiteral("push WXD %1 typed after %2").arg(made, model);
    }

    // An outsourcing receipt pulled from an audited outsourcing order as its window takes it
    // over (the order's header and its lines, what is left to receive of each), each quantity
    // then kept, halved or a piece more as typed over (the line rules work the money again), the
    // totals as its save works them.
    QString pushOutsourcingReceipt()
    {
        const Bill *b = randomBill(true, {QStringLiteral("WXD")});
        if (!b)
            return QStringLiteral("no outsourcing order to receive");
        const QString src = b->no;
        const QVariantMap order = outrec::OrderMaster(m_con, src);
        const QList<QVariantMap> orderLines = outrec::OrderLines(m_con, src);
        if (order.isEmpty() || orderLines.isEmpty())
            return QStringLiteral("push RKD from %1: the order has no lines").arg(src);
        const int amount = pick(3);
        const QString made = madeNumber(QStringLiteral("RKD"));
        db::Transaction tx(m_con);
        db::Query master(&m_con, QStringLiteral("select * from IWarehouseMaster where RKD = :no"));
        master.setParam(QStringLiteral("no"), made);
        master.open();
        master.append();
        for (const auto &[f, v] : std::initializer_list<std::pair<const char *, QVariant>>{
                 {"RKD", made}, {"fstr4", outrec::ReceiptKind}, {"fstrFk", u8("未定")}, {"fbitIsCheck", 0}, {"fbitPrint", 0},
                 {"fbitbillzf", 0}, {"fbitRedOrBlue", 0}, {"fstrMakePerson", QStringLiteral("Admin")},
                 {"fdatMakeDate", QDateTime(m_day, QTime(0, 0))}, {"fdbl1", 0.0}, {"fdbl2", 0.0}, {"fdbl3", 0.0}, {"fdbl4", 0.0},
                 {"fdbl5", 0.0}})
            master.setValue(QLatin1String(f), v);
        const QVariantMap head = outrec::HeaderFromOrder(order, m_day, QString());
        for (auto it = head.cbegin(); it != head.cend(); ++it)
            master.setValue(it.key(), it.value());
        const double rate = outrec::EffectiveRate(master.value(QStringLiteral("fdblRMBHL")).toDouble());
        const outrec::SupplierTax tax = outrec::SupplierTaxOf(m_con, master.value(QStringLiteral("fstrSupplyID")).toString().trimmed());
        auto lines = billLines(QStringLiteral("IWarehouseDetail"), QStringLiteral("RKD"), made);
        QList<outrec::Line> kept;
        for (const QVariantMap &orderLine : orderLines) {
            const QVariantMap values = outrec::LineFromOrderLine(orderLine, tax, rate, false);
            lines->append();
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                lines->setValue(it.key(), it.value());
            outrec::Line line = outrec::ReadReceiptLine(*lines);
            if (amount != 1) {
                const outrec::KeyOutcome o =
                    outrec::KeyUp(line, outrec::Column::Quantity, QString::number(typedQuantity(line.quantity, amount)));
                if (o.recalculate)
                    outrec::RecalcLine(line, rate);
                outrec::WriteReceiptLine(*lines, line);
            }
            lines->post();
            kept << line;
        }
        outrec::Totals t;
        outrec::SaveTotals(t, kept, rate);
        for (const auto &[f, v] : std::initializer_list<std::pair<const char *, double>>{
                 {"fdbl1", t.beforeDiscount}, {"fdbl3", t.discountRate}, {"fdbl4", t.discount}, {"fdbl5", t.tax},
                 {"fdblWbMoney", t.total}, {"fdblBillMoney", t.billMoney}})
            master.setValue(QLatin1String(f), v);
        master.post();
        tx.commit();
        m_bills.push_back({kindIndex(QStringLiteral("RKD")), made});
        return QStringLiteral("push RKD %1 from %2%3").arg(made, src, amountText(amount));
    }


    // A purchase order typed by a person: a supplier of the plant, two lines of materials it
    // delivers (as on one of its earlier orders), each count typed and its price kept, the money
    // and totals as the line model works them.
    QString typePurchaseOrder()
    {
        auto r = m_con.exec(QStringLiteral("select d.SOD, d.fintOrder from StockOrderDetail d join StockOrderMaster m on m.SOD = d.SOD "
                                           "where trim(coalesce(d.fstrProductID, '')) <> '' order by d.SOD, d.fintOrder"));
        QList<std::pair<QString, int>> earlier;
        while (r.next())
            earlier << std::pair{r.value(0).toString().trimmed(), r.value(1).toInt()};
        r.finish();
        if (earlier.isEmpty())
            return QStringLiteral("no purchase order line to type after");
        const auto [model, modelLine] = earlier[pick(int(earlier.size()))];
        const QString made = madeNumber(QStringLiteral("SOD"));
        const purchase::LineFieldNames names = purchase::LineFieldNames::forEdition(simple());
        const purchase::PurchaseLineModel lineModel(purchase::DocKind::Order, QStringLiteral("cm"), simple());
        QString supplierId;
        {
            auto h = m_con.exec(QStringLiteral("select trim(fstrSupplyID) from StockOrderMaster where SOD = :model"),
                                {{QStringLiteral("model"), model}});
            if (h.next())
                supplierId = h.value(0).toString();
        }
        const std::optional<QVariantMap> supplier = purchase::SupplierRow(m_con, supplierId);
        if (!supplier)
            return QStringLiteral("no supplier of %1 to type an order for").arg(model);
        db::Transaction tx(m_con);
        // A new order's defaults, the supplier picked into its header, the delivery date typed.
        db::Query master(&m_con, QStringLiteral("select * from StockOrderMaster where SOD = :no"));
        master.setParam(QStringLiteral("no"), made);
        master.open();
        master.append();
        newBillDefaults(master, QStringLiteral("SOD"), made, QStringLiteral("fstr4"));
        purchase::NewOrderDefaults(master, simple(), QString(), QString());
        purchase::TakeSupplierOnOrder(master, *supplier, simple());
        master.setValue(QStringLiteral("fdatJHDate"), QDateTime(m_day, QTime(0, 0)));
        auto source = billLines(QStringLiteral("StockOrderDetail"), QStringLiteral("SOD"), model);
        auto lines = purchaseLines(QStringLiteral("StockOrderDetail"), QStringLiteral("SOD"), made, purchase::DocKind::Order);
        QList<purchase::PurchaseLine> typed;
        purchase::DocumentTotals totals;
        for (int i = 0; i < source->recordCount() && typed.size() < 2; ++i) {
            if (source->valueAt(i, source->fieldIndex(QStringLiteral("fintOrder"))).toInt() < modelLine)
                continue;
            purchase::PurchaseLine line = purchase::ReadLine(*source, i, names);
            lines->append();
            for (const char *f : {"fstrProductID", "fstrProductName", "fstrProductStyle", "fstrProductUnit", "fstrjcdw", "fstrgrrz"})
                lines->setValue(QLatin1String(f), source->valueAt(i, source->fieldIndex(QLatin1String(f))));
            // The count typed, as its cell takes it: the quantity and money follow.
            line.auxQuantity = 0;
            line.quantity = 0;
            lineModel.keyUp(line, purchase::LineColumn::AuxQuantity, QString::number(100 * (1 + pick(40))), typed, totals);
            purchase::WriteLine(*lines, line, names);
            lines->post();
            typed << line;
        }
        // The save: the header the lines' sum, its own columns.
        purchase::SumLineTotals(master, *lines, names);
        purchase::OrderSaveHeader(m_con, master, simple());
        master.post();
        tx.commit();
        m_bills.push_back({kindIndex(QStringLiteral("SOD")), made});
        return QStringLiteral("push SOD %1 typed after %2").arg(made, model);
    }

    // A purchase receipt pulled from an audited order: the order's lines as the pull carries them
    // (what is left to arrive), each count kept, halved or a piece more as typed over.
    QString pushReceiptOfOrder()
    {
        const Bill *b = randomBill(true, {QStringLiteral("SOD")});
        if (!b)
            return QStringLiteral("no purchase order to receive");
        return pushReceiptOfOrderFrom(b->no, -1);
    }
    // The same of one order; with `part` of each count carried typed (answers the receipt's number).
    QString pushReceiptOfOrderFrom(const QString &src, double part)
    {
        const purchase::PurchaseLineModel lineModel(purchase::DocKind::Receipt, QStringLiteral("cm"), simple());
        QList<purchase::CarriedLine> carried = purchase::CarryOrderLines(m_con, src, {}, lineModel, 1.0, simple());
        if (carried.isEmpty())
            return QStringLiteral("push RKD from %1: nothing left to receive").arg(src);
        const int amount = pick(3);
        QList<purchase::PurchaseLine> others;
        purchase::DocumentTotals totals;
        for (purchase::CarriedLine &c : carried) {
            const double count = part >= 0 ? std::max(1.0, std::round(c.line.auxQuantity * part)) : typedQuantity(c.line.auxQuantity, amount);
            if (part >= 0 || amount != 1)
                lineModel.keyUp(c.line, purchase::LineColumn::AuxQuantity, QString::number(count, 'g', 15), others, totals);
            others << c.line;
        }
        const QString made = madeNumber(QStringLiteral("RKD"));
        const purchase::LineFieldNames names = purchase::LineFieldNames::forEdition(simple());
        db::Query order(&m_con, QStringLiteral("select * from StockOrderMaster where SOD = :no"));
        order.setParam(QStringLiteral("no"), src);
        order.open();
        if (order.isEmpty())
            return QStringLiteral("push RKD from %1: no such order").arg(src);
        db::Transaction tx(m_con);
        db::Query master(&m_con, QStringLiteral("select * from IWarehouseMaster where RKD = :no"));
        master.setParam(QStringLiteral("no"), made);
        master.open();
        master.append();
        for (const auto &[f, v] : std::initializer_list<std::pair<const char *, QVariant>>{
                 {"RKD", made}, {"fstr4", u8("采购入库")}, {"fstrFk", u8("未定")}, {"fbitIsCheck", 0}, {"fbitPrint", 0},
                 {"fbitbillzf", 0}, {"fstrMakePerson", QStringLiteral("Admin")}, {"fdatMakeDate", QDateTime(m_day, QTime(0, 0))},
                 {"fdatJsdate", QDateTime(m_day, QTime(0, 0))}})
            master.setValue(QLatin1String(f), v);
        // The order's header as the receipt's pull takes it, its lines as carried and typed, the
        // header the lines' sum.
        order.first();
        purchase::TakeOrderHeader(order, 0, master, false, simple());
        auto lines = purchaseLines(QStringLiteral("IWarehouseDetail"), QStringLiteral("RKD"), made, purchase::DocKind::Receipt);
        purchase::AppendCarriedLines(*lines, carried, names);
        purchase::SumLineTotals(master, *lines, names);
        master.post();
        tx.commit();
        m_bills.push_back({kindIndex(QStringLiteral("RKD")), made});
        if (part >= 0)
            return made;
        return QStringLiteral("push RKD %1 from %2%3").arg(made, src, amountText(amount));
    }

    // A purchase return pushed from an audited material receipt's first line, as the return's
    // push copies it (the receipt's header and line, its money as it stands), the quantity then
    // kept, halved or a piece more as typed over (the line model works the money again).
    QString pushPurchaseReturn(double part = -1)
    {
        const Bill *b = randomMaterialReceipt();
        if (!b)
            return QStringLiteral("no purchase receipt to return");
        return pushPurchaseReturnOf(b->no, part);
    }
    QString pushPurchaseReturnOf(const QString &src, double part)
    {
        const QVariantMap head = purchase::ReceiptHeader(m_con, src);
        const QList<QVariantMap> received = purchase::ReceiptLines(m_con, src);
        if (head.isEmpty() || received.isEmpty())
            return QStringLiteral("push RIW from %1: the receipt has no first line").arg(src);
        const purchase::LineFieldNames names = purchase::LineFieldNames::forEdition(false);
        const purchase::PurchaseLineModel lineModel(purchase::DocKind::Return);
        const QString made = madeNumber(QStringLiteral("RIW"));
        const int amount = pick(3);
        db::Transaction tx(m_con);
        db::Query master(&m_con, QStringLiteral("select * from REIWarehouseMaster where RIW = :no"));
        master.setParam(QStringLiteral("no"), made);
        master.open();
        master.append();
        docform::ApplyColumnMap(purchase::ReceiptToReturn, head, master);
        master.setValue(QStringLiteral("RIW"), made);
        master.setValue(QStringLiteral("fstrSrcId"), src);
        for (const auto &[f, v] : std::initializer_list<std::pair<const char *, QVariant>>{
                 {"fstr4", u8("未定")}, {"fbitIsCheck", 0}, {"fbitPrint", 0}, {"fbitbillzf", 0}, {"fstrMakePerson", QStringLiteral("Admin")},
                 {"fdatMakeDate", QDateTime(m_day, QTime(0, 0))}, {"fdatJsdate", QDateTime(m_day, QTime(0, 0))}, {"fdblRMBHL", 1}})
            master.setValue(QLatin1String(f), v);
        auto lines = purchaseLines(QStringLiteral("REIWarehouseDetail"), QStringLiteral("RIW"), made, purchase::DocKind::Return);
        lines->append();
        docform::ApplyColumnMap(purchase::ReceiptLineToReturnLine, received.first(), *lines);
        lines->setValue(QStringLiteral("fstrSrcId"), src);
        lines->setValue(QStringLiteral("fstrSrcIdOrder"), QString::number(received.first().value(QStringLiteral("fintorder")).toInt()));
        docform::ApplyColumnMap(purchase::ReceiptLineMoneyToReturnLine, received.first(), *lines);
        purchase::PurchaseLine line = purchase::ReadLine(*lines, lines->currentRow(), names);
        purchase::DocumentTotals totals;
        const double quantity = part >= 0 ? std::max(1.0, std::round(line.quantity * part)) : typedQuantity(line.quantity, amount);
        if (part >= 0 || amount != 1)
            lineModel.keyUp(line, purchase::LineColumn::Quantity, QString::number(quantity), {}, totals);
        purchase::WriteLine(*lines, line, names);
        lines->post();
        purchase::PurchaseLineModel::sumTotals({line}, totals);
        purchase::WriteTotals(master, totals);
        // The bill's amount: its line's money (the plant's receipts keep no amount with tax on
        // their lines, which the window's total would add).
        master.setValue(QStringLiteral("fdblBillMoney"), line.baseMoney);
        master.post();
        tx.commit();
        m_bills.push_back({kindIndex(QStringLiteral("RIW")), made});
        if (part >= 0)
            return made;
        return QStringLiteral("push RIW %1 from %2%3").arg(made, src, amountText(amount));
    }

    // A finished-goods receipt of a ticket as its window takes it: every product line of the ticket
    // (the picker's rows) filled as the window fills it, what is left to receive proposed, the
    // quantity then kept, halved or a piece more as typed over (amount 0, 1, 2), or `share` of the
    // ticket line's quantity typed; the warehouse and the receiver picked. Now and then a line
    // typed by name, with no item code (the audit refuses it: stock is kept by code).
    QString pushProductReceipt(const QString &src, int amount, double share = -1, bool typedByName = false)
    {
        const int kind = kindIndex(QStringLiteral("PKD"));
        const QString made = madeNumber(QStringLiteral("PKD"));
        const QList<QVariantMap> ticketLines =
            docform::ReadRows(m_con, productreceipt::TicketItemsSql(), {{QStringLiteral("gzd"), src}});
        QVariant warehouseId, warehouseName;
        {
            auto r = m_con.exec(QStringLiteral("select w.id, w.name from %1").arg(finishedGoodsWarehouse()));
            if (r.next())
                warehouseId = r.value(0), warehouseName = r.value(1);
        }
        const QString quantityField = productreceipt::LineFieldNames(simple()).quantity;
        db::Transaction tx(m_con);
        db::Query master(&m_con, QStringLiteral("select * from ProductIWMaster where PKD = :no"));
        master.setParam(QStringLiteral("no"), made);
        master.open();
        master.append();
        for (const auto &[f, v] : std::initializer_list<std::pair<const char *, QVariant>>{
                 {"PKD", made}, {"fstrWorkRatio", u8("未定")}, {"fbitIsCheck", 0}, {"fbitPrint", 0}, {"fbitbillzf", 0},
                 {"fstrMakePerson", QStringLiteral("Admin")}, {"fdatMakeDate", QDateTime(m_day, QTime(0, 0))},
                 {"Fstr1", QStringLiteral("Admin")}, {"Fstr2", QStringLiteral("Admin")}})
            master.setValue(QLatin1String(f), v);
        master.post();
        auto lines = billLines(QStringLiteral("ProductIWDetail"), QStringLiteral("PKD"), made);
        for (const QVariantMap &row : ticketLines) {
            lines->append();
            productreceipt::FillLineFromTicket(m_con, *lines, src, row, false, simple());
            const double proposed = lines->value(quantityField).toDouble();
            const double typed = share >= 0 ? std::round(row.value(QStringLiteral("fdblproductquantity")).toDouble() * share)
                                            : typedQuantity(proposed, amount);
            if (typed != proposed)
                productreceipt::ApplyTypedFigure(*lines, productreceipt::TypedFigure::Quantity, typed, simple());
            lines->setValue(QStringLiteral("fstrWarehouseID"), warehouseId);
            lines->setValue(QStringLiteral("fstrWarehouseName"), warehouseName);
            lines->post();
        }
        if (typedByName) {
            lines->append();
            lines->setValue(QStringLiteral("fstrProductName"), u8("手写品名"));
            lines->setValue(quantityField, 1);
            lines->post();
        }
        tx.commit();
        m_bills.push_back({kind, made});
        return made;
    }

    // A finished-goods scrap or count over a product in stock (the full edition's): a scrap of half
    // the stock, all of it or more; a count finding a piece less, half of it or more than the book.
    QString stockBill()
    {
        // Requisitions and material returns on both engines; the server's counts, scraps,
        // transfers and adjustments besides.
        if (simple() || pick(3) == 0)
            return pushRequisition(pick(3) == 0);
        switch (pick(5)) {
        case 0:
            return materialCount();
        case 1:
            return transfer();
        case 2:
            return adjustment();
        default:
            break;
        }
        return productBill(pick(2) == 0);
    }

    // A requisition as its window makes it: a material picked from the picker's stock page (the
    // rows DrawStockListSql lists), a ticket of the walk typed into the line's ticket column, the
    // count typed (half the stock, all of it or, see below, more than there is), priced at the save at the
    // cost price. A return: a material an audited requisition issued, picked from the stock page,
    // the requisition's ticket typed, the count typed (half, all or more than was issued), priced
    // at cost, its money negative.
    QString pushRequisition(bool isReturn)
    {
        QVariantMap params;
        const QList<QVariantMap> stock = docform::ReadRows(m_con, DrawStockListSql(params), params);
        if (stock.isEmpty())
            return QStringLiteral("no material in stock to issue");
        const QString ticketColumn = requisition::TicketColumn(simple());
        QVariantMap row;
        QString ticket;
        double count = 0;
        const int amount = pick(3);
        if (isReturn) {
            auto r = m_con.exec(QStringLiteral("select trim(d.fstrProductID), coalesce(trim(d.fstrProductStyle), ''), "
                                               "trim(coalesce(d.%1, '')), sum(coalesce(d.fdbl5, 0)) from DrawMatDetail d "
                                               "join DrawMatMaster m on m.LLD = d.LLD where coalesce(m.fbitIsCheck, 0) <> 0 "
                                               "and coalesce(m.fbitRedOrBlue, 0) = 0 and trim(coalesce(d.fstrProductID, '')) <> '' "
                                               "group by 1, 2, 3 having sum(coalesce(d.fdbl5, 0)) > 0 order by 1, 2, 3")
                                    .arg(ticketColumn));
            QList<QVariantList> issued;
            while (r.next())
                issued << QVariantList{r.value(0), r.value(1), r.value(2), r.value(3)};
            r.finish();
            std::shuffle(issued.begin(), issued.end(), m_rng);
            for (const QVariantList &i : issued) {
                for (const QVariantMap &s : stock)
                    if (s.value(QStringLiteral("fstrproductid")).toString().trimmed() == i[0].toString()
                        && s.value(QStringLiteral("fstrproductstyle")).toString().trimmed() == i[1].toString())
                        row = s;
                if (!row.isEmpty()) {
                    ticket = i[2].toString();
                    count = i[3].toDouble();
                    break;
                }
            }
            if (row.isEmpty())
                return QStringLiteral("no issued material in stock to return");
        } else {
            row = stock[pick(int(stock.size()))];
            count = row.value(QStringLiteral("qmjs")).toDouble();
            const Bill *t = randomBill(pick(2) == 0, {QStringLiteral("GZD")});
            if (t)
                ticket = t->no;
        }
        // An issue past the stock leaves a balance below nothing at the line's price; un-auditing
        // an earlier issue of the material then lifts it back at that issue's own price, which can
        // leave no pieces worth less than nothing: the walk types more than the stock only with
        // TAVREL_LEDGER_ISSUE_PAST_STOCK set (a receipt or return lifting such a balance is valued).
        const bool pastStock = isReturn || qEnvironmentVariableIsSet("TAVREL_LEDGER_ISSUE_PAST_STOCK");
        const double typed = amount == 0                 ? std::max(1.0, std::round(count / 2))
                             : amount == 1 || !pastStock ? count
                                                         : std::round(count) + 1;
        const QString made = madeNumber(QStringLiteral("LLD"));
        db::Transaction tx(m_con);
        db::Query master(&m_con, QStringLiteral("select * from DrawMatMaster where LLD = :no"));
        master.setParam(QStringLiteral("no"), made);
        master.open();
        master.append();
        for (const auto &[f, v] : std::initializer_list<std::pair<const char *, QVariant>>{
                 {"LLD", made}, {"fstrManualID", isReturn ? requisition::TypeReturn : requisition::TypeIssue},
                 {"fbitRedOrBlue", isReturn ? 1 : 0}, {"fstrWorkPeriod", u8("未定")}, {"fbitIsCheck", 0}, {"fbitPrint", 0},
                 {"fbitbillzf", 0}, {"fstrMakePerson", QStringLiteral("Admin")}, {"fstrDrawMatName", QStringLiteral("Admin")},
                 {"fdatMakedate", QDateTime(m_day, QTime(0, 0))}})
            master.setValue(QLatin1String(f), v);
        master.post();
        auto lines = billLines(QStringLiteral("DrawMatDetail"), QStringLiteral("LLD"), made);
        lines->on(db::DataSet::Event::BeforePost, [isReturn, lite = simple()](db::DataSet &d) { requisition::PriceLine(d, isReturn, lite); });
        lines->append();
        requisition::FillLineFromStockRow(m_con, *lines, row, simple());
        if (!ticket.isEmpty())
            lines->setValue(ticketColumn, ticket);
        requisition::ApplyTypedCount(*lines, typed, isReturn);
        lines->post();
        tx.commit();
        m_bills.push_back({kindIndex(QStringLiteral("LLD")), made});
        return QStringLiteral("push LLD %1 %2 of %3%4%5")
            .arg(made, isReturn ? u"returning" : u"issuing", row.value(QStringLiteral("fstrproductid")).toString().trimmed(),
                 ticket.isEmpty() ? QString() : QStringLiteral(" for ") + ticket, amountText(amount));
    }

    // A finished-goods scrap or count as their windows make them (the full edition's). A count
    // loads the book stock of the day as its load button does (every product in stock, nothing
    // counted), and one line is counted: a piece less, half of it or more than the book. A scrap
    // takes a product in stock as its customer and product pickers give it, of half the stock,
    // all of it or more.
    QString productBill(bool scrap)
    {
        const QList<QVariantMap> book = productstock::BookStock(m_con, m_day);
        QList<int> inStock;
        for (int i = 0; i < book.size(); ++i)
            if (book[i].value(QStringLiteral("qmsl")).toDouble() > 0)
                inStock << i;
        if (inStock.isEmpty())
            return QStringLiteral("no finished goods in stock");
        const int chosen = inStock[pick(int(inStock.size()))];
        const QVariantMap &k = book[chosen];
        const QString code = scrap ? QStringLiteral("BFD") : QStringLiteral("CCP");
        const QString made = madeNumber(code);
        const double onBook = k.value(QStringLiteral("qmsl")).toDouble();
        const int how = pick(3);
        const double q = scrap ? (how == 0 ? std::round(onBook / 2) : how == 1 ? onBook : onBook + 3)
                               : (how == 0 ? onBook - 1 : how == 1 ? std::round(onBook / 2) : onBook + 3);
        db::Transaction tx(m_con);
        db::Query master(&m_con, QStringLiteral("select * from %1 where %2 = :no").arg(scrap ? u"Kcgl_CpbfMaster" : u"Kcgl_CpPDMaster", code));
        master.setParam(QStringLiteral("no"), made);
        master.open();
        master.append();
        for (const auto &[f, v] : std::initializer_list<std::pair<const char *, QVariant>>{
                 {"Fstrmemo", QString()}, {"fdatMakeDate", QDateTime(m_day, QTime(0, 0))}, {"fstrMakePerson", QStringLiteral("Admin")},
                 {"fstrstatus", u8("未定")}, {"fbitIsCheck", 0}, {"fbitPrint", 0}, {"fbitbillzf", 0}})
            master.setValue(QLatin1String(f), v);
        master.setValue(code, made);
        master.post();
        auto lines = billLines(scrap ? QStringLiteral("Kcgl_CpbfDetail") : QStringLiteral("Kcgl_CpPDDetail"), code, made);
        if (scrap) {
            lines->append();
            // The customer picked, then the product of the customer's catalogue.
            lines->setValue(QStringLiteral("fstr1"), k.value(QStringLiteral("fstrcustomerid")).toString().trimmed());
            lines->setValue(QStringLiteral("fstr2"), k.value(QStringLiteral("fstrcustomername")).toString().trimmed());
            const QList<QVariantMap> item = docform::ReadRows(
                m_con, QStringLiteral("select * from Base_CpName where fstrcpid = :p"), {{QStringLiteral("p"), k.value(QStringLiteral("fstrproductid"))}});
            if (!item.isEmpty())
                docform::ApplyColumnMap(productstock::CatalogueItemToLine, item.first(), *lines);
            for (const char *f : {"fstrProductID", "fstrProductStyle"})
                lines->setValue(QLatin1String(f), k.value(QString::fromLatin1(f).toLower()));
            if (lines->value(QStringLiteral("fstrProductName")).toString().trimmed().isEmpty())
                lines->setValue(QStringLiteral("fstrProductName"), k.value(QStringLiteral("fstrproductname")));
            lines->setValue(QStringLiteral("fstr5"), k.value(QStringLiteral("fstrdefine")));
            lines->setValue(QStringLiteral("fdblProductQuantity"), q);
            lines->setValue(QStringLiteral("fdblProductMoney"), 0);
            lines->post();
        } else {
            for (int i = 0; i < book.size(); ++i) {
                lines->append();
                docform::ApplyColumnMap(productstock::BookStockToCountLine, book[i], *lines);
                if (i == chosen) {
                    lines->setValue(QStringLiteral("fdblProductQuantity"), q);
                    lines->setValue(QStringLiteral("fdbl2"), productstock::CountDifference(q, lines->value(QStringLiteral("FDBL1"))));
                }
                lines->post();
            }
        }
        tx.commit();
        m_bills.push_back({kindIndex(code), made});
        return QStringLiteral("push %1 %2 of %3 (%4 in stock, %5)")
            .arg(code, made, k.value(QStringLiteral("fstrproductid")).toString().trimmed())
            .arg(onBook)
            .arg(q);
    }

    // A material count of one warehouse, its lines the book stock as the count window loads it
    // (the count window's own book-stock statement), each counted a piece less, at half, as
    // booked or more than booked.
    QString materialCount()
    {
        auto r = m_con.exec(QStringLiteral("select distinct trim(fstrOhID), max(fstrOhName) from Kcgl_StockBalance "
                                           "where trim(coalesce(fstrOhID, '')) <> '' and fdblSl > 0 group by 1 order by 1"));
        QList<QStringList> stores;
        while (r.next())
            stores << QStringList{r.value(0).toString(), r.value(1).toString()};
        r.finish();
        if (stores.isEmpty())
            return QStringLiteral("no material in stock to count");
        const QStringList store = stores[pick(int(stores.size()))];
        const QList<QVariantMap> book = materialcount::BookStock(m_con, m_day, store[0]);
        if (book.isEmpty())
            return QStringLiteral("no material in stock in %1 to count").arg(store[0]);
        const QString made = QStringLiteral("PDDQ%1").arg(++m_made, 5, 10, QLatin1Char('0'));
        // The staff list's first clerk picked as the checker (the save asks for one).
        const QList<QVariantMap> clerks = docform::ReadRows(m_con, QStringLiteral("select * from clerkinfo order by fstrClerkID"));
        if (clerks.isEmpty())
            return QStringLiteral("no clerk to count");
        db::Transaction tx(m_con);
        db::Query master(&m_con, QStringLiteral("select * from CheckBillMaster where PDD = :no"));
        master.setParam(QStringLiteral("no"), made);
        master.open();
        master.append();
        newBillDefaults(master, QStringLiteral("PDD"), made, QStringLiteral("fstr4"));
        docform::ApplyColumnMap(materialcount::WarehouseToCount,
                                QVariantMap{{QStringLiteral("whcode"), store[0]}, {QStringLiteral("whname"), store[1]}}, master);
        docform::ApplyColumnMap(materialcount::CheckerToCount, clerks.first(), master);
        master.post();
        // The load button's rows (the book row into the line, the header's warehouse), the
        // counted figures then typed over.
        auto lines = billLines(QStringLiteral("CheckBillDetail"), QStringLiteral("PDD"), made);
        int line = 0;
        for (const QVariantMap &row : book) {
            if (line >= 6 || pick(3) == 0)
                continue;
            const double sl = row.value(QStringLiteral("qmsl")).toDouble(), js = row.value(QStringLiteral("qmjs")).toDouble();
            const int how = pick(4);
            const double factor = how == 0 ? 0.5 : how == 1 ? 1.0 : how == 2 ? 1.2 : 0.0;
            const double counted = how == 3 ? std::max(0.0, sl - 1) : std::round(sl * factor * 100) / 100;
            const double countedJs = sl == 0 ? js : std::round(js * counted / sl * 100) / 100;
            lines->append();
            ++line;
            docform::ApplyColumnMap(materialcount::BookRowToLine, row, *lines);
            lines->setValue(QStringLiteral("fstrWarehouseID"), store[0]);
            lines->setValue(QStringLiteral("fstrWarehouseName"), store[1]);
            lines->setValue(QStringLiteral("fdblCheckJs"), countedJs);
            lines->setValue(QStringLiteral("fdblCheckQuantity"), counted);
            lines->setValue(QStringLiteral("fdblYKQuantity"), materialcount::Difference(countedJs, js));
            lines->post();
        }
        tx.commit();
        m_bills.push_back({kindIndex(QStringLiteral("PDD")), made});
        return QStringLiteral("push PDD %1 of warehouse %2 (%3 lines)").arg(made, store[0]).arg(line);
    }

    // A transfer between the company's accounts as its card makes it (the transfer's rules give
    // the number, the defaults and the checks of the save): cash paid into a bank, or a wire
    // between banks.
    QString transfer()
    {
        auto r = m_con.exec(QStringLiteral("select trim(BankName) from Bank where trim(coalesce(BankName, '')) <> '' order by Banks"));
        QStringList banks;
        while (r.next())
            banks << r.value(0).toString();
        r.finish();
        if (banks.size() < 2)
            return QStringLiteral("no two banks to transfer between");
        const bool cash = pick(2) == 0;
        const int into = pick(int(banks.size()));
        const int from = (into + 1 + pick(int(banks.size()) - 1)) % int(banks.size());
        db::Query card(&m_con, QStringLiteral("select * from CwTran where 1 = 0"));
        card.open();
        finance::InstallTransferRules(card);
        card.append();
        card.setValue(QStringLiteral("CwName"), cash ? u8("现金解款") : u8("电汇转帐"));
        card.setValue(QStringLiteral("CwInBankName"), banks[into]);
        if (!cash)
            card.setValue(QStringLiteral("CwOutBankName"), banks[from]);
        card.setValue(QStringLiteral("CwTranMoney"), 100 * (1 + pick(50)));
        card.setValue(QStringLiteral("fdbl1"), 1);
        card.post();
        const QString made = card.value(QStringLiteral("CTD")).toString().trimmed();
        m_bills.push_back({kindIndex(QStringLiteral("CTD")), made});
        return QStringLiteral("push CTD %1 (%2)").arg(made, cash ? u"cash into a bank" : u"wire between banks");
    }

    // A receivable or payable adjustment of a partner of a random audited document, up or down, as
    // its card makes it (the adjustment's rules: the number, the defaults, the checks of the save).
    QString adjustment()
    {
        const bool sales = pick(2) == 0;
        const MoneySide m = moneySide(sales);
        const Bill *doc = moneySource(sales ? Push::ReceiptOfNoteMoney : Push::PaymentOfReceipt, true);
        if (!doc)
            return QStringLiteral("no partner to adjust");
        const QList<QVariantMap> partner = docform::ReadRows(
            m_con, QStringLiteral("select %1ID as id, %1Name as name from %2 where %3 = :src").arg(m.partner, m.document, m.docKey),
            {{QStringLiteral("src"), doc->no}});
        if (partner.isEmpty())
            return QStringLiteral("no partner to adjust");
        db::Query card(&m_con, QStringLiteral("select * from YsYfAdjust where 1 = 0"));
        card.open();
        finance::InstallAdjustmentRules(card);
        card.append();
        card.setValue(QStringLiteral("fstrBillType"), sales ? u8("应收款") : u8("应付款"));
        card.setValue(QStringLiteral("fstrID"), partner.first().value(QStringLiteral("id")));
        card.setValue(QStringLiteral("fstrName"), partner.first().value(QStringLiteral("name")));
        card.setValue(QStringLiteral("fdblBILLMoney"), (pick(2) == 0 ? -1 : 1) * 10 * (1 + pick(30)));
        card.setValue(QStringLiteral("fstrMemo"), u8("对帐差额"));
        card.post();
        const QString made = card.value(QStringLiteral("TJD")).toString().trimmed();
        m_bills.push_back({kindIndex(QStringLiteral("TJD")), made});
        return QStringLiteral("push TJD %1 of %2's partner").arg(made, doc->no);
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

    // A receipt (or payment) pushed from its document with the lines the document's push proposes
    // (the same rules code the push calls): the partner's opening figure, its unused advances and
    // the document's open amount. The person keeps the document's line at `part` of what is
    // proposed (more than is open when `part` is above 1, something when nothing is open), and
    // now and then writes off a part of an advance (half, or more than is left) or of the
    // opening; `useAdvance` keeps an advance whenever one is offered. Saved unaudited with its
    // money line, the cash: the lines other than the advances. Answers its number, empty when the
    // document is gone, or "refused: " and the save's refusal.
    QString pushMoney(Push what, const QString &src, double part, bool useAdvance = false)
    {
        const bool sales = what == Push::ReceiptOfNoteMoney;
        const MoneySide m = moneySide(sales);
        struct Line
        {
            QString kind, source;
            QVariant date;
            double bill, balance, proposed;
        };
        QList<Line> offered;
        if (sales) {
            const sales::ReceiptPush p = sales::BuildReceiptPush(m_con, m.docKey, src, m_day);
            if (p.customerId.isEmpty())
                return {};
            for (const sales::ReceiptLine &l : p.lines)
                offered << Line{l.kind, l.sourceNo, l.billDate, l.billMoney, l.balance, l.received};
        } else {
            auto r = m_con.exec(QStringLiteral("select trim(fstrSupplyID) from %1 where %2 = :n").arg(m.document, m.docKey),
                                {{QStringLiteral("n"), src}});
            if (!r.next())
                return {};
            const QString supplier = r.value(0).toString();
            r.finish();
            const QList<purchase::PaymentProposalLine> lines = m.docKey == QLatin1String("RKD")
                                                                   ? purchase::PaymentProposal(m_con, supplier, src, m_day)
                                                                   : purchase::InvoicePaymentProposal(m_con, supplier, src, m_day);
            for (const purchase::PaymentProposalLine &l : lines)
                offered << Line{l.kind, l.source, l.date, l.amount, l.balance, l.paid.isValid() ? l.paid.toDouble() : 0.0};
        }
        const auto money = [](double x) { return std::round(x * 100) / 100; };
        QList<std::pair<Line, double>> kept; // the line and its write-off
        double cash = 0;
        bool advanceTaken = false;
        for (const Line &l : offered) {
            if (l.source == src && l.kind == m.line) {
                double off = money(l.proposed * part);
                if (off == 0 && part > 1)
                    off = money(l.bill * (part - 1));
                kept.push_back({l, off});
                cash += off;
            } else if (l.kind == m.advanceLine && l.balance > 0 && ((useAdvance && !advanceTaken) || pick(4) == 0)) {
                kept.push_back({l, money(l.balance * (pick(2) == 0 ? 0.5 : 1.3))});
                advanceTaken = true;
            } else if (l.kind.startsWith(u8("期初")) && l.balance > 0 && pick(4) == 0) {
                const double off = money(l.balance / 2);
                kept.push_back({l, off});
                cash += off;
            }
        }
        // The window's save checks (the receipt's and the payment's rules): lines writing off
        // nothing go, the amount left empty takes the write-offs' sum, a bill of no line or of no
        // amount is refused. The payment's fee item is picked from its list, its first.
        const std::optional<Payer> payer = payerOf(m, sales, src);
        if (!payer)
            return {};
        settle::SaveInput in;
        in.payerId = payer->id;
        in.payerName = payer->name;
        in.payerKind = m.partnerKind;
        in.feeType = payer->fee.value(QStringLiteral("kmmc")).toString().trimmed();
        for (const auto &[l, off] : kept)
            in.lines << settle::SettleLine{l.kind, l.balance, off, l.kind == m.advanceLine ? src : QString()};
        const settle::SaveRules rules = saveRules(sales);
        const settle::SaveOutcome out = settle::CheckSave(in, rules);
        if (!out.error.isEmpty())
            return QStringLiteral("refused: ") + out.error;
        for (int k = int(out.removedLines.size()) - 1; k >= 0; --k)
            kept.removeAt(out.removedLines.at(k));
        // A payment may be saved with no line; nobody saves one that pays nothing.
        if (kept.isEmpty())
            return QStringLiteral("refused: nothing written off");
        // The receipt keeps the basis its lines were loaded by, as its save does.
        QString basis = m.line;
        for (const auto &[l, off] : kept)
            if (l.kind == u8("送货单") || l.kind == u8("销售发票"))
                basis = l.kind;
        QList<MoneyBillLine> lines;
        for (const auto &[l, off] : kept)
            lines << MoneyBillLine{l.kind, l.source, l.date, l.bill, off};
        return saveMoneyBill(sales, in, out, payer->fee, basis, lines, src);
    }

    // A line of a receipt or payment: the open item's kind, source, date and amount, and what it
    // writes off.
    struct MoneyBillLine
    {
        QString kind, source;
        QVariant date;
        double bill, writeOff;
    };
    // A receipt or payment saved as its card saves it after its checks (`out`, the save checks'
    // figures of `in`): a new bill's defaults, the payer, the advance box, the figures, the fee item
    // and the basis, its lines (an advance's line names the document it pays, `src`, in its memo);
    // then its money as the settlement dialog adds it, all of it in cash. Answers its number.
    QString saveMoneyBill(bool sales, const settle::SaveInput &in, const settle::SaveOutcome &out, const QVariantMap &fee,
                          const QString &basis, const QList<MoneyBillLine> &kept, const QString &src)
    {
        const MoneySide m = moneySide(sales);
        const QString made = m.code + QStringLiteral("Q%1").arg(++m_made, 5, 10, QLatin1Char('0'));
        db::Transaction tx(m_con);
        db::Query master(&m_con, QStringLiteral("select * from %1 where %2 = :no").arg(m.master, m.code));
        master.setParam(QStringLiteral("no"), made);
        master.open();
        master.append();
        newBillDefaults(master, m.code, made, m.state);
        for (const auto &[f, v] : std::initializer_list<std::pair<QString, QVariant>>{
                 {QStringLiteral("fstrBillType"), m.partnerKind}, {m.partner + QStringLiteral("ID"), in.payerId},
                 {m.partner + QStringLiteral("Name"), in.payerName}, {QStringLiteral("fstrRMBType"), u8("人民币")},
                 {QStringLiteral("fdblRMBHL"), 1}, {QStringLiteral("fbitFk"), in.advanceTicked ? 1 : 0},
                 {QStringLiteral("fdbl1"), out.amount}, {QStringLiteral("fdbl3"), out.advance},
                 {QStringLiteral("fdbl4"), out.advanceLeft}, {QStringLiteral("fdblBillMoney"), out.billMoney}})
            master.setValue(f, v);
        if (sales)
            master.setValue(QStringLiteral("fstrBasis"), basis);
        else
            docform::ApplyColumnMap(settle::kFeeItemToPayment, fee, master);
        master.post();
        auto lines = billLines(m.detail, m.code, made);
        for (const MoneyBillLine &l : kept) {
            const bool advance = l.kind == m.advanceLine;
            lines->append();
            for (const auto &[f, v] : std::initializer_list<std::pair<QString, QVariant>>{
                     {QStringLiteral("fstr4"), l.kind}, {QStringLiteral("fstrSrcId"), l.source}, {m.writeOff, l.writeOff},
                     {m.memo, advance ? src : QString()}, {QStringLiteral("fdblBillMoney"), l.bill},
                     {QStringLiteral("fdatBillDate"), l.date}})
                lines->setValue(f, v);
            lines->post();
        }
        settle::MoneyLine cash;
        cash.receipt = sales;
        cash.billNo = made;
        cash.made = QDateTime(m_day, QTime(0, 0));
        cash.person = QStringLiteral("Admin");
        cash.personId = kApprover;
        cash.kind = u8("现金");
        cash.account = u8("现金");
        cash.money = out.billMoney;
        cash.payer = in.payerName;
        settle::AddMoneyLine(m_con, cash);
        tx.commit();
        m_bills.push_back({kindIndex(m.code), made});
        return made;
    }

    // The payer of a document and, for a payment, the fee item picked from its list (its first).
    struct Payer
    {
        QString id, name;
        QVariantMap fee;
    };
    std::optional<Payer> payerOf(const MoneySide &m, bool sales, const QString &src)
    {
        const QList<QVariantMap> payer = docform::ReadRows(
            m_con, QStringLiteral("select %1ID as id, %1Name as name from %2 where %3 = :src").arg(m.partner, m.document, m.docKey),
            {{QStringLiteral("src"), src}});
        if (payer.isEmpty())
            return std::nullopt;
        Payer p{payer.first().value(QStringLiteral("id")).toString().trimmed(), payer.first().value(QStringLiteral("name")).toString().trimmed(),
                {}};
        if (!sales)
            p.fee = docform::ReadRows(m_con, settle::FeeItemListSql(), {{QStringLiteral("k"), settle::FeeItemKind()}}).value(0);
        return p;
    }
    // The receipt's or the payment's save rules.
    static settle::SaveRules saveRules(bool sales)
    {
        settle::SaveRules rules;
        rules.isAdvance = sales ? settle::IsReceiptAdvanceKind : settle::IsPaymentAdvanceKind;
        if (!sales) {
            rules.clearAdvanceUnlessTicked = false;
            rules.strictKind.clear();
            rules.requireFeeType = true;
        }
        return rules;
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
        if (advances.isEmpty() || pick(3) == 0) {
            // The card's advance box ticked and the advance typed (the typing rule makes it the
            // amount), no line; its save checks and its save.
            const std::optional<Payer> payer = payerOf(m, sales, docNo);
            double documentMoney = 0;
            {
                auto d = m_con.exec(QStringLiteral("select coalesce(fdblBillMoney, 0) from %1 where %2 = :src").arg(m.document, m.docKey),
                                    {{QStringLiteral("src"), docNo}});
                if (d.next())
                    documentMoney = d.value(0).toDouble();
            }
            if (!payer)
                return QStringLiteral("no document %1 to take an advance on").arg(docNo);
            const settle::SaveRules rules = saveRules(sales);
            settle::SaveInput in;
            in.payerId = payer->id;
            in.payerName = payer->name;
            in.payerKind = m.partnerKind;
            in.feeType = payer->fee.value(QStringLiteral("kmmc")).toString().trimmed();
            in.advanceTicked = true;
            in.advance = std::round(documentMoney * 0.4 * 100) / 100;
            in.amount = settle::AmountFromWriteOffs({}, in.advance, rules.isAdvance);
            const settle::SaveOutcome out = settle::CheckSave(in, rules);
            if (!out.error.isEmpty())
                return QStringLiteral("push %1 advance on %2 refused: %3").arg(m.code, docNo, out.error);
            const QString made = saveMoneyBill(sales, in, out, payer->fee, m.line, {}, docNo);
            return QStringLiteral("push %1 %2 advance on %3").arg(m.code, made, docNo);
        }
        // An advance used: the document's push with an advance kept, the document's own line
        // written off in part or not at all.
        const QString used = pushMoney(what, docNo, pick(2) == 0 ? 0.0 : 0.5, true);
        if (used.isEmpty())
            return QStringLiteral("no document %1 to use an advance on").arg(docNo);
        if (used.startsWith(QLatin1String("refused")))
            return QStringLiteral("push %1 using an advance on %2 %3").arg(m.code, docNo, used);
        return QStringLiteral("push %1 %2 using an advance on %3").arg(m.code, used, docNo);
    }

    // An unaudited bill deleted as its window deletes it: the lines and the money lines with it.
    QString remove()
    {
        const QStringList deletable = {QStringLiteral("SOD"), QStringLiteral("RKD"), QStringLiteral("YWD"), QStringLiteral("CKD"),
                                       QStringLiteral("SSD"), QStringLiteral("CFD"), QStringLiteral("ROW"), QStringLiteral("SKD"),
                                       QStringLiteral("FKD"), QStringLiteral("PKD"), QStringLiteral("BGJ"), QStringLiteral("GZD"),
                                       QStringLiteral("BFD"), QStringLiteral("CCP"), QStringLiteral("PDD"), QStringLiteral("CTD"),
                                       QStringLiteral("TJD"), QStringLiteral("RIW"), QStringLiteral("WXD")};
        const Bill *b = randomBill(false, deletable);
        if (!b)
            return QStringLiteral("nothing to delete");
        const Bill gone = *b;
        const plant::KindInfo &k = m_kinds[gone.kind];
        // The window asks first what names the bill, and refuses the delete with its text.
        QString refusal;
        if (k.code == QLatin1String("GZD")) {
            auto r = m_con.exec(QStringLiteral("select trim(coalesce(YWD, '')) from WorkBillMaster where GZD = :n"),
                                {{QStringLiteral("n"), gone.no}});
            const QString order = r.next() ? r.value(0).toString() : QString();
            r.finish();
            refusal = jobticket::TicketDeleteRefusal(m_con, gone.no, order);
        } else {
            refusal = FollowUpDeleteRefusal(m_con, k.code, gone.no);
        }
        if (!refusal.isEmpty())
            return QStringLiteral("delete %1 %2 refused: %3").arg(k.code, gone.no, refusal);
        try {
            db::Transaction tx(m_con);
            // A ticket goes with every row of it, as its window deletes it (the server's guard on it).
            if (k.code == QLatin1String("GZD")) {
                jobticket::DeleteTicketRows(m_con, gone.no);
                tx.commit();
                m_bills.erase(std::remove_if(m_bills.begin(), m_bills.end(),
                                             [&](const Bill &x) { return x.no == gone.no && x.kind == gone.kind; }),
                              m_bills.end());
                return QStringLiteral("delete %1 %2").arg(k.code, gone.no);
            }
            // An order's content and a quotation's parts go first, through the server functions
            // the full edition's windows call before the header's delete (its guards follow).
            if (m_con.dialect() == db::Dialect::PostgreSQL && k.code == QLatin1String("YWD"))
                sales::DeleteOrderContent(m_con, gone.no);
            else if (m_con.dialect() == db::Dialect::PostgreSQL && k.code == QLatin1String("BGJ"))
                sales::DeleteQuotationParts(m_con, gone.no);
            // The bill's data set deletes it (its guards, its lines, its approval requests), and
            // with it what its window keeps under its number: a money bill's money lines, a fee
            // invoice's fee rows freed.
            std::function<void(const QString &)> hook;
            if (k.code == QLatin1String("SKD") || k.code == QLatin1String("FKD"))
                hook = [this](const QString &no) { settle::DeleteMoneyLines(m_con, no); };
            else if (k.code == QLatin1String("CFD"))
                hook = [this](const QString &no) { purchase::FreePendingFees(m_con, no); };
            try {
                masterdetail::DeleteBill(m_con, {k.master, k.detail, k.code, QStringLiteral("fbitIsCheck")}, gone.no, hook);
            } catch (const db::DbError &e) {
                if (!e.message().contains(u8("审核后不能删除")))
                    throw;
                return QStringLiteral("delete %1 %2: audited meanwhile").arg(k.code, gone.no);
            }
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

    // An unaudited bill's line edited and saved as its window saves it: its quantity and amount,
    // the header's total, and the approvals of a bill no longer as approved withdrawn. Half of
    // the time a bill under approval; a piece more, three times as much, or saved unchanged.
    QString edit()
    {
        static const Editable editable[] = {{"SOD"}, {"CKD"}, {"SSD"}, {"CFD"}, {"YWD"}};
        const Bill *b = nullptr;
        const Editable *e = nullptr;
        if (pick(2) == 0) {
            auto r = m_con.exec(QStringLiteral("select r.fstrBillNumber from CheckBillRequest r join OperationMaster m "
                                               "on m.YWD = r.fstrBillNumber where r.fstrState in ('审批中', '已批准') "
                                               "and coalesce(m.fbitIsCheck, 0) = 0 order by r.fintID"));
            QStringList under;
            while (r.next())
                under << r.value(0).toString().trimmed();
            r.finish();
            const int kind = kindIndex(QStringLiteral("YWD"));
            if (!under.isEmpty()) {
                const QString no = under[pick(int(under.size()))];
                for (const Bill &x : m_bills)
                    if (x.kind == kind && x.no == no)
                        b = &x;
                e = &editable[4];
            }
        }
        if (!b) {
            e = &editable[pick(5)];
            // The plant writes its purchase lines without the amount the line model keeps, which
            // the purchase save totals: the purchase bills edited are those typed through the walk.
            const QString code = QLatin1String(e->code);
            b = randomBill(false, {code}, code == QLatin1String("SOD") || code == QLatin1String("CFD"));
        }
        if (!b)
            return QStringLiteral("no open %1 to edit").arg(QLatin1String(e->code));
        const int how = pick(3);
        return editBill(m_con, m_kinds[b->kind], b->no, how);
    }

    struct Editable
    {
        const char *code;
    };
    // The save of an edited bill, as the bill's data set saves it: the header locked and the save
    // refused when it was audited meanwhile; the first line's quantity a piece more (how 0),
    // three times as much (1) or as it was (2), the line's figures and the header's totals
    // following by the document's own rules; the approvals of a bill no longer as approved withdrawn.
    static QString editBill(db::Connection &con, const plant::KindInfo &k, const QString &no, int how)
    {
        const QVariantMap p{{QStringLiteral("n"), no}};
        db::Transaction tx(con);
        auto r = con.exec(QStringLiteral("select coalesce(fbitIsCheck, 0) from %1 where %2 = :n%3")
                              .arg(k.master, k.code, con.dialect() == db::Dialect::PostgreSQL ? QStringLiteral(" for update") : QString()),
                          p);
        const bool there = r.next();
        const bool checked = there && r.value(0).toInt() != 0;
        r.finish();
        if (!there)
            return QStringLiteral("edit %1 %2: deleted meanwhile").arg(k.code, no);
        if (checked)
            return QStringLiteral("edit %1 %2 refused: 审核后不能修改").arg(k.code, no);
        if (how != 2) {
            const QString refusal = editFirstLine(con, k, no, how);
            if (!refusal.isEmpty())
                return QStringLiteral("edit %1 %2 refused: %3").arg(k.code, no, refusal);
        }
        const QString withdrawn = approval::BillChanged(con, no);
        tx.commit();
        return QStringLiteral("edit %1 %2%3%4")
            .arg(k.code, no, how == 0 ? u" (a piece more)" : how == 1 ? u" (three times)" : u" (saved unchanged)",
                 withdrawn.isEmpty() ? QString() : QStringLiteral(", approval withdrawn: ") + withdrawn);
    }

    // The first line's quantity typed over (a piece more, how 0, or three times as much, how 1)
    // in the bill's own lines, the line's figures following by the document's line rules, and the
    // header's totals as the document's save works them. Answers the window's refusal, if any.
    static QString editFirstLine(db::Connection &con, const plant::KindInfo &k, const QString &no, int how)
    {
        const bool lite = con.dialect() != db::Dialect::PostgreSQL;
        db::Query master(&con, QStringLiteral("select * from %1 where %2 = :no").arg(k.master, k.code));
        master.setParam(QStringLiteral("no"), no);
        master.open();
        db::Query lines(&con, QStringLiteral("select * from %1 where %2 = :no order by fintOrder").arg(k.detail, k.code));
        lines.setParam(QStringLiteral("no"), no);
        lines.open();
        if (master.isEmpty() || lines.isEmpty())
            return QStringLiteral("the bill has no line");
        const auto typed = [how](double q) { return how == 0 ? q + 1 : q * 3; };
        const auto sum = [&lines](const char *field) {
            double total = 0;
            for (int r = 0; r < lines.recordCount(); ++r)
                total += lines.valueAt(r, lines.fieldIndex(QLatin1String(field))).toDouble();
            return total;
        };
        const double rate = master.value(QStringLiteral("fdblRMBHL")).toDouble();
        const QString code = k.code;
        master.edit();
        lines.first();
        lines.edit();
        if (code == QLatin1String("YWD")) {
            if (rate == 0)
                return u8("币别不为空");
            sales::OrderLineFigures f = sales::ReadOrderLine(lines);
            f.quantity = typed(f.quantity);
            sales::RecalcLineFromPrice(f, rate);
            sales::WriteOrderLine(lines, f);
            lines.post();
            sales::WriteSaveTotals(master, sum("fdblMoney"), sum("fdblslMoney"), rate);
        } else if (code == QLatin1String("CKD")) {
            const double q = typed(lines.value(QStringLiteral("fdblProductQuantity")).toDouble());
            const bool fromMoney = delivery::TakeTypedFigure(lines, QStringLiteral("fdblProductQuantity"), q);
            delivery::LineFigures f = delivery::ReadLine(lines, lite);
            if (fromMoney ? delivery::ApplyAmountRule(f, rate) : delivery::ApplyPriceRule(f, rate))
                delivery::WriteLine(lines, f, lite);
            lines.post();
            delivery::TakeSaveSums(master, sum("fdblProductMoney"), sum("Fdbljs"));
        } else if (code == QLatin1String("SSD")) {
            invoice::TakeTypedLineFigure(lines, QStringLiteral("fdblproductquantity"),
                                         typed(lines.value(QStringLiteral("fdblProductQuantity")).toDouble()));
            invoice::InvoiceLine l = invoice::ReadLine(lines, lines.currentRow());
            invoice::RecalcLine(l, rate);
            invoice::WriteLine(lines, l);
            lines.post();
            invoice::RecomputeBillForSave(lines, master, false);
        } else {
            // A purchase order or invoice: the line model works the typed quantity, each line is
            // completed as it is posted.
            const bool order = code == QLatin1String("SOD");
            const purchase::LineFieldNames names = purchase::LineFieldNames::forEdition(order && lite);
            const purchase::PurchaseLineModel model = order ? purchase::PurchaseLineModel(purchase::DocKind::Order, QStringLiteral("cm"), lite)
                                                            : purchase::PurchaseLineModel(purchase::DocKind::Invoice);
            purchase::PurchaseLine line = purchase::ReadLine(lines, lines.currentRow(), names);
            purchase::DocumentTotals totals = purchase::ReadTotals(master);
            model.keyUp(line, purchase::LineColumn::Quantity, QString::number(typed(line.quantity), 'g', 15),
                        purchase::ReadLines(lines, names), totals);
            purchase::WriteLine(lines, line, names);
            purchase::CompleteLineRow(con, lines, model, names, order && lite);
            lines.post();
            if (order) {
                purchase::SumLineTotals(master, lines, names);
                purchase::OrderSaveHeader(con, master, lite);
            } else {
                purchase::InvoiceSaveFigures(master, lines, names);
            }
        }
        master.post();
        return {};
    }

    // The approver's answer, as the answer window sends it; a refusal is its answer.
    static QString sendAnswer(db::Connection &con, const approval::Answer &a)
    {
        try {
            // A savepoint inside the other workstation's transaction: a refusal leaves it usable.
            db::Transaction tx(con);
            approval::SendAnswer(con, a);
            tx.commit();
        } catch (const db::DbError &e) {
            if (!isRefusal(e))
                throw;
            return QStringLiteral("refused: ") + e.message();
        }
        return a.check == QLatin1String("1") ? QStringLiteral("yes sent") : QStringLiteral("no sent");
    }

    // Two workstations at once: this one runs `mine` inside a transaction while the other runs
    // `theirs` (which answers its refusals itself); the transaction commits once the other waits
    // or is through (rolls back after a refusal that aborted it). Answers both answers; an error
    // that is no refusal, on either side or at the commit, is thrown on.
    QString atOnce(const std::function<QString(db::Connection &)> &mine, const std::function<QString(db::Connection &)> &theirs)
    {
        QString here, there;
        std::optional<db::Transaction> tx(std::in_place, m_con);
        bool aborted = false;
        try {
            here = mine(m_con);
        } catch (const db::DbError &e) {
            if (!isRefusal(e))
                throw;
            here = QStringLiteral("refused: ") + e.message();
            aborted = true;
        }
        if (aborted)
            tx.reset();
        testsupport::SecondConnection other(m_db.settings(), [&there, theirs](db::Connection &con) { there = theirs(con); });
        const bool waited = other.waitBlockedOrDone(m_con);
        if (tx)
            tx->commit();
        tx.reset();
        const QString error = other.join();
        if (!waited)
            throw std::runtime_error("the other workstation never came back");
        if (!error.isEmpty())
            throw std::runtime_error(("the other workstation failed: " + error).toStdString());
        return QStringLiteral("%1, while the other: %2").arg(here, there);
    }

    // An order under approval saved changed on one workstation while the approver answers yes
    // on another, either first: the answer audits only the order approved.
    QString raceApproval()
    {
        if (m_con.dialect() != db::Dialect::PostgreSQL)
            return QStringLiteral("race: nothing to race on one workstation");
        auto r = m_con.exec(QStringLiteral("select d.SMD, d.fstrBillNumber, d.fstrJdid, d.fstrmbid from Base_SendReplyDetail d "
                                           "join OperationMaster m on m.YWD = d.fstrBillNumber where d.fstrToUserID = :u "
                                           "and d.fstrAnswer is null and coalesce(d.fbitClosed, 0) = 0 "
                                           "and coalesce(m.fbitIsCheck, 0) = 0 order by d.fintID"),
                            {{QStringLiteral("u"), kApprover}});
        QList<QStringList> open;
        while (r.next())
            open << QStringList{r.value(0).toString().trimmed(), r.value(1).toString().trimmed(), r.value(2).toString(),
                                r.value(3).toString()};
        r.finish();
        if (open.isEmpty())
            return QStringLiteral("race: no order under approval");
        const QStringList row = open[pick(int(open.size()))];
        approval::Answer a;
        a.userId = kApprover;
        a.billNo = row[1];
        a.smd = row[0];
        a.phaseId = row[2];
        a.modelId = row[3];
        a.check = QStringLiteral("1");
        a.memo = QStringLiteral("同意");
        const plant::KindInfo k = m_kinds[size_t(kindIndex(QStringLiteral("YWD")))];
        const int how = pick(2);
        const auto edit = [k, no = row[1], how](db::Connection &con) { return editBill(con, k, no, how); };
        const auto answer = [a](db::Connection &con) { return sendAnswer(con, a); };
        if (pick(2) == 0)
            return QStringLiteral("race over approval of %1: ").arg(row[1]) + atOnce(edit, answer);
        return QStringLiteral("race over approval of %1: ").arg(row[1]) + atOnce(answer, edit);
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
        // A refusal that raised aborted the transaction: it ends at once (this connection then
        // watches the other).
        if (aborted)
            tx.reset();
        testsupport::SecondConnection other(m_db.settings(), [&there, theirs](db::Connection &con) { there = answerOf(con, theirs); });
        const bool waited = other.waitBlockedOrDone(m_con);
        // Ended before the other is joined: it may be waiting for this transaction's locks.
        if (tx)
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
        switch (pick(6)) {
        case 0:
            return raceTwoReturns();
        case 1:
            return raceTwoReceipts();
        case 2:
            return raceTwoPurchaseReturns();
        case 3:
            return raceTwoPurchaseReceipts();
        default:
            break;
        }
        const Push what = pick(2) == 0 ? Push::ReceiptOfNoteMoney : Push::PaymentOfReceipt;
        const Bill *src = moneySource(what, true);
        if (!src)
            return QStringLiteral("race: no open figure to write off twice");
        const Bill source = *src;
        const QString a = pushMoney(what, source.no, 0.6);
        const QString b = pushMoney(what, source.no, 0.6);
        if (a.isEmpty() || b.isEmpty() || a.startsWith(QLatin1String("refused")) || b.startsWith(QLatin1String("refused")))
            return QStringLiteral("race: no open figure on %1 to write off twice").arg(source.no);
        const int kind = kindIndex(what == Push::ReceiptOfNoteMoney ? QStringLiteral("SKD") : QStringLiteral("FKD"));
        return QStringLiteral("race two over %1: ").arg(source.no) + together(request({kind, a}, true), request({kind, b}, true));
    }

    // Two sales returns of one delivery note's first line, each of 60% of what is left to return
    // of it, audited at once: the second refuses what the line no longer delivered.
    QString raceTwoReturns()
    {
        const Bill *b = randomBill(true, {QStringLiteral("CKD")});
        if (!b)
            return QStringLiteral("race: no delivery note to return twice");
        const QString src = b->no;
        const QString a = pushReturn(src, 1, 0.6);
        const QString c = pushReturn(src, 1, 0.6);
        if (a.startsWith(QLatin1String("push ")) || c.startsWith(QLatin1String("push ")))
            return QStringLiteral("race: no line of %1 to return twice").arg(src);
        const int kind = kindIndex(QStringLiteral("ROW"));
        return QStringLiteral("race two returns over %1: ").arg(src) + together(request({kind, a}, true), request({kind, c}, true));
    }

    // Two purchase returns of one receipt's first line, each of 60% of it, audited at once: the
    // second refuses what the line no longer holds.
    QString raceTwoPurchaseReturns()
    {
        const QString a = pushPurchaseReturn(0.6);
        if (!a.startsWith(m_kinds[size_t(kindIndex(QStringLiteral("RIW")))].prefix + QLatin1Char('Q')))
            return QStringLiteral("race: ") + a;
        QString src;
        {
            auto r = m_con.exec(QStringLiteral("select fstrSrcId from REIWarehouseMaster where RIW = :n"), {{QStringLiteral("n"), a}});
            if (r.next())
                src = r.value(0).toString().trimmed();
        }
        // The second return of the same receipt, as the first.
        const QString c = pushPurchaseReturnOf(src, 0.6);
        if (!c.startsWith(a.left(2)))
            return QStringLiteral("race: ") + c;
        const int kind = kindIndex(QStringLiteral("RIW"));
        return QStringLiteral("race two purchase returns over %1: ").arg(src) + together(request({kind, a}, true), request({kind, c}, true));
    }

    // Two purchase receipts pulled from one audited order, each of 60% of every count left to
    // arrive, audited at once: the order's arrivals take both.
    QString raceTwoPurchaseReceipts()
    {
        const Bill *b = randomBill(true, {QStringLiteral("SOD")});
        if (!b)
            return QStringLiteral("race: no purchase order to receive twice");
        const QString src = b->no;
        const QString a = pushReceiptOfOrderFrom(src, 0.6);
        if (a.startsWith(QLatin1String("push ")))
            return QStringLiteral("race: ") + a;
        const QString c = pushReceiptOfOrderFrom(src, 0.6);
        if (c.startsWith(QLatin1String("push ")))
            return QStringLiteral("race: ") + c;
        const int kind = kindIndex(QStringLiteral("RKD"));
        return QStringLiteral("race two purchase receipts over %1: ").arg(src) + together(request({kind, a}, true), request({kind, c}, true));
    }

    // Two finished-goods receipts of one ticket, each of 60% of every line, audited at once.
    QString raceTwoReceipts()
    {
        const Bill *b = randomBill(true, {QStringLiteral("GZD")});
        if (!b)
            return QStringLiteral("race: no ticket to receive twice");
        const QString src = b->no;
        const QString a = pushProductReceipt(src, 1, 0.6);
        const QString c = pushProductReceipt(src, 1, 0.6);
        const int kind = kindIndex(QStringLiteral("PKD"));
        return QStringLiteral("race two receipts over %1: ").arg(src) + together(request({kind, a}, true), request({kind, c}, true));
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
    QString m_doing;
};

// Leaves a failing walk's books where they stand (the server database, or the SQLite file's
// folder) for a person to query, and ends the program without dropping them.
[[noreturn]] void keepAndExit(ScratchDb &db, const QString &finding)
{
    QString where = db.folder();
    if (db.con().dialect() == db::Dialect::PostgreSQL) {
        auto r = db.con().exec(QStringLiteral("select current_database()"));
        if (r.next())
            where = QStringLiteral("database %1").arg(r.value(0).toString());
    }
    std::fprintf(stderr, "%s\nkept: %s\n", qPrintable(finding), qPrintable(where));
    std::fflush(stderr);
    ::_exit(3);
}

} // namespace

// A seeded random walk over a small plant's linked documents, on each engine: audits, un-audits,
// pushes of follow-ups and money with the lines the windows' rules propose (invoices, returns,
// receipts and payments with the partner's advances and opening; then half, all or more than is
// left), advances taken, the production chain on both engines (an order from a quotation, a
// ticket from an order, a finished-goods receipt or a delivery note from a ticket), big sales
// orders handed to approval and answered, edited or deleted while under approval, finished-goods
// scraps and counts, material counts, transfers and adjustments on the server, deletes as the
// windows delete, hand closes, edits, and on the server two
// workstations at once (a follow-up audited while its source is un-audited, in either order, and
// two follow-ups over one source: money bills over one open figure, sales or purchase returns of
// one line, finished-goods receipts of one ticket, purchase receipts of one order). Odd seeds keep the receivables and payables on the
// invoices, even ones on the notes and receipts. The books agree when the walk starts and each
// time the check runs (every few operations, and after the last; after each on a replay); a
// function's refusal is an answer, any other error (a deadlock, a constraint, a statement that
// failed) and any finding a failure.
//
// TAVREL_LEDGER_SEED replays one seed (printing its operations and checking every rule after each);
// TAVREL_LEDGER_SEEDS=N walks seeds 1..N instead of the test command's (A-B: seeds A..B);
// TAVREL_LEDGER_STEPS sets the operations per seed; TAVREL_LEDGER_ENGINE=postgres or sqlite walks one engine;
// TAVREL_LEDGER_PRINT prints the operations of any run; TAVREL_LEDGER_TIMING prints each rule's time
// on the plant first. Long runs raise QTest's function timeout (scripts/ledger_walk.sh does all
// of this).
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
            // N walks 1..N; A-B walks A..B.
            const QStringList range = qEnvironmentVariable("TAVREL_LEDGER_SEEDS").split(u'-');
            const unsigned first = range.size() == 2 ? range[0].toUInt() : 1, last = range.last().toUInt();
            seeds.clear();
            for (unsigned seed = first; seed <= last; ++seed)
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
        // The program's connection, which some of the documents' rules read through, and the
        // login the cards' rules take their defaults from (Admin, on the walk's day).
        SetCommonConnection(&db.con());
        LoginUserName = QStringLiteral("Admin");
        LoginUserId = QStringLiteral("1");
        LoginDate = QDate::currentDate();
        CurrentPeriodId = LoginDate.toString(QStringLiteral("yyyyMM"));
        const auto noConnection = qScopeGuard([] {
            ResetLoginContext();
            SetCommonConnection(nullptr);
        });
        Walk walk(db, seed);
        const QString ready = walk.prepare();
        QVERIFY2(ready.isEmpty(), qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(ready)));

        // The walk starts from books that agree (the demo company's and the plant's).
        const QStringList start = testsupport::checkLedgerInvariants(db.con());
        QVERIFY2(start.isEmpty(), qPrintable(QStringLiteral("seed %1, before the walk:\n%2").arg(seed).arg(start.join(u'\n'))));
        // A replayed seed prints its operations as they go and runs the whole check after each.
        const bool verbose = qEnvironmentVariableIsSet("TAVREL_LEDGER_SEED");
        // TAVREL_LEDGER_PRINT prints the operations without checking more often.
        const bool print = verbose || qEnvironmentVariableIsSet("TAVREL_LEDGER_PRINT");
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
                QFAIL(qPrintable(QStringLiteral("%1, operation %2 (%3) failed (%4): %5")
                                     .arg(replay)
                                     .arg(i)
                                     .arg(walk.doing(), e.nativeCode(), e.message())));
            } catch (const std::exception &e) {
                QFAIL(qPrintable(
                    QStringLiteral("%1, operation %2 (%3) failed: %4").arg(replay).arg(i).arg(walk.doing(), QString::fromUtf8(e.what()))));
            }
            if (print)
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
            if (!found.isEmpty() && qEnvironmentVariableIsSet("TAVREL_LEDGER_KEEP"))
                keepAndExit(db, QStringLiteral("%1, after operation %2:\n%3").arg(replay).arg(i).arg(found.join(u'\n')));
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
