#pragma once
// One opener of a bill by its kind, as the receivables postings name the kinds ("送货单", "退货单",
// "销售发票", "收款单", "付款单", "调整单"): the lists and reports that drill into a bill ask here, so
// each kind opens in one window the same way everywhere. The document windows are found by class
// name through the window registry; a folder whose window is not a document (the adjustment card)
// adds its own opener.
#include <QString>
#include <functional>

// Adds or replaces the opener of a kind (an empty one removes it); it answers whether a window
// was shown.
void RegisterBillKindOpener(const QString &kind, std::function<bool(const QString &billNo)> open);
// Whether a bill of the kind can be opened in this program.
bool CanOpenBillOfKind(const QString &kind);
// Opens the bill modally in the window of its kind; false (nothing shown) for an empty number, a
// kind without a window ("退款单", "发票调整") or a window this program lacks.
bool OpenBillOfKind(const QString &kind, const QString &billNo);
