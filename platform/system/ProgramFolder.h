#pragma once
#include <QString>

namespace sys {

// The folder beside which the program keeps its files: the settings file "Morvane.dll",
// "ConfigFile", "ICON", "help", "ReportFile". Defaults to the executable's folder; tests
// point it at a temporary folder.
QString programFolder();
// An empty folder restores the default.
void setProgramFolder(const QString &folder);

} // namespace sys
