#pragma once
// Statements of the document lists: %1 is the document's master table, %2 its key (fixed names).
#include <QString>

namespace operationdoculist {

QString RecentBillsSql();

} // namespace operationdoculist
