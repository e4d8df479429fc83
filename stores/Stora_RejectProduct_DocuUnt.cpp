/*
 * Gives the shared product bill window its scrap name and title, passing false to its base.
 */
#include "stores/Stora_RejectProduct_DocuUnt.h"

TStora_RejectProduct_DocuFrm::TStora_RejectProduct_DocuFrm(QWidget *parent) : TStora_ProductBill_DocuFrm(false, parent)
{
    setObjectName(QStringLiteral("Stora_RejectProduct_DocuFrm"));
    setWindowTitle(QStringLiteral("成品报废"));
}
