/*
 * Puts a login context and a small set of linked rows into a test database, writes delivery notes
 * straight into their tables, audits them through RunBillAudit and reads back the figures a test
 * wants to compare. A Session has to exist before insertNote and audit, which take the date, user
 * and period from the login globals it fills. The seeded customer, item, ticket and order are the
 * ones that note lines refer to by number. The readers fold two figures into one short string, so
 * a test checks both with a single comparison.
 */
#include "tests/sales/DeliveryFixture.h"
#include "tests/support/AuditRoadFixture.h"
#include "core/BillAudit.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/LoginContext.h"
#include "database/Schema.h"
#include "platform/data/Connection.h"
#include "sales/Market_DeliverGoods_Rules.h"
#include <QDateTime>

namespace deliveryfixture {

// The engine picks the edition: SQLite runs as Simple, everything else as Full. LoginDate is set
// before the period and ensureAccountPeriods, which both use it.
Session::Session(db::Connection &con)
{
    SetCommonConnection(&con);
    SetEdition(con.dialect() == db::Dialect::SQLite ? Edition::Simple : Edition::Full);
    LoginUserName = QStringLiteral("测试员");
    LoginUserId = QStringLiteral("1");
    LoginDate = QDate::currentDate();
    // Year and month of the login day, so 15 March 2026 gives 202603. A test that moves LoginDate
    // later keeps this period, and audit goes on passing it.
    CurrentPeriodId = LoginDate.toString(QStringLiteral("yyyyMM"));
    schema::ensureAccountPeriods(con, LoginDate);
    delivery::InstallDeliveryRules();
}

// Puts the process-wide settings back for the next test. The connection is only borrowed by
// address, so a Session must be declared after its database and thus be destroyed before it.
Session::~Session()
{
    SetBillAuditStep(nullptr);
    ResetLoginContext();
    SetEdition(Edition::Full);
    SetCommonConnection(nullptr);
}

void seed(db::Connection &con)
{
    // The value of a set audit flag differs by engine. The script uses %1 for both the ticket and
    // the order, and the one arg call fills both places.
    const QString on = con.dialect() == db::Dialect::SQLite ? QStringLiteral("-1") : QStringLiteral("1");
    testsupport::executeScriptOnAuditRoad(con, QStringLiteral(
        "insert into Customer (fstrCustomerID, fstrCustomerName, Fstrobligate1, Fstrobligate2, fstrPaymentCondition, "
        "  Fstrfymc, fintDate, fdbl4, fstOfficePhotoNumber, fstrCWTaxGroup, fdbl5) values "
        "  ('C1', '甲印务', 'S1', '张三', '月结30天', '按单据付款', 30, 0, '123', 'VAT13', 13),"
        "  ('C2', '乙包装', 'S1', '张三', '月结30天', '按单据付款', 30, 0, '', 'VAT13', 13);\n"
        "insert into Sale_SaleMan (fstrManCode, fstrManName) values ('S1', '张三');\n"
        "insert into PaymentCondition (PCCode, PCName, PCDate, Pcfashion, fstr1, fdbl1) values "
        "  ('P1', '月结30天', 30, '按单据付款', '付款', 0);\n"
        "insert into Base_CpName (fstrCpid, fstrCpName, fstrCustomerid, fstrCpStyle, fstrCpUnit, fstr1) values "
        "  ('CP1', '彩盒', 'C1', '100*80', '个', 'K9'), ('CP2', '手提袋', 'C1', '300*200', '个', '');\n"
        "insert into CpStockInit (fstrProductID, fstrproductname, fstrproductstyle, fstrCustomerid, fstrdefine, Fdblqcsl) "
        "  values ('CP1', '彩盒', '100*80', 'C1', '', 100);\n"
        "insert into WorkBillMaster (GZD, fstrStatus, fstrbilltype, fbitIsCheck, fstrCustomerid, fstrCustomerName, YWD, "
        "  fstrManualID) values ('G1', '已审核', '工单', %1, 'C1', '甲印务', 'Y1', 'SG1');\n"
        "insert into WorkbillProduct (GZD, fintOrder, fstrCustomerID, fstrCustomerName, fstrProductID, fstrProductName, "
        "  fstrProductStyle, fdblProductQuantity, fstrproductUnit, fdblProductPrice, FdblProductMoney, Fdbl1, Fdbl3, Fdbl7, "
        "  fstrYWD, fstrYwdXh, Fdbl5, Fdbl6, fstr5) values "
        "  ('G1', 1, 'C1', '甲印务', 'CP1', '彩盒', '100*80', 100, '个', 2, 200, 100, 0, 0, 'Y1', '1', 100, 13, 'K9');\n"
        "insert into OperationMaster (YWD, fstr5, fbitIsCheck, fstrCustomerID, fstrCustomerName, fstrFkModeid, fstrFkMode, "
        "  fdblFkTs, fdblFkMonth, fstr2, fdblRMBHL, fstr3, fstr4) values "
        "  ('Y1', '已审核', %1, 'C1', '甲印务', '月结30天', '按单据付款', 30, 0, 'RMB', 1, '张三', 'S1');\n"
        "insert into OperationDetail (YWD, fintOrder, FstrproductId, fstrPrintName, fstrPrintStyle, fstrPrintQuantity, "
        "  fdblPrintPrice, fdblMoney, fdblsendSl, fdblsl) values ('Y1', 1, 'CP1', '彩盒', '100*80', 1000, 2, 2000, 0, 13);\n")
                          .arg(on));
}

// Customer name, salesman, payment terms, item name and style are fixed texts, so a note for C2 or
// a line of CP2 differs only in its code. The price is always 1 and the amount comes from the
// line, whatever the quantity.
void insertNote(db::Connection &con, const QString &no, const QList<Line> &lines, const QString &customer)
{
    // Summed first because the header is inserted before its lines. Two lines with the default
    // amount of 10 give 20; an empty list gives a header with total 0 and no lines.
    double total = 0;
    for (const Line &l : lines)
        total += l.money;
    con.execute(QStringLiteral("insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fbitPrint, fbitwq3, fstrCustomerID, "
                               "fstrCustomerName, fstrSalePerson, fstrFkModeid, fdatMakeDate, fstrMakePerson, fdblRMBHL, "
                               "fdblWbMoney, fdblBillMoney) values (:no, '未定', 0, 0, 0, :c, '甲印务', '张三', '月结30天', :d, "
                               "'测试员', 1, :t, :t)"),
                {{QStringLiteral("no"), no},
                 {QStringLiteral("c"), customer},
                 {QStringLiteral("d"), QDateTime(LoginDate, QTime(9, 0))},
                 {QStringLiteral("t"), total}});
    int order = 0;
    for (const Line &l : lines) {
        ++order;
        // The line's amount fills three columns and srcOrder fills two. The sales order number is
        // set only for source type YWD; a line from a ticket leaves it empty.
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into OWarehouseDetail (CKD, fintOrder, fstrProductID, fstrProductName, "
                                   "fstrProductStyle, fdblProductQuantity, fstrobligate2, fdblProductPrice, fdblProductMoney, "
                                   "Fdbl1, Fddbl1, fstrSrcType, FstrSrcId, fstrDdId, FstrDdOrder, FstrSrcOrder) values "
                                   "(:no, :o, :item, '彩盒', '100*80', :q, :g, 1, :m, :m, :m, :t, :src, :dd, :ddo, :ddo)"),
                    {{QStringLiteral("no"), no},
                     {QStringLiteral("o"), order},
                     {QStringLiteral("item"), l.item},
                     {QStringLiteral("q"), l.quantity},
                     {QStringLiteral("g"), l.gift},
                     {QStringLiteral("m"), l.money},
                     {QStringLiteral("t"), l.srcType},
                     {QStringLiteral("src"), l.srcId},
                     {QStringLiteral("dd"), l.srcType == QLatin1String("YWD") ? l.srcId : QString()},
                     {QStringLiteral("ddo"), l.srcOrder}});
    }
}

// Hands back the return value and message unchecked, so a test can also expect a refusal. Period,
// person and date are the current login globals.
AuditAnswer audit(const QString &no, bool on)
{
    BillAuditRequest r;
    r.billType = QStringLiteral("CKD");
    r.billNo = no;
    r.flag = on ? QStringLiteral("1") : QStringLiteral("0");
    r.periodId = CurrentPeriodId;
    r.checkPerson = LoginUserName;
    r.checkDate = LoginDate;
    r.masterTable = QStringLiteral("OWarehouseMaster");
    r.stateField = QStringLiteral("fstr5");
    const BillAuditResult res = RunBillAudit(r);
    return {res.returnValue, res.answer};
}

// First column of the first row, or an invalid QVariant when the query finds nothing.
QVariant scalar(db::Connection &con, const QString &sql, const QVariantMap &params)
{
    auto r = con.exec(sql, params);
    return r.next() ? r.value(0) : QVariant();
}

// A delivered quantity of 25 with 5 as gift reads "25/5". An empty string means the row is
// missing, which differs from "0/0".
QString ticketLine(db::Connection &con)
{
    auto r = con.exec(QStringLiteral("select coalesce(Fdbl3, 0), coalesce(Fdbl7, 0) from WorkbillProduct "
                                     "where GZD = 'G1' and fintOrder = 1"));
    return r.next() ? QStringLiteral("%1/%2").arg(r.value(0).toDouble()).arg(r.value(1).toDouble()) : QString();
}

// A missing order line also reads as 0, because an invalid QVariant converts to 0.
double orderSent(db::Connection &con)
{
    return scalar(con, QStringLiteral("select coalesce(fdblsendSl, 0) from OperationDetail where YWD = 'Y1' and fintOrder = 1"))
        .toDouble();
}

// Null amounts count as 0; an unknown note number gives an empty string.
QString receivable(db::Connection &con, const QString &no)
{
    auto r = con.exec(QStringLiteral("select coalesce(fdblwq2, 0), coalesce(fdblwq3, 0) from OWarehouseMaster where CKD = :no"),
                      {{QStringLiteral("no"), no}});
    return r.next() ? QStringLiteral("%1/%2").arg(r.value(0).toDouble()).arg(r.value(1).toDouble()) : QString();
}

QStringList movements(db::Connection &con, const QString &no)
{
    QStringList out;
    auto r = con.exec(QStringLiteral("select fintOrder, fdblSl from Kcgl_CalcCPKc where fstrBillType = 'CKD' and fstrBillNo = :no "
                                     "order by fintOrder"),
                      {{QStringLiteral("no"), no}});
    while (r.next())
        out << QStringLiteral("%1:%2").arg(r.value(0).toInt()).arg(r.value(1).toDouble());
    return out;
}

} // namespace deliveryfixture
