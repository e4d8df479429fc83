#pragma once
// The lists of the single-table finance bills, each with its own card: cash and bank transfers
// ("财务转帐") and receivable/payable adjustments ("财务调整"). The check box 未审核单据 switches
// between the unaudited bills and the audited ones made since the start of last month.
#include "core/BaseDataListFrm.h"

class QCheckBox;
namespace db {
class Query;
}
class TFinan_TransferAccounts_DocuFrm;
class TFinan_AdjustReceivableAndDue_DocuFrm;

class TFinan_TransferAccounts_ListFrm : public TVazozodarir_BaseDataListFrm
{
    Q_OBJECT
public:
    explicit TFinan_TransferAccounts_ListFrm(QWidget *parent = nullptr);
    db::Query *CwTranListQry = nullptr;
    QCheckBox *CheckBox1 = nullptr; // 未审核单据
    TFinan_TransferAccounts_DocuFrm *Card = nullptr;
};

class TFinan_Adjust_ReceivableAndDue_ListFrm : public TVazozodarir_BaseDataListFrm
{
    Q_OBJECT
public:
    explicit TFinan_Adjust_ReceivableAndDue_ListFrm(QWidget *parent = nullptr);
    db::Query *YsYfAdjustQry = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    TFinan_AdjustReceivableAndDue_DocuFrm *Card = nullptr;

protected:
    void onFormShow() override;
};

// Registers both lists and their cards' windows.
void RegisterTransferAndAdjustmentWindows();
