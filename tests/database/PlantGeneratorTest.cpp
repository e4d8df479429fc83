/*
 * Makes a small plant of bills in a demo database and holds its ledgers against its bills with
 * plant::CheckLedgers, which answers a list of differences, empty when everything agrees. The
 * first test keeps one database and goes on from step to step: generate, check, un-audit some
 * bills, check, then spoil a figure, look for the difference it must cause and put it back. A
 * check that expects exactly one difference needs every earlier spoil undone, so the spoils that
 * are left in place come last. The second test makes whole plants in databases of their own and
 * compares their fingerprints as text. Generated rows are told from the demo company's mainly by
 * ids that begin with PS (supplier), PC (customer) or PM (product).
 */
#include "platform/data/Connection.h"
#include "platform/data/Dialect.h"
#include "programs/PlantGenerator.h"
#include "tests/support/Found.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QTest>
#include <tuple>

using testsupport::ScratchDb;

namespace {

// Both tests take their size from here. The exact count of 200 bills and the floors for audited
// bills and lines in the first test belong to this scale and must move with it.
plant::Options small(int seed)
{
    plant::Options o;
    o.scale = 0.001; // 200 bills, about 2,000 lines
    o.seed = seed;
    return o;
}

// The first column of the first row, or an invalid QVariant when no row comes back. A min or max
// over no rows still gives one row holding null, so callers see an empty text or 0 in both cases
// and must check for it where it matters.
QVariant scalar(db::Connection &con, const QString &sql, const QVariantMap &params = {})
{
    auto r = con.exec(sql, params);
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
    // Qt Test runs a slot with the test's name and _data at its end first, then the test once for
    // each row it added. The seed test below has no such slot, because it opens databases on both
    // engines itself.
    void ledgersAgreeWithTheBills_data() { testsupport::addEngineRows(); }
    // A failed QVERIFY or QCOMPARE leaves the method at once, so each step may take the state
    // before it as proved: the first spoil, for one, starts from ledgers just found without
    // differences.
    void ledgersAgreeWithTheBills()
    {
        TAVREL_SCRATCH_DB(db, ScratchDb::Schema::Demo);
        // The local db hides nothing here: a name before :: is looked up among namespaces, types
        // and templates only, so db::Connection still means the namespace while db.con() means the
        // variable.
        db::Connection &con = db.con();
        const plant::Summary s = plant::Generate(con, small(7));
        QCOMPARE(s.bills, 200);
        // Stands before the audited count, so that a refusal fails with its own text and not with
        // a bare number.
        QVERIFY2(s.refused == 0, qPrintable(s.firstRefusal));
        QVERIFY(s.audited > 150 && s.audited <= s.bills);
        QVERIFY(s.lines > 1000);
        // The bills of the last days stay open, the rest are audited.
        QVERIFY(scalar(con, QStringLiteral("select count(*) from IWarehouseMaster where fstrSupplyID like 'PS%' "
                                           "and coalesce(fbitIsCheck, 0) <> 0")).toInt() > 0);
        // Agreement alone would also hold for ledgers with nothing in them. This asks that
        // material issues really booked movements of generated products before the check below is
        // believed.
        QVERIFY(scalar(con, QStringLiteral("select count(*) from Kcgl_CalcKc where fstrBillType = 'LLD' "
                                           "and fstrProductID like 'PM%'")).toInt() > 0);
        const QStringList differences = plant::CheckLedgers(con);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));
        // Purchase lines carry their money in the bill's currency too, which their saves add up:
        // a window's save (or the walk's edit) of a generated bill keeps its total.
        for (const auto &[detail, master, key] : {std::tuple{QStringLiteral("StockOrderDetail"), QStringLiteral("StockOrderMaster"), QStringLiteral("SOD")},
                                                  std::tuple{QStringLiteral("IWarehouseDetail"), QStringLiteral("IWarehouseMaster"), QStringLiteral("RKD")},
                                                  std::tuple{QStringLiteral("Cggl_CgglFareDetail"), QStringLiteral("Cggl_CgglFareMaster"), QStringLiteral("CFD")}}) {
            // Finds the first generated line whose two money columns differ at two decimals, null
            // read as 0: an empty fdblWBMoney beside 125.50 is found, two empty ones are not.
            // Receipts are narrowed to 采购入库 because the same table also holds 发外入库. The percent
            // sign in 'PS%' is followed by a quote and not a digit, so arg leaves it alone.
            const QString bare = scalar(con, QStringLiteral("select min(d.%3 || '/' || d.fintOrder) from %1 d join %2 m on m.%3 = d.%3 "
                                                            "where m.fstrSupplyID like 'PS%' and %4 and "
                                                            "round(coalesce(d.fdblWBMoney, 0), 2) <> round(coalesce(d.fdblProductMoney, 0), 2)")
                                                 .arg(detail, master, key, key == QLatin1String("RKD") ? QStringLiteral("m.fstr4 = '采购入库'") : QStringLiteral("1 = 1")))
                                     .toString();
            // No line found means min gave null, which reads as an empty text; otherwise the
            // message carries the bill number and line, joined by a slash.
            QVERIFY2(bare.isEmpty(), qPrintable(detail + QStringLiteral(" line without its bill-currency money: ") + bare));
        }

        // Un-auditing and auditing again through the same path keeps the ledgers in step.
        // Every kind has audited bills.
        for (const plant::KindInfo &k : plant::Kinds())
            QVERIFY2(scalar(con, QStringLiteral("select count(*) from %1 m where m.%2 like '%3%' and coalesce(m.fbitIsCheck, 0) <> 0 "
                                                "and exists (select 1 from %4 d where d.%2 = m.%2 and %5)")
                                     .arg(k.master, k.code, k.prefix, k.detail, k.generatedLine)).toInt() > 0,
                     qPrintable(k.code));
        // A receipt no audited payment or invoice names yet.
        const QString receipt = scalar(con, QStringLiteral("select max(r.RKD) from IWarehouseMaster r where r.fstrSupplyID like 'PS%' and r.fstr4 = '采购入库' "
                                                          "and coalesce(r.fbitIsCheck, 0) <> 0 and not exists (select 1 "
                                                          "from StockSettleDetail d join StockSettleMaster m on m.FKD = d.FKD "
                                                          "where d.fstrSrcId = r.RKD and coalesce(m.fbitIsCheck, 0) <> 0) "
                                                          "and not exists (select 1 from Cggl_CgglFareDetail d join Cggl_CgglFareMaster m "
                                                          "on m.CFD = d.CFD where d.fstrSrcId = r.RKD and coalesce(m.fbitIsCheck, 0) <> 0)"))
                                    .toString();
        // The newest audited generated bill of a kind (the demo company's bills keep theirs).
        const auto newest = [&](const QString &master, const QString &key) {
            // The partner column follows from the table's name: names with S at the front are
            // sales tables with a customer, except StockSettleMaster, which has a supplier.
            // ReOWarehouseMaster has a customer without the S, and the rest fall to the supplier.
            // Hold a table newly asked for against this rule first, since the wrong column would
            // find the wrong bill or none.
            const QString partner = master.startsWith(QLatin1String("S")) && master != QLatin1String("StockSettleMaster")
                                        ? QStringLiteral("fstrCustomerID like 'PC%'")
                                    : master == QLatin1String("ReOWarehouseMaster") ? QStringLiteral("fstrCustomerID like 'PC%'")
                                                                                    : QStringLiteral("fstrSupplyID like 'PS%'");
            // Newest means the greatest number in text order, which is the latest only while the
            // numbers of a kind are built alike. When nothing matches, the answer is an empty
            // text.
            return scalar(con, QStringLiteral("select max(%2) from %1 where coalesce(fbitIsCheck, 0) <> 0 and %3").arg(master, key, partner))
                .toString();
        };
        // Audited notes and requisitions name audited tickets.
        QVERIFY(scalar(con, QStringLiteral("select count(*) from OWarehouseDetail d join OWarehouseMaster m on m.CKD = d.CKD "
                                           "join WorkBillMaster w on w.GZD = d.FstrSrcId where d.fstrSrcType = 'GZD' "
                                           "and coalesce(m.fbitIsCheck, 0) <> 0 and coalesce(w.fbitIsCheck, 0) <> 0 "
                                           "and m.fstrCustomerID like 'PC%'")).toInt() > 0);
        // A requisition line may carry its ticket in either of two columns. A blank fstr1 becomes
        // null through nullif, so coalesce goes on to fdstr1; a line with neither drops out of the
        // join.
        QVERIFY(scalar(con, QStringLiteral("select count(*) from DrawMatDetail d join WorkBillMaster w on w.GZD = "
                                           "coalesce(nullif(trim(d.fstr1), ''), nullif(trim(d.fdstr1), '')) "
                                           "where w.fstrCustomerid like 'PC%'")).toInt() > 0);
        // Audited tickets have output rows in the full edition; the simple edition reports no output.
        const int outputRows = scalar(con, QStringLiteral("select count(*) from WorkerQty q join WorkBillMaster w on w.GZD = q.FstrTeamID "
                                                          "where w.fstrCustomerid like 'PC%' and coalesce(w.fbitIsCheck, 0) <> 0")).toInt();
        if (con.dialect() == db::Dialect::PostgreSQL)
            QVERIFY(outputRows > 0);
        else
            QCOMPARE(outputRows, 0);
        // The newest audited outsourcing receipt; un-audited, its order can be un-audited too.
        const QString outsourcingReceipt = scalar(con, QStringLiteral("select max(RKD) from IWarehouseMaster where fstr4 = '发外入库' "
                                                                     "and coalesce(fbitIsCheck, 0) <> 0 and fstrSupplyID like 'PS%'"))
                                               .toString();
        // An audited ticket no audited note names.
        const QString ticket = scalar(con, QStringLiteral("select max(w.GZD) from WorkBillMaster w where w.fstrCustomerid like 'PC%' "
                                                         "and coalesce(w.fbitIsCheck, 0) <> 0 and not exists (select 1 "
                                                         "from OWarehouseDetail d join OWarehouseMaster m on m.CKD = d.CKD "
                                                         "where d.FstrSrcId = w.GZD and coalesce(m.fbitIsCheck, 0) <> 0)"))
                                   .toString();
        const QString issue = scalar(con, QStringLiteral("select max(LLD) from DrawMatMaster where LLD like 'LLD%' "
                                                        "and coalesce(fbitIsCheck, 0) <> 0")).toString();
        // The whole list is built before the first turn of the loop, so every number is picked
        // while all the bills are still audited. The order counts: the outsourcing receipt stands
        // before its WXD order, whose number is read from that receipt's lines. RKD comes twice,
        // once for a purchase receipt and once for the outsourcing receipt.
        for (const auto &[code, no] : {std::pair{QStringLiteral("LLD"), issue}, std::pair{QStringLiteral("RKD"), receipt},
                                       std::pair{QStringLiteral("GZD"), ticket},
                                       std::pair{QStringLiteral("RKD"), outsourcingReceipt},
                                       std::pair{QStringLiteral("WXD"), scalar(con, QStringLiteral(
                                           "select max(FstrSrcId) from IWarehouseDetail where RKD = :r"), {{QStringLiteral("r"), outsourcingReceipt}}).toString()},
                                       std::pair{QStringLiteral("SKD"), newest(QStringLiteral("SaleSettleMaster"), QStringLiteral("SKD"))},
                                       std::pair{QStringLiteral("FKD"), newest(QStringLiteral("StockSettleMaster"), QStringLiteral("FKD"))},
                                       std::pair{QStringLiteral("ROW"), newest(QStringLiteral("ReOWarehouseMaster"), QStringLiteral("ROW"))},
                                       std::pair{QStringLiteral("SSD"), newest(QStringLiteral("SaleBillMaster"), QStringLiteral("SSD"))},
                                       std::pair{QStringLiteral("CFD"), newest(QStringLiteral("Cggl_CgglFareMaster"), QStringLiteral("CFD"))}}) {
            BillAuditRequest req;
            req.billType = code;
            req.billNo = no;
            // Flag 0 asks for the un-audit.
            req.flag = QStringLiteral("0");
            req.checkPerson = QStringLiteral("Admin");
            req.checkDate = QDate(2026, 11, 30);
            // The table and the state field come from the generator's own list of kinds, so they
            // cannot drift from what it wrote. A code missing from that list would leave both
            // empty.
            for (const plant::KindInfo &k : plant::Kinds())
                if (k.code == code) {
                    req.masterTable = k.master;
                    req.stateField = k.stateField;
                }
            // The last period in text order, which is also the last in time for ids written as
            // year and month, such as 204101.
            req.periodId = scalar(con, QStringLiteral("select max(fstrPeriodID) from AccountPeriod")).toString();
            const BillAuditResult r = plant::AuditBill(con, req);
            // Zero means the request went through; anything else fails with the bill's number and
            // the answer given for it.
            QVERIFY2(r.returnValue == 0, qPrintable(no + u' ' + r.answer));
        }
        // An un-audit has to take back what the audit booked. Movements or write-offs left behind
        // by one of the bills above would show up here as differences.
        const QStringList afterUnaudit = plant::CheckLedgers(con);
        QVERIFY2(afterUnaudit.isEmpty(), qPrintable(afterUnaudit.join(u'\n')));

        // A movement booked wrong, a movement of an open bill: both are differences.
        con.execute(QStringLiteral("update Kcgl_CalcKc set fdblSl = fdblSl + 1 where fintID = (select min(fintID) "
                                   "from Kcgl_CalcKc where fstrBillType = 'RKD' and fstrProductID like 'PM%')"));
        QStringList found = plant::CheckLedgers(con);
        // Exactly one, because the bill keeps its audit mark and its movement row, and only the
        // quantity is off by one.
        QVERIFY2(found.size() == 1 && found.first().startsWith(QLatin1String("stock of PM")),
                 testsupport::lookedFor(QStringLiteral("one difference: stock of PM…"), found).constData());
        // Picks the same row as the statement before it, since the change touched none of the
        // columns the inner select looks at. That it is back in order is proved by the empty list
        // further down.
        con.execute(QStringLiteral("update Kcgl_CalcKc set fdblSl = fdblSl - 1 where fintID = (select min(fintID) "
                                   "from Kcgl_CalcKc where fstrBillType = 'RKD' and fstrProductID like 'PM%')"));
        // The number is fetched once and kept: after the mark is cleared this query would no
        // longer find the bill, and the restoring update needs the same one.
        const QVariantMap flagged{{QStringLiteral("no"), scalar(con, QStringLiteral("select max(RKD) from IWarehouseMaster where "
                                                                                   "coalesce(fbitIsCheck, 0) <> 0 and fstr4 = '采购入库' "
                                                                                   "and fstrSupplyID like 'PS%'")).toString()}};
        // Clears the mark alone, without the real un-audit, so the bill's movements and its open
        // amount stay as booked. One change thus causes differences of two kinds, and the checks
        // below search the joined list instead of counting it.
        testsupport::executeOnAuditRoad(con, QStringLiteral("update IWarehouseMaster set fbitIsCheck = 0 where RKD = :no"), flagged);
        found = plant::CheckLedgers(con);
        QVERIFY2(found.join(u'\n').contains(QLatin1String("movements of RKD ")),
                 testsupport::lookedFor(QStringLiteral("movements of RKD …"), found).constData());
        QVERIFY2(found.join(u'\n').contains(QLatin1String("open amount (fdblwqJE1) of receipt")),
                 testsupport::lookedFor(QStringLiteral("open amount (fdblwqJE1) of receipt …"), found).constData());
        testsupport::executeOnAuditRoad(con, QStringLiteral("update IWarehouseMaster set fbitIsCheck = 1 where RKD = :no"), flagged);
        // Empty only if both the quantity and the mark are back, which the next expectation of a
        // single difference relies on.
        found = plant::CheckLedgers(con);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));

        // A process row an audited outsourcing order names, not marked ordered.
        const QString sent = scalar(con, QStringLiteral("select min(d.fstrSrcKey) from Scgl_WaixieDetail d join Scgl_WaixieMaster m "
                                                       "on m.WXD = d.WXD where coalesce(m.fbitIsCheck, 0) <> 0 "
                                                       "and m.fstrSupplyID like 'PS%'")).toString();
        // Also stops the test when no such order line exists: the key would then be empty, and the
        // cut below would turn it into id 0.
        QVERIFY(sent.startsWith(QLatin1String("WorkbillGx:")));
        // The prefix "WorkbillGx:" is 11 characters long, so a key such as WorkbillGx:42 gives the
        // id 42.
        const QVariantMap sentRow{{QStringLiteral("id"), sent.mid(11).toInt()}};
        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkbillGx set fbitPg = 0 where fintID = :id"), sentRow);
        found = plant::CheckLedgers(con);
        QVERIFY2(found.size() == 1 && found.first().startsWith(QLatin1String("ordered mark on process row ")),
                 testsupport::lookedFor(QStringLiteral("one difference: ordered mark on process row …"), found).constData());
        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkbillGx set fbitPg = 1 where fintID = :id"), sentRow);

        // An output row's wage that is not its quantity at its rate.
        if (con.dialect() == db::Dialect::PostgreSQL) {
            const QString row = scalar(con, QStringLiteral("select min(q.wwd) from WorkerQty q join WorkBillMaster w "
                                                          "on w.GZD = q.FstrTeamID where w.fstrCustomerid like 'PC%'")).toString();
            // Only the wage moves; quantity and rate stay, so the row contradicts itself by
            // exactly 1.
            con.execute(QStringLiteral("update WorkerQty set Fdblwage = Fdblwage + 1 where wwd = :w"), {{QStringLiteral("w"), row}});
            found = plant::CheckLedgers(con);
            QVERIFY2(found.size() == 1 && found.first().startsWith(QLatin1String("wage of output row ") + row),
                     testsupport::lookedFor(QStringLiteral("one difference: wage of output row ") + row, found).constData());
            // Put back so that it adds nothing to the joined list that the next block reads.
            con.execute(QStringLiteral("update WorkerQty set Fdblwage = Fdblwage - 1 where wwd = :w"), {{QStringLiteral("w"), row}});
        }

        // On the server: a receipt's write-off lost on its delivery note, a payment's on its
        // purchase receipt, a return's stock.
        if (con.dialect() == db::Dialect::PostgreSQL) {
            // The key the first statement picks, spoiled by the second (the key bound as :k).
            const auto spoil = [&](const QString &pick, const QString &update) {
                // When the pick finds nothing, the update is left out and the empty key goes back
                // to the caller. The check of all the keys below turns that into a failure, so a
                // spoil that never happened cannot pass unseen.
                const QString key = scalar(con, pick).toString();
                // Planted past the guards, as a fault would write it: on the audit road.
                if (!key.isEmpty())
                    testsupport::executeOnAuditRoad(con, update, {{QStringLiteral("k"), key}});
                return key;
            };
            // The note is one that an audited SKD bill names, so part of it is written off.
            // Setting the open amount back to the full bill money loses that: a note of 100 with
            // 30 received would show 100 open where 70 is right.
            const QString note = spoil(QStringLiteral("select min(d.fstrSrcId) from SaleSettleDetail d join SaleSettleMaster m "
                                                      "on m.SKD = d.SKD where coalesce(m.fbitIsCheck, 0) <> 0 "
                                                      "and m.fstrCustomerID like 'PC%'"),
                                       QStringLiteral("update OWarehouseMaster set fdblwq2 = fdblBillMoney where CKD = :k"));
            // The same on the purchase side, in fdblwqJE2; the cleared mark above showed up in
            // fdblwqJE1, so each of the two open amounts gets its own proof.
            const QString paidReceipt = spoil(QStringLiteral("select min(d.fstrSrcId) from StockSettleDetail d join StockSettleMaster m "
                                                             "on m.FKD = d.FKD where coalesce(m.fbitIsCheck, 0) <> 0 "
                                                             "and m.fstrSupplyID like 'PS%'"),
                                              QStringLiteral("update IWarehouseMaster set fdblwqJE2 = fdblBillMoney where RKD = :k"));
            // Runs without spoil and keeps no key, so the check at the end can look only for the
            // general wording of a ROW difference. If nothing were deleted, that check would fail.
            con.execute(QStringLiteral("delete from Kcgl_CalcCPKc where fstrBillType = 'ROW' and fstrBillNo = (select min(ROW) "
                                       "from ReOWarehouseMaster where coalesce(fbitIsCheck, 0) <> 0 and fstrCustomerID like 'PC%')"));
            // A ticket's stored sales figure off by one; a post-press row's reported quantity.
            const QString sold = spoil(QStringLiteral("select min(f.GZD) from Cwgl_TicketFigures f join WorkBillMaster w "
                                                      "on w.GZD = f.GZD where coalesce(f.money, 0) <> 0 "
                                                      "and w.fstrCustomerid like 'PC%'"),
                                       QStringLiteral("update Cwgl_TicketFigures set money = money + 1 where GZD = :k"));
            // The ticket is picked by any process row with a reported quantity, but the update
            // reaches only its 模切 rows. The picked ticket must have such a row, which the expected
            // text below confirms.
            const QString process = spoil(QStringLiteral("select min(r.GZD) from WorkbillGx r join WorkBillMaster w "
                                                         "on w.GZD = r.GZD where w.fstrCustomerid like 'PC%' "
                                                         "and coalesce(r.fdblSbQty, 0) <> 0"),
                                          QStringLiteral("update WorkbillGx set fdblSbQty = fdblSbQty + 1 where GZD = :k "
                                                         "and fstrGx = '模切'"));
            // An outsourcing order line's received quantity off by one.
            const QString received = spoil(QStringLiteral("select min(d.WXD) from Scgl_WaixieDetail d join Scgl_WaixieMaster m "
                                                          "on m.WXD = d.WXD where coalesce(d.fdbl3, 0) <> 0 and m.fstrSupplyID like 'PS%'"),
                                           QStringLiteral("update Scgl_WaixieDetail set fdbl3 = fdbl3 + 1 where WXD = :k"));
            QVERIFY(!note.isEmpty() && !paidReceipt.isEmpty() && !sold.isEmpty() && !process.isEmpty() && !received.isEmpty());
            // One check for all the spoils together, which is why each is searched for by its own
            // words. Nothing is put back afterwards, so a step that needs agreeing ledgers belongs
            // before this block.
            const QString all = plant::CheckLedgers(con).join(u'\n');
            // The one changed money figure must be reported twice: as a stored ticket figure and,
            // in the next check, in the ticket's sales.
            QVERIFY2(all.contains(QLatin1String("ticket figure ") + sold + QLatin1String(" money")), qPrintable(all));
            QVERIFY2(all.contains(QLatin1String("ticket sales of ") + sold), qPrintable(all));
            QVERIFY2(all.contains(QLatin1String("received on outsourcing line ") + received), qPrintable(all));
            QVERIFY2(all.contains(QLatin1String("reported on process row ") + process + QStringLiteral(" 正文 模切")), qPrintable(all));
            QVERIFY2(all.contains(QLatin1String("open amount of delivery note ") + note), qPrintable(all));
            QVERIFY2(all.contains(QLatin1String("open amount (fdblwqJE2) of receipt ") + paidReceipt), qPrintable(all));
            QVERIFY2(all.contains(QLatin1String("finished-goods movements of ROW ")), qPrintable(all));
        }
    }

    // One seed, one plant: again on SQLite, and on PostgreSQL when the run has a server; another
    // seed, another plant.
    void theSeedDecidesThePlant()
    {
        // Makes a plant in a database of its own and answers its fingerprint with the counts added
        // after a bar. A database that cannot be opened is answered as a text too, because a
        // lambda that returns a value cannot use the test macros that leave with a plain return.
        auto plantOf = [](db::Dialect d, int seed) {
            ScratchDb db(d, ScratchDb::Schema::Demo);
            if (!db.ok())
                return QStringLiteral("no database: ") + db.error();
            const plant::Summary s = plant::Generate(db.con(), small(seed));
            // The bills and lines it counts are its own, not the demo company's (whose outsourcing
            // receipts differ between the editions).
            return plant::Fingerprint(db.con()) + QStringLiteral("|%1 bills, %2 lines").arg(s.bills).arg(s.lines);
        };
        const QString first = plantOf(db::Dialect::SQLite, 7);
        // Needed before any comparison: two runs without a database could give the same error text
        // and pass as the same plant.
        QVERIFY(!first.startsWith(QLatin1String("no database")));
        // A second run in a fresh database must give the same text, so nothing but the seed, such
        // as the clock or a row order left open, may reach the fingerprint.
        QCOMPARE(plantOf(db::Dialect::SQLite, 7), first);
        QVERIFY(plantOf(db::Dialect::SQLite, 8) != first);
        // The engines make the same plant, but for the output rows (the fingerprint's last
        // figure, their wages), which only the full edition reports.
        QCOMPARE(first.section(u'|', -2, -2), QStringLiteral("0.00"));
        if (testsupport::postgresAvailable()) {
            const QString full = plantOf(db::Dialect::PostgreSQL, 7);
            // Sections are counted from the end, where the counts are -1 and the wages -2. Of
            // "a|b|0.00|200 bills, 2000 lines" the part from 0 to -3 is "a|b", everything before
            // the wages. A failed database has no bars in its text, gives an empty part here and
            // fails.
            QCOMPARE(full.section(u'|', 0, -3), first.section(u'|', 0, -3));
            QCOMPARE(full.section(u'|', -1), first.section(u'|', -1));
            // The wages are left out of the comparison above, so this makes sure that they differ
            // for the expected reason: the server's plant really has some.
            QVERIFY2(full.section(u'|', -2, -2) != QLatin1String("0.00"), qPrintable(full));
        }
    }
};

// Qt's moc writes the code for a Q_OBJECT class declared in a .cpp into a .moc of the same name,
// which has to be included after the class.
TAVREL_TEST(PlantGeneratorTest);
#include "PlantGeneratorTest.moc"
