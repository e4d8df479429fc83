#pragma once
// The purchase invoice's order picker ("采购订单"): the audited, open orders of one supplier, of
// which the user ticks whole orders; the lower grid shows every line of the current one. The two
// rate radios are the invoice's to read: at each showing the orders' own rates are taken.
#include "core/Choice_DocumentFrm.h"

class QRadioButton;

class TChoice_StockOrderFrm : public TChoice_DocumentFrm
{
    Q_OBJECT
public:
    explicit TChoice_StockOrderFrm(QWidget *parent = nullptr);
    db::Query *SelQry = nullptr;
    QRadioButton *ImportRateRb = nullptr;  // "导入汇率" (hidden)
    QRadioButton *CurrentRateRb = nullptr; // "使用当前汇率"
    // The supplier whose orders are offered (before the picker is shown).
    void setSupplier(const QString &supplierId);
    // A ticked order: its number and discount rate.
    struct Ticked
    {
        QString no;
        double discountRate = 0;
    };
    QList<Ticked> TickedOrders() const;
};
