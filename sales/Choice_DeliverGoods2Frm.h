#pragma once
// The vehicle dispatch's delivery-note picker ("送货单"): the delivery notes the caller offers
// (PickerSQL), ticked by the user, with every line of the current note below for a look. Confirming
// with nothing ticked says "请选择送货单" and still closes with OK (the caller copies nothing).
#include "core/Choice_DocumentFrm.h"

class TChoice_DeliverGoods2Frm : public TChoice_DocumentFrm
{
    Q_OBJECT
public:
    explicit TChoice_DeliverGoods2Frm(QWidget *parent = nullptr);
    db::Query *CkdQry = nullptr; // the notes

    // The ticked notes' rows (columns by lower-case name), in the order shown.
    QList<QVariantMap> TickedNotes() const { return TickedBillRows(); }
    // Reads the current note's lines.
    void NoteScroll() { BillScroll(); }
};
