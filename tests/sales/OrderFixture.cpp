/*
 * Fills a scratch database with the rows the order rules look up, and enters a sales order through
 * the window's own master and detail datasets. seed has to run before fillOrder, because the
 * customer and item codes used there are rows that seed inserts. fillOrder hands each line to
 * setLine and leaves the master record unposted, so the test decides when to save. scalar and
 * count then read the stored result back.
 */
#include "tests/sales/OrderFixture.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "sales/Market_Order_DocuUnt.h"
#include <QDateTime>

namespace orderfixture {

void seed(db::Connection &con)
{
    con.executeScript(QStringLiteral(
        "insert into Customer (fstrCustomerID, fstrCustomerName, fstrenglish, fdblwarningMoney, Fstrobligate1, Fstrobligate2, "
        "  fstrPaymentCondition, Fstrfymc, fintDate, fdbl4, fstOfficePhotoNumber, fstShoujiNumber, fstrCWTaxGroup, fdbl5) values "
        "  ('C1', '甲印务', '甲', 0, 'S1', '张三', '月结30天', '按单据付款', 30, 0, '123', '456', 'VAT17', 17),"
        "  ('C2', '乙包装', '', 0.01, 'S1', '张三', '月结30天', '按单据付款', 30, 0, '', '456', 'VAT17', 17);\n"
        "insert into Sale_SaleMan (fstrManCode, fstrManName) values ('S1', '张三');\n"
        "insert into PaymentCondition (PCCode, PCName, PCDate, Pcfashion, fstr1, fdbl1) values "
        "  ('P1', '月结30天', 30, '按单据付款', '付款', 0);\n"
        "insert into Base_CpName (fstrCpid, fstrCpName, fstrCustomerid, fstrCpStyle, fstrCpUnit, fstr1, fstr3) values "
        "  ('CP1', '彩盒', 'C1', '100*80', '个', 'K9', 'M1');\n"
        "insert into CustomerInit (fstrCustomerID, fdblQmsl, fdblQmykp, Fdbl1, fdblbalancewai) values ('C1', 0.01, 5, 0.01, 5.01), ('C2', 0.01, 0, 0.01, 0.01);\n"));
}

void setLine(TMarket_Order_DocuFrm &w, const QString &item, double qty, double price)
{
    db::DataSet &d = *w.detail();
    if (!d.isEditing())
        d.edit();
    d.setValue(QStringLiteral("FstrproductId"), item);
    d.setValue(QStringLiteral("fstrPrintName"), QStringLiteral("彩盒"));
    d.setValue(QStringLiteral("fdblsl"), 17.0);
    d.setValue(QStringLiteral("fstrPrintQuantity"), qty);
    d.setValue(QStringLiteral("fdblPrintPrice"), price);
    // Runs after quantity, price and the 17 in fdblsl are set, since it works from them, and
    // before post, so that what it calculates goes in with the same record.
    w.RecalcLine(false);
    d.post();
}

void fillOrder(TMarket_Order_DocuFrm &w, int lines)
{
    w.master()->append();
    w.TakeCustomer(QStringLiteral("C2"));
    w.master()->setValue(QStringLiteral("fdatJhDate"), QDateTime(QDate(2030, 1, 15), QTime(10, 0)));
    db::DataSet &d = *w.detail();
    d.first();
    for (int i = 0; i < lines; ++i) {
        setLine(w, QStringLiteral("CP1"), 1000, 0.35);
        d.next();
    }
}

QVariant scalar(db::Connection &con, const QString &sql, const QVariantMap &params)
{
    auto r = con.exec(sql, params);
    // A query without rows gives an invalid QVariant, which count turns into 0; a test that must
    // tell the two apart needs scalar.
    return r.next() ? r.value(0) : QVariant();
}

int count(db::Connection &con, const QString &sql, const QVariantMap &params)
{
    return scalar(con, sql, params).toInt();
}

} // namespace orderfixture
