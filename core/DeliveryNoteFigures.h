#pragma once
// The header figures a delivery note's save works out from its lines. They need no window: the
// note window's rules (sales/Market_DeliverGoods_Rules.h) build on them, and so does whatever
// makes a note outside the window (the demo company's loader), so a note's header is its lines'
// sum however the note was made.

namespace delivery {

// The header's money figures (columns of OWarehouseMaster).
struct NoteFigures
{
    double fdbl1 = 0;         // lines' amount before discount
    double fdbl2 = 0;         // other fees
    double fdbl3 = 0;         // discount rate, percent
    double fdbl4 = 0;         // discount amount
    double fdbl5 = 0;         // tax total
    double fdblFyS = 0;       // tax on the fees
    double fdblWbMoney = 0;   // total, note currency (合计)
    double fdblBillMoney = 0; // total, local currency
};

// At save: the amount before discount and the tax from the lines' sums, the rate following the
// discount amount, the total, and the local total at the note's rate.
void SaveFigures(NoteFigures &t, double moneySum, double taxSum, double rate);

} // namespace delivery
