#pragma once
// The finished-goods stock count ("成品盘点", bill type CCP): the book stock of the customers'
// products is loaded as the count's lines, the counted quantities are typed, and the count is
// saved as often as needed without booking anything. Confirming it ("盘点确认") books the
// difference of every counted line; un-auditing takes the bookings back. Full edition.
#include "stores/Stora_ProductBill_DocuUnt.h"

class QCloseEvent;

class TStora_CheckProduct_DocuFrm : public TStora_ProductBill_DocuFrm
{
    Q_OBJECT
public:
    explicit TStora_CheckProduct_DocuFrm(QWidget *parent = nullptr);

    QToolButton *LoadBtn = nullptr;    // beside the header: loads the book stock
    QToolButton *ConfirmBtn = nullptr; // on the tool panel: "盘点确认"

    // Replaces the lines by the book stock at the login date (asking first when some are counted).
    void LoadBtnClick();
    // Confirms the count after the question; the audit command of the function menu asks too.
    void ConfirmBtnClick();
    // Save: asks and stores the count without confirming it.
    void SaveCommand();

    void PrintActUpdate() override;

protected:
    void onFormShow() override;
    void quantityTyped(const QVariant &quantity) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool saveCount();
    void updateButtons();
    void browseAgain();
    void takeBookOfLine();
    bool Loading = false; // the load fills the book stock of its lines itself
};
