#pragma once
// The sales invoice and sales return registers as descriptions: the invoice register
// ("销售发票", one row per invoice, with the settled roots while receivables come from
// invoices), the invoice line register ("销售发票明细"), the return register ("退货单") and the
// return line register ("退货单明细", its tree always shown).
#include "sales/BillRegister_Rules.h"

namespace salesreg {
billreg::Description InvoiceRegister();
billreg::Description InvoiceLineRegister();
billreg::Description ReturnRegister();
billreg::Description ReturnLineRegister();
// Registers the four windows.
void RegisterSalesRegisters();
} // namespace salesreg
