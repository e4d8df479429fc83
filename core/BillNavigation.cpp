/*
 * Opens related bills in their own windows and keeps users out of windows they have no right to
 * see. A drill command is wired with WireDrill, which asks MayDrillTo both when the command is
 * shown and when it is used; the action it runs then usually ends in ShowBillModal or
 * ShowVisibleBill. The right itself is found through properties on the main window's actions. A
 * window for which no right is recorded counts as open to the user.
 */
#include "core/BillNavigation.h"
#include "core/CustomerFilter.h"
#include "core/DialogService.h"
#include "core/MasterDetailDataSet.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QWidget>
#include "core/OperationDocuFrm.h"

bool ShowBillModal(const QString &windowClass, const QString &billNo, const QString &missing)
{
    // The right first: a user who may not see the window learns nothing of its bills.
    if (!MayDrillTo(windowClass, true))
        return false;
    // A blank number gives no window, so it shares the message for a missing window below.
    TVazozodarir_OperationDocuFrm *w = billNo.isEmpty() ? nullptr : RegisteredDocumentWindow(windowClass);
    if (!w) {
        ShowMsg(missing);
        return false;
    }
    return ShowVisibleBill(w, billNo);
}

// Takes the table, key field and connection from the window's own data set, so the bill need not
// be opened in the window first.
QString StoredBillCustomer(const TVazozodarir_OperationDocuFrm &window, const QString &billNo)
{
    const TMasterDetailDataSet *md = window.MasterDetailDataSet1;
    if (!md || !md->Connection)
        return {};
    return BillCustomer(*md->Connection, md->MasterTableName, md->KeyField, billNo);
}

bool ShowVisibleBill(TVazozodarir_OperationDocuFrm *window, const QString &billNo)
{
    // The window refuses a bill of a customer the user may not see, and says so.
    if (!window->OpenBill(billNo))
        return false;
    DialogService::current().execModal(window);
    return true;
}

QString WindowViewRight(const QString &windowClass)
{
    QWidget *main = MainWindow();
    if (!main || windowClass.isEmpty())
        return {};
    // An action that names the window without carrying a right does not end the search; the first
    // right found is the answer.
    for (QAction *a : main->findChildren<QAction *>()) {
        if (a->property("documentClass").toString() != windowClass)
            continue;
        const QString right = a->property("viewRight").toString();
        if (!right.isEmpty())
            return right;
    }
    return {};
}

bool MayViewWindow(const QString &windowClass, bool tell)
{
    const QString right = WindowViewRight(windowClass);
    if (right.isEmpty() || MainActionGranted(right))
        return true;
    if (tell) {
        const QAction *a = MainAction(right);
        // The ampersand marks the keyboard shortcut in an action's text and would otherwise show
        // up in the message.
        const QString caption = a ? a->text().remove(u'&').trimmed() : QString();
        ShowMsg(caption.isEmpty() ? QStringLiteral("您没有查看该窗口的权限") : QStringLiteral("您没有查看%1的权限").arg(caption));
    }
    return false;
}

bool MayDrillTo(const QString &windowClass, bool tell)
{
    // A window that is not registered passes here, so that the drill itself can report that it is
    // missing.
    return !IsWindowRegistered(windowClass) || MayViewWindow(windowClass, tell);
}

namespace {
// Keeps a drill button off while its window shows without the right to the target.
class DrillButtonState : public QObject
{
public:
    // The button is the filter's parent and deletes it along with itself.
    DrillButtonState(QAbstractButton *button, const QString &target) : QObject(button), m_target(target) {}

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        // The right is asked afresh at each show, silently. Returning false lets the button go on
        // to handle the event.
        if (e->type() == QEvent::Show)
            static_cast<QAbstractButton *>(watched)->setEnabled(MayDrillTo(m_target, false));
        return false;
    }

private:
    QString m_target;
};
} // namespace

void WireDrill(QAction *item, QMenu *shownIn, const QString &windowClass, std::function<void()> go)
{
    item->setProperty("drillTarget", windowClass);
    // Without a menu the item is not switched off beforehand, and the check on trigger alone
    // guards it.
    if (shownIn)
        QObject::connect(shownIn, &QMenu::aboutToShow, item, [item, windowClass] { item->setEnabled(MayDrillTo(windowClass, false)); });
    // The check is repeated here because the item can be triggered without its menu having been
    // shown, and its state may be older than the user's rights. The item is also the context
    // object, so the connection ends with it.
    QObject::connect(item, &QAction::triggered, item, [windowClass, go = std::move(go)] {
        if (MayDrillTo(windowClass, true))
            go();
    });
}

void WireDrill(QAbstractButton *button, const QString &windowClass, std::function<void()> go)
{
    button->setProperty("drillTarget", windowClass);
    button->installEventFilter(new DrillButtonState(button, windowClass));
    // The button's enabled state dates from its last show, so the right is asked again on the
    // click, this time with a message.
    QObject::connect(button, &QAbstractButton::clicked, button, [windowClass, go = std::move(go)] {
        if (MayDrillTo(windowClass, true))
            go();
    });
}
