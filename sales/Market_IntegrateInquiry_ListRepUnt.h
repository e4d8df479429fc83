#pragma once
// The customer points query ("积分查询"): the audited delivery notes with what was paid on them,
// the last payment day and the points the payment earns (SP_Sale_Rpt_IntegralList), the whole
// history up to the login day when it opens. The filter tree at the left re-reads a period or
// narrows the rows to a customer, salesman or customer class; "筛选" asks for days; the arrow
// column opens the note.
#include "core/OperationRptListFrm.h"

namespace production {
class ProduceFilterTree;
}

class TMarket_IntegrateInquiry_ListRepFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
public:
    explicit TMarket_IntegrateInquiry_ListRepFrm(QWidget *parent = nullptr);

    production::ProduceFilterTree *LeftTrew = nullptr;

    // "筛选": the days asked by the condition dialog, the list text kept.
    void Search();
    // The note of the current row in the delivery note window; false when nothing opens.
    bool OpenCurrentNote();

protected:
    void onFormShow() override;
};
