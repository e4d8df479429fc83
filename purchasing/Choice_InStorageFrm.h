#pragma once
// The invoice pull's receipt picker ("入库单"): the audited, open receipts of one supplier that
// still have something to invoice; the user ticks whole receipts, the lower grid shows the lines
// of the current one.
#include "core/Choice_DocumentFrm.h"
#include "purchasing/Purc_Invoice_Rules.h"

class TChoice_InStorageFrm : public TChoice_DocumentFrm
{
    Q_OBJECT
public:
    explicit TChoice_InStorageFrm(QWidget *parent = nullptr);
    db::Query *SelQry = nullptr;
    // The receipts of a supplier offered for a pull of the source's kind (before it is shown).
    void setSupplier(const QString &supplierId, purchase::InvoiceSource source);
    // Reads the current receipt's lines.
    void ReceiptScroll() { BillScroll(); }
    // A ticked receipt: its number and discount rate.
    struct Ticked
    {
        QString no;
        double discountRate = 0;
    };
    QList<Ticked> TickedReceipts() const;
};
