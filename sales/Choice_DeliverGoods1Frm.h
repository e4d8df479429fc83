#pragma once
// The sales return's delivery-note picker ("送货单"): the audited delivery notes of one customer
// still open for copying and, below, every line of the current note. Clicking a note ticks all
// its lines; the user unticks those not sent back.
#include "core/FormatSelFrm.h"

namespace db {
class Query;
}

class TChoice_DeliverGoods1Frm : public TVazozodarir_FormatSelFrm
{
    Q_OBJECT
public:
    explicit TChoice_DeliverGoods1Frm(QWidget *parent = nullptr);
    db::Query *SelQry = nullptr;
    db::Query *LineQry = nullptr;
    widgets::DataGrid *LineGrd = nullptr;
    // The customer whose notes are offered (before the picker is shown).
    void setCustomer(const QString &customerId);
    // Reads the current note's lines, every one ticked.
    void NoteScroll();
    // The current note's number; empty when there is none.
    QString CurrentNote() const;
    // The line numbers (fintOrder) of the ticked lines of the current note.
    QList<int> TickedLines() const;

protected:
    // OK with no line ticked says "请选择送货单" and still closes with OK (the caller copies nothing).
    void done(int result) override;
};
