#pragma once

// Registers the eight navigation panels in the window registry under their class names
// (TXtdh_XsglFrm, TXtdh_CgglFrm, TXtdh_PlanFrm, Txtdh_KcglFrm, TXtdh_CwglFrm, TLdcxFrm,
// TXtdh_JcptFrm, TXtdh_CostFrm), as panels: the main window's panel actions open them through
// OpenNavigationPanel.
void RegisterNavigationPanels();
