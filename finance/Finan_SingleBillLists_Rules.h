#pragma once
// Statements of the single-bill lists (transfers, receivable and payable adjustments).
#include <QString>

namespace singlebilllists {

QString TransfersSql();
QString AdjustmentsSql();

} // namespace singlebilllists
