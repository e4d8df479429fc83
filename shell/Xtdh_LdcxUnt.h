#pragma once
#include "shell/Xtdh_PanelBase.h"

// The management panel: a ring of analyses around the business dashboard.
class TLdcxFrm : public TXtdh_PanelBase
{
    Q_OBJECT

public:
    TLdcxFrm();
};
