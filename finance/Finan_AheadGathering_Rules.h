#pragma once
// Statements of the advance receipts and payments list: a party's audited advances still open (:party;
// %1 the customer-rights condition).
#include <QString>

namespace aheadgathering {

QString AdvanceReceiptsSql();
QString AdvancePaymentsSql();

} // namespace aheadgathering
