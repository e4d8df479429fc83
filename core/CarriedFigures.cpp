#include "core/CarriedFigures.h"
#include "core/TextUtils.h"

double CarriedPrice(double amount, double quantity, double storedPrice)
{
    if (quantity == 0 || amount == 0)
        return storedPrice;
    // A stored price that gives the amount again is kept as it is.
    if (RoundMoney(quantity * storedPrice) == RoundMoney(amount))
        return storedPrice;
    return RoundToDecimals(amount / quantity, CarriedPriceDecimals);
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
