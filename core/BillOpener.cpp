/*
 * Opens a bill when only its kind and number are known. A kind is looked up first among the
 * openers registered at run time and then in the fixed table of document windows.
 * CanOpenBillOfKind and OpenBillOfKind follow the same order, so a registered opener takes the
 * place of the built-in window.
 */
#include "core/BillOpener.h"
#include "core/DialogService.h"
#include "core/OperationDocuFrm.h"
#include "core/WindowRegistry.h"
#include <QMap>

namespace {
// The document windows of the kinds that open in one.
const QMap<QString, QString> &documentWindows()
{
    static const QMap<QString, QString> windows{{QStringLiteral("送货单"), QStringLiteral("TMarket_DeliverGoods_DocuFrm")},
                                                {QStringLiteral("退货单"), QStringLiteral("TMarket_ReturnGoods_DocuFrm")},
                                                {QStringLiteral("收款单"), QStringLiteral("TFinan_Gathering_DocuFrm")},
                                                {QStringLiteral("销售发票"), QStringLiteral("TMarket_Invoice_DocuFrm")},
                                                {QStringLiteral("付款单"), QStringLiteral("TFinan_Payment_DocuFrm")}};
    return windows;
}

QMap<QString, std::function<bool(const QString &)>> &openers()
{
    static QMap<QString, std::function<bool(const QString &)>> map;
    return map;
}
} // namespace

void RegisterBillKindOpener(const QString &kind, std::function<bool(const QString &)> open)
{
    // An empty function is not stored, since CanOpenBillOfKind takes the mere presence of an entry
    // as a yes.
    if (open)
        openers().insert(kind, std::move(open));
    else
        openers().remove(kind);
}

bool CanOpenBillOfKind(const QString &kind)
{
    if (openers().contains(kind))
        return true;
    const QString cls = documentWindows().value(kind);
    return !cls.isEmpty() && IsWindowRegistered(cls);
}

bool OpenBillOfKind(const QString &kind, const QString &billNo)
{
    const QString no = billNo.trimmed();
    if (no.isEmpty() || !CanOpenBillOfKind(kind))
        return false;
    // For a kind without an opener value() gives an empty function, which tests false and leads on
    // to the document window.
    if (const auto open = openers().value(kind))
        return open(no);
    TVazozodarir_OperationDocuFrm *doc = RegisteredDocumentWindow(documentWindows().value(kind));
    if (!doc)
        return false;
    // When the window does not take the bill it is not shown either.
    if (!doc->OpenBill(no))
        return false;
    DialogService::current().execModal(doc);
    return true;
}
