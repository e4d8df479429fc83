#pragma once
#include "shell/Xtdh_PanelBase.h"

// The base-settings panel: two rows of master-data windows.
class TXtdh_JcptFrm : public TXtdh_PanelBase
{
    Q_OBJECT

public:
    TXtdh_JcptFrm();
};
