#pragma once
// Statements of the style picker: the styles of one use (:use).
#include <QString>

namespace selstyle {

QString StylesOfUseSql();

} // namespace selstyle
