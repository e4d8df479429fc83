#pragma once
#include "core/Edition.h"

// The entry sequence shared by both programs; the edition decides splash, database and names.
int RunProgram(int argc, char **argv, Edition edition);

// Registers every window the edition's program offers, as the program does before it makes its
// main window (the end-to-end tests start the program through the same registration).
void RegisterProgramWindows(Edition edition);
