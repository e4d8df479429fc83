#pragma once
#include "shell/Xtdh_PanelBase.h"

// The warehouse panel: materials and finished goods, each a ring of movements around its stock.
class Txtdh_KcglFrm : public TXtdh_PanelBase
{
    Q_OBJECT

public:
    Txtdh_KcglFrm();
};
