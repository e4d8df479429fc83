#pragma once
#include "shell/Xtdh_PanelBase.h"

// The finance panel: receipts and payments, receivables and payables, transfers and adjustments.
class TXtdh_CwglFrm : public TXtdh_PanelBase
{
    Q_OBJECT

public:
    TXtdh_CwglFrm();
};
