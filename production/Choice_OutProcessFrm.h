#pragma once
// The outsourcing receipt's order picker ("发外加工"): the audited, open outsourcing orders of one
// processing unit that still have an open line and, below, the lines of the current order, of
// which the user ticks those received.
#include "core/Choice_DocumentFrm.h"

class TChoice_OutProcessFrm : public TChoice_DocumentFrm
{
    Q_OBJECT
public:
    explicit TChoice_OutProcessFrm(QWidget *parent = nullptr);
    db::Query *SelQry = nullptr;
    // The processing unit whose orders are offered (before the picker is shown).
    void setSupplier(const QString &supplierId);
    // Reads the current order's lines.
    void OrderScroll() { BillScroll(); }
    QString currentOrder() const { return CurrentBill().trimmed(); }
    // The line numbers (fintOrder) of the ticked lines of the current order, in list order.
    QList<int> TickedLines() const { return TickedLineOrders(); }
};
