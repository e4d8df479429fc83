/*
 * Writes quotations straight into the tables with SQL, so that the order tests can start from an
 * audited quotation without working its window. A quotation is one BGJMaster row and its numbered
 * BGJDetail rows; a line's content is rows in BJDControlGx and BJDYqGx, tied to it by quotation
 * number and line number. The header is stored as audited first, and the rows below it then go in
 * through testsupport::executeOnAuditRoad. Neither function checks that the quotation or line it
 * refers to exists.
 */
#include "tests/sales/QuoteOrderFixture.h"
#include "tests/support/AuditRoadFixture.h"
#include "platform/data/Connection.h"

namespace quotefixture {

// The header is selected from Customer, so the customer must exist: an unknown id inserts no
// header, while the lines are still written.
void insertQuotation(db::Connection &con, const QString &no, const QString &customer, const QList<Line> &lines, double rate)
{
    double total = 0;
    // The header's amounts are summed from the lines so that both agree: 350 and 600 give 950.
    for (const Line &l : lines)
        total += l.money;
    con.execute(QStringLiteral(
                    "insert into BGJMaster (BGJ, fstr4, fbitIsCheck, fbitbillzf, fstrMakePerson, fdatMakeDate, fstrCheckPerson, "
                    "fdatCheckDate, fstrCustomerID, fstrCustomerName, fstrCustomerContactName, fstr5, fstrOfficePhotoNumber, "
                    "fstrywyid, fstrywyName, fstrFkModeid, fstrFkMode, fdblFkMonth, fdblFkTs, fstrRMBType, fdblRMBHL, "
                    "fstrBaseRMBType, fdblBaseRMBHL, fstr2, fstr7, fstr10, fstrCustomerAddressName, fdbl2, fdbl4, fdblFyS, "
                    "fdblWbMoney, fdblBillMoney, fintVersion) "
                    "select :no, '已审核', 1, 0, 'Admin', '2026-11-03', 'Admin', '2026-11-03', c.fstrCustomerID, c.fstrCustomerName, "
                    "'黄小姐', '0755-1111', '0755-2222', '002', '李明', c.fstrPaymentCondition, c.Fstrfymc, 1, 25, 'RMB', :rate, "
                    "'RMB', :rate, '送货上门', '收货人甲', '开票地址甲', '发运地址甲', 0, 0, 0, :total, :total, 1 "
                    "from Customer c where c.fstrCustomerID = :c"),
                {{"no", no}, {"c", customer}, {"rate", rate}, {"total", total}});
    int n = 0;
    for (const Line &l : lines) {
        // Numbering starts at 1, and the same number builds the product, template and remark texts
        // that the tests look for.
        ++n;
        // Fdbl1 starts at 0; QuotePushTest reads it as the quantity that audited orders have taken
        // from the line.
        testsupport::executeOnAuditRoad(con, QStringLiteral("insert into BGJDetail (BGJ, fintOrder, fstrProductID, fstrProductName, fstrProductStyle, "
                                   "fstrProductUnit, fdblProductQuantity, fdblProductPrice, fdblProductMonney, Fstr2, Fstr3, "
                                   "Fstrmemo, Fdbl1) values (:no, :n, :p, :name, '200*150', '个', :q, :price, :money, :content, "
                                   ":tpl, :memo, 0)"),
                    {{"no", no}, {"n", n}, {"p", QStringLiteral("Q%1").arg(n)}, {"name", QStringLiteral("彩盒%1").arg(n)},
                     {"q", l.quantity}, {"price", l.price}, {"money", l.money},
                     {"content", QStringLiteral("【封面】:250克白卡纸")}, {"tpl", QStringLiteral("模板%1").arg(n)},
                     {"memo", QStringLiteral("备注%1").arg(n)}});
    }
}

void insertContent(db::Connection &con, const QString &no, int line)
{
    // The line number is bound as text, since fstrBjdXh holds it as a string such as '1'.
    const QVariantMap key{{"no", no}, {"xh", QString::number(line)}};
    testsupport::executeOnAuditRoad(con, QStringLiteral("insert into BJDControlGx (BGJ, fstrBjdXh, fstrBj, fstrMatNAME, fdblYsQty3, Fdbl2, fdbl5, fstrMemo) "
                               "values (:no, :xh, '封面', '250克白卡纸', 2600, 100, 120.5, '1付单面'), "
                               "(:no, :xh, '内页', '128克铜版纸', 1300, 50, 80.25, '1付双面')"),
                key);
    // The first process belongs to "封面-正面", one side of a part, so it has no part row of exactly
    // that name. Its remark is the only filled one of the three.
    testsupport::executeOnAuditRoad(con, QStringLiteral("insert into BJDYqGx (BGJ, fstrBjdXh, FintOrder, fstrBj, fstrGx, FstrStyle, fstr1, fstr2, fstrbz) "
                               "values (:no, :xh, 1, '封面-正面', '印刷', '四色印刷', '按印张数量', '印刷', '先打样'), "
                               "(:no, :xh, 2, '封面', '覆膜', '光膜', '按印张面积', '印后', ''), "
                               "(:no, :xh, 3, '内页', '装订', '骑马钉', '按产品数量', '印后', '')"),
                key);
}

} // namespace quotefixture
