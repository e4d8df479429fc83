#pragma once
// What a stored source-type option means, for every reader alike: receivables are kept by
// delivery note only when option YbszCbm7 says "送货单", payables by purchase receipt only when
// YbszCbm10 says "采购入库"; a missing option, an empty one and the "0" an empty list is saved as
// keep the invoice basis ("销售发票", "采购发票"), as the login's defaults do.
#include <QString>

QString ReceiptBasisOf(const QString &stored);
QString PaymentBasisOf(const QString &stored);
// ReceiptSourceType and PaymentSourceType (the login context) read by that rule.
bool ReceiptsByDeliveryNote();
bool PaymentsByPurchaseReceipt();
