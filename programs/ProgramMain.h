#pragma once
#include "core/Edition.h"

#include <functional>

class QApplication;

// The entry sequence shared by both programs; the edition decides splash, database and names.
// The full edition runs here; the simple edition's program passes its own run (simpleEdition),
// so that only it links the simple edition's windows.
int RunProgram(int argc, char **argv, Edition edition,
               const std::function<int(QApplication &)> &simpleEdition = {});

// Registers every window the edition's program offers, as the program does before it makes its
// main window (the end-to-end tests start the program through the same registration).
void RegisterProgramWindows(Edition edition);
