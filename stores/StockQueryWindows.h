#pragma once
// Registers the stock queries, their condition dialogs and the warning windows (each knows the
// editions it serves).
void RegisterStockQueryWindows();
