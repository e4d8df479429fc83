/*
 * Works out the figures, totals and expiry of a quotation, and exchanges with the database what
 * its lines need. A typed figure enters through ApplyTypedQuoteFigure, which drops an unchanged
 * value and otherwise passes it to TakeTypedQuoteFigure, where the dependent figures are
 * recalculated in place. Repricing takes its input from LoadQuoteLineForRepricing and its switches
 * from QuoteCostingOptions. Apart from constant maps built on first use, nothing is kept between
 * calls, and the database functions run on the caller's connection without opening a transaction.
 */
#include "sales/Market_Quotation_Rules.h"
#include "core/LoginContext.h"
#include "core/CarriedFigures.h"
#include "core/ColumnMap.h"
#include "core/TextUtils.h"
#include "platform/data/Connection.h"
#include <cmath>

namespace sales {

const docform::FigureMap<QuoteLineFigures> &QuoteLineFigureFields()
{
    static const docform::FigureMap<QuoteLineFigures> map{
        {"fdblProductQuantity", &QuoteLineFigures::quantity},
        {"Fdbl4",               &QuoteLineFigures::discount},
        {"fdblProductPrice",    &QuoteLineFigures::price},
        {"fdblProductMonney",   &QuoteLineFigures::money},
        {"Fdbl3",               &QuoteLineFigures::standard},
    };
    return map;
}

bool ApplyTypedQuoteFigure(QuoteLineFigures &l, QuoteFigure which, double typed)
{
    // Money is the fall-through of this chain, so a new QuoteFigure would be compared with the
    // amount until it is named here as well as in the switch of TakeTypedQuoteFigure.
    const double stored = which == QuoteFigure::Quantity ? l.quantity
                          : which == QuoteFigure::Discount ? l.discount
                          : which == QuoteFigure::Price    ? l.price
                                                           : l.money;
    // The raw value is compared, before any rounding. Without this exit, confirming an unchanged
    // price would send it through RoundPrice, which can drop places PriceOfAmount had kept and so
    // move the amount.
    if (CompareFloat6(typed, stored) == 0)
        return false;
    TakeTypedQuoteFigure(l, which, typed);
    return true;
}

void TakeTypedQuoteFigure(QuoteLineFigures &l, QuoteFigure which, double typed)
{
    // The discount follows the amount only against a standard amount the content editor wrote.
    auto discountFromMoney = [&l] {
        // Reads the amount already stored in the line, so it has to run after l.money is set. With
        // a standard of 200, an amount of 150 gives 25 percent and an amount of 250 gives -25. The
        // test also prevents a division by zero.
        if (l.standard != 0)
            l.discount = RoundQty((1 - l.money / l.standard) * 100);
    };
    switch (which) {
    case QuoteFigure::Quantity:
        l.quantity = RoundQty(typed);
        // A new quantity moves the amount alone; price, discount and standard stay. 5,000 at 0.161
        // gives 805.
        l.money = RoundMoney(l.quantity * l.price);
        break;
    case QuoteFigure::Discount:
        l.discount = RoundQty(typed);
        // A line priced by hand has no standard amount to take the discount from: the discount
        // is noted and its price and amount stay, rather than both falling to nothing.
        if (l.standard == 0)
            break;
        // Uses the rounded discount, so the percentage kept in the line is the one the amount
        // comes from. 15 percent off a standard of 200 gives 170, and over a quantity of 1,000 the
        // price becomes 0.17.
        l.money = RoundMoney((1 - l.discount / 100) * l.standard);
        if (l.quantity != 0)
            l.price = PriceOfAmount(l.money, l.quantity);
        break;
    case QuoteFigure::Price:
        l.price = RoundPrice(typed);
        l.money = RoundMoney(l.quantity * l.price);
        discountFromMoney();
        break;
    case QuoteFigure::Money:
        // 806 typed for a quantity of 5,000 needs the price 0.1612; cut to 0.161 it would give
        // back 805.
        l.money = RoundMoney(typed);
        // The price keeps the places the amount needs, so the quantity at the price gives the
        // amount typed again here and on every bill the line is carried to.
        if (l.quantity != 0)
            l.price = PriceOfAmount(l.money, l.quantity);
        discountFromMoney();
        break;
    }
}

std::optional<double> AlternativeAmount(const QString &quantity, const QString &price)
{
    if (IsZeroOrEmpty(quantity) || IsZeroOrEmpty(price))
        return std::nullopt;
    return RoundMoney(TextToFloat(quantity) * TextToFloat(price));
}

std::optional<double> AlternativePrice(const QString &quantity, const QString &amount)
{
    if (IsZeroOrEmpty(quantity))
        return std::nullopt;
    // A blank amount counts as 0, unlike a blank quantity: quantity 500 with no amount gives the
    // price 0, not an empty result. The quantity was tested first because it is the divisor below.
    const double a = amount.trimmed().isEmpty() ? 0.0 : TextToFloat(amount);
    return RoundPrice(a / TextToFloat(quantity));
}

QuoteTotals QuoteSaveTotals(double moneySum, double comparisonSum, double rate)
{
    QuoteTotals t;
    t.fdblWbMoney = RoundToDecimals(moneySum, 4);
    t.fdbl6 = RoundToDecimals(comparisonSum, 4);
    // Multiplies the total already rounded, so the two stored header figures agree with each
    // other. A sum of 100.00004 at rate 7 gives 700, not 700.00028. The comparison sum takes no
    // part.
    t.fdblBillMoney = rate * t.fdblWbMoney;
    return t;
}

int ValidityDays(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || !IsNumberText(t, true))
        return 0;
    bool ok = false;
    // A text of digits too large for an int, such as 3000000000, makes toInt fail and counts as 0
    // instead of wrapping to some other number of days.
    const int days = t.toInt(&ok);
    return ok ? days : 0;
}

bool QuotationExpired(const QDateTime &checkDate, const QDate &loginDate, const QString &validity, bool orderMade)
{
    // Without an audit date or a login date there is no span to measure, and the offer counts as
    // not expired.
    if (orderMade || !checkDate.isValid() || !loginDate.isValid())
        return false;
    // The login date stands for its midnight, so the hour of the audit decides the rounding.
    // Audited on the 1st at 10:00 and seen on the 4th, the span is 2.58 days and counts as 3;
    // audited at 15:00 it is 2.375 and counts as 2.
    const double span = std::abs(checkDate.secsTo(QDateTime(loginDate, QTime(0, 0)))) / 86400.0;
    const double days = RoundToDecimals(span, 0);
    // The last day of validity still holds: 3 days against "3" is in time, 4 is not. A blank
    // validity is compared as 0.
    return days > ValidityDays(validity);
}

costing::RepricingInput LoadQuoteLineForRepricing(db::Connection &con, const QString &bill, int line,
                                                  const QString &customerId, double lineQuantity)
{
    costing::RepricingInput in;
    in.Q0 = lineQuantity;
    in.hasCustomer = !customerId.trimmed().isEmpty();
    // No query runs without a customer code. Parts and rows then stay empty, so a caller has to
    // check hasCustomer before taking that for a line with no parts.
    if (!in.hasCustomer)
        return in;
    {
        auto r = con.exec(QStringLiteral("select fstr1 from Customer where fstrCustomerID = :id"),
                          {{QStringLiteral("id"), customerId.trimmed()}});
        // A code with no customer record leaves the class unset and loading goes on; hasCustomer
        // tells that a code was given, not that a record was found.
        if (r.next())
            in.customerClass = r.isNull(0) ? QString() : r.value(0).toString().trimmed();
    }
    // Both queries below share this key. The line number is bound as text, 3 as "3", to match
    // fstrBjdXh.
    const QVariantMap key{{QStringLiteral("bgj"), bill.trimmed()}, {QStringLiteral("xh"), QString::number(line)}};
    // A null column reads as 0 here and as false in flag, so a partly filled row still loads.
    auto num = [](const auto &r, int i) { return r.isNull(i) ? 0.0 : r.value(i).toDouble(); };
    auto flag = [](const auto &r, int i) { return !r.isNull(i) && r.value(i).toInt() != 0; };
    // Values are taken by position, and the numbers in the column names do not run in order: index
    // 12 is fdblMatQty6 and 13 is fdblMatQty5. Adding or moving a column means renumbering the
    // reads below.
    auto parts = con.exec(QStringLiteral("select fstrBj, fbitYb, fdblYsQty3, Fdbl2, fdblYsQty1, fdblYsQty2, Fdbl1, fdblYsQty4, "
                                         "fdblMatQty1, fdblMatQty2, fdbl4, fdblMatQty7, fdblMatQty6, fdblMatQty5, fdbl5, fbit2 "
                                         "from BJDControlGx where BGJ = :bgj and fstrBjdXh = :xh order by fstrBj"),
                          key);
    while (parts.next()) {
        costing::StoredPart p;
        p.name = parts.value(0).toString().trimmed();
        p.booklet = flag(parts, 1);
        p.S = num(parts, 2);
        p.spoilage = num(parts, 3);
        p.C = num(parts, 4);
        p.K = num(parts, 5);
        p.Z = num(parts, 6);
        p.P = num(parts, 7);
        p.L = num(parts, 8);
        p.W = num(parts, 9);
        p.A = num(parts, 10);
        p.U = num(parts, 11);
        p.cuts = num(parts, 12);
        p.materialSheets = num(parts, 13);
        p.materialCost = num(parts, 14);
        p.workAndTurn = flag(parts, 15);
        in.parts << p;
    }
    // fintID settles the order of rows sharing a FintOrder, so repeated loads give the same
    // sequence.
    auto rows = con.exec(QStringLiteral("select fstrBj, fstrGx, FstrStyle, fstr1, fdbl3, fdblQty from BJDYqGx "
                                        "where BGJ = :bgj and fstrBjdXh = :xh order by FintOrder, fintID"),
                         key);
    while (rows.next()) {
        costing::StoredRow w;
        w.part = rows.value(0).toString().trimmed();
        w.process = rows.value(1).toString().trimmed();
        w.item = rows.value(2).toString().trimmed();
        w.mode = rows.value(3).toString().trimmed();
        w.manual = num(rows, 4);
        w.quantity = num(rows, 5);
        in.rows << w;
    }
    return in;
}

costing::CostingOptions QuoteCostingOptions()
{
    costing::CostingOptions o;
    o.colourFloor = OptionOn(QStringLiteral("XsCbm6"));
    o.wholeThousands = OptionOn(QStringLiteral("YbszCbm39"));
    // A blank setting falls back to centimetres.
    o.pressSizeUnit = PressSizeUnit.trimmed().isEmpty() ? QStringLiteral("cm") : PressSizeUnit.trimmed();
    return o;
}

// ---------------------------------------------------------------- the quotation's statements

QStringList QuoteLineTableDeclaration()
{
    // One statement in two entries: the first ends at the opening bracket and the second closes
    // it, so they must be joined in this order.
    return {QStringLiteral("CREATE TABLE [#BGJDetail] ("),
            QStringLiteral(
                "BGJ char(15), fintOrder int, fstrProductID varchar(50), fstrProductStyle varchar(400), "
                "fstrProductName varchar(500), fdblProductPrice numeric(18,4), fstrProductUnit varchar(50), "
                "fdblProductQuantity numeric(18,4), fdblProductMonney numeric(18,4), Fstr1 varchar(50), Fstr2 varchar(4000), "
                "Fstr3 varchar(50), Fstr4 varchar(50), Fstr5 varchar(50), Fstr6 varchar(50), Fstr7 varchar(50), "
                "Fstr8 varchar(50), Fstr9 varchar(50), Fstr10 varchar(200), Fdbl1 numeric(18,4), Fdbl2 numeric(18,4), "
                "Fdbl3 numeric(18,4), Fdbl4 numeric(18,4), Fdbl5 numeric(18,4), Fdat1 datetime, Fbit1 bit, "
                "Fstrmemo varchar(200), fdblsl numeric(18,4), fdblProductPrice1 numeric(18,6), "
                "fdblProductPrice2 numeric(18,6), fdblProductPrice3 numeric(18,6), fdblProductMonney1 numeric(18,6), "
                "fdblProductMonney2 numeric(18,6), fdblProductMonney3 numeric(18,6), fdblProductQuantity1 numeric(18,6), "
                "fdblProductQuantity2 numeric(18,6), fdblProductQuantity3 numeric(18,6), fdblWqClose numeric(18,4))")};
}

const docform::ColumnMap &CustomerToQuotation()
{
    // Like-named columns do not always correspond: the customer's fstr10 fills the quotation's
    // fstr2, and its fstrKaipiao fills fstr3.
    static const docform::ColumnMap map{
        // customer                  quotation
        {"fstrCustomerID",          "fstrCustomerID"},
        {"fstrCustomerName",        "fstrCustomerName"},
        {"Fstrobligate2",           "fstrywyName"},
        {"Fstrobligate1",           "fstrywyid"},
        {"fstrFxNumber",            "fstrOfficePhotoNumber"},
        {"fstrCustomerContactName", "fstrCustomerContactName"},
        {"fstrCustomerAddressName", "fstrCustomerAddressName"},
        {"fstr10",                  "fstr2"},
        {"fstrBankDescription",     "fstr7"},
        {"fstrKaipiao",             "fstr3"},
        {"Fstrfymc",                "fstrFkMode"},
        {"fstrPaymentCondition",    "fstrFkModeid"},
    };
    return map;
}

QVariantMap ReadCatalogueItem(db::Connection &con, const QString &itemId)
{
    return docform::TrimmedTexts(docform::ReadFirstRow(con, QStringLiteral("select * from Base_CpName1 where fstrCpid = :id"),
                                                       {{QStringLiteral("id"), itemId}}));
}

const docform::ColumnMap &CatalogueItemToQuoteLine()
{
    // Fstr3 travels further: FinishOrderLineFromQuote copies it to the order line's fstrmlbh.
    static const docform::ColumnMap map{
        // catalogue item   quotation line
        {"fstrCpid",        "fstrProductID"},
        {"fstrCpName",      "fstrProductName"},
        {"fstrCpStyle",     "fstrProductStyle"},
        {"fstrCpUnit",      "fstrProductUnit"},
        {"fstr3",           "Fstr3"},
    };
    return map;
}

void DeleteQuotationParts(db::Connection &con, const QString &quotationNo)
{
    // The deletion happens in a server function called through a select, so exec is used although
    // no row is read.
    con.exec(QStringLiteral("select * from SP_Scgl_Opr_DelBjd(:bjd)"), {{QStringLiteral("bjd"), quotationNo}});
}

QString OrderOfQuotation(db::Connection &con, const QString &quotationNo)
{
    // The sort makes the answer repeatable when several orders exist: the lowest YWD is returned,
    // whatever their dates.
    auto r = con.exec(QStringLiteral("select YWD from OperationDetail where fstr3 = :no order by YWD limit 1"),
                      {{QStringLiteral("no"), quotationNo}});
    return r.next() ? r.value(0).toString().trimmed() : QString();
}

void DropLeftProcessRows(db::Connection &con, const QString &quotationNo)
{
    if (quotationNo.isEmpty())
        return;
    // A header in BGJMaster means the process rows belong to a stored quotation and must stay.
    // Otherwise the rows in BJDYqGx go; BJDControlGx is not touched here.
    auto held = con.exec(QStringLiteral("select 1 from BGJMaster where BGJ = :no"), {{QStringLiteral("no"), quotationNo}});
    if (!held.next())
        con.execute(QStringLiteral("delete from BJDYqGx where BGJ = :no"), {{QStringLiteral("no"), quotationNo}});
}

} // namespace sales
