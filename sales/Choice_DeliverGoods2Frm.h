#pragma once
// The vehicle dispatch's delivery-note picker ("送货单"): the delivery notes the caller offers
// (PickerSQL), ticked by the user, with every line of the current note below for a look. Confirming
// with nothing ticked says "请选择送货单" and still closes with OK (the caller copies nothing).
#include "core/FormatSelFrm.h"
#include <QList>
#include <QVariantMap>

namespace db {
class Query;
}

class TChoice_DeliverGoods2Frm : public TVazozodarir_FormatSelFrm
{
    Q_OBJECT
public:
    explicit TChoice_DeliverGoods2Frm(QWidget *parent = nullptr);
    db::Query *CkdQry = nullptr;  // the notes
    db::Query *LineQry = nullptr; // the current note's lines
    widgets::DataGrid *LineGrd = nullptr;

    // The ticked notes' rows (columns by lower-case name), in the order shown.
    QList<QVariantMap> TickedNotes() const;
    // Reads the current note's lines again.
    void NoteScroll();

protected:
    void onFormShow() override;
    void done(int result) override;
};
