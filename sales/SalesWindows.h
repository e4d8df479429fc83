#pragma once
// Registers the sales windows in the window registry: the delivery note in both editions, the
// quotation, order and invoice in the full edition only.
void RegisterSalesWindows();
