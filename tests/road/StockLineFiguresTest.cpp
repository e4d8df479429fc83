// The lines of the bills that move stock, at their edges: a line moving nothing or less than
// nothing is refused by the audit of every such bill, on both engines, naming the line, and by the
// save of every document window of such a bill, in the same words; a lot brought in is taken out
// whole to its last place, the stock adding up to its bills; and a weight worked to more places
// than the ledger keeps is booked at the ledger's six.
#include "core/BillAudit.h"
#include "core/MasterDetailDataSet.h"
#include "core/OperationDocuFrm.h"
#include "core/SimpleAudit.h"
#include "core/WindowRegistry.h"
#include "login/DataModule.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/GridColumn.h"
#include "tests/road/DemoProgram.h"
#include "tests/road/RoadFixture.h"
#include "tests/support/GridTyping.h"
#include "tests/support/ScriptedDialogs.h"
#include "database/Definitions.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Refusal.h"
#include "tests/support/AuditRoadFixture.h"
#include "platform/data/Dialect.h"
#include "programs/PlantGenerator.h"
#include "stores/Stora_RecMater_Rules.h"
#include "tests/support/LedgerInvariants.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QApplication>
#include <QRegularExpression>
#include <QTest>
#include <cmath>

using testsupport::ScratchDb;

namespace {

// How each bill that moves stock keeps its lines: the tables, the line figures the audit books as
// the line's quantity and count (set to the planted value; the columns of one engine only are
// skipped where the other lacks them), the figures cleared beside them, and which lines are
// refused: one of nothing (a count's stands: nothing was found), one below nothing (a delivery
// note's or finished-goods receipt's takes goods back; a count's holds a stock found short).
struct StockBill
{
    const char *master;
    const char *detail;
    QStringList quantities;
    QStringList cleared;
    bool refusesNothing;
    bool refusesBelow;
};

const QHash<QString, StockBill> &stockBills()
{
    static const QHash<QString, StockBill> bills = {
        {QStringLiteral("RKD"), {"IWarehouseMaster", "IWarehouseDetail", {"fdbl4", "fdbl5", "fddbl5", "fdblProductQuantity"}, {}, true, true}},
        {QStringLiteral("RIW"), {"REIWarehouseMaster", "REIWarehouseDetail", {"fdbl4", "fdbl5", "fdblProductQuantity"}, {}, true, true}},
        {QStringLiteral("LLD"), {"DrawMatMaster", "DrawMatDetail", {"fdblProductQuantity", "fdbl5"}, {}, true, true}},
        {QStringLiteral("PKD"), {"ProductIWMaster", "ProductIWDetail", {"fdblProductQuantity", "fddblProductQuantity"}, {}, true, false}},
        {QStringLiteral("CKD"), {"OWarehouseMaster", "OWarehouseDetail", {"fdblProductQuantity"}, {"fstrobligate2"}, true, false}},
        {QStringLiteral("ROW"), {"ReOWarehouseMaster", "ReOWarehouseDetail", {"fdblProductQuantity"}, {}, true, true}},
        {QStringLiteral("BFD"), {"Kcgl_CpbfMaster", "Kcgl_CpbfDetail", {"fdblProductQuantity"}, {}, true, true}},
        {QStringLiteral("CCP"), {"Kcgl_CpPDMaster", "Kcgl_CpPDDetail", {"fdblProductQuantity"}, {}, false, false}},
        {QStringLiteral("PDD"), {"CheckBillMaster", "CheckBillDetail", {"fdblCheckQuantity"}, {}, false, false}},
    };
    return bills;
}

// The bills whose audit books stock movements: the audit functions that write the movement
// tables, read from the shipped definitions; on the simple edition those it audits itself.
QStringList stockMovingBills(db::Dialect dialect)
{
    QStringList out;
    static const QRegularExpression audit(QStringLiteral("^SP_CALC_([A-Z]+)$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression moves(QStringLiteral("insert\\s+into\\s+kcgl_calc(?:cp)?kc\\b"), QRegularExpression::CaseInsensitiveOption);
    for (const schema::Definition &d : schema::definitions(db::Dialect::PostgreSQL)) {
        const auto m = audit.match(d.name);
        if (d.kind != schema::Definition::Kind::Function || !m.hasMatch() || !d.sql.contains(moves))
            continue;
        const QString code = m.captured(1).toUpper();
        if (dialect == db::Dialect::PostgreSQL || simpleaudit::FindBillType(code))
            out << code;
    }
    return out;
}

QVariant scalar(db::Connection &con, const QString &sql, const QVariantMap &params = {})
{
    auto r = con.exec(sql, params);
    return r.next() ? r.value(0) : QVariant();
}

BillAuditResult audit(db::Connection &con, const QString &type, const QString &no, const QDate &day,
                      const QString &flag = QStringLiteral("1"))
{
    BillAuditRequest req;
    req.billType = type;
    req.billNo = no;
    req.flag = flag;
    req.periodId = day.toString(QStringLiteral("yyyyMM"));
    req.checkPerson = QStringLiteral("Admin");
    req.checkDate = day;
    if (const simpleaudit::BillType *t = simpleaudit::FindBillType(type); t && con.dialect() != db::Dialect::PostgreSQL) {
        req.masterTable = QLatin1String(t->masterTable);
        req.stateField = QLatin1String(t->stateField);
    }
    try {
        // Inside a savepoint when the caller holds a transaction: a refusal the server raises
        // takes back only the audit.
        db::Transaction step(con);
        const BillAuditResult res = plant::AuditBill(con, req);
        step.commit();
        return res;
    } catch (const db::DbError &e) {
        return {1, db::RefusalText(e.message())};
    }
}

void setColumn(db::Connection &con, const QString &table, const QString &column, const QString &key, const QString &no, int line,
               const QVariant &value)
{
    // A column one engine's table lacks is the other engine's: nothing to plant there.
    try {
        scalar(con, QStringLiteral("select %1 from %2 where 1 = 0").arg(column, table));
    } catch (const db::DbError &) {
        return;
    }
    con.execute(QStringLiteral("update %1 set %2 = :v where %3 = :no and fintOrder = :o").arg(table, column, key),
                {{QStringLiteral("v"), value}, {QStringLiteral("no"), no}, {QStringLiteral("o"), line}});
}

// Each bill of the demo company is audited as a person working today audits it.
void prepareDay(db::Connection &con, const QDate &day)
{
    schema::ensureAccountPeriods(con, day);
    // The demo's approval models would hold some bills for approval: these tests are about what
    // the audits book.
    con.execute(QStringLiteral("update CheckMBMaster set FbitJiHuo = 0"));
}

// Document windows whose bill moves stock but whose lines the audit does not judge, with the
// reason: a receipt made by the outsourcing window is no purchase (its stock comes with its own
// order's figures).
QString leftOut(const QString &window, const QString &code)
{
    if (window == QLatin1String("TManu_OutProcessInStorage_DocuFrm") && code == QLatin1String("RKD"))
        return QStringLiteral("an outsourced part brought in is no purchase: its lines are its order's");
    return {};
}

} // namespace

class StockLineFiguresTest : public QObject
{
    Q_OBJECT
    road::DemoProgramKeeper m_programs;

private slots:
    void cleanupTestCase() { m_programs.reset(); }

    void aLineMovingNothingIsRefusedAtSave_data() { road::AddEditionRows(); }
    // Every document window of the edition whose bill moves stock (the registry's documents whose
    // bill the audits book as movements), a line of a demo bill typed to 0 and to -1 where its
    // audit refuses it: the save refuses it, naming the line as the audit does, and stores nothing.
    void aLineMovingNothingIsRefusedAtSave()
    {
        QFETCH(int, dialect);
        road::DemoProgram *program = m_programs.get(db::Dialect(dialect));
        QVERIFY2(program->error.isEmpty(), qPrintable(program->error));
        db::Connection &con = DM->CON;
        const QStringList moving = stockMovingBills(con.dialect());
        QStringList failures, reasons, seen;
        int documents = 0, reached = 0, cases = 0, signless = 0, asEmpty = 0;
        for (const QString &name : RegisteredWindows()) {
            if (RegisteredWindowKind(name) != WindowKind::Document)
                continue;
            TVazozodarir_OperationDocuFrm *doc = RegisteredDocumentWindow(name);
            if (!doc) {
                failures << name + QStringLiteral(": registered as a document, made none");
                continue;
            }
            const QString code = doc->MasterDetailDataSet1->KeyField.trimmed().toUpper();
            if (!moving.contains(code))
                continue;
            ++documents;
            seen << code;
            if (const QString why = leftOut(name, code); !why.isEmpty()) {
                reasons << QStringLiteral("%1 (%2): %3").arg(name, code, why);
                continue;
            }
            const auto it = stockBills().constFind(code);
            if (it == stockBills().cend()) {
                failures << QStringLiteral("%1: %2 moves stock, but the test does not know its lines").arg(name, code);
                continue;
            }
            const StockBill &b = *it;
            if (!b.refusesNothing && !b.refusesBelow) {
                reasons << QStringLiteral("%1 (%2): a count holds what was found, nothing or below").arg(name, code);
                continue;
            }
            const QString master = QLatin1String(b.master), detail = QLatin1String(b.detail);
            // A demo bill with a line naming a material or item; an audited one is un-audited by
            // its audit function first, as the window's 消审单据 does.
            auto r = con.exec(QStringLiteral("select m.%1, min(d.fintOrder), max(coalesce(m.fbitIsCheck, 0)) from %2 m join %3 d on d.%1 = m.%1 "
                                             "where trim(coalesce(d.fstrProductID, '')) <> '' %4 group by m.%1 "
                                             "order by max(coalesce(m.fbitIsCheck, 0)), m.%1")
                                  .arg(code, master, detail,
                                       code == QLatin1String("RKD") ? QStringLiteral("and coalesce(nullif(trim(m.fstr4), ''), '采购入库') = '采购入库'")
                                                                    : QString()));
            QList<std::pair<QString, int>> bills;
            QList<bool> auditedBills;
            while (r.next()) {
                bills.append({r.value(0).toString().trimmed(), r.value(1).toInt()});
                auditedBills << (r.value(2).toInt() != 0);
            }
            r.finish();
            QString no;
            int line = 0;
            for (int i = 0; i < bills.size() && no.isEmpty(); ++i) {
                if (auditedBills.at(i)) {
                    const BillAuditResult undo = audit(con, code, bills.at(i).first, QDate::currentDate(), QStringLiteral("0"));
                    if (undo.returnValue != 0 || !undo.answer.isEmpty())
                        continue;
                }
                no = bills.at(i).first;
                line = bills.at(i).second;
            }
            if (no.isEmpty()) {
                failures << QStringLiteral("%1: no demo bill of %2 with a line that can be opened for change").arg(name, code);
                continue;
            }
            ++reached;
            for (const double planted : {0.0, -1.0}) {
                if (!(planted == 0.0 ? b.refusesNothing : b.refusesBelow))
                    continue; // a take-back of goods: the audit books it, the save keeps it
                ++cases;
                const QString what = QStringLiteral("%1 %2 line %3 at %4").arg(name, no).arg(line).arg(planted);
                ScriptedDialogService dlg;
                doc->OpenBill(no);
                if (!testsupport::activate(doc)) {
                    failures << what + QStringLiteral(": the window does not show");
                    continue;
                }
                db::DataSet &d = *doc->detail();
                const int row = [&] {
                    for (int i = 0; i < d.recordCount(); ++i)
                        if (d.valueAt(i, d.fieldIndex(QStringLiteral("fintOrder"))).toInt() == line)
                            return i;
                    return -1;
                }();
                widgets::DataGrid *g = doc->DBGridEh1;
                QStringList typed;
                // The line's quantities typed as the clerk types them, what moves with them cleared.
                for (const QString &field : b.quantities + b.cleared) {
                    int column = -1;
                    for (int c = 0; c < g->columnCount() && column < 0; ++c)
                        if (g->column(c)->isVisible() && g->column(c)->fieldName().compare(field, Qt::CaseInsensitive) == 0
                            && g->model()->isCellEditable(c))
                            column = c;
                    if (column < 0 || row < 0)
                        continue;
                    const double value = b.cleared.contains(field) ? 0.0 : planted;
                    if (road::typeCell(g, row, g->column(column)->fieldName(), QString::number(value)))
                        typed << g->column(column)->fieldName();
                }
                if (typed.isEmpty() || !doc->master()->isEditing()) {
                    failures << what + QStringLiteral(": no quantity of the line takes typing (%1)").arg(typed.join(u','));
                    if (doc->master()->isEditing())
                        doc->master()->cancel();
                    continue;
                }
                // A grid that takes no sign leaves the line above nothing: the typing refused it.
                if (planted < 0) {
                    bool below = false;
                    for (const QString &f : std::as_const(typed))
                        below = below || d.valueAt(row, d.fieldIndex(f)).toDouble() < 0;
                    if (!below) {
                        ++signless;
                        doc->master()->cancel();
                        continue;
                    }
                }
                const QVariant stored = road::scalar(con, QStringLiteral("select %1 from %2 where %3 = :no and fintOrder = :o")
                                                              .arg(b.quantities.first(), detail, code),
                                                     {{QStringLiteral("no"), no}, {QStringLiteral("o"), line}});
                const bool saved = road::saveBill(*doc, dlg);
                const QStringList shown = dlg.texts(ScriptedDialogService::Kind::Message);
                const QString expected = QStringLiteral("第%1行(").arg(line);
                bool named = !shown.isEmpty() && shown.constLast().startsWith(expected)
                             && shown.constLast().endsWith(QStringLiteral(")数量必须大于0"));
                // A required figure typed to nothing is refused first as empty, by its caption.
                if (!named && planted == 0.0 && !shown.isEmpty())
                    for (const QString &f : std::as_const(typed))
                        if (const widgets::GridColumn *c = g->columnByField(f);
                            c && c->isRequired() && shown.constLast() == QStringLiteral("'%1'不能为空").arg(c->title())) {
                            named = true;
                            ++asEmpty;
                        }
                if (saved || !named)
                    failures << what + QStringLiteral(": typed %1, the save %2 (%3)")
                                           .arg(typed.join(u','), saved ? QStringLiteral("went through") : QStringLiteral("stopped"),
                                                shown.join(u'|'));
                if (doc->master()->isEditing())
                    doc->master()->cancel();
                QApplication::processEvents();
                const QVariant after = road::scalar(con, QStringLiteral("select %1 from %2 where %3 = :no and fintOrder = :o")
                                                             .arg(b.quantities.first(), detail, code),
                                                    {{QStringLiteral("no"), no}, {QStringLiteral("o"), line}});
                if (after.toDouble() != stored.toDouble())
                    failures << what + QStringLiteral(": the refused save stored %1").arg(after.toString());
            }
            doc->hide();
        }
        qInfo("%s: %d of %d document windows moving stock reached, %d refusals tried (%d below nothing the grid takes no "
              "sign for, %d of nothing refused as an empty required figure); left out: %s",
              con.dialect() == db::Dialect::PostgreSQL ? "full" : "simple", reached, documents, cases, signless, asEmpty,
              qPrintable(reasons.join(QStringLiteral("; "))));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        QCOMPARE(reached + int(reasons.size()), documents);
        // Every bill moving stock has a window in the edition that was reached or left with a reason.
        QStringList windowless = moving;
        for (const QString &code : std::as_const(seen))
            windowless.removeAll(code);
        QVERIFY2(windowless.isEmpty(), qPrintable(QStringLiteral("bills moving stock without a document window: ") + windowless.join(u',')));
    }

    void aLineMovingNothingIsRefused_data() { testsupport::addEngineRows(); }
    // Every bill that moves stock, a line of it at 0 and at -1: the audit refuses it naming the
    // line and books nothing, where the bill's line cannot mean it (a count's line holds what was
    // found; a delivery note or finished-goods receipt below nothing takes goods back).
    void aLineMovingNothingIsRefused()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Demo);
        db::Connection &con = sdb.con();
        const QDate day = QDate::currentDate();
        prepareDay(con, day);
        const QStringList members = stockMovingBills(con.dialect());
        QStringList failures;
        int reached = 0;
        for (const QString &code : members) {
            const auto it = stockBills().constFind(code);
            if (it == stockBills().cend()) {
                failures << QStringLiteral("%1 moves stock, but the test does not know its lines").arg(code);
                continue;
            }
            const StockBill &b = *it;
            const QString master = QLatin1String(b.master), detail = QLatin1String(b.detail);
            // A bill with a line naming a material or item, as it stands before its audit.
            auto r = con.exec(QStringLiteral("select m.%1, min(d.fintOrder) from %2 m join %3 d on d.%1 = m.%1 "
                                             "where trim(coalesce(d.fstrProductID, '')) <> '' %4 group by m.%1 order by m.%1 limit 1")
                                  .arg(code, master, detail,
                                       code == QLatin1String("RKD") ? QStringLiteral("and coalesce(nullif(trim(m.fstr4), ''), '采购入库') = '采购入库'")
                                                                    : QString()));
            if (!r.next()) {
                failures << QStringLiteral("%1: the demo company holds no bill with a line").arg(code);
                continue;
            }
            const QString no = r.value(0).toString();
            const int line = r.value(1).toInt();
            r.finish();
            ++reached;
            for (const double planted : {0.0, -1.0}) {
                db::Transaction tx(con); // rolled back: each value on the bill as it stood
                testsupport::executeOnAuditRoad(con, QStringLiteral("update %1 set fbitIsCheck = 0 where %2 = :no").arg(master, code), {{QStringLiteral("no"), no}});
                for (const QString &c : b.quantities)
                    setColumn(con, detail, c, code, no, line, planted);
                for (const QString &c : b.cleared)
                    setColumn(con, detail, c, code, no, line, 0.0);
                const QString moves = QStringLiteral("select count(*) from %1 where fstrBillType = :t and fstrBillNo = :no")
                                          .arg(QStringList{QStringLiteral("PKD"), QStringLiteral("CKD"), QStringLiteral("ROW"),
                                                           QStringLiteral("BFD"), QStringLiteral("CCP")}
                                                       .contains(code)
                                                   ? QStringLiteral("Kcgl_CalcCPKc")
                                                   : QStringLiteral("Kcgl_CalcKc"));
                const QVariantMap bill{{QStringLiteral("t"), code}, {QStringLiteral("no"), no}};
                const int before = scalar(con, moves, bill).toInt();
                const BillAuditResult res = audit(con, code, no, day);
                const bool namesLine = res.returnValue != 0 && res.answer.startsWith(QStringLiteral("第%1行(").arg(line))
                                       && res.answer.endsWith(QStringLiteral(")数量必须大于0,不能审核"));
                const bool stands = planted == 0.0 ? !b.refusesNothing : !b.refusesBelow;
                if (stands && namesLine)
                    failures << QStringLiteral("%1 %2: line %3 at %4 refused: %5").arg(code, no).arg(line).arg(planted).arg(res.answer);
                if (!stands && !namesLine)
                    failures << QStringLiteral("%1 %2: line %3 at %4 not refused by its number (%5: %6)")
                                    .arg(code, no)
                                    .arg(line)
                                    .arg(planted)
                                    .arg(res.returnValue)
                                    .arg(res.answer);
                if (!stands && scalar(con, moves, bill).toInt() != before)
                    failures << QStringLiteral("%1 %2: the refused audit booked movements").arg(code, no);
            }
        }
        qInfo("%s: %d of %lld bills moving stock reached", con.dialect() == db::Dialect::PostgreSQL ? "postgres" : "sqlite", reached,
              qlonglong(members.size()));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        QCOMPARE(reached, int(members.size()));
        // The full edition's audits of every stock bill, the simple edition's of its four.
        QCOMPARE(int(members.size()), con.dialect() == db::Dialect::PostgreSQL ? 9 : 4);
    }

    void aLotTakenWholeIsNeverShort_data() { testsupport::addEngineRows(); }
    // A receipt of 0.206249 t of a material that had none, then with the stock limit on the
    // issue of the same 0.206249 t: the movement books the receipt's quantity to its last place,
    // the issue is not refused, and the stock is nothing again.
    void aLotTakenWholeIsNeverShort()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Demo);
        db::Connection &con = sdb.con();
        const QDate day = QDate::currentDate();
        prepareDay(con, day);
        const double lot = 0.206249;
        const QString material = scalar(con, QStringLiteral(
                                                 "select min(p.fstrProductID) from Product p where trim(coalesce(p.fstrProductID, '')) <> '' "
                                                 "and not exists (select 1 from StockInit s where s.FSTRPRODUCTID = p.fstrProductID) "
                                                 "and not exists (select 1 from Kcgl_CalcKc k where k.fstrProductID = p.fstrProductID)"))
                                     .toString();
        QVERIFY2(!material.isEmpty(), "the demo company holds no material without stock");
        const QString receipt = scalar(con, QStringLiteral("select min(RKD) from IWarehouseMaster where coalesce(nullif(trim(fstr4), ''), "
                                                           "'采购入库') = '采购入库'"))
                                    .toString();
        const QString issue = scalar(con, QStringLiteral("select min(LLD) from DrawMatMaster where coalesce(fbitRedOrBlue, 0) = 0")).toString();
        QVERIFY(!receipt.isEmpty() && !issue.isEmpty());
        const QVariantMap keys{{QStringLiteral("r"), receipt}, {QStringLiteral("i"), issue}, {QStringLiteral("p"), material},
                               {QStringLiteral("q"), lot}};
        // The receipt: one line of the lot, in the warehouse W1, no order behind it.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update IWarehouseMaster set fbitIsCheck = 0 where RKD = :r"), keys);
        con.execute(QStringLiteral("delete from Kcgl_CalcKc where fstrBillType = 'RKD' and fstrBillNo = :r"), keys);
        con.execute(QStringLiteral("delete from IWarehouseDetail where RKD = :r and fintOrder > (select min(fintOrder) from IWarehouseDetail "
                                   "where RKD = :r)"),
                    keys);
        con.execute(QStringLiteral("update IWarehouseDetail set fstrProductID = :p, fstrProductStyle = '', fstrmlbh = '', fstrckid = 'W1', "
                                   "fstrckName = 'W1', FstrSrcId = null, FstrSrcOrder = null, fdbl4 = :q, fdbl5 = :q, "
                                   "fdblProductQuantity = :q, fdblProductPrice = 7300, fdblProductMoney = 1505.62, fdblslRMBMoney = 0 "
                                   "where RKD = :r"),
                    keys);
        if (con.dialect() != db::Dialect::PostgreSQL)
            con.execute(QStringLiteral("update IWarehouseDetail set fddbl5 = :q where RKD = :r"), keys);
        BillAuditResult res = audit(con, QStringLiteral("RKD"), receipt, day);
        QVERIFY2(res.returnValue == 0 && res.answer.isEmpty(), qPrintable(res.answer));
        QCOMPARE(scalar(con, QStringLiteral("select fdblSl from Kcgl_CalcKc where fstrBillType = 'RKD' and fstrBillNo = :r"), keys)
                     .toString()
                     .toDouble(),
                 lot);
        // The issue of the whole lot with the stock limit on.
        con.execute(QStringLiteral("delete from CodeRuls where ProjName = 'YbszCbm4'"));
        con.execute(QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm4', '-1')"));
        testsupport::executeOnAuditRoad(con, QStringLiteral("update DrawMatMaster set fbitIsCheck = 0 where LLD = :i"), keys);
        con.execute(QStringLiteral("delete from Kcgl_CalcKc where fstrBillType = 'LLD' and fstrBillNo = :i"), keys);
        con.execute(QStringLiteral("delete from DrawMatDetail where LLD = :i and fintOrder > (select min(fintOrder) from DrawMatDetail "
                                   "where LLD = :i)"),
                    keys);
        con.execute(QStringLiteral("update DrawMatDetail set fstrProductID = :p, fstrProductStyle = '', fstrmlbh = '', "
                                   "fstrWarehouseID = 'W1', fstrWarehouseName = 'W1', fdblProductQuantity = :q, fdbl5 = :q, "
                                   "fdblProductPrice = 7300, fdblProductMoney = 1505.62 where LLD = :i"),
                    keys);
        res = audit(con, QStringLiteral("LLD"), issue, day);
        QVERIFY2(res.returnValue == 0 && res.answer.isEmpty(), qPrintable(res.answer));
        // The stock of the material adds up to its two bills: nothing, in quantity and in value.
        auto s = con.exec(QStringLiteral("select coalesce(sum(fdblSl), 0), coalesce(sum(fdblMoney), 0) from Kcgl_StockLedger_View "
                                         "where fstrProductID = :p"),
                          keys);
        QVERIFY(s.next());
        QCOMPARE(s.value(0).toString().toDouble(), 0.0);
        QVERIFY2(std::abs(s.value(1).toDouble()) < 0.00005, qPrintable(s.value(1).toString()));
    }

    void aWeightPastSixPlacesIsBookedAtTheLedgersPlaces_data() { testsupport::addEngineRows(); }
    // Two issues of 7,500 sheets of the demo's 350 g board at 787*1092, each line's weight as the
    // requisition works it from the count typed (2.2559355 t, seven places), from the 15,000
    // sheets of its opening: each movement holds the weight at six places and the key's balance is
    // the sum of its movements (the balance, kept to six places, stood a gram apart from
    // movements holding seven).
    void aWeightPastSixPlacesIsBookedAtTheLedgersPlaces()
    {
        TAVREL_SCRATCH_DB(sdb, ScratchDb::Schema::Demo);
        db::Connection &con = sdb.con();
        const QDate day = QDate::currentDate();
        prepareDay(con, day);
        const QString material = QStringLiteral("ZZ0003"), size = QStringLiteral("787*1092");
        const QVariantMap key{{QStringLiteral("p"), material}, {QStringLiteral("s"), size}};
        const double gram = scalar(con, QStringLiteral("select fdblXs from Product where fstrProductID = :p"), key).toDouble();
        QCOMPARE(gram, 350.0);
        const requisition::LineQuantity q = requisition::TypedQuantity({QStringLiteral("吨"), size, gram}, 7500, QStringLiteral("mm"));
        QVERIFY(q.changed);
        // The premise: the line's weight has a seventh place.
        QVERIFY2(std::abs(q.quantity * 1000000 - std::round(q.quantity * 1000000)) > 0.1, qPrintable(QString::number(q.quantity, 'f', 9)));
        QCOMPARE(scalar(con, QStringLiteral("select count(*) from StockInit where FSTRPRODUCTID = :p and fstrproductstyle = :s "
                                            "and fstrOhID = '01' and Fdbljs = 15000"),
                        key)
                     .toInt(),
                 1);
        QStringList issues;
        auto r = con.exec(QStringLiteral("select LLD from DrawMatMaster where coalesce(fbitRedOrBlue, 0) = 0 order by LLD limit 2"));
        while (r.next())
            issues << r.value(0).toString();
        r.finish();
        QCOMPARE(issues.size(), 2);
        for (const QString &issue : issues) {
            const QVariantMap i{{QStringLiteral("i"), issue}, {QStringLiteral("p"), material}, {QStringLiteral("s"), size},
                                {QStringLiteral("q"), q.quantity}, {QStringLiteral("m"), q.quantity * 4300}};
            testsupport::executeOnAuditRoad(con, QStringLiteral("update DrawMatMaster set fbitIsCheck = 0 where LLD = :i"), i);
            con.execute(QStringLiteral("delete from Kcgl_CalcKc where fstrBillType = 'LLD' and fstrBillNo = :i"), i);
            con.execute(QStringLiteral("delete from DrawMatDetail where LLD = :i and fintOrder > (select min(fintOrder) from DrawMatDetail "
                                       "where LLD = :i)"),
                        i);
            con.execute(QStringLiteral("update DrawMatDetail set fstrProductID = :p, fstrProductStyle = :s, fstrmlbh = '', "
                                       "fstrWarehouseID = '01', fstrWarehouseName = '原料仓', fdblProductQuantity = :q, fdbl5 = 7500, "
                                       "fdblProductPrice = 4300, fdblProductMoney = :m where LLD = :i"),
                        i);
        }
        for (const QString &issue : issues) {
            const BillAuditResult res = audit(con, QStringLiteral("LLD"), issue, day);
            QVERIFY2(res.returnValue == 0 && res.answer.isEmpty(), qPrintable(issue + u' ' + res.answer));
        }
        auto m = con.exec(QStringLiteral("select fstrBillNo, fdblSl from Kcgl_CalcKc where fstrBillType = 'LLD' and fstrBillNo in (:a, :b) "
                                         "order by fintID"),
                          {{QStringLiteral("a"), issues[0]}, {QStringLiteral("b"), issues[1]}});
        int moved = 0;
        while (m.next()) {
            const double sl = m.value(1).toString().toDouble();
            QVERIFY2(std::abs(sl * 1000000 - std::round(sl * 1000000)) < 0.001,
                     qPrintable(QStringLiteral("%1 books %2 t").arg(m.value(0).toString(), m.value(1).toString())));
            QVERIFY2(std::abs(sl + q.quantity) < 0.000001, qPrintable(m.value(1).toString()));
            ++moved;
        }
        m.finish();
        QCOMPARE(moved, 2);
        const QStringList found = testsupport::checkLedgerInvariants(con, {QStringLiteral("stock-balance"), QStringLiteral("stock-movement-of-line")});
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
        // To the gram's thousandth: the balance is its movements' sum.
        auto b = con.exec(QStringLiteral("select b.fdblSl, (select sum(k.fdblSl) from Kcgl_CalcKc k where k.fstrProductID = b.fstrProductID "
                                         "and k.fstrProductStyle = b.fstrProductStyle and k.fstrOhID = b.fstrOhID) from Kcgl_StockBalance b "
                                         "where b.fstrProductID = :p and b.fstrProductStyle = :s and b.fstrOhID = '01'"),
                          key);
        QVERIFY(b.next());
        QVERIFY2(std::abs(b.value(0).toString().toDouble() - b.value(1).toString().toDouble()) < 0.000000001,
                 qPrintable(QStringLiteral("balance %1, movements %2").arg(b.value(0).toString(), b.value(1).toString())));
    }
};

TAVREL_TEST(StockLineFiguresTest);
#include "StockLineFiguresTest.moc"
