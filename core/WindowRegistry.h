#pragma once
// Windows are opened by class name through this registry, so the main windows and the
// business folders never include each other's headers. Each folder fills it from an explicit
// Register…Windows() function that the programs call (no self-registering statics).
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

enum class WindowKind {
    Document, // lives until the program ends; shown again with the bill it last held
    Picker,   // lives until the program ends
    Edit,     // small edit dialog; lives until the program ends
    List,     // frees itself when closed; made anew at each opening
    Report,   // frees itself when closed
    Panel     // a navigation panel of the main window, shown maximised, not modally
};

using WindowFactory = std::function<QWidget *()>;

void RegisterWindow(const QString &className, WindowKind kind, WindowFactory factory);
bool IsWindowRegistered(const QString &className);
WindowKind RegisteredWindowKind(const QString &className);
QStringList RegisteredWindows();
// The live instance of a registered window, or nullptr.
QWidget *RegisteredWindowInstance(const QString &className);
// Creates the instance when there is none (documents, pickers and edit dialogs keep theirs).
QWidget *EnsureRegisteredWindow(const QString &className);
// Opens a window the way the menu actions do: panels through the main window's panel host,
// every other kind modally through ShowFormModal. Returns the modal result (0 for panels).
// An unregistered name does nothing and returns -1.
int OpenRegisteredWindow(const QString &className);
// Forgets every registration and instance (tests).
void ClearWindowRegistry();
