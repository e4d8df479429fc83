// A bill stays while it is audited, or while a later document names it, whoever deletes it or
// changes its number: on both engines every bill header of the shipped schema (each table with an
// audit flag and a bill-number key, found in the catalogue) refuses a plain delete and a plain
// change of the number of an audited bill and lets an unaudited one be renumbered and go, and the
// follow-ups the document windows respect hold the source bill and its number too.
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "tests/support/SchemaRows.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using testsupport::ScratchDb;

namespace {

// The refusal key of a delete, empty when it went through (rolled back to where it started).
QString deleteRefusal(db::Connection &con, const QString &sql, const QVariantMap &p, int *deleted = nullptr)
{
    try {
        db::Transaction tx(con);
        const int n = con.execute(sql, p);
        if (deleted)
            *deleted = n;
        tx.commit();
        return {};
    } catch (const db::DbError &e) {
        return e.key().isEmpty() ? e.message() : QStringLiteral("[%1] ").arg(e.key()) + e.message().section(u']', 1).trimmed();
    }
}

} // namespace

class BillDeleteGuardsTest : public QObject
{
    Q_OBJECT
private slots:
    void auditedBillsStay_data() { testsupport::addEngineRows(); }
    // Each header table with fbitIsCheck and a one-column key: the audited bill's delete and
    // renumbering are refused with BILL_AUDITED; un-audited, the same row is renumbered and goes.
    void auditedBillsStay()
    {
        TAVREL_SHARED_SCRATCH_ROW(sdb, m_db);
        db::Connection &con = sdb.con();
        QMap<QString, QStringList> keys;
        QSet<QString> audited;
        for (const testsupport::SchemaColumn &c : testsupport::schemaColumns(con)) {
            if (c.key)
                keys[c.table] << c.name;
            if (c.name.compare(QLatin1String("fbitIsCheck"), Qt::CaseInsensitive) == 0)
                audited.insert(c.table);
        }
        QStringList headers;
        for (const QString &t : audited)
            if (keys.value(t).size() == 1)
                headers << t;
        headers.sort(Qt::CaseInsensitive);
        // The 23 bill kinds and the job ticket.
        QCOMPARE(headers.size(), 24);
        const int flag = con.dialect() == db::Dialect::SQLite ? -1 : 1;
        QStringList wrong;
        int reached = 0;
        for (const QString &t : headers) {
            const QString key = keys.value(t).first();
            testsupport::insertRow(con, t, {{key, QStringLiteral("AUD1")}, {QStringLiteral("fbitIsCheck"), flag}});
            const QVariantMap p{{QStringLiteral("n"), QStringLiteral("AUD1")}};
            const QString del = QStringLiteral("delete from %1 where %2 = :n").arg(t, key);
            const QString refusal = deleteRefusal(con, del, p);
            if (!refusal.startsWith(QLatin1String("[BILL_AUDITED] ")))
                wrong << t + QStringLiteral(" audited: ") + (refusal.isEmpty() ? QStringLiteral("deleted") : refusal);
            const QString renumber = QStringLiteral("update %1 set %2 = 'AUD2' where %2 = :n").arg(t, key);
            const QString renamed = deleteRefusal(con, renumber, p);
            // The change's own words: the bill by its document's name (never the table's code) and
            // its number.
            static const QRegularExpression changeText(QStringLiteral("^\\[BILL_AUDITED\\] [^A-Za-z0-9:,]+:AUD1审核后不能修改单号$"));
            if (!changeText.match(renamed).hasMatch())
                wrong << t + QStringLiteral(" audited renumbered: ") + (renamed.isEmpty() ? QStringLiteral("went") : renamed);
            testsupport::executeOnAuditRoad(con, QStringLiteral("update %1 set fbitIsCheck = 0 where %2 = :n").arg(t, key), p);
            int changed = 0;
            const QString open = deleteRefusal(con, renumber, p, &changed);
            if (!open.isEmpty() || changed != 1)
                wrong << t + QStringLiteral(" open renumbered: ") + open;
            const QVariantMap renumbered{{QStringLiteral("n"), QStringLiteral("AUD2")}};
            changed = 0;
            const QString gone = deleteRefusal(con, del, renumbered, &changed);
            if (!gone.isEmpty() || changed != 1)
                wrong << t + QStringLiteral(" open: ") + gone;
            ++reached;
        }
        qInfo("bill headers renumbered and deleted: %d of %lld", reached, qlonglong(headers.size()));
        QCOMPARE(wrong, QStringList());
        QCOMPARE(reached, int(headers.size()));
    }

    void followedUpBillsStay_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("source");   // table.key of the bill deleted, numbered N1
        QTest::addColumn<QString>("followUp"); // rows naming it: table(col=value,...); ... (:n the number)
        QTest::addColumn<QString>("refusal");  // empty: the bill goes
        QTest::addColumn<QString>("renamed");  // the refusal of a change of its number
        struct Row
        {
            const char *name, *source, *followUp, *refusal;
            const char *bill = "";    // the follow-up the server's refusal names
            const char *renamed = ""; // both engines name the bill and the follow-up
        };
        const Row rows[] = {
            {"dispatch note carries the delivery note", "OWarehouseMaster.CKD",
             "Logistics_DispatchCarMaster(LDC=L1); Logistics_DispatchCarDetail(LDC=L1,fintorder=1,fstrSrcID=:n)",
             "[CKD_IN_USE] 已被派车单调用,不好删除", "L1", "[CKD_IN_USE] 送货单:N1已被派车单调用,不能修改单号,详情:派车单 单号L1"},
            {"dispatch line without its note", "OWarehouseMaster.CKD", "Logistics_DispatchCarDetail(LDC=L9,fintorder=1,fstrSrcID=:n)", ""},
            {"ticket header names the order", "OperationMaster.YWD", "WorkBillMaster(GZD=G1,YWD=:n)", "[YWD_IN_USE] 已被工单调用,不好删除", "G1",
             "[YWD_IN_USE] 销售订单:N1已被工单调用,不能修改单号,详情:工单 单号G1"},
            {"return header names the order", "OperationMaster.YWD", "ReOWarehouseMaster(ROW=R1,fstr1=:n)",
             "[YWD_IN_USE] 已被退货单调用,不好删除", "R1", "[YWD_IN_USE] 销售订单:N1已被退货单调用,不能修改单号,详情:退货单 单号R1"},
            {"order process row names the quotation", "BGJMaster.BGJ", "OperationMaster(YWD=O1); Sale_YWDGx(YWD=O1,fstrBJD=:n)",
             "[BGJ_IN_USE] 已被订单调用,不好删除", "O1", "[BGJ_IN_USE] 报价单:N1已被销售订单调用,不能修改单号,详情:销售订单 单号O1"},
            {"staged process row names the quotation", "BGJMaster.BGJ", "Sale_YWDGx(YWD=,fstrBJD=:n)", ""},
            // A job ticket that output rows, a quality report, a requisition or an inside
            // cooperation bill names (the engines name the requisition's ticket in fstr1, fdstr1).
            {"output row names the ticket", "WorkBillMaster.GZD", "WorkerQty(wwd=W1,FstrTeamID=:n)", "[GZD_OUTPUT] 已上报产量,不好删除", "",
             "[GZD_OUTPUT] 工单:N1已上报产量,不能修改单号,详情:产量上报 单号W1"},
            {"quality report names the ticket", "WorkBillMaster.GZD", "Scgl_FaultReport(FRN=F1,fstrTechnicBillNo=:n)",
             "[GZD_FOLLOW_UP] 单据已被质量事故报告调用,不好删除", "",
             "[GZD_FOLLOW_UP] 工单:N1已被质量事故报告调用,不能修改单号,详情:质量事故报告 单号F1"},
            {"requisition names the ticket", "WorkBillMaster.GZD",
             "DrawMatMaster(LLD=L1); DrawMatDetail(LLD=L1,fintOrder=1,fstr1=:n,fdstr1=:n)", "[GZD_FOLLOW_UP] 单据已被领料单调用,不好删除", "",
             "[GZD_FOLLOW_UP] 工单:N1已被领料单调用,不能修改单号,详情:领料单 单号L1"},
            {"inside cooperation names the ticket", "WorkBillMaster.GZD", "Scgl_XzDMaster(XZD=X1,fstr2=:n)",
             "[GZD_FOLLOW_UP] 单据已被内部协作单调用,不好删除", "",
             "[GZD_FOLLOW_UP] 工单:N1已被内部协作单调用,不能修改单号,详情:内部协作单 单号X1"},
            {"delivery line names the ticket", "WorkBillMaster.GZD",
             "OWarehouseMaster(CKD=C1); OWarehouseDetail(CKD=C1,fintOrder=1,FstrSrcId=:n,fstrSrcType=GZD)", "[GZD_DELIVERED] 已经送货,不好删除", "",
             "[GZD_DELIVERED] 工单:N1已经送货,不能修改单号,详情:送货单 单号C1"},
            {"ticket named by nothing", "WorkBillMaster.GZD", "WorkerQty(wwd=W1,FstrTeamID=G9)", ""},
        };
        for (int d : {int(db::Dialect::SQLite), int(db::Dialect::PostgreSQL)})
            for (const Row &r : rows)
                QTest::addRow("%s/%s", d == int(db::Dialect::SQLite) ? "sqlite" : "postgres", r.name)
                    << d << QString::fromUtf8(r.source) << QString::fromUtf8(r.followUp)
                    // The server names the follow-up; SQLite's guard takes a fixed text.
                    << QString::fromUtf8(r.refusal)
                           + (d == int(db::Dialect::PostgreSQL) && *r.bill ? QStringLiteral(",详情:单号") + QLatin1String(r.bill) : QString())
                    << QString::fromUtf8(r.renamed);
    }
    void followedUpBillsStay()
    {
        QFETCH(QString, source);
        QFETCH(QString, followUp);
        QFETCH(QString, refusal);
        QFETCH(QString, renamed);
        QCOMPARE(renamed.isEmpty(), refusal.isEmpty());
        TAVREL_SHARED_SCRATCH_ROW(sdb, m_db);
        db::Connection &con = sdb.con();
        const QString table = source.section(u'.', 0, 0), key = source.section(u'.', 1);
        testsupport::insertRow(con, table, {{key, QStringLiteral("N1")}});
        for (const QString &row : followUp.split(QStringLiteral("; "))) {
            QVariantMap values;
            for (const QString &pair : row.section(u'(', 1).chopped(1).split(u','))
                values.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1) == QLatin1String(":n") ? QStringLiteral("N1")
                                                                                                     : pair.section(u'=', 1));
            testsupport::insertRow(con, row.section(u'(', 0, 0), values);
        }
        // The server's text may go on to name the follow-up's number; SQLite's stops before it.
        const auto refused = [&refusal](const QString &raised) {
            return refusal.isEmpty() ? raised.isEmpty() : raised.startsWith(refusal);
        };
        int changed = 0;
        const QString renumbered = deleteRefusal(con, QStringLiteral("update %1 set %2 = 'N2' where %2 = 'N1'").arg(table, key), {}, &changed);
        // A change of the number is refused in its own words, whole, on both engines.
        QCOMPARE(renumbered, renamed);
        QCOMPARE(changed, refusal.isEmpty() ? 1 : 0);
        const QString no = refusal.isEmpty() ? QStringLiteral("N2") : QStringLiteral("N1");
        changed = 0;
        const QString deleted = deleteRefusal(con, QStringLiteral("delete from %1 where %2 = '%3'").arg(table, key, no), {}, &changed);
        QVERIFY2(refused(deleted), qPrintable(QStringLiteral("deleted: ") + deleted));
        QCOMPARE(changed, refusal.isEmpty() ? 1 : 0);
    }

private:
    testsupport::SharedScratchDb m_db{ScratchDb::Schema::Migrated};
};

TAVREL_TEST(BillDeleteGuardsTest);
#include "BillDeleteGuardsTest.moc"
