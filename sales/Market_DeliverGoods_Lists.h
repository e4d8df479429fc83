#pragma once
// The delivery note's drop-down lists: the window's shared list grid (sListGrd) and list box
// (sListBox), opened under the header control of a list and written back into the note when a
// row is picked. Lists by tag: 1 contact, 2 salesman, 3 payment terms, 4 invoice-to, 5 sales
// kind, 6 consignee, 7 the line's tax code, 10 ship-to, 11 delivery mode. What each list reads
// and writes is the note's rules (delivery::ListOf, delivery::ListRowToNote).
#include <QObject>

class QToolButton;
class QWidget;
class TMarket_DeliverGoods_DocuFrm;

class DeliveryNoteLists : public QObject
{
    Q_OBJECT
public:
    // Makes the note's list grid and box and wires the controls that open the lists (the
    // invoice-to and ship-to buttons open theirs).
    DeliveryNoteLists(TMarket_DeliverGoods_DocuFrm *note, QToolButton *invoiceTo, QToolButton *shipTo);

    // Shows the list of tag under its control (the tax code's under the grid).
    void show(int tag);
    // The list's current row into the note.
    void apply(int tag);

private:
    QWidget *anchorOf(int tag) const;
    TMarket_DeliverGoods_DocuFrm *m_note;
};
