#pragma once
// Statements of the goods list.
#include <QString>

namespace goodsinfo {

QString ProductsSql();

} // namespace goodsinfo
