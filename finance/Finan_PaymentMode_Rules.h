#pragma once
// Statements of the payment-mode detail: a bill's cash-book lines (:no).
#include <QString>

namespace paymentmode {

QString CashBookLinesSql();

} // namespace paymentmode
