#pragma once
// Statements of the single-bill lists (transfers, receivable and payable adjustments).
#include <QString>

namespace singlebilllists {

QString TransfersSql();
QString AdjustmentsSql();
// The lists' condition: the bills not yet audited, or the audited ones.
QString AuditCondition(bool unaudited);

} // namespace singlebilllists
