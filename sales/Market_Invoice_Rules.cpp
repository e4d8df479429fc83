#include "sales/Market_Invoice_Rules.h"
#include "core/BillRules.h"
#include "core/RowMaps.h"
#include "core/TextUtils.h"
#include "platform/data/Connection.h"
#include <QDateTime>
#include <cmath>

namespace invoice {

QStringList LineTableDeclaration()
{
    return {QStringLiteral("CREATE TABLE [#SaleBillDetail] (SSD varchar(15), fintOrder int)")};
}

void RecalcLine(InvoiceLine &l, double rate)
{
    l.money = RoundMoney(l.quantity * l.price);
    if (rate != 0)
        l.total = RoundMoney(l.money / rate);
    l.tax = LineTax(l.taxRate, l.total, 0);
    l.localTax = RoundMoney(rate * l.tax);
    l.netMoney = RoundMoney(l.quantity * l.priceNoTax);
    if (rate != 0)
        l.netTotal = l.netMoney / rate;
}

double LineTax(double taxRate, double total, double discountRate)
{
    // A rate of -100 would divide by zero; no tax code has it, the line then carries no tax.
    if (taxRate + 100 == 0)
        return 0;
    return RoundMoney(taxRate * total * (1 - discountRate * 0.01) / (taxRate + 100));
}

void ApplyTotals(InvoiceTotals &t, double totalSum, double taxSum)
{
    t.fdbl1 = RoundMoney(totalSum);
    t.fdbl5 = RoundMoney(t.fdblFyS + taxSum);
    t.fdbl4 = RoundMoney(t.fdbl3 * t.fdbl1 / 100);
    t.fdblWbMoney = RoundMoney(t.fdbl2 + t.fdbl1 - t.fdbl4);
}

void DiscountRateTyped(InvoiceTotals &t, double rate, QList<InvoiceLine> &lines)
{
    t.fdbl3 = rate;
    t.fdbl4 = RoundMoney(t.fdbl1 * rate / 100);
    double taxSum = 0;
    for (InvoiceLine &l : lines) {
        if (l.total != 0) {
            l.tax = LineTax(l.taxRate, l.total, rate);
            l.localTax = RoundMoney(t.rate * l.tax);
        }
        taxSum += l.tax;
    }
    t.fdbl5 = RoundMoney(t.fdblFyS + taxSum);
    t.fdblWbMoney = RoundMoney(t.fdbl2 + t.fdbl1 - t.fdbl4);
}

void DiscountAmountTyped(InvoiceTotals &t, double amount)
{
    t.fdbl4 = amount;
    if (t.fdbl1 != 0)
        t.fdbl3 = RoundQty(amount / t.fdbl1 * 100);
    t.fdblWbMoney = RoundMoney(t.fdbl1 - amount);
}

void TotalTyped(InvoiceTotals &t, double total, double totalSum)
{
    t.fdblWbMoney = total;
    t.fdbl1 = RoundMoney(QString::number(totalSum, 'f', 2).toDouble());
    t.fdbl4 = RoundMoney(t.fdbl1 - total);
    if (t.fdbl1 != 0)
        t.fdbl3 = RoundQty(t.fdbl4 / t.fdbl1 * 100);
}

void RecomputeForSave(QList<InvoiceLine> &lines, InvoiceTotals &t, bool redLetter)
{
    double totalSum = 0, taxSum = 0;
    for (InvoiceLine &l : lines) {
        l.money = redLetter ? -std::fabs(l.money) : std::fabs(l.money);
        l.total = RoundMoney(l.money / t.rate);
        l.tax = LineTax(l.taxRate, l.total, t.fdbl3);
        l.localTax = RoundMoney(t.rate * l.tax);
        l.netMoney = RoundQty(l.priceNoTax * l.quantity);
        if (t.rate > 0)
            l.netTotal = l.netMoney / t.rate;
        totalSum += l.total;
        taxSum += l.tax;
    }
    t.fdbl1 = RoundMoney(totalSum);
    t.fdbl5 = RoundMoney(t.fdblFyS + taxSum);
    if (t.fdbl1 != 0)
        t.fdbl3 = RoundMoney(t.fdbl4 / t.fdbl1 * 100);
    t.fdblWbMoney = RoundMoney(t.fdbl2 + t.fdbl1 - t.fdbl4);
    t.fdblBillMoney = RoundMoney(t.rate * t.fdblWbMoney);
}

QString ToleranceText(double tolerance)
{
    return QString::number(tolerance, 'g', 15);
}

bool IsOpenDeliveryLine(double delivered, double invoiced, double returned, double taxRate, double tolerance)
{
    auto r2 = [](double x) { return std::round(x * 100) / 100; };
    // Compared in hundredths, so 100 × 0.95 is exactly 95.
    const double left = std::round(r2(delivered) * tolerance * 1e6) / 1e6;
    return left > r2(invoiced) + r2(returned) + 1e-9 && taxRate > 0;
}

InvoiceLine PulledLine(const DeliveryLine &d, double noteDiscount, bool severalNotes, double rate, bool *foldedDiscount)
{
    InvoiceLine l;
    l.taxRate = RoundQty(d.taxRate);
    l.quantity = d.delivered - d.invoiced - d.returned;
    const bool fold = severalNotes && noteDiscount > 0;
    if (fold) {
        l.price = (1 - noteDiscount * 0.01) * d.price;
        l.priceNoTax = l.price / (l.taxRate / 100 + 1);
    } else {
        l.price = d.price;
        l.priceNoTax = d.priceNoTax;
    }
    if (d.invoiced != 0 || d.returned != 0 || fold)
        l.money = RoundMoney(l.quantity * l.price);
    else
        l.money = d.localMoney; // an untouched line keeps the note's amount as it is
    if (rate != 0)
        l.total = RoundMoney(l.money / rate);
    l.tax = LineTax(l.taxRate, l.total, 0);
    l.localTax = RoundMoney(rate * l.tax);
    l.netMoney = RoundMoney(l.quantity * l.priceNoTax);
    if (rate != 0)
        l.netTotal = l.netMoney / rate;
    if (foldedDiscount)
        *foldedDiscount = fold;
    return l;
}

QString OpenDeliveryNotesSql()
{
    return QStringLiteral(
        "select * from OWarehouseMaster m where coalesce(m.fbitIscheck, 0) <> 0 and coalesce(m.fbitbillzf, 0) = 0 "
        "and m.fstrCustomerid = :customer and exists (select 1 from OWarehouseDetail d where d.CKD = m.CKD "
        "and round(coalesce(d.fdblProductQuantity, 0), 2) * cast(:tolerance as numeric) > "
        "round(coalesce(cast(d.fstrobligate1 as numeric), 0), 2) + round(coalesce(d.fdblwidth, 0), 2) "
        "and coalesce(d.fdblsl, 0) > 0) order by m.fdatMakeDate desc, m.CKD desc");
}

QString OpenDeliveryLinesSql()
{
    return QStringLiteral(
        "select * from OWarehouseDetail where CKD = :ckd and round(coalesce(fdblProductQuantity, 0), 2) * "
        "cast(:tolerance as numeric) > round(coalesce(cast(fstrobligate1 as numeric), 0), 2) + "
        "round(coalesce(fdblwidth, 0), 2) and coalesce(fdblsl, 0) > 0 order by fintOrder");
}

bool CompleteBillingUnits(QList<BillingUnit> &units, const QString &customerId, const QString &customerName, double total)
{
    if (units.isEmpty())
        units << BillingUnit{customerId, customerName, RoundMoney(total)};
    else if (units.size() == 1 && units[0].code.trimmed() == customerId.trimmed())
        units[0].money = RoundMoney(total);
    double sum = 0;
    for (const BillingUnit &u : units)
        sum += u.money;
    // The sum as the grid's footer holds it, to four decimal places.
    return CompareFloat6(total, std::round(sum * 10000) / 10000) == 0;
}

ReceiptPush BuildReceiptPush(db::Connection &con, const QString &invoiceNo, const QDate &loginDate)
{
    return sales::BuildReceiptPush(con, QStringLiteral("SSD"), invoiceNo, loginDate);
}

// ---------------------------------------------------------------- the customer

const docform::ColumnMap &CustomerToInvoice()
{
    static const docform::ColumnMap map{
        // customer                  invoice
        {"fstrCustomerID",          "fstrCustomerID"},
        {"fstrCustomerName",        "fstrCustomerName"},
        {"Fstrobligate2",           "fstr2"},
        {"Fstrobligate1",           "fstr1"},
        {"fstOfficePhotoNumber",    "fstrOfficePhotoNo"},
        {"fstrCustomerContactName", "fstrCustomerContactName"},
        {"fstrCustomerAddressName", "fstrCustomerAddressName"},
        {"Fstrfymc",                "fstrFkMode"},
        {"fstrPaymentCondition",    "fstrFkModeid"},
    };
    return map;
}

std::optional<double> OpeningBalanceToInvoice(db::Connection &con, const QString &customerId)
{
    auto r = con.exec(QStringLiteral("select fdblbalancesys from CustomerINIT where fstrCustomerID = :id "
                                     "and coalesce(fdblbalancesys, 0) > 0"),
                      {{QStringLiteral("id"), customerId}});
    if (!r.next())
        return std::nullopt;
    return r.value(0).toDouble();
}

// ---------------------------------------------------------------- lines

QVariantMap ReadPrintedItem(db::Connection &con, const QString &itemId)
{
    return docform::TrimmedTexts(docform::ReadFirstRow(con, QStringLiteral("select * from Base_CpName where fstrCpid = :id"),
                                                       {{QStringLiteral("id"), itemId}}));
}

const docform::ColumnMap &PrintedItemToLine()
{
    static const docform::ColumnMap map{
        // printed item   invoice line
        {"fstrCpid",      "fstrProductID"},
        {"fstrCpName",    "fstrProductName"},
        {"fstrCpStyle",   "fstrProductStyle"},
        {"fstrCpUnit",    "fstrproductUnit"},
        {"fstr1",         "fstrProductBatch"},
    };
    return map;
}

QString SalesmanListSql()
{
    return QStringLiteral("select fstrManName, fstrManCode from Sale_SaleMan order by fstrManCode");
}

QString ContactListSql()
{
    return QStringLiteral("select FstrLMName from LinkManInfo where fstrCustomerID = :c and FstrLMName <> :n");
}

QString OutputTaxCodesSql()
{
    return QStringLiteral("select fstr1, fstrRevenueName, fdblRevenueRate from RevenueCode where fstrRevenueType = :t "
                          "order by fstrRevenueId");
}

// ---------------------------------------------------------------- the pull from delivery notes

QVariantMap ReadDeliveryNote(db::Connection &con, const QString &noteNo)
{
    return docform::ReadFirstRow(con, QStringLiteral("select * from OWarehouseMaster where CKD = :ckd"),
                                 {{QStringLiteral("ckd"), noteNo}});
}

QList<QVariantMap> ReadOpenDeliveryLines(db::Connection &con, const QString &noteNo, double tolerance)
{
    return docform::ReadRows(con, OpenDeliveryLinesSql(),
                             {{QStringLiteral("ckd"), noteNo}, {QStringLiteral("tolerance"), tolerance}});
}

DeliveryLine DeliveryLineFigures(const QVariantMap &row)
{
    auto v = [&row](const char *f) {
        const QVariant x = row.value(QLatin1String(f));
        return x.isNull() ? 0.0 : x.toDouble();
    };
    DeliveryLine d;
    d.delivered = v("fdblproductquantity");
    d.invoiced = v("fstrobligate1");
    d.returned = v("fdblwidth");
    d.price = v("fdblproductprice");
    d.priceNoTax = v("fdbllength");
    d.localMoney = v("fdbl1");
    d.taxRate = v("fdblsl");
    return d;
}

const docform::ColumnMap &DeliveryLineToLine()
{
    static const docform::ColumnMap map{
        // delivery line      invoice line
        {"fstrProductID",     "fstrProductID"},
        {"fstrProductName",   "fstrProductName"},
        {"fstrProductStyle",  "fstrProductStyle"},
        {"fstrMemo",          "fstrMemo"},
        {"fstrproductUnit",   "fstrproductUnit"},
        {"fstrgrrz",          "fstrgrrz"},
        {"fstrHtid",          "fstrHtid"},
        {"fstrDdId",          "fstrDdId"},
        {"fstrHtOrder",       "fstrHtOrder"},
        {"fstrDdOrder",       "fstrDdOrder"},
        {"fstrProductBatch",  "fstrProductBatch"},
        {"fstrckid",          "fstrckid"},
        {"fstrckName",        "fstrckName"},
        {"fintOrder",         "fstrSrcOrder"},
    };
    return map;
}

const docform::ColumnMap &DeliveryNoteToLine()
{
    static const docform::ColumnMap map{
        // delivery note   invoice line
        {"CKD",            "fstrSrcId"},
        {"fdatMakeDate",   "fdatShDate"},
    };
    return map;
}

const docform::ColumnMap &DeliveryNoteTermsToInvoice()
{
    static const docform::ColumnMap map{
        // delivery note   invoice
        {"fstrFkMode",     "fstrFkMode"},
        {"fstrFkModeID",   "fstrFkModeid"},
        {"fdblFkMonth",    "fdblFkMonth"},
        {"fdblFkTs",       "fdblFkTs"},
        {"fdatjsDate",     "fdatjsDate"},
    };
    return map;
}

// ---------------------------------------------------------------- navigation

QString ReceiptOfInvoice(db::Connection &con, const QString &invoiceNo)
{
    if (invoiceNo.isEmpty() || !RelationExists(con, QStringLiteral("CWGL_SKD_VIEW")))
        return {};
    auto r = con.exec(QStringLiteral("select SKD from CWGL_SKD_VIEW where fstrSrcId = :no limit 1"),
                      {{QStringLiteral("no"), invoiceNo}});
    return r.next() ? r.value(0).toString().trimmed() : QString();
}

// ---------------------------------------------------------------- billing units

QList<BillingUnit> ReadBillingUnits(db::Connection &con, const QString &invoiceNo)
{
    QList<BillingUnit> units;
    auto r = con.exec(QStringLiteral("select Fstr1, fstrKpdw, FdblKpMoney from SaleBillKp where SSD = :no order by fintID"),
                      {{QStringLiteral("no"), invoiceNo}});
    while (r.next())
        units << BillingUnit{r.value(0).toString(), r.value(1).toString(), r.value(2).toDouble()};
    return units;
}

void WriteBillingUnits(db::Connection &con, const QString &invoiceNo, const QList<BillingUnit> &units, const QString &user)
{
    // A unit left without code or name is stored without one (null), as it was read.
    auto text = [](const QString &t) { return t.isNull() ? QVariant() : QVariant(t); };
    con.execute(QStringLiteral("delete from SaleBillKp where SSD = :no"), {{QStringLiteral("no"), invoiceNo}});
    for (const BillingUnit &u : units)
        con.execute(QStringLiteral("insert into SaleBillKp (SSD, Fstr1, fstrKpdw, FdblKpMoney, fstrBillType, fstrMakeman) "
                                   "values (:no, :c, :n, :m, 'SSD', :u)"),
                    {{QStringLiteral("no"), invoiceNo},
                     {QStringLiteral("c"), text(u.code)},
                     {QStringLiteral("n"), text(u.name)},
                     {QStringLiteral("m"), u.money},
                     {QStringLiteral("u"), user}});
}

int SaveAuditedInvoiceNumber(db::Connection &con, const QString &invoiceNo, const QVariant &manualId)
{
    return con.execute(
        QStringLiteral("update SaleBillMaster set fstrManualID = :v where SSD = :no and coalesce(fbitIsCheck, 0) <> 0"),
        {{QStringLiteral("v"), manualId}, {QStringLiteral("no"), invoiceNo}});
}

} // namespace invoice
