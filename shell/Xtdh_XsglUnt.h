#pragma once
#include "shell/Xtdh_PanelBase.h"

// The sales panel: quotation, order, delivery note, invoice and analysis, returns below the deliveries.
class TXtdh_XsglFrm : public TXtdh_PanelBase
{
    Q_OBJECT

public:
    TXtdh_XsglFrm();
};
