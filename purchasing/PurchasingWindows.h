#pragma once
// Registers the purchasing windows (order, receipt and their pickers) with the window registry
// and installs the purchase documents' audit bookkeeping, approval figures and order copy.
void RegisterPurchasingWindows();
