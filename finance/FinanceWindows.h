#pragma once
// Registers the finance windows under their class names (full edition only).
void RegisterFinanceWindows();
