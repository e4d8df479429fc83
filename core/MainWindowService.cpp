/*
 * Gives other code access to the main window and its actions by name, through one guarded pointer
 * that turns null when the window is destroyed. Until SetMainWindow is called, action lookups find
 * nothing and report false. OpenNavigationPanel closes the other child windows, finds or makes the
 * panel and passes it to the callback from SetNavigationPanelHost; without that callback the panel
 * is made but handed to nobody.
 */
#include "core/MainWindowService.h"
#include <QVariant>
#include "core/WindowRegistry.h"
#include "core/CommonSql.h"
#include "core/Dialogs.h"
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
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

bool MainActionGranted(const QString &name)
{
    QAction *a = MainAction(name);
    if (!a)
        return false;
    // The rights layer records the grant apart from the window's availability.
    const QVariant granted = a->property("granted");
    // A recorded grant wins over the enabled state: an action greyed out for the moment but marked
    // granted still gives true.
    return granted.isValid() ? granted.toBool() : a->isEnabled();
}

bool ExecuteMainAction(const QString &name)
{
    QAction *a = MainAction(name);
    if (!a || !a->isEnabled())
        return false;
    a->trigger();
    return true;
}

bool MayDesignReports()
{
    // Without a main window designing is allowed; with one, a missing action means no.
    return !s_main || MainActionGranted(QLatin1String(ReportDesignRight));
}

void SetNavigationPanelHost(std::function<void(QWidget *, bool)> host)
{
    s_panelHost = std::move(host);
}

void CloseOtherChildWindows(QWidget *keep)
{
    if (!s_main)
        return;
    // With a null keep every subwindow is asked to close, even one that holds no widget. The lists
    // are copies, so closing does not disturb the loops.
    for (QMdiArea *area : s_main->findChildren<QMdiArea *>())
        for (QMdiSubWindow *sub : area->subWindowList())
            if (sub->widget() != keep || !keep)
                sub->close();
}

void OpenNavigationPanel(const QString &panelClassName, bool showLogo)
{
    SetBusyCursor(true);
    const auto normalCursor = qScopeGuard([] { SetBusyCursor(false); });
    // The other windows go first, so that the new panel is made on a quiet main window.
    QWidget *existing = RegisteredWindowInstance(panelClassName);
    // The panel was looked up beforehand so that an open one is spared here and reused below.
    CloseOtherChildWindows(existing);
    // Guarded, because the loading window may be destroyed while the panel is being made.
    QPointer<TSyst_FlashEdtFrm> loading;
    if (!existing) {
        loading = TSyst_FlashEdtFrm::instance();
        loading->showLoading();
    }
    QWidget *panel = nullptr;
    {
        // Also when making the panel fails, the loading window goes away.
        const auto hideLoading = qScopeGuard([&loading] {
            if (loading)
                loading->hide();
        });
        panel = EnsureRegisteredWindow(panelClassName);
    }
    if (panel && s_panelHost)
        s_panelHost(panel, showLogo);
}
