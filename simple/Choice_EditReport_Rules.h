#pragma once
// Statements of the simple edition's template list.
#include <QString>

namespace editreport {

QString LayoutsSql();

} // namespace editreport
