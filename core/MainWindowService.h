#pragma once
// The main window as a service for other windows: they read the enabled state of its actions as
// the user's rights, execute its actions, and ask it to show navigation panels. Both editions'
// main windows register themselves here.
#include <QString>
#include <functional>

class QAction;
class QWidget;

void SetMainWindow(QWidget *mainWindow);
QWidget *MainWindow();
// The main window's action (function or rights action) of that component name, or nullptr.
QAction *MainAction(const QString &name);
// The user's right: the action exists and is enabled.
bool MainActionEnabled(const QString &name);
// Executes the action when it exists and is enabled; returns whether it ran.
bool ExecuteMainAction(const QString &name);

// Replaces the main window's child windows by one maximised navigation panel (created once and
// kept in the registry). The main window installs the host that does it.
void OpenNavigationPanel(const QString &panelClassName, bool showLogo);
void SetNavigationPanelHost(std::function<void(QWidget *panel, bool showLogo)> host);
