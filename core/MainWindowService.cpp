#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include <QAction>
#include <QPointer>
#include <QWidget>

namespace {
QPointer<QWidget> s_main;
std::function<void(QWidget *, bool)> s_panelHost;
} // namespace

void SetMainWindow(QWidget *mainWindow)
{
    s_main = mainWindow;
}

QWidget *MainWindow()
{
    return s_main;
}

QAction *MainAction(const QString &name)
{
    if (!s_main || name.isEmpty())
        return nullptr;
    return s_main->findChild<QAction *>(name);
}

bool MainActionEnabled(const QString &name)
{
    QAction *a = MainAction(name);
    return a && a->isEnabled();
}

bool ExecuteMainAction(const QString &name)
{
    QAction *a = MainAction(name);
    if (!a || !a->isEnabled())
        return false;
    a->trigger();
    return true;
}

void SetNavigationPanelHost(std::function<void(QWidget *, bool)> host)
{
    s_panelHost = std::move(host);
}

void OpenNavigationPanel(const QString &panelClassName, bool showLogo)
{
    QWidget *panel = EnsureRegisteredWindow(panelClassName);
    if (panel && s_panelHost)
        s_panelHost(panel, showLogo);
}
