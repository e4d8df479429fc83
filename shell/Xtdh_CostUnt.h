#pragma once
#include "shell/Xtdh_PanelBase.h"

// The cost panel: the cost module's map. Its pictures and labels stand for windows the system
// does not have; only the banner's finance label leads anywhere (to the finance panel).
class TXtdh_CostFrm : public TXtdh_PanelBase
{
    Q_OBJECT

public:
    TXtdh_CostFrm();
};
