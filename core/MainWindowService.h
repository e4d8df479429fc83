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
// The user holds the action's right, whether or not the window it opens is there yet: a window
// that is governed by another window's right asks this, not MainActionEnabled.
bool MainActionGranted(const QString &name);
// Executes the action when it exists and is enabled; returns whether it ran.
bool ExecuteMainAction(const QString &name);

// The right to design print templates (报表设计): a designed template prints on every workstation.
inline constexpr char ReportDesignRight[] = "Base_ReportDesignAct";
// Whether the user holds it; true without a main window (tools and tests govern nothing).
bool MayDesignReports();

// Replaces the main window's child windows by one maximised navigation panel (created once and
// kept in the registry): busy cursor, the other child windows closed, the loading window while a
// new panel is made, then the main window's host shows it. The main window installs the host.
void OpenNavigationPanel(const QString &panelClassName, bool showLogo);
// Closes every child window of the main window's client areas except the one holding keep.
void CloseOtherChildWindows(QWidget *keep);
void SetNavigationPanelHost(std::function<void(QWidget *panel, bool showLogo)> host);
