#pragma once
// The quotation's rules that need no window: the line arithmetic of typed figures, the
// alternative quantities, the totals at save, the expiry of an offer, and the reading of a
// stored line's parts and process rows for repricing at another quantity.
#include "core/ColumnMap.h"
#include "core/FigureMap.h"
#include "core/costing/Repricing.h"
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace db {
class Connection;
}

namespace sales {

// The figures of one quotation line (columns of BGJDetail).
struct QuoteLineFigures
{
    double quantity = 0; // fdblProductQuantity
    double discount = 0; // Fdbl4, percent against the standard amount
    double price = 0;    // fdblProductPrice
    double standard = 0; // Fdbl3, the costed amount of the content editor
    double money = 0;    // fdblProductMonney
};

enum class QuoteFigure { Quantity, Discount, Price, Money };

// Where a line's figures are kept (BGJDetail): quantity, discount, price, money, standard amount.
const docform::FigureMap<QuoteLineFigures> &QuoteLineFigureFields();

// A figure typed into the line: stored rounded, then the others follow (a line without a
// standard amount keeps its discount; a zero quantity leaves the price; a price worked from an
// amount keeps the places that give the amount again, PriceOfAmount). False, and nothing
// changed, when the typed value equals the stored one at six decimals.
bool ApplyTypedQuoteFigure(QuoteLineFigures &line, QuoteFigure which, double typed);
// The same without the comparison: the figure read from the cell editor while the person types
// (the record holds the typed value already, so there is nothing to compare it with).
void TakeTypedQuoteFigure(QuoteLineFigures &line, QuoteFigure which, double typed);

// The alternative quantities: the amount from quantity and price (none while either is empty
// or 0), and the price from the amount (none while the quantity is empty or 0). The texts are
// the boxes' texts; a text that is no number raises NumberTextError.
std::optional<double> AlternativeAmount(const QString &quantity, const QString &price);
std::optional<double> AlternativePrice(const QString &quantity, const QString &amount);

// Header totals at save.
struct QuoteTotals
{
    double fdblWbMoney = 0;   // sum of the line amounts, four decimals
    double fdbl6 = 0;         // sum of the comparison amounts, four decimals
    double fdblBillMoney = 0; // rate × fdblWbMoney, not rounded
};
QuoteTotals QuoteSaveTotals(double moneySum, double comparisonSum, double rate);

// The validity text as days: digits only; anything else, or nothing, counts 0.
int ValidityDays(const QString &text);
// Whether an audited offer has lapsed on the login date: the whole days since its audit (rounded)
// exceed its validity and no sales order was made from it.
bool QuotationExpired(const QDateTime &checkDate, const QDate &loginDate, const QString &validity, bool orderMade);

// A stored quotation line for RecalcQuotation: its parts and process rows (in row order), the
// line quantity Q0 and the customer's class. hasCustomer is false without a customer code.
costing::RepricingInput LoadQuoteLineForRepricing(db::Connection &con, const QString &bill, int line,
                                                  const QString &customerId, double lineQuantity);
// The costing options of the option list (XsCbm6, YbszCbm39, the press-size unit).
costing::CostingOptions QuoteCostingOptions();

// ---- the quotation's statements ----

// The declaration of the lines' working table, in the order of the stored table's columns.
QStringList QuoteLineTableDeclaration();
// The customer's record as the quotation takes it (the terms' figures and currency are computed).
const docform::ColumnMap &CustomerToQuotation();
// A printed item of the general catalogue (Base_CpName1), texts trimmed; empty when unknown.
QVariantMap ReadCatalogueItem(db::Connection &con, const QString &itemId);
const docform::ColumnMap &CatalogueItemToQuoteLine();
// The quotation's parts and process rows go with it (inside the delete's transaction).
void DeleteQuotationParts(db::Connection &con, const QString &quotationNo);
// The first sales order made from the quotation; empty when there is none.
QString OrderOfQuotation(db::Connection &con, const QString &quotationNo);
// Process rows left behind under a new quotation's number go, unless a stored quotation holds it.
void DropLeftProcessRows(db::Connection &con, const QString &quotationNo);

} // namespace sales
