#pragma once
// The job-ticket open-task lists: product lines of audited work tickets not yet delivered
// ("未送货工艺单"; the simple edition's "送货计划") and not yet received into stock ("未入库工艺单",
// full edition). Both carry the filter tree and close a line by hand ("调整" in the grid's context
// menu); the bottom button pushes the ticked lines into a new delivery note or finished-goods
// receipt, shown modally, and the list reads again after it closes.
#include "core/OperationRptListFrm.h"
#include "sales/Manu_TicketOpenTasks_Rules.h"

class QMenu;
namespace production {
class ProduceFilterTree;
}

class TManu_TicketOpenTasks_ListRepFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
public:
    TManu_TicketOpenTasks_ListRepFrm(ticketopen::Target target, QWidget *parent = nullptr);

    production::ProduceFilterTree *LeftTrew = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *N4 = nullptr; // "调整"

    // CanCBtn: the ticked lines into the new document.
    void PushClick();

protected:
    void onFormShow() override;

private:
    void pushDelivery();
    void pushReceipt();
    void closeLine();
    ticketopen::Target m_target;
    bool m_simple = false;
};

class TManu_NotDeliverGoodsTechnologyBills_ListRepFrm : public TManu_TicketOpenTasks_ListRepFrm
{
    Q_OBJECT
public:
    explicit TManu_NotDeliverGoodsTechnologyBills_ListRepFrm(QWidget *parent = nullptr)
        : TManu_TicketOpenTasks_ListRepFrm(ticketopen::Target::Delivery, parent)
    {
    }
};

class TManu_NotInStorageTechnologyBills_ListRepFrm : public TManu_TicketOpenTasks_ListRepFrm
{
    Q_OBJECT
public:
    explicit TManu_NotInStorageTechnologyBills_ListRepFrm(QWidget *parent = nullptr)
        : TManu_TicketOpenTasks_ListRepFrm(ticketopen::Target::Receipt, parent)
    {
    }
};
