#pragma once
#include "shell/Xtdh_PanelBase.h"

// The purchasing panel: order, receipt, invoice and analysis, with the returns feeding the receipt.
class TXtdh_CgglFrm : public TXtdh_PanelBase
{
    Q_OBJECT

public:
    TXtdh_CgglFrm();
};
