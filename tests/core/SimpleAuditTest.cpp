// The simple edition's audit bookkeeping of its seven bill types, on the shipped SQLite schema:
// audit, un-audit and audit again leave the figures of one audit; a failure among the effects
// leaves nothing; a figure that is no number stops the audit.
#include "core/BillAudit.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "core/SimpleAudit.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QTest>

using testsupport::ScratchDb;

namespace {

// The Chinese texts here are plain UTF-8 literals; this turns them into QString for statements,
// answers and expected values.
QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

// One figure read after each step: the query and its value after an audit and after an un-audit.
struct Figure
{
    // Returns one value, in its first row and first column; read() looks at nothing else.
    QString sql;
    QString audited;
    // Not always the value before the first audit: some traces of an audit are meant to stay, such
    // as the checker's name.
    QString open;
};

// The job ticket G1 every bill feeds: one product line (P1, size S, 200 received) and one process
// row.
const char *const kTicket[] = {
    "insert into WorkBillMaster (GZD, fstrStatus, fbitIsCheck, fdatMakeDate) values ('G1', '未定', 0, '2026-03-01 00:00:00')",
    "insert into WorkbillProduct (GZD, fintOrder, fstrProductID, fstrProductStyle, fstrProductName, Fdbl1, Fdbl3, Fdbl7) "
    "values ('G1', 1, 'P1', 'S', '彩盒', 200, 0, 0)",
    "insert into WorkbillGx (GZD, fintOrder, fstrGx, fstrproductid, fbitPg) values ('G1', 1, '覆膜', 'P1', 0)",
    "insert into WorkBillDetail (GZD, fintOrder, fstrProductID, fbitShow) values ('G1', 1, 'M1', 0)",
};

// Brings a database value into one text form, so that expected figures can be written as plain
// strings. Numbers are printed with up to 12 significant digits and no trailing zeros: 100 and
// 100.0 both give 100.
QString text(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("null");
    bool ok = false;
    const double d = v.toDouble(&ok);
    // A text that happens to look like a number is left as it is, so 01 stays 01 and does not
    // become 1.
    if (ok && v.typeId() != QMetaType::QString)
        return QString::number(d, 'g', 12);
    return v.toString();
}

QString read(db::Connection &con, const QString &sql)
{
    auto r = con.exec(sql);
    // A query without rows gives none, while a row holding SQL null gives null, so a failed check
    // tells the two apart.
    return r.next() ? text(r.value(0)) : QStringLiteral("none");
}

// Audits (on) or un-audits one bill through LocalBillAudit(), filling the request the way a bill
// window would. A returnValue of 0 means done and 1 means refused, with the reason in answer.
// Errors of the database come out as exceptions.
BillAuditResult audit(db::Connection &con, const QString &type, const QString &no, bool on)
{
    // Null for quotations (BGJ) and orders (YWD), which are not in this table; the choice of table
    // and state field below depends on it.
    const simpleaudit::BillType *t = simpleaudit::FindBillType(type);
    BillAuditRequest r;
    r.billType = type;
    r.billNo = no;
    r.flag = on ? QStringLiteral("1") : QStringLiteral("0");
    r.checkPerson = u8("审核员");
    // This date lies in period 202603 and is the day for which fresh() sets up the account
    // periods. It reappears as the finish date of an audited ticket.
    r.checkDate = QDate(2026, 3, 12);
    r.periodId = QStringLiteral("202603");
    // Quotations and orders keep no bookkeeping of their own: their windows name table and state.
    r.masterTable = t ? QLatin1String(t->masterTable) : type == QLatin1String("BGJ") ? QStringLiteral("BGJMaster")
                                                                                      : QStringLiteral("OperationMaster");
    r.stateField = t ? QLatin1String(t->stateField) : type == QLatin1String("BGJ") ? QStringLiteral("fstr4") : QStringLiteral("fstr5");
    return LocalBillAudit(con, r);
}

void run(db::Connection &con, const QStringList &statements)
{
    for (const QString &s : statements)
        testsupport::executeOnAuditRoad(con, s);
}

} // namespace

// The macro has to stand at global scope, so it comes after the unnamed namespace. It lets a list
// of figures travel through the test's data table.
Q_DECLARE_METATYPE(QList<Figure>)

class SimpleAuditTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<ScratchDb> m_db;

    // Valid only between fresh() and cleanup(); outside of that m_db is null.
    db::Connection &con() { return m_db->con(); }

    // Gives a slot a new database in the simple edition, holding the ticket G1, not yet finished.
    // Each slot calls it first, before it touches con(), and cleanup() takes everything down
    // again.
    void fresh()
    {
        m_db = std::make_unique<ScratchDb>(db::Dialect::SQLite, ScratchDb::Schema::Migrated);
        QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
        // The common connection is a global pointer into m_db, so cleanup() has to clear it before
        // the database is destroyed.
        SetCommonConnection(&con());
        SetEdition(Edition::Simple);
        schema::ensureAccountPeriods(con(), QDate(2026, 3, 12));
        for (const char *s : kTicket)
            con().execute(QString::fromUtf8(s));
    }

    // The ticket finished (audited), as a note or receipt over it needs.
    void finishTicket()
    {
        // Sets the ticket's state directly and does not go through audit(), so the print name and
        // finish date that a real audit fills in stay untouched. -1 is the value of a set flag.
        testsupport::executeOnAuditRoad(con(), u8("update WorkBillMaster set fbitIsCheck = -1, fstrStatus = '已审核' where GZD = 'G1'"));
    }

    // A delivery note C1 of 100 pieces of the ticket's item, gift as given, and a blank line.
    void deliveryNote(const QString &gift)
    {
        // Without a finished ticket the note's audit is refused, as followUpOverUnfinishedTicket()
        // shows.
        finishTicket();
        run(con(), {u8("insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fstrCustomerID, fstrCustomerName, fdatMakeDate) "
                       "values ('C1', '未定', 0, 'CS0001', '甲印务', '2026-03-10 00:00:00')"),
                    u8("insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductStyle, fstrProductName, "
                       "fstrproductUnit, fdblProductQuantity, fstrobligate2, FstrSrcId) "
                       "values ('C1', 1, 'P1', 'S', '彩盒', '个', 100, '%1', 'G1')")
                        .arg(gift),
                    u8("insert into OWarehouseDetail (CKD, fintOrder, fstrProductID) values ('C1', 2, '')")});
    }

private slots:
    // Qt Test calls this after every test function and data row, also after a failed one.
    void cleanup()
    {
        // failureAmongEffectsLeavesNothing() may stop before it takes its failing effects back;
        // nullptr puts the normal ones in place for the tests that follow.
        SetLocalAuditEffects(QStringLiteral("CKD"), nullptr);
        // Cleared before m_db.reset(), so that the global pointer never outlives the connection it
        // points to.
        SetCommonConnection(nullptr);
        SetEdition(Edition::Full);
        m_db.reset();
    }

    // Each row gives a bill type, its number, the statements that prepare it, and the figures to
    // read. Where a figure has the same value for both states, the row shows something the
    // un-audit leaves in place or something the audit must not touch.
    void auditUnauditAuditAgain_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("no");
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QList<Figure>>("figures");

        QTest::newRow("CKD") << "CKD" << "C1"
                             << QStringList{u8("update WorkBillMaster set fbitIsCheck = -1, fstrStatus = '已审核' where GZD = 'G1'"),
                                            u8("insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fstrCustomerID, "
                                               "fstrCustomerName, fdatMakeDate) values ('C1', '未定', 0, 'CS0001', '甲印务', "
                                               "'2026-03-10 00:00:00')"),
                                            u8("insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductStyle, "
                                               "fstrProductName, fstrproductUnit, fdblProductQuantity, fstrobligate2, FstrSrcId) "
                                               "values ('C1', 1, 'P1', 'S', '彩盒', '个', 100, 5, 'G1')"),
                                            u8("insert into OWarehouseDetail (CKD, fintOrder, fstrProductID) values ('C1', 2, '')")}
                             << QList<Figure>{
                                    {u8("select fstr5 || '/' || fstrCheckPerson from OWarehouseMaster"), u8("已审核/审核员"), u8("未定/审核员")},
                                    {u8("select Fdbl3 from WorkbillProduct"), u8("100"), u8("0")},
                                    {u8("select Fdbl7 from WorkbillProduct"), u8("5"), u8("0")},
                                    {u8("select count(*) from OWarehouseDetail"), u8("1"), u8("1")},
                                    {u8("select fstrCustomerid || '/' || fstrbatch || '/' || substr(fdatPdDate, 1, 10) || '/' "
                                        "|| printf('%g', Fdblqcsl) from CpStockInit"),
                                     u8("CS0001/甲印务/2026-03-09/0"), u8("CS0001/甲印务/2026-03-09/0")},
                                    {u8("select count(*) from CpStockInit"), u8("1"), u8("1")},
                                    {u8("select coalesce(sum(fdblSl), 0) from Kcgl_CalcCPKc"), u8("-105"), u8("0")},
                                    {u8("select coalesce(sum(qmjs), 0) from Stor_Product_View where fstrproductid = 'P1'"),
                                     u8("-105"), u8("0")}};
        // The audit clears the arrived quantity of S1, here 7, and the un-audit does not bring it
        // back. S2 with its 3 shows that other orders are left alone. The line buys M1 for ticket
        // G1, so the M1 rows of the ticket's materials and processes are marked as taken and later
        // opened again, while the process row of P1 stays open throughout. The inner select fixes
        // the order of the joined text.
        QTest::newRow("SOD") << "SOD" << "S1"
                             << QStringList{u8("insert into StockOrderMaster (SOD, fstr4, fbitIsCheck, fdatMakeDate) "
                                               "values ('S1', '未定', 0, '2026-03-10 00:00:00')"),
                                            u8("insert into StockOrderDetail (SOD, fintOrder, fstrProductID, FstrsrcID, fddbl5, "
                                               "fdblArriveQuantity) values ('S1', 1, 'M1', 'G1', 10, 7)"),
                                            u8("insert into StockOrderMaster (SOD, fstr4, fbitIsCheck) values ('S2', '已审核', -1)"),
                                            u8("insert into StockOrderDetail (SOD, fintOrder, fstrProductID, fdblArriveQuantity) "
                                               "values ('S2', 1, 'M9', 3)"),
                                            u8("insert into WorkbillGx (GZD, fintOrder, fstrGx, fstrproductid, fbitShow) "
                                               "values ('G1', 2, '覆膜', 'M1', 0)")}
                             << QList<Figure>{
                                    {u8("select fstr4 from StockOrderMaster where SOD = 'S1'"), u8("已审核"), u8("未定")},
                                    {u8("select fdblArriveQuantity from StockOrderDetail where SOD = 'S1'"), u8("0"), u8("0")},
                                    {u8("select fdblArriveQuantity from StockOrderDetail where SOD = 'S2'"), u8("3"), u8("3")},
                                    {u8("select case when fbitShow <> 0 then 'taken' else 'open' end from WorkBillDetail"),
                                     u8("taken"), u8("open")},
                                    {u8("select group_concat(fstrproductid || ':' || case when coalesce(fbitShow, 0) <> 0 "
                                        "then 'taken' else 'open' end, ',') from (select * from WorkbillGx order by fintOrder)"),
                                     u8("P1:open,M1:taken"), u8("P1:open,M1:open")}};
        // The outsourcing order names ticket G1, the process and its line number 1. Its audit
        // marks that process row as sent out through fbitPg, and the un-audit takes the mark away.
        QTest::newRow("WXD") << "WXD" << "W1"
                             << QStringList{u8("insert into Scgl_WaixieMaster (WXD, fstr4, fbitIsCheck, fdatMakeDate) "
                                               "values ('W1', '未定', 0, '2026-03-10 00:00:00')"),
                                            u8("insert into Scgl_WaixieDetail (WXD, fintOrder, fstrSrcId, fstr2, fintOrder1) "
                                               "values ('W1', 1, 'G1', '覆膜', 1)")}
                             << QList<Figure>{{u8("select fstr4 from Scgl_WaixieMaster"), u8("已审核"), u8("未定")},
                                              {u8("select case when fbitPg <> 0 then 'out' else 'in' end from WorkbillGx"),
                                               u8("out"), u8("in")}};
        // The ticket comes from fresh(), so nothing has to be prepared. Its audit writes the
        // checker and the check date as print name and finish date, and both stay after the
        // un-audit, as does the checker's name. Finishing a ticket makes no opening row in either
        // stock table.
        QTest::newRow("GZD") << "GZD" << "G1" << QStringList{}
                             << QList<Figure>{
                                    {u8("select fstrStatus || '/' || fstrCheckPerson from WorkBillMaster"), u8("已审核/审核员"),
                                     u8("未定/审核员")},
                                    {u8("select fstrPrintID || '/' || substr(fdatFinishDate, 1, 10) from WorkBillMaster"),
                                     u8("审核员/2026-03-12"), u8("审核员/2026-03-12")},
                                    {u8("select count(*) from WorkbillProduct"), u8("1"), u8("1")},
                                    {u8("select (select count(*) from StockInit) + (select count(*) from CpStockInit)"),
                                     u8("0"), u8("0")}};
        QTest::newRow("RKD") << "RKD" << "R1"
                             << QStringList{u8("insert into StockOrderMaster (SOD, fstr4, fbitIsCheck) values ('S1', '已审核', -1)"),
                                            u8("insert into StockOrderDetail (SOD, fintOrder, fstrProductID, fddbl5, "
                                               "fdblArriveQuantity) values ('S1', 1, 'M1', 10, 0)"),
                                            u8("insert into IWarehouseMaster (RKD, fstrFk, fstr4, fbitIsCheck, fdatMakeDate) "
                                               "values ('R1', '未定', '采购入库', 0, '2026-03-10 00:00:00')"),
                                            u8("insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fstrProductStyle, "
                                               "fstrckName, fstrckid, fddbl5, fdbl4, fdstr5, FstrSrcId, FstrSrcOrder) "
                                               "values ('R1', 1, 'M1', '787*1092', '主仓', '01', 4, 400, '令', 'S1', '1')"),
                                            u8("insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fstrProductStyle, "
                                               "fddbl5, fdbl4) values ('R1', 2, 'M2', '787*1092', 1, 100)")}
                             << QList<Figure>{
                                    {u8("select fstrFk from IWarehouseMaster"), u8("已审核"), u8("未定")},
                                    {u8("select fdblArriveQuantity from StockOrderDetail"), u8("4"), u8("0")},
                                    {u8("select fstrohname || '/' || fstrBatch || '/' || substr(fdatPdDate, 1, 10) || '/' || printf('%g', fdblQcsl) "
                                        "from StockInit"),
                                     u8("主仓/令/2026-03-09/0"), u8("主仓/令/2026-03-09/0")},
                                    {u8("select count(*) from StockInit"), u8("1"), u8("1")},
                                    {u8("select coalesce(sum(fdblSl), 0) from Kcgl_CalcKc"), u8("500"), u8("0")}};
        // Drawing 0.5 of M1 lowers the stock to -0.5, so an audit does not need stock to draw
        // from. The opening row takes its unit from the line and its batch from fstr5, is dated
        // March 9, the day before the bill, and stays after the un-audit.
        QTest::newRow("LLD") << "LLD" << "L1"
                             << QStringList{u8("insert into DrawMatMaster (LLD, fstrWorkPeriod, fbitIsCheck, fbitRedOrBlue, "
                                               "fdatMakeDate) values ('L1', '未定', 0, 0, '2026-03-10 00:00:00')"),
                                            u8("insert into DrawMatDetail (LLD, fintOrder, fstrProductID, fstrProductStyle, "
                                               "fstrWarehouseName, fstrWarehouseID, fstrProductUnit, fdblProductQuantity, fstr5) "
                                               "values ('L1', 1, 'M1', '787*1092', '主仓', '01', '吨', 0.5, '张')")}
                             << QList<Figure>{
                                    {u8("select fstrWorkPeriod from DrawMatMaster"), u8("已审核"), u8("未定")},
                                    {u8("select fstrohname || '/' || fstrproductunit || '/' || fstrBatch || '/' "
                                        "|| substr(fdatPdDate, 1, 10) from StockInit"),
                                     u8("主仓/吨/张/2026-03-09"), u8("主仓/吨/张/2026-03-09")},
                                    {u8("select coalesce(sum(fdblSl), 0) from Kcgl_CalcKc"), u8("-0.5"), u8("0")}};
        // The ticket starts with 200 in Fdbl1, but after the audit of 80 the figure is 80, not
        // 280, and after the un-audit it is 0. So it is set anew from the receipts and not added
        // to. The opening row in CpStockInit stays, while the stock goes to 80 and back to 0.
        QTest::newRow("PKD") << "PKD" << "K1"
                             << QStringList{u8("update WorkBillMaster set fbitIsCheck = -1, fstrStatus = '已审核' where GZD = 'G1'"),
                                            u8("insert into ProductIWMaster (PKD, fstrWorkRatio, fbitIsCheck, fdatMakeDate) "
                                               "values ('K1', '未定', 0, '2026-03-10 00:00:00')"),
                                            u8("insert into ProductIWDetail (PKD, fintOrder, fstrProductID, fstrProductStyle, "
                                               "fstrProductName, fddblProductQuantity, fstr1, fddstr2, fdstr3) "
                                               "values ('K1', 1, 'P1', 'S', '彩盒', 80, 'G1', 'CS0001', '甲印务')")}
                             << QList<Figure>{
                                    {u8("select fstrWorkRatio from ProductIWMaster"), u8("已审核"), u8("未定")},
                                    {u8("select Fdbl1 from WorkbillProduct"), u8("80"), u8("0")},
                                    {u8("select count(*) from CpStockInit"), u8("1"), u8("1")},
                                    {u8("select coalesce(sum(qmjs), 0) from Stor_Product_View where fstrproductid = 'P1'"),
                                     u8("80"), u8("0")}};
    }

    void auditUnauditAuditAgain()
    {
        QFETCH(QString, type);
        QFETCH(QString, no);
        QFETCH(QStringList, setup);
        QFETCH(QList<Figure>, figures);
        fresh();
        // The statements run after fresh(), because several of them update or extend the ticket
        // G1.
        run(con(), setup);
        // Reads all the figures and compares each with its audited or its open value. The message
        // names the step, the query and the value found, since the same queries run after every
        // step.
        auto check = [&](bool audited, const char *step) {
            for (const Figure &f : figures)
                QVERIFY2(read(con(), f.sql) == (audited ? f.audited : f.open),
                         qPrintable(QStringLiteral("%1: %2 gave %3").arg(QLatin1String(step), f.sql, read(con(), f.sql))));
        };
        QCOMPARE(audit(con(), type, no, true).returnValue, 0);
        check(true, "audit");
        // The state moves only from the state loaded: a second audit changes nothing.
        QCOMPARE(audit(con(), type, no, true).returnValue, 1);
        // The refused second audit must not book again: for the delivery note the stock stays at
        // -105 and does not go to -210.
        check(true, "audit twice");
        QCOMPARE(audit(con(), type, no, false).returnValue, 0);
        check(false, "un-audit");
        QCOMPARE(audit(con(), type, no, true).returnValue, 0);
        // The same figures as after the first audit. This fails if the un-audit leaves part of a
        // booking behind or the second audit adds to it.
        check(true, "audit again");
    }

    void failureAmongEffectsLeavesNothing()
    {
        fresh();
        deliveryNote(QStringLiteral("5"));
        // Replaces the effects of the delivery note with a function that only throws, as a fault
        // in the middle of an audit would.
        SetLocalAuditEffects(QStringLiteral("CKD"), [](db::Connection &, const BillAuditRequest &) {
            throw db::DbError(QStringLiteral("disk full"));
        });
        // The error has to reach the caller. It is not turned into a refusal with returnValue 1.
        QVERIFY_THROWS_EXCEPTION(db::DbError, audit(con(), QStringLiteral("CKD"), QStringLiteral("C1"), true));
        QCOMPARE(read(con(), QStringLiteral("select fstr5 || '/' || fbitIsCheck from OWarehouseMaster")), u8("未定/0"));
        QCOMPARE(read(con(), QStringLiteral("select Fdbl3 + Fdbl7 from WorkbillProduct")), QStringLiteral("0"));
        // Both lines are still there, the blank one too. A completed audit would leave 1, so this
        // shows that the removal of blank lines is undone with the rest.
        QCOMPARE(read(con(), QStringLiteral("select count(*) from OWarehouseDetail")), QStringLiteral("2"));
        QCOMPARE(read(con(), QStringLiteral("select count(*) from CpStockInit")), QStringLiteral("0"));
        QCOMPARE(read(con(), QStringLiteral("select count(*) from Kcgl_CalcCPKc")), QStringLiteral("0"));
        // Without the fault the same bill audits.
        SetLocalAuditEffects(QStringLiteral("CKD"), nullptr);
        QCOMPARE(audit(con(), QStringLiteral("CKD"), QStringLiteral("C1"), true).returnValue, 0);
        // 100 delivered plus 5 as a gift: the failed attempt has left nothing that would block or
        // double the booking.
        QCOMPARE(read(con(), QStringLiteral("select Fdbl3 + Fdbl7 from WorkbillProduct")), QStringLiteral("105"));
    }

    void giftFigure_data()
    {
        QTest::addColumn<QString>("gift");
        QTest::addColumn<int>("returned");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("delivered");
        QTest::newRow("number") << "5" << 0 << QString() << "100/5";
        QTest::newRow("empty counts 0") << "" << 0 << QString() << "100/0";
        // A gift that is no number refuses the whole note. The answer names the line and repeats
        // the text, and the 100 pieces are not booked either.
        QTest::newRow("no number") << u8("五个") << 1 << u8("第1行的赠送数量不是数字: 五个") << "0/0";
    }

    void giftFigure()
    {
        QFETCH(QString, gift);
        QFETCH(int, returned);
        QFETCH(QString, answer);
        QFETCH(QString, delivered);
        fresh();
        deliveryNote(gift);
        const BillAuditResult r = audit(con(), QStringLiteral("CKD"), QStringLiteral("C1"), true);
        QCOMPARE(r.returnValue, returned);
        QCOMPARE(r.answer, answer);
        // Delivered and gift quantity are read in one text: 100/5 for a gift of 5, 0/0 after a
        // refusal.
        QCOMPARE(read(con(), QStringLiteral("select printf('%g/%g', Fdbl3, Fdbl7) from WorkbillProduct")), delivered);
        // The note's flag has to agree with the answer: 0 after a refusal, -1 after an audit.
        QCOMPARE(read(con(), QStringLiteral("select fbitIsCheck from OWarehouseMaster")), returned ? QStringLiteral("0")
                                                                                                   : QStringLiteral("-1"));
    }

    void ticketNamedByAuditedNoteStaysFinished()
    {
        fresh();
        // The ticket is finished through a real audit here. deliveryNote() then sets the same
        // state once more, which changes nothing.
        QCOMPARE(audit(con(), QStringLiteral("GZD"), QStringLiteral("G1"), true).returnValue, 0);
        deliveryNote(QStringLiteral("0"));
        QCOMPARE(audit(con(), QStringLiteral("CKD"), QStringLiteral("C1"), true).returnValue, 0);
        // The un-audit is refused because the audited note C1 names the ticket in its line. The
        // answer gives the number of the note that has to be un-audited first.
        const BillAuditResult refused = audit(con(), QStringLiteral("GZD"), QStringLiteral("G1"), false);
        QCOMPARE(refused.returnValue, 1);
        QCOMPARE(refused.answer, u8("送货单C1已审核,不能取消完工"));
        QCOMPARE(read(con(), QStringLiteral("select fstrStatus from WorkBillMaster")), u8("已审核"));
        // Once the note is un-audited the ticket may be un-finished.
        QCOMPARE(audit(con(), QStringLiteral("CKD"), QStringLiteral("C1"), false).returnValue, 0);
        QCOMPARE(audit(con(), QStringLiteral("GZD"), QStringLiteral("G1"), false).returnValue, 0);
        QCOMPARE(read(con(), QStringLiteral("select fstrStatus from WorkBillMaster")), u8("未定"));
    }

    // Each setup holds several statements joined by a semicolon and a line break. The test splits
    // them there, so the last one ends without a separator.
    void followUpOverUnfinishedTicket_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("no");
        QTest::addColumn<QString>("setup");
        QTest::newRow("delivery note")
            << "CKD" << "C1"
            << u8("insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fdatMakeDate) values ('C1', '未定', 0, '2026-03-10 00:00:00');\n"
                  "insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductStyle, fdblProductQuantity, FstrSrcId) "
                  "values ('C1', 1, 'P1', 'S', 10, 'G1')");
        QTest::newRow("finished-goods receipt")
            << "PKD" << "K1"
            << u8("insert into ProductIWMaster (PKD, fstrWorkRatio, fbitIsCheck, fdatMakeDate) values ('K1', '未定', 0, '2026-03-10 00:00:00');\n"
                  "insert into ProductIWDetail (PKD, fintOrder, fstrProductID, fstrProductStyle, fddblProductQuantity, fstr1) "
                  "values ('K1', 1, 'P1', 'S', 10, 'G1')");
    }
    // A note or receipt over a ticket not finished is refused and books nothing; once the ticket
    // is finished it audits. A ticket a finished-goods receipt names stays finished.
    void followUpOverUnfinishedTicket()
    {
        QFETCH(QString, type);
        QFETCH(QString, no);
        QFETCH(QString, setup);
        fresh();
        run(con(), setup.split(QStringLiteral(";\n")));
        // fresh() leaves the ticket unfinished, so the first attempt has to fail and name G1 in
        // its answer.
        const BillAuditResult refused = audit(con(), type, no, true);
        QCOMPARE(refused.returnValue, 1);
        QCOMPARE(refused.answer, u8("工单未完工,不能审核,请先单据完工：G1"));
        // No row at all in the stock ledger, so the refusal comes before anything is booked or
        // takes its bookings with it.
        QCOMPARE(read(con(), QStringLiteral("select count(*) from Kcgl_CalcCPKc")), QStringLiteral("0"));
        QCOMPARE(audit(con(), QStringLiteral("GZD"), QStringLiteral("G1"), true).returnValue, 0);
        QCOMPARE(audit(con(), type, no, true).returnValue, 0);
        // Now the other way round: with the follow-up audited, the ticket cannot be un-finished,
        // and the answer names the kind and number of that bill.
        const BillAuditResult kept = audit(con(), QStringLiteral("GZD"), QStringLiteral("G1"), false);
        QCOMPARE(kept.returnValue, 1);
        QCOMPARE(kept.answer, type == QLatin1String("CKD") ? u8("送货单C1已审核,不能取消完工") : u8("成品入库单K1已审核,不能取消完工"));
        // Taking back runs in the reverse order: first the note or receipt, then the ticket. The
        // other order is the one refused just above.
        QCOMPARE(audit(con(), type, no, false).returnValue, 0);
        QCOMPARE(audit(con(), QStringLiteral("GZD"), QStringLiteral("G1"), false).returnValue, 0);
    }

    void followUpKeepsItsSourceAudited_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("sourceNo");
        QTest::addColumn<QString>("follow");
        QTest::addColumn<QString>("followNo");
        QTest::addColumn<QString>("setup");   // the source and its follow-up, neither audited
        QTest::addColumn<QString>("early");   // the answer to the follow-up's audit over the open source
        QTest::addColumn<QString>("refused"); // the answer to the source's un-audit under the follow-up
        const QString orderOpen = u8("销售订单未审核,不能审核,请先审核：Y1");
        // Order Y1 with one line, used by several rows as the source and by the first one as the
        // follow-up.
        const QString order = u8("insert into OperationMaster (YWD, fstr5, fbitIsCheck, fdatMakeDate) "
                                 "values ('Y1', '未定', 0, '2026-03-02 00:00:00');\n"
                                 "insert into OperationDetail (YWD, fintOrder, FstrproductId) values ('Y1', 1, 'P1')");
        // The note can name its order in two places: %1 is the header, %2 and %3 are the order
        // number and line number in the detail row. Each row below fills one place and leaves the
        // other empty.
        const QString note = u8("insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fstr2, fdatMakeDate) "
                                "values ('C1', '未定', 0, '%1', '2026-03-10 00:00:00');\n"
                                "insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductStyle, fdblProductQuantity, fstrDdId, "
                                "FstrDdOrder) values ('C1', 1, 'P1', 'S', 10, '%2', '%3')");
        // The order line gets the quotation's number in fstr3 through the last statement; this is
        // the link that the checks follow.
        QTest::newRow("order over quotation")
            << "BGJ" << "B1" << "YWD" << "Y1"
            << u8("insert into BGJMaster (BGJ, fstr4, fbitIsCheck, fdatMakeDate) values ('B1', '未定', 0, '2026-03-01 00:00:00');\n"
                  "insert into BGJDetail (BGJ, fintOrder, fstrProductID) values ('B1', 1, 'P1');\n")
                   + order + u8(";\nupdate OperationDetail set fstr3 = 'B1' where YWD = 'Y1'")
            << u8("报价单未审核,不能审核,请先审核：B1") << u8("单据已被销售订单调用,不能消审,请先消审订单号：Y1");
        QTest::newRow("ticket over order")
            << "YWD" << "Y1" << "GZD" << "G1" << order + u8(";\nupdate WorkbillProduct set fstrYWD = 'Y1', fstrYwdXh = '1' where GZD = 'G1'")
            << orderOpen << u8("单据已被工艺单调用,不能消审,请先消审工艺单号：G1");
        QTest::newRow("note over order in its header")
            << "YWD" << "Y1" << "CKD" << "C1" << order + u8(";\n") + note.arg(u8("Y1"), QString(), QString())
            << orderOpen << u8("单据已被送货单调用,不能消审,请先消审送货单号：C1");
        // The same answers as for the link in the header: a note that names its order only in a
        // line must hold the order just as firmly.
        QTest::newRow("note over order line")
            << "YWD" << "Y1" << "CKD" << "C1" << order + u8(";\n") + note.arg(QString(), u8("Y1"), u8("1"))
            << orderOpen << u8("单据已被送货单调用,不能消审,请先消审送货单号：C1");
        QTest::newRow("receipt over outsourcing order")
            << "WXD" << "W1" << "RKD" << "R1"
            << u8("insert into Scgl_WaixieMaster (WXD, fstr4, fbitIsCheck, fdatMakeDate) values ('W1', '未定', 0, '2026-03-02 00:00:00');\n"
                  "insert into Scgl_WaixieDetail (WXD, fintOrder, fstr2, fstrSrcId, fintOrder1) values ('W1', 1, '覆膜', 'G1', 1);\n"
                  "insert into IWarehouseMaster (RKD, fstrFk, fbitIsCheck, fstr4, fdatMakeDate) "
                  "values ('R1', '未定', 0, '发外入库', '2026-03-10 00:00:00');\n"
                  "insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fdblProductQuantity, FstrSrcId, FstrSrcOrder) "
                  "values ('R1', 1, 'P1', 10, 'W1', '1')")
            << u8("发外加工单未审核,不能审核,请先审核发外加工单号：W1") << u8("单据已被调用,不能消审");
    }
    // As on the server: a follow-up is audited only over an audited source, and the source stays
    // audited while an audited follow-up names it; with the follow-up un-audited it goes again.
    void followUpKeepsItsSourceAudited()
    {
        QFETCH(QString, source);
        QFETCH(QString, sourceNo);
        QFETCH(QString, follow);
        QFETCH(QString, followNo);
        QFETCH(QString, setup);
        QFETCH(QString, early);
        QFETCH(QString, refused);
        fresh();
        run(con(), setup.split(QStringLiteral(";\n")));
        // Both bills are still open, so the follow-up's audit has to be refused with the text that
        // names the source.
        const BillAuditResult first = audit(con(), follow, followNo, true);
        QCOMPARE(first.returnValue, 1);
        QCOMPARE(first.answer, early);
        // From here on the order of steps is the rule itself: source, then follow-up to audit;
        // follow-up, then source to un-audit.
        QCOMPARE(audit(con(), source, sourceNo, true).returnValue, 0);
        QCOMPARE(audit(con(), follow, followNo, true).returnValue, 0);
        const BillAuditResult kept = audit(con(), source, sourceNo, false);
        QCOMPARE(kept.returnValue, 1);
        QCOMPARE(kept.answer, refused);
        QCOMPARE(audit(con(), follow, followNo, false).returnValue, 0);
        QCOMPARE(audit(con(), source, sourceNo, false).returnValue, 0);
    }

    void windowLineKeyDecidesBlankLines()
    {
        // The window's key column decides: a line with an item id but no name is blank by the name.
        fresh();
        deliveryNote(QStringLiteral("0"));
        con().execute(u8("insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductName) values ('C1', 3, 'P2', '')"));
        // The request is filled by hand, because audit() has no way to set lineKeyField.
        BillAuditRequest r;
        r.billType = QStringLiteral("CKD");
        r.billNo = QStringLiteral("C1");
        r.flag = QStringLiteral("1");
        r.checkPerson = u8("审核员");
        r.checkDate = QDate(2026, 3, 12);
        r.masterTable = QStringLiteral("OWarehouseMaster");
        r.stateField = QStringLiteral("fstr5");
        r.lineKeyField = QStringLiteral("fstrProductName");
        QCOMPARE(LocalBillAudit(con(), r).returnValue, 0);
        QCOMPARE(read(con(), QStringLiteral("select group_concat(fintOrder) from OWarehouseDetail")), QStringLiteral("1"));
        r.lineKeyField = QStringLiteral("x; drop table OWarehouseDetail");
        r.flag = QStringLiteral("0");
        // A key that is no column name makes the un-audit throw, and the note must stay audited
        // with its flag at -1.
        QVERIFY_THROWS_EXCEPTION(db::DbError, LocalBillAudit(con(), r));
        QCOMPARE(read(con(), QStringLiteral("select fbitIsCheck from OWarehouseMaster")), QStringLiteral("-1"));
    }
};

TAVREL_TEST(SimpleAuditTest);
#include "SimpleAuditTest.moc"
