#include "core/BillNavigation.h"
#include "core/DialogService.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include <QAction>
#include <QWidget>
#include "core/OperationDocuFrm.h"

bool ShowBillModal(const QString &windowClass, const QString &billNo, const QString &missing)
{
    if (!billNo.isEmpty() && IsWindowRegistered(windowClass) && !MayViewWindow(windowClass))
        return false;
    TVazozodarir_OperationDocuFrm *w = billNo.isEmpty() ? nullptr : RegisteredDocumentWindow(windowClass);
    if (!w) {
        ShowMsg(missing);
        return false;
    }
    w->OpenBill(billNo);
    DialogService::current().execModal(w);
    return true;
}

QString WindowViewRight(const QString &windowClass)
{
    QWidget *main = MainWindow();
    if (!main || windowClass.isEmpty())
        return {};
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
        const QString caption = a ? a->text().remove(u'&').trimmed() : QString();
        ShowMsg(caption.isEmpty() ? QStringLiteral("您没有查看该窗口的权限") : QStringLiteral("您没有查看%1的权限").arg(caption));
    }
    return false;
}
