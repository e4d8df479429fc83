#pragma once
// The bills of exchange held ("库存票据"): bills receivable not yet passed on by a payment or a
// transfer, and bills payable not yet used by a transfer. Callers read CwNo (and the transfer
// card CwNoMoney and Fstr1) of the chosen row.
#include "core/FormatSelFrm.h"

namespace db {
class Query;
}

class TChoice_StorageBillFrm : public TVazozodarir_FormatSelFrm
{
    Q_OBJECT
public:
    explicit TChoice_StorageBillFrm(QWidget *parent = nullptr);
    db::Query *SelQry = nullptr;
};
