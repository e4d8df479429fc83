#pragma once
#include <QString>

namespace sys {

// The folder beside which the program keeps its files: the settings file "Morvane.dll",
// "ConfigFile", "ICON", "help", "ReportFile". Defaults to the executable's folder; tests
// point it at a temporary folder.
QString programFolder();
// An empty folder restores the default.
void setProgramFolder(const QString &folder);
// The default itself, in place of the executable's folder: a test program keeps what its windows
// store (layouts, settings) in a folder of its own run, so no run reads what an earlier one left.
void setDefaultProgramFolder(const QString &folder);

} // namespace sys
