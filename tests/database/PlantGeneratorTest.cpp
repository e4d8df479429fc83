#include "platform/data/Connection.h"
#include "platform/data/Dialect.h"
#include "programs/PlantGenerator.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include <QTest>

using testsupport::ScratchDb;

namespace {

plant::Options small(int seed)
{
    plant::Options o;
    o.scale = 0.001; // 200 bills, about 2,000 lines
    o.seed = seed;
    return o;
}

QVariant scalar(db::Connection &con, const QString &sql)
{
    auto r = con.exec(sql);
    return r.next() ? r.value(0) : QVariant();
}

} // namespace

// The ten-year plant on a small scale: its bills audited through the real audit path leave
// ledgers that agree with the bills, the check sees a ledger that does not, and one seed gives
// one plant on both engines.
class PlantGeneratorTest : public QObject
{
    Q_OBJECT
private slots:
    void ledgersAgreeWithTheBills_data() { testsupport::addEngineRows(); }
    void ledgersAgreeWithTheBills()
    {
        TAVREL_SCRATCH_DB(db, ScratchDb::Schema::Demo);
        db::Connection &con = db.con();
        const plant::Summary s = plant::Generate(con, small(7));
        QCOMPARE(s.bills, 200);
        QVERIFY2(s.refused == 0, qPrintable(s.firstRefusal));
        QVERIFY(s.audited > 150 && s.audited <= s.bills);
        QVERIFY(s.lines > 1000);
        // The bills of the last days stay open, the rest are audited.
        QVERIFY(scalar(con, QStringLiteral("select count(*) from IWarehouseMaster where fstrSupplyID like 'PS%' "
                                           "and coalesce(fbitIsCheck, 0) <> 0")).toInt() > 0);
        QVERIFY(scalar(con, QStringLiteral("select count(*) from Kcgl_CalcKc where fstrBillType = 'LLD' "
                                           "and fstrProductID like 'PM%'")).toInt() > 0);
        const QStringList differences = plant::CheckLedgers(con);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));

        // Un-auditing and auditing again through the same path keeps the ledgers in step.
        const QString receipt = scalar(con, QStringLiteral("select max(RKD) from IWarehouseMaster where fstrSupplyID like 'PS%' "
                                                          "and coalesce(fbitIsCheck, 0) <> 0")).toString();
        const QString issue = scalar(con, QStringLiteral("select max(LLD) from DrawMatMaster where LLD like 'LLD%' "
                                                        "and coalesce(fbitIsCheck, 0) <> 0")).toString();
        for (const auto &[code, no] : {std::pair{QStringLiteral("LLD"), issue}, std::pair{QStringLiteral("RKD"), receipt}}) {
            BillAuditRequest req;
            req.billType = code;
            req.billNo = no;
            req.flag = QStringLiteral("0");
            req.checkPerson = QStringLiteral("Admin");
            req.checkDate = QDate(2026, 11, 30);
            req.masterTable = code == QLatin1String("RKD") ? QStringLiteral("IWarehouseMaster") : QStringLiteral("DrawMatMaster");
            req.stateField = code == QLatin1String("RKD") ? QStringLiteral("fstrFk") : QStringLiteral("fstrWorkPeriod");
            req.periodId = scalar(con, QStringLiteral("select max(fstrPeriodID) from AccountPeriod")).toString();
            const BillAuditResult r = plant::AuditBill(con, req);
            QVERIFY2(r.returnValue == 0, qPrintable(no + u' ' + r.answer));
        }
        const QStringList afterUnaudit = plant::CheckLedgers(con);
        QVERIFY2(afterUnaudit.isEmpty(), qPrintable(afterUnaudit.join(u'\n')));

        // A movement booked wrong, a movement of an open bill: both are differences.
        con.execute(QStringLiteral("update Kcgl_CalcKc set fdblSl = fdblSl + 1 where fintID = (select min(fintID) "
                                   "from Kcgl_CalcKc where fstrBillType = 'RKD' and fstrProductID like 'PM%')"));
        QStringList found = plant::CheckLedgers(con);
        QVERIFY2(found.size() == 1 && found.first().startsWith(QLatin1String("stock of PM")), qPrintable(found.join(u'\n')));
        con.execute(QStringLiteral("update Kcgl_CalcKc set fdblSl = fdblSl - 1 where fintID = (select min(fintID) "
                                   "from Kcgl_CalcKc where fstrBillType = 'RKD' and fstrProductID like 'PM%')"));
        con.execute(QStringLiteral("update IWarehouseMaster set fbitIsCheck = 0 where RKD = (select max(RKD) from IWarehouseMaster "
                                   "where fstrSupplyID like 'PS%' and coalesce(fbitIsCheck, 0) <> 0)"));
        found = plant::CheckLedgers(con);
        QVERIFY2(found.join(u'\n').contains(QLatin1String("movements of RKD ")), qPrintable(found.join(u'\n')));
        QVERIFY(found.join(u'\n').contains(QLatin1String("open amount (fdblwqJE1) of receipt")));
    }

    // One seed, one plant: again on SQLite, and on PostgreSQL when the run has a server; another
    // seed, another plant.
    void theSeedDecidesThePlant()
    {
        auto plantOf = [](db::Dialect d, int seed) {
            ScratchDb db(d, ScratchDb::Schema::Demo);
            if (!db.ok())
                return QStringLiteral("no database: ") + db.error();
            plant::Generate(db.con(), small(seed));
            return plant::Fingerprint(db.con());
        };
        const QString first = plantOf(db::Dialect::SQLite, 7);
        QVERIFY(!first.startsWith(QLatin1String("no database")));
        QCOMPARE(plantOf(db::Dialect::SQLite, 7), first);
        QVERIFY(plantOf(db::Dialect::SQLite, 8) != first);
        if (testsupport::postgresAvailable())
            QCOMPARE(plantOf(db::Dialect::PostgreSQL, 7), first);
    }
};

TAVREL_TEST(PlantGeneratorTest);
#include "PlantGeneratorTest.moc"
