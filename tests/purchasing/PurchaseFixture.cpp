/*
 * Sets up the global login state a purchasing test needs, writes orders and receipts straight into
 * their tables, runs the bill audit on them and reads the resulting figures back as short strings.
 * A Session has to exist first, because the inserts date their bills by LoginDate and audit()
 * takes the period and the person from the globals it fills. From there the path is insertOrder,
 * insertReceipt, audit, then one of the readers, whose joined text lets a test compare a whole row
 * at once.
 */
#include "tests/purchasing/PurchaseFixture.h"
#include "platform/data/AuditRoad.h"
#include "tests/support/AuditRoadFixture.h"
#include "core/BillAudit.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "purchasing/PurchaseAudit.h"
#include <QDateTime>

namespace purchasefixture {

// Everything set here is global, so two Sessions must not overlap: the first one destroyed would
// clear the context of the other. The edition follows the engine, Simple on SQLite and Full on
// anything else.
Session::Session(db::Connection &con)
{
    SetCommonConnection(&con);
    SetEdition(con.dialect() == db::Dialect::SQLite ? Edition::Simple : Edition::Full);
    LoginUserName = QStringLiteral("测试员");
    LoginUserId = QStringLiteral("1");
    // The date is the real one of the run, and the period id is its month, so 2026-03-15 gives
    // "202603". A test that overwrites LoginDate afterwards keeps this period id and the periods
    // ensured for today.
    LoginDate = QDate::currentDate();
    CurrentPeriodId = LoginDate.toString(QStringLiteral("yyyyMM"));
    schema::ensureAccountPeriods(con, LoginDate);
    purchase::InstallPurchaseRules();
}

// The edition goes back to Full whatever it was before. The connection is borrowed, so a Session
// has to end before its connection does; declaring it after the connection in the same scope is
// enough.
Session::~Session()
{
    SetBillAuditStep(nullptr);
    ResetLoginContext();
    SetEdition(Edition::Full);
    SetCommonConnection(nullptr);
}

// A column name cannot be bound as a parameter, so callers paste this one into the statement text
// with arg().
QString countColumn(db::Connection &con)
{
    return con.dialect() == db::Dialect::SQLite ? QStringLiteral("fddbl5") : QStringLiteral("fdbl5");
}

void insertOrder(db::Connection &con, const QString &no, const QList<double> &counts, bool audited)
{
    // The fixture stands bills audited with their lines: on the audit road.
    db::AuditRoad road(con);
    const int t = db::dialect::trueFlag(con.dialect());
    con.execute(QStringLiteral("insert into StockOrderMaster (SOD, fstr4, fbitIsCheck, fstrSupplyID, fstrSupplyName, "
                               "fdatMakeDate, fdatCheckDate, fdatJHDate, fdblRMBHL, fstrMakePerson) values (:no, :s, :c, 'S001', '供应商一', :d, :d, :d, 1, '测试员')"),
                {{QStringLiteral("no"), no},
                 {QStringLiteral("s"), audited ? QStringLiteral("已审核") : QStringLiteral("未定")},
                 {QStringLiteral("c"), audited ? t : 0},
                 {QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))}});
    // The single :q fills both the quantity and the edition's count column, so the two agree on
    // every line.
    for (int i = 0; i < counts.size(); ++i)
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into StockOrderDetail (SOD, fintOrder, fstrProductID, fstrProductName, "
                                   "fstrProductStyle, fstrProductUnit, fdblProductQuantity, fdblProductPrice, %1, "
                                   "fdblArriveQuantity) values (:no, :o, :p, :n, '787*1092', '张', :q, 2, :q, 0)")
                        .arg(countColumn(con)),
                    {{QStringLiteral("no"), no},
                     {QStringLiteral("o"), i + 1},
                     {QStringLiteral("p"), QStringLiteral("M%1").arg(i + 1)},
                     {QStringLiteral("n"), QStringLiteral("材料%1").arg(i + 1)},
                     {QStringLiteral("q"), counts[i]}});
    road.finish();
}

// The receipt starts unaudited. The order number stands in the master's fstr3 and again on each
// line that names an order line.
void insertReceipt(db::Connection &con, const QString &no, const QString &orderNo, const QList<ReceiptLine> &lines)
{
    // The fixture stands bills audited with their lines: on the audit road.
    db::AuditRoad road(con);
    // The master row carries the total, so it is summed before the lines are written. Counts of
    // 100 and 50 at price 2 make 300.
    double money = 0;
    for (const ReceiptLine &l : lines)
        money += l.count * 2;
    con.execute(QStringLiteral("insert into IWarehouseMaster (RKD, fstr4, fstrFk, fbitIsCheck, fstrSupplyID, fstrSupplyName, "
                               "fstr3, fdatMakeDate, fdblRMBHL, fdblWbMoney, fdblBillMoney, fstrMakePerson) "
                               "values (:no, '采购入库', '未定', 0, 'S001', '供应商一', :o, :d, 1, :m, :m, '测试员')"),
                {{QStringLiteral("no"), no},
                 {QStringLiteral("o"), orderNo},
                 {QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))},
                 {QStringLiteral("m"), money}});
    for (int i = 0; i < lines.size(); ++i) {
        const ReceiptLine &l = lines[i];
        const double lineMoney = l.count * 2;
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fstrProductName, "
                                   "fstrProductStyle, fstrckid, fstrckName, %1, fdblProductQuantity, fdbl4, fdblProductPrice, "
                                   "fdblProductMoney, fdblslRMBMoney, fdblsl, FstrSrcId, FstrSrcOrder) values (:no, :o, :p, '材料', "
                                   "'787*1092', 'CK1', '原料仓', :c, :c, :stock, 2, :m, :tax, 13, :src, :srcline)")
                        .arg(countColumn(con)),
                    {{QStringLiteral("no"), no},
                     {QStringLiteral("o"), i + 1},
                     {QStringLiteral("p"), QStringLiteral("M%1").arg(l.orderLine > 0 ? l.orderLine : 9)},
                     {QStringLiteral("c"), l.count},
                     {QStringLiteral("stock"), l.count * 10},
                     {QStringLiteral("m"), lineMoney},
                     {QStringLiteral("tax"), lineMoney * 13 / 113},
                     {QStringLiteral("src"), l.orderLine > 0 ? QVariant(orderNo) : QVariant()},
                     {QStringLiteral("srcline"), l.orderLine > 0 ? QVariant(QString::number(l.orderLine)) : QVariant()}});
    }
    road.finish();
}

// Any type other than SOD and LLD falls through to the warehouse receipt in both choices below, so
// a further bill type needs its own branch in each of them.
int audit(const QString &type, const QString &no, bool on)
{
    BillAuditRequest r;
    r.billType = type;
    r.billNo = no;
    r.flag = on ? QStringLiteral("1") : QStringLiteral("0");
    r.periodId = CurrentPeriodId;
    r.checkPerson = LoginUserName;
    r.checkDate = LoginDate;
    r.masterTable = type == QLatin1String("SOD")   ? QStringLiteral("StockOrderMaster")
                    : type == QLatin1String("LLD") ? QStringLiteral("DrawMatMaster")
                                                   : QStringLiteral("IWarehouseMaster");
    r.stateField = type == QLatin1String("SOD")   ? QStringLiteral("fstr4")
                   : type == QLatin1String("LLD") ? QStringLiteral("fstrWorkPeriod")
                                                  : QStringLiteral("fstrFk");
    return RunBillAudit(r).returnValue;
}

// A null arrival reads as 0: an order with 100 arrived on its first line and none on its second
// gives "1:100" and "2:0".
QStringList arrivals(db::Connection &con, const QString &orderNo)
{
    QStringList out;
    auto r = con.exec(QStringLiteral("select fintOrder, coalesce(fdblArriveQuantity, 0) from StockOrderDetail where SOD = :no "
                                     "order by fintOrder"),
                      {{QStringLiteral("no"), orderNo}});
    while (r.next())
        out << QStringLiteral("%1:%2").arg(r.value(0).toInt()).arg(r.value(1).toDouble());
    return out;
}

// Money is fixed to two decimals so that rounding noise does not upset a comparison. A receipt
// without movements gives an empty list.
QStringList movements(db::Connection &con, const QString &receiptNo)
{
    QStringList out;
    auto r = con.exec(QStringLiteral("select fintOrder, fdblSl, fdblJs, fdblMoney, fstrOhID, fstrProductStyle from Kcgl_CalcKc "
                                     "where fstrBillType = 'RKD' and fstrBillNo = :no order by fintOrder"),
                      {{QStringLiteral("no"), receiptNo}});
    while (r.next())
        out << QStringLiteral("%1:%2:%3:%4:%5:%6")
                   .arg(r.value(0).toInt())
                   .arg(r.value(1).toDouble())
                   .arg(r.value(2).toDouble())
                   .arg(r.value(3).toDouble(), 0, 'f', 2)
                   .arg(r.value(4).toString(), r.value(5).toString());
    return out;
}

// An unknown receipt gives a null string, which differs from the "0/0" of a receipt with nothing
// open.
QString openAmounts(db::Connection &con, const QString &receiptNo)
{
    auto r = con.exec(QStringLiteral("select coalesce(fdblwqJE1, 0), coalesce(fdblwqJE2, 0) from IWarehouseMaster where RKD = :no"),
                      {{QStringLiteral("no"), receiptNo}});
    return r.next() ? QStringLiteral("%1/%2").arg(r.value(0).toDouble()).arg(r.value(1).toDouble()) : QString();
}

// Table and column names are pasted into the statement and only the number is bound. Any non-zero
// flag reads as 1, so an audited order gives "已审核:1"; a missing bill gives a null string.
QString state(db::Connection &con, const QString &table, const QString &key, const QString &stateColumn, const QString &no)
{
    auto r = con.exec(QStringLiteral("select %1, coalesce(fbitIsCheck, 0) from %2 where %3 = :no").arg(stateColumn, table, key),
                      {{QStringLiteral("no"), no}});
    return r.next() ? QStringLiteral("%1:%2").arg(r.value(0).toString().trimmed()).arg(r.value(1).toInt() != 0) : QString();
}

} // namespace purchasefixture
