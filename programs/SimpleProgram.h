#pragma once
// The simple edition's program: the one place that links and registers the simple edition's own
// windows (simple/) beside the windows both editions share.

// Registers every window the simple edition offers, as its program does before it makes its
// main window (the end-to-end tests start the program through the same registration).
void RegisterSimpleProgramWindows();

// The simple edition's entry: splash, database file, login and its main window.
int RunSimpleProgram(int argc, char **argv);
