#pragma once
// The quotation picker ("报价单") of the sales order's pull: the customer's audited quotations whose
// copying is not closed above, ticked by the user, and the lines of the current quotation below.
// A double click on a line confirms.
#include "core/Choice_DocumentFrm.h"
#include <QStringList>

class TChoice_QuotationFrm : public TChoice_DocumentFrm
{
    Q_OBJECT
public:
    explicit TChoice_QuotationFrm(QWidget *parent = nullptr);

    db::Query *BgjQry = nullptr;    // the quotations (BGJMaster)
    db::Query *DetailQry = nullptr; // the current quotation's lines (BGJDetail)
    widgets::DataGrid *detailGrideh = nullptr;

    // The customer whose quotations are offered (before the picker is shown).
    void setCustomer(const QString &customerId);
    // The ticked quotations' numbers, in the order shown.
    QStringList TickedQuotations() const;
    // The current quotation's lines, reread when the current quotation changed.
    void QuotationScroll() { BillScroll(); }
};
