#pragma once
// The day part of a date format, shared by the grid and its exports.
#include <QString>

namespace widgets {

// A Qt date format's day part ("yyyy-MM-dd HH:mm:ss" -> "yyyy-MM-dd"): a day without a time of
// day shows no "00:00:00". Empty when the format shows no day.
QString dayPartOfFormat(const QString &qtFormat);

} // namespace widgets
