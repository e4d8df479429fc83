#pragma once
// A party's advances not yet written off, read only: the customer's audited advance receipts
// ("预收款明细") or the supplier's audited advance payments ("预付款明细") with what is left of
// each.
#include "core/FormatAllBillEdtFrm.h"

namespace db {
class Query;
}
namespace widgets {
class DataGrid;
}

class TFinan_Advance_ListRepFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
    Q_PROPERTY(QString PartyId MEMBER m_partyId)
public:
    // receipt: the customer's receipts; else the supplier's payments.
    TFinan_Advance_ListRepFrm(bool receipt, QWidget *parent = nullptr);

    widgets::DataGrid *AdvanceGrd = nullptr;
    db::Query *AdvanceQry = nullptr;

protected:
    void onFormShow() override;

private:
    const bool m_receipt;
    QString m_partyId;
};

class TFinan_AheadGathering_ListRepFrm : public TFinan_Advance_ListRepFrm
{
    Q_OBJECT
public:
    explicit TFinan_AheadGathering_ListRepFrm(QWidget *parent = nullptr);
};

class TFinan_AdvanceDetail_ListRepFrm : public TFinan_Advance_ListRepFrm
{
    Q_OBJECT
public:
    explicit TFinan_AdvanceDetail_ListRepFrm(QWidget *parent = nullptr);
};
