#pragma once
// The open bills ("未回款单据"): the delivery notes or sales invoices of the receivables basis not
// fully received at a settle date, of every customer or of one searched for; the arrow opens the
// bill, "调整" sets its open amount by hand.
#include "core/OperationRptListFrm.h"

class QLabel;
class QMenu;

class TMarket_NotSquare_DueReceivable_ListRepFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
public:
    explicit TMarket_NotSquare_DueReceivable_ListRepFrm(QWidget *parent = nullptr);

    QString SettleDate; // the initial list's settle date (the login date)
    QString CondId;     // the customer of the last search; empty: all
    QString CondName;
    db::Query *OWQry = nullptr;
    QLabel *Label12 = nullptr; // the heading
    QMenu *PopupMenu1 = nullptr;
    QAction *MenuItem4 = nullptr; // "调整"

    // "筛选": a settle date, customer and class; false when the dialog was cancelled.
    bool SearchClick();
    // The bill of the current row in its document window; false with no row.
    bool OpenCurrentBill();
    // The adjustment window filled from the current row; false with no row or no such window.
    bool AdjustCurrentBill();

protected:
    void onFormShow() override;
};
