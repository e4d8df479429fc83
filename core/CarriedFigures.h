#pragma once
// Figures a document takes over from the one it is made from (quotation -> order -> ticket ->
// note -> invoice or return). A price is carried so that the carried quantity times it gives the
// source's line amount again, and the price without tax is worked out from the line's tax rate,
// never copied from a column that may hold the price with tax.

// Decimals a unit price worked from an amount may carry: the price columns of the lines a price
// travels along (quotation, order, ticket, note, invoice, return, stock-in) keep ten on
// PostgreSQL, so quantity × price gives the amount again for any quantity below 10^8.
inline constexpr int CarriedPriceDecimals = 10;

// The unit price of an amount for a quantity: amount / quantity at the fewest decimals, from the
// price format's up to CarriedPriceDecimals, at which quantity × price gives the amount again to
// the money format (1,000.00 for 7,000 is 0.142857, not 0.143). 0 for no quantity.
double PriceOfAmount(double amount, double quantity);
// The unit price of a source line whose amount was worked out: PriceOfAmount; the stored price
// when it gives the amount again (quantity × price to the money format) or when the quantity or
// the amount is 0.
double CarriedPrice(double amount, double quantity, double storedPrice);
// The part of a source line's amount that falls on part of its quantity, to the money format:
// amount × part / whole (the whole amount when part is the whole quantity, 0 when whole is 0).
// A source without an amount (0) has nothing to share: callers price the part instead.
double CarriedShare(double amount, double part, double whole);
// The price without tax of a price with tax at a tax rate in percent (not rounded; a rate of
// -100 leaves the price).
double NetPrice(double price, double taxRate);
