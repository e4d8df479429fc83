#include "sales/Market_Invoice_Rules.h"
#include "core/CarriedFigures.h"
#include "core/LineCloses.h"
#include "core/BillRules.h"
#include "core/DocumentFields.h"
#include "core/FigureMap.h"
#include "core/ColumnMap.h"
#include "core/SettlementDates.h"
#include "core/TextUtils.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include <QDateTime>
#include <cmath>

namespace invoice {

QStringList LineTableDeclaration()
{
    return {QStringLiteral("CREATE TABLE [#SaleBillDetail] (SSD varchar(15), fintOrder int)")};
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
    // The other charges stay in the total, as the save counts them.
    t.fdblWbMoney = RoundMoney(t.fdbl2 + t.fdbl1 - amount);
}

void TotalTyped(InvoiceTotals &t, double total, double totalSum)
{
    t.fdblWbMoney = total;
    t.fdbl1 = RoundMoney(QString::number(totalSum, 'f', 2).toDouble());
    // The typed total holds the other charges: the discount is what the lines and charges exceed it by.
    t.fdbl4 = RoundMoney(t.fdbl2 + t.fdbl1 - total);
    if (t.fdbl1 != 0)
        t.fdbl3 = RoundQty(t.fdbl4 / t.fdbl1 * 100);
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
        // The note's price as its amount gives it; the price without tax from the rate (the note
        // may hold a wrong one).
        l.price = CarriedPrice(d.localMoney, d.delivered, d.price);
        l.priceNoTax = NetPrice(l.price, l.taxRate);
    }
    if (fold) {
        // The note's amount (or the part of it left) less the note's discount; the price the
        // amount gives, so quantity × price never rebuilds an amount the note carried.
        const double carried = d.invoiced != 0 || d.returned != 0 ? CarriedShare(d.localMoney, l.quantity, d.delivered)
                                                                  : d.localMoney;
        l.money = d.localMoney != 0 ? RoundMoney(carried * (1 - noteDiscount * 0.01)) : RoundMoney(l.quantity * l.price);
        l.price = CarriedPrice(l.money, l.quantity, l.price);
        l.priceNoTax = NetPrice(l.price, l.taxRate);
    } else if (d.invoiced != 0 || d.returned != 0)
        l.money = d.localMoney != 0 ? CarriedShare(d.localMoney, l.quantity, d.delivered) : RoundMoney(l.quantity * l.price);
    else
        l.money = d.localMoney; // an untouched line keeps the note's amount as it is
    AmountsFromMoney(l, rate);
    if (foldedDiscount)
        *foldedDiscount = fold;
    return l;
}

QString OpenDeliveryNotesSql()
{
    // A line closed by hand is no longer open for invoicing.
    return QStringLiteral(
               "select * from OWarehouseMaster m where coalesce(m.fbitIscheck, 0) <> 0 and coalesce(m.fbitbillzf, 0) = 0 "
               "and m.fstrCustomerid = :customer and exists (select 1 from OWarehouseDetail d where d.CKD = m.CKD "
               "and round(coalesce(d.fdblProductQuantity, 0), 2) * cast(:tolerance as numeric) > "
               "round(coalesce(cast(d.fstrobligate1 as numeric), 0), 2) + round(coalesce(d.fdblwidth, 0), 2) "
               "and coalesce(d.fdblsl, 0) > 0")
           + wq::NotClosed(QStringLiteral("CKD"), QStringLiteral("d.CKD"), QStringLiteral("d.fintOrder"))
           + QStringLiteral(") order by m.fdatMakeDate desc, m.CKD desc");
}

QString OpenDeliveryLinesSql()
{
    return QStringLiteral(
        "select * from OWarehouseDetail where CKD = :ckd and round(coalesce(fdblProductQuantity, 0), 2) * "
        "cast(:tolerance as numeric) > round(coalesce(cast(fstrobligate1 as numeric), 0), 2) + "
        "round(coalesce(fdblwidth, 0), 2) and coalesce(fdblsl, 0) > 0")
           + wq::NotClosed(QStringLiteral("CKD"), QStringLiteral("CKD"), QStringLiteral("fintOrder"))
           + QStringLiteral(" order by fintOrder");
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

namespace {

// A line that holds anything: an item picked or typed by name, or a figure. Only a blank line is
// left out of the arithmetic; a line without an item code is billed like any other.
bool holdsLine(const db::DataSet &d, int row)
{
    auto at = [&d, row](const char *f) {
        const QString name = QLatin1String(f);
        return row == d.currentRow() ? d.value(name) : d.valueAt(row, d.fieldIndex(name));
    };
    for (const char *f : {"fstrProductID", "fstrProductName"})
        if (!at(f).toString().trimmed().isEmpty())
            return true;
    return at("fdblProductMoney").toDouble() != 0 || at("fdblProductQuantity").toDouble() != 0;
}

} // namespace

void PullDeliveryNotes(db::Connection &con, db::DataSet &m, db::DataSet &d, const QStringList &notes,
                       const QString &termsNote, double tolerance)
{
    if (d.isEditing())
        d.post();
    // The pulled lines go after the filled ones; blank lines are dropped.
    for (int r = d.recordCount() - 1; r >= 0; --r) {
        d.moveTo(r);
        if (!holdsLine(d, r))
            d.deleteRecord();
    }
    const bool several = notes.size() > 1;
    const QVariant rateValue = m.value(QStringLiteral("fdblRMBHL"));
    const double rate = rateValue.isNull() ? 0.0 : rateValue.toDouble();
    QString memo = QStringLiteral("基于送货单 ");
    for (const QString &ckd : notes) {
        memo += docfields::shortBillNumber(ckd) + u',';
        const QVariantMap note = ReadDeliveryNote(con, ckd);
        if (note.isEmpty())
            continue;
        const double discount = RoundQty(note.value(QStringLiteral("fdbl3")).toDouble());
        if (!several)
            m.setValue(QStringLiteral("fdbl3"), discount);
        for (const QVariantMap &row : ReadOpenDeliveryLines(con, ckd, tolerance)) {
            const InvoiceLine l = PulledLine(DeliveryLineFigures(row), discount, several, rate);
            d.append();
            docform::ApplyColumnMap(DeliveryLineToLine(), row, d);
            docform::ApplyColumnMap(DeliveryNoteToLine(), note, d);
            d.setValue(QStringLiteral("fdblProductPrice2"), l.price);
            WriteLine(d, l);
            d.post();
        }
    }
    const QVariantMap terms = ReadDeliveryNote(con, termsNote);
    // A note that names no terms leaves the invoice the terms its customer gave: a copy carries
    // the note's terms, not their absence.
    auto named = [&terms](const char *f) { return !terms.value(QLatin1String(f)).toString().trimmed().isEmpty(); };
    if (!terms.isEmpty() && (named("fstrfkmode") || named("fstrfkmodeid")))
        docform::ApplyColumnMap(DeliveryNoteTermsToInvoice(), terms, m);
    m.setValue(QStringLiteral("fstrStockPerson"), memo);
    // The totals from all lines, the discount rate driving the amount.
    UpdateTotals(d, m, false);
    d.first();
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

int SaveAuditedInvoiceNumber(db::Connection &con, const QString &invoiceNo, const QVariant &manualId)
{
    return con.execute(
        QStringLiteral("update SaleBillMaster set fstrManualID = :v where SSD = :no and coalesce(fbitIsCheck, 0) <> 0"),
        {{QStringLiteral("v"), manualId}, {QStringLiteral("no"), invoiceNo}});
}

// ---------------------------------------------------------------- the figures on the data sets

namespace {

// Where a line's figures are kept (SaleBillDetail).
const docform::FigureMap<InvoiceLine> &lineFigures()
{
    static const docform::FigureMap<InvoiceLine> map{
        {"fdblProductQuantity", &InvoiceLine::quantity},
        {"fdblProductPrice",    &InvoiceLine::price},
        {"fdblbhsPrice",        &InvoiceLine::priceNoTax},
        {"fdblsl",              &InvoiceLine::taxRate},
        {"fdblProductMoney",    &InvoiceLine::money},
        {"fdblWBMoney",         &InvoiceLine::total},
        {"fdblslMoney",         &InvoiceLine::tax},
        {"fdblslRMBMoney",      &InvoiceLine::localTax},
        {"fdbl5",               &InvoiceLine::netMoney},
        {"fdbl3",               &InvoiceLine::netTotal},
    };
    return map;
}

// Where the header's figures are kept (SaleBillMaster); the first five are those the typing and
// the pull write.
const docform::FigureMap<InvoiceTotals> &totalFigures()
{
    static const docform::FigureMap<InvoiceTotals> map{
        {"fdbl1",         &InvoiceTotals::fdbl1},
        {"fdbl3",         &InvoiceTotals::fdbl3},
        {"fdbl4",         &InvoiceTotals::fdbl4},
        {"fdbl5",         &InvoiceTotals::fdbl5},
        {"fdblWbMoney",   &InvoiceTotals::fdblWbMoney},
        {"fdbl2",         &InvoiceTotals::fdbl2},
        {"fdblFyS",       &InvoiceTotals::fdblFyS},
        {"fdblBillMoney", &InvoiceTotals::fdblBillMoney},
        {"fdblRMBHL",     &InvoiceTotals::rate},
    };
    return map;
}

} // namespace

InvoiceLine ReadLine(const db::DataSet &d, int row)
{
    return docform::ReadFigures(d, lineFigures(), row);
}

void WriteLine(db::DataSet &d, const InvoiceLine &l)
{
    docform::WriteFigures(d, lineFigures(), l);
}

InvoiceTotals ReadTotals(const db::DataSet &m)
{
    return docform::ReadFigures(m, totalFigures());
}

void WriteTotals(db::DataSet &m, const InvoiceTotals &t)
{
    docform::WriteFigures(m, totalFigures().mid(0, 5), t);
}

LineSums SumLines(const db::DataSet &d)
{
    LineSums s;
    for (int r = 0; r < d.recordCount(); ++r) {
        if (!holdsLine(d, r))
            continue;
        const InvoiceLine l = ReadLine(d, r);
        s.total += l.total;
        s.tax += l.tax;
    }
    return s;
}

void UpdateTotals(const db::DataSet &lines, db::DataSet &header, bool roundSums)
{
    LineSums s = SumLines(lines);
    if (roundSums) {
        s.total = std::round(s.total * 10000) / 10000;
        s.tax = std::round(s.tax * 10000) / 10000;
    }
    InvoiceTotals t = ReadTotals(header);
    ApplyTotals(t, s.total, s.tax);
    WriteTotals(header, t);
}

InvoiceLine OpeningLine(double balance, double taxRate, double rate)
{
    // The balance is one figure, tax included: the line carries the customer's tax on it, so its
    // price without tax (and the amount without tax) is the balance less that tax, not the
    // balance again.
    InvoiceLine l;
    l.quantity = 1;
    l.price = RoundPrice(balance);
    l.taxRate = taxRate;
    l.priceNoTax = taxRate + 100 == 0 ? l.price : l.price / (taxRate / 100 + 1);
    RecalcLine(l, rate);
    return l;
}

void TakeDiscountRate(db::DataSet &d, db::DataSet &header, double discountRate)
{
    InvoiceTotals t = ReadTotals(header);
    QList<InvoiceLine> lines;
    for (int r = 0; r < d.recordCount(); ++r)
        lines << ReadLine(d, r);
    DiscountRateTyped(t, discountRate, lines);
    const int keep = d.currentRow();
    for (int r = 0; r < d.recordCount(); ++r) {
        if (lines[r].total == 0)
            continue;
        d.moveTo(r);
        WriteLine(d, lines[r]);
        d.post();
    }
    d.moveTo(keep);
    WriteTotals(header, t);
}

void RecomputeBillForSave(db::DataSet &d, db::DataSet &header, bool redLetter)
{
    QList<int> rows;
    QList<InvoiceLine> lines;
    for (int r = 0; r < d.recordCount(); ++r) {
        if (!holdsLine(d, r))
            continue;
        rows << r;
        lines << ReadLine(d, r);
    }
    InvoiceTotals t = ReadTotals(header);
    RecomputeForSave(lines, t, redLetter);
    for (int i = 0; i < rows.size(); ++i) {
        d.moveTo(rows[i]);
        WriteLine(d, lines[i]);
        d.post();
    }
    WriteTotals(header, t);
    header.setValue(QStringLiteral("fdblBillMoney"), t.fdblBillMoney);
}

// ---------------------------------------------------------------- the commands' effects

void NewBillDefaults(db::DataSet &ds, const QDate &loginDate, const QString &user)
{
    ds.setValue(QStringLiteral("fdatMakeDate"), QDateTime(loginDate, QTime(0, 0)));
    ds.setValue(QStringLiteral("fstrMakePerson"), user);
    ds.setValue(QStringLiteral("fbitzf"), 0);
    ds.setValue(QStringLiteral("fbithc"), 0);
    for (const char *f : {"fdbl1", "fdbl2", "fdbl3", "fdbl4", "fdbl5", "fdblyzf", "fdblye", "fdblFyS", "fdblSkMoney",
                          "fdblWbMoney", "fdblBillMoney"})
        ds.setValue(QLatin1String(f), 0.0);
    ds.setValue(QStringLiteral("fstr1"), QVariant());
    ds.setValue(QStringLiteral("fdblRMBHL"), 1.0);
}

void TakeCustomerTerms(db::DataSet &m, const QVariantMap &c)
{
    const double months = RoundQty(c.value(QStringLiteral("fdbl4")).toDouble());
    const double day = RoundQty(c.value(QStringLiteral("fintdate")).toDouble());
    m.setValue(QStringLiteral("fdblFkMonth"), months);
    m.setValue(QStringLiteral("fdblFkTs"), day);
    // A payment day the month lacks gives the 28th, as on the delivery note.
    m.setValue(QStringLiteral("fdatjsDate"),
               QDateTime(SettlementDate(c.value(QStringLiteral("fstrfymc")).toString(), months, day, true), QTime(0, 0)));
}

bool TakeTypedLineFigure(db::DataSet &d, const QString &field, double value)
{
    const QVariant rateValue = d.value(QStringLiteral("fdblsl"));
    const double factor = (rateValue.isNull() ? 0.0 : rateValue.toDouble()) / 100 + 1;
    if (field == QLatin1String("fdblproductquantity")) {
        d.setValue(QStringLiteral("fdblProductQuantity"), RoundQty(value));
        // Every figure of the line follows, the price without tax too (a line taken over from a
        // note may hold a wrong one).
        d.setValue(QStringLiteral("fdblbhsPrice"), d.value(QStringLiteral("fdblProductPrice")).toDouble() / factor);
    } else if (field == QLatin1String("fdblproductprice")) {
        const double price = RoundPrice(value);
        d.setValue(QStringLiteral("fdblProductPrice"), price);
        d.setValue(QStringLiteral("fdblbhsPrice"), price / factor);
    } else if (field == QLatin1String("fdblbhsprice")) {
        d.setValue(QStringLiteral("fdblProductPrice"), RoundPrice(factor * value));
        d.setValue(QStringLiteral("fdblbhsPrice"), RoundPrice(value));
    } else {
        return false;
    }
    return true;
}

void TakeTaxCode(db::DataSet &d, const QString &code, double taxRate)
{
    if (!d.isEditing())
        d.edit();
    d.setValue(QStringLiteral("fstrgrrz"), code);
    d.setValue(QStringLiteral("fdblsl"), taxRate);
    d.setValue(QStringLiteral("fdblbhsPrice"), LinePriceWithoutTax(d.value(QStringLiteral("fdblProductPrice")).toDouble(), taxRate));
}

const docform::ColumnMap &LineAboveToLine()
{
    static const docform::ColumnMap map{
        // line above        current line
        {"fstrProductID",    "fstrProductID"},
        {"fstrProductName",  "fstrProductName"},
        {"fstrproductUnit",  "fstrproductUnit"},
        {"fstrProductStyle", "fstrProductStyle"},
    };
    return map;
}

bool CopyLineAbove(db::DataSet &d)
{
    const int row = d.currentRow();
    if (row <= 0 || !d.value(QStringLiteral("fstrProductID")).toString().trimmed().isEmpty())
        return false;
    const double taxRate = RoundQty(d.valueAt(row - 1, d.fieldIndex(QStringLiteral("fdblsl"))).toDouble());
    if (!d.isEditing())
        d.edit();
    docform::ApplyColumnMap(LineAboveToLine(), d, d, row - 1);
    d.setValue(QStringLiteral("fdblsl"), taxRate);
    return true;
}

void PlaceOpeningLine(db::DataSet &d, std::optional<double> balance, const sales::CustomerTax &tax, double rate)
{
    const QString opening = QStringLiteral("QCQP");
    if (d.isEditing())
        d.post();
    for (int row = d.recordCount() - 1; row >= 0; --row) {
        d.moveTo(row);
        if (d.value(QStringLiteral("fstrSrcId")).toString().trimmed() == opening)
            d.deleteRecord();
    }
    if (!balance)
        return;
    // Into the first empty line, else a new one.
    const int idIdx = d.fieldIndex(QStringLiteral("fstrProductID"));
    int empty = -1;
    for (int row = 0; row < d.recordCount() && empty < 0; ++row)
        if (d.valueAt(row, idIdx).toString().trimmed().isEmpty())
            empty = row;
    if (empty >= 0) {
        d.moveTo(empty);
        d.edit();
    } else {
        d.append();
    }
    d.setValue(QStringLiteral("fstrProductID"), opening);
    d.setValue(QStringLiteral("fstrSrcId"), opening);
    d.setValue(QStringLiteral("fstrProductName"), QStringLiteral("期初欠票"));
    d.setValue(QStringLiteral("fstrgrrz"), tax.code);
    WriteLine(d, OpeningLine(*balance, tax.rate, rate));
    d.post();
}

void TakeTypedTotal(db::DataSet &header, const QString &field, double value, double lineTotalSum)
{
    InvoiceTotals t = ReadTotals(header);
    if (field == QLatin1String("fdbl4"))
        DiscountAmountTyped(t, value);
    else if (field == QLatin1String("fdblwbmoney"))
        TotalTyped(t, value, lineTotalSum);
    else
        return;
    WriteTotals(header, t);
}

} // namespace invoice
