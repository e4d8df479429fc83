#pragma once
// The product scrap ("成品报废", bill type BFD): finished products written off, with a reason
// per line. Saving audits it at once, which books the lines out of the finished-goods stock.
// Full edition.
#include "stores/Stora_ProductBill_DocuUnt.h"

class TStora_RejectProduct_DocuFrm : public TStora_ProductBill_DocuFrm
{
    Q_OBJECT
public:
    explicit TStora_RejectProduct_DocuFrm(QWidget *parent = nullptr);
};
