#pragma once
// The outsourcing order's way into the outsourcing receipt (full edition): the copy-to item
// "发外入库", which pushes an audited order into a new receipt, and "下查", which opens the first
// receipt that names the order.
class TManu_OutProcess_DocuFrm;
class QAction;

struct OutProcessTransferItems
{
    QAction *push = nullptr; // N_Manu_OutProcessInStorage_DocuFrm
    QAction *down = nullptr; // N3
};

OutProcessTransferItems InstallReceiptTransfer(TManu_OutProcess_DocuFrm *order);
