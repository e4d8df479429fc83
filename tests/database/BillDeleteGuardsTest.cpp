// A bill stays while it is audited, or while a later document names it, whoever deletes it: on
// both engines every bill header of the shipped schema (each table with an audit flag and a
// bill-number key, found in the catalogue) refuses a plain delete of an audited bill and lets an
// unaudited one go, and the follow-ups the document windows respect hold the source bill too.
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "tests/support/SchemaRows.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QMap>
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
    // Each header table with fbitIsCheck and a one-column key: the audited bill is refused with
    // BILL_AUDITED; un-audited, the same row goes.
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
        for (const QString &t : headers) {
            const QString key = keys.value(t).first();
            testsupport::insertRow(con, t, {{key, QStringLiteral("AUD1")}, {QStringLiteral("fbitIsCheck"), flag}});
            const QVariantMap p{{QStringLiteral("n"), QStringLiteral("AUD1")}};
            const QString del = QStringLiteral("delete from %1 where %2 = :n").arg(t, key);
            const QString refusal = deleteRefusal(con, del, p);
            if (!refusal.startsWith(QLatin1String("[BILL_AUDITED] ")))
                wrong << t + QStringLiteral(" audited: ") + (refusal.isEmpty() ? QStringLiteral("deleted") : refusal);
            con.execute(QStringLiteral("update %1 set fbitIsCheck = 0 where %2 = :n").arg(t, key), p);
            int deleted = 0;
            const QString open = deleteRefusal(con, del, p, &deleted);
            if (!open.isEmpty() || deleted != 1)
                wrong << t + QStringLiteral(" open: ") + open;
        }
        QCOMPARE(wrong, QStringList());
    }

    void followedUpBillsStay_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("source");   // table.key of the bill deleted, numbered N1
        QTest::addColumn<QString>("followUp"); // rows naming it: table(col=value,...); ... (:n the number)
        QTest::addColumn<QString>("refusal");  // empty: the bill goes
        struct Row
        {
            const char *name, *source, *followUp, *refusal;
            const char *bill = ""; // the follow-up the server's refusal names
        };
        const Row rows[] = {
            {"dispatch note carries the delivery note", "OWarehouseMaster.CKD",
             "Logistics_DispatchCarMaster(LDC=L1); Logistics_DispatchCarDetail(LDC=L1,fintorder=1,fstrSrcID=:n)",
             "[CKD_IN_USE] 已被派车单调用,不好删除", "L1"},
            {"dispatch line without its note", "OWarehouseMaster.CKD", "Logistics_DispatchCarDetail(LDC=L9,fintorder=1,fstrSrcID=:n)", ""},
            {"ticket header names the order", "OperationMaster.YWD", "WorkBillMaster(GZD=G1,YWD=:n)", "[YWD_IN_USE] 已被工单调用,不好删除", "G1"},
            {"return header names the order", "OperationMaster.YWD", "ReOWarehouseMaster(ROW=R1,fstr1=:n)",
             "[YWD_IN_USE] 已被退货单调用,不好删除", "R1"},
            {"order process row names the quotation", "BGJMaster.BGJ", "OperationMaster(YWD=O1); Sale_YWDGx(YWD=O1,fstrBJD=:n)",
             "[BGJ_IN_USE] 已被订单调用,不好删除", "O1"},
            {"staged process row names the quotation", "BGJMaster.BGJ", "Sale_YWDGx(YWD=,fstrBJD=:n)", ""},
        };
        for (int d : {int(db::Dialect::SQLite), int(db::Dialect::PostgreSQL)})
            for (const Row &r : rows)
                QTest::addRow("%s/%s", d == int(db::Dialect::SQLite) ? "sqlite" : "postgres", r.name)
                    << d << QString::fromUtf8(r.source) << QString::fromUtf8(r.followUp)
                    // The server names the follow-up; SQLite's guard takes a fixed text.
                    << QString::fromUtf8(r.refusal)
                           + (d == int(db::Dialect::PostgreSQL) && *r.bill ? QStringLiteral(",详情:单号") + QLatin1String(r.bill) : QString());
    }
    void followedUpBillsStay()
    {
        QFETCH(QString, source);
        QFETCH(QString, followUp);
        QFETCH(QString, refusal);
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
        int deleted = 0;
        QCOMPARE(deleteRefusal(con, QStringLiteral("delete from %1 where %2 = 'N1'").arg(table, key), {}, &deleted), refusal);
        QCOMPARE(deleted, refusal.isEmpty() ? 1 : 0);
    }

private:
    testsupport::SharedScratchDb m_db{ScratchDb::Schema::Migrated};
};

TAVREL_TEST(BillDeleteGuardsTest);
#include "BillDeleteGuardsTest.moc"
