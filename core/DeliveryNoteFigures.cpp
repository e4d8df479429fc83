/*
 * Works out a note's header money in order, the totals from the already rounded amount; a zero
 * amount leaves the discount rate as it was.
 */
#include "core/DeliveryNoteFigures.h"
#include "core/TextUtils.h"

namespace delivery {

void SaveFigures(NoteFigures &t, double moneySum, double taxSum, double rate)
{
    t.fdbl1 = RoundMoney(moneySum);
    t.fdbl5 = RoundMoney(t.fdblFyS + taxSum);
    if (t.fdbl1 != 0)
        t.fdbl3 = RoundMoney(t.fdbl4 / t.fdbl1 * 100);
    t.fdblWbMoney = RoundMoney(t.fdbl2 + t.fdbl1 - t.fdbl4);
    t.fdblBillMoney = RoundMoney(rate * t.fdblWbMoney);
}

} // namespace delivery
