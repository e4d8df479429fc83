#pragma once
// Registers the sales windows (full edition only) in the window registry.
void RegisterSalesWindows();
