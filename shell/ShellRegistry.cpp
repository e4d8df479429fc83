#include "shell/ShellRegistry.h"
#include "shell/MainUnt.h"
#include "core/CoreWindows.h"

#ifdef TAVREL_HAVE_NAV_PANELS
#include "shell/Xtdh_Panels.h"
#endif

void RegisterShellWindows()
{
    RegisterCoreWindows();
#ifdef TAVREL_HAVE_NAV_PANELS
    RegisterNavigationPanels();
#endif
    // Windows registered after the main window exists change which of its actions can run.
    RefreshMainWindowActions();
}
