#include "core/FormOpener.h"
#include "core/DialogService.h"
#include "core/Dialogs.h"
#include "platform/widgets/GridLayoutStore.h"
#include <QEvent>
#include <QScopeGuard>

namespace {
// Closes the loading window once the opened window has been shown: right after its own show
// handling (which may still load data under the loading window), not at the end of the modal
// show.
class HideLoadingWhenShown : public QObject
{
public:
    HideLoadingWhenShown(QWidget *window, QWidget *loading) : QObject(window), m_loading(loading)
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show && m_loading) {
            QMetaObject::invokeMethod(
                this,
                [loading = m_loading] {
                    if (loading)
                        loading->hide();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QPointer<QWidget> m_loading;
};
} // namespace

int ShowFormModal(const std::function<QWidget *()> &create, QPointer<QWidget> &form)
{
    // The window the user opens it from, before the loading window shows.
    const QPointer<QWidget> opener = ModalOpener(form.data());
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
    NoteModalOpener(window, opener);
    // Read before the show: closing clears the attribute when it posts the deletion.
    const bool freesItself = window->testAttribute(Qt::WA_DeleteOnClose);
    int result = 0;
    {
        QPointer<HideLoadingWhenShown> hider = new HideLoadingWhenShown(window, loading);
        const auto removeHider = qScopeGuard([&hider] { delete hider.data(); });
        result = DialogService::current().execModal(window);
    }
    if (window && freesItself && !window->isVisible()) {
        // Closing posted its deletion; free it now, so the variable is empty for the next call.
        delete window.data();
    }
    form = window; // empty when the window is gone
    return result;
}

QString WindowPlacementFile()
{
    return widgets::GridLayoutStore::configFile(QStringLiteral("WindowSet.ini"));
}
