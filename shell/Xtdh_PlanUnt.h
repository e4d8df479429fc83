#pragma once
#include "shell/Xtdh_PanelBase.h"

// The production panel: from the sales order through the job ticket to scheduling, planning,
// output and outsourcing, with the accident report and the vehicle dispatch beside them.
class TXtdh_PlanFrm : public TXtdh_PanelBase
{
    Q_OBJECT

public:
    TXtdh_PlanFrm();
};
