#include "core/BillNavigation.h"
#include "core/DialogService.h"
#include "core/OperationDocuFrm.h"

bool ShowBillModal(const QString &windowClass, const QString &billNo, const QString &missing)
{
    TVazozodarir_OperationDocuFrm *w = billNo.isEmpty() ? nullptr : RegisteredDocumentWindow(windowClass);
    if (!w) {
        ShowMsg(missing);
        return false;
    }
    w->OpenBill(billNo);
    DialogService::current().execModal(w);
    return true;
}
