#pragma once
// Statements of the condition dialogs.
#include <QString>

namespace conditiondlgs {

QString VipSortsSql();

} // namespace conditiondlgs
