// A purchase or outsourcing order, a receipt, a purchase invoice, a payment or a finished-goods
// receipt that a later document names stays, audited or not, whoever deletes it: a raw delete meets the server's guard,
// the document window refuses before its question, and shows the server's refusal when the
// follow-up was written after its own look.
#include "core/FollowUpDeleteRules.h"
#include "core/LoginContext.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "finance/Finan_Payment_DocuUnt.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "production/Manu_OutProcess_DocuUnt.h"
#include "purchasing/Purc_InStorage_DocuUnt.h"
#include "purchasing/Purc_Invoice_EdtUnt.h"
#include "purchasing/Purc_Order_DocuUnt.h"
#include "stores/Stora_ProductInStorage_DocuUnt.h"
#include "tests/purchasing/PurchaseFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QAction>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <memory>

using testsupport::ScratchDb;
using Kind = ScriptedDialogService::Kind;

namespace {

// The Chinese texts stand in the source as UTF-8, which QLatin1String would garble; that one is
// used for the plain ASCII keys, table names and numbers.
QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

// The source bills, open, each under the number its kind's rows use.
struct Source
{
    // The key is both the name of the bill's number column and the word by which the data rows
    // choose a source. With master and no it is enough to delete or count the bill without knowing
    // its kind.
    const char *key, *master, *no, *insert;
};
// All are unaudited, so a refused delete comes from the follow-up and not from the bill's own
// audit.
const Source Sources[] = {
    {"SOD", "StockOrderMaster", "SOD1", "insert into StockOrderMaster (SOD, fstr4, fbitIsCheck, fstrMakePerson) values ('SOD1', '未定', 0, '测试员')"},
    {"WXD", "Scgl_WaixieMaster", "WXD1", "insert into Scgl_WaixieMaster (WXD, fstr4, fbitIsCheck, fstrMakePerson) values ('WXD1', '未定', 0, '测试员')"},
    {"RKD", "IWarehouseMaster", "RKD1",
     "insert into IWarehouseMaster (RKD, fstr4, fstrFk, fbitIsCheck, fstrMakePerson) values ('RKD1', '采购入库', '未定', 0, '测试员')"},
    {"CFD", "Cggl_CgglFareMaster", "CFD1", "insert into Cggl_CgglFareMaster (CFD, fstr5, fbitIsCheck, fstrMakePerson) values ('CFD1', '未定', 0, '测试员')"},
    {"FKD", "StockSettleMaster", "FKD1",
     "insert into StockSettleMaster (FKD, fstrManualID, fbitIsCheck, fstrMakePerson) values ('FKD1', '未定', 0, '测试员')"},
    {"PKD", "ProductIWMaster", "PKD1",
     "insert into ProductIWMaster (PKD, fstrWorkRatio, fbitIsCheck, fstrMakePerson) values ('PKD1', '未定', 0, '测试员')"},
};
// An unknown key falls back to the first entry, the purchase order, so a new kind of source needs
// its entry in Sources before a data row names it.
const Source &sourceOf(const QString &key)
{
    for (const Source &s : Sources)
        if (key == QLatin1String(s.key))
            return s;
    return Sources[0];
}

// Follow-up documents naming a source; %1 is the follow-up's audit flag.
const char *const ReceiptByHeader = "insert into IWarehouseMaster (RKD, fstr4, fbitIsCheck, fstr3) values ('RKD9', '采购入库', %1, 'SOD1')";
// Here the header names no order and only the line's FstrSrcId does, so a guard looking at the
// header's fstr3 alone would let the order go. The two statements are parted by "; ", where runAll
// cuts them, and the header comes first because followUpNo reads the first value.
const char *const ReceiptByLine = "insert into IWarehouseMaster (RKD, fstr4, fbitIsCheck) values ('RKD9', '采购入库', %1); "
                                  "insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, FstrSrcId) values ('RKD9', 1, 'M1', '%2')";
// The same tables and source column as a purchase receipt; the type in fstr4 is what makes this
// one a follow-up of an outsourcing order.
const char *const OutReceiptByLine = "insert into IWarehouseMaster (RKD, fstr4, fbitIsCheck) values ('RKD9', '发外入库', %1); "
                                     "insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, FstrSrcId) values ('RKD9', 1, '', '%2')";
const char *const OutReceiptByHeader = "insert into IWarehouseMaster (RKD, fstr4, fbitIsCheck, fstr3) values ('RKD9', '发外入库', %1, 'WXD1')";
const char *const Invoice = "insert into Cggl_CgglFareMaster (CFD, fbitIsCheck) values ('CFD9', %1); "
                            "insert into Cggl_CgglFareDetail (CFD, fintOrder, fstr1, fstrSrcId) values ('CFD9', 1, 'rkd', '%2')";
// fstrSrcId can hold the number of a receipt, an invoice or another payment, and fstr4 tells
// which: the rows below fill %3 with 采购入库, 采购发票 or 预付款. A check by number alone could not tell
// these kinds apart.
const char *const PaymentLine = "insert into StockSettleMaster (FKD, fbitIsCheck) values ('FKD9', %1); "
                                "insert into StockSettleDetail (FKD, fintOrder, fstr4, fstrSrcId, fdblFKMoney) values ('FKD9', 1, '%3', '%2', 10)";
// The line draws on the advance FKD8 in fstrSrcId and names the bill it is matched to in fstr1. A
// receipt or invoice is therefore held by fstr1 too, not just by fstrSrcId.
const char *const AdvanceMatched = "insert into StockSettleMaster (FKD, fbitIsCheck) values ('FKD9', %1); "
                                   "insert into StockSettleDetail (FKD, fintOrder, fstr4, fstrSrcId, fstr1, fdblFKMoney) "
                                   "values ('FKD9', 1, '预付款', 'FKD8', '%2', 10)";
const char *const ReturnByHeader = "insert into REIWarehouseMaster (RIW, fbitIsCheck, fstrSrcId) values ('RIW9', %1, 'RKD1')";
// Return naming the receipt in its line only; ReturnByHeader covers the other place, so both have
// to be looked at.
const char *const ReturnByLine = "insert into REIWarehouseMaster (RIW, fbitIsCheck) values ('RIW9', %1); "
                                 "insert into REIWarehouseDetail (RIW, fintOrder, fstrProductID, fstrSrcId) values ('RIW9', 1, 'M1', '%2')";
// The finished-goods receipt stands in fstrSrcKey, with its type in fstrSrcType; FstrSrcId holds
// G1 in each case. The data rows change only fstrSrcKey, from PKD1 to PKD2, and that alone decides
// whether the delete is refused.
const char *const DeliveryLine = "insert into OWarehouseMaster (CKD, fbitIsCheck) values ('CKD9', %1); "
                                 "insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, FstrSrcId, fstrSrcType, fstrSrcKey) "
                                 "values ('CKD9', 1, 'CP1', 'G1', 'PKD', '%2')";

// A follow-up's statements: %1 its audit flag, %2 the source it names, %3 a payment line's kind.
QString fill(const char *statements, const QString &flag, const char *source, const char *kind)
{
    // Uses replace and not arg because several templates have no %2 or %3, and arg warns when its
    // place marker is missing. The replacements run one after another, so a filled-in value must
    // not itself contain a later marker.
    return QString::fromUtf8(statements)
        .replace(QStringLiteral("%1"), flag)
        .replace(QStringLiteral("%2"), QString::fromUtf8(source))
        .replace(QStringLiteral("%3"), QString::fromUtf8(kind));
}

// The number of the follow-up bill the statements write (its first value), which the refusals name.
QString followUpNo(const QString &statements)
{
    // Takes the leftmost match, so "... values ('RKD9', '采购入库', 0); insert ..." gives RKD9, the
    // header's number, and the line statement after it plays no part.
    static const QRegularExpression first(QStringLiteral("values \\('([^']+)'"));
    return first.match(statements).captured(1);
}

// Cuts at a semicolon followed by a space, so no value in a statement may contain that pair. Empty
// text runs nothing, which WrittenMeanwhile relies on once it has written its follow-up.
void runAll(db::Connection &con, const QString &statements)
{
    // The fixture stands bills audited with their lines: on the audit road.
    for (const QString &st : statements.split(QStringLiteral("; "), Qt::SkipEmptyParts))
        testsupport::executeOnAuditRoad(con, st);
}

int rowsOf(db::Connection &con, const Source &s)
{
    // Table and column names cannot be bound as parameters, so they are put into the text from the
    // constant Sources; the number is bound.
    auto r = con.exec(QStringLiteral("select count(*) from %1 where %2 = :n").arg(QLatin1String(s.master), QLatin1String(s.key)),
                      {{QStringLiteral("n"), QLatin1String(s.no)}});
    return r.next() ? r.value(0).toInt() : -1;
}

// The user holds the delete right of the windows below.
struct Rights
{
    QWidget main;
    // Makes one action for each form and suffix, 6 × 4 = 24, named like Purc_Order_DocuFrm_DelAct.
    // They are children of main and go with it. SetMainWindow comes last, when the actions are all
    // there to be found.
    Rights()
    {
        for (const char *form : {"Purc_Order_DocuFrm", "Purc_InStorage_DocuFrm", "Purc_Invoice_EdtFrm", "Manu_OutProcess_DocuFrm",
                                 "Finan_Payment_DocuFrm", "Stora_ProductInStorage_DocuFrm"})
            for (const char *suffix : {"_AddAct", "_DelAct", "_CheckAct", "_PrintAct"}) {
                auto *a = new QAction(&main);
                a->setObjectName(QLatin1String(form) + QLatin1String(suffix));
            }
        SetMainWindow(&main);
    }
    // The body runs before the member main is destroyed, so the global main window pointer is
    // cleared while the widget still lives.
    ~Rights()
    {
        SetMainWindow(nullptr);
        ClearWindowRegistry();
    }
};

// Another workstation writes the follow-up while the delete question is up; the person answers yes.
class WrittenMeanwhile : public ScriptedDialogService
{
public:
    // Keeps a reference to the connection, which must outlive this service. Empty statements make
    // it behave like the plain scripted dialogs.
    WrittenMeanwhile(db::Connection &con, QString statements) : m_con(con), m_statements(std::move(statements)) {}
    // The write happens inside the question, after the window's own look and before its delete,
    // which is the one moment when only the server's guard can catch the follow-up. Clearing the
    // statements keeps a second question from inserting the same rows again. The base class then
    // records the text and gives the scripted answer.
    bool askYesNo(const QString &text) override
    {
        runAll(m_con, m_statements);
        m_statements.clear();
        return ScriptedDialogService::askYesNo(text);
    }

private:
    db::Connection &m_con;
    QString m_statements;
};

// The payment window serves FKD and also any key not listed, so a new source kind needs its own
// branch here as well as in Sources.
std::unique_ptr<TVazozodarir_OperationDocuFrm> windowOf(const QString &key)
{
    if (key == QLatin1String("SOD"))
        return std::make_unique<TPurc_Order_DocuFrm>();
    if (key == QLatin1String("RKD"))
        return std::make_unique<TPurc_InStorage_DocuFrm>();
    if (key == QLatin1String("CFD"))
        return std::make_unique<TPurc_Invoice_EdtFrm>();
    if (key == QLatin1String("WXD"))
        return std::make_unique<TManu_OutProcess_DocuFrm>();
    if (key == QLatin1String("PKD"))
        return std::make_unique<TStora_ProductInStorage_DocuFrm>();
    return std::make_unique<TFinan_Payment_DocuFrm>();
}

// 删除单据 as a person gives it: the simple edition's button, the full edition's function menu.
void clickDelete(TVazozodarir_OperationDocuFrm &w)
{
    // The button pointer is null in the edition that has the function menu, so it decides which
    // way the delete is given.
    if (w.DelBillBtn) {
        QTest::mouseClick(w.DelBillBtn, Qt::LeftButton);
        return;
    }
    QTest::mouseClick(w.FunBtn, Qt::LeftButton);
    // The menu may come up a moment after the click, so the check polls. On failure the macro
    // returns from the function it stands in, which is why this helper returns void.
    QTRY_VERIFY(w.FunPop->isVisible());
    QVERIFY(w.SendItm->isVisible() && w.SendItm->isEnabled());
    // Clicks the place where the item is drawn instead of triggering its action, so the item must
    // really be reachable in the open menu.
    QTest::mouseClick(w.FunPop, Qt::LeftButton, {}, w.FunPop->actionGeometry(w.SendItm).center());
    QTRY_VERIFY(!w.FunPop->isVisible());
}

} // namespace

class PurchaseDeleteGuardTest : public QObject
{
    Q_OBJECT
private slots:
    // Pairs each kind of source with follow-ups that must hold it, open and audited, named by
    // header or by line, and with near misses that must not.
    void deleteRefusedUnderFollowUps_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("followUp");
        QTest::addColumn<QString>("refusal"); // empty: the source goes
        struct Row
        {
            const char *name, *source;
            QString followUp;
            const char *refusal;
            bool simple; // the simple edition has both documents
        };
        const QString open = QStringLiteral("0"), audited = QStringLiteral("1");
        // The header templates carry their source number in the text, so they are filled without
        // src; kind matters only for payment lines.
        const auto f = [](const char *st, const QString &flag, const char *src = "", const char *kind = "") {
            return fill(st, flag, src, kind);
        };
        // Each text is the raw message of the guard: a code in brackets, then the words for the
        // user. The test compares the whole as a prefix of the raised error and the part after the
        // bracket with what the window says.
        const char *ordered = "[SOD_IN_USE] 已生成相对应的入库单,无法删除!";
        const char *outOrdered = "[WXD_IN_USE] 已被发外入库单调用,不好删除";
        const char *invoiced = "[RKD_IN_USE] 已被采购发票调用,不好删除";
        const char *paid = "[RKD_IN_USE] 已被付款单调用,不好删除";
        const char *returned = "[RKD_IN_USE] 已被退货单调用,不好删除";
        const char *invoicePaid = "[CFD_IN_USE] 已被付款单调用,不好删除";
        const char *advanceUsed = "[FKD_IN_USE] 已被付款单调用,不好删除";
        const char *delivered = "[PKD_IN_USE] 已被送货单调用,不好删除";
        // An empty refusal marks a delete that must go through. These rows differ from a refused
        // one in little, such as SOD2 instead of SOD1, so a guard that refuses whenever any
        // follow-up exists would fail. A payment's own line naming itself must not hold it either.
        const Row rows[] = {
            {"order, receipt header", "SOD", f(ReceiptByHeader, open), ordered, true},
            {"order, receipt line", "SOD", f(ReceiptByLine, open, "SOD1"), ordered, true},
            {"order, audited receipt", "SOD", f(ReceiptByLine, audited, "SOD1"), ordered, true},
            {"order, another order's receipt", "SOD", f(ReceiptByLine, open, "SOD2"), "", true},
            {"outsourcing order, receipt line", "WXD", f(OutReceiptByLine, open, "WXD1"), outOrdered, false},
            {"outsourcing order, receipt header", "WXD", f(OutReceiptByHeader, audited), outOrdered, false},
            {"outsourcing order, another order's receipt", "WXD", f(OutReceiptByLine, open, "WXD2"), "", false},
            {"receipt, invoice", "RKD", f(Invoice, open, "RKD1"), invoiced, false},
            {"receipt, audited invoice", "RKD", f(Invoice, audited, "RKD1"), invoiced, false},
            {"receipt, payment", "RKD", f(PaymentLine, open, "RKD1", "采购入库"), paid, false},
            {"receipt, audited payment", "RKD", f(PaymentLine, audited, "RKD1", "采购入库"), paid, false},
            {"receipt, advance matched on it", "RKD", f(AdvanceMatched, open, "RKD1"), paid, false},
            {"receipt, return header", "RKD", f(ReturnByHeader, open), returned, false},
            {"receipt, return line", "RKD", f(ReturnByLine, audited, "RKD1"), returned, false},
            {"receipt, another receipt's invoice", "RKD", f(Invoice, open, "RKD2"), "", false},
            {"invoice, payment", "CFD", f(PaymentLine, open, "CFD1", "采购发票"), invoicePaid, false},
            {"invoice, audited payment", "CFD", f(PaymentLine, audited, "CFD1", "采购发票"), invoicePaid, false},
            {"invoice, advance matched on it", "CFD", f(AdvanceMatched, open, "CFD1"), invoicePaid, false},
            {"payment, advance used", "FKD", f(PaymentLine, open, "FKD1", "预付款"), advanceUsed, false},
            {"payment, advance used by an audited payment", "FKD", f(PaymentLine, audited, "FKD1", "预付款"), advanceUsed, false},
            {"payment, its own lines", "FKD",
             QStringLiteral("insert into StockSettleDetail (FKD, fintOrder, fstr4, fstrSrcId, fdblFKMoney) values ('FKD1', 1, '预付款', 'FKD1', 10)"),
             "", false},
            {"finished-goods receipt, delivery line", "PKD", f(DeliveryLine, open, "PKD1"), delivered, true},
            {"finished-goods receipt, audited delivery line", "PKD", f(DeliveryLine, audited, "PKD1"), delivered, true},
            {"finished-goods receipt, another receipt's delivery", "PKD", f(DeliveryLine, open, "PKD2"), "", true},
        };
        // PostgreSQL takes all 24 rows and SQLite the 7 marked simple, 31 in all.
        for (const auto &[engine, d] : {std::pair{"sqlite", db::Dialect::SQLite}, std::pair{"postgres", db::Dialect::PostgreSQL}})
            for (const Row &r : rows)
                if (r.simple || d == db::Dialect::PostgreSQL)
                    QTest::addRow("%s, %s", engine, r.name)
                        << int(d) << QString::fromLatin1(r.source) << r.followUp << QString::fromUtf8(r.refusal);
    }
    // The window's rule names the follow-up before the question; a raw delete meets the server's
    // guard with the same text, and the bill stays.
    void deleteRefusedUnderFollowUps()
    {
        QFETCH(QString, source);
        QFETCH(QString, followUp);
        QFETCH(QString, refusal);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        const Source &s = sourceOf(source);
        con.execute(QString::fromUtf8(s.insert));
        runAll(con, followUp);
        // The window's rule and the server name the follow-up; SQLite's guard takes a fixed text.
        const QString shown = refusal.isEmpty() ? QString() : DeleteRefusalNaming(refusal.mid(refusal.indexOf(u']') + 1).trimmed(), followUpNo(followUp));
        // Cuts after the bracket: "[SOD_IN_USE] 已生成…" leaves "已生成…". For an empty refusal indexOf
        // gives -1, mid starts at 0 and the result is empty too.
        const QString fixed = refusal.mid(refusal.indexOf(u']') + 1).trimmed();
        const bool server = con.dialect() == db::Dialect::PostgreSQL;
        // Asked before the delete, because in the rows where the delete is allowed the bill is
        // gone afterwards. The answer is compared at the end.
        const QString windowSays = FollowUpDeleteRefusal(con, source, QLatin1String(s.no));
        QString raised;
        try {
            // A savepoint, so the row reads on after a refusal.
            db::Transaction tx(con);
            con.execute(QStringLiteral("delete from %1 where %2 = :n").arg(QLatin1String(s.master), QLatin1String(s.key)),
                        {{QStringLiteral("n"), QLatin1String(s.no)}});
            // Reached only when the delete went through. A refusal jumps to the catch and leaves
            // tx uncommitted, and PostgreSQL would take no further statement after an error until
            // that is rolled back.
            tx.commit();
        } catch (const db::DbError &e) {
            // The raw message is kept with its code for the check below, while DeleteGuardRefusal
            // must bring the same error down to the words the user sees.
            raised = e.message();
            if (!refusal.isEmpty())
                QCOMPARE(DeleteGuardRefusal(e), server ? shown : fixed);
        }
        // An unexpected refusal shows up here, as raised is then not empty. In the other rows a
        // prefix is compared, which holds for SQLite's fixed text and for the PostgreSQL one that
        // also names the follow-up.
        if (refusal.isEmpty())
            QCOMPARE(raised, QString());
        else
            QVERIFY2(raised.startsWith(refusal), qPrintable(raised));
        QCOMPARE(rowsOf(con, s), refusal.isEmpty() ? 0 : 1);
        QCOMPARE(windowSays, shown);
    }

    // Eleven cases: three on each engine and five more on PostgreSQL. In three of them the
    // follow-up is written during the question. The refusals stand without their bracketed code,
    // as the user must not see it.
    void windowRefuses_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("followUp");
        QTest::addColumn<bool>("meanwhile"); // written while the question is up
        QTest::addColumn<QString>("refusal");
        // The flag is fixed at 0: an unaudited follow-up is enough to refuse, and audited ones are
        // covered by the raw delete test.
        const auto f = [](const char *st, const char *src = "", const char *kind = "") {
            return fill(st, QStringLiteral("0"), src, kind);
        };
        for (const auto &[engine, d] : {std::pair{"sqlite", db::Dialect::SQLite}, std::pair{"postgres", db::Dialect::PostgreSQL}}) {
            QTest::addRow("%s, order under a receipt", engine) << int(d) << "SOD" << f(ReceiptByLine, "SOD1") << false
                                                               << u8("已生成相对应的入库单,无法删除!");
            QTest::addRow("%s, order, receipt made meanwhile", engine) << int(d) << "SOD" << f(ReceiptByHeader) << true
                                                                       << u8("已生成相对应的入库单,无法删除!");
            QTest::addRow("%s, finished-goods receipt under a delivery note", engine)
                << int(d) << "PKD" << f(DeliveryLine, "PKD1") << false << u8("已被送货单调用,不好删除");
        }
        const int pg = int(db::Dialect::PostgreSQL);
        QTest::newRow("postgres, receipt under an invoice") << pg << "RKD" << f(Invoice, "RKD1") << false << u8("已被采购发票调用,不好删除");
        QTest::newRow("postgres, receipt, return made meanwhile") << pg << "RKD" << f(ReturnByHeader) << true << u8("已被退货单调用,不好删除");
        QTest::newRow("postgres, invoice under a payment") << pg << "CFD" << f(PaymentLine, "CFD1", "采购发票") << false
                                                           << u8("已被付款单调用,不好删除");
        QTest::newRow("postgres, outsourcing order under its receipt") << pg << "WXD" << f(OutReceiptByLine, "WXD1") << false
                                                                       << u8("已被发外入库单调用,不好删除");
        QTest::newRow("postgres, payment whose advance another uses") << pg << "FKD" << f(PaymentLine, "FKD1", "预付款") << false
                                                                      << u8("已被付款单调用,不好删除");
    }
    // 删除单据 on the bill in its window: the refusal, no question, the bill still there and shown.
    // Written after the window looked, the follow-up meets the server's guard, and the window shows
    // its refusal the same way.
    void windowRefuses()
    {
        QFETCH(QString, source);
        QFETCH(QString, followUp);
        QFETCH(bool, meanwhile);
        QFETCH(QString, refusal);
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        purchasefixture::Session session(con);
        // Stands before the window is made and, as locals go in reverse order, is taken down after
        // it, so the window never outlives the main window and its actions.
        Rights rights;
        IsSuperUser = true;
        const Source &s = sourceOf(source);
        con.execute(QString::fromUtf8(s.insert));
        WrittenMeanwhile dlg(con, meanwhile ? followUp : QString());
        // An answer is scripted only where a question is expected. Otherwise the follow-up is
        // already there when the window opens, and its own rule has to find it.
        if (meanwhile)
            dlg.answerYesNo(true);
        else
            runAll(con, followUp);
        std::unique_ptr<TVazozodarir_OperationDocuFrm> w = windowOf(source);
        QVERIFY(testsupport::activate(w.get()));
        w->OpenBill(QLatin1String(s.no));
        // Waits until the opened bill allows deleting; a click before that would test nothing.
        QTRY_VERIFY(w->DelBillAct->isEnabled());
        try {
            clickDelete(*w);
        } catch (const db::DbError &e) {
            // A database error that gets this far was not turned into a message by the window,
            // which counts as a failure even though the bill stayed.
            QFAIL(qPrintable(QStringLiteral("raised: ") + e.message()));
        }
        // Written meanwhile, the follow-up meets the server's guard: SQLite's says a fixed text.
        const QString named = meanwhile && con.dialect() == db::Dialect::SQLite ? refusal : DeleteRefusalNaming(refusal, followUpNo(followUp));
        // Exactly one message, with this text: a second one or a different wording fails.
        QCOMPARE(dlg.texts(Kind::Message), QStringList{named});
        // No question when the window's rule refuses first, one when the follow-up came in during
        // it. This is what tells the two ways of refusing apart.
        QCOMPARE(dlg.texts(Kind::YesNo).size(), meanwhile ? 1 : 0);
        QCOMPARE(rowsOf(con, s), 1);
        // The row staying in the table is not enough: the window must still hold the bill too, not
        // an empty or other one.
        QCOMPARE(w->master()->value(QLatin1String(s.key)).toString().trimmed(), QLatin1String(s.no));
        QVERIFY(w->isVisible());
    }
};

TAVREL_TEST(PurchaseDeleteGuardTest);
#include "PurchaseDeleteGuardTest.moc"
