/*
 * Both menu actions start from the order's current master record and end with a modal run of the
 * receipt window, which is fetched by its registered name. The push fills that window from the
 * order number, while the drill-down first looks up a receipt number in the database and opens
 * that bill. The order is read at the moment of the click, so nothing about it is stored here.
 */
#include "production/Manu_OutProcess_Transfer.h"
#include "core/BillNavigation.h"
#include "core/BillRules.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Dialogs.h"
#include "core/MainWindowService.h"
#include "core/WindowRegistry.h"
#include "platform/data/DataSet.h"
#include "production/Manu_OutProcessInStorage_DocuUnt.h"
#include "production/Manu_OutProcess_DocuUnt.h"
#include <QMenu>

namespace {

// A closed or empty master gives an empty string, so callers need only one test.
QString orderNo(TManu_OutProcess_DocuFrm *order)
{
    const db::DataSet *m = order->master();
    return m->isActive() && !m->isEmpty() ? m->value(QStringLiteral("WXD")).toString().trimmed() : QString();
}

void pushToReceipt(TManu_OutProcess_DocuFrm *order)
{
    const QString no = orderNo(order);
    const db::DataSet *m = order->master();
    // The receipt gets only the order number and not the fields on screen, so an order still being
    // edited is refused even when its check flag is set.
    if (no.isEmpty() || m->state() != db::DataSet::State::Browse || !m->value(QStringLiteral("fbitIsCheck")).toBool())
        return;
    // An empty warning means there is nothing to ask. A No ends the push before a receipt window
    // is fetched.
    const QString warning = GetFollowUpWarning(QStringLiteral("WXD"), no, QStringLiteral("RKD"));
    if (!warning.isEmpty() && !AskYesNo(warning))
        return;
    auto *receipt = qobject_cast<TManu_OutProcessInStorage_DocuFrm *>(
        EnsureRegisteredWindow(QStringLiteral("TManu_OutProcessInStorage_DocuFrm")));
    if (!receipt)
        return;
    receipt->FillFromOrder(no);
    receipt->move(order->pos() + QPoint(20, 20));
    DialogService::current().execModal(receipt);
}

void drillDown(TManu_OutProcess_DocuFrm *order)
{
    const QString receiptNo = outrec::ReceiptOfOrder(CON(), orderNo(order));
    if (receiptNo.isEmpty()) {
        ShowMsg(QStringLiteral("没有相对应的入库单"));
        return;
    }
    auto *receipt = RegisteredDocumentWindow(QStringLiteral("TManu_OutProcessInStorage_DocuFrm"));
    if (!receipt)
        return;
    // When the bill does not open, the window is not shown.
    if (!receipt->OpenBill(receiptNo))
        return;
    DialogService::current().execModal(receipt);
}

} // namespace

OutProcessTransferItems InstallReceiptTransfer(TManu_OutProcess_DocuFrm *order)
{
    OutProcessTransferItems items;
    items.push = order->CopyToPop->addAction(QStringLiteral("发外入库"));
    items.push->setObjectName(QStringLiteral("N_Manu_OutProcessInStorage_DocuFrm"));
    items.push->setVisible(MainActionEnabled(QStringLiteral("Scgl_Reg_FwrkAct")));
    // The order is also the context object of the connection, so the connection ends with the
    // window and the captured pointer is not used after that.
    QObject::connect(items.push, &QAction::triggered, order, [order] { pushToReceipt(order); });
    items.down = order->FunPop->addAction(QStringLiteral("下查"));
    items.down->setObjectName(QStringLiteral("N3"));
    WireDrill(items.down, order->FunPop, QStringLiteral("TManu_OutProcessInStorage_DocuFrm"), [order] { drillDown(order); });
    return items;
}
