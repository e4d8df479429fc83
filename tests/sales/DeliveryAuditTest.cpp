// The delivery note's audit and un-audit in the database (SP_CALC_CKD on the server, the simple
// edition's bookkeeping on SQLite), the running numbers and the stock check.
#include "core/LoginContext.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "sales/Market_DeliverGoods_Rules.h"
#include "tests/sales/DeliveryFixture.h"
#include "tests/support/SecondConnection.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QDateTime>
#include <QTest>

using testsupport::ScratchDb;
using namespace deliveryfixture;
using delivery::StockLine;

// The function's work on the program's database of the engine, rolled back when it ends.
#define DELIVERY_ENV                                                                                                   \
    TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);                                                         \
    db::Connection &con = sdb.con();                                                                                   \
    Session session(con);                                                                                              \
    seed(con)

namespace {
bool isServer(db::Connection &con)
{
    return con.dialect() == db::Dialect::PostgreSQL;
}
} // namespace

class DeliveryAuditTest : public QObject
{
    Q_OBJECT
private slots:
    void auditCycle_data() { testsupport::addEngineRows(); }
    // Audit, un-audit and audit again leave what one audit leaves: movements, the ticket line's
    // delivered and gift quantities, the order line's delivered quantity, the receivable. On the
    // server the line made from the order (the order's own push) counts on the ticket made from
    // that order line too; the simple edition has no order push, its notes name tickets only.
    void auditCycle()
    {
        DELIVERY_ENV;
        insertNote(con, QStringLiteral("CKD1"),
                   {{QStringLiteral("CP1"), 30, 2, QStringLiteral("GZD"), QStringLiteral("G1"), QString(), 60},
                    {QStringLiteral("CP1"), 40, 0, QStringLiteral("YWD"), QStringLiteral("Y1"), QStringLiteral("1"), 80}});
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(audit(QStringLiteral("CKD1"), true).returnValue, 0);
            QCOMPARE(ticketLine(con), isServer(con) ? QStringLiteral("70/2") : QStringLiteral("30/2"));
            // Both editions take the delivered and the given pieces out of the product stock.
            QCOMPARE(movements(con, QStringLiteral("CKD1")), (QStringList{QStringLiteral("1:-32"), QStringLiteral("2:-40")}));
            if (isServer(con)) {
                QCOMPARE(orderSent(con), 40.0);
                QCOMPARE(receivable(con, QStringLiteral("CKD1")), QStringLiteral("140/140"));
            } else {
                // The simple edition books no money; it adds opening rows.
                QCOMPARE(receivable(con, QStringLiteral("CKD1")), QStringLiteral("0/0"));
            }
            QCOMPARE(audit(QStringLiteral("CKD1"), false).returnValue, 0);
            QCOMPARE(ticketLine(con), QStringLiteral("0/0"));
            QVERIFY(movements(con, QStringLiteral("CKD1")).isEmpty());
            QCOMPARE(orderSent(con), 0.0);
            QCOMPARE(receivable(con, QStringLiteral("CKD1")), QStringLiteral("0/0"));
        }
        QCOMPARE(audit(QStringLiteral("CKD1"), true).returnValue, 0);
        // A second audit changes nothing.
        QVERIFY(audit(QStringLiteral("CKD1"), true).returnValue != 0);
        QCOMPARE(ticketLine(con), isServer(con) ? QStringLiteral("70/2") : QStringLiteral("30/2"));
        QCOMPARE(scalar(con, QStringLiteral("select fstr5 from OWarehouseMaster where CKD = 'CKD1'")).toString(),
                 QStringLiteral("已审核"));
    }

    void serverRefusals_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("unaudit");
        QTest::addColumn<QString>("answer");
        QTest::newRow("invoiced quantity") << "update OWarehouseDetail set fstrobligate1 = 5 where CKD = 'CKD1'" << true
                                           << "单据已开发票,不能消审";
        QTest::newRow("returned quantity") << "update OWarehouseDetail set Fdblwidth = 1 where CKD = 'CKD1'" << true
                                           << "单据已退货,不能消审";
        QTest::newRow("money received") << "update OWarehouseMaster set fdblwq2 = 1 where CKD = 'CKD1'" << true
                                        << "单据已收款,不能消审";
        QTest::newRow("voided") << "update OWarehouseMaster set fbitwq3 = 1 where CKD = 'CKD2'" << false
                                << "单据已作废,不能审核";
        QTest::newRow("short stock") << "update OWarehouseDetail set fdblProductQuantity = 101 where CKD = 'CKD2'" << false
                                     << "数量不能大于库存数量,详情:送货单 单号CKD2 第1行 产品CP1 数量101,库存数量90";
    }
    // What the server refuses leaves the note as it was.
    void serverRefusals()
    {
        TAVREL_CLASS_SCRATCH_ROW(sdb, db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        seed(con);
        QFETCH(QString, setup);
        QFETCH(bool, unaudit);
        insertNote(con, QStringLiteral("CKD1"), {{QStringLiteral("CP1"), 10, 0, QStringLiteral("GZD"), QStringLiteral("G1")}});
        insertNote(con, QStringLiteral("CKD2"), {{QStringLiteral("CP1"), 10}});
        QCOMPARE(audit(QStringLiteral("CKD1"), true).returnValue, 0);
        testsupport::executeOnAuditRoad(con, setup);
        const AuditAnswer a = audit(unaudit ? QStringLiteral("CKD1") : QStringLiteral("CKD2"), !unaudit);
        QCOMPARE(a.returnValue, 1);
        QTEST(a.answer, "answer");
        QCOMPARE(ticketLine(con), QStringLiteral("10/0"));
        QVERIFY(movements(con, QStringLiteral("CKD2")).isEmpty());
    }

    void shortStockRefused_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("source");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<bool>("audited");
        QTest::addColumn<QString>("refusal"); // names the note, the line, the item and both figures
        // The simple edition sells what it is told: its notes check no stock.
        for (const auto &[name, engine] : {std::pair{"postgres", int(db::Dialect::PostgreSQL)}}) {
            QTest::addRow("%s/stock 100, all of it", name) << engine << QString() << 100.0 << true << QString();
            QTest::addRow("%s/stock 100, one more", name)
                << engine << QString() << 101.0 << false << "数量不能大于库存数量,详情:送货单 单号CKD1 第1行 产品CP1 数量101,库存数量100";
            QTest::addRow("%s/ticket received 100, all of it", name) << engine << QStringLiteral("G1") << 100.0 << true << QString();
            QTest::addRow("%s/ticket received 100, one more", name)
                << engine << QStringLiteral("G1") << 101.0 << false
                << "数量不能大于库存数量,详情:送货单 单号CKD1 第1行 产品CP1 数量101,工单G1可送数量100";
        }
    }
    // The audit sends no more than there is: the finished-goods stock of a line of no
    // ticket, what the ticket's line received and has not delivered of a ticket's line. A refusal
    // answers as the window's save does and books nothing.
    void shortStockRefused()
    {
        QFETCH(int, dialect);
        QFETCH(QString, source);
        QFETCH(double, quantity);
        QFETCH(bool, audited);
        TAVREL_CLASS_SCRATCH_ROW(sdb, db::Dialect(dialect), ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        seed(con);
        insertNote(con, QStringLiteral("CKD1"),
                   {{QStringLiteral("CP1"), quantity, 0, source.isEmpty() ? QString() : QStringLiteral("GZD"), source}});
        const AuditAnswer a = audit(QStringLiteral("CKD1"), true);
        QCOMPARE(a.returnValue == 0, audited);
        if (!audited)
            QTEST(a.answer, "refusal");
        QCOMPARE(movements(con, QStringLiteral("CKD1")).size(), audited ? 1 : 0);
        QCOMPARE(ticketLine(con), audited && !source.isEmpty() ? QStringLiteral("100/0") : QStringLiteral("0/0"));
    }

    // A note taking 40 back from a ticket line that received 100 and delivered it all lets another
    // 40 go out; un-auditing it would deliver those 40 again past what was received: refused, as
    // its audit would be, and nothing changes.
    void takenBackNoteStaysWhileRedelivered()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        TAVREL_CLASS_SCRATCH_ROW(sdb, db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        seed(con);
        insertNote(con, QStringLiteral("CKD1"), {{QStringLiteral("CP1"), 100, 0, QStringLiteral("GZD"), QStringLiteral("G1")}});
        insertNote(con, QStringLiteral("CKD2"), {{QStringLiteral("CP1"), -40, 0, QStringLiteral("GZD"), QStringLiteral("G1"), {}, -4}});
        insertNote(con, QStringLiteral("CKD3"), {{QStringLiteral("CP1"), 40, 0, QStringLiteral("GZD"), QStringLiteral("G1")}});
        for (const char *no : {"CKD1", "CKD2", "CKD3"})
            QCOMPARE(audit(QLatin1String(no), true).returnValue, 0);
        QCOMPARE(ticketLine(con), QStringLiteral("100/0"));
        const AuditAnswer a = audit(QStringLiteral("CKD2"), false);
        QCOMPARE(a.returnValue, 1);
        QCOMPARE(a.answer, QStringLiteral("数量不能大于库存数量,详情:送货单 单号CKD2 第1行 产品CP1 数量40,工单G1可送数量0"));
        QCOMPARE(ticketLine(con), QStringLiteral("100/0"));
        // Once the second delivery is taken back, so may the note.
        QCOMPARE(audit(QStringLiteral("CKD3"), false).returnValue, 0);
        QCOMPARE(audit(QStringLiteral("CKD2"), false).returnValue, 0);
        QCOMPARE(ticketLine(con), QStringLiteral("100/0"));
    }

    // Two workstations each audit 60 against a ticket line that received 100: the second waits
    // for the first and is refused, so the ticket never delivers more than it received.
    void twoConnectionsShareTheLastStock()
    {
        if (!testsupport::postgresAvailable())
            QSKIP("no PostgreSQL server in this run");
        ScratchDb sdb(db::Dialect::PostgreSQL, ScratchDb::Schema::Migrated);
        QVERIFY2(sdb.ok(), qPrintable(sdb.error()));
        db::Connection &con = sdb.con();
        Session session(con);
        seed(con);
        insertNote(con, QStringLiteral("CKD1"), {{QStringLiteral("CP1"), 60, 0, QStringLiteral("GZD"), QStringLiteral("G1")}});
        insertNote(con, QStringLiteral("CKD2"), {{QStringLiteral("CP1"), 60, 0, QStringLiteral("GZD"), QStringLiteral("G1")}});
        con.begin();
        QCOMPARE(audit(QStringLiteral("CKD1"), true).returnValue, 0);
        QString second;
        int secondValue = -1;
        testsupport::SecondConnection other(sdb.settings(), [&](db::Connection &c) {
            auto r = c.exec(QStringLiteral("select return_value, returnstr from SP_CALC_CKD('1', :k, 'CKD2', 'B', :d)"),
                            {{QStringLiteral("k"), CurrentPeriodId}, {QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))}});
            if (r.next()) {
                secondValue = r.value(0).toInt();
                second = r.value(1).toString();
            }
        });
        // The second audit now waits on the ticket line this transaction holds.
        QVERIFY(other.waitBlockedOrDone(con));
        QVERIFY(!other.finishedEarly());
        con.commit();
        QCOMPARE(other.join(), QString());
        QCOMPARE(secondValue, 1);
        QCOMPARE(second, QStringLiteral("数量不能大于库存数量,详情:送货单 单号CKD2 第1行 产品CP1 数量60,工单G1可送数量40"));
        QCOMPARE(ticketLine(con), QStringLiteral("60/0"));
        QCOMPARE(scalar(con, QStringLiteral("select coalesce(fbitIsCheck, 0) from OWarehouseMaster where CKD = 'CKD2'")).toInt(), 0);
    }

    void runningNumbers_data() { testsupport::addEngineRows(); }
    // Per customer: "00000" first, then the largest digit-only number plus one; other customers
    // and text values do not count; a full range is refused. Per sales kind the same in 6 digits.
    void runningNumbers()
    {
        DELIVERY_ENV;
        QCOMPARE(delivery::NextCustomerNumber(con, QStringLiteral("C1")), QStringLiteral("00000"));
        insertNote(con, QStringLiteral("CKD1"), {});
        con.execute(QStringLiteral("update OWarehouseMaster set fstr8 = '00000', fstrxsfs = '零售', fstrPaymentmode = '000041'"));
        insertNote(con, QStringLiteral("CKD2"), {}, QStringLiteral("C2"));
        con.execute(QStringLiteral("update OWarehouseMaster set fstr8 = '00077' where CKD = 'CKD2'"));
        insertNote(con, QStringLiteral("CKD3"), {});
        con.execute(QStringLiteral("update OWarehouseMaster set fstr8 = 'A-12' where CKD = 'CKD3'"));
        QCOMPARE(delivery::NextCustomerNumber(con, QStringLiteral("C1")), QStringLiteral("00001"));
        QCOMPARE(delivery::NextCustomerNumber(con, QStringLiteral("C2")), QStringLiteral("00078"));
        QCOMPARE(delivery::NextKindNumber(con, QStringLiteral("零售")), QStringLiteral("000042"));
        QCOMPARE(delivery::NextKindNumber(con, QStringLiteral("批发")), QStringLiteral("000000"));
        // The note being numbered does not count itself.
        QCOMPARE(delivery::NextCustomerNumber(con, QStringLiteral("C1"), QStringLiteral("CKD1")), QStringLiteral("00000"));
        con.execute(QStringLiteral("update OWarehouseMaster set fstr8 = '99999' where CKD = 'CKD2'"));
        QVERIFY_THROWS_EXCEPTION(db::DbError, delivery::NextCustomerNumber(con, QStringLiteral("C2")));
    }

    void voidOnlyUnaudited_data() { testsupport::addEngineRows(); }
    // The void flag is written only while the stored note is unaudited, in the engine's spelling
    // of true; an audited note stays as it was.
    void voidOnlyUnaudited()
    {
        DELIVERY_ENV;
        insertNote(con, QStringLiteral("CKD1"), {});
        const QString flag = QStringLiteral("select fbitwq3 from OWarehouseMaster where CKD = 'CKD1'");
        testsupport::executeOnAuditRoad(con, QStringLiteral("update OWarehouseMaster set fbitIsCheck = 1, fbitwq3 = 0"));
        QVERIFY(!delivery::MarkVoided(con, QStringLiteral("CKD1"), !isServer(con)));
        QCOMPARE(scalar(con, flag).toInt(), 0);
        testsupport::executeOnAuditRoad(con, QStringLiteral("update OWarehouseMaster set fbitIsCheck = 0"));
        QVERIFY(delivery::MarkVoided(con, QStringLiteral("CKD1"), !isServer(con)));
        QCOMPARE(scalar(con, flag).toInt(), isServer(con) ? 1 : -1);
        QVERIFY(!delivery::MarkVoided(con, QStringLiteral("CKD9"), !isServer(con)));
    }

    void deleteRefusedUnderFollowUps_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("followUp");
        QTest::addColumn<QString>("refusal"); // empty: the bill goes
        QTest::addColumn<QString>("bill");    // the bill deleted: the note, an invoice made from it, an order or a receipt
        const struct
        {
            const char *name, *followUp, *refusal;
        } rows[] = {
            {"invoiced", "insert into SaleBillMaster (SSD, fbitIsCheck) values ('SSD1', 0); "
                         "insert into SaleBillDetail (SSD, fintOrder, fstrSrcId, fstrProductID) values ('SSD1', 1, 'CKD1', 'CP1')",
             "[CKD_IN_USE] 已被销售发票调用,不好删除"},
            {"received payment", "insert into SaleSettleMaster (SKD, fbitIsCheck) values ('SKD1', 0); "
                                 "insert into SaleSettleDetail (SKD, fintOrder, fstrSrcId) values ('SKD1', 1, 'CKD1')",
             "[CKD_IN_USE] 已被收款单调用,不好删除"},
            {"returned", "insert into ReOWarehouseMaster (ROW, fbitIsCheck, fstrSrcId) values ('ROW1', 0, 'CKD1')",
             "[CKD_IN_USE] 已被退货单调用,不好删除"},
            {"returned on a line", "insert into ReOWarehouseMaster (ROW, fbitIsCheck) values ('ROW1', 0); "
                                   "insert into ReOWarehouseDetail (ROW, fintOrder, fstrSrcId, fstrProductID) values ('ROW1', 1, 'CKD1', 'CP1')",
             "[CKD_IN_USE] 已被退货单调用,不好删除"},
            {"another note's invoice", "insert into SaleBillMaster (SSD, fbitIsCheck) values ('SSD1', 0); "
                                       "insert into SaleBillDetail (SSD, fintOrder, fstrSrcId, fstrProductID) values ('SSD1', 1, 'CKD2', 'CP1')",
             ""},
        };
        const QString invoice = QStringLiteral("insert into SaleBillMaster (SSD, fbitIsCheck) values ('SSD1', 0); "
                                               "insert into SaleBillDetail (SSD, fintOrder, fstrSrcId, fstrProductID) "
                                               "values ('SSD1', 1, 'CKD1', 'CP1'); ");
        for (const auto &[engine, d] : {std::pair{"sqlite", db::Dialect::SQLite}, std::pair{"postgres", db::Dialect::PostgreSQL}}) {
            for (const auto &r : rows)
                QTest::addRow("%s, %s", engine, r.name)
                    << int(d) << QString::fromUtf8(r.followUp) << QString::fromUtf8(r.refusal) << QStringLiteral("CKD1");
            // The invoice made from the note, likewise under a receipt naming it.
            QTest::addRow("%s, invoice received", engine)
                << int(d)
                << invoice + QStringLiteral("insert into SaleSettleMaster (SKD, fbitIsCheck) values ('SKD1', 0); "
                                            "insert into SaleSettleDetail (SKD, fintOrder, fstrSrcId) values ('SKD1', 1, 'SSD1')")
                << QStringLiteral("[SSD_IN_USE] 已被收款单调用,不好删除") << QStringLiteral("SSD1");
            QTest::addRow("%s, invoice alone", engine) << int(d) << invoice.chopped(2) << QString() << QStringLiteral("SSD1");
            // An open order the note names: in its header, as the order of a line, as the source
            // of a line pushed from the order (audited or not).
            const QString order = QStringLiteral("insert into OperationMaster (YWD, fstr5, fbitIsCheck) values ('Y2', '未定', 0); ");
            const QString atNote = QStringLiteral("[YWD_IN_USE] 已被送货单调用,不好删除");
            QTest::addRow("%s, order in a note's header", engine)
                << int(d) << order + QStringLiteral("update OWarehouseMaster set fstr2 = 'Y2' where CKD = 'CKD1'") << atNote
                << QStringLiteral("Y2");
            QTest::addRow("%s, order of a note's ticket line", engine)
                << int(d) << order + QStringLiteral("update OWarehouseDetail set fstrDdId = 'Y2' where CKD = 'CKD1'") << atNote
                << QStringLiteral("Y2");
            QTest::addRow("%s, order an audited note's line came from", engine)
                << int(d)
                << order + QStringLiteral("update OWarehouseDetail set fstrSrcType = 'YWD', FstrSrcId = 'Y2' where CKD = 'CKD1'; "
                                          "update OWarehouseMaster set fbitIsCheck = 1, fstr5 = '已审核' where CKD = 'CKD1'")
                << atNote << QStringLiteral("Y2");
            QTest::addRow("%s, order alone", engine) << int(d) << order.chopped(2) << QString() << QStringLiteral("Y2");
            // A finished-goods receipt a note line came from (audited or not); one whose ticket a
            // note delivers, the note naming the ticket only, goes.
            const QString receipt = QStringLiteral("insert into ProductIWMaster (PKD, fbitIsCheck) values ('PKD1', 0); "
                                                   "insert into ProductIWDetail (PKD, fintOrder, fstr1, fstrProductID) "
                                                   "values ('PKD1', 1, 'G1', 'CP1'); ");
            const QString fromReceipt = QStringLiteral("update OWarehouseDetail set fstrSrcType = 'PKD', fstrSrcKey = 'PKD1' "
                                                       "where CKD = 'CKD1'");
            QTest::addRow("%s, receipt a note's line came from", engine)
                << int(d) << receipt + fromReceipt << QStringLiteral("[PKD_IN_USE] 已被送货单调用,不好删除")
                << QStringLiteral("PKD1");
            QTest::addRow("%s, receipt an audited note's line came from", engine)
                << int(d)
                << receipt + fromReceipt
                       + QStringLiteral("; update OWarehouseMaster set fbitIsCheck = 1, fstr5 = '已审核' where CKD = 'CKD1'")
                << QStringLiteral("[PKD_IN_USE] 已被送货单调用,不好删除") << QStringLiteral("PKD1");
            QTest::addRow("%s, receipt of a delivered ticket", engine)
                << int(d) << receipt.chopped(2) << QString() << QStringLiteral("PKD1");
            // A receipt's advance line matched to the note, or to an invoice.
            const QString matched = QStringLiteral("insert into SaleSettleMaster (SKD, fbitIsCheck) values ('SKD1', 0); "
                                                   "insert into SaleSettleDetail (SKD, fintOrder, fstr4, fstrSrcId, fstrMemo, fdblSkMoney) "
                                                   "values ('SKD1', 1, '预收款', 'SKD0', '%1', 10)");
            QTest::addRow("%s, note an advance line is matched to", engine)
                << int(d) << matched.arg(QStringLiteral("CKD1")) << QStringLiteral("[CKD_IN_USE] 已被收款单调用,不好删除")
                << QStringLiteral("CKD1");
            QTest::addRow("%s, invoice an advance line is matched to", engine)
                << int(d) << invoice + matched.arg(QStringLiteral("SSD1")) << QStringLiteral("[SSD_IN_USE] 已被收款单调用,不好删除")
                << QStringLiteral("SSD1");
        }
        // The simple edition keeps no receipts or payments. An open receipt's advance that a
        // later receipt uses, or a payment pays back, stays; its own lines keep nothing.
        const QString advance = QStringLiteral("insert into SaleSettleMaster (SKD, fbitIsCheck, fdbl3, fdbl4) values ('SKD0', 0, 50, 50); ");
        QTest::addRow("postgres, advance a receipt uses")
            << int(db::Dialect::PostgreSQL)
            << advance + QStringLiteral("insert into SaleSettleMaster (SKD, fbitIsCheck) values ('SKD1', 0); "
                                        "insert into SaleSettleDetail (SKD, fintOrder, fstr4, fstrSrcId, fdblSkMoney) "
                                        "values ('SKD1', 1, '预收款', 'SKD0', 10)")
            << QStringLiteral("[SKD_IN_USE] 已被收款单调用,不好删除") << QStringLiteral("SKD0");
        QTest::addRow("postgres, advance a payment pays back")
            << int(db::Dialect::PostgreSQL)
            << advance + QStringLiteral("insert into StockSettleMaster (FKD, fbitIsCheck) values ('FKD1', 0); "
                                        "insert into StockSettleDetail (FKD, fintOrder, fstr4, fstrSrcId, fdblFKMoney) "
                                        "values ('FKD1', 1, '预收款', 'SKD0', 10)")
            << QStringLiteral("[SKD_IN_USE] 已被付款单调用,不好删除") << QStringLiteral("SKD0");
        QTest::addRow("postgres, advance with lines of its own")
            << int(db::Dialect::PostgreSQL)
            << advance + QStringLiteral("insert into SaleSettleDetail (SKD, fintOrder, fstr4, fstrSrcId, fdblSkMoney) "
                                        "values ('SKD0', 1, '送货单', 'CKD9', 10)")
            << QString() << QStringLiteral("SKD0");
    }
    // An open note that an invoice, a receipt or a return names (audited or not) stays, for any
    // caller: they would go on naming a note that is gone. So does an invoice a receipt names, an
    // open order or finished-goods receipt a note names, and a receipt's advance a later bill uses.
    void deleteRefusedUnderFollowUps()
    {
        QFETCH(QString, followUp);
        QFETCH(QString, refusal);
        QFETCH(QString, bill);
        testsupport::ownScratchDbForNextRow(); // reads on after the refused statement
        DELIVERY_ENV;
        insertNote(con, QStringLiteral("CKD1"), {{QStringLiteral("CP1"), 30, 0, QStringLiteral("GZD"), QStringLiteral("G1")}});
        for (const QString &st : followUp.split(QStringLiteral("; ")))
            testsupport::executeOnAuditRoad(con, st);
        const QString where = bill.startsWith(QLatin1String("CKD"))   ? QStringLiteral("from OWarehouseMaster where CKD = :b")
                              : bill.startsWith(QLatin1String("SSD")) ? QStringLiteral("from SaleBillMaster where SSD = :b")
                              : bill.startsWith(QLatin1String("PKD")) ? QStringLiteral("from ProductIWMaster where PKD = :b")
                              : bill.startsWith(QLatin1String("SKD")) ? QStringLiteral("from SaleSettleMaster where SKD = :b")
                                                                      : QStringLiteral("from OperationMaster where YWD = :b");
        QString raised;
        try {
            con.execute(QStringLiteral("delete ") + where, {{QStringLiteral("b"), bill}});
        } catch (const db::DbError &e) {
            raised = e.message();
        }
        if (refusal.isEmpty())
            QCOMPARE(raised, QString());
        else
            QVERIFY2(raised.startsWith(refusal), qPrintable(raised));
        QCOMPARE(scalar(con, QStringLiteral("select count(*) ") + where, {{QStringLiteral("b"), bill}}).toInt(), refusal.isEmpty() ? 0 : 1);
    }

    void stockCheck_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("srcType");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("gift");
        QTest::addColumn<double>("delivered");
        QTest::addColumn<bool>("passes");
        for (const auto &engine : {std::pair{"postgres", db::Dialect::PostgreSQL}, std::pair{"sqlite", db::Dialect::SQLite}}) {
            const char *name = engine.first;
            const db::Dialect d = engine.second;
            const bool server = d == db::Dialect::PostgreSQL;
            auto row = [&](const char *what) -> QTestData & { return QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(name), QLatin1String(what)))) << int(d); };
            // Ticket line: received 100, minus delivered and gift; equality passes.
            row("ticket equal") << "GZD" << 90.0 << 0.0 << 10.0 << true;
            row("ticket one more") << "GZD" << 91.0 << 0.0 << 10.0 << false;
            // The gift counts on the full edition only.
            row("ticket with gift") << "GZD" << 90.0 << 1.0 << 10.0 << !server;
            if (server) {
                // Product stock: opening 100.
                row("stock equal") << "" << 100.0 << 0.0 << 0.0 << true;
                row("stock one more") << "" << 100.0 << 1.0 << 0.0 << false;
                // An order line is measured against product stock too.
                row("order line") << "YWD" << 101.0 << 0.0 << 0.0 << false;
            } else {
                // The simple edition checks nothing but ticket lines.
                row("typed line") << "" << 500.0 << 0.0 << 0.0 << true;
            }
        }
    }
    void stockCheck()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        db::Connection &con = sdb.con();
        Session session(con);
        seed(con);
        QFETCH(QString, srcType);
        QFETCH(double, quantity);
        QFETCH(double, gift);
        QFETCH(double, delivered);
        QFETCH(bool, passes);
        testsupport::executeOnAuditRoad(con, QStringLiteral("update WorkbillProduct set Fdbl3 = :d where GZD = 'G1'"), {{QStringLiteral("d"), delivered}});
        StockLine l;
        l.srcType = srcType;
        l.srcId = srcType == QLatin1String("GZD") ? QStringLiteral("G1") : srcType == QLatin1String("YWD") ? QStringLiteral("Y1") : QString();
        l.item = QStringLiteral("CP1");
        l.style = QStringLiteral("100*80");
        l.quantity = quantity;
        l.gift = gift;
        const auto rule = isServer(con) ? delivery::StockRule::Full : delivery::StockRule::Simple;
        QCOMPARE(!delivery::FirstShortLine(con, {l}, LoginDate, rule).has_value(), passes);
        // Two lines of one key count together.
        if (passes && quantity > 0) {
            StockLine half = l;
            half.quantity = 1;
            half.gift = 0;
            const bool simpleTyped = !isServer(con) && srcType.isEmpty();
            QCOMPARE(delivery::FirstShortLine(con, {l, half}, LoginDate, rule).has_value(), !simpleTyped);
        }
    }
};

TAVREL_TEST(DeliveryAuditTest);
#include "DeliveryAuditTest.moc"
