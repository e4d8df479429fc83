#pragma once
// The delivery-note picker ("选择送货单") of the invoice's pull: the audited delivery notes of one
// customer, open for copying, with at least one line still to invoice (the open-quantity rule at
// OpenItemTolerance), and below the open lines of the current note. The user ticks the notes to
// pull; the current note gives the payment terms.
#include "core/Choice_DocumentFrm.h"

class TChoice_DeliverGoodsFrm : public TChoice_DocumentFrm
{
    Q_OBJECT
public:
    explicit TChoice_DeliverGoodsFrm(QWidget *parent = nullptr);
    db::Query *SelQry = nullptr;
    // The customer whose notes are offered (before the picker is shown).
    void setCustomer(const QString &customerId);
    // The ticked notes' numbers in the order shown.
    QStringList TickedNotes() const;
};

// The lines of a delivery note as the note pickers show them: the second quantity with its unit.
std::vector<DocumentPickerColumn> DeliveryNoteLineColumns();
