#pragma once
// The purchase return's receipt picker ("采购入库"): the audited receipts of one supplier and,
// below, every line of the current receipt, of which the user ticks those to send back.
#include "core/Choice_DocumentFrm.h"

class TChoice_InStorage1Frm : public TChoice_DocumentFrm
{
    Q_OBJECT
public:
    explicit TChoice_InStorage1Frm(QWidget *parent = nullptr);
    db::Query *SelQry = nullptr;
    // The supplier whose receipts are offered (before the picker is shown).
    void setSupplier(const QString &supplierId);
    // Reads the current receipt's lines; the ticks start empty.
    void ReceiptScroll() { BillScroll(); }
    // The line numbers (fintOrder) of the ticked lines of the current receipt.
    QList<int> TickedLines() const { return TickedLineOrders(); }
};
