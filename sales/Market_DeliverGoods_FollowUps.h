#pragma once
// The delivery note's follow-ups: the pushes of an audited note into a sales invoice and a sales
// return, the drill-ups to its sales order and job ticket and the drill-downs to the receipts,
// invoices and returns made from it (full edition); the simple edition's "上查" button to the job
// ticket. Each command shows only while its target window is part of the program.
#include <QObject>

class QAction;
class QMenu;
class QToolButton;
class TMarket_DeliverGoods_DocuFrm;

class DeliveryFollowUps : public QObject
{
    Q_OBJECT
public:
    explicit DeliveryFollowUps(TMarket_DeliverGoods_DocuFrm *note);

    QMenu *UpMenu = nullptr;          // "上查"
    QMenu *DownMenu = nullptr;        // "下查"
    QAction *N_UpOrder = nullptr;     // "销售订单"
    QAction *N_UpTicket = nullptr;    // "印刷工单"
    QAction *N_DownInvoice = nullptr; // "销售发票"
    QAction *N_DownReturn = nullptr;  // "退货单"
    QToolButton *SjBtn = nullptr;     // the simple edition's "上查"

    // Shows the commands whose windows are part of the program.
    void update();
    // Whether the copy-to menu offers anything (receiptPush: the receipt's item is offered).
    bool anyPush(bool receiptPush) const;

    bool PushToInvoice();
    bool PushToReturn();
    void DrillUpOrder();
    void DrillUpTicket();
    void DrillDownInvoice();
    void DrillDownReturn();

private:
    bool auditedNote() const;
    TMarket_DeliverGoods_DocuFrm *m_note;
};
