/*
 * Writes outsourcing orders and their receipts straight into the tables, sends a receipt through
 * the real audit, and reads back what the audit left on both. A receipt finds its order by the
 * order number and line number stored as text in its own lines, so the order has to be inserted
 * before the receipt is audited. The audit helper takes no connection and reads the login values,
 * so a session must be in place first.
 */
#include "tests/production/OutReceiptFixture.h"
#include "tests/support/AuditRoadFixture.h"
#include "core/BillAudit.h"
#include "core/LoginContext.h"
#include "platform/data/Connection.h"
#include <QDateTime>

namespace outreceiptfixture {

// The supplier row is inserted only when absent, so a test may add several orders. An unaudited
// order gets state 未定, check flag 0 and a null check date; the three always change together.
void insertOrder(db::Connection &con, const QString &wxd, const QString &gzd, const QList<OrderLine> &lines, bool audited)
{
    con.execute(QStringLiteral("insert into supply (fstrSupplyID, fstrSupplyName, fstrCWTaxGroup, fstrCWsl) "
                               "select 'WX0001', '精工刀模', '11', 17 where not exists "
                               "(select 1 from supply where fstrSupplyID = 'WX0001')"));
    // An audited order carries its check date, as an audit writes it.
    con.execute(QStringLiteral("insert into Scgl_WaixieMaster (WXD, fstr4, fbitIsCheck, fstrSupplyID, fstrSupplyName, "
                               "fstrSupplyContactName, fdatMakeDate, fdblRMBHL, fstrRMBType, fdblWbMoney, fdblBillMoney, "
                               "fstrMakePerson, fstrMemo, fdatCheckDate) values (:no, :st, :c, 'WX0001', '精工刀模', '李工', :d, 1, 'RMB', "
                               "100, 100, '测试员', '加急', :cd)"),
                {{QStringLiteral("no"), wxd},
                 {QStringLiteral("st"), audited ? QStringLiteral("已审核") : QStringLiteral("未定")},
                 {QStringLiteral("c"), audited ? 1 : 0},
                 {QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))},
                 {QStringLiteral("cd"), audited ? QVariant(QDateTime(LoginDate, QTime(0, 0))) : QVariant()}});
    // Lines are numbered from 1 and fall due the day before the login date, so a line with nothing
    // received is already late. The amount is derived: 100 at 2.5 gives 250.
    for (int i = 0; i < lines.size(); ++i)
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into Scgl_WaixieDetail (WXD, fintOrder, fstrProductId, fstrProductName, fstrSrcId, "
                                   "fstrSrcType, fstr2, fstr5, fdblProductQuantity, fdblProductPrice, fdblProductMoney, fdbl3, "
                                   "fdbl4, fdblFaliaoQuantity, fdblJiaoHuoTime) values (:no, :line, :g, '手提袋', :g, '美味食品', "
                                   "'烫金', 'MW-1', :q, :p, :m, :r, 300, 0, :due)"),
                    {{QStringLiteral("no"), wxd},
                     {QStringLiteral("line"), i + 1},
                     {QStringLiteral("g"), gzd},
                     {QStringLiteral("q"), lines[i].quantity},
                     {QStringLiteral("p"), lines[i].price},
                     {QStringLiteral("m"), lines[i].quantity * lines[i].price},
                     {QStringLiteral("r"), lines[i].received},
                     {QStringLiteral("due"), QDateTime(LoginDate.addDays(-1), QTime(0, 0))}});
}

// The header amount is the caller's and is not summed from the lines: lines of 40 and 50 can stand
// under a header of 150.
void insertReceipt(db::Connection &con, const QString &rkd, const QString &wxd, const QList<std::pair<int, double>> &lines,
                   double billMoney)
{
    con.execute(QStringLiteral("insert into IWarehouseMaster (RKD, fstr4, fstrFk, fbitIsCheck, fbitRedOrBlue, fstrSupplyID, "
                               "fstrSupplyName, fdatMakeDate, fstrMakePerson, fdblRMBHL, fdblWbMoney, fdblBillMoney, fstr3) "
                               "values (:no, '发外入库', '未定', 0, 0, 'WX0001', '精工刀模', :d, '测试员', 1, :m, :m, :o)"),
                {{QStringLiteral("no"), rkd},
                 {QStringLiteral("d"), QDateTime(LoginDate, QTime(0, 0))},
                 {QStringLiteral("m"), billMoney},
                 {QStringLiteral("o"), wxd}});
    for (int i = 0; i < lines.size(); ++i)
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into IWarehouseDetail (RKD, fintOrder, fstrProductID, fstrProductName, "
                                   "fstrProductBatch, fdblProductQuantity, fdblProductPrice, fdblWBMoney, fdblProductMoney, "
                                   "FstrSrcId, FstrSrcOrder) values (:no, :line, 'G1', '手提袋', 'MW-1', :q, 1, :q, :q, :o, :ol)"),
                    {{QStringLiteral("no"), rkd},
                     {QStringLiteral("line"), i + 1},
                     {QStringLiteral("q"), lines[i].second},
                     {QStringLiteral("o"), wxd},
                     {QStringLiteral("ol"), QString::number(lines[i].first)}});
}

// A refusal comes back as text and does not stop the test, so callers compare both halves: "0|" is
// a plain success, and a refused receipt gives a value of 1 with the reason after the bar.
QString audit(const QString &rkd, bool on)
{
    BillAuditRequest r;
    r.billType = QStringLiteral("RKD");
    r.billNo = rkd;
    r.flag = on ? QStringLiteral("1") : QStringLiteral("0");
    r.periodId = CurrentPeriodId;
    r.checkPerson = LoginUserName;
    r.checkDate = LoginDate;
    r.masterTable = QStringLiteral("IWarehouseMaster");
    // The receipt's state text is in fstrFk, because fstr4 already holds the kind of receipt.
    r.stateField = QStringLiteral("fstrFk");
    const BillAuditResult res = RunBillAudit(r);
    return QStringLiteral("%1|%2").arg(res.returnValue).arg(res.answer);
}

// A null quantity reads as 0 and the rows come in line order, so the list can be compared
// directly. An order without lines gives an empty list.
QStringList received(db::Connection &con, const QString &wxd)
{
    QStringList out;
    auto r = con.exec(QStringLiteral("select fintOrder, coalesce(fdbl3, 0) from Scgl_WaixieDetail where WXD = :no order by fintOrder"),
                      {{QStringLiteral("no"), wxd}});
    while (r.next())
        out << QStringLiteral("%1:%2").arg(r.value(0).toInt()).arg(r.value(1).toDouble());
    return out;
}

// Null amounts read as 0, so "0/0" means nothing is open, while an empty string means there is no
// such receipt.
QString openAmounts(db::Connection &con, const QString &rkd)
{
    auto r = con.exec(QStringLiteral("select coalesce(fdblwqJE1, 0), coalesce(fdblwqJE2, 0) from IWarehouseMaster where RKD = :no"),
                      {{QStringLiteral("no"), rkd}});
    return r.next() ? QStringLiteral("%1/%2").arg(r.value(0).toDouble()).arg(r.value(1).toDouble()) : QString();
}

} // namespace outreceiptfixture
