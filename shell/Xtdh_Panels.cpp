/*
 * Ties eight navigation panel classes to the names under which the window registry knows them,
 * handing over a creating function for each rather than a finished panel.
 */
#include "shell/Xtdh_Panels.h"
#include "core/WindowRegistry.h"
#include "shell/Xtdh_CgglUnt.h"
#include "shell/Xtdh_CostUnt.h"
#include "shell/Xtdh_CwglUnt.h"
#include "shell/Xtdh_JcptUnt.h"
#include "shell/Xtdh_KcglUnt.h"
#include "shell/Xtdh_LdcxUnt.h"
#include "shell/Xtdh_PlanUnt.h"
#include "shell/Xtdh_XsglUnt.h"

namespace {
template<class Panel>
void registerPanel(const char *className)
{
    // The lambda captures nothing, so className need not outlive the call; fromLatin1 copies the
    // plain ASCII name.
    RegisterWindow(QString::fromLatin1(className), WindowKind::Panel, [] { return new Panel(); });
}
} // namespace

void RegisterNavigationPanels()
{
    registerPanel<TXtdh_XsglFrm>("TXtdh_XsglFrm");
    registerPanel<TXtdh_CgglFrm>("TXtdh_CgglFrm");
    registerPanel<TXtdh_PlanFrm>("TXtdh_PlanFrm");
    registerPanel<Txtdh_KcglFrm>("Txtdh_KcglFrm");
    registerPanel<TXtdh_CwglFrm>("TXtdh_CwglFrm");
    registerPanel<TLdcxFrm>("TLdcxFrm");
    registerPanel<TXtdh_JcptFrm>("TXtdh_JcptFrm");
    registerPanel<TXtdh_CostFrm>("TXtdh_CostFrm");
}
