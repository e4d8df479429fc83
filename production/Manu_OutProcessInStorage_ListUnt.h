#pragma once
// The outsourcing receipt registers (full edition): the receipt register ("发外入库", one row per
// receipt of the default window, the switch "未审核单据") and the receipt line register ("发外入库
// 明细"); their trees choose periods, invoicing state and values. A receipt opens in the
// outsourcing receipt window.
#include "core/OperationDocuListFrm.h"
#include "core/OperationRptListFrm.h"

class QCheckBox;
namespace production {
class ProduceFilterTree;
}

class TManu_OutProcessInStorage_ListFrm : public TVazozodarir_OperationDocuListFrm
{
    Q_OBJECT
public:
    explicit TManu_OutProcessInStorage_ListFrm(QWidget *parent = nullptr);

    QCheckBox *CheckBox1 = nullptr; // "未审核单据"
    production::ProduceFilterTree *LeftTrew = nullptr;

    // The switch: the unaudited receipts, or the default window again.
    void CheckBox1Click();

protected:
    void onBeforeOpen() override;

private:
    void applyCondition();
};

class TManu_OutStorage_InStorage_ListDetailFrm : public TVazozodarir_OperationRptListFrm
{
    Q_OBJECT
public:
    explicit TManu_OutStorage_InStorage_ListDetailFrm(QWidget *parent = nullptr);

    production::ProduceFilterTree *LeftTrew = nullptr;

    bool OpenCurrentReceipt();

protected:
    void onFormShow() override;
};
