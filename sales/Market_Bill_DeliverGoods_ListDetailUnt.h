#pragma once
// The delivery line register ("送货单明细"): one row per delivery line of the audited notes of the
// default window; the filter tree at the left chooses periods, invoicing state and values; a press
// in the picture column opens the line's note in the delivery note window. Refresh returns to the
// creation list (in the simple edition to the list of the last chosen period).
#include "core/OperationRptListFrm.h"

namespace production {
class ProduceFilterTree;
}

class TMarket_Bill_DeliverGoods_ListDetailFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
public:
    explicit TMarket_Bill_DeliverGoods_ListDetailFrm(QWidget *parent = nullptr);

    production::ProduceFilterTree *LeftTrew = nullptr;

    // Opens the current line's note in the delivery note window, modally.
    bool OpenCurrentNote();
    // A caller's own rows: the lines of one customer by name; the list no longer opens at show.
    void ShowCustomerLines(const QString &customerName);

protected:
    void onFormShow() override;
};
