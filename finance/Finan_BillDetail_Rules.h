#pragma once
// Statements of the bank-account detail window; values are parameters (:cash, :acc).
#include <QString>

namespace billdetail {

QString SettleStylesSql();
QString OpenBankLinesSql();
QString PostedBankNumbersSql();

} // namespace billdetail
