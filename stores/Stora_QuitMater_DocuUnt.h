#pragma once
// The material return ("生产退料", bill type LLD with fbitRedOrBlue = 1): materials production
// brings back to the warehouse. It keeps its bills in the requisition's tables and works like the
// requisition window, with its own lines, header and serial; the audit books the material back
// into stock at the (negative) money of its lines.
#include "stores/Stora_RecMater_DocuUnt.h"

class TStora_QuitMater_DocuFrm : public TStora_RecMater_DocuFrm
{
    Q_OBJECT
public:
    explicit TStora_QuitMater_DocuFrm(QWidget *parent = nullptr);
};
