/*
 * Copies quotation lines into order lines and sets the order's totals, writing to data sets the
 * caller has put in edit. For each row of QuotationLines the caller appends an order line, calls
 * FillOrderLineFromQuote, StageQuotationLine and FinishOrderLineFromQuote, then posts it. Once the
 * lines are done, it sums their amounts and taxes for WritePulledTotals. Posting and saving are
 * left to the caller.
 */
#include "sales/Market_QuoteOrder_Rules.h"
#include "core/CarriedFigures.h"
#include "core/TextUtils.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "sales/SalesDocumentPicks.h"

namespace sales {

namespace {
double number(const QVariantMap &row, const char *field)
{
    // Map keys are case-sensitive, so the name is lowered to match the row's keys. A missing or
    // null column gives 0 without an error.
    return row.value(QString::fromLatin1(field).toLower()).toDouble();
}
QVariant value(const QVariantMap &row, const char *field)
{
    const QVariant v = row.value(QString::fromLatin1(field).toLower());
    // Texts lose their padding; other types, nulls included, pass unchanged.
    return v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed()) : v;
}
} // namespace

QString QuotationRemark(const QString &quotationNo)
{
    const QString no = quotationNo.trimmed();
    bool ok = false;
    // A dash inside the last six characters would parse as a minus sign: "BJ-00123" gives -123,
    // fails the test below and is written whole.
    const qlonglong n = no.right(6).toLongLong(&ok);
    return QStringLiteral("基于报价单") + (ok && n >= 0 ? QString::number(n) : no);
}

QList<QVariantMap> QuotationLines(db::Connection &con, const QString &quotationNo)
{
    return docform::ReadRows(con, QStringLiteral("select * from BGJDetail where BGJ = :bgj order by fintOrder"),
                             {{QStringLiteral("bgj"), quotationNo.trimmed()}});
}

void FillOrderLineFromQuote(const QVariantMap &q, const CustomerTax &tax, double rate, double baseRate,
                            QuotePriceTaking prices, db::DataSet &d)
{
    const bool rounded = prices == QuotePriceTaking::Rounded;
    const QVariant product = value(q, "fstrProductID");
    d.setValue(QStringLiteral("FstrproductId"), product);
    d.setValue(QStringLiteral("fstrWorkBillID"), product);
    d.setValue(QStringLiteral("fstrPrintName"), value(q, "fstrProductName"));
    d.setValue(QStringLiteral("fstrPrintStyle"), value(q, "fstrProductStyle"));
    d.setValue(QStringLiteral("Fstr2"), value(q, "Fstr2"));
    d.setValue(QStringLiteral("FstrPrintUnit"), value(q, "fstrProductUnit"));
    const double quantity = number(q, "fdblProductQuantity");
    d.setValue(QStringLiteral("fstrPrintQuantity"), quantity);
    const double base = rounded ? RoundPrice(number(q, "fdblProductMonney")) : number(q, "fdblProductMonney");
    // The quotation's stored price is rounded to the price format (806.00 / 5,000 is stored as
    // 0.161): the order takes the price its amount gives, so quantity × price is the amount again.
    const double stored = number(q, "fdblProductPrice");
    const double price = CarriedPrice(base, quantity, rounded ? RoundPrice(stored) : stored);
    d.setValue(QStringLiteral("fdblbhsPrice"), NetPrice(price, tax.rate));
    d.setValue(QStringLiteral("fdblPrintPrice"), price);
    d.setValue(QStringLiteral("fdblProductPrice2"), price);
    d.setValue(QStringLiteral("fdblsf"), base);
    // The rate must not be 0; PushToOrder refuses such a quotation before it gets here. A base
    // amount of 710 at rate 7.1 gives 100.
    const double money = RoundMoney(base / rate);
    d.setValue(QStringLiteral("fdblMoney"), money);
    d.setValue(QStringLiteral("fdblwidth"), rounded ? RoundPrice(quantity) : quantity);
    d.setValue(QStringLiteral("fdblsl"), tax.rate);
    d.setValue(QStringLiteral("fstrgrrz"), tax.code);
    // The amount already contains the tax, hence the division by rate plus 100: at 13 percent, 113
    // holds a tax of 13. A rate of 0 gives no tax.
    const double lineTax = RoundMoney(tax.rate * money / (tax.rate + 100));
    d.setValue(QStringLiteral("fdblslMoney"), lineTax);
    // Converts the rounded tax, so both tax columns agree: 13 at a base rate of 7.1 gives 92.3.
    d.setValue(QStringLiteral("fdblslRMBMoney"), RoundMoney(baseRate * lineTax));
    d.setValue(QStringLiteral("fstr3"), value(q, "BGJ"));
    d.setValue(QStringLiteral("fdbl4"), number(q, "fintOrder"));
}

void FinishOrderLineFromQuote(const QVariantMap &q, db::DataSet &d)
{
    d.setValue(QStringLiteral("fstrmlbh"), value(q, "Fstr3"));
    d.setValue(QStringLiteral("fstrdz"), value(q, "Fstrmemo"));
}

void StageQuotationLine(db::Connection &con, const QString &quotationNo, const QString &quoteLine, const QString &userId,
                        const QString &orderLine)
{
    // The order line must already have its number, as the staged rows are tied to it and to the
    // user.
    con.exec(QStringLiteral("select * from SP_Sale_Opr_BJDToYWD(:bjd, :bjdxh, :uid, :ywdxh)"),
             {{QStringLiteral("bjd"), quotationNo.trimmed()}, {QStringLiteral("bjdxh"), quoteLine.trimmed()},
              {QStringLiteral("uid"), userId}, {QStringLiteral("ywdxh"), orderLine.trimmed()}});
}

void WritePulledTotals(db::DataSet &m, double moneySum, double taxSum)
{
    const double lines = RoundMoney(moneySum);
    m.setValue(QStringLiteral("fdbl1"), lines);
    // Reads fdblFyS, and below fdbl2 and fdbl4, from the order's header, so these must be filled
    // first; in a push kQuotationToOrder copies them. Lines of 1,000 with fdbl2 50 and fdbl4 20
    // give fdblWbMoney 1,030.
    m.setValue(QStringLiteral("fdbl5"), RoundMoney(m.value(QStringLiteral("fdblFyS")).toDouble() + taxSum));
    m.setValue(QStringLiteral("fdblWbMoney"),
               lines + m.value(QStringLiteral("fdbl2")).toDouble() - m.value(QStringLiteral("fdbl4")).toDouble());
}

QString PullableQuotationsSql()
{
    // A null flag counts as 0, so a quotation with no audit mark is left out and one with no
    // closing mark is kept.
    return QStringLiteral("select * from BGJMaster where coalesce(fbitIsCheck, 0) <> 0 and coalesce(fbitbillzf, 0) = 0 "
                          "and fstrCustomerID = :customer order by BGJ");
}

QString QuotationLinesSql()
{
    return QStringLiteral("select * from BGJDetail where BGJ = :BGJ order by fintOrder");
}

} // namespace sales
