#pragma once
// The receipt and payment registers as descriptions ("收款单", "付款单"): one row per bill, the
// audited bills from the start of last month to the day after the period's end when they open.
#include "sales/BillRegister_Rules.h"

namespace financereg {
billreg::Description GatheringRegister();
billreg::Description PaymentRegister();
// Registers both windows.
void RegisterFinanceRegisters();
} // namespace financereg
