#pragma once
// Figures a document takes over from the one it is made from (quotation -> order -> ticket ->
// note -> invoice or return). A price is carried so that the carried quantity times it gives the
// source's line amount again, and the price without tax is worked out from the line's tax rate,
// never copied from a column that may hold the price with tax.

// Decimals of a carried unit price: the narrowest stored price column (numeric(18,4) on
// PostgreSQL) keeps four, so a price carried with more would be cut on saving.
inline constexpr int CarriedPriceDecimals = 4;

// The unit price of a source line whose amount was worked out: amount / quantity at
// CarriedPriceDecimals; the stored price when it gives the amount again (quantity × price to the
// money format) or when the quantity or the amount is 0.
double CarriedPrice(double amount, double quantity, double storedPrice);
// The part of a source line's amount that falls on part of its quantity, to the money format:
// amount × part / whole (the whole amount when part is the whole quantity, 0 when whole is 0).
// A source without an amount (0) has nothing to share: callers price the part instead.
double CarriedShare(double amount, double part, double whole);
// The price without tax of a price with tax at a tax rate in percent (not rounded; a rate of
// -100 leaves the price).
double NetPrice(double price, double taxRate);
