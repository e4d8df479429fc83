/*
 * Opens the requisition window in its return mode, m_returns being true.
 */
#include "stores/Stora_QuitMater_DocuUnt.h"

TStora_QuitMater_DocuFrm::TStora_QuitMater_DocuFrm(QWidget *parent) : TStora_RecMater_DocuFrm(true, parent) {}
