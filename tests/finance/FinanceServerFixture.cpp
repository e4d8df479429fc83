/*
 * Writes the rows of receipts, payments and their open items with plain SQL, runs the audit
 * functions on them and reads the resulting figures back as text. seed() comes first, since
 * insertReceipt() and insertPayment() refer to the documents and advances it creates. Every bill,
 * the two seeded advances included, is written by insertBill(). A test then calls calc() to audit
 * or un-audit a bill and compares ledger() before and after. The functions share no state but the
 * connection passed in and the day kDay.
 */
#include "tests/finance/FinanceServerFixture.h"
#include "platform/data/Connection.h"
#include "tests/support/AuditRoadFixture.h"
#include <QDateTime>

namespace financefixture {

namespace {
// Day of every bill and money line and of each audit run by calc(). It must stay inside the period
// '202506' that calc() passes, and seed() prepares the account period of this day, so the three
// change together.
const QString kDay = QStringLiteral("2025-06-10");

// Fixes two decimals so that figures compare as text whatever scale the column has: 300 becomes
// "300.00" and 12.5 becomes "12.50". A null or a value that is no number reads as "0.00".
QString num(const QVariant &v)
{
    return QString::number(v.toDouble(), 'f', 2);
}
} // namespace

// First column of the first row; further rows and columns are ignored. Without a row it returns an
// invalid QVariant, whose toString() is empty, so a caller that must tell "no row" from "empty
// value" has to check isValid().
QVariant scalar(db::Connection &con, const QString &sql, const QVariantMap &params)
{
    auto r = con.exec(sql, params);
    return r.next() ? r.value(0) : QVariant();
}

// Deletes before inserting, so a name set twice keeps only the last value and an option the
// database already holds is replaced, not doubled.
void setOption(db::Connection &con, const QString &name, const QString &value)
{
    con.execute(QStringLiteral("delete from CodeRuls where ProjName = :n"), {{QStringLiteral("n"), name}});
    con.execute(QStringLiteral("insert into CodeRuls (ProjName, CodeRuls) values (:n, :v)"),
                {{QStringLiteral("n"), name}, {QStringLiteral("v"), value}});
}

// Writes header, detail lines and money lines in that order, all under the number no. The bill
// starts unaudited, with its state column at '未定'. Text fields are cut at '|', so no value may
// contain one; a field left out reads as empty and an amount that can't be parsed as 0.
void insertBill(db::Connection &con, bool receipt, const QString &no, const QString &party, const QStringList &lines,
                const QStringList &money, bool advance, double advanceAmount)
{
    // The bill money is summed from the third field of the money lines, not passed in: "现金||300|"
    // and "库存票据|应收票据|400|P1" give 700. The detail lines don't enter into it, so a caller has to
    // keep the two sides in step.
    double total = 0;
    for (const QString &m : money)
        total += m.section(u'|', 2, 2).toDouble();
    // One map serves both header statements. :m fills fdbl1 and fdblBillMoney, and :adv fills
    // fdbl3 and fdbl4 alike, so an advance starts wholly unused; fdbl4 is the figure ledger()
    // reads later.
    const QVariantMap head{{QStringLiteral("no"), no},
                           {QStringLiteral("p"), party},
                           {QStringLiteral("m"), total},
                           {QStringLiteral("fk"), advance ? 1 : 0},
                           {QStringLiteral("adv"), advanceAmount},
                           {QStringLiteral("d"), kDay}};
    // Receipts and payments keep the same facts in different columns: the state is fstr1 on a
    // receipt but fstrManualID on a payment. The updates at the end of seed() rely on that same
    // pair.
    if (receipt)
        con.execute(QStringLiteral("insert into SaleSettleMaster (SKD, fstrBillType, fstrCustomerID, fstrCustomerName, fstr1, "
                                   "fbitFk, fdbl1, fdbl3, fdbl4, fdblRMBHL, fdblBillMoney, fstrMakePerson, fdatMakeDate) "
                                   "values (:no, '客户', :p, :p, '未定', :fk, :m, :adv, :adv, 1, :m, '测试员', cast(:d as date))"),
                    head);
    else
        con.execute(QStringLiteral("insert into StockSettleMaster (FKD, fstrBillType, fstrSupplyID, fstrSupplyName, fstrManualID, "
                                   "fstrFeeType, fbitFk, fdbl1, fdbl3, fdbl4, fdblRMBHL, fdblBillMoney, fstrMakePerson, "
                                   "fdatMakeDate) values (:no, '供应商', :p, :p, '未定', '货款', :fk, :m, :adv, :adv, 1, :m, "
                                   "'测试员', cast(:d as date))"),
                    head);
    // Lines are numbered from 1 in list order, because ++order runs before the value is stored.
    int order = 0;
    for (const QString &l : lines) {
        // "预收款|SKD0|150|CKD1" splits into kind, source, amount and matched document. value() gives
        // an empty string past the end, so a short line doesn't fail here.
        const QStringList f = l.split(u'|');
        const QVariantMap v{{QStringLiteral("no"), no},
                            {QStringLiteral("o"), ++order},
                            {QStringLiteral("k"), f.value(0)},
                            {QStringLiteral("s"), f.value(1)},
                            {QStringLiteral("a"), f.value(2).toDouble()},
                            {QStringLiteral("x"), f.value(3)}};
        // Detail lines go through executeOnAuditRoad(), as do the updates that mark the seeded
        // advances audited; the header and the money lines use plain execute(). The matched
        // document lands in fstrMemo on a receipt and in fstr1 on a payment.
        if (receipt)
            testsupport::executeOnAuditRoad(con, QStringLiteral("insert into SaleSettleDetail (SKD, fintOrder, fstr4, fstrSrcId, fdblSkMoney, fstrMemo) "
                                       "values (:no, :o, :k, :s, :a, :x)"),
                        v);
        else
            testsupport::executeOnAuditRoad(con, QStringLiteral("insert into StockSettleDetail (FKD, fintOrder, fstr4, fstrSrcId, fdblFKMoney, fstr1) "
                                       "values (:no, :o, :k, :s, :a, :x)"),
                        v);
    }
    // Each money line becomes one WasteBook row with the amount on one side only: CwInMoney for a
    // receipt, CwOutMoney for a payment, 0 on the other. A fourth field makes it a bill of
    // exchange, with the memo '承兑汇票' and a due date of 2025-12-10; without it both stay null.
    for (const QString &m : money) {
        const QStringList f = m.split(u'|');
        con.execute(QStringLiteral("insert into WasteBook (BillNo, FdatMakeDate, fstrMemo, CwName, CwBankName, CwNo, CwInMoney, "
                                   "CwOutMoney, fstrMakePerson, fstrPjName, fdatDq, fstr1) values (:no, cast(:d as date), :p, :k, "
                                   ":acc, :n, :in, :out, '测试员', :memo, :due, '0')"),
                    {{QStringLiteral("no"), no},
                     {QStringLiteral("d"), kDay},
                     {QStringLiteral("p"), party},
                     {QStringLiteral("k"), f.value(0)},
                     {QStringLiteral("acc"), f.value(1)},
                     {QStringLiteral("n"), f.value(3)},
                     {QStringLiteral("in"), receipt ? f.value(2).toDouble() : 0.0},
                     {QStringLiteral("out"), receipt ? 0.0 : f.value(2).toDouble()},
                     {QStringLiteral("memo"), f.value(3).isEmpty() ? QVariant() : QVariant(QStringLiteral("承兑汇票"))},
                     {QStringLiteral("due"), f.value(3).isEmpty() ? QVariant() : QVariant(QDateTime(QDate(2025, 12, 10), QTime(0, 0)))}});
    }
}

// Only "FKD" selects the payment function; any other type runs the receipt one. The flag is '1' to
// audit and '0' to un-audit. The result joins the number and the text as "value|text", and is
// empty when the function returns no row.
QString calc(db::Connection &con, const QString &type, const QString &no, bool audit)
{
    auto r = con.exec(QStringLiteral("select return_value, returnstr from SP_CALC_%1(:f, '202506', :no, '审核员', cast(:d as timestamp))")
                          .arg(type == QLatin1String("FKD") ? QStringLiteral("FKD") : QStringLiteral("SKD")),
                      {{QStringLiteral("f"), audit ? QStringLiteral("1") : QStringLiteral("0")},
                       {QStringLiteral("no"), no},
                       {QStringLiteral("d"), kDay}});
    return r.next() ? QStringLiteral("%1|%2").arg(r.value(0).toInt()).arg(r.value(1).toString()) : QString();
}

void seed(db::Connection &con)
{
    // The bills are audited and un-audited on kDay: its account period is there, open.
    con.execute(QStringLiteral("select ensure_account_periods(cast(:d as date))"), {{QStringLiteral("d"), kDay}});
    // Documents start with nothing settled, but store it in two ways. CKD1, RKD1 and CFD1 hold the
    // amount still open (1000, 900, 500), while SSD1 holds the amount received, 0, so its open
    // figure is 800 - 0 = 800.
    const QStringList sql{
        QStringLiteral("insert into Bank (Banks, BankName, BankCount) values ('01', '工商银行', '6222001'), ('02', '建设银行', '6227002')"),
        QStringLiteral("insert into CwBalance (CwName, CwMoney) values ('现金', 1000), ('工商银行', 5000), ('应收票据', 0), ('应付票据', 0)"),
        QStringLiteral("insert into CustomerINIT (fstrCustomerID, fstrCustomerName, fdblQmsl, fdblQmykp, Fdbl1, fdblbalancewai) "
                       "values ('C1', '客户一', 300, 200, 300, 500)"),
        QStringLiteral("insert into OWarehouseMaster (CKD, fstr5, fbitIsCheck, fstrCustomerID, fstrCustomerName, fdblBillMoney, "
                       "fdblwq2, fdblwq3, fdatMakeDate, fdatJsdate, fdatCheckDate) values ('CKD1', '已审核', 1, 'C1', '客户一', "
                       "1000, 1000, 1000, '2025-05-01', '2025-06-01', '2025-06-01')"),
        QStringLiteral("insert into SaleBillMaster (SSD, fstr3, fbitIsCheck, fstrCustomerID, fstrCustomerName, fdblBillMoney, "
                       "fdblSkMoney, fdatMakeDate, fdatjsDate) values ('SSD1', '已审核', 1, 'C1', '客户一', 800, 0, '2025-05-02', "
                       "'2025-06-02')"),
        QStringLiteral("insert into SupplyINIT (fstrSupplyID, fstrSupplyName, fdblQmsl, fdblQmykp, Fdbl1, fdblbalancewai) "
                       "values ('S1', '供应商一', 400, 200, 400, 600)"),
        QStringLiteral("insert into IWarehouseMaster (RKD, fstr4, fstrFk, fbitIsCheck, fstrSupplyID, fstrSupplyName, fdblBillMoney, "
                       "fdblwqJE1, fdblwqJE2, fdatMakeDate, fdatJsdate) values ('RKD1', '采购入库', '已审核', 1, 'S1', '供应商一', "
                       "900, 900, 900, '2025-05-03', '2025-06-03')"),
        QStringLiteral("insert into Cggl_CgglFareMaster (CFD, fstr5, fbitIsCheck, fstrSupplyID, fstrSupplyName, fdblBillMoney, "
                       "fdblwqje1, fdatMakeDate, fdatjsDate) values ('CFD1', '已审核', 1, 'S1', '供应商一', 500, 500, '2025-05-04', "
                       "'2025-06-04')"),
    };
    for (const QString &s : sql)
        con.execute(s);
    // The advances reuse insertBill() with no detail lines. The money line equals the advance, 200
    // here and 300 for the payment, so the header total and the unused rest start out equal.
    insertBill(con, true, QStringLiteral("SKD0"), QStringLiteral("C1"), {}, {QStringLiteral("现金||200|")}, true, 200);
    insertBill(con, false, QStringLiteral("FKD0"), QStringLiteral("S1"), {}, {QStringLiteral("电汇|工商银行|300|")}, true, 300);
    // The two advances have no lines: their audit changes only their state.
    testsupport::executeOnAuditRoad(con, QStringLiteral("update SaleSettleMaster set fbitIsCheck = 1, fstr1 = '已审核', fdatCheckDate = cast(:d as date) "
                               "where SKD = 'SKD0'"),
                {{QStringLiteral("d"), kDay}});
    testsupport::executeOnAuditRoad(con, QStringLiteral("update StockSettleMaster set fbitIsCheck = 1, fstrManualID = '已审核', fdatCheckDate = cast(:d as date) "
                               "where FKD = 'FKD0'"),
                {{QStringLiteral("d"), kDay}});
}

// The lines other than the advance add up to the money received: 100 + 600 = 300 + 400 = 700. The
// 150 from SKD0 comes on top and leaves 200 - 150 = 50 of that advance. The basis is written as
// the line kind as it stands, and any text but "销售发票" points to CKD1.
void insertReceipt(db::Connection &con, const QString &basis)
{
    const QString doc = basis == QStringLiteral("销售发票") ? QStringLiteral("SSD1") : QStringLiteral("CKD1");
    insertBill(con, true, QStringLiteral("SKD1"), QStringLiteral("C1"),
               {QStringLiteral("期初应收|QCYS|100|"), basis + QStringLiteral("|") + doc + QStringLiteral("|600|"),
                QStringLiteral("预收款|SKD0|150|") + doc},
               {QStringLiteral("现金||300|"), QStringLiteral("库存票据|应收票据|400|P1")});
}

// Mirrors insertReceipt() on the supplier side: 100 + 250 = 150 + 200 = 350 is paid in money, and
// 200 of the 300 in FKD0 is used on the same document. Any basis but "采购发票" points to RKD1.
void insertPayment(db::Connection &con, const QString &basis)
{
    const QString doc = basis == QStringLiteral("采购发票") ? QStringLiteral("CFD1") : QStringLiteral("RKD1");
    insertBill(con, false, QStringLiteral("FKD1"), QStringLiteral("S1"),
               {QStringLiteral("期初应付|QCYF|100|"), basis + QStringLiteral("|") + doc + QStringLiteral("|250|"),
                QStringLiteral("预付款|FKD0|200|") + doc},
               {QStringLiteral("电汇|工商银行|150|"), QStringLiteral("支票|应付票据|200|Q1")});
}

// Gives one "name=rows" text per query in a fixed order, with '/' between columns and ',' between
// rows. Customer figures of 300 and 500 read "C1=300.00/500.00", and a query without rows leaves
// just the name, as in "held=". Comparing the whole list also shows figures that an audit should
// have left alone.
QStringList ledger(db::Connection &con)
{
    QStringList out;
    auto add = [&](const QString &name, const QString &sql) {
        // The column count is taken from the SQL text: commas before the first " from " plus one,
        // so "select SKD, fdbl4 from ..." gives 2. Commas after it, as in function arguments,
        // don't count, but a select list that calls a function with two arguments would be
        // miscounted.
        auto r = con.exec(sql);
        // Every column is named in the select list, one comma apart.
        const int columns = int(sql.section(QStringLiteral(" from "), 0, 0).count(u',')) + 1;
        QStringList parts;
        while (r.next()) {
            QStringList row;
            for (int i = 0; i < columns; ++i) {
                const QVariant v = r.value(i);
                // Text is trimmed so that padding doesn't enter the comparison; every other type
                // is formatted as a number by num(). A date column would therefore not read as a
                // date and needs a cast to text in the query.
                row << (v.typeId() == QMetaType::QString ? v.toString().trimmed() : num(v));
            }
            parts << row.join(u'/');
        }
        out << name + u'=' + parts.join(u',');
    };
    add(QStringLiteral("C1"), QStringLiteral("select Fdbl1, fdblbalancewai from CustomerINIT where fstrCustomerID = 'C1'"));
    add(QStringLiteral("CKD1"), QStringLiteral("select fdblwq2, fdblwq3 from OWarehouseMaster where CKD = 'CKD1'"));
    // SaleBillMaster stores what was received, so the open amount is computed here to be
    // comparable with the other documents.
    add(QStringLiteral("SSD1"), QStringLiteral("select fdblBillMoney - fdblSkMoney from SaleBillMaster where SSD = 'SSD1'"));
    add(QStringLiteral("advances"), QStringLiteral("select SKD, fdbl4 from SaleSettleMaster where fbitFk = 1 order by SKD"));
    add(QStringLiteral("S1"), QStringLiteral("select Fdbl1, fdblbalancewai from SupplyINIT where fstrSupplyID = 'S1'"));
    add(QStringLiteral("RKD1"), QStringLiteral("select fdblwqJE1, fdblwqJE2 from IWarehouseMaster where RKD = 'RKD1'"));
    add(QStringLiteral("CFD1"), QStringLiteral("select fdblwqje1 from Cggl_CgglFareMaster where CFD = 'CFD1'"));
    add(QStringLiteral("prepaid"), QStringLiteral("select FKD, fdbl4 from StockSettleMaster where fbitFk = 1 order by FKD"));
    add(QStringLiteral("held"), QStringLiteral("select CwNo, CwBankName, CwNoMoney, BillNo from CwBalanceDetail order by CwNo"));
    // The date lies far past kDay, so it doesn't cut off the movements that the bills write.
    add(QStringLiteral("banks"), QStringLiteral("select CwBankName, fdblBalance from SP_Cwgl_GetBankList('2099-12-31', '1')"));
    add(QStringLiteral("cash"), QStringLiteral("select fdblBalance from cwgl_account_balances('2099-12-31') where CwBankName = '现金'"));
    return out;
}

} // namespace financefixture
