#pragma once
// Where templates live: fixed templates under <program>/ReportFile, per-window layouts under
// <program>/ReportFile/<window name>/<yyyyMMddHHmmss>.rmf. Paths are only ever built from a
// checked window name and a checked time stamp, so no stored value can point elsewhere.
#include <QDateTime>
#include <QString>
#include <functional>

namespace rpt {

// A window's component name: a letter, then letters, digits and underscores (at most 64).
bool isValidWindowName(const QString &name);
// Exactly 14 digits forming a real date and time "yyyyMMddHHmmss".
bool isValidStamp(const QString &stamp);
// A fixed template's file name: letters, digits and underscores, then ".rmf" (any case).
bool isValidTemplateFileName(const QString &fileName);

QString reportFolder(const QString &programFolder);
// Empty when the window name or the stamp is not valid.
QString layoutPath(const QString &programFolder, const QString &windowName, const QString &stamp);
// Empty when the file name is not valid.
QString fixedTemplatePath(const QString &programFolder, const QString &fileName);
// The template of a layout row: a stamp names a layout added for the window (layoutPath); a
// plain template name ("YWD") names the fixed template the program ships (ReportFile/YWD.rmf),
// which a window's default layout prints. Empty for anything else.
QString rowTemplatePath(const QString &programFolder, const QString &windowName, const QString &fileName);
// Whether a layout row prints a shipped fixed template rather than a file of its own.
bool isFixedTemplateRow(const QString &fileName);

// The stamp of now, moved on a second at a time while taken(stamp) says it is in use, so two
// layouts added within one second get distinct names.
QString nextFreeStamp(const QDateTime &now, const std::function<bool(const QString &)> &taken);

} // namespace rpt
