#pragma once
// The pull's order picker ("选择采购订单"): the audited, open orders of one supplier and, below,
// the lines of the current order, of which the user ticks those to receive.
#include "core/Choice_DocumentFrm.h"

class TChoice_SelStockOrderFrm : public TChoice_DocumentFrm
{
    Q_OBJECT
public:
    explicit TChoice_SelStockOrderFrm(QWidget *parent = nullptr);
    db::Query *SelQry = nullptr;
    // The supplier whose orders are offered (before the picker is shown).
    void setSupplier(const QString &supplierId);
    // Reads the current order's lines.
    void OrderScroll() { BillScroll(); }
    // The line numbers (fintOrder) of the ticked lines of the current order.
    QList<int> TickedLines() const { return TickedLineOrders(); }
};

namespace purchase {
// The job-ticket material needs a purchase order can take (the columns of SP_Scgl_GetGzdOrderMat,
// fstr1 the material's usual supplier):
// per ticket and material, the material lines not marked dealt with and not yet on an audited
// order line of that ticket and material. The full edition calls the server function.
QString JobTicketNeedsSql(bool simpleEdition);
} // namespace purchase

// The job-ticket material needs ("工单材料"), several of which can be ticked.
class TChoice_MatOfManuDocuFrm : public TChoice_DocumentFrm
{
    Q_OBJECT
public:
    explicit TChoice_MatOfManuDocuFrm(QWidget *parent = nullptr);
    db::Query *SelQry = nullptr;
};
