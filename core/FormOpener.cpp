#include "core/FormOpener.h"
#include "core/DialogService.h"
#include "core/Dialogs.h"
#include <QScopeGuard>

int ShowFormModal(const std::function<QWidget *()> &create, QPointer<QWidget> &form)
{
    QPointer<TSyst_FlashEdtFrm> loading = TSyst_FlashEdtFrm::instance();
    loading->showLoading();
    // Also when making or showing the window fails, the loading window goes away.
    const auto hideLoading = qScopeGuard([&loading] {
        if (loading)
            loading->hide();
    });

    if (!form)
        form = create();
    if (!form)
        return 0;

    QPointer<QWidget> window = form;
    InstallWindowHelpKey(window);
    // Read before the show: closing clears the attribute when it posts the deletion.
    const bool freesItself = window->testAttribute(Qt::WA_DeleteOnClose);
    const int result = DialogService::current().execModal(window);
    if (window && freesItself && !window->isVisible()) {
        // Closing posted its deletion; free it now, so the variable is empty for the next call.
        delete window.data();
    }
    form = window; // empty when the window is gone
    return result;
}
