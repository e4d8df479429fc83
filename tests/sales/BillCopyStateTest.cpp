// The copy command of the bill windows ("复制", "新采购订单", "新工艺单") on each kind of bill it
// copies: the copy is a new open bill of the one who copies it, whatever state the source is in.
#include "core/BillCopy.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "purchasing/PurchaseAudit.h"
#include "sales/Market_DeliverGoods_Rules.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/AuditRoadFixture.h"
#include <QTest>

using testsupport::ScratchDb;

namespace {

// Points the program's global login state, edition and shared connection at one test connection
// for as long as the object lives. It must not outlive that connection, because the destructor is
// what clears the shared pointer; the test therefore declares it after the scratch database.
struct Session
{
    explicit Session(db::Connection &con)
    {
        SetCommonConnection(&con);
        // The edition follows the dialect, SQLite running as the simple edition and PostgreSQL as
        // the full one, so each copy runs in the edition its row is meant for.
        SetEdition(con.dialect() == db::Dialect::SQLite ? Edition::Simple : Edition::Full);
        // Differs from the source bills' maker, 制单人, so a maker carried over by mistake shows up
        // in the comparison.
        LoginUserName = QStringLiteral("复制人");
        LoginUserId = QStringLiteral("1");
        LoginDate = QDate::currentDate();
        // Derived from the same day that is handed to ensureAccountPeriods, so period and login
        // day agree: 2026-03-31 gives 202603.
        CurrentPeriodId = LoginDate.toString(QStringLiteral("yyyyMM"));
        schema::ensureAccountPeriods(con, LoginDate);
        purchase::InstallPurchaseRules();
        delivery::InstallDeliveryRules();
    }
    ~Session()
    {
        // These settings are process-wide; without the reset the next test would start with this
        // login and a pointer to a connection that may be gone.
        ResetLoginContext();
        SetEdition(Edition::Full);
        SetCommonConnection(nullptr);
    }
};

// One kind of bill, described by table and column names plus SQL text, so that a single test body
// serves them all. The names are spliced into statements as identifiers, while the bill number is
// bound as :no.
struct Kind
{
    const char *name;
    bool serverOnly;   // the simple edition has no window that copies it
    // The column holding the state text differs by kind (fstr4, fstr5 or fstrStatus), which is why
    // it is given here while the other master columns in the state query are fixed.
    const char *master, *key, *detail, *state;
    const char *source; // an audited, printed, closed bill X1 on which follow-ups wrote their figures ({on}: true)
    // Each column has to be non-zero on X1 and 0 on the copy. A field that starts out full on a
    // new bill must therefore be written as a difference.
    const char *followUps; // the figures follow-ups write, of bill :no: each 0 on a new bill
    // Yields a single text, joined from master and detail, so a copy that lost its lines returns
    // no row and cannot match.
    const char *kept;      // what the copy carries, of bill :no
    const char *keptText;
};

// In the purchase order, 100 are ordered, 40 arrived and 60 are outstanding: the source gives 40
// and 100 - 60 = 40. The copy must give 0 and 100 - 100 = 0, so its outstanding quantity has to
// return to the full 100; merely zeroing it would give 100 and fail. The job ticket adds flags and
// quantities per process table, for example 1 + 4 = 5 for 菲林, and its last column is 1 as soon as
// either the print mark or the finish date is set.
const Kind kinds[] = {
    {"purchase order", false, "StockOrderMaster", "SOD", "StockOrderDetail", "fstr4",
     "insert into StockOrderMaster (SOD, fstr4, fbitIsCheck, fbitPrint, fbitbillzf, fstrMakePerson, fdatMakeDate, "
     "fstrCheckPerson, fdatCheckDate, fstrSupplyID) values ('X1', '已审核', {on}, {on}, {on}, '制单人', '2026-01-05', "
     "'审核人', '2026-01-06', 'P1');"
     "insert into StockOrderDetail (SOD, fintOrder, fstrProductID, fdblProductQuantity, fdbl5, fddbl5, fdblArriveQuantity, "
     "fdblNotArriveQuantity) values ('X1', 1, 'M1', 100, 100, 100, 40, 60)",
     "select sum(coalesce(fdblArriveQuantity, 0)), sum(100 - coalesce(fdblNotArriveQuantity, 0)) from StockOrderDetail "
     "where SOD = :no",
     "select m.fstrSupplyID || '/' || d.fstrProductID from StockOrderMaster m join StockOrderDetail d on d.SOD = m.SOD "
     "where m.SOD = :no",
     "P1/M1"},
    {"delivery note", false, "OWarehouseMaster", "CKD", "OWarehouseDetail", "fstr5",
     "insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fbitPrint, fbitbillzf, fbitwq1, fbitwq2, fbitReply, fdblwq2, "
     "fdblwq3, fstrMakePerson, fdatMakeDate, fstrCheckPerson, fdatCheckDate, fstrCustomerID) values ('X1', '已审核', {on}, "
     "{on}, {on}, {on}, {on}, {on}, 50, 20, '制单人', '2026-01-05', '审核人', '2026-01-06', 'C1');"
     "insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fdblProductQuantity, fstrobligate1, Fdblwidth) "
     "values ('X1', 1, 'CP1', 30, 10, 5)",
     "select (select sum(coalesce(fstrobligate1, 0)) from OWarehouseDetail where CKD = :no), "
     "(select sum(coalesce(Fdblwidth, 0)) from OWarehouseDetail where CKD = :no), coalesce(fdblwq2, 0), "
     "coalesce(fdblwq3, 0), coalesce(fbitwq1, 0), coalesce(fbitwq2, 0), coalesce(fbitReply, 0) from OWarehouseMaster "
     "where CKD = :no",
     "select m.fstrCustomerID || '/' || d.fstrProductID from OWarehouseMaster m join OWarehouseDetail d on d.CKD = m.CKD "
     "where m.CKD = :no",
     "C1/CP1"},
    {"quotation", true, "BGJMaster", "BGJ", "BGJDetail", "fstr4",
     "insert into BGJMaster (BGJ, fstr4, fbitIsCheck, fbitPrint, fbitbillzf, fbitManager, fstrStatus, fintVersion, "
     "fstrMakePerson, fdatMakeDate, fstrCheckPerson, fdatCheckDate, fstrCustomerID) values ('X1', '已审核', 1, 1, 1, 1, 1, "
     "7, '制单人', '2026-01-05', '审核人', '2026-01-06', 'C1');"
     "insert into BGJDetail (BGJ, fintOrder, fstrProductID, fdblProductQuantity, Fdbl1, fdblWqClose) "
     "values ('X1', 1, 'CP1', 1000, 600, 400)",
     "select (select sum(coalesce(Fdbl1, 0)) from BGJDetail where BGJ = :no), "
     "(select sum(coalesce(fdblWqClose, 0)) from BGJDetail where BGJ = :no), coalesce(fbitManager, 0), "
     "coalesce(fstrStatus, 0), coalesce(fintVersion, 0) from BGJMaster where BGJ = :no",
     "select m.fstrCustomerID || '/' || d.fstrProductID || '/' || cast(d.fdblProductQuantity as integer) from BGJMaster m "
     "join BGJDetail d on d.BGJ = m.BGJ where m.BGJ = :no",
     "C1/CP1/1000"},
    {"job ticket", true, "WorkBillMaster", "GZD", "WorkbillProduct", "fstrStatus",
     "insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck, fbitPrint, fbitbillzf, fbit4, FBIT5, "
     "fstrPrintID, fdatFinishDate, fstrMakePerson, fdatMakeDate, fstrCheckPerson, fdatCheckDate, fstrCustomerid) values "
     "('X1', '已审核', '工单', 1, 1, 1, 1, 1, '经理', '2026-01-07', '制单人', '2026-01-05', '审核人', '2026-01-06', 'C1');"
     "insert into WorkbillProduct (GZD, fintOrder, fstrProductID, fdblProductQuantity, Fdbl1, Fdbl3, Fdbl7, fbitshow) "
     "values ('X1', 1, 'CP1', 1000, 900, 800, 5, 1);"
     "insert into WorkBillDetail (GZD, fintOrder, fstrProductID, fdblProductQuantity, fbitShow) values ('X1', 1, 'M1', 500, 1);"
     "insert into WorkBillDMGx (GZD, fintOrder, FstrGx, fbitPg, fdblSbQty) values ('X1', 1, '菲林', 1, 4);"
     "insert into WorkBillPGx (GZD, fintOrder, Fstrgy, fbitPg, fdblSbQty) values ('X1', 1, '四色', 1, 1000);"
     "insert into WorkbillGx (GZD, fintOrder, fstrGx, fbitPg, fdblSbQty, fbitShow) values ('X1', 1, '覆膜', 1, 950, 1)",
     "select (select sum(coalesce(Fdbl1, 0)) from WorkbillProduct where GZD = :no), "
     "(select sum(coalesce(Fdbl3, 0)) from WorkbillProduct where GZD = :no), "
     "(select sum(coalesce(Fdbl7, 0)) from WorkbillProduct where GZD = :no), "
     "(select sum(coalesce(fbitshow, 0)) from WorkbillProduct where GZD = :no), "
     "(select sum(coalesce(fbitShow, 0)) from WorkBillDetail where GZD = :no), "
     "(select sum(coalesce(fbitPg, 0) + coalesce(fdblSbQty, 0)) from WorkBillDMGx where GZD = :no), "
     "(select sum(coalesce(fbitPg, 0) + coalesce(fdblSbQty, 0)) from WorkBillPGx where GZD = :no), "
     "(select sum(coalesce(fbitPg, 0) + coalesce(fdblSbQty, 0) + coalesce(fbitShow, 0)) from WorkbillGx where GZD = :no), "
     "coalesce(fbit4, 0), case when fstrPrintID is null and fdatFinishDate is null then 0 else 1 end "
     "from WorkBillMaster where GZD = :no",
     "select m.fstrCustomerid || '/' || p.fstrProductID || '/' || cast(p.fdblProductQuantity as integer) || '/' "
     "|| (select d.fstrProductID from WorkBillDetail d where d.GZD = m.GZD) || '/' "
     "|| (select g.Fstrgy from WorkBillPGx g where g.GZD = m.GZD) || '/' "
     "|| (select g.fstrGx from WorkbillGx g where g.GZD = m.GZD) from WorkBillMaster m "
     "join WorkbillProduct p on p.GZD = m.GZD where m.GZD = :no",
     "C1/CP1/1000/M1/四色/覆膜"},
};

// Returns the columns of the first row only, in select order, or an empty list when the query
// finds nothing. Callers use that to tell a missing bill from one whose figures are 0.
QVariantList rowValues(db::Connection &con, const QString &sql, const QString &no)
{
    QVariantList out;
    auto r = con.exec(sql, {{QStringLiteral("no"), no}});
    if (r.next())
        for (int i = 0; i < r.columnCount(); ++i)
            out << r.value(i);
    return out;
}

} // namespace

// Runs one copy per combination of database and bill kind, each starting from a source bill X1
// that it inserts itself.
class BillCopyStateTest : public QObject
{
    Q_OBJECT
private slots:
    // SQLite gets the two kinds not marked serverOnly and PostgreSQL all four, six rows in total,
    // tagged like "sqlite/delivery note".
    void copyIsOpenAndClean_data()
    {
        QTest::addColumn<int>("dialect");
        // An index into kinds rather than the entry itself, since a plain int needs no metatype
        // declaration to travel through QFETCH.
        QTest::addColumn<int>("kind");
        for (auto [d, e] : {std::pair{db::Dialect::SQLite, "sqlite"}, std::pair{db::Dialect::PostgreSQL, "postgres"}})
            for (int k = 0; k < int(std::size(kinds)); ++k)
                if (d == db::Dialect::PostgreSQL || !kinds[k].serverOnly)
                    QTest::addRow("%s/%s", e, kinds[k].name) << int(d) << k;
    }
    // The copy of an audited, printed bill that follow-ups drew on: open ("未定"), unaudited,
    // unprinted, open for copying, made by the one who copies it, with no checker, check date or
    // audit marks (the audit writes them), and nothing yet received, delivered, ordered, invoiced,
    // returned, paid or reported against it; it carries the party, the items and the quantities.
    // The source keeps its state.
    void copyIsOpenAndClean()
    {
        TAVREL_CLASS_SCRATCH_DB(sdb, ScratchDb::Schema::Migrated);
        QFETCH(int, kind);
        db::Connection &con = sdb.con();
        Session session(con);
        const Kind &k = kinds[kind];
        // A set flag is stored as -1 on SQLite and as 1 on PostgreSQL. Kinds that run only on the
        // server write 1 directly in their source text.
        const QString on = con.dialect() == db::Dialect::SQLite ? QStringLiteral("-1") : QStringLiteral("1");
        // Each semicolon gains a line break so that the script has one statement per line end; a
        // semicolon inside a quoted value would be altered too, so the source texts must not
        // contain one.
        testsupport::executeScriptOnAuditRoad(con, QString::fromUtf8(k.source).replace(QStringLiteral("{on}"), on).replace(u';', QStringLiteral(";\n")));
        const QString master = QLatin1String(k.master), key = QLatin1String(k.key);
        // Checks the starting point: if a figure were already 0 on the source, finding 0 on the
        // copy would prove nothing.
        for (const QVariant &v : rowValues(con, QLatin1String(k.followUps), QStringLiteral("X1")))
            QVERIFY2(v.toDouble() != 0, "the source carries what follow-ups wrote");

        const BillCopyResult r = CopyBill(con, QStringLiteral("X1"), QStringLiteral("复制人"), master, key,
                                          QLatin1String(k.detail));
        QCOMPARE(r.returnValue, 0);
        QVERIFY(!r.newNumber.isEmpty() && r.newNumber != QLatin1String("X1"));
        // Folds seven facts into one text so a single comparison covers them and a failure shows
        // them together. The coalesce calls matter because joining with null makes the whole text
        // null. On PostgreSQL the source reads 已审核/1/1/1/制单人/审核人/dated.
        const QString state = QStringLiteral(
                                  "select coalesce(%1, '') || '/' || coalesce(fbitIsCheck, 0) || '/' || coalesce(fbitPrint, 0) "
                                  "|| '/' || coalesce(fbitbillzf, 0) || '/' || coalesce(fstrMakePerson, '') || '/' "
                                  "|| coalesce(fstrCheckPerson, '<none>') || '/' "
                                  "|| case when fdatCheckDate is null then '<none>' else 'dated' end from %2 where %3 = :no")
                                  .arg(QLatin1String(k.state), master, key);
        QCOMPARE(rowValues(con, state, r.newNumber).value(0).toString(), QStringLiteral("未定/0/0/0/复制人/<none>/<none>"));
        const QVariantList fresh = rowValues(con, QLatin1String(k.followUps), r.newNumber);
        // Without this check, a copy whose master row is missing would leave the loop below
        // nothing to look at, and it would pass.
        QVERIFY(!fresh.isEmpty());
        // Null converts to 0 here, so an unset figure counts as clean. The message numbers figures
        // from 1, in the column order of followUps.
        for (int i = 0; i < fresh.size(); ++i)
            QVERIFY2(fresh[i].toDouble() == 0, qPrintable(QStringLiteral("figure %1 of the copy: %2").arg(i + 1).arg(fresh[i].toString())));
        // Also catches a copy without detail lines, whose sums above are null and pass as 0: the
        // join then finds no row, and value(0) of an empty list turns into an empty text.
        QCOMPARE(rowValues(con, QLatin1String(k.kept), r.newNumber).value(0).toString(), QString::fromUtf8(k.keptText));
        // Section 1, counted from 0, is the check flag: from 已审核/-1/-1 and so on it takes -1. This
        // shows that copying did not un-audit the source.
        QCOMPARE(rowValues(con, state, QStringLiteral("X1")).value(0).toString().section(u'/', 1, 1), QStringLiteral("%1").arg(on));
    }
};

TAVREL_TEST(BillCopyStateTest);
#include "BillCopyStateTest.moc"
