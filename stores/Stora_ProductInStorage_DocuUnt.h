#pragma once
// The finished-goods receipt ("成品入库", bill type PKD): printed products that production hands
// into the finished-goods store, per customer and job ticket, typed or copied from a ticket line;
// the audit books them into stock and sets the ticket's received quantity; an audited receipt is
// pushed on to a delivery note. Both editions.
#include "stores/StoresDocuFrm.h"
#include "stores/Stora_ProductInStorage_Rules.h"
#include <QVariantMap>

namespace widgets {
class DbEdit;
class GridColumn;
}

class TStora_ProductInStorage_DocuFrm : public TStora_DocuFrm
{
    Q_OBJECT
public:
    explicit TStora_ProductInStorage_DocuFrm(QWidget *parent = nullptr);

    QToolButton *StaffBtn = nullptr; // "入库人员"
    QAction *N2 = nullptr;           // copy-from "工艺单"
    QAction *N_Market_DeliverGoods_DocuFrm = nullptr; // copy-to "送货单"

    void StaffBtnClick();
    // The picked member of staff as the receiver; false when none.
    bool takeStaff(const QVariantMap &row);
    void CustomerBtnClick();
    void ProductBtnClick();
    void PackerBtnClick();
    // Copy-from "工艺单": one product line of a job ticket into the current (or a new) line.
    void CopyFromTicket();
    // Takes a ticket's product line (columns by lower-case name) into the receipt: what is left to
    // receive, or the whole line when whole.
    void TakeTicketLine(const QString &ticket, const QVariantMap &line, bool whole = false);
    // The job ticket's push "成品入库单": a new receipt whose blank line takes the ticket's line.
    Q_INVOKABLE bool FillFromTicketLine(const QString &ticket, int lineOrder);
    // Copy-to "送货单": a new delivery note of the current line (the simple edition: every line).
    void PushToDelivery();

protected:
    void onNewBill(db::DataSet &ds) override;
    void onSaveChecks(db::DataSet &ds) override;

private:
    widgets::GridColumn *addColumn(const QString &field, const QString &title, int width, int tag);
    bool openForChange() override;
    void lineTyped(int column, const QString &text);
    void editDetail();
    productreceipt::LineFields m_fields;
    bool m_simple = false;
};
