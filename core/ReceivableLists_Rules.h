#pragma once
// Statements of the receivables lists' print set-up; values are parameters.
#include <QString>

namespace receivablelists {

// The contact, office and mobile numbers and address of customer :cid, for a statement's heading.
QString CustomerContactSql();

} // namespace receivablelists
