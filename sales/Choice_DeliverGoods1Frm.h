#pragma once
// The sales return's delivery-note picker ("送货单"): the audited delivery notes of one customer
// still open for copying and, below, every line of the current note. Clicking a note ticks all
// its lines; the user unticks those not sent back. OK with no line ticked says "请选择送货单" and
// still closes with OK (the caller copies nothing).
#include "core/Choice_DocumentFrm.h"

class TChoice_DeliverGoods1Frm : public TChoice_DocumentFrm
{
    Q_OBJECT
public:
    explicit TChoice_DeliverGoods1Frm(QWidget *parent = nullptr);
    db::Query *SelQry = nullptr;
    // The customer whose notes are offered (before the picker is shown).
    void setCustomer(const QString &customerId);
    // Reads the current note's lines.
    void NoteScroll() { BillScroll(); }
    // The current note's number; empty when there is none.
    QString CurrentNote() const { return CurrentBill().trimmed(); }
    // The line numbers (fintOrder) of the ticked lines of the current note.
    QList<int> TickedLines() const { return TickedLineOrders(); }
};
