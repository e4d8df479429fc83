/*
 * Works out unit prices and partial amounts for carried document lines, checking rounded
 * candidates against the source amount and guarding every division against a zero divisor.
 */
#include "core/CarriedFigures.h"
#include "core/LoginContext.h"
#include "core/TextUtils.h"
#include <algorithm>

double PriceOfAmount(double amount, double quantity)
{
    if (quantity == 0)
        return 0;
    const double money = RoundMoney(amount);
    const double exact = amount / quantity;
    // For 1,000.00 over 7,000 from three decimals, 0.143 gives 1,001.00, 0.1429 gives 1,000.30,
    // 0.14286 gives 1,000.02, and 0.142857 matches. The min() caps the start at the limit.
    for (int d = std::min(FormatDecimals(PriceFormat), CarriedPriceDecimals); d < CarriedPriceDecimals; ++d) {
        const double price = RoundToDecimals(exact, d);
        if (RoundMoney(quantity * price) == money)
            return price;
    }
    return RoundToDecimals(exact, CarriedPriceDecimals);
}

double CarriedPrice(double amount, double quantity, double storedPrice)
{
    if (quantity == 0 || amount == 0)
        return storedPrice;
    // A stored price that gives the amount again is kept as it is.
    if (RoundMoney(quantity * storedPrice) == RoundMoney(amount))
        return storedPrice;
    return PriceOfAmount(amount, quantity);
}

double CarriedShare(double amount, double part, double whole)
{
    if (whole == 0)
        return 0;
    if (part == whole)
        return amount;
    return RoundMoney(amount * part / whole);
}

double NetPrice(double price, double taxRate)
{
    if (taxRate + 100 == 0)
        return price;
    return price / (1 + taxRate / 100);
}
