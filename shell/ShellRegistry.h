#pragma once

// Registers the windows of the shell folder (the navigation panels and the shell's other
// windows, as far as they are built) in the window registry. The programs call it once at start,
// before the main window is created.
void RegisterShellWindows();
